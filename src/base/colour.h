// Colours as the drawing code states them: straight (not premultiplied) r, g, b with an
// opacity, and the steps that turn them into what a vertex stores. Every world, the drifters
// and the painter's decorations go through these, so a colour means the same everywhere.
#pragma once

#include "base/math.h"
#include "base/mesh.h"

namespace tx {

// A straight colour: components about 0..1 (above 1 adds light), a the opacity.
struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// The colour as a vertex stores it: (r a, g a, b a, a).
inline Rgba premul(Colour c) { return Rgba{c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }
// The colour with the opacity a in place of its own.
inline Rgba premul(Colour c, float a) { return Rgba{c.r * a, c.g * a, c.b * a, a}; }

// Transparent black: adds nothing where it is drawn.
inline constexpr Rgba CLEAR{};

// a + (b - a) t per component, the opacity included.
inline Colour mix(Colour a, Colour b, float t) {
    return Colour{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The day and night values of a shade at night level n (0 full day, 1 full night).
inline Colour day_night(Colour day, Colour night, float n) { return mix(day, night, n); }

// The night shading of the art that darkens toward a cool blue: r, g and b scaled by
// (1 - 0.38 k, 1 - 0.30 k, 1 - 0.08 k), the opacity kept. k is the caller's strength, 0 (day)
// to 1 (the darkest), usually a share of the night level.
inline Colour night_tint(Colour c, float k) {
    return Colour{c.r * (1.0f - 0.38f * k), c.g * (1.0f - 0.30f * k), c.b * (1.0f - 0.08f * k), c.a};
}

}  // namespace tx
