// The world process of a world given by its kind: the shell's start-up and frame loop over the
// machine's implementations of the platform seam, with the world's own core and shell row.
// The Windows world process and the tests run it; both builds compile every world's loop here.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/world_registry.h"
#include "platform/start_host.h"
#include "shell/frame_loop.h"
#include "shell/shell_state.h"

namespace tx {

// Runs the world until it quits, or returns at once when another copy runs or a start-up
// step failed; the process's exit status. None when the world's core is not built yet.
std::optional<int> run_world_process(WorldKind kind, StartHost& start, const ShellMachine& machine,
                                     ShellState& state, std::span<const std::string> args);

}  // namespace tx
