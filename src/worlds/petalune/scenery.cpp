// The scenery on the ground line: where each item is put, where it stands now (its anchor
// follows the ground line and sinks into the pile under it), and which kinds stand.
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// An item put down during the current run of place_scenery. It is kept in absolute x so that
// clashes can be tested directly, while a ScenerySpot stores its x relative to its surface.
struct Footprint {
    std::uint64_t surface = 0;
    float x = 0.0f;     // absolute centre
    float half = 0.0f;  // half width
};

// The total width of the spans strictly wider than `need`.
float room_for(const Surface& s, float need) {
    float total = 0.0f;
    for (const Span& sp : s.spans)
        if (sp.x1 - sp.x0 > need) total += sp.x1 - sp.x0;
    return total;
}

}  // namespace

// The factor for an item growing in: 0 at birth, 1 after 1.4 s, with a small overshoot between.
// With u going from -1 to 0, u = -1 gives 1 - 2.2 + 1.2 = 0, u = -0.5 gives 1.025, and the peak is
// about 1.05. The clamp holds the ends, so a birth time still ahead of the clock gives 0.
float grow_in(double clock, double born) {
    const double u = tx::clampd((clock - born) / 1.4, 0.0, 1.0) - 1.0;
    return static_cast<float>(std::max(1.0 + 2.2 * u * u * u + 1.2 * u * u, 0.0));
}

// Starts from an empty list, so nothing placed earlier survives a call. A kind with no span wide
// enough, or whose 24 tries all clash, is left out. The order matters: earlier kinds claim their
// ground first, and the bell needs the tree.
void World::place_scenery() {
    spots.clear();
    std::array<Footprint, SCENERY_KINDS> placed{};
    std::size_t n_placed = 0;
    for (const SceneryKind kind :
         {SceneryKind::BlossomTree, SceneryKind::Pagoda, SceneryKind::ToriiGate, SceneryKind::StoneLantern}) {
        const float h = scenery_half_width(kind);
        const Surface* ground = nullptr;
        // room_for above 0 proves that at least one span is wider than the item, so `wide` below
        // is at least 1 when it goes to the generator as the number of choices.
        for (const Surface& s : common.surfaces)
            if (s.id == GROUND_ID && s.seen && !s.spans.empty() && room_for(s, 2.0f * h) > 0.0f) {
                ground = &s;
                break;
            }
        if (ground == nullptr) continue;
        std::size_t wide = 0;
        for (const Span& sp : ground->spans) wide += sp.x1 - sp.x0 > 2.0f * h ? 1 : 0;
        for (int attempt = 0; attempt < 24; ++attempt) {
            std::size_t pick = common.rng.index(wide);
            Span span{};
            for (const Span& sp : ground->spans) {
                if (!(sp.x1 - sp.x0 > 2.0f * h)) continue;
                // The countdown runs over the wide spans alone: with pick = 1, the first wide span
                // is passed over and the second is taken. The width test must stay the same as the
                // one that counted `wide`.
                if (pick-- == 0) {
                    span = sp;
                    break;
                }
            }
            // Keeps the whole item inside the span: a span from 0 to 200 with h = 40 gives a
            // centre from 40 to 160.
            const float x = span.x0 + h + common.rng.next_f32() * (span.x1 - span.x0 - 2.0f * h);
            bool clash = false;
            for (std::size_t i = 0; i < n_placed; ++i)
                if (placed[i].surface == ground->id && std::fabs(placed[i].x - x) < placed[i].half + h + 16.0f)
                    clash = true;
            if (clash) continue;
            placed[n_placed++] = Footprint{ground->id, x, h};
            const float r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
            spots.push_back(ScenerySpot{ground->id, x - ground->x, common.clock - 0.6 * static_cast<double>(r3), 100.0f * r4, kind});
            break;
        }
    }

    // The bell beside the tree: on its right on the first try, then alternating and farther.
    const ScenerySpot* tree = nullptr;
    for (const ScenerySpot& sp : spots)
        if (sp.kind == SceneryKind::BlossomTree) {
            tree = &sp;
            break;
        }
    if (tree == nullptr) return;
    const Surface* s = find_seen_surface(tree->surface_id);
    if (s == nullptr) return;
    const float tree_x = s->x + tree->x_offset;
    const float tree_offset = tree->x_offset;
    for (int i = 0; i < 14; ++i) {
        // The reach grows with the tries: 100 to 114 on the first, up to 296 on the last. If all
        // 14 fail, there is no bell.
        const float d = 100.0f + 14.0f * static_cast<float>(i + 1) * common.rng.next_f32();
        const float t = i % 2 == 0 ? tree_offset + d : tree_offset - d;
        const float u = s->x + t;
        bool fits = false;
        for (const Span& sp : s->spans)
            if (sp.x0 <= u - 30.0f && u + 30.0f <= sp.x1) fits = true;
        if (!fits) continue;
        bool blocked = false;
        for (std::size_t k = 0; k < n_placed; ++k) {
            const Footprint& f = placed[k];
            // The tree's own footprint is recognised by its x and skipped; the distance of at
            // least 100 already keeps the bell off it.
            if (f.surface != s->id || std::fabs(f.x - tree_x) <= 1.0f) continue;
            if (std::fabs(f.x - u) < f.half + 18.0f + 6.0f) blocked = true;
        }
        if (blocked) continue;
        spots.push_back(ScenerySpot{s->id, t, common.clock, 1.0f, SceneryKind::TempleBell});
        return;
    }
}

// Worked out anew on each call, so an item moves with its surface. A pile 10 deep lifts the anchor
// 4 above the ground line, which leaves the item's foot 6 deep in the pile.
SpotAnchor World::spot_anchor(const ScenerySpot& spot) const {
    const Surface* s = find_seen_surface(spot.surface_id);
    if (s == nullptr) return SpotAnchor{};
    const float x = s->x + spot.x_offset;
    const float h = scenery_half_width(spot.kind);
    const bool standing = !s->spans.empty() && s->spans_contain(x - h) && s->spans_contain(x + h);
    return SpotAnchor{x, s->y - 0.4f * s->pile_depth(x), standing ? AnchorStatus::Standing : AnchorStatus::Covered};
}

// The first spot of the kind decides, since place_scenery puts down at most one of each. A covered
// one gives nullopt, just like a missing one.
std::optional<SpotAt> World::spot_of_kind(SceneryKind kind) const {
    for (const ScenerySpot& sp : spots) {
        if (sp.kind != kind) continue;
        const SpotAnchor a = spot_anchor(sp);
        if (a.status != AnchorStatus::Standing) return std::nullopt;
        return SpotAt{sp.surface_id, a.x, a.y};
    }
    return std::nullopt;
}

}  // namespace petalune
