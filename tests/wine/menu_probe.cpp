// Opens a world's menus and help box from the outside and keeps them up for a picture.
//   menu_probe playmenu <tray class> <downs> <ms> [row]
//                                       a right click opens the menu, Down so many times and
//                                       Right open a submenu, both kept up for the time, then
//                                       closed; or, given a row (from 1), Enter chooses that
//                                       row of the submenu
//   menu_probe helpbox <title> <ms>     a help box titled so is up; kept for the time, then
//                                       Escape closes it
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "probe_checks.h"
#include "win32/processes.h"
#include "win32/wide.h"

namespace {

using probe::visible_popup_menu;
using probe::within;

HWND find_tray(const wchar_t* tray_class) { return FindWindowW(tray_class, nullptr); }

// How many popup menus are open.
int open_popups() {
    int n = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, L"#32768", nullptr))
        n += IsWindowVisible(w) ? 1 : 0;
    return n;
}

// The menu by a right click, then from the keyboard `downs` times Down and Right, which opens
// the submenu of that row; both kept up for the time. (Wine keeps a menu's items in the
// process that made it, so they are not read from here: the picture shows them.)
void press_key(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 0);
    PostMessageW(window, WM_KEYUP, key, 0);
    Sleep(60);
}

void play_menu(const wchar_t* tray_class, int downs, int hold_ms, int choose_row) {
    HWND tray = find_tray(tray_class);
    if (!probe::check(tray != nullptr, "the tray window is there")) return;
    PostMessageW(tray, tx::WM_TRAY, 0, WM_RBUTTONUP);
    HWND popup = nullptr;
    if (!probe::check(within(10000, [&] { return (popup = visible_popup_menu()) != nullptr; }), "the menu opens")) return;
    Sleep(300);
    for (int k = 0; k < downs; ++k) {
        PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(popup, WM_KEYUP, VK_DOWN, 0);
        Sleep(60);
    }
    PostMessageW(popup, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageW(popup, WM_KEYUP, VK_RIGHT, 0);
    probe::check(within(3000, [] { return open_popups() >= 2; }), "its submenu opens from the keyboard");
    Sleep(static_cast<DWORD>(hold_ms));
    if (choose_row > 0) {
        HWND top = visible_popup_menu();
        for (int k = 1; k < choose_row; ++k) press_key(top, VK_DOWN);
        press_key(top, VK_RETURN);
        probe::check(within(5000, [] { return visible_popup_menu() == nullptr; }), "Enter chooses row %d and the menu closes",
                     choose_row);
        return;
    }
    for (int k = 0; k < 3 && visible_popup_menu() != nullptr; ++k) {
        HWND top = visible_popup_menu();
        PostMessageW(top, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageW(top, WM_KEYUP, VK_ESCAPE, 0);
        Sleep(300);
    }
    probe::check(within(5000, [] { return visible_popup_menu() == nullptr; }), "and Escape closes it");
}

// The world's help box: up, titled so, topmost; Escape closes it.
void help_box(const wchar_t* title, int hold_ms) {
    HWND box = nullptr;
    const bool shown = within(8000, [&] { return (box = FindWindowW(L"TesselluxHelp", nullptr)) != nullptr && IsWindowVisible(box); });
    if (!probe::check(shown, "a help box is shown")) return;
    wchar_t text[128] = {};
    GetWindowTextW(box, text, 128);
    probe::report(std::wcscmp(text, title) == 0, "titled " + tx::narrow(title), tx::narrow(text));
    probe::check((GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, "topmost");
    Sleep(static_cast<DWORD>(hold_ms));
    PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    probe::check(within(5000, [] { return FindWindowW(L"TesselluxHelp", nullptr) == nullptr; }), "and Escape closes it");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    const std::wstring mode = argv[1];
    if (mode == L"playmenu" && argc >= 5) {
        play_menu(argv[2], static_cast<int>(std::wcstol(argv[3], nullptr, 10)),
                  static_cast<int>(std::wcstol(argv[4], nullptr, 10)),
                  argc >= 6 ? static_cast<int>(std::wcstol(argv[5], nullptr, 10)) : 0);
    } else if (mode == L"helpbox") {
        help_box(argv[2], static_cast<int>(std::wcstol(argv[3], nullptr, 10)));
    } else {
        return 2;
    }
    return probe::failures;
}
