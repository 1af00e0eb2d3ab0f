// The blossom world through the shell's own frame loop on the simulated desktop for a long
// while: windows dragged slowly and fast, closed and opened, the day turning, every play asked
// for from the tray, the ninjas switched off and on from the tray menu, the simulated mouse
// wandering and clicking, and a hand grabbing, carrying, throwing and poking ninjas. After every
// frame the world keeps what must always hold, the frame the loop drew is whole and within its
// bound, every ninja on its feet stands on a visible span, and the clock keeps moving.
//
// The suite lives five minutes of it; TESSELLUX_SOAK=week lives the hour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "petalune_helpers.h"
#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "world_life.h"

namespace {

using petalune::World;

// The desktop of the soak, minute by minute: each minute one of four windows is dragged (slowly
// one minute, flung the next), a play is asked for and the cursor glides and clicks; every ten
// minutes a window closes and another opens, and the hour moves on; the ninjas' switch flips
// every five minutes.
std::string soak_scenario(int minutes) {
    std::string s =
        "0 monitor main 0 0 1920 1080 scale 1\n"
        "0 taskbar main bottom 48\n"
        "0 hour 9\n"
        "0 open w0 120 160 900 620\n"
        "0 open w1 700 420 760 420\n"
        "0 open w2 1500 200 360 640\n"
        "0 open w3 300 600 640 300\n"
        "0 pointer 960 540\n";
    auto line = [&s](double t, const std::string& what) { s += std::to_string(t) + " " + what + "\n"; };
    int next_window = 4;
    std::string names[4] = {"w0", "w1", "w2", "w3"};
    for (int m = 0; m < minutes; ++m) {
        const double t = 60.0 * m + 1.0;
        const int x = 100 + (m * 271) % 1300, y = 120 + (m * 97) % 600;
        line(t, "drag " + names[m % 4] + " " + std::to_string(x) + " " + std::to_string(y) + (m % 2 == 0 ? " 3" : " 0.15"));
        line(t + 10.0, "play " + std::to_string(1 + m % 13));
        line(t + 20.0, "pointer " + std::to_string(1900 - x) + " " + std::to_string(1000 - y) + " 0.4");
        line(t + 21.0, "press");
        line(t + 21.3, "pointer " + std::to_string(1960 - x) + " " + std::to_string(900 - y) + " 0.3");
        line(t + 21.7, "release");
        if (m % 5 == 4) line(t + 30.0, "command 19");
        if (m % 10 == 9) {
            const int k = (m / 10) % 4;
            line(t + 40.0, "close " + names[k]);
            names[k] = "w" + std::to_string(next_window++);
            line(t + 41.0, "open " + names[k] + " " + std::to_string(200 + (m * 53) % 1000) + " 300 700 420");
            line(t + 42.0, "hour " + std::to_string((9 + m / 5) % 24));
        }
    }
    return s;
}

}  // namespace

TEST(PetaluneSoak, AnHourThroughTheFrameLoop) {
    const char* soak = std::getenv("TESSELLUX_SOAK");
    const int minutes = soak != nullptr && std::strcmp(soak, "week") == 0 ? 60 : 5;
    std::string error;
    const auto scenario = sim::parse_scenario(soak_scenario(minutes), "petalune soak", error);
    ASSERT_TRUE(scenario) << error;
    sim::Simulation<World> s(*scenario, 9.0f);
    fixtures::PointerPlayer thrower;
    thrower.every = 300;
    thrower.per_frame = 3;  // a mouse reports several moves a frame
    fixtures::PointerPlayer poker;  // a press and a release at once
    poker.every = 420;
    poker.moves = 1;
    poker.dx = poker.dy = 0.0f;
    std::uint64_t frames = 0, carried = 0, frames_off = 0;
    std::size_t most_vertices = 0, most_ninjas = 0;
    double last_clock = -1.0;
    while (s.desktop.now() < 60.0 * minutes) {
        World& w = s.runner.world(0);
        const float width = s.runner.display(0).plan.width, height = s.runner.display(0).plan.height;
        if (thrower.frame(w, frames, width, height) && tx::holding(w)) ++carried;
        if (poker.stage >= 0 || !tx::holding(w)) poker.frame(w, frames, width, height);
        const double wait = s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        ++frames;
        const World& m = s.runner.world(0);
        const std::string at = "at " + std::to_string(s.desktop.now()) + " s";
        ASSERT_EQ(fixtures::world_fault(m), "") << at;
        ASSERT_EQ(fixtures::footing_fault(m), "") << at;
        ASSERT_EQ(fixtures::mesh_fault(m.common.frame, fixtures::vertex_bound(m)), "") << at;
        ASSERT_EQ(fixtures::mesh_fault(m.common.lift, fixtures::vertex_bound(m)), "") << at;
        if (m.common.clock > 0.0) {
            ASSERT_GT(m.common.clock, last_clock) << at;
            last_clock = m.common.clock;
        }
        if (!m.ninjas_on()) {
            ++frames_off;
            ASSERT_TRUE(m.ninjas.empty() && m.masks.empty() && m.marchers.empty() && m.common.hold.empty()) << at;
        }
        most_vertices = std::max(most_vertices, m.common.frame.size());
        most_ninjas = std::max(most_ninjas, m.ninjas.size());
    }
    std::printf("%llu frames, at most %zu vertices and %zu ninjas\n", static_cast<unsigned long long>(frames),
                most_vertices, most_ninjas);
    const World& w = s.runner.world(0);
    EXPECT_GT(frames, 50u * 60u * static_cast<std::uint64_t>(minutes)) << "the loop ran at its frame rate";
    EXPECT_GT(frames_off, 0u) << "the tray's switch reached the world";
    EXPECT_GT(thrower.presses, 0u);
    EXPECT_GT(carried, 0u);
    EXPECT_GE(most_ninjas, 1u);
    EXPECT_GT(w.gusts, 0u);
    EXPECT_FALSE(w.spots.empty()) << "scenery on the taskbar";
}
