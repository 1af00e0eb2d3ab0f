// The cindral World's record, its pools on the desktop's windows, the hit test and the press,
// "Cool & reset", the plays, the pointer's throw and the play objects' motion.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cindral_helpers.h"

namespace {

using namespace cindral_test;
using cindral::Hold;
using cindral::Play;
using PointerHold = tx::PointerHold<cindral::Hold>;

// --- the record ---------------------------------------------------------------------------------

// Worlds of one seed draw the same numbers, and the first two monitors (seeds differing only in
// the lowest bit) share a generator state; another seed does not.
TEST(CindralWorld, SeedsGiveTheSameDrawsAndTheLowestBitIsIgnored) {
    World a = World::create(1920.0f, 1080.0f, 0x5EED0000), b = World::create(1920.0f, 1080.0f, 0x5EED0000);
    World c = World::create(1920.0f, 1080.0f, 0x5EED0001), d = World::create(1920.0f, 1080.0f, 0x5EED0002);
    EXPECT_EQ(a.common.surfaces[0].phase, c.common.surfaces[0].phase);
    bool differs = false;
    for (int i = 0; i < 64; ++i) {
        const float x = a.common.rng.next_f32();
        EXPECT_EQ(x, b.common.rng.next_f32());
        EXPECT_EQ(x, c.common.rng.next_f32());
        differs = differs || x != d.common.rng.next_f32();
    }
    EXPECT_TRUE(differs);
}

// The floor pool exists from the start with its columns (two on a monitor narrower than 12
// DIPs) and one span over the whole width, at fill 0.55.
TEST(CindralWorld, FloorPoolFromTheStart) {
    struct Case {
        float width;
        std::size_t columns;
    };
    for (const Case c : {Case{8.0f, 2}, Case{12.0f, 2}, Case{13.0f, 3}, Case{1920.0f, 161}}) {
        const World w = World::create(c.width, 1080.0f, 1);
        ASSERT_EQ(w.common.surfaces.size(), 1u);
        const Surface& floor = w.common.surfaces[0];
        EXPECT_EQ(floor.id, cindral::GROUND_ID);
        EXPECT_EQ(floor.heights.size(), c.columns) << c.width;
        EXPECT_FLOAT_EQ(floor.fill, 0.55f);
        EXPECT_FLOAT_EQ(floor.y, 1080.0f);
        ASSERT_EQ(floor.spans.size(), 1u);
        EXPECT_FLOAT_EQ(floor.spans[0].x0, 0.0f);
        EXPECT_FLOAT_EQ(floor.spans[0].x1, c.width);
        EXPECT_GE(floor.phase, 0.0f);
        EXPECT_LT(floor.phase, 100.0f);
    }
}

// --- pools and window sync ----------------------------------------------------------------------

// The first scan after start adds pools only; a window opened after 5 s is also noticed.
TEST(CindralPools, WindowsOpenedAfterFiveSecondsAreNoticed) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 200, 400, 300)});
    EXPECT_TRUE(w.new_windows.empty());
    ASSERT_NE(w.find_surface(1), nullptr);
    EXPECT_EQ(pool(w, 1).fill, 0.0f);
    EXPECT_EQ(pool(w, 1).heights.size(), 35u);
    w.common.clock = 6.0;
    w.set_windows(std::vector{window(1, 100, 200, 400, 300), window(2, 800, 300, 300, 200)});
    EXPECT_EQ(w.new_windows, std::vector<std::uint64_t>{2});
    w.set_windows(std::vector{window(0, 0, 0, 500, 500), window(tx::RESERVED_ID, 0, 0, 500, 500), window(3, 0, 0, 0, 50)});
    EXPECT_EQ(w.common.surfaces.size(), 3u) << "ids 0 and max and empty rectangles make no pool";
    EXPECT_TRUE(w.common.windows.size() == 1 && w.common.windows[0].id == 3) << "the occluders keep the empty one";
}

// Catches the list that grew by one id for every window a paused or covered display saw open
// (scanned, never stepped, so never greeted): it keeps only the newest, which the greeting reads.
TEST(CindralPools, AStoppedDisplayKeepsOnlyTheNewestNewWindow) {
    World w = quiet_world();
    w.common.clock = 10.0;
    for (std::uint64_t id = 2; id < 200; ++id) {
        w.set_windows(std::vector{window(id, 100, 200, 400, 300)});
        w.window_closed(id);
    }
    w.set_windows(std::vector{window(7, 100, 200, 400, 300)});
    EXPECT_EQ(w.new_windows, std::vector<std::uint64_t>{7});
}

// A window only moved keeps its columns and spills nothing; its lava leads it by 0.04 s of its
// velocity, at most 28 DIPs on each axis.
TEST(CindralPools, AMoveLeadsTheLavaWithoutResampleOrSpill) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 200, 400, 300)});
    pool(w, 1).fill = 1.0f;
    w.common.clock = 0.1;
    w.set_windows(std::vector{window(1, 160, 200, 400.2f, 300)});
    EXPECT_NEAR(pool(w, 1).velocity.x, 360.0f, 1e-2f);
    EXPECT_NEAR(pool(w, 1).x, 160.0f + 14.4f, 1e-3f);
    EXPECT_FLOAT_EQ(pool(w, 1).y, 200.0f);
    w.common.clock = 0.2;
    w.set_windows(std::vector{window(1, 400, 200, 400, 300)});
    EXPECT_FLOAT_EQ(pool(w, 1).x, 428.0f) << "the lead is capped";
    EXPECT_NEAR(pool(w, 1).spans[0].x0, 428.0f, 1e-3f);
    for (const float h : pool(w, 1).heights) EXPECT_EQ(h, 1.0f);
    EXPECT_TRUE(w.particles.empty());
    EXPECT_EQ(w.spills, 0u);
}

// Shrinking a full pool's window from the right by 21 DIPs throws three drops from the cut
// strip, moving right, and counts one spill; a dim pool only empties the counter.
TEST(CindralPools, ShrinkingAFullPoolSpillsFromTheCutStrip) {
    struct Case {
        float fill;
        std::size_t drops;
    };
    for (const Case c : {Case{1.0f, 3}, Case{0.12f, 0}}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 100, 200, 400, 300)});
        pool(w, 1).fill = c.fill;
        w.common.clock = 0.1;
        w.set_windows(std::vector{window(1, 100, 200, 379, 300)});
        EXPECT_EQ(w.particles.size(), c.drops) << c.fill;
        EXPECT_EQ(pool(w, 1).spill_right, 0.0f);
        EXPECT_EQ(w.spills, c.drops > 0 ? 1u : 0u);
        for (const Particle& p : w.particles) {
            EXPECT_EQ(p.kind, ParticleKind::Drop);
            EXPECT_GE(p.x, 479.0f);
            EXPECT_LE(p.x, 500.0f);
            EXPECT_GT(p.vx, 0.0f);
            EXPECT_FLOAT_EQ(p.y, 199.0f);
        }
        // The lava heaps up at the end that moved in.
        EXPECT_GT(pool(w, 1).heights.back(), 1.5f);
    }
}

// A window resized wider gets columns of depth 0.3 where the old pool did not reach.
TEST(CindralPools, AWiderWindowGetsShallowNewColumns) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 200, 240, 300)});
    w.common.clock = 0.1;
    w.set_windows(std::vector{window(1, 40, 200, 480, 300)});
    const auto& h = pool(w, 1).heights;
    ASSERT_EQ(h.size(), 41u);
    for (std::size_t k = 0; k < h.size(); ++k) {
        const float g = 12.0f * static_cast<float>(k) - 60.0f;
        EXPECT_FLOAT_EQ(h[k], g < 0.0f || g > 240.0f ? 0.3f : 1.0f) << k;
    }
}

// A window above a pool's top line hides it there, windows below never do; the floor pool is
// cut by every window that reaches over the ground line, and a gap of 2 DIPs leaves no span.
TEST(CindralPools, SpansFollowTheStacking) {
    World w = quiet_world();
    w.set_windows(std::vector{window(2, 100, 100, 400, 300), window(1, 150, 200, 300, 300), window(3, 0, 900, 500, 200),
                              window(4, 502, 900, 500, 200)});
    EXPECT_TRUE(pool(w, 1).spans.empty());
    ASSERT_EQ(pool(w, 2).spans.size(), 1u);
    EXPECT_FLOAT_EQ(pool(w, 2).spans[0].x1, 500.0f);
    const auto& floor = w.common.surfaces[0].spans;
    ASSERT_EQ(floor.size(), 1u);
    EXPECT_FLOAT_EQ(floor[0].x0, 1002.0f);
    EXPECT_FLOAT_EQ(floor[0].x1, 1920.0f);
}

// A closed window's lava spills over its on-screen edge, 8 to 120 attempts by its length; one
// hidden for 3 s takes its lava with it.
TEST(CindralPools, ClosingSpillsOverTheOnScreenEdge) {
    struct Case {
        float x, w;
        float hidden;
        std::size_t drops;
        float lo, hi;
    };
    for (const Case c : {Case{100, 100, 0.0f, 8, 100, 200}, Case{-50, 150, 0.0f, 8, 0, 100},
                         Case{0, 3000, 0.0f, 120, 0, 3000}, Case{100, 100, 3.0f, 0, 0, 0}}) {
        World w = quiet_world(4000.0f);
        w.set_windows(std::vector{window(1, c.x, 300, c.w, 200)});
        if (c.hidden > 0.0f) {
            w.set_windows({});
            w.forget_vanished_pools(c.hidden);
        }
        w.window_closed(1);
        EXPECT_EQ(w.find_surface(1), nullptr);
        EXPECT_EQ(w.particles.size(), c.drops) << c.x << " " << c.w;
        EXPECT_EQ(w.spills, c.drops > 0 ? 1u : 0u);
        for (const Particle& p : w.particles) {
            EXPECT_GE(p.x, c.lo);
            EXPECT_LE(p.x, c.hi);
        }
    }
    World w = quiet_world();
    w.window_closed(cindral::GROUND_ID);
    w.window_closed(77);
    EXPECT_EQ(w.common.surfaces.size(), 1u);
}

// The ground line moves the floor pool, clamped to the monitor; a line that is no number keeps
// the last one (the monitor's bottom here).
TEST(CindralPools, GroundLineMovesTheFloorPool) {
    struct Case {
        float g, expected;
    };
    for (const Case c : {Case{1032.0f, 1032.0f}, Case{-5.0f, 0.0f}, Case{5000.0f, 1080.0f}, Case{NAN, 1080.0f}}) {
        World w = quiet_world();
        tx::set_ground(w, c.g);
        EXPECT_FLOAT_EQ(w.common.ground_y, c.expected);
        EXPECT_FLOAT_EQ(w.common.surfaces[0].y, c.expected);
        // A line clamped to the monitor's top has no room above it: nothing shows on it.
        EXPECT_EQ(w.common.surfaces[0].spans.size(), c.expected > tx::LEDGE_HEADROOM ? 1u : 0u);
    }
}

// --- the hit test and the press --------------------------------------------------------------------

// One rule for the shell's hit test and the press: the fireball within radius + 7, a creature
// in the box 20 DIPs to each side, from 36 above its feet to 6 below (all strict).
TEST(CindralPointer, HitTestAndPressAgree) {
    struct Case {
        float x, y;
        bool hit;
    };
    World base = quiet_world();
    cindral::Fireball f;
    f.x = 500.0f;
    f.y = 500.0f;
    base.fireball = f;
    put(base, CreatureKind::Drake, 0, 800.0f);
    for (const Case c : {Case{512.9f, 500, true}, Case{513, 500, false}, Case{819, 1054, true}, Case{800, 1044, false},
                         Case{800, 1086, false}, Case{820, 1054, false}, Case{100, 100, false}}) {
        World w = base;
        EXPECT_EQ(w.hit_test(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(w.pointer_down(c.x, c.y), c.hit);
        EXPECT_EQ(tx::holding(w), c.hit);
    }
    World w = base;
    w.creatures[0].active = false;
    EXPECT_FALSE(w.hit_test(810, 1070));
}

// --- "Cool & reset" ------------------------------------------------------------------------------

// Pools emptied (the floor to 0.2), everything flying gone, the creatures idle where they are
// with no climb, flight or trip left over; the marshmallow and a held creature stay.
TEST(CindralReset, CoolsAndResetsButKeepsTheHoldAndTheMarshmallow) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    for (Surface& s : w.common.surfaces) {
        s.fill = 1.0f;
        s.drips.push_back({10, 3, 20});
        s.ripples.push_back({200, 0.5f, 1.0f});
        s.fall_head = {0.5f, 0.5f};
        s.falling = {true, true};
        s.slosh = 0.7f;
    }
    w.flood = 1.0f;
    w.flood_timer = 5.0f;
    w.heat = 0.8f;
    w.spawn_bats(3);
    w.erupt();
    Creature& climber = put(w, CreatureKind::Salamander, 0, 300.0f);
    climber.state = CreatureState::Climb;
    climber.climb = tx::WallClimb{1, -1.0f, 40.0f, false};
    Creature& flyer = put(w, CreatureKind::Drake, 0, 900.0f);
    flyer.state = CreatureState::Airborne;
    flyer.flying = true;
    flyer.travelling = true;
    flyer.flight_target = cindral::FlightTarget{1, 50.0f};
    flyer.vx = 300.0f;
    flyer.held = true;
    w.common.hold = PointerHold{Hold::Creature, 1};
    w.marshmallow = cindral::Marshmallow{0, 400, 400, 1080, 0.5f, 3.0f};
    w.fireball = cindral::Fireball{};
    w.gem = cindral::Gem{};
    w.laser_timer = 10.0f;
    w.chase_timer = 10.0f;

    w.cool_and_reset();
    EXPECT_FLOAT_EQ(w.common.surfaces[0].fill, 0.2f);
    EXPECT_FLOAT_EQ(pool(w, 1).fill, 0.0f);
    for (const Surface& s : w.common.surfaces) {
        EXPECT_TRUE(s.drips.empty() && s.ripples.empty());
        EXPECT_EQ(s.fall_head[0] + s.fall_head[1] + s.slosh, 0.0f);
        EXPECT_FALSE(s.falling[0] || s.falling[1]);
    }
    EXPECT_TRUE(w.particles.empty() && w.bats.empty());
    EXPECT_EQ(w.eruption.state, cindral::EruptionState::Idle);
    EXPECT_EQ(w.flood + w.flood_timer + w.heat_boost + w.meteor_timer + w.laser_timer + w.chase_timer, 0.0f);
    EXPECT_FLOAT_EQ(w.heat, 0.8f);
    for (const Creature& c : w.creatures) {
        EXPECT_EQ(c.state, CreatureState::Idle);
        EXPECT_FLOAT_EQ(c.timer, 1.0f);
        EXPECT_FALSE(c.climb || c.flight_target || c.flying || c.travelling);
        EXPECT_EQ(c.vx, 0.0f);
    }
    EXPECT_TRUE(tx::holding(w));
    EXPECT_TRUE(w.creatures[1].held);
    EXPECT_TRUE(w.marshmallow.has_value());
    EXPECT_FALSE(w.fireball || w.gem);
    EXPECT_EQ(w.eruptions, 1u) << "the counters stay";

    // A held fireball goes, and the hold with it.
    World v = quiet_world();
    v.fireball = cindral::Fireball{};
    v.common.hold = PointerHold{Hold::Fireball, 0};
    v.cool_and_reset();
    EXPECT_FALSE(tx::holding(v));
    EXPECT_EQ(v.common.hold.kind, Hold::None);
}

// The companion setting changes while the pointer holds a creature: the held drake goes and the
// hold with it; a held salamander moves up the list and stays held.
TEST(CindralCreatures, CompanionChangeWhileHolding) {
    struct Case {
        std::uint64_t held;  // index held: 0 the drake, 1 the salamander
        bool still_holding;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        World w = quiet_world();
        put(w, CreatureKind::Drake, 0, 300.0f);
        put(w, CreatureKind::Salamander, 0, 900.0f);
        w.common.hold = PointerHold{Hold::Creature, c.held};
        w.creatures[c.held].held = true;
        w.common.inputs.settings[cindral::Setting::Pet] = 2;
        w.update_creatures(1.0f / 60.0f);
        ASSERT_EQ(w.creatures.size(), 1u);
        EXPECT_EQ(tx::holding(w), c.still_holding);
        if (c.still_holding) {
            EXPECT_EQ(w.common.hold.id, 0u);
            EXPECT_EQ(w.creatures[0].kind, CreatureKind::Salamander);
            EXPECT_EQ(w.creatures[0].state, CreatureState::Held);
        }
        EXPECT_EQ(world_fault(w), "");
    }
}

// --- the plays ---------------------------------------------------------------------------------

// The table lists the fifteen plays of the menu; auto-play never picks "Surprise me!" or
// "Cool down to stone"; only the chase and the marshmallow may refuse.
TEST(CindralPlays, TableMatchesTheMenu) {
    std::set<int> ids;
    for (const tx::PlayInfo& p : World::play_table()) {
        ASSERT_TRUE(cindral::play_of(p.id).has_value()) << int(p.id);
        ids.insert(p.id);
        const bool never = p.id == 7 || p.id == 14;
        EXPECT_EQ(p.autoplay, !never) << int(p.id);
        const bool refuses = p.id == 8 || p.id == 16;
        EXPECT_EQ((p.needs & tx::NEEDS_STRICT) != 0, refuses) << int(p.id);
    }
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16}));
    EXPECT_FALSE(cindral::play_of(11));
}

// Refused plays and ids that are no play: false only where a play cannot start, and an id
// that is no play changes nothing, not even the generator.
TEST(CindralPlays, RefusedOnlyWhereTheTableSays) {
    struct Case {
        std::uint32_t id;
        int creatures;       // 0 none, 1 the drake, 2 both
        bool covered_floor;  // the cook's pool shows no span
        bool accepted;
    };
    for (const Case c : {Case{8, 1, false, false}, Case{8, 2, false, true}, Case{16, 0, false, false},
                         Case{16, 1, true, false}, Case{16, 1, false, true}, Case{11, 2, false, true},
                         Case{17, 2, false, true}, Case{0, 2, false, true}, Case{99, 0, false, true}}) {
        World w = quiet_world();
        if (c.creatures >= 1) put(w, CreatureKind::Drake, 0, 300.0f);
        if (c.creatures >= 2) put(w, CreatureKind::Salamander, 0, 900.0f);
        if (c.covered_floor) w.set_windows(std::vector{window(1, -10, 900, 1940, 300)});
        const World before = w;
        EXPECT_EQ(w.play(c.id), c.accepted) << c.id;
        if (!c.accepted || !cindral::play_of(c.id)) {
            EXPECT_EQ(w.common.rng, before.common.rng) << c.id;
            EXPECT_EQ(w.chase_timer, 0.0f);
            EXPECT_FALSE(w.marshmallow);
        }
    }
    // The marshmallow stands 130 DIPs towards the middle of the screen.
    World w = quiet_world();
    put(w, CreatureKind::Drake, 0, 300.0f);
    ASSERT_TRUE(w.play(16));
    EXPECT_FLOAT_EQ(w.marshmallow->local_x, 430.0f);
}

TEST(CindralPlays, TimersAndToggles) {
    World w = quiet_world();
    EXPECT_TRUE(w.play(4));
    EXPECT_FLOAT_EQ(w.laser_timer, 30.0f);
    EXPECT_TRUE(w.play(4));
    EXPECT_FLOAT_EQ(w.laser_timer, 0.0f) << "a toggle";
    struct Case {
        Play play;
        float World::*timer;
        float value;
    };
    for (const Case c : {Case{Play::Bubbles, &World::bubble_timer, 15.0f}, Case{Play::Fireworks, &World::fireworks_timer, 16.0f},
                         Case{Play::MeteorShower, &World::meteor_timer, 12.0f}, Case{Play::CoolToStone, &World::cool_timer, 25.0f},
                         Case{Play::Flood, &World::flood_timer, 12.0f}}) {
        World v = quiet_world();
        v.*c.timer = 3.0f;
        EXPECT_TRUE(v.play(cindral::play_id(c.play)));
        EXPECT_FLOAT_EQ(v.*c.timer, c.value) << "set, not added";
    }
}

// Feeding the bats brings four while fewer than eight fly, never above the ceiling of 16, and
// always drops six cinders.
TEST(CindralPlays, FeedingTheBats) {
    struct Case {
        std::size_t before, after;
    };
    for (const Case c : {Case{0, 4}, Case{7, 11}, Case{8, 8}}) {
        World w = quiet_world();
        w.spawn_bats(c.before);
        EXPECT_TRUE(w.play(5));
        EXPECT_EQ(w.bats.size(), c.after);
        EXPECT_EQ(count(w, ParticleKind::Cinder), 6u);
    }
    World w = quiet_world();
    for (int i = 0; i < 10; ++i) w.spawn_bats(4);
    EXPECT_EQ(w.bats.size(), cindral::MAX_BATS);
}

// Embers rise from every visible span: none from 10 DIPs, at most 30 attempts from a long one.
TEST(CindralPlays, EmbersFromEverySpan) {
    World w = quiet_world(1000.0f);
    // Window 2 covers window 1's top line but for 10 DIPs; its own span is 300 wide.
    w.set_windows(std::vector{window(2, 90, 400, 300, 300), window(1, 100, 500, 300, 200)});
    ASSERT_EQ(pool(w, 1).spans.size(), 1u);
    EXPECT_FLOAT_EQ(pool(w, 1).spans[0].x1 - pool(w, 1).spans[0].x0, 10.0f);
    EXPECT_TRUE(w.play(6));
    EXPECT_EQ(count(w, ParticleKind::Ember), 30u + 21u);
    EXPECT_FLOAT_EQ(w.heat_boost, 0.15f);
}

// A party on a desktop whose pools are all hidden places no spot, but parties all the same.
TEST(CindralPlays, PartyWithEveryPoolHidden) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, -10, -20, 1940, 1200)});
    ASSERT_TRUE(w.common.surfaces[0].spans.empty() && pool(w, 1).spans.empty());
    EXPECT_TRUE(w.play(9));
    EXPECT_TRUE(w.party_spots.empty());
    EXPECT_FLOAT_EQ(w.party_timer, 16.0f);
    EXPECT_FLOAT_EQ(w.fireworks_timer, 13.0f);
}

// The gem and the fireball: aimed at the middle without creatures, the gem inside a monitor
// too narrow for its margins, and a new fireball ends the hold of the old one.
TEST(CindralPlays, GemAndFireball) {
    World w = quiet_world();
    ASSERT_TRUE(w.play(2));
    const cindral::Fireball& f = *w.fireball;
    EXPECT_NEAR(f.x + f.vx * 1.1f, 960.0f, 1e-2f);
    EXPECT_NEAR(f.y + f.vy * 1.1f + 0.5f * 900.0f * 1.1f * 1.1f, w.common.ground_y - 40.0f, 1e-2f);

    World narrow = quiet_world(30.0f);
    ASSERT_TRUE(narrow.play(1));
    EXPECT_FLOAT_EQ(narrow.gem->x, 15.0f);
    EXPECT_FLOAT_EQ(narrow.gem->y, -10.0f);

    World held = quiet_world();
    held.play(2);
    ASSERT_TRUE(held.pointer_down(held.fireball->x, held.fireball->y));
    ASSERT_TRUE(held.play(2));
    EXPECT_FALSE(tx::holding(held));
    EXPECT_FALSE(held.fireball->held);
}

// --- the pointer's throw ---------------------------------------------------------------------------

// The release's own move counts: one move then a release pokes the creature, two throw it.
TEST(CindralPointer, PokeOrThrowByTheMovesOfTheDrag) {
    for (const int moves : {1, 2}) {
        World w = quiet_world();
        put(w, CreatureKind::Drake, 0, 500.0f).state = CreatureState::Sleep;
        ASSERT_TRUE(w.pointer_down(500, 1070));
        for (int i = 0; i < moves; ++i) {
            w.common.clock += 0.02;
            w.pointer_move(500.0f + 10.0f * static_cast<float>(i + 1), 1060.0f);
        }
        w.common.clock += 0.02;
        w.pointer_up(530, 1050);
        const Creature& c = w.creatures[0];
        EXPECT_FALSE(tx::holding(w));
        if (moves == 1) {
            EXPECT_EQ(c.state, CreatureState::Idle) << "a poke wakes it";
            EXPECT_EQ(c.mood, cindral::Mood::Happy);
            EXPECT_FLOAT_EQ(c.glow, 1.0f);
        } else {
            EXPECT_EQ(c.state, CreatureState::Airborne);
            EXPECT_EQ(c.prev_ledge, cindral::NO_LEDGE);
            EXPECT_FALSE(c.held);
        }
    }
}

// A fling at 3000 DIPs/s lets the fireball go at 1500 in the same direction; a thrown creature
// never gets more than 300 DIPs/s on either axis.
TEST(CindralPointer, ThrowSpeedsAreLimited) {
    World w = quiet_world();
    cindral::Fireball f;
    f.x = 100.0f;
    f.y = 100.0f;
    w.fireball = f;
    ASSERT_TRUE(w.pointer_down(100, 100));
    w.common.clock = 0.01;
    w.pointer_up(130, 100);
    EXPECT_NEAR(w.fireball->vx, 1500.0f, 1e-2f);
    EXPECT_NEAR(w.fireball->vy, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(w.fireball->cooldown, 0.4f);

    World v = quiet_world();
    put(v, CreatureKind::Salamander, 0, 500.0f);
    ASSERT_TRUE(v.pointer_down(500, 1070));
    v.common.clock = 0.005;
    v.pointer_move(510, 1000);
    v.common.clock = 0.01;
    v.pointer_move(540, 900);
    v.pointer_up(540, 900);
    // The fling (3600, -12000) is cut to 1500 DIPs/s, then to 600 on each axis, then halved.
    EXPECT_NEAR(v.creatures[0].vx, 0.5f * 1500.0f * 30.0f / std::hypot(30.0f, 100.0f), 0.5f);
    EXPECT_FLOAT_EQ(v.creatures[0].vy, -300.0f);
}

// --- the play objects -------------------------------------------------------------------------------

// A fireball falling onto a pool at 141 DIPs/s bounces; at 140 it comes to rest.
TEST(CindralObjects, FireballBouncesOrRests) {
    for (const float vy : {141.0f, 140.0f}) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 100, 500, 400, 300)});
        cindral::Fireball f;
        f.x = 300.0f;
        f.y = 494.0f;
        f.vy = vy;
        w.fireball = f;
        w.fireball_motion(0.0f);
        const cindral::Fireball& g = *w.fireball;
        EXPECT_FLOAT_EQ(g.y, 494.0f);
        if (vy > 140.0f) {
            EXPECT_EQ(g.state, cindral::FireballState::Flying);
            EXPECT_FLOAT_EQ(g.vy, -0.55f * vy);
        } else {
            EXPECT_EQ(g.state, cindral::FireballState::Resting);
            EXPECT_EQ(g.window_id, 1u);
            EXPECT_FLOAT_EQ(g.local_x, 200.0f);
        }
    }
}

// A resting fireball or gem whose window closes falls from where it was, the gem with the
// speed it had when it landed.
TEST(CindralObjects, RestingObjectsFallWhenTheirPoolGoes) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    w.fireball = cindral::Fireball{cindral::FireballState::Resting, 1, 300, 494, 0, 0, 6, 0, 200};
    w.gem = cindral::Gem{cindral::GemState::Resting, 1, 250, 500, 300, 150};
    w.window_closed(1);
    w.fireball_motion(0.01f);
    w.gem_motion(0.01f);
    EXPECT_EQ(w.fireball->state, cindral::FireballState::Flying);
    EXPECT_FLOAT_EQ(w.fireball->x, 300.0f);
    EXPECT_EQ(w.gem->state, cindral::GemState::Falling);
    EXPECT_FLOAT_EQ(w.gem->vy, 306.0f);
    // The gem lands on the first pool below whose span holds its x and then sits there.
    World v = quiet_world();
    v.gem = cindral::Gem{cindral::GemState::Falling, 0, 500, 1070, 400, 0};
    v.gem_motion(0.05f);
    EXPECT_EQ(v.gem->state, cindral::GemState::Resting);
    EXPECT_FLOAT_EQ(v.gem->y, 1080.0f);
}

// A marshmallow follows its dragged window and goes when its spot is covered.
TEST(CindralObjects, MarshmallowFollowsItsWindow) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 500, 400, 300)});
    w.marshmallow = cindral::Marshmallow{1, 50, 0, 0, 0, 0};
    w.common.clock = 0.1;
    w.set_windows(std::vector{window(1, 300, 400, 400, 300)});
    w.marshmallow_motion(0.1f);
    ASSERT_TRUE(w.marshmallow);
    EXPECT_FLOAT_EQ(w.marshmallow->x, pool(w, 1).x + 50.0f);
    EXPECT_FLOAT_EQ(w.marshmallow->y, pool(w, 1).y);
    w.common.clock = 0.2;
    w.set_windows(std::vector{window(2, 250, 300, 200, 200), window(1, 300, 400, 400, 300)});
    w.marshmallow_motion(0.1f);
    EXPECT_FALSE(w.marshmallow);
}

}  // namespace
