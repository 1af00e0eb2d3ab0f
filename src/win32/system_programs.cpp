/*
 * Reads this process's own path and command line, builds the autostart command from them, and
 * compares or writes that command in the current user's Run value. The check and the write both
 * take their text from own_data, so a value just written is the one the next check looks for.
 * Nothing is cached: each query reads the registry or the command line again.
 */
#include "win32/system_programs.h"

#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <span>
#include <string>
#include <vector>

#include "shell/autostart.h"
#include "support/log.h"
#include "win32/wide.h"

namespace tx {
namespace {

// The comparison is exact and case-sensitive over whole arguments, so "--world=x" does not count
// as "--world". CommandLineToArgvW returns one block for all the strings, hence the single
// LocalFree.
bool has_argument(const wchar_t* wanted) {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) return false;
    bool found = false;
    for (int i = 0; i < count && !found; ++i) found = std::wcscmp(argv[i], wanted) == 0;
    LocalFree(argv);
    return found;
}

// The system's own case folding, so that a path that differs only in the case of a letter
// outside ASCII still matches.
std::string lowered(std::string_view text) {
    std::wstring wide = widen(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return narrow(wide);
}

// The Run value's text; empty when there is none, or it is not a REG_SZ.
std::string read_run_value() {
    const std::wstring key = widen(RUN_SUBKEY), name = widen(RUN_VALUE);
    std::vector<std::uint8_t> bytes(1024);
    // ERROR_MORE_DATA reports the size needed, but the value can grow again before the next call,
    // so the read is retried; four attempts bound the loop.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(bytes.size());
        // No expansion and only a plain string: the value this program writes is a REG_SZ.
        const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(),
                                            RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, bytes.data(), &size);
        if (status == ERROR_MORE_DATA) {
            bytes.resize(static_cast<std::size_t>(size) + 2);
            continue;
        }
        if (status != ERROR_SUCCESS) return {};
        return run_value_text(std::span(bytes.data(), size));
    }
    return {};
}

void log_failure(const char* what, LSTATUS status) {
    char text[96];
    std::snprintf(text, sizeof text, "the autostart value could not be %s (error %ld)", what, static_cast<long>(status));
    log_line(text);
}

std::string own_data(std::string_view world_id) { return autostart_data(current_exe_text(), world_id, has_world_arg()); }

}  // namespace

std::string current_exe_text() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A full buffer means a cut path: with 260 characters, a path of 300 returns 260, so the
        // buffer doubles to 520 and the next call returns 300.
        if (length < path.size()) return narrow(std::wstring_view(path.data(), length));
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

bool has_world_arg() { return has_argument(L"--world"); }
bool started_at_login() { return has_argument(L"--login"); }

// Both sides are lowered whole, so the world id is compared without regard to case too.
bool autostart_enabled(std::string_view world_id) {
    return autostart_value_matches(lowered(read_run_value()), lowered(own_data(world_id)));
}

void set_autostart(std::string_view world_id, bool on) {
    const std::wstring key = widen(RUN_SUBKEY), name = widen(RUN_VALUE);
    if (on) {
        const std::string text = own_data(world_id);
        if (!autostart_data_fits(text)) {
            log_line("the autostart value was not written: its command is " + std::to_string(run_command_length(text)) +
                     " characters, and Windows starts no more than " + std::to_string(RUN_COMMAND_LIMIT - 1) +
                     " (the program's folder has too long a path)");
            return;
        }
        const std::wstring data = widen(text);
        // REG_SZ data is counted in bytes with its terminating null: 40 characters give (40 + 1) x
        // 2 = 82.
        const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
        const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ, data.c_str(), bytes);
        if (status != ERROR_SUCCESS) log_failure("written", status);
    } else if (autostart_enabled(world_id)) {
        const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str());
        // A value that vanished between the check and the delete is already off, so this is no
        // failure.
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) log_failure("deleted", status);
    }
}

}  // namespace tx
