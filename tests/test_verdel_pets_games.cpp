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
    // The tests count on this order: pets[0] is the dog and pets[1] the cat. They stand 10 DIPs
    // apart, close enough for a chase to end in a catch at the next update.
    World w = lawn(3);
    w.update_pets(DT);
    for (Pet& p : w.pets) stand(w, p, GROUND_ID, p.kind == PetKind::Dog ? 600.0f : 610.0f);
    w.ball.reset();
    return w;
}

// Puts a running chase straight into the world, with the dog as chaser. The clock is the time the
// chase has already lasted, which lets a test begin just short of a limit.
void chase(World& w, GameStart start, float clock) {
    Game g;
    g.mode = GameMode::Chase;
    g.chaser = PetKind::Dog;
    g.clock = clock;
    g.start = start;
    w.game = g;
}

// How the running game began; none when no game runs.
std::optional<GameStart> game_start(const World& w) {
    if (!w.game) return std::nullopt;
    return w.game->start;
}

TEST(VerdelGames, OnePetAloneNeverPlays) {
    World w = World::create(W, H, 1);
    w.common.inputs.settings[Setting::Pet] = 1;
    w.update_pets(DT);
    chase(w, GameStart::Fresh, 0.0f);
    // Both a running chase and a pending provocation are set. With one pet the update has to drop
    // the game and also use up the flag, or it would still be waiting when a second pet came.
    w.provoked = true;
    update_game(w, DT);
    EXPECT_EQ(game_start(w), std::nullopt);
    EXPECT_EQ(w.provoked, 0);
}

TEST(VerdelGames, ACatchEndsTheChaseByItsKind) {
    // A chase that was started afresh turns into a scuffle; the chase after a scuffle ends with
    // the chaser sitting down pleased.
    {
        World w = two_pets();
        chase(w, GameStart::Fresh, 1.5f);
        update_game(w, DT);
        // The scuffle keeps the start kind of the chase it grew out of.
        EXPECT_EQ(game_start(w), GameStart::Fresh);
        ASSERT_TRUE(w.game);
        EXPECT_EQ(w.game->mode, GameMode::Scuffle);
        EXPECT_EQ(w.pets[0].state, PetState::Scuffle);
        EXPECT_EQ(w.pets[1].state, PetState::Scuffle);
        // The scuffle sits midway between the pets: (600 + 610) / 2 = 605.
        EXPECT_NEAR(w.game->x, 605.0f, 1e-3f);
    }
    {
        World w = two_pets();
        chase(w, GameStart::AfterScuffle, 1.5f);
        update_game(w, DT);
        EXPECT_EQ(game_start(w), std::nullopt);
        EXPECT_EQ(w.pets[0].state, PetState::Sit);
        EXPECT_EQ(w.pets[0].expression, Expression::Heart);
        EXPECT_EQ(w.pets[1].expression, Expression::Question);
        EXPECT_GE(w.game_cooldown, 15.0f);
    }
}

TEST(VerdelGames, AChaseTimesOutByItsKind) {
    for (const auto& [start, limit] :
         {std::pair{GameStart::Fresh, 9.0f}, std::pair{GameStart::AfterScuffle, 5.0f}}) {
        World w = two_pets();
        // The cat's offset and world x change together. At 800 DIPs away it cannot be caught, so
        // only the time limit can end the chase.
        w.pets[1].rel_x = w.pets[1].x = 1400.0f;  // far from the chaser
        // The two updates step across the limit: for a fresh chase the clock goes 8.99, 8.995,
        // 9.005, and for the other 4.99, 4.995, 5.005. The game must live through the first and
        // end on the second.
        chase(w, start, limit - 0.01f);
        update_game(w, 0.005f);
        EXPECT_EQ(game_start(w), start);
        update_game(w, 0.01f);
        EXPECT_EQ(game_start(w), std::nullopt);
        EXPECT_EQ(w.pets[0].expression, Expression::Question);
    }
}

TEST(VerdelGames, TheScuffleLastsAndThrowsBothPetsApart) {
    World w = two_pets();
    start_scuffle(w, 0, 1);
    float t = 0.0f;
    // The 5 s bound stops the loop if the scuffle never ends. The measured time may be two frames
    // off 2.6 s, because it is counted in whole frames.
    while (w.game && w.game->mode == GameMode::Scuffle && t < 5.0f) {
        w.update_pets(DT);
        t += DT;
    }
    EXPECT_NEAR(t, 2.6f, 2.0f * DT);
    EXPECT_EQ(w.scuffles, 1u);
    for (const Pet& p : w.pets) {
        EXPECT_EQ(p.state, PetState::Fly);
        EXPECT_LT(p.vy, 0.0f);
    }
    // A negative product means the two speeds have opposite signs, whichever pet goes left.
    EXPECT_LT(w.pets[0].vx * w.pets[1].vx, 0.0f) << "they fly apart";
    EXPECT_GE(w.game_cooldown, 120.0f - 1.0f);
}

TEST(VerdelGames, AScuffleKnocksUpTheBallBesideIt) {
    World w = two_pets();
    Ball b;
    b.state = BallState::Resting;
    b.surface = GROUND_ID;
    // The ball lies 15 DIPs from the middle of the scuffle at 605. Starting the scuffle is enough
    // to send it up; no update is needed.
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
    // A sleeping pet cannot go on playing. The game ends for both, and the dog must be put back to
    // Stand, or it would stay in the Scuffle state with no game to end it.
    w.pets[1].state = PetState::Sleep;
    update_game(w, DT);
    EXPECT_EQ(game_start(w), std::nullopt);
    EXPECT_EQ(w.pets[0].state, PetState::Stand);
    EXPECT_FLOAT_EQ(w.game_cooldown, 15.0f);
}

TEST(VerdelGames, AChasedCatIsSafeAtHome) {
    World w = two_pets();
    const PetHome* bed = home_of(w, PetKind::Cat);
    ASSERT_NE(bed, nullptr);
    Pet& cat = w.pets[1];
    // The cat is moved onto its bed after the pets were placed, while the dog stays at 600. Being
    // home ends the chase with both pets sitting, and the heart goes to the cat that got away.
    cat.rel_x = cat.x = bed->x;
    chase(w, GameStart::Fresh, 2.0f);
    update_game(w, DT);
    EXPECT_EQ(game_start(w), std::nullopt);
    EXPECT_EQ(cat.state, PetState::Sit);
    EXPECT_EQ(cat.expression, Expression::Heart);
    EXPECT_EQ(w.pets[0].state, PetState::Sit);
    EXPECT_GE(w.game_cooldown, 20.0f);
}

TEST(VerdelGames, AProvokedMeetingStartsAScuffleUnlessItIsLoud) {
    for (const std::uint8_t loud : {0, 1}) {
        World w = two_pets();
        w.scuffle_cooldown = 10.0f;  // the close-to-the-ball rule is not in play
        w.provoked = true;
        w.loud = loud;
        update_game(w, DT);
        EXPECT_EQ(game_start(w), loud != 0 ? std::nullopt : std::optional(GameStart::Fresh));
        // The flag is used up even when the loud world refuses the scuffle, so the meeting is not
        // kept for a quieter moment.
        EXPECT_EQ(w.provoked, 0);
        if (loud == 0) {
            // Starting the scuffle raises the cooldown from the 10 s set above to at least 60.
            EXPECT_GE(w.scuffle_cooldown, 60.0f);
        }
    }
}

TEST(VerdelGames, TheChasedPetFleesAwayFromTheChaser) {
    World w = two_pets();
    chase(w, GameStart::Fresh, 0.2f);
    // The rule works on a copy, so the cat in the world stays at 610. The dog's half below depends
    // on that, as its goal is the cat's unchanged place. The list of other pets has to be filled
    // by hand before each call, with the opponent only.
    Pet cat = w.pets[1];
    w.scratch.pet_others = {w.pets[0]};
    Surface& ground = w.common.surfaces[0];
    EXPECT_EQ(chase_rule(w, cat, ground), Outcome::EndDecision);
    EXPECT_EQ(cat.state, PetState::Run);
    EXPECT_GT(cat.goal_x, cat.rel_x) << "the dog is to its left, so it runs right";
    Pet dog = w.pets[0];
    w.scratch.pet_others = {w.pets[1]};
    chase_rule(w, dog, ground);
    EXPECT_EQ(dog.state, PetState::Run);
    EXPECT_FLOAT_EQ(dog.goal_x, 610.0f);
}

// Two pets on the ground and one window to race onto, its left side free.
World race_course() {
    World w = two_pets();
    // The window covers x 800 to 1200 with its top at 700, and both pets start to its left.
    const tx::WindowRect win{21, 800.0f, 700.0f, 400.0f, 300.0f};
    w.set_windows(std::span(&win, 1));
    return w;
}

TEST(VerdelGames, TheRaceGathersCountsDownRunsAndCelebrates) {
    World w = race_course();
    ASSERT_TRUE(start_window_race(w));
    bool crouched = false, counted = false;
    float t = 0.0f;
    for (; t < 60.0f && w.race; t += DT) {
        // The whole world is stepped, not just the race, because the pets have to walk, crouch and
        // climb for the phases to move on. The loop ends when the race is gone, or after 60 s if
        // it never finishes.
        w.step(DT);
        if (w.race && w.race->phase == RacePhase::Countdown) {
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
    EXPECT_FALSE(w.race) << "the celebration ends the race";
    // The winner's timer outlasts the race, so it can still be counted here. Exactly one pet may
    // have it, and both get their normal speed back.
    const auto winner = std::count_if(w.pets.begin(), w.pets.end(), [](const Pet& p) { return p.winner_timer > 0.0f; });
    EXPECT_EQ(winner, 1);
    for (const Pet& p : w.pets) EXPECT_FLOAT_EQ(p.speed_factor, 1.0f);
}

TEST(VerdelGames, CarryingAPetStopsTheRace) {
    World w = race_course();
    ASSERT_TRUE(start_window_race(w));
    w.step(DT);
    const Pet& dog = w.pets[0];
    // After a step the dog may face either way, so the grab point is mirrored with its facing.
    const float px = dog.x + 3.7f * dog.facing, py = dog.y - 18.5f;
    w.pointer_down(px, py);
    // 10 across and 10 up is about 14 DIPs, over the 5 that separate a pat from a carry.
    w.pointer_move(px + 10.0f, py - 10.0f);
    ASSERT_EQ(w.pets[0].state, PetState::Carried);
    w.step(DT);
    EXPECT_FALSE(w.race);
}

TEST(VerdelGames, AGatheringThatNeverCompletesEndsAfterTwelveSeconds) {
    World w = race_course();
    ASSERT_TRUE(start_window_race(w));
    // 11.99 + 0.02 = 12.01 passes the 12 s limit in one update, and the dog in the air keeps the
    // gathering from completing first.
    w.race->clock = 11.99f;
    w.pets[0].state = PetState::Fly;  // a pet in the air is not gathered
    w.pets[0].y = 500.0f;
    update_race(w, 0.02f);
    EXPECT_FALSE(w.race);
}

}  // namespace
