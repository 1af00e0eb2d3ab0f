// System-wide input the world shell takes: hotkeys registered on its tray window and the
// low-level mouse hook that feeds the pointer channel (shell/pointer_input.h). Windows
// implements it with RegisterHotKey and WH_MOUSE_LL on a thread of its own; the desktop
// simulator with keys and scripted mouse events held in memory.
#pragma once

#include <cstdint>
#include <optional>

namespace tx {

// Hotkey modifier bits (the system's own values).
inline constexpr std::uint32_t HOTKEY_ALT = 0x0001u;
inline constexpr std::uint32_t HOTKEY_CONTROL = 0x0002u;
inline constexpr std::uint32_t HOTKEY_SHIFT = 0x0004u;
inline constexpr std::uint32_t HOTKEY_WIN = 0x0008u;
inline constexpr std::uint32_t HOTKEY_NO_REPEAT = 0x4000u;  // one message per press, not per repeat

class InputHooks {
public:
    virtual ~InputHooks() = default;

    // Registers the combination (modifier bits, virtual-key code) under the id on the window,
    // so that its presses reach that window's procedure; false when the system refuses, as it
    // does while another program holds the combination.
    virtual bool register_hotkey(std::uint64_t window, int id, std::uint32_t modifiers, std::uint32_t key) = 0;
    virtual void unregister_hotkey(std::uint64_t window, int id) = 0;

    // Starts watching the mouse unless that already runs; the watcher runs the pointer
    // channel's filter on every event. When the system refuses, nothing runs and a later call
    // tries again.
    virtual void start_mouse_hook() = 0;
    // Asks the watcher to end and returns at once; a press in flight ends with a release.
    virtual void stop_mouse_hook() = 0;
    // The watcher made anew (the system removed its hook): the old one asked to end, a new
    // one started; returns at once.
    virtual void restart_mouse_hook() = 0;
    // The system's tick of the last event the watcher saw (of its start before any); none
    // while no watcher runs.
    virtual std::optional<std::uint32_t> mouse_hook_event_tick() = 0;
};

}  // namespace tx
