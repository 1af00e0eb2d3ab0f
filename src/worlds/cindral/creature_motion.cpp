// How a creature leaves its pool and arrives on another: the salamander's leap onto a window's
// side and its climb, the hop both make and the drake's long flight, falling and being thrown,
// the landing rules, and the footing of a standing creature. Everything in the air is
// ballistic: a start velocity once, then gravity every frame until a landing rule applies.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/creatures.h"
#include "worlds/cindral/pools.h"

namespace cindral {

// With the block at zero it may land at once, even on the ledge it last jumped from.
void start_fall(Creature& c) {
    c.state = CreatureState::Airborne;
    c.vx = 0.0f;
    c.vy = 0.0f;
    c.reland_block = 0.0f;
}

// Sets the ledge and the place along it but not x and y. The caller places the creature, or
// find_footing does so in the next frame. The walk target is reset too, since the old one was
// measured from another pool.
void land(World& w, Creature& c, std::uint64_t ledge, float local_x) {
    c.ledge = ledge;
    c.local_x = local_x;
    c.walk_target = local_x;
    c.state = CreatureState::Idle;
    c.timer = 0.4f;
    c.vx = 0.0f;
    c.vy = 0.0f;
    c.flying = false;
    c.flight_target.reset();
    // The end of a visit or flight: it stays a while instead of choosing again after 0.4 seconds.
    if (c.travelling) {
        c.travelling = false;
        c.state = CreatureState::Rest;
        c.timer = 5.0f + 5.0f * w.common.rng.next_f32();
    }
}

// Aims at a spot on the window's side, from where climb_motion takes it to the top. Each refusal
// comes before the first change to the creature, so callers can try something else after a false.
bool World::jump_to_window(Creature& c, std::uint64_t id) {
    if (c.jump_cooldown > 0.0f) return false;
    const Surface* s = find_surface(id);
    if (s == nullptr || !is_window_id(s->id) || !s->seen) return false;
    const float left = s->x - 4.0f, right = s->x + s->w + 4.0f;
    const bool right_first = std::fabs(right - c.x) < std::fabs(left - c.x);
    const std::optional<float> g = grab_height(*s, c.y);
    if (!g) return false;
    // The side must lie at least 8 DIPs inside the screen and no more than 520 away. The nearer
    // side is tested first, then the other.
    const auto usable = [&](float e) { return e >= 8.0f && e <= common.width - 8.0f && std::fabs(e - c.x) <= 520.0f; };
    float edge = right_first ? right : left;
    float side = right_first ? 1.0f : -1.0f;
    if (!usable(edge)) {
        edge = right_first ? left : right;
        side = -side;
        if (!usable(edge)) return false;
    }
    // Up to 250 DIPs the leap takes 0.45 seconds, and each further 800 add one second: 410 away
    // gives 0.2 + 0.45 = 0.65.
    const float t = std::max(std::fabs(edge - c.x) - 250.0f, 0.0f) / 800.0f + 0.45f;
    c.vx = (edge - c.x) / t;
    c.vy = tx::leap_vy(*g - c.y, SALAMANDER_GRAVITY, t);
    c.heading = -side;  // it faces the window
    c.prev_ledge = c.ledge;
    c.state = CreatureState::Airborne;
    // The depth is the distance below the window's top edge, which climb_motion counts down to
    // zero. The flag sends air_motion down its leap branch.
    c.climb = tx::WallClimb{id, side, *g - s->y, true};
    // air_motion counts this down during the leap, so it must be the same time that the velocity
    // was worked out for.
    c.timer = t;
    c.jump_cooldown = 2.0f;
    c.reland_block = 0.3f;
    return true;
}

// Chooses a start velocity that brings the creature to the point in a set time. The salamander
// only hops; the drake hops when close and flies when far or high. A refusal leaves the creature
// unchanged.
bool World::jump_to_point(Creature& c, std::uint64_t id, float local_x) {
    if (c.jump_cooldown > 0.0f) return false;
    const Surface* s = find_surface(id);
    if (s == nullptr || !s->seen || s->spans.empty()) return false;
    const float tx_ = s->x + local_x, ty = s->y;
    if (!on_spans(*s, tx_)) return false;
    // y grows downwards, so a positive rise means that the target is higher. Jumps down have a
    // negative rise and are limited only by the sideways distance.
    const float dx = tx_ - c.x, rise = c.y - ty;
    const bool drake = c.kind == CreatureKind::Drake;
    if (drake ? !(std::fabs(dx) < 1500.0f && rise < 700.0f) : !(std::fabs(dx) < 460.0f && rise < 150.0f)) return false;
    const bool flight = drake && (std::fabs(dx) > 460.0f || rise > 150.0f);
    // The 0.3 must match the factor air_motion applies while flying, or the arc misses its target.
    const float g = gravity(c) * (flight ? 0.3f : 1.0f);
    const float distance = std::hypot(dx, rise);
    // A hop over 390 DIPs takes 0.64 seconds and a flight over 520 takes 1.6. The caps are 0.8 and
    // 1.9.
    const float t = flight ? std::min(distance / 520.0f + 0.6f, 1.9f) : std::min(distance / 1300.0f + 0.34f, 0.8f);
    c.vx = dx / t;
    // Solves ty = y + vy * t + g * t * t / 2 for vy. The bound limits the upward speed, so a jump
    // that would need more falls short of its point.
    c.vy = std::max((ty - c.y - 0.5f * g * t * t) / t, -1100.0f);
    c.flying = flight;
    c.flight_target = flight ? std::optional<FlightTarget>(FlightTarget{id, local_x}) : std::nullopt;
    c.air_time = 0.0f;
    if (std::fabs(c.vx) > 5.0f) c.heading = sign_of(c.vx);
    c.prev_ledge = c.ledge;
    c.state = CreatureState::Airborne;
    c.jump_cooldown = 1.2f;
    c.reland_block = 0.25f;
    return true;
}

// Returns the shared scratch list, which the next call clears and fills again. Copy what must
// outlast that.
const std::vector<std::uint64_t>& World::reachable_surfaces(const Creature& c) {
    scratch.ids.clear();
    for (const Surface& s : common.surfaces)
        if (is_reachable_window(s, c.x, c.y, common.width)) scratch.ids.push_back(s.id);
    return scratch.ids;
}

void air_motion(World& w, Creature& c, float dt) {
    const bool drake = c.kind == CreatureKind::Drake;
    // A flight keeps the light gravity throughout. Outside a flight the drake falls at 0.55 of its
    // gravity, though it rises at full.
    const float f = c.flying ? 0.3f : (drake && c.vy > 0.0f ? 0.55f : 1.0f);
    c.vy += gravity(c) * dt * f;
    if (drake && !c.flying && c.vy > 0.0f) c.vy = std::min(c.vy, 260.0f);  // it glides down
    c.walk_phase = tx::advance_phase(c.walk_phase, 6.0f * dt, WALK_PERIOD);
    c.reland_block -= dt;

    // A leap at a window's side ignores the pools on its way, so none of the landing rules below
    // apply to it.
    if (c.climb && c.climb->leaping) {
        c.timer -= dt;
        if (tx::leap_at_side(*c.climb, c, c.timer, dt)) c.state = CreatureState::Climb;
        return;
    }

    // The landing test compares the heights before and after the step, so a fast fall can't skip a
    // pool between two frames.
    const float y_before = c.y;
    tx::fly_between_sides(c, dt, w.common.width);
    if (c.vy < 0.0f && c.y < 10.0f) c.vy = 0.0f;
    if (std::fabs(c.vx) > 8.0f) c.heading = sign_of(c.vx);
    c.air_time = tx::count_up(c.air_time, dt);

    if (c.flying) {
        // Looked up each frame because the target window can move, be covered or close during the
        // flight.
        const Surface* s = c.flight_target ? w.find_surface(c.flight_target->target_ledge) : nullptr;
        const float tx_ = s != nullptr ? s->x + c.flight_target->target_x : 0.0f;
        if (s == nullptr || !s->seen || !on_spans(*s, tx_)) {
            c.flying = false;  // the target went: it falls
            c.flight_target.reset();
        } else if (std::fabs(c.x - tx_) < 18.0f && std::fabs(c.y - s->y) < 28.0f) {
            const float ty = s->y;
            // land clears flight_target, so the target's place was read before. It doesn't set x
            // and y, which is why they follow here.
            land(w, c, s->id, c.flight_target->target_x);
            c.x = tx_;
            c.y = ty;
            w.spawn_ember_maybe(tx_, ty);
            return;
        }
        // Planned flights last 1.9 seconds at most. One that still hasn't arrived after 3.5 drops
        // and can land on whatever pool it crosses.
        if (c.air_time > 3.5f) {
            c.flying = false;
            c.flight_target.reset();
        }
    }

    // Only a falling creature lands, so a hop can rise through the pool above it. One in flight
    // passes over the pools until it reaches its target.
    if (!c.flying && c.vy > 0.0f) {
        // Skips the ledge it has just left while the block runs, or it would land where it
        // started.
        const auto keep = [&](const Surface& s) { return !(c.reland_block > 0.0f && s.id == c.prev_ledge); };
        if (const Surface* s = tx::crossed_surface(std::span<const Surface>(w.common.surfaces), c.x, y_before, c.y, 5.0f,
                                                   tx::CrossRule::Topmost, keep)) {
            land(w, c, s->id, c.x - s->x);
            w.spawn_ember_maybe(c.x, c.y);
            return;
        }
    }

    if (c.y > w.common.height + 40.0f) {
        // Fallen out below the screen: back on the floor, or waiting there until the floor shows.
        const auto p = random_ledge_point(w, [](const Surface& s) { return !is_window_id(s.id); });
        if (!p) {
            // Held at the limit with no speed, it sinks past it again in the next frame, so the
            // search for a floor is repeated until one is found.
            c.y = w.common.height + 40.0f;
            c.vy = 0.0f;
            return;
        }
        c.ledge = p->window_id;
        c.local_x = p->local_x;
        c.state = CreatureState::Idle;
        c.vx = 0.0f;
        c.vy = 0.0f;
        c.flying = false;
        c.flight_target.reset();
        c.climb.reset();
        if (const Surface* s = w.find_surface(p->window_id); s != nullptr && on_spans(*s, s->x + p->local_x)) {
            c.x = s->x + p->local_x;
            c.y = s->y;
        }
    }
}

// Needs c.climb to be set, which update_creature checks before the call.
void climb_motion(World& w, Creature& c, float dt) {
    tx::WallClimb& cl = *c.climb;
    const Surface* s = w.find_surface(cl.window);
    // This check has to turn down a missing window, because the lines below read *s freely.
    if (!tx::holds_climber(s, 700.0f)) {
        // Shaken off: it falls with a little hop away.
        c.climb.reset();
        c.state = CreatureState::Airborne;
        c.vx = 0.0f;
        c.vy = -80.0f;
        c.reland_block = 0.0f;
        c.mood = Mood::Startled;
        c.mood_time = 1.0f;
        return;
    }
    // At 78 DIPs a second a grip 390 below the top takes five seconds.
    cl.depth -= 78.0f * dt;
    c.walk_phase = tx::advance_phase(c.walk_phase, 14.0f * dt, WALK_PERIOD);
    c.heading = -cl.side;
    const bool left = cl.side < 0.0f;
    const Vec2 at = tx::cling_point(*s, cl, 3.0f);
    c.x = at.x;
    c.y = at.y;
    if (cl.depth > 0.0f) return;
    // At the top.
    const float local_x = left ? 12.0f : s->w - 12.0f;
    // cl refers into c.climb and must not be read from here on.
    c.climb.reset();
    c.ledge = s->id;
    c.local_x = local_x;
    c.walk_target = local_x;
    c.state = CreatureState::Idle;
    c.timer = 1.0f;
    if (c.travelling) {
        c.travelling = false;
        c.state = CreatureState::Rest;
        c.timer = 5.0f + 5.0f * w.common.rng.next_f32();
    }
    if (on_spans(*s, s->x + local_x)) {
        c.x = s->x + local_x;
        c.y = s->y;
    } else {
        // The corner is covered, so it falls instead of idling or resting there.
        c.state = CreatureState::Airborne;
    }
}

// The ledge and local_x are what counts and x and y follow from them, which is how a creature
// rides along with its window. On an empty result the fall has already begun and the caller must
// end the frame.
std::optional<Footing> find_footing(const World& w, Creature& c) {
    const Surface* s = w.find_surface(c.ledge);
    const float x = s != nullptr ? s->x + c.local_x : 0.0f;
    if (s == nullptr || !s->seen || s->spans.empty() || !on_spans(*s, x, 1.0f)) {
        start_fall(c);
        return std::nullopt;
    }
    c.x = x;
    c.y = s->y;
    Footing at;
    at.pool = s;
    at.level = pool_brightness(w, *s);
    // The bounds come from the one visible piece under the creature, so the walks clamped to them
    // don't cross a covered gap.
    for (const Span& sp : s->spans) {
        if (sp.x0 - 1.0f <= x && x <= sp.x1 + 1.0f) {
            at.lo = sp.x0;
            at.hi = sp.x1;
            break;
        }
    }
    return at;
}

// The result uses the distance before the step: with a gap of 50, a step of 5 and a reach of 48 it
// is still false, and true in the next frame. Within 2 DIPs it neither moves nor changes state.
bool run_to(Creature& c, const Footing& at, float x, float speed, float dt, float reach) {
    const float gap = std::fabs(x - c.x);
    if (gap > 2.0f) {
        c.heading = sign_of(x - c.x);
        const float next = clamp_or_middle(c.x + c.heading * std::min(speed * dt, gap), at.lo + 6.0f, at.hi - 6.0f);
        c.local_x += next - c.x;
        c.x = next;
        c.state = CreatureState::Run;
    }
    return gap < reach;
}

}  // namespace cindral
