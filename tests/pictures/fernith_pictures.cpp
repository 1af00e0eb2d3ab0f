// The fernith frame's pictures that are tested: runs on the simulated desktop through the
// shell's frame loop whose carries must lift, whose storm must flash and whose meteor must
// strike (their frames left in the build folder), and small pictures compared with those
// kept in tests/data/fernith.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "fernith_scenes.h"
#include "kept_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "support/settings_file.h"
#include "worlds/fernith/draw.h"

namespace {

using fernith::World;
namespace scenes = fernith_scenes;

}  // namespace

// --- runs on the simulated desktop ---------------------------------------------------------

namespace {

constexpr const char* AFTERNOON = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 15
0     open editor 140 200 860 520
0     open terminal 1100 320 640 420
0     open notes 1500 110 360 160
0     open chat 60 640 420 300
0     pointer 960 1000
8     play 1
14    play 2
20    play 4
24    pointer 700 160 2.5
30    play 5
36    drag terminal 1000 380 0.3
42    play 7
48    play 8
52    play 6
58    drag notes 1380 140 2.0
)";

constexpr const char* NIGHT = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 22.5
0     open editor 300 220 900 500
0     open player 1300 440 480 300
0     pointer 960 1000
10    play 10
16    pointer 1500 300 2.0
26    drag player 1100 380 1.5
32    play 7
)";

constexpr const char* STORM = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 16
0     open editor 200 260 900 480
0     open chat 1250 180 460 560
2     play 9
)";

constexpr const char* METEOR = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 12
0     open editor 200 300 800 420
0     open chat 1250 220 460 520
2     play 3
)";

// The pointer picking up the dinosaur nearest to the cursor at `start` (with a press on its
// body, as the hook would hand it) and carrying it with the cursor for `hold` seconds.
struct Carry {
    double start = 0.0, hold = 0.0;
    int stage = 0;  // 0 waiting, 1 holding, 2 done
    bool lifted = false;

    void frame(World& w, const sim::SimDesktop& desk, double now) {
        const float cx = static_cast<float>(desk.cursor_x()), cy = static_cast<float>(desk.cursor_y());
        if (stage == 0 && now >= start) {
            const fernith::Dino* best = nullptr;
            for (const fernith::Dino& d : w.dinos) {
                if (d.health <= 0.0f || d.passing || d.state == fernith::DinoState::Fly) continue;
                if (!best || std::hypot(d.x - cx, d.y - cy) < std::hypot(best->x - cx, best->y - cy)) best = &d;
            }
            if (best && w.pointer_down(best->x, best->y - 4.0f)) stage = 1;
        } else if (stage == 1) {
            if (now < start + hold) {
                w.pointer_move(cx, cy);
                lifted = lifted || !w.common.lift.empty();
            } else {
                w.pointer_up(cx, cy);
                stage = 2;
            }
        }
    }
};

struct Run {
    const char* scenario;
    float hour;
    const char* folder;
    double seconds;
    std::vector<double> at;
    std::vector<Carry> carries;
    float speed = 1.0f;
    std::uint8_t weather = 2;  // always clear, but for the storm's run
};

// Runs the world through the shell's frame loop and leaves the pictures and the contact sheet
// in the build folder; every frame's meshes are whole triangles.
sim::RunResult record(Run run, const std::function<void(World&)>& check = {}) {
    sim::Scenario scenario = simtest::parse(run.scenario);
    sim::RunnerOptions options;
    options.speed = run.speed;
    options.autoplay = false;
    tx::SettingValues settings = tx::default_settings(fernith::SETTINGS_KEYS);
    settings[fernith::Setting::Events] = 0;  // the run's own plays, not chance ones
    settings[fernith::Setting::Weather] = run.weather;
    options.settings = settings;
    sim::Simulation<World> s(scenario, run.hour, options);
    const sim::RunOptions opts = simtest::picture_run("fernith", run.folder, run.seconds, run.at, run.hour);
    bool whole = true;
    const sim::RunResult result = sim::record_run(s.desktop, s.host, opts, [&] {
        const double now = s.desktop.now();
        if (s.runner.size() > 0)
            for (Carry& c : run.carries) c.frame(s.runner.world(0), s.desktop, now);
        const double wait = s.runner.frame();
        if (s.runner.size() > 0) {
            World& w = s.runner.world(0);
            whole = whole && w.common.frame.size() % 3 == 0 && w.common.lift.size() % 3 == 0;
            if (check) check(w);
        }
        return wait;
    });
    simtest::expect_recorded(result, run.at.size());
    EXPECT_TRUE(whole);
    for (const Carry& c : run.carries) EXPECT_TRUE(c.lifted) << "carried from " << c.start << " s";
    return result;
}

}  // namespace

// A busy afternoon: ferns, meat, a roar, a dinosaur carried over the windows, a stampede, a
// clutch laid and hatched, the big fight, windows dragged.
TEST(FernithPictures, BusyAfternoon) {
    record({AFTERNOON, 15.0f, "fernith-day", 64.0, {6.0, 11.0, 17.0, 22.0, 25.5, 27.0, 32.0, 38.0, 45.0, 50.0, 55.0, 63.0},
            {{25.0, 2.5}}, 20.0f});
}

// A night: motes, a Pteranodon flyover, a dinosaur carried, a window dragged, eggs.
TEST(FernithPictures, Night) {
    record({NIGHT, 22.5f, "fernith-night", 40.0, {8.0, 12.0, 17.0, 18.0, 22.0, 28.0, 34.0, 39.0}, {{17.0, 1.8}}, 20.0f});
}

// A storm: the clouds, the rain and its splashes, lightning.
TEST(FernithPictures, Storm) {
    bool flashed = false;
    record({STORM, 16.0f, "fernith-storm", 40.0, {4.0, 8.0, 12.0, 16.0, 20.0, 26.0, 32.0, 39.0}, {}, 1.0f, 0},
           [&](World& w) { flashed = flashed || w.lightning > 0.0f; });
    EXPECT_TRUE(flashed);
}

// The meteor from its first glow through the dive, the impact, the blast, the cloud, the ash
// and the dark sky to the eggs of the new era.
TEST(FernithPictures, MeteorToTheNewEra) {
    bool impact = false, eggs_after = false;
    record({METEOR, 12.0f, "fernith-meteor", 110.0,
            {8.0, 20.0, 29.0, 31.5, 32.5, 33.5, 35.0, 38.0, 45.0, 60.0, 75.0, 90.0, 100.0, 109.0}, {}},
           [&](World& w) {
               impact = impact || w.since_impact >= 0.0f;
               eggs_after = eggs_after || (impact && w.meteor_state == fernith::MeteorState::Repopulate && !w.eggs.empty());
           });
    EXPECT_TRUE(impact);
    EXPECT_TRUE(eggs_after);
}

// --- the kept pictures -----------------------------------------------------------------------

// The species side by side by day and at night, at half size.
TEST(FernithPictures, KeptGallery) {
    for (const float hour : {13.0f, 23.0f}) {
        World w = scenes::gallery(100.0, hour);
        kept::compare_with_kept("fernith", hour > 20.0f ? "gallery-night" : "gallery-day",
                                kept::over_grey(tx::build_frame(w), 480, 270, 0.5f));
    }
}

// Twenty seconds after an impact: the dark sky and its dust, the crater, the ground's glow,
// the mushroom cloud, the ash, the scorched ledges and a meteor still in flight over them.
TEST(FernithPictures, KeptImpact) {
    World w = scenes::world_with_windows(960.0f, 540.0f, {{101, 560.0f, 260.0f, 300.0f, 200.0f}});
    tx::set_ground(w, 520.0f);
    scenes::plant_everywhere(w, 40.0f);
    for (fernith::Surface& s : w.common.surfaces) s.scorch = 0.6f;
    w.meteor_state = fernith::MeteorState::Incoming;
    w.meteor_secs = 20.0f;
    w.phase_secs = 20.0f;
    w.meteor_x = 300.0f;
    w.since_impact = 20.0f;
    w.darkness = 0.8f;
    kept::compare_with_kept("fernith", "impact", kept::over_grey(tx::build_frame(w), 480, 270, 0.5f));
}
