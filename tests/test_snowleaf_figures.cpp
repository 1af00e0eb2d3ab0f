// Loose snowballs, snowmen and the figures through the frame: stacking, rolling, the cursor's
// kick and hold, tumbling and melting, the snowman's assembly, toppling and breaking, figures
// that lose their ledge, the carried and the falling figure, thrown-ball outcomes and clumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using snowleaf::FallState;

// A ball let go at (x, y), falling.
Snowball dropped(World& w, float x, float y, float radius) {
    Snowball b;
    b.id = w.next_ball_id++;
    b.x = x;
    b.y = y;
    b.radius = radius;
    b.airborne = 1;
    return b;
}

World ledge_world() {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 700, 800, 200)});
    w.snow_acc = -1e9f;  // no snowfall to change the piles under the test
    return w;
}

TEST(SnowleafBalls, StackingByTheRules) {
    struct Case {
        float lower, upper;  // radii
        bool stacks;
    };
    // A ball no more than 1.02 times the one below stacks on it; a bigger one falls past it.
    for (const Case c : {Case{10, 10.2f, true}, Case{10, 10.3f, false}, Case{12, 8, true}}) {
        World w = ledge_world();
        w.snowballs = {ball_on(w, 7, 500, c.lower), dropped(w, 500, 500, c.upper)};
        checked_steps(w, 120);
        ASSERT_EQ(w.snowballs.size(), 2u);
        EXPECT_EQ(w.snowballs[1].stacked == 1, c.stacks) << c.upper;
        EXPECT_EQ(w.snowballs[1].level, c.stacks ? 1 : 0);
    }
    // Two balls cannot rest on one: once one rests there, the other falls beside it.
    World w = ledge_world();
    w.snowballs = {ball_on(w, 7, 500, 12), dropped(w, 500, 500, 9), dropped(w, 511, 300, 9)};
    checked_steps(w, 120);
    ASSERT_EQ(w.snowballs.size(), 3u);
    EXPECT_EQ(w.snowballs[1].stacked, 1u);
    EXPECT_EQ(w.snowballs[2].stacked, 0u);
    EXPECT_EQ(w.snowballs[2].airborne, 0);
    EXPECT_TRUE(w.figures.empty());
}

TEST(SnowleafBalls, ThreeHighIsASnowman) {
    World w = ledge_world();
    w.snowballs = {ball_on(w, 7, 500, 13), dropped(w, 500, 600, 10), dropped(w, 500, 450, 7)};
    checked_steps(w, 180);
    EXPECT_TRUE(w.snowballs.empty());
    ASSERT_EQ(w.figures.size(), 1u);
    const Figure& f = w.figures[0];
    EXPECT_EQ(f.kind, FigureKind::Snowman);
    EXPECT_EQ(f.built, 1);
    EXPECT_EQ(f.radii[0], 13.0f);
    EXPECT_EQ(f.radii[2], 7.0f);
    EXPECT_GE(f.topple_timer, 150.0f - 3.0f);
    EXPECT_LE(f.topple_timer, 300.0f);
    // On a lone ball a dropped one only stacks one high.
    World v = ledge_world();
    v.snowballs = {ball_on(v, 7, 500, 13), dropped(v, 500, 600, 10)};
    checked_steps(v, 180);
    EXPECT_TRUE(v.figures.empty());
    EXPECT_EQ(v.snowballs[1].level, 1);
}

TEST(SnowleafBalls, TheCursorKicksAndHolds) {
    struct Case {
        float speed;
        bool kicked;
    };
    for (const Case c : {Case{900, false}, Case{1100, true}}) {
        World w = ledge_world();
        w.snowballs = {ball_on(w, 7, 500, 10)};
        w.common.pointer.seen = true;
        w.common.pointer.x = 495;
        w.common.pointer.y = w.snowballs[0].y;
        w.common.pointer.velocity = {c.speed, 0};
        w.step(1.0f / 60.0f);
        EXPECT_EQ(w.snowballs[0].vx > 0.0f, c.kicked) << c.speed;
        if (c.kicked) {
            EXPECT_NEAR(w.snowballs[0].vx, 10.0f / 60.0f * 1.4f * 120.0f * std::exp(-3.4f / 60.0f), 0.5f);
        }
    }
    // A slow cursor close by holds a rolling ball back.
    World w = ledge_world();
    w.snowballs = {ball_on(w, 7, 500, 10)};
    w.snowballs[0].vx = 80.0f;
    World free_roll = w;
    w.common.pointer.seen = true;
    w.common.pointer.x = 510;
    w.common.pointer.y = w.snowballs[0].y;
    steps(w, 10);
    steps(free_roll, 10);
    EXPECT_LT(w.snowballs[0].vx, 0.5f * free_roll.snowballs[0].vx);
}

TEST(SnowleafBalls, TumblingAndMelting) {
    // Off a window dragged faster than 110 DIPs/s, with 0.6 of its speed.
    World w = ledge_world();
    w.snowballs = {ball_on(w, 7, 500, 10)};
    w.find_surface(7)->velocity = {300, 0};
    w.step(1.0f / 60.0f);
    ASSERT_EQ(w.snowballs[0].airborne, 1);
    EXPECT_NEAR(w.snowballs[0].vx, 0.6f * 300.0f * std::exp(-6.0f / 60.0f), 1e-2f);
    // A lone ball melts after 150 s into a pile of the season in force; one carrying another
    // never does, and the one on top does not age.
    World m = ledge_world();
    Snowball lone = ball_on(m, 7, 300, 10);
    lone.age = 149.99f;
    Snowball base = ball_on(m, 7, 700, 10);
    base.age = 149.99f;
    Snowball top = ball_on(m, 7, 700, 9);
    top.stacked = 1;
    top.below_id = base.id;
    top.level = 1;
    top.y = base.y - 15.2f;
    m.snowballs = {lone, base, top};
    checked_steps(m, 3);
    ASSERT_EQ(m.snowballs.size(), 2u);
    EXPECT_EQ(m.snowballs[0].id, base.id);
    EXPECT_EQ(m.snowballs[1].age, 0.0f);
    EXPECT_GT(m.find_surface(7)->cells[25], 5.0f) << "the melted ball went back into the pile";
    // A ball below 5 crumbles on landing, and only a pile of the season in force takes it.
    for (const Season pile : {Season::Winter, Season::Autumn}) {
        World c = ledge_world();
        c.find_surface(7)->season = pile;
        c.snowballs = {dropped(c, 500, 650, 4)};
        c.step_snowballs(0.1f);
        c.step_snowballs(0.1f);
        c.step_snowballs(0.1f);
        EXPECT_TRUE(c.snowballs.empty());
        EXPECT_EQ(c.find_surface(7)->cells[75] > 0.0f, pile == Season::Winter);
    }
}

TEST(SnowleafBalls, AtTheCapTheOldestFreeBallMeltsBack) {
    // The yeti rolls balls all winter and stacked bases never melt: the list needs its bound.
    World w = ledge_world();
    Snowball base = ball_on(w, 7, 260, 10);
    Snowball top = ball_on(w, 7, 260, 9);
    top.stacked = 1;
    top.below_id = base.id;
    top.level = 1;
    w.snowballs = {base, top};
    while (w.snowballs.size() < snowleaf::MAX_SNOWBALLS) w.snowballs.push_back(ball_on(w, 7, 400, 8));
    w.hand = snowleaf::Hand{8, 8, 0, 600, 600, 600, 600, 0, 0, 1, HandState::Hanging};
    w.pointer_up(600, 600);
    EXPECT_EQ(w.snowballs.size(), snowleaf::MAX_SNOWBALLS);
    EXPECT_EQ(w.snowballs[0].id, base.id) << "it carries a ball";
    EXPECT_EQ(w.snowballs[1].id, top.id + 1) << "the oldest carrying none, the top, went";
    EXPECT_EQ(w.snowballs.back().airborne, 1);
}

// Two balls lying on window 7 at x, both `age` seconds at rest there.
std::vector<Snowball> stack_of_two(World& w, float x, float age) {
    Snowball base = ball_on(w, 7, x, 10);
    base.age = base.rest = age;
    Snowball top = ball_on(w, 7, x, 8);
    top.stacked = 1;
    top.below_id = base.id;
    top.level = 1;
    top.y = base.y - 14.4f;
    top.rest = age;
    return {base, top};
}

TEST(SnowleafBalls, PastAHandfulLyingAboutTheOldestStackMelts) {
    // A stack never melts by itself: after five days of the yeti's rolling a default winter had
    // 48 balls, two dozen stacks, on the taskbar and the window tops.
    World w = ledge_world();
    for (const auto& [x, age] : {std::pair{300.0f, 10.0f}, {450.0f, 50.0f}, {600.0f, 30.0f}, {750.0f, 20.0f}})
        for (const Snowball& b : stack_of_two(w, x, age)) w.snowballs.push_back(b);
    Snowball lone = ball_on(w, 7, 900, 9);
    lone.age = lone.rest = 40.0f;
    w.snowballs.push_back(lone);
    w.snowballs.push_back(dropped(w, 200, 300, 9));  // in flight, it does not lie about yet
    ASSERT_EQ(w.lying_balls(), 9u);
    const auto at = [&](float x) {
        return std::count_if(w.snowballs.begin(), w.snowballs.end(), [&](const Snowball& b) { return b.x == x; });
    };
    const float pile_450 = w.find_surface(7)->depth_at(450), pile_900 = w.find_surface(7)->depth_at(900);
    w.step(1.0f / 60.0f);
    // The lone ball first, then the stacks whose tops have lain longest, each giving up its top
    // ball: the lone ball, the stack at 450, the stack at 600.
    EXPECT_EQ(w.lying_balls(), snowleaf::LOOSE_BALLS);
    EXPECT_EQ(at(450), 1);
    EXPECT_EQ(at(900), 0);
    EXPECT_EQ(at(600), 1);
    EXPECT_EQ(at(300), 2);
    EXPECT_GT(w.find_surface(7)->depth_at(450), pile_450 + 1.0f) << "back into the pile";
    EXPECT_GT(w.find_surface(7)->depth_at(900), pile_900 + 1.0f);
    // The ball in flight lands, and the oldest makes room for it.
    checked_steps(w, 120);
    EXPECT_EQ(w.lying_balls(), snowleaf::LOOSE_BALLS);
    EXPECT_EQ(at(450), 0);
    // A snowman toppling among them leaves its three balls and no more than the handful.
    Figure man = figure_at(w, 7, 1000, FigureKind::Snowman);
    man.topple = 0.84f;
    w.figures = {man};
    w.step(1.0f / 60.0f);
    EXPECT_TRUE(w.figures.empty());
    EXPECT_LE(w.lying_balls(), snowleaf::LOOSE_BALLS);
    checked_steps(w, 120);
    EXPECT_LE(w.lying_balls(), snowleaf::LOOSE_BALLS);
}

TEST(SnowleafBalls, ABallPutOnAStackStaysThere) {
    // The thinning melted the top of the stack whose base had lain longest, and a base that
    // carries a ball never melts, so the oldest base was the one a user builds on: with six
    // balls lying about, a ball dropped on it was gone in the frame it landed.
    struct Case {
        const char* what;
        bool on_a_lone_ball;  // else the ball is dropped beside the others, on the ledge
    };
    for (const Case c : {Case{"on the oldest ball", true}, Case{"on the ledge, among three stacks", false}}) {
        SCOPED_TRACE(c.what);
        World w = ledge_world();
        if (c.on_a_lone_ball) {
            float age = 120.0f;
            for (const float x : {300.0f, 420.0f, 540.0f, 660.0f, 780.0f, 900.0f}) {
                Snowball b = ball_on(w, 7, x, 12);
                b.age = b.rest = age;
                age -= 15.0f;
                w.snowballs.push_back(b);
            }
        } else {
            for (const float x : {300.0f, 500.0f, 700.0f})
                for (const Snowball& b : stack_of_two(w, x, 120.0f)) w.snowballs.push_back(b);
        }
        ASSERT_EQ(w.lying_balls(), snowleaf::LOOSE_BALLS);
        const Snowball put = dropped(w, c.on_a_lone_ball ? 300.0f : 900.0f, 500.0f, 9);
        w.snowballs.push_back(put);
        bool landed = false;
        for (int i = 0; i < 60 * 4; ++i) {
            w.step(1.0f / 60.0f);
            ASSERT_EQ(fixtures::world_fault(w), "") << "step " << i;
            const Snowball* b = w.find_ball(put.id);
            ASSERT_NE(b, nullptr) << "melted " << (landed ? "after" : "before") << " it landed, step " << i;
            landed = landed || !b->airborne;
        }
        ASSERT_TRUE(landed);
        EXPECT_EQ(w.find_ball(put.id)->level, c.on_a_lone_ball ? 1 : 0);
        EXPECT_EQ(w.lying_balls(), snowleaf::LOOSE_BALLS) << "the bound holds: another went";
    }
}

TEST(SnowleafSnowmen, ASnowmanStandsWhereItIsRaisedOrIsNotRaised) {
    // Raised within 18 DIPs of its stretch's end, a snowman was unsupported at once: it never
    // fell, was never drawn, yet took presses, and 150 to 300 s later broke into three balls out
    // of nothing.
    struct Case {
        const char* what;
        tx::WindowRect ledge;
        float base_x;
        bool raised;
        float stands_at;
    };
    const Case cases[] = {
        {"10 DIPs from the right end", window(7, 200, 700, 800, 200), 990.0f, true, 1000.0f - snowleaf::SNOWMAN_HALF},
        {"10 DIPs from the left end", window(7, 200, 700, 800, 200), 210.0f, true, 200.0f + snowleaf::SNOWMAN_HALF},
        {"in the middle", window(7, 200, 700, 800, 200), 600.0f, true, 600.0f},
        {"on a window too narrow to hold one", window(7, 600, 700, 30, 200), 615.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = world_in(2);
        w.snow_acc = -1e9f;
        set_windows(w, {c.ledge});
        w.snowballs = {ball_on(w, 7, c.base_x, 13), dropped(w, c.base_x, 600, 10), dropped(w, c.base_x, 450, 7)};
        checked_steps(w, 180);
        if (!c.raised) {
            EXPECT_TRUE(w.figures.empty());
            ASSERT_EQ(w.snowballs.size(), 3u) << "the balls stay stacked";
            EXPECT_EQ(w.snowballs[2].level, 2);
            continue;
        }
        ASSERT_EQ(w.figures.size(), 1u);
        ASSERT_TRUE(w.snowballs.empty());
        const Figure& f = w.figures[0];
        const snowleaf::Anchor a = w.figure_anchor(f);
        EXPECT_EQ(a.state, snowleaf::Footing::Supported);
        EXPECT_FLOAT_EQ(a.x, c.stands_at);
        EXPECT_EQ(f.last_x, a.x) << "it notes its place";
        EXPECT_EQ(f.last_y, a.y);
        // It is drawn, and it is what a press on it takes.
        World bare = w;
        bare.figures.clear();
        EXPECT_GT(tx::build_frame(w).size(), tx::build_frame(bare).size());
        EXPECT_TRUE(w.figure_at(a.x, a.y - 20.0f).has_value());
    }
}

TEST(SnowleafSnowmen, AnUndrawnSnowmanTakesNoPressAndOneThatStoodFalls) {
    // Two snowmen whose ledge a window now covers: one falls, the other waits its turn undrawn,
    // and a press where it stood takes nothing.
    World w = ledge_world();
    set_windows(w, {window(7, 200, 700, 800, 100), window(8, 100, 900, 1200, 100)});
    w.figures = {figure_at(w, 7, 500, FigureKind::Snowman), figure_at(w, 7, 700, FigureKind::Snowman)};
    w.step(1.0f / 60.0f);
    set_windows(w, {window(9, 400, 600, 400, 150), window(7, 200, 700, 800, 100), window(8, 100, 900, 1200, 100)});
    w.step(1.0f / 60.0f);
    ASSERT_TRUE(w.figure_fall);
    ASSERT_EQ(w.figures.size(), 1u);
    const float x = w.figures[0].last_x, y = w.figures[0].last_y;
    EXPECT_EQ(w.figure_anchor(w.figures[0]).state, snowleaf::Footing::Unsupported);
    EXPECT_FALSE(w.figure_at(x, y - 20.0f).has_value());
    EXPECT_FALSE(w.hit_test(x, y - 20.0f));
    steps(w, 240);
    EXPECT_FALSE(w.figure_fall);
    for (const Figure& f : w.figures) EXPECT_EQ(f.surface_id, 8u) << "both came down to the ledge below";

    // One that stood where its place reads 0 (a top at the monitor's edge) falls as well: the
    // place it notes is where it stood, not a sign that it never stood.
    World z = ledge_world();
    set_windows(z, {window(8, 100, 750, 1200, 100)});
    Figure top = figure_at(z, 8, 500, FigureKind::Snowman);
    top.surface_id = 7;  // the window it stood on, at y = 0, just closed
    top.last_x = 500.0f;
    top.last_y = 0.0f;
    z.figures = {top};
    z.step(1.0f / 60.0f);
    ASSERT_TRUE(z.figure_fall) << "lost instead of falling";
    EXPECT_EQ(z.figure_fall->figure.surface_id, 8u);
}

TEST(SnowleafSnowmen, ToppleAndBreak) {
    World w = ledge_world();
    Figure man = figure_at(w, 7, 500, FigureKind::Snowman);
    man.topple_timer = 0.01f;
    w.figures = {man};
    w.step(1.0f / 60.0f);
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].topple, 0.0f);
    const float dir = w.figures[0].topple_dir;
    steps(w, 52);  // 0.85 s
    EXPECT_TRUE(w.figures.empty());
    ASSERT_EQ(w.snowballs.size(), 3u);
    const Snowball& base = w.snowballs[0];
    EXPECT_EQ(base.airborne, 0);
    EXPECT_NEAR(base.x, 500.0f, 0.5f) << "the base stays where the snowman stood";
    // The head flies farther than the middle, both to the side it fell.
    EXPECT_GT(w.snowballs[2].x * dir, w.snowballs[1].x * dir);
    EXPECT_GT(w.snowballs[1].x * dir, 500.0f * dir);
    // With its surface gone it breaks into nothing.
    World g = ledge_world();
    Figure gone = figure_at(g, 7, 500, FigureKind::Snowman);
    gone.topple = 0.84f;
    g.figures = {gone};
    set_windows(g, {});
    g.step(1.0f / 60.0f);
    EXPECT_TRUE(g.figures.empty());
    EXPECT_TRUE(g.snowballs.empty());
}

TEST(SnowleafSnowmen, ALostLedgeDropsTheSnowmanOneAtATime) {
    World w = ledge_world();
    set_windows(w, {window(7, 200, 700, 800, 200), window(8, 100, 750, 1200, 100)});
    w.figures = {figure_at(w, 7, 500, FigureKind::Snowman), figure_at(w, 7, 700, FigureKind::Snowman),
                 figure_at(w, 7, 800, FigureKind::PlainFir, 0)};
    w.step(1.0f / 60.0f);  // they note where they stand
    EXPECT_EQ(w.figures[0].last_y, 700.0f);
    set_windows(w, {window(8, 100, 750, 1200, 100)});
    w.step(1.0f / 60.0f);
    ASSERT_TRUE(w.figure_fall);
    EXPECT_EQ(w.figure_fall->state, FallState::Vanished);
    EXPECT_EQ(w.figure_fall->figure.surface_id, 8u) << "the highest ledge below";
    EXPECT_EQ(w.figure_fall->to_y, 750.0f);
    EXPECT_FLOAT_EQ(w.figure_fall->duration, 1.2f);
    EXPECT_EQ(w.figure_fall->figure.born, w.common.clock - 6.0) << "fully alive at once";
    EXPECT_EQ(w.figures.size(), 2u) << "the second waits; the unbuilt fir never detaches";
    steps(w, 80);
    EXPECT_TRUE(w.figure_fall) << "the second one falls now";
    steps(w, 80);
    std::size_t on_8 = 0;
    for (const Figure& f : w.figures) on_8 += f.surface_id == 8 ? 1 : 0;
    EXPECT_EQ(on_8, 2u);
    // A fall of 900 DIPs takes 2.0 s.
    World t = ledge_world();
    set_windows(t, {window(7, 200, 100, 800, 200)});
    t.figures = {figure_at(t, 7, 500, FigureKind::Snowman)};
    t.step(1.0f / 60.0f);
    tx::set_ground(t, 1000.0f);
    set_windows(t, {});
    t.step(1.0f / 60.0f);
    ASSERT_TRUE(t.figure_fall);
    EXPECT_FLOAT_EQ(t.figure_fall->duration, 2.0f);
}

TEST(SnowleafFigures, TheCarriedFigureLeansAtMost006) {
    World w = ledge_world();
    w.figures = {figure_at(w, 7, 500, FigureKind::Snowman)};
    ASSERT_TRUE(w.pointer_down(500, 690));
    for (int i = 0; i < 60; ++i) {
        w.pointer_move(500.0f + 40.0f * static_cast<float>(i), 600);
        w.step(1.0f / 60.0f);
        ASSERT_LE(std::fabs(w.figure_drag->lean), 0.06f);
    }
    EXPECT_GT(w.figure_drag->lean, 0.05f);
    // Let go, it lands after its fall with a puff and stands again.
    w.pointer_up(600, 690);
    ASSERT_TRUE(w.figure_fall);
    steps(w, 120);
    EXPECT_FALSE(w.figure_fall);
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].surface_id, 7u);
}

TEST(SnowleafFigures, OneLandingWhereItsLedgeWentFallsOnFromThere) {
    // The user lifts a fir or a snowman, lets it go over window 7, and the window closes during
    // the fall. The fir (which never stood built) stayed for good with its ledge gone, drawn
    // nowhere, and the winter had no tree; the snowman jumped back to where it was lifted.
    struct Case {
        const char* what;
        FigureKind kind;
        bool ground_below;  // else two narrow windows cover the ground under both its ends
    };
    const Case cases[] = {
        {"fir, the ground below", FigureKind::DecoratedFir, true},
        {"snowman, the ground below", FigureKind::Snowman, true},
        {"fir, nothing below", FigureKind::DecoratedFir, false},
        {"snowman, nothing below", FigureKind::Snowman, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = World::create(1920, 1080, 0x5EED0000);
        tx::set_inputs(w, inputs(2, 12));
        w.yeti_timer = 1e9f;
        tx::set_ground(w, 1040);
        const float at = c.ground_below ? 1000.0f : 730.0f;
        std::vector<tx::WindowRect> rest;
        if (!c.ground_below) rest = {window(9, 685, 400, 30, 1000), window(10, 745, 400, 30, 1000)};
        std::vector<tx::WindowRect> desk = rest;
        desk.push_back(window(7, 600, 300, 800, 400));
        w.set_windows(desk);
        steps(w, 200);
        w.figures.clear();
        if (c.kind == FigureKind::Snowman)
            w.figures = {figure_at(w, snowleaf::GROUND_ID, 300, FigureKind::Snowman)};
        else
            w.ensure_tree();
        ASSERT_EQ(w.figures.size(), 1u);
        const snowleaf::Anchor stood = w.figure_anchor(w.figures[0]);
        ASSERT_TRUE(w.pointer_down(stood.x, stood.y - 10.0f));
        ASSERT_TRUE(w.figure_drag);
        w.pointer_move(at, 150);
        steps(w, 10);
        w.pointer_up(at, 150);
        steps(w, 20);
        ASSERT_TRUE(w.figure_fall);
        EXPECT_EQ(w.figure_fall->figure.surface_id, 7u);
        w.window_closed(7);
        w.set_windows(rest);
        steps(w, 240);  // the rest of the first fall and the whole of a second
        EXPECT_FALSE(w.figure_fall);
        for (const Figure& f : w.figures)
            EXPECT_NE(w.figure_anchor(f).state, snowleaf::Footing::Gone) << "a figure on a ledge that went";
        // The one the user carried is built; a tree the tree check makes is not.
        const auto kept = std::find_if(w.figures.begin(), w.figures.end(),
                                       [&](const Figure& f) { return f.kind == c.kind && f.built == 1; });
        if (c.ground_below) {
            ASSERT_NE(kept, w.figures.end());
            const snowleaf::Anchor a = w.figure_anchor(*kept);
            EXPECT_EQ(a.state, snowleaf::Footing::Supported);
            EXPECT_EQ(kept->surface_id, snowleaf::GROUND_ID);
            EXPECT_NEAR(a.x, at, 1.0f) << "under where it was let go, not where it was lifted";
        } else {
            EXPECT_EQ(kept, w.figures.end()) << "lost";
        }
        if (c.kind == FigureKind::Snowman) continue;
        // The winter keeps a tree: the one that fell, or a new one the tree check makes.
        steps(w, 3600);
        const auto fir = [&] {
            return std::find_if(w.figures.begin(), w.figures.end(), [](const Figure& f) { return snowleaf::is_fir(f.kind); });
        };
        ASSERT_NE(fir(), w.figures.end());
        EXPECT_EQ(w.figure_anchor(*fir()).state, snowleaf::Footing::Supported);
        World bare = w;
        bare.figures.clear();
        EXPECT_NE(tx::build_frame(w).size(), tx::build_frame(bare).size()) << "the fir is drawn";
        EXPECT_TRUE(w.play(4));
        EXPECT_NE(fir(), w.figures.end());
    }
}

TEST(SnowleafThrown, HitsToppleAndSplashesSpray) {
    World w = ledge_world();
    w.figures = {figure_at(w, 7, 500, FigureKind::Snowman)};
    w.thrown_balls = {snowleaf::ThrownBall{488, 670, 300, 0, 5.5f, 0, 900, 0}};
    w.step(1.0f / 60.0f);
    ASSERT_TRUE(w.thrown_balls.empty());
    EXPECT_GE(w.figures[0].topple, 0.0f);
    EXPECT_EQ(w.figures[0].topple_dir, 1.0f) << "hit from the left, it falls to the right";
    std::size_t puffs = 0;
    float vx_sum = 0.0f;
    for (const Particle& p : w.particles)
        if (p.kind == ParticleKind::Puff) {
            ++puffs;
            vx_sum += p.vx;
        }
    EXPECT_EQ(puffs, 14u);
    EXPECT_GT(vx_sum / 14.0f, 10.0f) << "the spray leans the ball's way";
}

TEST(SnowleafThrown, ClumpsBurstByTheirAmount) {
    struct Case {
        float amount;
        std::size_t particles;
    };
    for (const Case c : {Case{1.0f, 1}, Case{3.7f, 3}, Case{9.0f, 3}}) {
        World w = ledge_world();
        w.clumps = {snowleaf::Clump{500, 300, c.amount, 1.0f, 0.01f, 0}, snowleaf::Clump{500, 300, 2, -1, 5, 1}};
        w.particles.clear();
        w.step_thrown_and_clumps(0.02f);
        EXPECT_EQ(w.particles.size(), c.particles) << c.amount;
        ASSERT_EQ(w.clumps.size(), 1u) << "the other keeps waiting";
        EXPECT_FLOAT_EQ(w.clumps[0].delay, 4.98f);
        for (const Particle& p : w.particles) EXPECT_GT(p.vx, 0.0f);
    }
}

}  // namespace
