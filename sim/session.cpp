/*
 * Fills a world's setting bytes from the run options, and plays a run on the desktop, saving due
 * frames as PNG files and as thumbnails on contact sheet pages. Each turn of the loop advances the
 * desktop to the current time, runs one frame through the callback, takes a picture if one is due,
 * then steps on by the wait the callback returned. The result gathers paths and counts as the run
 * goes. A directory or picture that cannot be written ends the run early with ok false.
 */
#include "sim/session.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "support/settings_file.h"

namespace sim {
namespace {

std::string time_label(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", t);
    return buf;
}

}  // namespace

tx::SettingValues runner_settings(const tx::ShellRow& row, const RunnerOptions& options) {
    tx::SettingValues s = options.settings.value_or(tx::default_settings(row.world->settings));
    // A slot at or past MAX_SETTINGS is skipped, so a role without a valid slot leaves the bytes
    // untouched.
    auto set = [&](std::uint8_t slot, std::size_t value) {
        if (slot < tx::MAX_SETTINGS) s.bytes[slot] = static_cast<std::uint8_t>(value);
    };
    // The match is exact: a speed between two table entries picks neither, and the byte keeps the
    // value it came with.
    for (std::size_t i = 0; i < row.speeds.size(); ++i)
        if (row.speeds[i] == options.speed) {
            set(row.roles.speed, i);
            break;
        }
    set(row.roles.autoplay, options.autoplay);
    set(row.roles.react, options.react ? 1 : 0);
    if (options.follow_clock)
        for (std::size_t i = 0; i < row.hours.size(); ++i)
            if (row.hours[i] == tx::HOUR_FROM_CLOCK) {
                set(row.roles.time, i);
                break;
            }
    return s;
}

RunResult record_run(SimDesktop& desktop, const SimOverlayHost& host, const RunOptions& options, const FrameFn& frame,
                     const std::function<void()>& check) {
    RunResult result;
    const bool pictures = !options.out_dir.empty();
    if (pictures) {
        std::error_code ec;
        std::filesystem::create_directories(options.out_dir, ec);
        if (ec) {
            result.ok = false;
            result.error = options.out_dir.string() + ": cannot be created (" + ec.message() + ")";
            return result;
        }
    }
    std::vector<double> times = options.at;
    // Counting from 1 leaves out the start and puts the last picture at the end: 30 s with 12
    // pictures gives 2.5, 5, ... 30.
    for (int k = 1; k <= options.pictures; ++k) times.push_back(options.seconds * k / options.pictures);
    // The loop walks this list with an index that only moves forward, so the requested and the
    // evenly spaced times must be merged in order.
    std::sort(times.begin(), times.end());
    std::size_t next_time = 0;

    FrameComposer composer(options.world_id);
    Image picture;
    const std::string stem = options.world_id.empty() ? std::string("frame") : options.world_id;
    const int cell = std::max(16, options.sheet_cell_width);

    // The contact sheet's page being filled: its cells' pictures and labels and the tallest.
    std::vector<Image> thumbs;
    std::vector<std::string> labels;
    int page_cell_height = 0;
    auto write_page = [&]() -> bool {
        if (thumbs.empty()) return true;
        std::vector<SheetCell> cells;
        for (std::size_t i = 0; i < thumbs.size(); ++i) cells.push_back(SheetCell{&thumbs[i], labels[i]});
        const std::size_t page = result.sheets.size() + 1;
        std::string title = options.sheet_title;
        if (page > 1) title += (title.empty() ? "" : "  ") + std::string("page ") + std::to_string(page);
        const Image sheet = contact_sheet(cells, options.sheet_columns, options.sheet_cell_width, title);
        const std::filesystem::path path =
            options.out_dir / (stem + (page == 1 ? std::string("-sheet.png") : "-sheet-" + std::to_string(page) + ".png"));
        // The cells point into thumbs, so the lists may be emptied only once the sheet is drawn.
        thumbs.clear();
        labels.clear();
        page_cell_height = 0;
        if (!write_png(path, sheet, result.error)) return false;
        result.sheets.push_back(path);
        if (page == 1) result.sheet = path;
        return true;
    };

    const double start = desktop.now();
    int tenths_told = 0;
    double t = start;
    for (;;) {
        desktop.advance_to(t);
        const std::optional<double> waited = frame();
        ++result.frames;
        // The frame in which the world quits is counted, but gets neither check nor picture.
        if (!waited) break;  // the world quit
        const double wait = *waited;
        if (check) check();

        // A picture of this frame when one is due.
        const std::vector<std::string> snaps = desktop.take_snaps();
        // However many snaps and times fall due in one frame, they give one picture. The 1e-9
        // allows for rounding in the summed time.
        bool due = !snaps.empty();
        while (next_time < times.size() && times[next_time] <= t + 1e-9) due = true, ++next_time;
        if (options.every_frames > 0 && result.frames % static_cast<std::uint64_t>(options.every_frames) == 0) due = true;
        if (due && pictures) {
            composer.compose(desktop, host.pictures(), picture);
            char name[64];
            // Zero padding to eight characters makes names sort by time up to 99999.99 s: 2.5
            // becomes -00002.50s.png.
            std::snprintf(name, sizeof name, "-%08.2fs.png", t);
            const std::filesystem::path path = options.out_dir / (stem + name);
            if (!write_png(path, picture, result.error)) {
                result.ok = false;
                return result;
            }
            result.pictures.push_back(path);
            std::string label = time_label(t) + " s";
            for (const std::string& s : snaps)
                if (!s.empty()) label += " " + s;
            // Keeps the proportions: 1920x1080 at cell width 480 becomes 270 high. The product is
            // taken in 64 bits so that it cannot overflow an int.
            Image thumb = scaled(picture, cell, std::max(1, static_cast<int>(static_cast<std::int64_t>(picture.height) * cell / std::max(picture.width, 1))));
            const int tallest = std::max(page_cell_height, thumb.height);
            const int page_height = contact_sheet_height(thumbs.size() + 1, options.sheet_columns, tallest,
                                                             !options.sheet_title.empty() || !result.sheets.empty());
            // The height is worked out with this thumbnail included, so a page is written before
            // it would grow too tall. An empty page takes any thumbnail, even one over the limit.
            if (!thumbs.empty() && page_height > options.sheet_page_height && !write_page()) {
                result.ok = false;
                return result;
            }
            // write_page may just have reset the height to 0, so the maximum is taken afresh.
            page_cell_height = std::max(page_cell_height, thumb.height);
            thumbs.push_back(std::move(thumb));
            labels.push_back(std::move(label));
        }

        const double span = options.seconds - start;
        // A loop, since one long frame can pass several tenths and each is reported.
        while (options.progress && span > 0.0 && tenths_told < 10 && t - start >= span * (tenths_told + 1) / 10.0 - 1e-9)
            options.progress(RunStage::Running, start + span * ++tenths_told / 10.0, options.seconds);
        // Tested after the frame, so the end time itself still gets its frame and picture.
        if (t >= options.seconds) break;
        // At least 1 ms, so that time moves on even with a wait of 0, and cut at the end: at 29.99
        // of 30 s a wait of 0.016 becomes 0.01.
        const double step = std::min(std::max(wait, 0.001), options.seconds - t);
        result.max_frame_seconds = std::max(result.max_frame_seconds, step);
        t += step;
    }

    if (pictures && !write_page()) result.ok = false;
    return result;
}

}  // namespace sim
