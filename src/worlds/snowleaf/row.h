// The Snowleaf world's registry row: its names and its settings keys (its shell data is in
// shell_row.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/plays.h"
#include "base/world_registry.h"

namespace snowleaf {

// The setting slots, in the order the file is written.
enum class Setting : std::uint8_t {
    Speed = 0,      // the pace: 0 calm, 1 natural, 2 lively
    Paused = 1,     // overlays cleared, worlds not stepped
    Season = 2,     // 0 automatic, 1 autumn, 2 winter
    Xmas = 3,       // Christmas extras: 0 automatic (December only), 1 on, 2 off
    Intensity = 4,  // the amount of snow or leaves: 0 light, 1 normal, 2 heavy
    Events = 5,     // surprise events (no menu item)
    Autoplay = 6,   // random plays for the season
    Time = 7,       // 0 day, 1 follow the clock, 2 night, 3 dawn, 4 dusk
    React = 8,      // battery, sound, microphone and processor load feed the world
};

// The numbers of the tray's status line, as World::status reports them: three counters, the
// season in force (1 autumn, 2 winter) and whether Christmas is in force (0 or 1).
enum class Status : std::uint8_t { Gusts, FlyBys, ShootingStars, Season, Christmas };

// The automatic season of months 1..12, for the core and the shell alike: 2 winter (December to
// March), 1 autumn.
inline constexpr std::array<std::uint8_t, 12> MONTH_SEASON{2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 2};

// Whether the Christmas extras are on: the xmas setting 1, or 0 (automatic) in December.
inline constexpr bool christmas_in_force(std::uint8_t xmas_mode, std::uint8_t month) {
    return xmas_mode == 1 || (xmas_mode == 0 && month == 12);
}

// The plays, by the id World::play takes; PLAYS below says the rest of each.
enum class Play : std::uint8_t {
    Gust = 1,
    Storm = 2,          // blizzard in winter, leaf storm in autumn
    ShootingStar = 3,
    NewTree = 4,
    BlowOff = 6,
    Flyby = 7,          // Santa's sleigh in winter, geese in autumn
    Surprise = 9,
    Whirlwind = 10,
    Rain = 11,
    GoldenHour = 12,
    SquirrelDash = 13,
    Topple = 14,
    YetiMischief = 15,
};
inline constexpr std::uint32_t LAST_PLAY = 15;

inline constexpr std::uint8_t play_id(Play play) { return static_cast<std::uint8_t>(play); }

// The shell's two modes, by the season in force; a play's modes are its seasons (the mode bit
// of each is its Season code).
enum Mode : std::uint8_t { AUTUMN = 0, WINTER = 1 };
inline constexpr tx::ModeMask AUTUMN_ONLY = tx::mode_bit(AUTUMN);
inline constexpr tx::ModeMask WINTER_ONLY = tx::mode_bit(WINTER);

// Each play once, in the core's order: its place in the "Play" submenu (one list in menu order
// for both seasons), its text, its hotkey (the digit keys start other plays in winter and in
// autumn; the F keys start nothing), its seasons, its needs and its auto-play weight and place
// (the gust twice as likely as any other). A play of one season refuses in the other (STRICT),
// and every play refuses while a new season fades in.
inline constexpr std::uint8_t SEASONAL = tx::NEEDS_STRICT;
inline constexpr tx::PlayDef PLAYS[] = {
    tx::play(Play::Gust, 1, "Gust of wind", 1, tx::NEEDS_NOTHING, 2).picked(1),
    tx::play(Play::Storm, 2, {}, 2, tx::NEEDS_NOTHING, 1).labelled(AUTUMN, "Leaf storm").labelled(WINTER, "Blizzard").picked(2),
    // one shooting star at a time
    tx::play(Play::ShootingStar, 3, "Shooting star", 0, SEASONAL | tx::NEEDS_CALM, 1).only_in(WINTER_ONLY).key_in(WINTER, 3).picked(3),
    tx::play(Play::NewTree, 9, {}, 5, tx::NEEDS_NOTHING, 1).labelled(AUTUMN, "New maple tree").labelled(WINTER, "New tree").picked(5),
    tx::play(Play::BlowOff, 10, "Blow everything off", 9, tx::NEEDS_NOTHING, 0),
    // one flyer of a kind; the sleigh only at Christmas
    tx::play(Play::Flyby, 8, {}, 0, tx::NEEDS_CALM | tx::NEEDS_STRICT, 1)
        .labelled(AUTUMN, "Geese fly past").labelled(WINTER, "Santa's sleigh")
        .shown_while(tx::when_status(Status::Christmas), WINTER_ONLY)
        .key_in(AUTUMN, 8).key_in(WINTER, 4).picked(4),
    // refuses when its pick does
    tx::play(Play::Surprise, 13, "Surprise me!", 10, tx::NEEDS_CALM | tx::NEEDS_ROOM, 0),
    tx::play(Play::Whirlwind, 4, "Leaf whirlwind", 0, SEASONAL | tx::NEEDS_ROOM, 1).only_in(AUTUMN_ONLY).key_in(AUTUMN, 3).picked(6),
    tx::play(Play::Rain, 5, "Rain shower", 0, SEASONAL, 1).only_in(AUTUMN_ONLY).key_in(AUTUMN, 4).picked(7),
    tx::play(Play::GoldenHour, 6, "Golden hour", 0, SEASONAL, 1).only_in(AUTUMN_ONLY).key_in(AUTUMN, 6).picked(8),
    tx::play(Play::SquirrelDash, 7, "Squirrel dash", 0, SEASONAL | tx::NEEDS_ROOM, 1).only_in(AUTUMN_ONLY).key_in(AUTUMN, 7).picked(9),
    // a built snowman
    tx::play(Play::Topple, 11, "Topple the snowman", 0, SEASONAL | tx::NEEDS_SUBJECT, 0).only_in(WINTER_ONLY).key_in(WINTER, 6),
    tx::play(Play::YetiMischief, 12, "Yeti mischief", 0, SEASONAL | tx::NEEDS_ROOM, 1).only_in(WINTER_ONLY).key_in(WINTER, 7).picked(10),
};
// A pick every 35 to 95 s while the user has been away more than 4 s, the first after 40 s; the
// timer stands while auto-play is off, while a new season fades in and while the hand holds
// something.
inline constexpr tx::AutoPlayRule AUTOPLAY{.first = 40.0f, .interval = 35.0f, .spread = 60.0f, .idle = 4.0f,
                                           .idle_strict = true};

inline constexpr std::string_view SPEED_WORDS[] = {"calm", "natural", "lively"};

inline constexpr tx::SettingKey SETTINGS_KEYS[] = {
    tx::setting_key("speed", tx::SettingKind::Word, Setting::Speed, 1, 2, 1, SPEED_WORDS),
    tx::setting_key("paused", tx::SettingKind::Flag, Setting::Paused, 0, 1, 0),
    tx::setting_key("season", tx::SettingKind::Number, Setting::Season, 0, 2, 0),
    tx::setting_key("xmas", tx::SettingKind::Number, Setting::Xmas, 0, 2, 0),
    tx::setting_key("intensity", tx::SettingKind::Number, Setting::Intensity, 1, 2, 1),
    tx::setting_key("events", tx::SettingKind::Flag, Setting::Events, 1, 1, 0),
    tx::setting_key("autoplay", tx::SettingKind::Flag, Setting::Autoplay, 1, 1, 0),
    tx::setting_key("time", tx::SettingKind::Number, Setting::Time, 0, 4, 0),
    tx::setting_key("react", tx::SettingKind::Flag, Setting::React, 1, 1, 0),
};

inline constexpr tx::WorldRow ROW = [] {
    tx::WorldRow row = tx::world_row(tx::WorldKind::Snowleaf, "snowleaf", "snow-and-leaf", "Snowleaf",
                                     "Falling leaves and snow, branches in the corners.", "Snowleaf", "fernith.hlsl",
                                     tx::rgb(124, 196, 255), {}, true, tx::HoverRule{0.5f, 0.5f, 1.0 / 240.0, true});
    row.settings = SETTINGS_KEYS;
    return row;
}();

}  // namespace snowleaf
