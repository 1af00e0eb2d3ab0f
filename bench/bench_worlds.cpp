// World::step plus World::build_mesh per frame, for every world that exists, after a run on
// the simulator's desktops. Every registered world is measured on the ten-window desktop an
// hour, a day and a week old (bench/world_image.h grows each age once into the build folder),
// by day and by night, and its steady frames are counted for heap allocations; a world joins
// these by its case in tx::visit_world. Its worst case is a function of its own below.
#include <cstdlib>
#include <string>

#include "app/world_dispatch.h"
#include "heap.h"
#include "probe_world.h"
#include "support/settings_file.h"
#include "world_bench.h"
#include "world_image.h"
#include "worlds/cindral/world.h"
#include "worlds/fernith/world.h"
#include "worlds/registry.h"
#include "worlds/snowleaf/world.h"

namespace {

// The simulator's own probe world: the harness's cost floor.
void BM_world_probe_busy(benchmark::State& state) {
    txbench::bench_world<simtest::ProbeWorld>(state, "busy.txt", 30.0);
}
BENCHMARK(BM_world_probe_busy)->Unit(benchmark::kMicrosecond);

void BM_world_probe_two_monitors(benchmark::State& state) {
    txbench::bench_world<simtest::ProbeWorld>(state, "two-monitors.txt", 20.0);
}
BENCHMARK(BM_world_probe_two_monitors)->Unit(benchmark::kMicrosecond);

// The ten-window desktop with the world at an age, by day (noon) or night (23:00), measured
// frame by frame.
template <tx::WorldCore W>
void frames_at_age(benchmark::State& state, image::Age age, float hour) {
    const auto aged = image::aged<W>(age, hour);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    W* const worlds[] = {aged->world};
    txbench::measure_frames(state, std::span<W* const>(worlds));
}

// Heap allocations in 1000 steady frames (step and build_mesh) of the week-old world by day:
// it reads 0 where a frame reuses the storage the frames before it grew. With
// TESSELLUX_HEAP_TRACE set, each allocation's call stack goes to stderr.
template <tx::WorldCore W>
void allocations_in_steady_frames(benchmark::State& state) {
    const auto aged = image::aged<W>(image::WEEK_OLD, 12.0f);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    W& w = *aged->world;
    const bool trace = std::getenv("TESSELLUX_HEAP_TRACE") != nullptr;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        heap::trace_allocations(trace);
        const std::uint64_t before = heap::allocations();
        for (int i = 0; i < 1000; ++i) {
            w.step(1.0f / 60.0f);
            benchmark::DoNotOptimize(tx::build_frame(w).data());
        }
        allocations += heap::allocations() - before;
        heap::trace_allocations(false);
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// A hundred frames of the world, for callgrind: `valgrind --tool=callgrind
// --toggle-collect='*hundred_frames*' tessellux_bench --benchmark_filter=BM_world_profile/fernith/week`
// (BM_world_profile_night/<id>/<age> the same at 23:00)
// counts their instructions alone, a figure that does not move with the machine's load.
template <tx::WorldCore W>
[[gnu::noinline]] void hundred_frames(W& w) {
    for (int i = 0; i < 100; ++i) {
        w.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
}

template <tx::WorldCore W>
void profile_at_age(benchmark::State& state, image::Age age, float hour) {
    const auto aged = image::aged<W>(age, hour);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    for (auto _ : state) hundred_frames(*aged->world);
}

// BM_world/<id>/<age>/<day or night>, BM_world_allocations/<id> and BM_world_profile/<id>/<age>
// for every world with a core.
struct RegisterWorld {
    template <tx::WorldCore W>
    int operator()() const {
        const std::string id(W::ROW.id);
        for (const image::Age& age : image::AGES) {
            for (const auto& [name, hour] : {std::pair{"day", 12.0f}, std::pair{"night", 23.0f}}) {
                benchmark::RegisterBenchmark(("BM_world/" + id + "/" + age.name + "/" + name).c_str(),
                                             [age, hour = hour](benchmark::State& s) { frames_at_age<W>(s, age, hour); })
                    ->Unit(benchmark::kMicrosecond);
            }
        }
        benchmark::RegisterBenchmark(("BM_world_allocations/" + id).c_str(), allocations_in_steady_frames<W>)
            ->Iterations(1);
        // By day as BM_world_profile/<id>/<age>, by night (23:00) as BM_world_profile_night/...
        for (const image::Age& age : image::AGES)
            for (const auto& [name, hour] : {std::pair{"BM_world_profile/", 12.0f}, std::pair{"BM_world_profile_night/", 23.0f}})
                benchmark::RegisterBenchmark((name + id + "/" + age.name).c_str(),
                                             [age, hour = hour](benchmark::State& s) { profile_at_age<W>(s, age, hour); })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
        return 0;
    }
    int missing(tx::WorldKind) const { return 0; }
};
const int registered = [] {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) tx::visit_world(row.kind, RegisterWorld{});
    return 0;
}();

// The lava world on ten windows of a full-HD monitor: the pools filled at the demo pace under
// constant ashfall, both creatures out, fed bats flying, then measured frame by frame by day
// and by night.
sim::RunnerOptions cindral_demo() {
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    tx::SettingValues settings = tx::default_settings(cindral::ROW.settings);
    settings[cindral::Setting::Weather] = 1;
    demo.settings = settings;
    return demo;
}

void cindral_at_hour(cindral::World& w, float hour) {
    w.common.inputs.hour = hour;
    w.play(5);
}

void BM_world_cindral_ten_windows_day(benchmark::State& state) {
    txbench::bench_world<cindral::World>(state, "ten-windows.txt", 60.0, cindral_demo(),
                                         [](cindral::World& w) { cindral_at_hour(w, 12.0f); });
}
BENCHMARK(BM_world_cindral_ten_windows_day)->Unit(benchmark::kMicrosecond);

void BM_world_cindral_ten_windows_night(benchmark::State& state) {
    txbench::bench_world<cindral::World>(state, "ten-windows.txt", 60.0, cindral_demo(),
                                         [](cindral::World& w) { cindral_at_hour(w, 23.0f); });
}
BENCHMARK(BM_world_cindral_ten_windows_night)->Unit(benchmark::kMicrosecond);

// The worst case: an eruption's full blast with the particle list held at its cap (sparks,
// smoke, flashes and bolts that outlive the measurement), a meteor shower and fireworks.
void BM_world_cindral_blast_at_cap(benchmark::State& state) {
    txbench::bench_world<cindral::World>(state, "ten-windows.txt", 60.0, cindral_demo(), [](cindral::World& w) {
        cindral_at_hour(w, 23.0f);
        w.erupt();
        w.eruption.elapsed = cindral::ERUPTION_BLAST_AT + 0.5f;
        w.eruption.hold = 1.0e6f;
        w.meteor_timer = 1.0e6f;
        w.fireworks_timer = 1.0e6f;
        constexpr cindral::ParticleKind kinds[] = {cindral::ParticleKind::Ember, cindral::ParticleKind::Smoke,
                                                   cindral::ParticleKind::Flash, cindral::ParticleKind::Bolt};
        for (std::size_t i = 0; w.particles.size() < w.particle_cap(); ++i) {
            cindral::Particle p;
            p.kind = kinds[i % 4];
            p.x = w.common.rng.next_f32() * w.common.width;
            p.y = w.common.rng.next_f32() * w.common.height;
            p.vx = 20.0f * w.common.rng.next_f32() - 10.0f;
            p.life = 1.0e6f;
            p.size = p.kind == cindral::ParticleKind::Bolt ? 90.0f : 2.0f + 4.0f * w.common.rng.next_f32();
            p.extra = 100.0f * w.common.rng.next_f32();
            w.particles.push_back(p);
        }
    });
}
BENCHMARK(BM_world_cindral_blast_at_cap)->Unit(benchmark::kMicrosecond);
// The same desktop with twenty dinosaurs in constant rain, the ferns grown at the demo pace for
// a minute and a half, then measured frame by frame at the natural pace.
void BM_world_fernith_ten_windows(benchmark::State& state) {
    const auto loaded = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!loaded) return;
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    tx::SettingValues settings = tx::default_settings(fernith::World::ROW.settings);
    settings[fernith::Setting::Pet] = 20;
    settings[fernith::Setting::Weather] = 1;
    demo.settings = settings;
    sim::Simulation<fernith::World> s(*loaded, 12.0f, demo);
    s.run_until(90.0);
    for (std::size_t i = 0; i < s.runner.size(); ++i) s.runner.world(i).common.inputs.speed = 1.0f;
    txbench::measure_frames(state, s);
}
BENCHMARK(BM_world_fernith_ten_windows)->Unit(benchmark::kMicrosecond);

// The two-season world on ten windows of a full-HD monitor, heavy snow or leaves at the lively
// pace for ten minutes of the desktop (the piles are full, the particle list at its cap, the
// visitors about), the clock then moved on a week, measured frame by frame at the natural
// pace by day (13:00) and by night (23:00). Arguments: the season (1 autumn, 2 winter), the hour.
sim::RunnerOptions snowleaf_heavy(std::uint8_t season) {
    sim::RunnerOptions options;
    options.speed = 1.6f;
    options.follow_clock = false;
    tx::SettingValues settings = tx::default_settings(snowleaf::ROW.settings);
    settings[snowleaf::Setting::Season] = season;
    settings[snowleaf::Setting::Intensity] = 2;
    settings[snowleaf::Setting::Xmas] = 1;
    options.settings = settings;
    return options;
}

void snowleaf_a_week_on(snowleaf::World& w, float hour) {
    w.common.clock += 7.0 * 86400.0;
    w.common.inputs.hour = hour;
    w.common.inputs.speed = 1.0f;
}

void BM_world_snowleaf_ten_windows(benchmark::State& state) {
    const auto season = static_cast<std::uint8_t>(state.range(0));
    const auto hour = static_cast<float>(state.range(1));
    txbench::bench_world<snowleaf::World>(state, "ten-windows.txt", 600.0, snowleaf_heavy(season),
                                          [&](snowleaf::World& w) { snowleaf_a_week_on(w, hour); });
}
BENCHMARK(BM_world_snowleaf_ten_windows)
    ->ArgNames({"season", "hour"})
    ->Args({2, 13})
    ->Args({2, 23})
    ->Args({1, 13})
    ->Args({1, 23})
    ->Unit(benchmark::kMicrosecond);

// The worst case: a leaf storm at its full strength with the particle list at its cap (the
// storm's eddies touch every leaf), for 300 frames, well inside the storm's 14 s.
void snowleaf_leaf_storm_at_cap(snowleaf::World& w) {
    snowleaf_a_week_on(w, 13.0f);
    w.play(2);
    w.storm_left = 9.0f;
    for (std::size_t i = 0; w.particles.size() < snowleaf::MAX_PARTICLES; ++i) {
        snowleaf::Particle p;
        p.kind = snowleaf::ParticleKind::Leaf;
        p.x = w.common.rng.next_f32() * w.common.width;
        p.y = w.common.rng.next_f32() * w.common.height * 0.8f;
        p.size = 6.0f;
        p.depth = 0.3f + 0.7f * w.common.rng.next_f32();
        p.life = 99.0f;
        p.phase = 6.0f * w.common.rng.next_f32();
        p.variant = static_cast<std::uint8_t>(i % 6);
        w.particles.push_back(p);
    }
}

void BM_world_snowleaf_leaf_storm_at_cap(benchmark::State& state) {
    txbench::bench_world<snowleaf::World>(state, "ten-windows.txt", 600.0, snowleaf_heavy(1), snowleaf_leaf_storm_at_cap);
}
BENCHMARK(BM_world_snowleaf_leaf_storm_at_cap)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A hundred frames of the same storm, for callgrind (toggle-collect '*hundred_frames*').
void BM_world_profile_snowleaf_leaf_storm(benchmark::State& state) {
    const auto loaded = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!loaded) return;
    sim::Simulation<snowleaf::World> s(*loaded, 12.0f, snowleaf_heavy(1));
    s.run_until(600.0);
    snowleaf::World& w = s.runner.world(0);
    snowleaf_leaf_storm_at_cap(w);
    for (auto _ : state) hundred_frames(w);
}
BENCHMARK(BM_world_profile_snowleaf_leaf_storm)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
