// The world benchmark harness: a world lives on the simulated desktop through a scenario for a
// while (so that it has grown what it grows), then the desktop holds still and each frame's
// World::step plus World::build_mesh is measured on every monitor, with the vertex count.
// It reports figures and asserts nothing about time.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "base/world_api.h"
#include "sim/scenario.h"
#include "sim/session.h"

namespace txbench {

// `scenario` names a file of sim/scenarios; `warm_seconds` of simulated time run first, with
// the runner's options (the pace of a demo, say) as given; then `prepare`, when given, sets up
// each world for the measurement (a time of day, a running eruption).
template <tx::WorldCore W>
void bench_world(benchmark::State& state, const char* scenario, double warm_seconds,
                 sim::RunnerOptions options = {}, const std::function<void(W&)>& prepare = {}) {
    std::string error;
    const auto loaded = sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / scenario, error);
    if (!loaded) {
        state.SkipWithError(error.c_str());
        return;
    }
    sim::Simulation<W> s(*loaded, 12.0f, std::move(options));
    s.run_until(warm_seconds);
    if (prepare)
        for (std::size_t i = 0; i < s.runner.size(); ++i) prepare(s.runner.world(i));
    double vertices = 0.0;
    for (auto _ : state) {
        vertices = 0.0;
        for (std::size_t i = 0; i < s.runner.size(); ++i) {
            W& w = s.runner.world(i);
            w.step(1.0f / 60.0f);
            const tx::Mesh& mesh = w.build_mesh();
            benchmark::DoNotOptimize(mesh.data());
            vertices += static_cast<double>(mesh.size());
        }
    }
    state.counters["vertices"] = vertices;
    state.counters["monitors"] = static_cast<double>(s.runner.size());
}

}  // namespace txbench
