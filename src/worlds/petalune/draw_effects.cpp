// What the ninjas and the plays leave in the air: shuriken with their trails, the parade's
// masks, impact rings, sword streaks and the petal storm's wash.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {

// A stuck star returns before the trail code, so nothing below concerns it. Its opacity stays at 1
// until 1.5 s of STICK_TIME remain, then falls in a line: with 0.75 s left it is 0.5.
void draw_flying_shuriken(Mesh& m, float outline, const Shuriken& s) {
    if (s.stuck) {
        draw_shuriken(m, outline, s.pos.x, s.pos.y, 5.0f, s.spin, tx::clamp01((STICK_TIME - s.stuck_time) / 1.5f));
        return;
    }
    draw_shuriken(m, outline, s.pos.x, s.pos.y, 5.0f, s.spin, 1.0f);
    // Only a star that never stuck trails; one that fell out of a frame does not.
    if (s.stuck_time != 0.0f) return;
    // The divisor is held at 1 or more, so a star at rest gives a zero vector instead of a
    // division by zero, and one slower than 1 gets a proportionally shorter trail.
    const Vec2 u = s.vel * (1.0f / std::max(tx::length(s.vel), 1.0f));
    const Vec2 from = s.pos - 26.0f * u;
    tx::push_tapered_segment(m, outline, from.x, from.y, s.pos.x, s.pos.y, 0.2f, 1.8f, CLEAR,
                             premul(Colour{0.9f, 0.95f, 1.0f}, 0.7f));
}

void draw_marcher(Mesh& m, float outline, const Marcher& marcher, float night, double t) {
    const float x = marcher.x, y = marcher.y + 5.0f * std::sin(marcher.phase);
    // These numbers are already multiplied, as glow() would give for (0.55, 0.75, 1.0, 0.55) at
    // 0.35. Blue is above the opacity, so the halo adds light.
    tx::push_disc(m, outline, x, y + 30.0f, 22.0f, Rgba{0.1925f, 0.2625f, 0.35f, 0.1925f}, CLEAR, 24);
    tx::push_segment(m, outline, x, y + 14.0f, x, y + 24.0f, 0.8f, Rgba{0.16f, 0.16f, 0.24f, 0.8f});
    // The seed offsets the flicker, so marchers with different seeds burn out of step on the same
    // clock.
    draw_hanging_lantern(m, outline, x, y + 22.0f, 0.9f, 1.0f, 0.9f + 0.1f * std::sin(phase(6.0, t, marcher.seed)),
                         2.0f * std::sin(0.7f * marcher.phase));
    // Drawn last, so the face covers the halo and lantern where they overlap. The eyes' brightness
    // swings between 0.2 and 0.8, above the 0.05 at which their glow goes out.
    draw_mask(m, outline, x, y, 18.0f, marcher.kind,
              0.5f + 0.3f * std::sin(phase(4.0, t, marcher.seed)), 0.6f * sign_of(marcher.vx), night);
}

void draw_impact_ring(Mesh& m, float outline, const ImpactRing& ring) {
    // Clamping keeps the bases of both pow and sqrt from going negative.
    const float u = tx::clamp01(ring.age / 0.26f);
    const float k = std::pow(1.0f - u, 1.3f);
    // The square root puts most of the growth early: r starts at 0.55 size, is halfway at 1.1 size
    // when u is 0.25, and ends at 1.65 size.
    const float r = (0.55f + 1.1f * std::sqrt(u)) * ring.size;
    const float k1 = tx::clamp01(k);
    const float x = ring.x, y = ring.y;
    tx::push_disc(m, outline, x, y, 1.6f * r, glow(Colour{1.0f, 0.9f, 0.6f, 0.55f}, tx::clamp01(0.55f * k)), CLEAR, 24);

    const Rgba base = premul(Colour{1.0f, 1.0f, 0.95f}, k1);
    const Rgba tip = premul(Colour{1.0f, 0.78f, 0.3f}, tx::clamp01(0.7f * k));
    for (int j = 0; j < 12; ++j) {
        const float theta = tx::TWO_PI * static_cast<float>(j) / 12.0f + ring.angle;
        // Long thin spikes alternate with short broad ones.
        const bool long_spike = j % 2 == 0;
        const float length = (long_spike ? 1.15f : 0.6f) * r, half = 0.5f * (long_spike ? 0.2f : 0.28f) * r;
        const Vec2 d{std::cos(theta), std::sin(theta)}, side{-d.y, d.x};
        const Vec2 root = Vec2{x, y} + 0.12f * r * d;
        const Vec2 a = root + half * side, b = root - half * side, c = Vec2{x, y} + length * d;
        tx::push_triangle(m, outline, tx::vertex(a.x, a.y, base), tx::vertex(b.x, b.y, base), tx::vertex(c.x, c.y, tip));
    }
    // Drawn after the spikes to hide their blunt roots: at the start it reaches 0.34 r, while the
    // widest root corner lies about 0.18 r out.
    tx::push_disc(m, outline, x, y, 0.34f * r * (1.0f - 0.6f * u), premul(Colour{1.0f, 1.0f, 1.0f}, k1),
                  premul(Colour{1.0f, 0.95f, 0.7f}, k1), 12);

    // r grows as well, so the ring runs from 0.385 size to 3.63 size.
    const float radius = (0.7f + 1.5f * u) * r;
    const Rgba band = premul(Colour{1.0f, 0.95f, 0.8f}, tx::clamp01(0.6f * k));
    const tx::CirclePoints& c = tx::circle_points(22);
    // The last turn reads entry 22 of the circle, which has to repeat entry 0 for the ring to
    // close.
    for (int i = 0; i < 22; ++i)
        tx::push_segment(m, outline, x + radius * c.cos[i], y + radius * c.sin[i], x + radius * c.cos[i + 1],
                         y + radius * c.sin[i + 1], 0.2f + 1.6f * k, band);
}

void draw_slash_mark(Mesh& m, float outline, const SlashMark& slash) {
    const float u = tx::clamp01(slash.age / 0.35f);
    const float k = std::pow(1.0f - u, 1.4f);
    const float R = 26.0f + 14.0f * u, d = slash.direction;
    std::array<Vec2, 11> points;
    std::array<float, 11> widths;
    for (int j = 0; j < 11; ++j) {
        const float f = static_cast<float>(j) / 10.0f;
        // The arc spans 2.2 radians centred on slash.angle, and the sign of d decides from which
        // end it is traced.
        const float theta = slash.angle - 1.1f * d + 2.2f * d * f;
        points[j] = {slash.x + 0.75f * R * std::cos(theta) - 12.0f * d, slash.y + R * std::sin(theta)};
        // The sine brings both ends down to 0.2, while the middle starts at 5.2 and thins as k
        // falls.
        widths[j] = 0.2f + 5.0f * k * std::sin(tx::PI * f);
    }
    stroke(m, outline, points, widths, premul(Colour{1.0f, 1.0f, 1.0f}, tx::clamp01(k)),
           premul(Colour{0.8f, 0.9f, 1.0f}, tx::clamp01(0.7f * k)));
}

void draw_storm_tint(Mesh& m, float outline, float width, float height, float storm_timer) {
    if (!(storm_timer > 0.0f)) return;
    // The smaller of the two ramps wins: a timer of 1 or 13 gives 0.5, anything from 2 to 12 gives
    // 1, and past 14 the clamp gives 0.
    const float e = tx::clamp01(std::min(storm_timer / 2.0f, (14.0f - storm_timer) / 2.0f));
    const Colour pink{1.0f, 0.86f, 0.92f};
    const Rgba top = premul(pink, tx::clamp01(0.1f * e)), bottom = premul(pink, tx::clamp01(0.24f * e));
    const tx::Vertex tl = tx::vertex(0.0f, 0.0f, top), tr = tx::vertex(width, 0.0f, top);
    const tx::Vertex br = tx::vertex(width, height, bottom), bl = tx::vertex(0.0f, height, bottom);
    tx::push_triangle(m, outline, tl, tr, br);
    tx::push_triangle(m, outline, tl, br, bl);
}

}  // namespace petalune
