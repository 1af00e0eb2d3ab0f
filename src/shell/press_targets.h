// Where a press would take something of a world, for the desktop test build's probe: a test on
// the Wine desktop aims its real press there, because a creature spotted in a screenshot has
// often walked on by the time the press comes. The shipped program never asks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/world_api.h"
#include "shell/frame_math.h"

namespace tx {

inline constexpr float PRESS_GRID = 6.0f;  // DIPs between two points tried

// One point a body, at most `most`: the points of a grid over the world where hit_test holds,
// neighbours on the grid taken as one body, and of each body the point nearest its middle (a
// press there stays on the body while it walks on a little), in the order the bodies were
// first met (by rows, top down).
template <WorldCore W>
void press_targets(const W& w, float width, float height, std::vector<PointDips>& out, std::size_t most = 16) {
    std::vector<PointDips> hits;
    for (float y = 0.5f * PRESS_GRID; y < height; y += PRESS_GRID)
        for (float x = 0.5f * PRESS_GRID; x < width; x += PRESS_GRID)
            if (w.hit_test(x, y)) hits.push_back({x, y});
    // Each hit joins the body of every earlier neighbour; a body's root is its first hit.
    std::vector<std::size_t> root(hits.size());
    const auto find = [&](std::size_t i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    const float beside = 1.01f * PRESS_GRID;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        root[i] = i;
        for (std::size_t j = i; j-- > 0 && hits[i].y - hits[j].y <= beside;) {
            if (std::fabs(hits[i].x - hits[j].x) > beside) continue;
            const std::size_t a = find(i), b = find(j);
            if (a != b) root[std::max(a, b)] = std::min(a, b);
        }
    }
    struct Body {
        std::size_t root = 0;
        PointDips sum;
        std::size_t count = 0;
        float nearest = -1.0f;
        PointDips at;
    };
    std::vector<Body> bodies;
    const auto body_of = [&](std::size_t r) -> Body* {
        for (Body& b : bodies)
            if (b.root == r) return &b;
        return nullptr;
    };
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const std::size_t r = find(i);
        Body* b = body_of(r);
        if (b == nullptr) {
            if (bodies.size() == most) continue;
            bodies.push_back({r, {}, 0, -1.0f, {}});
            b = &bodies.back();
        }
        b->sum.x += hits[i].x, b->sum.y += hits[i].y, ++b->count;
    }
    for (std::size_t i = 0; i < hits.size(); ++i) {
        Body* b = body_of(find(i));
        if (b == nullptr) continue;
        const float mx = b->sum.x / static_cast<float>(b->count), my = b->sum.y / static_cast<float>(b->count);
        const float d = (hits[i].x - mx) * (hits[i].x - mx) + (hits[i].y - my) * (hits[i].y - my);
        if (b->nearest < 0.0f || d < b->nearest) b->nearest = d, b->at = hits[i];
    }
    for (const Body& b : bodies) out.push_back(b.at);
}

}  // namespace tx
