// The displays of a world process: one per monitor, each with its overlay, its lift window
// and (joined by the world shell) the world that lives on that monitor. Everything here is
// decided without the machine; the overlays come from the platform's OverlayHost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/mesh.h"
#include "base/world_registry.h"
#include "platform/clock.h"
#include "platform/monitor.h"
#include "platform/overlay.h"

namespace tx {

// The seed of a monitor's world is this plus the monitor's position in the enumeration.
inline constexpr std::uint64_t WORLD_SEED_BASE = 0x5EED0000;

// What a new world on one monitor is made from.
struct DisplayPlan {
    std::uint32_t index = 0;            // the monitor's position in the enumeration
    std::uint64_t seed = 0;             // WORLD_SEED_BASE + monitor index
    float width = 0.0f;                 // the world's size in DIPs: monitor pixels / scale
    float height = 0.0f;
    std::filesystem::path world_file;   // empty when the world keeps no file
    float ground = 0.0f;                // first ground line, DIPs from the monitor's top; not clamped
};

// The pattern with the first "{}" replaced by the index (the pattern as it is without one).
std::string world_file_name(std::string_view pattern, std::uint32_t index);

// The ground line that the work area gives: its bottom in DIPs from the monitor's top.
float work_area_ground(const MonitorInfo& monitor);

DisplayPlan plan_display(const MonitorInfo& monitor, std::uint32_t index, const std::filesystem::path& data_root,
                         const WorldFileRule& rule);

// The lift window's life: None (nothing made) -> Hidden (made) -> Shown -> Hidden -> ...;
// remade when the monitor's pixel size changes, or a second after a failed attempt (a
// monitor-sized 4-sample target is not tried again every frame).
enum class LiftState : std::uint8_t { Hidden = 0, Shown = 1, None = 2 };
inline constexpr Seconds LIFT_RETRY_PERIOD{1.0};

struct LiftWindow {
    LiftState state = LiftState::None;
    std::int32_t width = 0;   // pixels, valid unless state is None
    std::int32_t height = 0;
    std::optional<Instant> failed_at;  // the last failed making; none since one succeeded
};

// A display apart from its world: the monitor, the plan its world was made from, the overlay
// and the per-frame flags the frame loop keeps. Owned by the frame state, one per monitor.
struct MonitorDisplay {
    MonitorInfo monitor;             // handle, rectangles (screen pixels) and scale; the work
                                     // area is refreshed when it changes
    DisplayPlan plan;
    std::unique_ptr<Overlay> overlay;
    LiftWindow lift;
    std::uint32_t scan_count = 0;    // window scans seen; every 60th re-attaches the overlay
    float ground = 0.0f;             // the smoothed ground line, DIPs from the monitor's top
    bool paused = false;             // the user paused the world
    bool covered = false;            // the windows hide the whole of its world area
    bool cleared = false;            // a paused overlay was cleared once
    bool interactive = false;        // the world wants a press at the pointer's position
    bool lift_wanted = false;        // something is carried over this monitor
};

// The display of the monitor at that position of the enumeration, with its overlay.
MonitorDisplay monitor_display(const MonitorInfo& monitor, std::uint32_t index, std::unique_ptr<Overlay> overlay,
                               const std::filesystem::path& data_root, const WorldFileRule& rule);

// One display per monitor whose overlay could be made, in the monitors' order. A monitor
// whose overlay fails is left out, but its index is used up: the next monitor keeps the seed
// and file of its own position.
std::vector<MonitorDisplay> create_monitor_displays(OverlayHost& host, std::span<const MonitorInfo> monitors,
                                                    const std::filesystem::path& data_root, const WorldFileRule& rule);

// The log's lines of overlays that could not be made, each once per change, so that a system
// that can make none does not fill the log with its retries: a monitor's line is news when it
// differs from the one logged last for that monitor, and a monitor whose overlay was made is
// forgotten (its next failure is news again). The lines of the last OVERLAY_FAILURES_KEPT
// monitors are kept.
struct OverlayFailureLog {
    std::vector<std::pair<std::uint64_t, std::string>> last;  // monitor handle and its line, oldest first
};
inline constexpr std::size_t OVERLAY_FAILURES_KEPT = 16;
// Whether the line is to be logged; it is remembered for the monitor.
bool overlay_failure_is_news(OverlayFailureLog& log, std::uint64_t monitor, std::string_view line);
void overlay_made(OverlayFailureLog& log, std::uint64_t monitor);

// Two scales that draw alike: within 0.01.
bool same_scale(float a, float b);

// True when the monitors are the ones the displays were made for: as many, and each with a
// display of the same handle, the same rectangle and the same scale.
bool monitors_match(std::span<const MonitorInfo> monitors, std::span<const MonitorDisplay> displays);
// The same against the monitors the displays were made for, in display order.
bool monitors_match(std::span<const MonitorInfo> monitors, std::span<const MonitorInfo> displayed);

// The lift steps of a display. Every frame, before the display is drawn (also while paused
// or covered): hides a shown lift window that is no longer wanted.
void lift_hide_unwanted(LiftWindow& lift, bool wanted, Overlay& overlay);

// For a display drawn this frame with the lift wanted: makes the lift window when there is
// none or the monitor's pixel size (each side at least 1) changed, draws the carried mesh and
// shows the window the first time it draws while hidden. A failed making leaves None and
// skips the lift drawing until LIFT_RETRY_PERIOD after `now`. The lift draw's outcome (Shown
// when nothing was drawn into it).
DrawOutcome lift_show_carried(LiftWindow& lift, Overlay& overlay, const RectI& monitor, std::span<const Vertex> carried,
                              Instant now);

// One drawn frame of a display: the lift steps when the lift is wanted, then the overlay with
// the world's mesh and the carried mesh over it (drawn in both windows, at the same place).
// The overlay draw's outcome, or DeviceLost when the lift's draw found the device gone.
DrawOutcome draw_display(MonitorDisplay& display, std::span<const Vertex> mesh, std::span<const Vertex> carried,
                         Instant now);

// The presenting system's result codes that the outcome of a draw is read from (the system's
// own values): a device that is gone.
inline constexpr std::uint32_t RESULT_DEVICE_REMOVED = 0x887A0005u;  // DXGI_ERROR_DEVICE_REMOVED
inline constexpr std::uint32_t RESULT_DEVICE_HUNG = 0x887A0006u;     // DXGI_ERROR_DEVICE_HUNG
inline constexpr std::uint32_t RESULT_DEVICE_RESET = 0x887A0007u;    // DXGI_ERROR_DEVICE_RESET
inline constexpr std::uint32_t RESULT_DRIVER_INTERNAL = 0x887A0020u; // DXGI_ERROR_DRIVER_INTERNAL_ERROR
inline constexpr std::uint32_t RESULT_DDI_DEVICE_REMOVED = 0x88760870u;  // D3DDDIERR_DEVICEREMOVED
// The outcome of a draw from its result (an HRESULT) and whether the device reports itself
// removed: any failure of a removed device, and the codes of a lost device whatever the
// device says, are DeviceLost; another failure is Failed; any success is Shown (a status such
// as DXGI_STATUS_OCCLUDED among them: a flip-model swap chain never returns it, and the
// session's own messages say when nobody can see the desktop).
DrawOutcome draw_outcome(std::uint32_t result, bool device_removed);

// The vertex buffer rule of the renderer: 0 when a buffer of `capacity` bytes holds the
// vertices, else the size of the new buffer, room for twice the vertices and at least 64 KiB.
inline constexpr std::uint64_t MIN_VERTEX_BUFFER_BYTES = 65536;
std::uint64_t vertex_buffer_growth(std::uint64_t capacity, std::uint64_t vertex_count);

// The colour-key presenter's rule, for a system that cannot compose premultiplied alpha: a
// window shows a 32-bit picture (0x00RRGGBB) in which the key colour is see-through. A
// resolved pixel (B, G, R, A bytes, premultiplied) of alpha 0 becomes the key; any other keeps
// its colour as it would show over black, and one that equals the key moves a step off it.
inline constexpr std::uint32_t COLOUR_KEY = 0x00FF00FFu;  // magenta, the same in RGB and BGR order
void colour_key_row(const std::uint8_t* bgra, std::uint32_t* out, std::int32_t width);

}  // namespace tx
