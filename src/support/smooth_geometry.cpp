/*
 * Computes pixel sizes, crop rectangles, corner arcs and gradient colours as plain arithmetic,
 * without drawing or keeping state. Integer products and differences that could overflow are
 * formed in 64 bits, and colours in double before they are clamped to a byte. The outline arcs are
 * derived from the fill arcs.
 */
#include "support/smooth_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tx {

std::int32_t dip_px(float value, float scale) {
    return saturate_cast<std::int32_t>(std::round(static_cast<double>(value) * static_cast<double>(scale)));
}

std::int32_t font_px(float size, float scale) {
    // A negative height asks CreateFont for character height, not cell height. Size 9 at scale
    // 1.25 gives -11.
    return -saturate_cast<std::int32_t>(static_cast<double>(size) * static_cast<double>(scale));
}

PictureCrop preview_crop(std::int32_t iw, std::int32_t ih, std::int32_t dw, std::int32_t dh) {
    if (iw <= 0 || ih <= 0) return {};
    const std::int64_t w = std::max(dw, 1), h = std::max(dh, 1);
    PictureCrop crop;
    // In 64 bits: the cross products of two i32 sides do not overflow.
    if (w * ih < h * iw) {
        // A 1600 x 900 picture in a 400 x 400 destination keeps height 900 and gets width 400 *
        // 900 / 400 = 900, with x = 350.
        crop.height = ih;
        crop.width = static_cast<std::int32_t>(w * ih / h);
    } else {
        crop.width = iw;
        crop.height = static_cast<std::int32_t>(h * iw / w);
    }
    crop.x = (iw - crop.width) / 2;
    crop.y = (ih - crop.height) / 2;
    return crop;
}

RoundRectArcs round_rect_fill_arcs(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                   float corner) {
    RoundRectArcs a;
    a.x = static_cast<float>(left);
    a.y = static_cast<float>(top);
    a.w = static_cast<float>(std::int64_t{right} - left);
    a.h = static_cast<float>(std::int64_t{bottom} - top);
    // The lower bound also covers an empty or inverted box, whose w or h is zero or negative.
    a.arc = std::max(0.5f, std::min({corner, a.w, a.h}));
    return a;
}

RoundRectArcs round_rect_outline_arcs(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                      float corner, float pen) {
    RoundRectArcs a = round_rect_fill_arcs(left, top, right, bottom, corner);
    a.x += pen / 2.0f;
    a.y += pen / 2.0f;
    a.w -= pen;
    a.h -= pen;
    // The diameter shrinks by the pen as the box does: corner 12 with pen 2 gives 10, if the sides
    // allow it.
    a.arc = std::max(0.5f, std::min({corner - pen, a.w, a.h}));
    return a;
}

std::int32_t gradient_band_height(float scale) {
    const std::int32_t band = dip_px(2.0f, scale);
    // Also turns zero and negative results into 1, so a band always has height.
    return band < 2 ? 1 : band;
}

std::uint8_t gradient_channel(std::uint8_t top, std::uint8_t bottom, std::int32_t d, std::int32_t height) {
    const double h = height < 2 ? 1.0 : static_cast<double>(height);
    // From 0 to 200 over height 10, d = 5 gives 100. The bottom colour itself is reached at d =
    // height.
    const double v = std::round(top + (static_cast<double>(bottom) - top) * static_cast<double>(d) / h);
    return static_cast<std::uint8_t>(clampd(v, 0.0, 255.0));
}

std::uint8_t lighten_channel(std::uint8_t c, float f) {
    const double v = std::round(c + (255.0 - c) * static_cast<double>(f));
    return static_cast<std::uint8_t>(clampd(v, 0.0, 255.0));
}

}  // namespace tx
