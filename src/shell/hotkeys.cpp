/*
 * Registers the play hotkeys and the quick menu's hotkey, and translates between hotkey ids, key
 * combinations, labels and plays. The registry holds one bit per id that was really taken, so
 * register_hotkeys can be called repeatedly to pick up the missing ones, and unregister_hotkeys
 * gives back just those. The quick menu's label is kept apart behind a mutex, while the registry
 * has no lock here. The table lookups only read the rows they are given.
 */
#include "shell/hotkeys.h"

#include <array>
#include <chrono>
#include <iterator>

namespace tx {
namespace {

constexpr std::uint32_t PLAY_MODIFIERS = HOTKEY_CONTROL | HOTKEY_ALT | HOTKEY_SHIFT | HOTKEY_NO_REPEAT;
constexpr std::uint32_t VK_F1 = 0x70;
// Indexed by id - 1, so the order must match the keys that play_hotkey_combo computes.
constexpr std::string_view PLAY_LABELS[PLAY_HOTKEY_COUNT] = {
    "Ctrl+Alt+Shift+1", "Ctrl+Alt+Shift+2", "Ctrl+Alt+Shift+3",  "Ctrl+Alt+Shift+4",  "Ctrl+Alt+Shift+5",
    "Ctrl+Alt+Shift+6", "Ctrl+Alt+Shift+7", "Ctrl+Alt+Shift+8",  "Ctrl+Alt+Shift+9",  "Ctrl+Alt+Shift+0",
    "Ctrl+Alt+Shift+F1", "Ctrl+Alt+Shift+F2", "Ctrl+Alt+Shift+F3", "Ctrl+Alt+Shift+F4", "Ctrl+Alt+Shift+F5",
    "Ctrl+Alt+Shift+F6", "Ctrl+Alt+Shift+F7", "Ctrl+Alt+Shift+F8", "Ctrl+Alt+Shift+F9", "Ctrl+Alt+Shift+F10",
};
constexpr std::uint32_t ALL_HOTKEYS = ((1u << (HOTKEY_QUICK_MENU + 1)) - 1u) & ~1u;  // bits 1..21

}  // namespace

HotkeyCombo play_hotkey_combo(int id) {
    if (id < 1 || id > PLAY_HOTKEY_COUNT) return {};
    // Ids 1 to 9 are the digits 1 to 9 (0x31..0x39), 10 is the digit 0, and 11 to 20 are F1 to F10
    // (0x70..0x79).
    const std::uint32_t key = id <= 9 ? 0x30u + static_cast<std::uint32_t>(id)
                            : id == 10 ? 0x30u
                                       : VK_F1 + static_cast<std::uint32_t>(id - 11);
    return {PLAY_MODIFIERS, key, PLAY_LABELS[id - 1]};
}

std::string QuickMenuLabel::get() const {
    // Returns a copy made under the lock, so a later set cannot change the text in a reader's
    // hands.
    std::lock_guard lock(mutex_);
    return label_;
}

void QuickMenuLabel::set(std::string_view label) {
    std::lock_guard lock(mutex_);
    label_.assign(label);
}

QuickMenuLabel& quick_menu_label() {
    static QuickMenuLabel label;
    return label;
}

void register_hotkeys(InputHooks& input, std::uint64_t tray_window, HotkeyRegistry& registry, Instant now,
                      QuickMenuLabel& label) {
    if ((registry.registered & ALL_HOTKEYS) == ALL_HOTKEYS) return;
    // At most one round of attempts a second; a time earlier than the last attempt also counts as
    // too soon.
    if (registry.last_attempt && (now < *registry.last_attempt || now - *registry.last_attempt < std::chrono::seconds(1)))
        return;
    registry.last_attempt = now;

    for (int id = 1; id <= PLAY_HOTKEY_COUNT; ++id) {
        if (registry.has(id)) continue;
        const HotkeyCombo combo = play_hotkey_combo(id);
        // The bit is set only on success, so a combination that was refused is tried again in a
        // later round.
        if (input.register_hotkey(tray_window, id, combo.modifiers, combo.key)) registry.registered |= 1u << id;
    }
    if (registry.has(HOTKEY_QUICK_MENU)) return;
    // The first combination accepted wins and its label is published. If none is, the label stays
    // as it was and the bit stays clear for the next round.
    for (const HotkeyCombo& combo : QUICK_MENU_COMBOS) {
        if (!input.register_hotkey(tray_window, HOTKEY_QUICK_MENU, combo.modifiers, combo.key)) continue;
        label.set(combo.label);
        registry.registered |= 1u << HOTKEY_QUICK_MENU;
        return;
    }
}

void unregister_hotkeys(InputHooks& input, std::uint64_t tray_window, HotkeyRegistry& registry) {
    const std::uint32_t taken = registry.registered;
    // The time of the last attempt is kept, so register_hotkeys does nothing until a second after
    // it.
    registry.registered = 0;
    for (int id = 1; id <= HOTKEY_QUICK_MENU; ++id)
        if ((taken >> id & 1u) != 0) input.unregister_hotkey(tray_window, id);
}

std::optional<std::uint8_t> play_for_hotkey(const HotkeyTable& table, std::uint8_t mode, int id) {
    if (id < 1 || id > PLAY_HOTKEY_COUNT) return std::nullopt;
    for (const HotkeyRow& row : table.rows)
        if (row.id == id && row.play != 0 && in_mode(row.modes, mode)) return row.play;
    return std::nullopt;
}

std::string play_hotkey_label(const HotkeyTable& table, std::uint8_t mode, std::uint8_t play) {
    if (play == 0) return {};
    // modes[id]: the modes in which hotkey id starts the play.
    std::array<ModeMask, PLAY_HOTKEY_COUNT + 1> modes{};
    // Rows for the same hotkey and play are merged first, so a play listed in separate rows for
    // each mode can still count as working in every mode.
    for (const HotkeyRow& row : table.rows)
        if (row.play == play && row.id >= 1 && row.id <= PLAY_HOTKEY_COUNT) modes[row.id] |= row.modes;
    const ModeMask every = modes_below(table.mode_count);
    const ModeMask wanted[] = {every, mode_bit(mode), ALL_MODES};
    // Prefers a hotkey that works in every mode, then one for the given mode, then one for any
    // mode of the table; within a pass the lowest id wins. So hotkey 5 valid in all modes beats
    // hotkey 2 valid only in this one, and the last pass may name a key that does not start the
    // play in the current mode.
    for (std::size_t pass = 0; pass < std::size(wanted); ++pass)
        for (int id = 1; id <= PLAY_HOTKEY_COUNT; ++id) {
            const ModeMask m = modes[static_cast<std::size_t>(id)] & every;
            // Without the test for 0, a table with no modes would match hotkey 1 for any play, as
            // both masks would be 0.
            const bool fits = pass == 0 ? m == every && every != 0 : (m & wanted[pass]) != 0;
            if (fits) return std::string(PLAY_LABELS[id - 1]);
        }
    return {};
}

}  // namespace tx
