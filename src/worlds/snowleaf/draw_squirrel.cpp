// The autumn squirrel: a bushy tail, a round body and head, running level or sitting up with a
// nut, drawn in its own frame, mirrored by its facing and enlarged by 1.35.
#include <algorithm>
#include <initializer_list>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// The squirrel's frame: a forward, b down, turned by the pose angle and mirrored by the facing.
struct Body {
    Pen p;
    float X, Y, f, c, s;
    Vec2 at(float a, float b) const { return {X + f * (a * c - b * s), Y + a * s + b * c}; }
    Vec2 at(Vec2 q) const { return at(q.x, q.y); }
    void fan(Vec2 centre, std::initializer_list<Vec2> rim, Rgba c0, Rgba c1) const {
        std::array<Vec2, 9> pts;
        std::size_t n = 0;
        for (const Vec2 q : rim) pts[n++] = at(q);
        snowleaf::fan(p, at(centre), std::span<const Vec2>(pts.data(), n), c0, c1);
    }
    void limb(Vec2 a, Vec2 b, float w0, float w1, Rgba c) const {
        const Vec2 s0 = at(a), s1 = at(b);
        tx::push_tapered_segment(p.mesh, p.outline, s0.x, s0.y, s1.x, s1.y, w0, w1, c, c);
    }
    // A stroke through local points; its two sides keep their colours when the facing mirrors
    // the figure, so that a squirrel facing left is the mirror image of one facing right.
    template <std::size_t N>
    void tail(const std::array<Vec2, N>& local, const std::array<float, N>& widths, Rgba left, Rgba right) const {
        std::array<Vec2, N> pts;
        for (std::size_t i = 0; i < N; ++i) pts[i] = at(local[i]);
        if (f < 0.0f)
            stroke(p, pts, widths, right, left);
        else
            stroke(p, pts, widths, left, right);
    }
};

}  // namespace

void draw_squirrel(Pen p, const Squirrel& sq, float night, double clock) {
    const std::size_t start = p.mesh.size();
    const bool upright = sq.state == SquirrelState::Pause || sq.state == SquirrelState::Dig || sq.state == SquirrelState::Alert;
    const bool airborne = sq.state == SquirrelState::Airborne;
    const float A = upright ? -1.05f : (airborne ? -0.45f : 0.0f);
    const float f = sq.facing, X = sq.pos.x, Y = sq.pos.y;
    const Body B{p, X, Y, f, std::cos(A), std::sin(A)};
    // The phase runs with the distance covered as well as with time.
    const double P = 0.02 * X + clock;
    const float w = 1.5f * wave(3.0 * P), h = wave(14.0 * P);
    const bool running = !upright && !airborne;

    const Rgba fur = lit(0.66f, 0.36f, 0.17f, night), dark = lit(0.40f, 0.21f, 0.10f, night);
    const Rgba cream = lit(0.92f, 0.82f, 0.66f, night);

    B.tail<5>({{{-6, -4}, {-12 - 0.3f * w, -9}, {-13, -17}, {w - 9, -24}, {w - 3, -27}}}, {5, 8.5f, 10.5f, 9, 4.5f},
              shade(1.1f, fur), dark);
    B.tail<4>({{{-7, -5}, {-12.5f, -10}, {-13, -17}, {w - 9, -23}}}, {2, 3.4f, 4.2f, 3}, times(0.55f, cream), CLEAR);
    const Vec2 knee = running ? Vec2{2.5f * h - 5.5f, 3.5f} : Vec2{-5.5f, 3.5f};
    const Vec2 foot = running ? Vec2{4.0f * h - 2.0f, 6.5f} : Vec2{-2.0f, 6.5f};
    B.limb({-3, 0}, knee, 4.0f, 2.6f, dark);
    B.limb(knee, foot, 2.6f, 1.8f, dark);
    B.fan({0, -4}, {{-7.5f, -2}, {-6, -8}, {-1, -11}, {4, -10}, {7.5f, -6}, {7.5f, -1}, {3.5f, 3}, {-2.5f, 3.5f}, {-6.5f, 1.5f}},
          shade(1.12f, fur), dark);
    B.fan({3, -1}, {{0, -3}, {5.5f, -4}, {7, -0.5f}, {3, 2.8f}, {-1, 2}}, times(0.9f, cream),
          Rgba{0.36f * cream.r, 0.36f * cream.g, 0.36f * cream.b, 0.4f});
    B.fan({8, -9.5f}, {{3, -10}, {6, -13.5f}, {10.5f, -13}, {13, -10}, {12.5f, -7}, {8.5f, -5.5f}, {4.5f, -6.5f}},
          shade(1.15f, fur), dark);
    B.fan({10.5f, -8}, {{8, -8.5f}, {12.8f, -9.8f}, {13, -7.2f}, {9.5f, -6}}, cream, shade(0.9f, cream));
    tx::push_triangle(p.mesh, p.outline, vtx(B.at(5.5f, -13), dark), vtx(B.at(6.5f, -17.5f), dark), vtx(B.at(9.5f, -13.2f), fur));
    const Vec2 eye = B.at(10, -10.8f);
    const Rgba eye_c{0.05f, 0.03f, 0.02f, 1.0f}, glint{0.9f, 0.9f, 0.9f, 0.9f}, nose_c{0.12f, 0.07f, 0.05f, 1.0f};
    tx::push_disc(p.mesh, p.outline, eye.x, eye.y, 1.3f, eye_c, eye_c, 6);
    tx::push_disc(p.mesh, p.outline, eye.x + 0.3f * f, eye.y - 0.4f, 0.45f, glint, glint, 6);
    const Vec2 nose = B.at(13, -8.2f);
    tx::push_disc(p.mesh, p.outline, nose.x, nose.y, 1.0f, nose_c, nose_c, 6);
    // The front paw: to the ground when running, lifting the nut to the mouth when sitting up.
    const Vec2 paw = upright ? Vec2{10.5f, 0.8f * wave(9.0 * P) - 4.5f} : Vec2{8.0f + 2.0f * h, 3.0f};
    B.limb({5, -3}, paw, 3.0f, 2.0f, dark);
    if (upright) {
        const Vec2 E = B.at(paw);
        const Vec2 nut{E.x + 1.2f * f, E.y - 0.5f};
        tx::push_disc(p.mesh, p.outline, nut.x, nut.y, 2.4f, lit(0.72f, 0.46f, 0.20f, night), lit(0.50f, 0.30f, 0.12f, night), 10);
        tx::push_ellipse(p.mesh, p.outline, nut.x, nut.y - 1.8f, 2.6f, 1.3f, 0.0f, lit(0.36f, 0.22f, 0.10f, night), 8);
    }
    tx::scale_tail(p.mesh, start, {X, Y + 6.0f}, 1.35f, 1.35f);
}

}  // namespace snowleaf
