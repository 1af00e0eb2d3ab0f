/*
 * Formats each message as one UTC-stamped line and appends it to a file in a per-user folder,
 * renaming that file first once it has grown too large. log_line gives the cleaned text to the
 * echo, if one is set, then looks up the folder and passes the clock time and process id to
 * log_line_in. The functions below it take time, pid and folder as arguments and do not read the
 * clock. The echo pointer is the only state kept in memory, and it is atomic because any thread
 * may log.
 */
#include "support/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "support/files.h"
#include "support/folders.h"
#include "support/utf.h"

namespace tx {
namespace {

struct CivilDate {
    std::int64_t year;
    unsigned month, day;
};

// Days since 1970-01-01 to the proleptic Gregorian date.
CivilDate civil_from_days(std::int64_t z) {
    // Day 0 becomes 1 March of year 0, so a leap day is the last day of its year. For z = 0: era
    // 4, yoe 369, doy 306, mp 10, which gives 1970-01-01.
    z += 719468;
    // An era is 400 years, or 146097 days. The subtraction makes the division round down for
    // negative z, which keeps doe in 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

std::atomic<LogEcho> g_echo{nullptr};

std::int64_t unix_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return secs < 0 ? 0 : secs;
}

}  // namespace

std::optional<std::filesystem::path> log_folder() {
    auto appdata = appdata_folder();
    if (!appdata) return std::nullopt;
    auto folder = *appdata / "Tessellux" / "logs";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

std::string log_text_part(std::string_view text) {
    std::string out;
    // Only a first guess: 500 characters of four bytes each make the string grow to 2000.
    out.reserve(text.size() < 600 ? text.size() : 600);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < LOG_TEXT_LIMIT; ++chars) {
        // A well-formed character counts once and is never split; any other byte (a stray
        // continuation byte, a cut or overlong sequence) counts as a character of its own, so
        // no bytes can pass the limit uncounted.
        const std::size_t n = utf8_char_length(text, i);
        const std::size_t end = i + (n == 0 ? 1 : n);
        for (; i < end; ++i) out.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    return out;
}

std::string format_log_line(std::int64_t unix_seconds, std::uint32_t pid, std::string_view text) {
    if (unix_seconds < 0) unix_seconds = 0;
    const std::int64_t days = unix_seconds / 86400;
    const auto secs = static_cast<unsigned>(unix_seconds % 86400);
    const CivilDate date = civil_from_days(days);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04lld-%02u-%02u %02u:%02u:%02uZ [%u] ",
                  static_cast<long long>(date.year), date.month, date.day, secs / 3600, secs / 60 % 60,
                  secs % 60, pid);
    std::string line = stamp;
    line += log_text_part(text);
    line.push_back('\n');
    return line;
}

void log_line_in(const std::filesystem::path& folder, std::int64_t unix_seconds, std::uint32_t pid,
                 std::string_view text) {
    const auto current = folder / "tessellux.log";
    std::error_code ec;
    const auto size = std::filesystem::file_size(current, ec);
    // A missing file sets ec and skips this. The rename replaces an earlier old log, so one old
    // file is kept; if it fails, the line still goes to the large file.
    if (!ec && size > LOG_ROTATE_ABOVE) std::filesystem::rename(current, folder / "tessellux.old.log", ec);
    append_shared(current, format_log_line(unix_seconds, pid, text));
}

void set_log_echo(LogEcho echo) { g_echo.store(echo); }

void log_line(std::string_view text) {
    try {
        // Loaded once, so a concurrent set_log_echo(nullptr) cannot clear the pointer between the
        // test and the call.
        if (const LogEcho echo = g_echo.load()) echo(log_text_part(text));
        const auto folder = log_folder();
        if (!folder) return;
        log_line_in(*folder, unix_now(), current_process_id(), text);
    } catch (...) {
        // The log is optional: even an allocation failure must not reach the caller.
    }
}

}  // namespace tx
