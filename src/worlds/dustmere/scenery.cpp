// The saloon and the props on the ground line: a fresh layout, random ground points, and where
// a spot stands now.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/world.h"

namespace dustmere {

std::optional<GroundPoint> World::random_ground_point(float margin) {
    float total = 0.0f;
    for (const Surface& s : common.surfaces) {
        if (s.id != GROUND_ID || !s.seen) continue;
        for (const Span& sp : s.spans)
            if (sp.x1 - sp.x0 > 2.0f * margin) total += (sp.x1 - margin) - (sp.x0 + margin);
    }
    if (!(total > 0.0f)) return std::nullopt;
    float u = common.rng.next_f32() * total;
    for (const Surface& s : common.surfaces) {
        if (s.id != GROUND_ID || !s.seen) continue;
        for (const Span& sp : s.spans) {
            if (!(sp.x1 - sp.x0 > 2.0f * margin)) continue;
            const float a = sp.x0 + margin, len = (sp.x1 - margin) - a;
            if (len >= u) return GroundPoint{s.id, a + u - s.x};
            u -= len;
        }
    }
    return std::nullopt;
}

void World::place_scenery() {
    scenery.clear();
    const double t = common.clock;
    std::array<std::size_t, 9> order{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (std::size_t i = 8; i >= 1; --i) std::swap(order[i], order[common.rng.index(i + 1)]);
    struct Placed {
        std::uint64_t surface;
        float x, half;
    };
    std::array<Placed, 7> placed{};
    std::size_t placed_count = 0;
    for (std::size_t n = 0; n < 7; ++n) {
        const PropInfo& prop = PROPS[n == 0 ? 0 : order[n - 1]];
        const float h = prop.spacing;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::optional<GroundPoint> p = random_ground_point(h);
            if (!p) break;
            bool clear = true;
            for (std::size_t i = 0; i < placed_count && clear; ++i)
                clear = !(placed[i].surface == p->surface && std::fabs(p->offset - placed[i].x) < h + placed[i].half + 20.0f);
            if (!clear) continue;
            placed[placed_count++] = {p->surface, p->offset, h};
            ScenerySpot spot;
            spot.surface = p->surface;
            spot.x = p->offset;
            spot.born = t + 0.2 * static_cast<double>(scenery.size());
            spot.seed = 100.0f * common.rng.next_f32();
            spot.kind = prop.kind;
            spot.variant = prop.variant;
            scenery.push_back(spot);
            break;
        }
    }
    scenery_timer = 0.0f;
}

std::optional<Anchor> World::spot_anchor(const ScenerySpot& spot) const {
    for (const Surface& s : common.surfaces) {
        if (s.id != spot.surface || !s.seen) continue;
        const float x = s.x + spot.x;
        const float f = prop_footprint(spot.kind);
        Anchor a;
        a.x = x;
        a.y = s.y - 0.45f * sand_depth(s, x);
        a.on_visible = s.spans_contain(x - f) && s.spans_contain(x + f);
        return a;
    }
    return std::nullopt;
}

const ScenerySpot* World::saloon() const {
    for (const ScenerySpot& s : scenery)
        if (s.kind == PropKind::Saloon) return &s;
    return nullptr;
}

std::optional<Anchor> World::visible_saloon() const {
    const ScenerySpot* s = saloon();
    if (s == nullptr) return std::nullopt;
    const std::optional<Anchor> a = spot_anchor(*s);
    if (!a || !a->on_visible) return std::nullopt;
    return a;
}

}  // namespace dustmere
