// The Dustmere world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/world_registry.h"

namespace dustmere {

// The setting slots, in the order the file is written.
enum class Setting : std::uint8_t {
    Speed = 0,     // the pace: 0 calm, 1 natural, 2 lively
    Paused = 1,    // overlays cleared, worlds not stepped
    Horses = 2,    // 0..8
    Wind = 3,      // 0 calm, 1 breezy, 2 strong
    Autoplay = 4,  // plays start by themselves
    Time = 5,      // 0 golden hour, 1 high sun, 2 night, 3 follow the clock, 4 dawn, 5 sunset
    React = 6,     // sound, microphone, battery and processor load are sampled
};

// The plays, by the id World::play takes: the tray menu's, the hotkeys' and the play table's
// numbers, named here once.
enum class Play : std::uint8_t {
    GustOfWind = 1,
    Sandstorm = 2,
    DustDevil = 3,
    Tumbleweeds = 4,
    MexicanStandoff = 5,
    SaloonBrawl = 6,
    HorseStampede = 7,
    Stagecoach = 8,
    SteamTrain = 9,
    Campfire = 10,        // at night only
    HighNoon = 11,        // by day only
    SurpriseMe = 12,
    NewScenery = 13,
    BlowTheSandOff = 14,  // also the world action: every monitor's sand
    QuickDrawDuel = 15,
    BisonHerd = 16,
    HorseGoesMad = 17,
    RiderFlees = 18,
};
inline constexpr std::uint32_t FIRST_PLAY = 1, LAST_PLAY = 18;

inline constexpr std::uint8_t play_id(Play play) { return static_cast<std::uint8_t>(play); }

// The numbers of the tray's status line, as World::status reports them: three counters, and
// the part of the day by the world's hour (0 in between, 1 day, 2 night).
enum class Status : std::uint8_t { Standoffs, Brawls, Trains, DayPart };

inline constexpr std::string_view SPEED_WORDS[] = {"calm", "natural", "lively"};

// A number that does not parse gives the key's default, also after an earlier line set it.
inline constexpr tx::SettingKey SETTINGS_KEYS[] = {
    tx::setting_key("speed", tx::SettingKind::Word, Setting::Speed, 1, 2, 1, SPEED_WORDS),
    tx::setting_key("paused", tx::SettingKind::Flag, Setting::Paused, 0, 1, 0),
    tx::setting_key("horses", tx::SettingKind::Number, Setting::Horses, 3, 8, 3),
    tx::setting_key("wind", tx::SettingKind::Number, Setting::Wind, 1, 2, 1),
    tx::setting_key("autoplay", tx::SettingKind::Flag, Setting::Autoplay, 1, 1, 0),
    tx::setting_key("time", tx::SettingKind::Number, Setting::Time, 0, 5, 0),
    tx::setting_key("react", tx::SettingKind::Flag, Setting::React, 1, 1, 0),
};

inline constexpr tx::WorldRow ROW = [] {
    tx::WorldRow row = tx::world_row(tx::WorldKind::Dustmere, "dustmere", "dustmere", "Dustmere",
                                     "A dusty Wild West town on your desktop.", "Dustmere", "fernith.hlsl",
                                     tx::rgb(242, 166, 90), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, true});
    row.settings = SETTINGS_KEYS;
    return row;
}();

}  // namespace dustmere
