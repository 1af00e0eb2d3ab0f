// Pictures of the town's drawing, left in the build folder for a reviewer to open: the art
// gallery (every prop, vehicle and creature of the town's own art side by side at noon, six
// in the evening and at night).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dustmere_draw_helpers.h"
#include "dustmere_helpers.h"
#include "kept_pictures.h"
#include "sim/picture.h"
#include "sim/raster.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace {

using namespace dustmere;
using dustmere_draw_test::picture;

std::filesystem::path pictures_folder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

void write(const std::filesystem::path& path, const sim::Image& image) {
    std::string error;
    ASSERT_TRUE(sim::write_png(path, image, error)) << error;
}

// The town's own art without the figures (which have their own drawings): the props, the
// ground's scenes and a train, on one ground line 900 DIPs wide.
Mesh still_life(float hour) {
    Mesh m;
    const FrameLight fl = frame_light(hour, 0.0f);
    const SkyLight& l = fl.sky;
    const double t = 100.0;
    const float g = 230.0f;
    tx::push_segment(m, 0, 0, g + 3, 960, g + 3, 6, tint(rgb(0.66f, 0.48f, 0.28f), l));
    draw_saloon(m, 0.0f, 100, g, 1.035f, SaloonPose{0.6f, 0.3f, std::max(l.night, 0.55f * l.warmth), 0.5f}, l.night,
                l.warmth, t, 17.0f);
    for (int v = 0; v < 3; ++v)
        draw_cactus(m, 0.0f, 220.0f + 40.0f * static_cast<float>(v), g, 0.75f, static_cast<std::uint8_t>(v), 11.0f, t, l);
    draw_barrel(m, 0.0f, 350, g, 0.72f, l.night, l.warmth);
    draw_trough(m, 0.0f, 390, g, 0.72f, l);
    draw_haystack(m, 0.0f, 450, g, 0.72f, 23.0f, l);
    draw_skull(m, 0.0f, 500, g, 0.72f, l);
    draw_boulder(m, 0.0f, 530, g, 0.78f, 31.0f, l);
    draw_wagon(m, 0.0f, 590, g, 1.0f, 2.0f, l);
    draw_campfire(m, 680, g, 10.0f, 50.0f, t, l);
    draw_tumbleweed(m, 0.0f, 740, g - 15.0f, 15.0f, 1.0f, 42.0f, l.night, l.warmth);
    draw_dust_devil(m, 820, g, 5.0f, 14.0f, t, l);
    draw_landed_vulture(m, 900, g, -1.0f, t, 0.5f, l);
    Pen pen{m, 0.0f};
    draw_vulture(pen, 600, 60, 0.3f, 0.3f, 0.2f, l);
    draw_train(m, 0.0f, 900, 330, 1.0f, 40.0f, 3, l.night, l.warmth);
    draw_tints(m, 960, 360, l, 0.0f, 0.0f, -1.0f);
    return m;
}

// Every piece of the town's own art: the still life above, with the stars or the sun and the
// vultures over it, and below it the vehicles with their figures in both directions and the
// horse seen head-on.
Mesh gallery(float hour) {
    const FrameLight fl = frame_light(hour, 0.0f);
    const SkyLight& l = fl.sky;
    const double t = 100.0;
    Mesh m;
    draw_sky(m, 1600, 900, t, fl);
    const Mesh still = still_life(hour);
    for (Vertex v : still.vertices) {
        v.x = 40.0f + 1.6f * v.x;
        v.y = 50.0f + 1.6f * v.y;
        *m.grow(1) = v;
    }
    Pen pen{m, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        draw_vulture(pen, 900.0f + 90.0f * fi, 110.0f, -0.6f + 0.5f * fi, 0.3f * (fi - 2.0f), 0.3f * std::sin(fi), l);
    }
    const float g2 = 800.0f;
    tx::push_segment(m, 0, 0, g2 + 3, 1600, g2 + 3, 6, tint(rgb(0.66f, 0.48f, 0.28f), l));
    draw_stagecoach(pen, 220, g2 - 3.0f, 1.0f, 40.0f, l, t);
    draw_stagecoach(pen, 330, g2 - 110.0f, -1.0f, 40.0f, l, t);
    draw_train(m, 0.0f, 900, g2 - 3.0f, 1.0f, 40.0f, 3, l.night, l.warmth);
    draw_train(m, 0.0f, 1000, g2 - 130.0f, -1.0f, 40.0f, 2, l.night, l.warmth);
    draw_horse_front(m, 1500, g2, HORSE_DRAW_SCALE * 1.6f, 1.0f, 0.5f, HorsePose{}, horse_coat(5), l);
    return m;
}

// The stagecoach's box, both ways, close up: the guard and the driver on the cushion with the
// reins in the driver's hands.
Mesh coach_box(float hour) {
    Mesh m;
    const SkyLight l = frame_light(hour, 0.0f).sky;
    Pen pen{m, 0.0f};
    draw_stagecoach(pen, -10.0f, 90.0f, 1.0f, 40.0f, l, 100.0);
    draw_stagecoach(pen, 170.0f, 90.0f, -1.0f, 40.0f, l, 100.0);
    return m;
}

}  // namespace

TEST(DustmerePictures, ArtGallery) {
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
TEST(DustmerePictures, ARidersTurn) {
    const std::filesystem::path dir = pictures_folder("dustmere-turn");
    const float progress[] = {-1.0f, 0.1f, 0.25f, 0.3f, 0.4f, 0.5f, 0.6f, 0.66f, 0.8f, 0.95f};
    for (const auto& [hour, label] : {std::pair{12.0f, "noon"}, std::pair{23.0f, "night"}}) {
        World w = World::create(800.0f, 200.0f, 0x5EED0000);
        w.set_ground(190.0f);
        w.inputs.hour = hour;
        w.time = 100.0;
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
                h.saddled = 1;
                h.coat = static_cast<std::uint8_t>(i % 6);
                h.rider = role_of(static_cast<std::uint8_t>((i + 3 * static_cast<std::size_t>(row)) % 9));
                w.horses.push_back(h);
            }
        }
        const Mesh& m = w.build_mesh();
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
        const float zoom = 1.5f, x0 = p->x - 300.0f, y0 = w.ground_y - 480.0f;
        const int width = 900, height = 780;
        frames.push_back(picture(w.build_mesh(), x0, y0, width, height, zoom, sim::Colour{150, 190, 215}));
        const auto rect = [&](float l, float t, float r, float b) {
            return tx::RectI{tx::saturate_cast<int>((l - x0) * zoom), tx::saturate_cast<int>((t - y0) * zoom),
                             tx::saturate_cast<int>((r - x0) * zoom), tx::saturate_cast<int>((b - y0) * zoom)};
        };
        const tx::RectI all{0, 0, width, height};
        for (const Surface& s : w.surfaces)
            if (tx::is_window_id(s.id) && s.seen != 0) {
                sim::fill_rect(frames.back(), rect(s.x, s.y, s.x + s.w, s.y + s.h), sim::Colour{200, 200, 205}, 1.0f, all);
                sim::fill_rect(frames.back(), rect(s.x, s.y, s.x + s.w, s.y + 24.0f), sim::Colour{90, 110, 150}, 1.0f, all);
            }
        sim::fill_rect(frames.back(), rect(x0, w.ground_y, x0 + width / zoom, w.height), sim::Colour{30, 32, 40}, 1.0f, all);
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
TEST(DustmerePictures, PeopleLetGo) {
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

// --- runs on the simulated desktop ---------------------------------------------------------

namespace {

// Two windows, one dragged while the sand blows; the plays by their tray numbers.
constexpr const char* NOON_RUN = R"(
0     open editor 140 260 860 520
0     open viewer 1100 380 620 420
1     play 2
6     play 8
10    drag editor 420 200 4
14    play 9
20    play 5
42    play 3
50    drag viewer 900 420 3
)";
constexpr const char* EVENING_RUN = R"(
0     open editor 140 260 860 520
0     open viewer 1100 380 620 420
3     play 6
8     play 16
14    play 8
22    play 7
30    play 15
44    play 4
)";
constexpr const char* NIGHT_RUN = R"(
0     open editor 140 260 860 520
0     open viewer 1100 380 620 420
1     play 10
4     play 9
12    play 5
34    play 18
)";
constexpr const char* DAWN_RUN = R"(
0     open editor 140 260 860 520
0     open viewer 1100 380 620 420
1     play 1
3     play 17
10    play 2
16    play 3
24    play 13
)";

struct Run {
    const char* scenario;
    float hour;
    const char* folder;
    double seconds;
    std::vector<double> at;
};

// The largest frame a run met, in vertices.
std::size_t record(const Run& run) {
    sim::Scenario scenario = simtest::parse(run.scenario);
    sim::RunnerOptions options;
    options.autoplay = 0;
    sim::Simulation<World> s(scenario, run.hour, options);
    const sim::RunOptions opts = simtest::picture_run("dustmere", run.folder, run.seconds, run.at, run.hour);
    bool sound = true;
    std::size_t largest = 0;
    const sim::RunResult result = sim::record_run(s.desktop, s.host, opts, [&] {
        const double wait = s.runner.frame();
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            const World& w = s.runner.world(i);
            largest = std::max(largest, w.mesh.size());
            sound = sound && w.mesh.size() % 3 == 0 && w.lift_mesh.size() % 3 == 0;
            for (const Vertex& v : w.mesh.vertices) sound = sound && std::isfinite(v.x + v.y + v.r + v.g + v.b + v.a);
        }
        return wait;
    });
    simtest::expect_recorded(result, run.at.size());
    EXPECT_TRUE(sound);
    std::printf("%s: largest frame %zu vertices\n", run.folder, largest);
    return largest;
}

}  // namespace

// The town through the shell's frame loop at noon (a sandstorm on a dragged window, the
// stagecoach and the train, a standoff with its vultures, a dust devil), at six (a brawl,
// bison, the coach, a stampede, a duel, tumbleweeds), at night (the campfire, the train, a
// standoff, the rider fleeing) and at dawn (a gust, the mad horse, a sandstorm, a devil, new
// scenery).
TEST(DustmerePictures, DaysOfTheTown) {
    record({NOON_RUN, 12.0f, "dustmere-noon", 64.0, {5, 9, 13, 17, 24, 30, 36, 44, 50, 56, 63}});
    record({EVENING_RUN, 18.0f, "dustmere-evening", 56.0, {4, 10, 16, 24, 28, 34, 40, 48, 55}});
    record({NIGHT_RUN, 23.0f, "dustmere-night", 48.0, {3, 7, 10, 16, 22, 28, 36, 40, 47}});
    record({DAWN_RUN, 6.4f, "dustmere-dawn", 32.0, {2, 5, 8, 12, 18, 22, 26, 31}});
}

// Catches the coachmen floating 11 DIPs over the cushion with their boots in the air (their
// origin put on the cushion's top instead of 20 figure units under their hips): kept at three
// times the size, where a figure moved by a few DIPs moves thousands of pixels.
TEST(DustmerePictures, KeptCoachBox) {
    for (const auto& [hour, name] : {std::pair{12.0f, "coach-box-noon"}, std::pair{23.0f, "coach-box-night"}})
        kept::compare_with_kept("dustmere", name, kept::over_grey(coach_box(hour), 480, 240, 3.0f));
}

// Kept at half size, compared with a tolerance: a moved, missing or recoloured piece of art
// moves many pixels.
TEST(DustmerePictures, KeptStillLife) {
    for (const auto& [hour, name] : {std::pair{12.0f, "still-noon"}, std::pair{18.0f, "still-evening"}, std::pair{23.0f, "still-night"}})
        kept::compare_with_kept("dustmere", name, kept::over_grey(still_life(hour), 480, 180, 0.5f));
}
