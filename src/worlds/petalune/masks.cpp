// The masks: one peeks over a window top, looks about and sinks back, jumping out when the
// pointer comes close or clicks it; and the start of the mask parade across the sky.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

// Every seen window top above which there is room gives one candidate per span, so a window cut
// into several free spans is drawn more often. It returns false without adding a mask when
// MAX_MASKS are out or no span is wide enough.
bool World::mask_peek() {
    if (masks.size() >= MAX_MASKS) return false;
    std::vector<StepScratch::Candidate>& c = scratch.candidates;
    c.clear();
    for (const Surface& s : common.surfaces) {
        if (!s.seen || !is_window_id(s.id) || !(s.y > 40.0f)) continue;
        for (const Span& sp : s.spans)
            if (sp.x1 - sp.x0 > 110.0f) c.push_back({s.id, sp.x0 + 50.0f - s.x, sp.x1 - 50.0f - s.x, 1.0f, 0.0f});
    }
    if (c.empty()) return false;
    const StepScratch::Candidate pick = c[common.rng.index(c.size())];
    // The candidate's x and y hold the two ends of the allowed range, relative to the window. A
    // span from 100 to 300 on a window at 80 gives 70 to 170, 50 px clear of either end.
    const float lo = pick.x, d = std::max(pick.y, lo + 1.0f) - lo;
    Mask m;
    m.surface = pick.surface;
    m.x = lo + d * common.rng.next_f32();
    m.kind = static_cast<MaskKind>(common.rng.next_state() & 3);
    m.hold = 4.0f + 2.5f * common.rng.next_f32();
    m.phase = 100.0f * common.rng.next_f32();
    masks.push_back(m);
    return true;
}

bool World::mask_parade() {
    if (parade_timer > 0.0f || !marchers.empty()) return false;
    parade_timer = 15.0f;
    marcher_countdown = 0.0f;
    parade_y = find_sky_band(60.0f, 0.72f * common.height);
    return true;
}

bool Mask::advance(const World& w, float dt, std::vector<Vec2>& scares) {
    const Surface* s = w.find_seen_surface(surface);
    if (s == nullptr) return false;
    const float X = s->x + x;
    if (!s->spans_contain(X)) return false;
    age += dt;
    const bool up = age > 1.2f && poke <= 0.0f && age < hold + 1.2f;
    if (up && w.common.pointer.seen && std::fabs(w.common.pointer.x - X) < 70.0f && std::fabs(w.common.pointer.y - s->y) < 50.0f) {
        scares.push_back({X, s->y - 20.0f});
        // Any value above 0 starts the jump, and a running jump blocks this branch, so one
        // approach is reported to scares once.
        poke = dt + 0.001f;
    } else if (poke > 0.0f) {
        poke += dt;
    }
    if (poke > 0.9f) {
        // The jump is over: the mask drops out of sight and goes in this same step.
        age = std::max(age, hold + 1.2f);
        // With hold at 0 the last test fails at once: a mask of age 3 and hold 5 gets age 6.2,
        // which is past 2.6.
        hold = 0.0f;
        poke = 0.0f;
    }
    bob = std::sin(0.9f * age + phase);
    return age < hold + 2.6f;
}

MaskPlace Mask::position(const World& w) const {
    const Surface* s = w.find_seen_surface(surface);
    if (s == nullptr) return MaskPlace{};
    float e = 1.0f;
    if (age < 1.2f) {
        const float u = 1.0f - tx::clamp01(age / 1.2f);
        e = 1.0f - u * u * u;
    } else if (!(age < 1.2f + hold)) {
        const float u = 1.0f - tx::clamp01((age - hold - 1.2f) / 1.2f);
        e = u * u * u;
    }
    const float j = poke > 0.0f ? tx::clamp01(3.0f * poke) : 0.0f;
    const float g = (1.0f + 0.5f * j) * 24.0f * (1.0f + 0.012f * std::sin(1.6f * age + phase));
    const float cx = s->x + x;
    // At rest the centre climbs from 1.25 g below the window top to 0.12 g above it; a full jump
    // adds 0.95 g.
    const float cy = s->y + 1.25f * g - (1.37f * g + 0.95f * j * g) * tx::clamp01(e);
    return MaskPlace{true, cx, cy, g, e, j};
}

}  // namespace petalune
