// The surface kit with the numbers that differ between worlds: the narrowest span kept, the
// forget time, the spill rule on close, and the tie and slack rules of a crossed edge. The
// verdel world's tests cover the same code with verdel's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "base/cover.h"
#include "base/pointer.h"
#include "base/surfaces.h"

namespace {

struct Ledge : tx::TrackedSurface {
    int payload = 0;  // what a world grows on it
};

struct Desk {
    std::vector<Ledge> surfaces;
    std::vector<tx::WindowRect> list;
    std::vector<std::uint64_t> born;
    tx::SurfaceRules rules;
    float width = 1000.0f, height = 600.0f;

    Desk() {
        Ledge ground;
        ground.id = tx::GROUND_ID;
        ground.y = height;
        ground.w = width;
        surfaces.push_back(ground);
    }
    void set(std::vector<tx::WindowRect> windows, double clock) {
        tx::track_windows_into(surfaces, list, windows, clock, rules, [&](Ledge& s) { born.push_back(s.id); });
        tx::expose_all_spans(surfaces, list, width, height, rules);
    }
    const Ledge& of(std::uint64_t id) const { return *tx::find_surface(std::span<const Ledge>(surfaces), id); }
};

}  // namespace

// Fernith and cindral drop exposed stretches of 2 DIPs or less: a window covered but for a
// 2-DIP strip has no span there, while verdel (no minimum) keeps it.
TEST(Surfaces, NarrowestSpanKeptIsTheWorldsChoice) {
    for (const float min_span : {0.0f, 2.0f}) {
        Desk d;
        d.rules.min_span = min_span;
        // Window 2 lies over window 1's top edge except for its last 2 DIPs.
        d.set({{2, 100, 100, 398, 200}, {1, 100, 200, 400, 100}}, 0.0);
        const auto& spans = d.of(1).spans;
        if (min_span > 0.0f) {
            EXPECT_TRUE(spans.empty());
        } else {
            ASSERT_EQ(spans.size(), 1u);
            EXPECT_FLOAT_EQ(spans[0].x0, 498.0f);
        }
    }
}

// A window comes back after being minimised: no velocity spike from its jump; a new window is
// reported to the world once, and a zero-sized entry never makes a surface.
TEST(Surfaces, TrackingSmoothsMotionButNotAReturn) {
    Desk d;
    d.set({{7, 100, 100, 200, 100}, {8, 0, 0, 0, 50}}, 0.0);
    EXPECT_EQ(d.born, std::vector<std::uint64_t>{7});
    d.set({{7, 112, 100, 200, 100}}, 0.1);
    EXPECT_NEAR(d.of(7).velocity.x, 0.6f * 120.0f, 1e-3f);
    d.set({}, 0.2);
    EXPECT_FALSE(d.of(7).seen);
    EXPECT_TRUE(d.of(7).spans.empty());
    tx::forget_vanished(d.surfaces, 5.0f, d.rules);
    d.set({{7, 900, 300, 200, 100}}, 5.2);
    EXPECT_NEAR(d.of(7).velocity.x, 0.4f * 0.6f * 120.0f, 1e-3f) << "only the old velocity, decayed";
    EXPECT_EQ(d.born.size(), 1u);
}

// Catches the slow drag on a paused or covered display that read as 600 DIPs/s (5 DIPs a scan
// over the shortest interval) and shook every moved window's pile off on resuming: listed
// again with no world time passed, a window moves but its velocity is only kept, decayed;
// the next listing with time passed measures from where it stood.
TEST(Surfaces, ListedAgainOnAStoppedClockMovesWithoutAMeasurement) {
    Desk d;
    d.set({{7, 100, 100, 200, 100}}, 1.0);
    d.set({{7, 112, 100, 200, 100}}, 1.1);
    ASSERT_NEAR(d.of(7).velocity.x, 0.6f * 120.0f, 1e-3f);
    float kept = d.of(7).velocity.x;
    for (int scan = 1; scan <= 5; ++scan) {
        d.set({{7, 112.0f + 5.0f * static_cast<float>(scan), 100, 200, 100}}, 1.1);
        kept *= 0.4f;
        EXPECT_NEAR(d.of(7).velocity.x, kept, 1e-3f);
        EXPECT_FLOAT_EQ(d.of(7).x, 112.0f + 5.0f * static_cast<float>(scan));
    }
    d.set({{7, 140, 100, 200, 100}}, 1.2);
    EXPECT_NEAR(d.of(7).velocity.x, 0.4f * kept + 0.6f * 30.0f, 1e-3f) << "3 DIPs over the 0.1 s since";
}

// Catches the window listed once at an absurd but finite place (3e38) whose velocity went
// infinite and then NaN for good: wholly beyond the reach it keeps no size, so it is not
// listed at that scan and its velocity is only kept, and it measures again once it is back.
TEST(Surfaces, AnAbsurdCoordinateIsNoSample) {
    Desk d;
    d.set({{7, 100, 100, 200, 100}}, 1.0);
    d.set({{7, 112, 100, 200, 100}}, 1.1);
    const float kept = d.of(7).velocity.x;
    ASSERT_NEAR(kept, 0.6f * 120.0f, 1e-3f);
    const tx::WindowRect absurd[] = {{7, 3e38f, 100, 200, 100}, {7, -3e38f, 100, 200, 100}, {7, 112, 3e38f, 200, 100}};
    for (std::size_t i = 0; i < std::size(absurd); ++i) {
        d.set({absurd[i]}, 1.2 + 0.1 * static_cast<double>(i));
        EXPECT_FALSE(d.of(7).seen) << i;
        EXPECT_EQ(d.of(7).velocity.x, kept) << i;
        EXPECT_EQ(d.of(7).velocity.y, 0.0f) << i;
        EXPECT_EQ(d.of(7).x, 112.0f) << i;
    }
    d.set({{7, 124, 100, 200, 100}}, 1.5);
    EXPECT_NEAR(d.of(7).velocity.x, 0.4f * kept + 0.6f * 12.0f / 0.4f, 1e-3f) << "measured again";
    EXPECT_EQ(d.of(7).velocity.y, 0.0f);
}

// What the worlds take of a listed window: none when a side is no number; within the reach
// exactly as listed, bit for bit (the desktops' frames stay as they were); beyond it cut back
// to it, so a huge window still covers the monitor and one far off keeps no size.
TEST(Surfaces, AWindowIsTakenFiniteAndWithinReach) {
    const float nan = std::nanf(""), inf = INFINITY, R = tx::WINDOW_REACH;
    struct Case {
        const char* what;
        tx::WindowRect listed;
        bool usable;
        tx::WindowRect taken;
    };
    const Case cases[] = {
        {"an ordinary window", {7, 100.3f, 200.7f, 500.1f, 300.9f}, true, {7, 100.3f, 200.7f, 500.1f, 300.9f}},
        {"on a monitor far to the left", {7, -7680.25f, -900.5f, 1920.5f, 1080.5f}, true, {7, -7680.25f, -900.5f, 1920.5f, 1080.5f}},
        {"a side that is no number", {7, nan, 200, 500, 300}, false, {}},
        {"a width that is no number", {7, 100, 200, nan, 300}, false, {}},
        {"an infinite height", {7, 100, 200, 500, inf}, false, {}},
        {"3e38 wide", {7, 100, 200, 3e38f, 300}, true, {7, 100, 200, R - 100, 300}},
        {"3e38 either way", {7, -3e38f, -3e38f, 3e38f, 3e38f}, true, {7, -R, -R, R, R}},
        {"at 3e38", {7, 3e38f, 200, 500, 300}, true, {7, R, 200, 0, 300}},
        {"partly beyond", {7, -200000, 200, 300000, 300}, true, {7, -R, 200, 100000 + R, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<tx::WindowRect> got = tx::usable_window(c.listed);
        ASSERT_EQ(got.has_value(), c.usable);
        if (!got) continue;
        EXPECT_EQ(got->x, c.taken.x);
        EXPECT_EQ(got->y, c.taken.y);
        EXPECT_EQ(got->w, c.taken.w);
        EXPECT_EQ(got->h, c.taken.h);
    }
}

// A world's hook sees each listed surface after the update with its rectangle as listed
// before and whether it was listed last time; a lead it sets moves x, y but not the next
// velocity measurement, which runs from listed position to listed position.
TEST(Surfaces, ListedHookSeesTheOldRectangleAndLeadsWithoutSkewingVelocity) {
    Desk d;
    std::vector<std::pair<tx::WindowRect, bool>> seen;
    const auto set = [&](std::vector<tx::WindowRect> windows, double clock) {
        tx::track_windows_into(d.surfaces, d.list, windows, clock, d.rules, [](Ledge&) {},
                               [&](Ledge& s, const tx::WindowRect& before, bool was_listed) {
                                   seen.emplace_back(before, was_listed);
                                   s.lead = {20.0f, 0.0f};
                                   s.x += s.lead.x;
                               });
    };
    set({{7, 100, 100, 200, 100}}, 0.0);
    EXPECT_TRUE(seen.empty()) << "a new surface goes to on_new only";
    set({{7, 110, 100, 180, 100}}, 0.1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].first.x, 100.0f);
    EXPECT_FLOAT_EQ(seen[0].first.w, 200.0f);
    EXPECT_TRUE(seen[0].second);
    EXPECT_FLOAT_EQ(d.of(7).x, 130.0f);
    set({{7, 120, 100, 180, 100}}, 0.2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[1].first.x, 110.0f) << "the listed position, without the lead";
    EXPECT_NEAR(d.of(7).velocity.x, 0.4f * 60.0f + 60.0f, 1e-3f);
    set({}, 0.3);
    tx::forget_vanished(d.surfaces, 0.1f, d.rules);
    set({{7, 500, 100, 180, 100}}, 0.4);
    EXPECT_FALSE(seen.back().second) << "back after an absence";
}

TEST(Surfaces, ForgottenAfterTheWorldsTime) {
    for (const float forget : {900.0f, 43200.0f}) {
        Desk d;
        d.rules.forget_after = forget;
        d.set({{7, 100, 100, 200, 100}}, 0.0);
        d.set({}, 1.0);
        tx::forget_vanished(d.surfaces, forget - 1.0f, d.rules);
        EXPECT_EQ(d.surfaces.size(), 2u);
        tx::forget_vanished(d.surfaces, 1.0f, d.rules);
        EXPECT_EQ(d.surfaces.size(), 1u) << forget;
        EXPECT_EQ(d.surfaces[0].id, tx::GROUND_ID) << "the ground is never forgotten";
    }
}

// What lay on a closed window spills when it was listed or gone less than 2 s; the last
// surface takes the closed one's place.
TEST(Surfaces, ClosedWindowsSpillOnlyWhenRecentlySeen) {
    struct Case {
        float hidden;  // s unlisted before the close; 0 listed
        bool spills;
    };
    for (const Case c : {Case{0.0f, true}, Case{1.9f, true}, Case{2.0f, false}}) {
        Desk d;
        d.set({{5, 0, 100, 100, 50}, {6, 200, 100, 100, 50}}, 0.0);
        if (c.hidden > 0.0f) {
            d.set({{6, 200, 100, 100, 50}}, 0.1);
            tx::forget_vanished(d.surfaces, c.hidden, d.rules);
        }
        const auto closed = tx::take_closed(d.surfaces, 5);
        EXPECT_EQ(closed.has_value(), c.spills) << c.hidden;
        ASSERT_EQ(d.surfaces.size(), 2u);
        EXPECT_EQ(d.surfaces[1].id, 6u);
    }
    Desk d;
    EXPECT_FALSE(tx::take_closed(d.surfaces, tx::GROUND_ID));
    EXPECT_FALSE(tx::take_closed(d.surfaces, tx::RESERVED_ID));
    EXPECT_EQ(d.surfaces.size(), 1u);
}

// The edge a falling thing crossed: the slack reaches a little above its start, Topmost takes
// the highest edge (the first of equal ones), First the first in the list, and `keep` can leave
// one out (a pet does not land back on the window it leapt from).
TEST(Surfaces, CrossedSurfaceRules) {
    Desk d;
    d.set({{3, 0, 300, 500, 100}, {4, 0, 200, 500, 60}, {5, 0, 200, 500, 60}}, 0.0);
    const std::span<const Ledge> all(d.surfaces);
    const auto id = [](const Ledge* s) { return s ? s->id : 999u; };
    EXPECT_EQ(id(tx::crossed_surface(all, 50.0f, 150.0f, 350.0f, 0.5f, tx::CrossRule::Topmost)), 4u);
    EXPECT_EQ(id(tx::crossed_surface(all, 50.0f, 150.0f, 350.0f, 0.5f, tx::CrossRule::First)), 3u);
    EXPECT_EQ(id(tx::crossed_surface(all, 50.0f, 200.4f, 250.0f, 0.5f, tx::CrossRule::Topmost)), 4u) << "within the slack";
    EXPECT_EQ(id(tx::crossed_surface(all, 50.0f, 200.4f, 250.0f, 0.0f, tx::CrossRule::Topmost)), 999u);
    EXPECT_EQ(id(tx::crossed_surface(all, 50.0f, 150.0f, 350.0f, 0.5f, tx::CrossRule::Topmost,
                                     [](const Ledge& s) { return s.id != 4; })), 5u);
    EXPECT_EQ(id(tx::crossed_surface(all, 700.0f, 150.0f, 350.0f, 0.5f, tx::CrossRule::Topmost)), 999u) << "no span at x";
}

// Points on the ledges stay inside the inset and on exposed stretches; a desk without a long
// enough stretch gives none and draws nothing.
TEST(Surfaces, RandomLedgePoints) {
    Desk d;
    d.set({{3, 100, 300, 50, 100}, {4, 400, 200, 300, 100}}, 0.0);
    const std::span<const Ledge> all(d.surfaces);
    tx::Rng rng = tx::Rng::seeded(9);
    const auto windows = [](const Ledge& s) { return tx::is_window_id(s.id); };
    for (int i = 0; i < 200; ++i) {
        const auto p = tx::random_ledge_point(all, rng, 30.0f, 6.0f, windows);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->surface, 4u) << "window 3 is too narrow for the inset";
        EXPECT_GE(p->offset, 30.0f);
        EXPECT_LE(p->offset, 270.0f);
    }
    const std::uint64_t before = rng.state;
    EXPECT_FALSE(tx::random_ledge_point(all, rng, 200.0f, 6.0f, windows));
    EXPECT_EQ(rng.state, before);
    EXPECT_TRUE(tx::surface_point(all, 4, 10.0f));
    EXPECT_FALSE(tx::surface_point(all, 4, 301.0f)) << "beyond the edge";
    EXPECT_FALSE(tx::surface_point(all, 77, 10.0f));
}

// The hover rule of each world: verdel's 0.6/0.4 over at least 1/120 s, the others' 0.5/0.5
// over at least 1/240 s; the first sample after an absence, and one off the monitor, have no
// velocity.
TEST(Pointer, HoverSampleFollowsTheWorldsRule) {
    struct Case {
        tx::HoverRule rule;
        double dt;
        float want;
    };
    const Case cases[] = {
        {{0.6f, 0.4f, 1.0 / 120.0, false}, 0.1, 0.6f * 100.0f},
        {{0.6f, 0.4f, 1.0 / 120.0, false}, 0.001, 0.6f * 10.0f * 120.0f},
        {{0.5f, 0.5f, 1.0 / 240.0, false}, 0.001, 0.5f * 10.0f * 240.0f},
    };
    for (const Case& c : cases) {
        tx::PointerTrack p;
        p.sample(100.0f, 50.0f, true, 1.0, c.rule, tx::SampleKind::Hover);
        EXPECT_EQ(p.velocity.x, 0.0f);
        p.sample(110.0f, 50.0f, true, 1.0 + c.dt, c.rule, tx::SampleKind::Hover);
        EXPECT_NEAR(p.velocity.x, c.want, c.want * 1e-4f);
        p.sample(300.0f, 50.0f, false, 1.0 + 2 * c.dt, c.rule, tx::SampleKind::Hover);
        EXPECT_EQ(p.seen, 0u);
        EXPECT_EQ(p.velocity.x, 0.0f);
        EXPECT_EQ(p.x, 300.0f) << "the position is kept off the monitor too";
    }
}

// Catches a world that was not stepped (paused, covered) reading the cursor's whole wander
// since its last sample as one flick over the rule's shortest interval: with no time passed
// the velocity is 0, and the sample still moves on so that the next one measures from here.
TEST(Pointer, HoverSampleOnAStoppedClockHasNoVelocity) {
    const tx::HoverRule rule{0.6f, 0.4f, 1.0 / 120.0, false};
    tx::PointerTrack p;
    p.sample(100.0f, 50.0f, true, 2.0, rule, tx::SampleKind::Hover);
    p.sample(110.0f, 50.0f, true, 2.1, rule, tx::SampleKind::Hover);
    ASSERT_NEAR(p.velocity.x, 60.0f, 1e-3f);
    p.sample(900.0f, 400.0f, true, 2.1, rule, tx::SampleKind::Hover);
    EXPECT_EQ(p.velocity.x, 0.0f);
    EXPECT_EQ(p.velocity.y, 0.0f);
    EXPECT_EQ(p.x, 900.0f);
    EXPECT_EQ(p.y, 400.0f);
    EXPECT_EQ(p.seen, 1u);
    EXPECT_EQ(p.time, 2.1);
    p.sample(910.0f, 400.0f, true, 2.2, rule, tx::SampleKind::Hover);
    EXPECT_NEAR(p.velocity.x, 60.0f, 1e-3f) << "the next step measures from the last sample";
}

// Catches the drag that reads as standing still: a mouse reports several moves per frame, all
// at the frame's one world time, and each must measure over the rule's shortest interval (the
// first of a frame over the frame), never give 0 because the clock did not move between them.
TEST(Pointer, MovesOfOneFrameMeasureOverTheShortestInterval) {
    const tx::HoverRule rule{0.5f, 0.5f, 1.0 / 240.0, false};
    tx::PointerTrack p;
    p.sample(100.0f, 50.0f, true, 1.0, rule, tx::SampleKind::Move);
    EXPECT_EQ(p.velocity.x, 0.0f) << "nothing to measure from";
    p.sample(105.0f, 50.0f, true, 1.0, rule, tx::SampleKind::Move);
    EXPECT_NEAR(p.velocity.x, 0.5f * 5.0f * 240.0f, 1e-2f);
    p.sample(110.0f, 50.0f, true, 1.0, rule, tx::SampleKind::Move);
    EXPECT_NEAR(p.velocity.x, 0.5f * 1200.0f + 0.5f * 600.0f, 1e-2f);
    p.sample(120.0f, 50.0f, true, 1.0 + 1.0 / 60.0, rule, tx::SampleKind::Move);
    EXPECT_NEAR(p.velocity.x, 0.5f * 600.0f + 0.5f * 900.0f, 1e-2f) << "the first move of the next frame, over the frame";
    // A hover sample of the same frame, after the moves: the world has not been stepped since.
    p.sample(121.0f, 50.0f, true, 1.0 + 1.0 / 60.0, rule, tx::SampleKind::Hover);
    EXPECT_EQ(p.velocity.x, 0.0f);
    p.sample(300.0f, 50.0f, false, 1.1, rule, tx::SampleKind::Move);
    EXPECT_EQ(p.velocity.x, 0.0f) << "off the monitor";
    EXPECT_EQ(p.seen, 0u);
}

// The throw of a release: from the oldest sample within 0.12 s, two samples 1 ms apart divide
// by 1/120 s, and the speed is limited to 1500 DIPs/s.
TEST(Pointer, ThrowVelocity) {
    tx::PointerHistory h;
    EXPECT_EQ(h.throw_velocity().x, 0.0f);
    h.start(0.0, 0.0f, 0.0f);
    EXPECT_EQ(h.throw_velocity().x, 0.0f) << "a press alone throws nothing";
    h.add(0.5, 100.0f, 0.0f);
    h.add(0.55, 110.0f, 0.0f);
    h.add(0.6, 120.0f, 0.0f);
    EXPECT_NEAR(h.throw_velocity().x, 20.0f / 0.1f, 1e-2f);
    h.start(0.0, 0.0f, 0.0f);
    h.add(0.001, 1.0f, 0.0f);
    EXPECT_NEAR(h.throw_velocity().x, 120.0f, 1e-2f);
    h.start(0.0, 0.0f, 0.0f);
    h.add(0.05, 300.0f, 400.0f);
    EXPECT_NEAR(tx::length(h.throw_velocity()), 1500.0f, 0.1f);
    for (int i = 0; i < 40; ++i) h.add(0.1 + i, 0.0f, 0.0f);
    EXPECT_EQ(h.samples.size(), tx::PointerHistory::CAPACITY);
}

// Catches the throws of a mouse that reports several moves a frame, all at the frame's time: a
// quarter too fast at four a frame (measured from the first move of the oldest frame, not
// where the pointer stood at its time), and none at all at sixteen (a 1000 Hz mouse: one
// frame's moves filled the history).
TEST(Pointer, ThrowOfSeveralMovesAFrameHasTheDragsSpeed) {
    for (const int per_frame : {1, 4, 16}) {
        tx::PointerHistory h;
        h.start(0.0, 0.0f, 0.0f);
        float x = 0.0f;
        const float step = 20.0f / static_cast<float>(per_frame);
        for (int frame = 1; frame <= 10; ++frame)
            for (int move = 0; move < per_frame; ++move) h.add(frame / 60.0, x += step, 0.0f);
        EXPECT_NEAR(h.throw_velocity().x, 1200.0f, 1.0f) << per_frame << " moves a frame";
        EXPECT_LE(h.samples.size(), tx::PointerHistory::CAPACITY);
    }
}

// A window hides the frame's shapes only once it has stood still for two scans and only when
// one cannot see through it: covers come from still, opaque, listed windows big enough to hide
// anything, inset past their corners and a drag's start. Catches covers taken from a window
// that moved since the last scan, that came back after being unlisted, or that one sees
// through.
TEST(Surfaces, CoversComeOnlyFromStillOpaqueWindows) {
    Desk d;
    const tx::WindowRect glass{6, 300, 100, 200, 200, true};
    d.set({{5, 0, 100, 200, 200}, glass, {7, 600, 100, 60, 60}}, 0.0);
    std::vector<tx::Cover> covers;
    tx::window_covers(d.surfaces, covers);
    EXPECT_TRUE(covers.empty()) << "listed once: nothing is known to stand still";
    EXPECT_TRUE(d.of(6).see_through);

    d.set({{5, 0, 100, 200, 200}, glass, {7, 600, 100, 60, 60}}, 0.1);
    tx::window_covers(d.surfaces, covers);
    ASSERT_EQ(covers.size(), 1u) << "the glass shows what lies behind, 7 is too small to hide surely";
    const float in = tx::COVER_INSET;
    EXPECT_FLOAT_EQ(covers[0].x0, in);
    EXPECT_FLOAT_EQ(covers[0].y0, 100.0f + in);
    EXPECT_FLOAT_EQ(covers[0].x1, 200.0f - in);
    EXPECT_FLOAT_EQ(covers[0].y1, 300.0f - in);

    d.set({{5, 1, 100, 200, 200}, glass}, 0.2);
    tx::window_covers(d.surfaces, covers);
    EXPECT_TRUE(covers.empty()) << "moved a pixel since the last scan";
    d.set({glass}, 0.3);
    d.set({{5, 1, 100, 200, 200}, glass}, 0.4);
    tx::window_covers(d.surfaces, covers);
    EXPECT_TRUE(covers.empty()) << "back after a scan unlisted, at the place it left";
    d.set({{5, 1, 100, 200, 200}, glass}, 0.5);
    tx::window_covers(d.surfaces, covers);
    EXPECT_EQ(covers.size(), 1u);
}
