// What a creature does by itself: it picks an activity by weights, avoiding its last three
// picks (rest, wander, visit, watch the bats, leap up, patrol and bathe, fly, stroll and breathe
// fire), walks, arrives, and sleeps at night, when tired or while the user is away.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/math.h"
#include "worlds/cindral/creatures.h"
#include "worlds/cindral/pools.h"

namespace cindral {

namespace {

// One entry of the weighted draw in choose_activity. Weights count only relative to the others on
// the list, so they need not add up to one.
struct Candidate {
    Activity activity = Activity::Rest;
    float weight = 0.0f;
};

// A slot that holds no pick yet equals no activity, so it rules nothing out.
bool in_recent(const Creature& c, Activity a) {
    return std::any_of(c.recent.begin(), c.recent.end(), [&](const std::optional<Activity>& r) { return r == a; });
}

bool contains(const std::vector<std::uint64_t>& ids, std::uint64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void rest(Creature& c, float timer) {
    c.state = CreatureState::Rest;
    c.timer = timer;
}

// The target is measured from the pool's left edge, not the screen, so the goal travels with a
// window that moves during the walk. walk_or_choose ends the walk near the goal and react then
// carries out the arrival.
void stroll(Creature& c, float walk_target, Arrival arrival) {
    c.walk_target = walk_target;
    c.arrival = arrival;
    c.state = CreatureState::Stroll;
    c.timer = 10.0f;
}

// Tries the cheapest way first: a walk on the shared pool, then a jump to the standable point
// nearest the other, then for a salamander a leap onto the window's side. Each failed jump leaves
// the creature untouched, so the next way can be tried, and a rest is the last resort. The other's
// place comes from the snapshot taken before the creatures were updated.
void visit(World& w, Creature& c, const Footing& at, const CreatureSnapshot& other) {
    if (other.ledge == c.ledge) {
        // It stops 66 DIPs short, on its own side.
        const float goal = clamp_or_middle(other.x + (other.x > c.x ? -66.0f : 66.0f), at.lo + 8.0f, at.hi - 8.0f);
        // With the other at 500, a creature at 300 aims for 434 and one at 600 aims for 566. The
        // pool's x is taken off because walk targets are relative to the pool.
        stroll(c, goal - at.pool->x, Arrival::Rest);
        return;
    }
    const std::optional<float> p = nearest_standable_x(std::span<const Surface>(w.common.surfaces), other.ledge, other.x);
    if (p && w.jump_to_point(c, other.ledge, *p)) {
        c.travelling = true;
        return;
    }
    if (c.kind == CreatureKind::Salamander && contains(w.reachable_surfaces(c), other.ledge) &&
        w.jump_to_window(c, other.ledge)) {
        // This flag makes the landing or the end of the climb finish in a rest of 5 to 10 seconds
        // instead of a short idle.
        c.travelling = true;
        return;
    }
    rest(c, 10.0f);
}

// Three tries look for another window whose middle is less than 1100 DIPs away, two more for
// another floor pool. jump_to_point checks everything before it changes the creature, so a refused
// try costs only the random draws. While the jump cooldown runs all five are refused and the
// creature rests.
void fly(World& w, Creature& c) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::uint64_t own = c.ledge;
        const float x = c.x;
        std::optional<LedgePoint> p;
        if (attempt < 3) {
            p = random_ledge_point(w, [&](const Surface& s) {
                return is_window_id(s.id) && s.id != own && std::fabs(s.x + s.w / 2.0f - x) < 1100.0f;
            });
        } else {
            p = random_ledge_point(w, [&](const Surface& s) { return !is_window_id(s.id) && s.id != own; });
        }
        if (p && w.jump_to_point(c, p->window_id, p->local_x)) {
            c.travelling = true;
            return;
        }
    }
    rest(c, 4.0f);
}

// Runs when a standing creature's timer is up. It first settles whether to sleep, then lists what
// is possible now, drops recent picks, draws by weight and starts the chosen activity. An activity
// that can't start after all ends in a rest, so the creature always leaves with a new state or
// timer.
void choose_activity(World& w, Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other) {
    const float n = night_factor(w.common.inputs.hour);
    // Energy of 0.5 counts as sleepy when the night factor is 0.7 but not by day, where the limit
    // is 0.25.
    const bool sleepy = c.energy < 0.25f || w.common.inputs.idle_secs > 900.0f || (n > 0.6f && c.energy < 0.6f);
    // A sleepy creature still has an even chance of staying up for one more activity. The random
    // number is drawn only when it is sleepy.
    if (sleepy && w.common.rng.next_f32() < 0.5f) {
        c.state = CreatureState::Sleep;
        c.timer = 40.0f + 50.0f * w.common.rng.next_f32();
        // Lifts it above the 0.25 limit, so a creature woken early by a party isn't at once tired
        // again by day.
        c.energy = std::max(c.energy, 0.3f);
        return;
    }
    const bool salamander = c.kind == CreatureKind::Salamander;
    const bool can_leap = salamander && !w.reachable_surfaces(c).empty();
    const bool lava_to_patrol = at.level > 0.3f && visible_width(*at.pool) > 80.0f;
    const bool bats_above = std::any_of(w.bats.begin(), w.bats.end(), [&](const Bat& b) {
        return std::fabs(b.x - c.x) < 350.0f && b.y < c.y;
    });

    // The candidates in their fixed order, each only when offered.
    Candidate all[9];
    // At most seven are offered: four open to both kinds, plus three for the drake or two for the
    // salamander. A new activity must still fit the nine slots, since offer doesn't check the
    // bound.
    std::size_t count = 0;
    const auto offer = [&](bool offered, Activity a, float weight) {
        if (offered) all[count++] = Candidate{a, weight};
    };
    offer(true, Activity::Rest, w.common.inputs.idle_secs < 8.0f ? 3.0f : 2.0f);
    offer(true, Activity::Wander, salamander ? 1.6f : 0.8f);
    offer(other && other->state != CreatureState::Sleep, Activity::Visit, 1.6f);
    offer(bats_above, Activity::WatchBats, 1.2f);
    if (salamander) {
        offer(can_leap, Activity::LeapUp, 1.6f);
        offer(lava_to_patrol, Activity::Patrol, 1.0f);
    } else {
        // With only Rest at 2, Wander at 0.8 and the stroll at 0.8 beside it, flying has 6 of 9.6,
        // or 62.5 percent. The recent list then keeps it out of the next three draws unless
        // nothing else is left.
        offer(true, Activity::Fly, 6.0f);
        offer(true, Activity::StrollToMiddle, 0.8f);
        offer(lava_to_patrol, Activity::Patrol, 0.4f);
    }
    Candidate fresh[9];
    std::size_t fresh_count = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!in_recent(c, all[i].activity)) fresh[fresh_count++] = all[i];
    // A salamander offered only Rest and Wander soon has both in its recent picks. The full list
    // is then used, and it is never empty because Rest is always offered.
    const Candidate* list = fresh_count > 0 ? fresh : all;
    const std::size_t size = fresh_count > 0 ? fresh_count : count;

    float total = 0.0f;
    for (std::size_t i = 0; i < size; ++i) total += list[i].weight;
    // Walks down the list, taking each weight off the draw until one covers the remainder. With
    // weights 3 and 1.6 a random 0.7 gives 3.22: the first falls short, 0.22 is left, and the
    // second is chosen.
    float d = w.common.rng.next_f32() * total;
    // Stands if rounding leaves a remainder larger than the last weight.
    Activity chosen = list[0].activity;
    for (std::size_t i = 0; i < size; ++i) {
        if (list[i].weight >= d) {
            chosen = list[i].activity;
            break;
        }
        d -= list[i].weight;
    }
    // The oldest pick drops out. The choice is recorded before it is tried, so a visit or flight
    // that fails still counts as recent.
    c.recent = {chosen, c.recent[0], c.recent[1]};

    const float pool_x = at.pool->x;
    switch (chosen) {
        case Activity::Rest: {
            const float r = w.common.rng.next_f32();
            rest(c, w.common.inputs.idle_secs < 8.0f ? 8.0f + 6.0f * r : 6.0f + 5.0f * r);
            break;
        }
        case Activity::StrollToMiddle: {
            const float r = w.common.rng.next_f32();
            // Up to 80 DIPs to either side of the middle: on a span from 100 to 500 the goal lies
            // between 220 and 380.
            stroll(c, (at.lo + at.hi) / 2.0f + 160.0f * r - 80.0f - pool_x, Arrival::BreatheFire);
            break;
        }
        case Activity::Patrol: {
            const float r = w.common.rng.next_f32();
            // The lower bound on the far end keeps the range at least 1 DIP wide. On a span from 0
            // to 15 it runs from 10 to 11 instead of backwards.
            const float from = at.lo + 10.0f, to = std::max(at.hi - 10.0f, at.lo + 11.0f);
            stroll(c, from + r * (to - from) - pool_x, Arrival::Bathe);
            break;
        }
        case Activity::Wander: {
            const float r = w.common.rng.next_f32();
            // May point beyond the visible span; walk_or_choose clamps it on the way.
            stroll(c, c.local_x + 260.0f * r - 130.0f, Arrival::Rest);
            break;
        }
        case Activity::WatchBats: {
            const float r = w.common.rng.next_f32();
            c.state = CreatureState::Watch;
            c.timer = 6.0f + 6.0f * r;
            break;
        }
        case Activity::Visit:
            if (other) visit(w, c, at, *other);
            else rest(c, 10.0f);
            break;
        case Activity::LeapUp: {
            // The list is the shared scratch buffer, so the id is copied out before the jump. The
            // leap can still be refused, for example during the cooldown.
            const std::vector<std::uint64_t>& windows = w.reachable_surfaces(c);
            const std::uint64_t id = windows.empty() ? 0 : windows[w.common.rng.index(windows.size())];
            if (!windows.empty() && w.jump_to_window(c, id)) c.travelling = true;
            else rest(c, 8.0f);
            break;
        }
        case Activity::Fly: fly(w, c); break;
    }
}

}  // namespace

// Called by walk_or_choose at the goal. An arrival that doesn't apply, such as fire for a
// salamander or a bath in a pool that has dimmed to 0.25 or less, falls through to a short idle.
void react(World& w, Creature& c, float level) {
    const Arrival arrival = c.arrival;
    // Cleared first so that the arrival happens once. update_creature also reads None on a running
    // creature as a run without a purpose.
    c.arrival = Arrival::None;
    switch (arrival) {
        case Arrival::BreatheFire:
            if (c.kind == CreatureKind::Drake) {
                c.state = CreatureState::BreatheFire;
                c.timer = 1.7f;
                c.fire_timer = 0.0f;
                return;
            }
            break;
        case Arrival::Bathe:
            if (level > 0.25f) {
                c.state = CreatureState::Bathe;
                c.timer = 6.0f + 4.0f * w.common.rng.next_f32();
                c.sink = 0.0f;
                return;
            }
            break;
        case Arrival::Rest: rest(c, 5.0f + 5.0f * w.common.rng.next_f32()); return;
        case Arrival::Watch:
            c.state = CreatureState::Watch;
            c.timer = 3.0f + 3.0f * w.common.rng.next_f32();
            return;
        case Arrival::None: break;
    }
    c.state = CreatureState::Idle;
    c.timer = 1.0f + 1.5f * w.common.rng.next_f32();
}

// The last step of the standing frame. A strolling or running creature moves and chooses nothing
// until it arrives; the others choose once their timer has run out.
void walk_or_choose(World& w, Creature& c, const Footing& at, const std::optional<CreatureSnapshot>& other, float dt) {
    if (c.state == CreatureState::Stroll || c.state == CreatureState::Run) {
        // Worked out anew each frame, so it follows a moving window and a span that shrinks.
        const float goal = clamp_or_middle(at.pool->x + c.walk_target, at.lo + 6.0f, at.hi - 6.0f);
        const float dx = goal - c.x;
        if (std::fabs(dx) < 3.0f) {
            react(w, c, at.level);
            return;
        }
        const float speed = c.state == CreatureState::Stroll ? 40.0f : run_speed(c);
        // Limited to the remaining distance, so a long frame can't carry it past the goal and
        // back.
        const float step = std::min(speed * dt, std::fabs(dx)) * sign_of(dx);
        c.x += step;
        // Must change together with x: find_footing rebuilds x from local_x in the next frame, and
        // the step would be lost.
        c.local_x += step;
        c.heading = sign_of(dx);
        c.walk_phase = tx::advance_phase(c.walk_phase, 0.05f * speed * dt, WALK_PERIOD);
        return;
    }
    if (c.timer <= 0.0f) choose_activity(w, c, at, other);
}

void sleep_frame(World& w, Creature& c, float dt) {
    c.timer -= dt;
    c.mood = Mood::Asleep;
    // Renewed each frame because update_creature counts it down and clears the mood at zero.
    c.mood_time = 0.3f;
    const float n = night_factor(w.common.inputs.hour);
    const bool lively = w.laser_timer > 0.0f || w.chase_timer > 0.0f || w.music_on || w.party_timer > 0.0f ||
                        w.fireworks_timer > 0.0f || w.marshmallow.has_value();
    // By day the user's return wakes a rested creature; at night only its timer or a party does.
    const bool rested_by_day = n <= 0.6f && w.common.inputs.idle_secs <= 600.0f && c.energy > 0.7f;
    // Waking leads to a short idle, after which choose_activity decides afresh and may send a
    // creature that is still sleepy back to bed.
    if (c.timer <= 0.0f || rested_by_day || lively) {
        c.state = CreatureState::Idle;
        c.timer = 0.6f;
        c.mood = Mood::None;
        c.mood_time = 0.0f;
    }
}

void bathe_frame(World& w, Creature& c, float dt) {
    c.timer -= dt;
    // It sinks fully in about 0.67 seconds and starts to rise when one second is left, which is
    // enough to be out again before the bath ends.
    c.sink = c.timer > 1.0f ? std::min(c.sink + 1.5f * dt, 1.0f) : std::max(c.sink - 1.5f * dt, 0.0f);
    if (w.common.rng.next_f32() < 5.0f * dt) {
        // Drawn into named values one by one, since the order in which call arguments are
        // evaluated isn't fixed.
        const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32(), r3 = w.common.rng.next_f32();
        w.spawn_ember(c.x + 16.0f * r1 - 8.0f, c.y - 5.0f, 40.0f * r3 - 20.0f, -(60.0f * r2 + 30.0f), 1.0f);
    }
    if (c.timer <= 0.0f) {
        c.state = CreatureState::Rest;
        c.sink = 0.0f;
        c.timer = 10.0f;
        w.splash(c.x, c.y, 0.6f, false);
        c.glow = 1.0f;
    }
}

// The flame ramps up in about 0.42 seconds, but embers start only past 0.35, some 0.15 seconds in.
// The ramp is set back to zero at the end.
void breathe_fire_frame(World& w, Creature& c, float dt) {
    c.timer -= dt;
    c.fire_timer = std::min(c.fire_timer + 2.4f * dt, 1.0f);
    w.breathe_fire(c, dt);
    if (c.timer <= 0.0f) {
        c.state = CreatureState::Rest;
        c.fire_timer = 0.0f;
        c.timer = 8.0f;
    }
}

void World::breathe_fire(Creature& c, float dt) {
    // About sixty embers a second, and no more than one per frame: from 1/60 second upwards the
    // chance is already one.
    if (c.fire_timer > 0.35f && common.rng.next_f32() < std::min(60.0f * dt, 1.0f)) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        spawn(ParticleKind::Ember, c.x + 24.0f * c.heading, c.y - 23.0f, c.heading * (170.0f + 130.0f * r1), 90.0f * r2 - 70.0f,
              0.4f + 0.4f * r3, 1.8f + 1.4000001f * r4, EMBER_WHITE_HOT);
    }
    if (marshmallow && marshmallow->window_id == c.ledge) {
        // Positive only in front of the creature, because heading carries the sign. The
        // marshmallow must also lie on the same pool, between 8 and 140 DIPs away.
        const float ahead = (marshmallow->x - c.x) * c.heading;
        if (ahead > 8.0f && ahead < 140.0f) marshmallow->toast += 0.55f * dt;
    }
    // The breath also fills the pool it stands on: the drake's full 1.7 seconds add about 0.034.
    if (Surface* s = find_surface(c.ledge)) s->fill = std::min(s->fill + 0.02f * dt, 1.0f);
}

}  // namespace cindral
