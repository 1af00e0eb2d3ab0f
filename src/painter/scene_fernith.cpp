// The dinosaur world's wallpaper: a lake valley under a volcano, rows of tree ferns and mist,
// long-necked dinosaurs wading with their reflections, flyers, a tent with a campfire and
// fern fronds reaching in from the bottom corners.
#include <array>
#include <cmath>
#include <vector>

#include "base/math.h"
#include "painter/cloud.h"
#include "painter/scenery.h"
#include "painter/scenes.h"
#include "painter/sky.h"

namespace tx::paint {
namespace {


// This table and the next three hold the same colour at 0.0 and 20.6, so the night colours do not
// jump at midnight.
constexpr HourKey FERNITH_ZENITH[] = {
    {0.0f, rgb8(20, 20, 58)},     {5.0f, rgb8(30, 26, 68)},     {6.2f, rgb8(122, 106, 138)},
    {8.0f, rgb8(154, 180, 196)},  {12.0f, rgb8(134, 172, 200)}, {16.5f, rgb8(154, 154, 176)},
    {18.2f, rgb8(106, 74, 154)},  {19.3f, rgb8(42, 32, 82)},    {20.6f, rgb8(20, 20, 58)}};
constexpr HourKey FERNITH_HORIZON[] = {
    {0.0f, rgb8(58, 46, 106)},    {5.0f, rgb8(62, 46, 60)},     {6.2f, rgb8(255, 176, 112)},
    {8.0f, rgb8(244, 226, 184)},  {12.0f, rgb8(240, 230, 200)}, {16.5f, rgb8(255, 216, 144)},
    {18.2f, rgb8(255, 138, 90)},  {19.3f, rgb8(138, 74, 122)},  {20.6f, rgb8(58, 46, 106)}};
constexpr HourKey FERNITH_FOLIAGE[] = {
    {0.0f, rgb8(26, 36, 34)},     {5.0f, rgb8(42, 42, 40)},     {6.5f, rgb8(138, 122, 80)},
    {8.0f, rgb8(138, 154, 82)},   {12.0f, rgb8(126, 154, 78)},  {16.5f, rgb8(154, 148, 72)},
    {18.2f, rgb8(138, 106, 58)},  {19.3f, rgb8(42, 36, 32)},    {20.6f, rgb8(26, 36, 34)}};
constexpr HourKey FERNITH_FOLIAGE_DARK[] = {
    {0.0f, rgb8(6, 8, 10)},       {5.0f, rgb8(12, 14, 14)},     {6.5f, rgb8(34, 36, 14)},
    {8.0f, rgb8(30, 46, 20)},     {12.0f, rgb8(26, 46, 20)},    {16.5f, rgb8(38, 48, 26)},
    {18.2f, rgb8(42, 36, 18)},    {19.3f, rgb8(16, 14, 14)},    {20.6f, rgb8(6, 8, 10)}};
// The keys cover 24 hours from 5.5 to 29.5 and end on their starting colour, so early hours can be
// placed in the table as hour + 24.
constexpr HourKey FERNITH_SUNLIGHT[] = {{5.5f, rgb8(255, 122, 64)},  {7.5f, rgb8(255, 224, 160)},
                                        {16.0f, rgb8(255, 224, 168)}, {18.3f, rgb8(255, 122, 48)},
                                        {19.5f, rgb8(192, 64, 32)},   {29.5f, rgb8(255, 122, 64)}};

constexpr Rgb FIRE{1.0f, 0.72156864f, 0.36078432f};

// A row of tree ferns and bushes as one shader reads it.
struct FernRow {
    // height is the unit for nearly everything in a row: cell width, trunk, fronds and bushes all
    // scale with it. density is the share of cells that hold a tree fern; the others hold a bush.
    float base_y, height, haze;
    std::uint32_t seed;
    float density;
};
constexpr FernRow FAR_ROW{0.585f, 0.03f, 0.6f, 101, 0.62f};
constexpr FernRow NEAR_ROW{0.655f, 0.05f, 0.42f, 103, 0.65f};
// The bank has no fixed base line, as it climbs to the right. fernith_second works out the base
// per column, and from this row just height, seed and density are read.
constexpr FernRow BANK_ROW{0.0f, 0.12f, 0.0f, 121, 1.0f};

// Filled by paint_fernith before any pass runs and read-only while shading.
struct FernithParams : SceneFrame {
    Rgb sunlight, foliage, foliage_dark;
    // Per-picture values.
    Rgb cloud_body, cloud_highlight, cloud_base;
    float light_x = 0.0f;
    Rgb plume, cone, hills, mist, far_row, near_row;
    // These three pointers are borrowed. The cells are locals of paint_fernith and must outlive
    // both shading passes.
    const struct FernCells* far_cells = nullptr;
    const struct FernCells* near_cells = nullptr;
    const struct FernCells* bank_cells = nullptr;
};

// What the upper picture needs of one column.
struct FernithColumn {
    float cone = 2.0f;  // the volcano's outline (2: no volcano here)
    float hills = 0.0f;
    float far_ground = 0.0f, near_ground = 0.0f;  // the ground line of each fern row
};

// The ground lies above base_y by a quarter of h plus noise: a noise value of 0.5 lifts it by
// 0.375 * h. Dividing x by h gives small rows proportionally finer bumps.
float row_ground(float x, float base_y, float h, std::uint32_t seed) {
    return base_y - (0.25f + 0.25f * fractal_noise_1d(1.3f * x / h, 3, seed)) * h;
}

// The lines of one column. A point above a line's lowest possible place (given) never reads
// it, so a reflection that only needs the column at its own y leaves those out.
FernithColumn fernith_column(const FernithParams& p, float x, float y = 2.0f) {
    FernithColumn c;
    const float px = p.px_size;
    const float r = std::fabs(x - 0.74f * p.aspect) / 0.42f;
    // The power curve is cut off at 1, which gives the summit a flat crater at 0.33 before noise,
    // about 0.029 wide on each side of the centre. From there the flanks fall to 0.57 at r = 1.
    if (r < 1.0f && y >= 0.32f - px)
        c.cone = 0.57f - 0.24f * minf(std::pow(1.0f - r, 2.1f) / 0.86f, 1.0f) +
                 (1.0f - 0.5f * r) * (fractal_noise_1d(18.0f * x, 3, 73) - 0.5f) * 0.006f;
    c.hills = y >= 0.48f - px ? 0.525f - 0.04f * fractal_noise_1d(2.2f * x, 4, 91) : 2.0f;
    // This limit must match the early return in fern_row. If the row were read with its ground
    // still at 0, every pixel there would count as below the ground and be fully covered.
    if (y >= FAR_ROW.base_y - 2.8f * FAR_ROW.height)
        c.far_ground = row_ground(x, FAR_ROW.base_y, FAR_ROW.height, FAR_ROW.seed);
    if (y >= NEAR_ROW.base_y - 2.8f * NEAR_ROW.height)
        c.near_ground = row_ground(x, NEAR_ROW.base_y, NEAR_ROW.height, NEAR_ROW.seed);
    return c;
}

// One cell of a fern row: what does not depend on where the row stands.
struct FernCell {
    float x0 = 0.0f;  // the stem
    bool fern = false;
    float m = 0.0f, c = 0.0f;  // a tree fern's height and crown offset
    float rc[9] = {}, rs[9] = {}, v[9] = {}, fk[9] = {};  // each frond's reach, droop and index
    // Each frond's extent from the crown, and the extent of all nine, widened by the widest
    // leaflet: float addition keeps order, so crown + extent bounds the frond's points exactly.
    float lo_dx[9] = {}, hi_dx[9] = {}, lo_dy[9] = {}, hi_dy[9] = {};
    float tree_lo_dx = 0.0f, tree_hi_dx = 0.0f, tree_lo_dy = 0.0f, tree_hi_dy = 0.0f;
    float bush_r = 0.0f, bush_lift = 0.0f;
};

// The result depends on the four arguments alone, so a cell made again later is identical to the
// stored one.
FernCell make_fern_cell(std::int64_t index, float h, std::uint32_t seed, float density) {
    FernCell cell;
    // Negative indices wrap to large unsigned values, which is well defined and gives the cells
    // left of x = 0 their own random numbers.
    const std::uint32_t i = static_cast<std::uint32_t>(index);
    // The stem stands within 35% of a cell width of the cell's middle. With h = 0.05 cells are
    // 0.04 wide, so cell 3 has its stem at 0.14, give or take 0.014.
    cell.x0 = ((seeded_unit(seed + 1, i) - 0.5f) * 0.7f + static_cast<float>(index) + 0.5f) * (0.8f * h);
    cell.fern = seeded_unit(seed + 2, i) < density;
    if (cell.fern) {
        // A tree is 1 to 2.6 times h tall, and its crown may lean sideways by up to a quarter of
        // that height.
        cell.m = (1.0f + 1.6f * seeded_unit(seed + 4, i)) * h;
        cell.c = (seeded_unit(seed + 3, i) - 0.5f) * 0.5f * cell.m;
        for (std::uint32_t f = 0; f < 9; ++f) {
            const float fk = static_cast<float>(f);
            // Spreads nine fronds from about 14 to 166 degrees, with a jitter of up to 0.15
            // radians. The angle is negative because y grows downward and the fronds must leave
            // the crown upward.
            const float S = -PI * (0.08f + 0.105f * fk) + (seeded_unit(seed + 5, 13u * i + f) - 0.5f) * 0.3f;
            const float R = (0.6f + 0.3f * seeded_unit(seed + 6, 7u * i + f)) * h;
            cell.rc[f] = R * std::cos(S);
            cell.rs[f] = R * std::sin(S);
            // The droop grows toward the sides: the outermost fronds sag by 0.7 of their reach and
            // the middle one by 0.55.
            cell.v[f] = (0.55f + 0.3f * std::fabs(fk / 8.0f - 0.5f)) * R;
            cell.fk[f] = fk;
            // The extents start at 0, the crown itself, and take in the same four points that
            // fern_row_coverage builds. Both places must keep the same formula and the same steps
            // of t, or the quick rejection there cuts off visible leaves.
            float lx = 0.0f, hx = 0.0f, ly = 0.0f, hy = 0.0f;
            for (int j = 1; j < 5; ++j) {
                const float t = 0.25f * static_cast<float>(j);
                lx = minf(lx, cell.rc[f] * t);
                hx = maxf(hx, cell.rc[f] * t);
                ly = minf(ly, cell.rs[f] * t + cell.v[f] * t * t);
                hy = maxf(hy, cell.rs[f] * t + cell.v[f] * t * t);
            }
            cell.lo_dx[f] = lx;
            cell.hi_dx[f] = hx;
            cell.lo_dy[f] = ly;
            cell.hi_dy[f] = hy;
            cell.tree_lo_dx = minf(cell.tree_lo_dx, lx);
            cell.tree_hi_dx = maxf(cell.tree_hi_dx, hx);
            cell.tree_lo_dy = minf(cell.tree_lo_dy, ly);
            cell.tree_hi_dy = maxf(cell.tree_hi_dy, hy);
        }
    } else {
        // The bush's centre is raised by 0.9 to 1.5 of its own radius.
        cell.bush_r = (0.4f + 0.35f * seeded_unit(seed + 7, i)) * h;
        cell.bush_lift = (0.9f + 0.6f * seeded_unit(seed + 8, i)) * cell.bush_r;
    }
    return cell;
}

// The cells of a row across the picture, made once per picture; cells outside (a rippled
// reflection can reach a little past the edges) are made when asked for.
struct FernCells {
    float h = 0.0f;
    std::uint32_t seed = 0;
    float density = 0.0f;
    std::int64_t first = 0;
    std::vector<FernCell> cells;

    // Covers the picture plus 0.2 on both sides, then three more cells because a lookup also reads
    // two neighbours each way. For h = 0.03 a cell is 0.024 wide, -0.2 falls in cell -9, and the
    // table starts at -12.
    FernCells(float height, std::uint32_t seed_, float density_, float aspect)
        : h(height), seed(seed_), density(density_) {
        const float cell = 0.8f * h;
        first = static_cast<std::int64_t>(std::floor(-0.2f / cell)) - 3;
        const std::int64_t last = static_cast<std::int64_t>(std::floor((aspect + 0.2f) / cell)) + 3;
        for (std::int64_t i = first; i <= last; ++i) cells.push_back(make_fern_cell(i, h, seed, density));
    }
    // Returns a copy, from the table or freshly made. The offset is signed so that an index before
    // the first cell fails the range test instead of wrapping round.
    FernCell at(std::int64_t index) const {
        const std::int64_t k = index - first;
        if (k >= 0 && k < static_cast<std::int64_t>(cells.size())) return cells[static_cast<std::size_t>(k)];
        return make_fern_cell(index, h, seed, density);
    }
};

// Coverage of a row of tree ferns and bushes standing on base_y; ground is the row's ground
// line at x.
float fern_row_coverage(float px, float x, float y, float base_y, float ground, const FernCells& row) {
    const float h = row.h;
    // Coverage ramps over one pixel: 0.5 exactly on the ground line and 1 from half a pixel below
    // it.
    float best = sat(0.5f - (ground - y) / px);
    if (best >= 1.0f) return best;  // nothing covers more than the ground already does
    const float fi = std::floor(x / (0.8f * h));
    // Rejects NaN and huge values, because converting those to an integer in the loop would be
    // undefined behaviour.
    if (!(std::fabs(fi) < 1e9f)) return best;
    // Plants spread beyond their own cell: a frond can reach 0.9 * h while a cell is 0.8 * h wide,
    // and the crown may lean as well. Two neighbours on each side are therefore tested, and the
    // largest coverage wins, so overlapping plants do not add up.
    for (int k = -2; k <= 2; ++k) {
        const FernCell cell = row.at(static_cast<std::int64_t>(fi) + k);
        const float x0 = cell.x0;
        if (cell.fern) {
            const float m = cell.m, c = cell.c;
            const float cx = x0 + c, cy = base_y - m;
            if (y > base_y || y < base_y - m - 0.6f * h) continue;
            if (std::fabs(x - cx) > 1.1f * h && std::fabs(x - x0) > 0.2f * h) continue;
            // The middle of the trunk takes 0.4 of the lean at half the height, which bends the
            // trunk instead of leaving it straight.
            const float mx = x0 + 0.4f * c, my = base_y - 0.5f * m;
            // The trunk reaches no pixel beyond its three points, its half-width and the edge.
            const float trunk_reach = 0.032f * h + px;
            if (x >= minf(x0, minf(mx, cx)) - trunk_reach && x <= maxf(x0, maxf(mx, cx)) + trunk_reach) {
                const float d_trunk =
                    minf(segment_distance(x, y, x0, base_y, mx, my), segment_distance(x, y, mx, my, cx, cy)) -
                    0.032f * h;
                best = maxf(best, sat(0.5f - d_trunk / px));
            }
            // Nothing of a frond reaches a pixel beyond its widest leaflet and the edge.
            const float reach = 0.075f * h + px;
            if (x < cx + cell.tree_lo_dx - reach || x > cx + cell.tree_hi_dx + reach ||
                y < cy + cell.tree_lo_dy - reach || y > cy + cell.tree_hi_dy + reach)
                continue;
            for (int f = 0; f < 9; ++f) {
                if (x < cx + cell.lo_dx[f] - reach || x > cx + cell.hi_dx[f] + reach || y < cy + cell.lo_dy[f] - reach ||
                    y > cy + cell.hi_dy[f] + reach)
                    continue;
                // The frond's curve becomes five points and four straight pieces.
                float qx[5], qy[5];
                for (int j = 0; j < 5; ++j) {
                    const float t = 0.25f * static_cast<float>(j);
                    qx[j] = cx + cell.rc[f] * t;
                    qy[j] = cy + cell.rs[f] * t + cell.v[f] * t * t;
                }
                for (int j = 0; j < 4; ++j) {
                    const float ex = qx[j + 1] - qx[j], ey = qy[j + 1] - qy[j];
                    // Keeps the division below defined when two neighbouring points coincide.
                    const float len2 = maxf(ex * ex + ey * ey, 1e-12f);
                    const float sp = sat(((x - qx[j]) * ex + (y - qy[j]) * ey) / len2);
                    const float dx = x - (qx[j] + ex * sp), dy = y - (qy[j] + ey * sp);
                    // Position along the whole frond, 0 at the crown and 1 at the tip: halfway
                    // along the third piece it is (2 + 0.5) / 4 = 0.625.
                    const float tau = (static_cast<float>(j) + sp) / 4.0f;
                    // The width tapers to a quarter at the tip, and the sine notches it between
                    // 55% and 100% to suggest leaflets. The frond's index shifts the phase, so the
                    // notches differ from one frond to the next.
                    const float half = (1.0f - 0.75f * tau) * 0.075f * h *
                                       (0.55f + 0.45f * std::fabs(std::sin(38.0f * tau + cell.fk[f])));
                    best = maxf(best, sat(0.5f - (std::sqrt(dx * dx + dy * dy) - half) / px));
                }
            }
        } else {
            // Stretching the vertical distance by 1.2 makes the bush wider than it is tall.
            const float dx = x - x0, dy = 1.2f * (y - (base_y - cell.bush_lift));
            best = maxf(best, sat(0.5f - (std::sqrt(dx * dx + dy * dy) - cell.bush_r) / px));
        }
    }
    return best;
}

Rgb fern_row(const FernithParams& p, Rgb c, float x, float y, const FernRow& row, const FernCells& cells, float ground,
             Rgb colour) {
    if (y < row.base_y - 2.8f * row.height) return c;
    const float l = fern_row_coverage(p.px_size, x, y, row.base_y, ground, cells);
    if (!(l > 0.0f)) return c;
    // Tints the foot of the row toward the horizon by up to 35%. For the far row the tint starts
    // at y = 0.567 and is full 0.048 lower.
    const float h = 0.35f * sstep(sat((y - (row.base_y - 0.6f * row.height)) / (0.03f + 0.6f * row.height)));
    return mix(c, mix(colour, p.horizon, h), sat(l));
}

Rgb mist_band(const FernithParams& p, Rgb c, float x, float y, float level, float strength) {
    // The band ends sharply below and fades slowly above. At level 0.56 it is gone by y = 0.572
    // and at its densest near 0.556; higher up it shrinks by a factor of e every 0.035.
    const float cover = sstep(sat((level + 0.012f - y) / 0.016f)) * fexp(-maxf(level - y, 0.0f) / 0.035f);
    // High above its level the band is thinner than a sixteenth of a byte step: left out.
    if (cover * strength < 1.0f / 4096.0f) return c;
    const float n = fractal_noise_2d(3.0f * x, 16.0f * y, 3, 81) - 0.5f;
    return mix(c, p.mist, sat(((n + 0.5f) * 0.25f + 0.75f) * cover * strength));
}

// Paints the upper picture from back to front. It serves both the direct view and the lake's
// reflection, so col must have been built for this x and for a y that covers the one given.
Rgb shade_fernith_sky(const FernithParams& p, const FernithColumn& col, float x, float y) {
    const float px = p.px_size, a = p.aspect;
    Rgb c = sky_color(p.sky, x, y, px, p.place.base, p.zenith, p.horizon, p.sunlight, p.place.sun_radius, 61);
    c = crescent_moon(c, p.sky, x, y, px, p.moon_x, p.moon_y, p.place.moon_radius, {1.0f, 0.9411765f, 0.78431374f},
                      {1.0f, 0.95686275f, 0.8392157f});
    c = over_clouds(c, p.clouds, x, y, p.light_x, p.cloud_body, p.cloud_highlight, p.cloud_base);

    // The volcano's plume, leaning left as it climbs.
    if (0.33f - y > -0.01f) {
        // Height above the crater. The test lets the plume begin 0.01 below the rim, and the clamp
        // keeps the height from going negative there.
        const float A = maxf(0.33f - y, 0.0f);
        // Distance from the plume's centre line, which moves left faster as it climbs: at A = 0.1
        // it has moved 0.112, before the noise, while the half-width w has grown to 0.057.
        const float o = x - 0.74f * a + 0.9f * A + 2.2f * A * A + (fractal_noise_1d(9.0f * A, 3, 72) - 0.5f) * 0.4f * A;
        const float w = 0.45f * A + 0.012f;
        const float e = fexp(-1.3f * (o / w) * (o / w));
        // The billow term stays below 1.45, so the plume is exactly clear where e is this small.
        if (e * 1.45f > 0.45f) {
            const float H = fractal_noise_2d(7.0f * x + 3.0f * A, 6.0f * y, 5, 71);
            const float j = sat(e * (1.1f * H + 0.35f) - 0.45f);
            // Fades the plume in just above the crater and out again with height: full up to A =
            // 0.05 and gone at 0.32, close to the top of the picture.
            const float opacity = sat(0.45f * j * sstep(minf((A + 0.01f) / 0.03f, 1.0f)) *
                                      sstep(sat((A - 0.32f) / -0.27f)));
            c = mix(c, p.plume, opacity);
        }
    }
    if (col.cone < 2.0f) {
        const float F = col.cone;
        c = haze(c, y, F, F, p.cone, p.horizon, 0.5f, p.horizon, 0.0f, px);
        // Crater glow, multiplied by the cone's own coverage so the sky beside it stays untinted.
        // Its strength rises from 0.3 by day to 0.8 at full night.
        const float g = sat(0.5f - (F - y) / px) * (0.5f * p.sky.night + 0.3f) *
                        fexp(-(std::fabs(x - 0.74f * a) / 0.015f + std::fabs(y - 0.334f) / 0.008f));
        c += g * Rgb{1.0f, 0.41568628f, 0.1254902f};
    }
    c = haze(c, y, col.hills, col.hills, p.hills, p.horizon, 0.6f, p.horizon, 0.0f, px);
    // Mist goes in before each fern row, so it veils what lies behind that row and leaves the row
    // itself in front.
    c = mist_band(p, c, x, y, 0.56f, 0.7f);
    c = fern_row(p, c, x, y, FAR_ROW, *p.far_cells, col.far_ground, p.far_row);
    c = mist_band(p, c, x, y, 0.61f, 0.6f);
    c = fern_row(p, c, x, y, NEAR_ROW, *p.near_cells, col.near_ground, p.near_row);
    return c;
}

Rgb shade_fernith(const FernithParams& p, const FernithColumn& col, float x, float y) {
    // 0.655 is the waterline and also the near row's base line. Everything above it is direct
    // view, everything below is lake.
    if (y < 0.655f) return shade_fernith_sky(p, col, x, y);
    const float a = p.aspect;
    const float d = y - 0.655f;
    // Perspective scale for the ripple noise: 15 at the far shore (d = 0) and 1 at d = 0.056.
    // Ripples are therefore fine in the distance and broad up close.
    const float q = 0.06f / (d + 0.004f);
    const float u = (x - a / 2.0f) * q;
    const float n = fractal_noise_2d(2.5f * u, 7.0f * q, 3, 111) - 0.5f;
    // Mirrors y about the waterline and lets the ripples shift the sample, more strongly toward
    // the viewer: at d = 0.1 the vertical shift is 0.006 * n. The lower limit of 0 keeps the
    // sample from passing the top of the picture.
    const float rx = x + 0.002f * n, ry = maxf(0.0f, (0.655f - d) + (4.0f * d + 0.2f) * 0.01f * n);
    // The rippled x does not fall on a column of the table, so its lines are computed here.
    // Passing ry leaves out those that this height cannot read.
    const Rgb ref = shade_fernith_sky(p, fernith_column(p, rx, ry), rx, ry);
    const float s = sstep(sat((fractal_noise_2d(3.0f * u, 60.0f * q, 2, 113) - 0.68f) / 0.17f));
    // The water shows less reflection and more of its own dark colour toward the viewer, reaching
    // a 55% share at y = 1.
    Rgb w = mix(0.9f * ref, mix(p.foliage_dark, p.zenith, 0.25f), sat(1.6f * d));
    w += s * 0.06f * (1.0f - 0.6f * p.sky.night) * mix(p.horizon, WHITE, 0.4f);
    // The sun's path on the water widens from 0.015 at the far shore to about 0.136 at the bottom.
    // It is multiplied by the sparkle s, so it breaks up into glints, and it fades out as the sun
    // sinks to an elevation of -0.05.
    const float gx = (x - p.sky.sun_x) / (0.35f * d + 0.015f);
    const float g = sstep(sat((p.sky.sun_elevation + 0.05f) / 0.15f)) * fexp(-gx * gx) * s * 0.7f;
    return w + g * p.sunlight;
}

// Values of the second pass that depend only on the column.
struct BankColumn {
    float u = 0.0f;       // how far the right bank has risen
    float bank_ground = 0.0f;
    float shore = 0.0f;
};

// Lays the near bank, shore, tent and fire over the colour already in the image. It runs after the
// dinosaurs are drawn, so these things stand in front of them.
Rgb fernith_second(const FernithParams& p, const BankColumn& col, Rgb c, float x, float y) {
    const float px = p.px_size, a = p.aspect, eg = p.evening_glow;
    if (col.u > 0.0f) {
        // Must stay the same expression as the one behind bank_ground in paint_fernith; otherwise
        // the plants and their ground line drift apart.
        const float base = 1.06f - 0.12f * col.u;
        const float l = fern_row_coverage(px, x, y, base, col.bank_ground, *p.bank_cells);
        c = mix(c, mix(mix(p.foliage_dark, p.foliage, 0.027999997f), p.horizon, 0.00924f),
                sstep(minf(col.u / 0.2f, 1.0f)) * l);
    }
    // Sampled before the ground and the tent because both are lit by its glow; the flame is mixed
    // in last.
    const CampfireSample fire = shade_campfire(x, y, 0.33f * a, 0.905f, 0.03f, px);
    const float f = (0.9f * eg + 0.4f) * fire.glow;
    {
        const Rgb ground = mix(mix(mix(p.foliage_dark, p.foliage, 0.019675924f), p.horizon, 0.0072500007f),
                               {0.22745098f, 0.16470589f, 0.14117648f}, 0.3f) +
                           0.45f * f * FIRE;
        c = mix(c, ground, sat(0.5f - (col.shore - y) / px));
    }
    const float tx0 = 0.2f * a;
    // A cheap box around the tent and its poles. A larger tent needs a larger box, or its edges
    // are cut off.
    if (std::fabs(x - tx0) <= 0.1f + px && y >= 0.705f - px && y <= 0.9f + px) {
        const float d_tent = triangle_distance(x, y, tx0 + 0.008f, 0.74f, tx0 + 0.096f, 0.9f, tx0 - 0.096f, 0.9f);
        if (d_tent < px) {
            const float n = sat(0.3f * p.sky.night + 0.6f * eg);
            // The canvas darkens with night and evening, while firelight brightens its right half,
            // the side where the fire stands.
            const Rgb canvas = Rgb{0.6901961f, 0.5411765f, 0.41568628f} - n * Rgb{0.3372549f, 0.2509804f, 0.062745094f} +
                               0.4f * f * sstep(sat((x - tx0) / 0.08f)) * FIRE;
            const Rgb door = Rgb{0.16470589f, 0.10196079f, 0.10196079f} +
                             sat(0.8f * eg) * Rgb{0.8352941f, 0.5568628f, 0.21176472f};
            const float d_door = triangle_distance(x, y, tx0 + 0.0192f, 0.82f, tx0 + 0.048f, 0.9f, tx0 + 0.008f, 0.9f);
            // The door is mixed into the canvas first and the tent's coverage applied to the
            // result, so the door cannot show outside the tent's outline.
            c = mix(c, mix(canvas, door, coverage(d_door, px)), coverage(d_tent, px));
        }
        // Two pole ends spreading from just below the tent's peak. They come after the canvas so
        // that they lie on top of it.
        for (const float side : {-1.0f, 1.0f}) {
            const float d = segment_distance(x, y, tx0 + 0.008f, 0.748f, tx0 + 0.008f + side * 0.0192f, 0.708f) - 0.00192f;
            if (d < px) c = mix(c, {0.22745098f, 0.14117648f, 0.1254902f}, coverage(d, px));
        }
    }
    c += 0.35f * f * FIRE;
    if (fire.hit) c = mix(c, fire.color, sat(fire.alpha));
    return c;
}

// A quad between two points with a width at each end.
void stroke(Mesh& mesh, float x0, float y0, float x1, float y1, float w0, float w1, Rgba colour) {
    const float dx = x1 - x0, dy = y1 - y0;
    // With the lower limit a stroke of zero length collapses to a point instead of producing NaN
    // corners.
    const float len = maxf(std::sqrt(dx * dx + dy * dy), 0.0001f);
    const float nx = -dy / len, ny = dx / len;
    const Vertex a = vertex(x0 + nx * 0.5f * w0, y0 + ny * 0.5f * w0, colour);
    const Vertex b = vertex(x0 - nx * 0.5f * w0, y0 - ny * 0.5f * w0, colour);
    const Vertex c = vertex(x1 - nx * 0.5f * w1, y1 - ny * 0.5f * w1, colour);
    const Vertex d = vertex(x1 + nx * 0.5f * w1, y1 + ny * 0.5f * w1, colour);
    mesh.tri(a, b, c);
    mesh.tri(a, c, d);
}

// Here (x, y) is the point on the waterline between the feet, s the scale and d the facing, 1 for
// right and -1 for left. Offsets along x carry d, so one set of numbers draws both directions.
void mirrored_figure(Mesh& mesh, float x, float y, float s, float d, Rgb colour, bool mirrored) {
    // Remembers where this figure begins, so that mirroring leaves the earlier figures in the mesh
    // alone.
    const std::size_t first = mesh.size();
    const Rgba col = premul(colour, 1.0f);
    static constexpr float HIPS[4] = {-0.35f, -0.2f, 0.25f, 0.4f};
    static constexpr float FEET[4] = {0.0f, 0.015f, 0.005f, 0.02f};
    for (int i = 0; i < 4; ++i)
        stroke(mesh, x + d * HIPS[i] * s, y - 0.32f * s, x + d * (HIPS[i] + FEET[i]) * s, y, 0.09f * s, 0.09f * s, col);
    push_radial_ellipse(mesh, x, y - 0.42f * s, 0.55f * s, 0.24f * s, 0.0f, col, col, 28);
    auto tail = [&](float u) {
        return std::array<float, 2>{x - (1.1f * u + 0.45f) * s * d, y - (0.45f - 0.18f * u - 0.1f * u * u) * s};
    };
    // Eight strokes approximate the tail's curve. Their widths are chosen to nearly meet: the
    // first ends at a factor of 0.9375 and the second starts at 0.9375.
    for (int i = 1; i <= 8; ++i) {
        const float u = static_cast<float>(i) / 8.0f;
        const auto p0 = tail(static_cast<float>(i - 1) / 8.0f), p1 = tail(u);
        stroke(mesh, p0[0], p0[1], p1[0], p1[1], (1.15f - 0.85f * u) * 0.2f * s, (1.05f - 0.9f * u) * 0.2f * s, col);
    }
    // The neck climbs from 0.5 * s above the waterline to 1.5 * s at v = 1, where it is 1.1 * s
    // ahead of the body's centre and the head is attached.
    auto neck = [&](float v) {
        return std::array<float, 2>{x + (0.4f + 0.55f * v + 0.15f * v * v) * s * d,
                                    y - (0.5f + 1.15f * v - 0.15f * v * v) * s};
    };
    for (int j = 1; j <= 10; ++j) {
        const float v = static_cast<float>(j) / 10.0f;
        const auto p0 = neck(static_cast<float>(j - 1) / 10.0f), p1 = neck(v);
        stroke(mesh, p0[0], p0[1], p1[0], p1[1], (0.2f - 0.12f * v) * s, (0.2f - 0.13f * v) * s, col);
    }
    const auto end = neck(1.0f);
    push_radial_ellipse(mesh, end[0] + 0.06f * s * d, end[1] + 0.01f * s, 0.1f * s, 0.055f * s, 0.15f * d, col, col, 14);
    // Flips the figure about its own foot line, so the feet of figure and reflection meet at y.
    // The colours are premultiplied, so all four channels are scaled together to give 30% opacity.
    if (mirrored)
        for (std::size_t i = first; i < mesh.size(); ++i) {
            Vertex& v = mesh.vertices[i];
            v.y = 2.0f * y - v.y;
            v.r *= 0.3f;
            v.g *= 0.3f;
            v.b *= 0.3f;
            v.a *= 0.3f;
        }
}

// Draws one frond as 22 stem strokes with a leaflet on either side of each. The angle is measured
// from straight up, positive to the right.
void tapered_curve(Mesh& mesh, float root_x, float angle, float length, Rgb stem, Rgb tip) {
    const float sigma = angle < 0.0f ? -1.0f : 1.0f;
    const Rgba sc = premul(stem, 1.0f), tc = premul(mix(stem, tip, 0.35f), 1.0f);
    // In this function px and py are the previous point on the stem, not a pixel size. The root
    // lies at 1.05 so that the cut end stays below the picture.
    float px = root_x, py = 1.05f;
    for (int i = 1; i <= 22; ++i) {
        const float v = static_cast<float>(i) / 22.0f;
        // The lean shrinks by up to 0.54 radians along the stem while a squared term pulls it
        // down. For angle 1.1 and length 0.45 the tip lands 0.24 to the right of the root at y =
        // 0.83.
        const float th = angle - 0.54f * sigma * v;
        const float x = root_x + std::sin(th) * length * v;
        const float y = 1.05f - std::cos(th) * length * v + 0.35f * length * v * v;
        const float w = (1.0f - 0.7f * v) * 0.012f * length;
        stroke(mesh, px, py, x, y, w, w, sc);
        const float dx = x - px, dy = y - py;
        const float len = maxf(std::sqrt(dx * dx + dy * dy), 0.0001f);
        const float ex = dx / len, ey = dy / len, nx = -ey, ny = ex;
        // Leaflet length grows until a quarter of the way along, then shrinks to exactly 0 at v =
        // 1, so the frond ends in a point.
        const float Q = (0.4f + 0.6f * minf(4.0f * v, 1.0f)) * std::pow(1.0f - v, 0.7f) * 0.17f * length;
        // Each leaflet leans forward and sags a little. Its outer corner has the lighter tip
        // colour, which blends across the triangle.
        for (const float side : {1.0f, -1.0f})
            mesh.tri(vertex(px, py, sc), vertex(x, y, sc),
                     vertex(x + Q * (0.6f * ex + side * nx), y + Q * (0.6f * ey + side * ny) + 0.25f * Q, tc));
        px = x;
        py = y;
    }
}

}  // namespace

// The order is the picture's depth: valley and lake, then dinosaurs and flyers, then the near bank
// with the camp, then the corner fronds. Later steps still run after a failure, and ok carries it
// into the result.
bool paint_fernith(const PaintJob& job) {
    FernithParams p;
    static_cast<SceneFrame&>(p) =
        scene_frame(job, WorldKind::Fernith, FERNITH_ZENITH, FERNITH_HORIZON,
                    {{{0.2f, 0.15f, 0.12f, 600}, {0.62f, 0.10f, 0.09f, 607}, {0.95f, 0.24f, 0.10f, 614}, {1.52f, 0.16f, 0.08f, 621}}});
    const float a = p.aspect;
    p.foliage = palette_at(FERNITH_FOLIAGE, job.hour);
    p.foliage_dark = palette_at(FERNITH_FOLIAGE_DARK, job.hour);
    p.sunlight = palette_at(FERNITH_SUNLIGHT, job.hour);

    const float eg = p.evening_glow;
    // Night alone brings D to 0.5, and the evening glow can push it to 1; the clouds move toward
    // their dusk colours with it.
    const float D = sat(0.5f * p.sky.night + eg), E = sat(0.6f * D);
    p.cloud_body = mix(mix({1.0f, 0.95686275f, 0.9098039f}, p.horizon, 0.35f), mix(p.zenith, p.horizon, 0.5f), D);
    p.cloud_highlight = mix(mix(WHITE, p.sunlight, 0.3f), {1.0f, 0.627451f, 0.6901961f}, sat(0.7f * eg));
    p.cloud_base = mix(mix(p.horizon, p.zenith, 0.35f), {0.22745098f, 0.16470589f, 0.41568628f}, E);
    // Clouds are lit from the sun's side while it is up, otherwise from the moon's.
    p.light_x = p.sky.sun_elevation > 0.0f ? p.sky.sun_x : p.moon_x;
    p.plume = mix(p.horizon, mix(p.foliage, p.horizon, 0.73525f), 0.2f);
    p.cone = mix(p.foliage, p.horizon, 0.75164f);
    p.hills = mix(p.foliage, p.horizon, 0.59584f);
    p.mist = mix(p.horizon, {1.0f, 0.95686275f, 0.8784314f}, sat(0.15f * p.sky.day));
    // Turns each row's haze into its colour. Haze 0.6 gives the full lighter foliage and a 38%
    // share of horizon; haze 0.42 gives A = 0.784 and about 20%. The result is written through the
    // pointer into p.
    for (const auto& [row, colour] : {std::pair{FAR_ROW, &p.far_row}, std::pair{NEAR_ROW, &p.near_row}}) {
        const float A = sstep(minf(row.haze / 0.6f, 1.0f));
        const float C = minf(0.1f * row.haze + 0.9f * row.haze * row.haze, 1.0f);
        *colour = mix(mix(p.foliage_dark, p.foliage, A), p.horizon, C);
    }

    // Built once here because every pixel reads several cells. They stay alive to the end of the
    // function, as p holds their addresses.
    const FernCells far_cells(FAR_ROW.height, FAR_ROW.seed, FAR_ROW.density, a);
    const FernCells near_cells(NEAR_ROW.height, NEAR_ROW.seed, NEAR_ROW.density, a);
    const FernCells bank_cells(BANK_ROW.height, BANK_ROW.seed, BANK_ROW.density, a);
    p.far_cells = &far_cells;
    p.near_cells = &near_cells;
    p.bank_cells = &bank_cells;

    const std::vector<FernithColumn> columns =
        column_table<FernithColumn>(job.width, job.px_size, [&](float x) { return fernith_column(p, x); });
    FloatImage image = new_image(job);
    bool ok = shade_pass(image, job.threads, job.px_size,
                         [&](std::uint64_t col, float x, float y) { return shade_fernith(p, columns[col], x, y); });

    Mesh mesh = new_mesh();
    {
        const Rgb dino = mix(mix(p.foliage_dark, p.foliage, 0.6952592f), p.horizon, 0.16796f);
        // One dinosaur per row: x as a share of the aspect, foot line, scale and facing. The foot
        // lines lie below 0.655, which puts the animals in the water.
        const float DINOS[3][4] = {{0.42f, 0.6832f, 0.085f, 1.0f}, {0.51f, 0.68116f, 0.068f, 1.0f},
                                   {0.62f, 0.67996f, 0.058f, -1.0f}};
        for (const auto& d : DINOS) {
            // The reflection goes in first, so the upright figure covers it where the two overlap.
            mirrored_figure(mesh, d[0] * a, d[1], d[2], d[3], dino, true);
            mirrored_figure(mesh, d[0] * a, d[1], d[2], d[3], dino, false);
        }
        const Rgba flyer = premul(mix(mix(p.foliage_dark, p.foliage, 0.92592591f), p.horizon, 0.275f), 1.0f);
        // The fixed seeds give the same four flyers in every picture, with just their x stretched
        // by the aspect. f sets how far the wing tips are raised.
        for (std::uint32_t k = 0; k < 4; ++k) {
            const float x = a * (0.2f + 0.45f * seeded_unit(131, k)), y = 0.14f + 0.16f * seeded_unit(132, k);
            const float s = 0.011f + 0.01f * seeded_unit(133, k), f = 0.6f * seeded_unit(134, k);
            mesh.tri(vertex(x - 1.6f * s, y - f * s, flyer), vertex(x, y, flyer), vertex(x - 0.2f * s, y + 0.2f * s, flyer));
            mesh.tri(vertex(x + 1.6f * s, y - f * s, flyer), vertex(x, y, flyer), vertex(x + 0.2f * s, y + 0.2f * s, flyer));
            push_radial_ellipse(mesh, x, y, 0.45f * s, 0.12f * s, 0.0f, flyer, flyer, 10);
        }
    }
    ok = rasterize(image, mesh.vertices, job.threads) && ok;

    const std::vector<BankColumn> banks = column_table<BankColumn>(job.width, job.px_size, [&](float x) {
        BankColumn b;
        // 0 up to 0.34 * a and 1 at the right edge. Over that span the bank's base line climbs
        // from 1.06 to 0.94.
        b.u = sstep(sat((x - 0.34f * a) / (0.66f * a)));
        b.bank_ground = row_ground(x, 1.06f - 0.12f * b.u, BANK_ROW.height, BANK_ROW.seed);
        // The last term pushes the shore down by 0.14 between 0.38 * a and 0.6 * a, taking it past
        // the bottom of the picture. The camp's ground therefore fills the left and leaves the
        // lake open on the right.
        b.shore = 0.89f + 0.012f * fractal_noise_1d(8.0f * x, 3, 131) +
                  0.008f * (fractal_noise_1d(70.0f * x, 1, 132) - 0.5f) +
                  0.14f * std::pow(sstep(sat((x - 0.38f * a) / (0.22f * a))), 1.4f);
        return b;
    });
    ok = rewrite_pass(image, job.threads, job.px_size,
                      [&](std::uint64_t col, float x, float y, Rgb c) { return fernith_second(p, banks[col], c, x, y); }) &&
         ok;

    // The mesh is reused, so it must be emptied here, or the dinosaurs and flyers would be drawn
    // again on top of the camp.
    mesh.clear();
    {
        const Rgb tip = mix(p.foliage, p.sunlight, 0.3f);
        // Root x as a share of the aspect, angle and length. Fronds rooted at the left have
        // positive angles and those at the right negative ones, so they all start out leaning into
        // the picture.
        const float FRONDS[9][3] = {{-0.03f, 0.35f, 0.55f}, {-0.01f, 0.75f, 0.5f}, {0.03f, 1.1f, 0.45f},
                                    {0.06f, 1.45f, 0.36f},  {-0.04f, 0.05f, 0.42f}, {1.03f, -0.4f, 0.5f},
                                    {1.0f, -0.85f, 0.46f},  {0.97f, -1.25f, 0.38f}, {1.02f, -0.1f, 0.36f}};
        for (const auto& f : FRONDS) tapered_curve(mesh, f[0] * a, f[1], f[2], p.foliage_dark, tip);
    }
    ok = rasterize(image, mesh.vertices, job.threads) && ok;
    mesh = Mesh{};
    return finish_job(job, image, {0.4f, 0.8f, 0.24f, 0.016f}) && ok;
}

}  // namespace tx::paint
