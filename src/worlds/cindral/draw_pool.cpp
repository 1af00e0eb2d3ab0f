// A lava pool: the glowing lava on a window's top edge (or the floor line) with its wavy
// surface, three-colour body, drifting crust and glowing cracks, drawn in columns 3 DIPs wide;
// and around it the lips where falls pour over its ends, the smoke and the bubbles. The
// picture is the frame's hot loop (a desktop-wide floor pool has about 850 columns), so each
// column edge is worked out once and shared by the two columns that meet there.
#include <cmath>

#include "worlds/cindral/draw.h"

namespace cindral {

namespace {

constexpr Colour HOT{0.96f, 0.46f, 0.09f};
constexpr Colour WHITE_HOT{1.0f, 0.74f, 0.28f};
constexpr Colour SURFACE_CRUST{0.2f, 0.045f, 0.04f};
constexpr Colour COLD_TOP{0.3f, 0.07f, 0.05f};
constexpr Colour CORE{0.8f, 0.2f, 0.05f};
constexpr Colour COLD_DEEP{0.07f, 0.03f, 0.03f};
constexpr Colour DEEP{0.3f, 0.05f, 0.035f};
constexpr Colour LIT{1.0f, 0.62f, 0.18f};

// What the lava is at one x of a span.
struct Sample {
    float x = 0.0f;
    float amplitude = 0.0f;  // the height factor
    float top = 0.0f;        // the surface line's y
    float cover = 0.0f;      // the crust's cover
    Rgba top_colour{};
    Rgba crust_colour{};     // the crust's colour at its cover (premultiplied)
};

}  // namespace

PoolLava::PoolLava(const World& w, const Surface& p, double clock, float scale) : world(w), pool(p), t(clock) {
    S = pool.phase;
    b = pool_brightness(world, pool);
    k = tx::clampf(1.0f - 0.9f * b, 0.05f, 1.0f);
    thickness = scale * (5.0f * b + 2.6f + 9.0f * world.flood * std::max(b, 0.4f));
    base = pool.y + 8.0f;
    fade = 1.0f - 0.3f * tx::clamp01((base - pool.y) / 400.0f);
    const float u = tx::clamp01(b);
    middle = premul(tx::mix(COLD_TOP, CORE, u));
    deep = premul(tx::mix(COLD_DEEP, DEEP, u));
    wave_gain = 0.8f * b + 0.45f + 0.5f * world.heat;
    static constexpr double RATES[3] = {0.04, 0.11, 0.05};  // radians a DIP
    static const std::array<Wave, 3> STEPS = [] {
        std::array<Wave, 3> w{};
        for (int i = 0; i < 3; ++i)
            w[i] = Wave{RATES[i], 0.0, std::cos(RATES[i] * BODY_COLUMN), std::sin(RATES[i] * BODY_COLUMN)};
        return w;
    }();
    wave_terms = STEPS;
    wave_terms[0].at_zero = tx::turn_remainder((0.6 * world.heat + 0.7) * t) + S;
    wave_terms[1].at_zero = tx::turn_remainder(-1.4 * t);
    wave_terms[2].at_zero = tx::turn_remainder(3.0 * t);
    sloshing = pool.slosh != 0.0f;
    crack_flicker = phase(3.0, t);
    veins_shift = NoiseShift(clock_shift(0.12, t));
    patch_shift = NoiseShift(clock_shift(0.03, t));
    fine_shift = NoiseShift(clock_shift(-0.05, t));
    crust_shift = NoiseShift(clock_shift(0.05, t));
    crust_fine_shift = NoiseShift(clock_shift(-0.06, t));
}

void PoolLava::set_span(float a, float c, bool lip_left, bool lip_right) {
    x0 = a, x1 = c;
    open_left = lip_left || x0 <= 0.5f;
    open_right = lip_right || x1 >= world.common.width - 0.5f;
    ramp = std::max(std::min(0.5f * (x1 - x0), 24.0f), 1.0f);
}

float PoolLava::amplitude(float x) const {
    // A ramp's length or more from a closed end the taper is exactly 1.
    float taper = 1.0f;
    if (!open_left && !(x - x0 >= ramp)) {
        const float q = 1.0f - tx::clamp01((x - x0) / ramp);
        taper = std::min(std::sqrt(std::max(1.0f - q * q, 0.0f)), 1.0f);
    }
    if (!open_right && !(x1 - x >= ramp)) {
        const float q = 1.0f - tx::clamp01((x1 - x) / ramp);
        taper = std::min(taper, std::sqrt(std::max(1.0f - q * q, 0.0f)));
    }
    float hm = 1.0f;
    const std::size_t n = pool.heights.size();
    if (n > 0) {
        const float c = std::max((x - pool.x) / COLUMN_STEP, 0.0f);
        const std::size_t i = std::min(tx::saturate_cast<std::size_t>(std::floor(c)), n - 1);
        const std::size_t j = std::min(i + 1, n - 1);
        const float f = tx::clamp01(c - std::floor(c));
        hm = tx::clampf(pool.heights[i] + (pool.heights[j] - pool.heights[i]) * f, 0.12f, 2.2f);
    }
    return taper * hm;
}

PoolLava::Waves PoolLava::waves(float x) const {
    // The angle reduced in double first: its float then holds the bits the sine needs.
    auto wave = [&](const Wave& w) {
        return std::sin(tx::clock_angle(w.rate * static_cast<double>(x) + w.at_zero));
    };
    return Waves{wave(wave_terms[0]), wave(wave_terms[1]), sloshing ? wave(wave_terms[2]) : 0.0f};
}

float PoolLava::top(float x, float A, Waves at) const {
    float wave = wave_gain * (0.7f * at.main + 0.3f * at.slow);
    // A still pool, and a ripple whose front is 110 DIPs or more away, add nothing.
    if (sloshing) wave += 1.1f * pool.slosh * at.slosh;
    for (const Ripple& r : pool.ripples) {
        const float d = std::fabs(x - r.x) - 150.0f * r.age;
        if (!(std::fabs(d) < 110.0f)) continue;
        const float q = tx::clamp01((std::fabs(d) - 20.0f) / 90.0f);
        wave += std::exp(-1.3f * r.age) * (1.0f - q * q * (3.0f - 2.0f * q)) * std::sin(0.28f * d) * r.strength * 1.5f;
    }
    return pool.y - A * thickness + A * wave;
}

float PoolLava::cover(float x) const {
    Memo memo;
    return cover(x, memo);
}

// Into the body's run, where the call and the memo's round trips cost a fifth of them.
[[gnu::always_inline]] inline float PoolLava::cover(float x, Memo& memo) const {
    const float N = 0.7f * drifting_noise(S + 0.034f * x, crust_shift, 1.3f * S, memo.crust) +
                    0.3f * drifting_noise(2.0f * S + 0.12f * x, crust_fine_shift, S, memo.crust_fine);
    return tx::clamp01(7.0f * (N - 1.0f + k) + 0.5f);
}

Rgba PoolLava::top_colour(float x) const {
    Memo memo;
    return top_colour(x, memo);
}

[[gnu::always_inline]] inline Rgba PoolLava::top_colour(float x, Memo& memo) const {
    const float N = 0.8f * drifting_noise(3.0f * S + 0.045f * x, patch_shift, S, memo.patch) +
                    0.2f * drifting_noise(0.16f * x, fine_shift, S + 1.0f, memo.fine);
    const float vein = drifting_noise(0.075f * x + S, veins_shift, 2.0f * S, memo.veins);
    const float V = tx::clamp01(tx::clamp01(1.0f - 7.0f * std::fabs(vein - 0.5f)) * 0.65f * b);
    const float C = std::min(1.0f, std::max(0.0f, N - 0.35f) * 0.9f);
    // V, C and u are finite, so the opaque palette mixes to an alpha of exactly 1, which
    // premultiplies nothing: the three channels alone.
    const float u = tx::clamp01(b);
    auto channel = [&](float cold, float hot, float white, float crust) {
        return tx::lerp(cold, tx::lerp(tx::lerp(hot, white, V), crust, C), u);
    };
    return Rgba{channel(COLD_TOP.r, HOT.r, WHITE_HOT.r, SURFACE_CRUST.r), channel(COLD_TOP.g, HOT.g, WHITE_HOT.g, SURFACE_CRUST.g),
                channel(COLD_TOP.b, HOT.b, WHITE_HOT.b, SURFACE_CRUST.b), 1.0f};
}

namespace {

// The noises of the body's run along x, each remembering its lattice cell.
struct BodyMemo {
    PoolLava::Memo lava;
    NoiseCell grain, crack;
};

Sample sample_at(const PoolLava& lava, float x, PoolLava::Waves waves, BodyMemo& memo) {
    Sample s;
    s.x = x;
    s.amplitude = lava.amplitude(x);
    s.top = lava.top(x, s.amplitude, waves);
    s.cover = lava.cover(x, memo.lava);
    s.top_colour = lava.top_colour(x, memo.lava);
    // Where there is no crust its colour is transparent whatever its grain.
    if (s.cover > 0.0f) {
        const float gx = tx::clamp01(0.5f * value_noise(0.3f * x, lava.S, memo.grain));
        s.crust_colour = premul(tx::mix({0.07f, 0.05f, 0.055f}, {0.19f, 0.12f, 0.11f}, gx), tx::clamp01(0.95f * s.cover));
    }
    return s;
}

// The column between two samples: the body (8 triangles), the crust where there is any (4)
// and a crack line where one glows (2).
void draw_column(Mesh& m, const PoolLava& lava, const Sample& a, const Sample& c, NoiseCell& crack_memo) {
    const bool crusted = a.cover + c.cover > 0.02f;
    tx::Vertex* v = m.grow(crusted ? 36 : 24);
    // A quad between an upper edge (a at xa, b at xc) and a lower edge (c at xc, d at xa), as
    // the triangles (a, b, c) and (a, c, d).
    auto quad = [&](float ya0, Rgba ca0, float yc0, Rgba cc0, float yc1, Rgba cc1, float ya1, Rgba ca1) {
        v[0] = tx::vertex(a.x, ya0, ca0);
        v[1] = tx::vertex(c.x, yc0, cc0);
        v[2] = tx::vertex(c.x, yc1, cc1);
        v[3] = v[0];
        v[4] = v[2];
        v[5] = tx::vertex(a.x, ya1, ca1);
        v += 6;
    };
    const float y = lava.pool.y;
    const float ma = std::min(a.amplitude, 1.0f), mc = std::min(c.amplitude, 1.0f);
    const float e = std::min(std::max(a.amplitude, c.amplitude), 1.0f);
    const float bottom_a = y + 1.5f * ma, bottom_c = y + 1.5f * mc;
    const float mid_a = a.top + 0.5f * (bottom_a - a.top), mid_c = c.top + 0.5f * (bottom_c - c.top);
    const Rgba middle = lava.middle, deep = lava.deep;
    quad(a.top - e, CLEAR, c.top - e, CLEAR, c.top + 0.8f, c.top_colour, a.top + 0.8f, a.top_colour);
    quad(a.top + 0.8f, a.top_colour, c.top + 0.8f, c.top_colour, mid_c, middle, mid_a, middle);
    quad(mid_a, middle, mid_c, middle, bottom_c, deep, bottom_a, deep);
    quad(bottom_a, deep, bottom_c, deep, bottom_c + 2.5f * mc, CLEAR, bottom_a + 2.5f * ma, CLEAR);
    if (crusted) {
        quad(a.top - 0.6f, CLEAR, c.top - 0.6f, CLEAR, c.top + 0.8f, c.crust_colour, a.top + 0.8f, a.crust_colour);
        quad(a.top + 0.8f, a.crust_colour, c.top + 0.8f, c.crust_colour, c.top + 3.4f, CLEAR, a.top + 3.4f, CLEAR);
    }

    // No crack glows where neither edge has crust.
    if (a.cover == 0.0f && c.cover == 0.0f) return;
    const float g = std::fabs(value_noise(5.0f * lava.S + 0.17f * a.x, lava.S, crack_memo) - 0.5f);
    const float crack = 0.5f * (a.cover + c.cover) * tx::clamp01(1.0f - 16.0f * g);
    const float edge = std::min(3.0f * std::fabs(a.cover - c.cover), 1.0f);
    const float I = std::min((0.75f + 0.25f * std::sin(0.4f * a.x + lava.crack_flicker)) *
                                 (0.25f + 0.75f * std::max(lava.b, 0.25f)) * (edge + crack),
                             1.0f);
    if (I > 0.05f) {
        const float j = std::min(1.0f, 0.9f * I);
        band(m, {a.x, a.top + 0.6f}, {c.x + 1.0f, c.top + 2.4f}, 1.2f, {j, 0.45f * j, 0.08f * j, j});
    }
}

}  // namespace

void draw_pool_body(Mesh& m, const PoolLava& lava) {
    BodyMemo memo;
    // Kept apart from the memo, whose address the noises take: the run stays in registers.
    PoolLava::WaveRun run;
    Sample a = sample_at(lava, lava.x0, lava.waves(lava.x0, run), memo);
    for (float xa = lava.x0;;) {
        const float xb = std::min(xa + BODY_COLUMN, lava.x1);
        if (!(xb > xa)) break;  // a stretch beyond float steps of 3 DIPs
        const Sample c = sample_at(lava, xb, lava.waves(xb, run), memo);
        draw_column(m, lava, a, c, memo.crack);
        a = c;
        xa = xb;
        if (xb >= lava.x1) break;
    }
}

void draw_pool_lip(Mesh& m, const PoolLava& lava, bool right) {
    const Surface& pool = lava.pool;
    const float side = right ? 1.0f : 0.0f, dir = right ? 1.0f : -1.0f;
    const float edge = right ? pool.x + pool.w : pool.x;
    const float xe = right ? lava.x1 : lava.x0;
    // The lip's rings reach about 20 DIPs from where its fall starts.
    const float lx = edge + 2.0f * dir;
    if (tx::box_covered(lx - 24.0f, pool.y - 24.0f, lx + 24.0f, pool.y + 24.0f, lava.covers)) return;
    const float A = lava.amplitude(xe), mm = std::min(A, 1.0f);
    const float rise = pool.y - lava.top(xe, A);
    const Rgba top_c = lava.top_colour(xe);
    const float b = lava.b, base = lava.base;
    const float R = (0.75f + 0.25f * b) * 4.4f * lava.fade + 0.6f * std::sin(3.1f * side + phase(2.0, lava.t) + 0.05f * base + lava.S);
    const float p = tx::clamp01(0.45f * (0.5f + 0.5f * std::sin(0.09f * base + phase(-9.0, lava.t))));
    const Rgba P = mix_rgba(lava_hot(b), premul(LIT), p);
    const float cx = edge - 8.0f * dir, cy = base;
    struct Ring {
        tx::Vertex fringe, surface, middle, inner, inner_fringe;
    };
    auto ring = [&](int i) {
        const float u = static_cast<float>(i) / 18.0f;
        const float th = (1.0f - u) * tx::HALF_PI;
        const float s = tx::smooth(u), rest = 1.0f - s;
        const float L = rise + (R - rise) * s;
        const float c = std::cos(th), sn = std::sin(th);
        auto at = [&](float r, Rgba colour) { return tx::vertex(cx + dir * c * r, cy - sn * r, colour); };
        const float inner = 8.0f - 1.5f * mm * rest;
        return Ring{at(L + 9.0f, CLEAR), at(L + 8.0f - 0.8f * rest, mix_rgba(top_c, P, s)),
                    at(0.5f * (L - 1.5f * mm * rest) + 8.0f, lava.middle), at(inner, lava.deep),
                    at(inner - 2.5f * mm * rest, CLEAR)};
    };
    auto quad = [&](const tx::Vertex& o0, const tx::Vertex& o1, const tx::Vertex& i1, const tx::Vertex& i0) {
        m.tri(o0, o1, i1);
        m.tri(o0, i1, i0);
    };
    Ring r0 = ring(0);
    for (int i = 0; i < 18; ++i) {
        const Ring r1 = ring(i + 1);
        quad(r0.fringe, r1.fringe, r1.surface, r0.surface);
        quad(r0.surface, r1.surface, r1.middle, r0.middle);
        quad(r0.middle, r1.middle, r1.inner, r0.inner);
        quad(r0.inner, r1.inner, r1.inner_fringe, r0.inner_fringe);
        r0 = r1;
    }
}

void draw_pool_smoke(Mesh& m, const PoolLava& lava) {
    const World& world = lava.world;
    const float b = lava.b, S = lava.S, x0 = lava.x0, len = lava.x1 - lava.x0;
    if (!(b > 0.2f) || !(world.common.inputs.power_factor > 0.45f)) return;
    const int n = tx::saturate_cast<int>(std::ceil(len / 55.0f));
    const double rate = 0.07 * world.heat + 0.1;
    for (int k = 0; k < n; ++k) {
        const float fk = static_cast<float>(k);
        const double v = tx::hash01(78.233f * (x0 + fk) + 12.9898f * (S + 5.0f)) + lava.t * rate;
        const float life = static_cast<float>(std::floor(v));
        const float ph = tx::clock_fract(v);
        const float xp = x0 + len * tx::hash01(78.233f * (life + 2.3f * fk) + 12.9898f * (S + 6.0f));
        const float Ap = lava.amplitude(xp);
        const Vec2 centre{xp + 7.0f * ph * std::sin(6.0f * ph + fk),
                          lava.pool.y - lava.thickness * Ap - (22.0f * world.heat + 34.0f) * ph};
        const float radius = (11.0f * ph + 3.5f) * (0.4f * Ap + 0.6f);
        const float a = tx::clamp01(std::min(Ap, 1.0f) * (0.65f * b + 0.35f) * 0.34f * std::pow(1.0f - ph, 1.2f) *
                                    tx::smooth(tx::clamp01(ph / 0.12f)));
        halo(m, centre, radius, 10, {0.34f * a, 0.24f * a, 0.22f * a, a});
    }
}

void draw_pool_bubbles(Mesh& m, const PoolLava& lava) {
    const float b = lava.b, S = lava.S, x0 = lava.x0, len = lava.x1 - lava.x0;
    if (!(b >= 0.25f)) return;
    const int n = tx::saturate_cast<int>(std::ceil(len / 38.0f));
    const double rate = 0.5 * lava.world.heat + 0.22;
    for (int k = 0; k < n; ++k) {
        const float fk = static_cast<float>(k);
        const double v = tx::hash01(78.233f * (x0 + fk) + 12.9898f * S) + lava.t * rate;
        const float life = static_cast<float>(std::floor(v));
        const float ph = tx::clock_fract(v);
        const float xb = x0 + len * tx::hash01(78.233f * (3.1f * fk) + 12.9898f * (S + life));
        const float Ab = lava.amplitude(xb);
        if (Ab < 0.3f || lava.cover(xb) > 0.6f) continue;
        const float ys = lava.top(xb, Ab);
        if (ph < 0.8f) {
            const float r = std::min(Ab, 1.0f) * (1.7f * ph / 0.8f + 0.5f);
            ellipse(m, {xb, ys - 0.25f * r}, 1.15f * r, 0.8f * r, 10, {0.17f, 0.0425f, 0.034f, 0.85f});
            ellipse(m, {xb, ys - 0.3f * r}, 0.9f * r, 0.62f * r, 10, {0.8075f, 0.285f, 0.057f, 0.95f});
            disc(m, {xb - 0.3f * r, ys - 0.55f * r}, 0.22f * r, {0.8f, 0.68f, 0.44f, 0.8f});
        } else {
            const float q = (ph - 0.8f) / 0.2f, d = 5.0f * q + 2.0f, a = tx::clamp01(1.0f - q);
            const Vec2 from{xb, ys - 1.5f};
            const Rgba drop{a, 0.55f * a, 0.15f * a, a};
            // Unit directions at -0.5, -2.6 and -1.5832 radians: up and out.
            disc(m, from + Vec2{0.8775826f, -0.4794255f} * d, 0.8f * (1.0f - q), drop);
            disc(m, from + Vec2{-0.8568887f, -0.5155014f} * d, 0.8f * (1.0f - q), drop);
            disc(m, from + Vec2{-0.01238885f, -0.9999232f} * d, 0.8f * (1.0f - q), drop);
            const float a2 = tx::clamp01(0.3f * (1.0f - q));
            halo(m, {xb, ys - 3.0f - 6.0f * q}, 3.0f + 4.0f * q, 8, {0.3f * a2, 0.22f * a2, 0.2f * a2, a2});
        }
    }
}

void draw_lava_pool(Mesh& m, const World& world, const Surface& pool, double t, std::span<const tx::Cover> covers) {
    if (tx::is_window_id(pool.id)) {
        draw_pool_edges(m, world, pool, t, covers);
        draw_pool(m, world, pool, pool.spans, t, 1.0f, covers);
    } else {
        const tx::Span whole{0.0f, world.common.width};
        draw_pool(m, world, pool, {&whole, 1}, t, 1.5f);
    }
}

void draw_pool(Mesh& m, const World& world, const Surface& pool, std::span<const tx::Span> spans, double t, float scale,
               std::span<const tx::Cover> covers) {
    PoolLava lava(world, pool, t, scale);
    lava.covers = covers;
    const bool window_pool = tx::is_window_id(pool.id);
    for (const tx::Span& span : spans) {
        float x0 = span.x0, x1 = span.x1;
        bool lip_left = false, lip_right = false;
        if (window_pool) {
            if (pool.falling[0] && std::fabs(x0 - pool.x) < 1.0f) {
                lip_left = true;
                x0 += 8.0f;
            }
            if (pool.falling[1] && std::fabs(x1 - (pool.x + pool.w)) < 1.0f) {
                lip_right = true;
                x1 -= 8.0f;
            }
        }
        if (!(x0 < x1)) continue;
        lava.set_span(x0, x1, lip_left, lip_right);
        if (lip_left) draw_pool_lip(m, lava, false);
        if (lip_right) draw_pool_lip(m, lava, true);
        draw_pool_body(m, lava);
        draw_pool_smoke(m, lava);
        draw_pool_bubbles(m, lava);
    }
}

}  // namespace cindral
