#include "shell/pointer_input.h"

#include <algorithm>
#include <utility>

#include "shell/desktop_layer.h"
#include "worlds/registry.h"

namespace tx {

void PointerChannel::take_pointer_events(std::vector<PointerEvent>& out) {
    out.clear();
    if (out.capacity() < CAPACITY) out.reserve(CAPACITY);
    const std::uint64_t head = head_.load(std::memory_order_relaxed);
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    for (std::uint64_t i = head; i != tail; ++i) {
        const PointerEvent& e = ring_[i % CAPACITY];
        if (e.kind == PointerKind::Move && !out.empty() && out.back().kind == PointerKind::Move) {
            out.back() = e;
        } else {
            out.push_back(e);
        }
    }
    head_.store(tail, std::memory_order_release);
}

void PointerChannel::push_pointer_event(const PointerEvent& event) {
    const std::uint64_t tail = tail_.load(std::memory_order_acquire);
    const std::uint64_t waiting = tail - head_.load(std::memory_order_acquire);
    const std::size_t limit = event.kind == PointerKind::Move ? MOVE_LIMIT : CAPACITY;
    if (waiting >= limit) return;
    ring_[tail % CAPACITY] = event;
    tail_.store(tail + 1, std::memory_order_release);
}

void PointerChannel::wait_turn(std::uint64_t turn) {
    for (std::uint64_t ended = turns_ended_.load(std::memory_order_acquire); ended < turn;
         ended = turns_ended_.load(std::memory_order_acquire))
        turns_ended_.wait(ended, std::memory_order_acquire);
    end_capture();
}

void PointerChannel::end_turn() {
    turns_ended_.fetch_add(1, std::memory_order_acq_rel);
    turns_ended_.notify_all();
}

void PointerChannel::end_capture() {
    if (press_captured_.exchange(false, std::memory_order_relaxed))
        push_pointer_event({last_x_.load(std::memory_order_relaxed), last_y_.load(std::memory_order_relaxed),
                            PointerKind::Release});
}

bool PointerChannel::filter_mouse_event(MouseMessage message, std::int32_t x, std::int32_t y, bool injected) {
    if (injected) return false;
    last_x_.store(x, std::memory_order_relaxed);
    last_y_.store(y, std::memory_order_relaxed);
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

namespace tx {

bool press_clear_of_items(DesktopItemsState state, std::span<const RectI> items, PointI point) {
    switch (state) {
        case DesktopItemsState::Unreadable: return true;
        case DesktopItemsState::Reading: return false;
        case DesktopItemsState::Known: break;
    }
    return std::ranges::none_of(items, [&](const RectI& r) { return r.contains(point.x, point.y); });
}

bool press_is_worlds(Desktop& desktop, PointI cursor, bool wants_press, DesktopPlace place, std::vector<RectI>& items) {
    if (!wants_press || !place_takes_presses(place) || !point_over_desktop(desktop, cursor)) return false;
    const DesktopItemsState state = desktop.desktop_items(items);
    return press_clear_of_items(state, items, cursor);
}

bool hook_missed_input(HookWatch& watch, std::uint32_t now, std::optional<std::uint32_t> last_input,
                       std::optional<PointI> cursor, std::optional<std::uint32_t> hook_event) {
    const bool moved = cursor && watch.cursor && (cursor->x != watch.cursor->x || cursor->y != watch.cursor->y);
    // Where the system does not tell its last input (it says 0), the cursor alone tells.
    const bool reported = last_input && *last_input != 0 && watch.input && *watch.input != 0;
    const bool input = reported ? *last_input != *watch.input : moved;
    watch.cursor = cursor;
    watch.input = last_input;
    if (!hook_event) {
        watch.unseen.reset();
        return false;
    }
    // Ticks wrap after 49.7 days: they are compared by their difference.
    const auto seen = [&](std::uint32_t tick) {
        return static_cast<std::int32_t>(*hook_event - (tick - HOOK_TICK_SLACK_MS)) >= 0;
    };
    if (watch.unseen && seen(*watch.unseen)) watch.unseen.reset();
    const std::uint32_t at = reported ? *last_input : now;
    if (moved && input && !watch.unseen && !seen(at)) watch.unseen = at;
    if (!watch.unseen || now - *watch.unseen < HOOK_SILENCE_MS) return false;
    watch = HookWatch{cursor, last_input, std::nullopt};
    return true;
}

}  // namespace tx
