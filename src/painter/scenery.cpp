/*
 * Computes reusable landscape pieces one point at a time: signed-distance shapes, ridge lines and
 * amounts of light or smoke. The shape shaders combine the distances of their parts (negative
 * inside), turn the result into edge coverage over about a pixel, and return a sample that stays
 * without a hit where nothing covers the point. Nothing is stored between calls; variation comes
 * from seeds and coordinates, so equal arguments give equal results. Smoke and window glow repeat
 * the proportions used to draw the cabin, so these must change together. y grows downward.
 */
#include "painter/scenery.h"

#include <cmath>
#include <initializer_list>

#include "base/math.h"

namespace tx::paint {
namespace {

float max4(float a, float b, float c, float d) { return maxf(maxf(a, b), maxf(c, d)); }

}  // namespace

float segment_distance(float x, float y, float ax, float ay, float bx, float by) {
    const float ex = bx - ax, ey = by - ay;
    // The floor keeps the division defined when both ends coincide; t is then 0 and the result is
    // the distance to that point.
    const float len2 = maxf(ex * ex + ey * ey, 1e-12f);
    const float t = sat(((x - ax) * ex + (y - ay) * ey) / len2);
    const float dx = x - (ax + ex * t), dy = y - (ay + ey * t);
    return std::sqrt(dx * dx + dy * dy);
}

float triangle_distance(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    const float d = minf(segment_distance(x, y, ax, ay, bx, by),
                              minf(segment_distance(x, y, bx, by, cx, cy), segment_distance(x, y, cx, cy, ax, ay)));
    const float s0 = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    const float s1 = (cx - bx) * (y - by) - (cy - by) * (x - bx);
    const float s2 = (ax - cx) * (y - cy) - (ay - cy) * (x - cx);
    // The signs of the three cross products agree only inside, and both corner orders are
    // accepted. For (0,0), (1,0), (0,1) and the point (0.25, 0.25) they are 0.25, 0.5 and 0.25, so
    // the result is -0.25.
    const bool inside = (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
    return inside ? -d : d;
}

ShapeSample shade_cabin(const CabinShape& cabin, float x, float y, float px_size) {
    ShapeSample out;
    const float w = cabin.width, hw = cabin.wall_height, hr = cabin.roof_height, base = cabin.base_y;
    const float dx = x - cabin.x;
    const float eave = base - hw, ridge = eave - hr, el = eave + 0.08f * hr;
    if (y > base + px_size || y < ridge - 0.3f * w || std::fabs(dx) > 0.75f * w) return out;
    // Half-width of the roof at this height: 0 at the ridge, 0.64w at el. The walls end at 0.5w,
    // so the roof overhangs them.
    const float half = 0.64f * w * sat((y - ridge) / (el - ridge));
    const float d_roof = max3(std::fabs(dx) - half, ridge - y, y - el - 0.06f * hr);
    const float ct = ridge + 0.25f * hr;
    const float d_chim =
        cabin.chimney ? max3(std::fabs(x - (cabin.x + 0.24f * w)) - 0.07f * w, ct - y, y - el) : 1.0f;
    const float d_wall = max3(std::fabs(dx) - 0.5f * w, eave - y, y - base);
    const float d = minf(d_roof, minf(d_chim, d_wall));
    if (d > px_size) return out;
    out.hit = true;
    out.alpha = coverage(d, px_size);
    Rgb c;
    // Alpha comes from the union of the parts, while the colour comes from one of them: the roof
    // keeps a pixel unless another part is nearer by more than half a pixel.
    if (d_roof < px_size && !(minf(d_chim, d_wall) + 0.5f * px_size < d_roof)) {
        c = cabin.roof * (0.92f + 0.08f * (0.5f + 0.5f * std::sin(400.0f * y)));
        const float e = half - std::fabs(dx), dy = y - ridge;
        // Snow fills the top of the roof and a band along its sloping edges. At e = 0, u0 is 1 at
        // 0.2hr below the ridge and 0 at 0.5hr, so the cover thins out between the two.
        const float u0 = (0.5f * hr - dy - 0.3f * e) / (0.3f * hr);
        const float u1 = (0.35f * hr - 0.6f * dy - 6.0f * hr * e / w) / (0.2f * hr);
        const float s = sat(minf(maxf(sstep(u0), sstep(u1)) * cabin.snow, cabin.snow));
        c = mix(c, cabin.snow_color, s);
        const float f = sstep((y - el + 0.05f * hr) / (0.11f * hr));
        c = mix(c, 0.75f * c, f);
    } else if (d_chim < px_size && !(d_wall + 0.5f * px_size < d_chim)) {
        const float s = sat(sstep((ct + 0.06f * hr - y) / (0.06f * hr)) * cabin.snow);
        c = mix(0.9f * cabin.trim, cabin.snow_color, s);
    } else {
        // Splits the wall into seven boards. Above the base the quotient is negative and fmod
        // keeps the sign: -2.3 gives -0.3, which the next line turns into 0.7.
        float f = std::fmod((y - base) / (hw / 7.0f), 1.0f);
        if (f < 0.0f) f += 1.0f;
        c = cabin.wall * (0.86f + 0.14f * sstep(4.0f * f) * sstep(4.0f * (1.0f - f)));
        const float ww = 0.2f * w, wh = 0.36f * hw, y0 = base - 0.72f * hw;
        const float light = sat(cabin.window_light);
        for (const float x0 : {cabin.x - 0.28f * w, cabin.x + 0.22f * w}) {
            const float d_win = max4(x0 - x, x - x0 - ww, y0 - y, y - y0 - wh);
            if (!(d_win < px_size)) continue;
            Rgb pane = 0.6f * cabin.trim;
            if (d_win <= -0.12f * ww && std::fabs(x - (x0 + ww / 2.0f)) >= 0.05f * ww &&
                std::fabs(y - (y0 + wh / 2.0f)) >= 0.05f * wh) {
                const float cx = x - (x0 + ww / 2.0f), cy = y - (y0 + wh / 2.0f);
                const float g = 1.0f - sat(std::sqrt(cx * cx + cy * cy) / ww);
                pane = mix(pane, Rgb{1.0f, 0.72156864f + 0.16470587f * g, 0.36078432f + 0.26666668f * g}, light);
            }
            c = mix(c, pane, coverage(d_win, px_size));
        }
        const float d_door = max3((cabin.x - 0.05f * w) - x, x - (cabin.x + 0.09f * w), (base - 0.62f * hw) - y);
        if (d_door < px_size) c = mix(c, 0.75f * cabin.trim, coverage(d_door, px_size));
        // Shadow of the eave, 30% at the top of the wall and gone 0.18hw lower. It comes last so
        // that it darkens windows and door as well.
        c *= 1.0f - 0.3f * sstep((eave + 0.18f * hw - y) / (0.18f * hw));
    }
    out.color = c;
    return out;
}

ShapeSample shade_tree(float x, float y, float centre_x, float base_y, float size, Rgb leaf_dark, Rgb leaf_light,
                       Rgb trunk, float px_size, std::uint32_t seed) {
    ShapeSample out;
    const float s = 0.38f * size;
    const float dx = x - centre_x;
    if (std::fabs(dx) > 1.6f * s || y < base_y - size - 0.2f * s || y > base_y + px_size) return out;
    const float cy = base_y - size + s, dy = y - cy;
    float d_crown = std::sqrt(dx * dx + dy * dy) - 0.7f * s;
    // Six blobs about 60 degrees apart, with seeded shifts in angle and radius, make the crown
    // uneven. The tree draws on seed, seed + 1 and seed + 2, so give trees seeds at least three
    // apart to keep their numbers separate.
    for (std::uint32_t k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * PI / 3.0f + seeded_unit(seed, k);
        const float r = (0.55f + 0.2f * seeded_unit(seed + 1, k)) * s;
        const float ex = dx - 0.5f * s * std::cos(a), ey = 1.1f * (dy - 0.35f * s * std::sin(a));
        d_crown = minf(d_crown, std::sqrt(ex * ex + ey * ey) - r);
    }
    const float d_trunk = segment_distance(x, y, centre_x, base_y, centre_x + 0.02f * size, cy) - 0.035f * size;
    // The trunk shows only where the point lies deeper in it than in the crown, so foliage hides
    // its upper part.
    if (d_trunk < px_size && d_trunk < d_crown) {
        out.hit = true;
        out.color = trunk;
        out.alpha = coverage(d_trunk, px_size);
    } else if (d_crown < px_size) {
        const float n = fractal_noise_2d(120.0f * x, 120.0f * y, 3, seed + 2) - 0.5f;
        const float r = sat(0.5f * n + 0.55f - 0.5f * dy / s - 0.2f * dx / s);
        out.hit = true;
        out.color = mix(leaf_dark, leaf_light, r);
        out.alpha = coverage(d_crown, px_size);
    }
    return out;
}

CampfireSample shade_campfire(float x, float y, float centre_x, float base_y, float size, float px_size) {
    CampfireSample out;
    const float s = size, dx = x - centre_x;
    const float g = 1.3f * (y - base_y + 0.5f * s);
    const float q = std::sqrt(g * g + dx * dx);
    // Set before the bounds test, because the glow reaches far beyond the flames; a sample without
    // a hit still carries it.
    out.glow = 0.9f * fexp(-q / (1.2f * s)) + 0.35f * fexp(-q / (6.0f * s));
    if (std::fabs(dx) > 1.2f * s || y < base_y - 2.2f * s || y > base_y + px_size) return out;
    const Rgb log_colour{0.22745098f, 0.14117648f, 0.1254902f};
    const float logs[2][4] = {{centre_x + 0.9f * s, base_y - 0.05f * s, centre_x - 0.7f * s, base_y - 0.3f * s},
                              {centre_x - 0.9f * s, base_y - 0.05f * s, centre_x + 0.7f * s, base_y - 0.3f * s}};
    for (const auto& l : logs) {
        const float d = segment_distance(x, y, l[0], l[1], l[2], l[3]) - 0.12f * s;
        if (d < px_size) {
            out.hit = true;
            out.color = log_colour;
            out.alpha = coverage(d, px_size);
        }
    }
    // Horizontal offset, height and half-width of each tongue, in units of size. A later tongue
    // overwrites the colour and alpha of an earlier one and of the logs.
    static constexpr float TONGUES[3][3] = {{0.0f, 2.0f, 0.55f}, {-0.35f, 1.3f, 0.4f}, {0.38f, 1.45f, 0.38f}};
    for (int i = 0; i < 3; ++i) {
        const float tip = base_y - TONGUES[i][1] * s;
        const float t = sat((y - tip) / (base_y - 0.2f * s - tip));
        // Widens from the tip downward and draws in by 40% at the foot. The small constant keeps
        // dxi / hwid defined at the tip, where t is 0.
        const float hwid =
            (1.0f - 0.4f * sstep((t - 0.75f) * 4.0f)) * std::pow(t, 0.6f) * TONGUES[i][2] * s + 0.0001f;
        const float dxi = std::fabs(x - (centre_x + TONGUES[i][0] * s));
        const float d = max3(dxi - hwid, tip - y, y - (base_y - 0.15f * s));
        if (!(d < px_size)) continue;
        const float heat = sat(0.1f * static_cast<float>(i) + 0.4f * t + 0.7f * (1.0f - sat(dxi / hwid)));
        const float core = sstep((heat - 0.6f) / 0.4f);
        const float outer = sstep((heat - 0.2f) * 2.0f);
        out.color = mix(Rgb{0.8784314f, 0.27450982f, 0.101960786f},
                        Rgb{1.0f, 0.7058824f + 0.24313724f * core, 0.22745098f + 0.5254902f * core}, outer);
        out.alpha = coverage(d, px_size);
        out.hit = true;
    }
    return out;
}

float scrub_line(float x, float base_y, float scale, std::uint32_t seed) {
    const float cell = 0.6f * scale;
    const float fi = std::floor(x / cell);
    const std::uint32_t i0 = lattice(fi);
    float top = base_y;
    // A bush radius is at most 0.65 * scale, about 1.08 cells, so two cells to each side catch any
    // bush that can reach x.
    for (int k = -2; k <= 2; ++k) {
        const std::uint32_t i = i0 + static_cast<std::uint32_t>(k);
        const float fc = fi + static_cast<float>(k);
        const float cx = (fc + 0.5f + 0.7f * (seeded_unit(seed + 1, i) - 0.5f)) * cell;
        const float r = scale * (0.35f + 0.3f * seeded_unit(seed + 2, i));
        const float ddx = x - cx;
        // Also keeps the root below from getting a negative argument. Where no bush covers x,
        // base_y is returned unchanged.
        if (!(std::fabs(ddx) < r)) continue;
        const float lift = scale * (0.1f + 0.5f * seeded_unit(seed + 3, i));
        top = minf(top, base_y - lift - 0.85f * std::sqrt(r * r - ddx * ddx));
    }
    return top;
}

float jagged_peaks(float x, float ridge_y, float size, std::uint32_t seed) {
    const float e = 0.34f * size;
    const float fc0 = std::floor(x / e);
    const std::uint32_t c0 = lattice(fc0);
    float line = ridge_y;
    for (int k = -2; k <= 2; ++k) {
        const std::uint32_t c = c0 + static_cast<std::uint32_t>(k);
        if (seeded_unit(seed, c) < 0.12f) continue;
        const float centre = ((seeded_unit(seed + 1, c) - 0.5f) * 0.8f + (fc0 + static_cast<float>(k)) + 0.5f) * e;
        const float H = (0.5f + 0.5f * seeded_unit(seed + 2, c)) * size;
        const float b = std::fabs(x - centre);
        if (!(b < 0.3f * H)) continue;
        const float beta = 1.0f - b / (0.3f * H);
        // beta is 1 at the summit and 0 at the foot. The fraction of D runs through four sawtooth
        // steps along a flank and notches the height by up to 10%: with H = size, beta = 0.5 and a
        // seeded offset of 0.3, the line rises by 0.93 * 0.5 = 0.465 of size.
        const float D = seeded_unit(seed + 3, c) + 4.0f * beta;
        line = minf(line, ridge_y - (0.9f + 0.1f * (D - std::trunc(D))) * H * beta);
    }
    return line;
}

ShapeSample shade_pine(float x, float y, float centre_x, float base_y, float height, Rgb trunk, Rgb foliage, Rgb snow,
                       float px_size, std::uint32_t seed) {
    ShapeSample out;
    const float X = centre_x, base = base_y, h = height;
    if (y > base + px_size || std::fabs(x - X) > 1.1f * 0.36f * h || y < base - h - px_size) return out;
    const float top = base - h, g = std::fabs(x - X);
    const float d_trunk = max3(g - 0.025f * h, base - 0.12f * h - y, y - base);
    if (d_trunk < px_size) {
        out.hit = true;
        out.color = 0.7f * trunk;
        out.alpha = coverage(d_trunk, px_size);
    }
    bool needles = false;
    float m = 0.0f;
    // Tiers run from the top down and overlap: the first spans 0 to 0.3h, the second starts near
    // 0.126h. A lower tier overwrites the one above it where both cover the point.
    for (int i = 0; i < 6; ++i) {
        const float sigma = static_cast<float>(i) / 6.0f;
        const float U = top + 0.7544f * h * sigma;
        const float V = top + (0.2f + 0.68f * sigma) * h + 0.1f * h;
        if (y < U - px_size || y > V + px_size) continue;
        const float hw = (0.32f + 0.68f * minf(sigma + 1.0f / 6.0f, 1.0f)) * 0.36f * h;
        const float phi = std::sin(3.0f * seeded_unit(seed, static_cast<std::uint32_t>(i)) + (x - X) / (0.22f * hw));
        const float t = sat((y - U) / (V - U));
        const float gr = g / hw;
        const float Vp = V - 0.09f * h * gr * gr;
        const float d = maxf(g - std::pow(t, 0.85f) * hw * (1.0f - 0.18f * std::fabs(phi)), y - Vp);
        if (!(d < px_size)) continue;
        if (!needles) {
            m = 0.8f + 0.2f * fractal_noise_2d(300.0f * x, 300.0f * y, 2, seed + 1);
            needles = true;
        }
        const float lambda = sat(0.5f - 0.5f * (x - X) / hw);
        Rgb c = mix(trunk, foliage, sat(0.6f * lambda));
        // Dividing by -0.3 reverses the ramp: it is 1 down to t = 0.1 of a tier and 0 from t =
        // 0.4, so snow lies on the upper part.
        const float a = sat(sstep(sat((t - 0.4f) / -0.3f)) * m * 1.4f);
        c = mix(c, mix(snow, 0.8f * snow, sat(1.0f - lambda)), a);
        if (t > 0.6f) c = mix(c, snow, sat(0.6f * sstep(sat((y - Vp + 0.012f * h) / (0.012f * h)))));
        out.hit = true;
        out.color = c;
        out.alpha = coverage(d, px_size);
    }
    return out;
}

float chimney_smoke(const CabinShape& cabin, float x, float y) {
    if (!cabin.chimney) return 0.0f;
    // Height above the chimney's top edge, which shade_cabin also puts 0.25 of the roof height
    // below the ridge.
    const float c = cabin.roof_height * 0.25f + (cabin.base_y - cabin.wall_height - cabin.roof_height) - y;
    if (!(c >= 0.0f && c <= 0.25f)) return 0.0f;
    const float xc = cabin.x + 0.24f * cabin.width + 0.35f * c + 0.08f * c * std::sin(18.0f * c);
    const float s = 0.18f * c + 0.006f;
    // Full strength up to 0.05 above the chimney, then fading to nothing at 0.25.
    const float fade_t = sat((0.25f - c) / 0.2f);
    const float q = (x - xc) / s;
    const float e = fexp(-q * q);
    // Far from the centre line the plume is exactly zero once the noise term is at its largest
    // (0.8 + 0.6 = 1.4), so the noise is only evaluated where it can show.
    if (!(e * 1.4f > 0.3f)) return 0.0f;
    const float n = fractal_noise_2d(30.0f * x, 4.0f * c + 30.0f * y, 3, 77);
    const float r = sat(e * (0.8f * n + 0.6f) - 0.3f);
    return sstep(fade_t) * r * 0.55f;
}

float window_glow(const CabinShape& cabin, float x, float y) {
    if (!(cabin.window_light > 0.0f)) return 0.0f;
    // Centre of the panes drawn by shade_cabin: 0.72 - 0.36 / 2 = 0.54 of the wall height above
    // the base. The x offsets follow likewise: -0.28 + 0.1 = -0.18 and 0.22 + 0.1 = 0.32.
    const float yw = cabin.base_y - 0.54f * cabin.wall_height;
    float sum = 0.0f;
    for (const float xi : {cabin.x - 0.18f * cabin.width, cabin.x + 0.32f * cabin.width}) {
        const float dx = x - xi, dy = 1.4f * (y - yw);
        sum += fexp(-std::sqrt(dx * dx + dy * dy) / (0.35f * cabin.width));
        // Below the base each window adds a soft pool of light on the ground.
        if (y > cabin.base_y) {
            const float px = dx / (0.5f * cabin.width);
            const float py = (y - cabin.base_y - 0.12f * cabin.wall_height) / (0.2f * cabin.wall_height);
            sum += fexp(-(px * px + py * py));
        }
    }
    return cabin.window_light * 0.5f * sum;
}

}  // namespace tx::paint
