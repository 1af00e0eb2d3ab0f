// The window tracker: which top-level windows a person sees now, with their visible frames,
// topmost first. A world stands on these windows and on nothing else: not on hidden,
// minimised, cloaked, tool or tiny windows, nor on the desktop, the taskbars, the system's
// switchers and pop-up surfaces, or the world's own windows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/desktop.h"
#include "platform/monitor.h"

namespace tx {

inline constexpr std::int32_t TRACKED_MIN_WIDTH = 80;   // pixels
inline constexpr std::int32_t TRACKED_MIN_HEIGHT = 50;  // pixels

// The world's own window classes, which its tracker never lists.
struct OwnClasses {
    std::string_view tray;     // the row's tray_class
    std::string_view overlay;  // the row's overlay_class (the overlays and the lift windows)
};

// Why a window is or is not tracked, in the order the tests run.
enum class WindowVerdict : std::uint8_t {
    Tracked,
    Hidden,
    Minimised,
    ToolOrNoActivate,
    Cloaked,  // an unreadable cloaked attribute counts as not cloaked
    NoFrame,  // the visible frame cannot be read
    TooSmall,
    IgnoredClass,
};

// Exact, case-sensitive comparison with the desktop, taskbar and shell-surface classes and the
// world's own two.
bool is_ignored_class(std::string_view class_name, const OwnClasses& own);

// Judges one window, cheapest query first: each query is made only when the ones before it
// passed, so the class name is read only for a window that passed everything else. `frame`
// holds the visible frame when the verdict is Tracked or IgnoredClass.
WindowVerdict judge_window(Desktop& desktop, std::uint64_t window, const OwnClasses& own, RectI& frame);

// Appends the window's frame, handle and whether one sees through it to the list when it
// passes the filter.
void track_window(Desktop& desktop, std::uint64_t window, const OwnClasses& own, std::vector<TrackedWindow>& list);

// Every tracked window in the system's stacking order, topmost first; `out` is replaced.
// `scratch` holds the enumeration between calls so that a steady scan allocates nothing.
void track_windows(Desktop& desktop, const OwnClasses& own, std::vector<TrackedWindow>& out,
                   std::vector<std::uint64_t>& scratch);

}  // namespace tx
