/*
 * Builds fans of coloured triangles and blends them over a finished picture. The push functions
 * append to a mesh; rasterize scales its vertices to pixels, sorts the triangles into bands of
 * rows and lets workers take whole bands. A worker copies the picture into four samples per pixel,
 * blends its triangles there in mesh order and averages the samples back. Bands share no rows, so
 * the workers write the picture without locks, and the result does not depend on which worker
 * takes which band.
 */
#include "painter/raster.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/math.h"

namespace tx::paint {
namespace {

// Also fixes the size of each worker's sample buffer, which holds this many full picture rows.
constexpr std::uint64_t BAND_ROWS = 32;

// Alpha is scaled along with the colour, as a premultiplied colour needs to fade evenly.
Rgba scaled(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// A triangle in pixel coordinates with a premultiplied colour at each corner. Its row and column
// ranges are half-open and already clipped to the picture, so loops over them need no further
// bounds check.
struct Triangle {
    float x0, y0, x1, y1, x2, y2;
    float r0, g0, b0, a0, r1, g1, b1, a1, r2, g2, b2, a2;
    std::uint64_t first_row, end_row;
    std::uint64_t first_col, end_col;
    float area;  // doubled, signed
};

// The standard 4-sample rotated grid.
constexpr float SAMPLE_X[4] = {0.375f, 0.875f, 0.125f, 0.625f};
constexpr float SAMPLE_Y[4] = {0.125f, 0.375f, 0.625f, 0.875f};

// Narrows [c0, c1) to the columns that the triangle can reach within the pixel row at y:
// its extent over the slab y..y + 1 (corners inside it and edge crossings of its two lines),
// widened by a pixel so that no sample the coverage test would take is left out.
void row_span(const Triangle& t, float y, std::uint64_t& c0, std::uint64_t& c1) {
    const float y_top = y, y_bottom = y + 1.0f;
    float lo = 1e30f, hi = -1e30f;
    const float xs[3] = {t.x0, t.x1, t.x2}, ys[3] = {t.y0, t.y1, t.y2};
    for (int i = 0; i < 3; ++i) {
        // Corners inside the slab count as well as crossings: a tip that ends within the row may
        // reach further sideways than either line shows.
        if (ys[i] >= y_top && ys[i] <= y_bottom) {
            lo = minf(lo, xs[i]);
            hi = maxf(hi, xs[i]);
        }
        const int j = (i + 1) % 3;
        const float ya = ys[i], yb = ys[j];
        // A level edge would divide by zero below; its two corners have their own turn in the test
        // above.
        if (ya == yb) continue;
        for (const float line : {y_top, y_bottom}) {
            if ((line < ya && line < yb) || (line > ya && line > yb)) continue;
            const float x = xs[i] + (xs[j] - xs[i]) * ((line - ya) / (yb - ya));
            lo = minf(lo, x);
            hi = maxf(hi, x);
        }
    }
    if (!(lo <= hi)) return;  // nothing found (a degenerate case): keep the whole box
    // An extent of 10.3 to 12.6 becomes columns 9 up to, but not including, 14.
    const float first = std::floor(lo) - 1.0f, end = std::ceil(hi) + 1.0f;
    // Compared as floats first, so a negative bound is never cast to an unsigned column. The
    // clamps against c1 and c0 keep the range from turning inside out; it can only shrink or
    // become empty.
    if (first > static_cast<float>(c0)) c0 = std::min(c1, static_cast<std::uint64_t>(first));
    if (end < static_cast<float>(c1)) c1 = std::max(c0, static_cast<std::uint64_t>(maxf(end, 0.0f)));
}

}  // namespace

void push_radial_disc(Mesh& mesh, float x, float y, float radius, Rgba centre, Rgba rim, int segments) {
    if (segments <= 0) return;
    const float step = TWO_PI / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) * step, t1 = static_cast<float>(i + 1) * step;
        mesh.tri(vertex(x, y, centre), vertex(x + std::cos(t0) * radius, y + std::sin(t0) * radius, rim),
                 vertex(x + std::cos(t1) * radius, y + std::sin(t1) * radius, rim));
    }
}

// Each of the 48 segments is one core triangle plus a ring quad split in two, 144 triangles per
// glow. The core runs from the full colour at the centre to mid at 0.42 of the radius, where the
// ring takes over with the same colour, so no step shows.
void push_glow_disc(Mesh& mesh, float x, float y, float radius, Rgba colour) {
    const float step = TWO_PI / 48.0f;
    const Rgba mid = scaled(colour, 0.38f);
    const Rgba clear{};
    for (int i = 0; i < 48; ++i) {
        const float t0 = static_cast<float>(i) * step, t1 = static_cast<float>(i + 1) * step;
        const float c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        const Vertex in0 = vertex(x + c0 * 0.42f * radius, y + s0 * 0.42f * radius, mid);
        const Vertex in1 = vertex(x + c1 * 0.42f * radius, y + s1 * 0.42f * radius, mid);
        const Vertex out0 = vertex(x + c0 * radius, y + s0 * radius, clear);
        const Vertex out1 = vertex(x + c1 * radius, y + s1 * radius, clear);
        mesh.tri(vertex(x, y, colour), in0, in1);
        mesh.tri(in0, in1, out1);
        mesh.tri(in0, out1, out0);
    }
}

void push_radial_ellipse(Mesh& mesh, float x, float y, float rx, float ry, float angle, Rgba centre, Rgba rim,
                         int segments) {
    if (segments <= 0) return;
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float step = TWO_PI / static_cast<float>(segments);
    // The point is taken on the unturned ellipse and then rotated by angle, so rx lies along the
    // turned axis.
    auto rim_at = [&](int i) {
        const float t = static_cast<float>(i) * step;
        const float ct = std::cos(t), st = std::sin(t);
        return vertex(x + ca * rx * ct - sa * ry * st, y + sa * rx * ct + ca * ry * st, rim);
    };
    for (int i = 0; i < segments; ++i) mesh.tri(vertex(x, y, centre), rim_at(i), rim_at(i + 1));
}

bool rasterize(FloatImage& image, std::span<const Vertex> vertices, unsigned threads) {
    const std::uint64_t w = image.width, h = image.height;
    if (w == 0 || h == 0) return true;
    // Both axes are scaled by the height, because scene units are square and x may run past 1.
    const float scale = static_cast<float>(h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    // Set-up: scale, cull, and note each triangle's rows and columns once.
    std::vector<Triangle> tris;
    const std::size_t count = vertices.size() / 3;
    tris.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& a = vertices[3 * i];
        const Vertex& b = vertices[3 * i + 1];
        const Vertex& c = vertices[3 * i + 2];
        Triangle t{a.x * scale, a.y * scale, b.x * scale, b.y * scale, c.x * scale, c.y * scale,
                   a.r, a.g, a.b, a.a, b.r, b.g, b.b, b.a, c.r, c.g, c.b, c.a, 0, 0, 0, 0, 0.0f};
        const float min_x = minf(t.x0, minf(t.x1, t.x2)), max_x = maxf(t.x0, maxf(t.x1, t.x2));
        const float min_y = minf(t.y0, minf(t.y1, t.y2)), max_y = maxf(t.y0, maxf(t.y1, t.y2));
        // Twice the area, with a sign for the winding: corners (0,0), (4,0), (0,4) give 16, and
        // swapping the last two gives -16. Both windings are drawn, since the weights are divided
        // by this same signed value.
        t.area = (t.y2 - t.y0) * (t.x1 - t.x0) - (t.x2 - t.x0) * (t.y1 - t.y0);
        // The tests are negated so that NaN fails them: every coordinate enters the area, so one
        // NaN drops the triangle before any cast to an integer.
        if (!(max_y >= 0.0f) || !(std::fabs(t.area) >= 1e-6f) || !(max_x >= 0.0f) || !(min_y <= fh) ||
            !(min_x <= fw))
            continue;
        // Clamping happens in float, before the cast, because a negative or huge float has no
        // valid unsigned value.
        t.first_row = static_cast<std::uint64_t>(maxf(std::floor(min_y), 0.0f));
        t.end_row = std::min<std::uint64_t>(static_cast<std::uint64_t>(minf(std::ceil(max_y), fh)), h);
        t.first_col = static_cast<std::uint64_t>(maxf(std::floor(min_x), 0.0f));
        t.end_col = std::min<std::uint64_t>(static_cast<std::uint64_t>(minf(std::ceil(max_x), fw)), w);
        if (t.first_row >= t.end_row || t.first_col >= t.end_col) continue;
        tris.push_back(t);
    }
    if (tris.empty()) return true;

    // Each band's own list of the triangles that reach it, in mesh order.
    const std::uint64_t bands = chunk_count(h, BAND_ROWS);
    std::vector<std::vector<std::uint32_t>> band_tris(bands);
    // A triangle over rows 30 to 69 has end_row 70 and enters bands 0, 1 and 2. Walking the
    // triangles in order keeps every band's list in mesh order.
    for (std::uint32_t i = 0; i < tris.size(); ++i)
        for (std::uint64_t b = tris[i].first_row / BAND_ROWS; b * BAND_ROWS < tris[i].end_row; ++b)
            band_tris[b].push_back(i);

    ChunkCursor cursor(bands);
    return run_workers(threads, [&] {
        PixelBuffer samples;  // width x 32 pixels x 4 samples, kept for every band this worker takes
        std::uint64_t band = 0;
        while (cursor.take(band)) {
            if (band_tris[band].empty()) continue;
            const std::uint64_t row0 = band * BAND_ROWS, row1 = std::min(h, row0 + BAND_ROWS);
            // Only the columns the band's triangles reach: the others would resolve to their own
            // colour again, so a band with one small petal costs that petal, not the whole band.
            std::uint64_t col0 = w, col1 = 0;
            for (const std::uint32_t index : band_tris[band]) {
                col0 = std::min(col0, tris[index].first_col);
                col1 = std::max(col1, tris[index].end_col);
            }
            if (samples.size() == 0) samples.allocate(w * BAND_ROWS * 4);  // each sample is set before use
            for (std::uint64_t r = row0; r < row1; ++r)
                for (std::uint64_t c = col0; c < col1; ++c) {
                    // The samples start as the picture's own colour, so whatever no triangle
                    // covers comes back unchanged.
                    const Rgb p = image.pixels[r * w + c];
                    Rgb* s = &samples[((r - row0) * w + c) * 4];
                    s[0] = s[1] = s[2] = s[3] = p;
                }
            for (const std::uint32_t index : band_tris[band]) {
                const Triangle& t = tris[index];
                const std::uint64_t ra = std::max(t.first_row, row0), rb = std::min(t.end_row, row1);
                for (std::uint64_t py = ra; py < rb; ++py) {
                    std::uint64_t c0 = t.first_col, c1 = t.end_col;
                    row_span(t, static_cast<float>(py), c0, c1);
                    for (std::uint64_t px = c0; px < c1; ++px) {
                        Rgb* s = &samples[((py - row0) * w + px) * 4];
                        for (int k = 0; k < 4; ++k) {
                            const float sx = static_cast<float>(px) + SAMPLE_X[k];
                            const float sy = static_cast<float>(py) + SAMPLE_Y[k];
                            // Weights of the three corners at the sample. For corners (0,0),
                            // (4,0), (0,4) and sample (1,1) they are 0.5, 0.25 and 0.25.
                            const float w0 = ((t.x1 - sx) * (t.y2 - sy) - (t.x2 - sx) * (t.y1 - sy)) / t.area;
                            const float w1 = ((t.x2 - sx) * (t.y0 - sy) - (t.x0 - sx) * (t.y2 - sy)) / t.area;
                            const float w2 = 1.0f - w0 - w1;
                            // The strict test on w2 leaves out the edge between the first two
                            // corners, while the other edges count. In a fan of centre, rim i, rim
                            // i + 1, a sample exactly on a shared spoke is thus blended once, not
                            // twice.
                            if (!(w0 >= 0.0f && w1 >= 0.0f && w2 > 0.0f)) continue;
                            const float a = w0 * t.a0 + w1 * t.a1 + w2 * t.a2;
                            const float keep = 1.0f - a;
                            // The source colour is added without a factor a because it is
                            // premultiplied; with alpha below its colour it brightens what lies
                            // beneath.
                            s[k].r = s[k].r * keep + (w0 * t.r0 + w1 * t.r1 + w2 * t.r2);
                            s[k].g = s[k].g * keep + (w0 * t.g0 + w1 * t.g1 + w2 * t.g2);
                            s[k].b = s[k].b * keep + (w0 * t.b0 + w1 * t.b1 + w2 * t.b2);
                        }
                    }
                }
            }
            for (std::uint64_t r = row0; r < row1; ++r)
                for (std::uint64_t c = col0; c < col1; ++c) {
                    const Rgb* s = &samples[((r - row0) * w + c) * 4];
                    // Summed in pairs, so that four equal samples give back exactly their value.
                    image.pixels[r * w + c] = {0.25f * ((s[0].r + s[1].r) + (s[2].r + s[3].r)),
                                               0.25f * ((s[0].g + s[1].g) + (s[2].g + s[3].g)),
                                               0.25f * ((s[0].b + s[1].b) + (s[2].b + s[3].b))};
                }
        }
    });
}

}  // namespace tx::paint
