// A world process on Windows: the shell's start-up and frame loop (shell/world_start.h) over
// the Win32 implementations of the platform seam, with the hidden tray window, its icon,
// menus and hotkeys, the home window's context, and the shut-down of the shell's services
// when the world quits. Every world runs it with its own rows; one runs per process.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "base/world_registry.h"
#include "win32/overlay.h"
#include "win32/press_probe.h"

namespace tx {

// Runs the world of the kind until it quits, or returns at once when another copy runs or a
// start-up step failed (after its error box); the process's exit status, which is not 0 after
// a failure. None when the world's core is not built. The overlays present by `presenter`;
// the tray window answers the probes asked for.
std::optional<int> run_windows_world(WorldKind kind, std::span<const std::string> args, Presenter presenter,
                                     Probes probes = Probes::None);

}  // namespace tx
