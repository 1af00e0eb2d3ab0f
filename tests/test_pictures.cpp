/*
 * Checks the pictures built into the program by reading their raw header bytes, without decoding
 * an image. The wallpaper table is compared entry by entry with WALLPAPER_PICTURES, so both must
 * keep the same order. Previews are looked up by key, and extraction is run into a temporary
 * folder and judged by file sizes, not contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "app/pictures.h"
#include "support/files.h"
#include "test_helpers.h"

namespace {

// The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

}  // namespace

// The painted wallpapers are what extract_wallpapers writes: lossy WebP (one VP8 frame) at
// 2752 x 1536, each at a path of its own, within the sizes the download budget allows.
TEST(Pictures, WallpaperTable) {
    const auto table = tx::embedded_wallpapers();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(tx::WALLPAPER_PICTURE_COUNT));
    std::set<std::string> paths;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& e = table[i];
        EXPECT_EQ(e.path, tx::WALLPAPER_PICTURES[i].path);
        paths.emplace(e.path);
        const auto* p = e.bytes.data();
        // Stops the test before the fixed offsets below, up to p[29], could read past a short
        // picture.
        ASSERT_GT(e.bytes.size(), 30u) << e.path;
        EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0) << e.path;
        // The RIFF size field leaves out the tag and itself, 8 bytes together.
        EXPECT_EQ(le32(p + 4) + 8, e.bytes.size()) << e.path;
        EXPECT_EQ(std::memcmp(p + 8, "WEBPVP8 ", 8), 0) << e.path;
        EXPECT_EQ(p[23], 0x9d);
        EXPECT_EQ(p[24], 0x01);
        EXPECT_EQ(p[25], 0x2a);
        // The low 14 bits hold the size, the top two a scaling hint: bytes C0 0A give 0x0AC0 =
        // 2752.
        EXPECT_EQ((p[26] | p[27] << 8) & 0x3fff, 2752) << e.path;
        EXPECT_EQ((p[28] | p[29] << 8) & 0x3fff, 1536) << e.path;
        EXPECT_GT(e.bytes.size(), 150u * 1024) << e.path;
        EXPECT_LT(e.bytes.size(), 750u * 1024) << e.path;
    }
    EXPECT_EQ(paths.size(), table.size());  // each at a path of its own
    EXPECT_TRUE(paths.count("snowleaf\\autumn\\dawn.webp"));
    EXPECT_TRUE(paths.count("petalune\\night.webp"));
}

TEST(Pictures, PreviewsByKey) {
    for (const char* key : {"verdel", "Cindral", "FERNITH", "snowleaf", "dustmere", "petalune"}) {
        const auto jpeg = tx::preview_jpeg(key);
        ASSERT_GT(jpeg.size(), 1000u) << key;
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        // The baseline frame header names 500 rows of 960 columns.
        bool found = false;
        // Walks the segments from just after the start marker; the bound keeps jpeg[i + 8]
        // readable.
        for (std::size_t i = 2; i + 9 < jpeg.size() && !found;) {
            ASSERT_EQ(jpeg[i], 0xFF);
            const std::size_t len = jpeg[i + 2] << 8 | jpeg[i + 3];
            if (jpeg[i + 1] == 0xC0) {
                EXPECT_EQ(jpeg[i + 5] << 8 | jpeg[i + 6], 500);
                EXPECT_EQ(jpeg[i + 7] << 8 | jpeg[i + 8], 960);
                found = true;
            }
            EXPECT_NE(jpeg[i + 1], 0xC2) << "progressive";
            // The length counts its own two bytes but not the marker's two.
            i += 2 + len;
        }
        EXPECT_TRUE(found) << key;
    }
    EXPECT_TRUE(tx::preview_jpeg("snow-and-leaf").empty());
    EXPECT_TRUE(tx::preview_jpeg("").empty());
    EXPECT_TRUE(tx::preview_jpeg("verdel ").empty());
}

TEST(Pictures, ExtractionWritesTheWholeTable) {
    txtest::TempFolder temp;
    tx::extract_wallpapers_to(temp.path(), tx::embedded_wallpapers());
    for (const auto& e : tx::embedded_wallpapers()) {
        std::string relative(e.path);
        for (char& c : relative)
            if (c == '\\') c = '/';
        EXPECT_EQ(std::filesystem::file_size(temp.path() / relative), e.bytes.size()) << relative;
    }
}
