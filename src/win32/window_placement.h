// Sizing, placing and colouring the program's own top-level windows (the home window, the
// launcher). Every failure is ignored: the window keeps what the system gave it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tx {

// Sizes the window so that its client area is width x height DIPs at `scale` (DPI / 96), by
// the window's own frame at its DPI, and puts it at `at` (screen pixels) or, without one,
// centred on the work area of its nearest monitor, never above that work area's top.
void place_window_scaled(HWND window, std::int32_t width_dips, std::int32_t height_dips, float scale,
                         std::optional<POINT> at = std::nullopt);

// A dark title bar in the caption colour (COLORREF 0x00BBGGRR; the top byte is ignored).
void set_dark_title_bar(HWND window, COLORREF caption);

}  // namespace tx
