// The stable orders the world cores draw and act by. Keys compare by the IEEE 754 total
// order, so -0 sorts before +0 and NaNs have a fixed place instead of breaking the sort.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/math.h"

namespace tx {

// Maps a float to an integer whose signed order is the IEEE 754 total order.
inline std::int32_t total_order_key(float v) {
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits < 0 ? static_cast<std::int32_t>(bits ^ 0x7FFFFFFF) : bits;
}

// Below this many items a stable sort is an insertion sort, which needs no buffer: the lists a
// frame sorts (a surface's plants, the creatures, the surfaces) then allocate nothing.
inline constexpr std::size_t SMALL_SORT = 256;

template <class T, class Before>
void stable_sort_by(std::span<T> items, Before before) {
    if (items.size() > SMALL_SORT) {
        std::stable_sort(items.begin(), items.end(), before);
        return;
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && before(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

template <class T, class Key>
void stable_sort_largest_first(std::span<T> items, Key key) {
    stable_sort_by(items, [&](const T& a, const T& b) { return total_order_key(key(a)) > total_order_key(key(b)); });
}

template <class T, class Key>
void stable_sort_smallest_first(std::span<T> items, Key key) {
    stable_sort_by(items, [&](const T& a, const T& b) { return total_order_key(key(a)) < total_order_key(key(b)); });
}

// Drawn size of a fernith creature: species length x (0.3 + 0.7 g^0.8) x 0.62, with the
// growth g limited to [0, 1] (NaN counts as 0). Species outside 0..4 count as the smallest.
inline float creature_draw_size(std::uint32_t species, float growth) {
    static constexpr float LENGTH[5] = {112.0f, 150.0f, 88.0f, 70.0f, 52.0f};
    const float g = clamp01(growth);
    const float len = LENGTH[species < 5 ? species : 4];
    return len * (0.3f + 0.7f * std::pow(g, 0.8f)) * 0.62f;
}

// References to fernith creatures (anything with `species` and `growth`), largest first.
template <class Creature>
void sort_creatures_by_size(std::span<Creature*> refs) {
    stable_sort_largest_first(refs, [](const Creature* c) {
        return creature_draw_size(static_cast<std::uint32_t>(c->species), c->growth);
    });
}

// References to fernith plants (anything with `size`), largest first.
template <class Plant>
void sort_plants_by_size(std::span<Plant*> refs) {
    stable_sort_largest_first(refs, [](const Plant* p) { return p->size; });
}

// References to surfaces (anything with a top edge `y`), highest on the screen first.
template <class Surface>
void sort_surfaces_by_top(std::span<Surface*> refs) {
    stable_sort_smallest_first(refs, [](const Surface* s) { return s->y; });
}

// A creature id and its distance, as a herd call collects them.
struct NearPair {
    std::uint32_t id = 0;
    float distance = 0.0f;
};

inline void sort_nearest_first(std::span<NearPair> pairs) {
    stable_sort_smallest_first(pairs, [](const NearPair& p) { return p.distance; });
}

}  // namespace tx
