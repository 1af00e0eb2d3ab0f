// The Petalune world's shell data.
#pragma once

#include "shell/shell_row.h"
#include "worlds/petalune/row.h"

namespace petalune {

// Each entry holds a command id, the setting value it stands for and its text. Ids 80 to 82 run in
// step with values 0 to 2, and the same id range is bound to Intensity in COMMANDS.
inline constexpr tx::ChoiceItem AMOUNT_ITEMS[] = {{80, 0, "Light"}, {81, 1, "Normal"}, {82, 2, "Heavy"}};
// Listed in the order of the day, not of the values. The id is still 60 plus the value, so "Always
// dusk" is 64 for value 4.
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {63, 3, "Always dawn"}, {60, 0, "Always day"}, {64, 4, "Always dusk"},
    {61, 1, "Follow my clock (night after sunset)"}, {62, 2, "Always night (moon, lanterns, fireflies)"}};
inline constexpr tx::ChoiceItem LANTERN_ITEMS[] = {{90, 0, "Automatic (at night)"}, {91, 1, "Always on"}, {92, 2, "Off"}};
// The values are also the places in SPEEDS: "Lively" is id 22, value 2, and so the factor 1.6.
inline constexpr tx::ChoiceItem PACE_ITEMS[] = {{20, 0, "Calm"}, {21, 1, "Natural"}, {22, 2, "Lively"}};

// The ids here must agree with the commands that answer them: 16 to 19 and the ranges of the
// Amount, Paper lanterns and Pace menus are bound in COMMANDS below. The play entries come from
// PLAYS, with the play's id plus 100 as command id, so Gust is 101.
inline constexpr auto MENU = tx::menu_after_head(std::array{
    tx::plays_menu(),
    tx::setting_toggle(17, "Auto-play (random plays now and then)", Setting::Autoplay),
    tx::command_item(18, "Meet the ninjas…"),
    tx::separator(),
    tx::choice_menu("Amount", Setting::Intensity, AMOUNT_ITEMS),
    tx::choice_menu("Time of day", Setting::Time, TIME_ITEMS),
    tx::choice_menu("Paper lanterns", Setting::Lanterns, LANTERN_ITEMS),
    tx::setting_toggle(19, "Ninjas and masks", Setting::Ninjas),
    tx::choice_menu("Pace", Setting::Speed, PACE_ITEMS),
    tx::setting_toggle(16, "Save battery automatically", Setting::React),
    tx::setting_toggle(11, "Pause", Setting::Paused),
    tx::separator(),
    tx::command_item(12, "Blow everything off"),
    tx::separator(),
    tx::service_toggle(901, "Start with my computer", tx::CheckKind::Autostart),
    tx::separator(),
    tx::command_item(13, "Quit Petalune"),
});

// Beside the commands every shell has (commands.h).
inline constexpr auto COMMANDS = tx::with_play_commands<PLAYS>(std::array{
    tx::command(18, tx::CommandKind::Help),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::flip_command(19, Setting::Ninjas),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(80, 82, Setting::Intensity),
    tx::set_command(90, 92, Setting::Lanterns),
});

// Plain text with nothing filled in: the keys it names are set in PLAYS, so a change of hotkeys
// there has to be repeated here by hand.
inline constexpr tx::HelpRow HELP[] = {
    {tx::ALL_MODES, "Meet the ninjas",
     "Shinobi live on the tops of your windows and the taskbar. They run, sneak, leap between windows (sometimes "
     "with a flip), throw shuriken that stick into window frames, slice falling petals in two, meditate, and vanish "
     "in smoke.\n"
     "\n"
     "• Grab a ninja with the mouse and throw him. A quick poke startles him and he vanishes.\n"
     "• Oni, kitsune, tengu and hannya masks peek over the window tops. Come close and they jump out.\n"
     "• Sweep the pointer across a drift of petals to send them flying.\n"
     "• Hot keys Ctrl+Alt+Shift + 1…9 and 0 start the plays from anywhere.\n"
     "\n"
     "Clicks everywhere else pass straight through to the app underneath."},
};

// The drifts' depth is the fullest monitor's.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32},
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Max},
};

// In the order of SPEED_WORDS and PACE_ITEMS; a pace added or moved in one has to be added or
// moved in all three.
inline constexpr float SPEEDS[] = {0.6f, 1.0f, 1.6f};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.intro = {"Petalune", "Cherry blossoms, autumn maples, ninjas and temples for your desktop.", "",
                 {51, 13, 41}, {199, 92, 133}, {255, 140, 191}};
    // All five arguments are of the same type, so the order is what tells the roles apart; two
    // swapped slots would still compile.
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = tx::STANDARD_HOURS;
    row.menu = MENU;
    row.play_defs = PLAYS;
    // The submenu, the hotkeys and the play commands are all derived from PLAYS, so an edited
    // entry there reaches all three together.
    row.plays = tx::MENU_PLAYS<PLAYS>;
    row.play_tip = "Tip: grab a ninja with the mouse and throw him; poke a peeking mask";
    row.commands = COMMANDS;
    row.hotkeys = tx::PLAY_HOTKEYS<PLAYS>;
    row.help = HELP;
    row.status = STATUS;
    // The numbers in braces are places in the Status enum, and STATUS merges them in that same
    // order. With 5, 2, 9, 3 and 40 the lines read "Drifts 40% deep · 3 ninjas about" and "Gusts 5
    // · fly-pasts 2 · shuriken thrown 9". A counter put in the middle of the enum would shift the
    // ones after it here.
    row.status_lines = {"Drifts {4}% deep · {3} ninja{s3} about", "Gusts {0} · fly-pasts {1} · shuriken thrown {2}"};
    row.action = {tx::WorldActionKind::PlayEverywhere, play_id(Play::BlowEverythingOff)};
    return row;
}();

}  // namespace petalune
