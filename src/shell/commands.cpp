#include "shell/commands.h"

namespace tx {

bool command_writes(CommandKind kind) {
    switch (kind) {
        case CommandKind::None:
        case CommandKind::OpenHome:
        case CommandKind::Autostart:
        case CommandKind::Wallpaper:
        case CommandKind::Help:
        case CommandKind::Play: return false;
        case CommandKind::Quit:
        case CommandKind::WorldAction:
        case CommandKind::Flip:
        case CommandKind::Set: return true;
    }
    return false;
}

std::array<CommandEntry, 7> common_commands(const ShellRow& row) {
    const auto times = static_cast<std::uint32_t>(row.hours.size());
    return {command(900, CommandKind::OpenHome),
            command(901, CommandKind::Autostart),
            command(903, CommandKind::Wallpaper),
            command(12, CommandKind::WorldAction),
            command(13, CommandKind::Quit),
            flip_command(11, row.roles.paused),
            times == 0 ? CommandEntry{} : set_command(60, 60 + times - 1, row.roles.time)};
}

std::optional<CommandEntry> find_command(const ShellRow& row, std::uint32_t id) {
    if (id == 0) return std::nullopt;
    for (const CommandEntry& c : common_commands(row))
        if (c.kind != CommandKind::None && id >= c.first && id <= c.last) return c;
    for (const CommandEntry& c : row.commands)
        if (id >= c.first && id <= c.last) return c;
    return std::nullopt;
}

CommandOutcome run_command(const ShellRow& row, ShellState& state, std::uint32_t id) {
    const std::optional<CommandEntry> entry = find_command(row, id);
    if (!entry) return {};
    CommandOutcome out{entry->kind, 0, command_writes(entry->kind)};
    const bool slot_ok = entry->slot < MAX_SETTINGS;
    switch (entry->kind) {
        case CommandKind::None:
        case CommandKind::OpenHome:
        case CommandKind::Autostart:
        case CommandKind::Wallpaper:
        case CommandKind::Quit: break;
        case CommandKind::Help: {
            const std::uint8_t mode = mode_in_force(row, state.status);
            for (std::size_t i = 0; i < row.help.size(); ++i)
                if (in_mode(row.help[i].modes, mode)) {
                    out.value = static_cast<std::uint8_t>(i);
                    return out;
                }
            return {};
        }
        case CommandKind::WorldAction: state.requests.action_requested = true; break;
        case CommandKind::Flip:
            if (!slot_ok) return {};
            state.settings.bytes[entry->slot] = state.settings.bytes[entry->slot] != 0 ? 0 : 1;
            out.value = state.settings.bytes[entry->slot];
            break;
        case CommandKind::Set:
            if (!slot_ok) return {};
            state.settings.bytes[entry->slot] = static_cast<std::uint8_t>(id - entry->first);
            out.value = state.settings.bytes[entry->slot];
            break;
        case CommandKind::Play:
            if (id < row.play_id_base || id - row.play_id_base > 255) return {};
            out.value = static_cast<std::uint8_t>(id - row.play_id_base);
            state.requests.pending_play = out.value;
            break;
    }
    return out;
}

}  // namespace tx
