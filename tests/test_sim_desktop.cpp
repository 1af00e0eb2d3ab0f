#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "shell/pc_signals.h"
#include "shell/pointer_input.h"
#include "shell/tracker.h"
#include "sim/desktop.h"
#include "sim/scenario.h"
#include "probe_world.h"
#include "sim_helpers.h"

using simtest::parse;

// Catches a scenario mistake that would only show halfway through a run, or a message that
// does not say where the mistake is.
TEST(SimScenario, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"0 open a 0 0 100 100\n1 fly a", "test:2: unknown command 'fly'"},
        {"x open a 0 0 100 100", "test:1: 'x' is not a time"},
        {"0 open a 0 0 100", "test:1: 'open' takes a name"},
        {"0 open a 0 0 0 100", "test:1: width and height"},
        {"1 close a", "test:1: there is no window 'a' at this time"},
        {"0 open a 0 0 100 100\n1 close a\n2 move a 5 5", "test:3: there is no window 'a'"},
        {"0 open a 0 0 100 100\n0 open a 0 0 100 100", "test:2: a window 'a' is already open"},
        {"0 sound 1.5", "test:1: '1.5' is not a number from 0 to 1"},
        {"0 taskbar side bottom 48", "test:1: there is no monitor 'side'"},
        {"0 monitor side 0 0 1920 1080\n0 taskbar main none", "test:2: there is no monitor 'main'"},
        {"0 open a 0 0 100 100 sparkly", "test:1: unknown window attribute 'sparkly'"},
        {"0 drag a 10 10", "test:1: 'drag' takes 4 arguments"},
        {"0 monitor m 0 0 99999 1080", "test:1: width and height"},
        {"0 press now", "test:1: 'press' takes 0 arguments"},
        {"0 hotkey 22", "test:1: '22' is not a number from 1 to 21"},
        {"0 command 12.5", "test:1: '12.5' is not a whole number"},
        {"0 pause maybe", "test:1: expected on or off"},
        {"0 quit now", "test:1: 'quit' takes 0 arguments"},
        {"0 month 13", "test:1: '13' is not a number from 1 to 12"},
        {"0 mouse-rate 0", "test:1: '0' is not a number from 1 to 1000"},
        // Relative times that added up to infinity made a run that never ends; a week is the
        // longest run, so far before that.
        {"1 snap\n+1e308 snap\n+1e308 snap", "test:2: '+1e308' puts the event past a week (604800 s)"},
        {"604800 snap\n+0.5 snap", "test:2: '+0.5' puts the event past a week"},
        {"1e300 snap", "test:1: '1e300' puts the event past a week"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sim::parse_scenario(c.text, "test", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

// Catches relative times taken from the wrong line and an order that breaks ties.
TEST(SimScenario, TimesRelativeAndSorted) {
    const auto s = parse("# comment\n\n5 snap five\n+1.5 snap later   # after five\n2 snap two\n2 snap two-b\n");
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].name, "two");
    EXPECT_EQ(s.events[1].name, "two-b");
    EXPECT_EQ(s.events[2].name, "five");
    EXPECT_DOUBLE_EQ(s.events[3].time, 6.5);
    EXPECT_DOUBLE_EQ(s.last_time, 6.5);
    EXPECT_TRUE(s.default_monitor);
}

// Catches a shipped scenario that no longer reads.
TEST(SimScenario, ShippedScenariosRead) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios")) {
        std::string error;
        EXPECT_TRUE(sim::load_scenario(entry.path(), error)) << error;
        ++n;
    }
    EXPECT_GE(n, 3);
}

// A scenario path that cannot be read (here a folder) ended the simulator with an exception;
// it is an error that names the path and the reason.
TEST(SimScenario, UnreadableFileIsAnError) {
    const std::filesystem::path folder = std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios";
    std::string error;
    EXPECT_FALSE(sim::load_scenario(folder, error));
    EXPECT_EQ(error, folder.string() + ": cannot be read: " + std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(sim::load_scenario(folder / "missing.txt", error));
    EXPECT_NE(error.find("missing.txt: cannot be read: "), std::string::npos) << error;
}

// Catches drags that jump, resizes that move the window, and a stacking order that forgets
// raise, minimise and restore.
TEST(SimDesktop, WindowsMoveResizeAndStack) {
    sim::SimDesktop d(parse("0 open a 100 100 400 300\n0 open b 600 100 400 300\n1 drag a 300 500 2\n1 resize b 200 100 1\n"
                         "4 raise a\n5 minimise a\n6 restore b\n7 close b\n"));
    d.advance_to(2.0);
    ASSERT_TRUE(simtest::window_named(d, "a"));
    EXPECT_EQ(simtest::window_named(d, "a")->frame.left, 200);
    EXPECT_EQ(simtest::window_named(d, "a")->frame.top, 300);
    EXPECT_EQ(simtest::window_named(d, "a")->frame.width(), 400);
    EXPECT_EQ(simtest::window_named(d, "b")->frame.left, 600);
    EXPECT_EQ(simtest::window_named(d, "b")->frame.width(), 200);
    EXPECT_EQ(d.windows().front().name, "b") << "opened last, so on top";
    d.advance_to(4.0);
    EXPECT_EQ(d.windows().front().name, "a");
    EXPECT_EQ(simtest::window_named(d, "a")->frame.top, 500);
    d.advance_to(6.0);
    EXPECT_TRUE(simtest::window_named(d, "a")->minimised);
    EXPECT_EQ(d.windows().front().name, "b");
    d.advance_to(7.0);
    EXPECT_FALSE(simtest::window_named(d, "b"));
}

// Catches a simulated desktop that answers the tracker unlike Windows would: the shell's own
// tracker, run on it, keeps only the windows a person sees and a world may stand on (the
// taskbars and the desktop's window are in the stacking order too, and filtered out).
TEST(SimDesktop, TrackerSeesOnlyOrdinaryWindows) {
    sim::SimDesktop d(parse("0 open plain 0 0 400 300\n0 open tool 0 0 400 300 tool\n0 open na 0 0 400 300 noactivate\n"
                         "0 open cloak 0 0 400 300 cloaked\n0 open mini 0 0 400 300 minimised\n0 open hid 0 0 400 300 hidden\n"
                         "0 open narrow 0 0 79 200\n0 open low 0 0 200 49\n0 open least 0 0 80 50\n"
                         "0 open bar 0 0 1920 60 class Shell_TrayWnd\n0 open barcase 0 0 1920 60 class shell_traywnd\n"));
    std::vector<tx::TrackedWindow> t;
    std::vector<std::uint64_t> scratch;
    tx::track_windows(d, tx::OwnClasses{"SimTray", "SimOverlay"}, t, scratch);
    EXPECT_EQ(scratch.size(), 11u + 2u) << "the taskbar and the desktop's window are top-level windows";
    std::vector<std::string> names;
    for (const auto& w : t)
        for (const auto& sw : d.windows())
            if (sw.handle == w.handle) names.push_back(sw.name);
    EXPECT_EQ(names, (std::vector<std::string>{"barcase", "least", "plain"}));
}

// Catches a simulated mouse that moves once a frame: a gliding cursor moves with each of the
// mouse's reports (240 a second unless the scenario sets the rate, four a frame at 60 frames a
// second), so a frame sees several moves, and between reports it stands where the last one put it.
TEST(SimDesktop, TheMouseReportsSeveralMovesAFrame) {
    sim::SimDesktop d(parse("0 pointer 100 100\n1 pointer 1300 100 1\n3 mouse-rate 1000\n3 pointer 100 100 1\n"));
    struct Case {
        double from;
        double rate;
    };
    for (const Case c : {Case{1.0, 240.0}, Case{3.0, 1000.0}}) {
        SCOPED_TRACE(c.rate);
        d.advance_to(c.from);
        const std::uint64_t before = d.mouse_moves();
        std::uint64_t fewest = ~std::uint64_t{0}, most = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            const std::uint64_t moves = d.mouse_moves();
            d.advance_to(c.from + frame / 60.0);
            fewest = std::min(fewest, d.mouse_moves() - moves);
            most = std::max(most, d.mouse_moves() - moves);
            // The cursor stands where the glide was at the last report.
            const double report = std::floor((c.from + frame / 60.0) * c.rate + 1e-9) / c.rate;
            const double t = std::min(report - c.from, 1.0);
            const double x = c.rate == 240.0 ? 100.0 + 1200.0 * t : 1300.0 - 1200.0 * t;
            EXPECT_NEAR(d.cursor_x(), x, 1.0) << "frame " << frame;
        }
        d.advance_to(c.from + 1.1);
        EXPECT_NEAR(static_cast<double>(d.mouse_moves() - before), c.rate, 2.0);
        EXPECT_GE(fewest, static_cast<std::uint64_t>(c.rate / 60.0) - 1);
        EXPECT_LE(most, static_cast<std::uint64_t>(c.rate / 60.0) + 1);
        EXPECT_EQ(d.cursor_x(), c.rate == 240.0 ? 1300 : 100) << "the glide ends where it was sent";
    }
}

// Catches a mouse that bypasses the hook: presses, moves and releases reach the pointer
// channel's filter while the hook runs, and a press on a window is never the world's.
TEST(SimDesktop, MouseGoesThroughTheHook) {
    sim::SimDesktop d(parse("0 open w 0 0 400 300\n0 pointer 100 100\n1 press\n1.5 release\n2 pointer 600 600\n2.1 press\n"
                            "2.2 pointer 700 650 0.5\n3 release\n4 press\n4.1 release\n"));
    tx::PointerChannel channel;
    sim::SimInput input(d, channel);
    input.start_mouse_hook();
    std::vector<tx::PointerEvent> ev;
    // The frame loop would set this only when the world has something under the pointer
    // there; a press on the window is the window's either way.
    channel.set_pointer_interactive(tx::point_over_desktop(d, tx::PointI{100, 100}));
    d.advance_to(1.6);
    channel.take_pointer_events(ev);
    EXPECT_TRUE(ev.empty());
    channel.set_pointer_interactive(tx::point_over_desktop(d, tx::PointI{600, 600}));
    d.advance_to(3.5);
    channel.take_pointer_events(ev);
    ASSERT_EQ(ev.size(), 3u) << "press, the moves coalesced into one, release";
    EXPECT_EQ(ev[0].kind, tx::PointerKind::Press);
    EXPECT_EQ(ev[1].kind, tx::PointerKind::Move);
    EXPECT_EQ(ev[1].x, 700);
    EXPECT_EQ(ev[2].kind, tx::PointerKind::Release);
    input.stop_mouse_hook();
    d.advance_to(4.5);
    channel.take_pointer_events(ev);
    EXPECT_TRUE(ev.empty()) << "no hook, no events";
    EXPECT_FALSE(d.button_down());
}

// Catches signals that the shell's own shaping would read wrongly from the simulated devices.
TEST(SimDesktop, SignalsAsTheDevicesReportThem) {
    sim::SimDesktop d(parse("0 hour 23.5\n1 idle 100\n2 battery 40\n2 power battery saver\n3 sound 0.3\n3 mic on\n3 cpu 0.7\n"
                            "5 pointer 10 10\n"), 12.0f);
    auto output = d.open_audio_meter(tx::AudioFlow::Output);
    auto capture = d.open_audio_meter(tx::AudioFlow::Capture);
    auto power = d.power_status();
    ASSERT_TRUE(power);
    EXPECT_TRUE(power->battery_flag & tx::POWER_FLAG_NO_BATTERY) << "no battery until the scenario says so";
    d.advance_to(4.0);
    EXPECT_NEAR(tx::idle_seconds(d.tick_count(), d.last_input_tick()), 103.0f, 0.01f);
    power = d.power_status();
    EXPECT_TRUE(tx::saving_from_status(power));
    EXPECT_EQ(power->life_percent, 40);
    EXPECT_EQ(power->ac_line, 0);
    EXPECT_FLOAT_EQ(tx::shape_sound_level(output->peak().value_or(0)), 0.3f);
    EXPECT_TRUE(tx::mic_active_from_peak(capture->peak().value_or(0)));
    tx::CpuLoad cpu;
    for (double t = 4.5; t < 30.0; t += 0.5) {
        d.advance_to(t);
        tx::update_cpu_load(cpu, d.system_times());
    }
    EXPECT_NEAR(cpu.load, 0.7f, 0.01f);
    EXPECT_NEAR(tx::idle_seconds(d.tick_count(), d.last_input_tick()), 24.5f, 0.01f) << "across the tick's wrap at 20 s";
    d.advance_to(3600.0 * 0.75);
    EXPECT_NEAR(d.hour(), 0.25f, 1e-3f) << "the clock runs on past midnight";
}

// Catches taskbar and work-area events that do not reach the frame loop's change requests (a
// setting change asks for a check of the monitors too: a scale may have changed with it).
TEST(SimDesktop, MonitorsTaskbarsAndTheirChanges) {
    sim::SimDesktop d(parse("0 monitor main 0 0 1920 1080\n0 monitor side 1920 0 2560 1440 scale 1.5\n"
                         "1 taskbar side top 60\n2 workarea main 0 0 1920 1000\n3 scale side 1.25\n4 taskbar main none\n"));
    tx::ShellState shell;
    d.attach_shell(&shell, &simtest::PROBE_SHELL);
    auto displays_changed = [&] { return std::exchange(shell.requests.displays_changed, false); };
    auto work_area_changed = [&] { return std::exchange(shell.requests.work_area_changed, false); };
    auto m = d.monitors();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].work.bottom, 1032);
    EXPECT_EQ(m[1].work.bottom, 1440 - 72);
    EXPECT_FALSE(displays_changed());
    d.advance_to(1.0);
    EXPECT_TRUE(work_area_changed());
    EXPECT_TRUE(displays_changed());
    EXPECT_EQ(d.monitors()[1].work.top, 60);
    d.advance_to(2.0);
    EXPECT_TRUE(work_area_changed());
    EXPECT_TRUE(displays_changed());
    EXPECT_EQ(d.monitors()[0].work.bottom, 1000);
    d.advance_to(3.0);
    EXPECT_TRUE(displays_changed());
    EXPECT_FLOAT_EQ(d.monitors()[1].scale, 1.25f);
    d.advance_to(4.0);
    std::vector<tx::TaskbarInfo> bars;
    d.taskbars(bars);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].monitor, d.monitors()[1].handle);
    EXPECT_EQ(bars[0].rect.bottom, 60);
    EXPECT_EQ(d.monitors()[0].work.bottom, 1080) << "a taskbar change lays the work area out anew";
}

// Catches tray lines lost before the shell is attached, a `pause on` that flips a paused world
// back, and the month not following its line.
TEST(SimDesktop, TrayLinesReachTheShellState) {
    sim::SimDesktop d(parse("0 pause on\n0 month 7\n1 pause on\n2 pause off\n3 action\n4 play 2\n"));
    tx::ShellState shell;
    const std::uint8_t paused = simtest::PROBE_SHELL.roles.paused;
    EXPECT_EQ(shell.settings.at(paused), 0);
    d.attach_shell(&shell, &simtest::PROBE_SHELL);
    EXPECT_EQ(shell.settings.at(paused), 1) << "the line of time 0 waited for the shell";
    EXPECT_EQ(d.month(), 7);
    d.advance_to(1.0);
    EXPECT_EQ(shell.settings.at(paused), 1) << "already paused";
    d.advance_to(2.0);
    EXPECT_EQ(shell.settings.at(paused), 0);
    EXPECT_FALSE(shell.requests.action_requested);
    d.advance_to(4.0);
    EXPECT_TRUE(shell.requests.action_requested);
    EXPECT_EQ(shell.requests.pending_play, std::optional<std::uint8_t>{2});
}
