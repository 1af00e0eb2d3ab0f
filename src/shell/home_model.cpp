/*
 * Derives the home page from the tray menu, finds which rectangle a point hits, and computes the
 * toast's timing and the window's scale. build_home_page walks the menu once and sorts its items
 * by shape and by the wording of their text, so rewording a menu item can move it to another list.
 * The functions keep no state; the toast ones share the same duration, hold and fade, so that the
 * fade reaches 0 just when the toast is finished.
 */
#include "shell/home_model.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tx {
namespace {

// Lower-casing the ASCII letters alone classifies every text as full lower-casing would: no
// other character lowers to an ASCII letter of these prefixes without a mark after it.
bool starts_with_lower(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // The prefix must already be in lower case, as only the text's letters are lowered.
        if (c != prefix[i]) return false;
    }
    return true;
}

constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";  // U+2026

}  // namespace

HomeItemClass classify_menu_text(std::string_view text) {
    for (std::string_view p : {"quit", "introduction", "status"})
        if (starts_with_lower(text, p)) return HomeItemClass::LeftOut;
    // The space in "meet " and "fit " keeps longer words such as "Meeting" from matching. A
    // command whose text begins with none of these is shown as a switch.
    for (std::string_view p : {"blow", "mow", "cool", "new era", "how to", "meet ", "fit "})
        if (starts_with_lower(text, p)) return HomeItemClass::Command;
    return HomeItemClass::Toggle;
}

std::string_view without_trailing_ellipses(std::string_view text) {
    while (text.ends_with(ELLIPSIS)) text.remove_suffix(ELLIPSIS.size());
    return text;
}

std::string_view command_row_label(std::string_view text) {
    // The result is a view into the argument, so the caller's text must outlive it. The ellipses
    // go first, which uncovers dots before them: "Mow...…" becomes "Mow".
    text = without_trailing_ellipses(text);
    while (text.ends_with("...")) text.remove_suffix(3);
    return text;
}

HomePage build_home_page(const Menu& menu, std::uint32_t play_id_base, const HotkeyTable& hotkeys, std::uint8_t mode) {
    HomePage page;
    // The position counts every menu item, also those skipped below, because a choice row uses it
    // to find its submenu in the tray menu.
    for (std::size_t position = 0; position < menu.size(); ++position) {
        const MenuItem& item = menu[position];
        if (has_submenu(item) && item.text == "Play") {
            for (const MenuItem& p : item.items) {
                if (p.id == 0) continue;
                const std::uint32_t number = p.id >= play_id_base ? p.id - play_id_base : 0;
                // Numbers above 255 become 0, which has no hotkey label. A plain cast would turn
                // 300 into 44 and show another play's key. The tile still runs its own command id.
                const std::uint8_t play = number <= 255 ? static_cast<std::uint8_t>(number) : 0;
                page.tiles.push_back({std::string(without_trailing_ellipses(p.text)),
                                      play_hotkey_label(hotkeys, mode, play), p.id});
            }
            continue;
        }
        if (item.kind == MenuItemKind::Separator || item.text.empty()) continue;
        if (has_submenu(item)) {
            // If several entries are checked, the last one is shown.
            std::string value = "-";
            for (const MenuItem& entry : item.items)
                if (entry.checked) value = entry.text;
            page.choices.push_back({item.text, static_cast<std::uint32_t>(position), std::move(value)});
            continue;
        }
        if (item.id == 0) continue;
        switch (classify_menu_text(item.text)) {
            case HomeItemClass::LeftOut: break;
            case HomeItemClass::Command: page.commands.push_back({item.text, item.id}); break;
            case HomeItemClass::Toggle: page.toggles.push_back({item.text, item.id, item.checked}); break;
        }
    }
    return page;
}

std::optional<HitRect> hit_at(std::span<const HitRect> rects, std::int32_t x, std::int32_t y) {
    // Counts down with the test before the decrement, so an empty list ends at once and the
    // unsigned index does not wrap.
    for (std::size_t i = rects.size(); i-- > 0;) {
        const HitRect& r = rects[i];
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return r;
    }
    return std::nullopt;
}

float toast_progress(const Toast& toast, double t) {
    // A duration of 0 or less counts as complete, which avoids dividing by it. The curve is slow
    // at both ends: a quarter of the time gives 0.0625 * 2.5, about 0.16 of the bar.
    const float p = toast.duration > 0.0f ? clampf(static_cast<float>(t) / toast.duration, 0.0f, 1.0f) : 1.0f;
    return p * p * (3.0f - 2.0f * p);
}

int toast_alpha(const Toast& toast, double t) {
    // The fraction is negative until the hold is over and is clamped to 0, which keeps the toast
    // opaque. With a duration of 0.7, t = 1.0 is halfway through the fade and gives 127.
    const float f = toast.start_when_done
                        ? 0.0f
                        : clampf((static_cast<float>(t) - toast.duration - TOAST_HOLD) / TOAST_FADE, 0.0f, 1.0f);
    return static_cast<int>(clampf((1.0f - f) * 255.0f, 0.0f, 255.0f));
}

bool toast_finished(const Toast& toast, double t) {
    return t >= static_cast<double>(toast.duration) + TOAST_HOLD + TOAST_FADE;
}

float home_scale(std::uint32_t dpi, std::int32_t work_area_height) {
    float s = static_cast<float>(std::max<std::uint32_t>(dpi, 96)) / 96.0f;
    const float h = static_cast<float>(work_area_height) - 60.0f * s;
    // For 96 DPI and a height of 728 this gives 668 / 740, about 0.90. The floor of 0.6 wins over
    // fitting, and a height that leaves nothing after the 60 DIPs keeps the DPI's scale.
    if (h > 0.0f) s = std::max(0.6f, std::min(s, h / static_cast<float>(HOME_CLIENT_HEIGHT)));
    return s;
}

}  // namespace tx
