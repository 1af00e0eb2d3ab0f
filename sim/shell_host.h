// The rest of the machine the frame loop meets on the simulated desktop: its clock (the
// desktop's time as a monotonic instant, its hour and month) and the shell's services (the
// home window's Start from the scenario's `start` line, the other worlds, the beep and the
// matching wallpaper, which are counted and remembered for tests; the wallpaper's hour goes to
// the desktop's pictures).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/shell_host.h"
#include "sim/desktop.h"

namespace sim {

// The instant of a moment of the run, to the nearest nanosecond, so that the differences of
// frames a whole number of milliseconds apart are exactly that.
tx::Instant instant_at(double seconds);

class SimClock final : public tx::Clock {
public:
    explicit SimClock(const SimDesktop& desktop) : desktop_(desktop) {}
    tx::Instant now() override { return instant_at(desktop_.now()); }
    tx::LocalTime local_time() override { return tx::LocalTime{desktop_.hour(), desktop_.month()}; }

private:
    const SimDesktop& desktop_;
};

// What the simulated matching wallpaper makes: nothing (its switch is off: the user's own
// wallpaper shows), the painter's picture of the hour (as under Wine or on a Windows without a
// WebP decoder), or the day's pictures cross-faded (as the shipped pictures are shown).
enum class SimWallpaper : std::uint8_t { Off = 0, Painted = 1, Pictures = 2 };

class SimShellHost final : public tx::ShellHost {
public:
    explicit SimShellHost(SimDesktop& desktop) : desktop_(desktop) {}
    bool home_started() override { return desktop_.started(); }
    void close_other_worlds(std::string_view own_tray_class) override {
        ++closes;
        closed_for = own_tray_class;
    }
    void beep() override { ++beeps; }
    // The desktop shows the world's landscape at the world's hour as the matching wallpaper
    // would make it (the wallpaper's own render time aside), or the user's wallpaper.
    tx::ShownWallpaper wallpaper_tick(float hour, float level) override {
        ++wallpaper_ticks;
        wallpaper_hour = hour;
        wallpaper_level = level;
        // A new picture only when the matching wallpaper would render one: its key or the
        // screen changed.
        const tx::ShownWallpaper shown = wallpaper_at(hour);
        if (shown.shown != shown_.shown || shown.width != shown_.width || shown.height != shown_.height ||
            key_of(hour) != key_)
            shown_ = shown, key_ = key_of(hour);
        desktop_.show_wallpaper(shown_, level);
        return shown_;
    }
    void wallpaper_on_exit() override { ++wallpaper_exits; }
    void display_failure(std::string_view why, bool tell_user) override {
        ++failure_changes;
        failure = why;
        told += tell_user ? 1 : 0;
    }

    std::uint64_t closes = 0;       // the other worlds were asked to quit
    std::string closed_for;         // by the tray class of
    std::uint64_t beeps = 0;
    std::uint64_t wallpaper_ticks = 0;
    float wallpaper_hour = 0.0f, wallpaper_level = 0.0f;  // of the last tick
    std::uint64_t wallpaper_exits = 0;
    std::uint64_t failure_changes = 0;  // the world came to show nothing, or showed again
    std::string failure;                // why it shows nothing now (empty: it shows)
    std::uint64_t told = 0;             // the user was told in a box
    SimWallpaper wallpaper = SimWallpaper::Painted;
    std::optional<tx::WorldKind> scene;  // the world's landscape; none: the painter has no scene for it

private:
    tx::ShownWallpaper wallpaper_at(float hour) const;
    std::int32_t key_of(float hour) const;

    tx::ShownWallpaper shown_;
    std::int32_t key_ = 0;

    SimDesktop& desktop_;
};

}  // namespace sim
