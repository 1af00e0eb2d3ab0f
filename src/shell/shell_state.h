// The shell's state of one world process (the UI thread's alone): the settings, the status
// numbers of the last window scan and the requests that the tray, the menu commands and the
// hotkeys leave for the next frame; and what the shell derives from them through the world's
// shell row: the mode in force, the two status lines, the pace and the hour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/settings_schema.h"
#include "base/world_api.h"
#include "shell/shell_row.h"

namespace tx {

// What the next frame takes and clears: written by the tray window (its menu commands, the
// hotkeys, the system's display and setting messages), the home window and the frame loop
// itself (a failed draw); on the simulated desktop by its scenario.
struct ShellRequests {
    bool action_requested = false;   // the world action on every monitor
    bool displays_changed = false;   // compare the monitors, rebuild when they differ
    bool work_area_changed = false;  // the ground lines follow the work areas
    std::optional<std::uint8_t> pending_play;  // the last play asked for, on the monitor under the cursor
    bool quit = false;               // the next frame is the exit frame: the world ends
};

// What the system says of the user's session, as the tray window hears it; it stays until
// the system says otherwise.
struct SessionState {
    bool locked = false;        // the session is locked (the lock screen shows)
    bool screen_off = false;    // the session's own display is off
    bool disconnected = false;  // no screen shows the session: its remote user left, or the
                                // console went to another session
    bool hidden() const { return locked || screen_off || disconnected; }
};

struct ShellState {
    SettingValues settings;  // the authority once loaded; every change is written at once
    StatusNumbers status{};  // combined over the monitors by the last window scan
    ShellRequests requests;
    SessionState session;
};

// The state at start: the loaded settings, and status numbers of 0 but for the mode's number
// when the row seeds it (from the setting, else by the local month 1..12) and the flag its
// flag seed's rule gives for the setting and the month.
ShellState initial_shell_state(const ShellRow& row, const SettingValues& settings, std::uint8_t month);

// The requests, cleared in the state.
ShellRequests take_requests(ShellState& state);

// The status numbers of every monitor's world combined by the row's rule for each number;
// with no monitor, each number's no-display value. Numbers past the row's list are 0.
StatusNumbers merge_status(const ShellRow& row, std::span<const StatusNumbers> displays);

// The mode in force (0 .. mode count - 1).
std::uint8_t mode_in_force(const ShellRow& row, const StatusNumbers& status);

// Whether a menu row's or a play's condition holds.
bool condition_holds(const Condition& when, const SettingValues& settings, const StatusNumbers& status);

// A status template filled in: "{N}" by number N in decimal, "{sN}" by "s" unless number N is
// exactly 1; any other brace is kept as it stands.
std::string fill_status_template(std::string_view text, const StatusNumbers& status);

// The two grey lines of the tray menu; the first reads "Paused" while the world is paused.
std::array<std::string, 2> status_lines(const ShellRow& row, const SettingValues& settings, const StatusNumbers& status);

// The pace factor of the speed setting (the first entry for a value past the table; 1 without one).
float speed_factor(const ShellRow& row, const SettingValues& settings);

// The world's hour of day by the time setting; `clock_hour` (hour + minute/60 + second/3600
// of the local time) where the setting follows the clock.
float hour_of_day(const ShellRow& row, const SettingValues& settings, float clock_hour);

// The matching wallpaper's level in the mode.
float wallpaper_level(const ShellRow& row, std::uint8_t mode);

}  // namespace tx
