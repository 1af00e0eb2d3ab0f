// What every process of the program does from its first line: the launcher, each world and
// the stop-all request, by the command line. The executable's entry calls it with the way its
// windows present a world's pictures (the shipped program composes them) and the probes its
// worlds answer (the shipped program none).
#pragma once

#include "win32/overlay.h"
#include "win32/press_probe.h"

namespace tx {

// Never returns: the process ends with its status.
[[noreturn]] void run_process(Presenter presenter, Probes probes = Probes::None);

}  // namespace tx
