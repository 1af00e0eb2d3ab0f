// A world's plays, named once: one table beside its registry row (src/worlds/<id>/row.h) with,
// per play, its number, its menu text in each mode, the modes it belongs to, its hotkeys, the
// needs under which it may refuse and its auto-play weight. The core's play table, the shell
// row's "Play" submenu, its hotkey rows and its play command ranges are derived from it, so no
// play number is typed anywhere else.
//
// Modes: a world shows one of up to MAX_MODES faces, chosen by one of its status numbers (a
// season, the part of the day); a world with one face has mode 0 only. Plays, menu rows,
// hotkeys and help rows carry a mask of the modes they belong to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tx {

inline constexpr std::size_t MAX_MODES = 3;
using ModeMask = std::uint8_t;
inline constexpr ModeMask ALL_MODES = (1u << MAX_MODES) - 1u;
constexpr ModeMask mode_bit(std::uint8_t mode) { return static_cast<ModeMask>(mode < MAX_MODES ? 1u << mode : 0u); }
constexpr bool in_mode(ModeMask mask, std::uint8_t mode) { return (mask & mode_bit(mode)) != 0; }
// The modes 0 .. count-1.
constexpr ModeMask modes_below(std::uint8_t count) {
    return static_cast<ModeMask>(count >= MAX_MODES ? ALL_MODES : (1u << count) - 1u);
}

// When a menu row or a play shows (in the modes of its mask).
enum class ConditionKind : std::uint8_t {
    Always,
    SettingOn,  // the setting byte `index` is not 0
    StatusOn,   // the status number `index` is not 0
};
struct Condition {
    ConditionKind kind = ConditionKind::Always;
    std::uint8_t index = 0;
    friend constexpr bool operator==(const Condition&, const Condition&) = default;
};
template <class Slot>
constexpr Condition when_setting(Slot slot) { return {ConditionKind::SettingOn, static_cast<std::uint8_t>(slot)}; }
template <class Number>
constexpr Condition when_status(Number number) { return {ConditionKind::StatusOn, static_cast<std::uint8_t>(number)}; }

// What a play needs to do anything useful (bits); auto-play picks only plays whose needs hold.
enum PlayNeed : std::uint8_t {
    NEEDS_NOTHING = 0,
    NEEDS_CREATURE = 1,       // at least one creature lives (a pet, a dinosaur)
    NEEDS_TWO_CREATURES = 2,  // two of them
    NEEDS_NIGHT = 4,          // it shows only at night
    NEEDS_ROOM = 8,           // it looks for a place on the desktop and refuses without one
    NEEDS_CALM = 16,          // it refuses while an event of the world's own is already under way
    NEEDS_SUBJECT = 32,       // it refuses without the things it acts on (eggs to hatch, say)
    NEEDS_HEADROOM = 64,      // it refuses once a population limit of the world is reached
    NEEDS_STRICT = 128,       // it refuses while its creature needs do not hold (without this
                              // bit a play starts anyway and only does less)
};
// The needs under which a play may refuse (the shell beeps); a play without them never does.
inline constexpr std::uint8_t MAY_REFUSE = NEEDS_ROOM | NEEDS_CALM | NEEDS_SUBJECT | NEEDS_HEADROOM | NEEDS_STRICT;

// What the core's play table says of a play (WorldCore::play_table), derived from its PlayDef.
struct PlayInfo {
    std::uint8_t id = 0;        // the number World::play takes
    bool autoplay = false;      // auto-play may start it
    std::uint8_t needs = NEEDS_NOTHING;
};

// One play of a world's table. The table's order is the core's play table's; the submenu and
// auto-play each keep their own order (`menu`, `pick`).
struct PlayDef {
    std::uint8_t id = 0;                            // the world's Play enumerator: what World::play takes
    std::uint8_t menu = 0;                          // its place in the "Play" submenu, 1 first; 0: no item
    std::string_view label{};                       // the item's text in each of its modes...
    // ...but where one of these is given (each spelled out: GCC 12 takes a read of an element
    // left to `{}` in a constant table for a write)
    std::array<std::string_view, MAX_MODES> mode_labels{std::string_view{}, std::string_view{}, std::string_view{}};
    ModeMask modes = ALL_MODES;                     // the modes it belongs to (snowleaf's seasons)
    Condition when{};                               // the item shows only while this holds...
    ModeMask when_modes = ALL_MODES;                // ...in these modes
    std::uint8_t key = 0;                           // play hotkey 1..20 in every mode; 0 none
    std::array<std::uint8_t, MAX_MODES> mode_keys{};  // a hotkey of its own in a mode; 0 none
    std::uint8_t needs = NEEDS_NOTHING;             // PlayNeed bits
    std::uint8_t weight = 0;                        // auto-play lists it this many times; 0 never
    std::uint8_t pick = 0;                          // auto-play's order, lowest first (ties: the table's)

    // The text of its item in the mode; empty when it shows none there.
    constexpr std::string_view label_in(std::uint8_t mode) const {
        if (menu == 0 || !in_mode(modes, mode)) return {};
        return mode < MAX_MODES && !mode_labels[mode].empty() ? mode_labels[mode] : label;
    }
    // The condition its item shows under in the mode.
    constexpr Condition when_in(std::uint8_t mode) const { return in_mode(when_modes, mode) ? when : Condition{}; }

    // The same play with one thing more, for the rows that differ by mode. Each copies the
    // record itself: clang cannot evaluate a member template taking the lambda in a constant
    // table.
    constexpr PlayDef only_in(ModeMask m) const {
        PlayDef p = *this;
        p.modes = m;
        return p;
    }
    constexpr PlayDef labelled(std::uint8_t mode, std::string_view text) const {
        PlayDef p = *this;
        p.mode_labels[mode] = text;
        return p;
    }
    constexpr PlayDef shown_while(Condition c, ModeMask m = ALL_MODES) const {
        PlayDef p = *this;
        p.when = c;
        p.when_modes = m;
        return p;
    }
    constexpr PlayDef key_in(std::uint8_t mode, std::uint8_t k) const {
        PlayDef p = *this;
        p.mode_keys[mode] = k;
        return p;
    }
    constexpr PlayDef picked(std::uint8_t rank) const {
        PlayDef p = *this;
        p.pick = rank;
        return p;
    }
};

// A play: its enumerator, its place in the submenu (0 none), its text, its hotkey in every
// mode (0 none), its needs and its auto-play weight (0 never).
template <class P>
constexpr PlayDef play(P id, std::uint8_t menu, std::string_view label, std::uint8_t key, std::uint8_t needs,
                       std::uint8_t weight) {
    PlayDef p;
    p.id = static_cast<std::uint8_t>(id);
    p.menu = menu;
    p.label = label;
    p.key = key;
    p.needs = needs;
    p.weight = weight;
    return p;
}

// How a world's auto-play keeps time. A pick draws the wait to the next one first
// (interval + spread * a draw of the world's generator), then one draw among the candidates;
// no candidate, no second draw.
struct AutoPlayRule {
    float first = 0.0f;        // s to the first pick once the world is made
    float interval = 30.0f;    // s, the shortest wait between picks
    float spread = 45.0f;      // s, the random part of the wait
    float idle = -1.0f;        // s the user must have been idle; below 0: no such test
    bool idle_strict = false;  // idle_secs must pass `idle` (not only reach it)
    // What the timer does while auto-play is off, the user is not idle long enough or the
    // world is busy: it stands (`off_wait` below 0), or, with `off_wait` at 0 or more, it runs
    // on and a pick that falls due then is let go, and while auto-play is off it is held at
    // `off_wait`.
    float off_wait = -1.0f;
    bool never_twice = false;  // never the play it picked last again
};

// A world's auto-play state: one member of its World.
struct AutoPlay {
    float timer = 0.0f;     // s to the next pick
    std::uint8_t last = 0;  // the play auto-play picked last (left out next under never_twice); 0 none yet

    static constexpr AutoPlay starting(const AutoPlayRule& rule) { return {rule.first, 0}; }
};

// The play of `id` in the table, or none.
constexpr const PlayDef* find_play(std::span<const PlayDef> table, std::uint32_t id) {
    for (const PlayDef& p : table)
        if (p.id == id) return &p;
    return nullptr;
}

// The modes play `id` belongs to; 0 for an id that is no play.
constexpr ModeMask play_modes(std::span<const PlayDef> table, std::uint32_t id) {
    const PlayDef* p = find_play(table, id);
    return p != nullptr ? p->modes : ModeMask{0};
}

// The core's play table of a world's table, in the table's order.
template <const auto& TABLE>
inline constexpr auto PLAY_INFOS = [] {
    std::array<PlayInfo, std::size(TABLE)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = {TABLE[i].id, TABLE[i].weight > 0, TABLE[i].needs};
    return out;
}();

}  // namespace tx
