// The blossom frame: World::build_mesh alone on the ten windows of a full-HD monitor at the
// steady state a user reaches: the drifts filled to their cap (twenty minutes at the fastest
// pace), the scenery standing, the residents about and the clock a week on; by day, and at night
// with the lanterns lit, a mask peeking and the parade crossing; the worst case, a petal storm
// at the particle cap with a duel; and the layers that cost most, each alone. The clock moves
// on between frames; nothing else changes.
#include <benchmark/benchmark.h>

#include "sim/session.h"
#include "world_bench.h"
#include "worlds/petalune/draw.h"

namespace {

using petalune::World;

constexpr double WEEK = 7.0 * 24.0 * 3600.0;

// Runs `measure` on the first world of the ten-window desktop grown as described above, with
// `prepare` run just before the measurement.
template <class Prepare, class Measure>
void on_ten_windows(benchmark::State& state, float hour, Prepare&& prepare, Measure&& measure) {
    const auto scenario = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!scenario) return;
    sim::RunnerOptions lively;
    lively.speed = 1.6f;
    lively.autoplay = 0;
    sim::Simulation<World> s(*scenario, hour, lively);
    s.run_until(30.0);
    World& w = s.runner.world(0);
    w.hour = hour;
    w.speed = 4.0f;
    for (int i = 0; i < 12000; ++i) w.step(0.1f);  // twenty minutes of world time
    w.clock += WEEK;
    for (petalune::ScenerySpot& spot : w.spots) spot.born += WEEK;
    w.speed = 1.0f;
    prepare(w);
    measure(w);
}

void count(benchmark::State& state, const World& w) {
    state.counters["vertices"] = static_cast<double>(w.frame_mesh.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["ninjas"] = static_cast<double>(w.ninjas.size());
    state.counters["surfaces"] = static_cast<double>(w.surfaces.size());
}

void frames(benchmark::State& state, World& w) {
    w.build_mesh();  // the storage grows once
    for (auto _ : state) {
        w.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(w.build_mesh().data());
    }
    count(state, w);
}

void day(World&) {}
void night_with_parade(World& w) {
    w.lantern_mode = 1;
    w.play(petalune::play_id(petalune::Play::MaskPeek));
    w.play(petalune::play_id(petalune::Play::MaskParade));
    w.play(petalune::play_id(petalune::Play::SkyLanterns));
    for (int i = 0; i < 240; ++i) w.step(1.0f / 60.0f);  // the parade well under way
}

void BM_petalune_build_mesh_ten_windows(benchmark::State& state) {
    const bool night = state.range(0) != 0;
    on_ten_windows(state, night ? 23.0f : 13.0f, night ? night_with_parade : day, [&](World& w) { frames(state, w); });
}
BENCHMARK(BM_petalune_build_mesh_ten_windows)->ArgName("night")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The step and the frame together, as the frame loop runs them.
void BM_petalune_step_and_mesh_ten_windows(benchmark::State& state) {
    on_ten_windows(state, 13.0f, day, [&](World& w) {
        for (auto _ : state) {
            w.step(1.0f / 60.0f);
            benchmark::DoNotOptimize(w.build_mesh().data());
        }
        count(state, w);
    });
}
BENCHMARK(BM_petalune_step_and_mesh_ten_windows)->Unit(benchmark::kMicrosecond);

// A petal storm with the particle list at its cap and a duel, at night with the lanterns lit.
void storm_at_cap(World& w) {
    night_with_parade(w);
    w.play(petalune::play_id(petalune::Play::PetalStorm));
    w.play(petalune::play_id(petalune::Play::NinjaDuel));
    for (int i = 0; i < 60; ++i) w.step(1.0f / 60.0f);
    while (w.particles.size() < petalune::MAX_PARTICLES)
        w.spawn_petal(w.rng.next_f32() * w.width, w.rng.next_f32() * w.height, 0.0f, 40.0f);
    for (std::size_t i = 0; i < w.particles.size(); ++i) w.particles[i].age = 1.0f + static_cast<float>(i % 7);
}
void BM_petalune_build_mesh_storm_at_cap(benchmark::State& state) {
    on_ten_windows(state, 23.0f, storm_at_cap, [&](World& w) { frames(state, w); });
}
BENCHMARK(BM_petalune_build_mesh_storm_at_cap)->Unit(benchmark::kMicrosecond);

// The layers alone: the tree and the two corner branches, the drifts of every seen surface.
void BM_petalune_tree_and_branches(benchmark::State& state) {
    tx::Mesh m;
    double t = WEEK;
    for (auto _ : state) {
        m.clear();
        t += 1.0 / 60.0;
        petalune::draw_blossom_tree(m, 0.0f, 600.0f, 1032.0f, 1.0f, t, 0.0f, 37.0f);
        petalune::draw_corner_branch(m, 0.0f, 1920.0f, 1.0f, t, 1.0f, 0.0f);
        petalune::draw_corner_branch(m, 0.0f, 1920.0f, -1.0f, t, 1.0f, 0.0f);
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_petalune_tree_and_branches)->Unit(benchmark::kMicrosecond);

void BM_petalune_drifts_ten_windows(benchmark::State& state) {
    on_ten_windows(state, 13.0f, day, [&](World& w) {
        tx::Mesh m;
        for (auto _ : state) {
            m.clear();
            for (const petalune::Surface& s : w.surfaces)
                if (s.seen != 0) petalune::draw_pile(m, 0.0f, s, 0.0f);
            benchmark::DoNotOptimize(m.data());
        }
        state.counters["vertices"] = static_cast<double>(m.size());
    });
}
BENCHMARK(BM_petalune_drifts_ten_windows)->Unit(benchmark::kMicrosecond);

}  // namespace
