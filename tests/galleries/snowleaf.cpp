// Pictures of the snowleaf frame for a person to look at (scripts/pictures snowleaf): scenes
// built record by record (a winter night with Christmas, the same without, a winter day, an
// autumn day at the golden hour, an autumn night, a blizzard) and galleries of single pieces
// (the snowman's stages and its topple, the yeti's moods and the carried yeti, the squirrel,
// followers, the sleigh and geese, the firs, leaves, the leaves' detail by size).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "draw_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "snowleaf_scenes.h"
#include "worlds/snowleaf/draw.h"

namespace {

using draw_pictures::desktop_picture;
using draw_pictures::pictures_folder;
using draw_pictures::write;
using draw_pictures::zoomed;

using snowleaf::Pen;
using snowleaf::World;
namespace scenes = snowleaf_scenes;

}  // namespace

// The whole frame in each season, by day and night, Christmas on and off, and a blizzard.
TEST(SnowleafGallery, Scenes) {
    const std::filesystem::path dir = pictures_folder("snowleaf-scenes");
    struct Scene {
        const char* name;
        World w;
        bool night;
    };
    World storm = scenes::winter_night(13.0f, true);
    storm.storm_left = 7.0f;
    // The yeti held by the pointer, a snowman carried and a ball in the hand: all in front.
    World carried = scenes::winter_night(20.5f, true);
    carried.common.hold = {snowleaf::Held::Yeti, 0};
    carried.yeti->tumble = 0.3f;
    snowleaf::FigureDrag drag;
    drag.figure = scenes::figure(snowleaf::FigureKind::Snowman, 0, 0, 0, 4);
    drag.drawn_pos = {300, 380};
    drag.grip = 25;
    drag.lean = 0.05f;
    drag.squash = -0.05f;
    carried.figure_drag = drag;
    carried.hand.ball_x = 600;
    carried.hand.ball_y = 450;
    carried.yeti->x = 650;
    carried.yeti->y = 420;
    World autumn_night = scenes::autumn_day(23.0f);
    autumn_night.golden_left = 0.0f;
    std::vector<Scene> list;
    list.push_back({"winter-night-christmas", scenes::winter_night(22.0f, true), true});
    list.push_back({"winter-night-plain", scenes::winter_night(22.0f, false), true});
    list.push_back({"winter-day", scenes::winter_night(12.0f, true), false});
    list.push_back({"winter-blizzard", std::move(storm), false});
    list.push_back({"winter-carried", std::move(carried), true});
    list.push_back({"winter-ten-windows-night", scenes::ten_windows(snowleaf::Season::Winter, 22.0f, true), true});
    list.push_back({"autumn-ten-windows-day", scenes::ten_windows(snowleaf::Season::Autumn, 14.0f, false), false});
    list.push_back({"autumn-golden-hour", scenes::autumn_day(14.0f), false});
    list.push_back({"autumn-night", std::move(autumn_night), true});
    for (Scene& s : list) {
        const tx::Mesh& m = tx::build_frame(s.w);
        write(dir / (std::string(s.name) + ".png"), desktop_picture(s.w, m, s.night, 1.0f, &s.w.common.lift));
    }
}

// Single pieces, large: the snowman's stages and topple, the yeti's moods, the squirrel's
// poses, the followers, the sleigh, geese, the firs and the maple, the leaf variants.
TEST(SnowleafGallery, Pieces) {
    const std::filesystem::path dir = pictures_folder("snowleaf-galleries");
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        const std::array<float, 3> radii{13.0f, 9.5f, 7.2f};
        const float grows[] = {0.0f, 0.2f, 0.35f, 0.5f, 0.62f, 0.7f, 0.85f, 1.0f};
        for (int i = 0; i < 8; ++i) snowleaf::draw_snowman(p, 30.0f + 50.0f * i, 90.0f, 1.0f, radii, 0.0f, 10.0, 3.0f, grows[i]);
        const std::size_t start = m.size();
        snowleaf::draw_snowman(p, 440.0f, 90.0f, 1.0f, radii, 0.0f, 10.0, 3.0f, 1.0f);
        tx::turn_tail(m, start, 0.5f, {440.0f + 0.8f * 13.0f, 90.0f});
        write(dir / "snowman-stages.png", zoomed(m, 0, 0, 480, 100, 3));
    }
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        const std::uint8_t moods[] = {0, 1, 3, 5, 6, 7};
        for (int i = 0; i < 6; ++i) {
            snowleaf::Yeti y = scenes::yeti(30.0f + 55.0f * i, 90.0f, moods[i], i == 1 ? 0.3f : 0.85f);
            if (i == 2) y.held_ball = 7.0f;
            snowleaf::draw_yeti(p, y, 0.0f, 10.0);
        }
        snowleaf::Yeti tumbling = scenes::yeti(370.0f, 90.0f, 0);
        tumbling.tumble = 0.6f;
        tumbling.presence = 0.6f;
        snowleaf::draw_yeti(p, tumbling, 0.0f, 10.0);
        write(dir / "yeti-moods.png", zoomed(m, 0, 20, 410, 90, 3));
    }
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        const snowleaf::SquirrelState states[] = {snowleaf::SquirrelState::Run, snowleaf::SquirrelState::Pause,
                                                  snowleaf::SquirrelState::Airborne, snowleaf::SquirrelState::Dig};
        for (int i = 0; i < 4; ++i) {
            snowleaf::Squirrel s;
            s.pos = {30.0f + 50.0f * i, 60.0f};
            s.facing = i % 2 == 0 ? 1.0f : -1.0f;
            s.state = states[i];
            snowleaf::draw_squirrel(p, s, 0.0f, 10.0);
        }
        for (int i = 0; i < 4; ++i) {
            snowleaf::Follower f;
            f.x = 240.0f + 30.0f * i;
            f.y = 70.0f;
            f.scale = i < 2 ? 1.0f : -1.0f;
            f.step_phase = 0.25f * i;
            f.variant = static_cast<float>(i);
            World w = scenes::desktop(400, 100, snowleaf::Season::Winter, 12, false, {});
            w.followers = {f};
            snowleaf::draw_followers(p, w, 0.0f);
        }
        write(dir / "squirrel-followers.png", zoomed(m, 0, 10, 370, 70, 3));
    }
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        snowleaf::draw_sleigh(p, 40.0f, 60.0f, 1.0f, 10.0, 0.0f);
        snowleaf::draw_sleigh(p, 520.0f, 60.0f, -1.0f, 10.0, 1.0f);
        World w = scenes::desktop(600, 140, snowleaf::Season::Autumn, 12, false, {});
        w.flyers.push_back(snowleaf::Flyer{300, 115, 50, 1, snowleaf::FlyerKind::Geese});
        w.flyers.push_back(snowleaf::Flyer{560, 115, 50, 0.3f, snowleaf::FlyerKind::ShootingStar});
        snowleaf::draw_flyers(p, w, snowleaf::frame_look(w));
        write(dir / "sleigh-geese.png", zoomed(m, 0, 0, 600, 140, 2, true));
    }
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        snowleaf::draw_tree(p, 60.0f, 190.0f, 1.0f, 0.0f, 10.0, true);
        snowleaf::draw_tree(p, 180.0f, 190.0f, 1.0f, 0.0f, 10.0, false);
        snowleaf::draw_tree(p, 300.0f, 190.0f, 1.0f, 1.0f, 10.0, true);
        std::vector<snowleaf::MapleLeaf> leaves;
        snowleaf::draw_maple(p, 430.0f, 190.0f, 1.0f, 23.0f, 0.0f, 10.0, leaves);
        write(dir / "trees.png", zoomed(m, 0, 0, 500, 200, 2));
    }
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        for (int v = 0; v < 6; ++v)
            for (int k = 0; k < 4; ++k) {
                const float turn = k == 0 ? 1.0f : k == 1 ? 0.3f : k == 2 ? -1.0f : 0.7f;
                snowleaf::draw_leaf(p, 20.0f + 32.0f * v, 30.0f + 32.0f * k, 22.0f, 0.0f, turn, static_cast<std::uint8_t>(v), 0.0f,
                                    1.0f, k != 3, k == 3 ? 3.0f : 0.0f);
            }
        snowleaf::draw_heap(p, 230, 40, 14, 3, 0, 1);
        snowleaf::draw_snowball(p, 230, 80, 12, 5, 0, 0);
        snowleaf::draw_snowball(p, 230, 115, 12, 5, 1, 1);
        write(dir / "leaves-heaps-balls.png", zoomed(m, 0, 0, 260, 140, 4));
    }
    {
        tx::Mesh m;
        const Pen p{m, 0.0f};
        std::vector<snowleaf::BranchLeaf> leaves;
        std::vector<snowleaf::BranchOrnament> ornaments;
        snowleaf::BranchState winter{leaves, ornaments, 10.0, 1.0f, 0.0f, true};
        snowleaf::draw_corner_branch(p, winter, 600.0f, 1.0f);
        snowleaf::draw_corner_branch(p, winter, 600.0f, -1.0f);
        write(dir / "branches-winter.png", zoomed(m, 0, 0, 600, 140, 2));
        tx::Mesh a;
        snowleaf::BranchState autumn{leaves, ornaments, 10.0, 1.0f, 0.0f, false};
        snowleaf::draw_corner_branch(Pen{a, 0.0f}, autumn, 600.0f, 1.0f);
        snowleaf::draw_corner_branch(Pen{a, 0.0f}, autumn, 600.0f, -1.0f);
        write(dir / "branches-autumn.png", zoomed(a, 0, 0, 600, 140, 2));
    }
}

// Leaves at the sizes the particles and piles draw them (falling 6.75 to 12.75 DIPs, lying 9
// to 13, held up to 24): each variant with the full outline and veins beside the coarse
// outline, drawn at one pixel a DIP as a monitor shows them, then magnified six times pixel
// by pixel for the eye. Where the pair looks alike the coarse outline serves.
TEST(SnowleafGallery, LeafDetailBySize) {
    const std::filesystem::path dir = pictures_folder("snowleaf-scenes");
    constexpr float SIZES[] = {7.0f, 9.0f, 11.0f, 13.0f, 16.0f, 20.0f, 24.0f};
    tx::Mesh m;
    const Pen p{m, 0.0f};
    float x = 12.0f;
    for (const float size : SIZES) {
        for (int v = 0; v < 6; ++v) {
            const float turn = v % 2 == 0 ? 0.95f : -0.6f, angle = 0.3f * static_cast<float>(v) - 0.75f;
            for (int detail = 1; detail >= 0; --detail)
                snowleaf::draw_leaf(p, x + (detail != 0 ? 0.0f : 1.6f * size + 4.0f), 36.0f + 38.0f * static_cast<float>(v), size,
                                    angle, turn, static_cast<std::uint8_t>(v), 0.0f, 1.0f, detail != 0, 0.3f);
        }
        x += 3.2f * size + 16.0f;
    }
    const int w = static_cast<int>(x), h = 240, k = 6;
    sim::Image one;
    one.reset(w, h, sim::Colour{150, 190, 215});
    sim::composite_premultiplied(one, 0, 0, w, h, sim::rasterize_rgba8(m.vertices, w, h, 1.0f));
    sim::Image big;
    big.reset(w * k, h * k, sim::Colour{0, 0, 0});
    for (int y = 0; y < h * k; ++y)
        for (int i = 0; i < w * k; ++i) std::copy_n(one.at(i / k, y / k), 4, big.at(i, y));
    write(dir / "leaf-detail-by-size.png", big);
}
