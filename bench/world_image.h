// Any world at an age a user reaches (an hour, a day, a week of natural time on the ten-window
// desktop, fixtures/world_week.h), grown once and kept in the build folder, for the benchmarks.
//
// A World is a plain record of values and vectors, so it is kept whole: it grows in an image,
// a heap of its own at a fixed address (heap.h), and the image's bytes are the file. A later
// run reads them back to the same address, where every pointer of the world is valid again,
// and measures the world there, as it was grown: the storage its lists grew over the days
// included, so that a steady frame is steady as it is after a week. Nothing per world is
// needed.
//
// A file is named by the world, the age and a fingerprint of the rules of this build (the
// World's size and the last frame of a week of growth at the demo pace, a second of
// computing), so a change of the rules or of the record grows the world anew. The record's
// layout can change without changing either (two fields of one size swapped), so a file is
// first read in a child process, which draws a frame of the world: only a file whose world
// draws the frame it drew when kept is used, and a crash there costs only the child.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "heap.h"
#include "support/files.h"
#include "world_week.h"

namespace image {

// The ages the benchmarks measure a world at, youngest first.
struct Age {
    const char* name;
    double seconds;  // of natural time on the ten-window desktop
};
inline constexpr Age HOUR_OLD{"hour", week::HOUR};
inline constexpr Age DAY_OLD{"day", week::DAY};
inline constexpr Age WEEK_OLD{"week", 7.0 * week::DAY};
inline constexpr Age AGES[] = {HOUR_OLD, DAY_OLD, WEEK_OLD};

// valgrind preloads its own library into the program it runs: no header of it is needed.
inline bool under_valgrind() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
}

inline std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h = 1469598103934665603ull) {
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

inline std::uint64_t mesh_hash(const tx::Mesh& m, std::uint64_t h = 1469598103934665603ull) {
    return fnv1a({reinterpret_cast<const std::uint8_t*>(m.data()), m.size() * sizeof(tx::Vertex)}, h);
}

// The frame a world draws now, hashed; drawn from a copy, so the world itself is not touched.
template <tx::WorldCore W>
std::uint64_t frame_hash(const W& w) {
    auto copy = std::make_unique<W>(w);
    const std::uint64_t h = mesh_hash(tx::build_frame(*copy));
    return mesh_hash(copy->common.lift, h);
}

// The rules of this build for W, once per process.
template <tx::WorldCore W>
std::uint64_t rules() {
    static const std::uint64_t fingerprint = [] {
        week::Setup demo;
        demo.pace = week::DEMO_WEEK;
        week::Outcome outcome;
        const auto d = week::grown<W>(demo, outcome);
        const std::uint64_t size = sizeof(W);
        std::uint64_t h = fnv1a({reinterpret_cast<const std::uint8_t*>(&size), sizeof size});
        return d ? frame_hash(d->runner.world(0)) ^ h : h;
    }();
    return fingerprint;
}

// What a file holds before the image's bytes.
struct Header {
    char magic[8] = {'T', 'X', 'W', 'I', 'M', 'G', '2', '\0'};
    std::uint64_t rules = 0;
    std::uint64_t world_size = 0;  // sizeof(W)
    std::uint64_t frame = 0;       // frame_hash of the world as it was kept
};

template <tx::WorldCore W>
std::filesystem::path path_of(const Age& age) {
    char name[96];
    std::snprintf(name, sizeof name, "%.*s-%s-%016llx.img", static_cast<int>(W::ROW.id.size()), W::ROW.id.data(),
                  age.name, static_cast<unsigned long long>(rules<W>()));
    return std::filesystem::path(TESSELLUX_FIXTURE_DIR) / name;
}

// The world in the mapped image; null when there is none.
template <tx::WorldCore W>
W* image_world() {
    return static_cast<W*>(heap::image_root());
}

// A copy of the world made into a fresh image, as its root; null when the range cannot be mapped.
template <tx::WorldCore W>
W* copy_into_image(const W& w) {
    if (!heap::map_image()) return nullptr;
    heap::route_to_image(true);
    W* root = new W(w);
    heap::route_to_image(false);
    heap::set_image_root(root);
    return root;
}

// Writes the mapped image, its world as it is now, to the file; false when it cannot be written.
template <tx::WorldCore W>
bool keep(const std::filesystem::path& path) {
    Header header;
    header.rules = rules<W>();
    header.world_size = sizeof(W);
    header.frame = frame_hash(*image_world<W>());
    const std::span<const std::uint8_t> image = heap::image_bytes();
    std::vector<std::uint8_t> bytes(sizeof header + image.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, image.data(), image.size());
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    temp.replace_extension("tmp");
    return tx::write_file_via(path, temp, bytes);
}

// Maps the image of a file's bytes; its world, or null when the header does not fit this
// build, the range cannot be mapped or the world does not draw what it drew when kept (then
// nothing stays mapped).
template <tx::WorldCore W>
W* map_kept(const std::string& bytes) {
    Header header;
    if (bytes.size() < sizeof header) return nullptr;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, Header{}.magic, sizeof header.magic) != 0 || header.rules != rules<W>() ||
        header.world_size != sizeof(W))
        return nullptr;
    const auto* image = reinterpret_cast<const std::uint8_t*>(bytes.data()) + sizeof header;
    if (!heap::map_image({image, bytes.size() - sizeof header})) return nullptr;
    W* w = image_world<W>();
    if (w == nullptr || frame_hash(*w) != header.frame) {
        heap::unmap_image();
        return nullptr;
    }
    return w;
}

// The world kept in the file, mapped; null when there is no such file or it does not give back
// the world that was kept (tried first in a child process).
template <tx::WorldCore W>
W* read_back(const std::filesystem::path& path) {
    const auto bytes = tx::read_file(path);
    if (!bytes) return nullptr;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(map_kept<W>(*bytes) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s does not fit this build: growing it anew\n", path.string().c_str());
        return nullptr;
    }
    return map_kept<W>(*bytes);
}

// A world to measure with the desktop whose scans feed it: the aged one lives in the image
// (dropped with it), the demo's in its desktop.
template <tx::WorldCore W>
struct Aged {
    std::unique_ptr<week::Desktop<W>> desktop;
    W* world = nullptr;
    bool in_image = false;

    Aged() = default;
    Aged(const Aged&) = delete;
    Aged& operator=(const Aged&) = delete;
    ~Aged() {
        if (!in_image) return;
        world->~W();  // its storage outside the image goes back to the heap
        heap::unmap_image();
    }
    explicit operator bool() const { return world != nullptr; }
};

// The ten-window desktop with a world at the age, the scans showing the hour: the world read
// from its file, or grown from the oldest younger one kept (from the first scans without one),
// keeping every age it passes on the way. Empty without the scenario, or when the image's
// range is taken.
template <tx::WorldCore W>
std::unique_ptr<Aged<W>> aged(const Age& age, float hour) {
    auto out = std::make_unique<Aged<W>>();
    week::Setup setup;
    setup.start_hour = hour;
    out->desktop = week::first_scans<W>(setup);
    if (!out->desktop) return out;
    W* w = nullptr;
    double lived = 0.0;
    for (auto a = std::rbegin(AGES); a != std::rend(AGES) && w == nullptr; ++a) {
        if (a->seconds > age.seconds) continue;
        if ((w = read_back<W>(path_of<W>(*a))) != nullptr) lived = a->seconds;
    }
    if (lived < age.seconds && under_valgrind()) {
        // Under valgrind a week would grow for hours.
        std::fprintf(stderr, "no %.*s %s old kept: run the benchmark once without valgrind to grow it\n",
                     static_cast<int>(W::ROW.id.size()), W::ROW.id.data(), age.name);
        if (w != nullptr) {
            w->~W();
            heap::unmap_image();
        }
        return out;
    }
    if (lived < age.seconds) {
        // Growing runs from noon, as every age is kept: the hour of the scans is set after.
        week::Setup grow;
        const std::unique_ptr<week::Desktop<W>> g = week::first_scans<W>(grow);
        if (!g) return out;
        if (w == nullptr) w = copy_into_image(g->runner.world(0));
        if (w == nullptr) {
            std::fprintf(stderr, "the image's address range is taken: no aged world\n");
            return out;
        }
        for (const Age& a : AGES) {
            if (a.seconds <= lived || a.seconds > age.seconds) continue;
            std::fprintf(stderr, "growing %.*s to a %s old once into %s (%s)\n", static_cast<int>(W::ROW.id.size()),
                         W::ROW.id.data(), a.name, TESSELLUX_FIXTURE_DIR,
                         a.seconds - lived > week::HOUR ? "minutes" : "seconds");
            grow.pace = week::Pace{a.seconds - lived, 1.0f};
            grow.start_hour = static_cast<float>(std::fmod(12.0 + lived / week::HOUR, 24.0));
            week::Outcome outcome;
            W* const worlds[] = {w};
            heap::route_to_image(true);
            week::live(std::span<W* const>(worlds), *g, grow, outcome, [](W&) {});
            heap::route_to_image(false);
            if (!outcome.fault.empty()) std::fprintf(stderr, "  %s\n", outcome.fault.c_str());
            lived = a.seconds;
            if (!keep<W>(path_of<W>(a))) std::fprintf(stderr, "  could not keep it: it is grown anew next time\n");
        }
    }
    out->world = w;
    out->in_image = true;
    // The scans' inputs at the hour asked for: the scenario's own hour line would otherwise
    // set its hour (noon) for the night's figures too.
    tx::FrameInputs inputs = out->desktop->runner.inputs();
    inputs.hour = tx::hour_of_day(sim::shell_row_of<W>(), out->desktop->shell.settings, hour);
    tx::set_inputs(*w, inputs);
    return out;
}

// The week-old desktop by day, or the one a demo grows in a minute.
template <tx::WorldCore W>
std::unique_ptr<Aged<W>> week_old_or_demo_minute(bool week_old) {
    if (week_old) return aged<W>(WEEK_OLD, 12.0f);
    auto out = std::make_unique<Aged<W>>();
    out->desktop = week::demo_minute<W>();
    if (out->desktop) out->world = &out->desktop->runner.world(0);
    return out;
}

}  // namespace image
