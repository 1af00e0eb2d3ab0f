// The snowleaf frame's drawing on the ten-window desktop (1920 x 1080) at the state a user meets
// after days of running: the world lives ten simulated minutes on the desktop at the fast pace
// (its particles, visitors and balls at their steady counts), then its piles stand at their
// cap on every exposed cell and its loose balls at their bound, as they do after a week. Two
// scenes: a winter night with Christmas (the decorated fir, lights, stars and aurora, the
// yeti) and an autumn day at the golden hour with the maple. Beside them the worst case built
// from records: a leaf storm at the particle cap, every leaf near and fully outlined. The
// frame (step and build_mesh) of the same states, and the layers alone, follow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "snowleaf_scenes.h"
#include "world_bench.h"
#include "worlds/snowleaf/draw.h"

namespace {

using snowleaf::Season;
using snowleaf::World;

using snowleaf_scenes::age_a_week;

struct Scene {
    std::unique_ptr<sim::Simulation<World>> s;
};

// The ten-window desktop in December at 22:00 (winter, Christmas) or October at 14:00 (autumn),
// lived for ten minutes and aged; made once per process.
World* week_old(bool winter, benchmark::State& state) {
    static std::map<bool, Scene> made;
    Scene& scene = made[winter];
    if (!scene.s) {
        auto loaded = txbench::shipped_scenario(state, "ten-windows.txt");
        if (!loaded) return nullptr;
        sim::Event month;
        month.kind = sim::EventKind::Month;
        month.number = winter ? 12 : 10;
        loaded->events.insert(loaded->events.begin(), month);
        for (sim::Event& e : loaded->events)
            if (e.kind == sim::EventKind::Hour) e.number = winter ? 22.0 : 14.0;
        sim::RunnerOptions fast;
        fast.speed = 20.0f;
        scene.s = std::make_unique<sim::Simulation<World>>(*loaded, winter ? 22.0f : 14.0f, fast);
        scene.s->run_until(600.0);
        World& w = scene.s->runner.world(0);
        age_a_week(w);
        if (!winter) w.golden_left = 13.0f;
    }
    return &scene.s->runner.world(0);
}

void count(benchmark::State& state, const World& w) {
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
    state.counters["lift"] = static_cast<double>(w.common.lift.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["figures"] = static_cast<double>(w.figures.size());
    state.counters["balls"] = static_cast<double>(w.snowballs.size());
    state.counters["yeti"] = w.yeti ? 1.0 : 0.0;
}

// build_mesh of the week-old desktop (Arg 1 winter night with Christmas, 0 autumn golden hour),
// only its clock moving on.
void BM_snowleaf_build_mesh(benchmark::State& state) {
    World* live = week_old(state.range(0) != 0, state);
    if (live == nullptr) return;
    World w = *live;
    tx::build_frame(w);
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}
BENCHMARK(BM_snowleaf_build_mesh)->ArgName("winter")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The worst frame built from records: the autumn desktop's visitors and figures in a leaf
// storm of 2200 near leaves (full outlines, veins), at the golden hour.
World leaf_storm() {
    World w = snowleaf_scenes::autumn_day(14.0f);
    w.common.width = 1920.0f;
    w.particles.clear();
    for (std::size_t i = 0; i < snowleaf::MAX_PARTICLES; ++i) {
        const float fi = static_cast<float>(i);
        snowleaf::Particle p = snowleaf_scenes::particle(snowleaf::ParticleKind::Leaf, std::fmod(fi * 97.31f, 1920.0f),
                                                         std::fmod(fi * 53.17f, 1040.0f), 0.71f + 0.29f * std::fmod(fi * 0.137f, 1.0f),
                                                         6.0f + std::fmod(fi, 4.0f), 200.0f, 60.0f, static_cast<std::uint8_t>(i % 6));
        w.particles.push_back(p);
    }
    w.storm_left = 7.0f;
    age_a_week(w);
    return w;
}

void BM_snowleaf_build_mesh_worst(benchmark::State& state) {
    World w = leaf_storm();
    tx::build_frame(w);
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}
BENCHMARK(BM_snowleaf_build_mesh_worst)->Unit(benchmark::kMicrosecond);

// The same desktop built from records (snowleaf_scenes::ten_windows): quick to make, the
// measure for instruction counts under callgrind (Arg 1 winter night with Christmas, 0 autumn
// day at the golden hour).
void BM_snowleaf_build_mesh_records(benchmark::State& state) {
    const bool winter = state.range(0) != 0;
    World w = snowleaf_scenes::ten_windows(winter ? Season::Winter : Season::Autumn, winter ? 22.0f : 14.0f, winter);
    if (!winter) w.golden_left = 13.0f;
    tx::build_frame(w);
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}
BENCHMARK(BM_snowleaf_build_mesh_records)->ArgName("winter")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The frame the shell runs on the week-old desktop: step and build_mesh, each timed (the
// harness's split), on a copy of the aged world.
void BM_snowleaf_frame(benchmark::State& state) {
    World* live = week_old(state.range(0) != 0, state);
    if (live == nullptr) return;
    World w = *live;
    txbench::measure_frames(state, w, [](World&) {});
    count(state, w);
}
BENCHMARK(BM_snowleaf_frame)->ArgName("winter")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The layers alone, of the winter night (second Arg 1) or the leaf storm (0): 0 the sky,
// 1 the corner branches, 2 the piles with their lights, 3 the particles, 4 the figures.
void BM_snowleaf_layer(benchmark::State& state) {
    World* live = state.range(1) != 0 ? week_old(true, state) : nullptr;
    if (state.range(1) != 0 && live == nullptr) return;
    World w = live != nullptr ? *live : leaf_storm();
    const int layer = static_cast<int>(state.range(0));
    const snowleaf::FrameLook look = snowleaf::frame_look(w);
    tx::Mesh m;
    std::vector<snowleaf::BranchLeaf> leaves;
    std::vector<snowleaf::BranchOrnament> ornaments;
    std::vector<snowleaf::MapleLeaf> maple;
    auto draw = [&] {
        m.clear();
        const snowleaf::Pen p{m, 0.0f};
        switch (layer) {
            case 0: snowleaf::draw_sky(p, w, look); break;
            case 1: {
                snowleaf::BranchState b{leaves, ornaments, w.common.clock, look.fade, look.night, look.winter};
                snowleaf::draw_corner_branch(p, b, w.common.width, 1.0f);
                snowleaf::draw_corner_branch(p, b, w.common.width, -1.0f);
                break;
            }
            case 2:
                for (const snowleaf::Surface& s : w.common.surfaces) {
                    snowleaf::draw_pile(p, w, s, look.night);
                    snowleaf::draw_lights(p, w, s, look.night);
                }
                break;
            case 3:
                for (const snowleaf::Particle& q : w.particles) snowleaf::draw_particle(p, q, look.night, w.common.clock);
                break;
            default: snowleaf::draw_figures(p, w, look.night, maple); break;
        }
    };
    draw();
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        draw();
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["vertices"] = static_cast<double>(m.size());
}
BENCHMARK(BM_snowleaf_layer)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace
