/*
 * Builds the names by which the worlds' processes find one another, and the balloon's texts cut to
 * their limits. Both texts pass through utf16_cut, which converts first and counts afterwards.
 */
#include "shell/single_world.h"

#include "support/utf.h"
#include "worlds/registry.h"

namespace tx {

std::string single_world_mutex_name(std::string_view tray_class) {
    return "Local\\Tessellux." + std::string(tray_class);
}

std::vector<std::string_view> other_tray_classes(std::span<const WorldKind> order, std::string_view own_tray_class) {
    std::vector<std::string_view> out;
    for (const WorldKind kind : order) {
        const std::string_view name = world_row(kind).tray_class.view();
        // Compared by class text, not by kind: a row whose class equals the own one is left out.
        if (name != own_tray_class) out.push_back(name);
    }
    return out;
}

std::u16string utf16_cut(std::string_view utf8, std::size_t units) {
    std::u16string text = utf8_to_utf16(utf8);
    if (text.size() <= units) return text;
    // Cutting to 63 units with a surrogate pair at indexes 62 and 63 leaves 62 units.
    std::size_t end = units;
    // A high surrogate whose partner would be cut off goes with it.
    if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    text.resize(end);
    return text;
}

std::u16string still_playing_title(std::string_view display_name) {
    return utf16_cut(std::string(display_name) + " is still playing", BALLOON_TITLE_UNITS);
}

std::u16string still_playing_text() {
    return utf16_cut(
        "It keeps running in the background. To quit it, right-click its icon near the clock (it may be under the ^ "
        "arrow) and choose Quit.",
        BALLOON_TEXT_UNITS);
}

}  // namespace tx
