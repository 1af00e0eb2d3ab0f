// What the shell hands every world, whichever world it is.
#pragma once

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
