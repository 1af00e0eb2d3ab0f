// The verdel world's shell data: its tray menu, plays, commands, hotkeys, status lines, pace
// and hour tables and its introduction.
#pragma once

#include "shell/shell_row.h"
#include "worlds/verdel/row.h"

namespace verdel {

// The fields are command id, stored value and text. Each id is 50 plus its value, matching
// set_command(50, 52) in COMMANDS, so a new choice has to extend both.
inline constexpr tx::ChoiceItem WEATHER_ITEMS[] = {
    {50, 0, "Automatic (a shower now and then)"}, {51, 1, "Rain"}, {52, 2, "Always clear"}};
// The rows follow the day from dawn to dusk rather than the stored value; the ids still keep to 60
// plus the value, so dawn is 63 for value 3.
inline constexpr tx::ChoiceItem TIME_ITEMS[] = {
    {63, 3, "Always dawn"}, {60, 0, "Always day"}, {64, 4, "Always dusk"},
    {61, 1, "Follow my clock (night after sunset)"}, {62, 2, "Always night (fireflies)"}};
// The stored value is also the position in SPEED_WORDS and SPEEDS, so the three lists must keep
// the same order.
inline constexpr tx::ChoiceItem SPEED_ITEMS[] = {
    {20, 0, "Natural (a verdel in a few hours)"}, {21, 1, "Fast (minutes)"}, {22, 2, "Demo (seconds)"}};
// The values combine like bits: dog 1 and cat 2 give 3 for both.
inline constexpr tx::ChoiceItem PET_ITEMS[] = {{33, 3, "Dog and cat"}, {31, 1, "Dog"}, {32, 2, "Cat"}, {30, 0, "None"}};

// An id ties a row to its action: toggle 10 has to name the same setting as flip_command(10, ...)
// in COMMANDS, or the row would show one setting and change another.
inline constexpr auto MENU = tx::menu_after_head(std::array{
    tx::plays_menu(),
    tx::choice_menu("Weather", Setting::Weather, WEATHER_ITEMS),
    tx::setting_toggle(15, "Surprise events", Setting::Events),
    tx::setting_toggle(17, "Auto-play (random activities)", Setting::Autoplay),
    tx::setting_toggle(16, "React to my PC (music, calls, battery)", Setting::React),
    tx::choice_menu("Time of day", Setting::Time, TIME_ITEMS),
    tx::separator(),
    tx::choice_menu("Growth speed", Setting::Speed, SPEED_ITEMS),
    tx::setting_toggle(10, "Focus garden (grow only while I work)", Setting::Focus),
    tx::choice_menu("Companion", Setting::Pet, PET_ITEMS),
    tx::setting_toggle(14, "Bugs and birds", Setting::Wildlife),
    tx::setting_toggle(11, "Pause", Setting::Paused),
    tx::separator(),
    tx::command_item(12, "Mow"),
    tx::service_toggle(901, "Start with my computer", tx::CheckKind::Autostart),
    tx::separator(),
    tx::command_item(13, "Quit Verdel"),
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

// By Status: the blades and flowers may pass 2^32 together over a few monitors; the game
// counters are the world's 32-bit counters; the streak is the best one.
inline constexpr tx::StatusNumber STATUS[] = {
    {tx::StatusMerge::Sum64}, {tx::StatusMerge::Sum64}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32},
    {tx::StatusMerge::Sum32}, {tx::StatusMerge::Sum32}, {tx::StatusMerge::Max},
};

inline constexpr float SPEEDS[] = {1.0f, 20.0f, 400.0f};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    // ROW is an inline constexpr object, so its address is a constant and the same in each source
    // file.
    row.world = &ROW;
    row.intro = {"Verdel", "A lawn that's alive, a pet that wants attention, and zero chores.", "",
                 {10, 46, 26}, {87, 153, 61}, {102, 217, 89}};
    // The arguments all have the type Setting and differ by position alone, so a swapped pair
    // would still compile.
    row.roles = tx::setting_roles(Setting::Paused, Setting::React, Setting::Autoplay, Setting::Speed, Setting::Time);
    row.speeds = SPEEDS;
    row.hours = tx::STANDARD_HOURS;
    row.menu = MENU;
    row.play_defs = PLAYS;
    row.plays = tx::MENU_PLAYS<PLAYS>;
    row.unlisted_plays = tx::UNLISTED_PLAYS<PLAYS>;
    row.play_tip = "Tip: grab the ball and throw it, or click the pet";
    row.commands = COMMANDS;
    row.hotkeys = tx::PLAY_HOTKEYS<PLAYS>;
    row.status = STATUS;
    // The numbers in braces are positions in Status, not the order of appearance: {6} is the
    // streak, shown second on its line. Reordering Status means changing STATUS and these texts
    // too.
    row.status_lines = {"{0} blades, {1} flowers", "Catches {2} · streak {6} · fetches {3} · bubbles {4} · scuffles {5}"};
    return row;
}();

}  // namespace verdel
