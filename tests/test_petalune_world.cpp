// The blossom world's record: construction and its generator, the window tops on the kit (their
// motion, resizes that spill the pile, closes that drop it), the operations that add petals and
// kick them off a pile, the ledges, and the scenery on the ground line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/random.h"
#include "petalune_helpers.h"

using namespace petalune;
using petalune_test::pile_sum;
using petalune_test::quiet_world;
using petalune_test::window;

namespace {

// The petal roll as the record's maker is written: leaf or petal, size, tint (the low bits of a
// state word), angle, spin, phase.
Particle expected_petal(Rng& r, float x, float y, float vx, float vy) {
    Particle p;
    const bool leaf = r.next_f32() < 0.09f;
    p.size = 2.0f * r.next_f32() + (leaf ? 4.6f : 3.6f);
    if (leaf) {
        tx::rng_next_u64(r.state);
        p.tint = static_cast<std::uint8_t>(6 + (r.state & 1));
    } else {
        const float r3 = r.next_f32();
        tx::rng_next_u64(r.state);
        p.tint = static_cast<std::uint8_t>(r3 >= 0.16f ? r.state & 3 : 4 + (r.state & 1));
    }
    p.angle = 6.2831855f * r.next_f32();
    p.spin = 12.0f * r.next_f32() - 6.0f;
    p.phase = 6.2831855f * r.next_f32();
    p.kind = leaf ? ParticleKind::Leaf : ParticleKind::Petal;
    p.x = x, p.y = y, p.vx = vx, p.vy = vy;
    return p;
}

void expect_same_particle(const Particle& a, const Particle& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.tint, b.tint);
    EXPECT_FLOAT_EQ(a.size, b.size);
    EXPECT_FLOAT_EQ(a.angle, b.angle);
    EXPECT_FLOAT_EQ(a.spin, b.spin);
    EXPECT_FLOAT_EQ(a.phase, b.phase);
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.vx, b.vx);
    EXPECT_FLOAT_EQ(a.vy, b.vy);
}

// A window at (100, 300), 400 wide, whose pile is full over its width.
World world_with_full_pile(std::uint64_t id = 7) {
    World w = quiet_world();
    const tx::WindowRect r = window(id, 100, 300, 400, 200);
    w.set_windows(std::span(&r, 1));
    Surface& s = *w.find_surface(id);
    for (std::size_t i = 0; i <= 100; ++i) s.pile[i] = 9.0f;
    return w;
}

}  // namespace

TEST(PetaluneWorld, ANewWorldAndItsGenerator) {
    const World a = World::create(1920.0f, 1080.0f, 0x5EED0000);
    const World b = World::create(1920.0f, 1080.0f, 0x5EED0001);
    EXPECT_EQ(a.common.rng.state, 0x5EED0000ull ^ 0x9E3779B97F4A7C15ull);
    EXPECT_EQ(a.common.rng.state, b.common.rng.state) << "monitors 0 and 1 share a generator state (the lowest bit is cleared)";
    ASSERT_EQ(a.common.surfaces.size(), 1u);
    const Surface& g = a.common.surfaces[0];
    EXPECT_EQ(g.id, GROUND_ID);
    EXPECT_EQ(g.y, 1080.0f);
    EXPECT_EQ(g.pile.size(), 482u);
    ASSERT_EQ(g.spans.size(), 1u);
    EXPECT_EQ(g.spans[0].x0, 0.0f);
    EXPECT_EQ(g.spans[0].x1, 1920.0f);
    EXPECT_TRUE(a.spots.empty()) << "the scenery waits for the first scenery check";
    EXPECT_EQ(a.common.inputs.hour, 14.0f);
    EXPECT_EQ(a.common.inputs.settings[petalune::Setting::Intensity], 1);
    EXPECT_EQ(a.common.inputs.settings[petalune::Setting::Ninjas], 1);
    EXPECT_TRUE(a.common.inputs.autoplay);
    EXPECT_EQ(a.pile_mode, 1);
    EXPECT_EQ(a.next_ninja_id, 1u);
    EXPECT_EQ(a.ninja_spawn_timer, 2.5f);
    EXPECT_EQ(a.autoplay.timer, 40.0f);
    EXPECT_EQ(a.mask_peek_timer, 40.0f);
    EXPECT_EQ(a.parade_y, 150.0f);
    EXPECT_EQ(a.fade, 1.0f);
    EXPECT_EQ(a.gust_dir, 1.0f);
    EXPECT_EQ(a.status(), tx::StatusNumbers{});

    // The draws: a product for the integers and floats, the bare state word for the bits.
    Rng r = a.common.rng;
    std::uint64_t s = r.state;
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    const std::uint64_t u = s * 0x2545F4914F6CDD1Dull;
    Rng r2 = r;
    EXPECT_EQ(r.next_u64(), u);
    EXPECT_EQ(r2.next_f32(), static_cast<float>(u >> 40) * (1.0f / 16777216.0f));
    Rng r3 = a.common.rng;
    EXPECT_EQ(r3.next_state(), s);
    Rng r4 = a.common.rng;
    EXPECT_EQ(r4.index(7), u % 7);

    // The first scenery check comes 1.5 s of world time after the start.
    World w = quiet_world();
    petalune_test::steps(w, 89);
    EXPECT_TRUE(w.spots.empty());
    petalune_test::steps(w, 3);
    EXPECT_FALSE(w.spots.empty());
}

TEST(PetaluneWorld, AWindowsVelocity) {
    World w = quiet_world();
    tx::WindowRect r = window(5, 100, 300, 400, 200);
    w.set_windows(std::span(&r, 1));
    w.common.clock += 0.05;
    r.x = 200.0f;
    w.set_windows(std::span(&r, 1));
    EXPECT_NEAR(w.find_surface(5)->velocity.x, 1200.0f, 0.05f);
    EXPECT_EQ(w.find_surface(5)->velocity.y, 0.0f);

    // Gone for a while and back far away: no sample, only the old velocity's share.
    w.set_windows({});
    w.step(0.05f);
    const float before = w.find_surface(5)->velocity.x;
    ASSERT_GT(w.find_surface(5)->vanish_age, 0.0f);
    r.x = 1500.0f;
    w.set_windows(std::span(&r, 1));
    EXPECT_NEAR(w.find_surface(5)->velocity.x, 0.4f * before, 0.01f);
}

TEST(PetaluneWorld, ResizingSpillsWhatNoLongerFits) {
    // Narrowed from the right by 100 DIPs: the 25 filled cells beyond the new edge spill, three
    // petals each.
    {
        World w = world_with_full_pile();
        const tx::WindowRect r = window(7, 100, 300, 300, 200);
        w.set_windows(std::span(&r, 1));
        const Surface& s = *w.find_surface(7);
        EXPECT_EQ(s.pile.size(), 77u);
        EXPECT_EQ(s.pile[0], 9.0f);
        EXPECT_EQ(s.pile[75], 9.0f);
        EXPECT_EQ(s.settle_timer, 1.8f);
        EXPECT_EQ(w.particles.size(), 75u);
        for (const Particle& p : w.particles) {
            EXPECT_EQ(p.x, 403.0f) << "from the new right edge + 3";
            EXPECT_GT(p.vx, 0.0f);
            EXPECT_LT(p.vy, 0.0f);
        }
    }
    // Narrowed by 300 from the left: 75 spills, but at most 90 petals a call.
    {
        World w = world_with_full_pile();
        const tx::WindowRect r = window(7, 400, 300, 100, 200);
        w.set_windows(std::span(&r, 1));
        EXPECT_EQ(w.particles.size(), 90u);
    }
    // A width change of 0.5 or less is a move: the cells ride along, the list grows at its end.
    {
        World w = world_with_full_pile();
        const tx::WindowRect r = window(7, 160, 300, 400.4f, 200);
        w.set_windows(std::span(&r, 1));
        const Surface& s = *w.find_surface(7);
        EXPECT_EQ(s.pile.size(), 103u);
        EXPECT_EQ(s.pile[100], 9.0f);
        EXPECT_EQ(s.pile[102], 0.0f);
        EXPECT_TRUE(w.particles.empty());
    }
    // A near-empty pile is just cut.
    {
        World w = quiet_world();
        tx::WindowRect r = window(7, 100, 300, 400, 200);
        w.set_windows(std::span(&r, 1));
        w.find_surface(7)->pile[90] = 0.4f;
        r.w = 200.0f;
        w.set_windows(std::span(&r, 1));
        EXPECT_EQ(w.find_surface(7)->pile.size(), 52u);
        EXPECT_EQ(w.find_surface(7)->settle_timer, 0.0f);
        EXPECT_TRUE(w.particles.empty());
    }
}

TEST(PetaluneWorld, AClosedWindowDropsItsPetalsOnlyWhenRecentlySeen) {
    struct Case {
        const char* what;
        float unseen;  // s it was missing before the close (0: listed)
        bool drops;
    };
    const Case cases[] = {{"listed", 0.0f, true}, {"gone 1 s", 1.0f, true}, {"gone 3 s", 3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = quiet_world();
        const tx::WindowRect r = window(9, 100, 300, 400, 200);
        w.set_windows(std::span(&r, 1));
        Surface& s = *w.find_surface(9);
        for (std::size_t i = 0; i < 10; ++i) s.pile[i] = 5.0f;
        if (c.unseen > 0.0f) {
            w.set_windows({});
            w.find_surface(9)->vanish_age = c.unseen;
        }
        // Each filled cell draws whether it drops; one that does draws its velocity too.
        Rng r_copy = w.common.rng;
        std::size_t expected = 0;
        for (int i = 0; i < 10; ++i) {
            if (r_copy.next_f32() >= 0.9f) continue;
            ++expected;
            const float X = 100.0f + 4.0f * static_cast<float>(i);
            const float vx = 2.6f * (100.0f * r_copy.next_f32() - 50.0f);
            const float vy = -2.6f * (90.0f * r_copy.next_f32() + 20.0f);
            expected_petal(r_copy, X, 295.0f, vx, vy);
        }
        w.window_closed(9);
        EXPECT_EQ(w.find_surface(9), nullptr);
        EXPECT_EQ(w.particles.size(), c.drops ? expected : 0u);
        if (c.drops) {
            EXPECT_GT(expected, 0u);
            EXPECT_EQ(w.common.rng.state, r_copy.state);
        }
    }
    // At most 260 petals from one window, and none from cells off the monitor.
    World w = quiet_world();
    const tx::WindowRect r = window(9, -800, 300, 2400, 200);
    w.set_windows(std::span(&r, 1));
    std::fill(w.find_surface(9)->pile.begin(), w.find_surface(9)->pile.end(), 5.0f);
    w.window_closed(9);
    EXPECT_LE(w.particles.size(), 260u);
    EXPECT_GT(w.particles.size(), 60u);
    for (const Particle& p : w.particles) EXPECT_GE(p.x, 0.0f);
}

TEST(PetaluneWorld, PetalsAreRolledInTheirOrder) {
    World w = quiet_world();
    Rng r = w.common.rng;
    bool leaf = false, petal = false;
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i);
        w.spawn_petal(x, 10.0f, 3.0f, -4.0f);
        const Particle want = expected_petal(r, x, 10.0f, 3.0f, -4.0f);
        expect_same_particle(w.particles.back(), want);
        leaf = leaf || want.kind == ParticleKind::Leaf;
        petal = petal || want.kind == ParticleKind::Petal;
        EXPECT_EQ(w.particles.back().life, 99.0f);
        EXPECT_EQ(w.particles.back().nearness, 1.0f);
    }
    EXPECT_TRUE(leaf && petal);
    // A full list takes no more petals, but the draws are made all the same.
    w.particles.resize(MAX_PARTICLES);
    w.spawn_petal(1.0f, 1.0f, 0.0f, 0.0f);
    expected_petal(r, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(w.particles.size(), MAX_PARTICLES);
    EXPECT_EQ(w.common.rng.state, r.state);
}

TEST(PetaluneWorld, KickingAPile) {
    World w = quiet_world();
    const tx::WindowRect r = window(3, 100, 300, 400, 200);
    w.set_windows(std::span(&r, 1));
    Surface& s = *w.find_surface(3);
    std::fill(s.pile.begin(), s.pile.end(), 0.9f);
    const Rng before = w.common.rng;
    w.kick_pile(3, 200.0f, 1.0f, 5, 1.0f);
    EXPECT_TRUE(w.particles.empty()) << "a drift below 1 DIP keeps its petals";
    EXPECT_EQ(w.common.rng.state, before.state);
    w.kick_pile(3, 50.0f, 1.0f, 5, 1.0f);  // left of the window
    w.kick_pile(99, 200.0f, 1.0f, 5, 1.0f);  // no such surface
    EXPECT_TRUE(w.particles.empty());

    std::fill(s.pile.begin(), s.pile.end(), 4.0f);
    Rng r_copy = w.common.rng;
    w.kick_pile(3, 202.0f, -1.0f, 3, 1.4f);
    // Cells 23..27 lose 7 % once, whatever the count.
    for (std::size_t i = 0; i < s.pile.size(); ++i) EXPECT_FLOAT_EQ(s.pile[i], i >= 23 && i <= 27 ? 3.72f : 4.0f) << i;
    ASSERT_EQ(w.particles.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const float r1 = r_copy.next_f32(), r2 = r_copy.next_f32(), r3 = r_copy.next_f32(), r4 = r_copy.next_f32();
        const float vx = (60.0f * r2 - 30.0f) + 1.4f * (60.0f * r1 + 10.0f);
        const float vy = -1.4f * (90.0f * r3 + 40.0f);
        expect_same_particle(w.particles[static_cast<std::size_t>(k)],
                             expected_petal(r_copy, 197.0f + 10.0f * r4, 300.0f - 4.0f - 1.0f, vx, vy));
    }
}

TEST(PetaluneWorld, WhereNinjasMayStand) {
    struct Case {
        const char* what;
        std::vector<tx::WindowRect> windows;
        std::vector<std::uint64_t> ledges;  // the surfaces of the ledges, in order
    };
    const Case cases[] = {
        {"a wide window top", {window(1, 100, 300, 400, 200)}, {1}},
        {"a window at the very top and a narrow one give the ground line",
         {window(1, 100, 20, 400, 200), window(2, 800, 300, 60, 200)},
         {0}},
        {"the ground line cut by a window, narrow pieces included",
         {window(1, 5, 10, 1910, 1100), window(2, 800, 300, 60, 200)},
         {0, 0}},
        {"the taskbar hidden behind a full-width window", {window(1, 0, 10, 1920, 1100)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w = quiet_world();
        w.set_windows(c.windows);
        std::vector<Ledge> ledges;
        w.ninja_ledges(ledges);
        ASSERT_EQ(ledges.size(), c.ledges.size());
        for (std::size_t i = 0; i < ledges.size(); ++i) EXPECT_EQ(ledges[i].surface, c.ledges[i]);
    }
}

TEST(PetaluneWorld, WindowsTheTrackerMeasuredBadly) {
    // A rectangle that is not finite counts as absent; a huge width gets a bounded pile.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    World w = quiet_world();
    const std::vector<tx::WindowRect> rects = {window(1, nan, 300, 400, 200), window(2, 100, 300, inf, 200),
                                               window(3, 100, 300, 1.0e30f, 200), window(4, 0, 0, 0, 0)};
    w.set_windows(rects);
    EXPECT_EQ(w.find_surface(1), nullptr);
    EXPECT_EQ(w.find_surface(2), nullptr);
    ASSERT_NE(w.find_surface(3), nullptr);
    EXPECT_EQ(w.find_surface(3)->pile.size(), MAX_PILE_CELLS);
    EXPECT_EQ(w.find_surface(4), nullptr) << "zero-sized: no surface";
    EXPECT_EQ(w.common.windows.size(), 2u) << "the huge one and the zero-sized one occlude";
    EXPECT_EQ(pile_cells(4.0f), 3u);
    EXPECT_EQ(pile_cells(4.1f), 4u);
    EXPECT_EQ(pile_cells(0.0f), 3u);
    EXPECT_EQ(pile_cells(nan), 3u);
    petalune_test::steps(w, 30);
    EXPECT_EQ(fixtures::world_fault(w), "");

    tx::set_ground(w, -5.0f);
    EXPECT_EQ(w.common.ground_y, 0.0f);
    tx::set_ground(w, 5000.0f);
    EXPECT_EQ(w.common.ground_y, 1080.0f);
    EXPECT_EQ(w.common.surfaces[0].y, 1080.0f);
}

// --- scenery --------------------------------------------------------------------------------

TEST(PetaluneScenery, PlacedApartOnTheGroundLine) {
    World w = quiet_world();
    w.relayout();
    for (int round = 0; round < 200; ++round) {
        w.place_scenery();
        ASSERT_GE(w.spots.size(), 4u);
        const float ground_x = w.common.surfaces[0].x;
        const ScenerySpot* tree = nullptr;
        for (std::size_t i = 0; i < w.spots.size(); ++i) {
            const ScenerySpot& a = w.spots[i];
            EXPECT_EQ(a.surface_id, GROUND_ID);
            EXPECT_EQ(static_cast<std::size_t>(a.kind), i) << "tree, pagoda, gate, lantern, then the bell";
            if (a.kind == SceneryKind::BlossomTree) tree = &a;
            for (std::size_t j = 0; j < i; ++j) {
                const ScenerySpot& b = w.spots[j];
                const float apart = std::fabs(a.x_offset - b.x_offset);
                if (a.kind == SceneryKind::TempleBell) {
                    if (b.kind != SceneryKind::BlossomTree) {
                        EXPECT_GE(apart, scenery_half_width(b.kind) + 24.0f);
                    }
                } else {
                    EXPECT_GE(apart, scenery_half_width(a.kind) + scenery_half_width(b.kind) + 16.0f);
                }
            }
            EXPECT_GE(w.common.clock - a.born, 0.0);
            EXPECT_LE(w.common.clock - a.born, 0.6 + 1e-6) << "born up to 0.6 s early";
        }
        ASSERT_NE(tree, nullptr);
        if (w.spots.size() == 5) {
            const float d = std::fabs(w.spots[4].x_offset - tree->x_offset);
            EXPECT_GE(d, 100.0f);
            EXPECT_LE(d, 100.0f + 14.0f * 14.0f);
            EXPECT_EQ(w.spots[4].seed, 1.0f);
            EXPECT_GE(ground_x + w.spots[4].x_offset, 30.0f);
        }
    }
}

TEST(PetaluneScenery, FollowsTheFreeGroundLine) {
    // Covered by windows: nothing stands, and the check keeps trying every 1.5 s.
    World w = quiet_world();
    std::vector<tx::WindowRect> rects = {window(1, 0, 10, 1920, 1100)};
    w.set_windows(rects);
    petalune_test::steps(w, 200);
    EXPECT_TRUE(w.spots.empty());
    rects.clear();
    w.set_windows(rects);
    petalune_test::steps(w, 92);
    ASSERT_FALSE(w.spots.empty()) << "placed within 1.5 s of the line coming free";

    // A window across one end of the tree's footprint hides it at once and the set moves by
    // the next check; one narrower than the tree across its middle leaves it standing.
    const ScenerySpot tree = w.spots[0];
    ASSERT_EQ(tree.kind, SceneryKind::BlossomTree);
    const float x = w.common.surfaces[0].x + tree.x_offset;
    rects = {window(2, x - 20.0f, 900, 40, 300)};
    w.set_windows(rects);
    EXPECT_EQ(w.spot_anchor(tree).status, AnchorStatus::Standing);
    rects = {window(2, x + 60.0f, 900, 300, 300)};
    w.set_windows(rects);
    EXPECT_EQ(w.spot_anchor(tree).status, AnchorStatus::Covered);
    EXPECT_FALSE(w.spot_of_kind(SceneryKind::BlossomTree));
    petalune_test::steps(w, 361);
    ASSERT_FALSE(w.spots.empty());
    for (const ScenerySpot& sp : w.spots) EXPECT_EQ(w.spot_anchor(sp).status, AnchorStatus::Standing);

    // The item stands sunk into the pile under it, 0.4 of its height above the bare line.
    const ScenerySpot first = w.spots[0];
    std::fill(w.common.surfaces[0].pile.begin(), w.common.surfaces[0].pile.end(), 5.0f);
    EXPECT_FLOAT_EQ(w.spot_anchor(first).y, w.common.ground_y - 2.0f);
}

TEST(PetaluneScenery, AnItemNeedsMoreThanItsWidth) {
    // A free stretch of exactly 168 DIPs takes no tree (and so no bell), but a pagoda.
    World w = quiet_world();
    const std::vector<tx::WindowRect> rects = {window(1, 168, 10, 1752, 1100)};
    w.set_windows(rects);
    ASSERT_EQ(w.common.surfaces[0].spans.size(), 1u);
    w.place_scenery();
    ASSERT_FALSE(w.spots.empty());
    for (const ScenerySpot& sp : w.spots) {
        EXPECT_NE(sp.kind, SceneryKind::BlossomTree);
        EXPECT_NE(sp.kind, SceneryKind::TempleBell);
    }
    EXPECT_EQ(w.spots[0].kind, SceneryKind::Pagoda);
}
