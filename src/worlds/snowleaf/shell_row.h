// The Snowleaf world's shell data: two modes, autumn and winter, by the season in force.
#pragma once

#include "shell/shell_row.h"
#include "worlds/snowleaf/row.h"

namespace snowleaf {


// Each entry is a command id, a setting value and a text. The ids run in step with the values, 70
// for 0 up to 72 for 2, and COMMANDS covers them as one range, so a new choice needs both changed.
// World::apply_settings reads the value: 1 and 2 force that season, 0 goes by MONTH_SEASON.
inline constexpr tx::ChoiceItem SEASON_ITEMS[] = {
    {70, 0, "Automatic (winter December to March, autumn otherwise)"},
    {71, 1, "Autumn: falling leaves"},
    {72, 2, "Winter: snow and Christmas lights"}};
inline constexpr tx::ChoiceItem AMOUNT_ITEMS[] = {{80, 0, "Light"}, {81, 1, "Normal"}, {82, 2, "Heavy"}};
// These are the modes christmas_in_force tests: 0 holds in month 12 alone, 1 in any month, 2 in
// none.
inline constexpr tx::ChoiceItem XMAS_ITEMS[] = {
    {90, 0, "Automatic (December only)"}, {91, 1, "On (lights, decorated tree, Santa)"}, {92, 2, "Off (plain winter)"}};
// Listed by the hour rather than by value; the id is still 60 plus the value, so dawn is 63 for 3.
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {63, 3, "Always dawn"}, {60, 0, "Always day"}, {64, 4, "Always dusk"},
    {61, 1, "Follow my clock (night after sunset)"}, {62, 2, "Always night (aurora, stars, harvest moon)"}};
// Values 0 to 2 in the order of SPEED_WORDS and SPEEDS; the three lists must stay in step.
inline constexpr tx::ChoiceItem PACE_ITEMS[] = {{20, 0, "Calm"}, {21, 1, "Natural"}, {22, 2, "Lively"}};

// Command 95 stands here twice, once under each season's mask, so the item names the help that
// fits the season in force. Toggles 16 and 17 use the ids that COMMANDS flips, and the two must
// agree. Setting::Events can be flipped by command 15 but has no row here.
inline constexpr auto MENU = tx::menu_after_head(std::array{
    tx::plays_menu(),
    tx::setting_toggle(17, "Auto-play (random plays for the season)", Setting::Autoplay),
    tx::choice_menu("Season (pick one)", Setting::Season, SEASON_ITEMS),
    tx::choice_menu("Amount", Setting::Intensity, AMOUNT_ITEMS),
    tx::command_item(95, "How to move the leaves…", AUTUMN_ONLY),
    tx::command_item(95, "How to build a snowman…", WINTER_ONLY),
    tx::choice_menu("Christmas extras", Setting::Xmas, XMAS_ITEMS, WINTER_ONLY),
    tx::setting_toggle(16, "Save battery automatically", Setting::React),
    tx::choice_menu("Time of day", Setting::Time, TIME_ITEMS),
    tx::separator(),
    tx::choice_menu("Pace", Setting::Speed, PACE_ITEMS),
    tx::setting_toggle(11, "Pause", Setting::Paused),
    tx::separator(),
    tx::command_item(12, "Blow everything off"),
    tx::service_toggle(901, "Start with my computer", tx::CheckKind::Autostart),
    tx::separator(),
    tx::command_item(13, "Quit Snowleaf"),
});

// Beside the commands every shell has (commands.h).
inline constexpr auto COMMANDS = tx::with_play_commands<PLAYS>(std::array{
    tx::command(95, tx::CommandKind::Help),
    tx::flip_command(15, Setting::Events),
    tx::flip_command(16, Setting::React),
    tx::flip_command(17, Setting::Autoplay),
    tx::set_command(20, 22, Setting::Speed),
    tx::set_command(70, 72, Setting::Season),
    tx::set_command(80, 82, Setting::Intensity),
    tx::set_command(90, 92, Setting::Xmas),
});

// One entry per mode, under the same masks as the two menu items with command 95.
inline constexpr tx::HelpRow HELP[] = {
    {AUTUMN_ONLY, "How to move the leaves",
     "Press and hold on a pile of leaves to scoop up a handful, drag, and let go anywhere: on another window or the "
     "ground. Shrink or widen a window and its leaves tumble off to land below."},
    {WINTER_ONLY, "How to build a snowman",
     "1. Let snow pile up on a window or the taskbar. A gentle glow shows the deepest drift.\n"
     "2. Press and hold on the snow, then drag along the drift. A snowball starts and grows as you roll it.\n"
     "3. Let go to drop it where you want. The ground works best.\n"
     "4. Roll a second, smaller ball and drop it right on top of the first, then a small one on top for the head.\n"
     "\n"
     "When the third ball lands, the snowman comes alive: arms, scarf, face and hat appear one by one.\n"
     "Balls you leave alone melt back into snow after about a minute."},
};

// With no monitor the season reads winter and Christmas not in force.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32},
    {tx::StatusMerge::First, 2}, {tx::StatusMerge::First, 0},
};

// One factor for each value of Setting::Speed: 0 gives 0.6, 1 gives 1.0, 2 gives 1.6.
inline constexpr float SPEEDS[] = {0.6f, 1.0f, 1.6f};

// Filled at compile time by a lambda called on the spot. A constexpr object can hold addresses
// only of things that live as long as the program, so what the row points to must be a
// namespace-scope constant, not a local of the lambda.
inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.intro = {"Snowleaf", "Snow, leaves, a snowman with a grudge, and a very naughty yeti.",
                 "Your windows and the taskbar are ledges, and the weather has opinions. Winter piles snow on them "
                 "in soft drifts; autumn drops leaves like confetti. It all lives behind your windows and never "
                 "steals a click, so go back to work. We won't tell.",
                 {13, 23, 56}, {51, 87, 148}, {128, 224, 255}};
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = tx::STANDARD_HOURS;
    // The season in force: 2 is winter, anything else autumn. Before the first window scan it
    // is the season setting, or by the month when that is automatic.
    row.mode = {2, static_cast<std::uint8_t>(Status::Season), {AUTUMN, AUTUMN, WINTER, AUTUMN}, AUTUMN};
    // A setting of 1 or 2 is the season itself; 0 looks the month up in the table the world uses
    // too, so October, at index 9, reads 1 and gives autumn.
    row.seed = {true, static_cast<std::uint8_t>(Setting::Season), MONTH_SEASON, 1};
    // Christmas before the first scan by the rule the worlds decide it by: a home window
    // opened before Start in December lists the sleigh.
    row.flag_seed = {static_cast<std::uint8_t>(Status::Christmas), static_cast<std::uint8_t>(Setting::Xmas),
                     &christmas_in_force};
    row.menu = MENU;
    row.play_defs = PLAYS;
    // Derived from PLAYS, as the hotkeys and play commands are, so a play's place or key is
    // changed there alone.
    row.plays = tx::MENU_PLAYS<PLAYS>;
    row.play_tip = "Tip: pick up snow or leaves with the mouse, roll snowballs into a snowman";
    row.commands = COMMANDS;
    row.hotkeys = tx::PLAY_HOTKEYS<PLAYS>;
    row.help = HELP;
    // In the order of Status; {0} to {2} in the status text are its first three numbers.
    row.status = STATUS;
    row.status_lines = {"Snowleaf is running", "Gusts {0} · fly-bys {1} · shooting stars {2}"};
    // BlowOff is bound to no single season, so it can be played in autumn and winter alike.
    row.action = {tx::WorldActionKind::PlayEverywhere, play_id(Play::BlowOff)};
    row.wallpaper_level = {0.0f, 1.0f, 0.0f};
    return row;
}();

}  // namespace snowleaf
