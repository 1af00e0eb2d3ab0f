// The pointer channel between the mouse hook and the frame loop. The hook runs on a thread of
// its own and must answer the system fast; it only filters, queues and returns, and never
// waits for the UI thread: the queue is a ring of fixed size that the hook writes and the
// frame loop reads without a lock. The frame loop publishes once a frame whether a click
// should belong to the world, and takes the queued events before the worlds step.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/world_types.h"
#include "platform/desktop.h"
#include "platform/overlay.h"

namespace tx {

// The mouse messages the filter tells apart; everything else passes untouched.
enum class MouseMessage : std::uint8_t { LeftDown, LeftUp, Move, Other };

class PointerChannel {
public:
    static constexpr std::size_t CAPACITY = 1024;  // events waiting at most
    // A move is dropped once this many events wait, so that a press and its release always
    // find room while the UI thread is held up.
    static constexpr std::size_t MOVE_LIMIT = CAPACITY * 3 / 4;

    // Frame loop (UI thread).
    // Whether the pointer rests on something of the world over the bare desktop; a click
    // within a frame of a change follows the previous value.
    void set_pointer_interactive(bool on) { interactive_.store(on, std::memory_order_release); }
    // Hands over every waiting event in arrival order, a run of moves as its last one, and
    // leaves the queue empty; `out` is replaced and keeps its storage, so a steady frame
    // allocates nothing.
    void take_pointer_events(std::vector<PointerEvent>& out);

    // The hook threads' turns: the ring has one producer at all times, across a restart of the
    // hook too, when the old thread may still be inside its callback as the new one starts.
    // The UI thread takes a turn for each hook thread before it starts it (and gives it back
    // when the thread could not be started); the thread waits for its turn, which comes once
    // every thread before it has ended its own, and then ends the capture its predecessor left
    // (a press it held ends with its release, written by this thread) before it hooks the
    // mouse; it ends its turn as it ends, and writes nothing after.
    std::uint64_t take_turn() { return turns_taken_++; }
    void give_back_turn() { --turns_taken_; }
    void wait_turn(std::uint64_t turn);
    void end_turn();

    // Hook thread (one at a time, in its turn; the system calls low-level hooks one after
    // another). Decides one mouse event: true to swallow it (no other program sees it). A left press
    // while the world is interactive is swallowed and queued, and so is its release whatever
    // the flag says by then; moves between them are queued and passed on; injected events
    // (synthesised by programs) and everything else pass untouched and unqueued.
    bool filter_mouse_event(MouseMessage message, std::int32_t x, std::int32_t y, bool injected);
    // The hook ended or was made anew: a press in flight ends with a release at the last
    // point the hook saw, so the world lets go of what it held and a new hook starts idle.
    // Written by the hook thread in its turn (wait_turn does it for the new one).
    void end_capture();
    // Appends without waiting: a move is dropped once MOVE_LIMIT events wait, anything else
    // once the queue is full.
    void push_pointer_event(const PointerEvent& event);

    bool pointer_interactive() const { return interactive_.load(std::memory_order_acquire); }
    bool press_captured() const { return press_captured_.load(std::memory_order_relaxed); }

private:
    std::array<PointerEvent, CAPACITY> ring_{};
    std::atomic<std::uint64_t> head_{0};  // the next event to take; the frame loop's
    std::atomic<std::uint64_t> tail_{0};  // the next free slot; the hook's
    std::atomic<bool> interactive_{false};
    std::atomic<bool> press_captured_{false};
    std::atomic<std::int32_t> last_x_{0}, last_y_{0};  // the hook's last point
    std::uint64_t turns_taken_ = 0;                    // the UI thread's
    std::atomic<std::uint64_t> turns_ended_{0};        // by the hook threads, in turn order
};

// The process-wide channel that the mouse hook feeds.
PointerChannel& pointer_channel();

// Whether a window of the class counts as the bare desktop for a click: the desktop's own
// windows or the overlay and lift windows of any of the worlds' rows (a click that lands on
// one of them lands on the bare desktop as far as the user can tell).
bool is_desktop_class(std::string_view class_name);

// Whether the window at the screen point is the desktop or a world overlay.
bool point_over_desktop(Desktop& desktop, PointI point);

// Whether a press at the point may be the world's as far as the desktop's items go: never on
// an item (the icon view covers the whole desktop, so only the items' rectangles tell an
// icon's click from the bare desktop's), and not while they are being read; where they
// cannot be read at all, the press is the world's.
bool press_clear_of_items(DesktopItemsState state, std::span<const RectI> items, PointI point);

// Whether a press at the cursor is the world's, each question asked only when the ones before
// it said yes: the world wants a press there, its overlay lies where the user sees it as the
// desktop, the window at the point is the bare desktop or an overlay, and no desktop item is
// there. `items` is scratch storage.
bool press_is_worlds(Desktop& desktop, PointI cursor, bool wants_press, DesktopPlace place, std::vector<RectI>& items);

// Whether the mouse hook still gets the mouse: the system removes a low-level hook that once
// answered too late, without a word to the program. The watch compares what the system saw
// with what the hook saw: mouse input (the last-input tick moved and the cursor with it; a
// key alone moves no cursor, a program that sets the cursor gives no input; where the system
// reports no last input, the cursor alone) that the hook has not seen for HOOK_SILENCE_MS
// means the hook is gone.
inline constexpr std::uint32_t HOOK_SILENCE_MS = 2000;
// The hook's event may carry a tick a little before the system's last input of the same move.
inline constexpr std::uint32_t HOOK_TICK_SLACK_MS = 250;

struct HookWatch {
    std::optional<PointI> cursor;        // at the last check
    std::optional<std::uint32_t> input;  // the last-input tick at the last check
    std::optional<std::uint32_t> unseen; // the tick of the first mouse input the hook has not seen
};

// One check, at a window scan: `now` the system's tick, `last_input` its last-input tick,
// `cursor` the cursor, `hook_event` the tick of the hook's last event (none: no hook runs).
// True when the hook is to be made anew; the watch then starts over.
bool hook_missed_input(HookWatch& watch, std::uint32_t now, std::optional<std::uint32_t> last_input,
                       std::optional<PointI> cursor, std::optional<std::uint32_t> hook_event);

}  // namespace tx
