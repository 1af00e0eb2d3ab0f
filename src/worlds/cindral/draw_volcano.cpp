// The volcano on the floor line: its cone with rocks and gullies, two lava streams at rest and
// seven in an eruption, the crater, and during an eruption the ground glow and cracks, the
// spatter and the ash column. Everything follows from the eruption, the clock and the world.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {

// The eruption's strength: 0 at rest and while it rumbles, rising to 1 by 7 s, 1 for the
// blast, fading over 4.5 s.
float intensity(const Eruption& e) {
    // Outside the eruption the strength is 0, however far elapsed has run.
    if (e.state != EruptionState::Erupting) return 0.0f;
    const float s = e.elapsed;
    if (s < 3.5f) return 0.0f;
    // The ramp spans 3.5 s starting at 3.5 s, so its argument is 0.5 at 5.25 s. The divisor has to
    // equal the blast time less 3.5, or the strength would jump when the blast begins.
    if (s < ERUPTION_BLAST_AT) return tx::smooth((s - 3.5f) / 3.5f);
    if (s < ERUPTION_BLAST_AT + e.hold) return 1.0f;
    // The argument is 1 when the hold ends and reaches 0 after ERUPTION_FADE. The clamp keeps it
    // at 0 if the state stays Erupting longer than that.
    return tx::smooth(tx::clamp01((ERUPTION_BLAST_AT + e.hold + ERUPTION_FADE - s) / ERUPTION_FADE));
}

// The cone's measures and its height profile h(u), u from -1 (left foot) to 1 (right foot).
struct Cone {
    float G = 0.0f;       // the ground line
    float vx = 0.0f;      // the crater's x without the shake
    float shake = 0.0f;   // added to every x of the cone and what lies on it
    float H = 0.0f;       // height
    float W = 0.0f;       // half width
    float hc = 0.0f;      // the crater's height above the ground
    float yc = 0.0f;      // the crater's y

    // The shake is added here, so whatever takes its x from this function moves with the cone.
    // Code that starts from vx has to add the shake itself or stays still.
    float x(float u) const { return vx + shake + W * u; }
    // The height above the ground line in pixels, not a y: callers subtract it from G. It scales
    // with H, so the same outline grows and shrinks with the eruption.
    float h(float u) const {
        // The max keeps the base of the power at 0 or more for u beyond the feet, where pow with a
        // fractional exponent would give NaN.
        const float p = std::pow(std::max(1.0f - std::fabs(u), 0.0f), 1.55f);
        // The noise depends on u alone and not on the clock, so the ridge keeps its shape from
        // frame to frame.
        const float n = (value_noise(23.0f * u, 2.0f) - 0.5f) * 0.03f + (value_noise(9.0f * u + 3.0f, 7.0f) - 0.5f) * 0.08f;
        // Weighting the noise by the root of p makes it vanish at both feet, where p is 0, so the
        // cone always meets the ground line.
        float height = (p + std::sqrt(p) * n) * H;
        // Cuts the crater's notch, deepest at u = 0, where it takes 0.12 * 0.85 = 0.102 of H. The
        // same 0.102 is subtracted for hc in draw_volcano, so change the two together.
        if (std::fabs(u) < 0.12f) height -= (0.12f - std::fabs(u)) * 0.85f * H;
        return std::max(height, 0.0f);
    }
    // A point on the slope at u, kept at least `below` under the line from the crater (at
    // tau 0) to the foot (at tau 1): the gullies and streams run down inside the cone.
    float slope_y(float u, float tau, float below) const {
        // y grows downward, so the max picks the lower of two points: 2.5 px under the outline, or
        // the straight line from yc + below to G. With hc 134 and below 4, the line lies 69 px
        // under the crater at tau 0.5.
        return std::max(G - h(u) + 2.5f, yc + below + (hc - below) * tau);
    }
};

// Drawn before the cone, which covers the middle of it. It uses vx without the shake, so glow and
// cracks stand still while the cone trembles.
void ground_glow_and_cracks(Mesh& m, const Cone& c, float e) {
    // Runs from 0 to 1 up to the blast and drives size, brightness and crack length together. At
    // half the blast time the halo's radius is 70 + 70 = 140.
    const float v = std::min(e / ERUPTION_BLAST_AT, 1.0f);
    halo(m, {c.vx, c.G}, 70.0f + 140.0f * v, 24, scaled({0.95f, 0.3f, 0.05f, 0.55f}, tx::clamp01(0.35f * v)));
    const float k = tx::clamp01(0.4f + 0.6f * v);
    // The channels are multiplied by the same k as the alpha, so the crack fades as a
    // premultiplied colour.
    const Rgba crack{0.95f * k, 0.42f * k, 0.07f * k, k};
    for (int i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        const float d = i % 2 == 0 ? 1.0f : -1.0f;
        // The hashes take only the crack's index, so a crack keeps its share of the length and
        // lengthens steadily with v. At v = 1 the factor 0.5 to 1 gives 75 to 150 px.
        const float L = (0.5f + 0.5f * tx::hash01(12.9898f * fi + 234.699f)) * (20.0f + 130.0f * v);
        Vec2 from{c.vx + 4.0f * d * tx::hash01(12.9898f * fi + 78.233f), c.G - 1.0f};
        for (int j = 0; j < 5; ++j) {
            // Each of the five pieces advances by L / 5, but its y is measured afresh from the
            // ground line, so the jitter does not add up along the crack.
            const Vec2 to{from.x + L * d / 5.0f,
                          c.G - 1.0f - 6.0f * v * tx::hash01(78.233f * static_cast<float>(j) + 12.9898f * (fi + 7.0f))};
            band(m, from, to, 0.6f + 1.8f * v, crack);
            from = to;
        }
    }
}

void cone_body(Mesh& m, const Cone& c, float g, bool blasting) {
    // Keeps the division by the height below from blowing up when the cone is almost flat.
    const float Hs = std::max(c.H, 1.0f);
    const float E = blasting ? 1.0f : 0.35f + 0.195f * g;
    constexpr Rgba FOOT{0.045f, 0.032f, 0.036f, 1.0f};
    struct Edge {
        tx::Vertex top, middle, foot;
    };
    // One vertical cut through the cone at 45 evenly spaced places: k = 0 is the left foot, 22 the
    // crater, 44 the right foot. Each cut has a vertex on the outline, one at 45 % of the height
    // and one on the ground.
    auto edge = [&](int k) {
        const float u = 2.0f * static_cast<float>(k) / 44.0f - 1.0f;
        const float x = c.x(u), h = c.h(u);
        // Shades the rock from 0.06 on the left to 0.18 on the right, as if lit from the right.
        // The clamp is reached at |u| = 0.625.
        const float q0 = 0.12f + 0.06f * tx::clampf(1.6f * u, -1.0f, 1.0f);
        const Colour rock{q0, 0.78f * q0, 0.8f * q0};
        // Only the part above 62 % of the full height glows. In the blast, where E is 1, a point
        // at 90 % gets 0.28 * 2.4 = 0.67 of the hot colour.
        const float q = tx::clamp01(std::max(std::min(h / Hs, 1.0f) - 0.62f, 0.0f) * 2.4f * E);
        const Colour top = tx::mix(rock, {0.5f, 0.17f, 0.07f}, q);
        const Colour middle = tx::mix(top, {0.06f, 0.045f, 0.05f}, 0.45f);
        return Edge{tx::vertex(x, c.G - h, premul(top)), tx::vertex(x, c.G - 0.45f * h, premul(middle)),
                    tx::vertex(x, c.G, FOOT)};
    };
    Edge left = edge(0);
    for (int k = 0; k < 44; ++k) {
        const Edge right = edge(k + 1);
        m.tri(left.top, right.top, right.middle);
        m.tri(left.top, right.middle, left.middle);
        m.tri(left.middle, right.middle, right.foot);
        m.tri(left.middle, right.foot, left.foot);
        // The right cut becomes the next strip's left one, so neighbouring strips share exact
        // vertices and leave no gaps, and no cut is worked out twice.
        left = right;
    }
}

void rocks(Mesh& m, const Cone& c, float g) {
    for (int i = 0; i < 26; ++i) {
        const float fi = static_cast<float>(i);
        // Place and size come from hashes of the index, so the rocks keep their spots without
        // being stored. u lies within -0.9 to 0.9.
        const float u = (2.0f * tx::hash01(12.9898f * fi + 860.563f) - 1.0f) * 0.9f;
        const float v = 0.08f + 0.8f * tx::hash01(12.9898f * fi + 938.796f);
        const float h = c.h(u);
        // Where the slope is too low a rock would stick out of it, so it is left out. The height
        // grows with the eruption, so a rock missing at rest can appear later.
        if (h < 8.0f) continue;
        const Vec2 centre{c.x(u), c.G - h * v};
        // The max keeps rocks from shrinking with the resting cone: at rest g is 0.4 but 0.5 is
        // used, so z is at most 2.7, against 4 at full strength.
        const float z = 1.4f + 2.6f * std::max(g, 0.5f) * tx::hash01(12.9898f * fi + 1017.029f);
        const float theta = (tx::hash01(12.9898f * fi + 1095.262f) - 0.5f) * 0.4f;
        constexpr Rgba SHADOW{0.0165f, 0.011f, 0.01375f, 0.55f};
        fan(m, centre, 1.6f * z, 0.7f * z, theta, 8, SHADOW, SHADOW);
        // A thin light edge above the dark body, brighter the higher the rock sits: the factor is
        // 0.17 at v = 0.08 and 0.45 at v = 0.88.
        band(m, centre + Vec2{-1.3f * z, -0.55f * z}, centre + Vec2{0.9f * z, -0.75f * z}, 0.6f,
             scaled({0.34f, 0.2f, 0.17f, 1.0f}, tx::clamp01((v + 0.4f) * 0.35f)));
    }
}

void gullies(Mesh& m, const Cone& c) {
    // Each pair holds the u where a gully starts near the crater and the u it heads for at the
    // foot, three on either side.
    constexpr float ENDS[6][2] = {{-0.16f, -0.78f}, {-0.13f, -0.5f}, {-0.10f, -0.24f},
                                  {0.11f, 0.2f},    {0.14f, 0.46f},  {0.16f, 0.74f}};
    for (int i = 0; i < 6; ++i) {
        const float ua = ENDS[i][0], ub = ENDS[i][1];
        auto point = [&](int j) {
            // tau runs from 0.06 to 0.98, so a gully starts a little below the rim and stops short
            // of the ground.
            const float tau = 0.06f + 0.92f * static_cast<float>(j) / 16.0f;
            // The sine is multiplied by tau, so the bends grow downhill and the start stays in
            // place. The index shifts the phase so that no two gullies bend alike.
            const float u = ua + (ub - ua) * std::pow(tau, 0.85f) + 0.03f * tau * std::sin(7.0f * tau + 1.9f * static_cast<float>(i));
            return Vec2{c.x(u), c.slope_y(u, tau, 4.0f)};
        };
        Vec2 from = point(0);
        for (int j = 0; j < 16; ++j) {
            const Vec2 to = point(j + 1);
            const float tau = 0.06f + 0.92f * static_cast<float>(j) / 16.0f;
            band(m, from, to, 0.8f + 1.4f * tau, {0.015f, 0.009f, 0.012f, 0.75f});
            band(m, from + Vec2{1.1f, 0.0f}, to + Vec2{1.1f, 0.0f}, 0.6f, {0.105f, 0.077f, 0.077f, 0.35f});
            from = to;
        }
    }
}

// The lava's colour down a stream, from white-yellow at the crater through orange to deep red.
Colour stream_ramp(float tau) {
    // The two halves meet at tau 0.4 in the same colour: 0.92 - 0.37 = 0.55 green and 0.58 - 0.46
    // = 0.12 blue. Keep these sums equal when changing either half, or a seam shows across the
    // streams.
    if (tau < 0.4f) {
        const float f = tau / 0.4f;
        return {1.0f, 0.92f - 0.37f * f, 0.58f - 0.46f * f};
    }
    const float f = (tau - 0.4f) / 0.6f;
    return {1.0f - 0.28f * f, 0.55f - 0.41f * f, 0.12f - 0.08f * f};
}

void streams(Mesh& m, const Cone& c, const Eruption& er, float g, bool blasting, double t) {
    // Each row holds the starting u, the u at the foot and a delay that holds the stream's front
    // back.
    constexpr float STREAMS[7][3] = {{-0.14f, -0.86f, 0.0f}, {-0.12f, -0.58f, 0.5f}, {-0.10f, -0.32f, 1.1f},
                                     {0.10f, 0.28f, 0.3f},   {0.12f, 0.55f, 0.8f},   {0.14f, 0.80f, 0.2f},
                                     {0.13f, 0.94f, 1.4f}};
    const bool erupting = er.state == EruptionState::Erupting;
    const float Lv = erupting && er.elapsed > 3.5f ? g * g : 0.38f;
    const float A = blasting ? 1.0f : 0.55f;
    const float wave = phase(0.4, t), crust_drift = clock_shift(-0.05, t), shimmer = phase(-3.2, t);
    const float gw = std::max(g, 0.45f);
    for (int i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        const float u0 = STREAMS[i][0], u1 = STREAMS[i][1], delay = STREAMS[i][2];
        const bool steady = i == 1 || i == 4;  // the two that flow at rest too
        // How far down the slope the lava has come, as a tau. At rest Lv is 0.38, so stream 1
        // reaches 0.494 - 0.05 = 0.444. At full strength even the largest delay leaves 1.3 - 0.14,
        // clamped to 1, so all seven reach the foot.
        const float reach = tx::clamp01(1.3f * Lv - 0.1f * delay);
        if (!(erupting || steady) || !(reach > 0.02f)) continue;
        const float wm = steady ? 1.15f : 0.75f;
        // The sideways wave is multiplied by tau, so the stream stays pinned at the crater and
        // sways more toward the foot.
        auto path = [&](float tau) {
            const float u = u0 + (u1 - u0) * std::pow(tau, 0.85f) + 0.03f * tau * std::sin(7.0f * tau + 2.3f * fi + 0.7f);
            return Vec2{c.x(u) + 0.8f * tau * std::sin(13.0f * tau + wave + fi), c.slope_y(u, tau, 4.0f)};
        };
        auto width = [&](float tau) { return (1.4f + 3.0f * tau) * gw * (0.55f + 0.7f * value_noise(6.0f * tau + 3.3f * fi, 5.0f)) * wm; };
        // This is the point path(0) gives, so the first band joins the rest of the stream.
        Vec2 from{c.x(u0), std::max(c.G - c.h(u0) + 2.5f, c.yc + 4.0f)};
        float last_tau = 0.0f;
        for (int j = 1; j <= 26; ++j) {
            const float tau = static_cast<float>(j) / 26.0f;
            // The front advances in whole steps of 1/26. With a reach of 0.444 the last point is
            // step 11, at tau 0.423.
            if (tau > reach) break;
            const Vec2 to = path(tau);
            const float w = width(tau);
            Colour base = stream_ramp(tau);
            // Dark crust drifts along the eruption streams where the moving noise is high. The two
            // steady streams stay bright.
            if (!steady && drifting_noise(4.0f * tau + 7.1f * fi, crust_drift, 9.0f) > 0.62f) base = {0.42f, 0.08f, 0.03f};
            const float sigma = tx::clamp01((0.5f + 0.5f * std::sin(15.0f * tau + shimmer + 12.9898f * fi)) * 0.3f * A);
            // A wider dark red band goes under the bright one, so its edges remain as a rim.
            // Swapping the two would hide the lava.
            band(m, from, to, w + 1.6f, {0.3325f, 0.057f, 0.019f, 0.95f});
            band(m, from, to, w, premul(tx::mix(base, {1.0f, 0.85f, 0.45f}, sigma)));
            if (j % 3 == 0) halo(m, to, 3.4f * w, 8, scaled({1.0f, 0.38f, 0.06f, 0.55f}, std::min(0.22f * A, 1.0f)));
            from = to;
            last_tau = tau;
        }
        for (int k = 0; k < 3; ++k) {
            // Scaling by reach keeps the crust plates on lava that is already there; they slide
            // down as the front advances.
            const float tau = tx::hash01(78.233f * static_cast<float>(k + 5) + 12.9898f * fi) * reach;
            if (!(tau >= 0.25f)) continue;
            const float z = (1.6f + 3.2f * tau) * gw;
            constexpr Rgba CRUST{0.136f, 0.0425f, 0.0255f, 0.85f};
            fan(m, path(tau), 0.55f * z, 0.32f * z, 0.6f, 7, CRUST, CRUST);
        }
        // Positive only when Lv passes 0.75 and 1 at full strength, so the pool at the foot swells
        // from small to its full half width of 7 + 16 = 23.
        const float f = 4.0f * (Lv - 0.75f);
        if (reach >= 0.99f && erupting && f > 0.0f) {
            const float x = from.x;
            halo(m, {x, c.G - 1.0f}, 18.0f + 30.0f * f, 12, scaled({1.0f, 0.36f, 0.06f, 0.55f}, std::min(0.3f * A, 1.0f)));
            ellipse(m, {x, c.G - 1.0f}, 7.0f + 16.0f * f, 2.0f + 1.2f * f, 14, {0.8075f, 0.209f, 0.0475f, 0.95f});
            ellipse(m, {x, c.G - 1.4f}, 4.0f + 10.0f * f, 1.1f + 0.6f * f, 12, {0.9f, 0.612f, 0.198f, 0.9f});
        } else {
            // A stream without a pool ends in a glowing tip at its last drawn point. If no step
            // was drawn, that is still the start at the crater with the width at tau 0.
            const float w = width(last_tau);
            halo(m, from, 3.0f * w, 10, scaled({1.0f, 0.5f, 0.1f, 0.55f}, std::min(0.4f * A, 1.0f)));
            ellipse(m, from + Vec2{0.0f, 0.5f}, 0.95f * w, 0.7f * w, 10, {1.0f, 0.7f, 0.25f, 1.0f});
        }
    }
}

void crater(Mesh& m, const Cone& c, float g, bool blasting) {
    // In the blast k is 1; at rest, with g at 0.4, it is 0.112, which leaves a small dim halo.
    const float k = blasting ? 1.0f : 0.28f * g;
    const float cx = c.vx + c.shake;
    halo(m, {cx, c.yc}, 52.0f * (k + 0.4f), 22, scaled({1.0f, 0.45f, 0.08f, 0.55f}, tx::clamp01(0.45f * k)));
    // Three ellipses, each smaller and a little lower than the last, go from the dark mouth to the
    // yellow core, so their order matters.
    ellipse(m, {cx, c.yc + 1.2f}, 11.0f, 3.4f, 14, {0.1f, 0.04f, 0.03f, 1.0f});
    ellipse(m, {cx, c.yc + 1.6f}, 8.0f, 2.0f, 14, scaled({1.0f, 0.55f, 0.12f, 1.0f}, tx::clamp01(0.7f + 0.3f * k)));
    ellipse(m, {cx, c.yc + 1.8f}, 4.5f, 1.1f, 10, scaled({1.0f, 0.92f, 0.6f, 1.0f}, tx::clamp01(0.5f + 0.5f * k)));
}

void spatter(Mesh& m, const Cone& c, double t) {
    const float cx = c.vx + c.shake;
    for (int i = 0; i < 9; ++i) {
        const float fi = static_cast<float>(i);
        const double rate = 1.3 + 0.5 * tx::hash01(12.9898f * fi + 1642.893f);
        // Each jet runs through its own cycle from 0 to 1, at 1.3 to 1.8 cycles a second and with
        // its own offset, so they do not fire together.
        const float p = tx::fract(tx::hash01(12.9898f * fi + 1721.126f) + tx::clock_fract(rate * t));
        const float a = -1.57f + 0.9f * (tx::hash01(12.9898f * fi + 1799.359f) - 0.5f);
        // The length is 0 at both ends of the cycle and peaks at p = 0.25, so the jump from 1 back
        // to 0 cannot be seen.
        const float len = (1.0f - p) * std::min(4.0f * p, 1.0f) * (8.0f + 26.0f * tx::hash01(12.9898f * fi + 1877.592f));
        const Vec2 from{cx + 8.0f * (tx::hash01(12.9898f * fi + 1955.825f) - 0.5f), c.yc + 1.0f};
        band(m, from, from + Vec2{std::cos(a), std::sin(a)} * len, 2.6f, 0.6f, {1.0f, 0.75f, 0.3f, 1.0f},
             {0.8f, 0.32f, 0.064f, 0.8f});
    }
}

// Expects elapsed at or past the blast, which the caller checks; earlier, b would be negative and
// the column would grow downward.
void ash_column(Mesh& m, const Cone& c, const Eruption& er, double t) {
    const float b = er.elapsed - ERUPTION_BLAST_AT;
    // The seconds left, capped at 5. Both the height and the alpha hang on it, so the column sinks
    // to 35 % and turns transparent together.
    const float fade = tx::clampf(ERUPTION_BLAST_AT + er.hold + ERUPTION_FADE - er.elapsed, 0.0f, 5.0f);
    // Rises 42 px a second and stops at 250 px after about 6 s.
    const float C = std::min(42.0f * b, 250.0f) * (0.35f + 0.65f * fade / 5.0f);
    const float growth = std::min(b / 8.0f, 1.0f);
    const float alpha = tx::clamp01(0.72f * fade / 5.0f);
    const float sway = phase(0.6, t);
    for (int i = 0; i < 22; ++i) {
        // lambda is 0 at the crater and 1 at the top; the puffs are drawn upward, so the higher
        // ones lie over the lower.
        const float fi = static_cast<float>(i), lambda = fi / 21.0f;
        const float R = (12.0f + 28.0f * lambda + 46.0f * lambda * lambda * growth) * (0.8f + 0.5f * tx::hash01(12.9898f * fi + 704.097f));
        const float x = c.vx + 0.2f * c.shake + 18.0f * lambda * std::sin(3.0f * lambda + sway) +
                        (tx::hash01(12.9898f * fi + 312.932f) - 0.5f) * R * 0.9f;
        const float y = c.yc - 20.0f - C * lambda;
        // The fire's glow in the ash: 0.55 at the foot of the column, a quarter of that halfway
        // up, 0 at the top.
        const float eps = std::min((1.0f - lambda) * (1.0f - lambda) * 0.55f, 1.0f);
        halo(m, {x, y}, R, 14, premul({0.1f + 0.65f * eps, 0.08f + 0.17f * eps, 0.09f - 0.01f * eps}, alpha));
    }
}

}  // namespace

void draw_volcano(Mesh& m, const World& world, const Eruption& eruption, double t) {
    if (!world.volcano_placed) return;
    const bool erupting = eruption.state == EruptionState::Erupting;
    const float e = eruption.elapsed;
    // g keeps a resting cone at 0.4 of full size: H is 60 at rest and 150 in the blast, the half
    // width 87.8 and 112.
    const float I = intensity(eruption), g = 0.4f + 0.6f * I;
    const bool blasting = erupting && e >= ERUPTION_BLAST_AT && e < ERUPTION_BLAST_AT + eruption.hold;
    Cone c;
    c.G = world.common.ground_y;
    c.vx = world.volcano_x;
    c.shake = std::sin(phase(47.0, t)) * world.rumble * 1.6f;
    c.H = 150.0f * g;
    c.W = (0.64f + 0.36f * g) * 112.0f;
    // Takes the notch at u = 0 off the height, so that crater, streams and ash start at the bottom
    // of the notch.
    c.hc = std::max(0.0f, c.H * (0.9963281f - 0.102f));
    c.yc = c.G - c.hc;

    // The calls paint from back to front: cracks behind the cone, rocks and gullies on it, lava
    // over those, then the crater and what rises from it.
    if (erupting && e < ERUPTION_BLAST_AT) ground_glow_and_cracks(m, c, e);
    cone_body(m, c, g, blasting);
    rocks(m, c, g);
    gullies(m, c);
    streams(m, c, eruption, g, blasting, t);
    crater(m, c, g, blasting);
    if (blasting) spatter(m, c, t);
    if (erupting && e >= ERUPTION_BLAST_AT) ash_column(m, c, eruption, t);
}

}  // namespace cindral
