// Output of the Wine probes: one line per check ("ok ..." or "FAIL ..."), lines of what the
// probe saw ("info ..."), and the number of failed checks as the exit status.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace probe {

inline int failures = 0;

inline void line(const char* verdict, const char* format, std::va_list args) {
    std::printf("%s ", verdict);
    std::vprintf(format, args);
    std::printf("\n");
    std::fflush(stdout);
}

[[gnu::format(printf, 2, 3)]] inline bool check(bool ok, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    line(ok ? "ok" : "FAIL", format, args);
    va_end(args);
    if (!ok) ++failures;
    return ok;
}

// The same with a fixed text and, on failure, what was seen instead.
inline bool report(bool ok, const std::string& what, const std::string& detail = {}) {
    return check(ok, "%s%s%s", what.c_str(), ok || detail.empty() ? "" : ": ", ok ? "" : detail.c_str());
}

[[gnu::format(printf, 1, 2)]] inline void info(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    line("info", format, args);
    va_end(args);
}

// Handles the thread's messages for the given time, so that its windows settle.
inline void pump(int millis) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(millis);
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

// Whether the condition holds within the time, looked at every 50 ms.
template <class F>
bool within(int millis, F condition) {
    for (int waited = 0; waited < millis; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

// The open popup menu of any program (the tray menu, a choice's popup), or null.
inline HWND visible_popup_menu() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? menu : nullptr;
}

}  // namespace probe
