// The free particles, each a handful of triangles by its kind.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {

// The result is a radius about the particle's position that has to hold all that draw_particle
// pushes for that kind, so a change to a shape there needs a matching change here.
float particle_reach(const Particle& q) {
    const float speed = std::sqrt(q.vx * q.vx + q.vy * q.vy);
    // What each kind's shapes can reach, with a DIP or two for the edges' smoothing.
    switch (q.kind) {
        // The glow reaches 2.1 x size. Above a speed of 110 the tail counts too; it is capped at
        // 26 DIPs in draw_particle, hence 27.
        case ParticleKind::Snowflake: return 2.1f * q.size + (speed > 110.0f ? 27.0f : 2.0f);
        case ParticleKind::Leaf: return 2.25f * q.size + 2.0f;  // 1.46 of 1.5 x size, the tip's serration included
        case ParticleKind::Puff: return 2.6f * q.size + 2.0f;
        // This is the sum of the lump's half length (1.4 x size plus the stretch by speed) and its
        // half width (0.75 x size), a little more than its farthest corner needs.
        case ParticleKind::Lump: return 2.15f * q.size + 0.009f * speed + 2.0f;
        // The streak is 6 + 9 x depth long, so 15 at a depth of 1, plus 2 for the edges.
        case ParticleKind::Raindrop: return 17.0f;
        case ParticleKind::Sparkle:
        case ParticleKind::Mote: return 3.0f * q.size + 2.0f;
    }
    // A value that matches no case gets a practically boundless reach rather than one too small
    // for it.
    return 1.0e30f;
}

void draw_particle(Pen p, const Particle& q, float night, double clock) {
    Mesh& m = p.mesh;
    const float o = p.outline;
    const float speed = std::sqrt(q.vx * q.vx + q.vy * q.vy);
    // Flakes and leaves come in over a third of a second and go over their last 1.2 s.
    const float fade = std::min(3.0f * q.age, 1.0f) * clamp01((q.life - q.age) / 1.2f);
    switch (q.kind) {
        case ParticleKind::Snowflake: {
            const float F = fade * (0.25f + 0.75f * q.depth);
            const float a = clamp01(F);
            // Only the nearest flakes get a halo. Its alpha is lower than its colour, so it adds
            // light more than it covers.
            if (q.depth > 0.75f) {
                const float g = clamp01(0.12f * F);
                tx::push_disc(m, o, q.x, q.y, 2.1f * q.size, Rgba{0.85f * g, 0.92f * g, g, 0.55f * g}, CLEAR, 24);
            }
            const Rgba white = lit(1.0f, 1.0f, 1.0f, night, a);
            if (speed > 110.0f) {
                // Dividing by speed here lets the velocity be multiplied directly into an offset
                // of the wanted length: 14 DIPs at a speed of 200, and 26 rather than 35 at 500.
                // The test above keeps speed well away from zero.
                const float back = std::min(0.07f * speed, 26.0f) / speed;
                tx::push_tapered_segment(m, o, q.x - q.vx * back, q.y - q.vy * back, q.x, q.y, 0.15f,
                                         std::max(0.65f * q.size, 0.9f), CLEAR, white);
            } else {
                tx::push_disc(m, o, q.x, q.y, q.size, white, lit(1.0f, 1.0f, 1.0f, night, clamp01(0.55f * F)), 8);
            }
            break;
        }
        case ParticleKind::Leaf: {
            // The turn swings between -1 and 1 at half the rate of the leaf's angle, starting from
            // its own phase.
            const float turn = std::cos(0.5f * q.angle + q.phase);
            // The fractional part of three times the phase serves as a fixed tint for each leaf: a
            // phase of 1.5 gives 4.5, and so 0.5.
            const float tint = 3.0f * q.phase - std::trunc(3.0f * q.phase);
            const float size = 1.5f * q.size;
            draw_leaf(p, q.x, q.y, size, q.angle, turn, q.variant, night, fade * (0.45f + 0.55f * q.depth),
                      q.depth > 0.7f && size >= LEAF_DETAIL_SIZE, tint);
            break;
        }
        case ParticleKind::Puff: {
            // A puff without a life has spent it.
            const float t = q.life > 0.0f ? clamp01(q.age / q.life) : 1.0f;
            // The puff thins as it spreads: at half its life it has 1.8 times its size and a
            // strength of 0.35. At the end it is fully clear at 2.6 times, the factor
            // particle_reach uses.
            const float k = clamp01(0.7f * (1.0f - t));
            const Rgba c = q.variant == 2 ? Rgba{0.8f * k, 0.88f * k, k, k} : Rgba{0.97f * k, 0.99f * k, k, k};
            tx::push_disc(m, o, q.x, q.y, q.size * (1.0f + 1.6f * t), c, CLEAR, 10);
            break;
        }
        case ParticleKind::Lump: {
            // Going through the angle keeps u a unit vector even for a lump at rest: atan2(0, 0)
            // is 0, so it points right, where dividing by the speed would fail.
            const float th = std::atan2(q.vy, q.vx);
            const Vec2 u{std::cos(th), std::sin(th)}, n{u.y, -u.x};
            const float L = 1.4f * q.size + 0.009f * speed, w = 0.75f * q.size;
            const Vec2 c{q.x, q.y};
            // The corners go round from the pointed front and are uneven on purpose of shape: the
            // two sides differ in width and the back is blunt. They must stay in this order, since
            // the fan joins neighbours.
            const Vec2 corners[5] = {c + L * u, c + 0.2f * L * u + w * n, c - L * u + 0.55f * w * n,
                                     c - 0.85f * L * u - 0.45f * w * n, c + 0.1f * L * u - w * n};
            fan(p, c, corners, lit(1.0f, 1.0f, 1.0f, night, 0.97f), lit(0.8f, 0.88f, 0.99f, night, 0.9f));
            break;
        }
        case ParticleKind::Raindrop: {
            // The floor of 1 avoids a division by zero. A drop slower than that gets a shorter
            // streak, down to no length at rest.
            const float k = 1.0f / std::max(speed, 1.0f);
            const float back = 6.0f + 9.0f * q.depth;
            tx::push_tapered_segment(m, o, q.x - q.vx * k * back, q.y - q.vy * k * back, q.x, q.y, 0.2f,
                                     0.7f + 0.7f * q.depth, CLEAR,
                                     lit(0.74f, 0.82f, 0.94f, night, clamp01(0.42f + 0.4f * q.depth)));
            break;
        }
        case ParticleKind::Sparkle:
        case ParticleKind::Mote: {
            // The strength falls evenly from 1 to 0 over the life and stays at 0 beyond it.
            const float F = clamp01(1.0f - q.age / q.life);
            const float tw = 0.6f + 0.4f * wave(18.0 * clock + q.phase);
            const Colour h = q.variant == 1 ? Colour{1.0f, 0.86f, 0.45f} : Colour{1.0f, 1.0f, 1.0f};
            const float g = clamp01(0.3f * F * tw);
            tx::push_disc(m, o, q.x, q.y, 3.0f * q.size, Rgba{h.r * g, h.g * g, h.b * g, 0.55f * g}, CLEAR, 24);
            const float v = clamp01(F * tw);
            const Rgba c{h.r * v, h.g * v, h.b * v, v};
            const float s = q.size, x = q.x, y = q.y;
            // Two flat and two upright triangles make a four-pointed star, with arms of 1.6 x size
            // and a waist of 0.4 x size to either side.
            tx::push_triangle(m, o, tx::vertex(x - 1.6f * s, y, c), tx::vertex(x, y - 0.4f * s, c), tx::vertex(x + 1.6f * s, y, c));
            tx::push_triangle(m, o, tx::vertex(x - 1.6f * s, y, c), tx::vertex(x, y + 0.4f * s, c), tx::vertex(x + 1.6f * s, y, c));
            tx::push_triangle(m, o, tx::vertex(x, y - 1.6f * s, c), tx::vertex(x - 0.4f * s, y, c), tx::vertex(x + 0.4f * s, y, c));
            tx::push_triangle(m, o, tx::vertex(x, y + 1.6f * s, c), tx::vertex(x - 0.4f * s, y, c), tx::vertex(x + 0.4f * s, y, c));
            break;
        }
    }
}

}  // namespace snowleaf
