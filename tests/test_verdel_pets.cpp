// The verdel pets: roster and homes, spawning, jumps and climbs, falling back into the world,
// the idle choice's memory and the bedtime rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "worlds/verdel/ball.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/world.h"
#include "verdel_pet_helpers.h"

namespace {

using namespace verdel;
using namespace verdel_pet_test;

// Steps in whole frames until the summed time reaches `seconds`, so it may overshoot by part of a
// frame, and zero or negative seconds do nothing.
void run(World& w, float seconds) {
    for (float t = 0.0f; t < seconds; t += DT) w.step(DT);
}

// Returns a pointer into `w.pets`, or null when no pet has that kind. It holds only while that
// element stays in place, so look the pet up again once the list may have changed.
Pet* first_of(World& w, PetKind kind) {
    auto it = std::find_if(w.pets.begin(), w.pets.end(), [&](const Pet& p) { return p.kind == kind; });
    return it == w.pets.end() ? nullptr : &*it;
}

// The Pet setting used here takes 1 for the dog, 2 for the cat, 3 for both and 0 for none. With
// both, the dog comes first in the list, and other tests index `w.pets[0]` on that ground.
TEST(VerdelPets, BothKindsSpawnOnTheGroundWithTheirHomes) {
    World w = lawn(3);
    w.step(DT);
    ASSERT_EQ(w.pets.size(), 2u);
    EXPECT_EQ(w.pets[0].kind, PetKind::Dog);
    EXPECT_EQ(w.pets[1].kind, PetKind::Cat);
    for (const Pet& p : w.pets) {
        EXPECT_EQ(p.surface, GROUND_ID);
        EXPECT_FLOAT_EQ(p.y, H);
        EXPECT_GE(p.x, 8.0f);
        EXPECT_LE(p.x, W - 8.0f);
    }
    ASSERT_EQ(w.homes.size(), 2u);
    const PetHome* kennel = home_of(w, PetKind::Dog);
    const PetHome* bed = home_of(w, PetKind::Cat);
    ASSERT_TRUE(kennel && bed);
    // The homes stand at one tenth and nine tenths of the width, the dog's on the left and the
    // cat's on the right.
    EXPECT_NEAR(kennel->x, 0.1f * W, 0.01f);
    EXPECT_NEAR(bed->x, 0.9f * W, 0.01f);
    EXPECT_FLOAT_EQ(kennel->half_width, 21.96f);
    EXPECT_FLOAT_EQ(bed->half_width, 18.3f);
    EXPECT_TRUE(w.ball.has_value()) << "a ball is made once a pet exists";
}

TEST(VerdelPets, SpawnFallsBackToAWindowWhenTheGroundIsCovered) {
    World w = lawn(1);
    const tx::WindowRect cover{7, -20.0f, 500.0f, W + 40.0f, 700.0f};  // hides the whole ground line
    // The window must be listed before the first update, because that update is what spawns the
    // pet and picks its surface.
    w.set_windows(std::span(&cover, 1));
    w.update_pets(DT);
    ASSERT_EQ(w.pets.size(), 1u);
    EXPECT_EQ(w.pets[0].surface, 7u);
    EXPECT_FLOAT_EQ(w.pets[0].y, 500.0f);
    EXPECT_TRUE(w.homes.empty()) << "homes only go on the floor";
}

// Catches a pet whose legs and tail jumped in half-radian steps after a week: its phases, which
// only grew, stay within a turn and a week-old pet still moves them by their per-frame step.
TEST(VerdelPets, AWeekOldPetStillMovesItsLegsAndTailByTheirStep) {
    World w = lawn(1);
    w.update_pets(DT);
    ASSERT_FALSE(w.pets.empty());
    Pet& p = w.pets[0];
    p.held = true;
    p.tail_rate = 10.0f;
    // A week at 9 radians a second is about 5.4 million, where neighbouring floats lie 0.5 apart.
    // A frame's small step added to that is rounded away or up to a half, which is why the phase
    // has to be brought back into one turn.
    p.leg_phase = 9.0f * 7.0f * 86400.0f;
    p.tail_phase = 10.0f * 7.0f * 86400.0f;
    w.update_pets(DT);  // the week-old values come into their turn
    for (int frame = 0; frame < 10; ++frame) {
        const float leg = w.pets[0].leg_phase, tail = w.pets[0].tail_phase;
        w.update_pets(DT);
        // The remainder takes the difference the short way round the circle, so a wrap between two
        // frames still reads as a small step: from 6.2 to 0.1 the plain difference is -6.1, the
        // remainder about 0.18.
        EXPECT_NEAR(std::remainder(w.pets[0].leg_phase - leg, tx::TWO_PI), 9.0f * DT, 1e-4f) << frame;
        EXPECT_NEAR(std::remainder(w.pets[0].tail_phase - tail, tx::TWO_PI), 10.0f * DT, 1e-4f) << frame;
        EXPECT_LT(w.pets[0].leg_phase, tx::TWO_PI);
        EXPECT_LT(w.pets[0].tail_phase, tx::TWO_PI);
    }
}

TEST(VerdelPets, SettingNoneClearsEverything) {
    World w = lawn(3);
    w.step(DT);
    // A treat is put down by hand so that the check below proves it was removed, not that there
    // never was one.
    w.treat = Treat{};
    w.common.inputs.settings[Setting::Pet] = 0;
    w.step(DT);
    EXPECT_TRUE(w.pets.empty());
    EXPECT_TRUE(w.homes.empty());
    EXPECT_FALSE(w.ball.has_value());
    EXPECT_FALSE(w.treat.has_value());
    EXPECT_EQ(w.common.hold.kind, Hold::None);
}

// Without pets nobody takes the windows that opened; the list must not grow for ever.
TEST(VerdelPets, WithoutPetsNewWindowsAreNotHoarded) {
    World w = lawn(0);
    for (int i = 0; i < 400; ++i) w.step(DT);  // past the first 5 s
    for (std::uint64_t id = 1; id <= 50; ++id) {
        // Each pass replaces the list with a single window under a new id (16, 32, up to 800), so
        // every step meets a window it has not seen before.
        const tx::WindowRect r{id * 16, 100.0f + static_cast<float>(id), 200.0f, 300.0f, 200.0f};
        w.set_windows(std::span(&r, 1));
        w.step(DT);
    }
    EXPECT_TRUE(w.new_window_ids.empty());
}

TEST(VerdelPets, DroppingTheCarriedDogEndsTheDragAndFreesTheCat) {
    World w = lawn(3);
    w.step(DT);
    Pet& dog = w.pets[0];
    // The grip point lies on the dog's body, 3.7 DIPs towards the way it faces and 18.5 above its
    // feet. y grows downwards, so above means a smaller y.
    const float px = dog.x + 3.7f * dog.facing, py = dog.y - 18.5f;
    w.pointer_down(px, py);
    w.pointer_move(px + 20.0f, py - 20.0f);
    ASSERT_EQ(w.common.hold.kind, Hold::PetCarried);
    // Setting 2 removes the dog while it is being carried. The cat then moves up to index 0, so
    // the checks read `w.pets[0]` afresh and leave the `dog` reference alone.
    w.common.inputs.settings[Setting::Pet] = 2;
    w.step(DT);
    ASSERT_EQ(w.pets.size(), 1u);
    EXPECT_EQ(w.pets[0].kind, PetKind::Cat);
    EXPECT_EQ(w.common.hold.kind, Hold::None);
    EXPECT_EQ(w.pets[0].held, 0) << "no pet may stay held once the drag is gone";
}

TEST(VerdelPets, ABallHeldByThePointerStaysHeldWhenAPetGoes) {
    World w = lawn(3);
    w.step(DT);
    Ball& b = *w.ball;
    // The ball is put at a fixed point in the air, well away from the pets on the ground, so that
    // the press at the same point takes the ball and nothing else.
    b.state = BallState::Flying;
    b.x = 1500.0f;
    b.y = 300.0f;
    w.pointer_down(1500.0f, 300.0f);
    ASSERT_EQ(w.common.hold.kind, Hold::BallHeld);
    // Only the dog goes. The cat remains, so the ball has to stay in the world and in the hand,
    // unlike with setting 0, which clears it.
    w.common.inputs.settings[Setting::Pet] = 2;
    w.step(DT);
    EXPECT_EQ(w.common.hold.kind, Hold::BallHeld);
    EXPECT_EQ(w.ball->held, 1);
}

// Each case lists one window and asks which windows a pet on the ground at `pet_x` could climb.
// The height limit is strict: 50 above is refused and 50.5 passes. In the two cases with the top
// 400 above, the window's bottom hangs 300 above the ground in the refused one and 100 in the
// accepted one. In the side cases, the usable right side is at x = 301, 101 DIPs from the pet,
// while the far window's nearer side is 1100 away.
TEST(VerdelPets, ClimbCandidatesFollowTheSideAndHeightRules) {
    struct Case {
        const char* name;
        tx::WindowRect window;
        float pet_x;
        bool candidate;
    };
    const Case cases[] = {
        {"top exactly 50 above", {5, 800.0f, H - 50.0f, 300.0f, 200.0f}, 700.0f, false},
        {"top 50.5 above", {5, 800.0f, H - 50.5f, 300.0f, 200.0f}, 700.0f, true},
        {"100 tall, 400 above: start too high", {5, 800.0f, H - 400.0f, 300.0f, 100.0f}, 700.0f, false},
        {"300 tall, 400 above", {5, 800.0f, H - 400.0f, 300.0f, 300.0f}, 700.0f, true},
        {"20 tall is never climbable", {5, 800.0f, H - 200.0f, 300.0f, 20.0f}, 700.0f, false},
        {"left side off screen, right side usable", {5, 1.0f, H - 300.0f, 300.0f, 280.0f}, 200.0f, true},
        {"both sides too far", {5, 1200.0f, H - 300.0f, 300.0f, 280.0f}, 100.0f, false},
    };
    for (const Case& c : cases) {
        World w = lawn(1);
        w.set_windows(std::span(&c.window, 1));
        // This pet is a local one outside `w.pets`, with just its position set, so the answer
        // turns on where it stands.
        Pet p;
        p.x = c.pet_x;
        p.y = H;
        const auto ids = jump_targets(w, p);
        EXPECT_EQ(!ids.empty(), c.candidate) << c.name;
    }
}

// The expected times are the climb height over the speed: 110 / 125 = 0.88 s for the dog and 110 /
// 162.5 = 0.68 s for the cat. The height of 110 is half of the 220 DIPs between the ground and the
// window's top.
TEST(VerdelPets, ClimbTakesTheKindsOwnTime) {
    // The climb starts 110 DIPs below the window's top; the cat climbs 162.5 DIPs/s, the dog 125.
    for (const auto& [kind, seconds] : {std::pair{PetKind::Dog, 0.88f}, std::pair{PetKind::Cat, 0.68f}}) {
        World w = lawn(kind == PetKind::Dog ? 1 : 2);
        const tx::WindowRect win{9, 800.0f, H - 220.0f, 400.0f, 300.0f};
        w.set_windows(std::span(&win, 1));
        w.step(DT);
        Pet& p = w.pets[0];
        stand(w, p, GROUND_ID, 700.0f);
        p.jump_cooldown = 0.0f;
        ASSERT_TRUE(Pet::jump_to_window(w, p, 9));
        EXPECT_EQ(p.climb_mode, ClimbMode::FlyingToSide);
        EXPECT_FLOAT_EQ(p.climb_height, 110.0f);
        // Sums just the frames that end in the Climb state, so the flight to the window's side is
        // left out. The 0.03 s tolerance below allows for counting in whole frames.
        float climbing = 0.0f;
        for (int i = 0; i < 600 && w.pets[0].surface != 9u; ++i) {
            w.step(DT);
            if (w.pets[0].state == PetState::Climb) climbing += DT;
        }
        const Pet& top = w.pets[0];
        EXPECT_EQ(top.surface, 9u) << int(kind);
        EXPECT_FLOAT_EQ(top.rel_x, 8.0f) << "over the left side";
        EXPECT_NEAR(climbing, seconds, 0.03f) << int(kind);
        EXPECT_EQ(top.state, kind == PetKind::Cat ? PetState::Sit : PetState::Stand);
    }
}

TEST(VerdelPets, APetOnAClosedWindowFallsBackToTheGround) {
    const tx::WindowRect win{4, 600.0f, 700.0f, 500.0f, 200.0f};
    World w = lawn(1, std::span(&win, 1));
    w.step(DT);
    // The last argument of `stand` is measured from the surface's left end: 250 on a window at x =
    // 600 puts the pet at x = 850. On the ground it equals the screen x.
    stand(w, w.pets[0], 4, 250.0f);
    w.step(DT);
    ASSERT_EQ(w.pets[0].surface, 4u);
    // The close takes two calls: the new list lacks the window, and `window_closed` reports its
    // id. One step then turns the pet to Fly, and the run gives it time to reach the ground.
    w.set_windows({});
    w.window_closed(4);
    w.step(DT);
    EXPECT_EQ(w.pets[0].state, PetState::Fly);
    run(w, 1.5f);
    EXPECT_EQ(w.pets[0].surface, GROUND_ID);
    EXPECT_FLOAT_EQ(w.pets[0].y, H);
}

TEST(VerdelPets, APetBelowTheScreenIsPutBackOnTheGround) {
    World w = lawn(1);
    w.step(DT);
    Pet& p = w.pets[0];
    p.state = PetState::Fly;
    p.x = 900.0f;
    // The pet starts below the ground line and moves further down, so it can no longer land by
    // crossing that line and has to be put back.
    p.y = H + 45.0f;
    p.vy = 50.0f;
    w.update_pets(DT);
    EXPECT_EQ(w.pets[0].state, PetState::Stand);
    EXPECT_EQ(w.pets[0].surface, GROUND_ID);
    // The first update sets the state and the surface; y and `placed` are checked after a second
    // one, when the pet has had a frame on its new surface.
    w.update_pets(DT);
    EXPECT_FLOAT_EQ(w.pets[0].y, H);
    EXPECT_EQ(w.pets[0].placed, 1);
}

TEST(VerdelPets, WithTheFloorCoveredAFallenPetWaitsBelowTheScreen) {
    World w = lawn(1);
    w.step(DT);
    // A maximised window: its bottom rests on the ground line, so it covers all of it.
    const tx::WindowRect maximised{8, 0.0f, 0.0f, W, H};
    w.set_windows(std::span(&maximised, 1));
    Pet& p = w.pets[0];
    p.state = PetState::Fly;
    // At 900 the pet is already below the window's top edge at 0, so its fall cannot end on the
    // window, and the covered ground does not take it either.
    p.y = 900.0f;
    p.vy = 0.0f;
    // Ten minutes of falling would carry y far away if nothing held it. The bound of H + 60 shows
    // that the pet waits just below the screen until the floor is uncovered.
    run(w, 600.0f);
    EXPECT_EQ(w.pets[0].placed, 0);
    EXPECT_LE(w.pets[0].y, H + 60.0f);
    w.set_windows({});
    w.window_closed(8);
    run(w, 0.1f);
    EXPECT_EQ(w.pets[0].placed, 1);
    EXPECT_EQ(w.pets[0].surface, GROUND_ID);
    EXPECT_FLOAT_EQ(w.pets[0].y, H);
}

TEST(VerdelPets, AFastWindowThrowsItsPetsUp) {
    tx::WindowRect win{4, 600.0f, 700.0f, 500.0f, 200.0f};
    World w = lawn(1, std::span(&win, 1));
    w.step(DT);
    stand(w, w.pets[0], 4, 250.0f);
    w.step(DT);
    win.x += 80.0f;  // 80 DIPs since the last scan two frames ago: 1440 DIPs/s
    // The second scan must come after the steps above, since the window's speed is its move
    // divided by the time between the scans. The throw goes the way the window moved, and upwards,
    // which is a negative vy.
    w.set_windows(std::span(&win, 1));
    w.step(DT);
    const Pet& p = w.pets[0];
    EXPECT_EQ(p.state, PetState::Fly);
    EXPECT_GT(p.vx, 0.0f);
    EXPECT_LT(p.vy, -200.0f);
    EXPECT_EQ(p.expression, Expression::Exclaim);
}

TEST(VerdelPets, ACoveredStretchSendsThePetDownToTheFloor) {
    const tx::WindowRect below{4, 600.0f, 700.0f, 500.0f, 200.0f};
    World w = lawn(1, std::span(&below, 1));
    w.step(DT);
    stand(w, w.pets[0], 4, 250.0f);
    w.step(DT);
    // A window raised above it now covers the stretch where the pet stands.
    const tx::WindowRect list[] = {{5, 700.0f, 600.0f, 300.0f, 400.0f}, below};
    w.set_windows(list);
    w.step(DT);
    EXPECT_EQ(w.pets[0].state, PetState::Fly);
    run(w, 2.0f);
    EXPECT_EQ(w.pets[0].surface, GROUND_ID);
}

TEST(VerdelPets, LandingSkipsTheOriginWindowAndPrefersTheFirstOfTwoAtOneHeight) {
    World w = lawn(1);
    const tx::WindowRect list[] = {{4, 500.0f, 700.0f, 400.0f, 200.0f}, {5, 600.0f, 700.0f, 400.0f, 200.0f}};
    w.set_windows(list);
    w.step(DT);
    // Restarts the fall 10 DIPs above both windows' tops, at an x where they overlap (600 to 900),
    // and returns the surface after two updates. All flight fields are set again because the
    // previous call left the pet landed.
    auto fall_onto = [&](std::uint64_t origin, float ignore) {
        Pet& p = w.pets[0];
        p.state = PetState::Fly;
        p.climb_mode = ClimbMode::None;
        p.x = 800.0f;
        p.y = 690.0f;
        p.vx = 0.0f;
        p.vy = 300.0f;
        p.origin = origin;
        p.origin_ignore = ignore;
        w.update_pets(DT);
        w.update_pets(DT);
        return w.pets[0].surface;
    };
    // Both windows are seen at the same height over x = 800; the pet lands on one of them, and
    // the one ranked first in the surface list wins.
    const std::uint64_t first = w.common.surfaces[1].id;
    EXPECT_EQ(fall_onto(GROUND_ID, 0.0f), first);
    const std::uint64_t other = first == 4u ? 5u : 4u;
    EXPECT_EQ(fall_onto(first, 0.5f), other) << "the window it jumped from is skipped while origin_ignore runs";
}

TEST(VerdelPets, AJumpOffAWindowIgnoresItForMostOfTheFlight) {
    const tx::WindowRect win{4, 600.0f, 700.0f, 500.0f, 200.0f};
    World w = lawn(1, std::span(&win, 1));
    w.step(DT);
    Pet& p = w.pets[0];
    stand(w, p, 4, 250.0f);
    // The target is 350 DIPs to the right of the pet at 850. At a vx of 350 the flight would last
    // 1 s and the window would be ignored for 0.9 s. Without that, the window under the pet's feet
    // could catch it again as it takes off.
    Pet::jump_arc(w, p, GROUND_ID, 1200.0f);
    EXPECT_EQ(p.state, PetState::Fly);
    EXPECT_EQ(p.origin, 4u);
    const float t = std::fabs(1200.0f - p.x) / std::fabs(p.vx);
    EXPECT_NEAR(p.origin_ignore, 0.9f * t, 1e-4f);
    EXPECT_FLOAT_EQ(p.jump_cooldown, 1.5f);
}

TEST(VerdelPets, FarTargetsGoByASteppingStone) {
    const tx::WindowRect win{6, 650.0f, 950.0f, 200.0f, 200.0f};
    World w = lawn(1, std::span(&win, 1));
    w.step(DT);
    Pet& p = w.pets[0];
    stand(w, p, GROUND_ID, 200.0f);
    // A running cooldown makes `go_to` refuse, as the end of this test shows, so it is cleared
    // first. The target is at x = 750, 550 DIPs away; a stone 400 ahead leaves 150.
    p.jump_cooldown = 0.0f;
    ASSERT_TRUE(Pet::go_to(w, p, 6, 100.0f));
    // The ground 400 DIPs ahead brings it much closer; the arc aims there, not at the window.
    EXPECT_EQ(p.state, PetState::Fly);
    // The stone lies on the ground the pet leaves from. Ignoring the origin here would make the
    // pet miss its own landing place.
    EXPECT_FLOAT_EQ(p.origin_ignore, 0.0f) << "a stone on its own surface";
    p.jump_cooldown = 1.0f;
    EXPECT_FALSE(Pet::go_to(w, p, 6, 100.0f)) << "no travel while the jump cooldown runs";
}

TEST(VerdelPets, TheDogSitsDownBeforeTheCatsBed) {
    World w = lawn(3);
    w.step(DT);
    Pet* dog = first_of(w, PetKind::Dog);
    Pet* cat = first_of(w, PetKind::Cat);
    ASSERT_TRUE(dog && cat);
    const PetHome* bed = home_of(w, PetKind::Cat);
    ASSERT_NE(bed, nullptr);
    stand(w, *cat, GROUND_ID, 300.0f);
    stand(w, *dog, GROUND_ID, bed->x - 120.0f);
    dog->state = PetState::Walk;
    dog->goal_x = bed->x + 100.0f;
    // A greeting also ends in Sit, so the long cooldown rules it out; the dog's sitting down must
    // come from the bed in its way. The cat stands at 300, off the dog's path.
    dog->greet_cooldown = 100.0f;
    for (int i = 0; i < 240; ++i) {
        w.update_pets(DT);
        if (first_of(w, PetKind::Dog)->state == PetState::Sit) break;
    }
    dog = first_of(w, PetKind::Dog);
    EXPECT_EQ(dog->state, PetState::Sit);
    EXPECT_LT(dog->x, bed->x - bed->half_width);
}

TEST(VerdelPets, TheIdleChoiceAvoidsItsLastFourActions) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        World w = World::create(W, H, seed);
        w.common.inputs.settings[Setting::Pet] = 1;
        w.update_pets(DT);
        // Works on a copy, so the choice is tested without changing the pet in the world.
        Pet p = w.pets[0];
        stand(w, p, GROUND_ID, p.rel_x);
        using enum IdleAction;
        p.history = {Stroll, Sit, Stand, VisitWindow};
        Pet::choose_action(w, p, w.common.surfaces[0]);
        // The newest action goes in at index 0 and pushes the oldest, VisitWindow, out. This range
        // test means "none of the four" only while the enum keeps them side by side from Stroll to
        // VisitWindow; reordering it means rewriting the check.
        EXPECT_TRUE(p.history[0] < Stroll || p.history[0] > VisitWindow) << "seed " << seed;
        EXPECT_EQ(p.history[1], Stroll);
        EXPECT_EQ(p.history[2], Sit);
        EXPECT_EQ(p.history[3], Stand);
    }
}

TEST(VerdelPets, BedtimeWaitsForTheEveningOrATiredPet) {
    struct Case {
        float hour, energy;
        bool to_bed;
    };
    // The cases bracket two limits on energy: by day it lies between 0.2 and 0.3, late in the
    // evening between 0.4 and 0.5.
    for (const Case c : {Case{12.0f, 0.3f, false}, Case{12.0f, 0.2f, true}, Case{23.0f, 0.4f, true}, Case{23.0f, 0.5f, false}}) {
        World w = lawn(1);
        w.common.inputs.hour = c.hour;
        w.update_pets(DT);
        w.ball.reset();  // a flying ball would wake it
        Pet p = w.pets[0];
        stand(w, p, GROUND_ID, p.rel_x);
        p.energy = c.energy;
        Pet::decide(w, p, w.common.surfaces[0], DT);
        EXPECT_EQ(p.bed_bound, c.to_bed) << c.hour << " " << c.energy;
    }
}

TEST(VerdelPets, ASleepingPetWakesForATreatOrAFastBall) {
    for (int trigger = 0; trigger < 2; ++trigger) {
        World w = lawn(1);
        w.update_pets(DT);
        w.ball.reset();
        Pet p = w.pets[0];
        stand(w, p, GROUND_ID, p.rel_x);
        p.state = PetState::Sleep;
        p.energy = 0.3f;
        // This first decision is the control: with neither treat nor ball the pet sleeps on, so
        // the later Wake is due to the trigger.
        Pet::decide(w, p, w.common.surfaces[0], DT);
        ASSERT_EQ(p.state, PetState::Sleep);
        if (trigger == 0) {
            w.treat = Treat{};
        } else {
            make_ball(w);
            w.ball->vx = 400.0f;
        }
        Pet::decide(w, p, w.common.surfaces[0], DT);
        EXPECT_EQ(p.state, PetState::Wake) << trigger;
    }
}

// Hissing is a matter of chance, so it is counted over 1000 new worlds with fixed seeds, which
// makes the count repeat from run to run. About 80 are expected with a spread of about 9, so the
// limits of 40 and 130 leave wide room.
TEST(VerdelPets, OnlyTheCatHissesWhenItGreets) {
    for (const PetKind kind : {PetKind::Dog, PetKind::Cat}) {
        int hisses = 0;
        const int trials = 1000;
        for (int seed = 0; seed < trials; ++seed) {
            World w = World::create(W, H, static_cast<std::uint64_t>(seed) * 2);
            w.common.inputs.settings[Setting::Pet] = 3;
            w.update_pets(DT);
            w.ball.reset();
            Pet p = *std::find_if(w.pets.begin(), w.pets.end(), [&](const Pet& q) { return q.kind == kind; });
            Pet other = *std::find_if(w.pets.begin(), w.pets.end(), [&](const Pet& q) { return q.kind != kind; });
            stand(w, p, GROUND_ID, 500.0f);
            stand(w, other, GROUND_ID, 530.0f);
            p.greet_cooldown = 0.0f;
            // `decide` is called directly, so the test itself fills the list of other pets that it
            // looks at. The other pet stands 30 DIPs away, near enough to greet.
            w.scratch.pet_others = {other};
            Pet::decide(w, p, w.common.surfaces[0], DT);
            ASSERT_EQ(p.state, PetState::Sit);
            hisses += w.provoked;
        }
        if (kind == PetKind::Dog) {
            EXPECT_EQ(hisses, 0);
        } else {
            EXPECT_GT(hisses, 40);  // 8 in 100 expected
            EXPECT_LT(hisses, 130);
        }
    }
}

TEST(VerdelPets, TheDanceEndsWhenTheMusicStops) {
    World w = lawn(1);
    w.update_pets(DT);
    w.ball.reset();
    Pet p = w.pets[0];
    stand(w, p, GROUND_ID, p.rel_x);
    start_activity(p, PetActivity::Dance);
    w.party_left = 5.0f;
    Pet::decide(w, p, w.common.surfaces[0], DT);
    EXPECT_EQ(p.state, PetState::Activity);
    // The party time is set by hand since no world step runs here. The first decision shows that
    // the dance goes on while time is left, the second that it ends at zero.
    w.party_left = 0.0f;
    Pet::decide(w, p, w.common.surfaces[0], DT);
    EXPECT_EQ(p.activity, PetActivity::None);
    EXPECT_NE(p.state, PetState::Activity);
}

TEST(VerdelPets, ZoomiesOnANarrowLedgeStopAtOnce) {
    World w = lawn(1);
    // The 75 DIPs lose 10 at each end, which leaves the 55. The pet starts near the middle, and
    // all 3 zoomies must go in a single decision, not one at a time.
    const tx::WindowRect win{4, 600.0f, 700.0f, 75.0f, 200.0f};  // 55 DIPs of room inside its ends
    w.set_windows(std::span(&win, 1));
    w.update_pets(DT);
    w.ball.reset();
    Pet p = w.pets[0];
    stand(w, p, 4, 37.0f);
    p.zoomies = 3;
    p.greet_cooldown = 100.0f;
    Pet::decide(w, p, *w.find_surface(4), DT);
    EXPECT_EQ(p.zoomies, 0u);
}

TEST(VerdelPets, LowBatteryCapsEnergyAndYawns) {
    World w = lawn(1);
    w.common.inputs.battery = 0.15f;
    w.common.inputs.on_mains = false;
    w.step(DT);
    int yawns = 0;
    float most = 0.0f;
    // 85 s holds two full periods of 40 s and stops well short of a third.
    for (float t = 0.0f; t < 85.0f; t += DT) {
        w.step(DT);
        most = std::max(most, w.pets[0].energy);
        // Counts a yawn once, near its start: a timer at 3 - DT passes the limit of 3 - 1.5 DT,
        // and one frame later 3 - 2 DT does not.
        if (w.pets[0].expression == Expression::BatteryEmpty && w.pets[0].expression_timer > 3.0f - 1.5f * DT) ++yawns;
    }
    // The cap comes before the pet's own frame, which may rest it by one frame's worth.
    EXPECT_LE(most, 0.4f + 0.06f * DT);
    EXPECT_EQ(yawns, 2) << "one yawn every 40 s";
}

TEST(VerdelPets, ClonesAreIndependentCopiesInOrder) {
    std::vector<Pet> pets(2);
    pets[0].kind = PetKind::Dog;
    pets[1].kind = PetKind::Cat;
    // The cat gets a target so that the optional value is covered too: writing 9 into the copy
    // must leave the original's 4 as it was.
    pets[1].target = PetTarget{3, 4.0f};
    std::vector<Pet> copies = clone_pets(pets);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].kind, PetKind::Cat);
    ASSERT_TRUE(copies[1].target.has_value());
    copies[1].target->x = 9.0f;
    EXPECT_FLOAT_EQ(pets[1].target->x, 4.0f);
    EXPECT_TRUE(clone_pets({}).empty());
}

}  // namespace
