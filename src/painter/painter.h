// The wallpaper painter: one procedural landscape per world at screen size, for any hour of
// the day, painted on worker threads. A pure function of its inputs: no file, clock, setting
// or random source, so the same inputs give the same bytes on any number of threads.
#pragma once

#include <cstdint>
#include <span>

#include "base/world_registry.h"

namespace tx {

// Paints `scene` at `hour` (wrapped into a day: 24 is 0, -1 is 23) into pixels: width x height
// RGBA pixels, four bytes each, rows top-down, alpha 255. `level` is the snowleaf season, 0
// autumn to 1 winter (clamped); the other scenes ignore it. threads 0 uses the logical
// processors (at most 16).
// Returns false, leaving pixels untouched, when width or height is 0, pixels is shorter than
// width x height x 4 bytes or scene is none of the enumerators; returns false as well when a stage could not finish (memory ran
// out or a worker failed): the caller must not use the picture then. Only the first
// width x height x 4 bytes are written.
bool paint_scene(Scene scene, std::uint64_t width, std::uint64_t height, float hour, float level,
                 std::span<std::uint8_t> pixels, unsigned threads = 0);

// Film-grain offset around 0, at most about +-0.05, for a pixel's column and row each scaled
// to about 0 to 1. Deterministic and safe on any thread.
float grain_noise(float u, float v);

}  // namespace tx
