// The frame loop's own cost per frame (the shell's share), apart from the world's step and mesh
// and apart from the platform's drawing: the window scan with the tracker and its conversions, the PC signals,
// the hover sample, the inputs, hit tests and flags, the status numbers, the ground lines and
// the pointer routing. The world is wrapped so that its step and build_mesh are timed out of
// each frame; the overlays draw nothing. It reports figures and asserts nothing about time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "app/world_dispatch.h"
#include "shell/frame_loop.h"
#include "sim/desktop.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "sim/shell_host.h"
#include "worlds/shell_rows.h"
#include "world_bench.h"
#include "world_image.h"
#include "worlds/verdel/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// A world whose step and build_mesh add their time to `world_time` (the process's one world
// benchmark at a time runs on the UI thread of the loop alone).
inline Clock::duration world_time{};

template <tx::WorldCore W>
struct Timed : W {
    // A grown world the loop's displays start from instead of a new one (same monitor size),
    // so that the loop feeds a world of the age a user's has.
    static inline const W* grown = nullptr;

    static Timed create(float width, float height, std::uint64_t seed) {
        if (grown != nullptr && grown->common.width == width && grown->common.height == height) return Timed{*grown};
        return Timed{W::create(width, height, seed)};
    }
    void step(float dt) {
        const auto t0 = Clock::now();
        W::step(dt);
        world_time += Clock::now() - t0;
    }
    void build_mesh() {
        const auto t0 = Clock::now();
        W::build_mesh();
        world_time += Clock::now() - t0;
    }
};

// Overlays that take every draw and show nothing: the platform's drawing is not the loop's.
// They count the draws.
class NullOverlay final : public tx::Overlay {
public:
    explicit NullOverlay(std::uint64_t& draws) : draws_(draws) {}
    tx::DrawOutcome draw(std::span<const tx::Vertex>, std::span<const tx::Vertex>) override {
        ++draws_;
        return tx::DrawOutcome::Shown;
    }
    bool keep_at_bottom() override { return true; }
    tx::DesktopPlace desktop_place() const override { return tx::DesktopPlace::InLayer; }
    bool make_lift(int, int) override { return true; }
    tx::DrawOutcome draw_lift(std::span<const tx::Vertex>) override { return tx::DrawOutcome::Shown; }
    void show_lift() override {}
    void hide_lift() override {}

private:
    std::uint64_t& draws_;
};
class NullOverlayHost final : public tx::OverlayHost {
public:
    explicit NullOverlayHost(sim::SimDesktop& desktop) : desktop_(desktop) {}
    std::vector<tx::MonitorInfo> monitors() override { return desktop_.monitors(); }
    std::unique_ptr<tx::Overlay> create_overlay(const tx::MonitorInfo&) override {
        return std::make_unique<NullOverlay>(draws);
    }
    std::optional<float> monitor_scale(const tx::MonitorInfo& monitor) override { return monitor.scale; }
    bool renew_device_if_lost() override { return true; }
    std::uint64_t draws = 0;  // by every overlay made

private:
    sim::SimDesktop& desktop_;
};

// The shell's frame loop over a timed world on a simulated desktop, after `warm_up` seconds of
// frames at the waits it asks for.
template <tx::WorldCore W>
struct LoopRig {
    sim::SimDesktop desktop;
    NullOverlayHost host{desktop};
    tx::PointerChannel channel;
    sim::SimInput input{desktop, channel};
    sim::SimClock clock{desktop};
    sim::SimShellHost shell_host{desktop};
    tx::ShellState shell;
    std::unique_ptr<tx::FrameLoop<Timed<W>>> loop;

    LoopRig(const sim::Scenario& scenario, const tx::ShellRow& row, const sim::RunnerOptions& options, float hour,
            double warm_up)
        : desktop(scenario, hour), shell(tx::initial_shell_state(row, sim::runner_settings(row, options), 1)) {
        desktop.attach_shell(&shell, &row);
        loop = std::make_unique<tx::FrameLoop<Timed<W>>>(
            row, tx::ShellMachine{clock, desktop, host, input, channel, shell_host}, shell);
        while (desktop.now() < warm_up) {
            const double wait = loop->frame();
            desktop.advance_to(desktop.now() + std::max(wait, 0.001));
        }
    }
};

// The ten-window desktop through the loop, each frame 16 ms after the one before, after
// `warm_up` seconds of it; the figure is the frame's time less the world's.
template <tx::WorldCore W>
void frame_loop_ten_windows(benchmark::State& state, const tx::ShellRow& row, const sim::RunnerOptions& options,
                            float hour, double warm_up) {
    const auto scenario = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!scenario) return;
    auto rig = std::make_unique<LoopRig<W>>(*scenario, row, options, hour, warm_up);
    sim::SimDesktop& desktop = rig->desktop;
    tx::FrameLoop<Timed<W>>& loop = *rig->loop;

    Clock::duration loop_time{}, worlds{};
    std::uint64_t frames = 0;
    const std::uint64_t scans = loop.counts().scans;
    for (auto _ : state) {
        desktop.advance_to(desktop.now() + 0.016);
        world_time = {};
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(loop.frame());
        const Clock::duration spent = Clock::now() - t0;
        state.SetIterationTime(std::chrono::duration<double>(spent - world_time).count());
        loop_time += spent - world_time;
        worlds += world_time;
        ++frames;
    }
    const double n = static_cast<double>(frames == 0 ? 1 : frames);
    state.counters["loop_us"] = std::chrono::duration<double, std::micro>(loop_time).count() / n;
    state.counters["world_us"] = std::chrono::duration<double, std::micro>(worlds).count() / n;
    state.counters["scans_per_frame"] = static_cast<double>(loop.counts().scans - scans) / n;
}

// verdel with its lawn grown at the demo pace for a minute.
void BM_frame_loop_verdel_ten_windows(benchmark::State& state) {
    sim::RunnerOptions demo;
    demo.speed = 400.0f;
    frame_loop_ten_windows<verdel::World>(state, verdel::SHELL, demo, 12.0f, 60.0);
}
// 3000 frames: 48 s of the desktop, so that the lawn stays the one a minute grew.
BENCHMARK(BM_frame_loop_verdel_ten_windows)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A world a week old (the kit's aged world) by day and at night: the scan, the inputs, the
// hover sample, the status sums and the modes for the menus, at the natural pace.
template <tx::WorldCore W>
void frame_loop_week_old(benchmark::State& state, float hour) {
    const auto aged = image::aged<W>(image::WEEK_OLD, hour);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    Timed<W>::grown = aged->world;
    sim::RunnerOptions natural;  // the time setting follows the desktop's clock: the hour above
    frame_loop_ten_windows<W>(state, tx::shell_row(W::ROW.kind), natural, hour, 2.0);
    Timed<W>::grown = nullptr;
}

// BM_frame_loop_week_old/<id>/day and /night for every world with a core.
struct RegisterWeekOld {
    template <tx::WorldCore W>
    int operator()() const {
        for (const auto& [name, hour] : {std::pair{"day", 12.5f}, std::pair{"night", 23.0f}})
            benchmark::RegisterBenchmark(("BM_frame_loop_week_old/" + std::string(W::ROW.id) + "/" + name).c_str(),
                                         [hour = hour](benchmark::State& s) { frame_loop_week_old<W>(s, hour); })
                ->UseManualTime()
                ->Iterations(3000)
                ->Unit(benchmark::kMicrosecond);
        return 0;
    }
    int missing(tx::WorldKind) const { return 0; }
};
const int registered = [] {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) tx::visit_world(row.kind, RegisterWeekOld{});
    return 0;
}();

// The week-old lawn's desktop with a window maximised over it, on top of the ten: its frame is
// the work area, as a maximised window reports it, so no pixel of the world shows. Each
// iteration is a second of the desktop at the waits the loop asks for, and its time is the
// loop's whole cost in that second, the world's steps and meshes included: behind the window
// they are drawn for nobody. The counters say what the second held.
void BM_frame_loop_behind_a_maximised_window(benchmark::State& state) {
    const auto aged = image::aged<verdel::World>(image::WEEK_OLD, 12.0f);
    if (!*aged) {
        state.SkipWithError("no aged world");
        return;
    }
    auto scenario = txbench::shipped_scenario(state, "ten-windows.txt");
    if (!scenario) return;
    std::string error;
    const auto maximised = sim::parse_scenario("0 open maximised 0 0 1920 1032\n", "maximised", error);
    if (!maximised) {
        state.SkipWithError(error.c_str());
        return;
    }
    scenario->events.insert(scenario->events.end(), maximised->events.begin(), maximised->events.end());
    Timed<verdel::World>::grown = aged->world;
    sim::RunnerOptions natural;
    auto rig = std::make_unique<LoopRig<verdel::World>>(*scenario, verdel::SHELL, natural, 12.0f, 2.0);
    Timed<verdel::World>::grown = nullptr;

    Clock::duration worlds{};
    const std::uint64_t frames = rig->loop->counts().frames, scans = rig->loop->counts().scans, draws = rig->host.draws;
    std::uint64_t seconds = 0;
    for (auto _ : state) {
        const double end = rig->desktop.now() + 1.0;
        Clock::duration spent{};
        while (rig->desktop.now() < end) {
            world_time = {};
            const auto t0 = Clock::now();
            const double wait = rig->loop->frame();
            spent += Clock::now() - t0;
            worlds += world_time;
            rig->desktop.advance_to(rig->desktop.now() + std::max(wait, 0.001));
        }
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
        ++seconds;
    }
    const double n = static_cast<double>(seconds == 0 ? 1 : seconds);
    state.counters["frames_per_s"] = static_cast<double>(rig->loop->counts().frames - frames) / n;
    state.counters["draws_per_s"] = static_cast<double>(rig->host.draws - draws) / n;
    state.counters["scans_per_s"] = static_cast<double>(rig->loop->counts().scans - scans) / n;
    state.counters["world_us_per_s"] = std::chrono::duration<double, std::micro>(worlds).count() / n;
}
BENCHMARK(BM_frame_loop_behind_a_maximised_window)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
