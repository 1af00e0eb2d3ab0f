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
    const int index = preview_index(key);
    if (index < 0) return {};
    return source(WALLPAPER_PICTURE_COUNT + index);
}

}  // namespace tx
