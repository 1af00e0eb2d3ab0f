// What the shell hands every world, whichever world it is.
#pragma once

#include <array>
#include <cstdint>

namespace tx {

// One visible window as a world sees it: DIPs relative to the monitor's top-left. The list
// given to World::set_windows is topmost first; id 0 is reserved for the ground line.
struct WindowRect {
    std::uint64_t id = 0;  // the window handle
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool see_through = false;  // the window lets what lies behind it show (lowered opacity)
};

// A sun or a moon of the matching wallpaper as it stands on one monitor: DIPs relative to the
// monitor's top-left, y down.
struct SkyBody {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;    // of its disc
    float strength = 0.0f;  // how much of it the wallpaper shows, 0 (none) to 1
    bool operator==(const SkyBody&) const = default;
};

// What the matching wallpaper shows of the world's own sky on one monitor, so that the world's
// sun and moon stand where the wallpaper's do. While `shown` is 0 the desktop shows something
// else (the user's own wallpaper, or the world's picture is still being made) and the world
// draws its sky by its own rules. Each pair holds the copies of the body that stand on the
// monitor (a tiled wallpaper shows more than one), at the strength the wallpaper shows them
// with; a body that is down or off the monitor is not there (all zero). A cross-fade of the
// day's pictures never shows two suns at once.
struct WallpaperSky {
    std::uint8_t shown = 0;
    // DIPs: where the painted sky meets the land (hills may stand higher); on a tiled wallpaper
    // that of the lowest tile row a sun is told in, a sun in a row above it having its own
    // hills' cover in its strength.
    float horizon = 0.0f;
    std::array<SkyBody, 2> suns{};
    std::array<SkyBody, 2> moons{};
    bool operator==(const WallpaperSky&) const = default;
};

enum class PointerKind : std::uint8_t { Press = 0, Move = 1, Release = 2 };

// A mouse event from the hook, in screen pixels; moves are reported only while pressed.
struct PointerEvent {
    std::int32_t x = 0;
    std::int32_t y = 0;
    PointerKind kind = PointerKind::Press;
};

// The element of a list whose `id` is `id`, or none: the worlds name their creatures by id
// rather than by pointer or index, which a list's growth or removal would invalidate.
template <class List, class Id>
auto* find_by_id(List& list, Id id) {
    for (auto& e : list)
        if (e.id == id) return &e;
    return static_cast<decltype(&*list.begin())>(nullptr);
}

}  // namespace tx
