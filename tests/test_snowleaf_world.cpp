// The snowleaf World's record, its surfaces and piles, and its seasons: construction and the
// generator, the windows' tracking with resampled piles and clumps, the exposed spans, the
// spill of a closed window, the ledge queries, and what a change of season clears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using snowleaf::Anchor;
using snowleaf::Footing;

TEST(SnowleafWorld, SameSeedSameCallsSameWorld) {
    // Catches a draw from anything but the World's own generator, or an order that depends on
    // addresses.
    const auto run = [] {
        World w = world_in(2);
        set_windows(w, {window(7, 200, 400, 600, 300), window(8, 900, 600, 500, 200)});
        w.play(2);
        for (int i = 0; i < 900; ++i) {
            if (i == 300) w.pointer_down(500, 395);
            if (i > 300 && i < 400) w.pointer_move(500.0f + static_cast<float>(i - 300), 395);
            if (i == 400) w.pointer_up(600, 395);
            w.step(1.0f / 60.0f);
        }
        return w;
    };
    const World a = run(), b = run();
    ASSERT_EQ(a.particles.size(), b.particles.size());
    for (std::size_t i = 0; i < a.particles.size(); ++i) {
        EXPECT_EQ(a.particles[i].x, b.particles[i].x);
        EXPECT_EQ(a.particles[i].y, b.particles[i].y);
    }
    ASSERT_EQ(a.common.surfaces.size(), b.common.surfaces.size());
    for (std::size_t i = 0; i < a.common.surfaces.size(); ++i) EXPECT_EQ(a.common.surfaces[i].cells, b.common.surfaces[i].cells);
    EXPECT_EQ(a.snowballs.size(), b.snowballs.size());
    EXPECT_EQ(a.common.rng.state, b.common.rng.state);
}

TEST(SnowleafWorld, Construction) {
    const World narrow = World::create(1.0f, 600.0f, 3);
    ASSERT_EQ(narrow.common.surfaces.size(), 1u);
    EXPECT_EQ(narrow.common.surfaces[0].cells.size(), 3u);  // max(ceil(0.25), 1) + 2
    EXPECT_EQ(World::create(800, 600, 0x5EED0000).common.rng.state, World::create(800, 600, 0x5EED0001).common.rng.state);
    const World w = World::create(1920, 1080, 0x5EED0000);
    EXPECT_EQ(w.season_now, Season::Winter);
    EXPECT_EQ(w.season_ready, 0);
    EXPECT_TRUE(w.figures.empty());
    ASSERT_EQ(w.common.surfaces[0].spans.size(), 1u);
    EXPECT_EQ(w.common.surfaces[0].spans[0].x0, 0.0f);
    EXPECT_EQ(w.common.surfaces[0].spans[0].x1, 1920.0f);
    EXPECT_EQ(w.common.surfaces[0].cells.size(), 482u);
}

TEST(SnowleafWorld, PileCellsAreBoundedAndUnusableRectanglesIgnored) {
    // A window that claims a width far beyond any screen keeps a bounded pile, and one whose
    // rectangle is not finite gets no surface and covers nothing.
    World w = world_in(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    set_windows(w, {window(5, 0, 300, nan, 200), window(6, -1e9f, 500, 1e12f, 400), window(7, 100, 700, 400, 100)});
    EXPECT_EQ(w.find_surface(5), nullptr);
    ASSERT_NE(w.find_surface(6), nullptr);
    EXPECT_EQ(w.find_surface(6)->cells.size(), snowleaf::MAX_CELLS);
    EXPECT_EQ(snowleaf::cell_count(65536.0f), snowleaf::MAX_CELLS);
    EXPECT_EQ(snowleaf::cell_count(std::numeric_limits<float>::infinity()), snowleaf::MAX_CELLS);
    ASSERT_NE(w.find_surface(7), nullptr);
    EXPECT_EQ(w.find_surface(7)->spans.size(), 0u) << "covered by window 6 above it";
    EXPECT_EQ(w.common.windows.size(), 2u) << "the one that is not finite is not listed";
    EXPECT_EQ(fixtures::world_fault(w), "");
}

TEST(SnowleafWorld, AMovedWindowKeepsItsPileAndMeasuresItsSpeed) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 400, 600, 300)});
    Surface& s = *w.find_surface(7);
    for (std::size_t i = 0; i < s.cells.size(); ++i) s.cells[i] = static_cast<float>(i % 7);
    const std::vector<float> before = s.cells;
    w.common.clock += 0.05;
    set_windows(w, {window(7, 230, 390, 600, 300)});
    const Surface& m = *w.find_surface(7);
    EXPECT_EQ(m.cells, before);
    EXPECT_NEAR(m.velocity.x, 0.6f * 30.0f / 0.05f, 1e-2f);
    EXPECT_NEAR(m.velocity.y, 0.6f * -10.0f / 0.05f, 1e-2f);
    EXPECT_TRUE(w.clumps.empty());
}

TEST(SnowleafWorld, ANarrowedWindowResamplesItsPileAndDropsClumps) {
    struct Case {
        float new_x, new_w;
        std::size_t clumps;
    };
    // Narrowed by 0.5 or less: no resample; by more: what hangs over the new edges becomes
    // clumps, one per cell deeper than 0.6.
    for (const Case c : {Case{200, 599.5f, 0}, Case{240, 520, 21}, Case{200, 300, 76}}) {
        World w = world_in(2);
        set_windows(w, {window(7, 200, 400, 600, 300)});
        fill(*w.find_surface(7), 5.0f);
        set_windows(w, {window(7, c.new_x, 400, c.new_w, 300)});
        const Surface& s = *w.find_surface(7);
        EXPECT_EQ(s.cells.size(), snowleaf::cell_count(c.new_w));
        EXPECT_EQ(w.clumps.size(), c.clumps) << c.new_w;
        for (const snowleaf::Clump& k : w.clumps) {
            const bool left = k.dir < 0.0f;
            EXPECT_EQ(k.x, left ? c.new_x - 4.0f : c.new_x + c.new_w + 4.0f);
            EXPECT_LE(k.delay, 0.12f + 0.6f);
            EXPECT_EQ(k.amount, 5.0f);
        }
        if (c.clumps > 0) {
            EXPECT_EQ(s.jolt, 1.8f);
            // The stagger aside, the delay grows by 1/56 s per DIP beyond the edge.
            const snowleaf::Clump& first_right = *std::find_if(w.clumps.begin(), w.clumps.end(),
                                                                [](const snowleaf::Clump& k) { return k.dir > 0.0f; });
            EXPECT_LT(first_right.delay, 0.12f + 8.0f / 56.0f);
        } else {
            EXPECT_EQ(s.jolt, 0.0f);
        }
        EXPECT_NEAR(s.cells[1], 5.0f, 1e-4f);
    }
    // An empty pile is never resampled and makes no clumps.
    World w = world_in(2);
    set_windows(w, {window(7, 200, 400, 600, 300)});
    w.find_surface(7)->cells[3] = 0.4f;
    set_windows(w, {window(7, 400, 400, 100, 300)});
    EXPECT_TRUE(w.clumps.empty());
    EXPECT_EQ(w.find_surface(7)->jolt, 0.0f);
}

TEST(SnowleafWorld, ClumpsAreCappedOldestKept) {
    World w = world_in(2);
    set_windows(w, {window(7, 0, 400, 1900, 300)});
    fill(*w.find_surface(7), 3.0f);
    set_windows(w, {window(7, 900, 400, 100, 300)});
    EXPECT_EQ(w.clumps.size(), snowleaf::MAX_CLUMPS);
    EXPECT_EQ(w.clumps.front().dir, -1.0f) << "the first cells, left of the new edge, stay";
}

TEST(SnowleafWorld, ExposedSpans) {
    struct Case {
        const char* what;
        std::vector<tx::WindowRect> above;  // listed before window 9
        std::vector<snowleaf::Span> spans;
    };
    const tx::WindowRect mine = window(9, 100, 500, 600, 300);
    const Case cases[] = {
        {"alone", {}, {{100, 700}}},
        {"covered entirely", {window(1, 50, 400, 800, 300)}, {}},
        {"covered in the middle", {window(1, 300, 400, 100, 300)}, {{100, 300}, {400, 700}}},
        {"a gap of 2 DIPs", {window(1, 50, 400, 300, 300), window(2, 352, 400, 400, 300)}, {}},
        {"a top level with the edge", {window(1, 300, 500, 100, 300)}, {{100, 700}}},
        {"a window ending above the edge", {window(1, 300, 300, 100, 150)}, {{100, 700}}},
        {"off the monitor's left", {window(1, -100, 400, 250, 300)}, {{150, 700}}},
    };
    for (const Case& c : cases) {
        World w = world_in(2);
        std::vector<tx::WindowRect> rects = c.above;
        rects.push_back(mine);
        w.set_windows(rects);
        const Surface& s = *w.find_surface(9);
        ASSERT_EQ(s.spans.size(), c.spans.size()) << c.what;
        for (std::size_t i = 0; i < s.spans.size(); ++i) {
            EXPECT_EQ(s.spans[i].x0, c.spans[i].x0) << c.what;
            EXPECT_EQ(s.spans[i].x1, c.spans[i].x1) << c.what;
        }
    }
    // The ground under a window that does not reach it is exposed end to end; under one that
    // does, it is cut.
    World w = world_in(2);
    set_windows(w, {window(1, 300, 200, 200, 300)});
    ASSERT_EQ(w.common.surfaces[0].spans.size(), 1u);
    set_windows(w, {window(1, 300, 200, 200, 2000)});
    EXPECT_EQ(w.common.surfaces[0].spans.size(), 2u);
}

TEST(SnowleafWorld, AClosedWindowSpillsItsPileUnlessLongHidden) {
    struct Case {
        float hidden_for;  // s unlisted before the close; 0 listed
        bool spills;
    };
    for (const Case c : {Case{0.0f, true}, Case{1.9f, true}, Case{2.0f, false}}) {
        World w = world_in(2);
        set_windows(w, {window(7, 100, 400, 1200, 300)});
        fill(*w.find_surface(7), 4.0f);
        if (c.hidden_for > 0.0f) {
            set_windows(w, {});
            w.find_surface(7)->vanish_age = c.hidden_for;
        }
        w.particles.clear();
        w.window_closed(7);
        EXPECT_EQ(w.find_surface(7), nullptr);
        std::size_t lumps = 0;
        for (const Particle& p : w.particles) lumps += p.kind == ParticleKind::Lump ? 1 : 0;
        if (c.spills) {
            EXPECT_EQ(lumps, 260u) << "302 deep cells, 90% each, capped at 260";
        } else {
            EXPECT_EQ(lumps, 0u);
        }
    }
    // A crowded particle list first gives up its oldest flakes and puffs.
    World w = world_in(2);
    set_windows(w, {window(7, 100, 400, 40, 300)});
    fill(*w.find_surface(7), 4.0f);
    Particle leaf;
    leaf.kind = ParticleKind::Leaf;
    leaf.life = 99.0f;
    Particle flake = leaf;
    flake.kind = ParticleKind::Snowflake;
    w.particles.assign(100, leaf);
    w.particles.insert(w.particles.end(), 2000, flake);
    w.window_closed(7);
    EXPECT_GE(w.particles.size(), snowleaf::SPILL_TRIM);
    EXPECT_LE(w.particles.size(), snowleaf::SPILL_TRIM + 12);
    EXPECT_EQ(w.particles[0].kind, ParticleKind::Leaf) << "the others keep their order";
    // Ids of no window change nothing.
    w.window_closed(0);
    w.window_closed(12345);
    EXPECT_EQ(w.common.surfaces[0].id, snowleaf::GROUND_ID);
}

TEST(SnowleafWorld, LedgeQueries) {
    World w = world_in(2);
    set_windows(w, {window(7, 400, 610, 300, 200), window(8, 900, 609, 300, 200)});
    tx::set_ground(w, 700.0f);
    // A runner at y 700 steps up 90 DIPs but not 91.
    EXPECT_EQ(w.floor_at(500, 700), 610.0f);
    EXPECT_EQ(w.floor_at(1000, 700), 700.0f);
    EXPECT_EQ(w.floor_at(100, 700), 700.0f);
    // A pile raises the floor by 0.4 of its depth.
    fill(*w.find_surface(7), 10.0f);
    EXPECT_NEAR(w.floor_at(500, 690), 606.0f, 1e-4f);
    EXPECT_EQ(w.floor_at(500, 700), 700.0f) << "the pile's top is now 94 DIPs up";
    // Ledges ahead: 12..460 DIPs below, 50..170 DIPs ahead.
    EXPECT_TRUE(World::ledge_ahead(w.common.surfaces, 300, 400, 1.0f, 0));
    EXPECT_FALSE(World::ledge_ahead(w.common.surfaces, 300, 400, -1.0f, 0));
    EXPECT_FALSE(World::ledge_ahead(w.common.surfaces, 300, 100, 1.0f, 0)) << "510 DIPs below";
    EXPECT_TRUE(World::ledge_ahead(w.common.surfaces, 300, 400, 1.0f, 7)) << "the ground line is a ledge too";
    // Piles the pointer may scoop: 1.5 deep or more, within its reach.
    EXPECT_TRUE(w.pile_at(500, 600).has_value());
    EXPECT_FALSE(w.pile_at(500, 570).has_value());
    EXPECT_FALSE(w.pile_at(1000, 600).has_value()) << "an empty pile";
    // A figure's footing.
    const Figure f = figure_at(w, 7, 410, FigureKind::Snowman);
    const Anchor a = w.figure_anchor(f);
    EXPECT_EQ(a.state, Footing::Unsupported) << "18 DIPs left of it is off the window";
    EXPECT_EQ(w.figure_anchor(figure_at(w, 7, 550, FigureKind::Snowman)).state, Footing::Supported);
    set_windows(w, {window(8, 900, 609, 300, 200)});
    EXPECT_EQ(w.figure_anchor(f).state, Footing::Gone);
}

TEST(SnowleafSeasons, TheSeasonByTheSettingAndTheMonth) {
    struct Case {
        std::uint8_t setting, month;
        Season season;
    };
    const Case cases[] = {{0, 3, Season::Winter}, {0, 4, Season::Autumn},  {0, 12, Season::Winter},
                          {0, 1, Season::Winter}, {0, 0, Season::Autumn},  {0, 13, Season::Autumn},
                          {1, 12, Season::Autumn}, {2, 7, Season::Winter}};
    for (const Case& c : cases) {
        World w = World::create(1920, 1080, 1);
        tx::set_inputs(w, inputs(c.setting, c.month));
        EXPECT_EQ(w.season_now, c.season) << int(c.setting) << " " << int(c.month);
    }
}

TEST(SnowleafSeasons, TheFirstDecisionClearsNothingAndDoesNotFade) {
    // A world made in July decides autumn with its first inputs: no winter first, no fade, the
    // plays answer at once and the ground's pile is a leaf pile.
    World w = World::create(1920, 1080, 1);
    tx::set_inputs(w, inputs(0, 7));
    EXPECT_EQ(w.season_now, Season::Autumn);
    EXPECT_EQ(w.season_fade, 1.0f);
    EXPECT_EQ(w.common.surfaces[0].season, Season::Autumn);
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].kind, FigureKind::Maple);
    EXPECT_TRUE(w.play(11));
}

TEST(SnowleafSeasons, AChangeClearsTheOldSeason) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 400, 600, 300)});
    fill(*w.find_surface(7), 6.0f);
    w.figures.push_back(figure_at(w, 7, 500, FigureKind::Snowman));
    w.snowballs.push_back(ball_on(w, 7, 300, 8));
    ASSERT_TRUE(w.play(3));
    ASSERT_TRUE(w.yeti_mischief());
    w.yeti_drop = snowleaf::YetiDrop{7, 0.0f, 10.0f, 390.0f};
    w.yeti_trail.push_back({0.0f, 1.0f, 2.0f});
    w.common.hold = {Held::Yeti, 0};
    Particle flake;
    flake.kind = ParticleKind::Snowflake;
    flake.age = 3.0f;
    flake.life = 99.0f;
    Particle spark = flake;
    spark.kind = ParticleKind::Sparkle;
    spark.life = 0.8f;
    w.particles = {flake, spark};
    w.gust_left = 5.0f;

    tx::set_inputs(w, inputs(1, 12));
    EXPECT_EQ(w.season_now, Season::Autumn);
    EXPECT_EQ(w.season_fade, 0.0f);
    EXPECT_TRUE(w.snowballs.empty());
    EXPECT_TRUE(w.flyers.empty());
    EXPECT_TRUE(w.thrown_balls.empty());
    EXPECT_FALSE(w.yeti.has_value());
    EXPECT_FALSE(w.yeti_drop.has_value()) << "the next yeti must not fall to this one's landing";
    EXPECT_TRUE(w.yeti_trail.empty());
    EXPECT_EQ(w.common.hold.kind, Held::None);
    EXPECT_EQ(w.hand.state, HandState::Empty);
    EXPECT_EQ(w.gust_left, 1.0f);
    EXPECT_EQ(w.find_surface(7)->season, Season::Winter) << "the snow pile stays a snow pile";
    EXPECT_EQ(w.find_surface(7)->cells[5], 6.0f);
    EXPECT_FLOAT_EQ(w.particles[0].life, 4.2f);
    EXPECT_EQ(w.particles[1].life, 0.8f);
    // The maple needs a ground stretch of more than 120 DIPs; the figures went before it.
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].kind, FigureKind::Maple);
    EXPECT_FALSE(w.play(1)) << "plays wait for the fade";
    checked_steps(w, 250);
    EXPECT_TRUE(w.play(1));
}

TEST(SnowleafSeasons, TheFirByChristmas) {
    struct Case {
        std::uint8_t xmas, month;
        FigureKind kind;
    };
    for (const Case c : {Case{0, 12, FigureKind::DecoratedFir}, Case{0, 11, FigureKind::PlainFir},
                         Case{2, 12, FigureKind::PlainFir}, Case{1, 2, FigureKind::DecoratedFir}}) {
        World w = World::create(1920, 1080, 1);
        tx::set_inputs(w, inputs(2, c.month, c.xmas));
        ASSERT_EQ(w.figures.size(), 1u);
        EXPECT_EQ(w.figures[0].kind, c.kind) << int(c.xmas) << " " << int(c.month);
        EXPECT_EQ(w.figures[0].built, 0);
    }
    // The Christmas state flipping in winter replaces a fir never moved; one the user carried
    // stays whatever its kind.
    World w = World::create(1920, 1080, 1);
    tx::set_inputs(w, inputs(2, 11, 0));
    ASSERT_EQ(w.figures[0].kind, FigureKind::PlainFir);
    tx::set_inputs(w, inputs(2, 12, 0));
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].kind, FigureKind::DecoratedFir);
    w.figures[0].built = 1;
    tx::set_inputs(w, inputs(2, 12, 2));
    ASSERT_EQ(w.figures.size(), 1u);
    EXPECT_EQ(w.figures[0].kind, FigureKind::DecoratedFir);
    // No exposed ground stretch over 120 DIPs: no tree.
    World covered = World::create(1920, 1080, 1);
    covered.set_windows(std::vector<tx::WindowRect>{window(4, 0, 100, 1900, 2000)});
    tx::set_inputs(covered, inputs(2, 12));
    EXPECT_TRUE(covered.figures.empty());
}

}  // namespace
