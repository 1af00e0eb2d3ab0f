#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "base/leaf.h"

using tx::Colour;
using tx::LeafKind;
using tx::Mesh;
using tx::Vertex;

namespace {

constexpr Colour LIGHT{0.93f, 0.32f, 0.10f, 1.0f};
constexpr Colour DARK{0.62f, 0.07f, 0.06f, 1.0f};

// Each shape's point, coarse and vein counts, its anchor, and the outline's ends.
TEST(Leaf, OutlinesHaveTheirShapes) {
    struct Case {
        LeafKind kind;
        std::size_t points, coarse, veins;
        float anchor_y;
    };
    const tx::LeafOutlines& t = tx::leaf_outlines();
    for (const Case c : {Case{LeafKind::Maple, 72, 24, 5, -0.4f}, Case{LeafKind::Oak, 46, 23, 5, -0.5f},
                         Case{LeafKind::Fan, 38, 19, 6, -0.45f}, Case{LeafKind::Serrated, 42, 21, 5, -0.45f}}) {
        const tx::LeafShape& s = t[c.kind];
        EXPECT_EQ(s.outline.size(), c.points);
        EXPECT_EQ(s.coarse.size(), c.coarse);
        EXPECT_EQ(s.veins.size(), c.veins);
        EXPECT_FLOAT_EQ(s.anchor.y, c.anchor_y);
        EXPECT_LE(s.outline.size(), tx::MAX_LEAF_POINTS);
        for (std::size_t i = 0; i < s.coarse.size(); ++i)
            EXPECT_EQ(s.coarse[i].x, s.outline[i * (c.kind == LeafKind::Maple ? 3 : 2)].x);
        for (const tx::Vec2 p : s.outline) EXPECT_TRUE(std::isfinite(p.x) && p.y <= 0.0f);
    }
    const tx::LeafShape& maple = t[LeafKind::Maple];
    EXPECT_NEAR(maple.outline[0].x, 0.0f, 1e-6);
    EXPECT_NEAR(maple.outline[0].y, -1.4f, 1e-6) << "the main lobe's tip";
    EXPECT_NEAR(maple.outline[36].y, -0.175f, 1e-4) << "the stem notch";
    EXPECT_GT(maple.outline[1].x, 0.0f) << "clockwise on screen from the tip";
    // The halves of the mirrored shapes meet at the tip, which occurs twice.
    const tx::LeafShape& oak = t[LeafKind::Oak];
    EXPECT_EQ(oak.outline[22].y, oak.outline[23].y);
    EXPECT_EQ(oak.outline[22].x, -oak.outline[23].x);
    EXPECT_EQ(t[LeafKind::Fan].outline[0].y, 0.0f);
}

// Concurrent first uses all get the one table.
TEST(Leaf, TableIsBuiltOnce) {
    std::vector<const tx::LeafOutlines*> seen(4);
    std::vector<std::thread> threads;
    for (auto& p : seen) threads.emplace_back([&p] { p = &tx::leaf_outlines(); });
    for (auto& t : threads) t.join();
    for (const auto* p : seen) EXPECT_EQ(p, &tx::leaf_outlines());
}

Mesh drawn(LeafKind k, float size, float turn, float alpha, bool detail, float tint = 0.0f, float night = 0.0f) {
    Mesh m;
    tx::draw_leaf_shape(m, 0.0f, tx::leaf_outlines()[k], 50, 50, size, 0.3f, turn, LIGHT, DARK, night, alpha, detail, tint);
    return m;
}

float extent_x(const Mesh& m, std::size_t count) {
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < count; ++i) {
        lo = std::min(lo, m.vertices[i].x);
        hi = std::max(hi, m.vertices[i].x);
    }
    return hi - lo;
}

// Triangle counts: a fan over the points, the veins only past their gates, the stem always.
TEST(Leaf, BodyVeinsAndStem) {
    struct Case {
        LeafKind kind;
        float size, turn;
        bool detail;
        std::size_t vertices;
    };
    for (const Case c : {Case{LeafKind::Maple, 12, 1, true, 3 * 72 + 6 * 5 + 6}, Case{LeafKind::Maple, 12, 1, false, 3 * 24 + 6},
                         Case{LeafKind::Fan, 12, -0.5f, true, 3 * 38 + 6 * 6 + 6},
                         Case{LeafKind::Oak, 6, 1, true, 3 * 46 + 6}, Case{LeafKind::Oak, 6.1f, 0.35f, true, 3 * 46 + 6},
                         Case{LeafKind::Serrated, 6.1f, 0.36f, true, 3 * 42 + 6 * 5 + 6}})
        EXPECT_EQ(drawn(c.kind, c.size, c.turn, 1, c.detail).size(), c.vertices) << int(c.kind) << ' ' << c.size;
}

// turn 0 is 18 % as wide as turn 1 and keeps the front colours; turn -1 is as wide and 82 %
// as bright; alpha 0 still appends, all clear; tint moves the centre to gold and the rim to
// brown, all the way at 4 and 5.
TEST(Leaf, TurnAlphaAndTint) {
    Mesh flat_on = drawn(LeafKind::Maple, 20, 1, 1, false), edge_on = drawn(LeafKind::Maple, 20, 0, 1, false);
    Mesh back = drawn(LeafKind::Maple, 20, -1, 1, false);
    // With the angle 0 the width across the leaf is along x.
    Mesh a, b;
    tx::draw_leaf_shape(a, 0, tx::leaf_outlines()[LeafKind::Maple], 0, 0, 20, 0, 1, LIGHT, DARK, 0, 1, false, 0);
    tx::draw_leaf_shape(b, 0, tx::leaf_outlines()[LeafKind::Maple], 0, 0, 20, 0, 0, LIGHT, DARK, 0, 1, false, 0);
    EXPECT_NEAR(extent_x(b, 72) / extent_x(a, 72), 0.18f, 1e-4);
    EXPECT_FLOAT_EQ(edge_on.vertices[0].r, LIGHT.r);
    EXPECT_FLOAT_EQ(back.vertices[0].r, LIGHT.r * 0.82f);
    EXPECT_FLOAT_EQ(back.vertices[1].g, DARK.g * 0.82f);
    EXPECT_NEAR(extent_x(back, 72), extent_x(flat_on, 72), 1e-3);
    const Mesh clear = drawn(LeafKind::Maple, 20, 1, 0, true);
    EXPECT_EQ(clear.size(), drawn(LeafKind::Maple, 20, 1, 1, true).size());
    for (const Vertex& v : clear.vertices) EXPECT_EQ(v.a + v.r + v.g + v.b, 0.0f);
    const Mesh gold = drawn(LeafKind::Maple, 20, 1, 1, false, 5.0f);
    EXPECT_FLOAT_EQ(gold.vertices[0].r, 0.95f);
    EXPECT_FLOAT_EQ(gold.vertices[0].g, 0.75f);
    EXPECT_FLOAT_EQ(gold.vertices[1].r, 0.5f);
    EXPECT_FLOAT_EQ(gold.vertices[1].b, 0.05f);
    // The stem keeps its colour at night, the blade darkens.
    const Mesh night = drawn(LeafKind::Maple, 20, 1, 1, false, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(night.vertices[0].r, LIGHT.r * 0.81f);
    EXPECT_FLOAT_EQ(night.vertices.back().r, 0.38f);
}

// The blade is placed two points at a time where the processor allows: every shape, full and
// coarse (odd and even point counts), at awkward places, sizes, angles and turns, must give
// the fan worked out point by point (centre, point i, point i + 1, closed), bit for bit.
TEST(Leaf, BladePlacedInPairsIsTheBladePointByPoint) {
    struct Place {
        float x, y, size, angle, turn;
    };
    for (const Place at : {Place{0, 0, 12, 0, 1}, Place{1234.567f, -87.3f, 9.99f, 2.7f, -0.31f},
                           Place{-0.001f, 1e6f, 0.5f, -5.9f, 0.0f}, Place{333.3f, 777.7f, 17.0f, 1.0e-7f, -1.0f}})
        for (const LeafKind kind : {LeafKind::Maple, LeafKind::Oak, LeafKind::Fan, LeafKind::Serrated})
            for (const bool detail : {true, false}) {
                const tx::LeafShape& shape = tx::leaf_outlines()[kind];
                const std::vector<tx::Vec2>& pts = detail ? shape.outline : shape.coarse;
                Mesh m;
                tx::draw_leaf_shape(m, 0, shape, at.x, at.y, at.size, at.angle, at.turn, LIGHT, DARK, 0.3f, 0.8f, detail, 0.5f);
                const float sx = at.size * 0.82f * (0.18f + 0.82f * std::fabs(at.turn)), sy = at.size;
                const float c = std::cos(at.angle), s = std::sin(at.angle);
                auto place = [&](tx::Vec2 p) {
                    return std::pair{at.x + c * p.x * sx - s * p.y * sy, at.y + s * p.x * sx + c * p.y * sy};
                };
                const std::size_t n = pts.size();
                ASSERT_GE(m.size(), 3 * n);
                for (std::size_t i = 0; i < n; ++i) {
                    const Vertex* t = m.vertices.data() + 3 * i;
                    ASSERT_TRUE(std::pair(t[0].x, t[0].y) == place(shape.anchor)) << int(kind) << ' ' << i;
                    ASSERT_TRUE(std::pair(t[1].x, t[1].y) == place(pts[i])) << int(kind) << ' ' << detail << ' ' << i;
                    ASSERT_TRUE(std::pair(t[2].x, t[2].y) == place(pts[(i + 1) % n])) << int(kind) << ' ' << detail << ' ' << i;
                    ASSERT_TRUE(t[1].r == t[2].r && t[1].a == t[2].a && t[0].g == m.vertices[0].g) << i;
                }
            }
}

}  // namespace
