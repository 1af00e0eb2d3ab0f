// The gusty wind of the worlds whose air carries things (snow, petals, sand): a swell of two
// slow waves on the world clock, and gusts a play or an event starts, each blowing for
// GUST_SECS with a quick rise, a hold and a tail that fades.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tx {

inline constexpr float GUST_SECS = 6.0f;       // how long one gust blows
inline constexpr float GUST_SPEED = 260.0f;    // DIPs/s at its height
inline constexpr float STORM_SPEED = 110.0f;   // DIPs/s a storm adds, in its last second fading

// The swell at the world clock: waves of 0.07 and 0.31 radians a second, weighted slow and
// quick (DIPs/s each).
inline float wind_swell(double clock, float slow, float quick) {
    return slow * std::sin(clock_angle(0.07 * clock)) + quick * std::sin(clock_angle(0.31 * clock));
}

// A gust's share of its full strength, 0..1, with `left` s of it to go: it rises to full in
// the first 1.5 s, holds, falls back and keeps a tail of 0.35 to its end.
inline float gust_envelope(float left) {
    const float g = std::min(left / GUST_SECS, 1.0f);
    return std::max(std::min(g, 0.35f), std::min(4.0f * g * (1.0f - g), 1.0f));
}

// The wind a world's air eases towards, DIPs/s: the swell of 22 and 9, the gust with `gust_left`
// s to go and a storm with `storm_left`, both blowing to `dir` (+1 or -1).
inline float gusty_wind(double clock, float gust_left, float storm_left, float dir) {
    const float gust = gust_envelope(gust_left) * dir * GUST_SPEED;
    const float storm = std::min(storm_left, 1.0f) * dir * STORM_SPEED;
    return wind_swell(clock, 22.0f, 9.0f) + gust + storm;
}

// The wind eased towards its target at `rate` per second over dt: the share min(rate dt, 1) of
// the way.
inline float ease_wind(float wind, float target, float rate, float dt) {
    return wind + std::min(rate * dt, 1.0f) * (target - wind);
}

}  // namespace tx
