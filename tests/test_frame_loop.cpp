// The shell's frame loop on the simulated desktop: where pointer events, plays and the world
// action go, pausing, the lift window, rebuilds and the hover sample of a world that was not
// stepped. The probe world records what it is told; verdel shows the pointer's velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "probe_world.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "support/files.h"
#include "support/settings_file.h"
#include "test_helpers.h"
#include "shell/hotkeys.h"
#include "shell/menu_model.h"
#include "shell/shell_state.h"
#include "worlds/cindral/world.h"
#include "worlds/dustmere/shell_row.h"
#include "worlds/dustmere/world.h"
#include "worlds/verdel/world.h"

using simtest::parse;
using simtest::ProbeWorld;
using Probe = sim::Simulation<ProbeWorld>;

namespace {

constexpr const char* TWO_MONITORS = "0 monitor a 0 0 1920 1080\n0 monitor b 1920 0 1920 1080\n";

// The probe's ball falls onto the middle of the first monitor's ground (1080 less its 48-pixel
// taskbar) within 1.5 s: a press there from then on takes it.
constexpr const char* ON_THE_BALL = "0 pointer 960 1030\n";

std::size_t count_kind(const std::vector<ProbeWorld::PointerCall>& calls, tx::PointerKind kind) {
    std::size_t n = 0;
    for (const auto& c : calls) n += c.kind == kind ? 1 : 0;
    return n;
}

}  // namespace

// Catches a drag that changes worlds when it crosses onto another monitor, or one that loses
// its coordinates there: every move and the release stay with the world the press began on,
// in that world's DIPs (beyond its right edge).
TEST(FrameLoop, APressDraggedOntoAnotherMonitorStaysWithItsWorld) {
    Probe s(parse(std::string(TWO_MONITORS) + ON_THE_BALL + "2 press\n2.1 pointer 2500 500 0.5\n3 release\n"));
    s.run_until(3.5);
    const auto& a = s.runner.world(0).pointer_calls;
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a.front().kind, tx::PointerKind::Press);
    EXPECT_GT(count_kind(a, tx::PointerKind::Move), 5u);
    EXPECT_EQ(a.back().kind, tx::PointerKind::Release);
    EXPECT_FLOAT_EQ(a.back().x, 2500.0f) << "A's coordinates, right of its edge";
    EXPECT_FLOAT_EQ(a.back().y, 500.0f);
    EXPECT_TRUE(s.runner.world(1).pointer_calls.empty()) << "B's world never saw the drag";
}

// Catches a capture that outlives the displays it was taken on: after the monitors change
// between a press and its release, the rest of the gesture must not reach whichever new world
// has the old index (here the remaining monitor's, now first).
TEST(FrameLoop, ARebuildBetweenPressAndReleaseEndsTheCapture) {
    Probe s(parse(std::string(TWO_MONITORS) + ON_THE_BALL + "2 press\n2.5 remove-monitor a\n2.6 pointer 900 600 0.2\n3 release\n"));
    s.run_until(2.45);
    ASSERT_EQ(count_kind(s.runner.world(0).pointer_calls, tx::PointerKind::Press), 1u);
    const auto dropped = s.runner.counts().dropped_pointer;
    s.run_until(3.5);
    ASSERT_EQ(s.runner.size(), 1u);
    EXPECT_EQ(s.runner.display(0).monitor.monitor.left, 1920);
    EXPECT_TRUE(s.runner.world(0).pointer_calls.empty()) << "the new first world got the old capture's events";
    EXPECT_GT(s.runner.counts().dropped_pointer, dropped) << "with no monitor under them they go nowhere";
}

// Catches the world action reaching only the monitor under the cursor, skipping a paused
// world, or a play-everywhere action that beeps for a refusal.
TEST(FrameLoop, TheWorldActionReachesEveryDisplayPausedOnesToo) {
    struct Case {
        const char* what;
        tx::WorldAction action;
        std::uint32_t actions;             // world_action calls per world
        std::vector<std::uint32_t> plays;  // plays per world
    };
    const Case cases[] = {
        {"the world's own action", {tx::WorldActionKind::Core, 0}, 1, {}},
        {"a play on every monitor, refused", {tx::WorldActionKind::PlayEverywhere, 2}, 0, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tx::ShellRow row = simtest::PROBE_SHELL;
        row.action = c.action;
        Probe s(parse(std::string(TWO_MONITORS) + "1 pause on\n2 action\n"), 12.0f, {}, row);
        s.run_until(3.0);
        ASSERT_EQ(s.runner.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(s.runner.display(i).paused);
            EXPECT_EQ(s.runner.world(i).actions, c.actions) << "monitor " << i;
            EXPECT_EQ(s.runner.world(i).plays, c.plays) << "monitor " << i;
        }
        EXPECT_EQ(s.shell_host.beeps, 0u) << "the action's results are ignored";
    }
}

// Catches a paused overlay drawn every frame (or never cleared), a paused world that is still
// stepped or no longer fed, a frame rate that does not drop, and a world that does not resume.
TEST(FrameLoop, APausedDisplayIsClearedOnceAndResumes) {
    Probe s(parse("1 pause on\n4 pause off\n"));
    s.run_until(1.0);
    const sim::OverlayPicture& picture = *s.host.pictures()[0];
    std::uint64_t paused_draws = 0, paused_steps = 0, paused_scans = 0;
    while (s.desktop.now() < 3.9) {
        const auto draws = picture.draws, steps = s.runner.world(0).steps, scans = s.runner.world(0).scans;
        s.runner.frame();
        if (s.runner.display(0).paused) {
            paused_draws += picture.draws - draws;
            paused_steps += s.runner.world(0).steps - steps;
            paused_scans += s.runner.world(0).scans - scans;
        }
        s.desktop.advance_to(s.desktop.now() + 0.016);
    }
    EXPECT_EQ(paused_draws, 1u) << "one empty draw and nothing more";
    EXPECT_TRUE(picture.overlay.empty());
    EXPECT_EQ(paused_steps, 0u);
    EXPECT_GT(paused_scans, 50u) << "the scans go on while paused";
    const auto steps = s.runner.world(0).steps;
    s.desktop.advance_to(3.95);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.25) << "nothing live";
    s.run_until(4.5);
    EXPECT_FALSE(s.runner.display(0).paused);
    EXPECT_GT(s.runner.world(0).steps, steps + 10);
    EXPECT_FALSE(s.host.pictures()[0]->overlay.empty());
}

// Catches a lift window that is not shown while the user carries something, or that stays on
// top of every window after the release; verdel's pet, taken by the hook at its position.
TEST(FrameLoop, TheLiftOfACarriedPetIsShownAndHidden) {
    sim::Simulation<verdel::World> s(parse("0 taskbar main bottom 48\n"), 12.0f);
    s.run_until(3.0);
    verdel::World& w = s.runner.world(0);
    ASSERT_FALSE(w.pets.empty());
    const verdel::Pet& pet = w.pets.front();
    std::int32_t x = static_cast<std::int32_t>(std::lround(pet.x + 3.7f * pet.facing));
    std::int32_t y = static_cast<std::int32_t>(std::lround(pet.y - 18.5f));
    ASSERT_TRUE(w.hit_test(static_cast<float>(x), static_cast<float>(y)));
    s.channel.push_pointer_event({x, y, tx::PointerKind::Press});
    for (int i = 0; i < 20; ++i) {
        y -= 12;
        s.channel.push_pointer_event({x, y, tx::PointerKind::Move});
        s.desktop.advance_to(s.desktop.now() + 0.016);
        s.runner.frame();
    }
    s.desktop.advance_to(s.desktop.now() + 0.05);
    s.runner.frame();
    ASSERT_TRUE(tx::holding(w));
    EXPECT_EQ(s.runner.display(0).lift.state, tx::LiftState::Shown);
    EXPECT_TRUE(s.host.pictures()[0]->lift_shown);
    EXPECT_FALSE(s.host.pictures()[0]->lift.empty()) << "the lift window shows the pet";
    s.channel.push_pointer_event({x, y, tx::PointerKind::Release});
    s.run_until(s.desktop.now() + 0.2);
    EXPECT_FALSE(tx::holding(w));
    EXPECT_EQ(s.runner.display(0).lift.state, tx::LiftState::Hidden);
    EXPECT_FALSE(s.host.pictures()[0]->lift_shown);
}

// Catches a world that comes back from a pause with the cursor's whole wander in the meantime
// as one flick of the pointer (its clock stood still, so the sampled interval was 0).
TEST(FrameLoop, AResumedWorldSeesNoJumpOfTheCursor) {
    sim::Simulation<verdel::World> s(parse("0 pointer 300 300\n1 pause on\n2 pointer 1500 700\n2.1 pause off\n"));
    s.run_until(2.09);
    const verdel::World& w = s.runner.world(0);
    EXPECT_TRUE(s.runner.display(0).paused);
    EXPECT_EQ(w.common.pointer.x, 1500.0f) << "the paused world is still sampled";
    double resumed_at = -1.0;
    while (s.desktop.now() < 2.3) {
        s.runner.frame();
        if (resumed_at < 0.0 && !s.runner.display(0).paused) resumed_at = s.desktop.now();
        if (resumed_at >= 0.0) {
            EXPECT_EQ(w.common.pointer.velocity.x, 0.0f) << "at " << s.desktop.now() << " s";
            EXPECT_EQ(w.common.pointer.velocity.y, 0.0f);
        }
        s.desktop.advance_to(s.desktop.now() + 0.016);
    }
    EXPECT_GT(resumed_at, 0.0);
}

// Catches the shell's requests from the tray not reaching the loop: a setting changed through
// its menu command reaches every world's inputs, a hotkey starts the play of its row, and Quit
// ends the world with the exit frame.
TEST(FrameLoop, TrayCommandsHotkeysAndQuit) {
    Probe s(parse("1 command 62\n2 hotkey 1\n3 quit\n"));
    s.run_until(1.5);
    EXPECT_FLOAT_EQ(s.runner.inputs().hour, 23.0f) << "the time setting 2 is always night";
    s.run_until(2.5);
    EXPECT_EQ(s.runner.world(0).plays, std::vector<std::uint32_t>{1});
    s.run_until(10.0);
    EXPECT_TRUE(s.runner.ended());
    EXPECT_LT(s.desktop.now(), 3.1) << "the run stops with the world";
    EXPECT_EQ(s.shell_host.wallpaper_exits, 1u);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.0) << "nothing runs after the exit frame";
}

// The tray scenario that ships, as `tessellux-sim --scenario sim/scenarios/tray.txt --speed
// demo` shows it: catches a Mow that does not reach the lawn, a pause that steps the world,
// and a Quit that does not end the run.
TEST(FrameLoop, TheTrayScenarioThatShips) {
    std::string error;
    const auto scenario = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim/scenarios/tray.txt", error);
    ASSERT_TRUE(scenario) << error;
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    sim::Simulation<verdel::World> s(*scenario, 12.0f, demo);
    const verdel::World& w = s.runner.world(0);
    auto tallest = [&] {
        float most = 0.0f;
        for (const verdel::Surface& surface : w.common.surfaces)
            for (const verdel::Blade& b : surface.blades) most = std::max(most, b.height * b.growth);
        return most;
    };
    s.run_until(11.9);
    const float grown = tallest();
    s.run_until(12.1);
    EXPECT_LT(tallest(), grown * 0.5f) << "mown";
    s.run_until(17.0);
    const double clock = w.common.clock;
    s.run_until(19.9);
    EXPECT_EQ(w.common.clock, clock) << "paused";
    s.run_until(31.9);
    EXPECT_GT(w.common.clock, clock + 10.0);
    EXPECT_EQ(w.common.inputs.hour, 23.0f);
    EXPECT_EQ(s.runner.inputs().cpu_load, -1.0f) << "verdel's row does not read the processor";
    s.run_until(60.0);
    EXPECT_TRUE(s.runner.ended());
    EXPECT_LT(s.desktop.now(), 32.1);
}

// Catches a world that runs before the home window's Start, and one that does not begin (the
// other worlds asked to quit, the displays made) once it is pressed.
TEST(FrameLoop, WaitingForTheHomeWindowsStart) {
    sim::RunnerOptions options;
    options.wait_for_start = true;
    Probe s(parse("0 play 1\n2 start\n"), 12.0f, options);
    EXPECT_EQ(s.runner.size(), 0u);
    EXPECT_TRUE(s.host.pictures().empty()) << "no overlay before the Start";
    s.desktop.advance_to(1.0);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.05);
    EXPECT_EQ(s.shell_host.closes, 0u);
    EXPECT_FALSE(s.input.hotkeys.empty()) << "the hotkeys are registered while waiting";
    s.run_until(2.1);
    EXPECT_FALSE(s.runner.waiting());
    EXPECT_EQ(s.shell_host.closes, 1u);
    EXPECT_EQ(s.shell_host.closed_for, "ProbeTray");
    ASSERT_EQ(s.runner.size(), 1u);
    EXPECT_EQ(s.runner.world(0).plays, std::vector<std::uint32_t>{1}) << "a play asked for while waiting";
}

// Catches a new world whose first step runs on a world's defaults rather than the shell's
// inputs: right after it is made, at the start and after a rebuild, it has them.
TEST(FrameLoop, NewWorldsGetTheCurrentInputs) {
    sim::RunnerOptions options;
    options.speed = 20.0f;
    Probe s(parse("1 scale main 1.5\n"), 21.0f, options);
    EXPECT_FLOAT_EQ(s.runner.world(0).common.inputs.speed, 20.0f) << "before the first frame";
    EXPECT_NEAR(s.runner.world(0).common.inputs.hour, 21.0f, 0.01f);
    s.run_until(0.99);
    s.desktop.advance_to(1.0);
    s.runner.frame();
    ASSERT_EQ(s.runner.counts().rebuilds, 2u);
    EXPECT_EQ(s.runner.world(0).steps, 1u) << "the new world stepped once";
    EXPECT_FLOAT_EQ(s.runner.world(0).common.inputs.speed, 20.0f);
    EXPECT_NEAR(s.runner.world(0).common.inputs.hour, 21.0f, 0.01f);
}

// Catches a machine without a usable monitor that is never tried again, or tried every frame:
// the frames wait 250 ms and the displays are made again more than 2 s after the last try.
TEST(FrameLoop, NoDisplayIsRetriedEveryTwoSeconds) {
    sim::RunnerOptions options;
    options.failing_overlays = {0};
    Probe s(parse("0 taskbar main bottom 48\n"), 12.0f, options);
    ASSERT_EQ(s.runner.size(), 0u);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.25);
    s.host.failing.clear();
    while (s.desktop.now() < 1.99) {
        s.desktop.advance_to(s.desktop.now() + 0.25);
        s.runner.frame();
    }
    EXPECT_EQ(s.runner.size(), 0u) << "not before 2 s";
    EXPECT_EQ(s.runner.counts().rebuilds, 1u);
    s.desktop.advance_to(2.25);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.016);
    EXPECT_EQ(s.runner.size(), 1u);
    EXPECT_EQ(s.runner.counts().rebuilds, 2u);
}

// Catches a failed draw that goes unnoticed, or that rebuilds the displays although the
// monitors are the same: the next frame compares them, and the displays stay.
TEST(FrameLoop, AFailedDrawChecksTheMonitors) {
    Probe s(parse(""));
    s.run_until(1.0);
    const auto queries = s.host.monitor_queries;
    s.host.draws_fail = true;
    s.desktop.advance_to(1.016);
    s.runner.frame();
    EXPECT_EQ(s.runner.counts().failed_draws, 1u);
    EXPECT_TRUE(s.shell.requests.displays_changed);
    s.host.draws_fail = false;
    s.desktop.advance_to(1.032);
    s.runner.frame();
    EXPECT_EQ(s.host.monitor_queries, queries + 1) << "the monitors were compared";
    EXPECT_EQ(s.runner.counts().rebuilds, 1u) << "and found the same";
    EXPECT_FALSE(s.shell.requests.displays_changed);
}

// Catches a lost device that is never made anew (every draw fails while the monitors stay the
// same, and the world stays invisible), one made anew by rebuilding the displays (every
// world would start over), renewals tried every frame while no new device can be made (or
// more often than a few times a second, and on at that pace for good), and a loss counted
// (and logged) on every failed draw.
TEST(FrameLoop, ALostDeviceIsMadeAnewWithTheWorldsKept) {
    Probe s(parse(TWO_MONITORS));
    s.run_until(1.0);
    ASSERT_EQ(s.runner.size(), 2u);
    const ProbeWorld* first = &s.runner.world(0);
    s.host.lose_device();
    s.host.renew_fails = true;
    s.run_until(1.3);
    EXPECT_EQ(s.host.renew_attempts, 2u) << "at once, then a quarter of a second later";
    s.run_until(8.0);
    EXPECT_EQ(s.runner.counts().device_losses, 1u);
    EXPECT_LE(s.host.renew_attempts, 8u) << "twice as long after each failure, then every 2 s";
    EXPECT_GE(s.host.renew_attempts, 6u);
    EXPECT_EQ(s.runner.counts().device_renewals, 0u);

    s.host.renew_fails = false;
    s.run_until(10.1);
    EXPECT_EQ(s.host.renewals, 1u);
    EXPECT_EQ(s.runner.counts().device_renewals, 1u);
    EXPECT_EQ(s.runner.counts().rebuilds, 1u) << "the displays stay";
    EXPECT_EQ(&s.runner.world(0), first) << "and so do their worlds";
    ASSERT_EQ(s.host.pictures().size(), 2u) << "the old overlays went with their device";
    for (const sim::OverlayPicture* p : s.host.pictures()) {
        EXPECT_GT(p->draws, 5u);
        EXPECT_FALSE(p->overlay.empty()) << "the world is drawn again";
    }
    const std::uint64_t failed = s.runner.counts().failed_draws;
    s.run_until(11.0);
    EXPECT_EQ(s.runner.counts().failed_draws, failed);
    EXPECT_DOUBLE_EQ(s.runner.frame(), 0.016);

    // Lost again, later: a loss of its own, made anew at once.
    s.host.lose_device();
    s.run_until(11.1);
    EXPECT_EQ(s.runner.counts().device_losses, 2u);
    EXPECT_EQ(s.runner.counts().device_renewals, 2u);
}

// Catches a driver that loses every new device at its first draw being answered with a
// renewal every other frame (each one a shader compile, windows, swap chains and monitor-sized
// targets), as when the loss counted as over once the surfaces were made: at most four
// renewals in the first second, then one every 2 s; the log line at the first loss and at each
// power of two of the count; and a loss long after the device worked again renewed at once.
TEST(FrameLoop, ADeviceLostAtEveryFirstDrawBacksOff) {
    txtest::TempFolder data;
    txtest::ScopedEnv appdata("APPDATA", data.path().string());
    Probe s(parse(TWO_MONITORS));
    s.run_until(1.0);
    s.host.lose_at_first_draw = true;
    s.run_until(2.0);
    const std::uint64_t first_second = s.host.renewals;
    EXPECT_LE(first_second, 4u);
    EXPECT_GE(first_second, 2u) << "made anew at once, then a quarter of a second later";
    s.run_until(10.0);
    EXPECT_LE(s.host.renewals - first_second, 5u) << "every 2 s while every new device is lost again";
    EXPECT_EQ(s.runner.counts().device_renewals, s.host.renewals);
    const std::uint64_t losses = s.runner.counts().device_losses;
    EXPECT_EQ(losses, s.host.renewals + 1) << "each device's loss counts once";
    std::size_t powers = 0;
    for (std::uint64_t n = 1; n <= losses; n *= 2) ++powers;
    const std::string log = tx::read_file(data.path() / "Tessellux" / "logs" / "tessellux.log").value_or("");
    std::size_t lines = 0, again = 0;
    for (std::size_t at = log.find("the graphics device was lost"); at != std::string::npos;
         at = log.find("the graphics device was lost", at + 1)) {
        ++lines;
        again += log.compare(at, 34, "the graphics device was lost again") == 0 ? 1 : 0;
    }
    EXPECT_EQ(lines, powers) << log;
    EXPECT_EQ(again, powers - 1) << "the first line of a loss, then the count's";

    // The driver works again: the next renewal draws, and the loss is over.
    s.host.lose_at_first_draw = false;
    s.run_until(13.0);
    const std::uint64_t renewals = s.host.renewals;
    for (const sim::OverlayPicture* p : s.host.pictures()) EXPECT_FALSE(p->overlay.empty()) << "the world is drawn again";
    const std::uint64_t failed = s.runner.counts().failed_draws;
    s.run_until(15.0);
    EXPECT_EQ(s.runner.counts().failed_draws, failed);
    s.host.lose_device();
    s.run_until(15.05);
    EXPECT_EQ(s.host.renewals, renewals + 1) << "a loss after the device worked a while: renewed at once";
}

// Catches a scale changed on a monitor other than the primary one going unseen (the system
// tells the tray window of the primary monitor's change alone, and the world would be drawn
// at the old scale), and one that makes every display anew: the check every 60 scans reads
// each monitor's scale again and makes that display anew, its world made at the new size
// with its own seed, the other display and its world kept.
TEST(FrameLoop, AScaleChangedWithoutAMessageMakesThatDisplayAnew) {
    Probe s(parse(std::string(TWO_MONITORS) + "3 scale b 1.5\n"));
    s.run_until(2.9);
    ASSERT_EQ(s.runner.size(), 2u);
    const ProbeWorld* kept = &s.runner.world(0);
    s.desktop.advance_to(3.0);
    // The tray window heard nothing of it.
    s.shell.requests.displays_changed = s.shell.requests.work_area_changed = false;
    s.run_until(7.0);
    EXPECT_EQ(s.runner.counts().rescales, 1u);
    EXPECT_EQ(s.runner.counts().rebuilds, 1u) << "no other display was made anew";
    EXPECT_EQ(&s.runner.world(0), kept);
    const tx::MonitorDisplay& d = s.runner.display(1);
    EXPECT_FLOAT_EQ(d.monitor.scale, 1.5f);
    EXPECT_FLOAT_EQ(d.plan.width, 1280.0f);
    EXPECT_EQ(d.plan.seed, tx::WORLD_SEED_BASE + 1);
    ASSERT_EQ(s.host.pictures().size(), 2u) << "the old overlay went";
    s.run_until(12.0);
    EXPECT_EQ(s.runner.counts().rescales, 1u) << "once";
}

// Catches frames drawn at the full rate for nobody: while the session is locked, its display
// is off or no screen shows it (disconnected), the loop neither steps nor draws the worlds and
// waits as it does when every display is covered, and it resumes once the session is seen.
TEST(FrameLoop, ASessionNobodySeesWaitsAsCovered) {
    struct Case {
        const char* what;
        tx::SessionState session;
        double wait;
    };
    const Case cases[] = {
        {"seen", {}, 0.016},
        {"locked", {true, false, false}, 0.25},
        {"the screen off", {false, true, false}, 0.25},
        {"disconnected", {false, false, true}, 0.25},
        {"locked and disconnected", {true, false, true}, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe s(parse(""));
        s.run_until(1.0);
        s.shell.session = c.session;
        const std::uint64_t steps = s.runner.world(0).steps, draws = s.host.pictures()[0]->draws;
        s.desktop.advance_to(1.016);
        EXPECT_NEAR(s.runner.frame(), c.wait, 1e-9);
        const bool live = !c.session.hidden();
        EXPECT_EQ(s.runner.world(0).steps > steps, live);
        EXPECT_EQ(s.host.pictures()[0]->draws > draws, live);
        s.shell.session = {};
        s.desktop.advance_to(1.3);
        EXPECT_NEAR(s.runner.frame(), 0.016, 1e-9) << "resumed";
    }
    for (const bool paused : {false, true})
        for (const bool covered : {false, true})
            for (const bool hidden : {false, true}) {
                const tx::DisplayStep step = tx::display_step(paused, covered, hidden);
                EXPECT_EQ(step, paused ? tx::DisplayStep::Clear
                                       : covered || hidden ? tx::DisplayStep::Keep : tx::DisplayStep::Draw);
            }
}

// A maximised window and the taskbar leave no pixel of the world to see: catches a loop that
// steps and draws a covered monitor sixty times a second (a monitor counted covered only by one
// window over all of it, which a maximised one never is), and one slow to draw again when a
// pixel of the work area shows: the window restored, moved, minimised or closed, or the snapped
// window beside it made narrower, each drawn within a scan (at most one wait of 250 ms).
TEST(FrameLoop, ACoveredWorkAreaDrawsNothingUntilAPixelShows) {
    struct Case {
        const char* what;
        const char* desktop;  // from 1 s; the monitor has its 48-pixel taskbar
        const char* uncover;  // at 3 s
    };
    const Case cases[] = {
        {"maximised, restored", "1 open max 0 0 1920 1032\n", "3 resize max 1200 800\n"},
        {"maximised with its borders off the monitor, moved", "1 open max -8 -8 1936 1048\n", "3 move max 40 30\n"},
        {"maximised behind two small ones, minimised",
         "1 open max 0 0 1920 1032\n1 open a 200 200 600 400\n1 open b 900 300 600 400\n", "3 minimise max\n"},
        {"maximised, closed", "1 open max 0 0 1920 1032\n", "3 close max\n"},
        {"snapped side by side, one narrowed", "1 open l 0 0 960 1032\n1 open r 960 0 960 1032\n",
         "3 resize r 959 1032\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe s(parse(std::string(c.desktop) + c.uncover));
        s.run_until(1.2);  // the scan after the opening
        const sim::OverlayPicture& picture = *s.host.pictures()[0];
        const std::uint64_t draws = picture.draws, steps = s.runner.world(0).steps;
        while (s.desktop.now() < 3.0) {
            EXPECT_DOUBLE_EQ(s.runner.frame(), 0.25) << "at " << s.desktop.now() << " s";
            s.desktop.advance_to(std::min(3.0, s.desktop.now() + 0.25));
        }
        EXPECT_EQ(picture.draws, draws) << "drawn for nobody";
        EXPECT_EQ(s.runner.world(0).steps, steps);
        EXPECT_FALSE(picture.overlay.empty()) << "the last picture stays";
        // Uncovered at 3 s; the frame that comes next sees it.
        s.desktop.advance_to(3.25);
        EXPECT_DOUBLE_EQ(s.runner.frame(), 0.016);
        EXPECT_EQ(picture.draws, draws + 1);
        EXPECT_GT(s.runner.world(0).steps, steps);
    }

    // Two monitors, one covered: it draws nothing, while the other's world lives at full rate.
    Probe two(parse(std::string(TWO_MONITORS) + "1 open max 1920 0 1920 1032\n"));
    two.run_until(1.2);
    const std::uint64_t first = two.host.pictures()[0]->draws, second = two.host.pictures()[1]->draws;
    two.run_until(2.2);
    EXPECT_GT(two.host.pictures()[0]->draws, first + 50);
    EXPECT_EQ(two.host.pictures()[1]->draws, second);
}

// Catches a press swallowed where it is not the world's: over a desktop icon (its click or
// double-click meant for the icon), while the icons are still being read, and on an overlay
// that lies outside the desktop layer (hidden behind the desktop, or over its icons); and a
// world that takes no press where the desktop has no icons to read or no shell at all.
TEST(FrameLoop, APressOnADesktopIconIsNeverTheWorlds) {
    struct Case {
        const char* what;
        tx::DesktopItemsState items;
        bool icon_under_the_ball;
        tx::DesktopPlace place;
        bool interactive;
    };
    using I = tx::DesktopItemsState;
    using P = tx::DesktopPlace;
    const Case cases[] = {
        {"bare desktop", I::Known, false, P::InLayer, true},
        {"an icon under the ball", I::Known, true, P::InLayer, false},
        {"icons not read yet", I::Reading, false, P::InLayer, false},
        {"no icons to read", I::Unreadable, true, P::InLayer, true},
        {"outside the layer", I::Known, false, P::OutsideLayer, false},
        {"a desktop without a shell", I::Unreadable, false, P::NoShell, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe s(parse(std::string("0 taskbar main bottom 48\n") + ON_THE_BALL));
        s.desktop.items_state = c.items;
        s.desktop.items = {tx::RectI{100, 100, 180, 190}};
        if (c.icon_under_the_ball) s.desktop.items.push_back(tx::RectI{920, 990, 1000, 1070});
        s.host.place = c.place;
        s.run_until(2.0);
        EXPECT_EQ(s.runner.display(0).interactive, c.interactive);
        EXPECT_EQ(s.channel.pointer_interactive(), c.interactive);
    }
    // The items are asked for only while the world would take a press at the cursor.
    Probe away(parse("0 pointer 300 300\n"));
    away.run_until(2.0);
    EXPECT_EQ(away.desktop.item_queries, 0u);
}

// Catches a mouse hook that the system removed without a word going unnoticed (nothing can be
// picked up for the rest of the session), and one made anew while it is fine (the mouse
// moving, the hook seeing it) or while no mouse input comes.
TEST(FrameLoop, AMouseHookTheSystemRemovedIsMadeAnew) {
    Probe s(parse("0 pointer 300 300\n1 pointer 900 500 1.0\n3 pointer 300 300 3.0\n9 pointer 900 600 2\n"));
    s.run_until(2.5);
    EXPECT_EQ(s.input.restarts, 0u) << "the hook sees the mouse";
    s.desktop.drop_hook();
    s.run_until(4.6);
    EXPECT_EQ(s.input.restarts, 0u) << "not within 2 s of the first input it missed";
    s.run_until(5.4);
    EXPECT_EQ(s.input.restarts, 1u);
    EXPECT_EQ(s.runner.counts().hook_restarts, 1u);
    EXPECT_TRUE(s.desktop.hooked());
    s.run_until(8.0);
    EXPECT_EQ(s.input.restarts, 1u) << "the new hook sees the mouse";
    s.desktop.drop_hook();
    s.run_until(9.0);
    EXPECT_EQ(s.input.restarts, 1u) << "no mouse input, nothing missed";
    s.run_until(11.5);
    EXPECT_EQ(s.input.restarts, 2u);
}

// Catches a wait that ignores the frame's own duration or the state of the displays.
TEST(FrameLoop, TheWaitLessTheTimeSpent) {
    struct Case {
        bool live, saving;
        double spent, wait;
    };
    const Case cases[] = {
        {true, false, 0.0, 0.016},  {true, false, 0.005, 0.011}, {true, false, 0.02, 0.0},
        {true, true, 0.003, 0.030}, {false, true, 0.1, 0.15},    {false, false, 0.3, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(tx::frame_wait(c.live, c.saving, tx::Seconds(c.spent)), c.wait, 1e-12)
            << c.live << " " << c.saving << " " << c.spent;
}

// Catches an overlay whose window went with the desktop's shell leaving its monitor empty for
// good: the displays are made anew at the next re-attachment check.
TEST(FrameLoop, OverlaysWhoseWindowsAreGoneAreMadeAnew) {
    Probe s(parse(TWO_MONITORS));
    s.run_until(1.0);
    ASSERT_EQ(s.runner.counts().rebuilds, 1u);
    s.host.lose_overlay_windows();
    s.run_until(4.5);
    EXPECT_EQ(s.runner.counts().rebuilds, 2u);
    EXPECT_EQ(s.runner.size(), 2u);
    EXPECT_EQ(s.host.pictures().size(), 2u);
}

// Catches the status numbers not combined over the monitors after a scan, and the matching
// wallpaper not told the world's hour.
TEST(FrameLoop, StatusAndWallpaperFollowTheScan) {
    Probe s(parse(std::string(TWO_MONITORS) + "0 hour 21\n"));
    s.run_until(1.0);
    const auto scans = s.runner.world(0).scans + s.runner.world(1).scans;
    EXPECT_EQ(s.shell.status[static_cast<std::size_t>(simtest::ProbeStatus::Scans)], scans);
    EXPECT_NEAR(s.shell_host.wallpaper_hour, 21.0f, 0.01f);
    EXPECT_EQ(s.shell_host.wallpaper_ticks, s.runner.counts().frames);
}

// Catches cindral's inputs not shaped by its row and settings: with "React to my PC" off the
// world gets no battery, mains power, silence, no microphone and no processor load whatever the
// machine says; "Always dawn" is 6.4 whatever the clock, "Follow my clock" at 14:30 is 14.5; the
// four status sums are 0 before the first scan.
TEST(FrameLoop, CindralInputsAndFirstStatus) {
    const char* busy_pc = "0 battery 60\n0 power battery\n0 sound 0.5\n0 mic on\n0 cpu 0.9\n";
    struct Case { bool react, follow_clock; std::uint8_t time; float hour; };
    for (const Case& c : {Case{false, false, 3, 6.4f}, Case{false, true, 3, 14.5f}, Case{true, true, 0, 14.5f}}) {
        sim::RunnerOptions options;
        options.react = c.react;
        options.follow_clock = c.follow_clock;
        tx::SettingValues settings = tx::default_settings(cindral::ROW.settings);
        settings[cindral::Setting::Time] = c.time;
        options.settings = settings;
        sim::Simulation<cindral::World> s(parse(busy_pc), 14.5f, options);
        EXPECT_EQ(s.shell.status, tx::StatusNumbers{}) << "before the first scan";
        s.run_until(12.0);
        const cindral::World& w = s.runner.world(0);
        EXPECT_NEAR(w.common.inputs.hour, c.hour, 0.01f) << c.react << c.follow_clock;
        if (!c.react) {
            EXPECT_EQ(w.common.inputs.battery, -1.0f);
            EXPECT_TRUE(w.common.inputs.on_mains);
            EXPECT_EQ(w.common.inputs.sound_level, 0.0f);
            EXPECT_FALSE(w.common.inputs.mic_active);
            EXPECT_EQ(w.common.inputs.cpu_load, -1.0f);
        } else {
            EXPECT_NEAR(w.common.inputs.battery, 0.6f, 1e-6f);
            EXPECT_FALSE(w.common.inputs.on_mains);
            EXPECT_GT(w.common.inputs.sound_level, 0.0f);
            EXPECT_TRUE(w.common.inputs.mic_active);
            EXPECT_GT(w.common.inputs.cpu_load, 0.0f) << "cindral reads the processor load";
        }
    }
}

// Catches the town's part of the day not reaching the shell through the loop: the hour of
// each time setting (the clock at 19:30 and 19:40 too) goes into the town, the town's status
// picks the mode, and the mode the Play list ("High noon" by day, "Campfire" at night, neither
// in between and before the first scan) and what Ctrl+Alt+Shift+9 starts. The town keeps all
// six PC signals, the processor load among them, and a cursor off every monitor leaves it with
// no pointer and no speed at the next scan.
TEST(FrameLoop, TheTownsPartOfTheDayPicksItsPlays) {
    using Town = sim::Simulation<dustmere::World>;
    const tx::ShellRow& row = dustmere::SHELL;
    const auto plays_of = [&](const tx::ShellState& shell) {
        std::vector<std::uint32_t> ids;
        for (const tx::MenuItem& item : tx::build_tray_menu(row, {shell.settings, shell.status}))
            if (item.kind == tx::MenuItemKind::PlayMenu)
                for (const tx::MenuItem& play : item.items)
                    if (play.id == 110 || play.id == 111) ids.push_back(play.id);
        return ids;
    };
    struct Case {
        std::uint8_t time;
        float clock, hour;
        std::uint8_t mode;
        std::vector<std::uint32_t> extra;
        std::uint8_t nine;  // the play of Ctrl+Alt+Shift+9
    };
    const Case cases[] = {
        {0, 3.0f, 17.8f, dustmere::DAY, {111}, 11},     {1, 3.0f, 12.5f, dustmere::DAY, {111}, 11},
        {2, 12.0f, 23.0f, dustmere::NIGHT, {110}, 10},  {4, 12.0f, 6.4f, dustmere::DAY, {111}, 11},
        {5, 3.0f, 18.3f, dustmere::DAY, {111}, 11},     {3, 19.5f, 19.5f, dustmere::BETWEEN, {}, 11},
        {3, 19.0f + 40.0f / 60.0f, 19.0f + 40.0f / 60.0f, dustmere::NIGHT, {110}, 10},
    };
    const tx::HotkeyTable keys = tx::hotkey_table(row);
    for (const Case& c : cases) {
        sim::RunnerOptions options;
        options.follow_clock = c.time == 3;
        tx::SettingValues settings = tx::default_settings(dustmere::ROW.settings);
        settings[dustmere::Setting::Time] = c.time;
        options.settings = settings;
        Town s(parse("0 battery 60\n0 power battery\n0 sound 0.5\n0 mic on\n0 cpu 0.9\n"), c.clock, options);
        EXPECT_EQ(tx::mode_in_force(row, s.shell.status), dustmere::BETWEEN) << "before the first scan";
        EXPECT_TRUE(plays_of(s.shell).empty());
        s.run_until(12.0);
        const dustmere::World& w = s.runner.world(0);
        const std::string what = "time " + std::to_string(c.time) + " at " + std::to_string(c.clock);
        EXPECT_NEAR(w.common.inputs.hour, c.hour, 0.01f) << what;
        EXPECT_EQ(tx::mode_in_force(row, s.shell.status), c.mode) << what;
        EXPECT_EQ(plays_of(s.shell), c.extra) << what;
        EXPECT_EQ(tx::play_for_hotkey(keys, tx::mode_in_force(row, s.shell.status), 9).value_or(0), c.nine) << what;
        EXPECT_NEAR(w.common.inputs.battery, 0.6f, 1e-6f);
        EXPECT_FALSE(w.common.inputs.on_mains);
        EXPECT_GT(w.common.inputs.sound_level, 0.0f);
        EXPECT_TRUE(w.common.inputs.mic_active);
        EXPECT_GT(w.common.inputs.cpu_load, 0.0f) << "the town reads the processor load";
    }

    Town s(parse("0 pointer 100 500\n0.5 pointer 900 500 0.5\n1.2 pointer 2500 500\n"));
    s.run_until(0.9);
    EXPECT_TRUE(s.runner.world(0).pointer.has_value());
    EXPECT_GT(s.runner.world(0).pointer_velocity().x, 100.0f) << "the hover sample measures the move";
    s.run_until(1.5);
    EXPECT_FALSE(s.runner.world(0).pointer.has_value());
    EXPECT_EQ(s.runner.world(0).pointer_velocity().x, 0.0f);
    EXPECT_EQ(s.runner.world(0).pointer_velocity().y, 0.0f);
}

// The gardens of verdel, each monitor's lawn in its own file below the data folder.
namespace {

using Verdel = sim::Simulation<verdel::World>;

sim::RunnerOptions demo_in(const std::filesystem::path& root) {
    sim::RunnerOptions options;
    options.speed = 400.0f;  // the lawn grows within seconds
    options.data_root = root;
    return options;
}

std::filesystem::path garden(const std::filesystem::path& root, int index) {
    return root / "Verdel" / ("garden-" + std::to_string(index) + ".bin");
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    const auto text = tx::read_file(path);
    if (!text) return {};
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::size_t blades(const verdel::World& w) {
    std::size_t n = 0;
    for (const verdel::Surface& s : w.common.surfaces) n += s.blades.size();
    return n;
}

// Runs frames at the loop's pace up to just before `t`, then gives what `before` returns, then
// runs the frame at `t`.
template <class Sim, class Fn>
auto frame_at(Sim& s, double t, Fn before) {
    s.run_until(t - 0.001);
    auto seen = before();
    s.desktop.advance_to(t);
    s.runner.frame();
    return seen;
}

}  // namespace

// Catches a garden that is not written (or written under another monitor's name) at one of
// its three moments: every minute, when its display is dropped in a rebuild, and in the exit
// frame; each time the file holds exactly what the world saves then.
TEST(FrameLoopGardens, SavedEveryMinuteOnDropAndAtExitPerMonitor) {
    txtest::TempFolder data;
    Verdel s(parse(std::string(TWO_MONITORS) + "70 scale b 1.25\n80 quit\n"), 12.0f, demo_in(data.path()));
    while (s.runner.counts().files_saved < 2 && s.desktop.now() < 61.0) {
        s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + 0.016);
    }
    ASSERT_EQ(s.runner.counts().files_saved, 2u);
    EXPECT_GT(s.desktop.now(), 60.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(blades(s.runner.world(i)), 100u) << "the lawn grew";
        EXPECT_EQ(file_bytes(garden(data.path(), i)), s.runner.world(i).save_world_file()) << "the minute's save of " << i;
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "Verdel" / "garden-0.tmp")) << "the temporary file was renamed";

    const auto dropped = frame_at(s, 70.0, [&] {
        return std::vector{s.runner.world(0).save_world_file(), s.runner.world(1).save_world_file()};
    });
    ASSERT_EQ(s.runner.counts().rebuilds, 2u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(file_bytes(garden(data.path(), i)), dropped[i]) << "the drop's save of " << i;
    EXPECT_GT(blades(s.runner.world(1)), 100u) << "the new world on the rescaled monitor took its garden";

    const auto last = frame_at(s, 80.0, [&] {
        return std::vector{s.runner.world(0).save_world_file(), s.runner.world(1).save_world_file()};
    });
    ASSERT_TRUE(s.runner.ended());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(file_bytes(garden(data.path(), i)), last[i]) << "the exit frame's save of " << i;
    EXPECT_EQ(s.runner.counts().files_failed, 0u);
}

// Catches a restart that loses the lawns or swaps them between monitors: the same monitors
// start with the very gardens the last run ended with.
TEST(FrameLoopGardens, ARestartWithTheSameMonitorsRestoresEachLawn) {
    txtest::TempFolder data;
    const std::string desktop = std::string(TWO_MONITORS) + "0 open w 200 300 800 500\n0 open v 2200 400 900 300\n";
    {
        Verdel first(parse(desktop + "40 quit\n"), 12.0f, demo_in(data.path()));
        first.run_until(41.0);
        ASSERT_TRUE(first.runner.ended());
    }
    const auto kept0 = file_bytes(garden(data.path(), 0)), kept1 = file_bytes(garden(data.path(), 1));
    ASSERT_FALSE(kept0.empty());
    ASSERT_NE(kept0, kept1);
    Verdel again(parse(desktop), 12.0f, demo_in(data.path()));
    EXPECT_EQ(again.runner.world(0).save_world_file(), kept0);
    EXPECT_EQ(again.runner.world(1).save_world_file(), kept1);
    EXPECT_GT(blades(again.runner.world(0)), 100u);
    EXPECT_EQ(again.runner.counts().files_rejected, 0u);
}

// Catches a garden the world cannot take (cut short, random bytes, a newer version's, a
// folder in its place) overwritten by a fresh lawn at the first save, the user's weeks gone:
// it is moved aside before any save as garden-0.rejected.bin, bytes as they were (the newest
// rejected one kept), the log says where it went, and the world saves its own beside it.
TEST(FrameLoopGardens, AGardenTheWorldCannotTakeIsKeptAsideBeforeAnySave) {
    txtest::TempFolder data;
    txtest::ScopedEnv appdata("APPDATA", data.path().string());
    {
        Verdel grow(parse("0 taskbar main bottom 48\n0 open w 200 300 800 500\n20 quit\n"), 12.0f, demo_in(data.path()));
        grow.run_until(21.0);
    }
    const std::vector<std::uint8_t> lawn = file_bytes(garden(data.path(), 0));
    ASSERT_GT(lawn.size(), 857u) << "a lawn of its own";
    std::vector<std::uint8_t> newer = lawn;
    newer[3] = '5';  // "GRS5"
    std::mt19937 random(57);
    std::vector<std::uint8_t> noise(857);
    for (std::uint8_t& b : noise) b = static_cast<std::uint8_t>(random());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;  // empty: a folder in the file's place
    };
    const Case cases[] = {
        {"cut short", std::vector<std::uint8_t>(lawn.begin(), lawn.end() - 1)},
        {"random bytes", noise},
        {"a newer version's", newer},
        {"a folder in the file's place", {}},
    };
    const auto rejected = tx::rejected_file_path(garden(data.path(), 0));
    EXPECT_EQ(rejected, data.path() / "Verdel" / "garden-0.rejected.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(garden(data.path(), 0));
        if (c.bytes.empty()) {
            std::filesystem::remove(rejected);  // a folder cannot take a file's place
            std::filesystem::create_directories(garden(data.path(), 0) / "inside");
        } else {
            ASSERT_TRUE(tx::write_file_atomic(garden(data.path(), 0), std::string(c.bytes.begin(), c.bytes.end())));
        }
        Verdel s(parse("0 taskbar main bottom 48\n"), 12.0f, demo_in(data.path()));
        EXPECT_EQ(s.runner.counts().files_rejected, 1u);
        EXPECT_EQ(blades(s.runner.world(0)), 0u) << "a fresh lawn";
        s.run_until(61.0);
        EXPECT_GE(s.runner.counts().files_saved, 1u);
        if (c.bytes.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(rejected / "inside"));
        } else {
            EXPECT_EQ(file_bytes(rejected), c.bytes) << "the user's bytes, as they were";
        }
        verdel::World fresh = verdel::World::create(1920.0f, 1080.0f, 1);
        EXPECT_TRUE(fresh.load_world_file(file_bytes(garden(data.path(), 0)))) << "the world's own garden beside it";
        const std::string log = tx::read_file(data.path() / "Tessellux" / "logs" / "tessellux.log").value_or("");
        EXPECT_NE(log.rfind("it was moved aside to garden-0.rejected.bin in its folder"), std::string::npos) << log;
        if (c.bytes.empty()) std::filesystem::remove_all(rejected);
    }

    // Where it cannot be moved aside, the world keeps no file this run: the bytes stay.
    std::filesystem::create_directories(rejected / "in the way");
    ASSERT_TRUE(tx::write_file_atomic(garden(data.path(), 0), std::string(noise.begin(), noise.end())));
    Verdel s(parse("0 taskbar main bottom 48\n"), 12.0f, demo_in(data.path()));
    s.run_until(61.0);
    EXPECT_EQ(s.runner.counts().files_rejected, 1u);
    EXPECT_EQ(s.runner.counts().files_saved, 0u);
    EXPECT_EQ(file_bytes(garden(data.path(), 0)), noise);
    const std::string log = tx::read_file(data.path() / "Tessellux" / "logs" / "tessellux.log").value_or("");
    EXPECT_NE(log.find("garden-0.bin is not a file the world can read and could not be moved aside"), std::string::npos) << log;
}

// Catches a monitor that comes back with a fresh lawn or another monitor's: while it is gone
// its file stays as its world left it, and the world made when it returns takes it again.
TEST(FrameLoopGardens, AMonitorRemovedAndAddedBackGetsItsOwnGardenAgain) {
    txtest::TempFolder data;
    // Paused from 20 s on, so that the lawns stand still and can be compared byte for byte.
    Verdel s(parse(std::string(TWO_MONITORS) + "20 pause on\n30 remove-monitor b\n40 monitor b 1920 0 1920 1080\n"),
             12.0f, demo_in(data.path()));
    const auto removed = frame_at(s, 30.0, [&] { return s.runner.world(1).save_world_file(); });
    ASSERT_EQ(s.runner.size(), 1u);
    EXPECT_GT(blades(s.runner.world(0)), 100u) << "the first monitor keeps its own lawn";
    EXPECT_EQ(file_bytes(garden(data.path(), 1)), removed);
    s.run_until(39.9);
    EXPECT_EQ(file_bytes(garden(data.path(), 1)), removed) << "untouched while the monitor is away";
    s.run_until(40.5);
    ASSERT_EQ(s.runner.size(), 2u);
    EXPECT_EQ(s.runner.world(1).save_world_file(), removed);
    EXPECT_NE(s.runner.world(0).save_world_file(), removed);
}

// The desktop test build aims a real press at the points the loop names: catches a point given
// in a world's DIPs instead of screen pixels (off on a scaled monitor or on the second one), a
// body named twice, or a point where the press would take nothing.
TEST(FrameLoop, PressTargetsNameEachBodyOnceInScreenPixels) {
    Probe s(parse("0 monitor a 0 0 1920 1080\n0 monitor b 1920 0 2880 1620 scale 1.5\n" + std::string(ON_THE_BALL)));
    s.run_until(2.0);
    ASSERT_EQ(s.runner.size(), 2u);
    std::vector<tx::PointI> targets;
    s.runner.press_targets(targets);
    ASSERT_EQ(targets.size(), 2u) << "one ball a monitor";
    for (std::size_t i = 0; i < 2; ++i) {
        const tx::MonitorInfo& m = s.runner.display(i).monitor;
        const tx::PointI p = targets[i];
        ASSERT_TRUE(m.monitor.contains(p.x, p.y)) << p.x << ", " << p.y;
        const tx::PointDips at = tx::to_dips(m, p.x, p.y);
        const ProbeWorld& w = s.runner.world(i);
        EXPECT_TRUE(w.hit_test(at.x, at.y));
        EXPECT_LT(std::hypot(at.x - w.ball_x, at.y - w.ball_y), tx::PRESS_GRID)
            << "near the middle of the ball";
    }
}
