// The one log every process of the program appends to: %APPDATA%\Tessellux\logs\tessellux.log,
// moved aside to tessellux.old.log once it grows past 256 KiB. Logging never fails loudly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tx {

inline constexpr std::uintmax_t LOG_ROTATE_ABOVE = 262144;  // bytes; a file of exactly this size stays
inline constexpr std::size_t LOG_TEXT_LIMIT = 500;          // characters (Unicode scalar values; a
                                                            // byte outside one counts as one)

// %APPDATA%\Tessellux\logs, created with its parents; none without APPDATA or when it cannot
// be created.
std::optional<std::filesystem::path> log_folder();

// Appends "YYYY-MM-DD HH:MM:SSZ [pid] text\n". Callable from any thread; never reports.
void log_line(std::string_view text);

// Every line logged from now on is also handed to `echo` as its text part (see
// log_text_part), whether or not there is a log folder: the simulator shows the shell's lines
// this way. Null stops it. `echo` may run on any thread that logs, and must not throw.
using LogEcho = void (*)(std::string_view text);
void set_log_echo(LogEcho echo);

// The text part of a line: CR and LF each become a space, cut after 500 characters; a byte
// that is not part of a well-formed UTF-8 character counts as a character of its own.
std::string log_text_part(std::string_view text);

// A whole line for the given time (seconds since 1970, UTC; earlier counts as 0) and pid.
std::string format_log_line(std::int64_t unix_seconds, std::uint32_t pid, std::string_view text);

// Rotation and append on an explicit folder; log_line uses it with log_folder().
void log_line_in(const std::filesystem::path& folder, std::int64_t unix_seconds, std::uint32_t pid,
                 std::string_view text);

}  // namespace tx
