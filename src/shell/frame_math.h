// The frame loop's conversions from what the desktop reports (screen pixels, window lists,
// taskbars, pointer events) to what a world is given (DIPs relative to its monitor, topmost
// first), and the ground line's target and smoothing. Pure functions: the world shell calls
// them on Windows and the desktop simulator calls the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/world_types.h"
#include "platform/monitor.h"

namespace tx {

// A screen point in DIPs relative to the monitor's top-left (possibly outside the monitor).
struct PointDips {
    float x = 0.0f;
    float y = 0.0f;
};
PointDips to_dips(const MonitorInfo& monitor, std::int32_t x, std::int32_t y);

// Fills `out` with every window that touches the monitor rectangle (a shared edge is not
// touching), in the given order (topmost first), as DIPs relative to the monitor's top-left.
// Returns whether the monitor is covered: its windows together hide the whole of its world
// area (windows_cover), so no pixel of its world can show.
bool windows_on_monitor(std::span<const TrackedWindow> windows, const MonitorInfo& monitor, std::vector<WindowRect>& out);

// Where a monitor's world can show: its work area (the taskbar holds the rest), within the
// monitor; the whole monitor when the work area does not lie on it.
RectI world_area(const MonitorInfo& monitor);

// Whether the windows, whatever their order and those one sees through aside, together hide
// every pixel of the area: a maximised window does, and so do two snapped side by side. An
// empty area is never covered.
bool windows_cover(std::span<const TrackedWindow> windows, const RectI& area);

// The handles of `known` that are not in the new scan, in the order of `known`; then `known`
// becomes the new scan's handles. Every world is told of every vanished handle.
void take_vanished(std::span<const TrackedWindow> scan, std::vector<std::uint64_t>& known, std::vector<std::uint64_t>& vanished);

// Whether a taskbar decides the monitor's ground: visible, on this monitor, its rectangle
// known, its top below the monitor's middle and above its bottom, and at least 60 % as wide.
bool taskbar_counts(const TaskbarInfo& taskbar, const MonitorInfo& monitor);

// Where the ground line wants to be: the work area's bottom (work_area_ground), or the top of the highest
// counting taskbar when that lies above it, but never above half the work-area ground (an
// auto-hidden taskbar's top may sit well up the screen).
float ground_target(const MonitorInfo& monitor, std::span<const TaskbarInfo> taskbars);

// Glides `ground` towards `target` over the frame's seconds (clamped to [0, 0.1]) and snaps
// it once within 0.2 DIP. Returns false, leaving it alone, while it is within 0.01 of the
// target, so that a world is relaid out only while its ground line really moves.
bool glide_ground(float& ground, float target, float dt);

// The first display whose monitor holds the screen point (left and top inclusive).
std::optional<std::size_t> display_at(std::span<const MonitorInfo> displays, std::int32_t x, std::int32_t y);

// The display a play goes to: the one under the cursor, else the first; none without displays.
std::optional<std::size_t> play_display(std::span<const MonitorInfo> displays, std::int32_t cursor_x, std::int32_t cursor_y);

// A pointer event on its way to one world, in that world's DIPs.
struct RoutedPointer {
    std::size_t display = 0;
    PointDips at;
    PointerKind kind = PointerKind::Press;
};

// The capture rule: a press captures the display under it (or none); every event goes to the
// captured display while it exists, else to the display under the point, else nowhere; a
// release ends the capture. So a drag that crosses onto another monitor stays with the world
// it started on, in that world's coordinates.
std::optional<RoutedPointer> route_pointer(const PointerEvent& event, std::span<const MonitorInfo> displays,
                                           std::optional<std::size_t>& captured);

// A display's flags from one window scan.
struct ScanFlags {
    bool lift_wanted = false;  // show the carried thing in the topmost lift window
    bool wants_press = false;  // the overlay takes a press here if the point is over the desktop
};
// holding: the world carries something; on_monitor: the cursor is on this monitor; hit: the
// world's hit test at the cursor (read only when nothing is held).
ScanFlags scan_flags(bool holding, bool on_monitor, bool paused, bool covered, bool hit);

}  // namespace tx
