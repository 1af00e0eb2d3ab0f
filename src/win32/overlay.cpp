/*
 * Puts a click-through picture on each monitor's desktop and keeps it there as the device or the
 * desktop changes. Win32OverlayHost creates a window per monitor, attaches it to the desktop layer
 * and wraps it with its surface in a Win32Overlay, whose draws all go through render_display. That
 * draws the mesh into an off-screen target and then either presents it through a composition swap
 * chain or reads it back and copies it into a colour-key window. A loss of device or composition
 * comes back as a failed draw. Each overlay shares ownership of the device it was made on, so a
 * renewed device serves only overlays created afterwards.
 */
#include "win32/overlay.h"

#include <shellscalingapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "shell/desktop_layer.h"
#include "shell/displays.h"
#include "support/log.h"
#include "win32/desktop_layer.h"
#include "win32/wide.h"

namespace tx {

namespace {

RectI rect_of(const RECT& r) { return RectI{r.left, r.top, r.right, r.bottom}; }

// Creates a hidden popup without a parent. The class in names must have been registered already,
// or the call gives null. No surface is bound yet, so overlay_wnd_proc has to cope with a null
// pointer during creation.
HWND create_overlay_window(const OverlayNames& names, DWORD ex_style, const wchar_t* title, const RectI& at) {
    return CreateWindowExW(ex_style, names.class_name.c_str(), title, WS_POPUP, at.left, at.top, at.width(),
                           at.height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The visible top-level windows other than `own`, bottom first.
BOOL CALLBACK collect_visible_other(HWND window, LPARAM list) {
    // The first element of the list must be the caller's own window; it is what the others are
    // compared with. Returning TRUE keeps the enumeration going.
    auto* windows = reinterpret_cast<std::vector<HWND>*>(list);
    if (window != windows->front() && IsWindowVisible(window) != FALSE) windows->push_back(window);
    return TRUE;
}

// Where lowering a window does not reach the screen, every other visible window is raised
// over it instead, the bottom one first, so that they keep their order among themselves.
void raise_others_over(HWND own) {
    std::vector<HWND> windows{own};
    EnumWindows(collect_visible_other, reinterpret_cast<LPARAM>(&windows));
    // EnumWindows reports windows from the top down, so walking backwards raises the lowest first.
    // With {own, A, B} and A above B, i takes the values 2 and then 1: B is raised, then A, and A
    // ends above B again. Index 0, the window itself, is never reached.
    for (std::size_t i = windows.size(); i-- > 1;)
        SetWindowPos(windows[i], HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

// Owns one monitor's window with its surface, plus an optional second window, the lift, that can
// be shown above everything else. The windows hold raw pointers to the surface members, so an
// object must stay at its address for as long as it lives.
class Win32Overlay final : public Overlay {
public:
    Win32Overlay(std::shared_ptr<Gpu> gpu, const OverlayNames& names, Presenter presenter, const MonitorInfo& monitor,
                 HWND window, WindowSurface surface, DesktopPlace place)
        : gpu_(std::move(gpu)), names_(names), presenter_(presenter), monitor_(monitor), window_(window),
          surface_(std::move(surface)), place_(place) {
        // Binds the member, not the constructor's parameter, which has been moved from and is gone
        // once the constructor returns.
        bind_window_surface(window_, &surface_);
    }

    // The surface is unbound first, because DestroyWindow still sends messages to
    // overlay_wnd_proc, which would otherwise read it through the window.
    ~Win32Overlay() override {
        bind_window_surface(window_, nullptr);
        DestroyWindow(window_);
        surface_.release();
        drop_lift();
    }

    DrawOutcome draw(std::span<const Vertex> mesh, std::span<const Vertex> lift) override {
        return outcome_of(render_display(*gpu_, surface_, mesh, lift, monitor_.scale));
    }

    // False means that the window no longer exists, which can happen because a child window is
    // destroyed together with its parent. Otherwise the window is pushed down again and its
    // attachment to the desktop renewed, with the result kept for desktop_place.
    bool keep_at_bottom() override {
        if (IsWindow(window_) == FALSE) return false;
        SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        place_ = desktop_place_of(keep_attached_to_desktop(window_, monitor_.monitor));
        return true;
    }

    DesktopPlace desktop_place() const override { return place_; }

    // Builds a hidden topmost window of the given size; show_lift later moves it to the monitor.
    // False leaves the overlay with no lift at all, and draw_lift then reports a failure.
    bool make_lift(int width, int height) override {
        const RectI at{0, 0, width, height};
        HWND window = create_overlay_window(names_, overlay_ex_style(presenter_) | WS_EX_TOPMOST, L"", at);
        WindowSurface surface;
        // The steps stop at the first failure, so the surface is created only for a window that
        // exists and has its transparency set.
        bool made = window != nullptr && make_see_through(window, presenter_) &&
                    SUCCEEDED(create_window_surface(*gpu_, window, width, height, presenter_, surface));
        if (!made && window != nullptr) {
            DestroyWindow(window);
            window = nullptr;
        }
        // The old lift window goes whether or not the new one could be made.
        drop_lift();
        if (made) {
            lift_window_ = window;
            lift_surface_ = std::move(surface);
            // Must follow the move into lift_surface_: the window needs the address of the member,
            // and drop_lift has just unbound the previous one.
            bind_window_surface(lift_window_, &lift_surface_);
        }
        return made;
    }

    // Works while the lift is still hidden, so a finished picture can be ready before show_lift.
    // The lift's vertices are passed as the main mesh, with nothing over them.
    DrawOutcome draw_lift(std::span<const Vertex> lift) override {
        if (lift_window_ == nullptr) return DrawOutcome::Failed;
        return outcome_of(render_display(*gpu_, lift_surface_, lift, {}, monitor_.scale));
    }

    void show_lift() override {
        if (lift_window_ == nullptr) return;
        // Raises, places and shows the window in one call without activating it. The size was
        // fixed in make_lift, so the zeros are ignored through SWP_NOSIZE.
        SetWindowPos(lift_window_, HWND_TOPMOST, monitor_.monitor.left, monitor_.monitor.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    // Window and surface are kept, so the lift can be shown again without being rebuilt.
    void hide_lift() override {
        if (lift_window_ != nullptr) ShowWindow(lift_window_, SW_HIDE);
    }

private:
    // A failure is the device's loss when the device says it is gone.
    DrawOutcome outcome_of(HRESULT hr) const {
        // The device is asked only after a failure; a successful draw costs no query.
        return draw_outcome(static_cast<std::uint32_t>(hr), FAILED(hr) && gpu_->lost());
    }

    // Also works when there is no lift. As in the destructor, unbinding comes before the window is
    // destroyed, and the surface goes last.
    void drop_lift() {
        if (lift_window_ != nullptr) {
            bind_window_surface(lift_window_, nullptr);
            DestroyWindow(lift_window_);
        }
        lift_window_ = nullptr;
        lift_surface_.release();
    }

    // Declared first and therefore destroyed last, after the surfaces made on it. It also keeps
    // the old device alive when the host has already moved to a new one.
    std::shared_ptr<Gpu> gpu_;  // the device this overlay's objects were made on
    OverlayNames names_;
    Presenter presenter_;
    MonitorInfo monitor_;
    HWND window_ = nullptr;
    WindowSurface surface_;
    HWND lift_window_ = nullptr;
    WindowSurface lift_surface_;
    DesktopPlace place_;
};

// Checks at build time that the plain numbers equal the DXGI codes, since draw results are passed
// on as 32-bit values and not as HRESULT.
static_assert(RESULT_DEVICE_REMOVED == static_cast<std::uint32_t>(DXGI_ERROR_DEVICE_REMOVED) &&
              RESULT_DEVICE_HUNG == static_cast<std::uint32_t>(DXGI_ERROR_DEVICE_HUNG) &&
              RESULT_DEVICE_RESET == static_cast<std::uint32_t>(DXGI_ERROR_DEVICE_RESET) &&
              RESULT_DRIVER_INTERNAL == static_cast<std::uint32_t>(DXGI_ERROR_DRIVER_INTERNAL_ERROR));

}  // namespace

// Stores a plain pointer in the window and takes no ownership. It must be cleared or replaced
// before the surface is destroyed or moved, because overlay_wnd_proc follows it on every paint.
void bind_window_surface(HWND window, WindowSurface* surface) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(surface));
}

LRESULT CALLBACK overlay_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // This and the hit test below keep the overlay from taking focus or clicks.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return HTTRANSPARENT;
        // The default handling would destroy the window behind the back of the object that owns
        // it.
        case WM_CLOSE: return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Nothing is drawn here; the pair marks the window as valid. Without it Windows would
            // keep sending WM_PAINT.
            if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
            auto* surface = reinterpret_cast<WindowSurface*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            BOOL valid = TRUE;
            // A colour-key surface has no composition device and skips this check. For a composed
            // one the loss is only noted here, and the next render_display acts on it.
            if (surface != nullptr && surface->composition_device &&
                SUCCEEDED(surface->composition_device->CheckDeviceState(&valid)) && valid == FALSE)
                surface->composition_lost = true;
            return 0;
        }
        default: return DefWindowProcW(window, message, wparam, lparam);
    }
}

// Gives false when the class cannot be registered, which includes a second registration of the
// same name by the same module.
bool register_overlay_class(HINSTANCE instance, const std::wstring& class_name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = 0;
    wc.lpfnWndProc = overlay_wnd_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = class_name.c_str();
    if (wc.hCursor == nullptr) return false;
    return RegisterClassExW(&wc) != 0;
}

// Adds one monitor to the vector passed through the last parameter. It returns TRUE even for a
// monitor whose data cannot be read, so that one is left out and the rest are still visited.
BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    UINT dpi_x = 96, dpi_y = 96;
    // An unknown DPI counts as 96, which gives a scale of 1.0; 144 gives 1.5.
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) || dpi_x == 0) dpi_x = 96;
    MonitorInfo m;
    m.monitor = rect_of(info.rcMonitor);
    m.work = rect_of(info.rcWork);
    // The handle is kept as a plain number; monitor_scale turns it back into an HMONITOR.
    m.handle = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(monitor));
    m.scale = static_cast<float>(dpi_x) / 96.0f;
    reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(m);
    return TRUE;
}

std::vector<MonitorInfo> enumerate_monitors() {
    std::vector<MonitorInfo> list;
    EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

// Lets go of everything created for the window but leaves window and presenter as they are. The
// capacity is reset along with the vertex buffer, since it would otherwise describe room in a
// buffer that is gone.
void WindowSurface::release() {
    swap_chain.reset();
    target.texture.reset();
    target.view.reset();
    vertices.buffer.reset();
    vertices.capacity = 0;
    composition_target.reset();
    visual.reset();
    composition_device.reset();
    read.resolved.reset();
    read.staging.reset();
    pixels = {};
}

DWORD overlay_ex_style(Presenter presenter) {
    // Click-through (transparent) and never activated; a composed window needs no redirection
    // bitmap, a colour-key window is drawn into through its bitmap. As a child of Explorer's
    // layer an overlay's making and destroying would send the layer WM_PARENTNOTIFY, which
    // waits for Explorer's thread without a time-out: the overlays never notify.
    constexpr DWORD common = WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOPARENTNOTIFY;
    switch (presenter) {
        case Presenter::Composition: return common | WS_EX_NOREDIRECTIONBITMAP;
        case Presenter::ColourKey: return common;
    }
    return common;
}

// Must be called before the window is to be seen: a layered window stays invisible until its
// attributes have been set.
bool make_see_through(HWND window, Presenter presenter) {
    switch (presenter) {
        // The picture's own alpha decides what shows; the window itself is fully opaque.
        case Presenter::Composition: return SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA) != FALSE;
        // Pixels of exactly COLOUR_KEY are not shown; the others are fully opaque, so this
        // presenter has no soft edges.
        case Presenter::ColourKey: return SetLayeredWindowAttributes(window, COLOUR_KEY, 0, LWA_COLORKEY) != FALSE;
    }
    return false;
}

namespace {

// Everything is built in a local and moved out at the end, so a failure leaves the caller's
// surface untouched.
HRESULT create_keyed_surface(Gpu& gpu, HWND window, std::int32_t width, std::int32_t height, WindowSurface& out) {
    WindowSurface s;
    s.presenter = Presenter::ColourKey;
    s.window = window;
    if (const HRESULT hr = create_render_target(gpu, width, height, s.target); FAILED(hr)) return hr;
    if (const HRESULT hr = create_read_back(gpu, width, height, s.read); FAILED(hr)) return hr;
    // One value per pixel, without row padding. It starts as pure key colour, a picture in which
    // nothing shows.
    s.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), COLOUR_KEY);
    out = std::move(s);
    return S_OK;
}

HRESULT blit_keyed(WindowSurface& surface) {
    const std::int32_t width = surface.target.width, height = surface.target.height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(surface.window);
    if (dc == nullptr) return HRESULT_FROM_WIN32(GetLastError());
    // The result is the number of rows copied, so anything short of the full height counts as a
    // failure. Rows of 32-bit pixels are always a multiple of four bytes, as a DIB requires, so
    // the packed buffer can be used directly.
    const int lines = SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                                        static_cast<UINT>(height), surface.pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(surface.window, dc);
    return lines == height ? S_OK : E_FAIL;
}

// Copies the finished target from the device into main memory, converting each row to key colour
// or picture on the way, and then draws it into the window. If the read-back fails, nothing is
// copied and the window keeps its previous picture.
HRESULT present_keyed(Gpu& gpu, WindowSurface& surface) {
    const std::int32_t width = surface.target.width;
    std::uint32_t* pixels = surface.pixels.data();
    HRESULT hr = read_back_rows(gpu, surface.target, surface.read, [&](std::int32_t y, const std::uint8_t* row) {
        // Row y starts at pixel y * width: at a width of 1920, row 2 starts at 3840. The operands
        // are widened first so the product cannot overflow 32 bits.
        colour_key_row(row, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width);
    });
    if (FAILED(hr)) return hr;
    return blit_keyed(surface);
}

// Works on the pixels in main memory and through GDI alone, so it can blank the window when the
// device is gone.
void show_nothing(WindowSurface& surface) {
    if (surface.pixels.empty() || surface.pixels.front() == COLOUR_KEY) return;
    std::fill(surface.pixels.begin(), surface.pixels.end(), COLOUR_KEY);
    blit_keyed(surface);
}

}  // namespace

// Creates what render_display needs for one window at a fixed size in pixels. As with the keyed
// variant, the caller's surface is assigned only on success, and a half-built one releases its
// objects on return.
HRESULT create_window_surface(Gpu& gpu, HWND window, std::int32_t width, std::int32_t height, Presenter presenter,
                              WindowSurface& out) {
    if (presenter == Presenter::ColourKey) return create_keyed_surface(gpu, window, width, height, out);
    WindowSurface s;
    s.window = window;
    // Treats a call that reports success without delivering an object as a failure, so the later
    // steps can use the pointers without testing them.
    const auto made = [](HRESULT hr, const void* object) { return FAILED(hr) ? hr : (object ? S_OK : E_POINTER); };

    DXGI_SWAP_CHAIN_DESC1 desc{};
    desc.Width = static_cast<UINT>(width);
    desc.Height = static_cast<UINT>(height);
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.Stereo = FALSE;
    // A flip-model swap chain cannot be multisampled. Drawing therefore goes to a separate target,
    // which render_display resolves into the back buffer.
    desc.SampleDesc.Count = 1;
    desc.SampleDesc.Quality = 0;
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 2;
    desc.Scaling = DXGI_SCALING_STRETCH;
    desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
    // The colours must already be multiplied by their alpha; otherwise half-transparent edges
    // would come out too bright over the desktop.
    desc.AlphaMode = DXGI_ALPHA_MODE_PREMULTIPLIED;
    desc.Flags = 0;
    HRESULT hr = gpu.factory->CreateSwapChainForComposition(gpu.device.get(), &desc, nullptr, s.swap_chain.put());
    if (FAILED(hr = made(hr, s.swap_chain.get()))) return hr;

    hr = DCompositionCreateDevice(gpu.dxgi_device.get(), __uuidof(IDCompositionDevice), s.composition_device.put_void());
    if (FAILED(hr = made(hr, s.composition_device.get()))) return hr;
    // TRUE places the visual in front of the window's children.
    hr = s.composition_device->CreateTargetForHwnd(window, TRUE, s.composition_target.put());
    if (FAILED(hr = made(hr, s.composition_target.get()))) return hr;
    hr = s.composition_device->CreateVisual(s.visual.put());
    if (FAILED(hr = made(hr, s.visual.get()))) return hr;
    if (FAILED(hr = s.visual->SetContent(s.swap_chain.get()))) return hr;
    if (FAILED(hr = s.composition_target->SetRoot(s.visual.get()))) return hr;
    // The target, visual and content take effect only with this commit. Later frames need just a
    // Present, because the tree itself does not change.
    if (FAILED(hr = s.composition_device->Commit())) return hr;

    if (FAILED(hr = create_render_target(gpu, width, height, s.target))) return hr;
    out = std::move(s);
    return S_OK;
}

HRESULT render_display(Gpu& gpu, WindowSurface& surface, std::span<const Vertex> mesh, std::span<const Vertex> over,
                       float scale) {
    // A requested loss is handled like a real one. It sets the flag on the shared device, so every
    // surface drawn with that device reports the loss from then on.
    if (take_device_loss_request()) gpu.removed = true;
    // A lost composition device alone gives the same result as a lost graphics device, so the
    // caller sees one kind of loss for both.
    if (gpu.removed || surface.composition_lost) {
        // A reset takes the picture with it; the keyed window shows so much.
        if (surface.presenter == Presenter::ColourKey) show_nothing(surface);
        return DXGI_ERROR_DEVICE_REMOVED;
    }
    if (const HRESULT hr = draw_mesh(gpu, surface.target, surface.vertices, mesh, over, scale); FAILED(hr)) return hr;
    if (surface.presenter == Presenter::ColourKey) return present_keyed(gpu, surface);
    // With this swap chain, buffer 0 is always the one to be drawn next, so it is fetched afresh
    // for each frame and released on return.
    Com<ID3D11Texture2D> back_buffer;
    HRESULT hr = surface.swap_chain->GetBuffer(0, __uuidof(ID3D11Texture2D), back_buffer.put_void());
    if (SUCCEEDED(hr) && !back_buffer) hr = E_POINTER;
    if (FAILED(hr)) return hr;
    resolve_into(gpu, surface.target, back_buffer.get());
    // An interval of 0 presents without waiting for the vertical blank. The result is passed on,
    // since a device loss may first show up here.
    return surface.swap_chain->Present(0, 0);
}

OverlayNames overlay_names_for(const WorldRow& row) { return {widen(row.overlay_class.view()), widen(row.name)}; }

Win32OverlayHost::Win32OverlayHost(std::shared_ptr<Gpu> gpu, ShaderNames shader_names, OverlayNames names,
                                   Presenter presenter)
    : gpu_(std::move(gpu)), shader_names_(std::move(shader_names)), names_(std::move(names)), presenter_(presenter) {}

std::vector<MonitorInfo> Win32OverlayHost::monitors() { return enumerate_monitors(); }

// Creates, attaches and fills in the window while it is hidden, and shows it only when each step
// has succeeded. Returns null on failure, after which it may be called again for the same monitor.
std::unique_ptr<Overlay> Win32OverlayHost::create_overlay(const MonitorInfo& monitor) {
    const RectI& at = monitor.monitor;
    HWND window = create_overlay_window(names_, overlay_ex_style(presenter_), names_.title.c_str(), at);
    if (window == nullptr) return nullptr;
    const LayerAttach attach = attach_to_desktop(window, at);  // one it cannot attach stays a popup at the bottom
    WindowSurface surface;
    // GetLastError is read directly after the failed call; another API call in between could
    // replace the error.
    const HRESULT hr = make_see_through(window, presenter_)
                           ? create_window_surface(*gpu_, window, at.width(), at.height(), presenter_, surface)
                           : HRESULT_FROM_WIN32(GetLastError());
    if (FAILED(hr)) {
        char text[96];
        std::snprintf(text, sizeof(text), "overlay of a %d x %d monitor could not be made (0x%08lx)", at.width(),
                      at.height(), static_cast<unsigned long>(hr));
        // Tried again and again while it fails: the log hears of it once, and of a change.
        if (overlay_failure_is_news(failures_, monitor.handle, text)) log_line(text);
        // Nothing of a half-made overlay is used again; leave no stray window behind.
        DestroyWindow(window);
        return nullptr;
    }
    overlay_made(failures_, monitor.handle);
    // Shown without taking the focus, then put below the other windows.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    if (presenter_ == Presenter::ColourKey) raise_others_over(window);
    // The overlay receives its own share of the device, and with it the window and the surface,
    // which its destructor gives back.
    return std::make_unique<Win32Overlay>(gpu_, names_, presenter_, monitor, window, std::move(surface),
                                          desktop_place_of(attach));
}

// Unlike collect_monitor, this does not fall back to 96: an empty result tells the caller that the
// scale could not be read, for instance because the monitor is gone. A DPI of 120 gives 1.25.
std::optional<float> Win32OverlayHost::monitor_scale(const MonitorInfo& monitor) {
    UINT dpi_x = 0, dpi_y = 0;
    const auto handle = reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(monitor.handle));
    if (FAILED(GetDpiForMonitor(handle, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) || dpi_x == 0) return std::nullopt;
    return static_cast<float>(dpi_x) / 96.0f;
}

// True means that gpu_ can be used, either because it was not lost or because it has been
// replaced. Existing overlays keep drawing with the device they were made on, so they must be
// created again to use the new one.
bool Win32OverlayHost::renew_device_if_lost() {
    if (!gpu_->lost()) return true;
    auto fresh = std::make_shared<Gpu>();
    // While the adapter is away every try fails the same way: the first failure of a loss is logged.
    const bool made = SUCCEEDED(Gpu::create(shader_names_, *fresh, renewal_failed_));
    renewal_failed_ = !made;
    // Replaced only on success; after a failure gpu_ is still the lost device, so the next call
    // tries again.
    if (made) gpu_ = std::move(fresh);
    return made;
}

}  // namespace tx
