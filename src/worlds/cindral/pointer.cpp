// The pointer: the free cursor's sample, the press that takes the fireball or a creature, the
// carry and the throw, the poke; and the motion of the three play objects (the marshmallow on
// its stick, the fireball flying, bouncing and rolling, the gem falling and resting).
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/world.h"

namespace cindral {

namespace {

// Lets the user grab, carry, throw and poke, and moves the loose play objects each step. A press
// records what is held in common.hold, moves carry it, and the release turns the cursor's recent
// path into a throw. drag_moves, set to zero by the press, tells a poke from a carry. A released
// fireball is taken over by fireball_motion. Objects at rest keep a window id and an offset from
// its left edge, so they travel with the window.
bool fireball_reach(const Fireball& f, float x, float y) { return std::hypot(x - f.x, y - f.y) < f.radius + 7.0f; }

// The box a press on a creature must fall in, about its body over its feet.
bool creature_box(const Creature& c, float x, float y) {
    // An inactive creature cannot be taken. For feet at (100, 500) the box runs from 80 to 120
    // across and from 464 to 506 down, edges excluded.
    return c.active && std::fabs(c.x - x) < 20.0f && c.y - 36.0f < y && y < c.y + 6.0f;
}

// Where boxes overlap, the creature earlier in the list wins.
std::optional<std::size_t> creature_at(const World& w, float x, float y) {
    for (std::size_t i = 0; i < w.creatures.size(); ++i)
        if (creature_box(w.creatures[i], x, y)) return i;
    return std::nullopt;
}

}  // namespace

// Makes the same two tests as pointer_down, so it is true just where a press would take something.
// Change both together.
bool World::hit_test(float x, float y) const {
    return (fireball && fireball_reach(*fireball, x, y)) || creature_at(*this, x, y).has_value();
}

bool World::holds_something() const {
    switch (common.hold.kind) {
        case Hold::None: return false;
        // The hold keeps an index, which may outlast the creature when the list shrinks, so it is
        // checked again here and wherever it is used.
        case Hold::Creature: return common.hold.id < creatures.size();
        case Hold::Fireball: return fireball.has_value();
    }
    return false;
}

bool World::pointer_down(float x, float y) {
    // Tested before the creatures, so a fireball lying in front of one is what gets taken.
    if (fireball && fireball_reach(*fireball, x, y)) {
        Fireball& f = *fireball;
        f.held = true;
        // Cuts a resting ball loose from its pool, so that on release it flies instead of snapping
        // back there.
        f.state = FireballState::Flying;
        f.vx = 0.0f;
        f.vy = 0.0f;
        common.hold = tx::PointerHold<Hold>{Hold::Fireball, 0};
        drag_moves = 0.0f;
        cursor_history.start(common.clock, x, y);
        return true;
    }
    if (const auto i = creature_at(*this, x, y)) {
        // The history stays as it is: empty since the last release.
        common.hold = tx::PointerHold<Hold>{Hold::Creature, *i};
        drag_moves = 0.0f;
        return true;
    }
    return false;
}

void World::pointer_move(float x, float y) {
    // The release counts too, as pointer_up calls this method. Press, one move, release makes 2
    // and stays a poke; a second move makes it 3, a throw.
    drag_moves += 1.0f;
    common.pointer.sample(x, y, true, common.clock, ROW.hover, tx::SampleKind::Move);
    cursor_history.add(common.clock, x, y);
    switch (common.hold.kind) {
        case Hold::None: break;
        case Hold::Creature:
            // Carried only from the third move on, so that a quick click stays a poke.
            if (common.hold.id < creatures.size() && drag_moves > 2.0f) {
                Creature& c = creatures[common.hold.id];
                c.held = true;
                c.x = x;
                // c.y is at the feet, so this hangs the body around the pointer.
                c.y = y + 14.0f;
                c.alert = 0.0f;
            }
            break;
        case Hold::Fireball:
            if (fireball) {
                Fireball& f = *fireball;
                // Distance over radius is the angle a rolling ball turns through. The lower limit
                // of 1 keeps a tiny radius from blowing it up.
                f.spin = tx::advance_phase(f.spin, (x - f.x) / std::max(f.radius, 1.0f));
                f.x = x;
                f.y = y;
            }
            break;
    }
}

void World::pointer_up(float x, float y) {
    // First brings the held thing and the history up to the release point, so the throw is
    // measured to where the button came up.
    pointer_move(x, y);
    // Must be read before the history is cleared on the next line.
    const Vec2 v = cursor_history.throw_velocity(0.12, 1.0 / 120.0, 1500.0f);
    cursor_history.clear();
    const tx::PointerHold<Hold> was = common.hold;
    common.hold.clear();
    switch (was.kind) {
        case Hold::None: break;
        case Hold::Creature: {
            if (was.id >= creatures.size()) break;
            Creature& c = creatures[was.id];
            if (drag_moves > 2.0f) {
                // Thrown: it may land anywhere, and no flight or climb of before goes on.
                c.held = false;
                c.state = CreatureState::Airborne;
                // Limited first and then halved, so a creature leaves at 300 at most on each axis:
                // 1000 becomes 600, then 300. The fireball below takes the full speed.
                c.vx = tx::clampf(v.x, -600.0f, 600.0f) * 0.5f;
                c.vy = tx::clampf(v.y, -600.0f, 600.0f) * 0.5f;
                c.prev_ledge = NO_LEDGE;
                c.reland_block = 0.0f;
                c.flying = false;
                c.flight_target.reset();
                c.climb.reset();
            } else {
                c.mood = Mood::Happy;
                c.mood_time = 2.0f;
                c.glow = 1.0f;
                // A poke wakes a sleeper; any other state goes on undisturbed.
                if (c.state == CreatureState::Sleep) {
                    c.state = CreatureState::Idle;
                    c.timer = 0.5f;
                }
            }
            break;
        }
        case Hold::Fireball:
            if (fireball) {
                fireball->held = false;
                fireball->vx = v.x;
                fireball->vy = v.y;
                fireball->cooldown = 0.4f;
            }
            break;
    }
}

// --- the play objects ----------------------------------------------------------------------------

namespace {

// The pool `id` when it is listed with spans and absolute x lies on one of them.
const Surface* standing_pool(const World& w, std::uint64_t id, float x_from_left) {
    // Null covers a window that is gone, a hidden one, and a pool with no lava under this point.
    // The marshmallow is then removed, while the fireball and the gem start to fall.
    const Surface* s = w.find_surface(id);
    if (s == nullptr || !s->seen || s->spans.empty() || !on_spans(*s, s->x + x_from_left)) return nullptr;
    return s;
}

}  // namespace

void World::marshmallow_motion(float dt) {
    if (!marshmallow) return;
    Marshmallow& m = *marshmallow;
    const Surface* s = standing_pool(*this, m.window_id, m.local_x);
    if (s == nullptr || !(m.age + dt <= 90.0f)) {
        marshmallow.reset();
        return;
    }
    const float sx = s->x + m.local_x, sy = s->y;
    // The more it is toasted, the more it smokes: toast 0.5 gives about one puff a second, and 1.5
    // or more gives three.
    if (m.toast > 0.35f && common.rng.next_f32() < std::min(m.toast, 1.5f) * 2.0f * dt) {
        const float s1 = common.rng.next_f32();
        spawn(ParticleKind::Smoke, sx, sy - 34.0f, 12.0f * s1 - 6.0f, -18.0f, 2.2f, 2.0f);
    }
    if (m.toast > 1.1f && common.rng.next_f32() < 3.0f * dt) {
        const float s1 = common.rng.next_f32();
        spawn(ParticleKind::Ember, sx, sy - 34.0f, 28.0f * s1 - 14.0f, -30.0f, 0.8f, 1.1f);
    }
    m.x = sx;
    m.y = sy;
    m.age += dt;
}

void World::fireball_motion(float dt) {
    if (!fireball) return;
    Fireball& f = *fireball;
    f.flare = std::max(f.flare - dt, 0.0f);
    f.cooldown -= dt;
    // While held, pointer_move sets the position, so no gravity or friction applies; only flare
    // and cooldown go on running.
    if (f.held) {
        f.ground_time = 0.0f;
        return;
    }
    if (f.state == FireballState::Resting) {
        if (const Surface* s = standing_pool(*this, f.window_id, f.local_x)) {
            // Exponential friction slows the ball alike at any frame rate: about 37% of the speed
            // is left after half a second.
            f.vx *= std::exp(-2.0f * dt);
            f.y = s->y - f.radius;
            bool rests = true;
            if (std::fabs(f.vx) > 4.0f) {
                const float next = f.local_x + f.vx * dt;
                // The step is tested before it is taken, so local_x never leaves the spans by
                // rolling.
                if (on_spans(*s, s->x + next)) {
                    f.spin = tx::advance_phase(f.spin, f.vx * dt / f.radius);
                    f.local_x = next;
                } else {
                    f.x = s->x + f.local_x;  // rolls off the end and flies from there
                    rests = false;
                }
            }
            if (rests) {
                f.x = s->x + f.local_x;
                f.ground_time = tx::count_up(f.ground_time, dt);
                return;
            }
        }
        // Reached when the pool is gone or the ball rolled off; the flight below then starts
        // within the same step.
        f.state = FireballState::Flying;
    }

    const float old_vx = f.vx;
    f.x += f.vx * dt;
    if (f.x < f.radius || f.x > common.width - f.radius) {
        // Put back inside before the speed is turned, or the ball could still be outside on the
        // next step and be turned again.
        f.x = tx::clampf(f.x, f.radius, common.width - f.radius);
        f.vx *= -0.7f;
    }
    f.vy += 900.0f * dt;
    float next_y = f.y + f.vy * dt;
    // Pools are tested only on the way down, so a ball thrown from below passes up through them.
    if (f.vy > 0.0f) {
        if (const Surface* s = tx::crossed_surface(std::span<const Surface>(common.surfaces), f.x, f.y + f.radius, next_y + f.radius,
                                                   1.0f, tx::CrossRule::Topmost)) {
            next_y = s->y - f.radius;
            // Each bounce keeps 55% of the speed: landing at 400 gives about 220, then 121, which
            // is under 140, so the ball comes to rest.
            if (f.vy > 140.0f) {
                const float pool_y = s->y;
                spawn_ember_maybe(f.x, pool_y);
                f.vx *= 0.85f;
                f.vy *= -0.55f;
            } else {
                f.state = FireballState::Resting;
                f.window_id = s->id;
                f.local_x = f.x - s->x;
                f.vy = 0.0f;
            }
        }
    }
    f.y = next_y;
    // Uses the speed from before any bounce, as that is what moved the ball in this step.
    f.spin = tx::advance_phase(f.spin, old_vx * dt / f.radius);
    f.ground_time = 0.0f;
    // Must stay last: f refers into the optional and is invalid after the reset.
    if (next_y > common.height + 60.0f) fireball.reset();
}

void World::gem_motion(float dt) {
    if (!gem) return;
    Gem& g = *gem;
    if (g.state == GemState::Resting) {
        if (const Surface* s = standing_pool(*this, g.window_id, g.local_x)) {
            g.x = s->x + g.local_x;
            g.y = s->y;
            return;
        }
        g.state = GemState::Falling;  // with the speed it had when it landed
    }
    // The fall speed stops growing at 500, reached from the toss's 120 in about 0.63 s.
    g.vy = std::min(g.vy + 600.0f * dt, 500.0f);
    const float next_y = g.y + g.vy * dt;
    // The gem's y is its lowest point, so no radius is added as it is for the fireball.
    if (const Surface* s = tx::crossed_surface(std::span<const Surface>(common.surfaces), g.x, g.y, next_y, 5.0f,
                                               tx::CrossRule::Topmost)) {
        g.state = GemState::Resting;
        g.window_id = s->id;
        g.local_x = g.x - s->x;
        g.y = s->y;
        return;
    }
    g.y = next_y;
    if (next_y > common.height + 20.0f) gem.reset();
}

}  // namespace cindral
