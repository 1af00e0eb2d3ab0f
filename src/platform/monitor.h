// Monitors and tracked windows as the desktop reports them, in screen pixels.
#pragma once

#include <cstdint>

namespace tx {

// A point in pixels: on the screen, or a window's top-left corner.
struct PointI {
    std::int32_t x = 0, y = 0;
};

struct RectI {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    bool contains(std::int32_t x, std::int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
};

struct MonitorInfo {
    RectI monitor;            // the monitor's rectangle
    RectI work;               // its work area (without the taskbar)
    std::uint64_t handle = 0; // the monitor handle
    float scale = 1.0f;       // effective DPI / 96
};

// One window a person can see: its visible frame (without invisible resize borders), topmost
// first in the tracker's list.
struct TrackedWindow {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint64_t handle = 0;
    bool see_through = false;  // what lies behind it shows through (Desktop::window_see_through)
};

// A taskbar as the desktop reports it: the primary one ("Shell_TrayWnd") and every
// secondary one ("Shell_SecondaryTrayWnd").
struct TaskbarInfo {
    RectI rect;                 // screen pixels; meaningful only when rect_known
    std::uint64_t monitor = 0;  // the monitor the system gives for the window, 0 for none
    bool visible = false;
    bool rect_known = false;    // its rectangle could be read
};

}  // namespace tx
