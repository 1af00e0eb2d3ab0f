// The diagnostics report's facts as Windows gives them, and its worker thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/diagnostics.h"

namespace tx {

// "Microsoft Windows [Version 10.0.19045.3803]", read from the system without starting a
// program.
std::string windows_version_text();

// The user's and the computer's names as they may stand in the log: HOME, the profile path
// (as set, in its long and its short 8.3 form), USERNAME, USER, LOGNAME, the computer's
// NetBIOS and DNS names.
std::vector<launcher::PrivateValue> private_values();

// The report for the version and the extra lines, built from this machine's facts.
std::string build_diagnostics_report(std::string_view version, std::string_view extra);

// The report sent; the reference or why not.
launcher::DiagnosticsOutcome send_diagnostics(std::string_view version, std::string_view extra);

// The worker's body: sends, leaves the outcome for take_diagnostics_result and posts
// WM_DIAGNOSTICS_RESULT with the send's number as wParam to the window.
void diagnostics_thread(std::string extra, HWND window, std::uint32_t send_number);
std::optional<launcher::DiagnosticsOutcome> take_diagnostics_result();

}  // namespace tx
