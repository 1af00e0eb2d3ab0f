// The clock the shell times its periodic work against, and the local time of day the worlds'
// hours and seasons follow. Code that decides takes the instant as an argument, so tests and
// the desktop simulator run it on a clock of their own.
#pragma once

#include <chrono>
#include <cstdint>

namespace tx {

using Instant = std::chrono::steady_clock::time_point;
using Seconds = std::chrono::duration<double>;

// The local calendar as the worlds read it.
struct LocalTime {
    float hour = 12.0f;      // hour + minute / 60 + second / 3600 of the local time, 0..24
    std::uint8_t month = 1;  // of the local date, 1..12
};

class Clock {
public:
    virtual ~Clock() = default;
    // A monotonic instant: never goes back, unaffected by changes of the time of day.
    virtual Instant now() = 0;
    // The local time of day and month now; it may jump (a new time zone, daylight saving).
    virtual LocalTime local_time() = 0;
};

}  // namespace tx
