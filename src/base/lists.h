// What the world cores do to the dense lists they keep.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tx {

// Runs `keep` on every item in order, from the first to the last, and keeps those it answers
// true for, in their order. `keep` may change the item it is given and draw from the world's
// generator: the order of its calls is part of a world's sequence.
template <class T, class Keep>
void keep_if(std::vector<T>& items, Keep&& keep) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!keep(items[i])) continue;
        if (kept != i) items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
}

}  // namespace tx
