// The first stages of the snowleaf step: the step time and the wind, auto-play, the tree
// check and the visit timers, the sky's effects, the fall of snow and leaves with their
// landings, the piles' settling, spilling, shaking and brushing, and the hand's snowball.
#include <gtest/gtest.h>

#include <cmath>

#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using snowleaf::Flyer;
using snowleaf::FlyerKind;

std::size_t count(const World& w, ParticleKind kind) {
    std::size_t n = 0;
    for (const Particle& p : w.particles) n += p.kind == kind ? 1 : 0;
    return n;
}

TEST(SnowleafStep, TheStepTime) {
    struct Case {
        float speed, dt;
        double advance;
    };
    for (const Case c : {Case{1.0f, -1.0f, 0.0}, Case{1.0f, 0.5f, 0.1}, Case{0.0f, 0.05f, 0.0005},
                         Case{10.0f, 0.05f, 0.2}, Case{1.0f, NAN, 0.0}}) {
        World w = world_in(2);
        w.common.inputs.speed = c.speed;
        w.step(c.dt);
        EXPECT_NEAR(w.common.clock, c.advance, 1e-6) << c.speed << " " << c.dt;
    }
}

TEST(SnowleafStep, AGustBlowsAndDiesDown) {
    World w = world_in(2);
    w.gust_left = 6.0f;
    w.gust_dir = -1.0f;
    steps(w, 180);  // 3 s: the envelope at its peak
    EXPECT_LT(w.wind_vx, -150.0f);
    steps(w, 600);
    EXPECT_EQ(w.gust_left, 0.0f);
    EXPECT_LT(std::fabs(w.wind_vx), 32.0f) << "back to the base breeze";
}

TEST(SnowleafStep, AutoPlayWaitsForItsConditions) {
    const auto plays_after = [](auto&& setup) {
        World w = world_in(2, 1920, 1080, 11);
        w.common.inputs.autoplay = true;
        w.common.inputs.idle_secs = 10.0f;
        setup(w);
        steps(w, 60 * 45);
        return w.gusts + w.shooting_stars + w.fly_bys + (w.yeti ? 1u : 0u) + (w.storm_left > 0.0f ? 1u : 0u);
    };
    EXPECT_EQ(plays_after([](World& w) { w.common.inputs.autoplay = false; }), 0u);
    EXPECT_EQ(plays_after([](World& w) { w.common.inputs.idle_secs = 4.0f; }), 0u);
    EXPECT_EQ(plays_after([](World& w) { w.hand.state = HandState::Hanging; }), 0u);
    // The first comes after 40 s of such time, the next 35 to 95 s later.
    World w = world_in(2, 1920, 1080, 11);
    w.common.inputs.autoplay = true;
    w.common.inputs.idle_secs = 10.0f;
    steps(w, 60 * 39);
    EXPECT_GT(w.autoplay.timer, 0.0f);
    steps(w, 60 * 2);
    EXPECT_GE(w.autoplay.timer, 35.0f - 1.0f) << "it played and waits 35..95 s now";
    // Winter without Christmas never sends the sleigh; many automatic plays to be sure.
    std::uint32_t sleighs = 0;
    for (int i = 0; i < 400; ++i) {
        w.autoplay.timer = 0.0f;
        w.flyers.clear();
        w.step(1.0f / 60.0f);
        for (const Flyer& f : w.flyers) sleighs += f.kind == FlyerKind::Sleigh ? 1 : 0;
    }
    EXPECT_EQ(sleighs, 0u);
    EXPECT_GT(w.shooting_stars, 0u);
}

TEST(SnowleafStep, TheTreeCheckAndTheVisitTimers) {
    World w = world_in(2);
    w.tree_check_timer = 0.0f;
    steps(w, 80);  // 1.33 s: not yet
    EXPECT_TRUE(w.figures.empty());
    steps(w, 15);
    ASSERT_EQ(w.figures.size(), 1u);
    // A fir in the pointer's hand is the tree: no second one.
    ASSERT_TRUE(w.pointer_down(w.common.surfaces[0].x + w.figures[0].offset, w.common.ground_y - 50.0f));
    ASSERT_TRUE(w.figure_drag);
    steps(w, 60 * 10);
    EXPECT_TRUE(w.figures.empty());
    // In autumn the yeti's timer stands and the squirrel's runs; in winter the other way.
    World a = world_in(1);
    a.yeti_timer = 3.0f;
    a.squirrel_timer = 30.0f;
    steps(a, 60);
    EXPECT_EQ(a.yeti_timer, 3.0f);
    EXPECT_LT(a.squirrel_timer, 30.0f);
    World b = world_in(2);
    b.yeti_timer = 30.0f;
    b.squirrel_timer = 3.0f;
    steps(b, 60);
    EXPECT_EQ(b.squirrel_timer, 3.0f);
    EXPECT_LT(b.yeti_timer, 30.0f);
}

TEST(SnowleafSky, FlyersAndTheirSparkles) {
    World w = world_in(2, 1920, 1080, 12);
    w.flyers = {Flyer{1920 + 399, 100, 130, 0, FlyerKind::Sleigh}};
    w.step(0.1f);  // 40 × 0.1: a sparkle for sure
    EXPECT_TRUE(w.flyers.empty());
    EXPECT_EQ(count(w, ParticleKind::Sparkle), 1u) << "noted before the sleigh left";
    w.flyers = {Flyer{500, 100, 520, 1.55f, FlyerKind::ShootingStar}};
    w.step(0.1f);
    EXPECT_TRUE(w.flyers.empty()) << "a shooting star lives 1.6 s";
}

TEST(SnowleafSky, TheWhirlwindDigsOnlyTheFirstMatchingPile) {
    World w = world_in(1);
    set_windows(w, {window(7, 200, 700, 800, 200), window(8, 300, 701, 800, 200)});
    fill(*w.find_surface(7), 5.0f);
    fill(*w.find_surface(8), 5.0f);
    w.whirlwind = snowleaf::Whirlwind{500, 700.5f, 1.0f};
    w.step(0.1f);
    const Surface& s7 = *w.find_surface(7);
    EXPECT_LT(s7.cells[75], 5.0f);
    EXPECT_EQ(s7.cells[60], 5.0f) << "13 cells around it";
    EXPECT_EQ(w.find_surface(8)->cells[50], 5.0f);
    EXPECT_GT(count(w, ParticleKind::Leaf), 0u);
    // Nothing within 2 DIPs: leaves, but no digging.
    World v = world_in(1);
    set_windows(v, {window(7, 200, 700, 800, 200)});
    fill(*v.find_surface(7), 5.0f);
    v.whirlwind = snowleaf::Whirlwind{500, 703.0f, 1.0f};
    v.step(0.1f);
    EXPECT_EQ(v.find_surface(7)->cells[75], 5.0f);
    // It lasts 9.5 s.
    v.whirlwind->age = 9.45f;
    v.step(0.1f);
    EXPECT_FALSE(v.whirlwind);
}

TEST(SnowleafSky, RainByItsEnvelopeAndThePower) {
    struct Case {
        float left, power;
        float drops;  // in a step of 0.1 s
    };
    // Just started: almost none; at 10 s left: the full 300 a second; on low power as at 0.3.
    for (const Case c : {Case{20.0f, 1.0f, 0.0f}, Case{10.0f, 1.0f, 30.0f}, Case{10.0f, 0.1f, 9.0f}}) {
        World w = world_in(1);
        w.rain_left = c.left;
        w.common.inputs.power_factor = c.power;
        w.leaf_acc = -1e9f;
        w.step(0.1f);
        EXPECT_NEAR(static_cast<float>(count(w, ParticleKind::Raindrop)), c.drops, 1.0f) << c.left << " " << c.power;
    }
}

TEST(SnowleafSky, AFullListAddsNothingButTheTimersRun) {
    World w = world_in(1);
    Particle p;
    p.kind = ParticleKind::Mote;
    p.life = 1e9f;
    w.particles.assign(snowleaf::MAX_PARTICLES, p);
    w.rain_left = 10.0f;
    w.golden_left = 10.0f;
    w.step(0.1f);
    EXPECT_EQ(w.particles.size(), snowleaf::MAX_PARTICLES);
    EXPECT_FLOAT_EQ(w.rain_left, 9.9f);
    EXPECT_LT(w.rain_acc, 1.0f) << "the owed drops are lost, not saved up";
}

TEST(SnowleafSky, MaplesDropLeavesOnlyWhereSupported) {
    World w = world_in(1);
    set_windows(w, {window(8, 0, 500, 230, 400), window(7, 200, 700, 800, 200)});
    w.figures = {figure_at(w, 7, 250, FigureKind::Maple, 0), figure_at(w, 7, 600, FigureKind::Maple, 0)};
    w.leaf_acc = -1e9f;
    std::size_t leaves = 0;
    for (int i = 0; i < 200; ++i) {
        w.particles.clear();
        w.step(0.1f);
        for (const Particle& p : w.particles) {
            if (p.kind != ParticleKind::Leaf) continue;
            ++leaves;
            EXPECT_GT(p.x, 500.0f) << "the maple at 250 is half covered";
        }
    }
    EXPECT_GT(leaves, 0u);
}

TEST(SnowleafFall, TheFallRate) {
    struct Case {
        std::uint8_t amount;
        float power, storm, fade;
        float flakes;  // per second
    };
    const Case cases[] = {{1, 1.0f, 0.0f, 1.0f, 95.0f},          {5, 1.0f, 0.0f, 1.0f, 95.0f * 2.1f},
                          {0, 1.0f, 0.0f, 1.0f, 95.0f * 0.45f},  {1, 0.0f, 0.0f, 1.0f, 95.0f * 0.2f},
                          {1, 1.0f, 0.5f, 1.0f, 95.0f * 2.5f},   {1, 1.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        World w = world_in(2);
        w.common.inputs.settings[Setting::Intensity] = c.amount;
        w.common.inputs.power_factor = c.power;
        w.storm_left = c.storm;
        w.season_fade = c.fade;
        w.particles.clear();
        const float before = w.snow_acc;
        w.step_sky_fall(0.1f);
        EXPECT_NEAR(static_cast<float>(w.particles.size()) + w.snow_acc - before, 0.1f * c.flakes, 1e-3f)
            << int(c.amount) << " " << c.power << " " << c.storm;
    }
}

TEST(SnowleafFall, Landings) {
    struct Case {
        ParticleKind kind;
        std::uint8_t variant;
        float size, y_before;  // the particle's y before the step, relative to the pile top
        float age;
        float deposit;
        std::size_t puffs;
    };
    const Case cases[] = {
        {ParticleKind::Snowflake, 0, 2.0f, -0.2f, 1.0f, 0.16f, 0},
        {ParticleKind::Leaf, 0, 6.0f, -0.2f, 1.0f, 1.5f, 0},
        {ParticleKind::Lump, 1, 3.0f, -0.2f, 1.0f, 1.5f, 0},
        {ParticleKind::Lump, 0, 4.0f, -0.2f, 1.0f, 9.6f, 4},         // a thrown lump bursts
        {ParticleKind::Raindrop, 0, 1.0f, -0.2f, 1.0f, 0.0f, 2},     // splashes, grows nothing
        {ParticleKind::Snowflake, 0, 2.0f, 1.0f, 1.0f, 0.0f, 0},     // already below the top
        {ParticleKind::Snowflake, 0, 2.0f, -0.2f, 0.2f, 0.0f, 0},    // too young
    };
    for (const Case& c : cases) {
        World w = world_in(2);
        set_windows(w, {window(7, 200, 700, 800, 200)});
        Particle p;
        p.kind = c.kind;
        p.variant = c.variant;
        p.size = c.size;
        p.x = 501.0f;
        p.y = 700.0f + c.y_before;
        p.vy = 0.0f;
        p.depth = 1.0f;
        p.age = c.age;
        p.life = 99.0f;
        // It crosses the pile's top this step: from y_before it moves 0.5 DIPs down.
        p.vy = 0.5f / 0.01f;
        p.vx = 0.0f;
        w.particles = {p};
        w.step_particles(0.01f);
        EXPECT_NEAR(w.find_surface(7)->cells[75], c.deposit, 1e-4f) << int(c.kind) << " " << c.y_before;
        EXPECT_EQ(count(w, ParticleKind::Puff), c.puffs) << int(c.kind);
    }
}

TEST(SnowleafFall, AFullCellPassesHalfToAnExposedNeighbour) {
    // 7 × 501 is odd: to the right; 7 × 502 even: to the left.
    struct Case {
        float x;
        std::size_t neighbour;
        bool covered;
        float gain;
    };
    for (const Case c : {Case{501.0f, 76, false, 0.75f}, Case{502.0f, 74, false, 0.75f}, Case{501.0f, 76, true, 0.0f}}) {
        World w = world_in(2);
        std::vector<tx::WindowRect> rects;
        if (c.covered) rects.push_back(window(3, 503, 600, 300, 300));
        rects.push_back(window(7, 200, 700, 800, 200));
        w.set_windows(rects);
        Surface& s = *w.find_surface(7);
        s.cells[74] = s.cells[75] = s.cells[76] = 10.0f;
        // A leaf caught on the full cell at x.
        Particle leaf;
        leaf.kind = ParticleKind::Leaf;
        leaf.x = c.x;
        leaf.y = 700.0f - 10.0f - 0.2f;
        leaf.vy = 50.0f;
        leaf.depth = 1.0f;
        leaf.age = 1.0f;
        leaf.life = 99.0f;
        w.particles = {leaf};
        w.step_particles(0.01f);
        ASSERT_TRUE(w.particles.empty());
        EXPECT_EQ(s.cells[75], 10.0f);
        EXPECT_NEAR(s.cells[c.neighbour], 10.0f + c.gain, 1e-5f) << c.x << " " << c.covered;
        EXPECT_EQ(s.cells[150 - c.neighbour], 10.0f) << "the other neighbour";
    }
}

TEST(SnowleafFall, AnOldSeasonsPileTakesNoDeposits) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    w.find_surface(7)->season = Season::Autumn;
    Particle flake;
    flake.kind = ParticleKind::Snowflake;
    flake.size = 2.0f;
    flake.x = 501.0f;
    flake.y = 699.9f;
    flake.vy = 50.0f;
    flake.depth = 1.0f;
    flake.age = 1.0f;
    flake.life = 99.0f;
    w.particles = {flake};
    w.step_particles(0.01f);
    EXPECT_EQ(w.find_surface(7)->cells[75], 0.0f);
    EXPECT_TRUE(w.particles.empty()) << "it still lands";
}

TEST(SnowleafPiles, Settling) {
    // Two exposed cells of 10 and 0 at the right end of a firm pile exchange 2.96.
    World w = world_in(2);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    Surface& s = *w.find_surface(7);
    const std::size_t n = s.cells.size();
    fill(s, 10.0f);
    s.cells[n - 2] = 0.0f;  // x = 1000, the span's end; the last cell lies beyond it
    s.relax_timer = 0.079f;
    w.step_piles(0.0011f);
    EXPECT_NEAR(s.cells[n - 3], 7.04f, 1e-3f);
    EXPECT_NEAR(s.cells[n - 2], 2.96f, 1e-3f);
    EXPECT_EQ(s.cells[n - 4], 10.0f);
    // A covered neighbour takes no part: what slides stays on the open side.
    World v = world_in(2);
    set_windows(v, {window(3, 598, 600, 406, 300), window(7, 200, 700, 800, 200)});
    Surface& c = *v.find_surface(7);
    fill(c, 0.0f);
    c.cells[99] = 10.0f;  // x = 596; 600 lies under the cover
    c.relax_timer = 0.079f;
    v.step_piles(0.0011f);
    EXPECT_EQ(c.cells[100], 0.0f);
    EXPECT_NEAR(c.cells[98] + c.cells[99], 10.0f, 1e-4f);
}

TEST(SnowleafPiles, CoveredSnowSpillsTowardsTheNearerOpening) {
    World w = world_in(2);
    // Window 3 covers 400..600 of window 7's top (200..1000): cells nearer 400 spill left.
    set_windows(w, {window(3, 400, 600, 200, 300), window(7, 200, 700, 800, 200)});
    Surface& s = *w.find_surface(7);
    fill(s, 3.0f);
    s.cells[60] = 0.6f;  // x = 440: stays
    s.relax_timer = 0.079f;
    w.particles.clear();
    w.step_piles(0.0011f);
    std::size_t emptied = 0;
    for (std::size_t i = 50; i <= 100; ++i) emptied += s.cells[i] == 0.0f ? 1 : 0;
    EXPECT_EQ(emptied, 14u) << "14 cells a pass";
    EXPECT_EQ(s.cells[60], 0.6f);
    EXPECT_GE(s.jolt, 1.0f);
    ASSERT_FALSE(w.particles.empty());
    for (const Particle& p : w.particles) EXPECT_LT(p.vx, 0.0f) << "towards 400";
    // Off the monitor's left edge nothing spills.
    World v = world_in(2);
    set_windows(v, {window(3, -300, 600, 400, 300), window(7, -200, 700, 800, 200)});
    Surface& o = *v.find_surface(7);
    fill(o, 3.0f);
    o.relax_timer = 0.079f;
    v.step_piles(0.0011f);
    EXPECT_EQ(o.cells[10], 3.0f);
}

TEST(SnowleafPiles, ShakingAndForgetting) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    fill(*w.find_surface(7), 3.0f);
    fill(w.common.surfaces[0], 3.0f);
    w.find_surface(7)->velocity = {400, 0};
    w.common.surfaces[0].velocity = {400, 0};
    steps(w, 10);
    EXPECT_LT(w.find_surface(7)->pile_sum(), 0.9f * 3.0f * 202.0f);
    EXPECT_GT(w.common.surfaces[0].pile_sum(), 0.99f * 3.0f * 482.0f) << "the ground line never sheds by motion";
    // Unlisted, a window's surface waits 15 minutes for it; the ground is never forgotten.
    set_windows(w, {});
    w.find_surface(7)->vanish_age = 899.96f;
    w.step(0.05f);
    EXPECT_EQ(w.find_surface(7), nullptr);
    EXPECT_EQ(w.common.surfaces.size(), 1u);
}

TEST(SnowleafPiles, APointerBrushesByThePilesSeason) {
    struct Case {
        std::uint8_t season;
        float speed;
        bool seen, brushed;
    };
    for (const Case c : {Case{1, 200, true, true}, Case{2, 200, true, false}, Case{2, 400, true, true},
                         Case{1, 2000, false, false}}) {
        World w = world_in(c.season);
        set_windows(w, {window(7, 200, 700, 800, 200)});
        Surface& s = *w.find_surface(7);
        fill(s, 5.0f);
        w.common.pointer.seen = c.seen;
        w.common.pointer.x = 500;
        w.common.pointer.y = 690;
        w.common.pointer.velocity = {c.speed, 0};
        w.step_piles(0.016f);
        EXPECT_EQ(s.cells[75] < 5.0f, c.brushed) << int(c.season) << " " << c.speed;
        EXPECT_EQ(s.cells[40], 5.0f) << "46 DIPs around the pointer";
    }
    // An old season's pile only melts.
    World w = world_in(2);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    Surface& s = *w.find_surface(7);
    s.season = Season::Autumn;
    fill(s, 5.0f);
    w.step_piles(0.1f);
    EXPECT_NEAR(s.cells[40], 5.0f - 0.1f * (1.2f + 7.5f), 1e-4f);
    fill(s, 0.001f);
    w.step_piles(0.1f);
    EXPECT_EQ(s.season, Season::Winter) << "melted away, it takes the season in force";
}

TEST(SnowleafHand, TheSnowballOnItsSpring) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    Surface& s = *w.find_surface(7);
    fill(s, 4.0f);
    ASSERT_TRUE(w.pointer_down(500, 690));
    fill(s, 4.0f);  // the scoop's hollow filled again
    // Held inside the pile it sits on the pile, not at the pointer.
    w.pointer_move(500, 705);
    steps(w, 60);
    EXPECT_EQ(w.hand.state, HandState::Resting);
    EXPECT_NEAR(w.hand.ball_y, 696.0f - 0.92f * w.hand.radius, 0.5f);
    // Rolled along, it grows; a 5 DIP step takes 0.6 of each cell under it.
    const float r0 = w.hand.target_radius;
    const float before = s.cells[100];
    w.hand.ball_x = 600.0f;
    w.pointer_move(650, 705);
    w.step(1.0f / 60.0f);
    EXPECT_GT(w.hand.target_radius, r0);
    const float dx = w.hand.ball_x - 600.0f;
    ASSERT_GE(dx, 5.0f);
    EXPECT_NEAR(s.cells[s.cell_index(w.hand.ball_x)], 0.4f * before, 1e-3f);
    // Lifted well above any pile it hangs from the pointer and picks nothing up.
    w.pointer_move(500, 400);
    steps(w, 60);
    EXPECT_EQ(w.hand.state, HandState::Hanging);
    const std::vector<float> cells = s.cells;
    w.pointer_move(700, 400);
    steps(w, 30);
    EXPECT_EQ(s.cells, cells);
    // A ball of 30 no longer grows but still rolls.
    w.hand.target_radius = w.hand.radius = 30.0f;
    w.pointer_move(300, 705);
    const float roll = w.hand.roll;
    w.particles.clear();
    steps(w, 30);
    EXPECT_EQ(w.hand.target_radius, 30.0f);
    EXPECT_NE(w.hand.roll, roll);
    EXPECT_EQ(count(w, ParticleKind::Puff), 0u);
}

TEST(SnowleafHand, LeavesNeverRest) {
    World w = world_in(1);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    fill(*w.find_surface(7), 4.0f);
    ASSERT_TRUE(w.pointer_down(500, 690));
    w.pointer_move(500, 710);
    steps(w, 60);
    EXPECT_EQ(w.hand.state, HandState::Hanging);
    EXPECT_NEAR(w.hand.ball_y, 710.0f, 0.5f);
}

}  // namespace
