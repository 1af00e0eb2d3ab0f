/*
 * Plays a scenario against a simulated desktop and answers the questions a shell asks of the
 * system. advance_to is the one place where the clock moves: it applies due events in order,
 * carries glides along and sends mouse reports to the attached hook. The queries compute their
 * answers from the state reached by then, so they agree with one another between two calls.
 * Messages for the tray wait in a queue until attach_shell provides a shell. SimInput connects the
 * hook's channel to the desktop and takes it off again.
 */
#include "sim/desktop.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/math.h"

namespace sim {
namespace {

// The desktop's own window (the icons' layer): at the bottom of the stack, under everything.
constexpr std::uint64_t DESKTOP_WINDOW = 0x10000;

// The millisecond tick starts 20 s before it wraps, so every run of a minute crosses the
// 32-bit wrap that a real machine reaches after 49.7 days.
constexpr std::uint32_t TICK_AT_START = 0xFFFFFFFFu - 20000u;

// The difference is taken in double, as two distant 32-bit coordinates could overflow when
// subtracted. The result is rounded to the nearest pixel, so t = 1 lands exactly on b.
std::int32_t lerp_px(std::int32_t a, std::int32_t b, double t) {
    return static_cast<std::int32_t>(std::lround(a + (static_cast<double>(b) - a) * t));
}

// Holds a pointer into the desktop's signals and reads it at each call, so an open meter follows
// later Sound and Mic events. The desktop must outlive it.
class SimMeter final : public tx::AudioMeter {
public:
    explicit SimMeter(const float* source) : source_(source) {}
    std::optional<float> peak() override { return *source_; }

private:
    const float* source_;
};

}  // namespace

SimDesktop::SimDesktop(Scenario scenario, float start_hour) : scenario_(std::move(scenario)) {
    hour_base_ = tx::clampd(start_hour, 0.0, 24.0);
    // The default monitor goes through apply like a scripted one, so it gets its handles, taskbar
    // thickness and work area in the same way.
    if (scenario_.default_monitor) {
        Event e;
        e.kind = EventKind::Monitor;
        e.name = "main";
        e.v[2] = 1920, e.v[3] = 1080;
        apply(e);
    }
    // The cursor starts in the middle of the first monitor, set directly so that it counts neither
    // as a mouse move nor as input.
    cursor_x_ = monitors_.empty() ? 0 : monitors_.front().info.monitor.left + monitors_.front().info.monitor.width() / 2;
    cursor_y_ = monitors_.empty() ? 0 : monitors_.front().info.monitor.top + monitors_.front().info.monitor.height() / 2;
    // Carries out the events at time zero, so the desktop is already in its opening state when the
    // constructor returns.
    advance_to(0.0);
}

// Replaces the tray, or with a null argument just removes it, after which new messages are queued
// again. Both pointers are kept, so the objects must live as long as they are attached.
void SimDesktop::attach_shell(tx::ShellState* state, const tx::ShellRow* row) {
    shell_ = state;
    shell_row_ = row;
    tray_.reset();
    if (shell_ == nullptr || shell_row_ == nullptr) return;
    tray_ = std::make_unique<tx::TrayShell>(*shell_row_);
    tray_->attach(shell_);
    // The queue is emptied before the first delivery, and the messages arrive in the order they
    // were sent.
    for (const TrayMessage& m : std::exchange(waiting_tray_, {})) deliver(m);
}

// Events at time zero run inside the constructor, before a shell can be attached; without the
// queue their messages would be lost.
void SimDesktop::tray(TrayMessage message) {
    if (shell_ == nullptr || shell_row_ == nullptr) {
        waiting_tray_.push_back(message);
        return;
    }
    deliver(message);
}

// A tray menu command as the tray window carries it out; its outcome's machine work has no
// meaning here but for Quit, which ends the world with the next frame.
void SimDesktop::tray_command(std::uint32_t id) {
    if (tray_->on_command(id).kind == tx::CommandKind::Quit) shell_->requests.quit = true;
}

// Unlike tray messages, system events are dropped while there is no tray, not kept for later.
void SimDesktop::tray_event(tx::TrayEventKind kind, int hotkey) {
    if (tray_) tray_->on_event(tx::TrayEvent{kind, hotkey}, tray_->context(false, started_));
}

// Needs shell_ and shell_row_ to be set; both callers make sure of that.
void SimDesktop::deliver(const TrayMessage& m) {
    tx::ShellState& state = *shell_;
    const tx::ShellRow& row = *shell_row_;
    switch (m.kind) {
    case TrayMessage::Kind::Play:
        // Limited before the narrowing: 300 becomes 255, where a bare cast would wrap it to 44.
        state.requests.pending_play = static_cast<std::uint8_t>(std::min<std::uint32_t>(m.value, 255));
        break;
    case TrayMessage::Kind::Command:
        tray_command(m.value);
        break;
    case TrayMessage::Kind::Pause:
        // The menu's Pause flips the setting; a line asks for a state.
        if ((state.settings.at(row.roles.paused) != 0) != (m.value != 0)) tray_command(11);
        break;
    case TrayMessage::Kind::Hotkey:
        // The limit keeps a large unsigned value from turning into a negative int.
        tray_event(tx::TrayEventKind::Hotkey, static_cast<int>(std::min<std::uint32_t>(m.value, 0xBFFF)));
        break;
    }
}

// Brings the desktop to the given moment. Events and mouse reports are taken one at a time,
// earliest first, and the clock stands at each one's own time while it is handled. A time before
// the present is treated as the present.
void SimDesktop::advance_to(double now) {
    if (now < now_) now = now_;
    {
        // Processor times in 100 ns units, summed over the processors; kernel time includes idle.
        constexpr double PROCESSORS = 8.0;
        // One second gives 8e7 ticks. At a load of 0.25, busy is 2e7, so idle grows by 6e7, kernel
        // by 6.6e7 and user by 1.4e7; kernel plus user is again 8e7. The load in force before this
        // call's events counts for the whole step.
        const double ticks = (now - now_) * 1e7 * PROCESSORS;
        const double busy = ticks * tx::clampf(signals_.cpu_load, 0.0f, 1.0f);
        times_.idle += static_cast<std::uint64_t>(ticks - busy);
        times_.kernel += static_cast<std::uint64_t>(ticks - busy + busy * 0.3);
        times_.user += static_cast<std::uint64_t>(busy * 0.7);
    }
    // Events and the mouse's reports in time order: a gliding cursor moves only when the mouse
    // reports, several times a frame; an event first brings everything to where it is then.
    for (;;) {
        // Looks only at the next event, so the scenario's list must be sorted by time.
        const bool event_due = next_event_ < scenario_.events.size() && scenario_.events[next_event_].time <= now;
        const double report = static_cast<double>(last_report_ + 1) / mouse_rate_;
        const bool gliding = std::any_of(glides_.begin(), glides_.end(), [](const Glide& g) { return g.what == Glide::What::Pointer; });
        // On a tie the event goes before the report, so a new pointer glide or a press takes
        // effect before the mouse moves on.
        if (event_due && (!gliding || scenario_.events[next_event_].time <= report)) {
            const Event& e = scenario_.events[next_event_++];
            // The maximum keeps the clock from stepping back for an event dated before the
            // present.
            now_ = std::max(now_, e.time);
            // Glides are brought up to date first, so an event that starts a new glide begins from
            // where the window or cursor is at that instant.
            update_glides(true);
            apply(e);
        } else if (gliding && report <= now + 1e-9) {  // a report due at `now` is not lost to rounding
            ++last_report_;
            // The tolerance above can admit a report slightly after now; the minimum keeps the
            // clock from passing the requested time.
            now_ = std::max(now_, std::min(report, now));
            update_glides(true);
        } else {
            break;
        }
    }
    now_ = now;
    // Windows move on to the exact time asked for, while the cursor stays where its last report
    // put it.
    update_glides(false);
    // While the cursor rests, the reports' count follows the clock, so the next glide's first
    // move comes with the next report rather than all the skipped ones at once.
    if (std::none_of(glides_.begin(), glides_.end(), [](const Glide& g) { return g.what == Glide::What::Pointer; }))
        last_report_ = static_cast<std::uint64_t>(std::floor(now_ * mouse_rate_));
}

SimMonitor* SimDesktop::find_monitor(const std::string& name) {
    for (auto& m : monitors_)
        if (m.name == name) return &m;
    return nullptr;
}

// Names need not be unique: the topmost window of that name is found. The pointer is good only
// until windows_ is changed.
SimWindow* SimDesktop::find_window(const std::string& name) {
    for (auto& w : windows_)
        if (w.name == name) return &w;
    return nullptr;
}

// Derives the work area from the monitor and its taskbar. A 1920 x 1080 monitor with a 48 pixel
// bar at the bottom keeps rows 0 to 1032. A bar that hides itself takes nothing.
void SimDesktop::relayout_monitor(SimMonitor& m) {
    const tx::RectI r = m.info.monitor;
    // Limited to the monitor's shorter side, so even an oversized bar cannot turn the work area
    // inside out.
    const std::int32_t t = std::min(m.taskbar_thickness, std::min(r.width(), r.height()));
    // A work area set by the script stays until a Monitor or Taskbar event clears the mark.
    if (m.explicit_work) return;
    tx::RectI work = r;
    if (!m.taskbar_autohide) {
        switch (m.taskbar_edge) {
        case Edge::Bottom: work.bottom -= t; break;
        case Edge::Top: work.top += t; break;
        case Edge::Left: work.left += t; break;
        case Edge::Right: work.right -= t; break;
        case Edge::None: break;
        }
    }
    m.info.work = work;
}

// Adds a monitor or changes the one of that name in place, which keeps its handles, taskbar edge
// and thickness.
void SimDesktop::set_monitor(const Event& e) {
    SimMonitor* m = find_monitor(e.name);
    if (!m) {
        monitors_.push_back(SimMonitor{});
        m = &monitors_.back();
        m->name = e.name;
        m->info.handle = next_monitor_handle_++;
        m->taskbar_handle = next_window_handle_;
        // Taskbars and ordinary windows draw on one counter, so a handle belongs to at most one of
        // them.
        next_window_handle_ += 0x10;
        const float s = e.number > 0.0 ? static_cast<float>(e.number) : 1.0f;
        // Set only when the monitor is new: 48 pixels at scale 1, 72 at scale 1.5. Later changes
        // of scale leave the thickness alone.
        m->taskbar_thickness = static_cast<std::int32_t>(std::lround(48.0f * s));
    }
    m->info.monitor = tx::RectI{e.v[0], e.v[1], e.v[0] + e.v[2], e.v[1] + e.v[3]};
    if (e.number > 0.0) m->info.scale = static_cast<float>(e.number);
    m->explicit_work = false;
    relayout_monitor(*m);
}

void SimDesktop::set_taskbar(const Event& e) {
    SimMonitor* m = find_monitor(e.name);
    if (!m) return;
    m->taskbar_edge = e.edge;
    // Removing the bar leaves its old thickness stored, though it takes no room while the edge is
    // None.
    if (e.edge != Edge::None) m->taskbar_thickness = e.v[0];
    m->taskbar_autohide = e.on;
    m->explicit_work = false;
    relayout_monitor(*m);
}

void SimDesktop::set_work_area(const Event& e) {
    SimMonitor* m = find_monitor(e.name);
    if (!m) return;
    m->info.work = tx::RectI{e.v[0], e.v[1], e.v[0] + e.v[2], e.v[1] + e.v[3]};
    m->explicit_work = true;
}

void SimDesktop::open_window(const Event& e) {
    SimWindow w;
    w.name = e.name;
    w.handle = next_window_handle_;
    next_window_handle_ += 0x10;
    w.frame = tx::RectI{e.v[0], e.v[1], e.v[0] + e.v[2], e.v[1] + e.v[3]};
    w.window_class = e.window_class;
    w.visible = e.window_flags & flag_bit(WindowFlag::Visible);
    w.minimised = e.window_flags & flag_bit(WindowFlag::Minimised);
    w.tool = e.window_flags & flag_bit(WindowFlag::Tool);
    w.no_activate = e.window_flags & flag_bit(WindowFlag::NoActivate);
    w.cloaked = e.window_flags & flag_bit(WindowFlag::Cloaked);
    w.see_through = e.window_flags & flag_bit(WindowFlag::SeeThrough);
    // The front of the list is the top of the stack, so a new window opens above the others.
    // Inserting moves the elements, which ends the use of earlier pointers into the list.
    windows_.insert(windows_.begin(), std::move(w));
}

void SimDesktop::glide_window(const Event& e, Glide::What what) {
    SimWindow* w = find_window(e.name);
    if (!w) return;
    // A new glide replaces one of the same kind on the same window. A move and a resize are of
    // different kinds and can run side by side.
    std::erase_if(glides_, [&](const Glide& g) { return g.what == what && g.handle == w->handle; });
    Glide g;
    g.what = what;
    g.handle = w->handle;
    g.t0 = now_;
    // A duration of zero is allowed: the next update finds t1 equal to t0 and goes straight to the
    // goal.
    g.t1 = now_ + e.duration;
    if (what == Glide::What::Position) g.from[0] = w->frame.left, g.from[1] = w->frame.top;
    else g.from[0] = w->frame.width(), g.from[1] = w->frame.height();
    g.to[0] = e.v[0], g.to[1] = e.v[1];
    glides_.push_back(g);
}

void SimDesktop::raise_window(const Event& e, bool restore) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& w) { return w.name == e.name; });
    if (it == windows_.end()) return;
    if (restore) it->minimised = false;
    // Raising C in the stack A, B, C gives C, A, B; the others keep their order.
    std::rotate(windows_.begin(), it, it + 1);
}

void SimDesktop::close_window(const Event& e) {
    SimWindow* w = find_window(e.name);
    if (!w) return;
    // The handle is copied because w no longer points to this window once the list is erased from.
    const std::uint64_t h = w->handle;
    // Pointer glides belong to no window, so their handle must not be compared.
    std::erase_if(glides_, [h](const Glide& g) { return g.handle == h && g.what != Glide::What::Pointer; });
    std::erase_if(windows_, [h](const SimWindow& x) { return x.handle == h; });
}

void SimDesktop::set_window_flag(const Event& e) {
    SimWindow* w = find_window(e.name);
    if (!w) return;
    switch (e.flag) {
    case WindowFlag::Visible: w->visible = e.on; break;
    case WindowFlag::Minimised: w->minimised = e.on; break;
    case WindowFlag::Tool: w->tool = e.on; break;
    case WindowFlag::NoActivate: w->no_activate = e.on; break;
    case WindowFlag::Cloaked: w->cloaked = e.on; break;
    case WindowFlag::SeeThrough: w->see_through = e.on; break;
    }
}

void SimDesktop::glide_pointer(const Event& e) {
    // Dropped even when the cursor jumps at once; otherwise the old glide would pull it away again
    // at the next report.
    std::erase_if(glides_, [](const Glide& g) { return g.what == Glide::What::Pointer; });
    // Written as a negation so that a duration that is not a number also counts as a jump.
    if (!(e.duration > 0.0)) {
        move_cursor(e.v[0], e.v[1]);
        return;
    }
    // Counts from the present report, so the glide's first step waits for the next one: at 100
    // reports a second and time 2.345 the count is 234, and the next report falls at 2.35.
    last_report_ = static_cast<std::uint64_t>(std::floor(now_ * mouse_rate_));
    Glide g;
    g.what = Glide::What::Pointer;
    g.t0 = now_;
    g.t1 = now_ + e.duration;
    g.from[0] = cursor_x_, g.from[1] = cursor_y_;
    g.to[0] = e.v[0], g.to[1] = e.v[1];
    glides_.push_back(g);
}

// Carries out one event at the present time. Changes of monitors and taskbars are made before the
// tray is told, so the desktop already shows the new layout when the tray asks.
void SimDesktop::apply(const Event& e) {
    switch (e.kind) {
    case EventKind::Monitor:
        set_monitor(e);
        tray_event(tx::TrayEventKind::DisplayChange);
        break;
    case EventKind::RemoveMonitor:
        // The monitor's windows stay in the list with their frames unchanged.
        std::erase_if(monitors_, [&](const SimMonitor& m) { return m.name == e.name; });
        tray_event(tx::TrayEventKind::DisplayChange);
        break;
    case EventKind::Scale:
        if (SimMonitor* m = find_monitor(e.name)) m->info.scale = static_cast<float>(e.number);
        tray_event(tx::TrayEventKind::DisplayChange);
        break;
    case EventKind::Taskbar:
        set_taskbar(e);
        tray_event(tx::TrayEventKind::SettingChange);
        break;
    case EventKind::WorkArea:
        set_work_area(e);
        tray_event(tx::TrayEventKind::SettingChange);
        break;
    case EventKind::Open: open_window(e); break;
    case EventKind::Move: glide_window(e, Glide::What::Position); break;
    case EventKind::Resize: glide_window(e, Glide::What::Size); break;
    case EventKind::Raise: raise_window(e, false); break;
    case EventKind::Restore: raise_window(e, true); break;
    case EventKind::Minimise:
        if (SimWindow* w = find_window(e.name)) w->minimised = true;
        break;
    case EventKind::Close: close_window(e); break;
    case EventKind::SetFlag: set_window_flag(e); break;
    case EventKind::Pointer: glide_pointer(e); break;
    case EventKind::Press:
        button_down_ = true;
        mouse(tx::MouseMessage::LeftDown);
        break;
    case EventKind::Release:
        button_down_ = false;
        mouse(tx::MouseMessage::LeftUp);
        break;
    case EventKind::Power:
        signals_.on_mains = e.number > 0.5;
        signals_.saver = e.on;
        break;
    case EventKind::Battery:
        signals_.has_battery = e.on;
        signals_.battery = static_cast<float>(e.number / 100.0);
        break;
    case EventKind::Sound: signals_.output_peak = static_cast<float>(e.number); break;
    case EventKind::Mic: signals_.capture_peak = e.on ? 0.2f : 0.0f; break;
    // Backdates the last input: at 100 s an idle time of 30 gives 70. The next mouse message ends
    // the idleness.
    case EventKind::Idle: last_input_ = now_ - e.number; break;
    case EventKind::Cpu: signals_.cpu_load = static_cast<float>(e.number); break;
    case EventKind::Hour:
        // The clock is anchored anew and runs on from the given hour, rather than standing still
        // there.
        hour_base_ = e.number;
        hour_at_ = now_;
        break;
    case EventKind::Play: tray({TrayMessage::Kind::Play, static_cast<std::uint32_t>(e.number)}); break;
    case EventKind::Snap: snaps_.push_back(e.name); break;
    case EventKind::Action: tray({TrayMessage::Kind::Command, 12}); break;
    case EventKind::Pause: tray({TrayMessage::Kind::Pause, e.on ? 1u : 0u}); break;
    case EventKind::Command: tray({TrayMessage::Kind::Command, static_cast<std::uint32_t>(e.number)}); break;
    case EventKind::Quit: tray({TrayMessage::Kind::Command, 13}); break;
    case EventKind::Hotkey: tray({TrayMessage::Kind::Hotkey, static_cast<std::uint32_t>(e.number)}); break;
    case EventKind::Start: started_ = true; break;
    case EventKind::Month: month_ = static_cast<std::uint8_t>(e.number); break;
    case EventKind::MouseRate:
        mouse_rate_ = e.number;
        // Report numbers depend on the rate. Going from 100 to 1000 a second at time 2, the count
        // must jump from 200 to 2000, or a glide would first work through 1800 old reports.
        last_report_ = static_cast<std::uint64_t>(std::floor(now_ * mouse_rate_));
        break;
    }
}

// Sets each moving thing to its place at the present time and drops glides that are done. With
// pointer false the cursor's glide is neither moved nor dropped, as it may advance only with a
// mouse report.
void SimDesktop::update_glides(bool pointer) {
    const auto applies = [pointer](const Glide& g) { return pointer || g.what != Glide::What::Pointer; };
    for (const Glide& g : glides_) {
        if (!applies(g)) continue;
        const double t = g.t1 > g.t0 ? tx::clampd((now_ - g.t0) / (g.t1 - g.t0), 0.0, 1.0) : 1.0;
        const std::int32_t x = lerp_px(g.from[0], g.to[0], t), y = lerp_px(g.from[1], g.to[1], t);
        switch (g.what) {
        case Glide::What::Position:
            for (auto& w : windows_)
                if (w.handle == g.handle) {
                    const std::int32_t width = w.frame.width(), height = w.frame.height();
                    // A move keeps the present size and a resize keeps the present corner, so both
                    // can act on one window without undoing each other.
                    w.frame = tx::RectI{x, y, x + width, y + height};
                }
            break;
        case Glide::What::Size:
            for (auto& w : windows_)
                if (w.handle == g.handle) w.frame.right = w.frame.left + x, w.frame.bottom = w.frame.top + y;
            break;
        case Glide::What::Pointer:
            move_cursor(x, y);
            break;
        }
    }
    // Done after the loop, so a finished glide has already written its end position, with t held
    // at 1.
    std::erase_if(glides_, [&](const Glide& g) { return applies(g) && g.t1 <= now_; });
}

void SimDesktop::move_cursor(std::int32_t x, std::int32_t y) {
    // A report that moves the cursor by less than a pixel is no input at all: it neither resets
    // the idle time nor reaches the hook.
    if (x == cursor_x_ && y == cursor_y_) return;
    cursor_x_ = x, cursor_y_ = y;
    ++mouse_moves_;
    mouse(tx::MouseMessage::Move);
}

void SimDesktop::mouse(tx::MouseMessage message) {
    // Recorded before the test for a hook, so the idle time is right with or without one.
    last_input_ = now_;
    if (!hook_) return;
    hook_tick_ = tick_count();
    hook_->filter_mouse_event(message, cursor_x_, cursor_y_, false);
}

std::vector<tx::MonitorInfo> SimDesktop::monitors() const {
    std::vector<tx::MonitorInfo> out;
    for (const auto& m : monitors_) out.push_back(m.info);
    return out;
}

// Derives the bars from the same edge and limited thickness as relayout_monitor, so bar and work
// area meet without a gap: at the bottom of 1080 rows, 48 pixels span 1032 to 1080. Bars that hide
// themselves are listed too.
std::vector<tx::TaskbarInfo> SimDesktop::taskbar_list() const {
    std::vector<tx::TaskbarInfo> out;
    for (const SimMonitor& m : monitors_) {
        if (m.taskbar_edge == Edge::None) continue;
        const tx::RectI r = m.info.monitor;
        const std::int32_t t = std::min(m.taskbar_thickness, std::min(r.width(), r.height()));
        tx::RectI bar = r;
        switch (m.taskbar_edge) {
        case Edge::Bottom: bar.top = r.bottom - t; break;
        case Edge::Top: bar.bottom = r.top + t; break;
        case Edge::Left: bar.right = r.left + t; break;
        case Edge::Right: bar.left = r.right - t; break;
        case Edge::None: break;
        }
        out.push_back(tx::TaskbarInfo{bar, m.info.handle, true, true});
    }
    return out;
}

tx::RectI SimDesktop::virtual_screen() const {
    tx::RectI box{0, 0, 0, 0};
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        const tx::RectI r = monitors_[i].info.monitor;
        box = i == 0 ? r : tx::RectI{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
    }
    return box;
}

// The single source for the window queries below. It tries the desktop's own window, then the
// taskbars, then the ordinary windows; an unknown handle gets a default Facts.
SimDesktop::Facts SimDesktop::facts(std::uint64_t window) const {
    Facts f;
    if (window == DESKTOP_WINDOW) {
        return Facts{true, true, false, false, false, 0, virtual_screen(), "Progman"};
    }
    // The first monitor in the list has the primary taskbar's class, wherever it lies on the
    // screen.
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        if (monitors_[i].taskbar_handle != window) continue;
        const auto bars = taskbar_list();
        for (const tx::TaskbarInfo& t : bars)
            if (t.monitor == monitors_[i].info.handle)
                return Facts{true, true, false, false, false, 0, t.rect, i == 0 ? "Shell_TrayWnd" : "Shell_SecondaryTrayWnd"};
        return f;  // a monitor without a taskbar: its taskbar window is gone
    }
    for (const SimWindow& w : windows_) {
        if (w.handle != window) continue;
        const std::uint32_t ex = (w.tool ? tx::WINDOW_EX_TOOL : 0u) | (w.no_activate ? tx::WINDOW_EX_NO_ACTIVATE : 0u);
        return Facts{true, w.visible, w.minimised, w.cloaked, w.see_through, ex, w.frame, w.window_class};
    }
    return f;
}

void SimDesktop::top_windows(std::vector<std::uint64_t>& out) {
    // The taskbars stay on top of everything; the desktop's window is under everything.
    out.clear();
    for (const SimMonitor& m : monitors_)
        if (m.taskbar_edge != Edge::None) out.push_back(m.taskbar_handle);
    // Hidden, minimised and cloaked windows are listed as well; a caller tells them apart through
    // the other queries.
    for (const SimWindow& w : windows_) out.push_back(w.handle);
    out.push_back(DESKTOP_WINDOW);
}

bool SimDesktop::window_visible(std::uint64_t window) { return facts(window).visible; }
bool SimDesktop::window_minimised(std::uint64_t window) { return facts(window).minimised; }
std::uint32_t SimDesktop::window_ex_style(std::uint64_t window) { return facts(window).ex_style; }

bool SimDesktop::window_see_through(std::uint64_t window) { return facts(window).see_through; }

std::optional<bool> SimDesktop::window_cloaked(std::uint64_t window) {
    const Facts f = facts(window);
    if (!f.exists) return std::nullopt;
    return f.cloaked;
}

std::optional<tx::RectI> SimDesktop::window_frame(std::uint64_t window) {
    const Facts f = facts(window);
    if (!f.exists) return std::nullopt;
    return f.frame;
}

std::string SimDesktop::window_class(std::uint64_t window) { return facts(window).window_class; }

void SimDesktop::taskbars(std::vector<tx::TaskbarInfo>& out) { out = taskbar_list(); }

std::optional<tx::PointI> SimDesktop::cursor() { return tx::PointI{cursor_x_, cursor_y_}; }

// Follows the stacking order of top_windows, but skips windows that cannot be seen. A point in a
// gap between monitors still belongs to the desktop if it lies within their common bounding box;
// outside it the answer is 0.
std::uint64_t SimDesktop::window_at(tx::PointI p) {
    for (const tx::TaskbarInfo& t : taskbar_list())
        if (t.rect.contains(p.x, p.y))
            for (const SimMonitor& m : monitors_)
                if (m.info.handle == t.monitor) return m.taskbar_handle;
    for (const SimWindow& w : windows_)
        if (w.visible && !w.minimised && !w.cloaked && w.frame.contains(p.x, p.y)) return w.handle;
    return virtual_screen().contains(p.x, p.y) ? DESKTOP_WINDOW : 0;
}

std::optional<tx::PowerStatus> SimDesktop::power_status() {
    tx::PowerStatus s;
    s.ac_line = signals_.on_mains ? 1 : 0;
    s.battery_flag = signals_.has_battery ? (signals_.on_mains ? 8 : 0) : tx::POWER_FLAG_NO_BATTERY;
    // A charge of 0.8 is reported as 80. Without a battery the value is 255, which no real
    // percentage reaches.
    s.life_percent = signals_.has_battery ? static_cast<std::uint8_t>(std::lround(tx::clamp01(signals_.battery) * 100.0f)) : 255;
    s.status_flag = signals_.saver ? tx::POWER_SAVER_ON : 0;
    return s;
}

std::optional<tx::SystemTimes> SimDesktop::system_times() { return times_; }

// The tick of a moment of the run, modulo 2^32 like the system's (earlier than the start too).
static std::uint32_t tick_at(double seconds) {
    // The sum is made in 64 bits and then cut to 32: 20 s gives 0xFFFFFFFF and 20.001 s gives 0.
    // Times before the start need the signed type.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(TICK_AT_START) + std::llround(seconds * 1000.0));
}

std::uint32_t SimDesktop::tick_count() { return tick_at(now_); }

// Shares its base with tick_count, so the unsigned difference of the two is the idle time even
// across the wrap.
std::optional<std::uint32_t> SimDesktop::last_input_tick() { return tick_at(last_input_); }

tx::DesktopItemsState SimDesktop::desktop_items(std::vector<tx::RectI>& out) {
    ++item_queries;
    out = items;
    return items_state;
}

// The meter points straight at a member of signals_, so several meters on one flow read the same
// value.
std::unique_ptr<tx::AudioMeter> SimDesktop::open_audio_meter(tx::AudioFlow flow) {
    return std::make_unique<SimMeter>(flow == tx::AudioFlow::Output ? &signals_.output_peak : &signals_.capture_peak);
}

float SimDesktop::hour() const {
    // Midnight wraps: from a base of 23.5, an hour of running time gives 0.5.
    return static_cast<float>(std::fmod(hour_base_ + (now_ - hour_at_) / 3600.0, 24.0));
}

// The monitor that holds the screen's origin counts as primary. If none does, the first in the
// list takes its place, and without monitors the rectangle is a default one.
tx::RectI SimDesktop::primary_monitor() const {
    for (const SimMonitor& m : monitors_)
        if (m.info.monitor.contains(0, 0)) return m.info.monitor;
    return monitors_.empty() ? tx::RectI{} : monitors_.front().info.monitor;
}

// Hands over the names gathered since the last call and leaves the list empty, so each snap is
// taken once.
std::vector<std::string> SimDesktop::take_snaps() { return std::exchange(snaps_, {}); }

bool SimInput::register_hotkey(std::uint64_t, int id, std::uint32_t, std::uint32_t) {
    // An id is listed once however often it is registered, so one unregister removes it fully.
    if (std::find(hotkeys.begin(), hotkeys.end(), id) == hotkeys.end()) hotkeys.push_back(id);
    return true;
}

void SimInput::unregister_hotkey(std::uint64_t, int id) { std::erase(hotkeys, id); }

void SimInput::start_mouse_hook() {
    if (running_) return;
    running_ = true;
    desktop_.attach_hook(&channel_);
}

// The hook is taken off the desktop before the capture ends, so no further mouse event can reach
// the channel after that.
void SimInput::stop_mouse_hook() {
    running_ = false;
    desktop_.attach_hook(nullptr);
    channel_.end_capture();
}

// Ends a capture under way before attaching again, and also starts a hook that was not running.
void SimInput::restart_mouse_hook() {
    ++restarts;
    channel_.end_capture();
    running_ = true;
    desktop_.attach_hook(&channel_);
}

// Gives the tick stored when the desktop last passed an event to the hook, or nothing while the
// hook is stopped.
std::optional<std::uint32_t> SimInput::mouse_hook_event_tick() {
    if (!running_) return std::nullopt;
    return desktop_.hook_event_tick();
}

}  // namespace sim
