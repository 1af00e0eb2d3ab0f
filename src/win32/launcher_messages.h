// The launcher window's messages and timer, in one place: what its own workers post to it
// and what a world process posts to it. Numbers in WM_APP + 2 .. WM_APP + 76 that are not
// named here are free for the launcher's future workers; WM_APP + 1 and WM_APP + 77 to 79
// are the messages between the program's processes (win32/processes.h).
#pragma once

#include <windows.h>

#include "win32/processes.h"

namespace tx {

// The installer download's progress and outcome: wParam the percentage (lParam 0), 100 on
// success (lParam 1), or the failure's code (lParam 2).
inline constexpr UINT WM_UPDATE_DOWNLOAD = WM_APP + 7;
// The diagnostics report's result: wParam the send's number (lParam 0).
inline constexpr UINT WM_DIAGNOSTICS_RESULT = WM_APP + 8;
// WM_CLOSE_LAUNCHER (WM_APP + 79), from a world whose home window started it.
static_assert(WM_CLOSE_LAUNCHER == WM_APP + 79 && WM_UPDATE_DOWNLOAD != WM_TRAY && WM_DIAGNOSTICS_RESULT != WM_TRAY);

// Every 1.5 s: the update step, then the rows' refresh.
inline constexpr UINT_PTR LAUNCHER_TIMER_ID = 9;
inline constexpr UINT LAUNCHER_TIMER_MS = 1500;

inline constexpr wchar_t LAUNCHER_CLASS[] = L"TesselluxLauncher";

}  // namespace tx
