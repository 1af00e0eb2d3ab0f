// The picture tables of app/pictures.h for the native build, over the files that the asset
// tool embedded (pictures_native.cpp, made in the build folder).
#include "app/pictures.h"

extern "C" const unsigned char* const tessellux_picture_table[];

namespace tx {
namespace {

std::span<const std::uint8_t> linked_picture(int index) {
    const unsigned char* begin = tessellux_picture_table[2 * index];
    const unsigned char* end = tessellux_picture_table[2 * index + 1];
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

std::span<const EmbeddedPicture> embedded_wallpapers() { return wallpaper_table(&linked_picture); }

std::span<const std::uint8_t> preview_jpeg(std::string_view key) { return preview_from(&linked_picture, key); }

}  // namespace tx
