// The town's frame: its paced and slowed time, the wind, the blown sand, the particles' motion
// and landing, and the sand's upkeep (relaxing, squeezing out, shaking, brushing, forgetting).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;

Particle particle(ParticleKind kind, float x, float y, float vy, float size = 2.0f, float depth = 1.0f) {
    Particle p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.vy = vy;
    p.size = size;
    p.depth = depth;
    p.life = 99.0f;
    p.age = 0.3f;
    return p;
}

TEST(DustmereStep, TheTownsTime) {
    struct Case {
        float speed, dt;
        double advance;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {{1.0f, 0.5f, 0.1},  {1.5f, 0.016f, 0.024}, {4.0f, 0.1f, 0.4},  {9.0f, 0.1f, 0.4},
                          {0.0f, 0.1f, 0.001}, {1.0f, -1.0f, 0.0},   {1.0f, nan, 0.0},   {nan, 0.1f, 0.001}};
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.speed = c.speed;
        w.step(c.dt);
        EXPECT_NEAR(w.common.clock, c.advance, 1e-6) << c.speed << " " << c.dt;
    }
    // Half a grain a 16 ms frame at the normal wind and full power; power saving halves it and
    // counts as no less than 0.3.
    const float powers[][2] = {{1.0f, 0.512f}, {0.5f, 0.256f}, {0.1f, 0.1536f}};
    for (const auto& pw : powers) {
        World w = quiet_world();
        w.common.inputs.settings[dustmere::Setting::Wind] = 1;
        w.common.inputs.power_factor = pw[0];
        w.step(0.016f);
        EXPECT_NEAR(w.sand_budget, pw[1], 1e-4f) << pw[0];
    }
}

TEST(DustmereStep, SlowMotionWhileTheGunsComeOut) {
    World w = quiet_world();
    dustmere::Standoff so;
    so.phase = dustmere::StandoffPhase::Draw;
    w.standoff = so;
    w.step(0.1f);
    EXPECT_NEAR(w.time_scale, 1.0f - 0.62f * (1.0f - std::exp(-0.9f)), 1e-4f);
    EXPECT_NEAR(w.common.clock, 0.1 * w.time_scale, 1e-6);
    // In the shots past 0.9 s it climbs back, never jumping.
    so.phase = dustmere::StandoffPhase::Shots;
    so.clock = 0.95f;
    w.standoff = so;
    const float before = w.time_scale;
    w.step(0.05f);
    EXPECT_GT(w.time_scale, before);
    EXPECT_LT(w.time_scale, 1.0f);
}

TEST(DustmereStep, TheWindByLevelGustAndNoon) {
    // At level 0 with no gust the wind never leaves the band its target moves in (6.3 +- 18 on
    // the side of wind_dir); high noon makes all of it a fifth.
    for (const bool noon : {false, true}) {
        World w = quiet_world();
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 20000; ++i) {
            if (noon) w.noon_timer = 26.0f;
            w.step(0.1f);
            lo = std::fmin(lo, w.wind);
            hi = std::fmax(hi, w.wind);
        }
        const float k = noon ? 0.2f : 1.0f;
        EXPECT_GE(lo, -11.7f * k - 0.01f);
        EXPECT_LE(hi, 24.3f * k + 0.01f);
        EXPECT_GT(hi - lo, 20.0f * k) << "it does move";
    }
    // A 6 s gust starts at 0.35 of its strength, peaks at 3 s and dies away.
    World w = quiet_world();
    w.play(1);
    float peak = 0.0f;
    for (int i = 0; i < 70; ++i) {
        w.step(0.1f);
        peak = std::fmax(peak, std::fabs(w.wind));
    }
    EXPECT_GT(peak, 100.0f);
    EXPECT_EQ(w.gust_timer, 0.0f);
}

TEST(DustmereStep, BlownSandComesFromTheSkyAndTheUpwindEdge) {
    World w = quiet_world();
    w.common.inputs.settings[dustmere::Setting::Wind] = 2;
    w.wind = -60.0f;
    w.step(0.1f);
    ASSERT_GT(w.particles.size(), 3u);
    for (const Particle& p : w.particles) {
        ASSERT_EQ(p.kind, ParticleKind::BlownSand);
        if (p.y > 0.0f) EXPECT_GT(p.x, w.common.width + 70.0f) << "from the right when the wind blows left";
        else EXPECT_LT(p.y, 0.0f);
        EXPECT_GE(p.depth, 0.15f);
    }
    // A full list still drains the budget, and takes no grain.
    World full = quiet_world();
    full.common.inputs.settings[dustmere::Setting::Wind] = 2;
    full.particles.assign(dustmere::MAX_PARTICLES, particle(ParticleKind::Tracer, 100.0f, 100.0f, 0.0f));
    full.step(0.1f);
    EXPECT_EQ(full.particles.size(), dustmere::MAX_PARTICLES);
    EXPECT_LT(full.sand_budget, 1.0f);
    EXPECT_EQ(count_kind(full, ParticleKind::BlownSand), 0u);
}

TEST(DustmereStep, GrainsLandInTheColumns) {
    struct Case {
        ParticleKind kind;
        float depth, size;
        float added;  // to the column under the grain
    };
    const Case cases[] = {
        {ParticleKind::BlownSand, 0.5f, 2.0f, 0.0f},    // far: blows through
        {ParticleKind::BlownSand, 0.51f, 2.0f, 0.76f},  // near: 0.38 x size
        {ParticleKind::SpilledSand, 1.0f, 2.0f, 2.4f},  // 0.6 x size^2, with three puffs
    };
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.settings[dustmere::Setting::Wind] = 0;
        w.particles.push_back(particle(c.kind, 502.0f, 1031.0f, 20.0f, c.size, c.depth));
        const Surface& g = surface(w, GROUND_ID);
        step_until(w, [&] { return g.sand[125] > 0.0f; }, 0.5f);
        EXPECT_NEAR(g.sand[125], c.added, 1e-4f) << static_cast<int>(c.kind) << " " << c.depth;
        if (c.kind == ParticleKind::SpilledSand) {
            std::size_t up = 0;
            for (const Particle& p : w.particles)
                if (p.kind == ParticleKind::DustPuff && p.vy < 0.0f) ++up;
            EXPECT_GE(up, 3u);
        }
    }
    // Crossing the top in one long step lands; starting already more than 0.5 below does not.
    World w = quiet_world();
    w.particles.push_back(particle(ParticleKind::SpilledSand, 502.0f, 1031.0f, 500.0f));
    w.particles.push_back(particle(ParticleKind::SpilledSand, 700.0f, 1033.0f, 10.0f));
    w.step(0.1f);
    EXPECT_GT(surface(w, GROUND_ID).sand[125], 2.0f);
    EXPECT_EQ(surface(w, GROUND_ID).sand[175], 0.0f);
    // On the crest of the deepest dune of a surface (the landing test skips a surface whose
    // sand a grain surely lies above): a grain just reaching the top of the pile lands on it.
    World d = quiet_world();
    d.common.inputs.settings[dustmere::Setting::Wind] = 0;
    Surface& ground = surface(d, GROUND_ID);
    for (std::size_t k = 120; k <= 130; ++k) ground.sand[k] = 19.0f;
    ground.sand[125] = 20.0f;
    const float crest = ground.y - 20.0f;
    d.particles.push_back(particle(ParticleKind::BlownSand, 500.0f, crest - 0.05f, 6.0f));
    d.step(1.0f / 60.0f);
    EXPECT_GT(surface(d, GROUND_ID).sand[125], 20.0f);
}

TEST(DustmereStep, HatsCasingsAndTheBounds) {
    World w = quiet_world();
    Surface& g = surface(w, GROUND_ID);
    for (float& v : g.sand) v = 8.0f;
    Particle hat = particle(ParticleKind::FlyingHat, 500.0f, 1000.0f, 300.0f);
    hat.life = 6.0f;
    w.particles.push_back(hat);
    w.particles.push_back(particle(ParticleKind::Tracer, -321.0f, 500.0f, 0.0f));
    w.particles.push_back(particle(ParticleKind::Tracer, 500.0f, 1120.0f, 0.0f));
    w.step(1.0f / 60.0f);
    EXPECT_EQ(count_kind(w, ParticleKind::Tracer), 1u) << "left of -320 goes, height + 40 stays";
    ASSERT_TRUE(step_until(w, [&] { return w.particles.front().vy == 0.0f; }, 1.0f));
    const Particle& landed = w.particles.front();
    EXPECT_FLOAT_EQ(landed.y, 1032.0f - 4.0f - 2.0f) << "2 DIPs above half the sand";
    const float life = landed.life;
    EXPECT_NEAR(life - landed.age, 3.5f, 1e-4f);
    steps(w, 180);
    EXPECT_EQ(count_kind(w, ParticleKind::FlyingHat), 1u) << "it lies still";
    steps(w, 60);
    EXPECT_EQ(count_kind(w, ParticleKind::FlyingHat), 0u);
}

TEST(DustmereStep, SandRelaxesIntoDunes) {
    World w = quiet_world();
    Surface& g = surface(w, GROUND_ID);
    for (std::size_t k = 0; k < g.sand.size(); ++k) g.sand[k] = k <= 100 ? 10.0f : 5.0f;
    w.step(0.1f);
    EXPECT_NEAR(g.sand[100], 8.96f, 1e-4f);
    EXPECT_NEAR(g.sand[101], 6.04f, 1e-4f);
    for (float& v : g.sand) v = 30.0f;
    g.relax_timer = 0.0f;
    w.step(0.1f);
    EXPECT_NEAR(g.sand[200], 26.0f, 1e-4f);
}

TEST(DustmereStep, SandUnderAHigherWindowIsSqueezedOut) {
    World w = quiet_world();
    set_windows(w, {window(1, 100, 300, 400, 300)});
    for (float& v : surface(w, 1).sand) v = 5.0f;
    // A window comes down over the middle of the first's top.
    set_windows(w, {window(2, 200, 200, 200, 200), window(1, 100, 300, 400, 300)});
    w.particles.clear();
    w.step(0.1f);
    const Surface& s = surface(w, 1);
    std::size_t emptied = 0;
    for (std::size_t k = 0; k < s.sand.size(); ++k) {
        const float x = s.x + 4.0f * static_cast<float>(k);
        if (x > 200.0f && x < 400.0f && s.sand[k] == 0.0f) ++emptied;
    }
    EXPECT_EQ(emptied, 14u) << "at most 14 columns a tick";
    std::size_t grains = 0;
    for (const Particle& p : w.particles) {
        if (p.kind != ParticleKind::SpilledSand) continue;
        ++grains;
        EXPECT_LT(p.vx, 0.0f) << "toward the nearer visible part, on the left";
    }
    EXPECT_EQ(grains, 14u * 4u);
    for (int i = 0; i < 20; ++i) w.step(0.1f);
    for (std::size_t k = 0; k < s.sand.size(); ++k) {
        const float x = s.x + 4.0f * static_cast<float>(k);
        if (x > 201.0f && x < 399.0f) {
            EXPECT_LT(s.sand[k], 0.6f) << k;
        }
    }
}

TEST(DustmereStep, AFastWindowShakesItsSandOffAndAFastPointerBrushesIt) {
    World w = quiet_world();
    set_windows(w, {window(1, 100, 300, 400, 300)});
    Surface& s = surface(w, 1);
    for (float& v : s.sand) v = 5.0f;
    s.velocity = {3000.0f, 0.0f};
    s.relax_timer = -1.0f;
    w.particles.clear();
    w.step(0.1f);
    std::size_t halved = 0;
    for (const float v : s.sand) halved += std::fabs(v - 2.5f) < 1e-4f ? 1 : 0;
    EXPECT_GE(halved, s.sand.size() - 1) << "every column loses half (one may have settled first)";
    EXPECT_GE(count_kind(w, ParticleKind::DustPuff), s.sand.size() - 1);

    // 600 DIPs/s along the ground: 0.42 of the column under the pointer a frame, less with
    // distance, none from 46 DIPs.
    World q = quiet_world();
    Surface& g = surface(q, GROUND_ID);
    for (float& v : g.sand) v = 10.0f;
    q.pointer = tx::Vec2{800.0f, 1030.0f};
    q.common.pointer.velocity = {600.0f, 0.0f};
    q.step(1.0f / 60.0f);
    EXPECT_NEAR(g.sand[200], 5.8f, 1e-4f);
    EXPECT_NEAR(g.sand[205], 10.0f - (1.0f - 20.0f / 46.0f) * 4.2f, 1e-4f);
    EXPECT_FLOAT_EQ(g.sand[212], 10.0f);
    EXPECT_FLOAT_EQ(g.sand[188], 10.0f);
}

TEST(DustmereStep, AMinimisedWindowKeepsItsSandFifteenMinutes) {
    World w = quiet_world();
    set_windows(w, {window(1, 100, 300, 400, 300)});
    for (float& v : surface(w, 1).sand) v = 5.0f;
    set_windows(w, {});
    for (int i = 0; i < 8990; ++i) w.step(0.1f);
    ASSERT_NE(w.find_surface(1), nullptr);
    EXPECT_FLOAT_EQ(surface(w, 1).sand[10], 5.0f) << "nothing lands on or leaves a missing surface";
    w.particles.clear();
    for (int i = 0; i < 20; ++i) w.step(0.1f);
    EXPECT_EQ(w.find_surface(1), nullptr);
    EXPECT_EQ(count_kind(w, ParticleKind::SpilledSand), 0u) << "dropped silently";
    // When it comes back before that, its first velocity sample is none.
    World q = quiet_world();
    set_windows(q, {window(1, 100, 300, 400, 300)});
    set_windows(q, {});
    q.step(0.1f);
    set_windows(q, {window(1, 900, 300, 400, 300)});
    EXPECT_EQ(surface(q, 1).velocity.x, 0.0f);
}

}  // namespace
