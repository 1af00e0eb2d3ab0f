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

}  // namespace
