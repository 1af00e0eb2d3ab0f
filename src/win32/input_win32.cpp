#include "win32/input_win32.h"

#include <atomic>

#include "shell/pointer_input.h"
#include "support/crash.h"
#include "win32/desktop_win32.h"

namespace tx {
namespace {

static_assert(HOTKEY_ALT == MOD_ALT && HOTKEY_CONTROL == MOD_CONTROL && HOTKEY_SHIFT == MOD_SHIFT &&
              HOTKEY_WIN == MOD_WIN && HOTKEY_NO_REPEAT == MOD_NOREPEAT);

// The hook thread's message that removes its hook without a word (the test build's).
constexpr UINT DROP_HOOK_MESSAGE = WM_APP + 7;

// Of the current hook thread, the one whose turn (of the pointer channel's) is g_current; a
// thread of an older turn was asked to end and touches none of them again.
std::atomic<bool> g_hook_started{false};
std::atomic<DWORD> g_hook_thread_id{0};
std::atomic<bool> g_hook_stop{false};
std::atomic<std::uint64_t> g_current{0};
std::atomic<DWORD> g_event_tick{0};

thread_local std::uint64_t t_turn = 0;

MouseMessage mouse_message(WPARAM message) {
    switch (message) {
    case WM_LBUTTONDOWN: return MouseMessage::LeftDown;
    case WM_LBUTTONUP: return MouseMessage::LeftUp;
    case WM_MOUSEMOVE: return MouseMessage::Move;
    default: return MouseMessage::Other;
    }
}

bool current() { return g_current.load() == t_turn; }

// Runs on the hook thread for every mouse event of the desktop, so it only filters and queues:
// nothing here waits for another thread.
LRESULT CALLBACK mouse_hook_proc(int code, WPARAM message, LPARAM data) {
    if (code >= 0 && current()) {
        g_event_tick.store(GetTickCount(), std::memory_order_relaxed);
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

DWORD WINAPI run_mouse_hook(void* turn) {
    t_turn = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(turn));
    // The thread it replaces may still be inside its callback: nothing of this one reaches the
    // pointer channel before that one has ended, and then first the release of a press it held.
    pointer_channel().wait_turn(t_turn);
    set_thread_role("mouse hook thread");
    try {
        // The system gives a low-level hook a moment to answer, then removes it for good: this
        // thread must get the processor before the desktop's other work.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        // Make the thread's message queue before publishing its id, so that a WM_QUIT posted
        // to the id is never lost.
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        if (current()) g_hook_thread_id = GetCurrentThreadId();
        HHOOK hook = current() ? SetWindowsHookExW(WH_MOUSE_LL, mouse_hook_proc, GetModuleHandleW(nullptr), 0) : nullptr;
        if (hook != nullptr) {
            g_event_tick = GetTickCount();
            // A stop that came before the id was published saw no thread to post to.
            if (!g_hook_stop && current()) {
                while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                    if (msg.hwnd == nullptr && msg.message == DROP_HOOK_MESSAGE) {
                        if (hook != nullptr) UnhookWindowsHookEx(hook);
                        hook = nullptr;
                        continue;
                    }
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            if (hook != nullptr) UnhookWindowsHookEx(hook);
        }
    } catch (...) {
    }
    if (current()) {
        pointer_channel().end_capture();
        g_hook_thread_id = 0;
        g_hook_started = false;
    }
    pointer_channel().end_turn();
    return 0;
}

bool create_hook_thread(std::uint64_t turn) {
    HANDLE thread = CreateThread(nullptr, 0, run_mouse_hook, reinterpret_cast<void*>(static_cast<std::uintptr_t>(turn)),
                                 0, nullptr);
    if (thread == nullptr) return false;
    CloseHandle(thread);
    return true;
}

// A hook thread of the next turn, the current one from now on: every older thread stops
// before its next event. The thread publishes its id itself. False when it could not start.
bool start_thread() {
    PointerChannel& channel = pointer_channel();
    const std::uint64_t turn = channel.take_turn();
    g_current = turn;
    // The old thread, no longer current, is asked to end. One that publishes its id meanwhile
    // either sees that it is no longer current and ends, or has its id taken here.
    if (const DWORD old = g_hook_thread_id.exchange(0); old != 0) PostThreadMessageW(old, WM_QUIT, 0, 0);
    if (create_hook_thread(turn)) return true;
    channel.give_back_turn();
    return false;
}

}  // namespace

void start_mouse_hook() {
    if (g_hook_started.exchange(true)) return;
    g_hook_stop = false;
    // Without the thread the world runs on without pointer events; the next start retries.
    if (!start_thread()) g_hook_started = false;
}

void stop_mouse_hook() {
    g_hook_stop = true;
    if (const DWORD id = g_hook_thread_id; id != 0) PostThreadMessageW(id, WM_QUIT, 0, 0);
}

void restart_mouse_hook() {
    // A press the old thread held ends with the release the new thread writes first.
    g_hook_started = true;
    g_hook_stop = false;
    if (!start_thread()) g_hook_started = false;
}

bool mouse_hook_started() { return g_hook_started; }

DWORD mouse_hook_thread_id() { return g_hook_thread_id; }

std::optional<std::uint32_t> mouse_hook_event_tick() {
    // A hook the system refused is as good as one it removed: the watch starts it again.
    if (g_hook_stop) return std::nullopt;
    return g_event_tick.load(std::memory_order_relaxed);
}

void drop_mouse_hook_silently() {
    if (const DWORD id = g_hook_thread_id; id != 0) PostThreadMessageW(id, DROP_HOOK_MESSAGE, 0, 0);
}

bool Win32Input::register_hotkey(std::uint64_t window, int id, std::uint32_t modifiers, std::uint32_t key) {
    return RegisterHotKey(window_from_id(window), id, modifiers, key) != FALSE;
}

void Win32Input::unregister_hotkey(std::uint64_t window, int id) { UnregisterHotKey(window_from_id(window), id); }

void Win32Input::start_mouse_hook() { tx::start_mouse_hook(); }

void Win32Input::stop_mouse_hook() { tx::stop_mouse_hook(); }

void Win32Input::restart_mouse_hook() { tx::restart_mouse_hook(); }

std::optional<std::uint32_t> Win32Input::mouse_hook_event_tick() { return tx::mouse_hook_event_tick(); }

}  // namespace tx
