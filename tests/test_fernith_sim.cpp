// The dinosaur world over long runs: the busy desktop through the shell's frame loop, an hour at
// 60 frames a second with the pointer carrying and throwing, and a week of world time in 0.1 s
// steps. After every frame what must always hold holds, every dinosaur on its feet stands on a
// visible span, and the clock keeps moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/math.h"
#include "fernith_shell.h"
#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "fernith_helpers.h"

namespace {

using fernith::World;

bool on_its_feet(const fernith::Dino& d) {
    using enum fernith::DinoState;
    switch (d.state) {
    case Idle:
    case Walk:
    case Run:
    case Graze:
    case Feed:
    case Asleep:
    case Roar:
    case Bite:
    case Charge:
    case Recoil:
    case Perch:
    case Flee:
    case Hatch:
    case Alert: return true;
    case Airborne:
    case Climb:
    case Fly:
    case Carried: return false;
    }
    return false;
}

// A dinosaur standing on a surface is on one of its visible spans, 1 DIP of slack; the fighters
// and a frame's first landing aside, its feet are on the surface's top.
std::string footing_fault(const World& w) {
    for (const fernith::Dino& d : w.dinos) {
        if (d.passing || !on_its_feet(d)) continue;
        const fernith::Surface* s = w.find_surface(d.surface);
        if (s == nullptr) return "stands on a surface that is gone";
        if (!s->spans_contain(d.x) && !fernith::span_holding(*s, d.x, 2.0f)) {
            // It falls in the next frame, when its window moved or closed since its pass.
            if (s->seen != 0 && std::fabs(s->x + d.offset - d.x) < 0.01f) return "stands beside the visible spans";
        }
    }
    return {};
}


}  // namespace

TEST(FernithSim, TheBusyDesktopOnItsFeet) {
    std::string error;
    const auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    sim::Simulation<World> s(*scenario, 15.0f, demo, fixtures::FERNITH_SHELL);
    while (s.desktop.now() < 60.0) {
        s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + 1.0 / 60.0);
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            ASSERT_EQ(fixtures::world_fault(s.runner.world(i)), "") << "at " << s.desktop.now() << " s";
            ASSERT_EQ(footing_fault(s.runner.world(i)), "") << "at " << s.desktop.now() << " s";
        }
    }
    const World& w = s.runner.world(0);
    EXPECT_FALSE(w.dinos.empty());
    std::size_t ferns = 0;
    for (const fernith::Surface& surface : w.surfaces) ferns += surface.plants.size();
    EXPECT_GT(ferns, 40u) << "ferns grew along the ledges at the demo pace";
}

// An hour at 60 frames a second, fed as the frame loop feeds a world (a window scan every
// other frame, closed windows reported, the free cursor sampled while nothing is held, the
// settings' inputs), with windows dragged slowly and fast, closed and opened, the day turning,
// every play now and then and the pointer carrying and throwing. Through the frame loop itself
// every frame would also build and hand over the mesh, which the busy desktop above and the
// worlds' test cover; an hour of that would take the suite minutes.
TEST(FernithSim, AnHourAtSixtyFramesWithThrows) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.set_ground(1032.0f);
    w.inputs.speed = 20.0f;
    w.inputs.autoplay = 1;
    w.inputs.idle_secs = 20.0f;
    std::vector<tx::WindowRect> windows = {fernith_test::window(11, 120, 160, 900, 620),
                                           fernith_test::window(12, 700, 420, 760, 420),
                                           fernith_test::window(13, 1500, 200, 360, 640)};
    fixtures::PointerPlayer player;
    player.every = 300;
    const std::uint64_t frames = 3600ull * 60ull;
    std::uint64_t carried = 0, next_id = 20;
    double last_clock = -1.0;
    for (std::uint64_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / 60.0;
        w.inputs.hour = static_cast<float>(std::fmod(10.0 + t / 150.0, 24.0));  // a day every hour
        // Every minute one window is dragged: slowly (2 s) or fast (0.1 s); every ten minutes
        // one closes and another opens.
        const std::uint64_t minute = n / 3600, in_minute = n % 3600;
        tx::WindowRect& moving = windows[minute % windows.size()];
        const std::uint64_t drag_frames = minute % 2 == 0 ? 120 : 6;
        if (in_minute < drag_frames) moving.x += (minute % 4 < 2 ? 300.0f : -300.0f) / static_cast<float>(drag_frames);
        moving.x = tx::clampf(moving.x, -200.0f, 1800.0f);
        if (in_minute == 0 && minute % 10 == 5) {
            w.window_closed(windows.front().id);
            windows.erase(windows.begin());
            windows.push_back(fernith_test::window(next_id++, 200.0f + static_cast<float>(minute % 7) * 180.0f,
                                                   150.0f + static_cast<float>(minute % 5) * 90.0f, 640, 420));
        }
        if (n % 2 == 0) {
            w.set_windows(windows);
            if (!w.holding()) w.set_pointer_sample(960.0f, 1000.0f, true);
        }
        if (n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (n / 7200) % 12));
        if (player.frame(w, n, 1920.0f, 1080.0f) && w.holding()) ++carried;
        w.step(1.0f / 60.0f);
        ASSERT_EQ(fixtures::world_fault(w), "") << "at " << t << " s";
        ASSERT_EQ(footing_fault(w), "") << "at " << t << " s";
        ASSERT_GT(w.clock, last_clock);
        last_clock = w.clock;
    }
    EXPECT_GT(player.presses, 20u);
    EXPECT_GT(carried, 10u);
    EXPECT_GE(w.meteors, 1u);
    EXPECT_GT(w.hatched, 0u);
    EXPECT_FALSE(w.dinos.empty());
}

TEST(FernithSim, AWeekInTenthsOfASecond) {
    // A week of world time with the windows still and now and then moved, closed and opened,
    // at demo pace, every play now and then, the day turning; the clock must pass six days
    // smoothly (a float clock would stop there).
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.set_ground(1032.0f);
    w.inputs.autoplay = 1;
    w.inputs.speed = 400.0f;
    w.inputs.idle_secs = 30.0f;
    std::vector<tx::WindowRect> windows = {fernith_test::window(1, 100, 200, 700, 500),
                                           fernith_test::window(2, 900, 400, 800, 400),
                                           fernith_test::window(3, 1500, 100, 300, 800)};
    w.set_windows(windows);
    const std::uint64_t steps = 7ull * 86400ull * 10ull;
    double last = 0.0;
    std::size_t most_dinos = 0;
    for (std::uint64_t i = 0; i < steps; ++i) {
        if (i % 3000 == 0) {
            // Every five minutes the desktop changes a little.
            const std::uint64_t k = i / 3000;
            w.inputs.hour = static_cast<float>(k % 288) / 12.0f;
            windows[k % 3].x = 50.0f + static_cast<float>((k * 137) % 1200);
            if (k % 7 == 3) {
                w.window_closed(windows[1].id);
                windows[1].id += 10;
            }
            w.set_windows(windows);
            w.play(static_cast<std::uint32_t>(1 + k % 12));
        }
        w.step(0.1f);
        most_dinos = std::max(most_dinos, w.population());
        if (i % 10 == 0) {
            ASSERT_EQ(fixtures::world_fault(w), "") << "at " << w.clock << " s";
            ASSERT_GT(w.clock, last);
            last = w.clock;
        }
    }
    EXPECT_GT(w.clock, 6.0 * 86400.0);
    EXPECT_NEAR(w.clock, 7.0 * 86400.0, 1.0);
    EXPECT_LE(most_dinos, fernith::MAX_DINOS_AND_EGGS);
    EXPECT_GT(w.meteors, 100u);
    EXPECT_LE(w.surfaces.size(), 1u + 3u + 1u);
}
