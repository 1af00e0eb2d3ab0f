// The Petalune world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/plays.h"
#include "base/world_registry.h"

namespace petalune {

// The setting slots, in the order the file is written.
enum class Setting : std::uint8_t {
    Speed = 0,      // the pace: 0 calm, 1 natural, 2 lively
    Paused = 1,     // overlays cleared, worlds not stepped
    Intensity = 2,  // the amount of petals: 0 light, 1 normal, 2 heavy
    Lanterns = 3,   // paper lanterns: 0 automatic at night, 1 always on, 2 off
    Ninjas = 4,     // ninjas and masks; off only for the value "0"
    Autoplay = 5,   // random plays now and then
    Time = 6,       // 0 day, 1 follow the clock, 2 night, 3 dawn, 4 dusk
    React = 7,      // the microphone feeds the world
};

// The numbers of the tray's status lines, as World::status reports them: three counters, the
// ninjas about and the petal drifts' depth in percent of the pile cap (0..100).
enum class Status : std::uint8_t { Gusts, FlyPasts, ShurikenThrown, Ninjas, DriftPercent };

// The plays, by the id World::play takes: the tray menu's (its command id minus 100), the
// hotkeys' and the play table's numbers, named here once.
enum class Play : std::uint8_t {
    Gust = 1,
    PetalStorm = 2,
    NinjaDropIn = 3,
    ShurikenVolley = 4,
    SmokeBomb = 5,
    MaskPeek = 6,
    MaskParade = 7,
    PaperCranes = 8,
    BlowEverythingOff = 9,
    SurpriseMe = 10,
    NewTemple = 11,
    SkyLanterns = 12,
    NinjaDuel = 13,
};
inline constexpr std::uint8_t play_id(Play p) { return static_cast<std::uint8_t>(p); }
inline constexpr std::uint32_t FIRST_PLAY = play_id(Play::Gust), LAST_PLAY = play_id(Play::NinjaDuel);

// Each play once, in the core's order: its place in the "Play" submenu, its text, its hotkey
// (Ctrl+Alt+Shift with 1..9, 0, then F1..F3), its needs and its auto-play weight and place (a
// play listed twice is twice as likely). The ninja plays leave the menu while the ninjas are
// off (their hotkeys still ask for them, and the world refuses).
inline constexpr std::uint8_t NINJA_REFUSALS = tx::NEEDS_STRICT | tx::NEEDS_ROOM;
inline constexpr tx::Condition NINJAS_ON = tx::when_setting(Setting::Ninjas);
inline constexpr tx::PlayDef PLAYS[] = {
    tx::play(Play::Gust, 1, "Gust of wind", 1, tx::NEEDS_NOTHING, 2).picked(1),
    tx::play(Play::PetalStorm, 2, "Petal storm", 2, tx::NEEDS_NOTHING, 1).picked(2),
    tx::play(Play::NinjaDropIn, 3, "A ninja drops in and attacks", 3, NINJA_REFUSALS | tx::NEEDS_HEADROOM, 0)
        .shown_while(NINJAS_ON),
    tx::play(Play::ShurikenVolley, 4, "Shuriken volley", 4, NINJA_REFUSALS | tx::NEEDS_CALM, 2).shown_while(NINJAS_ON).picked(4),
    tx::play(Play::SmokeBomb, 5, "Smoke bomb", 5, NINJA_REFUSALS | tx::NEEDS_CALM, 1).shown_while(NINJAS_ON).picked(5),
    tx::play(Play::MaskPeek, 6, "Oni mask peeks out", 6, NINJA_REFUSALS | tx::NEEDS_HEADROOM, 2).shown_while(NINJAS_ON).picked(6),
    tx::play(Play::MaskParade, 7, "Mask parade", 7, tx::NEEDS_STRICT | tx::NEEDS_CALM, 1).shown_while(NINJAS_ON).picked(7),
    tx::play(Play::PaperCranes, 8, "Paper cranes", 8, tx::NEEDS_CALM, 1).picked(3),
    tx::play(Play::BlowEverythingOff, 12, "Blow everything off", 9, tx::NEEDS_NOTHING, 0),
    tx::play(Play::SurpriseMe, 13, "Surprise me!", 10, tx::NEEDS_STRICT, 0),
    tx::play(Play::NewTemple, 11, "New temple", 13, tx::NEEDS_NOTHING, 0),
    tx::play(Play::SkyLanterns, 10, "Sky lanterns", 12, tx::NEEDS_NIGHT | tx::NEEDS_HEADROOM, 1).picked(9),
    tx::play(Play::NinjaDuel, 9, "Ninja duel", 11, NINJA_REFUSALS | tx::NEEDS_HEADROOM | tx::NEEDS_CALM, 1)
        .shown_while(NINJAS_ON).picked(8),
};
// Automatic plays while the user has been away more than 4 s, every 30 to 85 s, the first after
// 40 s; the timer stands while auto-play is off and while the scene fades in. The plays shown
// only with the ninjas on are picked only then.
inline constexpr tx::AutoPlayRule AUTOPLAY{.first = 40.0f, .interval = 30.0f, .spread = 55.0f, .idle = 4.0f,
                                           .idle_strict = true};

inline constexpr std::string_view SPEED_WORDS[] = {"calm", "natural", "lively"};

inline constexpr tx::SettingKey SETTINGS_KEYS[] = {
    tx::setting_key("speed", tx::SettingKind::Word, Setting::Speed, 1, 2, 1, SPEED_WORDS),
    tx::setting_key("paused", tx::SettingKind::Flag, Setting::Paused, 0, 1, 0),
    tx::setting_key("intensity", tx::SettingKind::Number, Setting::Intensity, 1, 2, 1),
    tx::setting_key("lanterns", tx::SettingKind::Number, Setting::Lanterns, 0, 2, 0),
    tx::setting_key("ninjas", tx::SettingKind::Flag, Setting::Ninjas, 1, 1, 1),
    tx::setting_key("autoplay", tx::SettingKind::Flag, Setting::Autoplay, 1, 1, 0),
    tx::setting_key("time", tx::SettingKind::Number, Setting::Time, 0, 4, 0),
    tx::setting_key("react", tx::SettingKind::Flag, Setting::React, 1, 1, 0),
};

inline constexpr tx::WorldRow ROW = [] {
    tx::WorldRow row = tx::world_row(tx::WorldKind::Petalune, "petalune", "petalune", "Petalune",
                                     "Cherry blossoms, ninjas and quiet temples.", "Petalune", "fernith.hlsl",
                                     tx::rgb(255, 140, 191), {}, false, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, true});
    row.settings = SETTINGS_KEYS;
    return row;
}();

}  // namespace petalune
