// The tray menu as a model: built fresh from the world's shell row, its settings and the
// status of the last window scan each time it opens, shown by the Win32 layer as a popup
// menu, and the source of the quick Play menu and of the home window's page. Texts are
// display texts ("Introduction & Settings…"); the Win32 text with its doubled "&" and the
// quick menu's access key comes from menu_label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_schema.h"
#include "base/world_api.h"
#include "shell/shell_row.h"

namespace tx {

enum class MenuItemKind : std::uint8_t {
    Separator,
    Grey,        // disabled text with id 0: a status line, the plays' tip
    Command,     // a plain command
    Toggle,      // a command with a check mark when on
    ChoiceMenu,  // a submenu of options
    Option,      // an entry of a choice submenu, checked when it is the setting's value
    PlayMenu,    // the "Play" submenu
    Play,        // a play of the "Play" submenu
};

struct MenuItem {
    MenuItemKind kind = MenuItemKind::Separator;
    std::uint32_t id = 0;  // the command id; 0 for separators, grey lines and submenus
    std::string text;      // the display text
    bool grey = false;
    bool checked = false;
    char quick_key = 0;           // the quick menu's access key ("&1" before the text); 0 none
    std::vector<MenuItem> items;  // a submenu's entries
};
using Menu = std::vector<MenuItem>;

// What the menu shows besides the row: the settings, the last scan's status numbers (which
// also give the mode) and the two services' switches.
struct MenuInputs {
    SettingValues settings;
    StatusNumbers status{};
    bool wallpaper_on = false;
    bool autostart_on = false;
};

// The tray menu, top to bottom: every row of the mode in force whose condition holds.
Menu build_tray_menu(const ShellRow& row, const MenuInputs& inputs);

// Whether an item has a submenu.
constexpr bool has_submenu(const MenuItem& item) {
    return item.kind == MenuItemKind::ChoiceMenu || item.kind == MenuItemKind::PlayMenu;
}

// The quick Play menu: the entries of the last submenu whose text is exactly "Play", without
// those that are no command (separators, the tip), each given its access key by position:
// 1..9, 0, then a..y, then z. None when the menu has no such submenu.
std::optional<Menu> quick_play_menu(const Menu& menu);

// The access key of position i of the quick menu.
char quick_key_at(std::size_t position);

// The Win32 text of an item: every "&" doubled, and "&k" and two blanks before it when it
// has an access key.
std::string menu_label(const MenuItem& item);

// A Win32 menu text read back as display text: each single "&" removed, "&&" as one "&", cut
// at the first tab.
std::string menu_item_text(std::string_view label);

}  // namespace tx
