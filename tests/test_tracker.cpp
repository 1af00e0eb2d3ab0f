/*
 * Checks how a window on the desktop is judged fit to stand on, with a fake desktop filled from
 * structs built in each test. Single windows go through judge_window, which returns a verdict, and
 * class names through is_ignored_class. track_windows then runs over a whole desktop and refills a
 * list that its caller keeps between calls. The fake also logs the queries put to it, so the order
 * of the checks is pinned as well as their outcome.
 */
#include <gtest/gtest.h>

#include "fake_desktop.h"
#include "shell/tracker.h"

using tx::WindowVerdict;
using txtest::FakeDesktop;
using txtest::FakeWindow;
using txtest::Query;

namespace {

// The ignore check takes a world's own classes as a parameter, so verdel's overlay is ignored here
// while another world's overlay is still tracked.
const tx::OwnClasses VERDEL{"VerdelTray", "VerdelOverlay"};

// Builds a window from its size: sized(80, 50) spans -300 to -220 across and 40 to 90 down. With a
// negative left edge, a check that took the right edge for the width would fail. A negative width
// puts the right edge left of the left one, which gives the inverted case.
FakeWindow sized(std::int32_t w, std::int32_t h) {
    FakeWindow window;
    window.frame = tx::RectI{-300, 40, -300 + w, 40 + h};
    return window;
}

}  // namespace

// Each rejection reason, the size limit's edges and the lenient cloaking read; a wrong verdict
// means a world stands on a window the user cannot see, or ignores one they can.
TEST(Tracker, VerdictPerWindow) {
    struct Case {
        const char* name;
        FakeWindow window;
        WindowVerdict verdict;
    };
    // Applies a change to a default window. The plain row shows that the default is Tracked, so
    // any other verdict comes from the change.
    auto with = [](auto change) { FakeWindow w; change(w); return w; };
    // The huge frame is 4294967295 wide, more than 32 signed bits hold; a width wrapped to -1
    // would read as TooSmall. The no-activate row adds 0x100, so the flag has to be tested as a
    // bit and not by equality. The taskbar is 3000 x 2000, so its size cannot be what rejects it.
    const Case cases[] = {
        {"plain window", {}, WindowVerdict::Tracked},
        {"hidden", with([](FakeWindow& w) { w.visible = false; }), WindowVerdict::Hidden},
        {"minimised", with([](FakeWindow& w) { w.minimised = true; }), WindowVerdict::Minimised},
        {"tool window", with([](FakeWindow& w) { w.ex_style = tx::WINDOW_EX_TOOL; }), WindowVerdict::ToolOrNoActivate},
        {"no-activate window", with([](FakeWindow& w) { w.ex_style = tx::WINDOW_EX_NO_ACTIVATE | 0x100; }),
         WindowVerdict::ToolOrNoActivate},
        {"other extended bits", with([](FakeWindow& w) { w.ex_style = 0x00040100; }), WindowVerdict::Tracked},
        {"cloaked (another virtual desktop)", with([](FakeWindow& w) { w.cloaked = true; }), WindowVerdict::Cloaked},
        {"cloaking unreadable", with([](FakeWindow& w) { w.cloaked = std::nullopt; }), WindowVerdict::Tracked},
        {"frame unreadable", with([](FakeWindow& w) { w.frame = std::nullopt; }), WindowVerdict::NoFrame},
        {"exactly 80 x 50", sized(80, 50), WindowVerdict::Tracked},
        {"79 x 200", sized(79, 200), WindowVerdict::TooSmall},
        {"200 x 49", sized(200, 49), WindowVerdict::TooSmall},
        {"inverted frame", sized(-200, 300), WindowVerdict::TooSmall},
        {"huge frame", with([](FakeWindow& w) { w.frame = tx::RectI{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}; }),
         WindowVerdict::Tracked},
        {"large taskbar", with([](FakeWindow& w) { w.class_name = "Shell_TrayWnd"; w.frame = tx::RectI{0, 0, 3000, 2000}; }),
         WindowVerdict::IgnoredClass},
        {"class differing in case", with([](FakeWindow& w) { w.class_name = "shell_traywnd"; }), WindowVerdict::Tracked},
        {"another world's overlay", with([](FakeWindow& w) { w.class_name = "CindralOverlay"; }), WindowVerdict::Tracked},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.windows = {c.window};
        tx::RectI frame;
        EXPECT_EQ(tx::judge_window(desktop, c.window.handle, VERDEL, frame), c.verdict) << c.name;
    }
}

// The fifteen ignored names, compared whole and case-sensitively, with the world's own two.
TEST(Tracker, IgnoredClasses) {
    const char* ignored[] = {
        "Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "TaskSwitcherWnd", "TaskSwitcherOverlayWnd",
        "MultitaskingViewFrame", "ForegroundStaging", "NotifyIconOverflowWindow", "Windows.UI.Core.CoreWindow",
        "XamlExplorerHostIslandWindow", "Shell_InputSwitchTopLevelWindow", "TopLevelWindowForOverflowXamlIsland",
        "VerdelTray", "VerdelOverlay",
    };
    for (const char* name : ignored) EXPECT_TRUE(tx::is_ignored_class(name, VERDEL)) << name;
    // Near misses: empty, other case, one character more or less, a trailing space. They rule out
    // a prefix or case-blind comparison.
    const char* kept[] = {"", "progman", "WorkerW2", "Progma", "Shell_TrayWnd ", "CindralTray", "Chrome_WidgetWin_1"};
    for (const char* name : kept) EXPECT_FALSE(tx::is_ignored_class(name, VERDEL)) << name;
    // Each world names its own classes in place of verdel's.
    const tx::OwnClasses cindral{"CindralTray", "CindralOverlay"};
    EXPECT_TRUE(tx::is_ignored_class("CindralOverlay", cindral));
    EXPECT_FALSE(tx::is_ignored_class("VerdelOverlay", cindral));
}

// The cheap queries come first: a window that fails a test is never asked the later, dearer
// questions, and the class name is read only for a window that passed everything else.
TEST(Tracker, QueriesStopAtTheFirstFailure) {
    struct Case {
        FakeWindow window;
        std::vector<Query> asked;
    };
    auto with = [](auto change) { FakeWindow w; change(w); return w; };
    // The full order for a window that passes. The rows below take their expected queries as a
    // prefix of it, so a reordered check has to be changed here too.
    const std::vector<Query> all = {Query::Visible, Query::Minimised, Query::ExStyle, Query::Cloaked, Query::Frame, Query::Class};
    // The end of each range is exclusive: begin() + 4 means Visible, Minimised, ExStyle and
    // Cloaked, the failing query included. The 79 x 50 window expects five, like the unreadable
    // frame, because its size is worked out from the frame already read and needs no query.
    const Case cases[] = {
        {with([](FakeWindow& w) { w.visible = false; }), {all.begin(), all.begin() + 1}},
        {with([](FakeWindow& w) { w.minimised = true; }), {all.begin(), all.begin() + 2}},
        {with([](FakeWindow& w) { w.ex_style = tx::WINDOW_EX_TOOL; }), {all.begin(), all.begin() + 3}},
        {with([](FakeWindow& w) { w.cloaked = true; }), {all.begin(), all.begin() + 4}},
        {with([](FakeWindow& w) { w.frame = std::nullopt; }), {all.begin(), all.begin() + 5}},
        {sized(79, 50), {all.begin(), all.begin() + 5}},
        {FakeWindow{}, all},
    };
    for (const Case& c : cases) {
        FakeDesktop desktop;
        desktop.windows = {c.window};
        tx::RectI frame;
        const WindowVerdict verdict = tx::judge_window(desktop, 1, VERDEL, frame);
        std::vector<Query> asked;
        // The log pairs a handle with each query; only the query matters here, as the desktop
        // holds one window.
        for (auto& [handle, query] : desktop.queries) asked.push_back(query);
        EXPECT_EQ(asked, c.asked) << "verdict " << static_cast<int>(verdict);
    }
}

// The list keeps the system's stacking order and reports the visible frame; a window that is
// minimised and restored comes back with the same handle.
TEST(Tracker, ListInStackingOrder) {
    FakeDesktop desktop;
    auto window = [](std::uint64_t handle, tx::RectI frame) {
        FakeWindow w;
        w.handle = handle;
        w.frame = frame;
        return w;
    };
    // Handles 30, 10, 20 are out of numeric order, so a sorted list would show. Window 10 is 70 -
    // 50 = 20 wide and is dropped; window 20 lies wholly at negative x and must be kept.
    desktop.windows = {window(30, {0, 0, 800, 600}), window(10, {50, 60, 70, 900}), window(20, {-1920, 0, -1000, 500})};
    desktop.windows[1].class_name = "Progman";
    desktop.windows[2].see_through = true;
    // The list starts with a stale entry. The size of 2 below proves that a call replaces the
    // contents and does not append to them.
    std::vector<tx::TrackedWindow> out{{1, 2, 3, 4, 99}};
    std::vector<std::uint64_t> scratch;
    tx::track_windows(desktop, VERDEL, out, scratch);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].handle, 30u);
    EXPECT_FALSE(out[0].see_through);
    EXPECT_EQ(out[1].handle, 20u);
    EXPECT_TRUE(out[1].see_through) << "what lies behind it shows";
    EXPECT_EQ(out[1].left, -1920);
    EXPECT_EQ(out[1].right, -1000);
    EXPECT_EQ(out[1].bottom, 500);

    // The same list and scratch buffer go in again, so nothing from the previous call may linger:
    // window 30 has to vanish.
    desktop.windows[0].minimised = true;
    tx::track_windows(desktop, VERDEL, out, scratch);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].handle, 20u);
    // Once restored, window 30 must return to the front, where the stacking order has it, and not
    // behind window 20.
    desktop.windows[0].minimised = false;
    tx::track_windows(desktop, VERDEL, out, scratch);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].handle, 30u);
}
