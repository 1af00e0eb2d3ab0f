// The user's own wallpaper, remembered before a world first sets a generated picture and
// given back when no world shows one any more. One remembered file serves every world
// process; it holds the user's wallpaper only while the desktop shows one of the worlds'
// generated pictures: a file found while the desktop shows anything else is stale (a world
// ended without giving it back, and the user chose another wallpaper since), never applied.
// It is deleted only after the user's wallpaper was set again, so that a crash at any moment
// leaves it for the next start to restore.
//
// What is remembered is the wallpaper as the user had it: each monitor's own picture, the
// position and a running slideshow where the system tells them, else its one path. The file's
// first line is that one path (the whole file in its older form); a line a part follows:
// "monitor<TAB><id><TAB><path>", "fit<TAB><fill|fit|stretch|centre|tile|span>",
// "slideshow<TAB><shuffle 0|1><TAB><interval ms>" and one "item<TAB><path>" a slideshow item.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wallpaper_system.h"

namespace tx {

// %APPDATA%\Tessellux\wallpaper-original.txt and wallpaper-yours.jpg beside it (the copy of
// the first picture that needs one; the n-th further one is wallpaper-yours-<n + 1>.jpg).
std::filesystem::path original_wallpaper_path(const std::filesystem::path& data_root);
std::filesystem::path yours_copy_path(const std::filesystem::path& data_root, std::size_t n = 0);
// The older per-world place: %APPDATA%\<folder>\wallpaper-original.txt.
std::filesystem::path old_original_wallpaper_path(const std::filesystem::path& data_root, std::string_view folder);

// Whether a wallpaper path is one of the worlds' generated pictures (wallpaper-a.bmp or
// wallpaper-b.bmp in a world's data folder, letter case aside). Either slash separates.
bool is_generated_wallpaper(std::string_view path);
// Whether the path must be copied before it can be remembered: the system's own copy under
// its themes folder (which it rewrites when the wallpaper changes), or no file at all.
bool needs_own_copy(std::string_view path, bool present);

// The remembered file's text and back. The text is read only when it is UTF-8, every line is
// one of the kinds above and no field holds a control character (none otherwise: the file is
// not one the program wrote); CR and LF at its end and one CR at the end of each line are no
// part of it.
std::string compose_remembered(const DesktopWallpaper& wallpaper);
std::optional<DesktopWallpaper> parse_remembered(std::string_view content);

// What the desktop shows: a generated picture on every monitor (on the one path where the
// system names no monitors), on some of them, or on none; or, where the one path is the
// system's own copy under its themes folder (which it rewrites for a generated picture too),
// it cannot tell: a remembered file is then taken as still the user's.
enum class DesktopShows : std::uint8_t { Generated, Partly, Users, Unclear };
DesktopShows desktop_shows(const DesktopWallpaper& current);

// What remembering found.
enum class RememberResult : std::uint8_t {
    AlreadyRemembered,  // the desktop shows generated pictures and the user's wallpaper is remembered
    GeneratedShowing,   // the desktop shows generated pictures and nothing is remembered: nothing to remember
    Remembered,         // the user's wallpaper was written (over a stale file too)
    Failed,             // it could not be read or written: nothing may be set
};
// The remembering decided from what the desktop shows now and the remembered file (none: no
// file, or not one to read): `record` is what to write when the result is Remembered. A
// monitor that shows a generated picture keeps what the file remembers for it (or the file's
// one path); one that shows anything else is remembered as it is now.
struct RememberPlan {
    RememberResult result = RememberResult::Failed;
    DesktopWallpaper record;
};
RememberPlan plan_remember(const DesktopWallpaper& current, const std::optional<DesktopWallpaper>& remembered);
RememberResult remember_user_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system);

// What lies at a path, for the restore's checks.
enum class PathKind : std::uint8_t { Missing, File, Folder };
using PathCheck = std::function<PathKind(std::string_view path)>;

// What a restore does with a remembered file.
enum class RestoreStep : std::uint8_t {
    Apply,       // `set` given to the desktop; the file goes once the system took it
    Wait,        // nothing can be given back now (the desktop cannot be read, or every picture
                 // remembered for a monitor that shows a generated one is missing): the file stays
    DropStale,   // the desktop shows none of the generated pictures: the file goes, nothing set
    DropUnread,  // the file is not one to read: it goes, nothing set
};
struct RestorePlan {
    RestoreStep step = RestoreStep::Wait;
    DesktopWallpaper set;
};
// The restore decided from the remembered file (none: not one to read), the desktop now (none:
// it cannot be read) and what lies at the paths: only a picture that exists (or the empty
// path, no picture) reaches the set call, and only on a monitor that shows a generated
// picture; the position and the slideshow only when every monitor does (or when it is
// unclear, as the file is then taken as still the user's).
RestorePlan plan_restore(const std::optional<DesktopWallpaper>& remembered, const std::optional<DesktopWallpaper>& current,
                         const PathCheck& check);

// Puts the remembered wallpaper back and deletes the file once the system took it; a stale
// file or one not to read is deleted unapplied, and a failure keeps the file for a later try.
// Whether the wallpaper was given back.
bool restore_original_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system);

// Whether a world other than the one of `own_folder` runs with its matching wallpaper on.
bool other_world_wallpaper_on(const std::filesystem::path& data_root, std::string_view own_folder,
                              WallpaperSystem& system);

// The older per-world remembered file moved to the shared place when that is free, then gone.
void move_old_remembered_file(const std::filesystem::path& data_root, std::string_view folder);

}  // namespace tx
