// One world at a time, and one copy of each: the processes find one another only through a
// named mutex per world and the worlds' hidden tray windows, found by class. What is decided
// there without the system: the mutex's name, which classes are the other worlds', the
// timings of the hand-over, of the watch over worlds that do not quit and of a quitting
// world's own watchdog, and the "still playing" balloon's texts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/world_registry.h"

namespace tx {

// "Local\Tessellux." and the world's tray class: the mutex that says the world runs.
std::string single_world_mutex_name(std::string_view tray_class);

// The tray classes of the worlds in `order` but the own one, in that order.
std::vector<std::string_view> other_tray_classes(std::span<const WorldKind> order, std::string_view own_tray_class);

// A second copy looks this many times, this far apart, for the running copy's tray window to
// hand over to (about 4 s for a copy that has not made it yet).
inline constexpr int HANDOVER_TRIES = 40;
inline constexpr int HANDOVER_PAUSE_MS = 100;

// A world that quits ends its own process this long after it began to quit, whatever it is
// doing then.
inline constexpr int EXIT_WATCHDOG_MS = 6000;

// A world stopped for good is looked for this many times, this far apart, before its process
// is ended: about 7 s, past the world's own exit watchdog, so that a world that quits slowly
// (saving its gardens, giving the user's wallpaper back) ends by itself and only a hung one
// is cut off.
inline constexpr int STRAGGLER_CHECKS = 70;
inline constexpr int STRAGGLER_PAUSE_MS = 100;
static_assert(STRAGGLER_CHECKS * STRAGGLER_PAUSE_MS > EXIT_WATCHDOG_MS + 500,
              "a world's own exit watchdog has its chance before the world is cut off");

// The stop-all process waits at least this long after asking every world to quit, and as
// long as its watches over the worlds that have not quit yet run.
inline constexpr int STOP_ALL_WAIT_MS = 4000;

// The tray icon's balloon of a world that keeps running: the title (the display name and
// " is still playing", at most 63 UTF-16 units) and the text (at most 255).
inline constexpr std::size_t BALLOON_TITLE_UNITS = 63;
inline constexpr std::size_t BALLOON_TEXT_UNITS = 255;
std::u16string still_playing_title(std::string_view display_name);
std::u16string still_playing_text();

// The text as UTF-16, cut to at most `units` units without splitting a character.
std::u16string utf16_cut(std::string_view utf8, std::size_t units);

}  // namespace tx
