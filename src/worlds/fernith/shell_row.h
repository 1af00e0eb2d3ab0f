// The Fernith world's shell data: its tray menu, plays, commands, hotkeys, status lines, pace
// and hour tables and its introduction.
#pragma once

#include "shell/shell_row.h"
#include "worlds/fernith/row.h"

namespace fernith {

inline constexpr tx::ChoiceItem WEATHER_ITEMS[] = {
    {50, 0, "Automatic (a storm now and then)"}, {51, 1, "Constant rain"}, {52, 2, "Always clear"}};
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {63, 3, "Always dawn"}, {60, 0, "Always day"}, {64, 4, "Always dusk"},
    {61, 1, "Follow my clock (night after sunset)"}, {62, 2, "Always night"}};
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

// In the order of the hotkeys. "New era (start over)" here is the NewEra play: the monitor under the
// pointer only, where the main menu's item restarts every monitor.
inline constexpr tx::PlayRow PLAYS[] = {
    {play_id(Play::TossFerns), "Toss some ferns"},
    {play_id(Play::DropMeat), "Drop a side of meat"},
    {play_id(Play::TRexRoars), "T. rex roars"},
    {play_id(Play::TRexVsTriceratops), "T. rex vs Triceratops"},
    {play_id(Play::Stampede), "Stampede"},
    {play_id(Play::PteranodonFlyover), "Pteranodon flyover"},
    {play_id(Play::LayClutch), "Lay a clutch of eggs"},
    {play_id(Play::HatchEggs), "Hatch the eggs now"},
    {play_id(Play::Storm), "Storm"},
    {play_id(Play::CallMeteor), "Call the meteor!"},
    {play_id(Play::NewEra), "New era (start over)"},
    {play_id(Play::SurpriseMe), "Surprise me!"},
};

// Beside the commands every shell has (commands.h). 101 to 117 and 200 to 240 take ids that no
// item shows.
inline constexpr tx::CommandEntry COMMANDS[] = {
    tx::flip_command(10, Setting::Focus),
    tx::flip_command(14, Setting::Wildlife),
    tx::flip_command(15, Setting::Events),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(50, 52, Setting::Weather),
    tx::play_commands(101, 117),
    tx::set_command(200, 240, Setting::Pet),
};

// Ctrl+Alt+Shift+1..0, F1 and F2 start the twelve plays in the order of the "Play" submenu;
// the hotkeys 13 to 20 start nothing.
inline constexpr tx::HotkeyRow HOTKEYS[] = {{1, 1}, {2, 2}, {3, 4}, {4, 6},  {5, 5},   {6, 10},
                                            {7, 7}, {8, 8}, {9, 9}, {10, 3}, {11, 12}, {12, 11}};

// By Status: the world's 32-bit counters, summed.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}};

inline constexpr float SPEEDS[] = {1.0f, 20.0f, 400.0f};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.intro = {"Fernith", "Dinosaurs, eggs, and exactly one meteor between you and a new era.",
                 "Ferns grow along your windows and the taskbar while dinosaurs graze, hunt, nest and hatch behind "
                 "them. Every so often a meteor ends the era and a brand-new one begins. It sits behind your windows "
                 "and never blocks a click.",
                 {8, 31, 31}, {51, 102, 56}, {51, 217, 191}};
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = tx::STANDARD_HOURS;
    row.menu = MENU;
    row.plays = PLAYS;
    row.play_tip = "Tip: click a dinosaur to make it call, or pick it up and drop it";
    row.commands = COMMANDS;
    row.hotkeys = HOTKEYS;
    row.status = STATUS;
    row.status_lines = {"Fernith is running", "Meteors {0} · hatched {1} · hunts {2} · climbs {3}"};
    row.action = {tx::WorldActionKind::Core};
    return row;
}();

}  // namespace fernith
