// The desktop layer as the shell decides it: which of the desktop's windows is the layer
// between the wallpaper and the icons that an overlay is parented into, where the overlay
// lies in it, and what the user can take from an overlay that is not in it. The Win32 side
// reads the desktop's windows into a DesktopTree and carries out the answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/monitor.h"
#include "platform/overlay.h"

namespace tx {

// A top-level window of the desktop as the lookup sees it.
struct DesktopTopWindow {
    std::uint64_t handle = 0;
    bool worker = false;           // of the class "WorkerW"
    bool holds_icon_view = false;  // it has a "SHELLDLL_DefView" child
    bool visible = true;           // shown (read for WorkerW windows only)
};

// The desktop's windows that the layer is looked for among.
struct DesktopTree {
    std::uint64_t progman = 0;             // the top-level "Progman"; 0 none (no shell runs)
    bool progman_holds_icon_view = false;  // its "SHELLDLL_DefView" is its own child (the
                                           // layout of Windows 11 24H2)
    std::uint64_t progman_worker = 0;      // its first "WorkerW" child; 0 none
    bool progman_worker_visible = true;    // that child shows (it and Progman are visible)
    std::vector<DesktopTopWindow> top;     // every top-level window, topmost first
};

// The layer: where the icon view lives in Progman, Progman's WorkerW child (none while it has
// not made one: a top-level WorkerW is not the layer there); else the first top-level WorkerW
// after a window holding the icon view, the last such match winning; else Progman's WorkerW
// child; else none (0). A layer so found that is hidden is none: a world in it would be
// invisible while its creatures still took presses.
std::uint64_t find_desktop_layer(const DesktopTree& tree);

// The overlay's place in the layer: the monitor (screen pixels, which may be negative left of
// or above the primary monitor) in the layer's client coordinates, whose origin lies at
// `layer_origin` on the screen.
RectI layer_placement(const RectI& monitor, PointI layer_origin);

// What attaching an overlay found.
enum class LayerAttach : std::uint8_t {
    InLayer,  // parented into the layer and placed over its monitor
    NoShell,  // no Progman: a window at the bottom, over the bare desktop
    NoLayer,  // Progman made no layer: a window at the bottom, behind the desktop's windows
    Refused,  // the layer refused the overlay as its child: a window at the bottom
};
DesktopPlace desktop_place_of(LayerAttach attach);
// Whether a press on an overlay in that place may be the world's: not while the desktop's own
// windows hide it or its icons lie over it.
bool place_takes_presses(DesktopPlace place);

// The log's line for an attach result, once per change: the line when `attach` differs from
// the result logged last, else empty.
struct LayerLog {
    std::optional<LayerAttach> last;
};
std::string_view layer_log_line(LayerLog& log, LayerAttach attach);

// Progman is asked to make its layer when an overlay is made and again, while there is no
// layer, at most this often (the request goes to another process's window).
inline constexpr std::uint64_t LAYER_REQUEST_PERIOD_MS = 5000;
bool layer_request_due(std::optional<std::uint64_t> last_request_ms, std::uint64_t now_ms);

}  // namespace tx
