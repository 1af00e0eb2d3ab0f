// The frontier town's wallpaper: mesas and rock needles fading into the haze, a desert plain,
// a dark ridge with scrub, a covered wagon with a lantern, a campfire and four birds.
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

// The first and last keys hold the same colour, so night reads one zenith colour at both ends of
// the table.
constexpr HourKey DUSTMERE_ZENITH[] = {
    {0.0f, rgb8(20, 20, 58)},    {5.0f, rgb8(30, 26, 72)},     {6.2f, rgb8(106, 90, 160)}, {8.0f, rgb8(122, 174, 224)},
    {12.0f, rgb8(98, 164, 230)}, {16.5f, rgb8(122, 152, 216)}, {18.2f, rgb8(90, 62, 150)}, {19.3f, rgb8(42, 30, 86)},
    {20.6f, rgb8(20, 20, 58)}};
constexpr HourKey DUSTMERE_HORIZON[] = {
    {0.0f, rgb8(58, 42, 106)},    {5.0f, rgb8(74, 46, 94)},     {6.2f, rgb8(255, 168, 128)},
    {8.0f, rgb8(246, 220, 192)},  {12.0f, rgb8(242, 226, 204)}, {16.5f, rgb8(255, 200, 148)},
    {18.2f, rgb8(255, 138, 90)},  {19.3f, rgb8(154, 74, 106)},  {20.6f, rgb8(58, 42, 98)}};
constexpr HourKey DUSTMERE_GLOW[] = {{5.5f, rgb8(255, 122, 64)},  {7.5f, rgb8(255, 224, 176)},
                                     {16.0f, rgb8(255, 216, 160)}, {18.3f, rgb8(255, 106, 40)},
                                     {19.5f, rgb8(192, 64, 28)},   {29.5f, rgb8(255, 122, 64)}};
constexpr HourKey DUSTMERE_ROCK_LIT[] = {{0.0f, rgb8(42, 26, 40)},    {5.0f, rgb8(58, 32, 48)},
                                         {6.5f, rgb8(176, 90, 58)},   {12.0f, rgb8(200, 100, 58)},
                                         {17.0f, rgb8(192, 80, 42)},  {19.0f, rgb8(74, 32, 38)},
                                         {20.6f, rgb8(42, 26, 40)}};
constexpr HourKey DUSTMERE_ROCK_SHADE[] = {{0.0f, rgb8(12, 8, 14)},   {5.0f, rgb8(20, 12, 16)},
                                           {6.5f, rgb8(58, 26, 20)},  {12.0f, rgb8(62, 28, 18)},
                                           {17.0f, rgb8(58, 22, 16)}, {19.0f, rgb8(22, 12, 16)},
                                           {20.6f, rgb8(12, 8, 14)}};

constexpr Rgb LAMP = rgb8(255, 184, 92);

// Sizes are in picture units. Height is measured upward from the layer's base_y although y grows
// downward, and slope_width is added outside the flat top on both sides.
struct Mesa {
    float x, top_half_width, height, slope_width;
};
// depth is the layer's share of distance: shading scales sunlight, shadow and strata by 1 - depth,
// so a larger value gives a flatter, paler layer.
struct MesaLayer {
    float base_y, depth;
    std::vector<Mesa> mesas;
};

// paint_dustmere fills this completely before the shading pass starts; from then on the shader
// reads it through a const reference.
struct DustmereScene : SceneFrame {
    std::array<MesaLayer, 3> layers;
    Rgb glow, rock_lit, rock_shade;
    // Per-picture values.
    Rgb cloud_body, cloud_highlight, cloud_base;
    float light_x = 0.0f;
    Rgb light, warm, plain, canvas_base;
    std::array<Rgb, 3> tone{};
    float fire_base = 0.0f, wagon_ground = 0.0f;
};

// A layer's silhouette at one x, and the formation that made it (-1: the flat ground).
struct Silhouette {
    float top = 0.0f;
    int mesa = -1;
};

// Everything here depends on x alone, so it is worked out once per pixel column and the noise is
// not repeated for every y.
struct DustmereColumn {
    std::array<Silhouette, 3> layer{};
    float strata = 0.0f;
    float plain = 0.0f;
    float ridge = 0.0f;  // the foreground ridge with its scrub
};

// Returns the highest outline at x together with the mesa that made it. It starts from flat
// ground, so an x outside all the mesas gives base_y and -1.
Silhouette silhouette(const MesaLayer& layer, float x) {
    Silhouette s{layer.base_y, -1};
    for (std::size_t i = 0; i < layer.mesas.size(); ++i) {
        const Mesa& m = layer.mesas[i];
        const float a = std::fabs(x - m.x);
        if (!(a < m.top_half_width + m.slope_width)) continue;
        float cand;
        if (a < m.top_half_width) {
            // The fourth power keeps the cap nearly flat and rounds it at the rim: the 0.004 bulge
            // is still 0.00375 at r = 0.5 and reaches 0 at r = 1.
            const float r = a / m.top_half_width;
            cand = layer.base_y - m.height - 0.004f * (1.0f - r * r * r * r) + 0.0015f * one_octave(160.0f * x, 2);
        } else {
            // u runs from 0 at the rim to 1 at the foot. k swaps the full height for a scree
            // curve: where k is 1, only 0.5 * (1 - u)^2.2 of the height remains, about 29% at u =
            // 0.22 and 11% at u = 0.5. That makes a cliff above a shallow apron which meets the
            // ground at u = 1.
            const float u = sat((a - m.top_half_width) / m.slope_width);
            const float k = sstep(u / 0.22f);
            cand = layer.base_y - m.height * (1.0f + k * (0.5f * std::pow(1.0f - u, 2.2f) - 1.0f)) +
                   u * 0.002f * one_octave(120.0f * x, 4);
        }
        // A smaller y is higher. The strict test lets an earlier mesa keep a tie, and index i is
        // what the shader later uses to find the mesa's centre and widths.
        if (cand < s.top) {
            s.top = cand;
            s.mesa = static_cast<int>(i);
        }
    }
    return s;
}

// Paints one pixel from back to front: sky, stars, moon, clouds, three mesa layers, plain, ridge,
// wagon, firelight and flame. Each step covers the colour so far, so moving one changes what hides
// what.
Rgb shade_dustmere(const DustmereScene& s, const DustmereColumn& col, float x, float y) {
    const float px = s.px_size, a = s.aspect, night = s.sky.night, day = s.sky.day, eg = s.evening_glow;
    Rgb c = sky_color(s.sky, x, y, px, s.place.base, s.zenith, s.horizon, s.glow, s.place.sun_radius, 141);
    // The stars fade downward, from full strength at y = 0.248 to nothing at 0.62, the base line
    // of the farthest mesas.
    if (night > 0.0f) c += 0.35f * star_field(x, y, px, night * sstep((y - 0.62f) / -0.372f), 1.0f, 151);
    c = crescent_moon(c, s.sky, x, y, px, s.moon_x, s.moon_y, s.place.moon_radius, rgb8(255, 240, 200), rgb8(255, 244, 214));
    c = over_clouds(c, s.clouds, x, y, s.light_x, s.cloud_body, s.cloud_highlight, s.cloud_base);

    for (int li = 0; li < 3; ++li) {
        const MesaLayer& layer = s.layers[li];
        const Silhouette& sil = col.layer[li];
        const float T = sil.top, B = layer.base_y, D = layer.depth;
        // One pixel above the outline is still processed, which leaves room for its soft edge.
        if (y < T - px) continue;
        const Rgb C0 = s.tone[li];
        Rgb C2 = C0;
        // The -1 of flat ground must not reach the vector index; such columns keep the plain layer
        // tone.
        if (sil.mesa >= 0) {
            const Mesa& m = layer.mesas[static_cast<std::size_t>(sil.mesa)];
            // Fades light and shadow out toward the foot of the scree. For a mesa 0.12 high, an
            // outline 0.03 above the base gives 1 and 0.015 gives 0.5.
            const float f = sat((B - T) / (0.25f * m.height));
            // Signed position across the mesa, positive toward the sun. A sun straight above the
            // centre gives 0, so neither flank is tinted. With the sun 0.1 to the right the factor
            // is 0.4, which stays under the 0.45 threshold even where the rest of the product is
            // 1.
            const float side = tx::clampf(4.0f * (s.sky.sun_x - m.x), -1.0f, 1.0f) * (x - m.x) /
                               (0.25f * m.slope_width + m.top_half_width);
            const float lit = sstep((side - 0.45f) / 0.3f) * (1.0f - 0.8f * night) * f;
            const float shade = sstep((-side - 0.45f) / 0.3f) * f;
            const Rgb C1 = C0 + lit * sat(0.22f * (1.0f - D)) * (s.warm - C0);
            C2 = mix(C1, 0.78f * C0, shade);
            if (std::fabs(x - m.x) < m.top_half_width) C2 *= 1.0f - col.strata * (1.0f - D);
        }
        c = haze(c, y, T, B - 0.02f, C2, s.horizon, 0.35f, s.light, 0.3f * day * (1.0f - D), px);
    }
    c = haze(c, y, col.plain, col.plain, s.plain, s.horizon, 0.0f, s.light, 0.0f, px);

    // The fire is sampled early because its glow lights the ridge and the wagon; the flame itself
    // is mixed in at the very end.
    const CampfireSample fire = shade_campfire(x, y, 0.36f * a, s.fire_base, 0.026f, px);
    const float G = fire.glow * (0.4f + 0.9f * eg);
    c = haze(c, y, col.ridge, col.ridge, s.rock_shade + 0.35f * G * LAMP, s.horizon, 0.0f, s.light, 0.45f * day, px);

    // Covered wagon.
    const float wx = 0.22f * a, gw = s.wagon_ground;
    if (std::fabs(x - wx) <= 0.169f && gw - 0.169f <= y && y <= gw + px) {
        // wood is the signed distance to the nearest wooden part, negative inside. The huge start
        // value lets the first minimum win.
        float wood = 1e9f;
        for (const float side : {-1.0f, 1.0f}) {
            const float cx = wx + side * 0.078f, cy = gw - 0.039f;
            const float dx = x - cx, dy = y - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            wood = minf(wood, std::fabs(d - 0.039f) - 0.0052f);
            if (d < 0.039f) {
                const float theta = std::atan2(dy, dx);
                // The angle term runs through six units per turn, which gives six spokes.
                // Multiplying by d turns the angular offset into roughly a length, so the spokes
                // keep their width from hub to rim.
                wood = minf(wood, std::fabs(tx::fract(3.0f * theta / PI) - 0.5f) * d - 0.0026f);
            }
            wood = minf(wood, d - 0.0078f);
        }
        // The wagon bed. Its top edge lies 0.0754 above the ground and the canvas starts at
        // 0.0741, so the two overlap and no gap shows.
        wood = minf(wood, maxf(std::fabs(y - (gw - 0.0585f)) - 0.0169f, std::fabs(x - wx) - 0.1235f));
        const float cy = gw - 0.0741f;
        float canvas = 1e9f;
        if (y < cy) {
            const float ex = (x - wx) / 0.1105f, ey = (y - cy) / 0.0975f;
            canvas = (std::sqrt(ex * ex + ey * ey) - 1.0f) * 0.078f;
        }
        // The nearer shape takes the pixel, so the canvas is drawn where it lies deeper than the
        // wood and the bed keeps its own edge.
        if (canvas < wood && canvas < px) {
            // The lantern's glow is centred 0.1 above the wagon's ground and scales with the
            // evening glow. The second light term falls on the right half, the side facing the
            // fire.
            const float lx = x - wx, ly = y - (gw - 0.1f);
            const Rgb colour = s.canvas_base + 0.35f * eg * fexp(-std::sqrt(lx * lx + ly * ly) / 0.05f) * LAMP +
                               sstep((x - wx) / 0.1f) * 0.4f * G * LAMP;
            c = mix(c, colour, coverage(canvas, px));
        } else if (wood < px) {
            c = mix(c, s.rock_shade + 0.3f * G * LAMP, coverage(wood, px));
        }
    }
    // The glow is added before the flame is mixed in, so it does not brighten the flame's own
    // colour.
    c += 0.2f * G * LAMP;
    if (fire.hit) c = mix(c, fire.color, sat(fire.alpha));
    return c;
}

}  // namespace

// Prepares colours and column values, shades the image, then draws the birds over it. A failed
// pass does not stop the later ones, but it makes the result false.
bool paint_dustmere(const PaintJob& job) {
    DustmereScene s;
    static_cast<SceneFrame&>(s) = scene_frame(job, WorldKind::Dustmere, DUSTMERE_ZENITH, DUSTMERE_HORIZON);
    const float a = s.aspect, k16 = a / 1.6f;
    s.glow = palette_at(DUSTMERE_GLOW, job.hour);
    s.rock_lit = palette_at(DUSTMERE_ROCK_LIT, job.hour);
    s.rock_shade = palette_at(DUSTMERE_ROCK_SHADE, job.hour);
    // Positions are written for an aspect of 1.6 and stretched to the real one, while widths stay
    // fixed so the mesas keep their shape. At aspect 2.4 a mesa at 0.62 moves to 0.93.
    const auto scaled = [k16](std::vector<Mesa> mesas) {
        for (Mesa& m : mesas) m.x *= k16;
        return mesas;
    };
    // The order must run from far to near, because the shader paints the layers by index.
    s.layers = {MesaLayer{0.62f, 0.82f, scaled({{0.12f, 0.12f, 0.05f, 0.08f}, {0.62f, 0.2f, 0.045f, 0.1f},
                                                 {1.32f, 0.15f, 0.055f, 0.09f}})},
                MesaLayer{0.66f, 0.6f, scaled({{0.34f, 0.055f, 0.19f, 0.09f}, {0.44f, 0.009f, 0.16f, 0.025f},
                                                {1.0f, 0.07f, 0.21f, 0.1f}, {1.1f, 0.011f, 0.18f, 0.03f}})},
                MesaLayer{0.71f, 0.42f, scaled({{0.72f, 0.03f, 0.15f, 0.07f}, {1.5f, 0.04f, 0.12f, 0.08f}})}};
    // The clouds' places scale with the mesas' (x * (a / 1.6), not the other scenes' (x * a) / 1.6),
    // which keeps these pictures to their last bit.
    s.clouds = {Cloud::make(0.18f * k16, 0.12f, 0.12f, 700), Cloud::make(0.7f * k16, 0.2f, 0.09f, 707),
                Cloud::make(1.12f * k16, 0.1f, 0.1f, 714), Cloud::make(1.5f * k16, 0.26f, 0.08f, 721)};
    const float eg = s.evening_glow;
    const float k = sat(0.5f * s.sky.night + eg);
    s.cloud_body = mix(0.35f * s.horizon + 0.65f * rgb8(255, 244, 236), 0.5f * (s.zenith + s.horizon), k);
    s.cloud_highlight = mix(Rgb{0.7f, 0.7f, 0.7f} + 0.3f * s.glow, rgb8(255, 160, 168), sat(0.7f * eg));
    s.cloud_base = mix(0.35f * s.zenith + 0.65f * s.horizon, rgb8(58, 42, 106), sat(0.6f * k));
    s.light_x = s.sky.sun_elevation > 0.0f ? s.sky.sun_x : s.moon_x;
    s.light = mix(Rgb{0.3f, 0.3f, 0.3f} + 0.7f * s.horizon, s.glow, 0.5f * s.sky.twilight);
    s.warm = 0.5f * (s.horizon + s.glow);
    for (int i = 0; i < 3; ++i) s.tone[i] = layer_tone(s.rock_shade, s.rock_lit, s.horizon, s.layers[i].depth);
    s.plain = mix(layer_tone(s.rock_shade, s.rock_lit, s.horizon, 0.32f), s.horizon, 0.1f);
    s.canvas_base = mix(rgb8(232, 216, 192), layer_tone(s.rock_shade, s.rock_lit, s.horizon, 0.25f),
                        sat(0.5f * s.sky.night + 0.35f * eg));
    // Samples the same noise as the ridge at the fire's place: 2.5 * 0.36 * a is 0.9 * a, with
    // seed 171. The wagon line below does so for 0.22 * a. Moving either one in the shader means
    // changing its factor here, or it leaves the ground.
    s.fire_base = 0.866f - 0.05f * fractal_noise_1d(0.9f * a, 4, 171);
    s.wagon_ground = 0.864f - 0.05f * fractal_noise_1d(0.55f * a, 4, 171);

    // Needs the finished layers, and must use the same width and pixel size as the shading pass,
    // which looks columns up by index.
    const std::vector<DustmereColumn> columns = column_table<DustmereColumn>(job.width, job.px_size, [&](float x) {
        DustmereColumn c;
        for (int i = 0; i < 3; ++i) c.layer[i] = silhouette(s.layers[i], x);
        c.strata = 0.06f * sstep((fractal_noise_1d(140.0f * x, 3, 5) - 0.45f) * 4.0f);
        c.plain = 0.73f + 0.01f * fractal_noise_1d(3.0f * x, 3, 161);
        const float g = 0.86f - 0.05f * fractal_noise_1d(2.5f * x, 4, 171) - 0.06f * sstep((x - 0.55f * a) / (0.45f * a)) +
                        0.004f * one_octave(90.0f * x, 172);
        c.ridge = minf(g - 0.015f, scrub_line(x, g + 0.01f, 0.07f, 173));
        return c;
    });
    FloatImage image = new_image(job);
    bool ok = shade_pass(image, job.threads, job.px_size,
                         [&](std::uint64_t col, float x, float y) { return shade_dustmere(s, columns[col], x, y); });

    Mesh mesh = new_mesh();
    const Rgba bird = premul(mix(0.5f * (s.rock_lit + s.rock_shade), s.horizon, 0.111f), 1.0f);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const float mx = a * (0.42f + 0.22f * seeded_unit(181, i)), my = 0.16f + 0.08f * seeded_unit(182, i);
        const float sz = 0.009f + 0.005f * seeded_unit(183, i);
        const float tips[2][2] = {{mx - 1.4f * sz, my - 0.25f * sz}, {mx + 1.4f * sz, my - 0.25f * sz}};
        const float wings[2][4] = {{tips[0][0], tips[0][1], mx, my}, {mx, my, tips[1][0], tips[1][1]}};
        for (const auto& w : wings) {
            const float vx = w[2] - w[0], vy = w[3] - w[1];
            // The lower limit keeps the division below from dividing by zero.
            const float len = maxf(std::sqrt(vx * vx + vy * vy), 0.0001f);
            const float nx = -vy / len * 0.1f * sz, ny = vx / len * 0.1f * sz;
            mesh.tri(vertex(w[0] + nx, w[1] + ny, bird), vertex(w[0] - nx, w[1] - ny, bird), vertex(w[2] - nx, w[3] - ny, bird));
            mesh.tri(vertex(w[0] + nx, w[1] + ny, bird), vertex(w[2] - nx, w[3] - ny, bird), vertex(w[2] + nx, w[3] + ny, bird));
        }
    }
    ok = rasterize(image, mesh.vertices, job.threads) && ok;
    // Drops the bird triangles before the image is finished.
    mesh = Mesh{};
    return finish_job(job, image, {0.4f, 0.82f, 0.24f, 0.016f}) && ok;
}

}  // namespace tx::paint
