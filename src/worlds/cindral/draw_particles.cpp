// The particles, one picture a kind, from the particle and the clock alone.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {

// The fade shared by the kinds that fade: in over 0.12 s, out over the last 0.8 s.
float fade_in_out(const Particle& p) { return std::min(std::min(p.age / 0.12f, 1.0f), tx::clamp01((p.life - p.age) / 0.8f)); }
float progress(const Particle& p) { return p.life > 0.0f ? p.age / p.life : 1.0f; }

void draw_ember(Mesh& m, const Particle& p, double t) {
    const float a0 = fade_in_out(p), u = progress(p), s = p.size;
    const float f = a0 * (0.6f + 0.4f * std::sin(7.0f * p.phase + phase(22.0, t))) * std::pow(std::max(1.0f - u, 0.0f), 0.7f);
    const Vec2 P{p.x, p.y};
    halo(m, P, 3.0f * s, 8, scaled({1.0f, 0.45f, 0.08f, 0.55f}, tx::clamp01(0.5f * f)));
    const Rgba spark = p.extra > 0.5f ? Rgba{1.0f, 0.95f, 0.7f, 1.0f} : Rgba{1.0f, 0.82f, 0.38f, 1.0f};
    disc(m, P, 0.65f * s, scaled(spark, tx::clamp01(f)));
}

void draw_smoke(Mesh& m, const Particle& p) {
    const float u = progress(p);
    const float k = std::min(0.4f * std::max(1.0f - 2.0f * u, 0.0f), 1.0f);
    const float A = tx::clamp01(0.5f * (1.0f - u));
    halo(m, {p.x, p.y}, (1.0f + 2.4f * u) * p.size, 12, premul({0.2f + 0.5f * k, 0.17f + 0.08f * k, 0.18f - 0.1f * k}, A));
}

// Meteors and firework rockets: a rock with a hot core and a trail of light.
void draw_meteor(Mesh& m, const Particle& p) {
    const float s = p.size;
    const Vec2 P{p.x, p.y};
    halo(m, P, 4.0f * s, 12, scaled({1.0f, 0.42f, 0.07f, 0.55f}, 0.45f));
    const float speed = std::max(tx::length({p.vx, p.vy}), 1.0f);
    const Vec2 d{p.vx / speed, p.vy / speed};
    const Vec2 n = Vec2{-d.y, d.x} * (0.8f * s);
    const Vec2 tail = P - d * (9.0f * s);
    const Rgba hot = scaled({1.0f, 0.65f, 0.18f, 1.0f}, 0.95f);
    m.tri(tx::vertex(P.x + n.x, P.y + n.y, hot), tx::vertex(P.x - n.x, P.y - n.y, hot),
          tx::vertex(tail.x, tail.y, {1.0f, 0.3f, 0.04f, 0.0f}));
    ellipse(m, P, s, 0.85f * s, 8, {0.25f, 0.1f, 0.07f, 1.0f}, p.phase);
    disc(m, P, 0.7f * s, {1.0f, 0.8f, 0.3f, 1.0f});
}

// A lava bomb: smoke behind it along its fall, a glow, a jagged rock with cracks.
void draw_lava_bomb(Mesh& m, const Particle& p) {
    const float a0 = fade_in_out(p), K = tx::clamp01(a0), s = p.size;
    for (int j = 9; j >= 1; --j) {
        const float e = std::min(0.05f * static_cast<float>(j), p.age);
        if (!(e > 0.0f)) continue;
        const float q = static_cast<float>(j) / 9.0f;
        const float w = tx::clamp01(1.0f - 2.5f * q), A = tx::clamp01(0.3f * (1.0f - q) * a0);
        halo(m, {p.x - p.vx * e, p.y - p.vy * e + 310.0f * e * e}, (0.9f + 2.2f * q) * s, 10,
             premul({0.24f + 0.61f * w, 0.2f + 0.15f * w, 0.21f - 0.13f * w}, A));
    }
    const Vec2 P{p.x, p.y};
    halo(m, P, 3.6f * s, 12, scaled({1.0f, 0.4f, 0.07f, 0.55f}, tx::clamp01(0.38f * a0)));
    const Rgba centre = scaled({0.24f, 0.1f, 0.06f, 1.0f}, K), corner = scaled({0.13f, 0.06f, 0.05f, 1.0f}, K);
    auto rock_corner = [&](int i) {
        const float a = p.phase + tx::TWO_PI * static_cast<float>(i) / 7.0f;
        const float d = 1.25f * s * (0.78f + 0.4f * tx::hash01((3.1f * p.spin + static_cast<float>(i)) * 12.9898f + 156.466f));
        return P + Vec2{std::cos(a), std::sin(a)} * d;
    };
    const Vec2 first = rock_corner(0);
    Vec2 prev = first;
    for (int i = 0; i < 7; ++i) {
        const Vec2 next = i < 6 ? rock_corner(i + 1) : first;
        m.tri(tx::vertex(P.x, P.y, centre), tx::vertex(prev.x, prev.y, corner), tx::vertex(next.x, next.y, corner));
        prev = next;
    }
    const float offsets[3] = {0.0f, 78.233f, 156.466f};
    for (int c = 0; c < 3; ++c) {
        const float b = p.phase + 2.1f * static_cast<float>(c) + 0.6f * tx::hash01(12.9898f * p.spin + offsets[c]);
        band(m, P, P + Vec2{std::cos(b), std::sin(b)} * s, 0.32f * s, scaled({1.0f, 0.55f, 0.12f, 1.0f}, K));
    }
    disc(m, P, 0.42f * s, scaled({1.0f, 0.86f, 0.45f, 1.0f}, K));
}

void draw_flash(Mesh& m, const Particle& p) {
    const float u = progress(p), s = p.size;
    const Vec2 P{p.x, p.y};
    halo(m, P, (u + 0.6f) * s, 14, scaled({1.0f, 0.8f, 0.4f, 0.55f}, tx::clamp01(0.9f * (1.0f - u))));
    disc(m, P, 0.18f * s * (1.0f - u), scaled({1.0f, 1.0f, 0.9f, 1.0f}, tx::clamp01(1.0f - u)));
}

void draw_cinder(Mesh& m, const Particle& p, double t) {
    const float a0 = fade_in_out(p), K = tx::clamp01(a0), s = p.size;
    const Vec2 P{p.x, p.y};
    halo(m, P, 2.6f * s, 8, scaled({1.0f, 0.4f, 0.07f, 0.55f}, tx::clamp01(0.25f * a0)));
    ellipse(m, P, s, 0.7f * s, 8, scaled({0.18f, 0.1f, 0.09f, 1.0f}, K), p.phase);
    disc(m, P, 0.4f * s, scaled({1.0f, 0.5f, 0.1f, 1.0f}, tx::clamp01(a0 * (0.5f + 0.5f * std::sin(p.phase + phase(6.0, t))))));
}

// A lightning bolt hanging `size` DIPs down from its point, its shape seeded by `extra`.
void draw_bolt(Mesh& m, const Particle& p) {
    const float u = progress(p);
    const float c = tx::clamp01(0.18f * (1.0f - u)), v = tx::clamp01(0.8f * (1.0f - u)), w = tx::clamp01(1.0f - u);
    const float D = (tx::hash01(12.9898f * p.extra + 3129.32f) - 0.5f) * 30.0f;
    Vec2 prev{p.x, p.y};
    for (int i = 1; i <= 8; ++i) {
        const float fi = static_cast<float>(i), q = fi / 8.0f;
        const Vec2 node{p.x + D * q + (tx::hash01(78.233f * fi + 12.9898f * p.extra) - 0.5f) * 34.0f * q, p.y + q * p.size};
        halo(m, node, 9.0f, 6, {0.75f * c, 0.85f * c, c, 0.55f * c});
        band(m, prev, node, 2.2f, scaled({0.7f, 0.8f, 1.0f, 0.55f}, v));
        band(m, prev, node, 0.9f, {w, w, w, w});
        prev = node;
    }
}

// A drop of lava stretched along its motion; drops do not fade.
void draw_drop(Mesh& m, const Particle& p) {
    const float s = p.size;
    const float theta = std::atan2(p.vy, p.vx);
    const float e = 1.0f + std::min(std::max(tx::length({p.vx, p.vy}), 1.0f) / 450.0f, 1.8f);
    const Vec2 f{std::cos(theta), std::sin(theta)};
    const Vec2 P{p.x, p.y};
    halo(m, P, 3.2f * s, 8, scaled({1.0f, 0.42f, 0.07f, 0.55f}, 0.35f));
    band(m, P - f * (1.8f * s * e), P, 0.2f, 1.2f * s, CLEAR, scaled({0.85f, 0.25f, 0.05f, 1.0f}, 0.7f));
    ellipse(m, P, 1.1f * s * e, 1.1f * s, 10, {0.62f, 0.12f, 0.04f, 1.0f}, theta);
    ellipse(m, P, 0.85f * s * e, 0.8f * s, 10, {1.0f, 0.52f, 0.1f, 1.0f}, theta);
    ellipse(m, P + f * (0.3f * s), 0.4f * s * e, 0.4f * s, 8, {1.0f, 0.9f, 0.5f, 1.0f}, theta);
}

}  // namespace

float particle_reach(const Particle& p) {
    const float s = std::fabs(p.size);
    const float speed = std::fabs(p.vx) + std::fabs(p.vy);  // at least the length of the velocity
    float r = 5.1f * s + 0.1f;  // a drop stretched to 2.8 with its tail
    switch (p.kind) {
        case ParticleKind::Drop: break;
        case ParticleKind::Ember: r = 3.0f * s; break;
        case ParticleKind::Smoke: r = 3.4f * s; break;
        // A meteor's trail of 9 sizes, or a lava bomb's smoke up to 0.45 s back along its fall.
        case ParticleKind::Bomb: r = 9.0f * s + 0.45f * speed + 63.0f; break;
        case ParticleKind::Flash: r = 1.6f * s; break;
        case ParticleKind::Cinder: r = 2.6f * s; break;
        case ParticleKind::Bolt: r = std::fabs(p.size) + 43.0f; break;  // 32 of sideways jitter, the 9 of a halo
    }
    // The DIP more covers the edge's smoothing.
    return r + 1.0f;
}

void draw_particle(Mesh& m, const Particle& p, double t) {
    switch (p.kind) {
        case ParticleKind::Drop: draw_drop(m, p); return;
        case ParticleKind::Ember: draw_ember(m, p, t); return;
        case ParticleKind::Smoke: draw_smoke(m, p); return;
        case ParticleKind::Bomb:
            if (p.extra >= 0.5f)
                draw_meteor(m, p);
            else
                draw_lava_bomb(m, p);
            return;
        case ParticleKind::Flash: draw_flash(m, p); return;
        case ParticleKind::Cinder: draw_cinder(m, p, t); return;
        case ParticleKind::Bolt: draw_bolt(m, p); return;
    }
    draw_drop(m, p);  // a kind byte past the list draws as a drop
}

}  // namespace cindral
