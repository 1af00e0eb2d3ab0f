// The sky of every scene: the sun's path, night and twilight for the hour, and the per-pixel
// sky routines (gradient, sun, glow, stars, the crescent moon and the haze of a layer). All
// positions are in units of the picture height, y down.
#pragma once

#include <cstdint>

#include "base/world_registry.h"
#include "painter/noise.h"

namespace tx::paint {

// What stays fixed in a scene's sky at every hour: the sun path's base height (also the
// horizon of its sky gradient), the sun's radius and the place of its crescent moon. Scene
// units; the moon's x is a share of the aspect.
struct SkyPlace {
    float base = 0.58f;
    float sun_radius = 0.03f;
    float moon_x = 0.0f;       // times the aspect
    float moon_y = 0.0f;
    float moon_radius = 0.0f;  // 0: the scene shows no moon
};
SkyPlace sky_place(WorldKind scene);

struct Sky {
    float sun_x = 0.0f;
    float sun_y = 0.0f;
    float hour = 0.0f;           // wrapped into [0, 24)
    float sun_elevation = 0.0f;  // sin of the progress along the arc; -0.4 while the sun is down
    float night = 0.0f;          // 0 by day, 1 at night
    float twilight = 0.0f;       // peaks of 1 at 6.3 h and 18.4 h
    float day = 0.0f;            // 1 - night

    // base: the scene's sun-path base height.
    static Sky at(float hour, float aspect, float base);
};

// An hour wrapped into [0, 24].
float wrap_hour(float hour);

// How much of the sun's disc and glow sky_color paints, 0 to 1, and of the crescent moon.
float sun_visibility(const Sky& sky);
float moon_visibility(const Sky& sky);

Rgb sky_color(const Sky& sky, float x, float y, float px_size, float horizon, Rgb zenith, Rgb horizon_color,
              Rgb glow, float sun_radius, std::uint32_t seed);

// c with the scene's fixed crescent moon of radius r composited over it; c itself while the
// moon is not visible.
Rgb crescent_moon(Rgb c, const Sky& sky, float x, float y, float px_size, float moon_x, float moon_y, float radius,
                  Rgb halo_color, Rgb disc_color);

Rgb star_field(float x, float y, float px_size, float visibility, float band, std::uint32_t seed);

// A landscape layer with outline `horizon` over base: silhouette, foot haze, rim tint and an
// anti-aliased edge `depth` wide. Above the outline it returns base.
Rgb haze(Rgb base, float y, float horizon, float ground_y, Rgb near, Rgb far, float far_amount, Rgb tint,
         float tint_amount, float depth);

}  // namespace tx::paint
