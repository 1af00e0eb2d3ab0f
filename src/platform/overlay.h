// What the shell needs of the machine to show a world: the monitors, and per monitor an
// overlay behind the windows plus a lift window above them. Implemented by the Win32 layer
// (Direct3D 11 and DirectComposition) and by the simulated desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/mesh.h"
#include "platform/monitor.h"

namespace tx {

// How a draw ended, as the presenting system tells it.
enum class DrawOutcome : std::uint8_t {
    Shown,       // presented
    Failed,      // nothing new shows this frame; the overlay keeps its objects
    DeviceLost,  // the graphics device is gone (a driver update or reset, an adapter
                 // removed): nothing draws again until the device and every surface made on
                 // it are made anew
};

// Where an overlay lives on the desktop.
enum class DesktopPlace : std::uint8_t {
    InLayer,       // in the desktop layer, behind the icons and over the wallpaper
    OutsideLayer,  // a window at the bottom, where the desktop's own windows may hide it or it
                   // may cover their icons: it shows nothing the user can take
    NoShell,       // a window at the bottom of a desktop that has no shell window over its
                   // background: the user sees it as the desktop
};

// One monitor's drawing surfaces: a transparent, click-through overlay covering the monitor
// behind the windows and the desktop icons, and the lift window, made on demand, that shows
// what the user carries above every window. Destroying the object destroys both windows and
// releases everything it holds. Positions in the vertex lists are DIPs of the monitor.
class Overlay {
public:
    virtual ~Overlay() = default;

    // Draws `mesh` and then `lift` over it into the overlay, in one upload and one draw, and
    // presents the picture; two empty lists clear the overlay to transparent.
    virtual DrawOutcome draw(std::span<const Vertex> mesh, std::span<const Vertex> lift) = 0;

    // Puts the overlay at the bottom of the stacking order, then back into the desktop layer
    // if it has left it (the desktop's shell window was remade), showing it if hidden. False
    // when the overlay's window itself is gone (the desktop layer it lived in was destroyed
    // with it): nothing of this overlay can show again, and the displays are to be made anew.
    virtual bool keep_at_bottom() = 0;
    // Where the overlay was found at its making or its last keep_at_bottom.
    virtual DesktopPlace desktop_place() const = 0;

    // Makes a new lift window of this pixel size in place of the old one (which goes in any
    // case). True leaves it made and hidden; false leaves no lift window.
    virtual bool make_lift(int width, int height) = 0;
    // Draws into the lift window; an empty list clears it. Failed when there is no lift window.
    virtual DrawOutcome draw_lift(std::span<const Vertex> lift) = 0;
    // Topmost at the monitor's top-left, without taking the focus.
    virtual void show_lift() = 0;
    virtual void hide_lift() = 0;
};

class OverlayHost {
public:
    virtual ~OverlayHost() = default;

    // The monitors in the system's enumeration order; a monitor whose information cannot be
    // read is left out, one whose DPI cannot be read has scale 1.
    virtual std::vector<MonitorInfo> monitors() = 0;

    // The overlay of one monitor, attached behind the desktop icons where the desktop allows
    // and shown; null when any of its objects cannot be made (nothing of it is left behind).
    virtual std::unique_ptr<Overlay> create_overlay(const MonitorInfo& monitor) = 0;

    // The monitor's scale as the system gives it now (its effective DPI / 96); none when it
    // cannot be read (the monitor has gone).
    virtual std::optional<float> monitor_scale(const MonitorInfo& monitor) = 0;

    // Called before overlays are made anew: when the graphics device was lost, a new one
    // replaces it (the overlays made before keep theirs until they are dropped). False when
    // the device is lost and no new one could be made yet: the old one stays in use.
    virtual bool renew_device_if_lost() = 0;
};

}  // namespace tx
