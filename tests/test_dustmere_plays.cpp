// The plays and auto-play: every play's refusals by the hour and by what runs, the surprise's
// list, the counters, and the auto-play's timer and its list by the hour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;
using dustmere::Role;

World town() {
    World w = quiet_world();
    w.scenery.push_back({GROUND_ID, 700.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    add_horse(w, 1200.0f);
    return w;
}

// Every play in a calm town at an hour, and what each answers.
TEST(DustmerePlays, TheRefusalsByHourAndState) {
    enum Setup { Calm, Standoff, Brawl, CoachOut, TrainOut, Burning, BisonOut, MadScene, RiderScene, NoSaloon, Covered };
    struct Case {
        Setup setup;
        float hour;
        std::array<int, 19> answers;  // by id 0..18: 1 true, 0 false
    };
    //                                   0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18
    const Case cases[] = {
        {Calm, 12.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 1, 1, 1, 1, 1, 1}},
        {Calm, 23.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 1, 1, 1, 1, 1, 1}},
        {Calm, 19.5f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 2, 1, 1, 1, 1, 1, 1}},
        {Calm, 6.5f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 1, 1, 1, 1, 1, 1}},
        {Calm, 5.5f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 1, 1, 1, 1, 1, 1}},
        {Calm, -1.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2, 1, 1, 1, 1, 1, 1}},
        {Calm, 30.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 2, 1, 1, 1, 1, 1, 1}},  // as 6:00
        {Standoff, 12.0f, {0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 2, 1, 1, 0, 1, 0, 0}},
        {Brawl, 12.0f, {0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 2, 1, 1, 0, 1, 0, 0}},
        {CoachOut, 12.0f, {0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 2, 1, 1, 1, 1, 1, 1}},
        {TrainOut, 12.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 2, 1, 1, 1, 1, 1, 1}},
        {Burning, 23.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 2, 1, 1, 1, 1, 1, 1}},
        {BisonOut, 12.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 1, 1, 1, 0, 1, 1}},
        {MadScene, 12.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 1, 1, 1, 1, 0, 0}},
        // The mad horse runs beside the rider's scene, on another horse.
        {RiderScene, 12.0f, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 2, 1, 1, 1, 1, 1, 0}},
        {NoSaloon, 12.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 2, 1, 1, 1, 1, 1, 0}},
        // Windows down to the ground everywhere but 100 DIPs: no stage, no room for a fire.
        {Covered, 23.0f, {0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 2, 1, 1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t id = 0; id <= 18; ++id) {
            if (c.answers[id] == 2) continue;  // the surprise answers as its pick
            World w = town();
            w.common.inputs.hour = c.hour;
            switch (c.setup) {
                case Calm: break;
                case Standoff: ASSERT_TRUE(w.start_standoff(false)); break;
                case Brawl: ASSERT_TRUE(w.play(6)); break;
                case CoachOut: ASSERT_TRUE(w.play(8)); break;
                case TrainOut: ASSERT_TRUE(w.play(9)); break;
                case Burning: ASSERT_TRUE(w.play(10)); break;
                case BisonOut: ASSERT_TRUE(w.play(16)); break;
                case MadScene: ASSERT_TRUE(w.play(17)); break;
                case RiderScene: ASSERT_TRUE(w.play(18)); break;
                case NoSaloon: w.scenery.clear(); break;
                case Covered: set_windows(w, {window(1, 100, 500, 1820, 540)}); break;
            }
            const std::uint64_t rng = w.common.rng.state;
            const bool ran = w.play(id);
            EXPECT_EQ(ran, c.answers[id] == 1) << "play " << id << " at " << c.hour << " in setup " << c.setup;
            if (!ran && id != 10 && id != 12) {
                EXPECT_EQ(w.common.rng.state, rng) << "a refusal draws nothing: play " << id;
            }
        }
    }
    EXPECT_FALSE(town().play(19));
    EXPECT_FALSE(town().play(200));
}

TEST(DustmerePlays, TheSurpriseAndItsListByTheHour) {
    // High noon only by day, the campfire only at night, neither in the twilight; and the rider
    // about twice as often as a gust of wind.
    struct Case {
        float hour;
        bool noon, campfire;
    };
    const Case cases[] = {{12.0f, true, false}, {23.0f, false, true}, {19.5f, false, false}};
    for (const Case& c : cases) {
        int noon = 0, fire = 0, rider = 0, gust = 0;
        for (std::uint64_t seed = 0; seed < 3000; ++seed) {
            World w = town();
            w.common.rng = tx::Rng::seeded(seed * 2);
            w.common.inputs.hour = c.hour;
            w.play(12);
            noon += w.noon_timer > 0.0f ? 1 : 0;
            fire += w.campfire ? 1 : 0;
            rider += w.fleeing_rider ? 1 : 0;
            gust += w.gust_timer == 6.0f && w.gusts == 1 ? 1 : 0;
        }
        EXPECT_EQ(noon > 0, c.noon) << c.hour;
        EXPECT_EQ(fire > 0, c.campfire) << c.hour;
        EXPECT_GT(rider, gust * 3 / 2) << c.hour;
        EXPECT_LT(rider, gust * 5 / 2) << c.hour;
    }
}

TEST(DustmerePlays, WhatThePlaysMake) {
    World w = town();
    ASSERT_TRUE(w.play(4));
    ASSERT_EQ(w.tumbleweeds.size(), 3u);
    // 140 apart, the first in front (each enters by its own radius off the edge).
    EXPECT_NEAR(w.tumbleweeds[0].x - w.tumbleweeds[1].x, 140.0f, 8.0f);
    EXPECT_NEAR(w.tumbleweeds[0].x - w.tumbleweeds[2].x, 280.0f, 8.0f);
    EXPECT_EQ(w.gust_timer, 5.0f);
    // The stampede leaves the ridden, shot, rearing and carried horses alone and runs also
    // with the horses setting at 0.
    World s = town();
    s.common.inputs.settings[dustmere::Setting::Horses] = 0;
    add_horse(s, 300.0f).rider = Role::Sheriff;
    add_horse(s, 500.0f).shot = true;
    add_horse(s, 700.0f).state = HorseState::Rear;
    add_horse(s, 900.0f).state = HorseState::Airborne;
    const std::size_t before = s.horses.size();
    ASSERT_TRUE(s.play(7));
    EXPECT_GE(s.horses.size(), before + 5);
    EXPECT_LE(s.horses.size(), before + 7);
    EXPECT_EQ(s.horses[0].state, HorseState::Rear) << "the idle horse bolts";
    EXPECT_EQ(s.horses[1].state, HorseState::Stand);
    EXPECT_EQ(s.horses[2].state, HorseState::Stand);
    EXPECT_EQ(s.horses[4].state, HorseState::Airborne);
    // Stampedes one after the other: at most 24 horses pass through at a time, and the play
    // still answers true.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(s.play(7));
    EXPECT_EQ(s.leaving_horses(), dustmere::MAX_LEAVING_HORSES);
    // Bison: the calf is the middle one.
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        World b = town();
        b.common.rng = tx::Rng::seeded(seed * 2);
        ASSERT_TRUE(b.play(16));
        const std::size_t n = b.bison.size();
        ASSERT_GE(n, 4u);
        ASSERT_LE(n, 6u);
        for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(b.bison[i].scale == 0.58f, i == n / 2);
    }
    // Blowing the sand off empties every column, the ground's too, and starts a gust.
    World d = town();
    set_windows(d, {window(1, 100, 300, 400, 300)});
    for (float& v : surface(d, 1).sand) v = 3.0f;
    for (float& v : surface(d, GROUND_ID).sand) v = 0.5f;
    ASSERT_TRUE(d.play(14));
    for (const Surface& s2 : d.common.surfaces)
        for (const float v : s2.sand) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(count_kind(d, ParticleKind::SpilledSand), 150u);
    EXPECT_EQ(d.gust_timer, 6.0f);
    // The counters.
    World c = town();
    c.play(1);
    c.play(2);
    c.play(8);
    c.play(9);
    c.play(6);
    EXPECT_EQ(c.gusts, 2u);
    EXPECT_EQ(c.stagecoaches, 1u);
    EXPECT_EQ(c.trains, 1u);
    EXPECT_EQ(c.brawls, 1u);
}

TEST(DustmerePlays, TheMadHorseTakesTheFirstHorseWithRoomBehindIt) {
    World w = quiet_world();
    add_horse(w, 110.0f);                     // less than 120 behind it
    add_horse(w, 1880.0f);                    // less than 70 ahead
    add_horse(w, 900.0f).shot = true;            // dead
    add_horse(w, 1100.0f, GROUND_ID, -1.0f);  // fine, facing left
    ASSERT_TRUE(w.play(17));
    EXPECT_EQ(w.mad_horse.horse, w.horses[3].id);
    const Person* p = w.find_person(w.mad_horse.person);
    EXPECT_FLOAT_EQ(p->x, 1100.0f + 190.0f) << "behind the horse";
    EXPECT_FLOAT_EQ(p->target_x, 1100.0f + 32.0f);
}

// Catches the mad horse refused while a rider flees, and the scenes sharing a horse: the
// rider's horse (waiting for him or carrying him) and any ridden horse are passed over.
TEST(DustmerePlays, TheMadHorseBesideAFleeingRiderTakesAnotherHorse) {
    World w = quiet_world();
    w.scenery.push_back({GROUND_ID, 700.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    add_horse(w, 900.0f);  // by the saloon: the rider's
    ASSERT_TRUE(w.play(18));
    ASSERT_EQ(w.fleeing_rider->horse, w.horses[0].id);
    EXPECT_FALSE(w.play(17)) << "no horse but the rider's";
    add_horse(w, 1300.0f).rider = Role::Vaquero;
    EXPECT_FALSE(w.play(17)) << "nor a ridden one";
    add_horse(w, 1500.0f);
    ASSERT_TRUE(w.play(17));
    EXPECT_EQ(w.mad_horse.horse, w.horses[2].id);
    // Both scenes play out to their ends.
    EXPECT_TRUE(step_until(w, [&] { return !w.fleeing_rider && !w.mad_horse.active; }, 60.0f));
}

TEST(DustmerePlays, AutoPlayRunsOnlyWhileTheUserIsAway) {
    World w = town();
    w.common.inputs.settings[dustmere::Setting::Autoplay] = 1;
    w.common.inputs.idle_secs = 2.0f;
    w.autoplay.timer = 1.0f;
    steps(w, 120);
    EXPECT_FLOAT_EQ(w.autoplay.timer, 1.0f) << "frozen while the user works";
    w.common.inputs.idle_secs = 10.0f;
    w.common.hold = {dustmere::HoldKind::Tumbleweed, 99};
    steps(w, 120);
    EXPECT_FLOAT_EQ(w.autoplay.timer, 1.0f) << "and while the pointer holds something";
    w.common.hold = {dustmere::HoldKind::PressedHorse, w.horses[0].id};
    steps(w, 120);
    EXPECT_FLOAT_EQ(w.autoplay.timer, 1.0f) << "a pressed horse counts as held";
    w.common.hold.clear();
    ASSERT_TRUE(step_until(w, [&] { return w.autoplay.timer > 1.0f; }, 2.0f));
    EXPECT_GE(w.autoplay.timer, 29.0f);
    EXPECT_LE(w.autoplay.timer, 85.0f);
    // Over many turns by the hour: high noon only by day, the campfire only at night, neither
    // at 19.3; never the surprise, new scenery or blowing the sand off.
    struct Case {
        float hour;
        bool noon, campfire;
    };
    for (const Case& c : {Case{12.0f, true, false}, Case{23.0f, false, true}, Case{19.3f, false, false}}) {
        bool saw_noon = false, saw_fire = false, saw_scenery = false;
        for (std::uint64_t seed = 0; seed < 400; ++seed) {
            World a = town();
            a.common.rng = tx::Rng::seeded(seed * 2);
            a.common.inputs.hour = c.hour;
            a.common.inputs.settings[dustmere::Setting::Autoplay] = 1;
            a.common.inputs.idle_secs = 10.0f;
            a.autoplay.timer = 0.001f;
            const std::uint32_t scenery_before = static_cast<std::uint32_t>(a.scenery.size());
            a.step(1.0f / 60.0f);
            saw_noon = saw_noon || a.noon_timer > 0.0f;
            saw_fire = saw_fire || a.campfire.has_value();
            saw_scenery = saw_scenery || a.scenery.size() != scenery_before;
        }
        EXPECT_EQ(saw_noon, c.noon) << c.hour;
        EXPECT_EQ(saw_fire, c.campfire) << c.hour;
        EXPECT_FALSE(saw_scenery);
    }
}

}  // namespace
