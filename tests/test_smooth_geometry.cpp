#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/smooth_geometry.h"

namespace {

struct CropCase {
    std::int32_t iw, ih, dw, dh;
    tx::PictureCrop want;
    const char* what;
};

}  // namespace

// The crop keeps the picture's proportions and centres on it; a wrong branch or a rounding
// the other way shows as a stretched or shifted header.
TEST(SmoothGeometry, PreviewCrop) {
    const CropCase cases[] = {
        {960, 500, 1000, 500, {0, 10, 960, 480}, "twice as wide as high: full width, rows 10..489"},
        {960, 500, 520, 250, {0, 19, 960, 461}, "the home header at 100 %: full width"},
        {960, 500, 232, 130, {34, 0, 892, 500}, "a launcher card, narrower than the picture: full height"},
        {960, 500, 960, 500, {0, 0, 960, 500}, "the same proportions: the whole picture"},
        {960, 500, 0, -5, {230, 0, 500, 500}, "sides below 1 count as 1 (a square)"},
        {0, 500, 100, 100, {0, 0, 0, 0}, "a picture without width"},
        {960, 0, 100, 100, {0, 0, 0, 0}, "a picture without height"},
        {960, 500, std::numeric_limits<std::int32_t>::max(), 1, {0, 250, 960, 0}, "an extreme destination does not overflow"},
    };
    for (const CropCase& c : cases) {
        const tx::PictureCrop got = tx::preview_crop(c.iw, c.ih, c.dw, c.dh);
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
        EXPECT_GE(got.x, 0) << c.what;
        EXPECT_LE(got.x + got.width, std::max(c.iw, 0)) << c.what;
        EXPECT_LE(got.y + got.height, std::max(c.ih, 0)) << c.what;
    }
}

// The arcs never exceed a side (a pill, not a bulge) and never vanish; the outline sits half
// a pen inside the fill.
TEST(SmoothGeometry, RoundRectArcs) {
    const tx::RoundRectArcs pill = tx::round_rect_fill_arcs(10, 20, 110, 48, 100.0f);
    EXPECT_FLOAT_EQ(pill.arc, 28.0f);  // limited by the height: fully round ends
    EXPECT_FLOAT_EQ(pill.x, 10.0f);
    EXPECT_FLOAT_EQ(pill.w, 100.0f);
    EXPECT_FLOAT_EQ(tx::round_rect_fill_arcs(0, 0, 100, 100, 14.0f).arc, 14.0f);
    EXPECT_FLOAT_EQ(tx::round_rect_fill_arcs(0, 0, 100, 100, 0.0f).arc, 0.5f);
    EXPECT_FLOAT_EQ(tx::round_rect_fill_arcs(0, 0, 0, 0, 9.0f).arc, 0.5f);  // an empty box still has a path

    const tx::RoundRectArcs line = tx::round_rect_outline_arcs(0, 0, 100, 40, 14.0f, 2.0f);
    EXPECT_FLOAT_EQ(line.x, 1.0f);
    EXPECT_FLOAT_EQ(line.y, 1.0f);
    EXPECT_FLOAT_EQ(line.w, 98.0f);
    EXPECT_FLOAT_EQ(line.h, 38.0f);
    EXPECT_FLOAT_EQ(line.arc, 12.0f);
    EXPECT_FLOAT_EQ(tx::round_rect_outline_arcs(0, 0, 100, 40, 1.0f, 2.0f).arc, 0.5f);
}

// Bands run from the top colour at offset 0 toward the bottom colour, rounded, within 0..255;
// a gradient one pixel high does not divide by zero.
TEST(SmoothGeometry, GradientBands) {
    EXPECT_EQ(tx::gradient_band_height(1.0f), 2);
    EXPECT_EQ(tx::gradient_band_height(1.5f), 3);
    EXPECT_EQ(tx::gradient_band_height(0.6f), 1);
    EXPECT_EQ(tx::gradient_band_height(0.7f), 1);  // round(1.4) is 1: below 2
    EXPECT_EQ(tx::gradient_channel(10, 87, 0, 250), 10);
    EXPECT_EQ(tx::gradient_channel(10, 87, 125, 250), 49);  // 48.5 rounds up
    EXPECT_EQ(tx::gradient_channel(87, 10, 250, 250), 10);
    EXPECT_EQ(tx::gradient_channel(0, 255, 500, 250), 255);  // past the end is kept in range
    EXPECT_EQ(tx::gradient_channel(0, 255, 1, 1), 255);
    EXPECT_EQ(tx::gradient_channel(0, 255, 1, 0), 255);
}

TEST(SmoothGeometry, PixelsAndFonts) {
    EXPECT_EQ(tx::dip_px(520.0f, 1.5f), 780);
    EXPECT_EQ(tx::dip_px(22.0f, 1.25f), 28);  // 27.5 rounds away from zero
    EXPECT_EQ(tx::dip_px(std::nanf(""), 1.0f), 0);
    EXPECT_EQ(tx::dip_px(3e9f, 1.0f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(tx::font_px(13.0f, 1.25f), -16);  // truncated, not rounded
    EXPECT_EQ(tx::font_px(30.0f, 1.5f), -45);
    EXPECT_EQ(tx::lighten_channel(102, 0.25f), 140);  // 140.25
    EXPECT_EQ(tx::lighten_channel(255, 0.25f), 255);
    EXPECT_EQ(tx::lighten_channel(0, 0.25f), 64);  // 63.75
}
