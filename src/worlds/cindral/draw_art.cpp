// The shapes every cindral picture is told in, the noise, the flame and the creature's glow.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

void fan(Mesh& m, Vec2 c, float rx, float ry, float theta, int n, Rgba inner, Rgba rim) {
    if (n < 1) return;
    // The table is read at indices 0 to n inclusive, since the last triangle asks for rim point n.
    // Above the tabled size each rim point costs its own sine and cosine.
    const tx::CirclePoints* table = n <= tx::MAX_TABLED_SEGMENTS ? &tx::circle_points(n) : nullptr;
    const float step = tx::TWO_PI / static_cast<float>(n);
    // Most fans are upright: sin and cos of 0 (and of -0) need no call.
    const float st = theta == 0.0f ? theta : std::sin(theta), ct = theta == 0.0f ? 1.0f : std::cos(theta);
    // The point is placed on the unturned ellipse first and then rotated by theta, so rx and ry
    // stay the ellipse's own axes.
    auto rim_point = [&](int k) {
        const float ca = table ? table->cos[k] : std::cos(static_cast<float>(k) * step);
        const float sa = table ? table->sin[k] : std::sin(static_cast<float>(k) * step);
        const float ex = rx * ca, ey = ry * sa;
        return Vec2{c.x + (ex * ct - ey * st), c.y + (ex * st + ey * ct)};
    };
    // Room for exactly the 3n vertices the loop writes through the pointer; the two counts must
    // change together.
    tx::Vertex* v = m.grow(3 * static_cast<std::size_t>(n));
    Vec2 a = rim_point(0);
    for (int k = 0; k < n; ++k) {
        // Each rim point is computed once and handed on, so neighbouring triangles meet at
        // identical coordinates.
        const Vec2 b = rim_point(k + 1);
        *v++ = tx::vertex(c.x, c.y, inner);
        *v++ = tx::vertex(a.x, a.y, rim);
        *v++ = tx::vertex(b.x, b.y, rim);
        a = b;
    }
}

void stroke(Mesh& m, std::span<const Vec2> points, std::span<const float> widths, std::span<const Rgba> first,
            std::span<const Rgba> second) {
    const std::size_t n = points.size();
    // A list shorter than the points draws nothing rather than being read past its end. The n < 2
    // test also keeps the unsigned n - 1 below from wrapping.
    if (n < 2 || widths.size() < n || first.size() < n || second.size() < n) return;
    // The two edge points at i; each pair is computed once and used by both its segments.
    auto edge = [&](std::size_t i, tx::Vertex& left, tx::Vertex& right) {
        // The direction runs from the previous point to the next; at either end the index clamps
        // to the point itself, leaving the one segment there.
        const Vec2 d = points[i + 1 < n ? i + 1 : n - 1] - points[i > 0 ? i - 1 : 0];
        // Coinciding neighbours would divide by zero; with the floor their offset is zero and the
        // ribbon pinches to a point.
        const float len = std::max(tx::length(d), 0.0001f);
        // Travel along (1, 0) gives the normal (0, -1), which is up on screen: a width of 4 puts
        // the first colour 2 above the point and the second 2 below.
        const Vec2 offset = Vec2{d.y / len, -d.x / len} * (widths[i] * 0.5f);
        const Vec2 l = points[i] + offset, r = points[i] - offset;
        left = tx::vertex(l.x, l.y, first[i]);
        right = tx::vertex(r.x, r.y, second[i]);
    };
    tx::Vertex l0, r0, l1, r1;
    edge(0, l0, r0);
    tx::Vertex* v = m.grow(6 * (n - 1));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        edge(i + 1, l1, r1);
        v[0] = l0, v[1] = l1, v[2] = r1;
        v[3] = l0, v[4] = r1, v[5] = r0;
        v += 6;
        l0 = l1, r0 = r1;
    }
}

FigureShape figure_shape(CreatureState state) {
    switch (state) {
        case CreatureState::Sleep: return FigureShape::Sleeping;
        case CreatureState::Cower: return FigureShape::Flat;
        case CreatureState::Idle:
        case CreatureState::Stroll:
        case CreatureState::Run:
        case CreatureState::Rest:
        case CreatureState::Airborne:
        case CreatureState::Flee:
        case CreatureState::Bathe:
        case CreatureState::BreatheFire:
        case CreatureState::Watch:
        case CreatureState::Dance:
        case CreatureState::Held:
        case CreatureState::Climb: return FigureShape::Standing;
    }
    // Reached only by a value outside the listed states. With no default label, a compiler that
    // checks switch coverage can report a newly added state.
    return FigureShape::Standing;
}

void draw_sleep_letters(Mesh& m, double t, Vec2 from, Vec2 to, float half, float step) {
    const float cycle = tx::clock_fract(0.5 * t);
    for (int k = 0; k < 3; ++k) {
        const float f = tx::fract(static_cast<float>(k) / 3.0f + cycle);
        // Alpha is 0 at f = 0, peaks at 0.9 × 0.75 = 0.675 when f = 0.25 and returns to 0 as f
        // nears 1, so the jump back to the start is not seen.
        const float a = tx::clamp01(0.9f * std::min(4.0f * f, 1.0f) * (1.0f - f));
        const Rgba ink{a, 0.65f * a, 0.2f * a, a};
        const Vec2 Z = from + (to - from) * f;
        const float e = half + step * static_cast<float>(k);
        band(m, Z + Vec2{-e, -e}, Z + Vec2{e, -e}, 0.7f, ink);
        band(m, Z + Vec2{e, -e}, Z + Vec2{-e, e}, 0.7f, ink);
        band(m, Z + Vec2{-e, e}, Z + Vec2{e, e}, 0.7f, ink);
    }
}

void draw_creature_glow(Mesh& m, const World& world, const Creature& creature, double t) {
    const Surface* pool = world.find_surface(creature.ledge);
    const float b = pool != nullptr ? pool_brightness(world, *pool) : 0.8f;
    const float s = creature.sink;
    // Written as a negation so that a NaN sink also draws nothing.
    if (!(s >= 0.04f)) return;
    // The band stops growing at a sink of 1, while the halo's height below follows the unclamped
    // sink.
    const float k = tx::clamp01(1.0f - b), h = std::min(s, 1.0f);
    const float X = creature.x, Y = creature.y;
    const Colour top{(1.0f - k) * 1.0f + k * 0.7f, (1.0f - k) * 0.86f + k * 0.2f, (1.0f - k) * 0.34f + k * 0.05f};
    const Colour base{(1.0f - k) * 1.0f + k * 0.3f, (1.0f - k) * 0.42f + k * 0.07f, (1.0f - k) * 0.05f + k * 0.05f};
    const float ripple = phase(3.0, t);
    struct Edge {
        float x, top, q;
    };
    // Edges 0 to 16 span X - 30 to X + 30. Height and opacity both follow p, which is 1 at i = 8
    // and 0 at the ends, so the band fades out sideways. The clamp keeps a negative base, which
    // would yield NaN, out of the fractional power.
    auto edge = [&](int i) {
        const float x = X - 30.0f + 3.75f * static_cast<float>(i);
        const float r = (x - X) / 30.0f;
        const float p = std::pow(std::min(std::max(1.0f - r * r, 0.0f), 1.0f), 0.6f);
        return Edge{x, Y - 8.0f * h * p + 0.9f * std::sin(0.2f * x + ripple), std::min(h * p, 1.0f)};
    };
    Edge a = edge(0);
    for (int i = 0; i < 16; ++i) {
        const Edge c = edge(i + 1);
        const tx::Vertex A = tx::vertex(a.x, a.top, premul(top, a.q)), C = tx::vertex(c.x, c.top, premul(top, c.q));
        // The ripple lowers the top to Y + 0.9 at most, so it never crosses this bottom edge at Y
        // + 2.
        const tx::Vertex D = tx::vertex(c.x, Y + 2.0f, premul(base, c.q)), E = tx::vertex(a.x, Y + 2.0f, premul(base, a.q));
        m.tri(A, C, D);
        m.tri(A, D, E);
        a = c;
    }
    halo(m, {X, Y - 8.0f * s - 4.0f}, 22.0f, 12, scaled({1.0f, 0.45f, 0.08f, 0.55f}, 0.3f));
}

void draw_flame(Mesh& m, Vec2 at, double t, float s) {
    const float x = at.x, y = at.y;
    halo(m, {x, y - 2.0f}, 11.0f * s, 10, scaled({1.0f, 0.45f, 0.08f, 0.55f}, 0.5f));
    // The outer tongue's height swings between 0.6 and 1 times 8.5 s. The inner one follows with
    // its own rates, so the two don't move in step.
    tri(m, {x - 2.4f * s, y + 0.5f}, {x + 2.4f * s, y + 0.5f},
        {x + 1.2f * std::sin(phase(9.0, t)), y - 8.5f * s * (0.8f + 0.2f * std::sin(phase(14.0, t)))},
        {1.0f, 0.4f, 0.06f, 1.0f});
    tri(m, {x - 1.3f * s, y + 0.2f}, {x + 1.3f * s, y + 0.2f},
        {x + 0.8f * std::sin(phase(8.0, t)), y - 5.5f * s * (0.8f + 0.2f * std::sin(phase(11.0, t) + 2.0f))},
        {1.0f, 0.85f, 0.35f, 1.0f});
}

}  // namespace cindral
