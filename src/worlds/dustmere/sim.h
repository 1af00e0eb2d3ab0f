// Small rules the town's simulation files share.
#pragma once

#include <cmath>

namespace dustmere {

// A value following a target at k per second: it moves by (target - value)(1 - e^(-k dt)).
inline float follow(float value, float target, float k, float dt) {
    return value + (target - value) * (1.0f - std::exp(-k * dt));
}
// min(c dt, 1): the share of the way an easing at c per second goes in one step.
inline float kstep(float c, float dt) { return std::fmin(c * dt, 1.0f); }

}  // namespace dustmere
