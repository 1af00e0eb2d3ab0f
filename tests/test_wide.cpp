#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "base/math.h"
#include "base/wide.h"

namespace {

namespace plain = tx::wide::plain;

// Values where two forms of one operation part most easily: signed zeros, a subnormal, the
// largest and the infinite, NaNs of both signs and of another payload, and the thresholds the
// drawing compares with.
const float EDGES[] = {0.0f,
                       -0.0f,
                       1.0f,
                       -1.0f,
                       0.5f,
                       0.6f,
                       1.2f,
                       3.1415927f,
                       -2.5e-3f,
                       1.0e6f,
                       -1.0e6f,
                       1.0e-40f,
                       -1.0e-40f,
                       std::numeric_limits<float>::max(),
                       -std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN(),
                       -std::numeric_limits<float>::quiet_NaN(),
                       std::bit_cast<float>(0x7fc01234u)};
constexpr std::size_t COUNT = sizeof EDGES / sizeof EDGES[0];

struct Lanes {
    float v[4];
};

// Four edge values from index i on, each lane a different one.
Lanes lanes_from(std::size_t i) { return Lanes{{EDGES[i % COUNT], EDGES[(i + 3) % COUNT], EDGES[(i + 7) % COUNT], EDGES[(i + 12) % COUNT]}}; }

plain::F4 plain_of(const Lanes& l) { return plain::load(l.v); }
Lanes of(plain::F4 x) {
    Lanes l;
    plain::store(l.v, x);
    return l;
}

std::string text(const Lanes& l) {
    std::string s;
    for (const float f : l.v) s += std::to_string(std::bit_cast<std::uint32_t>(f)) + " ";
    return s;
}

// The same bits lane by lane; with `any_nan`, a NaN matches any NaN (which NaN an arithmetic
// operation hands on is the processor's choice, and a compiler may swap the operands).
bool same(const Lanes& a, const Lanes& b, bool any_nan) {
    for (int i = 0; i < 4; ++i) {
        if (any_nan && std::isnan(a.v[i]) && std::isnan(b.v[i])) continue;
        if (std::bit_cast<std::uint32_t>(a.v[i]) != std::bit_cast<std::uint32_t>(b.v[i])) return false;
    }
    return true;
}

}  // namespace

#if defined(__SSE2__)

namespace {

namespace sse = tx::wide::sse;

sse::F4 sse_of(const Lanes& l) { return sse::load(l.v); }
Lanes of(sse::F4 x) {
    Lanes l;
    sse::store(l.v, x);
    return l;
}

}  // namespace

// Catches a plain form that parts from SSE2 at an edge (a min that keeps the first operand on
// a NaN or two zeros, a comparison true on a NaN, a select or shuffle that moves the wrong
// lane): the plain build would then draw other frames than the vector build.
TEST(Wide, EveryOperationsTwoFormsAgreeLaneByLane) {
    for (std::size_t i = 0; i < COUNT; ++i) {
        for (std::size_t j = 0; j < COUNT; ++j) {
            const Lanes a = lanes_from(i), b = lanes_from(j + 5);
            const plain::F4 pa = plain_of(a), pb = plain_of(b);
            const sse::F4 sa = sse_of(a), sb = sse_of(b);
            const std::string where = text(a) + "/ " + text(b);

            const struct {
                const char* name;
                Lanes plain, sse;
                bool any_nan;
            } values[] = {
                {"+", of(pa + pb), of(sa + sb), true},
                {"-", of(pa - pb), of(sa - sb), true},
                {"*", of(pa * pb), of(sa * sb), true},
                {"/", of(pa / pb), of(sa / sb), true},
                {"sqrt", of(plain::sqrt(pa)), of(sse::sqrt(sa)), true},
                {"min", of(plain::min(pa, pb)), of(sse::min(sa, sb)), false},
                {"max", of(plain::max(pa, pb)), of(sse::max(sa, sb)), false},
                {"abs", of(plain::abs(pa)), of(sse::abs(sa)), false},
                {"copysign", of(plain::copysign(pa, pb)), of(sse::copysign(sa, sb)), false},
                {"select <", of(plain::select(pa < pb, pa, pb)), of(sse::select(sa < sb, sa, sb)), false},
                {"select >=", of(plain::select(pa >= pb, pb, pa)), of(sse::select(sa >= sb, sb, sa)), false},
                {"pair", of(plain::pair(a.v[0], a.v[1])), of(sse::pair(a.v[0], a.v[1])), false},
                {"load_pair", of(plain::load_pair(b.v + 2)), of(sse::load_pair(b.v + 2)), false},
                {"high_pair", of(plain::high_pair(pa)), of(sse::high_pair(sa)), false},
                {"interleave_low", of(plain::interleave_low(pa, pb)), of(sse::interleave_low(sa, sb)), false},
                {"interleave_high", of(plain::interleave_high(pa, pb)), of(sse::interleave_high(sa, sb)), false},
                {"set", of(plain::set(b.v[3], a.v[1], b.v[0], a.v[2])), of(sse::set(b.v[3], a.v[1], b.v[0], a.v[2])), false},
                {"splat", of(plain::splat(a.v[2])), of(sse::splat(a.v[2])), false},
            };
            for (const auto& v : values) ASSERT_TRUE(same(v.plain, v.sse, v.any_nan)) << v.name << " of " << where;

            const struct {
                const char* name;
                int plain, sse;
            } tests[] = {
                {"<", plain::bits(pa < pb), sse::bits(sa < sb)},
                {"<=", plain::bits(pa <= pb), sse::bits(sa <= sb)},
                {">", plain::bits(pa > pb), sse::bits(sa > sb)},
                {">=", plain::bits(pa >= pb), sse::bits(sa >= sb)},
                {"&", plain::bits((pa < pb) & (pa >= plain::splat(0.0f))), sse::bits((sa < sb) & (sa >= sse::splat(0.0f)))},
            };
            for (const auto& t : tests) ASSERT_EQ(t.plain, t.sse) << t.name << " of " << where;

            plain::F4 pe, po;
            sse::F4 se, so;
            plain::deinterleave(pa, pb, pe, po);
            sse::deinterleave(sa, sb, se, so);
            ASSERT_TRUE(same(of(pe), of(se), false) && same(of(po), of(so), false)) << "deinterleave of " << where;

            plain::F4 pr[4] = {pa, pb, plain_of(lanes_from(i + 1)), plain_of(lanes_from(j + 2))};
            sse::F4 sr[4] = {sa, sb, sse_of(lanes_from(i + 1)), sse_of(lanes_from(j + 2))};
            plain::transpose(pr[0], pr[1], pr[2], pr[3]);
            sse::transpose(sr[0], sr[1], sr[2], sr[3]);
            for (int r = 0; r < 4; ++r) ASSERT_TRUE(same(of(pr[r]), of(sr[r]), false)) << "transpose row " << r << " of " << where;

            float plain_pairs[4] = {}, sse_pairs[4] = {};
            plain::store_pair(plain_pairs, pa);
            plain::store_high_pair(plain_pairs + 2, pb);
            sse::store_pair(sse_pairs, sa);
            sse::store_high_pair(sse_pairs + 2, sb);
            ASSERT_EQ(std::memcmp(plain_pairs, sse_pairs, sizeof plain_pairs), 0) << "the two-float stores of " << where;
        }
    }
}

#endif

// Catches a lane form of the one clamp helper that parts from it on NaN, the infinities or the
// bounds themselves (the blades' growth and opacity go through it).
TEST(Wide, Clamp01IsTheClampHelperLaneByLane) {
    for (std::size_t i = 0; i < COUNT; ++i) {
        const Lanes a = lanes_from(i);
        float out[4];
        tx::wide::store(out, tx::wide::clamp01(tx::wide::load(a.v)));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(out[k]), std::bit_cast<std::uint32_t>(tx::clamp01(a.v[k]))) << a.v[k];
    }
}

// The lanes are where the code stores them: lane 0 first in memory, a pair in lanes 0 and 1.
// Catches a form whose set or pair puts its arguments in the other order.
TEST(Wide, LanesAreInMemoryOrder) {
    float out[4];
    tx::wide::store(out, tx::wide::set(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[3], 4.0f);
    tx::wide::store(out, tx::wide::interleave_high(tx::wide::set(1, 2, 3, 4), tx::wide::set(5, 6, 7, 8)));
    EXPECT_EQ(out[0], 3.0f);
    EXPECT_EQ(out[1], 7.0f);
    float pair[2];
    tx::wide::store_pair(pair, tx::wide::pair(9.0f, 10.0f));
    EXPECT_EQ(pair[0], 9.0f);
    EXPECT_EQ(pair[1], 10.0f);
    EXPECT_EQ(tx::wide::bits(tx::wide::set(1, -1, 1, -1) < tx::wide::splat(0.0f)), 0b1010);
}
