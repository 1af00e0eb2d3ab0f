// The overlays of a world process on Windows: per monitor a click-through window behind the
// desktop icons, presented through a DirectComposition swap chain with premultiplied alpha,
// and the topmost lift window made the same way.
#pragma once

#include <windows.h>
#include <dcomp.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/overlay.h"
#include "win32/gpu.h"

namespace tx {

// Never takes the focus, never takes a click: the pointer reaches the worlds through the
// mouse hook, and the desktop under the overlay keeps its clicks.
LRESULT CALLBACK overlay_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Registers the overlay window class (overlays and lift windows share it); false on failure.
// Registered once by the world start-up, after the process became per-monitor DPI aware.
bool register_overlay_class(HINSTANCE instance, const std::wstring& class_name);

// EnumDisplayMonitors callback: appends the monitor's MonitorInfo to the std::vector that
// `list` points to, skipping a monitor whose information cannot be read.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list);
std::vector<MonitorInfo> enumerate_monitors();

// What one window shows through: the composition swap chain and tree, the 4-sample target
// and the vertex buffer. Released in one fixed order.
struct WindowSurface {
    Com<IDXGISwapChain1> swap_chain;
    RenderTarget target;
    Com<IDCompositionTarget> composition_target;
    Com<IDCompositionVisual> visual;
    Com<IDCompositionDevice> composition_device;
    VertexStore vertices;

    // Swap chain, target texture, target view, vertex buffer, composition target, visual,
    // composition device.
    void release();
};

// The swap chain of the window's pixel size, the composition tree that shows it in the
// window (topmost among the window's visuals) and the target. On failure nothing is kept.
HRESULT create_window_surface(Gpu& gpu, HWND window, std::int32_t width, std::int32_t height, WindowSurface& out);

// Clears and draws into the surface's target, resolves it into the swap
// chain's back buffer and presents. An empty mesh clears the window and still presents.
HRESULT render_display(Gpu& gpu, WindowSurface& surface, std::span<const Vertex> mesh, std::span<const Vertex> over,
                       float scale);

// The names a world's overlays carry.
struct OverlayNames {
    std::wstring class_name;  // the row's overlay class, shared by the overlays and lift windows
    std::wstring title;       // the overlay window's title, the world's display name; lift windows have none
};
OverlayNames overlay_names_for(const WorldRow& row);

class Win32OverlayHost final : public OverlayHost {
public:
    // `gpu` is the device made at start-up; every overlay keeps the device it was made on.
    Win32OverlayHost(std::shared_ptr<Gpu> gpu, ShaderNames shader_names, OverlayNames names);

    std::vector<MonitorInfo> monitors() override;
    std::unique_ptr<Overlay> create_overlay(const MonitorInfo& monitor) override;
    void renew_device_if_lost() override;

    const std::shared_ptr<Gpu>& gpu() const { return gpu_; }

private:
    std::shared_ptr<Gpu> gpu_;
    ShaderNames shader_names_;
    OverlayNames names_;
};

}  // namespace tx
