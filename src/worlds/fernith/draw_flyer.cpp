// The Pteranodon: two flapping wings in flight, folded wings on a perch or the ground. It has
// no shadow, no sleep fade and no pose of its own.
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

constexpr Colour NEAR_MEMBRANE{0.7f, 0.56f, 0.8f, 1.0f};
constexpr Colour FAR_MEMBRANE{0.54f, 0.416f, 0.7f, 1.0f};
constexpr Colour WING_EDGE{0.92f, 0.7f, 0.78f, 1.0f};

Vec2 mid(Vec2 a, Vec2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Points go through the frame but widths do not, so the widths are scaled by hand. The last ribbon
// argument reports a mirrored body, since facing left swaps the two sides of the line.
void flyer_body(Mesh& m, float o, const BodyFrame& f, const DinoPalette& p, const Vec2 (&local)[4], const float (&w)[4]) {
    Vec2 pts[4];
    float W[4];
    Rgba A[4], C[4], B[4];
    for (int i = 0; i < 4; ++i) {
        pts[i] = f.at(local[i]);
        W[i] = w[i] * f.scale;
        A[i] = ink(p.back);
        C[i] = ink(p.flank);
        B[i] = ink(p.belly);
    }
    tx::push_ribbon(m, o, pts, W, A, C, B, f.facing < 0.0f);
}

}  // namespace

void draw_flyer_wing(Mesh& m, float o, const BodyFrame& f, const DinoPalette& p, Colour membrane, Colour edge,
                     float flap, bool far) {
    const Figure fig{m, o, f};
    // The far wing is moved forward by 2 units, by 1 at the shoulder and 4 at the tip, so it shows
    // beside the near one.
    const float g = far ? 2.0f : 0.0f;
    // The flap lifts the points by different amounts: the tip P2 by 40 per unit, P1 and P3 by 22,
    // and P0 and P5 not at all. At flap 0.5 the tip stands at 33, at -0.5 it hangs at -7.
    const Vec2 P0{2.0f + g / 2.0f, 3.0f}, P1{-6.0f + g, 19.0f + 22.0f * flap}, P2{-30.0f + 2.0f * g, 13.0f + 40.0f * flap},
        P3{-26.0f + g, 6.0f + 22.0f * flap}, P4{-30.0f + g, 1.0f + 6.0f * flap}, P5{-15.0f + g, -3.0f},
        W{-2.0f + g, 10.0f + 8.0f * flap};
    const Rgba root = ink(tx::mix(membrane, {0.3f, 0.2f, 0.55f, 1.0f}, 0.45f));
    const Rgba skin = ink(membrane);
    const Rgba rim = ink(tx::mix(edge, membrane, 0.3f));
    auto v = [&](Vec2 local, Rgba c) {
        const Vec2 s = f.at(local);
        return tx::vertex(s.x, s.y, c);
    };
    // The membrane is a fan around the shoulder P0. Neighbouring triangles repeat the colour of
    // their shared corner, so the shading runs across without a seam.
    tx::push_triangle(m, o, v(P0, root), v(P1, skin), v(P2, rim));
    tx::push_triangle(m, o, v(P0, root), v(P2, rim), v(P3, skin));
    tx::push_triangle(m, o, v(P0, root), v(P3, skin), v(P4, rim));
    tx::push_triangle(m, o, v(P0, root), v(P4, rim), v(P5, root));
    const Rgba mark = ink(p.mark);
    // The arm bones hand on their end widths, 2.0 at W and 1.6 at P1, so the joints show no step.
    fig.taper(P0, W, 2.6f, 2.0f, mark, mark);
    fig.taper(W, P1, 2.0f, 1.6f, mark, mark);
    fig.taper(P1, P2, 1.6f, 0.6f, mark, ink(tx::mix(p.mark, p.back, 0.4f)));
    fig.segment(P1, P3, 0.55f, ink(p.mark, 0.5f));
    fig.segment(P1, P4, 0.55f, ink(p.mark, 0.5f));
    fig.segment(P0, P3, 0.5f, ink(p.mark, 0.35f));
    const Rgba scallop = ink(edge, 0.3f);
    for (const auto& [A, B] : {std::pair{P2, P3}, std::pair{P3, P4}, std::pair{P4, P5}}) {
        const Vec2 c = mid(A, B);
        // The middle of each trailing edge is pulled 8% of the way from A towards the shoulder,
        // which makes the hem look scalloped. For P2 and P3 at flap 0 on the near wing, the
        // midpoint (-28, 9.5) moves to (-25.4, 8.7).
        const Vec2 M{c.x + 0.08f * (P0.x - A.x), c.y + 0.08f * (P0.y - A.y)};
        fig.segment(A, M, 0.9f, scallop);
        fig.segment(M, B, 0.9f, scallop);
    }
}

void draw_flyer_head(Mesh& m, float o, float growth, const BodyFrame& f, const DinoPalette& p, Vec2 head, bool flying) {
    const Figure fig{m, o, f};
    const float J = head_factor(growth);
    // The neck is measured back from the head, so moving the head carries the neck with it; its
    // lower end has to land inside the body ribbon.
    const Vec2 neck[] = {{head.x - 8.0f, head.y - 6.0f}, {head.x - 3.0f, head.y - 2.0f}, head};
    const float neck_widths[] = {5.0f, 3.6f, 3.0f};
    draw_limb(m, o, f, neck, neck_widths, p.flank, p.belly);
    const float a = flying ? -0.1f : 0.0f;
    const HeadFrame hf = head_frame(head, a, J);
    fig.ellipse(hf.point(1.0f, 0.0f), 4.8f * J, 3.4f * J, a, ink(tx::mix(p.back, p.flank, 0.5f)), 12);
    fig.taper(hf.point(3.0f, 0.8f), hf.point(23.0f, -0.5f), 3.6f * J, 0.7f, Rgba{0.86f, 0.76f, 0.54f, 1.0f},
              Rgba{0.76f, 0.64f, 0.42f, 1.0f});
    fig.segment(hf.point(4.0f, -1.0f), hf.point(17.0f, -1.3f), 0.7f, ink(p.mark, 0.45f));
    fig.triangle(hf.point(-1.0f, 2.6f), hf.point(-22.0f, 9.5f), hf.point(-3.0f, 0.2f), ink(p.accent));
    fig.triangle(hf.point(-1.0f, 1.0f), hf.point(-17.0f, 6.0f), hf.point(-5.0f, -1.0f),
                 ink(tx::mix(p.accent, p.mark, 0.35f), 0.9f));
    fig.segment(hf.point(-1.0f, 2.6f), hf.point(-22.0f, 9.5f), 0.8f, ink(tx::mix(p.accent, p.mark, 0.4f)));
    // The eye is placed and sized in screen units, hence f.at and the explicit f.scale. Its size
    // grows more slowly with J than the head does, since 0.8 of the factor is constant.
    draw_eye(m, o, f.at(hf.point(2.2f, 1.0f)), (0.8f + 0.4f * J) * 1.1f * f.scale, {1.0f, 0.85f, 0.25f, 1.0f}, f);
}

float flyer_flap(const Dino& d) {
    const float speed = std::sqrt(d.vx * d.vx + d.vy * d.vy);
    // Wings beat wider with speed and when climbing, which is negative vy because y grows
    // downwards. At speed 55 and vy -60 the amplitude is 0.62 + 0.14 + 0.05 = 0.81; it is capped
    // at 1.
    const float A = 0.62f + 0.28f * std::min(1.0f, speed / 110.0f) + 0.1f * std::min(1.0f, std::max(0.0f, -d.vy / 120.0f));
    return 0.2f + A * (wave(0.9 * d.gait) + 0.18f * wave(1.8 * d.gait));
}

// The pitch is limited to 0.24 rad, reached at a vy of 104 either way. The facing factor turns the
// sign with the body and takes the pitch through zero during a turn.
float flyer_pitch(const Dino& d) { return -0.6f * d.facing_smooth * tx::clampf(d.vy / 260.0f, -0.4f, 0.4f); }

void draw_flyer(Mesh& m, float o, const Dino& d, float x, float y, const DinoPalette& p, double t, float S) {
    const bool blink = blinking(d.id, t);
    const Rgba mark = ink(p.mark);
    if (d.state == DinoState::Fly) {
        const BodyFrame f = body_frame(x, y, d.facing_smooth, S, flyer_pitch(d), blink);
        const Figure fig{m, o, f};
        const float flap = flyer_flap(d);
        // The order gives depth: far wing, body, legs, head, near wing. Both wings share one flap
        // value so that they beat together.
        draw_flyer_wing(m, o, f, p, FAR_MEMBRANE, WING_EDGE, flap, true);
        flyer_body(m, o, f, p, {{-15.0f, -1.5f}, {-7.0f, 0.5f}, {3.0f, 1.5f}, {10.0f, 3.5f}}, {1.2f, 8.5f, 11.0f, 6.5f});
        fig.taper({-14.0f, -1.5f}, {-20.0f, -3.0f}, 2.0f, 0.6f, mark, mark);
        fig.taper({-6.0f, -2.0f}, {-10.0f, -8.0f}, 1.6f, 0.8f, mark, mark);
        draw_flyer_head(m, o, d.growth, f, p, {10.5f, 4.5f}, true);
        draw_flyer_wing(m, o, f, p, NEAR_MEMBRANE, WING_EDGE, flap, false);
        return;
    }
    const BodyFrame f = body_frame(x, y, d.facing_smooth, S, 0.0f, blink);
    const Figure fig{m, o, f};
    // Breathing moves the body height between about 12.7 and 13.3. The leg tops follow B while the
    // feet stay at 0.5, so the animal does not slide on its perch.
    const float B = 13.0f + 0.3f * wave(1.3 * t + static_cast<double>(d.id));
    fig.taper({-1.0f, B - 3.0f}, {-2.0f, 0.5f}, 2.6f, 1.6f, mark, mark);
    fig.taper({3.0f, B - 3.0f}, {3.5f, 0.5f}, 2.6f, 1.6f, ink(tx::mix(p.mark, p.back, 0.4f)), mark);
    flyer_body(m, o, f, p, {{-13.0f, B - 2.0f}, {-5.0f, B + 1.0f}, {3.0f, B + 3.0f}, {8.0f, B + 9.0f}},
               {1.0f, 6.5f, 9.0f, 5.5f});
    // The folded wing lies over the body. Its two triangles share the edge from (3, B + 5) to
    // (-24, B - 4), and the line drawn last covers that seam.
    fig.triangle({3.0f, B + 5.0f}, {-24.0f, B - 4.0f}, {-9.0f, B - 3.0f}, ink(NEAR_MEMBRANE));
    fig.triangle({3.0f, B + 5.0f}, {-24.0f, B - 4.0f}, {-14.0f, B + 4.0f}, Rgba{0.7092f, 0.5544f, 0.7128f, 0.9f});
    fig.segment({3.0f, B + 5.0f}, {-24.0f, B - 4.0f}, 1.2f, ink(p.mark, 0.9f));
    draw_flyer_head(m, o, d.growth, f, p, {8.0f, B + 10.0f}, false);
}

}  // namespace fernith
