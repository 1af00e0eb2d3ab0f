// World::step plus World::build_mesh per frame, for every world that exists, after a run on
// the simulator's desktops. A world joins with a function like these.
#include "probe_world.h"
#include "verdel_week.h"
#include "world_bench.h"
#include "worlds/verdel/world.h"

namespace {

// The simulator's own probe world: the harness's cost floor.
void BM_world_probe_busy(benchmark::State& state) {
    txbench::bench_world<simtest::ProbeWorld>(state, "busy.txt", 30.0);
}
BENCHMARK(BM_world_probe_busy)->Unit(benchmark::kMicrosecond);

void BM_world_probe_two_monitors(benchmark::State& state) {
    txbench::bench_world<simtest::ProbeWorld>(state, "two-monitors.txt", 20.0);
}
BENCHMARK(BM_world_probe_two_monitors)->Unit(benchmark::kMicrosecond);

// Ten windows on a full-HD monitor, the lawn grown at the demo pace for a minute (it is full
// after about 30 s), then measured frame by frame.
void BM_world_verdel_ten_windows(benchmark::State& state) {
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    txbench::bench_world<verdel::World>(state, "ten-windows.txt", 60.0, demo);
}
BENCHMARK(BM_world_verdel_ten_windows)->Unit(benchmark::kMicrosecond);

// The same desktop with the lawn a week of the natural pace grows (verdel_week.h).
void BM_world_verdel_week(benchmark::State& state) {
    const auto desktop = verdel_week::week_old_desktop(verdel_week::kept_week_garden());
    if (!desktop) {
        state.SkipWithError("no week-old lawn");
        return;
    }
    txbench::measure_frames(state, *desktop);
}
BENCHMARK(BM_world_verdel_week)->Unit(benchmark::kMicrosecond);

}  // namespace
