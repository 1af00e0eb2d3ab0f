// Colours as the drawing code states them: straight (not premultiplied) r, g, b with an
// opacity, and the steps that turn them into what a vertex stores. Every world, the drifters
// and the painter's decorations go through these, so a colour means the same everywhere.
#pragma once

#include <cmath>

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

// 0 by day (7:00 to 18:00), 1 at night (20:00 to 5:00), rising linearly over 18:00..20:00 and
// falling over 5:00..7:00. Any hour is taken modulo 24 (a negative one counts back from
// midnight); NaN counts as midnight.
inline float night_factor(float hour) {
    float h = std::fmod(hour, 24.0f);
    if (h < 0.0f) h += 24.0f;
    if (!(h >= 0.0f && h < 24.0f)) h = 0.0f;  // NaN, or rounding up to 24
    if (h >= 7.0f && h < 18.0f) return 0.0f;
    if (h >= 18.0f && h < 20.0f) return (h - 18.0f) / 2.0f;
    if (h >= 5.0f && h < 7.0f) return 1.0f - (h - 5.0f) / 2.0f;
    return 1.0f;
}

// The cool night shading of lit colours: with k = clamp(night / 2, 0, 1), red loses 38 %,
// green 30 % and blue 8 % of itself at k = 1; the opacity stays. A plain scale per channel, so
// it gives the same result on a straight colour and on its premultiplied form.
inline Colour night_tint(Colour c, float night) {
    const float k = clamp01(night * 0.5f);
    return Colour{c.r * (1.0f - 0.38f * k), c.g * (1.0f - 0.30f * k), c.b * (1.0f - 0.08f * k), c.a};
}
inline Rgba night_tint(Rgba c, float night) {
    const float k = clamp01(night * 0.5f);
    return Rgba{c.r * (1.0f - 0.38f * k), c.g * (1.0f - 0.30f * k), c.b * (1.0f - 0.08f * k), c.a};
}

}  // namespace tx
