// The Dustmere world's shell data: three modes by the part of the day, which decide between
// "High noon" and "Campfire".
#pragma once

#include "shell/shell_row.h"
#include "worlds/dustmere/row.h"

namespace dustmere {

enum Mode : std::uint8_t { BETWEEN = 0, DAY = 1, NIGHT = 2 };
inline constexpr tx::ModeMask DAY_ONLY = tx::mode_bit(DAY);
inline constexpr tx::ModeMask NIGHT_ONLY = tx::mode_bit(NIGHT);
inline constexpr tx::ModeMask NOT_NIGHT = tx::mode_bit(BETWEEN) | tx::mode_bit(DAY);

// There is no item for 7 horses.
inline constexpr tx::ChoiceItem HORSE_ITEMS[] = {
    {200, 0, "None"},     {201, 1, "1 horse"},  {202, 2, "2 horses"}, {203, 3, "3 horses"},
    {204, 4, "4 horses"}, {205, 5, "5 horses"}, {206, 6, "6 horses"}, {208, 8, "8 horses"}};
inline constexpr tx::ChoiceItem WIND_ITEMS[] = {{80, 0, "Calm"}, {81, 1, "Breezy"}, {82, 2, "Strong"}};
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {64, 4, "Dawn"},     {60, 0, "Golden hour"}, {65, 5, "Sunset"},
    {61, 1, "High sun"}, {62, 2, "Night (stars, lamps, campfire)"}, {63, 3, "Follow my clock"}};
inline constexpr tx::ChoiceItem PACE_ITEMS[] = {{20, 0, "Calm"}, {21, 1, "Natural"}, {22, 2, "Lively"}};

inline constexpr auto MENU = tx::menu_after_head(std::array{
    tx::plays_menu(),
    tx::setting_toggle(17, "Auto-play (random plays)", Setting::Autoplay),
    tx::command_item(18, "How to play…"),
    tx::separator(),
    tx::choice_menu("Horses", Setting::Horses, HORSE_ITEMS),
    tx::choice_menu("Wind", Setting::Wind, WIND_ITEMS),
    tx::choice_menu("Time of day", Setting::Time, TIME_ITEMS),
    tx::choice_menu("Pace", Setting::Speed, PACE_ITEMS),
    tx::setting_toggle(16, "Save battery automatically", Setting::React),
    tx::setting_toggle(11, "Pause", Setting::Paused),
    tx::separator(),
    tx::command_item(12, "Blow the sand off"),
    tx::service_toggle(901, "Start with my computer", tx::CheckKind::Autostart),
    tx::separator(),
    tx::command_item(13, "Quit Dustmere"),
});

inline constexpr tx::PlayRow PLAYS[] = {
    {play_id(Play::MexicanStandoff), "Mexican standoff"},
    {play_id(Play::QuickDrawDuel), "Quick-draw duel"},
    {play_id(Play::SaloonBrawl), "Saloon brawl"},
    {play_id(Play::HorseStampede), "Horse stampede"},
    {play_id(Play::BisonHerd), "Bison herd"},
    {play_id(Play::HorseGoesMad), "Horse goes mad"},
    {play_id(Play::RiderFlees), "Rider flees the saloon"},
    {play_id(Play::Stagecoach), "Stagecoach"},
    {play_id(Play::SteamTrain), "Steam train"},
    {play_id(Play::HighNoon), "High noon", DAY_ONLY},
    {play_id(Play::Campfire), "Campfire", NIGHT_ONLY},
    {play_id(Play::Tumbleweeds), "Tumbleweeds"},
    {play_id(Play::DustDevil), "Dust devil"},
    {play_id(Play::Sandstorm), "Sandstorm"},
    {play_id(Play::GustOfWind), "Gust of wind"},
    {play_id(Play::NewScenery), "New scenery"},
    {play_id(Play::BlowTheSandOff), "Blow the sand off"},
    {play_id(Play::SurpriseMe), "Surprise me!"},
};

// Beside the commands every shell has (commands.h).
inline constexpr tx::CommandEntry COMMANDS[] = {
    tx::command(18, tx::CommandKind::Help),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(80, 82, Setting::Wind),
    tx::play_commands(101, 100 + LAST_PLAY),
    tx::set_command(200, 208, Setting::Horses),
};

// Ctrl+Alt+Shift+9 is the campfire at night and high noon otherwise; F8 and F9 are always
// high noon and the campfire, so those are the keys shown for them.
inline constexpr tx::HotkeyRow HOTKEYS[] = {
    {1, play_id(Play::MexicanStandoff)},     {2, play_id(Play::QuickDrawDuel)},
    {3, play_id(Play::SaloonBrawl)},         {4, play_id(Play::HorseStampede)},
    {5, play_id(Play::BisonHerd)},           {6, play_id(Play::HorseGoesMad)},
    {7, play_id(Play::Stagecoach)},          {8, play_id(Play::SteamTrain)},
    {9, play_id(Play::Campfire), NIGHT_ONLY}, {9, play_id(Play::HighNoon), NOT_NIGHT},
    {10, play_id(Play::SurpriseMe)},         {11, play_id(Play::Tumbleweeds)},
    {12, play_id(Play::DustDevil)},          {13, play_id(Play::Sandstorm)},
    {14, play_id(Play::GustOfWind)},         {15, play_id(Play::NewScenery)},
    {16, play_id(Play::BlowTheSandOff)},     {17, play_id(Play::RiderFlees)},
    {18, play_id(Play::HighNoon)},           {19, play_id(Play::Campfire)},
};

inline constexpr tx::HelpRow HELP[] = {
    {tx::ALL_MODES, "How to play",
     "Poke a horse and it rears. Grab a tumbleweed and throw it. Knock on the saloon doors and a tune drifts out.\n"
     "\n"
     "When a Mexican standoff starts, three gunmen square up in the street. Click one of them to make them draw, or "
     "wait for high noon and watch who walks away.\n"
     "\n"
     "Sand drifts onto your windows and the taskbar. Drag a window and it slides off; make a window narrower and the "
     "sand it can't hold is thrown to the ground. Brush the pointer through a drift to kick up dust.\n"
     "\n"
     "Some plays only suit the time of day: high noon by day, the campfire at night."},
};

// The part of the day is the first monitor's; with no monitor it is day.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::First, DAY},
};

inline constexpr float SPEEDS[] = {0.7f, 1.0f, 1.5f};
inline constexpr float HOURS[] = {17.8f, 12.5f, 23.0f, tx::HOUR_FROM_CLOCK, 6.4f, 18.3f};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.intro = {"Dustmere", "Saloon, standoffs, stampedes. This town ain't big enough for the both of you.",
                 "Your windows and the taskbar are the edges of a dusty frontier town. Sand drifts along them, "
                 "tumbleweeds roll through, vultures circle overhead and a saloon waits with its doors swinging. It "
                 "sits behind your windows and never blocks a click.",
                 {0x33, 0x12, 0x1A}, {0xA8, 0x52, 0x1F}, {0xFF, 0xCC, 0x4C}};
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = HOURS;
    row.mode = {3, static_cast<std::uint8_t>(Status::DayPart), {BETWEEN, DAY, NIGHT, BETWEEN}, BETWEEN};
    row.menu = MENU;
    row.plays = PLAYS;
    row.play_tip =
        "Tip: rest the pointer by a horse, stroke it, or drag it along by the nose; throw a tumbleweed, knock the "
        "saloon doors";
    row.commands = COMMANDS;
    row.hotkeys = HOTKEYS;
    row.help = HELP;
    row.status = STATUS;
    row.status_lines = {"Dustmere is running", "Standoffs {0} · brawls {1} · trains {2}"};
    row.action = {tx::WorldActionKind::PlayEverywhere, play_id(Play::BlowTheSandOff)};
    return row;
}();

}  // namespace dustmere
