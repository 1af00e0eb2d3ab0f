#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sim/desktop.h"
#include "sim/scenario.h"

namespace {

sim::Scenario parse(const std::string& text) {
    std::string error;
    auto s = sim::parse_scenario(text, "test", error);
    EXPECT_TRUE(s) << error;
    return s ? *s : sim::Scenario{};
}

const sim::SimWindow* window(const sim::Desktop& d, const std::string& name) {
    for (const auto& w : d.windows())
        if (w.name == name) return &w;
    return nullptr;
}

}  // namespace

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

// Catches drags that jump, resizes that move the window, and a stacking order that forgets
// raise, minimise and restore.
TEST(SimDesktop, WindowsMoveResizeAndStack) {
    sim::Desktop d(parse("0 open a 100 100 400 300\n0 open b 600 100 400 300\n1 drag a 300 500 2\n1 resize b 200 100 1\n"
                         "4 raise a\n5 minimise a\n6 restore b\n7 close b\n"));
    d.advance_to(2.0);
    ASSERT_TRUE(window(d, "a"));
    EXPECT_EQ(window(d, "a")->frame.left, 200);
    EXPECT_EQ(window(d, "a")->frame.top, 300);
    EXPECT_EQ(window(d, "a")->frame.width(), 400);
    EXPECT_EQ(window(d, "b")->frame.left, 600);
    EXPECT_EQ(window(d, "b")->frame.width(), 200);
    EXPECT_EQ(d.windows().front().name, "b") << "opened last, so on top";
    d.advance_to(4.0);
    EXPECT_EQ(d.windows().front().name, "a");
    EXPECT_EQ(window(d, "a")->frame.top, 500);
    d.advance_to(6.0);
    EXPECT_TRUE(window(d, "a")->minimised);
    EXPECT_EQ(d.windows().front().name, "b");
    d.advance_to(7.0);
    EXPECT_FALSE(window(d, "b"));
}

// Catches windows given to a world that a person cannot see or should not stand on.
TEST(SimDesktop, TrackerSeesOnlyOrdinaryWindows) {
    sim::Desktop d(parse("0 open plain 0 0 400 300\n0 open tool 0 0 400 300 tool\n0 open na 0 0 400 300 noactivate\n"
                         "0 open cloak 0 0 400 300 cloaked\n0 open mini 0 0 400 300 minimised\n0 open hid 0 0 400 300 hidden\n"
                         "0 open narrow 0 0 79 200\n0 open low 0 0 200 49\n0 open least 0 0 80 50\n"
                         "0 open bar 0 0 1920 60 class Shell_TrayWnd\n0 open barcase 0 0 1920 60 class shell_traywnd\n"));
    std::vector<tx::TrackedWindow> t;
    d.tracked_windows(t);
    std::vector<std::string> names;
    for (const auto& w : t)
        for (const auto& sw : d.windows())
            if (sw.handle == w.handle) names.push_back(sw.name);
    EXPECT_EQ(names, (std::vector<std::string>{"barcase", "least", "plain"}));
}

// Catches a hook stand-in that gives the world clicks meant for windows, loses the release of
// a press it took, or floods the queue with moves.
TEST(SimDesktop, PointerEventsFollowTheHookRules) {
    sim::Desktop d(parse("0 pointer 100 100\n1 press\n1.5 release\n2 press\n2.2 pointer 300 300 0.5\n3 release\n"));
    std::vector<tx::PointerEvent> ev;
    d.advance_to(1.6);
    d.take_pointer_events(ev);
    EXPECT_TRUE(ev.empty()) << "not interactive: the click goes to the desktop";
    d.set_pointer_interactive(true);
    d.advance_to(2.5);
    d.set_pointer_interactive(false);
    d.advance_to(3.5);
    d.take_pointer_events(ev);
    ASSERT_EQ(ev.size(), 3u) << "press, the moves coalesced into one, release";
    EXPECT_EQ(ev[0].kind, tx::PointerKind::Press);
    EXPECT_EQ(ev[1].kind, tx::PointerKind::Move);
    EXPECT_EQ(ev[1].x, 300);
    EXPECT_EQ(ev[2].kind, tx::PointerKind::Release);
    EXPECT_FALSE(d.button_down());
}

TEST(SimDesktop, SignalsIdleAndHour) {
    sim::Desktop d(parse("0 hour 23.5\n1 idle 100\n2 battery 40\n2 power battery saver\n3 sound 0.3\n3 mic on\n3 cpu 0.7\n5 pointer 10 10\n"), 12.0f);
    d.advance_to(4.0);
    EXPECT_NEAR(d.idle_secs(), 103.0f, 1e-3f);
    EXPECT_TRUE(d.signals().has_battery);
    EXPECT_FLOAT_EQ(d.signals().battery, 0.4f);
    EXPECT_FALSE(d.signals().on_mains);
    EXPECT_TRUE(d.signals().saver);
    EXPECT_TRUE(d.signals().mic_active);
    d.advance_to(5.0);
    EXPECT_FLOAT_EQ(d.idle_secs(), 0.0f) << "input resets the idle time";
    d.advance_to(3600.0 * 0.75);
    EXPECT_NEAR(d.hour(), 0.25f, 1e-3f) << "the clock runs on past midnight";
}

// Catches taskbar and work-area events that do not reach the frame loop's change flags.
TEST(SimDesktop, MonitorsTaskbarsAndTheirChanges) {
    sim::Desktop d(parse("0 monitor main 0 0 1920 1080\n0 monitor side 1920 0 2560 1440 scale 1.5\n"
                         "1 taskbar side top 60\n2 workarea main 0 0 1920 1000\n3 scale side 1.25\n4 taskbar main none\n"));
    auto m = d.monitors();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].work.bottom, 1032);
    EXPECT_EQ(m[1].work.bottom, 1440 - 72);
    EXPECT_FALSE(d.take_displays_changed());
    d.advance_to(1.0);
    EXPECT_TRUE(d.take_work_area_changed());
    EXPECT_EQ(d.monitors()[1].work.top, 60);
    d.advance_to(2.0);
    EXPECT_TRUE(d.take_work_area_changed());
    EXPECT_FALSE(d.take_displays_changed());
    EXPECT_EQ(d.monitors()[0].work.bottom, 1000);
    d.advance_to(3.0);
    EXPECT_TRUE(d.take_displays_changed());
    EXPECT_FLOAT_EQ(d.monitors()[1].scale, 1.25f);
    d.advance_to(4.0);
    EXPECT_EQ(d.taskbars().size(), 1u);
    EXPECT_EQ(d.monitors()[0].work.bottom, 1080) << "a taskbar change lays the work area out anew";
}
