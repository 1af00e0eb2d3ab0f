// The pictures the executable carries: the 28 wallpapers that every start writes out, the six
// world previews and the icon groups. The build paints them (assets/) in the order of these
// tables; the Windows build reads them from its resources, the native tests from a library of
// the same files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "app/entry.h"

namespace tx {

inline constexpr std::string_view TIMES_OF_DAY[4] = {"dawn", "day", "dusk", "night"};

// One wallpaper: its path below the wallpaper folder and how the painter makes it.
struct WallpaperPicture {
    std::string_view path;     // backslashes, as extract_wallpapers writes it
    std::uint8_t scene = 0;    // painter scene number
    std::uint8_t time = 0;     // index into TIMES_OF_DAY
    float level = 0.0f;        // snowleaf season: 0 autumn, 1 winter
};

inline constexpr int WALLPAPER_PICTURE_COUNT = 28;
inline constexpr WallpaperPicture WALLPAPER_PICTURES[WALLPAPER_PICTURE_COUNT] = {
    {"verdel\\dawn.webp", 0, 0},           {"verdel\\day.webp", 0, 1},
    {"verdel\\dusk.webp", 0, 2},           {"verdel\\night.webp", 0, 3},
    {"cindral\\dawn.webp", 1, 0},          {"cindral\\day.webp", 1, 1},
    {"cindral\\dusk.webp", 1, 2},          {"cindral\\night.webp", 1, 3},
    {"fernith\\dawn.webp", 2, 0},          {"fernith\\day.webp", 2, 1},
    {"fernith\\dusk.webp", 2, 2},          {"fernith\\night.webp", 2, 3},
    {"snowleaf\\autumn\\dawn.webp", 3, 0, 0.0f}, {"snowleaf\\autumn\\day.webp", 3, 1, 0.0f},
    {"snowleaf\\autumn\\dusk.webp", 3, 2, 0.0f}, {"snowleaf\\autumn\\night.webp", 3, 3, 0.0f},
    {"snowleaf\\winter\\dawn.webp", 3, 0, 1.0f}, {"snowleaf\\winter\\day.webp", 3, 1, 1.0f},
    {"snowleaf\\winter\\dusk.webp", 3, 2, 1.0f}, {"snowleaf\\winter\\night.webp", 3, 3, 1.0f},
    {"dustmere\\dawn.webp", 4, 0},         {"dustmere\\day.webp", 4, 1},
    {"dustmere\\dusk.webp", 4, 2},         {"dustmere\\night.webp", 4, 3},
    {"petalune\\dawn.webp", 5, 0},         {"petalune\\day.webp", 5, 1},
    {"petalune\\dusk.webp", 5, 2},         {"petalune\\night.webp", 5, 3},
};

inline constexpr std::uint32_t WALLPAPER_WIDTH = 2752, WALLPAPER_HEIGHT = 1536;
inline constexpr std::uint32_t PREVIEW_WIDTH = 960, PREVIEW_HEIGHT = 500;

// Resource ids of the Windows build: wallpaper i is RCDATA WALLPAPER_RESOURCE_BASE + i, the
// preview of world i (in WORLD_ENTRY_IDS order) RCDATA PREVIEW_RESOURCE_BASE + i; the world
// icon groups are 10 to 15 and the program's own is 1.
inline constexpr int WALLPAPER_RESOURCE_BASE = 1000;
inline constexpr int PREVIEW_RESOURCE_BASE = 1100;
inline constexpr int PROGRAM_ICON_ID = 1;
inline constexpr int WORLD_ICON_BASE = 10;

// The world index of a preview key, compared after ASCII lower-casing; -1 for any other text.
inline int preview_index(std::string_view key) {
    for (std::size_t i = 0; i < std::size(WORLD_ENTRY_IDS); ++i) {
        const std::string_view id = WORLD_ENTRY_IDS[i];
        if (id.size() != key.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < id.size() && same; ++k) {
            const char c = key[k] >= 'A' && key[k] <= 'Z' ? static_cast<char>(key[k] - 'A' + 'a') : key[k];
            same = c == id[k];
        }
        if (same) return static_cast<int>(i);
    }
    return -1;
}

// Where a build keeps its pictures: picture i is wallpaper i for i below
// WALLPAPER_PICTURE_COUNT, then the previews in WORLD_ENTRY_IDS order; empty when missing.
using PictureSource = std::span<const std::uint8_t> (*)(int index);

// The wallpaper table over a source, made on the first call; empty when any picture is missing.
std::span<const EmbeddedPicture> wallpaper_table(PictureSource source);
// The preview of a key (preview_index) from a source.
std::span<const std::uint8_t> preview_from(PictureSource source, std::string_view key);

// The wallpaper table for extract_wallpapers, in WALLPAPER_PICTURES order; empty when the
// pictures cannot be read. Defined by the Windows build over its resources and by the native
// pictures library over the files it embeds.
std::span<const EmbeddedPicture> embedded_wallpapers();

// The preview JPEG (960 x 500, baseline) of a world id, by preview_index; empty for any other key.
std::span<const std::uint8_t> preview_jpeg(std::string_view key);

}  // namespace tx
