// Pictures of the blossom world's art for a person to look at (scripts/pictures petalune): the
// galleries of every piece by day and at night with close-ups, and the ninjas in every pose.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "draw_pictures.h"
#include "figure_sheets.h"
#include "petalune_art.h"
#include "petalune_helpers.h"
#include "sim/compose.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "worlds/petalune/draw.h"

namespace {

using petalune_art::closeup;
using petalune_art::gallery;
using petalune_art::GALLERY_H;
using petalune_art::GALLERY_W;
using petalune_art::over_wallpaper;


using draw_pictures::pictures_folder;

using draw_pictures::write;

}  // namespace

// The galleries by day and at night, full size, and parts of them enlarged.
TEST(PetaluneGallery, Art) {
    const std::filesystem::path dir = pictures_folder("petalune-art");
    struct Case {
        const char* name;
        float night, hour;
    };
    for (const Case c : {Case{"gallery-day", 0.0f, 13.0f}, Case{"gallery-night", 1.0f, 23.0f}}) {
        const tx::Mesh m = gallery(c.night, 4321.5);
        write(dir / (std::string(c.name) + ".png"), over_wallpaper(m, GALLERY_W, GALLERY_H, c.hour, 1.0f));
        write(dir / (std::string(c.name) + "-masks.png"), closeup(m, 280, 60, 380, 190, c.hour, 3.0f));
        write(dir / (std::string(c.name) + "-tree.png"), closeup(m, 60, 470, 300, 180, c.hour, 3.0f));
        write(dir / (std::string(c.name) + "-temples.png"), closeup(m, 380, 500, 440, 150, c.hour, 2.5f));
        write(dir / (std::string(c.name) + "-small.png"), closeup(m, 40, 290, 700, 140, c.hour, 2.0f));
    }
}

// --- the ninjas --------------------------------------------------------------------------------

namespace {

using figure_sheets::ninja;

}  // namespace

// Every state of the figure facing right and left in the three outfits; below them a ninja mid
// turn, a fading one, a somersault and an alert one, with shuriken in flight and stuck.
TEST(PetaluneGallery, Ninjas) {
    const std::filesystem::path dir = pictures_folder("petalune-art");
    const double t = 812.3;
    tx::Mesh m;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 20; ++i) {
            const float x = 30.0f + 58.0f * static_cast<float>(i), y = 80.0f + 90.0f * static_cast<float>(row);
            const petalune::Ninja n = ninja(static_cast<petalune::NinjaState>(i), x, y, row == 0 ? 1.0f : -1.0f,
                                             static_cast<std::uint8_t>(i % 3), t);
            petalune::draw_ninja(m, 0.0f, n, 0.0f, t);
        }
    const float y = 270.0f;
    petalune::Ninja turning = ninja(petalune::NinjaState::Idle, 60.0f, y, 1.0f, 0, t);
    turning.pose_facing = 0.0f;
    petalune::Ninja fading = ninja(petalune::NinjaState::Reappear, 140.0f, y, 1.0f, 1, t);
    fading.alpha = 0.45f;
    petalune::Ninja flip = ninja(petalune::NinjaState::Airborne, 220.0f, y - 20.0f, 1.0f, 2, t);
    flip.spin = 2.2f;
    petalune::Ninja alert = ninja(petalune::NinjaState::Idle, 300.0f, y, -1.0f, 0, t);
    alert.alert = 1.0f;
    for (const petalune::Ninja* n : {&turning, &fading, &flip, &alert}) petalune::draw_ninja(m, 0.0f, *n, 0.0f, t);
    petalune::Shuriken flying;
    flying.pos = {420.0f, y - 30.0f};
    flying.vel = {780.0f, -40.0f};
    flying.spin = 0.7f;
    petalune::Shuriken stuck = flying;
    stuck.pos = {470.0f, y - 30.0f};
    stuck.stuck = true;
    stuck.stuck_time = 7.0f;
    petalune::draw_flying_shuriken(m, 0.0f, flying);
    petalune::draw_flying_shuriken(m, 0.0f, stuck);
    petalune::draw_impact_ring(m, 0.0f, {560.0f, y - 30.0f, 0.08f, 20.0f, 0.3f});
    petalune::draw_slash_mark(m, 0.0f, {660.0f, y - 30.0f, 0.0f, 0.1f, 1.0f});
    write(dir / "ninjas.png", over_wallpaper(m, 1200.0f, 300.0f, 13.0f, 1.5f));
    write(dir / "ninjas-zoom.png", closeup(m, 0.0f, 20.0f, 420.0f, 170.0f, 13.0f, 4.0f));
    write(dir / "ninjas-zoom2.png", closeup(m, 580.0f, 20.0f, 420.0f, 170.0f, 13.0f, 4.0f));
    write(dir / "ninjas-zoom3.png", closeup(m, 0.0f, 190.0f, 720.0f, 100.0f, 13.0f, 3.0f));
}
