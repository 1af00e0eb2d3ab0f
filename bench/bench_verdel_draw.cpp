// The verdel frame: World::build_mesh on a fully grown 1920 x 1080 lawn with ten windows,
// both pets and wildlife, by day and by night, with the layers that cost most alone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "verdel_lawn.h"
#include "verdel_week.h"
#include "world_image.h"
#include "worlds/verdel/draw.h"

namespace {

// The lawn of the world benchmark (bench_worlds.cpp): ten windows on the simulated desktop,
// grown at the demo pace for a minute with both pets and the wildlife (first argument 0), or
// the lawn a week at the natural pace grows there (1, world_image.h); then held still while
// only the clock moves on, so that every frame draws the same records at a new moment. The
// second argument is the hour.
void BM_verdel_build_mesh_ten_windows(benchmark::State& state) {
    const auto grown = image::week_old_or_demo_minute<verdel::World>(state.range(0) != 0);
    if (!*grown) {
        state.SkipWithError("no lawn");
        return;
    }
    verdel::World& w = *grown->world;
    w.common.inputs.hour = static_cast<float>(state.range(1));
    tx::build_frame(w);
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    const verdel_week::Lawn lawn = verdel_week::lawn_of(w);
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
    state.counters["blades"] = static_cast<double>(lawn.blades);
    state.counters["flowers"] = static_cast<double>(lawn.flowers);
    state.counters["pets"] = static_cast<double>(w.pets.size());
    state.counters["critters"] = static_cast<double>(w.critters.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
}
BENCHMARK(BM_verdel_build_mesh_ten_windows)
    ->ArgNames({"week", "hour"})
    ->Args({0, 12})
    ->Args({0, 23})
    ->Args({1, 12})
    ->Args({1, 23})
    ->Unit(benchmark::kMicrosecond);

void BM_verdel_build_mesh(benchmark::State& state) {
    verdel::World w = verdel_lawn::grown_lawn({true, static_cast<float>(state.range(0)), 5000.0});
    tx::build_frame(w);  // the storage grows once
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
}
BENCHMARK(BM_verdel_build_mesh)->Arg(12)->Arg(23)->Unit(benchmark::kMicrosecond);

// The grass of every surface alone: blades, flowers and plants.
void BM_verdel_grass(benchmark::State& state) {
    verdel::World w = verdel_lawn::grown_lawn({false, 12.0f, 5000.0});
    const bool plants = state.range(0) != 0;
    if (!plants) {
        for (verdel::Surface& s : w.common.surfaces) s.plants.clear();
    }
    tx::Mesh m;
    const verdel::Palette palette = verdel::make_palette(0.0f);
    for (const verdel::Surface& s : w.common.surfaces) verdel::draw_surface_grass(m, palette, s, w.common.clock, 1.0f);
    for (auto _ : state) {
        m.clear();
        w.common.clock += 1.0 / 60.0;
        for (const verdel::Surface& s : w.common.surfaces) verdel::draw_surface_grass(m, palette, s, w.common.clock, 1.0f);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_verdel_grass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_drifters_fluff(benchmark::State& state) {
    verdel::World w = verdel_lawn::grown_lawn({false, 12.0f, 5000.0});
    tx::build_frame(w);
    tx::Mesh m;
    tx::draw_drifters(m, w.draw_scratch.ledge_spans, tx::DriftStyle::Fluff, w.common.clock, 0.0f, 1.0f);
    for (auto _ : state) {
        m.clear();
        w.common.clock += 1.0 / 60.0;
        tx::draw_drifters(m, w.draw_scratch.ledge_spans, tx::DriftStyle::Fluff, w.common.clock, 0.0f, 1.0f);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_drifters_fluff)->Unit(benchmark::kMicrosecond);

}  // namespace
