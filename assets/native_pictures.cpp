// The picture tables of app/pictures.h for the native build, over the files that the asset
// tool embedded (pictures_native.cpp, made in the build folder).
#include <array>

#include "app/pictures.h"

extern "C" const unsigned char* const tessellux_picture_table[];

namespace tx {
namespace {

std::span<const std::uint8_t> picture(int index) {
    const unsigned char* begin = tessellux_picture_table[2 * index];
    const unsigned char* end = tessellux_picture_table[2 * index + 1];
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::span<const EmbeddedPicture> embedded_wallpapers() {
    static const auto table = [] {
        std::array<EmbeddedPicture, WALLPAPER_PICTURE_COUNT> t{};
        for (int i = 0; i < WALLPAPER_PICTURE_COUNT; ++i) t[i] = {WALLPAPER_PICTURES[i].path, picture(i)};
        return t;
    }();
    return table;
}

std::span<const std::uint8_t> preview_jpeg(std::string_view key) {
    const int index = preview_index(key);
    if (index < 0) return {};
    return picture(WALLPAPER_PICTURE_COUNT + index);
}

}  // namespace tx
