#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/mesh.h"
#include "base/random.h"
#include "sim/raster.h"

using tx::Mesh;
using tx::Rgba;
using tx::Vertex;

namespace {

constexpr Rgba WHITE{1, 1, 1, 1};

// A colour that adds 16/255 red to every sample it covers and nothing else, so that a sample's
// red value counts how often it was covered.
constexpr Rgba COUNTER{16.0f / 255.0f, 0, 0, 0};

void quad(Mesh& m, float x0, float y0, float x1, float y1, Rgba c) {
    m.push(x0, y0, c), m.push(x1, y0, c), m.push(x1, y1, c);
    m.push(x0, y0, c), m.push(x1, y1, c), m.push(x0, y1, c);
}

std::uint8_t sample_red(const sim::SampleTarget& t, int x, int y, int s) {
    return t.samples[((static_cast<std::size_t>(y) * t.width + x) * sim::SAMPLES + s) * 4];
}

double total_alpha(const std::vector<float>& px) {
    double sum = 0;
    for (std::size_t i = 3; i < px.size(); i += 4) sum += px[i];
    return sum;
}

}  // namespace

// Catches a fill rule that leaves cracks or double-blends along shared edges: a rectangle cut
// into triangles over a jittered grid whose corners partly sit exactly on sample positions
// and pixel edges must cover every sample inside it once and no sample twice.
TEST(Raster, SharedEdgesCoverEachSampleOnce) {
    constexpr int N = 12;             // grid cells per side
    constexpr float X0 = 3, Y0 = 2;   // the rectangle's corner, DIPs
    constexpr float CELL = 2.5f;
    float gx[N + 1][N + 1], gy[N + 1][N + 1];
    std::uint64_t rng = tx::rng_seed(77);
    for (int j = 0; j <= N; ++j)
        for (int i = 0; i <= N; ++i) {
            gx[j][i] = X0 + i * CELL;
            gy[j][i] = Y0 + j * CELL;
            if (i == 0 || j == 0 || i == N || j == N) continue;
            switch ((i + j) % 3) {
            case 0:  // on a sample position: pixel + (0.875, 0.375)
                gx[j][i] = std::floor(gx[j][i]) + 0.875f, gy[j][i] = std::floor(gy[j][i]) + 0.375f;
                break;
            case 1:  // free
                gx[j][i] += (tx::rng_next_f32(rng) - 0.5f) * 1.6f, gy[j][i] += (tx::rng_next_f32(rng) - 0.5f) * 1.6f;
                break;
            case 2:  // on a pixel corner
                gx[j][i] = std::round(gx[j][i]), gy[j][i] = std::round(gy[j][i]);
                break;
            }
        }
    Mesh m;
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            const bool flip = (i * 7 + j * 3) % 2 == 0;  // both diagonals and both windings
            auto p = [&](int a, int b) { m.push(gx[b][a], gy[b][a], COUNTER); };
            if (flip) {
                p(i, j), p(i + 1, j), p(i + 1, j + 1);
                p(i + 1, j + 1), p(i, j + 1), p(i, j);
            } else {
                p(i, j), p(i, j + 1), p(i + 1, j);
                p(i + 1, j), p(i, j + 1), p(i + 1, j + 1);
            }
        }
    sim::SampleTarget t;
    t.reset(40, 40);
    sim::draw_mesh(t, m.vertices, 1.0f);
    int inside = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            for (int s = 0; s < sim::SAMPLES; ++s) {
                const std::uint8_t r = sample_red(t, x, y, s);
                ASSERT_TRUE(r == 0 || r == 16) << "sample " << s << " of pixel " << x << "," << y << " covered " << r / 16 << " times";
                const float sx = x + (s == 0 ? 0.375f : s == 1 ? 0.875f : s == 2 ? 0.125f : 0.625f);
                const float sy = y + 0.125f + 0.25f * s;
                const bool strictly_inside = sx > X0 && sx < X0 + N * CELL && sy > Y0 && sy < Y0 + N * CELL;
                if (strictly_inside) {
                    EXPECT_EQ(r, 16) << "crack at sample " << s << " of pixel " << x << "," << y;
                    ++inside;
                }
            }
    EXPECT_GT(inside, 3000);
}

// Catches a rule that owns the wrong edges: samples exactly on a rectangle's left and top
// edges belong to it, samples exactly on its right and bottom edges do not.
TEST(Raster, TopLeftRuleOnSampleAlignedEdges) {
    Mesh m;
    // Sample 0 of every pixel sits at (0.375, 0.125): the left edge at x = 1.375 and the right
    // edge at 3.375 pass through sample 0 of columns 1 and 3; sample 1 at (0.875, 0.375) lies
    // on the top edge y = 1.375 and on the bottom edge y = 3.375 in rows 1 and 3.
    quad(m, 1.375f, 1.375f, 3.375f, 3.375f, COUNTER);
    sim::SampleTarget t;
    t.reset(6, 6);
    sim::draw_mesh(t, m.vertices, 1.0f);
    EXPECT_EQ(sample_red(t, 1, 2, 0), 16) << "left edge owns its samples";
    EXPECT_EQ(sample_red(t, 3, 2, 0), 0) << "right edge does not";
    EXPECT_EQ(sample_red(t, 2, 1, 1), 16) << "top edge owns its samples";
    EXPECT_EQ(sample_red(t, 2, 3, 1), 0) << "bottom edge does not";
}

// Catches a wrong sample pattern: a tiny square around each standard sample position lights
// that sample alone.
TEST(Raster, FourSamplePattern) {
    const float pos[sim::SAMPLES][2] = {{0.375f, 0.125f}, {0.875f, 0.375f}, {0.125f, 0.625f}, {0.625f, 0.875f}};
    for (int s = 0; s < sim::SAMPLES; ++s) {
        Mesh m;
        quad(m, 2 + pos[s][0] - 0.05f, 1 + pos[s][1] - 0.05f, 2 + pos[s][0] + 0.05f, 1 + pos[s][1] + 0.05f, COUNTER);
        sim::SampleTarget t;
        t.reset(4, 3);
        sim::draw_mesh(t, m.vertices, 1.0f);
        for (int k = 0; k < sim::SAMPLES; ++k) EXPECT_EQ(sample_red(t, 2, 1, k), k == s ? 16 : 0) << "square at sample " << s;
    }
}

// Catches culling by winding and a wrong viewport mapping at a fractional scale: a rectangle
// from DIP (0, 0) to the monitor's size in DIPs covers every pixel fully, drawn either way.
TEST(Raster, BothWindingsAndTheViewportAtAnyScale) {
    for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
        const int w = 37, h = 23;
        const float wd = w / scale, hd = h / scale;
        Mesh m;
        m.push(0, 0, WHITE), m.push(wd, 0, WHITE), m.push(wd, hd, WHITE);  // one winding
        m.push(0, 0, WHITE), m.push(0, hd, WHITE), m.push(wd, hd, WHITE);  // the other
        const auto px = sim::rasterize_rgba8(m.vertices, w, h, scale);
        for (std::size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], 255) << "scale " << scale << " byte " << i;
    }
}

// Catches blending that is not premultiplied source-over, or that loses the added light of an
// alpha-0 colour the worlds use for glows.
TEST(Raster, PremultipliedBlendingAndAddedLight) {
    struct Case {
        const char* what;
        Rgba under, over;
        float r, g, b, a;  // expected result
    } cases[] = {
        {"opaque over anything", {0.2f, 0.4f, 0.6f, 1}, {1, 0, 0, 1}, 1, 0, 0, 1},
        {"half blue over white", {1, 1, 1, 1}, {0, 0, 0.5f, 0.5f}, 0.5f, 0.5f, 1, 1},
        {"half over transparent", {0, 0, 0, 0}, {0.25f, 0.5f, 0, 0.5f}, 0.25f, 0.5f, 0, 0.5f},
        {"light adds, alpha stays", {0.2f, 0, 0, 0.5f}, {0.1f, 0.3f, 0, 0}, 0.3f, 0.3f, 0, 0.5f},
        {"light saturates", {0.8f, 0.8f, 0.8f, 1}, {0.5f, 0, 0, 0}, 1, 0.8f, 0.8f, 1},
        {"colours beyond one are clamped", {0, 0, 0, 0}, {2, -1, 0.5f, 3}, 1, 0, 0.5f, 1},
    };
    for (const auto& c : cases) {
        Mesh m;
        quad(m, 0, 0, 4, 4, c.under);
        quad(m, 0, 0, 4, 4, c.over);
        const auto px = sim::rasterize_float(m.vertices, 4, 4, 1.0f);
        const float want[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(px[5 * 4 + k], want[k], 1.0f / 255.0f) << c.what << " channel " << k;
    }
}

// Catches a coverage or sample-pattern error that shows only in aggregate: a disc's resolved
// alpha must sum to its polygon's area, at scale 1 and at 150 %.
TEST(Raster, DiscCoverageMatchesItsArea) {
    for (const float scale : {1.0f, 1.5f}) {
        Mesh m;
        const int n = 48;
        const float r = 17.3f;
        tx::push_disc(m, 0.0f, 30.4f, 25.7f, r, WHITE, WHITE, n);
        const auto px = sim::rasterize_float(m.vertices, 96, 80, scale);
        const double area = 0.5 * n * r * r * std::sin(2.0 * M_PI / n) * scale * scale;
        EXPECT_NEAR(total_alpha(px), area, area * 0.004) << "scale " << scale;
    }
}

// Catches attributes taken at a corner or a sample rather than the pixel centre: a horizontal
// ramp from red to blue reads its interpolated value at each pixel's centre.
TEST(Raster, ColourIsTakenAtThePixelCentre) {
    Mesh m;
    const Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    m.push(0, 0, red), m.push(16, 0, blue), m.push(16, 4, blue);
    m.push(0, 0, red), m.push(16, 4, blue), m.push(0, 4, red);
    const auto px = sim::rasterize_float(m.vertices, 16, 4, 1.0f);
    for (int x = 0; x < 16; ++x) {
        const float t = (x + 0.5f) / 16.0f;
        EXPECT_NEAR(px[(16 + x) * 4 + 0], 1.0f - t, 1.0f / 255.0f) << x;
        EXPECT_NEAR(px[(16 + x) * 4 + 2], t, 1.0f / 255.0f) << x;
    }
}

// Catches a crash or a smear from bad geometry: triangles with NaN or infinite corners are
// dropped, a huge one is clipped and still fills the target, and a trailing partial triangle
// is ignored.
TEST(Raster, BadAndHugeGeometry) {
    Mesh m;
    m.push(NAN, 0, WHITE), m.push(5, 0, WHITE), m.push(0, 5, WHITE);
    m.push(0, 0, WHITE), m.push(INFINITY, 0, WHITE), m.push(0, 5, WHITE);
    auto px = sim::rasterize_rgba8(m.vertices, 8, 8, 1.0f);
    for (auto v : px) ASSERT_EQ(v, 0);

    m.clear();
    m.push(-1e7f, -1e7f, WHITE), m.push(3e7f, -1e7f, WHITE), m.push(-1e7f, 3e7f, WHITE);
    m.push(0, 0, WHITE), m.push(1, 0, WHITE);  // not a whole triangle
    px = sim::rasterize_rgba8(m.vertices, 8, 8, 1.0f);
    for (auto v : px) ASSERT_EQ(v, 255);

    m.clear();
    m.push(-1e9f, 2, WHITE), m.push(1e9f, 2, WHITE), m.push(0, 6, WHITE);  // a thin sliver across
    px = sim::rasterize_rgba8(m.vertices, 8, 8, 1.0f);
    EXPECT_EQ(px[(0 * 8 + 4) * 4 + 3], 0);
    EXPECT_EQ(px[(4 * 8 + 4) * 4 + 3], 255);
}

// Catches a clear that misses what was drawn, which would leave trails between frames.
TEST(Raster, ClearLeavesTheTargetTransparent) {
    sim::SampleTarget t;
    t.reset(20, 10);
    Mesh m;
    tx::push_disc(m, 0.0f, 15, 5, 4, WHITE, WHITE, 12);
    sim::draw_mesh(t, m.vertices, 1.0f);
    t.clear();
    for (auto v : t.samples) ASSERT_EQ(v, 0);
}
