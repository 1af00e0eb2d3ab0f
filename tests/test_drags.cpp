// A drag as a mouse makes it, in every world: several moves a frame, all at the frame's one
// world time, then the frame's step. Each world measures the drag's speed from them (cindral's
// wake in the lava under the pointer, fernith's throw of a carried dinosaur, verdel's throw of
// the ball) and none reads it as standing still because the clock did not move between two
// moves.
#include <gtest/gtest.h>

#include <cmath>

#include "cindral_helpers.h"
#include "fernith_helpers.h"
#include "verdel_pet_helpers.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// `frames` frames of a step and then `per_frame` moves along x at `speed` DIPs/s; a release
// right after comes with the last frame's moves.
template <class W>
float drag(W& w, float x, float y, float speed, int per_frame, int frames) {
    const float step = speed * FRAME / static_cast<float>(per_frame);
    for (int f = 0; f < frames; ++f) {
        w.step(FRAME);
        for (int k = 0; k < per_frame; ++k) w.pointer_move(x += step, y);
    }
    return x;
}

// The smoothed measure over at least 1/240 s reads a drag of 3 moves a frame 1.19 times as
// fast as it is and one of 4 moves 0.95 times; a throw from the drag's history reads it as it is.
void expect_speed(float measured, float speed, const char* what, int per_frame) {
    EXPECT_GT(measured, 0.75f * speed) << what << ", " << per_frame << " moves a frame";
    EXPECT_LT(measured, 1.25f * speed) << what << ", " << per_frame << " moves a frame";
}

}  // namespace

// Catches the drag whose velocity was 0 after every frame of several moves (the pool's bow
// wave, ripples and slosh never came), and the throws that took their speed from one move of
// the frame or from its first.
TEST(Drags, SeveralMovesAFrameGiveTheDragsSpeedInEveryWorld) {
    for (const int per_frame : {1, 3, 4}) {
        {
            // Cindral: a full pool under a press that holds nothing; 1200 DIPs/s for 50 frames.
            cindral::World w = cindral_test::quiet_world();
            w.set_windows(std::vector{cindral_test::window(1, 100, 500, 800, 300)});
            cindral_test::pool(w, 1).fill = 1.0f;
            w.pointer_down(200.0f, 510.0f);
            drag(w, 200.0f, 510.0f, 1200.0f, per_frame, 30);
            w.step(FRAME);
            expect_speed(tx::length(w.common.pointer.velocity), 1200.0f, "cindral's pointer", per_frame);
            const cindral::Surface& s = cindral_test::pool(w, 1);
            EXPECT_FALSE(s.ripples.empty()) << per_frame << " moves a frame";
            EXPECT_GT(s.slosh, 0.2f) << per_frame << " moves a frame";
            w.pointer_up(560.0f, 510.0f);
        }
        {
            // Fernith: a Triceratops carried at 400 DIPs/s and let go; it leaves with half of it.
            fernith::World w = fernith_test::quiet_world();
            const std::uint32_t id = fernith_test::add_dino(w, fernith::Species::Triceratops, fernith::GROUND_ID, 500.0f).id;
            ASSERT_TRUE(w.pointer_down(500.0f, 1060.0f));
            const float x = drag(w, 500.0f, 900.0f, 400.0f, per_frame, 20);
            w.pointer_up(x, 900.0f);
            expect_speed(2.0f * w.find_dino(id)->vx, 400.0f, "fernith's throw", per_frame);
        }
        {
            // Verdel: the ball carried at 1200 DIPs/s and let go.
            verdel::World w = verdel_pet_test::lawn(1);
            w.update_pets(verdel_pet_test::DT);
            verdel::Ball& b = *w.ball;
            b.state = verdel::BallState::Resting;
            b.x = 300.0f;
            b.y = verdel_pet_test::H - b.radius;
            w.pointer_down(b.x, b.y);
            ASSERT_EQ(w.common.hold.kind, verdel::Hold::BallHeld);
            const float x = drag(w, 300.0f, 700.0f, 1200.0f, per_frame, 20);
            w.pointer_up(x, 700.0f);
            EXPECT_NEAR(w.ball->vx, 1200.0f, 1.0f) << "verdel's throw, " << per_frame << " moves a frame";
        }
    }
}
