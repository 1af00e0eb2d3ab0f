// Every frame and lift mesh every world draws, hashed: each world with a core lives through the
// busy and the ten-window desktops at the demo pace for 90 s (by day, and from 45 s on at
// night), starting every play of its table in turn while a pointer presses, carries and lets go
// where the world takes a press; then, grown through the demo week on the ten-window desktop,
// it draws ten seconds of frames by day and ten by night, the week-old frames the benchmarks
// measure. A change that is meant to leave the drawing as it was (a cheaper primitive, a
// hoisted set-up) is run before and after: the lines must be the same. scripts/test runs it in
// the vector and the plain (TESSELLUX_SCALAR) builds and compares the two.
//
//   tessellux-frame-hashes [--world ID] [--every N] [--wallpaper off|painted|pictures] [--list]
//     --world: that world alone; --every N: also the running hash every N frames;
//     --wallpaper: what the matching wallpaper shows behind the worlds on the two desktops (off
//     unless given: the worlds draw their skies as their own; the week-old worlds have it as the
//     benchmarks do); --list: the ids of the worlds it hashes, one a line, and nothing else
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/world_dispatch.h"
#include "pointer_player.h"
#include "sim/scenario.h"
#include "sim/session.h"
#include "world_week.h"
#include "worlds/registry.h"

namespace {

std::uint64_t fnv1a(const void* data, std::size_t n, std::uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

struct Hashes {
    std::uint64_t every = 0;
    std::string only;  // a world id; empty: every world
    sim::SimWallpaper wallpaper = sim::SimWallpaper::Off;

    bool list = false;

    template <tx::WorldCore W>
    int operator()() const {
        if (list) {
            std::printf("%.*s\n", static_cast<int>(W::ROW.id.size()), W::ROW.id.data());
            return 0;
        }
        if (only.empty() || only == W::ROW.id) {
            for (const char* scenario : {"busy.txt", "ten-windows.txt"}) run<W>(scenario);
            week_old<W>();
        }
        return 0;
    }
    int missing(tx::WorldKind) const { return 0; }

    template <tx::WorldCore W>
    void run(const char* scenario_name) const {
        std::string error;
        auto scenario =
            sim::load_scenario(std::filesystem::path(TESSELLUX_SOURCE_DIR) / "sim" / "scenarios" / scenario_name, error);
        if (!scenario) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        sim::Event night;
        night.time = 45.0;
        night.kind = sim::EventKind::Hour;
        night.number = 23.0;
        auto& events = scenario->events;
        events.insert(std::upper_bound(events.begin(), events.end(), night,
                                       [](const sim::Event& a, const sim::Event& b) { return a.time < b.time; }),
                      night);
        scenario->last_time = std::max(scenario->last_time, night.time);
        sim::RunnerOptions demo;
        demo.speed = 400.0f;
        demo.wallpaper = wallpaper;
        sim::Simulation<W> s(*scenario, 12.0f, demo);
        const auto plays = W::play_table();
        fixtures::PointerPlayer player;
        std::uint64_t h = 1469598103934665603ull, frames = 0, vertices = 0, lifted = 0;
        while (!s.runner.ended() && s.desktop.now() < 90.0) {
            if (s.runner.size() > 0) {
                W& w = s.runner.world(0);
                if (frames % 600 == 300 && !plays.empty()) w.play(plays[(frames / 600) % plays.size()].id);
                player.frame(w, frames, s.runner.display(0).plan.width, s.runner.display(0).plan.height);
            }
            const double wait = s.runner.frame();
            s.desktop.advance_to(s.desktop.now() + std::max(wait, 0.001));
            ++frames;
            for (const sim::OverlayPicture* p : s.host.pictures()) {
                h = fnv1a(p->overlay.data(), p->overlay.size() * sizeof(tx::Vertex), h);
                h = fnv1a(p->lift.data(), p->lift.size() * sizeof(tx::Vertex), h);
                vertices += p->overlay.size();
                lifted += p->lift.size();
            }
            if (every > 0 && frames % every == 0)
                std::printf("  %.*s %s frame %llu %016llx\n", static_cast<int>(W::ROW.id.size()), W::ROW.id.data(),
                            scenario_name, static_cast<unsigned long long>(frames), static_cast<unsigned long long>(h));
        }
        print<W>(scenario_name, frames, vertices, lifted, h);
    }

    template <tx::WorldCore W>
    void week_old() const {
        week::Setup demo;
        demo.pace = week::DEMO_WEEK;
        week::Outcome outcome;
        const auto d = week::grown<W>(demo, outcome);
        if (!d) std::exit(1);
        const std::vector<W*> worlds = week::worlds_of(*d);
        for (const auto& [name, hour] : {std::pair{"week-old-day", 12.0f}, std::pair{"week-old-night", 23.0f}}) {
            tx::FrameInputs inputs = d->runner.inputs();
            inputs.hour = tx::hour_of_day(sim::shell_row_of<W>(), d->shell.settings, hour);
            std::uint64_t h = 1469598103934665603ull, frames = 0, vertices = 0, lifted = 0;
            for (; frames < 600; ++frames) {
                for (W* w : worlds) {
                    tx::set_inputs(*w, inputs);
                    w->step(1.0f / 60.0f);
                    const tx::Mesh& frame = tx::build_frame(*w);
                    const tx::Mesh& lift = w->common.lift;
                    h = fnv1a(frame.data(), frame.size() * sizeof(tx::Vertex), h);
                    h = fnv1a(lift.data(), lift.size() * sizeof(tx::Vertex), h);
                    vertices += frame.size();
                    lifted += lift.size();
                }
                if (every > 0 && (frames + 1) % every == 0)
                    std::printf("  %.*s %s frame %llu %016llx\n", static_cast<int>(W::ROW.id.size()), W::ROW.id.data(),
                                name, static_cast<unsigned long long>(frames + 1), static_cast<unsigned long long>(h));
            }
            print<W>(name, frames, vertices, lifted, h);
        }
    }

    template <tx::WorldCore W>
    static void print(const char* part, std::uint64_t frames, std::uint64_t vertices, std::uint64_t lifted,
                      std::uint64_t h) {
        std::printf("%.*s %s frames %llu vertices %llu lifted %llu hash %016llx\n",
                    static_cast<int>(W::ROW.id.size()), W::ROW.id.data(), part,
                    static_cast<unsigned long long>(frames), static_cast<unsigned long long>(vertices),
                    static_cast<unsigned long long>(lifted), static_cast<unsigned long long>(h));
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Hashes hashes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) hashes.list = true;
        if (i + 1 == argc) break;
        if (std::strcmp(argv[i], "--every") == 0) hashes.every = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--world") == 0) hashes.only = argv[i + 1];
        if (std::strcmp(argv[i], "--wallpaper") == 0) {
            const std::string_view kind = argv[i + 1];
            if (kind == "off") hashes.wallpaper = sim::SimWallpaper::Off;
            else if (kind == "painted") hashes.wallpaper = sim::SimWallpaper::Painted;
            else if (kind == "pictures") hashes.wallpaper = sim::SimWallpaper::Pictures;
            else {
                std::fprintf(stderr, "--wallpaper is off, painted or pictures, not '%s'\n", argv[i + 1]);
                return 2;
            }
        }
    }
    for (const tx::WorldRow& row : tx::WORLD_ROWS) tx::visit_world(row.kind, hashes);
    return 0;
}
