// The visitors: the autumn squirrel (runs, stops, leaps, flees, freezes, digs) and the winter
// yeti (its reactions, the cursor, the feud with a snowman, rolling, resting, the fling, the
// departure with its followers and the return).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using snowleaf::Squirrel;
using snowleaf::SquirrelState;
using snowleaf::Yeti;

// --- the squirrel --------------------------------------------------------------------------

World autumn_desk() {
    World w = world_in(1);
    w.leaf_acc = -1e9f;
    set_windows(w, {window(7, 300, 500, 600, 300)});
    return w;
}

Squirrel squirrel_on(const World& w, std::uint64_t surface, float x, float facing, SquirrelState state) {
    Squirrel q;
    q.surface = surface;
    q.x_off = x - w.find_surface(surface)->x;
    q.facing = facing;
    q.pos = {x, w.find_surface(surface)->y};
    q.target_x = x + 10000.0f * facing;
    q.state = state;
    return q;
}

TEST(SnowleafSquirrel, OnTheGroundItRunsOffTheScreen) {
    World w = autumn_desk();
    w.squirrel = squirrel_on(w, 0, 1700, 1.0f, SquirrelState::Run);
    w.squirrel->target_x = 1e9f;
    for (int i = 0; i < 60 * 5 && w.squirrel; ++i) {
        w.step(1.0f / 60.0f);
        if (w.squirrel) {
            ASSERT_LE(w.squirrel->pos.x, 1920.0f + 30.0f + 3.0f);
        }
    }
    EXPECT_FALSE(w.squirrel) << "gone past the right edge";
}

TEST(SnowleafSquirrel, FleeingItNeverStopsAndLeapsOffTheEnd) {
    World w = autumn_desk();
    tx::set_ground(w, 1080.0f);
    set_windows(w, {window(7, 300, 500, 600, 300), window(9, 0, 900, 400, 1000)});  // nothing right of 7
    w.squirrel = squirrel_on(w, 7, 850, 1.0f, SquirrelState::Run);
    w.squirrel->flee_left = 5.0f;
    w.squirrel->target_x = 870.0f;  // reached, but a fleeing squirrel does not stop
    bool leapt = false;
    for (int i = 0; i < 60 * 6 && w.squirrel && w.squirrel->flee_left > 0.0f; ++i) {
        w.step(1.0f / 60.0f);
        if (!w.squirrel) break;
        if (w.squirrel->state == SquirrelState::Airborne) leapt = true;
        if (w.squirrel->flee_left > 0.0f) {
            ASSERT_TRUE(w.squirrel->state == SquirrelState::Run || w.squirrel->state == SquirrelState::Airborne ||
                        w.squirrel->state == SquirrelState::Landed)
                << int(w.squirrel->state);
        }
    }
    EXPECT_TRUE(leapt);
}

TEST(SnowleafSquirrel, AWindowNarrowedOrCoveredUnderItDropsIt) {
    // Left beyond the window's new end it sat in the air for good, turning every 1.4 s: the
    // running rule turned it back, stepped it 1.8 DIPs and turned it again.
    struct Case {
        const char* what;
        SquirrelState state;
        float facing;
        std::vector<tx::WindowRect> after;  // topmost first
    };
    const Case cases[] = {
        {"narrowed while it sits", SquirrelState::Pause, 1.0f, {window(7, 600, 400, 600, 400)}},
        {"narrowed while it runs away from the end", SquirrelState::Run, -1.0f, {window(7, 600, 400, 600, 400)}},
        {"narrowed while it digs", SquirrelState::Dig, 1.0f, {window(7, 600, 400, 600, 400)}},
        {"covered where it sits", SquirrelState::Pause, 1.0f,
         {window(8, 1200, 300, 400, 300), window(7, 600, 400, 700, 400)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = autumn_desk();
        set_windows(w, {window(7, 600, 400, 700, 400)});
        w.squirrel = squirrel_on(w, 7, 1280, c.facing, c.state);
        w.squirrel->target_x = c.facing > 0.0f ? 1e9f : 0.0f;
        steps(w, 30);
        ASSERT_TRUE(w.squirrel);
        ASSERT_NE(w.squirrel->state, SquirrelState::Airborne);
        set_windows(w, c.after);
        bool dropped = false;
        for (int i = 0; i < 60 * 60 && w.squirrel; ++i) {
            w.step(1.0f / 60.0f);
            ASSERT_EQ(fixtures::world_fault(w), "") << "frame " << i;
            dropped = dropped || (w.squirrel && w.squirrel->state == SquirrelState::Airborne);
        }
        EXPECT_TRUE(dropped);
        if (w.squirrel) {
            EXPECT_EQ(w.squirrel->surface, snowleaf::GROUND_ID) << "it came down on the ground";
        }
    }
    // A long step carries a runner past the end of its stretch, nothing below: it turns back
    // standing on the end, and runs on along the window.
    World w = autumn_desk();
    set_windows(w, {window(7, 600, 400, 700, 400)});
    w.common.inputs.speed = 4.0f;
    w.squirrel = squirrel_on(w, 7, 1260, 1.0f, SquirrelState::Run);
    w.squirrel->run_speed = 108.0f;
    bool turned = false;
    for (int i = 0; i < 20; ++i) {
        w.step(0.1f);
        ASSERT_EQ(fixtures::world_fault(w), "") << "step " << i;
        ASSERT_TRUE(w.squirrel);
        ASSERT_EQ(w.squirrel->surface, 7u);
        ASSERT_NE(w.squirrel->state, SquirrelState::Airborne);
        turned = turned || w.squirrel->facing < 0.0f;
    }
    EXPECT_TRUE(turned);
}

TEST(SnowleafSquirrel, ThePointer) {
    struct Case {
        SquirrelState state;
        float speed;
        bool holding;
        SquirrelState after;
    };
    const Case cases[] = {
        {SquirrelState::Pause, 100, false, SquirrelState::Pause},   // slow near a resting one: nothing
        {SquirrelState::Run, 100, false, SquirrelState::Alert},     // slow near a running one: alert
        {SquirrelState::Pause, 600, false, SquirrelState::Run},     // fast: it flees
        {SquirrelState::Run, 600, true, SquirrelState::Run},        // the pointer holds something
        {SquirrelState::Airborne, 600, false, SquirrelState::Airborne},
    };
    for (const Case& c : cases) {
        World w = autumn_desk();
        w.squirrel = squirrel_on(w, 7, 600, 1.0f, c.state);
        w.squirrel->target_x = 900.0f;
        if (c.state == SquirrelState::Airborne) w.squirrel->vel = {0, -300};
        w.common.pointer.seen = true;
        w.common.pointer.x = 560;
        w.common.pointer.y = 480;
        w.common.pointer.velocity = {c.speed, 0};
        if (c.holding) w.hand = snowleaf::Hand{0, 0, 5, 560, 480, 560, 480, 0, 0, 0, HandState::Hanging};
        w.step_squirrel(1.0f / 60.0f);
        ASSERT_TRUE(w.squirrel);
        EXPECT_EQ(w.squirrel->state, c.after) << int(c.state) << " " << c.speed;
        if (c.speed > 520.0f && c.after == SquirrelState::Run && !c.holding) {
            EXPECT_EQ(w.squirrel->facing, 1.0f) << "away from the pointer on its left";
            EXPECT_EQ(w.squirrel->flee_left, 2.5f);
        }
    }
    // Alert for 1.4 s, then on the same way whatever the room ahead.
    World w = autumn_desk();
    w.squirrel = squirrel_on(w, 7, 880, 1.0f, SquirrelState::Alert);
    for (int i = 0; i < 88; ++i) w.step_squirrel(1.0f / 60.0f);
    EXPECT_EQ(w.squirrel->state, SquirrelState::Run);
    EXPECT_EQ(w.squirrel->facing, 1.0f);
}

TEST(SnowleafSquirrel, DiggingAndLanding) {
    World w = autumn_desk();
    Surface& s = *w.find_surface(7);
    fill(s, 5.0f);
    w.squirrel = squirrel_on(w, 7, 600, 1.0f, SquirrelState::Dig);
    for (int i = 0; i < 24; ++i) w.step_squirrel(0.1f);  // 2.4 s, a scratch every third step
    const std::size_t c = s.cell_index(600.0f);
    EXPECT_NEAR(s.cells[c], 5.0f - 8.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(s.cells[c - 2], 5.0f - 8.0f * 0.25f, 1e-3f);
    EXPECT_EQ(s.cells[c + 3], 5.0f);
    // Leaping off its own window it is not caught there in its first 0.4 s.
    World v = autumn_desk();
    v.squirrel = squirrel_on(v, 7, 600, 1.0f, SquirrelState::Airborne);
    v.squirrel->pos.y = 490.0f;
    v.squirrel->vel = {0, 200};
    v.step_squirrel(1.0f / 60.0f);
    EXPECT_EQ(v.squirrel->state, SquirrelState::Airborne);
    v.squirrel->state_time = 0.5f;
    v.squirrel->pos.y = 497.0f;
    v.step_squirrel(1.0f / 60.0f);
    EXPECT_EQ(v.squirrel->state, SquirrelState::Landed);
}

// --- the yeti --------------------------------------------------------------------------------

World winter_desk() {
    World w = world_in(2);
    w.snow_acc = -1e9f;
    set_windows(w, {window(7, 300, 500, 800, 300)});
    return w;
}

// A yeti standing on the surface at x in the state, its clock and mood settled.
Yeti yeti_on(const World& w, std::uint64_t surface, float x, YetiState state) {
    Yeti y;
    y.surface_id = surface;
    y.offset = x - w.find_surface(surface)->x;
    y.x = x;
    y.y = w.find_surface(surface)->y;
    y.state = state;
    y.presence = 1.0f;
    y.mood_timer = 1e9f;
    y.target_x = x;
    return y;
}

TEST(SnowleafYeti, ReactionsToThePC) {
    struct Case {
        YetiState state;
        float battery, sound;
        YetiState now;
    };
    const Case cases[] = {
        {YetiState::Walk, 0.15f, 0.0f, YetiState::Drowsy},   // tired: at once
        {YetiState::Throw, 0.15f, 0.0f, YetiState::Throw},   // but a throw is finished first
        {YetiState::Walk, -1.0f, 0.2f, YetiState::Dance},    // music: at once
        {YetiState::Laugh, -1.0f, 0.2f, YetiState::Laugh},   // a laugh first
    };
    for (const Case& c : cases) {
        World w = winter_desk();
        w.yeti = yeti_on(w, 7, 600, c.state);
        w.yeti->target_x = 900.0f;
        w.common.inputs.battery = c.battery;
        w.common.inputs.on_mains = false;
        w.common.inputs.sound_level = c.sound;
        w.step_yeti(1.0f / 60.0f);
        ASSERT_TRUE(w.yeti);
        EXPECT_EQ(w.yeti->state, c.now) << int(c.state);
    }
    // The laugh over, the dance comes instead of the usual choice.
    World w = winter_desk();
    w.yeti = yeti_on(w, 7, 600, YetiState::Laugh);
    w.common.inputs.sound_level = 0.2f;
    for (int i = 0; i < 60 * 3; ++i) w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::Dance);
    // Dancing for a week of music keeps its timer short.
    for (int i = 0; i < 10000; ++i) w.step_yeti(0.1f);
    EXPECT_LE(w.yeti->timer, 1000.0f);
}

TEST(SnowleafYeti, WhateverEndsATumbleLeavesItUpright) {
    // A poke, a PC signal or play 15 mid-tumble: it was drawn turned by the tumble's angle (11.2
    // rad a second in) while it dangled, danced, napped or listened.
    struct Case {
        const char* what;
        void (*ends)(World&);
    };
    const Case cases[] = {
        {"poked", [](World& w) { ASSERT_TRUE(w.pointer_down(w.yeti->x, w.yeti->y - 20.0f)); }},
        {"music", [](World& w) { w.common.inputs.sound_level = 0.3f; }},
        {"low battery", [](World& w) { w.common.inputs.battery = 0.1f, w.common.inputs.on_mains = false; }},
        {"a call", [](World& w) { w.common.inputs.mic_active = true; }},
        {"play 15", [](World& w) { ASSERT_TRUE(w.play(15)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = winter_desk();
        w.figures = {figure_at(w, 7, 1000, FigureKind::Snowman)};  // play 15 sends it to scoop a ball
        w.yeti = yeti_on(w, 7, 600, YetiState::Tumble);
        steps(w, 60);
        ASSERT_EQ(w.yeti->state, YetiState::Tumble);
        ASSERT_GT(std::fabs(w.yeti->tumble), 10.0f);
        c.ends(w);
        for (int i = 0; i < 120; ++i) {
            w.step(1.0f / 60.0f);
            ASSERT_TRUE(w.yeti);
            ASSERT_NE(w.yeti->state, YetiState::Tumble);
            if (w.yeti->tumble != 0.0f) {
                ADD_FAILURE() << "turned " << w.yeti->tumble << " rad at frame " << i << ", state " << int(w.yeti->state);
                break;
            }
        }
        if (w.common.hold.kind == Held::Yeti) w.pointer_up(w.yeti->x, w.yeti->y);
        steps(w, 60);
        EXPECT_EQ(w.yeti->tumble, 0.0f) << "let go";
    }
}

TEST(SnowleafYeti, ItWavesAtTheCursorNowAndThen) {
    World w = winter_desk();
    w.yeti = yeti_on(w, 7, 600, YetiState::Walk);
    w.yeti->target_x = 1000.0f;
    w.yeti->cooldown = 0.0f;
    w.common.pointer.seen = true;
    w.common.pointer.x = 500;  // 100 DIPs to its left
    w.common.pointer.y = 470;
    w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::Wave);
    EXPECT_EQ(w.yeti->facing, -1.0f);
    EXPECT_EQ(w.yeti->cooldown, 12.0f);
    // Three yeti seconds of waving; no second wave for twelve.
    int waving = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        w.step_yeti(1.0f / 60.0f);
        waving += w.yeti->state == YetiState::Wave ? 1 : 0;
        w.common.pointer.x = w.yeti->x - 100.0f;
    }
    EXPECT_NEAR(waving, static_cast<int>(3.0f / 1.4f * 60.0f), 2);
}

TEST(SnowleafYeti, TheFeudWithASnowman) {
    World w = winter_desk();
    Figure man = figure_at(w, 7, 900, FigureKind::Snowman);
    man.topple_timer = 1e6f;
    w.figures = {man};
    w.yeti = yeti_on(w, 7, 600, YetiState::Walk);
    ASSERT_TRUE(w.yeti_mischief());
    EXPECT_EQ(w.yeti->state, YetiState::Scoop);
    // It closes in to 92 DIPs on its side, winds up and throws, watches, three times.
    float closest = 1e9f;
    int throws = 0;
    bool thrown = false;
    for (int i = 0; i < 60 * 30; ++i) {
        w.step(1.0f / 60.0f);
        ASSERT_TRUE(w.yeti);
        if (w.yeti->state == YetiState::WindUp) closest = std::min(closest, 900.0f - w.yeti->x);
        const bool flying = !w.thrown_balls.empty();
        if (flying && !thrown) ++throws;
        thrown = flying;
        // Its throws never topple this one (we keep it standing) ...
        if (!w.figures.empty()) w.figures[0].topple = -1.0f;
        if (throws >= 3 && w.yeti->state == YetiState::Laugh) break;
    }
    EXPECT_NEAR(closest, 92.0f, 3.5f);
    EXPECT_EQ(throws, 3);
    EXPECT_EQ(w.yeti->state, YetiState::Laugh) << "after the third it laughs and goes on";
    EXPECT_EQ(w.yeti->leave_after, 0);
}

TEST(SnowleafYeti, AToppledSnowmanSendsItOffWithItsFollowers) {
    World w = winter_desk();
    w.yeti = yeti_on(w, 7, 600, YetiState::Watch);
    w.figures = {figure_at(w, 7, 900, FigureKind::Snowman)};
    w.figures[0].topple = 0.1f;  // going down
    w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::Laugh);
    EXPECT_EQ(w.yeti->leave_after, 1);
    for (int i = 0; i < 60 * 2 && w.yeti->state == YetiState::Laugh; ++i) w.step_yeti(1.0f / 60.0f);
    ASSERT_EQ(w.yeti->state, YetiState::WalkOff);
    EXPECT_EQ(w.yeti->facing, 1.0f) << "from x 600 on 1920 DIPs the farther edge is the right";
    ASSERT_EQ(w.followers.size(), 3u);
    // The followers step onto the trail one by one and keep their distance.
    std::size_t puffs_before = 0;
    int stepped_on = 0;
    double away_for = 0.0;
    for (int i = 0; i < 60 * 30 && !(w.yeti->state == YetiState::Away && w.followers.empty()); ++i) {
        if (w.yeti->state == YetiState::Away) away_for += 1.0 / 60.0;
        const float d1 = w.followers.size() > 0 ? w.followers[0].distance : 0.0f;
        puffs_before = w.particles.size();
        w.step_yeti(1.0f / 60.0f);
        w.step_followers(1.0f / 60.0f);
        if (!w.followers.empty() && d1 < 0.0f && w.followers[0].distance >= 0.0f) {
            ++stepped_on;
            EXPECT_GE(w.particles.size(), puffs_before + 8);
        }
        if (w.yeti->state == YetiState::WalkOff && !w.yeti_trail.empty()) {
            const float end = w.yeti_trail.back().distance;
            for (std::size_t j = 0; j < w.followers.size(); ++j)
                ASSERT_LE(w.followers[j].distance, end - 48.0f - 40.0f * static_cast<float>(j) + 1e-3f);
        }
        ASSERT_LE(w.followers.size(), snowleaf::MAX_FOLLOWERS);
    }
    EXPECT_EQ(stepped_on, 1);
    ASSERT_EQ(w.yeti->state, YetiState::Away);
    EXPECT_TRUE(w.followers.empty());
    EXPECT_TRUE(w.yeti_trail.empty());
    // It comes back from the left, 4.5 s at the soonest after it went off, aiming at 12 % to
    // 30 % of the width, and climbs onto a ledge.
    while (w.yeti->target_x < 0.0f && away_for < 20.0) {
        w.step_yeti(0.05f);
        away_for += 0.05;
    }
    EXPECT_GE(away_for, 4.45);
    EXPECT_EQ(w.yeti->x, -45.0f);
    EXPECT_GE(w.yeti->target_x, 0.12f * 1920.0f);
    EXPECT_LE(w.yeti->target_x, 0.30f * 1920.0f);
    for (int i = 0; i < 60 * 20 && w.yeti->state == YetiState::Away; ++i) w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::Dance);
}

TEST(SnowleafYeti, WalkingOffItHopsOntoALedgeInTheWay) {
    World w = winter_desk();
    set_windows(w, {window(7, 300, 500, 400, 300), window(8, 700, 470, 600, 300)});
    w.yeti = yeti_on(w, 7, 600, YetiState::Laugh);
    w.yeti_depart(*w.yeti);
    float fastest_up = 0.0f;
    for (int i = 0; i < 60 * 3; ++i) {
        w.step_yeti(1.0f / 60.0f);
        fastest_up = std::min(fastest_up, w.yeti->vy);
    }
    EXPECT_NEAR(fastest_up, -std::sqrt(44.0f * 1800.0f) + 900.0f / 60.0f, 1.0f);
}

TEST(SnowleafYeti, HeldFlungAndLanding) {
    World w = winter_desk();
    set_windows(w, {window(7, 300, 500, 800, 300), window(8, 1200, 300, 500, 300)});
    w.yeti = yeti_on(w, 7, 600, YetiState::Walk);
    ASSERT_TRUE(w.pointer_down(600, 480));
    w.pointer_move(1400, 100);
    for (int i = 0; i < 60; ++i) w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::Dance);
    EXPECT_NEAR(w.yeti->y, 140.0f, 0.5f) << "40 DIPs below the pointer";
    w.pointer_up(1400, 100);
    ASSERT_TRUE(w.yeti_drop);
    for (int i = 0; i < 60 && w.yeti_drop; ++i) w.step_yeti(1.0f / 60.0f);
    EXPECT_FALSE(w.yeti_drop);
    EXPECT_EQ(w.yeti->state, YetiState::Laugh);
    EXPECT_EQ(w.yeti->surface_id, 8u);
    EXPECT_EQ(w.yeti->y, 300.0f);
    // Its window closing takes it away, and nothing names it any more.
    w.window_closed(8);
    w.step(1.0f / 60.0f);
    EXPECT_FALSE(w.yeti);
    EXPECT_EQ(fixtures::world_fault(w), "");
}

TEST(SnowleafYeti, RollingASnowball) {
    World w = winter_desk();
    fill(*w.find_surface(7), 4.0f);
    w.yeti = yeti_on(w, 7, 600, YetiState::Walk);
    w.yeti->next_state = YetiState::Roll;
    w.step_yeti(1.0f / 60.0f);
    ASSERT_EQ(w.yeti->state, YetiState::Roll);
    ASSERT_EQ(w.snowballs.size(), 1u);
    float biggest = 0.0f;
    while (w.yeti->state == YetiState::Roll) {
        w.step_yeti(1.0f / 60.0f);
        for (const Snowball& b : w.snowballs) biggest = std::max(biggest, b.radius);
    }
    EXPECT_NEAR(biggest, 12.0f, 0.04f) << "grown to 12 at most";
    EXPECT_EQ(w.snowballs[0].vx, 150.0f * w.yeti->facing) << "kicked away";
    // A roll whose ball was taken away ends as any finished behaviour does.
    World v = winter_desk();
    v.yeti = yeti_on(v, 7, 600, YetiState::Roll);
    v.yeti->carry = 999;
    v.step_yeti(1.0f / 60.0f);
    EXPECT_NE(v.yeti->state, YetiState::Roll);
    EXPECT_EQ(v.yeti->acts, 1);
}

TEST(SnowleafYeti, AtTheBallCapItRollsNothing) {
    World w = winter_desk();
    fill(*w.find_surface(7), 4.0f);
    while (w.snowballs.size() < snowleaf::MAX_SNOWBALLS) w.snowballs.push_back(ball_on(w, 7, 1000, 8));
    w.yeti = yeti_on(w, 7, 600, YetiState::Walk);
    w.yeti->next_state = YetiState::Roll;
    w.step_yeti(1.0f / 60.0f);
    EXPECT_NE(w.yeti->state, YetiState::Roll);
    EXPECT_EQ(w.yeti->acts, 1) << "it ends as a finished behaviour";
    EXPECT_EQ(w.snowballs.size(), snowleaf::MAX_SNOWBALLS);
}

TEST(SnowleafYeti, WithoutSnowItNeverDigsOrRolls) {
    World w = winter_desk();
    w.yeti = yeti_on(w, 7, 600, YetiState::Appear);
    for (int i = 0; i < 60 * 600; ++i) {
        w.step_yeti(1.0f / 60.0f);
        ASSERT_TRUE(w.yeti);
        if (w.yeti->state == YetiState::Walk) {
            ASSERT_NE(w.yeti->next_state, YetiState::Dig);
            ASSERT_NE(w.yeti->next_state, YetiState::Roll);
        }
    }
}

TEST(SnowleafYeti, AfterEightActsOnTheOnlyWindowItRests) {
    World w = winter_desk();
    // Window 9 lies under 7 and hides the ground; 7, across the monitor, hides 9's top.
    w.set_windows(std::vector<tx::WindowRect>{window(7, -10, 500, 1940, 300), window(9, -10, 600, 1940, 700)});
    w.yeti = yeti_on(w, 7, 600, YetiState::Tumble);
    w.yeti->acts = 7;
    w.yeti->timer = 10.0f;
    w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::Rest) << "no other surface to go to";
    EXPECT_EQ(w.yeti->acts, 0);
}

TEST(SnowleafYeti, ANarrowSpanAimsAtItsMiddle) {
    World w = winter_desk();
    w.set_windows(std::vector<tx::WindowRect>{window(3, 300, 400, 400, 300), window(4, 720, 400, 400, 300),
                                              window(7, 300, 500, 800, 300)});
    const Surface& s = *w.find_surface(7);
    ASSERT_EQ(s.spans.size(), 1u);
    ASSERT_LT(s.spans[0].x1 - s.spans[0].x0, 28.0f);
    w.figures = {figure_at(w, 7, 710, FigureKind::Snowman)};
    w.yeti = yeti_on(w, 7, 710, YetiState::CloseIn);
    w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.yeti->state, YetiState::WindUp) << "the goal is the span's middle, where it stands";
}

// --- behaviours given in numbers ----------------------------------------------------------

// The yeti tossing snow on window 7 at 600 over a pile 4 deep, its whole toss on its own clock.
World a_toss() {
    World w = winter_desk();
    fill(*w.find_surface(7), 4.0f);
    w.yeti = yeti_on(w, 7, 600, YetiState::Toss);
    w.yeti->facing = 1.0f;
    while (w.yeti && w.yeti->state == YetiState::Toss) w.step_yeti(1.0f / 60.0f);
    return w;
}

// The cell under 500 + off of window 7's pile, 5 deep, after one brush of a pointer at 500
// moving at `speed` in the season.
float brushed(std::uint8_t season, float speed, float off) {
    World w = world_in(season);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    Surface& s = *w.find_surface(7);
    fill(s, 5.0f);
    w.common.pointer.seen = true;
    w.common.pointer.x = 500;
    w.common.pointer.y = 690;
    w.common.pointer.velocity = {speed, 0};
    w.step_piles(0.016f);
    return s.cells[s.cell_index(500.0f + off)];
}

// The yeti's snowball thrown at a snowman `away` DIPs to its right, as it leaves its hand.
snowleaf::ThrownBall a_throw(World& w, float away) {
    w.figures = {figure_at(w, 7, 600 + away, FigureKind::Snowman)};
    w.yeti = yeti_on(w, 7, 600, YetiState::Throw);
    w.yeti->facing = 1.0f;
    w.yeti->held_ball = 5.0f;
    w.yeti->timer = 0.56f;
    w.step_yeti(1.0f / 60.0f);
    EXPECT_EQ(w.thrown_balls.size(), 1u);
    return w.thrown_balls.empty() ? snowleaf::ThrownBall{} : w.thrown_balls[0];
}

TEST(SnowleafNumbers, WhatNoOtherTestWouldNoticeChanging) {
    struct Case {
        const char* what;
        float (*measure)();
        float expected, tolerance;
    };
    const Case cases[] = {
        {"a toss throws a lump every 1.1 yeti seconds",
         [] {
             const World w = a_toss();
             return static_cast<float>(std::count_if(w.particles.begin(), w.particles.end(),
                                                     [](const Particle& p) { return p.kind == ParticleKind::Lump; }));
         },
         5.0f, 0.0f},
        {"each lump takes 0.5 from the cells under the yeti",
         [] { return a_toss().find_surface(7)->depth_at(600.0f + 8.0f); }, 4.0f - 5 * 0.5f, 1e-4f},
        {"and nothing three cells off", [] { return a_toss().find_surface(7)->depth_at(600.0f + 12.0f); }, 4.0f, 0.0f},
        {"a pointer at 500 DIPs/s brushes 0.08 of the snow under it", [] { return brushed(2, 500, 0); },
         5.0f * (1.0f - 0.08f), 1e-4f},
        {"of leaves 0.35", [] { return brushed(1, 500, 0); }, 5.0f * (1.0f - 0.35f), 1e-4f},
        {"less by the distance, nothing 46 DIPs off", [] { return brushed(2, 500, 24); },
         5.0f * (1.0f - 0.08f * (1.0f - 24.0f / 46.0f)), 1e-4f},
        {"more at speed, the pace at most 1.4", [] { return brushed(2, 2000, 0); }, 5.0f * (1.0f - 0.08f * 1.4f),
         1e-4f},
        {"a long throw flies across at 190 DIPs/s",
         [] {
             World w = winter_desk();
             return a_throw(w, 400).vx;
         },
         190.0f, 1e-3f},
        {"a short one lasts 0.45 s and comes down 24 DIPs above the yeti's feet",
         [] {
             World w = winter_desk();
             const float feet = w.yeti ? w.yeti->y : w.find_surface(7)->y;
             w.thrown_balls = {a_throw(w, 60)};
             w.figures.clear();  // nothing in its way
             for (int i = 0; i < 450; ++i) w.update_thrown_balls(0.001f);
             return w.thrown_balls.empty() ? 0.0f : feet - w.thrown_balls[0].y;
         },
         24.0f, 0.3f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.measure(), c.expected, c.tolerance) << c.what;
}

}  // namespace
