// Pictures of a world's drawing kept in tests/data/<world>, compared with a tolerance: the
// maths library (its sines and cosines round differently from platform to platform) and the
// rasteriser's rounding may move a few pixels a little, a moved or missing layer moves many.
// Whole scenes are kept small, where only a layer shows; a part where a fault is a few DIPs
// (a word, a wheel, an eye) is kept close up, and compared closely. Each fresh picture is left in the build folder beside the kept one for a reviewer to
// open; TESSELLUX_REGENERATE_PICTURES=1 writes the kept ones anew, on purpose only.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/mesh.h"
#include "sim/picture.h"
#include "sim/raster.h"

namespace kept {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // opaque 8-bit RGB rows
};

// The mesh over a mid-grey backdrop, width x height pixels at the scale (pixels to a DIP).
inline Picture over_grey(const tx::Mesh& mesh, int width, int height, float scale) {
    const std::vector<std::uint8_t> rgba = sim::rasterize_rgba8(mesh.vertices, width, height, scale);
    Picture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        const int a = rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            p.rgb[i * 3 + c] = static_cast<std::uint8_t>(std::min(255, rgba[i * 4 + c] + (255 - a) * 110 / 255));
    }
    return p;
}

// A part of the mesh from (x0, y0) DIPs, width x height pixels at the scale (pixels to a DIP),
// over the grey backdrop.
inline Picture crop(const tx::Mesh& mesh, float x0, float y0, int width, int height, float scale) {
    tx::Mesh moved = mesh;
    for (tx::Vertex& v : moved.vertices) v.x -= x0, v.y -= y0;
    return over_grey(moved, width, height, scale);
}

// How far a fresh picture may stray: its mean difference per channel (0..255), and the share
// of its channels more than 48 apart.
struct Tolerance {
    double mean = 1.0;
    double far_share = 1.0 / 500.0;
    int far = 48;  // a channel off by more than this counts as far off
};
// Small whole scenes: a layer moved, lost or recoloured.
inline constexpr Tolerance SCENE{1.0, 1.0 / 500.0};
// Close-ups: a word reversed or a glyph mirrored, a wheel or an icicle's tip missing, an eye
// that does not close. Faint parts (an icicle's tip fades into the snow behind it) change a
// pixel by less than a scene's far-off step, so here a smaller change counts.
inline constexpr Tolerance CLOSE_UP{0.5, 1.0 / 2000.0, 12};

inline bool read_png(const std::filesystem::path& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Writes the fresh picture to <build pictures>/<world>-kept/<name>.png and reads the kept
// tests/data/<world>/<name>.png into `want`; false when there is nothing to compare (the kept
// one written anew, or a failure already reported).
inline bool fresh_and_kept(const std::string& world, const std::string& name, const Picture& fresh_picture,
                           std::filesystem::path& fresh, std::filesystem::path& kept, Picture& want) {
    kept = std::filesystem::path(TESSELLUX_SOURCE_DIR) / "tests" / "data" / world / (name + ".png");
    sim::Image image;
    image.reset(fresh_picture.width, fresh_picture.height, {});
    for (std::size_t i = 0; i < static_cast<std::size_t>(fresh_picture.width) * fresh_picture.height; ++i)
        for (int c = 0; c < 3; ++c) image.rgba[i * 4 + c] = fresh_picture.rgb[i * 3 + c];
    std::string error;
    fresh = std::filesystem::path(TESSELLUX_TEST_PICTURES) / (world + "-kept") / (name + ".png");
    std::filesystem::create_directories(fresh.parent_path());
    EXPECT_TRUE(sim::write_png(fresh, image, error)) << error;
    if (const char* again = std::getenv("TESSELLUX_REGENERATE_PICTURES"); again && std::string(again) == "1") {
        std::filesystem::create_directories(kept.parent_path());
        EXPECT_TRUE(sim::write_png(kept, image, error)) << error;
        return false;
    }
    if (!read_png(kept, want)) {
        ADD_FAILURE() << kept << " is missing: run with TESSELLUX_REGENERATE_PICTURES=1";
        return false;
    }
    EXPECT_EQ(want.width, fresh_picture.width);
    EXPECT_EQ(want.height, fresh_picture.height);
    return want.width == fresh_picture.width && want.height == fresh_picture.height;
}

// A rectangle of a picture, in pixels.
struct Region {
    int x = 0, y = 0, width = 0, height = 0;
};

// How far the region of `fresh` strays from the same region of `want`.
inline void region_difference(const Picture& fresh, const Picture& want, Region r, int far, double& mean, double& far_share) {
    double total = 0.0;
    std::size_t far_off = 0, n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * fresh.width + x) * 3 + c;
                const int d = std::abs(static_cast<int>(fresh.rgb[i]) - static_cast<int>(want.rgb[i]));
                total += d;
                far_off += d > far;
                ++n;
            }
    mean = n == 0 ? 0.0 : total / static_cast<double>(n);
    far_share = n == 0 ? 0.0 : static_cast<double>(far_off) / static_cast<double>(n);
}

// Writes the fresh picture to <build pictures>/<world>-kept/<name>.png and compares it with
// tests/data/<world>/<name>.png.
inline void compare_with_kept(const std::string& world, const std::string& name, const Picture& fresh_picture,
                              Tolerance tolerance = SCENE) {
    std::filesystem::path fresh, kept;
    Picture want;
    if (!fresh_and_kept(world, name, fresh_picture, fresh, kept, want)) return;
    double mean = 0.0, far_share = 0.0;
    region_difference(fresh_picture, want, {0, 0, want.width, want.height}, tolerance.far, mean, far_share);
    std::printf("%s/%s: mean difference %.4f of %.4f, far off %.5f of %.5f\n", world.c_str(), name.c_str(), mean,
                tolerance.mean, far_share, tolerance.far_share);
    EXPECT_LT(mean, tolerance.mean) << name << ": compare " << fresh << " with " << kept;
    EXPECT_LT(far_share, tolerance.far_share) << name << ": compare " << fresh << " with " << kept;
}

// The same, region by region, each named and judged on its own at the tolerance: a sheet of
// close-ups, where a fault in one small figure must not be diluted by all the others.
inline void compare_regions_with_kept(const std::string& world, const std::string& name, const Picture& fresh_picture,
                                      const std::vector<std::pair<std::string, Region>>& regions, Tolerance tolerance) {
    std::filesystem::path fresh, kept;
    Picture want;
    if (!fresh_and_kept(world, name, fresh_picture, fresh, kept, want)) return;
    double worst = 0.0;
    for (const auto& [label, r] : regions) {
        double mean = 0.0, far_share = 0.0;
        region_difference(fresh_picture, want, r, tolerance.far, mean, far_share);
        worst = std::max(worst, far_share);
        EXPECT_LT(mean, tolerance.mean) << name << ", " << label << " at (" << r.x << ", " << r.y << "): compare " << fresh
                                        << " with " << kept;
        EXPECT_LT(far_share, tolerance.far_share) << name << ", " << label << " at (" << r.x << ", " << r.y
                                                  << "): compare " << fresh << " with " << kept;
    }
    std::printf("%s/%s: %zu regions, the farthest off %.5f of %.5f\n", world.c_str(), name.c_str(), regions.size(), worst,
                tolerance.far_share);
}

}  // namespace kept
