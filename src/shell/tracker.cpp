/*
 * Reduces the desktop's top-level windows to those a world can stand on. track_windows refills the
 * scratch list, and each handle goes through track_window to judge_window, whose verdict alone
 * decides whether it is appended. The output keeps the order of the enumeration, so nothing here
 * may sort or regroup it. The only storage kept between calls is the caller's two vectors.
 */
#include "shell/tracker.h"

#include <algorithm>

namespace tx {
namespace {

constexpr std::string_view SYSTEM_CLASSES[] = {
    "Progman", "WorkerW",                                   // the desktop, where the overlays live
    "Shell_TrayWnd", "Shell_SecondaryTrayWnd",              // the taskbars: the ground line instead
    "TaskSwitcherWnd", "TaskSwitcherOverlayWnd", "MultitaskingViewFrame", "ForegroundStaging",
    "NotifyIconOverflowWindow", "Windows.UI.Core.CoreWindow", "XamlExplorerHostIslandWindow",
    "Shell_InputSwitchTopLevelWindow", "TopLevelWindowForOverflowXamlIsland",
};

}  // namespace

bool is_ignored_class(std::string_view class_name, const OwnClasses& own) {
    return class_name == own.tray || class_name == own.overlay ||
           std::ranges::find(SYSTEM_CLASSES, class_name) != std::end(SYSTEM_CLASSES);
}

WindowVerdict judge_window(Desktop& desktop, std::uint64_t window, const OwnClasses& own, RectI& frame) {
    if (!desktop.window_visible(window)) return WindowVerdict::Hidden;
    if (desktop.window_minimised(window)) return WindowVerdict::Minimised;
    if ((desktop.window_ex_style(window) & (WINDOW_EX_TOOL | WINDOW_EX_NO_ACTIVATE)) != 0)
        return WindowVerdict::ToolOrNoActivate;
    if (desktop.window_cloaked(window).value_or(false)) return WindowVerdict::Cloaked;
    const std::optional<RectI> bounds = desktop.window_frame(window);
    if (!bounds) return WindowVerdict::NoFrame;
    // Written before the size and class tests, so a TooSmall verdict changes the caller's frame
    // too, while the earlier verdicts leave it alone. A frame of exactly 80 by 50 pixels passes
    // the size test; 79 by 50 does not.
    frame = *bounds;
    // Widened so that frames spanning the whole coordinate range cannot overflow.
    if (std::int64_t{frame.right} - frame.left < TRACKED_MIN_WIDTH ||
        std::int64_t{frame.bottom} - frame.top < TRACKED_MIN_HEIGHT)
        return WindowVerdict::TooSmall;
    if (is_ignored_class(desktop.window_class(window), own)) return WindowVerdict::IgnoredClass;
    return WindowVerdict::Tracked;
}

// Whether one sees through the window is asked only after the verdict, so rejected windows do not
// cost that query.
void track_window(Desktop& desktop, std::uint64_t window, const OwnClasses& own, std::vector<TrackedWindow>& list) {
    RectI frame;
    if (judge_window(desktop, window, own, frame) == WindowVerdict::Tracked)
        list.push_back({frame.left, frame.top, frame.right, frame.bottom, window, desktop.window_see_through(window)});
}

void track_windows(Desktop& desktop, const OwnClasses& own, std::vector<TrackedWindow>& out,
                   std::vector<std::uint64_t>& scratch) {
    // Clearing keeps the vector's capacity, so a later scan with no more windows than before needs
    // no new storage.
    out.clear();
    desktop.top_windows(scratch);
    for (std::uint64_t window : scratch) track_window(desktop, window, own, out);
}

}  // namespace tx
