// The plays: which ones each season takes and when they refuse (the refusal matrix), what
// each does, and the pick of "Surprise me!".
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "snowleaf_helpers.h"

namespace {

using namespace snowleaf_test;
using snowleaf::FlyerKind;

// A desktop with room for everything: a wide window, the ground exposed, and in winter a built
// snowman to topple.
World stage(std::uint8_t season, bool christmas, float fade) {
    World w = world_in(season, 1920, 1080, christmas ? 12 : 11);
    set_windows(w, {window(7, 200, 600, 900, 300)});
    if (season == 2) w.figures = {figure_at(w, 7, 600, FigureKind::Snowman)};
    w.season_fade = fade;
    return w;
}

// The answer of play id in that world, by the table of plays: the season's plays, nothing
// while the new season fades in, the sleigh only at Christmas.
bool expected(std::uint32_t id, std::uint8_t season, bool christmas, float fade) {
    if (fade < 1.0f) return false;
    const bool winter = season == 2;
    switch (id) {
        case 1: case 2: case 4: case 6: case 9: return true;
        case 3: case 14: case 15: return winter;
        case 7: return !winter || christmas;
        case 10: case 11: case 12: case 13: return !winter;
        default: return false;
    }
}

TEST(SnowleafPlays, TheRefusalMatrix) {
    for (std::uint32_t id = 0; id <= 17; ++id)
        for (const std::uint8_t season : {1, 2})
            for (const bool christmas : {false, true})
                for (const float fade : {0.5f, 1.0f}) {
                    World w = stage(season, christmas, fade);
                    const std::uint64_t rng = w.common.rng.state;
                    const bool answer = w.play(id);
                    EXPECT_EQ(answer, expected(id, season, christmas, fade))
                        << "play " << id << " season " << int(season) << " christmas " << christmas << " fade " << fade;
                    // A play refused by the season or the fade leaves the world as it was.
                    if (!answer && id != 9) {
                        EXPECT_EQ(w.common.rng.state, rng) << "play " << id;
                        EXPECT_EQ(w.gusts, 0u);
                    }
                }
}

TEST(SnowleafPlays, RefusedForWantOfRoomOrSubject) {
    // A second shooting star while one is in the sky.
    World w = stage(2, true, 1.0f);
    ASSERT_TRUE(w.play(3));
    EXPECT_FALSE(w.play(3));
    ASSERT_TRUE(w.play(7));
    EXPECT_FALSE(w.play(7));
    EXPECT_EQ(w.shooting_stars, 1u);
    EXPECT_EQ(w.fly_bys, 1u);
    // No built snowman: nothing to topple; no span over 150: no yeti.
    World bare = world_in(2);
    bare.set_windows(std::vector<tx::WindowRect>{window(4, -10, -100, 1940, 2000)});
    EXPECT_FALSE(bare.play(14));
    EXPECT_FALSE(bare.play(15));
    // Autumn: no ground stretch over 120 for the whirlwind, no window span over 170 for the
    // squirrel.
    World a = world_in(1);
    a.set_windows(std::vector<tx::WindowRect>{window(4, 0, -100, 1850, 2000), window(5, 1860, 700, 170, 100)});
    EXPECT_FALSE(a.play(10));
    EXPECT_FALSE(a.play(13));
    a.set_windows(std::vector<tx::WindowRect>{window(5, 1620, 700, 171, 100), window(4, 0, -100, 1600, 2000)});
    EXPECT_TRUE(a.play(10));
    EXPECT_TRUE(a.play(13));
    EXPECT_EQ(a.gusts, 1u) << "the whirlwind counts as a gust";
}

TEST(SnowleafPlays, BlowEverythingOff) {
    World w = world_in(2);
    set_windows(w, {window(7, 200, 600, 900, 300)});
    fill(*w.find_surface(7), 0.7f);
    fill(w.common.surfaces[0], 0.79f);
    set_windows(w, {});  // hidden piles are blown off too
    ASSERT_TRUE(w.play(6));
    EXPECT_TRUE(w.particles.empty()) << "piles under 0.8 throw nothing";
    EXPECT_EQ(w.find_surface(7)->pile_sum(), 0.0f);
    EXPECT_EQ(w.common.surfaces[0].pile_sum(), 0.0f);
    EXPECT_EQ(w.gusts, 1u);
    EXPECT_EQ(w.gust_left, 6.0f);
    // Deep piles throw at most 70 pieces per live surface.
    set_windows(w, {window(7, 200, 600, 900, 300)});
    fill(*w.find_surface(7), 5.0f);
    fill(w.common.surfaces[0], 5.0f);
    ASSERT_TRUE(w.play(6));
    EXPECT_EQ(w.particles.size(), 140u);
}

TEST(SnowleafPlays, ToppleSquirrelAndYetiWhenAlreadyThere) {
    World w = stage(2, false, 1.0f);
    w.figures.push_back(figure_at(w, 7, 900, FigureKind::Snowman));
    w.figures[1].topple_timer = 1.0f;
    ASSERT_TRUE(w.play(14));
    EXPECT_EQ(w.figures[0].topple_timer, 2.4f);
    EXPECT_EQ(w.figures[1].topple_timer, 1.0f);
    // A yeti walking off goes on walking off.
    ASSERT_TRUE(w.play(15));
    ASSERT_TRUE(w.yeti);
    w.yeti->state = YetiState::WalkOff;
    const snowleaf::Yeti before = *w.yeti;
    EXPECT_TRUE(w.play(15));
    EXPECT_EQ(w.yeti->state, YetiState::WalkOff);
    EXPECT_EQ(w.yeti->facing, before.facing);
    // A squirrel there is sent off 10000 DIPs the way it faces; one in the air is left be.
    World a = stage(1, false, 1.0f);
    ASSERT_TRUE(a.play(13));
    ASSERT_TRUE(a.squirrel);
    const float x = a.squirrel->pos.x, facing = a.squirrel->facing;
    ASSERT_TRUE(a.play(13));
    EXPECT_EQ(a.squirrel->target_x, x + 10000.0f * facing);
    EXPECT_EQ(a.squirrel->flee_left, 7.0f);
    EXPECT_EQ(a.squirrel->run_speed, 150.0f);
    a.squirrel->state = snowleaf::SquirrelState::Airborne;
    a.squirrel->flee_left = 0.0f;
    EXPECT_TRUE(a.play(13));
    EXPECT_EQ(a.squirrel->flee_left, 0.0f);
}

TEST(SnowleafPlays, ARepeatWhileItRunsKeepsItsLight) {
    // Auto-play and the user ask for a blizzard, a golden hour or rain again while it runs: it
    // goes on longer without fading in anew. Restarted, the veil blanked for a frame (alpha
    // 0.2, then 0) and faded in again.
    struct Case {
        std::uint32_t id;
        std::uint8_t season;
        float World::*left;
        snowleaf::Fading fading;
    };
    for (const Case c : {Case{2, 2, &World::storm_left, snowleaf::STORM}, Case{2, 1, &World::storm_left, snowleaf::STORM},
                         Case{12, 1, &World::golden_left, snowleaf::GOLDEN_HOUR},
                         Case{11, 1, &World::rain_left, snowleaf::RAIN}}) {
        // Fading in, at its full strength, and fading out.
        for (const float into : {1.0f, 6.0f, c.fading.seconds - 1.0f}) {
            SCOPED_TRACE(testing::Message() << "play " << c.id << " season " << int(c.season) << " after " << into << " s");
            World w = stage(c.season, false, 1.0f);
            ASSERT_TRUE(w.play(c.id));
            EXPECT_EQ(w.*c.left, c.fading.seconds);
            steps(w, static_cast<int>(into * 60.0f));
            const float left = w.*c.left, before = c.fading.strength(left);
            ASSERT_GT(before, 0.0f);
            ASSERT_TRUE(w.play(c.id));
            EXPECT_GE(w.*c.left, left);
            EXPECT_GE(w.*c.left, std::min(c.fading.seconds - c.fading.fade_in, left + 1.0f)) << "it lasts longer";
            float last = before;
            for (int i = 0; i < 120; ++i) {
                EXPECT_GE(c.fading.strength(w.*c.left), last - 1e-5f) << "frame " << i;
                last = c.fading.strength(w.*c.left);
                w.step(1.0f / 60.0f);
            }
            if (before == 1.0f) {
                EXPECT_EQ(last, 1.0f);
            }
        }
    }
    // Over, it starts afresh.
    World w = stage(2, false, 1.0f);
    ASSERT_TRUE(w.play(2));
    steps(w, 15 * 60);
    EXPECT_EQ(w.storm_left, 0.0f);
    ASSERT_TRUE(w.play(2));
    EXPECT_EQ(w.storm_left, 14.0f);
}

TEST(SnowleafPlays, SurpriseMePicksFairlyAndNeverTheSleighWithoutChristmas) {
    // Autumn: seven candidates with equal chances, told apart by what each starts.
    std::map<int, int> picked;
    const int rounds = 2100;
    World base = stage(1, false, 1.0f);
    for (int i = 0; i < rounds; ++i) {
        World w = base;
        w.common.rng.state = base.common.rng.state + 2 * static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull;
        ASSERT_TRUE(w.play(9));
        int which = 1;
        if (w.storm_left > 0.0f) which = 2;
        else if (!w.flyers.empty()) which = 7;
        else if (w.whirlwind) which = 10;
        else if (w.rain_left > 0.0f) which = 11;
        else if (w.golden_left > 0.0f) which = 12;
        else if (w.squirrel) which = 13;
        ++picked[which];
    }
    ASSERT_EQ(picked.size(), 7u);
    for (const auto& [play, n] : picked) EXPECT_NEAR(n, rounds / 7, 75) << "play " << play;
    // Winter without Christmas: no sleigh, ever.
    World winter = stage(2, false, 1.0f);
    for (int i = 0; i < 300; ++i) {
        winter.flyers.clear();
        winter.play(9);
        for (const snowleaf::Flyer& f : winter.flyers) EXPECT_NE(f.kind, FlyerKind::Sleigh);
    }
}

TEST(SnowleafPlays, FlyersEnterFromASide) {
    World w = stage(2, true, 1.0f);
    for (int i = 0; i < 40; ++i) {
        w.flyers.clear();
        ASSERT_TRUE(w.play(7));
        const snowleaf::Flyer& f = w.flyers[0];
        EXPECT_EQ(f.kind, FlyerKind::Sleigh);
        EXPECT_EQ(std::fabs(f.vx), 130.0f);
        EXPECT_EQ(f.x, f.vx > 0.0f ? -160.0f : 1920.0f + 160.0f);
        EXPECT_GE(f.y, 60.0f);
        EXPECT_LE(f.y, 0.22f * 1080.0f);
    }
}

}  // namespace
