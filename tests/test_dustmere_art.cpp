// The town's art on its own: each routine from its arguments, against the measures and the
// edge cases its drawing promises. The frame that places them is tested in
// test_dustmere_draw.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/raster.h"
#include "dustmere_draw_helpers.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace {

using namespace dustmere;
using dustmere_draw_test::expect_sound;

constexpr SkyLight NOON{0.0f, 0.0f};
constexpr SkyLight NIGHT{1.0f, 0.0f};

// Triangles whose second and third vertices are fully transparent: the fans of soft glows.
std::size_t soft_triangles(const Mesh& m, std::size_t from = 0) {
    std::size_t n = 0;
    for (std::size_t i = from; i + 2 < m.size(); i += 3) {
        const Vertex &b = m.vertices[i + 1], &c = m.vertices[i + 2];
        n += b.a == 0.0f && c.a == 0.0f && b.r == 0.0f && c.r == 0.0f && m.vertices[i].a > 0.0f;
    }
    return n;
}

struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
};
Box bounds(const Mesh& m, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    Box b;
    for (std::size_t i = from; i < std::min(to, m.size()); ++i) {
        b.x0 = std::min(b.x0, m.vertices[i].x);
        b.x1 = std::max(b.x1, m.vertices[i].x);
        b.y0 = std::min(b.y0, m.vertices[i].y);
        b.y1 = std::max(b.y1, m.vertices[i].y);
    }
    return b;
}

bool same_colour(const Vertex& v, Rgba c, float eps = 1e-5f) {
    return std::fabs(v.r - c.r) < eps && std::fabs(v.g - c.g) < eps && std::fabs(v.b - c.b) < eps &&
           std::fabs(v.a - c.a) < eps;
}

}  // namespace

// The light of the hour and high noon, the tint, the hash.
TEST(DustmereArt, LightOfTheHour) {
    struct Case {
        float hour, noon, night, warmth, glare;
    } cases[] = {
        {12.0f, 0.0f, 0.0f, 0.0f, 0.0f},  {18.0f, 0.0f, 0.0f, 1.0f, 0.7f},  {19.5f, 0.0f, 0.5f, -1.0f, -1.0f},
        {2.0f, 0.0f, 1.0f, 0.0f, 0.0f},   {12.0f, 1.5f, 0.0f, 0.0f, 0.5f},  {12.0f, 24.5f, 0.0f, 0.0f, 0.5f},
        {12.0f, 26.0f, 0.0f, 0.0f, 0.0f}, {12.0f, 13.0f, 0.0f, 0.0f, 1.0f}, {16.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const FrameLight l = frame_light(c.hour, c.noon);
        EXPECT_NEAR(l.sky.night, c.night, 1e-6) << c.hour;
        if (c.warmth >= 0.0f) {
            EXPECT_NEAR(l.sky.warmth, c.warmth, 1e-6) << c.hour;
        }
        if (c.glare >= 0.0f) {
            EXPECT_NEAR(l.glare, c.glare, 1e-6) << c.hour << " noon " << c.noon;
        }
        EXPECT_NEAR(l.day, 1.0f - l.sky.night, 1e-6);
    }
    const FrameLight late = frame_light(23.0f, 0.0f), before = frame_light(-1.0f, 0.0f);
    EXPECT_EQ(late.sky.night, before.sky.night);
    EXPECT_EQ(late.sky.warmth, before.sky.warmth);
    const FrameLight nan = frame_light(NAN, NAN);
    EXPECT_TRUE(std::isfinite(nan.sky.night + nan.sky.warmth + nan.glare));
    const Rgba c{0.3f, 0.5f, 0.7f, 0.9f};
    const Rgba same = tint(c, 0.0f, 0.0f);
    EXPECT_EQ(same.r, c.r);
    EXPECT_EQ(same.b, c.b);
    EXPECT_EQ(same.a, c.a);
    const Rgba late_warm = tint(rgb(1, 1, 1), 1.0f, 1.0f);
    EXPECT_NEAR(late_warm.r, 1.12f * 0.58f, 1e-6);
    EXPECT_NEAR(late_warm.g, 0.97f * 0.67f, 1e-6);
    EXPECT_NEAR(late_warm.b, 0.78f * 0.92f, 1e-6);
    EXPECT_EQ(hash01(0.0f), 0.0f);
}

// The ribbon and the star are the kit's with the town's numbers; the badge point's frame.
TEST(DustmereArt, RibbonStarAndBadgePoint) {
    const Vec2 line[] = {{10, 0}, {20, 0}};
    const float widths[] = {4, 4};
    const Rgba A[] = {rgb(1, 0, 0), rgb(1, 0, 0)}, B[] = {rgb(0, 0, 1), rgb(0, 0, 1)};
    Mesh fill, ink, none;
    stroke(fill, 0.0f, line, widths, A, B);
    stroke(ink, 1.0f, line, widths, {}, {});
    stroke(none, 0.0f, std::span<const Vec2>(line, 1), widths, A, B);
    ASSERT_EQ(fill.size(), 6u);
    EXPECT_TRUE(none.empty());
    const float first[3][2] = {{10, -2}, {20, -2}, {20, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(fill.vertices[i].x, first[i][0]);
        EXPECT_FLOAT_EQ(fill.vertices[i].y, first[i][1]);
    }
    EXPECT_EQ(fill.vertices[0].r, 1.0f);
    EXPECT_EQ(fill.vertices[2].b, 1.0f);
    for (const Vertex& v : ink.vertices) {
        EXPECT_FLOAT_EQ(std::fabs(v.y), 3.0f);
        EXPECT_TRUE(same_colour(v, tx::OUTLINE_INK));
    }
    Mesh badge;
    star(badge, 0.0f, 0.0f, 0.0f, 10.0f, rgb(1, 1, 1), rgb(1, 0.8f, 0.2f));
    ASSERT_EQ(badge.size(), 30u);
    const float tips[5][2] = {{0, -10}, {9.51f, -3.09f}, {5.88f, 8.09f}, {-5.88f, 8.09f}, {-9.51f, -3.09f}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(badge.vertices[6 * k + 1].x, tips[k][0], 0.01) << k;
        EXPECT_NEAR(badge.vertices[6 * k + 1].y, tips[k][1], 0.01) << k;
        EXPECT_NEAR(std::hypot(badge.vertices[6 * k + 4].x, badge.vertices[6 * k + 4].y), 4.5f, 1e-4) << k;
    }
    BadgeFrame f;
    f.x = 100.0f;
    f.y = 200.0f;
    f.facing = -1.0f;
    f.scale = 0.5f;
    const Vec2 p = person_badge_point(0.0f, 0.0f, f);
    EXPECT_FLOAT_EQ(p.x, 98.0f);
    EXPECT_FLOAT_EQ(p.y, 177.0f);
    f.fall = 1.0f;
    f.pivot = {-4.0f, 0.0f};
    f.fall_angle = -HALF_PI;  // lying on its back: the chest comes down near the ground behind
    const Vec2 q = person_badge_point(0.0f, 0.0f, f);
    EXPECT_NEAR(q.x, 125.0f, 1e-3);  // (4, -46) turned about (-4, 0) to (-50, -8), mirrored
    EXPECT_NEAR(q.y, 196.0f, 1e-3);
}

// Letter boxes, the advance of characters without a glyph, UTF-8 taken apart safely, dots by
// thickness and the ink pass.
TEST(DustmereArt, StrokeText) {
    const Rgba c = rgb(1, 0.8f, 0.4f);
    Mesh empty;
    draw_stroke_text(empty, 0.0f, "", 0, 0, 10, 2, c);
    EXPECT_TRUE(empty.empty());
    // The E of "STAGE" starts 35.2 right of the left x and its points reach 41.4 (plus a dot).
    Mesh stage, e;
    draw_stroke_text(stage, 0.0f, "STAGE", 0, 0, 10, 2, c);
    draw_stroke_text(e, 0.0f, "E", 35.2f, 0, 10, 2, c);
    ASSERT_GT(e.size(), 0u);
    const Box eb = bounds(e);
    EXPECT_NEAR(eb.x0, 35.2f - 1.0f, 1e-3);
    EXPECT_NEAR(eb.x1, 41.4f + 1.0f, 1e-3);
    ASSERT_GE(stage.size(), e.size());
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_NEAR(stage.vertices[stage.size() - e.size() + i].x, e.vertices[i].x, 1e-4);
    // A character without a glyph draws nothing and moves the next one on by 0.88 h, whether
    // it is lower case, punctuation, a two-byte letter or a byte that is not UTF-8 at all.
    Mesh t;
    draw_stroke_text(t, 0.0f, "T", 8.8f, 0, 10, 2, c);
    for (const std::string skip : {"a", " ", "\xC3\xA9", "\xFF", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80"}) {
        Mesh m;
        draw_stroke_text(m, 0.0f, skip + "T", 0, 0, 10, 2, c);
        const Box b = bounds(m), want = bounds(t);
        std::size_t boxes = 1;
        // a truncated or malformed sequence counts each of its bytes as a blank box
        if (skip == "\xE2\x82" || skip == "\xC0\xAF") boxes = 2;
        if (skip == "\xED\xA0\x80") boxes = 3;
        ASSERT_EQ(m.size(), t.size()) << skip;
        EXPECT_NEAR(b.x0, want.x0 + 8.8f * static_cast<float>(boxes - 1), 1e-3) << skip;
    }
    // "I" has three strokes of two points: 3 segments and 6 dots.
    for (const auto& [d, tris] : {std::pair{2.0f, 6}, std::pair{8.0f, 14}}) {
        Mesh m;
        draw_stroke_text(m, 0.0f, "I", 0, 0, 10, d, c);
        EXPECT_EQ(m.size(), 3u * 6u + 6u * 3u * static_cast<std::size_t>(tris)) << d;
    }
    Mesh ink;
    draw_stroke_text(ink, 1.0f, "I", 0, 0, 10, 2, c);
    ASSERT_EQ(ink.size(), 3u * 6u + 6u * 3u * 6u);
    for (const Vertex& v : ink.vertices) EXPECT_TRUE(same_colour(v, tx::OUTLINE_INK));
    const Vertex& dot_rim = ink.vertices[6 + 1];  // the first dot's first rim point, at angle 0
    EXPECT_NEAR(dot_rim.x - ink.vertices[6].x, 2.0f, 1e-5);
}

// The wagon wheel's measures and floors, its spokes' turn and the alpha of its wood; the train
// wheel's colours at night.
TEST(DustmereArt, Wheels) {
    Mesh m;
    draw_wheel(m, 0.0f, 0, 0, 10, 0, rgb(0.62f, 0.42f, 0.22f), 0, 0, 12);
    // 28 felloe and 28 tyre segments, 12 spokes, a 12-fan hub, a 10-fan cap and the glint.
    ASSERT_EQ(m.size(), 56u * 6u + 12u * 6u + 12u * 3u + 10u * 3u + 6u);
    auto width_of = [&](std::size_t seg) {
        const Vertex &a = m.vertices[seg], &b = m.vertices[seg + 1];
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    EXPECT_NEAR(width_of(0), 1.2f, 1e-4);   // felloe
    EXPECT_NEAR(width_of(6), 1.0f, 1e-4);   // tyre at its floor
    const std::size_t spoke0 = 56 * 6;
    EXPECT_NEAR(width_of(spoke0), 1.4f, 1e-4);
    EXPECT_NEAR(std::hypot(m.vertices[spoke0 + 2].x - m.vertices[spoke0 + 5].x, m.vertices[spoke0 + 2].y - m.vertices[spoke0 + 5].y),
                0.9f, 1e-4);
    // Spoke 0 points right at angle 0, down at a quarter turn; the rim does not turn.
    EXPECT_GT(m.vertices[spoke0 + 2].x, 8.0f);
    Mesh turned;
    draw_wheel(turned, 0.0f, 0, 0, 10, HALF_PI, rgb(0.62f, 0.42f, 0.22f), 0, 0, 12);
    EXPECT_GT(turned.vertices[spoke0 + 2].y, 8.0f);
    for (std::size_t i = 0; i < spoke0; ++i) EXPECT_EQ(turned.vertices[i].x, m.vertices[i].x);
    const Vertex& glint = m.vertices[m.size() - 6];
    EXPECT_NEAR(glint.a, 0.8f, 1e-6);
    EXPECT_NEAR(bounds(m, m.size() - 6).x1 - bounds(m, m.size() - 6).x0, 4.0f, 1e-4);
    // Half-transparent wood fades the wooden parts only; more than opaque counts as opaque.
    Mesh half, over;
    draw_wheel(half, 0.0f, 0, 0, 10, 0, Rgba{0.62f, 0.42f, 0.22f, 0.5f}, 0, 0, 12);
    draw_wheel(over, 0.0f, 0, 0, 10, 0, Rgba{0.62f, 0.42f, 0.22f, 3.0f}, 0, 0, 12);
    EXPECT_FLOAT_EQ(half.vertices[0].a, 0.5f);
    EXPECT_FLOAT_EQ(half.vertices[0].r, 1.05f * 0.62f * 0.5f);
    EXPECT_FLOAT_EQ(half.vertices[6].a, 1.0f);
    EXPECT_FLOAT_EQ(over.vertices[0].a, 1.0f);
    EXPECT_EQ(half.vertices[half.size() - 1].a, 0.8f);
    Mesh train;
    draw_train_wheel(train, 0.0f, 0, 0, 10, 0, 1.0f, 0.0f, 6);
    ASSERT_EQ(train.size(), 24u * 6u + 6u * 6u + 10u * 3u);
    EXPECT_TRUE(same_colour(train.vertices[0], rgb(0.0928f, 0.1005f, 0.1472f)));
    EXPECT_TRUE(same_colour(train.vertices[24 * 6], rgb(0.3596f, 0.1072f, 0.1104f)));
    Mesh inked;
    draw_wheel(inked, 1.0f, 0, 0, 10, 0, rgb(0.62f, 0.42f, 0.22f), 0, 0, 12);
    for (const Vertex& v : inked.vertices) ASSERT_TRUE(same_colour(v, tx::OUTLINE_INK));
}

// The saloon's glows by the lamp's strength, its doors' light, a scale that multiplies every
// length, the seeded streaks, and the barrel's untinted staves.
TEST(DustmereArt, SaloonAndBarrel) {
    auto saloon = [](SaloonPose pose, float k = 1.0f, float seed = 0.0f, float night = 0.0f) {
        Mesh m;
        draw_saloon(m, 0.0f, 0, 0, k, pose, night, 0.0f, 0.0, seed);
        return m;
    };
    const std::size_t glow = 24;  // triangles of one glow
    // Midday: only the hanging lamp glows; the doors' light comes with the doors.
    EXPECT_EQ(soft_triangles(saloon({0, 0, 0, 0})), 1 * glow);
    EXPECT_EQ(soft_triangles(saloon({0.5f, 0, 0, 0})), 2 * glow);
    // L = 0.164: the upper windows and the door glow, the lower ones need L > 0.2.
    EXPECT_EQ(soft_triangles(saloon({0, 0, 0.2f, 0})), 4 * glow);
    // Fully lit: two upper, two lower windows, the door and the lamp; the patrons add triangles.
    const Mesh lit = saloon({0, 0, 1, 1});
    EXPECT_EQ(soft_triangles(lit), 6 * glow);
    EXPECT_EQ(lit.size(), saloon({0, 0, 0.2f, 0}).size() + 2 * (10 * 3 + 12 + 72));
    // At twice the scale every vertex lies twice as far from the anchor, widths and letters
    // included (at scales where the letters' dots keep their segment count).
    const Mesh one = saloon({0.7f, 0.5f, 1, 0.3f}, 4.0f, 42.0f), two = saloon({0.7f, 0.5f, 1, 0.3f}, 8.0f, 42.0f);
    ASSERT_EQ(one.size(), two.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        ASSERT_NEAR(two.vertices[i].x, 2.0f * one.vertices[i].x, 1e-2) << i;
        ASSERT_NEAR(two.vertices[i].y, 2.0f * one.vertices[i].y, 1e-2) << i;
    }
    expect_sound(one, "saloon");
    // The weather streaks follow the seed and nothing else.
    const Mesh a = saloon({0, 0, 0, 0}, 1.0f, 7.0f), b = saloon({0, 0, 0, 0}, 1.0f, 7.0f), c = saloon({0, 0, 0, 0}, 1.0f, 8.0f);
    const std::size_t streaks = 6 + 6 + 29 * 6;  // after the shadow ellipse, the wall and its boards
    const std::size_t at = 20 * 3 + streaks;
    EXPECT_EQ(a.vertices[at].x, b.vertices[at].x);
    EXPECT_NE(a.vertices[at].x, c.vertices[at].x);
    // The barrel's grain keeps its colour at night; its body darkens.
    Mesh day, night;
    draw_barrel(day, 0.0f, 0, 0, 1, 0.0f, 0.0f);
    draw_barrel(night, 0.0f, 0, 0, 1, 1.0f, 0.0f);
    ASSERT_EQ(day.size(), night.size());
    EXPECT_LT(night.vertices[0].r, day.vertices[0].r);
    const std::size_t stave = 10 * 3 + 4 * 6;
    EXPECT_EQ(night.vertices[stave].r, day.vertices[stave].r);
    EXPECT_NEAR(day.vertices[stave].a, 0.35f, 1e-6);
}

// Cacti by variant, the haystack and the boulder by seed, the wagon's load by seed.
TEST(DustmereArt, Props) {
    auto cactus = [](std::uint8_t v) {
        Mesh m;
        draw_cactus(m, 0.0f, 0, 0, 0.75f, v, 5.0f, 0.0, NOON);
        return m;
    };
    // The tall saguaro has a right arm with its tip and a flower that the small one lacks.
    EXPECT_EQ(cactus(0).size() - cactus(1).size(), 3u * 6u + 10u * 3u + 8u * 3u);
    EXPECT_EQ(cactus(3).size(), cactus(0).size());
    EXPECT_EQ(cactus(2).size(), 4u * (14u * 3u + 5u * 6u) + 8u * 3u);
    for (const float seed : {0.0f, 13.0f, 57.5f, 99.9f}) {
        Mesh hay, again, rock;
        draw_haystack(hay, 0.0f, 0, 0, 1, seed, NOON);
        draw_haystack(again, 0.0f, 0, 0, 1, seed, NOON);
        EXPECT_EQ(hay.size(), (9u * 3u) + 46u * 6u + 6u * 5u) << seed;
        for (std::size_t i = 0; i < hay.size(); ++i) ASSERT_EQ(hay.vertices[i].x, again.vertices[i].x);
        draw_boulder(rock, 0.0f, 0, 0, 1, seed, NOON);
        const float peak = -bounds(rock).y0;
        EXPECT_GE(peak, 14.0f) << seed;
        EXPECT_LE(peak, 18.0f) << seed;
    }
    // The wagon draws its barrel (which has its own 10-point body) or its box, as the seed says.
    std::size_t barrels = 0, boxes = 0;
    for (int seed = 0; seed < 20; ++seed) {
        Mesh w1, w2;
        draw_wagon(w1, 0.0f, 0, 0, 1, static_cast<float>(seed), NOON);
        draw_wagon(w2, 0.0f, 0, 0, 1, static_cast<float>(seed), NOON);
        ASSERT_EQ(w1.size(), w2.size());
        expect_sound(w1, "wagon");
        (hash01(12.9898f * static_cast<float>(seed) + 704.097f) > 0.4f ? barrels : boxes) += 1;
    }
    EXPECT_GT(barrels, 0u);
    EXPECT_GT(boxes, 0u);
    Mesh skull, trough;
    draw_skull(skull, 0.0f, 0, 0, 1, NIGHT);
    draw_trough(trough, 0.0f, 0, 0, 1, NIGHT);
    expect_sound(skull, "skull");
    expect_sound(trough, "trough");
}

// The train's track by its cars, its rods following the wheel in both directions and its
// window glows at night.
TEST(DustmereArt, Train) {
    for (const auto& [cars, back] : {std::pair{0, -190.0f}, std::pair{4, -566.0f}}) {
        Mesh m;
        draw_train(m, 0.0f, 0, 0, 1.0f, 0.0f, static_cast<std::uint8_t>(cars), 0, 0);
        const Box bed = bounds(m, 0, 6);
        EXPECT_NEAR(bed.x0, back * 0.6f, 1e-3) << cars;
        EXPECT_NEAR(bed.x1, 24.0f * 0.6f, 1e-3) << cars;
        expect_sound(m, "train");
    }
    const Vec2 right = train_crank_pin(0, 0, 1.0f, 5.0f), left = train_crank_pin(0, 0, -1.0f, 5.0f);
    EXPECT_NEAR(right.x / 0.6f, -28.204f, 1e-2);
    EXPECT_NEAR(right.y / 0.6f, -10.075f, 1e-2);
    EXPECT_NEAR(left.x / -0.6f, -39.796f, 1e-2);
    EXPECT_NEAR(left.y / 0.6f, -17.925f, 1e-2);
    const Vec2 rest = train_crank_pin(0, 0, 1.0f, 0.0f);
    EXPECT_NEAR(rest.x / 0.6f, -27.0f, 1e-3);
    // Glows: the cab and the headlamp always, the passenger car's five windows above night 0.2.
    auto glows = [](float night) {
        Mesh m;
        draw_train(m, 0.0f, 0, 0, 1.0f, 0.0f, 2, night, 0.0f);
        return soft_triangles(m) / 24;
    };
    EXPECT_EQ(glows(0.2f), 2u);
    EXPECT_EQ(glows(0.3f), 7u);
    // A leftward train is the mirror image of a rightward one at rest.
    Mesh r, l;
    draw_train(r, 0.0f, 0, 0, 1.0f, 0.0f, 3, 0.5f, 0.5f);
    draw_train(l, 0.0f, 0, 0, -1.0f, 0.0f, 3, 0.5f, 0.5f);
    ASSERT_EQ(r.size(), l.size());
    const Box rb = bounds(r), lb = bounds(l);
    EXPECT_NEAR(rb.x0, -lb.x1, 1e-3);
    EXPECT_NEAR(rb.x1, -lb.x0, 1e-3);
}

// The coach at rest lands its shell where the coach units say, mirrors for a leftward run, and
// shows its lettering unmirrored on the door in both directions.
TEST(DustmereArt, Stagecoach) {
    Mesh m;
    Pen pen{m, 0.0f};
    draw_stagecoach(pen, 0, 0, 1.0f, 0.0f, NOON, 0.0);
    expect_sound(m, "coach");
    auto has_vertex = [&](float x, float y) {
        return std::any_of(m.vertices.begin(), m.vertices.end(),
                           [&](const Vertex& v) { return std::fabs(v.x - x) < 2e-3f && std::fabs(v.y - y) < 2e-3f; });
    };
    EXPECT_TRUE(has_vertex(-33.385f, -29.212f));  // the body's rim point (-48, -42)
    EXPECT_TRUE(has_vertex(-29.212f, -16.692f));  // the near rear wheel's hub
    EXPECT_TRUE(has_vertex(-31.298f, -16.692f));  // the far rear wheel's hub
    // The word, rasterised over the door's panel at 8 pixels a DIP, is there in both directions
    // and reads the same way: its gold strokes begin 13.455 units left of the anchor.
    const Rgba gold = tint(rgb(0.96f, 0.78f, 0.32f), NOON);
    for (const float dir : {1.0f, -1.0f}) {
        Mesh coach;
        Pen p{coach, 0.0f};
        draw_stagecoach(p, 0, 0, dir, 0.0f, NOON, 0.0);
        const float ax = -1.0f * 0.69552f * dir, ay = -43.0f * 0.69552f;
        const float zoom = 8.0f, x0 = ax - 10.8f, y0 = ay - 4.0f;
        for (Vertex& v : coach.vertices) {
            v.x -= x0;
            v.y -= y0;
        }
        const int w = static_cast<int>(21.6f * zoom), h = static_cast<int>(7.0f * zoom);
        const std::vector<std::uint8_t> px = sim::rasterize_rgba8(coach.vertices, w, h, zoom);
        int gold_px = 0, first = w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* c = &px[static_cast<std::size_t>(y * w + x) * 4];
                if (std::abs(c[0] - static_cast<int>(gold.r * 255)) < 12 && std::abs(c[1] - static_cast<int>(gold.g * 255)) < 12 &&
                    std::abs(c[2] - static_cast<int>(gold.b * 255)) < 12) {
                    ++gold_px;
                    first = std::min(first, x);
                }
            }
        EXPECT_GT(gold_px, 300) << dir;
        EXPECT_NEAR(static_cast<float>(first) / zoom + x0, ax - 13.455f * 0.69552f - 0.5f * 0.69552f, 0.3f) << dir;
    }
}

// The vulture's parts far to near and the side of its wings by the bank; the tumbleweed's twigs.
TEST(DustmereArt, VultureAndTumbleweed) {
    auto bird = [](float heading, float bank, float flap) {
        Mesh m;
        Pen pen{m, 0.0f};
        draw_vulture(pen, 100, 100, heading, bank, flap, NOON);
        return m;
    };
    // Level, heading right: the left wing (toward the sky's far side, lower on the screen)
    // first, the right wing last.
    const Mesh level = bird(0, 0, 0);
    expect_sound(level, "vulture");
    EXPECT_GT(level.vertices[0].y, 100.0f);
    EXPECT_LT(level.vertices[level.size() - 1 - 5 * 6].y, 100.0f);
    // The pale band (C at 0.8) shows on undersides only.
    const Rgba band = at_alpha(tint(rgb(0.62f, 0.6f, 0.58f), NOON), 0.8f);
    auto bands = [&](const Mesh& m) {
        return std::count_if(m.vertices.begin(), m.vertices.end(), [&](const Vertex& v) { return same_colour(v, band); });
    };
    EXPECT_EQ(bands(bird(0, 0, 0)), 2 * 3 * 6);
    EXPECT_EQ(bands(bird(0, 0.3f, 0)), 2 * 3 * 6);
    EXPECT_EQ(bands(bird(0, 0.8f, 0)), 0);
    // The same seed gives the same twigs; the twig width has a floor of 0.8.
    for (const auto& [r, w] : {std::pair{5.0f, 0.8f}, std::pair{20.0f, 1.4f}}) {
        Mesh a, b;
        draw_tumbleweed(a, 0.0f, 0, 0, r, 0.0f, 3.0f, 0, 0);
        draw_tumbleweed(b, 0.0f, 0, 0, r, 0.0f, 3.0f, 0, 0);
        ASSERT_EQ(a.size(), 14u * 3u + 16u * 9u * 6u);
        for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a.vertices[i].x, b.vertices[i].x);
        EXPECT_NEAR(std::hypot(a.vertices[42].x - a.vertices[43].x, a.vertices[42].y - a.vertices[43].y), w, 1e-4) << r;
    }
    Mesh a, c;
    draw_tumbleweed(a, 0.0f, 0, 0, 15, 0.0f, 3.0f, 0, 0);
    draw_tumbleweed(c, 0.0f, 0, 0, 15, 0.0f, 4.0f, 0, 0);
    EXPECT_NE(a.vertices[42].x, c.vertices[42].x);
}

// Particles at birth and past their life, the sand grain's streak threshold, the tracer at
// rest, the note without a flag, the flying hat's fade.
TEST(DustmereArt, Particles) {
    auto draw = [](Particle p) {
        Mesh m;
        draw_particle(m, 0.0f, p, 0.0f, 0.0f);
        return m;
    };
    auto max_alpha = [](const Mesh& m) {
        float a = 0.0f;
        for (const Vertex& v : m.vertices) a = std::max(a, v.a);
        return a;
    };
    for (int k = 0; k <= 11; ++k) {
        Particle p;
        p.kind = static_cast<ParticleKind>(k);
        p.x = 50;
        p.y = 50;
        p.vx = 30;
        p.vy = -20;
        p.size = 3;
        p.life = 2;
        p.style = 1;
        const bool invisible_at_birth = k == 0 || k == 6;
        const Mesh born = draw(p);
        expect_sound(born, "kind " + std::to_string(k));
        EXPECT_EQ(max_alpha(born) == 0.0f, invisible_at_birth) << k;
        p.age = 2.5f;
        const bool keeps = k == 0 || k == 2 || k == 9 || k == 11;
        EXPECT_EQ(max_alpha(draw(p)) > 0.0f, keeps) << k;
    }
    Particle grain;
    grain.size = 1;
    grain.age = 1;
    grain.life = 5;
    grain.depth = 1;
    grain.vx = 110;
    EXPECT_EQ(draw(grain).size(), 18u);
    grain.vx = 110.5f;
    const Mesh fast = draw(grain);
    ASSERT_EQ(fast.size(), 6u);
    EXPECT_NEAR(fast.vertices[2].x - fast.vertices[0].x, 0.06f * 110.5f, 1e-3);
    Particle tracer;
    tracer.kind = ParticleKind::Tracer;
    const Mesh still = draw(tracer);
    EXPECT_EQ(bounds(still).x1 - bounds(still).x0, 0.0f);  // collapsed onto its position
    Particle note;
    note.kind = ParticleKind::MusicNote;
    note.size = 6;
    note.age = 0.5f;
    note.life = 3;
    note.style = 1;
    const std::size_t flagless = draw(note).size();
    note.style = 0;
    EXPECT_EQ(draw(note).size(), flagless + 6);
    Particle hat;
    hat.kind = ParticleKind::FlyingHat;
    hat.life = 6;
    hat.age = 5.4f;
    const Mesh fading = draw(hat);
    hat.age = 1;
    const Mesh whole = draw(hat);
    ASSERT_EQ(fading.size(), whole.size());
    EXPECT_NEAR(max_alpha(fading), 0.5f * max_alpha(whole), 1e-5);
    hat.age = 6;
    EXPECT_EQ(max_alpha(draw(hat)), 0.0f);
}

// The dust devil's strength and its funnel's measures at full strength.
TEST(DustmereArt, DustDevil) {
    EXPECT_EQ(devil_strength(0.0f, 14.0f), 0.0f);
    EXPECT_NEAR(devil_strength(0.75f, 14.0f), 0.5f, 1e-6);
    EXPECT_NEAR(devil_strength(14.0f - 1.25f, 14.0f), 0.5f, 1e-6);
    Mesh none, end;
    draw_dust_devil(none, 100, 500, 0.0f, 14.0f, 3.0, NOON);
    draw_dust_devil(end, 100, 500, 14.0f - 0.02f, 14.0f, 3.0, NOON);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(end.empty());
    Mesh m;
    draw_dust_devil(m, 100, 500, 5.0f, 14.0f, 3.0, NOON);
    expect_sound(m, "devil");
    const float foot = std::hypot(m.vertices[0].x - m.vertices[5].x, m.vertices[0].y - m.vertices[5].y);
    const std::size_t last = 29 * 6;
    const float top = std::hypot(m.vertices[last + 1].x - m.vertices[last + 2].x, m.vertices[last + 1].y - m.vertices[last + 2].y);
    EXPECT_NEAR(foot, 4.95f, 0.05f);
    EXPECT_NEAR(top, 92.6f, 0.5f);
    EXPECT_NEAR(bounds(m, 0, 30 * 6).y0, 500.0f - 1.0f - 198.0f, 50.0f);
}

// Shadows, the campfire's strength, the brawl cloud's life, the sky by the hour and the tints.
TEST(DustmereArt, GroundSkyAndTints) {
    Mesh shadow;
    draw_ground_shadow(rgb(0.1f, 0.06f, 0.04f), shadow, 0.0f, 0, 0, 10, 20, 2.0f);
    ASSERT_EQ(shadow.size(), 14u * 3u);
    EXPECT_EQ(shadow.vertices[0].a, 1.0f);  // capped
    EXPECT_NEAR(shadow.vertices[0].x, -8.0f, 1e-5);
    EXPECT_NEAR(bounds(shadow).x1, 10.0f + 10.0f, 1e-4);
    EXPECT_NEAR(bounds(shadow).x0, -10.0f - 30.0f, 1e-3);
    struct Fire {
        float age, duration, k;
    } fires[] = {{0, 20, 0}, {1, 20, 0.5f}, {18.5f, 20, 0.5f}, {20, 20, 0}, {10, 20, 1}};
    for (const Fire& f : fires) EXPECT_NEAR(campfire_strength(f.age, f.duration), f.k, 1e-6) << f.age;
    Mesh young, late, gone;
    draw_brawl_cloud(young, 200, 300, 0.0f, 1.0, NOON);
    draw_brawl_cloud(late, 200, 300, 5.65f, 1.0, NOON);
    draw_brawl_cloud(gone, 200, 300, 5.7f, 1.0, NOON);
    EXPECT_TRUE(gone.empty());
    EXPECT_FALSE(late.empty());
    EXPECT_EQ(young.vertices[1].x, 200.0f);  // radius 0
    EXPECT_EQ(young.vertices[24 * 3].x, 200.0f);  // the first head at the centre
    // The sky: no stars by day, stars alone at night, the sun lower and further left at six.
    auto sky = [](float hour, float noon = 0.0f) {
        Mesh m;
        draw_sky(m, 1000, 800, 100.0, frame_light(hour, noon));
        return m;
    };
    const Mesh noon = sky(12.0f), six = sky(18.0f), night = sky(2.0f), dusk = sky(19.5f);
    ASSERT_EQ(noon.size(), (24u + 24u + 28u) * 3u);
    EXPECT_NEAR(noon.vertices[0].x, 880.0f, 1e-3);
    EXPECT_NEAR(noon.vertices[0].y, -30.0f, 1e-3);
    EXPECT_NEAR(six.vertices[0].x, 380.0f, 1e-3);
    EXPECT_NEAR(six.vertices[0].y, 40.0f, 1e-3);
    EXPECT_NEAR(six.vertices[1].x - six.vertices[0].x, 640.0f, 1e-2);
    EXPECT_EQ(six.size(), noon.size() + 6u * 8u * 4u * 3u);  // six shafts of eight steps
    EXPECT_GT(sky(12.0f, 13.0f).size(), noon.size());        // high noon's shafts
    std::size_t stars = 0;
    for (int i = 0; i < 90; ++i) stars += 24 + tx::disc_segments(hash01(12.9898f * static_cast<float>(i) + 312.932f) * 1.3f + 0.6f);
    EXPECT_EQ(night.size(), stars * 3);
    EXPECT_EQ(dusk.size(), (stars + 76 + 6 * 8 * 4) * 3);  // the evening glare draws its shafts
    expect_sound(dusk, "dusk");
    // The tints.
    auto tints = [](SkyLight l, float storm, float noon_left, float dark) {
        Mesh m;
        draw_tints(m, 100, 100, l, storm, noon_left, dark);
        return m;
    };
    EXPECT_TRUE(tints({0, 0}, 0, 0, -1).empty());
    const Mesh glow = tints({0, 1}, 0, 0, -1);
    ASSERT_EQ(glow.size(), 6u);
    EXPECT_TRUE(same_colour(glow.vertices[2], Rgba{0.16f, 0.0992f, 0.0448f, 0.16f}));
    const Mesh storm = tints({0, 0}, 1.0f, 0, -1);
    EXPECT_NEAR(storm.vertices[0].a, 0.06f, 1e-6);
    EXPECT_NEAR(storm.vertices[2].a, 0.13f, 1e-6);
    const Mesh high = tints({0, 0}, 0, 13.0f, -1);
    EXPECT_NEAR(high.vertices[0].a, 0.1f, 1e-6);
    EXPECT_NEAR(high.vertices[2].a, 0.04f, 1e-6);
    struct Dark {
        int phase;
        float clock, d;
    } darks[] = {{0, 1.5f, 0.2f}, {1, 3.5f, 0.7f}, {2, 0, 1}, {3, 9, 1}, {4, 1.25f, 0.5f}, {5, 2.5f, 0}};
    for (const Dark& d : darks) EXPECT_NEAR(standoff_darkness(static_cast<StandoffPhase>(d.phase), d.clock, 7.0f), d.d, 1e-6) << d.phase;
    const Mesh bands = tints({0, 0}, 0, 0, 1.0f);
    ASSERT_EQ(bands.size(), 12u);
    EXPECT_NEAR(bands.vertices[0].a, 0.3f, 1e-6);
    EXPECT_EQ(bands.vertices[1].a, 0.0f);
}

// The head-on horse stands on both hooves at rest, hangs its head to graze, and blinks.
TEST(DustmereArt, HorseHeadOn) {
    HorsePose pose;
    auto front = [&](float progress, const HorseCoat& coat) {
        Mesh m;
        draw_horse_front(m, 100, 200, 1.0f, 1.0f, progress, pose, coat, NOON);
        return m;
    };
    const Mesh rest = front(0.5f, horse_coat(0));
    expect_sound(rest, "front");
    EXPECT_NEAR(bounds(rest).y1, 203.5f, 1e-3);  // its shadow's near point
    pose.eyes_shut = 1.0f;
    const Mesh shut = front(0.5f, horse_coat(0));
    EXPECT_EQ(rest.size() - shut.size(), 2u * ((8u + 6u) * 3u - 6u));
    pose.eyes_shut = 0.0f;
    // Socks: pale lower legs for the marked coats, the mane colour for the others.
    const Mesh socks = front(0.5f, horse_coat(1)), plain = front(0.5f, horse_coat(0));
    const std::size_t lower = 4 * 3 + 7 * 3 + 2 * 6;  // after the shadow, the barrel and the first upper leg
    EXPECT_TRUE(same_colour(socks.vertices[lower], rgb(0.93f, 0.91f, 0.86f)));
    EXPECT_TRUE(same_colour(plain.vertices[lower], rgb(0.1f, 0.07f, 0.06f)));
    // Grazing lowers the head below the withers.
    pose.head_low = 1.0f;
    EXPECT_GT(bounds(front(0.5f, horse_coat(0))).y0, bounds(rest).y0 + 15.0f);
}
