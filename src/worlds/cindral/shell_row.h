// The Cindral world's shell data: its tray menu, plays, commands, hotkeys, status lines, pace
// and hour tables, its world action and its introduction.
#pragma once

#include "shell/shell_row.h"
#include "worlds/cindral/row.h"

namespace cindral {

inline constexpr tx::ChoiceItem WEATHER_ITEMS[] = {
    {50, 0, "Automatic (ash now and then)"}, {51, 1, "Constant ashfall"}, {52, 2, "Always clear"}};
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {63, 3, "Always dawn"}, {60, 0, "Always day"}, {64, 4, "Always dusk"},
    {61, 1, "Follow my clock (night after sunset)"}, {62, 2, "Always night (glowing)"}};
inline constexpr tx::ChoiceItem SPEED_ITEMS[] = {
    {20, 0, "Natural (lava creeps in over a few hours)"}, {21, 1, "Fast (minutes)"}, {22, 2, "Demo (seconds)"}};
inline constexpr tx::ChoiceItem PET_ITEMS[] = {
    {33, 3, "Drake and salamander"}, {31, 1, "Drake"}, {32, 2, "Salamander"}, {30, 0, "None"}};

// The menu keeps the wildlife item's "slimes", which this world does not draw.
inline constexpr auto MENU = tx::menu_after_head(std::array{
    tx::plays_menu(),
    tx::choice_menu("Weather", Setting::Weather, WEATHER_ITEMS),
    tx::setting_toggle(15, "Surprise events", Setting::Events),
    tx::setting_toggle(17, "Auto-play (random activities)", Setting::Autoplay),
    tx::setting_toggle(16, "React to my PC (heat, music, calls, battery)", Setting::React),
    tx::choice_menu("Time of day", Setting::Time, TIME_ITEMS),
    tx::separator(),
    tx::choice_menu("Lava speed", Setting::Speed, SPEED_ITEMS),
    tx::setting_toggle(10, "Focus mode (flow only while I work)", Setting::Focus),
    tx::choice_menu("Companion", Setting::Pet, PET_ITEMS),
    tx::setting_toggle(14, "Fire bats & slimes", Setting::Wildlife),
    tx::setting_toggle(11, "Pause", Setting::Paused),
    tx::separator(),
    tx::command_item(12, "Cool & reset"),
    tx::service_toggle(901, "Start with my computer", tx::CheckKind::Autostart),
    tx::separator(),
    tx::command_item(13, "Quit Cindral"),
});

// Beside the commands every shell has (commands.h).
inline constexpr auto COMMANDS = tx::with_play_commands<PLAYS>(std::array{
    tx::flip_command(10, Setting::Focus),
    tx::flip_command(14, Setting::Wildlife),
    tx::flip_command(15, Setting::Events),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(30, 33, Setting::Pet),
    tx::set_command(50, 52, Setting::Weather),
});

// By Status: the world's 32-bit counters, summed over the monitors as they are.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}};

inline constexpr float SPEEDS[] = {1.0f, 20.0f, 400.0f};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    // The description is kept as it stands (slimes and all), though the home window does not
    // show it.
    row.intro = {"Cindral", "A volcano under your windows. A drake. A salamander. Questionable decisions.",
                 "Lava rises along the bottom of your screen and glows on the edges of your windows. A drake and a "
                 "salamander live in it, with fire bats and slimes for company. It sits behind your windows and "
                 "never blocks a click.",
                 {26, 5, 8}, {140, 31, 10}, {255, 97, 38}};
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = tx::STANDARD_HOURS;
    row.menu = MENU;
    row.play_defs = PLAYS;
    row.plays = tx::MENU_PLAYS<PLAYS>;
    row.play_tip = "Tip: grab the fireball and throw it, or click a creature";
    row.commands = COMMANDS;
    row.hotkeys = tx::PLAY_HOTKEYS<PLAYS>;
    row.status = STATUS;
    row.status_lines = {"Cindral is flowing", "Eruptions {0} · meteors {1} · spills {2} · bat catches {3}"};
    row.action = {tx::WorldActionKind::Core};
    return row;
}();

}  // namespace cindral
