// The Cindral world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/plays.h"
#include "base/world_registry.h"

namespace cindral {

// The setting slots, in the order the file is written.
enum class Setting : std::uint8_t {
    Speed = 0,     // lava speed: 0 natural, 1 fast, 2 demo
    Focus = 1,     // lava flows only while the user works
    Paused = 2,    // overlays cleared, worlds not stepped
    Pet = 3,       // companion: 0 none, 1 drake, 2 salamander, 3 both
    Wildlife = 4,  // fire bats and slimes
    Weather = 5,   // 0 automatic ash, 1 constant ashfall, 2 always clear
    Events = 6,    // surprise events
    Time = 7,      // 0 day, 1 follow the clock, 2 night, 3 dawn, 4 dusk
    React = 8,     // processor heat, sound, microphone and battery feed the world
    Autoplay = 9,  // automatic plays
};

// The plays, by the id World::play takes; PLAYS below says the rest of each. Id 11 is no play.
enum class Play : std::uint8_t {
    Gem = 1,
    Fireball = 2,
    Bubbles = 3,
    Laser = 4,         // 30 s of the laser dot, or off again while it runs
    FeedBats = 5,
    Embers = 6,
    Surprise = 7,
    Chase = 8,         // refuses without two creatures
    Party = 9,
    Fireworks = 10,
    Eruption = 12,
    MeteorShower = 13,
    CoolToStone = 14,
    Flood = 15,
    Marshmallow = 16,  // refuses without a creature or a spot beside it
};
inline constexpr std::uint8_t play_id(Play play) { return static_cast<std::uint8_t>(play); }
// The play of that id; none for 11 and outside 1..16.
inline constexpr std::optional<Play> play_of(std::uint32_t id) {
    if (id < 1 || id > 16 || id == 11) return std::nullopt;
    return static_cast<Play>(id);
}

// Each play once: its place in the "Play" submenu, its text, its hotkey (fifteen over the
// digits and F1..F5 in the submenu's order; F6..F10 start nothing), its needs and its
// auto-play weight, in the order auto-play lists its candidates (which draw starts which play
// follows it).
inline constexpr tx::PlayDef PLAYS[] = {
    tx::play(Play::Bubbles, 3, "Blow lava bubbles", 3, tx::NEEDS_NOTHING, 1),
    tx::play(Play::FeedBats, 5, "Feed the fire bats", 5, tx::NEEDS_NOTHING, 1),
    tx::play(Play::Embers, 6, "Scatter embers", 6, tx::NEEDS_NOTHING, 1),
    tx::play(Play::Party, 13, "Party!", 13, tx::NEEDS_NOTHING, 1),
    tx::play(Play::Eruption, 8, "Erupt a volcano!", 8, tx::NEEDS_NOTHING, 1),
    tx::play(Play::MeteorShower, 9, "Meteor shower", 9, tx::NEEDS_NOTHING, 1),
    tx::play(Play::Flood, 10, "Lava flood", 10, tx::NEEDS_NOTHING, 1),
    tx::play(Play::Gem, 1, "Toss a gem", 1, tx::NEEDS_CREATURE, 1),
    tx::play(Play::Fireball, 2, "Throw the fireball", 2, tx::NEEDS_CREATURE, 1),
    tx::play(Play::Laser, 4, "Laser pointer (30 s)", 4, tx::NEEDS_CREATURE, 1),
    tx::play(Play::Marshmallow, 7, "Roast a marshmallow", 7, tx::NEEDS_CREATURE | tx::NEEDS_ROOM | tx::NEEDS_STRICT, 1),
    tx::play(Play::Chase, 12, "Drake chases salamander (needs both)", 12, tx::NEEDS_TWO_CREATURES | tx::NEEDS_STRICT, 1),
    tx::play(Play::Fireworks, 14, "Fireworks", 14, tx::NEEDS_NIGHT, 1),
    tx::play(Play::Surprise, 15, "Surprise me!", 15, tx::NEEDS_NOTHING, 0),
    tx::play(Play::CoolToStone, 11, "Cool down to stone", 11, tx::NEEDS_NOTHING, 0),
};
// A pick every 90 to 200 s while the user has been away 8 s, never the same play twice; while
// auto-play is off the first comes 15 s after it is on again.
inline constexpr tx::AutoPlayRule AUTOPLAY{.first = 0.0f, .interval = 90.0f, .spread = 110.0f, .idle = 8.0f,
                                           .off_wait = 15.0f, .never_twice = true};

// The numbers of the tray's status line, as World::status reports them (each summed over the
// monitors): eruptions started, meteors due, lava spills, cinders the bats caught.
enum class Status : std::uint8_t { Eruptions, Meteors, Spills, BatCatches };

inline constexpr std::string_view SPEED_WORDS[] = {"natural", "fast", "demo"};

// A companion value that does not parse leaves the companion as it was.
inline constexpr tx::SettingKey SETTINGS_KEYS[] = {
    tx::setting_key("speed", tx::SettingKind::Word, Setting::Speed, 0, 2, 0, SPEED_WORDS),
    tx::setting_key("focus", tx::SettingKind::Flag, Setting::Focus, 1, 1, 0),
    tx::setting_key("paused", tx::SettingKind::Flag, Setting::Paused, 0, 1, 0),
    tx::setting_key("pet", tx::SettingKind::Number, Setting::Pet, 3, 3, 0, {}, tx::SettingFallback::Keep),
    tx::setting_key("wildlife", tx::SettingKind::Flag, Setting::Wildlife, 1, 1, 0),
    tx::setting_key("weather", tx::SettingKind::Number, Setting::Weather, 0, 2, 0),
    tx::setting_key("events", tx::SettingKind::Flag, Setting::Events, 1, 1, 0),
    tx::setting_key("time", tx::SettingKind::Number, Setting::Time, 0, 4, 0),
    tx::setting_key("react", tx::SettingKind::Flag, Setting::React, 1, 1, 0),
    tx::setting_key("autoplay", tx::SettingKind::Flag, Setting::Autoplay, 1, 1, 0),
};

inline constexpr tx::WorldRow ROW = [] {
    tx::WorldRow row = tx::world_row(tx::WorldKind::Cindral, "cindral", "cindral", "Cindral",
                                     "Lava, embers and a volcano under your windows.", "Cindral", "cindral.hlsl",
                                     tx::rgb(255, 122, 58), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, false});
    row.settings = SETTINGS_KEYS;
    return row;
}();

}  // namespace cindral
