// The particles, and the weather over everything: rain, lightning and the ash after an impact.
// Drops and flakes are not simulated: each is a function of its number and the clock, so their
// count may change from frame to frame without anything jumping.
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

// Draws one particle by kind from its age, velocity, size and angle, and changes nothing in it.
// particle_reach repeats the largest extent of each shape drawn here, so a shape made bigger in
// this switch needs the same change there, or it vanishes while part of it should still show.
void draw_particle(Mesh& m, const Particle& p, double clock) {
    const float age = p.age, life = p.life;
    const float t = clamp01(age / life);
    // Envelope of strength: it rises over the first 0.1 of age and falls over the last 0.6 of
    // life. With life 1.0, age 0.05 gives 0.5, the middle gives 1, and age 0.7 gives 0.3 / 0.6 =
    // 0.5. A life shorter than 0.7 never reaches full strength.
    const float env = std::min({age / 0.1f, std::max((life - age) / 0.6f, 0.0f), 1.0f});
    const float s = p.size, x = p.x, y = p.y;
    switch (p.kind) {
        case ParticleKind::Dust:
            soft_disc(m, x, y, (1.0f + 1.8f * t) * s,
                      times(clamp01((1.0f - 0.5f * t) * env * 0.34f), Rgba{0.55f, 0.47f, 0.37f, 1.0f}), 10);
            break;
        case ParticleKind::Smoke: {
            const float a = clamp01(0.5f * (1.0f - t));
            // The warm tint starts at 0.35 and is gone at half of the life, so red goes from about
            // 0.39 down to 0.22 while the puff fades and spreads.
            const float warm = std::min(0.35f * std::max(1.0f - 2.0f * t, 0.0f), 1.0f);
            soft_disc(m, x, y, (1.0f + 2.4f * t) * s,
                      times(a, Rgba{0.22f + 0.48f * warm, 0.2f + 0.08f * warm, 0.19f - 0.09f * warm, 1.0f}), 12);
            break;
        }
        case ParticleKind::Spark: {
            // The angle serves as the phase of the flicker, so sparks with different angles do not
            // blink together.
            const float h = std::pow(1.0f - t, 0.7f) * env * (0.6f + 0.4f * wave(7.0f * p.angle + 22.0 * clock));
            soft_disc(m, x, y, 2.4f * s, times(clamp01(0.45f * h), Rgba{1.0f, 0.45f, 0.1f, 0.55f}), 8);
            solid_disc(m, x, y, 0.65f * s, times(clamp01(h), Rgba{1.0f, 0.85f, 0.45f, 1.0f}), disc_segments(0.65f * s));
            break;
        }
        case ParticleKind::Flame: {
            // Height of the flame before its flicker: size 10 starts at 32 and has shrunk to 9.6
            // at the end of its life.
            const float h = (1.0f - 0.7f * t) * 3.2f * s * (0.8f + 0.2f * wave(14.0 * clock + p.angle));
            const float e = clamp01(env);
            const Rgba outer = times(e, Rgba{1.0f, 0.38f, 0.06f, 1.0f}), inner = times(e, Rgba{1.0f, 0.85f, 0.35f, 1.0f});
            // The base stays on y and the tip goes up, since y grows downward. Only the outer tip
            // sways, by 1.2 times the wave; the inner flame stands still at 62% of the height.
            tx::push_triangle(m, 0.0f, tx::vertex(x - 0.9f * s, y, outer), tx::vertex(x + 0.9f * s, y, outer),
                              tx::vertex(x + 1.2f * wave(p.angle + 9.0 * clock), y - h, outer));
            tx::push_triangle(m, 0.0f, tx::vertex(x - 0.45f * s, y, inner), tx::vertex(x + 0.45f * s, y, inner),
                              tx::vertex(x, y - 0.62f * h, inner));
            break;
        }
        case ParticleKind::Debris:
            // The trail reaches back along the velocity, 9 DIP for a vx of 200. It is drawn before
            // the chunk so that the chunk covers its near end.
            if (t < 0.7f && std::sqrt(p.vx * p.vx + p.vy * p.vy) > 120.0f)
                segment(m, x, y, x - 0.045f * p.vx, y - 0.045f * p.vy, 0.9f * s,
                        times(clamp01(0.55f * (1.0f - t)), Rgba{1.0f, 0.5f, 0.14f, 1.0f}));
            ellipse(m, x, y, s, 0.8f * s, p.angle, Rgba{0.2f, 0.15f, 0.12f, 1.0f}, 7);
            // The variant decides once for the whole life whether a chunk has a hot core, so the
            // core does not blink on and off.
            if (t < 0.6f && p.variant > 55.0f)
                solid_disc(m, x, y, 0.5f * s, times(clamp01(1.0f - t), Rgba{1.0f, 0.55f, 0.15f, 1.0f}),
                           disc_segments(0.5f * s));
            break;
        case ParticleKind::Leaf:
            // The variant modulo 3 picks the red share, from 0.26 up to just under 0.46: a variant
            // of 4 gives 0.26 + 0.2 / 3, about 0.33.
            ellipse(m, x, y, 1.3f * s, 0.6f * s, p.angle,
                    times(clamp01(env), Rgba{0.26f + 0.2f * (std::fmod(p.variant, 3.0f) / 3.0f), 0.5f, 0.2f, 1.0f}), 6);
            break;
        case ParticleKind::Glow:
            // A glow has no fade-in: it starts at 0.9 strength and half its size, then spreads to
            // 1.5 sizes as it dies.
            soft_disc(m, x, y, (t + 0.5f) * s, times(clamp01(0.9f * (1.0f - t)), Rgba{1.0f, 0.8f, 0.45f, 0.55f}), 14);
            break;
        case ParticleKind::Shell:
            ellipse(m, x, y, 1.2f * s, 0.5f * s, p.angle, times(clamp01(env), Rgba{0.88f, 0.84f, 0.74f, 1.0f}), 6);
            break;
        case ParticleKind::Streak:
            segment(m, x, y, x - 0.04f * p.vx, y - 0.04f * p.vy, 1.2f,
                    times(clamp01(1.0f - t), Rgba{1.0f, 0.9f, 0.6f, 1.0f}));
            break;
        case ParticleKind::Scrap:
            ellipse(m, x, y, 1.4f * s, 0.9f * s, p.angle, times(clamp01(env), Rgba{0.55f, 0.16f, 0.13f, 1.0f}), 6);
            break;
    }
}

// A falling thing's height at the clock: it wraps from 30 above the top to 30 below the bottom.
float wrapped_fall(float start, float speed, double clock, float Hh) {
    // The product is taken in double, as a float would lose the fraction of a large clock and the
    // fall would stutter. With Hh 660, start 100, speed 50 and clock 12, 700 wraps to 40 and the
    // result is 10.
    float y = static_cast<float>(std::fmod(static_cast<double>(start) + static_cast<double>(speed) * clock,
                                           static_cast<double>(Hh)));
    // fmod keeps the sign of its first operand, so a negative sum is moved up into the range from
    // 0 to Hh.
    if (y < 0.0f) y += Hh;
    return y - 30.0f;
}

// How many drops or flakes an intensity gives (at least half of them on battery).
int weather_count(float power_factor, float amount, float full) {
    // The floor of 0.5 applies to the power factor and not to the amount: a factor of 0.3 at
    // amount 0.5 and full 240 gives 0.5 * 0.5 * 240 = 60.
    return tx::saturate_cast<int>(std::max(power_factor, 0.5f) * amount * full);
}

}  // namespace

// Radius around the particle's position that holds everything draw_particle can draw for it, at
// any age. It may be too large but must not be too small, as draw_particles skips a particle on
// the strength of it.
float particle_reach(const Particle& p) {
    const float s = std::fabs(p.size);
    const float speed = std::fabs(p.vx) + std::fabs(p.vy);  // at least the length of the velocity
    float r = 0.0f;
    switch (p.kind) {
        case ParticleKind::Dust: r = 2.8f * s; break;
        case ParticleKind::Smoke: r = 3.4f * s; break;
        case ParticleKind::Spark: r = 2.4f * s; break;
        // The height at birth, plus the sway of the outer tip.
        case ParticleKind::Flame: r = 3.2f * s + 1.2f; break;
        case ParticleKind::Debris: r = s + 0.045f * speed; break;
        case ParticleKind::Leaf: r = 1.3f * s; break;
        case ParticleKind::Glow: r = 1.5f * s; break;
        case ParticleKind::Shell: r = 1.2f * s; break;
        // The trail's length plus half of its 1.2 width.
        case ParticleKind::Streak: r = 0.04f * speed + 0.6f; break;
        case ParticleKind::Scrap: r = 1.4f * s; break;
    }
    // The DIP more covers the edge's smoothing.
    return r + 1.0f;
}

void draw_particles(Mesh& m, const World& w, std::span<const tx::Cover> covers) {
    // The shake moves the frame after it is drawn, and not the windows.
    const float shake = w.screen_shake > 0.06f ? 4.0f * w.screen_shake : 0.0f;
    // The reach is widened by the shake, so a particle just outside the frame is still drawn when
    // the shake can bring it in: a shake of 0.5 adds 2 DIP.
    for (const Particle& p : w.particles)
        if (tx::can_show(p.x, p.y, particle_reach(p) + shake, w.common.width, w.common.height, covers))
            draw_particle(m, p, w.common.clock);
}

// Draws clouds, drops and splashes in that order, all worked out from the clock and from numbers
// hashed out of each index, so no rain state is kept between frames.
void draw_rain(Mesh& m, const World& w) {
    const float rain = w.rain;
    // Written as a negated test so that a NaN intensity returns as well.
    if (!(rain >= 0.02f)) return;
    const Rgba cloud = times(std::min(0.4f * rain, 1.0f), Rgba{0.28f, 0.32f, 0.36f, 1.0f});
    for (int i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        // Each cloud drifts from 200 left of the frame to 200 right of it in about 333 units of
        // the clock. Its radius is 130 to 190, below that margin, so the jump back to the left
        // happens out of sight.
        soft_disc(m, tx::clock_fract(0.15 * fi + 0.003 * w.common.clock) * (w.common.width + 400.0f) - 200.0f,
                  hash01(12.9898f * fi + 547.631f) * 30.0f - 50.0f, hash01(12.9898f * fi + 234.699f) * 60.0f + 130.0f,
                  cloud, 26);
    }
    const int drops = weather_count(w.common.inputs.power_factor, rain, 240.0f);
    // The 60 more are the 30 above the top and the 30 below the bottom that wrapped_fall runs
    // through.
    const float Hh = w.common.height + 60.0f;
    const Rgba drop = times(std::min(0.5f * rain, 1.0f), Rgba{0.72f, 0.82f, 0.92f, 1.0f});
    for (int j = 0; j < drops; ++j) {
        const float fj = static_cast<float>(j);
        // The constant added in each hash01 call sets the values of one drop apart: the same j
        // gives an unrelated speed, start height and column, and gives them again on the next
        // frame.
        const float v = hash01(12.9898f * fj + 78.233f) * 300.0f + 620.0f;
        const float y = wrapped_fall(hash01(12.9898f * fj + 156.466f) * Hh, v, w.common.clock, Hh);
        // The column shifts right by 0.1 per unit of fall. The streak leans 1.4 over 12, nearly
        // the same slope, so it lies along its path.
        const float x = hash01(12.9898f * fj + 234.699f) * (w.common.width + 120.0f) - 60.0f + 0.1f * y;
        segment(m, x, y, x - 1.4f, y - 12.0f, 0.9f, drop);
    }
    // The tick changes ten times per unit of the clock, so a splash holds its place for that tenth
    // and then appears elsewhere.
    const float tick = static_cast<float>(std::floor(10.0 * w.common.clock));
    const float u = std::min(0.6f * rain, 1.0f);
    // The colour is already multiplied by its alpha u.
    const Rgba spray{0.8f * u, 0.88f * u, u, u};
    for (const Surface& s : w.common.surfaces) {
        if (!s.seen) continue;
        for (const Span& span : s.spans) {
            // One splash per 55 DIP of span at full rain: a span of 220 at rain 0.5 gets 2. The
            // fraction is dropped, so a short span may get none.
            const int n = tx::saturate_cast<int>((span.x1 - span.x0) / 55.0f * rain);
            for (int j = 0; j < n; ++j) {
                // The span's start is part of the hash, so spans of the same length do not splash
                // in the same pattern.
                const float sx = span.x0 + (span.x1 - span.x0) *
                                               hash01((0.37f * static_cast<float>(j) + tick) * 12.9898f + 78.233f * span.x0);
                segment(m, sx, s.y - 2.0f, sx - 2.0f, s.y - 5.0f, 0.7f, spray);
                segment(m, sx, s.y - 2.0f, sx + 2.0f, s.y - 5.0f, 0.7f, spray);
            }
        }
    }
}

// The bolt is rebuilt on each frame from bolt_seed, so its shape holds still while the strength
// changes. A new seed is what gives a new shape.
void draw_lightning(Mesh& m, const World& w) {
    const float L = w.lightning;
    if (!(L > 0.0f)) return;
    const Rgba sky{0.85f, 0.9f, 1.0f, 1.0f};
    screen_quad(m, w.common.width, w.common.height, times(std::min(0.35f * L, 1.0f), sky), times(std::min(0.2f * L, 1.0f), sky));
    const Rgba glow = times(std::min(0.35f * L, 1.0f), Rgba{0.7f, 0.8f, 1.0f, 1.0f});
    const Rgba core = times(std::min(L, 1.0f), Rgba{1.0f, 1.0f, 1.0f, 1.0f});
    const Rgba branch = times(std::min(0.8f * L, 1.0f), Rgba{0.95f, 0.97f, 1.0f, 1.0f});
    const float seed = 12.9898f * w.bolt_seed;
    Vec2 prev{w.bolt_x, -10.0f};
    for (int k = 1; k <= 11; ++k) {
        const float fk = static_cast<float>(k);
        // Each joint lies at most 35 to the side of the one before, and the joints are evenly
        // spaced in height: a ground_y of 660 puts one every 60. The eleventh lands exactly on the
        // ground.
        const Vec2 next{prev.x + (hash01(78.233f * fk + seed) - 0.5f) * 70.0f, fk / 11.0f * w.common.ground_y};
        segment(m, prev.x, prev.y, next.x, next.y, 7.0f, glow);
        segment(m, prev.x, prev.y, next.x, next.y, 2.4f, core);
        if (k == 4 || k == 7) {
            // Adding 9 gives the hash the numbers 13 and 16, beyond the 11 used for joints, so a
            // branch's side is not tied to the bend of a joint.
            const float d = hash01(78.233f * (fk + 9.0f) + seed) > 0.5f ? 60.0f : -60.0f;
            segment(m, next.x, next.y, next.x + d, next.y + 90.0f, 1.4f, branch);
        }
        prev = next;
    }
}

// Built like the rain, on the same wrapped fall and hashed columns, but slower: 40 to 95 per unit
// of the clock against 620 to 920.
void draw_ash(Mesh& m, const World& w) {
    const float dark = w.darkness;
    if (!(dark >= 0.05f)) return;
    const int n = weather_count(w.common.inputs.power_factor, dark, 130.0f);
    const float Hh = w.common.height + 60.0f;
    const Rgba ember = times(std::min(0.8f * dark, 1.0f), Rgba{1.0f, 0.5f, 0.15f, 1.0f});
    const Rgba grey = times(std::min(0.55f * dark, 1.0f), Rgba{0.55f, 0.52f, 0.5f, 1.0f});
    for (int j = 0; j < n; ++j) {
        const float fj = static_cast<float>(j);
        const float v = hash01(12.9898f * fj + 78.233f) * 55.0f + 40.0f;
        const float y = wrapped_fall(hash01(12.9898f * fj + 156.466f) * Hh, v, w.common.clock, Hh);
        // The flake's own number shifts the phase of the sway, so neighbours do not swing
        // together.
        const float x = hash01(12.9898f * fj + 234.699f) * (w.common.width + 120.0f) - 60.0f + 14.0f * wave(fj + 0.7 * w.common.clock);
        // The number decides which flakes glow, so a flake stays what it is from frame to frame.
        // Of 130 flakes, 17 are embers.
        if (j % 8 == 0) {
            solid_disc(m, x, y, 1.2f, ember, 6);
        } else {
            const float r = 1.0f + 1.6f * hash01(12.9898f * fj + 391.165f);
            ellipse(m, x, y, r, 0.65f * r, tx::clock_angle(fj + 0.7 * w.common.clock), grey, 6);
        }
    }
}

}  // namespace fernith
