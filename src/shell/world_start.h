// A world process from its first call to its end, written once for every world over the
// platform's StartHost and ShellMachine: the start-up in its fixed order (DPI awareness, the
// window classes, the single-world claim, the settings, the matching wallpaper's start, the
// graphics device, the tray window and icon, the hotkeys, the home marker and the start gate,
// COM and the meters with the frame loop), then the message loop that runs the frames until
// the world quits. Windows calls it with its Win32 implementations; tests with fakes.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/world_api.h"
#include "platform/start_host.h"
#include "shell/frame_loop.h"
#include "shell/shell_row.h"
#include "shell/shell_state.h"
#include "shell/start_gate.h"
#include "support/folders.h"
#include "support/settings_file.h"

namespace tx {

// What the start-up gives: the frame loop, waiting for the home window's Start or with its
// displays made; or none when the process is to end at once, with its exit status (0 when
// another copy of the world runs and takes over, START_FAILURE_EXIT after a step failed and
// its error box was shown).
template <WorldCore W>
struct StartedWorld {
    std::unique_ptr<FrameLoop<W>> loop;
    int exit_status = 0;
};

// The start-up; `state` receives the settings.
template <WorldCore W>
StartedWorld<W> start_world(const ShellRow& row, StartHost& start, const ShellMachine& machine, ShellState& state,
                            std::span<const std::string> args) {
    const WorldRow& world = *row.world;
    std::string failure;
    auto fail = [&](std::string_view why) {
        start.show_start_error(world.name, start_error_text(world.name, why));
        return StartedWorld<W>{nullptr, START_FAILURE_EXIT};
    };

    start.make_dpi_aware();
    if (!start.register_classes(failure)) return fail(failure);
    if (!start.claim_single_world()) return {};
    state = initial_shell_state(row, load_settings(world.settings, world.folder), machine.clock.local_time().month);
    start.wallpaper_startup();
    if (!start.create_gpu(failure)) return fail(failure);
    if (!start.create_tray_window(failure)) return fail(failure);

    FrameLoopConfig config;
    config.data_root = appdata_or_temp();
    config.tray_window = start.tray_window();
    register_hotkeys(machine.input, config.tray_window, config.hotkeys, machine.clock.now());
    start.add_tray_icon();

    const StartGate gate =
        start_gate(read_marker_says_start(world.name), has_switch(args, "--home"), has_switch(args, "--login"));
    start.reset_home_context(gate.started, gate.show_at_launch);
    // With the home window open the loop waits for its Start; a world that counts as started
    // already (--home with a marker that says start) begins with the first frame.
    if (gate.open_home) start.open_home_window();
    config.waiting = gate.open_home;

    // The meters belong to the apartment: COM first. Without the home window the loop asks
    // the other worlds to quit and makes the displays at once.
    start.init_com();
    auto loop = std::make_unique<FrameLoop<W>>(row, machine, state, std::move(config));
    if (!loop->waiting() && loop->size() == 0) {
        start.remove_tray_icon();
        return fail(NO_DISPLAYS);
    }
    return {std::move(loop), 0};
}

// The message loop: every waiting message first; when the queue is empty a frame and its
// wait. The quit message makes the next frame the exit frame; a frame that ends the world (a
// quit request) ends the loop too. The tray icon goes last.
template <class Loop>
void run_frames(Loop& loop, StartHost& start) {
    for (;;) {
        if (!start.dispatch_messages()) {
            loop.frame(true);
            break;
        }
        const double wait = loop.frame();
        if (loop.ended()) break;
        if (wait > 0.0) start.wait(wait);
    }
    start.remove_tray_icon();
}

// The whole world process of W: the start-up, then the frames until the world quits. Returns
// the process's exit status.
template <WorldCore W>
int run_world(const ShellRow& row, StartHost& start, const ShellMachine& machine, ShellState& state,
              std::span<const std::string> args) {
    StartedWorld<W> started = start_world<W>(row, start, machine, state, args);
    if (!started.loop) return started.exit_status;
    FrameLoop<W>& loop = *started.loop;
    start.frame_loop_ready({[&loop] { return loop.frame(); }, [&loop] { loop.shut_down_services(); },
                          [&loop] { return loop.ended(); },
                          [&loop](std::vector<PointI>& out) { loop.press_targets(out); },
                          [&loop] { loop.save_files(); }});
    run_frames(loop, start);
    start.frame_loop_ready({});
    return 0;
}

}  // namespace tx
