// What the worlds share when their sky follows the matching wallpaper's (base/world_types.h):
// how much of a wallpaper's sun stands clear of the land, and where light from it falls.
#pragma once

#include <cmath>

#include "base/math.h"
#include "base/world_types.h"

namespace tx {

// A body's strength, fading out as its centre sinks from two radii above the wallpaper's
// horizon to the horizon: hills hide what stands lower, and an overlay drawn there would stand
// in front of them.
inline float body_clear(const SkyBody& body, float horizon) {
    if (!(body.strength > 0.0f) || !(body.radius > 0.0f)) return 0.0f;
    return clamp01(body.strength * clamp01((horizon - body.y) / (2.0f * body.radius)));
}

// The direction (radians, y down) from the body to the middle of a width x height monitor: where
// its shafts of light fan out to.
inline float toward_middle(const SkyBody& body, float width, float height) {
    return std::atan2(0.5f * height - body.y, 0.5f * width - body.x);
}

}  // namespace tx
