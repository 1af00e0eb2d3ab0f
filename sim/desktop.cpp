#include "sim/desktop.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/math.h"

namespace sim {
namespace {

// The shell surfaces and desktop layers a world never stands on.
constexpr std::string_view IGNORED_CLASSES[] = {
    "Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "TaskSwitcherWnd", "TaskSwitcherOverlayWnd",
    "MultitaskingViewFrame", "ForegroundStaging", "NotifyIconOverflowWindow", "Windows.UI.Core.CoreWindow",
    "XamlExplorerHostIslandWindow", "Shell_InputSwitchTopLevelWindow", "TopLevelWindowForOverflowXamlIsland",
};

bool ignored_class(std::string_view c) {
    return std::find(std::begin(IGNORED_CLASSES), std::end(IGNORED_CLASSES), c) != std::end(IGNORED_CLASSES);
}

std::int32_t lerp_px(std::int32_t a, std::int32_t b, double t) {
    return static_cast<std::int32_t>(std::lround(a + (static_cast<double>(b) - a) * t));
}

}  // namespace

Desktop::Desktop(Scenario scenario, float start_hour) : scenario_(std::move(scenario)) {
    hour_base_ = tx::clampd(start_hour, 0.0, 24.0);
    if (scenario_.default_monitor) {
        Event e;
        e.kind = EventKind::Monitor;
        e.name = "main";
        e.v[2] = 1920, e.v[3] = 1080;
        apply(e);
    }
    cursor_x_ = monitors_.empty() ? 0 : monitors_.front().info.monitor.left + monitors_.front().info.monitor.width() / 2;
    cursor_y_ = monitors_.empty() ? 0 : monitors_.front().info.monitor.top + monitors_.front().info.monitor.height() / 2;
    advance_to(0.0);
    // The worlds are made against the first desktop; nothing has changed for them yet.
    displays_changed_ = work_area_changed_ = false;
}

void Desktop::advance_to(double now) {
    if (now < now_) now = now_;
    while (next_event_ < scenario_.events.size() && scenario_.events[next_event_].time <= now) {
        const Event& e = scenario_.events[next_event_++];
        now_ = std::max(now_, e.time);
        update_glides();
        apply(e);
    }
    now_ = now;
    update_glides();
}

SimMonitor* Desktop::find_monitor(const std::string& name) {
    for (auto& m : monitors_)
        if (m.name == name) return &m;
    return nullptr;
}

SimWindow* Desktop::find_window(const std::string& name) {
    for (auto& w : windows_)
        if (w.name == name) return &w;
    return nullptr;
}

void Desktop::relayout_monitor(SimMonitor& m) {
    const tx::RectI r = m.info.monitor;
    const std::int32_t t = std::min(m.taskbar_thickness, std::min(r.width(), r.height()));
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

void Desktop::apply(const Event& e) {
    auto window_glide = [&](Glide::What what, SimWindow& w, std::int32_t x, std::int32_t y) {
        std::erase_if(glides_, [&](const Glide& g) { return g.what == what && g.handle == w.handle; });
        Glide g;
        g.what = what;
        g.handle = w.handle;
        g.t0 = now_;
        g.t1 = now_ + e.duration;
        if (what == Glide::What::Position) g.from[0] = w.frame.left, g.from[1] = w.frame.top;
        else g.from[0] = w.frame.width(), g.from[1] = w.frame.height();
        g.to[0] = x, g.to[1] = y;
        glides_.push_back(g);
    };
    switch (e.kind) {
    case EventKind::Monitor: {
        SimMonitor* m = find_monitor(e.name);
        if (!m) {
            monitors_.push_back(SimMonitor{});
            m = &monitors_.back();
            m->name = e.name;
            m->info.handle = next_monitor_handle_++;
            m->taskbar_handle = next_window_handle_;
            next_window_handle_ += 0x10;
            const float s = e.number > 0.0 ? static_cast<float>(e.number) : 1.0f;
            m->taskbar_thickness = static_cast<std::int32_t>(std::lround(48.0f * s));
        }
        m->info.monitor = tx::RectI{e.v[0], e.v[1], e.v[0] + e.v[2], e.v[1] + e.v[3]};
        if (e.number > 0.0) m->info.scale = static_cast<float>(e.number);
        m->explicit_work = false;
        relayout_monitor(*m);
        displays_changed_ = true;
        break;
    }
    case EventKind::RemoveMonitor:
        std::erase_if(monitors_, [&](const SimMonitor& m) { return m.name == e.name; });
        displays_changed_ = true;
        break;
    case EventKind::Scale:
        if (SimMonitor* m = find_monitor(e.name)) m->info.scale = static_cast<float>(e.number);
        displays_changed_ = true;
        break;
    case EventKind::Taskbar:
        if (SimMonitor* m = find_monitor(e.name)) {
            m->taskbar_edge = e.edge;
            if (e.edge != Edge::None) m->taskbar_thickness = e.v[0];
            m->taskbar_autohide = e.on;
            m->explicit_work = false;
            relayout_monitor(*m);
        }
        work_area_changed_ = true;
        break;
    case EventKind::WorkArea:
        if (SimMonitor* m = find_monitor(e.name)) {
            m->info.work = tx::RectI{e.v[0], e.v[1], e.v[0] + e.v[2], e.v[1] + e.v[3]};
            m->explicit_work = true;
        }
        work_area_changed_ = true;
        break;
    case EventKind::Open: {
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
        windows_.insert(windows_.begin(), std::move(w));
        break;
    }
    case EventKind::Move:
        if (SimWindow* w = find_window(e.name)) window_glide(Glide::What::Position, *w, e.v[0], e.v[1]);
        break;
    case EventKind::Resize:
        if (SimWindow* w = find_window(e.name)) window_glide(Glide::What::Size, *w, e.v[0], e.v[1]);
        break;
    case EventKind::Raise:
    case EventKind::Restore: {
        auto it = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& w) { return w.name == e.name; });
        if (it == windows_.end()) break;
        if (e.kind == EventKind::Restore) it->minimised = false;
        std::rotate(windows_.begin(), it, it + 1);
        break;
    }
    case EventKind::Minimise:
        if (SimWindow* w = find_window(e.name)) w->minimised = true;
        break;
    case EventKind::Close:
        if (SimWindow* w = find_window(e.name)) {
            const std::uint64_t h = w->handle;
            std::erase_if(glides_, [h](const Glide& g) { return g.handle == h && g.what != Glide::What::Pointer; });
            std::erase_if(windows_, [h](const SimWindow& x) { return x.handle == h; });
        }
        break;
    case EventKind::SetFlag:
        if (SimWindow* w = find_window(e.name)) {
            switch (e.flag) {
            case WindowFlag::Visible: w->visible = e.on; break;
            case WindowFlag::Minimised: w->minimised = e.on; break;
            case WindowFlag::Tool: w->tool = e.on; break;
            case WindowFlag::NoActivate: w->no_activate = e.on; break;
            case WindowFlag::Cloaked: w->cloaked = e.on; break;
            }
        }
        break;
    case EventKind::Pointer: {
        std::erase_if(glides_, [](const Glide& g) { return g.what == Glide::What::Pointer; });
        Glide g;
        g.what = Glide::What::Pointer;
        g.t0 = now_;
        g.t1 = now_ + e.duration;
        g.from[0] = cursor_x_, g.from[1] = cursor_y_;
        g.to[0] = e.v[0], g.to[1] = e.v[1];
        glides_.push_back(g);
        break;
    }
    case EventKind::Press:
        last_input_ = now_;
        button_down_ = true;
        if (pointer_interactive_ && !press_captured_) {
            press_captured_ = true;
            push_event(tx::PointerKind::Press);
        }
        break;
    case EventKind::Release:
        last_input_ = now_;
        button_down_ = false;
        if (press_captured_) {
            press_captured_ = false;
            push_event(tx::PointerKind::Release);
        }
        break;
    case EventKind::Power:
        signals_.on_mains = e.number > 0.5;
        signals_.saver = e.on;
        break;
    case EventKind::Battery:
        signals_.has_battery = e.on;
        signals_.battery = static_cast<float>(e.number / 100.0);
        break;
    case EventKind::Sound:
        signals_.sound_level = static_cast<float>(e.number);
        break;
    case EventKind::Mic:
        signals_.mic_active = e.on;
        break;
    case EventKind::Idle:
        last_input_ = now_ - e.number;
        break;
    case EventKind::Cpu:
        signals_.cpu_load = static_cast<float>(e.number);
        break;
    case EventKind::Hour:
        hour_base_ = e.number;
        hour_at_ = now_;
        break;
    case EventKind::Play:
        play_ = static_cast<std::uint32_t>(e.number);
        break;
    case EventKind::Snap:
        snaps_.push_back(e.name);
        break;
    }
}

void Desktop::update_glides() {
    for (const Glide& g : glides_) {
        const double t = g.t1 > g.t0 ? tx::clampd((now_ - g.t0) / (g.t1 - g.t0), 0.0, 1.0) : 1.0;
        const std::int32_t x = lerp_px(g.from[0], g.to[0], t), y = lerp_px(g.from[1], g.to[1], t);
        switch (g.what) {
        case Glide::What::Position:
            for (auto& w : windows_)
                if (w.handle == g.handle) {
                    const std::int32_t width = w.frame.width(), height = w.frame.height();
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
    std::erase_if(glides_, [this](const Glide& g) { return g.t1 <= now_; });
}

void Desktop::move_cursor(std::int32_t x, std::int32_t y) {
    if (x == cursor_x_ && y == cursor_y_) return;
    cursor_x_ = x, cursor_y_ = y;
    last_input_ = now_;
    if (press_captured_) push_event(tx::PointerKind::Move);
}

void Desktop::push_event(tx::PointerKind kind) {
    constexpr std::size_t QUEUE_LIMIT = 1024;
    if (kind == tx::PointerKind::Move && !pointer_queue_.empty() && pointer_queue_.back().kind == tx::PointerKind::Move) {
        pointer_queue_.back().x = cursor_x_;
        pointer_queue_.back().y = cursor_y_;
        return;
    }
    if (pointer_queue_.size() < QUEUE_LIMIT) pointer_queue_.push_back(tx::PointerEvent{cursor_x_, cursor_y_, kind});
}

std::vector<tx::MonitorInfo> Desktop::monitors() const {
    std::vector<tx::MonitorInfo> out;
    for (const auto& m : monitors_) out.push_back(m.info);
    return out;
}

void Desktop::tracked_windows(std::vector<tx::TrackedWindow>& out) const {
    out.clear();
    for (const SimWindow& w : windows_) {
        if (!w.visible || w.minimised || w.tool || w.no_activate || w.cloaked) continue;
        if (w.frame.width() < 80 || w.frame.height() < 50) continue;
        if (ignored_class(w.window_class)) continue;
        out.push_back(tx::TrackedWindow{w.frame.left, w.frame.top, w.frame.right, w.frame.bottom, w.handle});
    }
}

std::vector<tx::TaskbarInfo> Desktop::taskbars() const {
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

bool Desktop::point_over_desktop(std::int32_t x, std::int32_t y) const {
    for (const SimWindow& w : windows_)
        if (w.visible && !w.minimised && !w.cloaked && w.frame.contains(x, y)) return false;
    for (const tx::TaskbarInfo& t : taskbars())
        if (t.rect.contains(x, y)) return false;
    return true;
}

float Desktop::idle_secs() const { return static_cast<float>(std::max(0.0, now_ - last_input_)); }

float Desktop::hour() const {
    return static_cast<float>(std::fmod(hour_base_ + (now_ - hour_at_) / 3600.0, 24.0));
}

bool Desktop::take_displays_changed() { return std::exchange(displays_changed_, false); }
bool Desktop::take_work_area_changed() { return std::exchange(work_area_changed_, false); }

void Desktop::take_pointer_events(std::vector<tx::PointerEvent>& out) {
    out.clear();
    out.swap(pointer_queue_);
}

std::optional<std::uint32_t> Desktop::take_play() { return std::exchange(play_, std::nullopt); }

std::vector<std::string> Desktop::take_snaps() { return std::exchange(snaps_, {}); }

}  // namespace sim
