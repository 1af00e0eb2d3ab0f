// The lava world's wallpaper: ridged ranges rising to a volcano, an ember band on the horizon,
// a crust field with lava, a cabin, a lamp post and floating sparks.
#include <array>
#include <cmath>
#include <vector>

#include "painter/cloud.h"
#include "painter/scenery.h"
#include "painter/scenes.h"
#include "painter/sky.h"

namespace tx::paint {
namespace {

// The last key repeats the colour of the first, so the sky holds still from 20.6 through midnight.
constexpr HourKey CINDRAL_ZENITH[] = {
    {0.0f, rgb8(22, 10, 36)},     {5.0f, rgb8(28, 14, 42)},    {6.3f, rgb8(74, 42, 90)},
    {8.5f, rgb8(122, 106, 134)},  {12.0f, rgb8(138, 122, 142)}, {16.0f, rgb8(138, 90, 114)},
    {18.2f, rgb8(90, 38, 80)},    {19.3f, rgb8(42, 16, 54)},   {20.6f, rgb8(22, 10, 36)}};
constexpr HourKey CINDRAL_HORIZON[] = {
    {0.0f, rgb8(90, 20, 36)},     {5.0f, rgb8(100, 24, 38)},    {6.3f, rgb8(255, 122, 90)},
    {8.5f, rgb8(240, 192, 168)},  {12.0f, rgb8(240, 202, 174)}, {16.0f, rgb8(248, 176, 138)},
    {18.2f, rgb8(255, 106, 74)},  {19.3f, rgb8(138, 32, 48)},   {20.6f, rgb8(90, 20, 36)}};
// Starts at hour 6, so it closes the day with a key at 30 that repeats the first colour.
constexpr HourKey CINDRAL_GLOW[] = {{6.0f, rgb8(255, 122, 64)},   {9.0f, rgb8(255, 240, 208)},
                                    {16.0f, rgb8(255, 216, 160)}, {18.3f, rgb8(255, 90, 32)},
                                    {30.0f, rgb8(255, 122, 64)}};
constexpr HourKey CINDRAL_ROCK_LIT[] = {{0.0f, rgb8(30, 8, 6)},     {5.0f, rgb8(38, 10, 8)},
                                        {7.0f, rgb8(106, 74, 68)},  {12.0f, rgb8(122, 94, 84)},
                                        {17.0f, rgb8(106, 64, 52)}, {19.0f, rgb8(38, 10, 8)},
                                        {20.6f, rgb8(30, 8, 6)}};
constexpr HourKey CINDRAL_ROCK_SHADE[] = {{0.0f, rgb8(6, 3, 4)},     {5.5f, rgb8(10, 5, 5)},
                                          {7.0f, rgb8(42, 32, 30)},  {12.0f, rgb8(46, 36, 34)},
                                          {17.0f, rgb8(38, 26, 22)}, {19.0f, rgb8(10, 5, 5)},
                                          {20.6f, rgb8(6, 3, 4)}};

constexpr Rgb EMBER{0.8535948f, 0.28627452f, 0.06405229f};
constexpr Rgb LAVA{0.8267974f, 0.24313727f, 0.057516344f};
constexpr Rgb FIRE_LIGHT{0.8f, 0.2f, 0.050980393f};

// The shape of one range. base_y is the top line where the ridge noise is 0, and amplitude lifts
// the peaks above it. As y runs down, a positive cone lowers the line around 0.52 of the width, so
// the nearer ranges dip there and leave the far ones in view.
struct RidgeLayer {
    float base_y, amplitude, frequency, depth, cone;
    std::uint32_t seed;
};
// Ordered from far to near. The shader paints them in this order, and each valley is taken from
// the following entry, so the order must stay.
constexpr RidgeLayer LAYERS[5] = {{0.58f, 0.09f, 2.2f, 0.85f, 0.0f, 3},
                                  {0.65f, 0.13f, 1.7f, 0.66f, 0.0f, 5},
                                  {0.74f, 0.15f, 1.4f, 0.46f, 0.05f, 7},
                                  {0.85f, 0.18f, 1.15f, 0.25f, 0.12f, 11},
                                  {1.0f, 0.24f, 0.9f, 0.0f, 0.2f, 13}};

// What one picture column needs of the terrain. The noise behind it depends on x alone, so it is
// worked out once per column.
struct CindralColumn {
    std::array<float, 5> top{};     // each layer's top line
    std::array<float, 5> valley{};  // the next layer's smoothed top, where the glow ends
    float lava = 0.0f;              // the lava field's surface
};

struct CindralScene : SceneFrame {
    CabinShape cabin;
    Rgb glow, rock_lit, rock_shade;
    float ember_level = 0.0f;
    // Per-picture values.
    Rgb cloud_a, cloud_b, cloud_c;
    std::array<Rgb, 5> tone{};
    Rgb foot, rim, surface, smoke, glass;
};

float ridge_top(const RidgeLayer& l, float x, float g, std::uint32_t octaves) {
    // The seed also shifts the start along the noise, so the ranges do not line up. For the
    // farthest layer with g at 0, r = 0 gives a top at 0.58 and r = 1 one at 0.49.
    const float r = ridged_noise_1d(0.37f * static_cast<float>(l.seed) + l.frequency * x, octaves, l.seed);
    return l.base_y + l.cone * g - l.amplitude * std::pow(r, 1.3f);
}

CindralColumn cindral_column(const CindralScene& s, float x) {
    CindralColumn c;
    const float a = s.aspect;
    const float q = (x - 0.52f * a) / 0.32f;
    // A bell curve over x: 1 at 0.52 of the width and about 0.37 at a distance of 0.32 to either
    // side.
    const float g = fexp(-q * q);
    for (int i = 0; i < 5; ++i) {
        c.top[i] = ridge_top(LAYERS[i], x, g, 5);
        // Two octaves in place of five give a smooth version of the next range's outline. The
        // nearest range has no successor: 2.0 lies far below the picture, which leaves its glow
        // practically at zero.
        c.valley[i] = i < 4 ? ridge_top(LAYERS[i + 1], x, g, 2) - 0.15f * LAYERS[i + 1].amplitude : 2.0f;
    }
    // The surface lies near 0.7 on the left and sinks to about 1.1 beyond 0.46 of the width, below
    // the picture's bottom edge at 1, so the field fills only the left part.
    c.lava = 0.7f + 0.4f * std::pow(sstep((x - 0.34f * a) / (0.12f * a)), 0.7f) +
             0.008f * (fractal_noise_1d(60.0f * x, 1, 401) - 0.5f);
    return c;
}

// Paints one pixel from back to front: sky, moon, clouds, ranges, lava field, smoke, cabin and
// lamp post. Each step mixes over the colour so far, so moving a step changes what hides what. It
// only reads the scene and the column, which lets all workers share them.
Rgb shade_cindral(const CindralScene& s, const CindralColumn& col, float x, float y) {
    const float px = s.px_size, a = s.aspect, E = s.ember_level;
    Rgb c = sky_color(s.sky, x, y, px, s.place.base, s.zenith, s.horizon, s.glow, s.place.sun_radius, 33);
    c += 0.45f * E * fexp(-std::fabs(y - 0.58f) / 0.05f) * EMBER;
    c = crescent_moon(c, s.sky, x, y, px, s.moon_x, s.moon_y, s.place.moon_radius, {1.0f, 0.8784314f, 0.7529412f},
                      {1.0f, 0.9254902f, 0.8156863f});
    // Clouds lit from below by the lava, each from its own centre.
    for (const Cloud& cloud : s.clouds) {
        // With ember_level at 0.3 + 0.7 night, the switch to the ember-lit colours comes at a
        // night value of about 0.43.
        const CloudSample smp = E > 0.6f ? shade_cloud(cloud, x, y, cloud.x, s.cloud_b, s.cloud_b, s.cloud_a)
                                         : shade_cloud(cloud, x, y, cloud.x, s.cloud_b, s.cloud_a, s.cloud_c);
        if (smp.hit) c = mix(c, smp.color, sat(smp.alpha));
    }

    for (int i = 0; i < 5; ++i) {
        const RidgeLayer& l = LAYERS[i];
        const float yt = col.top[i];
        // More than a pixel above the outline the coverage is 0 anyway, so skipping saves the
        // noise calls. The loop goes on, as a nearer range may still reach this pixel.
        if (y < yt - px) continue;
        // Rock texture grows finer and stronger towards the viewer: its x frequency is 30 at depth
        // 0 but about 11 at depth 0.85, and its contrast falls from 0.16 to 0.024.
        Rgb t = s.tone[i] * (0.92f + 0.16f * (1.0f - l.depth) *
                                         fractal_noise_2d(30.0f * x / (2.0f * l.depth + 1.0f), 30.0f * y, 3, l.seed + 7));
        t = mix(t, s.foot, sat(sstep((y - yt - 0.005f) / 0.155f) * 0.25f * (1.0f - 0.5f * l.depth)));
        t = mix(t, s.rim, sat(0.35f * fexp(-maxf(y - yt, 0.0f) / (2.5f * px))));
        // Half covered exactly on the outline and fully covered half a pixel below it, which
        // smooths the edge.
        const float cov = sat(0.5f - (yt - y) / px);
        c = mix(c, t, cov);
        // The glow starts at the range's own top and swells towards the valley line, where the
        // next range's outline cuts it off.
        const float o = sat(sstep((y - yt) / 0.05f) * fexp(-maxf(col.valley[i] - y, 0.0f) / 0.045f) * E *
                            0.75f * cov);
        c = mix(c, EMBER, o);
    }

    // The lava field in the foreground.
    const float yl = col.lava;
    if (y > yl - px) {
        float flow = std::fmod(0.6f * fractal_noise_1d(8.0f * y, 2, 405) + 70.0f * x, 1.0f);
        // fmod keeps the sign of its first argument, so a negative remainder is moved into 0 to 1.
        if (flow < 0.0f) flow += 1.0f;
        // Both factors reach 0 at their end of the period, so the stripe is 0.85 on either side of
        // the wrap and shows no jump.
        const float stripe = 0.85f + 0.15f * sstep(flow / 0.2f) * sstep(4.0f * (1.0f - flow));
        const float d = sat((1.0f - 0.6f * s.sky.night) * fractal_noise_2d(30.0f * x, 30.0f * y, 3, 403));
        const Rgb crust{0.078431375f + 0.08627451f * d, 0.047058824f + 0.07058823f * d, 0.0627451f + 0.07058824f * d};
        // Heat needs all three: a place right of 0.3 of the width, depth below the surface, and
        // the ember level.
        const float heat = sstep((x - 0.3f * a) / (0.12f * a)) * sstep((y - yl) / 0.2f) * E * 0.35f;
        Rgb lava = heat * LAVA + stripe * crust;
        lava = mix(lava, s.surface, sat(0.6f * fexp(-maxf(y - yl, 0.0f) / (2.5f * px))));
        lava += 0.3f * window_glow(s.cabin, x, y) * FIRE_LIGHT;
        c = mix(c, lava, sat(0.5f - (yl - y) / px));
    }

    // Smoke goes in before the cabin, so that the cabin covers its lower end.
    c = mix(c, s.smoke, sat(chimney_smoke(s.cabin, x, y)));
    c = over(c, shade_cabin(s.cabin, x, y, px));

    // Lamp post.
    const float lx = 0.28f * a;
    if (s.evening_glow > 0.0f) {
        const float dx = x - lx, dy = y - 0.603f;
        const float d = std::sqrt(dx * dx + dy * dy);
        c += 0.5f * s.evening_glow * (0.7f * fexp(-d / 0.012f) + 0.18f * fexp(-d / 0.05f)) * FIRE_LIGHT;
    }
    // Every part lies within 0.01 of the post's axis.
    if (std::fabs(x - lx) <= 0.01f + px) {
        const float dg = maxf(std::fabs(x - lx) - 0.007f, std::fabs(y - 0.603f) - 0.009f);
        // The glass wins over the post, whose top at 0.603 is the middle of the glass; only pixels
        // clear of the glass test the post and cap.
        if (dg < px) {
            c = mix(c, s.glass, coverage(dg, px));
        } else {
            const float d_post = max3(std::fabs(x - lx) - 0.0025f, 0.603f - y, y - 0.703f);
            const float d_cap = triangle_distance(x, y, lx, 0.585f, lx - 0.01f, 0.595f, lx + 0.01f, 0.595f);
            const float d = minf(d_post, d_cap);
            if (d < px) c = mix(c, Rgb{0.101960786f, 0.07058824f, 0.08627451f}, coverage(d, px));
        }
    }
    return c;
}

// The spark colour ramp over heat.
Rgb spark_colour(float h) {
    // The three pieces meet without a step: 106 + 98 = 204 in red at heat 0.5, and 204 + 41 = 245
    // at 0.8.
    if (h < 0.5f) return rgb8(106, 18, 6) + 2.0f * h * rgb8(98, 33, 7);
    if (h < 0.8f) return rgb8(204, 51, 13) + ((h - 0.5f) / 0.3f) * rgb8(41, 66, 10);
    return rgb8(245, 117, 23) + ((h - 0.8f) / 0.2f) * rgb8(10, 72, 48);
}

}  // namespace

bool paint_cindral(const PaintJob& job) {
    CindralScene s;
    // Fills only the shared base part of the scene. It has to come first, because the aspect, sky,
    // zenith, horizon and evening glow it sets are read by the lines that follow.
    static_cast<SceneFrame&>(s) =
        scene_frame(job, WorldKind::Cindral, CINDRAL_ZENITH, CINDRAL_HORIZON,
                    {{{0.25f, 0.16f, 0.13f, 500}, {0.75f, 0.26f, 0.10f, 507}, {1.2f, 0.13f, 0.12f, 514}, {1.52f, 0.30f, 0.08f, 521}}});
    const float a = s.aspect;
    s.glow = palette_at(CINDRAL_GLOW, job.hour);
    s.rock_lit = palette_at(CINDRAL_ROCK_LIT, job.hour);
    s.rock_shade = palette_at(CINDRAL_ROCK_SHADE, job.hour);
    s.ember_level = 0.3f + 0.7f * s.sky.night;
    s.cabin = {.x = 0.14f * a, .base_y = 0.704f, .width = 0.13f, .wall_height = 0.06f, .roof_height = 0.05f,
               .wall = rgb8(58, 48, 54), .roof = rgb8(30, 20, 24), .trim = rgb8(20, 12, 16), .snow = 0.0f,
               .snow_color = s.horizon, .window_light = s.evening_glow, .chimney = true};

    const float E = s.ember_level;
    const Rgb H = s.horizon, Z = s.zenith;
    s.cloud_a = mix(Rgb{0.6f, 0.6f, 0.6f} + 0.4f * H, {1.0f, 0.47843137f, 0.3529412f}, sat(E));
    s.cloud_b = mix(mix(Z, H, 0.4f), {0.22745098f, 0.101960786f, 0.22745098f}, sat(0.6f * E));
    s.cloud_c = mix(mix(H, Z, 0.3f), EMBER, sat(0.8f * E));
    // At depth 0.85 the haze share is 0.1 x 0.85 + 0.9 x 0.7225, about 0.74, so the farthest range
    // is mostly horizon colour; the nearest takes none.
    for (int i = 0; i < 5; ++i) s.tone[i] = layer_tone(s.rock_shade, s.rock_lit, H, LAYERS[i].depth);
    s.foot = mix(H, LAVA, sat(0.9f * E));
    s.rim = mix(mix(H, WHITE, 0.3f), {0.90718955f, 0.372549f, 0.07712418f}, sat(s.sky.night));
    s.surface = mix(mix(H, WHITE, 0.3f), {0.9339869f, 0.41568625f, 0.08366013f}, sat(E));
    s.smoke = mix(H, {0.5411765f, 0.47843137f, 0.5411765f}, 0.4f);
    s.glass = Rgb{0.14274509f, 0.09882353f, 0.12078431f} +
              sat(s.evening_glow) * Rgb{0.8572549f, 0.78745097f, 0.50666666f};

    const std::vector<CindralColumn> columns =
        column_table<CindralColumn>(job.width, job.px_size, [&](float x) { return cindral_column(s, x); });
    FloatImage image = new_image(job);
    bool ok = shade_pass(image, job.threads, job.px_size,
                         [&](std::uint64_t col, float x, float y) { return shade_cindral(s, columns[col], x, y); });

    Mesh mesh = new_mesh();
    // From 40 sparks by day to 120 at full night. Each spark's values hang on its index alone, so
    // more sparks join at nightfall while the earlier ones keep their places.
    const int sparks = static_cast<int>(80.0f * s.sky.night + 40.0f);
    const float e = 0.5f * E + 0.5f;
    for (int i = 0; i < sparks; ++i) {
        const std::uint32_t u = static_cast<std::uint32_t>(i);
        const float sx = a * seeded_unit(301, u), sy = 0.53f + 0.4f * seeded_unit(302, u);
        const float r3 = seeded_unit(303, u);
        // Cubing keeps most sparks small: 0.5 gives a radius of about 0.00103, close to the lower
        // end of 0.0008 to 0.0026.
        const float r = 0.0008f + 0.0018f * r3 * r3 * r3;
        const Rgb k = spark_colour(minf(0.75f + 0.25f * seeded_unit(304, u), 1.0f));
        // Alpha is a third of the colour's factor, so the halo mostly adds light and hardly dims
        // what is behind it.
        push_glow_disc(mesh, sx, sy, 5.0f * r, {0.3f * e * k.r, 0.3f * e * k.g, 0.3f * e * k.b, 0.1f * e});
        push_radial_disc(mesh, sx, sy, r, {e * k.r, e * k.g, e * k.b, e},
                         {0.5f * e * k.r, 0.5f * e * k.g, 0.5f * e * k.b, 0.5f * e}, 8);
    }
    // The call stands before ok so that it runs even after a failed shading pass; a failure in
    // either stage still reaches the result.
    ok = rasterize(image, mesh.vertices, job.threads) && ok;
    mesh = Mesh{};
    return finish_job(job, image, {0.5f + 0.3f * s.sky.night, 0.6f, 0.26f, 0.016f}) && ok;
}

}  // namespace tx::paint
