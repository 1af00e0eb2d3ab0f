// Ordinary windows for a world to stand on: `windows_probe <log> x y w h [x y w h ...]` opens
// one window per rectangle ("Window 1", "Window 2", ... of classes TesselluxWindow1, ...),
// each painted in its own flat colour, and runs until every one is closed (WM_CLOSE from the
// tests). It appends a line to the log for what the tests judge: "ready" once all show, and
// "click <n> <message>" for every mouse button message a window gets (no world may pass one
// on while it carries something).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Flat colours (RGB) that the tests look for inside each window's rectangle.
constexpr COLORREF FILLS[] = {RGB(208, 208, 208), RGB(176, 176, 200), RGB(200, 176, 176), RGB(176, 200, 176)};
constexpr int MAX_WINDOWS = 4;

FILE* g_log = nullptr;
int g_open = 0;

void log_line(const char* format, int number, const char* what) {
    std::fprintf(g_log, format, number, what);
    std::fflush(g_log);
}

const char* button_name(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: return "down";
        case WM_LBUTTONUP: return "up";
        case WM_LBUTTONDBLCLK: return "double";
        case WM_NCLBUTTONDOWN: return "frame-down";
        case WM_NCLBUTTONUP: return "frame-up";
        case WM_RBUTTONDOWN: return "right-down";
        case WM_RBUTTONUP: return "right-up";
        default: return nullptr;
    }
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const int number = static_cast<int>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (const char* name = button_name(message)) log_line("click %d %s\n", number, name);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            HBRUSH brush = CreateSolidBrush(FILLS[(number - 1) % MAX_WINDOWS]);
            FillRect(dc, &paint.rcPaint, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        // Wine may leave a stretch that another window uncovered unpainted for a while: the
        // windows paint themselves anew four times a second, so a picture shows their fill.
        case WM_TIMER: InvalidateRect(window, nullptr, FALSE); return 0;
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_DESTROY:
            if (--g_open == 0) PostQuitMessage(0);
            return 0;
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6 || (argc - 2) % 4 != 0 || (argc - 2) / 4 > MAX_WINDOWS) {
        std::printf("usage: windows_probe <log> x y w h [x y w h ...] (at most %d windows)\n", MAX_WINDOWS);
        return 2;
    }
    g_log = _wfopen(argv[1], L"a");
    if (g_log == nullptr) return 2;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    std::vector<HWND> windows;
    for (int i = 2, number = 1; i + 3 < argc; i += 4, ++number) {
        const std::wstring class_name = L"TesselluxWindow" + std::to_wstring(number);
        const std::wstring title = L"Window " + std::to_wstring(number);
        WNDCLASSW wc{};
        wc.lpfnWndProc = window_proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = class_name.c_str();
        RegisterClassW(&wc);
        HWND window = CreateWindowExW(WS_EX_APPWINDOW, class_name.c_str(), title.c_str(), WS_POPUP, _wtoi(argv[i]), _wtoi(argv[i + 1]),
                                      _wtoi(argv[i + 2]), _wtoi(argv[i + 3]), nullptr, nullptr, instance, nullptr);
        if (window == nullptr) return 1;
        SetWindowLongPtrW(window, GWLP_USERDATA, number);
        SetTimer(window, 1, 250, nullptr);
        windows.push_back(window);
        ++g_open;
    }
    for (HWND window : windows) ShowWindow(window, SW_SHOWNOACTIVATE);
    log_line("ready %d%s\n", g_open, "");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::fclose(g_log);
    return 0;
}
