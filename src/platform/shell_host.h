// What the frame loop needs of the machine beside the desktop, the overlays and the input: the
// home window's Start, the other worlds' processes, the beep of a refused play and the matching
// wallpaper. Windows implements it with its tray, home window, process and wallpaper services;
// the desktop simulator with flags and counters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/world_registry.h"
#include "platform/wallpaper_system.h"

namespace tx {

// One picture the desktop wallpaper is made of: the world's landscape painted at `hour`, at
// `width` x `height` pixels, and its share of the cross-fade (0: not part of it).
struct WallpaperLayer {
    float hour = 12.0f;
    float share = 0.0f;
    std::uint32_t width = 0, height = 0;
    bool operator==(const WallpaperLayer&) const = default;
};

// What the matching wallpaper last set as the desktop wallpaper: the world's landscape from one
// picture or two cross-faded, each scaled to cover a picture of the primary screen's size, which
// the system lays onto every monitor by its fit. `shown` false: the desktop shows something else.
struct ShownWallpaper {
    bool shown = false;
    WorldKind scene = WorldKind::Verdel;
    std::uint32_t width = 0, height = 0;  // the picture set, pixels
    WallpaperFit fit = WallpaperFit::Fill;
    std::array<WallpaperLayer, 2> layers{};
    bool operator==(const ShownWallpaper&) const = default;
};

class ShellHost {
public:
    virtual ~ShellHost() = default;

    // Whether the world has started: the home window's context says so, or there is no such
    // context. Asked only while the frame loop waits for the home window's Start.
    virtual bool home_started() = 0;
    // Asks every other world's process to quit (every world's tray class but `own_tray_class`),
    // so that one world at a time runs on the desktop. Returns at once.
    virtual void close_other_worlds(std::string_view own_tray_class) = 0;
    // The system's default beep: a play the world refused.
    virtual void beep() = 0;
    // Once a frame: the matching wallpaper follows the world's hour of day (0..24) and level
    // (0..1, the world's mode) on its own thread. Never blocks the frame. Returns what the
    // desktop wallpaper shows now.
    virtual ShownWallpaper wallpaper_tick(float hour, float level) = 0;
    // In the exit frame: the matching wallpaper decides whether the user's own wallpaper
    // comes back.
    virtual void wallpaper_on_exit() = 0;
    // At each change of whether the world shows: `why` no display could be made (the tray
    // icon says so, and the failure goes to the log), or empty once it shows again. `tell_user`
    // the first time after the world began when it never showed: the user is told in the box a
    // start that fails shows, after the frame and while the frames go on.
    virtual void display_failure(std::string_view why, bool tell_user) = 0;
};

}  // namespace tx
