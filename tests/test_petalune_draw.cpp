// The blossom world's art, piece by piece, as functions of their arguments: the stroke against
// its own definition, petals and leaves, the point lists, the mask faces, the blossoms, tree and
// corner branches, the temples, the sky and the throwing star.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "mesh_checks.h"
#include "worlds/petalune/draw.h"

using tx::Mesh;
using tx::Rgba;
using tx::Vec2;
using tx::Vertex;

using namespace mesh_checks;
using petalune::MaskKind;

constexpr MaskKind ALL_MASKS[] = {MaskKind::Oni, MaskKind::Kitsune, MaskKind::Tengu, MaskKind::Hannya};

namespace {

bool all_ink(const Mesh& m) {
    return std::all_of(m.vertices.begin(), m.vertices.end(), [](const Vertex& v) { return same_colour(v, tx::OUTLINE_INK); });
}
// The art's brightest shades: lit roofs and rings, the mask eyes at full glare.
void expect_art(const Mesh& m, const char* what) { expect_sound(m, what, 1.15f); }

}  // namespace

// --- the stroke -------------------------------------------------------------------------------

// The world's stroke is the kit's ribbon; it must give the ribbon the art was drawn with: the
// chord normal pointing left, the half widths, the six vertices of each segment in their order,
// the outline pass wider and in ink. A fault in either shows as a moved or swapped corner.
TEST(PetaluneArt, StrokeIsTheRibbonOfItsDefinition) {
    auto reference = [](std::span<const Vec2> p, std::span<const float> w, std::span<const Rgba> L,
                        std::span<const Rgba> R, float outline) {
        Mesh m;
        const std::size_t n = p.size();
        if (n < 2) return m;
        std::vector<Vertex> left(n), right(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 d = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
            const float len = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.0001f);
            const Vec2 N{d.y / len, -d.x / len};
            const float h = outline > 0.0f ? (w[i] + 2.0f * outline) / 2.0f : w[i] / 2.0f;
            left[i] = tx::vertex(p[i].x + N.x * h, p[i].y + N.y * h, outline > 0.0f ? tx::OUTLINE_INK : L[i]);
            right[i] = tx::vertex(p[i].x - N.x * h, p[i].y - N.y * h, outline > 0.0f ? tx::OUTLINE_INK : R[i]);
        }
        for (std::size_t j = 1; j < n; ++j) {
            m.tri(left[j - 1], left[j], right[j]);
            m.tri(left[j - 1], right[j], right[j - 1]);
        }
        return m;
    };
    const Rgba L[4] = {{1, 0, 0, 1}, {0.5f, 0, 0, 0.5f}, {1, 1, 0, 1}, {0, 1, 0, 1}};
    const Rgba R[4] = {{0, 0, 1, 1}, {0, 0, 0.5f, 0.5f}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    const float W[4] = {2.0f, 3.0f, 1.0f, 0.5f};
    struct Case {
        std::vector<Vec2> points;
        float outline;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}}, 0.0f},
        {{{0, 0}, {10, 5}, {20, -3}, {25, 8}}, 0.0f},
        {{{0, 0}, {10, 0}, {0, 0}}, 0.0f},  // the middle point's neighbours coincide: it pinches
        {{{5, 5}, {9, 1}, {12, 7}}, 0.85f},
    };
    for (const Case& c : cases) {
        const std::size_t n = c.points.size();
        Mesh got;
        // The ink pass reads no colours.
        if (c.outline > 0.0f)
            petalune::stroke(got, c.outline, c.points, {W, n}, std::span<const Rgba>{}, std::span<const Rgba>{});
        else
            petalune::stroke(got, 0.0f, c.points, {W, n}, {L, n}, {R, n});
        const Mesh want = reference(c.points, {W, n}, {L, n}, {R, n}, c.outline);
        EXPECT_TRUE(same_vertices(got, want)) << n << " points, outline " << c.outline;
        EXPECT_EQ(got.size(), 6 * (n - 1));
    }
    // The pinched point has both edges on itself; a straight line left to right carries its
    // left colours along the upper edge; fewer than two points draw nothing.
    Mesh pinch;
    petalune::stroke(pinch, 0.0f, cases[2].points, {W, 3}, {L, 3}, {R, 3});
    EXPECT_TRUE(near(pinch.vertices[1].x, 10.0f) && near(pinch.vertices[1].y, 0.0f));
    Mesh line;
    petalune::stroke(line, 0.0f, cases[0].points, {W, 2}, {L, 2}, {R, 2});
    for (const Vertex& v : line.vertices) EXPECT_EQ(v.y < 0.0f, same_colour(v, L[0]) || same_colour(v, L[1]));
    Mesh one;
    petalune::stroke(one, 0.0f, {cases[0].points.data(), 1}, W, L, R);
    EXPECT_TRUE(one.empty());
}

// --- petals, leaves and point lists -----------------------------------------------------------

// The petal's two forms change at size 6; a flat petal is a quarter of its full width; the back
// is 8 % darker; tints wrap modulo 6; its fan centre carries the light colour.
TEST(PetaluneArt, PetalFormsWidthsAndTints) {
    struct Case {
        float size;
        std::size_t triangles;
    };
    for (const Case c : {Case{5.99f, 6}, Case{6.0f, 10}, Case{2.0f, 6}, Case{30.0f, 10}}) {
        Mesh m;
        petalune::draw_petal(m, 0.0f, 0, 0, c.size, 0.0f, 1.0f, 0, 0.0f, 1.0f);
        EXPECT_EQ(tris(m), c.triangles) << c.size;
        expect_art(m, "petal");
    }
    auto half_width = [](float flip) {
        Mesh m;
        petalune::draw_petal(m, 0.0f, 0, 0, 10.0f, 0.0f, flip, 0, 0.0f, 1.0f);
        float w = 0.0f;
        for (const Vertex& v : m.vertices) w = std::max(w, std::fabs(v.x));
        return w;
    };
    EXPECT_NEAR(half_width(0.0f), 0.38f * 2.5f, 1e-4f);
    EXPECT_NEAR(half_width(1.0f), 0.38f * 10.0f, 1e-4f);
    EXPECT_NEAR(half_width(-1.0f), half_width(1.0f), 1e-5f);

    Mesh front, back, seven, one;
    petalune::draw_petal(front, 0.0f, 0, 0, 8.0f, 0.3f, 0.5f, 2, 0.0f, 1.0f);
    petalune::draw_petal(back, 0.0f, 0, 0, 8.0f, 0.3f, -0.5f, 2, 0.0f, 1.0f);
    EXPECT_NEAR(back.vertices[0].r, 0.92f * front.vertices[0].r, 1e-6f);
    EXPECT_NEAR(front.vertices[0].g, 0.72f, 1e-6f) << "the centre is tint 2's light colour";
    EXPECT_NEAR(front.vertices[1].g, 0.40f, 1e-6f) << "the rim its dark colour";
    petalune::draw_petal(seven, 0.0f, 4, 5, 8.0f, 1.0f, 0.7f, 7, 0.6f, 0.5f);
    petalune::draw_petal(one, 0.0f, 4, 5, 8.0f, 1.0f, 0.7f, 1, 0.6f, 0.5f);
    EXPECT_TRUE(same_vertices(seven, one));
    // Turned by a quarter turn the tip points right (angle 0 points it up).
    Mesh turned;
    petalune::draw_petal(turned, 0.0f, 0, 0, 10.0f, tx::HALF_PI, 1.0f, 0, 0.0f, 1.0f);
    float far_x = 0.0f;
    for (const Vertex& v : turned.vertices) far_x = std::max(far_x, v.x);
    EXPECT_NEAR(far_x, 9.8f, 1e-3f);
}

// The leaf on the kit's slender outline: veins only past both strict limits and when detailed,
// 18 % of its width when flat, the back 82 % as bright, dryness toward brown and straw, palette
// by its low bit, and the stem last at full alpha.
TEST(PetaluneArt, LeafVeinsWidthsAndColours) {
    auto leaf = [](float size, float flip, bool detailed, float dryness = 0.0f, std::uint8_t palette = 6) {
        Mesh m;
        petalune::draw_leaf(m, 0.0f, 0, 0, size, 0.0f, flip, palette, 0.0f, 1.0f, detailed, dryness);
        return m;
    };
    const std::size_t blade = 42 + 2;  // fan triangles of the full outline, then the stem's two
    EXPECT_EQ(tris(leaf(10, 0.35f, true)), blade) << "|flip| 0.35: no veins";
    EXPECT_EQ(tris(leaf(10, 0.36f, true)), blade + 5 * 2) << "five vein segments";
    EXPECT_EQ(tris(leaf(6, 1.0f, true)), blade) << "size 6: no veins";
    EXPECT_EQ(tris(leaf(10, 1.0f, false)), 21u + 2u) << "coarse: 21 points and no veins";
    for (const Mesh& m : {leaf(10, 1.0f, true), leaf(3, -0.2f, false, 2.5f, 7)}) expect_art(m, "leaf");

    auto width = [](const Mesh& m) {
        float w = 0.0f;
        for (std::size_t i = 0; i + 3 < m.size(); ++i) w = std::max(w, std::fabs(m.vertices[i].x));
        return w;
    };
    EXPECT_NEAR(width(leaf(10, 0.0f, true)) / width(leaf(10, 1.0f, true)), 0.18f, 0.01f);

    const Mesh day = leaf(10, 1.0f, false), back = leaf(10, -1.0f, false), dry = leaf(10, 1.0f, false, 1.0f);
    const Vertex centre = day.vertices[0], rim = day.vertices[1];
    EXPECT_NEAR(centre.g, 0.56f, 1e-6f);
    EXPECT_NEAR(rim.g, 0.30f, 1e-6f);
    EXPECT_NEAR(back.vertices[0].g, 0.82f * 0.56f, 1e-6f);
    EXPECT_NEAR(dry.vertices[1].r, 0.12f + 0.2f * (0.5f - 0.12f), 1e-6f);
    EXPECT_NEAR(dry.vertices[0].b, 0.24f + 0.25f * (0.2f - 0.24f), 1e-6f);
    EXPECT_NEAR(leaf(10, 1.0f, false, 0.0f, 7).vertices[0].r, 0.66f, 1e-6f);
    EXPECT_NEAR(leaf(10, 1.0f, false, 0.0f, 22 - 16).vertices[0].r, 0.34f, 1e-6f);
    EXPECT_NEAR(day.vertices.back().r, 0.38f, 1e-6f) << "the stem is drawn last";
}

// The gate's beam is lowest in the middle and 5 × scale higher at both ends; the pinched circle
// gives one point a step, none for an empty range, and narrows only its lower half.
TEST(PetaluneArt, ArchAndPinchedCirclePoints) {
    const std::array<Vec2, 15> arch = petalune::arch_points(100.0f, 33.0f, 2.0f, 500.0f, 57.5f);
    EXPECT_NEAR(arch[7].x, 100.0f, 1e-4f);
    EXPECT_NEAR(arch[7].y, 500.0f - 115.0f, 1e-4f);
    EXPECT_NEAR(arch[0].x, 34.0f, 1e-4f);
    EXPECT_NEAR(arch[14].x, 166.0f, 1e-4f);
    EXPECT_NEAR(arch[0].y, arch[7].y - 10.0f, 1e-4f);
    EXPECT_NEAR(arch[14].y, arch[0].y, 1e-4f);
    for (std::size_t k = 1; k < 15; ++k) EXPECT_GT(arch[k].x, arch[k - 1].x);

    const petalune::CirclePath full = petalune::pinched_circle_points(0, 0, 1, 1, 1, 0.5f, 0, 28);
    ASSERT_EQ(full.size, 28u);
    EXPECT_NEAR(full.points[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(full.points[27].x, std::cos(tx::TWO_PI * 27.0f / 28.0f), 1e-5f) << "one step short of closing";
    EXPECT_NEAR(full.points[21].y, -1.0f, 1e-5f);
    // y down: steps 1..13 are the lower half, narrowed; the upper half keeps its width.
    EXPECT_NEAR(full.points[3].x, std::cos(tx::TWO_PI * 3.0f / 28.0f) * (1.0f - 0.5f * std::pow(std::sin(tx::TWO_PI * 3.0f / 28.0f), 2.0f)),
                1e-5f);
    EXPECT_NEAR(full.points[25].x, std::cos(tx::TWO_PI * 25.0f / 28.0f), 1e-5f);
    EXPECT_EQ(petalune::pinched_circle_points(0, 0, 1, 1, 1, 0, 5, 5).size, 0u);
    EXPECT_EQ(petalune::pinched_circle_points(0, 0, 1, 1, 1, 0, 9, 2).size, 0u);
    EXPECT_EQ(petalune::pinched_circle_points(0, 0, 1, 1, 1, 0, 3, 10).size, 7u);
}

// --- masks --------------------------------------------------------------------------------------

// Glow discs (a transparent rim) appear only past brightness 0.05, on every face; the look is
// clamped; every face is sound; the ink pass draws every part as
// ink, part for part.
TEST(PetaluneMasks, GlowLookKindsAndInk) {
    auto face = [](MaskKind kind, float b, float look, float night = 0.0f, float outline = 0.0f) {
        Mesh m;
        petalune::draw_mask(m, outline, 200.0f, 100.0f, 24.0f, kind, b, look, night);
        return m;
    };
    auto glows = [](const Mesh& m) { return count_colour(m, Rgba{}, 0.0f); };
    for (const MaskKind kind : ALL_MASKS) {
        expect_art(face(kind, 1.25f, -0.5f, 1.0f), "mask");
        EXPECT_EQ(glows(face(kind, 0.05f, 0.0f)), 0u) << int(kind);
        EXPECT_GT(glows(face(kind, 0.051f, 0.0f)), 0u) << int(kind);
        EXPECT_TRUE(same_vertices(face(kind, 0.7f, 3.0f), face(kind, 0.7f, 1.0f))) << "look is clamped";
        const Mesh ink = face(kind, 0.7f, 0.3f, 0.0f, 1.5f);
        EXPECT_EQ(ink.size(), face(kind, 0.7f, 0.3f).size()) << int(kind);
        EXPECT_TRUE(all_ink(ink)) << int(kind);
    }
    EXPECT_FALSE(same_vertices(face(MaskKind::Tengu, 0.8f, 0.2f), face(MaskKind::Hannya, 0.8f, 0.2f)));
    // Without glow the kitsune also loses its glints: 2 discs and 2 glints of 24 and 14 fans.
    EXPECT_EQ(tris(face(MaskKind::Kitsune, 1.0f, 0.0f)) - tris(face(MaskKind::Kitsune, 0.0f, 0.0f)), 2u * 24u + 2u * 14u);
}

// The oni's iris at brightness 0 is 0.65 of its gold, the glowing eyes' 0.55 of theirs; look 1
// moves the oni's pupils 0.04 g and the tengu's irises 0.25 rx to the right.
TEST(PetaluneMasks, EyesFollowBrightnessAndLook) {
    const float g = 24.0f;
    Mesh oni;
    petalune::draw_mask(oni, 0.0f, 0, 0, g, MaskKind::Oni, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(count_colour(oni, Rgba{0.65f * 0.96f, 0.65f * 0.78f, 0.65f * 0.24f, 1.0f}), 2u * 14u * 3u);
    Mesh tengu;
    petalune::draw_mask(tengu, 0.0f, 0, 0, g, MaskKind::Tengu, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(count_colour(tengu, Rgba{0.55f, 0.55f * 0.8f, 0.55f * 0.22f, 1.0f}), 2u * 12u * 3u);

    for (const MaskKind kind : {MaskKind::Oni, MaskKind::Tengu}) {
        Mesh ahead, right;
        petalune::draw_mask(ahead, 0.0f, 0, 0, g, kind, 0.5f, 0.0f, 0.0f);
        petalune::draw_mask(right, 0.0f, 0, 0, g, kind, 0.5f, 1.0f, 0.0f);
        ASSERT_EQ(ahead.size(), right.size());
        std::size_t moved = 0;
        for (std::size_t i = 0; i < ahead.size(); ++i) {
            const float dx = right.vertices[i].x - ahead.vertices[i].x;
            if (std::fabs(dx) < 1e-4f) continue;
            ++moved;
            const float want = kind == MaskKind::Oni ? 0.04f * g : (same_colour(ahead.vertices[i], tx::premul(tx::Colour{0.02f, 0, 0}))
                                                            ? 0.3f * 0.22f * g
                                                            : 0.25f * 0.22f * g);
            EXPECT_NEAR(dx, want, 1e-3f) << int(kind) << " vertex " << i;
        }
        EXPECT_GT(moved, 0u);
    }
}

// At night the kitsune's white fur is shaded by 0.3 of the night while its ink keeps its
// colour; its lower right whiskers stop short of the left ones.
TEST(PetaluneMasks, KitsuneNightAndWhiskers) {
    Mesh night;
    petalune::draw_mask(night, 0.0f, 0, 0, 100.0f, MaskKind::Kitsune, 0.0f, 0.0f, 1.0f);
    EXPECT_GT(count_colour(night, Rgba{0.99f * (1 - 0.38f * 0.3f), 0.98f * (1 - 0.30f * 0.3f), 0.95f * (1 - 0.08f * 0.3f), 1}),
              0u);
    EXPECT_EQ(count_colour(night, Rgba{0.99f, 0.98f, 0.95f, 1}), 0u);
    EXPECT_GT(count_colour(night, Rgba{0.06f, 0.04f, 0.06f, 1}), 0u) << "ink is never shaded";

    Mesh day;
    petalune::draw_mask(day, 0.0f, 0, 0, 100.0f, MaskKind::Kitsune, 0.0f, 0.0f, 0.0f);
    const Rgba red{0.80f, 0.10f, 0.16f, 1};
    float left = 0.0f, right = 0.0f;
    for (const Vertex& v : day.vertices)
        if (same_colour(v, red) && v.y > 30.0f && v.y < 70.0f) left = std::min(left, v.x), right = std::max(right, v.x);
    EXPECT_NEAR(left, -106.0f, 1.5f) << "the lowest left whisker fans out to 1.06 g";
    EXPECT_NEAR(right, 85.0f, 1.5f) << "the lower right ones reach only 0.85 g";
}

// --- blossoms, the tree and the corner branches -------------------------------------------------

// A flower is 16 triangles in its tint (modulo 6), shaded by (0.81, 0.85, 0.96) at full night.
TEST(PetaluneBlossoms, FlowerTintsAndNight) {
    Mesh day, night, seven, one;
    petalune::draw_blossom(day, 0.0f, 10, 10, 4.0f, 0.3f, 2, 0.0f, 1.0f);
    petalune::draw_blossom(night, 0.0f, 10, 10, 4.0f, 0.3f, 2, 1.0f, 1.0f);
    EXPECT_EQ(tris(day), 16u);
    EXPECT_NEAR(night.vertices[0].r, 0.81f * day.vertices[0].r, 1e-6f);
    EXPECT_NEAR(night.vertices[0].g, 0.85f * day.vertices[0].g, 1e-6f);
    EXPECT_NEAR(night.vertices[0].b, 0.96f * day.vertices[0].b, 1e-6f);
    petalune::draw_blossom(seven, 0.0f, 10, 10, 4.0f, 0.3f, 7, 0.4f, 0.8f);
    petalune::draw_blossom(one, 0.0f, 10, 10, 4.0f, 0.3f, 1, 0.4f, 0.8f);
    EXPECT_TRUE(same_vertices(seven, one));
    // Petal tips at the size, notches at 0.62 of it.
    float far = 0.0f, near_notch = 100.0f;
    for (std::size_t i = 1; i < 45; i += 3) {
        const float r = std::hypot(day.vertices[i].x - 10.0f, day.vertices[i].y - 10.0f);
        far = std::max(far, r), near_notch = std::min(near_notch, r);
    }
    EXPECT_NEAR(far, 4.0f, 1e-4f);
    EXPECT_NEAR(near_notch, 0.62f * 4.0f, 1e-4f);
}

// The tree holds its shape: the same seed and clock give the same triangles, the clock only
// sways it; the flowers keep their sizes while it grows in, so a small tree carries full-size
// blossoms.
TEST(PetaluneBlossoms, TreeIsItsSeedAndClock) {
    auto tree = [](float s, double t, float seed, float night = 0.0f) {
        Mesh m;
        petalune::draw_blossom_tree(m, 0.0f, 600.0f, 1040.0f, s, t, night, seed);
        return m;
    };
    const Mesh a = tree(1.0f, 1000.25, 42.0f);
    expect_art(a, "tree");
    EXPECT_TRUE(same_vertices(a, tree(1.0f, 1000.25, 42.0f)));
    const Mesh later = tree(1.0f, 1003.0, 42.0f);
    EXPECT_EQ(later.size(), a.size()) << "the sway moves, it does not add or drop";
    EXPECT_FALSE(same_vertices(later, a));
    EXPECT_FALSE(same_vertices(tree(1.0f, 1000.25, 43.0f), a)) << "another seed, another tree";
    EXPECT_GT(a.size(), 20000u);
    EXPECT_LT(a.size(), 60000u);

    // Every flower is 3.2 to 5.6 at any scale. A flower is found as 15 triangles around one
    // centre followed by its heart, whose first corner lies 0.2 of the tip radius to the left.
    auto flower_radii = [](const Mesh& m) {
        std::vector<float> radii;
        for (std::size_t i = 0; i + 48 <= m.size(); i += 3) {
            const Vertex& c = m.vertices[i];
            bool fan = true;
            float r = 0.0f;
            for (std::size_t k = 0; k < 15 && fan; ++k) {
                fan = m.vertices[i + 3 * k].x == c.x && m.vertices[i + 3 * k].y == c.y;
                r = std::max(r, std::hypot(m.vertices[i + 3 * k + 1].x - c.x, m.vertices[i + 3 * k + 1].y - c.y));
            }
            if (!fan || !near(m.vertices[i + 45].x, c.x - 0.2f * r, 1e-3f)) continue;
            radii.push_back(r);
            i += 45;
        }
        return radii;
    };
    for (const float s : {0.05f, 1.0f}) {
        const std::vector<float> r = flower_radii(tree(s, 7.0, 42.0f));
        ASSERT_FALSE(r.empty());
        EXPECT_GE(*std::min_element(r.begin(), r.end()), 3.2f - 1e-3f) << s;
        EXPECT_LE(*std::max_element(r.begin(), r.end()), 5.6f + 1e-3f) << s;
    }
}

// The corner branch fades by height: every part of it is opaque, so each vertex's alpha is the
// fade itself: full above y 38, 12 % below y 92, the smooth step between; and it stays in its
// own corner.
TEST(PetaluneBlossoms, CornerBranchFadesWithHeight) {
    for (const float side : {1.0f, -1.0f}) {
        Mesh m;
        petalune::draw_corner_branch(m, 0.0f, 1920.0f, side, 500.0, 1.0f, 0.0f);
        expect_art(m, "corner branch");
        ASSERT_GT(m.size(), 5000u);
        bool above = false, below = false;
        for (const Vertex& v : m.vertices) {
            const float u = tx::clamp01((v.y - 38.0f) / 54.0f);
            ASSERT_NEAR(v.a, 1.0f - 0.88f * u * u * (3.0f - 2.0f * u), 1e-5f) << v.y;
            above |= v.y <= 38.0f;
            below |= v.y >= 92.0f;
            if (side > 0) ASSERT_LT(v.x, 960.0f);
            else ASSERT_GT(v.x, 960.0f);
        }
        EXPECT_TRUE(above && below);
    }
    Mesh faded;
    petalune::draw_corner_branch(faded, 0.0f, 1920.0f, 1.0f, 500.0, 0.5f, 0.0f);
    expect_art(faded, "faded branch");
}

// What lies past the display's top and sides of a corner branch is left out but for its wood:
// a flower or pink disc is drawn only when some of it can show, so nothing else lies farther
// out than one of them is across (the largest disc is some 31 DIPs wide; the branch's outer
// clusters lie up to 87 DIPs out).
TEST(PetaluneBlossoms, CornerBranchOffTheDisplayIsOnlyWood) {
    auto wood = [](const Vertex& v) {
        for (const tx::Colour c : {petalune::BARK, petalune::BARK_SHADE}) {
            const float k = v.a;  // the fade scales the colour and its opacity alike
            if (near(v.r, c.r * k, 1e-5f) && near(v.g, c.g * k, 1e-5f) && near(v.b, c.b * k, 1e-5f)) return true;
        }
        return false;
    };
    for (const float width : {1920.0f, 300.0f}) {
        for (const float side : {1.0f, -1.0f}) {
            Mesh m;
            petalune::draw_corner_branch(m, 0.0f, width, side, 500.0, 1.0f, 0.0f);
            std::size_t outside = 0;
            for (const Vertex& v : m.vertices) {
                const float out = std::max({-v.x, v.x - width, -v.y});
                if (out <= 0.0f || wood(v)) continue;
                ++outside;
                ASSERT_LT(out, 31.0f) << width << " " << side << ": " << v.x << ", " << v.y;
            }
            EXPECT_GT(outside, 0u) << "shapes that show in part are drawn whole";
        }
    }
}

// A particle's reach holds every vertex it draws, of each kind and form; a particle shows unless
// its reach lies wholly past an edge of the display or wholly within a cover; a NaN position is
// not judged.
TEST(PetaluneArt, ParticleReachHoldsTheDrawing) {
    using petalune::ParticleKind;
    struct Case {
        ParticleKind kind;
        std::uint8_t tint;
        float age, life;
    };
    const Case cases[] = {
        {ParticleKind::Petal, 2, 1.0f, 99.0f},    {ParticleKind::Leaf, 7, 1.0f, 99.0f},
        {ParticleKind::CutHalf, 3, 0.5f, 3.0f},   {ParticleKind::CutHalf, 22, 0.5f, 3.0f},
        {ParticleKind::SmokePuff, 1, 0.1f, 2.0f}, {ParticleKind::SmokePuff, 0, 1.99f, 2.0f},
        {ParticleKind::Spark, 1, 0.2f, 1.0f},     {ParticleKind::Glow, 1, 1.0f, 4.0f},
        {ParticleKind::Glow, 0, 1.0f, 4.0f},      {ParticleKind::Dust, 0, 0.9f, 1.0f},
    };
    for (const Case& c : cases) {
        for (const float size : {0.3f, 2.5f, 7.0f}) {
            for (const float angle : {0.0f, 0.9f, 2.4f, 4.0f}) {
                petalune::Particle p;
                p.kind = c.kind, p.tint = c.tint, p.age = c.age, p.life = c.life;
                p.x = 500.0f, p.y = 400.0f, p.size = size, p.angle = angle, p.phase = 0.3f * angle, p.nearness = 0.9f;
                Mesh m;
                petalune::draw_particle(m, 0.0f, p, 1.0f, 12.0);
                const float reach = petalune::particle_reach(p);
                for (const Vertex& v : m.vertices)
                    ASSERT_LE(std::hypot(v.x - p.x, v.y - p.y), reach)
                        << static_cast<int>(c.kind) << " tint " << int{c.tint} << " size " << size << " angle " << angle;
            }
        }
    }
    petalune::Particle p;
    p.size = 4.0f, p.age = 1.0f, p.life = 99.0f;
    const float r = petalune::particle_reach(p);
    const petalune::Cover window{200.0f, 150.0f, 400.0f, 300.0f};
    struct Place {
        float x, y;
        bool shows;
    };
    const Place places[] = {
        {-r + 0.01f, 100.0f, true},       {-r - 0.01f, 100.0f, false},      {640.0f + r - 0.01f, 100.0f, true},
        {640.0f + r + 0.01f, 100.0f, false}, {100.0f, -r + 0.01f, true},     {100.0f, -r - 0.01f, false},
        {100.0f, 480.0f + r + 0.01f, false}, {NAN, 100.0f, true},            {300.0f, 200.0f, false},
        {200.0f + r, 150.0f + r, false},  {200.0f + r - 0.01f, 200.0f, true}, {300.0f, 300.0f - r + 0.01f, true},
    };
    for (const Place& at : places) {
        p.x = at.x, p.y = at.y;
        EXPECT_EQ(petalune::particle_shows(p, 640.0f, 480.0f, {&window, 1}), at.shows) << at.x << ", " << at.y;
    }
}

// --- temples and small scenery --------------------------------------------------------------

// The roof's parts: a 19-triangle fan, six band quads (the return on the right half only), nine
// lit slope segments and the ridge cap.
TEST(PetaluneTemples, RoofParts) {
    Mesh m;
    petalune::draw_curved_roof(m, 0.0f, 100, 50, 40, 11, {0.24f, 0.3f, 0.34f, 1}, {0.52f, 0.62f, 0.66f, 1},
                               {0.5f, 0.08f, 0.07f, 1});
    EXPECT_EQ(tris(m), 19u + 6u * 2u + 9u * 2u + 2u);
    expect_art(m, "roof");
    EXPECT_NEAR(m.vertices[0].r, 0.24f * 1.18f, 1e-6f) << "the fan's centre is lit";
    // The band's lower edge dips to y + 2.4 in the middle; its return runs back from the right
    // tip through (cx + 0.9 half span, y + 0.2), with no mirror image on the left.
    auto band_has = [&](float x, float y) {
        return std::any_of(m.vertices.begin() + 57, m.vertices.begin() + 57 + 36,
                           [&](const Vertex& v) { return near(v.x, x) && near(v.y, y); });
    };
    EXPECT_TRUE(band_has(100.0f, 52.4f));
    EXPECT_TRUE(band_has(136.0f, 50.2f));
    EXPECT_FALSE(band_has(64.0f, 50.2f));
}

// The pagoda's windows are dark by day and lit from night 0.7; its five storeys make its shape
// depend on nothing but the scale; the lantern's window is grey until night 0.15 and glows once
// its light passes 0.02.
TEST(PetaluneTemples, WindowsByNight) {
    auto pagoda = [](float night, float s = 1.0f) {
        Mesh m;
        petalune::draw_pagoda(m, 0.0f, 300, 1000, s, night, 12.0);
        return m;
    };
    EXPECT_EQ(count_colour(pagoda(0.19f), Rgba{0.18f, 0.1f, 0.1f, 1}), 5u * 6u);
    EXPECT_EQ(count_colour(pagoda(0.7f), Rgba{1.0f, 0.78f, 0.38f, 1}), 5u * 6u);
    EXPECT_EQ(tris(pagoda(0.2f)) + 5u * 24u, tris(pagoda(0.3f))) << "one window glow a storey";
    EXPECT_EQ(tris(pagoda(0.0f, 0.3f)), tris(pagoda(0.0f, 1.0f)));
    for (const float night : {0.0f, 0.5f, 1.0f}) expect_art(pagoda(night), "pagoda");

    auto lantern = [](float night) {
        Mesh m;
        petalune::draw_stone_lantern(m, 0.0f, 300, 1000, 1.0f, night, 3.0);
        return m;
    };
    EXPECT_EQ(count_colour(lantern(0.15f), Rgba{0.3f, 0.28f, 0.28f, 1}), 6u);
    EXPECT_EQ(tris(lantern(0.15f)), tris(lantern(0.155f)));
    EXPECT_EQ(tris(lantern(0.15f)) + 24u, tris(lantern(0.17f)));
    expect_art(lantern(1.0f), "stone lantern");

    Mesh gate;
    petalune::draw_torii_gate(gate, 0.0f, 300, 1000, 1.0f, 0.3f);
    expect_art(gate, "gate");
    float top = 1e9f;
    for (const Vertex& v : gate.vertices) top = std::min(top, v.y);
    EXPECT_NEAR(top, 1000.0f - 62.0f - 5.0f - 2.4f - 1.3f, 0.3f) << "the dark cap over the raised ends";
}

// An unstruck bell stands upright whatever the clock; a struck one turns as one piece about its
// foot by up to 0.14 rad, its shadow left on the ground.
TEST(PetaluneTemples, BellSwingsAboutItsFoot) {
    auto bell = [](double t, float glow) {
        Mesh m;
        petalune::draw_temple_bell(m, 0.0f, 400, 1000, 1.0f, 0.0f, t, glow);
        return m;
    };
    EXPECT_TRUE(same_vertices(bell(1.0, 0.0f), bell(2.5, 0.0f)));
    const double peak = (tx::HALF_PI + 2.0 * 3.141592653589793 * 40.0) / 26.0;  // sin(26 t) = 1
    const Mesh upright = bell(peak, 0.0f), struck = bell(peak, 1.0f);
    ASSERT_EQ(upright.size(), struck.size());
    const float a = 0.14f;
    for (std::size_t i = 0; i < upright.size(); ++i) {
        const Vertex &p = upright.vertices[i], &q = struck.vertices[i];
        const bool shadow = i < 36;
        const float x = shadow ? p.x : 400.0f + std::cos(a) * (p.x - 400.0f) - std::sin(a) * (p.y - 1000.0f);
        const float y = shadow ? p.y : 1000.0f + std::sin(a) * (p.x - 400.0f) + std::cos(a) * (p.y - 1000.0f);
        ASSERT_NEAR(q.x, x, 2e-3f) << i;
        ASSERT_NEAR(q.y, y, 2e-3f) << i;
    }
}

// --- the sky and the throwing star --------------------------------------------------------------

// No sky below alpha 0.02; 70 stars in the top 40 %; the moon's face at (x, 96).
TEST(PetaluneSky, StarsAndMoon) {
    Mesh none, stars;
    petalune::draw_stars(none, 1920, 1080, 0.02f, 100.0);
    EXPECT_TRUE(none.empty());
    petalune::draw_stars(stars, 1920, 1080, 1.0f, 100.0);
    expect_art(stars, "stars");
    std::size_t halos = 0;
    for (std::size_t i = 0; i < stars.size(); i += 3) {
        ASSERT_LE(stars.vertices[i].y, 1080.0f * 0.4f);
        if (stars.vertices[i + 1].a == 0.0f && stars.vertices[i + 1].r == 0.0f) ++halos;
    }
    EXPECT_EQ(halos, 70u * 24u);
    Mesh moon;
    petalune::draw_moon(moon, 0.0f, 1651.2f, 1.0f);
    expect_art(moon, "moon");
    EXPECT_EQ(tris(moon), 24u + 40u + 14u + 14u + 10u);
    EXPECT_NEAR(moon.vertices[72 + 1].x, 1651.2f + 30.0f, 1e-3f);
    EXPECT_NEAR(moon.vertices[72 + 1].y, 96.0f, 1e-3f);
}

// A crane flying left is the mirror image of one flying right, and vx 0 faces right; a sky
// lantern is fully transparent when released and fully opaque from 2/3 s on.
TEST(PetaluneSky, CranesAndSkyLanterns) {
    auto crane = [](float vx) {
        Mesh m;
        petalune::draw_paper_crane(m, 0.0f, 500, 300, vx, 3.7f, 20.0, 0.4f);
        return m;
    };
    expect_art(crane(40.0f), "crane");
    EXPECT_TRUE(mirror_images(crane(40.0f), crane(-40.0f), 500.0f));
    EXPECT_TRUE(same_vertices(crane(0.0f), crane(40.0f)));

    auto lantern = [](float age) {
        Mesh m;
        petalune::draw_sky_lantern(m, 0.0f, 500, 300, age, 1.3f, 20.0);
        return m;
    };
    for (const Vertex& v : lantern(0.0f).vertices) ASSERT_EQ(v.a, 0.0f);
    const Mesh full = lantern(2.0f / 3.0f);
    expect_art(full, "sky lantern");
    EXPECT_NEAR(full.vertices[72].a, 1.0f, 1e-6f) << "the paper body after the glow";
    EXPECT_TRUE(same_vertices(full, lantern(5.0f)));

    Mesh hanging;
    petalune::draw_hanging_lantern(hanging, 0.0f, 100, 100, 1.9f, 1.0f, 1.0f, 2.0f);
    expect_art(hanging, "hanging lantern");
}

// Four blades and the hole; alpha is clamped, so a star past 8 s of sticking draws clear.
TEST(PetaluneSky, Shuriken) {
    Mesh m, clear, over;
    petalune::draw_shuriken(m, 0.0f, 10, 10, 5.0f, 0.4f, 1.0f);
    EXPECT_EQ(tris(m), 4u + 6u);
    expect_art(m, "shuriken");
    EXPECT_NEAR(std::hypot(m.vertices[0].x - 10.0f, m.vertices[0].y - 10.0f), 5.0f, 1e-4f);
    petalune::draw_shuriken(clear, 0.0f, 10, 10, 5.0f, 0.4f, -0.5f);
    for (const Vertex& v : clear.vertices) ASSERT_EQ(v.a, 0.0f);
    petalune::draw_shuriken(over, 0.0f, 10, 10, 5.0f, 0.4f, 3.0f);
    EXPECT_TRUE(same_vertices(over, m));
}

// --- the ninja ---------------------------------------------------------------------------------

namespace {

petalune::Ninja standing(petalune::NinjaState state = petalune::NinjaState::Idle) {
    petalune::Ninja n;
    n.state = state;
    n.pos = {300.0f, 500.0f};
    n.alpha = 1.0f;
    n.blink = 1.0f;
    n.state_len = 1.0f;
    for (std::size_t k = 0; k < 9; ++k) n.scarf[k] = {300.0f - 4.0f * static_cast<float>(k), 468.0f + 1.5f * static_cast<float>(k)};
    return n;
}
Mesh ninja_mesh(const petalune::Ninja& n, float night = 0.0f, double t = 50.0) {
    Mesh m;
    petalune::draw_ninja(m, 0.0f, n, night, t);
    return m;
}
constexpr std::size_t SHADOW = 14 * 3, TAILS = 8 * 6;

}  // namespace

// Nothing at alpha 0.01; one fill pass up to 0.98; from 0.99 an ink pass of the same figure
// first; the afterimage's own alpha stands in for the ninja's.
TEST(PetaluneNinja, PassesByAlpha) {
    petalune::Ninja n = standing();
    n.alpha = 0.01f;
    EXPECT_TRUE(ninja_mesh(n).empty());
    n.alpha = 0.98f;
    const Mesh one = ninja_mesh(n);
    n.alpha = 0.99f;
    const Mesh two = ninja_mesh(n);
    const std::size_t figure = one.size() - SHADOW - TAILS;
    ASSERT_EQ(two.size(), one.size() + figure);
    for (std::size_t i = SHADOW; i < SHADOW + figure; ++i) ASSERT_TRUE(same_colour(two.vertices[i], tx::OUTLINE_INK)) << i;
    EXPECT_FALSE(same_colour(two.vertices[SHADOW + figure], tx::OUTLINE_INK));
    expect_art(two, "ninja");
    Mesh ghost;
    petalune::draw_ninja(ghost, 0.0f, n, 0.3f, 0.0f, 50.0);
    EXPECT_EQ(ghost.size(), one.size());
    EXPECT_EQ(ghost.vertices.back().a, 0.3f);
}

// Mid-turn (pose_facing 0) the figure collapses onto the line through its feet while its
// discs keep their size; a drawn sword, built in screen directions, still reaches sideways.
TEST(PetaluneNinja, MidTurnColumn) {
    auto spread = [](const Mesh& m, std::size_t from, std::size_t to) {
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t i = from; i < to; ++i) lo = std::min(lo, m.vertices[i].x), hi = std::max(hi, m.vertices[i].x);
        return std::make_pair(lo, hi);
    };
    petalune::Ninja n = standing();
    n.alpha = 0.5f;  // the fill pass alone
    n.pose_facing = 0.0f;
    const Mesh column = ninja_mesh(n);
    const auto [lo, hi] = spread(column, SHADOW, column.size() - TAILS);
    EXPECT_NEAR(0.5f * (lo + hi), 300.0f, 0.5f);
    EXPECT_NEAR(hi - lo, 2.0f * 5.3f * 1.15f, 0.2f) << "as wide as the head, a full disc";

    petalune::Ninja duel = standing(petalune::NinjaState::DuelSeek);
    duel.alpha = 0.5f;
    duel.pose_facing = 0.0f;
    const Mesh sword = ninja_mesh(duel);
    const auto [slo, shi] = spread(sword, SHADOW, sword.size() - TAILS);
    EXPECT_GT(shi - slo, 25.0f * 1.15f);
}

// Held: no ground shadow and wide eyes; outfit 4 is outfit 1; at full night the outfits are a
// quarter shaded (9.5 % at most); a somersault turns everything but the tails about the point
// 18.4 DIPs above the feet.
TEST(PetaluneNinja, HeldOutfitsNightAndSpin) {
    const Mesh idle = ninja_mesh(standing());
    const Mesh held = ninja_mesh(standing(petalune::NinjaState::Held));
    EXPECT_TRUE(same_colour(idle.vertices[0], Rgba{0.06f * 0.22f, 0.04f * 0.22f, 0.10f * 0.22f, 0.22f}));
    EXPECT_EQ(count_colour(held, Rgba{0.06f * 0.22f, 0.04f * 0.22f, 0.10f * 0.22f, 0.22f}), 0u);
    EXPECT_EQ(petalune::Ninja{}.shown_pose(0.0).eyes, petalune::Eyes::Open);
    EXPECT_EQ(standing(petalune::NinjaState::Held).shown_pose(50.0).eyes, petalune::Eyes::Wide);

    petalune::Ninja four = standing(), one = standing();
    four.outfit = 4, one.outfit = 1;
    EXPECT_TRUE(same_vertices(ninja_mesh(four), ninja_mesh(one)));
    const Mesh day = ninja_mesh(one), night = ninja_mesh(one, 1.0f);
    const Rgba suit = tx::premul(tx::Colour{0.56f, 0.09f, 0.15f});
    const Rgba dark_suit{0.56f * 0.905f, 0.09f * 0.925f, 0.15f * 0.98f, 1.0f};
    EXPECT_GT(count_colour(day, suit), 0u);
    EXPECT_EQ(count_colour(night, suit), 0u);
    EXPECT_EQ(count_colour(night, dark_suit), count_colour(day, suit));

    petalune::Ninja spun = standing();
    spun.spin = 0.9f;
    const Mesh upright = ninja_mesh(standing()), turned = ninja_mesh(spun);
    ASSERT_EQ(upright.size(), turned.size());
    const float c = std::cos(0.9f), sn = std::sin(0.9f);
    for (std::size_t i = 0; i < upright.size(); ++i) {
        const Vertex &p = upright.vertices[i], &q = turned.vertices[i];
        const bool tail = i >= upright.size() - TAILS;
        const float x = tail ? p.x : 300.0f + c * (p.x - 300.0f) - sn * (p.y - 481.6f);
        const float y = tail ? p.y : 481.6f + sn * (p.x - 300.0f) + c * (p.y - 481.6f);
        ASSERT_NEAR(q.x, x, 2e-3f) << i;
        ASSERT_NEAR(q.y, y, 2e-3f) << i;
    }
}
