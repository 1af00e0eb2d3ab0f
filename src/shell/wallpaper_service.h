// The matching wallpaper of one world process: while its switch is on, the desktop shows the
// world's landscape at the world's hour, made on a render thread (the world's pictures
// cross-faded, scaled to the screen and grained, or painted when they cannot be used) and
// written as a BMP that becomes the wallpaper; the user's own wallpaper comes back when the
// switch goes off, when the world ends, or at the next start after a world that did not.
//
// The service object is the UI thread's: the frame loop ticks it, the tray menu toggles it,
// the start-up and the exit frame call it. It never waits for a render; a render never
// outlives what it uses (the job holds the system and its places), and no exception leaves
// its threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/shell_host.h"
#include "platform/wallpaper_system.h"
#include "shell/wallpaper.h"

namespace tx {

// Raised by a cancel (the switch turned off, the world's exit); a render sets its picture
// only while it still has the value it started with. One counter for the process.
std::uint32_t render_generation();
void cancel_renders();

// How a render ended.
enum class RenderOutcome : std::uint8_t {
    Set,             // written and set as the wallpaper
    NotSet,          // written, but cancelled meanwhile (or the system refused it)
    NotRemembered,   // written, but the user's wallpaper could not be remembered: nothing set
    NoPicture,       // neither the pictures nor the painter gave a whole picture: nothing written
    NotWritten,      // the folder or the file could not be made: nothing set
    Failed,          // the render thread stopped on a fault
};

// The one-shot channel between a render thread and the UI thread: `done` is raised when the
// thread ends, whether it sent its outcome or not.
struct RenderSignal {
    std::atomic<bool> done{false};
    std::atomic<bool> sent{false};
    std::atomic<RenderOutcome> outcome{RenderOutcome::Failed};
    std::atomic<bool> painted{false};  // the painter made the picture: the pictures could not be used
    // What the picture shows, written before `sent` and read only once `done` is seen.
    ShownWallpaper shown;
};

struct WallpaperJob {
    std::shared_ptr<RenderSignal> signal;
    std::shared_ptr<WallpaperSystem> system;
    WallpaperPlaces places;
    WorldWallpaper world;
    std::filesystem::path bmp;  // %APPDATA%\<folder>\wallpaper-a.bmp or wallpaper-b.bmp
    std::int32_t width = 1, height = 1;
    float hour = 12.0f;
    float level = 0.0f;
    std::uint32_t generation = 0;
};

// The render thread's body: the picture made, written and (while the generation holds) set;
// once set, what it shows goes to the job's signal.
RenderOutcome render_wallpaper(const WallpaperJob& job);

// Runs the restore of the remembered wallpaper on a thread of its own (COM and its apartment
// stay that thread's) and waits for it at most `wait_seconds` (0: does not wait). With
// `only_at_turn`, it is dropped when a switch of this process has been turned since that
// turn. Whether it finished in time.
bool restore_on_own_thread(const std::filesystem::path& data_root, std::shared_ptr<WallpaperSystem> system,
                           double wait_seconds, std::optional<std::uint32_t> only_at_turn = std::nullopt);

class WallpaperService {
public:
    WallpaperService(WorldWallpaper world, std::shared_ptr<WallpaperSystem> system, WallpaperPlaces places);
    WallpaperService(const WallpaperService&) = delete;
    WallpaperService& operator=(const WallpaperService&) = delete;

    // The switch, read from the switch file the first time.
    bool enabled();
    // The menu command: the switch flipped and written; off cancels renders and gives the
    // user's wallpaper back on a thread of its own.
    void toggle();
    // Every frame: a render starts when the picture due differs from the last one.
    void tick(float hour, float level);
    // Once, before the graphics device: the older remembered file moved, and with the switch
    // off (and no other world showing its picture) the user's wallpaper given back.
    void startup();
    // In the exit frame: the world no longer counts as running, renders are cancelled, and
    // unless another world shows its picture the user's wallpaper is given back (waited for
    // at most 4 s).
    void on_exit();

    // What the desktop wallpaper shows of the world: the picture of the last render that was
    // set, until the switch is turned or the world ends.
    const ShownWallpaper& shown() const { return shown_; }

    bool job_pending() const { return pending_ != nullptr; }
    // The outcome of the last render the tick saw end, for tests.
    std::optional<RenderOutcome> last_outcome() const { return last_outcome_; }
    const WallpaperPlaces& places() const { return places_; }

private:
    enum class SourceLevel : std::uint8_t { Unknown, Low, High };
    struct LastJob {
        bool valid = false;
        std::int32_t key = 0, level_step = 0, width = 0, height = 0;
    };

    void poll_pending();
    void toggle_now();
    void tick_now(float hour, float level);
    void startup_now();
    void on_exit_now();

    WorldWallpaper world_;
    std::shared_ptr<WallpaperSystem> system_;
    WallpaperPlaces places_;
    std::optional<bool> switch_;
    std::shared_ptr<RenderSignal> pending_;
    std::optional<std::int32_t> pending_hour_key_;  // the pending render's key by the hour, if keyed by the pictures
    LastJob last_;
    SourceLevel source_level_ = SourceLevel::Unknown;
    bool has_pictures_ = false;
    // The last render that ended was painted though pictures lie there (they could not be
    // decoded): the renders are keyed by the hour, as without pictures, until the pictures
    // are looked for again.
    bool painted_ = false;
    bool next_file_ = false;  // false: wallpaper-a.bmp
    std::optional<RenderOutcome> last_outcome_;
    ShownWallpaper shown_;
};

inline constexpr double EXIT_RESTORE_WAIT = 4.0;  // s

}  // namespace tx
