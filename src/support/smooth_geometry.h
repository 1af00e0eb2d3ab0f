// The arithmetic of the smooth drawing that the program's own windows share (home window,
// help box, launcher), apart from the GDI+ calls: how a picture is cropped to fill a
// rectangle, the arcs of a rounded rectangle and its outline, the bands of a plain vertical
// gradient, and DIPs to pixels.
#pragma once

#include <cstdint>

namespace tx {

// round(value x scale) pixels, saturating (a non-number gives 0).
std::int32_t dip_px(float value, float scale);
// A font height for CreateFont: -trunc(size x scale), saturating.
std::int32_t font_px(float size, float scale);

// The part of a picture (iw x ih pixels) drawn into a destination of dw x dh pixels so that
// it fills it with its proportions kept: the full height when the destination is narrower
// than the picture, else the full width, centred. Destination sides below 1 count as 1; a
// picture without size gives an empty crop.
struct PictureCrop {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
PictureCrop preview_crop(std::int32_t iw, std::int32_t ih, std::int32_t dw, std::int32_t dh);

// A rounded rectangle as four arcs of diameter `arc` in the box (x, y, w, h), floats in pixels.
struct RoundRectArcs {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float arc = 0.5f;
};
// The fill's arcs: diameter max(0.5, min(corner, w, h)), so that a corner larger than a side
// gives a fully rounded end.
RoundRectArcs round_rect_fill_arcs(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                   float corner);
// The outline's: the box inset by half the pen on every side, diameter max(0.5, min(corner -
// pen, w - pen, h - pen)), so that the stroke lies inside the filled shape.
RoundRectArcs round_rect_outline_arcs(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                      float corner, float pen);

// A plain vertical gradient in bands of round(2 x scale) pixels (1 below 2): band heights and
// the channel of the band d pixels below the top of a gradient `height` pixels high (heights
// below 2 count as 1), rounded and kept in 0..255.
std::int32_t gradient_band_height(float scale);
std::uint8_t gradient_channel(std::uint8_t top, std::uint8_t bottom, std::int32_t d, std::int32_t height);

// A colour lightened toward white by a fraction: each channel c becomes round(c + (255 - c) x f).
std::uint8_t lighten_channel(std::uint8_t c, float f);

}  // namespace tx
