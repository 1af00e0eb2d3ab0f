// The tray menu's commands: what a chosen id does, through the world's command table. The
// state changes (settings, requests) happen here; what needs the machine (the home window,
// autostart, the matching wallpaper, the help box, quitting, writing the settings file) comes
// back as the outcome for the tray window to carry out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "shell/shell_row.h"
#include "shell/shell_state.h"

namespace tx {

struct CommandOutcome {
    CommandKind kind = CommandKind::None;
    std::uint8_t value = 0;  // Flip, Set: the setting's new value; Play: the play; Help: the help row
    bool writes = false;     // the settings file is rewritten afterwards (after quitting, for Quit)
};

// Whether a command of the kind rewrites the settings file: every command that works on the
// settings does, also when no value changes (Quit, the world action).
bool command_writes(CommandKind kind);

// The commands every world's shell has, besides its own table: the home window (900), the two
// services (901 autostart, 903 the matching wallpaper), the world action (12), Quit (13),
// Pause (11) and the time of day from 60, one id an entry of the world's hour table.
std::array<CommandEntry, 7> common_commands(const ShellRow& row);

// The entry of the id, the common ones first, or none (0 and unknown ids).
std::optional<CommandEntry> find_command(const ShellRow& row, std::uint32_t id);

// Applies the id to the state: a setting flipped or set, the world action or a play asked
// for. Ids of no entry, and a help id in a mode without a help box, do nothing.
CommandOutcome run_command(const ShellRow& row, ShellState& state, std::uint32_t id);

}  // namespace tx
