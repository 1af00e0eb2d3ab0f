// The horses: the herd kept at the setting, idle horses kept apart, and a horse's own step with
// the pointer (noticing, nuzzling, bolting, being led and lifted), its stretch's ends, the fight
// zone, turning, being shot, and horses that only pass through.
#include <gtest/gtest.h>

#include <cmath>

#include "dustmere_helpers.h"

namespace {

using namespace dustmere_test;
using dustmere::GROUND_ID;

// Counts the horses that belong to the herd. Those only passing through sit in the same list with
// leaving set, so the list's size would be too high during a stampede. A shot horse still counts
// until it is removed.
std::size_t herd(const World& w) {
    std::size_t n = 0;
    for (const Horse& h : w.horses) n += !h.leaving ? 1 : 0;
    return n;
}

TEST(DustmereHorses, TheHerdFollowsTheSetting) {
    World w = quiet_world();
    w.horse_timer = 0.0f;
    w.common.inputs.settings[dustmere::Setting::Horses] = 12;
    steps(w, 60 * 30);
    EXPECT_EQ(herd(w), 8u) << "a setting above 8 keeps 8";
    for (const Horse& h : w.horses) {
        EXPECT_GE(h.size, 1.0f);
        EXPECT_LE(h.size, 1.12f);
        EXPECT_LT(h.coat, 6);
    }
    // At 0 they go one every 2 s, the last made first, passing over the shot and the scene's.
    w.horses[7].shot = true;
    // Long enough that its own countdown cannot remove the shot horse during the test; if it
    // vanished, the upkeep would be to blame.
    w.horses[7].removal_timer = 1000.0f;
    // With index 7 shot and index 6 in the scene, the last made horse that may go is index 5.
    w.mad_horse = {true, w.horses[6].id, 0, 0.0f, dustmere::MadPhase::WalkUp};
    // Ids are kept because a removal shifts the indices of the horses after it.
    const std::uint32_t shot = w.horses[7].id, scene = w.horses[6].id, last = w.horses[5].id;
    w.common.inputs.settings[dustmere::Setting::Horses] = 0;
    w.horse_timer = 0.0f;
    w.step(1.0f / 60.0f);
    w.mad_horse.active = true;  // the scene would end without its person; keep it for the upkeep
    EXPECT_EQ(w.find_horse(last), nullptr);
    EXPECT_NE(w.find_horse(shot), nullptr);
    EXPECT_NE(w.find_horse(scene), nullptr);
    EXPECT_EQ(herd(w), 7u);
    // 130 steps are about 2.17 s, just over the 2 s between removals. The loop stops at the first
    // change, so a count of 6 means exactly one more horse went.
    for (int i = 0; i < 130 && herd(w) == 7u; ++i) {
        w.step(1.0f / 60.0f);
        w.mad_horse.active = true;
    }
    EXPECT_EQ(herd(w), 6u) << "one every 2 s";
}

TEST(DustmereHorses, ANewHorseStandsWellInsideAWideEnoughStretch) {
    World w = quiet_world();
    set_windows(w, {window(1, 160, 500, 1800, 540)});  // the ground shows [0, 160] only
    w.common.inputs.settings[dustmere::Setting::Horses] = 3;
    w.horse_timer = 0.0f;
    steps(w, 60 * 5);
    EXPECT_TRUE(w.horses.empty()) << "a stretch of exactly 160 gets none";
    // The ground now shows [0, 300]. A new horse keeps 50 DIPs from either end, which gives the
    // range 50 to 250 checked below.
    set_windows(w, {window(1, 300, 500, 1800, 540)});
    ASSERT_TRUE(step_until(w, [&] { return !w.horses.empty(); }, 5.0f));
    EXPECT_GE(w.horses[0].x, 50.0f);
    EXPECT_LE(w.horses[0].x, 250.0f);
}

TEST(DustmereHorses, WalkersStopAndIdleHorsesStepApart) {
    World w = quiet_world();
    Horse& a = add_horse(w, 500.0f);
    a.state = HorseState::Walk;
    a.target_x = 900.0f;
    Horse& b = add_horse(w, 600.0f, GROUND_ID, -1.0f);
    b.state = HorseState::Walk;
    b.target_x = 200.0f;
    w.horses[1].target_x = 200.0f;
    // Negative means they have not both stopped yet. If that never happens within the 10 s, the
    // value stays at -1 and the lower bound below fails.
    float gap_when_stopped = -1.0f;
    for (int i = 0; i < 600 && gap_when_stopped < 0.0f; ++i) {
        w.step(1.0f / 60.0f);
        // A stopped horse has its own x as its target, so the exact comparison is meant.
        if (w.horses[0].target_x == w.horses[0].x && w.horses[1].target_x == w.horses[1].x)
            gap_when_stopped = w.horses[1].x - w.horses[0].x;
    }
    EXPECT_GT(gap_when_stopped, 30.0f);
    EXPECT_LT(gap_when_stopped, 38.7504f);
    // Standing that close, both step 44.712 DIPs aside once they are slow.
    ASSERT_TRUE(step_until(w, [&] { return w.horses[1].x - w.horses[0].x > 80.0f; }, 20.0f));
}

TEST(DustmereHorses, APointerSweptPastMakesItBolt) {
    World w = quiet_world();
    Horse& h = add_horse(w, 800.0f);
    h.attention = 0.5f;
    // 20 DIPs to the right of the horse, so fleeing is to the left (-1) while it rears facing
    // right (1).
    w.pointer = tx::Vec2{820.0f, h.y - 20.0f};
    w.common.pointer.velocity = {900.0f, 0.0f};
    w.step(1.0f / 60.0f);
    Horse& r = w.horses[0];
    EXPECT_EQ(r.state, HorseState::Rear);
    EXPECT_EQ(r.spook_cooldown, 4.0f);
    EXPECT_EQ(r.flee_direction, -1.0f) << "away from the pointer";
    EXPECT_EQ(r.facing, 1.0f) << "rearing toward it";
    // No second start while cooling down; after the rear it gallops off at 150.
    r.state_timer = 0.0f;
    w.pointer.reset();
    ASSERT_TRUE(step_until(w, [&] { return w.horses[0].state == HorseState::Gallop; }, 3.0f));
    // Keeps the gallop from running out before the horse has gathered speed.
    w.horses[0].state_timer = 10.0f;
    ASSERT_TRUE(step_until(w, [&] { return w.horses[0].speed > 140.0f; }, 3.0f));
    EXPECT_LE(w.horses[0].speed, 150.0f);
    w.pointer = tx::Vec2{w.horses[0].x + 10.0f, w.horses[0].y - 20.0f};
    w.horses[0].attention = 1.0f;
    w.step(1.0f / 60.0f);
    EXPECT_NE(w.horses[0].state, HorseState::Rear);
}

TEST(DustmereHorses, APointerRestingAtItsNoseIsNuzzled) {
    World w = quiet_world();
    Horse& h = add_horse(w, 800.0f);
    h.state = HorseState::Walk;
    h.target_x = 1000.0f;
    h.state_timer = 50.0f;
    w.pointer = tx::Vec2{805.0f, h.y - 20.0f};
    w.common.pointer.velocity = {};
    for (int i = 0; i < 40; ++i) {
        // The horse may still be walking, so the pointer is put 5 DIPs ahead of it again before
        // each step. 40 steps are about 0.67 s, enough for the nuzzle time to pass 0.5.
        w.pointer = tx::Vec2{w.horses[0].x + 5.0f, w.horses[0].y - 20.0f};
        w.step(1.0f / 60.0f);
    }
    const Horse& n = w.horses[0];
    EXPECT_GT(n.nuzzle_time, 0.5f);
    EXPECT_EQ(n.state, HorseState::Stand);
    EXPECT_EQ(n.head_lower_target, 0.55f);
    EXPECT_EQ(n.twitch, 3.0f);
}

TEST(DustmereHorses, PressedItIsLedAndDraggedUpItIsLifted) {
    World w = quiet_world();
    Horse& h = add_horse(w, 800.0f);
    const std::uint32_t id = h.id;
    ASSERT_TRUE(w.pointer_down(800.0f, h.y - 10.0f));
    EXPECT_TRUE(w.holds(dustmere::HoldKind::PressedHorse, id));
    // Led sideways.
    for (int i = 0; i < 20; ++i) {
        // The pointer runs 20 DIPs a step, ending at 1180, far faster than the horse follows, so
        // the distance left grows past 160 and it trots.
        w.pointer_move(800.0f + 20.0f * static_cast<float>(i), w.horses[0].y - 10.0f);
        w.step(1.0f / 60.0f);
    }
    EXPECT_EQ(w.horses[0].state, HorseState::Trot) << "more than 160 DIPs to go";
    // Dragged 31 DIPs up within the first 0.1 s it is not lifted; later it is.
    World q = quiet_world();
    Horse& k = add_horse(q, 800.0f);
    const float y0 = k.y - 10.0f;
    ASSERT_TRUE(q.pointer_down(800.0f, y0));
    q.pointer_move(800.0f, y0 - 31.0f);
    q.step(1.0f / 60.0f);
    EXPECT_EQ(q.common.hold.kind, dustmere::HoldKind::PressedHorse);
    // With the step before, seven steps have passed since the press, about 0.117 s. The same 31
    // DIPs upward now lift it, so only the time makes the difference.
    steps(q, 6);
    q.pointer_move(800.0f, y0 - 31.0f);
    q.step(1.0f / 60.0f);
    EXPECT_TRUE(q.holds(dustmere::HoldKind::CarriedHorse, q.horses[0].id)) << "and no longer pressed";
    EXPECT_TRUE(tx::holding(q));
    // It hangs by the nose under the pointer.
    for (int i = 0; i < 60; ++i) {
        q.pointer_move(700.0f, 600.0f);
        q.step(1.0f / 60.0f);
    }
    EXPECT_NEAR(q.horses[0].x, 700.0f, 1.0f);
    // A horse's y is at its hooves, and the nose is above them by an amount that grows with its
    // size: at size 1 the hooves hang at about 622.9, at 1.12 at about 625.6.
    EXPECT_NEAR(q.horses[0].y, 600.0f + 22.8528f * q.horses[0].size, 1.0f);
}

TEST(DustmereHorses, TheEndsOfAWindowTop) {
    // Trotting off the end of a window's visible span: a jump down to the ground line; a
    // dropped horse turns back instead.
    for (const bool dropped : {false, true}) {
        World w = quiet_world();
        // The top spans 400 to 900, so the horse at 860 has 40 DIPs left. At 70 DIPs/s it reaches
        // the end well within the 2 s allowed, and its target of 2000 lies far beyond.
        set_windows(w, {window(1, 400, 600, 500, 400)});
        Horse& h = add_horse(w, 860.0f, 1);
        h.state = HorseState::Trot;
        h.target_x = 2000.0f;
        h.state_timer = 50.0f;
        h.speed = 70.0f;
        h.dropped = dropped;
        bool jumped = false;
        for (int i = 0; i < 120 && !jumped; ++i) {
            w.step(1.0f / 60.0f);
            jumped = w.horses[0].state == HorseState::Airborne;
            if (jumped) {
                EXPECT_EQ(w.horses[0].air_vx, 150.0f);
            }
        }
        EXPECT_EQ(jumped, !dropped);
        if (jumped) {
            ASSERT_TRUE(step_until(w, [&] { return w.horses[0].state != HorseState::Airborne; }, 3.0f));
            EXPECT_EQ(w.horses[0].surface_id, GROUND_ID);
        } else {
            EXPECT_EQ(w.horses[0].facing, -1.0f);
            EXPECT_EQ(w.horses[0].surface_id, 1u);
        }
    }
}

TEST(DustmereHorses, NoHorseStandsInAFight) {
    World w = quiet_world();
    dustmere::Standoff so;
    so.centre_x = 800.0f;
    so.phase = dustmere::StandoffPhase::StareDown;
    // Outlasts the 30 s run, so the stare-down does not end by itself and the zone stays in force.
    so.stare_time = 1000.0f;
    w.standoff = so;
    // One horse starts inside the zone and has to leave it; the other is sent from 1200 to 600,
    // straight across, and has to be kept out.
    add_horse(w, 810.0f);
    add_horse(w, 1200.0f, GROUND_ID, -1.0f);
    w.horses[1].state = HorseState::Walk;
    w.horses[1].target_x = 600.0f;
    w.horses[1].state_timer = 100.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        w.step(1.0f / 60.0f);
        for (const Horse& h : w.horses) {
            const float o = dustmere::horse_half_length(h);
            // The first 10 s are left unchecked to give the horse that starts inside time to walk
            // out.
            if (i > 60 * 10) {
                // The zone reaches 104.328 either side of 800, widened by half the horse's length
                // so that no part of it stands inside. For a half length of 20 its x must stay out
                // of 675.672 to 924.328, give or take 0.5.
                EXPECT_FALSE(h.x > 800.0f - 104.328f - o + 0.5f && h.x < 800.0f + 104.328f + o - 0.5f) << h.x;
            }
        }
    }
}

TEST(DustmereHorses, TurningOnTheSpot) {
    World w = quiet_world();
    Horse& h = add_horse(w, 800.0f);
    h.state = HorseState::Walk;
    h.target_x = 500.0f;
    h.state_timer = 50.0f;
    w.step(1.0f / 60.0f);
    // turn_progress is negative when no turn is under way and runs up from 0 during one.
    ASSERT_TRUE(step_until(w, [&] { return w.horses[0].turn_progress >= 0.0f; }, 2.0f));
    float x0 = w.horses[0].x;
    while (w.horses[0].turn_progress >= 0.0f && w.horses[0].turn_progress < 0.29f) w.step(1.0f / 60.0f);
    EXPECT_GE(w.horses[0].x, x0) << "the old way for the first 30 %";
    ASSERT_TRUE(step_until(w, [&] { return w.horses[0].turn_progress < 0.0f; }, 2.0f));
    EXPECT_LE(w.horses[0].speed, 16.5f) << "a slow walk while turning";
    EXPECT_EQ(w.horses[0].shown_facing, -1.0f);
}

TEST(DustmereHorses, AShotHorseCollapsesAndIsRemovedAfter28Seconds) {
    World w = quiet_world();
    Horse& h = add_horse(w, 800.0f);
    h.shot = true;
    h.removal_timer = 28.0f;
    ASSERT_TRUE(step_until(w, [&] { return w.horses[0].vultures_called; }, 3.0f));
    // The clock starts at 0 with the shot, and 0.03 allows for not quite two steps.
    EXPECT_NEAR(w.common.clock, 1.26, 0.03);
    EXPECT_EQ(w.vultures.size(), 3u);
    // This limit counts from the vultures' call, not from the shot, so it leaves over a second to
    // spare; the clock check below pins the total.
    EXPECT_TRUE(step_until(w, [&] { return w.horses.empty(); }, 28.0f));
    EXPECT_NEAR(w.common.clock, 28.0, 0.05);
}

TEST(DustmereHorses, AStampedeCrossesWholeAndTheHerdIsToppedUpMeanwhile) {
    // Seven horses made one behind the other off the left edge all cross the screen: none is
    // dropped at the edge behind them or turned back there, and each leaves past the far edge.
    World w = quiet_world();
    w.common.inputs.settings[dustmere::Setting::Wind] = 0;
    std::uint64_t probe = w.common.rng.state;
    while (true) {
        // Draws are tried on a copy, so probe stays the state from which the play will make the
        // same draws.
        std::uint64_t s = probe;
        const float dir_r = tx::rng_next_f32(s), n_r = tx::rng_next_f32(s);
        // Below 0.5 the stampede runs to the right, and the top third of the second draw gives the
        // largest number, seven. This relies on the play drawing direction and number first, in
        // that order; if that changes, the count of seven below no longer holds.
        if (dir_r < 0.5f && n_r >= 2.0f / 3.0f) break;
        tx::rng_next_u64(probe);
    }
    w.common.rng.state = probe;
    w.common.inputs.settings[dustmere::Setting::Horses] = 2;
    w.horse_timer = 0.0f;
    ASSERT_TRUE(w.play(7));
    std::size_t leaving = 0;
    for (const Horse& h : w.horses) leaving += h.leaving;
    ASSERT_EQ(leaving, 7u);
    std::size_t most_past_the_right = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        w.step(1.0f / 60.0f);
        std::size_t now = 0;
        for (const Horse& h : w.horses) {
            // Herd horses made up meanwhile may turn as they like.
            if (!h.leaving) continue;
            EXPECT_EQ(h.facing, 1.0f) << "never turned";
            // A leaving horse is removed once 300 DIPs past the edge; the extra 5 cover its last
            // step.
            EXPECT_LT(h.x, w.common.width + 300.0f + 5.0f);
            now += h.x > w.common.width ? 1 : 0;
        }
        // Several beyond the edge at once shows that they run on past it and are not removed on
        // reaching it.
        most_past_the_right = std::max(most_past_the_right, now);
    }
    for (const Horse& h : w.horses) EXPECT_FALSE(h.leaving) << "all gone";
    EXPECT_GE(most_past_the_right, 3u);
    EXPECT_EQ(herd(w), 2u) << "the herd was made up while they ran";
}

}  // namespace
