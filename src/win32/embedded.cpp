/*
 * Finds the embedded pictures among the executable's resources and gives them out as views of the
 * mapped bytes, without copying; the shared tables call resource_picture with an index.
 */
#include "win32/embedded.h"

#include <windows.h>

namespace tx {
namespace {

// A resource of the executable stays mapped for the life of the process.
std::span<const std::uint8_t> resource_picture(int index) {
    // Wallpapers come first, then previews: index WALLPAPER_PICTURE_COUNT is the resource
    // PREVIEW_RESOURCE_BASE.
    const int id = index < WALLPAPER_PICTURE_COUNT ? WALLPAPER_RESOURCE_BASE + index
                                                   : PREVIEW_RESOURCE_BASE + (index - WALLPAPER_PICTURE_COUNT);
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const DWORD size = SizeofResource(nullptr, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    // A resource that is absent or empty gives an empty span.
    if (data == nullptr || size == 0) return {};
    return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace

std::span<const EmbeddedPicture> embedded_wallpapers() { return wallpaper_table(&resource_picture); }

std::span<const std::uint8_t> preview_jpeg(std::string_view key) { return preview_from(&resource_picture, key); }

}  // namespace tx
