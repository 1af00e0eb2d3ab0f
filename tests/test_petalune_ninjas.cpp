// The ninjas: the residents, the steps every ninja shares (its ledge, landings, the pointer's
// hold, the scarf), their choices and moves, the action states, the duels and the pose by
// state.
#include <gtest/gtest.h>

#include <cmath>

#include "petalune_helpers.h"

using namespace petalune;
using petalune_test::add_ninja;
using petalune_test::count_kind;
using petalune_test::creature_frames;
using petalune_test::quiet_world;
using petalune_test::two_windows;
using petalune_test::window;

namespace {

// Guests share the list with the residents, so the list's size cannot stand in for this count.
std::size_t residents(const World& w) {
    std::size_t n = 0;
    for (const Ninja& ninja : w.ninjas) n += !ninja.guest ? 1 : 0;
    return n;
}

}  // namespace

// The ninja is set running and the spawn timer is already at zero, so an update that did run would
// show up at once as a changed clock, a changed offset or a restarted timer. The mask timer must
// stay at 40 as well, which means the switch holds back the masks along with the ninjas.
TEST(PetaluneNinjas, NothingMovesWhileTheNinjasAreOff) {
    World w = two_windows();
    add_ninja(w, 1, 300.0f, NinjaState::Run);
    w.common.inputs.settings[petalune::Setting::Ninjas] = 0;
    w.ninja_spawn_timer = 0.0f;
    const Ninja before = w.ninjas[0];
    creature_frames(w, 120);
    EXPECT_EQ(w.ninjas[0].state_time, before.state_time);
    EXPECT_EQ(w.ninjas[0].offset, before.offset);
    EXPECT_EQ(w.ninja_spawn_timer, 0.0f);
    EXPECT_EQ(w.mask_peek_timer, 40.0f);
}

// Each case gives the amount setting, the guests already present and the residents expected.
// Amounts 0 and 1 ask for one resident and amount 2 for two, but the cap of four comes first: with
// amount 2 and three guests there is room for one resident, and with four guests for none.
TEST(PetaluneNinjas, ResidentsKeptByAmount) {
    struct Case {
        std::uint8_t amount;
        int guests;
        std::size_t residents;
    };
    const Case cases[] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}, {1, 2, 1}, {2, 3, 1}, {2, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << int(c.amount) << ", guests " << c.guests);
        World w = two_windows();
        w.common.inputs.settings[petalune::Setting::Intensity] = c.amount;
        for (int i = 0; i < c.guests; ++i) add_ninja(w, 2, 1000.0f + 100.0f * static_cast<float>(i), NinjaState::Idle, true);
        // A long stay keeps the guests from leaving during the run; a guest that left would free a
        // place under the cap and let another resident in.
        for (Ninja& n : w.ninjas) n.stay_time = 1000.0f;
        w.ninja_spawn_timer = 0.0f;
        creature_frames(w, 60 * 12);
        EXPECT_EQ(residents(w), c.residents) << "guests count toward the four, not the residents";
        EXPECT_LE(w.ninjas.size(), MAX_NINJAS);
        std::size_t guardians = 0;
        // The flag adds as 0 or 1. Where there are residents exactly one is the guardian, also
        // when two of them were spawned in the same run.
        for (const Ninja& n : w.ninjas) guardians += n.guardian;
        EXPECT_EQ(guardians, c.residents > 0 ? 1u : 0u);
    }
    // One spawned beside an existing resident is no guardian, even when there is none.
    World w = two_windows();
    w.common.inputs.settings[petalune::Setting::Intensity] = 2;
    add_ninja(w, 1, 300.0f);
    w.ninja_spawn_timer = 0.0f;
    creature_frames(w, 60);
    ASSERT_EQ(w.ninjas.size(), 2u);
    EXPECT_FALSE(w.ninjas[1].guardian);
    EXPECT_EQ(w.ninjas[1].outfit, 2);
}

// Window 1 runs from x 100 to 700, and a ninja may stand up to and including 1 DIP past its end:
// 701 still holds, 701.01 drops it into the air.
TEST(PetaluneNinjas, StandingOnTheEndOfASpan) {
    for (const float x : {701.0f, 701.01f}) {
        World w = two_windows();
        Ninja& n = add_ninja(w, 1, 650.0f);
        // The offset counts from the window's left edge at 100, so 701 becomes 601. It overrides
        // the place given to add_ninja, and the frame judges the ledge by it.
        n.offset = x - 100.0f;
        creature_frames(w, 1);
        EXPECT_EQ(w.ninjas[0].state, x == 701.0f ? NinjaState::Idle : NinjaState::Airborne) << x;
    }
}

TEST(PetaluneNinjas, LandingsSoftAndHard) {
    struct Case {
        float vy;  // at the landing
        std::size_t petals, dust, smoke;
        float land_len;
    };
    for (const Case& c : {Case{400.0f, 7, 3, 0, 0.24f}, Case{1500.0f, 25, 12, 4, 0.74f}}) {
        SCOPED_TRACE(c.vy);
        World w = two_windows();
        // The pile raises the standing line by half its depth: 500 - 4 / 2 = 498. It also supplies
        // the petals that the landing throws up.
        std::fill(w.find_surface(1)->pile.begin(), w.find_surface(1)->pile.end(), 4.0f);
        Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Airborne);
        const float dt = 1.0f / 60.0f;
        n.pos.y = 497.0f;
        // The frame adds gravity before the landing is judged, so its share is taken off first:
        // 400 - 1500 / 60 = 375 here becomes 400 at the touch. From y 497 that is over 6 DIPs of
        // fall, enough to cross the line at 498 within the frame.
        n.vel = {0.0f, c.vy - 1500.0f * dt};
        creature_frames(w, 1, dt);
        const Ninja& m = w.ninjas[0];
        EXPECT_EQ(m.state, NinjaState::Land);
        EXPECT_EQ(m.pos.y, 498.0f) << "on the standing line, half the pile deep";
        EXPECT_NEAR(m.state_len, c.land_len, 1e-5f);
        // Petals and leaves are added together, so the check holds however the burst divides
        // between the two kinds.
        EXPECT_EQ(count_kind(w, ParticleKind::Petal) + count_kind(w, ParticleKind::Leaf), c.petals);
        EXPECT_EQ(count_kind(w, ParticleKind::Dust), c.dust);
        EXPECT_EQ(count_kind(w, ParticleKind::SmokePuff), c.smoke);
    }
    // Flying up through a window top: no landing on the way up.
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Airborne);
    // The ninja starts 5 DIPs below the top at 500 and rises at 800 DIPs per second, so it crosses
    // the ledge in about 6 ms. Only a downward crossing may count as a landing; otherwise a leap
    // from below would stick to the first window it passed.
    n.pos.y = 505.0f;
    n.vel = {0.0f, -800.0f};
    creature_frames(w, 1);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Airborne);
}

TEST(PetaluneNinjas, LeapsTurnOnceWhenTheyFlip) {
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f);
    n.facing = -1.0f;
    // The plan names window 2, offset 300, height 400 and a flight of 0.8 s, so the target is x
    // 900 + 300 = 1200. The ninja faces left beforehand to show that the leap itself turns it.
    n.leap(w, JumpPlan{2, 300.0f, 400.0f, 0.8f}, true);
    EXPECT_EQ(n.state, NinjaState::Airborne);
    EXPECT_EQ(n.facing, 1.0f) << "toward the target";
    // One whole turn is spread over the flight, about 7.85 radians per second for 0.8 s, so the
    // ninja comes down upright.
    EXPECT_FLOAT_EQ(n.spin_rate * 0.8f, tx::TWO_PI);
    ASSERT_TRUE(n.walk_target);
    EXPECT_EQ(n.walk_target->surface, 2u);
    // The arc reaches the target after the flight time under gravity 1500.
    EXPECT_NEAR(n.pos.x + n.vel.x * 0.8f, 1200.0f, 1e-3f);
    // The flight's fall is half of gravity times the time squared, 750 * 0.64 = 480 DIPs, which
    // the upward launch speed has to make up along with the climb to 400.
    EXPECT_NEAR(n.pos.y + n.vel.y * 0.8f + 750.0f * 0.64f, 400.0f, 1e-2f);
    // The second leap starts from a ninja that is already spinning, so a plain leap has to clear
    // the rate and not merely leave it alone.
    n.leap(w, JumpPlan{2, 300.0f, 400.0f, 0.8f}, false);
    EXPECT_EQ(n.spin_rate, 0.0f);
}

TEST(PetaluneNinjas, AVanishedNinjaComesBackOnAWindowThatIsThere) {
    // Its spot's window closed meanwhile: a fresh spot, not the corner of the screen.
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Vanish);
    // No window has the id 77, so the planned spot cannot be resolved. With the state's time
    // already equal to its length, the vanishing ends in the next frame and a new spot has to be
    // found there.
    n.leap_plan = LedgeSpot{77, 40.0f};
    n.state_len = 0.5f;
    n.state_time = 0.5f;
    creature_frames(w, 1);
    ASSERT_EQ(w.ninjas.size(), 1u);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Reappear);
    EXPECT_NE(w.ninjas[0].surface, 77u);
    // The tops of the two windows lie at 400 and 500, so a real place to stand is below y 300,
    // while a spot resolved to the screen's corner would be near 0.
    EXPECT_GT(w.ninjas[0].pos.y, 300.0f);
    // With nowhere to stand it goes.
    World bare = quiet_world();
    // This window spans the whole width and covers the ground line, and its own top, at y 10, does
    // not serve as a place to stand either. The ninja is then removed instead of being left
    // vanished for good.
    const tx::WindowRect cover = window(1, 0, 10, 1920, 1100);
    bare.set_windows(std::span(&cover, 1));
    Ninja& m = add_ninja(bare, 1, 300.0f, NinjaState::Vanish);
    m.state_time = m.state_len = 0.5f;
    creature_frames(bare, 1);
    EXPECT_TRUE(bare.ninjas.empty());
}

TEST(PetaluneNinjas, CarriedAndSlidingDownAWall) {
    // Held still, a ninja settles 22 DIPs below the pointer, upright.
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Held);
    n.grab_target = {500.0f, 300.0f};
    // The held ninja swings toward its place over many frames, hence 120 of them and a small
    // tolerance instead of an exact match.
    creature_frames(w, 120);
    EXPECT_NEAR(w.ninjas[0].pos.x, 500.0f, 0.01f);
    EXPECT_NEAR(w.ninjas[0].pos.y, 322.0f, 0.01f);
    EXPECT_NEAR(w.ninjas[0].spin, 0.0f, 1e-3f);

    // Another window over the probe point beside the wall: it leaves the wall in that frame.
    for (const bool blocked : {false, true}) {
        World v = two_windows();
        if (blocked) {
            // Window 3 begins 10 DIPs off the right wall at x 700 and reaches from y 520 to 720,
            // which takes in the slide's height of 560.
            const std::vector<tx::WindowRect> rects = {window(1, 100, 500, 600, 300), window(2, 900, 400, 600, 300),
                                                       window(3, 710, 520, 150, 200)};
            v.set_windows(rects);
        }
        Ninja& s = add_ninja(v, 1, 690.0f, NinjaState::WallSlide);
        s.slide_side = 1.0f;
        s.slide_y = 560.0f;
        // The depth leaves the slide far from its end after one frame, so in the blocked case it
        // is the other window that ends it, and in the free case the state must last.
        s.slide_depth = 200.0f;
        s.state_time = 1.0f;
        s.walk_speed = 100.0f;
        creature_frames(v, 1);
        EXPECT_EQ(v.ninjas[0].state == NinjaState::WallSlide, !blocked) << blocked;
    }
}

TEST(PetaluneNinjas, TheScarfKeepsItsLinks) {
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Airborne);
    n.vel = {300.0f, -600.0f};
    n.spin_rate = 7.0f;
    // The steps run from a very fast frame to a long stall. The scarf carries over from one call
    // to the next, so stretch left by one step would add up over the 80 calls; the links must
    // measure 5 DIPs after each call, not just once the scarf has settled.
    for (const float dt : {1.0f / 240.0f, 1.0f / 60.0f, 0.1f, 0.4f}) {
        for (int i = 0; i < 20; ++i) {
            // The world's clock does not advance in this loop, so the time passed in is moved on
            // by hand.
            w.ninjas[0].update_scarf(40.0f, dt, w.common.clock + 0.3 * i);
            const auto& sc = w.ninjas[0].scarf;
            for (std::size_t k = 1; k < sc.size(); ++k)
                ASSERT_NEAR(tx::length(sc[k] - sc[k - 1]), 5.0f, 1e-3f) << dt << " link " << k;
        }
    }
}

// --- choices --------------------------------------------------------------------------------

TEST(PetaluneThink, OnACallTheNinjasOnlySneakAndMeditate) {
    World w = two_windows();
    w.common.inputs.mic_active = true;
    add_ninja(w, 1, 400.0f);
    int sneaks = 0, rests = 0;
    for (int i = 0; i < 300; ++i) {
        Ninja& n = w.ninjas[0];
        // Each pass is a fresh choice: the state chosen last time is undone, and the offset and
        // the position are put back together, 100 + 300 = 400, in the middle of the ledge with
        // room to sneak either way.
        n.enter(NinjaState::Idle, 0.0f, 0.0f);
        n.offset = 300.0f;
        n.pos.x = 400.0f;
        Ninja::think(w, 0);
        const Ninja& m = w.ninjas[0];
        ASSERT_TRUE(m.state == NinjaState::Sneak || m.state == NinjaState::Rest) << int(m.state);
        if (m.state == NinjaState::Rest) {
            ++rests;
            EXPECT_GE(m.state_len, 4.0f);
            EXPECT_LE(m.state_len, 8.0f);
        } else {
            ++sneaks;
        }
    }
    // The bounds are loose because the choices are random: of 300, resting must take more than
    // half, and sneaking must still turn up often enough to show that it is possible.
    EXPECT_GT(sneaks, 50);
    EXPECT_GT(rests, 150);
    // A 57-DIP ledge leaves too little room to sneak: the ninja stays.
    World narrow = quiet_world();
    const tx::WindowRect r = window(1, 100, 500, 57, 300);
    narrow.set_windows(std::span(&r, 1));
    narrow.common.inputs.mic_active = true;
    // At x 128 the ninja stands almost in the middle of the ledge from 100 to 157, with less than
    // 30 DIPs on either side.
    add_ninja(narrow, 1, 128.0f);
    for (int i = 0; i < 100; ++i) {
        narrow.ninjas[0].enter(NinjaState::Idle, 0.0f, 0.0f);
        Ninja::think(narrow, 0);
        EXPECT_NE(narrow.ninjas[0].state, NinjaState::Sneak);
    }
}

TEST(PetaluneThink, WallSlidesFromWindowsOnly) {
    for (const std::uint64_t surface : {std::uint64_t{0}, std::uint64_t{1}}) {
        World w = two_windows();
        // On the ground line the ninja stands at x 800, in the gap between window 1, which ends at
        // 700, and window 2, which starts at 900.
        add_ninja(w, surface, surface == 0 ? 800.0f : 400.0f);
        int slides = 0;
        for (int i = 0; i < 400; ++i) {
            Ninja& n = w.ninjas[0];
            n.enter(NinjaState::Idle, 0.0f, 0.0f);
            // A plan left from an earlier pass would be counted again, so it is cleared before the
            // next choice. The plan is counted and not the state, since think records the
            // intention there.
            n.slide_plan.reset();
            Ninja::think(w, 0);
            slides += w.ninjas[0].slide_plan ? 1 : 0;
        }
        if (surface == 0) {
            EXPECT_EQ(slides, 0) << "no wall slide from the ground line";
        } else {
            EXPECT_GT(slides, 40);
        }
    }
}

TEST(PetaluneThink, LeapsTowardAGoalMustGainThirtyDips) {
    World w = two_windows();
    // Even a leap that landed right on this goal would bring the ninja just 25 DIPs nearer, short
    // of the 30 it has to gain.
    EXPECT_FALSE(w.pick_leap_toward(1, 680.0f, 500.0f, 705.0f, 500.0f)) << "25 DIPs aside is not worth a leap";
    const std::optional<JumpPlan> plan = w.pick_leap_toward(1, 680.0f, 500.0f, 1000.0f, 400.0f);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->surface, 2u);
    // Window 2 starts at x 900, so the goal at x 1000 is offset 100 on it and needs no clamping.
    EXPECT_EQ(plan->offset, 100.0f) << "the goal itself, clamped into the ledge, is the first candidate";
    EXPECT_GE(plan->flight_time, 0.5f);
    EXPECT_LE(plan->flight_time, 1.2f);
}

TEST(PetaluneThink, WhatANinjaThrowsAt) {
    // A ninja at the right end of A, masks over a window E at the same height to its right.
    auto world_with_mask = [](float mask_x, float age) {
        World w = quiet_world();
        const std::vector<tx::WindowRect> rects = {window(1, 100, 500, 600, 300), window(6, 740, 500, 1100, 300)};
        w.set_windows(rects);
        // A mask keeps its place as an offset from its window's left edge, hence the 740 taken
        // off; the aim is given back in screen coordinates.
        w.masks.push_back(Mask{6, mask_x - 740.0f, age, 5.0f, 0.0f, 0.0f, 0.0f, MaskKind::Oni});
        return w;
    };
    struct Case {
        float x, age;
        bool aimed;
    };
    // The thrower stands at x 690 and the distance must lie strictly between 60 and 760: 750 is
    // exactly 60 away and too near, 751 will do, 1449 is 759 away and will do, 1450 is too far.
    // The last mask is well within range and is passed over for its age alone, as it has barely
    // come up.
    for (const Case c : {Case{750.0f, 2.0f, false}, Case{751.0f, 2.0f, true}, Case{1449.0f, 2.0f, true},
                         Case{1450.0f, 2.0f, false}, Case{900.0f, 0.24f, false}}) {
        const World w = world_with_mask(c.x, c.age);
        const std::optional<Aim> aim = w.find_throw_target(690.0f, 500.0f);
        EXPECT_EQ(aim.has_value(), c.aimed) << c.x << " at age " << c.age;
        if (aim) {
            EXPECT_EQ(aim->facing, 1.0f);
            EXPECT_EQ(aim->at.x, c.x);
        }
    }
    // A marcher is led by its speed over the shuriken's flight.
    World w = quiet_world();
    w.marchers.push_back(Marcher{1000.0f, 300.0f, 82.0f, 0.0f, 0.0f, MaskKind::Tengu});
    const std::optional<Aim> aim = w.find_throw_target(690.0f, 500.0f);
    ASSERT_TRUE(aim);
    // The hand is 28 DIPs above the feet, at y 472. The distance is about 354.5, which a star at
    // 780 DIPs per second covers in 0.45 s, and in that time the marcher moves some 37 DIPs, so
    // the aim is near x 1037. The distance is taken to where the marcher is now, not to where it
    // will be.
    const float d = std::hypot(1000.0f - 690.0f, 300.0f - 472.0f);
    EXPECT_FLOAT_EQ(aim->at.x, 1000.0f + d / 780.0f * 82.0f);
}

TEST(PetaluneThink, EffectsAndTheirDraws) {
    // A blade cuts at most 24 petals in halves.
    World w = quiet_world();
    for (int i = 0; i < 30; ++i) {
        Particle p;
        p.kind = ParticleKind::Petal;
        // The 30 petals lie within 20 DIPs of the blade, so it is the cap that spares six. The 24
        // that are cut go from the list and leave two halves each, 48 in all.
        p.x = 500.0f + static_cast<float>(i);
        p.y = 500.0f;
        p.tint = 3;
        p.life = 99.0f;
        w.particles.push_back(p);
    }
    w.blade_cut(510.0f, 505.0f);
    EXPECT_EQ(count_kind(w, ParticleKind::Petal), 6u);
    EXPECT_EQ(count_kind(w, ParticleKind::CutHalf), 48u);
    EXPECT_EQ(count_kind(w, ParticleKind::Spark), 6u);
    // A puff draws six numbers when it may flip, five when not.
    for (const bool flip : {true, false}) {
        // The generator is copied before the puff and then advanced by hand, 42 numbers for seven
        // puffs that may flip and 35 for seven that may not. Equal states prove the count, and a
        // change in it would shift every later random choice of the world.
        Rng r = w.common.rng;
        w.puff_smoke(100.0f, 100.0f, 7, 1.0f, flip);
        for (int i = 0; i < 7 * (flip ? 6 : 5); ++i) r.next_f32();
        EXPECT_EQ(r.state, w.common.rng.state) << flip;
    }
}

TEST(PetaluneThink, TheGuardianTakesOnAnIntruder) {
    World w = two_windows();
    // The references are finished with before the next add_ninja, since growing the list can move
    // its elements.
    Ninja& g = add_ninja(w, 1, 300.0f);
    g.guardian = true;
    Ninja& busy = add_ninja(w, 2, 1000.0f, NinjaState::Run);
    busy.intruder = true;
    busy.foe = 99;  // already fighting someone else
    Ninja& in = add_ninja(w, 2, 1200.0f, NinjaState::Run);
    in.intruder = true;
    Ninja::think(w, 0);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::DuelSeek);
    EXPECT_EQ(w.ninjas[0].foe, w.ninjas[2].id) << "the intruder without a foe";
    EXPECT_EQ(w.ninjas[2].foe, w.ninjas[0].id);
    EXPECT_EQ(w.ninjas[2].state, NinjaState::Run) << "an intruder keeps its state; its foe sends it next";
    EXPECT_EQ(w.ninjas[1].foe, 99u);
}

// --- actions --------------------------------------------------------------------------------

TEST(PetaluneActions, AVolleyOfShuriken) {
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Throw);
    // The clock starts below zero for the wind-up. The first star leaves at state time 0.30, which
    // is 0.48 s after the start, and the throw ends at 1.30, 0.4 s past the state's length and
    // 1.48 s after the start.
    n.state_time = -0.18f;
    n.state_len = 0.9f;
    n.shots = 3;
    n.facing = 1.0f;
    n.throw_target = {900.0f, 450.0f};
    float first = -1.0f, done = -1.0f;
    std::vector<Vec2> launched;  // each star's velocity in the frame it leaves the hand
    for (int i = 0; i < 2000 && done < 0.0f; ++i) {
        const std::size_t before = w.shurikens.size();
        w.update_creatures(0.001f);
        const float t = static_cast<float>(i + 1) * 0.001f;
        // A longer list than before the step means a new star. Steps of 1 ms keep two shots from
        // falling into one step and fix the times below to about a millisecond.
        if (w.shurikens.size() > before) launched.push_back(w.shurikens.back().vel);
        if (first < 0.0f && !w.shurikens.empty()) first = t;
        if (w.ninjas[0].state != NinjaState::Throw) done = t;
    }
    EXPECT_NEAR(first, 0.48f, 0.0015f) << "the first shot after the wind-up";
    EXPECT_NEAR(done, 0.18f + 0.9f + 0.4f, 0.0015f);
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(w.shuriken_thrown, 3u);
    // The three fan out 16 DIPs apart around the target.
    std::vector<float> aims;
    for (const Vec2 v : launched) {
        EXPECT_NEAR(tx::length(v), 780.0f, 0.1f);
        // The star's line is followed from the hand at (314, 472) to the target's x of 900, which
        // gives the height it was aimed at.
        aims.push_back(472.0f + v.y / v.x * (900.0f - 314.0f));
    }
    EXPECT_NEAR(aims[0], 434.0f, 0.5f);
    EXPECT_NEAR(aims[1], 450.0f, 0.5f);
    EXPECT_NEAR(aims[2], 466.0f, 0.5f);

    // An aim less than a DIP from the hand flies slower; a full list drops the star but
    // counts the throw.
    World v = two_windows();
    Ninja& m = add_ninja(v, 1, 300.0f, NinjaState::Throw);
    m.state_time = 0.31f;
    m.state_len = 0.7f;
    m.shots = 1;
    // The hand is at (314, 472), so the aim is half a DIP away. The direction is divided by at
    // least 1, which leaves a speed of 780 * 0.5 = 390 and avoids a division by zero when the aim
    // is on the hand itself.
    m.throw_target = {314.5f, 472.0f};
    v.update_creatures(0.001f);
    ASSERT_EQ(v.shurikens.size(), 1u);
    EXPECT_NEAR(tx::length(v.shurikens[0].vel), 390.0f, 0.5f);
    // With the list at its limit, the clock and the shot count are set back so that the same shot
    // falls due again. It adds no star, yet the total thrown goes from 1 to 2.
    v.shurikens.resize(MAX_SHURIKENS);
    m.state_time = 0.31f;
    m.throw_count = 0.0f;
    v.update_creatures(0.001f);
    EXPECT_EQ(v.shurikens.size(), MAX_SHURIKENS);
    EXPECT_EQ(v.shuriken_thrown, 2u);
}

TEST(PetaluneActions, ASlashInOneLongFrame) {
    World w = two_windows();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Slash);
    n.state_time = 0.04f;
    n.state_len = 0.85f;
    n.facing = 1.0f;
    // The state time jumps from 0.04 to 0.37, past both the toss and the stroke. The toss has to
    // be carried out first, or the stroke would find no petals to cut.
    w.update_creatures(0.33f);
    EXPECT_EQ(w.ninjas[0].throw_count, 2.0f) << "the toss and the stroke in the same frame";
    EXPECT_EQ(w.slashes.size(), 1u);
    EXPECT_EQ(count_kind(w, ParticleKind::CutHalf), 12u) << "the six tossed petals cut";
}

TEST(PetaluneActions, ErrandsToTheTreeAndTheBell) {
    World w = two_windows();
    w.spots.push_back(ScenerySpot{GROUND_ID, 1000.0f, 0.0, 5.0f, SceneryKind::BlossomTree});
    for (const Errand errand : {Errand::Tree, Errand::Bell}) {
        w.ninjas.clear();
        Ninja& n = add_ninja(w, GROUND_ID, 970.0f, NinjaState::GoToSpot);
        n.errand = errand;
        // The target is where the ninja already stands, so it arrives in the first frame and the
        // errand's ending is what gets tested.
        n.errand_target = ErrandTarget{GROUND_ID, 970.0f, w.common.ground_y};
        creature_frames(w, 1);
        const Ninja& m = w.ninjas[0];
        EXPECT_EQ(m.state, NinjaState::Rest) << "at the tree, and instead of a bell that is not there";
        EXPECT_GE(m.state_len, 22.0f);
        EXPECT_LE(m.state_len, 42.0f);
        EXPECT_EQ(m.facing, 1.0f) << "facing the tree";
    }
    // The bell: three strikes, then a back flip away from it.
    w.spots.push_back(ScenerySpot{GROUND_ID, 1130.0f, 0.0, 1.0f, SceneryKind::TempleBell});
    w.ninjas.clear();
    Ninja& b = add_ninja(w, GROUND_ID, 1088.0f, NinjaState::BellStrike);
    b.state_time = 0.0f;
    b.facing = 1.0f;
    int strikes = 0;
    for (int i = 0; i < 240 && w.ninjas[0].state == NinjaState::BellStrike; ++i) {
        const std::size_t rings = w.rings.size();
        w.update_creatures(1.0f / 60.0f);
        if (w.bell_glow == 1.0f) {
            ++strikes;
            EXPECT_GT(w.rings.size(), rings);
            // A strike sets the glow to exactly 1. Lowering it here keeps the same strike from
            // being counted again in the next frame.
            w.bell_glow = 0.5f;
        }
    }
    EXPECT_EQ(strikes, 3);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Airborne);
    EXPECT_EQ(w.ninjas[0].errand, Errand::BellStruck);
    EXPECT_LT(w.ninjas[0].spin_rate, 0.0f) << "turning backward";
}

// --- duels ----------------------------------------------------------------------------------

TEST(PetaluneDuels, AStagedDuelRunsToItsScript) {
    World w = quiet_world();
    const tx::WindowRect r = window(1, 200, 500, 1200, 300);
    w.set_windows(std::span(&r, 1));
    ASSERT_TRUE(w.ninja_duel());
    ASSERT_EQ(w.ninjas.size(), 2u);
    // These are copies, because the loser is erased during the run; the loop looks both fighters
    // up by id, as an index could come to mean the other one.
    const Ninja a0 = w.ninjas[0], b0 = w.ninjas[1];
    EXPECT_FLOAT_EQ(b0.offset - a0.offset, 460.0f) << "2 x 230 apart";
    EXPECT_EQ(a0.facing, 1.0f);
    EXPECT_EQ(b0.facing, -1.0f);
    EXPECT_NE(a0.duel_loser, b0.duel_loser);
    // The script is laid out around this middle. The fighters start 230 to either side, stand 78
    // from it for the stand-off, and after the rush are 128 beyond it on the opposite sides,
    // having passed each other.
    const float mid = (a0.offset + b0.offset) / 2.0f;
    const std::uint32_t loser = a0.duel_loser ? a0.id : b0.id;
    bool at_marks = false, at_ends = false;
    for (int i = 0; i < 60 * 12; ++i) {
        w.update_creatures(1.0f / 60.0f);
        const Ninja* a = w.find_ninja(a0.id);
        const Ninja* b = w.find_ninja(b0.id);
        if (a != nullptr && a->state == NinjaState::StagedDuel && b != nullptr) {
            const float t = a->state_time;
            if (t >= 1.9f && t < 3.5f) {
                at_marks = true;
                EXPECT_FLOAT_EQ(a->offset, mid - 78.0f);
                EXPECT_FLOAT_EQ(b->offset, mid + 78.0f);
                if (t >= 2.0f) {
                    EXPECT_EQ(a->walk_speed, 0.0f);
                }
            }
            if (t >= 4.0f && t < 6.0f) {
                at_ends = true;
                EXPECT_FLOAT_EQ(a->offset, mid + 128.0f);
                EXPECT_FLOAT_EQ(b->offset, mid - 128.0f);
            }
        }
    }
    // The checks in the loop run just within their time windows, so these flags make sure that
    // both windows were reached and the checks did not pass by being skipped.
    EXPECT_TRUE(at_marks && at_ends);
    EXPECT_EQ(w.gusts, 1u) << "the lower id alone raises the stand-off's gust";
    ASSERT_EQ(w.ninjas.size(), 1u) << "the loser vanished";
    EXPECT_NE(w.ninjas[0].id, loser);
    EXPECT_FALSE(w.ninjas[0].staged_partner);
    EXPECT_LE(w.ninjas[0].stay_time, 12.0f) << "the survivor keeps at most 12 s";
    EXPECT_NE(w.ninjas[0].state, NinjaState::StagedDuel);
}

TEST(PetaluneDuels, BoutsAndClashes) {
    // A bout whose driver has fought six is drawn.
    World w = two_windows();
    add_ninja(w, 1, 300.0f);
    add_ninja(w, 1, 340.0f);
    // The driver has six exchanges behind it, and start_bout makes this the seventh. The bout then
    // ends without a winner: both go back to idle, and the foes and the counts are cleared so that
    // a later duel starts from nothing.
    w.ninjas[0].bout = 6;
    w.start_bout(0, 1);
    EXPECT_EQ(w.ninjas[0].bout, 7);
    EXPECT_EQ(w.ninjas[0].facing, 1.0f);
    EXPECT_EQ(w.ninjas[1].facing, -1.0f);
    for (int i = 0; i < 60 * 4 && w.ninjas[0].state == NinjaState::DuelBout; ++i) w.update_creatures(1.0f / 60.0f);
    for (const Ninja& n : w.ninjas) {
        EXPECT_EQ(n.state, NinjaState::Idle);
        EXPECT_FALSE(n.foe);
        EXPECT_EQ(n.bout, 0);
    }

    // Two foes meeting in the air clash once, then not for half a second.
    World v = two_windows();
    add_ninja(v, 1, 300.0f, NinjaState::Airborne);
    add_ninja(v, 1, 320.0f, NinjaState::Airborne);
    // The references are taken after both ninjas are in the list, since the second addition could
    // have moved the first. Naming the foe on one side is enough for the two to clash.
    Ninja& a = v.ninjas[0];
    Ninja& b = v.ninjas[1];
    a.pos.y = b.pos.y = 200.0f;
    a.vel = b.vel = {0.0f, -600.0f};
    a.foe = b.id;
    v.update_creatures(1.0f / 60.0f);
    EXPECT_EQ(v.rings.size(), 1u);
    EXPECT_LT(v.ninjas[0].vel.x, -200.0f);
    EXPECT_GT(v.ninjas[1].vel.x, 200.0f);
    // The clash has thrown them apart, so they are put back together; it is then the cooldown and
    // not the distance that prevents a second ring.
    v.ninjas[0].pos = v.ninjas[1].pos;
    v.update_creatures(1.0f / 60.0f);
    EXPECT_EQ(v.rings.size(), 1u) << "no second clash within 0.5 s";
    // With the ring list full a clash still throws its sparks.
    v.rings.assign(MAX_RINGS, ImpactRing{0.0f, 0.0f, 0.0f, 10.0f, 0.0f});
    v.ninjas[0].clash_cooldown = v.ninjas[1].clash_cooldown = 0.0f;
    v.ninjas[0].pos = v.ninjas[1].pos;
    const std::size_t sparks = count_kind(v, ParticleKind::Spark);
    // The step is tiny so that hardly any earlier spark can burn out before the count, which must
    // rise by exactly the 20 of this clash.
    v.update_creatures(0.0001f);
    EXPECT_EQ(v.rings.size(), MAX_RINGS);
    EXPECT_EQ(count_kind(v, ParticleKind::Spark), sparks + 20);
}

TEST(PetaluneDuels, AnIntruderWaitsForADefender) {
    World w = two_windows();
    Ninja& in = add_ninja(w, 1, 400.0f);
    in.intruder = true;
    // A ninja in the air is not taken as a defender, however near it is, so the intruder stays
    // without a foe for now.
    add_ninja(w, 1, 300.0f, NinjaState::Airborne).pos.y = 100.0f;
    creature_frames(w, 1);
    EXPECT_FALSE(w.ninjas[0].foe) << "nobody to pair with yet";
    // Two equally near defenders: the earlier one.
    add_ninja(w, 1, 450.0f);
    add_ninja(w, 1, 350.0f);
    creature_frames(w, 1);
    // The intruder is at x 400 and the new ninjas at 450 and 350, both 50 away. The one added
    // first, at index 2, wins the tie and is sent to seek the duel.
    EXPECT_EQ(w.ninjas[0].foe, w.ninjas[2].id);
    EXPECT_EQ(w.ninjas[2].state, NinjaState::DuelSeek);
}

// --- pose -----------------------------------------------------------------------------------

TEST(PetalunePose, KeyFramesByState) {
    struct Case {
        const char* what;
        NinjaState state;
        float state_time, state_len, walk_speed, stride, attention, throw_clock;
        std::uint8_t loser;
        Vec2 near_hand, far_hand, hip;
        float torso_tilt;
        Eyes eyes;
    };
    // A stride of a quarter turn puts the sine of the run cycle at its peak, where the swing of
    // the limbs is widest.
    const float half_pi = 1.5707964f;
    const Case cases[] = {
        {"idle", NinjaState::Idle, 0, 1, 0, 0, 0, 0, 0, {8, -27}, {10.2f, -28.5f}, {0, -16.5f}, 0.06f, Eyes::Open},
        {"idle, watching", NinjaState::Idle, 0, 1, 0, 0, 1, 0, 0, {10.5f, -29}, {8, -25.5f}, {-1, -13.7f}, 0.24f,
         Eyes::Narrowed},
        {"running flat out", NinjaState::Run, 0, 1, 170, half_pi, 0, 0, 0, {-17, -21.6f}, {-16, -27.4f}, {0, -16.7f},
         0.6f, Eyes::Open},
        {"after the longest landing", NinjaState::Land, 0, 0.74f, 0, 0, 0, 0, 0, {11, -2}, {-7, -15}, {1, -2}, 1.0f,
         Eyes::Open},
        {"a shot released", NinjaState::Throw, 0.3f, 0.7f, 0, 0, 0, 0, 0, {21, -30}, {-1, -20}, {-1, -15.4f}, 0.34f,
         Eyes::Narrowed},
        {"halfway back", NinjaState::Throw, 0.45f, 0.7f, 0, 0, 0, 0, 0, {5.5f, -37}, {-3, -20}, {-1, -15.4f}, 0.08f,
         Eyes::Narrowed},
        {"the next shot", NinjaState::Throw, 0.6f, 0.7f, 0, 0, 0, 0, 0, {21, -30}, {-1, -20}, {-1, -15.4f}, 0.34f,
         Eyes::Narrowed},
        {"the cut", NinjaState::Slash, 0, 0.85f, 0, 0, 0, 0.41f, 0, {10, -25.75f}, {7, -23.75f}, {0, -14.0666f}, 0.35f,
         Eyes::Narrowed},
        {"the winner sheathes", NinjaState::StagedDuel, 6.7f, 3.6f, 0, 0, 0, 0, 0, {6, -28}, {3, -27}, {0, -15.8f},
         0.12f, Eyes::Narrowed},
    };
    // The throw repeats every 0.3 s: the poses at 0.3 and 0.6 are the same, and at 0.45 the hand
    // is halfway back between them. The cut is placed by throw_clock, its state time being left at
    // 0. Heights are negative upward, so a hip at -2 is a deep crouch beside the -16.5 of
    // standing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pose is worked out from the ninja's own fields without a world, so a case needs to
        // set just these on a fresh one.
        Ninja n;
        n.state = c.state;
        n.state_time = c.state_time;
        n.state_len = c.state_len;
        n.walk_speed = c.walk_speed;
        n.stride = c.stride;
        n.attention = c.attention;
        n.throw_clock = c.throw_clock;
        n.duel_loser = c.loser;
        const NinjaPose p = n.pose_for_state(0.0);
        EXPECT_NEAR(p.near_hand.x, c.near_hand.x, 1e-3f);
        EXPECT_NEAR(p.near_hand.y, c.near_hand.y, 1e-3f);
        EXPECT_NEAR(p.far_hand.x, c.far_hand.x, 1e-3f);
        EXPECT_NEAR(p.far_hand.y, c.far_hand.y, 1e-3f);
        EXPECT_NEAR(p.hip.x, c.hip.x, 1e-3f);
        EXPECT_NEAR(p.hip.y, c.hip.y, 1e-3f);
        EXPECT_NEAR(p.torso_tilt, c.torso_tilt, 1e-4f);
        EXPECT_EQ(p.eyes, c.eyes);
    }
    // One ninja serves for the remaining checks, and fields set for an earlier state stay set in
    // the later ones.
    Ninja n;
    n.state = NinjaState::Slash;
    n.throw_clock = 0.41f;
    EXPECT_NEAR(n.pose_for_state(0.0).blade_angle, -0.625f, 1e-4f);
    n.state = NinjaState::StagedDuel;
    n.state_time = 6.7f;
    EXPECT_TRUE(n.pose_for_state(0.0).blade_sheathed);
    EXPECT_FALSE(n.pose_for_state(0.0).blade_drawn);
    n.duel_loser = true;
    EXPECT_EQ(n.pose_for_state(0.0).eyes, Eyes::Closed) << "the loser sits with closed eyes";
    // The blade lock replaces the beats in a bout's last 0.8 s.
    n.state = NinjaState::DuelBout;
    n.state_len = 2.5f;
    // With a length of 2.5 the lock begins at 1.7, so 1.8 lies 0.1 s inside it.
    n.state_time = 1.8f;
    EXPECT_EQ(n.pose_for_state(0.0).hip.y, -13.0f);
    EXPECT_EQ(n.pose_for_state(0.0).torso_tilt, 0.32f);
    // Held: the limbs bend the other way, and the eyes go wide.
    n.state = NinjaState::Held;
    EXPECT_TRUE(n.pose_for_state(0.0).held_limbs);
    EXPECT_EQ(n.pose_for_state(0.0).eyes, Eyes::Wide);
}
