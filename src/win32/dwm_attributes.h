// The Desktop Window Manager attributes that the toolchain's dwmapi.h does not name yet.
// Older systems reject them, which every caller ignores.
#pragma once

#include <windows.h>
#include <dwmapi.h>

namespace tx {

inline constexpr DWORD DWMWA_USE_IMMERSIVE_DARK_MODE = 20;   // BOOL: dark title bar (Windows 10 20H1 and later)
inline constexpr DWORD DWMWA_WINDOW_CORNER_PREFERENCE = 33;  // DWM_WINDOW_CORNER_PREFERENCE (Windows 11)
inline constexpr DWORD DWMWA_BORDER_COLOR = 34;              // COLORREF (Windows 11)
inline constexpr DWORD DWMWA_CAPTION_COLOR = 35;             // COLORREF (Windows 11)
inline constexpr DWORD DWMWA_SYSTEMBACKDROP_TYPE = 38;      // DWM_SYSTEMBACKDROP_TYPE (Windows 11 22H2)
inline constexpr DWORD DWMSBT_TRANSIENTWINDOW = 3;           // the acrylic backdrop, which blurs what lies behind
inline constexpr DWORD DWMWCP_ROUND_CORNERS = 2;  // the DWM_WINDOW_CORNER_PREFERENCE value for round corners

}  // namespace tx
