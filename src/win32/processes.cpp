#include "win32/processes.h"

#include <atomic>
#include <new>
#include <string>
#include <thread>

#include "shell/single_world.h"
#include "support/crash.h"
#include "support/log.h"
#include "win32/wide.h"
#include "worlds/registry.h"

namespace tx {
namespace {

// The mutex of the world this process runs, kept until the process ends or lets it go.
std::atomic<HANDLE> g_world_mutex{nullptr};
// The watches over stopped worlds that still run.
std::atomic<int> g_watches{0};

struct NotedProcess {
    DWORD id = 0;
    HANDLE handle = nullptr;  // PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION
};

void close_noted(std::vector<NotedProcess>& noted) {
    for (auto& p : noted)
        if (p.handle != nullptr) CloseHandle(p.handle);
    noted.clear();
}

void kill_class_stragglers(const std::wstring& class_name, std::vector<NotedProcess>& noted) {
    try {
        bool gone = false;
        for (int check = 0; check < STRAGGLER_CHECKS && !gone; ++check) {
            Sleep(STRAGGLER_PAUSE_MS);
            gone = find_class_windows(class_name).empty();
        }
        if (!gone) {
            for (HWND window : find_class_windows(class_name)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == 0 || pid == GetCurrentProcessId()) continue;
                for (auto& p : noted) {
                    if (p.id != pid || p.handle == nullptr) continue;
                    TerminateProcess(p.handle, 0);
                    CloseHandle(p.handle);
                    p.handle = nullptr;
                }
            }
        }
    } catch (...) {
    }
    close_noted(noted);
}

struct StragglerJob {
    std::wstring class_name;
    std::vector<NotedProcess> noted;
};

void post_to_class(std::wstring_view class_name, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    for (HWND window : find_class_windows(class_name)) PostMessageW(window, message, wparam, lparam);
}

}  // namespace

std::vector<HWND> find_class_windows(std::wstring_view class_name) {
    const std::wstring name(class_name);
    std::vector<HWND> out;
    HWND after = nullptr;
    while (out.size() < 64) {
        HWND found = FindWindowExW(nullptr, after, name.c_str(), nullptr);
        if (found == nullptr) break;
        out.push_back(found);
        after = found;
    }
    return out;
}

void post_show_home(HWND tray) {
    DWORD pid = 0;
    GetWindowThreadProcessId(tray, &pid);
    if (pid != 0) AllowSetForegroundWindow(pid);
    PostMessageW(tray, WM_TRAY, 0, WM_LBUTTONUP);
}

bool claim_single_world(std::wstring_view tray_class) {
    const std::wstring name = widen(single_world_mutex_name(narrow(tray_class)));
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        for (int attempt = 0; attempt < HANDOVER_TRIES; ++attempt) {
            const std::vector<HWND> running = find_class_windows(tray_class);
            if (!running.empty()) {
                post_show_home(running.front());
                break;
            }
            Sleep(HANDOVER_PAUSE_MS);
        }
        CloseHandle(mutex);
        return false;
    }
    // Without a mutex at all the world runs without the guarantee of being the only copy.
    if (mutex != nullptr) {
        if (HANDLE old = g_world_mutex.exchange(mutex)) CloseHandle(old);
    }
    for (const std::string_view other : other_tray_classes(QUIT_ORDER, narrow(tray_class)))
        post_to_class(widen(other), WM_QUIT_WORLD);
    return true;
}

void release_single_world() {
    if (HANDLE mutex = g_world_mutex.exchange(nullptr)) CloseHandle(mutex);
}

bool is_world_running(std::wstring_view tray_class) {
    const std::wstring name = widen(single_world_mutex_name(narrow(tray_class)));
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (mutex == nullptr) return false;
    CloseHandle(mutex);
    return true;
}

void close_other_worlds(std::wstring_view own_tray_class) {
    for (const std::string_view other : other_tray_classes(QUIT_ORDER, narrow(own_tray_class))) {
        if (HWND window = FindWindowW(widen(other).c_str(), nullptr)) PostMessageW(window, WM_QUIT_WORLD, 0, 0);
    }
}

void close_class_windows(std::wstring_view class_name) {
    std::vector<NotedProcess> noted;
    for (HWND window : find_class_windows(class_name)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != 0 && pid != GetCurrentProcessId()) {
            bool known = false;
            for (const auto& p : noted) known = known || p.id == pid;
            if (!known)
                noted.push_back({pid, OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)});
        }
        PostMessageW(window, WM_QUIT_WORLD, 0, 0);
    }
    auto* job = new (std::nothrow) StragglerJob{std::wstring(class_name), std::move(noted)};
    if (job == nullptr) {
        close_noted(noted);
        return;
    }
    ++g_watches;
    try {
        std::thread([job] {
            try {
                set_thread_role("straggler watch thread");
            } catch (...) {
            }
            kill_class_stragglers(job->class_name, job->noted);
            delete job;
            --g_watches;
        }).detach();
    } catch (...) {
        // Without the thread a hung world is left to its own exit watchdog.
        --g_watches;
        close_noted(job->noted);
        delete job;
    }
}

void wait_for_class_watches(DWORD at_least_ms, DWORD at_most_ms) {
    const ULONGLONG start = GetTickCount64();
    Sleep(at_least_ms);
    while (g_watches.load() > 0 && GetTickCount64() - start < at_most_ms) Sleep(50);
}

void notify_all_trays() {
    for (const WorldKind kind : QUIT_ORDER) post_to_class(widen(world_row(kind).tray_class.view()), WM_STILL_PLAYING);
}

void close_launcher() { post_to_class(L"TesselluxLauncher", WM_CLOSE_LAUNCHER); }

void start_exit_watchdog() {
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            try {
                set_thread_role("exit watchdog thread");
                Sleep(EXIT_WATCHDOG_MS);
                log_line("the world's exit took longer than 6 s: ended by its watchdog");
            } catch (...) {
            }
            // Whatever holds the process up (a hung call, the loader lock) must not hold this up.
            TerminateProcess(GetCurrentProcess(), 0);
            return 0;
        },
        nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
}

}  // namespace tx
