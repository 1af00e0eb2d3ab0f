// Small rules the town's simulation files share.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace dustmere {

// A value following a target at k per second: it moves by (target - value)(1 - e^(-k dt)).
inline float follow(float value, float target, float k, float dt) {
    return value + (target - value) * (1.0f - std::exp(-k * dt));
}
// min(c dt, 1): the share of the way an easing at c per second goes in one step.
inline float kstep(float c, float dt) { return std::fmin(c * dt, 1.0f); }
// +1 for a value at or above 0, -1 below.
inline float side_of(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Runs `step` on every item in order and keeps those it answers true for, in their order; the
// step may change the item it is given.
template <class T, class Step>
void keep_if(std::vector<T>& items, Step&& step) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!step(items[i])) continue;
        if (kept != i) items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
}

}  // namespace dustmere
