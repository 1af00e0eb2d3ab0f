// The pointer: its samples (one velocity sample a world step however often the mouse reports,
// scans also while holding, nothing measured on a display that is not stepped), the hit boxes,
// presses, clicks, drags and releases; and the status numbers the shell shows.
#include <gtest/gtest.h>

#include <cmath>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;
using dustmere::Role;

TEST(DustmerePointer, OneVelocitySampleAStep) {
    World w = quiet_world();
    tx::sample_pointer(w, 100.0f, 500.0f, true);
    w.step(1.0f / 60.0f);
    // A frame's four moves, as a fast mouse reports them: the first measures, the rest only
    // move the pointer.
    for (int i = 1; i <= 4; ++i) w.pointer_move(100.0f + 5.0f * static_cast<float>(i), 500.0f);
    const float vx = w.pointer_velocity().x;
    EXPECT_NEAR(vx, 0.5f * 5.0f * 60.0f, 1.0f);
    EXPECT_EQ(w.pointer->x, 120.0f);
    // The scan after the moves in the same frame reads nothing new.
    tx::sample_pointer(w, 120.0f, 500.0f, true);
    EXPECT_EQ(w.pointer_velocity().x, vx);
    // The next frame measures from the last sample, so the moves in between all count.
    w.step(1.0f / 60.0f);
    w.pointer_move(125.0f, 500.0f);
    EXPECT_NEAR(w.pointer_velocity().x, 0.5f * vx + 0.5f * 20.0f * 60.0f, 1.0f);
    // A pointer held still slows down at every scan, also while something is held.
    w.tumbleweeds.clear();
    ASSERT_TRUE(w.spawn_tumbleweeds(125.0f));
    w.tumbleweeds[0].y = 500.0f;
    ASSERT_TRUE(w.pointer_down(125.0f, 500.0f));
    for (int i = 0; i < 20; ++i) {
        w.step(1.0f / 60.0f);
        tx::sample_pointer(w, 125.0f, 500.0f, false);  // held: it follows wherever the cursor is
    }
    EXPECT_LT(std::fabs(w.pointer_velocity().x), 1.0f);
    EXPECT_TRUE(w.pointer.has_value());
    w.pointer_up(125.0f, 500.0f);
    // Two scans with no step between (a paused display) measure no motion; off the monitor the
    // pointer is gone and still.
    World p = quiet_world();
    tx::sample_pointer(p, 100.0f, 500.0f, true);
    p.step(1.0f / 60.0f);
    tx::sample_pointer(p, 200.0f, 500.0f, true);
    EXPECT_GT(p.pointer_velocity().x, 1000.0f);
    tx::sample_pointer(p, 300.0f, 500.0f, true);
    EXPECT_EQ(p.pointer_velocity().x, 0.0f);
    tx::sample_pointer(p, 300.0f, 500.0f, false);
    EXPECT_FALSE(p.pointer);
    EXPECT_EQ(p.pointer_velocity().x, 0.0f);
}

TEST(DustmerePointer, GrabbingAndThrowingTumbleweeds) {
    World w = quiet_world();
    ASSERT_TRUE(w.spawn_tumbleweeds(500.0f));
    ASSERT_TRUE(w.spawn_tumbleweeds(490.0f));
    // Two overlapping under a press: the earlier is taken.
    World both = w;
    ASSERT_TRUE(both.pointer_down(495.0f, both.tumbleweeds[0].y));
    EXPECT_TRUE(both.holds(dustmere::HoldKind::Tumbleweed, both.tumbleweeds[0].id));
    // 15 DIPs outside its radius takes it; 16 does not.
    const dustmere::Tumbleweed t = w.tumbleweeds[0];
    EXPECT_FALSE(w.hit_test(t.x + t.radius + 16.0f, t.y));
    EXPECT_FALSE(w.pointer_down(t.x + t.radius + 16.0f, t.y));
    ASSERT_TRUE(w.pointer_down(t.x + t.radius + 15.0f, t.y));
    EXPECT_TRUE(w.holds(dustmere::HoldKind::Tumbleweed, t.id));
    EXPECT_TRUE(tx::holding(w));
    EXPECT_TRUE(w.hit_test(10.0f, 10.0f)) << "everywhere while holding";
    // Flung up and right at 2000 DIPs/s: it leaves at no more than 600 on either axis.
    for (int i = 0; i < 10; ++i) {
        w.step(1.0f / 60.0f);
        w.pointer_move(t.x + 40.0f * static_cast<float>(i), t.y - 40.0f * static_cast<float>(i));
    }
    w.pointer_up(t.x + 400.0f, t.y - 400.0f);
    EXPECT_FALSE(tx::holding(w));
    const dustmere::Tumbleweed& thrown = w.tumbleweeds[0];
    EXPECT_FALSE(thrown.held);
    EXPECT_FALSE(thrown.surface.has_value());
    EXPECT_EQ(thrown.vx, 600.0f);
    EXPECT_EQ(thrown.vy, -600.0f);
}

TEST(DustmerePointer, AStandoffsGunmenBeforeTheHorseBehindThem) {
    World w = quiet_world();
    ASSERT_TRUE(w.start_standoff(true));
    Person& gunman = *w.find_person(w.standoff->participants[0]);
    add_horse(w, gunman.x);
    const float px = gunman.x, py = gunman.y - 20.0f;
    EXPECT_FALSE(w.pointer_down(px, py));
    EXPECT_TRUE(w.standoff->draw_requested);
    EXPECT_TRUE(w.common.hold.empty());
    w.pointer_up(px, py);
    w.standoff->phase = dustmere::StandoffPhase::Draw;
    EXPECT_TRUE(w.pointer_down(px, py));
    EXPECT_TRUE(w.holds(dustmere::HoldKind::PressedHorse, w.horses[0].id));
}

TEST(DustmerePointer, ShotAndRiddenHorsesAreNotTaken) {
    World w = quiet_world();
    add_horse(w, 800.0f).shot = true;
    add_horse(w, 805.0f);
    add_horse(w, 1200.0f).rider = Role::Rancher;
    const float y = w.horses[0].y - 10.0f;
    EXPECT_FALSE(w.pointer_down(800.0f, y)) << "the shot horse in front answers, the one behind is not tried";
    EXPECT_TRUE(w.common.hold.empty());
    EXPECT_TRUE(w.hit_test(800.0f, y));
    EXPECT_FALSE(w.pointer_down(1200.0f, y));
    EXPECT_TRUE(w.hit_test(1200.0f, y));
}

TEST(DustmerePointer, AClickMakesAHorseRear) {
    struct Case {
        float hold, move;
        bool rears;
    };
    const Case cases[] = {{0.29f, 7.0f, true}, {0.3f, 0.0f, false}, {0.1f, 8.0f, false}};
    for (const Case& c : cases) {
        World w = quiet_world();
        Horse& h = add_horse(w, 800.0f);
        h.state = HorseState::Walk;
        h.target_x = 1000.0f;
        h.state_timer = 50.0f;
        const float y = h.y - 10.0f;
        ASSERT_TRUE(w.pointer_down(800.0f, y));
        w.common.clock += c.hold;
        w.pointer_up(800.0f + c.move, y);
        EXPECT_EQ(w.horses[0].state == HorseState::Rear, c.rears) << c.hold << " " << c.move;
        if (c.rears) {
            EXPECT_EQ(w.horses[0].flee_direction, -1.0f);
        } else {
            EXPECT_EQ(w.horses[0].state, HorseState::Stand) << "a horse being led stops";
        }
    }
}

TEST(DustmerePointer, ACarriedHorseIsDroppedOrSetOnAWindowTop) {
    // Let go over empty desktop, flicked up at 1000 DIPs/s.
    World w = quiet_world();
    Horse& h = add_horse(w, 800.0f);
    h.state = HorseState::Airborne;
    h.y = 500.0f;
    w.common.hold = {dustmere::HoldKind::CarriedHorse, h.id};
    w.common.pointer.velocity = {0.0f, -1000.0f};
    w.pointer_up(800.0f, 480.0f);
    EXPECT_TRUE(w.common.hold.empty());
    EXPECT_EQ(w.horses[0].air_vy, -200.0f);
    EXPECT_TRUE(w.horses[0].dropped);
    EXPECT_EQ(w.horses[0].state, HorseState::Airborne);
    // Let go with its hooves 10 DIPs below a window's top: it is put on the top.
    World q = quiet_world();
    set_windows(q, {window(3, 600, 490, 500, 300)});
    Horse& k = add_horse(q, 800.0f);
    k.state = HorseState::Airborne;
    k.y = 500.0f;
    q.common.hold = {dustmere::HoldKind::CarriedHorse, k.id};
    q.pointer_up(800.0f, 480.0f);
    EXPECT_FLOAT_EQ(q.horses[0].y, 489.5f);
    EXPECT_GE(q.horses[0].air_vy, 60.0f);
    ASSERT_TRUE(step_until(q, [&] { return q.horses[0].state != HorseState::Airborne; }, 1.0f));
    EXPECT_EQ(q.horses[0].surface_id, 3u) << "a dropped horse lands on window tops";
}

TEST(DustmerePointer, AKnockOnTheSaloonDoors) {
    World w = quiet_world();
    w.scenery.push_back({GROUND_ID, 700.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
    EXPECT_TRUE(w.hit_test(700.0f, 1020.0f));
    EXPECT_FALSE(w.pointer_down(700.0f, 1020.0f));
    EXPECT_EQ(w.doors_swing, 1.0f);
    EXPECT_EQ(count_kind(w, ParticleKind::MusicNote), 3u);
    EXPECT_FALSE(w.hit_test(700.0f, 1032.0f)) << "strictly above the anchor";
    w.particles.assign(dustmere::MAX_PARTICLES, w.particles[0]);
    w.pointer_down(700.0f, 1020.0f);
    EXPECT_EQ(w.particles.size(), dustmere::MAX_PARTICLES);
}

TEST(DustmerePointer, ThePartOfTheDayForTheShell) {
    struct Case {
        float hour;
        std::uint64_t part;  // 0 between, 1 day, 2 night
    };
    // The thresholds in f32: 5.9 and 19.1 land just inside the twilight, 19.6 just past it.
    const Case cases[] = {{17.8f, 1}, {12.5f, 1}, {23.0f, 2}, {6.4f, 1}, {18.3f, 1}, {19.3f, 0},
                          {19.7f, 2}, {5.95f, 0}, {-1.0f, 2}, {30.0f, 0}, {5.9f, 0}, {18.5f, 1},
                          {19.1f, 0}, {19.5f, 0}, {19.6f, 2}, {20.5f, 2}, {19.0f + 40.0f / 60.0f, 2}};
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.hour = c.hour;
        EXPECT_EQ(w.status()[static_cast<std::size_t>(dustmere::Status::DayPart)], c.part) << c.hour;
    }
}

}  // namespace
