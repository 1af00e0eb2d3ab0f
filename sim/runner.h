// The world runner: one frame of the world shell's frame loop, done against the simulated
// desktop for any World, with the shell's own conversions (shell/frame_math.h). Written once
// as a template over the WorldCore operations, so every world runs through the same code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/mesh.h"
#include "base/world_api.h"
#include "shell/frame_math.h"
#include "sim/desktop.h"

namespace sim {

struct RunnerOptions {
    float speed = 1.0f;           // pace factor: 1 natural, 20 fast, 400 demo
    std::uint8_t autoplay = 1;
};

// What one display shows at the moment, for pictures and checks.
struct DisplayView {
    tx::MonitorInfo info;
    const tx::Mesh* overlay = nullptr;  // the overlay's picture: the last drawn mesh with the lift appended
    const tx::Mesh* lift = nullptr;     // the lift window's picture; null while it is hidden
    float ground = 0.0f;                // the smoothed ground line, DIPs from the monitor's top
    bool covered = false;
};

// Counters of what the frame loop did, for tests.
struct RunnerCounts {
    std::uint64_t frames = 0;
    std::uint64_t scans = 0;
    std::uint64_t rebuilds = 0;        // the displays were made anew (the first making included)
    std::uint64_t refused_plays = 0;   // plays a world refused (the shell beeps)
    std::uint64_t dropped_pointer = 0; // pointer events with no display to go to
};

template <tx::WorldCore W>
class WorldRunner {
public:
    WorldRunner(Desktop& desktop, RunnerOptions options = {}) : desk_(desktop), options_(options) {
        frame_at_ = desk_.now();
        rebuild();
    }

    // One frame at the desktop's current time (advance the desktop first). Returns the wait
    // the frame loop asks for before the next frame, in seconds.
    double frame();

    std::size_t size() const { return displays_.size(); }
    W& world(std::size_t i) { return displays_[i]->world; }
    const tx::MonitorInfo& monitor(std::size_t i) const { return displays_[i]->info; }
    DisplayView view(std::size_t i) const {
        const Display& d = *displays_[i];
        return DisplayView{d.info, &d.shown, d.lift_shown ? &d.lift : nullptr, d.ground, d.covered};
    }
    const RunnerCounts& counts() const { return counts_; }

private:
    struct Display {
        tx::MonitorInfo info;
        W world;
        float ground = 0.0f;
        std::uint32_t scans = 0;
        bool covered = false;
        bool lift_wanted = false;
        bool interactive = false;
        bool lift_shown = false;
        tx::Mesh shown;
        tx::Mesh lift;
    };

    void rebuild();
    std::vector<tx::MonitorInfo> display_monitors() const {
        std::vector<tx::MonitorInfo> out;
        for (const auto& d : displays_) out.push_back(d->info);
        return out;
    }

    Desktop& desk_;
    RunnerOptions options_;
    std::vector<std::unique_ptr<Display>> displays_;
    std::optional<std::size_t> captured_;
    double retry_at_ = 0.0;
    double power_at_ = -1e9;
    double scan_at_ = -1e9;
    double frame_at_ = 0.0;
    bool saving_ = false;
    std::vector<std::uint64_t> known_;
    std::vector<std::uint64_t> vanished_;
    std::vector<tx::TrackedWindow> scan_;
    std::vector<tx::WindowRect> rects_;
    std::vector<tx::PointerEvent> events_;
    RunnerCounts counts_;
};

template <tx::WorldCore W>
void WorldRunner<W>::rebuild() {
    retry_at_ = desk_.now();
    displays_.clear();
    captured_.reset();
    const std::vector<tx::MonitorInfo> monitors = desk_.monitors();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const tx::MonitorInfo& m = monitors[i];
        const float s = tx::usable_scale(m);
        auto d = std::unique_ptr<Display>(new Display{
            m, W::create(static_cast<float>(m.monitor.width()) / s, static_cast<float>(m.monitor.height()) / s,
                         tx::WORLD_SEED_BASE + i),
            tx::work_area_ground(m), 0, false, false, false, false, tx::Mesh{}, tx::Mesh{}});
        d->world.set_ground(d->ground);
        displays_.push_back(std::move(d));
    }
    ++counts_.rebuilds;
}

template <tx::WorldCore W>
double WorldRunner<W>::frame() {
    const double now = desk_.now();
    ++counts_.frames;

    // Monitors and work areas.
    {
        const bool displays_changed = desk_.take_displays_changed();
        const bool work_area_changed = desk_.take_work_area_changed();
        bool rebuilt = false;
        if (displays_changed && !tx::monitors_match(desk_.monitors(), display_monitors())) {
            rebuild();
            rebuilt = true;
        } else if (displays_.empty() && now - retry_at_ > 2.0) {
            rebuild();
            rebuilt = true;
        }
        if (!rebuilt && (displays_changed || work_area_changed)) {
            for (const tx::MonitorInfo& m : desk_.monitors())
                for (auto& d : displays_) {
                    if (d->info.handle != m.handle) continue;
                    d->info.work = m.work;
                    d->ground = tx::work_area_ground(d->info);
                    d->world.set_ground(d->ground);
                }
        }
    }

    // Pointer events and the pending play.
    const std::vector<tx::MonitorInfo> monitors = display_monitors();
    {
        bool interactive = false;
        for (const auto& d : displays_) interactive = interactive || d->interactive;
        desk_.set_pointer_interactive(interactive);
        desk_.take_pointer_events(events_);
        for (const tx::PointerEvent& e : events_) {
            const auto routed = tx::route_pointer(e, monitors, captured_);
            if (!routed) {
                ++counts_.dropped_pointer;
                continue;
            }
            W& w = displays_[routed->display]->world;
            switch (routed->kind) {
            case tx::PointerKind::Press: w.pointer_down(routed->at.x, routed->at.y); break;
            case tx::PointerKind::Move: w.pointer_move(routed->at.x, routed->at.y); break;
            case tx::PointerKind::Release: w.pointer_up(routed->at.x, routed->at.y); break;
            }
        }
        if (const auto play = desk_.take_play()) {
            if (const auto i = tx::play_display(monitors, desk_.cursor_x(), desk_.cursor_y())) {
                if (!displays_[*i]->world.play(*play)) ++counts_.refused_plays;
            }
        }
    }

    // Power, every 10 s.
    if (now - power_at_ > 10.0) {
        saving_ = !desk_.signals().on_mains || desk_.signals().saver;
        power_at_ = now;
    }

    // Window scan, at most every 33 ms.
    if (now - scan_at_ >= 0.033) {
        scan_at_ = now;
        ++counts_.scans;
        desk_.tracked_windows(scan_);
        tx::take_vanished(scan_, known_, vanished_);
        const std::int32_t cx = desk_.cursor_x(), cy = desk_.cursor_y();
        const SimSignals& sig = desk_.signals();
        tx::FrameInputs in;
        in.hour = desk_.hour();
        in.idle_secs = desk_.idle_secs();
        in.speed = options_.speed;
        in.power_factor = saving_ ? 0.5f : 1.0f;
        in.battery = sig.has_battery ? sig.battery : -1.0f;
        in.on_mains = sig.has_battery && !sig.on_mains ? 0 : 1;
        in.sound_level = sig.sound_level;
        in.mic_active = sig.mic_active ? 1 : 0;
        in.autoplay = options_.autoplay;
        in.cpu_load = sig.cpu_load;
        for (auto& dp : displays_) {
            Display& d = *dp;
            ++d.scans;
            d.covered = tx::windows_on_monitor(scan_, d.info, rects_);
            d.world.set_windows(rects_);
            for (const std::uint64_t h : vanished_) d.world.window_closed(h);
            const bool on_monitor = d.info.monitor.contains(cx, cy);
            const bool holding = d.world.holding();
            const tx::PointDips p = tx::to_dips(d.info, cx, cy);
            if (!holding) {
                if constexpr (tx::TakesPointerSample<W>) d.world.set_pointer_sample(p.x, p.y, on_monitor);
            }
            d.world.set_inputs(in);
            const bool hit = !holding && d.world.hit_test(p.x, p.y);
            const tx::ScanFlags flags = tx::scan_flags(holding, on_monitor, false, d.covered, hit);
            d.lift_wanted = flags.lift_wanted;
            d.interactive = flags.wants_press && desk_.point_over_desktop(cx, cy);
        }
    }

    // Ground lines, steps and meshes.
    const float dt = static_cast<float>(now - frame_at_);
    frame_at_ = now;
    const std::vector<tx::TaskbarInfo> taskbars = desk_.taskbars();
    bool any_live = false;
    for (auto& dp : displays_) {
        Display& d = *dp;
        const float target = tx::ground_target(d.info, taskbars);
        if (tx::glide_ground(d.ground, target, dt)) d.world.set_ground(d.ground);
        if (d.lift_shown && !d.lift_wanted) d.lift_shown = false;
        if (d.covered) continue;
        any_live = true;
        d.world.step(dt);
        const tx::Mesh& mesh = d.world.build_mesh();
        const tx::Mesh& lift = d.world.lift_mesh_view();
        d.shown.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
        d.shown.vertices.insert(d.shown.vertices.end(), lift.vertices.begin(), lift.vertices.end());
        d.lift.vertices.assign(lift.vertices.begin(), lift.vertices.end());
        if (d.lift_wanted) d.lift_shown = true;
    }

    if (!any_live) return 0.25;
    return saving_ ? 0.033 : 0.016;
}

}  // namespace sim
