#include "shell/wallpaper_service.h"

#include <array>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "painter/painter.h"
#include "shell/wallpaper_desktop.h"
#include "shell/wallpaper_image.h"
#include "shell/wallpaper_sky.h"
#include "support/crash.h"
#include "support/files.h"
#include "support/log.h"

namespace tx {
namespace {

std::atomic<std::uint32_t> g_generation{0};

// Between the render threads and the restores of this process: a render's last check of its
// generation and its setting of the picture happen together, so that a cancel followed by a
// restore is never overtaken by a render that checked before the cancel. The BMP is written
// under it too, so that two renders never share a temporary file.
std::mutex g_desktop_lock;

unsigned workers() { return wallpaper_workers(std::thread::hardware_concurrency()); }

// The job's picture as screen RGBA, from its pictures where they serve; `made` says what it shows.
bool picture_from_sources(const WallpaperJob& job, const WallpaperSources& sources, std::vector<std::uint8_t>& rgba,
                          ShownWallpaper& made) {
    const auto w = static_cast<std::uint32_t>(job.width), h = static_cast<std::uint32_t>(job.height);
    const KeyframeBlend blend = keyframe_blend(job.hour);
    const std::optional<PictureName> name_a = pick_picture_name(sources, blend.from);
    if (!name_a) return false;
    const std::filesystem::path& file_a = *sources[static_cast<std::size_t>(*name_a)];
    const std::optional<DecodedPicture> a = job.system->decode_picture(file_a);
    if (!a || !usable(*a)) return false;
    std::optional<DecodedPicture> b;
    std::optional<PictureName> name_b;
    if (blend.s > 0.001f) {
        name_b = pick_picture_name(sources, blend.to);
        if (name_b && *sources[static_cast<std::size_t>(*name_b)] != file_a)
            b = job.system->decode_picture(*sources[static_cast<std::size_t>(*name_b)]);
    }
    const std::shared_ptr<const GrainTable> grain = grain_table_for(w, h, workers());
    if (!grain) return false;
    // A second picture that cannot be used is left out, as resample_rows leaves it.
    const DecodedPicture* second = b && usable(*b) ? &*b : nullptr;
    made = pictures_wallpaper(job.world.scene, *name_a, {a->width, a->height},
                              second != nullptr ? name_b : std::nullopt,
                              second != nullptr ? PictureSize{second->width, second->height} : PictureSize{}, blend.s,
                              w, h, WallpaperFit::Fill);
    const std::array<HiddenSun, 2> suns = hidden_suns(made);
    return run_in_bands(h, workers(), [&](std::uint32_t y0, std::uint32_t y1) {
        resample_rows(*a, second, blend.s, suns, *grain, rgba, y0, y1);
    });
}

// Ends the channel when the render thread ends, however it ends.
struct SignalOnEnd {
    std::shared_ptr<RenderSignal> signal;
    ~SignalOnEnd() {
        if (signal) signal->done = true;
    }
};

// Every turn of a switch in this process: a restore asked for by turning it off is dropped
// when the switch was turned again before the restore got its turn, so that a quick off and
// on never leaves the desktop without the picture the new render set.
std::atomic<std::uint32_t> g_switch_turns{0};

void restore_guarded(const std::filesystem::path& data_root, WallpaperSystem& system,
                     const std::optional<std::uint32_t>& only_at_turn) {
    const std::lock_guard<std::mutex> lock(g_desktop_lock);
    if (only_at_turn && g_switch_turns.load() != *only_at_turn) return;
    restore_original_wallpaper(data_root, system);
}

// The service reports no failure to the shell: a fault of its own (memory, a file system
// call that throws) costs this call and nothing else.
template <class Fn>
void guarded(Fn&& fn) {
    try {
        fn();
    } catch (...) {
        try {
            log_line("the matching wallpaper skipped a step after a fault");
        } catch (...) {
        }
    }
}

}  // namespace

std::uint32_t render_generation() { return g_generation.load(); }
void cancel_renders() { ++g_generation; }

RenderOutcome render_wallpaper(const WallpaperJob& job) {
    const auto w = static_cast<std::uint32_t>(job.width < 1 ? 1 : job.width);
    const auto h = static_cast<std::uint32_t>(job.height < 1 ? 1 : job.height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    WallpaperJob sized = job;
    sized.width = static_cast<std::int32_t>(w);
    sized.height = static_cast<std::int32_t>(h);

    // The pictures, else the painter; a picture that could not be made whole is never shown.
    bool made = false;
    ShownWallpaper shows;
    if (const std::optional<WallpaperSources> sources = find_wallpaper_sources(job.places, job.world, job.level))
        made = picture_from_sources(sized, *sources, rgba, shows);
    if (!made) {
        // Painted at the twelfth of an hour its key names, whichever way the render was keyed,
        // so that a render that had meant to use the pictures shows what the hour's key says.
        const float twelfth = painted_hour(job.hour);
        made = paint_scene(job.world.scene, w, h, twelfth, job.level, rgba);
        if (made && job.signal) job.signal->painted = true;
        shows = painted_wallpaper(job.world.scene, twelfth, w, h, WallpaperFit::Fill);
    }
    if (!made) return RenderOutcome::NoPicture;

    const std::vector<std::uint8_t> bmp = encode_bmp(rgba, w, h);
    rgba = {};
    if (bmp.empty()) return RenderOutcome::NoPicture;

    const std::lock_guard<std::mutex> lock(g_desktop_lock);
    std::error_code ec;
    std::filesystem::create_directories(job.bmp.parent_path(), ec);
    std::filesystem::path temp = job.bmp;
    temp += ".tmp";
    if (!write_file_via(job.bmp, temp, bmp)) return RenderOutcome::NotWritten;
    if (g_generation.load() != job.generation) return RenderOutcome::NotSet;
    switch (remember_user_wallpaper(job.places.data_root, *job.system)) {
        case RememberResult::Failed: return RenderOutcome::NotRemembered;
        case RememberResult::AlreadyRemembered:
        case RememberResult::GeneratedShowing:
        case RememberResult::Remembered: break;
    }
    if (!job.system->set_desktop_wallpaper(path_text(job.bmp))) return RenderOutcome::NotSet;
    if (job.signal) {
        shows.fit = job.system->wallpaper_fit();
        job.signal->shown = shows;
    }
    return RenderOutcome::Set;
}

bool restore_on_own_thread(const std::filesystem::path& data_root, std::shared_ptr<WallpaperSystem> system,
                           double wait_seconds, std::optional<std::uint32_t> only_at_turn) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread([data_root, system, done, only_at_turn] {
            try {
                set_thread_role("wallpaper restore thread");
                restore_guarded(data_root, *system, only_at_turn);
            } catch (...) {
                log_line("the user's wallpaper could not be given back (a fault on its thread)");
            }
            *done = true;
        }).detach();
    } catch (...) {
        // No thread: the restore runs here; the system's call keeps this thread's apartment.
        try {
            restore_guarded(data_root, *system, only_at_turn);
        } catch (...) {
        }
        return true;
    }
    if (wait_seconds <= 0.0) return false;
    return system->wait_until([&done] { return done->load(); }, wait_seconds);
}

WallpaperService::WallpaperService(WorldWallpaper world, std::shared_ptr<WallpaperSystem> system, WallpaperPlaces places)
    : world_(world), system_(std::move(system)), places_(std::move(places)) {}

bool WallpaperService::enabled() {
    if (!switch_) switch_ = read_wallpaper_switch(places_.data_root, world_.folder);
    return *switch_;
}

void WallpaperService::toggle() {
    guarded([&] { toggle_now(); });
}

void WallpaperService::toggle_now() {
    const bool on = !enabled();
    switch_ = on;
    const std::uint32_t turn = ++g_switch_turns;
    last_.valid = false;
    pending_.reset();
    shown_ = {};
    if (!write_wallpaper_switch(places_.data_root, world_.folder, on))
        log_line("the matching wallpaper's switch could not be written");
    if (on) return;
    cancel_renders();
    restore_on_own_thread(places_.data_root, system_, 0.0, turn);
}

void WallpaperService::poll_pending() {
    if (!pending_ || !pending_->done.load()) return;
    last_outcome_ = pending_->sent.load() ? pending_->outcome.load() : RenderOutcome::Failed;
    if (pending_->sent.load()) {
        if (*last_outcome_ == RenderOutcome::Set) shown_ = pending_->shown;
        painted_ = pending_->painted.load();
        // A render keyed by the pictures that had to paint shows its hour's painted picture:
        // that is the key now, or every start would render the same hour twice.
        if (painted_ && pending_hour_key_ && last_.valid) last_.key = *pending_hour_key_;
    }
    pending_.reset();
}

void WallpaperService::tick(float hour, float level) {
    guarded([&] { tick_now(hour, level); });
}

void WallpaperService::tick_now(float hour, float level) {
    if (!enabled()) return;
    poll_pending();

    const ScreenSize screen = system_->screen_size();
    const std::int32_t width = screen.width < 1 ? 1 : screen.width;
    const std::int32_t height = screen.height < 1 ? 1 : screen.height;
    const std::int32_t step = level_step(level);
    const SourceLevel half = level >= 0.5f ? SourceLevel::High : SourceLevel::Low;
    if (source_level_ != half) {
        has_pictures_ = find_wallpaper_sources(places_, world_, level).has_value();
        source_level_ = half;
        painted_ = false;
    }
    // A painted picture shows the hour: a segment from a picture to itself keeps one key only
    // while the render uses the pictures.
    const bool pictures = has_pictures_ && !painted_;
    const std::int32_t key = wallpaper_key(hour, pictures);

    if (pending_) return;
    if (last_.valid && last_.key == key && last_.level_step == step && last_.width == width && last_.height == height)
        return;
    last_ = {true, key, step, width, height};
    const char* name = next_file_ ? "wallpaper-b.bmp" : "wallpaper-a.bmp";
    next_file_ = !next_file_;

    WallpaperJob job;
    job.signal = std::make_shared<RenderSignal>();
    job.system = system_;
    job.places = places_;
    job.world = world_;
    job.bmp = world_data_folder(places_.data_root, world_.folder) / name;
    job.width = width;
    job.height = height;
    job.hour = pictures ? wrap_hour(hour) : static_cast<float>(key) / 12.0f;
    job.level = static_cast<float>(step) / 20.0f;
    job.generation = render_generation();
    std::shared_ptr<RenderSignal> signal = job.signal;
    try {
        std::thread([job = std::move(job)] {
            const SignalOnEnd end{job.signal};
            try {
                set_thread_role("wallpaper render thread");
                const RenderOutcome outcome = render_wallpaper(job);
                job.signal->outcome = outcome;
                job.signal->sent = true;
            } catch (...) {
                log_line("the matching wallpaper's render stopped on a fault");
            }
        }).detach();
        pending_ = std::move(signal);
        pending_hour_key_ = pictures ? std::optional<std::int32_t>(wallpaper_key(hour, false)) : std::nullopt;
    } catch (...) {
        // No thread now: this key is not tried again until the picture due changes.
        log_line("the matching wallpaper's render thread could not be started");
    }
}

void WallpaperService::startup() {
    guarded([&] { startup_now(); });
}

void WallpaperService::startup_now() {
    move_old_remembered_file(places_.data_root, world_.folder);
    if (enabled()) return;
    std::error_code ec;
    if (!std::filesystem::exists(original_wallpaper_path(places_.data_root), ec)) return;
    if (other_world_wallpaper_on(places_.data_root, world_.folder, *system_)) return;
    // Before the first frame, but off the UI thread, whose apartment the shell sets later.
    restore_on_own_thread(places_.data_root, system_, EXIT_RESTORE_WAIT);
}

void WallpaperService::on_exit() {
    guarded([&] { on_exit_now(); });
}

void WallpaperService::on_exit_now() {
    system_->release_single_world();
    cancel_renders();
    enabled();
    pending_.reset();
    shown_ = {};
    if (other_world_wallpaper_on(places_.data_root, world_.folder, *system_)) return;
    restore_on_own_thread(places_.data_root, system_, EXIT_RESTORE_WAIT);
}

}  // namespace tx
