#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_desktop.h"
#include "shell/pointer_input.h"
#include "worlds/registry.h"

using tx::MouseMessage;
using tx::PointerEvent;
using tx::PointerKind;

namespace {

struct Step {
    MouseMessage message;
    bool interactive;
    bool injected;
    bool swallowed;  // expected
};

std::string describe(const std::vector<PointerEvent>& events) {
    std::string text;
    for (const auto& e : events)
        text += "PMR"[static_cast<int>(e.kind)] + std::to_string(e.x) + "," + std::to_string(e.y) + " ";
    return text;
}

// What the UI thread takes from the ring while the producers run, and once more after they
// said they are done.
std::vector<PointerEvent> take_until_done(tx::PointerChannel& channel, const std::atomic<bool>& done) {
    std::vector<PointerEvent> taken, batch;
    for (bool last = false; !last;) {
        last = done;
        channel.take_pointer_events(batch);
        taken.insert(taken.end(), batch.begin(), batch.end());
    }
    return taken;
}

}  // namespace

// The swallow rules: only a press on something of the world is taken from the other programs,
// its release always goes with it, and nothing else is ever held back. A fault here either
// steals the user's clicks or leaves a window believing the button is still down.
TEST(PointerInput, SwallowStateMachine) {
    using M = MouseMessage;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string queued;
    };
    const Case cases[] = {
        {"not interactive: the click goes where it always went",
         {{M::LeftDown, false, false, false}, {M::Move, false, false, false}, {M::LeftUp, false, false, false}}, ""},
        {"press on a world thing: press and release swallowed, moves queued and passed on",
         {{M::LeftDown, true, false, true}, {M::Move, true, false, false}, {M::LeftUp, true, false, true}}, "P0,0 M1,1 R2,2 "},
        {"release after a swallowed press is swallowed although the world lost interest",
         {{M::LeftDown, true, false, true}, {M::LeftUp, false, false, true}}, "P0,0 R1,1 "},
        {"a release without a swallowed press passes",
         {{M::LeftUp, true, false, false}}, ""},
        {"a second press while one is captured passes",
         {{M::LeftDown, true, false, true}, {M::LeftDown, true, false, false}, {M::LeftUp, true, false, true}}, "P0,0 R2,2 "},
        {"injected events are never swallowed or queued",
         {{M::LeftDown, true, true, false}, {M::Move, true, true, false}, {M::LeftUp, true, true, false}}, ""},
        {"an injected release does not end a real press",
         {{M::LeftDown, true, false, true}, {M::LeftUp, true, true, false}, {M::LeftUp, true, false, true}}, "P0,0 R2,2 "},
        {"moves without a captured press are not queued",
         {{M::Move, true, false, false}, {M::Other, true, false, false}}, ""},
        {"other buttons and the wheel pass during a capture",
         {{M::LeftDown, true, false, true}, {M::Other, true, false, false}, {M::LeftUp, true, false, true}}, "P0,0 R2,2 "},
    };
    for (const Case& c : cases) {
        tx::PointerChannel channel;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            channel.set_pointer_interactive(s.interactive);
            const auto at = static_cast<std::int32_t>(i);
            EXPECT_EQ(channel.filter_mouse_event(s.message, at, at, s.injected), s.swallowed) << c.name << " step " << i;
        }
        std::vector<PointerEvent> events;
        channel.take_pointer_events(events);
        EXPECT_EQ(describe(events), c.queued) << c.name;
    }
}

// Consecutive moves reach the frame as their last point, other kinds keep their order; a queue
// the UI thread does not take keeps room for presses and releases after the moves stop fitting,
// and its oldest events when it is full.
TEST(PointerInput, QueueCoalescesAndCaps) {
    tx::PointerChannel channel;
    channel.push_pointer_event({1, 1, PointerKind::Press});
    for (int i = 0; i < 10; ++i) channel.push_pointer_event({10 + i, 20 + i, PointerKind::Move});
    channel.push_pointer_event({30, 30, PointerKind::Release});
    channel.push_pointer_event({31, 31, PointerKind::Move});
    std::vector<PointerEvent> events;
    channel.take_pointer_events(events);
    EXPECT_EQ(describe(events), "P1,1 M19,29 R30,30 M31,31 ");
    channel.take_pointer_events(events);
    EXPECT_TRUE(events.empty()) << "taking leaves the queue empty";

    channel.push_pointer_event({0, 0, PointerKind::Press});
    for (std::size_t i = 1; i < tx::PointerChannel::CAPACITY + 10; ++i)
        channel.push_pointer_event({static_cast<std::int32_t>(i), 0, PointerKind::Move});
    channel.push_pointer_event({5, 5, PointerKind::Release});  // room is kept for it
    channel.take_pointer_events(events);
    EXPECT_EQ(describe(events), "P0,0 M767,0 R5,5 ") << "the moves beyond the limit were dropped";

    for (std::size_t i = 0; i + 1 < tx::PointerChannel::CAPACITY; ++i)
        channel.push_pointer_event({static_cast<std::int32_t>(i), 0, i % 2 ? PointerKind::Release : PointerKind::Press});
    channel.push_pointer_event({7, 7, PointerKind::Move});     // beyond the moves' limit: dropped
    channel.push_pointer_event({8, 8, PointerKind::Press});    // the 1024th
    channel.push_pointer_event({9, 9, PointerKind::Release});  // dropped
    channel.take_pointer_events(events);
    ASSERT_EQ(events.size(), tx::PointerChannel::CAPACITY);
    EXPECT_EQ(events.front().x, 0);
    EXPECT_EQ(events.back().kind, PointerKind::Press);
    EXPECT_EQ(events.back().x, 8);
}

// A hook that ends or is made anew in the middle of a press: the world gets the release at
// the last point the hook saw (or it would hold what it carries for ever), the next hook
// starts idle and swallows no release whose press it never took.
TEST(PointerInput, EndCaptureReleasesThePress) {
    tx::PointerChannel channel;
    channel.set_pointer_interactive(true);
    EXPECT_TRUE(channel.filter_mouse_event(MouseMessage::LeftDown, 5, 5, false));
    EXPECT_FALSE(channel.filter_mouse_event(MouseMessage::Move, 40, 9, false));
    channel.end_capture();
    channel.end_capture();
    channel.set_pointer_interactive(false);
    EXPECT_FALSE(channel.filter_mouse_event(MouseMessage::LeftUp, 41, 9, false));
    std::vector<PointerEvent> events;
    channel.take_pointer_events(events);
    EXPECT_EQ(describe(events), "P5,5 M40,9 R40,9 ") << "one release, at the last point";
}

// The hook thread pushes while the UI thread takes: nothing arrives twice or out of order
// (events beyond a full queue may be dropped).
TEST(PointerInput, ConcurrentPushAndTake) {
    tx::PointerChannel channel;
    constexpr int PRESSES = 20000;
    std::atomic<bool> done{false};
    std::thread hook([&] {
        for (int i = 0; i < PRESSES; ++i) channel.push_pointer_event({i, 0, PointerKind::Press});
        done = true;
    });
    const std::vector<PointerEvent> taken = take_until_done(channel, done);
    hook.join();
    ASSERT_FALSE(taken.empty());
    bool increasing = true;
    for (std::size_t i = 1; i < taken.size(); ++i) increasing = increasing && taken[i].x > taken[i - 1].x;
    EXPECT_TRUE(increasing);
    EXPECT_LE(taken.size(), static_cast<std::size_t>(PRESSES));
}

// A hook made anew while the old one is still inside its callback: catches a second writer of
// the ring (the old thread and whoever writes the release of the press it held), which loses
// or tears an event and can leave a creature held. Each new hook thread takes its turn only
// once the old one ended its own, and writes that release first: the world sees every hook's
// press, its moves in order and one release, and nothing of it after, restart after restart.
TEST(PointerInput, OneProducerAcrossRestarts) {
    tx::PointerChannel channel;
    channel.set_pointer_interactive(true);
    constexpr int HOOKS = 300;
    std::array<std::atomic<bool>, HOOKS> stop{};
    std::array<std::atomic<int>, HOOKS> moved{};
    std::atomic<bool> done{false};
    // A hook thread: its turn, a press, then moves until it is asked to end and a few more (the
    // events queued before the request, each through the callback); it never releases.
    const auto hook = [&](std::uint64_t turn, int id) {
        channel.wait_turn(turn);
        channel.filter_mouse_event(MouseMessage::LeftDown, 0, id, false);
        int x = 1;
        for (; !stop[id].load(); ++x) {
            channel.filter_mouse_event(MouseMessage::Move, x, id, false);
            moved[id].store(x);
        }
        for (const int last = x + 200; x < last; ++x) channel.filter_mouse_event(MouseMessage::Move, x, id, false);
        channel.end_turn();
    };
    std::thread restarts([&] {
        std::vector<std::thread> hooks;
        for (int id = 0; id < HOOKS; ++id) {
            if (id > 0)
                while (moved[id - 1].load() < 20) std::this_thread::yield();
            hooks.emplace_back(hook, channel.take_turn(), id);
            if (id > 0) stop[id - 1] = true;  // the old one is asked to end once the new one runs
        }
        // The last restart's thread ends at once, having ended the capture.
        hooks.emplace_back([&, turn = channel.take_turn()] {
            channel.wait_turn(turn);
            channel.end_turn();
        });
        stop[HOOKS - 1] = true;
        for (std::thread& t : hooks) t.join();
        done = true;
    });
    const std::vector<PointerEvent> taken = take_until_done(channel, done);
    restarts.join();
    int hook_id = 0;
    bool held = false;
    std::int32_t x = 0;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const PointerEvent& e = taken[i];
        const bool expected = e.y == hook_id && (held ? e.kind != PointerKind::Press && e.x >= x : e.kind == PointerKind::Press);
        ASSERT_TRUE(expected) << "event " << i << ": " << describe({e}) << "while " << (held ? "holding" : "waiting for")
                              << " the press of hook " << hook_id;
        x = e.x;
        held = e.kind != PointerKind::Release;
        if (!held) ++hook_id;
    }
    EXPECT_EQ(hook_id, HOOKS) << "every hook's press, with its one release";
    EXPECT_FALSE(held);
}

// The watch over the mouse hook, check by check: catches a hook the system removed that is
// never noticed, one restarted for typing (the last input moves, the cursor does not), for a
// program that moves the cursor (no input), before 2 s have passed, or over a tick's wrap.
TEST(PointerInput, TheHookWatch) {
    struct Check {
        std::uint32_t now;
        std::optional<std::uint32_t> input;
        std::optional<tx::PointI> cursor;
        std::optional<std::uint32_t> hook;
        bool restart;
    };
    struct Case {
        const char* what;
        std::vector<Check> checks;
    };
    const tx::PointI a{10, 10}, b{20, 10}, c{30, 12};
    const std::uint32_t wrap = 0xFFFFFC00u;  // a second before the tick wraps
    const Case cases[] = {
        {"the hook sees every move",
         {{1000, 990, a, 990, false}, {1500, 1490, b, 1488, false}, {4000, 3990, c, 3991, false}}},
        {"the hook sees nothing of the mouse for 2 s",
         {{1000, 990, a, 990, false}, {1500, 1490, b, 990, false}, {3400, 3390, c, 990, false},
          {3500, 3390, c, 990, true}, {3600, 3590, a, 990, false}}},
        {"a late hook event still counts",
         {{1000, 990, a, 990, false}, {1500, 1490, b, 1300, false}, {4000, 3990, c, 3980, false}}},
        {"typing: the cursor stands still",
         {{1000, 990, a, 990, false}, {1500, 1490, a, 990, false}, {4000, 3990, a, 990, false}}},
        {"a program moves the cursor: no input",
         {{1000, 990, a, 990, false}, {1500, 990, b, 990, false}, {4000, 990, c, 990, false}}},
        {"the hook catches up before 2 s",
         {{1000, 990, a, 990, false}, {1500, 1490, b, 990, false}, {2500, 2490, c, 2400, false},
          {4000, 3990, a, 3990, false}}},
        {"no hook runs", {{1000, 990, a, std::nullopt, false}, {1500, 1490, b, std::nullopt, false},
                          {4000, 3990, c, std::nullopt, false}}},
        {"nothing readable", {{1000, std::nullopt, std::nullopt, 990, false}, {4000, std::nullopt, std::nullopt, 990, false}}},
        {"a system that reports no last input: the cursor alone",
         {{1000, 0, a, 990, false}, {1500, 0, b, 990, false}, {3400, 0, c, 990, false}, {3500, 0, a, 990, true}}},
        {"and a hook that sees it", {{1000, 0, a, 990, false}, {1500, 0, b, 1490, false}, {4000, 0, c, 3990, false}}},
        {"over the tick's wrap",
         {{wrap, wrap - 10, a, wrap - 10, false}, {wrap + 500, wrap + 490, b, wrap - 10, false},
          {wrap + 2400, wrap + 2390, c, wrap - 10, false}, {wrap + 2500, wrap + 2390, c, wrap - 10, true}}},
    };
    for (const Case& k : cases) {
        tx::HookWatch watch;
        for (std::size_t i = 0; i < k.checks.size(); ++i) {
            const Check& ch = k.checks[i];
            EXPECT_EQ(tx::hook_missed_input(watch, ch.now, ch.input, ch.cursor, ch.hook), ch.restart)
                << k.what << ", check " << i;
        }
    }
}

// Catches a press taken on a desktop icon, or while the icons are still being read.
TEST(PointerInput, PressesClearOfTheDesktopsItems) {
    const std::vector<tx::RectI> items = {{0, 0, 80, 90}, {0, 90, 80, 180}};
    using S = tx::DesktopItemsState;
    EXPECT_FALSE(tx::press_clear_of_items(S::Known, items, {40, 100}));
    EXPECT_FALSE(tx::press_clear_of_items(S::Known, items, {0, 0}));
    EXPECT_TRUE(tx::press_clear_of_items(S::Known, items, {80, 100})) << "right of the item";
    EXPECT_TRUE(tx::press_clear_of_items(S::Known, {}, {40, 100}));
    EXPECT_FALSE(tx::press_clear_of_items(S::Reading, {}, {500, 500}));
    EXPECT_TRUE(tx::press_clear_of_items(S::Unreadable, items, {40, 100}));
}

// Only the desktop's own windows and the six worlds' overlays count as the bare desktop: a
// click on another program's "...Overlay" window belongs to that program.
TEST(PointerInput, DesktopClasses) {
    const char* desktop[] = {"SHELLDLL_DefView", "SysListView32", "Progman", "WorkerW", "#32769", "VerdelOverlay",
                             "CindralOverlay", "FernithOverlay", "SnowleafOverlay", "DustmereOverlay", "PetaluneOverlay"};
    for (const char* name : desktop) EXPECT_TRUE(tx::is_desktop_class(name)) << name;
    const char* other[] = {"", "Overlay", "GameOverlay", "verdelOverlay", "VerdelOverlay2", "progman", "Notepad", "VerdelTray",
                           "#32768", "#32770"};
    for (const char* name : other) EXPECT_FALSE(tx::is_desktop_class(name)) << name;

    // Each world's overlay class is its tray class with "Overlay" for "Tray"; the tray is no desktop.
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const std::string_view tray = row.tray_class.view();
        std::string overlay(tray.substr(0, tray.size() - 4));
        overlay += "Overlay";
        EXPECT_EQ(overlay, row.overlay_class.view());
        EXPECT_TRUE(tx::is_desktop_class(overlay)) << overlay;
        EXPECT_FALSE(tx::is_desktop_class(tray)) << tray;
    }
}

TEST(PointerInput, PointOverDesktop) {
    txtest::FakeDesktop desktop;
    txtest::FakeWindow icons;
    icons.handle = 7;
    icons.class_name = "SysListView32";
    desktop.windows = {icons};
    desktop.window_under_cursor = 0;
    EXPECT_FALSE(tx::point_over_desktop(desktop, {3, 3})) << "no window at the point";
    desktop.window_under_cursor = 7;
    EXPECT_TRUE(tx::point_over_desktop(desktop, {3, 3}));
    desktop.windows[0].class_name = "Chrome_WidgetWin_1";
    EXPECT_FALSE(tx::point_over_desktop(desktop, {3, 3}));
}
