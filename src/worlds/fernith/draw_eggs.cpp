// The shapes the scene shares and the eggs in their nests.
#include "worlds/fernith/draw.h"

namespace fernith {

void screen_quad(Mesh& m, float w, float h, Rgba top, Rgba bottom) {
    tx::push_triangle(m, 0.0f, tx::vertex(0.0f, 0.0f, top), tx::vertex(w, 0.0f, top), tx::vertex(w, h, bottom));
    tx::push_triangle(m, 0.0f, tx::vertex(0.0f, 0.0f, top), tx::vertex(w, h, bottom), tx::vertex(0.0f, h, bottom));
}

// Blends the hashes of the two integers around u with a smoothstep, so the slope is zero at each
// integer and no kink shows. floor keeps this right below zero: u = -0.25 gives i = -1 and f =
// 0.75.
float value_noise(float u, float k) {
    const float i = std::floor(u);
    const float f = u - i;
    const float s = (3.0f - 2.0f * f) * f * f;
    const float a = hash01(78.233f * i + k);
    return a + s * (hash01(78.233f * (i + 1.0f) + k) - a);
}

void draw_egg(Mesh& m, float o, const Egg& egg, double clock) {
    // A new egg swells from 0.6 to full size over half a unit of age; at age 0.25 the factor is
    // 0.8.
    const float g = std::min(2.0f * egg.age, 1.0f);
    const float S = (0.6f + 0.4f * g * g * (3.0f - 2.0f * g)) * EGG_LOOKS[species_index(egg.species)].size;
    const float x = egg.x, y = egg.y;
    const float seed = 12.9898f * egg.phase;
    // The nest is 16 overlapping twigs, each spanning 0.5 rad at steps of about 0.2. Their shades
    // come from the egg's phase, so they hold still between frames.
    for (int i = 0; i < 16; ++i) {
        const float fi = static_cast<float>(i);
        const float a = fi * PI / 16.0f;
        const float h = clamp01(hash01(78.233f * fi + seed));
        tx::push_segment(m, o, x + 7.5f * S * std::cos(a), y - 1.0f - 3.6f * std::sin(a),
                         x + 7.875f * S * std::cos(a + 0.5f), y - 0.6f - 3.3f * std::sin(a + 0.5f), 1.5f,
                         Rgba{0.3f + 0.15f * h, 0.2f + 0.12f * h, 0.11f + 0.06f * h, 1.0f});
    }
    // One value drives both the lean and the sideways shift, so the egg rocks as it slides; wobble
    // 0 leaves it upright.
    const float v = wave(14.0 * clock) * 0.22f * egg.wobble;
    const Vec2 E{x + 6.0f * v, y - 4.0f - 4.48f * S};
    tx::push_ellipse(m, o, E.x, E.y, 4.8f * S, 6.4f * S, v, ink(EGG_LOOKS[species_index(egg.species)].shell), 14);
    tx::push_ellipse(m, o, E.x - 1.2f * S, y - 4.0f - 6.08f * S, 2.16f * S, 3.2f * S, v,
                     Rgba{0.35f, 0.35f, 0.3325f, 0.35f}, 10);
    const float r = 0.7f * S;
    for (int i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        // The hash inputs 3 to 8 for the angle and 9 to 14 for the distance do not overlap. At
        // distance 1 a speck sits at 0.7 of the shell's half axes, inside its edge.
        const float phi = 6.28f * hash01(78.233f * (fi + 3.0f) + seed);
        const float d = hash01(78.233f * (fi + 9.0f) + seed);
        const Rgba speck{0.294f, 0.238f, 0.14f, 0.7f};
        tx::push_disc(m, o, E.x + 3.36f * S * std::cos(phi) * d, E.y + 4.48f * S * std::sin(phi) * d, r, speck, speck,
                      disc_segments(r));
    }
    // Cracks start near the top of the shell at a quarter of their strength, and a second branch
    // joins above 0.7.
    if (egg.wobble > 0.25f) {
        const Rgba crack = times(std::min(egg.wobble, 1.0f), Rgba{0.2f, 0.15f, 0.1f, 1.0f});
        const Vec2 K{E.x, y - 4.0f - 10.24f * S};
        auto line = [&](float ax, float ay, float bx, float by) {
            tx::push_segment(m, o, K.x + ax * S, K.y + ay * S, K.x + bx * S, K.y + by * S, 0.8f, crack);
        };
        line(0.0f, 0.0f, -2.0f, 3.0f);
        line(-2.0f, 3.0f, 0.8f, 5.5f);
        if (egg.wobble > 0.7f) {
            line(0.0f, 0.0f, 2.2f, 2.6f);
            line(2.2f, 2.6f, 0.4f, 6.0f);
        }
    }
}

}  // namespace fernith
