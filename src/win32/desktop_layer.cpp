#include "win32/desktop_layer.h"

namespace tx {

namespace {

// Progman's private request to create the WorkerW behind the desktop icons.
constexpr UINT SPAWN_WORKER_MESSAGE = 0x052C;

}  // namespace

BOOL CALLBACK find_desktop_worker(HWND window, LPARAM slot) {
    if (FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr) != nullptr) {
        if (HWND worker = FindWindowExW(nullptr, window, L"WorkerW", nullptr)) {
            auto* result = reinterpret_cast<DesktopWorkerSlot*>(slot);
            result->found = true;
            result->window = worker;
        }
    }
    return TRUE;
}

HWND find_desktop_layer() {
    DesktopWorkerSlot slot;
    EnumWindows(find_desktop_worker, reinterpret_cast<LPARAM>(&slot));
    if (slot.found) return slot.window;
    if (HWND progman = FindWindowW(L"Progman", nullptr)) return FindWindowExW(progman, nullptr, L"WorkerW", nullptr);
    return nullptr;
}

bool attach_to_desktop(HWND overlay, const RectI& monitor) {
    HWND progman = FindWindowW(L"Progman", nullptr);
    if (progman == nullptr) return false;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(progman, SPAWN_WORKER_MESSAGE, 0x0D, 1, SMTO_NORMAL, 1000, &ignored);
    HWND worker = find_desktop_layer();
    if (worker == nullptr) return false;

    POINT origin{0, 0};
    ClientToScreen(worker, &origin);
    // A null answer is a failure only with an error set: it is also the old parent of a
    // window that had none.
    SetLastError(ERROR_SUCCESS);
    if (SetParent(overlay, worker) == nullptr && GetLastError() != ERROR_SUCCESS) return false;

    LONG_PTR style = GetWindowLongPtrW(overlay, GWL_STYLE);
    style = (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD | WS_VISIBLE;
    SetWindowLongPtrW(overlay, GWL_STYLE, style);
    SetWindowPos(overlay, nullptr, monitor.left - origin.x, monitor.top - origin.y, monitor.width(), monitor.height(),
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
    return true;
}

void keep_attached_to_desktop(HWND overlay, const RectI& monitor) {
    if (!IsWindow(overlay)) return;
    if (HWND worker = find_desktop_layer()) {
        if (GetParent(overlay) != worker) attach_to_desktop(overlay, monitor);
    }
    if (!IsWindowVisible(overlay)) ShowWindow(overlay, SW_SHOWNOACTIVATE);
}

}  // namespace tx
