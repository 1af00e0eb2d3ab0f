// The pointer: a press grabs a ninja (or pokes a peeking mask), a drag carries it, a release
// pokes it or throws it; and whether a press at a point would take anything.
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

bool grabbable(const Ninja& n, float x, float y) {
    if (state_has(n.state, UNSEEN)) return false;
    return std::fabs(x - n.pos.x) < 24.0f && n.pos.y - 52.0f < y && y < n.pos.y + 10.0f;
}

// The window's top edge, not the face's drawn position, so a mask still rising is a target.
bool pokeable(const World& w, const Mask& m, float x, float y) {
    const Surface* s = w.find_seen_surface(m.surface);
    return s != nullptr && m.poke == 0.0f && std::fabs(s->x + m.x - x) < 24.0f && std::fabs(y - s->y) < 36.0f;
}

}  // namespace

bool World::pointer_down(float x, float y) {
    // A press while still carrying means the release was lost: the carried ninja drops first,
    // instead of hanging in the air for good.
    if (common.hold.kind == Hold::Ninja) {
        if (Ninja* n = find_ninja(static_cast<std::uint32_t>(common.hold.id))) {
            n->enter(NinjaState::Airborne, 0.0f, 99.0f);
            n->vel = {};
            n->spin_rate = 0.0f;
            n->walk_target.reset();
        }
        common.hold.clear();
    }
    for (Ninja& n : ninjas) {
        if (!grabbable(n, x, y)) continue;
        if (n.state == NinjaState::Startled) burst_sparks(n.pos.x, n.pos.y - 16.0f, 10, 1.0f);
        if (n.state == NinjaState::StagedDuel) leave_staged(n);
        n.state = NinjaState::Held;
        n.throw_count = 0.0f;
        n.leap_plan.reset();
        // Carried, it is no longer running: no trail of afterimages, no headband tails at a run.
        n.walk_speed = 0.0f;
        n.grab_target = {x, y};
        n.state_time = 0.0f;
        n.spin = 0.0f;
        n.spin_rate = 0.0f;
        n.held_time = 0.0f;
        n.alert = 0.6f;
        common.hold = {Hold::Ninja, n.id};
        return true;
    }
    for (Mask& m : masks) {
        if (!pokeable(*this, m, x, y)) continue;
        m.poke = 0.001f;
        puff_smoke(x, y - 4.0f, 8, 1.0f, false);
        return true;
    }
    return false;
}

void World::pointer_move(float x, float y) {
    if (common.hold.kind != Hold::Ninja) return;
    if (Ninja* n = find_ninja(static_cast<std::uint32_t>(common.hold.id))) n->grab_target = {x, y};
}

void World::pointer_up(float x, float) {
    const tx::PointerHold<Hold> was = common.hold;
    common.hold.clear();
    if (was.kind != Hold::Ninja) return;
    Ninja* n = find_ninja(static_cast<std::uint32_t>(was.id));
    if (n == nullptr) return;
    const Vec2 v = common.pointer.velocity;
    if (n->held_time < 0.3f && std::fabs(x - n->pos.x) < 20.0f && tx::length(v) < 60.0f) {
        // A short click without a drag: a poke, and a hop.
        n->enter_fright(NinjaState::Hit, 0.0f, 0.5f);
        n->alert = 1.0f;
        n->vel.y = -260.0f;
        return;
    }
    n->startle_guard = std::max(n->startle_guard, 4.0f);
    n->enter(NinjaState::Airborne, 0.0f, 99.0f);
    n->vel = {tx::clampf(0.8f * v.x, -900.0f, 900.0f), tx::clampf(0.8f * v.y, -1000.0f, 700.0f)};
    if (std::fabs(n->vel.x) > 20.0f) n->facing = sign_of(n->vel.x);
    n->spin = 0.0f;
    n->spin_rate = ((std::fabs(n->vel.y) + std::fabs(n->vel.x)) / 260.0f + 5.0f) * n->facing;
    n->walk_target.reset();
}

bool World::hit_test(float x, float y) const {
    if (!common.hold.empty()) return true;
    for (const Ninja& n : ninjas)
        if (grabbable(n, x, y)) return true;
    for (const Mask& m : masks)
        if (pokeable(*this, m, x, y)) return true;
    return false;
}

}  // namespace petalune
