// A whole simulated run: a scenario played on the desktop, a world driven through it frame by
// frame, pictures taken along the way and a contact sheet at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/world_api.h"
#include "sim/compose.h"
#include "sim/desktop.h"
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

// The world-independent part of a run: advances the desktop, calls `frame` (one frame of the
// world runner, returning its wait), reads what the displays show through `views` and writes
// the pictures and the sheet. `check`, when given, runs after every frame.
using FrameFn = std::function<double()>;
using ViewsFn = std::function<void(std::vector<DisplayView>&)>;
RunResult record_run(Desktop& desktop, const RunOptions& options, const FrameFn& frame, const ViewsFn& views,
                     const std::function<void()>& check = {});

// Runs world W on the scenario.
template <tx::WorldCore W>
RunResult run_world(const Scenario& scenario, const RunOptions& options) {
    Desktop desktop(scenario, options.start_hour);
    WorldRunner<W> runner(desktop, options.runner);
    return record_run(desktop, options, [&] { return runner.frame(); },
                      [&](std::vector<DisplayView>& out) {
                          out.clear();
                          for (std::size_t i = 0; i < runner.size(); ++i) out.push_back(runner.view(i));
                      });
}

// One world the simulator can run: its id (as in the launcher's table) and its runner.
struct SimWorld {
    std::string_view id;
    RunResult (*run)(const Scenario& scenario, const RunOptions& options);
};
// The worlds built so far; a world joins by adding its row in sim/worlds.cpp.
std::span<const SimWorld> sim_worlds();

}  // namespace sim
