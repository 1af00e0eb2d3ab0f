// Pictures of the town's drawing for a person to look at (scripts/pictures dustmere): the art
// gallery (every prop, vehicle and creature of the town's own art side by side at noon, six in
// the evening and at night), a ridden horse's turn, and the people the scenes let go followed
// through the town.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "draw_pictures.h"
#include "dustmere_draw_helpers.h"
#include "dustmere_helpers.h"
#include "dustmere_art.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace {

using namespace dustmere;
using dustmere_art::gallery;
using dustmere_draw_test::picture;

using draw_pictures::pictures_folder;
using draw_pictures::write;

}  // namespace

TEST(DustmereGallery, Art) {
    const std::filesystem::path dir = pictures_folder("dustmere-gallery");
    std::vector<sim::Image> frames;
    std::vector<std::string> labels;
    for (const auto& [hour, label] : {std::pair{12.0f, "noon"}, std::pair{18.0f, "evening"}, std::pair{23.0f, "night"}}) {
        const Mesh m = gallery(hour);
        const sim::Colour sky = hour > 20.0f ? sim::Colour{22, 28, 48} : sim::Colour{150, 190, 215};
        frames.push_back(picture(m, 0, 0, 1600, 900, 1.0f, sky));
        labels.push_back(label);
        write(dir / (std::string(label) + ".png"), frames.back());
        struct Crop {
            const char* name;
            float x, y, w, h, zoom;
        } crops[] = {{"saloon", 40, 230, 300, 210, 3}, {"props", 330, 330, 760, 120, 2}, {"scenes", 1080, 120, 520, 330, 2},
                     {"sky", 850, 60, 500, 100, 3}, {"coaches", 100, 560, 400, 250, 3}, {"trains", 580, 600, 660, 210, 2},
                     {"coach-box", 240, 705, 50, 65, 8}};
        for (const Crop& c : crops)
            write(dir / (std::string(label) + "-" + c.name + ".png"),
                  picture(m, c.x, c.y, static_cast<int>(c.w * c.zoom), static_cast<int>(c.h * c.zoom), c.zoom, sky));
    }
    std::vector<sim::SheetCell> cells;
    for (std::size_t i = 0; i < frames.size(); ++i) cells.push_back({&frames[i], labels[i]});
    write(dir / "sheet.png", sim::contact_sheet(cells, 1, 1600));
    std::printf("gallery: %s\n", (dir / "sheet.png").string().c_str());
}

// A ridden horse through its turn, frame by frame through the town's own frame: the turn's
// progress from left to right, turning right to left above and left to right below, a saddled
// coat of each kind.
TEST(DustmereGallery, ARidersTurn) {
    const std::filesystem::path dir = pictures_folder("dustmere-turn");
    const float progress[] = {-1.0f, 0.1f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.66f, 0.8f, 0.95f};
    for (const auto& [hour, label] : {std::pair{12.0f, "noon"}, std::pair{23.0f, "night"}}) {
        World w = World::create(800.0f, 200.0f, 0x5EED0000);
        tx::set_ground(w, 190.0f);
        w.common.inputs.hour = hour;
        w.common.clock = 100.0;
        for (int row = 0; row < 2; ++row) {
            const float to = row == 0 ? -1.0f : 1.0f;
            for (std::size_t i = 0; i < std::size(progress); ++i) {
                Horse h;
                h.id = static_cast<std::uint32_t>(10 + 10 * row + i);
                h.x = 40.0f + 80.0f * static_cast<float>(i);
                h.y = 90.0f + 90.0f * static_cast<float>(row);
                h.facing = progress[i] < 0.0f ? -to : to;
                h.shown_facing = progress[i] < 0.0f ? -to : -to;
                h.old_facing = -to;
                h.turn_progress = progress[i];
                h.saddled = true;
                h.coat = static_cast<std::uint8_t>(i % 6);
                h.rider = role_of(static_cast<std::uint8_t>((i + 3 * static_cast<std::size_t>(row)) % 9));
                w.horses.push_back(h);
            }
        }
        const Mesh& m = tx::build_frame(w);
        const sim::Colour sky = hour > 20.0f ? sim::Colour{22, 28, 48} : sim::Colour{150, 190, 215};
        write(dir / (std::string(label) + ".png"), picture(m, 0, 0, 2400, 600, 3.0f, sky));
        write(dir / (std::string(label) + "-head-on.png"), picture(m, 180, 10, 2000, 720, 8.0f, sky));
        write(dir / (std::string(label) + "-ends.png"), picture(m, 500, 10, 2400, 560, 8.0f, sky));
    }
    std::printf("a rider's turn: %s\n", dir.string().c_str());
}

// A person followed through the town every `every` seconds of frames, each picture centred on
// it, the windows (grey) and the taskbar (dark) over the town as on the screen.
sim::Image following(World& w, std::uint32_t id, int every_frames, const char* title) {
    std::vector<sim::Image> frames;
    std::vector<std::string> labels;
    for (int k = 0; k < 8; ++k) {
        const Person* p = w.find_person(id);
        if (p == nullptr) break;
        const float zoom = 1.5f, x0 = p->x - 300.0f, y0 = w.common.ground_y - 480.0f;
        const int width = 900, height = 780;
        frames.push_back(picture(tx::build_frame(w), x0, y0, width, height, zoom, sim::Colour{150, 190, 215}));
        const auto rect = [&](float l, float t, float r, float b) {
            return tx::RectI{tx::saturate_cast<int>((l - x0) * zoom), tx::saturate_cast<int>((t - y0) * zoom),
                             tx::saturate_cast<int>((r - x0) * zoom), tx::saturate_cast<int>((b - y0) * zoom)};
        };
        const tx::RectI all{0, 0, width, height};
        for (const Surface& s : w.common.surfaces)
            if (tx::is_window_id(s.id) && s.seen) {
                sim::fill_rect(frames.back(), rect(s.x, s.y, s.x + s.w, s.y + s.h), sim::Colour{200, 200, 205}, 1.0f, all);
                sim::fill_rect(frames.back(), rect(s.x, s.y, s.x + s.w, s.y + 24.0f), sim::Colour{90, 110, 150}, 1.0f, all);
            }
        sim::fill_rect(frames.back(), rect(x0, w.common.ground_y, x0 + width / zoom, w.common.height), sim::Colour{30, 32, 40}, 1.0f, all);
        char label[64];
        std::snprintf(label, sizeof label, "+%.1f s, x %.0f", static_cast<double>(k * every_frames) / 60.0, p->x);
        labels.emplace_back(label);
        dustmere_test::steps(w, every_frames);
    }
    std::vector<sim::SheetCell> cells;
    for (std::size_t i = 0; i < frames.size(); ++i) cells.push_back({&frames[i], labels[i]});
    return sim::contact_sheet(cells, 4, 600, title);
}

// The people the scenes let go, every 1.5 s from the moment they are let go: a duel's
// survivor, the brawl's loser, the mad horse's stroker on a window top; and the mad horse
// near a window's end kicking its stroker off it.
TEST(DustmereGallery, PeopleLetGo) {
    const std::filesystem::path dir = pictures_folder("dustmere-let-go");
    int n = 0;
    for (const dustmere_test::LetGo& c : dustmere_test::let_go_cases()) {
        World w = dustmere_test::quiet_world();
        const std::uint32_t id = c.let_go(w);
        write(dir / ("case-" + std::to_string(n++) + ".png"), following(w, id, 90, c.name));
    }
    World w = dustmere_test::quiet_world();
    dustmere_test::set_windows(w, {dustmere_test::window(1, 300, 600, 800, 300)});
    dustmere_test::add_horse(w, 430.0f, 1);
    ASSERT_TRUE(w.play(17));
    dustmere_test::steps(w, 60 * 3);
    write(dir / "mad-horse-on-a-window.png", following(w, w.mad_horse.person, 30, "the mad horse on a window"));
    std::printf("people let go: %s\n", dir.string().c_str());
}
