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
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
    state.counters["lift"] = static_cast<double>(w.common.lift.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
}

void frames(benchmark::State& state, World& w) {
    tx::build_frame(w);
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}

// The ten windows' dunes and drifters and the sky; Arg: the hour.
void BM_dustmere_build_mesh_ten_windows(benchmark::State& state) {
    World w = dustmere_scenes::ten_windows(WEEK);
    w.common.inputs.hour = static_cast<float>(state.range(0));
    frames(state, w);
}
BENCHMARK(BM_dustmere_build_mesh_ten_windows)->Arg(12)->Arg(18)->Arg(23)->Unit(benchmark::kMicrosecond);

// The busiest town: the worst frame.
void BM_dustmere_build_mesh_worst(benchmark::State& state) {
    World w = dustmere_scenes::busiest(WEEK, static_cast<float>(state.range(0)));
    frames(state, w);
}
BENCHMARK(BM_dustmere_build_mesh_worst)->Arg(18)->Arg(23)->Unit(benchmark::kMicrosecond);

// A hundred of those frames after one that grew the meshes, for callgrind: `valgrind
// --tool=callgrind --toggle-collect='*hundred_busiest_frames*' tessellux_bench
// --benchmark_filter=BM_dustmere_profile_worst/18` counts their instructions alone.
[[gnu::noinline]] void hundred_busiest_frames(World& w) {
    for (int i = 0; i < 100; ++i) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
}

void BM_dustmere_profile_worst(benchmark::State& state) {
    World w = dustmere_scenes::busiest(WEEK, static_cast<float>(state.range(0)));
    tx::build_frame(w);
    for (auto _ : state) hundred_busiest_frames(w);
    count(state, w);
}
BENCHMARK(BM_dustmere_profile_worst)->Arg(18)->Arg(23)->Iterations(1)->Unit(benchmark::kMillisecond);

// The busiest town's rows alone: 0 the particles, 1 the dust devils, 2 the vehicles (the coach
// with its team and driver, the train), 3 the sand on the surfaces, 4 the figures: every
// townsperson, horse (with riders) and bison the bounds allow, with their shadows (the rest
// of the town emptied out for each).
void BM_dustmere_row(benchmark::State& state) {
    const World all = dustmere_scenes::busiest(WEEK);
    World w = dustmere_scenes::ten_windows(WEEK, state.range(0) == 3 ? 6.0f : 0.0f);
    w.common.inputs.hour = all.common.inputs.hour;
    switch (state.range(0)) {
        case 0: w.particles = all.particles; break;
        case 1: w.dust_devils = all.dust_devils; break;
        case 2: w.vehicles = all.vehicles; break;
        case 4:
            w.people = all.people;
            w.horses = all.horses;
            w.bison = all.bison;
            w.common.hold = all.common.hold;
            break;
        default: break;
    }
    frames(state, w);
}
BENCHMARK(BM_dustmere_row)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The ten windows on the simulated desktop through the shell's frame loop, two minutes at the
// demo pace, the clock then a week on; a standoff, a stampede and the train under way at the
// hour of the Arg. Step and build_mesh per frame, with the vertex count.
void BM_dustmere_frame_ten_windows(benchmark::State& state) {
    sim::RunnerOptions options;
    options.speed = 20.0f;
    options.autoplay = false;
    const float hour = static_cast<float>(state.range(0));
    txbench::bench_world<World>(state, "ten-windows.txt", 120.0, options, [hour](World& w) {
        w.common.clock += WEEK;
        w.common.inputs.hour = hour;
        w.common.inputs.speed = 1.0f;
        w.play(static_cast<std::uint32_t>(dustmere::Play::MexicanStandoff));
        w.play(static_cast<std::uint32_t>(dustmere::Play::HorseStampede));
        w.play(static_cast<std::uint32_t>(dustmere::Play::SteamTrain));
        for (int i = 0; i < 240; ++i) w.step(1.0f / 60.0f);
    });
}
BENCHMARK(BM_dustmere_frame_ten_windows)->Arg(12)->Arg(18)->Arg(23)->Unit(benchmark::kMicrosecond);

// The figures' share of that frame: the same week-old town after the same plays, the coach and
// a bison herd, its mesh built again and again on a standing clock. Args: the hour; 0 the whole town, 1 without its
// townsfolk, horses (with their riders) and bison, 2 without the stagecoach either (its team
// and driver are figures too).
void BM_dustmere_figures_share(benchmark::State& state) {
    const auto loaded = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!loaded) return;
    sim::RunnerOptions options;
    options.speed = 20.0f;
    options.autoplay = false;
    sim::Simulation<World> s(*loaded, 12.0f, options);
    s.run_until(120.0);
    World w = s.runner.world(0);
    w.common.clock += WEEK;
    w.common.inputs.hour = static_cast<float>(state.range(0));
    w.common.inputs.speed = 1.0f;
    w.play(static_cast<std::uint32_t>(dustmere::Play::MexicanStandoff));
    w.play(static_cast<std::uint32_t>(dustmere::Play::HorseStampede));
    w.play(static_cast<std::uint32_t>(dustmere::Play::SteamTrain));
    w.play(static_cast<std::uint32_t>(dustmere::Play::Stagecoach));
    w.play(static_cast<std::uint32_t>(dustmere::Play::BisonHerd));
    for (int i = 0; i < 240; ++i) w.step(1.0f / 60.0f);
    state.counters["people"] = static_cast<double>(w.people.size());
    state.counters["horses"] = static_cast<double>(w.horses.size());
    state.counters["bison"] = static_cast<double>(w.bison.size());
    if (state.range(1) >= 1) {
        w.people.clear();
        w.horses.clear();
        w.bison.clear();
        w.common.hold.clear();
    }
    if (state.range(1) >= 2) std::erase_if(w.vehicles, [](const dustmere::Vehicle& v) { return v.is_coach(); });
    frames(state, w);
}
BENCHMARK(BM_dustmere_figures_share)
    ->ArgsProduct({{12, 18, 23}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
