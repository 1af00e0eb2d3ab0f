#include "launcher/world_rows.h"

namespace tx::launcher {
namespace {

// No time has passed for a stamp in the future (a clock that went back).
bool more_than(Instant stamp, Instant now, Clock::duration limit) { return now > stamp && now - stamp > limit; }

}  // namespace

RowState row_state(const WorldRow& row) {
    if (row.running) return row.pending_stop ? RowState::Stopping : RowState::Running;
    return row.pending_start ? RowState::Starting : RowState::Idle;
}

RowLook row_look(RowState state, std::uint32_t accent) {
    switch (state) {
        case RowState::Idle: return RowLook{"", TEXT_MUTED, true, false};
        case RowState::Starting: return RowLook{"Starting\u2026", accent, false, false};
        case RowState::Running: return RowLook{"Running now", accent, true, true};
        case RowState::Stopping: return RowLook{"Stopping\u2026", TEXT_MUTED, false, false};
    }
    return RowLook{};
}

RowsChange refresh_rows(std::array<WorldRow, CARD_COUNT>& rows, const std::array<bool, CARD_COUNT>& running,
                        Instant now) {
    RowsChange change;
    for (std::size_t i = 0; i < CARD_COUNT; ++i) {
        WorldRow& row = rows[i];
        if (running[i]) {
            row.pending_start.reset();
            if (row.pending_stop && more_than(*row.pending_stop, now, STOP_PATIENCE)) row.pending_stop.reset();
        } else {
            row.pending_stop.reset();
            if (row.pending_start && more_than(*row.pending_start, now, START_PATIENCE)) row.pending_start.reset();
        }
        WorldRow next = row;
        next.running = running[i];
        const RowLook look = row_look(row_state(next), WORLDS[i].accent);
        if (look.state_text != row.state_text || look.text_color != row.text_color) {
            row.state_text = look.state_text;
            row.text_color = look.text_color;
            change.repaint = true;
        }
        if (row.running != running[i]) {
            row.running = running[i];
            change.relayout = true;
        }
    }
    return change;
}

OpenStep open_step(const WorldRow& row, bool tray_window_found) {
    if (tray_window_found) return OpenStep::ShowHome;
    return row.pending_start ? OpenStep::Wait : OpenStep::Start;
}

void note_started(std::array<WorldRow, CARD_COUNT>& rows, std::size_t i, Instant now) {
    rows[i].pending_start = now;
    for (std::size_t k = 0; k < CARD_COUNT; ++k)
        if (k != i && rows[k].running) rows[k].pending_stop = now;
}

void note_stopped(std::array<WorldRow, CARD_COUNT>& rows, std::size_t i, Instant now) { rows[i].pending_stop = now; }

std::array<std::string, 3> world_arguments(const WorldEntry& entry) {
    return {"--world", std::string(entry.id), "--home"};
}

std::string start_line(const WorldEntry& entry, bool ok) {
    return "start " + std::string(entry.id) + ": " + (ok ? "ok" : "could not be started");
}

std::string stop_line(const WorldEntry& entry) { return "stop " + std::string(entry.id); }

std::string start_failed_text(const WorldEntry& entry) {
    return std::string(entry.name) + " could not be started.\n\nPlease try again, or download Tessellux again.";
}

bool inside_zip_folder(std::string_view utf8_path) {
    std::string lower(utf8_path);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower.find(".zip\\") != std::string::npos;
}

}  // namespace tx::launcher
