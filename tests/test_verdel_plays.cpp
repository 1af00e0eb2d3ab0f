// The plays: which are accepted and what each leaves, the race's refusals and spots, the
// timed plays inside the step, and the shared bursts, seeds and points.
#include <gtest/gtest.h>

#include <vector>

#include "verdel_helpers.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

using namespace verdel;
using verdel_test::pet_at;
using verdel_test::quiet_world;
using verdel_test::window;

namespace {

// The parts of the world a play may change, for "nothing changed" checks.
struct Snapshot {
    // The generator is part of the snapshot because a stray draw shows nowhere at once, yet
    // changes every random choice that follows.
    tx::Rng rng;
    std::size_t particles, critters, crumbs, flyers, bubbles;
    // The order is that of the constructor's list. A further timer needs a larger array, an entry
    // there and a new count in the comparison, or it would go unchecked.
    float timers[5];
    std::optional<Game> game;
    std::optional<Race> race;
    bool treat;
    explicit Snapshot(const World& w)
        : rng(w.common.rng), particles(w.particles.size()), critters(w.critters.size()), crumbs(w.crumbs.size()),
          flyers(w.sky_flyers.size()), bubbles(w.bubbles.size()),
          timers{w.bubbles_left, w.laser_left, w.party_left, w.fireworks_left, w.shower_left},
          game(w.game), race(w.race), treat(w.treat.has_value()) {}
    // Lists are compared by length and the treat by presence alone, so a change inside an existing
    // particle or treat would not be noticed.
    bool operator==(const Snapshot& o) const {
        return rng == o.rng && particles == o.particles && critters == o.critters && crumbs == o.crumbs &&
               flyers == o.flyers && bubbles == o.bubbles && std::equal(timers, timers + 5, o.timers) &&
               game == o.game && race == o.race && treat == o.treat;
    }
};

}  // namespace

TEST(VerdelPlays, AcceptedAndRefused) {
    World w = quiet_world();
    // 257 is there because cutting the id down to one byte would turn it into play 1. All four ids
    // run on the same world, which must still be untouched after the last.
    for (std::uint32_t id : {0u, 12u, 255u, 256u + 1u}) {
        const Snapshot before(w);
        // An id that is no play still returns true. False is what a window race returns when it
        // cannot start, as at the end of this test.
        EXPECT_TRUE(w.play(id)) << id;
        EXPECT_TRUE(Snapshot(w) == before) << "play " << id << " is not a play and changes nothing";
    }
    // Each play gets a fresh world, so nothing left by one can influence the next. The race's id
    // is not among these ten, because without pets it is refused.
    for (std::uint32_t id = 1; id <= 10; ++id) {
        World fresh = quiet_world();
        EXPECT_TRUE(fresh.play(id)) << id;
    }
    EXPECT_FALSE(w.play(play_id(Play::WindowRace))) << "no pets: the race cannot start";
}

TEST(VerdelPlays, TimersAndTheLaserToggle) {
    World w = quiet_world();
    w.play(play_id(Play::BlowBubbles));
    w.play(play_id(Play::Party));
    w.play(play_id(Play::Fireworks));
    EXPECT_EQ(w.bubbles_left, 15.0f);
    EXPECT_EQ(w.party_left, 14.0f);
    EXPECT_EQ(w.fireworks_left, 16.0f);
    w.play(play_id(Play::Laser));
    EXPECT_EQ(w.laser_left, 30.0f);
    // The play looks at the time left: at 0 it sets 30 s, and above 0 it sets 0 again instead of
    // adding more.
    w.play(play_id(Play::Laser));
    EXPECT_EQ(w.laser_left, 0.0f) << "a second laser play switches it off";
}

TEST(VerdelPlays, TreatFallsBesideAPet) {
    // The treat's place is drawn at random, so one world would prove little; fifty seeds try the
    // range on both sides.
    for (int i = 0; i < 50; ++i) {
        World w = World::create(1920.0f, 1080.0f, 0x5EED0000 + static_cast<std::uint64_t>(i) * 2);
        w.play(play_id(Play::GiveTreat));
        ASSERT_TRUE(w.treat);
        EXPECT_EQ(w.treat->kind, PetKind::Dog) << "with no pets the treat is the dog's";
        // With no pets the distance is measured from the middle of the world, 1920 / 2 = 960. The
        // treat therefore starts between 700 and 880 or between 1040 and 1220, above the top edge.
        const float d = std::fabs(w.treat->x - 960.0f);
        EXPECT_GE(d, 80.0f);
        EXPECT_LE(d, 260.0f);
        EXPECT_EQ(w.treat->y, -10.0f);
        EXPECT_EQ(w.treat->state, TreatState::Falling);
    }
    World edge = quiet_world();
    // The cat is 10 DIPs from the right edge. Even the smallest distance of 80 to its right would
    // be 1990, outside the world, so the treat's place has to stay within 20 DIPs of the edges.
    edge.pets.push_back(pet_at(PetKind::Cat, 1910.0f, 1080.0f));
    for (int i = 0; i < 20; ++i) {
        edge.play(play_id(Play::GiveTreat));
        EXPECT_EQ(edge.treat->kind, PetKind::Cat);
        EXPECT_GE(edge.treat->x, 20.0f);
        EXPECT_LE(edge.treat->x, 1900.0f);
    }
}

TEST(VerdelPlays, ThrowTheBall) {
    World none = quiet_world();
    const Snapshot before(none);
    EXPECT_TRUE(none.play(play_id(Play::ThrowBall)));
    EXPECT_TRUE(Snapshot(none) == before) << "no pets, no ball: nothing happens";

    World w = quiet_world();
    Pet dog = pet_at(PetKind::Dog, 400.0f, 1080.0f);
    // The dog is marked as carrying while the ball is marked as held, a mix that only serves the
    // check: a play that cleared the flag before looking at the hold would be caught.
    dog.carrying = true;
    w.pets.push_back(dog);
    w.ball = Ball{};
    w.ball->held = true;
    w.play(play_id(Play::ThrowBall));
    EXPECT_EQ(w.pets[0].carrying, 1) << "a held ball stops the play before anything changes";

    w.ball->held = false;
    // Now the dog's flag, the ball's carried flag and its carrier agree. The throw has to take the
    // ball out of the mouth in all of these places before it launches it.
    w.ball->carried = true;
    w.ball->carrier = PetKind::Dog;
    w.play(play_id(Play::ThrowBall));
    EXPECT_EQ(w.pets[0].carrying, 0);
    EXPECT_EQ(w.ball->carrier, std::nullopt);
    EXPECT_EQ(w.ball->thrown, 1);
    EXPECT_EQ(w.ball->x, 1910.0f) << "the pet is on the left: the ball comes from the right";
    // Under gravity 900 it reaches (pet x + 60, pet y - 40) after 1.3 s.
    const float t = 1.3f;
    // The goal is 400 + 60 = 460 across and 1080 - 40 = 1040 down. From 1910 that is -1450 DIPs in
    // 1.3 s, about -1115 DIPs/s.
    EXPECT_NEAR(w.ball->x + w.ball->vx * t, 460.0f, 0.01f);
    // 450 is half of the gravity of 900, from the distance fallen in time t. The throw must allow
    // for this drop, or the ball would come down short of the dog.
    EXPECT_NEAR(w.ball->y + w.ball->vy * t + 450.0f * t * t, 1040.0f, 0.05f);
}

TEST(VerdelPlays, FeedTheBirds) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 200, 400, 300, 300)});
    w.play(play_id(Play::FeedBirds));
    ASSERT_EQ(w.crumbs.size(), 6u);
    for (const Crumb& c : w.crumbs) {
        EXPECT_EQ(c.surface, 1u) << "window tops first";
        EXPECT_EQ(c.bites, 4);
        // Crumbs keep 8 DIPs away from both ends of the top: it is 300 wide, so offsets run from 8
        // to 292.
        EXPECT_GE(c.offset, 8.0f);
        EXPECT_LE(c.offset, 292.0f);
    }
    ASSERT_EQ(w.critters.size(), 4u);
    for (const Critter& b : w.critters) {
        EXPECT_EQ(b.kind, CritterKind::Bird);
        EXPECT_EQ(b.home, 1u);
        // Birds called to food stay 1.6 times the range of 15 to 50 s, which makes 24 to 80 s.
        EXPECT_GE(b.lifespan, 1.6f * 15.0f);
        EXPECT_LE(b.lifespan, 1.6f * 50.0f);
    }
    World ground = quiet_world();
    ground.play(play_id(Play::FeedBirds));
    EXPECT_EQ(ground.crumbs.size(), 6u) << "without windows the ground takes the crumbs";
    EXPECT_EQ(ground.crumbs[0].surface, GROUND_ID);
}

// Catches crumbs piling up while no bird eats them (at night, with the wildlife off): autoplay
// feeds the birds all day for as long as the world runs.
TEST(VerdelPlays, CrumbsNoBirdEatsMakeRoomForNewOnes) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 200, 400, 300, 300)});
    w.play(play_id(Play::FeedBirds));
    for (Crumb& c : w.crumbs) c.bites = 3;  // marks the first play's crumbs
    // The play before the loop dropped six crumbs, so the loop starts at 1 and stops once the
    // total reaches the cap. With a cap of 24, for example, it would play three more times. The
    // cap has to be a multiple of six for the count below to match exactly.
    for (std::size_t play = 1; play * 6 < MAX_CRUMBS; ++play) w.play(play_id(Play::FeedBirds));
    ASSERT_EQ(w.crumbs.size(), MAX_CRUMBS);
    EXPECT_EQ(w.crumbs.front().bites, 3) << "nothing dropped below the cap";
    // This play needs six places when none is free. Since the marked crumbs are the oldest,
    // finding only crumbs with 4 bites afterwards proves that those were dropped and not the
    // newest.
    w.play(play_id(Play::FeedBirds));
    ASSERT_EQ(w.crumbs.size(), MAX_CRUMBS);
    for (const Crumb& c : w.crumbs) EXPECT_EQ(c.bites, 4) << "the oldest six went first";
}

TEST(VerdelPlays, ScatterSeedsWithinTheCap) {
    World w = quiet_world();
    // 899 of 900 leaves room for one seed. The copy is taken before the play, so both worlds start
    // from the same generator state.
    w.particles.resize(899);
    World copy = w;
    w.play(play_id(Play::ScatterSeeds));
    EXPECT_EQ(w.particles.size(), 900u);
    EXPECT_EQ(w.particles.back().kind, ParticleKind::Seed);
    // The play makes 40 passes. One finds room and draws five numbers, and the other 39 draw three
    // each even though they add nothing: 5 + 117 = 122.
    for (int i = 0; i < 5 + 39 * 3; ++i) copy.common.rng.next_f32();
    EXPECT_EQ(w.common.rng, copy.common.rng) << "five draws for the one seed, three for each other pass";

    World full = quiet_world();
    full.particles.resize(900);
    World full_copy = full;
    full.play(play_id(Play::ScatterSeeds));
    // With no room at all, each of the 40 passes still draws its three numbers, 120 in total.
    for (int i = 0; i < 120; ++i) full_copy.common.rng.next_f32();
    EXPECT_EQ(full.common.rng, full_copy.common.rng);
    EXPECT_EQ(full.particles.size(), 900u);
}

TEST(VerdelPlays, SurpriseAtNightIsThreeShootingStars) {
    World w = quiet_world();
    // The hour alone makes it night for the play. It is set first, because the choice is made when
    // the play is called.
    w.common.inputs.hour = 23.0f;
    w.play(play_id(Play::Surprise));
    ASSERT_EQ(w.sky_flyers.size(), 3u);
    for (const SkyFlyer& f : w.sky_flyers) EXPECT_EQ(f.kind, FlyerKind::ShootingStar);
}

TEST(VerdelPlays, ChaseNeedsTwoFreePets) {
    World w = quiet_world();
    w.pets.push_back(pet_at(PetKind::Dog, 300.0f, 1080.0f));
    w.play(play_id(Play::Chase));
    EXPECT_FALSE(w.game);
    Pet cat = pet_at(PetKind::Cat, 600.0f, 1080.0f);
    cat.held = true;
    w.pets.push_back(cat);
    w.play(play_id(Play::Chase));
    EXPECT_FALSE(w.game);
    // Letting go of the cat is the only change since the refused attempt, so the hold was what
    // stopped the chase.
    w.pets[1].held = false;
    w.play(play_id(Play::Chase));
    ASSERT_TRUE(w.game);
    EXPECT_EQ(w.game->start, GameStart::Fresh);
    EXPECT_EQ(w.game->mode, GameMode::Chase);
    EXPECT_EQ(w.game->chaser, PetKind::Dog);
}

TEST(VerdelPlays, WindowRace) {
    // Two pets but every window top less than 100 DIPs above the ground line: refused.
    World low = quiet_world();
    low.pets = {pet_at(PetKind::Dog, 300.0f, 1080.0f), pet_at(PetKind::Cat, 600.0f, 1080.0f)};
    low.set_windows(std::vector{window(1, 500, 990, 300, 90)});
    EXPECT_FALSE(low.play(play_id(Play::WindowRace)));
    EXPECT_FALSE(low.race);

    // Two qualifying windows at the same height: the earlier one in the list wins.
    World w = quiet_world();
    w.pets = {pet_at(PetKind::Dog, 300.0f, 1080.0f), pet_at(PetKind::Cat, 600.0f, 1080.0f)};
    w.set_windows(std::vector{window(1, 200, 500, 300, 300), window(2, 900, 500, 300, 300)});
    // The copy is taken before the race starts and so shares its generator. The two races can then
    // be compared draw by draw, with the carried dog as the only difference.
    World carried = w;
    carried.pets[0].state = PetState::Carried;
    ASSERT_TRUE(w.play(play_id(Play::WindowRace)));
    ASSERT_TRUE(w.race);
    EXPECT_EQ(w.race->window, 1u);
    EXPECT_EQ(w.race->winner, std::nullopt) << "running";
    EXPECT_EQ(w.race->phase, RacePhase::Gather);
    EXPECT_EQ(w.race->count, 3);
    EXPECT_FALSE(w.play(play_id(Play::WindowRace))) << "a race already runs";

    // A carried pet is skipped but its draw is still taken, so the others' factors are the same.
    ASSERT_TRUE(carried.play(play_id(Play::WindowRace)));
    EXPECT_EQ(carried.pets[0].speed_factor, 1.0f);
    // If the skipped dog took no draw, the cat would receive the number meant for the dog and the
    // factors would differ.
    EXPECT_EQ(carried.pets[1].speed_factor, w.pets[1].speed_factor);
    EXPECT_GE(w.pets[0].speed_factor, 0.94f);
    EXPECT_LT(w.pets[0].speed_factor, 1.10f);

    // Ending the race also has to undo the speed factors, or a pet would keep its racing speed on
    // the lawn.
    end_race(w);
    EXPECT_FALSE(w.race);
    EXPECT_EQ(w.pets[0].speed_factor, 1.0f);

    World chasing = quiet_world();
    chasing.pets = {pet_at(PetKind::Dog, 300.0f, 1080.0f), pet_at(PetKind::Cat, 600.0f, 1080.0f)};
    chasing.set_windows(std::vector{window(1, 200, 500, 300, 300)});
    // A default game is enough, because the race is refused whenever a game exists, whatever its
    // mode.
    chasing.game = Game{};
    EXPECT_FALSE(chasing.play(play_id(Play::WindowRace))) << "not while a chase runs";
}

TEST(VerdelPlays, RaceSpots) {
    World w = quiet_world();
    // Window 2 runs from 70 to 70 + 1784 = 1854. The side points lie 4 DIPs outside it, at 66 and
    // 1858, and the room is what remains up to 6 DIPs from the world's edge: 66 - 6 = 60 and 1920
    // - 1858 - 6 = 56.
    w.set_windows(std::vector{window(1, 0, 500, 1920, 300), window(2, 70, 200, 1784, 100)});
    EXPECT_FALSE(race_start_spot(w, 1, false)) << "a window touching both edges has no side";
    // Window 2: left point 66 (room 60), right point 1858 (room 56): the left side.
    const std::optional<SidePoint> side = race_goal_point(w, 2);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->x, 66.0f);
    EXPECT_EQ(side->direction, -1.0f);
    World open = quiet_world();
    // The window covers 600 to 900, so its side points are 596 and 904. The room is 590 on the
    // left and 1010 on the right.
    open.set_windows(std::vector{window(2, 600, 200, 300, 100)});
    const std::optional<SurfacePoint> near = race_start_spot(open, 2, false);
    const std::optional<SurfacePoint> far = race_start_spot(open, 2, true);
    ASSERT_TRUE(near && far);
    EXPECT_EQ(near->surface, GROUND_ID);
    // Both sides have room; the right one has more: its point 904, going right.
    EXPECT_EQ(near->x, 904.0f + 120.0f);
    // The flag asks for the second pet's spot, 40 DIPs farther from the window, so that two racers
    // do not stand on each other.
    EXPECT_EQ(far->x, 904.0f + 160.0f);
    EXPECT_FALSE(race_start_spot(open, 99, false));
}

TEST(VerdelPlays, BubblesAreBlownMovedAndPopped) {
    World w = quiet_world();
    w.pets.push_back(pet_at(PetKind::Dog, 30.0f, 2000.0f));  // its snout far below the bubbles
    w.play(play_id(Play::BlowBubbles));
    // The loop covers 30 s, longer than the 15 s the play lasts, and stops at the first bubble so
    // that it is checked right after its first move.
    for (int i = 0; i < 300 && w.bubbles.empty(); ++i) step_timed_plays(w, 0.1f);
    ASSERT_FALSE(w.bubbles.empty());
    // Blown in [10, 250) and moved by at most a DIP in its first frame.
    EXPECT_GE(w.bubbles[0].x, 9.0f);
    EXPECT_LT(w.bubbles[0].x, 251.0f);

    // A pop with 900 particles alive still counts, but leaves no drops.
    World full = quiet_world();
    full.bubbles.push_back(Bubble{500.0f, 500.0f, 0.0f, 0.0f, 8.0f, 0.0f, 10.0f, 0.0f});
    full.particles.resize(900);
    // The pointer counts as present only once it has been seen, so the flag is set along with the
    // position 2 DIPs from the bubble's centre.
    full.common.pointer.seen = true;
    full.common.pointer.x = 502.0f;
    full.common.pointer.y = 500.0f;
    step_timed_plays(full, 0.016f);
    EXPECT_TRUE(full.bubbles.empty());
    EXPECT_EQ(full.bubbles_popped, 1u);
    EXPECT_EQ(full.particles.size(), 900u);

    World drops = quiet_world();
    drops.bubbles.push_back(Bubble{500.0f, 500.0f, 0.0f, 0.0f, 8.0f, 0.0f, 10.0f, 0.0f});
    drops.common.pointer.seen = true;
    drops.common.pointer.x = 502.0f;
    drops.common.pointer.y = 500.0f;
    step_timed_plays(drops, 0.016f);
    // The same pop with room to spare leaves eight drops, so the earlier lack of them came from
    // the full list.
    EXPECT_EQ(drops.particles.size(), 8u);
}

TEST(VerdelPlays, ConfettiAtTheCapChangesNothing) {
    World w = quiet_world();
    w.party_left = 5.0f;
    w.particles.resize(900);
    // The long life keeps the particles from running out during the 10 s of steps. A freed place
    // would let confetti in and hide what the cap does.
    for (Particle& p : w.particles) p.life = 100.0f;
    const std::vector<Particle> before = w.particles;
    for (int i = 0; i < 100; ++i) step_timed_plays(w, 0.1f);
    ASSERT_EQ(w.particles.size(), 900u);
    // The places are compared one by one as well as the count, so a piece of confetti that
    // replaced an old particle would show.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(w.particles[i].x, before[i].x);
}

TEST(VerdelPlays, FireworksRocketsBurstIntoSparks) {
    World w = quiet_world();
    w.play(play_id(Play::Fireworks));
    std::size_t sparks = 0, rockets = 0;
    // The 200 steps cover 10 s, inside the 16 s the fireworks last. Particles are counted anew in
    // each frame, so the sums only tell whether the kind appeared at all.
    for (int i = 0; i < 200; ++i) {
        w.step(0.05f);
        for (const Particle& p : w.particles) {
            sparks += p.kind == ParticleKind::Spark ? 1 : 0;
            rockets += p.kind == ParticleKind::Rocket ? 1 : 0;
        }
    }
    EXPECT_GT(rockets, 0u);
    EXPECT_GT(sparks, 0u);
    EXPECT_EQ(verdel_test::world_fault(w), "");
}

// Catches the lawn growing without end: the pets, birds and seeds root flowers all day, so a
// full surface must take none (and no draw, so that what follows stays as it was).
TEST(VerdelPlays, RootSeedStopsAtTheBladeCap) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 101, 200)});
    Surface& s = w.common.surfaces[1];
    // 0.6 x 101 = 60.6, rounded down to 60. The odd width shows that the cap is rounded down and
    // not up.
    ASSERT_EQ(blade_cap(s), 60u) << "floor(0.6 x 101)";
    verdel_test::grow_blades(s, 59);
    w.root_seed(1, 150.0f);
    ASSERT_EQ(s.blades.size(), 60u) << "one below the cap still roots";
    EXPECT_NE(s.blades.back().flower, verdel::Flower::None);
    // The state is saved after the blade that filled the window, so only the two calls below lie
    // between it and the comparison.
    const tx::Rng rng = w.common.rng;
    w.root_seed(1, 150.0f);
    w.root_seed(0, 150.0f);  // the bare ground still takes one
    EXPECT_EQ(s.blades.size(), 60u);
    EXPECT_EQ(w.common.surfaces[0].blades.size(), 1u);
    World same = quiet_world();
    same.common.rng = rng;
    // Rooting one flower takes four fractions and one whole number from the generator. A single
    // set of these must account for both calls, which leaves nothing for the refused one.
    same.common.rng.next_f32(), same.common.rng.next_f32(), same.common.rng.next_f32(), same.common.rng.next_f32(), same.common.rng.next_u64();
    EXPECT_EQ(w.common.rng, same.common.rng) << "the full surface took no draw";
}

TEST(VerdelPlays, RootSeedAndPoints) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 200, 200)});
    // x 95 is 5 DIPs left of the window, which begins at 100. The offset of -5 is pulled in to 2
    // and the seed is not refused.
    w.root_seed(1, 95.0f);
    const Blade& b = w.find_surface(1)->blades.back();
    EXPECT_EQ(b.x, 2.0f) << "clamped inside the surface";
    EXPECT_NE(b.flower, verdel::Flower::None);
    // The check relies on the order of the enumeration: flowers past Clover do not grow here.
    EXPECT_LE(static_cast<int>(b.flower), static_cast<int>(verdel::Flower::Clover));
    EXPECT_EQ(b.growth, 0.15f);
    EXPECT_LE(b.height, 13.0f) << "window blades are shorter";

    // Both ends of the surface count as on it, so 0 and 200 give a point and 200.5 does not. An id
    // without a surface gives none either.
    EXPECT_TRUE(surface_point(w.common.surfaces, 1, 0.0f));
    EXPECT_TRUE(surface_point(w.common.surfaces, 1, 200.0f));
    EXPECT_FALSE(surface_point(w.common.surfaces, 1, 200.5f));
    EXPECT_FALSE(surface_point(w.common.surfaces, 2, 10.0f));

    // Seen from x 100 the distances are 50, 5, 5 and 0. The closest is ruled out by its height,
    // and of the two at 5 the one listed first wins, so the order of this list matters.
    std::vector<Bubble> bubbles = {Bubble{150.0f, 400.0f}, Bubble{95.0f, 400.0f}, Bubble{105.0f, 400.0f},
                                   Bubble{100.0f, 495.0f}};
    const std::optional<Vec2> nb = nearest_bubble(bubbles, 100.0f, 500.0f);
    ASSERT_TRUE(nb);
    EXPECT_EQ(nb->x, 95.0f) << "nearest in x, the first on a tie; one only 5 above is too low";

    World burst = quiet_world();
    burst_particles(burst, ParticleKind::Puff, 10.0f, 10.0f, 6);
    EXPECT_EQ(burst.particles.size(), 6u);
    for (const Particle& p : burst.particles) {
        // The size varies by a fifth around 3, from 2.4 to 3.6.
        EXPECT_GE(p.size, 2.4f);
        EXPECT_LE(p.size, 3.6f);
    }
}
