// The verdel step alone on a 1920 x 1080 monitor at scale 1 with ten windows and a fully grown
// lawn, without the shell around it (bench_worlds.cpp measures the frame on the simulator).
#include <benchmark/benchmark.h>

#include <vector>

#include "verdel_week.h"
#include "world_image.h"
#include "worlds/verdel/world.h"

namespace {

std::vector<tx::WindowRect> ten_windows() {
    std::vector<tx::WindowRect> list;
    for (int i = 0; i < 10; ++i) {
        const float fi = static_cast<float>(i);
        list.push_back({static_cast<std::uint64_t>(100 + i), 40.0f + 180.0f * fi, 120.0f + 60.0f * (i % 4),
                        360.0f + 20.0f * (i % 3), 300.0f + 40.0f * (i % 5)});
    }
    return list;
}

// The lawn grown at the demo speed until every surface is full, then back at the natural pace.
verdel::World grown_world() {
    verdel::World w = verdel::World::create(1920.0f, 1080.0f, 0x5EED0000);
    w.common.inputs.settings[verdel::Setting::Pet] = 3;
    w.common.inputs.settings[verdel::Setting::Focus] = 0;
    w.common.inputs.speed = 400.0f;
    w.set_windows(ten_windows());
    tx::set_ground(w, 1040.0f);
    for (int i = 0; i < 30000; ++i) w.step(0.1f);
    w.common.inputs.speed = 1.0f;
    return w;
}

void count_lawn(benchmark::State& state, const verdel::World& w) {
    const verdel_week::Lawn lawn = verdel_week::lawn_of(w);
    state.counters["blades"] = static_cast<double>(lawn.blades);
    state.counters["flowers"] = static_cast<double>(lawn.flowers);
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["critters"] = static_cast<double>(w.critters.size());
}

void BM_verdel_step(benchmark::State& state) {
    verdel::World w = grown_world();
    for (auto _ : state) {
        w.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(w.particles.data());
    }
    count_lawn(state, w);
}
BENCHMARK(BM_verdel_step)->Unit(benchmark::kMicrosecond);

// The step on the benchmarks' ten-window desktop (sim/scenarios/ten-windows.txt), on the lawn
// a demo grows in a minute (argument 0) and on the one a week grows (1), at the natural pace.
void BM_verdel_step_ten_windows(benchmark::State& state) {
    const auto grown = image::week_old_or_demo_minute<verdel::World>(state.range(0) != 0);
    if (!*grown) {
        state.SkipWithError("no lawn");
        return;
    }
    verdel::World& w = *grown->world;
    w.common.inputs.speed = 1.0f;
    for (auto _ : state) {
        w.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(w.particles.data());
    }
    count_lawn(state, w);
}
BENCHMARK(BM_verdel_step_ten_windows)->ArgName("week")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
