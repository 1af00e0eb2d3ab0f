#include "win32/smooth_draw.h"

#include <shlwapi.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/pictures.h"
#include "support/smooth_geometry.h"

namespace tx {
namespace {

namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

std::once_flag g_gdiplus_once;
std::atomic<bool> g_gdiplus_ready{false};  // written once under g_gdiplus_once

gp::ARGB argb(COLORREF c, std::uint8_t alpha = 255) {
    return static_cast<gp::ARGB>(alpha) << 24 | static_cast<gp::ARGB>(GetRValue(c)) << 16 |
           static_cast<gp::ARGB>(GetGValue(c)) << 8 | static_cast<gp::ARGB>(GetBValue(c));
}

// A path of four arcs, closed; null when GDI+ cannot make one.
gp::GpPath* round_rect_path(const RoundRectArcs& a) {
    gp::GpPath* path = nullptr;
    if (flat::GdipCreatePath(gp::FillModeAlternate, &path) != gp::Ok) return nullptr;
    flat::GdipAddPathArc(path, a.x, a.y, a.arc, a.arc, 180.0f, 90.0f);
    flat::GdipAddPathArc(path, a.x + a.w - a.arc, a.y, a.arc, a.arc, 270.0f, 90.0f);
    flat::GdipAddPathArc(path, a.x + a.w - a.arc, a.y + a.h - a.arc, a.arc, a.arc, 0.0f, 90.0f);
    flat::GdipAddPathArc(path, a.x, a.y + a.h - a.arc, a.arc, a.arc, 90.0f, 90.0f);
    flat::GdipClosePathFigure(path);
    return path;
}

void fill_rect_alpha(GpGraphics* graphics, const RECT& r, COLORREF colour, std::uint8_t alpha) {
    gp::GpSolidFill* brush = nullptr;
    if (flat::GdipCreateSolidFill(argb(colour, alpha), &brush) != gp::Ok) return;
    flat::GdipFillRectangleI(graphics, brush, r.left, r.top, r.right - r.left, r.bottom - r.top);
    flat::GdipDeleteBrush(brush);
}

// One icon taken at 256 px: the GDI+ bitmap lives on `pixels`, so both stay together. Entries
// are never evicted; a failed load keeps no bitmap and is not tried again.
struct IconEntry {
    gp::GpBitmap* bitmap = nullptr;
    std::vector<std::uint8_t> pixels;
};
// One decoded preview with the stream it was decoded from, which GDI+ reads for as long as
// the image lives.
struct PreviewEntry {
    gp::GpBitmap* image = nullptr;
    IStream* stream = nullptr;
};

// Per thread, made on first use and kept to the thread's end without being released: the
// caches only ever grow to seven icons and six pictures, and releasing GDI+ objects while the
// process tears down is what must not happen.
std::unordered_map<std::uint16_t, IconEntry>& icon_cache() {
    thread_local auto* cache = new std::unordered_map<std::uint16_t, IconEntry>();
    return *cache;
}
std::unordered_map<std::string, PreviewEntry>& preview_cache() {
    thread_local auto* cache = new std::unordered_map<std::string, PreviewEntry>();
    return *cache;
}

constexpr int CACHED_ICON_SIZE = 256;

IconEntry load_icon_entry(std::uint16_t icon_id) {
    IconEntry entry;
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon_id), IMAGE_ICON,
                                               CACHED_ICON_SIZE, CACHED_ICON_SIZE, LR_DEFAULTCOLOR));
    if (icon == nullptr) return entry;
    ICONINFO info{};
    const BOOL have_info = GetIconInfo(icon, &info);
    DestroyIcon(icon);
    if (!have_info) return entry;
    BITMAP bm{};
    const bool sized = info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof bm, &bm) == sizeof bm &&
                       bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmWidth <= 1024 && bm.bmHeight <= 1024;
    bool read = false;
    if (sized) {
        entry.pixels.assign(static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight) * 4, 0);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = bm.bmWidth;
        bi.bmiHeader.biHeight = -bm.bmHeight;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        read = screen != nullptr && GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight),
                                              entry.pixels.data(), &bi, DIB_RGB_COLORS) == bm.bmHeight;
        if (screen != nullptr) ReleaseDC(nullptr, screen);
    }
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    if (!read) {
        entry.pixels.clear();
        return entry;
    }
    // An icon without alpha channel has every alpha byte 0: it is meant opaque, not invisible.
    bool any_alpha = false;
    for (std::size_t i = 3; i < entry.pixels.size() && !any_alpha; i += 4) any_alpha = entry.pixels[i] != 0;
    if (!any_alpha)
        for (std::size_t i = 3; i < entry.pixels.size(); i += 4) entry.pixels[i] = 255;
    if (flat::GdipCreateBitmapFromScan0(bm.bmWidth, bm.bmHeight, bm.bmWidth * 4, PixelFormat32bppARGB,
                                        entry.pixels.data(), &entry.bitmap) != gp::Ok) {
        entry.bitmap = nullptr;
        entry.pixels.clear();
    }
    return entry;
}

PreviewEntry load_preview_entry(const std::string& key) {
    PreviewEntry entry;
    const std::span<const std::uint8_t> jpeg = preview_jpeg(key);
    if (jpeg.empty() || jpeg.size() > UINT_MAX) return entry;
    IStream* stream = SHCreateMemStream(jpeg.data(), static_cast<UINT>(jpeg.size()));
    if (stream == nullptr) return entry;
    gp::GpBitmap* image = nullptr;
    if (flat::GdipCreateBitmapFromStream(stream, &image) != gp::Ok || image == nullptr) {
        stream->Release();
        return entry;
    }
    entry.image = image;
    entry.stream = stream;
    return entry;
}

std::string ascii_lower(std::string_view key) {
    std::string out(key);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Selects a GDI object for a scope and selects the previous one back.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;
    ~Selected() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

bool ensure_gdiplus() {
    std::call_once(g_gdiplus_once, [] {
        gp::GdiplusStartupInput input;  // version 1, no debug callback, background thread, codecs
        ULONG_PTR token = 0;
        g_gdiplus_ready.store(gp::GdiplusStartup(&token, &input, nullptr) == gp::Ok);
    });
    return g_gdiplus_ready.load();
}

bool gdiplus_ready() { return g_gdiplus_ready.load(); }

SmoothGraphics& SmoothGraphics::operator=(SmoothGraphics&& other) noexcept {
    if (this != &other) {
        if (graphics_ != nullptr) flat::GdipDeleteGraphics(graphics_);
        graphics_ = other.graphics_;
        other.graphics_ = nullptr;
    }
    return *this;
}

SmoothGraphics::~SmoothGraphics() {
    if (graphics_ != nullptr) flat::GdipDeleteGraphics(graphics_);
}

SmoothGraphics gdip_graphics(HDC dc) {
    if (dc == nullptr || !ensure_gdiplus()) return {};
    GpGraphics* graphics = nullptr;
    if (flat::GdipCreateFromHDC(dc, &graphics) != gp::Ok || graphics == nullptr) return {};
    flat::GdipSetSmoothingMode(graphics, gp::SmoothingModeAntiAlias);
    flat::GdipSetInterpolationMode(graphics, gp::InterpolationModeHighQualityBicubic);
    flat::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHalf);
    return SmoothGraphics(graphics);
}

void gdip_round_rect(GpGraphics* graphics, const RECT& rect, std::int32_t corner, COLORREF fill,
                     std::optional<COLORREF> outline, float pen_width) {
    if (graphics == nullptr) return;
    const float c = static_cast<float>(corner);
    if (gp::GpPath* path = round_rect_path(round_rect_fill_arcs(rect.left, rect.top, rect.right, rect.bottom, c))) {
        gp::GpSolidFill* brush = nullptr;
        if (flat::GdipCreateSolidFill(argb(fill), &brush) == gp::Ok) {
            flat::GdipFillPath(graphics, brush, path);
            flat::GdipDeleteBrush(brush);
        }
        flat::GdipDeletePath(path);
    }
    if (outline) gdip_round_outline(graphics, rect, corner, *outline, pen_width);
}

void gdip_round_outline(GpGraphics* graphics, const RECT& rect, std::int32_t corner, COLORREF outline, float pen_width) {
    if (graphics == nullptr) return;
    const RoundRectArcs a = round_rect_outline_arcs(rect.left, rect.top, rect.right, rect.bottom,
                                                    static_cast<float>(corner), pen_width);
    if (gp::GpPath* path = round_rect_path(a)) {
        gp::GpPen* pen = nullptr;
        if (flat::GdipCreatePen1(argb(outline), pen_width, gp::UnitPixel, &pen) == gp::Ok) {
            flat::GdipDrawPath(graphics, pen, path);
            flat::GdipDeletePen(pen);
        }
        flat::GdipDeletePath(path);
    }
}

void gdip_fill_gradient(GpGraphics* graphics, const RECT& rect, COLORREF colour, std::uint8_t top_alpha,
                        std::uint8_t bottom_alpha) {
    if (graphics == nullptr || rect.bottom <= rect.top || rect.right <= rect.left) return;
    const gp::Point from(rect.left, rect.top), to(rect.left, rect.bottom);
    gp::GpLineGradient* brush = nullptr;
    if (flat::GdipCreateLineBrushI(&from, &to, argb(colour, top_alpha), argb(colour, bottom_alpha),
                                   gp::WrapModeTileFlipXY, &brush) != gp::Ok)
        return;
    flat::GdipFillRectangleI(graphics, brush, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    flat::GdipDeleteBrush(brush);
}

bool draw_icon_cached(GpGraphics* graphics, std::uint16_t icon_id, std::int32_t x, std::int32_t y, std::int32_t size) {
    if (graphics == nullptr || size <= 0) return false;
    auto& cache = icon_cache();
    auto found = cache.find(icon_id);
    if (found == cache.end()) found = cache.emplace(icon_id, load_icon_entry(icon_id)).first;
    if (found->second.bitmap == nullptr) return false;
    return flat::GdipDrawImageRectI(graphics, found->second.bitmap, x, y, size, size) == gp::Ok;
}

bool draw_world_preview(GpGraphics* graphics, std::string_view key, const RECT& rect, std::int32_t radius,
                        std::uint8_t dim_alpha) {
    if (graphics == nullptr || !ensure_gdiplus()) return false;
    auto& cache = preview_cache();
    const std::string lower = ascii_lower(key);
    auto found = cache.find(lower);
    if (found == cache.end()) found = cache.emplace(lower, load_preview_entry(lower)).first;
    gp::GpBitmap* image = found->second.image;
    if (image == nullptr) return false;
    UINT iw = 0, ih = 0;
    flat::GdipGetImageWidth(image, &iw);
    flat::GdipGetImageHeight(image, &ih);
    if (iw == 0 || ih == 0 || iw > INT32_MAX || ih > INT32_MAX) return false;

    const std::int32_t dw = std::max<std::int32_t>(rect.right - rect.left, 1);
    const std::int32_t dh = std::max<std::int32_t>(rect.bottom - rect.top, 1);
    const PictureCrop crop = preview_crop(static_cast<std::int32_t>(iw), static_cast<std::int32_t>(ih), dw, dh);

    gp::GraphicsState state = 0;
    flat::GdipSaveGraphics(graphics, &state);
    if (radius > 0) {
        RoundRectArcs arcs = round_rect_fill_arcs(rect.left, rect.top, rect.left + dw, rect.top + dh, 0.0f);
        arcs.arc = std::max(0.5f, std::min({2.0f * static_cast<float>(radius), static_cast<float>(dw),
                                            static_cast<float>(dh)}));
        if (gp::GpPath* path = round_rect_path(arcs)) {
            flat::GdipSetClipPath(graphics, path, gp::CombineModeIntersect);
            flat::GdipDeletePath(path);
        }
    }
    // Edge pixels sampled from outside the crop repeat the picture instead of fading into
    // transparency, which would leave a faint seam along the rectangle's edges.
    gp::GpImageAttributes* attributes = nullptr;
    if (flat::GdipCreateImageAttributes(&attributes) == gp::Ok)
        flat::GdipSetImageAttributesWrapMode(attributes, gp::WrapModeTileFlipXY, 0, FALSE);
    const bool drawn = flat::GdipDrawImageRectRectI(graphics, image, rect.left, rect.top, dw, dh, crop.x, crop.y,
                                                    crop.width, crop.height, gp::UnitPixel, attributes, nullptr,
                                                    nullptr) == gp::Ok;
    if (attributes != nullptr) flat::GdipDisposeImageAttributes(attributes);
    if (drawn && dim_alpha > 0) fill_rect_alpha(graphics, RECT{rect.left, rect.top, rect.left + dw, rect.top + dh}, 0, dim_alpha);
    flat::GdipRestoreGraphics(graphics, state);
    return drawn;
}

void fill_round_rect(HDC dc, float scale, const RECT& rect, COLORREF fill, std::optional<COLORREF> outline,
                     std::int32_t corner) {
    if (SmoothGraphics g = gdip_graphics(dc)) {
        gdip_round_rect(g.get(), rect, corner, fill, outline, std::max(scale, 1.0f));
        return;
    }
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, outline.value_or(fill));
    {
        Selected b(dc, brush), p(dc, pen);
        RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, corner, corner);
    }
    if (pen != nullptr) DeleteObject(pen);
    if (brush != nullptr) DeleteObject(brush);
}

void fill_ellipse(HDC dc, const RECT& box, COLORREF fill) {
    if (SmoothGraphics g = gdip_graphics(dc)) {
        gp::GpSolidFill* brush = nullptr;
        if (flat::GdipCreateSolidFill(argb(fill), &brush) == gp::Ok) {
            flat::GdipFillEllipseI(g.get(), brush, box.left, box.top, box.right - box.left, box.bottom - box.top);
            flat::GdipDeleteBrush(brush);
        }
        return;
    }
    HBRUSH brush = CreateSolidBrush(fill);
    {
        Selected b(dc, brush), p(dc, GetStockObject(NULL_PEN));
        // Without a pen Ellipse leaves the right and bottom edge: one more pixel each way.
        Ellipse(dc, box.left, box.top, box.right + 1, box.bottom + 1);
    }
    if (brush != nullptr) DeleteObject(brush);
}

void draw_line(HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, COLORREF colour,
               std::int32_t width) {
    if (SmoothGraphics g = gdip_graphics(dc)) {
        gp::GpPen* pen = nullptr;
        if (flat::GdipCreatePen1(argb(colour), static_cast<float>(width), gp::UnitPixel, &pen) == gp::Ok) {
            if (width > 1) {
                flat::GdipSetPenStartCap(pen, gp::LineCapRound);
                flat::GdipSetPenEndCap(pen, gp::LineCapRound);
            }
            flat::GdipDrawLineI(g.get(), pen, x1, y1, x2, y2);
            flat::GdipDeletePen(pen);
        }
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    {
        Selected p(dc, pen);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
    }
    if (pen != nullptr) DeleteObject(pen);
}

void fill_vertical_gradient(HDC dc, float scale, const RECT& rect, COLORREF top, COLORREF bottom) {
    const std::int32_t height = rect.bottom - rect.top;
    if (height <= 0 || rect.right <= rect.left) return;
    const std::int32_t band = gradient_band_height(scale);
    for (std::int32_t d = 0; d < height; d += band) {
        const COLORREF c = colorref(gradient_channel(GetRValue(top), GetRValue(bottom), d, height),
                               gradient_channel(GetGValue(top), GetGValue(bottom), d, height),
                               gradient_channel(GetBValue(top), GetBValue(bottom), d, height));
        HBRUSH brush = CreateSolidBrush(c);
        if (brush == nullptr) continue;
        const RECT r{rect.left, rect.top + d, rect.right, std::min(rect.top + d + band, rect.bottom)};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
}

void draw_icon(HDC dc, std::uint16_t icon_id, std::int32_t x, std::int32_t y, std::int32_t size) {
    if (SmoothGraphics g = gdip_graphics(dc))
        if (draw_icon_cached(g.get(), icon_id, x, y, size)) return;
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon_id));
    if (icon != nullptr) DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
}

UiFont::UiFont(float size, float scale, int weight)
    : font_(CreateFontW(font_px(size, scale), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                        L"Segoe UI")) {}

UiFont::~UiFont() {
    if (font_ != nullptr) DeleteObject(font_);
}

std::int32_t measure_text(HDC dc, HFONT font, std::wstring_view text, std::int32_t width, UINT format) {
    Selected f(dc, font);
    RECT r{0, 0, width, 10000};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_NOPREFIX);
    return r.bottom - r.top;
}

std::int32_t draw_text_block(HDC dc, HFONT font, COLORREF colour, std::wstring_view text, std::int32_t x,
                             std::int32_t y, std::int32_t width, UINT format) {
    Selected f(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT r{x, y, x + width, y + 4000};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_NOPREFIX);
    const std::int32_t height = r.bottom - r.top;
    r = RECT{x, y, x + width, y + height};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
    return height;
}

void draw_text_centered(HDC dc, HFONT font, COLORREF colour, std::wstring_view text, const RECT& rect) {
    draw_text_in(dc, font, colour, text, rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void draw_text_in(HDC dc, HFONT font, COLORREF colour, std::wstring_view text, const RECT& rect, UINT format) {
    Selected f(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, TRANSPARENT);
    RECT r = rect;
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format | DT_NOPREFIX);
}

OffscreenDc::OffscreenDc(HDC like, std::int32_t width, std::int32_t height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    dc_ = CreateCompatibleDC(like);
    if (dc_ == nullptr) return;
    bitmap_ = CreateCompatibleBitmap(like, width_, height_);
    if (bitmap_ == nullptr) {
        DeleteDC(dc_);
        dc_ = nullptr;
        return;
    }
    previous_ = SelectObject(dc_, bitmap_);
}

OffscreenDc::~OffscreenDc() {
    if (dc_ != nullptr) {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

}  // namespace tx
