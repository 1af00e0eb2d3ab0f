// What pulls a standing creature away from its own activities: fright after an alarm, the other
// creature too close, an eruption, and the goals (the marshmallow to roast and eat, the gem,
// the fireball to kick, the laser dot, music and parties to dance to, the chase).
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/creatures.h"
#include "worlds/cindral/pools.h"

namespace cindral {

namespace {

bool one_of(CreatureState s, std::initializer_list<CreatureState> states) {
    return std::find(states.begin(), states.end(), s) != states.end();
}

// Within 6 DIPs the heading is kept, so a creature standing on its target does not flip from side
// to side.
void face(Creature& c, float x) {
    if (std::fabs(x - c.x) > 6.0f) c.heading = sign_of(x - c.x);
}

// Jumps after something on another pool: a hop or flight to the standable point nearest it,
// else a salamander's leap onto that window. True when a jump started.
bool jump_after(World& w, Creature& c, std::uint64_t pool, float x) {
    // False hands the frame back, letting the caller try its next goal while the cooldown runs.
    if (c.jump_cooldown > 0.0f) return false;
    const std::optional<float> p = nearest_standable_x(std::span<const Surface>(w.common.surfaces), pool, x);
    if (p && w.jump_to_point(c, pool, *p)) return true;
    if (c.kind != CreatureKind::Salamander) return false;
    const std::vector<std::uint64_t>& reachable = w.reachable_surfaces(c);
    return std::find(reachable.begin(), reachable.end(), pool) != reachable.end() && w.jump_to_window(c, pool);
}

void cheer(Creature& c, float mood_time) {
    c.mood = Mood::Happy;
    c.mood_time = mood_time;
    c.glow = 1.0f;
}

// Needs w.marshmallow to be set. On the marshmallow's own pool it claims every frame, with one of
// three roles: eat, roast or wait. False comes only when a jump to another pool did not start.
bool marshmallow_goal(World& w, Creature& c, const Footing& at, float dt) {
    const Marshmallow& m = *w.marshmallow;
    if (m.window_id != c.ledge) return jump_after(w, c, m.window_id, m.x);
    // With no salamander the drake is the eater, and the test below comes before roasting, so it
    // eats from 0.7. With one, the drake may go on roasting up to 0.85.
    const CreatureKind eater = w.salamander_lives ? CreatureKind::Salamander : CreatureKind::Drake;
    const float speed = run_speed(c);
    if (c.kind == eater && m.toast >= 0.7f) {
        if (!run_to(c, at, m.x, speed, dt, 12.0f)) return true;
        // m refers to the object destroyed here, so nothing after this line may read it.
        w.marshmallow.reset();
        c.state = CreatureState::Idle;
        c.timer = 1.0f;
        cheer(c, 2.0f);
        c.energy = std::min(c.energy + 0.3f, 1.0f);
        for (int i = 0; i < 6; ++i) {
            const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32();
            w.spawn(ParticleKind::Ember, c.x, c.y - 8.0f, 80.0f * r1 - 40.0f, -(60.0f * r2 + 30.0f), 0.9f, 1.3f);
        }
        return true;
    }
    if (c.kind == CreatureKind::Drake && m.toast < 0.85f) {
        // It roasts from 70 DIPs away on its own side.
        const float stand = m.x > c.x ? m.x - 70.0f : m.x + 70.0f;
        // For a marshmallow at 500, a drake at 400 heads for 430 and one at 600 heads for 570. The
        // 6 DIP tolerance decides when it is close enough to breathe fire.
        if (std::fabs(stand - c.x) > 6.0f) {
            run_to(c, at, stand, 160.0f, dt, 0.0f);
        } else {
            c.heading = sign_of(m.x - c.x);
            c.state = CreatureState::BreatheFire;
            c.timer = 1.2f;
            c.fire_timer = 0.0f;
        }
        return true;
    }
    // Everyone else waits for the eater, 100 DIPs short of the marshmallow.
    if (std::fabs(m.x - c.x) > 110.0f) {
        // With the marshmallow at 500, a creature at 300 runs to 400. The test uses 110 and the
        // stop 100, which leaves slack so that it does not switch between running and watching.
        run_to(c, at, m.x > c.x ? m.x - 100.0f : m.x + 100.0f, 0.7f * speed, dt, 0.0f);
    } else {
        c.heading = sign_of(m.x - c.x);
        c.state = CreatureState::Watch;
    }
    return true;
}

bool gem_goal(World& w, Creature& c, const Footing& at, float dt) {
    const Gem& g = *w.gem;
    if (g.window_id != c.ledge) return jump_after(w, c, g.window_id, g.x);
    const Surface* s = w.find_surface(g.window_id);
    // The window may have moved, so the spot is worked out from its present x when that point is
    // still on its spans. Otherwise the gem's own x serves.
    const float spot = s != nullptr && on_spans(*s, s->x + g.local_x) ? s->x + g.local_x : g.x;
    if (!run_to(c, at, spot, run_speed(c), dt, 10.0f)) return true;
    w.gem.reset();
    c.state = CreatureState::Idle;
    cheer(c, 2.0f);
    c.energy = std::min(c.energy + 0.3f, 1.0f);
    w.splash(c.x, c.y, 0.5f, false);
    c.timer = 1.0f;
    return true;
}

bool fireball_goal(World& w, Creature& c, const Footing& at, float dt) {
    const Fireball& f = *w.fireball;
    const bool resting = f.state == FireballState::Resting;
    if (resting && f.window_id != c.ledge) return jump_after(w, c, f.window_id, f.x);
    // A flying ball is followed only while it is over this creature's stretch and within 70 DIPs
    // of its height. Otherwise the function returns false and later goals get their turn.
    const bool near_flying = !resting && f.x >= at.lo && f.x <= at.hi && std::fabs(f.y - c.y) < 70.0f;
    if (!resting && !near_flying) return false;
    if (run_to(c, at, f.x, run_speed(c), dt, 16.0f)) w.on_fireball(c);
    return true;
}

// Changes only c and the shared chase state; the other creature is read from a snapshot. Both must
// be awake on the same stretch for the run itself, and otherwise the code below decides whether to
// follow, wait or end the chase.
bool chase_goal(World& w, Creature& c, const Footing& at, const CreatureSnapshot& other, float dt) {
    const bool other_asleep = other.state == CreatureState::Sleep;
    if (other.ledge == c.ledge && other.x >= at.lo - 1.0f && other.x <= at.hi + 1.0f && !other_asleep) {
        const bool chaser = c.kind == w.chaser_kind;
        float dir = chaser ? sign_of(other.x - c.x) : sign_of(c.x - other.x);
        // The runner turns back past the chaser when its side of the span runs out.
        if (!chaser && (dir > 0.0f ? at.hi - c.x : c.x - at.lo) < 40.0f) dir = -dir;
        c.heading = dir;
        // The chaser gains 15 DIPs a second in a straight run, so a gap of 60 falls to the
        // catching distance of 30 in about 2 s.
        const float next = clamp_or_middle(c.x + dir * (chaser ? 165.0f : 150.0f) * dt, at.lo + 8.0f, at.hi - 8.0f);
        // local_x takes the step left after clamping, so that it and x stay in agreement.
        c.local_x += next - c.x;
        c.x = next;
        c.state = CreatureState::Run;
        c.walk_phase = tx::advance_phase(c.walk_phase, 10.0f * dt, WALK_PERIOD);
        if (chaser && std::fabs(c.x - other.x) < 30.0f && w.tag_cooldown <= 0.0f) {
            // Caught: the roles swap and the catcher hops for joy.
            w.tag_cooldown = 1.6f;
            w.chaser_kind = other.kind;
            c.mood = Mood::Startled;
            c.mood_time = 1.0f;
            c.glow = 1.0f;
            c.vy = -250.0f;
            c.vx = 80.0f * c.heading;
            c.state = CreatureState::Airborne;
            c.prev_ledge = c.ledge;
            c.reland_block = 0.2f;
            for (int i = 0; i < 6; ++i) {
                const float r = w.common.rng.next_f32(), r2 = w.common.rng.next_f32();
                w.spawn_ember(c.x + 14.0f * c.heading, c.y - 12.0f, 100.0f * r - 50.0f, -(70.0f * r2 + 20.0f), 0.8f);
            }
        }
        return true;
    }
    // In the air or climbing, the other has no settled place to follow, so the chase stays on
    // without a move.
    if (other.state == CreatureState::Airborne || other.state == CreatureState::Climb) return false;
    // The other is elsewhere or asleep.
    if (c.kind == CreatureKind::Drake) {
        if (c.jump_cooldown > 0.0f) return false;
        const std::optional<float> p = nearest_standable_x(std::span<const Surface>(w.common.surfaces), other.ledge, other.x);
        if (p && w.jump_to_point(c, other.ledge, *p)) return true;
        // No jump could be started although the cooldown is over, so the chase ends for both.
        w.chase_timer = 0.0f;
        return false;
    }
    // A creature that is not a drake never jumps after the other here. It lets the chase run while
    // 8 s or more remain, which leaves a drake time to come over, and ends it after that.
    if (w.chase_timer < 8.0f) w.chase_timer = 0.0f;
    return false;
}

}  // namespace

// Returns true when it has used the frame. It runs from the alarm while there is room, then tries
// a jump, then cowers. A bathing creature ignores the alarm.
bool fright(World& w, Creature& c, const Footing& at, float dt) {
    if (!(c.alert > 0.0f) || c.state == CreatureState::Bathe) return false;
    c.heading = c.alarm_x > c.x ? -1.0f : 1.0f;
    const float room = c.heading > 0.0f ? at.hi - c.x : c.x - at.lo;
    // At 60 frames a second a step is a little over 3 DIPs, so 24 DIPs of room keeps the run
    // inside the span.
    if (room >= 24.0f) {
        c.state = CreatureState::Flee;
        const float step = c.heading * (c.kind == CreatureKind::Salamander ? 200.0f : 185.0f) * dt;
        c.x += step;
        c.local_x += step;
        c.walk_phase = tx::advance_phase(c.walk_phase, 14.0f * dt, WALK_PERIOD);
        return true;
    }
    if (c.jump_cooldown <= 0.0f) {
        const std::uint64_t own = c.ledge;
        const float x = c.x, y = c.y, threat = c.alarm_x;
        // Accepts another window whose centre is within 600 DIPs, whose top is less than 250 above
        // (y grows downward), and which lies farther from the alarm. For a creature at 500 and an
        // alarm at 400, a centre at 700 passes (300 against 100) and one at 350 fails (50).
        const auto escape = [&](const Surface& s) {
            const float centre = s.x + s.w / 2.0f;
            return s.id != own && std::fabs(centre - x) < 600.0f && y - s.y < 250.0f &&
                   std::fabs(x - threat) < std::fabs(centre - threat);
        };
        if (const auto p = random_ledge_point(w, escape); p && w.jump_to_point(c, p->window_id, p->local_x)) return true;
    }
    // Cornered: pressed flat until the fright is over (a cower without a time of its own).
    c.state = CreatureState::Cower;
    // Zero marks this cower as untimed, so after_fright() turns it into watching instead of
    // counting it down.
    c.timer = 0.0f;
    return true;
}

// Belongs after fright() has returned false, since it would turn a Flee still in progress into
// Watch. A timed cower holds the frame until it runs out; the other leftovers become Watch and let
// the frame go on.
bool after_fright(Creature& c, float dt) {
    if (c.state == CreatureState::Cower && c.timer > 0.0f) {
        c.timer -= dt;
        if (c.timer <= 0.0f) {
            c.state = CreatureState::Watch;
            c.timer = 4.0f;
        }
        return true;
    }
    if (c.state == CreatureState::Flee || c.state == CreatureState::Cower) {
        c.state = CreatureState::Watch;
        c.timer = 3.0f;
        face(c, c.alarm_x);
    }
    return false;
}

// Closer than 14 DIPs on one ledge, c is pushed away at 34 DIPs a second. A resting, sleeping or
// bathing creature is not moved, and nobody is pushed away from a sleeper or bather.
void keep_apart(Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other, float dt) {
    if (!other || other->ledge != c.ledge || !(std::fabs(c.x - other->x) < 14.0f)) return;
    if (one_of(c.state, {CreatureState::Rest, CreatureState::Sleep, CreatureState::Bathe})) return;
    if (one_of(other->state, {CreatureState::Sleep, CreatureState::Bathe})) return;
    const float s = (c.x - other->x) + 0.01f * (c.local_x - 5.0f) < 0.0f ? -1.0f : 1.0f;
    const float next = clamp_or_middle(c.x + 34.0f * s * dt, at.lo + 6.0f, at.hi - 6.0f);
    c.local_x += next - c.x;
    c.x = next;
}

bool watch_eruption(World& w, Creature& c, float dt) {
    const Eruption& e = w.eruption;
    if (e.state != EruptionState::Erupting || !(e.elapsed < ERUPTION_BLAST_AT + e.hold)) return false;
    // Comes before the state test, so a creature busy with something else also turns toward the
    // volcano, although it then returns false and carries on.
    face(c, e.x);
    if (!one_of(c.state, {CreatureState::Idle, CreatureState::Stroll, CreatureState::Rest, CreatureState::Watch})) return false;
    const bool peak = e.elapsed >= ERUPTION_BLAST_AT;
    // Scaled by dt, the chance comes to about one burst of fire in 4 s of watching, whatever the
    // frame rate.
    if (c.kind == CreatureKind::Drake && peak && w.common.rng.next_f32() < 0.25f * dt) {
        c.state = CreatureState::BreatheFire;
        c.timer = 1.6f;
        c.fire_timer = 0.0f;
        return true;
    }
    c.state = CreatureState::Watch;
    c.timer = 1.0f;
    return true;
}

// The order is the priority: the first goal that returns true owns the frame, and one that returns
// false passes it on. The tests on the optionals must stay in front, because the helpers
// dereference them unchecked.
bool pursue_goals(World& w, Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other, float dt) {
    if (w.marshmallow && marshmallow_goal(w, c, at, dt)) return true;
    if (w.gem && w.gem->state == GemState::Resting && gem_goal(w, c, at, dt)) return true;
    if (w.fireball && !w.fireball->held && w.fireball->ground_time <= 22.0f && fireball_goal(w, c, at, dt)) return true;
    if (w.laser_timer > 0.0f && w.common.pointer.seen && w.common.pointer.x >= at.lo && w.common.pointer.x <= at.hi &&
        std::fabs(w.common.pointer.y - c.y) < 90.0f) {
        if (run_to(c, at, w.common.pointer.x, run_speed(c), dt, 14.0f)) {
            // It pounces on the dot.
            c.state = CreatureState::Watch;
            c.timer = 0.3f;
            c.heading = sign_of(w.common.pointer.x - c.x);
        }
        return true;
    }
    if (w.music_on || w.party_timer > 0.0f || w.fireworks_timer > 0.0f) {
        // A creature in some other state, such as Run, is not pulled into the dance and can still
        // reach the chase below.
        if (one_of(c.state, {CreatureState::Idle, CreatureState::Stroll, CreatureState::Rest, CreatureState::Watch,
                             CreatureState::Dance})) {
            c.state = CreatureState::Dance;
            c.timer = std::max(c.timer, 0.5f);
            c.glow = std::min(c.glow + 0.02f, 1.0f);
            return true;
        }
    } else if (c.state == CreatureState::Dance) {
        // Ends a dance once its cause is gone; without this the creature would keep the Dance
        // state. The frame is not claimed, so a chase may start at once.
        c.state = CreatureState::Idle;
        c.timer = 0.4f;
    }
    if (w.chase_timer > 0.0f && other && chase_goal(w, c, at, *other, dt)) return true;
    return false;
}

// Needs a fireball to be present. The random numbers are drawn before the cooldown test, so a
// refused kick uses up as many as a real one.
void World::on_fireball(Creature& c) {
    const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
    Fireball& f = *fireball;
    if (f.cooldown > 0.0f) return;
    // The kick goes the way the creature faces, at 150 to 300 sideways and 230 to 380 upward
    // (negative y).
    f.vx = c.heading * (150.0f + 150.0f * r1);
    f.vy = -(230.0f + 150.0f * r2);
    f.state = FireballState::Flying;
    f.ground_time = 0.0f;
    f.cooldown = 1.2f;
    c.mood = Mood::Happy;
    c.mood_time = 1.0f;
    if (c.kind == CreatureKind::Drake) {
        f.flare = 3.0f;
        if (r3 < 0.4f) {
            c.state = CreatureState::BreatheFire;
            c.timer = 1.0f;
            c.fire_timer = 0.0f;
            // Returns early so that the Idle state below does not overwrite the fire breathing.
            return;
        }
    }
    c.state = CreatureState::Idle;
    c.timer = 0.3f;
}

}  // namespace cindral
