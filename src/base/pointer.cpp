/*
 * Turns pointer samples into speeds: sample() blends each new motion into a running velocity,
 * while throw_velocity() measures a drag between two of its stored samples and changes nothing.
 */
#include "base/pointer.h"

#include <algorithm>
#include <cmath>

namespace tx {

void PointerTrack::sample(float px, float py, bool on_monitor, double clock, const HoverRule& rule, SampleKind kind) {
    if (on_monitor) {
        const double elapsed = clock - time;
        const bool stepped = elapsed > 0.0;
        bool measures = seen;
        switch (kind) {
            case SampleKind::Hover: measures = measures && stepped; break;
            case SampleKind::Move: break;
        }
        if (measures) {
            const float dt = static_cast<float>(std::max(elapsed, rule.floor));
            // With gain 0.6 and keep 0.4, 10 DIPs in 0.1 s on an old velocity of 50 give 100 * 0.6
            // + 50 * 0.4 = 80.
            velocity = {(px - x) / dt * rule.gain + velocity.x * rule.keep, (py - y) / dt * rule.gain + velocity.y * rule.keep};
        } else {
            velocity = {};
        }
        seen = true;
    } else {
        velocity = {};
        seen = false;
    }
    // Stored last: the measurement above needs the previous time and position.
    time = clock;
    x = px;
    y = py;
}

Vec2 PointerHistory::throw_velocity(double window, double floor, float max_speed) const {
    if (samples.empty()) return {};
    const PointerSample& last = samples.back();
    const PointerSample* ref = nullptr;
    for (const PointerSample& s : samples) {
        const double age = last.time - s.time;
        // Oldest first, so the first match spans the longest time in the window. For samples at
        // 0.00, 0.05, 0.10 and 0.15 s and a 0.12 s window, that is 0.05.
        if (age > 0.0 && age <= window) {
            ref = &s;
            break;
        }
    }
    if (ref == nullptr) {
        for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
            if (it->time < last.time) {
                ref = &*it;
                break;
            }
        }
    }
    if (ref == nullptr) return {};
    const float span = static_cast<float>(std::max(last.time - ref->time, floor));
    Vec2 v{(last.x - ref->x) / span, (last.y - ref->y) / span};
    const float speed = std::hypot(v.x, v.y);
    // One factor for both axes keeps the direction.
    if (speed > max_speed) v = {v.x * max_speed / speed, v.y * max_speed / speed};
    return v;
}

}  // namespace tx
