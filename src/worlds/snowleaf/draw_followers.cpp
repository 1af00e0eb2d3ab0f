// The little figures that trot out after a departing yeti: stockings, curled shoes, a zigzag
// tunic, a waving arm and a floppy hat, mirrored by their walking direction.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// These three wrappers split a Vec2 into the coordinates the tx calls take and hand on the pen's
// outline, so the drawing code below deals only in points.
void seg(Pen p, Vec2 a, Vec2 b, float w, Rgba c) { tx::push_segment(p.mesh, p.outline, a.x, a.y, b.x, b.y, w, c); }
void tri(Pen p, Vec2 a, Vec2 b, Vec2 c, Rgba colour) {
    tx::push_triangle(p.mesh, p.outline, vtx(a, colour), vtx(b, colour), vtx(c, colour));
}
void dot(Pen p, Vec2 at, float r, Rgba c, int n) { tx::push_disc(p.mesh, p.outline, at.x, at.y, r, c, c, n); }

void follower(Pen p, const Follower& f, float night, double clock) {
    // A negative scale mirrors the figure about f.x, because each horizontal offset is a multiple
    // of s or k. Heights and stroke widths carry no scale, so its size only stretches the figure
    // sideways.
    const float s = f.scale, x = f.x, k = 0.9f * s;
    const float L = wave(TWO_PI * static_cast<double>(f.step_phase));
    const float b = std::fabs(wave(2.0 * TWO_PI * static_cast<double>(f.step_phase)));
    // b is never negative, so the bob only lifts the body above f.y.
    const float yb = f.y - 1.8f * b;
    // The outfit by the parity of the variant's whole part; a variant that is not a number
    // counts as even.
    const double whole = std::isfinite(f.variant) ? std::trunc(static_cast<double>(f.variant)) : 0.0;
    // The fabs matters because fmod keeps the sign: a variant of -3.7 truncates to -3, and
    // fmod(-3, 2) would give -1 and miss the test.
    const bool odd = std::fmod(std::fabs(whole), 2.0) == 1.0;
    const Rgba red = lit(0.82f, 0.12f, 0.14f, night), green = lit(0.12f, 0.55f, 0.24f, night);
    const Rgba T = odd ? green : red, U = odd ? red : green;
    const Rgba white = lit(0.96f, 0.96f, 0.96f, night), brown = lit(0.22f, 0.12f, 0.08f, night);
    const Rgba skin = lit(0.98f, 0.79f, 0.62f, night);

    for (const float side : {1.0f, -1.0f}) {  // the near leg, then the far one with the swing reversed
        const float l = side * L;
        const Vec2 knee{x + (2.0f - 3.0f * l) * k, yb - 4.5f};
        // Only the leg with a positive l, whose ankle is behind the body, lifts its foot: l = 1
        // puts the ankle 4.5 above yb, while l = 0 or less leaves it at 0.9.
        const Vec2 ankle{x - 7.0f * l * k, yb - 0.9f * (1.0f + 4.0f * std::max(l, 0.0f))};
        seg(p, {x - side * 1.44f * s, yb - 8.1f}, knee, 2.7f, T);
        seg(p, knee, ankle, 2.16f, white);
        const Vec2 toe{ankle.x + 4.0f * s, ankle.y};
        seg(p, ankle, toe, 2.34f, brown);
        seg(p, toe, {ankle.x + 6.0f * s, ankle.y - 3.0f}, 1.08f, brown);
    }
    // The darker far arm goes in before the tunic, so that the tunic overlaps its shoulder end.
    seg(p, {x - k, yb - 15.3f}, {x - (7.0f + 3.0f * L) * k, yb + (2.0f * L - 12.0f) * 0.9f}, 2.16f, shade(0.75f, U));
    tri(p, {x + 0.5f * k, yb - 18.9f}, {x - 7.0f * k, yb - 6.75f}, {x + 7.0f * k, yb - 6.75f}, U);
    // Each row holds a zigzag tooth's left, right and lowest x in units of k. The four teeth meet
    // edge to edge from -7 to 7, and they start 0.45 above the tunic's lower edge so that no gap
    // shows.
    constexpr float HEM[4][3] = {{-7.0f, -3.5f, -5.3f}, {-3.5f, 0.0f, -1.8f}, {0.0f, 3.5f, 1.7f}, {3.5f, 7.0f, 5.2f}};
    for (const auto& h : HEM) tri(p, {x + h[0] * k, yb - 7.2f}, {x + h[1] * k, yb - 7.2f}, {x + h[2] * k, yb - 4.32f}, U);
    seg(p, {x - 4.2f * k, yb - 10.35f}, {x + 4.2f * k, yb - 10.35f}, 1.62f, brown);
    dot(p, {x + k, yb - 10.35f}, 1.08f, lit(1.0f, 0.82f, 0.25f, night), 6);
    // The variant shifts the phase, so followers with different variants wave out of step.
    const float wv = 1.6f * wave(static_cast<double>(f.variant) + 22.0 * clock);
    const Vec2 hand{x + (9.0f + wv) * k, yb + (0.5f * wv - 26.0f) * 0.9f};
    seg(p, {x + 1.5f * k, yb - 15.3f}, hand, 2.16f, U);
    dot(p, hand, 1.62f, skin, 10);
    tri(p, {x - 2.25f * s, yb - 24.3f}, {x - 9.5f * k, yb - 26.55f}, {x - 2.8f * k, yb - 21.15f}, shade(0.92f, skin));
    tx::push_disc(p.mesh, p.outline, x + k, yb - 22.5f, 4.68f, skin, shade(0.9f, skin), 16);
    dot(p, {x + 3.2f * k, yb - 23.04f}, 0.81f, brown, 6);
    seg(p, {x + 1.4f * k, yb - 25.38f}, {x + 4.8f * k, yb - 24.21f}, 0.9f, brown);
    dot(p, {x + 3.0f * k, yb - 20.61f}, 1.17f, lit(0.95f, 0.4f, 0.4f, night, 0.55f), 6);
    // The hat's tip nods with the stride through L: 30.6 above yb at L = 0 and 28.8 above at L =
    // 1. The bobble below uses the same point and has to stay on it.
    const float tip = yb + (2.0f * L - 34.0f) * 0.9f;
    tri(p, {x - 4.8f * k, yb - 25.65f}, {x + 6.0f * k, yb - 25.65f}, {x - 0.5f * k, yb - 34.2f}, U);
    tri(p, {x - 4.8f * k, yb - 25.65f}, {x - 12.0f * k, tip}, {x - 0.5f * k, yb - 34.2f}, shade(0.85f, U));
    seg(p, {x - 5.0f * k, yb - 25.74f}, {x + 6.2f * k, yb - 25.74f}, 2.34f, lit(0.97f, 0.97f, 0.98f, night));
    dot(p, {x - 12.0f * k, tip}, 1.98f, lit(0.98f, 0.98f, 1.0f, night), 10);
}

}  // namespace

// Followers with a negative distance are passed over. The rest are drawn in list order, so a later
// one overlaps an earlier one.
void draw_followers(Pen p, const World& w, float night) {
    for (const Follower& f : w.followers)
        if (!(f.distance < 0.0f)) follower(p, f, night, w.common.clock);
}

}  // namespace snowleaf
