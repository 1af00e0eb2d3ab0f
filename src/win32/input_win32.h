// System-wide input on Windows: hotkeys registered on a window, and the low-level mouse hook
// on a thread of its own, at high priority, that feeds the process-wide pointer channel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/input.h"

namespace tx {

class Win32Input final : public InputHooks {
public:
    bool register_hotkey(std::uint64_t window, int id, std::uint32_t modifiers, std::uint32_t key) override;
    void unregister_hotkey(std::uint64_t window, int id) override;
    void start_mouse_hook() override;
    void stop_mouse_hook() override;
    void restart_mouse_hook() override;
    std::optional<std::uint32_t> mouse_hook_event_tick() override;
};

// Starts the hook thread unless one runs (only one ever runs); a refused thread or hook leaves
// it stopped, and the next call tries again.
void start_mouse_hook();
// Asks the hook thread to remove its hook and end; returns at once. Called from the thread
// that starts it (the UI thread), never at the same time as start_mouse_hook.
void stop_mouse_hook();
// The hook thread asked to end and a new one started at once; the old one leaves the channel
// alone from then on. The UI thread's, as the two above.
void restart_mouse_hook();
// A hook thread was started and has not ended.
bool mouse_hook_started();
// The running hook thread's id, 0 when none.
DWORD mouse_hook_thread_id();
// The tick of the hook's last event (of its installation before any; 0 before the first);
// none once the hook was asked to stop.
std::optional<std::uint32_t> mouse_hook_event_tick();

// The Wine test build's stand-in for the system removing the hook: the hook thread removes its
// hook and says nothing, as the system does. The shipped program never calls it.
void drop_mouse_hook_silently();

}  // namespace tx
