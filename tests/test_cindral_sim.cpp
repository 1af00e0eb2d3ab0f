// The lava world through the shell's frame loop on the simulated desktop: the busy desktop, an
// hour of windows, plays, settings changes and throws at 60 frames per second, and a week in
// 0.1 s steps. After every frame everything the world keeps is finite and within its bound,
// the floor pool leads the pools, the hold names something that is there, the new windows have
// been noticed and the clock has moved on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "cindral_helpers.h"
#include "pointer_player.h"
#include "sim/session.h"
#include "sim_helpers.h"

namespace {

using namespace cindral_test;

// What must hold after every frame of a run, beyond the world's own invariants.
std::string frame_fault(sim::Simulation<World>& s, double& last_time) {
    for (std::size_t i = 0; i < s.runner.size(); ++i) {
        const World& w = s.runner.world(i);
        if (std::string fault = world_fault(w); !fault.empty()) return fault;
        if (s.runner.display(i).covered) continue;
        if (!w.new_windows.empty()) return "a new window not noticed";
        if (i == 0) {
            if (!(w.time > last_time)) return "the clock stood still";
            last_time = w.time;
        }
    }
    return {};
}

// An hour of a busy desktop, one minute repeated with fresh windows: opened, dragged fast,
// shrunk, pushed into each other, raised, minimised, restored and closed; music, a user who
// leaves and comes back, the evening and the morning, a play a minute.
std::string busy_hour() {
    std::ostringstream s;
    s << "0 monitor main 0 0 1920 1080\n0 taskbar main bottom 48\n0 hour 14\n0 battery 70\n0 pointer 960 540\n";
    for (int k = 0; k < 60; ++k) {
        const int t = 60 * k;
        s << t + 0 << " open a" << k << " 200 300 700 400\n";
        s << t + 2 << " drag a" << k << " 900 200 0.3\n";
        s << t + 5 << " resize a" << k << " 500 400 0.5\n";
        s << t + 8 << " open b" << k << " 1000 500 600 300\n";
        s << t + 10 << " drag b" << k << " 700 250 0.4\n";
        s << t + 14 << " raise a" << k << "\n";
        s << t + 18 << " minimise b" << k << "\n";
        s << t + 22 << " restore b" << k << "\n";
        s << t + 26 << " sound " << (k % 3 == 0 ? "0.5" : "0") << "\n";
        s << t + 30 << " idle " << (k % 4 == 0 ? 400 : 20) << "\n";
        s << t + 34 << " cpu " << (k % 2 == 0 ? "0.9" : "0.1") << "\n";
        s << t + 40 << " close a" << k << "\n";
        s << t + 45 << " pointer 960 1040 0.5\n";
        s << t + 50 << " close b" << k << "\n";
        s << t + 55 << " play " << 1 + k % 16 << "\n";
        if (k == 20) s << t + 1 << " hour 22\n";
        if (k == 40) s << t + 1 << " hour 6\n";
        if (k == 30) s << t + 3 << " power battery\n" << t + 50 << " power mains\n";
    }
    return s.str();
}

TEST(CindralSim, BusyDesktop) {
    std::string error;
    const auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    for (const float speed : {1.0f, 400.0f}) {
        sim::RunnerOptions options;
        options.speed = speed;
        sim::Simulation<World> s(*scenario, 15.0f, options);
        double last = -1.0;
        while (s.desktop.now() < 300.0) {
            const double wait = s.runner.frame();
            s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
            ASSERT_EQ(frame_fault(s, last), "") << "at " << s.desktop.now() << " s";
        }
        const World& w = s.runner.world(0);
        EXPECT_EQ(w.creatures.size(), 2u);
        EXPECT_GT(w.spills, 0u) << "windows closed and shrank";
        if (speed > 1.0f) {
            EXPECT_GT(w.surfaces[0].fill, 0.99f) << "filled at the demo pace";
        }
    }
}

// An hour at 60 frames per second with the pointer throwing what it finds, the companion
// setting changed now and then (also while something is held) and "Cool & reset" twice.
TEST(CindralSim, AnHourOfThrowsAndPlays) {
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    sim::Simulation<World> s(simtest::parse(busy_hour()), 14.0f, demo);
    fixtures::PointerPlayer player;
    player.every = 240;
    double last = -1.0;
    std::uint64_t frame = 0, carried = 0, thrown_fireballs = 0;
    std::uint64_t eruptions = 0;
    while (s.desktop.now() < 3600.0) {
        World& w = s.runner.world(0);
        if (frame % 1800 == 900) w.play(2);  // a fireball to throw
        if (frame % 36000 == 18000) w.world_action();
        if (frame % 20000 == 10000) {
            const std::uint8_t companion = static_cast<std::uint8_t>((frame / 20000) % 4);
            s.runner.settings()[cindral::Setting::Pet] = companion;
        }
        const bool held_fireball = w.held.kind == cindral::HoldKind::Fireball;
        if (player.frame(w, frame, 1920.0f, 1080.0f) && w.holding()) ++carried;
        if (held_fireball && !w.holding()) ++thrown_fireballs;
        s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + 1.0 / 60.0);
        ++frame;
        ASSERT_EQ(frame_fault(s, last), "") << "at " << s.desktop.now() << " s";
        eruptions = w.eruptions;
    }
    EXPECT_GT(player.presses, 20u);
    EXPECT_GT(carried, 10u);
    EXPECT_GT(thrown_fireballs, 0u);
    EXPECT_GT(eruptions, 3u);
    EXPECT_GT(s.runner.world(0).meteors, 0u);
}

// A week in 0.1 s steps: the clock keeps moving past six days (where a 32-bit clock would
// stop), and nothing grows without bound.
TEST(CindralSim, AWeekInTenthSteps) {
    std::string error;
    const auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    sim::Simulation<World> s(*scenario, 15.0f);
    double last = -1.0;
    std::size_t most_particles = 0, most_bats = 0;
    const double week = 7.0 * 86400.0;
    while (s.desktop.now() < week) {
        s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + 0.1);
        const World& w = s.runner.world(0);
        ASSERT_EQ(frame_fault(s, last), "") << "at " << s.desktop.now() << " s";
        most_particles = std::max(most_particles, w.particles.size());
        most_bats = std::max(most_bats, w.bats.size());
    }
    const World& w = s.runner.world(0);
    EXPECT_GT(w.time, 6.5 * 86400.0);
    const double before = w.time;
    s.desktop.advance_to(s.desktop.now() + 0.1);
    s.runner.frame();
    EXPECT_NEAR(s.runner.world(0).time - before, 0.0, 0.11);
    EXPECT_GT(s.runner.world(0).time, before) << "a step still moves the clock";
    EXPECT_LE(most_particles, 1400u);
    EXPECT_LE(most_bats, cindral::MAX_BATS);
    EXPECT_LE(w.surfaces.size(), 8u) << "pools of windows long gone are forgotten";
    EXPECT_EQ(w.creatures.size(), 2u);
}

}  // namespace
