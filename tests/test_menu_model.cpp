/*
 * Builds the tray menus of several worlds from hand-made inputs and compares them, as text, with
 * the items a user should see. A test fills a MenuInputs with settings, status numbers and service
 * flags, passes it with the world's shell row to build_tray_menu, and flattens the result into
 * lines through listing or submenu_listing. Ids, order, check marks, grey items and wording are
 * all pinned that way, so an edit to a world's menu table needs the same edit here. Later tests
 * take the quick menu out of a tray menu and check its access keys and the conversion between
 * display texts and Win32 labels. Tests share no state; within one test the inputs are often
 * changed and the menu built again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/menu_model.h"
#include "shell/shell_state.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"

namespace {

// The menu as text, one line an item: two blanks a level, "--" for a separator, then the id
// (when it has one), "(grey)", "[x]" or "[ ]" for a checkable item, and the text.
void list_into(const tx::Menu& menu, int depth, std::vector<std::string>& out) {
    // Walks depth first, a parent's line before those of its children. An index into a listing
    // therefore equals the item's place in the menu only up to the first submenu that has entries.
    for (const tx::MenuItem& item : menu) {
        // The cast comes before the product so the string's length is computed as a size_t. Depth
        // 1 gives two blanks, and depth 0 gives none.
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        if (item.kind == tx::MenuItemKind::Separator) {
            out.push_back(line + "--");
            // A separator is finished here: its id, grey flag, check and children are not looked
            // at, so it lists as bare dashes whatever else it holds.
            continue;
        }
        // Id 0 means the item has none. Submenu heads such as "Play" and the grey status lines
        // list without a number for this reason.
        if (item.id != 0) line += std::to_string(item.id) + ' ';
        if (item.grey) line += "(grey) ";
        // The box is printed in both states, so an expected listing pins the unchecked items as
        // firmly as the checked ones.
        if (item.kind == tx::MenuItemKind::Toggle || item.kind == tx::MenuItemKind::Option)
            line += item.checked ? "[x] " : "[ ] ";
        else if (item.checked)
            line += "[x!] ";  // a check mark on an item that cannot carry one
        out.push_back(line + item.text);
        // No test of the kind is needed: an item without children adds nothing, as the loop runs
        // zero times.
        list_into(item.items, depth + 1, out);
    }
}
std::vector<std::string> listing(const tx::Menu& menu) {
    std::vector<std::string> out;
    list_into(menu, 0, out);
    return out;
}

// The lines of the submenu named `text`.
std::vector<std::string> submenu_listing(const tx::Menu& menu, const std::string& text) {
    // Takes the first item with exactly this text that also has a submenu, so a plain item of the
    // same name is passed over. The listing starts again at depth 0: a line that reads "  101 Gust
    // of wind" in the whole menu reads "101 Gust of wind" here.
    for (const tx::MenuItem& item : menu)
        if (tx::has_submenu(item) && item.text == text) return listing(item.items);
    // No match gives an empty list. Callers that index the result rely on the submenu being there.
    return {};
}

// Only the settings are filled in. The status numbers and the two service flags keep the values
// MenuInputs starts with, which the tests expect to show as zeros and empty boxes.
tx::MenuInputs defaults_of(const tx::ShellRow& row) {
    tx::MenuInputs in;
    in.settings = tx::default_settings(row.world->settings);
    return in;
}

}  // namespace

// The verdel menu as its table lists it, with the defaults, a few numbers from the last scan
// and the matching wallpaper on: catches a wrong order, a missing separator, a wrong check.
TEST(MenuModel, VerdelListing) {
    tx::MenuInputs in = defaults_of(verdel::SHELL);
    // The first count is above 4294967295, so it would come out wrong if it passed through 32
    // bits. The others all differ, which makes a swapped pair visible. Printing order is not
    // storage order: the last number, 2, is the streak and appears second in its line, after the 4
    // catches.
    in.status = {5000000000ull, 12, 4, 5, 6, 1, 2};
    // Only this service flag is set, so 903 must be checked while 901 stays empty. The next test
    // sets the other flag alone, which together shows that the two are not mixed up.
    in.wallpaper_on = true;
    const std::vector<std::string> want = {
        "900 Introduction & Settings…",
        "--",
        "903 [x] Matching wallpaper",
        "--",
        "(grey) 5000000000 blades, 12 flowers",
        "(grey) Catches 4 · streak 2 · fetches 5 · bubbles 6 · scuffles 1",
        "--",
        "Play",
        "  101 Give a treat",
        "  102 Throw the ball",
        "  103 Blow bubbles",
        "  104 Laser pointer (30 s)",
        "  105 Feed the birds",
        "  106 Scatter flower seeds",
        "  108 Dog chases cat (needs both)",
        "  109 Party!",
        "  110 Fireworks",
        "  107 Surprise me!",
        "  --",
        "  (grey) Tip: grab the ball and throw it, or click the pet",
        "Weather",
        "  50 [x] Automatic (a shower now and then)",
        "  51 [ ] Rain",
        "  52 [ ] Always clear",
        "15 [x] Surprise events",
        "17 [x] Auto-play (random activities)",
        "16 [x] React to my PC (music, calls, battery)",
        "Time of day",
        "  63 [ ] Always dawn",
        "  60 [x] Always day",
        "  64 [ ] Always dusk",
        "  61 [ ] Follow my clock (night after sunset)",
        "  62 [ ] Always night (fireflies)",
        "--",
        "Growth speed",
        "  20 [x] Natural (a verdel in a few hours)",
        "  21 [ ] Fast (minutes)",
        "  22 [ ] Demo (seconds)",
        "10 [x] Focus garden (grow only while I work)",
        "Companion",
        "  33 [x] Dog and cat",
        "  31 [ ] Dog",
        "  32 [ ] Cat",
        "  30 [ ] None",
        "14 [x] Bugs and birds",
        "11 [ ] Pause",
        "--",
        "12 Mow",
        "901 [ ] Start with my computer",
        "--",
        "13 Quit Verdel",
    };
    // One comparison of whole vectors covers the order, the number of lines and the text, so an
    // extra item fails it just as a missing one does.
    EXPECT_EQ(listing(tx::build_tray_menu(verdel::SHELL, in)), want);
}

// Paused: the first status line says so and "Pause" carries the check; the second line still
// counts. The checks follow the settings and the two services.
TEST(MenuModel, VerdelChecksFollowTheState) {
    tx::MenuInputs in = defaults_of(verdel::SHELL);
    // In these submenus the checked item's id is the lowest id plus the stored value: Weather 1
    // checks 51 and Pet 0 checks 30.
    in.settings[verdel::Setting::Paused] = 1;
    in.settings[verdel::Setting::Weather] = 1;
    in.settings[verdel::Setting::Pet] = 0;
    in.settings[verdel::Setting::Focus] = 0;
    in.autostart_on = true;
    const std::vector<std::string> lines = listing(tx::build_tray_menu(verdel::SHELL, in));
    // Whole lines are compared, so the two leading blanks of a submenu entry must be written out
    // in the text searched for.
    auto has = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("(grey) Paused"));
    EXPECT_TRUE(has("(grey) Catches 0 · streak 0 · fetches 0 · bubbles 0 · scuffles 0"));
    EXPECT_TRUE(has("11 [x] Pause"));
    EXPECT_TRUE(has("  51 [x] Rain"));
    // The default choice is looked at too, since checking 51 must also clear 50.
    EXPECT_TRUE(has("  50 [ ] Automatic (a shower now and then)"));
    EXPECT_TRUE(has("  30 [x] None"));
    EXPECT_TRUE(has("10 [ ] Focus garden (grow only while I work)"));
    EXPECT_TRUE(has("903 [ ] Matching wallpaper"));
    EXPECT_TRUE(has("901 [x] Start with my computer"));
}

// The fernith menu with no settings file: every flag but Pause checked, Natural, Always day
// and Automatic weather, and no item of "Number of dinosaurs" for the default 9.
TEST(MenuModel, FernithListing) {
    tx::MenuInputs in = defaults_of(fernith::SHELL);
    // The four numbers are printed in this order: meteors, hatched, hunts, climbs. The last is
    // above 2147483647, so a signed 32-bit count would show it as negative.
    in.status = {1, 12, 3, 4000000000ull};
    const std::vector<std::string> want = {
        "900 Introduction & Settings…",
        "--",
        "903 [ ] Matching wallpaper",
        "--",
        "(grey) Fernith is running",
        "(grey) Meteors 1 · hatched 12 · hunts 3 · climbs 4000000000",
        "--",
        "Play",
        "  101 Toss some ferns",
        "  102 Drop a side of meat",
        "  104 T. rex roars",
        "  106 T. rex vs Triceratops",
        "  105 Stampede",
        "  110 Pteranodon flyover",
        "  107 Lay a clutch of eggs",
        "  108 Hatch the eggs now",
        "  109 Storm",
        "  103 Call the meteor!",
        "  112 New era (start over)",
        "  111 Surprise me!",
        "  --",
        "  (grey) Tip: click a dinosaur to make it call, or pick it up and drop it",
        "Weather",
        "  50 [x] Automatic (a storm now and then)",
        "  51 [ ] Constant rain",
        "  52 [ ] Always clear",
        "15 [x] Surprise events",
        "17 [x] Auto-play (random activities)",
        "16 [x] React to my PC (heat, music, calls, battery)",
        "Time of day",
        "  63 [ ] Always dawn",
        "  60 [x] Always day",
        "  64 [ ] Always dusk",
        "  61 [ ] Follow my clock (night after sunset)",
        "  62 [ ] Always night",
        "--",
        "Dino speed",
        "  20 [x] Natural (plants and young dinosaurs grow in real time)",
        "  21 [ ] Fast (minutes)",
        "  22 [ ] Demo (seconds)",
        "10 [x] Focus mode (grow only while I work)",
        "Number of dinosaurs",
        "  200 [ ] None",
        "  202 [ ] 2 dinosaurs",
        "  203 [ ] 3 dinosaurs",
        "  204 [ ] 4 dinosaurs",
        "  205 [ ] 5 dinosaurs",
        "  206 [ ] 6 dinosaurs",
        "  208 [ ] 8 dinosaurs",
        "  210 [ ] 10 dinosaurs",
        "  212 [ ] 12 dinosaurs",
        "  215 [ ] 15 dinosaurs",
        "  220 [ ] 20 dinosaurs",
        "  225 [ ] 25 dinosaurs",
        "  230 [ ] 30 dinosaurs",
        "  240 [ ] 40 dinosaurs",
        "14 [x] Hunting & fights",
        "11 [ ] Pause",
        "--",
        "12 New era (start over)",
        "901 [ ] Start with my computer",
        "--",
        "13 Quit Fernith",
    };
    EXPECT_EQ(listing(tx::build_tray_menu(fernith::SHELL, in)), want);

    // A count with an item, the others and "None" checked by their values; paused.
    in.settings[fernith::Setting::Pet] = 40;
    // The inputs still hold the scan numbers from above. The changed settings reach a menu only at
    // the next build, so they are all made before it.
    in.settings[fernith::Setting::Paused] = 1;
    in.settings[fernith::Setting::Weather] = 2;
    const tx::Menu menu = tx::build_tray_menu(fernith::SHELL, in);
    // Index 4 is the first status line: the four items before it are the introduction, a
    // separator, the wallpaper toggle and another separator, none of which has children.
    EXPECT_EQ(listing(menu)[4], "(grey) Paused");
    const std::vector<std::string> counts = submenu_listing(menu, "Number of dinosaurs");
    // Exactly one check is wanted, so a count that matched two items, or none as the default 9
    // does, fails here.
    EXPECT_EQ(std::count_if(counts.begin(), counts.end(), [](const std::string& l) { return l.find("[x]") != std::string::npos; }), 1);
    // The ids are 200 plus the count, so a stored 40 checks 240, the last entry of the submenu.
    EXPECT_EQ(counts.back(), "240 [x] 40 dinosaurs");
    EXPECT_EQ(submenu_listing(menu, "Weather")[2], "52 [x] Always clear");
    // Zero is a choice of its own and must check "None". Were it taken for "nothing stored", no
    // item or the wrong one would carry the mark.
    in.settings[fernith::Setting::Pet] = 0;
    EXPECT_EQ(submenu_listing(tx::build_tray_menu(fernith::SHELL, in), "Number of dinosaurs")[0], "200 [x] None");

    // The quick menu: the twelve plays keyed 1..9, 0, a and b.
    const auto quick = tx::quick_play_menu(menu);
    // ASSERT stops the test here, because the lines below dereference the result and index it up
    // to 11.
    ASSERT_TRUE(quick);
    ASSERT_EQ(quick->size(), 12u);
    // Keys go by position, not by id: this play has id 103 but stands tenth, so its key is 0.
    EXPECT_EQ(tx::menu_label((*quick)[9]), "&0  Call the meteor!");
    EXPECT_EQ(tx::menu_label((*quick)[10]), "&a  New era (start over)");
    EXPECT_EQ(tx::menu_label((*quick)[11]), "&b  Surprise me!");
    // The item keeps its tray id, 112, whatever key its label shows.
    EXPECT_EQ((*quick)[10].id, 112u);
}

// The cindral menu with its defaults before the first window scan (every status sum 0): the
// checks of a fresh settings file, "Fire bats & slimes" and "Cool & reset" as display texts.
TEST(MenuModel, CindralListing) {
    const std::vector<std::string> want = {
        "900 Introduction & Settings…",
        "--",
        "903 [ ] Matching wallpaper",
        "--",
        "(grey) Cindral is flowing",
        "(grey) Eruptions 0 · meteors 0 · spills 0 · bat catches 0",
        "--",
        "Play",
        "  101 Toss a gem",
        "  102 Throw the fireball",
        "  103 Blow lava bubbles",
        "  104 Laser pointer (30 s)",
        "  105 Feed the fire bats",
        "  106 Scatter embers",
        "  116 Roast a marshmallow",
        "  112 Erupt a volcano!",
        "  113 Meteor shower",
        "  115 Lava flood",
        "  114 Cool down to stone",
        "  108 Drake chases salamander (needs both)",
        "  109 Party!",
        "  110 Fireworks",
        "  107 Surprise me!",
        "  --",
        "  (grey) Tip: grab the fireball and throw it, or click a creature",
        "Weather",
        "  50 [x] Automatic (ash now and then)",
        "  51 [ ] Constant ashfall",
        "  52 [ ] Always clear",
        "15 [x] Surprise events",
        "17 [x] Auto-play (random activities)",
        "16 [x] React to my PC (heat, music, calls, battery)",
        "Time of day",
        "  63 [ ] Always dawn",
        "  60 [x] Always day",
        "  64 [ ] Always dusk",
        "  61 [ ] Follow my clock (night after sunset)",
        "  62 [ ] Always night (glowing)",
        "--",
        "Lava speed",
        "  20 [x] Natural (lava creeps in over a few hours)",
        "  21 [ ] Fast (minutes)",
        "  22 [ ] Demo (seconds)",
        "10 [x] Focus mode (flow only while I work)",
        "Companion",
        "  33 [x] Drake and salamander",
        "  31 [ ] Drake",
        "  32 [ ] Salamander",
        "  30 [ ] None",
        "14 [x] Fire bats & slimes",
        "11 [ ] Pause",
        "--",
        "12 Cool & reset",
        "901 [ ] Start with my computer",
        "--",
        "13 Quit Cindral",
    };
    // Settings and status are taken from the state the shell starts with instead of being written
    // by hand, so the listing also proves that this state shows zero counts and the default
    // checks.
    const tx::ShellState state = tx::initial_shell_state(cindral::SHELL, tx::default_settings(cindral::ROW.settings), 6);
    tx::MenuInputs in;
    in.settings = state.settings;
    in.status = state.status;
    EXPECT_EQ(listing(tx::build_tray_menu(cindral::SHELL, in)), want);

    // The sums of the last scan, the pause and the choices move the lines and checks.
    in.status = {3, 41, 2, 7};
    in.settings[cindral::Setting::Paused] = 1;
    in.settings[cindral::Setting::Pet] = 1;
    // The check follows the value, not the place in the list: 4 checks id 64, "Always dusk", which
    // is the third entry of its submenu.
    in.settings[cindral::Setting::Time] = 4;
    in.settings[cindral::Setting::Wildlife] = 0;
    const std::vector<std::string> lines = listing(tx::build_tray_menu(cindral::SHELL, in));
    auto has = [&](const char* line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("(grey) Paused"));
    EXPECT_TRUE(has("(grey) Eruptions 3 · meteors 41 · spills 2 · bat catches 7"));
    EXPECT_TRUE(has("11 [x] Pause"));
    EXPECT_TRUE(has("  31 [x] Drake"));
    EXPECT_TRUE(has("  64 [x] Always dusk"));
    EXPECT_TRUE(has("14 [ ] Fire bats & slimes"));

    // The quick menu: the fifteen plays keyed 1..9, 0, a..e, without the tip.
    const auto quick = tx::quick_play_menu(tx::build_tray_menu(cindral::SHELL, in));
    ASSERT_TRUE(quick);
    // The "Play" submenu lists 17 lines; its separator and the grey tip are left out, which leaves
    // the fifteen plays.
    ASSERT_EQ(quick->size(), 15u);
    EXPECT_EQ(tx::menu_label((*quick)[0]), "&1  Toss a gem");
    EXPECT_EQ(tx::menu_label((*quick)[9]), "&0  Lava flood");
    // Letters begin at position 10 with a, so position 14 gets e.
    EXPECT_EQ(tx::menu_label((*quick)[14]), "&e  Surprise me!");
}

// Snowleaf's two faces: winter with Christmas in force, whole; the modes pick the plays, the
// help item's text and the Christmas submenu, the status flag the sleigh.
TEST(MenuModel, SnowleafWinterListing) {
    tx::MenuInputs in = defaults_of(snowleaf::SHELL);
    // The season and Christmas numbers are not printed anywhere; they only choose which items
    // appear.
    in.status = {3, 1, 4, 2, 1};  // gusts, fly-bys, shooting stars; winter; Christmas
    const std::vector<std::string> want = {
        "900 Introduction & Settings…",
        "--",
        "903 [ ] Matching wallpaper",
        "--",
        "(grey) Snowleaf is running",
        "(grey) Gusts 3 · fly-bys 1 · shooting stars 4",
        "--",
        "Play",
        "  101 Gust of wind",
        "  102 Blizzard",
        "  103 Shooting star",
        "  107 Santa's sleigh",
        "  104 New tree",
        "  106 Blow everything off",
        "  114 Topple the snowman",
        "  115 Yeti mischief",
        "  109 Surprise me!",
        "  --",
        "  (grey) Tip: pick up snow or leaves with the mouse, roll snowballs into a snowman",
        "17 [x] Auto-play (random plays for the season)",
        "Season (pick one)",
        "  70 [x] Automatic (winter December to March, autumn otherwise)",
        "  71 [ ] Autumn: falling leaves",
        "  72 [ ] Winter: snow and Christmas lights",
        "Amount",
        "  80 [ ] Light",
        "  81 [x] Normal",
        "  82 [ ] Heavy",
        "95 How to build a snowman…",
        "Christmas extras",
        "  90 [x] Automatic (December only)",
        "  91 [ ] On (lights, decorated tree, Santa)",
        "  92 [ ] Off (plain winter)",
        "16 [x] Save battery automatically",
        "Time of day",
        "  63 [ ] Always dawn",
        "  60 [x] Always day",
        "  64 [ ] Always dusk",
        "  61 [ ] Follow my clock (night after sunset)",
        "  62 [ ] Always night (aurora, stars, harvest moon)",
        "--",
        "Pace",
        "  20 [ ] Calm",
        "  21 [x] Natural",
        "  22 [ ] Lively",
        "11 [ ] Pause",
        "--",
        "12 Blow everything off",
        "901 [ ] Start with my computer",
        "--",
        "13 Quit Snowleaf",
    };
    EXPECT_EQ(listing(tx::build_tray_menu(snowleaf::SHELL, in)), want);
}

TEST(MenuModel, SnowleafAutumnAndWinterWithoutChristmas) {
    tx::MenuInputs in = defaults_of(snowleaf::SHELL);
    // Status is indexed by plain number, hence the cast of the enumerator. The value 1 stands for
    // autumn and 2 for winter, and the Christmas flag keeps its starting value throughout this
    // test.
    in.status[static_cast<std::size_t>(snowleaf::Status::Season)] = 1;
    const tx::Menu autumn = tx::build_tray_menu(snowleaf::SHELL, in);
    // Ids are shared between the seasons: 107 is the geese here and the sleigh in winter, and 102
    // is a leaf storm here and a blizzard there. An id alone therefore does not tell which play is
    // meant without the season.
    EXPECT_EQ(submenu_listing(autumn, "Play"),
              (std::vector<std::string>{"101 Gust of wind", "102 Leaf storm", "110 Leaf whirlwind", "111 Rain shower",
                                        "112 Golden hour", "113 Squirrel dash", "107 Geese fly past",
                                        "104 New maple tree", "106 Blow everything off", "109 Surprise me!", "--",
                                        "(grey) Tip: pick up snow or leaves with the mouse, roll snowballs into a snowman"}));
    const std::vector<std::string> lines = listing(autumn);
    // The help item keeps id 95 in both seasons and changes only its text.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "95 How to move the leaves…"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "Christmas extras"), lines.end());
    // The winter listing has 51 lines. Autumn has ten plays instead of nine, and loses the
    // Christmas head with its three options: 51 + 1 - 4 = 48.
    EXPECT_EQ(lines.size(), 48u);  // the winter listing with one play more and no Christmas submenu

    in.status[static_cast<std::size_t>(snowleaf::Status::Season)] = 2;
    const std::vector<std::string> winter = submenu_listing(tx::build_tray_menu(snowleaf::SHELL, in), "Play");
    // Eight plays, then the separator and the tip. The full winter list has nine plays, and the
    // sleigh is the one that drops out without the Christmas flag.
    EXPECT_EQ(winter.size(), 8u + 2u);
    EXPECT_EQ(std::find(winter.begin(), winter.end(), "107 Santa's sleigh"), winter.end());

    // The setting decides only the check: an autumn setting in a winter scan keeps the winter menu.
    in.settings[snowleaf::Setting::Season] = 1;
    // The status still says winter while the setting now says autumn, so the two sources disagree
    // and the lines below show which one decides what.
    const tx::Menu before_scan = tx::build_tray_menu(snowleaf::SHELL, in);
    EXPECT_EQ(submenu_listing(before_scan, "Play")[1], "102 Blizzard");
    EXPECT_EQ(submenu_listing(before_scan, "Season (pick one)")[1], "71 [x] Autumn: falling leaves");
}

// Petalune's plays follow the ninjas setting; its status line counts one ninja without an "s".
TEST(MenuModel, PetaluneNinjasAndPlural) {
    tx::MenuInputs in = defaults_of(petalune::SHELL);
    // The first status line prints the last two numbers, depth 63 and then 1 ninja; the second
    // line prints the first three.
    in.status = {7, 2, 40, 1, 63};
    tx::Menu menu = tx::build_tray_menu(petalune::SHELL, in);
    EXPECT_EQ(listing(menu)[4], "(grey) Drifts 63% deep · 1 ninja about");
    EXPECT_EQ(listing(menu)[5], "(grey) Gusts 7 · fly-pasts 2 · shuriken thrown 40");
    // Thirteen plays with the ninjas on, plus the separator and the tip.
    EXPECT_EQ(submenu_listing(menu, "Play").size(), 13u + 2u);

    in.settings[petalune::Setting::Ninjas] = 0;
    // Setting and status do separate jobs: the setting cuts the plays from thirteen to seven,
    // while this number feeds the count in the status line. Zero takes the plural, "0 ninjas".
    in.status[static_cast<std::size_t>(petalune::Status::Ninjas)] = 0;
    menu = tx::build_tray_menu(petalune::SHELL, in);
    EXPECT_EQ(listing(menu)[4], "(grey) Drifts 63% deep · 0 ninjas about");
    EXPECT_EQ(submenu_listing(menu, "Play"),
              (std::vector<std::string>{"101 Gust of wind", "102 Petal storm", "108 Paper cranes", "112 Sky lanterns",
                                        "111 New temple", "109 Blow everything off", "110 Surprise me!", "--",
                                        "(grey) Tip: grab a ninja with the mouse and throw him; poke a peeking mask"}));
}

// Dustmere's plays by the part of the day: "High noon" by day, "Campfire" at night, neither in
// between (before the first scan too).
TEST(MenuModel, DustmerePlaysByPartOfDay) {
    // The plays that do not depend on the day are split in two, because the extra one belongs
    // between "Steam train" and "Tumbleweeds". Joining the parts around it checks its place as
    // well as its presence.
    const std::vector<std::string> head = {"105 Mexican standoff", "115 Quick-draw duel",     "106 Saloon brawl",
                                           "107 Horse stampede",   "116 Bison herd",          "117 Horse goes mad",
                                           "118 Rider flees the saloon", "108 Stagecoach",    "109 Steam train"};
    const std::vector<std::string> tail = {
        "104 Tumbleweeds", "103 Dust devil", "102 Sandstorm", "101 Gust of wind", "113 New scenery",
        "114 Blow the sand off", "112 Surprise me!", "--",
        "(grey) Tip: rest the pointer by a horse, stroke it, or drag it along by the nose; throw a tumbleweed, knock "
        "the saloon doors"};
    struct Case {
        std::uint64_t day_part;
        const char* extra;
    };
    // Parts 1 and 2 give 9 + 1 + 9 = 19 lines, the last two being the separator and the tip. Part
    // 0 has a null extra, adds nothing and gives 18.
    for (const Case& c : {Case{1, "111 High noon"}, Case{2, "110 Campfire"}, Case{0, nullptr}}) {
        tx::MenuInputs in = defaults_of(dustmere::SHELL);
        in.status[static_cast<std::size_t>(dustmere::Status::DayPart)] = c.day_part;
        std::vector<std::string> want = head;
        if (c.extra) want.push_back(c.extra);
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(submenu_listing(tx::build_tray_menu(dustmere::SHELL, in), "Play"), want) << c.day_part;
    }
}

// The whole town menu in its order, by day with the defaults and a few counts: the horses
// submenu has no item for 7 (a stored 7 checks none), the status counts are the scan's sums,
// and "Paused" replaces the first line only.
TEST(MenuModel, DustmereListing) {
    tx::MenuInputs in = defaults_of(dustmere::SHELL);
    in.status = {2, 1, 4, dustmere::DAY};
    in.autostart_on = true;
    const std::vector<std::string> want = {
        "900 Introduction & Settings…",
        "--",
        "903 [ ] Matching wallpaper",
        "--",
        "(grey) Dustmere is running",
        "(grey) Standoffs 2 · brawls 1 · trains 4",
        "--",
        "Play",
        "  105 Mexican standoff",
        "  115 Quick-draw duel",
        "  106 Saloon brawl",
        "  107 Horse stampede",
        "  116 Bison herd",
        "  117 Horse goes mad",
        "  118 Rider flees the saloon",
        "  108 Stagecoach",
        "  109 Steam train",
        "  111 High noon",
        "  104 Tumbleweeds",
        "  103 Dust devil",
        "  102 Sandstorm",
        "  101 Gust of wind",
        "  113 New scenery",
        "  114 Blow the sand off",
        "  112 Surprise me!",
        "  --",
        "  (grey) Tip: rest the pointer by a horse, stroke it, or drag it along by the nose; throw a tumbleweed, knock "
        "the saloon doors",
        "17 [x] Auto-play (random plays)",
        "18 How to play…",
        "--",
        "Horses",
        "  200 [ ] None",
        "  201 [ ] 1 horse",
        "  202 [ ] 2 horses",
        "  203 [x] 3 horses",
        "  204 [ ] 4 horses",
        "  205 [ ] 5 horses",
        "  206 [ ] 6 horses",
        "  208 [ ] 8 horses",
        "Wind",
        "  80 [ ] Calm",
        "  81 [x] Breezy",
        "  82 [ ] Strong",
        "Time of day",
        "  64 [ ] Dawn",
        "  60 [x] Golden hour",
        "  65 [ ] Sunset",
        "  61 [ ] High sun",
        "  62 [ ] Night (stars, lamps, campfire)",
        "  63 [ ] Follow my clock",
        "Pace",
        "  20 [ ] Calm",
        "  21 [x] Natural",
        "  22 [ ] Lively",
        "16 [x] Save battery automatically",
        "11 [ ] Pause",
        "--",
        "12 Blow the sand off",
        "901 [x] Start with my computer",
        "--",
        "13 Quit Dustmere",
    };
    EXPECT_EQ(listing(tx::build_tray_menu(dustmere::SHELL, in)), want);

    // Ids here are 200 plus the number of horses and there is no 207, so 7 matches no entry. The
    // value is not moved to a neighbour such as 206 or 208.
    in.settings[dustmere::Setting::Horses] = 7;
    in.settings[dustmere::Setting::Paused] = 1;
    const std::vector<std::string> paused = listing(tx::build_tray_menu(dustmere::SHELL, in));
    EXPECT_EQ(paused[4], "(grey) Paused");
    EXPECT_EQ(paused[5], "(grey) Standoffs 2 · brawls 1 · trains 4");
    const std::vector<std::string> horses = submenu_listing(tx::build_tray_menu(dustmere::SHELL, in), "Horses");
    // A count of 0 also shows that the default mark on 203 has gone.
    EXPECT_EQ(std::count_if(horses.begin(), horses.end(), [](const std::string& l) { return l.find("[x]") != l.npos; }),
              0)
        << "no item checked for a stored 7";
    EXPECT_NE(std::find(paused.begin(), paused.end(), "11 [x] Pause"), paused.end());

    // The help box: four paragraphs, blank lines between them, 550 bytes.
    ASSERT_EQ(std::size(dustmere::HELP), 1u);
    const std::string_view body = dustmere::HELP[0].body;
    // This is a size in bytes, so any edit to the help text, even of one character, has to be
    // matched here.
    EXPECT_EQ(body.size(), 550u);
    // Four paragraphs have three gaps, and a blank line takes two line breaks: 3 × 2 = 6. The next
    // check rules out a gap wider than one blank line.
    EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 6);
    EXPECT_EQ(body.find("\n\n\n"), body.npos);
    EXPECT_EQ(dustmere::HELP[0].title, "How to play");
}

// The quick menu: the plays alone, keyed by position 1..9, 0, a.. (so a hotkey digit and the
// access key may differ), written for Win32 as "&1  Give a treat".
TEST(MenuModel, QuickPlayMenu) {
    // The tray menu is a temporary that is gone after this statement, so the quick menu must hold
    // its own items.
    const auto quick = tx::quick_play_menu(tx::build_tray_menu(verdel::SHELL, defaults_of(verdel::SHELL)));
    ASSERT_TRUE(quick);
    std::vector<std::string> labels;
    for (const tx::MenuItem& item : *quick) labels.push_back(tx::menu_label(item));
    EXPECT_EQ(labels, (std::vector<std::string>{"&1  Give a treat", "&2  Throw the ball", "&3  Blow bubbles",
                                                "&4  Laser pointer (30 s)", "&5  Feed the birds",
                                                "&6  Scatter flower seeds", "&7  Dog chases cat (needs both)",
                                                "&8  Party!", "&9  Fireworks", "&0  Surprise me!"}));
    // "Surprise me!" stands last with key 0, yet its id is 107: the id must be read from the item
    // and cannot be worked out from its position.
    EXPECT_EQ((*quick)[9].id, 107u);

    const auto petals = tx::quick_play_menu(tx::build_tray_menu(petalune::SHELL, defaults_of(petalune::SHELL)));
    ASSERT_TRUE(petals);
    ASSERT_EQ(petals->size(), 13u);
    EXPECT_EQ(tx::menu_label((*petals)[8]), "&9  Ninja duel");
    EXPECT_EQ(tx::menu_label((*petals)[12]), "&c  Surprise me!");

    struct Key { std::size_t position; char key; };
    // Positions 0 to 8 give 1 to 9, position 9 gives 0, and letters follow from 10: 34 is a + 24 =
    // y and 35 is z. Beyond that the key stays z, so later items share it instead of running past
    // the alphabet.
    for (const Key& k : {Key{0, '1'}, Key{8, '9'}, Key{9, '0'}, Key{10, 'a'}, Key{34, 'y'}, Key{35, 'z'}, Key{90, 'z'}})
        EXPECT_EQ(tx::quick_key_at(k.position), k.key) << k.position;

    // The last submenu named "Play" serves; a plain item of that name does not; none: no menu.
    tx::Menu two(3);
    two[0].kind = tx::MenuItemKind::PlayMenu, two[0].text = "Play", two[0].items.resize(1);
    two[0].items[0].kind = tx::MenuItemKind::Play, two[0].items[0].id = 101;
    // This second "Play" is a choice menu whose first entry is left as MenuItem starts it and
    // whose second is an option with id 55. Only the option is expected to come through, so the
    // kind of submenu does not matter but the kind of entry does.
    two[1].kind = tx::MenuItemKind::ChoiceMenu, two[1].text = "Play", two[1].items.resize(2);
    two[1].items[1].kind = tx::MenuItemKind::Option, two[1].items[1].id = 55;
    // The plain command stands last on purpose: a search by name alone would stop at it and find
    // no plays.
    two[2].kind = tx::MenuItemKind::Command, two[2].text = "Play", two[2].id = 7;
    const auto last = tx::quick_play_menu(two);
    ASSERT_TRUE(last);
    ASSERT_EQ(last->size(), 1u);
    EXPECT_EQ((*last)[0].id, 55u);
    // With the command as the only item there is no submenu to use, and the result is empty, not a
    // menu with no entries.
    EXPECT_FALSE(tx::quick_play_menu(tx::Menu{two[2]}));
}

// The model holds display texts; Win32 doubles every "&" and reads back the same text, so a
// text never loses its "&" or gains a stray access key on the way.
TEST(MenuModel, LabelsAndTextsRoundTrip) {
    struct Case { const char* text; const char* label; };
    const Case cases[] = {{"Introduction & Settings…", "Introduction && Settings…"},
                          {"Hunting & fights", "Hunting && fights"},
                          {"Cool & reset", "Cool && reset"},
                          {"a && b", "a &&&& b"},
                          {"Pause", "Pause"}};
    for (const Case& c : cases) {
        tx::MenuItem item;
        // A command's label carries no access key, so the expected labels differ from the texts
        // only in their doubled "&".
        item.kind = tx::MenuItemKind::Command;
        item.text = c.text;
        EXPECT_EQ(tx::menu_label(item), c.label);
        // Reading the label back must undo the doubling exactly: "a && b" becomes "a &&&& b" and
        // then "a && b" again.
        EXPECT_EQ(tx::menu_item_text(tx::menu_label(item)), c.text);
    }
    // A single "&" only marks the access key and is dropped, but the key itself stays. The text
    // read back from a quick menu label therefore still begins with its digit.
    EXPECT_EQ(tx::menu_item_text("&1  Give a treat"), "1  Give a treat");
    // The tab and the shortcut after it are not part of the item's text and are cut off.
    EXPECT_EQ(tx::menu_item_text("E&xit\tCtrl+Q"), "Exit");
    // Read from the left: "&&" gives one "&", then "&x" gives x, and the lone "&" at the end gives
    // nothing, so "&x" is left.
    EXPECT_EQ(tx::menu_item_text("&&&x&"), "&x");
}
