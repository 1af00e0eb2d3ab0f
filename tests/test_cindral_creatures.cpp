// The drake, the salamander and the fire bats: which creatures live, the ledge picks and the
// alarm, jumps, flights, falls and climbs, activities and sleep, reactions and goals, the bats.
#include <gtest/gtest.h>

#include <cmath>

#include "cindral_helpers.h"
#include "worlds/cindral/creatures.h"

namespace {

using namespace cindral_test;
using cindral::Activity;
using cindral::Bat;
using cindral::BatState;
using cindral::Mood;

constexpr float FRAME = 1.0f / 60.0f;

// --- which creatures live ------------------------------------------------------------------------

// The companion setting decides: none, only the salamander, or both born on the floor in the
// first step, the drake first; a change removes at the next frame.
TEST(CindralCreatures, CompanionSetting) {
    struct Case {
        std::uint8_t companion;
        std::size_t count;
        CreatureKind first;
    };
    for (const Case c : {Case{0, 0, CreatureKind::Drake}, Case{1, 1, CreatureKind::Drake}, Case{2, 1, CreatureKind::Salamander},
                         Case{3, 2, CreatureKind::Drake}}) {
        World w = quiet_world();
        w.common.inputs.settings[cindral::Setting::Pet] = c.companion;
        w.step(FRAME);
        ASSERT_EQ(w.creatures.size(), c.count) << int(c.companion);
        if (c.count == 0) continue;
        EXPECT_EQ(w.creatures[0].kind, c.first);
        for (const Creature& k : w.creatures) {
            EXPECT_EQ(k.ledge, cindral::GROUND_ID);
            EXPECT_FLOAT_EQ(k.y, w.common.ground_y);
            EXPECT_FLOAT_EQ(k.x, k.local_x);
            EXPECT_FALSE(k.recent[0] || k.recent[1] || k.recent[2]) << "nothing excluded at the first choice";
        }
        w.common.inputs.settings[cindral::Setting::Pet] = 0;
        w.step(FRAME);
        EXPECT_TRUE(w.creatures.empty());
    }
    // With the floor covered end to end a creature waits to be born.
    World covered = quiet_world();
    covered.common.inputs.settings[cindral::Setting::Pet] = 3;
    covered.set_windows(std::vector{window(1, -10, 900, 1940, 300)});
    covered.step(FRAME);
    EXPECT_TRUE(covered.creatures.empty());
}

// A held creature stays Held while its bookkeeping runs; energy stays within 0..1, empty after
// 400 s awake and full after 40 s asleep.
TEST(CindralCreatures, BookkeepingAndEnergy) {
    World w = quiet_world();
    w.common.inputs.settings[cindral::Setting::Pet] = 1;
    put(w, CreatureKind::Drake, 0, 500.0f).held = true;
    for (int i = 0; i < 400 * 60; ++i) w.update_creatures(FRAME);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Held);
    EXPECT_EQ(w.creatures[0].energy, 0.0f);
    EXPECT_NEAR(w.creatures[0].glow, 0.35f, 1e-3f);

    World s = quiet_world();
    s.common.inputs.settings[cindral::Setting::Pet] = 2;
    s.common.inputs.hour = 23.0f;
    Creature& c = put(s, CreatureKind::Salamander, 0, 500.0f);
    c.state = CreatureState::Sleep;
    c.timer = 1000.0f;
    c.energy = 0.0f;
    for (int i = 0; i < 40 * 60; ++i) s.update_creatures(FRAME);
    EXPECT_EQ(s.creatures[0].state, CreatureState::Sleep);
    EXPECT_EQ(s.creatures[0].energy, 1.0f);
}

// Catches the walk phase that only grew, an f32 of 5.15 million after a week on the ten-window
// desktop, where one float step is half a radian: legs and bob jumped in half-radian steps. A
// week-old phase (and wing beat) still moves by its per-frame step, within its period.
TEST(CindralCreatures, AWeekOldPhaseStillMovesByItsStep) {
    World w = quiet_world();
    w.common.inputs.settings[cindral::Setting::Pet] = 1;
    w.common.inputs.settings[cindral::Setting::Wildlife] = 1;
    put(w, CreatureKind::Drake, 0, 500.0f).held = true;
    w.creatures[0].walk_phase = 5.15e6f;
    w.spawn_bats(1);
    w.bats[0].state = BatState::Wander;
    w.bats[0].flap = 14.0f * 7.0f * 86400.0f;
    w.update_creatures(FRAME);  // the week-old values come into their periods
    for (int frame = 0; frame < 10; ++frame) {
        const float walk = w.creatures[0].walk_phase, flap = w.bats[0].flap;
        w.update_creatures(FRAME);
        const float walked = w.creatures[0].walk_phase, flapped = w.bats[0].flap;
        EXPECT_NEAR(std::remainder(walked - walk, cindral::WALK_PERIOD), (8.0f + 9.0f) * FRAME, 1e-4f) << frame;
        EXPECT_NEAR(std::remainder(flapped - flap, cindral::FLAP_PERIOD), 14.0f * FRAME, 1e-4f) << frame;
        EXPECT_TRUE(walked >= 0.0f && walked < cindral::WALK_PERIOD) << walked;
        EXPECT_TRUE(flapped >= 0.0f && flapped < cindral::FLAP_PERIOD) << flapped;
    }
}

// --- ledge picks and the alarm -----------------------------------------------------------------------

TEST(CindralLedges, PicksAndStandablePoints) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 500, 300, 10, 200), window(2, 800, 300, 300, 200), window(3, 1200, -5, 700, 1200)});
    for (int i = 0; i < 20; ++i) {
        const auto p = cindral::random_ledge_point(w, [](const Surface& s) { return s.id == 1; });
        ASSERT_TRUE(p);
        EXPECT_FLOAT_EQ(p->local_x, 6.0f) << "a pool 10 wide";
    }
    const std::span<const Surface> pools(w.common.surfaces);
    EXPECT_FLOAT_EQ(*cindral::nearest_standable_x(pools, 2, 100.0f), 8.0f);
    EXPECT_FLOAT_EQ(*cindral::nearest_standable_x(pools, 2, 2000.0f), 292.0f);
    EXPECT_FLOAT_EQ(*cindral::nearest_standable_x(pools, 1, 505.0f), 8.0f) << "shorter than 16: x0 + 8";
    EXPECT_FALSE(cindral::nearest_standable_x(pools, 3, 100.0f)) << "no spans";
    EXPECT_FALSE(cindral::nearest_standable_x(pools, 42, 100.0f));
}

// A window 79 DIPs above the salamander's feet is never in reach, one 81 above with a side edge
// 520 DIPs away is; a window too low to grip is not either.
TEST(CindralLedges, ReachableWindows) {
    struct Case {
        float top, left, height;
        bool reachable;
    };
    for (const Case c : {Case{1001, 1024, 200, false}, Case{999, 1024, 200, true}, Case{999, 1025, 200, false},
                         Case{999, 1024, 30, false}, Case{800, 1024, 300, true}, Case{700, 600, 200, false}}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, c.left, c.top, 300, c.height)});
        const Creature& s = put(w, CreatureKind::Salamander, 0, 500.0f);
        EXPECT_EQ(cindral::is_reachable_window(pool(w, 1), s.x, s.y, w.common.width), c.reachable) << c.top << " " << c.left;
        EXPECT_EQ(w.reachable_surfaces(s).size(), c.reachable ? 1u : 0u);
    }
}

// An alarm of strength 1 at 0.9 of its radius raises the alert to 1.75 s and wakes a sleeper;
// a bat exactly at 1.3 radii is not scattered, one just inside flees for 8 s.
TEST(CindralLedges, Alarm) {
    World w = quiet_world();
    Creature& c = put(w, CreatureKind::Drake, 0, 590.0f);
    c.state = CreatureState::Sleep;
    w.spawn_bats(2);
    w.bats[0].x = 630.0f;
    w.bats[0].y = 1080.0f;
    w.bats[1].x = 629.9f;
    w.bats[1].y = 1080.0f;
    w.alarm(500.0f, 1080.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(w.creatures[0].alert, 1.75f);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Idle);
    EXPECT_EQ(w.creatures[0].mood, Mood::Startled);
    EXPECT_EQ(w.bats[0].state, BatState::Wander);
    EXPECT_EQ(w.bats[1].state, BatState::Flee);
    EXPECT_FLOAT_EQ(w.bats[1].timer, 8.0f);
    EXPECT_FLOAT_EQ(w.bats[1].target_x, 629.9f + 700.0f);
    // A weaker alarm does not lower the alert.
    w.alarm(500.0f, 1080.0f, 100.0f, 0.1f);
    EXPECT_FLOAT_EQ(w.creatures[0].alert, 1.75f);
}

// --- jumps, flights, falls and climbs ------------------------------------------------------------------

// The salamander's leap takes 0.45 s up to 250 DIPs and 1/800 s more per DIP beyond.
TEST(CindralMotion, SalamanderLeapTime) {
    struct Case {
        float x, t;
    };
    for (const Case c : {Case{200, 0.5125f}, Case{250, 0.45f}, Case{400, 0.45f}}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 504, 900, 400, 200)});
        Creature& s = put(w, CreatureKind::Salamander, 0, c.x);
        ASSERT_TRUE(w.jump_to_window(s, 1));
        EXPECT_FLOAT_EQ(s.timer, c.t) << c.x;
        EXPECT_EQ(s.state, CreatureState::Airborne);
        ASSERT_TRUE(s.climb);
        EXPECT_FLOAT_EQ(s.climb->side, -1.0f);
        EXPECT_FLOAT_EQ(s.climb->depth, 120.0f);
        EXPECT_FALSE(w.jump_to_window(s, 1)) << "the cooldown";
        // It reaches the grab point at the end of its flight time and clings there.
        for (int i = 0; i < 200 && s.state != CreatureState::Climb; ++i) w.update_creatures(0.005f);
        EXPECT_EQ(w.creatures[0].state, CreatureState::Climb);
        EXPECT_NEAR(w.creatures[0].x, 500.0f, 6.0f);
        EXPECT_NEAR(w.creatures[0].y, 1020.0f, 6.0f);
    }
}

// A drake 500 DIPs away flies (about 1.56 s, gravity 192); 400 away it hops (about 0.648 s).
TEST(CindralMotion, DrakeFliesOrHops) {
    struct Case {
        float distance;
        bool flies;
        float t;
    };
    for (const Case c : {Case{500, true, 500.0f / 520.0f + 0.6f}, Case{400, false, 400.0f / 1300.0f + 0.34f}}) {
        World w = quiet_world();
        Creature& d = put(w, CreatureKind::Drake, 0, 300.0f);
        ASSERT_TRUE(w.jump_to_point(d, 0, 300.0f + c.distance));
        EXPECT_EQ(d.flying, c.flies);
        EXPECT_EQ(d.flight_target.has_value(), c.flies);
        EXPECT_NEAR(d.vx, c.distance / c.t, 1e-2f);
        const float g = c.flies ? 192.0f : 640.0f;
        EXPECT_NEAR(d.vy, -0.5f * g * c.t, 1e-2f);
        // It arrives where it aimed.
        for (int i = 0; i < 400 && w.creatures[0].state == CreatureState::Airborne; ++i) w.update_creatures(FRAME);
        // A flight lands on its target; a hop's descent glides (it is aimed as a plain arc).
        EXPECT_NEAR(w.creatures[0].local_x, 300.0f + c.distance, c.flies ? 18.0f : 100.0f);
        EXPECT_FALSE(w.creatures[0].flying);
    }
    World w = quiet_world();
    Creature& s = put(w, CreatureKind::Salamander, 0, 300.0f);
    EXPECT_FALSE(w.jump_to_point(s, 0, 800.0f)) << "a salamander never flies";
}

// A creature thrown off-screen to the right bounces back at 0.3 of its speed and stays within
// 8 DIPs of the edge; one whose window closes under it falls to the pool below.
TEST(CindralMotion, ThrownAndFalling) {
    World w = quiet_world();
    Creature& c = put(w, CreatureKind::Drake, 0, 1900.0f);
    c.state = CreatureState::Airborne;
    c.vx = 600.0f;
    c.vy = -200.0f;
    w.update_creatures(0.1f);
    EXPECT_FLOAT_EQ(w.creatures[0].x, 1912.0f);
    EXPECT_FLOAT_EQ(w.creatures[0].vx, -180.0f);

    World f = quiet_world();
    f.set_windows(std::vector{window(1, 100, 500, 400, 300), window(2, 200, 700, 500, 300)});
    put(f, CreatureKind::Salamander, 1, 250.0f);
    f.set_windows(std::vector{window(2, 200, 700, 500, 300)});
    f.window_closed(1);
    for (int i = 0; i < 120 && f.creatures[0].ledge != 2; ++i) f.update_creatures(FRAME);
    EXPECT_EQ(f.creatures[0].ledge, 2u);
    EXPECT_NE(f.creatures[0].state, CreatureState::Airborne);
}

// A window dragged faster than 700 DIPs/s shakes off a climbing salamander; a slower one takes
// it up to its top.
TEST(CindralMotion, Climbing) {
    for (const float speed : {800.0f, 100.0f}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 504, 900, 400, 200)});
        Creature& s = put(w, CreatureKind::Salamander, 0, 500.0f);
        s.state = CreatureState::Climb;
        s.climb = tx::WallClimb{1, -1.0f, 40.0f, false};
        pool(w, 1).velocity = {speed, 0.0f};
        w.update_creatures(FRAME);
        const Creature& c = w.creatures[0];
        if (speed > 700.0f) {
            EXPECT_EQ(c.state, CreatureState::Airborne);
            EXPECT_FALSE(c.climb);
            EXPECT_FLOAT_EQ(c.vy, -80.0f);
            EXPECT_EQ(c.mood, Mood::Startled);
            continue;
        }
        EXPECT_EQ(c.state, CreatureState::Climb);
        EXPECT_FLOAT_EQ(c.x, 501.0f);
        for (int i = 0; i < 60; ++i) w.update_creatures(FRAME);
        EXPECT_EQ(w.creatures[0].ledge, 1u);
        EXPECT_FLOAT_EQ(w.creatures[0].local_x, 12.0f);
        EXPECT_FALSE(w.creatures[0].climb);
    }
}

// --- activities and sleep ----------------------------------------------------------------------------

// A drake on the floor with no window in reach and no other floor rests 4 s after five tries.
TEST(CindralActivities, ADrakeWithNowhereToFlyRests) {
    World w = quiet_world();
    w.common.surfaces[0].fill = 0.2f;
    Creature& d = put(w, CreatureKind::Drake, 0, 500.0f);
    d.timer = 0.0f;
    d.recent = {Activity::Rest, Activity::Wander, Activity::StrollToMiddle};
    w.update_creatures(FRAME);
    EXPECT_EQ(w.creatures[0].recent[0], Activity::Fly);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Rest);
    EXPECT_FLOAT_EQ(w.creatures[0].timer, 4.0f);
}

// With every candidate among its last three choices the creature chooses among them all.
TEST(CindralActivities, AllCandidatesRecent) {
    World w = quiet_world();
    w.common.surfaces[0].fill = 0.2f;
    put(w, CreatureKind::Drake, 0, 200.0f);
    Creature& s = put(w, CreatureKind::Salamander, 0, 900.0f);
    s.timer = 0.0f;
    s.recent = {Activity::Rest, Activity::Wander, Activity::Visit};
    w.update_creatures(FRAME);
    const Creature& c = w.creatures[1];
    ASSERT_TRUE(c.recent[0]);
    EXPECT_TRUE(*c.recent[0] == Activity::Rest || *c.recent[0] == Activity::Wander || *c.recent[0] == Activity::Visit);
    EXPECT_EQ(c.recent[1], Activity::Rest);
}

// Arrivals: a patrol that ends where the lava is low goes idle instead of bathing; a drake's
// stroll to the middle ends in fire, a salamander's not.
TEST(CindralActivities, Arrivals) {
    struct Case {
        CreatureKind kind;
        cindral::Arrival arrival;
        float level;
        CreatureState state;
    };
    for (const Case c : {Case{CreatureKind::Salamander, cindral::Arrival::Bathe, 0.2f, CreatureState::Idle},
                         Case{CreatureKind::Salamander, cindral::Arrival::Bathe, 0.3f, CreatureState::Bathe},
                         Case{CreatureKind::Drake, cindral::Arrival::BreatheFire, 0.5f, CreatureState::BreatheFire},
                         Case{CreatureKind::Salamander, cindral::Arrival::BreatheFire, 0.5f, CreatureState::Idle},
                         Case{CreatureKind::Drake, cindral::Arrival::Watch, 0.5f, CreatureState::Watch}}) {
        World w = quiet_world();
        Creature& k = put(w, c.kind, 0, 500.0f);
        k.arrival = c.arrival;
        cindral::react(w, k, c.level);
        EXPECT_EQ(k.state, c.state);
        EXPECT_EQ(k.arrival, cindral::Arrival::None);
    }
}

// At 23:00 a rested sleeper sleeps out its timer though the user is active; at 12:00 it wakes
// as soon as the user has been active within 600 s and its energy exceeds 0.7; a party wakes it.
TEST(CindralActivities, Sleep) {
    struct Case {
        float hour, energy;
        bool party, wakes;
    };
    for (const Case c : {Case{23, 1, false, false}, Case{12, 1, false, true}, Case{12, 0.6f, false, false},
                         Case{23, 1, true, true}}) {
        World w = quiet_world();
        w.common.inputs.hour = c.hour;
        Creature& k = put(w, CreatureKind::Drake, 0, 500.0f);
        k.state = CreatureState::Sleep;
        k.timer = 30.0f;
        k.energy = c.energy;
        if (c.party) w.party_timer = 5.0f;
        w.update_creatures(FRAME);
        EXPECT_EQ(w.creatures[0].state != CreatureState::Sleep, c.wakes) << c.hour << " " << c.energy;
    }
}

// Fire breath feeds the pool: 1.7 s at 60 frames per second adds about 0.034.
TEST(CindralActivities, BreathingFireFeedsThePool) {
    World w = quiet_world();
    w.common.surfaces[0].fill = 0.5f;
    Creature& d = put(w, CreatureKind::Drake, 0, 500.0f);
    d.state = CreatureState::BreatheFire;
    d.timer = 1.7f;
    int frames = 0;
    while (w.creatures[0].state == CreatureState::BreatheFire && frames < 500) {
        w.update_creatures(FRAME);
        ++frames;
    }
    EXPECT_NEAR(w.common.surfaces[0].fill, 0.534f, 0.001f);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Rest);
    EXPECT_GT(count(w, ParticleKind::Ember), 30u) << "flames";
}

// --- reactions and goals ---------------------------------------------------------------------------------

// A window dragged at 901 DIPs/s throws its creature off with 0.4 of its speed; a sleeper stays.
TEST(CindralGoals, ThrownByAFastWindow) {
    for (const bool asleep : {false, true}) {
        World w = quiet_world();
        w.common.inputs.hour = 23.0f;  // a sleeper stays asleep at night
        w.set_windows(std::vector{window(1, 100, 500, 400, 300)});
        Creature& c = put(w, CreatureKind::Salamander, 1, 200.0f);
        if (asleep) c.state = CreatureState::Sleep;
        pool(w, 1).velocity = {901.0f, 0.0f};
        w.update_creatures(FRAME);
        const Creature& k = w.creatures[0];
        if (asleep) {
            EXPECT_EQ(k.state, CreatureState::Sleep);
            continue;
        }
        EXPECT_EQ(k.state, CreatureState::Airborne);
        EXPECT_FLOAT_EQ(k.vx, 360.4f);
        EXPECT_FLOAT_EQ(k.vy, -140.0f);
    }
}

// A salamander cornered at a span's end with a fresh jump cooldown cowers while the fright
// lasts, then watches the alarm point for 3 s.
TEST(CindralGoals, CorneredCowersThenWatches) {
    World w = quiet_world();
    Creature& s = put(w, CreatureKind::Salamander, 0, 1910.0f);
    s.jump_cooldown = 1.0f;
    w.alarm(1000.0f, 1080.0f, 2000.0f, 1.0f);
    w.update_creatures(FRAME);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Cower);
    int frames = 0;
    while (w.creatures[0].state == CreatureState::Cower && frames < 1000) {
        EXPECT_GT(w.creatures[0].alert, 0.0f);
        w.update_creatures(FRAME);
        ++frames;
    }
    EXPECT_EQ(w.creatures[0].alert, 0.0f);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Watch);
    EXPECT_NEAR(w.creatures[0].timer, 3.0f - FRAME, 1e-4f);
    EXPECT_FLOAT_EQ(w.creatures[0].heading, -1.0f) << "it faces the alarm";
}

// The marshmallow: alone, the drake roasts it to 0.7 and eats it; with both, the salamander is
// the eater from 0.7 while the drake roasts on.
TEST(CindralGoals, Marshmallow) {
    for (const bool both : {false, true}) {
        World w = quiet_world();
        w.common.inputs.hour = 12.0f;
        put(w, CreatureKind::Drake, 0, 300.0f).timer = 0.0f;
        if (both) put(w, CreatureKind::Salamander, 0, 600.0f);
        w.marshmallow = cindral::Marshmallow{0, 430.0f, 430.0f, 1080.0f, 0.0f, 0.0f};
        float toast = 0.0f;
        int frames = 0;
        while (w.marshmallow && frames < 60 * 60) {
            toast = w.marshmallow->toast;
            w.update_creatures(FRAME);
            ++frames;
        }
        ASSERT_FALSE(w.marshmallow) << "eaten within a minute";
        EXPECT_GE(toast, 0.7f);
        const Creature& eater = w.creatures[both ? 1 : 0];
        EXPECT_EQ(eater.mood, Mood::Happy);
        EXPECT_NEAR(eater.x, 430.0f, 12.0f);
    }
}

// A falling gem attracts nobody, a resting one does; a fireball that rested over 22 s is ignored.
TEST(CindralGoals, GemAndFireball) {
    World w = quiet_world();
    put(w, CreatureKind::Drake, 0, 500.0f);
    w.gem = cindral::Gem{cindral::GemState::Falling, 0, 700, 100, 120, 0};
    w.update_creatures(FRAME);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Idle);
    w.gem = cindral::Gem{cindral::GemState::Resting, 0, 700, 1080, 0, 700};
    w.update_creatures(FRAME);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Run);
    for (int i = 0; i < 200 && w.gem; ++i) w.update_creatures(FRAME);
    EXPECT_FALSE(w.gem) << "taken";
    EXPECT_EQ(w.creatures[0].mood, Mood::Happy);

    World f = quiet_world();
    put(f, CreatureKind::Drake, 0, 500.0f);
    f.fireball = cindral::Fireball{cindral::FireballState::Resting, 0, 700, 1074, 0, 0, 6, 0, 700};
    f.fireball->ground_time = 23.0f;
    f.update_creatures(FRAME);
    EXPECT_EQ(f.creatures[0].state, CreatureState::Idle);
    f.fireball->ground_time = 1.0f;
    f.update_creatures(FRAME);
    EXPECT_EQ(f.creatures[0].state, CreatureState::Run);
}

// A window that opens while the creatures are busy is ignored and the list emptied; an idle
// creature hops onto it.
TEST(CindralGoals, NewWindowGreeting) {
    for (const bool asleep : {true, false}) {
        World w = quiet_world();
        w.common.clock = 10.0;
        w.set_windows(std::vector{window(1, 400, 800, 400, 300)});
        ASSERT_EQ(w.new_windows.size(), 1u);
        Creature& c = put(w, CreatureKind::Drake, 0, 1000.0f);
        if (asleep) c.state = CreatureState::Sleep;
        w.update_creatures(FRAME);
        EXPECT_TRUE(w.new_windows.empty());
        EXPECT_EQ(w.creatures[0].state == CreatureState::Airborne, !asleep);
    }
}

// The chase: the drake runs after the salamander and the roles swap at a catch.
TEST(CindralGoals, Chase) {
    World w = quiet_world();
    put(w, CreatureKind::Drake, 0, 400.0f);
    put(w, CreatureKind::Salamander, 0, 600.0f);
    ASSERT_TRUE(w.play(8));
    w.update_creatures(FRAME);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Run);
    EXPECT_FLOAT_EQ(w.creatures[0].heading, 1.0f);
    EXPECT_FLOAT_EQ(w.creatures[1].heading, 1.0f) << "the salamander runs away";
    bool swapped = false;
    for (int i = 0; i < 14 * 60 && !swapped; ++i) {
        w.update_creatures(FRAME);
        swapped = w.chaser_kind == CreatureKind::Salamander;
    }
    EXPECT_TRUE(swapped);
    EXPECT_EQ(world_fault(w), "");
}

// --- fire bats ------------------------------------------------------------------------------------------

// With wildlife off no bat stays, also right after the feeding play.
TEST(CindralBats, WildlifeOffEmpties) {
    World w = quiet_world();
    w.play(5);
    EXPECT_EQ(w.bats.size(), 4u);
    w.update_creatures(FRAME);
    EXPECT_TRUE(w.bats.empty());
}

// At 19:00 five wild bats are the limit, at 19:01 seven; none comes during an eruption.
TEST(CindralBats, WildLimitByNight) {
    struct Case {
        float hour;
        bool erupting;
        std::size_t after;
    };
    for (const Case c : {Case{19.0f, false, 5}, Case{19.0f + 1.0f / 60.0f, false, 6}, Case{23.0f, true, 5}}) {
        World w = quiet_world();
        w.common.inputs.settings[cindral::Setting::Wildlife] = 1;
        w.common.inputs.hour = c.hour;
        w.spawn_bats(5);
        if (c.erupting) w.erupt();
        w.update_creatures(FRAME);
        EXPECT_EQ(w.bats.size(), c.after) << c.hour;
    }
}

// A perched bat whose window closes takes off at once for a 1 s wander; a bat reaching the
// point of its food counts a catch, also when another bat ate the cinder first.
TEST(CindralBats, PerchesAndCatches) {
    World w = quiet_world();
    w.common.inputs.settings[cindral::Setting::Wildlife] = 1;
    w.bat_timer = 100.0f;
    w.set_windows(std::vector{window(1, 400, 500, 400, 300)});
    w.spawn_bats(2);
    Bat& perched = w.bats[0];
    perched.state = BatState::Perched;
    perched.perch_window = 1;
    perched.perch_x = 100.0f;
    perched.timer = 20.0f;
    Bat& hungry = w.bats[1];
    hungry.state = BatState::Homing;
    hungry.swerve = 0.0f;
    hungry.x = hungry.target_x = 900.0f;
    hungry.y = hungry.target_y = 200.0f;
    w.update_creatures(FRAME);
    EXPECT_EQ(w.bats[0].state, BatState::Perched);
    EXPECT_FLOAT_EQ(w.bats[0].x, 500.0f);
    EXPECT_FLOAT_EQ(w.bats[0].y, 507.0f);
    EXPECT_EQ(w.bat_catches, 1u);
    EXPECT_FLOAT_EQ(w.bats[1].brightness, 1.0f);
    w.window_closed(1);
    w.update_creatures(FRAME);
    EXPECT_EQ(w.bats[0].state, BatState::Wander);
    EXPECT_FLOAT_EQ(w.bats[0].timer, 1.0f);
}

// A bat scattered by an alarm of strength 1 flees for 8 s, then calms down.
TEST(CindralBats, AlarmScatters) {
    World w = quiet_world();
    w.common.inputs.settings[cindral::Setting::Wildlife] = 1;
    w.bat_timer = 100.0f;
    w.spawn_bats(1);
    w.bats[0].x = 500.0f;
    w.alarm(400.0f, w.bats[0].y, 200.0f, 1.0f);
    int frames = 0;
    while (w.bats.size() == 1 && w.bats[0].state == BatState::Flee && frames < 2000) {
        w.update_creatures(FRAME);
        ++frames;
        if (!w.bats.empty()) {
            EXPECT_LE(std::hypot(w.bats[0].vx, w.bats[0].vy), 331.0f);
        }
    }
    EXPECT_NEAR(static_cast<float>(frames) * FRAME, 8.0f, 2.0f * FRAME);
}

}  // namespace
