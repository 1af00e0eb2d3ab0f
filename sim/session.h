// A whole simulated run: a scenario played on the desktop, a world driven through it frame by
// frame by the shell's own frame loop, pictures taken along the way and a contact sheet at the
// end.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/world_api.h"
#include "shell/frame_loop.h"
#include "shell/pointer_input.h"
#include "shell/shell_row.h"
#include "shell/shell_state.h"
#include "sim/compose.h"
#include "sim/desktop.h"
#include "sim/overlays.h"
#include "sim/scenario.h"
#include "sim/shell_host.h"
#include "worlds/registry.h"
#include "worlds/shell_rows.h"

namespace sim {

// How a world is set up on the simulated desktop, as the settings file would give it: the pace,
// auto-play and the PC signals go into the setting slots the world's shell row names for them.
struct RunnerOptions {
    float speed = 1.0f;         // pace factor of the speed setting: 1 natural, 20 fast, 400 demo
    std::uint8_t autoplay = 1;
    bool react = true;          // the world may react to the PC's signals
    bool follow_clock = true;   // the time setting follows the clock, so the scenario's hours show
    std::optional<tx::SettingValues> settings;  // every other setting byte; none: the world's defaults
    std::filesystem::path data_root;  // the worlds' files live below it; empty: none are read or written
    bool wait_for_start = false;      // the world waits for a `start` line, as for the home window's Start
    std::vector<std::size_t> failing_overlays;  // monitors (by enumeration position) whose overlay fails
    SimWallpaper wallpaper = SimWallpaper::Painted;  // what the matching wallpaper shows
};

// The setting bytes of the options in the row's slots: the speed entry of that pace (the
// settings' own where the table has none), auto-play, react and the time that follows the clock.
tx::SettingValues runner_settings(const tx::ShellRow& row, const RunnerOptions& options);

// How far a run is, for a person waiting on a long one.
enum class RunStage : std::uint8_t { Growing, Running };
// Growing: after every simulated day and at the end (`done` and `total` in days); running: at
// every tenth of the run (in seconds from the start).
using ProgressFn = std::function<void(RunStage stage, double done, double total)>;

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
    // Grown first: after the first scans the worlds live this much world time at this pace on
    // the desktop as the scans found it (the hour held), so that the run shows them as they
    // are after a while on a user's desktop. 0: the run starts with new worlds.
    double grow_seconds = 0.0;
    float grow_speed = 400.0f;
    std::string sheet_title;  // a line above the contact sheet's cells; empty: none
    // A contact sheet goes on to a further page (<stem>-sheet-2.png, ...) rather than grow
    // taller than this, in pixels; the pictures of a written page are let go.
    int sheet_page_height = 8192;
    ProgressFn progress;  // none: nothing is told
};

struct RunResult {
    bool ok = true;
    std::string error;
    std::vector<std::filesystem::path> pictures;  // in time order
    std::filesystem::path sheet;                  // the contact sheet's first page, when pictures were taken
    std::vector<std::filesystem::path> sheets;    // every page of the contact sheet, the first included
    tx::FrameCounts counts;                       // what the frame loop did, by the end (run_world)
    std::uint64_t frames = 0;
    double max_frame_seconds = 0.0;               // the longest simulated frame (dt)
};

// The shell row of a world: its own `SHELL` where it has one (the tests' probe world), else
// the row of its kind.
template <tx::WorldCore W>
constexpr const tx::ShellRow& shell_row_of() {
    if constexpr (requires { W::SHELL; }) {
        return W::SHELL;
    } else {
        return tx::shell_row(W::ROW.kind);
    }
}

// Everything one world needs to live on the simulated desktop, made and dropped in order: the
// desktop with its overlays, input, clock and shell services, the shell state the desktop's
// tray hands its requests to, and the frame loop over them.
template <tx::WorldCore W>
struct Simulation {
    SimDesktop desktop;
    SimOverlayHost host{desktop};
    tx::PointerChannel channel;
    SimInput input{desktop, channel};
    SimClock clock{desktop};
    SimShellHost shell_host{desktop};
    tx::ShellState shell;
    tx::FrameLoop<W> runner;

    explicit Simulation(Scenario scenario, float start_hour = 12.0f, RunnerOptions options = {},
                        const tx::ShellRow& row = shell_row_of<W>())
        : desktop(std::move(scenario), start_hour),
          shell(tx::initial_shell_state(row, runner_settings(row, options), desktop.month())),
          runner(prepared(row, options), tx::ShellMachine{clock, desktop, host, input, channel, shell_host}, shell,
                 tx::FrameLoopConfig{options.data_root, 0, options.wait_for_start, {}}) {}

    // Frames at the pace the frame loop asks for (16 ms, 33 ms when saving power, 250 ms when
    // nothing is visible) up to the time, or until the world quits.
    void run_until(double seconds) {
        while (!runner.ended() && desktop.now() + 1e-9 < seconds) {
            const double wait = runner.frame();
            desktop.advance_to(std::min(seconds, desktop.now() + std::max(wait, 0.001)));
        }
    }

private:
    // The tray is attached, and the overlays that are to fail are known, before the frame
    // loop makes its first displays.
    const tx::ShellRow& prepared(const tx::ShellRow& row, const RunnerOptions& options) {
        desktop.attach_shell(&shell, &row);
        host.failing = options.failing_overlays;
        shell_host.wallpaper = options.wallpaper;
        // Only a world the registry knows has a landscape; the tests' probe world has none.
        if (row.world != nullptr)
            if (const std::optional<tx::WorldKind> kind = tx::world_by_any_id(row.world->id))
                shell_host.scene = *kind;
        return row;
    }
};

// The worlds of the desktop live `seconds` of world time at the pace `speed` in frames of
// 0.1 s (the longest a step takes; the worlds' rates are per second), with the inputs of the
// last frame: the windows hold still and the hour holds, as growth needs nothing else.
template <tx::WorldCore W>
void grow(Simulation<W>& sim, double seconds, float speed, const ProgressFn& progress = {}) {
    tx::FrameInputs inputs = sim.runner.inputs();
    inputs.speed = speed;
    const auto frames = static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0) / 0.1));
    // A simulated day is 86400 s of the world's clock: 86400 / speed s of world time.
    const double frames_a_day = 86400.0 / std::max(static_cast<double>(speed), 1e-3) / 0.1;
    const double days = static_cast<double>(frames) / frames_a_day;
    double told = 0.0;
    for (std::uint64_t i = 0; i < frames; ++i) {
        for (std::size_t m = 0; m < sim.runner.size(); ++m) {
            W& w = sim.runner.world(m);
            tx::set_inputs(w, inputs);
            w.step(0.1f);
        }
        const double done = static_cast<double>(i + 1) / frames_a_day;
        if (progress && (done >= told + 1.0 || i + 1 == frames)) {
            told = std::floor(done);
            progress(RunStage::Growing, i + 1 == frames ? days : told, days);
        }
    }
}

// The world-independent part of a run: advances the desktop, calls `frame` (one frame of the
// frame loop, returning its wait, or none once the world has quit: the run ends there), and
// writes pictures of what the overlays show with the contact sheet. `check`, when given, runs
// after every frame. The run goes on from the desktop's time (0 for a new desktop).
using FrameFn = std::function<std::optional<double>()>;
RunResult record_run(SimDesktop& desktop, const SimOverlayHost& host, const RunOptions& options, const FrameFn& frame,
                     const std::function<void()>& check = {});

// Runs world W on the scenario; a run that ends before the world quits ends with the exit
// frame all the same, as the user's Quit would.
template <tx::WorldCore W>
RunResult run_world(const Scenario& scenario, const RunOptions& options) {
    Simulation<W> sim(scenario, options.start_hour, options.runner);
    if (options.grow_seconds > 0.0) {
        sim.run_until(0.1);  // the first scans: the worlds know the windows before they grow
        grow(sim, options.grow_seconds, options.grow_speed, options.progress);
    }
    RunResult result = record_run(sim.desktop, sim.host, options, [&]() -> std::optional<double> {
        const double wait = sim.runner.frame();
        if (sim.runner.ended()) return std::nullopt;
        return wait;
    });
    if (!sim.runner.ended()) sim.runner.frame(true);
    result.counts = sim.runner.counts();
    return result;
}

// How the simulator runs a world; none for a world whose core is not built yet.
using RunWorldFn = RunResult (*)(const Scenario& scenario, const RunOptions& options);
RunWorldFn sim_world(tx::WorldKind kind);

}  // namespace sim
