/*
 * Builds a cloud as a fixed set of seeded circles, then colours one point at a time from the
 * circle that covers it most deeply. Cloud::make sets the geometry once and shade_cloud only reads
 * it, so the same cloud and point give the same sample. Here y grows downwards: the cloud rises
 * from its bottom line towards smaller y.
 */
#include "painter/cloud.h"

#include <cmath>

namespace tx::paint {

Cloud Cloud::make(float x, float y, float size, std::uint32_t seed) {
    Cloud c;
    for (std::uint32_t i = 0; i < 9; ++i) {
        const float f = static_cast<float>(i) / 8.0f - 0.5f;
        // The tent is 0 at both ends and 1 in the middle: a middle puff gets a radius of 0.416 to
        // 0.624 sizes, an end puff 0.16 to 0.24.
        const float tent = maxf(1.0f - std::fabs(2.0f * f), 0.0f);
        const float r = (0.8f + 0.4f * seeded_unit(seed, i)) * (0.2f + 0.32f * tent) * size;
        c.puffs[i].radius = r;
        c.puffs[i].x = x + 1.9f * f * size + 0.15f * (seeded_unit(seed + 1, i) - 0.5f) * size;
        c.puffs[i].y = y - 0.55f * r - 0.16f * tent * size;
    }
    static constexpr float UPPER_X[4] = {-0.45f, -0.15f, 0.15f, 0.45f};
    for (std::uint32_t j = 0; j < 4; ++j) {
        const float r = (0.16f + 0.1f * seeded_unit(seed + 2, j)) * size;
        CloudPuff& p = c.puffs[9 + j];
        p.radius = r;
        p.x = x + UPPER_X[j] * size;
        p.y = y - 0.42f * size - 0.3f * r;
    }
    c.x = x;
    c.y = y;
    c.size = size;
    c.seed = seed;
    return c;
}

CloudSample shade_cloud(const Cloud& cloud, float x, float y, float light_x, Rgb body, Rgb highlight, Rgb base) {
    CloudSample out;
    if (std::fabs(x - cloud.x) > 1.4f * cloud.size || y > cloud.y + 0.02f || y < cloud.y - cloud.size) return out;
    float best = -1.0f, v = 0.0f;
    for (const CloudPuff& p : cloud.puffs) {
        const float dx = x - p.x, dy = y - p.y;
        const float q = 1.0f - std::sqrt(dx * dx + dy * dy) / p.radius;
        // The deepest puff wins, and v keeps the height within it (negative above its centre) for
        // the highlight and rim below.
        if (q > best) {
            best = q;
            v = dy / p.radius;
        }
    }
    const float t = sat((cloud.y + 0.008f - y) / 0.014f);
    const float st = sstep(t);
    // Below the flat bottom the field is -1 whatever the edge noise says.
    if (st == 0.0f) return out;
    const float n = fractal_noise_2d(30.0f * x, 30.0f * y, 2, cloud.seed) - 0.5f;
    const float field = (0.05f * n + best + 1.0f) * st - 1.0f;
    if (field < -0.03f) return out;
    const float hh = sat((cloud.y - y) / (0.7f * cloud.size));
    Rgb c = mix(base, body, sstep(hh / 0.45f));
    const float k = sat((0.45f * hh + 0.35f) * sstep(2.0f * (field + 0.3f)) * sat(0.1f - 0.9f * v));
    c = mix(c, highlight, k);
    const float s = (light_x - cloud.x) >= 0.0f ? 1.0f : -1.0f;
    // The lit side adds at most 0.15 of highlight: 0.075 at the centre, none one size away on the
    // far side.
    const float side = sat(0.15f * sat(s * (x - cloud.x) / cloud.size * 0.5f + 0.5f));
    c = mix(c, highlight, side);
    const float rim = sat(0.7f * sstep((-0.1f - v) / 0.4f) * sstep((field - 0.05f) / -0.05f));
    c = mix(c, highlight + 0.4f * (WHITE - highlight), rim);
    out.hit = true;
    out.color = c;
    out.alpha = sstep((field + 0.02f) / 0.035f);
    return out;
}

}  // namespace tx::paint
