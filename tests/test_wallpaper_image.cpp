// The matching wallpaper's pictures: scaled to cover any screen shape, grained, shared out
// between workers without changing a byte, and written as the 24-bit BMP the desktop takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fake_wallpaper.h"
#include "shell/wallpaper_image.h"

namespace {

std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint32_t read16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

tx::GrainTable neutral_grain(std::uint32_t w, std::uint32_t h) {
    tx::GrainTable t;
    t.width = w;
    t.height = h;
    t.entries.assign(static_cast<std::size_t>(w) * h, tx::GrainEntry{4096, 0});
    return t;
}

TEST(WallpaperImage, PictureCoversEveryScreenShapeCentred) {
    // The edge case of the pictures: 1000 x 500 on 1920 x 1080 is scaled by 2.16 and about
    // 120 screen columns are cut at each side.
    const tx::CoverMap wide = tx::cover_map(1000, 500, 1920, 1080);
    EXPECT_NEAR(wide.k, 2.16f, 1e-5f);
    EXPECT_NEAR(wide.shift_x, 120.0f, 1e-3f);
    EXPECT_NEAR(wide.shift_y, 0.0f, 1e-3f);

    // The embedded pictures' size on 4:3, 16:9, 21:9 and portrait screens: one side fits
    // exactly, the other overflows evenly, and the screen's corners sample inside.
    const struct {
        std::uint32_t w, h;
    } screens[] = {{1024, 768}, {1920, 1080}, {3440, 1440}, {1080, 1920}, {1366, 768}, {1, 1}};
    for (const auto& s : screens) {
        const tx::CoverMap m = tx::cover_map(2752, 1536, s.w, s.h);
        const float covered_w = 2752.0f * m.k, covered_h = 1536.0f * m.k;
        EXPECT_GE(covered_w + 1e-2f, static_cast<float>(s.w)) << s.w << "x" << s.h;
        EXPECT_GE(covered_h + 1e-2f, static_cast<float>(s.h)) << s.w << "x" << s.h;
        EXPECT_TRUE(std::fabs(covered_w - s.w) < 1e-2f || std::fabs(covered_h - s.h) < 1e-2f) << s.w << "x" << s.h;
        EXPECT_NEAR(m.shift_x * 2.0f, covered_w - s.w, 1e-2f);
        EXPECT_NEAR(m.shift_y * 2.0f, covered_h - s.h, 1e-2f);
    }

    // A picture whose left half is red and right half blue: on a portrait screen only its
    // middle shows, and the centre of the screen is the seam between the halves.
    tx::DecodedPicture split = txtest::solid_picture(200, 100, 255, 0, 0);
    for (std::uint32_t y = 0; y < 100; ++y)
        for (std::uint32_t x = 100; x < 200; ++x) {
            split.rgba[(y * 200 + x) * 4 + 0] = 0;
            split.rgba[(y * 200 + x) * 4 + 2] = 255;
        }
    const tx::CoverMap portrait = tx::cover_map(200, 100, 50, 100);  // k = 1, 75 columns cut each side
    EXPECT_NEAR(portrait.k, 1.0f, 1e-6f);
    const tx::Rgbf left = tx::sample_cover(split, portrait, 0, 50), right = tx::sample_cover(split, portrait, 49, 50);
    EXPECT_NEAR(left.r, 1.0f, 1e-6f);
    EXPECT_NEAR(right.b, 1.0f, 1e-6f);
    const tx::Rgbf seam = tx::sample_cover(split, portrait, 24, 50);  // picture column 99.0: still red
    EXPECT_NEAR(seam.r, 1.0f, 1e-6f);
    const tx::Rgbf between = tx::sample_cover(split, tx::cover_map(200, 100, 400, 200), 199, 100);  // u = 99.25
    EXPECT_NEAR(between.r, 0.75f, 1e-5f);
    EXPECT_NEAR(between.b, 0.25f, 1e-5f);
}

TEST(WallpaperImage, ResampledRowsFadeAndGrain) {
    const tx::DecodedPicture a = txtest::solid_picture(40, 30, 200, 100, 0);
    const tx::DecodedPicture b = txtest::solid_picture(17, 9, 0, 100, 200);
    const std::uint32_t w = 33, h = 21;
    std::vector<std::uint8_t> out(w * h * 4, 7);
    tx::resample_rows(a, nullptr, 0.0f, {}, neutral_grain(w, h), out, 0, h);
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 255);
    tx::resample_rows(a, &b, 0.25f, {}, neutral_grain(w, h), out, 0, h);
    const std::size_t last = (w * h - 1) * 4;
    EXPECT_EQ(out[last + 0], 150);  // 200 + (0 - 200) / 4
    EXPECT_EQ(out[last + 1], 100);
    EXPECT_EQ(out[last + 2], 50);

    // The grain: a factor of 1 + 0.8 x noise and an offset of at most 0.01, both in 1/4096.
    const std::shared_ptr<const tx::GrainTable> grain = tx::grain_table_for(w, h, 3);
    ASSERT_TRUE(grain);
    bool varies = false;
    for (const tx::GrainEntry& e : grain->entries) {
        EXPECT_LE(std::abs(e.factor - 4096), 300);
        EXPECT_LE(std::abs(e.offset), 41);
        varies = varies || e.factor != grain->entries[0].factor;
    }
    EXPECT_TRUE(varies);
    EXPECT_EQ(tx::grain_table_for(w, h, 3), grain) << "the same size reuses the cached table";
    // One worker or eight: the same table.
    tx::GrainTable serial = neutral_grain(w, h);
    tx::grain_rows(serial, 0, h);
    for (std::size_t i = 0; i < serial.entries.size(); ++i) {
        ASSERT_EQ(serial.entries[i].factor, grain->entries[i].factor) << i;
        ASSERT_EQ(serial.entries[i].offset, grain->entries[i].offset) << i;
    }
    const std::shared_ptr<const tx::GrainTable> other = tx::grain_table_for(w + 1, h, 8);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->entries.size(), static_cast<std::size_t>(w + 1) * h);

    // A white picture with the grain stays within a few levels of white, clamped at 255.
    const tx::DecodedPicture white = txtest::solid_picture(8, 8, 255, 255, 255);
    tx::resample_rows(white, nullptr, 0.0f, {}, *grain, out, 0, h);
    for (std::size_t i = 0; i < out.size(); i += 4) EXPECT_GE(out[i], 230);
}

TEST(WallpaperImage, BandsCoverEveryRowOnce) {
    for (const unsigned workers : {1u, 2u, 3u, 8u, 40u}) {
        for (const std::uint32_t rows : {0u, 1u, 7u, 1080u}) {
            std::vector<int> seen(rows, 0);
            EXPECT_TRUE(tx::run_in_bands(rows, workers, [&](std::uint32_t y0, std::uint32_t y1) {
                for (std::uint32_t y = y0; y < y1; ++y) ++seen[y];
            }));
            for (std::uint32_t y = 0; y < rows; ++y) ASSERT_EQ(seen[y], 1) << rows << " rows, " << workers << " workers";
        }
    }
    // A band that throws fails the pass; nothing escapes.
    EXPECT_FALSE(tx::run_in_bands(100, 4, [](std::uint32_t y0, std::uint32_t) {
        if (y0 > 0) throw std::runtime_error("band fault");
    }));
    EXPECT_EQ(tx::wallpaper_workers(0), 2u);
    EXPECT_EQ(tx::wallpaper_workers(6), 6u);
    EXPECT_EQ(tx::wallpaper_workers(64), 8u);
}

TEST(WallpaperImage, BmpHeaderRowsAndPadding) {
    EXPECT_EQ(tx::bmp_stride(1366), 4100u);
    EXPECT_EQ(tx::bmp_stride(1920), 5760u);
    EXPECT_EQ(tx::bmp_stride(1), 4u);

    // 3 x 2 pixels: stride 12 with 3 bytes of padding, the bottom row first, BGR.
    const std::uint8_t rgba[] = {
        1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255,         // top row
        10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 0,  // bottom row
    };
    const std::vector<std::uint8_t> bmp = tx::encode_bmp(rgba, 3, 2);
    ASSERT_EQ(bmp.size(), 54u + 24u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(read32(bmp, 2), 78u);
    EXPECT_EQ(read32(bmp, 6), 0u);
    EXPECT_EQ(read32(bmp, 10), 54u);
    EXPECT_EQ(read32(bmp, 14), 40u);
    EXPECT_EQ(read32(bmp, 18), 3u);
    EXPECT_EQ(read32(bmp, 22), 2u);
    EXPECT_EQ(read16(bmp, 26), 1u);
    EXPECT_EQ(read16(bmp, 28), 24u);
    EXPECT_EQ(read32(bmp, 30), 0u);
    EXPECT_EQ(read32(bmp, 34), 24u);
    EXPECT_EQ(read32(bmp, 38), 2835u);
    EXPECT_EQ(read32(bmp, 42), 2835u);
    EXPECT_EQ(read32(bmp, 46), 0u);
    EXPECT_EQ(read32(bmp, 50), 0u);
    const std::uint8_t rows[] = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bmp.data() + 54, rows, sizeof rows), 0);

    // Fewer pixels than the size says: no file rather than a black or partial one.
    EXPECT_TRUE(tx::encode_bmp(std::span(rgba, 20), 3, 2).empty());
    EXPECT_TRUE(tx::encode_bmp({}, 0, 0).empty());
}

}  // namespace
