// The free particles by kind: falling petals and leaves, cut halves, smoke, sparks and
// embers, fireflies and motes, dust.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {
namespace {

// Half a petal cut along its midrib: a fan of five from inside the half over its rim.
void draw_half_petal(Mesh& m, float outline, const Particle& p, float night, float fade_out) {
    const TintPair& pair = petal_tint(p.tint);
    const Rgba light = premul(night_shade(pair.light, night), fade_out);
    const Rgba dark = premul(night_shade(pair.dark, night), fade_out);
    const float h = 1.7f * p.size;
    const float s = std::sin(p.angle), c = std::cos(p.angle);
    // Takes a point in the half petal's own frame, u across and k along, scales it by h, turns it
    // by the angle and moves it to the particle. Screen y grows downward, so at angle 0 a k of -1
    // lies one length straight up.
    auto P = [&](float u, float k, Rgba colour) {
        return tx::vertex(p.x + c * u * h - s * k * h, p.y + s * u * h + c * k * h, colour);
    };
    // No u is negative, so the half keeps to one side of the midrib. The closing edge, from the
    // last point back to the base, is the straight cut.
    static constexpr Vec2 RIM[5] = {{0.0f, 0.0f}, {0.19f, -0.5f}, {0.17f, -0.8f}, {0.085f, -0.98f}, {0.0f, -0.9f}};
    const tx::Vertex centre = P(0.075f, -0.5f, light);
    for (int i = 0; i < 5; ++i) {
        const Vec2 a = RIM[i], b = RIM[(i + 1) % 5];
        tx::push_triangle(m, outline, centre, P(a.x, a.y, dark), P(b.x, b.y, dark));
    }
}

}  // namespace

// The factors follow the sizes used in draw_particle and must grow with them, or particle_shows
// drops a particle whose edge is still in view. A spark of size 2 has a halo of radius 3.2 * 2 =
// 6.4 and gets a reach of 7.4.
float particle_reach(const Particle& p) {
    const float size = std::fabs(p.size);
    const float remaining = 1.0f - p.age / p.life;
    // A petal's or a leaf's tip lies a little farther out than its length (1.7 and 1.5 sizes),
    // at the edge of its blade.
    float k = 1.8f;  // a petal and a half petal
    switch (p.kind) {
        case ParticleKind::Petal: break;
        case ParticleKind::Leaf: k = 1.6f; break;
        case ParticleKind::CutHalf: k = p.tint > 15 ? 2.5f : 1.8f; break;
        case ParticleKind::SmokePuff: k = std::fabs(1.0f + 1.8f * (1.0f - remaining)); break;
        case ParticleKind::Spark: k = 3.2f; break;
        case ParticleKind::Glow: k = p.tint == 1 ? 6.0f : 4.5f; break;
        case ParticleKind::Dust: k = std::fabs(2.0f - remaining); break;
    }
    // The DIP more covers a stem's or a line's least width.
    return k * size + 1.0f;
}

bool particle_shows(const Particle& p, float width, float height, std::span<const Cover> covers) {
    // A NaN anywhere fails every comparison and leaves the particle drawn.
    const float r = particle_reach(p);
    if (p.x + r < 0.0f || p.x - r > width || p.y + r < 0.0f || p.y - r > height) return false;
    // One cover has to hold the whole box: a particle lying across the seam of two windows is
    // still drawn, which costs a little but loses nothing.
    return !hidden(covers, p.x - r, p.y - r, p.x + r, p.y + r);
}

void draw_particle(Mesh& m, float outline, const Particle& p, float night, double t) {
    // Full until 1.2 before the end of life, then falling in a straight line: life 6 and age 5.4
    // give 0.5. A particle with a life shorter than 1.2 starts out below full.
    const float fade_out = tx::clamp01((p.life - p.age) / 1.2f);
    const float fade_in = std::min(3.0f * p.age, 1.0f);
    const float remaining = 1.0f - p.age / p.life;
    switch (p.kind) {
        case ParticleKind::Petal:
            // The flip runs at half the rate of the spin, and below zero it shows the petal's
            // darker back. The opacity also rises with nearness, from half at 0 to full at 1.
            draw_petal(m, outline, p.x, p.y, 1.7f * p.size, p.angle, std::cos(p.angle / 2.0f + p.phase), p.tint, night,
                       fade_out * fade_in * (0.5f + 0.5f * p.nearness));
            break;
        case ParticleKind::Leaf: {
            // The fraction of three times the phase serves as the leaf's dryness, so it stays
            // fixed while the phase does: a phase of 2.5 gives 7.5 and a dryness of 0.5.
            const float dry = 3.0f * p.phase;
            draw_leaf(m, outline, p.x, p.y, 1.5f * p.size, p.angle, std::cos(p.angle / 2.0f + p.phase), p.tint, night,
                      fade_out * fade_in * (0.45f + 0.55f * p.nearness), p.nearness > 0.7f, dry - std::trunc(dry));
            break;
        }
        case ParticleKind::CutHalf:
            // The tint also tells the two sorts of halves apart: 16 and up is a leaf, with its
            // palette counted from 16, so 17 means palette 1. Lower values are petal tints.
            if (p.tint > 15)
                draw_leaf(m, outline, p.x, p.y, 2.38f * p.size, p.angle, 0.7f, static_cast<std::uint8_t>(p.tint - 16),
                          night, fade_out, false, 0.3f);
            else
                draw_half_petal(m, outline, p, night, fade_out);
            break;
        case ParticleKind::SmokePuff: {
            // Past the end of life remaining turns negative, and the inner max keeps the root from
            // giving NaN.
            const float k = std::min(1.0f, 0.85f * std::sqrt(std::max(remaining, 0.0f)));
            const Colour c = p.tint == 1 ? Colour{0.86f, 0.66f, 0.78f} : Colour{0.62f, 0.6f, 0.74f};
            tx::push_disc(m, outline, p.x, p.y, (1.0f + 1.8f * (1.0f - remaining)) * p.size, premul(c, k), CLEAR, 14);
            break;
        }
        case ParticleKind::Spark: {
            const float b = 0.6f + 0.4f * std::sin(phase(22.0, t, p.phase));
            const float r = tx::clamp01(remaining);
            // Lantern embers glow warmer than sword sparks.
            const Colour hue = p.tint == 1 ? Colour{1.0f, 0.72f, 0.3f} : Colour{1.0f, 0.95f, 0.7f};
            const float k = tx::clamp01(0.34f * r * b);
            tx::push_disc(m, outline, p.x, p.y, 3.2f * p.size, glow(Colour{hue.r, hue.g, hue.b, 0.55f}, k), CLEAR, 24);
            // Two thin diamonds crossed into a four-pointed star, each made of two triangles on
            // its long axis. At size 2 the arms reach 3.4 and are 0.85 to either side at the
            // middle.
            const float L = 1.7f * p.size, w = L / 4.0f;
            const Rgba star = premul(hue, tx::clamp01(b * r));
            auto v = [&](float x, float y) { return tx::vertex(x, y, star); };
            tx::push_triangle(m, outline, v(p.x - L, p.y), v(p.x, p.y - w), v(p.x + L, p.y));
            tx::push_triangle(m, outline, v(p.x - L, p.y), v(p.x, p.y + w), v(p.x + L, p.y));
            tx::push_triangle(m, outline, v(p.x, p.y - L), v(p.x - w, p.y), v(p.x + w, p.y));
            tx::push_triangle(m, outline, v(p.x, p.y + L), v(p.x - w, p.y), v(p.x + w, p.y));
            break;
        }
        case ParticleKind::Glow: {
            // The phase sets both the rate and the starting point, so particles with different
            // phases pulse out of step. The pulse runs from 0.1 to 1 and so does not go fully
            // dark.
            const float f = 0.55f + 0.45f * std::sin(phase(3.0 + p.phase, t, 4.0 * p.phase));
            const float q = tx::clamp01(p.life - p.age) * std::min(p.age / 0.8f, 1.0f);
            if (p.tint == 1) {
                const float k = tx::clamp01(0.35f * q * f);
                tx::push_disc(m, outline, p.x, p.y, 6.0f * p.size, glow(Colour{0.45f, 0.72f, 1.0f, 0.55f}, k), CLEAR, 24);
                tx::push_ellipse(m, outline, p.x, p.y, 1.3f * p.size, 2.1f * p.size, 0.0f,
                                 premul(Colour{0.82f, 0.93f, 1.0f}, tx::clamp01(0.85f * q * f)), 8);
            } else {
                // Fireflies glow brighter the darker the night.
                const float k = tx::clamp01(0.38f * q * f * (night + 0.4f));
                tx::push_disc(m, outline, p.x, p.y, 4.5f * p.size, glow(Colour{0.85f, 1.0f, 0.45f, 0.55f}, k), CLEAR, 24);
                const float r = 0.8f * p.size;
                const Rgba core = premul(Colour{1.0f, 1.0f, 0.7f}, tx::clamp01(q * f));
                tx::push_disc(m, outline, p.x, p.y, r, core, core, tx::disc_segments(r));
            }
            break;
        }
        case ParticleKind::Dust:
            // The puff widens from one size to two while its opacity falls from a half to nothing.
            tx::push_disc(m, outline, p.x, p.y, (2.0f - remaining) * p.size,
                          premul(Colour{0.8f, 0.72f, 0.64f}, tx::clamp01(remaining / 2.0f)), CLEAR, 8);
            break;
    }
}

}  // namespace petalune
