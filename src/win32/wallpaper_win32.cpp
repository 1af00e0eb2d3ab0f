/*
 * Reads, sets and restores the desktop wallpaper through the shell's IDesktopWallpaper object,
 * with SystemParametersInfoW as the fallback for a single picture, and decodes picture files
 * through WIC. Each method that uses COM opens its own ComScope and creates its objects anew, so
 * no interface pointer outlives a call or crosses threads. What desktop_wallpaper collects (path,
 * monitors, fit, slideshow) is what restore_desktop_wallpaper later puts back.
 */
#include "win32/wallpaper_win32.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wincodec.h>

#include <string>
#include <vector>

#include "support/folders.h"
#include "win32/com.h"
#include "win32/processes.h"
#include "win32/wide.h"

namespace tx {
namespace {

// COM for the calling thread while it lives, undone only when this call did it: a thread
// that had its apartment keeps it.
class ComScope {
public:
    // On a thread that already has a single-threaded apartment this fails with RPC_E_CHANGED_MODE,
    // and the calls that follow use that apartment. S_FALSE, for an apartment of the same kind, is
    // a success that must be balanced, which SUCCEEDED covers.
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    // A copy would call CoUninitialize twice for one initialisation.
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT hr_;
};

// A text the shell allocated for the caller, freed when it goes.
struct TaskText {
    LPWSTR text = nullptr;
    // CoTaskMemFree accepts null, so a text that was not filled in needs no check.
    ~TaskText() { CoTaskMemFree(text); }
    std::string utf8() const { return text != nullptr ? narrow(std::wstring_view(text)) : std::string(); }
};

// The desktop wallpaper object; empty where the system has none (before Windows 8, Wine).
Com<IDesktopWallpaper> desktop_wallpaper_object() {
    Com<IDesktopWallpaper> desktop;
    if (FAILED(CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, __uuidof(IDesktopWallpaper),
                                desktop.put_void())))
        desktop.reset();
    return desktop;
}

WallpaperFit fit_of(DESKTOP_WALLPAPER_POSITION position) {
    switch (position) {
        case DWPOS_CENTER: return WallpaperFit::Centre;
        case DWPOS_TILE: return WallpaperFit::Tile;
        case DWPOS_STRETCH: return WallpaperFit::Stretch;
        case DWPOS_FIT: return WallpaperFit::Fit;
        case DWPOS_FILL: return WallpaperFit::Fill;
        case DWPOS_SPAN: return WallpaperFit::Span;
    }
    // Reached only for a value outside the named positions, for instance one a later system adds.
    return WallpaperFit::Fill;
}

DESKTOP_WALLPAPER_POSITION position_of(WallpaperFit fit) {
    switch (fit) {
        case WallpaperFit::Centre: return DWPOS_CENTER;
        case WallpaperFit::Tile: return DWPOS_TILE;
        case WallpaperFit::Stretch: return DWPOS_STRETCH;
        case WallpaperFit::Fit: return DWPOS_FIT;
        case WallpaperFit::Fill: return DWPOS_FILL;
        case WallpaperFit::Span: return DWPOS_SPAN;
    }
    return DWPOS_FILL;
}

// One picture on every monitor: through the object, else the classic call.
bool set_everywhere(IDesktopWallpaper* desktop, const std::wstring& path) {
    // A null monitor id means every monitor. When the object is absent or refuses, the classic
    // call stores the path in the user's profile and broadcasts the change.
    if (desktop != nullptr && SUCCEEDED(desktop->SetWallpaper(nullptr, path.c_str()))) return true;
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()),
                                 SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
}

// Each attached monitor's own picture; none unless every one of them could be read.
std::vector<MonitorWallpaper> monitor_wallpapers(IDesktopWallpaper& desktop) {
    std::vector<MonitorWallpaper> out;
    UINT count = 0;
    // An empty list makes the restore set the one path everywhere, so a half-read list is dropped
    // instead of leaving some monitors out.
    if (FAILED(desktop.GetMonitorDevicePathCount(&count))) return {};
    for (UINT i = 0; i < count; ++i) {
        TaskText id;
        if (FAILED(desktop.GetMonitorDevicePathAt(i, &id.text)) || id.text == nullptr) return {};
        // The list holds monitors that were attached once too: they have no rectangle.
        RECT rect{};
        // Compared with S_OK and not by SUCCEEDED, because S_FALSE also counts as success but
        // brings no usable rectangle.
        if (desktop.GetMonitorRECT(id.text, &rect) != S_OK) continue;
        TaskText path;
        if (FAILED(desktop.GetWallpaper(id.text, &path.text))) return {};
        out.push_back({id.utf8(), path.utf8()});
    }
    return out;
}

// The slideshow that runs, by its items' file system paths; none when none runs or an item
// has no such path.
std::optional<WallpaperSlideshow> running_slideshow(IDesktopWallpaper& desktop) {
    DESKTOP_SLIDESHOW_STATE state{};
    // Both bits are needed: DSS_SLIDESHOW says that one is configured, DSS_ENABLED that slideshows
    // are enabled.
    if (FAILED(desktop.GetStatus(&state)) || (state & DSS_ENABLED) == 0 || (state & DSS_SLIDESHOW) == 0)
        return std::nullopt;
    Com<IShellItemArray> items;
    DWORD count = 0;
    if (FAILED(desktop.GetSlideshow(items.put())) || !items || FAILED(items->GetCount(&count)) || count == 0)
        return std::nullopt;
    WallpaperSlideshow show;
    for (DWORD i = 0; i < count; ++i) {
        Com<IShellItem> item;
        TaskText path;
        if (FAILED(items->GetItemAt(i, item.put())) || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path.text)))
            return std::nullopt;
        show.items.push_back(path.utf8());
    }
    DESKTOP_SLIDESHOW_OPTIONS options{};
    UINT tick = 0;
    if (FAILED(desktop.GetSlideshowOptions(&options, &tick))) return std::nullopt;
    show.shuffle = (options & DSO_SHUFFLEIMAGES) != 0;
    show.interval_ms = tick;
    return show;
}

// Turns the saved paths back into an item array and hands it to the desktop. One path that no
// longer resolves refuses the whole slideshow before the desktop is touched, so it does not run
// with items missing.
bool set_slideshow(IDesktopWallpaper& desktop, const WallpaperSlideshow& show) {
    std::vector<PIDLIST_ABSOLUTE> lists;
    bool made = true;
    for (const std::string& item : show.items) {
        PIDLIST_ABSOLUTE list = ILCreateFromPathW(widen(item).c_str());
        if (list == nullptr) {
            made = false;
            break;
        }
        lists.push_back(list);
    }
    Com<IShellItemArray> items;
    bool ok = made &&
              SUCCEEDED(SHCreateShellItemArrayFromIDLists(static_cast<UINT>(lists.size()),
                                                          const_cast<PCIDLIST_ABSOLUTE_ARRAY>(lists.data()), items.put()));
    // Runs on success and failure alike: the lists made before a failed item must be freed too,
    // and the item array does not need them once it is made.
    for (PIDLIST_ABSOLUTE list : lists) ILFree(list);
    // Each step runs only if the one before succeeded, so SetSlideshow is not reached with an
    // array that could not be made.
    ok = ok &&
         SUCCEEDED(desktop.SetSlideshowOptions(show.shuffle ? DSO_SHUFFLEIMAGES : DESKTOP_SLIDESHOW_OPTIONS{}, show.interval_ms));
    return ok && SUCCEEDED(desktop.SetSlideshow(items.get()));
}

// Largest picture decoded: WIC copies through a 32-bit byte count.
constexpr UINT MAX_PICTURE_SIDE = 16384;

class Win32WallpaperSystem final : public WallpaperSystem {
public:
    ScreenSize screen_size() override {
        // These two metrics give the primary monitor's size in pixels, not that of the whole
        // virtual desktop.
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

    // Chains decoder, first frame and converter to get 32-bit RGBA whatever the file's own format.
    // WIC does the conversion while CopyPixels pulls the rows, so a damaged file may fail only
    // there, after the size was accepted.
    std::optional<DecodedPicture> decode_picture(const std::filesystem::path& file) override {
        // Declared before the interface pointers: locals are destroyed in reverse order, so the
        // pointers are released while COM is still initialised. The other methods rely on the same
        // order.
        const ComScope com;
        Com<IWICImagingFactory> factory;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IWICImagingFactory),
                                    factory.put_void())))
            return std::nullopt;
        Com<IWICBitmapDecoder> decoder;
        if (FAILED(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                      decoder.put())))
            return std::nullopt;
        Com<IWICBitmapFrameDecode> frame;
        if (FAILED(decoder->GetFrame(0, frame.put()))) return std::nullopt;
        Com<IWICFormatConverter> converter;
        if (FAILED(factory->CreateFormatConverter(converter.put()))) return std::nullopt;
        if (FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                         WICBitmapPaletteTypeCustom)))
            return std::nullopt;
        UINT width = 0, height = 0;
        if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > MAX_PICTURE_SIDE ||
            height > MAX_PICTURE_SIDE)
            return std::nullopt;
        DecodedPicture out;
        out.width = width;
        out.height = height;
        // A picture within the side limit can still need a gigabyte, so a failed allocation is
        // reported as a picture that cannot be decoded instead of throwing to the caller.
        try {
            out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        } catch (...) {
            return std::nullopt;
        }
        // Rows are packed without padding: 1920 x 1080 has a stride of 7680 bytes and a buffer of
        // 8,294,400.
        if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.rgba.size()), out.rgba.data())))
            return std::nullopt;
        return out;
    }

    bool set_desktop_wallpaper(std::string_view path) override {
        const std::wstring wide = widen(path);
        const ComScope com;
        const Com<IDesktopWallpaper> desktop = desktop_wallpaper_object();
        return set_everywhere(desktop.get(), wide);
    }

    WallpaperFit wallpaper_fit() override {
        const ComScope com;
        const Com<IDesktopWallpaper> desktop = desktop_wallpaper_object();
        DESKTOP_WALLPAPER_POSITION position = DWPOS_FILL;
        if (!desktop || FAILED(desktop->GetPosition(&position))) return WallpaperFit::Fill;
        return fit_of(position);
    }

    std::optional<DesktopWallpaper> desktop_wallpaper() override {
        wchar_t buffer[1024] = {};
        // The classic path is read first because it needs no COM object; where there is none, the
        // result carries this path alone.
        if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, static_cast<UINT>(std::size(buffer)), buffer, 0))
            return std::nullopt;
        buffer[std::size(buffer) - 1] = 0;
        DesktopWallpaper out;
        out.path = narrow(std::wstring_view(buffer));
        const ComScope com;
        const Com<IDesktopWallpaper> desktop = desktop_wallpaper_object();
        if (!desktop) return out;
        // An empty list here does not fail the whole read: the path taken above still serves the
        // restore.
        out.monitors = monitor_wallpapers(*desktop.get());
        DESKTOP_WALLPAPER_POSITION position = DWPOS_FILL;
        if (SUCCEEDED(desktop->GetPosition(&position))) out.fit = fit_of(position);
        out.slideshow = running_slideshow(*desktop.get());
        return out;
    }

    bool restore_desktop_wallpaper(const DesktopWallpaper& wallpaper) override {
        const ComScope com;
        const Com<IDesktopWallpaper> desktop = desktop_wallpaper_object();
        bool ok = true;
        // The call stands before "&& ok" in each step, so a step runs even when an earlier one
        // failed; the other way round, one failure would skip the rest of the restore.
        if (desktop && wallpaper.fit) ok = SUCCEEDED(desktop->SetPosition(position_of(*wallpaper.fit))) && ok;
        if (wallpaper.monitors.empty()) {
            ok = set_everywhere(desktop.get(), widen(wallpaper.path)) && ok;
        } else if (desktop) {
            for (const MonitorWallpaper& m : wallpaper.monitors)
                ok = SUCCEEDED(desktop->SetWallpaper(widen(m.monitor).c_str(), widen(m.path).c_str())) && ok;
        } else {
            // Only the one path can be set now: the first monitor's picture everywhere.
            ok = set_everywhere(nullptr, widen(wallpaper.monitors.front().path)) && ok;
        }
        // Last, so that it starts from the pictures just given back.
        if (desktop && wallpaper.slideshow) ok = set_slideshow(*desktop.get(), *wallpaper.slideshow) && ok;
        return ok;
    }

    bool world_running(std::string_view tray_class) override { return is_world_running(widen(tray_class)); }

    // The tx:: is needed: unqualified, the name would find this method and call itself without
    // end.
    void release_single_world() override { tx::release_single_world(); }

    // Polls the condition on the calling thread, at least about every 10 ms, and gives up at the
    // deadline. The condition is tested before the clock, so one that already holds succeeds even
    // with 0 seconds.
    bool wait_until(const std::function<bool()>& done, double seconds) override {
        // Seconds become milliseconds: 0.5 gives a deadline 500 ms from now.
        const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
        while (!done()) {
            if (GetTickCount64() >= until) return false;
            // Sent messages only: what is posted (the quit among it) stays queued.
            MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_SENDMESSAGE, 0);
            MSG msg;
            // PeekMessageW delivers pending sent messages to this thread's window procedures;
            // without it, another thread's SendMessage to one of its windows would block for the
            // whole wait. Those procedures therefore run inside this loop.
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        return true;
    }
};

}  // namespace

// One instance for the process, made on the first call; the language makes that initialisation
// happen once even when threads race. The class has no fields, so its callers share no state
// through it.
std::shared_ptr<WallpaperSystem> win32_wallpaper_system() {
    static const std::shared_ptr<WallpaperSystem> system = std::make_shared<Win32WallpaperSystem>();
    return system;
}

WallpaperPlaces win32_wallpaper_places() {
    WallpaperPlaces places;
    places.data_root = appdata_or_temp();
    places.appdata = appdata_folder();
    std::wstring module(MAX_PATH, L'\0');
    // A return equal to the buffer size means the path was cut, so the buffer doubles from 260
    // until it fits. An error, or no fit at 32768 characters or more, empties the string, and
    // exe_folder is then not assigned.
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
        if (n == 0) {
            module.clear();
            break;
        }
        if (n < module.size()) {
            // Cuts off the unused null characters, which would otherwise become part of the path.
            module.resize(n);
            break;
        }
        if (module.size() >= 32768) {
            module.clear();
            break;
        }
        module.resize(module.size() * 2);
    }
    if (!module.empty()) places.exe_folder = std::filesystem::path(module).parent_path();
    return places;
}

}  // namespace tx
