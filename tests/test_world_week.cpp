// A week under every setting, for every registered world: the ten-window desktop lived through
// a week at the demo pace over the matrix of the world's settings at their extremes, every list
// and the frame's mesh checked against their bounds after every frame (fixtures/world_week.h).
// The natural week beside it runs when TESSELLUX_SOAK is "week". A new world joins by its case
// in tx::visit_world and its overloads in fixtures/world_faults.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/world_dispatch.h"
#include "world_week.h"
#include "worlds/registry.h"

namespace {

struct Run {
    tx::WorldKind kind = tx::WorldKind::Verdel;
    std::size_t row = 0;  // of the matrix
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << tx::world_row(run.kind).id << ", " << world_week::describe(world_week::MATRIX[run.row]);
}

std::vector<Run> every_run() {
    std::vector<Run> runs;
    for (const tx::WorldRow& world : tx::WORLD_ROWS)
        for (std::size_t i = 0; i < std::size(world_week::MATRIX); ++i) runs.push_back({world.kind, i});
    return runs;
}

std::string run_name(const testing::TestParamInfo<Run>& info) {
    const world_week::Extremes& e = world_week::MATRIX[info.param.row];
    return std::string(tx::world_row(info.param.kind).id) + "_" + (e.highest ? "highest" : "lowest") + "_flags_" +
           (e.flags ? "on" : "off") + "_" + (e.present ? "present" : "away");
}

struct Week {
    world_week::Extremes extremes;
    world_week::Pace pace;
    const char* label;
    template <class W>
    bool operator()() const {
        const world_week::Census c = world_week::live_week<W>(extremes, pace);
        std::printf("%s, %s: %s\n", label, world_week::describe(extremes).c_str(), c.summary().c_str());
        EXPECT_EQ(c.fault, "") << world_week::describe(extremes) << ": " << c.summary();
        EXPECT_GT(c.frames, 0u);
        return true;
    }
    bool missing(tx::WorldKind) const { return false; }
};

class WorldWeek : public testing::TestWithParam<Run> {};

}  // namespace

// Catches what grows with the days under one setting at an extreme: food for dinosaurs that are
// not there, a list a play fills that nothing empties, a phase that only grows, a mesh that
// grows with them.
TEST_P(WorldWeek, ADemoWeekKeepsEveryBound) {
    const world_week::Extremes& e = world_week::MATRIX[GetParam().row];
    if (!tx::visit_world(GetParam().kind, Week{e, world_week::DEMO_WEEK, "demo week"}))
        GTEST_SKIP() << "no world core yet";
}

TEST_P(WorldWeek, TheNaturalWeekKeepsEveryBound) {
    if (!world_week::natural_week_asked()) GTEST_SKIP() << "set TESSELLUX_SOAK=week to live the natural week";
    const world_week::Extremes& e = world_week::MATRIX[GetParam().row];
    if (!tx::visit_world(GetParam().kind, Week{e, world_week::NATURAL_WEEK, "natural week"}))
        GTEST_SKIP() << "no world core yet";
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, WorldWeek, testing::ValuesIn(every_run()), run_name);
