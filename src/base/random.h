// The world cores' random generator: xorshift64* over a u64 state that each World keeps in
// its own field, so that every draw of a world comes from its one sequence.
#pragma once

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

}  // namespace tx
