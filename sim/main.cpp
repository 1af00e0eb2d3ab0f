// tessellux-sim: runs one world on the simulated desktop through a scenario and writes the
// frames as pictures, with a contact sheet of the whole run.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/scenario.h"
#include "sim/session.h"
#include "worlds/registry.h"

namespace {

constexpr const char* USAGE =
    "usage: tessellux-sim --world <id> [--scenario <file>] [--seconds <s>] [--out <folder>]\n"
    "                     [--pictures <n>] [--every <frames>] [--at <t,t,...>] [--hour <h>]\n"
    "                     [--speed natural|fast|demo] [--grow <days>] [--data <folder>] [--columns <n>]\n"
    "                     [--cell-width <px>] [--wallpaper painted|pictures|off]\n"
    "\n"
    "Runs the world on a simulated desktop driven by the scenario and writes its frames as PNG\n"
    "pictures into the folder (default: sim-out/<id>), with a contact sheet of the whole run.\n"
    "Without --scenario it runs the tour that ships in sim/scenarios (showcase.txt) on worlds\n"
    "grown a week first, and pictures its moments by day and at night. --grow <days> first\n"
    "grows the worlds that many days at the demo pace on the scenario's first desktop (7 for\n"
    "the tour, 0 for a scenario given), then runs the scenario at the pace of --speed. With --data the world\n"
    "keeps its per-monitor files (verdel's gardens) in that folder, read at the start and\n"
    "written every minute and at the end, so a second run goes on where the first one ended.\n"
    "--wallpaper says what the matching wallpaper shows: the painter's picture of the hour (the\n"
    "default), the day's pictures cross-faded as the shipped pictures are, or nothing (the user's\n"
    "own wallpaper, a plain sky, and the world draws its sky by its own rules).\n"
    "The scenario format is described in sim/README.md.\n";

bool number(std::string_view s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

int usage_error(const std::string& what) {
    std::fprintf(stderr, "tessellux-sim: %s\n\n%s", what.c_str(), USAGE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string world, scenario_path, out;
    double seconds = -1.0, grow_days = -1.0;
    bool pictures_given = false;
    sim::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (i + 1 >= argc) return usage_error("'" + std::string(a) + "' needs a value");
        const std::string_view v = argv[++i];
        double n = 0.0;
        if (a == "--world") world = v;
        else if (a == "--scenario") scenario_path = v;
        else if (a == "--out") out = v;
        else if (a == "--seconds") {
            if (!number(v, seconds) || seconds <= 0.0 || seconds > 7 * 24 * 3600.0) return usage_error("--seconds takes a positive number of seconds");
        } else if (a == "--pictures") {
            if (!number(v, n) || n < 0 || n > 1000) return usage_error("--pictures takes 0 to 1000");
            options.pictures = static_cast<int>(n);
            pictures_given = true;
        } else if (a == "--grow") {
            if (!number(v, grow_days) || grow_days < 0 || grow_days > 365) return usage_error("--grow takes 0 to 365 days");
        } else if (a == "--every") {
            if (!number(v, n) || n < 0 || n > 1e7) return usage_error("--every takes a number of frames");
            options.every_frames = static_cast<int>(n);
        } else if (a == "--at") {
            std::string_view rest = v;
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                if (!number(rest.substr(0, comma), n) || n < 0) return usage_error("--at takes times in seconds separated by commas");
                options.at.push_back(n);
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
        } else if (a == "--hour") {
            if (!number(v, n) || n < 0 || n >= 24) return usage_error("--hour takes an hour from 0 to 24");
            options.start_hour = static_cast<float>(n);
        } else if (a == "--speed") {
            if (v == "natural") options.runner.speed = 1.0f;
            else if (v == "fast") options.runner.speed = 20.0f;
            else if (v == "demo") options.runner.speed = 400.0f;
            else return usage_error("--speed is natural, fast or demo");
        } else if (a == "--wallpaper") {
            if (v == "painted") options.runner.wallpaper = sim::SimWallpaper::Painted;
            else if (v == "pictures") options.runner.wallpaper = sim::SimWallpaper::Pictures;
            else if (v == "off") options.runner.wallpaper = sim::SimWallpaper::Off;
            else return usage_error("--wallpaper is painted, pictures or off");
        } else if (a == "--data") {
            options.runner.data_root = std::filesystem::path(std::string(v));
        } else if (a == "--columns") {
            if (!number(v, n) || n < 1 || n > 64) return usage_error("--columns takes 1 to 64");
            options.sheet_columns = static_cast<int>(n);
        } else if (a == "--cell-width") {
            if (!number(v, n) || n < 64 || n > 4096) return usage_error("--cell-width takes 64 to 4096 pixels");
            options.sheet_cell_width = static_cast<int>(n);
        } else {
            return usage_error("unknown option '" + std::string(a) + "'");
        }
    }
    if (world.empty()) return usage_error("which world? (--world <id>)");

    // The world: known to the launcher, and built so far.
    const std::optional<tx::WorldKind> kind = tx::world_by_any_id(world);
    if (!kind) {
        std::string ids;
        for (const tx::WorldRow& w : tx::WORLD_ROWS) ids += (ids.empty() ? "" : ", ") + std::string(w.id);
        std::fprintf(stderr, "tessellux-sim: there is no world '%s'; the worlds are %s.\n", world.c_str(), ids.c_str());
        return 1;
    }
    const tx::WorldRow& row = tx::world_row(*kind);
    const sim::RunWorldFn runnable = sim::sim_world(*kind);
    if (!runnable) {
        std::string ready;
        for (const tx::WorldRow& w : tx::WORLD_ROWS)
            if (sim::sim_world(w.kind)) ready += (ready.empty() ? "" : ", ") + std::string(w.id);
        std::fprintf(stderr, "tessellux-sim: the world '%s' (%s) does not exist yet: its world core has not been built. Worlds that run: %s.\n",
                     std::string(row.id).c_str(), std::string(row.name).c_str(), ready.empty() ? "none yet" : ready.c_str());
        return 1;
    }

    // The tour by default: what the world looks like after a while, its moments by day and at
    // night, rather than its first seconds on new windows.
    const bool tour = scenario_path.empty();
    if (tour) {
        scenario_path = std::string(TESSELLUX_SCENARIO_DIR) + "/showcase.txt";
        if (grow_days < 0.0) grow_days = 7.0;
        if (!pictures_given) options.pictures = 0;  // the tour's snaps
    }
    constexpr float DEMO_PACE = 400.0f;
    options.grow_speed = DEMO_PACE;
    options.grow_seconds = std::max(grow_days, 0.0) * 86400.0 / DEMO_PACE;

    std::string error;
    const auto scenario = sim::load_scenario(scenario_path, error);
    if (!scenario) {
        std::fprintf(stderr, "tessellux-sim: %s\n", error.c_str());
        return 1;
    }
    options.world_id = std::string(row.id);
    options.seconds = seconds > 0.0 ? seconds : std::max(10.0, scenario->last_time + 2.0);
    options.out_dir = out.empty() ? std::filesystem::path("sim-out") / options.world_id : std::filesystem::path(out);
    const char* pace = options.runner.speed >= DEMO_PACE ? "demo" : options.runner.speed > 1.0f ? "fast" : "natural";
    char grown[160] = "";
    if (options.grow_seconds > 0.0)
        std::snprintf(grown, sizeof grown, "grown %g days at the demo pace (%.0f s of world time)  then ", std::max(grow_days, 0.0),
                      options.grow_seconds);
    char title[256];
    std::snprintf(title, sizeof title, "%s: %s%.0f s at the %s pace", std::string(row.name).c_str(), grown, options.seconds, pace);
    options.sheet_title = title;

    const sim::RunResult result = runnable(*scenario, options);
    for (const auto& p : result.pictures) std::printf("%s\n", p.string().c_str());
    if (!result.sheet.empty()) std::printf("contact sheet: %s\n", result.sheet.string().c_str());
    if (!result.ok) {
        std::fprintf(stderr, "tessellux-sim: %s\n", result.error.c_str());
        return 1;
    }
    if (options.grow_seconds > 0.0)
        std::printf("%s: grown %g days at the demo pace (%.0f s of world time, the windows as the scenario opens them), then\n",
                    options.world_id.c_str(), std::max(grow_days, 0.0), options.grow_seconds);
    std::printf("%s: %.1f s simulated at the %s pace in %llu frames\n", options.world_id.c_str(), options.seconds, pace,
                static_cast<unsigned long long>(result.frames));
    return 0;
}
