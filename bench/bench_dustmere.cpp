// The frontier town's frame on the ten-window desktop at the steady state a week of running
// leaves: every window top and the ground line filled with sand up to the cap, the herd at its
// setting, the particles at the count the wind keeps in the air; by day and by night, and the
// worst case, a sandstorm at the particle cap while a stampede crosses.
#include <benchmark/benchmark.h>

#include <chrono>

#include "world_bench.h"
#include "worlds/dustmere/world.h"

namespace {

using dustmere::World;

// What a week leaves: the piles at their cap (relaxed dunes just under 22 with the ripple a
// week of grains gives them) and the clock a week on, so that every phase runs on it.
void a_week_old(World& w, float hour) {
    w.hour = hour;
    w.time += 7.0 * 86400.0;
    for (dustmere::Surface& s : w.surfaces)
        for (std::size_t k = 0; k < s.sand.size(); ++k) s.sand[k] = 19.5f + 2.0f * w.rand();
}

sim::RunnerOptions natural() {
    sim::RunnerOptions o;
    o.follow_clock = false;
    return o;
}

void BM_dustmere_step_ten_windows_day(benchmark::State& state) {
    txbench::bench_world<World>(state, "ten-windows.txt", 120.0, natural(), [](World& w) { a_week_old(w, 12.5f); });
}
BENCHMARK(BM_dustmere_step_ten_windows_day)->Unit(benchmark::kMicrosecond);

void BM_dustmere_step_ten_windows_night(benchmark::State& state) {
    txbench::bench_world<World>(state, "ten-windows.txt", 120.0, natural(), [](World& w) { a_week_old(w, 23.0f); });
}
BENCHMARK(BM_dustmere_step_ten_windows_night)->Unit(benchmark::kMicrosecond);

// A sandstorm at its height blowing grains at the particle cap through the vortices while a
// stampede crosses and the herd bolts: both are started again whenever they would end, so that
// every measured frame has them.
void BM_dustmere_step_sandstorm_stampede(benchmark::State& state) {
    const auto loaded = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!loaded) return;
    sim::Simulation<World> s(*loaded, 12.0f, natural());
    s.run_until(120.0);
    World& w = s.runner.world(0);
    a_week_old(w, 12.5f);
    w.wind_level = 2;
    w.horse_count = 8;
    const auto keep_going = [&] {
        if (w.storm_timer < 3.0f) w.storm_timer = 9.0f;
        if (w.leaving_horses() == 0) w.play(static_cast<std::uint32_t>(dustmere::Play::HorseStampede));
    };
    for (int i = 0; i < 60 * 60; ++i) {
        keep_going();
        w.step(1.0f / 60.0f);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{};
    for (auto _ : state) {
        keep_going();
        const Clock::time_point t0 = Clock::now();
        w.step(1.0f / 60.0f);
        stepping += Clock::now() - t0;
    }
    state.counters["step_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(stepping).count(), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["horses"] = static_cast<double>(w.horses.size());
}
BENCHMARK(BM_dustmere_step_sandstorm_stampede)->Unit(benchmark::kMicrosecond);

}  // namespace
