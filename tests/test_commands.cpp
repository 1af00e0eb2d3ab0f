#include <gtest/gtest.h>

#include "shell/commands.h"
#include "shell/menu_model.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"

namespace {

tx::ShellState fresh_state(const tx::ShellRow& row) {
    return tx::initial_shell_state(row, tx::default_settings(row.world->settings), 6);
}

}  // namespace

// What each id does, from the defaults: the effect, the value it leaves, whether the file is
// rewritten. Mow and Quit rewrite unchanged values; plays, the home window, the services and
// unknown ids never write; ids without a menu item still work.
TEST(Commands, Table) {
    using K = tx::CommandKind;
    struct Case {
        tx::WorldKind world;
        std::uint32_t id;
        K kind;
        int value;
        bool writes;
    };
    const Case cases[] = {
        {tx::WorldKind::Verdel, 0, K::None, 0, false},
        {tx::WorldKind::Verdel, 999, K::None, 0, false},
        {tx::WorldKind::Verdel, 18, K::None, 0, false},
        {tx::WorldKind::Verdel, 100, K::None, 0, false},
        {tx::WorldKind::Verdel, 112, K::None, 0, false},
        {tx::WorldKind::Verdel, 900, K::OpenHome, 0, false},
        {tx::WorldKind::Verdel, 901, K::Autostart, 0, false},
        {tx::WorldKind::Verdel, 903, K::Wallpaper, 0, false},
        {tx::WorldKind::Verdel, 10, K::Flip, 0, true},   // focus was on
        {tx::WorldKind::Verdel, 11, K::Flip, 1, true},   // paused was off
        {tx::WorldKind::Verdel, 12, K::WorldAction, 0, true},
        {tx::WorldKind::Verdel, 13, K::Quit, 0, true},
        {tx::WorldKind::Verdel, 20, K::Set, 0, true},    // the speed it had: written again
        {tx::WorldKind::Verdel, 22, K::Set, 2, true},
        {tx::WorldKind::Verdel, 30, K::Set, 0, true},
        {tx::WorldKind::Verdel, 51, K::Set, 1, true},
        {tx::WorldKind::Verdel, 64, K::Set, 4, true},
        {tx::WorldKind::Verdel, 110, K::Play, 10, false},
        {tx::WorldKind::Verdel, 111, K::Play, 11, false},  // a play without a menu item
        {tx::WorldKind::Fernith, 209, K::Set, 9, true},   // a count without a menu item
        {tx::WorldKind::Fernith, 200, K::Set, 0, true},
        {tx::WorldKind::Fernith, 240, K::Set, 40, true},
        {tx::WorldKind::Fernith, 241, K::None, 0, false},
        {tx::WorldKind::Fernith, 199, K::None, 0, false},
        {tx::WorldKind::Fernith, 113, K::None, 0, false},  // past the last play: no command that starts nothing
        {tx::WorldKind::Fernith, 117, K::None, 0, false},
        {tx::WorldKind::Fernith, 112, K::Play, 12, false},  // "New era" of the Play submenu: one monitor
        {tx::WorldKind::Fernith, 12, K::WorldAction, 0, true},  // the main menu's: every monitor
        {tx::WorldKind::Fernith, 11, K::Flip, 1, true},
        {tx::WorldKind::Fernith, 13, K::Quit, 0, true},
        {tx::WorldKind::Fernith, 10, K::Flip, 0, true},
        {tx::WorldKind::Fernith, 14, K::Flip, 0, true},
        {tx::WorldKind::Fernith, 52, K::Set, 2, true},
        {tx::WorldKind::Fernith, 53, K::None, 0, false},
        {tx::WorldKind::Fernith, 62, K::Set, 2, true},
        {tx::WorldKind::Fernith, 21, K::Set, 1, true},
        {tx::WorldKind::Fernith, 30, K::None, 0, false},
        {tx::WorldKind::Snowleaf, 15, K::Flip, 0, true},   // events, without a menu item
        {tx::WorldKind::Snowleaf, 72, K::Set, 2, true},
        {tx::WorldKind::Snowleaf, 92, K::Set, 2, true},
        {tx::WorldKind::Snowleaf, 115, K::Play, 15, false},
        {tx::WorldKind::Snowleaf, 105, K::None, 0, false},  // 5, 8 and past 15 are no plays
        {tx::WorldKind::Snowleaf, 108, K::None, 0, false},
        {tx::WorldKind::Snowleaf, 116, K::None, 0, false},
        {tx::WorldKind::Snowleaf, 10, K::None, 0, false},
        {tx::WorldKind::Snowleaf, 95, K::Help, 0, false},  // June with the season automatic: the autumn box
        {tx::WorldKind::Petalune, 18, K::Help, 0, false},
        {tx::WorldKind::Petalune, 19, K::Flip, 0, true},
        {tx::WorldKind::Petalune, 114, K::None, 0, false},
        {tx::WorldKind::Petalune, 113, K::Play, 13, false},  // the duel, menu item or not
        {tx::WorldKind::Petalune, 101, K::Play, 1, false},
        {tx::WorldKind::Petalune, 12, K::WorldAction, 0, true},  // play 9 everywhere, written
        {tx::WorldKind::Petalune, 13, K::Quit, 0, true},
        {tx::WorldKind::Petalune, 0, K::None, 0, false},         // the menu dismissed
        {tx::WorldKind::Petalune, 11, K::Flip, 1, true},
        {tx::WorldKind::Petalune, 16, K::Flip, 0, true},         // react was on
        {tx::WorldKind::Petalune, 17, K::Flip, 0, true},
        {tx::WorldKind::Petalune, 22, K::Set, 2, true},
        {tx::WorldKind::Petalune, 63, K::Set, 3, true},          // always dawn
        {tx::WorldKind::Petalune, 65, K::None, 0, false},
        {tx::WorldKind::Petalune, 82, K::Set, 2, true},
        {tx::WorldKind::Petalune, 92, K::Set, 2, true},
        {tx::WorldKind::Petalune, 93, K::None, 0, false},
        {tx::WorldKind::Petalune, 901, K::Autostart, 0, false},
        {tx::WorldKind::Dustmere, 65, K::Set, 5, true},
        {tx::WorldKind::Dustmere, 207, K::Set, 7, true},  // no menu item for 7 horses, still a value
        {tx::WorldKind::Dustmere, 118, K::Play, 18, false},
        {tx::WorldKind::Dustmere, 209, K::None, 0, false},
        {tx::WorldKind::Dustmere, 12, K::WorldAction, 0, true},  // the sand off everywhere, written unchanged
        {tx::WorldKind::Dustmere, 13, K::Quit, 0, true},
        {tx::WorldKind::Dustmere, 18, K::Help, 0, false},
        {tx::WorldKind::Dustmere, 11, K::Flip, 1, true},
        {tx::WorldKind::Dustmere, 16, K::Flip, 0, true},   // react was on
        {tx::WorldKind::Dustmere, 17, K::Flip, 0, true},   // autoplay was on
        {tx::WorldKind::Dustmere, 22, K::Set, 2, true},
        {tx::WorldKind::Dustmere, 23, K::None, 0, false},
        {tx::WorldKind::Dustmere, 60, K::Set, 0, true},
        {tx::WorldKind::Dustmere, 66, K::None, 0, false},
        {tx::WorldKind::Dustmere, 82, K::Set, 2, true},
        {tx::WorldKind::Dustmere, 83, K::None, 0, false},
        {tx::WorldKind::Dustmere, 200, K::Set, 0, true},
        {tx::WorldKind::Dustmere, 208, K::Set, 8, true},
        {tx::WorldKind::Dustmere, 100, K::None, 0, false},
        {tx::WorldKind::Dustmere, 101, K::Play, 1, false},  // a play writes nothing
        {tx::WorldKind::Dustmere, 119, K::None, 0, false},
        {tx::WorldKind::Dustmere, 0, K::None, 0, false},
        {tx::WorldKind::Cindral, 10, K::Flip, 0, true},   // focus was on
        {tx::WorldKind::Cindral, 11, K::Flip, 1, true},
        {tx::WorldKind::Cindral, 12, K::WorldAction, 0, true},  // "Cool & reset"
        {tx::WorldKind::Cindral, 13, K::Quit, 0, true},
        {tx::WorldKind::Cindral, 14, K::Flip, 0, true},   // fire bats were on
        {tx::WorldKind::Cindral, 15, K::Flip, 0, true},
        {tx::WorldKind::Cindral, 16, K::Flip, 0, true},
        {tx::WorldKind::Cindral, 17, K::Flip, 0, true},
        {tx::WorldKind::Cindral, 18, K::None, 0, false},
        {tx::WorldKind::Cindral, 21, K::Set, 1, true},
        {tx::WorldKind::Cindral, 30, K::Set, 0, true},
        {tx::WorldKind::Cindral, 32, K::Set, 2, true},
        {tx::WorldKind::Cindral, 34, K::None, 0, false},
        {tx::WorldKind::Cindral, 52, K::Set, 2, true},
        {tx::WorldKind::Cindral, 53, K::None, 0, false},
        {tx::WorldKind::Cindral, 63, K::Set, 3, true},
        {tx::WorldKind::Cindral, 65, K::None, 0, false},
        {tx::WorldKind::Cindral, 100, K::None, 0, false},
        {tx::WorldKind::Cindral, 101, K::Play, 1, false},
        {tx::WorldKind::Cindral, 110, K::Play, 10, false},
        {tx::WorldKind::Cindral, 111, K::None, 0, false},  // 11 is no play
        {tx::WorldKind::Cindral, 112, K::Play, 12, false},
        {tx::WorldKind::Cindral, 116, K::Play, 16, false},
        {tx::WorldKind::Cindral, 117, K::None, 0, false},
        {tx::WorldKind::Cindral, 903, K::Wallpaper, 0, false},
    };
    for (const Case& c : cases) {
        const tx::ShellRow& row = tx::shell_row(c.world);
        tx::ShellState state = fresh_state(row);
        const tx::CommandOutcome out = tx::run_command(row, state, c.id);
        const std::string what = std::string(row.world->id) + " id " + std::to_string(c.id);
        EXPECT_EQ(out.kind, c.kind) << what;
        EXPECT_EQ(out.value, c.value) << what;
        EXPECT_EQ(out.writes, c.writes) << what;
    }
}

// The snowleaf help id opens the box of the season in force, not of the setting.
TEST(Commands, HelpFollowsTheMode) {
    tx::ShellState state = fresh_state(snowleaf::SHELL);
    state.status[static_cast<std::size_t>(snowleaf::Status::Season)] = 1;
    tx::CommandOutcome out = tx::run_command(snowleaf::SHELL, state, 95);
    EXPECT_EQ(snowleaf::SHELL.help[out.value].title, "How to move the leaves");
    state.status[static_cast<std::size_t>(snowleaf::Status::Season)] = 2;
    out = tx::run_command(snowleaf::SHELL, state, 95);
    EXPECT_EQ(snowleaf::SHELL.help[out.value].title, "How to build a snowman");
    // A world without help boxes does nothing for an id it does not know.
    tx::ShellState verdel_state = fresh_state(verdel::SHELL);
    EXPECT_EQ(tx::run_command(verdel::SHELL, verdel_state, 95).kind, tx::CommandKind::None);
}

// Commands change the state the next menu and the next frame read: "Rain" moves the check,
// a play waits for the frame (the last one asked for wins), the world action is one request
// however often it is asked for, and the frame takes the requests once.
TEST(Commands, StateForTheNextMenuAndFrame) {
    tx::ShellState state = fresh_state(verdel::SHELL);
    tx::run_command(verdel::SHELL, state, 51);
    EXPECT_EQ(state.settings[verdel::Setting::Weather], 1);
    tx::MenuInputs in;
    in.settings = state.settings;
    const tx::Menu menu = tx::build_tray_menu(verdel::SHELL, in);
    const tx::MenuItem& weather = menu[8];
    ASSERT_EQ(weather.text, "Weather");
    EXPECT_FALSE(weather.items[0].checked);
    EXPECT_TRUE(weather.items[1].checked);

    const tx::SettingValues before = state.settings;
    tx::run_command(verdel::SHELL, state, 110);
    tx::run_command(verdel::SHELL, state, 102);
    tx::run_command(verdel::SHELL, state, 12);
    tx::run_command(verdel::SHELL, state, 12);
    EXPECT_EQ(state.settings, before) << "plays and the world action leave the settings";
    const tx::ShellRequests taken = tx::take_requests(state);
    EXPECT_EQ(taken.pending_play, 2);
    EXPECT_TRUE(taken.action_requested);
    const tx::ShellRequests again = tx::take_requests(state);
    EXPECT_FALSE(again.pending_play);
    EXPECT_FALSE(again.action_requested);

    tx::run_command(verdel::SHELL, state, 11);
    tx::run_command(verdel::SHELL, state, 11);
    EXPECT_EQ(state.settings[verdel::Setting::Paused], 0) << "flipped twice";
}

// Every world has the commands every shell has, its time of day over its hour table, and no
// id of its own table hides a common one or another entry.
TEST(Commands, CommonAndOwnIdsOnce) {
    for (const tx::ShellRow& row : tx::SHELL_ROWS) {
        const std::pair<std::uint32_t, tx::CommandKind> common[] = {
            {900, tx::CommandKind::OpenHome}, {901, tx::CommandKind::Autostart}, {903, tx::CommandKind::Wallpaper},
            {11, tx::CommandKind::Flip},      {12, tx::CommandKind::WorldAction}, {13, tx::CommandKind::Quit}};
        for (const auto& [id, kind] : common) {
            const auto entry = tx::find_command(row, id);
            ASSERT_TRUE(entry) << row.world->id << ' ' << id;
            EXPECT_EQ(entry->kind, kind) << row.world->id << ' ' << id;
        }
        EXPECT_EQ(tx::find_command(row, 11)->slot, row.roles.paused) << row.world->id;
        const std::uint32_t times = static_cast<std::uint32_t>(row.hours.size());
        if (times > 0) {
            EXPECT_EQ(tx::find_command(row, 60 + times - 1)->slot, row.roles.time) << row.world->id;
        }

        std::vector<tx::CommandEntry> all(row.commands.begin(), row.commands.end());
        for (const tx::CommandEntry& c : tx::common_commands(row))
            if (c.kind != tx::CommandKind::None) all.push_back(c);
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_TRUE(all[i].last < all[j].first || all[j].last < all[i].first)
                    << row.world->id << ' ' << all[i].first << " and " << all[j].first;
    }
    tx::ShellState state = tx::initial_shell_state(dustmere::SHELL, tx::default_settings(dustmere::ROW.settings), 1);
    EXPECT_EQ(tx::run_command(dustmere::SHELL, state, 65).value, 5) << "six times of day";
    EXPECT_EQ(tx::run_command(verdel::SHELL, state, 65).kind, tx::CommandKind::None) << "five: none past the table";
}

// Every id the menus offer is a command of the world, and a play item's id is its play's
// command; a menu id that does nothing would be a dead item.
TEST(Commands, EveryMenuIdIsACommand) {
    for (const tx::ShellRow& row : tx::SHELL_ROWS)
        for (const tx::MenuRow& r : row.menu) {
            if (r.id != 0) {
                EXPECT_TRUE(tx::find_command(row, r.id)) << row.world->id << ' ' << r.id;
            }
            for (const tx::ChoiceItem& c : r.items) {
                const auto entry = tx::find_command(row, c.id);
                ASSERT_TRUE(entry) << row.world->id << ' ' << c.id;
                EXPECT_EQ(entry->kind, tx::CommandKind::Set) << row.world->id << ' ' << c.id;
                EXPECT_EQ(entry->slot, r.slot) << row.world->id << ' ' << c.id;
                EXPECT_EQ(c.id - entry->first, c.value) << row.world->id << ' ' << c.id;
            }
            if (r.kind == tx::MenuRowKind::Plays)
                for (const tx::PlayRow& p : row.plays) {
                    const auto entry = tx::find_command(row, row.play_id_base + p.play);
                    ASSERT_TRUE(entry) << row.world->id << " play " << int(p.play);
                    EXPECT_EQ(entry->kind, tx::CommandKind::Play) << row.world->id << " play " << int(p.play);
                }
        }
}
