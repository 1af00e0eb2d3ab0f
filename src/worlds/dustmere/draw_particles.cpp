// One particle by its kind: sand grains and streaks, puffs of dust, smoke and steam, sparks and
// embers, music notes, brawl stars, casings, tracers, flying hats and debris.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"
#include "worlds/dustmere/world.h"

namespace dustmere {
namespace {

// A streak from `length` behind the particle (along its velocity over `per`) up to it, fading
// to nothing at the tail.
void streak(Mesh& m, float outline, const Particle& p, float per, float length, float tail_w, float head_w, Rgba head) {
    // Dividing by per makes a unit direction when per is the speed: velocity (300, 400), per 500
    // and length 20 put the tail 12 left of and 16 above the particle. per must not be zero. A per
    // larger than the speed shortens the streak.
    const float tx0 = p.x - p.vx / per * length, ty0 = p.y - p.vy / per * length;
    tx::push_tapered_segment(m, outline, tx0, ty0, p.x, p.y, tail_w, head_w, CLEAR, head);
}

}  // namespace

// Tells how far from its position, on either axis, a particle's drawing can extend. The numbers
// are taken from the sizes in draw_particle, so a shape enlarged there needs its case raised here.
// The size counts by its absolute value.
float particle_reach(const Particle& p) {
    const float s = std::fabs(p.size);
    const float speed = std::fabs(p.vx) + std::fabs(p.vy);  // at least the length of the velocity
    // The DIP more in each covers the rounding of the vertices and the edge's smoothing.
    switch (p.kind) {
        case ParticleKind::BlownSand: return 23.1f + s;  // a streak of at most 22, or a disc
        // The puff swells to 1 + 1.6 = 2.6 times its size by the end of its life.
        case ParticleKind::DustPuff: return 2.6f * s + 1.0f;
        // The streak's length plus half its head width: 1.4 + 0.45 = 1.85 sizes. The extra 0.2
        // leaves room for the speed floor of 1 in the drawing and for the tail's width.
        case ParticleKind::SpilledSand: return 0.009f * speed + 1.85f * s + 1.2f;
        case ParticleKind::Smoke: return s + 1.0f;
        case ParticleKind::Spark: return 4.0f * s + 1.0f;
        case ParticleKind::Ember: return 2.6f * s + 1.0f;
        case ParticleKind::MusicNote: return 1.8f * s + 1.5f;
        case ParticleKind::Star: return s + 1.0f;
        case ParticleKind::Casing: return 3.1f;
        // Follows the streak's cap of 60. The 0.02 covers a slow tracer, whose speed is taken as
        // at least 1, and 0.9 of the 1.9 is half the head's width.
        case ParticleKind::Tracer: return std::min(0.018f * speed + 0.02f, 60.0f) + 1.9f;
        case ParticleKind::FlyingHat: return 21.2f * PERSON_SCALE + 1.0f;  // the widest brim, turned any way
        case ParticleKind::Debris: return 10.6f;                            // the boot's toe
    }
    return INFINITY;  // a kind byte past the list draws nothing anyway
}

void draw_particle(Mesh& m, float outline, const Particle& p, float night, float warmth) {
    // Life left, from 1 at birth to 0 at the end; an age past the life stays at 0.
    const float f = clamp01(1.0f - p.age / p.life);
    // Fade-in, complete at age one third. Blown sand and music notes use it; the other kinds
    // appear at once.
    const float a = std::min(3.0f * p.age, 1.0f);
    // Here s is the speed, not the size it stands for in particle_reach.
    const float s = std::sqrt(p.vx * p.vx + p.vy * p.vy);
    auto tinted = [&](float r, float g, float b) { return tint(rgb(r, g, b), night, warmth); };
    switch (p.kind) {
        case ParticleKind::BlownSand: {
            const Rgba c = tinted(0.88f, 0.72f, 0.48f);
            // Nearer depth means denser sand: 0.2 at depth 0 and 0.8 at depth 1. The life left
            // plays no part, so a grain does not dim toward its end.
            const float k = a * (0.6f * p.depth + 0.2f);
            // Above this speed a grain is a streak, which also keeps the division by s away from
            // zero. The length is 6.6 at the threshold and reaches its cap of 22 near speed 367.
            if (s > 110.0f) {
                streak(m, outline, p, s, std::min(0.06f * s, 22.0f), 0.2f, std::max(0.8f * p.size, 0.8f), at_alpha(c, clamp01(k)));
            } else {
                tx::push_disc(m, outline, p.x, p.y, p.size, at_alpha(c, clamp01(k)), at_alpha(c, clamp01(0.5f * k)), 6);
            }
            return;
        }
        case ParticleKind::DustPuff: {
            const Rgba c = p.style == 1   ? tinted(0.78f, 0.78f, 0.76f)
                           : p.style == 2 ? tinted(0.97f, 0.97f, 0.97f)
                                          : tinted(0.84f, 0.68f, 0.46f);
            // The puff spreads while it thins: halfway through life it is 1.8 times its size at
            // alpha 0.275.
            tx::push_disc(m, outline, p.x, p.y, p.size * (1.0f + 1.6f * (1.0f - f)), at_alpha(c, std::min(0.55f * f, 1.0f)),
                          CLEAR, 12);
            return;
        }
        case ParticleKind::SpilledSand: {
            // The floor of 1 keeps a resting grain from dividing by zero; its tail then falls on
            // its head.
            const float per = std::max(s, 1.0f);
            streak(m, outline, p, per, 0.009f * per + 1.4f * p.size, 0.3f, 0.9f * p.size,
                   at_alpha(tinted(0.9f, 0.74f, 0.48f), 0.95f));
            return;
        }
        case ParticleKind::Smoke:
            // Squaring f makes the smoke thin early: at half life the alpha is a quarter of 0.34.
            tx::push_disc(m, outline, p.x, p.y, p.size, at_alpha(tinted(0.22f, 0.21f, 0.22f), clamp01(0.34f * f * f)), CLEAR,
                          14);
            return;
        case ParticleKind::Spark:
            // The halo's alpha is below its red, so it brightens what is behind more than it hides
            // it.
            tx::push_disc(m, outline, p.x, p.y, 4.0f * p.size, times(std::min(0.5f * f, 1.0f), Rgba{1.0f, 0.7f, 0.25f, 0.55f}),
                          CLEAR, 24);
            dot(m, outline, p.x, p.y, p.size, Rgba{f, 0.92f * f, 0.6f * f, f});
            return;
        case ParticleKind::Ember: {
            tx::push_disc(m, outline, p.x, p.y, 2.6f * p.size, times(std::min(0.36f * f, 1.0f), Rgba{1.0f, 0.45f, 0.1f, 0.55f}),
                          CLEAR, 24);
            const float e = std::min(0.85f * f, 1.0f);
            tx::push_disc(m, outline, p.x, p.y, p.size, Rgba{e, 0.82f * e, 0.35f * e, e}, CLEAR, 12);
            return;
        }
        case ParticleKind::MusicNote: {
            // Holds until half the life is left, since 2f is capped at 1, then fades in step with
            // the rest.
            const Rgba c = at_alpha(tinted(1.0f, 0.88f, 0.5f), clamp01(a * std::min(2.0f * f, 1.0f)));
            tx::push_disc(m, outline, p.x, p.y, 0.5f * p.size, c, c, 8);
            const float sx = p.x + 0.45f * p.size, top = p.y - 1.8f * p.size;
            tx::push_segment(m, outline, sx, p.y, sx, top, 0.8f, c);
            // Even styles get a flag on the stem, odd ones a bare stem.
            if ((p.style & 1u) == 0) tx::push_segment(m, outline, sx, top, p.x + 1.3f * p.size, p.y - 1.1f * p.size, 0.9f, c);
            return;
        }
        case ParticleKind::Star: {
            // The burst is the kit's star (tips up), turned to the particle's angle.
            const std::size_t start = m.size();
            // The burst shrinks to 70 percent of its size as it fades.
            tx::push_star(m, outline, p.x, p.y, (0.7f + 0.3f * f) * p.size, 0.42f, Rgba{f, 0.96f * f, 0.5f * f, f},
                          Rgba{f, 0.72f * f, 0.2f * f, f});
            // Turns just the vertices pushed since start, about the particle's own position; start
            // must be read before the star is pushed, or the star stays unturned.
            tx::turn_tail(m, start, p.angle, {p.x, p.y});
            return;
        }
        case ParticleKind::Casing: {
            const float dx = 1.3f * std::cos(p.angle), dy = 1.3f * std::sin(p.angle);
            tx::push_segment(m, outline, p.x - dx, p.y - dy, p.x + dx, p.y + dy, 1.5f,
                             at_alpha(tinted(0.95f, 0.76f, 0.3f), std::min(f, 1.0f)));
            return;
        }
        case ParticleKind::Tracer: {
            const float per = std::max(s, 1.0f);
            // The length grows with speed up to 60, reached near speed 3333. Neither fade is
            // applied, so a tracer keeps its brightness as long as it is drawn.
            streak(m, outline, p, per, std::min(0.018f * per, 60.0f), 0.3f, 1.8f, Rgba{0.95f, 0.912f, 0.76f, 0.95f});
            return;
        }
        case ParticleKind::FlyingHat: {
            // Marks where the hat begins, so that the fade below leaves earlier vertices of the
            // mesh alone.
            const std::size_t start = m.size();
            const FlyingHatPoint frame = FlyingHatPoint::at(p.x, p.y, p.angle, PERSON_SCALE);
            draw_hat(m, outline, role_of(p.style), PointMap::of(frame), person_palette(role_of(p.style)), night, warmth, PERSON_SCALE);
            // Full until 1.2 before the end of life, then down evenly: 0.6 left gives half
            // strength.
            tx::fade_tail(m, start, clamp01((p.life - p.age) / 1.2f));
            return;
        }
        case ParticleKind::Debris: {
            const float c = std::cos(p.angle), sn = std::sin(p.angle);
            // Turns a local point by the particle's angle and moves it to its position; v counts
            // down, so the boot's shaft at -9 is above its sole at 1.
            auto at = [&](float u, float v) { return Vec2{p.x + u * c - v * sn, p.y + u * sn + v * c}; };
            // Style 0 is the boot; other styles give a pale stick with a round knob at its end.
            // Both are pushed at full strength, without a fade.
            if (p.style == 0) {
                const std::array<Vec2, 6> boot = {at(-3, -9), at(3, -9), at(3.5f, -3), at(9, -2), at(9.5f, 1), at(-4, 1)};
                fan(m, outline, at(2, -3), boot, tinted(0.46f, 0.28f, 0.14f), tinted(0.22f, 0.12f, 0.07f));
            } else {
                const Vec2 a0 = at(-9, 0), a1 = at(-2, 0), knob = at(1, 0);
                tx::push_segment(m, outline, a0.x, a0.y, a1.x, a1.y, 5.0f, tinted(0.9f, 0.88f, 0.8f));
                tx::push_disc(m, outline, knob.x, knob.y, 3.8f, tinted(0.92f, 0.7f, 0.55f), tinted(0.74f, 0.5f, 0.38f), 10);
            }
            return;
        }
    }
}

}  // namespace dustmere
