// The monotonic instant the shell times its periodic work against. Code that decides takes the
// instant as an argument, so tests and the desktop simulator run it on a clock of their own.
#pragma once

#include <chrono>

namespace tx {

using Instant = std::chrono::steady_clock::time_point;
using Seconds = std::chrono::duration<double>;

}  // namespace tx
