#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/math.h"
#include "base/random.h"

TEST(Math, ClampIsDefinedAtTheEdges) {
    struct Case {
        float v, lo, hi, want;
    } cases[] = {
        {5, 0, 10, 5},  {-1, 0, 10, 0}, {11, 0, 10, 10},
        {5, 10, 0, 10},  // crossed bounds: low wins
        {-5, 10, 0, 10}, {NAN, 2, 3, 2}, {INFINITY, 0, 1, 1}, {-INFINITY, 0, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tx::clampf(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
    EXPECT_EQ(tx::clamp01(NAN), 0.0f);
    // The integer form follows the same rule, so an empty index range (a size of 0) gives its low end.
    for (const auto& c : cases) {
        if (!std::isfinite(c.v)) continue;
        EXPECT_EQ(tx::clampi(static_cast<int>(c.v), static_cast<int>(c.lo), static_cast<int>(c.hi)), static_cast<int>(c.want));
    }
    EXPECT_EQ(tx::clampi(3, 0, -1), 0);
}

TEST(Math, FractAndHash) {
    EXPECT_FLOAT_EQ(tx::fract(2.25f), 0.25f);
    EXPECT_FLOAT_EQ(tx::fract(-0.25f), 0.75f);
    EXPECT_FLOAT_EQ(tx::fract(-3.0f), 0.0f);
    for (float a = -500.0f; a < 500.0f; a += 7.3f) {
        const float h = tx::hash01(a);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
    }
    for (const float a : {NAN, INFINITY, -INFINITY, 0.0f, -0.0f, 1e30f, -1e-30f}) {
        const float h = tx::hash01(a);
        EXPECT_TRUE(h >= 0.0f && h < 1.0f) << a;
    }
    EXPECT_FLOAT_EQ(tx::smoothstep(0, 1, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(tx::smoothstep(18, 21, 30), 1.0f);
    EXPECT_FLOAT_EQ(tx::smoothstep(7, 5, 4), 1.0f);  // falling edges: 1 below the lower hour
}

// The drawing reads hash01 of arithmetic runs (78.233 i + k for the columns of a ledge, 12.9898 i
// + k for the items of a layer) as independent uniform values: a hash that clusters on such
// runs, or follows its neighbour, shows as bands and repeats in the pictures.
TEST(Math, HashIsUniformAlongTheDrawingsRuns) {
    struct Run {
        float step, offset;
    } runs[] = {{78.233f, 0.0f}, {78.233f, 12.9898f * 37.5f}, {12.9898f, 234.699f}, {12.9898f, 1642.893f}, {3.0f, 0.5f}};
    for (const Run& r : runs) {
        constexpr int N = 20000, BUCKETS = 20;
        int counts[BUCKETS] = {};
        double lag = 0.0;
        float prev = tx::hash01(r.offset);
        for (int i = 1; i <= N; ++i) {
            const float h = tx::hash01(r.step * static_cast<float>(i) + r.offset);
            ++counts[static_cast<int>(h * BUCKETS)];
            lag += (h - 0.5) * (prev - 0.5);
            prev = h;
        }
        for (const int c : counts) EXPECT_NEAR(c, N / BUCKETS, N / BUCKETS / 8) << r.step << " i + " << r.offset;
        // Neighbours are uncorrelated: the lag-one correlation of uniform values is 12 times this mean.
        EXPECT_LT(std::fabs(12.0 * lag / N), 0.03) << r.step << " i + " << r.offset;
    }
}

// The vector arithmetic the drawing code writes its points in.
TEST(Math, VectorArithmetic) {
    constexpr tx::Vec2 a{1.0f, -2.0f}, b{0.5f, 4.0f};
    static_assert((a + b).x == 1.5f && (a + b).y == 2.0f);
    static_assert((a - b).x == 0.5f && (a - b).y == -6.0f);
    static_assert((-a).x == -1.0f && (2.0f * a).y == -4.0f && (a * 3.0f).x == 3.0f);
    EXPECT_FLOAT_EQ(tx::length(a - b), std::sqrt(36.25f));
}

// Catches a phase or timer that stops moving after days: a phase kept within its period moves
// by its step whatever it was before (a week-old f32 gait of 5 million moved in half-radian
// steps), and a timer held at a day still passes its thresholds.
TEST(Math, PhasesStayInTheirPeriodAndTimersAtADay) {
    struct Case {
        float phase, step, period;
    };
    for (const Case c : {Case{5.15e6f, 0.16f, 4.0f * tx::PI}, Case{0.0f, 0.16f, tx::TWO_PI}, Case{12.0f, -0.3f, tx::TWO_PI},
                         Case{0.1f, -0.3f, tx::TWO_PI}, Case{6.28f, 0.01f, tx::TWO_PI}}) {
        float p = tx::advance_phase(c.phase, 0.0f, c.period);
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, c.period);
        for (int i = 0; i < 100; ++i) {
            const float next = tx::advance_phase(p, c.step, c.period);
            EXPECT_GE(next, 0.0f);
            EXPECT_LT(next, c.period);
            EXPECT_NEAR(std::remainder(next - p, c.period), c.step, 1e-5f) << c.phase << " " << i;
            p = next;
        }
    }
    EXPECT_TRUE(std::isnan(tx::advance_phase(std::nanf(""), 0.1f)));
    EXPECT_EQ(tx::count_up(1.0f, 0.5f), 1.5f);
    EXPECT_EQ(tx::count_up(tx::TIMER_CAP - 0.01f, 0.1f), tx::TIMER_CAP);
    EXPECT_EQ(tx::count_up(tx::TIMER_CAP, 0.1f), tx::TIMER_CAP);
    EXPECT_TRUE(std::isnan(tx::count_up(std::nanf(""), 0.1f)));
}

TEST(Math, FloatToIntegerSaturates) {
    EXPECT_EQ(tx::saturate_cast<std::int32_t>(NAN), 0);
    EXPECT_EQ(tx::saturate_cast<std::int32_t>(1e20), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(tx::saturate_cast<std::int32_t>(-1e20), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(tx::saturate_cast<std::int32_t>(-2.9), -2);
    EXPECT_EQ(tx::saturate_cast<std::uint8_t>(300.0), 255);
    EXPECT_EQ(tx::saturate_cast<std::uint8_t>(-4.0), 0);
    EXPECT_EQ(tx::saturate_cast<std::uint64_t>(1e30), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(tx::saturate_cast<std::int64_t>(INFINITY), std::numeric_limits<std::int64_t>::max());
}

// The clock's angle is the library's remainder by 2 pi to the bit: at and beside every whole
// and half turn (where the turn count is easiest to get wrong, ties going to the even count),
// either sign, zeros, the tiniest values, a week's clock times the drawing's rates, the edge of
// the fast range and what lies beyond it.
TEST(Math, TurnRemainderIsTheLibrarysToTheBit) {
    constexpr double TURN = 6.283185307179586;
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    std::uint64_t checked = 0, mismatched = 0;
    auto check = [&](double x) {
        for (const double v : {x, -x}) {
            const double want = std::remainder(v, TURN), got = tx::turn_remainder(v);
            ++checked;
            if (std::isnan(want) ? !std::isnan(got) : bits(want) != bits(got)) {
                if (++mismatched <= 5) ADD_FAILURE() << std::hexfloat << v << ": " << want << " but " << got;
            }
        }
    };
    for (double k = 0.0; k < 3.0e7; k = k < 64.0 ? k + 0.5 : std::floor(k * 1.37) + 0.5) {
        double at = k * TURN;
        for (int i = 0; i < 3; ++i) at = std::nextafter(at, 0.0);
        for (int i = 0; i < 7; ++i, at = std::nextafter(at, 1e300)) check(at);
    }
    std::uint64_t state = 29;
    auto uniform = [&] { return static_cast<double>(tx::rng_next_u64(state) >> 11) * 0x1p-53; };
    for (int i = 0; i < 200000; ++i) {
        check(std::ldexp(1.0 + uniform(), static_cast<int>(uniform() * 60.0) - 30));
        check(604800.0 * uniform() * (0.01 + 40.0 * uniform()));
    }
    for (const double x : {0.0, 5e-324, 1e-300, TURN, 0.5 * TURN, 0x1p28, std::nextafter(0x1p28, 0.0), 1e12,
                           1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        check(x);
    EXPECT_EQ(mismatched, 0u) << "of " << checked;
    EXPECT_EQ(tx::clock_angle(7.0 * TURN + 1.0), static_cast<float>(std::remainder(7.0 * TURN + 1.0, TURN)));
}

// A float angle's remainder is the library's to the bit: every float within two turns either
// side, one in every 97 of them (checked once over every float under 64 in magnitude), and at
// and beside the half and whole turns where the fast path ends, zeros, the tiniest values, the
// far side and what is not a number.
TEST(Math, AngleRemainderIsTheLibrarysToTheBit) {
    const float turn = tx::TWO_PI;
    std::uint64_t checked = 0, mismatched = 0;
    auto check = [&](float v) {
        const float want = std::remainder(v, turn), got = tx::angle_remainder(v);
        ++checked;
        if (std::isnan(want) ? !std::isnan(got) : std::bit_cast<std::uint32_t>(want) != std::bit_cast<std::uint32_t>(got)) {
            if (++mismatched <= 5) ADD_FAILURE() << std::hexfloat << v << ": " << want << " but " << got;
        }
    };
    for (std::uint32_t u = 0; u < 0x41500000u; u += 97u) {  // 0 .. 13 (two turns and more)
        check(std::bit_cast<float>(u));
        check(-std::bit_cast<float>(u));
    }
    for (const float edge : {0.5f * turn, turn, 1.5f * turn, 2.0f * turn, 1.0e-45f, 0.0f})
        for (const float side : {edge, -edge}) {
            float at = side;
            for (int i = 0; i < 4; ++i) at = std::nextafter(at, 0.0f);
            for (int i = 0; i < 9; ++i, at = std::nextafter(at, 2.0f * side)) check(at);
        }
    for (const float x : {1.0e6f, -3.0e38f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()})
        check(x);
    EXPECT_EQ(mismatched, 0u) << "of " << checked;
}

// Fixed vectors, computed apart from this code: a change of shifts, multiplier or seeding
// shows at once.
TEST(Random, SeedingAndFirstOutputs) {
    std::uint64_t s = tx::rng_seed(0x5EED0001);
    EXPECT_EQ(s, 0x5EED0000ull ^ 0x9E3779B97F4A7C15ull);  // lowest bit cleared first
    EXPECT_EQ(tx::rng_seed(0x5EED0000), s);
    EXPECT_NE(tx::rng_seed(1), 0u);

    std::uint64_t x = s;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    const std::uint64_t first = x * 0x2545F4914F6CDD1Dull;
    std::uint64_t state = s;
    EXPECT_EQ(tx::rng_next_u64(state), first);
    EXPECT_EQ(state, x);

    std::uint64_t a = tx::rng_seed(0x5EED0000);
    const std::uint64_t expected[4] = {
        tx::rng_next_u64(a), tx::rng_next_u64(a), tx::rng_next_u64(a), tx::rng_next_u64(a)};
    EXPECT_EQ(expected[0], 0xA323C7C85C5B6C19ull);
    EXPECT_EQ(expected[1], 0xF346F21359CBE383ull);
    EXPECT_EQ(expected[2], 0x70A142DDA13864B8ull);
    EXPECT_EQ(expected[3], 0x7F6B803B80B143CDull);
}

// Every shape of a world's generator is one step of the same sequence, whatever it is asked:
// a shape that skipped its draw for an empty range, or drew twice, would shift every later
// draw of the world it serves.
TEST(Random, EveryShapeIsOneDrawOfTheSequence) {
    const tx::Rng start = tx::Rng::seeded(0x5EED0000);
    std::uint64_t plain = start.state;
    tx::Rng r = start;
    EXPECT_EQ(r.next_u64(), tx::rng_next_u64(plain));
    EXPECT_EQ(r.next_f32(), tx::rng_next_f32(plain));
    {
        std::uint64_t want = plain;
        const std::uint64_t out = tx::rng_next_u64(want) % 7;
        EXPECT_EQ(r.index(7), out);
        EXPECT_EQ(r.state, want);
        plain = want;
    }
    EXPECT_EQ(r.index(0), 0u) << "an empty range still draws";
    tx::rng_next_u64(plain);
    EXPECT_EQ(r.state, plain);
    {
        std::uint64_t want = plain;
        const float u = tx::rng_next_f32(want);
        EXPECT_EQ(r.range(-3.0f, 5.0f), -3.0f + u * 8.0f);
        plain = want;
    }
    {
        std::uint64_t want = plain;
        const float u = tx::rng_next_f32(want);
        EXPECT_EQ(r.chance(0.5f), u < 0.5f);
        EXPECT_EQ(r.side(), tx::rng_next_f32(want) < 0.5f ? 1.0f : -1.0f);
        plain = want;
    }
    tx::rng_next_u64(plain);
    EXPECT_EQ(r.next_state(), plain) << "the state word itself";
    EXPECT_EQ(r.state, plain);
}

TEST(Random, FloatDrawsStayInTheHalfOpenRange) {
    std::uint64_t s = tx::rng_seed(42);
    std::uint64_t t = s;
    const float f = tx::rng_next_f32(s);
    EXPECT_EQ(f, static_cast<float>(tx::rng_next_u64(t) >> 40) / 16777216.0f);
    for (int i = 0; i < 100000; ++i) {
        const float u = tx::rng_next_f32(s);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    // The largest possible draw is still below 1.
    EXPECT_LT(static_cast<float>(0xFFFFFFull) * (1.0f / 16777216.0f), 1.0f);
    std::uint64_t fixed = tx::rng_seed(42);
    const float want[3] = {0.03202134370803833f, 0.029273152351379395f, 0.04806572198867798f};
    for (float w : want) EXPECT_EQ(tx::rng_next_f32(fixed), w);
}
