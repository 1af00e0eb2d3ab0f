// The pictures the executable carries: the 28 wallpapers that every start writes out, the six
// world previews and the icon groups. The build paints them (assets/) in the order of these
// tables; the Windows build reads them from its resources, the native tests from a library of
// the same files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/entry.h"
#include "worlds/registry.h"

namespace tx {

inline constexpr std::string_view TIMES_OF_DAY[4] = {"dawn", "day", "dusk", "night"};

// One wallpaper: its path below the wallpaper folder, the world whose landscape it is (the
// painter paints the scene of the world's row) and the moment it shows.
struct WallpaperPicture {
    std::string_view path;                // backslashes, as extract_wallpapers writes it
    WorldKind world = WorldKind::Verdel;
    std::uint8_t time = 0;                // index into TIMES_OF_DAY
    float level = 0.0f;                   // snowleaf season: 0 autumn, 1 winter
    bool preview = false;                 // the world's launcher and home preview is cut from it
};

inline constexpr int WALLPAPER_PICTURE_COUNT = 28;
inline constexpr WallpaperPicture WALLPAPER_PICTURES[WALLPAPER_PICTURE_COUNT] = {
    {"verdel\\dawn.webp", WorldKind::Verdel, 0},
    {"verdel\\day.webp", WorldKind::Verdel, 1, 0.0f, true},
    {"verdel\\dusk.webp", WorldKind::Verdel, 2},
    {"verdel\\night.webp", WorldKind::Verdel, 3},
    {"cindral\\dawn.webp", WorldKind::Cindral, 0},
    {"cindral\\day.webp", WorldKind::Cindral, 1, 0.0f, true},
    {"cindral\\dusk.webp", WorldKind::Cindral, 2},
    {"cindral\\night.webp", WorldKind::Cindral, 3},
    {"fernith\\dawn.webp", WorldKind::Fernith, 0},
    {"fernith\\day.webp", WorldKind::Fernith, 1, 0.0f, true},
    {"fernith\\dusk.webp", WorldKind::Fernith, 2},
    {"fernith\\night.webp", WorldKind::Fernith, 3},
    {"snowleaf\\autumn\\dawn.webp", WorldKind::Snowleaf, 0, 0.0f},
    {"snowleaf\\autumn\\day.webp", WorldKind::Snowleaf, 1, 0.0f},
    {"snowleaf\\autumn\\dusk.webp", WorldKind::Snowleaf, 2, 0.0f},
    {"snowleaf\\autumn\\night.webp", WorldKind::Snowleaf, 3, 0.0f},
    {"snowleaf\\winter\\dawn.webp", WorldKind::Snowleaf, 0, 1.0f},
    {"snowleaf\\winter\\day.webp", WorldKind::Snowleaf, 1, 1.0f, true},
    {"snowleaf\\winter\\dusk.webp", WorldKind::Snowleaf, 2, 1.0f},
    {"snowleaf\\winter\\night.webp", WorldKind::Snowleaf, 3, 1.0f},
    {"dustmere\\dawn.webp", WorldKind::Dustmere, 0},
    {"dustmere\\day.webp", WorldKind::Dustmere, 1, 0.0f, true},
    {"dustmere\\dusk.webp", WorldKind::Dustmere, 2},
    {"dustmere\\night.webp", WorldKind::Dustmere, 3},
    {"petalune\\dawn.webp", WorldKind::Petalune, 0},
    {"petalune\\day.webp", WorldKind::Petalune, 1, 0.0f, true},
    {"petalune\\dusk.webp", WorldKind::Petalune, 2},
    {"petalune\\night.webp", WorldKind::Petalune, 3},
};

// Each picture lies in its world's folder (the row's id), and each world has one preview.
constexpr bool wallpapers_match_rows() {
    for (const WallpaperPicture& w : WALLPAPER_PICTURES) {
        const std::string_view id = world_row(w.world).id;
        if (w.path.size() <= id.size() || w.path.substr(0, id.size()) != id || w.path[id.size()] != '\\') return false;
    }
    for (const WorldRow& row : WORLD_ROWS) {
        int previews = 0;
        for (const WallpaperPicture& w : WALLPAPER_PICTURES) previews += w.world == row.kind && w.preview;
        if (previews != 1) return false;
    }
    return true;
}
static_assert(wallpapers_match_rows(), "every wallpaper in its world's folder, one preview per world");

inline constexpr std::uint32_t WALLPAPER_WIDTH = 2752, WALLPAPER_HEIGHT = 1536;
inline constexpr std::uint32_t PREVIEW_WIDTH = 960, PREVIEW_HEIGHT = 500;

// Resource ids of the Windows build: wallpaper i is RCDATA WALLPAPER_RESOURCE_BASE + i, the
// preview of a world RCDATA PREVIEW_RESOURCE_BASE + its world index; a world's icon group is
// its row's icon_id and the program's own is 1.
inline constexpr int WALLPAPER_RESOURCE_BASE = 1000;
inline constexpr int PREVIEW_RESOURCE_BASE = 1100;
inline constexpr int PROGRAM_ICON_ID = 1;

// The world whose id a preview key is, compared after ASCII lower-casing; nothing for any
// other text (the second ids included).
constexpr std::optional<WorldKind> preview_world(std::string_view key) {
    for (const WorldRow& row : WORLD_ROWS) {
        if (row.id.size() != key.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < key.size() && same; ++k) {
            const char c = key[k] >= 'A' && key[k] <= 'Z' ? static_cast<char>(key[k] - 'A' + 'a') : key[k];
            same = c == row.id[k];
        }
        if (same) return row.kind;
    }
    return std::nullopt;
}

// Where a build keeps its pictures: picture i is wallpaper i for i below
// WALLPAPER_PICTURE_COUNT, then the previews in world order; empty when missing.
using PictureSource = std::span<const std::uint8_t> (*)(int index);

// The wallpaper table over a source, made on the first call; empty when any picture is missing.
std::span<const EmbeddedPicture> wallpaper_table(PictureSource source);
// The preview of a key (preview_world) from a source.
std::span<const std::uint8_t> preview_from(PictureSource source, std::string_view key);

// The wallpaper table for extract_wallpapers, in WALLPAPER_PICTURES order; empty when the
// pictures cannot be read. Defined by the Windows build over its resources and by the native
// pictures library over the files it embeds.
std::span<const EmbeddedPicture> embedded_wallpapers();

// The preview JPEG (960 x 500, baseline) of a world id, by preview_world; empty for any other key.
std::span<const std::uint8_t> preview_jpeg(std::string_view key);

}  // namespace tx
