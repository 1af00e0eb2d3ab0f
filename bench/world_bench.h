// The world benchmark harness: a world lives on the simulated desktop through a scenario for a
// while (so that it has grown what it grows), then the desktop holds still and each frame's
// World::step plus World::build_mesh is measured on every monitor, with the vertex count and
// the share of each of the two in the frame.
// It reports figures and asserts nothing about time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/world_api.h"
#include "sim/scenario.h"
#include "sim/session.h"

namespace txbench {

// The scenario file of sim/scenarios; none, and the benchmark skipped, when it does not read.
inline std::optional<sim::Scenario> shipped_scenario(benchmark::State& state, const char* name) {
    std::string error;
    auto loaded = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / name, error);
    if (!loaded) state.SkipWithError(error.c_str());
    return loaded;
}

// Measures frames of the worlds as they stand: step and build_mesh of every one per iteration;
// the counters step_us and build_mesh_us are their times per frame. `before`, untimed, runs
// before each world's frame (keeping a storm or a stampede going, say).
template <tx::WorldCore W, class Before>
void measure_frames(benchmark::State& state, std::span<W* const> worlds, Before&& before) {
    using Clock = std::chrono::steady_clock;
    double vertices = 0.0;
    Clock::duration stepping{}, meshing{};
    for (auto _ : state) {
        vertices = 0.0;
        for (W* w : worlds) {
            before(*w);
            const Clock::time_point t0 = Clock::now();
            w->step(1.0f / 60.0f);
            const Clock::time_point t1 = Clock::now();
            const tx::Mesh& mesh = tx::build_frame(*w);
            benchmark::DoNotOptimize(mesh.data());
            meshing += Clock::now() - t1;
            stepping += t1 - t0;
            vertices += static_cast<double>(mesh.size());
        }
    }
    const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    state.counters["step_us"] = benchmark::Counter(us(stepping), benchmark::Counter::kAvgIterations);
    state.counters["build_mesh_us"] = benchmark::Counter(us(meshing), benchmark::Counter::kAvgIterations);
    state.counters["vertices"] = vertices;
    state.counters["monitors"] = static_cast<double>(worlds.size());
}

template <tx::WorldCore W>
void measure_frames(benchmark::State& state, std::span<W* const> worlds) {
    measure_frames(state, worlds, [](W&) {});
}

// One world's frames.
template <tx::WorldCore W, class Before>
void measure_frames(benchmark::State& state, W& w, Before&& before) {
    W* const one[] = {&w};
    measure_frames(state, std::span<W* const>(one), before);
}

// The same for every monitor's world of the simulation.
template <tx::WorldCore W>
void measure_frames(benchmark::State& state, sim::Simulation<W>& s) {
    std::vector<W*> worlds;
    for (std::size_t i = 0; i < s.runner.size(); ++i) worlds.push_back(&s.runner.world(i));
    measure_frames(state, std::span<W* const>(worlds));
}

// `scenario` names a file of sim/scenarios; `warm_seconds` of simulated time run first, with
// the runner's options (the pace of a demo, say) as given; then `prepare`, when given, sets up
// each world for the measurement (a time of day, a running eruption).
template <tx::WorldCore W>
void bench_world(benchmark::State& state, const char* scenario, double warm_seconds,
                 sim::RunnerOptions options = {}, const std::function<void(W&)>& prepare = {}) {
    const auto loaded = shipped_scenario(state, scenario);
    if (!loaded) return;
    sim::Simulation<W> s(*loaded, 12.0f, std::move(options));
    s.run_until(warm_seconds);
    if (prepare)
        for (std::size_t i = 0; i < s.runner.size(); ++i) prepare(s.runner.world(i));
    measure_frames(state, s);
}

}  // namespace txbench
