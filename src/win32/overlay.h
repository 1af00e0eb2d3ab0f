// The overlays of a world process on Windows: per monitor a click-through window behind the
// desktop icons, presented through a DirectComposition swap chain with premultiplied alpha,
// and the topmost lift window made the same way. The Wine desktop test build presents the
// same drawing through colour-key layered windows instead (Wine has no DirectComposition).
#pragma once

#include <windows.h>
#include <dcomp.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/overlay.h"
#include "shell/displays.h"
#include "win32/gpu.h"

namespace tx {

// Never takes the focus, never takes a click: the pointer reaches the worlds through the
// mouse hook, and the desktop under the overlay keeps its clicks. It ignores WM_CLOSE (only
// the world ends its windows), and on WM_PAINT, which DirectComposition sends to every window
// it composed with a device that is lost, asks the window's composition device whether it is
// still valid.
LRESULT CALLBACK overlay_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Registers the overlay window class (overlays and lift windows share it); false on failure.
// Registered once by the world start-up, after the process became per-monitor DPI aware.
bool register_overlay_class(HINSTANCE instance, const std::wstring& class_name);

// EnumDisplayMonitors callback: appends the monitor's MonitorInfo to the std::vector that
// `list` points to, skipping a monitor whose information cannot be read.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list);
std::vector<MonitorInfo> enumerate_monitors();

// How the overlay and lift windows show their pictures. Composition is the program's own.
// ColourKey is for a system that cannot compose (the Wine desktop test build): the resolved
// picture is read back and blitted into a layered window whose key colour is see-through, so
// partial alpha shows as its colour over black, and a window made later cannot be lowered
// below the others by the system, so they are raised over it once when it is made.
enum class Presenter : std::uint8_t { Composition, ColourKey };

// What one window shows through: the composition swap chain and tree (or the read-back and
// the window's pixels), the 4-sample target and the vertex buffer. Released in one fixed order.
struct WindowSurface {
    Presenter presenter = Presenter::Composition;
    HWND window = nullptr;  // the window drawn into; not owned
    Com<IDXGISwapChain1> swap_chain;
    RenderTarget target;
    Com<IDCompositionTarget> composition_target;
    Com<IDCompositionVisual> visual;
    Com<IDCompositionDevice> composition_device;
    VertexStore vertices;
    ReadBack read;                      // ColourKey only
    std::vector<std::uint32_t> pixels;  // ColourKey only: the window's picture, rows top down
    bool composition_lost = false;      // its composition device said it is no longer valid

    // Swap chain, target texture, target view, vertex buffer, composition target, visual,
    // composition device, read-back, pixels.
    void release();
};

// The window's extended style and see-through attributes for the presenter.
DWORD overlay_ex_style(Presenter presenter);
bool make_see_through(HWND window, Presenter presenter);

// The target of the window's pixel size and what presents it: the swap chain with the
// composition tree that shows it in the window (topmost among the window's visuals), or the
// read-back and the pixels. On failure nothing is kept.
HRESULT create_window_surface(Gpu& gpu, HWND window, std::int32_t width, std::int32_t height, Presenter presenter,
                              WindowSurface& out);

// Clears and draws into the surface's target, resolves it and presents it in the window. An
// empty mesh clears the window and still presents. A surface whose composition device is lost,
// or a device that counts as removed, gives DXGI_ERROR_DEVICE_REMOVED.
HRESULT render_display(Gpu& gpu, WindowSurface& surface, std::span<const Vertex> mesh, std::span<const Vertex> over,
                       float scale);

// The window procedure finds the surface it shows through the window's user data; set once the
// surface has its place for the window's life, cleared before the window goes.
void bind_window_surface(HWND window, WindowSurface* surface);

// The names a world's overlays carry.
struct OverlayNames {
    std::wstring class_name;  // the row's overlay class, shared by the overlays and lift windows
    std::wstring title;       // the overlay window's title, the world's display name; lift windows have none
};
OverlayNames overlay_names_for(const WorldRow& row);

class Win32OverlayHost final : public OverlayHost {
public:
    // `gpu` is the device made at start-up; every overlay keeps the device it was made on.
    Win32OverlayHost(std::shared_ptr<Gpu> gpu, ShaderNames shader_names, OverlayNames names,
                     Presenter presenter = Presenter::Composition);

    std::vector<MonitorInfo> monitors() override;
    std::unique_ptr<Overlay> create_overlay(const MonitorInfo& monitor) override;
    std::optional<float> monitor_scale(const MonitorInfo& monitor) override;
    bool renew_device_if_lost() override;

    const std::shared_ptr<Gpu>& gpu() const { return gpu_; }

private:
    std::shared_ptr<Gpu> gpu_;
    ShaderNames shader_names_;
    OverlayNames names_;
    Presenter presenter_;
    bool renewal_failed_ = false;  // a renewal of this loss failed and was logged
    OverlayFailureLog failures_;   // what the log was told of the overlays that could not be made
};

}  // namespace tx
