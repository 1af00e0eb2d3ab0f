// World::step plus World::build_mesh per frame, for every world that exists, after a run on
// the simulator's desktops. A world joins with a function like these.
#include "probe_world.h"
#include "support/settings_file.h"
#include "world_bench.h"
#include "worlds/fernith/world.h"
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

// The same desktop with twenty dinosaurs in constant rain, the ferns grown at the demo pace.
void BM_world_fernith_ten_windows(benchmark::State& state) {
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    tx::SettingValues settings = tx::default_settings(fernith::World::ROW.settings);
    settings[fernith::Setting::Pet] = 20;
    settings[fernith::Setting::Weather] = 1;
    demo.settings = settings;
    txbench::bench_world<fernith::World>(state, "ten-windows.txt", 90.0, demo);
}
BENCHMARK(BM_world_fernith_ten_windows)->Unit(benchmark::kMicrosecond);

}  // namespace
