// The lava world's drawing, piece by piece, from records built in the tests: the shapes, the
// frame's layers and what it lifts, the pools with their edges, lips, smoke and bubbles, the
// sky, the play objects, the particles, the volcano and the three figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "base/cover.h"
#include "base/drift.h"
#include "cindral_scenes.h"
#include "mesh_checks.h"
#include "worlds/cindral/draw.h"
#include "particle_reach.h"

using namespace cindral_scenes;
using cindral::Bat;
using cindral::BatState;
using cindral::Mood;
using tx::Mesh;
using tx::Rgba;
using tx::Vertex;

using namespace mesh_checks;

namespace {

bool clear(const Vertex& v) { return v.r == 0.0f && v.g == 0.0f && v.b == 0.0f && v.a == 0.0f; }
Vertex at(const Mesh& m, std::size_t triangle, std::size_t corner) { return m.vertices[triangle * 3 + corner]; }
float dist(const Vertex& a, float x, float y) { return std::hypot(a.x - x, a.y - y); }

}  // namespace

// --- the shapes ------------------------------------------------------------------------------

// A fan's rim closes on its first point and turns with its rotation; discs follow the kit's
// segment rule; a zero-length band stays finite.
TEST(CindralArt, FansDiscsAndBands) {
    Mesh fan;
    cindral::fan(fan, {10.0f, 20.0f}, 2.0f, 1.0f, tx::HALF_PI, 7, {1, 0, 0, 1}, {0, 0, 1, 1});
    ASSERT_EQ(tris(fan), 7u);
    EXPECT_TRUE(same_colour(at(fan, 0, 0), {1, 0, 0, 1}) && same_colour(at(fan, 0, 1), {0, 0, 1, 1}));
    EXPECT_TRUE(near(at(fan, 0, 1).x, 10.0f) && near(at(fan, 0, 1).y, 22.0f)) << "rx turned onto +y";
    EXPECT_TRUE(near(at(fan, 6, 2).x, at(fan, 0, 1).x) && near(at(fan, 6, 2).y, at(fan, 0, 1).y));

    struct Case { float radius; std::size_t triangles; };
    for (const Case c : {Case{1.4999f, 6}, Case{1.5f, 10}, Case{3.9999f, 10}, Case{4.0f, 14}}) {
        Mesh m;
        cindral::disc(m, {0, 0}, c.radius, {1, 1, 1, 1});
        EXPECT_EQ(tris(m), c.triangles) << c.radius;
    }
    Mesh band;
    cindral::band(band, {5, 5}, {5, 5}, 3.0f, 1.0f, {1, 1, 1, 1}, {1, 1, 1, 1});
    ASSERT_EQ(tris(band), 2u);
    expect_sound(band, "zero-length band");
}

// A two-point stroke is one quad with equal normals at both ends; the first colours lie above
// a stroke drawn left to right and below one drawn right to left.
TEST(CindralArt, StrokeSides) {
    const Rgba up{1, 0, 0, 1}, down{0, 0, 1, 1};
    const float widths[] = {2.0f, 2.0f, 2.0f};
    const Rgba first[] = {up, up, up}, second[] = {down, down, down};
    struct Case { tx::Vec2 a, b; float first_y; };
    for (const Case& c : {Case{{0, 0}, {10, 0}, -1.0f}, Case{{10, 0}, {0, 0}, 1.0f}}) {
        Mesh m;
        const tx::Vec2 points[] = {c.a, c.b};
        cindral::stroke(m, points, {widths, 2}, {first, 2}, {second, 2});
        ASSERT_EQ(tris(m), 2u);
        for (const Vertex& v : m.vertices) EXPECT_EQ(v.y, same_colour(v, up) ? c.first_y : -c.first_y);
    }
    Mesh three;
    const tx::Vec2 points[] = {{0, 0}, {5, 5}, {10, 0}};
    cindral::stroke(three, points, widths, first, second);
    EXPECT_EQ(tris(three), 4u);
    Mesh one;
    cindral::stroke(one, {points, 1}, widths, first, second);
    EXPECT_TRUE(one.empty());
}

// The lava welling up around a bathing creature: nothing below a sink of 0.04; 44 triangles
// from there; colours by its pool's brightness (0.8 without a pool), closing to transparent at
// the band's ends.
TEST(CindralArt, CreatureGlow) {
    World w = bare_world();
    Creature c = creature(CreatureKind::Salamander, 300.0f, 540.0f, CreatureState::Bathe);
    c.ledge = 0;
    Mesh m;
    c.sink = 0.03f;
    cindral::draw_creature_glow(m, w, c, w.common.clock);
    EXPECT_TRUE(m.empty());
    c.sink = 0.04f;
    cindral::draw_creature_glow(m, w, c, w.common.clock);
    EXPECT_EQ(tris(m), 44u);
    EXPECT_TRUE(clear(at(m, 0, 0))) << "p is 0 at X - 30";
    EXPECT_TRUE(near(at(m, 0, 0).y, 540.0f + 0.9f * std::sin(0.2f * 270.0f + cindral::phase(3.0, w.common.clock)), 1e-3f));

    struct Case { float fill; std::uint64_t ledge; tx::Colour top, base; };
    const Case cases[] = {{1.0f, 0, {1.0f, 0.86f, 0.34f}, {1.0f, 0.42f, 0.05f}},
                          {0.0f, 0, {0.7f, 0.2f, 0.05f}, {0.3f, 0.07f, 0.05f}},
                          {0.0f, 999, {0.94f, 0.728f, 0.282f}, {0.86f, 0.35f, 0.05f}}};  // no pool: brightness 0.8
    for (const Case& k : cases) {
        w.common.surfaces.front().fill = k.fill;
        c.ledge = k.ledge;
        c.sink = 1.0f;
        Mesh g;
        cindral::draw_creature_glow(g, w, c, w.common.clock);
        const Vertex top = at(g, 16, 0), base = at(g, 16, 2);  // strip 8, in the middle
        ASSERT_GT(top.a, 0.0f);
        EXPECT_TRUE(near(top.r / top.a, k.top.r) && near(top.g / top.a, k.top.g) && near(top.b / top.a, k.top.b)) << k.ledge;
        EXPECT_TRUE(near(base.r / base.a, k.base.r) && near(base.g / base.a, k.base.g) && near(base.b / base.a, k.base.b));
    }
}

TEST(CindralArt, FlameAtAnyScale) {
    for (const float s : {0.0f, 0.5f, 1.2f}) {
        Mesh m;
        cindral::draw_flame(m, {10, 10}, 3.0, s);
        EXPECT_EQ(tris(m), 12u) << s;
        expect_sound(m, "flame");
    }
}

// The noise is smooth and lands on the lattice's hashes at integers; the drifting form is the
// same noise moved by its shift.
TEST(CindralArt, ValueNoise) {
    for (const float row : {0.0f, 3.7f}) {
        EXPECT_FLOAT_EQ(cindral::value_noise(4.0f, row), tx::hash01(78.233f * 4.0f + 12.9898f * row));
        for (float v = -3.0f; v < 3.0f; v += 0.37f) {
            const float n = cindral::value_noise(v, row);
            EXPECT_TRUE(n >= 0.0f && n < 1.0f);
            EXPECT_NEAR(cindral::drifting_noise(v, 2.0, row), cindral::value_noise(v + 2.0f, row), 1e-5f);
            EXPECT_NEAR(cindral::drifting_noise(v - 0.25f, 0.25, row), cindral::value_noise(v, row), 1e-5f);
        }
    }
}

// --- the frame --------------------------------------------------------------------------------

namespace {

void append_pool(Mesh& m, const World& w, const Surface& s) { cindral::draw_lava_pool(m, w, s, w.common.clock, {}); }

World three_pools() {
    World w = bare_world(800.0f, 1040.0f);
    Surface& lower = add_window_pool(w, 1, 100.0f, 200.0f, 300.0f, 200.0f, 0.8f);
    lower.spans = {{120.0f, 140.0f}};  // narrow: no embers
    lower.drips = {{30.0f, 5.0f, 20.0f}};
    Surface& upper = add_window_pool(w, 2, 300.0f, 100.0f, 300.0f, 200.0f, 0.6f);
    upper.spans = {{320.0f, 340.0f}};
    w.common.surfaces.front().spans = {{0.0f, 20.0f}};
    return w;
}

}  // namespace

// Pools go from the top of the screen down, the floor pool last; pools at the same height
// keep their order; a pool not listed or without a visible stretch draws nothing.
TEST(CindralFrame, PoolOrder) {
    World w = three_pools();
    Mesh want;
    append_pool(want, w, w.common.surfaces[2]);
    append_pool(want, w, w.common.surfaces[1]);
    append_pool(want, w, w.common.surfaces[0]);
    EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, want.vertices));

    w.common.surfaces[2].y = w.common.surfaces[1].y;  // equal heights: the list's order
    Mesh listed;
    append_pool(listed, w, w.common.surfaces[1]);
    append_pool(listed, w, w.common.surfaces[2]);
    append_pool(listed, w, w.common.surfaces[0]);
    EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, listed.vertices));

    World hidden = three_pools();
    hidden.common.surfaces[1].seen = false;
    hidden.common.surfaces[2].spans.clear();
    Mesh floor_only;
    append_pool(floor_only, hidden, hidden.common.surfaces[0]);
    EXPECT_TRUE(same_vertices(tx::build_frame(hidden).vertices, floor_only.vertices));
}

// Embers drift along window tops whose visible stretch is wider than 24 DIPs, never along the
// floor pool, which has no drips or falls either.
TEST(CindralFrame, LedgeEmbersAndTheFloor) {
    for (const float width : {24.0f, 24.5f}) {
        World w = bare_world(800.0f, 600.0f);
        w.common.surfaces.front().spans.clear();
        Surface& s = add_window_pool(w, 5, 100.0f, 200.0f, 300.0f, 200.0f, 0.8f);
        s.spans = {{150.0f, 150.0f + width}};
        Mesh want;
        append_pool(want, w, s);
        if (width > 24.0f) {
            const tx::LedgeSpan span{5, 100.0f, 300.0f, 200.0f, 150.0f, 150.0f + width};
            tx::draw_drifters(want, {&span, 1}, tx::DriftStyle::Flames, w.common.clock, 0.0f, 1.0f);
        }
        EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, want.vertices)) << width;
    }
    World w = bare_world(800.0f, 600.0f);
    Surface& floor = w.common.surfaces.front();
    floor.drips = {{100.0f, 8.0f, 20.0f}};
    floor.falling = {true, true};
    floor.fall_head = {1.0f, 1.0f};
    Mesh want;
    append_pool(want, w, floor);
    EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, want.vertices));
}

// What the pointer carries is cut into the lift mesh: the held drake with its mark (the
// salamander stays), or the whole fireball with its trail and flames; an inactive creature, or
// an index past the list, lifts nothing.
TEST(CindralFrame, LiftMesh) {
    World w = bare_world();
    w.common.surfaces.front().spans.clear();
    w.creatures = {creature(CreatureKind::Drake, 200.0f, 400.0f, CreatureState::Held),
                   creature(CreatureKind::Salamander, 500.0f, 400.0f, CreatureState::Idle)};
    for (Creature& c : w.creatures) c.mood = Mood::Happy, c.mood_time = 1.0f;
    w.common.hold = {cindral::Hold::Creature, 0};
    Mesh drake, rest;
    cindral::draw_drake(drake, w, w.creatures[0], w.common.clock);
    cindral::draw_mood_mark(drake, w.creatures[0]);
    cindral::draw_salamander(rest, w, w.creatures[1], w.common.clock);
    cindral::draw_mood_mark(rest, w.creatures[1]);
    EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, rest.vertices));
    EXPECT_TRUE(same_vertices(w.common.lift.vertices, drake.vertices));

    w.creatures[0].active = false;
    tx::build_frame(w);
    EXPECT_TRUE(w.common.lift.empty()) << "an inactive creature is not drawn";
    w.common.hold.id = 5;
    w.creatures[0].active = true;
    tx::build_frame(w);
    EXPECT_TRUE(w.common.lift.empty()) << "an index past the list holds nothing";

    w.creatures.clear();
    cindral::Fireball fb;
    fb.x = 300.0f, fb.y = 300.0f, fb.vx = 500.0f, fb.flare = 1.0f;
    w.fireball = fb;
    w.common.hold = {cindral::Hold::Fireball, 0};
    Mesh ball;
    cindral::draw_fireball(ball, fb, w.common.clock);
    EXPECT_TRUE(tx::build_frame(w).empty());
    EXPECT_TRUE(same_vertices(w.common.lift.vertices, ball.vertices));
    w.common.hold = {};
    EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, ball.vertices));
    EXPECT_TRUE(w.common.lift.empty());
}

// Clouds and falling ash show from 0.02 of ash: 8 clouds of 48 triangles and three falling
// items of 6.
TEST(CindralFrame, AshThreshold) {
    World w = bare_world();
    w.common.surfaces.front().spans.clear();
    w.ash = 0.019f;
    EXPECT_TRUE(tx::build_frame(w).empty());
    w.ash = 0.02f;
    EXPECT_EQ(tris(tx::build_frame(w)), 8u * 48u + 3u * 6u);
}

// The busy desktop, by day and in an eruption's blast at the particle cap, with something
// held: whole triangles of finite, premultiplied colour in both lists; the same state gives
// the same frame, and a steady frame keeps its storage.
TEST(CindralFrame, BusyFramesAreSound) {
    struct Case { bool blast; std::size_t extra; cindral::Hold hold; };
    for (const Case& c : {Case{false, 0, cindral::Hold::None}, Case{true, 1392, cindral::Hold::Creature},
                          Case{true, 100, cindral::Hold::Fireball}}) {
        World w = busy_world(1920.0f, 1080.0f, c.blast, c.extra);
        w.common.hold = {c.hold, 1};
        const Mesh first = tx::build_frame(w);
        expect_sound(first, "frame");
        expect_sound(w.common.lift, "lift");
        EXPECT_EQ(w.common.lift.empty(), c.hold == cindral::Hold::None);
        const Vertex* storage = w.common.frame.data();
        const std::size_t order = w.draw_scratch.pool_order.capacity(), spans = w.draw_scratch.ledge_spans.capacity();
        EXPECT_TRUE(same_vertices(tx::build_frame(w).vertices, first.vertices));
        EXPECT_EQ(w.common.frame.data(), storage) << "the frame's list is reused";
        EXPECT_EQ(w.draw_scratch.pool_order.capacity(), order);
        EXPECT_EQ(w.draw_scratch.ledge_spans.capacity(), spans);
    }
}

// --- drips and falls ---------------------------------------------------------------------------

namespace {

World edge_world(float fill = 0.8f) {
    World w = bare_world(800.0f, 1000.0f);
    w.common.ground_y = 1000.0f;
    w.common.surfaces.front().spans.clear();
    Surface& s = add_window_pool(w, 3, 100.0f, 500.0f, 300.0f, 300.0f, fill);
    s.spans = {{150.0f, 300.0f}};
    return w;
}

}  // namespace

// A drip is drawn only on a visible stretch (its ends included); a new one hangs its stem a
// little above the pool line with a drop of radii 1.44 and 1.8 and a 6-segment highlight.
TEST(CindralEdges, Drips) {
    World w = edge_world();
    Surface& s = w.common.surfaces.back();
    Mesh m;
    s.drips = {{40.0f, 0.5f, 20.0f}};  // x 140, left of the stretch
    cindral::draw_pool_edges(m, w, s, w.common.clock, {});
    EXPECT_TRUE(m.empty());
    s.drips = {{50.0f, 0.5f, 20.0f}};  // x 150, on the stretch's end
    cindral::draw_pool_edges(m, w, s, w.common.clock, {});
    ASSERT_EQ(tris(m), 2u + 10u + 6u);
    const float r = 1.4f + 1.5f * 0.025f;
    EXPECT_LT(at(m, 0, 2).y, 500.0f) << "the stem ends above the pool line";
    EXPECT_TRUE(near(at(m, 2, 1).x, 150.0f + r) && near(at(m, 2, 1).y, 500.5f)) << "the drop's rim at r";
    EXPECT_TRUE(near(at(m, 2, 0).y, 500.5f));
}

// A landed fall runs from 8 DIPs below the pool line to the window's bottom in segments of 4
// (73 for a window 300 high) and ends in a two-ellipse splash; a fall whose tail caught up with
// its head draws nothing; the segments a cover hides whole are left out, and only those.
TEST(CindralEdges, Falls) {
    World w = edge_world();
    Surface& s = w.common.surfaces.back();
    s.fall_head = {1.0f, 0.0f};
    Mesh m;
    cindral::draw_pool_edges(m, w, s, w.common.clock, {});
    EXPECT_EQ(tris(m), 73u * 6u + 12u + 10u);
    EXPECT_TRUE(near(at(m, 0, 0).y, 508.0f) && near(at(m, 0, 0).x, 100.0f));

    s.fall_head = {0.5f, 0.0f};
    s.fall_tail = {0.5f, 0.0f};
    m.clear();
    cindral::draw_pool_edges(m, w, s, w.common.clock, {});
    EXPECT_TRUE(m.empty());

    s.fall_head = {1.0f, 0.0f};
    s.fall_tail = {0.0f, 0.0f};
    // The fall at x 100 reaches 7 DIPs to its side: a cover from 92 hides the segments that
    // start at 600 to 696, one from 93 none.
    const std::vector<tx::Cover> hides{{92.0f, 600.0f, 300.0f, 700.0f}}, misses{{93.0f, 600.0f, 300.0f, 700.0f}};
    m.clear();
    cindral::draw_pool_edges(m, w, s, w.common.clock, hides);
    EXPECT_EQ(tris(m), (73u - 25u) * 6u + 22u) << "segments starting at 600 to 696 are hidden";
    m.clear();
    cindral::draw_pool_edges(m, w, s, w.common.clock, misses);
    EXPECT_EQ(tris(m), 73u * 6u + 22u);
}

// An empty pool's fall is dark and narrow: crust (0.07, 0.03, 0.03), core (0.3, 0.07, 0.05),
// 3.3 +- 0.6 DIPs wide.
TEST(CindralEdges, EmptyPoolFall) {
    World w = edge_world(0.0f);
    Surface& s = w.common.surfaces.back();
    s.fall_head = {1.0f, 0.0f};
    Mesh m;
    cindral::draw_pool_edges(m, w, s, w.common.clock, {});
    ASSERT_GT(tris(m), 6u);
    EXPECT_TRUE(same_colour(at(m, 0, 0), {0.07f, 0.03f, 0.03f, 1.0f}));
    EXPECT_TRUE(same_colour(at(m, 0, 1), {0.3f, 0.07f, 0.05f, 1.0f}));
    for (std::size_t seg = 0; seg < 73; ++seg) {
        const float width = 100.0f - at(m, seg * 6 + 2, 1).x;  // the lit edge, d = -1
        EXPECT_TRUE(width > 0.75f * 4.4f * 0.7f - 0.6f && width < 3.3f + 0.6f + 1e-3f) << seg;
    }
}

// --- the sky -------------------------------------------------------------------------------------

// 0.02 of ash: clouds at A 0.01 and K 0.0024 and three falling items, an ember then two flakes;
// full ash: 170 items, 25 of them embers, half as many at a power factor of 0.5 or less.
TEST(CindralSky, AshAmounts) {
    World w = bare_world();
    w.ash = 0.02f;
    Mesh clouds, falling;
    cindral::draw_ash_clouds(clouds, w);
    ASSERT_EQ(tris(clouds), 384u);
    EXPECT_TRUE(same_colour(at(clouds, 0, 0), {0.0012f, 0.001f, 0.0011f, 0.01f}, 1e-7f));
    EXPECT_TRUE(same_colour(at(clouds, 28, 0), {0.0024f * 0.8f, 0.0024f * 0.28f, 0.0024f * 0.08f, 0.0024f * 0.55f}, 1e-7f));
    cindral::draw_falling_ash(falling, w);
    ASSERT_EQ(tris(falling), 18u);
    const float E = 0.85f * 0.02f;
    EXPECT_TRUE(same_colour(at(falling, 0, 0), {E, 0.55f * E, 0.15f * E, E}, 1e-7f));
    EXPECT_TRUE(same_colour(at(falling, 6, 0), {0.006f, 0.00564f, 0.00564f, 0.012f}, 1e-7f));

    struct Case { float power; std::size_t items, embers; };
    for (const Case& c : {Case{1.0f, 170, 25}, Case{0.2f, 85, 13}, Case{0.5f, 85, 13}}) {
        w.ash = 1.0f;
        w.common.inputs.power_factor = c.power;
        Mesh m;
        cindral::draw_falling_ash(m, w);
        EXPECT_EQ(tris(m), c.items * 6) << c.power;
        EXPECT_EQ(count_colour(m, {0.85f, 0.4675f, 0.1275f, 0.85f}), c.embers * 18) << c.power;
    }
}

// The clouds drift right and come round every 333.3 s; cloud 0 starts at x = -200.
TEST(CindralSky, CloudsWrap) {
    World w = bare_world();
    w.ash = 1.0f;
    for (const double t : {0.0, 1000.0, 1000.0 * 300.0}) {
        w.common.clock = t;
        Mesh m;
        cindral::draw_ash_clouds(m, w);
        EXPECT_NEAR(at(m, 0, 0).x, -200.0f, 1e-3f) << t;
    }
    w.common.clock = 100.0;
    Mesh m;
    cindral::draw_ash_clouds(m, w);
    EXPECT_NEAR(at(m, 0, 0).x, 0.3f * (w.common.width + 400.0f) - 200.0f, 1e-2f);
}

// A shooting star fades in from nothing (only its light-adding tail shows at age 0) and trails
// 110 DIPs behind its head at any speed.
TEST(CindralSky, ShootingStars) {
    World w = bare_world();
    for (const float speed : {100.0f, 2000.0f}) {
        w.shooting_stars = {{400.0f, 100.0f, -0.6f * speed, 0.8f * speed, 0.0f, 1.0f}};
        Mesh m;
        cindral::draw_shooting_stars(m, w);
        ASSERT_EQ(tris(m), 11u);
        EXPECT_TRUE(clear(at(m, 0, 0)) && clear(at(m, 0, 1)) && clear(at(m, 1, 0)));
        EXPECT_TRUE(same_colour(at(m, 0, 2), {1.0f, 0.3f, 0.04f, 0.0f}));
        EXPECT_NEAR(dist(at(m, 0, 2), 400.0f, 100.0f), 110.0f, 1e-3f) << speed;
    }
    w.shooting_stars = {{400.0f, 100.0f, -300.0f, 100.0f, 0.3f, 1.0f}};
    Mesh m;
    cindral::draw_shooting_stars(m, w);
    EXPECT_TRUE(same_colour(at(m, 0, 0), {1.0f, 0.9f, 0.5f, 1.0f}));
}

// --- the play objects and marks ------------------------------------------------------------------

TEST(CindralObjects, BlownBubbleFades) {
    World w = bare_world();
    w.blown_bubbles = {{300.0f, 300.0f, 8.0f, -20.0f, 0.0f, 5.0f, 0.0f}};
    Mesh m;
    cindral::draw_blown_bubbles(m, w, w.common.clock);
    EXPECT_TRUE(std::all_of(m.vertices.begin(), m.vertices.end(), clear));
    w.blown_bubbles[0].age = 0.3f;
    m.clear();
    cindral::draw_blown_bubbles(m, w, w.common.clock);
    EXPECT_TRUE(same_colour(at(m, 10, 0), {0.8f * 0.18f, 0.8f * 0.04f, 0.8f * 0.03f, 0.8f}));
}

// The marshmallow is golden at 0.8 from either side of the rule, catches fire only above 1.05.
TEST(CindralObjects, Marshmallow) {
    struct Case { float toast; std::size_t triangles; };
    for (const Case& c : {Case{0.0f, 30}, Case{0.79999f, 38}, Case{0.8f, 38}, Case{1.05f, 38}, Case{1.1f, 50}}) {
        Mesh m;
        cindral::draw_marshmallow(m, {0, 0.0f, 300.0f, 300.0f, c.toast, 1.0f}, 2.0);
        EXPECT_EQ(tris(m), c.triangles) << c.toast;
        if (near(c.toast, 0.8f, 1e-3f)) {
            EXPECT_TRUE(same_colour(at(m, 10, 0), {0.88f, 0.62f, 0.24f, 1.0f}, 1e-4f)) << c.toast;
        }
        if (c.toast > 1.05f) {
            EXPECT_NEAR(dist(at(m, 38, 1), 296.0f, 254.0f), 11.0f * 0.05f, 1e-4f) << "flame at scale 0.05";
        }
    }
}

// The fireball's trail shows above 60 DIPs/s and grows to 22 x U; its glow widens with the
// flare, which also lights three flames.
TEST(CindralObjects, Fireball) {
    struct Case { float speed, flare; std::size_t triangles; float tail; };
    const Case cases[] = {{60.0f, 0.0f, 46, 0.0f}, {61.0f, 0.0f, 47, 1.525f}, {880.0f, 0.0f, 47, 22.0f},
                          {3000.0f, 0.0f, 47, 22.0f}, {61.0f, 3.0f, 50, 1.525f * 2.05f}};
    for (const Case& c : cases) {
        cindral::Fireball fb;
        fb.x = 200.0f, fb.y = 200.0f, fb.vx = 0.6f * c.speed, fb.vy = 0.8f * c.speed, fb.flare = c.flare;
        Mesh m;
        cindral::draw_fireball(m, fb, 1.0);
        ASSERT_EQ(tris(m), c.triangles) << c.speed;
        const std::size_t glow = c.tail > 0.0f ? 1 : 0;
        if (c.tail > 0.0f) {
            EXPECT_NEAR(dist(at(m, 0, 2), 200.0f, 200.0f), c.tail, 1e-3f) << c.speed;
        }
        const float U = 1.0f + 0.35f * c.flare;
        EXPECT_NEAR(dist(at(m, glow, 1), 200.0f, 200.0f), 3.6f * 6.0f * U, 1e-3f);
        EXPECT_NEAR(at(m, glow, 0).r, tx::clamp01(0.38f * std::min(U, 1.6f)), 1e-6f);
    }
}

TEST(CindralObjects, LaserNeedsThePointer) {
    World w = bare_world();
    w.laser_timer = 20.0f;
    w.common.pointer.seen = false;
    Mesh m;
    cindral::draw_laser(m, w, w.common.clock);
    EXPECT_TRUE(m.empty());
    w.common.pointer.seen = true;
    cindral::draw_laser(m, w, w.common.clock);
    EXPECT_EQ(tris(m), 28u);
    w.laser_timer = 0.0f;
    Mesh none;
    cindral::draw_laser(none, w, w.common.clock);
    EXPECT_TRUE(none.empty());
}

// The "!" at full strength rises 5 DIPs over the last 2 s of its timer and fades in the last
// third of a second; an inactive creature and an asleep one show nothing.
TEST(CindralObjects, MoodMarks) {
    struct Case { float mood_time; float ay; float R; };
    for (const Case& c : {Case{1.4f, 51.5f, 1.0f}, Case{0.2f, 54.5f, 0.6f}, Case{2.0f, 50.0f, 1.0f}, Case{5.0f, 50.0f, 1.0f}}) {
        Creature k = creature(CreatureKind::Drake, 300.0f, 400.0f, CreatureState::Idle);
        k.mood = Mood::Startled;
        k.mood_time = c.mood_time;
        Mesh m;
        cindral::draw_mood_mark(m, k);
        ASSERT_EQ(tris(m), 10u + 2u + 6u);
        EXPECT_TRUE(near(at(m, 0, 0).x, 304.0f) && near(at(m, 0, 0).y, 400.0f - c.ay)) << c.mood_time;
        EXPECT_TRUE(same_colour(at(m, 10, 0), {c.R, 0.8f * c.R, 0.25f * c.R, c.R})) << c.mood_time;
    }
    Creature k = creature(CreatureKind::Salamander, 300.0f, 400.0f, CreatureState::Idle);
    k.mood = Mood::Happy;
    k.mood_time = 1.0f;
    Mesh heart;
    cindral::draw_mood_mark(heart, k);
    EXPECT_EQ(tris(heart), 10u + 10u + 10u + 1u);
    for (const Mood mood : {Mood::Asleep, Mood::None, Mood::Happy}) {
        k.mood = mood;
        k.active = mood != Mood::Happy;
        Mesh m;
        cindral::draw_mood_mark(m, k);
        EXPECT_TRUE(m.empty()) << int(mood);
    }
}

// --- the particles ---------------------------------------------------------------------------------

// At age 0 the fading kinds are fully transparent, while drops and meteors, whose colours do
// not fade, show at full colour; a kind past the list draws as a drop.
TEST(CindralParticles, FadeAtBirth) {
    struct Case { ParticleKind kind; float extra; bool shows; };
    const Case cases[] = {{ParticleKind::Ember, 0.0f, false},        {ParticleKind::Cinder, 0.0f, false},
                          {ParticleKind::Bomb, cindral::BOMB_LAVA, false}, {ParticleKind::Drop, 0.0f, true},
                          {ParticleKind::Bomb, cindral::BOMB_METEOR, true}};
    for (const Case& c : cases) {
        Mesh m;
        cindral::draw_particle(m, particle(c.kind, 100.0f, 100.0f, 50.0f, 50.0f, 0.0f, 2.0f, 3.0f, c.extra), 5.0);
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(std::all_of(m.vertices.begin(), m.vertices.end(), clear), !c.shows) << int(c.kind);
    }
    Particle odd = particle(ParticleKind::Drop, 100.0f, 100.0f, 50.0f, 50.0f, 0.5f, 2.0f, 3.0f);
    Mesh drop, seven;
    cindral::draw_particle(drop, odd, 5.0);
    odd.kind = static_cast<ParticleKind>(7);
    cindral::draw_particle(seven, odd, 5.0);
    EXPECT_TRUE(same_vertices(drop.vertices, seven.vertices));
}

TEST(CindralParticles, KindsByShape) {
    // An ember is white-hot above an extra of 0.5.
    for (const float extra : {0.5f, 0.51f}) {
        Mesh m;
        cindral::draw_particle(m, particle(ParticleKind::Ember, 0, 0, 0, 0, 0.5f, 2.0f, 3.0f, extra), 0.0);
        const Vertex spark = at(m, 8, 0);
        EXPECT_NEAR(spark.g / spark.r, extra > 0.5f ? 0.95f : 0.82f, 1e-4f) << extra;
    }
    // A meteor at rest draws its trail as a point.
    Mesh meteor;
    cindral::draw_particle(meteor, particle(ParticleKind::Bomb, 50, 60, 0, 0, 0.5f, 2.0f, 3.0f, cindral::BOMB_METEOR), 0.0);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(near(at(meteor, 12, c).x, 50.0f) && near(at(meteor, 12, c).y, 60.0f));
    // A drop stretches along its motion, 2.8 times at 900 DIPs/s and 1.1 times at 45.
    for (const float speed : {900.0f, 45.0f}) {
        Mesh m;
        cindral::draw_particle(m, particle(ParticleKind::Drop, 0, 0, speed, 0, 0.5f, 2.0f, 2.0f), 0.0);
        EXPECT_NEAR(at(m, 10, 1).x, 1.1f * 2.0f * (1.0f + std::min(speed / 450.0f, 1.8f)), 1e-4f) << speed;
    }
    // A flash at the end of its life: a halo of radius 1.6 s in no colour and a disc of radius 0.
    Mesh flash;
    cindral::draw_particle(flash, particle(ParticleKind::Flash, 10, 10, 0, 0, 1.0f, 1.0f, 20.0f), 0.0);
    EXPECT_NEAR(dist(at(flash, 0, 1), 10, 10), 32.0f, 1e-3f);
    EXPECT_TRUE(clear(at(flash, 0, 0)));
    EXPECT_NEAR(dist(at(flash, 14, 1), 10, 10), 0.0f, 1e-6f);
    // A bolt reaches `size` below its point, its nodes jittering within +-17 q and the drift.
    Mesh bolt;
    const Particle b = particle(ParticleKind::Bolt, 100, 50, 0, 0, 0.1f, 0.5f, 90.0f, 42.0f);
    cindral::draw_particle(bolt, b, 0.0);
    ASSERT_EQ(tris(bolt), 8u * 10u);
    const float drift = (tx::hash01(12.9898f * 42.0f + 3129.32f) - 0.5f) * 30.0f;
    for (int i = 1; i <= 8; ++i) {
        const float q = static_cast<float>(i) / 8.0f;
        const Vertex node = at(bolt, static_cast<std::size_t>(i - 1) * 10, 0);
        EXPECT_NEAR(node.y, 50.0f + 90.0f * q, 1e-3f);
        EXPECT_LE(std::fabs(node.x - 100.0f - drift * q), 17.0f * q + 1e-3f);
    }
}

// The frame leaves out a particle wholly off the display or behind a window by its reach:
// every kind's picture lies within it, at every age, size, extra and speed. Catches a reach
// too short for a kind, which would clip a particle at a window's edge.
TEST(CindralParticles, PicturesLieWithinTheirReach) {
    fixtures::ParticleAxes axes;
    axes.kinds = {0, 1, 2, 3, 4, 5, 6, 7};  // 7: a kind byte past the list, drawn as a drop
    axes.variants = {0.0f, 0.51f, 1.0f, 37.0f};  // the extra
    axes.sizes = {0.5f, 3.0f, 60.0f};
    axes.ages = {0.0f, 0.2f, 0.45f, 1.5f};
    axes.speeds = {0.0f, 240.0f, -900.0f};
    const std::vector<fixtures::ParticleCase> table = fixtures::particle_table(axes);
    EXPECT_EQ(fixtures::reach_fault(
                  table,
                  [](const fixtures::ParticleCase& c) {
                      return particle(static_cast<ParticleKind>(c.kind), 500.0f, 400.0f, c.speed, -0.7f * c.speed + 30.0f,
                                      c.age, 2.0f, c.size, c.variant);
                  },
                  [](Mesh& m, const Particle& p) { cindral::draw_particle(m, p, 3.0); },
                  [](const Particle& p) { return cindral::particle_reach(p); }),
              "");
    // In the frame: a particle inside a window is left out; one at its edge or on the open desktop stays.
    cindral::World w = busy_world();
    w.particles = {particle(ParticleKind::Smoke, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 2.0f, 3.0f)};
    const std::size_t none = [&] {
        cindral::World bare = w;
        bare.particles.clear();
        return tx::build_frame(bare).size();
    }();
    ASSERT_FALSE(w.common.windows.empty());
    const tx::WindowRect r = w.common.windows.front();
    const float reach = cindral::particle_reach(w.particles[0]);
    struct Place {
        float x, y;
        bool drawn;
    };
    const Place places[] = {{r.x + 0.5f * r.w, r.y + 0.5f * r.h, false},
                            {r.x + tx::COVER_INSET + reach - 0.5f, r.y + 0.5f * r.h, true},
                            {-reach - 0.5f, 300.0f, false},
                            {w.common.width + reach - 0.5f, 300.0f, true}};
    for (const Place& at : places) {
        w.particles[0].x = at.x, w.particles[0].y = at.y;
        EXPECT_EQ(tx::build_frame(w).size() > none, at.drawn) << at.x << ", " << at.y;
    }
}

// A lava bomb's smoke trail: none at age 0; at 0.2 s nine halos, those for 0.2 s back and more
// on one spot; from 0.45 s spread over 0.05 to 0.45 s.
TEST(CindralParticles, LavaBombTrail) {
    Particle p = particle(ParticleKind::Bomb, 300.0f, 300.0f, 100.0f, -200.0f, 0.0f, 4.0f, 4.0f, cindral::BOMB_LAVA);
    Mesh fresh;
    cindral::draw_particle(fresh, p, 0.0);
    EXPECT_EQ(tris(fresh), 12u + 7u + 6u + 10u);
    p.age = 0.2f;
    Mesh m;
    cindral::draw_particle(m, p, 0.0);
    ASSERT_EQ(tris(m), 90u + 35u);
    const float e = 0.2f;
    for (std::size_t j = 0; j <= 5; ++j) {  // j = 9 down to 4
        EXPECT_TRUE(near(at(m, j * 10, 0).x, 300.0f - 100.0f * e) && near(at(m, j * 10, 0).y, 300.0f + 200.0f * e + 310.0f * e * e));
    }
    p.age = 0.45f;
    Mesh spread;
    cindral::draw_particle(spread, p, 0.0);
    for (std::size_t j = 0; j < 9; ++j) {
        const float back = 0.05f * static_cast<float>(9 - j);
        EXPECT_NEAR(at(spread, j * 10, 0).x, 300.0f - 100.0f * back, 1e-3f) << j;
    }
}

// --- the pool picture ---------------------------------------------------------------------------------

namespace {

struct PoolCase {
    World world = bare_world(960.0f, 540.0f);
    Surface& pool() { return world.common.surfaces.back(); }
};

PoolCase window_pool_case(float fill, float x = 100.0f, float w = 400.0f) {
    PoolCase c;
    add_window_pool(c.world, 7, x, 300.0f, w, 200.0f, fill);
    return c;
}

}  // namespace

// A cold pool: cold top to the middle, cold deep at the bottom, no veins, crusted everywhere;
// it stands scale x (2.6 + 3.6 flood) high. A hot one with a full flood stands scale x 16.6.
TEST(CindralPool, ColdAndHot) {
    PoolCase c = window_pool_case(0.0f);
    for (const float flood : {0.0f, 1.0f}) {
        c.world.flood = flood;
        for (const float scale : {1.0f, 1.5f}) {
            cindral::PoolLava lava(c.world, c.pool(), c.world.common.clock, scale);
            EXPECT_FLOAT_EQ(lava.thickness, scale * (2.6f + 3.6f * flood));
            EXPECT_TRUE(same_colour({0, 0, lava.middle.r, lava.middle.g, lava.middle.b, lava.middle.a}, {0.3f, 0.07f, 0.05f, 1.0f}));
            EXPECT_TRUE(same_colour({0, 0, lava.deep.r, lava.deep.g, lava.deep.b, lava.deep.a}, {0.07f, 0.03f, 0.03f, 1.0f}));
            lava.set_span(100.0f, 500.0f, false, false);
            for (float x = 100.0f; x <= 500.0f; x += 13.0f) {
                const Rgba top = lava.top_colour(x);
                EXPECT_TRUE(same_colour({0, 0, top.r, top.g, top.b, top.a}, {0.3f, 0.07f, 0.05f, 1.0f})) << x;
                EXPECT_GE(lava.cover(x), 0.5f) << x;
            }
        }
    }
    PoolCase hot = window_pool_case(1.0f);
    hot.world.flood = 1.0f;
    EXPECT_FLOAT_EQ(cindral::PoolLava(hot.world, hot.pool(), 0.0, 1.0f).thickness, 16.6f);
    EXPECT_FLOAT_EQ(cindral::PoolLava(hot.world, hot.pool(), 0.0, 1.5f).thickness, 1.5f * 16.6f);
}

// The height factor: full at the monitor's edge and at a lip, a quarter-circle taper over 24
// DIPs at a closed end (ramp 1 for a tiny stretch); column depths interpolated and clamped to
// 0.12..2.2, the first column left of the pool, 1 without columns.
TEST(CindralPool, Amplitude) {
    PoolCase c = window_pool_case(0.8f, 0.0f, 400.0f);
    cindral::PoolLava lava(c.world, c.pool(), 0.0, 1.0f);
    lava.set_span(0.3f, 200.0f, false, false);
    EXPECT_FLOAT_EQ(lava.amplitude(0.3f), 1.0f) << "open at the monitor's edge";
    EXPECT_FLOAT_EQ(lava.amplitude(200.0f), 0.0f);
    lava.set_span(100.0f, 148.0f, false, false);
    EXPECT_FLOAT_EQ(lava.ramp, 24.0f);
    EXPECT_FLOAT_EQ(lava.amplitude(100.0f), 0.0f);
    EXPECT_NEAR(lava.amplitude(112.0f), std::sqrt(0.75f), 1e-6f);
    EXPECT_FLOAT_EQ(lava.amplitude(124.0f), 1.0f);
    lava.set_span(100.0f, 148.0f, true, true);
    EXPECT_FLOAT_EQ(lava.amplitude(100.0f), 1.0f) << "a lip leaves the end open";
    lava.set_span(100.0f, 101.5f, false, false);
    EXPECT_FLOAT_EQ(lava.ramp, 1.0f);

    struct Case { std::vector<float> heights; float x; float want; };
    const Case cases[] = {{{}, 50.0f, 1.0f},           {{5.0f, 5.0f}, 6.0f, 2.2f}, {{0.0f, 0.0f}, 6.0f, 0.12f},
                          {{1.5f, 0.5f}, -50.0f, 1.5f}, {{1.5f, 0.5f}, 6.0f, 1.0f}, {{1.0f, 2.0f}, 500.0f, 2.0f}};
    for (const Case& k : cases) {
        c.pool().heights = k.heights;
        cindral::PoolLava l(c.world, c.pool(), 0.0, 1.0f);
        l.set_span(-100.0f, 2000.0f, true, true);
        EXPECT_FLOAT_EQ(l.amplitude(k.x), k.want) << k.x;
    }
}

// A ripple adds 1.5 x strength x sin(0.28 d) near its front, nothing 110 DIPs or more from it,
// and weighs exp(-1.3 age) as its front runs out at 150 DIPs/s.
TEST(CindralPool, Ripples) {
    PoolCase c = window_pool_case(0.8f, 0.0f, 900.0f);
    auto lift = [&](float age, float x) {
        cindral::PoolLava lava(c.world, c.pool(), 7.0, 1.0f);
        lava.set_span(-10.0f, 1000.0f, true, true);
        c.pool().ripples = {{400.0f, age, 2.0f}};
        const float with = lava.top(x, 1.0f);
        c.pool().ripples.clear();
        return with - lava.top(x, 1.0f);
    };
    EXPECT_NEAR(lift(0.0f, 405.0f), 1.5f * 2.0f * std::sin(0.28f * 5.0f), 1e-4f);
    EXPECT_NEAR(lift(0.0f, 510.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(lift(2.0f, 705.0f), std::exp(-2.6f) * 1.5f * 2.0f * std::sin(0.28f * 5.0f), 1e-4f);
    EXPECT_NEAR(lift(2.0f, 405.0f), 0.0f, 1e-5f) << "the front has passed";
}

// The surface's waves walked along a run of column edges are the sines of their angles,
// 0.04 x + (0.6 heat + 0.7) t + S, 0.11 x - 1.4 t and 0.05 x + 3 t, to the float's accuracy:
// after a week's clock, over a run wider than any desktop (where turning the last sine would
// drift if it were never taken afresh), through a short column and a jump back, and the same
// as the waves at one x alone. A still pool has no slosh wave.
TEST(CindralPool, SurfaceWavesAlongARun) {
    PoolCase c = window_pool_case(0.8f, 0.0f, 900.0f);
    c.world.heat = 0.6f;
    c.pool().phase = 2.7f;
    const double t = 6.5 * 86400.0 + 0.37;
    for (const float slosh : {0.0f, 0.4f}) {
        c.pool().slosh = slosh;
        cindral::PoolLava lava(c.world, c.pool(), t, 1.0f);
        const long double speed = 0.6L * static_cast<long double>(c.world.heat) + 0.7L;
        auto exact = [&](long double rate, long double at_zero, float x) {
            return static_cast<double>(std::sin(rate * static_cast<long double>(x) + at_zero));
        };
        cindral::PoolLava::WaveRun run;
        std::vector<float> xs;
        for (float x = 0.37f; x < 9000.0f; x += cindral::BODY_COLUMN) xs.push_back(x);
        xs.push_back(xs.back() + 1.25f);
        xs.push_back(120.0f);
        xs.push_back(123.0f);
        for (const float x : xs) {
            const cindral::PoolLava::Waves w = lava.waves(x, run);
            const long double main_zero = std::fmod(speed * static_cast<long double>(t), 2.0L * 3.14159265358979323846264L) + 2.7L;
            EXPECT_NEAR(w.main, exact(0.04L, main_zero, x), 2e-7) << x;
            EXPECT_NEAR(w.slow, exact(0.11L, -1.4L * static_cast<long double>(t), x), 2e-7) << x;
            if (slosh == 0.0f) EXPECT_EQ(w.slosh, 0.0f) << x;
            else EXPECT_NEAR(w.slosh, exact(0.05L, 3.0L * static_cast<long double>(t), x), 2e-7) << x;
            const cindral::PoolLava::Waves alone = lava.waves(x);
            EXPECT_NEAR(w.main, alone.main, 2e-7f) << x;
            EXPECT_NEAR(w.slow, alone.slow, 2e-7f) << x;
            EXPECT_NEAR(w.slosh, alone.slosh, 2e-7f) << x;
        }
    }
}

// Columns of 3 DIPs (a 10-DIP stretch gives 3, 3, 3 and 1), each 8 triangles of body, 4 of
// crust where the two covers sum above 0.02 and 2 where a crack glows.
TEST(CindralPool, Columns) {
    for (const float fill : {0.0f, 0.5f, 1.0f}) {
        PoolCase c = window_pool_case(fill);
        cindral::PoolLava lava(c.world, c.pool(), 31.0, 1.0f);
        lava.set_span(200.0f, 210.0f, false, false);
        Mesh m;
        cindral::draw_pool_body(m, lava);
        const float edges[] = {200.0f, 203.0f, 206.0f, 209.0f, 210.0f};
        std::size_t crusted = 0;
        for (int i = 0; i < 4; ++i) crusted += lava.cover(edges[i]) + lava.cover(edges[i + 1]) > 0.02f ? 1 : 0;
        const std::size_t rest = tris(m) - 4 * 8 - 4 * crusted;
        EXPECT_TRUE(tris(m) >= 32 + 4 * crusted && rest % 2 == 0 && rest <= 8) << fill << ": " << tris(m);
        EXPECT_FLOAT_EQ(at(m, 0, 0).x, 200.0f);
        EXPECT_FLOAT_EQ(at(m, 0, 1).x, 203.0f);
        if (fill == 0.0f) {
            EXPECT_EQ(crusted, 4u) << "a cold pool is crusted everywhere";
        }
    }
}

// A window pool with falls over both ends loses 8 DIPs at each end to the lips: a stretch of
// 16 DIPs or less draws nothing; a fall's end that the stretch does not reach gets neither a
// lip nor the inset; a lip that a cover hides is not drawn, but its end is still inset.
TEST(CindralPool, LipsAndInsets) {
    for (const float width : {16.0f, 16.5f}) {
        PoolCase narrow = window_pool_case(0.9f, 100.0f, width);
        Surface& s = narrow.pool();
        s.falling = {true, true};
        Mesh m;
        cindral::draw_pool(m, narrow.world, s, s.spans, 5.0, 1.0f);
        EXPECT_EQ(m.empty(), width <= 16.0f) << width;
    }
    PoolCase c = window_pool_case(0.9f);
    Surface& s = c.pool();

    s.spans = {{105.0f, 300.0f}};  // the left end is not the window's
    s.falling = {true, false};
    Mesh lipless, plain;
    cindral::draw_pool(lipless, c.world, s, s.spans, 5.0, 1.0f);
    s.falling = {false, false};
    cindral::draw_pool(plain, c.world, s, s.spans, 5.0, 1.0f);
    EXPECT_TRUE(same_vertices(lipless.vertices, plain.vertices));

    s.spans = {{100.0f, 300.0f}};
    s.falling = {true, false};
    Mesh open, covered;
    cindral::draw_pool(open, c.world, s, s.spans, 5.0, 1.0f);
    const std::vector<tx::Cover> over_the_fall{{0.0f, 250.0f, 200.0f, 400.0f}};
    cindral::draw_pool(covered, c.world, s, s.spans, 5.0, 1.0f, over_the_fall);
    EXPECT_EQ(tris(open), tris(covered) + 144u);
    EXPECT_TRUE(same_vertices(std::span(open.vertices).subspan(144 * 3), covered.vertices));
}

// The lip's ends: at its start the surface edge lies 0.8 DIPs under the lava's surface line
// below a fringe 1.8 DIPs wide; at its end it points over the window's side with the inner
// edge on the side, the middle halfway to the surface edge and no inner fringe.
TEST(CindralPool, LipShape) {
    PoolCase c = window_pool_case(0.9f);
    Surface& s = c.pool();
    s.falling = {true, false};
    cindral::PoolLava lava(c.world, s, 5.0, 1.0f);
    lava.set_span(108.0f, 400.0f, true, false);
    Mesh m;
    cindral::draw_pool_lip(m, lava, false);
    ASSERT_EQ(tris(m), 144u);
    const float top = lava.top(108.0f);
    EXPECT_NEAR(at(m, 1, 2).y, top + 0.8f, 1e-3f);
    EXPECT_NEAR(at(m, 0, 0).y, top - 1.0f, 1e-3f);
    const float cx = 108.0f, cy = 308.0f;
    const Vertex surface = at(m, 138, 1), middle = at(m, 140, 1), inner = at(m, 142, 1), fringe = at(m, 142, 2);
    EXPECT_NEAR(inner.x, 100.0f, 1e-3f);
    EXPECT_NEAR(inner.y, cy, 1e-3f);
    EXPECT_NEAR(dist(middle, cx, cy) - 8.0f, 0.5f * (dist(surface, cx, cy) - 8.0f), 1e-3f);
    EXPECT_TRUE(near(fringe.x, inner.x, 1e-4f) && near(fringe.y, inner.y, 1e-4f));
}

// Smoke rises from pools brighter than 0.2 unless the PC saves power; bubbles from pools of
// 0.25 or more, one place a 38 DIPs; none where the lava is thin.
TEST(CindralPool, SmokeAndBubbles) {
    struct Smoke { float fill, power; std::size_t puffs; };
    for (const Smoke& k : {Smoke{0.2f, 1.0f, 0}, Smoke{0.21f, 1.0f, 4}, Smoke{0.5f, 0.45f, 0}, Smoke{0.5f, 0.46f, 4}}) {
        PoolCase c = window_pool_case(k.fill);
        c.world.common.inputs.power_factor = k.power;
        cindral::PoolLava lava(c.world, c.pool(), 5.0, 1.0f);
        lava.set_span(100.0f, 300.0f, false, false);
        Mesh m;
        cindral::draw_pool_smoke(m, lava);
        EXPECT_EQ(tris(m), k.puffs * 10) << k.fill << ' ' << k.power;
    }
    struct Bubbles { float fill, width; std::size_t places; };
    for (const Bubbles& k : {Bubbles{0.2499f, 38.0f, 0}, Bubbles{1.0f, 38.0f, 1}, Bubbles{1.0f, 39.0f, 2}}) {
        World w = bare_world(k.width, 200.0f);
        w.common.surfaces.front().fill = k.fill;
        cindral::PoolLava lava(w, w.common.surfaces.front(), 5.0, 1.5f);
        lava.set_span(0.0f, k.width, false, false);  // open at both monitor edges
        Mesh m;
        cindral::draw_pool_bubbles(m, lava);
        EXPECT_EQ(tris(m), k.places * 26) << k.fill << ' ' << k.width;
    }
    World thin = bare_world(400.0f, 200.0f);
    thin.common.surfaces.front().fill = 1.0f;
    thin.common.surfaces.front().heights.assign(40, 0.0f);  // clamped to 0.12: too thin to bubble
    cindral::PoolLava lava(thin, thin.common.surfaces.front(), 5.0, 1.5f);
    lava.set_span(0.0f, 400.0f, false, false);
    Mesh m;
    cindral::draw_pool_bubbles(m, lava);
    EXPECT_TRUE(m.empty());
}

// --- the volcano ---------------------------------------------------------------------------------------

namespace {

World volcano_world() {
    World w = bare_world(1000.0f, 600.0f);
    w.volcano_placed = true;
    w.volcano_x = 120.0f;
    return w;
}
cindral::Eruption erupting(float elapsed) { return {cindral::EruptionState::Erupting, 120.0f, elapsed, 12.0f}; }
constexpr Rgba STREAM_EDGE{0.3325f, 0.057f, 0.019f, 0.95f};
constexpr Rgba FOOT_POOL{0.8075f, 0.209f, 0.0475f, 0.95f};
constexpr Rgba SPATTER{1.0f, 0.75f, 0.3f, 1.0f};

}  // namespace

// Nothing before the volcano is placed; at rest two streams flow, 11 and 10 segments long; in
// the full blast all seven run 26 segments to the foot and end in pools; the ground glow shows
// during the first 7 s only, the spatter during the blast, the ash column from 7 s to the end.
TEST(CindralVolcano, Phases) {
    World w = volcano_world();
    w.volcano_placed = false;
    Mesh none;
    cindral::draw_volcano(none, w, w.eruption, w.common.clock);
    EXPECT_TRUE(none.empty());
    w.volcano_placed = true;

    Mesh rest;
    cindral::draw_volcano(rest, w, w.eruption, w.common.clock);
    expect_sound(rest, "volcano at rest");
    EXPECT_EQ(count_colour(rest, STREAM_EDGE), (11u + 10u) * 6);
    EXPECT_EQ(count_colour(rest, FOOT_POOL), 0u);
    EXPECT_EQ(count_colour(rest, SPATTER), 0u);

    Mesh blast;
    cindral::draw_volcano(blast, w, erupting(12.0f), w.common.clock);
    expect_sound(blast, "volcano in the blast");
    EXPECT_EQ(count_colour(blast, STREAM_EDGE), 7u * 26u * 6u);
    EXPECT_EQ(count_colour(blast, FOOT_POOL), 7u * 14u * 3u);
    EXPECT_EQ(count_colour(blast, SPATTER), 9u * 3u);

    struct Case { float elapsed; bool glow, spatter, column; };
    const Case cases[] = {{0.5f, true, false, false},  {6.99f, true, false, false}, {7.0f, false, true, true},
                          {18.99f, false, true, true}, {19.0f, false, false, true}, {23.4f, false, false, true}};
    for (const Case& c : cases) {
        Mesh m;
        cindral::draw_volcano(m, w, erupting(c.elapsed), w.common.clock);
        const Vertex first = at(m, 0, 0);
        EXPECT_EQ(first.x == 120.0f && first.y == w.common.ground_y, c.glow) << c.elapsed;
        EXPECT_EQ(count_colour(m, SPATTER) > 0, c.spatter) << c.elapsed;
        const Vertex last = at(m, tris(m) - 1, 0);  // the top puff's centre, when the column rises
        EXPECT_EQ(last.y < w.common.ground_y - 150.0f, c.column) << c.elapsed;
    }
}

// The ash column shrinks and fades over the eruption's last 5 s.
TEST(CindralVolcano, AshColumnFades) {
    World w = volcano_world();
    float height = 1e9f, alpha = 2.0f;
    for (const float elapsed : {15.0f, 18.5f, 19.0f, 21.0f, 23.0f}) {  // the eruption ends at 23.5
        Mesh m;
        cindral::draw_volcano(m, w, erupting(elapsed), w.common.clock);
        const Vertex top = at(m, tris(m) - 14, 0);
        const float h = w.common.ground_y - top.y;
        if (elapsed > 18.5f) {
            EXPECT_LT(h, height) << elapsed;
            EXPECT_LT(top.a, alpha) << elapsed;
        } else {
            EXPECT_NEAR(top.a, 0.72f, 1e-6f);
        }
        height = h, alpha = top.a;
    }
}

// --- the figures ------------------------------------------------------------------------------------

namespace {

Mesh figure(const World& w, const Creature& c, double t) {
    Mesh m;
    if (c.kind == CreatureKind::Salamander)
        cindral::draw_salamander(m, w, c, t);
    else
        cindral::draw_drake(m, w, c, t);
    return m;
}

constexpr CreatureState ALL_STATES[] = {
    CreatureState::Idle,  CreatureState::Stroll,      CreatureState::Run,   CreatureState::Rest, CreatureState::Sleep,
    CreatureState::Airborne, CreatureState::Flee,     CreatureState::Bathe, CreatureState::BreatheFire,
    CreatureState::Watch, CreatureState::Dance,       CreatureState::Held,  CreatureState::Cower, CreatureState::Climb};

}  // namespace

// Every state's fixed triangle count: the salamander 248 standing, 72 asleep, 42 cowering; the
// drake 195 standing, 191 reared, 220 with its jaw open, 70 asleep, 38 cowering; bathing adds
// the creature glow.
TEST(CindralFigures, TriangleCounts) {
    World w = bare_world();
    for (const CreatureState s : ALL_STATES) {
        Creature sal = creature(CreatureKind::Salamander, 300.0f, 400.0f, s);
        Creature drake = creature(CreatureKind::Drake, 300.0f, 400.0f, s);
        sal.sink = drake.sink = 0.5f;
        const std::size_t glow = s == CreatureState::Bathe ? 44 : 0;
        const std::size_t sal_want = s == CreatureState::Sleep ? 72 : s == CreatureState::Cower ? 42 : 248 + glow;
        const std::size_t drake_want = s == CreatureState::Sleep ? 70
                                       : s == CreatureState::Cower ? 38
                                       : (s == CreatureState::Rest || s == CreatureState::Watch) ? 191
                                       : s == CreatureState::Flee ? 220
                                                                  : 195 + glow;
        const Mesh a = figure(w, sal, 3.0), b = figure(w, drake, 3.0);
        EXPECT_EQ(tris(a), sal_want) << "salamander " << int(s);
        EXPECT_EQ(tris(b), drake_want) << "drake " << int(s);
        expect_sound(a, "salamander");
        expect_sound(b, "drake");
    }
}

// Facing left mirrors every forward offset, and every colour keeps its side: the dark back
// above, the glowing belly below. (The drake's tail flame sways on the screen's axes, so it is
// taken where the sway is 0; letters of sleep keep their shape, so sleep is not mirrored.)
TEST(CindralFigures, FacingLeftMirrors) {
    World w = bare_world();
    for (const CreatureKind kind : {CreatureKind::Salamander, CreatureKind::Drake}) {
        for (const CreatureState s : {CreatureState::Idle, CreatureState::Run, CreatureState::Airborne, CreatureState::Cower,
                                      CreatureState::BreatheFire, CreatureState::Rest}) {
            Creature right = creature(kind, 300.0f, 400.0f, s, 1.0f);
            right.fire_timer = 1.0f;
            Creature left = right;
            left.facing = -1.0f;
            const double t = s == CreatureState::Cower ? 0.0 : -0.1 * 300.0;  // the cowering drake's flame keeps t
            EXPECT_TRUE(mirror_images(figure(w, right, t), figure(w, left, t), 300.0f)) << int(kind) << ' ' << int(s);
        }
    }
}

// At facing 0 every forward offset vanishes: all centres and end points stand on the vertical
// through the anchor, while the fans and widths keep their sizes (the widest piece is the
// salamander's 7-DIP tail glow and the drake's tail flame's 13.2-DIP halo); the pupil sits on
// the eye; the drake's turned ellipses have no rotation.
TEST(CindralFigures, SqueezedAtFacingZero) {
    World w = bare_world();
    struct Case { CreatureKind kind; float reach; };
    for (const Case& c : {Case{CreatureKind::Salamander, 7.0f}, Case{CreatureKind::Drake, 13.2f}}) {
        Creature k = creature(c.kind, 300.0f, 400.0f, CreatureState::Idle, 0.0f);
        k.glow = 1.0f;
        const Mesh m = figure(w, k, 3.0);
        for (const Vertex& v : m.vertices) EXPECT_LE(std::fabs(v.x - 300.0f), c.reach + 1e-3f) << int(c.kind);
        if (c.kind == CreatureKind::Salamander) {
            EXPECT_TRUE(near(at(m, 242, 0).x, at(m, 232, 0).x) && near(at(m, 242, 0).y, at(m, 232, 0).y));
        } else {
            const Vertex head = at(m, 127, 0), rim = at(m, 127, 1);  // the head's turned ellipse
            EXPECT_TRUE(near(rim.x - head.x, 5.46f) && near(rim.y, head.y));
        }
    }
}

// The salamander on a wall: a quarter turn stands it up with the anchor 6 DIPs lower, its
// fans upright and unscaled; the lift follows the tilt only past 0.05 rad, and always in Climb.
TEST(CindralFigures, SalamanderTiltAndLift) {
    struct Case { float tilt; CreatureState state; float lift; };
    const Case cases[] = {{0.0f, CreatureState::Idle, 0.0f},   {0.05f, CreatureState::Idle, 0.0f},
                          {-0.05f, CreatureState::Run, 0.0f},  {0.06f, CreatureState::Idle, 6.0f * 0.06f / tx::HALF_PI},
                          {0.0f, CreatureState::Climb, 0.0f},  {0.04f, CreatureState::Climb, 6.0f * 0.04f / tx::HALF_PI},
                          {tx::HALF_PI, CreatureState::Climb, 6.0f}, {-3.0f, CreatureState::Idle, 6.0f}};
    for (const Case& c : cases) {
        Creature k = creature(CreatureKind::Salamander, 300.0f, 400.0f, c.state);
        k.tilt = c.tilt;
        EXPECT_NEAR(cindral::salamander_frame(k).ay - 400.0f, c.lift, 1e-4f) << c.tilt << ' ' << int(c.state);
    }
    Creature wall = creature(CreatureKind::Salamander, 300.0f, 400.0f, CreatureState::Climb);
    wall.tilt = tx::HALF_PI;
    const cindral::BodyFrame T = cindral::salamander_frame(wall);
    const tx::Vec2 ahead = T(10.0f, 0.0f);
    EXPECT_TRUE(near(ahead.x, 300.0f, 1e-4f) && near(ahead.y, 406.0f - 10.5f, 1e-4f)) << "forward is up the wall";
    World w = bare_world();
    const Mesh m = figure(w, wall, 3.0);
    const Vertex head = at(m, 196, 0), rim = at(m, 196, 1);
    EXPECT_TRUE(near(rim.x - head.x, 6.09f) && near(rim.y, head.y)) << "the head stays an upright ellipse";
}

// Thrown or carried, the feet hang 5 units below the hips: the near hind leg swung forward by
// 0.9 rad, the others back.
TEST(CindralFigures, SalamanderLegsInTheAir) {
    World w = bare_world();
    for (const CreatureState s : {CreatureState::Airborne, CreatureState::Held}) {
        const Creature k = creature(CreatureKind::Salamander, 300.0f, 400.0f, s);
        const Mesh m = figure(w, k, 0.0);  // t 0: no bob
        auto foot = [&](std::size_t first) {
            const Vertex a = at(m, first + 4, 0), b = at(m, first + 4, 1);
            return tx::Vec2{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
        };
        const tx::Vec2 near_hind = foot(26), far_hind = foot(0);
        EXPECT_NEAR(near_hind.x, 300.0f + (-6.0f + 1.0f + 5.5f * std::sin(0.9f)) * 1.05f, 1e-3f);
        EXPECT_NEAR(near_hind.y, 400.0f - 2.0f * 1.05f, 1e-3f);
        EXPECT_NEAR(far_hind.x, 300.0f + (-8.0f + 1.0f - 5.5f * std::sin(0.9f)) * 1.05f, 1e-3f);
    }
}

// Bathing lowers the body (4.5 DIPs for the salamander, 5.5 for the drake at a sink of 0.5)
// while the feet stay on the ledge.
TEST(CindralFigures, BathingSinks) {
    World w = bare_world();
    Creature sal = creature(CreatureKind::Salamander, 300.0f, 400.0f, CreatureState::Bathe);
    Creature drake = creature(CreatureKind::Drake, 300.0f, 400.0f, CreatureState::Bathe);
    const Mesh sal_up = figure(w, sal, 2.0), drake_up = figure(w, drake, 2.0);
    sal.sink = drake.sink = 0.5f;
    const Mesh sal_down = figure(w, sal, 2.0), drake_down = figure(w, drake, 2.0);
    EXPECT_NEAR(at(sal_down, 196, 0).y - at(sal_up, 196, 0).y, 4.5f, 1e-3f);
    EXPECT_NEAR(at(sal_down, 4, 0).y, at(sal_up, 4, 0).y, 1e-4f) << "the far hind foot";
    EXPECT_NEAR(at(drake_down, 189, 0).y - at(drake_up, 189, 0).y, 5.5f, 1e-3f) << "the nostril";
    for (const std::size_t claw : {27u, 32u, 92u, 97u}) EXPECT_LE(at(drake_down, claw, 0).y, 400.0f + 1e-4f) << claw;
}

// The salamander's spots and stripe follow its glow; a Z letter at the start of its cycle is
// drawn fully transparent, its triangles still there.
TEST(CindralFigures, SalamanderGlowAndSleep) {
    World w = bare_world();
    struct Case { float glow; Rgba stripe; float spot_peak; };
    for (const Case& c : {Case{0.0f, {0.35f, 0.175f, 0.035f, 0.35f}, 0.175f}, Case{1.0f, {0.75f, 0.6375f, 0.3f, 0.75f}, 0.35f}}) {
        Creature k = creature(CreatureKind::Salamander, 300.0f, 400.0f, CreatureState::Idle);
        k.glow = c.glow;
        const Mesh m = figure(w, k, 2.0);
        EXPECT_TRUE(same_colour(at(m, 122, 0), c.stripe)) << c.glow;
        for (std::size_t i = 0; i < 6; ++i) {
            const float n = 0.7f + 0.3f * std::sin(cindral::phase(2.2, 2.0) + static_cast<float>(i + 1));
            EXPECT_NEAR(at(m, 38 + 14 * i, 0).r, c.spot_peak * n, 1e-5f) << i;
        }
    }
    Creature sleeper = creature(CreatureKind::Salamander, 300.0f, 400.0f, CreatureState::Sleep);
    const Mesh m = figure(w, sleeper, 0.0);
    ASSERT_EQ(tris(m), 72u);
    for (std::size_t i = 54; i < 60; ++i) EXPECT_TRUE(clear(at(m, i, 0)) && clear(at(m, i, 2))) << i;
}

// The drake stands upright at any tilt; breathing fire opens its jaw fully from a fire timer of
// 0.77, lighting the fire glow at 0.585; reared, its tail sits 2 units further back; two
// drakes flicker their tail flames out of step.
TEST(CindralFigures, DrakePoses) {
    World w = bare_world();
    Creature d = creature(CreatureKind::Drake, 300.0f, 400.0f, CreatureState::Stroll);
    const Mesh upright = figure(w, d, 2.0);
    d.tilt = 1.2f;
    EXPECT_TRUE(same_vertices(figure(w, d, 2.0).vertices, upright.vertices));

    d = creature(CreatureKind::Drake, 300.0f, 400.0f, CreatureState::BreatheFire);
    d.fire_timer = 0.0f;
    EXPECT_EQ(tris(figure(w, d, 2.0)), 195u) << "the neck rises, the jaw stays shut";
    d.fire_timer = 0.77f;
    const Mesh fire = figure(w, d, 2.0);
    const float j = 0.585f;
    EXPECT_EQ(count_colour(fire, {j, 0.55f * j, 0.1f * j, 0.55f * j}), 12u);

    Creature idle = creature(CreatureKind::Drake, 300.0f, 400.0f, CreatureState::Idle);
    Creature reared = creature(CreatureKind::Drake, 300.0f, 400.0f, CreatureState::Rest);
    EXPECT_NEAR(at(figure(w, idle, 2.0), 76, 0).x, 300.0f - 34.0f * 1.05f, 1e-3f);
    EXPECT_NEAR(at(figure(w, reared, 2.0), 66, 0).x, 300.0f - 36.0f * 1.05f, 1e-3f);

    auto sway = [&](float x) {
        const Mesh m = figure(w, creature(CreatureKind::Drake, x, 400.0f, CreatureState::Idle), 2.0);
        const Vertex a = at(m, 86, 0), b = at(m, 86, 1), tip = at(m, 86, 2);
        return tip.x - 0.5f * (a.x + b.x);
    };
    EXPECT_NEAR(sway(100.0f), 1.2f * std::sin(cindral::phase(9.0, 2.0 + 10.0)), 1e-4f);
    EXPECT_GT(std::fabs(sway(100.0f) - sway(137.0f)), 0.1f);
}

// --- the bats ------------------------------------------------------------------------------------------

TEST(CindralBats, Shapes) {
    Bat bat;
    bat.x = 100.0f, bat.y = 200.0f;
    struct Case { float flap; float tip_y; float elbow_y; };
    for (const Case& c : {Case{tx::HALF_PI, 186.0f, 199.4f}, Case{-tx::HALF_PI, 204.0f, 206.6f}}) {
        bat.flap = c.flap;
        Mesh m;
        cindral::draw_bat(m, bat);
        ASSERT_EQ(tris(m), 50u);
        EXPECT_NEAR(at(m, 10, 1).y, c.tip_y, 1e-4f) << c.flap;
        EXPECT_NEAR(at(m, 10, 2).y, c.elbow_y, 1e-4f) << c.flap;
    }
    struct Glow { float brightness, g; };
    for (const Glow& c : {Glow{0.4f, 0.18f}, Glow{1.0f, 0.3f}, Glow{0.35f, 0.17f}, Glow{0.65f, 0.23f}, Glow{4.5f, 1.0f},
                          Glow{9.0f, 1.0f}, Glow{-0.5f, 0.0f}}) {
        bat.brightness = c.brightness;
        Mesh m;
        cindral::draw_bat(m, bat);
        EXPECT_NEAR(at(m, 0, 0).r, c.g, 1e-6f) << c.brightness;
    }
    bat.vx = 0.0f;
    Mesh still, right;
    cindral::draw_bat(still, bat);
    bat.vx = 3.0f;
    cindral::draw_bat(right, bat);
    EXPECT_TRUE(same_vertices(still.vertices, right.vertices));
    for (const std::uint8_t state : {0, 1, 2, 3, 7}) {
        bat.state = static_cast<BatState>(state);
        Mesh m;
        cindral::draw_bat(m, bat);
        EXPECT_EQ(tris(m), state == 1 ? 34u : 50u) << int(state);
    }
}
