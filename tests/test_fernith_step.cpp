// The frame step and the era: ferns along the ledges, the meteor through its states, the blast
// band, debris, the weather and its gates, the species plan and the new era's queue, and the
// placement of dinosaurs and eggs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "fernith_helpers.h"

using namespace fernith;
using fernith_test::add_dino;
using fernith_test::quiet_world;
using fernith_test::steps;
using fernith_test::window;

TEST(FernithStep, ClockAndDt) {
    World w = quiet_world();
    // A NaN or negative dt counts as no time, and a dt above 0.1 is cut to 0.1, so a bad or late
    // frame can neither spoil the clock nor make the world leap.
    w.step(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(w.common.clock, 0.0);
    w.step(-1.0f);
    EXPECT_EQ(w.common.clock, 0.0);
    w.step(5.0f);
    // The limit is the float 0.1f, which widens to about 0.1000000015. The double 0.1 differs from
    // that by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(w.common.clock, static_cast<double>(0.1f));
    // A double clock: after six days a 60 fps frame still moves it.
    w.common.clock = 6.0 * 86400.0;
    const double before = w.common.clock;
    w.step(1.0f / 60.0f);
    EXPECT_GT(w.common.clock, before);
    // At 518400 seconds neighbouring floats are 0.03125 apart, almost two frames, so a float clock
    // could not meet this tolerance.
    EXPECT_NEAR(w.common.clock - before, 1.0 / 60.0, 1e-6);
}

TEST(FernithStep, FernTargetsAndGrowth) {
    struct Case {
        float width;
        std::size_t target;
    };
    // The targets fit one fern for every 38 DIPs, with at least 2 and at most 120: 380 / 38 = 10
    // and 4560 / 38 = 120, while 60 gives 1 and is raised to 2, and 9000 gives 236 and is cut to
    // 120.
    for (const Case c : {Case{60.0f, 2}, Case{75.9f, 2}, Case{380.0f, 10}, Case{4560.0f, 120}, Case{9000.0f, 120}}) {
        World w = quiet_world(c.width, 1080.0f);
        // The high speed and 600 simulated seconds let the ground fill up to its target. Each step
        // is 0.1, the longest dt the world takes.
        w.common.inputs.speed = 400.0f;
        for (int i = 0; i < 6000; ++i) w.step(0.1f);
        EXPECT_EQ(w.common.surfaces[0].plants.size(), c.target) << c.width;
        for (const Plant& p : w.common.surfaces[0].plants) {
            EXPECT_GE(p.x, 4.0f);
            EXPECT_LE(p.x, std::max(c.width - 4.0f, 5.0f));
        }
    }
    // Seeding happens even when nothing grows: with speed 0, or idle in focus mode.
    for (const bool focus_idle : {false, true}) {
        World w = quiet_world();
        if (focus_idle) {
            w.common.inputs.settings[Setting::Focus] = 1;
            w.common.inputs.idle_secs = 180.0f;
        } else {
            w.common.inputs.speed = 0.0f;
        }
        // The window becomes surfaces[1], after the ground at index 0. Its 760 DIPs give the
        // target of 20.
        w.set_windows(std::vector{window(1, 100, 300, 760, 200)});
        w.step(0.1f);
        const std::size_t seeded = w.common.surfaces[1].plants.size();
        EXPECT_GT(seeded, 0u);
        EXPECT_LE(seeded, 10u) << "half the target of 20, less the ones too close";
        const float growth = w.common.surfaces[1].plants[0].growth;
        // Sixty seconds in which nothing may sprout or grow. The growth is compared exactly, since
        // even a tiny advance would be wrong here.
        steps(w, 600, 0.1f);
        EXPECT_EQ(w.common.surfaces[1].plants.size(), seeded);
        EXPECT_EQ(w.common.surfaces[1].plants[0].growth, growth);
    }
}

namespace {

// Runs the world until its meteor state changes; returns the seconds it took (capped).
double until_state_changes(World& w, double cap = 400.0) {
    // The state is remembered and the world stepped until it differs, so the caller gets the world
    // on the very step of the change. The time is a whole number of frames, which is why callers
    // compare it with a tolerance of 0.05, three frames. If the state never changes, the cap ends
    // the loop and the caller's check of the next state fails.
    const MeteorState s = w.meteor_state;
    double t = 0.0;
    while (w.meteor_state == s && t < cap) {
        w.step(1.0f / 60.0f);
        t += 1.0 / 60.0;
    }
    return t;
}

}  // namespace

TEST(FernithStep, TheMeteorThroughItsStates) {
    World w = quiet_world();
    // Marks the world as not yet populated and makes the population check due at once, so that the
    // following steps bring in dinosaurs for the blast to kill.
    w.populated = 0;
    w.population_check_secs = 0.0f;
    w.set_windows(std::vector{window(1, 100, 400, 600, 300), window(2, 1100, 500, 600, 300)});
    steps(w, 120);
    ASSERT_GT(w.dinos.size(), 0u);
    EXPECT_TRUE(w.play(play_id(Play::CallMeteor)));
    EXPECT_EQ(w.meteor_state, MeteorState::Incoming);
    EXPECT_FALSE(w.play(play_id(Play::CallMeteor))) << "a meteor is under way";
    // The impact falls in the middle half of the monitor, from 480 up to but not including 1440 at
    // this width.
    EXPECT_GE(w.meteor_x, 0.25f * w.common.width);
    EXPECT_LT(w.meteor_x, 0.75f * w.common.width);
    EXPECT_NEAR(until_state_changes(w), 26.0, 0.05);
    EXPECT_EQ(w.meteor_state, MeteorState::Dive);
    EXPECT_NEAR(until_state_changes(w), 5.0, 0.05);
    EXPECT_EQ(w.meteor_state, MeteorState::Blast);
    EXPECT_EQ(w.meteors, 1u);
    // These values hold just on the step of the impact, where the helper stopped: no time has
    // passed since, and the flash and the shaking are at their full 1.
    EXPECT_EQ(w.since_impact, 0.0f);
    EXPECT_EQ(w.flash, 1.0f);
    for (const Surface& s : w.common.surfaces) EXPECT_EQ(s.shake, 1.0f);
    // The front runs at 950 DIPs a second until its radius is the width plus 300, which clears the
    // far edge from any impact point: 2220 / 950 is about 2.34 seconds.
    EXPECT_NEAR(until_state_changes(w), (w.common.width + 300.0) / 950.0, 0.05);
    EXPECT_EQ(w.meteor_state, MeteorState::Aftermath);
    EXPECT_TRUE(w.dinos.empty()) << "the blast passed the whole screen";
    EXPECT_GT(w.carcasses.size(), 0u);
    EXPECT_FALSE(w.play(play_id(Play::CallMeteor)));
    EXPECT_NEAR(until_state_changes(w), 34.0, 0.05);
    EXPECT_EQ(w.meteor_state, MeteorState::Repopulate);
    EXPECT_FALSE(w.play(play_id(Play::CallMeteor)));
    const double repopulating = until_state_changes(w);
    EXPECT_GT(repopulating, 6.0);
    EXPECT_EQ(w.meteor_state, MeteorState::Calm);
    // The eggs of the new era for the count 9: eleven queued, those without a place skipped.
    EXPECT_GE(w.eggs.size() + w.dinos.size(), 8u);
    EXPECT_LE(w.eggs.size() + w.dinos.size(), 11u);
    EXPECT_EQ(w.era_secs, 0.0f);
    // The length of the new era is drawn in the first step after the return to Calm, between 14
    // and 24 minutes.
    w.step(1.0f / 60.0f);
    EXPECT_GE(w.era_length, 840.0f);
    EXPECT_LE(w.era_length, 1440.0f);
    EXPECT_TRUE(w.play(play_id(Play::CallMeteor))) << "the new era has begun";
}

TEST(FernithStep, WhatStartsByItself) {
    struct Case {
        const char* what;
        std::uint8_t events, dino_count, mic;
        float idle;
        bool meteor, storm;
    };
    const Case cases[] = {
        {"idle user, events on", 1, 9, 0, 10.0f, true, true},
        {"events off", 0, 9, 0, 10.0f, false, false},
        {"no dinosaurs wanted: no meteor", 1, 0, 0, 10.0f, false, true},
        {"during a call", 1, 9, 1, 10.0f, false, false},
        {"user busy", 1, 9, 0, 2.0f, false, false},
    };
    // Each row but the first changes one input, so a wrong result points at a single gate. The
    // third row shows that the storm and the meteor are gated apart: with no dinosaurs wanted, the
    // storm still comes.
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.settings[Setting::Weather] = 0;
        w.common.inputs.settings[Setting::Events] = c.events;
        w.common.inputs.settings[Setting::Pet] = c.dino_count;
        w.common.inputs.mic_active = c.mic;
        w.common.inputs.idle_secs = c.idle;
        w.step(0.05f);
        EXPECT_EQ(w.storm_secs > 0.0f, c.storm) << c.what << ": a storm begins in the first frames";
        // Makes the era overdue, 2 seconds into a length of 1, so the next step starts the meteor
        // unless a gate holds it back.
        w.era_length = 1.0f;
        w.era_secs = 2.0f;
        w.step(0.05f);
        EXPECT_EQ(w.meteor_state == MeteorState::Incoming, c.meteor) << c.what;
        // Play 3 ignores every gate.
        if (!c.meteor) {
            EXPECT_TRUE(w.play(play_id(Play::CallMeteor))) << c.what;
        }
    }
    // A running meteor goes on through a call.
    World w = quiet_world();
    w.play(play_id(Play::CallMeteor));
    w.common.inputs.mic_active = true;
    // The impact comes 26 + 5 = 31 seconds after the call and the blast lasts about 2.3 more, so
    // at 32 seconds the world must be in the middle of it. A meteor held up by the call would
    // still be in an earlier state.
    for (int i = 0; i < 32 * 60; ++i) w.step(1.0f / 60.0f);
    EXPECT_EQ(w.meteor_state, MeteorState::Blast);
}

TEST(FernithStep, WeatherSettings) {
    World clear = quiet_world();
    clear.common.inputs.settings[Setting::Weather] = 2;
    // A storm is set running by hand, so the dry result comes from the setting and not from a lack
    // of storms.
    clear.storm_secs = 60.0f;
    steps(clear, 600);
    EXPECT_EQ(clear.rain, 0.0f) << "always clear, storm or not";
    World rainy = quiet_world();
    rainy.common.inputs.settings[Setting::Weather] = 1;
    // With events off no storm starts by itself, so the rain that follows comes from the setting
    // alone.
    rainy.common.inputs.settings[Setting::Events] = 0;
    bool flashed = false;
    for (int i = 0; i < 60 * 120; ++i) {
        rainy.step(1.0f / 60.0f);
        // Lightning may have faded again by the last frame, so a flash at any moment of the two
        // minutes is remembered.
        flashed = flashed || rainy.lightning > 0.0f;
    }
    EXPECT_GT(rainy.rain, 0.99f);
    EXPECT_TRUE(flashed) << "constant rain can flash lightning at any time";
    EXPECT_GE(rainy.bolt_x, 0.1f * rainy.common.width);
    EXPECT_LE(rainy.bolt_x, 0.9f * rainy.common.width);
}

TEST(FernithStep, TheBlastStrikesOnlyItsNewBand) {
    World w = quiet_world();
    w.meteor_state = MeteorState::Blast;
    w.meteor_x = 500.0f;
    // One step of 0.01 moves the front by 950 * 0.01 = 9.5, so the band runs from 300 to 309.5.
    // The three dinosaurs stand 150, 305 and 800 from the impact, one on each side of the band and
    // one in it.
    w.blast_radius = 300.0f;
    const std::uint32_t inside = add_dino(w, Species::Triceratops, GROUND_ID, 350.0f).id;  // already passed
    const std::uint32_t band = add_dino(w, Species::Triceratops, GROUND_ID, 805.0f).id;    // 305: in this frame's band
    const std::uint32_t outside = add_dino(w, Species::Triceratops, GROUND_ID, 1300.0f).id;
    w.step(0.01f);  // r1 = 309.5
    EXPECT_NE(w.find_dino(inside), nullptr) << "a dinosaur in the passed zone survives";
    EXPECT_EQ(w.find_dino(band), nullptr);
    EXPECT_NE(w.find_dino(outside), nullptr);
    EXPECT_EQ(w.deaths, 1u);
    ASSERT_EQ(w.carcasses.size(), 1u);
    // The carcass keeps the id of the dinosaur it came from, which tells that the right one died.
    EXPECT_EQ(w.carcasses[0].id, band);
}

TEST(FernithStep, DebrisLandsOnlyWhereATopIsVisible) {
    World w = quiet_world();
    // Window 2's top at y 500 is hidden at x 400 by window 1 above it.
    w.set_windows(std::vector{window(1, 300, 400, 200, 300), window(2, 100, 500, 800, 300)});
    // Marking the ledges as seeded skips their first planting, so the step deals with the debris
    // on bare ledges.
    w.common.surfaces[1].seeded = w.common.surfaces[2].seeded = w.common.surfaces[0].seeded = 1;
    for (const float x : {400.0f, 700.0f}) {
        Particle p;
        p.kind = ParticleKind::Debris;
        p.x = x;
        // In one step of 0.02 a piece falls 400 * 0.02 = 8, from 495 to about 503, and so crosses
        // the top at 500. Both pieces make the same move; just the x differs.
        p.y = 495.0f;
        p.vy = 400.0f;
        p.life = 6.0f;
        w.particles.push_back(p);
    }
    w.step(0.02f);
    // The one at 700 landed on window 2 and burst into dust; the one at 400 falls on.
    std::size_t debris = 0, dust = 0;
    for (const Particle& p : w.particles) {
        debris += p.kind == ParticleKind::Debris ? 1 : 0;
        dust += p.kind == ParticleKind::Dust ? 1 : 0;
    }
    // The landed piece is gone and three pieces of dust have taken its place, while the other is
    // still debris.
    EXPECT_EQ(debris, 1u);
    EXPECT_EQ(dust, 3u);
}

TEST(FernithEra, PopulationPlan) {
    // The plan table of the species plan, by count: species 0 to 4.
    struct Row {
        std::uint8_t count;
        std::array<std::uint64_t, 5> plan;
    };
    const Row rows[] = {{0, {0, 0, 0, 0, 0}},   {1, {0, 0, 1, 0, 0}},   {2, {1, 0, 1, 0, 0}},
                        {3, {1, 0, 1, 0, 1}},   {4, {1, 1, 1, 0, 1}},   {5, {1, 1, 1, 1, 1}},
                        {6, {1, 1, 1, 1, 2}},   {8, {1, 1, 2, 2, 2}},   {9, {2, 1, 2, 2, 2}},
                        {10, {2, 1, 2, 2, 3}},  {12, {2, 2, 3, 2, 3}},  {15, {2, 2, 3, 3, 5}},
                        {20, {3, 3, 4, 4, 6}},  {25, {3, 3, 6, 5, 8}},  {30, {4, 4, 7, 6, 9}},
                        {40, {5, 5, 9, 9, 12}}};
    for (const Row& r : rows)
        for (std::size_t s = 0; s < 5; ++s)
            EXPECT_EQ(population_plan(r.count, static_cast<Species>(s)), r.plan[s]) << int(r.count) << " species " << s;
    // The shares are whole numbers, so rounding could lose or add a dinosaur. For each count from
    // 0 to 40 they must still add up to exactly that count.
    for (std::uint8_t count = 0; count <= 40; ++count) {
        std::uint64_t sum = 0;
        for (std::size_t s = 0; s < 5; ++s) sum += population_plan(count, static_cast<Species>(s));
        EXPECT_EQ(sum, count);
    }
}

TEST(FernithEra, TheNewErasQueue) {
    struct Case {
        std::uint8_t count;
        std::array<std::size_t, 5> eggs;
    };
    // The queue is not simply the plan. For 0 and 1 each species still gets one egg, and for 9 the
    // plan of 2, 1, 2, 2, 2 becomes 2, 1, 3, 2, 3, eleven eggs in all.
    for (const Case c : {Case{0, {1, 1, 1, 1, 1}}, Case{1, {1, 1, 1, 1, 1}}, Case{9, {2, 1, 3, 2, 3}},
                         Case{40, {5, 5, 10, 9, 13}}}) {
        World w = quiet_world();
        w.common.inputs.settings[Setting::Pet] = c.count;
        w.queue_new_era();
        std::array<std::size_t, 5> got{};
        // Counting by species leaves the order of the queue open, so this test does not depend on
        // it.
        for (const Species s : w.era_queue) ++got[species_index(s)];
        EXPECT_EQ(got, c.eggs) << int(c.count);
        EXPECT_EQ(w.arrival_secs, 0.5f);
    }
}

TEST(FernithEra, NewEraClearsAndRepopulates) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 400, 600, 300)});
    // The world runs one frame before anything is added, so the new era has to clear a world that
    // has already started.
    w.step(0.016f);
    add_dino(w, Species::TRex, GROUND_ID, 900.0f);
    w.common.hold = {Held::Dino, w.dinos[0].id};
    w.eggs.push_back(Egg{});
    w.food.push_back(Food{});
    w.common.surfaces[1].scorch = 1.0f;
    // The action is called in the middle of a blast to show that it replaces a running meteor and
    // goes straight to Repopulate.
    w.meteor_state = MeteorState::Blast;
    w.world_action();
    EXPECT_TRUE(w.dinos.empty());
    EXPECT_TRUE(w.eggs.empty());
    EXPECT_TRUE(w.food.empty());
    EXPECT_TRUE(w.carcasses.empty()) << "the remains just made vanish too";
    EXPECT_TRUE(w.common.hold.empty());
    EXPECT_EQ(w.meteor_state, MeteorState::Repopulate);
    EXPECT_EQ(w.since_impact, -1.0f);
    for (const Surface& s : w.common.surfaces) {
        EXPECT_TRUE(s.plants.empty());
        EXPECT_EQ(s.scorch, 0.0f);
        // The flag stays set on purpose: with 0 the ledge would get its first planting again, and
        // ferns would appear at once instead of sprouting one by one.
        EXPECT_EQ(s.seeded, 1) << "ferns come back by sprouting only";
    }
    EXPECT_EQ(w.era_queue.size(), 11u) << "the queue for the count 9";
    EXPECT_GT(w.particles.size(), 0u) << "the dinosaur's remains raised dust";
}

TEST(FernithEra, SpawnSpotsNeedRoom) {
    // The only visible ledge: 60 DIPs of a window top between two windows whose tops lie above
    // the monitor; the three cover the ground.
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 395, 500, 70, 600), window(2, -10, -10, 410, 1100), window(3, 460, -10, 1480, 1100)});
    for (Surface& s : w.common.surfaces) s.seeded = 1;
    ASSERT_EQ(w.common.surfaces[1].spans.size(), 1u);
    EXPECT_FLOAT_EQ(w.common.surfaces[1].spans[0].x1 - w.common.surfaces[1].spans[0].x0, 60.0f);
    ASSERT_TRUE(w.common.surfaces[0].spans.empty());
    // The same 60 DIPs refuse a grown T. rex and accept a grown Pteranodon, so the room needed
    // depends on the species. The Pteranodon starts perched there.
    EXPECT_FALSE(w.spawn_dino(Species::TRex, 1.0f));
    EXPECT_TRUE(w.spawn_dino(Species::Pteranodon, 1.0f));
    EXPECT_EQ(w.dinos.back().state, DinoState::Perch);
    EXPECT_EQ(w.dinos.back().surface, 1u);

    // A grown Longneck is never placed on a window, and spots keep their spacing.
    World open = quiet_world();
    open.set_windows(std::vector{window(1, 100, 400, 1600, 300)});
    // The results are ignored because many of the thirty tries may find no free spot. What counts
    // is that those placed obey the rules below.
    for (int i = 0; i < 30; ++i) open.spawn_dino(Species::Longneck, 0.9f);
    for (int i = 0; i < 30; ++i) open.spawn_dino(Species::Raptor, 0.5f);
    for (int i = 0; i < 30; ++i) open.place_egg(Species::Raptor, 40.0f);
    for (const Dino& d : open.dinos) {
        if (d.species == Species::Longneck) {
            EXPECT_EQ(d.surface, GROUND_ID);
        }
    }
    // Offsets are measured along a surface, so just pairs on the same one are compared: dinosaurs
    // keep 50 apart, and eggs, checked against one another, keep 36.
    for (std::size_t i = 0; i < open.dinos.size(); ++i) {
        for (std::size_t j = i + 1; j < open.dinos.size(); ++j) {
            if (open.dinos[i].surface == open.dinos[j].surface) {
                EXPECT_GE(std::fabs(open.dinos[i].offset - open.dinos[j].offset), 50.0f);
            }
        }
    }
    for (std::size_t i = 0; i < open.eggs.size(); ++i) {
        for (std::size_t j = i + 1; j < open.eggs.size(); ++j) {
            if (open.eggs[i].surface == open.eggs[j].surface) {
                EXPECT_GE(std::fabs(open.eggs[i].offset - open.eggs[j].offset), 36.0f);
            }
        }
    }
}

TEST(FernithEra, TheCapOfDinosaursAndEggs) {
    // The width leaves plenty of free ground, so a refusal below comes from the cap and not from a
    // lack of room.
    World w = quiet_world(8000.0f, 1080.0f);
    // The eggs are pushed in directly, since place_egg would demand spacing. population() counts
    // eggs and dinosaurs together, so eggs alone can reach the cap.
    while (w.population() < MAX_DINOS_AND_EGGS) {
        Egg e;
        e.surface = GROUND_ID;
        e.hatch_secs = 1000.0f;
        w.eggs.push_back(e);
    }
    const std::uint64_t rng = w.common.rng.state;
    EXPECT_FALSE(w.spawn_dino(Species::Raptor, 0.5f));
    EXPECT_FALSE(w.place_egg(Species::Raptor, 30.0f));
    EXPECT_EQ(w.common.rng.state, rng) << "a refusal at the cap draws nothing";
    EXPECT_FALSE(w.play(play_id(Play::LayClutch)));
    EXPECT_FALSE(w.play(play_id(Play::PteranodonFlyover)));
    EXPECT_EQ(w.population(), MAX_DINOS_AND_EGGS);
    // Passers are not counted: the stampede still runs.
    EXPECT_TRUE(w.play(play_id(Play::Stampede)));
}
