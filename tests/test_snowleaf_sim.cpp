// The two-season world over long runs: an hour at 60 frames a second in each season with the
// pointer scooping, rolling, lifting and flinging, and the natural week of each season (the
// busy desktop and the week under every setting with the season flipping every day are the
// shared harness's, with this world's hooks in fixtures/world_life.h). After every frame what
// must always hold holds (world_faults.h), and the surfaces never outnumber the windows seen in
// the last 15 minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <filesystem>
#include <functional>
#include <string>

#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "sim_helpers.h"
#include "snowleaf_helpers.h"
#include "support/settings_file.h"
#include "week_matrix.h"
#include "world_hour.h"

namespace {

using namespace snowleaf_test;

// The windows listed over the last 15 minutes of world time, by id.
struct SeenWindows {
    std::map<std::uint64_t, double> last_seen;

    void note(double clock, std::span<const tx::WindowRect> rects) {
        for (const tx::WindowRect& r : rects) last_seen[r.id] = clock;
        std::erase_if(last_seen, [&](const auto& entry) { return entry.second < clock - 900.0 - 1.0; });
    }
    std::size_t distinct() const { return last_seen.size(); }
};

// Frames of the shell's frame loop on the desktop until the time, each checked.
void frames_until(sim::Simulation<World>& s, double seconds, const std::function<void(const World&)>& each) {
    while (s.desktop.now() < seconds) {
        const double wait = s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        const World& w = s.runner.world(0);
        ASSERT_EQ(fixtures::world_fault(w), "") << "at " << s.desktop.now() << " s";
        each(w);
    }
}

sim::Simulation<World> desktop_in(const char* scenario, std::uint8_t season) {
    sim::RunnerOptions options;
    options.autoplay = false;
    tx::SettingValues settings = tx::default_settings(snowleaf::ROW.settings);
    settings[Setting::Season] = season;
    options.settings = settings;
    return sim::Simulation<World>(simtest::parse(scenario), 12.0f, options);
}

// Through the window tracker's scans and the frame's steps: a window narrowed under the
// squirrel sitting near its end. It sat in the air beside the window for good, turning every
// 1.4 s; it drops to the ground.
TEST(SnowleafSim, ASquirrelDropsOffAWindowNarrowedUnderIt) {
    sim::Simulation<World> s = desktop_in(R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     open desk 600 400 700 400
0     pointer 100 1060
2     resize desk 600 400
)", 1);
    s.run_until(1.0);
    World& w = s.runner.world(0);
    const std::uint64_t desk = simtest::window_named(s.desktop, "desk")->handle;
    ASSERT_NE(w.find_live(desk), nullptr);
    w.squirrel_timer = 1e9f;
    snowleaf::Squirrel q;
    q.surface = desk;
    q.x_off = 680.0f;
    q.pos = {1280.0f, 400.0f};
    q.target_x = 1e9f;
    q.state = snowleaf::SquirrelState::Pause;
    w.squirrel = q;
    bool dropped = false;
    frames_until(s, 62.0, [&](const World& now) {
        dropped = dropped || (now.squirrel && now.squirrel->state == snowleaf::SquirrelState::Airborne);
    });
    EXPECT_TRUE(dropped);
    if (w.squirrel) {
        EXPECT_EQ(w.squirrel->surface, snowleaf::GROUND_ID);
    }
}

// Through the pointer hook and the frame loop: the user lifts the fir off the ground, lets it go
// over a window, and the window closes while it falls. It stayed for good on the window that
// had gone, drawn nowhere, and the winter had no tree; it falls on to the ground below.
TEST(SnowleafSim, AFirLetGoOverAClosingWindowFallsOnToTheGround) {
    sim::Simulation<World> s = desktop_in(R"(
0     monitor main 0 0 1920 1080
0     taskbar main bottom 48
0     open desk 600 300 800 400
0     pointer 200 1060
2     pointer 200 990
2.5   press
2.5   pointer 1000 150 0.3
3     release
3.3   close desk
)", 2);
    s.run_until(1.0);
    World& w = s.runner.world(0);
    w.yeti_timer = 1e9f;
    w.figures = {figure_at(w, snowleaf::GROUND_ID, 200, FigureKind::PlainFir, 0)};
    bool carried = false, fell_onto_the_window = false;
    frames_until(s, 12.0, [&](const World& now) {
        carried = carried || (now.figure_drag && snowleaf::is_fir(now.figure_drag->figure.kind));
        fell_onto_the_window = fell_onto_the_window || (now.figure_fall && now.figure_fall->figure.surface_id != 0);
    });
    EXPECT_TRUE(carried);
    EXPECT_TRUE(fell_onto_the_window);
    ASSERT_EQ(w.figures.size(), 1u);
    const snowleaf::Anchor a = w.figure_anchor(w.figures[0]);
    EXPECT_TRUE(snowleaf::is_fir(w.figures[0].kind));
    EXPECT_EQ(a.state, snowleaf::Footing::Supported);
    EXPECT_EQ(w.figures[0].surface_id, snowleaf::GROUND_ID);
    EXPECT_NEAR(a.x, 1000.0f, 1.0f);
}

// An hour at 60 frames a second on the shared desk (fixtures/world_hour.h), a window narrowed or
// widened every third minute, every play now and then, and a pointer that presses wherever the
// world takes a press and drags along the ledge: it scoops and rolls snowballs, lifts snowmen
// and firs, grabs and flings the yeti and the squirrel. The world keeps no more surfaces than
// there were windows.
void an_hour_in(std::uint8_t season) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    hour::Desk desk({window(11, 120, 260, 900, 520), window(12, 700, 520, 760, 420), window(13, 1500, 300, 360, 640)});
    desk.narrow = [](tx::WindowRect& moving, const hour::Frame& f) {
        if (f.in_minute == 1800 && f.minute % 3 == 1) moving.w = moving.w > 500.0f ? moving.w - 240.0f : moving.w + 240.0f;
    };
    struct Hooks {
        tx::FrameInputs in;
        fixtures::PointerPlayer player;
        SeenWindows seen;
        const hour::Desk* desk = nullptr;
        std::uint64_t carried = 0, lifted = 0;
        float biggest_ball = 0.0f;
        void scan(World& w, const hour::Frame& f) {
            seen.note(w.common.clock, desk->windows);
            tx::sample_pointer(w, player.stage >= 0 ? player.x : 960.0f, player.stage >= 0 ? player.y : 1000.0f, true);
            in.hour = f.hour_of_day(10.0);  // a day every hour
            tx::set_inputs(w, in);
        }
        void act(World& w, const hour::Frame& f) {
            if (f.n % 7200 == 3600) w.play(static_cast<std::uint32_t>(1 + (f.n / 7200) % 15));
            if (player.frame(w, f.n, 1920.0f, 1080.0f) && tx::holding(w)) {
                ++carried;
                if (w.figure_drag) ++lifted;
            }
            biggest_ball = std::max(biggest_ball, w.hand.target_radius);
        }
        std::string check(const World& w, const hour::Frame&) {
            if (w.common.surfaces.size() <= 1 + seen.distinct()) return {};
            return std::to_string(w.common.surfaces.size()) + " surfaces for " + std::to_string(seen.distinct()) + " windows";
        }
    } hooks;
    hooks.in = inputs(season, season == 2 ? 12 : 10, 1, 1, 2);
    hooks.in.idle_secs = 20.0f;
    hooks.in.speed = 1.6f;
    hooks.desk = &desk;
    hooks.player.every = 200;
    hooks.player.moves = 120;  // 40 frames, three moves each
    hooks.player.per_frame = 3;
    hooks.player.dx = 3.0f;
    hooks.player.dy = 0.0f;
    hour::live_an_hour(w, desk, hooks);
    EXPECT_GT(hooks.player.presses, 200u);
    EXPECT_GT(hooks.carried, 100u);
    if (season == 2) {
        EXPECT_GT(hooks.lifted, 0u) << "snowmen and firs were carried";
        EXPECT_GT(hooks.biggest_ball, 10.0f) << "balls were rolled along the piles";
        EXPECT_GT(w.shooting_stars + w.fly_bys, 0u);
    } else {
        EXPECT_GT(w.fly_bys, 0u);
    }
    EXPECT_GT(w.gusts, 10u);
}

TEST(SnowleafSim, AnHourOfWinterWithThePointer) { an_hour_in(2); }
TEST(SnowleafSim, AnHourOfAutumnWithThePointer) { an_hour_in(1); }

// A season as a user lives it: the natural week on the ten-window desktop with the default
// settings (auto-play on, the yeti or the squirrel coming and going), the loose balls lying
// about never more than the handful (and the one the yeti may let go of after their stage),
// then pictures of that desktop at noon, for a person to look at (snowleaf-week-*).
void a_natural_week_of(std::uint8_t season, const char* folder) {
    week::Setup setup;
    tx::SettingValues settings = tx::default_settings(snowleaf::ROW.settings);
    settings[Setting::Season] = season;
    setup.settings = settings;
    std::unique_ptr<week::Desktop<World>> d = week::first_scans<World>(setup);
    ASSERT_TRUE(d);
    week::Outcome out;
    std::size_t most = 0;
    std::uint64_t frames = 0;
    week::live(*d, setup, out, [&](World& w) {
        most = std::max(most, w.lying_balls());
        if (++frames % 864000 == 0) {
            std::size_t stacks = 0;
            for (const Snowball& b : w.snowballs) stacks += b.stacked;
            std::printf("day %llu: %zu balls, %zu lying, %zu stacked, %zu figures\n",
                        static_cast<unsigned long long>(frames / 864000), w.snowballs.size(), w.lying_balls(), stacks,
                        w.figures.size());
        }
    });
    EXPECT_EQ(out.fault, "");
    std::printf("the most balls lying at once: %zu\n", most);
    // It was 48 from the fifth day of a default winter: two dozen stacks.
    EXPECT_LE(most, snowleaf::LOOSE_BALLS + 1);
    const sim::RunOptions picture = simtest::picture_run("snowleaf", folder, 4.0, {1.0, 3.0}, 12.0f);
    const sim::RunResult result = sim::record_run(d->desktop, d->host, picture, [&]() -> std::optional<double> {
        return d->runner.frame();
    });
    simtest::expect_recorded(result, 2);
}

TEST(SnowleafSim, TheNaturalWeekOfWinter) {
    if (!week::natural_week_asked()) GTEST_SKIP() << "set TESSELLUX_SOAK=week to live the natural week";
    a_natural_week_of(2, "snowleaf-week-winter");
}

TEST(SnowleafSim, TheNaturalWeekOfAutumn) {
    if (!week::natural_week_asked()) GTEST_SKIP() << "set TESSELLUX_SOAK=week to live the natural week";
    a_natural_week_of(1, "snowleaf-week-autumn");
}

}  // namespace
