// The kept pictures of the worlds' drawing: a few small pictures of fixed scenes, kept in
// tests/data/<world>/ and compared with a tolerance, since the maths library's sin and the
// rasteriser's rounding may differ a little between machines. TESSELLUX_REGENERATE_PICTURES=1
// writes them anew, on purpose only. Each fresh picture is also left in the build folder.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/mesh.h"
#include "sim/picture.h"
#include "sim/raster.h"

namespace kept {

constexpr int SMALL_W = 480, SMALL_H = 270;  // a quarter of the monitor

// The mesh over a mid-grey backdrop, as opaque 8-bit RGB of SMALL_W x SMALL_H.
inline std::vector<std::uint8_t> small_picture(const tx::Mesh& mesh, float scale) {
    const std::vector<std::uint8_t> rgba = sim::rasterize_rgba8(mesh.vertices, SMALL_W, SMALL_H, scale);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(SMALL_W) * SMALL_H * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(SMALL_W) * SMALL_H; ++i) {
        const int a = rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<std::uint8_t>(std::min(255, rgba[i * 4 + c] + (255 - a) * 110 / 255));
    }
    return rgb;
}

inline bool read_png(const std::filesystem::path& path, std::vector<std::uint8_t>& rgb, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Compares a small picture with tests/data/<world>/<name>.png; the fresh one goes to the build
// folder's pictures/<world>-kept/.
inline void compare_with_kept(const std::string& world, const std::string& name, const std::vector<std::uint8_t>& rgb) {
    const std::filesystem::path kept =
        std::filesystem::path(TESSELLUX_SOURCE_DIR) / "tests" / "data" / world / (name + ".png");
    sim::Image image;
    image.reset(SMALL_W, SMALL_H, {});
    for (std::size_t i = 0; i < static_cast<std::size_t>(SMALL_W) * SMALL_H; ++i) {
        for (int c = 0; c < 3; ++c) image.rgba[i * 4 + c] = rgb[i * 3 + c];
    }
    std::string error;
    const std::filesystem::path fresh =
        std::filesystem::path(TESSELLUX_TEST_PICTURES) / (world + "-kept") / (name + ".png");
    std::filesystem::create_directories(fresh.parent_path());
    ASSERT_TRUE(sim::write_png(fresh, image, error)) << error;
    if (const char* again = std::getenv("TESSELLUX_REGENERATE_PICTURES"); again && std::string(again) == "1") {
        std::filesystem::create_directories(kept.parent_path());
        ASSERT_TRUE(sim::write_png(kept, image, error)) << error;
        return;
    }
    std::vector<std::uint8_t> want;
    int w = 0, h = 0;
    ASSERT_TRUE(read_png(kept, want, w, h)) << kept << " is missing: run with TESSELLUX_REGENERATE_PICTURES=1";
    ASSERT_EQ(w, SMALL_W);
    ASSERT_EQ(h, SMALL_H);
    // Small differences of the maths library or the rasteriser's rounding pass; a moved or
    // missing layer does not.
    double total = 0.0;
    std::size_t far_off = 0;
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const int d = std::abs(static_cast<int>(rgb[i]) - static_cast<int>(want[i]));
        total += d;
        far_off += d > 48;
    }
    EXPECT_LT(total / static_cast<double>(rgb.size()), 1.0) << name << ": compare " << fresh << " with " << kept;
    EXPECT_LT(far_off, rgb.size() / 500) << name << ": compare " << fresh << " with " << kept;
}

}  // namespace kept
