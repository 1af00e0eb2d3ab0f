// The Fernith world's shell data: its tray menu, plays, commands, hotkeys, status lines, pace
// and hour tables and its introduction.
#pragma once

#include "shell/shell_row.h"
#include "worlds/fernith/row.h"

namespace fernith {

// Each item is a command id, the value it stands for and its text. The ids must stay in step with
// the set_command ranges in COMMANDS: 51 is the second of 50 to 52 and so sets 1, constant rain.
inline constexpr tx::ChoiceItem WEATHER_ITEMS[] = {
    {50, 0, "Automatic (a storm now and then)"}, {51, 1, "Constant rain"}, {52, 2, "Always clear"}};
// Listed in the order of the day, not of the values: each id is 60 plus its Setting::Time value,
// so moving a line is harmless but renumbering one is not.
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {63, 3, "Always dawn"}, {60, 0, "Always day"}, {64, 4, "Always dusk"},
    {61, 1, "Follow my clock (night after sunset)"}, {62, 2, "Always night"}};
// The value is also the place in SPEEDS and in SPEED_WORDS: command 22 sets 2, which is the factor
// 400 and the word "demo".
inline constexpr tx::ChoiceItem SPEED_ITEMS[] = {
    {20, 0, "Natural (plants and young dinosaurs grow in real time)"}, {21, 1, "Fast (minutes)"},
    {22, 2, "Demo (seconds)"}};
// The default count 9 has no item (nor have the other counts the commands 200 to 240 set).
inline constexpr tx::ChoiceItem DINO_ITEMS[] = {
    {200, 0, "None"},           {202, 2, "2 dinosaurs"},   {203, 3, "3 dinosaurs"},   {204, 4, "4 dinosaurs"},
    {205, 5, "5 dinosaurs"},    {206, 6, "6 dinosaurs"},   {208, 8, "8 dinosaurs"},   {210, 10, "10 dinosaurs"},
    {212, 12, "12 dinosaurs"},  {215, 15, "15 dinosaurs"}, {220, 20, "20 dinosaurs"}, {225, 25, "25 dinosaurs"},
    {230, 30, "30 dinosaurs"},  {240, 40, "40 dinosaurs"}};

// The world has no flow: focus mode stops the growth of the ferns and the young dinosaurs.
inline constexpr auto MENU = tx::menu_after_head(std::array{
    tx::plays_menu(),
    tx::choice_menu("Weather", Setting::Weather, WEATHER_ITEMS),
    tx::setting_toggle(15, "Surprise events", Setting::Events),
    tx::setting_toggle(17, "Auto-play (random activities)", Setting::Autoplay),
    tx::setting_toggle(16, "React to my PC (heat, music, calls, battery)", Setting::React),
    tx::choice_menu("Time of day", Setting::Time, TIME_ITEMS),
    tx::separator(),
    tx::choice_menu("Dino speed", Setting::Speed, SPEED_ITEMS),
    tx::setting_toggle(10, "Focus mode (grow only while I work)", Setting::Focus),
    tx::choice_menu("Number of dinosaurs", Setting::Pet, DINO_ITEMS),
    tx::setting_toggle(14, "Hunting & fights", Setting::Wildlife),
    tx::setting_toggle(11, "Pause", Setting::Paused),
    tx::separator(),
    tx::command_item(12, "New era (start over)"),
    tx::service_toggle(901, "Start with my computer", tx::CheckKind::Autostart),
    tx::separator(),
    tx::command_item(13, "Quit Fernith"),
});

// Beside the commands every shell has (commands.h). 200 to 240 take ids that no item shows.
inline constexpr auto COMMANDS = tx::with_play_commands<PLAYS>(std::array{
    tx::flip_command(10, Setting::Focus),
    tx::flip_command(14, Setting::Wildlife),
    tx::flip_command(15, Setting::Events),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(50, 52, Setting::Weather),
    tx::set_command(200, 240, Setting::Pet),
});

// By Status: the world's 32-bit counters, summed.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}};

// World::step multiplies only the growth time by the pace; motion, weather and the meteor keep
// real time. In dry weather a fern needs 300 s of growth from nothing to full size, so 300 s at
// factor 1, 15 s at 20 and 0.75 s at 400.
inline constexpr float SPEEDS[] = {1.0f, 20.0f, 400.0f};

// Gathers the tables above into the one constant the shell reads. The play list, menu plays and
// hotkeys all come from PLAYS, as the play commands in COMMANDS do, so a play is changed there and
// not here.
inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.intro = {"Fernith", "Dinosaurs, eggs, and exactly one meteor between you and a new era.",
                 "Ferns grow along your windows and the taskbar while dinosaurs graze, hunt, nest and hatch behind "
                 "them. Every so often a meteor ends the era and a brand-new one begins. It sits behind your windows "
                 "and never blocks a click.",
                 {8, 31, 31}, {51, 102, 56}, {51, 217, 191}};
    // The arguments are told apart by position alone, and all are Setting values, so two swapped
    // ones would still compile.
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = tx::STANDARD_HOURS;
    row.menu = MENU;
    row.play_defs = PLAYS;
    row.plays = tx::MENU_PLAYS<PLAYS>;
    // The wording follows pointer_up: a release after at most two moves makes the dinosaur call, a
    // longer drag drops or throws it.
    row.play_tip = "Tip: click a dinosaur to make it call, or pick it up and drop it";
    row.commands = COMMANDS;
    row.hotkeys = tx::PLAY_HOTKEYS<PLAYS>;
    row.status = STATUS;
    // The numbers in braces count through STATUS in the order of the Status enum, so {2} is Hunts;
    // a change to that order must be made here as well.
    row.status_lines = {"Fernith is running", "Meteors {0} · hatched {1} · hunts {2} · climbs {3}"};
    row.action = {tx::WorldActionKind::Core};
    return row;
}();

}  // namespace fernith
