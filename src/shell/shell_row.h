// A world's shell row: everything the generic shell shows and decides for one world, as data.
// The tray menu, its commands, the play hotkeys, the help boxes, the status lines, the speed
// and hour tables, the world action, the matching wallpaper's level and the home window's
// introduction. The shell's functions (menu_model.h, commands.h, hotkeys.h, shell_state.h,
// home_model.h, tray_events.h) read nothing else of a world; each world's row is a data file
// beside its registry row (src/worlds/<id>/shell_row.h), gathered in src/worlds/shell_rows.h.
//
// Modes (base/plays.h): menu rows, plays, hotkeys and help rows carry a mask of the modes they
// belong to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/world_api.h"
#include "base/world_registry.h"

namespace tx {

// What puts a check mark on a toggle.
enum class CheckKind : std::uint8_t {
    Setting,    // the setting byte `slot` is not 0
    Wallpaper,  // the world's matching-wallpaper switch is on
    Autostart,  // the world starts with the computer
};

// One entry of a choice submenu: checked while the setting holds `value`.
struct ChoiceItem {
    std::uint32_t id = 0;
    std::uint8_t value = 0;
    std::string_view text{};
};

enum class MenuRowKind : std::uint8_t {
    Separator,
    Status,   // a grey status line: `line` 0 or 1 of the status templates
    Command,  // a plain item with `id`, never checked
    Toggle,   // a plain item with `id`, checked by `check` (and `slot`)
    Choice,   // a submenu of `items`, the one whose value the setting `slot` holds checked
    Plays,    // the "Play" submenu: the world's plays, a separator and the grey tip
};

// One row of the tray menu, top to bottom; it shows in the modes of `modes` while `when` holds.
struct MenuRow {
    MenuRowKind kind = MenuRowKind::Separator;
    std::uint32_t id = 0;
    std::string_view text{};  // the display text ("&" is a plain character here)
    ModeMask modes = ALL_MODES;
    Condition when{};
    CheckKind check = CheckKind::Setting;  // Toggle
    std::uint8_t slot = 0;                 // Toggle with CheckKind::Setting, Choice
    std::uint8_t line = 0;                 // Status
    std::span<const ChoiceItem> items{};   // Choice
};

constexpr MenuRow separator(ModeMask modes = ALL_MODES) { return {MenuRowKind::Separator, 0, {}, modes}; }
constexpr MenuRow status_line(std::uint8_t line) {
    MenuRow row{MenuRowKind::Status};
    row.line = line;
    return row;
}
constexpr MenuRow command_item(std::uint32_t id, std::string_view text, ModeMask modes = ALL_MODES) {
    return {MenuRowKind::Command, id, text, modes};
}
template <class Slot>
constexpr MenuRow setting_toggle(std::uint32_t id, std::string_view text, Slot slot) {
    MenuRow row{MenuRowKind::Toggle, id, text};
    row.slot = static_cast<std::uint8_t>(slot);
    return row;
}
constexpr MenuRow service_toggle(std::uint32_t id, std::string_view text, CheckKind check) {
    MenuRow row{MenuRowKind::Toggle, id, text};
    row.check = check;
    return row;
}
template <class Slot>
constexpr MenuRow choice_menu(std::string_view text, Slot slot, std::span<const ChoiceItem> items,
                              ModeMask modes = ALL_MODES) {
    MenuRow row{MenuRowKind::Choice, 0, text, modes};
    row.slot = static_cast<std::uint8_t>(slot);
    row.items = items;
    return row;
}
constexpr MenuRow plays_menu() { return {MenuRowKind::Plays, 0, "Play"}; }

// The rows every world's menu begins with: the home window, the matching wallpaper and the
// two status lines, each group closed by a separator.
inline constexpr std::array<MenuRow, 7> MENU_HEAD = {
    command_item(900, "Introduction & Settings…"),
    separator(),
    service_toggle(903, "Matching wallpaper", CheckKind::Wallpaper),
    separator(),
    status_line(0),
    status_line(1),
    separator(),
};

// A world's menu: the head, then its own rows.
template <std::size_t N>
constexpr std::array<MenuRow, MENU_HEAD.size() + N> menu_after_head(const std::array<MenuRow, N>& own) {
    std::array<MenuRow, MENU_HEAD.size() + N> menu{};
    for (std::size_t i = 0; i < MENU_HEAD.size(); ++i) menu[i] = MENU_HEAD[i];
    for (std::size_t i = 0; i < N; ++i) menu[MENU_HEAD.size() + i] = own[i];
    return menu;
}

// One play of the "Play" submenu, in menu order; its menu id is the play id base plus `play`.
struct PlayRow {
    std::uint8_t play = 0;
    std::string_view text{};
    ModeMask modes = ALL_MODES;
    Condition when{};
};

// What a command id does; `first`..`last` is the id range of the entry.
enum class CommandKind : std::uint8_t {
    None,         // no entry (0, an unknown id): nothing
    OpenHome,     // the home window
    Autostart,    // start with the computer, switched
    Wallpaper,    // the matching wallpaper, switched
    Help,         // the help box of the mode in force
    Quit,         // the services shut down and the world quits; the settings are written
    WorldAction,  // the world's action on every monitor with the next frame
    Flip,         // the setting `slot` flips between 0 and 1
    Set,          // the setting `slot` becomes id - first
    Play,         // the play id - play id base waits for the next frame
};
struct CommandEntry {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    CommandKind kind = CommandKind::None;
    std::uint8_t slot = 0;
};
constexpr CommandEntry command(std::uint32_t id, CommandKind kind) { return {id, id, kind, 0}; }
template <class Slot>
constexpr CommandEntry flip_command(std::uint32_t id, Slot slot) {
    return {id, id, CommandKind::Flip, static_cast<std::uint8_t>(slot)};
}
template <class Slot>
constexpr CommandEntry set_command(std::uint32_t first, std::uint32_t last, Slot slot) {
    return {first, last, CommandKind::Set, static_cast<std::uint8_t>(slot)};
}

// Play hotkey `id` (1..20) starts `play` in the modes of `modes`.
struct HotkeyRow {
    std::uint8_t id = 0;
    std::uint8_t play = 0;
    ModeMask modes = ALL_MODES;
};

// What a world's play table (base/plays.h) gives its shell row: the "Play" submenu's rows in
// menu order (one row for each text a play shows under), the plays without an item, the
// hotkey rows and the command ranges of the play ids, each a constant made at compile time.
inline constexpr std::uint32_t PLAY_ID_BASE = 100;  // a play's command id is this plus its id

namespace play_rows {

// The modes after `mode` in which the play shows the same item as in `mode`, and that one.
constexpr ModeMask same_item(const PlayDef& p, std::uint8_t mode) {
    ModeMask mask = 0;
    for (std::uint8_t m = mode; m < MAX_MODES; ++m)
        if (p.label_in(m) == p.label_in(mode) && p.when_in(m) == p.when_in(mode)) mask |= mode_bit(m);
    return mask;
}
// Whether `mode` is the first of the modes that show its item.
constexpr bool first_of_item(const PlayDef& p, std::uint8_t mode) {
    if (p.label_in(mode).empty()) return false;
    for (std::uint8_t m = 0; m < mode; ++m)
        if (in_mode(same_item(p, m), mode) && !p.label_in(m).empty()) return false;
    return true;
}
// The hotkey rows of a play, into `out` when given; their count.
constexpr std::size_t hotkeys_of(const PlayDef& p, HotkeyRow* out) {
    std::size_t n = 0;
    if (p.key != 0) {
        if (out != nullptr) out[n] = {p.key, p.id, ALL_MODES};
        ++n;
    }
    for (std::uint8_t m = 0; m < MAX_MODES; ++m) {
        const std::uint8_t key = p.mode_keys[m];
        bool first = key != 0;
        for (std::uint8_t e = 0; e < m && first; ++e) first = p.mode_keys[e] != key;
        if (!first) continue;
        ModeMask mask = 0;
        for (std::uint8_t e = m; e < MAX_MODES; ++e)
            if (p.mode_keys[e] == key) mask |= mode_bit(e);
        if (out != nullptr) out[n] = {key, p.id, mask};
        ++n;
    }
    return n;
}
// The play ids in use, by id.
constexpr std::array<bool, 256> ids_of(std::span<const PlayDef> table) {
    std::array<bool, 256> used{};
    for (const PlayDef& p : table) used[p.id] = true;
    return used;
}
// The runs of consecutive ids, into `out` when given; their count.
constexpr std::size_t runs_of(std::span<const PlayDef> table, CommandEntry* out) {
    const std::array<bool, 256> used = ids_of(table);
    std::size_t n = 0;
    for (std::uint32_t id = 0; id < used.size(); ++id) {
        if (!used[id] || (id > 0 && used[id - 1])) continue;
        std::uint32_t last = id;
        while (last + 1 < used.size() && used[last + 1]) ++last;
        if (out != nullptr) out[n] = {PLAY_ID_BASE + id, PLAY_ID_BASE + last, CommandKind::Play, 0};
        ++n;
    }
    return n;
}
constexpr std::size_t item_count(std::span<const PlayDef> table) {
    std::size_t n = 0;
    for (const PlayDef& p : table)
        for (std::uint8_t m = 0; m < MAX_MODES; ++m) n += first_of_item(p, m) ? 1 : 0;
    return n;
}
constexpr std::size_t hotkey_count(std::span<const PlayDef> table) {
    std::size_t n = 0;
    for (const PlayDef& p : table) n += hotkeys_of(p, nullptr);
    return n;
}
constexpr std::size_t unlisted_count(std::span<const PlayDef> table) {
    std::size_t n = 0;
    for (const PlayDef& p : table) n += p.menu == 0 ? 1 : 0;
    return n;
}

template <std::size_t N>
constexpr std::array<PlayRow, N> menu_rows(std::span<const PlayDef> table) {
    std::array<PlayRow, N> out{};
    std::size_t n = 0;
    for (std::uint32_t place = 1; place < 256; ++place)
        for (const PlayDef& p : table) {
            if (p.menu != place) continue;
            for (std::uint8_t m = 0; m < MAX_MODES; ++m)
                if (first_of_item(p, m)) out[n++] = {p.id, p.label_in(m), same_item(p, m), p.when_in(m)};
        }
    return out;
}
template <std::size_t N>
constexpr std::array<std::uint8_t, N> unlisted(std::span<const PlayDef> table) {
    std::array<std::uint8_t, N> out{};
    std::size_t n = 0;
    for (const PlayDef& p : table)
        if (p.menu == 0) out[n++] = p.id;
    return out;
}
template <std::size_t N>
constexpr std::array<HotkeyRow, N> hotkey_rows(std::span<const PlayDef> table) {
    std::array<HotkeyRow, N> out{};
    std::size_t n = 0;
    for (const PlayDef& p : table) n += hotkeys_of(p, out.data() + n);
    return out;
}

}  // namespace play_rows

// The submenu's rows: by `menu`, then by the first mode of each text.
template <const auto& TABLE>
inline constexpr auto MENU_PLAYS = play_rows::menu_rows<play_rows::item_count(TABLE)>(TABLE);

// The plays without an item of their own, in the table's order.
template <const auto& TABLE>
inline constexpr auto UNLISTED_PLAYS = play_rows::unlisted<play_rows::unlisted_count(TABLE)>(TABLE);

// The hotkey rows, in the table's order.
template <const auto& TABLE>
inline constexpr auto PLAY_HOTKEYS = play_rows::hotkey_rows<play_rows::hotkey_count(TABLE)>(TABLE);

// A world's own commands followed by the play ids' ranges: every play id starts its play and
// no id between them starts nothing.
template <const auto& TABLE, std::size_t N>
constexpr auto with_play_commands(const std::array<CommandEntry, N>& own) {
    std::array<CommandEntry, N + play_rows::runs_of(TABLE, nullptr)> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = own[i];
    play_rows::runs_of(TABLE, out.data() + N);
    return out;
}

// A help box, shown for the modes of its mask.
struct HelpRow {
    ModeMask modes = ALL_MODES;
    std::string_view title{};
    std::string_view body{};  // lines joined by LF, no LF at the end
};

// How one status number of the worlds is combined over the monitors.
enum class StatusMerge : std::uint8_t {
    Sum32,  // sum, wrapping at 2^32 (the world's counters are 32-bit)
    Sum64,  // sum, wrapping at 2^64
    Max,    // the largest
    First,  // the first monitor's
};
struct StatusNumber {
    StatusMerge merge = StatusMerge::Sum32;
    std::uint64_t no_display = 0;  // the value while there is no monitor
};

// The mode in force: the status number `status` picks it through `by_value` (a value past the
// end gives `otherwise`). Unused by a world of one mode.
struct ModeRule {
    std::uint8_t count = 1;  // 1..MAX_MODES
    std::uint8_t status = 0;
    std::array<std::uint8_t, 4> by_value{};
    std::uint8_t otherwise = 0;
};

// The mode's status number before the first window scan: the setting `slot` when it is not
// 0, else the entry of the local month (1..12; `outside` for any other month).
struct ModeSeed {
    bool used = false;
    std::uint8_t slot = 0;
    std::array<std::uint8_t, 12> by_month{};
    std::uint8_t outside = 0;
};

// A flag among the status numbers before the first window scan (a festive season in force,
// say): the world's own rule over the setting `slot` and the local month, the one function its
// core decides the flag by, so that a menu or a home page built before Start agrees with what
// the worlds report once they run. Without a rule the number starts at 0.
struct FlagSeed {
    std::uint8_t status = 0;
    std::uint8_t slot = 0;
    bool (*rule)(std::uint8_t setting, std::uint8_t month) = nullptr;
};

// The settings the shell itself reads (indices into the world's SettingValues).
struct SettingRoles {
    std::uint8_t paused = 0;    // overlays cleared, worlds not stepped; "Paused" in the status
    std::uint8_t react = 0;     // the PC signals are sampled
    std::uint8_t autoplay = 0;  // FrameInputs::autoplay
    std::uint8_t speed = 0;     // index into `speeds`
    std::uint8_t time = 0;      // index into `hours`
};

template <class Slot>
constexpr SettingRoles setting_roles(Slot paused, Slot react, Slot autoplay, Slot speed, Slot time) {
    return {static_cast<std::uint8_t>(paused), static_cast<std::uint8_t>(react), static_cast<std::uint8_t>(autoplay),
            static_cast<std::uint8_t>(speed), static_cast<std::uint8_t>(time)};
}

// An hours entry that follows the local clock.
inline constexpr float HOUR_FROM_CLOCK = -1.0f;
// The hours of the time setting 0 always day, 1 the clock, 2 always night, 3 always dawn and
// 4 always dusk, which every world but one keeps.
inline constexpr float STANDARD_HOURS[] = {13.0f, HOUR_FROM_CLOCK, 23.0f, 6.4f, 18.3f};

// The world's action (menu id 12 and its like): the world's own `world_action`, or one of
// its plays on every monitor with the results ignored.
enum class WorldActionKind : std::uint8_t { Core, PlayEverywhere };
struct WorldAction {
    WorldActionKind kind = WorldActionKind::Core;
    std::uint8_t play = 0;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The home window's introduction.
struct WorldIntro {
    std::string_view name{};  // the display name
    std::string_view tagline{};
    std::string_view description{};
    Rgb top{};     // the header's and the toast's gradient, top
    Rgb bottom{};  // and bottom
    Rgb accent{};  // tabs, switches, buttons, the progress bar, the help box
};

struct ShellRow {
    const WorldRow* world = nullptr;  // the registry row: names, classes, settings keys, icon
    WorldIntro intro{};
    SettingRoles roles{};
    std::span<const float> speeds{};  // the pace factor by the speed setting
    std::span<const float> hours{};   // the hour by the time setting, or HOUR_FROM_CLOCK
    ModeRule mode{};
    ModeSeed seed{};
    FlagSeed flag_seed{};
    std::span<const MenuRow> menu{};
    std::span<const PlayDef> play_defs{};  // the world's play table, which the next rows are made from
    std::span<const PlayRow> plays{};  // in the order of the "Play" submenu
    std::span<const std::uint8_t> unlisted_plays{};  // valid play numbers without a menu item of their own
    std::string_view play_tip{};       // the grey line under the plays
    std::uint32_t play_id_base = PLAY_ID_BASE;
    std::span<const CommandEntry> commands{};  // beside the common ones (commands.h)
    std::span<const HotkeyRow> hotkeys{};
    std::span<const HelpRow> help{};
    std::span<const StatusNumber> status{};  // indexed like the world's StatusNumbers
    // The two grey status lines: "{N}" is status number N in decimal, "{sN}" an "s" unless
    // number N is 1. The first line reads "Paused" while the world is paused.
    std::array<std::string_view, 2> status_lines{};
    WorldAction action{};
    std::array<float, MAX_MODES> wallpaper_level{};  // the matching wallpaper's level by mode
};

}  // namespace tx
