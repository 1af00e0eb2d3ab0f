// The Windows side of the displays that runs without DirectComposition: the monitor list,
// the overlay window class, an overlay that cannot be composed leaving nothing behind, a device
// that counts as removed made anew, the desktop layer against stand-in Progman and WorkerW
// windows, and the placement of the program's own windows. Prints one "ok <what>" or "FAIL <what>: <detail>"
// line per check; exits with the failure count.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "probe_checks.h"
#include "shell/displays.h"
#include "win32/desktop_layer.h"
#include "win32/overlay.h"
#include "win32/window_placement.h"

using namespace tx;

namespace {

std::string rect_text(const RECT& r) {
    char text[80];
    std::snprintf(text, sizeof(text), "(%ld, %ld, %ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// The probe's own row: its overlay class is "ProbeOverlay", its shader source "probe.hlsl".
constexpr WorldRow PROBE_ROW = world_row(WorldKind::Verdel, "probe", "probe", "Probe", "", "Probe", "probe.hlsl", 0, {},
                                         true, HoverRule{});
const wchar_t* const OVERLAY_CLASS = L"ProbeOverlay";

// The stand-in Progman counts the shell's private request to make its WorkerW, and makes it
// (as its child) when it has none, as Explorer does.
struct StandIn {
    HWND progman = nullptr;
    int requests = 0;
    bool request_args_right = true;
    bool makes_worker = true;
    int destroy_notices = 0;  // WM_PARENTNOTIFY of a child's destruction, to a stand-in WorkerW
} g_stand_in;

HWND make_window(const wchar_t* cls, HWND parent, DWORD style) {
    return CreateWindowExW(0, cls, L"", style, 0, 0, 1280, 800, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK progman_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == 0x052C) {
        ++g_stand_in.requests;
        g_stand_in.request_args_right = g_stand_in.request_args_right && w == 0x0D && l == 1;
        if (g_stand_in.makes_worker && FindWindowExW(window, nullptr, L"WorkerW", nullptr) == nullptr) {
            HWND worker = CreateWindowExW(0, L"WorkerW", L"", WS_CHILD | WS_VISIBLE, 0, 0, 1280, 800, window, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
            SetWindowPos(worker, nullptr, -1280, 0, 2560, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

LRESULT CALLBACK worker_proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_PARENTNOTIFY && LOWORD(w) == WM_DESTROY) ++g_stand_in.destroy_notices;
    return DefWindowProcW(window, message, w, l);
}

bool register_class(const wchar_t* name, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

bool is_child_of(HWND window, HWND parent) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    return GetParent(window) == parent && (style & WS_CHILD) != 0 && (style & WS_POPUP) == 0;
}

HWND make_probe_overlay() {
    return CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, OVERLAY_CLASS, L"", WS_POPUP, 0, 0,
                           100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void monitors_and_class() {
    const std::vector<MonitorInfo> monitors = enumerate_monitors();
    bool sane = !monitors.empty();
    for (const MonitorInfo& m : monitors) {
        sane = sane && m.monitor.width() > 0 && m.monitor.height() > 0 && m.scale > 0.0f && m.handle != 0 &&
               m.work.left >= m.monitor.left && m.work.bottom <= m.monitor.bottom;
    }
    char text[96] = "no monitor";
    if (!monitors.empty())
        std::snprintf(text, sizeof(text), "%d x %d at %.2f", monitors[0].monitor.width(), monitors[0].monitor.height(),
                      monitors[0].scale);
    probe::report(sane, "the monitors are listed with their rectangles, work areas and scales", text);

    probe::report(register_overlay_class(GetModuleHandleW(nullptr), OVERLAY_CLASS), "the overlay class registers");
    HWND overlay = make_probe_overlay();
    probe::report(overlay != nullptr && SendMessageW(overlay, WM_NCHITTEST, 0, MAKELPARAM(10, 10)) == HTTRANSPARENT &&
              SendMessageW(overlay, WM_MOUSEACTIVATE, 0, 0) == MA_NOACTIVATE,
          "an overlay answers every hit test with HTTRANSPARENT and never activates");
    SendMessageW(overlay, WM_CLOSE, 0, 0);
    probe::report(IsWindow(overlay) != FALSE, "a close asked of an overlay leaves it (only the world ends its windows)");
    DestroyWindow(overlay);
}

// Without DirectComposition (Wine) an overlay cannot be made; the host must say so and
// leave no window of its own behind.
void overlay_without_composition() {
    const ShaderNames shader_names = shader_names_for(PROBE_ROW);
    const OverlayNames names = overlay_names_for(PROBE_ROW);
    probe::report(shader_names.source_name == "probe.hlsl" && shader_names.caption == L"Probe" &&
                      names.class_name == OVERLAY_CLASS && names.title == L"Probe",
                  "the shader and overlay names are the row's shader, overlay class and display name");
    auto gpu = std::make_shared<Gpu>();
    if (FAILED(Gpu::create(shader_names, *gpu))) {
        probe::report(false, "the Gpu for the overlay host", "not made");
        return;
    }
    Win32OverlayHost host(gpu, shader_names, names);
    const std::vector<MonitorInfo> monitors = host.monitors();
    const std::vector<MonitorDisplay> displays = create_monitor_displays(host, monitors, "C:\\", WorldFileRule{});
    const bool stray = FindWindowW(OVERLAY_CLASS, nullptr) != nullptr;
    if (displays.empty()) {
        probe::report(!stray, "an overlay that cannot be composed is refused and leaves no window behind");
    } else {
        probe::report(!stray || displays.size() == monitors.size(), "overlays are composed on every monitor");
    }
    // Which step refuses: the composition swap chain (E_NOTIMPL on Wine), not the window.
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_NOREDIRECTIONBITMAP, OVERLAY_CLASS, L"", WS_POPUP, 0, 0, 64,
                                  64, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    WindowSurface surface;
    const HRESULT hr = create_window_surface(*gpu, window, 64, 64, Presenter::Composition, surface);
    char text[32];
    std::snprintf(text, sizeof(text), "0x%08lx", static_cast<unsigned long>(hr));
    probe::report(window != nullptr && (hr == E_NOTIMPL) == displays.empty() && (hr == E_NOTIMPL || SUCCEEDED(hr)),
          "the composition swap chain is what decides", text);
    surface.release();
    DestroyWindow(window);
    probe::report(host.renew_device_if_lost() && host.gpu() == gpu, "a device that is not lost is kept");
    gpu->removed = true;
    probe::report(host.renew_device_if_lost() && host.gpu() != gpu && !host.gpu()->lost(),
                  "a device that counts as removed is made anew");
}

// The desktop layer against stand-in Progman and WorkerW windows: the layouts of the desktop
// before and after Progman is asked for its layer, a restart of the desktop's shell, Explorer
// moving its layer, and Windows 11 24H2's Progman that holds the icon view and its layer.
void desktop_layer() {
    if (FindWindowW(L"Progman", nullptr) != nullptr) {
        probe::report(false, "desktop layer stand-ins", "this desktop already has a Progman window");
        return;
    }
    HWND first = make_probe_overlay();
    const RectI left_monitor{-1280, 0, 0, 1024};
    const RectI primary{0, 0, 1280, 800};
    probe::report(attach_to_desktop(first, left_monitor) == LayerAttach::NoShell && GetParent(first) == nullptr,
          "without Progman the overlay stays a top-level window over the bare desktop");

    register_class(L"Progman", progman_proc);
    register_class(L"WorkerW", worker_proc);
    register_class(L"SHELLDLL_DefView", DefWindowProcW);
    // Shown, as Explorer's are: a hidden layer is no layer.
    g_stand_in.progman = make_window(L"Progman", nullptr, WS_POPUP | WS_VISIBLE);

    probe::report(attach_to_desktop(first, left_monitor) == LayerAttach::InLayer && g_stand_in.requests == 1 &&
              g_stand_in.request_args_right,
          "Progman without a layer is asked for its WorkerW");
    HWND worker = FindWindowExW(g_stand_in.progman, nullptr, L"WorkerW", nullptr);
    probe::report(worker != nullptr && is_child_of(first, worker), "and the overlay becomes the WorkerW's child");
    RECT r{};
    GetWindowRect(first, &r);
    probe::report(r.left == -1280 && r.top == 0 && r.right == 0 && r.bottom == 1024,
          "the overlay covers its monitor left of the primary one", rect_text(r));
    HWND second = make_probe_overlay();
    probe::report(attach_to_desktop(second, primary) == LayerAttach::InLayer && g_stand_in.requests == 1,
          "with the layer there Progman is not asked again");
    GetWindowRect(second, &r);
    probe::report(is_child_of(second, worker) && r.left == 0 && r.top == 0 && r.right == 1280 && r.bottom == 800,
          "an overlay's position is made relative to the WorkerW's screen origin", rect_text(r));

    // The desktop's shell restarts: a new WorkerW is the layer now.
    HWND restarted = make_window(L"WorkerW", g_stand_in.progman, WS_CHILD | WS_VISIBLE);
    SetWindowPos(restarted, HWND_TOP, -1280, 0, 2560, 1024, SWP_NOACTIVATE);
    ShowWindow(second, SW_HIDE);
    keep_attached_to_desktop(second, primary);
    GetWindowRect(second, &r);
    const bool shown = IsWindowVisible(second) != FALSE;
    probe::report(is_child_of(second, restarted) && shown && g_stand_in.requests == 1 && r.left == 0 && r.right == 1280,
          "after a restart of the desktop the overlay moves to the new WorkerW and shows again", rect_text(r));
    probe::report(keep_attached_to_desktop(second, primary) == LayerAttach::InLayer && is_child_of(second, restarted),
          "an attached overlay is left where it is");

    // The layer hidden: a world in it could not be seen, so it counts as none (its overlay takes
    // no presses), and Progman is not asked again within seconds; shown, it is the layer again.
    ShowWindow(restarted, SW_HIDE);
    probe::report(keep_attached_to_desktop(second, primary) == LayerAttach::NoLayer && g_stand_in.requests == 1,
                  "a hidden layer counts as none, and Progman is asked again only after a while");
    ShowWindow(restarted, SW_SHOWNA);
    probe::report(keep_attached_to_desktop(second, primary) == LayerAttach::InLayer && is_child_of(second, restarted),
                  "shown again, it is the layer again");

    // Monitors rearranged: Explorer moves its layer, and the overlay with it off its monitor.
    SetWindowPos(restarted, nullptr, -1000, 120, 2560, 1024, SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(second, &r);
    const bool moved = r.left != 0;
    keep_attached_to_desktop(second, primary);
    GetWindowRect(second, &r);
    probe::report(moved && r.left == 0 && r.top == 0 && r.right == 1280 && r.bottom == 800,
          "a layer that Explorer moved: the overlay is put back over its monitor", rect_text(r));
    probe::report(GetForegroundWindow() != second && GetForegroundWindow() != first, "attaching never activates the overlay");
    probe::report(keep_attached_to_desktop(nullptr, RectI{}) == LayerAttach::Refused, "a window that is gone is left alone");

    // No layer at all, and Progman makes none: asked again only after a while.
    DestroyWindow(first);
    DestroyWindow(second);
    DestroyWindow(restarted);
    DestroyWindow(worker);
    g_stand_in.makes_worker = false;
    HWND third = make_probe_overlay();
    const int requests = g_stand_in.requests;
    probe::report(attach_to_desktop(third, primary) == LayerAttach::NoLayer && GetParent(third) == nullptr,
          "without a layer the overlay stays a top-level window (that takes no presses)");
    keep_attached_to_desktop(third, primary);
    probe::check(g_stand_in.requests == requests, "and Progman is not asked again within seconds (%d requests)",
                 g_stand_in.requests - requests);

    // Windows 11 24H2: the icon view in Progman, the layer Progman's own WorkerW child; a
    // top-level WorkerW is not it.
    make_window(L"SHELLDLL_DefView", g_stand_in.progman, WS_CHILD | WS_VISIBLE);
    HWND layer = make_window(L"WorkerW", g_stand_in.progman, WS_CHILD | WS_VISIBLE);
    HWND stray = make_window(L"WorkerW", nullptr, WS_POPUP);
    SetWindowPos(stray, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    keep_attached_to_desktop(third, primary);
    probe::report(is_child_of(third, layer), "24H2: the overlay goes into Progman's WorkerW, not a top-level one");

    // An overlay that goes is no message Explorer's thread must answer: it never notifies its
    // parent (a window of the probe's own style does, so the stand-in would hear one).
    HWND overlay = CreateWindowExW(overlay_ex_style(Presenter::ColourKey), OVERLAY_CLASS, L"", WS_POPUP, 0, 0, 100,
                                   100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND plain = make_probe_overlay();
    attach_to_desktop(overlay, primary);
    attach_to_desktop(plain, primary);
    g_stand_in.destroy_notices = 0;
    DestroyWindow(overlay);
    const int from_overlay = g_stand_in.destroy_notices;
    DestroyWindow(plain);
    probe::check(is_child_of(third, layer) && from_overlay == 0 && g_stand_in.destroy_notices == 1,
                 "a destroyed overlay sends its layer no WM_PARENTNOTIFY (%d; the probe's plain window %d)", from_overlay,
                 g_stand_in.destroy_notices - from_overlay);

    DestroyWindow(third);
    DestroyWindow(stray);
    DestroyWindow(g_stand_in.progman);
}

void placement() {
    register_class(L"ProbeFrame", DefWindowProcW);
    // A caption without a sizing frame: the system does not hold such a window to the
    // screen's size, so a window taller than the work area can be tried.
    HWND window = CreateWindowExW(0, L"ProbeFrame", L"placement", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    RECT client{}, frame{};
    place_window_scaled(window, 520, 740, 1.0f, POINT{40, 30});
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    probe::report(client.right == 520 && client.bottom == 740 && frame.left == 40 && frame.top == 30,
          "a window gets the client size in DIPs at the given position", rect_text(client) + " " + rect_text(frame));

    place_window_scaled(window, 520, 740, 1.5f);
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    const bool taller = frame.bottom - frame.top > info.rcWork.bottom - info.rcWork.top;
    probe::report(client.right == 780 && client.bottom == 1110, "520 x 740 DIPs at 150 % are 780 x 1110 client pixels",
          rect_text(client));
    probe::report(frame.right - frame.left > 780 && frame.bottom - frame.top > 1110, "the frame and caption are added",
          rect_text(frame));
    probe::report(!taller || frame.top == info.rcWork.top,
          "a window taller than the work area is placed with its top at the work area's top", rect_text(frame));
    const int centre = info.rcWork.left + ((info.rcWork.right - info.rcWork.left) - (frame.right - frame.left)) / 2;
    probe::report(frame.left == centre, "it is centred across the work area", rect_text(frame));

    set_dark_title_bar(window, 0xFF201E1E);
    probe::report(IsWindow(window) != FALSE, "a dark title bar request on a system without it fails quietly");
    DestroyWindow(window);
}

}  // namespace

int wmain() {
    monitors_and_class();
    overlay_without_composition();
    desktop_layer();
    placement();
    return probe::failures;
}
