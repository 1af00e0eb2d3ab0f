#include "app/pictures.h"

#include <array>

namespace tx {

std::span<const EmbeddedPicture> wallpaper_table(PictureSource source) {
    static const auto table = [source] {
        std::array<EmbeddedPicture, WALLPAPER_PICTURE_COUNT> t{};
        for (int i = 0; i < WALLPAPER_PICTURE_COUNT; ++i) t[i] = {WALLPAPER_PICTURES[i].path, source(i)};
        return t;
    }();
    // A picture that cannot be read would be written as an empty file.
    for (const auto& entry : table)
        if (entry.bytes.empty()) return {};
    return table;
}

std::span<const std::uint8_t> preview_from(PictureSource source, std::string_view key) {
    const std::optional<WorldKind> world = preview_world(key);
    if (!world) return {};
    return source(WALLPAPER_PICTURE_COUNT + static_cast<int>(world_index(*world)));
}

}  // namespace tx
