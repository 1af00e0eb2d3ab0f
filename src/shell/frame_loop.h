// The world shell's frame loop: one frame of a world process at a time. It follows the
// desktop's monitors, windows, taskbars and work areas, turns pointer events and the tray's
// requests into world calls, feeds the settings and the PC signals into every monitor's world,
// steps each world, has it build its mesh and draws it into that monitor's overlay (and into
// the topmost lift window while something is carried), keeps the worlds' files, and says how
// long to sleep before the next frame.
//
// Written once as a template over the world contract (base/world_api.h) and the world's shell
// row, and it reaches the machine only through the platform interfaces of ShellMachine: the
// Windows world process and the desktop simulator run this same loop, each over its own
// implementation of them. Everything here belongs to the UI thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/mesh.h"
#include "base/world_api.h"
#include "base/world_common.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/overlay.h"
#include "platform/shell_host.h"
#include "shell/displays.h"
#include "shell/frame_math.h"
#include "shell/hotkeys.h"
#include "shell/pc_signals.h"
#include "shell/pointer_input.h"
#include "shell/press_targets.h"
#include "shell/shell_row.h"
#include "shell/shell_state.h"
#include "shell/tracker.h"
#include "shell/wallpaper_sky.h"

namespace tx {

// The machine as the frame loop sees it; every call it makes goes through one of these.
struct ShellMachine {
    Clock& clock;
    Desktop& desktop;
    OverlayHost& overlays;
    InputHooks& input;
    PointerChannel& pointer;  // fed by the mouse hook that `input` starts
    ShellHost& host;
};

struct FrameLoopConfig {
    std::filesystem::path data_root;  // the worlds' files live below it (%APPDATA%); empty: no files
    std::uint64_t tray_window = 0;    // the window the hotkeys are registered on
    bool waiting = false;             // the world waits for the home window's Start
    HotkeyRegistry hotkeys;           // what the start-up has registered already
};

// The frame loop's periods and waits.
inline constexpr Seconds SCAN_PERIOD{0.033};   // window scans at least this far apart
inline constexpr Seconds RETRY_PERIOD{2.0};    // no display: made again more than this later, then
inline constexpr Seconds RETRY_LIMIT{60.0};    // twice as long after each failed try, up to this
inline constexpr Seconds SAVE_PERIOD{60.0};    // the worlds' files, more than this apart
inline constexpr Seconds DEVICE_RENEW_PERIOD{0.25};  // a lost device: made anew at most this often,
                                                     // twice as long after each renewal that failed
                                                     // or whose device was lost again, up to
                                                     // RETRY_PERIOD
inline constexpr std::uint32_t REATTACH_SCANS = 60;  // every so many scans an overlay is put back at the bottom
inline constexpr double WAIT_FOR_START = 0.050;  // s; while the home window has not started the world
inline constexpr double WAIT_IDLE = 0.250;       // s; no display, or every one paused, covered or
                                                 // unseen (the session locked, the screen off)
inline constexpr double WAIT_SAVING = 0.033;     // s; the PC saves power
inline constexpr double WAIT_LIVE = 0.016;       // s

// Why a world shows nothing: no display could be made. The text of the start-up's error box
// and of the tray icon's tip.
inline constexpr std::string_view NO_DISPLAYS = "no displays";

// Counters of what the frame loop did, for tests and the simulator.
struct FrameCounts {
    std::uint64_t frames = 0;
    std::uint64_t scans = 0;
    std::uint64_t rebuilds = 0;         // the displays were made anew (the first making included)
    std::uint64_t refused_plays = 0;    // plays a world refused (the shell beeped)
    std::uint64_t dropped_pointer = 0;  // pointer events with no display to go to
    std::uint64_t failed_draws = 0;     // a lost device's included
    std::uint64_t device_losses = 0;    // draws that found the graphics device gone, once a device
    std::uint64_t device_renewals = 0;  // every display's surfaces made anew on a device after a loss
    std::uint64_t rescales = 0;         // one display and its world made anew at its monitor's new scale
    std::uint64_t hook_restarts = 0;    // the mouse hook made anew after it missed the mouse
    std::uint64_t files_read = 0;       // world files read from disk (the rejected ones included)
    std::uint64_t files_saved = 0;      // world files written
    std::uint64_t files_failed = 0;     // world files that could not be written (the old one stays)
    std::uint64_t files_rejected = 0;   // world files found but not taken (unreadable, or not the
                                        // world's): moved aside before any save
};

// The inputs every monitor's world gets at a window scan: the hour by the row's hour table
// (the local clock where the time setting follows it), the month, the pace by the speed
// table, auto-play, the setting bytes and the PC signals as they stand.
FrameInputs common_inputs(const ShellRow& row, const SettingValues& settings, const LocalTime& local,
                          const PcSignals& signals);

// The wait after a frame that took `spent`: 250 ms with nothing live, 33 ms while the PC
// saves power, else 16 ms, less the time spent and never below 0.
double frame_wait(bool any_live, bool saving, Seconds spent);

// What a display does in a frame: a paused one is cleared once, one that nobody can see (its
// windows hide its work area, the session is locked or disconnected, its screen off) keeps its
// last picture, any other is stepped and drawn. A display is live when it was drawn.
enum class DisplayStep : std::uint8_t { Clear, Keep, Draw };
DisplayStep display_step(bool paused, bool covered, bool session_hidden);

// The log's lines of a lost device and of a mouse hook made anew, by their counts: the first
// time and then at each power of two, so that a driver that keeps losing its device or a
// system that keeps removing the hook cannot fill the log.
void log_device_lost(std::uint64_t losses);
void log_hook_restarted(std::uint64_t restarts);

// A world's per-monitor file as it lies on disk; none when it is missing or cannot be read,
// `error` then saying which.
std::optional<std::string> read_world_file(const std::filesystem::path& path, std::error_code& error);
// Writes the file through a temporary file and a rename; false, logged, and the earlier file
// kept when that fails.
bool write_world_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// A world's file that is there but was not taken (`read_error`: it could not be read; none:
// its world did not take its bytes) moved aside to <name>.rejected<ext> before any save could
// replace it, and the log says where it went; the world on that monitor starts fresh. Whether
// it was moved: when it could not be, the log says so and that world must not save over it.
bool set_aside_world_file(const std::filesystem::path& path, const std::optional<std::error_code>& read_error);

// One monitor's display with the world that lives on it.
template <WorldCore W>
struct WorldDisplay {
    MonitorDisplay display;
    std::unique_ptr<W> world;  // made in place: a World need not be movable
};

template <WorldCore W>
class FrameLoop {
public:
    // Opens the PC signals' meters; unless the world waits for the home window's Start, asks
    // the other worlds to quit, starts the mouse hook and makes the displays (the start-up
    // checks that there is one).
    FrameLoop(const ShellRow& row, const ShellMachine& machine, ShellState& state, FrameLoopConfig config = {});
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // One frame; `exit` (or a quit request) makes it the exit frame. Returns the wait before
    // the next frame in seconds. A call while a frame runs, or after the exit frame, does
    // nothing and returns 0.
    double frame(bool exit = false);

    // The world begins to quit: every hotkey it registered is unregistered (and no frame
    // registers one again), the pointer is no longer the world's, the mouse hook is asked to
    // end, and the next frame is the exit frame.
    void shut_down_services();

    // Every world's file written now from the worlds as they stand, from inside a frame too
    // (the session's end came in the middle of one, or of the exit frame's wait for the
    // wallpaper); nothing once the exit frame has written them.
    void save_files();

    bool ended() const { return ended_; }      // the exit frame has run
    bool waiting() const { return waiting_; }  // for the home window's Start
    std::size_t size() const { return displays_.size(); }
    W& world(std::size_t i) { return *displays_[i].world; }
    const W& world(std::size_t i) const { return *displays_[i].world; }
    const MonitorDisplay& display(std::size_t i) const { return displays_[i].display; }
    const FrameCounts& counts() const { return counts_; }
    // The settings every frame copies into the worlds (the shell state's; tests change them).
    SettingValues& settings() { return state_.settings; }
    // The inputs of the last window scan.
    const FrameInputs& inputs() const { return inputs_; }
    const HotkeyRegistry& hotkeys() const { return config_.hotkeys; }
    // Where presses would take something of the live displays' worlds now, in screen pixels,
    // one point a body (shell/press_targets.h); none from inside a frame.
    void press_targets(std::vector<PointI>& out) const;

private:
    void begin_world();
    void rebuild(std::span<const MonitorInfo> monitors);
    void renew_surfaces(Instant now);
    void note_draw(DrawOutcome outcome, Instant now);
    void report_displays();
    void rescale_display(std::size_t i);
    void drop_displays();
    void create_displays(std::span<const MonitorInfo> monitors);
    void place_world(WorldDisplay<W>& d, MonitorDisplay display, const FrameInputs& first);
    WorldFileRule file_rule() const;
    void save_world(const WorldDisplay<W>& d);
    void save_worlds();
    void run_world_action(W& w);
    FrameInputs first_inputs();
    // The inputs with the matching wallpaper's sky on the monitor.
    FrameInputs inputs_on(const FrameInputs& common, const MonitorInfo& monitor) const;

    const ShellRow& row_;
    ShellMachine m_;
    ShellState& state_;
    FrameLoopConfig config_;
    std::vector<WorldDisplay<W>> displays_;
    std::vector<MonitorInfo> shown_;  // the displays' monitors, in display order
    std::optional<std::size_t> captured_;
    PcSignals signals_;
    FrameInputs inputs_;
    ShownWallpaper wallpaper_;  // what the desktop wallpaper showed at the last frame
    bool scanned_ = false;
    bool waiting_ = false;
    bool ended_ = false;
    bool in_frame_ = false;
    bool exit_saved_ = false;  // the exit frame has written every world's file
    bool remake_ = false;  // an overlay's window is gone: make the displays anew
    // The graphics device: working; lost (a draw found it gone, and the surfaces wait to be
    // made anew); or renewed (every display's surfaces made on a new device, none presented
    // on it yet: the loss is over only once one has).
    enum class DeviceLoss : std::uint8_t { None, Lost, Renewed };
    DeviceLoss loss_ = DeviceLoss::None;
    std::optional<Instant> renew_at_;    // the last renewal of a lost device
    std::optional<Seconds> renew_wait_;  // after it, before the next; none: the next one begins a
                                         // round of renewals and comes at once
    std::optional<Seconds> retry_wait_;  // no display: after the last try, before the next
    bool no_displays_ = false;           // told to the host: the world shows nothing
    bool told_ = false;                  // the user was told, or the world has shown
    Instant retry_at_, frame_at_, save_at_;
    std::optional<Instant> scan_at_;  // none: the first frame scans
    std::vector<std::uint64_t> known_, vanished_, scratch_;
    std::vector<TrackedWindow> scan_;
    std::vector<WindowRect> rects_;
    std::vector<PointerEvent> events_;
    std::vector<TaskbarInfo> taskbars_;
    std::vector<StatusNumbers> statuses_;
    std::vector<RectI> items_;
    HookWatch hook_watch_;
    FrameCounts counts_;
};

template <WorldCore W>
FrameLoop<W>::FrameLoop(const ShellRow& row, const ShellMachine& machine, ShellState& state, FrameLoopConfig config)
    : row_(row), m_(machine), state_(state), config_(std::move(config)), waiting_(config_.waiting) {
    const Instant now = m_.clock.now();
    retry_at_ = frame_at_ = save_at_ = now;
    start_pc_signals(signals_, m_.desktop, now, W::ROW.reads_cpu);
    if (!waiting_) begin_world();
}

template <WorldCore W>
void FrameLoop<W>::shut_down_services() {
    unregister_hotkeys(m_.input, config_.tray_window, config_.hotkeys);
    m_.pointer.set_pointer_interactive(false);
    m_.input.stop_mouse_hook();
    state_.requests.quit = true;
}

template <WorldCore W>
void FrameLoop<W>::save_files() {
    if (!exit_saved_) save_worlds();
}

template <WorldCore W>
void FrameLoop<W>::press_targets(std::vector<PointI>& out) const {
    out.clear();
    if (in_frame_) return;
    std::vector<PointDips> dips;
    for (const WorldDisplay<W>& wd : displays_) {
        const MonitorDisplay& d = wd.display;
        if (d.paused || d.covered) continue;
        dips.clear();
        tx::press_targets(*wd.world, d.plan.width, d.plan.height, dips);
        for (const PointDips& p : dips)
            out.push_back({saturate_cast<std::int32_t>(std::round(d.monitor.monitor.left + double{p.x} * d.monitor.scale)),
                           saturate_cast<std::int32_t>(std::round(d.monitor.monitor.top + double{p.y} * d.monitor.scale))});
    }
}

template <WorldCore W>
void FrameLoop<W>::begin_world() {
    m_.host.close_other_worlds(W::ROW.tray_class.view());
    m_.input.start_mouse_hook();
    rebuild(m_.overlays.monitors());
}

template <WorldCore W>
void FrameLoop<W>::rebuild(std::span<const MonitorInfo> monitors) {
    retry_at_ = m_.clock.now();
    drop_displays();  // every world's file is saved and every overlay goes before new ones are made
    // A press captured on the old displays must not send its moves and release to whichever
    // new display has the old index.
    captured_.reset();
    remake_ = false;
    // Made on a new device after a loss: the loss is over once one of them has presented.
    if (m_.overlays.renew_device_if_lost() && loss_ != DeviceLoss::None) loss_ = DeviceLoss::Renewed;
    create_displays(monitors);
    // None made: tried again RETRY_PERIOD later, then twice as long after each failed try.
    if (displays_.empty()) {
        retry_wait_ = retry_wait_ ? std::min(*retry_wait_ * 2.0, Seconds(RETRY_LIMIT)) : RETRY_PERIOD;
    } else {
        retry_wait_.reset();
    }
    ++counts_.rebuilds;
}

// Every display's overlay made anew on a device that works, its world kept as it was; a
// display whose overlay cannot be made yet keeps the old one, and the next renewal tries again.
// The wait before the next renewal doubles each time, whether this one fails or its device is
// lost again, and begins at DEVICE_RENEW_PERIOD only in a new round (note_draw).
template <WorldCore W>
void FrameLoop<W>::renew_surfaces(Instant now) {
    renew_wait_ = renew_wait_ ? std::min(*renew_wait_ * 2.0, Seconds(RETRY_PERIOD)) : DEVICE_RENEW_PERIOD;
    renew_at_ = now;
    if (!m_.overlays.renew_device_if_lost()) return;
    bool all = true;
    for (WorldDisplay<W>& wd : displays_) {
        std::unique_ptr<Overlay> fresh = m_.overlays.create_overlay(wd.display.monitor);
        if (!fresh) {
            all = false;
            continue;
        }
        MonitorDisplay& d = wd.display;
        d.overlay = std::move(fresh);
        d.lift = LiftWindow{};
        d.cleared = false;
    }
    if (!all) return;
    loss_ = DeviceLoss::Renewed;
    ++counts_.device_renewals;
}

template <WorldCore W>
void FrameLoop<W>::note_draw(DrawOutcome outcome, Instant now) {
    switch (outcome) {
        case DrawOutcome::Shown:
            if (loss_ == DeviceLoss::Renewed) loss_ = DeviceLoss::None;
            return;
        case DrawOutcome::DeviceLost:
            // Each device's loss counts once. A device that worked for a while after its
            // renewal begins a new round, renewed at once; one lost before it presented, or
            // soon after, goes on backing off.
            if (loss_ != DeviceLoss::Lost) {
                if (loss_ == DeviceLoss::None && (!renew_at_ || now - *renew_at_ >= RETRY_PERIOD)) renew_wait_.reset();
                loss_ = DeviceLoss::Lost;
                log_device_lost(++counts_.device_losses);
            }
            break;
        case DrawOutcome::Failed: break;
    }
    // The monitors may have changed with it: the next frame checks them.
    ++counts_.failed_draws;
    state_.requests.displays_changed = true;
}

// The host hears when the world comes to show nothing and when it shows again. The first time
// after the world began, when it has never shown, the user is told as a start that fails is.
template <WorldCore W>
void FrameLoop<W>::report_displays() {
    const bool none = displays_.empty();
    if (!none) told_ = true;
    if (none == no_displays_) return;
    no_displays_ = none;
    m_.host.display_failure(none ? NO_DISPLAYS : std::string_view{}, none && !told_);
    told_ = true;
}

// One display made anew when its monitor's scale has changed, its world with it (the world's
// file saved and read back): the system tells the tray window of a change on the primary
// monitor alone. The other displays and their worlds stay; a new overlay that cannot be made
// leaves the display as it was until the next check.
template <WorldCore W>
void FrameLoop<W>::rescale_display(std::size_t i) {
    WorldDisplay<W>& wd = displays_[i];
    const std::optional<float> scale = m_.overlays.monitor_scale(wd.display.monitor);
    if (!scale || same_scale(*scale, wd.display.monitor.scale)) return;
    MonitorInfo monitor = wd.display.monitor;
    monitor.scale = *scale;
    std::unique_ptr<Overlay> overlay = m_.overlays.create_overlay(monitor);
    if (!overlay) return;
    save_world(wd);
    if (captured_ == i) captured_.reset();
    MonitorDisplay display = monitor_display(monitor, wd.display.plan.index, std::move(overlay), config_.data_root, file_rule());
    wd.display.overlay.reset();
    wd.world.reset();
    shown_[i] = monitor;
    place_world(wd, std::move(display), first_inputs());
    ++counts_.rescales;
}

template <WorldCore W>
void FrameLoop<W>::drop_displays() {
    for (WorldDisplay<W>& d : displays_) {
        save_world(d);
        d.display.overlay.reset();
        d.world.reset();
    }
    displays_.clear();
    shown_.clear();
}

template <WorldCore W>
void FrameLoop<W>::create_displays(std::span<const MonitorInfo> monitors) {
    std::vector<MonitorDisplay> made = create_monitor_displays(m_.overlays, monitors, config_.data_root, file_rule());
    const FrameInputs first = first_inputs();
    displays_.reserve(made.size());
    for (const MonitorDisplay& display : made) shown_.push_back(display.monitor);
    for (MonitorDisplay& display : made) place_world(displays_.emplace_back(), std::move(display), first);
}

// Only a world whose row keeps a file, and only where there is a data folder, has one.
template <WorldCore W>
WorldFileRule FrameLoop<W>::file_rule() const {
    return config_.data_root.empty() ? WorldFileRule{} : W::ROW.world_file;
}

// A new world on the display, made in place, with its file read when it keeps one.
template <WorldCore W>
void FrameLoop<W>::place_world(WorldDisplay<W>& d, MonitorDisplay display, const FrameInputs& first) {
    d.world.reset(new W(W::create(display.plan.width, display.plan.height, display.plan.seed)));
    W& w = *d.world;
    // Its first step sees the real inputs, not a world's defaults.
    tx::set_inputs(w, inputs_on(first, display.monitor));
    if (!display.plan.world_file.empty()) {
        std::error_code error;
        const std::optional<std::string> file = read_world_file(display.plan.world_file, error);
        if (file) ++counts_.files_read;
        const auto* bytes = file ? reinterpret_cast<const std::uint8_t*>(file->data()) : nullptr;
        const bool taken = file && w.load_world_file(std::span<const std::uint8_t>(bytes, file->size()));
        // A file that is there and was not taken is kept aside before the first save.
        if (!taken && (file || error != std::errc::no_such_file_or_directory)) {
            ++counts_.files_rejected;
            if (!set_aside_world_file(display.plan.world_file, file ? std::nullopt : std::optional(error)))
                display.plan.world_file.clear();
        }
    }
    tx::set_ground(w, display.ground);
    d.display = std::move(display);
}

template <WorldCore W>
FrameInputs FrameLoop<W>::first_inputs() {
    if (scanned_) return inputs_;
    return common_inputs(row_, state_.settings, m_.clock.local_time(), signals_);
}

template <WorldCore W>
FrameInputs FrameLoop<W>::inputs_on(const FrameInputs& common, const MonitorInfo& monitor) const {
    FrameInputs in = common;
    if (!wallpaper_.shown) return in;
    // What Span covers: every monitor of the displays together.
    RectI desktop = monitor.monitor;
    for (const MonitorInfo& m : shown_)
        desktop = {std::min(desktop.left, m.monitor.left), std::min(desktop.top, m.monitor.top),
                   std::max(desktop.right, m.monitor.right), std::max(desktop.bottom, m.monitor.bottom)};
    in.wallpaper = wallpaper_sky(wallpaper_, monitor, desktop);
    return in;
}

template <WorldCore W>
void FrameLoop<W>::save_world(const WorldDisplay<W>& d) {
    const std::filesystem::path& path = d.display.plan.world_file;
    if (path.empty() || !d.world) return;
    const std::vector<std::uint8_t> bytes = d.world->save_world_file();
    if (write_world_file(path, bytes)) {
        ++counts_.files_saved;
    } else {
        ++counts_.files_failed;
    }
}

template <WorldCore W>
void FrameLoop<W>::save_worlds() {
    for (const WorldDisplay<W>& d : displays_) save_world(d);
}

template <WorldCore W>
void FrameLoop<W>::run_world_action(W& w) {
    switch (row_.action.kind) {
        case WorldActionKind::Core: w.world_action(); break;
        case WorldActionKind::PlayEverywhere: static_cast<void>(w.play(row_.action.play)); break;
    }
}

template <WorldCore W>
double FrameLoop<W>::frame(bool exit) {
    if (in_frame_ || ended_) return 0.0;
    in_frame_ = true;
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    } release{in_frame_};
    ++counts_.frames;

    // The exit frame: every world's file first, then the matching wallpaper's decision (the
    // mutex let go and the user's wallpaper given back), which may wait seconds on the
    // desktop, and at a logoff the process may be ended in that wait. It takes no hotkey: a
    // world that quits holds none of the keys again.
    if (exit || state_.requests.quit) {
        state_.requests.quit = false;
        save_worlds();
        exit_saved_ = true;
        m_.host.wallpaper_on_exit();
        ended_ = true;
        return 0.0;
    }

    // Hotkeys: any combination another program held is tried again.
    register_hotkeys(m_.input, config_.tray_window, config_.hotkeys, m_.clock.now());

    // The start gate: nothing of the world exists until the home window's Start.
    if (waiting_) {
        if (!m_.host.home_started()) return WAIT_FOR_START;
        waiting_ = false;
        begin_world();
    }

    // This frame's settings and requests.
    const SettingValues settings = state_.settings;
    const ShellRequests requests = take_requests(state_);

    // Monitors: the displays made anew when the monitors differ from theirs (or an overlay's
    // window is gone), retried while there are none; else the ground lines jump to the work
    // areas. A lost device: every display's surfaces made anew, the worlds kept.
    {
        bool rebuilt = false;
        bool listed = false;
        std::vector<MonitorInfo> monitors;
        if (requests.displays_changed || remake_) {
            monitors = m_.overlays.monitors();
            listed = true;
            if (remake_ || !monitors_match(monitors, std::span<const MonitorInfo>(shown_))) {
                rebuild(monitors);
                rebuilt = true;
            }
        }
        if (!rebuilt && displays_.empty() && m_.clock.now() - retry_at_ > retry_wait_.value_or(RETRY_PERIOD)) {
            rebuild(m_.overlays.monitors());
            rebuilt = true;
        }
        const Instant at = m_.clock.now();
        if (!rebuilt && loss_ == DeviceLoss::Lost && !displays_.empty() && (!renew_wait_ || at - *renew_at_ >= *renew_wait_))
            renew_surfaces(at);
        if (!rebuilt && (requests.displays_changed || requests.work_area_changed)) {
            if (!listed) monitors = m_.overlays.monitors();
            for (const MonitorInfo& m : monitors)
                for (std::size_t i = 0; i < displays_.size(); ++i) {
                    MonitorDisplay& d = displays_[i].display;
                    if (d.monitor.handle != m.handle) continue;
                    d.monitor.work = m.work;
                    shown_[i].work = m.work;
                    d.ground = work_area_ground(d.monitor);
                    tx::set_ground(*displays_[i].world, d.ground);
                }
        }
        report_displays();
    }

    // The world action, on every display (paused ones too).
    if (requests.action_requested)
        for (WorldDisplay<W>& d : displays_) run_world_action(*d.world);

    // Pointer events, each to the display that captured its press or else the one under it.
    {
        bool interactive = false;
        for (const WorldDisplay<W>& d : displays_) interactive = interactive || d.display.interactive;
        m_.pointer.set_pointer_interactive(interactive);
        m_.pointer.take_pointer_events(events_);
        for (const PointerEvent& e : events_) {
            const std::optional<RoutedPointer> routed = route_pointer(e, shown_, captured_);
            if (!routed) {
                ++counts_.dropped_pointer;
                continue;
            }
            W& w = *displays_[routed->display].world;
            switch (routed->kind) {
                case PointerKind::Press: w.pointer_down(routed->at.x, routed->at.y); break;
                case PointerKind::Move: w.pointer_move(routed->at.x, routed->at.y); break;
                case PointerKind::Release: w.pointer_up(routed->at.x, routed->at.y); break;
            }
        }
    }

    // The pending play, on the display under the cursor or else the first; a refusal beeps.
    if (requests.pending_play) {
        const PointI cursor = m_.desktop.cursor().value_or(PointI{});
        if (const std::optional<std::size_t> i = play_display(shown_, cursor.x, cursor.y)) {
            if (!displays_[*i].world->play(*requests.pending_play)) {
                ++counts_.refused_plays;
                m_.host.beep();
            }
        }
    }

    const Instant now = m_.clock.now();
    const LocalTime local = m_.clock.local_time();
    poll_power(signals_, m_.desktop, now);

    // Window scan: the windows, the cursor and the signals into every world, and the flags
    // and status numbers back.
    if (!scan_at_ || now - *scan_at_ >= SCAN_PERIOD) {
        scan_at_ = now;
        ++counts_.scans;
        const OwnClasses own{W::ROW.tray_class.view(), W::ROW.overlay_class.view()};
        track_windows(m_.desktop, own, scan_, scratch_);
        take_vanished(scan_, known_, vanished_);
        const std::optional<PointI> cursor_read = m_.desktop.cursor();
        const PointI cursor = cursor_read.value_or(PointI{});
        if (hook_missed_input(hook_watch_, m_.desktop.tick_count(), m_.desktop.last_input_tick(), cursor_read,
                              m_.input.mouse_hook_event_tick())) {
            m_.input.restart_mouse_hook();
            log_hook_restarted(++counts_.hook_restarts);
        }
        poll_scan_signals(signals_, m_.desktop, now, settings.at(row_.roles.react) != 0);
        inputs_ = common_inputs(row_, settings, local, signals_);
        scanned_ = true;
        const bool paused = settings.at(row_.roles.paused) != 0;
        statuses_.clear();
        for (WorldDisplay<W>& wd : displays_) {
            MonitorDisplay& d = wd.display;
            W& w = *wd.world;
            if (++d.scan_count % REATTACH_SCANS == 0 && !d.overlay->keep_at_bottom()) remake_ = true;
            d.covered = windows_on_monitor(scan_, d.monitor, rects_);
            w.set_windows(rects_);
            for (const std::uint64_t h : vanished_) w.window_closed(h);
            const bool on_monitor = d.monitor.monitor.contains(cursor.x, cursor.y);
            const bool held = tx::holding(w);
            const PointDips p = to_dips(d.monitor, cursor.x, cursor.y);
            tx::sample_pointer(w, p.x, p.y, on_monitor);
            tx::set_inputs(w, inputs_on(inputs_, d.monitor));
            d.paused = paused;
            const bool hit = !held && w.hit_test(p.x, p.y);
            const ScanFlags flags = scan_flags(held, on_monitor, d.paused, d.covered, hit);
            d.lift_wanted = flags.lift_wanted;
            d.interactive = press_is_worlds(m_.desktop, cursor, flags.wants_press, d.overlay->desktop_place(), items_);
            statuses_.push_back(w.status());
        }
        state_.status = merge_status(row_, statuses_);
        // Each monitor's scale, read again with the re-attaching.
        for (std::size_t i = 0; i < displays_.size(); ++i)
            if (!remake_ && displays_[i].display.scan_count % REATTACH_SCANS == 0) rescale_display(i);
    }

    wallpaper_ = m_.host.wallpaper_tick(hour_of_day(row_, settings, local.hour),
                                        wallpaper_level(row_, mode_in_force(row_, state_.status)));

    // Ground lines, steps, meshes and draws: a paused display is cleared once, one nobody
    // sees keeps its last picture, a live one is stepped and drawn.
    const float dt = static_cast<float>(Seconds(now - frame_at_).count());
    frame_at_ = now;
    m_.desktop.taskbars(taskbars_);
    const bool hidden = state_.session.hidden();
    bool any_live = false;
    for (WorldDisplay<W>& wd : displays_) {
        MonitorDisplay& d = wd.display;
        W& w = *wd.world;
        if (glide_ground(d.ground, ground_target(d.monitor, taskbars_), dt)) tx::set_ground(w, d.ground);
        lift_hide_unwanted(d.lift, d.lift_wanted, *d.overlay);
        switch (display_step(d.paused, d.covered, hidden)) {
            case DisplayStep::Clear:
                if (!d.cleared) {
                    const DrawOutcome cleared = d.overlay->draw({}, {});
                    d.cleared = cleared == DrawOutcome::Shown;
                    if (cleared != DrawOutcome::Failed) note_draw(cleared, now);
                }
                continue;
            case DisplayStep::Keep: continue;
            case DisplayStep::Draw: break;
        }
        d.cleared = false;
        w.step(dt);
        const Mesh& mesh = tx::build_frame(w);
        const Mesh& lift = w.common.lift;
        const DrawOutcome drawn = draw_display(d, mesh.vertices, lift.vertices, now);
        note_draw(drawn, now);
        any_live = true;
    }

    // The worlds' files, now and then.
    if (now - save_at_ > SAVE_PERIOD) {
        save_worlds();
        save_at_ = now;
    }

    return frame_wait(any_live, signals_.saving, m_.clock.now() - now);
}

}  // namespace tx
