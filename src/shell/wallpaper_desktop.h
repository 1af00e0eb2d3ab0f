// The user's own wallpaper, remembered before a world first sets a generated picture and
// given back when no world shows one any more. One remembered file serves every world
// process; it exists exactly while the desktop may show a generated picture in place of the
// user's, and it is deleted only after the user's wallpaper was set again, so that a crash at
// any moment leaves it for the next start to restore.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/wallpaper_system.h"

namespace tx {

// %APPDATA%\Tessellux\wallpaper-original.txt and wallpaper-yours.jpg beside it.
std::filesystem::path original_wallpaper_path(const std::filesystem::path& data_root);
std::filesystem::path yours_copy_path(const std::filesystem::path& data_root);
// The older per-world place: %APPDATA%\<folder>\wallpaper-original.txt.
std::filesystem::path old_original_wallpaper_path(const std::filesystem::path& data_root, std::string_view folder);

// Whether a wallpaper path is one of the worlds' generated pictures (wallpaper-a.bmp or
// wallpaper-b.bmp in a world's data folder, letter case aside). Either slash separates.
bool is_generated_wallpaper(std::string_view path);
// Whether the path must be copied before it can be remembered: the system's own copy under
// its themes folder (which it rewrites when the wallpaper changes), or no file at all.
bool needs_own_copy(std::string_view path, bool present);

// What remembering found.
enum class RememberResult : std::uint8_t {
    AlreadyRemembered,  // the file exists: a user's wallpaper is remembered already
    GeneratedShowing,   // the desktop shows a world's picture: nothing to remember
    Remembered,         // the user's wallpaper path was written
    Failed,             // it could not be written: nothing may be set
};
RememberResult remember_user_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system);

// Puts the remembered wallpaper back and deletes the file once the system took it; a failure
// keeps the file for a later try. Whether it was restored.
bool restore_original_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system);

// Whether a world other than the one of `own_folder` runs with its matching wallpaper on.
bool other_world_wallpaper_on(const std::filesystem::path& data_root, std::string_view own_folder,
                              WallpaperSystem& system);

// The older per-world remembered file moved to the shared place when that is free, then gone.
void move_old_remembered_file(const std::filesystem::path& data_root, std::string_view folder);

// The remembered text as the restore uses it: CR and LF removed from its end only.
std::string remembered_path_text(std::string_view content);

}  // namespace tx
