// A whole simulated run: a scenario played on the desktop, a world driven through it frame by
// frame, pictures taken along the way and a contact sheet at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/world_api.h"
#include "shell/pointer_input.h"
#include "sim/compose.h"
#include "sim/desktop.h"
#include "sim/overlays.h"
#include "sim/runner.h"
#include "sim/scenario.h"

namespace sim {

struct RunOptions {
    std::string world_id;               // picks the wallpaper's tint; names the pictures
    double seconds = 30.0;              // simulated time to run
    std::filesystem::path out_dir;      // where the pictures go (created); empty: no pictures
    int pictures = 12;                  // evenly spaced pictures over the run (0 for none)
    int every_frames = 0;               // also a picture every so many frames (0: off)
    std::vector<double> at;             // also pictures at these times
    float start_hour = 12.0f;           // local time of day at the start
    RunnerOptions runner;
    int sheet_columns = 4;
    int sheet_cell_width = 480;
};

struct RunResult {
    bool ok = true;
    std::string error;
    std::vector<std::filesystem::path> pictures;  // in time order
    std::filesystem::path sheet;                  // the contact sheet, when pictures were taken
    std::uint64_t frames = 0;
    double max_frame_seconds = 0.0;               // the longest simulated frame (dt)
};

// Everything one world needs to live on the simulated desktop, made and dropped in order:
// the desktop, its overlays and input, and the world runner over them.
template <tx::WorldCore W>
struct Simulation {
    SimDesktop desktop;
    SimOverlayHost host{desktop};
    tx::PointerChannel channel;
    SimInput input{desktop, channel};
    WorldRunner<W> runner;

    explicit Simulation(Scenario scenario, float start_hour = 12.0f, RunnerOptions options = {})
        : desktop(std::move(scenario), start_hour), runner(desktop, host, input, channel, std::move(options)) {}

    // Frames at the pace the frame loop asks for (16 ms, 33 ms when saving power, 250 ms when
    // nothing is visible) up to the time.
    void run_until(double seconds) {
        while (desktop.now() + 1e-9 < seconds) {
            const double wait = runner.frame();
            desktop.advance_to(std::min(seconds, desktop.now() + std::max(wait, 0.001)));
        }
    }
};

// The world-independent part of a run: advances the desktop, calls `frame` (one frame of the
// world runner, returning its wait), and writes pictures of what the overlays show with the
// contact sheet. `check`, when given, runs after every frame.
using FrameFn = std::function<double()>;
RunResult record_run(SimDesktop& desktop, const SimOverlayHost& host, const RunOptions& options, const FrameFn& frame,
                     const std::function<void()>& check = {});

// Runs world W on the scenario.
template <tx::WorldCore W>
RunResult run_world(const Scenario& scenario, const RunOptions& options) {
    Simulation<W> sim(scenario, options.start_hour, options.runner);
    return record_run(sim.desktop, sim.host, options, [&] { return sim.runner.frame(); });
}

// How the simulator runs a world; none for a world whose core is not built yet.
using RunWorldFn = RunResult (*)(const Scenario& scenario, const RunOptions& options);
RunWorldFn sim_world(tx::WorldKind kind);

}  // namespace sim
