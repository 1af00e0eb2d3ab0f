// Scenery that several scenes shade per pixel as signed-distance shapes with a one-pixel
// anti-aliased edge: cabins, round-crowned trees, campfires, rows of bushes, snowy firs,
// jagged peaks, chimney smoke and the light of a cabin's windows. Lengths are scene units.
#pragma once

#include <cmath>
#include <cstdint>

#include "painter/noise.h"

namespace tx::paint {

struct ShapeSample {
    bool hit = false;
    Rgb color;
    float alpha = 0.0f;
};

struct CampfireSample {
    bool hit = false;
    Rgb color;
    float alpha = 0.0f;
    float glow = 0.0f;  // the fire's light at the pixel, valid also without a hit
};

struct CabinShape {
    float x = 0.0f;            // centre of the house
    float base_y = 0.0f;       // ground line, bottom of the walls
    float width = 0.0f;        // wall width
    float wall_height = 0.0f;
    float roof_height = 0.0f;
    Rgb wall;                  // log walls
    Rgb roof;
    Rgb trim;                  // window frames, door and chimney
    float snow = 0.0f;         // snow cover 0 to 1
    Rgb snow_color;
    float window_light = 0.0f; // how lit the windows are, read as 0 to 1
    bool chimney = false;
};

// Composites a sample over c when it hit.
inline Rgb over(Rgb c, const ShapeSample& s) { return s.hit ? mix(c, s.color, sat(s.alpha)) : c; }

ShapeSample shade_cabin(const CabinShape& cabin, float x, float y, float px_size);
ShapeSample shade_tree(float x, float y, float centre_x, float base_y, float size, Rgb leaf_dark, Rgb leaf_light,
                       Rgb trunk, float px_size, std::uint32_t seed);
CampfireSample shade_campfire(float x, float y, float centre_x, float base_y, float size, float px_size);

// The highest point at x of a row of domes standing on base_y (never below it).
float scrub_line(float x, float base_y, float scale, std::uint32_t seed);

// The ridge line raised by serrated peaks (never below ridge_y).
float jagged_peaks(float x, float ridge_y, float size, std::uint32_t seed);

// Distance from (x, y) to the segment, minus nothing: callers subtract their half-width.
float segment_distance(float x, float y, float ax, float ay, float bx, float by);

// Signed distance to a triangle, negative inside.
float triangle_distance(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);

ShapeSample shade_pine(float x, float y, float centre_x, float base_y, float height, Rgb trunk, Rgb foliage, Rgb snow,
                       float px_size, std::uint32_t seed);

// Opacity 0 to 0.55 of the plume over the cabin's chimney.
float chimney_smoke(const CabinShape& cabin, float x, float y);

// The light of the cabin's two windows around them and, below its base line, on the ground.
float window_glow(const CabinShape& cabin, float x, float y);

// max and min of distances; a NaN operand counts as absent.
inline float max3(float a, float b, float c) { return maxf(a, maxf(b, c)); }

// clamp(0.5 - d / px_size): the coverage of a shape at signed distance d.
inline float coverage(float d, float px_size) { return sat(0.5f - d / px_size); }

}  // namespace tx::paint
