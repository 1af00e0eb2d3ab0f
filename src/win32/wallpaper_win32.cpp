#include "win32/wallpaper_win32.h"

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>
#include <wincodec.h>

#include <string>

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
    ComScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT hr_;
};

// Largest picture decoded: WIC copies through a 32-bit byte count.
constexpr UINT MAX_PICTURE_SIDE = 16384;

class Win32WallpaperSystem final : public WallpaperSystem {
public:
    ScreenSize screen_size() override {
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

    std::optional<DecodedPicture> decode_picture(const std::filesystem::path& file) override {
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
        try {
            out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        } catch (...) {
            return std::nullopt;
        }
        if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.rgba.size()), out.rgba.data())))
            return std::nullopt;
        return out;
    }

    bool set_desktop_wallpaper(std::string_view path) override {
        const std::wstring wide = widen(path);
        {
            const ComScope com;
            Com<IDesktopWallpaper> desktop;
            if (SUCCEEDED(CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, __uuidof(IDesktopWallpaper),
                                           desktop.put_void())) &&
                SUCCEEDED(desktop->SetWallpaper(nullptr, wide.c_str())))
                return true;
        }
        return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(wide.c_str()),
                                     SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
    }

    WallpaperFit wallpaper_fit() override {
        const ComScope com;
        Com<IDesktopWallpaper> desktop;
        DESKTOP_WALLPAPER_POSITION position = DWPOS_FILL;
        if (FAILED(CoCreateInstance(CLSID_DesktopWallpaper, nullptr, CLSCTX_ALL, __uuidof(IDesktopWallpaper),
                                    desktop.put_void())) ||
            FAILED(desktop->GetPosition(&position)))
            return WallpaperFit::Fill;
        switch (position) {
            case DWPOS_CENTER: return WallpaperFit::Centre;
            case DWPOS_TILE: return WallpaperFit::Tile;
            case DWPOS_STRETCH: return WallpaperFit::Stretch;
            case DWPOS_FIT: return WallpaperFit::Fit;
            case DWPOS_FILL: return WallpaperFit::Fill;
            case DWPOS_SPAN: return WallpaperFit::Span;
        }
        return WallpaperFit::Fill;
    }

    std::optional<std::string> desktop_wallpaper() override {
        wchar_t buffer[1024] = {};
        if (!SystemParametersInfoW(SPI_GETDESKWALLPAPER, static_cast<UINT>(std::size(buffer)), buffer, 0))
            return std::nullopt;
        buffer[std::size(buffer) - 1] = 0;
        return narrow(std::wstring_view(buffer));
    }

    bool world_running(std::string_view tray_class) override { return is_world_running(widen(tray_class)); }

    void release_single_world() override { tx::release_single_world(); }

    bool wait_until(const std::function<bool()>& done, double seconds) override {
        const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
        while (!done()) {
            if (GetTickCount64() >= until) return false;
            // Sent messages only: what is posted (the quit among it) stays queued.
            MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_SENDMESSAGE, 0);
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<WallpaperSystem> win32_wallpaper_system() {
    static const std::shared_ptr<WallpaperSystem> system = std::make_shared<Win32WallpaperSystem>();
    return system;
}

WallpaperPlaces win32_wallpaper_places() {
    WallpaperPlaces places;
    places.data_root = appdata_or_temp();
    places.appdata = appdata_folder();
    std::wstring module(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
        if (n == 0) {
            module.clear();
            break;
        }
        if (n < module.size()) {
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
