// Pictures of the verdel frame. Two runs on the simulated desktop, a busy afternoon and a
// night, leave their frames and contact sheets in the build folder for a reviewer to open
// (with the pointer holding the ball and carrying a pet along the way). Three small pictures
// of fixed scenes are compared with the ones kept in tests/data/verdel, with a tolerance;
// TESSELLUX_REGENERATE_PICTURES=1 writes those anew, on purpose only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kept_pictures.h"
#include "verdel_lawn.h"
#include "base/drift.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "verdel_helpers.h"
#include "worlds/verdel/draw.h"

namespace {

using verdel::Setting;
using verdel::World;

// --- the runs ------------------------------------------------------------------------------

constexpr const char* AFTERNOON = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 15
0     open editor 140 180 860 520
0     open terminal 1100 300 640 420
0     open notes 1500 90 360 160
0     open chat 60 620 420 300
0     pointer 960 900
30    play 3
36    play 4
44    play 8
50    drag terminal 1000 360 0.3
56    play 5
62    play 9
70    play 11
90    drag notes 1380 120 2.0
)";

constexpr const char* NIGHT = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 22.5
0     open editor 300 200 900 500
0     open player 1300 420 480 300
0     pointer 960 900
32    play 10
50    play 9
)";

// What a carry picks up: a pet (by index: 1 the cat, when both live) or the ball.
struct PetCarry {
    simtest::Carry carry;
    bool pet = false;
    std::size_t which = 1;

    void frame(World& w, double now) {
        carry.frame(w, now, [&](const World& world) -> std::optional<tx::Vec2> {
            if (pet && which < world.pets.size()) return tx::Vec2{world.pets[which].x, world.pets[which].y - 18.0f};
            if (!pet && world.ball && !world.ball->carried) return tx::Vec2{world.ball->x, world.ball->y};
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
    std::vector<PetCarry> carries;
    std::vector<double> showers;  // times a shower starts, as the chance events would
};

void record(Run run) {
    sim::Scenario scenario = simtest::parse(run.scenario);
    sim::RunnerOptions demo;
    demo.speed = 400.0f;  // so that the lawn grows, flowers and fruits within the run
    sim::Simulation<World> s(scenario, run.hour, demo);
    ASSERT_EQ(s.runner.size(), 1u);
    World& w = s.runner.world(0);
    w.common.inputs.settings[Setting::Pet] = 3;
    w.common.inputs.settings[Setting::Events] = 0;  // the run's own showers and plays, not chance ones
    const sim::RunOptions options = simtest::picture_run("verdel", run.folder, run.seconds, run.at, run.hour);
    std::size_t shower = 0;
    const sim::RunResult result = sim::record_run(s.desktop, s.host, options, [&] {
        const double now = s.desktop.now();
        for (PetCarry& c : run.carries) c.frame(w, now);
        if (shower < run.showers.size() && now >= run.showers[shower]) {
            w.shower_left = 14.0f;
            ++shower;
        }
        const double wait = s.runner.frame();
        const tx::Mesh& m = w.common.frame;
        EXPECT_EQ(m.size() % 3, 0u);
        return wait;
    });
    simtest::expect_recorded(result, run.at.size());
    for (const PetCarry& c : run.carries) EXPECT_TRUE(c.carry.lifted) << "carried from " << c.carry.start << " s";
    std::size_t blades = 0;
    for (const verdel::Surface& surface : w.common.surfaces) blades += surface.blades.size();
    EXPECT_GT(blades, 1000u) << "the lawn grew";
}

}  // namespace

// A busy afternoon: the lawn grows in, bubbles, the laser, a chase, birds fed, a party, the
// race, a shower with its rainbow, the ball held and a pet carried.
TEST(VerdelPictures, BusyAfternoon) {
    record({AFTERNOON, 15.0f, "verdel-busy", 118.0,
            {12.0, 28.0, 33.0, 39.0, 43.5, 47.0, 53.5, 58.0, 64.0, 74.0, 84.0, 93.0, 104.0, 117.0},
            {{{42.0, 2.0, 5.0f}, false}, {{52.0, 2.0, -5.0f}, true}},
            {78.0}});
}

// A night: fireflies over the grown lawn, fireworks, the party's confetti, a pet carried.
TEST(VerdelPictures, Night) {
    record({NIGHT, 22.5f, "verdel-night", 70.0, {20.0, 30.0, 34.0, 37.0, 42.0, 46.0, 52.0, 60.0, 69.0},
            {{{41.0, 1.6, 5.0f}, true, 0}}, {}});
}

// --- the kept pictures -----------------------------------------------------------------------

namespace {

constexpr int SMALL_W = 480, SMALL_H = 270;  // a quarter of the monitor

void compare_with_kept(const std::string& name, const kept::Picture& picture) { kept::compare_with_kept("verdel", name, picture); }
kept::Picture small_picture(const tx::Mesh& mesh, float scale) { return kept::over_grey(mesh, SMALL_W, SMALL_H, scale); }

}  // namespace

TEST(VerdelPictures, KeptLawnByDayAndNight) {
    for (const float hour : {12.0f, 23.0f}) {
        World w = verdel_lawn::grown_lawn({true, hour, 5000.0});
        compare_with_kept(hour < 20.0f ? "lawn-day" : "lawn-night", small_picture(tx::build_frame(w), 0.25f));
    }
}

TEST(VerdelPictures, KeptDrifters) {
    tx::Mesh m;
    for (int style = 0; style < 7; ++style) {
        const float y = 30.0f + 34.0f * static_cast<float>(style);
        const tx::LedgeSpan span{static_cast<std::uint64_t>(4000 + 31 * style), 10.0f, 460.0f, y, 10.0f, 470.0f};
        tx::draw_drifters(m, {&span, 1}, static_cast<tx::DriftStyle>(style), 20.0, style == 1 ? 1.0f : 0.0f, 1.0f);
    }
    compare_with_kept("drifters", small_picture(m, 1.0f));
}
