// The Fernith world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/plays.h"
#include "base/world_registry.h"

namespace fernith {

// The setting slots, in the order the file is written.
enum class Setting : std::uint8_t {
    Speed = 0,     // dino speed: 0 natural, 1 fast, 2 demo (pace factor 1, 20 or 400)
    Focus = 1,     // ferns and young dinosaurs grow only while the user works
    Paused = 2,    // overlays cleared, worlds not stepped
    Pet = 3,       // the number of dinosaurs, 0..40
    Wildlife = 4,  // hunting and fights start by themselves
    Weather = 5,   // 0 automatic (a storm now and then), 1 constant rain, 2 always clear
    Events = 6,    // surprise events: automatic meteors and storms
    Time = 7,      // 0 day, 1 follow the clock, 2 night, 3 dawn, 4 dusk
    React = 8,     // sound, microphone, battery and processor load are sampled
    Autoplay = 9,  // random activities
};

// The plays, by the id World::play takes; PLAYS below says the rest of each.
enum class Play : std::uint8_t {
    TossFerns = 1,
    DropMeat = 2,
    CallMeteor = 3,
    TRexRoars = 4,
    Stampede = 5,
    TRexVsTriceratops = 6,
    LayClutch = 7,
    HatchEggs = 8,
    Storm = 9,
    PteranodonFlyover = 10,
    SurpriseMe = 11,
    NewEra = 12,  // this monitor only
};
inline constexpr std::uint32_t FIRST_PLAY = 1, LAST_PLAY = 12;

inline constexpr std::uint8_t play_id(Play play) { return static_cast<std::uint8_t>(play); }
// The play of that id; none outside FIRST_PLAY..LAST_PLAY.
inline constexpr std::optional<Play> play_of(std::uint32_t id) {
    if (id < FIRST_PLAY || id > LAST_PLAY) return std::nullopt;
    return static_cast<Play>(id);
}

// Each play once: its place in the "Play" submenu, its text, its hotkey (Ctrl+Alt+Shift+1..0,
// F1 and F2 in the submenu's order; the hotkeys 13 to 20 start nothing), its needs and its
// auto-play weight, in the core's order. "New era (start over)" here is the NewEra play: the
// monitor under the pointer only, where the main menu's item restarts every monitor.
inline constexpr tx::PlayDef PLAYS[] = {
    tx::play(Play::TossFerns, 1, "Toss some ferns", 1, tx::NEEDS_NOTHING, 1),
    tx::play(Play::DropMeat, 2, "Drop a side of meat", 2, tx::NEEDS_NOTHING, 1),
    tx::play(Play::CallMeteor, 10, "Call the meteor!", 10, tx::NEEDS_CALM, 0),
    tx::play(Play::TRexRoars, 3, "T. rex roars", 3, tx::NEEDS_ROOM | tx::NEEDS_HEADROOM, 1),
    tx::play(Play::Stampede, 5, "Stampede", 5, tx::NEEDS_NOTHING, 1),
    tx::play(Play::TRexVsTriceratops, 4, "T. rex vs Triceratops", 4, tx::NEEDS_ROOM | tx::NEEDS_HEADROOM, 1),
    tx::play(Play::LayClutch, 7, "Lay a clutch of eggs", 7, tx::NEEDS_ROOM | tx::NEEDS_HEADROOM, 1),
    tx::play(Play::HatchEggs, 8, "Hatch the eggs now", 8, tx::NEEDS_SUBJECT, 0),
    tx::play(Play::Storm, 9, "Storm", 9, tx::NEEDS_NOTHING, 1),
    tx::play(Play::PteranodonFlyover, 6, "Pteranodon flyover", 6, tx::NEEDS_HEADROOM, 1),
    tx::play(Play::SurpriseMe, 12, "Surprise me!", 12, tx::NEEDS_NOTHING, 0),
    tx::play(Play::NewEra, 11, "New era (start over)", 11, tx::NEEDS_NOTHING, 0),
};
// Now and then a play of its own while the user has been away 8 s: every 70 to 160 s, never
// the last one again; while auto-play is off the first comes 20 s after it is on again.
inline constexpr tx::AutoPlayRule AUTOPLAY{.first = 0.0f, .interval = 70.0f, .spread = 90.0f, .idle = 8.0f,
                                           .off_wait = 20.0f, .never_twice = true};

// The numbers of the tray's status line, as World::status reports them; each is summed over
// the monitors.
enum class Status : std::uint8_t { Meteors, Hatched, Hunts, Climbs };

inline constexpr std::string_view SPEED_WORDS[] = {"natural", "fast", "demo"};

// A dinosaur count that does not parse gives the default 9, also after an earlier line set it.
inline constexpr tx::SettingKey SETTINGS_KEYS[] = {
    tx::setting_key("speed", tx::SettingKind::Word, Setting::Speed, 0, 2, 0, SPEED_WORDS),
    tx::setting_key("focus", tx::SettingKind::Flag, Setting::Focus, 1, 1, 0),
    tx::setting_key("paused", tx::SettingKind::Flag, Setting::Paused, 0, 1, 0),
    tx::setting_key("pet", tx::SettingKind::Number, Setting::Pet, 9, 40, 9),
    tx::setting_key("wildlife", tx::SettingKind::Flag, Setting::Wildlife, 1, 1, 0),
    tx::setting_key("weather", tx::SettingKind::Number, Setting::Weather, 0, 2, 0),
    tx::setting_key("events", tx::SettingKind::Flag, Setting::Events, 1, 1, 0),
    tx::setting_key("time", tx::SettingKind::Number, Setting::Time, 0, 4, 0),
    tx::setting_key("react", tx::SettingKind::Flag, Setting::React, 1, 1, 0),
    tx::setting_key("autoplay", tx::SettingKind::Flag, Setting::Autoplay, 1, 1, 0),
};

inline constexpr tx::WorldRow ROW = [] {
    tx::WorldRow row = tx::world_row(tx::WorldKind::Fernith, "fernith", "fernith", "Fernith",
                                     "Dinosaurs, ferns and falling meteors.", "Fernith", "fernith.hlsl",
                                     tx::rgb(76, 208, 168), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, false});
    row.settings = SETTINGS_KEYS;
    return row;
}();

}  // namespace fernith
