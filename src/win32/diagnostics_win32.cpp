/*
 * Collects what a diagnostics report needs from this machine, has the launcher code compose and
 * send it, and hands the outcome from the worker to the window's thread. On the worker,
 * diagnostics_thread calls send_diagnostics, which builds the report and sends it through a
 * WinHTTP client. The outcome then goes into a single slot behind a mutex, and a message tells the
 * window to fetch it with take_diagnostics_result. As there is one slot, a second outcome replaces
 * one that was not fetched.
 */
#include "win32/diagnostics_win32.h"

#include <cstdlib>
#include <mutex>

#include "launcher/app_version.h"
#include "launcher/text.h"
#include "support/files.h"
#include "support/log.h"
#include "win32/https_winhttp.h"
#include "win32/launcher_messages.h"
#include "win32/wide.h"

namespace tx {
namespace {

std::mutex g_result_lock;
// Guarded by g_result_lock; empty until a send ends and again once its outcome is taken.
std::optional<launcher::DiagnosticsOutcome> g_result;

std::string env_text(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value == nullptr ? std::string() : narrow(value);
}

std::string computer_name(COMPUTER_NAME_FORMAT format) {
    wchar_t name[256];
    // Goes in as the buffer's capacity and comes back as the length without the terminator.
    DWORD size = 256;
    if (!GetComputerNameExW(format, name, &size)) return {};
    return narrow(std::wstring_view(name, size));
}

std::string path_form(const std::string& path, bool short_form) {
    if (path.empty()) return {};
    const std::wstring wide = widen(path);
    const auto convert = short_form ? GetShortPathNameW : GetLongPathNameW;
    const DWORD size = convert(wide.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring out(size, L'\0');
    const DWORD length = convert(wide.c_str(), out.data(), size);
    // The first call counts the terminator and the second does not: a path of 20 characters gives
    // 21, then 20. A length that is not below the size means the path grew in between and did not
    // fit.
    if (length == 0 || length >= size) return {};
    out.resize(length);
    return narrow(out);
}

}  // namespace

std::string windows_version_text() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // RtlGetVersion gives the real version whatever the program's manifest declares. It is looked
    // up at run time, and ntdll is loaded in every process, so its handle needs no release.
    const auto get = ntdll != nullptr ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                                      : nullptr;
    if (get == nullptr || get(&info) != 0) return {};
    std::string text = "Microsoft Windows [Version ";
    text.append(std::to_string(info.dwMajorVersion)).append(".").append(std::to_string(info.dwMinorVersion));
    text.append(".").append(std::to_string(info.dwBuildNumber));
    DWORD revision = 0, size = sizeof revision;
    // The revision is the fourth number; if it cannot be read, the text ends after the build, as
    // in 10.0.19045].
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"UBR", RRF_RT_REG_DWORD, nullptr,
                     &revision, &size) == ERROR_SUCCESS)
        text.append(".").append(std::to_string(revision));
    return text.append("]");
}

std::vector<launcher::PrivateValue> private_values() {
    const std::string profile = env_text(L"USERPROFILE");
    // A name that is not set stays in the list as an empty string, and the same text can appear
    // more than once, for instance when the profile path is already in its long form.
    std::vector<launcher::PrivateValue> values = {
        {env_text(L"HOME")},
        {profile},
        {path_form(profile, false)},
        {path_form(profile, true)},
        {env_text(L"USERNAME")},
        {env_text(L"USER")},
        {env_text(L"LOGNAME")},
        {env_text(L"COMPUTERNAME")},
        {computer_name(ComputerNameNetBIOS)},
        {computer_name(ComputerNameDnsHostname)},
    };
    return values;
}

std::string build_diagnostics_report(std::string_view version, std::string_view extra) {
    launcher::ReportFacts facts;
    facts.windows_version = windows_version_text();
    if (const auto folder = log_folder()) facts.log = read_file(*folder / "tessellux.log");
    facts.private_values = private_values();
    return launcher::diagnostics_report_text(version, extra, facts);
}

launcher::DiagnosticsOutcome send_diagnostics(std::string_view version, std::string_view extra) {
    const std::string report = build_diagnostics_report(version, extra);
    WinHttpClient client;
    launcher::DiagnosticsOutcome outcome = launcher::send_diagnostics_report(client, version, report);
    // Written after the report was built, so this line can appear only in a later report. A failed
    // send is not logged here.
    if (const auto* reference = std::get_if<std::string>(&outcome)) log_line("diagnostics sent, reference " + *reference);
    return outcome;
}

void diagnostics_thread(std::string extra, HWND window, std::uint32_t send_number) {
    // Stands as the outcome if the send throws; an exception leaving the thread's body would end
    // the process.
    launcher::DiagnosticsOutcome outcome = launcher::DiagnosticsError::Failed;
    try {
        outcome = send_diagnostics(launcher::APP_VERSION, extra);
    } catch (...) {
    }
    {
        // Stored before the message is posted, so the window finds the outcome when the message
        // arrives; the lock is released by then.
        const std::lock_guard lock(g_result_lock);
        g_result = std::move(outcome);
    }
    PostMessageW(window, WM_DIAGNOSTICS_RESULT, static_cast<WPARAM>(send_number), 0);
}

std::optional<launcher::DiagnosticsOutcome> take_diagnostics_result() {
    const std::lock_guard lock(g_result_lock);
    std::optional<launcher::DiagnosticsOutcome> result = std::move(g_result);
    // Moving from an optional leaves it engaged; without the reset the next call would return an
    // emptied outcome instead of none.
    g_result.reset();
    return result;
}

}  // namespace tx
