// Routes over window tops: where a dinosaur can land on a surface, the launch of a jump onto
// another surface or of a leap at a window's side to climb it, and roaming to a nearby top.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

// The width a dinosaur needs to land on a span; none for a Pteranodon.
float landing_width(const Dino& d) {
    // The width 0 lets a Pteranodon pass the width tests in leap_to and roam on a span of any
    // size.
    return d.species == Species::Pteranodon ? 0.0f : 1.05f * body_length(d.growth, d.species);
}

// A Longneck past half its growth is kept to the ground; the other species may land anywhere.
bool may_land_on(const Dino& d, const Surface& s) {
    return !(d.species == Species::Longneck && d.growth > 0.5f && s.id != GROUND_ID);
}

}  // namespace

// Clamps the wanted point into each span, 14 in from the ends, and keeps the nearest result. With
// s->x 100, local_x 50 and spans 100..140 and 200..300, the wanted 150 becomes 126 or 214; 126 is
// nearer, so 26 is returned.
std::optional<float> landing_spot(std::span<const Surface> surfaces, std::uint64_t id, float local_x) {
    const Surface* s = nullptr;
    for (const Surface& c : surfaces)
        if (c.id == id) {
            s = &c;
            break;
        }
    if (s == nullptr || !s->seen || s->spans.empty()) return std::nullopt;
    const float want = s->x + local_x;
    std::optional<float> best;
    for (const Span& sp : s->spans) {
        // The max keeps the clamp's range in order on a span narrower than 28.
        const float a = sp.x0 + 14.0f, b = std::max(sp.x1 - 14.0f, a);
        const float at = tx::clampf(want, a, b);
        if (!best || std::fabs(at - want) < std::fabs(*best - want)) best = at;
    }
    return *best - s->x;
}

// Tries a direct jump onto the top first, then a leap at the window's side. On false the dinosaur
// is unchanged, so roam can simply try another place.
bool World::leap_to(Dino& d, std::uint64_t surface_id, float local_x) {
    if (d.jump_cooldown > 0.0f) return false;
    const Surface* s = find_surface(surface_id);
    if (s == nullptr || !s->seen) return false;
    const float target = s->x + local_x;
    if (!s->spans_contain(target)) return false;
    const auto span = span_holding(*s, target, 1.0f);
    if (!span || span->x1 - span->x0 < landing_width(d) || !may_land_on(d, *s) || s->id == d.surface) return false;
    const SpeciesTraits& t = traits(d.species);
    const float scale = size_scale(d.growth);
    // The height term is negative for a surface below the dinosaur, so only the sideways reach
    // limits a jump down.
    if (std::fabs(target - d.x) < 220.0f * scale + 130.0f && d.y - s->y < std::sqrt(scale) * t.jump_height + 25.0f) {
        const float dx = target - d.x, dy = s->y - d.y;
        const float time = std::min(std::sqrt(dx * dx + dy * dy) / 900.0f + 0.4f, 1.0f);
        d.vx = dx / time;
        // Solves dy = vy * time + gravity / 2 * time * time for the starting speed. Up is
        // negative, so the max limits how hard it jumps upward.
        d.vy = std::max((dy - t.gravity / 2.0f * time * time) / time, -760.0f);
        d.facing = tx::sign_of(d.vx);
        d.left_surface = d.surface;
        d.state = DinoState::Airborne;
        d.jump_cooldown = 1.6f;
        d.no_catch_secs = 0.25f;
        return true;
    }
    if (t.climb_speed <= 0.0f || !is_window_id(s->id)) return false;
    if (!(s->y <= d.y - 30.0f)) return false;
    // Also keeps the clamp below in order: its lower bound is 25 under the top, its upper bound 6
    // above the bottom.
    if (s->h - 6.0f < 25.0f) return false;
    // At scale 1 with d.y 800, a top at 500 and a height of 200, the range is 525..694, so the
    // wanted 760 becomes 694 and the rise is 106.
    const float grab = tx::clampf(d.y - 40.0f * scale, s->y + 25.0f, s->y + s->h - 6.0f);
    const float rise = d.y - grab;
    const float left = s->x - 3.0f, right = s->x + s->w + 3.0f;
    const bool left_first = std::fabs(left - d.x) <= std::fabs(right - d.x);
    // The nearer side comes first. The second number points outward from the window, so its
    // negative turns the dinosaur to face the wall.
    const float sides[2][2] = {{left_first ? left : right, left_first ? -1.0f : 1.0f},
                               {left_first ? right : left, left_first ? 1.0f : -1.0f}};
    for (const auto& side : sides) {
        const float sx = side[0];
        if (!(sx >= 10.0f && sx <= common.width - 10.0f) || !(std::fabs(sx - d.x) <= 540.0f) ||
            !(rise <= std::sqrt(scale) * t.climb_rise + 120.0f))
            continue;
        const float time = std::fabs(sx - d.x) / 800.0f + 0.4f;
        d.vx = (sx - d.x) / time;
        d.vy = (grab - d.y - t.gravity / 2.0f * time * time) / time;
        d.facing = -side[1];
        d.left_surface = d.surface;
        d.state = DinoState::Airborne;
        // The grab point is stored as a depth below the window's top, not as a screen height.
        d.climb = tx::WallClimb{s->id, side[1], grab - s->y, true};
        d.state_secs = time;
        d.jump_cooldown = 2.0f;
        d.no_catch_secs = 0.3f;
        climbs += 1;
        return true;
    }
    return false;
}

bool World::roam(Dino& d) {
    const SpeciesTraits& t = traits(d.species);
    for (std::uint8_t attempt = 0; attempt < t.roam_attempts; ++attempt) {
        // Each attempt draws a new random point; the filter admits tops of any height above the
        // dinosaur but less than 600 below it. leap_to has the final word on reach.
        const auto p = tx::random_ledge_point(std::span<const Surface>(common.surfaces), common.rng, 6.0f, 0.0f, [&](const Surface& s) {
            return !s.spans.empty() && s.id != d.surface && std::fabs(s.x + s.w / 2.0f - d.x) < 900.0f &&
                   s.y < d.y + 600.0f;
        });
        if (!p) continue;
        const Surface* s = find_surface(p->surface);
        const auto span = s != nullptr ? span_holding(*s, p->x, 1.0f) : std::nullopt;
        if (!span || span->x1 - span->x0 < landing_width(d)) continue;
        if (leap_to(d, p->surface, p->offset)) return true;
    }
    return false;
}

}  // namespace fernith
