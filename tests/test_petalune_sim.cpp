// The blossom world over long runs: the busy desktop through the shell's frame loop with the
// pointer and every play, an hour at 60 frames a second with grabs, throws and pokes, and a
// week in 0.1 s steps with auto-play and the ninjas switched on and off. After every frame
// what must always hold holds, every ninja on its feet stands on a visible span, and the clock
// keeps moving.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "petalune_helpers.h"
#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"

namespace {

using petalune::Ninja;
using petalune::NinjaState;
using petalune::World;
using petalune_test::footing_fault;
using petalune_test::window;

tx::FrameInputs inputs(std::uint8_t amount, std::uint8_t ninjas, std::uint8_t lanterns, float hour, float idle,
                       std::uint8_t mic) {
    tx::FrameInputs in;
    in.hour = hour;
    in.idle_secs = idle;
    in.speed = 1.0f;
    in.settings[petalune::Setting::Intensity] = amount;
    in.settings[petalune::Setting::Ninjas] = ninjas;
    in.settings[petalune::Setting::Lanterns] = lanterns;
    in.mic_active = mic;
    in.autoplay = 1;
    return in;
}

}  // namespace

TEST(PetaluneSim, TheBusyDesktopThroughTheFrameLoop) {
    std::string error;
    const auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    sim::RunnerOptions lively;
    lively.speed = 4.0f;
    sim::Simulation<World> s(*scenario, 15.0f, lively);
    fixtures::PointerPlayer player;
    player.every = 240;
    std::uint64_t frames = 0, plays = 0;
    while (s.desktop.now() < 150.0) {
        World& w = s.runner.world(0);
        if (frames % 300 == 150) plays += w.play(static_cast<std::uint32_t>(1 + (frames / 300) % 13)) ? 1 : 0;
        // Every minute the ninjas go off for ten seconds, as the tray's switch does.
        const double in_minute = std::fmod(s.desktop.now(), 60.0);
        s.shell.settings[petalune::Setting::Ninjas] = in_minute > 50.0 ? 0 : 1;
        const bool off = in_minute > 50.2;  // a scan has written the switch since
        player.frame(w, frames, s.runner.display(0).plan.width, s.runner.display(0).plan.height);
        const double wait = s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        ++frames;
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            const World& m = s.runner.world(i);
            ASSERT_EQ(fixtures::world_fault(m), "") << "at " << s.desktop.now() << " s";
            ASSERT_EQ(footing_fault(m), "") << "at " << s.desktop.now() << " s";
            if (off && m.clock > 0.0) {
                ASSERT_TRUE(m.ninjas.empty() && m.masks.empty() && m.marchers.empty());
            }
        }
    }
    const World& w = s.runner.world(0);
    EXPECT_GT(plays, 10u);
    EXPECT_GT(player.presses, 0u);
    EXPECT_FALSE(w.spots.empty()) << "scenery on the taskbar";
    EXPECT_GT(w.drift_percent(), 0u) << "petals lie on the window tops";
}

// An hour at 60 frames a second, fed as the frame loop feeds a world (a window scan every
// other frame with the pointer sampled, closed windows reported, the settings' inputs), with
// windows dragged slowly and fast, closed and opened, the day turning, every play now and then
// and the pointer grabbing, carrying, throwing and poking. Through the frame loop itself every
// frame would also build the mesh, which the busy desktop above covers; an hour of that would
// take the suite minutes.
TEST(PetaluneSim, AnHourAtSixtyFramesWithGrabsAndThrows) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.set_ground(1032.0f);
    std::vector<tx::WindowRect> windows = {window(11, 120, 160, 900, 620), window(12, 700, 420, 760, 420),
                                           window(13, 1500, 200, 360, 640)};
    fixtures::PointerPlayer thrower;
    thrower.every = 300;
    fixtures::PointerPlayer poker;  // a press and a release at once: a poke
    poker.every = 420;
    poker.moves = 1;
    poker.dx = poker.dy = 0.0f;
    const std::uint64_t frames = 3600ull * 60ull;
    std::uint64_t next_id = 20, carried = 0, most_ninjas = 0;
    double last_clock = -1.0;
    float px = 960.0f, py = 900.0f;
    for (std::uint64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / 60.0;
        const std::uint64_t minute = n / 3600, in_minute = n % 3600;
        tx::WindowRect& moving = windows[minute % windows.size()];
        const std::uint64_t drag_frames = minute % 2 == 0 ? 120 : 6;
        if (in_minute < drag_frames) moving.x += (minute % 4 < 2 ? 300.0f : -300.0f) / static_cast<float>(drag_frames);
        moving.x = tx::clampf(moving.x, -200.0f, 1800.0f);
        if (in_minute == 0 && minute % 10 == 5) {
            w.window_closed(windows.front().id);
            windows.erase(windows.begin());
            windows.push_back(window(next_id++, 200.0f + static_cast<float>(minute % 7) * 180.0f,
                                     150.0f + static_cast<float>(minute % 5) * 90.0f, 640, 420));
        }
        // The free cursor wanders, now and then sweeping fast across the window tops.
        px = 960.0f + 800.0f * static_cast<float>(std::sin(0.7 * t));
        py = 500.0f + 400.0f * static_cast<float>(std::sin(0.23 * t));
        if (n % 2 == 0) {
            w.set_windows(windows);
            w.set_inputs(inputs(static_cast<std::uint8_t>(minute % 3), minute % 15 == 14 ? 0 : 1,
                                static_cast<std::uint8_t>(minute % 3), static_cast<float>(std::fmod(10.0 + t / 150.0, 24.0)),
                                minute % 3 == 0 ? 0.0f : 30.0f, minute % 7 == 3 ? 1 : 0));
            w.set_pointer_sample(w.holding() ? thrower.x : px, w.holding() ? thrower.y : py, true);
        }
        if (n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (n / 7200) % 13));
        if (thrower.frame(w, n, 1920.0f, 1080.0f) && w.holding()) ++carried;
        if (poker.stage >= 0 || !w.holding()) poker.frame(w, n, 1920.0f, 1080.0f);
        w.step(1.0f / 60.0f);
        most_ninjas = std::max<std::uint64_t>(most_ninjas, w.ninjas.size());
        ASSERT_EQ(fixtures::world_fault(w), "") << "at " << t << " s";
        ASSERT_EQ(footing_fault(w), "") << "at " << t << " s";
        ASSERT_GT(w.clock, last_clock);
        last_clock = w.clock;
    }
    EXPECT_GT(thrower.presses, 20u);
    EXPECT_GT(poker.presses, 10u);
    EXPECT_GT(carried, 10u);
    EXPECT_GT(w.shuriken_thrown, 10u);
    EXPECT_GT(w.gusts, 5u);
    EXPECT_GE(most_ninjas, 2u);
    EXPECT_LE(w.surfaces.size(), 1u + windows.size() + 6u);
}

// A week in 0.1 s steps: the desktop changes every five minutes, the day turns, the ninjas go
// off and on again every hour (a resident coming back onto piles and into the scenery each time),
// the frame drawn and checked every 600 steps, the amount and the lanterns run through their values, auto-play
// is on and the user away. The suite lives it at the lively pace (a week of world time in a
// quarter of the steps); TESSELLUX_SOAK=week lives it at the natural one. The clock must pass
// six days smoothly (a float clock would stop there).
TEST(PetaluneSim, AWeekInTenthsOfASecond) {
    const char* soak = std::getenv("TESSELLUX_SOAK");
    const bool natural = soak != nullptr && std::strcmp(soak, "week") == 0;
    const float pace = natural ? 1.0f : 4.0f;
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.set_ground(1032.0f);
    std::vector<tx::WindowRect> windows = {window(1, 100, 200, 700, 500), window(2, 900, 400, 800, 400),
                                           window(3, 1500, 100, 300, 800)};
    const std::uint64_t steps = static_cast<std::uint64_t>(7.0 * 86400.0 * 10.0 / pace);
    const std::uint64_t five_minutes = static_cast<std::uint64_t>(3000.0f / pace);
    double last = -1.0;
    std::size_t most_particles = 0, most_ninjas = 0, most_vertices = 0;
    std::uint64_t hours_off = 0;
    for (std::uint64_t i = 0; i < steps; ++i) {
        const double world_t = static_cast<double>(i) * 0.1 * pace;
        const std::uint64_t k = i / five_minutes, hour = static_cast<std::uint64_t>(world_t / 3600.0);
        if (i % five_minutes == 0) {
            windows[k % 3].x = 50.0f + static_cast<float>((k * 137) % 1200);
            if (k % 7 == 3) {
                w.window_closed(windows[1].id);
                windows[1].id += 10;
            }
            if (k % 11 == 5) w.play(static_cast<std::uint32_t>(1 + k % 13));
        }
        const bool off = hour % 2 == 1;
        hours_off += off && i % five_minutes == 0 ? 1 : 0;
        tx::FrameInputs in = inputs(static_cast<std::uint8_t>((hour / 24) % 3), off ? 0 : 1,
                                    static_cast<std::uint8_t>(hour % 3), static_cast<float>(std::fmod(world_t / 3600.0, 24.0)),
                                    30.0f, hour % 13 == 6 ? 1 : 0);
        in.speed = pace;
        w.set_windows(windows);
        w.set_inputs(in);
        w.set_pointer_sample(960.0f + 700.0f * static_cast<float>(std::sin(0.01 * world_t)), 600.0f, true);
        w.step(0.1f);
        most_particles = std::max(most_particles, w.particles.size());
        most_ninjas = std::max(most_ninjas, w.ninjas.size());
        if (i % 10 == 0) {
            ASSERT_EQ(fixtures::world_fault(w), "") << "at " << w.clock << " s";
            ASSERT_EQ(footing_fault(w), "") << "at " << w.clock << " s";
            ASSERT_GT(w.clock, last);
            last = w.clock;
        }
        if (i % 600 == 0) {
            const tx::Mesh& frame = w.build_mesh();
            most_vertices = std::max(most_vertices, frame.size());
            ASSERT_EQ(fixtures::mesh_fault(frame, fixtures::vertex_bound(w)), "") << "at " << w.clock << " s";
            ASSERT_EQ(fixtures::mesh_fault(w.lift_mesh_view(), fixtures::vertex_bound(w)), "") << "at " << w.clock << " s";
        }
    }
    std::printf("the week drew at most %zu vertices a frame\n", most_vertices);
    EXPECT_GT(w.clock, 6.0 * 86400.0);
    EXPECT_NEAR(w.clock, 7.0 * 86400.0, 2.0);
    EXPECT_LE(most_particles, petalune::MAX_PARTICLES);
    EXPECT_LE(most_ninjas, petalune::MAX_NINJAS);
    EXPECT_GT(hours_off, 0u);
    EXPECT_GT(w.gusts, 100u);
    EXPECT_GT(w.shuriken_thrown, 100u);
    EXPECT_LE(w.surfaces.size(), 1u + 3u + 1u);
}
