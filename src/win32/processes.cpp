#include "win32/processes.h"

#include <new>
#include <string>
#include <thread>

#include "support/crash.h"

namespace tx {
namespace {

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
        for (int check = 0; check < 25 && !gone; ++check) {
            Sleep(100);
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
    try {
        std::thread([job] {
            set_thread_role("straggler watch thread");
            kill_class_stragglers(job->class_name, job->noted);
            delete job;
        }).detach();
    } catch (...) {
        // Without the thread a hung world is left to its own exit watchdog.
        close_noted(job->noted);
        delete job;
    }
}

}  // namespace tx
