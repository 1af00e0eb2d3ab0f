// The creature update, hunting and fights, and flight, falls and climbs: the population and
// its count, eggs, riding and leaving windows, keeping apart, sleep, blows, encounters, the big
// fight by its roll, the Pteranodon, throws, falls out of the monitor and climbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fernith_helpers.h"

using namespace fernith;
using fernith_test::add_dino;
using fernith_test::quiet_world;
using fernith_test::steps;
using fernith_test::window;

namespace {

std::size_t count_of(const World& w, Species s) {
    return static_cast<std::size_t>(
        std::count_if(w.dinos.begin(), w.dinos.end(), [&](const Dino& d) { return d.species == s && !d.passing; }));
}

}  // namespace

TEST(FernithCreatures, TheCountSettingEmptiesAndRefills) {
    World w = quiet_world();
    w.populated = 0;
    w.population_check_secs = 0.0f;
    w.set_windows(std::vector{window(1, 100, 400, 700, 300), window(2, 1000, 500, 700, 300)});
    steps(w, 30);
    EXPECT_EQ(w.dinos.size(), 9u) << "the first population after 0.3 s";
    for (const Species s : POPULATION_ORDER) {
        // The first of each species is an adult, the others young.
        std::size_t adults = 0;
        for (const Dino& d : w.dinos) adults += d.species == s && d.growth >= 0.85f ? 1 : 0;
        EXPECT_EQ(adults, population_plan(9, s) > 0 ? 1u : 0u);
    }
    w.common.hold = {Held::Dino, w.dinos[0].id};
    w.common.inputs.settings[Setting::Pet] = 0;
    w.step(1.0f / 60.0f);
    EXPECT_TRUE(w.dinos.empty());
    EXPECT_TRUE(w.eggs.empty());
    EXPECT_TRUE(w.common.hold.empty()) << "the held dinosaur left the world: nothing is held";
    w.common.inputs.settings[Setting::Pet] = 9;
    w.step(1.0f / 60.0f);
    EXPECT_EQ(w.dinos.size(), 9u);
}

TEST(FernithCreatures, LoweringTheCountTakesEggsFirstAndSparesTheBusy) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 400, 1700, 300)});
    w.common.inputs.settings[Setting::Pet] = 20;  // plan: 6 raptors
    w.last_dino_count = 20;
    for (int i = 0; i < 5; ++i) add_dino(w, Species::Raptor, GROUND_ID, 100.0f + 150.0f * static_cast<float>(i));
    w.dinos[0].in_fight = true;
    w.dinos[1].state = DinoState::Carried;
    w.dinos[2].passing = true;
    for (int i = 0; i < 3; ++i) w.place_egg(Species::Raptor, 1000.0f);
    const std::size_t eggs = w.eggs.size();
    ASSERT_GE(eggs, 2u);
    w.common.inputs.settings[Setting::Pet] = 9;  // plan: 2 raptors
    w.step(0.001f);
    // 4 + eggs present (the passer does not count): the eggs go first, then the newest free one.
    const std::size_t raptors = count_of(w, Species::Raptor);
    EXPECT_TRUE(w.eggs.empty() || w.eggs.size() + 4 == 2);
    EXPECT_NE(w.find_dino(0), nullptr);
    EXPECT_NE(w.find_dino(1), nullptr);
    EXPECT_NE(w.find_dino(2), nullptr);
    EXPECT_EQ(raptors, 2u + (eggs > 0 ? 0u : 0u)) << "the fighter and the carried one stay";
}

TEST(FernithCreatures, EggsAreLaidAndLost) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 400, 700, 300)});
    w.population_check_secs = 0.0f;
    w.common.inputs.settings[Setting::Pet] = 12;  // two Longnecks planned
    w.last_dino_count = 12;
    const std::uint32_t parent = add_dino(w, Species::Longneck, GROUND_ID, 1400.0f).id;
    w.find_dino(parent)->hunger = 0.9f;
    w.find_dino(parent)->lay_cooldown = 0.0f;
    w.step(0.01f);
    EXPECT_EQ(w.find_dino(parent)->lay_cooldown, 150.0f) << "the cooldown starts anyway";
    std::size_t longneck_eggs = 0;
    for (const Egg& e : w.eggs) longneck_eggs += e.species == Species::Longneck ? 1 : 0;
    EXPECT_EQ(longneck_eggs, 0u) << "a hungry parent does not lay";
    // Short of the plan for more than 70 s: an egg at a random place.
    for (int i = 0; i < 760; ++i) w.step(0.1f);
    longneck_eggs = 0;
    for (const Egg& e : w.eggs) longneck_eggs += e.species == Species::Longneck ? 1 : 0;
    EXPECT_GE(longneck_eggs, 1u);

    // An egg on a window that another window comes to cover is lost; the ground's is not.
    World c = quiet_world();
    c.set_windows(std::vector{window(1, 100, 400, 700, 300)});
    Egg on_window{1, 300.0f, 400.0f, 400.0f, 50.0f, 0, 0, 10.0f, Species::Raptor};
    Egg on_ground{GROUND_ID, 1500.0f, 1500.0f, 1080.0f, 50.0f, 0, 0, 10.0f, Species::Raptor};
    c.eggs = {on_window, on_ground};
    c.step(0.01f);
    EXPECT_EQ(c.eggs.size(), 2u);
    c.set_windows(std::vector{window(2, 300, 300, 300, 500), window(1, 100, 400, 700, 300)});
    c.step(0.01f);
    ASSERT_EQ(c.eggs.size(), 1u);
    EXPECT_EQ(c.eggs[0].surface, GROUND_ID);
}

TEST(FernithCreatures, RidingLeavingAndThrownOffWindows) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 400, 700, 300)});
    const std::uint32_t rider = add_dino(w, Species::Triceratops, 1, 400.0f).id;
    const std::uint32_t sleeper = add_dino(w, Species::Raptor, 1, 600.0f, 0.5f).id;
    w.find_dino(sleeper)->state = DinoState::Asleep;
    w.find_dino(sleeper)->state_secs = 100.0f;
    w.find_dino(sleeper)->energy = 0.5f;  // tired: it sleeps on by day
    w.step(0.05f);
    // Slowly dragged: it rides along.
    w.set_windows(std::vector{window(1, 120, 400, 700, 300)});
    w.step(0.05f);
    EXPECT_NEAR(w.find_dino(rider)->x, 420.0f, 1.0f);
    EXPECT_EQ(w.find_dino(rider)->state, DinoState::Idle);
    // Fast (over 900 DIPs/s): everyone awake is thrown off.
    w.set_windows(std::vector{window(1, 220, 400, 700, 300)});
    w.step(0.05f);
    EXPECT_EQ(w.find_dino(rider)->state, DinoState::Airborne);
    EXPECT_GT(w.find_dino(rider)->vx, 0.0f);
    EXPECT_EQ(w.find_dino(sleeper)->state, DinoState::Asleep);
    // Closed under it: it falls.
    w.window_closed(1);
    w.step(0.05f);
    EXPECT_EQ(w.find_dino(sleeper)->state, DinoState::Airborne);
    for (int i = 0; i < 120; ++i) w.step(1.0f / 60.0f);
    for (const Dino& d : w.dinos) {
        EXPECT_EQ(d.surface, GROUND_ID);
        EXPECT_EQ(d.y, w.common.ground_y) << "landed on the ground line";
    }
}

TEST(FernithCreatures, KeepingApartAndWaking) {
    World w = quiet_world();
    const std::uint32_t a = add_dino(w, Species::Triceratops, GROUND_ID, 500.0f).id;
    const std::uint32_t b = add_dino(w, Species::Triceratops, GROUND_ID, 500.0f).id;
    steps(w, 30);
    EXPECT_LT(w.find_dino(a)->x, w.find_dino(b)->x) << "the lower id goes left";
    EXPECT_GT(w.find_dino(b)->x - w.find_dino(a)->x, 10.0f);

    struct Case {
        float hour, idle, energy;
        bool sleeps_on;
    };
    for (const Case c : {Case{12, 0, 0.9f, false}, Case{12, 0, 0.7f, true}, Case{12, 700, 0.9f, true}, Case{23, 0, 0.95f, true}}) {
        World s = quiet_world();
        s.common.inputs.hour = c.hour;
        s.common.inputs.idle_secs = c.idle;
        Dino& d = add_dino(s, Species::TRex, GROUND_ID, 800.0f);
        d.state = DinoState::Asleep;
        d.state_secs = 20.0f;
        d.energy = c.energy;
        s.step(0.01f);
        EXPECT_EQ(s.dinos[0].state == DinoState::Asleep, c.sleeps_on) << c.hour << " " << c.idle << " " << c.energy;
    }
}

TEST(FernithFights, Blows) {
    World w = quiet_world();
    const std::uint32_t prey = add_dino(w, Species::Triceratops, GROUND_ID, 500.0f, 0.2f).id;
    const std::uint32_t other_hunter = add_dino(w, Species::Raptor, GROUND_ID, 300.0f).id;
    w.find_dino(other_hunter)->intent = Intent::Hunt;
    w.find_dino(other_hunter)->target = prey;
    w.pending_hits.push_back({prey, 2.0f, 600.0f, 99, false});
    w.step(0.01f);
    ASSERT_NE(w.find_dino(prey), nullptr);
    EXPECT_FLOAT_EQ(w.find_dino(prey)->health, 0.18f) << "a non-lethal blow never kills";
    EXPECT_EQ(w.find_dino(prey)->facing, 1.0f) << "it faces the attacker";
    // A lethal blow kills and leaves a carcass the same frame; a second blow in the frame is dropped.
    w.pending_hits.push_back({prey, 0.5f, 600.0f, 99, true});
    w.pending_hits.push_back({prey, 0.5f, 600.0f, 99, true});
    w.step(0.01f);
    EXPECT_EQ(w.find_dino(prey), nullptr);
    ASSERT_EQ(w.carcasses.size(), 1u);
    EXPECT_EQ(w.carcasses[0].id, prey);
    EXPECT_EQ(w.hunts, 1u);
    EXPECT_EQ(w.deaths, 1u);
    EXPECT_EQ(w.find_dino(other_hunter)->intent, Intent::None) << "every hunter aimed at it gives up";
    // The 25th carcass pushes out the first.
    World c = quiet_world();
    for (std::uint32_t i = 0; i < 25; ++i) {
        Dino d;
        d.id = i;
        d.x = 40.0f * static_cast<float>(i);
        d.y = c.common.ground_y;
        c.leave_carcass(d, false);
    }
    ASSERT_EQ(c.carcasses.size(), MAX_CARCASSES);
    EXPECT_EQ(c.carcasses.front().id, 1u);
}

TEST(FernithFights, Encounters) {
    // Rivals with hunting off: the first roars the second away; they do not meet again for 24 s.
    World w = quiet_world();
    w.common.inputs.idle_secs = 100.0f;
    const std::uint32_t tri = add_dino(w, Species::Triceratops, GROUND_ID, 800.0f).id;
    const std::uint32_t rex = add_dino(w, Species::TRex, GROUND_ID, 830.0f).id;
    w.step(0.01f);
    EXPECT_EQ(w.fight.phase, FightPhase::None);
    EXPECT_EQ(w.find_dino(rex)->state, DinoState::Roar) << "the meat-eater is the first";
    EXPECT_EQ(w.find_dino(tri)->intent, Intent::WalkTo);
    EXPECT_NEAR(w.find_dino(tri)->target_x, 800.0f - 120.0f, 1.0f) << "120 from where it stood, away from the first";
    ASSERT_EQ(w.pair_cooldowns.size(), 1u);
    const float secs = w.pair_cooldowns[0].secs;
    EXPECT_NEAR(secs, 24.0f, 0.02f);
    w.find_dino(tri)->intent = Intent::None;
    w.find_dino(rex)->state = DinoState::Idle;
    w.step(0.01f);
    EXPECT_EQ(w.find_dino(tri)->intent, Intent::None) << "met: nothing happens again";
    // With hunting on and the user away, rivals that meet start the big fight now and then.
    int fights = 0;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        World f = quiet_world();
        f.common.rng.state ^= seed * 0x9E3779B97F4A7C15ull;
        f.common.inputs.settings[Setting::Wildlife] = 1;
        f.common.inputs.idle_secs = 100.0f;
        add_dino(f, Species::Triceratops, GROUND_ID, 800.0f);
        add_dino(f, Species::TRex, GROUND_ID, 830.0f);
        f.step(0.01f);
        fights += f.fight.phase != FightPhase::None ? 1 : 0;
    }
    EXPECT_GT(fights, 10);
    EXPECT_LT(fights, 34);
}

namespace {

// The play's fight with its roll fixed, run to its end.
World fought(float roll) {
    World w = quiet_world();
    w.play(play_id(Play::TRexVsTriceratops));
    w.fight.roll = roll;
    for (int i = 0; i < 60 * 40 && w.fight.phase != FightPhase::None; ++i) w.step(1.0f / 60.0f);
    return w;
}

}  // namespace

TEST(FernithFights, TheBigFightByItsRoll) {
    struct Case {
        float roll;
        std::optional<Species> winner;
    };
    for (const Case c : {Case{0.1f, Species::TRex}, Case{0.4f, Species::Triceratops}, Case{0.79f, Species::Triceratops},
                         Case{0.8f, std::nullopt}}) {
        const World w = fought(c.roll);
        EXPECT_EQ(w.fight.phase, FightPhase::None) << c.roll;
        EXPECT_EQ(w.fights_ended, 1u) << c.roll;
        EXPECT_EQ(w.last_winner, c.winner) << c.roll;
        for (const Dino& d : w.dinos) {
            EXPECT_FALSE(d.in_fight);
            EXPECT_FALSE(d.locked);
            if (!c.winner || d.species != *c.winner) {
                EXPECT_GT(d.limp_secs, 0.0f) << "the loser limps, both do after a draw";
                EXPECT_GE(d.health, 0.35f);
            }
        }
    }
    // A fighter carried away ends it at once, with no winner and no counter change.
    World w = quiet_world();
    w.play(play_id(Play::TRexVsTriceratops));
    steps(w, 30);
    w.common.hold = {Held::Dino, w.fight.b};
    steps(w, 2);
    EXPECT_EQ(w.fight.phase, FightPhase::None);
    EXPECT_EQ(w.fights_ended, 0u);
    EXPECT_FALSE(w.last_winner);
}

// Catches the pair of a running fight that play 6 left with in_fight for good: no behaviour and
// no ground rules, standing on a window that has closed and walking in place in mid-air. The
// big fight first ends the running one without an outcome, as carrying a fighter away does.
TEST(FernithFights, TheBigFightEndsTheRunningOne) {
    World w = quiet_world();
    w.set_windows(std::vector{window(5, 100, 600, 800, 300)});
    const std::uint32_t raptor = add_dino(w, Species::Raptor, 5, 300.0f).id;
    const std::uint32_t longneck = add_dino(w, Species::Longneck, 5, 600.0f, 0.4f).id;
    w.begin_fight(*w.find_dino(raptor), *w.find_dino(longneck));
    steps(w, 30);
    ASSERT_TRUE(w.play(play_id(Play::TRexVsTriceratops)));
    for (const std::uint32_t id : {raptor, longneck}) {
        EXPECT_FALSE(w.find_dino(id)->in_fight) << "freed at once";
        EXPECT_EQ(w.find_dino(id)->think_secs, 3.0f);
    }
    EXPECT_EQ(w.fights_ended, 0u) << "no outcome for the running fight";
    for (int i = 0; i < 60 * 40 && w.fight.phase != FightPhase::None; ++i) w.step(1.0f / 60.0f);
    ASSERT_EQ(w.fight.phase, FightPhase::None);
    w.window_closed(5);
    steps(w, 5 * 60);
    for (const std::uint32_t id : {raptor, longneck}) {
        const Dino* d = w.find_dino(id);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->in_fight);
        EXPECT_GT(d->y, 600.0f + 1.0f) << "it fell from the closed window";
    }
}

TEST(FernithFights, CorneredAndFleeing) {
    // A Triceratops at the end of a short window top, frightened: with fear below 5 it turns on
    // the Raptor beside it; with more it leaps or cowers.
    for (const float fear : {2.0f, 6.0f}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 600, 500, 300, 300)});
        const std::uint32_t tri = add_dino(w, Species::Triceratops, 1, 880.0f).id;
        const std::uint32_t raptor = add_dino(w, Species::Raptor, 1, 800.0f, 0.5f).id;
        Dino& d = *w.find_dino(tri);
        d.fear_secs = fear;
        d.fright_secs = 1.0f;
        d.threat = {600.0f, 500.0f};
        d.jump_cooldown = 5.0f;
        w.step(0.01f);
        const Dino& after = *w.find_dino(tri);
        if (fear < 5.0f) {
            EXPECT_EQ(after.intent, Intent::FightBack);
            EXPECT_EQ(after.target, raptor);
            EXPECT_FALSE(after.spar);
        } else {
            EXPECT_EQ(after.intent, Intent::None);
            EXPECT_EQ(after.state, DinoState::Recoil) << "no leap while the jump cools down: it cowers";
        }
    }
}

TEST(FernithFlight, PteranodonsTakeOffFromFastWindowsAndTheMeteor) {
    // One visible top: window 1, across the monitor (the ground lies under a window behind it,
    // whose top window 1 hides).
    World w = quiet_world();
    auto desk = [](float x) { return std::vector{window(1, x - 110, 400, 1940, 300), window(9, -10, 450, 1940, 700)}; };
    w.set_windows(desk(100.0f));
    w.step(0.02f);
    ASSERT_TRUE(w.spawn_dino(Species::Pteranodon, 1.0f));
    const std::uint32_t id = w.dinos.back().id;
    const Spot spot = *w.dinos.back().perch;
    EXPECT_EQ(spot.surface, 1u);
    w.dinos.back().state_secs = 100.0f;
    w.set_windows(desk(102.0f));
    w.step(0.02f);
    EXPECT_EQ(w.find_dino(id)->state, DinoState::Perch) << "a slow window carries it";
    w.set_windows(desk(150.0f));  // 48 DIPs in 0.02 s
    w.step(0.02f);
    EXPECT_EQ(w.find_dino(id)->state, DinoState::Fly);
    EXPECT_FALSE(w.find_dino(id)->perch) << "it gave up its spot";

    World m = quiet_world();
    m.set_windows(std::vector{window(1, 100, 400, 700, 300)});
    m.step(0.02f);
    for (int i = 0; i < 3; ++i) m.spawn_dino(Species::Pteranodon, 1.0f);
    for (Dino& d : m.dinos) d.state_secs = 100.0f;
    m.play(play_id(Play::CallMeteor));
    m.step(0.02f);
    for (const Dino& d : m.dinos) {
        EXPECT_EQ(d.state, DinoState::Fly);
        EXPECT_EQ(d.flight_target.x, d.x < m.common.width / 2.0f ? -200.0f : m.common.width + 200.0f) << "toward the nearer side";
    }
}

TEST(FernithFlight, ThrownFallingAndClimbing) {
    // A throw against the monitor's side bounces back at 0.3 of its speed.
    World w = quiet_world();
    Dino& d = add_dino(w, Species::Raptor, GROUND_ID, 20.0f);
    d.state = DinoState::Airborne;
    d.y = 500.0f;
    d.vx = -400.0f;
    w.step(0.05f);
    EXPECT_EQ(w.dinos[0].x, 8.0f);
    EXPECT_FLOAT_EQ(w.dinos[0].vx, 120.0f);

    // It falls through the top it jumped from while no_catch lasts.
    World j = quiet_world();
    j.set_windows(std::vector{window(1, 100, 500, 700, 300)});
    Dino& jumper = add_dino(j, Species::Raptor, 1, 400.0f, 0.5f);
    jumper.state = DinoState::Airborne;
    jumper.y = 495.0f;
    jumper.vy = 300.0f;
    jumper.left_surface = 1;
    jumper.no_catch_secs = 0.2f;
    j.step(0.05f);
    EXPECT_EQ(j.dinos[0].state, DinoState::Airborne);
    EXPECT_GT(j.dinos[0].y, 500.0f);

    // Out of the monitor: placed at a random spot for its species.
    World out = quiet_world();
    Dino& lost = add_dino(out, Species::TRex, GROUND_ID, 500.0f);
    lost.state = DinoState::Airborne;
    lost.y = out.common.height + 50.0f;
    lost.vy = 300.0f;
    out.step(0.02f);
    EXPECT_EQ(out.dinos[0].state, DinoState::Idle);
    EXPECT_EQ(out.dinos[0].y, out.common.ground_y);

    // No spot anywhere: it waits just below the screen, falling no faster than the terminal speed,
    // and is placed as soon as a spot shows.
    World none = quiet_world();
    none.set_windows(std::vector{window(1, -10, -10, 1940, 1100)});
    Dino& waiting = add_dino(none, Species::TRex, GROUND_ID, 500.0f);
    waiting.state = DinoState::Airborne;
    waiting.y = 1000.0f;
    for (int i = 0; i < 600; ++i) none.step(0.1f);
    EXPECT_EQ(none.dinos[0].state, DinoState::Airborne);
    EXPECT_EQ(none.dinos[0].y, none.common.height + 40.0f);
    EXPECT_LE(none.dinos[0].vy, TERMINAL_SPEED);
    none.set_windows({});
    none.step(0.1f);
    EXPECT_EQ(none.dinos[0].state, DinoState::Idle);

    // A climb whose window closes mid-way ends in a fall with a small upward kick.
    World c = quiet_world();
    c.set_windows(std::vector{window(1, 700, 600, 400, 400)});
    Dino& climber = add_dino(c, Species::Raptor, GROUND_ID, 650.0f);
    climber.state = DinoState::Climb;
    climber.climb = tx::WallClimb{1, -1.0f, 200.0f, false};
    c.step(0.02f);
    EXPECT_EQ(c.dinos[0].x, 697.0f) << "it clings to the left side";
    c.window_closed(1);
    c.step(0.02f);
    EXPECT_EQ(c.dinos[0].state, DinoState::Airborne);
    EXPECT_FALSE(c.dinos[0].climb);
    EXPECT_EQ(c.dinos[0].vy, -60.0f);
}

TEST(FernithFlight, AClimbReachesTheTop) {
    World c = quiet_world();
    c.set_windows(std::vector{window(1, 700, 600, 400, 400)});
    const std::uint32_t id = add_dino(c, Species::TRex, GROUND_ID, 500.0f).id;
    Dino& rex = *c.find_dino(id);
    ASSERT_TRUE(c.leap_to(rex, 1, 200.0f)) << "too high to jump, near enough to climb";
    EXPECT_TRUE(rex.climb);
    EXPECT_EQ(c.climbs, 1u);
    for (int i = 0; i < 60 * 20 && c.find_dino(id)->surface != 1; ++i) c.step(1.0f / 60.0f);
    const Dino& up = *c.find_dino(id);
    EXPECT_EQ(up.surface, 1u);
    EXPECT_EQ(up.y, 600.0f);
    EXPECT_FALSE(up.climb);
    EXPECT_EQ(fixtures::world_fault(c), "");
}
