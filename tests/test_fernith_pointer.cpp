// The pointer: what a press picks, a click's call, a carry and its throw with the velocity the
// pointer had while it moved, the call's fright, what the hit test reports, and the held
// dinosaur that leaves the world.
#include <gtest/gtest.h>

#include <vector>

#include "fernith_helpers.h"

using namespace fernith;
using fernith_test::add_dino;
using fernith_test::quiet_world;
using fernith_test::window;

TEST(FernithPointer, APressTakesTheSmallerOfOverlappingDinosaurs) {
    World w = quiet_world();
    add_dino(w, Species::TRex, GROUND_ID, 500.0f);
    const std::uint32_t raptor = add_dino(w, Species::Raptor, GROUND_ID, 505.0f, 0.3f).id;
    EXPECT_TRUE(w.hit_test(505.0f, 1070.0f));
    EXPECT_TRUE(w.pointer_down(505.0f, 1070.0f));
    EXPECT_EQ(w.common.hold.kind, Held::Dino);
    EXPECT_EQ(w.common.hold.id, raptor);
    EXPECT_TRUE(tx::holding(w));
    EXPECT_EQ(w.drag_moves, 0.0f);
    World empty = quiet_world();
    EXPECT_FALSE(empty.pointer_down(500.0f, 1070.0f));
    EXPECT_FALSE(tx::holding(empty));
    empty.pointer_up(500.0f, 1070.0f);  // a release without a press changes nothing
    EXPECT_EQ(fixtures::world_fault(empty), "");
}

TEST(FernithPointer, AClickMakesItCall) {
    World w = quiet_world();
    const std::uint32_t rex = add_dino(w, Species::TRex, GROUND_ID, 500.0f).id;
    const std::uint32_t near = add_dino(w, Species::Longneck, GROUND_ID, 505.0f).id;
    const std::uint32_t far = add_dino(w, Species::Longneck, GROUND_ID, 1150.0f).id;
    const std::uint32_t raptor = add_dino(w, Species::Raptor, GROUND_ID, 1100.0f).id;
    const std::uint32_t other_rex = add_dino(w, Species::TRex, GROUND_ID, 800.0f).id;
    ASSERT_TRUE(w.pointer_down(495.0f, 1060.0f));
    ASSERT_EQ(w.common.hold.id, rex);
    w.pointer_move(496.0f, 1060.0f);
    w.pointer_move(497.0f, 1060.0f);
    w.pointer_up(497.0f, 1060.0f);
    const Dino& d = *w.find_dino(rex);
    EXPECT_EQ(d.x, 500.0f) << "not moved";
    EXPECT_EQ(d.roar_secs, 1.6f);
    EXPECT_TRUE(w.common.hold.empty());
    // The T. rex's call: 5 DIPs away is too near, 650 frightens, a Raptor 600 away does not.
    EXPECT_EQ(w.find_dino(near)->fear_secs, 0.0f);
    EXPECT_EQ(w.find_dino(far)->fear_secs, 2.5f);
    EXPECT_EQ(w.find_dino(far)->threat.x, 500.0f);
    EXPECT_EQ(w.find_dino(raptor)->fear_secs, 0.0f);
    EXPECT_EQ(w.find_dino(other_rex)->fear_secs, 0.0f);
    EXPECT_EQ(w.particles.size(), 6u) << "dust above the ground line";
    EXPECT_EQ(w.particles[0].y, w.common.ground_y - 30.0f);
}

TEST(FernithPointer, ACarryAndItsThrow) {
    struct Case {
        Vec2 pointer_velocity;
        Vec2 thrown;
    };
    for (const Case c : {Case{{1400.0f, -300.0f}, {250.0f, -150.0f}}, Case{{900.0f, -40.0f}, {250.0f, -20.0f}},
                         Case{{-80.0f, 30.0f}, {-40.0f, 15.0f}}}) {
        World w = quiet_world();
        const std::uint32_t id = add_dino(w, Species::Triceratops, GROUND_ID, 500.0f).id;
        w.find_dino(id)->climb = tx::WallClimb{};
        ASSERT_TRUE(w.pointer_down(500.0f, 1070.0f));
        w.pointer_move(510.0f, 1000.0f);
        w.pointer_move(520.0f, 900.0f);
        EXPECT_EQ(w.find_dino(id)->x, 500.0f) << "two moves do not carry yet";
        w.pointer_move(530.0f, 800.0f);
        const Dino& carried = *w.find_dino(id);
        EXPECT_EQ(carried.state, DinoState::Carried);
        EXPECT_EQ(carried.x, 530.0f);
        EXPECT_FLOAT_EQ(carried.y, 800.0f + 0.5f * 0.62f * 44.0f);
        EXPECT_FALSE(carried.climb) << "a carry cancels the climb";
        // The clock did not move between the moves: no sample, the velocity stands.
        w.common.pointer.velocity = c.pointer_velocity;
        w.pointer_up(530.0f, 800.0f);
        const Dino& thrown = *w.find_dino(id);
        EXPECT_EQ(thrown.state, DinoState::Airborne);
        EXPECT_EQ(thrown.vx, c.thrown.x);
        EXPECT_EQ(thrown.vy, c.thrown.y);
        EXPECT_EQ(thrown.left_surface, NO_SURFACE);
    }
    // A Pteranodon flies off with a target 60 above itself.
    World p = quiet_world();
    const std::uint32_t ptero = add_dino(p, Species::Pteranodon, GROUND_ID, 500.0f).id;
    ASSERT_TRUE(p.pointer_down(500.0f, 1070.0f));
    for (int i = 0; i < 3; ++i) p.pointer_move(500.0f, 700.0f);
    p.pointer_up(500.0f, 700.0f);
    EXPECT_EQ(p.find_dino(ptero)->state, DinoState::Fly);
    EXPECT_EQ(p.find_dino(ptero)->flight_target.y, p.find_dino(ptero)->y - 60.0f);
    EXPECT_EQ(p.find_dino(ptero)->state_secs, 1.0f);
}

TEST(FernithPointer, TheThrowTakesThePointersVelocityWhileItMoves) {
    // The shell's sample stops while something is held; the moves sample the velocity in its
    // place (0.5 old + 0.5 new over the world's clock), so a fling throws with its own speed.
    World w = quiet_world();
    tx::sample_pointer(w, 500.0f, 1060.0f, true);
    w.step(0.02f);
    tx::sample_pointer(w, 500.0f, 1060.0f, true);  // standing still before the press
    EXPECT_EQ(w.common.pointer.velocity.x, 0.0f);
    const std::uint32_t id = add_dino(w, Species::Triceratops, GROUND_ID, 500.0f).id;
    ASSERT_TRUE(w.pointer_down(500.0f, 1060.0f));
    tx::sample_pointer(w, 900.0f, 1060.0f, true);
    EXPECT_EQ(w.common.pointer.x, 500.0f) << "no hover sample while holding";
    float x = 500.0f;
    for (int i = 0; i < 8; ++i) {
        w.step(1.0f / 60.0f);
        x += 10.0f;  // 600 DIPs/s to the right
        w.pointer_move(x, 900.0f);
    }
    EXPECT_NEAR(w.common.pointer.velocity.x, 600.0f, 5.0f);
    w.pointer_up(x, 900.0f);
    EXPECT_NEAR(w.find_dino(id)->vx, 250.0f, 1e-3f) << "clamped to 500, halved";
}

TEST(FernithPointer, HitKinds) {
    World w = quiet_world();
    Food f;
    f.x = 300.0f;
    f.y = 500.0f;
    w.food.push_back(f);
    EXPECT_EQ(w.hit_kind(310.0f, 505.0f), HitKind::Food);
    EXPECT_FALSE(w.hit_test(310.0f, 505.0f)) << "food takes no press, so the overlay lets the click through";
    EXPECT_FALSE(w.pointer_down(310.0f, 505.0f));
    EXPECT_EQ(w.hit_kind(314.0f, 500.0f), HitKind::Nothing) << "within 14, strictly";
    add_dino(w, Species::Raptor, GROUND_ID, 700.0f);
    EXPECT_EQ(w.hit_kind(700.0f, 1070.0f), HitKind::Dino);
    EXPECT_TRUE(w.hit_test(700.0f, 1070.0f));
    w.dinos[0].health = 0.0f;
    EXPECT_EQ(w.hit_kind(700.0f, 1070.0f), HitKind::Nothing);
}

TEST(FernithPointer, AHeldDinosaurThatLeavesIsLetGo) {
    // Killed by the blast while carried.
    World w = quiet_world();
    const std::uint32_t id = add_dino(w, Species::Raptor, GROUND_ID, 960.0f).id;
    ASSERT_TRUE(w.pointer_down(960.0f, 1070.0f));
    for (int i = 0; i < 3; ++i) w.pointer_move(960.0f, 600.0f);
    w.meteor_state = MeteorState::Blast;
    w.meteor_x = 955.0f;
    w.step(0.01f);
    EXPECT_EQ(w.find_dino(id), nullptr);
    EXPECT_TRUE(w.common.hold.empty());
    EXPECT_FALSE(tx::holding(w));
    w.pointer_move(970.0f, 600.0f);
    w.pointer_up(970.0f, 600.0f);
    EXPECT_EQ(fixtures::world_fault(w), "");
}
