#include "win32/system_programs.h"

#include <shellapi.h>

#include <cwchar>
#include <vector>

#include "shell/autostart.h"
#include "support/command_line.h"
#include "win32/wide.h"

namespace tx {
namespace {

constexpr std::size_t OUTPUT_LIMIT = 1u << 20;
constexpr DWORD REG_TIMEOUT_MS = 10000;

// Reads what the pipe holds now, without waiting.
void drain(HANDLE pipe, std::string& out) {
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) || available == 0) return;
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) || got == 0) return;
        if (out.size() < OUTPUT_LIMIT) out.append(buffer, got < OUTPUT_LIMIT - out.size() ? got : OUTPUT_LIMIT - out.size());
    }
}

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

}  // namespace

std::optional<std::string> run_system_program(std::wstring_view name, std::span<const std::string> args,
                                              DWORD timeout_ms) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::nullopt;
    const std::wstring program = std::wstring(folder, length) + L"\\" + std::wstring(name);
    std::wstring line = widen(command_line(narrow(program), args));

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return std::nullopt;
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul != INVALID_HANDLE_VALUE ? nul : nullptr;
    startup.hStdOutput = write_end;
    startup.hStdError = startup.hStdInput;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process);
    // Only the child holds the write end now, so the pipe breaks when it ends.
    CloseHandle(write_end);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        CloseHandle(read_end);
        return std::nullopt;
    }
    CloseHandle(process.hThread);

    std::string out;
    const ULONGLONG deadline = GetTickCount64() + timeout_ms;
    for (;;) {
        drain(read_end, out);
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
            drain(read_end, out);
            break;
        }
        if (GetTickCount64() >= deadline) {
            TerminateProcess(process.hProcess, 1);
            break;
        }
    }
    CloseHandle(process.hProcess);
    CloseHandle(read_end);
    return out;
}

std::string run_reg(std::span<const std::string> args) {
    return reg_answer_text(run_system_program(L"reg.exe", args, REG_TIMEOUT_MS).value_or(std::string()));
}

std::string current_exe_text() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return narrow(std::wstring_view(path.data(), length));
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

bool has_world_arg() { return has_argument(L"--world"); }
bool started_at_login() { return has_argument(L"--login"); }

bool autostart_enabled(std::string_view world_id) {
    const std::vector<std::string> args = autostart_query_args();
    const std::string data = autostart_data(current_exe_text(), world_id, has_world_arg());
    return autostart_output_matches(lowered(run_reg(args)), lowered(data));
}

void set_autostart(std::string_view world_id, bool on) {
    if (on) {
        const std::vector<std::string> args = autostart_add_args(autostart_data(current_exe_text(), world_id, has_world_arg()));
        run_reg(args);
    } else if (autostart_enabled(world_id)) {
        const std::vector<std::string> args = autostart_delete_args();
        run_reg(args);
    }
}

}  // namespace tx
