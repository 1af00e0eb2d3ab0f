// The creature update, once a frame: which creatures live by the companion setting, the play
// objects' motion, the greeting of a new window, every creature's bookkeeping and state, the
// meeting of the drake and the salamander, and the fire bats; and the easing of the drawn
// facing and tilt at the end of the step.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/creatures.h"

namespace cindral {

// The order matters: companion_sync may remove creatures and shift their places, so it runs before
// anything that walks the list. The greeting comes before the snapshot, which therefore already
// shows the greeter in the air.
void World::update_creatures(float dt) {
    companion_sync();
    laser_timer = std::max(0.0f, laser_timer - dt);
    chase_timer = std::max(0.0f, chase_timer - dt);
    tag_cooldown = std::max(0.0f, tag_cooldown - dt);
    marshmallow_motion(dt);
    greet_new_window();
    fireball_motion(dt);
    gem_motion(dt);

    // Every creature sees the others as they stood at the start of the update.
    scratch.snapshot.clear();
    salamander_lives = false;
    for (const Creature& c : creatures) {
        scratch.snapshot.push_back(CreatureSnapshot{c.ledge, c.x, c.y, c.kind, c.state});
        if (c.kind == CreatureKind::Salamander) salamander_lives = true;
    }
    // update_creature holds a reference into the list, so nothing it calls may add or remove
    // creatures.
    for (std::size_t i = 0; i < creatures.size(); ++i) update_creature(i, dt);
    encounter(dt);
    update_bats(dt);
}

// Setting 1 keeps the drake, 2 the salamander, 3 both, and any other value none. Running it each
// frame makes a change of the setting take effect at once and retries a birth that found no free
// floor.
void World::companion_sync() {
    for (const CreatureKind kind : {CreatureKind::Drake, CreatureKind::Salamander}) {
        const bool wanted = kind == CreatureKind::Drake ? setting(Setting::Pet) == 1 || setting(Setting::Pet) == 3 : setting(Setting::Pet) == 2 || setting(Setting::Pet) == 3;
        if (!wanted) {
            // The list shifts: a held creature that goes ends the hold, one that stays keeps it.
            for (std::size_t i = creatures.size(); i-- > 0;) {
                // Goes backwards, so an erase shifts only entries that have already been looked
                // at.
                if (creatures[i].kind != kind) continue;
                creatures.erase(creatures.begin() + static_cast<std::ptrdiff_t>(i));
                if (common.hold.kind == Hold::Creature) {
                    // The hold stores a place in the list. If the drake at 0 goes while the
                    // salamander at 1 is held, the id becomes 0 and still means the salamander.
                    if (common.hold.id == i) common.hold.clear();
                    else if (common.hold.id > i) --common.hold.id;
                }
            }
            continue;
        }
        // One of each kind at most.
        if (std::any_of(creatures.begin(), creatures.end(), [&](const Creature& c) { return c.kind == kind; })) continue;
        const auto birth = random_ledge_point(*this, [](const Surface& s) { return !is_window_id(s.id); });
        if (!birth) continue;  // the floor is covered: born on the first frame it shows
        // x and y are left to find_footing, which derives them from the ledge and local_x.
        Creature c;
        c.kind = kind;
        c.ledge = birth->window_id;
        c.local_x = birth->local_x;
        c.walk_target = birth->local_x;
        c.timer = 1.0f;
        c.energy = 0.9f;
        c.glow = 0.5f;
        creatures.push_back(c);
    }
}

// Only the newest window is greeted, and the list is emptied before any check, so a greeting that
// isn't possible now is dropped, not put off.
void World::greet_new_window() {
    if (new_windows.empty()) return;
    const std::uint64_t id = new_windows.back();
    new_windows.clear();
    const Surface* s = find_surface(id);
    if (s == nullptr || !s->seen || s->spans.empty() || creatures.empty()) return;
    // The middle of the first visible piece, in screen coordinates. For a window at 200 with a
    // piece from 300 to 500 it is 400, and the jump gets 200 because it wants the distance from
    // the window's edge.
    const float m = 0.5f * (s->spans.front().x0 + s->spans.front().x1);
    const float pool_x = s->x;
    Creature* nearest = nullptr;
    for (Creature& c : creatures) {
        // Creatures that sleep, bathe, flee or are busy otherwise aren't called away.
        if (c.state != CreatureState::Idle && c.state != CreatureState::Stroll && c.state != CreatureState::Rest) continue;
        if (nearest == nullptr || std::fabs(c.x - m) < std::fabs(nearest->x - m)) nearest = &c;
    }
    // Only the nearest tries. If its jump is refused nobody goes and no mood is shown.
    if (nearest != nullptr && jump_to_point(*nearest, id, m - pool_x)) {
        nearest->mood = Mood::Startled;
        nearest->mood_time = 1.2f;
    }
}

// Bookkeeping comes first and runs in each state, even while held. Then the creature is handled as
// airborne, climbing or standing. A standing one passes through a chain ordered by urgency, from
// fright over shared events and goals to its own choice, and the first step that takes over ends
// the frame.
void World::update_creature(std::size_t index, float dt) {
    Creature& c = creatures[index];
    std::optional<CreatureSnapshot> other;
    // Read from the snapshot, so the result doesn't depend on which creature is updated first.
    for (const CreatureSnapshot& s : scratch.snapshot) {
        if (s.kind != c.kind) {
            other = s;
            break;
        }
    }

    // Bookkeeping.
    {
        c.walk_phase = tx::advance_phase(c.walk_phase, 8.0f * dt, WALK_PERIOD);
        c.jump_cooldown = std::max(c.jump_cooldown - dt, 0.0f);
        c.mood_time -= dt;
        if (c.mood_time <= 0.0f) c.mood = Mood::None;
        c.alert = std::max(c.alert - dt, 0.0f);
        // At heat 0.5 the target is 0.525, and 0.925 while bathing. An alert on top would give
        // 1.125, hence the cap.
        float target = 0.35f + 0.35f * heat;
        if (c.state == CreatureState::Bathe || c.state == CreatureState::BreatheFire) target += 0.4f;
        if (c.alert > 0.0f) target += 0.2f;
        target = std::min(target, 1.0f);
        // Covers a share of the gap each frame; the bound keeps a frame longer than half a second
        // from overshooting.
        c.glow += (target - c.glow) * std::min(2.0f * dt, 1.0f);
        // Sleep restores energy ten times as fast as waking uses it. From the 0.9 at birth it
        // takes about 217 seconds awake to fall to 0.25.
        c.energy = tx::clamp01(c.energy + (c.state == CreatureState::Sleep ? 0.03f : -0.003f) * dt);
        // A held creature gets no motion of its own here. Its state stays Held, which is how the
        // first frame after the release is recognised below.
        if (c.held) {
            c.state = CreatureState::Held;
            c.walk_phase = tx::advance_phase(c.walk_phase, 9.0f * dt, WALK_PERIOD);
            return;
        }
    }

    // In the air, on a window side, or standing.
    switch (c.state) {
        // Marked Held but no longer held: it has just been let go and flies on with the velocity
        // it has.
        case CreatureState::Held:
            c.state = CreatureState::Airborne;
            air_motion(*this, c, dt);
            return;
        case CreatureState::Airborne: air_motion(*this, c, dt); return;
        case CreatureState::Climb:
            if (!c.climb) {
                c.state = CreatureState::Airborne;
                return;
            }
            climb_motion(*this, c, dt);
            return;
        case CreatureState::Idle:
        case CreatureState::Stroll:
        case CreatureState::Run:
        case CreatureState::Rest:
        case CreatureState::Sleep:
        case CreatureState::Flee:
        case CreatureState::Bathe:
        case CreatureState::BreatheFire:
        case CreatureState::Watch:
        case CreatureState::Dance:
        case CreatureState::Cower: break;
    }

    // The standing frame; each step may end it.
    const std::optional<Footing> at = find_footing(*this, c);
    // find_footing has already started the fall.
    if (!at) return;
    // A window moving at 1000 passes on 400 of its sideways speed with a small hop. A sleeper
    // stays put. The zero block lets the creature land on the same window again.
    if (tx::length(at->pool->velocity) > 900.0f && c.state != CreatureState::Sleep) {
        // Thrown off by a window yanked away under it.
        c.state = CreatureState::Airborne;
        c.vx = 0.4f * at->pool->velocity.x;
        c.vy = -140.0f;
        c.reland_block = 0.0f;
        c.mood = Mood::Startled;
        c.mood_time = 1.0f;
        return;
    }
    if (fright(*this, c, *at, dt)) return;
    if (after_fright(c, dt)) return;
    keep_apart(c, *at, other, dt);
    // Only these four calm states count down here. Sleep, bath and fire count in their own
    // functions, so doing it here as well would run them at double speed.
    switch (c.state) {
        case CreatureState::Idle:
        case CreatureState::Rest:
        case CreatureState::Watch:
        case CreatureState::Dance: c.timer -= dt; break;
        case CreatureState::Sleep: sleep_frame(*this, c, dt); return;
        case CreatureState::Bathe: bathe_frame(*this, c, dt); return;
        case CreatureState::BreatheFire: breathe_fire_frame(*this, c, dt); return;
        case CreatureState::Stroll:
        case CreatureState::Run:
        case CreatureState::Airborne:
        case CreatureState::Flee:
        case CreatureState::Held:
        case CreatureState::Cower:
        case CreatureState::Climb: break;
    }
    if (watch_eruption(*this, c, dt)) return;
    if (pursue_goals(*this, c, *at, other, dt)) return;
    // No goal claimed the creature this frame, yet it still runs with nothing to do on arrival.
    // Without this, walk_or_choose would take it on to its old walk target. A run with an arrival
    // is left to finish.
    if (!(chase_timer > 0.0f) && c.state == CreatureState::Run && c.arrival == Arrival::None && !(c.alert > 0.0f) && !c.climb) {
        // The goal it ran after has gone.
        c.state = CreatureState::Rest;
        c.timer = 6.0f;
    }
    walk_or_choose(*this, c, *at, other, dt);
}

// Stages one of three scenes when both creatures are calm and less than 120 DIPs apart on the same
// pool. The timer runs only while there are two of them.
void World::encounter(float dt) {
    if (creatures.size() < 2) return;
    encounter_timer -= dt;
    if (encounter_timer > 0.0f) return;
    const auto calm = [](const Creature& c) {
        return (c.state == CreatureState::Idle || c.state == CreatureState::Rest || c.state == CreatureState::Watch) &&
               !(c.alert > 0.0f) && !c.held;
    };
    const Creature& a = creatures[0];
    const Creature& b = creatures[1];
    if (a.ledge != b.ledge || !(std::fabs(a.x - b.x) < 120.0f) || !calm(a) || !calm(b)) {
        // Not suitable now: look again in three seconds rather than each frame.
        encounter_timer = 3.0f;
        return;
    }
    // Set before the scene is chosen, so the next meeting is 14 to 28 seconds off.
    encounter_timer = 14.0f + 14.0f * common.rng.next_f32();
    const auto first_of = [&](CreatureKind kind) -> Creature* {
        for (Creature& c : creatures)
            if (c.kind == kind) return &c;
        return nullptr;
    };
    Creature* drake = first_of(CreatureKind::Drake);
    Creature* sal = first_of(CreatureKind::Salamander);
    if (drake == nullptr || sal == nullptr) return;
    // Points from the salamander to the drake. With the drake on the right it is 1: the salamander
    // faces right with d, the drake left with -d.
    const float d = drake->x > sal->x ? 1.0f : -1.0f;
    const std::uint64_t meeting = common.rng.index(3);
    if (meeting == 0) {
        // A greeting: the drake watches, the salamander steps back from it.
        drake->heading = -d;
        drake->state = CreatureState::Watch;
        drake->timer = 5.0f;
        drake->glow = 1.0f;
        drake->mood = Mood::Startled;
        drake->mood_time = 1.6f;
        sal->heading = d;
        sal->glow = 1.0f;
        sal->mood = Mood::Startled;
        sal->mood_time = 1.6f;
        // 70 DIPs away from the drake, measured on the pool. On arrival react turns the stroll
        // into 3 to 6 seconds of watching.
        sal->walk_target = sal->local_x - 70.0f * d;
        sal->arrival = Arrival::Watch;
        sal->state = CreatureState::Stroll;
        sal->timer = 8.0f;
        for (int i = 0; i < 5; ++i) {
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
            spawn(ParticleKind::Ember, 0.5f * (drake->x + sal->x), drake->y - 14.0f, 60.0f * r1 - 30.0f,
                  -(40.0f * r2 + 20.0f), 0.9f, 1.3f);
        }
    } else if (meeting == 1) {
        // The drake breathes fire, the salamander cowers.
        drake->heading = -d;
        drake->state = CreatureState::BreatheFire;
        drake->timer = 1.1f;
        // The flame has to ramp up from nothing again, so embers fly for roughly the last 0.95 of
        // the 1.1 seconds.
        drake->fire_timer = 0.0f;
        sal->heading = d;
        sal->glow = 1.0f;
        sal->state = CreatureState::Cower;
        sal->timer = 1.2f;
        sal->mood = Mood::Startled;
        sal->mood_time = 1.2f;
        sal->alert = 0.0f;
    } else {
        // Back to back.
        drake->heading = d;
        sal->heading = -d;
        for (Creature* c : {drake, sal}) {
            c->glow = 1.0f;
            c->state = CreatureState::Rest;
            c->timer = 6.0f;
        }
    }
}

// Eases only the drawn values; the motion code goes by heading. The exponential makes the result
// independent of the frame rate: two half steps cover as much as one whole. In 0.05 seconds the
// facing closes about 48 percent of its gap and the tilt about 36.
void World::smooth_creatures(float dt) {
    const float turn = 1.0f - std::exp(-13.0f * dt);
    const float lean = 1.0f - std::exp(-9.0f * dt);
    for (Creature& c : creatures) {
        c.facing += (c.heading - c.facing) * turn;
        // A quarter turn on a window's side, signed by the heading, which climb_motion keeps
        // towards the window. In other states it eases back to level.
        const float target = c.state == CreatureState::Climb ? c.heading * tx::HALF_PI : 0.0f;
        c.tilt += (target - c.tilt) * lean;
    }
}

}  // namespace cindral
