// The verdel record, its generator, the surfaces and spans, the climbable sides and the hit test.
#include <gtest/gtest.h>

#include <vector>

#include "verdel_helpers.h"
#include "worlds/verdel/world.h"

using namespace verdel;
using verdel_test::grow_blades;
using verdel_test::window;

namespace {

// The surface has to exist, since the result of find_surface is used unchecked. A window whose top
// is off the monitor still qualifies: it keeps its surface and merely has no spans.
std::vector<Span> spans_of(const World& w, std::uint64_t id) { return w.find_surface(id)->spans; }

void expect_spans(const std::vector<Span>& got, const std::vector<Span>& want) {
    // A wrong count leaves this helper before the loop can index past the shorter list. The
    // calling test carries on, and its SCOPED_TRACE names the case.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x0, want[i].x0) << i;
        EXPECT_FLOAT_EQ(got[i].x1, want[i].x1) << i;
    }
}

}  // namespace

// Catches a seeding or output that differs from the shared xorshift64* of every world core.
TEST(VerdelWorld, GeneratorVectors) {
    // The starting state is the seed XORed with 0x9E3779B97F4A7C15: the seed's upper half turns
    // 7F4A into 21A7.
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    EXPECT_EQ(w.common.rng.state, 0x9E3779B921A77C15ull);
    EXPECT_EQ(w.common.rng.next_u64(), 0xA323C7C85C5B6C19ull);
    EXPECT_EQ(w.common.rng.state, 0x034AF002176B662Dull);
    // A second world is needed because the first has already drawn. The float comes from the high
    // bits of the same first draw: 0xA323C7C8 / 2^32 is about 0.637265.
    World again = World::create(1920.0f, 1080.0f, 0x5EED0000);
    EXPECT_FLOAT_EQ(again.common.rng.next_f32(), 0.63726467f);

    EXPECT_EQ(World::create(10, 10, 0).common.rng.state, 0x9E3779B97F4A7C15ull);
    // The lowest bit of the state is always set, which keeps it from being zero, a state xorshift
    // could never leave. Seeds that differ only in that bit therefore share one sequence: 7C15 and
    // 7C14 both end as 7C15, while seed ...0002 gives 7C17.
    EXPECT_EQ(World::create(10, 10, 0x5EED0001).common.rng, World::create(10, 10, 0x5EED0000).common.rng);
    EXPECT_NE(World::create(10, 10, 0x5EED0002).common.rng, World::create(10, 10, 0x5EED0000).common.rng);
}

TEST(VerdelWorld, NewWorldHasOnlyTheGroundWithOneSpan) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    ASSERT_EQ(w.common.surfaces.size(), 1u);
    const Surface& g = w.common.surfaces.front();
    EXPECT_EQ(g.id, GROUND_ID);
    EXPECT_EQ(g.y, 1080.0f);
    EXPECT_EQ(g.w, 1920.0f);
    EXPECT_TRUE(g.seen);
    expect_spans(g.spans, {{0.0f, 1920.0f}});
    EXPECT_EQ(w.common.ground_y, 1080.0f);
    EXPECT_FALSE(w.ball || w.treat);
    EXPECT_FALSE(w.game);
    EXPECT_FALSE(w.race);
    EXPECT_FALSE(w.last_on_mains.has_value());
    EXPECT_EQ(w.common.clock, 0.0);
}

// The span cases: occlusion by higher windows and of the ground, the edges of the monitor,
// and entries that must not cut.
TEST(VerdelWorld, RelayoutCases) {
    struct Case {
        const char* name;
        std::vector<tx::WindowRect> windows;  // topmost first
        std::uint64_t surface;
        std::vector<Span> want;
    };
    // The numbers of a window are id, x, y, width and height. A window cuts a top at y if its own
    // top lies higher than y and its bottom reaches down to it, whatever the order in the list.
    // Window 2 from y 100 to 400 crosses y = 200 and takes out x 150 to 200, but with a height of
    // 99 it ends at 199 and cuts nothing. For the ground at 1080, 500 + 580 just reaches it and
    // 500 + 579 does not.
    const std::vector<Case> cases = {
        {"lone window", {window(1, 100, 200, 300, 400)}, 1, {{100, 400}}},
        {"a higher window splits a lower top", {window(2, 150, 100, 50, 300), window(1, 100, 200, 300, 400)}, 1, {{100, 150}, {200, 400}}},
        {"a window behind cuts a top it reaches over", {window(1, 100, 200, 300, 400), window(2, 150, 100, 50, 300)}, 1, {{100, 150}, {200, 400}}},
        {"a window behind that ends above the top does not", {window(1, 100, 200, 300, 400), window(2, 150, 100, 50, 99)}, 1, {{100, 400}}},
        {"a higher window whose top is at the same y does not cut", {window(2, 150, 200, 50, 300), window(1, 100, 200, 300, 400)}, 1, {{100, 400}}},
        {"clipped to the monitor", {window(1, -50, 200, 300, 400)}, 1, {{0, 250}}},
        {"clipped on the right", {window(1, 1800, 200, 300, 400)}, 1, {{1800, 1920}}},
        {"above the top edge", {window(1, 100, -1, 300, 400)}, 1, {}},
        {"more than 1 DIP below the bottom", {window(1, 100, 1081.5f, 300, 40)}, 1, {}},
        {"the ground is cut by a window over it", {window(1, 100, 500, 300, 600)}, GROUND_ID, {{0, 100}, {400, 1920}}},
        {"a window resting on the ground line cuts it", {window(1, 100, 500, 300, 580)}, GROUND_ID, {{0, 100}, {400, 1920}}},
        {"a window above the ground line does not", {window(1, 100, 500, 300, 579)}, GROUND_ID, {{0, 1920}}},
        {"a zero-width entry cuts nothing", {window(2, 150, 100, 0, 300), window(1, 100, 200, 300, 400)}, 1, {{100, 400}}},
        {"a window covering the whole top", {window(2, 0, 0, 1920, 1080), window(1, 100, 200, 300, 400)}, 1, {}},
    };
    for (const Case& c : cases) {
        World w = World::create(1920.0f, 1080.0f, 1);
        w.set_windows(c.windows);
        SCOPED_TRACE(c.name);
        expect_spans(spans_of(w, c.surface), c.want);
    }
}

TEST(VerdelWorld, SetWindowsTracksSurfaces) {
    World w = World::create(1920.0f, 1080.0f, 1);
    const tx::WindowRect zero = window(9, 10, 10, 0, 50);
    const tx::WindowRect reserved = window(RESERVED_ID, 10, 10, 50, 50);
    std::vector<tx::WindowRect> list = {zero, reserved, window(1, 100, 200, 300, 400)};
    w.set_windows(list);
    EXPECT_EQ(w.common.surfaces.size(), 2u) << "zero-sized and reserved entries make no surface";
    // The reserved entry is dropped from the window list as well, so the two that remain are the
    // zero-sized one and window 1.
    EXPECT_EQ(w.common.windows.size(), 2u) << "the zero-sized entry still occludes by its list place";
    EXPECT_TRUE(w.new_window_ids.empty()) << "windows present in the first 5 s are not new";

    // A move of 30 DIPs in 1/60 s: 0.6 * 30 / (1/60) = 1080 DIPs/s.
    w.common.clock = 1.0 / 60.0;
    w.set_windows(std::vector{window(1, 130, 200, 300, 400)});
    EXPECT_NEAR(w.find_surface(1)->velocity.x, 1080.0f, 0.5f);

    // Listed twice: the second entry wins; no world time passed since the first, so it moves
    // the surface without a measurement and only 0.4 of the first's velocity stays.
    World d = World::create(1920.0f, 1080.0f, 1);
    d.set_windows(std::vector{window(1, 100, 200, 300, 400)});
    d.common.clock = 1.0;
    d.set_windows(std::vector{window(1, 110, 200, 300, 400), window(1, 120, 200, 300, 400)});
    const Surface* s = d.find_surface(1);
    EXPECT_EQ(s->x, 120.0f);
    // The first entry measures 10 DIPs in 1 s and gives 0.6 * 10 = 6. The second moves the surface
    // 10 DIPs further but only scales the velocity: 0.4 * 6 = 2.4. Measuring it would mean
    // dividing by a time of zero.
    EXPECT_NEAR(s->velocity.x, 0.4f * (0.6f * 10.0f / 1.0f), 1e-3f);

    // A window that comes back after being away keeps 0.4 of its velocity and gains none.
    World r = World::create(1920.0f, 1080.0f, 1);
    r.set_windows(std::vector{window(1, 100, 200, 300, 400)});
    r.find_surface(1)->velocity = {100.0f, 0.0f};
    // Leaving the list does not remove the surface at once. It stays with its velocity, so a
    // window that returns soon finds it again.
    r.set_windows(std::vector<tx::WindowRect>{});
    r.step(0.05f);
    r.set_windows(std::vector{window(1, 900, 200, 300, 400)});
    // Taken as a movement, the jump of 800 DIPs in 0.05 s would add 0.6 * 16000 = 9600. The plain
    // 0.4 * 100 also shows that the velocity is not damped while the window is away.
    EXPECT_NEAR(r.find_surface(1)->velocity.x, 40.0f, 1e-3f);

    // After 5 s new windows are reported for the pets.
    r.common.clock = 6.0;
    // Window 1 still has its surface and so is not new, even after the 5 s. Only window 7 is
    // reported.
    r.set_windows(std::vector{window(1, 900, 200, 300, 400), window(7, 10, 300, 200, 200)});
    ASSERT_EQ(r.new_window_ids.size(), 1u);
    EXPECT_EQ(r.new_window_ids[0], 7u);
    // A display scanned but not stepped (paused, covered) keeps only the newest for the pets,
    // not one id for every window it saw open.
    for (std::uint64_t id = 10; id < 200; ++id) {
        r.set_windows(std::vector{window(id, 10, 300, 200, 200)});
        r.window_closed(id);
    }
    r.set_windows(std::vector{window(8, 10, 300, 200, 200)});
    // Window 7 is gone from the ids too, although it was never reported closed.
    EXPECT_EQ(r.new_window_ids, std::vector<std::uint64_t>{8});
}

TEST(VerdelWorld, ClosedWindowsShedTheirGrass) {
    struct Case {
        const char* name;
        float away;       // seconds unseen before the close; < 0 still listed
        bool clippings;
    };
    const Case cases[] = {{"listed", -1.0f, true}, {"away 1 s", 1.0f, true}, {"away 3 s", 3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = World::create(1920.0f, 1080.0f, 1);
        // The closed window lies under another one, which hides half of its top.
        w.set_windows(std::vector{window(2, 100, 100, 150, 300), window(1, 100, 200, 300, 400)});
        grow_blades(*w.find_surface(1), 100);
        // A negative value leaves the window in the list. Otherwise it is taken out and its time
        // away is set by hand, which saves stepping the world for seconds.
        if (c.away >= 0.0f) {
            w.set_windows(std::vector{window(2, 100, 100, 150, 300)});
            w.find_surface(1)->vanish_age = c.away;
        }
        w.window_closed(1);
        EXPECT_EQ(w.find_surface(1), nullptr);
        // The ground stays the first surface when others are removed, and many tests reach it
        // through front().
        EXPECT_EQ(w.common.surfaces.front().id, GROUND_ID);
        // Each of the 100 blades gives one clipping if the window was seen recently. After 3 s
        // away the surface goes without any.
        EXPECT_EQ(w.particles.size(), c.clippings ? 100u : 0u) << "the whole width sheds, also where it was covered";
    }
    World w = World::create(1920.0f, 1080.0f, 1);
    // The ground, the reserved id and an id that was never listed are all ignored, so a close
    // message may arrive for any window.
    w.window_closed(GROUND_ID);
    w.window_closed(RESERVED_ID);
    w.window_closed(12345);
    EXPECT_EQ(w.common.surfaces.size(), 1u);
}

TEST(VerdelWorld, ClippingsRespectTheParticleCap) {
    // 850 alive and 300 grown blades: 50 clippings, one every 6 blades; none for later surfaces.
    World w = World::create(1920.0f, 1080.0f, 1);
    w.set_windows(std::vector{window(1, 100, 200, 600, 400), window(2, 800, 300, 600, 400)});
    grow_blades(*w.find_surface(1), 300);
    grow_blades(*w.find_surface(2), 300);
    w.particles.resize(850);
    w.mow();
    EXPECT_EQ(w.particles.size(), 900u);
    // Indices 850 and 851 are the first two clippings. Six blades at 2 DIPs each lie between them.
    EXPECT_NEAR(w.particles[851].x - w.particles[850].x, 6.0f * 2.0f, 0.01f);
    EXPECT_TRUE(w.find_surface(1)->blades.empty());
    // The second lawn is cut as well, although the cap left no room for its clippings: a full
    // particle list never saves the grass.
    EXPECT_TRUE(w.find_surface(2)->blades.empty());

    // 1000 grown visible blades: 400 clippings, one every 2.5 blades.
    World big = World::create(1920.0f, 1080.0f, 1);
    grow_blades(big.common.surfaces.front(), 1000);
    big.blades_to_particles(big.common.surfaces.front());
    // The list starts empty here, so it is the limit of 400 for one call that applies, not the
    // total of 900.
    EXPECT_EQ(big.particles.size(), 400u);
    for (const Particle& p : big.particles) EXPECT_EQ(p.kind, ParticleKind::Clipping);
}

TEST(VerdelWorld, RandomSpanX) {
    World w = World::create(1920.0f, 1080.0f, 1);
    w.set_windows(std::vector{window(2, 101.5f, 100, 397, 300), window(1, 100, 200, 400, 400)});
    const Surface& s = *w.find_surface(1);
    ASSERT_EQ(s.spans.size(), 2u);  // [100, 101.5] and [498.5, 500]
    const tx::Rng before = w.common.rng;
    EXPECT_FALSE(w.random_span_x(s, 0.0f)) << "stretches of 2 DIPs or less are never chosen";
    EXPECT_EQ(w.common.rng, before) << "no draw when nothing can be chosen";
    // The margin is taken off both ends, and 2 * 961 is more than the 1920 of the ground, so no
    // place is left.
    EXPECT_FALSE(w.random_span_x(w.common.surfaces.front(), 961.0f)) << "margin beyond half the width";
    // The place is random, so many draws are checked against both limits: 30 and 1920 - 30.
    for (int i = 0; i < 200; ++i) {
        const std::optional<float> x = w.random_span_x(w.common.surfaces.front(), 30.0f);
        ASSERT_TRUE(x);
        EXPECT_GE(*x, 30.0f);
        EXPECT_LE(*x, 1890.0f);
    }
}

TEST(VerdelWorld, SetGroundClampsAndRelays) {
    World w = World::create(1920.0f, 1080.0f, 1);
    // The window's bottom is at 900 + 140 = 1040, above the ground at first. Raising the ground to
    // 1040 makes the two meet, and the spans must be cut at once, without another set_windows.
    w.set_windows(std::vector{window(1, 100, 900, 300, 140)});
    tx::set_ground(w, 1040.0f);
    EXPECT_EQ(w.common.surfaces.front().y, 1040.0f);
    expect_spans(w.common.surfaces.front().spans, {{0, 100}, {400, 1920}});
    tx::set_ground(w, 5000.0f);
    // The ground is kept between the monitor's top and bottom, so 5000 becomes 1080 and -5 becomes
    // 0.
    EXPECT_EQ(w.common.ground_y, 1080.0f);
    tx::set_ground(w, -5.0f);
    EXPECT_EQ(w.common.ground_y, 0.0f);
}

TEST(VerdelWorld, NightLevel) {
    // Night is full at 3:00 and from 21:00, absent from 7:00 to 18:00, and half at 6:00 and 19:30.
    // Hours outside the day wrap around: -1 counts as 23 and 30 as 6.
    const struct {
        float hour, night;
    } cases[] = {{3.0f, 1.0f}, {6.0f, 0.5f}, {7.0f, 0.0f}, {12.0f, 0.0f}, {18.0f, 0.0f},
                 {19.5f, 0.5f}, {21.0f, 1.0f}, {23.0f, 1.0f}, {-1.0f, 1.0f}, {30.0f, 0.5f}};
    for (const auto& c : cases) EXPECT_NEAR(night_level(c.hour), c.night, 1e-6f) << c.hour;
}

// The climbable window sides of a pet standing at (500, 1000).
TEST(VerdelWorld, ClimbCandidates) {
    struct Case {
        const char* name;
        tx::WindowRect win;
        bool candidate;
    };
    // The top must be more than 50 DIPs above the pet. A side must also start within reach: with
    // its top at 600, a window 100 tall ends 300 above the pet, one 300 tall only 100 above.
    // Either side will do: at x = 7 the right one is at 407, 93 DIPs away, while sides at -50 and
    // 1050 are both 550 away, beyond the 520 allowed.
    const Case cases[] = {
        {"top exactly 50 above", window(1, 300, 950, 400, 300), false},
        {"top 50.5 above", window(1, 300, 949.5f, 400, 300), true},
        {"100 tall, top 400 above: climb start too high", window(1, 300, 600, 400, 100), false},
        {"300 tall, top 400 above", window(1, 300, 600, 400, 300), true},
        {"20 tall is never climbable", window(1, 300, 900, 400, 20), false},
        {"left side off-screen, right side reachable", window(1, 7, 800, 400, 300), true},
        {"both sides beyond 520 DIPs", window(1, -50, 800, 1100, 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = World::create(1920.0f, 1080.0f, 1);
        w.set_windows(std::vector{c.win});
        Pet pet;
        pet.x = 500.0f;
        pet.y = 1000.0f;
        // The list starts with an id that is no candidate. The counts of 0 and 1 below hold only
        // if climb_candidates clears it first.
        std::vector<std::uint64_t> got{99};
        climb_candidates(w, pet, got);
        EXPECT_EQ(got.size(), c.candidate ? 1u : 0u);
    }
    World w = World::create(1920.0f, 1080.0f, 1);
    w.set_windows(std::vector{window(1, 300, 600, 400, 300)});
    // The surface outlives the window's place in the list for a while, so climb_candidates has to
    // check that the window is still listed.
    w.set_windows(std::vector<tx::WindowRect>{});
    Pet pet;
    pet.x = 500.0f;
    pet.y = 1000.0f;
    std::vector<std::uint64_t> got;
    climb_candidates(w, pet, got);
    EXPECT_TRUE(got.empty()) << "a window that is not listed is not a candidate";
}

TEST(VerdelWorld, HitTest) {
    World w = World::create(1920.0f, 1080.0f, 1);
    EXPECT_FALSE(w.hit_test(100, 100));
    w.ball = Ball{};
    w.ball->x = 100.0f;
    w.ball->y = 100.0f;
    // The ball is hit at less than 16 DIPs from its centre; exactly 16 is a miss.
    EXPECT_TRUE(w.hit_test(115.9f, 100.0f));
    EXPECT_FALSE(w.hit_test(116.0f, 100.0f));
    Pet dog;
    dog.x = 500.0f;
    dog.y = 1080.0f;
    dog.facing = -1.0f;
    w.pets.push_back(dog);
    // The box is centred 3.7 DIPs ahead of the feet and 18.5 above them.
    EXPECT_TRUE(w.hit_test(500.0f - 3.7f - 25.8f, 1080.0f - 18.5f));
    EXPECT_FALSE(w.hit_test(500.0f - 3.7f + 25.9f, 1080.0f - 18.5f));
    EXPECT_FALSE(w.hit_test(500.0f, 1080.0f - 18.5f - 20.4f));
    // One DIP above the feet is 17.5 below the box's centre, still inside, while 20.4 above the
    // centre is outside.
    EXPECT_TRUE(w.hit_test(500.0f, 1080.0f - 1.0f));
}

TEST(VerdelWorld, InputsAndPointerSample) {
    World w = World::create(1920.0f, 1080.0f, 1);
    tx::FrameInputs in;
    in.hour = 23.0f;
    in.speed = 20.0f;
    in.battery = 0.5f;
    in.on_mains = false;
    in.mic_active = true;
    in.autoplay = false;
    in.settings[verdel::Setting::Pet] = 2;
    in.settings[verdel::Setting::Weather] = 1;
    in.settings[verdel::Setting::Paused] = 1;  // the shell's own; the world has no such field
    tx::set_inputs(w, in);
    EXPECT_EQ(w.setting(Setting::Pet), 2);
    EXPECT_EQ(w.setting(Setting::Weather), 1);
    EXPECT_EQ(w.setting(Setting::Focus), 0) << "every setting byte the world takes comes from the inputs";
    EXPECT_EQ(w.common.inputs.hour, 23.0f);
    EXPECT_EQ(w.common.inputs.speed, 20.0f);
    EXPECT_EQ(w.common.inputs.battery, 0.5f);
    EXPECT_FALSE(w.common.inputs.on_mains);
    EXPECT_TRUE(w.common.inputs.mic_active);
    EXPECT_FALSE(w.common.inputs.autoplay);

    tx::sample_pointer(w, 100.0f, 100.0f, true);
    EXPECT_EQ(w.common.pointer.seen, 1u);
    // The first sample has no earlier one to measure from, so its velocity is zero.
    EXPECT_EQ(w.common.pointer.velocity.x, 0.0f);
    w.common.clock = 0.1;
    tx::sample_pointer(w, 110.0f, 100.0f, true);
    // The pointer is smoothed like the windows: 10 DIPs in 0.1 s are 100 DIPs/s, and 0.6 of that
    // joins 0.4 of the old velocity, here zero.
    EXPECT_NEAR(w.common.pointer.velocity.x, 60.0f, 1e-3f);
    tx::sample_pointer(w, 110.0f, 100.0f, false);
    EXPECT_EQ(w.common.pointer.seen, 0u);
    // Losing the pointer clears its velocity too, so no old speed is left over when it comes back.
    EXPECT_EQ(w.common.pointer.velocity.x, 0.0f);
}
