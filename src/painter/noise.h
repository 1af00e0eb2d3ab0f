// The painter's colour record, integer hash and noise. Every random-looking detail of a
// wallpaper comes from these pure functions of fixed seeds and coordinates, so a picture
// never depends on how its rows were shared between threads. All integer arithmetic wraps
// modulo 2^32; the float code stays in float so that it is fast and repeatable.
#pragma once

#include <cmath>
#include <cstdint>

namespace tx::paint {

// A colour in the output encoding (about byte / 255; values above 1 are compressed by the
// finish stage).
struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

constexpr Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
constexpr Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
constexpr Rgb operator*(float k, Rgb c) { return {k * c.r, k * c.g, k * c.b}; }
constexpr Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
constexpr Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb& operator+=(Rgb& a, Rgb b) { return a = a + b; }
inline Rgb& operator*=(Rgb& a, float k) { return a = a * k; }

// A colour given as byte values.
constexpr Rgb rgb8(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f};
}
inline constexpr Rgb WHITE{1.0f, 1.0f, 1.0f};

// a + (b - a) t per channel.
constexpr Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
constexpr float mixf(float a, float b, float t) { return a + (b - a) * t; }

// fmax and fmin that the compiler keeps inline (the library calls cost a tenth of a picture):
// a NaN operand counts as absent, as with std::fmax.
inline float maxf(float a, float b) { return (b > a || a != a) ? b : a; }
inline float minf(float a, float b) { return (b < a || a != a) ? b : a; }

// std::exp, with the result of a large negative argument given at once: below -104 it is 0
// in float anyway, and the library takes a slow path to get there. Faint stars, lights and
// rims ask for such values at nearly every pixel.
inline float fexp(float x) { return x < -104.0f ? 0.0f : std::exp(x); }

// clamp to [0, 1]; NaN gives 0.
inline float sat(float v) {
    if (!(v >= 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
// t^2 (3 - 2t) of t clamped to [0, 1].
inline float sstep(float t) {
    const float u = sat(t);
    return u * u * (3.0f - 2.0f * u);
}
inline float fade(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

inline constexpr std::uint32_t GOLDEN = 0x9e3779b9u;
inline constexpr std::uint32_t HASH_X = 0x8da6b343u;
inline constexpr std::uint32_t HASH_Y = 0xd8163841u;

constexpr std::uint32_t lowbias32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
// [0, 1) with 24 bits.
constexpr float hash_unit(std::uint32_t x) { return static_cast<float>(lowbias32(x) >> 8) * (1.0f / 16777216.0f); }
// The i-th value of the seeded stream s.
constexpr float seeded_unit(std::uint32_t s, std::uint32_t i) { return hash_unit(lowbias32(s + GOLDEN) ^ i); }

// A floor value as a lattice index: NaN gives 0, values beyond the i32 range its limits; the
// index is then used as its u32 bit pattern.
inline std::uint32_t lattice(float floor_value) {
    if (std::isnan(floor_value)) return 0u;
    if (floor_value >= 2147483648.0f) return 0x7fffffffu;
    if (floor_value < -2147483648.0f) return 0x80000000u;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(floor_value));
}

// The position of a coordinate in its lattice cell, 0 to 1. A coordinate that is not finite
// (whose cell lattice() puts at 0 or at the edge of the range) sits on the cell's corner, so
// the noise of any coordinate is a number.
inline float cell_offset(float v, float floor_value) {
    const float t = v - floor_value;
    return t == t ? t : 0.0f;
}

// One value per cell of a 2-D grid.
inline float cell_unit(std::uint32_t seed, std::uint32_t col, std::uint32_t row) {
    return hash_unit(lowbias32((seed * GOLDEN) ^ (row * HASH_Y)) ^ (col * HASH_X));
}

// The gradient indices of one lattice cell, kept by a scan whose points mostly stay in the
// cell of the point before (the film grain along a row): the same indices, fewer hashes.
struct LatticeMemo {
    std::uint32_t hx = 0, hy = 0;  // the cell's hashed corner terms
    bool valid = false;
    std::uint32_t g[4] = {};  // gradient indices of corners (0,0), (1,0), (0,1), (1,1)
};

// 2-D gradient noise, about -1 to 1, 0 on every lattice point. memo may be null.
inline float gradient_noise(float x, float y, std::uint32_t seed, LatticeMemo* memo = nullptr) {
    static constexpr float GX[8] = {1.0f, -1.0f, 0.0f, 0.0f, 0.7071f, -0.7071f, 0.7071f, -0.7071f};
    static constexpr float GY[8] = {0.0f, 0.0f, 1.0f, -1.0f, 0.7071f, 0.7071f, -0.7071f, -0.7071f};
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const std::uint32_t hx0 = lattice(fx0) * HASH_X, hy0 = lattice(fy0) * HASH_Y;
    std::uint32_t g[4];
    if (memo != nullptr && memo->valid && memo->hx == hx0 && memo->hy == hy0) {
        for (int i = 0; i < 4; ++i) g[i] = memo->g[i];
    } else {
        const std::uint32_t hx1 = hx0 + HASH_X, hy1 = hy0 + HASH_Y;
        const std::uint32_t s = seed * GOLDEN;
        g[0] = lowbias32(s ^ hx0 ^ hy0) & 7u;
        g[1] = lowbias32(s ^ hx1 ^ hy0) & 7u;
        g[2] = lowbias32(s ^ hx0 ^ hy1) & 7u;
        g[3] = lowbias32(s ^ hx1 ^ hy1) & 7u;
        if (memo != nullptr) {
            *memo = {hx0, hy0, true, {g[0], g[1], g[2], g[3]}};
        }
    }
    const float fx = cell_offset(x, fx0), fy = cell_offset(y, fy0);
    const float fx1 = fx - 1.0f, fy1 = fy - 1.0f;
    const float n00 = GX[g[0]] * fx + GY[g[0]] * fy;
    const float n10 = GX[g[1]] * fx1 + GY[g[1]] * fy;
    const float n01 = GX[g[2]] * fx + GY[g[2]] * fy1;
    const float n11 = GX[g[3]] * fx1 + GY[g[3]] * fy1;
    const float u = fade(fx), v = fade(fy);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    return (a + (b - a) * v) * 1.41f;
}

// Octaves of gradient noise, each turned and scaled, about 0 to 1. memos, when given, holds
// one memo per octave for the same seed.
inline float fractal_noise_2d(float x, float y, std::uint32_t octaves, std::uint32_t seed,
                              LatticeMemo* memos = nullptr) {
    float sum = 0.0f, norm = 0.0f, w = 1.0f;
    for (std::uint32_t k = 0; k < octaves; ++k) {
        sum += w * gradient_noise(x, y, seed + 131u * k, memos != nullptr ? &memos[k] : nullptr);
        norm += w;
        w *= 0.5f;
        const float nx = 1.6f * x + 1.2f * y + 3.7f;
        const float ny = -1.2f * x + 1.6f * y + 1.3f;
        x = nx;
        y = ny;
    }
    return 0.5f * sum / norm + 0.5f;
}

// One octave of 1-D gradient noise at p, with the octave's hashed key: the slopes of the two
// lattice points around p, blended by the quintic fade.
inline float gradient_1d(float p, std::uint32_t key) {
    const float fl = std::floor(p);
    const std::uint32_t n = lattice(fl);
    const float t = cell_offset(p, fl);
    const float a = (2.0f * hash_unit(key ^ n) - 1.0f) * t;
    const float b = (2.0f * hash_unit(key ^ (n + 1u)) - 1.0f) * (t - 1.0f);
    return a + fade(t) * (b - a);
}

// 1-D fractal noise in 0 to 1 (terrain outlines); NaN for no octaves.
inline float fractal_noise_1d(float x, std::uint32_t octaves, std::uint32_t seed) {
    std::uint32_t s = seed + GOLDEN;
    float amp = 1.0f, f = 1.0f, sum = 0.0f, norm = 0.0f;
    for (std::uint32_t k = 0; k < octaves; ++k) {
        sum += 2.0f * gradient_1d(x * f, lowbias32(s)) * amp;
        norm += amp;
        amp *= 0.5f;
        f *= 2.07f;
        s += 977u;
    }
    return 0.5f * sum / norm + 0.5f;
}

inline float one_octave(float x, std::uint32_t seed) { return 2.0f * fractal_noise_1d(x, 1, seed) - 1.0f; }

// Ridged 1-D noise for mountain crests, 0 to 1 with 1 on the ridges; NaN for no octaves.
inline float ridged_noise_1d(float x, std::uint32_t octaves, std::uint32_t seed) {
    std::uint32_t s = seed + GOLDEN;
    float a = 1.0f, f = 1.0f, sum = 0.0f, norm = 0.0f;
    for (std::uint32_t k = 0; k < octaves; ++k) {
        const float r = 1.0f - minf(std::fabs(2.0f * gradient_1d(x * f, lowbias32(s))), 1.0f);
        sum += r * r * a;
        norm += a;
        a *= 0.48f;
        f *= 2.13f;
        s += 577u;
    }
    return sum / norm;
}

// The memos of one scan of grain_noise along a row.
struct GrainMemo {
    LatticeMemo streaks[2], fine[2], mottle[3];
};

// Film-grain offset around 0, at most about +-0.05; u and v are a pixel's column and row
// scaled to about 0 to 1. The wallpaper service applies it to decoded pictures as well.
inline float grain_noise(float u, float v, GrainMemo* memo = nullptr) {
    const float a = fractal_noise_2d(40.0f * u + 3.0f * v, 260.0f * v, 2, 4592, memo ? memo->streaks : nullptr) - 0.5f;
    const float b = fractal_noise_2d(220.0f * u, 220.0f * v, 2, 15441, memo ? memo->fine : nullptr) - 0.5f;
    const float c = fractal_noise_2d(9.0f * u, 9.0f * v, 3, 31390, memo ? memo->mottle : nullptr) - 0.5f;
    return 0.05f * c + 0.035f * b + 0.02f * a;
}

}  // namespace tx::paint
