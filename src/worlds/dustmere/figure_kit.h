// What the figures (person, hat, front view, horse, bison) are drawn with: the limb solver and
// the fan, soft fan, quad and ribbon over a figure's own mapping of its units to DIPs. A
// mapping is any small value with `Vec2 operator()(Vec2) const`; the shapes put their points
// through it on the stack, so a figure costs no allocation.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "worlds/dustmere/figures.h"

namespace dustmere::figure {

// u^2 (3 - 2u) with u clamped to [0, 1].
inline float ss(float u) { return tx::smooth(clamp01(u)); }
// p moved toward t by the fraction w.
inline Vec2 toward(Vec2 p, Vec2 t, float w) { return {p.x + (t.x - p.x) * w, p.y + (t.y - p.y) * w}; }

// A limb of two bones from its root: the reach is clamped so any end, even one at the root,
// gives a finite joint, and the bend side (+1 or -1) picks which way the joint points.
struct Limb {
    float upper, lower;
    float reach_min, reach_max;
    float bend;
};
// The middle joint (knee, elbow, hock) of the limb reaching from root toward end. An end out
// of reach straightens the limb toward it; the caller's last segment then stretches to it.
inline Vec2 limb_joint(Vec2 root, Vec2 end, const Limb& l) {
    const float dx = end.x - root.x, dy = end.y - root.y;
    const float d = clampf(std::sqrt(dx * dx + dy * dy), l.reach_min, l.reach_max);
    const float a = std::atan2(dy, dx);
    const float b = std::acos(clampf((d * d + l.upper * l.upper - l.lower * l.lower) / (2.0f * d * l.upper), -1.0f, 1.0f));
    const float t = a + l.bend * b;
    return {root.x + l.upper * std::cos(t), root.y + l.upper * std::sin(t)};
}

// A fan of figure points through the mapping: one triangle (centre, p_k, p_k+1) a rim point,
// closing on the first; the centre in its colour, the rim in the other.
template <class Map, std::size_t N>
void fan(Mesh& m, float outline, const Map& at, Vec2 centre, const std::array<Vec2, N>& rim, Rgba centre_colour,
         Rgba rim_colour) {
    std::array<Vec2, N> placed;
    for (std::size_t i = 0; i < N; ++i) placed[i] = at(rim[i]);
    dustmere::fan(m, outline, at(centre), placed, centre_colour, rim_colour);
}
template <class Map, std::size_t N>
void fan(Mesh& m, float outline, const Map& at, Vec2 centre, const Vec2 (&rim)[N], Rgba centre_colour,
         Rgba rim_colour) {
    fan(m, outline, at, centre, std::to_array(rim), centre_colour, rim_colour);
}
// A fan that fades to nothing at its rim.
template <class Map, std::size_t N>
void soft_fan(Mesh& m, float outline, const Map& at, Vec2 centre, const std::array<Vec2, N>& rim, Rgba centre_colour) {
    fan(m, outline, at, centre, rim, centre_colour, CLEAR);
}
template <class Map, std::size_t N>
void soft_fan(Mesh& m, float outline, const Map& at, Vec2 centre, const Vec2 (&rim)[N], Rgba centre_colour) {
    fan(m, outline, at, centre, std::to_array(rim), centre_colour, CLEAR);
}
// The quad (a, b, c, d) as (a, b, c) and (a, c, d): a and b in the first colour, c and d in the
// second.
template <class Map>
void quad(Mesh& m, float outline, const Map& at, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba ab, Rgba cd) {
    dustmere::quad(m, outline, at(a), at(b), at(c), at(d), ab, ab, cd, cd);
}
// A ribbon along figure points (placed through the mapping) with widths in DIPs: side A (the
// lit side) left of the direction of travel.
template <class Map, std::size_t N>
void ribbon(Mesh& m, float outline, const Map& at, const std::array<Vec2, N>& points, const std::array<float, N>& widths,
            const std::array<Rgba, N>& side_a, const std::array<Rgba, N>& side_b) {
    std::array<Vec2, N> placed;
    for (std::size_t i = 0; i < N; ++i) placed[i] = at(points[i]);
    stroke(m, outline, placed, widths, side_a, side_b);
}
// The two-point ribbon a limb bone or a neck is drawn with.
template <class Map>
void ribbon(Mesh& m, float outline, const Map& at, Vec2 p0, Vec2 p1, float w0, float w1, Rgba a0, Rgba a1, Rgba b0,
            Rgba b1) {
    ribbon<Map, 2>(m, outline, at, {p0, p1}, {w0, w1}, {a0, a1}, {b0, b1});
}
// A segment between two figure points, its width in DIPs.
template <class Map>
void line(Mesh& m, float outline, const Map& at, Vec2 a, Vec2 b, float width, Rgba c) {
    const Vec2 p = at(a), q = at(b);
    tx::push_segment(m, outline, p.x, p.y, q.x, q.y, width, c);
}
// A disc at a figure point, its radius in DIPs, with the small-disc segment rule unless a
// count is given.
template <class Map>
void disc(Mesh& m, float outline, const Map& at, Vec2 c, float radius, Rgba centre, Rgba rim, int segments = 0) {
    const Vec2 p = at(c);
    tx::push_disc(m, outline, p.x, p.y, radius, centre, rim, segments > 0 ? segments : disc_segments(radius));
}

// Hair by role.
inline constexpr std::array<tx::Colour, 10> PERSON_HAIR = {{{0.52f, 0.46f, 0.4f},
                                                           {0.1f, 0.08f, 0.08f},
                                                           {0.08f, 0.06f, 0.06f},
                                                           {0.4f, 0.26f, 0.14f},
                                                           {0.3f, 0.22f, 0.14f},
                                                           {0.16f, 0.12f, 0.1f},
                                                           {0.12f, 0.1f, 0.1f},
                                                           {0.78f, 0.52f, 0.22f},
                                                           {0.74f, 0.72f, 0.7f},
                                                           {0.3f, 0.22f, 0.14f}}};

// A straight colour lit by the scene: the figures' one light rule.
inline Rgba lit(float r, float g, float b, float night, float glow) { return tint(Rgba{r, g, b, 1.0f}, night, glow); }
// A palette colour, premultiplied by its opacity clamped to [0, 1], lit.
inline Rgba lit(const tx::Colour& c, float night, float glow) {
    const float a = clamp01(c.a);
    return tint(Rgba{c.r * a, c.g * a, c.b * a, a}, night, glow);
}

}  // namespace dustmere::figure
