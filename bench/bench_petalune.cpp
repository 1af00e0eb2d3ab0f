// The blossom world's World::step (with build_mesh beside it) on ten windows of a full-HD
// monitor, at the state a long run leaves: the piles at their cap, the scenery placed, the
// residents about, the particle list at its steady count. By day, by night, and at its worst:
// a petal storm holding the particle list at its cap while two ninjas duel.
//
// A week of world time takes minutes to live; what petalune keeps does not grow after the
// first hour (the piles are capped, the lists bounded, a missing window is forgotten after
// 15 minutes), which the week's soak checks, so six hours of world time stand in for it here.
#include <memory>

#include "world_bench.h"
#include "worlds/petalune/world.h"

namespace {

using petalune::World;

// The ten windows through the frame loop for a minute at the lively pace, then every monitor's
// world stepped on by itself through six hours of world time in 0.1 s steps, the user away.
std::unique_ptr<sim::Simulation<World>> seasoned(benchmark::State& state, float hour) {
    const auto loaded = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!loaded) return nullptr;
    sim::RunnerOptions lively;
    lively.speed = 4.0f;
    auto s = std::make_unique<sim::Simulation<World>>(*loaded, 12.0f, lively);
    s->run_until(60.0);
    for (std::size_t i = 0; i < s->runner.size(); ++i) {
        World& w = s->runner.world(i);
        w.common.inputs.speed = 4.0f;
        w.common.inputs.idle_secs = 60.0f;
        for (int k = 0; k < 6 * 3600 * 10 / 4; ++k) w.step(0.1f);
        w.common.inputs.speed = 1.0f;
        w.common.inputs.hour = hour;
    }
    return s;
}

void BM_world_petalune_ten_windows(benchmark::State& state) {
    const auto s = seasoned(state, state.range(0) != 0 ? 23.0f : 12.0f);
    if (!s) return;
    txbench::measure_frames(state, *s);
    state.counters["particles"] = static_cast<double>(s->runner.world(0).particles.size());
    state.counters["ninjas"] = static_cast<double>(s->runner.world(0).ninjas.size());
    state.counters["drift_percent"] = static_cast<double>(s->runner.world(0).drift_percent());
}
BENCHMARK(BM_world_petalune_ten_windows)->ArgName("night")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A storm that never ends with the list at its cap, and a staged duel started again whenever
// none is under way (the fighters come and go with their stays).
void BM_world_petalune_storm_and_duel(benchmark::State& state) {
    const auto s = seasoned(state, 23.0f);
    if (!s) return;
    World& w = s->runner.world(0);
    w.ninjas.clear();
    w.common.hold.clear();
    w.play(petalune::play_id(petalune::Play::PetalStorm));
    for (int k = 0; k < 60 && w.particles.size() < petalune::MAX_PARTICLES; ++k) w.step(1.0f / 60.0f);
    while (w.particles.size() < petalune::MAX_PARTICLES) w.spawn_petal(960.0f, 100.0f, 0.0f, 0.0f);
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{};
    for (auto _ : state) {
        if (w.storm_timer < 3.0f) w.storm_timer = 12.0f;
        if (w.ninjas.size() < 2) w.play(petalune::play_id(petalune::Play::NinjaDuel));
        const Clock::time_point t0 = Clock::now();
        w.step(1.0f / 60.0f);
        stepping += Clock::now() - t0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    state.counters["step_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(stepping).count(), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = static_cast<double>(w.particles.size());
}
BENCHMARK(BM_world_petalune_storm_and_duel)->Unit(benchmark::kMicrosecond);

}  // namespace
