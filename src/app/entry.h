// What the program entry decides before any world or window exists: the embedded wallpapers
// written out as plain files, and which role this process plays.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tx {

struct EmbeddedPicture {
    std::string_view path;               // relative to the wallpaper folder, backslashes
    std::span<const std::uint8_t> bytes;  // the whole file
};

// Writes every picture whose file is missing or has another length (only the length is
// compared) through "<name>.part" and a rename. Every failure affects only its own file.
void extract_wallpapers_to(const std::filesystem::path& base, std::span<const EmbeddedPicture> table);

// The same into %APPDATA%\Tessellux\Wallpapers; nothing without APPDATA.
void extract_wallpapers(std::span<const EmbeddedPicture> table);

enum class DispatchKind : std::uint8_t {
    StopAll,
    World,
    NoWorld,  // "--world" with an id that is no world's: nothing runs, and the exit says so
    Launcher,
};

struct Dispatch {
    DispatchKind kind = DispatchKind::Launcher;
    std::string world_id;  // World, NoWorld: the argument after the first "--world" (empty when none)
};

// "--stop-all" anywhere wins; else the first "--world" and the argument after it, which must
// be a world's id exactly; else the launcher. The arguments include the program path.
Dispatch decide_dispatch(std::span<const std::string> args);

// The role text of the crash hook and the two log lines of a world process.
std::string world_role(std::string_view id);
std::string world_started_line(std::string_view id);
std::string world_ended_line(std::string_view id);

// The log line of "--world" with an id that is no world's, and the process's exit status then:
// not 0, so that a mistyped id does not read as a world that ran.
std::string no_world_line(std::string_view id);
inline constexpr int NO_WORLD_EXIT = 2;

}  // namespace tx
