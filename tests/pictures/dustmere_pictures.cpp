// The town's pictures that are tested: its days through the shell's frame loop, whose frames
// must be whole and finite (left in the build folder), and parts of its art compared with those
// kept in tests/data/dustmere: the still life at half size, and close up where a fault hides at
// that size (the lettered signs, every glyph, the coach's box, the train's wheels).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dustmere_art.h"
#include "kept_pictures.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

using namespace dustmere;
using dustmere_art::coach_box;
using dustmere_art::still_life;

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
    options.autoplay = false;
    sim::Simulation<World> s(scenario, run.hour, options);
    const sim::RunOptions opts = simtest::picture_run("dustmere", run.folder, run.seconds, run.at, run.hour);
    bool sound = true;
    std::size_t largest = 0;
    const sim::RunResult result = sim::record_run(s.desktop, s.host, opts, [&] {
        const double wait = s.runner.frame();
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            const World& w = s.runner.world(i);
            largest = std::max(largest, w.common.frame.size());
            sound = sound && w.common.frame.size() % 3 == 0 && w.common.lift.size() % 3 == 0;
            for (const Vertex& v : w.common.frame.vertices) sound = sound && std::isfinite(v.x + v.y + v.r + v.g + v.b + v.a);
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

namespace {

// A stagecoach running left and one running right, their doors side by side.
Mesh coaches(float hour) {
    Mesh m;
    Pen pen{m, 0.0f};
    const SkyLight l = frame_light(hour, 0.0f).sky;
    draw_stagecoach(pen, 150.0f, 90.0f, -1.0f, 40.0f, l, 100.0);
    draw_stagecoach(pen, 230.0f, 90.0f, 1.0f, 40.0f, l, 100.0);
    return m;
}

// A train of three cars running right above one of two running left.
Mesh trains(float hour) {
    Mesh m;
    const SkyLight l = frame_light(hour, 0.0f).sky;
    draw_train(m, 0.0f, 312.0f, 60.0f, 1.0f, 40.0f, 3, l.night, l.warmth);
    draw_train(m, 0.0f, 40.0f, 130.0f, -1.0f, 40.0f, 2, l.night, l.warmth);
    return m;
}

// Every glyph of the town's stroke capitals, one line of words that use them all.
Mesh glyphs() {
    Mesh m;
    draw_stroke_text(m, 0.0f, "ABDEGHILMNO", 4.0f, 4.0f, 24.0f, 2.4f, Rgba{0.2f, 0.1f, 0.05f, 1.0f});
    draw_stroke_text(m, 0.0f, "RSTUVW SALOON STAGE", 4.0f, 36.0f, 24.0f, 2.4f, Rgba{0.2f, 0.1f, 0.05f, 1.0f});
    return m;
}

}  // namespace

// Close up, where a fault of a few DIPs is hundreds of pixels: the saloon's sign and the
// stagecoach's word (a word reversed, or drawn mirrored with a coach that runs left), every
// glyph of the lettering (one mirrored or turned), and the trains' wheels (a car's set gone).
TEST(DustmerePictures, KeptCloseUps) {
    for (const auto& [hour, part] : {std::pair{12.0f, "noon"}, std::pair{23.0f, "night"}}) {
        const std::string at = part;
        kept::compare_with_kept("dustmere", "sign-saloon-" + at, kept::crop(still_life(hour), 50.0f, 105.0f, 480, 140, 4.0f),
                                kept::CLOSE_UP);
        kept::compare_with_kept("dustmere", "coach-words-" + at, kept::crop(coaches(hour), 120.0f, 40.0f, 560, 160, 4.0f),
                                kept::CLOSE_UP);
        kept::compare_with_kept("dustmere", "train-wheels-" + at, kept::crop(trains(hour), 5.0f, 0.0f, 640, 280, 2.0f),
                                kept::CLOSE_UP);
    }
    kept::compare_with_kept("dustmere", "glyphs", kept::crop(glyphs(), 0.0f, 0.0f, 480, 64, 1.0f), kept::CLOSE_UP);
}
