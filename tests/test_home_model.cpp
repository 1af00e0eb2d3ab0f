/*
 * Builds the home page from a world's tray menu, its hotkey table and the mode its status gives,
 * then compares the result as plain text lists. Each test starts from a world's default settings,
 * changes single settings or status values, and builds the page again, because a built list does
 * not follow later changes to the inputs. One test walks the menus of all rows to hold the text
 * rules and the menu's kinds together. The rest feed small tables of numbers to the click, toast
 * and scale functions and to the first shell state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/commands.h"
#include "shell/home_model.h"
#include "shell/shell_state.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"

namespace {

// Flat copies of the page's texts, so one comparison covers content, order and length of a whole
// list and a failure prints both sides.
struct Lists {
    std::vector<std::string> toggles, choices, commands, tiles;
};

// The page's lists as texts: "label" for toggles and commands, "label = value" for choices,
// "text | hotkey" for tiles.
Lists lists_of(const tx::HomePage& page) {
    Lists l;
    for (const auto& t : page.toggles) l.toggles.push_back(t.label);
    for (const auto& c : page.choices) l.choices.push_back(c.label + " = " + c.value);
    for (const auto& c : page.commands) l.commands.push_back(c.label);
    for (const auto& t : page.tiles) l.tiles.push_back(t.text + " | " + t.hotkey);
    return l;
}

// The same inputs go into the menu and into the mode, so the tiles and their key labels belong to
// the same mode. A test changes the mode through the status alone. The play id base is passed
// along because a tile's command is base plus play, and the hotkey table is keyed by the bare
// play.
tx::HomePage page_of(const tx::ShellRow& row, const tx::MenuInputs& in) {
    return tx::build_home_page(tx::build_tray_menu(row, in), row.play_id_base, tx::hotkey_table(row),
                               tx::mode_in_force(row, in.status));
}

// Fills only the settings. The status keeps its initial values, so a test for a world with several
// modes has to set the status itself.
tx::MenuInputs defaults_of(const tx::ShellRow& row) {
    tx::MenuInputs in;
    in.settings = tx::default_settings(row.world->settings);
    return in;
}

}  // namespace

// The verdel page: its plays with their hotkeys, its switches, its choices and its command;
// the menu's status lines, its own opener and Quit are not on it.
TEST(HomeModel, VerdelPage) {
    const Lists l = lists_of(page_of(verdel::SHELL, defaults_of(verdel::SHELL)));
    // The order is the menu's and is part of the check. "Surprise me!" is play 7 but stands last,
    // on hotkey 10, which is printed as the digit 0.
    EXPECT_EQ(l.tiles, (std::vector<std::string>{
                           "Give a treat | Ctrl+Alt+Shift+1", "Throw the ball | Ctrl+Alt+Shift+2",
                           "Blow bubbles | Ctrl+Alt+Shift+3", "Laser pointer (30 s) | Ctrl+Alt+Shift+4",
                           "Feed the birds | Ctrl+Alt+Shift+5", "Scatter flower seeds | Ctrl+Alt+Shift+6",
                           "Dog chases cat (needs both) | Ctrl+Alt+Shift+7", "Party! | Ctrl+Alt+Shift+8",
                           "Fireworks | Ctrl+Alt+Shift+9", "Surprise me! | Ctrl+Alt+Shift+0"}));
    EXPECT_EQ(l.toggles, (std::vector<std::string>{"Matching wallpaper", "Surprise events", "Auto-play (random activities)",
                                                   "React to my PC (music, calls, battery)",
                                                   "Focus garden (grow only while I work)", "Bugs and birds", "Pause",
                                                   "Start with my computer"}));
    EXPECT_EQ(l.choices, (std::vector<std::string>{"Weather = Automatic (a shower now and then)", "Time of day = Always day",
                                                   "Growth speed = Natural (a verdel in a few hours)",
                                                   "Companion = Dog and cat"}));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"Mow"}));

    // A row carries what a click needs: the choice row the submenu's position, a tile its id.
    const tx::HomePage page = page_of(verdel::SHELL, defaults_of(verdel::SHELL));
    // The first choice row has position 8, so the position is not the index in the choices list;
    // using one for the other would open the wrong submenu.
    EXPECT_EQ(page.choices[0].position, 8u);
    // The tenth tile is "Surprise me!", play 7: base 100 + 7 = 107. The id follows the play, not
    // the tile's place.
    EXPECT_EQ(page.tiles[9].command, 107u);
    // Index 6 is "Pause", which starts unchecked; index 1 below is "Surprise events", which starts
    // checked.
    EXPECT_EQ(page.toggles[6].command, 11u);
    EXPECT_FALSE(page.toggles[6].checked);
    EXPECT_TRUE(page.toggles[1].checked);
}

// The fernith page: twelve tiles with their keys, "New era (start over)" both as the tile of
// play 12 and as the command row, and "-" for the default count of 9 that has no item.
TEST(HomeModel, FernithPage) {
    tx::MenuInputs in = defaults_of(fernith::SHELL);
    Lists l = lists_of(page_of(fernith::SHELL, in));
    EXPECT_EQ(l.tiles, (std::vector<std::string>{
                           "Toss some ferns | Ctrl+Alt+Shift+1", "Drop a side of meat | Ctrl+Alt+Shift+2",
                           "T. rex roars | Ctrl+Alt+Shift+3", "T. rex vs Triceratops | Ctrl+Alt+Shift+4",
                           "Stampede | Ctrl+Alt+Shift+5", "Pteranodon flyover | Ctrl+Alt+Shift+6",
                           "Lay a clutch of eggs | Ctrl+Alt+Shift+7", "Hatch the eggs now | Ctrl+Alt+Shift+8",
                           "Storm | Ctrl+Alt+Shift+9", "Call the meteor! | Ctrl+Alt+Shift+0",
                           "New era (start over) | Ctrl+Alt+Shift+F1", "Surprise me! | Ctrl+Alt+Shift+F2"}));
    EXPECT_EQ(l.toggles, (std::vector<std::string>{"Matching wallpaper", "Surprise events", "Auto-play (random activities)",
                                                   "React to my PC (heat, music, calls, battery)",
                                                   "Focus mode (grow only while I work)", "Hunting & fights", "Pause",
                                                   "Start with my computer"}));
    EXPECT_EQ(l.choices, (std::vector<std::string>{"Weather = Automatic (a storm now and then)", "Time of day = Always day",
                                                   "Dino speed = Natural (plants and young dinosaurs grow in real time)",
                                                   "Number of dinosaurs = -"}));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"New era (start over)"}));
    const tx::HomePage page = page_of(fernith::SHELL, in);
    // Tile 10 and the command row share their text but not their id: 112 is base 100 plus play 12,
    // while 12 is the menu command. Merging rows by text would lose one of the two.
    EXPECT_EQ(page.tiles[10].command, 112u);
    EXPECT_EQ(page.commands[0].command, 12u);

    // The introduction: the description is stored for the window, which shows the tagline.
    const tx::WorldIntro& intro = fernith::SHELL.intro;
    EXPECT_EQ(intro.name, "Fernith");
    EXPECT_EQ(intro.tagline, "Dinosaurs, eggs, and exactly one meteor between you and a new era.");
    // The long description is checked by two fragments: one phrase must be found, and the word
    // "Dock" must not be, for which find returns npos.
    EXPECT_NE(intro.description.find("along your windows and the taskbar while"), std::string_view::npos);
    EXPECT_EQ(intro.description.find("Dock"), std::string_view::npos);
    EXPECT_EQ(intro.top, (tx::Rgb{8, 31, 31}));
    EXPECT_EQ(intro.bottom, (tx::Rgb{51, 102, 56}));
    EXPECT_EQ(intro.accent, (tx::Rgb{51, 217, 191}));

    // 25 has an item in the count submenu, so its text replaces the "-" that the default of 9
    // gives. The page is built anew below because the lists are copies.
    in.settings[fernith::Setting::Pet] = 25;
    in.settings[fernith::Setting::Time] = 1;
    l = lists_of(page_of(fernith::SHELL, in));
    EXPECT_EQ(l.choices[3], "Number of dinosaurs = 25 dinosaurs");
    EXPECT_EQ(l.choices[1], "Time of day = Follow my clock (night after sunset)");
}

// The cindral page: fifteen tiles with their keys (F1..F5 on the last five), the eight
// toggles, the four choices and "Cool & reset" as its one command.
TEST(HomeModel, CindralPage) {
    const Lists l = lists_of(page_of(cindral::SHELL, defaults_of(cindral::SHELL)));
    // The keys run in order down the tiles while the play numbers do not: key 7 on "Roast a
    // marshmallow" belongs to play 16. A label therefore has to come from the hotkey table, not
    // from the tile's index.
    EXPECT_EQ(l.tiles, (std::vector<std::string>{
                           "Toss a gem | Ctrl+Alt+Shift+1", "Throw the fireball | Ctrl+Alt+Shift+2",
                           "Blow lava bubbles | Ctrl+Alt+Shift+3", "Laser pointer (30 s) | Ctrl+Alt+Shift+4",
                           "Feed the fire bats | Ctrl+Alt+Shift+5", "Scatter embers | Ctrl+Alt+Shift+6",
                           "Roast a marshmallow | Ctrl+Alt+Shift+7", "Erupt a volcano! | Ctrl+Alt+Shift+8",
                           "Meteor shower | Ctrl+Alt+Shift+9", "Lava flood | Ctrl+Alt+Shift+0",
                           "Cool down to stone | Ctrl+Alt+Shift+F1",
                           "Drake chases salamander (needs both) | Ctrl+Alt+Shift+F2", "Party! | Ctrl+Alt+Shift+F3",
                           "Fireworks | Ctrl+Alt+Shift+F4", "Surprise me! | Ctrl+Alt+Shift+F5"}));
    EXPECT_EQ(l.toggles, (std::vector<std::string>{"Matching wallpaper", "Surprise events", "Auto-play (random activities)",
                                                   "React to my PC (heat, music, calls, battery)",
                                                   "Focus mode (flow only while I work)", "Fire bats & slimes", "Pause",
                                                   "Start with my computer"}));
    EXPECT_EQ(l.choices, (std::vector<std::string>{"Weather = Automatic (ash now and then)", "Time of day = Always day",
                                                   "Lava speed = Natural (lava creeps in over a few hours)",
                                                   "Companion = Drake and salamander"}));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"Cool & reset"}));
}

// The other worlds' pages, tile by tile and switch by switch, in each mode: snowleaf's by season with
// its help button, petalune's with and without ninjas, dustmere's by the part of the day with
// the F keys on "High noon" and "Campfire" and "-" for the seven horses that have no item.
TEST(HomeModel, OtherWorldsPages) {
    tx::MenuInputs winter = defaults_of(snowleaf::SHELL);
    // Sets all status slots by position. Later lines overwrite single slots by name, and the
    // others carry over into each variant.
    winter.status = {0, 0, 0, 2, 0};
    Lists l = lists_of(page_of(snowleaf::SHELL, winter));
    EXPECT_EQ(l.toggles, (std::vector<std::string>{"Matching wallpaper", "Auto-play (random plays for the season)",
                                                   "Save battery automatically", "Pause", "Start with my computer"}));
    EXPECT_EQ(l.choices, (std::vector<std::string>{
                             "Season (pick one) = Automatic (winter December to March, autumn otherwise)",
                             "Amount = Normal", "Christmas extras = Automatic (December only)", "Time of day = Always day",
                             "Pace = Natural"}));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"How to build a snowman…", "Blow everything off"}));
    // Winter has nine plays with keys; without Christmas the sleigh is missing, which leaves
    // eight. Key 4 stays with the sleigh, so the fourth tile, "New tree", shows key 5 instead of
    // moving up.
    EXPECT_EQ(l.tiles.size(), 8u);
    EXPECT_EQ(l.tiles[3], "New tree | Ctrl+Alt+Shift+5");

    // Copied before the Christmas slot is changed below, so the autumn page is built without it.
    tx::MenuInputs autumn = winter;
    autumn.status[static_cast<std::size_t>(snowleaf::Status::Season)] = 1;
    l = lists_of(page_of(snowleaf::SHELL, autumn));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"How to move the leaves…", "Blow everything off"}));
    EXPECT_EQ(l.choices.size(), 4u);
    // The geese are play 7 in autumn, on key 8, though this is the seventh tile: tiles follow the
    // menu, not the keys. In winter play 7 is the sleigh on key 4, so a label lookup that ignored
    // the mode would print the wrong key.
    EXPECT_EQ(l.tiles[6], "Geese fly past | Ctrl+Alt+Shift+8");
    EXPECT_EQ(l.tiles[3], "Rain shower | Ctrl+Alt+Shift+4");

    winter.status[static_cast<std::size_t>(snowleaf::Status::Christmas)] = 1;
    l = lists_of(page_of(snowleaf::SHELL, winter));
    // With Christmas on, the sleigh takes index 3 again with its own key 4.
    EXPECT_EQ(l.tiles[3], "Santa's sleigh | Ctrl+Alt+Shift+4");

    tx::MenuInputs petals = defaults_of(petalune::SHELL);
    l = lists_of(page_of(petalune::SHELL, petals));
    // F1 to F3 come before 9 and 0 here, which again shows menu order. "Blow everything off" is
    // both a tile and a command row.
    EXPECT_EQ(l.tiles, (std::vector<std::string>{
                           "Gust of wind | Ctrl+Alt+Shift+1", "Petal storm | Ctrl+Alt+Shift+2",
                           "A ninja drops in and attacks | Ctrl+Alt+Shift+3", "Shuriken volley | Ctrl+Alt+Shift+4",
                           "Smoke bomb | Ctrl+Alt+Shift+5", "Oni mask peeks out | Ctrl+Alt+Shift+6",
                           "Mask parade | Ctrl+Alt+Shift+7", "Paper cranes | Ctrl+Alt+Shift+8",
                           "Ninja duel | Ctrl+Alt+Shift+F1", "Sky lanterns | Ctrl+Alt+Shift+F2",
                           "New temple | Ctrl+Alt+Shift+F3", "Blow everything off | Ctrl+Alt+Shift+9",
                           "Surprise me! | Ctrl+Alt+Shift+0"}));
    EXPECT_EQ(l.toggles, (std::vector<std::string>{"Matching wallpaper", "Auto-play (random plays now and then)",
                                                   "Ninjas and masks", "Save battery automatically", "Pause",
                                                   "Start with my computer"}));
    EXPECT_EQ(l.choices, (std::vector<std::string>{"Amount = Normal", "Time of day = Always day",
                                                   "Paper lanterns = Automatic (at night)", "Pace = Natural"}));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"Meet the ninjas…", "Blow everything off"}));
    petals.settings[petalune::Setting::Ninjas] = 0;
    // Turning the setting off takes six of the thirteen tiles away.
    EXPECT_EQ(lists_of(page_of(petalune::SHELL, petals)).tiles.size(), 7u);

    tx::MenuInputs town = defaults_of(dustmere::SHELL);
    town.settings[dustmere::Setting::Horses] = 7;
    town.status[static_cast<std::size_t>(dustmere::Status::DayPart)] = dustmere::DAY;
    l = lists_of(page_of(dustmere::SHELL, town));
    EXPECT_EQ(l.tiles.size(), 17u);
    // By day both key 9 and F8 start "High noon" (play 11), and the tile has to show F8. A lookup
    // that took the first matching key would print 9.
    EXPECT_EQ(l.tiles[9], "High noon | Ctrl+Alt+Shift+F8");
    EXPECT_EQ(l.tiles[6], "Rider flees the saloon | Ctrl+Alt+Shift+F7");
    EXPECT_EQ(l.toggles, (std::vector<std::string>{"Matching wallpaper", "Auto-play (random plays)",
                                                   "Save battery automatically", "Pause", "Start with my computer"}));
    EXPECT_EQ(l.choices, (std::vector<std::string>{"Horses = -", "Wind = Breezy", "Time of day = Golden hour",
                                                   "Pace = Natural"}));
    EXPECT_EQ(l.commands, (std::vector<std::string>{"How to play…", "Blow the sand off"}));
    town.status[static_cast<std::size_t>(dustmere::Status::DayPart)] = dustmere::NIGHT;
    // "Campfire" takes the same index at night, with F9, although key 9 starts it too at that
    // hour.
    EXPECT_EQ(lists_of(page_of(dustmere::SHELL, town)).tiles[9], "Campfire | Ctrl+Alt+Shift+F9");
    town.status[static_cast<std::size_t>(dustmere::Status::DayPart)] = dustmere::BETWEEN;
    // One tile fewer than by day: the place that "High noon" and "Campfire" share is empty. The
    // hotkey table still maps keys to play 11 in this mode, so the tiles must come from the menu
    // and not from the table.
    EXPECT_EQ(lists_of(page_of(dustmere::SHELL, town)).tiles.size(), 16u);
}

// The page classifies items by their text; the menu knows them by kind. For every item of
// every world, mode and condition they must agree, or a toggle would show as a "Run" button,
// a command as a switch, or the opener and Quit on the page.
TEST(HomeModel, TextClassesAgreeWithMenuKinds) {
    for (const tx::ShellRow& row : tx::SHELL_ROWS) {
        // The two bits of the variant are independent: bit 1 flips the settings and bit 2 the
        // status values, so 0 to 3 cover neither, one, the other and both.
        for (std::uint8_t mode = 0; mode < row.mode.count; ++mode)
            for (int variant = 0; variant < 4; ++variant) {
                // Fresh inputs for each variant, so no flip carries over into the next one.
                tx::MenuInputs in = defaults_of(row);
                // A world with one mode needs no status value for it. With several, each value
                // that maps to the mode is written in turn, and the last match stays.
                if (row.mode.count > 1) {
                    // A status value that gives this mode.
                    for (std::uint64_t v = 0; v < row.mode.by_value.size(); ++v)
                        if (row.mode.by_value[v] == mode) in.status[row.mode.status] = v;
                }
                // Zero becomes 1 and any other value becomes 0, so a count such as 9 turns into 0.
                // This reaches checked and unchecked items, and also settings that match no
                // option.
                if (variant & 1)
                    for (auto& b : in.settings.bytes) b = b ? 0 : 1;
                // The slot that decides the mode is left alone; overwriting it would silently test
                // a different mode from the one named in the message.
                if (variant & 2)
                    for (std::size_t i = 0; i < in.status.size(); ++i)
                        if (i != row.mode.status) in.status[i] = 1;
                const tx::Menu menu = tx::build_tray_menu(row, in);
                for (const tx::MenuItem& item : menu) {
                    const std::string what = std::string(row.world->id) + " mode " + std::to_string(mode) + ": " + item.text;
                    // The equality works both ways: the play submenu must be titled "Play", and no
                    // other submenu may be. Entries inside submenus are not classified here.
                    if (tx::has_submenu(item)) {
                        EXPECT_EQ(item.text == "Play", item.kind == tx::MenuItemKind::PlayMenu) << what;
                        continue;
                    }
                    // These rows are passed over before the lookup, since the assertion below ends
                    // the whole test when an id has no entry.
                    if (item.kind == tx::MenuItemKind::Separator || item.kind == tx::MenuItemKind::Grey) continue;
                    const auto entry = tx::find_command(row, item.id);
                    // An assertion rather than an expectation, because the next line dereferences
                    // the entry.
                    ASSERT_TRUE(entry) << what;
                    const bool left_out = entry->kind == tx::CommandKind::OpenHome || entry->kind == tx::CommandKind::Quit;
                    // The command kind is asked first. The opener and Quit are not toggles by menu
                    // kind, so without that step they would be expected as commands.
                    const tx::HomeItemClass want = left_out ? tx::HomeItemClass::LeftOut
                                                 : item.kind == tx::MenuItemKind::Toggle ? tx::HomeItemClass::Toggle
                                                                                         : tx::HomeItemClass::Command;
                    EXPECT_EQ(tx::classify_menu_text(item.text), want) << what;
                }
            }
    }
}

// The text rules themselves, and the page's edges: no menu, no "Play" submenu, no checked
// entry, trailing ellipses, a play id under the base.
TEST(HomeModel, TextRulesAndEdges) {
    struct Case { const char* text; tx::HomeItemClass cls; };
    // The pairs mark where a prefix ends: "Mow the lawn" is a command but "Move it" is not, and
    // likewise "New era" against "New errand", and "Fit to screen" against "Fitness". Letter case
    // does not matter for "MOW". Text that fits no rule falls to Toggle, so a command with new
    // wording needs a rule or it shows up as a switch.
    const Case cases[] = {{"Mow", tx::HomeItemClass::Command},         {"Mow the lawn", tx::HomeItemClass::Command},
                          {"Move it", tx::HomeItemClass::Toggle},      {"MOW", tx::HomeItemClass::Command},
                          {"Quit Verdel", tx::HomeItemClass::LeftOut}, {"Status: fine", tx::HomeItemClass::LeftOut},
                          {"Introduction & Settings…", tx::HomeItemClass::LeftOut},
                          {"Cool & reset", tx::HomeItemClass::Command}, {"New era (start over)", tx::HomeItemClass::Command},
                          {"New errand", tx::HomeItemClass::Toggle},   {"Meet the ninjas…", tx::HomeItemClass::Command},
                          {"Meeting", tx::HomeItemClass::Toggle},      {"Fit to screen", tx::HomeItemClass::Command},
                          {"Fitness", tx::HomeItemClass::Toggle},      {"How to play…", tx::HomeItemClass::Command},
                          {"Pause", tx::HomeItemClass::Toggle}};
    for (const Case& c : cases) EXPECT_EQ(tx::classify_menu_text(c.text), c.cls) << c.text;

    const tx::HomePage empty = tx::build_home_page({}, 100, {}, 0);
    EXPECT_TRUE(empty.tiles.empty() && empty.toggles.empty() && empty.choices.empty() && empty.commands.empty());

    // A hand-made menu with one edge in each item: a choice whose two options are both unchecked,
    // a play submenu with an odd id, and a command without text.
    tx::Menu menu(3);
    menu[0].kind = tx::MenuItemKind::ChoiceMenu, menu[0].text = "Weather", menu[0].items.resize(2);
    menu[0].items[0].kind = menu[0].items[1].kind = tx::MenuItemKind::Option;
    // The third entry is left as constructed, without text or play kind, and must not become a
    // tile: two tiles are expected from three entries.
    menu[1].kind = tx::MenuItemKind::PlayMenu, menu[1].text = "Play", menu[1].items.resize(3);
    menu[1].items[0].kind = tx::MenuItemKind::Play, menu[1].items[0].id = 101, menu[1].items[0].text = "Wave……";
    menu[1].items[1].kind = tx::MenuItemKind::Play, menu[1].items[1].id = 7, menu[1].items[1].text = "Low";
    menu[2].kind = tx::MenuItemKind::Command, menu[2].id = 12, menu[2].text = "";
    // Each row is hotkey, then play. The second row gives hotkey 2 to play 0 on purpose: id 7 lies
    // under the base of 100 and counts as play 0, and its label must stay empty even though a row
    // names that play.
    const tx::HotkeyRow rows[] = {{1, 1}, {2, 0}};
    const tx::HomePage page = tx::build_home_page(menu, 100, tx::HotkeyTable{rows}, 0);
    ASSERT_EQ(page.choices.size(), 1u);
    EXPECT_EQ(page.choices[0].value, "-");
    ASSERT_EQ(page.tiles.size(), 2u);
    EXPECT_EQ(page.tiles[0].text, "Wave");
    // Id 101 less base 100 is play 1, which the first row puts on hotkey 1.
    EXPECT_EQ(page.tiles[0].hotkey, "Ctrl+Alt+Shift+1");
    EXPECT_EQ(page.tiles[1].hotkey, "") << "an id under the base is play 0, which has no key";
    EXPECT_TRUE(page.commands.empty()) << "an empty text is left out";

    // Removes the play submenu; the choice and the command stay, and neither may turn into a tile.
    menu.erase(menu.begin() + 1);
    EXPECT_TRUE(tx::build_home_page(menu, 100, {}, 0).tiles.empty());
    EXPECT_EQ(tx::command_row_label("Meet the ninjas…"), "Meet the ninjas");
    // Six dots are two runs of three, and both go.
    EXPECT_EQ(tx::command_row_label("How to play......"), "How to play");
    EXPECT_EQ(tx::command_row_label("Wave……"), "Wave");
    // The text ends in dots, so the pass for ellipsis characters finds none at the end. The pass
    // for dots then removes three, and the ellipsis this uncovers stays because the first pass is
    // not repeated.
    EXPECT_EQ(tx::command_row_label("Wave…..."), "Wave…") << "the dots go after the ellipses";
    // Two dots are not a full run of three, so nothing is cut.
    EXPECT_EQ(tx::command_row_label("Wait.."), "Wait..");
}

// A click hits the last rectangle made that holds it; right and bottom edges are outside, so
// a row scrolled away (an empty rectangle) takes no click.
TEST(HomeModel, HitRects) {
    // The numbers are left, top, right and bottom, not width and height: the third rectangle has
    // top and bottom both at 30 and is therefore empty. The later rectangles lie over the tab, so
    // the search has to prefer the last match.
    const tx::HitRect rects[] = {{0, 0, 100, 100, tx::HitKind::Tab, 1},
                                 {10, 10, 50, 50, tx::HitKind::Command, 0, 0, 12},
                                 {20, 30, 60, 30, tx::HitKind::Command, 0, 0, 13}};
    EXPECT_EQ(tx::hit_at(rects, 20, 20)->command, 12u);
    // x = 50 is the right edge of the second rectangle and so outside it; the click falls through
    // to the tab beneath.
    EXPECT_EQ(tx::hit_at(rects, 50, 20)->kind, tx::HitKind::Tab);
    // The point lies on the top edge of the empty third rectangle, which must not take it, so
    // command 12 wins over 13.
    EXPECT_EQ(tx::hit_at(rects, 30, 30)->command, 12u);
    EXPECT_EQ(tx::hit_at(rects, 0, 0)->tab, 1);
    EXPECT_FALSE(tx::hit_at(rects, 100, 5));
    EXPECT_FALSE(tx::hit_at(rects, -1, 5));
}

// The toast: the bar fills eased over 0.7 s; a plain toast holds until 0.85 s and fades until
// 1.15 s, when it is over (the world starts then after "Start"); a starting toast stays opaque
// to its end.
TEST(HomeModel, ToastTiming) {
    const tx::Toast plain{"Getting things ready…", 0.0, tx::TOAST_DURATION, false};
    const tx::Toast starting{"Starting Verdel…", 0.0, tx::TOAST_DURATION, true};
    struct Case { double t; float progress; int plain_alpha; bool over; };
    // At 0.35 s half of the 0.7 s fill has passed and the eased bar stands at 0.5. At 1.0 s half
    // of the fade from 0.85 to 1.15 has passed, so alpha is about 127. The end is tested just
    // before and just after 1.15 rather than on it. A time before the start counts as an empty,
    // opaque toast that is not over.
    const Case cases[] = {{0.0, 0.0f, 255, false},   {0.35, 0.5f, 255, false}, {0.7, 1.0f, 255, false},
                          {0.85, 1.0f, 255, false},  {1.0, 1.0f, 127, false},  {1.149, 1.0f, 0, false},
                          {1.151, 1.0f, 0, true},     {5.0, 1.0f, 0, true},     {-1.0, 0.0f, 255, false}};
    for (const Case& c : cases) {
        EXPECT_NEAR(tx::toast_progress(plain, c.t), c.progress, 1e-5f) << c.t;
        // A tolerance of 1 accepts 127.5 cut off or rounded up.
        EXPECT_NEAR(tx::toast_alpha(plain, c.t), c.plain_alpha, 1) << c.t;
        // Opaque even at 5 s, long after the end: a starting toast has to be taken down by the
        // finished check, as its alpha never reaches zero.
        EXPECT_EQ(tx::toast_alpha(starting, c.t), 255) << c.t;
        EXPECT_EQ(tx::toast_finished(plain, c.t), c.over) << c.t;
        EXPECT_EQ(tx::toast_finished(starting, c.t), c.over) << c.t;
    }
}

// The window's scale: the DPI's, lowered to fit a short work area but not below 0.6.
TEST(HomeModel, Scale) {
    struct Case { std::uint32_t dpi; std::int32_t work; float scale; };
    // The fit leaves a margin of 60 units, itself scaled by the DPI, and divides the rest by 740.
    // At 96 DPI a work height of 600 gives 540 / 740; at 144 DPI 1000 gives (1000 - 90) / 740. A
    // height of 400 would give 0.46 and is held at 0.6. With 50, or 100 at 192 DPI, nothing
    // remains after the margin, and the DPI's scale is kept instead of the floor. 72 DPI gives
    // 1.0, not 0.75.
    const Case cases[] = {{96, 600, 540.0f / 740.0f}, {96, 1040, 1.0f}, {144, 2000, 1.5f}, {144, 1000, 910.0f / 740.0f},
                          {72, 1040, 1.0f},           {96, 400, 0.6f},  {96, 50, 1.0f},    {192, 100, 2.0f}};
    for (const Case& c : cases) EXPECT_NEAR(tx::home_scale(c.dpi, c.work), c.scale, 1e-5f) << c.dpi << ' ' << c.work;
    EXPECT_EQ(tx::home_page_on_open(false), 1);
    EXPECT_EQ(tx::home_page_on_open(true), 0);
}

// The snowleaf page before Start, from the shell's first state: the season by the month and
// Christmas by the worlds' rule, so December's page has the sleigh and April's the geese.
TEST(HomeModel, SnowleafPageBeforeStart) {
    struct Case { std::uint8_t month; std::uint8_t xmas; std::size_t tiles; const char* fourth; };
    // The first two rows differ only in the Christmas setting: 0 lets December bring the sleigh, 2
    // keeps it away, and the count drops from nine to eight. January with 0 has none either. April
    // gives the autumn page with ten tiles.
    const Case cases[] = {{12, 0, 9, "Santa's sleigh | Ctrl+Alt+Shift+4"},
                          {12, 2, 8, "New tree | Ctrl+Alt+Shift+5"},
                          {1, 0, 8, "New tree | Ctrl+Alt+Shift+5"},
                          {4, 0, 10, "Rain shower | Ctrl+Alt+Shift+4"}};
    for (const Case& c : cases) {
        tx::MenuInputs in = defaults_of(snowleaf::SHELL);
        // Has to be set before the next line, because the first state is worked out from the
        // settings as well as the month.
        in.settings[snowleaf::Setting::Xmas] = c.xmas;
        in.status = tx::initial_shell_state(snowleaf::SHELL, in.settings, c.month).status;
        const Lists l = lists_of(page_of(snowleaf::SHELL, in));
        // The month is cast to int because an 8-bit value would be printed as a character.
        EXPECT_EQ(l.tiles.size(), c.tiles) << "month " << int(c.month);
        // The size check above does not stop the test, so this guards the index when the page
        // comes out too short.
        if (l.tiles.size() > 3) {
            EXPECT_EQ(l.tiles[3], c.fourth) << "month " << int(c.month);
        }
    }
}
