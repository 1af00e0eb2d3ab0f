// World::step plus World::build_mesh per frame, for every world that exists, after a run on
// the simulator's desktops. A world joins with a function like these.
#include "probe_world.h"
#include "world_bench.h"
#include "worlds/cindral/world.h"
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

// The lava world on ten windows of a full-HD monitor: the pools filled at the demo pace, both
// creatures and the wild bats out, then measured frame by frame.
void BM_world_cindral_ten_windows(benchmark::State& state) {
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    txbench::bench_world<cindral::World>(state, "ten-windows.txt", 60.0, demo);
}
BENCHMARK(BM_world_cindral_ten_windows)->Unit(benchmark::kMicrosecond);

}  // namespace
