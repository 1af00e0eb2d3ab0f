// Every registered world through the same paces: the busy desktop through the shell's frame
// loop at the demo pace, every play of its play table in turn, the world's own menu action
// through the loop, a pointer that presses wherever the world would take a press, drags and
// lets go, and Quit. What each world must keep true is its world_fault
// (fixtures/world_faults.h); what every world must keep true is checked here, and so are its
// files: written where its row keeps one, never anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pointer_player.h"
#include "test_helpers.h"
#include "sim/raster.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "app/world_dispatch.h"
#include "footings.h"
#include "world_faults.h"
#include "world_life.h"
#include "world_week.h"
#include "worlds/registry.h"
#include "worlds/shell_rows.h"

namespace {

template <tx::WorldCore W>
void live_through_the_busy_desktop(float speed) {
    std::string error;
    const auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "busy.txt", error);
    ASSERT_TRUE(scenario) << error;
    txtest::TempFolder data;
    sim::RunnerOptions pace;
    pace.speed = speed;
    pace.data_root = data.path();
    sim::Simulation<W> s(*scenario, 15.0f, pace);
    ASSERT_GE(s.runner.size(), 1u);
    const auto plays = W::play_table();
    ASSERT_FALSE(plays.empty());
    fixtures::PointerPlayer player;
    player.every = 240;
    std::size_t next_play = 0;
    std::uint64_t frames = 0, carried = 0;
    bool acted = false;
    // The world's own hooks (world_life.h), on a user's clock of an hour every 5 s: what the
    // user switches by the hour or the day is switched a few times within the run.
    auto life = fixtures::life_of(s.runner.world(0));
    fixtures::Lifetime when;
    when.lively = speed > 1.0f;
    double clock = -1.0;
    while (s.desktop.now() < 150.0) {
        W& w = s.runner.world(0);
        when.seconds = s.desktop.now();
        when.hours = when.seconds / 5.0;
        fixtures::steer(life, s.shell.settings, when);
        const float width = s.runner.display(0).plan.width, height = s.runner.display(0).plan.height;
        if (frames % 600 == 300) {
            // Every play in turn, as the tray menu would start it; only a play whose needs say
            // it may refuse (room on the desktop, a calm world, things to act on, headroom
            // below a limit) may refuse.
            const tx::PlayInfo& play = plays[next_play++ % plays.size()];
            if (!w.play(play.id)) {
                EXPECT_TRUE(play.needs & tx::MAY_REFUSE) << "play " << int(play.id) << " refused";
            }
        }
        if (!acted && s.desktop.now() > 100.0) {
            s.shell.requests.action_requested = true;  // as the tray menu asks for it
            acted = true;
        }
        if (player.frame(w, frames, width, height) && tx::holding(w)) {
            // What the pointer carries is drawn above the windows (in a world that draws at all:
            // a core whose drawing is still to come leaves both meshes empty).
            const bool draws = !tx::build_frame(w).empty() || !w.common.lift.empty();
            if (draws) {
                EXPECT_FALSE(w.common.lift.empty()) << "held without a lift mesh at " << s.desktop.now() << " s";
            }
            ++carried;
        }
        const double wait = s.runner.frame();
        s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        ++frames;
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            ASSERT_EQ(fixtures::world_fault(s.runner.world(i)), "") << "at " << s.desktop.now() << " s";
        }
        ASSERT_EQ(fixtures::note(life, w, when), "") << "at " << s.desktop.now() << " s";
        if (!s.runner.display(0).covered && !s.runner.display(0).paused) {
            ASSERT_GT(w.common.clock, clock) << "the clock stood still at " << s.desktop.now() << " s";
            clock = w.common.clock;
        }
        if (frames % 30 == 0) {
            ASSERT_EQ(fixtures::mesh_fault(tx::build_frame(w), fixtures::vertex_bound(w)), "") << "at " << s.desktop.now() << " s";
        }
    }
    EXPECT_GT(frames, 5000u);
    EXPECT_GT(player.presses, 5u) << "the pointer found something to take";
    EXPECT_GT(carried, 0u) << "and carried it";
    const week::Desk desk = week::desk_of(*scenario);
    fixtures::Lifetime end = when;
    end.windows = desk.open.size();
    for (const sim::Event& e : scenario->events) end.closed_lately += e.kind == sim::EventKind::Close ? 1 : 0;
    EXPECT_EQ(fixtures::verdict(life, s.runner.world(0), end), "");

    // The world's file, where it keeps one, loads into a new world and saves back the same.
    W& w = s.runner.world(0);
    const std::vector<std::uint8_t> file = w.save_world_file();
    if (W::ROW.world_file.keeps_file()) {
        ASSERT_FALSE(file.empty());
        W fresh = W::create(s.runner.display(0).plan.width, s.runner.display(0).plan.height, 1);
        tx::set_ground(fresh, s.runner.display(0).ground);  // the file leaves the ground line to the monitor
        ASSERT_TRUE(fresh.load_world_file(file));
        EXPECT_EQ(fresh.save_world_file(), file);
    } else {
        EXPECT_TRUE(file.empty());
    }

    // Quit: the exit frame writes the files of a world that keeps them, one per monitor, and
    // nothing at all for one that does not.
    s.shell.requests.quit = true;
    s.runner.frame();
    ASSERT_TRUE(s.runner.ended());
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
        if (entry.is_regular_file()) written.push_back(entry.path());
    if (W::ROW.world_file.keeps_file()) {
        ASSERT_EQ(written.size(), s.runner.size());
        const std::filesystem::path folder = data.path() / std::string(W::ROW.world_file.folder);
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            const std::filesystem::path& file = s.runner.display(i).plan.world_file;
            EXPECT_EQ(file.parent_path(), folder);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;
        }
        EXPECT_GE(s.runner.counts().files_saved, 2 * s.runner.size() + 1) << "every minute, then at the exit";
    } else {
        EXPECT_TRUE(written.empty()) << written.front();
        EXPECT_EQ(s.runner.counts().files_saved, 0u);
    }
}

struct BusyDesktop {
    template <class W>
    void operator()() const {
        // The natural pace and the demo's: what a user sees in the first minutes, and what a
        // day of growth and events does to the same desktop.
        for (const float speed : {1.0f, 400.0f}) {
            SCOPED_TRACE(speed);
            live_through_the_busy_desktop<W>(speed);
        }
    }
    void missing(tx::WorldKind) const {}
};

// The overlay lies behind every window: a top edge shows only where no window, in front of it
// or behind it, covers the row just above it, and where the monitor leaves room above it.
// Catches a span rule that looks only at the windows above (a small window in front of a
// maximised one kept its whole top), and one that keeps a top at the screen's top edge.
template <tx::WorldCore W>
void tops_show_only_where_no_window_covers_them() {
    struct Case {
        const char* what;
        std::vector<tx::WindowRect> windows;  // topmost first
        std::uint64_t surface;
        std::vector<tx::Span> want;
    };
    const Case cases[] = {
        {"a small window in front of a maximised one",
         {{2, 400, 300, 800, 500}, {1, -8, -8, 1936, 1048}}, 2, {}},
        {"the maximised one itself, its top off the screen", {{2, 400, 300, 800, 500}, {1, -8, -8, 1936, 1048}}, 1, {}},
        {"and the ground under it", {{2, 400, 300, 800, 500}, {1, -8, -8, 1936, 1048}}, tx::GROUND_ID, {}},
        {"a window behind a small one keeps its top outside it",
         {{2, 400, 300, 400, 300}, {1, 200, 500, 1000, 400}}, 1, {{200, 400}, {800, 1200}}},
        {"and the small one its whole top", {{2, 400, 300, 400, 300}, {1, 200, 500, 1000, 400}}, 2, {{400, 800}}},
        {"a window in front of a taller one behind loses what lies inside it",
         {{2, 400, 300, 400, 300}, {1, 600, 100, 800, 900}}, 2, {{400, 600}}},
        {"a window behind that ends above a top leaves it whole",
         {{2, 400, 300, 400, 300}, {1, 300, 100, 800, 199}}, 2, {{400, 800}}},
        // A top with no room above it on the monitor shows nothing standing on it.
        {"a window snapped to the left half: its top at the screen's", {{1, 0, 0, 960, 1040}}, 1, {}},
        {"a top just within the headroom", {{1, 200, tx::LEDGE_HEADROOM, 600, 400}}, 1, {}},
        {"a top just below it", {{1, 200, tx::LEDGE_HEADROOM + 1.0f, 600, 400}}, 1, {{200, 800}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W w = W::create(1920.0f, 1080.0f, 0x5EED0000);
        tx::set_ground(w, 1040.0f);
        w.set_windows(c.windows);
        const auto* s = tx::find_surface(std::span(w.common.surfaces), c.surface);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->spans.size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_FLOAT_EQ(s->spans[i].x0, c.want[i].x0) << i;
            EXPECT_FLOAT_EQ(s->spans[i].x1, c.want[i].x1) << i;
        }
    }
}

// What the frame leaves out of the overlay, it leaves out only behind a window that truly hides
// it as the picture reaches the screen: the frame with and without its culling (every window
// taken as moving and as one to see through) is the same at every pixel outside the opaque windows where
// they are now, with the windows still and while one is dragged at 1300 to 2600 px/s past a
// window one sees through (the world has the frames of the last scan, up to 33 ms old; each
// drag starts from rest as a hand's does, 12 px in its first scan). Catches culling by stale
// rectangles (snow missing in the strip a dragged window has just uncovered), behind a
// see-through window, and a reach too short for what it draws.
template <tx::WorldCore W>
void leaves_out_nothing_that_shows() {
    std::string error;
    const auto scenario = sim::parse_scenario(R"(
0     monitor main 0 0 1280 720 scale 1
0     taskbar main bottom 48
0     open back 60 40 1000 560
0     open glass 820 80 400 360 seethrough
0     open front 140 160 460 340
24    drag front 152 162 0.033
+0.033 drag front 700 220 0.4
+0.6  drag front 688 221 0.033
+0.033 drag front 120 260 0.3
+0.5  drag front 132 258 0.033
+0.033 drag front 560 60 0.2
)", "culling", error);
    ASSERT_TRUE(scenario) << error;
    for (const float hour : {12.0f, 23.0f}) {
        SCOPED_TRACE(hour);
        sim::RunnerOptions demo;
        demo.speed = 400.0f;
        sim::Simulation<W> s(*scenario, hour, demo);
        std::size_t checked = 0, frames = 0;
        std::vector<std::uint8_t> hidden(1280 * 720);
        while (s.desktop.now() < 26.2) {
            const double now = s.desktop.now();
            const bool still = now > 23.0 && now < 23.05, dragged = now > 24.0 && now < 25.7;
            if ((still || dragged) && s.runner.size() == 1 && (checked == 0 || (dragged && ++frames % 3 == 0))) {
                W& w = s.runner.world(0);
                W plain = w;
                for (auto& surface : plain.common.surfaces) surface.still = false, surface.see_through = true;
                const tx::Mesh& culled = tx::build_frame(w);
                const std::vector<std::uint8_t> a = sim::rasterize_rgba8({culled.data(), culled.size()}, 1280, 720, 1.0f);
                const tx::Mesh& whole = tx::build_frame(plain);
                const std::vector<std::uint8_t> b = sim::rasterize_rgba8({whole.data(), whole.size()}, 1280, 720, 1.0f);
                std::fill(hidden.begin(), hidden.end(), std::uint8_t{0});
                for (const sim::SimWindow& win : s.desktop.windows()) {
                    if (win.see_through || !win.visible || win.minimised) continue;
                    for (int y = std::max(win.frame.top, 0); y < std::min(win.frame.bottom, 720); ++y)
                        for (int x = std::max(win.frame.left, 0); x < std::min(win.frame.right, 1280); ++x)
                            hidden[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)] = 1;
                }
                std::size_t differ = 0;
                for (std::size_t i = 0; i < hidden.size(); ++i)
                    if (hidden[i] == 0 && std::memcmp(&a[4 * i], &b[4 * i], 4) != 0) ++differ;
                EXPECT_EQ(differ, 0u) << "pixels lost at " << now << " s" << (dragged ? " (dragging)" : "");
                ++checked;
            }
            const double wait = s.runner.frame();
            s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
        }
        EXPECT_GT(checked, 25u);
    }
}

struct Occlusion {
    template <class W>
    void operator()() const {
        tops_show_only_where_no_window_covers_them<W>();
        leaves_out_nothing_that_shows<W>();
    }
    void missing(tx::WorldKind) const {}
};

// --- tops without room above them -------------------------------------------------------------

// A desktop of one 1920 x 1080 monitor whose taskbar puts the ground at 1032, as its windows
// stand `t` seconds into a run, topmost first. `no_ledge`: no top shows with room above it (the
// ground lies under a window too), so a play that needs a ledge has none.
struct RoomlessDesk {
    const char* what;
    std::vector<tx::WindowRect> (*windows)(double t);
    bool no_ledge = false;
};

constexpr double ROOMLESS_RUN = 150.0;  // s of each run
constexpr double ROOMLESS_GRACE = 0.5;  // s a thing may take to leave a top that lost its room

const RoomlessDesk ROOMLESS_DESKS[] = {
    {"the left half snapped, the right half bare", [](double) { return std::vector<tx::WindowRect>{{1, 0, 0, 960, 1032}}; }},
    // The world lies behind every window: the small ones' tops too lie over the maximised one.
    {"maximised at (0, 0) behind two small ones",
     [](double) {
         return std::vector<tx::WindowRect>{{2, 300, 260, 600, 400}, {3, 1020, 380, 620, 420}, {1, 0, 0, 1920, 1032}};
     },
     true},
    {"maximised at (-8, -8) behind two small ones",
     [](double) {
         return std::vector<tx::WindowRect>{{2, 300, 260, 600, 400}, {3, 1020, 380, 620, 420}, {1, -8, -8, 1936, 1048}};
     },
     true},
    {"a window dragged to y = 0 after a minute",
     [](double t) {
         const float y = t < 60.0 ? 300.0f : t < 62.0 ? static_cast<float>(150.0 * (62.0 - t)) : 0.0f;
         return std::vector<tx::WindowRect>{{2, 200, 420, 640, 400}, {1, 960, y, 800, 460}};
     }},
    {"maximised alone", [](double) { return std::vector<tx::WindowRect>{{1, 0, 0, 1920, 1032}}; }, true},
    {"snapped side by side",
     [](double) { return std::vector<tx::WindowRect>{{1, 0, 0, 960, 1032}, {2, 960, 0, 960, 1032}}; }, true},
};

// A top a standing thing has no room above: a listed window's top at most LEDGE_HEADROOM below
// the monitor's top edge.
template <class Surface>
bool without_room(const Surface& s) {
    return tx::is_window_id(s.id) && s.seen && !(s.y > tx::LEDGE_HEADROOM);
}

// A play that starts one of the world's other plays by chance, one that needs no ledge among
// them: it refuses only when its pick does.
template <tx::WorldCore W>
bool picks_another_play(std::uint8_t id) {
    return W::ROW.kind == tx::WorldKind::Snowleaf && id == snowleaf::play_id(snowleaf::Play::Surprise);
}

// The world lives through the desktop by its own API (so a covered monitor is stepped too), a
// scan every frame of 1/30 s, starting every play of its table in turn. No creature may stand on
// a top without room (after ROOMLESS_GRACE for one that just lost it), and no thing may come to
// lie there (what lay on a window before it rode up with it may stay); where no top has room, a
// play that needs a ledge refuses.
template <tx::WorldCore W>
void nothing_stands_where_there_is_no_room(const RoomlessDesk& desk) {
    SCOPED_TRACE(desk.what);
    W w = W::create(1920.0f, 1080.0f, 0x5EED0000);
    sim::RunnerOptions options;
    tx::FrameInputs in;
    in.settings = sim::runner_settings(sim::shell_row_of<W>(), options);
    in.hour = 14.0f;
    in.autoplay = true;
    tx::set_inputs(w, in);
    tx::set_ground(w, 1032.0f);
    const auto plays = W::play_table();
    // Each top without room: since when, and the most things it held once the grace was over.
    struct Roomless {
        std::uint64_t id = 0;
        double since = 0.0;
        std::optional<std::size_t> things;
    };
    std::vector<Roomless> roomless;
    std::vector<fixtures::Footing> feet;
    std::size_t next_play = 0, stood = 0, bad_frames = 0;
    std::string first_fault;
    constexpr double dt = 1.0 / 30.0;
    for (double t = 0.0; t < ROOMLESS_RUN; t += dt) {
        const std::vector<tx::WindowRect> windows = desk.windows(t);
        w.set_windows(windows);
        if (std::fmod(t, 8.0) < dt && t > 1.0) {
            const tx::PlayInfo& play = plays[next_play++ % plays.size()];
            const bool started = w.play(play.id);
            if (desk.no_ledge && (play.needs & tx::NEEDS_ROOM) != 0 && !picks_another_play<W>(play.id)) {
                EXPECT_FALSE(started) << "play " << int(play.id) << " found a ledge at " << t << " s";
            }
        }
        w.step(static_cast<float>(dt));
        std::erase_if(roomless, [&](const Roomless& r) {
            const auto* s = tx::find_surface(std::span(w.common.surfaces), r.id);
            return s == nullptr || !without_room(*s);
        });
        for (const auto& s : w.common.surfaces)
            if (without_room(s) &&
                std::none_of(roomless.begin(), roomless.end(), [&](const Roomless& r) { return r.id == s.id; }))
                roomless.push_back({s.id, t, std::nullopt});
        feet.clear();
        fixtures::footings(w, feet);
        stood += feet.size();
        bool bad = false;
        const auto fault = [&](const fixtures::Footing& f) {
            if (first_fault.empty())
                first_fault = std::string(f.what) + " on window " + std::to_string(f.surface) + " at " + std::to_string(t) + " s";
            bad = true;
        };
        for (Roomless& r : roomless) {
            if (t - r.since <= ROOMLESS_GRACE) continue;
            std::size_t things = 0;
            for (const fixtures::Footing& f : feet) {
                if (f.surface != r.id) continue;
                if (f.creature) fault(f);
                else if (r.things && ++things > *r.things) fault(f);
                else if (!r.things) ++things;
            }
            if (!r.things) r.things = things;
        }
        bad_frames += bad ? 1 : 0;
    }
    EXPECT_EQ(bad_frames, 0u) << "frames with something on a top without room, the first: " << first_fault;
    if (!desk.no_ledge) {
        EXPECT_GT(stood, 0u) << "things stood somewhere";
    }
}

struct NoRoom {
    template <class W>
    void operator()() const {
        for (const RoomlessDesk& desk : ROOMLESS_DESKS) nothing_stands_where_there_is_no_room<W>(desk);
    }
    void missing(tx::WorldKind) const {}
};

// A ground line that is no number (a taskbar read mid-change, a scale of 0) keeps the last one;
// clamped, NaN put the ground at the monitor's top.
struct GroundNoNumber {
    template <class W>
    void operator()() const {
        W w = W::create(1920.0f, 1080.0f, 0x5EED0000);
        tx::set_ground(w, 1000.0f);
        for (const float y : {std::nanf(""), INFINITY, -INFINITY}) {
            tx::set_ground(w, y);
            EXPECT_EQ(w.common.ground_y, 1000.0f) << y;
            for (const auto& s : w.common.surfaces) {
                if (s.id != tx::GROUND_ID) continue;
                EXPECT_EQ(s.y, 1000.0f) << y;
            }
        }
        tx::set_ground(w, 900.0f);
        EXPECT_EQ(w.common.ground_y, 900.0f);
    }
    void missing(tx::WorldKind) const {}
};

// Windows the tracker measured badly or that claim to lie far beyond any monitor, among ones it
// can use, in every world: a side that is no number made verdel's, fernith's and cindral's
// surface fields non-finite, and a window 3e38 DIPs wide ended verdel with std::bad_alloc.
// Each is taken through the kit's one filter: the unusable ones are not listed at that scan,
// the far ones are cut back within reach, and the world goes on as on an ordinary desktop.
struct UnusableWindows {
    template <class W>
    void operator()() const {
        const float nan = std::nanf("");
        struct Case {
            const char* what;
            tx::WindowRect rect;
        };
        const Case cases[] = {
            {"a side that is no number", {11, nan, 300, 400, 200}},
            {"a width that is no number", {12, 300, 300, nan, 200}},
            {"a height that is infinite", {13, 300, 300, 400, INFINITY}},
            {"3e38 wide", {14, 100, 640, 3e38f, 200}},
            {"at 3e38", {15, 3e38f, 3e38f, 400, 200}},
            {"3e38 wide from -3e38", {16, -3e38f, 720, 3e38f, 100}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            W w = W::create(1920.0f, 1080.0f, 0x5EED0000);
            tx::set_ground(w, 1040.0f);
            const std::vector<tx::WindowRect> desk = {c.rect, {1, 200, 400, 600, 300}, {2, 1000, 500, 700, 400}};
            for (int frame = 0; frame < 600; ++frame) {
                if (frame % 2 == 0) w.set_windows(desk);
                w.step(0.1f);
                if (frame % 60 != 59) continue;
                ASSERT_EQ(fixtures::world_fault(w), "") << "frame " << frame;
                ASSERT_EQ(fixtures::mesh_fault(tx::build_frame(w), fixtures::vertex_bound(w)), "") << "frame " << frame;
                for (const auto& s : w.common.surfaces) {
                    ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.w) && std::isfinite(s.h));
                    ASSERT_LE(s.w, 2.0f * tx::WINDOW_REACH) << "surface " << s.id;
                }
            }
        }
    }
    void missing(tx::WorldKind) const {}
};

// A world's plays are named once, by its Play enum beside its row: the shell row lists them
// (in the "Play" submenu or as plays without a menu item of their own) and the core's play
// table holds them, and the two are the same set. Catches a play the menu offers that the
// core does not know (the tray would start nothing), one the core runs that no menu, hotkey
// or home page can start, and one play shown twice in one mode (a row of each season may
// name the same play under its own words).
struct PlayTableMatchesTheRow {
    template <class W>
    void operator()() const {
        const tx::ShellRow& row = tx::shell_row(W::ROW.kind);
        std::vector<std::uint8_t> listed, table;
        for (std::size_t i = 0; i < row.plays.size(); ++i) {
            const tx::PlayRow& p = row.plays[i];
            listed.push_back(p.play);
            for (std::size_t j = i + 1; j < row.plays.size(); ++j)
                EXPECT_FALSE(row.plays[j].play == p.play && (row.plays[j].modes & p.modes) != 0)
                    << "play " << int(p.play) << " twice in one mode";
        }
        for (const std::uint8_t p : row.unlisted_plays) {
            EXPECT_TRUE(std::find(listed.begin(), listed.end(), p) == listed.end()) << "play " << int(p) << " listed";
            listed.push_back(p);
        }
        for (const tx::PlayInfo& p : W::play_table()) table.push_back(p.id);
        std::sort(listed.begin(), listed.end());
        listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
        std::sort(table.begin(), table.end());
        EXPECT_TRUE(std::adjacent_find(table.begin(), table.end()) == table.end()) << "a play in the table twice";
        EXPECT_EQ(listed, table);
        for (const tx::HotkeyRow& k : row.hotkeys)
            EXPECT_TRUE(std::binary_search(table.begin(), table.end(), k.play)) << "hotkey " << int(k.id);
    }
    void missing(tx::WorldKind) const {}
};

}  // namespace

TEST(Worlds, EveryWorldLivesOnlyWhereTheUserCanSeeIt) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, Occlusion{});
    }
}

// A top with no room above it (a window snapped to a half, a maximised one, one dragged to the
// screen's top) shows nothing that stands on it: catches pets, dinosaurs, bats, the yeti and the
// rest spending minutes there unseen, and plays that answered true there.
TEST(Worlds, NothingStandsOnATopWithoutRoom) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, NoRoom{});
    }
}

TEST(Worlds, EveryWorldsPlayTableIsItsRowsPlays) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, PlayTableMatchesTheRow{});
    }
}

TEST(Worlds, AGroundLineThatIsNoNumberIsIgnored) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, GroundNoNumber{});
    }
}

TEST(Worlds, WindowsNoWorldCanUseAreLeftOutOrCutBack) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, UnusableWindows{});
    }
}

TEST(Worlds, EveryRegisteredWorldLivesThroughTheBusyDesktop) {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        SCOPED_TRACE(std::string(row.id));
        tx::visit_world(row.kind, BusyDesktop{});
    }
}

// The probe world meets the same contract; it is the harness's own check.
TEST(Worlds, TheProbeWorldToo) { BusyDesktop{}.operator()<simtest::ProbeWorld>(); }
