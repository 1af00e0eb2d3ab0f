// The stages of the cindral step: the eruption's start, the splash, the pool pass and the
// bumps, the particles, heat and the PC's signals, the volcano and the meteors, surprise
// events and timed plays, auto-play, and the step's own contract.
#include <gtest/gtest.h>

#include <cmath>

#include "cindral_helpers.h"
#include "support/settings_file.h"

namespace {

using namespace cindral_test;
using cindral::EruptionState;

Particle particle(ParticleKind kind, float x, float y, float vx, float vy, float extra = 0.0f) {
    Particle p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.life = 100.0f;
    p.extra = extra;
    return p;
}

// --- the eruption's start and the splash --------------------------------------------------------

// An eruption during an eruption changes nothing, its count included; the volcano stands at 60
// on a monitor 100 DIPs wide; an eruption that places the volcano also schedules the next
// automatic one, instead of leaving it due at once.
TEST(CindralVolcano, EruptStartsOnceAndPlacesTheVolcano) {
    World w = quiet_world(100.0f);
    w.erupt();
    EXPECT_TRUE(w.volcano_placed);
    EXPECT_FLOAT_EQ(w.volcano_x, 60.0f);
    EXPECT_GE(w.eruption_timer, 240.0f);
    EXPECT_LT(w.eruption_timer, 480.0f);
    EXPECT_GE(w.eruption.hold, 11.0f);
    EXPECT_LT(w.eruption.hold, 16.0f);
    w.eruption.elapsed = 2.0f;
    const cindral::Eruption running = w.eruption;
    EXPECT_TRUE(w.play(12));
    EXPECT_EQ(w.eruptions, 1u);
    EXPECT_FLOAT_EQ(w.eruption.elapsed, running.elapsed);
    EXPECT_FLOAT_EQ(w.eruption.hold, running.hold);
    World wide = quiet_world(1920.0f);
    wide.erupt();
    EXPECT_FLOAT_EQ(wide.volcano_x, 0.12f * 1920.0f);
}

// Sparks by strength (2 at 0, 5 at 1.5, 10 for a big one), the flash always; only a pool within
// 6 DIPs whose span holds the point takes the splash; a pool with 10 ripples gets no eleventh;
// at the particle cap the pool still reacts.
TEST(CindralSplash, SparksPoolAndCap) {
    struct Case {
        float strength;
        bool big;
        std::size_t sparks;
    };
    for (const Case c : {Case{0.0f, false, 2}, Case{1.5f, false, 5}, Case{0.4f, true, 10}}) {
        World w = quiet_world();
        w.splash(500.0f, 1080.0f, c.strength, c.big);
        EXPECT_EQ(count(w, ParticleKind::Ember), c.sparks) << c.strength;
        EXPECT_EQ(count(w, ParticleKind::Flash), 1u);
        EXPECT_EQ(count(w, ParticleKind::Drop), c.big ? 3u : 0u);
        EXPECT_EQ(count(w, ParticleKind::Smoke), c.big ? 1u : 0u);
        EXPECT_FLOAT_EQ(w.heat_boost, c.big ? 0.05f : 0.0f);
        ASSERT_EQ(w.common.surfaces[0].ripples.size(), 1u);
        EXPECT_FLOAT_EQ(w.common.surfaces[0].ripples[0].strength, tx::clampf(c.strength, 0.4f, 3.5f));
    }
    World far = quiet_world();
    far.splash(500.0f, 1073.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(far.common.surfaces[0].fill, 0.55f) << "7 DIPs above the floor: no pool";
    EXPECT_EQ(count(far, ParticleKind::Ember), 4u);

    World full = quiet_world();
    full.common.surfaces[0].ripples.assign(10, cindral::Ripple{});
    fill_to_cap(full);
    const std::size_t before = full.particles.size();
    full.splash(500.0f, 1081.0f, 2.0f, true);
    EXPECT_EQ(full.particles.size(), before);
    EXPECT_EQ(full.common.surfaces[0].ripples.size(), 10u);
    EXPECT_FLOAT_EQ(full.common.surfaces[0].fill, 0.65f);
    EXPECT_FLOAT_EQ(full.common.surfaces[0].slosh, 0.2f);
}

// --- the pool pass -------------------------------------------------------------------------------

// No flow, no fill but from a flood; the flow fills at (0.6 + heat) F / 90; the columns follow
// the width.
TEST(CindralLava, FillFollowsTheFlowAndTheFlood) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 500, 36, 300), window(2, 300, 500, 12, 300)});
    w.pool_pass(0.1f, 0.0f, false);
    EXPECT_FLOAT_EQ(w.common.surfaces[0].fill, 0.55f);
    EXPECT_EQ(pool(w, 1).heights.size(), 4u);
    EXPECT_EQ(pool(w, 2).heights.size(), 2u);
    w.pool_pass(0.1f, 0.0f, true);
    EXPECT_NEAR(w.common.surfaces[0].fill, 0.55f + 0.45f * 0.15f, 1e-5f);
    World v = quiet_world();
    v.heat = 0.4f;
    v.pool_pass(0.1f, 9.0f, false);
    EXPECT_NEAR(v.common.surfaces[0].fill, 0.55f + 0.1f, 1e-5f);
}

// Drips: spans narrower than 12 DIPs take none although units are spent; with 8 drips a unit
// is lost; a drip whose spot gets covered goes without falling.
TEST(CindralLava, DripsNeedRoomAndAPlaceToHang) {
    World narrow = quiet_world();
    narrow.set_windows(std::vector{window(2, 80, 400, 120, 300), window(3, 210, 400, 150, 300), window(4, 370, 400, 140, 300),
                                   window(1, 100, 500, 400, 300)});
    ASSERT_EQ(pool(narrow, 1).spans.size(), 2u);
    pool(narrow, 1).drip_acc = 5.5f;
    narrow.pool_pass(0.0f, 0.0f, false);
    EXPECT_TRUE(pool(narrow, 1).drips.empty());
    EXPECT_FLOAT_EQ(pool(narrow, 1).drip_acc, 0.5f);

    World full = quiet_world();
    full.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    pool(full, 1).drips.assign(8, cindral::Drip{200.0f, 1.0f, 1000.0f});
    pool(full, 1).drip_acc = 1.5f;
    full.pool_pass(0.0f, 0.0f, false);
    EXPECT_EQ(pool(full, 1).drips.size(), 8u);
    EXPECT_FLOAT_EQ(pool(full, 1).drip_acc, 0.5f);

    World covered = quiet_world();
    covered.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    pool(covered, 1).drips.push_back(cindral::Drip{50.0f, 5.0f, 30.0f});
    covered.set_windows(std::vector{window(2, 100, 400, 100, 300), window(1, 100, 500, 400, 300)});
    covered.pool_pass(0.01f, 0.0f, false);
    EXPECT_TRUE(pool(covered, 1).drips.empty());
    EXPECT_TRUE(covered.particles.empty());
}

// A window dragged quickly to the right tilts its lava toward the left end, which spills
// there; it swings back when the window stops.
TEST(CindralLava, ADraggedWindowTiltsAndSpills) {
    World w = quiet_world();
    float x = 100.0f, min_tilt = 0.0f;
    std::size_t left_spills = 0;
    w.set_windows(std::vector{window(1, x, 500, 400, 300)});
    pool(w, 1).fill = 1.0f;
    for (int frame = 0; frame < 300; ++frame) {
        w.common.clock += 1.0 / 60.0;
        if (frame < 120) x += 10.0f;
        if (frame % 2 == 0) w.set_windows(std::vector{window(1, x, 500, 400, 300)});
        const std::size_t before = w.particles.size();
        w.forget_vanished_pools(1.0f / 60.0f);
        w.pool_pass(1.0f / 60.0f, 0.0f, false);
        for (std::size_t i = before; i < w.particles.size(); ++i)
            if (w.particles[i].kind == ParticleKind::Drop && w.particles[i].x < pool(w, 1).x) ++left_spills;
        min_tilt = std::min(min_tilt, pool(w, 1).tilt);
    }
    EXPECT_LT(min_tilt, -0.6f);
    EXPECT_GT(left_spills, 0u);
    EXPECT_GT(pool(w, 1).tilt, -0.2f) << "back once the window stops";
}

// A fall starts only at an end whose point is visible, during a flood.
TEST(CindralLava, FallsPourOverVisibleEndsDuringAFlood) {
    World w = quiet_world();
    w.set_windows(std::vector{window(2, 450, 400, 200, 300), window(1, 100, 500, 400, 300)});
    pool(w, 1).fill = 1.0f;
    w.flood = 0.5f;
    w.pool_pass(0.1f, 0.0f, true);
    EXPECT_TRUE(pool(w, 1).falling[0]);
    EXPECT_GT(pool(w, 1).fall_head[0], 0.0f);
    EXPECT_FALSE(pool(w, 1).falling[1]);
    EXPECT_EQ(pool(w, 1).fall_head[1], 0.0f);
    // The flood over, the fall drains and ends with both values at 0.
    for (int i = 0; i < 100; ++i) w.pool_pass(0.1f, 0.0f, false);
    EXPECT_FALSE(pool(w, 1).falling[0]);
    EXPECT_EQ(pool(w, 1).fall_head[0] + pool(w, 1).fall_tail[0], 0.0f);
}

// A window gone for less than 900 s finds its pool, lava included; after 900 s it is gone.
TEST(CindralLava, VanishedPoolsWaitFifteenMinutes) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    pool(w, 1).fill = 0.8f;
    w.set_windows({});
    w.forget_vanished_pools(899.0f);
    ASSERT_NE(w.find_surface(1), nullptr);
    w.set_windows(std::vector{window(1, 600, 300, 400, 300)});
    EXPECT_FLOAT_EQ(pool(w, 1).fill, 0.8f);
    EXPECT_FLOAT_EQ(pool(w, 1).x, 600.0f) << "no lead after an absence";
    w.set_windows({});
    w.forget_vanished_pools(900.0f);
    EXPECT_EQ(w.find_surface(1), nullptr);
    EXPECT_EQ(w.common.surfaces.size(), 1u);
}

// --- pool bumps --------------------------------------------------------------------------------------

// Two windows 2 DIPs apart bump, 3 DIPs apart do not; empty pools do nothing at all; 70 DIPs/s
// is enough.
TEST(CindralBumps, WhoBumps) {
    struct Case {
        float gap, v1, v2, fill;
        bool bumps;
    };
    for (const Case c : {Case{2, 100, -100, 1, true}, Case{3, 100, -100, 1, false}, Case{2, 100, -100, 0.1f, false},
                         Case{0, 70, 0, 1, true}, Case{0, 69, 0, 1, false}}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 100, 500, 300, 300), window(2, 400 + c.gap, 500, 300, 300)});
        pool(w, 1).velocity = {c.v1, 0};
        pool(w, 2).velocity = {c.v2, 0};
        for (Surface& s : w.common.surfaces) s.fill = c.fill;
        w.pool_bumps(0.016f);
        EXPECT_EQ(pool(w, 1).hit_cooldown > 0.0f, c.bumps) << c.gap << " " << c.v1;
        EXPECT_EQ(pool(w, 2).ripples.size(), c.bumps ? 1u : 0u);
        if (!c.bumps) {
            EXPECT_TRUE(w.particles.empty());
        } else {
            // Side by side: the contact is the right end of the overlap, and the pools tilt apart.
            EXPECT_FLOAT_EQ(pool(w, 1).ripples[0].x, 400.0f);
            EXPECT_LT(pool(w, 1).tilt_velocity, 0.0f);
            EXPECT_GT(pool(w, 2).tilt_velocity, 0.0f);
            EXPECT_GE(w.particles.size(), 2u);
            EXPECT_LE(w.particles.size(), 7u);
        }
    }
}

// A pool bumped by two others in one frame takes both bumps; a window dropped on a lower one
// touches it in the middle of their overlap, on the lower pool's line.
TEST(CindralBumps, DoubleBumpsAndDrops) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 400, 500, 300, 300), window(2, 100, 500, 300, 300), window(3, 700, 500, 300, 300)});
    for (Surface& s : w.common.surfaces) s.fill = 1.0f;
    pool(w, 2).velocity = {200, 0};
    pool(w, 3).velocity = {-200, 0};
    w.pool_bumps(0.016f);
    EXPECT_EQ(pool(w, 1).ripples.size(), 2u);

    World drop = quiet_world();
    drop.set_windows(std::vector{window(1, 200, 300, 400, 300), window(2, 100, 500, 600, 300)});
    for (Surface& s : drop.common.surfaces) s.fill = 1.0f;
    pool(drop, 1).velocity = {0, 300};
    drop.pool_bumps(0.016f);
    ASSERT_EQ(pool(drop, 2).ripples.size(), 1u);
    EXPECT_FLOAT_EQ(pool(drop, 2).ripples[0].x, 400.0f);
    for (const Particle& p : drop.particles) EXPECT_NEAR(p.y, 499.0f, 1e-4f);
}

// --- particles -----------------------------------------------------------------------------------

TEST(CindralParticles, CapFollowsThePowerFactor) {
    struct Case {
        float power;
        std::size_t cap;
    };
    for (const Case c : {Case{1.0f, 1400}, Case{0.5f, 700}, Case{0.2f, 560}, Case{NAN, 560}, Case{3.0f, 1400}}) {
        World w = quiet_world();
        w.common.inputs.power_factor = c.power;
        EXPECT_EQ(w.particle_cap(), c.cap) << c.power;
    }
}

// A drop falls past a window top covered at its x and lands on the next pool below; one moving
// up never lands; of two pools at one height the earlier takes it.
TEST(CindralParticles, LandingRules) {
    World w = quiet_world();
    w.set_windows(std::vector{window(2, 250, 400, 100, 300), window(1, 100, 500, 400, 300)});
    w.particles.push_back(particle(ParticleKind::Drop, 300, 490, 0, 100));
    for (int i = 0; i < 60 && count(w, ParticleKind::Drop) > 0; ++i) w.particle_stage(0.02f);
    EXPECT_TRUE(pool(w, 1).ripples.empty()) << "covered there";
    EXPECT_EQ(w.common.surfaces[0].ripples.size(), 1u) << "it landed on the floor";

    World up = quiet_world();
    up.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    up.particles.push_back(particle(ParticleKind::Drop, 450, 505, 0, -400));
    up.particle_stage(0.02f);
    EXPECT_LT(up.particles[0].y, 500.0f);
    EXPECT_EQ(up.particles.size(), 1u) << "crossing upward is no landing";

    World twin = quiet_world();
    twin.set_windows(std::vector{window(1, 100, 500, 400, 300), window(2, 300, 500, 400, 300)});
    twin.particles.push_back(particle(ParticleKind::Drop, 350, 495, 0, 200));
    twin.particle_stage(0.05f);
    EXPECT_EQ(twin.common.surfaces[1].ripples.size(), 1u);
    EXPECT_TRUE(twin.common.surfaces[2].ripples.empty());
}

// A rocket slowing at the top bursts into 36 sparks (a third white-hot) and a flash, fewer at
// the cap; a meteor never bursts and lands with a big splash and an alarm.
TEST(CindralParticles, RocketsBurstAndMeteorsLand) {
    World w = quiet_world();
    w.particles.push_back(particle(ParticleKind::Bomb, 500, 400, 0, -20, cindral::BOMB_ROCKET));
    w.particles.push_back(particle(ParticleKind::Bomb, 900, 400, 0, -20, cindral::BOMB_METEOR));
    w.particle_stage(0.0f);
    EXPECT_EQ(count(w, ParticleKind::Ember), 36u);
    EXPECT_EQ(count(w, ParticleKind::Flash), 1u);
    EXPECT_EQ(std::count_if(w.particles.begin(), w.particles.end(), [](const Particle& p) { return p.extra == 1.0f && p.kind == ParticleKind::Ember; }), 12);
    EXPECT_EQ(count(w, ParticleKind::Bomb), 1u);

    World capped = quiet_world();
    fill_to_cap(capped);
    capped.particles.resize(capped.particles.size() - 11);
    capped.particles.push_back(particle(ParticleKind::Bomb, 500, 400, 0, -20, cindral::BOMB_ROCKET));
    capped.particle_stage(0.0f);
    EXPECT_EQ(count(capped, ParticleKind::Ember), 10u) << "the cap is reached part-way";

    World m = quiet_world();
    put(m, CreatureKind::Drake, 0, 540.0f);
    m.particles.push_back(particle(ParticleKind::Bomb, 500, 1075, 0, 300, cindral::BOMB_METEOR));
    m.particle_stage(0.05f);
    EXPECT_EQ(count(m, ParticleKind::Ember), 10u) << "a big splash";
    EXPECT_GT(m.creatures[0].alert, 0.0f);
    EXPECT_EQ(m.creatures[0].mood, cindral::Mood::Startled);
}

// --- heat, cooling and the PC's signals ----------------------------------------------------------

TEST(CindralClimate, FlowRule) {
    struct Case {
        float speed;
        std::uint8_t focus;
        float idle, flow;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{-1, 0, 0, 0}, Case{1, 1, 180, 0}, Case{1, 1, 179.9f, 0.1f},
                         Case{20, 0, 1000, 2.0f}, Case{400, 1, 5, 40.0f}}) {
        World w = quiet_world();
        w.common.inputs.speed = c.speed;
        w.common.inputs.settings[cindral::Setting::Focus] = c.focus;
        w.common.inputs.idle_secs = c.idle;
        EXPECT_FLOAT_EQ(w.flow_step(0.1f), c.flow) << c.speed << " " << c.idle;
    }
}

// The battery dims the lava below 15 % off the charger, not at 15 % and not without a reading.
TEST(CindralClimate, LowBatteryDims) {
    struct Case {
        float battery;
        bool on_mains;
        bool dims;
    };
    for (const Case c : {Case{0.15f, false, false}, Case{0.149f, false, true}, Case{-1.0f, false, false},
                         Case{0.1f, true, false}}) {
        World w = quiet_world();
        w.common.inputs.battery = c.battery;
        w.common.inputs.on_mains = c.on_mains;
        for (int i = 0; i < 600; ++i) w.climate(0.1f);
        EXPECT_EQ(w.dim > 0.3f, c.dims) << c.battery;
    }
    World cool = quiet_world();
    cool.cool_timer = 25.0f;
    for (int i = 0; i < 240; ++i) cool.climate(0.1f);
    EXPECT_GT(cool.dim, 0.85f) << "cooling to stone";
    World cpu = quiet_world();
    cpu.common.inputs.cpu_load = 1.0f;
    for (int i = 0; i < 100; ++i) cpu.climate(0.1f);
    EXPECT_NEAR(cpu.heat, 1.0f, 1e-3f);
    cpu.common.inputs.cpu_load = -1.0f;
    for (int i = 0; i < 100; ++i) cpu.climate(0.1f);
    EXPECT_NEAR(cpu.heat, 0.40500003f, 1e-3f);
}

// The charger: the first reading only records; plugging in makes the creatures jump, pulling
// it startles them; a battery of -1 leaves the record.
TEST(CindralClimate, ChargerReactions) {
    World w = quiet_world();
    put(w, CreatureKind::Drake, 0, 500.0f);
    w.common.inputs.battery = 0.5f;
    w.common.inputs.on_mains = false;
    w.reactions(0.016f);
    EXPECT_EQ(w.last_on_mains, false);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Idle);
    w.common.inputs.battery = -1.0f;
    w.common.inputs.on_mains = true;
    w.reactions(0.016f);
    EXPECT_EQ(w.last_on_mains, false);
    w.common.inputs.battery = 0.5f;
    w.reactions(0.016f);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Airborne);
    EXPECT_FLOAT_EQ(w.creatures[0].vy, -300.0f);
    EXPECT_FLOAT_EQ(w.heat_boost, 0.45f);
    w.common.inputs.on_mains = false;
    w.reactions(0.016f);
    EXPECT_EQ(w.creatures[0].mood, cindral::Mood::Startled);
}

// Music of 0.02 is silence; the user's return after more than five minutes fires once.
TEST(CindralClimate, MusicAndTheUsersReturn) {
    World w = quiet_world();
    w.common.inputs.sound_level = 0.02f;
    w.music = 2.0f;
    w.reactions(0.1f);
    EXPECT_FLOAT_EQ(w.music, 1.85f);
    put(w, CreatureKind::Salamander, 0, 500.0f).state = CreatureState::Sleep;
    w.common.inputs.idle_secs = 400.0f;
    w.reactions(0.1f);
    w.common.inputs.idle_secs = 0.0f;
    w.reactions(0.1f);
    EXPECT_EQ(w.creatures[0].state, CreatureState::Idle);
    EXPECT_FLOAT_EQ(w.heat_boost, 0.35f);
    w.reactions(0.1f);
    EXPECT_FLOAT_EQ(w.heat_boost, 0.35f) << "once";
    EXPECT_EQ(w.last_idle, 0.0f);
}

// The ash follows the weather; "always clear" still takes the ash of an eruption's blast.
TEST(CindralClimate, AshFollowsTheWeather) {
    struct Case {
        std::uint8_t weather;
        float blast, ashfall, target;
    };
    for (const Case c : {Case{1, 0, 0, 1.0f}, Case{2, 0, 20, 0.0f}, Case{2, 30, 0, 0.6f}, Case{0, 0, 20, 0.8f},
                         Case{0, 30, 0, 0.8f}, Case{0, 0, 0, 0.0f}}) {
        World w = quiet_world();
        w.common.inputs.settings[cindral::Setting::Weather] = c.weather;
        w.blast_timer = c.blast;
        w.ashfall_timer = c.ashfall;
        for (int i = 0; i < 100; ++i) w.ash_stage(0.1f);
        EXPECT_NEAR(w.ash, c.target, 0.01f) << int(c.weather) << " " << c.blast;
    }
}

// --- the volcano and the meteors -------------------------------------------------------------------

// The automatic eruption waits for 8 s of idleness, and only while events are on; the frame
// that starts it also advances it.
TEST(CindralVolcano, AutomaticEruptions) {
    World off = quiet_world();
    off.common.inputs.idle_secs = 100.0f;
    for (int i = 0; i < 6000; ++i) off.volcano_stage(0.1f);
    EXPECT_EQ(off.eruptions, 0u);
    EXPECT_GT(count(off, ParticleKind::Smoke), 0u) << "it still smokes";

    World w = quiet_world();
    w.common.inputs.settings[cindral::Setting::Events] = 1;
    w.common.inputs.idle_secs = 0.0f;
    w.volcano_stage(0.1f);
    w.eruption_timer = 0.05f;
    w.volcano_stage(0.1f);
    w.volcano_stage(0.1f);
    EXPECT_EQ(w.eruptions, 0u);
    EXPECT_LT(w.eruption_timer, 0.0f);
    w.common.inputs.idle_secs = 8.0f;
    w.volcano_stage(0.1f);
    EXPECT_EQ(w.eruptions, 1u);
    EXPECT_FLOAT_EQ(w.eruption.elapsed, 0.1f);
    EXPECT_GE(w.eruption_timer, 240.0f);
}

// The fan of 14 bombs and the flash come once per eruption, whatever the frame time; the
// eruption ends after 7 + hold + 4.5 s.
TEST(CindralVolcano, TheBlastFanComesOnce) {
    for (const float dt : {1.0f / 60.0f, 0.1f}) {
        World w = quiet_world();
        w.erupt();
        std::size_t fan = 0, frames = 0;
        while (w.eruption.state == EruptionState::Erupting && frames < 10000) {
            const std::size_t before = w.particles.size();
            w.volcano_stage(dt);
            for (std::size_t i = before; i < w.particles.size(); ++i)
                fan += w.particles[i].kind == ParticleKind::Bomb && w.particles[i].life == 9.0f ? 1 : 0;
            ++frames;
        }
        EXPECT_EQ(fan, 14u) << dt;
        EXPECT_FLOAT_EQ(w.blast_timer, 70.0f);
        EXPECT_NEAR(static_cast<float>(frames) * dt, 7.0f + w.eruption.hold + 4.5f, 2.0f * dt);
    }
}

// A 12 s shower at 60 frames per second brings about 38 meteors, each counted.
TEST(CindralVolcano, MeteorShower) {
    World w = quiet_world();
    ASSERT_TRUE(w.play(13));
    for (int i = 0; i < 721; ++i) w.meteor_stage(1.0f / 60.0f);
    EXPECT_GE(w.meteors, 26u);
    EXPECT_LE(w.meteors, 51u);
    EXPECT_EQ(count(w, ParticleKind::Bomb), w.meteors);
    EXPECT_LE(w.meteor_timer, 0.0f);
}

// --- surprise events and timed plays -------------------------------------------------------------------

TEST(CindralEvents, NightFactor) {
    struct Case {
        float hour, night;
    };
    for (const Case c : {Case{12, 0}, Case{19, 0.5f}, Case{6, 0.5f}, Case{23, 1}, Case{3, 1}, Case{-1, 1}, Case{25, 1},
                         Case{18, 0}, Case{7, 0}, Case{20, 1}, Case{5, 1}, Case{NAN, 1}}) {
        EXPECT_FLOAT_EQ(cindral::night_factor(c.hour), c.night) << c.hour;
    }
}

// With events off no surprise ever comes, but the first timer is still set.
TEST(CindralEvents, EventsOffStillSetTheFirstTimer) {
    World w = quiet_world();
    w.common.inputs.idle_secs = 100.0f;
    w.surprise_events(0.1f);
    EXPECT_TRUE(w.events_started);
    EXPECT_GE(w.event_timer, 90.0f);
    EXPECT_LT(w.event_timer, 180.0f);
    for (int i = 0; i < 20000; ++i) w.surprise_events(0.1f);
    EXPECT_EQ(w.meteor_timer + w.flood_timer + w.ashfall_timer, 0.0f);
    EXPECT_TRUE(w.bats.empty() && w.shooting_stars.empty());
    w.common.inputs.settings[cindral::Setting::Events] = 1;
    std::size_t surprises = 0;
    for (int i = 0; i < 20000; ++i) {
        const float timer = w.event_timer;
        w.surprise_events(0.1f);
        surprises += w.event_timer > timer ? 1 : 0;
    }
    EXPECT_GE(surprises, 3u);
}

// A bubble over a pool narrower than 12 DIPs sits 6 DIPs from its left end, and is not blown
// when that point is hidden; bubbles go on rising after the play ends.
TEST(CindralEvents, BlownBubbles) {
    for (const bool hidden : {false, true}) {
        World w = quiet_world();
        std::vector<tx::WindowRect> list;
        if (hidden) list.push_back(window(2, 505, -5, 300, 400));  // its own top is off the screen
        // Pool 1 is the only visible top: the floor lies under it and under two windows beside
        // it whose tops are off the screen.
        list.push_back(window(1, 500, 300, 10, 800));
        list.push_back(window(3, -10, -5, 510, 1200));
        list.push_back(window(4, 510, -5, 1420, 1200));
        w.set_windows(list);
        w.bubble_timer = 5.0f;
        w.bubble_stage(0.5f);
        if (hidden) {
            EXPECT_TRUE(w.blown_bubbles.empty());
            continue;
        }
        ASSERT_EQ(w.blown_bubbles.size(), 1u);
        const cindral::BlownBubble& b = w.blown_bubbles[0];
        EXPECT_NEAR(b.x, 506.0f + std::sin(1.4f * 0.5f + b.phase) * 7.0f, 1e-3f) << "blown 6 DIPs in, then moved";
        w.bubble_timer = 0.0f;
        const float y = w.blown_bubbles[0].y;
        w.bubble_stage(0.1f);
        EXPECT_LT(w.blown_bubbles[0].y, y);
    }
    // Popped by the pointer: it bursts then and again when removed, three embers each.
    World p = quiet_world();
    p.blown_bubbles.push_back(cindral::BlownBubble{500, 500, 4, -30, 0, 5, 0});
    p.common.pointer.seen = true;
    p.common.pointer.x = 500;
    p.common.pointer.y = 500;
    p.bubble_stage(0.0f);
    EXPECT_TRUE(p.blown_bubbles.empty());
    EXPECT_EQ(count(p, ParticleKind::Ember), 6u);
}

// A party spot whose window has gone spouts nothing while the others go on; the spots go at
// the party's end.
TEST(CindralEvents, PartyFountains) {
    World w = quiet_world();
    w.party_timer = 5.0f;
    w.party_spots = {{99, 10.0f}, {0, 500.0f}};
    w.party_stage(0.1f);
    EXPECT_EQ(count(w, ParticleKind::Drop), 1u);
    EXPECT_EQ(count(w, ParticleKind::Ember), 1u);
    for (const Particle& p : w.particles) EXPECT_FLOAT_EQ(p.x, 500.0f);
    w.party_stage(5.0f);
    EXPECT_TRUE(w.party_spots.empty());
}

// --- auto-play ---------------------------------------------------------------------------------------

// Two creatures at 23:00 offer 13 plays, less the one auto-play started last.
TEST(CindralAutoplay, Candidates) {
    struct Case {
        int creatures;
        float hour;
        std::uint8_t last;
        std::size_t n;
    };
    for (const Case c : {Case{2, 23, 0, 13}, Case{2, 23, 3, 12}, Case{1, 12, 0, 11}, Case{0, 12, 9, 6}, Case{0, 19.5f, 0, 8}}) {
        World w = quiet_world();
        if (c.creatures >= 1) put(w, CreatureKind::Drake, 0, 300);
        if (c.creatures >= 2) put(w, CreatureKind::Salamander, 0, 900);
        w.common.inputs.hour = c.hour;
        w.autoplay.last = c.last;
        std::uint8_t list[16];
        const std::size_t n = w.autoplay_candidates(list);
        EXPECT_EQ(n, c.n) << c.creatures << " " << c.hour;
        for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(list[i] != c.last && list[i] != 7 && list[i] != 14);
    }
}

// An attempt on a busy scene, during a call, with music or a user typing is skipped, and the
// next comes 90 to 200 s later; on a quiet one a play starts.
TEST(CindralAutoplay, OnlyOnAQuietScene) {
    struct Case {
        std::uint8_t mic;
        bool music;
        float idle;
        bool plays;
    };
    for (const Case c : {Case{1, false, 20, false}, Case{0, true, 20, false}, Case{0, false, 5, false}, Case{0, false, 20, true}}) {
        World w = quiet_world();
        w.common.inputs.autoplay = true;
        w.common.inputs.mic_active = c.mic;
        w.music_on = c.music;
        w.common.inputs.idle_secs = c.idle;
        w.autoplay_stage(0.1f);
        EXPECT_GE(w.autoplay.timer, 90.0f);
        EXPECT_LT(w.autoplay.timer, 200.0f);
        EXPECT_EQ(w.autoplay.last != 0, c.plays);
    }
    World off = quiet_world();
    off.autoplay.timer = -5.0f;
    off.autoplay_stage(0.1f);
    EXPECT_FLOAT_EQ(off.autoplay.timer, 15.0f);
}

// --- the step ---------------------------------------------------------------------------------------

// A stall of 0.5 s steps like 0.1 s, a negative or NaN frame time like 0: the same draws and the
// same world; a desktop without windows steps too.
TEST(CindralStep, FrameTimeIsClamped) {
    struct Case {
        float dt, same_as;
    };
    for (const Case c : {Case{0.5f, 0.1f}, Case{-1.0f, 0.0f}, Case{NAN, 0.0f}, Case{INFINITY, 0.1f}}) {
        World a = quiet_world(), b = quiet_world();
        for (World* w : {&a, &b}) {
            w->common.inputs.settings[cindral::Setting::Pet] = 3;
            w->set_windows(std::vector{window(1, 100, 500, 400, 300)});
        }
        for (int i = 0; i < 30; ++i) {
            a.step(c.dt);
            b.step(c.same_as);
        }
        EXPECT_EQ(a.common.rng, b.common.rng) << c.dt;
        EXPECT_EQ(a.common.clock, b.common.clock);
        EXPECT_EQ(a.particles.size(), b.particles.size());
        EXPECT_EQ(a.common.surfaces[0].fill, b.common.surfaces[0].fill);
        EXPECT_EQ(world_fault(a), "");
    }
    World bare = World::create(1920.0f, 1080.0f, 3);
    for (int i = 0; i < 600; ++i) bare.step(0.1f);
    EXPECT_EQ(world_fault(bare), "");
    EXPECT_EQ(bare.creatures.size(), 2u);
}

// The same seed and inputs give the same draws, stage by stage: two worlds fed alike stay alike.
TEST(CindralStep, SameSeedSameInputsSameWorld) {
    World a = World::create(1920.0f, 1080.0f, 11), b = World::create(1920.0f, 1080.0f, 11);
    tx::FrameInputs in;
    in.settings = tx::default_settings(cindral::ROW.settings);
    in.speed = 400.0f;
    in.idle_secs = 30.0f;
    for (int frame = 0; frame < 3000; ++frame) {
        for (World* w : {&a, &b}) {
            if (frame % 2 == 0) {
                const float x = 200.0f + 3.0f * static_cast<float>(frame % 200);
                w->set_windows(std::vector{window(1, x, 400, 500, 300), window(2, 900, 600, 600, 300)});
                tx::set_inputs(*w, in);
            }
            if (frame % 500 == 100) w->play(static_cast<std::uint32_t>(1 + (frame / 500) % 16));
            w->step(1.0f / 60.0f);
        }
    }
    EXPECT_EQ(a.common.rng, b.common.rng);
    EXPECT_EQ(a.particles.size(), b.particles.size());
    ASSERT_EQ(a.creatures.size(), b.creatures.size());
    for (std::size_t i = 0; i < a.creatures.size(); ++i) {
        EXPECT_EQ(a.creatures[i].x, b.creatures[i].x);
        EXPECT_EQ(a.creatures[i].state, b.creatures[i].state);
    }
}

}  // namespace
