// A world's settings as the shell keeps them: one byte per key, in slots the world names with
// an enum of its own, and the schema that says how each key is read from and written to the
// world's settings.txt. The schema is data in the world's row file; the reading and writing
// rules are the shell's, the same for every world (support/settings_file.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tx {

inline constexpr std::size_t MAX_SETTINGS = 16;

// The setting bytes of one world, indexed by the world's own key enum (any enum whose values
// are below MAX_SETTINGS). Slots the world does not use stay 0.
struct SettingValues {
    std::array<std::uint8_t, MAX_SETTINGS> bytes{};

    template <class Key>
    constexpr std::uint8_t& operator[](Key key) {
        return bytes[static_cast<std::size_t>(key)];
    }
    template <class Key>
    constexpr std::uint8_t operator[](Key key) const {
        return bytes[static_cast<std::size_t>(key)];
    }
    // The byte of a slot given as a number (0 past the end).
    constexpr std::uint8_t at(std::size_t slot) const { return slot < MAX_SETTINGS ? bytes[slot] : 0; }
    friend constexpr bool operator==(const SettingValues&, const SettingValues&) = default;
};

enum class SettingKind : std::uint8_t {
    Flag,    // "1" gives 1 and "0" gives 0 (each the single character); anything else the fallback
    Number,  // decimal 0..255 with an optional "+", lowered to max; anything else the fallback
    Word,    // one of `words` (its index); anything else the fallback
};

// What a line whose value does not parse gives its key.
enum class SettingFallback : std::uint8_t {
    Constant,  // the key's `fallback` value
    Keep,      // the value the key had before the line (its initial value or an earlier line's)
};

struct SettingKey {
    std::string_view key;  // case-sensitive, matched untrimmed
    SettingKind kind = SettingKind::Flag;
    std::uint8_t slot = 0;      // index into SettingValues
    std::uint8_t initial = 0;   // value when the file does not set the key
    std::uint8_t max = 1;       // Number: the largest value kept
    std::uint8_t fallback = 0;  // value for a line whose value does not parse (Constant)
    std::span<const std::string_view> words = {};  // Word: words[i] is value i
    SettingFallback fallback_kind = SettingFallback::Constant;
};

// A key of a world's schema, its slot named by the world's own enum.
template <class Slot>
constexpr SettingKey setting_key(std::string_view key, SettingKind kind, Slot slot, std::uint8_t initial,
                                 std::uint8_t max, std::uint8_t fallback, std::span<const std::string_view> words = {},
                                 SettingFallback fallback_kind = SettingFallback::Constant) {
    return {key, kind, static_cast<std::uint8_t>(slot), initial, max, fallback, words, fallback_kind};
}

// The initial value of every key; unused slots 0. What a world holds before the shell's first
// inputs, and what a settings file that sets nothing reads as.
constexpr SettingValues initial_settings(std::span<const SettingKey> keys) {
    SettingValues values;
    for (const SettingKey& k : keys)
        if (k.slot < MAX_SETTINGS) values.bytes[k.slot] = k.initial;
    return values;
}

}  // namespace tx
