// The verdel ball, treat and pointer: press, carry and throw, the pat, the catch and its
// counters, bouncing and resting, the nudge of a forgotten ball, and the treat.
#include <gtest/gtest.h>

#include <cmath>

#include "worlds/verdel/ball.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/world.h"
#include "verdel_pet_helpers.h"

namespace {

using namespace verdel;
using namespace verdel_pet_test;

// A dog standing on the ground at x 200, and the ball lying far from it at x 1500.
World yard() {
    // The update comes first and everything is placed by hand after it, so the dog and the ball
    // stand exactly where these lines put them when a test begins.
    World w = lawn(1);
    w.update_pets(DT);
    stand(w, w.pets[0], GROUND_ID, 200.0f);
    w.pets[0].facing = 1.0f;
    Ball& b = *w.ball;
    b.state = BallState::Resting;
    b.surface = GROUND_ID;
    // The offset along the surface and the world x are both set, and on the ground they are the
    // same number because it begins at x 0. The ball's y is its centre, one radius above the
    // ground line.
    b.rel_x = 1500.0f;
    b.x = 1500.0f;
    b.y = H - b.radius;
    b.vx = b.vy = 0.0f;
    return w;
}

TEST(VerdelBall, ThrowVelocityComesFromTheLastTenthOfASecond) {
    struct Sample {
        double t;
        float x;
    };
    struct Case {
        const char* name;
        std::vector<Sample> moves;  // after the press at t 0, x 1500; the release repeats the last
        float vx;
    };
    // The speed is distance over time from an earlier sample to the release. 150 DIPs in 0.05 s
    // would be 3000, so the limit of 1500 shows; 60 DIPs in 0.1 s is 600. In the third case no
    // sample lies within the last tenth of a second, so the one at 0.016 s serves: 30 DIPs in
    // 0.284 s, about 106.
    const Case cases[] = {
        {"a flick of 3000 DIPs/s is held to 1500", {{0.05, 1650.0f}}, 1500.0f},
        {"steady 600 DIPs/s", {{0.05, 1530.0f}, {0.1, 1560.0f}}, 600.0f},
        {"a pause before the release uses the newest earlier sample", {{0.016, 1520.0f}, {0.3, 1550.0f}}, 30.0f / 0.284f},
        {"press and release without moving", {}, 0.0f},
    };
    for (const Case& c : cases) {
        World w = yard();
        w.common.clock = 10.0;
        w.pointer_down(1500.0f, H - 6.0f);
        ASSERT_EQ(w.common.hold.kind, Hold::BallHeld) << c.name;
        float x = 1500.0f;
        for (const Sample& s : c.moves) {
            w.common.clock = 10.0 + s.t;
            x = s.x;
            w.pointer_move(x, H - 6.0f);
        }
        // The release comes at the same clock and place as the last move, so it adds no distance
        // or time of its own. With no moves it repeats the press and the speed is 0.
        w.pointer_up(x, H - 6.0f);
        EXPECT_EQ(w.common.hold.kind, Hold::None);
        EXPECT_EQ(w.ball->held, 0);
        EXPECT_NEAR(w.ball->vx, c.vx, 0.5f) << c.name;
        // Only a release faster than 150 DIPs/s marks the ball as thrown. The cases at 1500 and
        // 600 do; the slow one at about 106 and the still one merely let go.
        EXPECT_EQ(w.ball->thrown, std::fabs(c.vx) > 150.0f ? 1 : 0) << c.name;
    }
}

TEST(VerdelBall, OnlyAHeldBallIsThrown) {
    World w = yard();
    // A press that held nothing, then a fast drag and release: the lying ball stays put.
    w.common.clock = 5.0;
    w.pointer_down(800.0f, 300.0f);
    EXPECT_EQ(w.common.hold.kind, Hold::None);
    w.common.clock = 5.05;
    // 200 DIPs in 0.05 s is well above throwing speed, so only the missing hold keeps the ball
    // still.
    w.pointer_move(1000.0f, 300.0f);
    w.pointer_up(1000.0f, 300.0f);
    EXPECT_EQ(w.ball->state, BallState::Resting);
    EXPECT_FLOAT_EQ(w.ball->vx, 0.0f);
    EXPECT_FLOAT_EQ(w.ball->vy, 0.0f);
    // A release with no press at all.
    w.common.clock = 6.0;
    w.pointer_up(1200.0f, 200.0f);
    EXPECT_FLOAT_EQ(w.ball->vx, 0.0f);
    EXPECT_TRUE(w.pointer_history.samples.empty());
}

TEST(VerdelBall, PressingTheBallTakesItFromThePetsMouth) {
    World w = yard();
    Pet& p = w.pets[0];
    // Who has the ball is written in two places, the pet's carrying flag and the ball's carrier.
    // Both are set here, and the press has to clear both, or the dog would go on carrying a ball
    // that is in the user's hand.
    p.carrying = true;
    w.ball->carrier = PetKind::Dog;
    hold_ball_in_mouth(w, p);
    w.pointer_down(w.ball->x, w.ball->y);
    EXPECT_EQ(w.common.hold.kind, Hold::BallHeld);
    EXPECT_EQ(w.ball->held, 1);
    EXPECT_EQ(w.ball->carrier, std::nullopt);
    EXPECT_EQ(p.carrying, 0);
    EXPECT_EQ(p.expression, Expression::Exclaim);
}

TEST(VerdelBall, AClickPatsAndAMoveCarriesThenTosses) {
    World w = yard();
    Pet& p = w.pets[0];
    // The point lies on the dog's body for a dog facing right, which yard() sets. A mirrored dog
    // would need the 3.7 multiplied by its facing.
    const float px = p.x + 3.7f, py = p.y - 18.5f;
    w.pointer_down(px, py);
    ASSERT_EQ(w.common.hold.kind, Hold::PetPressed);
    w.pointer_up(px + 3.0f, py);  // moved less than 5 DIPs: a pat
    EXPECT_EQ(p.state, PetState::Sit);
    EXPECT_EQ(w.pats, 1u);
    EXPECT_EQ(p.expression, Expression::Heart);

    w.common.clock = 2.0;
    w.pointer_down(px, py);
    w.common.clock = 2.05;
    // A move of 30 across and 40 up is 50 DIPs, far over the 5 that still count as a click. The
    // dog shifts by the same amount, from 200 to 230 and from H to H - 40.
    w.pointer_move(px + 30.0f, py - 40.0f);
    ASSERT_EQ(w.common.hold.kind, Hold::PetCarried);
    EXPECT_EQ(p.state, PetState::Carried);
    EXPECT_EQ(p.held, 1);
    EXPECT_FLOAT_EQ(p.x, 230.0f) << "the pet keeps its offset from the pointer";
    EXPECT_FLOAT_EQ(p.y, H - 40.0f);
    w.common.clock = 2.1;
    w.pointer_up(px + 60.0f, py - 80.0f);
    EXPECT_EQ(p.state, PetState::Fly);
    EXPECT_EQ(p.held, 0);
    // The pointer covered 60 DIPs across and 80 up in 0.1 s, which is 600 and -800 DIPs/s. A pet
    // gets 0.8 of that, so 480 and -640; negative is upward.
    EXPECT_NEAR(p.vx, 0.8f * 600.0f, 1.0f);
    EXPECT_NEAR(p.vy, 0.8f * -800.0f, 1.0f);
}

TEST(VerdelBall, APatWakesASleepingPet) {
    World w = yard();
    Pet& p = w.pets[0];
    p.state = PetState::Sleep;
    p.energy = 0.2f;
    w.pointer_down(p.x + 3.7f, p.y - 18.5f);
    w.pointer_up(p.x + 3.7f, p.y - 18.5f);
    EXPECT_EQ(p.state, PetState::Wake);
    // A sleeping pet goes through Wake with a timer of 1.8 s instead of sitting at once as an
    // awake one does, and the pat lifts its energy by a half, from 0.2 to 0.7.
    EXPECT_FLOAT_EQ(p.timer, 1.8f);
    EXPECT_NEAR(p.energy, 0.7f, 1e-6f);
}

TEST(VerdelBall, OnlyAThrownOrHeldBallCountsACatch) {
    struct Case {
        std::uint8_t thrown, held;
        std::uint32_t catches;
    };
    // The pet gets the ball in all three cases, but a ball that was neither thrown nor held adds
    // nothing to the catches or the streak.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}}) {
        World w = yard();
        Pet& p = w.pets[0];
        Ball& b = *w.ball;
        b.state = BallState::Flying;
        b.x = p.x + 18.0f;
        b.y = p.y - 25.0f;
        b.thrown = c.thrown;
        b.held = c.held;
        // The ball's held flag and the world's hold describe the same drag, so the test sets them
        // to match before the catch.
        w.common.hold.kind = c.held ? Hold::BallHeld : Hold::None;
        catch_ball(w, p);
        EXPECT_EQ(p.carrying, 1);
        EXPECT_EQ(w.ball->carrier, PetKind::Dog);
        EXPECT_EQ(w.catches, c.catches);
        EXPECT_EQ(w.streak, c.catches);
        EXPECT_EQ(w.common.hold.kind, Hold::None) << "a catch out of the pointer's hand ends the drag";
    }
}

TEST(VerdelBall, AThrownBallThatLandsEndsTheStreakRun) {
    World w = yard();
    w.streak_run = 3;
    w.streak = 3;
    Ball& b = *w.ball;
    b.state = BallState::Flying;
    b.x = 1000.0f;
    // One DIP above its resting height and moving down, the ball lands within the single update
    // below.
    b.y = H - b.radius - 1.0f;
    b.vy = 100.0f;
    b.thrown = true;
    update_ball(w, DT);
    // The landing clears the running count but leaves the streak of 3, so the two fields must not
    // be merged.
    EXPECT_EQ(w.streak_run, 0u);
    EXPECT_EQ(w.streak, 3u);
}

TEST(VerdelBall, SlowLandingsRestAndFastOnesBounce) {
    for (const auto& [speed, rests] : {std::pair{120.0f, true}, std::pair{200.0f, false}}) {
        World w = yard();
        const tx::WindowRect win{4, 900.0f, 600.0f, 400.0f, 200.0f};
        w.set_windows(std::span(&win, 1));
        Ball& b = *w.ball;
        b.state = BallState::Flying;
        b.x = 1000.0f;
        b.y = 600.0f - b.radius - 0.5f;
        b.vx = 0.0f;
        // The step adds gravity before the landing is judged: 900 / 120 is 7.5 DIPs/s. Starting
        // 7.5 slower makes the ball hit at exactly 120 or 200. Even the slower one travels 1 DIP
        // in the step, more than the gap of 0.5.
        b.vy = speed - 900.0f * (1.0f / 120.0f);
        update_ball(w, 1.0f / 120.0f);
        if (rests) {
            EXPECT_EQ(b.state, BallState::Resting);
            EXPECT_EQ(b.surface, 4u);
        } else {
            EXPECT_EQ(b.state, BallState::Flying);
            // The bounce keeps 0.55 of the landing speed: 200 down becomes 110 up.
            EXPECT_NEAR(b.vy, -110.0f, 0.5f);
        }
        EXPECT_FLOAT_EQ(b.y, 600.0f - b.radius);
    }
}

TEST(VerdelBall, AForgottenBallRollsTowardTheFirstPet) {
    World w = yard();
    // Only the ball is updated, so the dog stays at 200 and cannot fetch it. Just over 30 s at
    // rest is enough for the nudge, which points left because the dog is left of 1500.
    for (float t = 0.0f; t < 30.5f; t += DT) update_ball(w, DT);
    EXPECT_FLOAT_EQ(w.ball->nudge, -1.0f);
    EXPECT_NEAR(w.ball->vx, -55.0f, 1.0f);
    EXPECT_LT(w.ball->x, 1500.0f);
}

TEST(VerdelBall, ABallBelowTheScreenDropsInFromTheTop) {
    World w = yard();
    tx::set_ground(w, H);
    const tx::WindowRect cover{7, -20.0f, 500.0f, W + 40.0f, 700.0f};  // nothing to land on below
    w.set_windows(std::span(&cover, 1));
    Ball& b = *w.ball;
    b.state = BallState::Flying;
    b.x = 500.0f;
    b.y = H + 39.0f;
    b.vy = 300.0f;
    update_ball(w, DT);
    EXPECT_FLOAT_EQ(b.y, -10.0f);
    EXPECT_GE(b.x, 40.0f);
    EXPECT_LE(b.x, W - 40.0f);
}

TEST(VerdelBall, ATreatIsEatenWhenAPetReachesIt) {
    World w = yard();
    // Without a ball the dog has only the treat to go for. The loop removes the ball again after
    // every update for the same reason.
    w.ball.reset();
    Treat t;
    t.state = TreatState::Lying;
    t.surface = GROUND_ID;
    t.rel_x = 400.0f;
    t.x = 400.0f;
    t.y = H;
    w.treat = t;
    bool ate = false;
    // The limit of 300 frames makes a treat that is never reached fail the test instead of hanging
    // it.
    for (int i = 0; i < 300 && !ate; ++i) {
        w.update_pets(DT);
        w.ball.reset();
        ate = !w.treat.has_value();
    }
    EXPECT_TRUE(ate);
    EXPECT_EQ(w.treats_eaten, 1u);
    EXPECT_EQ(w.pets[0].state, PetState::Eat);
}

TEST(VerdelBall, AnUneatenTreatGoesAfterTwoMinutesEvenWhileFalling) {
    for (const TreatState state : {TreatState::Lying, TreatState::Falling}) {
        World w = yard();
        Treat t;
        t.state = state;
        t.x = 1700.0f;
        t.y = state == TreatState::Lying ? H : 100.0f;
        t.rel_x = 1700.0f;
        // One step takes the age past 120 s. The falling treat is still at y 100 then, so its age
        // must be checked in the air as well as on the ground.
        t.age = 119.99f;
        w.treat = t;
        update_treat(w, DT);
        EXPECT_FALSE(w.treat.has_value());
    }
}

TEST(VerdelBall, AFallingTreatLandsOnTheTopmostLedgeCrossed) {
    World w = yard();
    const tx::WindowRect win{4, 900.0f, 600.0f, 400.0f, 200.0f};
    w.set_windows(std::span(&win, 1));
    Treat t;
    t.x = 1000.0f;
    t.y = 590.0f;
    // The treat starts 10 DIPs above the window's top and is fast enough to pass it in one step,
    // so landing must look at the path between the two positions. Its offset is 1000 - 900 = 100.
    t.vy = 1200.0f;
    w.treat = t;
    update_treat(w, DT);
    ASSERT_TRUE(w.treat.has_value());
    EXPECT_EQ(w.treat->state, TreatState::Lying);
    EXPECT_EQ(w.treat->surface, 4u);
    EXPECT_FLOAT_EQ(w.treat->rel_x, 100.0f);
}

}  // namespace
