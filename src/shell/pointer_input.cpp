#include "shell/pointer_input.h"

#include <algorithm>
#include <utility>

#include "worlds/registry.h"

namespace tx {

void PointerChannel::take_pointer_events(std::vector<PointerEvent>& out) {
    out.clear();
    std::lock_guard lock(mutex_);
    std::swap(out, events_);
}

void PointerChannel::push_pointer_event(const PointerEvent& event) {
    std::lock_guard lock(mutex_);
    if (event.kind == PointerKind::Move && !events_.empty() && events_.back().kind == PointerKind::Move) {
        events_.back().x = event.x;
        events_.back().y = event.y;
        return;
    }
    if (events_.size() < CAPACITY) events_.push_back(event);
}

bool PointerChannel::filter_mouse_event(MouseMessage message, std::int32_t x, std::int32_t y, bool injected) {
    if (injected) return false;
    switch (message) {
    case MouseMessage::LeftDown:
        if (!pointer_interactive() || press_captured()) return false;
        press_captured_.store(true, std::memory_order_relaxed);
        push_pointer_event({x, y, PointerKind::Press});
        return true;
    case MouseMessage::Move:
        if (press_captured()) push_pointer_event({x, y, PointerKind::Move});
        return false;  // the system cursor keeps moving
    case MouseMessage::LeftUp:
        if (!press_captured()) return false;
        press_captured_.store(false, std::memory_order_relaxed);
        push_pointer_event({x, y, PointerKind::Release});
        return true;
    case MouseMessage::Other:
        return false;
    }
    return false;
}

PointerChannel& pointer_channel() {
    static PointerChannel channel;
    return channel;
}

bool is_desktop_class(std::string_view class_name) {
    // "#32769" is the system's desktop window itself, what lies under the pointer where no
    // shell covers the desktop (the shell not running, or a system without one).
    constexpr std::string_view DESKTOP_CLASSES[] = {"SHELLDLL_DefView", "SysListView32", "Progman", "WorkerW", "#32769"};
    const auto overlay = [&](const WorldRow& row) { return row.overlay_class.view() == class_name; };
    return std::ranges::find(DESKTOP_CLASSES, class_name) != std::end(DESKTOP_CLASSES) ||
           std::ranges::any_of(WORLD_ROWS, overlay);
}

bool point_over_desktop(Desktop& desktop, PointI point) {
    const std::uint64_t window = desktop.window_at(point);
    return window != 0 && is_desktop_class(desktop.window_class(window));
}

}  // namespace tx
