// The lava frame: World::build_mesh alone on the ten windows of a full-HD monitor after a
// minute at the demo pace under constant ashfall (both creatures out, the bats fed), by day and
// by night; the worst case, an eruption's blast with the particle list at its cap; and the
// layers that cost most, each alone. The clock moves on between frames; nothing else changes.
#include <benchmark/benchmark.h>

#include "cindral_scenes.h"
#include "sim/session.h"
#include "support/settings_file.h"
#include "world_bench.h"
#include "worlds/cindral/draw.h"

namespace {

using cindral::World;

// Runs `measure` on the first world of the ten-window desktop grown as described above.
template <class Measure>
void on_ten_windows(benchmark::State& state, float hour, Measure&& measure) {
    const auto scenario = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!scenario) return;
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    tx::SettingValues settings = tx::default_settings(cindral::ROW.settings);
    settings[cindral::Setting::Weather] = 1;
    demo.settings = settings;
    sim::Simulation<World> s(*scenario, hour, demo);
    s.run_until(50.0);
    s.runner.world(0).play(5);
    s.run_until(60.0);
    World& w = s.runner.world(0);
    w.common.inputs.hour = hour;
    measure(w);
}

void count(benchmark::State& state, const World& w) {
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["pools"] = static_cast<double>(w.common.surfaces.size());
    state.counters["bats"] = static_cast<double>(w.bats.size());
}

void frames(benchmark::State& state, World& w) {
    tx::build_frame(w);  // the storage grows once
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}

void BM_cindral_build_mesh_ten_windows(benchmark::State& state) {
    on_ten_windows(state, static_cast<float>(state.range(0)), [&](World& w) { frames(state, w); });
}
BENCHMARK(BM_cindral_build_mesh_ten_windows)->Arg(12)->Arg(23)->Unit(benchmark::kMicrosecond);

// The step and the frame together, as the frame loop runs them.
void BM_cindral_step_and_mesh_ten_windows(benchmark::State& state) {
    on_ten_windows(state, 12.0f, [&](World& w) {
        for (auto _ : state) {
            w.step(1.0f / 60.0f);
            benchmark::DoNotOptimize(tx::build_frame(w).data());
        }
        count(state, w);
    });
}
BENCHMARK(BM_cindral_step_and_mesh_ten_windows)->Unit(benchmark::kMicrosecond);

// An eruption's full blast over the busy desktop with the particle list at its cap.
void BM_cindral_build_mesh_blast_at_cap(benchmark::State& state) {
    World w = cindral_scenes::busy_world(1920.0f, 1080.0f, true, 0);
    for (std::size_t i = 0; w.particles.size() < w.particle_cap(); ++i) {
        cindral::Particle p = w.particles[i % 8];
        p.x = w.common.rng.next_f32() * w.common.width;
        p.y = w.common.rng.next_f32() * w.common.height;
        p.phase = w.common.rng.next_f32() * 6.0f;
        w.particles.push_back(p);
    }
    frames(state, w);
}
BENCHMARK(BM_cindral_build_mesh_blast_at_cap)->Unit(benchmark::kMicrosecond);

// The layers alone, on the ten-window desktop by day: every pool with its edges, the
// particles, and the creatures with the bats.
template <class Layer>
void layer(benchmark::State& state, Layer&& draw) {
    on_ten_windows(state, 12.0f, [&](World& w) {
        tx::Mesh m;
        for (auto _ : state) {
            m.clear();
            w.common.clock += 1.0 / 60.0;
            draw(m, w);
            benchmark::DoNotOptimize(m.data());
        }
        state.counters["vertices"] = static_cast<double>(m.size());
    });
}

void BM_cindral_pools(benchmark::State& state) {
    layer(state, [](tx::Mesh& m, const World& w) {
        for (const cindral::Surface& s : w.common.surfaces)
            if (s.seen && !s.spans.empty()) cindral::draw_lava_pool(m, w, s, w.common.clock, {});
    });
}
BENCHMARK(BM_cindral_pools)->Unit(benchmark::kMicrosecond);

void BM_cindral_particles(benchmark::State& state) {
    layer(state, [](tx::Mesh& m, const World& w) {
        for (const cindral::Particle& p : w.particles) cindral::draw_particle(m, p, w.common.clock);
    });
}
BENCHMARK(BM_cindral_particles)->Unit(benchmark::kMicrosecond);

void BM_cindral_figures(benchmark::State& state) {
    layer(state, [](tx::Mesh& m, const World& w) {
        for (const cindral::Creature& c : w.creatures) {
            if (c.kind == cindral::CreatureKind::Salamander)
                cindral::draw_salamander(m, w, c, w.common.clock);
            else
                cindral::draw_drake(m, w, c, w.common.clock);
        }
        for (const cindral::Bat& b : w.bats) cindral::draw_bat(m, b);
    });
}
BENCHMARK(BM_cindral_figures)->Unit(benchmark::kMicrosecond);

void BM_cindral_sky_and_volcano(benchmark::State& state) {
    layer(state, [](tx::Mesh& m, const World& w) {
        cindral::draw_ash_clouds(m, w);
        cindral::draw_volcano(m, w, w.eruption, w.common.clock);
        cindral::draw_falling_ash(m, w);
    });
}
BENCHMARK(BM_cindral_sky_and_volcano)->Unit(benchmark::kMicrosecond);

}  // namespace
