// The frontier town's worst frame: the week-old town of the ten-window desktop (the harness of
// bench_worlds.cpp measures it by day and night at every age) in a sandstorm at its height,
// blowing grains at the particle cap through the vortices, while a stampede crosses and the herd
// bolts. Both are started again whenever they would end, so that every measured frame has them.
#include <benchmark/benchmark.h>

#include <chrono>

#include "world_bench.h"
#include "world_image.h"
#include "worlds/dustmere/world.h"

namespace {

using dustmere::World;

void BM_dustmere_sandstorm_stampede(benchmark::State& state) {
    const auto aged = image::aged<World>(image::WEEK_OLD, 12.5f);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    World& w = *aged->world;
    w.common.inputs.settings[dustmere::Setting::Wind] = 2;
    w.common.inputs.settings[dustmere::Setting::Horses] = 8;
    const auto keep_going = [&] {
        if (w.storm_timer < 3.0f) w.storm_timer = 9.0f;
        if (w.leaving_horses() == 0) w.play(static_cast<std::uint32_t>(dustmere::Play::HorseStampede));
    };
    for (int i = 0; i < 60 * 60; ++i) {
        keep_going();
        w.step(1.0f / 60.0f);
    }
    txbench::measure_frames(state, w, [&](World&) { keep_going(); });
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["horses"] = static_cast<double>(w.horses.size());
}
BENCHMARK(BM_dustmere_sandstorm_stampede)->Unit(benchmark::kMicrosecond);

}  // namespace
