/*
 * Turns an hour, an aspect and a scene's fixed sky place into the sun's position, night and
 * twilight, then shades single pixels of the sky from that state. Sky::at has to run first, since
 * the visibility functions and the pixel routines read the record it fills. sky_color layers
 * gradient, glow, sun disc and star_field, while crescent_moon and haze each composite over a
 * colour handed to them. painted_sky reports the same sun and moon through the same visibility
 * functions, so its answer follows what the pixels show.
 */
#include "painter/sky.h"

#include <cmath>

#include "base/math.h"
#include "painter/painter.h"
#include "painter/pipeline.h"

namespace tx::paint {

SkyPlace sky_place(WorldKind scene) {
    switch (scene) {
        case WorldKind::Verdel: return {0.58f, 0.03f, 0.82f, 0.1f, 0.03f};
        case WorldKind::Cindral: return {0.58f, 0.035f, 0.56f, 0.08f, 0.03f};
        case WorldKind::Fernith: return {0.56f, 0.055f, 0.8f, 0.09f, 0.032f};
        case WorldKind::Snowleaf: return {0.6f, 0.03f, 0.7f, 0.09f, 0.032f};
        case WorldKind::Dustmere: return {0.62f, 0.045f, 0.56f, 0.08f, 0.032f};
        // A moon radius of 0 makes painted_sky leave its moon at the defaults.
        case WorldKind::Petalune: return {0.64f, 0.04f, 0.0f, 0.0f, 0.0f};
    }
    // Reached for a value that is no enumerator, which gets the default place without a moon.
    return {};
}

float wrap_hour(float hour) {
    float h = std::fmod(hour, 24.0f);
    // fmod keeps the sign of its input, so -1 becomes 23; a tiny negative hour can round up to
    // exactly 24.
    if (h < 0.0f) h += 24.0f;
    return h;
}

Sky Sky::at(float hour, float aspect, float base) {
    Sky s;
    const float h = wrap_hour(hour);
    // Progress along the arc: 0 at 5.9 h, 1 at 18.9 h, with the highest sun at 12.4 h.
    const float e = (h - 5.9f) / 13.0f;
    // The -0.4 lies below the -0.12 limit of sun_visibility and sky_color, so a sun that is down
    // paints neither disc nor glow.
    s.sun_elevation = (e >= 0.0f && e <= 1.0f) ? std::sin(PI * e) : -0.4f;
    if (h >= 7.0f && h < 17.5f) s.night = 0.0f;
    else if (h >= 17.5f && h < 20.5f) s.night = sstep((h - 17.5f) / 3.0f);
    else if (h >= 4.5f && h < 7.0f) s.night = 1.0f - sstep((h - 4.5f) / 2.5f);
    else s.night = 1.0f;
    s.twilight = maxf(maxf(1.0f - std::fabs(h - 6.3f) / 1.6f, 1.0f - std::fabs(h - 18.4f) / 1.8f), 0.0f);
    // Clamping keeps the sun between 0.02 and 0.98 of the width while it is down.
    const float ec = e < -0.1f ? -0.1f : (e > 1.1f ? 1.1f : e);
    s.sun_x = aspect * (ec * 0.8f + 0.1f);
    // y runs down, so elevation is subtracted: with base 0.58 the sun stands at 0.615 at elevation
    // 0 and at 0.064 at its peak.
    s.sun_y = base + 0.035f - base * s.sun_elevation * 0.95f;
    s.hour = h;
    s.day = 1.0f - s.night;
    return s;
}

float sun_visibility(const Sky& sky) {
    return sky.sun_elevation >= -0.12f ? sstep((sky.sun_elevation + 0.12f) / 0.17f) : 0.0f;
}

// Twilight counts half, so the moon starts to show once twilight passes 0.3 or night passes 0.15.
float moon_visibility(const Sky& sky) { return sstep((maxf(sky.night, 0.5f * sky.twilight) - 0.15f) / 0.45f); }

Rgb sky_color(const Sky& sky, float x, float y, float px_size, float horizon, Rgb zenith, Rgb horizon_color,
              Rgb glow, float sun_radius, std::uint32_t seed) {
    // The exponent holds the zenith colour further down: halfway to the horizon t is about 0.39,
    // not 0.5.
    const float t = std::pow(sat(y / horizon), 1.35f);
    Rgb c = mix(zenith, horizon_color, t);
    float tg = 0.0f;
    if (sky.twilight > 0.0f)
        tg = fexp(-maxf(horizon - y, 0.0f) / 0.1f) * fexp(-std::fabs(x - sky.sun_x) / 0.9f) *
             sky.twilight * 0.3f;
    float sg = 0.0f, disc = 0.0f;
    if (sky.sun_elevation >= -0.12f) {
        const float dx = x - sky.sun_x, dy = y - sky.sun_y;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float v = sun_visibility(sky);
        // The two wide halos lose up to 60% as the sun climbs; the tight one scales with the disc
        // and keeps its strength.
        sg = ((0.22f * fexp(-d / 0.4f) + 0.4f * fexp(-d / 0.11f)) *
                  (1.0f - 0.6f * maxf(sky.sun_elevation, 0.0f)) +
              0.6f * fexp(-d / (1.8f * sun_radius))) *
             v * 0.38f;
        disc = sat(0.5f - (d - sun_radius) / px_size) * v * 0.95f;
    }
    c += (tg + sg) * glow;
    // Mixed in after the glow is added, so the disc covers the glow instead of brightening with
    // it.
    if (disc > 0.0f) c = mix(c, 0.35f * glow + 0.65f * Rgb{1.0f, 0.972549f, 0.9254902f}, sat(disc));
    if (sky.night > 0.0f) {
        // Stars thin out towards the horizon, reaching full strength only in the upper 40% of the
        // sky above it.
        const float vs = sstep((horizon - y) / (0.6f * horizon)) * sky.night;
        c += 0.6f * star_field(x, y, px_size, vs, 0.45f, seed);
    }
    return c;
}

Rgb crescent_moon(Rgb c, const Sky& sky, float x, float y, float px_size, float moon_x, float moon_y, float radius,
                  Rgb halo_color, Rgb disc_color) {
    const float b = moon_visibility(sky);
    if (b == 0.0f) return c;
    const float dx = x - moon_x, dy = y - moon_y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // A second circle, shifted right and up and slightly smaller, is cut from the disc, leaving
    // the lit crescent at the lower left; the cut part keeps the sky and halo behind it.
    const float bx = x - (moon_x + 0.42f * radius), by = y - (moon_y - 0.22f * radius);
    const float d2 = std::sqrt(bx * bx + by * by);
    const float cover = sat(0.5f - (d - radius) / px_size);
    const float bite = sat(0.5f - (d2 - 0.88f * radius) / px_size);
    const float h = 0.3f * b * (0.5f * fexp(-d / (2.2f * radius)) + 0.25f * fexp(-d / (7.0f * radius)));
    c += h * halo_color;
    return mix(c, disc_color, sat(cover * (1.0f - bite) * b));
}

namespace {

// The cell value of the star grids for salt k.
struct StarCell {
    // cx and cy come already multiplied by HASH_X and HASH_Y. Every pixel of a cell draws the same
    // values, so they agree on its star.
    std::uint32_t seed, cx, cy;
    float u(std::uint32_t k) const { return hash_unit(lowbias32(((seed ^ k) * GOLDEN) ^ cy) ^ cx); }
};

}  // namespace

Rgb star_field(float x, float y, float px_size, float visibility, float band, std::uint32_t seed) {
    const float k = sstep((visibility - 0.45f) / 0.55f);
    if (k < 0.01f) return {};
    Rgb sum;
    static constexpr float CELL[2] = {0.022f, 0.009f};
    static constexpr float PROB[2] = {0.4f, 0.22f};
    static constexpr float BRIGHT[2] = {0.8f, 0.35f};
    // A coarse grid of brighter stars, then a finer, dimmer one with its own seed.
    for (int l = 0; l < 2; ++l) {
        const float cell = CELL[l];
        const float fcol = std::floor(x / cell), frow = std::floor(y / cell);
        const StarCell sc{seed + 71u * static_cast<std::uint32_t>(l), lattice(fcol) * HASH_X, lattice(frow) * HASH_Y};
        const float u0 = sc.u(0);
        if (!(u0 < PROB[l])) continue;
        // The star stays 15% of a cell away from the edges, because a pixel looks only at its own
        // cell and light crossing the border would be cut off.
        const float sx = cell * (fcol + 0.15f + 0.7f * sc.u(0xa1)), sy = cell * (frow + 0.15f + 0.7f * sc.u(0xb2));
        const float s2 = sc.u(0xc3);
        // The fourth power keeps big stars rare: a draw of 0.5 gives 0.0625, a radius of about
        // 0.62 pixels.
        const float s = s2 * s2 * s2 * s2;
        const float r = (1.1f * s + 0.55f) * px_size;
        const float dx = x - sx, dy = y - sy;
        const float d2 = dx * dx + dy * dy;
        const float b = BRIGHT[l] * (fexp(-d2 / (r * r)) * (0.65f * s + 0.35f) +
                                     0.15f * s * fexp(-std::sqrt(d2) / (5.0f * px_size)));
        const float tone = sc.u(0xd4);
        const Rgb colour = tone < 0.2f    ? Rgb{0.7372549f, 0.8235294f, 1.0f}
                           : tone > 0.85f ? Rgb{1.0f, 0.8862745f, 0.72156864f}
                                          : Rgb{0.95686275f, 0.9647059f, 1.0f};
        sum += b * colour;
    }
    if (band > 0.0f) {
        // This coordinate runs along the band, and l below measures across it, so the noise bends
        // the band's centre line.
        const float v = fractal_noise_1d(2.0f * (0.55f * x + 0.83f * y), 1, seed ^ 9u) - 0.5f;
        const float l = 0.55f * y - 0.83f * x - 0.18f + 0.12f * v;
        const float X = fexp(-l * l / 0.012f);
        const float Y = fexp(-l * l / 0.002f);
        // The band's glow is at most X band 0.22; below 1/4096 (a sixteenth of a byte step) its
        // two ten-octave noises are not worth their cost, and the glow counts as none.
        if (X * band * 0.22f >= 1.0f / 4096.0f) {
            // Positive w cuts dark lanes of up to 80%, confined by the narrow profile Y to the
            // band's core.
            const float w = fractal_noise_2d(9.0f * x + 3.0f, 9.0f * y, 5, seed ^ 0x99u) - 0.5f;
            const float cl = fractal_noise_2d(6.0f * x, 6.0f * y, 5, seed ^ 0x77u);
            const float glow = (1.0f - 0.8f * sstep(w / 0.18f) * Y) * (0.65f * cl + 0.35f) * X * band * 0.22f;
            sum += glow * Rgb{0.72156864f, 0.76862746f, 0.9098039f};
        }
        if (X > 0.0f) {
            const float fcol = std::floor(x / 0.004f), frow = std::floor(y / 0.004f);
            const StarCell sc{seed, lattice(fcol) * HASH_X, lattice(frow) * HASH_Y};
            // Tiny stars crowd towards the centre line: with a band of 0.45, 27% of the cells
            // there hold one.
            if (sc.u(0xee) < 0.6f * X * band) {
                const float sx = 0.004f * (fcol + 0.2f + 0.6f * sc.u(0xe1));
                const float sy = 0.004f * (frow + 0.2f + 0.6f * sc.u(0xe2));
                const float dx = x - sx, dy = y - sy;
                const float b = fexp(-(dx * dx + dy * dy) / (0.5f * px_size * px_size)) * 0.4f * sc.u(0xef);
                sum += b * Rgb{0.9098039f, 0.9254902f, 1.0f};
            }
        }
    }
    return k * sum;
}

Rgb haze(Rgb base, float y, float horizon, float ground_y, Rgb near, Rgb far, float far_amount, Rgb tint,
         float tint_amount, float depth) {
    // The edge weight w is already 0 from half a depth above the outline, so leaving here only
    // saves work.
    if (y < horizon - depth) return base;
    const float a = sat(sstep((y - ground_y - 0.005f) / 0.155f) * far_amount);
    Rgb h = mix(near, far, a);
    // The tint is strongest at the outline and fades downwards over 2.5 edge widths.
    const float g = sat(fexp(-maxf(y - horizon, 0.0f) / (2.5f * depth)) * tint_amount);
    h = mix(h, tint, g);
    const float w = sat(0.5f - (horizon - y) / depth);
    return mix(base, h, w);
}

}  // namespace tx::paint

namespace tx {

PaintedSky painted_sky(WorldKind scene, float hour, float aspect) {
    const paint::SkyPlace place = paint::sky_place(scene);
    const paint::Sky sky = paint::Sky::at(hour, aspect, place.base);
    PaintedSky out;
    out.sun = {sky.sun_x, sky.sun_y, place.sun_radius, paint::sun_visibility(sky)};
    if (place.moon_radius > 0.0f)
        out.moon = {place.moon_x * aspect, place.moon_y, place.moon_radius, paint::moon_visibility(sky)};
    out.horizon = place.base;
    return out;
}

}  // namespace tx
