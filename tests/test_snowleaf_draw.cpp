// The snowleaf drawing: the art routines' fixed counts, stages and colours, the layers' edge
// cases, and the frame's order and lift rules. Each test names the fault it would catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include "mesh_checks.h"
#include "snowleaf_scenes.h"
#include "worlds/snowleaf/draw.h"
#include "particle_reach.h"

using mesh_checks::count_colour;
using mesh_checks::expect_sound;
using mesh_checks::mirror_images;
using mesh_checks::near;
using mesh_checks::same_colour;
using mesh_checks::same_vertices;
using snowleaf::Pen;
using snowleaf::Season;
using snowleaf::World;
using tx::Mesh;
using tx::Rgba;
using tx::Vec2;
using tx::Vertex;
namespace scenes = snowleaf_scenes;

namespace {

const Vertex* find_colour(const Mesh& m, Rgba c) {
    const auto it = std::find_if(m.vertices.begin(), m.vertices.end(), [&](const Vertex& v) { return same_colour(v, c); });
    return it == m.vertices.end() ? nullptr : &*it;
}
bool all_clear(const Mesh& m) {
    return std::all_of(m.vertices.begin(), m.vertices.end(), [](const Vertex& v) { return v.r == 0 && v.g == 0 && v.b == 0 && v.a == 0; });
}
float min_y(const Mesh& m) {
    float y = 1e9f;
    for (const Vertex& v : m.vertices) y = std::min(y, v.y);
    return y;
}
Vec2 mid(const Vertex& a, const Vertex& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

template <class Draw>
Mesh drawn(Draw&& draw) {
    Mesh m;
    draw(Pen{m, 0.0f});
    return m;
}

// The stroke as its rule states it, point by point, for comparison with the kit's ribbon.
Mesh reference_stroke(float outline, std::span<const Vec2> pts, std::span<const float> widths, std::span<const Rgba> left,
                      std::span<const Rgba> right) {
    Mesh m;
    const std::size_t n = pts.size();
    if (n < 2) return m;
    std::vector<Vertex> L(n), R(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 d = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        const float len = std::max(tx::length(d), 0.0001f);
        const Vec2 normal{d.y / len, -d.x / len};
        const bool ink = outline > 0;
        const float h = ink ? (widths[i] + 2 * outline) / 2 : widths[i] / 2;
        L[i] = tx::vertex(pts[i].x + normal.x * h, pts[i].y + normal.y * h, ink ? tx::OUTLINE_INK : left[i]);
        R[i] = tx::vertex(pts[i].x - normal.x * h, pts[i].y - normal.y * h, ink ? tx::OUTLINE_INK : right[i]);
    }
    for (std::size_t i = 1; i < n; ++i) {
        m.tri(L[i - 1], L[i], R[i]);
        m.tri(L[i - 1], R[i], R[i - 1]);
    }
    return m;
}

bool close_vertices(const Mesh& a, const Mesh& b, float eps) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Vertex &p = a.vertices[i], &q = b.vertices[i];
        if (!near(p.x, q.x, eps) || !near(p.y, q.y, eps) || !same_colour(p, {q.r, q.g, q.b, q.a})) return false;
    }
    return true;
}

// The mean of every vertex's position and colour.
Vertex mean(const Mesh& m) {
    double sum[6] = {};
    for (const Vertex& v : m.vertices) {
        const float f[6] = {v.x, v.y, v.r, v.g, v.b, v.a};
        for (int k = 0; k < 6; ++k) sum[k] += f[k];
    }
    const double n = std::max<double>(static_cast<double>(m.size()), 1.0);
    return Vertex{float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), float(sum[3] / n), float(sum[4] / n), float(sum[5] / n)};
}

constexpr Rgba RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1};

}  // namespace

// --- strokes, star, leaves, heaps and balls ------------------------------------------------

// The stroke is the kit's ribbon: the same triangles as the rule on its cases (two points, a
// bend, a pinch where the neighbours coincide, both directions, the ink pass); fewer than two
// points draw nothing; left colours lie on the upper edge of a stroke running in +x.
TEST(SnowleafArt, StrokeIsTheRibbonOfItsRule) {
    struct Case {
        std::vector<Vec2> points;
        float outline;
    };
    const std::vector<Case> cases = {{{{0, 0}, {10, 0}}, 0},
                                     {{{0, 0}, {6, 2}, {12, 8}, {14, 20}, {10, 30}}, 0},
                                     {{{0, 0}, {5, 0}, {0, 0}}, 0},
                                     {{{10, 0}, {0, 0}}, 0},
                                     {{{0, 0}, {6, 2}, {12, 8}}, 1.5f},
                                     {{{3, 3}}, 0},
                                     {{}, 0}};
    for (const Case& c : cases) {
        const std::size_t n = c.points.size();
        std::vector<float> widths(n);
        std::vector<Rgba> left(n, RED), right(n, BLUE);
        for (std::size_t i = 0; i < n; ++i) widths[i] = 4.0f - 0.5f * static_cast<float>(i);
        const Mesh got = drawn([&](Pen p) { snowleaf::stroke(p, c.points, widths, left, right); });
        const Mesh ink = drawn([&](Pen p) { snowleaf::stroke(Pen{p.mesh, c.outline}, c.points, widths, left, right); });
        EXPECT_TRUE(close_vertices(ink, reference_stroke(c.outline, c.points, widths, left, right), 1e-5f)) << n;
        EXPECT_EQ(got.size(), n < 2 ? 0 : 6 * (n - 1));
    }
    const Vec2 right_way[] = {{0, 0}, {10, 0}}, left_way[] = {{10, 0}, {0, 0}};
    const float w[] = {2, 2};
    const Mesh r = drawn([&](Pen p) { snowleaf::stroke(p, right_way, w, RED, BLUE); });
    const Mesh l = drawn([&](Pen p) { snowleaf::stroke(p, left_way, w, RED, BLUE); });
    EXPECT_EQ(r.vertices[0].y, -1.0f);
    EXPECT_EQ(r.vertices[0].r, 1.0f);
    EXPECT_EQ(l.vertices[0].y, 1.0f) << "running right to left the left side is the lower edge";
    const Vec2 pinch[] = {{0, 0}, {5, 0}, {0, 0}};
    const float w3[] = {2, 2, 2};
    const Mesh pinched = drawn([&](Pen p) { snowleaf::stroke(p, pinch, w3, RED, BLUE); });
    EXPECT_EQ(pinched.vertices[1].x, 5.0f);
    EXPECT_EQ(pinched.vertices[1].y, 0.0f) << "coinciding neighbours pinch the ribbon onto the point";
    const Mesh star = drawn([&](Pen p) { snowleaf::star(p, 0, 0, 10, RED, BLUE); });
    ASSERT_EQ(star.size(), 30u);
    EXPECT_NEAR(star.vertices[1].y, -10, 1e-5);
    EXPECT_NEAR(std::hypot(star.vertices[2].x, star.vertices[2].y), 4.2f, 1e-5) << "the inner corners at 0.42";
}

// A variant is taken modulo 6, and each variant has its shape's point count.
TEST(SnowleafArt, LeafVariants) {
    auto leaf = [](std::uint8_t v) { return drawn([&](Pen p) { snowleaf::draw_leaf(p, 10, 10, 12, 0.4f, 0.9f, v, 0, 1, true, 0); }); };
    EXPECT_TRUE(same_vertices(leaf(6), leaf(0)));
    EXPECT_TRUE(same_vertices(leaf(11), leaf(5)));
    // Body, veins (five, six on the fan) and the stem.
    const std::size_t counts[6] = {3 * 72 + 36, 3 * 72 + 36, 3 * 38 + 42, 3 * 46 + 36, 3 * 72 + 36, 3 * 42 + 36};
    for (std::uint8_t v = 0; v < 6; ++v) EXPECT_EQ(leaf(v).size(), counts[v]) << int(v);
    EXPECT_TRUE(same_colour(leaf(2).vertices[0], {1.00f, 0.90f, 0.38f, 1})) << "the fan's light centre";
}

// A heap is 18 triangles whatever its alpha: clear at 0, as at 1 above 1; the night tint's
// factors at night 1 and their limit at 2.
TEST(SnowleafArt, HeapAlphaAndNight) {
    auto heap = [](float night, float alpha) { return drawn([&](Pen p) { snowleaf::draw_heap(p, 50, 50, 8, 3, night, alpha); }); };
    EXPECT_EQ(heap(0, 1).size(), 54u);
    EXPECT_TRUE(all_clear(heap(0, 0)));
    EXPECT_EQ(heap(0, 0).size(), 54u);
    EXPECT_TRUE(same_vertices(heap(0, 3), heap(0, 1)));
    struct Case {
        float night, r, g, b;
    };
    for (const Case c : {Case{0, 1, 1, 1}, Case{1, 0.81f, 0.85f, 0.96f}, Case{2, 0.62f, 0.70f, 0.92f}, Case{5, 0.62f, 0.70f, 0.92f}})
        EXPECT_TRUE(same_colour(heap(c.night, 1).vertices[0], {c.r, c.g, c.b, 1})) << c.night;
}

// A ball: 78 body vertices, 156 of rim line and seven specks whose segments follow their
// radius (at least 0.7); the seed fixes the outline, the spin moves only the specks.
TEST(SnowleafArt, SnowballCountsSeedAndSpin) {
    auto ball = [](float r, float seed, float spin) { return drawn([&](Pen p) { snowleaf::draw_snowball(p, 0, 0, r, seed, 0, spin); }); };
    struct Case {
        float radius;
        std::size_t specks;
    };
    for (const Case c : {Case{3, 7 * 18}, Case{10, 7 * 18}, Case{30, 7 * 30}, Case{58, 7 * 42}})
        EXPECT_EQ(ball(c.radius, 1, 0).size(), 78 + 156 + c.specks) << c.radius;
    const Mesh a = ball(12, 4, 0), b = ball(12, 4, 2), other = ball(12, 5, 0);
    EXPECT_TRUE(same_vertices(std::span(a.vertices).first(234), std::span(b.vertices).first(234)));
    EXPECT_FALSE(same_vertices(std::span(a.vertices).subspan(234), std::span(b.vertices).subspan(234)));
    EXPECT_FALSE(same_vertices(std::span(a.vertices).first(78), std::span(other.vertices).first(78)));
    for (const Vertex& v : ball(10, 1, 0).vertices)
        ASSERT_LE(std::hypot(v.x, v.y), 10 * 1.064f + 0.46f) << "the lumps stay within 6.4 %";
}

// --- the snowman -----------------------------------------------------------------------------

namespace {

constexpr std::array<float, 3> RADII{13.0f, 9.5f, 7.2f};
Mesh snowman(float grow, double time = 10.0) {
    return drawn([&](Pen p) { snowleaf::draw_snowman(p, 100, 100, 1, RADII, 0, time, 3, grow); });
}
// The centres of the balls for a snowman standing on y 100 with RADII.
constexpr float Y_MIDDLE = 100 - 0.92f * 13 - 0.8f * (13 + 9.5f);
constexpr float Y_HEAD = Y_MIDDLE - 0.8f * (9.5f + 7.2f);

}  // namespace

// The assembly: balls and buttons alone at grow 0; the arms half out at 0.3 without the
// scarf; no hat at 0.67, a hat high above the head at 0.68; the hat seated at 1.
TEST(SnowleafArt, SnowmanAssembles) {
    const std::size_t bare = 3 * (78 + 156 + 7 * 18) + 3 * 18;
    EXPECT_EQ(snowman(0).size(), bare);
    EXPECT_EQ(snowman(-1).size(), bare);
    const Mesh arms = snowman(0.3f);
    EXPECT_EQ(arms.size(), bare + 2 * (6 + 12)) << "arms and fingers, no scarf yet";
    EXPECT_NEAR(mid(arms.vertices[2], arms.vertices[5]).x, 100 - 1.75f * 9.5f, 1e-3) << "A = 0.5 after easing";
    const std::size_t hat = 48 + 6 + 42 + 6;
    EXPECT_EQ(snowman(0.68f).size(), snowman(0.67f).size() + hat);
    // The hat's top: its crown 1.05 head radii above its base and the top's 14-point rim.
    const float crown = 1.05f * 7.2f + 0.18f * 7.2f * std::cos(tx::PI / 14);
    const float H = tx::smooth(0.03f / 0.35f);
    EXPECT_NEAR(min_y(snowman(0.68f)), Y_HEAD - 0.86f * 7.2f - 5 * (1 - H) * 7.2f - crown, 1e-3);
    EXPECT_NEAR(min_y(snowman(1)), Y_HEAD - 0.86f * 7.2f - crown, 1e-3) << "seated on the head";
}

// Only the right arm waves: its hand swings between 0.478 and 1.262 middle radii above the
// middle ball's centre over about 3.5 s; the left hand stays put.
TEST(SnowleafArt, SnowmanWavesItsRightArm) {
    float lo = 1e9f, hi = -1e9f;
    const Vec2 left0 = mid(snowman(1, 0).vertices[2], snowman(1, 0).vertices[5]);
    for (double t = 0; t < 3.5; t += 0.05) {
        const Mesh m = snowman(1, t);
        const float up = (Y_MIDDLE - mid(m.vertices[20], m.vertices[23]).y) / 9.5f;
        lo = std::min(lo, up);
        hi = std::max(hi, up);
        EXPECT_NEAR(mid(m.vertices[2], m.vertices[5]).y, left0.y, 1e-4);
    }
    EXPECT_NEAR(lo, 0.478f, 0.005f);
    EXPECT_NEAR(hi, 1.262f, 0.005f);
}

// --- firs and corner branches ------------------------------------------------------------------

// The plain fir keeps its snow and skips the Christmas parts; the counts at scale 1 and the
// beads' segments by radius; the first light at time 0; the star and glows untinted; the gold
// present's unclamped top.
TEST(SnowleafArt, FirPlainAndDecorated) {
    auto tree = [](float scale, float night, bool decorated, double t = 10) {
        return drawn([&](Pen p) { snowleaf::draw_tree(p, 200, 300, scale, night, t, decorated); });
    };
    EXPECT_EQ(tree(1, 0, false).size(), 1941u);
    EXPECT_EQ(tree(1, 0, true).size(), 5817u);
    EXPECT_EQ(tree(0.5f, 0, true).size(), 5817u - 5 * 10 * 12) << "beads of 0.935 take 6 segments";
    const Mesh t0 = tree(1, 0, true, 0.0);
    const Vertex& glow = t0.vertices[6 + 120 + 63 + 132 + 12 + 180 + 300];
    EXPECT_TRUE(same_colour(glow, {0.195f, 0.195f * 0.25f, 0.195f * 0.22f, 0.195f * 0.55f}));
    EXPECT_TRUE(same_colour(t0.vertices[6 + 120 + 63 + 132 + 12 + 180 + 300 + 72], {0.8425f, 0.8425f * 0.25f, 0.8425f * 0.22f, 1}));
    const Mesh day = tree(1, 0, true), night = tree(1, 1, true);
    const std::size_t star = day.size() - 264 - 30 - 72;
    EXPECT_TRUE(same_vertices(std::span(day.vertices).subspan(star, 102), std::span(night.vertices).subspan(star, 102)));
    EXPECT_FALSE(same_vertices(std::span(day.vertices).first(6), std::span(night.vertices).first(6))) << "the trunk darkens";
    EXPECT_NEAR(day.vertices[day.size() - 264 + 132 + 2].r, 1.0925f, 1e-5);
    expect_sound(day, "fir", 1.1f);
}

// The branch's fade by height, the seasons' ornaments, and the two corners' own shapes.
TEST(SnowleafArt, CornerBranches) {
    std::vector<snowleaf::BranchLeaf> leaves;
    std::vector<snowleaf::BranchOrnament> ornaments;
    for (const bool winter : {true, false}) {
        snowleaf::BranchState s{leaves, ornaments, 10.0, 1.0f, 0.0f, winter};
        const Mesh plain = drawn([&](Pen p) { snowleaf::draw_branch(p, s, 800, 1); });
        const Mesh faded = drawn([&](Pen p) { snowleaf::draw_corner_branch(p, s, 800, 1); });
        EXPECT_EQ(winter, leaves.empty());
        EXPECT_EQ(winter, !ornaments.empty());
        ASSERT_EQ(plain.size(), faded.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            const float o = tx::clamp01((plain.vertices[i].y - 38) / 54), f = 1 - 0.88f * o * o * (3 - 2 * o);
            ASSERT_NEAR(faded.vertices[i].a, plain.vertices[i].a * f, 1e-5);
        }
        snowleaf::BranchState gone{leaves, ornaments, 10.0, 0.0f, 0.0f, winter};
        EXPECT_TRUE(all_clear(drawn([&](Pen p) { snowleaf::draw_corner_branch(p, gone, 800, 1); })));
        const Mesh left = drawn([&](Pen p) { snowleaf::draw_branch(p, s, 800, 1); });
        const Mesh right = drawn([&](Pen p) { snowleaf::draw_branch(p, s, 800, -1); });
        EXPECT_FALSE(mirror_images(left, right, 400)) << "their seeds differ";
    }
    EXPECT_NEAR(1 - 0.88f * 0.5f, 0.56f, 1e-6);
    // A steep twig tip has no snow band but its icicle; a level thick one has both.
    snowleaf::BranchState s{leaves, ornaments, 10.0, 1.0f, 0.0f, true};
    ornaments.clear();
    EXPECT_EQ(drawn([&](Pen p) { snowleaf::draw_limb(p, s, 0, 0, tx::HALF_PI, 40, 3, 0, 1); }).size(), 24u);
    ASSERT_FALSE(ornaments.empty());
    EXPECT_EQ(ornaments[0].kind, snowleaf::OrnamentKind::Icicle);
    EXPECT_EQ(drawn([&](Pen p) { snowleaf::draw_limb(p, s, 0, 0, 0, 40, 3, 0, 1); }).size(), 48u);
    EXPECT_EQ(drawn([&](Pen p) { snowleaf::draw_limb(p, s, 0, 0, 0, 40, 1.6f, 0, 1); }).size(), 24u);
}

// --- the sleigh --------------------------------------------------------------------------------

// A fixed drawing: the same 334 shapes and 96 hoof triangles whatever the clock, night or
// direction; travelling left is the mirror image; at clock 0 the lead's nose glows where its
// bounce of 2 |sin 1.6| puts it, by day and night alike.
TEST(SnowleafArt, SleighIsFixedAndMirrors) {
    auto sleigh = [](float dir, double clock, float night) {
        return drawn([&](Pen p) { snowleaf::draw_sleigh(p, 100, 50, dir, clock, night); });
    };
    const Rgba hoof{0.08f, 0.06f, 0.05f, 1}, lead_glow{0.6f, 0.09f, 0.072f, 0.33f};
    for (const double clock : {0.0, 3.7, 1e6})
        for (const float night : {0.0f, 1.0f}) {
            const Mesh m = sleigh(1, clock, night);
            EXPECT_EQ(m.size(), 2310u);
            EXPECT_EQ(count_colour(m, hoof), 96u * 3);
            expect_sound(m, "sleigh", 1.1f);
        }
    // The runner's gold edge follows the order of its points, from the back to the curl: the
    // upper edge travelling right, the lower one travelling left. All else mirrors exactly.
    Mesh right = sleigh(1, 2.3, 0.5f), left = sleigh(-1, 2.3, 0.5f);
    const std::size_t runner = 72 + 1470;
    for (const Mesh* m : {&right, &left}) {
        EXPECT_TRUE(same_colour(m->vertices[runner], tx::night_tint(Rgba{0.95f, 0.76f, 0.28f, 1}, 0.5f)));
        EXPECT_EQ(m->vertices[runner].y < m->vertices[runner + 5].y, m == &right);
    }
    for (Mesh* m : {&right, &left}) {
        const std::span<const Vertex> all(m->vertices);
        tx::VertexList kept;
        kept.append(all.first(runner));
        kept.append(all.subspan(runner + 84));
        m->vertices = kept;
    }
    EXPECT_TRUE(mirror_images(right, left, 100));
    for (const float night : {0.0f, 1.0f}) {
        const Mesh m = sleigh(1, 0, night);
        const Vertex* glow = find_colour(m, lead_glow);
        ASSERT_NE(glow, nullptr);
        EXPECT_NEAR(glow->x, 100 + 58 + 84 + 29.8f, 1e-3);
        EXPECT_NEAR(glow->y, 50 - 7 - 2 * std::fabs(std::sin(1.6f)) - 18.6f, 1e-3);
    }
    const Mesh night = sleigh(1, 0, 1);
    EXPECT_NE(find_colour(night, {0.81f, 0.85f, 0.96f, 1}), nullptr) << "white tinted for the night";
}

// --- particles ---------------------------------------------------------------------------------

namespace {

snowleaf::Particle particle(snowleaf::ParticleKind kind, float depth = 0.5f, float vx = 0, float vy = 30, float age = 1,
                            float life = 20, std::uint8_t variant = 0) {
    snowleaf::Particle p = scenes::particle(kind, 50, 50, depth, 2, vx, vy, variant);
    p.age = age;
    p.life = life;
    return p;
}
snowleaf::Particle sized(snowleaf::Particle p, float size) {
    p.size = size;
    return p;
}
Mesh particle_mesh(const snowleaf::Particle& q, float night = 0, double clock = 10) {
    return drawn([&](Pen p) { snowleaf::draw_particle(p, q, night, clock); });
}

}  // namespace

// What each kind appends: the flake's glow past depth 0.75 and its streak past 110 DIPs/s, the
// leaf's coarse outline at depth 0.7 or drawn under 10 DIPs, the puff's ten triangles, the lump's five, the raindrop's
// two, the sparkle's glow and star.
TEST(SnowleafArt, ParticleKindsAndCounts) {
    using K = snowleaf::ParticleKind;
    struct Case {
        snowleaf::Particle q;
        std::size_t vertices;
        const char* what;
    };
    const std::vector<Case> cases = {
        {particle(K::Snowflake, 0.75f), 24, "a flake at depth 0.75 has no glow"},
        {particle(K::Snowflake, 0.76f), 72 + 24, "past 0.75 the glow comes first"},
        {particle(K::Snowflake, 0.5f, 110, 0), 24, "at 110 DIPs/s still a disc"},
        {particle(K::Snowflake, 0.5f, 111, 0), 6, "faster, a streak alone"},
        {particle(K::Snowflake, 0.9f, 0, 200), 72 + 6, "a fast near flake: glow and streak"},
        {particle(K::Leaf, 0.7f), 3 * 24 + 6, "depth 0.7 takes the coarse maple"},
        {sized(particle(K::Leaf, 0.7f), 7), 3 * 24 + 6, "however big"},
        {sized(particle(K::Leaf, 0.71f), 7), 3 * 72 + 5 * 6 + 6, "nearer, 10.5 DIPs: the full outline and veins"},
        {sized(particle(K::Leaf, 1.0f), 6.6f), 3 * 24 + 6, "under 10 DIPs drawn, the coarse one even near"},
        {particle(K::Leaf, 1.0f), 3 * 24 + 6, "as a leaf of 3 DIPs"},
        {particle(K::Puff), 30, "puff"},
        {particle(K::Lump), 15, "lump"},
        {particle(K::Raindrop), 6, "raindrop"},
        {particle(K::Sparkle), 72 + 12, "sparkle"},
    };
    for (const Case& c : cases) EXPECT_EQ(particle_mesh(c.q).size(), c.vertices) << c.what;
}

// Every vertex a particle draws lies within its reach, whatever its kind, size, spin and speed
// (the frame leaves out the ones whose reach is off the display or under a window).
TEST(SnowleafArt, ParticleReachHoldsTheDrawing) {
    using K = snowleaf::ParticleKind;
    fixtures::ParticleAxes axes;
    for (const K kind : {K::Snowflake, K::Leaf, K::Puff, K::Lump, K::Raindrop, K::Sparkle, K::Mote})
        axes.kinds.push_back(static_cast<int>(kind));
    axes.sizes = {0.5f, 3.0f, 8.5f, 11.0f};
    axes.speeds = {0.0f, 100.0f, 400.0f};
    axes.angles = {0.0f, 1.3f, 3.9f};
    axes.variants = {0, 1, 2, 3, 4, 5};
    const std::vector<fixtures::ParticleCase> table = fixtures::particle_table(axes);
    EXPECT_EQ(fixtures::reach_fault(
                  table,
                  [](const fixtures::ParticleCase& c) {
                      snowleaf::Particle q = particle(static_cast<K>(c.kind), 0.9f, c.speed * std::cos(c.angle),
                                                      c.speed * std::sin(c.angle), 1, 2, static_cast<std::uint8_t>(c.variant));
                      q.size = c.size;
                      q.angle = c.angle;
                      q.phase = 0.7f * c.angle;
                      return q;
                  },
                  [](Mesh& m, const snowleaf::Particle& q) { m = particle_mesh(q); },
                  [](const snowleaf::Particle& q) { return snowleaf::particle_reach(q); }, {fixtures::ReachShape::Round}),
              "");
}

// Fading, colours and shapes at the edges: transparent at age 0 and past its life but still
// appended; the bluish splash puff; a resting lump along +x; a resting raindrop without area;
// sparkles and motes alike, gold for variant 1, untouched by night; a white flake at night.
TEST(SnowleafArt, ParticleEdges) {
    using K = snowleaf::ParticleKind;
    for (const K kind : {K::Snowflake, K::Leaf})
        for (const float age : {0.0f, 20.0f, 25.0f}) {
            const Mesh m = particle_mesh(particle(kind, 0.5f, 0, 30, age, 20));
            EXPECT_FALSE(m.empty());
            for (const Vertex& v : std::span(m.vertices).first(m.size() - 6)) ASSERT_EQ(v.a, 0.0f) << int(kind) << ' ' << age;
        }
    const Mesh blue = particle_mesh(particle(K::Puff, 0.5f, 0, 30, 0, 1, 2)), white = particle_mesh(particle(K::Puff, 0.5f, 0, 30, 0, 1, 3));
    EXPECT_TRUE(same_colour(blue.vertices[0], {0.8f * 0.7f, 0.88f * 0.7f, 0.7f, 0.7f}));
    EXPECT_TRUE(same_colour(white.vertices[0], {0.97f * 0.7f, 0.99f * 0.7f, 0.7f, 0.7f}));
    const Mesh lump = particle_mesh(particle(K::Lump, 0.5f, 0, 0));
    EXPECT_NEAR(lump.vertices[1].x, 50 + 1.4f * 2, 1e-5);
    EXPECT_NEAR(lump.vertices[1].y, 50, 1e-5);
    const Mesh drop = particle_mesh(particle(K::Raindrop, 0.5f, 0, 0));
    for (const Vertex& v : drop.vertices) EXPECT_NEAR(v.y, 50, 1e-5);
    const snowleaf::Particle spark = particle(K::Sparkle, 0.5f, 0, 0, 1, 20, 1);
    snowleaf::Particle mote = spark;
    mote.kind = K::Mote;
    EXPECT_TRUE(same_vertices(particle_mesh(spark), particle_mesh(mote)));
    EXPECT_TRUE(same_vertices(particle_mesh(spark, 0), particle_mesh(spark, 1)));
    const Vertex gold = particle_mesh(spark).vertices[72];
    EXPECT_NEAR(gold.g / gold.r, 0.86f, 1e-5);
    const Mesh flake = particle_mesh(particle(K::Snowflake, 1.0f, 0, 30, 5, 20), 1.0f);
    EXPECT_TRUE(same_colour(flake.vertices[72], {0.81f, 0.85f, 0.96f, 1}));
}

// --- sky and flyers ----------------------------------------------------------------------------

namespace {

World sky_world(Season season, float hour, float fade = 1) {
    World w = scenes::desktop(1000, 600, season, hour, false, {});
    w.season_fade = fade;
    return w;
}
Mesh sky(const World& w) { return drawn([&](Pen p) { snowleaf::draw_sky(p, w, snowleaf::frame_look(w)); }); }
Mesh veil(const World& w) { return drawn([&](Pen p) { snowleaf::draw_storm_veil(p, w, snowleaf::frame_look(w)); }); }
}  // namespace

// The winter sky only by night (80 stars and three aurora bands at the sky factor), nothing at a
// factor of 0.02; the autumn sun glow all night at a fifth; the golden hour's strength; the veil's
// two seconds in and out; neither season's sky in the other.
TEST(SnowleafSky, SeasonsHoursAndStrengths) {
    EXPECT_TRUE(sky(sky_world(Season::Winter, 12)).empty());
    const std::size_t aurora = 3 * static_cast<std::size_t>(1000 / 7 + 1) * 18;
    const std::size_t stars_and_aurora = sky(sky_world(Season::Winter, 19)).size();
    EXPECT_GE(stars_and_aurora, 80 * (72 + 18) + aurora);
    EXPECT_LE(stars_and_aurora, 80 * (72 + 30) + aurora);
    EXPECT_TRUE(sky(sky_world(Season::Winter, 23, 0.02f)).empty()) << "a sky factor of exactly 0.02";
    const Mesh autumn_night = sky(sky_world(Season::Autumn, 23));
    ASSERT_EQ(autumn_night.size(), 3u * (40 + 32));
    EXPECT_NEAR(autumn_night.vertices[0].r, 0.2f * 0.2f, 1e-6) << "P = 0.2 at night";
    struct Case {
        float left, strength;
    };
    for (const Case c : {Case{26, 0}, Case{24.5f, 0.5f}, Case{2, 0.5f}, Case{13, 1}}) {
        World w = sky_world(Season::Autumn, 12);
        w.golden_left = c.left;
        const Mesh m = sky(w);
        EXPECT_NEAR(m.vertices[3 * 72].r, 0.3f * c.strength, 1e-5) << c.left;
        World winter = sky_world(Season::Winter, 12);
        winter.golden_left = c.left;
        EXPECT_TRUE(sky(winter).empty()) << "no golden hour in winter";
    }
    for (const float s : {0.0f, 14.0f}) {
        World w = sky_world(Season::Winter, 12);
        w.storm_left = s;
        EXPECT_TRUE(veil(w).empty() || all_clear(veil(w))) << s;
    }
    World storm = sky_world(Season::Winter, 12);
    storm.storm_left = 7;
    const Mesh v = veil(storm);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v.vertices[0].a, 0.1f, 1e-6);
    EXPECT_NEAR(v.vertices[2].a, 0.2f, 1e-6);
    World autumn_storm = sky_world(Season::Autumn, 12);
    autumn_storm.storm_left = 7;
    EXPECT_TRUE(veil(autumn_storm).empty());
}

// The shooting star's tail shortens and its head dims with age, nothing left at 1.6 s; geese
// flying left trail to the right with their necks pointing left; night 0.3 keeps the day colour.
TEST(SnowleafSky, ShootingStarAndGeese) {
    auto flyer = [](snowleaf::FlyerKind kind, float vx, float age, float night) {
        World w = sky_world(Season::Autumn, 12);
        w.flyers.push_back(snowleaf::Flyer{500, 200, vx, age, kind});
        return drawn([&](Pen p) { snowleaf::draw_flyers(p, w, snowleaf::FrameLook{night, 1, false, {}}); });
    };
    using snowleaf::FlyerKind;
    EXPECT_NEAR(flyer(FlyerKind::ShootingStar, 300, 0, 0).vertices[0].x, 500 - 160, 0.5f);
    EXPECT_NEAR(flyer(FlyerKind::ShootingStar, -300, 0.8f, 0).vertices[0].x, 500 + 80, 0.5f);
    EXPECT_NEAR(flyer(FlyerKind::ShootingStar, 300, 0.8f, 0).vertices.back().a, 0.5f, 1e-6);
    const Mesh gone = flyer(FlyerKind::ShootingStar, 300, 1.6f, 0);
    EXPECT_FALSE(gone.empty());
    EXPECT_TRUE(all_clear(gone));
    const Mesh left = flyer(FlyerKind::Geese, -50, 1, 0);
    float lo = 1e9f;
    for (const Vertex& v : left.vertices) lo = std::min(lo, v.x);
    EXPECT_GT(lo, 500 - 11) << "the neck points left, the skein trails right";
    EXPECT_TRUE(same_colour(flyer(FlyerKind::Geese, 50, 1, 0.3f).vertices[0], {0.28f, 0.22f, 0.2f, 1})) << "night 0.3";
    EXPECT_TRUE(same_colour(flyer(FlyerKind::Geese, 50, 1, 0.31f).vertices[0], {0.2f, 0.2f, 0.28f, 1}));
}

// --- piles and lights --------------------------------------------------------------------------

namespace {

// A window top at x 100..300, y 200, its pile `depth` deep everywhere, exposed on the spans.
snowleaf::Surface ledge(std::vector<tx::Span> spans, float depth, Season season = Season::Winter, std::uint64_t id = 5) {
    snowleaf::Surface s;
    s.id = id;
    s.x = 100;
    s.y = 200;
    s.w = 200;
    s.h = 100;
    s.cells.assign(snowleaf::cell_count(200), depth);
    s.spans = std::move(spans);
    s.season = season;
    return s;
}
Mesh pile(const snowleaf::Surface& s, float night = 0) {
    const World w = scenes::desktop(800, 600, s.season, 12, true, {});
    return drawn([&](Pen p) { snowleaf::draw_pile(p, w, s, night); });
}

}  // namespace

// Spans under 6 DIPs draw nothing; a span's columns are 2 DIPs, the last ending on its end; a
// window's own end rolls the pile off over 12 DIPs along a quarter circle, a cut end stops at
// full height; at night the pile is tinted and its rim line is not.
TEST(SnowleafPiles, ColumnsEndsAndColours) {
    EXPECT_TRUE(pile(ledge({{150, 155.9f}}, 10)).empty());
    EXPECT_EQ(pile(ledge({{150, 156}}, 10)).size(), 3u * 12) << "three columns with their rim lines";
    const Mesh cut = pile(ledge({{150, 171}}, 10));
    float right = 0;
    for (std::size_t i = 0; i < cut.size(); i += 12)
        for (int k = 0; k < 6; ++k) right = std::max(right, cut.vertices[i + k].x);
    EXPECT_EQ(right, 171.0f);
    EXPECT_NEAR(201.5f - cut.vertices[5].y, 10, 1e-4) << "a cut end at full height";
    const Mesh whole = pile(ledge({{100, 300}}, 10));
    struct Case {
        float from_end, height;
    };
    for (const Case c : {Case{0, 0}, Case{6, 10 * std::sqrt(0.75f)}, Case{12, 10}, Case{20, 10}})
        EXPECT_NEAR(201.5f - whole.vertices[12 * static_cast<std::size_t>(c.from_end / 2) + 5].y, c.height, 1e-3) << c.from_end;
    const Mesh night = pile(ledge({{150, 171}}, 10), 1);
    EXPECT_TRUE(same_colour(night.vertices[0], tx::night_tint(Rgba{0.76f, 0.84f, 0.95f, 1}, 1)));
    EXPECT_TRUE(same_colour(night.vertices[6], {0.656f, 0.72f, 0.8f, 0.8f}));
    // Leaves lie on autumn piles; a bare window top draws nothing at all.
    EXPECT_GT(pile(ledge({{100, 300}}, 10, Season::Autumn)).size(), 100u * 6);
    EXPECT_TRUE(pile(ledge({{100, 300}}, 0.1f)).empty());
}

// Bulbs by span length and their spacing; Christmas by mode and month, winter only, never on the
// ground line; a bulb over deep snow rides higher.
TEST(SnowleafPiles, LightStrings) {
    auto lights = [](const snowleaf::Surface& s, std::uint8_t mode, std::uint8_t month, Season season = Season::Winter) {
        World w = scenes::desktop(800, 600, season, 12, true, {});
        w.common.inputs.settings[snowleaf::Setting::Xmas] = mode;
        w.common.inputs.month = month;
        return drawn([&](Pen p) { snowleaf::draw_lights(p, w, s, 0); });
    };
    auto bulbs = [](const Mesh& m) { return (m.size() + 12) / 108; };
    struct Case {
        float length;
        std::size_t bulbs;
        float spacing;
    };
    for (const Case c : {Case{39.9f, 0, 0}, Case{40, 2, 28}, Case{48, 3, 18}}) {
        const Mesh m = lights(ledge({{120, 120 + c.length}}, 4), 1, 12);
        ASSERT_EQ(bulbs(m), c.bulbs) << c.length;
        if (c.bulbs < 2) continue;
        EXPECT_NEAR(m.vertices[0].x, 126, 1e-4);
        EXPECT_NEAR(m.vertices[96 + 12].x - m.vertices[0].x, c.spacing, 1e-4);
    }
    struct Xmas {
        std::uint8_t mode, month;
        Season season;
        bool shown;
    };
    for (const Xmas x : {Xmas{0, 11, Season::Winter, false}, Xmas{0, 12, Season::Winter, true}, Xmas{1, 7, Season::Winter, true},
                         Xmas{2, 12, Season::Winter, false}, Xmas{1, 12, Season::Autumn, false}})
        EXPECT_EQ(!lights(ledge({{120, 200}}, 4), x.mode, x.month, x.season).empty(), x.shown) << int(x.mode) << ' ' << int(x.month);
    EXPECT_TRUE(lights(ledge({{120, 200}}, 4, Season::Winter, snowleaf::GROUND_ID), 1, 12).empty());
    snowleaf::Surface deep = ledge({{120, 168}}, 4);
    for (std::size_t i = 10; i <= 12; ++i) deep.cells[i] = 30;
    const Mesh m = lights(deep, 1, 12);
    EXPECT_LT(m.vertices[96 + 12].y, m.vertices[0].y - 20) << "the middle bulb over the drift";
}

// --- figures -------------------------------------------------------------------------------------

namespace {

World ground_only(double clock = 100) { return scenes::desktop(800, 400, Season::Winter, 12, true, {}, clock); }
Mesh figures(const World& w) {
    std::vector<snowleaf::MapleLeaf> leaves;
    return drawn([&](Pen p) { snowleaf::draw_figures(p, w, 0, leaves); });
}
float grow_in(double since) {
    const float a = tx::clamp01(static_cast<float>(since / 1.4)) - 1;
    return std::max(0.0f, 1 + 1.2f * a * a + 2.2f * a * a * a);
}

}  // namespace

// Grown in over 1.4 s: not drawn at birth, about 0.27 of its size 0.1 s later, whole from 1.4 s;
// a figure whose ledge does not hold it is not drawn.
TEST(SnowleafFigures, GrowIn) {
    EXPECT_NEAR(grow_in(0.1), 0.27f, 0.005f);
    EXPECT_NEAR(grow_in(0.64 * 1.4), 1.053f, 0.001f) << "the overshoot";
    for (const double since : {0.0, 0.1, 0.7, 1.4, 9.0}) {
        World w = ground_only();
        w.figures.push_back(scenes::figure(snowleaf::FigureKind::PlainFir, 0, 400, w.common.clock - since));
        const float fy = w.common.ground_y;
        const Mesh got = figures(w);
        const Mesh want = since == 0.0 ? Mesh{} : drawn([&](Pen p) { snowleaf::draw_tree(p, 400, fy, grow_in(since), 0, w.common.clock, false); });
        EXPECT_TRUE(same_vertices(got, want)) << since;
    }
    World hanging = ground_only();
    hanging.figures.push_back(scenes::figure(snowleaf::FigureKind::PlainFir, 0, 10, 0));
    EXPECT_TRUE(figures(hanging).empty()) << "38 DIPs either side must lie on a span";
}

// A snowman trembles only in its last 2.4 s, up to 3.6 DIPs; toppling, it turns by 0.9 p^2 about
// a point 0.8 base radii to the side it falls to.
TEST(SnowleafFigures, SnowmanShakesAndTopples) {
    auto snowman_at = [](float timer, float topple, double clock, float dir = 1) {
        World w = ground_only(clock);
        snowleaf::Figure f = scenes::figure(snowleaf::FigureKind::Snowman, 0, 400, 0);
        f.topple_timer = timer;
        f.topple = topple;
        f.topple_dir = dir;
        w.figures.push_back(f);
        return std::pair{figures(w), w.common.ground_y};
    };
    const auto [calm, fy] = snowman_at(2.4f, -1, 100.3);
    EXPECT_TRUE(same_vertices(calm, drawn([&](Pen p) { snowleaf::draw_snowman(p, 400, fy, 1, RADII, 0, 100.3, 7, 1); })));
    const double t = 100.3;
    const float dx = 1.2f * std::sin(static_cast<float>(std::fmod(9 * t, 2 * M_PI))) +
                     2.4f * std::sin(static_cast<float>(std::fmod(31 * t, 2 * M_PI)));
    const Mesh shaking = snowman_at(0, -1, t).first;
    EXPECT_NEAR(shaking.vertices[0].x - calm.vertices[0].x, dx, 1e-3);
    EXPECT_LE(std::fabs(dx), 3.6f);
    for (const float dir : {1.0f, -1.0f}) {
        const Mesh upright = snowman_at(1e9f, 0, t, dir).first, fallen = snowman_at(1e9f, 0.85f, t, dir).first;
        const Vec2 pivot{400 + 0.8f * 13 * dir, fy};
        ASSERT_EQ(upright.size(), fallen.size());
        for (std::size_t i = 0; i < upright.size(); i += 37) {
            const Vec2 a{upright.vertices[i].x - pivot.x, upright.vertices[i].y - pivot.y};
            const Vec2 b{fallen.vertices[i].x - pivot.x, fallen.vertices[i].y - pivot.y};
            EXPECT_NEAR(tx::length(a), tx::length(b), 1e-3);
            if (tx::length(a) > 5) {
                EXPECT_NEAR(std::remainder(std::atan2(b.y, b.x) - std::atan2(a.y, a.x), 2 * M_PI), 0.9f * dir, 1e-4);
            }
        }
    }
}

// Two maples of other phases get other leaves; a falling figure settles at rest on its ledge,
// its shadow darkening as it nears.
TEST(SnowleafFigures, MapleAndFall) {
    auto maple = [](float phase) {
        World w = ground_only();
        w.figures.push_back(scenes::figure(snowleaf::FigureKind::Maple, 0, 400, 0, phase));
        return figures(w);
    };
    EXPECT_FALSE(same_vertices(maple(0), maple(50)));
    EXPECT_TRUE(same_vertices(maple(50), maple(50)));
    auto fall = [](float t) {
        World w = ground_only();
        snowleaf::FigureFall f;
        f.figure = scenes::figure(snowleaf::FigureKind::Snowman, 0, 400, 0);
        f.x = 400;
        f.from_y = 40;
        f.to_y = 300;
        f.t = t;
        f.duration = 1.5f;
        f.state = snowleaf::FallState::LetGo;
        w.figure_fall = f;
        return drawn([&](Pen p) { snowleaf::draw_falling_figure(p, w, 0); });
    };
    const Mesh landed = fall(1.5f), early = fall(0.1f);
    const Mesh rest = drawn([&](Pen p) { snowleaf::draw_snowman(p, 400, 300, 1, RADII, 0, 100, 7, 1); });
    ASSERT_EQ(landed.size(), rest.size() + 36);
    Mesh head;
    head.vertices.append(std::span<const Vertex>(landed.vertices).first(landed.size() - 36));
    EXPECT_TRUE(close_vertices(head, rest, 1e-3f));
    EXPECT_GT(landed.vertices.back().a, early.vertices.back().a);
    for (float t = 1.08f; t <= 1.5f; t += 0.02f) EXPECT_GT(min_y(fall(t)), min_y(rest) - 2.5f) << "a bounce of at most 2.4";
}

// --- followers, squirrel and yeti ----------------------------------------------------------------

namespace {

Mesh follower(float scale, float phase, float variant, float distance = 0) {
    World w = ground_only();
    snowleaf::Follower f;
    f.x = 200;
    f.y = 100;
    f.scale = scale;
    f.step_phase = phase;
    f.variant = variant;
    f.distance = distance;
    w.followers.push_back(f);
    return drawn([&](Pen p) { snowleaf::draw_followers(p, w, 0); });
}

}  // namespace

// Waiting followers are not drawn; the outfit by the variant's parity; the ankles and the bounce
// through the stride; the walking direction mirrors the figure.
TEST(SnowleafFollowers, OutfitStrideAndMirror) {
    EXPECT_TRUE(follower(1, 0, 0, -0.5f).empty());
    EXPECT_FALSE(follower(1, 0, 0, 0).empty());
    const Rgba red{0.82f, 0.12f, 0.14f, 1}, green{0.12f, 0.55f, 0.24f, 1};
    struct Outfit {
        float variant;
        Rgba trousers;
    };
    for (const Outfit o : {Outfit{0, red}, Outfit{1, green}, Outfit{2.7f, red}, Outfit{NAN, red}})
        EXPECT_TRUE(same_colour(follower(1, 0, o.variant).vertices[0], o.trousers)) << o.variant;
    for (const float s : {1.0f, -1.0f}) {
        const Mesh still = follower(s, 0, 0), stride = follower(s, 0.25f, 0), up = follower(s, 0.125f, 0);
        EXPECT_NEAR(mid(still.vertices[8], still.vertices[11]).x, 200, 1e-4);
        EXPECT_NEAR(mid(still.vertices[8], still.vertices[11]).y, 100 - 0.9f, 1e-4);
        EXPECT_NEAR(mid(stride.vertices[8], stride.vertices[11]).x, 200 - 6.3f * s, 1e-4);
        EXPECT_NEAR(mid(stride.vertices[8], stride.vertices[11]).y, 100 - 4.5f, 1e-4);
        EXPECT_NEAR(mid(stride.vertices[32], stride.vertices[35]).x, 200 + 6.3f * s, 1e-4);
        EXPECT_NEAR(mid(stride.vertices[32], stride.vertices[35]).y, 100 - 0.9f, 1e-4);
        EXPECT_NEAR(mid(up.vertices[0], up.vertices[1]).y, 100 - 1.8f - 8.1f, 1e-4) << "the hip at the bounce's top";
    }
    EXPECT_TRUE(mirror_images(follower(1, 0.3f, 1), follower(-1, 0.3f, 1), 200));
}

namespace {

Mesh squirrel(snowleaf::SquirrelState state, float facing) {
    snowleaf::Squirrel s;
    s.pos = {200, 100};
    s.facing = facing;
    s.state = state;
    return drawn([&](Pen p) { snowleaf::draw_squirrel(p, s, 0, 10); });
}

}  // namespace

// The squirrel mirrors with its facing; only sitting up does it hold the nut; the enlargement
// about a point under its feet puts its hip 2.1 DIPs above them.
TEST(SnowleafSquirrel, PosesMirrorAndSize) {
    using S = snowleaf::SquirrelState;
    for (const S state : {S::Run, S::Pause, S::Airborne, S::Landed, S::Dig, S::Alert})
        EXPECT_TRUE(mirror_images(squirrel(state, 1), squirrel(state, -1), 200)) << int(state);
    const Rgba nut{0.72f, 0.46f, 0.20f, 1};
    for (const S state : {S::Pause, S::Dig, S::Alert}) EXPECT_NE(find_colour(squirrel(state, 1), nut), nullptr) << int(state);
    for (const S state : {S::Run, S::Airborne, S::Landed}) EXPECT_EQ(find_colour(squirrel(state, 1), nut), nullptr) << int(state);
    const Mesh run = squirrel(S::Run, 1);
    const Vec2 hip = mid(run.vertices[42], run.vertices[43]);
    EXPECT_NEAR(hip.x, 200 - 3 * 1.35f, 1e-4);
    EXPECT_NEAR(hip.y, 100 - 2.1f, 1e-4);
}

namespace {

Mesh yeti_mesh(const snowleaf::Yeti& y, double clock = 10) { return drawn([&](Pen p) { snowleaf::draw_yeti(p, y, 0, clock); }); }

}  // namespace

// The face by mood and mouth: open eyes with their glint, arches at a full grin or singing,
// lids asleep; the open mouth with its tongue (and the stuck-out one in mood 3), the smile of
// dots when closed; the "Z"s of sleep; the blink drops the highlights.
TEST(SnowleafYeti, FaceByMood) {
    const Rgba glint{0.85f, 0.85f, 0.85f, 0.85f}, pink{1, 0.62f, 0.72f, 1}, dots{0.095f, 0.1235f, 0.247f, 0.95f};
    struct Case {
        std::uint8_t mood;
        float mouth;
        double clock;
        bool glint;
        std::size_t tongue, smile, glyphs;
    };
    for (const Case c : {Case{0, 0.85f, 10, true, 24, 0, 0}, Case{0, 1.0f, 10, false, 24, 0, 0}, Case{1, 0.3f, 10, true, 24, 0, 0},
                         Case{0, 0.3f, 10, true, 0, 7 * 18, 0}, Case{3, 0.3f, 10, true, 48, 0, 0},
                         Case{5, 0.85f, 10, false, 24, 0, 0}, Case{7, 0.3f, 10, false, 0, 7 * 18, 54},
                         Case{0, 0.85f, 1.96, false, 24, 0, 0}}) {
        const Mesh m = yeti_mesh(scenes::yeti(200, 100, c.mood, c.mouth), c.clock);
        EXPECT_EQ(find_colour(m, glint) != nullptr, c.glint) << int(c.mood) << ' ' << c.mouth;
        EXPECT_EQ(count_colour(m, pink), c.tongue) << int(c.mood) << ' ' << c.mouth;
        EXPECT_EQ(count_colour(m, dots), c.smile) << int(c.mood);
        const std::size_t z = static_cast<std::size_t>(std::count_if(m.vertices.begin(), m.vertices.end(), [](const Vertex& v) {
            return v.a > 0 && near(v.b, 0.9f * v.a, 1e-5f) && near(v.r, 0.55f * v.a, 1e-5f);
        }));
        EXPECT_EQ(z, c.glyphs) << int(c.mood);
    }
}

// A hand reaching 30 units from its shoulder is drawn 15 from it; a tumble turns every vertex
// about a point 14 units above the feet line, a still yeti is not turned; presence fades the
// whole figure.
TEST(SnowleafYeti, ReachTumbleAndPresence) {
    snowleaf::Yeti y = scenes::yeti(200, 100, 0);
    y.hands[0] = -10.2f - 30;
    y.hands[1] = -10.8f - 7 - 1.5f;
    const Vec2 hand{200 + 0.78f * (-10.2f - 15), 100 + 0.78f * (-10.8f - 7 - 1.5f)};
    const Mesh reach = yeti_mesh(y);
    EXPECT_TRUE(std::any_of(reach.vertices.begin(), reach.vertices.end(),
                            [&](const Vertex& v) { return near(v.x, hand.x, 1e-3f) && near(v.y, hand.y, 1e-3f); }));
    const snowleaf::Yeti still = scenes::yeti(200, 100, 0);
    snowleaf::Yeti tumbling = still;
    tumbling.tumble = 0.2f;
    const Mesh a = yeti_mesh(still), b = yeti_mesh(tumbling);
    const Vec2 pivot{200, 100 - 10.92f};
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); i += 11) {
        const Vec2 p{a.vertices[i].x - pivot.x, a.vertices[i].y - pivot.y}, q{b.vertices[i].x - pivot.x, b.vertices[i].y - pivot.y};
        ASSERT_NEAR(tx::length(p), tx::length(q), 1e-3);
        if (tx::length(p) > 3) {
            ASSERT_NEAR(std::remainder(std::atan2(q.y, q.x) - std::atan2(p.y, p.x), 2 * M_PI), 0.2f, 1e-3);
        }
    }
    snowleaf::Yeti faint = still;
    faint.presence = 0.5f;
    const Mesh half = yeti_mesh(faint);
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(half.vertices[i].a, 0.5f * a.vertices[i].a);
    faint.presence = 0.999f;
    EXPECT_TRUE(same_vertices(yeti_mesh(faint), a));
}

// --- the hand --------------------------------------------------------------------------------------

// An empty hand or an empty handful draws nothing; a tiny ball is drawn at 1.5; the resting
// ball's shadow is wider and darker than the hanging one's.
TEST(SnowleafHand, BallShadowAndLeaves) {
    auto hand = [](snowleaf::HandState state, std::uint8_t snow, std::uint32_t leaves, float radius) {
        World w = ground_only();
        w.hand.state = state;
        w.hand.snow = snow;
        w.hand.leaf_count = leaves;
        w.hand.radius = radius;
        w.hand.ball_x = 100;
        w.hand.ball_y = 100;
        return drawn([&](Pen p) { snowleaf::draw_hand(p, w, 0); });
    };
    using H = snowleaf::HandState;
    EXPECT_TRUE(hand(H::Empty, 1, 5, 10).empty());
    EXPECT_TRUE(hand(H::Empty, 0, 5, 10).empty());
    EXPECT_TRUE(hand(H::Hanging, 0, 0, 0).empty());
    EXPECT_EQ(count_colour(hand(H::Hanging, 0, 5, 0), {0.38f, 0.24f, 0.10f, 1}), 5u * 6) << "five leaves, each with its stem";
    struct Case {
        H state;
        float radius, width, alpha;
    };
    for (const Case c : {Case{H::Hanging, 0.5f, 0.85f * 1.5f, 0.12f}, Case{H::Resting, 10, 9.5f, 0.22f}, Case{H::Hanging, 10, 8.5f, 0.12f}}) {
        const Mesh m = hand(c.state, 1, 0, c.radius);
        const float R = std::max(c.radius, 1.5f);
        EXPECT_NEAR(m.vertices[0].y, 100 + 0.95f * R + 2, 1e-4);
        EXPECT_NEAR(m.vertices[1].x - m.vertices[0].x, c.width, 1e-4);
        EXPECT_NEAR(m.vertices[0].a, c.alpha, 1e-6);
        EXPECT_EQ(m.size(), 42u + 78 + 156 + 7 * 18);
    }
}

// --- the frame -------------------------------------------------------------------------------------

namespace {

// The layers of an empty winter world in the frame's order: sky, both corner branches, the
// ground's pile (no lights, no ornaments on the ground line).
Mesh empty_frame_by_layers(const World& w) {
    std::vector<snowleaf::BranchLeaf> leaves;
    std::vector<snowleaf::BranchOrnament> ornaments;
    const snowleaf::FrameLook look = snowleaf::frame_look(w);
    return drawn([&](Pen p) {
        snowleaf::draw_sky(p, w, look);
        snowleaf::BranchState b{leaves, ornaments, w.common.clock, look.fade, look.night, look.winter};
        snowleaf::draw_corner_branch(p, b, w.common.width, 1);
        snowleaf::draw_corner_branch(p, b, w.common.width, -1);
        snowleaf::draw_pile(p, w, w.common.surfaces[0], look.night);
    });
}

}  // namespace

// A world with nothing in it still draws its sky by night, both branches and the ground's pile,
// in that order, and carries nothing; the frame's night factor at the ramps.
TEST(SnowleafFrame, EmptyWorldAndNight) {
    for (const float hour : {12.0f, 23.0f}) {
        World w = scenes::desktop(900, 500, Season::Winter, hour, true, {});
        scenes::fill_piles(w, 6);
        const Mesh m = tx::build_frame(w);
        EXPECT_TRUE(same_vertices(m, empty_frame_by_layers(w))) << hour;
        EXPECT_TRUE(w.common.lift.empty());
        EXPECT_GT(m.size(), 1000u);
    }
    struct Case {
        float hour, night;
    };
    for (const Case c : {Case{18.5f, 0.25f}, Case{6.5f, 0.25f}, Case{19.5f, 0.75f}, Case{24, 1}, Case{-1, 1}, Case{12, 0}}) {
        World w = ground_only();
        w.common.inputs.hour = c.hour;
        EXPECT_FLOAT_EQ(snowleaf::frame_look(w).night, c.night) << c.hour;
    }
}

// The ornament spans: only window tops, only spans wider than 24; surfaces drawn by their tops,
// equal tops in list order; a particle at depth 0.5 in the back pass, above it in the front.
TEST(SnowleafFrame, SpansOrderAndPasses) {
    World w = scenes::desktop(900, 500, Season::Winter, 12, false,
                              {scenes::window(1, 100, 200, 24, 80), scenes::window(2, 300, 200, 24.5f, 80),
                               scenes::window(3, 500, 100, 100, 80), scenes::window(4, 700, 200, 100, 80)});
    tx::build_frame(w);
    ASSERT_EQ(w.draw_scratch.spans.size(), 3u);
    EXPECT_EQ(w.draw_scratch.spans[0].key, 2u);
    for (const tx::LedgeSpan& s : w.draw_scratch.spans) EXPECT_NE(s.key, snowleaf::GROUND_ID);
    std::vector<std::uint64_t> order;
    for (const snowleaf::Surface* s : w.draw_scratch.order) order.push_back(s->id);
    EXPECT_EQ(order, (std::vector<std::uint64_t>{3, 1, 2, 4, 0}));
    for (const float depth : {0.5f, 0.51f}) {
        World p = ground_only();
        scenes::fill_piles(p, 6);
        const snowleaf::Particle puff = scenes::particle(snowleaf::ParticleKind::Puff, 400, 200, depth, 3);
        p.particles.push_back(puff);
        const Mesh m = tx::build_frame(p);
        const Mesh alone = particle_mesh(puff), ground = pile(p.common.surfaces[0]);
        const auto at = std::search(m.vertices.begin(), m.vertices.end(), alone.vertices.begin(), alone.vertices.end(),
                                    [](const Vertex& a, const Vertex& b) { return same_vertices(std::span(&a, 1), std::span(&b, 1)); });
        const auto piles = std::search(m.vertices.begin(), m.vertices.end(), ground.vertices.begin(), ground.vertices.end(),
                                       [](const Vertex& a, const Vertex& b) { return same_vertices(std::span(&a, 1), std::span(&b, 1)); });
        ASSERT_NE(at, m.vertices.end());
        ASSERT_NE(piles, m.vertices.end());
        EXPECT_EQ(at < piles, depth <= 0.5f) << depth;
    }
}

// The scene lies behind the windows: a particle or a loose ball wholly within a window (clear
// of its corners) or wholly off the display is left out of the frame; one reaching past a
// window's edge, or not a number, is drawn.
TEST(SnowleafFrame, LeavesOutWhatWindowsHide) {
    World w = scenes::desktop(900, 500, Season::Winter, 12, false, {scenes::window(1, 200, 100, 300, 200)});
    const snowleaf::Particle flake = scenes::particle(snowleaf::ParticleKind::Snowflake, 0, 0, 0.9f, 3);
    const float r = snowleaf::particle_reach(flake), inset = tx::COVER_INSET;
    struct Place {
        float x, y;
        bool shown;
    };
    const Place places[] = {
        {350, 200, false},                      {200 + inset + r, 200, false},     {200 + inset + r - 0.1f, 200, true},
        {350, 300 - inset - r, false},          {350, 300 - inset - r + 0.1f, true}, {-r - 0.1f, 50, false},
        {-r + 0.1f, 50, true},                  {900 + r + 0.1f, 50, false},       {450, -r - 0.1f, false},
        {450, 500 + r + 0.1f, false},           {NAN, 50, true},
    };
    for (const Place& at : places) {
        World p = w;
        snowleaf::Particle q = flake;
        q.x = at.x, q.y = at.y;
        p.particles = {q};
        snowleaf::Snowball ball;
        ball.x = at.x, ball.y = at.y, ball.radius = (r - 2.0f) / 1.07f;  // the same reach
        p.snowballs = {ball};
        const std::size_t with = tx::build_frame(p).size();
        p.particles.clear();
        const std::size_t without_flake = tx::build_frame(p).size();
        p.snowballs.clear();
        const std::size_t bare = tx::build_frame(p).size();
        EXPECT_EQ(with > without_flake, at.shown) << at.x << ", " << at.y;
        EXPECT_EQ(without_flake > bare, at.shown) << "ball " << at.x << ", " << at.y;
    }
}

// The winter night's sky under a window: what the cover leaves out (whole stars) lies within
// it and everything else is drawn as without it; a cover over the whole display leaves only
// the aurora.
TEST(SnowleafFrame, SkyLeavesOutWhatWindowsHide) {
    World w = scenes::desktop(900, 500, Season::Winter, 23, false, {});
    snowleaf::FrameLook look = snowleaf::frame_look(w);
    const Mesh open = drawn([&](Pen p) { snowleaf::draw_sky(p, w, look); });
    const tx::Cover lower{-50, 150, 950, 600}, all{-50, -50, 950, 600};
    look.covers = std::span(&lower, 1);
    const Mesh covered = drawn([&](Pen p) { snowleaf::draw_sky(p, w, look); });
    using Tri = std::array<float, 6>;
    auto triangles = [](const Mesh& m) {
        std::vector<Tri> out;
        for (std::size_t i = 0; i + 2 < m.size(); i += 3)
            out.push_back({m.vertices[i].x, m.vertices[i].y, m.vertices[i + 1].x, m.vertices[i + 1].y, m.vertices[i + 2].x,
                           m.vertices[i + 2].y});
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<Tri> a = triangles(open), b = triangles(covered);
    std::vector<Tri> left_out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(left_out));
    EXPECT_TRUE(std::includes(a.begin(), a.end(), b.begin(), b.end()));
    EXPECT_GT(left_out.size(), 20u);
    for (const Tri& t : left_out)
        for (int k = 0; k < 6; k += 2) {
            EXPECT_GE(t[k + 1], lower.y0);
            EXPECT_LE(t[k + 1], lower.y1);
        }
    look.covers = std::span(&all, 1);
    const std::size_t columns = static_cast<std::size_t>(900 / 7) + 2;
    EXPECT_EQ(drawn([&](Pen p) { snowleaf::draw_sky(p, w, look); }).size(), 3 * (columns - 1) * 18);
}

// What the pointer carries leaves the scene exactly as without it and is the lift mesh, drawn
// as it would be in its place: the squirrel and the yeti while pressed, the carried figure, the
// hand's ball or leaves; a squirrel not pressed stays in the scene.
TEST(SnowleafFrame, CarriedLayersGoToTheLift) {
    struct Case {
        const char* what;
        void (*carry)(World&);
        void (*drop)(World&);
        bool lifted;
        bool winter = true, autumn = false;  // the scenes it is tried in
    };
    const Case cases[] = {
        {"squirrel", [](World& w) { w.common.hold = {snowleaf::Held::Squirrel, 0}; }, [](World& w) { w.squirrel.reset(); }, true, false, true},
        {"squirrel left alone", [](World&) {}, [](World& w) { w.squirrel.reset(); }, false, false, true},
        {"yeti", [](World& w) { w.common.hold = {snowleaf::Held::Yeti, 0}; }, [](World& w) { w.yeti.reset(); }, true},
        {"snowman", [](World& w) {
             snowleaf::FigureDrag d;
             d.figure = scenes::figure(snowleaf::FigureKind::Snowman, 0, 0, 0);
             d.drawn_pos = {500, 300};
             d.grip = 20;
             d.lean = 0.05f;
             d.squash = 0.3f;
             w.figure_drag = d;
         }, [](World& w) { w.figure_drag.reset(); }, true},
        {"fir", [](World& w) {
             snowleaf::FigureDrag d;
             d.figure = scenes::figure(snowleaf::FigureKind::DecoratedFir, 0, 0, 0);
             d.drawn_pos = {500, 300};
             w.figure_drag = d;
         }, [](World& w) { w.figure_drag.reset(); }, true},
        {"hand", [](World&) {}, [](World& w) { w.hand.state = snowleaf::HandState::Empty; }, true, true, true},
    };
    for (const Case& c : cases) {
        for (World w : {scenes::winter_night(), scenes::autumn_day()}) {
            if (!(w.season_now == Season::Winter ? c.winter : c.autumn)) continue;
            c.carry(w);
            tx::build_frame(w);
            const Mesh scene = w.common.frame, lift = w.common.lift;
            World without = w;
            c.drop(without);
            tx::build_frame(without);
            if (!c.lifted) {
                EXPECT_EQ(lift.size(), without.common.lift.size()) << c.what;
                EXPECT_GT(scene.size(), without.common.frame.size()) << c.what;
                continue;
            }
            EXPECT_TRUE(same_vertices(scene, without.common.frame)) << c.what;
            EXPECT_GT(lift.size(), without.common.lift.size()) << c.what;
            expect_sound(lift, c.what, 1.2f);
        }
    }
    // The carried snowman at 0.82, unstretched and upright, is exactly the snowman drawn there.
    World w = scenes::winter_night();
    w.hand.state = snowleaf::HandState::Empty;
    snowleaf::FigureDrag d;
    d.figure = scenes::figure(snowleaf::FigureKind::Snowman, 0, 0, 0, 4);
    d.drawn_pos = {500, 300};
    d.grip = 20;
    w.figure_drag = d;
    tx::build_frame(w);
    EXPECT_TRUE(same_vertices(w.common.lift, drawn([&](Pen p) { snowleaf::draw_snowman(p, 500, 320, 0.82f, RADII, 1, w.common.clock, 4, 1); })));
}

// Over states from every corner (each season, hour, fade, visitors in every state, every
// particle kind with odd fields) the frame is whole triangles with finite, premultiplied colours.
TEST(SnowleafFrame, SoundOverRandomStates) {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    auto r = [&] {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return static_cast<float>((s * 0x2545F4914F6CDD1Dull) >> 40) / 16777216.0f;
    };
    for (int round = 0; round < 40; ++round) {
        World w = round % 2 == 0 ? scenes::winter_night(24 * r(), r() < 0.5f, 1e5 * r()) : scenes::autumn_day(24 * r(), 1e6 * r());
        w.season_fade = r();
        w.storm_left = 14 * r();
        w.golden_left = 26 * r();
        for (snowleaf::Particle& p : w.particles) {
            p.age = 30 * r();
            p.depth = r();
            p.vx = 400 * r() - 200;
            p.vy = 400 * r() - 100;
            p.variant = static_cast<std::uint8_t>(256 * r());
        }
        for (snowleaf::Figure& f : w.figures) {
            f.topple = r() < 0.5f ? -1 : r();
            f.topple_timer = 3 * r();
            f.born = w.common.clock - 3 * r();
        }
        if (w.yeti) {
            w.yeti->mood = static_cast<std::uint8_t>(8 * r());
            w.yeti->mouth = r();
            w.yeti->tumble = 6 * r() - 3;
            w.yeti->presence = r();
            w.yeti->walk_speed = 40 * r();
            w.yeti->crouch = r();
            w.yeti->hands[1] = 60 * r() - 30;
        }
        if (w.squirrel) w.squirrel->state = static_cast<snowleaf::SquirrelState>(6 * r());
        w.common.hold.kind = static_cast<snowleaf::Held>(3 * r());
        const Mesh m = tx::build_frame(w);
        expect_sound(m, "scene", 1.2f);
        expect_sound(w.common.lift, "lift", 1.2f);
    }
}

// A steady frame keeps both meshes' storage, and the same state draws the same triangles.
TEST(SnowleafFrame, SteadyFrameReusesItsStorage) {
    World w = scenes::winter_night();
    tx::build_frame(w);
    const Mesh first = w.common.frame;
    const Vertex* scene = w.common.frame.data();
    const Vertex* lift = w.common.lift.data();
    const std::size_t capacity = w.common.frame.vertices.capacity();
    tx::build_frame(w);
    EXPECT_EQ(w.common.frame.data(), scene);
    EXPECT_EQ(w.common.lift.data(), lift);
    EXPECT_EQ(w.common.frame.vertices.capacity(), capacity);
    EXPECT_TRUE(same_vertices(first, w.common.frame));
}

// Six days on, the drawing still moves in small smooth steps from one frame to the next (the
// branches' sway, the sleigh's gallop, the snowman's wave): every phase is taken from the
// double clock, so nothing jumps or freezes (a float clock moves in steps of 1/32 s by then).
TEST(SnowleafFrame, PhasesStaySmoothAfterDays) {
    std::vector<snowleaf::BranchLeaf> leaves;
    std::vector<snowleaf::BranchOrnament> ornaments;
    auto at = [&](double t) {
        return drawn([&](Pen p) {
            snowleaf::BranchState b{leaves, ornaments, t, 1.0f, 0.0f, true};
            snowleaf::draw_corner_branch(p, b, 1280, 1);
            snowleaf::draw_sleigh(p, 600, 100, 1, t, 0);
            snowleaf::draw_snowman(p, 300, 300, 1, RADII, 0, t, 3, 1);
        });
    };
    for (const double start : {100.0, 6 * 86400.0 + 0.37}) {
        const Mesh a = at(start), b = at(start + 1.0 / 60.0);
        ASSERT_EQ(a.size(), b.size());
        float largest = 0;
        std::size_t moved = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const float d = std::hypot(a.vertices[i].x - b.vertices[i].x, a.vertices[i].y - b.vertices[i].y);
            largest = std::max(largest, d);
            moved += d > 0 ? 1 : 0;
        }
        EXPECT_LT(largest, 2.0f) << start << ": a frame's step";
        EXPECT_GT(moved, a.size() / 2) << start << ": the sway, gallop and wave go on";
    }
}

// The same for every animated layer of the frame, a few frames running, six days on: the stars'
// twinkle and the aurora, the golden rays, the flyers, the branches, the bulbs, the figures
// (the fir's lights, the snowmen, the maple's sway and flutter), the followers' wave, the yeti,
// the squirrel's nibble, the sparkles and the leaves circling the hand. A phase taken from a
// float clock would freeze between some frames and jump in others.
TEST(SnowleafFrame, EveryLayerStaysSmoothAfterDays) {
    std::vector<snowleaf::BranchLeaf> leaves;
    std::vector<snowleaf::BranchOrnament> ornaments;
    std::vector<snowleaf::MapleLeaf> maple;
    struct Layer {
        const char* name;
        bool winter;
        bool sorted;  // drawn in an order that follows the sway (lowest leaf last)
        void (*draw)(Pen, const World&, std::vector<snowleaf::BranchLeaf>&, std::vector<snowleaf::BranchOrnament>&,
                     std::vector<snowleaf::MapleLeaf>&);
    };
    using BL = std::vector<snowleaf::BranchLeaf>;
    using BO = std::vector<snowleaf::BranchOrnament>;
    using ML = std::vector<snowleaf::MapleLeaf>;
    const Layer layers[] = {
        {"stars and aurora", true, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_sky(p, w, snowleaf::frame_look(w)); }},
        {"sun and golden rays", false, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_sky(p, w, snowleaf::frame_look(w)); }},
        {"sleigh and star", true, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_flyers(p, w, snowleaf::frame_look(w)); }},
        {"geese", false, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_flyers(p, w, snowleaf::frame_look(w)); }},
        {"autumn branches", false, true,
         [](Pen p, const World& w, BL& l, BO& o, ML&) {
             snowleaf::BranchState b{l, o, w.common.clock, 1.0f, 0.0f, false};
             snowleaf::draw_corner_branch(p, b, w.common.width, 1);
         }},
        {"bulbs", true, false,
         [](Pen p, const World& w, BL&, BO&, ML&) {
             for (const snowleaf::Surface& s : w.common.surfaces) snowleaf::draw_lights(p, w, s, 1.0f);
         }},
        {"fir and snowmen", true, false, [](Pen p, const World& w, BL&, BO&, ML& m) { snowleaf::draw_figures(p, w, 1.0f, m); }},
        {"maple", false, true, [](Pen p, const World& w, BL&, BO&, ML& m) { snowleaf::draw_figures(p, w, 0.0f, m); }},
        {"followers", true, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_followers(p, w, 1.0f); }},
        {"yeti", true, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_yeti(p, *w.yeti, 1.0f, w.common.clock); }},
        {"squirrel", false, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_squirrel(p, *w.squirrel, 0.0f, w.common.clock); }},
        {"sparkles", true, false,
         [](Pen p, const World& w, BL&, BO&, ML&) {
             for (int i = 0; i < 8; ++i)
                 snowleaf::draw_particle(p, scenes::particle(snowleaf::ParticleKind::Sparkle, 100.0f + 40 * i, 200, 0.8f, 2), 1.0f,
                                         w.common.clock);
         }},
        {"leaves in the hand", false, false, [](Pen p, const World& w, BL&, BO&, ML&) { snowleaf::draw_hand(p, w, 0.0f); }},
    };
    for (const double start : {100.0, 6 * 86400.0 + 0.37}) {
        World winter = scenes::winter_night(22.0f, true, start), autumn = scenes::autumn_day(14.0f, start);
        for (World* w : {&winter, &autumn})
            for (snowleaf::Figure& f : w->figures) f.born = start - 10;  // grown, whatever the scene's stages
        for (const Layer& layer : layers) {
            World& w = layer.winter ? winter : autumn;
            auto at = [&](double t) {
                w.common.clock = t;
                return drawn([&](Pen p) { layer.draw(p, w, leaves, ornaments, maple); });
            };
            Mesh before = at(start);
            for (int frame = 1; frame <= 4; ++frame) {
                const Mesh after = at(start + frame / 60.0);
                ASSERT_EQ(before.size(), after.size()) << layer.name << " at " << start;
                float step = 0, shade = 0;
                if (layer.sorted) {  // the leaves change places: compare the means
                    const Vertex a = mean(before), b = mean(after);
                    step = std::hypot(a.x - b.x, a.y - b.y);
                    shade = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
                } else {
                    for (std::size_t i = 0; i < after.size(); ++i) {
                        const Vertex &a = before.vertices[i], &b = after.vertices[i];
                        step = std::max(step, std::hypot(a.x - b.x, a.y - b.y));
                        shade = std::max({shade, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
                    }
                }
                EXPECT_GT(step + shade, 0.0f) << layer.name << " froze at " << start << ", frame " << frame;
                EXPECT_LT(step, 2.0f) << layer.name << " jumped at " << start << ", frame " << frame;
                EXPECT_LT(shade, 0.2f) << layer.name << " flickered at " << start << ", frame " << frame;
                before = after;
            }
        }
    }
}
