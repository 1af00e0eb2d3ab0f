// Finding the worlds' hidden windows by class and asking them to quit.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace tx {

inline constexpr UINT WM_TRAY = WM_APP + 1;
inline constexpr UINT WM_QUIT_WORLD = WM_APP + 77;
inline constexpr UINT WM_STILL_PLAYING = WM_APP + 78;
inline constexpr UINT WM_CLOSE_LAUNCHER = WM_APP + 79;

// At most 64 top-level windows of the class, in the order the system enumerates them.
std::vector<HWND> find_class_windows(std::wstring_view class_name);

// Posts WM_QUIT_WORLD to every window of the class, then, on a detached thread, ends the
// processes that still own such a window after 25 checks 100 ms apart. Only processes that
// owned a window of the class when the quit was posted are ended (held open by handle since
// then, so a reused process id can never be hit), and never this process.
void close_class_windows(std::wstring_view class_name);

}  // namespace tx
