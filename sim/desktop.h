// The simulated desktop: monitors, taskbars, top-level windows, the cursor with a stand-in for
// the mouse hook, and the PC signals, all in memory and driven by a scenario over time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/world_api.h"
#include "base/world_types.h"
#include "platform/monitor.h"
#include "sim/scenario.h"

namespace sim {

struct SimMonitor {
    std::string name;
    tx::MonitorInfo info;          // rectangle, work area, handle, scale
    Edge taskbar_edge = Edge::Bottom;
    std::int32_t taskbar_thickness = 48;  // pixels
    bool taskbar_autohide = false;        // the work area keeps the taskbar's strip
    bool explicit_work = false;           // a workarea event set the work area
    std::uint64_t taskbar_handle = 0;
};

struct SimWindow {
    std::string name;
    std::uint64_t handle = 0;
    tx::RectI frame;                   // the visible frame, screen pixels
    std::string window_class;
    bool visible = true;
    bool minimised = false;
    bool tool = false;                 // extended style: tool window
    bool no_activate = false;          // extended style: no activate
    bool cloaked = false;              // on another virtual desktop
};

// The PC signals as the shell's signal layer reports them to the frame loop.
struct SimSignals {
    bool on_mains = true;
    bool saver = false;          // battery saver on
    bool has_battery = false;
    float battery = 1.0f;        // 0..1, when has_battery
    float sound_level = 0.0f;    // 0..1
    bool mic_active = false;
    float cpu_load = 0.05f;      // 0..1
};

class Desktop {
public:
    // The desktop as it is before the scenario's first event: one 1920 x 1080 monitor at scale
    // 1 with a 48-pixel taskbar at the bottom, unless the scenario makes monitors at time 0.
    explicit Desktop(Scenario scenario, float start_hour = 12.0f);

    // Applies every event up to and including `now` and moves what glides (drags, resizes,
    // pointer glides) to where it is at `now`. Time only goes forward.
    void advance_to(double now);
    double now() const { return now_; }
    bool finished() const { return next_event_ >= scenario_.events.size(); }

    // What the frame loop asks of the desktop.
    std::vector<tx::MonitorInfo> monitors() const;
    // The windows the tracker accepts, topmost first (visible, not minimised, neither tool
    // nor no-activate, not cloaked, at least 80 x 50 pixels, not a shell class).
    void tracked_windows(std::vector<tx::TrackedWindow>& out) const;
    std::vector<tx::TaskbarInfo> taskbars() const;
    std::int32_t cursor_x() const { return cursor_x_; }
    std::int32_t cursor_y() const { return cursor_y_; }
    bool button_down() const { return button_down_; }
    // Whether the topmost thing at the point is the bare desktop (or a world's overlay).
    bool point_over_desktop(std::int32_t x, std::int32_t y) const;
    float idle_secs() const;
    const SimSignals& signals() const { return signals_; }
    float hour() const;  // local time of day, 0..24

    // Flags the frame loop takes and clears: a monitor was added, removed, moved or rescaled;
    // a work area or taskbar changed.
    bool take_displays_changed();
    bool take_work_area_changed();

    // The mouse hook's stand-in: a press is taken for the world only while the frame loop
    // says the pointer is over something interactive, and then its moves and its release
    // follow; consecutive moves coalesce.
    void set_pointer_interactive(bool on) { pointer_interactive_ = on; }
    void take_pointer_events(std::vector<tx::PointerEvent>& out);
    std::optional<std::uint32_t> take_play();
    // Labels of the snap events reached since the last call.
    std::vector<std::string> take_snaps();

    // For pictures.
    const std::vector<SimMonitor>& monitor_list() const { return monitors_; }
    const std::vector<SimWindow>& windows() const { return windows_; }  // topmost first
    const SimMonitor* primary() const { return monitors_.empty() ? nullptr : &monitors_.front(); }

private:
    struct Glide {
        enum class What : std::uint8_t { Position, Size, Pointer } what = What::Position;
        std::uint64_t handle = 0;  // the window's, for Position and Size
        double t0 = 0.0, t1 = 0.0;
        std::int32_t from[2] = {}, to[2] = {};
    };

    void apply(const Event& e);
    void update_glides();
    void relayout_monitor(SimMonitor& m);
    SimMonitor* find_monitor(const std::string& name);
    SimWindow* find_window(const std::string& name);
    void move_cursor(std::int32_t x, std::int32_t y);
    void push_event(tx::PointerKind kind);

    Scenario scenario_;
    std::size_t next_event_ = 0;
    double now_ = 0.0;
    std::vector<SimMonitor> monitors_;
    std::vector<SimWindow> windows_;
    std::vector<Glide> glides_;
    std::uint64_t next_window_handle_ = 0x10010;
    std::uint64_t next_monitor_handle_ = 0x20001;
    std::int32_t cursor_x_ = 0, cursor_y_ = 0;
    bool button_down_ = false;
    bool pointer_interactive_ = false;
    bool press_captured_ = false;
    std::vector<tx::PointerEvent> pointer_queue_;
    std::optional<std::uint32_t> play_;
    std::vector<std::string> snaps_;
    SimSignals signals_;
    double last_input_ = 0.0;
    double hour_base_ = 12.0;  // hour at time hour_at_
    double hour_at_ = 0.0;
    bool displays_changed_ = false;
    bool work_area_changed_ = false;
};

}  // namespace sim
