#include "sim/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/math.h"

namespace sim {
namespace {

// Direct3D 11 snaps positions to 8 bits of sub-pixel precision.
constexpr int SUB_BITS = 8;
constexpr std::int64_t SUB = std::int64_t{1} << SUB_BITS;

// The standard 4-sample pattern in 1/256 pixel from the pixel's top-left corner.
constexpr std::int64_t SAMPLE_X[SAMPLES] = {96, 224, 32, 160};
constexpr std::int64_t SAMPLE_Y[SAMPLES] = {32, 96, 160, 224};

// Triangles inside this band around the target are drawn as they are; larger ones are cut
// to it first so that the fixed-point edge equations cannot overflow.
constexpr double GUARD = 16384.0;

struct Point {
    double x = 0.0, y = 0.0;
};

// The colour of a triangle as a linear function of the pixel-space position, anchored at its
// first corner.
struct ColourPlane {
    double ox = 0.0, oy = 0.0;
    double c[4] = {};
    double dx[4] = {};
    double dy[4] = {};
};

std::int64_t floor_div_sub(std::int64_t v) { return v >= 0 ? v >> SUB_BITS : -((-v + SUB - 1) >> SUB_BITS); }

ColourPlane colour_plane(const Point p[3], const tx::Vertex* v[3]) {
    ColourPlane plane;
    plane.ox = p[0].x;
    plane.oy = p[0].y;
    const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const double e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const double area = e1x * e2y - e1y * e2x;
    const float* c0 = &v[0]->r;
    const float* c1 = &v[1]->r;
    const float* c2 = &v[2]->r;
    for (int k = 0; k < 4; ++k) {
        plane.c[k] = c0[k];
        if (area != 0.0) {
            const double d1 = static_cast<double>(c1[k]) - c0[k];
            const double d2 = static_cast<double>(c2[k]) - c0[k];
            plane.dx[k] = (d1 * e2y - d2 * e1y) / area;
            plane.dy[k] = (d2 * e1x - d1 * e2x) / area;
        }
    }
    return plane;
}

void mark_dirty(SampleTarget& t, int x0, int y0, int x1, int y1) {
    if (t.dirty_left > t.dirty_right) {
        t.dirty_left = x0, t.dirty_top = y0, t.dirty_right = x1, t.dirty_bottom = y1;
        return;
    }
    t.dirty_left = std::min(t.dirty_left, x0);
    t.dirty_top = std::min(t.dirty_top, y0);
    t.dirty_right = std::max(t.dirty_right, x1);
    t.dirty_bottom = std::max(t.dirty_bottom, y1);
}

// Source * 1 + destination * (1 - source alpha) into the covered samples, each channel
// rounded to 8 bits and saturated, as a UNORM target stores it.
inline void blend_samples(std::uint8_t* pixel, unsigned mask, const float src255[4], float keep) {
    for (int s = 0; s < SAMPLES; ++s) {
        if (!(mask & (1u << s))) continue;
        std::uint8_t* d = pixel + s * 4;
        for (int k = 0; k < 4; ++k) {
            const float v = src255[k] + static_cast<float>(d[k]) * keep;
            d[k] = v >= 255.0f ? std::uint8_t{255} : static_cast<std::uint8_t>(v + 0.5f);
        }
    }
}

// One triangle in snapped fixed-point pixel coordinates, coloured by the plane.
void fill_triangle(SampleTarget& t, std::int64_t X[3], std::int64_t Y[3], const ColourPlane& plane) {
    const std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }

    // Edge i runs from corner i to corner i + 1; with this orientation the inside is where
    // E(p) = dx * (p.y - a.y) - dy * (p.x - a.x) > 0. A top edge (horizontal, running in +x)
    // or a left edge (running upwards, dy < 0) also owns the samples exactly on it.
    std::int64_t step_x[3], step_y[3], origin[3];
    const std::int64_t x_min = std::min({X[0], X[1], X[2]}), x_max = std::max({X[0], X[1], X[2]});
    const std::int64_t y_min = std::min({Y[0], Y[1], Y[2]}), y_max = std::max({Y[0], Y[1], Y[2]});
    const int px0 = static_cast<int>(std::max<std::int64_t>(0, floor_div_sub(x_min)));
    const int px1 = static_cast<int>(std::min<std::int64_t>(t.width - 1, floor_div_sub(x_max)));
    const int py0 = static_cast<int>(std::max<std::int64_t>(0, floor_div_sub(y_min)));
    const int py1 = static_cast<int>(std::min<std::int64_t>(t.height - 1, floor_div_sub(y_max)));
    if (px0 > px1 || py0 > py1) return;

    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const std::int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        const bool top_left = (dy == 0 && dx > 0) || dy < 0;
        step_x[i] = -dy;
        step_y[i] = dx;
        // E at the top-left corner of pixel (px0, py0), biased so that ">= 0" means inside.
        const std::int64_t ox = static_cast<std::int64_t>(px0) * SUB - X[i];
        const std::int64_t oy = static_cast<std::int64_t>(py0) * SUB - Y[i];
        origin[i] = dx * oy - dy * ox - (top_left ? 0 : 1);
    }
    std::int64_t sample_offset[3][SAMPLES];
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < SAMPLES; ++s) sample_offset[i][s] = step_x[i] * SAMPLE_X[s] + step_y[i] * SAMPLE_Y[s];

    mark_dirty(t, px0, py0, px1, py1);

    // The best-placed sample of each edge, to narrow each row to the pixels that may be hit.
    std::int64_t max_offset[3];
    for (int i = 0; i < 3; ++i) max_offset[i] = *std::max_element(sample_offset[i], sample_offset[i] + SAMPLES);

    for (int py = py0; py <= py1; ++py) {
        const std::int64_t rows = py - py0;
        // Each edge is linear along the row: a + b * k at pixel px0 + k for its best sample.
        std::int64_t lo = px0, hi = px1;
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            const std::int64_t a = origin[i] + step_y[i] * SUB * rows + max_offset[i];
            const std::int64_t b = step_x[i] * SUB;
            if (b > 0) {
                if (a < 0) lo = std::max(lo, px0 + (-a + b - 1) / b);
            } else if (b < 0) {
                if (a < 0) lo = hi + 1;
                else hi = std::min(hi, px0 + a / -b);
            } else if (a < 0) {
                lo = hi + 1;
            }
        }
        if (lo > hi) continue;
        std::int64_t e[3][SAMPLES];
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < SAMPLES; ++s)
                e[i][s] = origin[i] + step_y[i] * SUB * rows + sample_offset[i][s] + step_x[i] * SUB * (lo - px0);
        const double cy = py + 0.5 - plane.oy;
        std::uint8_t* row = t.samples.data() + (static_cast<std::size_t>(py) * t.width) * (SAMPLES * 4);
        for (int px = static_cast<int>(lo); px <= static_cast<int>(hi); ++px) {
            unsigned mask = 0;
            for (int s = 0; s < SAMPLES; ++s)
                if ((e[0][s] | e[1][s] | e[2][s]) >= 0) mask |= 1u << s;
            if (mask) {
                const double cx = px + 0.5 - plane.ox;
                float src[4];
                for (int k = 0; k < 4; ++k)
                    src[k] = tx::clamp01(static_cast<float>(plane.c[k] + plane.dx[k] * cx + plane.dy[k] * cy));
                const float src255[4] = {src[0] * 255.0f, src[1] * 255.0f, src[2] * 255.0f, src[3] * 255.0f};
                blend_samples(row + static_cast<std::size_t>(px) * (SAMPLES * 4), mask, src255, 1.0f - src[3]);
            }
            for (int i = 0; i < 3; ++i) {
                const std::int64_t sx = step_x[i] * SUB;
                for (int s = 0; s < SAMPLES; ++s) e[i][s] += sx;
            }
        }
    }
}

std::int64_t snap(double v) { return std::llrint(v * static_cast<double>(SUB)); }

// Cuts the polygon to one half-plane (axis 0 is x, 1 is y; keep values >= bound when
// keep_above, else <= bound).
int clip_polygon(const Point* in, int n, Point* out, int axis, double bound, bool keep_above) {
    auto value = [axis](const Point& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const Point& p) { return keep_above ? value(p) >= bound : value(p) <= bound; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        if (ia != ib) {
            const double t = (bound - value(a)) / (value(b) - value(a));
            out[m++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return m;
}

void draw_triangle(SampleTarget& t, const Point p[3], const ColourPlane& plane) {
    const double lo_x = -GUARD, hi_x = t.width + GUARD, lo_y = -GUARD, hi_y = t.height + GUARD;
    bool inside_guard = true;
    for (int i = 0; i < 3; ++i)
        if (p[i].x < lo_x || p[i].x > hi_x || p[i].y < lo_y || p[i].y > hi_y) inside_guard = false;
    if (inside_guard) {
        std::int64_t X[3], Y[3];
        for (int i = 0; i < 3; ++i) X[i] = snap(p[i].x), Y[i] = snap(p[i].y);
        fill_triangle(t, X, Y, plane);
        return;
    }
    // A triangle cut by four half-planes has at most seven corners.
    Point a[8], b[8];
    int n = 3;
    std::copy(p, p + 3, a);
    n = clip_polygon(a, n, b, 0, lo_x, true);
    n = clip_polygon(b, n, a, 0, hi_x, false);
    n = clip_polygon(a, n, b, 1, lo_y, true);
    n = clip_polygon(b, n, a, 1, hi_y, false);
    for (int i = 1; i + 1 < n; ++i) {
        std::int64_t X[3] = {snap(a[0].x), snap(a[i].x), snap(a[i + 1].x)};
        std::int64_t Y[3] = {snap(a[0].y), snap(a[i].y), snap(a[i + 1].y)};
        fill_triangle(t, X, Y, plane);
    }
}

}  // namespace

void SampleTarget::reset(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    samples.assign(static_cast<std::size_t>(width) * height * SAMPLES * 4, 0);
    dirty_left = 0, dirty_top = 0, dirty_right = -1, dirty_bottom = -1;
}

void SampleTarget::clear() {
    if (dirty_left <= dirty_right) {
        const std::size_t stride = static_cast<std::size_t>(width) * SAMPLES * 4;
        const std::size_t x0 = static_cast<std::size_t>(dirty_left) * SAMPLES * 4;
        const std::size_t len = static_cast<std::size_t>(dirty_right - dirty_left + 1) * SAMPLES * 4;
        for (int y = dirty_top; y <= dirty_bottom; ++y) std::memset(samples.data() + y * stride + x0, 0, len);
    }
    dirty_left = 0, dirty_top = 0, dirty_right = -1, dirty_bottom = -1;
}

void draw_mesh(SampleTarget& target, std::span<const tx::Vertex> vertices, float scale) {
    if (target.width <= 0 || target.height <= 0) return;
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    // The vertex shader's arithmetic, then the viewport transform, in single precision.
    const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
    const float view_w = w / scale, view_h = h / scale;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const tx::Vertex* v[3] = {&vertices[i], &vertices[i + 1], &vertices[i + 2]};
        Point p[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const float clip_x = v[k]->x / view_w * 2.0f - 1.0f;
            const float clip_y = 1.0f - v[k]->y / view_h * 2.0f;
            const float sx = (clip_x + 1.0f) * 0.5f * w;
            const float sy = (1.0f - clip_y) * 0.5f * h;
            if (!std::isfinite(sx) || !std::isfinite(sy)) finite = false;
            p[k] = Point{sx, sy};
        }
        if (!finite) continue;
        draw_triangle(target, p, colour_plane(p, v));
    }
}

void resolve_rgba8_box(const SampleTarget& target, int left, int top, int right, int bottom, std::vector<std::uint8_t>& out) {
    const int w = std::max(0, right - left + 1), h = std::max(0, bottom - top + 1);
    out.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* d = out.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = target.samples.data() + (static_cast<std::size_t>(top + y) * target.width + left) * (SAMPLES * 4);
        for (int x = 0; x < w; ++x, s += SAMPLES * 4, d += 4)
            for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>((s[k] + s[4 + k] + s[8 + k] + s[12 + k] + 2) >> 2);
    }
}

void resolve_rgba8(const SampleTarget& target, std::vector<std::uint8_t>& out) {
    resolve_rgba8_box(target, 0, 0, target.width - 1, target.height - 1, out);
}

void resolve_float(const SampleTarget& target, std::vector<float>& out) {
    const std::size_t pixels = static_cast<std::size_t>(target.width) * target.height;
    out.resize(pixels * 4);
    const std::uint8_t* s = target.samples.data();
    for (std::size_t p = 0; p < pixels; ++p, s += SAMPLES * 4)
        for (int k = 0; k < 4; ++k)
            out[p * 4 + k] = static_cast<float>(s[k] + s[4 + k] + s[8 + k] + s[12 + k]) / (4.0f * 255.0f);
}

std::vector<std::uint8_t> rasterize_rgba8(std::span<const tx::Vertex> vertices, int width, int height, float scale) {
    SampleTarget target;
    target.reset(width, height);
    draw_mesh(target, vertices, scale);
    std::vector<std::uint8_t> out;
    resolve_rgba8(target, out);
    return out;
}

std::vector<float> rasterize_float(std::span<const tx::Vertex> vertices, int width, int height, float scale) {
    SampleTarget target;
    target.reset(width, height);
    draw_mesh(target, vertices, scale);
    std::vector<float> out;
    resolve_float(target, out);
    return out;
}

}  // namespace sim
