#include "win32/window_placement.h"

#include <algorithm>

#include "shell/placement.h"
#include "win32/dwm_attributes.h"

namespace tx {

void place_window_scaled(HWND window, std::int32_t width_dips, std::int32_t height_dips, float scale,
                         std::optional<POINT> at) {
    const SizeI client = scaled_client_size(width_dips, height_dips, scale);
    RECT frame{0, 0, client.width, client.height};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const UINT dpi = std::max<UINT>(GetDpiForWindow(window), 96);
    RECT grown = frame;
    if (AdjustWindowRectExForDpi(&grown, style, FALSE, ex_style, dpi)) frame = grown;
    // In 64 bits: a frame around a client of the largest size must not wrap.
    const auto extent = [](LONG from, LONG to) {
        return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(std::int64_t{to} - from, 0), INT32_MAX));
    };
    const SizeI size{extent(frame.left, frame.right), extent(frame.top, frame.bottom)};

    POINT position{};
    if (at) {
        position = *at;
    } else {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
            const RECT& w = info.rcWork;
            const PointI p = centred_on_work_area(RectI{w.left, w.top, w.right, w.bottom}, size);
            position = POINT{p.x, p.y};
        }
    }
    SetWindowPos(window, nullptr, position.x, position.y, size.width, size.height, SWP_NOACTIVATE | SWP_NOZORDER);
}

void set_dark_title_bar(HWND window, COLORREF caption) {
    const BOOL dark = TRUE;
    DwmSetWindowAttribute(window, DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof(dark));
    const COLORREF colour = caption & 0x00FFFFFFu;
    DwmSetWindowAttribute(window, DWMWA_CAPTION_COLOR, &colour, sizeof(colour));
}

}  // namespace tx
