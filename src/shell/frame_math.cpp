#include "shell/frame_math.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "shell/displays.h"

namespace tx {

PointDips to_dips(const MonitorInfo& monitor, std::int32_t x, std::int32_t y) {
    const float s = monitor.scale;
    return PointDips{static_cast<float>(static_cast<std::int64_t>(x) - monitor.monitor.left) / s,
                     static_cast<float>(static_cast<std::int64_t>(y) - monitor.monitor.top) / s};
}

bool windows_on_monitor(std::span<const TrackedWindow> windows, const MonitorInfo& monitor, std::vector<WindowRect>& out) {
    out.clear();
    const RectI& m = monitor.monitor;
    const float s = monitor.scale;
    for (const TrackedWindow& w : windows) {
        if (!(w.left < m.right && w.top < m.bottom && m.left < w.right && m.top < w.bottom)) continue;
        // In 64 bits: frames of windows far off screen must not overflow the differences.
        out.push_back(WindowRect{
            w.handle,
            static_cast<float>(static_cast<std::int64_t>(w.left) - m.left) / s,
            static_cast<float>(static_cast<std::int64_t>(w.top) - m.top) / s,
            static_cast<float>(static_cast<std::int64_t>(w.right) - w.left) / s,
            static_cast<float>(static_cast<std::int64_t>(w.bottom) - w.top) / s,
            w.see_through,
        });
    }
    return windows_cover(windows, world_area(monitor));
}

RectI world_area(const MonitorInfo& monitor) {
    const RectI& m = monitor.monitor;
    const RectI& w = monitor.work;
    const RectI area{std::max(m.left, w.left), std::max(m.top, w.top), std::min(m.right, w.right),
                     std::min(m.bottom, w.bottom)};
    return area.left < area.right && area.top < area.bottom ? area : m;
}

namespace {

// A window that hides some of the area: one cannot see through it and it overlaps the area.
bool hides_some(const TrackedWindow& w, const RectI& a) {
    return !w.see_through && w.left < a.right && a.left < w.right && w.top < a.bottom && a.top < w.bottom;
}

}  // namespace

bool windows_cover(std::span<const TrackedWindow> windows, const RectI& area) {
    if (!(area.left < area.right && area.top < area.bottom)) return false;
    // Less window than area leaves some of it bare, whatever the windows' places: most
    // desktops end here.
    const auto extent = [](std::int32_t from, std::int32_t to) { return std::int64_t{to} - from; };
    const std::int64_t whole = extent(area.left, area.right) * extent(area.top, area.bottom);
    std::int64_t hidden = 0;
    for (const TrackedWindow& w : windows)
        if (hides_some(w, area))
            hidden += extent(std::max(w.left, area.left), std::min(w.right, area.right)) *
                      extent(std::max(w.top, area.top), std::min(w.bottom, area.bottom));
    if (hidden < whole) return false;
    // Bare pixels, if any, form rectangles whose top-left corners lie on the area's left or top
    // edge or on a window's right or bottom edge (a bare pixel moved left, then up, as far as
    // it stays bare, stops at one): those points alone are looked at, and nothing is stored.
    const auto bare = [&](std::int32_t x, std::int32_t y) {
        for (const TrackedWindow& w : windows)
            if (!w.see_through && w.left <= x && x < w.right && w.top <= y && y < w.bottom) return false;
        return true;
    };
    const auto bare_in_column = [&](std::int32_t x) {
        if (bare(x, area.top)) return true;
        for (const TrackedWindow& w : windows)
            if (hides_some(w, area) && w.bottom < area.bottom && bare(x, w.bottom)) return true;
        return false;
    };
    if (bare_in_column(area.left)) return false;
    for (const TrackedWindow& w : windows)
        if (hides_some(w, area) && w.right < area.right && bare_in_column(w.right)) return false;
    return true;
}

void take_vanished(std::span<const TrackedWindow> scan, std::vector<std::uint64_t>& known, std::vector<std::uint64_t>& vanished) {
    vanished.clear();
    for (const std::uint64_t h : known) {
        const bool still = std::any_of(scan.begin(), scan.end(), [h](const TrackedWindow& w) { return w.handle == h; });
        if (!still) vanished.push_back(h);
    }
    known.clear();
    for (const TrackedWindow& w : scan) known.push_back(w.handle);
}

bool taskbar_counts(const TaskbarInfo& taskbar, const MonitorInfo& monitor) {
    const RectI& m = monitor.monitor;
    const RectI& t = taskbar.rect;
    if (!taskbar.visible || !taskbar.rect_known || taskbar.monitor != monitor.handle) return false;
    const std::int64_t middle = static_cast<std::int64_t>(m.top) + m.height() / 2;
    if (!(t.top > middle && t.top < m.bottom)) return false;
    return static_cast<std::int64_t>(t.width()) * 10 >= static_cast<std::int64_t>(m.width()) * 6;
}

float ground_target(const MonitorInfo& monitor, std::span<const TaskbarInfo> taskbars) {
    float target = work_area_ground(monitor);
    bool found = false;
    std::int32_t top = 0;
    for (const TaskbarInfo& t : taskbars) {
        if (!taskbar_counts(t, monitor)) continue;
        top = found ? std::min(top, t.rect.top) : t.rect.top;
        found = true;
    }
    if (found) {
        const float u = static_cast<float>(static_cast<std::int64_t>(top) - monitor.monitor.top) / monitor.scale;
        if (target > u) target = std::max(u, target / 2.0f);
    }
    return target;
}

bool glide_ground(float& ground, float target, float dt) {
    if (!(std::fabs(target - ground) >= 0.01f)) return false;
    ground += (target - ground) * (1.0f - std::exp(-16.0f * clampf(dt, 0.0f, 0.1f)));
    if (std::fabs(target - ground) < 0.2f) ground = target;
    return true;
}

std::optional<std::size_t> display_at(std::span<const MonitorInfo> displays, std::int32_t x, std::int32_t y) {
    for (std::size_t i = 0; i < displays.size(); ++i)
        if (displays[i].monitor.contains(x, y)) return i;
    return std::nullopt;
}

std::optional<std::size_t> play_display(std::span<const MonitorInfo> displays, std::int32_t cursor_x, std::int32_t cursor_y) {
    if (displays.empty()) return std::nullopt;
    return display_at(displays, cursor_x, cursor_y).value_or(0);
}

std::optional<RoutedPointer> route_pointer(const PointerEvent& event, std::span<const MonitorInfo> displays,
                                           std::optional<std::size_t>& captured) {
    if (event.kind == PointerKind::Press) captured = display_at(displays, event.x, event.y);
    std::optional<std::size_t> target;
    if (captured && *captured < displays.size()) target = captured;
    else target = display_at(displays, event.x, event.y);
    if (event.kind == PointerKind::Release) captured.reset();
    if (!target) return std::nullopt;
    return RoutedPointer{*target, to_dips(displays[*target], event.x, event.y), event.kind};
}

ScanFlags scan_flags(bool holding, bool on_monitor, bool paused, bool covered, bool hit) {
    const bool live_here = on_monitor && !paused && !covered;
    if (holding) return ScanFlags{live_here, live_here};
    return ScanFlags{false, live_here && hit};
}

}  // namespace tx
