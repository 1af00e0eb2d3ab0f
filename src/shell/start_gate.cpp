/*
 * Keeps the show-at-launch choice in a small text file per name and turns it, with two
 * command-line switches, into the start decision. Writing and reading meet in home_marker_path,
 * and the line that home_marker_text makes is the one marker_says_start looks for, so the two must
 * change together. start_gate touches no file: it takes the marker's answer as a bool.
 */
#include "shell/start_gate.h"

#include <system_error>

#include "support/files.h"
#include "support/folders.h"
#include "support/utf.h"

namespace tx {
namespace {

// Plain comparisons do not depend on the locale and take negative char values, which std::isspace
// does not.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool marker_says_start(std::string_view text) {
    std::size_t start = 0;
    // With <=, an empty text still gives one empty line, which matches nothing; end + 1 then
    // passes the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // One matching line is enough: "launch 0" followed by "launch 1" still says start.
        if (trimmed(text.substr(start, end - start)) == "launch 0") return true;
        start = end + 1;
    }
    return false;
}

std::string home_marker_text(bool show_at_launch) { return show_at_launch ? "launch 1\n" : "launch 0\n"; }

std::optional<std::filesystem::path> home_marker_path(std::string_view name) {
    const auto appdata = appdata_folder();
    if (!appdata) return std::nullopt;
    const std::filesystem::path folder = *appdata / "Quenra";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The char8_t string makes the path read the name's bytes as UTF-8 instead of in the system's
    // narrow encoding.
    std::u8string file(name.begin(), name.end());
    file += u8".home";
    return folder / std::filesystem::path(file);
}

bool read_marker_says_start(std::string_view name) {
    const auto path = home_marker_path(name);
    if (!path) return false;
    const auto text = read_file(*path);
    return text && is_valid_utf8(*text) && marker_says_start(*text);
}

bool write_home_marker(std::string_view name, bool show_at_launch) {
    const auto path = home_marker_path(name);
    return path && write_file_atomic(*path, home_marker_text(show_at_launch));
}

StartGate start_gate(bool marker_start, bool home_switch, bool login_switch) {
    StartGate gate;
    gate.open_home = (!marker_start || home_switch) && !login_switch;
    // Needs open_home from the line above: without a marker start, a login start gives open_home
    // false and so started true.
    gate.started = marker_start || !gate.open_home;
    gate.show_at_launch = !marker_start;
    return gate;
}

bool has_switch(std::span<const std::string> args, std::string_view name) {
    for (const std::string& a : args)
        if (a == name) return true;
    return false;
}

std::string start_error_text(std::string_view name, std::string_view failure) {
    std::string text(name);
    text += " could not start:\n";
    text += failure;
    return text;
}

}  // namespace tx
