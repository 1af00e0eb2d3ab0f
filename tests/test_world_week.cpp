// A week under every setting, for every registered world: the ten-window desktop lived through
// a week at the demo pace over the matrix of the world's settings at their extremes, every list
// and the frame's mesh checked against their bounds (fixtures/week_matrix.h).
// The natural week beside it runs when TESSELLUX_SOAK is "week". A new world joins by its case
// in tx::visit_world and its overloads in fixtures/world_faults.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/world_dispatch.h"
#include "week_matrix.h"
#include "worlds/registry.h"

namespace {

struct Run {
    tx::WorldKind kind = tx::WorldKind::Verdel;
    std::size_t row = 0;  // of the matrix
};

void PrintTo(const Run& run, std::ostream* out) {
    *out << tx::world_row(run.kind).id << ", " << week::describe(week::MATRIX[run.row]);
}

std::vector<Run> every_run() {
    std::vector<Run> runs;
    for (const tx::WorldRow& world : tx::WORLD_ROWS)
        for (std::size_t i = 0; i < std::size(week::MATRIX); ++i) runs.push_back({world.kind, i});
    return runs;
}

std::string run_name(const testing::TestParamInfo<Run>& info) {
    const week::Extremes& e = week::MATRIX[info.param.row];
    return std::string(tx::world_row(info.param.kind).id) + "_" + (e.highest ? "highest" : "lowest") + "_flags_" +
           (e.flags ? "on" : "off") + "_" + (e.present ? "present" : "away");
}

struct Week {
    week::Extremes extremes;
    bool natural;
    template <class W>
    bool operator()() const {
        const week::Census c = week::live_extremes<W>(extremes, natural);
        std::printf("%s, %s: %s\n", natural ? "natural week" : "demo week", week::describe(extremes).c_str(),
                    c.summary().c_str());
        EXPECT_EQ(c.outcome.fault, "") << week::describe(extremes) << ": " << c.summary();
        EXPECT_GT(c.outcome.frames, 0u);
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
    const week::Extremes& e = week::MATRIX[GetParam().row];
    if (!tx::visit_world(GetParam().kind, Week{e, false}))
        GTEST_SKIP() << "no world core yet";
}

TEST_P(WorldWeek, TheNaturalWeekKeepsEveryBound) {
    if (!week::natural_week_asked()) GTEST_SKIP() << "set TESSELLUX_SOAK=week to live the natural week";
    const week::Extremes& e = week::MATRIX[GetParam().row];
    if (!tx::visit_world(GetParam().kind, Week{e, true}))
        GTEST_SKIP() << "no world core yet";
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, WorldWeek, testing::ValuesIn(every_run()), run_name);
