// System-wide input on Windows: hotkeys registered on a window, and the low-level mouse hook
// on a thread of its own that feeds the process-wide pointer channel.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/input.h"

namespace tx {

class Win32Input final : public InputHooks {
public:
    bool register_hotkey(std::uint64_t window, int id, std::uint32_t modifiers, std::uint32_t key) override;
    void unregister_hotkey(std::uint64_t window, int id) override;
    void start_mouse_hook() override;
    void stop_mouse_hook() override;
};

// Starts the hook thread unless one runs (only one ever runs); a refused thread or hook leaves
// it stopped, and the next call tries again.
void start_mouse_hook();
// Asks the hook thread to remove its hook and end; returns at once. Called from the thread
// that starts it (the UI thread), never at the same time as start_mouse_hook.
void stop_mouse_hook();
// A hook thread was started and has not ended.
bool mouse_hook_started();
// The running hook thread's id, 0 when none.
DWORD mouse_hook_thread_id();

}  // namespace tx
