// The blossom world's pictures that are tested: the gallery of its art and a night frame
// compared small with those kept in tests/data/petalune, and runs on the simulated desktop
// through the shell's frame loop whose carries must lift (their frames left in the build
// folder).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "draw_pictures.h"
#include "kept_pictures.h"
#include "petalune_art.h"
#include "petalune_helpers.h"
#include "sim/compose.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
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

// The gallery by day and at night, kept small.
TEST(PetaluneDrawPictures, KeptGalleries) {
    for (const auto& [name, night] : {std::pair{"gallery-day", 0.0f}, std::pair{"gallery-night", 1.0f}})
        kept::compare_with_kept("petalune", name, kept::over_grey(gallery(night, 4321.5), 300, 175, 0.25f));
}

// --- a frame from a record --------------------------------------------------------------------

namespace {

// The desktop as the user sees it: the wallpaper, the frame behind the windows, the windows as
// plain panes with a title bar, and the lift mesh above them.
sim::Image desktop_picture(const petalune::World& w, float hour, float scale) {
    const int width = static_cast<int>(w.common.width * scale), height = static_cast<int>(w.common.height * scale);
    sim::Image image = over_wallpaper(w.common.frame, w.common.width, w.common.height, hour, scale);
    const tx::RectI all{0, 0, width, height};
    for (auto it = w.common.windows.rbegin(); it != w.common.windows.rend(); ++it) {
        const tx::RectI r{static_cast<int>(it->x * scale), static_cast<int>(it->y * scale),
                          static_cast<int>((it->x + it->w) * scale), static_cast<int>((it->y + it->h) * scale)};
        sim::fill_rect(image, r, {232, 232, 236}, 1.0f, all);
        sim::fill_rect(image, {r.left, r.top, r.right, r.top + static_cast<int>(22 * scale)}, {60, 64, 76}, 1.0f, all);
    }
    sim::composite_premultiplied(image, 0, 0, width, height, sim::rasterize_rgba8(w.common.lift.vertices, width, height, scale));
    return image;
}

// A night on three windows set up record by record: deep drifts with lantern posts, the
// scenery standing, ninjas about (one carried over the windows), a mask peeking and one jumping
// out at a poke, the parade, cranes and a sky lantern, a shuriken stuck in a frame.
petalune::World night_scene() {
    using namespace petalune_test;
    World w = quiet_world();
    w.set_windows(std::vector{window(101, 160, 320, 700, 420), window(102, 1000, 420, 620, 380), window(103, 1400, 200, 380, 160)});
    for (Surface& s : w.common.surfaces)
        for (std::size_t i = 0; i < s.pile.size(); ++i) s.pile[i] = 4.0f + 3.0f * std::sin(0.21f * static_cast<float>(i));
    w.common.inputs.hour = 23.0f;
    w.common.clock = 3.0 * 24 * 3600.0 + 1234.5;
    w.place_scenery();
    for (petalune::ScenerySpot& spot : w.spots) spot.born = w.common.clock - 10.0;
    add_ninja(w, 101, 420.0f, NinjaState::Idle).pose_facing = -1.0f;
    add_ninja(w, 102, 1300.0f, NinjaState::Sneak);
    Ninja& carried = add_ninja(w, 0, 1100.0f, NinjaState::Held);
    carried.pos = {900.0f, 260.0f};
    w.common.hold = {petalune::Hold::Ninja, carried.id};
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
    tx::build_frame(w);
    return w;
}

}  // namespace

// The night scene at full size in the build folder, and kept small.
TEST(PetaluneDrawPictures, NightFrame) {
    const petalune::World w = night_scene();
    ASSERT_FALSE(w.common.lift.empty());
    const std::filesystem::path dir = pictures_folder("petalune-art");
    write(dir / "frame-night.png", desktop_picture(w, 23.0f, 1.0f));
    tx::Mesh both = w.common.frame;
    both.vertices.append(w.common.lift.vertices);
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
    lively.autoplay = false;
    sim::Simulation<World> s(scenario, run.hour, lively);
    ASSERT_EQ(s.runner.size(), 1u);
    World& w = s.runner.world(0);
    const sim::RunOptions options = simtest::picture_run("petalune", run.folder, run.seconds, run.at, run.hour);
    const sim::RunResult result = sim::record_run(s.desktop, s.host, options, [&] {
        const double now = s.desktop.now();
        for (simtest::Carry& c : run.carries) c.frame(w, now, a_ninja);
        const double wait = s.runner.frame();
        EXPECT_EQ(w.common.frame.size() % 3, 0u);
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
