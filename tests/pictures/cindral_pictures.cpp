// The cindral frame's pictures that are tested: runs on the simulated desktop through the
// shell's frame loop whose carries must lift and whose frames must be whole (their frames left in
// the build folder), and small pictures compared with those kept in tests/data/cindral.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cindral_scenes.h"
#include "kept_pictures.h"
#include "sim/picture.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "worlds/cindral/draw.h"

namespace {

using cindral::World;
using namespace cindral_scenes;

}  // namespace

// --- the runs on the simulated desktop ---------------------------------------------------------

namespace {

constexpr const char* DAY = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 13
0     open editor 160 260 820 520
0     open terminal 1100 330 640 420
0     open notes 1450 120 360 170
0     open chat 620 560 460 300
0     pointer 960 1000
16    drag terminal 1000 280 0.4
20    resize editor 700 480 1.2
23    play 3
24.5  play 2
30    play 12
36    drag notes 1300 160 2.0
44    resize terminal 760 380 0.8
48    play 13
58    play 9
)";

constexpr const char* NIGHT = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 23
0     open editor 300 300 900 460
0     open player 1300 420 480 300
0     pointer 960 1000
14    play 15
20    drag player 1250 360 1.0
26    play 12
40    play 10
46    play 16
)";

// What a carry picks up: the drake (pressed above its feet) or the fireball.
struct LavaCarry {
    simtest::Carry carry;
    bool fireball = false;

    void frame(World& w, double now) {
        carry.frame(w, now, [&](const World& world) -> std::optional<tx::Vec2> {
            if (fireball) return world.fireball ? std::optional(tx::Vec2{world.fireball->x, world.fireball->y}) : std::nullopt;
            for (const Creature& c : world.creatures)
                if (c.kind == CreatureKind::Drake && c.active) return tx::Vec2{c.x, c.y - 18.0f};
            return std::nullopt;
        });
    }
};

struct Run {
    const char* scenario;
    float hour;
    const char* folder;
    double seconds;
    std::vector<double> at;
    std::vector<LavaCarry> carries;
};

void record(Run run) {
    sim::Scenario scenario = simtest::parse(run.scenario);
    sim::RunnerOptions demo;
    demo.speed = 400.0f;  // so that the pools fill within the run
    demo.autoplay = false;
    sim::Simulation<World> s(scenario, run.hour, demo);
    ASSERT_EQ(s.runner.size(), 1u);
    World& w = s.runner.world(0);
    const sim::RunOptions options = simtest::picture_run("cindral", run.folder, run.seconds, run.at, run.hour);
    const sim::RunResult result = sim::record_run(s.desktop, s.host, options, [&] {
        const double now = s.desktop.now();
        for (LavaCarry& c : run.carries) c.frame(w, now);
        const double wait = s.runner.frame();
        EXPECT_EQ(w.common.frame.size() % 3, 0u);
        return wait;
    });
    simtest::expect_recorded(result, run.at.size());
    for (const LavaCarry& c : run.carries) EXPECT_TRUE(c.carry.lifted) << "carried from " << c.carry.start << " s";
}

}  // namespace

// A busy afternoon at the demo pace: the pools fill and follow their windows as they are
// dragged and resized, blown bubbles, an eruption, a meteor shower, a party; the drake carried
// over the windows, the fireball thrown.
TEST(CindralPictures, BusyAfternoonOnTheSimulator) {
    record({DAY, 13.0f, "cindral-day", 66.0, {12.0, 17.0, 21.5, 26.0, 31.0, 36.5, 38.0, 40.5, 44.5, 50.0, 56.0, 60.0, 65.0},
            {{{16.5, 2.0, 6.0f, -6.0f}, false}, {{26.0, 0.6, 10.0f, -8.0f}, true}}});
}

// A night: a lava flood pours over the window sides, an eruption, fireworks and a marshmallow;
// the drake carried.
TEST(CindralPictures, NightOnTheSimulator) {
    record({NIGHT, 23.0f, "cindral-night", 56.0, {10.0, 16.0, 21.0, 28.0, 33.0, 37.0, 42.0, 48.0, 55.0},
            {{{35.0, 1.6, -6.0f, -5.0f}, false}}});
}

// The busy desktop by day, at night (the picture does not change with the hour: only the
// --- the kept pictures -------------------------------------------------------------------------

namespace {

constexpr int SMALL_W = 480, SMALL_H = 270;

kept::Picture small_picture(const tx::Mesh& mesh, float scale) { return kept::over_grey(mesh, SMALL_W, SMALL_H, scale); }

}  // namespace

// The busy desktop at half size, by day and in an eruption's blast; the figures in a row of
// poses at full size.
TEST(CindralPictures, Kept) {
    World day = busy_world(960.0f, 540.0f);
    kept::compare_with_kept("cindral", "busy", small_picture(tx::build_frame(day), 0.5f));
    World blast = busy_world(960.0f, 540.0f, true, 40);
    kept::compare_with_kept("cindral", "blast", small_picture(tx::build_frame(blast), 0.5f));

    World w = bare_world(SMALL_W, SMALL_H);
    w.common.surfaces.front().spans.clear();
    tx::Mesh m;
    const CreatureState poses[] = {CreatureState::Stroll, CreatureState::BreatheFire, CreatureState::Sleep, CreatureState::Cower};
    for (int i = 0; i < 4; ++i) {
        Creature drake = creature(CreatureKind::Drake, 60.0f + 115.0f * static_cast<float>(i), 110.0f, poses[i]);
        drake.fire_timer = 1.0f;
        Creature sal = creature(CreatureKind::Salamander, 60.0f + 115.0f * static_cast<float>(i), 230.0f, poses[i], -1.0f);
        cindral::draw_drake(m, w, drake, w.common.clock);
        cindral::draw_salamander(m, w, sal, w.common.clock);
    }
    kept::compare_with_kept("cindral", "figures", small_picture(m, 1.0f));
}
