/*
 * Shows one modal popup and runs a nested message loop until it is gone. show_help_box makes the
 * window hidden and tiny on the right monitor, reads its DPI, measures the texts, works out the
 * layout and then gives the window its real size and place. The state goes into the thread-local
 * t_help, where the window procedure and paint find it, so it has to be filled before the window
 * is shown. Input handlers close the box by destroying its window; the loop notices this, and the
 * owner is then enabled and the state dropped.
 */
#include "win32/help_box.h"

#include <optional>
#include <string>

#include "shell/home_layout.h"
#include "support/smooth_geometry.h"
#include "win32/dwm_attributes.h"
#include "win32/home_window.h"
#include "win32/smooth_draw.h"
#include "win32/wide.h"

namespace tx {
namespace {

constexpr wchar_t HELP_CLASS[] = L"TesselluxHelp";
constexpr COLORREF HELP_BG = colorref(38, 38, 42);
constexpr COLORREF HELP_BORDER = colorref(70, 70, 76);
constexpr COLORREF HELP_TITLE = colorref(245, 245, 247);
constexpr COLORREF HELP_BODY = colorref(214, 214, 220);
constexpr COLORREF HELP_BUTTON_TEXT = colorref(20, 20, 20);

// The box shown on this thread; empty while none is.
struct HelpBoxState {
    // Kept as wide text because both the measuring and each repaint need it in that form.
    std::wstring title, body;
    HelpBoxLayout layout;
    float scale = 1.0f;
    std::uint16_t icon = 0;
    bool pressed = false;
    Rgb accent{};
};
// The window procedure gets no more than a window handle, so the state is reached through this
// variable. Windows runs a window's messages on the thread that made it, hence one value per
// thread. The handlers test it first, since messages also arrive while the window is being
// created, before it is filled.
thread_local std::optional<HelpBoxState> t_help;

// Made once for measuring and again in each paint, from the same scale, so that the wrapped lines
// take the height the layout reserved for them.
struct HelpFonts {
    explicit HelpFonts(float s) : title(17.0f, s, FW_BOLD), body(13.0f, s, FW_NORMAL), button(14.0f, s, FW_SEMIBOLD) {}
    UiFont title, body, button;
};

bool in_button(const HelpBoxState& state, std::int32_t x, std::int32_t y) { return state.layout.button.contains(x, y); }

void paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(window, &client);
    // Everything is drawn off screen and copied in one step, so no half-drawn box is seen. If the
    // bitmap cannot be made the copy is skipped, but EndPaint still runs to end the paint cycle.
    OffscreenDc off(dc, client.right, client.bottom);
    if (off.dc() != nullptr) {
        HDC d = off.dc();
        HBRUSH bg = CreateSolidBrush(HELP_BG);
        if (bg != nullptr) {
            FillRect(d, &client, bg);
            DeleteObject(bg);
        }
        if (t_help) {
            const HelpBoxState& s = *t_help;
            const HelpBoxLayout& l = s.layout;
            const HelpFonts fonts(s.scale);
            if (SmoothGraphics g = gdip_graphics(d)) draw_icon_cached(g.get(), s.icon, l.icon.left, l.icon.top, l.icon.width());
            draw_text_in(d, fonts.title.get(), HELP_TITLE, s.title, RECT{l.title.left, l.title.top, l.title.right, l.title.bottom},
                         DT_CENTER | DT_WORDBREAK);
            draw_text_in(d, fonts.body.get(), HELP_BODY, s.body, RECT{l.body.left, l.body.top, l.body.right, l.body.bottom},
                         DT_CENTER | DT_WORDBREAK);
            // While pressed, each accent channel drops to four fifths: 200 becomes 160. The
            // product is formed as an int, as 200 * 4 would not fit in 8 bits.
            const auto dim = [&](std::uint8_t c) {
                return s.pressed ? static_cast<std::uint8_t>(static_cast<int>(c) * 4 / 5) : c;
            };
            const RECT button{l.button.left, l.button.top, l.button.right, l.button.bottom};
            if (SmoothGraphics g = gdip_graphics(d))
                gdip_round_rect(g.get(), button, l.button_corner, colorref(dim(s.accent.r), dim(s.accent.g), dim(s.accent.b)));
            draw_text_centered(d, fonts.button.get(), HELP_BUTTON_TEXT, L"Got it", button);
        }
        BitBlt(dc, 0, 0, client.right, client.bottom, d, 0, 0, SRCCOPY);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK help_box_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: paint(window); return 0;
        // Claims the background as erased: paint covers the whole client area, and a separate
        // erase would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_SETCURSOR: {
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            const bool hand = t_help && in_button(*t_help, p.x, p.y);
            SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
            // A nonzero result ends the handling here; DefWindowProcW would put the class's arrow
            // back over the hand.
            return 1;
        }
        case WM_KEYDOWN:
            if (wparam == VK_RETURN || wparam == VK_ESCAPE || wparam == VK_SPACE) DestroyWindow(window);
            return 0;
        case WM_LBUTTONDOWN:
            if (t_help && in_button(*t_help, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)))) {
                t_help->pressed = true;
                // With the mouse captured, the release reaches this window even when the pointer
                // has left it, so `pressed` cannot stay set after a drag away.
                SetCapture(window);
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONUP: {
            // A click counts when it both began and ended on the button; letting go elsewhere
            // cancels it and repaints the button undimmed. `was` can be true only when t_help is
            // filled, which the dereference below relies on.
            const bool was = t_help && t_help->pressed;
            if (t_help) t_help->pressed = false;
            ReleaseCapture();
            // The words are read as signed because captured coordinates can lie left of or above
            // the window: 0xFFFB means -5, not 65531.
            if (was && in_button(*t_help, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))))
                DestroyWindow(window);
            else
                InvalidateRect(window, nullptr, FALSE);
            return 0;
        }
        case WM_CLOSE: DestroyWindow(window); return 0;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

RectI work_area_under_pointer() {
    POINT p{};
    GetCursorPos(&p);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // If the monitor cannot be queried, a plain 1024 by 768 area at the origin still gives the box
    // somewhere to be centred.
    if (!GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info)) return {0, 0, 1024, 768};
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

}  // namespace

void show_help_box(std::uint16_t icon_id, std::string_view title, std::string_view body, Rgb accent) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DROPSHADOW;
    wc.lpfnWndProc = help_box_wnd_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = HELP_CLASS;
    RegisterClassExW(&wc);  // a class left from before serves as well

    HWND owner = visible_home_window();
    const std::wstring wide_title = widen(title), wide_body = widen(body);
    HWND box = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, HELP_CLASS, wide_title.c_str(), WS_POPUP, 0, 0, 10, 10,
                               owner, nullptr, instance, nullptr);
    if (box == nullptr) return;
    const DWORD corners = DWMWCP_ROUND_CORNERS;
    // Both attributes are decoration that came with Windows 11, so the results are ignored; where
    // they are not supported the box simply appears without them.
    DwmSetWindowAttribute(box, DWMWA_WINDOW_CORNER_PREFERENCE, &corners, sizeof corners);
    const COLORREF border = HELP_BORDER;
    DwmSetWindowAttribute(box, DWMWA_BORDER_COLOR, &border, sizeof border);

    // On the anchor's monitor first, so that the box takes that monitor's DPI.
    RectI anchor = work_area_under_pointer();
    RECT owner_rect{};
    if (owner != nullptr && GetWindowRect(owner, &owner_rect))
        anchor = {owner_rect.left, owner_rect.top, owner_rect.right, owner_rect.bottom};
    SetWindowPos(box, nullptr, anchor.left + anchor.width() / 2, anchor.top + anchor.height() / 2, 10, 10,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    // 144 DPI gives 1.5. The floor of 96 keeps the scale at 1.0 or more, also when the DPI query
    // returns 0.
    const float s = static_cast<float>(std::max<UINT>(GetDpiForWindow(box), 96)) / 96.0f;

    HelpBoxState state;
    state.title = wide_title;
    state.body = wide_body;
    state.scale = s;
    state.icon = icon_id;
    state.accent = accent;
    {
        const HelpFonts fonts(s);
        HDC dc = GetDC(box);
        const std::int32_t width = dip_px(HELP_TEXT_WIDTH, s);
        constexpr UINT MEASURE = DT_WORDBREAK | DT_CENTER;
        // The same width limit and wrapping flags go to both texts, matching the flags paint draws
        // with. Without a device context the heights count as 0 and the box is still laid out.
        const std::int32_t th = dc != nullptr ? measure_text(dc, fonts.title.get(), wide_title, width, MEASURE) : 0;
        const std::int32_t bh = dc != nullptr ? measure_text(dc, fonts.body.get(), wide_body, width, MEASURE) : 0;
        if (dc != nullptr) ReleaseDC(box, dc);
        state.layout = help_box_layout(s, th, bh);
    }
    const PointI at = help_box_position(anchor, state.layout.width, state.layout.height);
    t_help = std::move(state);
    // The layout is read from t_help because `state` has just been moved from.
    SetWindowPos(box, nullptr, at.x, at.y, t_help->layout.width, t_help->layout.height, SWP_NOACTIVATE | SWP_NOZORDER);

    // Disabling the owner is what makes the box modal: the home window takes no mouse or keyboard
    // input, yet its paints and timers are still served by the loop below.
    if (owner != nullptr) EnableWindow(owner, FALSE);
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    SetFocus(box);

    MSG msg;
    // DestroyWindow in a handler makes IsWindow false, so the loop ends right after the message
    // that closed the box, before another GetMessageW could block.
    while (IsWindow(box)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit belongs to the caller's loop: pass it on, after the box.
            DestroyWindow(box);
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got == -1) {
            DestroyWindow(box);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (owner != nullptr) {
        // Enabled before it is brought forward, as a disabled window cannot take the input focus.
        EnableWindow(owner, TRUE);
        SetForegroundWindow(owner);
    }
    t_help.reset();
}

}  // namespace tx
