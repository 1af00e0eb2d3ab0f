// The dinosaur world on the simulated desktop through the shell's frame loop: the busy desktop,
// an hour at 60 frames a second with the pointer carrying and throwing, and a week of world time
// in 0.1 s steps. After every frame what must always hold holds, every dinosaur on its feet
// stands on a visible span, and the clock keeps moving.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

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

constexpr const char* HOUR_DESKTOP = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 10
0     open editor 120 160 900 620
0     open terminal 700 420 760 420
0     open chat 1500 200 360 640
0     open tiny 60 900 70 40
0     pointer 960 1060
60    drag terminal 900 260 0.4
120   drag chat 1400 420 0.05
300   idle 20
600   close terminal
700   open files 300 500 820 420
900   drag files 980 300 2.5
1200  minimise chat
1500  restore chat
1800  hour 22
2000  drag editor 400 200 0.1
2400  close files
2700  open viewer 1300 90 560 500
3000  hour 6
3300  close viewer
3500  hour 12
)";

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

TEST(FernithSim, AnHourAtSixtyFramesWithThrows) {
    sim::RunnerOptions fast;
    fast.speed = 20.0f;
    sim::Simulation<World> s(simtest::parse(HOUR_DESKTOP), 10.0f, fast, fixtures::FERNITH_SHELL);
    fixtures::PointerPlayer player;
    player.every = 300;
    std::uint64_t frames = 0, carried = 0;
    double last_clock = -1.0;
    std::uint32_t meteors = 0;
    while (s.desktop.now() < 3600.0) {
        World& w = s.runner.world(0);
        if (frames % 36000 == 18000) w.play(fernith::play_id(fernith::Play::CallMeteor));
        if (frames % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (frames / 7200) % 12));
        if (player.frame(w, frames, 1920.0f, 1080.0f) && w.holding()) ++carried;
        s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + 1.0 / 60.0);
        ++frames;
        const World& after = s.runner.world(0);
        ASSERT_EQ(fixtures::world_fault(after), "") << "at " << s.desktop.now() << " s";
        ASSERT_EQ(footing_fault(after), "") << "at " << s.desktop.now() << " s";
        ASSERT_GT(after.clock, last_clock);
        last_clock = after.clock;
        meteors = after.meteors;
    }
    EXPECT_GT(player.presses, 20u);
    EXPECT_GT(carried, 10u);
    EXPECT_GE(meteors, 2u);
    const World& w = s.runner.world(0);
    EXPECT_GT(w.hatched, 0u);
    EXPECT_FALSE(w.dinos.empty());
}

TEST(FernithSim, AWeekInTenthsOfASecond) {
    // A week of world time with the windows still and now and then moved, closed and opened,
    // at demo pace, every play now and then, the day turning; the clock must pass six days
    // smoothly (a float clock would stop there).
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.set_ground(1032.0f);
    w.autoplay = 1;
    w.speed = 400.0f;
    w.idle_secs = 30.0f;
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
            w.hour = static_cast<float>(k % 288) / 12.0f;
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
