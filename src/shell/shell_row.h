// A world's shell row: everything the generic shell shows and decides for one world, as data.
// The tray menu, its commands, the play hotkeys, the help boxes, the status lines, the speed
// and hour tables, the world action, the matching wallpaper's level and the home window's
// introduction. The shell's functions (menu_model.h, commands.h, hotkeys.h, shell_state.h,
// home_model.h, tray_events.h) read nothing else of a world; each world's row is a data file
// beside its registry row (src/worlds/<id>/shell_row.h), gathered in src/worlds/shell_rows.h.
//
// Modes: a world shows one of up to MAX_MODES faces, chosen by one of its status numbers (a
// season, the part of the day); a world with one face has mode 0 only. Menu rows, plays,
// hotkeys and help rows carry a mask of the modes they belong to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/world_api.h"
#include "base/world_registry.h"

namespace tx {

inline constexpr std::size_t MAX_MODES = 3;
using ModeMask = std::uint8_t;
inline constexpr ModeMask ALL_MODES = (1u << MAX_MODES) - 1u;
constexpr ModeMask mode_bit(std::uint8_t mode) { return static_cast<ModeMask>(mode < MAX_MODES ? 1u << mode : 0u); }
constexpr bool in_mode(ModeMask mask, std::uint8_t mode) { return (mask & mode_bit(mode)) != 0; }
// The modes 0 .. count-1.
constexpr ModeMask modes_below(std::uint8_t count) {
    return static_cast<ModeMask>(count >= MAX_MODES ? ALL_MODES : (1u << count) - 1u);
}

// When a menu row or a play shows (in the modes of its mask).
enum class ConditionKind : std::uint8_t {
    Always,
    SettingOn,  // the setting byte `index` is not 0
    StatusOn,   // the status number `index` is not 0
};
struct Condition {
    ConditionKind kind = ConditionKind::Always;
    std::uint8_t index = 0;
};
template <class Slot>
constexpr Condition when_setting(Slot slot) { return {ConditionKind::SettingOn, static_cast<std::uint8_t>(slot)}; }
template <class Number>
constexpr Condition when_status(Number number) { return {ConditionKind::StatusOn, static_cast<std::uint8_t>(number)}; }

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
constexpr CommandEntry play_commands(std::uint32_t first, std::uint32_t last) {
    return {first, last, CommandKind::Play, 0};
}

// Play hotkey `id` (1..20) starts `play` in the modes of `modes`.
struct HotkeyRow {
    std::uint8_t id = 0;
    std::uint8_t play = 0;
    ModeMask modes = ALL_MODES;
};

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
    std::span<const PlayRow> plays{};  // in the order of the "Play" submenu
    std::span<const std::uint8_t> unlisted_plays{};  // valid play numbers without a menu item of their own
    std::string_view play_tip{};       // the grey line under the plays
    std::uint32_t play_id_base = 100;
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
