// The Dustmere world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/plays.h"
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

// The plays, by the id World::play takes; PLAYS below says the rest of each.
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

// The shell's three modes, by the part of the day (Status::DayPart), which decide between
// "High noon" and "Campfire".
namespace day_part {
enum Mode : std::uint8_t { BETWEEN = 0, DAY = 1, NIGHT = 2 };
}
inline constexpr tx::ModeMask DAY_ONLY = tx::mode_bit(day_part::DAY);
inline constexpr tx::ModeMask NIGHT_ONLY = tx::mode_bit(day_part::NIGHT);

// Each play once, in the core's order: its place in the "Play" submenu, its text, its hotkey,
// its needs and its auto-play weight and place (gusts, standoffs and the rider twice).
// Ctrl+Alt+Shift+9 is the campfire at night and high noon otherwise; F8 and F9 are always high
// noon and the campfire, so those are the keys shown for them.
inline constexpr std::uint8_t SCENE = tx::NEEDS_CALM | tx::NEEDS_SUBJECT | tx::NEEDS_HEADROOM;
inline constexpr tx::PlayDef PLAYS[] = {
    tx::play(Play::GustOfWind, 15, "Gust of wind", 14, tx::NEEDS_NOTHING, 2).picked(1),
    tx::play(Play::Sandstorm, 14, "Sandstorm", 13, tx::NEEDS_NOTHING, 1).picked(10),
    tx::play(Play::DustDevil, 13, "Dust devil", 12, tx::NEEDS_NOTHING, 1).picked(2),
    tx::play(Play::Tumbleweeds, 12, "Tumbleweeds", 11, tx::NEEDS_NOTHING, 1).picked(3),
    tx::play(Play::MexicanStandoff, 1, "Mexican standoff", 1, tx::NEEDS_CALM | tx::NEEDS_ROOM | tx::NEEDS_HEADROOM, 2)
        .picked(7),
    tx::play(Play::SaloonBrawl, 3, "Saloon brawl", 3, SCENE, 1).picked(9),
    tx::play(Play::HorseStampede, 4, "Horse stampede", 4, tx::NEEDS_NOTHING, 1).picked(4),
    tx::play(Play::Stagecoach, 8, "Stagecoach", 7, tx::NEEDS_CALM, 1).picked(5),
    tx::play(Play::SteamTrain, 9, "Steam train", 8, tx::NEEDS_CALM, 1).picked(6),
    tx::play(Play::Campfire, 11, "Campfire", 19, tx::NEEDS_NIGHT | tx::NEEDS_ROOM | tx::NEEDS_CALM, 1)
        .only_in(NIGHT_ONLY).key_in(day_part::NIGHT, 9).picked(12),
    // by day only
    tx::play(Play::HighNoon, 10, "High noon", 18, tx::NEEDS_STRICT, 1)
        .only_in(DAY_ONLY).key_in(day_part::BETWEEN, 9).key_in(day_part::DAY, 9).picked(11),
    tx::play(Play::SurpriseMe, 18, "Surprise me!", 10, tx::NEEDS_STRICT, 0),  // as its pick
    tx::play(Play::NewScenery, 16, "New scenery", 15, tx::NEEDS_NOTHING, 0),
    tx::play(Play::BlowTheSandOff, 17, "Blow the sand off", 16, tx::NEEDS_NOTHING, 0),
    tx::play(Play::QuickDrawDuel, 2, "Quick-draw duel", 2, tx::NEEDS_CALM | tx::NEEDS_ROOM | tx::NEEDS_HEADROOM, 1)
        .picked(8),
    tx::play(Play::BisonHerd, 5, "Bison herd", 5, tx::NEEDS_CALM, 1).picked(13),
    tx::play(Play::HorseGoesMad, 6, "Horse goes mad", 6, SCENE, 1).picked(14),
    tx::play(Play::RiderFlees, 7, "Rider flees the saloon", 17, SCENE, 2).picked(15),
};
// A pick every 30 to 85 s while the user has been away 4 s, the first after 45 s; the timer
// stands while auto-play is off and while a standoff or a brawl holds the street or the
// pointer holds something.
inline constexpr tx::AutoPlayRule AUTOPLAY{.first = 45.0f, .interval = 30.0f, .spread = 55.0f, .idle = 4.0f};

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
