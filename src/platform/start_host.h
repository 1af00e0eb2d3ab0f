// What a world process's start-up needs of the machine, one call a step, in the order the
// start-up (shell/world_start.h) makes them. Windows implements it with the process's DPI
// awareness, window classes, single-world mutex, Direct3D device, tray window and icon, home
// window, error box and COM; a failing step gives the system's text of its failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/monitor.h"

namespace tx {

// What the tray window may do with the frame loop while it exists.
struct LoopControls {
    // One frame (none while one runs already) and its wait: the tray window's timer runs
    // frames while a modal loop (a menu) blocks the message loop.
    std::function<double()> frame;
    // The world begins to quit: its hotkeys are unregistered, the pointer is let go, the
    // mouse hook ends, and the next frame is the exit frame.
    std::function<void()> shut_down;
    // Whether the exit frame has run (none: it is not known).
    std::function<bool()> ended;
    // Where presses would take something now, in screen pixels, one point a body (the desktop
    // test build's probe asks; the shipped program never does).
    std::function<void(std::vector<PointI>&)> press_targets;
    // Every world's file written now, whatever runs (a frame, the exit frame's wait): the
    // session's end that finds the loop busy leaves nothing unsaved.
    std::function<void()> save_files;
    explicit operator bool() const { return frame && shut_down; }
};

class StartHost {
public:
    virtual ~StartHost() = default;

    // Per-monitor DPI awareness (version 2) where the manifest did not give it already; the
    // awareness the process has then goes to the log.
    virtual void make_dpi_aware() = 0;
    // The module, the arrow cursor and the overlay window class; false with the failure's text.
    virtual bool register_classes(std::string& failure) = 0;
    // Makes this process the one running copy of its world; false when another copy runs (it
    // has been asked to show its home window, and this process is to end at once).
    virtual bool claim_single_world() = 0;
    // The matching wallpaper's start (it remembers or restores the user's wallpaper).
    virtual void wallpaper_startup() = 0;
    // The graphics device every overlay is drawn with; false with the failure's text (a shader
    // compiler error has been shown in a box of its own first).
    virtual bool create_gpu(std::string& failure) = 0;
    // The hidden tray window and the icon it shows; false with the failure's text.
    virtual bool create_tray_window(std::string& failure) = 0;
    // The tray window's handle, once made: the hotkeys are registered on it.
    virtual std::uint64_t tray_window() = 0;
    // The notification-area icon with the world's name as its tip; a failure is ignored.
    virtual void add_tray_icon() = 0;
    virtual void remove_tray_icon() = 0;
    // The home window's context made afresh: whether the world counts as started and the
    // show-at-launch switch.
    virtual void reset_home_context(bool started, bool show_at_launch) = 0;
    virtual void open_home_window() = 0;
    // The modal error box of a start that failed ("<name> could not start:" and the reason).
    virtual void show_start_error(std::string_view title, std::string_view text) = 0;
    // COM for the UI thread (single-threaded apartment), before the audio meters are opened;
    // a failure is ignored.
    virtual void init_com() = 0;

    // The message loop's halves. Dispatches every message waiting for the UI thread's windows
    // (translated, then dispatched); false once the quit message has been taken.
    virtual bool dispatch_messages() = 0;
    // Sleeps up to `seconds`, waking early when a message arrives.
    virtual void wait(double seconds) = 0;
    // The frame loop exists, with its controls for the tray window; empty controls: the loop
    // is gone.
    virtual void frame_loop_ready(LoopControls controls) = 0;
};

}  // namespace tx
