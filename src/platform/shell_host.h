// What the frame loop needs of the machine beside the desktop, the overlays and the input: the
// home window's Start, the other worlds' processes, the beep of a refused play and the matching
// wallpaper. Windows implements it with its tray, home window, process and wallpaper services;
// the desktop simulator with flags and counters.
#pragma once

#include <string_view>

namespace tx {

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
    // (0..1, the world's mode) on its own thread. Never blocks the frame.
    virtual void wallpaper_tick(float hour, float level) = 0;
    // In the exit frame: the matching wallpaper decides whether the user's own wallpaper
    // comes back.
    virtual void wallpaper_on_exit() = 0;
};

}  // namespace tx
