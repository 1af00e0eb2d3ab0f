// Small numeric helpers shared by every world core, written once so that every world gets
// the same defined results at the edges (crossed bounds, NaN, huge values).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tx {

inline constexpr float PI = 3.1415927f;
inline constexpr float TWO_PI = 6.2831855f;
inline constexpr float HALF_PI = 1.5707964f;

// A point or a velocity in DIPs (per second), y down.
struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline constexpr Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline constexpr Vec2 operator*(float k, Vec2 a) { return {k * a.x, k * a.y}; }

// Limits v to [lo, hi]. Unlike std::clamp it is defined everywhere: when the bounds cross
// (lo > hi) the result is lo, and a NaN value gives lo. Callers that need another reading
// of an empty range say so where they call it.
inline float clampf(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;  // below, or NaN
    if (v > hi) return hi < lo ? lo : hi;
    return v;
}
inline double clampd(double v, double lo, double hi) {
    if (!(v >= lo)) return lo;
    if (v > hi) return hi < lo ? lo : hi;
    return v;
}
inline constexpr int clampi(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi < lo ? lo : hi;
    return v;
}
inline float clamp01(float v) { return clampf(v, 0.0f, 1.0f); }

// v - trunc(v), plus 1 when that is negative: always in [0, 1) for finite v.
inline float fract(float v) {
    const float f = v - std::trunc(v);
    return f < 0.0f ? f + 1.0f : f;
}

// Hermite step between the edges, clamped; edges may be given in either order but not equal.
inline float smoothstep(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}
// (3 - 2v) v^2 for v already in [0, 1].
inline float smooth(float v) { return (3.0f - 2.0f * v) * v * v; }

// The hash the world cores draw their fixed-looking variation from: a value in [0, 1) that
// looks random in `a` and is the same for the same float, on every platform. The drawing
// calls it for nearly every shape of a frame, with arguments of many thousands (78.233 x for
// a position x), where a sine spends most of its time reducing the argument; mixing the
// float's bits costs a few multiplications instead. Any float gives a value, NaN and the
// infinities included; 0 and -0 differ.
inline float hash01(float a) {
    std::uint32_t h = std::bit_cast<std::uint32_t>(a);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// +1 for a value at or above 0 (and for -0 and NaN), -1 below: the side a thing faces or leans to.
inline constexpr float sign_of(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Phases driven by a world clock: the product of a rate and the double clock is reduced in
// double before it becomes a float, so that animations stay smooth after days of running.
// std::remainder(radians, 2 pi) to the bit, without the library call: a frame takes hundreds
// of thousands of them. With 2 pi split into a leading 26 bits and the other 27, n whole turns
// times either part are exact products below 2^26 turns, the first difference is exact (the two
// lie within a factor of two) and so is the second (the true remainder is a double), so only
// the choice of n needs care: the nearest whole number, a tie going to the even one.
inline double turn_remainder(double radians) {
    constexpr double TURN = 6.283185307179586;
    constexpr double TURN_HIGH = 6.283185243606567;  // TURN's leading 26 bits
    constexpr double TURN_LOW = TURN - TURN_HIGH;    // the other 27, exactly
    constexpr double HALF = 0.5 * TURN;
    constexpr double ROUND = 0x1.8p52;  // adding and taking it away rounds to whole, ties to even
    if (!(std::fabs(radians) < 0x1p28)) return std::remainder(radians, TURN);
    const double n = (radians * (1.0 / TURN) + ROUND) - ROUND;
    double r = (radians - n * TURN_HIGH) - n * TURN_LOW;
    // n is one off where radians / TURN lies within a rounding of a half.
    if (r > HALF || (r == HALF && std::fmod(n, 2.0) != 0.0)) {
        r -= TURN;
    } else if (r < -HALF || (r == -HALF && std::fmod(n, 2.0) != 0.0)) {
        r += TURN;
    }
    return r == 0.0 ? std::copysign(0.0, radians) : r;  // a zero remainder has the sign of radians
}
// An angle (radians) taken into [-pi, pi]; sin and cos of it equal those of the full angle.
inline float clock_angle(double radians) { return static_cast<float>(turn_remainder(radians)); }
// std::remainder(angle, TWO_PI) of a float angle, to the bit, for the angles a step keeps
// turning (a leaf's, a ball's spin) without the library call where the sum has left [-pi, pi]
// by less than a turn: there the nearest whole turn is -1, 0 or 1 and angle -/+ TWO_PI is
// exact (the two lie within a factor of two). Anything further out, a NaN or an infinity takes
// the library's own.
inline float angle_remainder(float angle) {
    constexpr float HALF = 0.5f * TWO_PI;
    if (std::fabs(angle) <= HALF) return angle;  // a tie at a half turn goes to 0 turns, the even one
    if (HALF < angle && angle < TWO_PI) return angle - TWO_PI;
    if (-TWO_PI < angle && angle < -HALF) return angle + TWO_PI;
    return std::remainder(angle, TWO_PI);
}
// v - floor(v), as a float in [0, 1) (0 for a value that is not finite, and where the
// rounding to float would reach 1, which is the same phase).
inline float clock_fract(double v) {
    const float f = static_cast<float>(v - std::floor(v));
    return f >= 0.0f && f < 1.0f ? f : 0.0f;
}

// A phase summed frame after frame (a gait, a flap, a spin) advanced by `step` and kept within
// [0, period): an f32 that only grows moves in half-radian steps after a week. The period is
// the one after which what the phase drives repeats: 2 pi for the sine and cosine of it, 4 pi
// where half of it is used too. A NaN stays NaN.
inline float advance_phase(float phase, float step, float period = TWO_PI) {
    float p = std::fmod(phase + step, period);
    if (p < 0.0f) p += period;
    return p >= period ? 0.0f : p;
}

// A timer counted up frame after frame that only has to pass its thresholds, held at a day,
// past every threshold a world compares one with; an f32 that only grows stops moving after
// some days. A NaN stays NaN.
inline constexpr float TIMER_CAP = 86400.0f;
inline float count_up(float timer, float dt) { return timer + dt > TIMER_CAP ? TIMER_CAP : timer + dt; }

// Float to integer, saturating: NaN gives 0, values beyond the type's range give its limits,
// everything else truncates toward zero.
template <class Int>
Int saturate_cast(double v) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(v)) return Int{0};
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // The largest double below 2^bits, so that the conversion of hi itself is in range.
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

}  // namespace tx
