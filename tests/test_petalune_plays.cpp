// The blossom world's events: the shuriken in flight and stuck, the plays with every refusal
// (ninjas on and off, by the hour), the pointer's grabs, pokes and throws, the masks and the
// parade, and the faults the plays and the pointer used to leave behind (a bout or a staged
// duel left hanging, drop-ins that never left, a lost release, the ninjas switched off).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "petalune_helpers.h"

using namespace petalune;
using petalune_test::add_ninja;
using petalune_test::count_kind;
using petalune_test::creature_frames;
using petalune_test::quiet_world;
using petalune_test::window;

namespace {

// The two windows with the scenery placed on the free ground line.
World desk() {
    World w = petalune_test::two_windows();
    w.place_scenery();
    return w;
}

Shuriken flying(Vec2 pos, Vec2 vel, std::uint32_t thrower = 0) {
    Shuriken s;
    s.pos = pos;
    s.vel = vel;
    s.last_id = thrower;
    return s;
}

void add_lanterns(World& w, int n) {
    for (int i = 0; i < n; ++i) w.flyers.push_back(Flyer{{500.0f, 900.0f}, {0.0f, -40.0f}, 1.0f, 0.0f, FlyerKind::Lantern});
}

// A mask over window B, fully up.
Mask mask_at(float offset, float age = 2.0f) { return Mask{2, offset, age, 5.0f, 0.0f, 0.0f, 0.0f, MaskKind::Oni}; }

}  // namespace

// --- shuriken -------------------------------------------------------------------------------

TEST(PetaluneShuriken, StickingInFrames) {
    // Thrown from inside window A, it sticks only once it has come in from outside.
    World w = desk();
    w.shurikens.push_back(flying({690.0f, 600.0f}, {780.0f, 0.0f}));
    creature_frames(w, 1);
    ASSERT_EQ(w.shurikens.size(), 1u);
    EXPECT_FALSE(w.shurikens[0].stuck);
    w.shurikens[0].vel = {-780.0f, 0.0f};
    creature_frames(w, 1);
    ASSERT_TRUE(w.shurikens[0].stuck);
    EXPECT_EQ(w.shurikens[0].stuck_id, 1u);
    EXPECT_EQ(count_kind(w, ParticleKind::Spark), 7u);

    // It rides with its window, stays its 8 s even when older than 20, and then drops out with a
    // little hop (and, that old, is gone at once).
    Shuriken& s = w.shurikens[0];
    s.age = 25.0f;
    s.stuck_time = 7.9f;
    const std::vector<tx::WindowRect> moved = {window(1, 150, 500, 600, 300), window(2, 900, 400, 600, 300)};
    w.set_windows(moved);
    creature_frames(w, 1, 0.05f);
    ASSERT_EQ(w.shurikens.size(), 1u);
    EXPECT_NEAR(w.shurikens[0].pos.x, 740.0f, 0.5f) << "50 DIPs on with its window";
    creature_frames(w, 1, 0.1f);
    EXPECT_TRUE(w.shurikens.empty());

    Shuriken young = flying({300.0f, 600.0f}, {0.0f, 0.0f});
    young.stuck = true;
    young.stuck_id = 1;
    young.stuck_at = {150.0f, 100.0f};
    young.stuck_time = 7.99f;
    w.shurikens = {young};
    creature_frames(w, 1, 0.02f);
    ASSERT_EQ(w.shurikens.size(), 1u);
    EXPECT_FALSE(w.shurikens[0].stuck);
    EXPECT_NEAR(w.shurikens[0].vel.y, -30.0f + 800.0f * 0.02f, 1e-3f);
    EXPECT_EQ(w.shurikens[0].vel.x, 0.0f);

    // Its window gone, it falls the next frame.
    young.stuck_time = 1.0f;
    w.shurikens = {young};
    w.window_closed(1);
    creature_frames(w, 1);
    EXPECT_FALSE(w.shurikens[0].stuck);
}

TEST(PetaluneShuriken, WhatTheyBreakAndStrike) {
    // Two stars reaching one mask in a frame: the first breaks it, the second flies on.
    World w = desk();
    w.masks.push_back(mask_at(300.0f));
    const MaskPlace at = w.masks[0].position(w);
    w.shurikens.push_back(flying({at.x - 3.0f, at.y}, {60.0f, 0.0f}));
    w.shurikens.push_back(flying({at.x - 2.0f, at.y}, {60.0f, 0.0f}));
    creature_frames(w, 1);
    EXPECT_TRUE(w.masks.empty());
    EXPECT_EQ(w.shurikens.size(), 1u);
    EXPECT_EQ(w.rings.size(), 1u);
    EXPECT_EQ(count_kind(w, ParticleKind::Glow), 3u) << "the mask's shards";

    // Never the thrower; after a deflection, not the deflector, but anyone else.
    World v = desk();
    add_ninja(v, 1, 300.0f);
    add_ninja(v, 1, 500.0f);
    const Ninja thrower = v.ninjas[0], other = v.ninjas[1];
    v.shurikens.push_back(flying({thrower.pos.x - 5.0f, thrower.pos.y - 20.0f}, {60.0f, 0.0f}, thrower.id));
    creature_frames(v, 1);
    EXPECT_TRUE(v.rings.empty());
    EXPECT_EQ(v.ninjas[0].state, NinjaState::Idle);
    v.shurikens = {flying({other.pos.x - 5.0f, other.pos.y - 20.0f}, {60.0f, 0.0f}, thrower.id)};
    creature_frames(v, 1);
    ASSERT_EQ(v.rings.size(), 1u);
    const bool deflected = v.rings[0].size == 16.0f;
    EXPECT_EQ(v.ninjas[1].state == NinjaState::Hit, !deflected);
    if (deflected) {
        ASSERT_EQ(v.shurikens.size(), 1u);
        EXPECT_EQ(v.shurikens[0].last_id, other.id);
        EXPECT_LT(v.shurikens[0].vel.x, 0.0f) << "back the way it came";
        EXPECT_LT(v.shurikens[0].vel.y, -250.0f);
    } else {
        EXPECT_TRUE(v.shurikens.empty());
        EXPECT_EQ(v.ninjas[1].alert, 1.0f);
    }
}

// --- plays ----------------------------------------------------------------------------------

TEST(PetalunePlays, WhatIsRefused) {
    struct Case {
        const char* what;
        std::uint32_t play;
        bool ninjas_on;
        float hour;
        void (*setup)(World&);
        bool started;
    };
    auto none = [](World&) {};
    auto three_masks = [](World& w) {
        for (int i = 0; i < 3; ++i) w.masks.push_back(mask_at(100.0f + 100.0f * static_cast<float>(i)));
    };
    auto a_crane = [](World& w) { w.flyers.push_back(Flyer{{100.0f, 100.0f}, {95.0f, 0.0f}, 1.0f, 0.0f, FlyerKind::Crane}); };
    auto five_lanterns = [](World& w) { add_lanterns(w, 5); };
    auto four_lanterns = [](World& w) { add_lanterns(w, 4); };
    auto a_marcher = [](World& w) { w.marchers.push_back(Marcher{500.0f, 200.0f, 82.0f, 0.0f, 0.0f, MaskKind::Oni}); };
    auto airborne = [](World& w) { add_ninja(w, 1, 300.0f, NinjaState::Airborne).pos.y = 100.0f; };
    auto three_ninjas = [](World& w) {
        for (int i = 0; i < 3; ++i) add_ninja(w, 2, 1000.0f + 150.0f * static_cast<float>(i));
    };
    auto four_ninjas = [](World& w) {
        for (int i = 0; i < 4; ++i) add_ninja(w, 2, 950.0f + 150.0f * static_cast<float>(i));
    };
    auto staged = [](World& w) { add_ninja(w, 1, 300.0f, NinjaState::StagedDuel).staged_partner = 77; };
    auto no_room = [](World& w) {
        const tx::WindowRect r = window(9, 0, 10, 1920, 1100);
        w.set_windows(std::span(&r, 1));
    };
    // A small window in front of a maximised one: its top lies inside the one behind, which
    // hides it as well as any window in front would.
    auto behind_a_maximised = [](World& w) {
        w.set_windows(std::vector{window(2, 400, 300, 800, 500), window(1, -8, -8, 1936, 1048)});
    };
    const Case cases[] = {
        {"no such play", 0, true, 12, none, false},
        {"no such play", 14, true, 12, none, false},
        {"gust", 1, false, 12, none, true},
        {"storm", 2, false, 12, none, true},
        {"drop-in, ninjas off", 3, false, 12, none, false},
        {"drop-in", 3, true, 12, none, true},
        {"drop-in with four about", 3, true, 12, four_ninjas, false},
        {"drop-in with nowhere to land", 3, true, 12, no_room, false},
        {"drop-in on a top hidden by the window behind", 3, true, 12, behind_a_maximised, false},
        {"volley, ninjas off", 4, false, 12, none, false},
        {"volley with nobody: the drop-in", 4, true, 12, none, true},
        {"volley with nobody calm", 4, true, 12, airborne, false},
        {"smoke bomb, ninjas off", 5, false, 12, none, false},
        {"smoke bomb with nobody: the drop-in", 5, true, 12, none, true},
        {"smoke bomb with nobody to startle", 5, true, 12, airborne, false},
        {"peek, ninjas off", 6, false, 12, none, false},
        {"peek", 6, true, 12, none, true},
        {"peek with three up", 6, true, 12, three_masks, false},
        {"peek with no window", 6, true, 12, no_room, false},
        {"peek over a top hidden by the window behind", 6, true, 12, behind_a_maximised, false},
        {"parade, ninjas off", 7, false, 12, none, false},
        {"parade", 7, true, 12, none, true},
        {"parade with a marcher left", 7, true, 12, a_marcher, false},
        {"cranes", 8, false, 12, none, true},
        {"cranes with one in the sky", 8, true, 12, a_crane, false},
        {"blow off", 9, false, 12, none, true},
        {"new temple", 11, false, 12, no_room, true},
        {"lanterns by day", 12, false, 12, none, true},
        {"lanterns with five up", 12, true, 23, five_lanterns, false},
        {"lanterns with four up", 12, true, 23, four_lanterns, true},
        {"duel, ninjas off", 13, false, 12, none, false},
        {"duel", 13, true, 12, none, true},
        {"duel with three about", 13, true, 12, three_ninjas, false},
        {"duel during a staged duel", 13, true, 12, staged, false},
        {"duel without a long ledge", 13, true, 12, no_room, false},
        {"duel on a top hidden by the window behind", 13, true, 12, behind_a_maximised, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = desk();
        w.common.inputs.settings[petalune::Setting::Ninjas] = c.ninjas_on ? 1 : 0;
        w.common.inputs.hour = c.hour;
        c.setup(w);
        EXPECT_EQ(w.play(c.play), c.started);
    }
}

TEST(PetalunePlays, TheSurpriseByTheSettings) {
    struct Case {
        bool ninjas_on;
        float hour;
        bool ninja_plays, lanterns;
    };
    for (const Case c : {Case{false, 12.0f, false, false}, Case{true, 12.0f, true, false}, Case{false, 23.0f, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.ninjas_on << " at " << c.hour);
        bool ninja_play = false, lantern = false;
        for (int i = 0; i < 200; ++i) {
            World w = desk();
            w.common.rng.state += static_cast<std::uint64_t>(i) * 7919u;
            w.common.inputs.settings[petalune::Setting::Ninjas] = c.ninjas_on ? 1 : 0;
            w.common.inputs.hour = c.hour;
            w.play(play_id(Play::SurpriseMe));
            ninja_play = ninja_play || !w.ninjas.empty() || !w.masks.empty() || w.parade_timer > 0.0f;
            lantern = lantern || std::any_of(w.flyers.begin(), w.flyers.end(),
                                             [](const Flyer& f) { return f.kind == FlyerKind::Lantern; });
        }
        EXPECT_EQ(ninja_play, c.ninja_plays);
        EXPECT_EQ(lantern, c.lanterns);
    }
}

TEST(PetalunePlays, TheSkyPlays) {
    World w = desk();
    ASSERT_TRUE(w.play(play_id(Play::PaperCranes)));
    ASSERT_EQ(w.flyers.size(), 7u);
    const float dir = w.flyers[0].vel.x > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 1; i < 7; ++i) {
        const float k = static_cast<float>((i + 1) / 2);
        EXPECT_FLOAT_EQ(w.flyers[i].pos.x, w.flyers[0].pos.x - 46.0f * k * dir) << "46 DIPs back per rank";
        EXPECT_FLOAT_EQ(std::fabs(w.flyers[i].pos.y - w.flyers[0].pos.y), 22.0f * k);
    }
    EXPECT_FALSE(w.play(play_id(Play::PaperCranes)));
    for (int i = 0; i < 60 * 40 && !w.flyers.empty(); ++i) w.step(1.0f / 60.0f);
    EXPECT_TRUE(w.flyers.empty());
    EXPECT_TRUE(w.play(play_id(Play::PaperCranes))) << "once the flock has left the sky";
    EXPECT_EQ(w.fly_pasts, 2u);

    // Nine lanterns leave the bottom edge one after another.
    World v = desk();
    ASSERT_TRUE(v.play(play_id(Play::SkyLanterns)));
    ASSERT_EQ(v.flyers.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(v.flyers[i].age, -0.22f * static_cast<float>(i));

    // The freest band: y1 below y0 gives y0 without a draw; no window leaves it to the jitter.
    const Rng before = v.common.rng;
    EXPECT_EQ(v.find_sky_band(300.0f, 200.0f), 300.0f);
    EXPECT_EQ(v.common.rng.state, before.state);
    World open = quiet_world();
    const float row = open.find_sky_band(50.0f, 500.0f);
    EXPECT_GE(row, 50.0f);
    EXPECT_LE(row, 500.0f);
    EXPECT_EQ(std::fmod(row - 50.0f, 14.0f), 0.0f);
    const float avoided = v.find_sky_band(380.0f, 420.0f);
    EXPECT_TRUE(avoided == 380.0f || avoided == 394.0f || avoided == 408.0f);
}

TEST(PetalunePlays, BlowingEverythingOff) {
    // No pile anywhere: a gust, counted, and nothing else.
    World w = desk();
    ASSERT_TRUE(w.play(play_id(Play::BlowEverythingOff)));
    EXPECT_EQ(w.blow_offs, 1u);
    EXPECT_EQ(w.gusts, 1u);
    EXPECT_EQ(w.gust_timer, 6.0f);
    EXPECT_TRUE(w.particles.empty());
    // A window wider than the monitor throws petals only from its cells on the monitor, and no
    // surface more than 70.
    const tx::WindowRect r = window(3, -400, 600, 3000, 200);
    w.set_windows(std::span(&r, 1));
    for (Surface& s : w.common.surfaces) std::fill(s.pile.begin(), s.pile.end(), 3.0f);
    ASSERT_TRUE(w.play(play_id(Play::BlowEverythingOff)));
    EXPECT_LE(w.particles.size(), 70u + 70u);
    for (const Particle& p : w.particles) EXPECT_GE(p.x, 0.0f);
    for (const Surface& s : w.common.surfaces) EXPECT_EQ(petalune_test::pile_sum(s), 0.0f) << "seen or not";
}

TEST(PetalunePlays, NinjasDroppingIn) {
    // With nobody about the newcomer lands on a spot without an attack.
    World w = desk();
    ASSERT_TRUE(w.play(play_id(Play::NinjaDropIn)));
    ASSERT_EQ(w.ninjas.size(), 1u);
    const Ninja n = w.ninjas[0];
    EXPECT_EQ(n.state, NinjaState::Airborne);
    EXPECT_FALSE(n.foe);
    EXPECT_TRUE(n.intruder);
    EXPECT_TRUE(n.guest) << "a visitor, with a stay";
    EXPECT_EQ(n.stay_time, 80.0f);
    EXPECT_EQ(n.pos.y, -150.0f);
    ASSERT_TRUE(n.walk_target);
    EXPECT_GE(n.pos.x, 20.0f);
    EXPECT_LE(n.pos.x, 1900.0f);
    // Its arc brings it to the landing spot.
    for (int i = 0; i < 120 && w.ninjas[0].state == NinjaState::Airborne; ++i) creature_frames(w, 1);
    EXPECT_EQ(w.ninjas[0].surface, n.walk_target->surface);
    EXPECT_NEAR(w.ninjas[0].offset, n.walk_target->offset, 30.0f);

    // With three calm ninjas it attacks one of them, and a fourth drop-in is refused.
    World v = desk();
    for (int i = 0; i < 3; ++i) add_ninja(v, 2, 1000.0f + 150.0f * static_cast<float>(i));
    ASSERT_TRUE(v.play(play_id(Play::NinjaDropIn)));
    ASSERT_EQ(v.ninjas.size(), 4u);
    ASSERT_TRUE(v.ninjas[3].foe);
    const Ninja* victim = v.find_ninja(*v.ninjas[3].foe);
    ASSERT_NE(victim, nullptr);
    EXPECT_EQ(victim->foe, v.ninjas[3].id);
    EXPECT_EQ(victim->state, NinjaState::DuelSeek);
    EXPECT_FALSE(v.play(play_id(Play::NinjaDropIn)));

    // On a monitor narrower than its margins the start stays on the monitor's left margin.
    World narrow = quiet_world(30.0f, 600.0f);
    ASSERT_TRUE(narrow.play(play_id(Play::NinjaDropIn)));
    EXPECT_EQ(narrow.ninjas[0].pos.x, 20.0f);
}

TEST(PetalunePlays, TheVolleyTheSmokeBombAndTheDuel) {
    World w = desk();
    Ninja& a = add_ninja(w, 1, 300.0f);
    ASSERT_TRUE(w.play(play_id(Play::ShurikenVolley)));
    EXPECT_EQ(a.state, NinjaState::Throw);
    EXPECT_EQ(a.shots, 5);
    EXPECT_EQ(a.facing, 1.0f);
    EXPECT_EQ(a.throw_target.x, 900.0f) << "the nearest window side in reach";
    EXPECT_EQ(a.throw_target.y, 476.0f) << "the thrower's height, within the frame";

    World v = desk();
    for (int i = 0; i < 3; ++i) add_ninja(v, 2, 1000.0f + 150.0f * static_cast<float>(i));
    v.ninjas[1].state = NinjaState::Airborne;
    ASSERT_TRUE(v.play(play_id(Play::SmokeBomb)));
    EXPECT_EQ(v.ninjas[0].state, NinjaState::Startled);
    EXPECT_EQ(v.ninjas[1].state, NinjaState::Airborne);
    EXPECT_FLOAT_EQ(v.ninjas[2].state_time, -0.36f) << "the startles follow one another";

    World d = desk();
    ASSERT_TRUE(d.play(play_id(Play::NinjaDuel)));
    ASSERT_EQ(d.ninjas.size(), 2u);
    EXPECT_EQ(d.ninjas[0].surface, d.ninjas[1].surface);
    EXPECT_EQ(d.ninjas[0].staged_partner, d.ninjas[1].id);
    EXPECT_EQ(d.ninjas[1].staged_partner, d.ninjas[0].id);
    EXPECT_EQ(d.ninjas[0].guest + d.ninjas[1].guest, 2);
}

// --- pointer --------------------------------------------------------------------------------

TEST(PetalunePointer, TheBoxOfANinja) {
    struct Case {
        float dx, dy;
        bool takes;
    };
    const Case cases[] = {{23.9f, -10, true},  {24.0f, -10, false}, {-23.9f, -10, true}, {0, -51.9f, true},
                          {0, -52.0f, false}, {0, 9.9f, true},      {0, 10.0f, false}};
    for (const Case& c : cases) {
        World w = desk();
        const Ninja& n = add_ninja(w, 1, 400.0f);
        const float x = n.pos.x + c.dx, y = n.pos.y + c.dy;
        EXPECT_EQ(w.hit_test(x, y), c.takes) << c.dx << ", " << c.dy;
        EXPECT_EQ(w.pointer_down(x, y), c.takes);
        EXPECT_EQ(tx::holding(w), c.takes);
    }
    for (const NinjaState s : {NinjaState::Vanish, NinjaState::Reappear}) {
        World w = desk();
        const Ninja& n = add_ninja(w, 1, 400.0f, s);
        EXPECT_FALSE(w.hit_test(n.pos.x, n.pos.y - 20.0f));
        EXPECT_FALSE(w.pointer_down(n.pos.x, n.pos.y - 20.0f));
    }
    // A startled ninja is caught with a burst of sparks.
    World w = desk();
    const Ninja& n = add_ninja(w, 1, 400.0f, NinjaState::Startled);
    ASSERT_TRUE(w.pointer_down(n.pos.x, n.pos.y - 20.0f));
    EXPECT_EQ(count_kind(w, ParticleKind::Spark), 10u);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Held);
    EXPECT_TRUE(w.hit_test(0.0f, 0.0f)) << "while carrying, everywhere";
}

TEST(PetalunePointer, PokesAndThrows) {
    struct Case {
        const char* what;
        float held_for, dx;
        Vec2 velocity;
        NinjaState state;
        Vec2 vel;
        float facing;
    };
    const Case cases[] = {
        {"a click", 0.2f, 5.0f, {10.0f, 0.0f}, NinjaState::Hit, {0.0f, -260.0f}, -1.0f},
        {"held too long: a drop", 0.35f, 5.0f, {10.0f, 0.0f}, NinjaState::Airborne, {8.0f, 0.0f}, -1.0f},
        {"a fling to the right", 0.5f, 0.0f, {2000.0f, 0.0f}, NinjaState::Airborne, {900.0f, 0.0f}, 1.0f},
        {"straight down", 0.5f, 0.0f, {0.0f, 3000.0f}, NinjaState::Airborne, {0.0f, 700.0f}, -1.0f},
        {"straight up", 0.5f, 0.0f, {0.0f, -3000.0f}, NinjaState::Airborne, {0.0f, -1000.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = desk();
        Ninja& n = add_ninja(w, 1, 400.0f);
        n.facing = -1.0f;
        ASSERT_TRUE(w.pointer_down(n.pos.x, n.pos.y - 20.0f));
        w.ninjas[0].held_time = c.held_for;
        w.common.pointer.velocity = c.velocity;
        w.pointer_up(w.ninjas[0].pos.x + c.dx, 0.0f);
        const Ninja& m = w.ninjas[0];
        EXPECT_FALSE(tx::holding(w));
        EXPECT_EQ(m.state, c.state);
        EXPECT_EQ(m.vel.y, c.vel.y);
        if (c.state == NinjaState::Airborne) {
            EXPECT_EQ(m.vel.x, c.vel.x);
            EXPECT_FLOAT_EQ(m.spin_rate, ((std::fabs(m.vel.x) + std::fabs(m.vel.y)) / 260.0f + 5.0f) * c.facing);
            EXPECT_GE(m.startle_guard, 4.0f);
        }
        EXPECT_EQ(m.facing, c.facing);
    }
    // A release after the carried ninja went, or without a carry, only lets go.
    World w = desk();
    add_ninja(w, 1, 400.0f);
    ASSERT_TRUE(w.pointer_down(400.0f, 480.0f));
    w.ninjas.clear();
    w.pointer_up(400.0f, 480.0f);
    EXPECT_FALSE(tx::holding(w));
    w.pointer_up(400.0f, 480.0f);
    EXPECT_FALSE(tx::holding(w));
}

TEST(PetalunePointer, PokingAMask) {
    World w = desk();
    w.masks.push_back(mask_at(300.0f, 0.0f));  // not risen yet
    EXPECT_TRUE(w.hit_test(1200.0f, 420.0f)) << "the window's top edge, not the face";
    ASSERT_TRUE(w.pointer_down(1200.0f, 420.0f));
    EXPECT_GT(w.masks[0].poke, 0.0f);
    EXPECT_FALSE(tx::holding(w));
    EXPECT_FALSE(w.hit_test(1200.0f, 420.0f));
    EXPECT_FALSE(w.pointer_down(1200.0f, 420.0f)) << "a poked mask is passed over";
}

// --- masks and the parade -------------------------------------------------------------------

TEST(PetaluneMasks, WhereAMaskPeeks) {
    struct Case {
        const char* what;
        tx::WindowRect window;
        bool peeks;
    };
    const Case cases[] = {
        {"a window at the top of the screen", window(1, 100, 30, 600, 300), false},
        {"a span of exactly 110", window(1, 100, 500, 110, 300), false},
        {"a span of 111", window(1, 100, 500, 111, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = quiet_world();
        w.set_windows(std::span(&c.window, 1));
        EXPECT_EQ(w.mask_peek(), c.peeks);
        if (c.peeks) {
            EXPECT_EQ(w.masks[0].surface, 1u);
            EXPECT_GE(w.masks[0].x, 50.0f);
            EXPECT_LE(w.masks[0].x, 61.0f);
            EXPECT_GE(w.masks[0].hold, 4.0f);
            EXPECT_LE(w.masks[0].hold, 6.5f);
        }
    }
}

TEST(PetaluneMasks, ScaredByThePointer) {
    for (const float age : {1.2f - 1.0f / 60.0f, 1.3f}) {
        World w = desk();
        w.masks.push_back(mask_at(300.0f, age));
        w.common.pointer.seen = true;
        w.common.pointer.x = 1200.0f + 69.0f;
        w.common.pointer.y = 400.0f - 49.0f;
        w.step(1.0f / 60.0f);
        ASSERT_EQ(w.masks.size(), 1u);
        const bool scared = w.masks[0].poke > 0.0f;
        EXPECT_EQ(scared, age > 1.25f) << "not while it still rises";
        if (scared) {
            EXPECT_GE(count_kind(w, ParticleKind::SmokePuff), 8u);
        }
    }
    // At rest it is 24 across, its centre 0.12 of that above the edge; at the full jump half as
    // large again and 1.07 of its size above; then it is gone.
    World w = desk();
    w.masks.push_back(mask_at(300.0f, 2.0f));
    w.masks[0].phase = -1.6f * 2.0f;  // no pulse at this age
    MaskPlace p = w.masks[0].position(w);
    EXPECT_FLOAT_EQ(p.g, 24.0f);
    EXPECT_NEAR(400.0f - p.y, 0.12f * 24.0f, 1e-4f);
    w.masks[0].poke = 0.5f;
    p = w.masks[0].position(w);
    EXPECT_NEAR(p.g, 36.0f, 0.5f);
    EXPECT_NEAR(400.0f - p.y, 1.07f * p.g, 1e-3f);
    w.masks[0].poke = 0.89f;
    w.step(1.0f / 60.0f);
    EXPECT_TRUE(w.masks.empty());

    // Covered at its place by another window, it goes in the next frame.
    World v = desk();
    v.masks.push_back(mask_at(300.0f, 2.0f));
    const std::vector<tx::WindowRect> rects = {window(5, 1150, 300, 200, 300), window(1, 100, 500, 600, 300),
                                               window(2, 900, 400, 600, 300)};
    v.set_windows(rects);
    v.step(1.0f / 60.0f);
    EXPECT_TRUE(v.masks.empty());
}

TEST(PetaluneMasks, TheParadeComesWithTheLastGust) {
    for (const float dir : {1.0f, -1.0f}) {
        World w = desk();
        w.gust_dir = dir;
        ASSERT_TRUE(w.mask_parade());
        EXPECT_FALSE(w.mask_parade());
        petalune_test::steps(w, 60 * 12);
        ASSERT_GE(w.marchers.size(), 8u);
        for (const Marcher& m : w.marchers) EXPECT_EQ(m.vx, 82.0f * dir);
        EXPECT_FALSE(w.mask_parade()) << "refused while marchers are left";
        petalune_test::steps(w, 60 * 40);
        EXPECT_TRUE(w.marchers.empty());
        EXPECT_TRUE(w.mask_parade());
    }
}

// --- faults the world no longer has ---------------------------------------------------------

TEST(PetaluneMends, AFighterCarriedOffMidBout) {
    World w = desk();
    add_ninja(w, 1, 300.0f);
    add_ninja(w, 1, 340.0f);
    w.start_bout(0, 1);
    creature_frames(w, 10);
    ASSERT_TRUE(w.pointer_down(w.ninjas[1].pos.x, w.ninjas[1].pos.y - 20.0f));
    creature_frames(w, 1);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Idle) << "the bout is drawn, not left hanging";
    EXPECT_FALSE(w.ninjas[0].foe);
    EXPECT_EQ(w.ninjas[0].state_len, 1.0f);
}

TEST(PetaluneMends, AStagedFighterCarriedOff) {
    World w = quiet_world();
    const tx::WindowRect r = window(1, 200, 500, 1200, 300);
    w.set_windows(std::span(&r, 1));
    ASSERT_TRUE(w.ninja_duel());
    creature_frames(w, 60);  // into the walk-in
    ASSERT_EQ(w.ninjas[0].state, NinjaState::StagedDuel);
    ASSERT_TRUE(w.pointer_down(w.ninjas[0].pos.x, w.ninjas[0].pos.y - 20.0f));
    EXPECT_FALSE(w.ninjas[0].staged_partner);
    EXPECT_FALSE(w.ninjas[1].staged_partner);
    creature_frames(w, 1);
    EXPECT_NE(w.ninjas[1].state, NinjaState::StagedDuel);
    w.pointer_up(w.ninjas[0].pos.x, 0.0f);
    // Both are visitors again and leave after their stay.
    for (int i = 0; i < 60 * 100 && !w.ninjas.empty(); ++i) w.update_creatures(1.0f / 60.0f);
    EXPECT_TRUE(w.ninjas.empty());
}

TEST(PetaluneMends, DropInsLeaveAgain) {
    World w = desk();
    w.ninja_spawn_timer = 0.0f;
    creature_frames(w, 60 * 5);
    ASSERT_EQ(w.ninjas.size(), 1u) << "the resident";
    int accepted = 0;
    for (int i = 0; i < 3; ++i) accepted += w.play(play_id(Play::NinjaDropIn)) ? 1 : 0;
    EXPECT_EQ(accepted, 3);
    EXPECT_FALSE(w.play(play_id(Play::NinjaDropIn)));
    EXPECT_FALSE(w.play(play_id(Play::NinjaDuel)));
    for (int i = 0; i < 60 * 240; ++i) {
        w.step(1.0f / 60.0f);
        ASSERT_EQ(fixtures::world_fault(w), "");
    }
    EXPECT_LT(w.ninjas.size(), 4u) << "the visitors went after their stay";
    EXPECT_TRUE(w.play(play_id(Play::NinjaDropIn)));
}

TEST(PetaluneMends, TheNinjasSwitchedOffMidParade) {
    World w = desk();
    add_ninja(w, 1, 300.0f);
    ASSERT_TRUE(w.mask_parade());
    ASSERT_TRUE(w.pointer_down(300.0f, 480.0f));
    w.slashes.push_back(SlashMark{});
    w.rings.push_back(ImpactRing{});
    petalune_test::steps(w, 60 * 4);
    ASSERT_FALSE(w.marchers.empty());
    tx::FrameInputs in;
    in.settings[Setting::Ninjas] = 0;
    in.settings[Setting::Intensity] = 1;
    tx::set_inputs(w, in);
    EXPECT_TRUE(w.ninjas.empty());
    EXPECT_TRUE(w.marchers.empty());
    EXPECT_TRUE(w.slashes.empty());
    EXPECT_TRUE(w.rings.empty());
    EXPECT_TRUE(w.afterimages.empty());
    EXPECT_FALSE(tx::holding(w));
    petalune_test::steps(w, 60 * 5);
    EXPECT_TRUE(w.marchers.empty()) << "no marcher enters after the switch";
    EXPECT_EQ(w.parade_timer, 0.0f);
}

TEST(PetaluneMends, APressWhileCarrying) {
    // The release got lost: the next press drops the first ninja instead of leaving it hanging.
    World w = desk();
    add_ninja(w, 1, 300.0f);
    add_ninja(w, 1, 600.0f);
    ASSERT_TRUE(w.pointer_down(300.0f, 480.0f));
    ASSERT_TRUE(w.pointer_down(600.0f, 480.0f));
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Airborne);
    EXPECT_EQ(w.ninjas[0].vel.x, 0.0f);
    EXPECT_EQ(w.ninjas[1].state, NinjaState::Held);
    EXPECT_TRUE(w.common.hold.holds(petalune::Hold::Ninja, w.ninjas[1].id));
    // A press on nothing drops it as well.
    EXPECT_FALSE(w.pointer_down(1800.0f, 100.0f));
    EXPECT_EQ(w.ninjas[1].state, NinjaState::Airborne);
    EXPECT_FALSE(tx::holding(w));
}

TEST(PetaluneMends, StartledAlwaysEndsInItsSmokeBomb) {
    // The smoke bomb while a volley's fifth star has gone and the volley has not ended: the
    // count the volley left must not read as a bomb already fired.
    World w = desk();
    add_ninja(w, 1, 300.0f);
    ASSERT_TRUE(w.play(play_id(Play::ShurikenVolley)));
    petalune_test::steps(w, 90);
    ASSERT_EQ(w.ninjas[0].state, NinjaState::Throw);
    ASSERT_EQ(w.ninjas[0].throw_count, 5.0f);
    ASSERT_TRUE(w.play(play_id(Play::SmokeBomb)));
    bool vanished = false;
    for (int i = 0; i < 60 * 20; ++i) {
        w.step(1.0f / 60.0f);
        vanished = vanished || w.ninjas[0].state == NinjaState::Vanish;
        ASSERT_EQ(fixtures::world_fault(w), "") << "at frame " << i;
    }
    EXPECT_TRUE(vanished) << "gone in its smoke bomb";
    EXPECT_NE(w.ninjas[0].state, NinjaState::Startled);

    // A thrower whose volley is spent, struck by another thrower's star at 40 moments before the
    // volley ends: every Hit turns Startled and every Startled ends.
    int struck = 0, frozen = 0;
    for (int k = 0; k < 40; ++k) {
        World v = desk();
        Ninja& a = add_ninja(v, 1, 600.0f, NinjaState::Throw);
        a.enter(NinjaState::Throw, 1.1f, 0.9f);
        a.shots = 5;
        a.throw_count = 5.0f;
        const float arrives = 0.015f * static_cast<float>(k);
        v.shurikens.push_back(flying({600.0f - 11.0f - 780.0f * arrives, a.pos.y - 20.0f}, {780.0f, 0.0f}, 999));
        bool hit = false;
        std::string fault;
        for (int i = 0; i < 60 * 15 && fault.empty(); ++i) {
            v.update_creatures(1.0f / 60.0f);
            hit = hit || v.ninjas[0].state == NinjaState::Hit;
            fault = fixtures::world_fault(v);
        }
        struck += hit ? 1 : 0;
        frozen += !fault.empty() || v.ninjas[0].state == NinjaState::Startled ? 1 : 0;
    }
    EXPECT_GT(struck, 10) << "the stars strike the thrower at many of the moments";
    EXPECT_EQ(frozen, 0);
}

TEST(PetaluneMends, NoNinjaHeldInATimedStatePastItsLongest) {
    // The rule the week matrix holds every ninja to: up to a state's longest and a step it is
    // there; past it, a fault that names the state.
    for (const fixtures::TimedState& t : fixtures::PETALUNE_TIMED_STATES) {
        World w = desk();
        Ninja& n = add_ninja(w, 1, 300.0f, t.state);
        n.state_time = t.longest + fixtures::PETALUNE_LONGEST_STEP;
        EXPECT_EQ(fixtures::world_fault(w), "") << t.name;
        n.state_time += 0.01f;
        EXPECT_NE(fixtures::world_fault(w).find(t.name), std::string::npos) << t.name;
    }
    // The frozen smoke bomb of old, and the states that wait on something other than the clock.
    World w = desk();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Startled);
    n.state_time = 20.0f;
    n.throw_count = 5.0f;
    EXPECT_NE(fixtures::world_fault(w), "");
    for (const NinjaState open : {NinjaState::Run, NinjaState::GoToSpot}) {
        n.state = open;
        EXPECT_EQ(fixtures::world_fault(w), "") << static_cast<int>(open);
    }
    // Idle and Rest wait on while the ninja watches the pointer, however long that is.
    n.attention = 0.5f;
    n.state_time = 600.0f;
    for (const NinjaState watching : {NinjaState::Idle, NinjaState::Rest}) {
        n.state = watching;
        EXPECT_EQ(fixtures::world_fault(w), "") << static_cast<int>(watching);
    }
}

TEST(PetaluneMends, OneStagedDuelAtATime) {
    World w = quiet_world();
    const tx::WindowRect r = window(1, 300, 500, 900, 300);
    w.set_windows(std::span(&r, 1));
    ASSERT_TRUE(w.ninja_duel());
    EXPECT_FALSE(w.ninja_duel()) << "the first pair is still reappearing on the same spots";
    EXPECT_EQ(w.ninjas.size(), 2u);
    for (int i = 0; i < 60 * 3; ++i) w.update_creatures(1.0f / 60.0f);
    ASSERT_EQ(w.ninjas[0].state, NinjaState::StagedDuel);
    EXPECT_FALSE(w.play(play_id(Play::NinjaDuel)));
    // Once the survivor has bowed, the next duel may come.
    for (int i = 0; i < 60 * 6; ++i) w.update_creatures(1.0f / 60.0f);
    ASSERT_EQ(w.ninjas.size(), 1u);
    EXPECT_FALSE(w.ninjas[0].staged_partner);
    EXPECT_TRUE(w.ninja_duel());
}

TEST(PetaluneMends, TheBellStruckWhereItStands) {
    World w = petalune_test::two_windows();
    w.spots.push_back(ScenerySpot{GROUND_ID, 1000.0f, 0.0, 5.0f, SceneryKind::BlossomTree});
    w.spots.push_back(ScenerySpot{GROUND_ID, 1130.0f, 0.0, 1.0f, SceneryKind::TempleBell});
    Ninja& b = add_ninja(w, GROUND_ID, 1088.0f, NinjaState::BellStrike);
    b.state_time = 0.0f;
    b.facing = 1.0f;
    creature_frames(w, 30);
    ASSERT_EQ(w.ninjas[0].state, NinjaState::BellStrike);
    // A new temple puts the bell 250 DIPs on: no more strikes at the air where it was, and no
    // rings and sparks at the new bell either.
    w.spots.back().x_offset = 1380.0f;
    const std::size_t rings = w.rings.size();
    creature_frames(w, 1);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Idle);
    creature_frames(w, 60 * 3);
    EXPECT_LT(w.bell_glow, 1.0f);
    EXPECT_LE(w.rings.size(), rings);

    // A bell moved while the guardian walks to it: it rests where it was going instead.
    w.ninjas.clear();
    Ninja& g = add_ninja(w, GROUND_ID, 1086.0f, NinjaState::GoToSpot);
    g.errand = Errand::Bell;
    g.errand_target = ErrandTarget{GROUND_ID, 1088.0f, w.common.ground_y};
    creature_frames(w, 1);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Rest);

    // Behind it is not beside it either.
    w.ninjas.clear();
    w.spots.back().x_offset = 1060.0f;
    Ninja& c = add_ninja(w, GROUND_ID, 1088.0f, NinjaState::BellStrike);
    c.facing = 1.0f;
    creature_frames(w, 1);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Idle);
}

TEST(PetaluneMends, AStateLeftWithNothingToGoOnGivesAShortIdle) {
    // After "New temple" (which auto-play and "Surprise me" pick too) a guardian striking the
    // bell went Idle with the strike's open 99 s and stood still for 98 s; a walk to a spot
    // without one and a seek without a foe went Idle the same way.
    enum class Leaves { NewTemple, NoErrandTarget, NoFoe };
    struct Case {
        const char* what;
        NinjaState state;
        Leaves how;
    };
    const Case cases[] = {
        {"the bell moved by New temple", NinjaState::BellStrike, Leaves::NewTemple},
        {"a walk to a spot that has none", NinjaState::GoToSpot, Leaves::NoErrandTarget},
        {"a seek with no foe", NinjaState::DuelSeek, Leaves::NoFoe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = petalune_test::two_windows();
        w.spots.push_back(ScenerySpot{GROUND_ID, 1000.0f, 0.0, 5.0f, SceneryKind::BlossomTree});
        w.spots.push_back(ScenerySpot{GROUND_ID, 1130.0f, 0.0, 1.0f, SceneryKind::TempleBell});
        Ninja& n = add_ninja(w, GROUND_ID, 1088.0f, c.state);
        n.facing = 1.0f;
        n.guardian = true;
        n.state_time = 1.0f;
        if (c.how == Leaves::NewTemple) {
            creature_frames(w, 10);
            ASSERT_EQ(w.ninjas[0].state, NinjaState::BellStrike);
            ASSERT_TRUE(w.play(play_id(Play::NewTemple)));
            const std::optional<SpotAt> bell = w.spot_of_kind(SceneryKind::TempleBell);
            ASSERT_TRUE(!bell || std::fabs(bell->x - 1130.0f) > 60.0f) << "the new temple's bell stands elsewhere";
        }
        float idle = 0.0f, longest = 0.0f;
        for (int i = 0; i < 60 * 6; ++i) {
            w.update_creatures(1.0f / 60.0f);
            ASSERT_EQ(fixtures::world_fault(w), "") << "frame " << i;
            idle = w.ninjas[0].state == NinjaState::Idle ? idle + 1.0f / 60.0f : 0.0f;
            longest = std::max(longest, idle);
        }
        EXPECT_GT(longest, 0.0f) << "it stood a moment";
        EXPECT_LE(longest, 1.8f) << "and moved on";
    }
}

TEST(PetaluneMends, ACarriedNinjaIsNotRunning) {
    World w = desk();
    Ninja& n = add_ninja(w, 1, 300.0f, NinjaState::Run);
    n.walk_speed = 170.0f;
    ASSERT_TRUE(w.pointer_down(300.0f, 480.0f));
    EXPECT_EQ(w.ninjas[0].walk_speed, 0.0f);
    creature_frames(w, 60 * 5);
    EXPECT_EQ(w.ninjas[0].state, NinjaState::Held);
    EXPECT_EQ(w.ninjas[0].walk_speed, 0.0f);
    EXPECT_TRUE(w.afterimages.empty()) << "held still, it leaves no trail";
}
