// The small art routines every layer shares: fans, strokes and the star, leaves, snow heaps
// and snowballs.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {

// Turns simple shapes into triangles appended to the pen's mesh. Heaps and balls go through fan,
// which joins a centre to a closed rim; draw_heap and draw_snowball take their rims from one
// shared table of sines and add seeded variation. Strokes, stars and leaves pass the pen's mesh
// and outline on to the tx kit. A rim of fewer than two points draws nothing; with an outline, fan
// pushes triangles one by one, otherwise it grows the mesh once by three vertices per rim point.
void fan(Pen p, Vec2 centre, std::span<const Vec2> rim, Rgba centre_colour, Rgba rim_colour) {
    const std::size_t n = rim.size();
    if (n < 2) return;
    const Vertex c = vtx(centre, centre_colour);
    if (p.outline > 0.0f) {
        for (std::size_t i = 0; i < n; ++i)
            tx::push_triangle(p.mesh, p.outline, c, vtx(rim[i], rim_colour), vtx(rim[(i + 1) % n], rim_colour));
        return;
    }
    tx::write_ring_fan(p.mesh.grow(3 * n), c, rim, rim_colour);
}

// The triangles share the a-c diagonal, so the corners must come in order around the edge;
// swapping b and c would fold the shape over itself.
void quad(Pen p, Vertex a, Vertex b, Vertex c, Vertex d) {
    tx::push_triangle(p.mesh, p.outline, a, b, c);
    tx::push_triangle(p.mesh, p.outline, a, c, d);
}

// The kit's two-column ribbon is this stroke: side A is the left of the direction of travel.
void stroke(Pen p, std::span<const Vec2> points, std::span<const float> widths, std::span<const Rgba> left,
            std::span<const Rgba> right) {
    tx::push_ribbon(p.mesh, p.outline, points, widths, left, {}, right, false);
}

// The colours sit in fixed arrays, so a path of more than 16 points is cut to its first 16; the
// spans expose just the n entries that were filled.
void stroke(Pen p, std::span<const Vec2> points, std::span<const float> widths, Rgba left, Rgba right) {
    constexpr std::size_t MAX = 16;
    std::array<Rgba, MAX> l, r;
    const std::size_t n = std::min(points.size(), MAX);
    std::fill_n(l.begin(), n, left);
    std::fill_n(r.begin(), n, right);
    stroke(p, points.first(n), widths, std::span<const Rgba>(l.data(), n), std::span<const Rgba>(r.data(), n));
}

void star(Pen p, float cx, float cy, float radius, const Rgba& centre, const Rgba& tip) {
    tx::push_star(p.mesh, p.outline, cx, cy, radius, 0.42f, centre, tip);
}

namespace {

struct LeafVariant {
    tx::LeafKind shape;
    Colour light, dark;
};
// The row number is the variant given to draw_leaf, and MAPLE_VARIANTS in draw_figures.cpp picks
// rows 0, 1, 2 and 4 by number, so reordering rows changes leaves elsewhere.
constexpr std::array<LeafVariant, 6> LEAF_VARIANTS = {{
    {tx::LeafKind::Maple, {0.93f, 0.32f, 0.10f}, {0.62f, 0.07f, 0.06f}},
    {tx::LeafKind::Maple, {1.00f, 0.68f, 0.16f}, {0.84f, 0.30f, 0.06f}},
    {tx::LeafKind::Fan, {1.00f, 0.90f, 0.38f}, {0.88f, 0.64f, 0.12f}},
    {tx::LeafKind::Oak, {0.76f, 0.50f, 0.22f}, {0.46f, 0.25f, 0.10f}},
    {tx::LeafKind::Maple, {0.82f, 0.18f, 0.18f}, {0.46f, 0.05f, 0.12f}},
    {tx::LeafKind::Serrated, {0.94f, 0.84f, 0.32f}, {0.70f, 0.54f, 0.14f}},
}};

}  // namespace

void draw_leaf(Pen p, float x, float y, float size, float angle, float turn, std::uint8_t variant, float night,
               float alpha, bool detail, float tint) {
    // The remainder keeps the index inside the table: 6 wraps to row 0 and 255 to row 3. The
    // divisor has to follow the table's length.
    const LeafVariant& v = LEAF_VARIANTS[variant % 6];
    tx::draw_leaf_shape(p.mesh, p.outline, tx::leaf_outlines()[v.shape], x, y, size, angle, turn, v.light, v.dark, night,
                        alpha, detail, tint);
}

namespace {

// What a heap's outline and a ball's rim share from one drawing to the next: the heap's rise
// max(sin(pi l), 0)^0.65 along its top and sin(pi m) along its sag, and the ball's rim
// directions with the two lump waves' own, by point.
struct RoundTables {
    std::array<float, 10> rise;
    std::array<float, 9> sag;
    std::array<float, 26> cos1, sin1, cos3, sin3, cos5, sin5;
};
const RoundTables& round_tables() {
    static const RoundTables t = [] {
        RoundTables r{};
        // In float, sin(PI) at i = 9 can land just below zero, and a negative base raised to 0.65
        // gives NaN; the max prevents that at the heap's right end.
        for (int i = 0; i <= 9; ++i) r.rise[i] = std::pow(std::max(std::sin(PI * (static_cast<float>(i) / 9.0f)), 0.0f), 0.65f);
        for (int n = 1; n <= 8; ++n) r.sag[n] = std::sin(PI * (static_cast<float>(n) / 9.0f));
        for (int i = 0; i < 26; ++i) {
            const float t = TWO_PI * static_cast<float>(i) / 26.0f;
            r.cos1[i] = std::cos(t);
            r.sin1[i] = std::sin(t);
            r.cos3[i] = std::cos(3.0f * t);
            r.sin3[i] = std::sin(3.0f * t);
            r.cos5[i] = std::cos(5.0f * t);
            r.sin5[i] = std::sin(5.0f * t);
        }
        return r;
    }();
    return t;
}

}  // namespace

void draw_heap(Pen p, float x, float y, float d, float seed, float night, float alpha) {
    const RoundTables& T = round_tables();
    std::array<Vec2, 18> pts;
    for (int i = 0; i <= 9; ++i) {
        const float l = static_cast<float>(i) / 9.0f;
        const float r = seeded(static_cast<float>(i), seed);
        pts[i] = Vec2{x + (2.0f * l - 1.0f) * d, y - T.rise[i] * (0.75f + 0.5f * r) * 0.5f * d};
    }
    // The underside runs back from right to left to close the ring: n = 8 goes to slot 10 and n =
    // 1 to slot 17. Its two ends are left out because points 0 and 9 of the top already stand
    // there.
    for (int n = 8; n >= 1; --n) {
        const float m = static_cast<float>(n) / 9.0f;
        const float r = seeded(static_cast<float>(n + 30), seed);
        pts[18 - n] = Vec2{x + (2.0f * m - 1.0f) * 0.92f * d, y + 0.12f * d * T.sag[n] * (r + 0.6f)};
    }
    const float a = clamp01(alpha);
    fan(p, Vec2{x, y - 0.28f * d}, pts, lit(1.0f, 1.0f, 1.0f, night, a), lit(0.80f, 0.88f, 0.98f, night, a));
}

void draw_snowball(Pen p, float x, float y, float radius, float seed, float night, float spin) {
    const RoundTables& T = round_tables();
    const float R = radius;
    // The lumps' two waves sin(3t + seed) and sin(5t + 2 seed), by the angle sum once a ball.
    const float cs = std::cos(seed), ss = std::sin(seed), c2 = std::cos(2.0f * seed), s2 = std::sin(2.0f * seed);
    std::array<Vec2, 26> rim;
    for (int i = 0; i < 26; ++i) {
        const float wave3 = T.sin3[i] * cs + T.cos3[i] * ss, wave5 = T.sin5[i] * c2 + T.cos5[i] * s2;
        const float r = R * (1.0f + 0.04f * (wave3 + 0.6f * wave5));
        rim[i] = Vec2{x + T.cos1[i] * r, y + T.sin1[i] * r};
    }
    fan(p, Vec2{x - 0.28f * R, y - 0.32f * R}, rim, lit(1.0f, 1.0f, 1.0f, night), lit(0.70f, 0.79f, 0.93f, night));
    const Rgba line = lit(0.58f, 0.68f, 0.86f, night, 0.55f);
    for (int j = 0; j < 26; ++j) {
        const Vec2 a = rim[j], b = rim[(j + 1) % 26];
        tx::push_segment(p.mesh, p.outline, a.x, a.y, b.x, b.y, 0.9f, line);
    }
    const Rgba speck = lit(0.76f, 0.84f, 0.96f, night, 0.55f);
    // The 0.7 floor takes over for balls with a radius under 10. The specks share one size, so
    // their segment count is worked out once.
    const float s = std::max(0.07f * R, 0.7f);
    const int segments = tx::disc_segments(s);
    for (int j = 0; j < 7; ++j) {
        // Spin turns the specks and not the rim. Distance uses keys 9 to 15, clear of the angle's
        // 0 to 6, so the two don't repeat each other's draws.
        const float angle = seeded(static_cast<float>(j), seed) * TWO_PI + spin;
        const float distance = (0.2f + 0.6f * seeded(static_cast<float>(j + 9), seed)) * R;
        tx::push_disc(p.mesh, p.outline, x + std::cos(angle) * distance, y + std::sin(angle) * distance, s, speck, speck,
                      segments);
    }
}

}  // namespace snowleaf
