// The pointer channel between the mouse hook and the frame loop. The hook runs on a thread of
// its own and must answer the system fast; it only filters, queues and returns. The frame
// loop publishes once a frame whether a click should belong to the world, and takes the
// queued events before the worlds step.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/world_types.h"
#include "platform/desktop.h"

namespace tx {

// The mouse messages the filter tells apart; everything else passes untouched.
enum class MouseMessage : std::uint8_t { LeftDown, LeftUp, Move, Other };

class PointerChannel {
public:
    static constexpr std::size_t CAPACITY = 1024;  // events waiting at most

    // Frame loop (UI thread).
    // Whether the pointer rests on something of the world over the bare desktop; a click
    // within a frame of a change follows the previous value.
    void set_pointer_interactive(bool on) { interactive_.store(on, std::memory_order_release); }
    // Hands over every waiting event in arrival order and leaves the queue empty; `out` is
    // replaced and its storage reused by the queue, so a steady frame allocates nothing.
    void take_pointer_events(std::vector<PointerEvent>& out);

    // Hook thread.
    // Decides one mouse event: true to swallow it (no other program sees it). A left press
    // while the world is interactive is swallowed and queued, and so is its release whatever
    // the flag says by then; moves between them are queued and passed on; injected events
    // (synthesised by programs) and everything else pass untouched and unqueued.
    bool filter_mouse_event(MouseMessage message, std::int32_t x, std::int32_t y, bool injected);
    // The hook ended: a press in flight is forgotten, so a new hook starts idle.
    void end_capture() { press_captured_.store(false, std::memory_order_relaxed); }
    // Appends under the lock: a move right after a move overwrites it; a full queue drops the
    // new event.
    void push_pointer_event(const PointerEvent& event);

    bool pointer_interactive() const { return interactive_.load(std::memory_order_acquire); }
    bool press_captured() const { return press_captured_.load(std::memory_order_relaxed); }

private:
    std::mutex mutex_;
    std::vector<PointerEvent> events_;
    std::atomic<bool> interactive_{false};
    std::atomic<bool> press_captured_{false};  // touched by the hook thread alone
};

// The process-wide channel that the mouse hook feeds.
PointerChannel& pointer_channel();

// Whether a window of the class counts as the bare desktop for a click: the desktop's own
// windows or the overlay and lift windows of any of the worlds' rows (a click that lands on
// one of them lands on the bare desktop as far as the user can tell).
bool is_desktop_class(std::string_view class_name);

// Whether the window at the screen point is the desktop or a world overlay.
bool point_over_desktop(Desktop& desktop, PointI point);

}  // namespace tx
