// The behaviour and the routes: which rule of a decision wins, prey and mates, grazing and
// eating, walking somewhere, the carcasses and ferns it finds, landing spots, jumps, climbs
// and roaming.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fernith_helpers.h"

using namespace fernith;
using fernith_test::add_dino;
using fernith_test::quiet_world;
using fernith_test::window;

namespace {

DinoView view(std::uint32_t id, Species s, float x, float growth = 1.0f, std::uint64_t surface = GROUND_ID,
              float y = 1080.0f) {
    DinoView v;
    v.id = id;
    v.species = s;
    v.x = x;
    v.y = y;
    v.growth = growth;
    v.surface = surface;
    v.health = 1.0f;
    v.length = body_length(growth, s);
    v.span = {0.0f, 1920.0f};
    return v;
}

// One decision of a dinosaur standing on the ground line, with the views given.
void decide(World& w, Dino& d, std::span<const DinoView> views, bool busy = false) {
    d.think_secs = 0.0f;
    d.intent = Intent::None;
    w.behave(d, 0.0f, w.common.width, views, busy, 0.016f);
}

}  // namespace

TEST(FernithBehave, WhichPreyAHunterTakes) {
    struct Case {
        const char* what;
        Species hunter;
        Species prey;
        float prey_growth;
        bool taken;
    };
    const Case cases[] = {
        {"a raptor takes a young longneck", Species::Raptor, Species::Longneck, 0.5f, true},
        {"not a grown longneck", Species::Raptor, Species::Longneck, 0.6f, false},
        {"not a t. rex", Species::Raptor, Species::TRex, 0.2f, false},
        {"not a pteranodon", Species::Raptor, Species::Pteranodon, 0.2f, false},
        {"not another raptor", Species::Raptor, Species::Raptor, 0.2f, false},
        {"a t. rex takes a longneck up to 0.7", Species::TRex, Species::Longneck, 0.7f, true},
        {"but not above", Species::TRex, Species::Longneck, 0.71f, false},
        {"a t. rex takes a grown triceratops", Species::TRex, Species::Triceratops, 1.0f, true},
        {"and a raptor", Species::TRex, Species::Raptor, 1.0f, true},
        {"not a pteranodon", Species::TRex, Species::Pteranodon, 1.0f, false},
    };
    for (const Case& c : cases) {
        World w = quiet_world();
        w.common.inputs.settings[Setting::Wildlife] = 1;
        Dino& d = add_dino(w, c.hunter, GROUND_ID, 500.0f);
        d.hunger = 0.9f;
        const std::vector<DinoView> views = {view(d.id, c.hunter, 500.0f), view(50, c.prey, 700.0f, c.prey_growth)};
        decide(w, d, views);
        EXPECT_EQ(d.intent == Intent::Hunt, c.taken) << c.what;
    }
    // Equal distances keep the earlier view; 400 on the same surface beats 10 on another (510).
    World w = quiet_world();
    w.common.inputs.settings[Setting::Wildlife] = 1;
    Dino& d = add_dino(w, Species::TRex, GROUND_ID, 500.0f);
    d.hunger = 0.9f;
    std::vector<DinoView> views = {view(d.id, Species::TRex, 500.0f), view(60, Species::Triceratops, 700.0f),
                                   view(61, Species::Triceratops, 300.0f)};
    decide(w, d, views);
    EXPECT_EQ(d.target, 60u);
    views = {view(d.id, Species::TRex, 500.0f), view(62, Species::Triceratops, 510.0f, 1.0f, 7, 1000.0f),
             view(63, Species::Triceratops, 900.0f)};
    decide(w, d, views);
    EXPECT_EQ(d.target, 63u);
    // Busy: no hunt, and no roar.
    decide(w, d, views, true);
    EXPECT_NE(d.intent, Intent::Hunt);
    EXPECT_NE(d.state, DinoState::Roar);
}

TEST(FernithBehave, TheDecisionRulesInOrder) {
    // Sleepy wins over hungry; hungry over roaming; a plant eater eats.
    World w = quiet_world();
    w.common.inputs.settings[Setting::Wildlife] = 1;
    int slept = 0, hunted = 0;
    for (int i = 0; i < 200; ++i) {
        Dino& d = add_dino(w, Species::TRex, GROUND_ID, 500.0f);
        d.energy = 0.1f;
        d.hunger = 0.9f;
        const std::vector<DinoView> views = {view(d.id, Species::TRex, 500.0f), view(70, Species::Triceratops, 600.0f)};
        decide(w, d, views);
        slept += d.state == DinoState::Asleep ? 1 : 0;
        hunted += d.intent == Intent::Hunt ? 1 : 0;
        EXPECT_TRUE(d.state == DinoState::Asleep || d.intent == Intent::Hunt);
        w.dinos.clear();
    }
    EXPECT_NEAR(slept / 200.0, 0.7, 0.1) << "sleep first, with chance 0.7";
    EXPECT_EQ(slept + hunted, 200);
    Dino& grazer = add_dino(w, Species::Triceratops, GROUND_ID, 500.0f);
    grazer.hunger = 0.5f;
    decide(w, grazer, {});
    EXPECT_EQ(grazer.intent, Intent::EatFood);
    // A meat-eater without carcass or meat goes on past hunger to roaming and the idle acts.
    Dino& rex = add_dino(w, Species::TRex, GROUND_ID, 900.0f);
    rex.hunger = 0.45f;
    decide(w, rex, {}, true);
    EXPECT_NE(rex.intent, Intent::EatFood);
}

TEST(FernithBehave, GrazingBitesAFernDown) {
    World w = quiet_world();
    Surface& g = w.common.surfaces[0];
    g.seeded = 1;
    g.plants = {Plant{500.0f, 0.35f, 20.0f, 1.0f, PlantKind::Fern}, Plant{560.0f, 0.9f, 20.0f, 1.0f, PlantKind::Fern}};
    Dino& d = add_dino(w, Species::Triceratops, GROUND_ID, 505.0f);
    d.hunger = 0.9f;
    d.intent = Intent::EatFood;
    d.graze_x = 500.0f;
    w.behave(d, 0.0f, w.common.width, {}, false, 0.016f);
    EXPECT_EQ(d.state, DinoState::Graze);
    EXPECT_NEAR(g.plants[0].growth, 0.19f, 1e-6f) << "one bite takes 0.16";
    EXPECT_EQ(w.particles.size(), 5u) << "and sheds five leaves";
    // No longer edible: it turns to the next fern of its surface.
    const auto next = nearest_fern(w.common.surfaces, GROUND_ID, 500.0f, false);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->index, 1u);
    for (int i = 0; i < 20; ++i) w.behave(d, 0.0f, w.common.width, {}, false, 0.016f);
    EXPECT_EQ(*d.graze_x, 560.0f);
    // Tall only: cycads and trees.
    g.plants.push_back(Plant{900.0f, 1.0f, 30.0f, 1.0f, PlantKind::Cycad});
    EXPECT_EQ(nearest_fern(w.common.surfaces, GROUND_ID, 500.0f, true)->index, 2u);
}

TEST(FernithBehave, AHungryGrazerWithNoFernsRoamsOnceThenStands) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 300, 200)});
    w.common.surfaces[0].seeded = w.common.surfaces[1].seeded = 1;
    Dino& d = add_dino(w, Species::Triceratops, 1, 250.0f);
    d.hunger = 0.9f;
    d.intent = Intent::EatFood;
    d.jump_cooldown = 5.0f;  // no leap possible now
    w.behave(d, 100.0f, 400.0f, {}, false, 0.016f);
    EXPECT_EQ(d.intent, Intent::None);
    EXPECT_EQ(d.think_secs, 1.5f);
    EXPECT_EQ(d.state, DinoState::Idle);
}

TEST(FernithBehave, AWalkEndsAtTheEndOfTheRange) {
    World w = quiet_world();
    Dino& d = add_dino(w, Species::Raptor, GROUND_ID, 100.0f);
    d.intent = Intent::WalkTo;
    d.target_x = -500.0f;
    d.target_surface = GROUND_ID;
    const float lo = range_min(d.growth, d.species, 0.0f, w.common.width);
    for (int i = 0; i < 400 && d.intent == Intent::WalkTo; ++i) w.behave(d, 0.0f, w.common.width, {}, false, 0.016f);
    EXPECT_EQ(d.intent, Intent::None);
    EXPECT_FLOAT_EQ(d.x, lo);
    EXPECT_EQ(d.state, DinoState::Idle);
}

TEST(FernithBehave, CarcassesAndMates) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 600, 40, 200)});
    Dino rex;
    rex.species = Species::TRex;
    rex.growth = 1.0f;
    rex.x = 900.0f;
    rex.surface = GROUND_ID;
    // On a span too short for it, on another surface (score +400), and the nearest on its own.
    w.carcasses = {Carcass{1, 1, 20.0f, 120.0f, 600.0f, 1.0f, 0.5f, 0.0f, 1.0f, Species::Raptor},
                   Carcass{GROUND_ID, 2, 1500.0f, 1500.0f, 1080.0f, 1.0f, 0.5f, 0.0f, 1.0f, Species::Raptor},
                   Carcass{GROUND_ID, 3, 400.0f, 400.0f, 1080.0f, 1.0f, 0.1f, 0.0f, 1.0f, Species::Raptor}};
    EXPECT_EQ(find_carcass(w, rex), 2u) << "too little meat on the nearest, no room on the window";
    Dino tri;
    tri.id = 5;
    tri.species = Species::Triceratops;
    tri.x = 500.0f;
    const std::vector<DinoView> views = {view(5, Species::Triceratops, 500.0f), view(6, Species::Triceratops, 600.0f),
                                         view(7, Species::Triceratops, 700.0f), view(8, Species::Triceratops, 300.0f),
                                         view(9, Species::Raptor, 900.0f)};
    EXPECT_EQ(find_follow_target(views, tri)->id, 7u) << "more than 120 away, the nearest, the earlier of equals";
}

TEST(FernithRoutes, LandingSpots) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 400, 200), window(2, 600, 300, 20, 200)});
    EXPECT_FLOAT_EQ(*landing_spot(w.common.surfaces, 1, 5.0f), 14.0f);
    EXPECT_FLOAT_EQ(*landing_spot(w.common.surfaces, 1, 395.0f), 386.0f);
    EXPECT_FLOAT_EQ(*landing_spot(w.common.surfaces, 1, 200.0f), 200.0f);
    EXPECT_FLOAT_EQ(*landing_spot(w.common.surfaces, 2, 19.0f), 14.0f) << "a 20-DIP span lands at its start + 14";
    EXPECT_FALSE(landing_spot(w.common.surfaces, 77, 10.0f));
    w.set_windows(std::vector{window(2, 600, 300, 20, 200)});
    EXPECT_FALSE(landing_spot(w.common.surfaces, 1, 10.0f)) << "not live";
}

TEST(FernithRoutes, JumpsAndClimbs) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 300, 880, 500, 200), window(2, 5, 700, 400, 300), window(3, 1300, 300, 300, 28)});
    for (Surface& s : w.common.surfaces) s.seeded = 1;
    // A grown Longneck never leaps onto a window, only onto the ground line.
    Dino& longneck = add_dino(w, Species::Longneck, 2, 300.0f, 0.8f);
    EXPECT_FALSE(w.leap_to(longneck, 1, 200.0f));
    EXPECT_TRUE(w.leap_to(longneck, GROUND_ID, 250.0f)) << "down to the ground near enough sideways";
    EXPECT_EQ(longneck.state, DinoState::Airborne);
    EXPECT_EQ(longneck.jump_cooldown, 1.6f);
    w.dinos.clear();
    // A grown T. rex 200 below a top cannot jump there but climbs the nearer side.
    Dino& rex = add_dino(w, Species::TRex, GROUND_ID, 900.0f);
    rex.y = 1080.0f;
    ASSERT_TRUE(w.leap_to(rex, 1, 250.0f));
    ASSERT_TRUE(rex.climb);
    EXPECT_EQ(rex.climb->side, 1.0f) << "the right side is nearer";
    EXPECT_EQ(rex.jump_cooldown, 2.0f);
    // With the cooldown running every leap and every roam fails.
    EXPECT_FALSE(w.leap_to(rex, 2, 100.0f));
    EXPECT_FALSE(w.roam(rex));
    w.dinos.clear();
    // A window at the left edge (x < 13) can only be climbed from its right side.
    Dino& raptor = add_dino(w, Species::Raptor, GROUND_ID, 200.0f);
    ASSERT_TRUE(w.leap_to(raptor, 2, 100.0f));
    EXPECT_EQ(raptor.climb->side, 1.0f);
    w.dinos.clear();
    // A window shorter than 31 DIPs cannot be climbed.
    Dino& short_reach = add_dino(w, Species::Raptor, GROUND_ID, 1450.0f);
    EXPECT_FALSE(w.leap_to(short_reach, 3, 100.0f));
    // A grown Triceratops climbs only when the grab height lies at most about 159 above its feet.
    for (const float bottom : {930.0f, 800.0f}) {
        World t = quiet_world();
        t.set_windows(std::vector{window(1, 600, 500, 400, bottom - 500.0f)});
        Dino& tri = add_dino(t, Species::Triceratops, GROUND_ID, 500.0f);
        const bool climbed = t.leap_to(tri, 1, 200.0f);
        EXPECT_EQ(climbed, bottom == 930.0f) << "grab 156 or 286 above its feet";
    }
}
