#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/frame_math.h"

using tx::MonitorInfo;
using tx::RectI;
using tx::TaskbarInfo;
using tx::TrackedWindow;

namespace {

MonitorInfo monitor(RectI r, float scale, std::uint64_t handle, RectI work) { return MonitorInfo{r, work, handle, scale}; }
MonitorInfo monitor(RectI r, float scale = 1.0f, std::uint64_t handle = 1) { return monitor(r, scale, handle, r); }

}  // namespace

// Catches windows given to the wrong monitor (a shared edge is not touching), a lost order,
// and DIPs taken from the screen origin or without the scale.
TEST(FrameMath, WindowsOnAMonitorInItsDips) {
    const MonitorInfo m = monitor(RectI{1920, -180, 4480, 1260}, 1.5f);
    const std::vector<TrackedWindow> scan = {
        {2220, 120, 3620, 920, 11},   // inside
        {0, 0, 1920, 1080, 12},       // the monitor to the left: shares an edge only
        {1800, 300, 2100, 600, 13},   // straddles the left edge
        {4480, 0, 5000, 500, 14},     // touches the right edge from outside
        {3000, 1259, 3200, 1400, 15, true}, // one pixel inside the bottom, one to see through
    };
    std::vector<tx::WindowRect> out;
    EXPECT_FALSE(tx::windows_on_monitor(scan, m, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].id, 11u);
    EXPECT_EQ(out[1].id, 13u);
    EXPECT_EQ(out[2].id, 15u);
    EXPECT_FLOAT_EQ(out[0].x, 200.0f);
    EXPECT_FLOAT_EQ(out[0].y, 200.0f);
    EXPECT_FLOAT_EQ(out[0].w, 1400.0f / 1.5f);
    EXPECT_FLOAT_EQ(out[0].h, 800.0f / 1.5f);
    EXPECT_FLOAT_EQ(out[1].x, -80.0f);
    EXPECT_FALSE(out[0].see_through);
    EXPECT_TRUE(out[2].see_through);
}

// A monitor is covered when no pixel of its work area shows, the taskbar holding the rest.
// Catches a rule that wants one window over the whole monitor (a maximised window never is:
// the world drew for nobody all day behind one), that heeds the windows' order, that counts a
// window a pixel short, a gap of a pixel between two snapped ones, or one to see through.
TEST(FrameMath, CoveredWhenTheWindowsTogetherHideTheWorkArea) {
    const RectI screen{0, 0, 1920, 1080};
    const MonitorInfo bare = monitor(screen);
    const MonitorInfo taskbar = monitor(screen, 1.0f, 1, RectI{0, 0, 1920, 1032});
    const MonitorInfo left_bar = monitor(screen, 1.0f, 1, RectI{62, 0, 1920, 1080});
    struct Case {
        const char* what;
        MonitorInfo m;
        std::vector<TrackedWindow> scan;
        bool covered;
    } cases[] = {
        {"full screen on top", bare, {{0, 0, 1920, 1080, 1}, {10, 10, 200, 200, 2}}, true},
        {"larger than the monitor", bare, {{-8, -8, 1928, 1088, 1}}, true},
        {"a pixel short", bare, {{0, 0, 1920, 1079, 1}}, false},
        {"full screen below another", bare, {{10, 10, 200, 200, 2}, {0, 0, 1920, 1080, 1}}, true},
        {"full screen but one sees through it", bare, {{0, 0, 1920, 1080, 1, true}}, false},
        {"full screen on another monitor above", bare, {{1920, 0, 3840, 1080, 3}, {0, 0, 1920, 1080, 1}}, true},
        {"no windows", bare, {}, false},
        {"maximised: its frame the work area", taskbar, {{0, 0, 1920, 1032, 1}}, true},
        {"maximised with its borders off the monitor", taskbar, {{-8, -8, 1928, 1040, 1}}, true},
        {"behind two small ones", taskbar, {{300, 200, 900, 600, 2}, {800, 500, 1400, 900, 3}, {0, 0, 1920, 1032, 1}}, true},
        {"a pixel above the taskbar shows", taskbar, {{0, 0, 1920, 1031, 1}}, false},
        {"snapped side by side", taskbar, {{0, 0, 960, 1032, 1}, {960, 0, 1920, 1032, 2}}, true},
        {"snapped with a pixel between", taskbar, {{0, 0, 960, 1032, 1}, {961, 0, 1920, 1032, 2}}, false},
        {"the left half alone", taskbar, {{0, 0, 960, 1032, 1}}, false},
        {"snapped, one to see through", taskbar, {{0, 0, 960, 1032, 1}, {960, 0, 1920, 1032, 2, true}}, false},
        {"four quarters, overlapping", taskbar,
         {{0, 0, 1000, 600, 1}, {900, 0, 1920, 520, 2}, {0, 500, 1000, 1032, 3}, {990, 510, 1920, 1100, 4}}, true},
        {"four quarters around a hole", taskbar,
         {{0, 0, 1000, 600, 1}, {1000, 0, 1920, 500, 2}, {0, 600, 1000, 1032, 3}, {1010, 500, 1920, 1032, 4}}, false},
        {"a taskbar on the left", left_bar, {{62, 0, 1920, 1080, 1}}, true},
        {"a work area off the monitor: the monitor counts", monitor(screen, 1.0f, 1, RectI{1920, 0, 3840, 1080}),
         {{0, 0, 1920, 1032, 1}}, false},
    };
    std::vector<tx::WindowRect> out;
    for (const auto& c : cases) EXPECT_EQ(tx::windows_on_monitor(c.scan, c.m, out), c.covered) << c.what;
}

// The cover rule looks at a few corners only: it must answer as a look at every pixel does.
// Catches a corner it never looks at (a hole left of a window's right edge, below a bottom
// edge, at the area's own edges).
TEST(FrameMath, WindowsCoverAsEveryPixelSays) {
    const RectI area{3, 2, 27, 20};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&](std::int32_t n) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return static_cast<std::int32_t>(state % static_cast<std::uint64_t>(n));
    };
    int covered = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<TrackedWindow> scan;
        // Up to eight windows of a third of the area to more than all of it, now and then one
        // to see through: about one round in fifty is covered.
        const int count = 1 + next(8);
        for (int i = 0; i < count; ++i) {
            const std::int32_t left = next(30) - 2, top = next(22) - 2;
            scan.push_back({left, top, left + 8 + next(24), top + 6 + next(18), static_cast<std::uint64_t>(i + 1),
                            next(12) == 0});
        }
        bool every = true;
        for (std::int32_t y = area.top; y < area.bottom && every; ++y)
            for (std::int32_t x = area.left; x < area.right && every; ++x) {
                bool hidden = false;
                for (const TrackedWindow& w : scan)
                    hidden = hidden || (!w.see_through && w.left <= x && x < w.right && w.top <= y && y < w.bottom);
                every = hidden;
            }
        ASSERT_EQ(tx::windows_cover(scan, area), every) << "round " << round;
        covered += every ? 1 : 0;
    }
    EXPECT_GT(covered, 200) << "the rounds try covers too";
    EXPECT_FALSE(tx::windows_cover(std::vector<TrackedWindow>{{0, 0, 50, 50, 1}}, RectI{5, 5, 5, 9})) << "empty";
}

// Catches a vanished list that misses closed windows or reports windows that are still there.
TEST(FrameMath, VanishedWindowsBetweenScans) {
    std::vector<std::uint64_t> known, vanished;
    tx::take_vanished(std::vector<TrackedWindow>{{0, 0, 1, 1, 5}, {0, 0, 1, 1, 6}, {0, 0, 1, 1, 7}}, known, vanished);
    EXPECT_TRUE(vanished.empty());
    tx::take_vanished(std::vector<TrackedWindow>{{0, 0, 1, 1, 7}, {0, 0, 1, 1, 8}}, known, vanished);
    EXPECT_EQ(vanished, (std::vector<std::uint64_t>{5, 6}));
    EXPECT_EQ(known, (std::vector<std::uint64_t>{7, 8}));
}

// Catches taskbars that should not decide the ground, and the auto-hide limit.
TEST(FrameMath, GroundTargetFromTaskbarsAndWorkArea) {
    const RectI screen{0, 0, 1920, 1080};
    const MonitorInfo normal = monitor(screen, 1.0f, 1, RectI{0, 0, 1920, 1032});
    const MonitorInfo autohide = monitor(screen, 1.0f, 1, screen);
    const MonitorInfo scaled = monitor(RectI{0, 0, 2560, 1440}, 1.5f, 1, RectI{0, 0, 2560, 1368});
    struct Case {
        const char* what;
        MonitorInfo m;
        std::vector<TaskbarInfo> bars;
        float target;
    } cases[] = {
        {"no taskbar: the work area", normal, {}, 1032.0f},
        {"a taskbar at the work area's bottom", normal, {{RectI{0, 1032, 1920, 1080}, 1, true, true}}, 1032.0f},
        {"auto-hidden: its top", autohide, {{RectI{0, 1032, 1920, 1080}, 1, true, true}}, 1032.0f},
        {"a tall auto-hidden taskbar", autohide, {{RectI{0, 560, 1920, 1080}, 1, true, true}}, 560.0f},
        {"never above half the work-area ground", monitor(screen, 1.0f, 1, RectI{0, 0, 1920, 2000}), {{RectI{0, 600, 1920, 1080}, 1, true, true}}, 1000.0f},
        {"narrower than 60 %", autohide, {{RectI{0, 1000, 1150, 1080}, 1, true, true}}, 1080.0f},
        {"exactly 60 %", autohide, {{RectI{0, 1000, 1152, 1080}, 1, true, true}}, 1000.0f},
        {"in the upper half", autohide, {{RectI{0, 0, 1920, 48}, 1, true, true}}, 1080.0f},
        {"at the monitor's middle", autohide, {{RectI{0, 540, 1920, 1080}, 1, true, true}}, 1080.0f},
        {"on another monitor", autohide, {{RectI{0, 1032, 1920, 1080}, 2, true, true}}, 1080.0f},
        {"hidden", autohide, {{RectI{0, 1032, 1920, 1080}, 1, false, true}}, 1080.0f},
        {"rectangle unknown", autohide, {{RectI{0, 1032, 1920, 1080}, 1, true, false}}, 1080.0f},
        {"the highest of two", autohide, {{RectI{0, 1040, 1920, 1080}, 1, true, true}, {RectI{0, 1020, 1920, 1080}, 1, true, true}}, 1020.0f},
        {"scaled work area", scaled, {}, 1368.0f / 1.5f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tx::ground_target(c.m, c.bars), c.target) << c.what;
}

// Catches a glide that relays out every frame, never arrives, or jumps on a long frame.
TEST(FrameMath, GroundGlidesAndSnaps) {
    float g = 1032.0f;
    EXPECT_FALSE(tx::glide_ground(g, 1032.005f, 0.016f));
    EXPECT_EQ(g, 1032.0f);
    g = 1080.0f;
    ASSERT_TRUE(tx::glide_ground(g, 1032.0f, 0.016f));
    EXPECT_NEAR(g, 1080.0f - 48.0f * (1.0f - std::exp(-16.0f * 0.016f)), 1e-3f);
    float long_frame = 1080.0f;
    tx::glide_ground(long_frame, 1032.0f, 5.0f);  // counts as 0.1 s
    EXPECT_NEAR(long_frame, 1080.0f - 48.0f * (1.0f - std::exp(-1.6f)), 1e-3f);
    int frames = 0;
    while (tx::glide_ground(g, 1032.0f, 0.016f)) ++frames;
    EXPECT_EQ(g, 1032.0f) << "snaps once within 0.2 DIP";
    EXPECT_LT(frames, 40);
    float nan_dt = 1080.0f;
    tx::glide_ground(nan_dt, 1032.0f, NAN);
    EXPECT_EQ(nan_dt, 1080.0f);
}

// Catches a drag that changes worlds when it crosses monitors, a release that keeps the
// capture, and events outside every monitor that are not dropped.
TEST(FrameMath, PointerCaptureRule) {
    const std::vector<MonitorInfo> displays = {monitor(RectI{0, 0, 1920, 1080}, 1.0f, 1), monitor(RectI{1920, -180, 4480, 1260}, 1.5f, 2)};
    std::optional<std::size_t> captured;
    auto route = [&](std::int32_t x, std::int32_t y, tx::PointerKind k) { return tx::route_pointer({x, y, k}, displays, captured); };

    auto press = route(1800, 500, tx::PointerKind::Press);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->display, 0u);
    auto move = route(2400, 300, tx::PointerKind::Move);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->display, 0u) << "the move stays with the monitor of the press";
    EXPECT_FLOAT_EQ(move->at.x, 2400.0f);
    auto release = route(2400, 300, tx::PointerKind::Release);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->display, 0u);
    EXPECT_FALSE(captured);

    auto lone_release = route(2400, 300, tx::PointerKind::Release);
    ASSERT_TRUE(lone_release);
    EXPECT_EQ(lone_release->display, 1u) << "without a press the world under the point";
    EXPECT_FLOAT_EQ(lone_release->at.x, 320.0f);
    EXPECT_FLOAT_EQ(lone_release->at.y, 320.0f);

    EXPECT_FALSE(route(-50, 50, tx::PointerKind::Press)) << "a press outside every monitor";
    EXPECT_FALSE(captured);
    EXPECT_FALSE(route(-40, 60, tx::PointerKind::Move));

    // A capture whose display has gone (the displays were rebuilt) falls back to the point.
    captured = 5;
    auto stale = route(100, 100, tx::PointerKind::Move);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->display, 0u);
}

TEST(FrameMath, PlayGoesUnderTheCursorElseToTheFirstDisplay) {
    const std::vector<MonitorInfo> displays = {monitor(RectI{0, 0, 1920, 1080}, 1.0f, 1), monitor(RectI{1920, 0, 3840, 1080}, 1.0f, 2)};
    EXPECT_EQ(tx::play_display(displays, 2000, 10), 1u);
    EXPECT_EQ(tx::play_display(displays, -5000, 10), 0u);
    EXPECT_FALSE(tx::play_display({}, 0, 0));
}

TEST(FrameMath, ScanFlags) {
    struct Case {
        bool holding, on_monitor, paused, covered, hit;
        bool lift, press;
    } cases[] = {
        {true, true, false, false, false, true, true},    // carrying here: lift and keep the press
        {true, false, false, false, false, false, false}, // carrying, cursor elsewhere
        {true, true, false, true, false, false, false},   // covered
        {false, true, false, false, true, false, true},   // something to grab under the cursor
        {false, true, false, false, false, false, false},
        {false, true, true, false, true, false, false},   // paused
    };
    for (const auto& c : cases) {
        const auto f = tx::scan_flags(c.holding, c.on_monitor, c.paused, c.covered, c.hit);
        EXPECT_EQ(f.lift_wanted, c.lift);
        EXPECT_EQ(f.wants_press, c.press);
    }
}
