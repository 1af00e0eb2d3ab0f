// The dog-and-cat games: who may play, a chase that ends in a scuffle or a sit, the scuffle's
// length and ending, and the safety of home.
#include <gtest/gtest.h>

#include <cmath>

#include "worlds/verdel/games.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"
#include "verdel_pet_helpers.h"

namespace {

using namespace verdel;
using namespace verdel_pet_test;

// The dog at x 600 and the cat at x 610 on the ground, the ball out of the way.
World two_pets() {
    World w = lawn(3);
    w.update_pets(DT);
    for (Pet& p : w.pets) stand(w, p, GROUND_ID, p.kind == DOG ? 600.0f : 610.0f);
    w.ball.reset();
    return w;
}

void chase(World& w, std::uint8_t state, float clock) {
    w.game_state = state;
    w.game_mode = 0;
    w.game_chaser = DOG;
    w.game_clock = clock;
}

TEST(VerdelGames, OnePetAloneNeverPlays) {
    World w = World::create(W, H, 1);
    w.pet = 1;
    w.update_pets(DT);
    chase(w, 1, 0.0f);
    w.provoked = 1;
    update_game(w, DT);
    EXPECT_EQ(w.game_state, 2);
    EXPECT_EQ(w.provoked, 0);
}

TEST(VerdelGames, ACatchEndsTheChaseByItsKind) {
    // A chase that was started (state 1) turns into a scuffle; the chase after a scuffle
    // (state 0) ends with the chaser sitting down pleased.
    {
        World w = two_pets();
        chase(w, 1, 1.5f);
        update_game(w, DT);
        EXPECT_EQ(w.game_state, 1);
        EXPECT_EQ(w.game_mode, 1);
        EXPECT_EQ(w.pets[0].state, PetState::Scuffle);
        EXPECT_EQ(w.pets[1].state, PetState::Scuffle);
        EXPECT_NEAR(w.game_x, 605.0f, 1e-3f);
    }
    {
        World w = two_pets();
        chase(w, 0, 1.5f);
        update_game(w, DT);
        EXPECT_EQ(w.game_state, 2);
        EXPECT_EQ(w.pets[0].state, PetState::Sit);
        EXPECT_EQ(w.pets[0].expression, Expression::Heart);
        EXPECT_EQ(w.pets[1].expression, Expression::Question);
        EXPECT_GE(w.game_cooldown, 15.0f);
    }
}

TEST(VerdelGames, AChaseTimesOutByItsKind) {
    for (const auto& [state, limit] : {std::pair<std::uint8_t, float>{1, 9.0f}, std::pair<std::uint8_t, float>{0, 5.0f}}) {
        World w = two_pets();
        w.pets[1].rel_x = w.pets[1].x = 1400.0f;  // far from the chaser
        chase(w, state, limit - 0.01f);
        update_game(w, 0.005f);
        EXPECT_EQ(w.game_state, state);
        update_game(w, 0.01f);
        EXPECT_EQ(w.game_state, 2);
        EXPECT_EQ(w.pets[0].expression, Expression::Question);
    }
}

TEST(VerdelGames, TheScuffleLastsAndThrowsBothPetsApart) {
    World w = two_pets();
    start_scuffle(w, 0, 1);
    float t = 0.0f;
    while (w.game_mode == 1 && w.game_state != 2 && t < 5.0f) {
        w.update_pets(DT);
        t += DT;
    }
    EXPECT_NEAR(t, 2.6f, 2.0f * DT);
    EXPECT_EQ(w.scuffles, 1u);
    for (const Pet& p : w.pets) {
        EXPECT_EQ(p.state, PetState::Fly);
        EXPECT_LT(p.vy, 0.0f);
    }
    EXPECT_LT(w.pets[0].vx * w.pets[1].vx, 0.0f) << "they fly apart";
    EXPECT_GE(w.game_cooldown, 120.0f - 1.0f);
}

TEST(VerdelGames, AScuffleKnocksUpTheBallBesideIt) {
    World w = two_pets();
    Ball b;
    b.state = BallState::Resting;
    b.surface = GROUND_ID;
    b.rel_x = b.x = 620.0f;
    b.y = H - b.radius;
    w.ball = b;
    start_scuffle(w, 0, 1);
    EXPECT_EQ(w.ball->state, BallState::Flying);
    EXPECT_FLOAT_EQ(w.ball->vy, -280.0f);
    EXPECT_FLOAT_EQ(w.ball->claim_cooldown, 2.0f);
}

TEST(VerdelGames, ABlockedPetEndsTheGame) {
    World w = two_pets();
    start_scuffle(w, 0, 1);
    w.pets[1].state = PetState::Sleep;
    update_game(w, DT);
    EXPECT_EQ(w.game_state, 2);
    EXPECT_EQ(w.pets[0].state, PetState::Stand);
    EXPECT_FLOAT_EQ(w.game_cooldown, 15.0f);
}

TEST(VerdelGames, AChasedCatIsSafeAtHome) {
    World w = two_pets();
    const PetHome* bed = home_of(w, CAT);
    ASSERT_NE(bed, nullptr);
    Pet& cat = w.pets[1];
    cat.rel_x = cat.x = bed->x;
    chase(w, 1, 2.0f);
    update_game(w, DT);
    EXPECT_EQ(w.game_state, 2);
    EXPECT_EQ(cat.state, PetState::Sit);
    EXPECT_EQ(cat.expression, Expression::Heart);
    EXPECT_EQ(w.pets[0].state, PetState::Sit);
    EXPECT_GE(w.game_cooldown, 20.0f);
}

TEST(VerdelGames, AProvokedMeetingStartsAScuffleUnlessItIsLoud) {
    for (const std::uint8_t loud : {0, 1}) {
        World w = two_pets();
        w.scuffle_cooldown = 10.0f;  // the close-to-the-ball rule is not in play
        w.provoked = 1;
        w.loud = loud;
        update_game(w, DT);
        EXPECT_EQ(w.game_state, loud != 0 ? 2 : 1);
        EXPECT_EQ(w.provoked, 0);
        if (loud == 0) {
            EXPECT_GE(w.scuffle_cooldown, 60.0f);
        }
    }
}

TEST(VerdelGames, TheChasedPetFleesAwayFromTheChaser) {
    World w = two_pets();
    chase(w, 1, 0.2f);
    Pet cat = w.pets[1];
    w.pet_others = {w.pets[0]};
    Surface& ground = w.surfaces[0];
    EXPECT_EQ(chase_rule(w, cat, ground), Outcome::EndDecision);
    EXPECT_EQ(cat.state, PetState::Run);
    EXPECT_GT(cat.goal_x, cat.rel_x) << "the dog is to its left, so it runs right";
    Pet dog = w.pets[0];
    w.pet_others = {w.pets[1]};
    chase_rule(w, dog, ground);
    EXPECT_EQ(dog.state, PetState::Run);
    EXPECT_FLOAT_EQ(dog.goal_x, 610.0f);
}

// Two pets on the ground and one window to race onto, its left side free.
World race_course() {
    World w = two_pets();
    const tx::WindowRect win{21, 800.0f, 700.0f, 400.0f, 300.0f};
    w.set_windows(std::span(&win, 1));
    return w;
}

TEST(VerdelGames, TheRaceGathersCountsDownRunsAndCelebrates) {
    World w = race_course();
    ASSERT_TRUE(start_window_race(w));
    bool crouched = false, counted = false;
    float t = 0.0f;
    for (; t < 60.0f && w.race_state != 255; t += DT) {
        w.step(DT);
        if (w.race_phase == 1) {
            crouched = crouched || std::all_of(w.pets.begin(), w.pets.end(), [](const Pet& p) {
                           return p.state == PetState::Crouch;
                       });
            counted = counted || std::any_of(w.particles.begin(), w.particles.end(), [](const Particle& p) {
                          return p.kind == ParticleKind::Number;
                      });
        }
    }
    EXPECT_TRUE(crouched) << "the pets crouch at their start spots during the countdown";
    EXPECT_TRUE(counted);
    EXPECT_EQ(w.races, 1u);
    EXPECT_EQ(w.race_state, 255) << "the celebration ends the race";
    const auto winner = std::count_if(w.pets.begin(), w.pets.end(), [](const Pet& p) { return p.winner_timer > 0.0f; });
    EXPECT_EQ(winner, 1);
    for (const Pet& p : w.pets) EXPECT_FLOAT_EQ(p.speed_factor, 1.0f);
}

TEST(VerdelGames, CarryingAPetStopsTheRace) {
    World w = race_course();
    ASSERT_TRUE(start_window_race(w));
    w.step(DT);
    const Pet& dog = w.pets[0];
    const float px = dog.x + 3.7f * dog.facing, py = dog.y - 18.5f;
    w.pointer_down(px, py);
    w.pointer_move(px + 10.0f, py - 10.0f);
    ASSERT_EQ(w.pets[0].state, PetState::Carried);
    w.step(DT);
    EXPECT_EQ(w.race_state, 255);
}

TEST(VerdelGames, AGatheringThatNeverCompletesEndsAfterTwelveSeconds) {
    World w = race_course();
    ASSERT_TRUE(start_window_race(w));
    w.race_clock = 11.99f;
    w.pets[0].state = PetState::Fly;  // a pet in the air is not gathered
    w.pets[0].y = 500.0f;
    update_race(w, 0.02f);
    EXPECT_EQ(w.race_state, 255);
}

}  // namespace
