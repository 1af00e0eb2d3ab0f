/*
 * Holds the steps of the frame loop that do not depend on the world's type: the common inputs, the
 * choice of wait and display step, the thinned-out log lines and the handling of world files. A
 * world's file is read first; if it is there but not taken, set_aside_world_file must run before
 * write_world_file could replace it. Failures come back as values, and the caller decides what the
 * world does next.
 */
#include "shell/frame_loop.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "support/files.h"
#include "support/log.h"

namespace tx {
namespace {

// The file's name for the log: the folder is the user's own and says nothing more.
std::string file_label(const std::filesystem::path& path) {
    // u8string gives UTF-8 whatever the system's code page; its char8_t units are then copied one
    // by one, as the two string types do not convert.
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

FrameInputs common_inputs(const ShellRow& row, const SettingValues& settings, const LocalTime& local,
                          const PcSignals& signals) {
    FrameInputs in;
    // The wallpaper's sky is not set here, because it differs by monitor; FrameLoop::inputs_on
    // adds it to a copy.
    in.hour = hour_of_day(row, settings, local.hour);
    in.month = local.month;
    in.speed = speed_factor(row, settings);
    in.autoplay = settings.at(row.roles.autoplay) != 0;
    in.settings = settings;
    write_signal_inputs(signals, in);
    return in;
}

double frame_wait(bool any_live, bool saving, Seconds spent) {
    // Nothing live outranks saving power. A live frame that took 5 ms waits 11 ms more, one that
    // took 20 ms waits 0.
    const double target = !any_live ? WAIT_IDLE : saving ? WAIT_SAVING : WAIT_LIVE;
    return std::max(0.0, target - spent.count());
}

DisplayStep display_step(bool paused, bool covered, bool session_hidden) {
    // Paused is asked first, so a display that is both paused and covered is still cleared.
    if (paused) return DisplayStep::Clear;
    return covered || session_hidden ? DisplayStep::Keep : DisplayStep::Draw;
}

namespace {

// n & (n - 1) drops the lowest set bit: 8 & 7 is 0, but 6 & 5 is 4. Zero needs its own test, as it
// would pass.
bool power_of_two(std::uint64_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

void log_device_lost(std::uint64_t losses) {
    if (!power_of_two(losses)) return;
    if (losses == 1) {
        log_line("the graphics device was lost (a driver update, a reset or an adapter change): it and every overlay's "
                 "surfaces are made anew");
        return;
    }
    log_line("the graphics device was lost again (" + std::to_string(losses) +
             " times so far): it and every overlay's surfaces are made anew");
}

void log_hook_restarted(std::uint64_t restarts) {
    if (!power_of_two(restarts)) return;
    log_line("the mouse hook got none of the mouse's input for 2 s (the system removes a hook that answered too "
             "late): made anew, " + std::to_string(restarts) + (restarts == 1 ? " time" : " times"));
}

std::optional<std::string> read_world_file(const std::filesystem::path& path, std::error_code& error) {
    return read_file(path, error);
}

bool write_world_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::error_code ec = replace_file(path, bytes);
    if (!ec) return true;
    log_line(file_label(path) + " could not be saved (" + ec.message() + "); the earlier file stays");
    return false;
}

bool set_aside_world_file(const std::filesystem::path& path, const std::optional<std::error_code>& read_error) {
    const std::string what = read_error ? file_label(path) + " could not be read (" + read_error->message() + ")"
                                        : file_label(path) + " is not a file the world can read";
    const std::error_code moved = set_aside_file(path);
    if (!moved) {
        log_line(what + ": it was moved aside to " + file_label(rejected_file_path(path)) +
                 " in its folder, and the world on that monitor starts fresh");
        return true;
    }
    // On false the frame loop clears the world's file path, which makes its later saves skip this
    // file.
    log_line(what + " and could not be moved aside (" + moved.message() +
             "): the world on that monitor starts fresh and leaves the file as it is");
    return false;
}

}  // namespace tx
