// Pictures of the blossom world's art: galleries of every piece by day and at night are
// written to the build folder for a reviewer to open, and small copies are compared with the
// pictures kept in tests/data/petalune, with a tolerance.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kept_pictures.h"
#include "petalune_helpers.h"
#include "sim/compose.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "worlds/petalune/draw.h"

namespace {

std::filesystem::path picture_folder(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

void write(const std::filesystem::path& path, const sim::Image& image) {
    std::string error;
    ASSERT_TRUE(sim::write_png(path, image, error)) << error;
    std::printf("picture: %s\n", path.string().c_str());
}

// The mesh over the matching wallpaper at `scale` pixels to a DIP.
sim::Image over_wallpaper(const tx::Mesh& mesh, float width, float height, float hour, float scale) {
    const int w = static_cast<int>(width * scale), h = static_cast<int>(height * scale);
    sim::Image image;
    sim::paint_wallpaper("petalune", hour, w, h, image);
    sim::composite_premultiplied(image, 0, 0, w, h, sim::rasterize_rgba8(mesh.vertices, w, h, scale));
    return image;
}

// A part of the mesh, from (left, top) width x height DIPs, enlarged.
sim::Image closeup(const tx::Mesh& mesh, float left, float top, float width, float height, float hour, float scale) {
    tx::Mesh moved = mesh;
    for (tx::Vertex& v : moved.vertices) v.x -= left, v.y -= top;
    return over_wallpaper(moved, width, height, hour, scale);
}

constexpr float GALLERY_W = 1200.0f, GALLERY_H = 700.0f;

// Every piece of art once: the corner branches and the sky, masks in a row at rest and glaring,
// petals and leaves turning, the lanterns and the star, and the scenery on a ground line.
tx::Mesh gallery(float night, double t) {
    tx::Mesh m;
    if (night > 0.05f) {
        petalune::draw_stars(m, GALLERY_W, GALLERY_H, night, t);
        petalune::draw_moon(m, 0.0f, 0.86f * GALLERY_W, night);
    }
    petalune::draw_sky_lantern(m, 0.0f, 760.0f, 210.0f, 3.0f, 1.7f, t);
    petalune::draw_paper_crane(m, 0.0f, 880.0f, 240.0f, 40.0f, 2.2f, t, night);
    petalune::draw_paper_crane(m, 0.0f, 1000.0f, 200.0f, -40.0f, 4.6f, t + 0.3, night);
    petalune::draw_corner_branch(m, 0.0f, GALLERY_W, 1.0f, t, 1.0f, night);
    petalune::draw_corner_branch(m, 0.0f, GALLERY_W, -1.0f, t, 1.0f, night);
    for (std::uint8_t k = 0; k < 4; ++k) {
        const float x = 330.0f + 90.0f * k;
        const auto kind = static_cast<petalune::MaskKind>(k);
        petalune::draw_mask(m, 0.0f, x, 110.0f, 24.0f, kind, 0.35f, 0.0f, night);
        petalune::draw_mask(m, 0.0f, x, 210.0f, 24.0f, kind, 1.25f, k % 2 == 0 ? -1.0f : 1.0f, night);
    }
    for (int i = 0; i < 12; ++i) {
        const float fi = static_cast<float>(i);
        petalune::draw_petal(m, 0.0f, 80.0f + 36.0f * fi, 330.0f, 5.0f + fi, 0.5f * fi, std::cos(0.7f * fi),
                             static_cast<std::uint8_t>(i), night, 1.0f);
        petalune::draw_leaf(m, 0.0f, 80.0f + 36.0f * fi, 400.0f, 8.0f + 1.5f * fi, 0.4f * fi, std::cos(0.9f * fi),
                            static_cast<std::uint8_t>(6 + i % 2), night, 1.0f, i % 3 != 0, 0.1f * fi);
    }
    petalune::draw_hanging_lantern(m, 0.0f, 560.0f, 300.0f, 1.9f, night, 0.95f, 1.5f);
    petalune::draw_hanging_lantern(m, 0.0f, 620.0f, 310.0f, 0.9f, 1.0f, 0.9f, -1.0f);
    petalune::draw_shuriken(m, 0.0f, 690.0f, 330.0f, 5.0f, 0.3f, 1.0f);
    petalune::draw_shuriken(m, 0.0f, 720.0f, 330.0f, 8.0f, 1.1f, 0.5f);

    const float ground = 640.0f;
    petalune::draw_blossom_tree(m, 0.0f, 170.0f, ground, 1.0f, t, night, 37.0f);
    petalune::draw_pagoda(m, 0.0f, 430.0f, ground, 1.0f, night, t);
    petalune::draw_torii_gate(m, 0.0f, 590.0f, ground, 1.0f, night);
    petalune::draw_stone_lantern(m, 0.0f, 700.0f, ground, 1.0f, night, t);
    petalune::draw_temple_bell(m, 0.0f, 780.0f, ground, 1.0f, night, t, 0.6f);
    // The scenery growing in: the tree and the pagoda at a quarter and at two thirds.
    petalune::draw_blossom_tree(m, 0.0f, 900.0f, ground, 0.25f, t, night, 37.0f);
    petalune::draw_pagoda(m, 0.0f, 980.0f, ground, 0.66f, night, t);
    petalune::draw_blossom_tree(m, 0.0f, 1100.0f, ground, 0.66f, t, night, 80.0f);
    return m;
}

}  // namespace

// The galleries by day and at night, full size in the build folder and kept small.
TEST(PetaluneDrawPictures, Galleries) {
    const std::filesystem::path dir = picture_folder("petalune-art");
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
        kept::compare_with_kept("petalune", c.name, kept::over_grey(m, 300, 175, 0.25f));
    }
}

// --- the ninjas --------------------------------------------------------------------------------

namespace {

// A ninja of the state standing at (x, y), its pose fresh from its state and its headband's
// tails settled behind it.
petalune::Ninja figure(petalune::NinjaState state, float x, float y, float facing, std::uint8_t outfit, double t) {
    petalune::Ninja n;
    n.state = state;
    n.pos = {x, y};
    n.facing = facing;
    n.pose_facing = facing;
    n.alpha = 1.0f;
    n.outfit = outfit;
    n.blink = 1.0f;
    n.state_time = 0.1f;
    n.state_len = 1.0f;
    n.throw_clock = 0.4f;
    n.stride = 1.1f;
    n.walk_speed = state == petalune::NinjaState::Run ? 170.0f : 0.0f;
    n.flutter_phase = 7.0f * static_cast<float>(outfit);
    n.scarf.fill({x, y - 34.0f});
    for (int i = 0; i < 90; ++i) n.update_scarf(-20.0f * facing, 1.0f / 60.0f, t + i / 60.0);
    return n;
}

}  // namespace

// Every state of the figure facing right and left in the three outfits; below them a ninja mid
// turn, a fading one, a somersault and an alert one, with shuriken in flight and stuck.
TEST(PetaluneDrawPictures, Ninjas) {
    const std::filesystem::path dir = picture_folder("petalune-art");
    const double t = 812.3;
    tx::Mesh m;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 20; ++i) {
            const float x = 30.0f + 58.0f * static_cast<float>(i), y = 80.0f + 90.0f * static_cast<float>(row);
            const petalune::Ninja n = figure(static_cast<petalune::NinjaState>(i), x, y, row == 0 ? 1.0f : -1.0f,
                                             static_cast<std::uint8_t>(i % 3), t);
            petalune::draw_ninja(m, 0.0f, n, 0.0f, t);
        }
    const float y = 270.0f;
    petalune::Ninja turning = figure(petalune::NinjaState::Idle, 60.0f, y, 1.0f, 0, t);
    turning.pose_facing = 0.0f;
    petalune::Ninja fading = figure(petalune::NinjaState::Reappear, 140.0f, y, 1.0f, 1, t);
    fading.alpha = 0.45f;
    petalune::Ninja flip = figure(petalune::NinjaState::Airborne, 220.0f, y - 20.0f, 1.0f, 2, t);
    flip.spin = 2.2f;
    petalune::Ninja alert = figure(petalune::NinjaState::Idle, 300.0f, y, -1.0f, 0, t);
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

// --- a frame from a record --------------------------------------------------------------------

namespace {

// The desktop as the user sees it: the wallpaper, the frame behind the windows, the windows as
// plain panes with a title bar, and the lift mesh above them.
sim::Image desktop_picture(const petalune::World& w, float hour, float scale) {
    const int width = static_cast<int>(w.width * scale), height = static_cast<int>(w.height * scale);
    sim::Image image = over_wallpaper(w.frame_mesh, w.width, w.height, hour, scale);
    const tx::RectI all{0, 0, width, height};
    for (auto it = w.windows.rbegin(); it != w.windows.rend(); ++it) {
        const tx::RectI r{static_cast<int>(it->x * scale), static_cast<int>(it->y * scale),
                          static_cast<int>((it->x + it->w) * scale), static_cast<int>((it->y + it->h) * scale)};
        sim::fill_rect(image, r, {232, 232, 236}, 1.0f, all);
        sim::fill_rect(image, {r.left, r.top, r.right, r.top + static_cast<int>(22 * scale)}, {60, 64, 76}, 1.0f, all);
    }
    sim::composite_premultiplied(image, 0, 0, width, height, sim::rasterize_rgba8(w.lift_mesh.vertices, width, height, scale));
    return image;
}

// A night on three windows set up record by record: deep drifts with lantern posts, the
// scenery standing, ninjas about (one carried over the windows), a mask peeking and one jumping
// out at a poke, the parade, cranes and a sky lantern, a shuriken stuck in a frame.
petalune::World night_scene() {
    using namespace petalune_test;
    World w = quiet_world();
    w.set_windows(std::vector{window(101, 160, 320, 700, 420), window(102, 1000, 420, 620, 380), window(103, 1400, 200, 380, 160)});
    for (Surface& s : w.surfaces)
        for (std::size_t i = 0; i < s.pile.size(); ++i) s.pile[i] = 4.0f + 3.0f * std::sin(0.21f * static_cast<float>(i));
    w.inputs.hour = 23.0f;
    w.clock = 3.0 * 24 * 3600.0 + 1234.5;
    w.place_scenery();
    for (petalune::ScenerySpot& spot : w.spots) spot.born = w.clock - 10.0;
    add_ninja(w, 101, 420.0f, NinjaState::Idle).pose_facing = -1.0f;
    add_ninja(w, 102, 1300.0f, NinjaState::Sneak);
    Ninja& carried = add_ninja(w, 0, 1100.0f, NinjaState::Held);
    carried.pos = {900.0f, 260.0f};
    w.held = {petalune::Hold::Ninja, carried.id};
    petalune::Mask mask;
    mask.surface = 103;
    mask.x = 200.0f;
    mask.age = 2.0f;
    mask.hold = 5.0f;
    mask.kind = petalune::MaskKind::Tengu;
    w.masks.push_back(mask);
    // A second one jumping out at a poke.
    mask.surface = 101;
    mask.x = 560.0f;
    mask.poke = 0.2f;
    mask.kind = petalune::MaskKind::Oni;
    w.masks.push_back(mask);
    for (int i = 0; i < 6; ++i) {
        petalune::Marcher m;
        m.x = 300.0f + 110.0f * static_cast<float>(i);
        m.y = 120.0f;
        m.vx = 82.0f;
        m.phase = static_cast<float>(i);
        m.seed = 13.0f * static_cast<float>(i);
        m.kind = static_cast<petalune::MaskKind>(i % 4);
        w.marchers.push_back(m);
    }
    petalune::Flyer crane;
    crane.pos = {1500.0f, 120.0f};
    crane.vel = {-60.0f, 0.0f};
    crane.age = 2.0f;
    crane.phase = 3.3f;
    petalune::Flyer lantern = crane;
    lantern.kind = petalune::FlyerKind::Lantern;
    lantern.pos = {1180.0f, 300.0f};
    w.flyers = {crane, lantern};
    petalune::Shuriken stuck;
    stuck.stuck = true;
    stuck.stuck_time = 2.0f;
    stuck.pos = {1010.0f, 520.0f};
    stuck.spin = 0.4f;
    w.shurikens.push_back(stuck);
    w.build_mesh();
    return w;
}

}  // namespace

// The night scene at full size in the build folder, and kept small.
TEST(PetaluneDrawPictures, NightFrame) {
    const petalune::World w = night_scene();
    ASSERT_FALSE(w.lift_mesh.empty());
    const std::filesystem::path dir = picture_folder("petalune-art");
    write(dir / "frame-night.png", desktop_picture(w, 23.0f, 1.0f));
    tx::Mesh both = w.frame_mesh;
    both.vertices.append(w.lift_mesh.vertices);
    kept::compare_with_kept("petalune", "frame-night", kept::over_grey(both, 480, 270, 0.25f));
}

// --- the runs on the simulated desktop ---------------------------------------------------------

namespace {

using petalune::World;

constexpr const char* DAY = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 13
0     open editor 160 300 820 520
0     open terminal 1100 360 640 420
0     open notes 1450 150 360 170
0     pointer 960 1000
4     play 2
12    play 3
20    play 6
24    play 4
30    drag terminal 1000 300 0.6
34    play 8
40    resize editor 700 480 1.0
44    play 13
52    play 5
58    play 11
64    play 1
)";

constexpr const char* NIGHT = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     hour 22
0     open editor 300 320 900 460
0     open player 1300 420 480 300
0     pointer 960 1000
3     play 2
10    play 12
16    play 6
22    play 7
30    drag player 1250 380 1.0
36    play 13
44    play 8
)";

// From `start`, a ninja that is on the ground of its ledge (not in the air, not gone in smoke)
// is pressed about its middle and carried up and across.
simtest::Carry carry_from(double start, double hold) { return {start, hold, 4.0f, -5.0f}; }
std::optional<tx::Vec2> a_ninja(const World& w) {
    using petalune::NinjaState;
    for (const petalune::Ninja& n : w.ninjas)
        if (n.alpha > 0.9f && n.state != NinjaState::Airborne && n.state != NinjaState::Vanish &&
            n.state != NinjaState::Reappear && n.state != NinjaState::WallSlide)
            return tx::Vec2{n.pos.x, n.pos.y - 16.0f};
    return std::nullopt;
}

struct Run {
    const char* scenario;
    float hour;
    const char* folder;
    double seconds;
    std::vector<double> at;
    std::vector<simtest::Carry> carries;
};

void record(Run run) {
    sim::Scenario scenario = simtest::parse(run.scenario);
    sim::RunnerOptions lively;
    lively.speed = 1.6f;
    lively.autoplay = 0;
    sim::Simulation<World> s(scenario, run.hour, lively);
    ASSERT_EQ(s.runner.size(), 1u);
    World& w = s.runner.world(0);
    const sim::RunOptions options = simtest::picture_run("petalune", run.folder, run.seconds, run.at, run.hour);
    const sim::RunResult result = sim::record_run(s.desktop, s.host, options, [&] {
        const double now = s.desktop.now();
        for (simtest::Carry& c : run.carries) c.frame(w, now, a_ninja);
        const double wait = s.runner.frame();
        EXPECT_EQ(w.frame_mesh.size() % 3, 0u);
        return wait;
    });
    simtest::expect_recorded(result, run.at.size());
    for (const simtest::Carry& c : run.carries) EXPECT_TRUE(c.lifted) << "carried from " << c.start << " s";
}

}  // namespace

// An afternoon at the lively pace: a petal storm fills the drifts, a ninja drops in, a mask
// peeks, a volley, cranes, a duel, a smoke bomb, the temple placed anew and a gust, while the
// windows are dragged and resized; a ninja carried over the windows.
TEST(PetaluneDrawPictures, AfternoonOnTheSimulator) {
    record({DAY, 13.0f, "petalune-day", 70.0, {3.0, 10.0, 15.0, 16.8, 22.0, 26.0, 31.0, 37.0, 42.0, 46.0, 54.0, 60.0, 68.0},
            {carry_from(16.0, 1.2)}});
}

// A night: stars and moon, lanterns on the windows, sky lanterns, a mask peeking and the parade,
// a duel and cranes; a ninja carried.
TEST(PetaluneDrawPictures, NightOnTheSimulator) {
    record({NIGHT, 22.0f, "petalune-night", 52.0, {6.0, 12.0, 18.0, 24.0, 27.0, 28.6, 33.0, 38.0, 46.0, 51.0},
            {carry_from(28.0, 1.0)}});
}
