// The matching wallpaper's decisions: the per-world switch file, the keyframes of the day and
// the key that says when a new picture is due, where a world's pictures lie and which one
// stands in for a missing time of day. Pure functions over files and numbers; the service
// (wallpaper_service.h) runs them on the UI thread and its render thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/world_registry.h"
#include "shell/shell_row.h"

namespace tx {

// What the matching wallpaper knows of a world.
struct WorldWallpaper {
    std::string_view id;      // the world id, also its picture folder's name ("verdel")
    std::string_view folder;  // its data folder under %APPDATA% ("Verdel")
    WorldKind scene = WorldKind::Verdel;
    // The pictures lie in season subfolders, "autumn" below level 0.5 and "winter" from it:
    // the world's modes give the wallpaper more than one level.
    bool seasons = false;
};
WorldWallpaper world_wallpaper(const ShellRow& row);

// Where the service finds and keeps its files.
struct WallpaperPlaces {
    std::filesystem::path data_root;              // %APPDATA% (or the temporary folder): data folders
    std::optional<std::filesystem::path> appdata; // %APPDATA% when set: the extracted pictures
    std::filesystem::path exe_folder;             // the folder of the running executable
};

// %APPDATA%\<folder>, %APPDATA%\<folder>\wallpaper.txt.
std::filesystem::path world_data_folder(const std::filesystem::path& data_root, std::string_view folder);
std::filesystem::path switch_file_path(const std::filesystem::path& data_root, std::string_view folder);

// The switch rule every world process applies to every world's switch file: off only when the
// content, white space trimmed at both ends, is exactly "0"; no file (none) means on.
bool switch_says_on(const std::optional<std::string>& content);
bool read_wallpaper_switch(const std::filesystem::path& data_root, std::string_view folder);
// Writes "1" or "0" through a temporary file, making the folder; false when that failed.
bool write_wallpaper_switch(const std::filesystem::path& data_root, std::string_view folder, bool on);

// The four pictures of a day; the numbers are the picture codes of the keys.
enum class PictureName : std::uint8_t { Dawn = 0, Day = 1, Dusk = 2, Night = 3 };
inline constexpr std::array<PictureName, 4> PICTURE_NAMES = {PictureName::Dawn, PictureName::Day, PictureName::Dusk,
                                                             PictureName::Night};
std::string_view picture_file_stem(PictureName name);  // "dawn", "day", "dusk", "night"

struct WallpaperKeyframe {
    float hour = 0.0f;
    PictureName picture = PictureName::Night;
};
// Consecutive rows form the day's seven segments.
inline constexpr std::array<WallpaperKeyframe, 8> WALLPAPER_KEYFRAMES = {{
    {0.0f, PictureName::Night},
    {4.8f, PictureName::Night},
    {6.4f, PictureName::Dawn},
    {8.4f, PictureName::Day},
    {16.4f, PictureName::Day},
    {18.3f, PictureName::Dusk},
    {20.2f, PictureName::Night},
    {24.0f, PictureName::Night},
}};

// The hour taken into [0, 24] (a hair below 0 may round up to 24); NaN stays NaN.
float wrap_hour(float hour);

// The cross-fade at an hour: picture `from` faded towards `to` by the smoothstep `s` (0..1).
// An hour that is not a number fades nothing: night, night, 0.
struct KeyframeBlend {
    PictureName from = PictureName::Night;
    PictureName to = PictureName::Night;
    float s = 0.0f;
    bool found = false;  // a segment holds the hour
};
KeyframeBlend keyframe_blend(float hour);

// The key of the picture due at the hour: with pictures, the segment's pair and its blend in
// 24 steps (the end of one segment and the start of the next give the same key; a segment
// from a picture to itself has one key); without, the hour in twelfths. A new render starts only when the key changes.
std::int32_t wallpaper_key(float hour, bool has_pictures);
// The hour a painted picture shows for the hour: the twelfth of an hour its key names.
float painted_hour(float hour);

// Picture files by name; a name without a file is empty.
using WallpaperSources = std::array<std::optional<std::filesystem::path>, 4>;

// The folders looked in, in order: %APPDATA%\Tessellux\Wallpapers\<id> (only with APPDATA),
// <executable's folder>\..\Wallpapers\<id>, <executable's folder>\Wallpapers; each with the
// season's subfolder for a world with seasons.
std::array<std::optional<std::filesystem::path>, 3> wallpaper_folders(const WallpaperPlaces& places,
                                                                      const WorldWallpaper& world, float level);
// The first folder that holds at least one picture (<name>.jpg, .jpeg, .png, .bmp, .webp,
// in this order of preference), or none.
std::optional<WallpaperSources> find_wallpaper_sources(const WallpaperPlaces& places, const WorldWallpaper& world,
                                                       float level);
// The picture shown for a name: the name itself, or the first of its stand-ins that has a file.
std::optional<PictureName> pick_picture_name(const WallpaperSources& sources, PictureName name);

// The level in 21 steps (0..20), the key of the season and of the painter's level.
std::int32_t level_step(float level);

// UTF-8 text of a path and back (the remembered file and the system's wallpaper call hold
// paths as text).
std::string path_text(const std::filesystem::path& path);
std::filesystem::path text_path(std::string_view utf8);

}  // namespace tx
