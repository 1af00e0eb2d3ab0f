// The two-season world's wallpaper: winter (snowy ranges over a lake, a cabin and firs on a
// snowfield, a fence and a street lamp) and autumn (hazy hills, round trees, a ploughed field,
// a scarecrow and pumpkins), mixed by the season level under one sky.
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/math.h"
#include "painter/cloud.h"
#include "painter/scenery.h"
#include "painter/scenes.h"
#include "painter/sky.h"

namespace tx::paint {
namespace {

// Paints two complete landscapes and blends them by the job's level, 1 being winter and 0 autumn.
// paint_snowleaf fills one SnowleafParams with the hour's colours and placements, tabulates the
// ground and ridge lines per column, and then shades pixels from both without changing them. A
// pixel takes its sky from snowleaf_sky and passes it to shade_winter, shade_autumn or both, which
// lay their layers over it back to front. The winter lake starts at y = 0.6 and evaluates sky and
// ranges again at the mirrored point. Foreground shapes are rasterized last and belong to one
// season, chosen at level 0.5.
constexpr HourKey SNOWLEAF_ZENITH[] = {
    {0.0f, rgb8(20, 20, 58)},    {5.0f, rgb8(30, 28, 74)},     {6.3f, rgb8(74, 58, 138)},  {8.0f, rgb8(106, 136, 208)},
    {12.0f, rgb8(95, 142, 224)}, {16.5f, rgb8(106, 122, 208)}, {17.8f, rgb8(74, 58, 160)}, {18.8f, rgb8(58, 42, 134)},
    {19.8f, rgb8(34, 30, 90)},   {21.0f, rgb8(20, 20, 58)}};
constexpr HourKey SNOWLEAF_HORIZON[] = {
    {0.0f, rgb8(58, 46, 122)},    {5.0f, rgb8(74, 58, 128)},    {6.3f, rgb8(255, 154, 138)},
    {8.0f, rgb8(246, 216, 224)},  {12.0f, rgb8(220, 236, 255)}, {16.5f, rgb8(246, 214, 216)},
    {17.8f, rgb8(255, 156, 122)}, {18.8f, rgb8(240, 138, 160)}, {19.8f, rgb8(106, 74, 154)},
    {21.0f, rgb8(58, 46, 122)}};
// The closing key is the opening one 24 hours later, so the colour runs through the night back to
// dawn without a jump.
constexpr HourKey SNOWLEAF_SUNLIGHT[] = {{5.5f, rgb8(255, 138, 106)},  {7.5f, rgb8(255, 240, 216)},
                                         {16.5f, rgb8(255, 240, 220)}, {18.3f, rgb8(255, 138, 90)},
                                         {19.5f, rgb8(208, 80, 122)},  {29.5f, rgb8(255, 138, 106)}};

constexpr Rgb WARM{1.0f, 0.72156864f, 0.36078432f};

// base is the y of the range's foot and amplitude the greatest rise above it, so crests lie at
// smaller y. haze sets how far the snow and rock tones move towards the horizon colour.
struct Range {
    float base, amplitude, frequency, haze;
    std::uint32_t seed;
};
// Ordered from far to near, because winter_far paints them in this order and the second must cover
// the first. The colour arrays in SnowleafParams use the same indices.
constexpr Range RANGES[2] = {{0.55f, 0.26f, 1.3f, 0.75f, 91}, {0.59f, 0.14f, 2.0f, 0.5f, 93}};

// f is a fraction of the picture's width, so the trees keep their places when the aspect changes,
// while size is in scene units and does not stretch.
struct AutumnTree {
    float f, size;
    Rgb crown;
    std::uint32_t seed;
};
constexpr AutumnTree AUTUMN_TREES[4] = {{0.1f, 0.24f, rgb8(224, 138, 42), 211},
                                        {0.25f, 0.16f, rgb8(200, 64, 42), 213},
                                        {0.9f, 0.13f, rgb8(232, 168, 58), 215},
                                        {0.97f, 0.18f, rgb8(208, 106, 42), 217}};

// Filled once per picture before shading starts. The arrays run parallel to RANGES, FIRS and
// AUTUMN_TREES, so adding an entry there means resizing the matching arrays and loops here and
// below.
struct SnowleafParams : SceneFrame {
    CabinShape winter_cabin, autumn_cabin;
    Rgb sunlight;
    // Per-picture values.
    Rgb snow;
    Rgb cloud_body, cloud_highlight, cloud_base;
    float light_x = 0.0f;
    Rgb winter_tint, autumn_tint;
    std::array<Rgb, 2> range_snow{}, range_rock{};
    Rgb ridge_rock, fir_foliage, fir_trunk, fence_wood, lantern, winter_smoke, autumn_smoke;
    Rgb far_hills, near_hills, field, field_fence, coat;
    std::array<Rgb, 4> leaf_dark{}, leaf_light{};
    std::array<float, 3> fir_base{};
    std::array<float, 4> tree_base{};
};

// The snow climbs to 0.46 at the left edge and falls to 0.98 from 0.75 of the width onwards. The
// lake begins at 0.6, so it shows on the right, where the field lies lower. The clamps keep both
// bases of the powers from going negative.
float winter_field(float a, float x) {
    const float r0 = sstep(sat((x - 0.36f * a) / (0.39f * a)));
    const float r1 = sstep(sat((x - 0.58f * a) / (-0.56f * a)));
    return 0.63f - 0.17f * std::pow(r1, 1.3f) + 0.35f * std::pow(r0, 1.5f);
}
// Used for the column table as well as for the feet of the trees and the autumn cabin, so they
// stay on the hill when its shape changes.
float autumn_hills(float a, float x) {
    return 0.63f - 0.06f * fractal_noise_1d(1.1f * x + 3.0f, 3, 203) - 0.03f * sstep(sat((x - 0.5f * a) / (0.25f * a)));
}

// The winter lines above the lake at one x.
struct FarColumn {
    std::array<float, 2> ridge{};
    float peaks = 0.0f;
};
// A point above a line's highest possible place never reads it, so a reflection, which only
// needs the column at its own y, leaves those lines out (2: not there).
FarColumn far_column(const SnowleafParams& p, float x, float y = 2.0f) {
    FarColumn c;
    const float px = p.px_size;
    for (int i = 0; i < 2; ++i) {
        const Range& r = RANGES[i];
        // Must remain a true upper bound of the line computed below, including the extra 0.05 of
        // the first range. For that range it is 0.55 - 0.26 - 0.05 = 0.24; if the shape grew and
        // this did not, reflections would lose their summits.
        const float highest = r.base - r.amplitude - (i == 0 ? 0.05f : 0.0f);
        if (y < highest - 0.01f - px) {
            c.ridge[i] = 2.0f;
            continue;
        }
        // The seed also shifts the starting point along the noise, and the power above 1 lowers
        // the middle heights, leaving the crests to stand out.
        c.ridge[i] = r.base - std::pow(ridged_noise_1d(0.2f * static_cast<float>(r.seed) + r.frequency * x, 5, r.seed), 1.25f) *
                                  r.amplitude;
        if (i == 0) c.ridge[i] -= 0.05f * sstep(sat((x - 0.3f * p.aspect) / (0.45f * p.aspect)));
    }
    // The cut repeats the base 0.602 and height 0.05 passed to jagged_peaks, so the two must
    // change together.
    c.peaks = y < 0.602f - 0.05f - 0.01f - px ? 2.0f : jagged_peaks(x, 0.602f, 0.05f, 101);
    return c;
}

// Holds the lines of both seasons, since a level between the ends shades both at the same pixel.
// The lake does not use far, because its mirrored x falls between columns.
struct SnowleafColumn {
    FarColumn far;
    float field = 0.0f;   // the snowfield's line
    float bank = 0.0f;    // the near bank
    float hills1 = 0.0f, hills2 = 0.0f, plough = 0.0f;  // autumn lines
};

// Clouds come after the moon so they can hide it. The lake calls this for its mirrored point too,
// so whatever is added here also appears in the reflection.
Rgb snowleaf_sky(const SnowleafParams& p, float x, float y) {
    Rgb c = sky_color(p.sky, x, y, p.px_size, p.place.base, p.zenith, p.horizon, p.sunlight, p.place.sun_radius, 81);
    c = crescent_moon(c, p.sky, x, y, p.px_size, p.moon_x, p.moon_y, p.place.moon_radius, {1.0f, 0.9411765f, 0.78431374f},
                      {1.0f, 0.95686275f, 0.8392157f});
    return over_clouds(c, p.clouds, x, y, p.light_x, p.cloud_body, p.cloud_highlight, p.cloud_base);
}

// Sums the lamps in cells 0.006 wide around x. from and to choose the neighbouring cells, because
// a halo reaches past its own cell and would otherwise be cut at the border. Uses the four seeds
// from seed to seed + 3.
float lights(float x, float y, float px, std::uint32_t seed, float ly, float spread, int from, int to) {
    const float fi = std::floor(x / 0.006f);
    float sum = 0.0f;
    for (int k = from; k <= to; ++k) {
        const std::uint32_t n = lattice(fi) + static_cast<std::uint32_t>(k);
        // The draw depends on the cell alone, so neighbouring pixels agree on which cells are
        // dark; about 45 in 100 hold a lamp.
        if (!(seeded_unit(seed, n) <= 0.45f)) continue;
        const float lx = 0.006f * (fi + static_cast<float>(k) + seeded_unit(seed + 1, n));
        const float cy = ly - spread * seeded_unit(seed + 2, n);
        // The radius is 0.8 to 2 pixels rather than a scene length, so lamps stay small points at
        // any resolution.
        const float m = (0.8f + 1.2f * seeded_unit(seed + 3, n)) * px;
        const float dx = x - lx, dy = y - cy;
        const float d2 = dx * dx + dy * dy;
        sum += fexp(-d2 / (m * m)) + 0.25f * fexp(-std::sqrt(d2) / (6.0f * px));
    }
    return sum;
}

// sky: the shared sky at (x, y).
Rgb winter_far(const SnowleafParams& p, const FarColumn& col, Rgb sky, float x, float y) {
    const float px = p.px_size, a = p.aspect;
    Rgb c = sky;
    for (int i = 0; i < 2; ++i) {
        const Range& r = RANGES[i];
        const float N = col.ridge[i];
        // One pixel of margin lets the antialiased edge above the line be painted, and a ridge
        // marked 2 is passed over here.
        if (!(y > N - px)) continue;
        float k = 0.5f * sstep(sat((y - (N + 0.5f * r.amplitude)) / (r.base - (N + 0.5f * r.amplitude))));
        // The first 0.015 below the ridge line stays free of textured rock, which then fades in
        // until 0.07 below it.
        const float crest = sstep(sat((y - N - 0.015f) / 0.055f));
        // Rock shows through only below the white crest; there the texture decides.
        if (crest > 0.0f) {
            const float n = fractal_noise_2d(28.0f * x, 5.0f * y, 4, r.seed + 2);
            k = sat(0.8f * crest * sstep(sat((n - 0.58f) / 0.14f)) + k);
        } else {
            k = sat(k);
        }
        const Rgb colour = mix(p.range_snow[i], p.range_rock[i], k);
        c = haze(c, y, N, r.base - 0.4f * r.amplitude, colour, p.horizon, 0.5f, p.winter_tint, 0.3f, px);
    }
    const float R = col.peaks;
    if (y > R - px) {
        // The last 0.004 above the lake gets no snow patches, which leaves a dark rim along the
        // shore.
        const float F =
            y < 0.596f ? sat(0.6f * sstep(sat((fractal_noise_2d(260.0f * x, 260.0f * y, 2, 103) - 0.62f) / 0.16f))) : 0.0f;
        c = haze(c, y, R, 0.582f, mix(p.ridge_rock, p.snow, F), p.horizon, 0.2f, p.winter_tint, 0.2f, px);
    }
    // The box around the lamps spares the cell loop elsewhere. Since the lake also calls this
    // function, the lights are mirrored without further code.
    if (p.evening_glow > 0.0f && 0.48f * a <= x && x <= 0.97f * a && std::fabs(y - 0.598f) <= 0.03f)
        c += p.evening_glow * lights(x, y, px, 105, 0.598f, 0.02f, -1, 2) * WARM;
    return c;
}

// Posts every `spacing` from `origin` standing from top down, and two rails.
float fence_distance(float x, float y, float origin, float spacing, float b) {
    // Rounding finds the nearest post: with origin 0 and spacing 0.072, x = 0.1 is 1.39 spacings
    // along and belongs to the post at 0.072.
    const float post = origin + spacing * std::round((x - origin) / spacing);
    // Signed distances, negative inside: max intersects the post's width with its top at b -
    // 0.045, and min below joins posts and rails. Posts have no lower end here, so the caller has
    // to limit y.
    const float d_post = maxf(std::fabs(x - post) - 0.00315f, (b - 0.045f) - y);
    const float d_rail = minf(std::fabs(y - (b - 0.0351f)) - 0.0027f, std::fabs(y - (b - 0.0189f)) - 0.0027f);
    return minf(d_post, d_rail);
}

// sky: the shared sky at (x, y), when y is above the lake.
Rgb shade_winter(const SnowleafParams& p, const SnowleafColumn& col, Rgb sky, float x, float y) {
    const float px = p.px_size, a = p.aspect, eg = p.evening_glow;
    Rgb c;
    if (y < 0.6f) {
        c = winter_far(p, col.far, sky, x, y);
    } else {
        const float d = y - 0.6f;
        // Squeezes the ripples towards the shore: q is 15 at the waterline and 0.15 at d = 0.396,
        // with 0.004 preventing a division by zero.
        const float q = 0.06f / (d + 0.004f);
        const float u = 2.0f * (x - a / 2.0f) * q;
        const float n = fractal_noise_2d(u, 8.0f * q, 3, 111) - 0.5f;
        // Undisturbed, y = 0.7 reflects y = 0.5. The ripple's vertical share grows with d, and the
        // clamp stops it from reading above the picture.
        const float rx = x + 0.0015f * n, ry = maxf(0.0f, (0.6f - d) + (4.0f * d + 0.2f) * 0.008f * n);
        // Handing ry to far_column lets it skip the noise of ranges that lie wholly below the
        // mirrored point.
        const Rgb ref = winter_far(p, far_column(p, rx, ry), snowleaf_sky(p, rx, ry), rx, ry);
        const float s = 0.06f * sstep(sat((fractal_noise_2d(u, 70.0f * q, 2, 113) - 0.62f) / 0.18f));
        c = mix(0.85f * ref, mix({0.10980392f, 0.101960786f, 0.26666668f}, p.zenith, 0.3f), sat(2.2f * d)) +
            s * mix(p.horizon, WHITE, 0.4f);
    }
    const Rgb S = p.snow, Fo = p.fir_foliage, Tr = p.fir_trunk;
    const float G = col.field;
    if (y > G - px) {
        // Only the peaks of a very fine noise, from 0.82 up, become sparkles, and full evening
        // light halves them.
        const float A = (1.0f - 0.5f * eg) * 0.25f *
                        sstep(sat((0.5f * gradient_noise(500.0f * x, 500.0f * y, 123) + 0.5f - 0.82f) / 0.08f));
        const float w = 0.25f * sstep(minf((y - G) / 0.25f, 1.0f));
        // The window light is added to the snow before the firs, smoke and cabin are drawn, so
        // those cover it.
        const float K = 0.5f * window_glow(p.winter_cabin, x, y);
        const Rgb snow = mix(S, 0.78f * S, w) + Rgb{A, A, A} + K * WARM;
        c = mix(c, snow, sat(0.5f - (G - y) / px));
    }
    // Place as a fraction of the width, size, and the seed stored as a float. The fractions must
    // equal FIR_X in paint_snowleaf, in the same order, or the firs get the ground height of
    // another spot.
    static constexpr float FIRS[3][3] = {{0.05f, 0.3f, 131.0f}, {0.3f, 0.2f, 133.0f}, {0.36f, 0.14f, 135.0f}};
    for (int i = 0; i < 3; ++i)
        c = over(c, shade_pine(x, y, FIRS[i][0] * a, p.fir_base[i], FIRS[i][1], Tr, Fo, S, px,
                               static_cast<std::uint32_t>(FIRS[i][2])));
    // Smoke goes under the cabin here, so the roof and chimney cover its lower end.
    c = mix(c, p.winter_smoke, sat(chimney_smoke(p.winter_cabin, x, y)));
    c = over(c, shade_cabin(p.winter_cabin, x, y, px));

    const float H = col.bank;
    const float b = H + 0.002f;
    // The box supplies the ends of the fence and the foot of its posts, which fence_distance
    // leaves open, and skips the distances elsewhere.
    if (0.02f * a <= x && x <= 0.5f * a && b - 0.0495f <= y && y <= b + px) {
        const float d = fence_distance(x, y, 0.02f * a, 0.072f, b);
        if (d < px) {
            // White starts at H - 0.04 and grows upwards. Post tops lie at H - 0.043 and the upper
            // rail ends at about H - 0.036, so the posts get caps and the rails stay wood.
            const Rgb wood = mix(p.fence_wood, S, 0.9f * sstep(sat((y - (H - 0.04f)) / -0.007f)));
            c = mix(c, wood, coverage(d, px));
        }
    }
    // Street lamp.
    const float X = 0.53f * a, Y = H + 0.004f - 0.11f;
    // Kept beyond the lamp itself: the near bank is painted over the glow and adds its own share
    // of g, so with the lamps out it must be 0.
    float g = 0.0f;
    if (eg > 0.0f) {
        const float dx = x - X, dy = y - Y;
        const float r = std::sqrt(dx * dx + dy * dy);
        g = eg * (0.7f * fexp(-r / 0.0132f) + 0.18f * fexp(-r / 0.055f));
    }
    c += 0.6f * g * WARM;
    if (std::fabs(x - X) <= 0.011f + px) {
        const float d_box = maxf(std::fabs(x - X) - 0.0077f, std::fabs(y - Y) - 0.0099f);
        // The lantern box wins over pole and cap, so the pole does not show through the light.
        if (d_box < px) {
            c = mix(c, p.lantern, coverage(d_box, px));
        } else {
            const float d_pole = max3(std::fabs(x - X) - 0.00275f, Y - y, y - (H + 0.004f));
            const float d_cap =
                triangle_distance(x, y, X - 0.011f, Y - 0.0088f, X + 0.011f, Y - 0.0088f, X, Y - 0.0198f);
            const float d = minf(d_pole, d_cap);
            if (d < px) c = mix(c, Tr, coverage(d, px));
        }
    }
    // Comes after the fence and the lamp post, whose feet reach 0.002 and 0.004 below H, and so
    // buries them in the snow.
    if (y > H - px)
        c = mix(c, mix(S, 0.75f * S, 0.3f * sstep(sat((y - H) / (1.0f - H)))) + 0.35f * g * WARM,
                sat(0.5f - (H - y) / px));
    // The foot at 1.03 is below the picture, and drawing this fir last puts it in front of
    // everything else in the winter shading.
    return over(c, shade_pine(x, y, 0.95f * a, 1.03f, 0.62f, Tr, Fo, S, px, 151));
}

// sky: the shared sky at (x, y).
Rgb shade_autumn(const SnowleafParams& p, const SnowleafColumn& col, Rgb sky, float x, float y) {
    const float px = p.px_size, a = p.aspect, eg = p.evening_glow;
    Rgb c = sky;
    c = haze(c, y, col.hills1, col.hills1, p.far_hills, p.horizon, 0.4f, p.autumn_tint, 0.25f, px);
    c = haze(c, y, col.hills2, col.hills2, p.near_hills, p.horizon, 0.3f, p.autumn_tint, 0.3f, px);
    // Index i ties the tree to its crown tones and foot computed in paint_snowleaf. Later trees
    // cover earlier ones where they overlap.
    for (int i = 0; i < 4; ++i)
        c = over(c, shade_tree(x, y, AUTUMN_TREES[i].f * a, p.tree_base[i], AUTUMN_TREES[i].size, p.leaf_dark[i],
                               p.leaf_light[i], {0.22745098f, 0.13333334f, 0.1882353f}, px, AUTUMN_TREES[i].seed));
    c = over(c, shade_cabin(p.autumn_cabin, x, y, px));
    c = mix(c, p.autumn_smoke, sat(chimney_smoke(p.autumn_cabin, x, y)));

    const float M = col.plough;
    if (y > M - px) {
        Rgb f = p.field;
        f = mix(0.85f * f, f, sat(fractal_noise_2d(6.0f * x, 30.0f * y, 3, 223)));
        // Furrows fan out from the middle of the horizon line: dividing by the depth gives 22.5
        // rows per unit at depth 0.01 and 9 at 0.04. The added 0.01 avoids a division by zero on
        // the line itself.
        const float rows = tx::fract((x - 0.5f * a) * 9.0f * 0.05f / (y - M + 0.01f));
        // Within a row the tone climbs between 0.3 and 0.5, holds until 0.7 and is back at 0.92 by
        // 0.9, so it joins the next row without a seam.
        f *= 0.92f + 0.08f * sstep(sat((0.9f - rows) / 0.2f)) * sstep(sat((rows - 0.3f) / 0.2f));
        f = mix(f, 0.7f * f, 0.35f * sstep(sat((y - M) / (1.0f - M))));
        f += 0.25f * window_glow(p.autumn_cabin, x, y) * WARM;
        c = mix(c, f, sat(0.5f - (M - y) / px));
    }
    {
        const float b = M + 0.09f;
        if (0.0f <= x && x <= a && b - 0.0495f <= y && y <= b + px) {
            const float d = fence_distance(x, y, 0.0f, 0.072f, b);
            if (d < px) c = mix(c, p.field_fence, coverage(d, px));
        }
    }
    // Scarecrow.
    const float X = 0.56f * a;
    // Besides saving work, this box ends the pole at 0.86, since d_pole has no lower limit of its
    // own.
    if (std::fabs(x - X) <= 0.15f && 0.515f <= y && y <= 0.86f + px) {
        const float dx = x - X, ax = std::fabs(dx);
        const float d_coat = minf(maxf(ax - 0.09f, std::fabs(y - 0.656f) - 0.012f),
                                       maxf(triangle_distance(x, y, X - 0.051f, 0.644f, X + 0.051f, 0.644f, X, 0.764f),
                                                 0.638f - y));
        const float d_pole = maxf(ax - 0.006f, 0.59f - y);
        const float d_arms = maxf(ax - 0.108f, std::fabs(y - 0.656f) - 0.0048f);
        const float d_head = std::sqrt(dx * dx + (y - 0.608f) * (y - 0.608f)) - 0.0255f;
        const float d_hat = minf(triangle_distance(x, y, X - 0.024f, 0.59f, X + 0.024f, 0.59f, X + 0.006f, 0.536f),
                                      maxf(ax - 0.048f, std::fabs(y - 0.59f) - 0.0042f));
        const float d_hands = maxf(std::fabs(ax - 0.099f) - 0.009f, std::fabs(y - 0.656f) - 0.015f);
        bool chosen = false;
        Rgb colour;
        float d = 0.0f;
        // A later call replaces an earlier one, so hat, head or hands override coat and pole.
        // Collecting one colour and distance means a single blend at the end, with no coat colour
        // bleeding through the edge of the hat.
        const auto choose = [&](float dist, Rgb col_) {
            chosen = true;
            d = dist;
            colour = col_;
        };
        const Rgb wood{0.2901961f, 0.18039216f, 0.16470589f};
        if (d_coat < px) choose(d_coat, p.coat);
        else if (minf(d_pole, d_arms) < px) choose(minf(d_pole, d_arms), wood);
        // The order of the tests is the stacking order: the hat lies over the head, and the hands
        // come last.
        if (d_hat < px) choose(d_hat, {0.22745098f, 0.16470589f, 0.16470589f});
        else if (d_head < px) choose(d_head, {0.84705883f, 0.72156864f, 0.5411765f});
        else if (d_hands < px) choose(d_hands, {0.9098039f, 0.7529412f, 0.3764706f});
        if (chosen) c = mix(c, colour, coverage(d, px));
    }
    // Pumpkins.
    static constexpr float PUMPKINS[3][3] = {{0.36f, 0.88f, 0.03f}, {0.43f, 0.9f, 0.022f}, {0.3f, 0.905f, 0.019f}};
    for (const auto& pk : PUMPKINS) {
        const float PX = pk[0] * a, PY = pk[1], r = pk[2];
        const float u = (x - PX) / (1.25f * r), v = (y - PY) / r;
        // The limits leave room for the stem, whose top is at v = -1.4, and for the antialiased
        // rim.
        if (!(std::fabs(u) <= 1.3f && v >= -1.6f && v <= 1.2f)) continue;
        // u and v are measured in pumpkin radii, so the factor r turns the result back into scene
        // units, which coverage compares with the pixel size.
        const float d_body = (std::sqrt(u * u + v * v) - 1.0f) * r;
        const float d_stem = maxf(std::fabs(x - PX - 0.1f * r) - 0.12f * r, std::fabs(y - (PY - 1.15f * r)) - 0.25f * r);
        Rgb colour;
        float d;
        if (d_stem < d_body) {
            colour = {0.2901961f, 0.3529412f, 0.16470589f};
            d = d_stem;
        } else {
            // The cosine reaches zero at u of about 0.35 and 1.05 on either side, which draws the
            // darker grooves between the ribs.
            const float k = 0.8f + 0.2f * std::fabs(std::cos(4.5f * u));
            // Brightest towards the upper left, as both u and v are negative there.
            const float l = sat(0.6f - 0.4f * v - 0.2f * u);
            colour = k * Rgb{0.6901961f + 0.3098039f * l, 0.2901961f + 0.3137255f * l, 0.101960786f + 0.12549019f * l};
            colour = mix(colour, {0.3529412f, 0.16470589f, 0.2901961f}, sat(0.5f * (0.2f * eg + 0.6f * p.sky.night)));
            d = d_body;
        }
        c = mix(c, colour, coverage(d, px));
    }
    return c;
}

}  // namespace

bool paint_snowleaf(const PaintJob& job) {
    SnowleafParams p;
    // Replaces the base part of p as a whole, so it must precede the code that reads aspect, sky
    // or horizon from p.
    static_cast<SceneFrame&>(p) =
        scene_frame(job, WorldKind::Snowleaf, SNOWLEAF_ZENITH, SNOWLEAF_HORIZON,
                    {{{0.12f, 0.14f, 0.13f, 300}, {0.5f, 0.24f, 0.09f, 307}, {0.86f, 0.33f, 0.13f, 314}, {1.4f, 0.2f, 0.11f, 321}}});
    const float a = p.aspect;
    // Clamped because the level is used directly as the blend weight at the end of shading.
    const float level = tx::clampf(job.level, 0.0f, 1.0f);
    p.sunlight = palette_at(SNOWLEAF_SUNLIGHT, job.hour);
    const float eg = p.evening_glow, night = p.sky.night;
    const float q = sat(0.15f * night + 0.55f * eg);
    // Must be set before the cabins, which take it as their snow colour, and before the range
    // tones derived from it.
    p.snow = mix(mix({0.8862745f, 0.9019608f, 0.95686275f}, p.horizon, 0.22f), {0.5411765f, 0.5411765f, 0.8156863f}, q);
    // With the sun at or below the horizon, the clouds are lit from the moon's side.
    p.light_x = p.sky.sun_elevation > 0.0f ? p.sky.sun_x : p.moon_x;
    p.cloud_body = mix(mix(p.zenith, p.horizon, 0.45f), {0.47843137f, 0.3529412f, 0.72156864f}, sat(0.35f * eg));
    p.cloud_highlight = mix(mix(WHITE, p.horizon, 0.25f), {1.0f, 0.6039216f, 0.7529412f}, sat(0.6f * eg));
    p.cloud_base = mix(p.zenith, {0.22745098f, 0.16470589f, 0.4392157f}, 0.5f);

    // The foot is taken from the same curve as the snowfield and set 0.014 lower, so the cabin
    // sinks slightly into the snow rather than hovering over it.
    p.winter_cabin = {.x = 0.18f * a, .base_y = winter_field(a, 0.18f * a) + 0.014f, .width = 0.2f,
                      .wall_height = 0.09f, .roof_height = 0.085f, .wall = rgb8(106, 58, 58), .roof = rgb8(58, 42, 58),
                      .trim = rgb8(42, 26, 34), .snow = 1.0f, .snow_color = p.snow, .window_light = eg, .chimney = true};
    p.autumn_cabin = {.x = 0.72f * a, .base_y = autumn_hills(a, 0.72f * a) + 0.006f, .width = 0.13f,
                      .wall_height = 0.06f, .roof_height = 0.055f, .wall = rgb8(232, 216, 200), .roof = rgb8(138, 58, 58),
                      .trim = rgb8(58, 42, 58), .snow = 0.0f, .snow_color = p.snow, .window_light = eg, .chimney = true};

    p.winter_tint = mix(mix(p.horizon, WHITE, 0.4f), {1.0f, 0.6901961f, 0.78431374f}, sat(0.5f * eg));
    p.autumn_tint = mix(mix(p.horizon, WHITE, 0.4f), {1.0f, 0.627451f, 0.72156864f}, sat(0.5f * eg));
    for (int i = 0; i < 2; ++i) {
        const float h = RANGES[i].haze;
        const float W = sstep(minf(h / 0.6f, 1.0f));
        const Rgb R = Rgb{0.14117648f, 0.11764706f, 0.2901961f} + W * Rgb{0.2745098f, 0.23529413f, 0.36862746f};
        p.range_snow[i] = mix(p.snow, p.horizon, 0.35f * h);
        // The blend grows faster than the haze itself: 0.75 gives about 0.58 and 0.5 gives 0.275,
        // which sets the far range clearly behind the near one.
        p.range_rock[i] = mix(R, p.horizon, minf(0.1f * h + 0.9f * h * h, 1.0f));
    }
    p.ridge_rock = mix({0.1743464f, 0.17729665f, 0.3761801f}, p.horizon, 0.14525f);
    p.fir_foliage = mix({0.22745098f, 0.2901961f, 0.47843137f}, p.horizon, 0.2f);
    p.fir_trunk = mix({0.101960786f, 0.10980392f, 0.2509804f}, p.zenith, 0.2f);
    p.fence_wood = mix(p.fir_trunk, {0.3529412f, 0.22745098f, 0.22745098f}, 0.4f);
    p.lantern = mix(1.4f * p.fir_trunk, {1.0f, 0.8862745f, 0.627451f}, sat(eg));
    p.winter_smoke = mix(p.horizon, {0.84705883f, 0.8156863f, 0.9411765f}, 0.4f);
    p.autumn_smoke = mix(p.horizon, {0.84705883f, 0.78431374f, 0.9098039f}, 0.4f);
    p.far_hills = mix({0.41568625f, 0.3529412f, 0.65882355f}, p.horizon, 0.511f);
    p.near_hills = mix({0.37647057f, 0.2632353f, 0.49828434f}, p.horizon, 0.22724998f);
    {
        const float pf = sat(0.4f * night + 0.35f * eg);
        p.field = Rgb{0.78431374f, 0.65882355f, 0.53333336f} + pf * Rgb{-0.24313724f, -0.24313727f, 0.07058823f};
    }
    p.field_fence = mix({0.3529412f, 0.22745098f, 0.2509804f}, p.zenith, 0.3f);
    {
        const float j = sat(0.3f * eg);
        p.coat = Rgb{0.78431374f, 0.3137255f, 0.16470589f} + j * Rgb{-0.24313724f, -0.08627452f, 0.1882353f};
    }
    for (int i = 0; i < 4; ++i) {
        const Rgb crown = AUTUMN_TREES[i].crown;
        p.leaf_light[i] = mix(crown, {1.0f, 0.84705883f, 0.5647059f}, sat(0.35f * (1.0f - night)));
        p.leaf_dark[i] = 0.75f * mix(crown, {0.41568628f, 0.22745098f, 0.47843137f}, sat(0.3f * night + 0.25f * eg));
        p.tree_base[i] = autumn_hills(a, AUTUMN_TREES[i].f * a) + 0.004f;
    }
    const float FIR_X[3] = {0.05f, 0.3f, 0.36f};
    // Uses the curve without the small noise that the column table adds, and sits 0.01 lower to
    // make up for it.
    for (int i = 0; i < 3; ++i) p.fir_base[i] = winter_field(a, FIR_X[i] * a) + 0.01f;

    const std::vector<SnowleafColumn> columns = column_table<SnowleafColumn>(job.width, job.px_size, [&](float x) {
        SnowleafColumn c;
        // Without a y the default of 2 applies, so no line is left out. The table serves all rows
        // of a column and could not use a shortened one.
        c.far = far_column(p, x);
        c.field = winter_field(a, x) + 0.006f * fractal_noise_1d(6.0f * x, 3, 121);
        c.bank = 0.9f + 0.012f * fractal_noise_1d(4.0f * x, 3, 141) - 0.06f * sstep(sat((x - 0.6f * a) / (0.4f * a)));
        c.hills1 = 0.58f - 0.05f * fractal_noise_1d(1.4f * x, 3, 201);
        c.hills2 = autumn_hills(a, x);
        c.plough = 0.675f + 0.01f * fractal_noise_1d(3.0f * x, 3, 221);
        return c;
    });
    FloatImage image = new_image(job);
    bool ok = shade_pass(image, job.threads, job.px_size, [&](std::uint64_t col, float x, float y) {
        const SnowleafColumn& c = columns[col];
        // Both seasons start from the same sky; the winter lake shows it mirrored instead.
        const bool winter_sky = y < 0.6f;
        // In full winter the lake rows ignore the sky argument, so an empty colour saves the work
        // of computing it.
        if (level >= 0.99f) return shade_winter(p, c, winter_sky ? snowleaf_sky(p, x, y) : Rgb{}, x, y);
        // Any other level needs the sky in all rows, since autumn has no lake and may show it or
        // paint over it.
        const Rgb sky = snowleaf_sky(p, x, y);
        if (level <= 0.01f) return shade_autumn(p, c, sky, x, y);
        return mix(shade_autumn(p, c, sky, x, y), shade_winter(p, c, sky, x, y), level);
    });

    Mesh mesh = new_mesh();
    // The foreground does not blend between seasons: at exactly 0.5 it is still grass and leaves.
    if (level > 0.5f) {
        for (std::uint32_t k = 0; k < 140; ++k) {
            const float r = seeded_unit(133, k);
            // Larger flakes are fainter: r = 0.5 gives radius 0.0014 and strength 0.81, r = 1
            // gives 0.004 and 0.55. The same v in all four components is white already multiplied
            // by its opacity.
            const float v = 0.85f - 0.3f * r * r * r;
            push_radial_disc(mesh, a * seeded_unit(131, k), seeded_unit(132, k), 0.003f * r * r * r + 0.001f,
                             {v, v, v, v}, {}, 10);
        }
    } else {
        // The number of blades follows the aspect, which keeps the grass equally dense in wide and
        // narrow pictures.
        const std::int64_t n = per_aspect(380.0f, a);
        const float ga = sat(0.4f * night + 0.4f * eg), gb = sat(0.3f * night + 0.4f * eg);
        const Rgba base{0.78431374f - 0.30588236f * ga, 0.6039216f - 0.2509804f * ga, 0.3529412f + 0.18823531f * ga, 1.0f};
        const Rgba tip{0.9411765f - 0.09411764f * gb, 0.8156863f - 0.18823528f * gb, 0.5411765f + 0.1490196f * gb, 1.0f};
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint32_t k = static_cast<std::uint32_t>(i);
            const float x0 = a * seeded_unit(161, k);
            const float hw = 0.001f + 0.0012f * seeded_unit(164, k);
            const float r = seeded_unit(162, k);
            const float h = 0.04f + 0.08f * r * r;
            const float lean = 0.03f * (seeded_unit(163, k) - 0.4f);
            // The blades start at 1.01, just outside the lower edge, so no gap shows beneath them,
            // and end in a point 0.04 to 0.12 above that edge.
            mesh.tri(vertex(x0 - hw, 1.01f, base), vertex(x0 + hw, 1.01f, base), vertex(x0 + lean, 1.0f - h, tip));
        }
        for (std::uint32_t k = 0; k < 30; ++k) {
            const float rx = 0.002f + 0.003f * seeded_unit(173, k);
            // The draw picks red or orange for the whole leaf, and the rim takes 0.7 of the same
            // colour at full opacity.
            const bool red = !(seeded_unit(174, k) < 0.5f);
            const float R = red ? 0.78431374f : 0.87843138f, G = red ? 0.2509804f : 0.47843137f;
            push_radial_ellipse(mesh, a * seeded_unit(171, k), 0.8f * seeded_unit(172, k), rx, 0.45f * rx,
                                6.0f * seeded_unit(175, k), {R, G, 0.16470589f, 1.0f},
                                {0.7f * R, 0.7f * G, 0.11529412f, 1.0f}, 10);
        }
    }
    // Rasterizing comes before && so it runs even after a failed shading pass, and a failure of
    // either is kept in ok.
    ok = rasterize(image, mesh.vertices, job.threads) && ok;
    mesh = Mesh{};
    // finish_job is likewise called whatever ok holds, so the function can return false although
    // the job was finished.
    return finish_job(job, image, {0.45f, 0.8f, 0.24f, 0.014f}) && ok;
}

}  // namespace tx::paint
