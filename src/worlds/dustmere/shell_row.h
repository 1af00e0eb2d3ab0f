// The Dustmere world's shell data: three modes by the part of the day (row.h).
#pragma once

#include "shell/shell_row.h"
#include "worlds/dustmere/row.h"

namespace dustmere {

using day_part::Mode;
using day_part::BETWEEN;
using day_part::DAY;
using day_part::NIGHT;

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

// Beside the commands every shell has (commands.h).
inline constexpr auto COMMANDS = tx::with_play_commands<PLAYS>(std::array{
    tx::command(18, tx::CommandKind::Help),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(80, 82, Setting::Wind),
    tx::set_command(200, 208, Setting::Horses),
});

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
    row.play_defs = PLAYS;
    row.plays = tx::MENU_PLAYS<PLAYS>;
    row.play_tip =
        "Tip: rest the pointer by a horse, stroke it, or drag it along by the nose; throw a tumbleweed, knock the "
        "saloon doors";
    row.commands = COMMANDS;
    row.hotkeys = tx::PLAY_HOTKEYS<PLAYS>;
    row.help = HELP;
    row.status = STATUS;
    row.status_lines = {"Dustmere is running", "Standoffs {0} · brawls {1} · trains {2}"};
    row.action = {tx::WorldActionKind::PlayEverywhere, play_id(Play::BlowTheSandOff)};
    return row;
}();

}  // namespace dustmere
