// The fernith world record: its construction and generator, the surfaces on the kit (spans,
// velocities, closing and shedding), the particle cap, the night, the search for ledges away
// from a threat, and the body measures and poses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/random.h"
#include "fernith_helpers.h"

using namespace fernith;
using fernith_test::add_dino;
using fernith_test::quiet_world;
using fernith_test::window;

// Each test builds a world (quiet_world or World::create), changes it through set_windows, step,
// window_closed or set_ground, or by writing its public fields, and then reads the result from
// common.surfaces, particles or the generator's state. Surface 0 is the ground and the first
// window's top follows at index 1, so several tests index it directly. Time passes only in step,
// which is why an absence is a loop of steps between two set_windows calls. The generator's state
// is compared too, because an extra or missing draw would change all that is drawn after it. The
// body tests need no world: they set a few fields of a Dino and check the pure measures and poses.
TEST(FernithWorld, ConstructionFromTheSeed) {
    const World a = World::create(1920.0f, 1080.0f, 0x5EED0000);
    const World b = World::create(1920.0f, 1080.0f, 0x5EED0001);
    EXPECT_EQ(a.common.rng.state, b.common.rng.state) << "the seed's lowest bit is lost: monitors 0 and 1 share a state";
    EXPECT_EQ(a.common.surfaces[0].seed, b.common.surfaces[0].seed);
    // The state is (seed ^ mix) | 1 after one xorshift step; the ground's seed is the uniform of
    // that state, taken without advancing it.
    std::uint64_t s = (0x5EED0000ull ^ tx::RNG_SEED_MIX) | 1u;
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    EXPECT_EQ(a.common.rng.state, s);
    // The shift by 40 leaves the top 24 bits, which a float holds exactly; times 2^-24 they give a
    // uniform in [0, 1), and the seed is 100 times that.
    EXPECT_EQ(a.common.surfaces[0].seed, static_cast<float>((s * tx::RNG_MULTIPLIER) >> 40) * (1.0f / 16777216.0f) * 100.0f);
    ASSERT_EQ(a.common.surfaces.size(), 1u);
    const Surface& g = a.common.surfaces[0];
    EXPECT_EQ(g.id, GROUND_ID);
    EXPECT_EQ(g.y, 1080.0f);
    EXPECT_EQ(g.w, 1920.0f);
    EXPECT_EQ(g.born, -1000.0);
    ASSERT_EQ(g.spans.size(), 1u) << "relaid out once: the ground has its span";
    EXPECT_EQ(a.common.ground_y, 1080.0f);
    EXPECT_EQ(a.status(), tx::StatusNumbers{});
    EXPECT_FALSE(a.hit_test(960.0f, 1070.0f));
    EXPECT_FALSE(a.common.inputs.autoplay) << "until the first scan writes the setting";
    EXPECT_EQ(a.dino_count(), 9);
    EXPECT_EQ(a.since_impact, -1.0f);
    EXPECT_EQ(a.fight.phase, FightPhase::None);
    EXPECT_FALSE(a.last_winner);
    EXPECT_TRUE(a.common.hold.empty());
}

TEST(FernithWorld, SpansOfTheWindowTops) {
    struct Case {
        const char* what;
        std::vector<tx::WindowRect> windows;  // topmost first
        std::uint64_t id;
        std::size_t spans;
    };
    // window takes id, left, top, width and height. In the 2-DIP case window 1 covers x 100 to 498
    // and window 2's top runs to 500, so 2 DIPs stay bare; at width 397 it is 3. In the last case
    // x 300 to 400 is hidden, which leaves 100 to 300 and 400 to 600.
    const Case cases[] = {
        {"level tops do not hide each other", {window(1, 100, 300, 400, 200), window(2, 200, 300, 400, 200)}, 2, 1},
        {"a 2-DIP strip keeps no span", {window(1, 100, 200, 398, 300), window(2, 100, 300, 400, 200)}, 2, 0},
        {"a 3-DIP strip keeps one", {window(1, 100, 200, 397, 300), window(2, 100, 300, 400, 200)}, 2, 1},
        {"above the monitor", {window(1, 100, -5, 400, 200)}, 1, 0},
        {"below its bottom", {window(1, 100, 1082, 400, 200)}, 1, 0},
        {"cut in two by a window above", {window(1, 300, 100, 100, 400), window(2, 100, 300, 500, 200)}, 2, 2},
    };
    for (const Case& c : cases) {
        World w = quiet_world();
        w.set_windows(c.windows);
        const Surface* s = w.find_surface(c.id);
        // A top without any span still has its surface; only the span list is empty.
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->spans.size(), c.spans) << c.what;
    }
    // Off-screen windows keep their ferns.
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 400, 200)});
    w.common.surfaces[1].plants.push_back(Plant{10.0f, 1.0f, 16.0f, 3.0f, PlantKind::Fern});
    w.common.surfaces[1].seeded = 1;
    w.set_windows(std::vector{window(1, 100, -40, 400, 200)});
    w.step(0.016f);
    EXPECT_TRUE(w.common.surfaces[1].spans.empty());
    EXPECT_EQ(w.common.surfaces[1].plants.size(), 1u);
}

TEST(FernithWorld, WindowVelocityWithoutAJumpAfterAnAbsence) {
    World w = quiet_world();
    w.set_windows(std::vector{window(1, 100, 300, 400, 200)});
    w.step(0.05f);
    w.set_windows(std::vector{window(1, 110, 300, 400, 200)});
    // The window moved 10 DIPs in one step of 0.05 s, or 200 DIPs a second. The new measurement
    // weighs 0.6 and the old velocity, here 0, weighs 0.4, which gives 120.
    EXPECT_NEAR(w.common.surfaces[1].velocity.x, 0.6f * 10.0f / 0.05f, 1e-3f);
    // Minimised a while, then back far away: the velocity only decays.
    w.set_windows({});
    for (int i = 0; i < 20; ++i) w.step(0.05f);
    const float before = w.common.surfaces[1].velocity.x;
    w.set_windows(std::vector{window(1, 900, 300, 400, 200)});
    // Only the old velocity's 0.4 share remains: the 790 DIPs between the two places add nothing,
    // or whatever stands on the window would be flung by a move nobody made.
    EXPECT_EQ(w.common.surfaces[1].velocity.x, 0.4f * before);
    // Gone 15 minutes: forgotten with its ferns.
    w.set_windows({});
    // 9001 steps of 0.1 s make 900.1 s, just past the 15 minutes.
    for (int i = 0; i < 9001; ++i) w.step(0.1f);
    EXPECT_EQ(w.find_surface(1), nullptr);
}

TEST(FernithWorld, ClosingAWindowShedsAtMostNinetyLeaves) {
    // Ferns stand 12 DIPs apart from 4 on, so the last of 110 is at 1312, still within the top's
    // width of 1400.
    auto world_with_ferns = [](std::size_t n) {
        World w = quiet_world();
        w.set_windows(std::vector{window(7, 100, 300, 1400, 200)});
        for (std::size_t i = 0; i < n; ++i)
            w.common.surfaces[1].plants.push_back(Plant{4.0f + 12.0f * static_cast<float>(i), 1.0f, 16.0f, 7.0f, PlantKind::Fern});
        return w;
    };
    World w = world_with_ferns(110);
    w.window_closed(7);
    EXPECT_EQ(w.particles.size(), 90u);
    EXPECT_EQ(w.particles.front().kind, ParticleKind::Leaf);
    EXPECT_EQ(w.particles.front().variant, 7.0f) << "a leaf keeps its fern's phase";
    EXPECT_EQ(w.particles.front().y, 294.0f);
    // With the list full it sheds nothing but spends two draws per fern it would have shed.
    World full = world_with_ferns(110);
    full.particles.resize(full.particle_cap());
    // A copy, so that advancing it leaves the world's own generator alone. The 180 draws are the
    // 90 leaves of the limit times two, not the 110 ferns times two.
    std::uint64_t expect = full.common.rng.state;
    for (int i = 0; i < 180; ++i) tx::rng_next_u64(expect);
    full.window_closed(7);
    EXPECT_EQ(full.particles.size(), full.particle_cap());
    EXPECT_EQ(full.common.rng.state, expect);
    // Gone 2 s or more before it is reported closed: no leaves; ids 0 and ~0 are ignored.
    World late = world_with_ferns(10);
    late.set_windows({});
    // 21 steps make 2.1 s, past the 2 s after which a closing sheds no leaves.
    for (int i = 0; i < 21; ++i) late.step(0.1f);
    late.window_closed(0);
    late.window_closed(RESERVED_ID);
    // The ground and the absent window: it is still remembered, and only the report of its own id
    // removes it.
    EXPECT_EQ(late.common.surfaces.size(), 2u);
    late.window_closed(7);
    EXPECT_EQ(late.common.surfaces.size(), 1u);
    EXPECT_TRUE(late.particles.empty());
}

TEST(FernithWorld, GroundLineAndParticleCap) {
    World w = quiet_world();
    tx::set_ground(w, 1032.0f);
    EXPECT_EQ(w.common.ground_y, 1032.0f);
    EXPECT_EQ(w.common.surfaces[0].y, 1032.0f);
    // A line below the monitor is held at its bottom, 1080.
    tx::set_ground(w, 5000.0f);
    EXPECT_EQ(w.common.ground_y, 1080.0f);
    tx::set_ground(w, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(w.common.ground_y, 1080.0f) << "a line that is no number keeps the last one";
    struct Cap {
        float power;
        std::size_t cap;
    };
    // The cap is 1500 times the power factor, held within 600 and 1500: 0.1 would give 150 and
    // gets 600, 2.0 would give 3000 and gets 1500.
    for (const Cap c : {Cap{1.0f, 1500}, Cap{0.5f, 750}, Cap{0.1f, 600}, Cap{2.0f, 1500}}) {
        w.common.inputs.power_factor = c.power;
        EXPECT_EQ(w.particle_cap(), c.cap) << c.power;
    }
    w.common.inputs.power_factor = 0.5f;
    w.particles.resize(750);
    // A refused particle leaves the generator as it was, so the two draws a fern costs on a full
    // list are not made in push_particle.
    const std::uint64_t rng = w.common.rng.state;
    EXPECT_FALSE(w.push_particle(ParticleKind::Dust, 0, 0, 0, 0, 1, 1));
    EXPECT_EQ(w.common.rng.state, rng) << "no draw at the cap";
}

TEST(FernithWorld, NightFactor) {
    struct Case {
        float hour, night;
    };
    // Night is half at 6 and 19, full by 20 and gone from 7. Hours outside the day wrap: -1 counts
    // as 23 and 30 as 6.
    for (const Case c : {Case{12, 0}, Case{7, 0}, Case{17.99f, 0}, Case{19, 0.5f}, Case{6, 0.5f}, Case{-1, 1}, Case{23, 1},
                         Case{3, 1}, Case{20, 1}, Case{30, 0.5f}})
        EXPECT_FLOAT_EQ(night_factor(c.hour), c.night) << c.hour;
    // An hour that is no number counts as full night.
    EXPECT_EQ(night_factor(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(FernithWorld, LedgesAwayFromAThreat) {
    World w = quiet_world();
    // Centres 700, 350, 150, 900 (exactly 500 away), and one whose top lies 200 below.
    w.set_windows(std::vector{window(1, 600, 300, 200, 100), window(2, 250, 300, 200, 100), window(3, 50, 300, 200, 100),
                              window(4, 800, 300, 200, 100), window(5, 500, 700, 100, 100)});
    const Surface* own = w.find_surface(1);
    std::vector<std::uint64_t> found;
    // The dinosaur is at x 400, y 500 and the threat at x 300. Its own top is left out by id:
    // window 1, with its centre 300 from the dinosaur and 400 from the threat, would otherwise
    // pass the distance tests.
    LedgesAwayFrom search{w.common.surfaces, 0, own->id, 400.0f, 500.0f, 300.0f};
    // The search keeps its place between calls, and each call gives the next top that qualifies,
    // so it must not be const or made anew inside the loop.
    while (const auto c = next_ledge_away_from(search)) {
        found.push_back(c->id);
        EXPECT_EQ(c->spans.size(), w.find_surface(c->id)->spans.size());
    }
    EXPECT_FALSE(next_ledge_away_from(search)) << "exhausted stays exhausted";
    // The ground (centre 960) is 560 away; 2 lies 50 from the threat, not beyond the dinosaur's
    // 100; 3 lies beyond the threat and qualifies; 4 is exactly 500 away; 5's top is 200 below.
    EXPECT_EQ(found, (std::vector<std::uint64_t>{3}));
    // Now the dinosaur is at x 900, y 1000. The ground's centre is 60 from it and 660 from the
    // threat, farther than its own 600, and the ground lies only 80 below.
    LedgesAwayFrom from_window{w.common.surfaces, 0, 1, 900.0f, 1000.0f, 300.0f};
    found.clear();
    while (const auto c = next_ledge_away_from(from_window)) found.push_back(c->id);
    // The ground qualifies like any top; 4's centre is exactly as far from the threat as the
    // dinosaur (600), and 5's lies nearer to it.
    EXPECT_EQ(found, (std::vector<std::uint64_t>{GROUND_ID}));
    // With no number for the dinosaur's x no top may qualify, and the search must still end.
    LedgesAwayFrom nan_search{w.common.surfaces, 0, 1, std::numeric_limits<float>::quiet_NaN(), 500.0f, 300.0f};
    EXPECT_FALSE(next_ledge_away_from(nan_search));
}

TEST(FernithBody, MeasuresAndRanges) {
    // A newborn has 0.3 of the adult scale of 0.62. Growth is clamped to 0 to 1 here, and NaN
    // counts as 0.
    EXPECT_NEAR(size_scale(0.0f), 0.186f, 1e-6f);
    EXPECT_NEAR(size_scale(1.0f), 0.62f, 1e-6f);
    EXPECT_EQ(size_scale(-3.0f), size_scale(0.0f));
    EXPECT_EQ(size_scale(1.2f), size_scale(1.0f));
    EXPECT_EQ(size_scale(std::numeric_limits<float>::quiet_NaN()), size_scale(0.0f));
    EXPECT_NEAR(body_length(0.0f, Species::TRex), 20.832f, 1e-3f);
    EXPECT_NEAR(body_length(1.0f, Species::TRex), 69.44f, 1e-3f);
    // A 30-DIP span: an adult T. rex can only stand at its middle.
    EXPECT_FLOAT_EQ(range_min(1.0f, Species::TRex, 100.0f, 130.0f), 115.0f);
    // The adult is 69.44 long, more than the span, so both ends of its range fall together at (100
    // + 130) / 2 instead of crossing. On a wide enough span the range starts half a body in from
    // the edge, as for the Raptor below.
    EXPECT_FLOAT_EQ(range_max(1.0f, Species::TRex, 100.0f, 130.0f), 115.0f);
    EXPECT_FLOAT_EQ(range_min(1.0f, Species::Raptor, 100.0f, 300.0f), 100.0f + 0.62f * 52.0f / 2.0f);
    Dino d;
    d.species = Species::Raptor;
    // Growth above 1 tells the two uses apart: the size under the root stays at 0.62, while the
    // 0.97 is the speed factor for 1.2 itself.
    d.growth = 1.2f;
    EXPECT_NEAR(walk_speed(d), 0.97f * std::sqrt(0.62f) * 55.0f, 1e-4f) << "the speed factor takes growth unclamped";
    d.limp_secs = 1.0f;
    EXPECT_NEAR(walk_speed(d), 0.6f * 0.97f * std::sqrt(0.62f) * 55.0f, 1e-4f);
    // Still limping: a limp takes running down to 0.5, walking only to 0.6.
    EXPECT_NEAR(run_speed(d), 0.5f * 0.97f * std::sqrt(0.62f) * 185.0f, 1e-4f);
    for (std::size_t s = 0; s < SPECIES_COUNT; ++s)
        EXPECT_EQ(SPECIES[s].climb_speed > 0.0f, s == 0 || s == 2 || s == 4) << "only T. rex, Triceratops, Raptor climb";
}

TEST(FernithBody, BoxesAndPoses) {
    Dino rex;
    rex.species = Species::TRex;
    rex.growth = 0.0f;
    rex.x = 100.0f;
    rex.y = 500.0f;
    const auto box = body_box(rex);
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->top, 500.0f - 14.0f - 6.0f) << "a newborn's box is still 14 tall";
    Dino ptero;
    ptero.species = Species::Pteranodon;
    ptero.growth = 1.0f;
    ptero.state = DinoState::Fly;
    EXPECT_FLOAT_EQ(body_box(ptero)->bottom - body_box(ptero)->top, 22.0f + 6.0f + 8.0f);
    rex.health = 0.0f;
    EXPECT_FALSE(body_box(rex)) << "the dead have no box";

    Dino biter;
    biter.state = DinoState::Bite;
    biter.strike_secs = 0.6f;
    Pose p = pose_for_state(biter, 3.0);
    EXPECT_EQ(p.lunge, 0.0f);
    EXPECT_EQ(p.jaw, 0.0f);
    // At 0.6 s the strike has no lunge; at 0 the jaw is shut as well, but the body is 3 forward.
    biter.strike_secs = 0.0f;
    p = pose_for_state(biter, 3.0);
    EXPECT_NEAR(p.jaw, 0.0f, 1e-6f);
    EXPECT_NEAR(p.head, -0.1f, 1e-6f);
    EXPECT_NEAR(p.reach, 0.0f, 1e-6f);
    EXPECT_NEAR(p.lunge, 3.0f, 1e-5f);
    // A limping dinosaur never raises its head above -0.5, a locked one excepted.
    for (const DinoState s : {DinoState::Roar, DinoState::Alert, DinoState::Idle, DinoState::Run}) {
        Dino limper;
        limper.state = s;
        limper.limp_secs = 2.0f;
        for (double t = 0.0; t < 20.0; t += 0.37) EXPECT_LE(pose_for_state(limper, t).head, -0.5f);
        // Being locked wins over the limp, which is still set, and over the state: all four give
        // exactly -0.45.
        limper.locked = true;
        EXPECT_EQ(pose_for_state(limper, 1.0).head, -0.45f);
    }
    Dino sleeper;
    sleeper.state = DinoState::Asleep;
    EXPECT_EQ(pose_for_state(sleeper, 1.0).sleep, 1.0f);
    EXPECT_EQ(pose_for_state(sleeper, 1.0).asleep, 1);
    // After days of walking the leg cycle stays within one period of its half angle.
    Dino walker;
    walker.state = DinoState::Walk;
    // Six days at 8 a second give a gait of 4147200 and an angle of 3732480, where neighbouring
    // floats lie 0.25 apart; the angle has to be reduced in double before it becomes a float, or
    // the legs would jerk.
    walker.gait = 8.0 * 86400.0 * 6.0;
    p = pose_for_state(walker, 86400.0 * 6.0);
    EXPECT_GE(p.phase, 0.0f);
    EXPECT_LT(p.phase, 4.0f * tx::PI + 1e-3f);
    // The legs follow the sine of half the phase, so its period is 4 pi; reducing by 2 pi could
    // flip the sign, which this comparison with the unreduced angle would show.
    EXPECT_NEAR(std::sin(0.5 * p.phase), std::sin(0.5 * 0.9 * walker.gait), 1e-4);
}
