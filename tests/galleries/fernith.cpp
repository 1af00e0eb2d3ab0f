// Pictures of the fernith frame for a person to look at (scripts/pictures fernith): the
// species side by side by day and at night, with close-ups and a contact sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "fernith_scenes.h"
#include "draw_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "worlds/fernith/draw.h"

namespace {

using draw_pictures::desktop_picture;
using draw_pictures::pictures_folder;
using draw_pictures::write;
using draw_pictures::zoomed;

using fernith::World;
namespace scenes = fernith_scenes;

}  // namespace

// Each hour gets a world of its own, whose one mesh serves both the whole picture and the three
// close-ups.
TEST(FernithGallery, Species) {
    const std::filesystem::path dir = pictures_folder("fernith-gallery");
    std::vector<sim::Image> frames;
    std::vector<std::string> labels;
    for (const float hour : {13.0f, 23.0f}) {
        World w = scenes::gallery(100.0, hour);
        const tx::Mesh& m = tx::build_frame(w);
        frames.push_back(desktop_picture(w, m, hour > 20.0f));
        // The label goes in before the writes because they name their files from labels.back():
        // hour 13 gives day.png and day-left.png, hour 23 night.png and night-left.png.
        labels.push_back(hour > 20.0f ? "night" : "day");
        write(dir / (labels.back() + ".png"), frames.back());
        // Left and right split one strip at x = 480: 0 to 480 here, 480 to 960 in the next.
        write(dir / (labels.back() + "-left.png"), zoomed(m, 0.0f, 380.0f, 480.0f, 160.0f, 2.0f));
        write(dir / (labels.back() + "-right.png"), zoomed(m, 480.0f, 380.0f, 480.0f, 160.0f, 2.0f));
        write(dir / (labels.back() + "-window.png"), zoomed(m, 600.0f, 80.0f, 360.0f, 240.0f, 2.0f));
    }
    std::vector<sim::SheetCell> cells;
    // The cells point into frames, so they are made only once it has stopped growing; a later
    // push_back could move the images and leave the pointers dangling.
    for (std::size_t i = 0; i < frames.size(); ++i) cells.push_back({&frames[i], labels[i]});
    write(dir / "sheet.png", sim::contact_sheet(cells, 2, 960));
    std::printf("contact sheet: %s\n", (dir / "sheet.png").string().c_str());
}
