// The wildlife and the birds: how many the lawn draws, how they react to windows, the pointer
// and pets, and how they leave.
#include <gtest/gtest.h>

#include <vector>

#include "verdel_helpers.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/wildlife.h"
#include "worlds/verdel/world.h"

using namespace verdel;
using verdel_test::grow_blades;
using verdel_test::window;

namespace {

// A quiet world with the wildlife on and the grass as it is laid out by each test.
World quiet_world() {
    World w = verdel_test::quiet_world();
    w.common.inputs.settings[Setting::Wildlife] = 1;
    w.common.inputs.speed = 0.0f;
    return w;
}

// A blade's x counts from the left edge of its surface. The flowers stand 20 DIPs apart starting
// at 10, so 25 of them end at 490 and fit on a window 600 wide. At growth 1 and height 12 the tip
// is about 12 DIPs above the surface.
void add_flowers(Surface& s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        Blade b;
        b.x = 10.0f + 20.0f * static_cast<float>(i);
        b.height = 12.0f;
        b.growth = 1.0f;
        b.flower = verdel::Flower::Daisy;
        s.blades.push_back(b);
    }
}

// The target is the critter's own position, so it starts with no flight ahead of it, and a life of
// 1000 s outlasts every run in these tests. The offset keeps its default here: a test that seats a
// critter on a surface sets it to match x, as in 850 = 300 + 550 for a window whose left edge is
// at 300.
Critter critter_at(CritterKind kind, CritterState state, float x, float y, std::uint64_t home) {
    Critter c;
    c.kind = kind;
    c.state = state;
    c.x = c.target_x = x;
    c.y = c.target_y = y;
    c.home = home;
    c.lifespan = 1000.0f;
    return c;
}

}  // namespace

TEST(VerdelWildlife, CensusTargets) {
    struct Case {
        const char* name;
        std::size_t flowers, plain;
        float power, rain, hour;
        std::array<std::size_t, 5> want;  // butterflies, bees, ladybirds, grasshoppers, birds
    };
    const Case cases[] = {
        {"4 flowers", 4, 0, 1.0f, 0.0f, 12.0f, {1, 1, 0, 0, 0}},
        {"30 flowers", 30, 0, 1.0f, 0.0f, 12.0f, {5, 3, 0, 0, 2}},
        {"12 flowers on battery", 12, 0, 0.5f, 0.0f, 12.0f, {2, 1, 0, 0, 0}},
        {"a big lawn", 0, 1200, 1.0f, 0.0f, 12.0f, {0, 0, 3, 2, 2}},
        {"a small lawn", 0, 70, 1.0f, 0.0f, 12.0f, {0, 0, 1, 0, 2}},
        {"rain 0.4 counts as night", 30, 1200, 1.0f, 0.4f, 12.0f, {0, 0, 0, 0, 0}},
        {"19:30, day 0.5: only ladybirds", 30, 1200, 1.0f, 0.0f, 19.5f, {0, 0, 3, 0, 0}},
        {"night", 30, 1200, 1.0f, 0.0f, 23.0f, {0, 0, 0, 0, 0}},
    };
    // Each case gets its own world, since flowers and blades would otherwise add up from one case
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = quiet_world();
        add_flowers(w.common.surfaces.front(), c.flowers);
        grow_blades(w.common.surfaces.front(), c.plain);
        w.common.inputs.power_factor = c.power;
        w.rain = c.rain;
        // The case's hour goes in only as a night level, and the world's own hour is left as it
        // was. At 19.5 the level is 0.5, which already sends all but the ladybirds away.
        EXPECT_EQ(wildlife_targets(w, night_level(c.hour)), c.want);
    }
}

TEST(VerdelWildlife, ArriveByDayAndLeaveAtNight) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 300, 500, 600, 300)});
    add_flowers(*w.find_surface(1), 25);
    grow_blades(w.common.surfaces.front(), 800);
    // Indexed by the value of CritterKind, so this size and the loop below have to grow with the
    // enum.
    std::size_t kinds[5] = {};
    for (int i = 0; i < 1200; ++i) {
        w.step(0.1f);
        // A kind counts as soon as it is seen in one of the 1200 steps (120 s), even if it has
        // left again by the end. The state of the world is checked after each step, so a broken
        // rule is reported at the step where it first shows.
        for (const Critter& c : w.critters) kinds[static_cast<int>(c.kind)] |= 1;
        ASSERT_EQ(verdel_test::world_fault(w), "");
    }
    for (int k = 0; k < 5; ++k) EXPECT_EQ(kinds[k], 1u) << "kind " << k << " came";
    // At 23:00 the night level is 1 and the targets are zero, so the critters get 60 s to fly out
    // and no new ones replace them.
    w.common.inputs.hour = 23.0f;
    for (int i = 0; i < 600; ++i) w.step(0.1f);
    EXPECT_TRUE(w.critters.empty()) << "everything left at night";
}

TEST(VerdelWildlife, SettingOffSendsThemAwayButFluffStillRises) {
    World w = quiet_world();
    grow_blades(w.common.surfaces.front(), 50);
    // It flies in the middle of the screen, so after one step of 0.1 s it is still in the list and
    // its new state can be read at index 0.
    w.critters.push_back(critter_at(CritterKind::Butterfly, CritterState::Flying, 500, 500, 0));
    w.common.inputs.settings[Setting::Wildlife] = 0;
    w.step(0.1f);
    EXPECT_EQ(w.critters[0].state, CritterState::Leaving);
    bool fluff = false;
    // Fluff rises by chance, so the loop waits up to 300 s of world time and stops at the first
    // one. The 50 blades are enough for the limit of 41.
    for (int i = 0; i < 3000 && !fluff; ++i) {
        w.step(0.1f);
        for (const Particle& p : w.particles) fluff |= p.kind == ParticleKind::Fluff;
    }
    EXPECT_TRUE(fluff) << "seed fluff rises from a surface with 41 blades or more";
}

TEST(VerdelWildlife, RemovalBounds) {
    World w = quiet_world();
    w.common.inputs.settings[Setting::Wildlife] = 0;
    Critter near = critter_at(CritterKind::Ladybird, CritterState::Airborne, -149.0f, 100.0f, 0);
    Critter gone = critter_at(CritterKind::Ladybird, CritterState::Airborne, -150.0f, 100.0f, 0);
    w.critters = {near, gone};
    // A step of zero seconds moves nothing, so the positions are judged exactly as given: 149 DIPs
    // past the left edge stays, 150 is removed. With the wildlife off no newcomer can change the
    // count.
    w.update_wildlife(0.0f);
    ASSERT_EQ(w.critters.size(), 1u);
    EXPECT_EQ(w.critters[0].x, -149.0f);
}

TEST(VerdelWildlife, InsectsOnFlowersAndMovingWindows) {
    struct Case {
        CritterKind kind;
        float window_speed;
        bool stays;
    };
    const Case cases[] = {{CritterKind::Bee, 200.0f, false}, {CritterKind::Butterfly, 100.0f, true}};
    for (const Case& c : cases) {
        World w = quiet_world();
        w.set_windows(std::vector{window(1, 300, 500, 600, 300)});
        add_flowers(*w.find_surface(1), 1);
        const std::optional<Vec2> tip = flower_tip(w, 1, 0);
        ASSERT_TRUE(tip);
        // The insect sits 1.5 DIPs above the flower's tip, with perch naming the blade by its
        // index. Its timer of 5 s cannot run out in one step of 16 ms, so if it stops resting, the
        // window's movement is the reason.
        Critter bug = critter_at(c.kind, CritterState::Resting, tip->x, tip->y - 1.5f, 1);
        bug.perch = 0;
        bug.timer = 5.0f;
        w.critters.push_back(bug);
        // A full step damps the surface's velocity by exp(-6 dt) before the insects react to it.
        // Dividing by that factor first makes them see the speed of the case: about 220 is set for
        // the bee and 200 is left.
        w.find_surface(1)->velocity = {c.window_speed / std::exp(-6.0f * 0.016f), 0.0f};
        w.step(0.016f);
        ASSERT_GE(w.critters.size(), 1u);  // newcomers are appended
        EXPECT_EQ(w.critters[0].state == CritterState::Resting, c.stays) << static_cast<int>(c.kind);
    }
}

TEST(VerdelWildlife, ScaredButterflyCannotBeScaredAgainAtOnce) {
    World w = quiet_world();
    w.critters.push_back(critter_at(CritterKind::Butterfly, CritterState::Flying, 500, 500, 0));
    w.critters[0].timer = 10.0f;
    w.common.pointer.seen = true;
    w.common.pointer.x = 520.0f;
    w.common.pointer.y = 500.0f;
    w.update_wildlife(0.016f);
    // This reference is read only until the next update, which may append critters and move the
    // list in memory. That is why the target is copied below and the critter is indexed afresh
    // afterwards.
    const Critter& c = w.critters[0];
    // The full 1.3 s is still there after the update, so the frame that starts the fright takes
    // nothing off it.
    EXPECT_NEAR(c.scare, 1.3f, 1e-6f);
    EXPECT_LT(c.target_x, c.x) << "it flies away from the pointer";
    const float target = c.target_x;
    // The pointer now stands as close on the other side. A second fright would turn the butterfly
    // to the right and change its target, so an equal target shows that none happened.
    w.common.pointer.x = w.critters[0].x - 20.0f;
    w.update_wildlife(0.016f);
    EXPECT_EQ(w.critters[0].target_x, target) << "still frightened, it keeps its flight";
}

TEST(VerdelWildlife, LadybirdFlungOffAFastWindow) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 300, 500, 600, 300)});
    grow_blades(*w.find_surface(1), 40);
    Critter lady = critter_at(CritterKind::Ladybird, CritterState::Crawling, 850, 500, 1);
    lady.offset = 550.0f;  // near the right end: the fling carries it past the window
    w.critters.push_back(lady);
    w.find_surface(1)->velocity = {1000.0f, 0.0f};
    // Calling update_wildlife directly skips the damping of a full step, so the ladybird meets the
    // 1000 DIPs/s as set.
    w.update_wildlife(0.016f);
    ASSERT_GE(w.critters.size(), 1u);  // newcomers are appended
    const Critter& c = w.critters[0];
    EXPECT_EQ(c.state, CritterState::Airborne);
    // The fling passes on 0.6 of the window's speed with a random part on top, so the test asks
    // for more than 600 - 41 = 559.
    EXPECT_GT(c.vx, 0.6f * 1000.0f - 41.0f);
    for (int i = 0; i < 200 && w.critters[0].state == CritterState::Airborne; ++i) w.update_wildlife(0.016f);
    EXPECT_EQ(w.critters[0].state, CritterState::Crawling) << "it lands on the ground";
    EXPECT_EQ(w.critters[0].home, GROUND_ID);
}

TEST(VerdelWildlife, LeavingGrasshopperNeverLands) {
    World w = quiet_world();
    Critter hopper = critter_at(CritterKind::Grasshopper, CritterState::Resting, 500, 1080, GROUND_ID);
    hopper.offset = 500.0f;
    hopper.timer = 10.0f;
    // An age above the lifespan makes it leave at once, although its rest has 10 s to go.
    hopper.lifespan = 0.0f;
    hopper.age = 1.0f;
    w.critters.push_back(hopper);
    w.update_wildlife(0.016f);
    ASSERT_EQ(w.critters[0].state, CritterState::Leaving);
    int frames = 0;
    // The limit of 1000 frames (16 s) ends the loop if the grasshopper never gets away, and the
    // check after it then fails instead of the test hanging.
    while (!w.critters.empty() && frames < 1000) {
        EXPECT_EQ(w.critters[0].state, CritterState::Leaving);
        w.update_wildlife(0.016f);
        ++frames;
    }
    EXPECT_TRUE(w.critters.empty());
}

TEST(VerdelWildlife, BirdsSpawnOnlyOnValidSpots) {
    World w = quiet_world();
    w.set_windows(std::vector{window(2, 100, 100, 600, 500), window(1, 300, 300, 200, 300)});
    const tx::Rng rng = w.common.rng;
    // Offset 50 on window 1 is x = 350, inside the stretch from 100 to 700 that window 2 covers.
    // The next call fails for another reason: offset 700 is past the end of a top 600 wide.
    EXPECT_FALSE(spawn_bird(w, 1, 50.0f, 1.0f)) << "its top is covered by the window above";
    EXPECT_EQ(w.common.rng, rng) << "and no draw was taken";
    EXPECT_FALSE(spawn_bird(w, 2, 700.0f, 1.0f));
    EXPECT_TRUE(w.critters.empty());
    ASSERT_TRUE(spawn_bird(w, 2, 50.0f, 1.0f));
    const Critter& b = w.critters.back();
    EXPECT_EQ(b.kind, CritterKind::Bird);
    // A bird enters from 25 DIPs outside either side of the monitor: -25 or 1920 + 25.
    EXPECT_TRUE(b.x == -25.0f || b.x == 1945.0f);
    EXPECT_LT(static_cast<std::size_t>(b.plumage), verdel::PLUMAGE_COUNT);
    EXPECT_EQ(b.bold, b.plumage == verdel::Plumage::Cardinal || b.plumage == verdel::Plumage::Jay ||
                          b.plumage == verdel::Plumage::Kingfisher);

    // A treat thief that finds no valid spot changes no other critter.
    World t = quiet_world();
    t.critters.push_back(critter_at(CritterKind::Bird, CritterState::Resting, 500, 1080, 0));
    t.treat = Treat{TreatState::Lying, 77, 500.0f, 1080.0f, 0.0f, 20.0f, 5.0f, PetKind::Dog};
    for (int i = 0; i < 200; ++i) try_treat_thief(t, 1.0f, 0.1f);
    ASSERT_EQ(t.critters.size(), 1u);
    // The resting bird is the last critter in the list. Code that marked the last critter as the
    // thief without checking that one had spawned would change these two fields.
    EXPECT_EQ(t.critters[0].after_treat, 0);
    EXPECT_EQ(t.critters[0].bold, 0);
}

TEST(VerdelWildlife, PerchedBirdFliesOffAMovingWindow) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 300, 500, 600, 300)});
    Critter bird = critter_at(CritterKind::Bird, CritterState::Resting, 500, 500, 1);
    bird.offset = 200.0f;
    bird.facing = -1.0f;
    bird.phase2 = 5.0f;
    w.critters.push_back(bird);
    w.find_surface(1)->velocity = {130.0f, 0.0f};
    w.update_wildlife(0.016f);
    const Critter& c = w.critters[0];
    EXPECT_EQ(c.state, CritterState::Leaving);
    // It flees 500 DIPs the way it faces: 500 + (-1) * 500 = 0.
    EXPECT_EQ(c.target_x, 500.0f - 500.0f);
    EXPECT_EQ(c.target_y, -150.0f);
}

TEST(VerdelWildlife, SwoopsAndRides) {
    // A bold bird near a running dog swoops only once its cooldown has run out.
    for (const float cooldown : {1.0f, 0.0f}) {
        World w = quiet_world();
        w.pets.push_back(verdel_test::pet_at(PetKind::Dog, 520.0f, 1080.0f));
        w.pets.back().state = PetState::Run;
        Critter bird = critter_at(CritterKind::Bird, CritterState::Resting, 500, 1080, GROUND_ID);
        bird.offset = 500.0f;
        bird.bold = true;
        bird.swoop_cooldown = cooldown;
        w.critters.push_back(bird);
        // A step of zero seconds keeps the cooldown of 1 s from running down, so the two cases
        // differ only in that value.
        w.update_wildlife(0.0f);
        EXPECT_EQ(w.critters[0].state, cooldown > 0.0f ? CritterState::Leaving : CritterState::Swooping);
    }
    // A swoop that has not reached the pet after 3 s ends with a cooldown of 10 s.
    World w = quiet_world();
    w.pets.push_back(verdel_test::pet_at(PetKind::Dog, 1500.0f, 1080.0f));
    Critter bird = critter_at(CritterKind::Bird, CritterState::Swooping, 100, 100, GROUND_ID);
    // 2.99 + 0.02 passes the 3 s limit within one update, and the dog, 1400 DIPs away, cannot be
    // reached in that time.
    bird.timer = 2.99f;
    w.critters.push_back(bird);
    w.update_wildlife(0.02f);
    EXPECT_EQ(w.critters[0].state, CritterState::Leaving);
    EXPECT_NEAR(w.critters[0].swoop_cooldown, 10.0f, 1e-6f);

    // Two birds never pick the same pet kind to ride.
    World r = quiet_world();
    r.pets.push_back(verdel_test::pet_at(PetKind::Dog, 600.0f, 1080.0f));
    r.pets.back().state = PetState::Sleep;
    for (int i = 0; i < 2; ++i) {
        Critter b = critter_at(CritterKind::Bird, CritterState::Resting, 500.0f + 300.0f * static_cast<float>(i), 1080, GROUND_ID);
        b.offset = b.x;
        b.song_timer = 1000.0f;
        r.critters.push_back(b);
    }
    r.critters[0].rider_of = PetKind::Dog;
    for (int i = 0; i < 400; ++i) {
        // The second bird's song timer is held at or below zero so that it gets to choose in every
        // frame, while the first, already the dog's rider, is kept busy with its song.
        r.critters[1].song_timer = std::min(r.critters[1].song_timer, 0.0f);
        r.critters[0].song_timer = 1000.0f;
        r.update_wildlife(0.016f);
        // A bird that has left shortens the list, and index 1 would then be out of range.
        if (r.critters.size() < 2) break;
        EXPECT_FALSE(r.critters[0].rider_of == PetKind::Dog && r.critters[1].rider_of == PetKind::Dog);
    }
}

TEST(VerdelWildlife, FlowerTipFollowsTheBlade) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 300, 500, 600, 300)});
    add_flowers(*w.find_surface(1), 2);
    // Blade 1 stays in the list without a flower, so index 1 tests a flowerless blade and index 2
    // a blade that does not exist.
    w.find_surface(1)->blades[1].flower = verdel::Flower::None;
    const std::optional<Vec2> tip = flower_tip(w, 1, 0);
    ASSERT_TRUE(tip);
    // The tolerances of 1 and 3 DIPs leave room for a slight lean of the blade, which shifts the
    // tip more sideways than down.
    EXPECT_NEAR(tip->y, 500.0f - 12.0f, 1.0f);
    EXPECT_NEAR(tip->x, 310.0f, 3.0f);
    EXPECT_FALSE(flower_tip(w, 1, 1)) << "no flower";
    EXPECT_FALSE(flower_tip(w, 1, 2)) << "past the blades";
    EXPECT_FALSE(flower_tip(w, 9, 0)) << "no such surface";
}
