// The world's system-wide hotkeys: twenty play keys (Ctrl+Alt+Shift with 1..9, 0, F1..F10)
// and the quick-menu key, registered on the tray window and retried while another program
// holds a combination. Each world maps the play keys to its plays through the hotkey rows of
// its shell row, by mode.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/input.h"
#include "shell/shell_row.h"

namespace tx {

inline constexpr int PLAY_HOTKEY_COUNT = 20;  // ids 1..20
inline constexpr int HOTKEY_QUICK_MENU = 21;

struct HotkeyCombo {
    std::uint32_t modifiers = 0;  // HOTKEY_* bits
    std::uint32_t key = 0;        // virtual-key code
    std::string_view label;
};

// The quick-menu key, the first of these that the system accepts.
inline constexpr HotkeyCombo QUICK_MENU_COMBOS[] = {
    {HOTKEY_WIN | HOTKEY_NO_REPEAT, 0x4A, "Win+J"},
    {HOTKEY_WIN | HOTKEY_NO_REPEAT, 0x59, "Win+Y"},
    {HOTKEY_CONTROL | HOTKEY_ALT | HOTKEY_NO_REPEAT, 0x50, "Ctrl+Alt+P"},
};

// Play hotkey id 1..20: Ctrl+Alt+Shift without repeat with 1..9, 0, then F1..F10.
HotkeyCombo play_hotkey_combo(int id);

// What the tray window has registered; the UI thread's alone.
struct HotkeyRegistry {
    std::uint32_t registered = 0;        // bit id for each registered id 1..21
    std::optional<Instant> last_attempt;  // none before the first attempt
    bool has(int id) const { return (registered >> id & 1u) != 0; }
};

// The label of the quick-menu combination registered last, shared with the home window.
class QuickMenuLabel {
public:
    std::string get() const;
    void set(std::string_view label);

private:
    mutable std::mutex mutex_;
    std::string label_;
};
QuickMenuLabel& quick_menu_label();

// The label of the quick-menu hotkey, empty until one was registered.
inline std::string quick_menu_hotkey() { return quick_menu_label().get(); }

// Registers what is missing, at most once a second (and not at all while the clock reads
// earlier than the last attempt), so that it may run every frame: the play ids that are not
// registered, then the quick-menu key unless it is registered (a key that fell back to a
// later combination keeps it).
void register_hotkeys(InputHooks& input, std::uint64_t tray_window, HotkeyRegistry& registry, Instant now,
                      QuickMenuLabel& label = quick_menu_label());

// Unregisters every id of the registry in id order and empties it.
void unregister_hotkeys(InputHooks& input, std::uint64_t tray_window, HotkeyRegistry& registry);

// A world's play hotkeys (its shell row's hotkey rows) and its number of modes.
struct HotkeyTable {
    std::span<const HotkeyRow> rows;
    std::uint8_t mode_count = 1;
};
inline HotkeyTable hotkey_table(const ShellRow& row) { return {row.hotkeys, row.mode.count}; }

// The play that hotkey id starts in the mode, or nothing (the quick-menu id included).
std::optional<std::uint8_t> play_for_hotkey(const HotkeyTable& table, std::uint8_t mode, int id);

// The keys shown for a play ("Ctrl+Alt+Shift+7", "Ctrl+Alt+Shift+F2"): the lowest hotkey id
// that starts the play in every mode; failing that, the lowest that starts it in the mode in
// force; failing that, in any mode. Empty when no hotkey starts it.
std::string play_hotkey_label(const HotkeyTable& table, std::uint8_t mode, std::uint8_t play);

}  // namespace tx
