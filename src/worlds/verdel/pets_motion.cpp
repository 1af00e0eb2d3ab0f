// How one pet moves: its frame (timers, being carried, flight and landing, climbing a window's
// side, standing on a surface that moves or vanishes, the walk) and the travel operations that
// plan walks, jumps and climbs between surfaces.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/verdel/ball.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

float energy_rate(PetState s) {
    switch (s) {
    case PetState::Stand:
    case PetState::Sit:
    case PetState::Sleep:
    case PetState::Eat: return 0.06f;
    case PetState::Run: return -0.02f;
    case PetState::Walk:
    case PetState::Fly:
    case PetState::Crouch:
    case PetState::Stalk:
    case PetState::Carried:
    case PetState::Scuffle:
    case PetState::Activity:
    case PetState::Climb:
    case PetState::Settle:
    case PetState::Wake: return -0.004f;
    }
    return 0.0f;
}

// Whether rel_x (relative) is a point of the seen surface where a pet can stand.
bool standable(const Surface& s, float rel_x) {
    return s.seen && rel_x >= 0.0f && rel_x <= s.w && s.spans_contain(s.x + rel_x);
}

// A pet that lost its footing or fell off the screen gets a new point on the floor.
std::optional<SurfacePoint> floor_point(World& w) { return random_ledge_point(w, is_floor); }

void fly(World& w, Pet& p, float dt) {
    p.leg_phase = tx::advance_phase(p.leg_phase, 6.0f * dt);
    p.origin_ignore -= dt;
    p.vy += PET_GRAVITY * dt;
    const float old_y = p.y;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    if (p.x < 8.0f || p.x > w.common.width - 8.0f) {
        p.vx = -0.3f * p.vx;
        p.x = tx::clampf(p.x, 8.0f, w.common.width - 8.0f);
    }
    if (p.vy < 0.0f && p.y < 10.0f) p.vy = 0.0f;
    if (p.climb_mode == ClimbMode::FlyingToSide) {
        p.timer -= dt;
        if (p.timer <= 0.0f) {
            p.climb_mode = ClimbMode::Climbing;
            p.state = PetState::Climb;
            p.vx = 0.0f;
            p.vy = 0.0f;
        }
        return;
    }
    if (!p.carrying) catch_ball(w, p);
    if (p.vy > 0.0f) {
        // Not back onto the surface it just leapt from while that is held back.
        const Surface* landing = tx::crossed_surface(std::span<const Surface>(w.common.surfaces), p.x, old_y, p.y, 0.5f,
                                                     tx::CrossRule::Topmost, [&](const Surface& s) {
                                                         return !(p.origin_ignore > 0.0f && s.id == p.origin);
                                                     });
        if (landing != nullptr) {
            p.surface = landing->id;
            p.rel_x = p.goal_x = p.x - landing->x;
            p.y = landing->y;
            p.state = PetState::Stand;
            p.timer = 0.4f;
            p.vx = 0.0f;
            p.vy = 0.0f;
            return;
        }
    }
    if (p.y > w.common.height + 40.0f) {
        p.placed = false;
        if (const auto at = floor_point(w)) {
            p.surface = at->surface;
            p.rel_x = at->offset;
            p.state = PetState::Stand;
            p.placed = true;
            p.carrying = false;
        } else {
            // No floor to come back to (a maximised window covers the whole ground line): it
            // waits just below the screen instead of falling on for hours.
            p.y = w.common.height + 41.0f;
            p.vx = 0.0f;
            p.vy = 0.0f;
        }
    }
}

void let_go_of_side(Pet& p, const Surface* s) {
    p.climb_mode = ClimbMode::None;
    p.state = PetState::Fly;
    p.vx = s != nullptr && s->seen ? 0.5f * s->velocity.x : 0.0f;
    p.vy = -100.0f;
    show(p, Expression::Exclaim, 1.0f);
    p.origin_ignore = 0.0f;
}

void climb(World& w, Pet& p, float dt) {
    if (p.climb_mode == ClimbMode::None) {
        p.state = PetState::Fly;
        return;
    }
    const Surface* s = w.find_surface(p.climb_surface);
    if (s == nullptr || !s->seen || std::hypot(s->velocity.x, s->velocity.y) >= 600.0f) {
        let_go_of_side(p, s);
        return;
    }
    const bool left = p.climb_side < 0.0f;
    p.leg_phase = tx::advance_phase(p.leg_phase, 14.0f * dt);
    p.facing = -p.climb_side;
    p.x = left ? s->x - 4.0f : s->x + s->w + 4.0f;
    p.climb_height -= pet_traits(p.kind).climb_speed * p.speed_factor * dt;
    p.y = s->y + std::max(p.climb_height, 0.0f);
    p.tail_rate = 6.0f;
    if (p.climb_height > 0.0f) return;
    p.climb_mode = ClimbMode::None;
    p.surface = s->id;
    p.rel_x = p.goal_x = left ? 8.0f : s->w - 8.0f;
    p.state = PetState::Stand;
    p.timer = 0.6f;
    if (p.kind == PetKind::Cat && !w.race) {
        p.state = PetState::Sit;
        p.timer = 6.0f + 8.0f * w.common.rng.next_f32();
    }
    if (!s->spans_contain(s->x + p.rel_x)) p.state = PetState::Fly;
}

// Walk, Run and Stalk: a step toward goal_x along the surface.
void walk_step(World& w, Pet& p, const Surface& s, float dt) {
    if (p.state != PetState::Walk && p.state != PetState::Run && p.state != PetState::Stalk) return;
    float speed = p.state == PetState::Walk ? 42.0f : p.state == PetState::Stalk ? 24.0f : pet_traits(p.kind).run_speed;
    speed *= p.speed_factor;
    if (w.race && p.kind == PetKind::Dog) speed *= 1.15f;
    const float dist = std::fabs(p.goal_x - p.rel_x);
    if (dist < 2.0f) {
        if (p.pending_activity != PetActivity::None) {
            start_activity(p, p.pending_activity);
        } else if (p.state != PetState::Stalk) {
            p.state = PetState::Stand;
            p.timer = std::max(p.timer, 0.6f);
        }
        return;
    }
    p.facing = p.goal_x >= p.rel_x ? 1.0f : -1.0f;
    const float n = p.rel_x + p.facing * std::min(speed * dt, dist);
    for (const PetHome& h : w.homes) {
        if (h.kind == p.kind || h.surface != s.id || !s.spans_contain(s.x + h.x)) continue;
        const bool crosses = (p.rel_x < h.x) != (n < h.x);
        const bool nearer = std::fabs(n - h.x) < std::fabs(p.rel_x - h.x) && std::fabs(n - h.x) < h.half_width + 8.0f;
        if (!crosses && !nearer) continue;
        p.state = PetState::Sit;
        p.timer = 1.5f;
        if (p.expression == Expression::None && w.common.rng.next_f32() < 0.3f) show(p, Expression::Question, 1.2f);
        return;
    }
    if (s.spans_contain(s.x + n)) {
        p.rel_x = n;
        p.leg_phase = tx::advance_phase(p.leg_phase, 0.22f * speed * dt);
    } else if (standable(s, p.goal_x) && std::fabs(s.x + p.goal_x - p.x) <= 420.0f && p.jump_cooldown <= 0.0f) {
        Pet::jump_arc(w, p, s.id, p.goal_x);
    } else {
        p.state = PetState::Stand;
    }
    p.x = s.x + p.rel_x;
    p.y = s.y;
}

// Every state that stands on a surface: follow it, fall off it, or decide and walk.
void on_surface(World& w, Pet& p, float dt) {
    Surface* s = w.find_surface(p.surface);
    if (s == nullptr || !s->seen) {
        p.state = PetState::Fly;
        p.vx = 0.0f;
        p.vy = 0.0f;
        return;
    }
    if (std::hypot(s->velocity.x, s->velocity.y) > 900.0f) {
        p.state = PetState::Fly;
        p.vx = 0.5f * s->velocity.x;
        p.vy = 0.3f * s->velocity.y - 250.0f;
        show(p, Expression::Exclaim, 1.0f);
        p.origin_ignore = 0.0f;
        return;
    }
    if (standable(*s, p.rel_x)) {
        p.x = s->x + p.rel_x;
        p.y = s->y;
        p.placed = true;
        p.energy = tx::clampf(p.energy + energy_rate(p.state) * dt, 0.0f, 1.0f);
        // The decisions read the surface in place: none of them changes it, so this is the same
        // as deciding on a copy.
        if (Pet::decide(w, p, *s, dt) != Outcome::EndFrame) walk_step(w, p, *s, dt);
        return;
    }
    // A window now covers the stretch it stood on.
    const auto at = floor_point(w);
    if (!at) {
        p.placed = false;
        return;
    }
    if (p.surface != GROUND_ID) {
        Pet::jump_arc(w, p, at->surface, at->offset);
    } else {
        p.surface = at->surface;
        p.rel_x = p.goal_x = at->offset;
    }
}

}  // namespace

bool same_span(const Surface& s, float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    for (const Span& sp : s.spans) {
        if (sp.x0 <= lo && hi <= sp.x1) return true;
    }
    return false;
}

bool reachable(const Pet& p, const Surface& s, float x) {
    return s.seen && x >= s.x + 4.0f && x <= s.x + s.w - 4.0f && same_span(s, p.x, x);
}

std::span<const std::uint64_t> jump_targets(World& world, const Pet& p) {
    climb_candidates(world, p, world.scratch.climbable);
    return world.scratch.climbable;
}

void Pet::update(World& w, Pet& p, float dt) {
    p.tail_phase = tx::advance_phase(p.tail_phase, dt * p.tail_rate);
    p.winner_timer = std::max(p.winner_timer - dt, 0.0f);
    p.fetch_cooldown = std::max(p.fetch_cooldown - dt, 0.0f);
    p.ball_wait -= dt;
    p.jump_cooldown -= dt;
    p.expression_timer -= dt;
    if (p.expression_timer <= 0.0f) p.expression = Expression::None;
    if (p.held) {
        p.state = PetState::Carried;
        p.leg_phase = tx::advance_phase(p.leg_phase, 9.0f * dt);
        p.placed = true;
        p.tail_rate = 10.0f;
        return;
    }
    if (p.state == PetState::Carried) p.state = PetState::Fly;
    switch (p.state) {
    case PetState::Fly: fly(w, p, dt); break;
    case PetState::Scuffle: break;  // the game moves it
    case PetState::Climb: climb(w, p, dt); break;
    case PetState::Carried:  // made Fly above
    case PetState::Stand:
    case PetState::Walk:
    case PetState::Run:
    case PetState::Sit:
    case PetState::Sleep:
    case PetState::Crouch:
    case PetState::Stalk:
    case PetState::Eat:
    case PetState::Activity:
    case PetState::Settle:
    case PetState::Wake: on_surface(w, p, dt); break;
    }
    if (p.carrying) hold_ball_in_mouth(w, p);
}

WalkResult Pet::walk_to_target(World& w, Pet& p, Surface& s) {
    if (!p.target) return WalkResult::NoTarget;
    const PetTarget t = *p.target;
    if (t.surface != p.surface) {
        if (Pet::go_to(w, p, t.surface, t.x)) return WalkResult::Jumped;
        if (p.jump_cooldown <= 0.0f) p.target.reset();
        return WalkResult::Walking;
    }
    const float tx_abs = s.x + t.x;
    if (!standable(s, t.x) || !same_span(s, p.x, tx_abs)) {
        p.target.reset();
        return WalkResult::Walking;
    }
    if (std::fabs(tx_abs - p.x) >= 4.0f) {
        p.goal_x = t.x;
        p.state = PetState::Walk;
        return WalkResult::Walking;
    }
    p.target.reset();
    if (p.sleep_on_arrival) {
        p.state = PetState::Settle;
        p.timer = 1.3f;
    } else if (p.pending_activity != PetActivity::None) {
        start_activity(p, p.pending_activity);
    } else {
        start_activity(p, PetActivity::Sniff);
    }
    return WalkResult::Walking;
}

bool Pet::go_to(World& w, Pet& p, std::uint64_t id, float rel_x) {
    if (p.jump_cooldown > 0.0f) return false;
    const Surface* target = w.find_surface(id);
    if (target == nullptr || target->spans.empty() || !standable(*target, rel_x)) return false;
    const float tx_abs = target->x + rel_x, ty = target->y;
    if (std::fabs(tx_abs - p.x) < 420.0f && p.y - ty < 260.0f) {
        Pet::jump_arc(w, p, id, rel_x);
        return true;
    }
    // A stepping stone within 400 DIPs that brings the pet more than 25 DIPs closer.
    const Surface* best = nullptr;
    float best_stone = 0.0f, best_cost = 0.0f;
    const float gain = 0.5f * std::fabs(p.y - ty) + std::fabs(p.x - tx_abs) - 25.0f;
    for (const Surface& c : w.common.surfaces) {
        if (!c.seen || !(p.y - c.y < 250.0f)) continue;
        for (const Span& sp : c.spans) {
            const float a0 = std::max(sp.x0, c.x + 8.0f), a1 = std::min(sp.x1, c.x + c.w - 8.0f);
            if (!(a1 - a0 >= 12.0f)) continue;
            const float lo = std::max(a0, p.x - 400.0f), hi = std::min(a1, p.x + 400.0f);
            if (!(lo <= hi)) continue;
            const float stone = tx::clampf(tx_abs, lo, hi);
            if (c.id == p.surface && std::fabs(stone - p.x) < 20.0f) continue;
            const float cost = std::fabs(stone - tx_abs) + 0.5f * std::fabs(c.y - ty);
            if (!(gain > cost)) continue;
            if (best == nullptr || cost < best_cost) {
                best = &c;
                best_stone = stone;
                best_cost = cost;
            }
        }
    }
    if (best != nullptr) {
        Pet::jump_arc(w, p, best->id, best_stone - best->x);
        return true;
    }
    return Pet::jump_to_window(w, p, id);
}

void Pet::jump_arc(World& w, Pet& p, std::uint64_t id, float rel_x) {
    const Surface* s = w.find_surface(id);
    if (s == nullptr || !standable(*s, rel_x)) return;
    const float dx = s->x + rel_x - p.x, dy = s->y - p.y;
    const float t = tx::clampf(std::max(-dy, 0.0f) / 500.0f + std::fabs(dx) / 600.0f + 0.35f, 0.4f, 0.95f);
    p.vx = dx / t;
    p.vy = (dy - 450.0f * t * t) / t;
    p.origin = p.surface;
    p.origin_ignore = id == p.surface ? 0.0f : 0.9f * std::fabs(dx) / std::max(std::fabs(p.vx), 1.0f);
    p.facing = p.vx >= 0.0f ? 1.0f : -1.0f;
    p.state = PetState::Fly;
    p.jump_cooldown = 1.5f;
}

void Pet::launch(Pet& p, float x, float y, float t) {
    const float vx = (x - p.x) / t;
    const float vy = std::max(((y - p.y) - 450.0f * t * t) / t, -700.0f);
    leap(p, vx, vy);
    p.jump_cooldown = 1.0f;
}

bool Pet::jump_to_window(World& w, Pet& p, std::uint64_t id) {
    if (id == GROUND_ID || id == RESERVED_ID) return false;
    const Surface* s = w.find_surface(id);
    if (s == nullptr || !s->seen || s->spans.empty() || s->y > p.y - 20.0f) return false;
    const float left = s->x - 4.0f, right = s->x + s->w + 4.0f;
    const bool near_left = std::fabs(left - p.x) <= std::fabs(right - p.x);
    const std::optional<float> start = climb_start(*s, p.y);
    if (!start) return false;
    const float c = *start;
    auto usable = [&](float side) { return climb_side_usable(w, side, p.x); };
    float side_x = 0.0f, side = 0.0f;
    if (usable(near_left ? left : right)) {
        side_x = near_left ? left : right;
        side = near_left ? -1.0f : 1.0f;
    } else if (usable(near_left ? right : left)) {
        side_x = near_left ? right : left;
        side = near_left ? 1.0f : -1.0f;
    } else {
        return false;
    }
    const float t = std::max(std::fabs(side_x - p.x) - 250.0f, 0.0f) / 800.0f + 0.45f;
    Pet::launch(p, side_x, c, t);
    p.climb_surface = id;
    p.climb_side = side;
    p.climb_height = c - s->y;
    p.climb_mode = ClimbMode::FlyingToSide;
    p.timer = t;
    p.jump_cooldown = 1.5f;
    return true;
}

}  // namespace verdel
