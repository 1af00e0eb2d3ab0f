// Auto-play: now and then a world starts one of its plays by itself, while the user lets it.
// One mechanism for every world: the candidates come from its play table (base/plays.h: each
// play of weight w listed w times, in the order of `pick`), the timing from the rule beside
// its table (AutoPlayRule, base/plays.h), and the world adds only what is its own: its one "busy" test, which plays its
// scene allows now (a creature to play with, the night, the season) and its `play` switch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/plays.h"
#include "base/random.h"
#include "base/world_api.h"

namespace tx {

// The candidates in order: the table's index of each, a play of weight w w times.
template <const auto& TABLE>
inline constexpr auto AUTOPLAY_ORDER = [] {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const PlayDef& p : TABLE) n += p.weight;
        return n;
    }();
    std::array<std::uint8_t, count> out{};
    std::size_t n = 0;
    for (std::uint32_t rank = 0; rank < 256; ++rank)
        for (std::size_t i = 0; i < std::size(TABLE); ++i)
            if (TABLE[i].pick == rank)
                for (std::uint8_t k = 0; k < TABLE[i].weight; ++k) out[n++] = static_cast<std::uint8_t>(i);
    return out;
}();

// The plays auto-play may pick now, into `out` in order (a play of weight w w times): those of
// weight above 0 that `allows(play_def)` lets through, the last pick left out under never_twice.
// Their count, at most out.size().
template <const auto& TABLE, class Allows>
std::size_t autoplay_candidates(const AutoPlay& a, const AutoPlayRule& rule, Allows&& allows,
                                std::span<std::uint8_t> out) {
    std::size_t n = 0;
    for (const std::uint8_t i : AUTOPLAY_ORDER<TABLE>) {
        const PlayDef& p = TABLE[i];
        if (rule.never_twice && p.id == a.last) continue;
        if (allows(p) && n < out.size()) out[n++] = p.id;
    }
    return n;
}

// One frame of auto-play over `dt` seconds: `busy()` is the world's busy test,
// `allows(play_def)` whether its scene allows that play now, `play(id)` starts it.
template <const auto& TABLE, class Busy, class Allows, class Play>
void step_autoplay(AutoPlay& a, const AutoPlayRule& rule, const FrameInputs& in, Rng& rng, float dt, Busy&& busy,
                   Allows&& allows, Play&& play) {
    const bool idle_enough =
        rule.idle < 0.0f || (rule.idle_strict ? in.idle_secs > rule.idle : in.idle_secs >= rule.idle);
    const bool stands = rule.off_wait < 0.0f;
    if (stands) {
        if (!in.autoplay || !idle_enough || busy()) return;
    } else if (!in.autoplay) {
        a.timer = rule.off_wait;
        return;
    }
    a.timer -= dt;
    if (a.timer > 0.0f) return;
    a.timer = rule.interval + rule.spread * rng.next_f32();
    if (!stands && (!idle_enough || busy())) return;
    std::array<std::uint8_t, AUTOPLAY_ORDER<TABLE>.size()> list{};
    const std::size_t n = autoplay_candidates<TABLE>(a, rule, allows, list);
    if (n == 0) return;
    const std::uint8_t chosen = list[rng.index(n)];
    a.last = chosen;
    play(chosen);
}

}  // namespace tx
