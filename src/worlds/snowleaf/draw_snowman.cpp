// The snowman: three balls, stick arms, buttons, a scarf, a face and a top hat that arrive
// one after another as it is built.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// A stage of the assembly: its share of grow from `start` over `span`, eased.
float stage(float grow, float start, float span) { return tx::smooth(clamp01((grow - start) / span)); }

constexpr Colour COAL{0.08f, 0.08f, 0.10f};
constexpr Colour TWIG{0.38f, 0.24f, 0.12f};
constexpr Colour SCARF{0.84f, 0.13f, 0.17f};
constexpr Colour HAT{0.10f, 0.10f, 0.13f};
constexpr Colour BAND{0.78f, 0.10f, 0.14f};

// The stick tapers from 2.2 wide at the shoulder to 1.0 at the hand. Two twig fingers then fork
// from the hand at -0.5 and +0.45 radians to the stick's own direction, so they follow the arm
// whichever way it points.
void arm(Pen p, Vec2 shoulder, Vec2 hand, float R1, Rgba twig) {
    tx::push_tapered_segment(p.mesh, p.outline, shoulder.x, shoulder.y, hand.x, hand.y, 2.2f, 1.0f, twig, twig);
    const float psi = std::atan2(hand.y - shoulder.y, hand.x - shoulder.x);
    for (const float turn : {-0.5f, 0.45f}) {
        const Vec2 tip{hand.x + 0.55f * R1 * std::cos(psi + turn), hand.y + 0.55f * R1 * std::sin(psi + turn)};
        tx::push_segment(p.mesh, p.outline, hand.x, hand.y, tip.x, tip.y, 1.0f, twig);
    }
}

}  // namespace

void draw_snowman(Pen p, float x, float y, float scale, const std::array<float, 3>& radii, float night, double time,
                  float seed, float grow) {
    // The stack is worked out from the ground up, and y grows downwards. The bottom ball's centre
    // is 0.92 of its radius above y, so it sinks slightly into the ground; each next centre is 0.8
    // of the two radii higher, so neighbouring balls overlap instead of just touching.
    const float R0 = radii[0] * scale, R1 = radii[1] * scale, R2 = radii[2] * scale;
    const float yb = y - 0.92f * R0;
    const float ym = yb - 0.8f * (R0 + R1);
    const float yh = ym - 0.8f * (R1 + R2);
    const float neck = yh + 0.88f * R2;
    // The stages overlap in grow: arms run from 0.1 to 0.5, scarf from 0.3 to 0.7, face from 0.45
    // to 0.8 and hat from 0.65 to 1.0. Only A and H also move geometry; scarf and face just switch
    // their parts on once past 0.01.
    const float A = stage(grow, 0.1f, 0.4f), scarf = stage(grow, 0.3f, 0.4f);
    const float face = stage(grow, 0.45f, 0.35f), H = stage(grow, 0.65f, 0.35f);
    const Rgba coal = lit(COAL, night);

    // The arms go into the mesh before the balls, so the middle ball covers the shoulder ends,
    // which lie inside it at 0.85 of R1.
    if (A > 0.01f) {
        const Rgba twig = lit(TWIG, night);
        const float wave_up = 0.55f + 0.28f * wave(1.8 * time + seed);
        arm(p, {x - 0.85f * R1, ym - 0.1f * R1}, {x - R1 * (1.0f + 1.5f * A), ym - R1 * (0.1f + 0.21f * A)}, R1, twig);
        // Both hands slide out from R1 to 2.5 R1 as A goes from 0 to 1, but this one also rises by
        // an amount that swings with time, so the snowman waves with one arm.
        arm(p, {x + 0.85f * R1, ym - 0.1f * R1}, {x + R1 * (1.0f + 1.5f * A), ym - R1 * (0.1f + 1.4f * A * wave_up)}, R1,
            twig);
    }

    draw_snowball(p, x, yb, R0, seed, night, 0.0f);
    draw_snowball(p, x, ym, R1, seed + 3.0f, night, 1.0f);
    draw_snowball(p, x, yh, R2, seed + 6.0f, night, 2.0f);

    // Buttons, eyes and mouth coals have a smallest size, so they stay visible on a tiny snowman.
    const float b = std::max(0.11f * R1, 1.0f);
    for (const float dy : {-0.5f * R1, 0.0f, 0.5f * R1})
        tx::push_disc(p.mesh, p.outline, x + 0.5f, ym + dy, b, coal, coal, tx::disc_segments(b));

    if (scarf > 0.01f) {
        const Rgba red = lit(SCARF, night);
        const Vec2 band[3] = {{x - 0.95f * R2, neck - 0.5f}, {x, neck + 0.28f * R2}, {x + 0.95f * R2, neck - 0.5f}};
        const float widths[3] = {0.52f * R2, 0.52f * R2, 0.52f * R2};
        stroke(p, band, widths, red, shade(0.7f, red));
        const Rgba stripe = lit(1.00f, 0.92f, 0.85f, night, 0.85f);
        for (const float dx : {-0.6f * R2, 0.0f, 0.6f * R2})
            tx::push_segment(p.mesh, p.outline, x + dx, neck - 0.1f * R2, x + dx + 0.2f * R2, neck + 0.2f * R2, 0.14f * R2,
                             stripe);
        const Vec2 a{x + 0.3f * R2, neck + 0.1f * R2}, bb{x + 0.85f * R2, neck + 0.1f * R2};
        // Of the hanging end's four corners only c sways, by a fixed 0.5 that does not grow with
        // scale. Both triangles share the edge from a to c, so no gap opens as it moves.
        const Vec2 c{x + 0.95f * R2 + 0.5f * wave(2.0 * time + seed), neck + 1.9f * R2}, d{x + 0.4f * R2, neck + 1.9f * R2};
        const Rgba end = shade(0.8f, red);
        tx::push_triangle(p.mesh, p.outline, vtx(a, red), vtx(bb, red), vtx(c, end));
        tx::push_triangle(p.mesh, p.outline, vtx(a, red), vtx(c, end), vtx(d, end));
    }

    if (face > 0.01f) {
        // One blink per 2.5 units of time, shut for the last twentieth of the cycle; the seed
        // keeps several snowmen from blinking together.
        const float blink = tx::clock_fract(0.4 * time + seed) > 0.95f ? 0.2f : 1.0f;
        const float e = std::max(0.13f * R2, 0.9f);
        for (const float side : {-1.0f, 1.0f})
            tx::push_ellipse(p.mesh, p.outline, x + side * 0.36f * R2, yh - 0.22f * R2, e, e * blink, 0.0f, coal, 8);
        tx::push_triangle(p.mesh, p.outline, tx::vertex(x + 0.4f, yh - 0.12f * R2, lit(1.00f, 0.62f, 0.15f, night)),
                          tx::vertex(x + 0.4f, yh + 0.12f * R2, lit(0.90f, 0.40f, 0.05f, night)),
                          tx::vertex(x + 0.95f * R2, yh + 0.14f * R2, lit(0.90f, 0.42f, 0.05f, night)));
        const float m = std::max(0.085f * R2, 0.8f);
        for (int k = -3; k <= 3; ++k) {
            // t runs from -1 to 1 over seven coals. The middle one hangs 0.62 R2 below the head's
            // centre and the end ones 0.36 R2, which curves the row into a smile.
            const float t = static_cast<float>(k) / 3.0f;
            tx::push_disc(p.mesh, p.outline, x + 0.4f + 0.52f * R2 * t, yh + (0.62f - 0.26f * t * t) * R2, m, coal, coal,
                          tx::disc_segments(m));
        }
        // The colour is already multiplied by its alpha: 1.0, 0.45, 0.45 at 0.22.
        const Rgba cheek{0.22f, 0.099f, 0.099f, 0.22f};
        for (const float side : {-1.0f, 1.0f})
            tx::push_disc(p.mesh, p.outline, x + side * 0.62f * R2, yh + 0.3f * R2, 0.38f * R2, cheek, CLEAR, 24);
    }

    if (H > 0.01f) {
        // The hat falls into place: at H = 0.5 it is still 2.5 R2 too high, and at H = 1 the brim
        // rests 0.86 R2 above the head's centre.
        const float yt = yh - 0.86f * R2 - 5.0f * (1.0f - H) * R2;
        const Rgba hat = lit(HAT, night);
        tx::push_ellipse(p.mesh, p.outline, x, yt, 1.15f * R2, 0.26f * R2, 0.0f, hat, 16);
        const Rgba crown_top = shade(1.4f, hat);
        quad(p, tx::vertex(x - 0.72f * R2, yt, hat), tx::vertex(x + 0.72f * R2, yt, hat),
             tx::vertex(x + 0.66f * R2, yt - 1.05f * R2, crown_top), tx::vertex(x - 0.66f * R2, yt - 1.05f * R2, crown_top));
        tx::push_ellipse(p.mesh, p.outline, x, yt - 1.05f * R2, 0.66f * R2, 0.18f * R2, 0.0f, shade(1.5f, hat), 14);
        const Rgba band = lit(BAND, night);
        // The band narrows with the crown and stays just inside its edges, so a change to the
        // crown's slope needs these widths changed too.
        quad(p, tx::vertex(x - 0.71f * R2, yt - 0.08f * R2, band), tx::vertex(x + 0.71f * R2, yt - 0.08f * R2, band),
             tx::vertex(x + 0.69f * R2, yt - 0.38f * R2, band), tx::vertex(x - 0.69f * R2, yt - 0.38f * R2, band));
    }
}

}  // namespace snowleaf
