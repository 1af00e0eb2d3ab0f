#include "base/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/math.h"

namespace tx {
namespace {

bool is_ink_pass(float outline) { return outline > 0.0f; }  // false for NaN too

}  // namespace

const CirclePoints& circle_points(int segments) {
    // Built once from the very expressions the fans used to evaluate per call, so a fan drawn
    // from the table is bit for bit the fan computed directly.
    static const auto tables = [] {
        std::array<CirclePoints, MAX_TABLED_SEGMENTS + 1> t{};
        for (int n = 1; n <= MAX_TABLED_SEGMENTS; ++n) {
            const float step = TWO_PI / static_cast<float>(n);
            for (int i = 0; i <= n; ++i) {
                const float a = static_cast<float>(i) * step;
                t[n].cos[i] = std::cos(a);
                t[n].sin[i] = std::sin(a);
            }
        }
        return t;
    }();
    return tables[segments >= 1 && segments <= MAX_TABLED_SEGMENTS ? segments : 0];
}

namespace {

// cos and sin of index i of an n-fan: from the table when n is tabled, else computed.
struct FanAngles {
    const CirclePoints* table;
    float step;
    explicit FanAngles(int n)
        : table(n >= 1 && n <= MAX_TABLED_SEGMENTS ? &circle_points(n) : nullptr),
          step(TWO_PI / static_cast<float>(n)) {}
    float cos(int i) const { return table ? table->cos[i] : std::cos(static_cast<float>(i) * step); }
    float sin(int i) const { return table ? table->sin[i] : std::sin(static_cast<float>(i) * step); }
};

}  // namespace

void push_triangle(Mesh& mesh, float outline, Vertex a, Vertex b, Vertex c) {
    Vertex* v = mesh.grow(3);
    if (!is_ink_pass(outline)) {
        v[0] = a;
        v[1] = b;
        v[2] = c;
        return;
    }
    const float gx = (a.x + b.x + c.x) / 3.0f;
    const float gy = (a.y + b.y + c.y) / 3.0f;
    // Corners move radially from the centroid, so the ink is thinner along sharp edges.
    for (const Vertex* p : {&a, &b, &c}) {
        const float dx = p->x - gx, dy = p->y - gy;
        const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
        *v++ = vertex(p->x + outline * dx / len, p->y + outline * dy / len, OUTLINE_INK);
    }
}

void push_disc(Mesh& mesh, float outline, float cx, float cy, float radius, Rgba centre, Rgba rim,
               int segments) {
    const bool ink = is_ink_pass(outline);
    if (segments < 1) return;
    write_fan(mesh.grow(3 * static_cast<std::size_t>(segments)), cx, cy, ink ? radius + outline : radius,
              ink ? OUTLINE_INK : centre, ink ? OUTLINE_INK : rim, segments);
}

Vertex* write_fan(Vertex* v, float cx, float cy, float r, Rgba centre, Rgba rim, int segments) {
    if (segments < 1) return v;
    // Each angle from its index, so the last rim point falls exactly on n * step; each rim
    // point is worked out once and shared by the two triangles that meet there.
    if (segments > MAX_TABLED_SEGMENTS) {
        const FanAngles fan(segments);
        const Vertex middle = vertex(cx, cy, centre);
        Vertex last = vertex(cx + fan.cos(0) * r, cy + fan.sin(0) * r, rim);
        for (int i = 0; i < segments; ++i) {
            const Vertex next = vertex(cx + fan.cos(i + 1) * r, cy + fan.sin(i + 1) * r, rim);
            v[0] = middle;
            v[1] = last;
            v[2] = next;
            v += 3;
            last = next;
        }
        return v;
    }
    const CirclePoints& p = circle_points(segments);
    // Four rim points at a time, each vertex two stores: a fan costs little more than those.
    // Measured (with write_ring_fan) against a rim point at a time written as whole vertices:
    // 3.1 % fewer instructions in verdel's week-old frame by day, 2.6 % in snowleaf's, 1.4 % in
    // dustmere's.
    using wide::F4;
    const F4 middle = wide::pair(cx, cy);
    const F4 c0 = wide::load(&centre.r), c1 = wide::load(&rim.r);
    const F4 vx(cx), vy(cy), vr(r);
    F4 last = wide::pair(cx + p.cos[0] * r, cy + p.sin[0] * r);
    int i = 0;
    for (; i + 4 <= segments; i += 4, v += 12)
        last = put_fan_four(v, middle, c0, last, vx + wide::load(p.cos + i + 1) * vr, vy + wide::load(p.sin + i + 1) * vr, c1);
    for (; i < segments; ++i, v += 3) {
        const F4 next = wide::pair(cx + p.cos[i + 1] * r, cy + p.sin[i + 1] * r);
        put_fan_triangle(v, middle, c0, last, next, c1);
        last = next;
    }
    return v;
}

Vertex* write_ring_fan(Vertex* v, Vertex centre, std::span<const Vec2> rim, Rgba rim_colour) {
    const std::size_t n = rim.size();
    const wide::F4 middle = wide::load_pair(&centre.x), c0 = wide::load(&centre.r), c1 = wide::load(&rim_colour.r);
    for (std::size_t i = 0; i < n; ++i)
        put_fan_triangle(v + 3 * i, middle, c0, wide::load_pair(&rim[i].x), wide::load_pair(&rim[i + 1 < n ? i + 1 : 0].x), c1);
    return v + 3 * n;
}

void push_ellipse(Mesh& mesh, float outline, float cx, float cy, float rx, float ry, float angle,
                  Rgba colour, int segments) {
    const bool ink = is_ink_pass(outline);
    const float ax = ink ? rx + outline : rx;
    const float ay = ink ? ry + outline : ry;
    const Rgba c = ink ? OUTLINE_INK : colour;
    // Most ellipses of a frame are upright: sin and cos of 0 (and of -0) need no call.
    const float s = angle == 0.0f ? angle : std::sin(angle);
    const float co = angle == 0.0f ? 1.0f : std::cos(angle);
    if (segments < 1) return;
    const FanAngles fan(segments);
    auto point = [&](int i) {
        const float ex = fan.cos(i) * ax, ey = fan.sin(i) * ay;
        return vertex(cx + ex * co - ey * s, cy + ex * s + ey * co, c);
    };
    Vertex* v = mesh.grow(3 * static_cast<std::size_t>(segments));
    const Vertex middle = vertex(cx, cy, c);
    Vertex last = point(0);
    for (int i = 0; i < segments; ++i) {
        const Vertex next = point(i + 1);
        v[0] = middle;
        v[1] = last;
        v[2] = next;
        v += 3;
        last = next;
    }
}

void push_star(Mesh& mesh, float outline, float cx, float cy, float radius, float inner, Rgba centre, Rgba tip) {
    Vertex rim[10];
    for (int k = 0; k < 10; ++k) {
        const float a = -HALF_PI + static_cast<float>(k) * (PI / 5.0f);
        const float r = (k % 2 == 0) ? radius : inner * radius;
        rim[k] = vertex(cx + std::cos(a) * r, cy + std::sin(a) * r, tip);
    }
    const Vertex c = vertex(cx, cy, centre);
    for (int k = 0; k < 10; ++k) push_triangle(mesh, outline, c, rim[k], rim[(k + 1) % 10]);
}

void turn_tail(Mesh& mesh, std::size_t start, float angle, Vec2 pivot) {
    const float c = std::cos(angle), s = std::sin(angle);
    transform_tail(mesh, start, [&](Vertex& v) {
        const float dx = v.x - pivot.x, dy = v.y - pivot.y;
        v.x = pivot.x + c * dx - s * dy;
        v.y = pivot.y + s * dx + c * dy;
    });
}

void scale_tail(Mesh& mesh, std::size_t start, Vec2 pivot, float sx, float sy) {
    transform_tail(mesh, start, [&](Vertex& v) {
        v.x = pivot.x + (v.x - pivot.x) * sx;
        v.y = pivot.y + (v.y - pivot.y) * sy;
    });
}

void fade_tail(Mesh& mesh, std::size_t start, float f) {
    transform_tail(mesh, start, [&](Vertex& v) {
        v.r *= f;
        v.g *= f;
        v.b *= f;
        v.a *= f;
    });
}

void push_ribbon(Mesh& mesh, float outline, std::span<const Vec2> points, std::span<const float> widths,
                 std::span<const Rgba> side_a, std::span<const Rgba> centre, std::span<const Rgba> side_b,
                 bool flip) {
    const std::size_t n = points.size();
    const bool ink = is_ink_pass(outline);
    const bool three = !centre.empty();
    if (n < 2 || widths.size() < n) return;
    if (!ink && (side_a.size() < n || side_b.size() < n || (three && centre.size() < n))) return;
    const std::size_t columns = three ? 3 : 2;
    const float grow = ink ? outline : 0.0f;
    // The columns of one point, side A first; inlined at both calls, as a call would cost about
    // as much as the point.
    auto column_points = [&](std::size_t i, Vertex* out) __attribute__((always_inline)) {
        const Vec2 prev = points[i > 0 ? i - 1 : 0];
        const Vec2 next = points[i + 1 < n ? i + 1 : n - 1];
        const float dx = next.x - prev.x, dy = next.y - prev.y;
        const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
        const float nx = (flip ? -dy : dy) / len, ny = (flip ? dx : -dx) / len;
        const float h = widths[i] * 0.5f + grow;
        const Vec2 p = points[i];
        out[0] = vertex(p.x + nx * h, p.y + ny * h, ink ? OUTLINE_INK : side_a[i]);
        if (three) out[1] = vertex(p.x, p.y, ink ? OUTLINE_INK : centre[i]);
        out[columns - 1] = vertex(p.x - nx * h, p.y - ny * h, ink ? OUTLINE_INK : side_b[i]);
    };
    Vertex prev[3], cur[3];
    column_points(0, prev);
    Vertex* v = mesh.grow(6 * (columns - 1) * (n - 1));
    if (!three) {
        // Two columns, the figures' limbs and most ribbons: the same triangles as below, without
        // the loop over the columns.
        for (std::size_t i = 1; i < n; ++i, v += 6) {
            column_points(i, cur);
            v[0] = prev[0];
            v[1] = cur[0];
            v[2] = cur[1];
            v[3] = prev[0];
            v[4] = cur[1];
            v[5] = prev[1];
            prev[0] = cur[0];
            prev[1] = cur[1];
        }
        return;
    }
    for (std::size_t i = 1; i < n; ++i) {
        column_points(i, cur);
        for (std::size_t c = 0; c + 1 < columns; ++c) {
            *v++ = prev[c];
            *v++ = cur[c];
            *v++ = cur[c + 1];
            *v++ = prev[c];
            *v++ = cur[c + 1];
            *v++ = prev[c + 1];
        }
        for (std::size_t c = 0; c < columns; ++c) prev[c] = cur[c];
    }
}

}  // namespace tx
