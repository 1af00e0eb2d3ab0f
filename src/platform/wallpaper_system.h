// What the matching wallpaper needs of the machine: the primary screen's size, a picture
// file decoded, the desktop wallpaper read and set, and whether another world runs. Windows
// implements it with WIC, IDesktopWallpaper (SystemParametersInfo as the fallback) and the
// worlds' mutexes; tests with a desktop in memory. Every call may come from any thread (the
// UI thread, the render thread, a restore thread) and from several at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

// A decoded picture: 4 bytes a pixel (red, green, blue, alpha), rows top-down, no padding.
struct DecodedPicture {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0, height = 0;
};

struct ScreenSize {
    std::int32_t width = 1, height = 1;
};

// How the system lays the desktop wallpaper onto each monitor: Fill covers the monitor (centred,
// what overflows cut off), Fit shows it whole (centred), Stretch fills the monitor unevenly,
// Centre and Tile put it at its own size (Tile repeats it from the primary monitor's top-left),
// Span covers all monitors together as one.
enum class WallpaperFit : std::uint8_t { Fill = 0, Fit = 1, Stretch = 2, Centre = 3, Tile = 4, Span = 5 };

// One monitor's own desktop picture, the monitor named by the system's id for it.
struct MonitorWallpaper {
    std::string monitor;  // UTF-8; the system's device path of the monitor
    std::string path;     // UTF-8; empty: no picture
    bool operator==(const MonitorWallpaper&) const = default;
};

// A slideshow of desktop pictures: its items (pictures or folders of them, UTF-8 paths),
// whether it shuffles them and how long each one shows.
struct WallpaperSlideshow {
    std::vector<std::string> items;
    bool shuffle = false;
    std::uint32_t interval_ms = 0;
    bool operator==(const WallpaperSlideshow&) const = default;
};

// The desktop wallpaper as the system reports it, or as it is to be given back. Read, `path`
// is always the system's one path; the other parts are there where the system tells them
// (the desktop wallpaper object). Set, each monitor of `monitors` gets its own picture, or,
// with none listed, every monitor gets `path`; then the position and the slideshow, where
// they are given and the system can take them.
struct DesktopWallpaper {
    std::string path;
    std::vector<MonitorWallpaper> monitors;
    std::optional<WallpaperFit> fit;
    std::optional<WallpaperSlideshow> slideshow;  // one that runs
    bool operator==(const DesktopWallpaper&) const = default;
};

class WallpaperSystem {
public:
    virtual ~WallpaperSystem() = default;

    // The primary screen in pixels.
    virtual ScreenSize screen_size() = 0;
    // The picture's first frame as RGBA; none when any step of the decoding fails.
    virtual std::optional<DecodedPicture> decode_picture(const std::filesystem::path& file) = 0;
    // The file (a path as UTF-8 text; empty: no picture) on every monitor; whether the
    // system took it.
    virtual bool set_desktop_wallpaper(std::string_view path) = 0;
    // How the system fits the desktop wallpaper to the monitors now (Fill when it does not say).
    virtual WallpaperFit wallpaper_fit() = 0;
    // The desktop wallpaper as the system reports it, none when not even its one path can be
    // read.
    virtual std::optional<DesktopWallpaper> desktop_wallpaper() = 0;
    // Gives the desktop the wallpaper as the record says (a part the system cannot take
    // without the desktop wallpaper object is left out); whether it took every part it tried.
    virtual bool restore_desktop_wallpaper(const DesktopWallpaper& wallpaper) = 0;
    // Whether the world of the tray class runs (its single-world mutex exists).
    virtual bool world_running(std::string_view tray_class) = 0;
    // This process's single-world mutex closed: from now on it does not count as running.
    virtual void release_single_world() = 0;
    // Waits until `done` holds, at most `seconds`; whether it held. The calling thread's
    // windows go on answering messages sent to them meanwhile (a wallpaper change tells
    // every window, ours too, and waits for the answer).
    virtual bool wait_until(const std::function<bool()>& done, double seconds) = 0;
};

}  // namespace tx
