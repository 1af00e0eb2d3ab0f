// The blossom frame: World::build_mesh alone on the ten windows of a full-HD monitor at the
// steady state a user reaches: the drifts filled to their cap (twenty minutes at the fastest
// pace), the scenery standing, the residents about and the clock a week on; by day, and at night
// with the lanterns lit, a mask peeking and the parade crossing; the worst case, a petal storm
// at the particle cap with a duel; and the layers that cost most, each alone. The clock moves
// on between frames; nothing else changes.
#include <benchmark/benchmark.h>

#include "sim/session.h"
#include "world_bench.h"
#include "world_image.h"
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
    lively.autoplay = false;
    sim::Simulation<World> s(*scenario, hour, lively);
    s.run_until(30.0);
    World& w = s.runner.world(0);
    w.common.inputs.hour = hour;
    w.common.inputs.speed = 4.0f;
    for (int i = 0; i < 12000; ++i) w.step(0.1f);  // twenty minutes of world time
    w.common.clock += WEEK;
    for (petalune::ScenerySpot& spot : w.spots) spot.born += WEEK;
    w.common.inputs.speed = 1.0f;
    prepare(w);
    measure(w);
}

void count(benchmark::State& state, const World& w) {
    state.counters["vertices"] = static_cast<double>(w.common.frame.size());
    state.counters["particles"] = static_cast<double>(w.particles.size());
    state.counters["ninjas"] = static_cast<double>(w.ninjas.size());
    state.counters["surfaces"] = static_cast<double>(w.common.surfaces.size());
}

void frames(benchmark::State& state, World& w) {
    tx::build_frame(w);  // the storage grows once
    for (auto _ : state) {
        w.common.clock += 1.0 / 60.0;
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    count(state, w);
}

void day(World&) {}
void night_with_parade(World& w) {
    w.common.inputs.settings[petalune::Setting::Lanterns] = 1;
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
            benchmark::DoNotOptimize(tx::build_frame(w).data());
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
        w.spawn_petal(w.common.rng.next_f32() * w.common.width, w.common.rng.next_f32() * w.common.height, 0.0f, 40.0f);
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
            for (const petalune::Surface& s : w.common.surfaces)
                if (s.seen) petalune::draw_pile(m, 0.0f, s, 0.0f);
            benchmark::DoNotOptimize(m.data());
        }
        state.counters["vertices"] = static_cast<double>(m.size());
    });
}
BENCHMARK(BM_petalune_drifts_ten_windows)->Unit(benchmark::kMicrosecond);


// Where the week-old frame's vertices go, layer by layer (the frame's own calls, each into a
// mesh of its own, with the frame's covers, the scenery full grown), and how many of the
// frame's lie where nothing shows: the counters are vertices per frame, the time is the whole
// frame's.
void BM_petalune_layers(benchmark::State& state) {
    const float hour = state.range(0) != 0 ? 23.0f : 12.0f;
    const auto aged = image::aged<World>(image::WEEK_OLD, hour);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    World& w = *aged->world;
    for (auto _ : state) {
        w.step(1.0f / 60.0f);
        benchmark::DoNotOptimize(tx::build_frame(w).data());
    }
    const float night = petalune::night_factor(w.common.inputs.hour);
    const double t = w.common.clock;
    tx::Mesh m;
    auto layer = [&](const char* name, auto&& draw) {
        m.clear();
        draw();
        state.counters[name] = static_cast<double>(m.size());
    };
    layer("branches", [&] {
        petalune::draw_corner_branch(m, 0.0f, w.common.width, 1.0f, t, 1.0f, night, w.draw.covers);
        petalune::draw_corner_branch(m, 0.0f, w.common.width, -1.0f, t, 1.0f, night, w.draw.covers);
    });
    static constexpr const char* KINDS[] = {"p_petal", "p_leaf", "p_half", "p_smoke", "p_spark", "p_glow", "p_dust"};
    for (std::size_t k = 0; k < 7; ++k)
        layer(KINDS[k], [&] {
            for (const petalune::Particle& p : w.particles)
                if (static_cast<std::size_t>(p.kind) == k && petalune::particle_shows(p, w.common.width, w.common.height, w.draw.covers))
                    petalune::draw_particle(m, 0.0f, p, night, t);
        });
    layer("piles", [&] {
        for (const petalune::Surface& s : w.common.surfaces)
            if (s.seen) petalune::draw_pile(m, 0.0f, s, night, w.draw.covers);
    });
    layer("posts", [&] {
        for (const petalune::Surface& s : w.common.surfaces)
            if (s.seen && petalune::is_window_id(s.id)) petalune::draw_lantern_posts(m, 0.0f, s, night, w.wind, t);
    });
    layer("figures", [&] {
        for (const petalune::Ninja& n : w.ninjas) petalune::draw_ninja(m, 0.0f, n, night, t);
    });
    layer("scenery", [&] {
        for (const petalune::ScenerySpot& spot : w.spots) {
            const petalune::SpotAnchor a = w.spot_anchor(spot);
            if (a.status != petalune::AnchorStatus::Standing) continue;
            switch (spot.kind) {
                case petalune::SceneryKind::BlossomTree:
                    petalune::draw_blossom_tree(m, 0.0f, a.x, a.y, 1.0f, t, night, spot.seed, w.draw.covers);
                    break;
                case petalune::SceneryKind::Pagoda: petalune::draw_pagoda(m, 0.0f, a.x, a.y, 1.0f, night, t); break;
                case petalune::SceneryKind::ToriiGate: petalune::draw_torii_gate(m, 0.0f, a.x, a.y, 1.0f, night); break;
                case petalune::SceneryKind::StoneLantern:
                    petalune::draw_stone_lantern(m, 0.0f, a.x, a.y, 1.0f, night, t);
                    break;
                case petalune::SceneryKind::TempleBell:
                    petalune::draw_temple_bell(m, 0.0f, a.x, a.y, 1.0f, night, t, w.bell_glow);
                    break;
            }
        }
    });
    // Vertices the eye cannot see: of triangles wholly off the display, wholly behind a window
    // (clear of its corners), or wholly transparent.
    double off = 0.0, covered = 0.0, transparent = 0.0;
    const tx::Mesh& f = w.common.frame;
    for (std::size_t i = 0; i + 2 < f.size(); i += 3) {
        const tx::Vertex* v = f.data() + i;
        const float x0 = std::min({v[0].x, v[1].x, v[2].x}), x1 = std::max({v[0].x, v[1].x, v[2].x});
        const float y0 = std::min({v[0].y, v[1].y, v[2].y}), y1 = std::max({v[0].y, v[1].y, v[2].y});
        float sum = 0.0f;
        for (int k = 0; k < 3; ++k) sum += v[k].r + v[k].g + v[k].b + v[k].a;
        if (x1 < 0.0f || y1 < 0.0f || x0 > w.common.width || y0 > w.common.height) off += 3.0;
        else if (petalune::hidden(w.draw.covers, x0, y0, x1, y1)) covered += 3.0;
        else if (sum == 0.0f) transparent += 3.0;
    }
    state.counters["offscreen"] = off;
    state.counters["covered"] = covered;
    state.counters["transparent"] = transparent;
    count(state, w);
}
BENCHMARK(BM_petalune_layers)->ArgName("night")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
