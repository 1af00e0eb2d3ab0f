// The simulated desktop: monitors, taskbars, top-level windows, the cursor and the mouse, the
// PC signals, the clock and what the user does with the world's tray and home window, all in
// memory and driven by a scenario over time. It answers the shell's platform questions
// (tx::Desktop, tx::InputHooks, and through sim/shell_host.h tx::Clock and tx::ShellHost) the
// way Windows would, so the shell's own tracker, signal shaping, pointer channel and frame
// loop run on it unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/monitor.h"
#include "platform/shell_host.h"
#include "shell/pointer_input.h"
#include "shell/shell_row.h"
#include "shell/shell_state.h"
#include "shell/tray_shell.h"
#include "sim/scenario.h"

namespace sim {

struct SimMonitor {
    std::string name;
    tx::MonitorInfo info;                 // rectangle, work area, handle, scale
    Edge taskbar_edge = Edge::Bottom;
    std::int32_t taskbar_thickness = 48;  // pixels
    bool taskbar_autohide = false;        // the work area keeps the taskbar's strip
    bool explicit_work = false;           // a workarea event set the work area
    std::uint64_t taskbar_handle = 0;     // the taskbar's window
};

struct SimWindow {
    std::string name;
    std::uint64_t handle = 0;
    tx::RectI frame;                      // the visible frame, screen pixels
    std::string window_class;
    bool visible = true;
    bool minimised = false;
    bool tool = false;                    // extended style: tool window
    bool no_activate = false;             // extended style: no activate
    bool cloaked = false;                 // on another virtual desktop
    bool see_through = false;             // drawn with lowered opacity: the world shows behind it
};

// The machine's signals as its devices report them.
struct SimSignals {
    bool on_mains = true;
    bool saver = false;          // battery saver on
    bool has_battery = false;
    float battery = 1.0f;        // 0..1, when has_battery
    float output_peak = 0.0f;    // the default output's peak meter, 0..1
    float capture_peak = 0.0f;   // the default microphone's peak meter, 0..1
    float cpu_load = 0.05f;      // share of busy processor time, 0..1
};

class SimDesktop final : public tx::Desktop {
public:
    // The desktop as it is before the scenario's first event: one 1920 x 1080 monitor "main"
    // at scale 1 with a 48-pixel taskbar at the bottom, unless the scenario makes monitors at
    // time 0.
    explicit SimDesktop(Scenario scenario, float start_hour = 12.0f);

    // Applies every event up to and including `now` and moves what glides (drags, resizes) to
    // where it is at `now`; a gliding cursor moves at the mouse's reports on the way, several
    // moves a frame, the last at the last report up to `now`. Time only goes forward.
    void advance_to(double now);
    double now() const { return now_; }
    float hour() const;  // local time of day, 0..24
    std::uint8_t month() const { return month_; }  // local month, 1..12 (1 unless a scenario says)
    // What the desktop wallpaper shows: the world's landscape as the matching wallpaper last
    // set it, at the landscape's level (a world's season or mode picks it: snowleaf's winter is
    // not its autumn); nothing shown: the user's own wallpaper.
    const tx::ShownWallpaper& wallpaper() const { return wallpaper_; }
    float wallpaper_level() const { return wallpaper_level_; }
    void show_wallpaper(const tx::ShownWallpaper& shown, float level) {
        wallpaper_ = shown;
        wallpaper_level_ = level;
    }
    // The primary monitor's rectangle, the one whose size the matching wallpaper is made at:
    // the monitor at the screen's origin, else the first (an empty rectangle without one).
    tx::RectI primary_monitor() const;

    // tx::Desktop.
    void top_windows(std::vector<std::uint64_t>& out) override;
    bool window_visible(std::uint64_t window) override;
    bool window_minimised(std::uint64_t window) override;
    std::uint32_t window_ex_style(std::uint64_t window) override;
    std::optional<bool> window_cloaked(std::uint64_t window) override;
    bool window_see_through(std::uint64_t window) override;
    std::optional<tx::RectI> window_frame(std::uint64_t window) override;
    std::string window_class(std::uint64_t window) override;
    void taskbars(std::vector<tx::TaskbarInfo>& out) override;
    std::optional<tx::PointI> cursor() override;
    std::uint64_t window_at(tx::PointI point) override;
    tx::DesktopItemsState desktop_items(std::vector<tx::RectI>& out) override;
    std::optional<tx::PowerStatus> power_status() override;
    std::optional<tx::SystemTimes> system_times() override;
    std::uint32_t tick_count() override;
    std::optional<std::uint32_t> last_input_tick() override;
    std::unique_ptr<tx::AudioMeter> open_audio_meter(tx::AudioFlow flow) override;

    // The monitors in the order they were made (the "enumeration order").
    std::vector<tx::MonitorInfo> monitors() const;
    // The mouse hook: while attached, every left press, release and move goes through the
    // channel's filter, as the system hands them to a low-level hook.
    void attach_hook(tx::PointerChannel* channel) {
        hook_ = channel;
        hook_tick_ = tick_count();
    }
    // The system removes the hook without a word: the mouse no longer reaches the channel.
    void drop_hook() { hook_ = nullptr; }
    bool hooked() const { return hook_ != nullptr; }
    // The tick of the last mouse event the hook saw (of its attaching before any).
    std::uint32_t hook_event_tick() const { return hook_tick_; }

    // The desktop's items (its icons), screen pixels, and how far they are known.
    std::vector<tx::RectI> items;
    tx::DesktopItemsState items_state = tx::DesktopItemsState::Unreadable;
    std::uint64_t item_queries = 0;

    // The world shell's tray window: while attached, what reaches a tray window on Windows
    // reaches the shell state as the tray window would hand it on: a monitor added, removed,
    // moved or rescaled, a work area or taskbar changed (the requests of those names), and the
    // scenario's plays, menu commands (through the row's command table) and hotkeys. Menu
    // commands and hotkeys of the scenario before the shell is attached wait for it; changes
    // of the desktop before it are what the first displays are made from.
    void attach_shell(tx::ShellState* state, const tx::ShellRow* row);
    // The home window's Start was pressed (a `start` line).
    bool started() const { return started_; }
    // Labels of the snap events reached since the last call.
    std::vector<std::string> take_snaps();

    // For pictures and tests.
    const std::vector<SimMonitor>& monitor_list() const { return monitors_; }
    const std::vector<SimWindow>& windows() const { return windows_; }  // topmost first
    std::vector<tx::TaskbarInfo> taskbar_list() const;
    std::int32_t cursor_x() const { return cursor_x_; }
    std::int32_t cursor_y() const { return cursor_y_; }
    bool button_down() const { return button_down_; }
    std::uint64_t mouse_moves() const { return mouse_moves_; }  // the moves the mouse has reported
    const SimSignals& signals() const { return signals_; }

private:
    struct Glide {
        enum class What : std::uint8_t { Position, Size, Pointer } what = What::Position;
        std::uint64_t handle = 0;  // the window's, for Position and Size
        double t0 = 0.0, t1 = 0.0;
        std::int32_t from[2] = {}, to[2] = {};
    };
    // What the system would say about any window: an application window, a taskbar or the
    // desktop's own window.
    struct Facts {
        bool exists = false, visible = false, minimised = false, cloaked = false, see_through = false;
        std::uint32_t ex_style = 0;
        tx::RectI frame;
        std::string window_class;
    };

    void apply(const Event& e);
    // One scenario event each, as apply's switch names them.
    void set_monitor(const Event& e);
    void set_taskbar(const Event& e);
    void set_work_area(const Event& e);
    void open_window(const Event& e);
    void glide_window(const Event& e, Glide::What what);
    void raise_window(const Event& e, bool restore);
    void close_window(const Event& e);
    void set_window_flag(const Event& e);
    void glide_pointer(const Event& e);
    // Moves what glides to where it is now; the cursor's glide only when `pointer` (an event,
    // or a report of the mouse).
    void update_glides(bool pointer);
    void relayout_monitor(SimMonitor& m);
    SimMonitor* find_monitor(const std::string& name);
    SimWindow* find_window(const std::string& name);
    Facts facts(std::uint64_t window) const;
    tx::RectI virtual_screen() const;
    void move_cursor(std::int32_t x, std::int32_t y);
    void mouse(tx::MouseMessage message);

    // What the user does with the tray: kept until a shell is attached.
    struct TrayMessage {
        enum class Kind : std::uint8_t { Play, Command, Pause, Hotkey } kind = Kind::Play;
        std::uint32_t value = 0;  // the play, command id, pause on (1) or off (0), hotkey id
    };
    void tray(TrayMessage message);
    void deliver(const TrayMessage& message);
    void tray_command(std::uint32_t id);
    // A message of the system's to the tray window, while a shell is attached.
    void tray_event(tx::TrayEventKind kind, int hotkey = 0);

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
    double mouse_rate_ = DEFAULT_MOUSE_RATE;  // reports per second
    std::uint64_t last_report_ = 0;           // the last report: at last_report_ / mouse_rate_ s
    std::uint64_t mouse_moves_ = 0;
    tx::PointerChannel* hook_ = nullptr;
    std::uint32_t hook_tick_ = 0;
    tx::ShellState* shell_ = nullptr;
    const tx::ShellRow* shell_row_ = nullptr;
    std::unique_ptr<tx::TrayShell> tray_;  // the tray window's shell while one is attached
    std::vector<TrayMessage> waiting_tray_;
    bool started_ = false;
    std::vector<std::string> snaps_;
    SimSignals signals_;
    tx::SystemTimes times_;    // processor times so far, grown with the load
    double last_input_ = 0.0;  // seconds
    double hour_base_ = 12.0;  // hour at time hour_at_
    double hour_at_ = 0.0;
    std::uint8_t month_ = 1;
    tx::ShownWallpaper wallpaper_;
    float wallpaper_level_ = 0.0f;
};

// Hotkeys and the mouse hook of the simulated desktop: every hotkey registers, and the hook
// feeds the desktop's mouse into the pointer channel.
class SimInput final : public tx::InputHooks {
public:
    SimInput(SimDesktop& desktop, tx::PointerChannel& channel) : desktop_(desktop), channel_(channel) {}
    bool register_hotkey(std::uint64_t, int id, std::uint32_t, std::uint32_t) override;
    void unregister_hotkey(std::uint64_t, int id) override;
    void start_mouse_hook() override;
    void stop_mouse_hook() override;
    void restart_mouse_hook() override;
    std::optional<std::uint32_t> mouse_hook_event_tick() override;

    std::vector<int> hotkeys;  // ids registered now
    std::uint64_t restarts = 0;

private:
    SimDesktop& desktop_;
    tx::PointerChannel& channel_;
    bool running_ = false;  // started and not stopped (the system may have dropped its hook)
};

}  // namespace sim
