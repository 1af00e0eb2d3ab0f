#include "win32/embedded.h"

#include <windows.h>

#include <array>

namespace tx {
namespace {

// A resource of the executable stays mapped for the life of the process.
std::span<const std::uint8_t> rcdata(int id) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const DWORD size = SizeofResource(nullptr, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0) return {};
    return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace

std::span<const EmbeddedPicture> embedded_wallpapers() {
    static const auto table = [] {
        std::array<EmbeddedPicture, WALLPAPER_PICTURE_COUNT> t{};
        for (int i = 0; i < WALLPAPER_PICTURE_COUNT; ++i)
            t[i] = {WALLPAPER_PICTURES[i].path, rcdata(WALLPAPER_RESOURCE_BASE + i)};
        return t;
    }();
    // A picture missing from the resources would be written as an empty file.
    for (const auto& entry : table)
        if (entry.bytes.empty()) return {};
    return table;
}

std::span<const std::uint8_t> preview_jpeg(std::string_view key) {
    const int index = preview_index(key);
    if (index < 0) return {};
    return rcdata(PREVIEW_RESOURCE_BASE + index);
}

}  // namespace tx
