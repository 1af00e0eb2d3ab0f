// The verdel lawn over a week: every list of the World keeps its bound while the lawn fills,
// flowers and is planted into for days. The suite lives a week of growth at the demo pace; the
// natural week (six million frames, minutes) runs when TESSELLUX_SOAK is "week".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "verdel_week.h"

namespace {

using verdel_week::Census;

std::string describe(const Census& c) {
    return "surfaces " + std::to_string(c.surfaces) + ", blades " + std::to_string(c.blades) + " of a cap of " +
           std::to_string(c.blade_cap) + ", flowers " + std::to_string(c.flowers) + ", plants " +
           std::to_string(c.plants) + ", particles " + std::to_string(c.particles) + ", critters " +
           std::to_string(c.critters) + ", fruits " + std::to_string(c.fruits) + ", bubbles " +
           std::to_string(c.bubbles) + ", crumbs " + std::to_string(c.crumbs) + ", sky flyers " +
           std::to_string(c.sky_flyers) + ", world storage " + std::to_string(c.world_bytes / 1024) +
           " KiB, mesh vertices " + std::to_string(c.mesh_vertices);
}

// The bounds that have no cap of their own in the world: the census's targets (at most 15
// creatures) plus the birds that a few feed-birds plays call, a few flocks and shooting stars,
// and the storage of the capped lists.
void expect_bounded(const Census& c) {
    EXPECT_EQ(c.fault, "") << describe(c);
    EXPECT_GT(c.blades, c.blade_cap * 9 / 10) << "the lawn filled: " << describe(c);
    EXPECT_LE(c.critters, 40u) << describe(c);
    EXPECT_LE(c.sky_flyers, 8u) << describe(c);
    EXPECT_LE(c.world_bytes, 8u << 20) << describe(c);
}

}  // namespace

// Catches a list that grows with the days: the pets, birds and seeds planting into a full lawn,
// crumbs no bird finds, particles or critters that never leave.
TEST(VerdelWeek, AWeekOfGrowthKeepsEveryBound) {
    Census census;
    const auto garden = verdel_week::grow_garden(week::DEMO_WEEK, census);
    ASSERT_TRUE(garden);
    expect_bounded(census);
    std::printf("demo-pace week: %s\n", describe(census).c_str());
}

TEST(VerdelWeek, TheNaturalWeekKeepsEveryBound) {
    const char* soak = std::getenv("TESSELLUX_SOAK");
    if (soak == nullptr || std::strcmp(soak, "week") != 0) GTEST_SKIP() << "set TESSELLUX_SOAK=week to live the natural week";
    Census census;
    const auto garden = verdel_week::grow_garden(week::NATURAL_WEEK, census);
    ASSERT_TRUE(garden);
    expect_bounded(census);
    std::printf("natural week: %s\n", describe(census).c_str());
}
