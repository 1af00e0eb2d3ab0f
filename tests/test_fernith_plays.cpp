// The twelve plays: which are accepted and which refused, the auto-play list, and what each
// leaves for the frame step and the creature update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "fernith_helpers.h"

using namespace fernith;
using fernith_test::add_dino;
using fernith_test::quiet_world;
using fernith_test::steps;
using fernith_test::window;

TEST(FernithPlays, TheTable) {
    // Auto-play takes 1, 2, 4, 5, 6, 7, 9 and 10; every play that may refuse says why.
    const auto table = World::play_table();
    // The loop checks just the rows it finds, so the size is pinned first. Of the twelve ids, 3,
    // 8, 11 and 12 must stay out of auto-play.
    ASSERT_EQ(table.size(), 12u);
    for (const tx::PlayInfo& p : table) {
        const bool auto_play = p.id == 1 || p.id == 2 || p.id == 4 || p.id == 5 || p.id == 6 || p.id == 7 ||
                               p.id == 9 || p.id == 10;
        EXPECT_EQ(p.autoplay, auto_play) << int(p.id);
        const bool may_refuse = p.id == 3 || p.id == 4 || p.id == 6 || p.id == 7 || p.id == 8 || p.id == 10;
        // needs is a set of bits, so the check masks out the one it wants and ignores the others a
        // play may carry.
        EXPECT_EQ((p.needs & tx::MAY_REFUSE) != 0, may_refuse) << int(p.id);
    }
}

TEST(FernithPlays, AcceptedAndRefusedOnAnEmptyDesktop) {
    // The ground alone, 1920 wide: room for everything.
    struct Case {
        Play play;
        bool accepted;
    };
    const Case cases[] = {
        {Play::TossFerns, true},  {Play::DropMeat, true},          {Play::CallMeteor, true},
        {Play::TRexRoars, true},  {Play::Stampede, true},          {Play::TRexVsTriceratops, true},
        {Play::LayClutch, true},  {Play::HatchEggs, false},        {Play::Storm, true},
        {Play::PteranodonFlyover, true}, {Play::SurpriseMe, true}, {Play::NewEra, true},
    };
    // Each case gets a fresh world, because a play leaves things behind that change the next
    // answer: a meteor under way refuses a second one, and a laid clutch would give HatchEggs
    // something to hatch.
    for (const Case& c : cases) {
        World w = quiet_world();
        EXPECT_EQ(w.play(play_id(c.play)), c.accepted) << int(play_id(c.play));
    }
    // 0 and 13 lie just outside the known ids, and 1000 does not fit in a byte. An unknown id
    // returns true, the same answer as an accepted play, so the unmoved random state is what shows
    // that nothing ran.
    for (const std::uint32_t id : {0u, 13u, 100u, 255u, 1000u}) {
        World w = quiet_world();
        const std::uint64_t rng = w.common.rng.state;
        EXPECT_TRUE(w.play(id)) << id;
        EXPECT_EQ(w.common.rng.state, rng) << "an unknown play does nothing";
    }
}

TEST(FernithPlays, TheRoarSpawnsAnAdultWhenOnlyAYoungOneIsThere) {
    World w = quiet_world();
    // The id is copied out instead of keeping a reference, since the roar adds a dinosaur and the
    // list may move its elements as it grows.
    const std::uint32_t young = add_dino(w, Species::TRex, GROUND_ID, 300.0f, 0.2f).id;
    ASSERT_TRUE(w.play(play_id(Play::TRexRoars)));
    ASSERT_EQ(w.dinos.size(), 2u);
    const Dino& adult = w.dinos[1];
    EXPECT_NE(adult.id, young);
    EXPECT_EQ(adult.growth, 0.95f);
    EXPECT_EQ(adult.state, DinoState::Roar);
    EXPECT_EQ(adult.roar_secs, 2.4f);
    EXPECT_EQ(w.find_dino(young)->state, DinoState::Idle);
    // Refused when no T. rex fits anywhere.
    World cramped = quiet_world();
    // Window 2 covers the whole monitor and has its own top at y -10, above the screen. What
    // remains to stand on is the top of window 1, at most 60 wide, which is too little for a T.
    // rex.
    cramped.set_windows(std::vector{window(1, 400, 500, 60, 200), window(2, -10, -10, 1940, 1100)});
    EXPECT_FALSE(cramped.play(play_id(Play::TRexRoars)));
}

TEST(FernithPlays, TheFight) {
    World w = quiet_world();
    ASSERT_TRUE(w.play(play_id(Play::TRexVsTriceratops)));
    ASSERT_EQ(w.dinos.size(), 2u) << "both fighters spawned";
    const Dino& rex = w.dinos[0];
    const Dino& tri = w.dinos[1];
    EXPECT_EQ(rex.species, Species::TRex);
    // The T. rex stands 160 to the left and looks right (1), the Triceratops looks left (-1), so
    // they start face to face.
    EXPECT_EQ(tri.x - rex.x, 160.0f);
    EXPECT_TRUE(rex.in_fight && tri.in_fight);
    EXPECT_EQ(rex.facing, 1.0f);
    EXPECT_EQ(tri.facing, -1.0f);
    EXPECT_EQ(w.fights, 1u);
    EXPECT_EQ(w.fight.phase, FightPhase::Advance);
    EXPECT_TRUE(w.fight.bouts == 2 || w.fight.bouts == 3);
    // The ground covered but for stretches narrower than 330: refused, the spawned fighters kept.
    World narrow = quiet_world();
    // The windows hide the ground from 320 to 620, from 940 to 1240 and from 1560 on. That leaves
    // three gaps of 320 each, 10 short of what the fight needs.
    narrow.set_windows(std::vector{window(1, 320, 900, 300, 400), window(2, 940, 900, 300, 400), window(3, 1560, 900, 400, 400)});
    EXPECT_FALSE(narrow.play(play_id(Play::TRexVsTriceratops)));
    EXPECT_EQ(narrow.fight.phase, FightPhase::None);
    EXPECT_EQ(narrow.fights, 0u);
}

TEST(FernithPlays, HatchTheEggsNow) {
    World w = quiet_world();
    EXPECT_FALSE(w.play(play_id(Play::HatchEggs)));
    // place_egg may turn an attempt down, so six tries are made with their results ignored; three
    // eggs are enough for the checks.
    for (int i = 0; i < 6; ++i) w.place_egg(Species::Triceratops, 60.0f);
    ASSERT_GT(w.eggs.size(), 2u);
    ASSERT_TRUE(w.play(play_id(Play::HatchEggs)));
    for (const Egg& e : w.eggs) {
        EXPECT_GE(e.hatch_secs, 0.5f);
        EXPECT_LE(e.hatch_secs, 4.5f);
        // The wait comes from the egg's own phase, so eggs with different phases hatch at
        // different moments: a phase of 9 gives 1 + 0.5 = 1.5 seconds.
        EXPECT_FLOAT_EQ(e.hatch_secs, std::fmod(e.phase, 4.0f) + 0.5f);
    }
    // Counted before the run, since hatching empties the list. The five seconds below outlast the
    // longest wait, 4.5.
    const std::size_t eggs = w.eggs.size();
    for (int i = 0; i < 5 * 60; ++i) w.step(1.0f / 60.0f);
    EXPECT_TRUE(w.eggs.empty());
    EXPECT_EQ(w.hatched, eggs);
}

TEST(FernithPlays, FlyoverStampedeStormAndSurprise) {
    World w = quiet_world();
    // No step runs between the calls, so all five are still in the world when the sixth is asked
    // for.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(w.play(play_id(Play::PteranodonFlyover)));
    EXPECT_FALSE(w.play(play_id(Play::PteranodonFlyover))) << "the sixth never comes from this play";
    for (const Dino& d : w.dinos) {
        EXPECT_EQ(d.state, DinoState::Fly);
        EXPECT_EQ(std::fabs(d.vx), 120.0f);
        EXPECT_EQ(d.flight_target.x, w.common.width / 2.0f);
    }

    World herd = quiet_world();
    const std::uint32_t grazer = add_dino(herd, Species::Longneck, GROUND_ID, 900.0f).id;
    ASSERT_TRUE(herd.play(play_id(Play::Stampede)));
    // The grazer that was there before plus eleven passers. The grazer takes fright but is not one
    // of the herd, so it must still be found at the end.
    EXPECT_EQ(herd.dinos.size(), 12u);
    EXPECT_EQ(herd.stampede_secs, 9.0f);
    EXPECT_GE(herd.find_dino(grazer)->fear_secs, 6.0f);
    const auto passers = std::count_if(herd.dinos.begin(), herd.dinos.end(), [](const Dino& d) { return d.passing; });
    EXPECT_EQ(passers, 11);
    // Thirty seconds go well past the 9 of the stampede, which gives the passers time to cross the
    // monitor and be removed.
    for (int i = 0; i < 60 * 30; ++i) herd.step(1.0f / 60.0f);
    EXPECT_EQ(std::count_if(herd.dinos.begin(), herd.dinos.end(), [](const Dino& d) { return d.passing; }), 0)
        << "the herd left past the far edge";
    EXPECT_NE(herd.find_dino(grazer), nullptr);

    World storm = quiet_world();
    EXPECT_TRUE(storm.play(play_id(Play::Storm)));
    EXPECT_EQ(storm.storm_secs, 60.0f);
    // Surprise me! is never refused, whatever it picks and whether that starts.
    for (int i = 0; i < 40; ++i) {
        World s = quiet_world();
        s.set_windows(std::vector{window(1, 0, 900, 1920, 400)});  // no ground for a fight
        // Shifts the random state by a different amount in each run, so that the forty worlds do
        // not all start their draw from the same state.
        s.common.rng.state += static_cast<std::uint64_t>(i) * 0x9E37ull;
        EXPECT_TRUE(s.play(play_id(Play::SurpriseMe)));
    }
}

TEST(FernithPlays, DroppedFood) {
    World w = quiet_world();
    w.play(play_id(Play::TossFerns));
    ASSERT_EQ(w.food.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The three start above the top edge, at -10, -36 and -62, so they come down one after
        // another.
        EXPECT_EQ(w.food[i].y, -10.0f - 26.0f * static_cast<float>(i));
        EXPECT_NEAR(w.food[i].x, 960.0f + 30.0f * static_cast<float>(i), 120.0f) << "at the middle without eaters";
        EXPECT_EQ(w.food[i].kind, FoodKind::Ferns);
    }
    // The three nearest eaters of the hungriest's place wake, get hungry and decide at once.
    World m = quiet_world();
    const std::uint32_t hungry = add_dino(m, Species::Raptor, GROUND_ID, 200.0f).id;
    // The drop aims at the hungriest eater, so this value sets the place: near the Raptor at 200,
    // not the T. rex at 400.
    m.find_dino(hungry)->hunger = 0.9f;
    const std::uint32_t asleep = add_dino(m, Species::TRex, GROUND_ID, 400.0f).id;
    m.find_dino(asleep)->state = DinoState::Asleep;
    const std::uint32_t grazer = add_dino(m, Species::Triceratops, GROUND_ID, 250.0f).id;
    m.play(play_id(Play::DropMeat));
    EXPECT_EQ(m.find_dino(asleep)->state, DinoState::Idle);
    EXPECT_EQ(m.find_dino(asleep)->intent, Intent::EatFood);
    EXPECT_EQ(m.find_dino(asleep)->hunger, 0.75f);
    EXPECT_EQ(m.find_dino(grazer)->intent, Intent::None) << "meat is not for plant eaters";
    // Item i lies at 200 + 30 * i, up to 120 to either side. For i from 0 to 2 that spans 80 to
    // 380, which is 230 plus or minus 150.
    for (const Food& f : m.food) EXPECT_NEAR(f.x, 200.0f + 30.0f, 150.0f);
    // The food falls and lands on the ground line.
    steps(m, 170);
    for (const Food& f : m.food) {
        EXPECT_EQ(f.landed, 1);
        EXPECT_EQ(f.y, m.common.ground_y);
    }
    World tiny = quiet_world(30.0f, 400.0f);
    tiny.play(play_id(Play::TossFerns));
    EXPECT_TRUE(tiny.food.empty()) << "a monitor narrower than 40 gets nothing";
}

// Catches the heap of food at the middle of the ground with "Number of dinosaurs: None" and
// auto-play on (3 984 items after a week, 416 000 vertices): at most 24 items lie at once, the
// oldest making room, and auto-play drops no food while no dinosaur of its kind lives. The menu's
// play still drops it.
TEST(FernithPlays, FoodForNobodyNeitherHeapsUpNorComesFromAutoPlay) {
    World w = quiet_world();
    // Eight drops of three make 24, exactly the limit, so nothing has been pushed out yet.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(w.play(play_id(Play::TossFerns)));
    ASSERT_EQ(w.food.size(), MAX_FOOD);
    EXPECT_TRUE(w.play(play_id(Play::DropMeat)));
    ASSERT_EQ(w.food.size(), MAX_FOOD);
    // No step has run, so the items still hang at their starting heights. Had one or two items
    // gone instead of three, the front one would be at -36 or -62.
    EXPECT_EQ(w.food.front().y, -10.0f) << "the first drop's first three went";
    for (std::size_t i = 0; i < MAX_FOOD; ++i)
        EXPECT_EQ(w.food[i].kind, i + 3 < MAX_FOOD ? FoodKind::Ferns : FoodKind::Meat) << i;

    struct Case {
        const char* name;
        std::optional<Species> only;  // the one dinosaur that lives, if any
        bool ferns, meat;             // auto-play may drop them
    };
    const Case cases[] = {
        {"nobody", std::nullopt, false, false},
        {"a Triceratops", Species::Triceratops, true, false},
        {"a Raptor", Species::Raptor, false, true},
    };
    for (const Case& c : cases) {
        World a = quiet_world();
        a.common.inputs.autoplay = true;
        a.common.inputs.idle_secs = 10.0f;
        std::set<std::uint8_t> picked;
        for (int i = 0; i < 300; ++i) {
            // Only the case's dinosaur lives: what the other plays spawned goes again.
            a.dinos.clear();
            a.eggs.clear();
            a.food.clear();
            // The huge think_secs puts the dinosaur's next decision far out of reach, so it just
            // stands there as an eater.
            if (c.only) add_dino(a, *c.only, GROUND_ID, 300.0f).think_secs = 1e9f;
            // An expired timer makes auto-play due in the next step. With at least 70 seconds
            // between picks, 300 of them would otherwise take more than five hours.
            a.autoplay.timer = 0.0f;
            a.meteor_state = MeteorState::Calm;
            a.step(0.01f);
            picked.insert(a.autoplay.last);
        }
        EXPECT_EQ(picked.count(play_id(Play::TossFerns)) == 1, c.ferns) << c.name;
        EXPECT_EQ(picked.count(play_id(Play::DropMeat)) == 1, c.meat) << c.name;
        // Eight plays are on the auto-play list. With nobody alive both foods drop out and six are
        // left, so five allows for one that did not come up.
        EXPECT_GE(picked.size(), 5u) << c.name << ": the other plays still come";
    }
}

TEST(FernithPlays, AutoPlayPicksFromItsList) {
    World w = quiet_world();
    w.common.inputs.autoplay = true;
    w.common.inputs.idle_secs = 10.0f;
    std::vector<std::uint8_t> picked;
    for (int i = 0; i < 200; ++i) {
        w.autoplay.timer = 0.0f;
        w.meteor_state = MeteorState::Calm;
        // Saved before the step overwrites it, so that two picks in a row can be compared.
        const std::uint8_t before = w.autoplay.last;
        w.step(0.01f);
        EXPECT_NE(w.autoplay.last, before) << "never the one before";
        picked.push_back(w.autoplay.last);
        EXPECT_GE(w.autoplay.timer, 70.0f);
        EXPECT_LE(w.autoplay.timer, 160.0f);
    }
    for (const std::uint8_t p : picked) EXPECT_TRUE(p == 1 || p == 2 || p == 4 || p == 5 || p == 6 || p == 7 || p == 9 || p == 10);
    // Held, during a call or with the user busy: nothing.
    World held = quiet_world();
    held.common.inputs.autoplay = true;
    held.common.inputs.idle_secs = 10.0f;
    held.common.hold = {Held::Dino, 0};
    held.step(0.01f);
    EXPECT_EQ(held.autoplay.last, 0);
}
