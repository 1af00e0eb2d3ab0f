#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/drift.h"

using tx::DriftStyle;
using tx::LedgeSpan;
using tx::Mesh;

namespace {

constexpr DriftStyle ALL_STYLES[] = {DriftStyle::Fluff, DriftStyle::Flames, DriftStyle::Motes, DriftStyle::Snow,
                                     DriftStyle::Leaves, DriftStyle::Dust,  DriftStyle::Petals};

// A window edge fully visible from end to end.
LedgeSpan edge(std::uint64_t key, float x, float width, float y = 300.0f) { return {key, x, width, y, x, x + width}; }

Mesh draw(std::vector<LedgeSpan> spans, DriftStyle style, double t, float night = 0.0f, float power = 1.0f) {
    Mesh m;
    tx::draw_drifters(m, spans, style, t, night, power);
    return m;
}

// A daytime seed puff is exactly a stalk (6 vertices) and two fans of 10 and 6 triangles.
constexpr std::size_t PUFF_VERTICES = 6 + 30 + 18;

bool is_firefly_glow(const tx::Vertex& v) { return v.a > 0.0f && v.g > v.r && v.g > v.b; }

}  // namespace

// Catches broken triangles, NaN from the hashes or the clock, and colours outside the
// premultiplied range, in every style by day and by night, early and after days of running.
TEST(Drift, EveryStyleAppendsWholeFiniteTriangles) {
    const std::vector<LedgeSpan> spans = {edge(0x10A2Cu, 40, 700), edge(77, 900, 300), {9, 1300, 500, 120, 1350, 1600}};
    for (const DriftStyle style : ALL_STYLES) {
        for (const double t : {0.0, 13.7, 259200.25}) {
            for (const float night : {0.0f, 0.55f, 1.0f}) {
                const Mesh m = draw(spans, style, t, night);
                ASSERT_GT(m.size(), 0u) << static_cast<int>(style);
                ASSERT_EQ(m.size() % 3, 0u);
                for (const tx::Vertex& v : m.vertices) {
                    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << static_cast<int>(style) << " t " << t;
                    for (const float c : {v.r, v.g, v.b, v.a}) ASSERT_TRUE(c >= 0.0f && c <= 1.0f);
                }
            }
        }
    }
}

// Catches a drifter that remembers something between calls or depends on more than its
// arguments: the same window at the same time carries the same ornaments.
TEST(Drift, SameArgumentsSameTriangles) {
    for (const DriftStyle style : ALL_STYLES) {
        const std::vector<LedgeSpan> spans = {edge(123456789, 10, 800)};
        const Mesh a = draw(spans, style, 42.5, 0.3f), b = draw(spans, style, 42.5, 0.3f);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a.vertices[i].x, b.vertices[i].x);
            ASSERT_EQ(a.vertices[i].a, b.vertices[i].a);
        }
        const Mesh other = draw({edge(123456790, 10, 800)}, style, 42.5, 0.3f);
        EXPECT_FALSE(other.size() == a.size() && other.vertices[0].x == a.vertices[0].x);
    }
}

TEST(Drift, EdgesNarrowerThanSixtyCarryNothing) {
    for (const DriftStyle style : ALL_STYLES) {
        EXPECT_TRUE(draw({edge(5, 100, 59.9f)}, style, 7.0).empty());
    }
    // An edge of exactly 60 carries one puff; find a moment at which it is in view.
    bool seen = false;
    for (double t = 0.0; t < 20.0 && !seen; t += 0.25) seen = draw({edge(5, 100, 60.0f)}, DriftStyle::Fluff, t).size() == PUFF_VERTICES;
    EXPECT_TRUE(seen);
}

// Catches a spacing that ignores the power factor: a 700-DIP edge carries 10 puffs, 5 on battery.
TEST(Drift, PowerSavingDoublesTheSpacing) {
    const std::vector<LedgeSpan> spans = {edge(31, 100, 700)};
    EXPECT_EQ(draw(spans, DriftStyle::Fluff, 3.0).size(), 10 * PUFF_VERTICES);
    EXPECT_EQ(draw(spans, DriftStyle::Fluff, 3.0, 0.0f, 0.5f).size(), 5 * PUFF_VERTICES);
}

// Catches a budget that is per window instead of per call: ten long edges stop at 260 puffs.
TEST(Drift, AtMost260OrnamentsACall) {
    std::vector<LedgeSpan> spans;
    for (std::uint64_t k = 0; k < 10; ++k) spans.push_back(edge(1000 + k, 0, 4200, 100.0f + 50.0f * static_cast<float>(k)));
    EXPECT_EQ(draw(spans, DriftStyle::Fluff, 11.0).size(), tx::DRIFT_BUDGET * PUFF_VERTICES);
    // Past the budget a later window draws nothing, its tumbleweed included (blown dust comes
    // in gusts, so it takes more edges to use the budget up).
    for (std::uint64_t k = 0; k < 30; ++k) spans.push_back(edge(2000 + k, 0, 4200, 600.0f));
    const LedgeSpan last = edge(7, 0, 900, 900.0f);
    auto low = [](const Mesh& m) {
        return std::count_if(m.vertices.begin(), m.vertices.end(), [](const tx::Vertex& v) { return v.y > 880.0f; });
    };
    ASSERT_GT(low(draw({last}, DriftStyle::Dust, 11.0)), 0);  // on its own it shows dust and its tumbleweed
    spans.push_back(last);
    const Mesh dust = draw(spans, DriftStyle::Dust, 11.0);
    for (const tx::Vertex& v : dust.vertices) EXPECT_LT(v.y, 880.0f);
}

// Catches ornaments drawn over the part of an edge that another window covers.
TEST(Drift, NothingOutsideTheVisibleStretch) {
    const LedgeSpan stretch{99, 0, 1200, 400, 500, 620};
    for (const DriftStyle style : ALL_STYLES) {
        for (double t = 0.0; t < 60.0; t += 1.7) {
            const Mesh m = draw({stretch}, style, t);
            for (const tx::Vertex& v : m.vertices) {
                if (v.a == 0.0f) continue;  // transparent halo rims
                ASSERT_GT(v.x, stretch.x0 - 16.0f) << static_cast<int>(style) << " t " << t;
                ASSERT_LT(v.x, stretch.x1 + 16.0f) << static_cast<int>(style) << " t " << t;
            }
        }
    }
}

TEST(Drift, FirefliesOnlyAfterHalfNight) {
    const std::vector<LedgeSpan> spans = {edge(1, 0, 1400), edge(2, 0, 1400, 500.0f)};
    int glows_at_half = 0, glows_at_night = 0;
    for (double t = 0.0; t < 10.0; t += 0.5) {
        for (const tx::Vertex& v : draw(spans, DriftStyle::Fluff, t, 0.5f).vertices) glows_at_half += is_firefly_glow(v);
        for (const tx::Vertex& v : draw(spans, DriftStyle::Fluff, t, 1.0f).vertices) glows_at_night += is_firefly_glow(v);
    }
    EXPECT_EQ(glows_at_half, 0);
    EXPECT_GT(glows_at_night, 0);
}

// The dragonfly flies over wide windows by day and is gone once the night factor passes 0.6.
TEST(Drift, DragonflyOnlyByDay) {
    auto wings = [](const Mesh& m) {
        int n = 0;
        for (const tx::Vertex& v : m.vertices) n += v.a > 0.0f && v.b >= v.a * 0.99f && v.r < v.b && v.g > v.r;
        return n;
    };
    const std::vector<LedgeSpan> spans = {edge(4242, 0, 1500)};
    int day = 0, dusk = 0;
    for (double t = 0.0; t < 30.0; t += 0.5) {
        day += wings(draw(spans, DriftStyle::Motes, t, 0.0f));
        dusk += wings(draw(spans, DriftStyle::Motes, t, 0.61f));
    }
    EXPECT_GT(day, 0);
    EXPECT_EQ(dusk, 0);
}

// Catches leaves whose gust is multiplied by the clock instead of integrated over it: after a
// day of running they would jump hundreds of DIPs between frames.
TEST(Drift, LeavesKeepTheirPaceAfterADay) {
    const std::vector<LedgeSpan> spans = {edge(17, 0, 60)};  // one leaf
    for (const double t0 : {5.0, 86400.0}) {
        float largest = 0.0f;
        for (int i = 0; i < 600; ++i) {
            const double t = t0 + i / 60.0;
            const Mesh a = draw(spans, DriftStyle::Leaves, t), b = draw(spans, DriftStyle::Leaves, t + 1.0 / 60.0);
            if (a.empty() || b.empty()) continue;
            largest = std::max(largest, std::fabs(b.vertices[0].x - a.vertices[0].x));
        }
        // Full gust: (1 + 0.4) x 52 DIPs/s, about 1.2 DIPs a frame.
        EXPECT_LT(largest, 2.0f) << "t " << t0;
    }
}
