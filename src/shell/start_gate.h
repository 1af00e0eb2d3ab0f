// The start gate of a world process: whether the home window opens first and whether the
// world counts as started, from the home marker and the command line; the marker's file and
// text; the start-up error's text and exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tx {

// Whether the marker's text says "start at once": one of its lines, white space around it
// removed, is exactly "launch 0". Lines end at LF (a CR before it is white space).
bool marker_says_start(std::string_view text);

// The marker's text for the show-at-launch switch: "launch 1\n" (show the home window at
// start) or "launch 0\n".
std::string home_marker_text(bool show_at_launch);

// %APPDATA%\Quenra\<name>.home, the folder made when missing (a failure is ignored); none
// when APPDATA is not set.
std::optional<std::filesystem::path> home_marker_path(std::string_view name);

// The marker of the named world, read; false when it is missing, unreadable or not UTF-8.
bool read_marker_says_start(std::string_view name);

// Rewrites the marker whole; false when there is no APPDATA or the write failed.
bool write_home_marker(std::string_view name, bool show_at_launch);

struct StartGate {
    bool open_home = false;       // the home window opens at start
    bool started = false;         // the world runs (no waiting for the home window's Start)
    bool show_at_launch = false;  // the home window's switch
};

// The home window opens when the marker does not say start or "--home" asks for it, never
// at a login start ("--login"). The world has started when the marker says so ("--home" only
// shows the window in front of the running world) or when no home window opens to start it.
StartGate start_gate(bool marker_start, bool home_switch, bool login_switch);

// Whether an argument equals the switch (the program path included in the list).
bool has_switch(std::span<const std::string> args, std::string_view name);

// The error box's text: "<name> could not start:" and a line break, then the failure's text.
std::string start_error_text(std::string_view name, std::string_view failure);

// The process's exit status after a start failure: not 0, so that the failure does not read
// as success.
inline constexpr int START_FAILURE_EXIT = 1;

}  // namespace tx
