// Smooth drawing for the program's own windows (the home window, the help box, the
// launcher): GDI+ through its flat API, started once per process, for what must look smooth
// (rounded rectangles, alpha gradients, icons at large sizes, the world pictures), and the
// plain GDI fallbacks the windows use where GDI+ does not run. The windows paint with GDI into
// an off-screen bitmap (OffscreenDc) and copy it once, so nothing flickers.
//
// Pictures are decoded and icons converted once per key and thread and cached for the life
// of the thread, so a paint every 16 ms only scales a cached bitmap.
#pragma once

#include <windows.h>
#include <objidl.h>  // IStream and PROPID, which gdiplus.h needs and the lean windows.h leaves out
#include <gdiplus.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tx {

using GpGraphics = Gdiplus::GpGraphics;

// Starts GDI+ the first time it is called in the process (any thread; later calls only read
// the outcome) and says whether it runs. GDI+ is never shut down.
bool ensure_gdiplus();
// Whether GDI+ was started successfully (false before the first ensure_gdiplus).
bool gdiplus_ready();

// A GDI+ graphics for one device context, deleted with this record. Empty when GDI+ does not
// run or the graphics cannot be made.
class SmoothGraphics {
public:
    SmoothGraphics() = default;
    explicit SmoothGraphics(GpGraphics* graphics) : graphics_(graphics) {}
    SmoothGraphics(const SmoothGraphics&) = delete;
    SmoothGraphics& operator=(const SmoothGraphics&) = delete;
    SmoothGraphics(SmoothGraphics&& other) noexcept : graphics_(other.graphics_) { other.graphics_ = nullptr; }
    SmoothGraphics& operator=(SmoothGraphics&& other) noexcept;
    ~SmoothGraphics();

    GpGraphics* get() const { return graphics_; }
    explicit operator bool() const { return graphics_ != nullptr; }

private:
    GpGraphics* graphics_ = nullptr;
};

// A graphics for the device context with the settings every smooth routine uses: smoothing
// AntiAlias, interpolation HighQualityBicubic, pixel offset Half.
SmoothGraphics gdip_graphics(HDC dc);

// A rounded rectangle (client pixels, right and bottom exclusive) filled, and outlined inside
// its edge with a pen of `pen_width` pixels when an outline colour is given. `corner` is the
// arc diameter, limited by the sides.
void gdip_round_rect(GpGraphics* graphics, const RECT& rect, std::int32_t corner, COLORREF fill,
                     std::optional<COLORREF> outline = std::nullopt, float pen_width = 1.0f);

// Only the outline of that rounded rectangle, inside its edge (the launcher's cards, whose
// picture lies between their fill and their outline).
void gdip_round_outline(GpGraphics* graphics, const RECT& rect, std::int32_t corner, COLORREF outline, float pen_width);

// The rectangle filled with one colour whose alpha runs from `top_alpha` at its top edge to
// `bottom_alpha` at its bottom edge.
void gdip_fill_gradient(GpGraphics* graphics, const RECT& rect, COLORREF colour, std::uint8_t top_alpha,
                        std::uint8_t bottom_alpha);

// The executable's icon resource `icon_id`, taken at 256 x 256 once and scaled to size x size
// pixels at (x, y); false when the icon cannot be loaded or drawn (draw it with DrawIconEx
// then). An icon without an alpha channel is drawn opaque.
bool draw_icon_cached(GpGraphics* graphics, std::uint16_t icon_id, std::int32_t x, std::int32_t y, std::int32_t size);

// The preview picture of a world key (compared after ASCII lower-casing: "Verdel" and
// "verdel" are one key) filling the rectangle, cropped to keep its proportions, clipped to
// corners of `radius` pixels when that is above 0 and darkened with black of `dim_alpha`;
// false when GDI+ does not run, the key has no picture, the picture cannot be decoded or the
// draw failed.
bool draw_world_preview(GpGraphics* graphics, std::string_view key, const RECT& rect, std::int32_t radius,
                        std::uint8_t dim_alpha);

// --- Drawing with a plain GDI fallback (each makes its own graphics for the device context) ---

// A rounded rectangle with `corner` as arc diameter; its outline, when given, is
// max(scale, 1) pixels wide. GDI: RoundRect with a one-pixel pen.
void fill_round_rect(HDC dc, float scale, const RECT& rect, COLORREF fill, std::optional<COLORREF> outline,
                     std::int32_t corner);
// A filled circle or ellipse in the box. GDI: Ellipse without outline.
void fill_ellipse(HDC dc, const RECT& box, COLORREF fill);
// A line of `width` pixels, with round ends when it is wider than 1.
void draw_line(HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, COLORREF colour,
               std::int32_t width);
// A vertical gradient in plain GDI bands of round(2 x scale) pixels.
void fill_vertical_gradient(HDC dc, float scale, const RECT& rect, COLORREF top, COLORREF bottom);
// The icon resource at size x size pixels: smooth from the cache, else DrawIconEx; nothing
// when it cannot be loaded.
void draw_icon(HDC dc, std::uint16_t icon_id, std::int32_t x, std::int32_t y, std::int32_t size);

// --- Text ("Segoe UI", ClearType), always without prefix characters ---

// A "Segoe UI" font of `size` DIPs at the scale (height -trunc(size x scale)) and weight,
// deleted with this record.
class UiFont {
public:
    UiFont(float size, float scale, int weight);
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;
    ~UiFont();
    HFONT get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// The height of the text wrapped (or not, by the flags) within `width` pixels.
std::int32_t measure_text(HDC dc, HFONT font, std::wstring_view text, std::int32_t width, UINT format);
// The text measured within (x, y, x + width, y + 4000) and drawn in the measured height, on a
// transparent background; gives that height.
std::int32_t draw_text_block(HDC dc, HFONT font, COLORREF colour, std::wstring_view text, std::int32_t x,
                             std::int32_t y, std::int32_t width, UINT format);
// One line centred in the rectangle both ways.
void draw_text_centered(HDC dc, HFONT font, COLORREF colour, std::wstring_view text, const RECT& rect);
// The text in the rectangle with the flags (plus DT_NOPREFIX), on a transparent background.
void draw_text_in(HDC dc, HFONT font, COLORREF colour, std::wstring_view text, const RECT& rect, UINT format);

// --- Off-screen painting ---

// A memory device context with a bitmap of the given size selected into it, for one paint;
// everything is released with the record. Empty (dc() null) when it cannot be made.
class OffscreenDc {
public:
    OffscreenDc(HDC like, std::int32_t width, std::int32_t height);
    OffscreenDc(const OffscreenDc&) = delete;
    OffscreenDc& operator=(const OffscreenDc&) = delete;
    ~OffscreenDc();
    HDC dc() const { return dc_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::int32_t width_ = 0, height_ = 0;
};

// COLORREF of three bytes.
constexpr COLORREF colorref(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | static_cast<COLORREF>(g) << 8 | static_cast<COLORREF>(b) << 16;
}

}  // namespace tx
