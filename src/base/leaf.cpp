#include "base/leaf.h"

#include <algorithm>
#include <array>
#include <cmath>


namespace tx {
namespace {

constexpr float DEG = PI / 180.0f;

// An angle difference in degrees taken into (-180, 180].
float wrap_degrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w > 180.0f) w -= 360.0f;
    return w;
}

// Every `step`-th point of the outline, from the first.
std::vector<Vec2> thinned(const std::vector<Vec2>& outline, std::size_t step) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < outline.size(); i += step) out.push_back(outline[i]);
    return out;
}

// A half outline running up the right edge, followed by its mirror image back down the left.
std::vector<Vec2> mirrored(const std::vector<Vec2>& right) {
    std::vector<Vec2> out = right;
    for (std::size_t k = right.size(); k-- > 0;) out.push_back(Vec2{-right[k].x, right[k].y});
    return out;
}

LeafShape maple() {
    struct Lobe {
        float centre, width, amplitude;
    };
    static constexpr Lobe LOBES[7] = {{0.0f, 20.0f, 0.70f},    {58.0f, 17.0f, 0.56f},  {-58.0f, 17.0f, 0.56f},
                                      {112.0f, 15.0f, 0.28f},  {-112.0f, 15.0f, 0.28f}, {22.0f, 10.0f, 0.50f},
                                      {-22.0f, 10.0f, 0.50f}};
    LeafShape s;
    for (int i = 0; i < 72; ++i) {
        const float a = 5.0f * static_cast<float>(i);
        float r = 0.3f;
        for (const Lobe& l : LOBES) {
            const float d = wrap_degrees(a - l.centre) / l.width;
            r = std::max(r, 0.3f + l.amplitude * std::exp(-d * d));
        }
        if (r > 0.45f) r *= 1.0f + 0.045f * std::fabs(std::sin(9.9f * a * DEG));
        const float c = std::cos(a * DEG);
        const float f = c < 0.0f ? 0.75f : 1.0f;
        s.outline.push_back(Vec2{std::sin(a * DEG) * r, -0.4f - c * r * f});
    }
    s.coarse = thinned(s.outline, 3);
    const Vec2 base{0.0f, -0.4f};
    for (const Vec2 to : {Vec2{0.0f, -1.3f}, Vec2{0.6564f, -0.8102f}, Vec2{-0.6564f, -0.8102f}, Vec2{0.4840f, -0.2045f},
                          Vec2{-0.4840f, -0.2045f}})
        s.veins.push_back(LeafVein{base, to});
    s.anchor = base;
    return s;
}

LeafShape oak() {
    std::vector<Vec2> right;
    for (int j = 0; j <= 22; ++j) {
        const float b = static_cast<float>(j) / 22.0f;
        const float x = std::sin(PI * std::pow(b, 0.8f)) * 0.26f * (1.0f + 0.38f * std::sin(6.0f * PI * b));
        right.push_back(Vec2{std::max(0.0f, x), -0.05f - 0.95f * b});
    }
    LeafShape s;
    s.outline = mirrored(right);
    s.coarse = thinned(s.outline, 2);
    s.veins = {{{0.0f, 0.0f}, {0.0f, -0.95f}},   {{0.0f, -0.3f}, {0.17f, -0.5f}},   {{0.0f, -0.3f}, {-0.17f, -0.5f}},
               {{0.0f, -0.55f}, {0.15f, -0.75f}}, {{0.0f, -0.55f}, {-0.15f, -0.75f}}};
    s.anchor = Vec2{0.0f, -0.5f};
    return s;
}

LeafShape fan() {
    LeafShape s;
    s.outline.push_back(Vec2{0.0f, 0.0f});
    for (int k = 0; k <= 36; ++k) {
        const float v = -78.0f + 4.3333335f * static_cast<float>(k);
        const float g = v / 7.0f;
        const float w = 0.96f - 0.26f * std::exp(-g * g) + 0.025f * std::sin(0.9f * v * DEG);
        s.outline.push_back(Vec2{std::sin(v * DEG) * w, -0.06f - std::cos(v * DEG) * w});
    }
    s.coarse = thinned(s.outline, 2);
    const Vec2 base{0.0f, -0.06f};
    for (const Vec2 to : {Vec2{-0.6928f, -0.46f}, Vec2{-0.4702f, -0.7072f}, Vec2{-0.1663f, -0.8425f},
                          Vec2{0.1663f, -0.8425f}, Vec2{0.4702f, -0.7072f}, Vec2{0.6928f, -0.46f}})
        s.veins.push_back(LeafVein{base, to});
    s.anchor = Vec2{0.0f, -0.45f};
    return s;
}

LeafShape serrated() {
    std::vector<Vec2> right;
    for (int l = 0; l <= 20; ++l) {
        const float b = static_cast<float>(l) / 20.0f;
        const float x = 0.022f * std::fabs(std::sin(46.0f * b)) + 0.34f * std::sin(PI * std::pow(b, 0.72f)) * (1.0f - 0.25f * b);
        right.push_back(Vec2{x, -0.04f - 0.96f * b});
    }
    LeafShape s;
    s.outline = mirrored(right);
    s.coarse = thinned(s.outline, 2);
    s.veins = {{{0.0f, 0.0f}, {0.0f, -0.95f}},  {{0.0f, -0.25f}, {0.2f, -0.5f}},   {{0.0f, -0.25f}, {-0.2f, -0.5f}},
               {{0.0f, -0.5f}, {0.16f, -0.72f}}, {{0.0f, -0.5f}, {-0.16f, -0.72f}}};
    s.anchor = Vec2{0.0f, -0.45f};
    return s;
}

// Where a point of leaf space goes: turned by (c, s) after scaling by (sx, sy), at (x, y).
// Written once for one point (float) and for four (F4), with the same operations in the same
// order, so both give the same bits.
template <class T>
struct Placement {
    T x, y, c, s, sx, sy;
    T placed_x(T px, T py) const { return x + c * px * sx - s * py * sy; }
    T placed_y(T px, T py) const { return y + s * px * sx + c * py * sy; }
};

// The blade's fill fan (anchor, point i, point i + 1, closed back to point 0) at v, its points
// placed four at a time as they are written, with no list of placed points. Measured against
// placing them one by one into a list for write_ring_fan: 0.5 % fewer instructions in
// petalune's week-old frame by day.
void write_blade(Vertex* v, const Vec2* pts, std::size_t n, const Placement<float>& one, Vertex anchor, Rgba rim) {
    using wide::F4;
    const Placement<F4> four{F4(one.x), F4(one.y), F4(one.c), F4(one.s), F4(one.sx), F4(one.sy)};
    const auto placed = [&](Vec2 p) { return wide::pair(one.placed_x(p.x, p.y), one.placed_y(p.x, p.y)); };
    const F4 middle = wide::load_pair(&anchor.x), c0 = wide::load(&anchor.r), c1 = wide::load(&rim.r);
    const F4 first = placed(pts[0]);
    F4 last = first;
    std::size_t i = 1;
    for (; i + 4 <= n; i += 4, v += 12) {
        F4 px, py;
        wide::deinterleave(wide::load(&pts[i].x), wide::load(&pts[i + 2].x), px, py);
        last = put_fan_four(v, middle, c0, last, four.placed_x(px, py), four.placed_y(px, py), c1);
    }
    for (; i < n; ++i, v += 3) {
        const F4 next = placed(pts[i]);
        put_fan_triangle(v, middle, c0, last, next, c1);
        last = next;
    }
    put_fan_triangle(v, middle, c0, last, first, c1);
}

}  // namespace

LeafOutlines build_leaf_outlines() { return LeafOutlines{{maple(), oak(), fan(), serrated()}}; }

const LeafOutlines& leaf_outlines() {
    static const LeafOutlines table = build_leaf_outlines();
    return table;
}

void draw_leaf_shape(Mesh& mesh, float outline, const LeafShape& shape, float x, float y, float size, float angle,
                     float turn, Colour light, Colour dark, float night, float alpha, bool detail, float tint) {
    const std::vector<Vec2>& pts = detail ? shape.outline : shape.coarse;
    const std::size_t n = std::min(pts.size(), MAX_LEAF_POINTS);
    if (n < 2) return;
    const float back = turn < 0.0f ? 0.82f : 1.0f;
    const Colour d = night_tint(mix(dark, Colour{0.5f, 0.2f, 0.05f, dark.a}, clamp01(tint * 0.2f)), night);
    const Colour l = night_tint(mix(light, Colour{0.95f, 0.75f, 0.2f, light.a}, clamp01(tint * 0.25f)), night);
    const Colour dk{d.r * back, d.g * back, d.b * back, 1.0f};
    const Colour lt{l.r * back, l.g * back, l.b * back, 1.0f};
    const float a = clamp01(alpha);
    const Rgba rim = premul(dk, a), centre = premul(lt, a);

    const float sx = size * 0.82f * (0.18f + 0.82f * std::fabs(turn)), sy = size;
    const float c = std::cos(angle), s = std::sin(angle);
    const Placement<float> placement{x, y, c, s, sx, sy};
    auto place = [&](Vec2 p) { return Vec2{placement.placed_x(p.x, p.y), placement.placed_y(p.x, p.y)}; };

    const Vec2 o = place(shape.anchor);
    const Vertex cv = vertex(o.x, o.y, centre);
    if (outline > 0.0f) {
        std::array<Vec2, MAX_LEAF_POINTS> placed;
        for (std::size_t i = 0; i < n; ++i) placed[i] = place(pts[i]);
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 p0 = placed[i], p1 = placed[(i + 1) % n];
            push_triangle(mesh, outline, cv, vertex(p0.x, p0.y, rim), vertex(p1.x, p1.y, rim));
        }
    } else {
        // The fill pass writes the fan at once: a leaf is the most common shape of a frame.
        write_blade(mesh.grow(3 * n), pts.data(), n, placement, cv, rim);
    }

    if (detail && std::fabs(turn) > 0.35f && size > 6.0f) {
        const float q = clamp01(std::fabs(turn) * 0.7f * alpha);
        const Rgba vein = premul(Colour{dk.r * 0.62f, dk.g * 0.62f, dk.b * 0.62f, 1.0f}, q);
        const float width = std::max(0.035f * size, 0.5f);
        for (const LeafVein& v : shape.veins) {
            const Vec2 p0 = place(v.from), p1 = place(v.to);
            push_segment(mesh, outline, p0.x, p0.y, p1.x, p1.y, width, vein);
        }
    }

    // The stem turns with the leaf but keeps its length and width whatever the turn.
    push_segment(mesh, outline, x - s * 0.1f * size, y + c * 0.1f * size, x + s * 0.08f * size, y - c * 0.08f * size,
                 std::max(0.05f * size, 0.6f), premul(Colour{0.38f, 0.24f, 0.10f, 1.0f}, a));
}

}  // namespace tx
