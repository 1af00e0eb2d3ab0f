// The world runner: the world shell's frame loop, one frame at a time, over the platform
// interfaces (tx::Desktop, tx::OverlayHost, tx::InputHooks) with the shell's own parts (the
// tracker, the PC signals, the pointer channel, the displays and the frame-loop conversions).
// Written once as a template over the WorldCore operations, so every world runs through it.
// It leaves out what has no meaning on the simulated desktop: the tray, the home window,
// settings files, hotkeys, gardens and the matching wallpaper.
#pragma once

#include <chrono>
#include <utility>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/mesh.h"
#include "base/world_api.h"
#include "platform/clock.h"
#include "shell/displays.h"
#include "shell/frame_math.h"
#include "shell/pc_signals.h"
#include "shell/pointer_input.h"
#include "shell/tracker.h"
#include "support/settings_file.h"
#include "sim/desktop.h"

namespace sim {

// What the settings file and the speed setting would give; the world's own classes, its
// processor-load rule and its hover rule come from its registry row.
struct RunnerOptions {
    float speed = 1.0f;               // pace factor: 1 natural, 20 fast, 400 demo
    std::uint8_t autoplay = 1;
    bool react = true;                // the world may react to the PC's signals
    std::optional<tx::SettingValues> settings;  // the world's setting bytes; none: its defaults
};

// Counters of what the frame loop did, for tests.
struct RunnerCounts {
    std::uint64_t frames = 0;
    std::uint64_t scans = 0;
    std::uint64_t rebuilds = 0;         // the displays were made anew (the first making included)
    std::uint64_t refused_plays = 0;    // plays a world refused (the shell beeps)
    std::uint64_t dropped_pointer = 0;  // pointer events with no display to go to
    std::uint64_t failed_draws = 0;
};

template <tx::WorldCore W>
class WorldRunner {
public:
    // Opens the signal meters and starts the mouse hook, as the world's start-up does, and
    // makes the displays for the desktop's monitors.
    WorldRunner(SimDesktop& desktop, tx::OverlayHost& host, tx::InputHooks& input, tx::PointerChannel& channel,
                RunnerOptions options = {})
        : desk_(desktop), host_(host), channel_(channel), options_(std::move(options)),
          settings_(options_.settings.value_or(tx::default_settings(W::ROW.settings))) {
        tx::start_pc_signals(signals_, desk_, instant(desk_.now()), W::ROW.reads_cpu);
        input.start_mouse_hook();
        frame_at_ = desk_.now();
        rebuild(host_.monitors());
    }

    // One frame at the desktop's current time (advance the desktop first). Returns the wait
    // the frame loop asks for before the next frame, in seconds.
    double frame();

    std::size_t size() const { return displays_.size(); }
    W& world(std::size_t i) { return *worlds_[i]; }
    const tx::MonitorDisplay& display(std::size_t i) const { return displays_[i]; }
    const RunnerCounts& counts() const { return counts_; }
    // The setting bytes written into every world with each scan; tests change them mid-run.
    tx::SettingValues& settings() { return settings_; }

private:
    static tx::Instant instant(double seconds) {
        return tx::Instant{} + std::chrono::duration_cast<tx::Instant::duration>(tx::Seconds(seconds));
    }
    void rebuild(const std::vector<tx::MonitorInfo>& monitors);

    SimDesktop& desk_;
    tx::OverlayHost& host_;
    tx::PointerChannel& channel_;
    RunnerOptions options_;
    tx::SettingValues settings_;
    std::vector<tx::MonitorDisplay> displays_;
    std::vector<std::unique_ptr<W>> worlds_;  // one per display, in the same order
    std::optional<std::size_t> captured_;
    tx::PcSignals signals_;
    double retry_at_ = 0.0;
    double scan_at_ = -1e9;
    double frame_at_ = 0.0;
    bool draw_failed_ = false;
    std::vector<std::uint64_t> known_, vanished_, scratch_;
    std::vector<tx::TrackedWindow> scan_;
    std::vector<tx::WindowRect> rects_;
    std::vector<tx::PointerEvent> events_;
    std::vector<tx::TaskbarInfo> taskbars_;
    std::vector<tx::MonitorInfo> monitor_infos_;
    RunnerCounts counts_;
};

template <tx::WorldCore W>
void WorldRunner<W>::rebuild(const std::vector<tx::MonitorInfo>& monitors) {
    retry_at_ = desk_.now();
    worlds_.clear();
    displays_.clear();  // every overlay goes before new ones are made
    captured_.reset();
    host_.renew_device_if_lost();
    displays_ = tx::create_monitor_displays(host_, monitors, {}, tx::WorldFileRule{});
    for (const tx::MonitorDisplay& d : displays_) {
        // Made in place: a World need not be movable.
        worlds_.push_back(std::unique_ptr<W>(new W(W::create(d.plan.width, d.plan.height, d.plan.seed))));
        worlds_.back()->set_ground(d.ground);
    }
    ++counts_.rebuilds;
}

template <tx::WorldCore W>
double WorldRunner<W>::frame() {
    const double now = desk_.now();
    const tx::Instant at = instant(now);
    ++counts_.frames;

    // Monitors and work areas.
    {
        const bool displays_changed = desk_.take_displays_changed() || std::exchange(draw_failed_, false);
        const bool work_area_changed = desk_.take_work_area_changed();
        bool rebuilt = false;
        std::vector<tx::MonitorInfo> monitors;
        if (displays_changed) {
            monitors = host_.monitors();
            if (!tx::monitors_match(monitors, displays_)) {
                rebuild(monitors);
                rebuilt = true;
            }
        } else if (displays_.empty() && now - retry_at_ > 2.0) {
            rebuild(host_.monitors());
            rebuilt = true;
        }
        if (!rebuilt && (displays_changed || work_area_changed)) {
            if (monitors.empty()) monitors = host_.monitors();
            for (const tx::MonitorInfo& m : monitors)
                for (std::size_t i = 0; i < displays_.size(); ++i) {
                    tx::MonitorDisplay& d = displays_[i];
                    if (d.monitor.handle != m.handle) continue;
                    d.monitor.work = m.work;
                    d.ground = tx::work_area_ground(d.monitor);
                    worlds_[i]->set_ground(d.ground);
                }
        }
    }

    // Pointer events and the pending play.
    monitor_infos_.clear();
    for (const tx::MonitorDisplay& d : displays_) monitor_infos_.push_back(d.monitor);
    {
        bool interactive = false;
        for (const tx::MonitorDisplay& d : displays_) interactive = interactive || d.interactive;
        channel_.set_pointer_interactive(interactive);
        channel_.take_pointer_events(events_);
        for (const tx::PointerEvent& e : events_) {
            const auto routed = tx::route_pointer(e, monitor_infos_, captured_);
            if (!routed) {
                ++counts_.dropped_pointer;
                continue;
            }
            W& w = *worlds_[routed->display];
            switch (routed->kind) {
            case tx::PointerKind::Press: w.pointer_down(routed->at.x, routed->at.y); break;
            case tx::PointerKind::Move: w.pointer_move(routed->at.x, routed->at.y); break;
            case tx::PointerKind::Release: w.pointer_up(routed->at.x, routed->at.y); break;
            }
        }
        if (const auto play = desk_.take_play()) {
            const tx::PointI cursor = desk_.cursor().value_or(tx::PointI{});
            if (const auto i = tx::play_display(monitor_infos_, cursor.x, cursor.y))
                if (!worlds_[*i]->play(*play)) ++counts_.refused_plays;
        }
    }

    tx::poll_power(signals_, desk_, at);

    // Window scan, at most every 33 ms.
    if (now - scan_at_ >= 0.033) {
        scan_at_ = now;
        ++counts_.scans;
        const tx::OwnClasses own{W::ROW.tray_class.view(), W::ROW.overlay_class.view()};
        tx::track_windows(desk_, own, scan_, scratch_);
        tx::take_vanished(scan_, known_, vanished_);
        const tx::PointI cursor = desk_.cursor().value_or(tx::PointI{});
        tx::poll_scan_signals(signals_, desk_, at, options_.react);
        tx::FrameInputs in;
        in.hour = desk_.hour();
        in.speed = options_.speed;
        in.autoplay = options_.autoplay;
        in.settings = settings_;
        tx::write_signal_inputs(signals_, in);
        for (std::size_t i = 0; i < displays_.size(); ++i) {
            tx::MonitorDisplay& d = displays_[i];
            W& w = *worlds_[i];
            if (++d.scan_count % 60 == 0) d.overlay->keep_at_bottom();
            d.covered = tx::windows_on_monitor(scan_, d.monitor, rects_);
            w.set_windows(rects_);
            for (const std::uint64_t h : vanished_) w.window_closed(h);
            const bool on_monitor = d.monitor.monitor.contains(cursor.x, cursor.y);
            const bool holding = w.holding();
            const tx::PointDips p = tx::to_dips(d.monitor, cursor.x, cursor.y);
            if (!holding || W::ROW.hover.while_holding) w.set_pointer_sample(p.x, p.y, on_monitor);
            w.set_inputs(in);
            const bool hit = !holding && w.hit_test(p.x, p.y);
            const tx::ScanFlags flags = tx::scan_flags(holding, on_monitor, d.paused, d.covered, hit);
            d.lift_wanted = flags.lift_wanted;
            d.interactive = flags.wants_press && tx::point_over_desktop(desk_, cursor);
        }
    }

    // Ground lines, steps, meshes and draws.
    const float dt = static_cast<float>(now - frame_at_);
    frame_at_ = now;
    desk_.taskbars(taskbars_);
    bool any_live = false;
    for (std::size_t i = 0; i < displays_.size(); ++i) {
        tx::MonitorDisplay& d = displays_[i];
        W& w = *worlds_[i];
        if (tx::glide_ground(d.ground, tx::ground_target(d.monitor, taskbars_), dt)) w.set_ground(d.ground);
        tx::lift_hide_unwanted(d.lift, d.lift_wanted, *d.overlay);
        if (d.covered) continue;
        any_live = true;
        w.step(dt);
        const tx::Mesh& mesh = w.build_mesh();
        const tx::Mesh& lift = w.lift_mesh_view();
        if (!tx::draw_display(d, mesh.vertices, lift.vertices)) {
            ++counts_.failed_draws;
            draw_failed_ = true;
        }
    }

    if (!any_live) return 0.25;
    return signals_.saving ? 0.033 : 0.016;
}

}  // namespace sim
