// Registers the world's hotkeys on a window of its own, with and without another window
// holding some of the keys, and starts and stops the mouse-hook thread, feeding it synthesised
// clicks that must pass untouched. With "real" and a marker file it instead waits for two
// clicks from the display server on its window: the first while the world wants the pointer
// (swallowed and queued), the second while it does not (passed on, nothing queued).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "probe_checks.h"
#include "shell/hotkeys.h"
#include "shell/pointer_input.h"
#include "win32/desktop_win32.h"
#include "win32/input_win32.h"

namespace {

constexpr UINT PLAY_MODS = MOD_CONTROL | MOD_ALT | MOD_SHIFT | MOD_NOREPEAT;
int g_clicks = 0;  // left presses that reached the probe's window
WPARAM g_hotkey = 0;  // the id of the last WM_HOTKEY

LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_LBUTTONDOWN) ++g_clicks;
    if (message == WM_HOTKEY) g_hotkey = w;
    return DefWindowProcW(window, message, w, l);
}

HWND make_window(bool visible) {
    HWND window = CreateWindowExW(0, L"TesselluxInputProbe", L"probe", WS_POPUP, 200, 200, 300, 200, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr && visible) ShowWindow(window, SW_SHOW);
    return window;
}

// Waits up to two seconds for the condition.
template <class F>
bool eventually(F condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        probe::pump(10);
    }
    return condition();
}

int hotkey_count(const tx::HotkeyRegistry& registry) {
    int n = 0;
    for (int id = 1; id <= tx::HOTKEY_QUICK_MENU; ++id) n += registry.has(id) ? 1 : 0;
    return n;
}

void click(int x, int y) {
    INPUT in[3]{};
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in[0].type = INPUT_MOUSE;
    in[0].mi.dx = x * 65536 / w;
    in[0].mi.dy = y * 65536 / h;
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].type = INPUT_MOUSE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].type = INPUT_MOUSE;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
}

void hotkeys() {
    tx::Win32Input input;
    HWND tray = make_window(false);
    HWND other = make_window(false);
    const auto now = std::chrono::steady_clock::now();

    tx::HotkeyRegistry registry;
    tx::QuickMenuLabel label;
    tx::register_hotkeys(input, tx::window_id(tray), registry, now, label);
    probe::check(hotkey_count(registry) == 21 && label.get() == "Win+J", "all 21 hotkeys register, the quick menu on %s",
                 label.get().c_str());
    // Ctrl+Alt+Shift+7 pressed: hotkey 7 arrives at the tray window.
    {
        const WORD keys[] = {VK_CONTROL, VK_MENU, VK_SHIFT, '7'};
        INPUT in[8]{};
        for (int i = 0; i < 4; ++i) {
            in[i].type = in[7 - i].type = INPUT_KEYBOARD;
            in[i].ki.wVk = in[7 - i].ki.wVk = keys[i];
            in[7 - i].ki.dwFlags = KEYEVENTF_KEYUP;
        }
        SendInput(8, in, sizeof(INPUT));
        probe::pump(300);
        probe::check(g_hotkey == 7, "a press of Ctrl+Alt+Shift+7 reaches the tray window as hotkey %d", static_cast<int>(g_hotkey));
    }
    const bool refused = !RegisterHotKey(other, 100, PLAY_MODS, '1');
    if (!refused) UnregisterHotKey(other, 100);
    probe::check(refused, "a registered combination is refused to another window");
    tx::unregister_hotkeys(input, tx::window_id(tray), registry);
    const bool released = RegisterHotKey(other, 100, PLAY_MODS, '1') && RegisterHotKey(other, 101, MOD_WIN | MOD_NOREPEAT, 'J');
    UnregisterHotKey(other, 100);
    UnregisterHotKey(other, 101);
    probe::check(registry.registered == 0 && released, "after unregistering, the keys are free again");

    // Another program holds Win+J and Ctrl+Alt+Shift+F3.
    RegisterHotKey(other, 200, MOD_WIN | MOD_NOREPEAT, 'J');
    RegisterHotKey(other, 201, PLAY_MODS, VK_F3);
    tx::HotkeyRegistry second;
    tx::QuickMenuLabel second_label;
    tx::register_hotkeys(input, tx::window_id(tray), second, now, second_label);
    probe::check(second_label.get() == "Win+Y" && !second.has(13) && hotkey_count(second) == 20,
                 "with Win+J and F3 held: the quick menu falls back to %s and id 13 waits", second_label.get().c_str());
    UnregisterHotKey(other, 201);
    tx::register_hotkeys(input, tx::window_id(tray), second, now + std::chrono::milliseconds(500), second_label);
    probe::check(!second.has(13), "not retried within the second");
    tx::register_hotkeys(input, tx::window_id(tray), second, now + std::chrono::seconds(1), second_label);
    probe::check(second.has(13) && second_label.get() == "Win+Y", "a second later id 13 registers, the quick menu stays");
    tx::unregister_hotkeys(input, tx::window_id(tray), second);
    UnregisterHotKey(other, 200);
    DestroyWindow(tray);
    DestroyWindow(other);
}

void mouse_hook() {
    tx::PointerChannel& channel = tx::pointer_channel();
    std::vector<tx::PointerEvent> events;

    tx::start_mouse_hook();
    const bool running = eventually([] { return tx::mouse_hook_thread_id() != 0; });
    probe::pump(200);  // an installation that fails ends the thread at once
    probe::check(running && tx::mouse_hook_started() && tx::mouse_hook_thread_id() != 0, "the hook thread starts and runs");
    const DWORD first = tx::mouse_hook_thread_id();
    tx::start_mouse_hook();
    probe::pump(100);
    probe::check(tx::mouse_hook_thread_id() == first, "a second start keeps the one hook thread");

    // Synthesised clicks are never the world's, even while it is interactive.
    HWND target = make_window(true);
    probe::pump(200);
    channel.set_pointer_interactive(true);
    click(350, 300);
    probe::pump(300);
    channel.take_pointer_events(events);
    probe::check(events.empty(), "an injected click is not queued (%d events)", static_cast<int>(events.size()));
    probe::check(g_clicks == 1, "and it reaches the window beneath (%d presses)", g_clicks);
    channel.set_pointer_interactive(false);
    DestroyWindow(target);

    tx::stop_mouse_hook();
    probe::check(eventually([] { return !tx::mouse_hook_started() && tx::mouse_hook_thread_id() == 0; }),
                 "the hook thread stops when asked");

    tx::start_mouse_hook();
    tx::stop_mouse_hook();  // at once, before the thread may have published its id
    probe::check(eventually([] { return !tx::mouse_hook_started(); }), "a stop right after the start still ends it");
    tx::start_mouse_hook();
    probe::check(eventually([] { return tx::mouse_hook_thread_id() != 0; }), "and the hook starts again after a stop");
    tx::stop_mouse_hook();
    probe::check(eventually([] { return !tx::mouse_hook_started(); }), "and stops again");
}

void mark(const wchar_t* marker, const char* text) {
    if (FILE* f = _wfopen(marker, L"w")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

void real_clicks(const wchar_t* marker) {
    tx::PointerChannel& channel = tx::pointer_channel();
    std::vector<tx::PointerEvent> events, taken;
    HWND target = make_window(true);
    tx::start_mouse_hook();
    eventually([] { return tx::mouse_hook_thread_id() != 0; });
    probe::pump(300);

    channel.set_pointer_interactive(true);
    mark(marker, "armed");
    eventually([&] {
        channel.take_pointer_events(events);
        taken.insert(taken.end(), events.begin(), events.end());
        return taken.size() >= 2;
    });
    probe::pump(200);
    channel.take_pointer_events(events);
    taken.insert(taken.end(), events.begin(), events.end());
    const bool pair = taken.size() == 2 && taken[0].kind == tx::PointerKind::Press && taken[1].kind == tx::PointerKind::Release;
    probe::check(pair && taken[0].x == 350 && taken[0].y == 300,
                 "a click while the world is interactive is queued as press and release at its point (%d events)",
                 static_cast<int>(taken.size()));
    probe::check(g_clicks == 0, "and the window beneath never sees it (%d presses)", g_clicks);

    channel.set_pointer_interactive(false);
    mark(marker, "passive");
    eventually([] { return g_clicks > 0; });
    probe::pump(200);
    channel.take_pointer_events(events);
    probe::check(g_clicks == 1 && events.empty(), "a click while it is not goes to the window and nothing is queued");

    tx::stop_mouse_hook();
    probe::check(eventually([] { return !tx::mouse_hook_started(); }), "the hook thread stops");
    DestroyWindow(target);
    mark(marker, "done");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TesselluxInputProbe";
    if (!probe::check(RegisterClassW(&wc) != 0, "the probe's window class is registered")) return probe::failures;
    if (argc >= 3 && std::wcscmp(argv[1], L"real") == 0) {
        real_clicks(argv[2]);
        return probe::failures;
    }
    hotkeys();
    mouse_hook();
    return probe::failures;
}
