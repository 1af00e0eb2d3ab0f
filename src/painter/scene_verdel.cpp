// The lawn world's wallpaper: a green valley with a cottage, a pasture, a fence with a cat, a
// lantern, grass blades and, in the evening, fireflies.
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "painter/cloud.h"
#include "painter/scenery.h"
#include "painter/scenes.h"
#include "painter/sky.h"

namespace tx::paint {
namespace {

// The 21.0 key repeats the colour of the 0.0 key, here and in the horizon table, so the night
// looks the same on both sides of midnight. Change the two together.
constexpr HourKey VERDEL_ZENITH[] = {
    {0.0f, rgb8(20, 22, 60)},    {5.0f, rgb8(30, 30, 76)},    {6.3f, rgb8(90, 74, 150)},  {8.0f, rgb8(94, 154, 224)},
    {12.0f, rgb8(74, 146, 230)}, {16.5f, rgb8(90, 138, 222)}, {17.8f, rgb8(74, 58, 160)}, {18.8f, rgb8(58, 42, 134)},
    {19.8f, rgb8(34, 30, 90)},   {21.0f, rgb8(20, 22, 60)}};
constexpr HourKey VERDEL_HORIZON[] = {
    {0.0f, rgb8(58, 48, 128)},    {5.0f, rgb8(74, 58, 128)},     {6.3f, rgb8(255, 160, 138)},
    {8.0f, rgb8(216, 236, 244)},  {12.0f, rgb8(207, 232, 252)},  {16.5f, rgb8(244, 226, 212)},
    {17.8f, rgb8(255, 160, 122)}, {18.8f, rgb8(248, 138, 168)},  {19.8f, rgb8(106, 74, 154)},
    {21.0f, rgb8(58, 48, 128)}};
// The last key is the first one a day later (5.5 + 24 = 29.5) with the same colour, so the table
// covers a full day and closes on itself.
constexpr HourKey VERDEL_GLOW[] = {{5.5f, rgb8(255, 138, 106)},  {7.5f, rgb8(255, 240, 216)},
                                   {16.5f, rgb8(255, 240, 220)}, {18.3f, rgb8(255, 138, 90)},
                                   {19.5f, rgb8(208, 80, 122)},  {29.5f, rgb8(255, 138, 106)}};

constexpr Rgb LAMP_LIGHT = rgb8(255, 184, 92);

float fbm(float x, std::uint32_t seed) { return fractal_noise_1d(x, 3, seed); }

// A green of the valley: its day colour plus the night offset, then toward the horizon.
Rgb green(Rgb day, Rgb night_offset, float t, Rgb horizon, float toward_horizon) {
    return mix(day + t * night_offset, horizon, toward_horizon);
}

// Heights of the skylines at one x. They depend on x alone, so they are worked out once per pixel
// column and looked up for the pixels in it. y grows downward: a smaller value is a higher ridge.
struct VerdelColumn {
    float r1 = 0.0f;  // far hills
    float s2 = 0.0f;  // middle hills with their tree tops
    float r3 = 0.0f;  // near hill
    float g = 0.0f;   // pasture
};

// Everything that is constant over one picture. paint_verdel fills it completely before the
// shading pass, and shade_verdel only reads it through a const reference.
struct VerdelScene : SceneFrame {
    CabinShape cabin;
    Rgb glow;
    // Per-picture amounts.
    Rgb cloud_body, cloud_highlight, cloud_base;
    float light_x = 0.0f;
    Rgb far_tone, mid_tone, near_tone, cottage_tone, big_tone, pasture_tone;
    Rgb haze_tint, fence;
    // Taken once at the tree's own x, so the whole tree stands on one level instead of following
    // the ridge column by column.
    float cottage_tree_base = 0.0f;
};

// The noise ridge plus a mound centred on the cabin, 0.09 high at its middle and down to about
// 0.033 at 0.4 to either side. It reads s.cabin.x, so the cabin must be set first.
float near_hill(const VerdelScene& s, float x) {
    const float q = (x - s.cabin.x) / 0.4f;
    return 0.68f - 0.02f * fbm(2.0f * x, 31) - 0.09f * fexp(-q * q);
}

VerdelColumn verdel_column(const VerdelScene& s, float x) {
    VerdelColumn c;
    const float a = s.aspect;
    c.r1 = 0.55f - 0.06f * fbm(1.5f * x, 21);
    const float r2 = 0.6f - 0.05f * fbm(1.2f * x + 4.0f, 25);
    c.s2 = scrub_line(x, r2, 0.025f, 27);
    c.r3 = near_hill(s, x);
    c.g = 0.8f - 0.04f * fbm(1.4f * x + 9.0f, 41) - 0.05f * sstep((x - 0.6f * a) / (0.4f * a));
    return c;
}

// Distance to the sitting cat's outline, negative inside.
float cat_distance(float x, float y, float x0, float yt) {
    float d = 1e9f;
    static constexpr float ELLIPSES[3][3] = {
        {0.0133f, 0.0147f, 0.0147f}, {0.0252f, 0.0105f, 0.0119f}, {0.0364f, 0.00945f, 0.0084f}};
    for (const auto& e : ELLIPSES) {
        const float ex = (x - x0) / e[1], ey = (y - (yt - e[0])) / e[2];
        // Not a true distance, but zero on the ellipse and negative inside. The factor 0.007 gives
        // a slope of 2 * 0.007 / r at the outline, which is 1 for a half-axis of 0.014, so the
        // soft edge stays about a pixel wide.
        d = minf(d, 0.007f * (ex * ex + ey * ey - 1.0f));
    }
    for (const float side : {1.0f, -1.0f})
        d = minf(d, triangle_distance(x, y, x0 - side * 0.0028f, yt - 0.042f, x0 - side * 0.0077f, yt - 0.0483f,
                                           x0 - side * 0.00875f, yt - 0.0385f));
    float px = 0.0f, py = 0.0f;
    // The tail is a parabola cut into eight segments, from its raised tip at the right (k = 0,
    // 0.021 above yt) down to 0.00175 above yt beside the body (k = 8). The first round only
    // stores the starting point, since a segment needs two.
    for (int k = 0; k <= 8; ++k) {
        const float fk = static_cast<float>(k);
        const float u = 1.0f - fk / 8.0f;
        const float qx = x0 + 0.02975f - 0.0021875f * fk, qy = yt - 0.021f + 0.01925f * (1.0f - u * u);
        if (k > 0) d = minf(d, segment_distance(x, y, px, py, qx, qy) - 0.00245f);
        px = qx;
        py = qy;
    }
    return d;
}

// Paints back to front: each layer is laid over the colour so far, so the order of the blocks
// decides what hides what. Moving a block changes the picture even if its maths stays the same.
Rgb shade_verdel(const VerdelScene& s, const VerdelColumn& col, float x, float y) {
    const float px = s.px_size, a = s.aspect, eg = s.evening_glow;
    Rgb c = sky_color(s.sky, x, y, px, s.place.base, s.zenith, s.horizon, s.glow, s.place.sun_radius, 5);
    c = crescent_moon(c, s.sky, x, y, px, s.moon_x, s.moon_y, s.place.moon_radius, rgb8(255, 240, 200), rgb8(255, 244, 214));
    c = over_clouds(c, s.clouds, x, y, s.light_x, s.cloud_body, s.cloud_highlight, s.cloud_base);

    // Far hills and the village lights on their ridge.
    c = haze(c, y, col.r1, col.r1, s.far_tone, s.horizon, 0.4f, s.haze_tint, 0.25f, px);
    if (x >= 0.05f * a && x <= 0.45f * a && eg > 0.0f && std::fabs(y - (col.r1 + 0.02f)) <= 0.025f) {
        const float fi = std::floor(x / 0.006f);
        float sum = 0.0f;
        // The ridge is cut into cells 0.006 wide with at most one light each. A light's glow
        // crosses cell borders, so the neighbours on both sides are added too; otherwise halos
        // would be cut off there.
        for (int k = -1; k <= 1; ++k) {
            const std::uint32_t n = lattice(fi) + static_cast<std::uint32_t>(k);
            if (!(seeded_unit(23, n) <= 0.45f)) continue;
            const float lx = 0.006f * (fi + static_cast<float>(k) + seeded_unit(24, n));
            const float ly = col.r1 + 0.02f - 0.015f * seeded_unit(25, n);
            const float w = (0.8f + 1.2f * seeded_unit(26, n)) * px;
            const float dx = x - lx, dy = y - ly;
            const float d2 = dx * dx + dy * dy;
            sum += fexp(-d2 / (w * w)) + 0.25f * fexp(-std::sqrt(d2) / (6.0f * px));
        }
        c += sum * eg * LAMP_LIGHT;
    }

    // Middle hills, near hill, the cottage with its tree and smoke.
    c = haze(c, y, col.s2, col.s2, s.mid_tone, s.horizon, 0.35f, s.haze_tint, 0.25f, px);
    c = haze(c, y, col.r3, col.r3, s.near_tone, s.horizon, 0.25f, s.haze_tint, 0.3f, px);
    {
        const Rgb t = s.cottage_tone;
        c = over(c, shade_tree(x, y, s.cabin.x + 0.15f, s.cottage_tree_base, 0.15f, 0.8f * t,
                               mix(t, rgb8(200, 240, 160), sat(0.35f * s.sky.day)), rgb8(42, 32, 48), px, 33));
    }
    c = mix(c, mix(s.horizon, rgb8(224, 216, 240), 0.4f), sat(chimney_smoke(s.cabin, x, y)));
    c = over(c, shade_cabin(s.cabin, x, y, px));

    // Pasture with window light and flowers.
    const float g = col.g;
    if (y > g - px) {
        Rgb m = s.pasture_tone * (1.0f - 0.3f * sat(0.5f * sstep((y - g) / (1.0f - g))));
        m += 0.2f * window_glow(s.cabin, x, y) * LAMP_LIGHT;
        if (y > g + 0.02f) {
            // Cells grow with the distance below the edge, so flowers look larger toward the
            // viewer: 0.007 at 0.02 below it, 0.016 at 0.2 below. About 7% of the cells hold a
            // flower.
            const float cs = 0.05f * (y - g) + 0.006f;
            const float fcol = std::floor(x / cs), frow = std::floor(y / cs);
            const std::uint32_t ci = lattice(fcol), ri = lattice(frow);
            if (cell_unit(45, ci, ri) < 0.07f) {
                const float fx = cs * (fcol + 0.3f + 0.4f * cell_unit(46, ci, ri));
                const float fy = cs * (frow + 0.3f + 0.4f * cell_unit(47, ci, ri));
                const float v = cell_unit(48, ci, ri);
                Rgb fc = v < 0.35f  ? rgb8(255, 154, 192)
                         : v < 0.6f ? rgb8(255, 242, 224)
                         : v < 0.8f ? rgb8(255, 210, 90)
                                    : rgb8(184, 154, 255);
                fc = mix(fc, mix(fc, rgb8(106, 90, 160), 0.5f), sat(0.2f * s.sky.night + 0.6f * eg));
                const float dx = x - fx, dy = y - fy;
                m = mix(m, fc, sat(0.5f - (std::sqrt(dx * dx + dy * dy) - 0.36f * cs) / px));
            }
        }
        c = mix(c, m, sat(0.5f - (g - y) / px));
    }

    // The big tree.
    {
        const Rgb b = s.big_tone;
        c = over(c, shade_tree(x, y, 0.13f * a, g + 0.02f, 0.4f, 0.75f * b,
                               mix(b, rgb8(208, 240, 160), sat(0.3f * s.sky.day)), rgb8(36, 26, 38), px, 51));
    }

    // Fence.
    const float fb = g + 0.06f;
    if (fb - 0.055f <= y && y <= fb + px && 0.22f * a <= x && x <= 0.78f * a) {
        // Index of the nearest post; posts stand 0.08 apart from the left end. With a = 1.6 and x
        // = 0.5, 0.148 / 0.08 = 1.85 rounds to post 2 at x = 0.512.
        const float k = std::round((x - 0.22f * a) / 0.08f);
        const float d_post = maxf(std::fabs(x - (0.22f * a + 0.08f * k)) - 0.0035f, (fb - 0.05f) - y);
        const float d_rail1 = std::fabs(y - (fb - 0.039f)) - 0.003f;
        const float d_rail2 = std::fabs(y - (fb - 0.021f)) - 0.003f;
        const float d = minf(d_post, minf(d_rail1, d_rail2));
        if (d < px) c = mix(c, s.fence, coverage(d, px));
    }

    // Cat on the fence.
    float cat = 0.0f;
    {
        const float x0 = 0.4f * a, yt = fb - 0.05f;
        // Box around the cat: the ears reach 0.0483 above yt and the tail 0.0322 to the right.
        // Widen it if cat_distance grows, or the outline gets clipped. Only the coverage is kept
        // here; the colour goes in with the lantern light.
        if (std::fabs(x - x0) <= 0.042f && yt - 0.049f <= y && y <= yt + px)
            cat = coverage(cat_distance(x, y, x0, yt), px);
    }

    // Lantern on its post; its light falls on everything, the cat included.
    {
        const float x0 = 0.8f * a, yb = fb + 0.005f, yc = yb - 0.12f;
        float l = 0.0f;
        if (eg > 0.0f) {
            const float dx = x - x0, dy = y - yc;
            const float r = std::sqrt(dx * dx + dy * dy);
            l = 0.5f * eg * (0.7f * fexp(-r / 0.0144f) + 0.18f * fexp(-r / 0.06f));
        }
        const Rgb before = mix(c, rgb8(20, 16, 34), cat) + l * LAMP_LIGHT;
        c = before;
        // Every part lies within 0.012 of the post's axis.
        if (std::fabs(x - x0) <= 0.012f + px) {
            const float d = minf(max3(std::fabs(x - x0) - 0.003f, yc - y, y - yb),
                                      triangle_distance(x, y, x0 - 0.012f, yc - 0.0096f, x0, yc - 0.0216f,
                                                        x0 + 0.012f, yc - 0.0096f));
            // The glass is tested before post and roof, so it wins where they overlap. The parts
            // are mixed onto a picture that already has the light, so the lantern itself is not
            // brightened by it.
            const float dg = maxf(std::fabs(x - x0) - 0.0084f, std::fabs(y - yc) - 0.0108f);
            if (dg < px)
                c = mix(before, mix(1.4f * s.fence, rgb8(255, 226, 160), sat(eg)), coverage(dg, px));
            else if (d < px)
                c = mix(before, s.fence, coverage(d, px));
        }
    }
    return c;
}

}  // namespace

// Fills the scene, tabulates the columns, shades the pixels, then rasterizes grass and fireflies
// over them and finishes the job. The cabin must be set before the cottage tree and the columns,
// which read it through near_hill. Returns false if a stage reports failure.
bool paint_verdel(const PaintJob& job) {
    VerdelScene s;
    static_cast<SceneFrame&>(s) =
        scene_frame(job, WorldKind::Verdel, VERDEL_ZENITH, VERDEL_HORIZON,
                    {{{0.2f, 0.14f, 0.12f, 400}, {0.62f, 0.24f, 0.09f, 407}, {1.05f, 0.12f, 0.11f, 414}, {1.45f, 0.3f, 0.1f, 421}}});
    const float a = s.aspect;
    s.glow = palette_at(VERDEL_GLOW, job.hour);
    const float eg = s.evening_glow;
    // 1.28a is 2 * 0.64a, so the noise term equals the one near_hill yields at cabin.x. There the
    // hill line is 0.68 - 0.09 = 0.59 minus that term, which puts the cabin's base 0.01 below it.
    // Change the x factor, noise factor and seed in both places together.
    s.cabin = {.x = 0.64f * a, .base_y = 0.6f - 0.02f * fbm(1.28f * a, 31), .width = 0.14f, .wall_height = 0.065f,
               .roof_height = 0.06f, .wall = rgb8(234, 220, 200), .roof = rgb8(176, 74, 58), .trim = rgb8(58, 42, 52),
               .snow = 0.0f, .snow_color = s.horizon, .window_light = eg, .chimney = true};

    const float k = sat(0.5f * s.sky.night + eg);
    s.cloud_body = mix(mix(rgb8(244, 246, 255), s.horizon, 0.3f), 0.5f * (s.zenith + s.horizon), k);
    s.cloud_highlight = mix(WHITE, rgb8(255, 168, 200), sat(0.7f * eg));
    s.cloud_base = mix(mix(s.horizon, s.zenith, 0.4f), rgb8(58, 46, 120), sat(0.6f * k));
    s.light_x = s.sky.sun_elevation > 0.0f ? s.sky.sun_x : s.moon_x;

    const float t = sat(0.4f * s.sky.night + 0.75f * eg);  // how far the greens have turned to night
    // The last argument is the share of horizon colour and falls from 0.544 for the far hills to
    // 0.0085 for the big tree: nearer layers look less hazy.
    s.far_tone = green({0.40501958f, 0.633098f, 0.3112157f}, {-0.15623525f, -0.33098036f, 0.16784316f}, t, s.horizon, 0.544f);
    s.mid_tone = green({0.42337251f, 0.65521574f, 0.31968629f}, {-0.16423523f, -0.3403922f, 0.17490196f}, t, s.horizon, 0.306f);
    s.near_tone = green({0.44631368f, 0.68286276f, 0.33027452f}, {-0.17423522f, -0.35215688f, 0.18372548f}, t, s.horizon, 0.104125f);
    s.cottage_tone = green({0.45549017f, 0.69392157f, 0.33450982f}, {-0.17823526f, -0.35686272f, 0.18725494f}, t, s.horizon, 0.053125f);
    s.big_tone = green({0.46925491f, 0.71050984f, 0.34086275f}, {-0.18423527f, -0.36392158f, 0.19254905f}, t, s.horizon, 0.0085f);
    s.pasture_tone = Rgb{0.47843134f, 0.72156864f, 0.34509805f} + t * Rgb{-0.18823525f, -0.36862746f, 0.19607845f};
    s.haze_tint = mix(mix(s.horizon, WHITE, 0.4f), rgb8(255, 184, 208), sat(0.5f * eg));
    s.fence = mix(rgb8(90, 58, 58), s.zenith, 0.35f);
    s.cottage_tree_base = near_hill(s, s.cabin.x + 0.15f) + 0.004f;

    const std::vector<VerdelColumn> columns =
        column_table<VerdelColumn>(job.width, job.px_size, [&](float x) { return verdel_column(s, x); });
    FloatImage image = new_image(job);
    bool ok = shade_pass(image, job.threads, job.px_size,
                         [&](std::uint64_t col, float x, float y) { return shade_verdel(s, columns[col], x, y); });

    Mesh mesh = new_mesh();
    {
        const std::int64_t n = per_aspect(500.0f, a);
        const Rgba foot = premul(0.8f * s.pasture_tone, 1.0f);
        const Rgba tip = premul(mix(s.pasture_tone, rgb8(200, 240, 160), sat(0.4f * s.sky.day + 0.1f)), 1.0f);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint32_t u = static_cast<std::uint32_t>(i);
            const float bx = seeded_unit(101, u) * a;
            const float hb = 0.0012f + 0.0014f * seeded_unit(104, u);
            const float r = seeded_unit(102, u);
            // The feet lie at 1.01, just below the picture's bottom edge. Squaring r favours short
            // blades: r = 0.5 gives 0.025 + 0.015 = 0.04, while r = 1 gives 0.085.
            mesh.tri(vertex(bx - hb, 1.01f, foot), vertex(bx + hb, 1.01f, foot),
                     vertex(bx + 0.03f * (seeded_unit(103, u) - 0.5f), 1.0f - (0.025f + 0.06f * r * r), tip));
        }
    }
    if (eg > 0.2f) {
        for (std::uint32_t i = 0; i < 80; ++i) {
            // XOR with a different constant for brightness, x and y gives each its own hash value
            // from the same index, so a firefly keeps its place from run to run.
            const float q = (0.4f + 0.6f * hash_unit(i ^ 0x8C12184Bu)) * eg;
            const float fx = hash_unit(i ^ 0x82EF5512u) * a, fy = 0.68f + 0.38f * hash_unit(i ^ 0x6A32B078u);
            push_glow_disc(mesh, fx, fy, 0.012f, {0.4392157f * q, 0.5f * q, 0.27058825f * q, 0.1f * q});
            push_radial_disc(mesh, fx, fy, 0.0015f, {0.8784314f * q, q, 0.5411765f * q, q},
                             {0.35137257f * q, 0.4f * q, 0.2164706f * q, 0.4f * q}, 8);
        }
    }
    // The call stands left of && so that it runs even after a failed shading pass; ok still
    // carries the failure to the return value. finish_job below is ordered the same way.
    ok = rasterize(image, mesh.vertices, job.threads) && ok;
    mesh = Mesh{};
    return finish_job(job, image, {0.45f, 0.8f, 0.22f, 0.014f}) && ok;
}

}  // namespace tx::paint
