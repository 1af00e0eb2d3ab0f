#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "base/mesh.h"

using tx::Mesh;
using tx::OUTLINE_INK;
using tx::Rgba;
using tx::Vertex;

namespace {

constexpr Rgba RED{1, 0, 0, 1};
constexpr Rgba HALF_BLUE{0, 0, 0.5f, 0.5f};

bool is_ink(const Vertex& v) {
    return v.r == OUTLINE_INK.r && v.g == OUTLINE_INK.g && v.b == OUTLINE_INK.b && v.a == OUTLINE_INK.a;
}

// Signed area of all the mesh's triangles taken as |area| each.
double covered_area(const Mesh& m) {
    double sum = 0;
    for (std::size_t i = 0; i + 2 < m.size(); i += 3) {
        const Vertex &a = m.vertices[i], &b = m.vertices[i + 1], &c = m.vertices[i + 2];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return sum;
}

}  // namespace

TEST(Mesh, VertexLayoutIsTheShaderLayout) {
    EXPECT_EQ(sizeof(Vertex), 24u);
    EXPECT_EQ(offsetof(Vertex, x), 0u);
    EXPECT_EQ(offsetof(Vertex, r), 8u);
}

// Catches a routine that reads the colour in the ink pass or treats a tiny width as fill.
TEST(Mesh, OutlineWidthChoosesThePass) {
    struct Case {
        float outline;
        bool ink;
    } cases[] = {{0.0f, false}, {-1.0f, false}, {NAN, false}, {1e-6f, true}, {2.0f, true}};
    for (const auto& c : cases) {
        Mesh m;
        tx::push_disc(m, c.outline, 0, 0, 5, RED, RED, 6);
        tx::push_segment(m, c.outline, 0, 0, 10, 0, 2, RED);
        tx::push_tapered_segment(m, c.outline, 0, 0, 10, 0, 2, 1, RED, RED);
        tx::push_ellipse(m, c.outline, 0, 0, 4, 2, 0.3f, RED, 8);
        tx::push_triangle(m, c.outline, {0, 0, 1, 0, 0, 1}, {4, 0, 1, 0, 0, 1}, {0, 4, 1, 0, 0, 1});
        ASSERT_EQ(m.size(), 18u + 6 + 6 + 24 + 3);
        for (const auto& v : m.vertices) EXPECT_EQ(is_ink(v), c.ink) << "outline " << c.outline;
    }
}

TEST(Mesh, DiscIsAFanStartingOnTheXAxis) {
    Mesh m;
    tx::push_disc(m, 0, 10, 20, 5, RED, HALF_BLUE, 3);
    ASSERT_EQ(m.size(), 9u);
    EXPECT_FLOAT_EQ(m.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(m.vertices[0].r, 1);  // centre colour
    EXPECT_FLOAT_EQ(m.vertices[1].x, 15);  // first rim point at angle 0
    EXPECT_FLOAT_EQ(m.vertices[1].y, 20);
    EXPECT_FLOAT_EQ(m.vertices[1].b, 0.5f);  // rim colour
    // The last rim point is computed from its index: angle n * step, back at the start.
    EXPECT_NEAR(m.vertices[8].x, 15, 1e-5);
    EXPECT_NEAR(m.vertices[8].y, 20, 1e-5);

    Mesh ink;
    tx::push_disc(ink, 1.5f, 10, 20, 5, RED, RED, 3);
    EXPECT_FLOAT_EQ(ink.vertices[1].x, 16.5f);  // radius grown by the width
}

// The fan is written four rim points at a time where the processor allows: every count, the
// ones that leave a remainder, the largest tabled one and the untabled beyond it, must give
// the fan worked out point by point from the table (or the sine), bit for bit.
// A ring fan of every small count closes back to its first point, each vertex as given.
TEST(Mesh, RingFanClosesOnItsFirstPoint) {
    const tx::Vec2 ring[5] = {{1, 2}, {3.5f, -4}, {-5, 6.25f}, {7, 8}, {-9, -10}};
    const Vertex centre = tx::vertex(0.5f, -0.5f, RED);
    for (std::size_t n = 1; n <= 5; ++n) {
        std::vector<Vertex> v(3 * n);
        EXPECT_EQ(tx::write_ring_fan(v.data(), centre, std::span<const tx::Vec2>(ring, n), HALF_BLUE), v.data() + v.size());
        for (std::size_t i = 0; i < n; ++i) {
            const tx::Vec2 a = ring[i], b = ring[(i + 1) % n];
            EXPECT_EQ(0, std::memcmp(&v[3 * i], &centre, sizeof(Vertex))) << n;
            EXPECT_TRUE(v[3 * i + 1].x == a.x && v[3 * i + 1].y == a.y && v[3 * i + 1].b == HALF_BLUE.b) << n << ' ' << i;
            EXPECT_TRUE(v[3 * i + 2].x == b.x && v[3 * i + 2].y == b.y && v[3 * i + 2].a == HALF_BLUE.a) << n << ' ' << i;
        }
    }
}

TEST(Mesh, FanWrittenInFoursIsTheFanPointByPoint) {
    for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 24, 28, 63, 64, 65, 100}) {
        Mesh m;
        tx::push_disc(m, 0, 10.3f, -20.7f, 5.9f, RED, HALF_BLUE, n);
        ASSERT_EQ(m.size(), 3u * static_cast<std::size_t>(n));
        std::vector<Vertex> written(m.size());
        EXPECT_EQ(tx::write_fan(written.data(), 10.3f, -20.7f, 5.9f, RED, HALF_BLUE, n), written.data() + written.size());
        EXPECT_EQ(0, std::memcmp(written.data(), m.vertices.data(), m.size() * sizeof(Vertex))) << n;
        const tx::CirclePoints& table = tx::circle_points(n);
        const float step = 6.2831855f / static_cast<float>(n);
        auto rim = [&](int i) {
            const float c = n <= tx::MAX_TABLED_SEGMENTS ? table.cos[i] : std::cos(static_cast<float>(i) * step);
            const float s = n <= tx::MAX_TABLED_SEGMENTS ? table.sin[i] : std::sin(static_cast<float>(i) * step);
            return std::pair{10.3f + c * 5.9f, -20.7f + s * 5.9f};
        };
        for (int i = 0; i < n; ++i) {
            const Vertex* t = m.vertices.data() + 3 * i;
            ASSERT_TRUE(t[0].x == 10.3f && t[0].y == -20.7f && t[0].r == 1.0f && t[0].a == 1.0f) << n << " " << i;
            ASSERT_TRUE(std::pair(t[1].x, t[1].y) == rim(i) && std::pair(t[2].x, t[2].y) == rim(i + 1)) << n << " " << i;
            ASSERT_TRUE(t[1].b == 0.5f && t[2].a == 0.5f) << n << " " << i;
        }
    }
    Mesh none;
    tx::push_disc(none, 0, 0, 0, 5, RED, RED, 0);
    EXPECT_TRUE(none.vertices.empty());
}

TEST(Mesh, DiscAreaApproachesTheCircle) {
    Mesh m;
    tx::push_disc(m, 0, 0, 0, 10, RED, RED, 56);
    EXPECT_NEAR(covered_area(m), M_PI * 100, M_PI * 100 * 0.003);
}

TEST(Mesh, EllipseWithoutTurnOrStretchEqualsTheDisc) {
    Mesh disc, ellipse;
    tx::push_disc(disc, 0, 3, 4, 7, RED, RED, 12);
    tx::push_ellipse(ellipse, 0, 3, 4, 7, 7, 0, RED, 12);
    ASSERT_EQ(disc.size(), ellipse.size());
    for (std::size_t i = 0; i < disc.size(); ++i) {
        EXPECT_NEAR(disc.vertices[i].x, ellipse.vertices[i].x, 1e-5);
        EXPECT_NEAR(disc.vertices[i].y, ellipse.vertices[i].y, 1e-5);
    }
}

TEST(Mesh, EllipseTurnsItsOwnAxes) {
    Mesh m;
    tx::push_ellipse(m, 0, 0, 0, 4, 1, static_cast<float>(M_PI / 2), RED, 4);
    // The point at theta 0 on the x radius, turned a quarter, lies on +y.
    EXPECT_NEAR(m.vertices[1].x, 0, 1e-5);
    EXPECT_NEAR(m.vertices[1].y, 4, 1e-5);
    Mesh ink;
    tx::push_ellipse(ink, 0.5f, 0, 0, 4, 1, 0, RED, 4);
    EXPECT_FLOAT_EQ(ink.vertices[1].x, 4.5f);
    EXPECT_FLOAT_EQ(ink.vertices[4].y, 1.5f);  // second fan triangle's first rim point, theta pi/2
}

TEST(Mesh, SegmentIsWidenedButNotLengthenedByItsInk) {
    Mesh m;
    tx::push_segment(m, 1, 0, 0, 10, 0, 2, RED);
    ASSERT_EQ(m.size(), 6u);
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    for (const auto& v : m.vertices) {
        min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
        min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
    }
    EXPECT_FLOAT_EQ(min_x, 0);
    EXPECT_FLOAT_EQ(max_x, 10);
    EXPECT_FLOAT_EQ(max_y - min_y, 4);  // width + 2 * outline
    EXPECT_NEAR(covered_area(m), 40, 1e-4);
}

TEST(Mesh, DegenerateShapesStayFinite) {
    Mesh m;
    tx::push_segment(m, 0, 5, 5, 5, 5, 3, RED);
    tx::push_triangle(m, 2, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 0, 1});
    ASSERT_EQ(m.size(), 9u);
    for (const auto& v : m.vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    // The coincident triangle's corners do not move.
    for (std::size_t i = 6; i < 9; ++i) {
        EXPECT_FLOAT_EQ(m.vertices[i].x, 1);
        EXPECT_FLOAT_EQ(m.vertices[i].y, 1);
    }
    EXPECT_NEAR(covered_area(m), 0, 1e-9);
}

TEST(Mesh, TriangleInkMovesCornersAwayFromTheCentroid) {
    Mesh m;
    const Vertex a{0, 0, 1, 0, 0, 1}, b{6, 0, 0, 1, 0, 1}, c{0, 6, 0, 0, 1, 1};
    tx::push_triangle(m, 0, a, b, c);
    EXPECT_FLOAT_EQ(m.vertices[1].g, 1);  // fill keeps each corner's colour
    tx::push_triangle(m, 1, a, b, c);
    // Corner a moves 1 DIP away from the centroid (2, 2).
    EXPECT_NEAR(m.vertices[3].x, -1 / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(m.vertices[3].y, -1 / std::sqrt(2.0f), 1e-5);
}

TEST(Mesh, TaperedSegmentToAPointAndItsColours) {
    Mesh m;
    tx::push_tapered_segment(m, 0, 0, 0, 10, 0, 4, 0, RED, HALF_BLUE);
    ASSERT_EQ(m.size(), 6u);
    // The two end vertices coincide; the start carries the start colour, the end the end colour.
    EXPECT_FLOAT_EQ(m.vertices[4].y, m.vertices[5].y);
    EXPECT_FLOAT_EQ(m.vertices[0].r, 1);
    EXPECT_FLOAT_EQ(m.vertices[2].b, 0.5f);
    EXPECT_NEAR(covered_area(m), 20, 1e-4);
}

// The segment rule at its thresholds: a disc one step too coarse or too fine shows as a
// polygon or costs triangles on every small spark of a frame.
TEST(Mesh, DiscSegmentsByRadius) {
    struct Case { float radius; int segments; };
    const Case cases[] = {{0.0f, 6}, {1.4999f, 6}, {1.5f, 10}, {3.9999f, 10}, {4.0f, 14}, {400.0f, 14}, {NAN, 14}};
    for (const Case& c : cases) EXPECT_EQ(tx::disc_segments(c.radius), c.segments) << c.radius;
}

// The ribbon: 6 vertices a stretch a pair of columns, side A above a ribbon drawn left to
// right (below with flip), the centre column on the line, the ends' normals from their single
// neighbour, and the ink pass grown by the outline on each side without reading colours.
TEST(Mesh, RibbonColumnsSidesAndInk) {
    const tx::Vec2 line[] = {{0, 0}, {10, 0}, {20, 0}};
    const float widths[] = {2, 4, 6};
    const Rgba a[] = {RED, RED, RED}, b[] = {HALF_BLUE, HALF_BLUE, HALF_BLUE}, c[] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    Mesh two, three, flipped, ink;
    tx::push_ribbon(two, 0, line, widths, a, {}, b, false);
    tx::push_ribbon(three, 0, line, widths, a, c, b, false);
    tx::push_ribbon(flipped, 0, line, widths, a, {}, b, true);
    tx::push_ribbon(ink, 1.5f, line, widths, {}, {}, {}, false);
    ASSERT_EQ(two.size(), 12u);
    ASSERT_EQ(three.size(), 24u);
    ASSERT_EQ(ink.size(), 12u);
    // (a[0], a[1], b[1]) first: side A at y = -w/2, side B at +w/2.
    EXPECT_FLOAT_EQ(two.vertices[0].y, -1);
    EXPECT_FLOAT_EQ(two.vertices[0].r, 1);
    EXPECT_FLOAT_EQ(two.vertices[1].y, -2);
    EXPECT_FLOAT_EQ(two.vertices[2].y, 2);
    EXPECT_FLOAT_EQ(two.vertices[2].b, 0.5f);
    EXPECT_FLOAT_EQ(flipped.vertices[0].y, 1);
    EXPECT_FLOAT_EQ(flipped.vertices[0].r, 1);
    // Three columns: (A, A, C) (A, C, C) (C, C, B) (C, B, B) a stretch.
    EXPECT_FLOAT_EQ(three.vertices[2].y, 0);
    EXPECT_FLOAT_EQ(three.vertices[2].g, 1);
    EXPECT_FLOAT_EQ(three.vertices[8].y, 2);
    EXPECT_FLOAT_EQ(three.vertices[8].b, 0.5f);
    EXPECT_NEAR(covered_area(two), covered_area(three), 1e-4);
    EXPECT_NEAR(covered_area(two), 80, 1e-4);
    for (const Vertex& v : ink.vertices) EXPECT_TRUE(is_ink(v));
    EXPECT_FLOAT_EQ(ink.vertices[0].y, -2.5f);
    EXPECT_NEAR(covered_area(ink), 80 + 2 * 1.5 * 20, 1e-4);
}

// Coincident points leave the direction at its floor: no NaN, the ribbon collapses there; too
// few points or widths draw nothing.
TEST(Mesh, RibbonDegenerateInputs) {
    const tx::Vec2 same[] = {{5, 5}, {5, 5}, {5, 5}};
    const float widths[] = {3, 3, 3};
    const Rgba cs[] = {RED, RED, RED};
    Mesh m;
    tx::push_ribbon(m, 0, same, widths, cs, cs, cs, false);
    ASSERT_EQ(m.size(), 24u);
    for (const Vertex& v : m.vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_FLOAT_EQ(v.x, 5);
    }
    Mesh none;
    tx::push_ribbon(none, 0, std::span(same, 1), widths, cs, {}, cs, false);
    tx::push_ribbon(none, 0, same, std::span(widths, 2), cs, {}, cs, false);
    tx::push_ribbon(none, 0, same, widths, std::span(cs, 2), {}, cs, false);
    EXPECT_TRUE(none.empty());
}

// The star: ten triangles from the centre, the first tip straight up, the first inner corner
// at the inner ratio 36 degrees clockwise from it, the centre and tip colours; the ink pass
// grows each triangle from its own centroid.
TEST(Mesh, StarPointsAndColours) {
    Mesh m, ink;
    tx::push_star(m, 0, 0, 0, 10, 0.42f, RED, HALF_BLUE);
    tx::push_star(ink, 1, 0, 0, 10, 0.42f, RED, HALF_BLUE);
    ASSERT_EQ(m.size(), 30u);
    ASSERT_EQ(ink.size(), 30u);
    EXPECT_FLOAT_EQ(m.vertices[0].x, 0);
    EXPECT_FLOAT_EQ(m.vertices[0].r, 1);
    EXPECT_NEAR(m.vertices[1].x, 0, 1e-5);
    EXPECT_NEAR(m.vertices[1].y, -10, 1e-5);
    EXPECT_FLOAT_EQ(m.vertices[1].b, 0.5f);
    const float a = -tx::HALF_PI + tx::PI / 5;
    EXPECT_NEAR(m.vertices[2].x, 4.2f * std::cos(a), 1e-5);
    EXPECT_NEAR(m.vertices[2].y, 4.2f * std::sin(a), 1e-5);
    EXPECT_GT(m.vertices[2].x, 0) << "clockwise on screen";
    EXPECT_NEAR(m.vertices[29].y, -10, 1e-5) << "the last triangle closes on the first tip";
    for (const Vertex& v : ink.vertices) EXPECT_TRUE(is_ink(v));
    EXPECT_GT(covered_area(ink), covered_area(m));
}

// The tail helpers change only what was drawn after the noted length, by the stated rule.
TEST(Mesh, TailTurnScaleAndFade) {
    auto fresh = [] {
        Mesh m;
        m.push(1, 1, RED);
        m.push(1, 1, RED);
        m.push(1, 1, RED);
        m.push(2, 1, HALF_BLUE);
        m.push(1, 2, HALF_BLUE);
        m.push(1, 1, HALF_BLUE);
        return m;
    };
    Mesh turned = fresh(), scaled = fresh(), faded = fresh();
    tx::turn_tail(turned, 3, tx::HALF_PI, {1, 1});
    EXPECT_NEAR(turned.vertices[3].x, 1, 1e-6);
    EXPECT_NEAR(turned.vertices[3].y, 2, 1e-6) << "a quarter turn clockwise on screen takes +x to +y";
    EXPECT_NEAR(turned.vertices[4].x, 0, 1e-6);
    EXPECT_NEAR(turned.vertices[4].y, 1, 1e-6);
    tx::scale_tail(scaled, 3, {1, 1}, 2, 0.5f);
    EXPECT_FLOAT_EQ(scaled.vertices[3].x, 3);
    EXPECT_FLOAT_EQ(scaled.vertices[3].y, 1);
    EXPECT_FLOAT_EQ(scaled.vertices[4].y, 1.5f);
    EXPECT_FLOAT_EQ(scaled.vertices[5].x, 1) << "the pivot stays";
    tx::fade_tail(faded, 3, 0.5f);
    EXPECT_FLOAT_EQ(faded.vertices[3].b, 0.25f);
    EXPECT_FLOAT_EQ(faded.vertices[3].a, 0.25f);
    for (const Mesh* m : {&turned, &scaled, &faded})
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(m->vertices[i].x, 1);
            EXPECT_FLOAT_EQ(m->vertices[i].a, 1);
        }
    Mesh past = fresh();
    tx::turn_tail(past, 6, 1, {0, 0});
    tx::fade_tail(past, 99, 0);
    EXPECT_FLOAT_EQ(past.vertices[5].a, 0.5f);
}

namespace {

Vertex at(float x) { return Vertex{x, 0, 0, 0, 0, 1}; }

std::vector<float> xs(const tx::VertexList& list) {
    std::vector<float> out;
    for (const Vertex& v : list) out.push_back(v.x);
    return out;
}

}  // namespace

// Catches a grow that hands out room it has not got, a clear that drops the storage a frame
// reuses, an append of the list's own vertices that reads them after their storage went, and a
// copy or move that loses or shares vertices.
TEST(Mesh, VertexListGrowsKeepsItsStorageAndOwnsItsVertices) {
    tx::VertexList list;
    for (int i = 0; i < 100; ++i) {
        Vertex* room = list.grow(3);
        for (int k = 0; k < 3; ++k) room[k] = at(static_cast<float>(3 * i + k));
    }
    ASSERT_EQ(list.size(), 300u);
    for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i].x, static_cast<float>(i));
    const std::size_t capacity = list.capacity();
    const Vertex* storage = list.data();
    list.clear();
    list.grow(300);
    list.resize(10);
    list.resize(300);
    EXPECT_EQ(list.capacity(), capacity);
    EXPECT_EQ(list.data(), storage) << "a frame that draws as much as the last one reuses its storage";

    tx::VertexList a;
    for (const float x : {0.0f, 1.0f, 2.0f, 3.0f}) *a.grow(1) = at(x);
    a.append(std::span<const Vertex>(a).subspan(2));  // its own vertices, with room to spare
    EXPECT_EQ(xs(a), (std::vector<float>{0, 1, 2, 3, 2, 3}));
    while (a.size() < a.capacity()) a.append(std::span<const Vertex>(a).first(1));
    const std::size_t full = a.size();
    a.append(a);  // its own vertices, where the storage must move
    ASSERT_EQ(a.size(), 2 * full);
    for (std::size_t i = 0; i < full; ++i) ASSERT_EQ(a[full + i].x, a[i].x) << i;
    a.resize(4);
    tx::VertexList b = a;
    b[0].x = 9;
    EXPECT_EQ(a[0].x, 0) << "a copy owns its vertices";
    tx::VertexList c = std::move(b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(xs(c), (std::vector<float>{9, 1, 2, 3}));
    c = a;
    EXPECT_EQ(xs(c), xs(a));
    b = std::move(c);
    EXPECT_EQ(xs(b), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(b.back().x, 3);
}

// Catches a band drawn twice that differs from drawing it once in each mesh.
TEST(Mesh, TaperedSegmentTwiceIsInkThenFill) {
    for (const float outline : {0.8f, 0.0f}) {
        Mesh ink, fill, want_ink, want_fill;
        tx::push_tapered_segment_twice(ink, fill, outline, 1, 2, 7.5f, -3, 2.2f, 0.6f, RED, HALF_BLUE);
        tx::push_tapered_segment(want_ink, outline, 1, 2, 7.5f, -3, 2.2f, 0.6f, RED, HALF_BLUE);
        tx::push_tapered_segment(want_fill, 0.0f, 1, 2, 7.5f, -3, 2.2f, 0.6f, RED, HALF_BLUE);
        ASSERT_EQ(ink.size(), 6u);
        ASSERT_EQ(fill.size(), 6u);
        EXPECT_EQ(std::memcmp(ink.data(), want_ink.data(), 6 * sizeof(Vertex)), 0) << outline;
        EXPECT_EQ(std::memcmp(fill.data(), want_fill.data(), 6 * sizeof(Vertex)), 0) << outline;
    }
}
