// The small things the blossom world is made of: petals, leaves, the shared stroke and quad,
// and the point lists of the gate's beams and the mask faces.
#include <cmath>

#include "base/leaf.h"
#include "worlds/petalune/draw.h"

namespace petalune {

// Spreads one colour for each side over all the points and hands on to the stroke that takes a
// colour per point. The colour lists live on the stack, so the spans passed are good only during
// that call.
void stroke(Mesh& m, float outline, std::span<const Vec2> points, std::span<const float> widths, Rgba left,
            Rgba right) {
    // The longest strokes of the world are the corner limbs' and the blade's five points; a
    // few more leave room.
    constexpr std::size_t MOST = 16;
    // Points past the sixteenth are dropped, which keeps the fills and spans within the arrays.
    const std::size_t n = std::min(points.size(), MOST);
    std::array<Rgba, MOST> l, r;
    l.fill(left);
    r.fill(right);
    stroke(m, outline, points.first(n), widths, {l.data(), n}, {r.data(), n});
}

// The corners must come in order around the quad, since it is split along the diagonal from bl to
// tr. Out of order, the two triangles would overlap or leave a gap.
void push_quad(Mesh& m, float outline, Vec2 bl, Rgba cbl, Vec2 br, Rgba cbr, Vec2 tr, Rgba ctr, Vec2 tl, Rgba ctl) {
    const tx::Vertex a = tx::vertex(bl.x, bl.y, cbl), b = tx::vertex(br.x, br.y, cbr);
    const tx::Vertex c = tx::vertex(tr.x, tr.y, ctr), d = tx::vertex(tl.x, tl.y, ctl);
    if (outline > 0.0f) {
        tx::push_triangle(m, outline, a, b, c);
        tx::push_triangle(m, outline, a, c, d);
        return;
    }
    tx::Vertex* v = m.grow(6);
    v[0] = a, v[1] = b, v[2] = c, v[3] = a, v[4] = c, v[5] = d;
}

// The rim is closed: its last point joins back to its first, so n points make n triangles and 3n
// vertices, 18 for a rim of six. The caller must not repeat the first point at the end.
void push_fan(Mesh& m, float outline, const tx::Vertex& centre, std::span<const tx::Vertex> rim) {
    const std::size_t n = rim.size();
    if (outline > 0.0f) {
        for (std::size_t i = 0; i < n; ++i) tx::push_triangle(m, outline, centre, rim[i], rim[i + 1 < n ? i + 1 : 0]);
        return;
    }
    tx::Vertex* v = m.grow(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
        v[0] = centre, v[1] = rim[i], v[2] = rim[i + 1 < n ? i + 1 : 0];
        v += 3;
    }
}

// Holds the part of a petal's look that does not depend on its place, so a caller with many petals
// can work it out once per tint, as draw_pile does. The clamp lets callers pass a product of fades
// that overshoots.
PetalPaint petal_paint(std::uint8_t tint, bool back, float night, float alpha) {
    const TintPair& pair = petal_tint(tint);
    const float k = back ? 0.92f : 1.0f;
    const float a = tx::clamp01(alpha);
    return {premul(night_shade(shaded(pair.light, k), night), a), premul(night_shade(shaded(pair.dark, k), night), a)};
}

void draw_petal(Mesh& m, float outline, float x, float y, float size, float angle, float flip, std::uint8_t tint,
                float night, float alpha) {
    // The sign of the flip is used up here to choose front or back; the overload called takes only
    // its magnitude, for the width.
    draw_petal(m, outline, petal_paint(tint, flip < 0.0f, night, alpha), x, y, size, angle, flip);
}

namespace {

// The rim from the base up the right edge to the notched tip and back down the left.
constexpr Vec2 SMALL_PETAL[6] = {{0.0f, 0.0f},   {0.37f, -0.45f},  {0.22f, -0.97f},
                                 {0.0f, -0.84f}, {-0.22f, -0.97f}, {-0.37f, -0.45f}};
constexpr Vec2 LARGE_PETAL[10] = {{0.0f, 0.0f},    {0.22f, -0.18f},  {0.38f, -0.5f},   {0.34f, -0.8f},
                                  {0.17f, -0.98f}, {0.0f, -0.86f},   {-0.17f, -0.98f}, {-0.34f, -0.8f},
                                  {-0.38f, -0.5f}, {-0.22f, -0.18f}};

// A petal of the rim `shape` in the frame of its base (x, y), length h, width w, turned by the
// angle of sine s and cosine c.
template <int N>
void petal_fan(Mesh& m, float outline, const PetalPaint& paint, const Vec2 (&shape)[N], float x, float y, float h,
               float w, float s, float c) {
    // Width and length are scaled before the turn, so a flip squeezes the petal across its own
    // midrib whatever way it points.
    auto P = [&](Vec2 p, Rgba colour) {
        return tx::vertex(x + c * p.x * w - s * p.y * h, y + s * p.x * w + c * p.y * h, colour);
    };
    const tx::Vertex centre = P({0.0f, -0.45f}, paint.light);
    if (outline > 0.0f) {
        std::array<tx::Vertex, N> rim;
        for (int i = 0; i < N; ++i) rim[i] = P(shape[i], paint.dark);
        push_fan(m, outline, centre, rim);
        return;
    }
    // Without an outline the vertices go straight into the mesh, with no rim array between. The
    // grown count must match the fan: three for each rim point, 30 for the large petal.
    write_fan<N>(m.grow(3 * N), centre, [&](int i) { return P(shape[i], paint.dark); });
}

}  // namespace

void draw_petal(Mesh& m, float outline, const PetalPaint& paint, float x, float y, float size, float angle, float flip) {
    // Even edge-on, at flip 0, a petal keeps a quarter of its full width; a flip of 0.2 or -0.2
    // gives 0.4.
    const float h = size, w = (0.25f + 0.75f * std::fabs(flip)) * h;
    const float s = std::sin(angle), c = std::cos(angle);
    // A petal under 6 DIPs long gets the coarser rim of six points, for 18 vertices in place of
    // 30.
    if (h < 6.0f) petal_fan(m, outline, paint, SMALL_PETAL, x, y, h, w, s, c);
    else petal_fan(m, outline, paint, LARGE_PETAL, x, y, h, w, s, c);
}

void draw_leaf(Mesh& m, float outline, float x, float y, float size, float angle, float flip, std::uint8_t palette,
               float night, float alpha, bool detailed, float dryness) {
    // Only the lowest bit counts, so an even number picks the first palette and an odd one the
    // second, and the index stays in range.
    const TintPair& pair = LEAF_PALETTES[palette & 1u];
    const tx::LeafShape& shape = tx::leaf_outlines()[tx::LeafKind::Serrated];
    tx::draw_leaf_shape(m, outline, shape, x, y, size, angle, flip, pair.light, pair.dark, night, alpha, detailed,
                        dryness);
}

std::array<Vec2, 15> arch_points(float cx, float half_span, float scale, float base_y, float lift) {
    std::array<Vec2, 15> points;
    for (int k = 0; k < 15; ++k) {
        const float t = static_cast<float>(k) / 7.0f - 1.0f;
        // The middle point, k = 7, is the lowest; the ends stand 5 * scale higher, as y grows
        // downward. The fabs is needed because a negative base with the power 2.4 gives NaN.
        points[k] = {cx + t * half_span * scale,
                     base_y - lift * scale - 5.0f * scale * std::pow(std::fabs(t), 2.4f)};
    }
    return points;
}

CirclePath pinched_circle_points(float cx, float cy, float scale, float rx, float ry, float pinch, std::int32_t first,
                                 std::int32_t end) {
    CirclePath path;
    // A full turn is 28 steps, and end itself is left out. A negative first is fine: -7 to 8 runs
    // from the top down the right side to the bottom. The path is cut short once its points are
    // full, and is empty if first is not below end.
    for (std::int64_t k = first; k < end && path.size < path.points.size(); ++k) {
        const float theta = tx::TWO_PI * static_cast<float>(k) / 28.0f;
        const float s = std::sin(theta), c = std::cos(theta);
        // Only the lower half of the circle has a positive sine, so the upper half keeps its round
        // shape. At k = 4 the squared sine is about 0.61, and a pinch of 0.2 narrows x to about
        // 0.88.
        const float h = std::max(s, 0.0f);
        path.points[path.size++] = {cx + (1.0f - pinch * h * h) * c * rx * scale, cy + s * ry * scale};
    }
    return path;
}

}  // namespace petalune
