#include "shell/menu_model.h"

#include "shell/shell_state.h"

namespace tx {
namespace {

bool shows(ModeMask modes, const Condition& when, std::uint8_t mode, const MenuInputs& in) {
    return in_mode(modes, mode) && condition_holds(when, in.settings, in.status);
}

bool toggle_checked(const MenuRow& r, const MenuInputs& in) {
    switch (r.check) {
        case CheckKind::Setting: return in.settings.at(r.slot) != 0;
        case CheckKind::Wallpaper: return in.wallpaper_on;
        case CheckKind::Autostart: return in.autostart_on;
    }
    return false;
}

MenuItem plain(MenuItemKind kind, std::uint32_t id, std::string_view text, bool checked = false) {
    MenuItem item;
    item.kind = kind;
    item.id = id;
    item.text.assign(text);
    item.checked = checked;
    return item;
}

MenuItem grey_line(std::string text) {
    MenuItem item;
    item.kind = MenuItemKind::Grey;
    item.text = std::move(text);
    item.grey = true;
    return item;
}

MenuItem play_menu(const ShellRow& row, std::uint8_t mode, const MenuInputs& in) {
    MenuItem menu = plain(MenuItemKind::PlayMenu, 0, "Play");
    for (const PlayRow& p : row.plays)
        if (shows(p.modes, p.when, mode, in)) menu.items.push_back(plain(MenuItemKind::Play, row.play_id_base + p.play, p.text));
    menu.items.push_back(plain(MenuItemKind::Separator, 0, {}));
    menu.items.push_back(grey_line(std::string(row.play_tip)));
    return menu;
}

}  // namespace

Menu build_tray_menu(const ShellRow& row, const MenuInputs& in) {
    const std::uint8_t mode = mode_in_force(row, in.status);
    const std::array<std::string, 2> lines = status_lines(row, in.settings, in.status);
    Menu menu;
    for (const MenuRow& r : row.menu) {
        if (!shows(r.modes, r.when, mode, in)) continue;
        switch (r.kind) {
            case MenuRowKind::Separator: menu.push_back(plain(MenuItemKind::Separator, 0, {})); break;
            case MenuRowKind::Status: menu.push_back(grey_line(r.line < lines.size() ? lines[r.line] : std::string())); break;
            case MenuRowKind::Command: menu.push_back(plain(MenuItemKind::Command, r.id, r.text)); break;
            case MenuRowKind::Toggle: menu.push_back(plain(MenuItemKind::Toggle, r.id, r.text, toggle_checked(r, in))); break;
            case MenuRowKind::Choice: {
                MenuItem sub = plain(MenuItemKind::ChoiceMenu, 0, r.text);
                const std::uint8_t value = in.settings.at(r.slot);
                for (const ChoiceItem& c : r.items)
                    sub.items.push_back(plain(MenuItemKind::Option, c.id, c.text, c.value == value));
                menu.push_back(std::move(sub));
                break;
            }
            case MenuRowKind::Plays: menu.push_back(play_menu(row, mode, in)); break;
        }
    }
    return menu;
}

char quick_key_at(std::size_t position) {
    if (position < 9) return static_cast<char>('1' + position);
    if (position == 9) return '0';
    if (position < 35) return static_cast<char>('a' + (position - 10));
    return 'z';
}

std::optional<Menu> quick_play_menu(const Menu& menu) {
    const MenuItem* play = nullptr;
    for (const MenuItem& item : menu)
        if (has_submenu(item) && item.text == "Play") play = &item;
    if (!play) return std::nullopt;
    Menu quick;
    for (const MenuItem& item : play->items) {
        if (item.id == 0) continue;
        MenuItem entry = item;
        entry.quick_key = quick_key_at(quick.size());
        quick.push_back(std::move(entry));
    }
    return quick;
}

std::string menu_label(const MenuItem& item) {
    std::string out;
    if (item.quick_key != 0) {
        out += '&';
        out += item.quick_key;
        out += "  ";
    }
    for (const char c : item.text) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

std::string menu_item_text(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == '\t') break;
        if (c == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace tx
