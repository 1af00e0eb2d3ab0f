// The world cores' random generator: xorshift64* over a u64 state that each World keeps in
// its one `Rng`, so that every draw of a world comes from its one sequence. Every world draws
// through the same arithmetic; what differs is only which of the shapes below it asks for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tx {

inline constexpr std::uint64_t RNG_SEED_MIX = 0x9E3779B97F4A7C15ull;
inline constexpr std::uint64_t RNG_MULTIPLIER = 0x2545F4914F6CDD1Dull;

// The state a seed starts from; clearing the lowest bit before the XOR keeps it non-zero.
constexpr std::uint64_t rng_seed(std::uint64_t seed) { return (seed & ~std::uint64_t{1}) ^ RNG_SEED_MIX; }

// One 64-bit output; advances the state.
constexpr std::uint64_t rng_next_u64(std::uint64_t& state) {
    std::uint64_t s = state;
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    state = s;
    return s * RNG_MULTIPLIER;
}

// Uniform in [0, 1): the top 24 bits of one output times 2^-24 (never 1.0, can be 0.0).
constexpr float rng_next_f32(std::uint64_t& state) {
    return static_cast<float>(rng_next_u64(state) >> 40) * (1.0f / 16777216.0f);
}

// A world's generator. Each shape makes exactly one draw (one step of the state), whatever
// its arguments, so that a world's sequence does not depend on what it asked with.
struct Rng {
    std::uint64_t state = 0;

    static constexpr Rng seeded(std::uint64_t seed) { return Rng{rng_seed(seed)}; }

    constexpr std::uint64_t next_u64() { return rng_next_u64(state); }
    constexpr float next_f32() { return rng_next_f32(state); }  // [0, 1)
    // One xorshift step; the new state word itself (no product, no float).
    constexpr std::uint64_t next_state() {
        rng_next_u64(state);
        return state;
    }
    // A random index below n; 0 for n == 0.
    constexpr std::size_t index(std::size_t n) {
        const std::uint64_t v = next_u64();
        return n == 0 ? 0 : static_cast<std::size_t>(v % n);
    }
    // True with probability p.
    constexpr bool chance(float p) { return next_f32() < p; }
    // Uniform in [lo, hi) as lo + r (hi - lo).
    constexpr float range(float lo, float hi) { return lo + next_f32() * (hi - lo); }
    // +1 or -1, even odds.
    constexpr float side() { return next_f32() < 0.5f ? 1.0f : -1.0f; }

    friend constexpr bool operator==(const Rng&, const Rng&) = default;
};

}  // namespace tx
