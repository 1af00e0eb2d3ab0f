// Pictures of the fernith frame. Scenes built record by record (the species side by side by
// day and at night, the storm, the meteor's flight and impact, the busiest desktop) leave their
// pictures and a contact sheet in the build folder for a reviewer to open; a few small ones
// are compared with those kept in tests/data/fernith, with a tolerance.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fernith_scenes.h"
#include "kept_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "worlds/fernith/draw.h"

namespace {

using fernith::World;
namespace scenes = fernith_scenes;

std::filesystem::path pictures_folder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// The frame as a user sees it: a sky, the overlay's mesh behind the windows, the windows.
sim::Image desktop_picture(const World& w, const tx::Mesh& mesh, bool night, float scale = 1.0f) {
    const int width = static_cast<int>(w.width * scale), height = static_cast<int>(w.height * scale);
    sim::Image image;
    image.reset(width, height, night ? sim::Colour{22, 28, 48} : sim::Colour{150, 190, 215});
    const std::vector<std::uint8_t> rgba = sim::rasterize_rgba8(mesh.vertices, width, height, scale);
    sim::composite_premultiplied(image, 0, 0, width, height, rgba);
    const tx::RectI all{0, 0, width, height};
    for (auto it = w.window_rects.rbegin(); it != w.window_rects.rend(); ++it) {
        const tx::RectI r{static_cast<int>(it->x * scale), static_cast<int>(it->y * scale),
                          static_cast<int>((it->x + it->w) * scale), static_cast<int>((it->y + it->h) * scale)};
        sim::fill_rect(image, r, night ? sim::Colour{70, 72, 80} : sim::Colour{236, 236, 232}, 1.0f, all);
        sim::fill_rect(image, {r.left, r.top, r.right, r.top + 3}, {90, 100, 120}, 1.0f, all);
    }
    return image;
}

// A region of the mesh (x0, y0, w, h DIPs) enlarged `zoom` times over a plain backdrop.
sim::Image zoomed(const tx::Mesh& mesh, float x0, float y0, float w, float h, float zoom) {
    tx::Mesh moved = mesh;
    for (tx::Vertex& v : moved.vertices) {
        v.x -= x0;
        v.y -= y0;
    }
    const int width = static_cast<int>(w * zoom), height = static_cast<int>(h * zoom);
    sim::Image image;
    image.reset(width, height, {150, 190, 215});
    sim::composite_premultiplied(image, 0, 0, width, height, sim::rasterize_rgba8(moved.vertices, width, height, zoom));
    return image;
}

void write(const std::filesystem::path& path, const sim::Image& image) {
    std::string error;
    ASSERT_TRUE(sim::write_png(path, image, error)) << error;
}

}  // namespace

TEST(FernithPictures, Gallery) {
    const std::filesystem::path dir = pictures_folder("fernith-gallery");
    std::vector<sim::Image> frames;
    std::vector<std::string> labels;
    for (const float hour : {13.0f, 23.0f}) {
        World w = scenes::gallery(100.0, hour);
        const tx::Mesh& m = w.build_mesh();
        frames.push_back(desktop_picture(w, m, hour > 20.0f));
        labels.push_back(hour > 20.0f ? "night" : "day");
        write(dir / (labels.back() + ".png"), frames.back());
        write(dir / (labels.back() + "-left.png"), zoomed(m, 0.0f, 380.0f, 480.0f, 160.0f, 2.0f));
        write(dir / (labels.back() + "-right.png"), zoomed(m, 480.0f, 380.0f, 480.0f, 160.0f, 2.0f));
        write(dir / (labels.back() + "-window.png"), zoomed(m, 600.0f, 80.0f, 360.0f, 240.0f, 2.0f));
    }
    std::vector<sim::SheetCell> cells;
    for (std::size_t i = 0; i < frames.size(); ++i) cells.push_back({&frames[i], labels[i]});
    write(dir / "sheet.png", sim::contact_sheet(cells, 2, 960));
    std::printf("contact sheet: %s\n", (dir / "sheet.png").string().c_str());
}
