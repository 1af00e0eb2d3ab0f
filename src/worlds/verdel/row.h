// The verdel world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/plays.h"
#include "base/world_registry.h"

namespace verdel {

// The setting slots, in the order the file is written.
enum class Setting : std::uint8_t {
    Speed = 0,     // 0 natural, 1 fast, 2 demo (speed factor 1, 20 or 400)
    Focus = 1,     // grow only while the user works
    Paused = 2,    // overlays cleared, worlds not stepped
    Pet = 3,       // 0 none, 1 dog, 2 cat, 3 dog and cat
    Wildlife = 4,  // bugs and birds
    Weather = 5,   // 0 automatic, 1 rain, 2 always clear
    Events = 6,    // surprise events
    Time = 7,      // 0 day, 1 follow the clock, 2 night, 3 dawn, 4 dusk
    React = 8,     // sound, microphone and battery feed the world
    Autoplay = 9,  // random activities
};

// The plays, by the id World::play takes; PLAYS below says the rest of each.
enum class Play : std::uint8_t {
    GiveTreat = 1,
    ThrowBall = 2,
    BlowBubbles = 3,
    Laser = 4,        // 30 s of the laser dot, or off again while it runs
    FeedBirds = 5,
    ScatterSeeds = 6,
    Surprise = 7,
    Chase = 8,        // the dog chases the cat
    Party = 9,
    Fireworks = 10,
    WindowRace = 11,  // the only play that can refuse
};
inline constexpr std::uint32_t FIRST_PLAY = 1, LAST_PLAY = 11;

inline constexpr std::uint8_t play_id(Play play) { return static_cast<std::uint8_t>(play); }
// The play of that id; none outside FIRST_PLAY..LAST_PLAY.
inline constexpr std::optional<Play> play_of(std::uint32_t id) {
    if (id < FIRST_PLAY || id > LAST_PLAY) return std::nullopt;
    return static_cast<Play>(id);
}

// Each play once: its place in the "Play" submenu, its text, its hotkey, its needs and its
// auto-play weight, in the order auto-play lists its candidates (which draw starts which play
// follows it). Ctrl+Alt+Shift+1..0 start the plays in the submenu's order; the F keys start
// nothing. The window race is started by its command id alone.
inline constexpr tx::PlayDef PLAYS[] = {
    tx::play(Play::BlowBubbles, 3, "Blow bubbles", 3, tx::NEEDS_NOTHING, 1),
    tx::play(Play::FeedBirds, 5, "Feed the birds", 5, tx::NEEDS_NOTHING, 1),
    tx::play(Play::ScatterSeeds, 6, "Scatter flower seeds", 6, tx::NEEDS_NOTHING, 1),
    tx::play(Play::Party, 8, "Party!", 8, tx::NEEDS_NOTHING, 1),
    tx::play(Play::GiveTreat, 1, "Give a treat", 1, tx::NEEDS_CREATURE, 1),
    tx::play(Play::ThrowBall, 2, "Throw the ball", 2, tx::NEEDS_CREATURE, 1),
    tx::play(Play::Laser, 4, "Laser pointer (30 s)", 4, tx::NEEDS_CREATURE, 1),
    tx::play(Play::Chase, 7, "Dog chases cat (needs both)", 7, tx::NEEDS_TWO_CREATURES, 1),
    tx::play(Play::Fireworks, 9, "Fireworks", 9, tx::NEEDS_NIGHT, 1),
    tx::play(Play::Surprise, 10, "Surprise me!", 10, tx::NEEDS_NOTHING, 0),
    tx::play(Play::WindowRace, 0, {}, 0, tx::NEEDS_TWO_CREATURES | tx::NEEDS_ROOM, 0),
};
static_assert(std::size(PLAYS) == LAST_PLAY - FIRST_PLAY + 1);
// A pick every 30 to 75 s, never the same play twice; while auto-play is off the first comes
// 15 s after it is on again.
inline constexpr tx::AutoPlayRule AUTOPLAY{.first = 0.0f, .interval = 30.0f, .spread = 45.0f, .off_wait = 15.0f,
                                           .never_twice = true};

// The numbers of the tray's status line, as World::status reports them: the blades and
// flowers on all surfaces, then the game counters; the streak is the largest over the
// monitors, the others are summed.
enum class Status : std::uint8_t { Blades, Flowers, Catches, Fetches, BubblesPopped, Scuffles, Streak };

inline constexpr std::string_view SPEED_WORDS[] = {"natural", "fast", "demo"};

inline constexpr tx::SettingKey SETTINGS_KEYS[] = {
    tx::setting_key("speed", tx::SettingKind::Word, Setting::Speed, 0, 2, 0, SPEED_WORDS),
    tx::setting_key("focus", tx::SettingKind::Flag, Setting::Focus, 1, 1, 0),
    tx::setting_key("paused", tx::SettingKind::Flag, Setting::Paused, 0, 1, 0),
    tx::setting_key("pet", tx::SettingKind::Number, Setting::Pet, 3, 3, 1),
    tx::setting_key("wildlife", tx::SettingKind::Flag, Setting::Wildlife, 1, 1, 0),
    tx::setting_key("weather", tx::SettingKind::Number, Setting::Weather, 0, 2, 0),
    tx::setting_key("events", tx::SettingKind::Flag, Setting::Events, 1, 1, 0),
    tx::setting_key("time", tx::SettingKind::Number, Setting::Time, 0, 4, 0),
    tx::setting_key("react", tx::SettingKind::Flag, Setting::React, 1, 1, 0),
    tx::setting_key("autoplay", tx::SettingKind::Flag, Setting::Autoplay, 1, 1, 0),
};

inline constexpr tx::WorldRow ROW = [] {
    tx::WorldRow row = tx::world_row(tx::WorldKind::Verdel, "verdel", "verdel", "Verdel",
                                     "Grass, flowers and a pet that lives on your desktop.", "Verdel", "grass.hlsl",
                                     tx::rgb(123, 214, 107), {"Verdel", "garden-{}.bin"}, false,
                                     tx::HoverRule{0.6f, 0.4f, 1.0 / 120.0, false});
    row.settings = SETTINGS_KEYS;
    return row;
}();

}  // namespace verdel
