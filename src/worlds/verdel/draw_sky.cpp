// The sky's layers: the rainbow at the very back, the flocks and shooting stars, and near the
// front the rain clouds, the rain and the splashes, all placed by hashes of their index and
// the clock (the weather keeps no per-drop state).
#include <algorithm>
#include <cmath>

#include "worlds/verdel/draw.h"

namespace verdel {
namespace {

// A stroke of width 1 from A to B: the corners A + n, A - n, B + n, B - n.
void stroke1(tx::Mesh& m, float ax, float ay, float bx, float by, tx::Rgba c) {
    const float dx = bx - ax, dy = by - ay;
    // The floor avoids a division by zero when both ends coincide; such a stroke then has no area.
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
    const float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
    tri(m, ax + nx, ay + ny, ax - nx, ay - ny, bx + nx, by + ny, c);
    tri(m, ax - nx, ay - ny, bx - nx, by - ny, bx + nx, by + ny, c);
}

}  // namespace

void draw_rainbow(tx::Mesh& m, const World& w) {
    const float T = w.rainbow_left;
    // Written as a negated comparison so that NaN leaves here as well.
    if (!(T > 0.0f)) return;
    // The bow fades in while the remaining time falls from 35 to 30 and fades out over the last 5:
    // 33 left gives 0.4, and so does 2 left. More than 35 clamps to 0.
    const float strength = tx::clamp01(std::min({(35.0f - T) / 5.0f, T / 5.0f, 1.0f}));
    const float scale = 0.16f * strength;
    // The centre lies below the bottom edge, so the picture shows just a shallow arc. At 1920 by
    // 1080, R is min(1242, 1152) = 1152 and cy is 1350, which puts the top of the bow at y = 198.
    const float cx = 0.5f * w.common.width, cy = 1.25f * w.common.height;
    float R = std::min(1.15f * w.common.height, 0.6f * w.common.width);
    // std::min returns its first argument when a comparison with NaN fails, so a NaN height has to
    // be replaced by the width's limit explicitly.
    if (std::isnan(1.15f * w.common.height)) R = 0.6f * w.common.width;
    const float b = 0.018f * R;
    static constexpr Colour BANDS[6] = {{0.95f, 0.25f, 0.25f}, {0.98f, 0.58f, 0.18f}, {0.98f, 0.90f, 0.30f},
                                        {0.35f, 0.80f, 0.35f}, {0.30f, 0.55f, 0.95f}, {0.45f, 0.32f, 0.80f}};
    // The upper half circle in 64 steps, a_i = pi + i pi / 64, shared by the six bands.
    float cosv[65], sinv[65];
    // 64 steps need 65 points. From pi to 2 pi the sine is zero or negative, which is upwards on
    // the screen.
    for (int i = 0; i <= 64; ++i) {
        const float a = PI + static_cast<float>(i) * PI / 64.0f;
        cosv[i] = std::cos(a);
        sinv[i] = std::sin(a);
    }
    const float fade_h = 0.55f * w.common.height;
    for (int k = 0; k < 6; ++k) {
        const float ro = R - static_cast<float>(k) * b, ri = R - static_cast<float>(k + 1) * b;
        const Colour c = BANDS[k];
        auto vertex = [&](int i, float r) {
            const float x = cx + r * cosv[i], y = cy + r * sinv[i];
            // Opacity also falls with y, from full at the top edge to nothing at 0.55 of the
            // height. With a height of 1080, a point at y = 198 keeps two thirds of scale, about
            // 0.107 at full strength.
            const float a = tx::clamp01(tx::clamp01(1.0f - y / fade_h) * scale * c.a);
            return tx::vertex(x, y, premul(c, a));
        };
        for (int i = 0; i < 64; ++i) {
            const tx::Vertex i0 = vertex(i, ri), o0 = vertex(i, ro), o1 = vertex(i + 1, ro), i1 = vertex(i + 1, ri);
            // Quads with four invisible corners are skipped, which drops the lower ends of the
            // arc; a NaN alpha fails the test too.
            if (!(i0.a + o0.a + o1.a + i1.a > 0.0f)) continue;
            m.tri(i0, o0, o1);
            m.tri(i0, o1, i1);
        }
    }
}

void draw_sky_flyers(tx::Mesh& m, const World& w, float n) {
    const float flap_time = tx::clock_angle(9.0 * w.common.clock);
    for (const SkyFlyer& s : w.sky_flyers) {
        // Fades in over the first 0.3 of age and out over the last 0.6 of life: age 0.15 gives
        // 0.5, and so does 0.3 before the end. The max stops a flyer past its life from going
        // negative.
        const float fade = std::min({s.age / 0.3f, 1.0f, std::max((s.life - s.age) / 0.6f, 0.0f)});
        if (s.kind == FlyerKind::Flock) {
            const float a = tx::clamp01(0.85f * fade);
            const tx::Rgba c = premul(day_night({0.18f, 0.18f, 0.22f}, {0.129f, 0.1644f, 0.2564f}, n), a);
            for (int i = 0; i < 7; ++i) {
                // Integer division pairs the birds into a V: i = 0 leads with k = 0, then 1 and 2
                // share k = 1, 3 and 4 share 2, 5 and 6 share 3. Odd birds go above the leader and
                // even ones below, trailing against vx. Bird 5 is 48 behind and 27 above.
                const float k = static_cast<float>((i + 1) / 2);
                const float x = s.vx > 0.0f ? s.x - 16.0f * k : s.x + 16.0f * k;
                const float y = i % 2 == 0 ? s.y + 9.0f * k : s.y - 9.0f * k;
                // The phase step of 0.7 per bird keeps the flock from beating its wings in unison.
                const float flap = std::sin(0.7f * static_cast<float>(i) + flap_time);
                stroke1(m, x - 4.0f, y - 3.0f * flap, x, y, c);
                stroke1(m, x, y, x + 4.0f, y - 3.0f * flap, c);
            }
            continue;
        }
        const float a = tx::clamp01(fade);
        const float speed = std::sqrt(s.vx * s.vx + s.vy * s.vy);
        // A star that stands still has no direction, so it gets (1, 0) instead of 0 / 0.
        const float dx = speed > 0.0f ? s.vx / speed : 1.0f, dy = speed > 0.0f ? s.vy / speed : 0.0f;
        const float px = -1.2f * dy, py = 1.2f * dx;
        const tx::Rgba head{a, a, 0.92f * a, a};
        // These three vertices form one triangle: a head 2.4 wide across the direction of flight,
        // tapering to a point 90 units behind it.
        m.push(s.x + px, s.y + py, head);
        m.push(s.x - px, s.y - py, head);
        m.push(s.x - 90.0f * dx, s.y - 90.0f * dy, tx::Rgba{0.8f, 0.9f, 1.0f, 0.0f});
        const float h = tx::clamp01(0.5f * fade);
        soft_fan(m, s.x, s.y, 6.0f, tx::Rgba{h, h, 0.9f * h, h}, 10);
    }
}

void draw_weather(tx::Mesh& m, const World& w) {
    const float W = w.rain;
    if (!(W >= 0.02f)) return;
    {  // clouds
        const float a1 = std::min(0.3f * W, 1.0f), a2 = std::min(0.18f * W, 1.0f);
        const tx::Rgba back{0.55f * a1, 0.58f * a1, 0.64f * a1, a1};
        const tx::Rgba front{0.62f * a2, 0.65f * a2, 0.70f * a2, a2};
        for (int i = 0; i < 7; ++i) {
            const float fi = static_cast<float>(i);
            // Clouds start 0.17 of a lap apart and drift from -150 to width + 150. At 0.004 laps
            // per clock unit, one crossing takes 250.
            const float x = tx::clock_fract(0.17 * fi + 0.004 * w.common.clock) * (w.common.width + 300.0f) - 150.0f;
            const float y = tx::hash01(12.9898f * fi + 547.631f) * 30.0f - 45.0f;
            const float r = tx::hash01(12.9898f * fi + 234.699f) * 50.0f + 110.0f;
            soft_fan(m, x, y, r, back, 28);
            soft_fan(m, x + 0.3f * r, y - 10.0f, 0.6f * r, front, 20);
        }
    }
    {  // rain
        // At a power factor of 1 and W = 0.5 this is 130 drops. Factors below 0.5 count as 0.5, so
        // low power thins the rain to half at the least.
        const float count = std::trunc(std::max(w.common.inputs.power_factor, 0.5f) * 260.0f * W);
        // Converting NaN or an oversized float to int is undefined, so the lower test and the cap
        // both act before the cast.
        const int drops = count >= 1.0f ? static_cast<int>(std::min(count, 100000.0f)) : 0;
        const float a = std::min(0.45f * W, 1.0f);
        const tx::Rgba c{0.7f * a, 0.8f * a, 0.95f * a, a};
        const double H = static_cast<double>(w.common.height) + 60.0;
        for (int i = 0; i < drops; ++i) {
            const float fi = static_cast<float>(i);
            const float s1 = tx::hash01(12.9898f * fi + 78.233f);
            const float s2 = tx::hash01(12.9898f * fi + 156.466f);
            const float s3 = tx::hash01(12.9898f * fi + 234.699f);
            // A drop's height follows from the clock alone: a hashed start plus a speed between
            // 650 and 950, wrapped at H. Doing this in double keeps the motion smooth once the
            // clock has grown large.
            double fall = std::fmod(static_cast<double>(s2) * H + (300.0 * s1 + 650.0) * w.common.clock, H);
            // fmod keeps the sign of its first argument, so a negative clock needs this shift back
            // into range.
            if (fall < 0.0) fall += std::fabs(H);
            const float y = static_cast<float>(fall) - 30.0f;
            // The path leans 0.12 in x per unit of y, close to the stroke's own slant of 1.6 / 13,
            // so drops move along their length.
            const float x = 0.12f * y + s3 * (w.common.width + 120.0f) - 60.0f;
            stroke1(m, x, y, x - 1.6f, y - 13.0f, c);
        }
    }
    {  // splashes
        const float a = std::min(0.6f * W, 1.0f);
        const tx::Rgba c{0.8f * a, 0.88f * a, a, a};
        // phi changes ten times per clock unit, so splashes hold their places for a tenth and then
        // jump together.
        const float phi = static_cast<float>(std::floor(10.0 * w.common.clock));
        for (const Surface& s : w.common.surfaces) {
            if (!s.seen) continue;
            for (const Span& sp : s.spans) {
                const float width = sp.x1 - sp.x0;
                // One splash per 45 units of width in full rain: a span 450 wide at W = 0.5 gets
                // 5, and one too narrow gets none.
                const float c_count = std::trunc(width / 45.0f * W);
                const int count = c_count >= 1.0f ? static_cast<int>(std::min(c_count, 100000.0f)) : 0;
                for (int j = 0; j < count; ++j) {
                    const float px =
                        tx::hash01((0.37f * static_cast<float>(j) + phi) * 12.9898f + 78.233f * sp.x0) * width + sp.x0;
                    stroke1(m, px, s.y, px - 2.5f, s.y - 3.0f, c);
                    stroke1(m, px, s.y, px + 2.5f, s.y - 3.0f, c);
                }
            }
        }
    }
}

}  // namespace verdel
