// The launcher's live state of each world: whether it runs (its tray window exists), the
// start and the stop it waits for, and what its card and buttons show; the decisions behind
// Open and Stop, the texts they log and show, and the child processes it started.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_layout.h"
#include "worlds/registry.h"

namespace tx::launcher {

// The worlds in card order: the index is the card, the control ids' offset and the icon
// (10 + index).
using WorldEntry = tx::WorldRow;
inline constexpr const std::array<WorldEntry, WORLD_COUNT>& WORLDS = WORLD_ROWS;
static_assert(WORLD_COUNT == CARD_COUNT);

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

// A start that shows no tray window within this time is given up; a stopped world whose
// tray window is still there after this time shows as running again.
inline constexpr std::chrono::seconds START_PATIENCE{30};
inline constexpr std::chrono::seconds STOP_PATIENCE{10};

enum class RowState : std::uint8_t { Idle, Starting, Running, Stopping };

struct WorldRow {
    std::optional<Instant> pending_start;  // the last successful start, until its tray window shows
    std::optional<Instant> pending_stop;   // the last stop (or another world's start), until it goes
    std::string_view state_text;           // static text; empty while idle
    std::uint32_t text_color = TEXT_MUTED; // COLORREF of state_text
    bool running = false;                  // its tray window existed at the last refresh
};

// How a row in a state looks.
struct RowLook {
    std::string_view state_text;
    std::uint32_t text_color = TEXT_MUTED;
    bool open_enabled = true;
    bool stop_shown = false;
};
RowState row_state(const WorldRow& row);
RowLook row_look(RowState state, std::uint32_t accent);

// What a refresh changed: the rows' running flags (the buttons move), or only texts and
// colours (the window is painted again).
struct RowsChange {
    bool relayout = false;
    bool repaint = false;
};

// Brings every row up to date with whether its world's tray window exists now: a start ends
// when the tray window shows or after START_PATIENCE, a stop when it goes or after
// STOP_PATIENCE (strictly more; a stamp in the future counts as no time passed).
RowsChange refresh_rows(std::array<WorldRow, CARD_COUNT>& rows, const std::array<bool, CARD_COUNT>& running,
                        Instant now);

// What Open (a card or its button) does for a world.
enum class OpenStep : std::uint8_t {
    ShowHome,   // its tray window exists: that world is asked to show its home window
    Wait,       // a start is under way already
    Start,      // a process of the program is started for it
};
OpenStep open_step(const WorldRow& row, bool tray_window_found);

// After a successful start of world i: it waits for its tray window, and every other world
// that runs waits to go (the new world process closes them).
void note_started(std::array<WorldRow, CARD_COUNT>& rows, std::size_t i, Instant now);
// After Stop of world i.
void note_stopped(std::array<WorldRow, CARD_COUNT>& rows, std::size_t i, Instant now);

// The arguments of a world's process: "--world", its id, "--home".
std::array<std::string, 3> world_arguments(const WorldEntry& entry);

// Log lines and message boxes.
std::string start_line(const WorldEntry& entry, bool ok);  // "start verdel: ok"
std::string stop_line(const WorldEntry& entry);            // "stop verdel"
std::string start_failed_text(const WorldEntry& entry);
inline constexpr std::string_view START_FAILED_CAPTION = "Could not start";

// Whether the running program's path (UTF-8) lies inside a zip archive that the Explorer
// opened, or the folder it extracts a started program of one to: ".zip" followed by a
// backslash, in any ASCII case.
bool inside_zip_folder(std::string_view utf8_path);
inline constexpr std::string_view ZIP_TEXT =
    "Please unzip Tessellux first.\n\nRight-click Tessellux.zip, choose \"Extract All...\", then open Tessellux.exe "
    "from the folder it creates.";
inline constexpr std::string_view LAUNCHER_TITLE = "Tessellux";
inline constexpr std::string_view LAUNCHER_SUBTITLE = "Pick a world for your desktop.";

// The world processes the launcher started and has not let go, each held by the handle its
// start returned: a process is only ever ended through that handle, and only while it still
// runs, so an id that the system gave to another program since can never be hit. `Handle`
// is the system's process handle on Windows and a stand-in in the tests.
template <class Handle>
struct LaunchedChildren {
    struct Entry {
        std::size_t world = 0;
        Handle handle{};
    };
    std::vector<Entry> entries;

    void add(std::size_t world, Handle handle) { entries.push_back(Entry{world, handle}); }

    // Removes the entries of world i and gives their handles, in the order they were added.
    std::vector<Handle> take_world(std::size_t world) {
        return take_if([world](const Entry& e) { return e.world == world; });
    }
    // Removes every other world's entries (those worlds are closed by the one that starts)
    // and gives their handles.
    std::vector<Handle> keep_only(std::size_t world) {
        return take_if([world](const Entry& e) { return e.world != world; });
    }
    // Removes the entries whose process has ended and gives their handles.
    template <class Ended>
    std::vector<Handle> take_ended(Ended ended) {
        return take_if([&ended](const Entry& e) { return ended(e.handle); });
    }

private:
    template <class Pred>
    std::vector<Handle> take_if(Pred pred) {
        std::vector<Handle> taken;
        std::vector<Entry> kept;
        for (const Entry& e : entries) {
            if (pred(e)) {
                taken.push_back(e.handle);
            } else {
                kept.push_back(e);
            }
        }
        entries = std::move(kept);
        return taken;
    }
};

}  // namespace tx::launcher
