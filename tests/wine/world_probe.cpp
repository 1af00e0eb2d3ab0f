// Looks at a running world process from the outside, as another program of the desktop sees
// it, and talks to it the way the system and the program's other processes do.
//   world_probe running <tray class>    its tray window, mutex, tray icon and all 21 hotkeys
//   world_probe gone <tray class>       none of them is left
//   world_probe post <tray class> <message> <wparam> <lparam>   a posted message (numbers)
//   world_probe menu <tray class> [ms]  a right click on the icon opens the menu, and it closes
//   world_probe quick <tray class> [ms] the quick menu's key opens the Play menu, and it closes
//                                       (kept open the given time, for a picture)
//   world_probe errorbox <tray class> <title> <text, "|" for a line break>
//                                       the start-up's error box says the text; OK closes it
//   world_probe failurebox <tray class> <title> <text> <tip> [ms]
//                                       the box of a world that cannot show says the text while
//                                       its tray icon stays (its tip set to <tip> again as the
//                                       probe looks); OK closes it after [ms] of it shown
//   world_probe nobox <tray class> <title>  no box of that title is open
//   world_probe claim <tray class>      claims that world as its start would (a stand-in for
//                                       another world starting), then exits
//   world_probe lift <overlay class> <ready file> <release file>
//                                       a lift window (the overlay class, no title) shows
//                                       while the button is held, and is hidden again after
//                                       the release: the probe writes "ready" to the ready
//                                       file once it watches, the test makes the release file
//                                       once it let go, and the probe returns once the lift was
//                                       hidden, or 3 s after the release (half a second when
//                                       none showed: the test's own pace sets no deadline)
//   world_probe at <x> <y>              the class of the window the system finds at the point
//   world_probe hotkey <id>             presses the play hotkey of that number (1 to 20) on the
//                                       keyboard, as the system sends it
//   world_probe targets <tray class> [<x> <y>]  where a press would take something of the world
//                                       now, one "info target x y" line a body (the desktop
//                                       test build's probe), the nearest to (x, y) first
//   world_probe exists <class>          a top-level window of the class is there
//   world_probe endsession <tray class> the session ends as at a logoff: the world is asked
//                                       whether it may, then told that it ends, and its process
//                                       is ended the moment the message returns, as the
//                                       system may end it then
//   world_probe quit-endsession <tray class>
//                                       the same while a quit is under way: the world is asked
//                                       to quit (as another world's start or the launcher's
//                                       Stop asks it) and the session ends once it no longer
//                                       is giving the user's wallpaper back: a window of the
//                                       probe's takes 3 s to answer the change the system
//                                       announces, as the desktop's programs do while they end
//                                       themselves, and the session ends meanwhile
//   world_probe lose-device <tray class>, drop-hook <tray class>
//                                       the Wine test build's stand-ins: its graphics device
//                                       counts as removed, its mouse hook is removed silently
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "probe_checks.h"
#include "shell/hotkeys.h"
#include "shell/single_world.h"
#include "win32/press_probe.h"
#include "win32/processes.h"
#include "win32/wide.h"

namespace {

using probe::visible_popup_menu;
using probe::within;

HWND find_tray(const wchar_t* tray_class) { return FindWindowW(tray_class, nullptr); }

bool mutex_exists(const wchar_t* tray_class) { return tx::is_world_running(tray_class); }

// The icon exists when the notification area lets another program change its tip.
bool icon_exists(HWND tray, const wchar_t* tip = L"probe") {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = tray;
    data.uID = 1;
    data.uFlags = NIF_TIP;
    wcsncpy_s(data.szTip, tip, _TRUNCATE);
    return tray != nullptr && Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// How many of the world's 21 hotkeys another window is refused (each one the world holds).
int hotkeys_held(HWND own) {
    int held = 0;
    for (int id = 1; id <= tx::PLAY_HOTKEY_COUNT; ++id) {
        const tx::HotkeyCombo combo = tx::play_hotkey_combo(id);
        if (RegisterHotKey(own, 500 + id, combo.modifiers, combo.key)) {
            UnregisterHotKey(own, 500 + id);
        } else {
            ++held;
        }
    }
    const tx::HotkeyCombo quick = tx::QUICK_MENU_COMBOS[0];
    if (RegisterHotKey(own, 600, quick.modifiers, quick.key)) {
        UnregisterHotKey(own, 600);
    } else {
        ++held;
    }
    return held;
}

HWND make_own_window() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TesselluxWorldProbe";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

void running(const wchar_t* tray_class) {
    HWND tray = nullptr;
    probe::check(within(10000, [&] { return (tray = find_tray(tray_class)) != nullptr; }), "a tray window of class %s",
                 tx::narrow(tray_class).c_str());
    wchar_t title[64] = {};
    GetWindowTextW(tray, title, 64);
    probe::info("its title: %s", tx::narrow(title).c_str());
    probe::check(!IsWindowVisible(tray), "it is hidden");
    probe::check(mutex_exists(tray_class), "the world's mutex exists");
    probe::check(within(5000, [&] { return icon_exists(tray); }), "its tray icon is in the notification area");
    HWND own = make_own_window();
    int held = 0;
    const bool all = within(5000, [&] { return (held = hotkeys_held(own)) == 21; });
    probe::check(all, "it holds all 21 hotkeys (%d)", held);
    DestroyWindow(own);
}

void gone(const wchar_t* tray_class) {
    probe::check(find_tray(tray_class) == nullptr, "no tray window is left");
    probe::check(!mutex_exists(tray_class), "the mutex is gone");
    HWND own = make_own_window();
    const int held = hotkeys_held(own);
    probe::check(held == 0, "no hotkey is held (%d)", held);
    DestroyWindow(own);
}

void post(const wchar_t* tray_class, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND tray = find_tray(tray_class);
    probe::check(tray != nullptr && PostMessageW(tray, message, wparam, lparam) != FALSE, "posted 0x%x %llu %lld",
                 message, static_cast<unsigned long long>(wparam), static_cast<long long>(lparam));
}

// Presses and releases the keys in order, as the keyboard would.
void press(std::initializer_list<WORD> keys) {
    INPUT in[8]{};
    const UINT n = static_cast<UINT>(keys.size());
    UINT i = 0;
    for (const WORD key : keys) {
        in[i].type = in[2 * n - 1 - i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = in[2 * n - 1 - i].ki.wVk = key;
        in[2 * n - 1 - i].ki.dwFlags = KEYEVENTF_KEYUP;
        ++i;
    }
    SendInput(2 * n, in, sizeof(INPUT));
}

// Waits for the world's popup menu, keeps it open a while (the world's frames go on
// meanwhile; the caller reads the log) and closes it with Escape.
void popup_opens_and_closes(HWND tray, const char* what, int open_ms) {
    HWND popup = nullptr;
    const bool opened = within(10000, [&] { return (popup = visible_popup_menu()) != nullptr; });
    DWORD owner = 0;
    if (popup != nullptr) GetWindowThreadProcessId(popup, &owner);
    DWORD world = 0;
    GetWindowThreadProcessId(tray, &world);
    probe::check(opened && owner == world, "%s opens the world's menu", what);
    if (!opened) return;
    Sleep(static_cast<DWORD>(open_ms));
    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0);
    probe::check(within(5000, [] { return visible_popup_menu() == nullptr; }), "and Escape closes it");
}

void menu(const wchar_t* tray_class, int open_ms) {
    HWND tray = find_tray(tray_class);
    if (!probe::check(tray != nullptr, "the tray window is there")) return;
    PostMessageW(tray, tx::WM_TRAY, 0, WM_RBUTTONUP);
    popup_opens_and_closes(tray, "a right click on the icon", open_ms);
}

void quick(const wchar_t* tray_class, int open_ms) {
    HWND tray = find_tray(tray_class);
    if (!probe::check(tray != nullptr, "the tray window is there")) return;
    press({VK_LWIN, 'J'});
    popup_opens_and_closes(tray, "the quick menu's key Win+J", open_ms);
}

void play_hotkey(int id) {
    const tx::HotkeyCombo combo = tx::play_hotkey_combo(id);
    if (!probe::check(combo.key != 0, "hotkey %d is a play hotkey", id)) return;
    press({VK_CONTROL, VK_MENU, VK_SHIFT, static_cast<WORD>(combo.key)});
    probe::info("pressed %.*s", static_cast<int>(combo.label.size()), combo.label.data());
}

BOOL CALLBACK collect_static_text(HWND child, LPARAM out) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (_wcsicmp(name, L"Static") == 0) {
        wchar_t text[512] = {};
        GetWindowTextW(child, text, 512);
        if (text[0] != 0) *reinterpret_cast<std::wstring*>(out) += text;
    }
    return TRUE;
}

// The world's start-up error box: its text, the tray icon already gone, then OK.
// The box titled so, once it shows (up to 20 s), when it says the text ("|" a line break).
HWND box_saying(const wchar_t* title, const wchar_t* expected) {
    HWND box = nullptr;
    const bool shown = within(20000, [&] { return (box = FindWindowW(L"#32770", title)) != nullptr; });
    if (!probe::check(shown, "a box titled %s", tx::narrow(title).c_str())) return nullptr;
    std::wstring text;
    EnumChildWindows(box, collect_static_text, reinterpret_cast<LPARAM>(&text));
    std::wstring want = expected;
    for (auto& c : want)
        if (c == L'|') c = L'\n';
    probe::report(text == want, "it says: " + tx::narrow(expected) + " (| a line break)", tx::narrow(text));
    return box;
}

void error_box(const wchar_t* tray_class, const wchar_t* title, const wchar_t* expected) {
    HWND box = box_saying(title, expected);
    if (box == nullptr) return;
    probe::check(!icon_exists(find_tray(tray_class)), "the tray icon is gone before it shows");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A world that cannot show after its Start: the same box, while it waits with its icon.
void failure_box(const wchar_t* tray_class, const wchar_t* title, const wchar_t* expected, const wchar_t* tip, int shown_ms) {
    HWND box = box_saying(title, expected);
    if (box == nullptr) return;
    probe::check(icon_exists(find_tray(tray_class), tip), "the world waits with its tray icon");
    Sleep(static_cast<DWORD>(shown_ms));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    probe::check(within(5000, [&] { return IsWindow(box) == FALSE; }), "OK closes it");
}

void claim(const wchar_t* tray_class) {
    probe::check(tx::claim_single_world(tray_class), "the world is claimed");
    // Let the messages be taken before the claim ends with this process.
    Sleep(500);
}

// The world's lift window: of its overlay class and without a title (overlays carry one).
bool lift_visible(const wchar_t* overlay_class) {
    for (HWND w = FindWindowExW(nullptr, nullptr, overlay_class, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, overlay_class, nullptr)) {
        if (GetWindowTextLengthW(w) == 0 && IsWindowVisible(w)) return true;
    }
    return false;
}

bool file_exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

void lift(const wchar_t* overlay_class, const wchar_t* ready_file, const wchar_t* release_file) {
    // Three seconds after the release is ample for a frame to drop the body, and half a second
    // for a last look at a press that lifted nothing while it was held; a minute in all only
    // keeps a lost test from leaving the probe behind.
    constexpr DWORD hide_after_release_ms = 3000, show_after_release_ms = 500, longest_ms = 60000;
    const DWORD start = GetTickCount();
    DWORD shown_at = 0, hidden_at = 0, released_at = 0;
    bool shown = false, visible = false, released = false;
    FILE* ready = _wfopen(ready_file, L"w");
    if (!probe::check(ready != nullptr, "the probe says it watches")) return;
    std::fputs("ready", ready);
    std::fclose(ready);
    while (GetTickCount() - start < longest_ms) {
        // Read before the look, so a lift seen hidden in this round was looked at after the release.
        if (!released && file_exists(release_file)) {
            released = true;
            released_at = GetTickCount() - start;
        }
        visible = lift_visible(overlay_class);
        if (visible && !shown) shown_at = GetTickCount() - start;
        if (!visible && shown && hidden_at == 0) hidden_at = GetTickCount() - start;
        shown = shown || visible;
        if (hidden_at != 0) break;  // shown, then hidden: all there is to see
        if (released && GetTickCount() - start - released_at > (shown ? hide_after_release_ms : show_after_release_ms)) break;
        Sleep(15);
    }
    if (!probe::check(shown, "the lift window shows (after %lu ms)", static_cast<unsigned long>(shown_at))) return;
    if (hidden_at != 0 && released)
        probe::check(true, "and is hidden again (%lu ms after the release)", static_cast<unsigned long>(hidden_at - released_at));
    else if (hidden_at != 0)
        probe::check(true, "and is hidden again (after %lu ms, before the release)", static_cast<unsigned long>(hidden_at));
    else if (released)
        probe::check(false, "and is hidden again (still shown %lu ms after the release)",
                     static_cast<unsigned long>(GetTickCount() - start - released_at));
    else
        probe::check(false, "and is hidden again (no release came within a minute)");
}

void window_at(int x, int y) {
    wchar_t name[128] = {};
    HWND window = WindowFromPoint(POINT{x, y});
    if (window != nullptr) GetClassNameW(window, name, 128);
    probe::info("window at (%d, %d): %s", x, y, window == nullptr ? "none" : tx::narrow(name).c_str());
}

// Asks the tray window for every point of the probe, each within a second.
void targets(const wchar_t* tray_class, std::optional<tx::PointI> towards) {
    HWND tray = find_tray(tray_class);
    const UINT message = RegisterWindowMessageW(tx::PRESS_TARGET_MESSAGE);
    std::vector<tx::PointI> points;
    bool answered = tray != nullptr;
    while (answered && points.size() < 64) {
        DWORD_PTR answer = 0;
        answered = SendMessageTimeoutW(tray, message, points.size(), 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0;
        const std::optional<tx::PointI> p = tx::unpack_press_target(static_cast<LRESULT>(answer));
        if (!answered || !p) break;
        points.push_back(*p);
    }
    if (!probe::check(answered, "the tray window %s answers where a press would take something (%u points)",
                      tx::narrow(tray_class).c_str(), static_cast<unsigned>(points.size())))
        return;
    if (towards) {
        const auto apart = [&](tx::PointI p) {
            const long long dx = p.x - towards->x, dy = p.y - towards->y;
            return dx * dx + dy * dy;
        };
        std::stable_sort(points.begin(), points.end(), [&](tx::PointI a, tx::PointI b) { return apart(a) < apart(b); });
    }
    for (const tx::PointI p : points) probe::info("target %d %d", p.x, p.y);
}

DWORD tray_process(const wchar_t* tray_class) {
    DWORD pid = 0;
    if (HWND tray = find_tray(tray_class)) GetWindowThreadProcessId(tray, &pid);
    return pid;
}

void end_session(const wchar_t* tray_class, bool quitting) {
    HWND tray = find_tray(tray_class);
    const DWORD pid = tray_process(tray_class);
    if (!probe::check(tray != nullptr && pid != 0, "the tray window is there")) return;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (quitting) {
        // A slow answer to the system's announcement of the wallpaper's change.
        static HANDLE announced = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread slow([made] {
            WNDCLASSW wc{};
            wc.lpszClassName = L"SlowToAnswer";
            wc.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
                if (message == WM_SETTINGCHANGE && wparam == SPI_SETDESKWALLPAPER) {
                    SetEvent(announced);
                    Sleep(3000);
                    return 0;
                }
                return DefWindowProcW(window, message, wparam, lparam);
            };
            RegisterClassW(&wc);
            CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            SetEvent(made);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        });
        slow.detach();
        WaitForSingleObject(made, 5000);
        CloseHandle(made);
        PostMessageW(tray, tx::WM_QUIT_WORLD, 0, 0);
        probe::check(WaitForSingleObject(announced, 10000) == WAIT_OBJECT_0,
                     "asked to quit, the world gives the user's wallpaper back");
        probe::check(process != nullptr && WaitForSingleObject(process, 0) == WAIT_TIMEOUT,
                     "and its process is still ending meanwhile");
    }
    DWORD_PTR answer = 0;
    const bool asked = SendMessageTimeoutW(tray, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer) != 0;
    probe::check(asked && answer == TRUE, "asked whether the session may end, the world says it may");
    const DWORD start = GetTickCount();
    DWORD_PTR ignored = 0;
    const bool told = SendMessageTimeoutW(tray, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &ignored) != 0;
    const DWORD took = GetTickCount() - start;
    const bool running = !quitting && mutex_exists(tray_class);
    if (process != nullptr) TerminateProcess(process, 1);
    probe::check(told && took < 5000, "told that the session ends, the world answers within the time the system allows (%lu ms)",
                 static_cast<unsigned long>(took));
    probe::check(!running, "by then it no longer counts as running (its mutex is gone)");
    probe::check(process != nullptr && WaitForSingleObject(process, 5000) == WAIT_OBJECT_0,
                 "and its process is ended the moment after, as the system may");
    if (process != nullptr) CloseHandle(process);
}

void signal_test_event(const wchar_t* what, const wchar_t* tray_class) {
    const DWORD pid = tray_process(tray_class);
    const std::wstring name = std::wstring(L"Local\\TesselluxTest.") + what + L"." + std::to_wstring(pid);
    HANDLE event = pid != 0 ? OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str()) : nullptr;
    probe::check(event != nullptr && SetEvent(event) != FALSE, "%s signalled in the world's process", tx::narrow(what).c_str());
    if (event != nullptr) CloseHandle(event);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    const wchar_t* tray_class = argv[2];
    const auto open_ms = [&](int fallback) {
        return argc >= 4 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : fallback;
    };
    if (mode == L"running") {
        running(tray_class);
    } else if (mode == L"gone") {
        gone(tray_class);
    } else if (mode == L"post" && argc >= 6) {
        post(tray_class, static_cast<UINT>(std::wcstoul(argv[3], nullptr, 0)),
             static_cast<WPARAM>(std::wcstoull(argv[4], nullptr, 0)), static_cast<LPARAM>(std::wcstoll(argv[5], nullptr, 0)));
    } else if (mode == L"menu") {
        menu(tray_class, open_ms(4500));
    } else if (mode == L"quick") {
        quick(tray_class, open_ms(200));
    } else if (mode == L"errorbox" && argc >= 5) {
        error_box(tray_class, argv[3], argv[4]);
    } else if (mode == L"failurebox" && argc >= 6) {
        failure_box(tray_class, argv[3], argv[4], argv[5], argc >= 7 ? static_cast<int>(std::wcstol(argv[6], nullptr, 10)) : 0);
    } else if (mode == L"nobox" && argc >= 4) {
        probe::check(FindWindowW(L"#32770", argv[3]) == nullptr, "no box titled %s is open", tx::narrow(argv[3]).c_str());
    } else if (mode == L"claim") {
        claim(tray_class);
    } else if (mode == L"lift" && argc >= 5) {
        lift(tray_class, argv[3], argv[4]);
    } else if (mode == L"hotkey") {
        play_hotkey(static_cast<int>(std::wcstol(argv[2], nullptr, 10)));
    } else if (mode == L"targets") {
        std::optional<tx::PointI> towards;
        if (argc >= 5)
            towards = tx::PointI{static_cast<int>(std::wcstol(argv[3], nullptr, 10)), static_cast<int>(std::wcstol(argv[4], nullptr, 10))};
        targets(tray_class, towards);
    } else if (mode == L"exists") {
        probe::check(FindWindowW(argv[2], nullptr) != nullptr, "a window of class %s is there", tx::narrow(argv[2]).c_str());
    } else if (mode == L"endsession") {
        end_session(tray_class, false);
    } else if (mode == L"quit-endsession") {
        end_session(tray_class, true);
    } else if (mode == L"lose-device") {
        signal_test_event(L"LoseDevice", tray_class);
    } else if (mode == L"drop-hook") {
        signal_test_event(L"DropHook", tray_class);
    } else if (mode == L"at" && argc >= 4) {
        window_at(static_cast<int>(std::wcstol(argv[2], nullptr, 10)), static_cast<int>(std::wcstol(argv[3], nullptr, 10)));
    } else {
        return 2;
    }
    return probe::failures;
}
