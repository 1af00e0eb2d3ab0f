#include "win32/desktop_layer.h"

#include <optional>
#include <string>

#include "support/log.h"
#include "win32/desktop_win32.h"

namespace tx {

namespace {

// Progman's private request to create the WorkerW behind the desktop icons.
constexpr UINT SPAWN_WORKER_MESSAGE = 0x052C;
// Long enough for a responsive Explorer to make its layer; the UI thread waits no longer.
constexpr UINT SPAWN_WORKER_TIMEOUT_MS = 200;

// The UI thread's alone.
std::optional<ULONGLONG> g_requested_at;
LayerLog g_layer_log;

bool holds_icon_view(HWND window) { return FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr) != nullptr; }

BOOL CALLBACK collect_top_window(HWND window, LPARAM tree_slot) {
    auto& tree = *reinterpret_cast<DesktopTree*>(tree_slot);
    wchar_t name[16] = {};
    // Only WorkerW windows and the one holding the icon view matter; the rest keep their place.
    const int length = GetClassNameW(window, name, 16);
    const bool worker = length == 7 && std::wstring_view(name, 7) == L"WorkerW";
    try {
        tree.top.push_back({window_id(window), worker, worker && holds_icon_view(window), !worker || IsWindowVisible(window) != FALSE});
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

HWND progman_window() { return FindWindowW(L"Progman", nullptr); }

void request_layer(HWND progman) {
    const ULONGLONG now = GetTickCount64();
    if (!layer_request_due(g_requested_at, now)) return;
    g_requested_at = now;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(progman, SPAWN_WORKER_MESSAGE, 0x0D, 1, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                        SPAWN_WORKER_TIMEOUT_MS, &ignored);
}

LayerAttach logged(LayerAttach attach) {
    const std::string_view line = layer_log_line(g_layer_log, attach);
    if (!line.empty()) log_line(line);
    return attach;
}

// Puts the overlay over its monitor in the layer unless it lies there already.
void place_in_layer(HWND overlay, HWND layer, const RectI& monitor) {
    POINT origin{0, 0};
    ClientToScreen(layer, &origin);
    RECT now{};
    if (GetWindowRect(overlay, &now) && now.left == monitor.left && now.top == monitor.top &&
        now.right == monitor.right && now.bottom == monitor.bottom)
        return;
    const RectI at = layer_placement(monitor, PointI{origin.x, origin.y});
    SetWindowPos(overlay, nullptr, at.left, at.top, at.width(), at.height(),
                 SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
}

LayerAttach parent_into(HWND overlay, HWND layer, const RectI& monitor) {
    // SetParent leaves WS_CHILD and WS_POPUP as they are: a top-level window becomes a child
    // with the styles of one before it is given its parent.
    const LONG_PTR style = GetWindowLongPtrW(overlay, GWL_STYLE);
    SetWindowLongPtrW(overlay, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
    // A null answer is a failure only with an error set: it is also the old parent of a
    // window that had none.
    SetLastError(ERROR_SUCCESS);
    if (SetParent(overlay, layer) == nullptr && GetLastError() != ERROR_SUCCESS) {
        SetWindowLongPtrW(overlay, GWL_STYLE, style);
        return LayerAttach::Refused;
    }
    place_in_layer(overlay, layer, monitor);
    return LayerAttach::InLayer;
}

}  // namespace

DesktopTree read_desktop_tree() {
    DesktopTree tree;
    HWND progman = progman_window();
    tree.progman = window_id(progman);
    if (progman != nullptr) {
        tree.progman_holds_icon_view = holds_icon_view(progman);
        HWND worker = FindWindowExW(progman, nullptr, L"WorkerW", nullptr);
        tree.progman_worker = window_id(worker);
        tree.progman_worker_visible = worker != nullptr && IsWindowVisible(worker) != FALSE;
    }
    EnumWindows(collect_top_window, reinterpret_cast<LPARAM>(&tree));
    return tree;
}

HWND find_desktop_layer() { return window_from_id(tx::find_desktop_layer(read_desktop_tree())); }

LayerAttach attach_to_desktop(HWND overlay, const RectI& monitor) {
    HWND progman = progman_window();
    if (progman == nullptr) return logged(LayerAttach::NoShell);
    HWND layer = find_desktop_layer();
    if (layer == nullptr) {
        request_layer(progman);
        layer = find_desktop_layer();
    }
    if (layer == nullptr) return logged(LayerAttach::NoLayer);
    return logged(parent_into(overlay, layer, monitor));
}

LayerAttach keep_attached_to_desktop(HWND overlay, const RectI& monitor) {
    if (IsWindow(overlay) == FALSE) return LayerAttach::Refused;
    LayerAttach attach = LayerAttach::InLayer;
    HWND layer = find_desktop_layer();
    if (layer != nullptr && GetParent(overlay) == layer) {
        place_in_layer(overlay, layer, monitor);
        logged(attach);
    } else {
        attach = attach_to_desktop(overlay, monitor);
    }
    if (!IsWindowVisible(overlay)) ShowWindow(overlay, SW_SHOWNOACTIVATE);
    return attach;
}

}  // namespace tx
