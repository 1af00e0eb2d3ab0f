// Drives a world's home window from the outside as the user's mouse and keyboard would, and
// shows a help box of its own. Positions are given in DIPs of the window (its client width
// over 520 is its scale).
//   home_probe shown                    a home window becomes visible: its client size, scale and
//                                       the screen position of its client area
//   home_probe hidden                   the home window is (or becomes) hidden
//   home_probe click <x> <y>            a left click at that point
//   home_probe wheel <delta>            the wheel turned by delta (120 a notch, negative down)
//   home_probe choose <x> <y> <n>       a click on a value box, then the n-th entry of its popup
//   home_probe start                    waits for the window, past its first toast, and presses Start
//   home_probe help <button|escape|home> <title> <body>
//                                       a help box of its own, checked, kept 2 s for a picture and
//                                       closed by its button or by Escape; or over a stand-in home
//                                       window of its own, which it disables meanwhile, closed by Enter
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "probe_checks.h"
#include "shell/shell_row.h"
#include "win32/help_box.h"
#include "win32/processes.h"
#include "win32/wide.h"

namespace {

using probe::visible_popup_menu;
using probe::within;

HWND home_window() { return FindWindowW(L"QuenraHome", nullptr); }

float scale_of(HWND window) {
    RECT c{};
    GetClientRect(window, &c);
    return static_cast<float>(c.right) / 520.0f;
}

LPARAM point(HWND window, double x, double y) {
    const float s = scale_of(window);
    const int px = static_cast<int>(std::lround(x * s)), py = static_cast<int>(std::lround(y * s));
    return MAKELPARAM(px, py);
}

bool shown() {
    HWND w = nullptr;
    const bool visible = within(20000, [&] { return (w = home_window()) != nullptr && IsWindowVisible(w); });
    if (!probe::check(visible, "a visible home window")) return false;
    RECT c{};
    GetClientRect(w, &c);
    wchar_t title[64] = {};
    GetWindowTextW(w, title, 64);
    POINT origin{};
    ClientToScreen(w, &origin);
    probe::info("home window \"%s\", client %ld x %ld, scale %.2f, origin %ld %ld", tx::narrow(title).c_str(), c.right,
                c.bottom, static_cast<double>(scale_of(w)), origin.x, origin.y);
    probe::check(std::abs(c.bottom * 520 - c.right * 740) <= 740 * 2, "its client area is 520 x 740 DIPs scaled");
    return true;
}

void click(double x, double y) {
    HWND w = home_window();
    if (!probe::check(w != nullptr, "the home window is there")) return;
    probe::check(PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, point(w, x, y)) && PostMessageW(w, WM_LBUTTONUP, 0, point(w, x, y)),
                 "clicked at %.0f, %.0f DIPs", x, y);
}

void choose(double x, double y, int n) {
    click(x, y);
    HWND popup = nullptr;
    if (!probe::check(within(5000, [&] { return (popup = visible_popup_menu()) != nullptr; }), "the choice's popup opens"))
        return;
    for (int i = 0; i < n; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    probe::check(within(5000, [] { return visible_popup_menu() == nullptr; }), "entry %d is chosen and the popup closes", n);
}

void start() {
    if (!within(20000, [] { HWND w = home_window(); return w != nullptr && IsWindowVisible(w); })) {
        probe::check(false, "a visible home window to start from");
        return;
    }
    Sleep(1400);  // the "Getting things ready" toast takes clicks for 1.15 s
    click(520 - 28 - 55, 740 - 52 + 16);
    probe::check(within(5000, [] { return !IsWindowVisible(home_window()); }), "Start hides the window when its toast ends");
}

enum class HelpClose { Button, Escape, Enter };

// A visible window of the home window's class in this process, as the help box looks for
// it: lower than the box, so that the box starts at its top.
HWND stand_in_home() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuenraHome";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"Verdel", WS_POPUP | WS_VISIBLE, 300, 300, 520, 150, nullptr, nullptr,
                             wc.hInstance, nullptr);
    probe::pump(200);
    return w;
}

// A help box of this process, looked at and closed from a second thread while the first runs
// the box's loop.
void help(HelpClose close, const wchar_t* title, const wchar_t* body) {
    HWND home = close == HelpClose::Enter ? stand_in_home() : nullptr;
    if (close == HelpClose::Enter && !probe::check(home != nullptr, "a stand-in home window")) return;
    const DWORD started = GetTickCount();
    std::thread driver([close, home] {
        HWND box = nullptr;
        if (!probe::check(within(5000, [&] { return (box = FindWindowW(L"TesselluxHelp", nullptr)) != nullptr &&
                                                     IsWindowVisible(box); }),
                          "a help box is shown"))
            return;
        RECT r{};
        GetWindowRect(box, &r);
        const float s = static_cast<float>(r.right - r.left) / 360.0f;
        probe::info("help box at %ld, %ld, %ld x %ld (scale %.2f)", r.left, r.top, r.right - r.left, r.bottom - r.top,
                    static_cast<double>(s));
        RECT anchor{};
        if (home != nullptr) {
            GetWindowRect(home, &anchor);
        } else {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &info);
            anchor = info.rcWork;
        }
        const long cx = (r.left + r.right) / 2, ax = (anchor.left + anchor.right) / 2;
        const long cy = (r.top + r.bottom) / 2, ay = (anchor.top + anchor.bottom) / 2;
        if (home != nullptr) {
            probe::check(std::abs(cx - ax) <= 1 && r.top == anchor.top,
                         "centred on the home window, at its top where the box is taller");
            probe::check(!IsWindowEnabled(home), "the home window takes no input meanwhile");
        } else {
            probe::check(std::abs(cx - ax) <= 1 && std::abs(cy - ay) <= 1, "centred on the work area under the pointer");
        }
        probe::check((GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "topmost");
        Sleep(home != nullptr ? 300 : 2000);
        // The button lies 22 DIPs above the bottom, 36 high, 26 in from the sides.
        const int bx = static_cast<int>(std::lround(180 * s));
        const int by = static_cast<int>((r.bottom - r.top) - std::lround(40 * s));
        PostMessageW(box, WM_KEYDOWN, 'A', 0);
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bx, by));
        PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(bx, 5));
        Sleep(400);
        probe::check(IsWindow(box) != FALSE, "a letter key, and a press released outside the button, keep it open");
        switch (close) {
            case HelpClose::Button:
                PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bx, by));
                PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(bx, by));
                break;
            case HelpClose::Escape: PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0); break;
            case HelpClose::Enter: PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0); break;
        }
    });
    tx::show_help_box(13, tx::narrow(title), tx::narrow(body), tx::Rgb{120, 190, 255});
    driver.join();
    const DWORD took = GetTickCount() - started;
    constexpr const char* BY[] = {"its button", "Escape", "Enter"};
    probe::check(took < 6000, "%s closes it (%lu ms)", BY[static_cast<int>(close)], took);
    if (home != nullptr) {
        probe::check(IsWindowEnabled(home) != FALSE, "and the home window takes input again");
        DestroyWindow(home);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 2) return 2;
    const std::wstring mode = argv[1];
    if (mode == L"shown") {
        shown();
    } else if (mode == L"hidden") {
        probe::check(within(5000, [] { HWND w = home_window(); return w != nullptr && !IsWindowVisible(w); }),
                     "the home window is hidden");
    } else if (mode == L"click" && argc >= 4) {
        click(std::wcstod(argv[2], nullptr), std::wcstod(argv[3], nullptr));
    } else if (mode == L"wheel" && argc >= 3) {
        HWND w = home_window();
        const int delta = static_cast<int>(std::wcstol(argv[2], nullptr, 0));
        probe::check(w != nullptr && PostMessageW(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0),
                     "the wheel turned by %d", delta);
    } else if (mode == L"choose" && argc >= 5) {
        choose(std::wcstod(argv[2], nullptr), std::wcstod(argv[3], nullptr), static_cast<int>(std::wcstol(argv[4], nullptr, 0)));
    } else if (mode == L"start") {
        start();
    } else if (mode == L"help" && argc >= 5) {
        const std::wstring how = argv[2];
        help(how == L"button" ? HelpClose::Button : how == L"escape" ? HelpClose::Escape : HelpClose::Enter, argv[3], argv[4]);
    } else {
        return 2;
    }
    return probe::failures;
}
