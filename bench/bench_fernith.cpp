// The fernith frame on the ten-window desktop of a full-HD monitor, World::step and
// World::build_mesh measured apart: ferns grown at the demo pace, 20 dinosaurs, rain, by day and
// at night; and the worst case, 40 dinosaurs and eggs up to the cap with a stampede running
// and the meteor's blast sweeping the screen. The world is put back to the same moment every
// two seconds of frames (the worst case every half second, before the blast has passed most of
// the screen) so that every measured frame is of the same kind.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fernith_shell.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "support/settings_file.h"
#include "worlds/fernith/world.h"

namespace {

using fernith::World;

enum class Case : std::uint8_t { Day, Night, Worst };

std::unique_ptr<World> prepared(Case c) {
    std::string error;
    const auto scenario = sim::load_scenario(
        std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / "ten-windows.txt", error);
    if (!scenario) return nullptr;
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    tx::SettingValues settings = tx::default_settings(World::ROW.settings);
    settings[fernith::Setting::Pet] = c == Case::Worst ? 40 : 20;
    settings[fernith::Setting::Weather] = 1;  // constant rain
    settings[fernith::Setting::Events] = 0;   // the meteor comes when the case calls it
    demo.settings = settings;
    sim::Simulation<World> s(*scenario, 12.0f, demo, fixtures::FERNITH_SHELL);
    s.run_until(90.0);
    auto w = std::make_unique<World>(s.runner.world(0));
    w->common.inputs.speed = 1.0f;
    w->common.inputs.hour = c == Case::Night ? 23.0f : 12.0f;
    if (c == Case::Worst) {
        for (int i = 0; i < 40 && w->population() < fernith::MAX_DINOS_AND_EGGS; ++i)
            w->play(fernith::play_id(fernith::Play::LayClutch));
        w->play(fernith::play_id(fernith::Play::Stampede));
        w->meteor_state = fernith::MeteorState::Blast;
        w->meteor_x = 960.0f;
        w->blast_radius = 0.0f;
        w->darkness = 0.5f;
    }
    return w;
}

void run(benchmark::State& state, Case c, bool mesh) {
    const std::unique_ptr<World> start = prepared(c);
    if (!start) {
        state.SkipWithError("ten-windows.txt does not load");
        return;
    }
    World w = *start;
    double vertices = 0.0, dinos = 0.0, frames = 0.0;
    const int period = c == Case::Worst ? 30 : 120;
    int since = 0;
    for (auto _ : state) {
        if (++since == period) {
            state.PauseTiming();
            w = *start;
            since = 0;
            state.ResumeTiming();
        }
        if (mesh) {
            state.PauseTiming();
            w.step(1.0f / 60.0f);
            state.ResumeTiming();
            const tx::Mesh& m = tx::build_frame(w);
            benchmark::DoNotOptimize(m.data());
            vertices += static_cast<double>(m.size());
        } else {
            w.step(1.0f / 60.0f);
            benchmark::DoNotOptimize(w.dinos.data());
        }
        dinos += static_cast<double>(w.dinos.size() + w.eggs.size());
        frames += 1.0;
    }
    if (frames > 0.0) {
        state.counters["vertices"] = vertices / frames;
        state.counters["dinos_eggs"] = dinos / frames;
    }
    std::size_t ferns = 0;
    for (const fernith::Surface& s : start->common.surfaces) ferns += s.plants.size();
    state.counters["ferns"] = static_cast<double>(ferns);
}

void BM_fernith_step_day(benchmark::State& state) { run(state, Case::Day, false); }
void BM_fernith_step_night(benchmark::State& state) { run(state, Case::Night, false); }
void BM_fernith_step_worst(benchmark::State& state) { run(state, Case::Worst, false); }
void BM_fernith_mesh_day(benchmark::State& state) { run(state, Case::Day, true); }
void BM_fernith_mesh_night(benchmark::State& state) { run(state, Case::Night, true); }
void BM_fernith_mesh_worst(benchmark::State& state) { run(state, Case::Worst, true); }
BENCHMARK(BM_fernith_step_day)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fernith_step_night)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fernith_step_worst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fernith_mesh_day)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fernith_mesh_night)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fernith_mesh_worst)->Unit(benchmark::kMicrosecond);

}  // namespace
