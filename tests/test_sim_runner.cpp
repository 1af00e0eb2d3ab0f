#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "shell/wallpaper_sky.h"
#include "sim/compose.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "probe_world.h"

using simtest::ProbeWorld;
using Sim = sim::Simulation<ProbeWorld>;

namespace {

using simtest::parse;

bool near_colour(const sim::Image& img, int x, int y, int r, int g, int b, int tolerance = 2) {
    const std::uint8_t* p = img.at(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

std::string colour_at(const sim::Image& img, int x, int y) {
    const std::uint8_t* p = img.at(x, y);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

}  // namespace

// Catches a frame composed in the wrong order or with the mesh out of place: the ledge band
// shows above a lower window only where the upper window does not hide it, the ground band
// sits on the taskbar's top, a monitor at 150 % has its bands scaled, and what the pointer
// carries is drawn above the windows.
TEST(SimRunner, PicturesShowWindowsAndMeshInPlace) {
    Sim s(parse("0 monitor main 0 0 1920 1080\n0 monitor side 1920 0 2560 1440 scale 1.5\n"
                "0 taskbar main bottom 48\n0 taskbar side none\n"
                "0 open lower 200 300 600 400\n0 open upper 500 200 600 400\n0 open right 2220 300 600 400\n"
                "0 pointer 960 188\n1 press\n1.1 pointer 800 450 0.4\n2 release\n"));
    sim::FrameComposer composer("verdel");
    sim::Image img;
    auto compose = [&](const char* name) {
        composer.compose(s.desktop, s.host.pictures(), img);
        std::string error;
        EXPECT_TRUE(sim::write_png(std::filesystem::path(TESSELLUX_TEST_PICTURES) / name, img, error)) << error;
    };
    s.run_until(0.9);
    compose("in-place-resting.png");
    ASSERT_EQ(img.width, 1920 + 2560);
    ASSERT_EQ(img.height, 1440);
    EXPECT_TRUE(near_colour(img, 300, 297, 0, 204, 0)) << "the lower window's ledge where nothing hides it: " << colour_at(img, 300, 297);
    EXPECT_TRUE(near_colour(img, 505, 297, 244, 245, 247)) << "hidden by the upper window's body: " << colour_at(img, 505, 297);
    EXPECT_TRUE(near_colour(img, 800, 197, 0, 204, 0)) << "the upper window's ledge: " << colour_at(img, 800, 197);
    EXPECT_TRUE(near_colour(img, 100, 1029, 140, 89, 26)) << "the ground band above the taskbar: " << colour_at(img, 100, 1029);
    const std::uint8_t* bar = img.at(1000, 1060);
    EXPECT_LT(bar[0] + bar[1] + bar[2], 150) << "the taskbar covers the bottom";
    EXPECT_TRUE(near_colour(img, 1920 + 480, 295, 0, 204, 0)) << "at 150 %, 200 DIPs is 300 pixels: " << colour_at(img, 2400, 295);
    EXPECT_FALSE(near_colour(img, 1920 + 480, 289, 0, 204, 0)) << "the band is 6 DIPs = 9 pixels high";
    EXPECT_TRUE(near_colour(img, 100 + 1920, 1440 - 4, 140, 89, 26)) << "no taskbar there: the ground is the monitor's bottom";
    EXPECT_TRUE(near_colour(img, 960, 176, 230, 26, 26, 30)) << "the ball rests on the upper window: " << colour_at(img, 960, 176);

    s.run_until(1.7);
    ASSERT_TRUE(tx::holding(s.runner.world(0)));
    ASSERT_EQ(s.runner.display(0).lift.state, tx::LiftState::Shown);
    ASSERT_TRUE(s.host.pictures()[0]->lift_shown);
    compose("in-place-carried.png");
    // Left of the cursor and its press ring (9 pixels), inside the carried ball (12 DIPs).
    EXPECT_TRUE(near_colour(img, 789, 450, 255, 230, 0)) << "the carried ball above the upper window: " << colour_at(img, 789, 450);

    s.run_until(2.2);
    EXPECT_FALSE(tx::holding(s.runner.world(0)));
    EXPECT_FALSE(s.host.pictures()[0]->lift_shown) << "the lift window hides once nothing is carried";
    EXPECT_EQ(s.host.pictures()[0]->lift_makes, 1u) << "and keeps its objects for the next time";
}

// The scripted run the simulator exists for: the busy scenario with moves, resizes and
// closes, pictures and a contact sheet written to the build folder, and what must always
// hold checked after every frame.
TEST(SimRunner, BusyScenarioRunsAndLeavesPictures) {
    std::string error;
    const auto scenario = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim/scenarios/busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    Sim s(*scenario);
    sim::RunOptions o;
    o.world_id = "probe";
    o.seconds = 40.0;
    o.out_dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / "busy";
    std::filesystem::remove_all(o.out_dir);
    std::size_t most_closed = 0;
    const auto result = sim::record_run(
        s.desktop, s.host, o, [&] { return s.runner.frame(); },
        [&] {
            const ProbeWorld& w = s.runner.world(0);
            for (const auto& win : w.common.windows) ASSERT_TRUE(std::isfinite(win.x) && std::isfinite(win.w) && win.w >= 80.0f);
            ASSERT_GE(w.common.ground_y, 0.0f);
            ASSERT_LE(w.common.ground_y, w.common.height);
            ASSERT_TRUE(std::isfinite(w.ball_y));
            most_closed = w.closed.size();
        });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.pictures.size(), 12u);
    EXPECT_TRUE(std::filesystem::exists(result.sheet));
    for (const auto& p : result.pictures) EXPECT_GT(std::filesystem::file_size(p), 1000u);
    // terminal, palette (a tool window is never tracked, so it never vanishes), chat (its
    // minimising counts as vanishing too), files; chat vanished twice.
    EXPECT_EQ(most_closed, 5u);
    EXPECT_GT(s.runner.world(0).steps, 1500u);
    EXPECT_EQ(s.runner.counts().refused_plays, 0u);
    EXPECT_LE(result.max_frame_seconds, 0.034);
}

// The two-monitor scenario: a sheet for reviewers, the scale change rebuilds the worlds.
TEST(SimRunner, TwoMonitorScenarioRebuildsOnTheScaleChange) {
    std::string error;
    const auto scenario = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim/scenarios/two-monitors.txt", error);
    ASSERT_TRUE(scenario) << error;
    sim::RunOptions o;
    o.world_id = "probe";
    o.seconds = 26.0;
    o.pictures = 8;
    o.out_dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / "two-monitors";
    std::filesystem::remove_all(o.out_dir);
    Sim s(*scenario);
    const auto result = sim::record_run(s.desktop, s.host, o, [&] { return s.runner.frame(); });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(std::filesystem::exists(result.sheet));
    EXPECT_EQ(s.runner.counts().rebuilds, 2u);
    ASSERT_EQ(s.runner.size(), 2u);
    EXPECT_FLOAT_EQ(s.runner.world(1).common.width, 2560.0f / 1.25f);
    EXPECT_EQ(s.runner.world(1).seed, tx::WORLD_SEED_BASE + 1);
    EXPECT_EQ(s.host.pictures().size(), 2u) << "the old overlays went with the old displays";
}

// Catches a close reported only to the monitor the window was on.
TEST(SimRunner, EveryWorldHearsEveryClose) {
    Sim s(parse("0 monitor a 0 0 1920 1080\n0 monitor b 1920 0 1920 1080\n0 open w 100 100 500 400\n1 close w\n"));
    const std::uint64_t h = simtest::window_named(s.desktop, "w")->handle;
    s.run_until(0.5);
    EXPECT_EQ(s.runner.world(0).common.windows.size(), 1u);
    EXPECT_TRUE(s.runner.world(1).common.windows.empty());
    s.run_until(1.2);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(s.runner.world(i).closed, std::vector<std::uint64_t>{h}) << "monitor " << i;
}

// Catches a covered monitor that is still stepped or drawn, a frame rate that does not drop,
// and a world that does not come back.
TEST(SimRunner, CoveredMonitorIsNotSteppedAndResumes) {
    Sim s(parse("0 taskbar main bottom 48\n1 open game 0 0 1920 1080\n3 minimise game\n"));
    s.run_until(1.1);
    const auto steps = s.runner.world(0).steps;
    const auto draws = s.host.pictures()[0]->draws;
    EXPECT_TRUE(s.runner.display(0).covered);
    s.desktop.advance_to(2.0);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.25);
    EXPECT_EQ(s.runner.world(0).steps, steps);
    EXPECT_EQ(s.host.pictures()[0]->draws, draws) << "the overlay keeps its last picture";
    s.run_until(3.2);
    EXPECT_FALSE(s.runner.display(0).covered);
    EXPECT_GT(s.runner.world(0).steps, steps);
    s.desktop.advance_to(3.3);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.016);
}

// Catches a work-area change that glides rather than jumps, and a ground that never settles
// on an auto-hidden taskbar's top.
TEST(SimRunner, WorkAreaChangeJumpsThenGlides) {
    Sim s(parse("0 taskbar main bottom 48\n1 taskbar main bottom 48 autohide\n"));
    s.run_until(0.5);
    EXPECT_FLOAT_EQ(s.runner.display(0).ground, 1032.0f);
    s.run_until(1.015);  // one frame after the change
    const float after = s.runner.display(0).ground;
    EXPECT_GT(after, 1060.0f) << "jumped to the work area's bottom, 1080, then one glide step";
    EXPECT_LT(after, 1080.0f);
    s.run_until(2.0);
    EXPECT_FLOAT_EQ(s.runner.display(0).ground, 1032.0f);
    EXPECT_FLOAT_EQ(s.runner.world(0).common.ground_y, 1032.0f);
}

// Catches clicks on windows reaching the world, and presses on the world's things that do
// not, with their DIPs on a scaled monitor.
TEST(SimRunner, PressesReachTheWorldOnlyOverItsThings) {
    // The ball falls onto the ground at the middle of a 1280 x 720 DIP world.
    Sim s(parse("0 monitor main 0 0 1920 1080 scale 1.5\n0 taskbar main none\n0 open w 0 0 600 400\n"
                "0 pointer 300 200\n1 press\n1.2 release\n2 pointer 960 1062\n3 press\n3.1 pointer 990 1000 0.2\n3.5 release\n"));
    s.run_until(1.5);
    EXPECT_TRUE(s.runner.world(0).pointer_calls.empty()) << "the click on the window is the window's";
    s.run_until(4.0);
    const auto& calls = s.runner.world(0).pointer_calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, tx::PointerKind::Press);
    EXPECT_FLOAT_EQ(calls.front().x, 640.0f);
    EXPECT_FLOAT_EQ(calls.front().y, 708.0f);
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].kind, tx::PointerKind::Move);
    EXPECT_FLOAT_EQ(calls[calls.size() - 2].x, 660.0f);
    EXPECT_NEAR(calls[calls.size() - 2].y, 1000.0f / 1.5f, 1e-3f);
    EXPECT_EQ(calls.back().kind, tx::PointerKind::Release);
    EXPECT_TRUE(s.runner.world(0).sample_seen);
}

// Catches signals that do not reach the worlds in the form they expect, at their rates.
TEST(SimRunner, InputsReachTheWorld) {
    sim::RunnerOptions options;
    options.speed = 20.0f;
    options.autoplay = false;
    Sim s(parse("0 hour 21\n0 month 7\n0 sound 0.05\n0 mic on\n0 cpu 0.7\n0 idle 30\n1 battery 40\n1 power battery\n"), 12.0f, options);
    s.run_until(0.5);
    const tx::FrameInputs& a = s.runner.world(0).common.inputs;
    EXPECT_NEAR(a.hour, 21.0f, 0.01f);
    EXPECT_EQ(a.month, 7);
    EXPECT_FLOAT_EQ(a.battery, -1.0f);
    EXPECT_TRUE(a.on_mains);
    EXPECT_FLOAT_EQ(a.sound_level, 0.1f) << "any audible sound reads at least 0.1";
    EXPECT_TRUE(a.mic_active);
    EXPECT_NEAR(a.idle_secs, 30.5f, 0.05f);
    EXPECT_FLOAT_EQ(a.speed, 20.0f);
    EXPECT_FALSE(a.autoplay);
    s.run_until(10.0);
    EXPECT_NEAR(s.runner.world(0).common.inputs.cpu_load, 0.7f, 0.02f);
    EXPECT_FLOAT_EQ(s.runner.world(0).common.inputs.battery, 0.4f) << "the battery is read every 5 s";
    EXPECT_FALSE(s.runner.world(0).common.inputs.on_mains);
    EXPECT_FLOAT_EQ(s.runner.world(0).common.inputs.power_factor, 1.0f) << "the power is checked every 10 s";
    s.run_until(11.0);
    EXPECT_FLOAT_EQ(s.runner.world(0).common.inputs.power_factor, 0.5f);
}

// Catches a play sent to the wrong monitor and a refusal that goes unnoticed.
TEST(SimRunner, PlaysGoUnderTheCursor) {
    Sim s(parse("0 monitor a 0 0 1920 1080\n0 monitor b 1920 0 1920 1080\n0 pointer 2500 500\n1 play 1\n2 pointer -100 -100\n3 play 7\n"));
    s.run_until(4.0);
    EXPECT_TRUE(s.runner.world(0).plays == std::vector<std::uint32_t>{7}) << "outside every monitor: the first";
    EXPECT_TRUE(s.runner.world(1).plays == std::vector<std::uint32_t>{1});
    EXPECT_EQ(s.runner.counts().refused_plays, 1u);
    EXPECT_EQ(s.shell_host.beeps, 1u) << "the refusal beeps";
}

// Catches a monitor whose overlay fails taking its neighbour's seed, and a world left on it.
TEST(SimRunner, AMonitorWithoutAnOverlayGetsNoWorld) {
    sim::RunnerOptions options;
    options.failing_overlays = {1};
    Sim s(parse("0 monitor a 0 0 1920 1080\n0 monitor b 1920 0 1920 1080\n0 monitor c 3840 0 1920 1080\n"), 12.0f, options);
    const auto& runner = s.runner;
    ASSERT_EQ(runner.size(), 2u);
    EXPECT_EQ(runner.world(0).seed, tx::WORLD_SEED_BASE);
    EXPECT_EQ(runner.world(1).seed, tx::WORLD_SEED_BASE + 2);
    EXPECT_EQ(runner.display(1).monitor.monitor.left, 3840);
}

// The run command's tour on grown worlds: the growth happens after the first scans (the world
// knows the windows), at the growth pace and not the run's, advances the world's clock by the
// time grown, and the recorded run goes on from there at the run's own pace with a picture at
// every snap of the tour and the sheet's title above them.
TEST(SimRunner, TheTourRunsOnAGrownWorld) {
    std::string error;
    const auto scenario = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim/scenarios/showcase.txt", error);
    ASSERT_TRUE(scenario) << error;
    Sim s(*scenario);
    s.run_until(0.1);
    const ProbeWorld& w = s.runner.world(0);
    ASSERT_FALSE(w.common.windows.empty());
    const std::uint64_t steps = w.steps;
    const double clock = w.common.clock;
    sim::grow(s, 30.0, 400.0f);
    EXPECT_EQ(w.steps, steps + 300);
    EXPECT_NEAR(w.common.clock - clock, 30.0, 1e-6);
    EXPECT_EQ(w.common.inputs.speed, 400.0f);

    sim::RunOptions o;
    o.world_id = "probe";
    o.seconds = scenario->last_time + 2.0;
    o.pictures = 0;
    o.out_dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / "tour";
    std::filesystem::remove_all(o.out_dir);
    o.sheet_title = "probe: grown 30 s";
    o.sheet_cell_width = 160;
    const auto result = sim::record_run(s.desktop, s.host, o, [&] { return s.runner.frame(); });
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(w.common.inputs.speed, 1.0f);
    EXPECT_EQ(result.pictures.size(), 10u);  // the tour's snaps
    ASSERT_FALSE(result.pictures.empty());
    EXPECT_EQ(result.pictures.front().filename().string(), "probe-00002.00s.png");
    EXPECT_GT(w.common.clock - clock, 30.0 + scenario->last_time);
}

// Catches a contact sheet that grew without bound (3000 snaps made one 156 692 pixels tall,
// with every cell held in memory to the end): pages no taller than asked, every page but the
// last full, and every picture of the run on one of them.
TEST(SimRunner, ContactSheetsGoOnInPages) {
    Sim s(parse("0 monitor main 0 0 320 180\n0 open a 40 40 200 100\n"));
    sim::RunOptions o;
    o.world_id = "probe";
    o.seconds = 2.0;
    o.pictures = 0;
    o.every_frames = 4;
    o.sheet_columns = 3;
    o.sheet_cell_width = 64;  // cells 36 pixels high: two rows of three on a page of 200
    o.sheet_page_height = 200;
    o.sheet_title = "pages";
    o.out_dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / "pages";
    std::filesystem::remove_all(o.out_dir);
    const auto result = sim::record_run(s.desktop, s.host, o, [&] { return s.runner.frame(); });
    ASSERT_TRUE(result.ok) << result.error;
    const std::size_t n = result.pictures.size(), per_page = 6;
    ASSERT_GT(n, 2 * per_page);
    ASSERT_EQ(result.sheets.size(), (n + per_page - 1) / per_page);
    EXPECT_EQ(result.sheet, result.sheets.front());
    for (std::size_t i = 0; i < result.sheets.size(); ++i) {
        EXPECT_EQ(result.sheets[i].filename().string(), i == 0 ? std::string("probe-sheet.png") : "probe-sheet-" + std::to_string(i + 1) + ".png");
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, result.sheets[i].string().c_str())) << result.sheets[i];
        png_image_free(&image);
        const std::size_t cells = i + 1 < result.sheets.size() ? per_page : n - per_page * i;
        EXPECT_EQ(static_cast<int>(image.height), sim::contact_sheet_height(cells, 3, 36, true)) << result.sheets[i];
        EXPECT_LE(static_cast<int>(image.height), o.sheet_page_height);
    }
}

// Catches a long run that is silent to the end (a year of growth took 21 s without a word): the
// growth tells every simulated day and its end, the run every tenth of itself.
TEST(SimRunner, GrowthAndRunTellTheirProgress) {
    Sim s(parse("0 open a 40 40 200 100\n"));
    s.run_until(0.1);
    std::vector<std::pair<sim::RunStage, double>> told;
    const sim::ProgressFn progress = [&](sim::RunStage stage, double done, double total) {
        told.emplace_back(stage, done);
        EXPECT_DOUBLE_EQ(total, stage == sim::RunStage::Growing ? 2.5 : 3.1);
    };
    sim::grow(s, 2.5 * 86400.0 / 400.0, 400.0f, progress);  // two and a half days at the demo pace
    sim::RunOptions o;
    o.seconds = 3.1;
    o.pictures = 0;
    o.progress = progress;
    ASSERT_TRUE(sim::record_run(s.desktop, s.host, o, [&] { return s.runner.frame(); }).ok);
    ASSERT_EQ(told.size(), 3u + 10u);
    const double days[] = {1.0, 2.0, 2.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(told[i].first, sim::RunStage::Growing);
        EXPECT_NEAR(told[i].second, days[i], 1e-9);
    }
    for (std::size_t k = 1; k <= 10; ++k) {
        EXPECT_EQ(told[2 + k].first, sim::RunStage::Running);
        EXPECT_NEAR(told[2 + k].second, 0.1 + 3.0 * static_cast<double>(k) / 10.0, 1e-9) << k;
    }
}

// The wallpaper in the pictures is the landscape the shell last asked for, its level too
// (snowleaf's winter and autumn landscapes are two levels of one scene), and a change of level
// alone paints it anew.
TEST(SimRunner, TheWallpaperShowsTheLevelTheShellAskedFor) {
    // The cursor is drawn in the bottom right corner; the rows above it are wallpaper only.
    Sim s(parse("0 monitor main 0 0 320 180\n0 taskbar main none\n0 pointer 310 170\n"));
    sim::FrameComposer composer("snowleaf");
    sim::Image shown, autumn, winter;
    sim::paint_wallpaper("snowleaf", 12.0f, 320, 180, autumn, 0.0f);
    sim::paint_wallpaper("snowleaf", 12.0f, 320, 180, winter, 1.0f);
    ASSERT_NE(autumn.rgba, winter.rgba);
    for (const float level : {1.0f, 0.0f, 1.0f}) {
        s.desktop.show_wallpaper(tx::painted_wallpaper(tx::WorldKind::Snowleaf, 12.0f, 320, 180, tx::WallpaperFit::Fill), level);
        composer.compose(s.desktop, {}, shown);
        ASSERT_EQ(shown.width, 320);
        const sim::Image& want = level > 0.5f ? winter : autumn;
        const std::size_t above_cursor = std::size_t{320} * 140 * 4;
        EXPECT_TRUE(std::equal(want.rgba.begin(), want.rgba.begin() + above_cursor, shown.rgba.begin())) << "level " << level;
    }
}
