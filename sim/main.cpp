// tessellux-sim: runs one world on the simulated desktop through a scenario and writes the
// frames as pictures, with a contact sheet of the whole run.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "sim/scenario.h"
#include "sim/session.h"
#include "support/files.h"
#include "support/log.h"
#include "worlds/registry.h"

namespace {

// Turns the command line into one run of one world and reports what came of it. run reads the
// options into a sim::RunOptions, finds the world, loads the scenario and tries the output
// folders, and only then calls the world's runner, so that a mistake shows before a long run
// rather than after it. Picture paths and summaries go to stdout; progress, log lines and errors
// go to stderr. Progress, log and closing messages share g_line_open, which tells whether a line
// must be ended first. The exit code is 0 for success or help, 2 for a wrong command line and 1
// for any other failure.
constexpr const char* USAGE =
    "usage: tessellux-sim --world <id> [--scenario <file>] [--seconds <s>] [--out <folder>]\n"
    "                     [--pictures <n>] [--every <frames>] [--at <t,t,...>] [--hour <h>]\n"
    "                     [--speed natural|fast|demo] [--grow <days>] [--data <folder>] [--columns <n>]\n"
    "                     [--cell-width <px>] [--wallpaper painted|pictures|off]\n"
    "\n"
    "Runs the world on a simulated desktop driven by the scenario and writes its frames as PNG\n"
    "pictures into the folder (default: sim-out/<id>), with a contact sheet of the whole run\n"
    "(in pages of at most 8192 pixels). Without --scenario it runs the tour that ships in\n"
    "sim/scenarios (showcase.txt) on worlds grown a week first, and pictures its moments by day\n"
    "and at night. --grow <days> first grows the worlds that many days at the demo pace on the\n"
    "scenario's first desktop (7 for the tour, 0 for a scenario given), then runs the scenario\n"
    "at the pace of --speed. With --data the world keeps its per-monitor files (verdel's gardens)\n"
    "in that folder, read at the start and written every minute and at the end, so a second run\n"
    "goes on where the first one ended; the shell's log lines are shown, and at the end how\n"
    "many of its files were read, rejected, saved and failed.\n"
    "--wallpaper says what the matching wallpaper shows: the painter's picture of the hour (the\n"
    "default), the day's pictures cross-faded as the shipped pictures are, or nothing (the user's\n"
    "own wallpaper, a plain sky, and the world draws its sky by its own rules).\n"
    "Growing prints a line a simulated day, a run of more than 10 minutes one every tenth of it\n"
    "(one updating line on a terminal). The scenario format is described in sim/README.md.\n";

// Every option and what its value is; the messages quote it.
struct Flag {
    // Compared whole with the argument, so neither abbreviations nor the form --seconds=5 match.
    std::string_view name;
    // Worded to fit two sentences: "--x needs a value: ..." and "--x takes ..., not '...'".
    std::string_view takes;
};
// A name missing here is refused as unknown, and a name here also needs its branch in run, or its
// value would be read and dropped. The ranges in these texts are written out by hand, so a limit
// changed in run must be changed here too.
constexpr Flag FLAGS[] = {
    {"--world", "a world's id"},
    {"--scenario", "a scenario file"},
    {"--seconds", "a number of seconds, more than 0 and at most 604800 (a week)"},
    {"--out", "a folder"},
    {"--pictures", "a whole number from 0 to 1000"},
    {"--every", "a whole number of frames from 0 to 10000000"},
    {"--at", "times in seconds from 0 to the run's end, separated by commas"},
    {"--hour", "an hour from 0 to 24"},
    {"--speed", "natural, fast or demo"},
    {"--grow", "a number of days from 0 to 365"},
    {"--data", "a folder"},
    {"--columns", "a whole number from 1 to 64"},
    {"--cell-width", "a whole number of pixels from 64 to 4096"},
    {"--wallpaper", "painted, pictures or off"},
};

// A run of more than this much simulated time tells its tenths.
constexpr double LONG_RUN_SECONDS = 600.0;

// The whole text must be the number: "12s" stops at the s and fails, as do an empty text, a
// leading space or a leading plus. "1e3" is 1000. from_chars also reads "inf" and "nan", which
// isfinite turns away. On failure `out` may already hold a value, as 12 for "12s".
bool number(std::string_view s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

// Both ends belong to the range; a caller that excludes one tests it itself, as --seconds does
// with 0.
bool number_in(std::string_view s, double lo, double hi, double& out) { return number(s, out) && out >= lo && out <= hi; }

// Reads through a double, so "5.0" and "1e1" pass as 5 and 10 while "2.5" fails. The range is
// checked before the cast, which keeps the value within an int, and `out` is written only on
// success.
bool whole_in(std::string_view s, int lo, int hi, int& out) {
    double n = 0.0;
    if (!number_in(s, lo, hi, n) || n != std::floor(n)) return false;
    out = static_cast<int>(n);
    return true;
}

// Prints the complaint before the long usage text and gives back the exit code, so callers can
// return it directly.
int usage_error(const std::string& what) {
    std::fprintf(stderr, "tessellux-sim: %s\n\n%s", what.c_str(), USAGE);
    return 2;
}

std::string in_quotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// Why the folder cannot take the run's files, or empty: it is made when missing, and a file is
// written into it and removed again, so that a folder that fails does so before the run.
std::string unusable_folder(const std::filesystem::path& folder) {
    // The error of this query is not looked at: a path whose status cannot be read counts as not
    // existing here, and create_directories then supplies the reason.
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return "is not a folder";
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot be created (" + ec.message() + ")";
    // The process id in the name keeps two runs that share a folder from removing each other's
    // probe.
    const std::filesystem::path probe = folder / (".tessellux-sim-" + std::to_string(tx::current_process_id()) + ".tmp");
    // Cleared so that an old error is not reported as this one's; if it is still 0 after a
    // failure, the message falls back to EIO.
    errno = 0;
    std::FILE* f = std::fopen(probe.string().c_str(), "wb");
    int why = errno;
    bool written = f != nullptr;
    if (f) {
        written = std::fputs("probe", f) >= 0;
        // A short text may sit in the buffer until the file is closed, so a full disk can show
        // only here. fclose stands first in the condition so that the file is closed even when
        // fputs failed.
        written = std::fclose(f) == 0 && written;
        // Taken before remove, which may change errno.
        why = errno;
        std::filesystem::remove(probe, ec);
    }
    if (!written) return "cannot be written (" + std::generic_category().message(why != 0 ? why : EIO) + ")";
    return {};
}

// Progress goes to stderr: on a terminal as one line written over, else a line each time.
bool g_terminal = false;
bool g_line_open = false;  // a progress line stands on the terminal without its line break

// Does nothing when no line is open, so it can be called ahead of any message.
void end_progress_line() {
    if (g_line_open) std::fputc('\n', stderr);
    g_line_open = false;
}

// Ends the open progress line first, or the log text would be appended to it. The view need not
// end in a zero byte, hence the explicit length.
void show_log_line(std::string_view text) {
    end_progress_line();
    std::fprintf(stderr, "tessellux-sim: log: %.*s\n", static_cast<int>(text.size()), text.data());
}

// Growing is always told; running only when `long_run` is set.
void show_progress(const std::string& world, bool long_run, sim::RunStage stage, double done, double total) {
    char line[160];
    switch (stage) {
        case sim::RunStage::Growing:
            std::snprintf(line, sizeof line, "tessellux-sim: growing %s: day %g of %g", world.c_str(), done, total);
            break;
        case sim::RunStage::Running:
            if (!long_run) return;
            std::snprintf(line, sizeof line, "tessellux-sim: running %s: %.0f of %.0f s", world.c_str(), done, total);
            break;
    }
    // The last report gets its line break at once, so nothing is left open for end_progress_line
    // to close.
    const bool last = done >= total;
    if (g_terminal) {
        // Returns to the line's start, writes over it and erases what remains to the right, since
        // a shorter text would otherwise keep the tail of a longer one before it.
        std::fprintf(stderr, "\r%s\x1b[K%s", line, last ? "\n" : "");
        g_line_open = !last;
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
    std::fflush(stderr);
}

int run(int argc, char** argv) {
    std::string world, scenario_path, out;
    // -1 means not given. For --grow this differs from 0, which a user may ask for: the tour then
    // skips its week of growing.
    double seconds = -1.0, grow_days = -1.0;
    bool pictures_given = false, data_given = false;
    sim::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : FLAGS)
            if (f.name == a) flag = &f;
        if (!flag) return usage_error("unknown option " + in_quotes(a));
        // Values never begin with "--": that is the next option, and this one lacks its value.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
            return usage_error(std::string(a) + " needs a value: " + std::string(flag->takes));
        // A value with a single dash gets this far: --columns -5 fails its range check and is
        // quoted in the message.
        const std::string_view v = argv[++i];
        const std::string bad = std::string(a) + " takes " + std::string(flag->takes) + ", not " + in_quotes(v);
        double n = 0.0;
        if (a == "--world") {
            // Other options given twice keep the last value, except --at, whose times add up.
            if (!world.empty()) return usage_error("--world is given twice (" + in_quotes(world) + " and " + in_quotes(v) + "): a run shows one world");
            world = v;
        } else if (a == "--scenario") {
            scenario_path = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--seconds") {
            if (!number_in(v, 0.0, sim::MAX_SCENARIO_SECONDS, seconds) || seconds <= 0.0) return usage_error(bad);
        } else if (a == "--pictures") {
            if (!whole_in(v, 0, 1000, options.pictures)) return usage_error(bad);
            pictures_given = true;
        } else if (a == "--grow") {
            if (!number_in(v, 0.0, 365.0, grow_days)) return usage_error(bad);
        } else if (a == "--every") {
            if (!whole_in(v, 0, 10'000'000, options.every_frames)) return usage_error(bad);
        } else if (a == "--at") {
            // "1,2.5" gives 1, then leaves "2.5", which has no comma and ends the loop. An empty
            // piece between commas, as in "1,,2", is refused; a comma at the very end adds
            // nothing. Times are held only to the longest scenario here, because the run's end is
            // not known until the scenario is loaded.
            std::string_view rest = v;
            while (!rest.empty()) {
                const std::size_t comma = rest.find(',');
                if (!number_in(rest.substr(0, comma), 0.0, sim::MAX_SCENARIO_SECONDS, n)) return usage_error(bad);
                options.at.push_back(n);
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
        } else if (a == "--hour") {
            if (!number_in(v, 0.0, 24.0, n)) return usage_error(bad);
            options.start_hour = n >= 24.0 ? 0.0f : static_cast<float>(n);  // 24:00 is the next day's 0:00
        } else if (a == "--speed") {
            // The demo value must stay equal to DEMO_PACE below, which names the pace in the title
            // and the summary.
            if (v == "natural") options.runner.speed = 1.0f;
            else if (v == "fast") options.runner.speed = 20.0f;
            else if (v == "demo") options.runner.speed = 400.0f;
            else return usage_error(bad);
        } else if (a == "--wallpaper") {
            if (v == "painted") options.runner.wallpaper = sim::SimWallpaper::Painted;
            else if (v == "pictures") options.runner.wallpaper = sim::SimWallpaper::Pictures;
            else if (v == "off") options.runner.wallpaper = sim::SimWallpaper::Off;
            else return usage_error(bad);
        } else if (a == "--data") {
            options.runner.data_root = std::filesystem::path(std::string(v));
            data_given = true;
        } else if (a == "--columns") {
            if (!whole_in(v, 1, 64, options.sheet_columns)) return usage_error(bad);
        } else if (a == "--cell-width") {
            if (!whole_in(v, 64, 4096, options.sheet_cell_width)) return usage_error(bad);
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
    // Null for a world that is listed but has no runner; the message then names those that have
    // one.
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
    // Each default gives way to the user's own --grow or --pictures.
    if (tour) {
        scenario_path = std::string(TESSELLUX_SCENARIO_DIR) + "/showcase.txt";
        if (grow_days < 0.0) grow_days = 7.0;
        if (!pictures_given) options.pictures = 0;  // the tour's snaps
    }
    // Growing uses this pace whatever --speed says; --speed governs only the scenario's run.
    constexpr float DEMO_PACE = 400.0f;
    options.grow_speed = DEMO_PACE;
    // Days of the world become seconds of simulation: 7 days are 604800 s, at 400 times the pace
    // 1512 s. The max turns a --grow that was not given (-1) into no growing.
    options.grow_seconds = std::max(grow_days, 0.0) * 86400.0 / DEMO_PACE;

    std::string error;
    const auto scenario = sim::load_scenario(scenario_path, error);
    if (!scenario) {
        std::fprintf(stderr, "tessellux-sim: %s\n", error.c_str());
        return 1;
    }
    // The id from the world's row, not the word typed, names the default folder and appears in the
    // messages.
    options.world_id = std::string(row.id);
    // Without --seconds the run goes 2 s past the last event, but lasts at least 10 s: a last
    // event at 3 s gives 10 s, one at 30 s gives 32 s.
    options.seconds = seconds > 0.0 ? seconds : std::max(10.0, scenario->last_time + 2.0);
    // Checked only now that the length is settled: --at 40 is refused for a run of 32 s. The small
    // margin lets a time equal to the end pass despite rounding.
    for (const double at : options.at)
        if (at > options.seconds + 1e-9) {
            char what[160];
            std::snprintf(what, sizeof what, "--at %g lies past the run's end at %g s (--seconds sets it)", at, options.seconds);
            return usage_error(what);
        }

    // The folders the run writes into, before any of its work.
    options.out_dir = out.empty() ? std::filesystem::path("sim-out") / options.world_id : std::filesystem::path(out);
    if (const std::string why = unusable_folder(options.out_dir); !why.empty()) {
        std::fprintf(stderr, "tessellux-sim: --out %s: %s\n", options.out_dir.string().c_str(), why.c_str());
        return 1;
    }
    const tx::WorldFileRule files = row.world_file;
    if (data_given) {
        // Follows the folder being tried, so the message names the one that failed: the data
        // folder itself or the world's folder inside it.
        std::filesystem::path folder = options.runner.data_root;
        std::string why = unusable_folder(folder);
        if (why.empty() && files.keeps_file()) {
            // Built from char8_t so that the name is read as UTF-8 on every platform.
            folder /= std::filesystem::path(std::u8string(files.folder.begin(), files.folder.end()));
            why = unusable_folder(folder);
        }
        if (!why.empty()) {
            std::fprintf(stderr, "tessellux-sim: --data %s: %s\n", folder.string().c_str(), why.c_str());
            return 1;
        }
    }

    const char* pace = options.runner.speed >= DEMO_PACE ? "demo" : options.runner.speed > 1.0f ? "fast" : "natural";
    char grown[160] = "";
    if (options.grow_seconds > 0.0)
        std::snprintf(grown, sizeof grown, "grown %g days at the demo pace (%.0f s of world time)  then ", std::max(grow_days, 0.0),
                      options.grow_seconds);
    char title[256];
    std::snprintf(title, sizeof title, "%s: %s%.0f s at the %s pace", std::string(row.name).c_str(), grown, options.seconds, pace);
    options.sheet_title = title;

    g_terminal = isatty(STDERR_FILENO) != 0;
    const bool long_run = options.seconds > LONG_RUN_SECONDS;
    // Holds references to run's locals, `options` among them, so it must not be called once run
    // has returned.
    options.progress = [&](sim::RunStage stage, double done, double total) {
        show_progress(options.world_id, long_run, stage, done, total);
    };
    tx::set_log_echo(show_log_line);
    const sim::RunResult result = runnable(*scenario, options);
    // A run that stops early never reports its last step, which would leave its progress line
    // open.
    end_progress_line();
    // Printed before the result is checked, so a failed run still lists the pictures and sheets it
    // reports.
    for (const auto& p : result.pictures) std::printf("%s\n", p.string().c_str());
    for (std::size_t i = 0; i < result.sheets.size(); ++i)
        std::printf("contact sheet%s: %s\n", result.sheets.size() > 1 ? (" page " + std::to_string(i + 1)).c_str() : "",
                    result.sheets[i].string().c_str());
    if (!result.ok) {
        std::fprintf(stderr, "tessellux-sim: %s\n", result.error.c_str());
        return 1;
    }
    if (options.grow_seconds > 0.0)
        std::printf("%s: grown %g days at the demo pace (%.0f s of world time, the windows as the scenario opens them), then\n",
                    options.world_id.c_str(), std::max(grow_days, 0.0), options.grow_seconds);
    std::printf("%s: %.1f s simulated at the %s pace in %llu frames\n", options.world_id.c_str(), options.seconds, pace,
                static_cast<unsigned long long>(result.frames));
    if (!data_given) return 0;
    if (!files.keeps_file()) {
        std::printf("%s keeps no world files\n", options.world_id.c_str());
        return 0;
    }
    const tx::FrameCounts& c = result.counts;
    std::printf("%s: world files: %llu read, %llu rejected, %llu saved, %llu failed\n", options.world_id.c_str(),
                static_cast<unsigned long long>(c.files_read), static_cast<unsigned long long>(c.files_rejected),
                static_cast<unsigned long long>(c.files_saved), static_cast<unsigned long long>(c.files_failed));
    // Files that could not be saved make the exit code 1 even though the run itself succeeded and
    // its pictures are listed.
    if (c.files_failed > 0) {
        std::fprintf(stderr, "tessellux-sim: the world's files could not be saved %llu %s (the log lines above say why)\n",
                     static_cast<unsigned long long>(c.files_failed), c.files_failed == 1 ? "time" : "times");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Out of memory anywhere in a run ends it with a message, not an abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Pushes out the paths already printed, so that they come before the error when both
        // streams go to the same place.
        std::fflush(stdout);
        end_progress_line();
        std::fputs("tessellux-sim: out of memory: the run needs more memory than this machine gives it (fewer or smaller "
                   "monitors, or fewer pictures, need less)\n",
                   stderr);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        end_progress_line();
        std::fprintf(stderr, "tessellux-sim: the run stopped: %s\n", e.what());
    }
    return 1;
}
