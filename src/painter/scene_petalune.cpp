// The blossom world's wallpaper: a snow-capped cone mountain over a lake that mirrors it,
// soft warped clouds, far shores with tree crowns and blossom speckles, dark banks of blossom
// trees at both edges and falling petals.
#include <cmath>
#include <vector>

#include "base/math.h"
#include "painter/scenery.h"
#include "painter/scenes.h"
#include "painter/sky.h"

namespace tx::paint {
namespace {

// Works in three stages: colours and outlines first, then the pixels, then a mesh of petals over
// them. paint_petalune fills one PetaluneScene for the job's hour and tabulates the outlines per
// picture column; shading reads both and changes neither. Above y = 0.64 petalune_background
// stacks the layers back to front, below it the same function is asked for the mirrored point, and
// the edge banks go over either. Aspect and peak must be set before the tables are built, because
// petalune_column reads them. y grows downward.
constexpr HourKey PETALUNE_ZENITH[] = {
    {0.0f, rgb8(10, 12, 34)},     {5.0f, rgb8(26, 26, 60)},     {5.8f, rgb8(58, 58, 112)},   {6.6f, rgb8(138, 134, 192)},
    {8.5f, rgb8(146, 178, 222)},  {12.0f, rgb8(130, 172, 222)}, {16.0f, rgb8(146, 176, 218)}, {17.6f, rgb8(154, 138, 192)},
    {18.5f, rgb8(106, 90, 152)},  {19.4f, rgb8(42, 36, 80)},    {20.6f, rgb8(12, 14, 38)}};
constexpr HourKey PETALUNE_HORIZON[] = {
    {0.0f, rgb8(34, 36, 74)},     {5.0f, rgb8(52, 48, 90)},     {5.8f, rgb8(200, 144, 168)}, {6.6f, rgb8(255, 208, 192)},
    {8.5f, rgb8(248, 230, 234)},  {12.0f, rgb8(234, 240, 248)}, {16.0f, rgb8(248, 230, 228)}, {17.6f, rgb8(255, 200, 176)},
    {18.5f, rgb8(248, 154, 140)}, {19.4f, rgb8(122, 80, 118)},  {20.6f, rgb8(42, 44, 80)}};
// The last key repeats the first colour 24 hours later (5 and 29), so the table covers a whole day
// without a jump at its seam.
constexpr HourKey PETALUNE_GLOW[] = {{5.0f, rgb8(255, 138, 112)},  {6.6f, rgb8(255, 176, 144)},
                                     {8.5f, rgb8(255, 242, 224)},  {16.0f, rgb8(255, 240, 224)},
                                     {18.4f, rgb8(255, 138, 106)}, {19.5f, rgb8(200, 80, 106)},
                                     {29.0f, rgb8(255, 138, 112)}};
constexpr HourKey PETALUNE_HILL_LIT[] = {{0.0f, rgb8(42, 36, 72)},    {5.5f, rgb8(90, 58, 96)},
                                         {7.0f, rgb8(192, 122, 152)}, {12.0f, rgb8(200, 138, 164)},
                                         {17.0f, rgb8(192, 112, 144)}, {19.0f, rgb8(106, 58, 90)},
                                         {20.6f, rgb8(42, 36, 72)}};
constexpr HourKey PETALUNE_HILL_SHADE[] = {{0.0f, rgb8(12, 10, 24)},  {5.5f, rgb8(30, 20, 40)},
                                           {7.0f, rgb8(58, 34, 54)},  {12.0f, rgb8(64, 36, 58)},
                                           {17.0f, rgb8(58, 30, 48)}, {19.0f, rgb8(30, 18, 34)},
                                           {20.6f, rgb8(12, 10, 24)}};

struct PetaluneScene : SceneFrame {
    Rgb glow, hill_lit, hill_shade;
    float peak_x = 0.0f, peak_y = 0.25f;
    // Per-picture values.
    Rgb cloud_bright, cloud_dark, rock, snow_base, snow_shaded, mist, far_tone, far_tint, near_tone, near_far, near_tint;
    Rgb bank, bank_rim;
};

// The lines of the upper picture at one x.
struct PetaluneColumn {
    // At 2 the outline lies far below any y the background is asked for, so the cone's test fails
    // without a separate flag.
    float mountain = 2.0f;  // the cone's outline (2: none)
    float l1 = 0.0f, t1 = 0.0f;  // far shore: ground line and crowns
    float hn = 0.0f, l2 = 0.0f, t2 = 0.65f;  // near hills on the left
};

float warped_cloud_density(float x, float y, float scale, float stretch, float threshold, std::uint32_t seed) {
    const float X = x * scale / stretch, Y = y * scale;
    const float t = fractal_noise_2d(0.6f * X, 0.6f * Y, 3, seed);
    const float n = fractal_noise_2d(X + 1.4f * t, Y + 0.7f * t, 6, seed ^ 60u);
    return sat((threshold - 1.0f + n) / 0.16f);
}

// Depends on the scene and x alone, so the lake can call it for a shifted x that has no entry in
// the table.
PetaluneColumn petalune_column(const PetaluneScene& s, float x) {
    PetaluneColumn c;
    const float a = s.aspect;
    const float d = std::fabs(x - s.peak_x) / 0.74f;
    if (d < 1.0f) {
        // Dividing by 0.88 and capping at 1 cuts the tip flat: the summit stays at peak_y within
        // about 0.048 of peak_x. The roughness is scaled by 1 - Z, so it vanishes there and is
        // strongest at the foot.
        const float Z = minf(std::pow(1.0f - d, 1.9f) / 0.88f, 1.0f);
        c.mountain = 0.65f - Z * (0.65f - s.peak_y) + (1.0f - Z) * 0.0015f * one_octave(70.0f * x, 5);
    }
    // The shore rises from 0.6 of the width towards the left and, a little less, from 0.62 towards
    // the right, staying lowest in front of the mountain.
    const float h = maxf(sstep((x - 0.6f * a) / (-0.55f * a)), 0.8f * sstep((x - 0.62f * a) / (0.38f * a)));
    c.l1 = 0.63f - (0.6f + 0.4f * fractal_noise_1d(2.5f * x, 3, 51)) * (0.025f + 0.09f * h);
    c.t1 = scrub_line(x, c.l1, 0.03f, 53);
    c.hn = sstep((x - 0.5f * a) / (-0.5f * a));
    c.l2 = 0.644f - 0.17f * std::pow(c.hn, 0.9f) * (0.85f + 0.15f * fractal_noise_1d(2.0f * x, 3, 61));
    // The crowns grow out of 0.65, just below the waterline, and reach their own height at hn =
    // 0.25, so the hills begin without a step. Where hn is 0, t2 is 0.65 and shows nothing.
    c.t2 = 0.65f + (scrub_line(x, c.l2, 0.045f, 63) - 0.65f) * sstep(4.0f * c.hn);
    return c;
}

Rgb petalune_background(const PetaluneScene& s, const PetaluneColumn& col, float x, float y) {
    const float px = s.px_size, night = s.sky.night;
    Rgb c = sky_color(s.sky, x, y, px, s.place.base, s.zenith, s.horizon, s.glow, s.place.sun_radius, 17);
    if (y < 0.5f) {
        const float V = warped_cloud_density(x, y, 2.2f, 5.0f, 0.3f, 41);
        if (V > 0.0f) {
            const float V2 = warped_cloud_density(x, y - 0.008f, 2.2f, 5.0f, 0.3f, 41);
            const float e = sstep((V - V2 + 0.1f) * 4.0f);
            // The fade reaches zero at y = 0.5, the same limit as the test above; moving one
            // without the other would cut the clouds along a straight line.
            const float alpha = sat(sstep((0.5f - y) / 0.2f) * 0.75f * sstep(V / 0.35f));
            c = mix(c, mix(s.cloud_bright, s.cloud_dark, e), alpha);
        }
    }
    const float T = col.mountain;
    if (y >= T - px) {
        // q is the signed offset from a ridge that slants slightly right as it descends. Its sign
        // is flipped when the sun stands left of the peak, so the lit flank follows the sun.
        const float q = (x - s.peak_x) - 0.12f * (y - s.peak_y);
        const float lit = sstep(((s.peak_x > s.sky.sun_x ? -q : q) + 0.004f) / 0.008f);
        // u is constant along lines fanning out from a point 0.04 above the summit, so the snow
        // streaks run down the slope. The 0.04 also keeps the divisor above zero at the summit.
        const float u = (x - s.peak_x) / (y - s.peak_y + 0.04f);
        const float w = 9.0f * u + 0.3f;
        const float fw = std::floor(w);
        // Each cell of the fan holds one tongue of snow, zero at the cell's borders and longest in
        // its middle, where it reaches between 0.015 and 0.075 further down.
        const float streak = std::pow(1.0f - 2.0f * std::fabs((w - fw) - 0.5f), 2.5f) *
                             (0.015f + 0.06f * seeded_unit(7, lattice(fw)));
        const float Ys = s.peak_y + 0.08f + streak + 0.015f * (fractal_noise_1d(4.0f * u, 3, 9) - 0.5f);
        const float sc = sat(0.5f - (y - Ys) / px);
        const Rgb snow = mix(s.snow_shaded, s.snow_base, lit) * (1.0f - 0.45f * night);
        Rgb C = mix(mix(0.82f * s.rock, s.rock, lit), snow, sc);
        // With the peak at 0.25 the haze starts at y = 0.39 and is strongest at 0.64, the
        // waterline.
        C = mix(C, s.horizon, 0.55f * sstep((y - s.peak_y - 0.14f) / (0.5f - s.peak_y)));
        c = mix(c, C, sat(0.5f - (T - y) / px));
    }
    // The mist comes after the mountain and before the shores, so it veils the cone's foot but not
    // the trees in front.
    const float mist = sstep((y - 0.49f) / 0.13f);
    if (mist > 0.0f) {
        const float m = 0.7f + 0.3f * fractal_noise_2d(2.0f * x, 10.0f * y, 3, 81);
        c = mix(c, s.mist, sat(mist * m * 0.7f));
    }
    c = haze(c, y, col.t1, col.l1, s.far_tone, s.horizon, 0.5f, s.far_tint, 0.25f * s.sky.day, px);
    if (col.hn > 0.0f)
        c = haze(c, y, col.t2, col.l2, s.near_tone, s.near_far, 0.45f, s.near_tint, 0.35f * s.sky.day, px);
    // Where there are no near hills t2 is 0.65 and t1 decides. The night test spares the noise
    // when the speckles would have no strength.
    if (y > minf(col.t1, col.t2) && night < 1.0f) {
        const float k = 0.07f * (1.0f - night) * sstep((fractal_noise_2d(160.0f * x, 160.0f * y, 2, 71) - 0.7f) / 0.15f);
        c += k * rgb8(255, 224, 236);
    }
    return c;
}

// When any is false, top still holds 0, the upper edge of the picture, so it must not be read.
struct BankColumn {
    bool any = false;
    float top = 0.0f;
};

Rgb shade_petalune(const PetaluneScene& s, const PetaluneColumn& col, const BankColumn& bank, float x, float y) {
    const float a = s.aspect, night = s.sky.night;
    Rgb c;
    if (y < 0.64f) {
        c = petalune_background(s, col, x, y);
    } else {
        const float d = y - 0.64f;
        // Perspective for the ripples: k is 15 at the waterline and about 0.16 at d = 0.36, which
        // packs them tightly near the shore. The 0.004 keeps k finite at d = 0.
        const float k = 0.06f / (d + 0.004f);
        const float X = (x - 0.5f * a) * k;
        const float q = fractal_noise_2d(2.0f * X, 7.0f * k, 3, 91) - 0.5f;
        const float rx = x + 0.002f * q;
        // Without ripple, y = 0.84 has d = 0.2 and reads the background at 0.44. The vertical
        // wobble grows with d, so the mirror image is sharpest at the shore.
        const Rgb r = petalune_background(s, petalune_column(s, rx), rx,
                                          maxf(0.64f - d + 0.01f * (4.0f * d + 0.2f) * q, 0.0f));
        c = mix(0.9f * r, mix(s.hill_shade, s.zenith, 0.35f), sat(1.4f * d));
        const float g = sstep((fractal_noise_2d(3.0f * X, 60.0f * k, 2, 93) - 0.68f) / 0.17f);
        c += 0.07f * g * (1.0f - 0.6f * night) * mix(s.horizon, WHITE, 0.4f);
        // The sun's path widens from 0.015 at the waterline and is multiplied by the glints g, so
        // it breaks into sparkles instead of forming a solid stripe.
        const float ex = (x - s.sky.sun_x) / (0.3f * d + 0.015f);
        c += 0.6f * fexp(-ex * ex) * g * sstep((s.sky.sun_elevation + 0.05f) / 0.15f) * s.glow;
    }
    if (bank.any) c = haze(c, y, bank.top, bank.top, s.bank, s.bank, 0.0f, s.bank_rim, 0.6f, s.px_size);
    return c;
}

}  // namespace

bool paint_petalune(const PaintJob& job) {
    PetaluneScene s;
    // Assigns just the base part of the record. It has to come first, since the colours below read
    // its sky, zenith and horizon.
    static_cast<SceneFrame&>(s) = scene_frame(job, WorldKind::Petalune, PETALUNE_ZENITH, PETALUNE_HORIZON);
    const float a = s.aspect;
    s.glow = palette_at(PETALUNE_GLOW, job.hour);
    s.hill_lit = palette_at(PETALUNE_HILL_LIT, job.hour);
    s.hill_shade = palette_at(PETALUNE_HILL_SHADE, job.hour);
    s.peak_x = 0.5f * a;
    const float night = s.sky.night, tw = s.sky.twilight;
    s.cloud_bright = (1.0f - 0.6f * night) * mix(mix(s.horizon, WHITE, 0.45f), s.glow, sat(0.25f * tw));
    s.cloud_dark = (1.0f - 0.5f * night) * mix(s.zenith, s.horizon, 0.6f);
    s.rock = layer_tone(s.hill_shade, mix(s.hill_lit, rgb8(90, 92, 156), 0.7f), s.horizon, 0.5f);
    s.snow_base = mix(WHITE, s.horizon, sat(0.5f * tw + 0.12f));
    s.snow_shaded = mix(s.snow_base, rgb8(170, 180, 220), sat(0.2f * tw + 0.45f));
    s.mist = mix(s.horizon, WHITE, sat(0.15f * (1.0f - night)));
    s.far_tone = layer_tone(s.hill_shade, s.hill_lit, s.horizon, 0.62f);
    s.far_tint = mix(s.horizon, WHITE, 0.3f);
    s.near_tone = layer_tone(s.hill_shade, s.hill_lit, s.horizon, 0.38f);
    s.near_far = mix(s.horizon, s.hill_lit, 0.4f);
    s.near_tint = mix(s.horizon, rgb8(255, 216, 230), 0.5f);
    s.bank = mix(s.hill_shade, rgb8(74, 32, 56), sat(0.35f * tw));
    s.bank_rim = (1.0f - 0.7f * night) * mix(rgb8(255, 196, 216), s.glow, sat(0.3f * (1.0f - night)));

    const std::vector<PetaluneColumn> columns =
        column_table<PetaluneColumn>(job.width, job.px_size, [&](float x) { return petalune_column(s, x); });
    const std::vector<BankColumn> banks = column_table<BankColumn>(job.width, job.px_size, [&](float x) {
        BankColumn b;
        const float aL = sstep((x - 0.42f * a) / (-0.42f * a)), aR = sstep((x - 0.8f * a) / (0.2f * a));
        if (!(aL > 0.0f || aR > 0.0f)) return b;
        const float B = 1.03f - 0.3f * std::pow(aL, 1.4f) - 0.2f * std::pow(aR, 1.4f);
        const float Tc = scrub_line(x, B, 0.11f, 101);
        b.any = true;
        // The bank's crowns rise from 1.05, below the picture, and have their full height once a
        // ramp reaches 0.3, which avoids a vertical edge where the bank begins.
        b.top = 1.05f + (Tc - 1.05f) * sstep(maxf(aL, aR) / 0.3f);
        return b;
    });
    FloatImage image = new_image(job);
    bool ok = shade_pass(image, job.threads, job.px_size, [&](std::uint64_t col, float x, float y) {
        return shade_petalune(s, columns[col], banks[col], x, y);
    });

    Mesh mesh = new_mesh();
    for (std::uint32_t i = 0; i < 70; ++i) {
        const float r3 = seeded_unit(503, i), t = seeded_unit(504, i);
        // Cubing favours small petals, and larger ones are fainter: r3 = 0.5 gives a radius of
        // 0.0022 and opacity 0.71, r3 = 1 gives 0.0066 and 0.45.
        const float rc = r3 * r3 * r3;
        const float rx = 0.0016f + 0.005f * rc;
        Rgb colour = rgb8(246, 184, 204) + t * rgb8(9, 54, 40);
        colour = mix(colour, s.hill_shade, sat(0.6f * night));
        const float op = 0.75f - 0.3f * rc;
        push_radial_ellipse(mesh, a * seeded_unit(501, i), 0.2f + 0.75f * seeded_unit(502, i), rx, 0.55f * rx,
                            6.0f * seeded_unit(505, i), premul(colour, op),
                            {0.2f * colour.r, 0.2f * colour.g, 0.2f * colour.b, 0.2f}, 10);
    }
    // The call stands before && so the petals are drawn even if shading reported failure; the
    // result still stays false.
    ok = rasterize(image, mesh.vertices, job.threads) && ok;
    mesh = Mesh{};
    return finish_job(job, image, {0.35f, 0.82f, 0.22f, 0.016f}) && ok;
}

}  // namespace tx::paint
