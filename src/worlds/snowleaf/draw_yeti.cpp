// The winter yeti: a round white-and-ice-blue creature with stubby legs, three-joint arms, a
// wobbling furry head and a face by its mood; it rocks as it walks, turns as it tumbles and
// fades with its presence.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

const Colour PINK{1.0f, 0.62f, 0.72f}, DARK{0.1f, 0.13f, 0.26f};

// The yeti is authored at 0.78 scale about its feet, lifted by its bob.
struct Design {
    // Only positions pass through at(). Radii and stroke widths do not, so the literals given for
    // them elsewhere are final sizes with 0.78 already applied: 0.4836 is 0.62 in design units. A
    // new size must be scaled by hand.
    float x, yb;
    Vec2 at(float a, float b) const { return {x + 0.78f * a, yb + 0.78f * b}; }
    Vec2 at(Vec2 q) const { return at(q.x, q.y); }
};

void seg(Pen p, Vec2 a, Vec2 b, float w, Rgba c) { tx::push_segment(p.mesh, p.outline, a.x, a.y, b.x, b.y, w, c); }
void dot(Pen p, Vec2 at, float r, Rgba c0, Rgba c1, int n) { tx::push_disc(p.mesh, p.outline, at.x, at.y, r, c0, c1, n); }
void oval(Pen p, Vec2 at, float rx, float ry, Rgba c, int n) {
    tx::push_ellipse(p.mesh, p.outline, at.x, at.y, rx, ry, 0.0f, c, n);
}

// The mouth by the mood: a dotted smile while it is closed, else open; one mood sticks the
// tongue out.
void draw_mouth(Pen p, const Design& D, const Yeti& y, float vr, float hy, float night) {
    const Rgba dark = lit(DARK, night);
    // Mood 1 raises the opening to at least 0.6, past the 0.5 limit below, so its mouth is open
    // whatever y.mouth says. Mood 3 takes the open branch at any value.
    const float m = y.mood == 1 ? std::max(y.mouth, 0.6f) : y.mouth;
    const Rgba pink = lit(PINK, night);
    if (m <= 0.5f && y.mood != 3) {
        const Rgba dots = lit(DARK, night, 0.95f);
        for (int j = -3; j <= 3; ++j) {
            const float fj = static_cast<float>(j);
            // The middle dot sits at hy + 6.8 and the end ones at hy + 5.2; b grows downwards, so
            // the row smiles.
            dot(p, D.at(vr + 3.4f * fj / 3.0f, hy + 5.2f + 1.6f * (1.0f - fj * fj / 9.0f)), 0.4836f, dots, dots, 6);
        }
    } else {
        // Half width and depth grow with the opening: at m = 1 they are 4.2 and 3.4. The rim is
        // flat on top and rounded below.
        const float a = 1.4f * m + 2.8f, d = 2.0f * m + 1.4f;
        const Vec2 rim[5] = {D.at(vr - a, hy + 5.0f), D.at(vr + a, hy + 5.0f), D.at(vr + 0.8f * a, hy + 5.0f + 0.7f * d),
                             D.at(vr, hy + 5.0f + d), D.at(vr - 0.8f * a, hy + 5.0f + 0.7f * d)};
        fan(p, D.at(vr, hy + 5.1f), rim, dark, dark);
        oval(p, D.at(vr, hy + 5.0f + 0.78f * d), 0.429f * a, 0.234f * d, pink, 8);
    }
    if (y.mood == 3) {
        const float d = 2.0f * m + 1.4f;
        // The tongue is centred 0.9 below the mouth's lowest point and drawn after it, so it hangs
        // over the lip.
        oval(p, D.at(vr + 0.8f, hy + 5.9f + d), 1.326f, 1.638f, pink, 8);
        seg(p, D.at(vr + 0.8f, hy + 6.0f + 0.8f * d), D.at(vr + 0.8f, hy + 7.3f + d), 0.273f,
            lit(0.85f, 0.4f, 0.5f, night, 0.7f));
    }
}

}  // namespace

void draw_yeti(Pen p, const Yeti& y, float night, double clock) {
    // Taken before anything is pushed, so the turn and fade at the end reach the whole yeti,
    // shadow included, and leave what was already in the mesh alone.
    const std::size_t start = p.mesh.size();
    // The strength of the gait: a speed of 15 gives half strength, and 30 or more gives the full
    // swing. At 0 the walking parts of the bob, the stride and the rocking all vanish.
    const float ws = clamp01(y.walk_speed / 30.0f);
    const float wph = TWO_PI * y.walk_phase;
    const float vo = std::sin(wph);
    const float bob = 0.5f * std::fabs(vo) * ws + 6.0f * std::fabs(wave(11.0 * clock + y.sway_phase)) * y.bounce;
    const float yb = y.y - bob;
    const float vr = 2.6f * y.lean + 0.15f * vo * ws;
    // Crouching squashes the body and lowers what rests on it. Standing, h is -17.8 and hy is
    // -32.5; at crouch 1, wn is 0.66 and they become about -14.1 and -25.3. The head moves down
    // but keeps its size.
    const float wn = 1.0f - 0.34f * y.crouch;
    const float h = -10.8f * wn - 7.0f, hy = h - 10.5f * wn - 4.2f;
    const Design D{y.x, yb};

    const Rgba fur = lit(0.98f, 0.99f, 1.0f, night), leg_fur = lit(0.9506f, 0.9603f, 0.97f, night);
    const Rgba shade_c = lit(0.74f, 0.85f, 0.97f, night), foot = lit(0.66f, 0.78f, 0.94f, night);
    const Rgba toe = lit(0.98f, 0.99f, 1.0f, night, 0.95f), belly = lit(1.0f, 1.0f, 1.0f, night, 0.75f);
    const Rgba dark = lit(DARK, night);

    // Placed from y.y rather than yb, the shadow stays on the ground while the body bobs, and
    // narrows as it rises: a bob of 6 takes 15 percent off its width.
    oval(p, {y.x, y.y + 0.6f}, 10.53f * (1.0f - 0.025f * bob), 2.028f, Rgba{0.011f, 0.0176f, 0.0352f, 0.22f}, 14);

    for (const float e : {-1.0f, 1.0f}) {
        // The legs run half a cycle apart. The foot is placed in scene coordinates from y.y, so it
        // does not follow the bob while the hip, placed through D, does; the max lets it rise from
        // the ground but not sink below it.
        const float q = e < 0.0f ? wph : wph + PI;
        const Vec2 F{y.x + 0.78f * (4.6f * e + 2.2f * y.facing * ws * std::cos(q)),
                     y.y - 2.028f - 1.404f * ws * std::max(std::sin(q), 0.0f)};
        const Vec2 leg[2] = {D.at(4.2f * e + 0.4f * vr, -9.5f), {F.x, F.y - 0.39f}};
        const float widths[2] = {6.708f, 5.772f};
        stroke(p, leg, widths, leg_fur, shade_c);
        oval(p, F, 3.666f, 2.418f, foot, 12);
        for (const float dx : {-1.482f, 0.0f, 1.482f}) dot(p, {F.x + dx, F.y - 0.39f}, 0.663f, toe, toe, 6);
    }

    {  // the body, its edge scalloped and rippling like fur
        std::array<Vec2, 26> rim;
        for (int k = 0; k < 26; ++k) {
            const float th = TWO_PI * static_cast<float>(k) / 26.0f;
            // Long and short radii alternate to form the tufts. The count of points must stay
            // even, here and for the head, or two long ones would meet where the rim closes.
            const float r = (k % 2 == 0 ? 1.05f : 0.98f) + 0.012f * wave(0.8 * k + 1.5 * clock + y.sway_phase);
            rim[k] = D.at(12.8f * r * std::cos(th) + 0.6f * vr, 11.8f * wn * r * std::sin(th) + h);
        }
        fan(p, D.at(0.6f * vr, h), rim, fur, shade_c);
    }
    oval(p, D.at(0.6f * vr, h + 2.4f * wn), 6.24f, 5.928f * wn, belly, 14);

    const Rgba pad = lit(PINK, night, 0.55f);
    for (const float e : {-1.0f, 1.0f}) {
        // hands holds an x, y pair for the left hand at 0 and for the right at 2, in design units.
        const std::size_t i = e < 0.0f ? 0 : 2;
        const Vec2 S{0.6f * vr + 10.2f * e, h - 1.5f * wn};
        Vec2 T{y.hands[i], y.hands[i + 1] + 1.7f * y.crouch};
        const Vec2 d = T - S;
        const float n = std::max(tx::length(d), 0.01f);
        // The reach is capped at 15 design units while the direction is kept: a hand 20 away is
        // pulled in by a factor of 0.75.
        if (n > 15.0f) T = S + (15.0f / n) * d;
        // The elbow is the midpoint pushed outwards and slightly down, so even a straight reach
        // shows a bend.
        const Vec2 E = 0.5f * (S + T) + Vec2{1.5f * e, 1.0f};
        const Vec2 arm[3] = {D.at(S), D.at(E), D.at(T)};
        const float widths[3] = {5.616f, 5.148f, 4.68f};
        stroke(p, arm, widths, fur, shade_c);
        const Vec2 hand = D.at(T);
        dot(p, hand, 2.886f, fur, fur, 10);
        dot(p, {hand.x, hand.y + 0.702f}, 1.17f, pad, pad, 6);
    }

    // Drawn after the arms and before the head, so the ball covers hands held in front of the
    // belly.
    if (y.held_ball > 0.1f) {
        const Vec2 at = D.at(0.6f * vr, h + wn);
        draw_snowball(p, at.x, at.y, 0.78f * y.held_ball, 3.0f + y.sway_phase, night, tx::clock_angle(0.5 * clock));
    }

    const Rgba inner_ear = lit(PINK, night, 0.8f);
    for (const float e : {-1.0f, 1.0f}) {
        // The ears come before the head, which hides their inner part; their centres lie just
        // inside its rim.
        const Vec2 ear = D.at(vr + 10.6f * e, hy - 3.8f);
        dot(p, ear, 2.73f, shade_c, shade_c, 10);
        dot(p, {ear.x, ear.y + 0.156f}, 1.56f, inner_ear, inner_ear, 10);
    }

    {  // the head, wider than tall, its rim wobbling
        std::array<Vec2, 28> rim;
        for (int k = 0; k < 28; ++k) {
            const float th = TWO_PI * static_cast<float>(k) / 28.0f;
            const float r = (k % 2 == 0 ? 1.045f : 0.985f) + 0.012f * wave(1.9 * clock + k + y.sway_phase);
            rim[k] = D.at(12.6f * r * std::cos(th) + vr, 10.4f * r * std::sin(th) + hy);
        }
        fan(p, D.at(vr, hy), rim, fur, shade_c);
    }
    for (int j = -1; j <= 1; ++j) {
        const float fj = static_cast<float>(j);
        // The tufts start inside the head's rim, 9.0 up against its 10.4, so their bases do not
        // show a gap.
        const Vec2 base = D.at(vr + 2.8f * fj, hy - 9.0f);
        const Vec2 tip = D.at(vr + 2.8f * fj + 0.8f * wave(2.0 * clock + j) + 1.4f * fj, hy - 14.2f);
        tx::push_triangle(p.mesh, p.outline, tx::vertex(base.x - 1.404f, base.y, fur), tx::vertex(base.x + 1.404f, base.y, shade_c),
                          vtx(tip, fur));
    }

    {  // eyes and cheeks by the mood
        const float blink = tx::clock_fract(y.sway_phase + 0.5 * clock) > 0.965f ? 0.12f : 1.0f;
        // Reads the raw y.mouth, not the value raised for mood 1. It passes 0.5 when the mouth is
        // above 0.925, and the eyes then squint in any mood but sleep.
        const float grin = clamp01((y.mouth - 0.85f) / 0.15f);
        const bool asleep = y.mood == 7, squint = !asleep && (y.mood == 5 || grin > 0.5f), beaming = y.mood == 6;
        const Rgba highlight = lit(1.0f, 1.0f, 1.0f, night), glint = lit(1.0f, 1.0f, 1.0f, night, 0.85f);
        const Rgba cheek = beaming ? Rgba{0.75f, 0.375f, 0.465f, 0.75f} : Rgba{0.5f, 0.25f, 0.31f, 0.5f};
        for (const float e : {-1.0f, 1.0f}) {
            const float ex = vr + 4.7f * e;
            if (asleep || squint) {
                // The two strokes meet lower in the middle for sleeping lids and higher in the
                // middle for a squint.
                const float side_y = asleep ? hy + 0.6f : hy + 1.5f, mid_y = asleep ? hy + 1.8f : hy - 0.9f;
                const float w = asleep ? 0.936f : 1.014f;
                seg(p, D.at(ex - 2.4f, side_y), D.at(ex, mid_y), w, dark);
                seg(p, D.at(ex, mid_y), D.at(ex + 2.4f, side_y), w, dark);
            } else {
                const float s6 = beaming ? 1.0f : 0.0f;
                const Vec2 c = D.at(ex + 0.8f * y.look - s6, hy + 0.8f + 0.8f * s6);
                oval(p, c, 1.833f, 2.184f * blink, dark, 12);
                // A blink flattens the eye to 0.12 of its height, too thin to hold the highlights,
                // so they are left out.
                if (blink > 0.5f) {
                    dot(p, {c.x - 0.624f, c.y - 0.78f}, 0.741f, highlight, highlight, 6);
                    dot(p, {c.x + 0.702f, c.y + 0.702f}, 0.39f, glint, glint, 6);
                }
            }
            dot(p, D.at(vr + 7.7f * e, hy + 3.9f), beaming ? 3.9f : 3.042f, cheek, CLEAR, 24);
        }
    }
    oval(p, D.at(vr, hy + 3.1f), 1.131f, 0.78f, lit(0.42f, 0.55f, 0.82f, night), 8);

    draw_mouth(p, D, y, vr, hy, night);

    if (y.mood == 7)  // sleep glyphs rising and drifting right, a third of a cycle apart
        for (int i = 0; i < 3; ++i) {
            // t is each glyph's age, 0 to 1: it climbs 20 design units, more than doubles in size
            // and fades from 0.9 to nothing, so it is invisible when it wraps round.
            const float t = clamp01(tx::clock_fract(0.5 * clock + i / 3.0));
            const Vec2 C = D.at(10.0f + 9.0f * t + static_cast<float>(i), -34.0f - 20.0f * t);
            const float s = 0.78f * (2.2f + 2.4f * t), A = clamp01(0.9f * (1.0f - t));
            const Rgba c{0.55f * A, 0.66f * A, 0.9f * A, A};
            seg(p, {C.x - s, C.y - s}, {C.x + s, C.y - s}, 0.624f, c);
            seg(p, {C.x + s, C.y - s}, {C.x - s, C.y + s}, 0.624f, c);
            seg(p, {C.x - s, C.y + s}, {C.x + s, C.y + s}, 0.624f, c);
        }

    // Tumbling turns the figure about a point near the middle of the body and replaces the walking
    // rock, which pivots at the feet by at most 0.012 radians. Both must follow the last push,
    // since they move vertices already in the mesh.
    if (std::fabs(y.tumble) > 0.001f)
        tx::turn_tail(p.mesh, start, y.tumble, {y.x, yb - 10.92f});
    else if (ws > 0.05f)
        tx::turn_tail(p.mesh, start, 0.012f * vo * ws, {y.x, y.y});
    if (y.presence < 0.999f) tx::fade_tail(p.mesh, start, clamp01(y.presence));
}

}  // namespace snowleaf
