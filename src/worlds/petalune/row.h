// The Petalune world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <string_view>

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
