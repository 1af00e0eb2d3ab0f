// The verdel frame: World::build_mesh on a fully grown 1920 x 1080 lawn with ten windows,
// both pets and wildlife, by day and by night, with the layers that cost most alone.
#include <benchmark/benchmark.h>

#include "verdel_lawn.h"
#include "worlds/verdel/draw.h"

namespace {

void BM_verdel_build_mesh(benchmark::State& state) {
    verdel::World w = verdel_lawn::grown_lawn({true, static_cast<float>(state.range(0)), 5000.0});
    w.build_mesh();  // the storage grows once
    for (auto _ : state) {
        w.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(w.build_mesh().data());
    }
    state.counters["vertices"] = static_cast<double>(w.frame_mesh.size());
}
BENCHMARK(BM_verdel_build_mesh)->Arg(12)->Arg(23)->Unit(benchmark::kMicrosecond);

// The grass of every surface alone: blades, flowers and plants.
void BM_verdel_grass(benchmark::State& state) {
    verdel::World w = verdel_lawn::grown_lawn({false, 12.0f, 5000.0});
    const bool plants = state.range(0) != 0;
    if (!plants) {
        for (verdel::Surface& s : w.surfaces) s.plants.clear();
    }
    tx::Mesh m;
    const verdel::Palette palette = verdel::make_palette(0.0f);
    for (const verdel::Surface& s : w.surfaces) verdel::draw_surface_grass(m, palette, s, w.clock, 1.0f);
    for (auto _ : state) {
        m.clear();
        w.clock += 1.0 / 60.0;
        for (const verdel::Surface& s : w.surfaces) verdel::draw_surface_grass(m, palette, s, w.clock, 1.0f);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_verdel_grass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_drifters_fluff(benchmark::State& state) {
    verdel::World w = verdel_lawn::grown_lawn({false, 12.0f, 5000.0});
    w.build_mesh();
    tx::Mesh m;
    tx::draw_drifters(m, w.ledge_spans, tx::DriftStyle::Fluff, w.clock, 0.0f, 1.0f);
    for (auto _ : state) {
        m.clear();
        w.clock += 1.0 / 60.0;
        tx::draw_drifters(m, w.ledge_spans, tx::DriftStyle::Fluff, w.clock, 0.0f, 1.0f);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_drifters_fluff)->Unit(benchmark::kMicrosecond);

}  // namespace
