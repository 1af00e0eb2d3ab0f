// The blossom world's frame: the clock and the pace, the wind, the automatic plays, the sky
// objects, the sources of petals and fireflies, how particles move and land, and how the piles
// deposit, spill off covered stretches, fly off fast windows and are swept by the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "petalune_helpers.h"

using namespace petalune;
using petalune_test::count_kind;
using petalune_test::quiet_world;
using petalune_test::window;

namespace {

Particle falling(ParticleKind kind, float x, float y, float vy, float nearness = 1.0f) {
    Particle p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.vy = vy;
    p.life = 99.0f;
    p.nearness = nearness;
    return p;
}

// A window at (100, 500), 400 wide, alone on the desktop.
World world_with_window(std::uint64_t id = 4) {
    World w = quiet_world();
    const tx::WindowRect r = window(id, 100, 500, 400, 300);
    w.set_windows(std::span(&r, 1));
    return w;
}

}  // namespace

TEST(PetaluneStep, TheClockAndThePace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float dt, pace;
        double advance;
    };
    const Case cases[] = {{1.0f, 1.0f, 0.1},   {0.05f, 0.0f, 0.0005}, {0.05f, 10.0f, 0.2},
                          {-1.0f, 1.0f, 0.0},  {nan, 1.0f, 0.0},      {0.05f, nan, 0.0005}};
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.speed = c.pace;
        const double before = w.common.clock;
        w.step(c.dt);
        EXPECT_NEAR(w.common.clock - before, c.advance, 1e-7) << c.dt << " at pace " << c.pace;
    }
}

TEST(PetaluneStep, SkyPetalsAndFireflies) {
    struct Case {
        std::uint8_t amount;
        float power, hour;
        std::size_t petals, glows;  // made in 5.1 s
    };
    const Case cases[] = {
        {0, 1.0f, 12.0f, 142, 0},   // 27.9 a second
        {0, 0.5f, 12.0f, 71, 0},    // on battery half as many
        {2, 1.0f, 12.0f, 664, 0},
        {0, 1.0f, 19.0f, 142, 0},   // night 0.5: not yet fireflies
        {0, 1.0f, 23.0f, 142, 8},   // 1.6 a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        World w = quiet_world();
        w.common.inputs.settings[petalune::Setting::Intensity] = c.amount;
        w.common.inputs.power_factor = c.power;
        w.common.inputs.hour = c.hour;
        // No scenery, so that the tree sheds nothing, and no window top the petals reach.
        const tx::WindowRect r = window(1, 0, 1000, 1920, 80);
        w.set_windows(std::span(&r, 1));
        petalune_test::steps(w, 51, 0.1f);
        // The budget carries its fraction in a float: a petal either way over the run.
        EXPECT_NEAR(static_cast<double>(count_kind(w, ParticleKind::Petal) + count_kind(w, ParticleKind::Leaf)),
                    static_cast<double>(c.petals), 1.0);
        EXPECT_EQ(count_kind(w, ParticleKind::Glow), c.glows);
    }
}

TEST(PetaluneStep, AutomaticPlaysOnlyWhileTheUserIsAway) {
    World w = quiet_world();
    w.common.inputs.settings[petalune::Setting::Ninjas] = 0;
    w.common.inputs.autoplay = true;
    w.common.inputs.hour = 12.0f;
    petalune_test::steps(w, 3000, 0.1f);
    EXPECT_EQ(w.autoplay.timer, 40.0f) << "the timer stands while the user works";
    EXPECT_EQ(w.gusts + w.fly_pasts, 0u);
    w.common.inputs.idle_secs = 10.0f;
    petalune_test::steps(w, 399, 0.1f);
    EXPECT_EQ(w.gusts + w.fly_pasts, 0u);
    petalune_test::steps(w, 2, 0.1f);
    EXPECT_EQ(w.gusts + w.fly_pasts, 1u) << "one of gust, gust, storm and cranes after 40 s away";
    EXPECT_GE(w.autoplay.timer, 29.8f);
    EXPECT_LE(w.autoplay.timer, 85.0f);
}

TEST(PetaluneStep, TheWindOfAGustAndAStorm) {
    World w = quiet_world();
    w.common.clock = 123.4;
    const float breeze = w.wind_target();
    EXPECT_LE(std::fabs(breeze), 31.0f);
    w.gust_dir = -1.0f;
    w.gust_timer = 6.0f;
    EXPECT_NEAR(w.wind_target() - breeze, -91.0f, 0.01f);
    w.gust_timer = 3.0f;
    EXPECT_NEAR(w.wind_target() - breeze, -260.0f, 0.01f);
    w.gust_timer = 0.0f;
    w.storm_timer = 5.0f;
    EXPECT_NEAR(w.wind_target() - breeze, -110.0f, 0.01f);
    // The wind follows its target at the rate 1.2 a second.
    w.storm_timer = 0.0f;
    w.gust_timer = 3.0f;
    w.wind = 0.0f;
    w.step(0.1f);
    EXPECT_NEAR(w.wind, 0.12f * w.wind_target(), 1.0f);
}

TEST(PetaluneStep, SkyLanternsNotYetReleased) {
    World w = quiet_world();
    w.flyers.push_back(Flyer{{500.0f, 1100.0f}, {0.0f, -40.0f}, -0.1f, 0.0f, FlyerKind::Lantern});
    w.flyers.push_back(Flyer{{-400.0f, 1100.0f}, {0.0f, -40.0f}, -0.1f, 0.0f, FlyerKind::Lantern});
    w.step(0.05f);
    ASSERT_EQ(w.flyers.size(), 1u) << "one that starts outside the bounds is culled";
    EXPECT_EQ(w.flyers[0].pos.x, 500.0f);
    EXPECT_EQ(w.flyers[0].pos.y, 1100.0f);
    EXPECT_EQ(count_kind(w, ParticleKind::Spark), 0u);
    w.step(0.1f);
    EXPECT_LT(w.flyers[0].pos.y, 1100.0f) << "released, it rises";
}

TEST(PetaluneParticles, LandingsAndTheirDeposit) {
    // A near half falling 30 DIPs/s crosses the top at y 500 from 0.4 above to 0.1 below.
    {
        World w = world_with_window();
        w.particles.push_back(falling(ParticleKind::CutHalf, 300.0f, 499.6f, 30.0f - 340.0f / 60.0f));
        w.particles.push_back(falling(ParticleKind::CutHalf, 310.0f, 499.6f, 30.0f - 340.0f / 60.0f, 0.5f));
        w.move_particles(1.0f / 60.0f);
        ASSERT_EQ(w.particles.size(), 1u) << "the near one landed, the far one goes on";
        EXPECT_EQ(w.particles[0].x, 310.0f);
        EXPECT_FLOAT_EQ(w.find_surface(4)->pile[50], 0.55f);
    }
    // Within one deposit the 17th on an empty cell brings it over the cap; the 18th puts half
    // its amount on the free neighbour (trunc(7 x) odd: the right one).
    {
        World w = world_with_window();
        for (int i = 0; i < 18; ++i) w.particles.push_back(falling(ParticleKind::CutHalf, 300.5f, 499.6f, 24.33f));
        w.move_particles(1.0f / 60.0f);
        EXPECT_TRUE(w.particles.empty());
        EXPECT_NEAR(w.find_surface(4)->pile[50], 9.35f, 1e-4f);
        EXPECT_NEAR(w.find_surface(4)->pile[51], 0.275f, 1e-5f);
        EXPECT_EQ(w.find_surface(4)->pile[49], 0.0f);
    }
    // On the first cell of a full pile a landing is lost.
    for (const float x : {100.5f}) {
        World w = world_with_window();
        std::fill(w.find_surface(4)->pile.begin(), w.find_surface(4)->pile.end(), 9.0f);
        const float top = 500.0f - 9.0f;
        w.particles.push_back(falling(ParticleKind::CutHalf, x, top - 0.4f, 24.33f));
        w.move_particles(1.0f / 60.0f);
        EXPECT_TRUE(w.particles.empty());
        EXPECT_EQ(petalune_test::pile_sum(*w.find_surface(4)), 9.0f * static_cast<float>(w.find_surface(4)->pile.size()));
    }
}

TEST(PetaluneParticles, HowEachKindMoves) {
    StepContext c;
    c.s = 1.0f / 60.0f;
    c.height = 1080.0f;
    c.prepare();
    // Glows rise: the faster colour at about 12 DIPs/s, the others at about 2.
    for (int i = 0; i < 100; ++i) {
        c.clock = 0.37 * i;
        c.prepare();
        Particle fast = falling(ParticleKind::Glow, 500.0f, 500.0f, 0.0f);
        fast.tint = 1;
        Particle slow = fast;
        slow.tint = 0;
        ASSERT_TRUE(update_particle(c, fast));
        ASSERT_TRUE(update_particle(c, slow));
        EXPECT_GE(fast.vy, -21.0f);
        EXPECT_LE(fast.vy, -3.0f);
        EXPECT_GE(slow.vy, -11.0f);
        EXPECT_LE(slow.vy, 7.0f);
    }
    // A petal flutters toward its wind target with the flutter of its own phase, after any
    // number of days.
    {
        World w = quiet_world();
        w.common.clock = 6.5 * 86400.0 + 0.3;
        Particle p = falling(ParticleKind::Petal, 500.0f, 500.0f, 30.0f);
        p.phase = 1.234f;
        w.push_particle(p);
        StepContext k;
        k.s = 1.0f / 60.0f;
        k.clock = w.common.clock;
        k.height = 1080.0f;
        k.prepare();
        Particle q = w.particles[0];
        ASSERT_TRUE(update_particle(k, q));
        const double t = w.common.clock;
        const float a = static_cast<float>(std::sin(1.5 * t + 1.234)), b = static_cast<float>(std::cos(2.3 * t + 1.234));
        const float tx_ = 34.0f * a, ty = 21.0f + 12.0f + 9.0f * (b + 1.0f);
        EXPECT_NEAR(q.vx, 0.025f * tx_, 1e-3f);
        EXPECT_NEAR(q.vy, 30.0f + std::min(1.4f / 60.0f, 1.0f) * (ty - 30.0f), 1e-3f);
    }
    // A still pointer pushes nothing; a fast one drags and lifts.
    c.pointer_present = true;
    c.pointer_pos = {500.0f, 500.0f};
    c.pointer_velocity = {80.0f, 0.0f};
    c.pointer_speed = 80.0f;
    Particle alone = falling(ParticleKind::Petal, 520.0f, 500.0f, 30.0f);
    Particle near = alone;
    StepContext none = c;
    none.pointer_present = false;
    update_particle(c, near);
    update_particle(none, alone);
    EXPECT_EQ(near.vx, alone.vx);
    EXPECT_EQ(near.vy, alone.vy);
    c.pointer_velocity = {600.0f, 0.0f};
    c.pointer_speed = 600.0f;
    Particle swept = falling(ParticleKind::Petal, 520.0f, 500.0f, 30.0f);
    update_particle(c, swept);
    EXPECT_GT(swept.vx, alone.vx + 5.0f);
    EXPECT_LT(swept.vy, alone.vy);
    // The cull line lies past the right edge of a wide monitor, and at 5000 DIPs on a narrow one.
    struct Cull {
        float width, x;
        bool kept;
    };
    for (const Cull k : {Cull{1920.0f, 4999.0f, true}, Cull{1920.0f, 5001.0f, false}, Cull{6000.0f, 6200.0f, true},
                         Cull{6000.0f, 6270.0f, false}}) {
        World w = quiet_world(k.width, 1080.0f);
        w.particles.push_back(falling(ParticleKind::Spark, k.x, 100.0f, 0.0f));
        w.move_particles(1.0f / 60.0f);
        EXPECT_EQ(w.particles.size(), k.kept ? 1u : 0u) << k.width << " " << k.x;
    }
}

TEST(PetalunePiles, ThePointerSweepsADrift) {
    World w = world_with_window();
    Surface& s = *w.find_surface(4);
    std::fill(s.pile.begin(), s.pile.end(), 5.0f);
    w.common.pointer.seen = true;
    w.common.pointer.x = 300.0f;
    w.common.pointer.y = 495.0f;
    w.common.pointer.velocity = {600.0f, 0.0f};
    w.update_piles(1.0f / 60.0f);
    for (std::size_t i = 0; i < s.pile.size(); ++i) {
        const float X = 100.0f + 4.0f * static_cast<float>(i);
        const float off = std::fabs(X - 300.0f);
        const float want = off < 46.0f ? 5.0f - 0.35f * 5.0f * (1.0f - off / 46.0f) * 1.2f : 5.0f;
        EXPECT_NEAR(s.pile[i], want, 1e-4f) << i;
    }
    EXPECT_FALSE(w.scratch.flings.empty());
    // Slower than 140 DIPs/s, nothing.
    std::fill(s.pile.begin(), s.pile.end(), 5.0f);
    w.common.pointer.velocity = {139.0f, 0.0f};
    w.update_piles(1.0f / 60.0f);
    EXPECT_EQ(petalune_test::pile_sum(s), 5.0f * static_cast<float>(s.pile.size()));
}

TEST(PetalunePiles, AFastWindowThrowsItsPetalsOff) {
    World w = world_with_window();
    Surface& s = *w.find_surface(4);
    std::fill(s.pile.begin(), s.pile.end(), 2.0f);
    s.pile[3] = 0.3f;  // too little to throw
    const float dt = 1.0f / 60.0f;
    s.velocity = {400.0f * std::exp(6.0f * dt), 0.0f};  // 400 after this step's decay
    Rng r = w.common.rng;
    std::vector<float> want = s.pile;
    std::size_t hits = 0;
    for (float& c : want)
        if (c > 0.4f && r.next_f32() < 0.25f) {
            c -= 1.0f;
            ++hits;
        }
    w.update_piles(dt);
    EXPECT_EQ(w.scratch.flings.size(), hits);
    EXPECT_GT(hits, 10u);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(s.pile[i], want[i]) << i;
}

TEST(PetalunePiles, CoveredCellsSpillTowardTheOpenEdge) {
    // A window dragged over half of another's pile: at each relaxation 14 covered cells spill.
    World w = world_with_window();
    std::fill(w.find_surface(4)->pile.begin(), w.find_surface(4)->pile.begin() + 101, 5.0f);
    const std::vector<tx::WindowRect> rects = {window(5, 300, 400, 400, 300), window(4, 100, 500, 400, 300)};
    w.set_windows(rects);
    const Surface& s = *w.find_surface(4);
    ASSERT_EQ(s.spans.size(), 1u);
    auto zeroed = [&] {
        std::size_t n = 0;
        for (std::size_t i = 51; i <= 100; ++i) n += s.pile[i] == 0.0f ? 1 : 0;
        return n;
    };
    w.update_piles(0.05f);
    EXPECT_EQ(zeroed(), 0u) << "not yet relaxed";
    w.update_piles(0.05f);
    EXPECT_EQ(zeroed(), 14u);
    ASSERT_EQ(w.scratch.spills.size(), 14u);
    for (const PileSpill& sp : w.scratch.spills) EXPECT_EQ(sp.dir, -1.0f);
    EXPECT_GE(s.settle_timer, 0.9f);
    w.update_piles(0.09f);
    EXPECT_EQ(zeroed(), 28u);
}

TEST(PetalunePiles, AWindowGoneFifteenMinutesIsForgotten) {
    World w = world_with_window();
    std::fill(w.find_surface(4)->pile.begin(), w.find_surface(4)->pile.end(), 5.0f);
    w.set_windows({});
    w.update_piles(0.1f);
    w.find_surface(4)->vanish_age = 899.9f;
    w.update_piles(0.05f);
    ASSERT_NE(w.find_surface(4), nullptr);
    w.update_piles(0.1f);
    EXPECT_EQ(w.find_surface(4), nullptr);
    EXPECT_TRUE(w.scratch.spills.empty()) << "it takes its pile with it";
}
