// The two-season world on the simulator through the shell's frame loop, in both seasons by day
// and by night, for a reviewer to look at: windows dragged, narrowed and closed under their
// piles, blizzards and leaf storms, and the pointer building a snowman from three rolled
// snowballs, carrying the fir, flinging the yeti, scooping leaves and flinging the squirrel.
// The pictures and contact sheets go to the build's pictures folder (snowleaf-runs-*).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim_helpers.h"
#include "support/settings_file.h"
#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using tx::Vec2;

// A press, a path of the pointer as a mouse draws it (several moves a frame) and the release,
// on the world itself as the hook hands them to it. `pick` says where to press once the
// gesture is due (none: not yet); `path` gives, from the world and the press point, the
// points the pointer passes (seconds after the press, absolute point); the last is where it
// lets go.
struct Gesture {
    double start = 0.0;
    std::function<std::optional<Vec2>(const World&)> pick;
    std::function<std::vector<std::pair<double, Vec2>>(const World&, Vec2)> path;
    int stage = 0;  // 0 waiting, 1 held, 2 done
    double pressed_at = 0.0;
    Vec2 at;
    std::vector<std::pair<double, Vec2>> points;
    bool took = false;  // the press took hold of something

    void frame(World& w, double now) {
        if (stage == 0 && now >= start && !tx::holding(w)) {
            const std::optional<Vec2> p = pick(w);
            if (!p) return;
            at = *p;
            took = w.pointer_down(at.x, at.y);
            points = path(w, at);
            points.insert(points.begin(), {0.0, at});
            pressed_at = now;
            stage = 1;
            return;
        }
        if (stage != 1) return;
        const double t = now - pressed_at;
        constexpr int MOVES = 4;  // a 240 Hz mouse at 60 frames a second
        for (int m = 1; m <= MOVES; ++m) {
            const double tm = t - (1.0 / 60.0) * (1.0 - static_cast<double>(m) / MOVES);
            w.pointer_move(point_at(tm).x, point_at(tm).y);
        }
        if (t >= points.back().first) {
            const Vec2 end = points.back().second;
            w.pointer_up(end.x, end.y);
            stage = 2;
        }
    }

    Vec2 point_at(double t) const {
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (t > points[i].first) continue;
            const auto& [t0, p0] = points[i - 1];
            const auto& [t1, p1] = points[i];
            const float u = t1 > t0 ? static_cast<float>((t - t0) / (t1 - t0)) : 1.0f;
            return p0 + (p1 - p0) * tx::clamp01(u);
        }
        return points.back().second;
    }
};

// A point on the ground's pile near x, deep enough to scoop, clear of the tree and the yeti.
std::optional<Vec2> ground_scoop(const World& w, float x) {
    for (float dx = 0.0f; dx < 600.0f; dx += 12.0f) {
        for (const float sx : {x + dx, x - dx}) {
            const Vec2 p{sx, w.common.ground_y - 2.0f};
            const std::optional<std::size_t> pile = w.pile_at(p.x, p.y);
            if (!pile || *pile != 0 || w.figure_at(p.x, p.y)) continue;
            if (w.yeti && std::fabs(w.yeti->x - p.x) < 80.0f) continue;
            return p;
        }
    }
    return std::nullopt;
}

// The balls of the snowman being built, base first, by id.
struct Stack {
    std::vector<std::uint32_t> ids;

    const Snowball* top(const World& w) const {
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            for (const Snowball& b : w.snowballs)
                if (b.id == *it) return &b;
        return nullptr;
    }
};

// One ball of the snowman: scooped from the ground near x and rolled along it (dir, at 140
// DIPs/s) until it is as big as it should be (the base 24 DIPs, every other ball three
// quarters of the one it goes on) or five seconds have passed; the base is let go where it
// is, the others are lifted over the stack and dropped onto it.
struct SnowballGesture {
    double start = 0.0;
    float x = 0.0f, dir = 1.0f;
    Stack* stack = nullptr;
    int stage = 0;  // 0 waiting, 1 rolling, 2 carried to the stack, 3 done
    double since = 0.0;
    float goal = 24.0f;
    Vec2 at{}, from{}, to{};

    void frame(World& w, double now) {
        constexpr int MOVES = 4;
        const auto move_to = [&](Vec2 p) {
            for (int m = 1; m <= MOVES; ++m) {
                const float u = static_cast<float>(m) / MOVES;
                w.pointer_move(at.x + (p.x - at.x) * u, at.y + (p.y - at.y) * u);
            }
            at = p;
        };
        if (stage == 0) {
            if (now < start || tx::holding(w)) return;
            const std::optional<Vec2> p = ground_scoop(w, x);
            if (!p) return;
            if (const Snowball* top = stack->top(w)) goal = 0.75f * top->radius;
            at = *p;
            if (!w.pointer_down(at.x, at.y)) return;
            since = now;
            stage = 1;
            return;
        }
        if (stage == 1) {
            move_to(at + Vec2{dir * 140.0f / 60.0f, 0.0f});
            if (w.hand.target_radius < goal && now - since < 5.0) return;
            const Snowball* top = stack->top(w);
            if (top == nullptr) {
                w.pointer_up(at.x, at.y);
                stack->ids.push_back(w.next_ball_id - 1);
                stage = 3;
                return;
            }
            from = at;
            to = Vec2{top->x, top->y - top->radius - 110.0f};
            since = now;
            stage = 2;
            return;
        }
        if (stage == 2) {
            const float u = tx::clamp01(static_cast<float>((now - since) / 1.2));
            move_to(from + (to - from) * u);
            if (now - since < 1.8) return;
            w.pointer_up(at.x, at.y);
            stack->ids.push_back(w.next_ball_id - 1);
            stage = 3;
        }
    }
};

Gesture carry_fir(double start) {
    Gesture g;
    g.start = start;
    g.pick = [](const World& w) -> std::optional<Vec2> {
        for (const Figure& f : w.figures) {
            if (!snowleaf::is_fir(f.kind)) continue;
            const snowleaf::Anchor a = w.figure_anchor(f);
            if (a.state == snowleaf::Footing::Supported) return Vec2{a.x, a.y - 60.0f};
        }
        return std::nullopt;
    };
    g.path = [](const World& w, Vec2 p) {
        const float to = p.x < w.common.width / 2.0f ? p.x + 600.0f : p.x - 600.0f;
        return std::vector<std::pair<double, Vec2>>{{1.5, Vec2{(p.x + to) / 2.0f, p.y - 380.0f}}, {3.0, Vec2{to, p.y - 420.0f}}};
    };
    return g;
}

// Grabs a visitor (its feet at the point the pick gives) and flings it up and across.
Gesture fling(double start, std::function<std::optional<Vec2>(const World&)> pick) {
    Gesture g;
    g.start = start;
    g.pick = std::move(pick);
    g.path = [](const World& w, Vec2 p) {
        const float dir = p.x < w.common.width / 2.0f ? 1.0f : -1.0f;
        return std::vector<std::pair<double, Vec2>>{{1.0, p + Vec2{220.0f * dir, -300.0f}}, {1.3, p + Vec2{420.0f * dir, -330.0f}}};
    };
    return g;
}

std::optional<Vec2> the_yeti(const World& w) {
    if (!w.yeti || w.yeti->presence < 0.9f || w.yeti->state == YetiState::FadeOut ||
        w.yeti->state == YetiState::WalkOff || w.yeti->state == YetiState::Away)
        return std::nullopt;
    return Vec2{w.yeti->x, w.yeti->y - 20.0f};
}

std::optional<Vec2> the_squirrel(const World& w) {
    if (!w.squirrel || w.squirrel->state == snowleaf::SquirrelState::Airborne) return std::nullopt;
    return Vec2{w.squirrel->pos.x, w.squirrel->pos.y - 12.0f};
}

// A handful of leaves from a window's pile, carried over the desktop and scattered.
Gesture leaves(double start) {
    Gesture g;
    g.start = start;
    g.pick = [](const World& w) -> std::optional<Vec2> {
        for (const Surface& s : w.common.surfaces) {
            if (!snowleaf::is_window_id(s.id) || !s.seen) continue;
            for (const snowleaf::Span& sp : s.spans)
                for (float x = sp.x0 + 20.0f; x < sp.x1 - 20.0f; x += 10.0f)
                    if (w.pile_at(x, s.y - 4.0f) && !w.figure_at(x, s.y - 4.0f)) return Vec2{x, s.y - 4.0f};
        }
        return std::nullopt;
    };
    g.path = [](const World&, Vec2 p) {
        return std::vector<std::pair<double, Vec2>>{{1.2, p + Vec2{300.0f, -200.0f}}, {1.5, p + Vec2{420.0f, -230.0f}}};
    };
    return g;
}

constexpr const char* WINDOWS = R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     open editor 160 300 820 460
0     open terminal 1060 420 660 380
0     open notes 1380 160 380 200
0     open chat 560 560 420 300
0     pointer 960 1060
)";

constexpr const char* WINTER = R"(
1     play 2
15    play 2
20    play 15
29    play 2
36    drag terminal 1200 360 0.25
40    resize editor 560 460 0.5
43    play 2
46    close notes
48    open notes 1420 200 360 180
)";

constexpr const char* AUTUMN = R"(
1     play 2
15    play 2
18    play 13
29    play 2
33    play 10
36    drag terminal 1200 360 0.25
40    resize editor 560 460 0.5
46    close notes
48    open notes 1420 200 360 180
50    play 11
62    play 12
66    play 7
)";

struct Run {
    const char* folder;
    std::uint8_t season;
    float hour;
    double seconds;
    std::vector<double> at;
};

void record(const Run& run) {
    const std::string text = std::string(WINDOWS) + "0     hour " + std::to_string(run.hour) + "\n" +
                             (run.season == 2 ? WINTER : AUTUMN);
    const sim::Scenario scenario = simtest::parse(text);
    sim::RunnerOptions options;
    options.speed = 1.6f;
    options.autoplay = false;
    tx::SettingValues settings = tx::default_settings(snowleaf::ROW.settings);
    settings[Setting::Season] = run.season;
    settings[Setting::Intensity] = 2;
    settings[Setting::Xmas] = 1;
    options.settings = settings;
    sim::Simulation<World> s(scenario, run.hour, options);
    ASSERT_EQ(s.runner.size(), 1u);
    World& w = s.runner.world(0);
    std::vector<Gesture> gestures;
    Stack stack;
    std::vector<SnowballGesture> balls;
    if (run.season == 2) {
        const auto ball = [&](double start, float x, float dir) {
            SnowballGesture g;
            g.start = start, g.x = x, g.dir = dir, g.stack = &stack;
            return g;
        };
        balls = {ball(50.0, 300.0f, 1.0f), ball(57.0, 1300.0f, -1.0f), ball(63.0, 1500.0f, -1.0f)};
        gestures = {carry_fir(70.0), fling(80.0, the_yeti)};
    } else {
        gestures = {leaves(54.0), fling(72.0, the_squirrel), leaves(78.0)};
    }
    bool snowman = false, yeti_flung = false, lifted = false;
    const sim::RunOptions picture = simtest::picture_run("snowleaf", run.folder, run.seconds, run.at, run.hour);
    const sim::RunResult result = sim::record_run(s.desktop, s.host, picture, [&] {
        const double now = s.desktop.now();
        for (SnowballGesture& b : balls) b.frame(w, now);
        for (Gesture& g : gestures) g.frame(w, now);
        const double wait = s.runner.frame();
        for (const Figure& f : w.figures) snowman = snowman || (f.kind == FigureKind::Snowman && f.built == 1);
        yeti_flung = yeti_flung || w.yeti_drop.has_value();
        lifted = lifted || !w.common.lift.empty();
        EXPECT_EQ(fixtures::world_fault(w), "") << "at " << now << " s";
        return wait;
    });
    simtest::expect_recorded(result, run.at.size());
    for (const Gesture& g : gestures) EXPECT_EQ(g.stage, 2) << "the gesture from " << g.start << " s was made";
    for (const SnowballGesture& b : balls) EXPECT_EQ(b.stage, 3) << "the snowball from " << b.start << " s was made";
    if (run.season == 2) {
        EXPECT_TRUE(snowman) << "three rolled balls stacked into a snowman";
        EXPECT_TRUE(yeti_flung);
    }
    std::printf("lift mesh seen: %s\n", lifted ? "yes" : "no (nothing drawn yet)");
}

const std::vector<double> WINTER_AT{12.0, 30.0, 37.0, 41.5, 47.0, 53.0, 58.0, 61.0, 66.0, 72.0, 74.0, 81.0, 84.0, 92.0};
const std::vector<double> AUTUMN_AT{12.0, 20.0, 30.0, 35.0, 37.0, 41.5, 47.0, 52.0, 55.0, 64.0, 68.0, 73.0, 79.0, 84.0};

}  // namespace

TEST(SnowleafRuns, WinterByDay) { record({"snowleaf-runs-winter-day", 2, 13.0f, 94.0, WINTER_AT}); }
TEST(SnowleafRuns, WinterByNight) { record({"snowleaf-runs-winter-night", 2, 22.0f, 94.0, WINTER_AT}); }
TEST(SnowleafRuns, AutumnByDay) { record({"snowleaf-runs-autumn-day", 1, 13.0f, 86.0, AUTUMN_AT}); }
TEST(SnowleafRuns, AutumnByNight) { record({"snowleaf-runs-autumn-night", 1, 22.0f, 86.0, AUTUMN_AT}); }
