// The verdel world on the simulated desktop, driven by the shell's own frame loop: minutes of
// world time with windows opening, moving, closing and minimising, the taskbar moving, PC
// signals changing, every play, and the pointer throwing the ball and carrying the pets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sim/session.h"
#include "sim_helpers.h"
#include "verdel_helpers.h"
#include "worlds/verdel/world.h"

namespace {

using verdel::Setting;
using verdel::World;

constexpr const char* BUSY_DESKTOP = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 16
0     open editor 120 160 900 620
0     open terminal 700 420 760 420
0     open chat 1500 200 360 640
0     open tiny 60 900 70 40
0     pointer 960 540
5     drag terminal 900 260 0.4
10    resize editor 1100 540 1.0
15    sound 0.5
20    raise editor
25    drag chat 1400 420 0.2
30    close terminal
32    open files 300 500 820 420
40    drag files 980 300 2.5
45    minimise chat
50    mic on
55    restore chat
60    mic off
62    sound 0
65    battery 60
66    power battery
70    drag editor 400 200 0.15
75    open viewer 1300 90 560 500
80    taskbar main bottom 96
90    battery 15
95    power battery saver
100   drag viewer 200 420 1.5
110   power mains
115   battery 100
120   close files
125   set editor cloaked on
130   set editor cloaked off
135   hour 22
150   open dialog 700 300 500 400
160   drag dialog 1200 700 0.1
170   close dialog
180   hour 6
190   taskbar main bottom 48
200   idle 400
210   pointer 900 600 0.5
220   close viewer
230   open notes 200 200 600 500
240   minimise notes
250   restore notes
260   close editor
270   close chat
280   hour 12
)";

// The pointer plays with the world directly, as the hook would hand a press that found the
// ball or a pet: a throw of the ball along a quick stroke, or a pet carried and dropped.
struct Player {
    int stage = -1;  // -1 idle; 0.. the frames of a stroke
    float x = 0.0f, y = 0.0f;

    void frame(World& w, std::uint64_t n) {
        if (stage < 0) {
            if (n % 400 != 200 || tx::holding(w)) return;
            const bool ball = (n / 400) % 2 == 0;
            if (ball && w.ball && !w.ball->carried) {
                x = w.ball->x;
                y = w.ball->y;
            } else if (!w.pets.empty()) {
                x = w.pets.front().x;
                y = w.pets.front().y - 18.0f;
            } else {
                return;
            }
            w.pointer_down(x, y);
            stage = 0;
            return;
        }
        x += 14.0f;
        y -= 9.0f;
        if (++stage < 6) {
            w.pointer_move(x, y);
        } else {
            w.pointer_up(x, y);
            stage = -1;
        }
    }
};

}  // namespace

TEST(VerdelSim, BusyDesktopForMinutes) {
    sim::Scenario scenario = simtest::parse(BUSY_DESKTOP);
    sim::RunnerOptions options;
    options.speed = 400.0f;  // the demo pace, so that the lawn grows, flowers and fruits
    sim::Simulation<World> s(scenario, 16.0f, options);
    ASSERT_EQ(s.runner.size(), 1u);
    World& w = s.runner.world(0);
    w.common.inputs.settings[Setting::Pet] = 3;
    Player player;
    std::uint64_t frames = 0;
    std::size_t most_particles = 0, most_critters = 0, most_vertices = 0;
    std::uint32_t plays = 0;
    while (s.desktop.now() < 300.0) {
        if (frames % 1500 == 750) {
            // Every play in turn on the world under the cursor, as the tray menu would.
            w.play(1 + plays % 11);
            ++plays;
        }
        player.frame(w, frames);
        const double wait = s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        ++frames;
        ASSERT_EQ(verdel_test::world_fault(w), "") << "at " << s.desktop.now() << " s";
        if (frames % 60 == 0) {
            // What the overlay was given to draw: whole triangles of finite vertices.
            const tx::Mesh& mesh = w.common.frame;
            ASSERT_EQ(mesh.size() % 3, 0u);
            for (const tx::Vertex& v : mesh.vertices) {
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.a)) << "at " << s.desktop.now();
            }
            most_vertices = std::max(most_vertices, mesh.size());
        }
        most_particles = std::max(most_particles, w.particles.size());
        most_critters = std::max(most_critters, w.critters.size());
    }
    EXPECT_GT(frames, 10000u);
    EXPECT_EQ(s.runner.size(), 1u);
    std::size_t blades = 0;
    for (const verdel::Surface& surface : w.common.surfaces) blades += surface.blades.size();
    EXPECT_GT(blades, 1000u) << "the lawn grew";
    EXPECT_GT(most_particles, 0u);
    EXPECT_GT(most_vertices, 0u);
    EXPECT_GT(most_critters, 0u) << "the wildlife came";
    EXPECT_EQ(w.pets.size(), 2u);
    EXPECT_GT(w.pats + w.catches + w.fetches, 0u) << "the pointer played with the pets";
}
