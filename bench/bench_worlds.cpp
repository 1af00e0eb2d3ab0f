// World::step plus World::build_mesh per frame, for every world that exists, after a run on
// the simulator's desktops. A world joins with a function like these.
#include "fernith_shell.h"
#include "probe_world.h"
#include "support/settings_file.h"
#include "verdel_week.h"
#include "world_bench.h"
#include "worlds/cindral/world.h"
#include "worlds/fernith/world.h"
#include "worlds/snowleaf/world.h"
#include "worlds/verdel/world.h"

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

// Ten windows on a full-HD monitor (sim/scenarios/ten-windows.txt) with the lawn grown at the
// demo pace for a minute (it is full after about 30 s; argument 0), or with the lawn a week at
// the natural pace grows there (1, verdel_week.h), then measured frame by frame.
void BM_world_verdel_ten_windows(benchmark::State& state) {
    const auto desktop = verdel_week::ten_window_lawn(state.range(0) != 0);
    if (!desktop) {
        state.SkipWithError("no lawn");
        return;
    }
    txbench::measure_frames(state, *desktop);
}
BENCHMARK(BM_world_verdel_ten_windows)->ArgName("week")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
    w.hour = hour;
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
            p.x = w.rand() * w.width;
            p.y = w.rand() * w.height;
            p.vx = 20.0f * w.rand() - 10.0f;
            p.life = 1.0e6f;
            p.size = p.kind == cindral::ParticleKind::Bolt ? 90.0f : 2.0f + 4.0f * w.rand();
            p.extra = 100.0f * w.rand();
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
    sim::Simulation<fernith::World> s(*loaded, 12.0f, demo, fixtures::FERNITH_SHELL);
    s.run_until(90.0);
    for (std::size_t i = 0; i < s.runner.size(); ++i) s.runner.world(i).speed = 1.0f;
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
    w.clock += 7.0 * 86400.0;
    w.hour = hour;
    w.speed = 1.0f;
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
void BM_world_snowleaf_leaf_storm_at_cap(benchmark::State& state) {
    txbench::bench_world<snowleaf::World>(state, "ten-windows.txt", 600.0, snowleaf_heavy(1), [](snowleaf::World& w) {
        snowleaf_a_week_on(w, 13.0f);
        w.play(2);
        w.storm_left = 9.0f;
        for (std::size_t i = 0; w.particles.size() < snowleaf::MAX_PARTICLES; ++i) {
            snowleaf::Particle p;
            p.kind = snowleaf::ParticleKind::Leaf;
            p.x = w.next_f32() * w.width;
            p.y = w.next_f32() * w.height * 0.8f;
            p.size = 6.0f;
            p.depth = 0.3f + 0.7f * w.next_f32();
            p.life = 99.0f;
            p.phase = 6.0f * w.next_f32();
            p.variant = static_cast<std::uint8_t>(i % 6);
            w.particles.push_back(p);
        }
    });
}
BENCHMARK(BM_world_snowleaf_leaf_storm_at_cap)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
