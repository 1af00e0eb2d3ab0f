// What the worlds' picture tests share: a folder for their pictures in the build tree, the
// frame as a user sees it over a plain sky with the windows in front, and a region enlarged.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/mesh.h"
#include "sim/picture.h"
#include "sim/raster.h"

namespace draw_pictures {

inline std::filesystem::path pictures_folder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// A sky, the overlay's mesh behind the windows (the world's common.windows, topmost first), the
// windows, and the lift mesh when given, in front of them.
template <class World>
sim::Image desktop_picture(const World& w, const tx::Mesh& mesh, bool night, float scale = 1.0f,
                           const tx::Mesh* lift = nullptr) {
    const int width = static_cast<int>(w.common.width * scale), height = static_cast<int>(w.common.height * scale);
    sim::Image image;
    image.reset(width, height, night ? sim::Colour{22, 28, 48} : sim::Colour{150, 190, 215});
    sim::composite_premultiplied(image, 0, 0, width, height, sim::rasterize_rgba8(mesh.vertices, width, height, scale));
    const tx::RectI all{0, 0, width, height};
    for (auto it = w.common.windows.rbegin(); it != w.common.windows.rend(); ++it) {
        const tx::RectI r{static_cast<int>(it->x * scale), static_cast<int>(it->y * scale),
                          static_cast<int>((it->x + it->w) * scale), static_cast<int>((it->y + it->h) * scale)};
        sim::fill_rect(image, r, night ? sim::Colour{70, 72, 80} : sim::Colour{236, 236, 232}, 1.0f, all);
        sim::fill_rect(image, {r.left, r.top, r.right, r.top + 3}, {90, 100, 120}, 1.0f, all);
    }
    if (lift != nullptr)
        sim::composite_premultiplied(image, 0, 0, width, height, sim::rasterize_rgba8(lift->vertices, width, height, scale));
    return image;
}

// A mesh region (x0, y0, w, h DIPs) enlarged `zoom` times over a plain day or night sky.
inline sim::Image zoomed(const tx::Mesh& mesh, float x0, float y0, float w, float h, float zoom, bool night = false) {
    tx::Mesh moved = mesh;
    for (tx::Vertex& v : moved.vertices) {
        v.x -= x0;
        v.y -= y0;
    }
    const int width = static_cast<int>(w * zoom), height = static_cast<int>(h * zoom);
    sim::Image image;
    image.reset(width, height, night ? sim::Colour{22, 28, 48} : sim::Colour{150, 190, 215});
    sim::composite_premultiplied(image, 0, 0, width, height, sim::rasterize_rgba8(moved.vertices, width, height, zoom));
    return image;
}

inline void write(const std::filesystem::path& path, const sim::Image& image) {
    std::string error;
    ASSERT_TRUE(sim::write_png(path, image, error)) << error;
    std::printf("picture: %s\n", path.string().c_str());
}

}  // namespace draw_pictures
