#include "win32/input_win32.h"

#include <atomic>

#include "shell/pointer_input.h"
#include "support/crash.h"
#include "win32/desktop_win32.h"

namespace tx {
namespace {

static_assert(HOTKEY_ALT == MOD_ALT && HOTKEY_CONTROL == MOD_CONTROL && HOTKEY_SHIFT == MOD_SHIFT &&
              HOTKEY_WIN == MOD_WIN && HOTKEY_NO_REPEAT == MOD_NOREPEAT);

std::atomic<bool> g_hook_started{false};
std::atomic<DWORD> g_hook_thread_id{0};
std::atomic<bool> g_hook_stop{false};

MouseMessage mouse_message(WPARAM message) {
    switch (message) {
    case WM_LBUTTONDOWN: return MouseMessage::LeftDown;
    case WM_LBUTTONUP: return MouseMessage::LeftUp;
    case WM_MOUSEMOVE: return MouseMessage::Move;
    default: return MouseMessage::Other;
    }
}

// Runs on the hook thread for every mouse event of the desktop, so it only filters and queues.
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM message, LPARAM data) {
    if (code >= 0) {
        const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        const bool injected = (event->flags & LLMHF_INJECTED) != 0;
        try {
            if (pointer_channel().filter_mouse_event(mouse_message(message), event->pt.x, event->pt.y, injected))
                return 1;
        } catch (...) {
            // The system waits for this answer; whatever went wrong, the click goes on.
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

DWORD WINAPI run_mouse_hook(void*) {
    set_thread_role("mouse hook thread");
    try {
        // Make the thread's message queue before publishing its id, so that a WM_QUIT posted
        // to the id is never lost.
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        g_hook_thread_id = GetCurrentThreadId();
        HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, mouse_hook_proc, GetModuleHandleW(nullptr), 0);
        if (hook != nullptr) {
            // A stop that came before the id was published saw no thread to post to.
            if (!g_hook_stop) {
                while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            UnhookWindowsHookEx(hook);
        }
    } catch (...) {
    }
    pointer_channel().end_capture();
    g_hook_thread_id = 0;
    g_hook_started = false;
    return 0;
}

}  // namespace

void start_mouse_hook() {
    if (g_hook_started.exchange(true)) return;
    g_hook_stop = false;
    HANDLE thread = CreateThread(nullptr, 0, run_mouse_hook, nullptr, 0, nullptr);
    if (thread == nullptr) {
        g_hook_started = false;  // the world runs on without pointer events; the next start retries
        return;
    }
    CloseHandle(thread);
}

void stop_mouse_hook() {
    g_hook_stop = true;
    if (const DWORD id = g_hook_thread_id; id != 0) PostThreadMessageW(id, WM_QUIT, 0, 0);
}

bool mouse_hook_started() { return g_hook_started; }

DWORD mouse_hook_thread_id() { return g_hook_thread_id; }

bool Win32Input::register_hotkey(std::uint64_t window, int id, std::uint32_t modifiers, std::uint32_t key) {
    return RegisterHotKey(window_from_id(window), id, modifiers, key) != FALSE;
}

void Win32Input::unregister_hotkey(std::uint64_t window, int id) { UnregisterHotKey(window_from_id(window), id); }

void Win32Input::start_mouse_hook() { tx::start_mouse_hook(); }

void Win32Input::stop_mouse_hook() { tx::stop_mouse_hook(); }

}  // namespace tx
