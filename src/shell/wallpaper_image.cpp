#include "shell/wallpaper_image.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/math.h"
#include "painter/noise.h"

namespace tx {
namespace {

std::int16_t fixed_4096(float v) { return saturate_cast<std::int16_t>(static_cast<double>(v) * 4096.0); }

// Little-endian fields of the BMP header.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A picture's column (or row) taps for one screen column (or row).
struct Tap {
    std::uint32_t i0 = 0, i1 = 0;
    float f = 0.0f;
};
Tap tap(float screen, float shift, float k, std::uint32_t size) {
    float u = (screen + 0.5f + shift) / k - 0.5f;
    u = clampf(u, 0.0f, static_cast<float>(size - 1));
    const float fl = std::floor(u);
    Tap t;
    t.i0 = static_cast<std::uint32_t>(fl);
    t.i1 = t.i0 + 1 < size ? t.i0 + 1 : size - 1;
    t.f = u - fl;
    return t;
}

Rgbf bilinear(const DecodedPicture& p, const Tap& tx_, const Tap& ty) {
    const std::uint8_t* r0 = p.rgba.data() + static_cast<std::size_t>(ty.i0) * p.width * 4;
    const std::uint8_t* r1 = p.rgba.data() + static_cast<std::size_t>(ty.i1) * p.width * 4;
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const float p00 = r0[tx_.i0 * 4 + i] / 255.0f, p10 = r0[tx_.i1 * 4 + i] / 255.0f;
        const float p01 = r1[tx_.i0 * 4 + i] / 255.0f, p11 = r1[tx_.i1 * 4 + i] / 255.0f;
        const float top = p00 + (p10 - p00) * tx_.f;
        const float bottom = p01 + (p11 - p01) * tx_.f;
        c[i] = top + (bottom - top) * ty.f;
    }
    return {c[0], c[1], c[2]};
}

Rgbf minus(const Rgbf& p, const Rgbf& q) { return {p.r - q.r, p.g - q.g, p.b - q.b}; }
float distance2(const Rgbf& p, const Rgbf& q) {
    const Rgbf d = minus(p, q);
    return d.r * d.r + d.g * d.g + d.b * d.b;
}
float luma(const Rgbf& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// ---------------------------------------------------------------------------------------------
// Hidden suns. A sun lights the sky it stands in: about it the hidden picture gives way to the
// other, which shows no sun there, with the two pictures' difference laid over it as it is read
// on the rim's sky (found along the rim from its top) and spread smoothly over the round, so
// that no row or column has an edge where its own rim points meet land or a cloud. A pixel the
// other picture shows unlike that sky is land or cloud in front of the sun and stays as it is,
// but for the disc and the glow about it where they show over land or through a gap in it.
// Taking a sun out only ever darkens.

// About a hidden sun, in its radii: where its light is taken out in full, and to where it eases
// back (its disc and the bright glow next to it, where a second sun would read as a sun); where
// its glow is taken out over what does not look like the sky, and to where; and its disc and
// the disc's rim.
constexpr float ROUND_INNER = 5.0f, ROUND_OUTER = HIDDEN_SUN_ROUND, LIT_INNER = 2.0f, LIT_OUTER = 3.0f,
                DISC_INNER = 1.0f, DISC_OUTER = 1.2f;
// A channel this bright in the sky a pixel would have cannot show the sun's light.
constexpr float SATURATED = 0.97f;
// How near two colours must be for a pixel to count as like a rim point (sky, cloud, land):
// alike within the first, unlike beyond the second. The sky's own gradients across a round
// stay within the first; land and clouds stand further from the sky than the second.
constexpr float ALIKE = 0.1f, UNLIKE = 0.2f;
// The pixels about a rim point that it reads (1 a side: 3 x 3), and the rim points to each side
// along the rows (or columns) whose readings it takes in.
constexpr int RIM_READ = 1, RIM_SPAN = 6;

// Where a hidden sun's round meets a row or a column: the other picture's colour there, the
// hidden picture's less the other's, and the hidden picture's.
struct RimPoint {
    float at = 0.0f;  // the point's x (on a row) or y (on a column), continuous coordinates
    Rgbf other, difference, hidden;
    bool sky = false;  // the sky that reaches the round's top along the rim
};

// The two pictures as the screen samples them, with the column taps of both.
struct PicturePair {
    const DecodedPicture& a;
    const DecodedPicture& b;
    CoverMap ma, mb;
    const std::vector<Tap>& cols_a;
    const std::vector<Tap>& cols_b;
    int w = 1, h = 1;  // the screen

    // The mean of the pictures over the pixels about point (x, y), continuous coordinates (held
    // on the screen), so that their own film grain does not stripe the rows and columns a rim
    // point serves.
    RimPoint rim(std::uint8_t hidden, float x, float y, float at, int read = RIM_READ) const {
        const int cx = clampi(saturate_cast<int>(std::floor(x)), 0, w - 1), cy = clampi(saturate_cast<int>(std::floor(y)), 0, h - 1);
        Rgbf sa, sb;
        float n = 0.0f;
        for (int j = -read; j <= read; ++j) {
            const auto row = static_cast<float>(clampi(cy + j, 0, h - 1));
            const Tap ya = tap(row, ma.shift_y, ma.k, a.height), yb = tap(row, mb.shift_y, mb.k, b.height);
            for (int i = -read; i <= read; ++i) {
                const auto c = static_cast<std::size_t>(clampi(cx + i, 0, w - 1));
                const Rgbf qa = bilinear(a, cols_a[c], ya), qb = bilinear(b, cols_b[c], yb);
                sa = {sa.r + qa.r, sa.g + qa.g, sa.b + qa.b};
                sb = {sb.r + qb.r, sb.g + qb.g, sb.b + qb.b};
                n += 1.0f;
            }
        }
        const Rgbf mean_a{sa.r / n, sa.g / n, sa.b / n}, mean_b{sb.r / n, sb.g / n, sb.b / n};
        return hidden == 0 ? RimPoint{at, mean_b, minus(mean_a, mean_b), mean_a} : RimPoint{at, mean_a, minus(mean_b, mean_a), mean_b};
    }
};

// The rim's sky: its points from the one given on, one after another (step -1 or +1), while
// the other picture's colour moves on by no more than the sky's own gradient and grain do
// from one point to the next; the first step onto land or a cloud ends it. `sky` says whether
// the point given is sky.
constexpr float SKY_STEP = 0.03f;
void walk_sky(std::vector<RimPoint>& points, std::size_t from, int step, bool sky) {
    if (points.empty()) return;
    points[from].sky = sky;
    for (std::size_t i = from;;) {
        if ((step < 0 && i == 0) || (step > 0 && i + 1 >= points.size())) break;
        const std::size_t next = step < 0 ? i - 1 : i + 1;
        sky = sky && distance2(points[next].other, points[i].other) < SKY_STEP * SKY_STEP;
        points[next].sky = sky;
        i = next;
    }
}

// Each sky point of the rim with its sky neighbours' along the rim, so that a row whose point
// meets a cloud's or a ridge's edge does not streak the sky.
void smooth_rim(std::vector<RimPoint>& points) {
    const std::vector<RimPoint> read = points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!read[i].sky) continue;
        Rgbf other, difference;
        float n = 0.0f;
        const std::size_t first = i >= RIM_SPAN ? i - RIM_SPAN : 0, last = std::min(points.size() - 1, i + RIM_SPAN);
        for (std::size_t k = first; k <= last; ++k) {
            if (!read[k].sky) continue;
            other = {other.r + read[k].other.r, other.g + read[k].other.g, other.b + read[k].other.b};
            difference = {difference.r + read[k].difference.r, difference.g + read[k].difference.g, difference.b + read[k].difference.b};
            n += 1.0f;
        }
        points[i].other = {other.r / n, other.g / n, other.b / n};
        points[i].difference = {difference.r / n, difference.g / n, difference.b / n};
    }
}

// The sky about a hidden sun as its rim reads it, at a point of the round: the other picture's
// sky and the two pictures' difference there.
struct RimSky {
    Rgbf other, difference;
};

// One hidden sun's round as a band reads it: its box on the screen, the rim's points on each of
// the box's rows and columns, and the rim's sky spread over the round on a grid of nodes.
struct SunRound {
    const HiddenSun* sun = nullptr;
    float outer = 0.0f, inner = 0.0f;  // pixels
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<RimPoint> left, right, top, bottom;
    int step = 1, columns = 0, row0 = 0, rows = 0;  // the grid: a node every `step` pixels from (x0, y0)
    std::vector<RimSky> grid;                        // rows [row0, row0 + rows) of nodes
    float peak = 2.0f;                               // the luma of the disc's brightest part
    // The hidden picture's luma over the box, 3 x 3 means every `fine` pixels, for the glow's
    // fading along a ray.
    int fine = 1, fine_columns = 0, fine_rows = 0;
    std::vector<float> lumas;

    float luma_at(float x, float y) const {
        const float u = clampf((x - static_cast<float>(x0)) / static_cast<float>(fine), 0.0f, static_cast<float>(fine_columns - 1));
        const float v = clampf((y - static_cast<float>(y0)) / static_cast<float>(fine), 0.0f, static_cast<float>(fine_rows - 1));
        const int i = std::min(static_cast<int>(u), fine_columns - 2), j = std::min(static_cast<int>(v), fine_rows - 2);
        const float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
        const float* n = lumas.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(fine_columns) + static_cast<std::size_t>(i);
        return (n[0] + (n[1] - n[0]) * fu) * (1.0f - fv) + (n[fine_columns] + (n[fine_columns + 1] - n[fine_columns]) * fu) * fv;
    }

    bool inside(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + width && y < y0 + height; }

    // The rim's sky at pixel (x, y) of the box, between the grid's nodes.
    RimSky sky_at(int x, int y) const {
        const float u = static_cast<float>(x - x0) / static_cast<float>(step), v = static_cast<float>(y - y0) / static_cast<float>(step);
        const int i = clampi(saturate_cast<int>(u), 0, columns - 2), j = clampi(saturate_cast<int>(v) - row0, 0, rows - 2);
        const float fu = clamp01(u - static_cast<float>(i)), fv = clamp01(v - static_cast<float>(j + row0));
        const RimSky* n = grid.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(i);
        const auto mix = [&](const Rgbf& p00, const Rgbf& p10, const Rgbf& p01, const Rgbf& p11) {
            const auto ch = [&](float a, float b, float c, float d) { return (a + (b - a) * fu) * (1.0f - fv) + (c + (d - c) * fu) * fv; };
            return Rgbf{ch(p00.r, p10.r, p01.r, p11.r), ch(p00.g, p10.g, p01.g, p11.g), ch(p00.b, p10.b, p01.b, p11.b)};
        };
        const RimSky &a = n[0], &b = n[1], &c = n[columns], &d = n[columns + 1];
        return {mix(a.other, b.other, c.other, d.other), mix(a.difference, b.difference, c.difference, d.difference)};
    }
};

// The rim's sky spread over the round: at each node the mean of the rim's sky points, each
// weighed by its nearness, rows counting ten times columns (the sky's gradient runs up and
// down). Every point weighs in everywhere, so the patch has no seam where a row's own rim
// points meet land or a cloud. A round whose rim sees no sky keeps an empty grid.
void spread_rim_sky(SunRound& r, int y0, int y1) {
    struct Sample {
        float x, y;
        Rgbf other, difference;
    };
    std::vector<Sample> samples;
    const auto take = [&](const std::vector<RimPoint>& side, bool on_row, int first) {
        // Neighbouring points are alike after smoothing: one in every few does.
        const std::size_t stride = std::max<std::size_t>(1, side.size() / 96);
        for (std::size_t k = 0; k < side.size(); k += stride) {
            if (!side[k].sky) continue;
            const float along = static_cast<float>(first + static_cast<int>(k)) + 0.5f;
            samples.push_back(on_row ? Sample{side[k].at, along, side[k].other, side[k].difference}
                                     : Sample{along, side[k].at, side[k].other, side[k].difference});
        }
    };
    take(r.left, true, r.y0);
    take(r.right, true, r.y0);
    take(r.top, false, r.x0);
    take(r.bottom, false, r.x0);
    if (samples.empty()) return;
    r.step = std::max(2, static_cast<int>(r.sun->radius / 3.0f));
    r.columns = (r.width + r.step - 1) / r.step + 1;
    const int first = std::max(0, (y0 - r.y0) / r.step), last = std::min((r.height + r.step - 1) / r.step, (y1 - 1 - r.y0) / r.step + 1);
    r.row0 = first;
    r.rows = std::max(2, last - first + 1);
    r.grid.assign(static_cast<std::size_t>(r.rows) * static_cast<std::size_t>(r.columns), RimSky{});
    const float near = std::fmax(1.0f, 0.25f * r.sun->radius);
    for (int j = 0; j < r.rows; ++j)
        for (int i = 0; i < r.columns; ++i) {
            const float x = static_cast<float>(r.x0 + i * r.step), y = static_cast<float>(r.y0 + (r.row0 + j) * r.step);
            Rgbf other, difference;
            float weights = 0.0f;
            for (const Sample& s : samples) {
                const float dx = s.x - x, dy = 10.0f * (s.y - y);
                const float w = 1.0f / (dx * dx + dy * dy + near * near);
                other = {other.r + s.other.r * w, other.g + s.other.g * w, other.b + s.other.b * w};
                difference = {difference.r + s.difference.r * w, difference.g + s.difference.g * w, difference.b + s.difference.b * w};
                weights += w;
            }
            r.grid[static_cast<std::size_t>(j) * static_cast<std::size_t>(r.columns) + static_cast<std::size_t>(i)] = {
                {other.r / weights, other.g / weights, other.b / weights},
                {difference.r / weights, difference.g / weights, difference.b / weights}};
        }
}

// The rounds of the hidden suns that cross the rows [y0, y1) of a w x h screen.
std::vector<SunRound> sun_rounds(std::span<const HiddenSun> suns, const PicturePair& pictures, std::uint32_t w,
                                 std::uint32_t h, std::uint32_t y0, std::uint32_t y1) {
    std::vector<SunRound> out;
    for (const HiddenSun& sun : suns) {
        if (!(sun.radius > 0.0f) || !(sun.hide > 0.0f) || !std::isfinite(sun.x) || !std::isfinite(sun.y)) continue;
        SunRound r;
        r.sun = &sun;
        r.outer = ROUND_OUTER * sun.radius;
        r.inner = ROUND_INNER * sun.radius;
        if (!(sun.y + r.outer > static_cast<float>(y0)) || !(sun.y - r.outer < static_cast<float>(y1))) continue;
        const auto lo = [](float v, std::uint32_t size) { return static_cast<int>(clampf(std::floor(v), 0.0f, static_cast<float>(size))); };
        const auto hi = [](float v, std::uint32_t size) { return static_cast<int>(clampf(std::ceil(v) + 1.0f, 0.0f, static_cast<float>(size))); };
        r.x0 = lo(sun.x - r.outer, w);
        r.y0 = lo(sun.y - r.outer, h);
        r.width = hi(sun.x + r.outer, w) - r.x0;
        r.height = hi(sun.y + r.outer, h) - r.y0;
        if (r.width <= 0 || r.height <= 0) continue;
        for (int y = r.y0; y < r.y0 + r.height; ++y) {
            const float cy = static_cast<float>(y) + 0.5f, dy = cy - sun.y;
            const float half = std::sqrt(std::fmax(r.outer * r.outer - dy * dy, 0.0f));
            r.left.push_back(pictures.rim(sun.picture, sun.x - half, cy, sun.x - half));
            r.right.push_back(pictures.rim(sun.picture, sun.x + half, cy, sun.x + half));
        }
        for (int x = r.x0; x < r.x0 + r.width; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, dx = cx - sun.x;
            const float half = std::sqrt(std::fmax(r.outer * r.outer - dx * dx, 0.0f));
            r.top.push_back(pictures.rim(sun.picture, cx, sun.y - half, sun.y - half));
            r.bottom.push_back(pictures.rim(sun.picture, cx, sun.y + half, sun.y + half));
        }
        // The rim's sky, from the round's top: down both sides, along the top both ways, and
        // along the bottom from each side's middle inwards.
        const auto centre_column = static_cast<std::size_t>(clampi(saturate_cast<int>(std::floor(sun.x)) - r.x0, 0, r.width - 1));
        walk_sky(r.top, centre_column, -1, true);
        walk_sky(r.top, centre_column, +1, true);
        const auto middle_row = static_cast<std::size_t>(clampi(saturate_cast<int>(std::floor(sun.y)) - r.y0, 0, r.height - 1));
        walk_sky(r.left, 0, +1, true);
        walk_sky(r.right, 0, +1, true);
        walk_sky(r.bottom, 0, +1, r.left[middle_row].sky);
        walk_sky(r.bottom, r.bottom.size() - 1, -1, r.right[middle_row].sky);
        for (std::vector<RimPoint>* side : {&r.left, &r.right, &r.top, &r.bottom}) smooth_rim(*side);
        spread_rim_sky(r, static_cast<int>(y0), static_cast<int>(y1));
        // The disc's own brightness, where land does not stand in front of it.
        float peak = 0.0f;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const float sx = sun.x + 0.6f * sun.radius * static_cast<float>(i), sy = sun.y + 0.6f * sun.radius * static_cast<float>(j);
                peak = std::fmax(peak, luma(pictures.rim(sun.picture, sx, sy, 0.0f).hidden));
            }
        r.peak = peak;
        r.fine = std::max(1, static_cast<int>(sun.radius / 8.0f));
        r.fine_columns = r.width / r.fine + 2;
        r.fine_rows = r.height / r.fine + 2;
        r.lumas.resize(static_cast<std::size_t>(r.fine_columns) * static_cast<std::size_t>(r.fine_rows));
        for (int j = 0; j < r.fine_rows; ++j)
            for (int i = 0; i < r.fine_columns; ++i)
                r.lumas[static_cast<std::size_t>(j) * static_cast<std::size_t>(r.fine_columns) + static_cast<std::size_t>(i)] =
                    luma(pictures.rim(sun.picture, static_cast<float>(r.x0 + i * r.fine) + 0.5f, static_cast<float>(r.y0 + j * r.fine) + 0.5f, 0.0f).hidden);
        out.push_back(std::move(r));
    }
    return out;
}

// The pictures' colours at pixel (x, y), each hidden sun whose round holds it taken out of its
// picture.
void hide_suns(const std::vector<SunRound>& rounds, int x, int y, Rgbf& ca, Rgbf& cb) {
    for (const SunRound& r : rounds) {
        if (!r.inside(x, y)) continue;
        const HiddenSun& sun = *r.sun;
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const float d = std::hypot(px - sun.x, py - sun.y);
        if (!(d < r.outer)) continue;
        Rgbf& hidden = sun.picture == 0 ? ca : cb;
        const Rgbf& other = sun.picture == 0 ? cb : ca;
        if (r.grid.empty()) continue;
        const RimSky sky = r.sky_at(x, y);
        const Rgbf without{other.r + sky.difference.r, other.g + sky.difference.g, other.b + sky.difference.b};
        const float darker = luma(hidden) - luma(without);
        // The other picture's pixel is sky where it looks like the rim's sky about it; else it is
        // land or cloud, which stays as it is. Near the sun the hidden picture's glow goes too
        // where the other picture does not look like that sky (the hazy air low over the land,
        // a gap between hills): where it brightens every channel beyond the sky it would have (a
        // channel that bright already says nothing), outshines the other picture (unless that
        // one is only hazier than its rim's sky) and fades away from the sun.
        const float alike = smoothstep(UNLIKE * UNLIKE, ALIKE * ALIKE, distance2(other, sky.other));
        float light = 1.0f;
        for (const auto channel : {&Rgbf::r, &Rgbf::g, &Rgbf::b})
            if (without.*channel < SATURATED) light = std::fmin(light, hidden.*channel - without.*channel);
        const float haze = smoothstep(0.02f, 0.05f, luma(other) - luma(sky.other));
        float lit = smoothstep(LIT_OUTER * sun.radius, LIT_INNER * sun.radius, d) *
                    smoothstep(0.03f, 0.08f, luma(hidden) - std::fmax(luma(other) * (1.0f - haze), luma(without))) *
                    smoothstep(-0.05f, 0.0f, light);
        if (lit > 0.0f && d > 0.5f) {
            // A cloud or a lit slope in front of the sun does not fade along the ray.
            const float out = (d + 0.6f * sun.radius) / d;
            lit *= smoothstep(-0.01f, 0.03f, r.luma_at(px - 0.5f, py - 0.5f) -
                                                   r.luma_at(sun.x + (px - sun.x) * out - 0.5f, sun.y + (py - sun.y) * out - 0.5f));
        }
        // The disc itself: bright, brighter than the sky it would have, and as bright as its
        // brightest part (land in front of it is darker), whatever the other picture shows there.
        const float disc = smoothstep(DISC_OUTER * sun.radius, DISC_INNER * sun.radius, d) *
                           smoothstep(0.85f * r.peak, 0.95f * r.peak, luma(hidden)) * smoothstep(0.75f, 0.85f, luma(hidden)) *
                           smoothstep(0.05f, 0.12f, darker);
        const float m = smoothstep(r.outer, r.inner, d) * sun.hide * std::fmax(std::fmax(alike, lit), disc) * smoothstep(-0.01f, 0.01f, darker);
        hidden = {hidden.r + (without.r - hidden.r) * m, hidden.g + (without.g - hidden.g) * m,
                  hidden.b + (without.b - hidden.b) * m};
    }
}

std::uint64_t bmp_stride64(std::uint32_t width) { return (static_cast<std::uint64_t>(width) * 3u + 3u) / 4u * 4u; }

std::mutex g_grain_lock;
std::shared_ptr<const GrainTable> g_grain;  // guarded by g_grain_lock

}  // namespace

unsigned wallpaper_workers(unsigned reported) {
    if (reported == 0) return 2;
    return reported > 8 ? 8 : reported;
}

bool run_in_bands(std::uint32_t rows, unsigned workers, const std::function<void(std::uint32_t, std::uint32_t)>& fn) {
    if (rows == 0) return true;
    if (workers == 0) workers = 1;
    const std::uint32_t band = (rows + workers - 1) / workers;
    std::atomic<bool> failed{false};
    auto run = [&](std::uint32_t y0, std::uint32_t y1) {
        try {
            fn(y0, y1);
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(workers);
    } catch (...) {
        // Without room for the list every band runs here.
    }
    for (std::uint32_t y0 = 0; y0 < rows; y0 += band) {
        const std::uint32_t y1 = rows - y0 < band ? rows : y0 + band;
        bool started = false;
        if (threads.size() < threads.capacity()) {
            try {
                threads.emplace_back(run, y0, y1);
                started = true;
            } catch (...) {
            }
        }
        if (!started) run(y0, y1);
    }
    for (std::thread& t : threads) t.join();
    return !failed;
}

void grain_rows(GrainTable& table, std::uint32_t y0, std::uint32_t y1) {
    const std::uint32_t w = table.width;
    const float h = static_cast<float>(table.height);
    for (std::uint32_t y = y0; y < y1 && y < table.height; ++y) {
        paint::GrainMemo memo;
        const std::uint32_t row_hash = paint::lowbias32(y * 0xD8163841u ^ 0x06DF3945u);
        GrainEntry* out = table.entries.data() + static_cast<std::size_t>(y) * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            const float n = paint::grain_noise(static_cast<float>(x) / h, static_cast<float>(y) / h, &memo);
            const std::uint32_t u = paint::lowbias32(row_hash ^ x * 0x8DA6B343u);
            const float r = static_cast<float>(u >> 8) / 16777216.0f;
            out[x].factor = fixed_4096(n * 0.8f + 1.0f);
            out[x].offset = fixed_4096((r - 0.5f) * 0.02f);
        }
    }
}

std::shared_ptr<const GrainTable> grain_table_for(std::uint32_t width, std::uint32_t height, unsigned workers) {
    {
        const std::lock_guard<std::mutex> lock(g_grain_lock);
        if (g_grain && g_grain->width == width && g_grain->height == height) return g_grain;
    }
    try {
        auto table = std::make_shared<GrainTable>();
        table->width = width;
        table->height = height;
        table->entries.resize(static_cast<std::size_t>(width) * height);
        if (!run_in_bands(height, workers, [&](std::uint32_t y0, std::uint32_t y1) { grain_rows(*table, y0, y1); }))
            return nullptr;
        std::shared_ptr<const GrainTable> shared = std::move(table);
        const std::lock_guard<std::mutex> lock(g_grain_lock);
        g_grain = shared;
        return shared;
    } catch (...) {
        return nullptr;
    }
}

CoverMap cover_map(std::uint32_t picture_w, std::uint32_t picture_h, std::uint32_t screen_w, std::uint32_t screen_h) {
    const float w = static_cast<float>(picture_w), h = static_cast<float>(picture_h);
    const float sw = static_cast<float>(screen_w), sh = static_cast<float>(screen_h);
    CoverMap m;
    m.k = std::fmax(sw / w, sh / h);
    m.shift_x = (w * m.k - sw) / 2.0f;
    m.shift_y = (h * m.k - sh) / 2.0f;
    return m;
}

bool usable(const DecodedPicture& p) {
    return p.width > 0 && p.height > 0 && p.rgba.size() >= static_cast<std::size_t>(p.width) * p.height * 4;
}

Rgbf sample_cover(const DecodedPicture& picture, const CoverMap& map, std::uint32_t x, std::uint32_t y) {
    if (!usable(picture)) return {};
    return bilinear(picture, tap(static_cast<float>(x), map.shift_x, map.k, picture.width),
                    tap(static_cast<float>(y), map.shift_y, map.k, picture.height));
}

void resample_rows(const DecodedPicture& a, const DecodedPicture* b, float s, std::span<const HiddenSun> suns,
                   const GrainTable& grain, std::span<std::uint8_t> out, std::uint32_t y0, std::uint32_t y1) {
    const std::uint32_t w = grain.width, h = grain.height;
    if (!usable(a) || out.size() < static_cast<std::size_t>(w) * h * 4 || grain.entries.size() < static_cast<std::size_t>(w) * h)
        return;
    if (b != nullptr && !usable(*b)) b = nullptr;
    const CoverMap ma = cover_map(a.width, a.height, w, h);
    const CoverMap mb = b != nullptr ? cover_map(b->width, b->height, w, h) : CoverMap{};
    // The column taps are the same on every row: made once a band.
    std::vector<Tap> cols_a(w), cols_b(b != nullptr ? w : 0);
    for (std::uint32_t x = 0; x < w; ++x) {
        cols_a[x] = tap(static_cast<float>(x), ma.shift_x, ma.k, a.width);
        if (b != nullptr) cols_b[x] = tap(static_cast<float>(x), mb.shift_x, mb.k, b->width);
    }
    const PicturePair pair{a, b != nullptr ? *b : a, ma, mb, cols_a, b != nullptr ? cols_b : cols_a, static_cast<int>(w), static_cast<int>(h)};
    const std::vector<SunRound> rounds = b != nullptr ? sun_rounds(suns, pair, w, h, y0, y1) : std::vector<SunRound>{};
    for (std::uint32_t y = y0; y < y1 && y < h; ++y) {
        const Tap row_a = tap(static_cast<float>(y), ma.shift_y, ma.k, a.height);
        const Tap row_b = b != nullptr ? tap(static_cast<float>(y), mb.shift_y, mb.k, b->height) : Tap{};
        const GrainEntry* g = grain.entries.data() + static_cast<std::size_t>(y) * w;
        std::uint8_t* px = out.data() + static_cast<std::size_t>(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
            Rgbf c = bilinear(a, cols_a[x], row_a);
            if (b != nullptr) {
                Rgbf d = bilinear(*b, cols_b[x], row_b);
                if (!rounds.empty()) hide_suns(rounds, static_cast<int>(x), static_cast<int>(y), c, d);
                c = {c.r + (d.r - c.r) * s, c.g + (d.g - c.g) * s, c.b + (d.b - c.b) * s};
            }
            const float f = static_cast<float>(g[x].factor) / 4096.0f;
            const float o = static_cast<float>(g[x].offset) / 4096.0f;
            const float channels[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                const float v = clamp01(channels[i] * f + o);
                px[x * 4 + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(clampf(v * 255.0f + 0.5f, 0.0f, 255.0f));
            }
            px[x * 4 + 3] = 255;
        }
    }
}

std::uint32_t bmp_stride(std::uint32_t width) { return static_cast<std::uint32_t>(bmp_stride64(width)); }

std::vector<std::uint8_t> encode_bmp(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    // A picture the file's 32-bit sizes cannot describe, or pixels that are not all there:
    // no file at all rather than a black or partial one.
    const std::uint64_t size = 54 + static_cast<std::uint64_t>(bmp_stride64(width)) * height;
    if (width == 0 || height == 0 || size > 0x7FFFFFFFu || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return {};
    const std::uint32_t stride = bmp_stride(width);
    const std::uint32_t pixels = stride * height;
    std::vector<std::uint8_t> out(54 + static_cast<std::size_t>(pixels), 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, 54 + pixels);
    put32(p + 10, 54);
    put32(p + 14, 40);
    put32(p + 18, width);
    put32(p + 22, height);
    put16(p + 26, 1);
    put16(p + 28, 24);
    put32(p + 34, pixels);
    put32(p + 38, 2835);
    put32(p + 42, 2835);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - row) * width * 4;
        std::uint8_t* dst = p + 54 + static_cast<std::size_t>(row) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 2];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 0];
        }
    }
    return out;
}

}  // namespace tx
