// The fernith frame's drawing apart from the simulation (whose frame benchmarks are in
// bench_fernith.cpp): the busiest frame built from records (forty dinosaurs at the cap, a
// stampede, the meteor's dive over the last impact, rain, lightning, particles at the cap), and
// the layers alone, of that frame and of the ten-window desktop after two simulated minutes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "fernith_scenes.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "worlds/fernith/draw.h"

namespace {

using fernith::World;

// Ten windows on the simulated desktop, two simulated minutes at the fast pace, then held:
// every frame draws the same records at a new moment.
struct TenWindows {
    sim::Simulation<World> s;
    explicit TenWindows(sim::Scenario scenario) : s(std::move(scenario), 12.0f, fast()) { s.run_until(120.0); }
    static sim::RunnerOptions fast() {
        sim::RunnerOptions o;
        o.speed = 20.0f;
        return o;
    }
};

std::optional<sim::Scenario> ten_windows_scenario(benchmark::State& state) {
    std::string error;
    auto scenario =
        sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "ten-windows.txt", error);
    if (!scenario) state.SkipWithError(error.c_str());
    return scenario;
}

void count(benchmark::State& state, const World& w) {
    std::size_t ferns = 0;
    for (const fernith::Surface& s : w.common.surfaces) ferns += s.plants.size();
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
    state.counters["dinos"] = static_cast<double>(w.dinos.size());
    state.counters["plants"] = static_cast<double>(ferns);
    state.counters["particles"] = static_cast<double>(w.particles.size());
}

// The busiest frame, built from records, only its clock moving on.
void BM_fernith_build_mesh_worst(benchmark::State& state) {
    World w = fernith_scenes::busiest(40);
    w.common.inputs.hour = 12.0f;
    tx::build_frame(w);
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}
BENCHMARK(BM_fernith_build_mesh_worst)->Unit(benchmark::kMicrosecond);

// The layers of a frame alone: 0 the figures, 1 the ledges without their plants, 2 the ledges
// with their plants, 3 the particles, 4 the meteor, the impact and the weather; of the ten
// windows' frame (second Arg 0) or the busiest one (1).
void BM_fernith_layer(benchmark::State& state) {
    World w;
    if (state.range(1) == 0) {
        const auto scenario = ten_windows_scenario(state);
        if (!scenario) return;
        TenWindows t(*scenario);
        w = t.s.runner.world(0);
    } else {
        w = fernith_scenes::busiest(40);
    }
    const int layer = static_cast<int>(state.range(0));
    std::vector<const fernith::Plant*> order;
    World bare = w;
    for (fernith::Surface& s : bare.common.surfaces) s.plants.clear();
    tx::Mesh m;
    auto draw = [&] {
        m.clear();
        switch (layer) {
            case 0: {
                fernith::Pen pen{m, 0.0f};
                for (const fernith::Dino& d : w.dinos) fernith::draw_dino(pen, d, w.common.clock);
                break;
            }
            case 1:
                for (const fernith::Surface& s : bare.common.surfaces) fernith::draw_surface(m, bare, s, 0.0f, order);
                break;
            case 2:
                for (const fernith::Surface& s : w.common.surfaces) fernith::draw_surface(m, w, s, 0.0f, order);
                break;
            case 3: fernith::draw_particles(m, w); break;
            default:
                fernith::draw_meteor(m, w);
                fernith::draw_impact(m, w);
                fernith::draw_rain(m, w);
                fernith::draw_lightning(m, w);
                fernith::draw_ash(m, w);
                break;
        }
    };
    draw();
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        bare.common.clock = w.common.clock;
        draw();
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_fernith_layer)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
