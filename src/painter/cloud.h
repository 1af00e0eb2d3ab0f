// The puffy clouds of five scenes: thirteen overlapping round puffs built once per picture,
// shaded per pixel with a noisy edge, a flat bottom, puff tops, a lit side and a bright rim.
#pragma once

#include <array>
#include <cstdint>

#include "painter/noise.h"

namespace tx::paint {

struct CloudPuff {
    float x = 0.0f, y = 0.0f, radius = 0.0f;
};

struct Cloud {
    std::array<CloudPuff, 13> puffs{};  // the nine of the bottom row left to right, then the four upper ones
    float x = 0.0f;                     // centre
    float y = 0.0f;                     // bottom line
    float size = 0.0f;
    std::uint32_t seed = 0;

    static Cloud make(float x, float y, float size, std::uint32_t seed);
};

struct CloudSample {
    bool hit = false;
    Rgb color;
    float alpha = 0.0f;
};

// light_x: the x of the light source; the side of the cloud facing it is lit.
CloudSample shade_cloud(const Cloud& cloud, float x, float y, float light_x, Rgb body, Rgb highlight, Rgb base);

// Composites every cloud of the list over c in order.
template <class Clouds>
Rgb over_clouds(Rgb c, const Clouds& clouds, float x, float y, float light_x, Rgb body, Rgb highlight, Rgb base) {
    for (const Cloud& cloud : clouds) {
        const CloudSample s = shade_cloud(cloud, x, y, light_x, body, highlight, base);
        if (s.hit) c = mix(c, s.color, sat(s.alpha));
    }
    return c;
}

}  // namespace tx::paint
