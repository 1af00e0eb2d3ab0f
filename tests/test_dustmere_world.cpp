// The town's record and its surfaces: construction and the generator, window tops that follow,
// resample and shed their sand, the visible spans, the sand columns' rules, the particle cap
// and the scenery's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;
using dustmere::Spill;

TEST(DustmereWorld, ANewTownAndItsGenerator) {
    World a = World::create(1920.0f, 1080.0f, 0x5EED0000);
    World b = World::create(1920.0f, 1080.0f, 0x5EED0001);
    World c = World::create(1920.0f, 1080.0f, 0x5EED0002);
    // Monitors 0 and 1 share a sequence; 0 and 2 do not.
    EXPECT_EQ(a.common.rng.state, b.common.rng.state);
    EXPECT_NE(a.common.rng.state, c.common.rng.state);
    EXPECT_EQ(a.common.rng.next_u64(), b.common.rng.next_u64());

    ASSERT_EQ(a.common.surfaces.size(), 1u);
    const Surface& g = a.common.surfaces[0];
    EXPECT_EQ(g.id, GROUND_ID);
    EXPECT_TRUE(g.seen);
    EXPECT_EQ(g.y, 1080.0f);
    ASSERT_EQ(g.spans.size(), 1u);
    EXPECT_EQ(g.spans[0].x0, 0.0f);
    EXPECT_EQ(g.spans[0].x1, 1920.0f);
    EXPECT_EQ(g.sand.size(), 482u);
    for (const float v : g.sand) EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(a.standoff || a.brawl || a.campfire || a.fleeing_rider || a.mad_horse.active);
    EXPECT_EQ(a.autoplay.timer, 45.0f);
    EXPECT_EQ(a.tumbleweed_timer, 25.0f);
    EXPECT_EQ(a.status()[0] + a.status()[1] + a.status()[2], 0u);
}

TEST(DustmereWorld, SandColumnsBySurfaceWidth) {
    struct Case {
        float w;
        std::size_t columns;
    };
    const Case cases[] = {{0.0f, 3},    {1.0f, 3},     {4.0f, 3},
                          {5.0f, 4},    {1920.0f, 482}, {-50.0f, 3},
                          {std::numeric_limits<float>::quiet_NaN(), 3},
                          {1e9f, dustmere::MAX_SAND_COLUMNS}, {std::numeric_limits<float>::infinity(), dustmere::MAX_SAND_COLUMNS}};
    for (const Case& c : cases) EXPECT_EQ(dustmere::sand_columns(c.w), c.columns) << c.w;
}

TEST(DustmereWorld, WindowTopsFollowTheirWindows) {
    World w = quiet_world();
    set_windows(w, {window(7, 100, 300, 400, 300)});
    Surface* s = &surface(w, 7);
    EXPECT_EQ(s->sand.size(), 102u);
    EXPECT_EQ(s->velocity.x, 0.0f) << "the first report has no velocity";
    for (float& v : s->sand) v = 5.0f;
    // Dragged sideways at 600 DIPs/s: the sand rides along and the velocity tends to the drag's.
    for (int i = 1; i <= 20; ++i) {
        w.common.clock += 0.05;
        set_windows(w, {window(7, 100.0f + 30.0f * static_cast<float>(i), 300, 400, 300)});
    }
    s = &surface(w, 7);
    EXPECT_NEAR(s->velocity.x, 600.0f, 1.0f);
    for (const float v : s->sand) EXPECT_EQ(v, 5.0f);

    // Narrowed from the right by 40: what lies beyond the new end flies right as spilled sand.
    w.particles.clear();
    const float left = s->x;
    set_windows(w, {window(7, left, 300, 360, 300)});
    s = &surface(w, 7);
    EXPECT_EQ(s->sand.size(), 92u);
    for (std::size_t j = 0; j + 2 < s->sand.size(); ++j) EXPECT_NEAR(s->sand[j], 5.0f, 1e-4f) << j;
    ASSERT_FALSE(w.particles.empty());
    for (const Particle& p : w.particles) {
        EXPECT_EQ(p.kind, ParticleKind::SpilledSand);
        EXPECT_GT(p.x, left + 355.0f);
        EXPECT_GT(p.vx, 0.0f);
    }

    // Widening a window without sand only appends empty columns.
    set_windows(w, {window(8, 0, 100, 100, 50)});
    set_windows(w, {window(8, 0, 100, 300, 50)});
    EXPECT_EQ(surface(w, 8).sand.size(), 77u);
    for (const float v : surface(w, 8).sand) EXPECT_EQ(v, 0.0f);

    // Rects that are not finite or have no area make no surface.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    set_windows(w, {window(9, nan, 10, 100, 100), window(10, 0, 10, std::numeric_limits<float>::infinity(), 100),
                    window(11, 0, 10, 0, 100)});
    EXPECT_EQ(w.find_surface(9), nullptr);
    EXPECT_EQ(w.find_surface(10), nullptr);
    EXPECT_EQ(w.find_surface(11), nullptr);
    EXPECT_EQ(fixtures::world_fault(w), "");
}

TEST(DustmereWorld, AClosedWindowSpillsItsSand) {
    World w = quiet_world();
    set_windows(w, {window(7, 100, 300, 400, 300)});
    for (float& v : surface(w, 7).sand) v = 10.0f;
    w.window_closed(7);
    EXPECT_EQ(w.find_surface(7), nullptr);
    // Five grains a column (ceil(10 / 1.6) = 7, at most 5), alternating sides, 150 in all.
    EXPECT_EQ(w.particles.size(), 150u);
    std::size_t right = 0;
    for (std::size_t i = 0; i < 30; ++i) right += w.particles[i].vx > 0.0f ? 1 : 0;
    EXPECT_EQ(right, 15u) << "even columns to the left, odd ones to the right";

    // Gone unlisted for 2 s or more, it takes its sand along.
    World q = quiet_world();
    set_windows(q, {window(7, 100, 300, 400, 300)});
    for (float& v : surface(q, 7).sand) v = 10.0f;
    set_windows(q, {});
    steps(q, 130);
    q.particles.clear();
    q.window_closed(7);
    EXPECT_EQ(count_kind(q, ParticleKind::SpilledSand), 0u);
}

TEST(DustmereWorld, VisibleSpans) {
    World w = quiet_world();
    // 2 covers the top of 1 exactly at its bottom edge; 3 lies with its top on 1's top.
    set_windows(w, {window(2, 200, 100, 100, 200), window(3, 500, 300, 100, 100), window(1, 0, 300, 800, 200),
                    window(5, 1000, 250, 100, 100), window(6, 1190, 200, 10, 150), window(4, 900, 300, 302, 100),
                    window(8, 50, -20, 300, 100)});
    const auto spans = [&](std::uint64_t id) { return surface(w, id).spans; };
    ASSERT_EQ(spans(1).size(), 2u);
    EXPECT_EQ(spans(1)[0].x1, 200.0f);
    EXPECT_EQ(spans(1)[1].x0, 300.0f);
    EXPECT_EQ(spans(1)[1].x1, 800.0f) << "a window whose top lies on the edge does not cover it";
    // Window 4 [900, 1202] is cut by 5 [1000, 1100] and 6 [1190, 1200]: [900, 1000], [1100, 1190]
    // and the 2-DIP rest [1200, 1202], which is dropped.
    ASSERT_EQ(spans(4).size(), 2u);
    EXPECT_EQ(spans(4)[1].x1, 1190.0f);
    EXPECT_TRUE(spans(8).empty()) << "a top above the monitor has no spans";
}

TEST(DustmereWorld, SandDepthAndStandingHeight) {
    World w = quiet_world();
    Surface& g = surface(w, GROUND_ID);
    g.sand[10] = 8.0f;
    g.sand[11] = 4.0f;
    EXPECT_FLOAT_EQ(dustmere::sand_depth(g, 40.0f), 8.0f);
    EXPECT_FLOAT_EQ(dustmere::sand_depth(g, 42.0f), 6.0f);
    EXPECT_EQ(dustmere::sand_depth(g, -1.0f), 0.0f);
    EXPECT_EQ(dustmere::sand_depth(g, 1e30f), 0.0f);
    EXPECT_FLOAT_EQ(w.stand_y_at(GROUND_ID, 42.0f, 0.0f), 1032.0f - 3.0f) << "feet sink half way into the sand";
    EXPECT_EQ(w.stand_y_at(99, 42.0f, 777.0f), 777.0f);
}

TEST(DustmereWorld, DepositsAndTheirCap) {
    World w = quiet_world();
    Surface& g = surface(w, GROUND_ID);
    // Below the cap the column takes it all; at 22 half goes to a neighbour by the parity of
    // the integer part of 7x, and on the first or last column it is lost.
    w.deposit_sand(g, 40.5f, 2.0f);
    EXPECT_FLOAT_EQ(g.sand[10], 2.0f);
    g.sand[10] = 22.0f;
    w.deposit_sand(g, 40.0f, 2.0f);  // 280: even, to the left
    EXPECT_FLOAT_EQ(g.sand[9], 1.0f);
    w.deposit_sand(g, 40.2f, 2.0f);  // 281: odd, to the right
    EXPECT_FLOAT_EQ(g.sand[11], 1.0f);
    EXPECT_FLOAT_EQ(g.sand[10], 22.0f);
    g.sand[0] = 22.0f;
    w.deposit_sand(g, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(g.sand[0], 22.0f);
    EXPECT_FLOAT_EQ(g.sand[1], 0.0f);
}

TEST(DustmereWorld, ParticleCapAndPuffs) {
    World w = quiet_world();
    w.dust_puffs(500.0f, 900.0f, 3, 1.0f);
    ASSERT_EQ(w.particles.size(), 3u);
    for (const Particle& p : w.particles) {
        EXPECT_EQ(p.kind, ParticleKind::DustPuff);
        EXPECT_LE(p.vy, -5.0f);
        EXPECT_GE(p.vy, -34.0f);
        EXPECT_GE(p.size, 2.2f);
        EXPECT_LE(p.size, 5.0f);
    }
    w.particles.resize(dustmere::MAX_PARTICLES);
    std::uint64_t rng = w.common.rng.state;
    w.push_particle(ParticleKind::Spark, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(w.particles.size(), dustmere::MAX_PARTICLES);
    for (int i = 0; i < 3; ++i) tx::rng_next_u64(rng);
    EXPECT_EQ(w.common.rng.state, rng) << "a dropped push still takes its three draws";
    // A hat knocked off at the cap: the person still goes down, the draws are still taken.
    Person& p = add_person(w, 600.0f);
    rng = w.common.rng.state;
    w.knock_hat_off(w.people.size() - 1, 1.0f);
    for (int i = 0; i < 3; ++i) tx::rng_next_u64(rng);
    EXPECT_EQ(w.common.rng.state, rng);
    EXPECT_FALSE(p.alive);
    EXPECT_EQ(p.hat_on, 0);
    EXPECT_EQ(w.particles.size(), dustmere::MAX_PARTICLES);
}

TEST(DustmereWorld, TheSceneryLayout) {
    // Seeds of many towns: at most seven spots, one saloon where it fits, no entry twice, and
    // spacings kept on the surface.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        World w = World::create(1920.0f, 1080.0f, seed);
        tx::set_ground(w, 1032.0f);
        w.place_scenery();
        ASSERT_LE(w.scenery.size(), 7u);
        ASSERT_FALSE(w.scenery.empty());
        EXPECT_EQ(w.scenery[0].kind, dustmere::PropKind::Saloon);
        std::set<int> entries;
        for (std::size_t i = 0; i < w.scenery.size(); ++i) {
            const dustmere::ScenerySpot& s = w.scenery[i];
            EXPECT_TRUE(entries.insert(static_cast<int>(s.kind) * 3 + s.variant).second) << "an entry twice";
            float hs = 0.0f;
            for (const dustmere::PropInfo& p : dustmere::PROPS)
                if (p.kind == s.kind && p.variant == s.variant) hs = p.spacing;
            for (std::size_t j = 0; j < i; ++j) {
                float ho = 0.0f;
                for (const dustmere::PropInfo& p : dustmere::PROPS)
                    if (p.kind == w.scenery[j].kind && p.variant == w.scenery[j].variant) ho = p.spacing;
                EXPECT_GE(std::fabs(s.x - w.scenery[j].x), hs + ho + 20.0f);
            }
            EXPECT_DOUBLE_EQ(s.born, w.common.clock + 0.2 * static_cast<double>(i));
        }
    }
    // With no visible stretch wider than twice 82.8 DIPs there is no saloon; small props fit.
    World w = quiet_world();
    set_windows(w, {window(1, 160, 500, 1760, 540)});  // the ground visible over [0, 160]
    w.place_scenery();
    for (const dustmere::ScenerySpot& s : w.scenery) EXPECT_NE(s.kind, dustmere::PropKind::Saloon);
    // A stretch of exactly twice the margin is no candidate.
    set_windows(w, {window(1, 40, 500, 1880, 540)});
    EXPECT_FALSE(w.random_ground_point(20.0f));
    EXPECT_TRUE(w.random_ground_point(19.9f));
}

TEST(DustmereWorld, ASpotStandsOnVisibleGround) {
    World w = quiet_world();
    w.scenery.push_back({GROUND_ID, 600.0f, 0.0, 0.0f, dustmere::PropKind::Saloon, 0});
    auto a = w.spot_anchor(w.scenery[0]);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->on_visible);
    surface(w, GROUND_ID).sand[150] = 10.0f;
    EXPECT_FLOAT_EQ(w.spot_anchor(w.scenery[0])->y, 1032.0f - 4.5f) << "props sink 0.45 of the sand";
    // A window reaching down over the saloon's right end.
    set_windows(w, {window(1, 670, 600, 400, 440)});
    a = w.spot_anchor(w.scenery[0]);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->on_visible);
    EXPECT_FALSE(w.visible_saloon());
}

}  // namespace
