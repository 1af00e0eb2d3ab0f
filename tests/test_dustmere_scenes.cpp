// The scenes before the saloon (the brawl, the fleeing rider, the mad horse) and what crosses
// and circles the town (the coach and the train, bison, tumbleweeds, vultures, dust devils),
// the campfire and the saloon's doors and music.
#include <gtest/gtest.h>

#include <cmath>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;
using dustmere::Role;
using dustmere::Vehicle;

World saloon_town(float saloon_x = 700.0f) {
    World w = quiet_world();
    w.scenery.push_back({GROUND_ID, saloon_x, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    return w;
}

// --- the brawl -------------------------------------------------------------------------------------

TEST(DustmereScenes, TheBrawlRollsClearsAndTheBrawlersLeave) {
    World w = saloon_town();
    ASSERT_TRUE(w.play(6));
    EXPECT_EQ(w.brawls, 1u);
    EXPECT_EQ(w.doors_swing, 1.0f);
    const float x0 = w.brawl->x;
    steps(w, 40);
    EXPECT_EQ(w.brawl->x, x0) << "it stays put for 0.7 s";
    ASSERT_TRUE(step_until(w, [&] { return w.brawl->phase == dustmere::BrawlPhase::Aftermath; }, 6.0f));
    ASSERT_EQ(w.brawlers.size(), 2u);
    const Person* winner = w.find_person(w.brawlers[0]);
    const Person* loser = w.find_person(w.brawlers[1]);
    EXPECT_EQ(winner->role, Role::Rancher);
    EXPECT_EQ(loser->role, Role::Barkeep);
    EXPECT_FALSE(loser->hat_on);
    EXPECT_EQ(loser->fall_target, 1.0f);
    // The winner walks off at 7.8 s, the loser gets up at 8.8 s and staggers off from 10 s.
    const std::uint32_t l = w.brawlers[1];
    ASSERT_TRUE(step_until(w, [&] { return w.brawl->age > 9.0f; }, 5.0f));
    EXPECT_EQ(w.find_person(l)->fall_target, 0.0f);
    ASSERT_TRUE(step_until(w, [&] { return w.brawl->age > 10.1f; }, 5.0f));
    EXPECT_FLOAT_EQ(w.find_person(l)->walk_speed, 16.56f);
    // Still on the screen at 16 s: the brawl ends and they walk on off it.
    ASSERT_TRUE(step_until(w, [&] { return !w.brawl; }, 8.0f));
    EXPECT_TRUE(w.brawlers.empty());
    EXPECT_TRUE(step_until(w, [&] { return w.people.empty(); }, 90.0f));
}

// Catches the brawl left behind by its saloon: the saloon rides its window, and the fight cloud
// before it stayed where the window had been, rolling in the air beside it, and cleared into
// two brawlers who came down to the ground from there.
TEST(DustmereScenes, ABrawlRidesItsSaloonsDraggedWindow) {
    World w = quiet_world();
    set_windows(w, {window(5, 400, 500, 600, 400)});
    w.scenery.push_back({5, 300.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    ASSERT_TRUE(w.play(6));
    ASSERT_EQ(w.brawl->surface_id, 5u);
    // On its window the cloud moves only as it rolls, 34 DIPs/s at most.
    float along = w.brawl->x - 400.0f;
    for (int scan = 1; scan <= 20; ++scan) {
        const float left = 400.0f + 20.0f * static_cast<float>(scan);
        set_windows(w, {window(5, left, 500, 600, 400)});
        steps(w, 6);
        ASSERT_LE(std::fabs(w.brawl->x - left - along), 34.0f * 6.0f / 60.0f + 0.01f) << "left behind at scan " << scan;
        along = w.brawl->x - left;
    }
    ASSERT_TRUE(step_until(w, [&] { return w.brawl->phase == dustmere::BrawlPhase::Aftermath; }, 6.0f));
    for (const std::uint32_t id : w.brawlers) EXPECT_EQ(w.find_person(id)->surface_id, 5u) << "on the window, by its saloon";
}

TEST(DustmereScenes, ABrawlOnANarrowStretchOnlyTurns) {
    World w = saloon_town(700.0f);
    // The footprint's ends stand on two short stretches and the door on a third, 50 DIPs wide:
    // too short for the cloud to roll on.
    set_windows(w, {window(1, 0, 600, 610, 440), window(2, 630, 600, 30, 440), window(3, 710, 600, 60, 440),
                    window(4, 790, 600, 1200, 440)});
    ASSERT_TRUE(w.visible_saloon());
    ASSERT_TRUE(w.play(6));
    const float x0 = w.brawl->x;
    for (int i = 0; i < 60 * 3; ++i) {
        w.step(1.0f / 60.0f);
        ASSERT_EQ(w.brawl->x, x0);
    }
}

TEST(DustmereScenes, ABrawlWhoseWindowClosesEndsAndItsBrawlersWalkOff) {
    World w = quiet_world();
    set_windows(w, {window(5, 300, 600, 900, 400)});
    w.scenery.push_back({5, 400.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    ASSERT_TRUE(w.play(6));
    ASSERT_TRUE(step_until(w, [&] { return w.brawl->phase == dustmere::BrawlPhase::Aftermath; }, 6.0f));
    w.window_closed(5);
    set_windows(w, {});
    w.step(1.0f / 60.0f);
    EXPECT_FALSE(w.brawl);
    ASSERT_EQ(w.people.size(), 2u);
    for (const Person& p : w.people) EXPECT_TRUE(p.walking_off);
    EXPECT_TRUE(step_until(w, [&] { return w.people.empty(); }, 100.0f)) << "nobody is left standing";
}

// --- the fleeing rider ------------------------------------------------------------------------------

TEST(DustmereScenes, TheRiderFleesAndTheChasersGoBackIn) {
    World w = saloon_town(700.0f);
    ASSERT_TRUE(w.play(18));
    w.fleeing_rider->rider_hit = false;
    const std::uint32_t horse = w.fleeing_rider->horse;
    ASSERT_TRUE(step_until(w, [&] { return w.fleeing_rider && w.fleeing_rider->phase == dustmere::RiderPhase::Chase; }, 40.0f));
    const Horse* h = w.find_horse(horse);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->leaving);
    EXPECT_TRUE(h->rider.has_value());
    EXPECT_GE(w.fleeing_rider->chaser_count, 1);
    std::size_t tracers = 0;
    ASSERT_TRUE(step_until(w, [&] {
        tracers = std::max(tracers, count_kind(w, ParticleKind::Tracer));
        return w.fleeing_rider->phase == dustmere::RiderPhase::Return;
    }, 4.0f));
    EXPECT_EQ(w.fleeing_rider->shots, 9) << "nine shots, the last at 2.65 s";
    EXPECT_TRUE(w.find_horse(horse)->rider.has_value()) << "unhurt";
    ASSERT_TRUE(step_until(w, [&] { return !w.fleeing_rider; }, 11.0f));
    EXPECT_TRUE(w.people.empty()) << "the chasers went back inside";
}

TEST(DustmereScenes, TheRiderShotOffTumblesAndTheVulturesCome) {
    World w = saloon_town(700.0f);
    ASSERT_TRUE(w.play(18));
    w.fleeing_rider->rider_hit = true;
    w.fleeing_rider->hit_time = 1.0f;
    ASSERT_TRUE(step_until(w, [&] { return w.fleeing_rider && w.fleeing_rider->rider_down; }, 45.0f));
    const Person* fallen = w.find_person(w.fleeing_rider->rider);
    ASSERT_NE(fallen, nullptr);
    EXPECT_FALSE(fallen->alive);
    EXPECT_EQ(fallen->removal_timer, 28.0f);
    const std::size_t before = w.vultures.size();
    ASSERT_TRUE(step_until(w, [&] { return !w.fleeing_rider; }, 12.0f));
    EXPECT_EQ(w.vultures.size(), before + 3);
}

TEST(DustmereScenes, WhenTheSaloonsWindowClosesTheHorseLeavesAlongTheGround) {
    World w = quiet_world();
    set_windows(w, {window(5, 300, 600, 900, 400)});
    w.scenery.push_back({5, 400.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    ASSERT_TRUE(w.play(18));
    ASSERT_TRUE(step_until(w, [&] { return w.fleeing_rider->phase == dustmere::RiderPhase::Rear; }, 40.0f));
    w.window_closed(5);
    set_windows(w, {});
    const std::uint32_t horse = w.fleeing_rider->horse;
    ASSERT_TRUE(step_until(w, [&] { return !w.fleeing_rider || w.fleeing_rider->phase == dustmere::RiderPhase::Chase; }, 3.0f));
    const Horse* h = w.find_horse(horse);
    ASSERT_NE(h, nullptr);
    if (h->leaving) {
        EXPECT_EQ(h->leave_y, w.common.ground_y);
        EXPECT_EQ(h->leave_left, 0.0f);
        EXPECT_EQ(h->leave_right, w.common.width);
    }
}

TEST(DustmereScenes, ANewHorseForTheRiderOnAShortStretchStandsMidStretch) {
    World w = quiet_world();
    // The footprint's ends on [560, 580] and [720, 740], the door on [600, 700]: no point of
    // the door's stretch lies 60 DIPs inside both its ends.
    set_windows(w, {window(1, 0, 600, 560, 440), window(2, 580, 600, 20, 440), window(3, 700, 600, 20, 440),
                    window(4, 740, 600, 1300, 440)});
    w.scenery.push_back({GROUND_ID, 650.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    ASSERT_TRUE(w.visible_saloon());
    ASSERT_TRUE(w.play(18));
    ASSERT_EQ(w.horses.size(), 1u);
    EXPECT_FLOAT_EQ(w.horses[0].x, 650.0f);
}

// --- the mad horse -----------------------------------------------------------------------------------

TEST(DustmereScenes, TheMadHorseKicksAndTheVulturesGather) {
    World w = quiet_world();
    add_horse(w, 100.0f);   // too near the left end to be walked up to from behind
    add_horse(w, 900.0f);
    ASSERT_TRUE(w.play(17));
    EXPECT_EQ(w.mad_horse.horse, w.horses[1].id);
    const std::uint32_t person = w.mad_horse.person;
    ASSERT_TRUE(step_until(w, [&] { return w.mad_horse.phase == dustmere::MadPhase::Stroke; }, 25.0f));
    const double stroke = w.common.clock;
    ASSERT_TRUE(step_until(w, [&] { return !w.find_person(person)->alive; }, 5.0f));
    EXPECT_NEAR(w.common.clock - stroke, 2.4, 0.05);
    EXPECT_EQ(count_kind(w, ParticleKind::FlyingHat), 1u);
    EXPECT_GT(w.gust_timer, 0.0f);
    const double kick = w.common.clock;
    const std::size_t before = w.vultures.size();
    ASSERT_TRUE(step_until(w, [&] { return !w.mad_horse.active; }, 5.0f));
    EXPECT_NEAR(w.common.clock - kick, 3.0, 0.05);
    EXPECT_EQ(w.vultures.size(), before + 3);
}

// Catches the kicked stroker who slid past its window's end and lay on in the air: a body
// past the end of its window top drops to the ground and lies there.
TEST(DustmereScenes, TheMadHorseKicksItsStrokerOffTheWindowsEnd) {
    World w = quiet_world();
    set_windows(w, {window(1, 300, 600, 800, 300)});
    add_horse(w, 430.0f, 1);  // 130 DIPs of window behind it
    ASSERT_TRUE(w.play(17));
    const std::uint32_t person = w.mad_horse.person;
    ASSERT_TRUE(step_until(w, [&] { return !w.find_person(person)->alive; }, 30.0f));
    ASSERT_TRUE(step_until(w, [&] { return !w.mad_horse.active; }, 5.0f));
    const Person* p = w.find_person(person);
    ASSERT_NE(p, nullptr);
    EXPECT_LT(p->x, 300.0f) << "kicked past the window's end";
    EXPECT_EQ(p->surface_id, GROUND_ID);
    EXPECT_EQ(p->hop_height, 0.0f) << "lying on the ground";
    EXPECT_FLOAT_EQ(p->y, w.stand_y_at(GROUND_ID, p->x, w.common.ground_y));
}

// Catches the stroker left behind by a dragged window: it dropped 436 DIPs to the ground while
// the horse rode on with the window, stroked the air 514 DIPs away and was kicked by that horse
// from half a screen away.
TEST(DustmereScenes, TheStrokerOfADraggedWindowsHorseGoesWithIt) {
    World w = quiet_world();
    set_windows(w, {window(1, 300, 600, 800, 300)});
    add_horse(w, 700.0f, 1);
    ASSERT_TRUE(w.play(17));
    const std::uint32_t person = w.mad_horse.person, horse = w.mad_horse.horse;
    ASSERT_TRUE(step_until(w, [&] { return w.mad_horse.phase == dustmere::MadPhase::Stroke; }, 25.0f));
    for (int scan = 1; scan <= 30; ++scan) {
        set_windows(w, {window(1, 300.0f + 436.0f * static_cast<float>(scan) / 30.0f, 600, 800, 300)});
        steps(w, 2);
        const Person* p = w.find_person(person);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->surface_id, 1u) << "left behind at scan " << scan;
        ASSERT_TRUE(w.mad_horse.active);
    }
    ASSERT_TRUE(step_until(w, [&] { return !w.find_person(person)->alive; }, 5.0f));
    const Person& kicked = *w.find_person(person);
    EXPECT_LT(std::fabs(kicked.x - w.find_horse(horse)->x), 60.0f) << "kicked from where it stroked";
    EXPECT_EQ(count_kind(w, ParticleKind::FlyingHat), 1u);
}

// A mad-horse scene whose two are parted before the kick (a window let down across the top
// between them, the horse falling from its window) ends: nobody is kicked across the gap.
TEST(DustmereScenes, AStrokerPartedFromTheHorseGoesItsWay) {
    enum class Parting { WindowBetween, HorseFalls };
    for (const dustmere::MadPhase phase : {dustmere::MadPhase::WalkUp, dustmere::MadPhase::Stroke, dustmere::MadPhase::GoesMad}) {
        for (const Parting parting : {Parting::WindowBetween, Parting::HorseFalls}) {
            SCOPED_TRACE(static_cast<int>(phase) * 10 + static_cast<int>(parting));
            World w = quiet_world();
            set_windows(w, {window(1, 300, 600, 800, 300)});
            add_horse(w, 700.0f, 1);
            ASSERT_TRUE(w.play(17));
            const std::uint32_t person = w.mad_horse.person;
            ASSERT_TRUE(step_until(w, [&] { return w.mad_horse.phase == phase; }, 25.0f));
            if (phase == dustmere::MadPhase::WalkUp) steps(w, 30);
            const float between = 0.5f * (w.find_person(person)->x + w.find_horse(w.mad_horse.horse)->x);
            if (parting == Parting::WindowBetween)
                set_windows(w, {window(2, between - 4.0f, 500, 8, 200), window(1, 300, 600, 800, 300)});
            else
                set_windows(w, {window(1, 300, 600, between - 300.0f, 300)});
            steps(w, 2);
            EXPECT_FALSE(w.mad_horse.active);
            const Person* p = w.find_person(person);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->alive) << "not kicked";
            EXPECT_TRUE(p->walking_off);
            EXPECT_EQ(count_kind(w, ParticleKind::FlyingHat), 0u);
        }
    }
}

TEST(DustmereScenes, AStrokerWhoNeverArrivesGivesUpAndWalksOff) {
    World w = quiet_world();
    add_horse(w, 900.0f);
    ASSERT_TRUE(w.play(17));
    const std::uint32_t person = w.mad_horse.person;
    for (int i = 0; i < 60 * 26 && w.mad_horse.active; ++i) {
        w.find_person(person)->x = 300.0f;  // held back on its way
        w.step(1.0f / 60.0f);
    }
    EXPECT_FALSE(w.mad_horse.active);
    ASSERT_NE(w.find_person(person), nullptr);
    EXPECT_TRUE(w.find_person(person)->walking_off);
}

// --- vehicles and bison ------------------------------------------------------------------------------

TEST(DustmereScenes, TheTrainWhistlesOnceAndLeavesPastTheEdge) {
    World w = quiet_world();
    add_horse(w, 400.0f);                      // rears toward the middle
    add_horse(w, 1400.0f).state = HorseState::Graze;
    add_horse(w, 900.0f).rider = Role::Outlaw;            // ridden: left alone
    add_horse(w, 1000.0f).spook_cooldown = 2;  // cooling down: left alone
    Vehicle v;
    v.kind = dustmere::VehicleKind::Train;
    v.dir = -1.0f;
    v.x = w.common.width + 30.0f;
    v.speed = 130.0f;
    v.cars = 4;
    v.whistled = false;
    w.vehicles.push_back(v);
    ASSERT_TRUE(step_until(w, [&] { return w.vehicles[0].whistled; }, 1.0f));
    EXPECT_NEAR(w.vehicles[0].age, 0.3f, 0.02f);
    EXPECT_EQ(w.horses[0].state, HorseState::Rear);
    EXPECT_EQ(w.horses[0].flee_direction, -1.0f);
    EXPECT_EQ(w.horses[1].state, HorseState::Rear);
    EXPECT_NE(w.horses[2].state, HorseState::Rear);
    EXPECT_NE(w.horses[3].state, HorseState::Rear);
    // 339.6 long: gone once its leading end passes -399.6.
    ASSERT_TRUE(step_until(w, [&] { return w.vehicles.empty(); }, 30.0f));
    World q = quiet_world();
    q.vehicles.push_back(v);
    q.vehicles[0].x = -399.5f + 13.0f;
    q.step(0.1f);
    EXPECT_FALSE(q.vehicles.empty());
    q.vehicles[0].x = -399.7f + 13.0f;
    q.step(0.1f);
    EXPECT_TRUE(q.vehicles.empty());
}

TEST(DustmereScenes, TheStagecoachNeverSpooksHorses) {
    World w = quiet_world();
    add_horse(w, 800.0f);
    ASSERT_TRUE(w.play(8));
    steps(w, 60 * 20);
    EXPECT_NE(w.horses[0].state, HorseState::Rear);
    EXPECT_EQ(w.stagecoaches, 1u);
}

TEST(DustmereScenes, ASixBisonHerdCrossesWhole) {
    for (const float dir : {1.0f, -1.0f}) {
        World w = quiet_world();
        const float start = dir > 0.0f ? -60.0f : w.common.width + 60.0f;
        for (int i = 0; i < 6; ++i) {
            dustmere::Bison b;
            b.x = start - dir * 78.0f * static_cast<float>(i);
            b.y = w.common.ground_y;
            b.dir = dir;
            b.speed = 90.0f;
            b.scale = i == 3 ? 0.58f : 1.0f;
            w.bison.push_back(b);
        }
        w.step(1.0f / 60.0f);
        EXPECT_EQ(w.bison.size(), 6u) << "those still coming in behind are not dropped";
        std::size_t crossed = 0;
        for (int i = 0; i < 60 * 40 && !w.bison.empty(); ++i) {
            const std::size_t before = w.bison.size();
            w.step(1.0f / 60.0f);
            crossed += before - w.bison.size();
        }
        EXPECT_EQ(crossed, 6u);
    }
}

// --- tumbleweeds, vultures, dust devils ----------------------------------------------------------------

TEST(DustmereScenes, TumbleweedsRollWithTheWindAndBounce) {
    World w = quiet_world();
    ASSERT_TRUE(w.spawn_tumbleweeds(500.0f));
    EXPECT_EQ(w.tumbleweeds[0].x, 500.0f);
    ASSERT_TRUE(w.spawn_tumbleweeds(-9999.0f));
    EXPECT_NEAR(w.tumbleweeds[1].x, -20.0f - w.tumbleweeds[1].radius, 1e-4f) << "upwind, rolling right";
    // In calm air one keeps its last direction at 14 DIPs/s; +0 creeps right.
    w.tumbleweeds[0].vx = -3.0f;
    w.tumbleweeds[1].vx = 0.0f;
    w.common.inputs.settings[dustmere::Setting::Wind] = 0;
    w.wind = 0.0f;
    w.noon_timer = 1e9f;  // keeps the wind a fifth as strong: below 12
    steps(w, 60 * 5);
    EXPECT_NEAR(w.tumbleweeds[0].vx, -14.0f, 1.5f);
    EXPECT_NEAR(w.tumbleweeds[1].vx, 14.0f, 1.5f);
    for (const dustmere::Tumbleweed& t : w.tumbleweeds) {
        EXPECT_GE(t.spin, 0.0f);
        EXPECT_LT(t.spin, tx::TWO_PI);
    }
    // A turn back by a hair from 0 is a whole turn in the rounding, and no spin of [0, 2 pi):
    // a week of the town met it.
    World hair = quiet_world();
    ASSERT_TRUE(hair.spawn_tumbleweeds(500.0f));
    hair.tumbleweeds[0].surface.reset();
    hair.tumbleweeds[0].y = 300.0f;
    hair.tumbleweeds[0].vx = -1e-5f;
    hair.tumbleweeds[0].spin = 0.0f;
    hair.wind = 0.0f;
    ASSERT_TRUE(hair.step_tumbleweed(1.0f / 60.0f, hair.tumbleweeds[0]));
    EXPECT_LT(hair.tumbleweeds[0].spin, tx::TWO_PI);
    EXPECT_EQ(fixtures::world_fault(hair), "");
    // Dropped from high it bounces at 0.35 of its speed until it lands slower than 160.
    World q = quiet_world();
    ASSERT_TRUE(q.spawn_tumbleweeds(800.0f));
    q.tumbleweeds[0].surface.reset();
    q.tumbleweeds[0].y = 300.0f;
    int bounces = 0;
    float last_vy = 0.0f;
    for (int i = 0; i < 600; ++i) {
        q.step(1.0f / 60.0f);
        const float vy = q.tumbleweeds[0].vy;
        if (last_vy > 0.0f && vy < 0.0f) ++bounces;
        last_vy = vy;
    }
    EXPECT_GE(bounces, 2);
    EXPECT_TRUE(q.tumbleweeds[0].surface.has_value());
    // At most twelve: the spawner takes its draws and adds nothing.
    q.tumbleweeds.resize(dustmere::MAX_TUMBLEWEEDS);
    EXPECT_FALSE(q.spawn_tumbleweeds(800.0f));
    EXPECT_TRUE(q.play(4)) << "the play still answers true";
    EXPECT_EQ(q.tumbleweeds.size(), dustmere::MAX_TUMBLEWEEDS);
}

TEST(DustmereScenes, GatheringVultures) {
    World w = quiet_world();
    w.gather_vultures(1000.0f, 1032.0f, 3);
    ASSERT_EQ(w.vultures.size(), 3u);
    EXPECT_LT(w.vultures[0].target_x, 1000.0f - 15.8f);
    EXPECT_GT(w.vultures[0].target_x, 1000.0f - 27.1f);
    EXPECT_GT(w.vultures[1].target_x, 1000.0f + 15.8f);
    EXPECT_LT(w.vultures[2].target_x, 1000.0f - 26.0f - 15.8f);
    EXPECT_EQ(w.vultures[2].timer, -2.4f);
    // The third holds its circle 2.4 s before it starts down.
    const float cx = w.vultures[2].cx;
    steps(w, 60 * 2);
    EXPECT_EQ(w.vultures[2].cx, cx);
    ASSERT_TRUE(step_until(w, [&] { return w.vultures[2].state == dustmere::VultureState::Landed; }, 12.0f));
    EXPECT_NEAR(w.vultures[2].cx, w.vultures[2].target_x, 0.01f);
    // At most 24 vultures.
    w.gather_vultures(500.0f, 1000.0f, 40);
    EXPECT_EQ(w.vultures.size(), dustmere::MAX_VULTURES);
    // No random vulture while one exists or during high noon.
    World q = quiet_world();
    q.noon_timer = 1e9f;
    steps(q, 60 * 600, 0.1f);
    EXPECT_TRUE(q.vultures.empty());
}

TEST(DustmereScenes, ADustDevilSpooksEachNearHorseOnce) {
    World w = quiet_world();
    add_horse(w, 900.0f);
    add_horse(w, 1300.0f);
    w.dust_devils.push_back({800.0f, w.common.ground_y, 0.0f, 1.0f, 14.0f});
    int rears = 0;
    for (int i = 0; i < 120; ++i) {
        const HorseState before = w.horses[0].state;
        w.step(1.0f / 60.0f);
        if (before != HorseState::Rear && w.horses[0].state == HorseState::Rear) ++rears;
    }
    EXPECT_EQ(rears, 1);
    EXPECT_EQ(w.horses[0].flee_direction, 1.0f) << "away from the devil";
    EXPECT_NE(w.horses[1].state, HorseState::Rear) << "more than 260 away";
    // Eight at most.
    for (int i = 0; i < 10; ++i) w.play(3);
    EXPECT_EQ(w.dust_devils.size(), dustmere::MAX_DUST_DEVILS);
}

// --- the campfire and the saloon ---------------------------------------------------------------------

TEST(DustmereScenes, TheCampfireBurnsOnItsWindowAndGoesOutWithIt) {
    World w = quiet_world();
    set_windows(w, {window(5, 300, 600, 900, 400)});
    w.campfire = dustmere::Campfire{5, 200.0f, 0.0f, 50.0f};
    w.step(0.0f);
    EXPECT_EQ(count_kind(w, ParticleKind::Ember), 0u) << "no flames at strength 0";
    steps(w, 60 * 3);
    EXPECT_GT(count_kind(w, ParticleKind::Ember), 0u);
    // Covered in part by another window it burns on; closed, it goes out.
    set_windows(w, {window(6, 450, 500, 200, 300), window(5, 300, 600, 900, 400)});
    w.step(1.0f / 60.0f);
    EXPECT_TRUE(w.campfire);
    w.window_closed(5);
    set_windows(w, {window(6, 450, 500, 200, 300)});
    w.step(1.0f / 60.0f);
    EXPECT_FALSE(w.campfire);
}

TEST(DustmereScenes, SaloonMusicByTheHour) {
    struct Case {
        float hour;
        bool notes;
    };
    const Case cases[] = {{12.5f, false}, {16.5f, false}, {16.7f, true}, {23.0f, true}, {6.4f, true}, {6.6f, false}};
    for (const Case& c : cases) {
        World w = saloon_town();
        w.common.inputs.hour = c.hour;
        w.music_timer = 0.0f;
        steps(w, 60 * 10);
        EXPECT_EQ(count_kind(w, ParticleKind::MusicNote) > 0, c.notes) << c.hour;
    }
    // Covered, the saloon neither swings its doors by itself nor plays.
    World w = saloon_town();
    set_windows(w, {window(1, 600, 600, 200, 440)});
    w.common.inputs.hour = 23.0f;
    w.music_timer = 0.0f;
    w.doors_clock = 100.0f;
    steps(w, 60 * 30);
    EXPECT_EQ(count_kind(w, ParticleKind::MusicNote), 0u);
    EXPECT_LT(w.doors_swing, 0.01f);
}

}  // namespace
