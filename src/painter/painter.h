// The wallpaper painter: one procedural landscape per world at screen size, for any hour of
// the day, painted on worker threads. A pure function of its inputs: no file, clock, setting
// or random source, so the same inputs give the same bytes on any number of threads.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/world_registry.h"

namespace tx {

// Paints the landscape of the world `scene` at `hour` (wrapped into a day: 24 is 0, -1 is 23)
// into pixels: width x height RGBA pixels, four bytes each, rows top-down, alpha 255. `level` is the snowleaf season, 0
// autumn to 1 winter (clamped); the other scenes ignore it. threads 0 uses the logical
// processors (at most 16).
// Returns false, leaving pixels untouched, when width or height is 0, pixels is shorter than
// width x height x 4 bytes or scene is none of the enumerators; returns false as well when a stage could not finish (memory ran
// out or a worker failed): the caller must not use the picture then. Only the first
// width x height x 4 bytes are written.
bool paint_scene(WorldKind scene, std::uint64_t width, std::uint64_t height, float hour, float level,
                 std::span<std::uint8_t> pixels, unsigned threads = 0);

// The hours the day's four pictures of every world are painted at: dawn, day, dusk and night.
inline constexpr std::array<float, 4> PICTURE_HOURS = {6.6f, 12.0f, 18.4f, 23.0f};

// A sun or moon of a painted picture, in its scene units (the picture's height is 1, x runs
// from 0 to width / height, y down).
struct PaintedBody {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float strength = 0.0f;  // how much of its disc and glow the sky shows, 0 (none) to 1
};

// Where paint_scene puts the sky's bodies at an hour on a picture of the aspect (width /
// height): the sun on its arc (strength 0 while it is down) and the scene's crescent moon
// (strength 0 by day and in a scene without one). `horizon` is where the sky meets the land at
// the sun path's ends; hills may stand higher.
struct PaintedSky {
    PaintedBody sun;
    PaintedBody moon;
    float horizon = 0.0f;
};
PaintedSky painted_sky(WorldKind scene, float hour, float aspect);

// Film-grain offset around 0, at most about +-0.05, for a pixel's column and row each scaled
// to about 0 to 1. Deterministic and safe on any thread.
float grain_noise(float u, float v);

}  // namespace tx
