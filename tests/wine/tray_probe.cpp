// Stands in for a world's tray window: a hidden window of the class given as the first
// argument. With "obey" it quits on WM_QUIT_WORLD; with "hang" it ignores it, so that only
// the straggler thread of the stop request can end it. Writes "ready" to its marker file
// once its window exists, and "quit" when it leaves by itself.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "win32/processes.h"

namespace {

bool g_obey = true;
const wchar_t* g_marker = nullptr;

void mark(const char* text) {
    FILE* f = _wfopen(g_marker, L"w");
    if (f == nullptr) return;
    std::fputs(text, f);
    std::fclose(f);
}

LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == tx::WM_QUIT_WORLD && g_obey) {
        mark("quit");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    g_obey = std::wcscmp(argv[2], L"obey") == 0;
    g_marker = argv[3];
    WNDCLASSW wc{};
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = argv[1];
    if (!RegisterClassW(&wc)) return 3;
    if (!CreateWindowExW(0, argv[1], L"", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr)) return 4;
    mark("ready");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 7;
}
