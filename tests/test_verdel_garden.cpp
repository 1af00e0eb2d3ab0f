// The garden file: round trip, the accept/reject table of broken files, random bytes, and the
// atomic write.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "support/files.h"
#include "test_helpers.h"
#include "verdel_helpers.h"
#include "worlds/verdel/world.h"

using namespace verdel;
using verdel_test::window;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A garden with a grown ground, one window with a flower and a plant, and counters set.
World sample_world() {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.set_windows(std::vector{window(0xABCDEF01, 100, 300, 400, 200)});
    Surface& g = w.common.surfaces.front();
    for (int i = 0; i < 5; ++i) {
        Blade b;
        b.x = 10.0f * static_cast<float>(i) + 3.0f;
        b.height = 12.5f;
        b.growth = 0.25f * static_cast<float>(i);
        b.age = 100.0f * static_cast<float>(i);
        b.colour = -0.5f;
        b.lean = 0.1f;
        b.phase = 1.0f;
        b.bend = 0.5f;
        g.blades.push_back(b);
    }
    g.plants.push_back(Plant{600.0f, 0.5f, 90.0f, 42.0f, 12.0f, PlantKind::BlossomTree});
    Surface& s = *w.find_surface(0xABCDEF01);
    Blade flower;
    flower.x = 50.0f;
    flower.height = 8.0f;
    flower.growth = 1.0f;
    flower.flower = verdel::Flower::Clover;
    s.blades.push_back(flower);
    s.plants.push_back(Plant{200.0f, 1.0f, 40.0f, 7.5f, 3.0f, PlantKind::CitrusTree});
    w.catches = 11;
    w.streak = 4;
    w.fetches = 7;
    w.pats = 3;
    w.treats_eaten = 2;
    w.bubbles_popped = 9;
    w.scuffles = 1;
    w.streak_run = 2;
    w.races = 5;
    return w;
}

void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_f32(Bytes& b, std::size_t at, float v) { put_u32(b, at, std::bit_cast<std::uint32_t>(v)); }

// The record of one ground surface with `blades` blades and `plants` plants of known values.
Bytes garden_bytes(std::uint32_t blades, std::uint32_t plants) {
    World w = World::create(800.0f, 600.0f, 1);
    for (std::uint32_t i = 0; i < blades; ++i) w.common.surfaces[0].blades.push_back(Blade{5.0f, 9.0f, 0.5f, 1.0f, 0.2f, 0, 0.1f, 0, 0, verdel::Flower::Daisy});
    for (std::uint32_t i = 0; i < plants; ++i) w.common.surfaces[0].plants.push_back(Plant{100.0f, 0.5f, 70.0f, 3.0f, 0, PlantKind::Conifer});
    return w.save_garden();
}

// Offsets in a one-surface record: the surface starts at 8; blades at 36; plants after them.
constexpr std::size_t SURFACE = 8;
constexpr std::size_t BLADES = SURFACE + 28;
std::size_t plants_at(std::size_t blades) { return BLADES + 25 * blades + 4; }

bool loads(const Bytes& bytes) {
    World w = World::create(800.0f, 600.0f, 1);
    return w.load_garden(bytes);
}

}  // namespace

// Catches fields lost or swapped on the way to disk and back, and surfaces left visible.
TEST(VerdelGarden, RoundTrip) {
    const World original = sample_world();
    const Bytes bytes = original.save_garden();
    World w = World::create(1920.0f, 1080.0f, 0x5EED0001);
    ASSERT_TRUE(w.load_garden(bytes));
    ASSERT_EQ(w.common.surfaces.size(), original.common.surfaces.size());
    for (std::size_t i = 0; i < w.common.surfaces.size(); ++i) {
        const Surface& a = original.common.surfaces[i];
        const Surface& b = w.common.surfaces[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.w, b.w);
        EXPECT_EQ(a.h, b.h);
        ASSERT_EQ(a.blades.size(), b.blades.size());
        for (std::size_t k = 0; k < a.blades.size(); ++k) {
            const Blade& p = a.blades[k];
            const Blade& q = b.blades[k];
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.height, q.height);
            EXPECT_EQ(p.growth, q.growth);
            EXPECT_EQ(p.age, q.age);
            EXPECT_EQ(p.colour, q.colour);
            EXPECT_EQ(p.lean, q.lean);
            EXPECT_EQ(p.flower, q.flower);
            EXPECT_EQ(q.bend, 0.0f);
            EXPECT_GE(q.phase, 0.0f);
            EXPECT_LT(q.phase, 6.2832f);
        }
        ASSERT_EQ(a.plants.size(), b.plants.size());
        for (std::size_t k = 0; k < a.plants.size(); ++k) {
            EXPECT_EQ(a.plants[k].x, b.plants[k].x);
            EXPECT_EQ(a.plants[k].growth, b.plants[k].growth);
            EXPECT_EQ(a.plants[k].size, b.plants[k].size);
            EXPECT_EQ(a.plants[k].phase, b.plants[k].phase);
            EXPECT_EQ(a.plants[k].kind, b.plants[k].kind);
            EXPECT_EQ(b.plants[k].fruit_timer, 0.0f);
        }
    }
    const Surface& win = w.common.surfaces[1];
    EXPECT_FALSE(win.seen) << "a restored window waits for its window";
    EXPECT_EQ(win.vanish_age, 1.0f);
    EXPECT_TRUE(win.spans.empty());
    EXPECT_EQ(w.common.surfaces[0].spans.size(), 1u);
    EXPECT_EQ(w.catches, 11u);
    EXPECT_EQ(w.streak, 4u);
    EXPECT_EQ(w.fetches, 7u);
    EXPECT_EQ(w.pats, 3u);
    EXPECT_EQ(w.treats_eaten, 2u);
    EXPECT_EQ(w.bubbles_popped, 9u);
    EXPECT_EQ(w.scuffles, 1u);
    EXPECT_EQ(w.streak_run, 0u);
    EXPECT_EQ(w.races, 0u);
    EXPECT_EQ(w.save_garden(), bytes) << "the second save writes what the first one did";

    // The window's surface takes its grass back when the window is listed again.
    w.set_windows(std::vector{window(0xABCDEF01, 100, 300, 400, 200)});
    EXPECT_TRUE(w.common.surfaces[1].seen);
    EXPECT_EQ(w.common.surfaces[1].blades.size(), 1u);
}

TEST(VerdelGarden, GroundIsFittedToTheRunningWorld) {
    World small = World::create(800.0f, 600.0f, 1);
    tx::set_ground(small, 560.0f);
    World big = World::create(1920.0f, 1080.0f, 1);
    tx::set_ground(big, 1040.0f);
    ASSERT_TRUE(big.load_garden(small.save_garden()));
    const Surface& g = big.common.surfaces.front();
    EXPECT_EQ(g.y, 1040.0f);
    EXPECT_EQ(g.w, 1920.0f);
    ASSERT_EQ(g.spans.size(), 1u);
    EXPECT_EQ(g.spans[0].x1, 1920.0f);

    // A file of magic, count 0 and the trailer: a fresh ground and the stored counters.
    Bytes empty = {'G', 'R', 'S', '4', 0, 0, 0, 0};
    empty.resize(36, 0);
    put_u32(empty, 8, 77);
    ASSERT_TRUE(big.load_garden(empty));
    ASSERT_EQ(big.common.surfaces.size(), 1u);
    EXPECT_EQ(big.common.surfaces.front().id, GROUND_ID);
    EXPECT_EQ(big.common.surfaces.front().y, 1040.0f);
    EXPECT_EQ(big.catches, 77u);

    // Windows only, or two grounds: exactly one ground surface, first in the list.
    World a = World::create(800.0f, 600.0f, 1);
    a.set_windows(std::vector{window(5, 10, 10, 100, 100)});
    Bytes two = a.save_garden();  // ground, window 5
    World b = World::create(800.0f, 600.0f, 1);
    b.set_windows(std::vector{window(5, 10, 10, 100, 100)});
    b.common.surfaces.erase(b.common.surfaces.begin());  // window 5 alone, then append a ground
    b.common.surfaces.push_back(Surface{});
    b.common.surfaces.back().blades.push_back(Blade{});
    Bytes swapped = b.save_garden();
    for (const Bytes& bytes : {two, swapped}) {
        World w = World::create(800.0f, 600.0f, 1);
        ASSERT_TRUE(w.load_garden(bytes));
        ASSERT_EQ(w.common.surfaces.size(), 2u);
        EXPECT_EQ(w.common.surfaces[0].id, GROUND_ID);
        EXPECT_EQ(w.common.surfaces[1].id, 5u);
    }
}

// Catches a load that trims a lawn above the blade cap, as gardens saved by earlier builds can
// hold: the garden comes back whole, and nothing adds to it while it stays above the cap.
TEST(VerdelGarden, ALawnAboveTheCapLoadsWholeAndGrowsNoFurther) {
    World grown = verdel_test::quiet_world();
    grown.set_windows(std::vector{window(7, 100, 300, 100, 200)});
    verdel_test::grow_blades(*grown.find_surface(7), 200);
    verdel_test::grow_blades(grown.common.surfaces[0], 1500);
    World w = verdel_test::quiet_world();
    ASSERT_TRUE(w.load_garden(grown.save_garden()));
    w.set_windows(std::vector{window(7, 100, 300, 100, 200)});
    ASSERT_EQ(w.find_surface(7)->blades.size(), 200u) << "60 is the window's cap";
    ASSERT_EQ(w.common.surfaces[0].blades.size(), 1500u) << "1152 is the ground's";
    w.common.inputs.speed = 400.0f;
    for (int i = 0; i < 600; ++i) w.step(0.1f);
    w.root_seed(1, 150.0f);
    w.root_seed(0, 150.0f);
    EXPECT_EQ(w.find_surface(7)->blades.size(), 200u);
    EXPECT_EQ(w.common.surfaces[0].blades.size(), 1500u);
}

TEST(VerdelGarden, RepairsOutOfRangeKindsAndGrowth) {
    Bytes bytes = garden_bytes(2, 1);
    bytes[BLADES + 24] = 7;                        // flower 7
    put_f32(bytes, BLADES + 8, 1.5f);              // growth above 1
    put_f32(bytes, BLADES + 25 + 8, -0.2f);        // growth below 0
    bytes[plants_at(2) + 16] = 9;                  // plant kind 9
    put_f32(bytes, plants_at(2) + 4, 3.0f);        // plant growth above 1
    World w = World::create(800.0f, 600.0f, 1);
    ASSERT_TRUE(w.load_garden(bytes));
    const Surface& g = w.common.surfaces.front();
    EXPECT_EQ(g.blades[0].flower, verdel::Flower::None);
    EXPECT_EQ(g.blades[0].growth, 1.0f);
    EXPECT_EQ(g.blades[1].growth, 0.0f);
    EXPECT_EQ(g.plants[0].kind, PlantKind::AppleTree);
    EXPECT_EQ(g.plants[0].growth, 1.0f);
}

// Every kind of broken file is refused, and a refused file changes nothing, not even the
// generator.
TEST(VerdelGarden, RejectsBrokenFiles) {
    const Bytes good = garden_bytes(2, 1);
    ASSERT_TRUE(loads(good));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    auto with = [&](const char* name, auto change) {
        Bytes b = good;
        change(b);
        cases.push_back({name, b});
    };
    cases.push_back({"empty", {}});
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 8)});
    cases.push_back({"one byte short", Bytes(good.begin(), good.end() - 1)});
    with("one byte long", [](Bytes& b) { b.push_back(0); });
    with("wrong magic", [](Bytes& b) { b[3] = '3'; });
    with("surface count over the limit", [](Bytes& b) { put_u32(b, 4, 100001); });
    with("surface count beyond the bytes", [](Bytes& b) { put_u32(b, 4, 2); });
    with("blade count over the limit", [](Bytes& b) { put_u32(b, SURFACE + 24, 1000001); });
    with("blade count beyond the bytes", [](Bytes& b) { put_u32(b, SURFACE + 24, 900000); });
    with("plant count over the limit", [](Bytes& b) { put_u32(b, plants_at(2) - 4, 1001); });
    with("plant count beyond the bytes", [](Bytes& b) { put_u32(b, plants_at(2) - 4, 2); });
    const char* rect_names[] = {"x NaN", "y NaN", "w NaN", "h NaN"};
    for (int i = 0; i < 4; ++i) with(rect_names[i], [&](Bytes& b) { put_f32(b, SURFACE + 8 + 4 * i, nan); });
    with("x infinite", [&](Bytes& b) { put_f32(b, SURFACE + 8, inf); });
    const char* blade_names[] = {"blade x NaN", "blade height NaN", "blade growth NaN",
                                 "blade age NaN", "blade colour NaN", "blade lean NaN"};
    for (int i = 0; i < 6; ++i) with(blade_names[i], [&](Bytes& b) { put_f32(b, BLADES + 25 + 4 * i, nan); });
    const char* plant_names[] = {"plant x NaN", "plant growth NaN", "plant size NaN", "plant phase NaN"};
    for (int i = 0; i < 4; ++i) with(plant_names[i], [&](Bytes& b) { put_f32(b, plants_at(2) + 4 * i, -inf); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w = World::create(800.0f, 600.0f, 1);
        w.common.surfaces[0].blades.push_back(Blade{});
        w.catches = 5;
        const Bytes before = w.save_garden();
        const tx::Rng rng = w.common.rng;
        EXPECT_FALSE(w.load_garden(c.bytes));
        EXPECT_EQ(w.save_garden(), before);
        EXPECT_EQ(w.common.rng, rng);
        EXPECT_EQ(w.common.surfaces[0].spans.size(), 1u);
    }
}

// The file's rules reject only numbers that are not finite, so a plant whose variation value is
// 1e30 loads; drawing it turned that value into a whole number out of range (undefined, found
// by the garden's fuzz target; the sanitize build reports it). It now saturates.
TEST(VerdelGarden, ExtremeFiniteValuesDrawAndSaveAsRead) {
    World original = sample_world();
    Surface& window_surface = *original.find_surface(0xABCDEF01);
    window_surface.plants.front().phase = 1e30f;  // kind 4, grown: the fruit rule reads it
    window_surface.plants.push_back(Plant{300.0f, 1.0f, 30.0f, -3e38f, 0.0f, verdel::PlantKind::CitrusTree});
    const Bytes bytes = original.save_garden();

    World w = World::create(1920.0f, 1080.0f, 0x5EED0001);
    ASSERT_TRUE(w.load_garden(bytes));
    w.set_windows(std::vector{window(0xABCDEF01, 100, 300, 400, 200)});
    for (const float hour : {12.0f, 23.0f}) {
        w.common.inputs.hour = hour;
        EXPECT_GT(tx::build_frame(w).vertices.size(), 0u);
    }
    EXPECT_EQ(w.save_garden(), bytes);
}

// Random and mutated bytes never crash the loader, never allocate beyond the input, and leave a
// sound world whenever they are accepted.
TEST(VerdelGarden, RandomBytesNeverBreakTheLoader) {
    std::mt19937_64 gen(12345);
    const Bytes seed = sample_world().save_garden();
    std::size_t accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes b;
        if (round % 2 == 0) {
            b.resize(gen() % 200);
            for (std::uint8_t& v : b) v = static_cast<std::uint8_t>(gen());
            if (b.size() >= 4 && round % 4 == 0) std::memcpy(b.data(), "GRS4", 4);
        } else {
            b = seed;
            const int flips = 1 + static_cast<int>(gen() % 4);
            for (int i = 0; i < flips; ++i) b[gen() % b.size()] = static_cast<std::uint8_t>(gen());
            if (gen() % 3 == 0) b.resize(gen() % b.size());
        }
        World w = World::create(1920.0f, 1080.0f, 3);
        if (w.load_garden(b)) {
            ++accepted;
            EXPECT_EQ(verdel_test::world_fault(w), "");
        } else {
            EXPECT_EQ(w.common.surfaces.size(), 1u);
        }
    }
    EXPECT_GT(accepted, 0u) << "some mutations (of blade values, say) still load";
}

TEST(VerdelGarden, WriteGardenFile) {
    txtest::TempFolder tmp;
    const std::filesystem::path path = tmp.path() / "Verdel" / "garden-0.bin";
    const World w = sample_world();
    EXPECT_FALSE(write_garden_file(w, path)) << "the missing folder is made";
    const std::optional<std::string> first = tx::read_file(path);
    ASSERT_TRUE(first);
    const Bytes bytes = w.save_garden();
    EXPECT_EQ(Bytes(first->begin(), first->end()), bytes);
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Verdel" / "garden-0.tmp"));

    // A leftover temporary file of an interrupted save is overwritten and moved over the garden.
    {
        std::ofstream leftover(tmp.path() / "Verdel" / "garden-0.tmp", std::ios::binary);
        leftover << "half a garden";
    }
    World changed = sample_world();
    changed.catches = 99;
    EXPECT_FALSE(write_garden_file(changed, path));
    const std::optional<std::string> second = tx::read_file(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(Bytes(second->begin(), second->end()), changed.save_garden());
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Verdel" / "garden-0.tmp"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path() / "Verdel"),
                            std::filesystem::directory_iterator{}),
              1);

    // A folder that cannot be made is an error, and nothing is written.
    {
        std::ofstream blocker(tmp.path() / "file", std::ios::binary);
        blocker << "x";
    }
    EXPECT_TRUE(write_garden_file(w, tmp.path() / "file" / "garden-1.bin"));
}
