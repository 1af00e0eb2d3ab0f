// The dustmere frame's drawing apart from the simulation: the ten windows with their dunes at
// noon, six in the evening and at night, the busiest town built from records (every list at
// its bound, a sandstorm at the particle cap, the dust devils at theirs), and the heavy rows
// of that frame alone. Each frame moves only the clock on; the clock stands a week on, where a
// user's town is.
#include <benchmark/benchmark.h>

#include "dustmere_scenes.h"
#include "world_bench.h"
#include "worlds/dustmere/draw.h"

namespace {

using dustmere::World;

constexpr double WEEK = 7.0 * 86400.0;

void count(benchmark::State& state, const World& w) {
    state.counters["vertices"] = static_cast<double>(w.mesh.size());
    state.counters["lift"] = static_cast<double>(w.lift_mesh.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
}

void frames(benchmark::State& state, World& w) {
    w.build_mesh();
    for (auto _ : state) {
        w.time += 1.0 / 60.0;
        benchmark::DoNotOptimize(w.build_mesh().data());
    }
    count(state, w);
}

// The ten windows' dunes and drifters and the sky; Arg: the hour.
void BM_dustmere_build_mesh_ten_windows(benchmark::State& state) {
    World w = dustmere_scenes::ten_windows(WEEK);
    w.hour = static_cast<float>(state.range(0));
    frames(state, w);
}
BENCHMARK(BM_dustmere_build_mesh_ten_windows)->Arg(12)->Arg(18)->Arg(23)->Unit(benchmark::kMicrosecond);

// The busiest town: the worst frame.
void BM_dustmere_build_mesh_worst(benchmark::State& state) {
    World w = dustmere_scenes::busiest(WEEK, static_cast<float>(state.range(0)));
    frames(state, w);
}
BENCHMARK(BM_dustmere_build_mesh_worst)->Arg(18)->Arg(23)->Unit(benchmark::kMicrosecond);

// The busiest town's rows alone: 0 the particles, 1 the dust devils, 2 the vehicles, 3 the
// sand on the surfaces (the rest of the town emptied out for each).
void BM_dustmere_row(benchmark::State& state) {
    const World all = dustmere_scenes::busiest(WEEK);
    World w = dustmere_scenes::ten_windows(WEEK, state.range(0) == 3 ? 6.0f : 0.0f);
    w.hour = all.hour;
    switch (state.range(0)) {
        case 0: w.particles = all.particles; break;
        case 1: w.dust_devils = all.dust_devils; break;
        case 2: w.vehicles = all.vehicles; break;
        default: break;
    }
    frames(state, w);
}
BENCHMARK(BM_dustmere_row)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The ten windows on the simulated desktop through the shell's frame loop, two minutes at the
// demo pace, the clock then a week on; a standoff, a stampede and the train under way at the
// hour of the Arg. Step and build_mesh per frame, with the vertex count.
void BM_dustmere_frame_ten_windows(benchmark::State& state) {
    sim::RunnerOptions options;
    options.speed = 20.0f;
    options.autoplay = 0;
    const float hour = static_cast<float>(state.range(0));
    txbench::bench_world<World>(state, "ten-windows.txt", 120.0, options, [hour](World& w) {
        w.time += WEEK;
        w.hour = hour;
        w.speed = 1.0f;
        w.play(static_cast<std::uint32_t>(dustmere::Play::MexicanStandoff));
        w.play(static_cast<std::uint32_t>(dustmere::Play::HorseStampede));
        w.play(static_cast<std::uint32_t>(dustmere::Play::SteamTrain));
        for (int i = 0; i < 240; ++i) w.step(1.0f / 60.0f);
    });
}
BENCHMARK(BM_dustmere_frame_ten_windows)->Arg(12)->Arg(18)->Arg(23)->Unit(benchmark::kMicrosecond);

}  // namespace
