// The pets' mind: the steps of eating, activities, settling, sleeping and waking, and the
// ordered reactions a free pet runs through every frame before its idle choice.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "base/math.h"
#include "worlds/verdel/ball.h"
#include "worlds/verdel/games.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

using enum PetState;

float speed_of(Vec2 v) { return std::hypot(v.x, v.y); }

bool is_one_of(PetState s, std::initializer_list<PetState> states) {
    return std::find(states.begin(), states.end(), s) != states.end();
}

// --- finders over the other pets and the wildlife ----------------------------------------

const Pet* find_greet_partner(const World& w, const Pet& p, const Surface& s) {
    // The first match in list order is taken, not the nearest. Besides the 45 DIPs, reachable
    // demands that the walk to the other pet stays inside one span, so two pets on either side of
    // a gap do not greet.
    for (const Pet& o : w.scratch.pet_others) {
        if (!o.placed || o.surface != p.surface || std::fabs(o.x - p.x) > 45.0f) continue;
        if (is_one_of(o.state, {Sleep, Fly, Scuffle, Climb}) || !reachable(p, s, o.x)) continue;
        return &o;
    }
    return nullptr;
}

// Looks 180 DIPs far, four times the reach of find_greet_partner, because rest_of_list first walks
// the pet to a spot beside the partner it gets from here.
const Pet* find_sit_partner(const World& w, const Pet& p, const Surface& s) {
    for (const Pet& o : w.scratch.pet_others) {
        if (std::fabs(o.x - p.x) > 180.0f || is_one_of(o.state, {Sleep, Fly, Carried, Climb})) continue;
        if (reachable(p, s, o.x)) return &o;
    }
    return nullptr;
}

// A partner for a thrown pass. Under 60 DIPs the throw would be pointless, and over 420 DIPs the
// capped throw speed in fetch_resting_ball would fall ever shorter. The partner must be in a state
// that leaves it free to react.
const Pet* find_pass_partner(const World& w, const Pet& p, const Surface& s) {
    for (const Pet& o : w.scratch.pet_others) {
        const float d = std::fabs(o.x - p.x);
        if (d < 60.0f || d > 420.0f || !is_one_of(o.state, {Stand, Walk, Run, Sit})) continue;
        if (reachable(p, s, o.x)) return &o;
    }
    return nullptr;
}

// There is no distance limit: dance walks the pet up to its partner however far that is, as long
// as the way stays within one span.
const Pet* find_dance_partner(const World& w, const Pet& p, const Surface& s) {
    for (const Pet& o : w.scratch.pet_others) {
        if (!o.placed || is_one_of(o.state, {Fly, Carried, Scuffle, Climb})) continue;
        if (reachable(p, s, o.x)) return &o;
    }
    return nullptr;
}

// A nonzero zoomies is the count of laps still to run, so it marks a pet in the middle of its run.
// rest_of_list uses the result to make this pet run along behind.
const Pet* find_zooming_pet(const World& w, const Pet& p, const Surface& s) {
    for (const Pet& o : w.scratch.pet_others) {
        if (o.zoomies == 0 || std::fabs(o.x - p.x) > 400.0f) continue;
        if (reachable(p, s, o.x)) return &o;
    }
    return nullptr;
}

// A critter sitting in the grass of the pet's surface that the pet can stalk.
const Critter* nearest_critter(const World& w, const Pet& p, const Surface& s) {
    const Critter* best = nullptr;
    for (const Critter& c : w.critters) {
        // A critter in another state than resting or crawling is passed over, and so is a bee. The
        // home test keeps the hunt on the pet's own surface, since the stalk that follows is a
        // walk along it.
        if (c.home != p.surface || (c.state != CritterState::Resting && c.state != CritterState::Crawling) || c.kind == CritterKind::Bee) continue;
        if (c.x < s.x + 4.0f || c.x > s.x + s.w - 4.0f || std::fabs(c.x - p.x) > 260.0f) continue;
        if (!reachable(p, s, c.x)) continue;
        // The strict comparison keeps the earlier critter when two are equally far away, so the
        // choice does not flip between them from frame to frame.
        if (best == nullptr || std::fabs(c.x - p.x) < std::fabs(best->x - p.x)) best = &c;
    }
    return best;
}

// The pointer resting near the pet's feet on its own surface.
std::optional<Vec2> find_resting_pointer(const World& w, const Pet& p, const Surface& s) {
    if (!w.common.pointer.seen) return std::nullopt;
    const float px = w.common.pointer.x, py = w.common.pointer.y;
    // Since y grows downward, this accepts a pointer from 90 DIPs above the feet to 15 DIPs below
    // them. With the feet at y 500 that is a pointer between 410 and 515.
    if (std::fabs(px - p.x) > 230.0f || !(py > p.y - 90.0f && py < p.y + 15.0f)) return std::nullopt;
    if (px < s.x + 4.0f || px > s.x + s.w - 4.0f || !reachable(p, s, px)) return std::nullopt;
    // Written as a negation so that a speed that is not a number counts as moving and the pet does
    // not start to stalk.
    if (!(speed_of(w.common.pointer.velocity) < 30.0f)) return std::nullopt;
    return Vec2{px, py};
}

// The seen surface just under the laser dot, where a pet can chase it.
const Surface* laser_ledge(const World& w, float px, float py) {
    const Surface* best = nullptr;
    for (const Surface& c : w.common.surfaces) {
        // A ledge may lie up to 25 DIPs above the dot or 120 DIPs below it, and the dot's x must
        // be over one of its spans, so a gap in the surface does not count as ground.
        if (!c.seen || !(c.y > py - 25.0f && c.y < py + 120.0f) || !c.spans_contain(px)) continue;
        if (best == nullptr || std::fabs(c.y - py) < std::fabs(best->y - py)) best = &c;
    }
    return best;
}

// --- the states' own steps ----------------------------------------------------------------

bool interrupted(const World& w, const Pet& p) {
    // These end an activity early, because the rules that answer them sit in the decision list,
    // which does not run while step_activity returns false. A carried ball also has state Flying,
    // hence the test on carried; a ball that flies without having been thrown does not interrupt.
    if (w.treat || w.laser_left > 0.0f || p.welcome_timer > 0.0f || race_in_play(w)) return true;
    if (w.game) return true;
    if (!w.ball) return false;
    return w.ball->held || (w.ball->state == BallState::Flying && !w.ball->carried && w.ball->thrown);
}

// One frame of state Activity; true when the activity ended (the decision list then runs).
bool step_activity(World& w, Pet& p, const Surface& s, float dt) {
    p.leg_phase = tx::advance_phase(p.leg_phase, 8.0f * dt);
    p.timer -= dt;
    // Taken before the switch because Dig and Sniff give their result only when the time has run
    // out. If something interrupts them earlier, no flower grows and no petals fly.
    const bool done = p.timer <= 0.0f;
    bool stop = false;
    switch (p.activity) {
    case PetActivity::Dig: {
        // A chance of rate times dt gives about the same number per second at different frame
        // rates: at 60 frames per second it is 0.27 per frame, or about 16 clods a second. The
        // other random events that are scaled by dt work the same way.
        if (w.common.rng.next_f32() < 16.0f * dt) {
            // The minus sign and facing throw the earth backward, away from the hole, which lies
            // 16 DIPs in front of the pet.
            const float vx = -(40.0f + 80.0f * w.common.rng.next_f32()) * p.facing;
            const float vy = -(80.0f + 120.0f * w.common.rng.next_f32());
            const float size = 1.0f + 0.8f * w.common.rng.next_f32();
            w.push_particle(ParticleKind::Drop, p.x + 16.0f * p.facing, p.y - 2.0f, vx, vy, 0.8f, size, 2.0f);
        }
        const float hole = p.x + 16.0f * p.facing;
        if (done && s.spans_contain(hole)) {
            // root_seed wants the index of the surface, while this function has only the surface
            // itself, so the index is looked up by id.
            for (std::size_t i = 0; i < w.common.surfaces.size(); ++i) {
                if (w.common.surfaces[i].id != s.id) continue;
                w.root_seed(i, hole);
                break;
            }
            burst_particles(w, ParticleKind::Puff, hole, p.y - 8.0f, 6);
            show(p, Expression::Heart, 1.5f);
        }
        break;
    }
    case PetActivity::Spin: {
        // The remaining time is cut into slices of 0.16 s and the pet faces right in the even
        // ones. At 0.50 s left the slice is 3 and it faces left; at 0.40 s it is 2 and it faces
        // right. Raising a negative timer to 0 makes the last frame slice 0, so a spin that runs
        // its time ends facing right.
        const auto half_turns = tx::saturate_cast<std::int64_t>(std::floor(std::max(p.timer, 0.0f) / 0.16f));
        p.facing = half_turns % 2 == 0 ? 1.0f : -1.0f;
        p.tail_rate = 20.0f;
        break;
    }
    case PetActivity::Sniff:
        if (done) {
            for (int i = 0; i < 4; ++i) {
                const float vx = 60.0f * w.common.rng.next_f32() - 30.0f;
                const float vy = -(40.0f * w.common.rng.next_f32() + 30.0f);
                const float variant = 1.0f + static_cast<float>(w.common.rng.next_u64() % 3);
                w.push_particle(ParticleKind::Petal, p.x + 16.0f * p.facing, p.y - 8.0f, vx, vy, 1.6f, 1.0f, variant);
            }
        }
        break;
    case PetActivity::Watch:
    case PetActivity::Dance:
        p.tail_rate = 8.0f;
        // The activity was chosen for the festivity, so it ends with it even when its timer still
        // has seconds left.
        if (!festive(w)) stop = true;
        break;
    case PetActivity::LookAtFriend:
    case PetActivity::Nuzzle:
        if (!w.scratch.pet_others.empty()) face_x(p, w.scratch.pet_others.front().x);
        if (p.activity == PetActivity::Nuzzle && w.common.rng.next_f32() < 1.2f * dt) {
            burst_particles(w, ParticleKind::Sparkle, p.x + 14.0f * p.facing, p.y - 26.0f, 1);
        }
        p.tail_rate = 12.0f;
        break;
    case PetActivity::WatchBird: {
        const Critter* bird = nullptr;
        float best = 0.0f;
        for (const Critter& c : w.critters) {
            if (c.kind != CritterKind::Bird) continue;
            const float d = std::hypot(c.x - p.x, c.y - p.y);
            if (bird == nullptr || d < best) {
                bird = &c;
                best = d;
            }
        }
        if (bird != nullptr) face_x(p, bird->x);
        // The rate swings between 5 and 11 as the timer runs down, so the tail speeds up and slows
        // down instead of wagging evenly.
        p.tail_rate = 6.0f * std::fabs(std::sin(3.0f * p.timer)) + 5.0f;
        break;
    }
    case PetActivity::Bark:
        p.tail_rate = 14.0f;
        if (w.common.rng.next_f32() < 2.5f * dt) show(p, Expression::Exclaim, 0.5f);
        break;
    case PetActivity::RollOver:
    case PetActivity::Linger:
    case PetActivity::PlayBow:
    case PetActivity::None: break;  // they only pass the time
    }
    const bool festive_activity = p.activity == PetActivity::Watch || p.activity == PetActivity::Dance;
    // While dancing or watching, the pet ignores the laser, the ball, a game and a welcome; a
    // treat alone breaks it off. The other activities give way to whatever interrupted reports.
    const bool broken = interrupted(w, p) && (!festive_activity || w.treat);
    if (!done && !stop && !broken) return false;
    p.state = Stand;
    p.activity = PetActivity::None;
    // The short timer is the pause before the next idle choice in rest_of_list. The caller runs
    // the decision list in this same frame, so a rule that applies can take over without waiting
    // for it.
    p.timer = 0.4f;
    return true;
}

// --- the decision list ----------------------------------------------------------------------

Outcome bedtime(World& w, Pet& p, Surface& s) {
    // fmod keeps the sign of its input, so a negative hour is shifted into the day: -1 becomes 23.
    // Without the shift it would still count as night here, but h would lie outside 0 to 24.
    float h = std::fmod(w.common.inputs.hour, 24.0f);
    if (h < 0.0f) h += 24.0f;
    // By day, from 6:30 up to 22:30, the pet goes to bed below 0.22 energy, at night already below
    // 0.45. At 0.3 energy it therefore stays up at noon and turns in at 23:00, unless the user has
    // been idle for more than ten minutes, which sends it to bed in both cases.
    const float threshold = h >= 6.5f && h < 22.5f ? 0.22f : 0.45f;
    if (wake_trigger(w, p) || !(w.common.inputs.idle_secs > 600.0f || p.energy < threshold)) {
        p.bed_bound = false;
        return Outcome::Continue;
    }
    // The bed is picked once per trip. Choosing anew every frame could change the destination
    // while the pet is on its way. bed_bound is cleared above as soon as the reason to sleep is
    // gone, so the next tiredness picks again.
    if (!p.bed_bound) {
        p.bed_bound = true;
        p.target = Pet::pick_destination(w, p.kind);
        p.sleep_on_arrival = true;
    }
    switch (Pet::walk_to_target(w, p, s)) {
    // With nowhere to walk, the pet settles where it stands. The 1.3 s is the length that the two
    // turning points in Pet::decide are measured against, so change them together.
    case WalkResult::NoTarget:
        p.state = Settle;
        p.timer = 1.3f;
        return Outcome::EndDecision;
    case WalkResult::Jumped: return Outcome::EndFrame;
    case WalkResult::Walking: return Outcome::EndDecision;
    }
    return Outcome::EndDecision;
}

Outcome greet(World& w, Pet& p, const Surface& s, float dt) {
    // Counted down before the tests, so the wait also passes during a game or while the pet
    // carries the ball. rest_of_list shares this cooldown, so one greeting holds back both kinds.
    p.greet_cooldown -= dt;
    if (w.game || p.carrying || p.greet_cooldown > 0.0f) return Outcome::Continue;
    const Pet* f = find_greet_partner(w, p, s);
    if (f == nullptr) return Outcome::Continue;
    face_x(p, f->x);
    p.state = Sit;
    p.tail_rate = 16.0f;
    p.timer = 1.5f;
    p.greet_cooldown = 25.0f + 25.0f * w.common.rng.next_f32();
    // The dog never reaches the random draw, because the left side already decides. For the cat
    // the draw falls below 0.08 about one time in twelve, and then it hisses.
    if (p.kind == PetKind::Dog || w.common.rng.next_f32() >= 0.08f) {
        show(p, Expression::Heart, 1.6f);
    } else {
        show(p, Expression::Exclaim, 0.8f);  // the cat hisses
        w.provoked = true;
    }
    return Outcome::EndDecision;
}

Outcome welcome(World& w, Pet& p, const Surface& s, float dt) {
    if (!(p.welcome_timer > 0.0f)) return Outcome::Continue;
    // The time runs down even while the pointer is out of sight, so a welcome that finds nobody
    // expires by itself instead of waiting for the pointer to return.
    p.welcome_timer -= dt;
    if (!w.common.pointer.seen) return Outcome::Continue;
    // On a surface narrower than 20 DIPs the range is empty: the pet greets where it is.
    const float lo = s.x + 10.0f, hi = s.x + s.w - 10.0f;
    const float t = lo <= hi ? tx::clampf(w.common.pointer.x, lo, hi) : p.x;
    if (reachable(p, s, t) && std::fabs(t - p.x) > 30.0f) {
        run_to(p, s, t);
        p.tail_rate = 18.0f;
    } else {
        // Ending the welcome here makes the greeting happen once. Otherwise the heart and the
        // sparkles would start again each frame until the timer ran out.
        p.welcome_timer = 0.0f;
        p.state = Sit;
        p.tail_rate = 18.0f;
        p.timer = 2.0f;
        show(p, Expression::Heart, 2.0f);
        burst_particles(w, ParticleKind::Sparkle, p.x, p.y - 30.0f, 5);
    }
    return Outcome::EndDecision;
}

Outcome go_for_treat(World& w, Pet& p, Surface& s) {
    if (!w.treat) return Outcome::Continue;
    // A copy, because eating empties the optional below and a reference into it would no longer be
    // valid.
    const Treat t = *w.treat;
    face_x(p, t.x);
    p.tail_rate = 14.0f;
    // Shown only when no other sign is up, so a running sign is not cut short and the exclamation
    // mark is not restarted every frame.
    if (p.expression == Expression::None) show(p, Expression::Exclaim, 1.0f);
    if (t.state == TreatState::Lying) {
        if (t.surface == p.surface && reachable(p, s, t.x)) {
            if (std::fabs(t.x - p.x) <= 10.0f) {
                // The treat is removed from the world at once, so a pet updated later finds none
                // and cannot eat it a second time.
                w.treat.reset();
                w.treats_eaten += 1;
                p.state = Eat;
                p.timer = 1.6f;
                p.energy = std::min(p.energy + 0.4f, 1.0f);
                w.puff(p.x + 10.0f * p.facing, p.y - 28.0f, 4);
            } else {
                run_to(p, s, t.x);
            }
        } else {
            // An older walk target is dropped before the jump, so that the pet does not follow it
            // after it has gone for the treat.
            p.target.reset();
            if (Pet::go_to(w, p, t.surface, t.rel_x)) return Outcome::EndFrame;
            p.state = Sit;
        }
    } else if (reachable(p, s, t.x)) {
        // The treat is not lying yet, so the pet runs along below it and is near when it comes
        // down.
        run_to(p, s, t.x);
    } else {
        p.state = Stand;
    }
    return Outcome::EndDecision;
}

Outcome chase_laser(World& w, Pet& p, const Surface& s) {
    if (w.treat || !(w.laser_left > 0.0f) || !w.common.pointer.seen) return Outcome::Continue;
    const float px = w.common.pointer.x, py = w.common.pointer.y;
    p.tail_rate = 18.0f;
    p.target.reset();
    p.zoomies = 0;
    if (py > s.y - 120.0f && py < s.y + 25.0f && reachable(p, s, px)) {
        if (std::fabs(px - p.x) <= 70.0f && p.jump_cooldown <= 0.0f && speed_of(w.common.pointer.velocity) < 120.0f) {
            // The leap is aimed to be at the dot's x after 0.35 s. Gravity of 900 adds 450 t² =
            // 55.125 DIPs of fall in that time, which the start speed must make up for: on level
            // ground -55.125 / 0.35 = -157.5 DIPs/s. The other leaps in this list use the same sum
            // with their own time, and -700 caps the upward speed.
            leap(p, (px - p.x) / 0.35f, std::max((s.y - p.y - 55.125f) / 0.35f, -700.0f));
            p.jump_cooldown = 0.9f;
            show(p, Expression::Exclaim, 0.6f);
            return Outcome::EndFrame;
        }
        run_to(p, s, px);
        return Outcome::EndDecision;
    }
    if (const Surface* ledge = laser_ledge(w, px, py)) {
        const std::uint64_t id = ledge->id;
        // The target is given relative to the ledge's left end, as go_to expects. When no jump
        // starts, the pet just stands and looks toward the dot.
        if (Pet::go_to(w, p, id, px - ledge->x)) return Outcome::EndFrame;
    }
    face_x(p, px);
    p.state = Stand;
    return Outcome::EndDecision;
}

Outcome steal_ball(World& w, Pet& p, const Surface& s, float dt) {
    if (p.carrying || !(p.energy > 0.35f) || festive(w) || !w.ball) return Outcome::Continue;
    const Pet* holder = nullptr;
    for (const Pet& o : w.scratch.pet_others) {
        if (o.carrying && o.placed && o.surface == p.surface && o.state != Fly && reachable(p, s, o.x)) {
            holder = &o;
            break;
        }
    }
    if (holder == nullptr) return Outcome::Continue;
    // The stop lies 14 DIPs short of the holder on this pet's side: with the holder at 200 and the
    // pet at 100 it is 186. That is inside the 16 DIPs needed for the grab below, so the pet need
    // not run into the holder.
    const float short_of = holder->x - 14.0f * (holder->x >= p.x ? 1.0f : -1.0f);
    run_to(p, s, reachable(p, s, short_of) ? short_of : holder->x);
    p.tail_rate = 16.0f;
    Ball& b = *w.ball;
    if (std::fabs(holder->x - p.x) <= 16.0f && b.claim_cooldown <= 0.0f && p.ball_wait <= 0.0f && w.common.rng.next_f32() < 2.0f * dt) {
        // The holder is read-only here and its carrying flag stays set. The ball's carrier is what
        // counts: deliver_ball compares it with the pet's kind before it puts anything down.
        b.carrier = p.kind;
        b.carried = true;
        // While this runs, neither steal_ball nor a pickup of a resting ball succeeds, so the ball
        // does not change mouths every frame.
        b.claim_cooldown = 1.5f;
        if (w.common.rng.next_f32() < 0.1f) w.provoked = true;
        p.carrying = true;
        p.deliver_x = w.common.pointer.seen ? w.common.pointer.x : p.x - 150.0f * p.facing;
        p.ball_wait = 1.0f;
        show(p, Expression::Exclaim, 0.8f);
    }
    return Outcome::EndDecision;
}

Outcome leap_at_bubble(World& w, Pet& p, const Surface& s) {
    if (p.carrying) return Outcome::Continue;
    const auto bubble = nearest_bubble(w.bubbles, p.x, p.y);
    if (!bubble) return Outcome::Continue;
    p.tail_rate = 14.0f;
    if (std::fabs(bubble->x - p.x) <= 50.0f && p.jump_cooldown <= 0.0f) {
        const float side = bubble->x >= p.x ? 1.0f : -1.0f;
        // The feet are aimed 18 DIPs short of the bubble and 20 DIPs below it, so the body meets
        // the bubble rather than the point between the feet.
        const float ax = bubble->x - 18.0f * side, ay = bubble->y + 20.0f;
        leap(p, (ax - p.x) / 0.32f, std::max((ay - p.y - 46.08f) / 0.32f, -700.0f));
        p.jump_cooldown = 0.8f;
        return Outcome::EndFrame;
    }
    if (reachable(p, s, bubble->x)) run_to(p, s, bubble->x);
    // Also returned when the bubble is out of reach or the jump is still cooling down, so the
    // rules below wait as long as nearest_bubble reports one.
    return Outcome::EndDecision;
}

// The ball put down in front of the pet, rolling on a little.
void put_down_ball(World& w, Pet& p, const Surface& s) {
    // The caller must have checked that the ball exists.
    Ball& b = *w.ball;
    b.state = BallState::Resting;
    b.surface = s.id;
    // x, rel_x and surface must agree, so x is derived from the clamped rel_x. The clamp keeps the
    // ball on the surface when the pet stands at its end: facing right at the end of a 300 DIPs
    // wide surface, the ball lies at 298, not at 318.
    b.rel_x = tx::clampf(p.x + 18.0f * p.facing - s.x, 2.0f, s.w - 2.0f);
    b.x = s.x + b.rel_x;
    b.y = s.y - b.radius;
    b.vx = 25.0f * p.facing;
    b.vy = 0.0f;
    b.carried = false;
    b.carrier = std::nullopt;
    b.nudge = 0.0f;
    b.still_time = 0.0f;
}

Outcome deliver_ball(World& w, Pet& p, const Surface& s) {
    // A ball the other pet took this frame is not this pet's to deliver; the mouth step lets go.
    if (!p.carrying || !w.ball || w.ball->carrier != p.kind) return Outcome::Continue;
    float lo = s.x + 10.0f, hi = s.x + s.w - 10.0f;
    // The span under the feet narrows the range further, so the pet does not try to carry the ball
    // across a gap in the surface.
    if (const auto sp = span_under(s, p.x, 0.0f)) {
        lo = std::max(lo, sp->first);
        hi = std::min(hi, sp->second);
    }
    const float wanted = w.common.pointer.seen ? w.common.pointer.x : p.deliver_x;
    // A span that does not reach 10 DIPs inside the surface's ends leaves no range: the pet
    // puts the ball down where it stands.
    const float d = lo <= hi ? tx::clampf(wanted, lo, hi) : p.x;
    p.tail_rate = 12.0f;
    if (std::fabs(d - p.x) > 14.0f) {
        run_to(p, s, d);
        return Outcome::EndDecision;
    }
    put_down_ball(w, p, s);
    p.carrying = false;
    w.fetches += 1;
    // A wait of 25 to 60 s before this pet fetches a resting ball again. Without it the ball just
    // put down would be picked up and delivered over and over.
    p.fetch_cooldown = 25.0f + 35.0f * w.common.rng.next_f32();
    p.state = Sit;
    p.tail_rate = 16.0f;
    p.timer = 3.0f;
    p.ball_wait = 2.0f;
    show(p, Expression::Heart, 2.0f);
    return Outcome::EndDecision;
}

Outcome stalk_pointer(World& w, Pet& p, const Surface& s, float dt) {
    // A ball that is loose and moving goes first; the pointer is left alone so that play_ball
    // further down can react.
    if (w.ball && w.ball->state != BallState::Resting && !w.ball->carried) return Outcome::Continue;
    const auto pointer = find_resting_pointer(w, p, s);
    if (!pointer) {
        // Time already spent watching is lost when the pointer moves off, since a positive value
        // drops to 0. A negative value is the rest after a pounce and keeps rising toward 0: from
        // -2.5 it takes 2.5 s.
        p.stalk_time = std::min(std::min(p.stalk_time, 0.0f) + dt, 0.0f);
        if (p.state == Crouch) p.state = Stand;
        return Outcome::Continue;
    }
    p.stalk_time += dt;
    face_x(p, pointer->x);
    // Must come before the test that starts a crouch. stalk_time is still above 1.3 here, so the
    // other order would set the timer back to 0.75 each frame and the pet would never pounce.
    if (p.state == Crouch) {
        p.timer -= dt;
        p.tail_rate = 20.0f;
        if (p.timer > 0.0f) return Outcome::EndDecision;
        leap(p, (pointer->x - p.x) / 0.45f, std::max((s.y - p.y - 91.125f) / 0.45f, -700.0f));
        p.jump_cooldown = 1.0f;
        // The negative start is the rest after the pounce. The pet then has to climb past 0 before
        // it sits and watches again, and to 1.3 before it crouches.
        p.stalk_time = -2.5f;
        p.energy = std::max(p.energy - 0.08f, 0.0f);
        show(p, Expression::Exclaim, 0.8f);
        return Outcome::EndFrame;
    }
    if (p.stalk_time > 1.3f && p.energy > 0.3f) {
        p.state = Crouch;
        p.timer = 0.75f;
        return Outcome::EndDecision;
    }
    if (p.stalk_time > 0.0f) {
        p.state = Sit;
        p.tail_rate = 9.0f;
        return Outcome::EndDecision;
    }
    return Outcome::Continue;  // still recovering from a pounce
}

// The ball rule's part for a resting ball the pet may fetch; sets watch when it should sit and watch it.
Outcome fetch_resting_ball(World& w, Pet& p, Surface& s, bool& watch) {
    Ball& b = *w.ball;
    if (b.surface == p.surface && reachable(p, s, b.x) && p.energy > 0.3f) {
        p.ball_jumps = 0;
        run_to(p, s, b.x);
        p.tail_rate = 12.0f;
        if (!(std::fabs(b.x - p.x) <= 12.0f && p.ball_wait <= 0.0f && b.claim_cooldown <= 0.0f)) return Outcome::EndDecision;
        if (const Pet* mate = find_pass_partner(w, p, s); mate != nullptr && w.common.rng.next_f32() < 0.6f) {
            // A start speed of -405 brings the ball back to its height after 2 * 405 / 900 = 0.9
            // s, so the distance is divided by that time. For a partner 270 DIPs away this gives
            // 300 DIPs/s. The cap of 450 bites beyond 405 DIPs, where the pass lands a little
            // short.
            b.vx = tx::clampf((mate->x - b.x) / 0.9f, -450.0f, 450.0f);
            b.vy = -405.0f;
            b.state = BallState::Flying;
            b.nudge = 0.0f;
            b.claim_cooldown = 0.5f;
            // Longer than the 0.9 s flight, so the thrower does not pick up its own pass from the
            // ground at once.
            p.ball_wait = 1.0f;
            show(p, Expression::Heart, 1.0f);
            return Outcome::EndDecision;
        }
        if (p.kind == PetKind::Cat && w.common.rng.next_f32() < 0.5f) {
            // Within 1 DIP of the ball the side is not clear, so the cat bats it the way it faces.
            const float side = std::fabs(b.x - p.x) < 1.0f ? p.facing : (b.x >= p.x ? 1.0f : -1.0f);
            b.vx = (170.0f + 210.0f * w.common.rng.next_f32()) * side;
            b.vy = -(140.0f + 190.0f * w.common.rng.next_f32());
            b.state = BallState::Flying;
            b.nudge = 0.0f;
        } else {
            p.carrying = true;
            p.deliver_x = w.common.pointer.seen ? w.common.pointer.x : p.x + 400.0f * w.common.rng.next_f32() - 200.0f;
            b.carried = true;
            b.carrier = p.kind;
            b.claim_cooldown = 1.5f;
            // A carried ball counts as Flying too. Code that means a loose flying ball therefore
            // has to test carried as well, as play_ball and interrupted do.
            b.state = BallState::Flying;
            b.nudge = 0.0f;
        }
        p.ball_wait = 0.7f;
        p.energy = std::max(p.energy - 0.04f, 0.0f);
        if (w.common.rng.next_f32() < 0.5f) p.fetch_cooldown = 15.0f + 25.0f * w.common.rng.next_f32();
        return Outcome::EndDecision;
    }
    // Here the ball lies where a walk does not lead. The pet waits until it has nearly stopped,
    // because a jump aimed at a rolling ball would miss it.
    if (!(speed_of({b.vx, b.vy}) < 25.0f) || !(p.energy > 0.3f)) return Outcome::Continue;
    face_x(p, b.x);
    if (Pet::go_to(w, p, b.surface, b.rel_x)) {
        p.target.reset();
        return Outcome::EndFrame;
    }
    // When no route exists, the pet leaps at a ball above it up to three times and then gives up
    // and watches it. The count starts again when the ball flies or can be reached on foot.
    if (p.ball_jumps < 3 && b.y < p.y && std::fabs(b.x - p.x) <= 220.0f) {
        if (std::fabs(b.x - p.x) > 12.0f && reachable(p, s, b.x)) {
            run_to(p, s, b.x);
            return Outcome::EndDecision;
        }
        if (p.jump_cooldown > 0.0f) return Outcome::EndDecision;
        p.ball_jumps += 1;
        // The leap passes 140 DIPs above the start after 0.38 s, whatever the ball's real height:
        // -204.98 / 0.38 is about -539 DIPs/s.
        leap(p, (b.x - 10.0f * p.facing - p.x) / 0.38f, std::max((-140.0f - 64.98f) / 0.38f, -700.0f));
        p.jump_cooldown = 1.3f;
        show(p, Expression::Exclaim, 0.8f);
        return Outcome::EndFrame;
    }
    // Continue lets the rest of the list run. The flag makes rest_of_list sit the pet down facing
    // the ball, unless the pointer or a critter draws it away first.
    watch = true;
    return Outcome::Continue;
}

Outcome play_ball(World& w, Pet& p, Surface& s, bool& watch) {
    if (!(p.energy > 0.2f) || !w.ball) return Outcome::Continue;
    Ball& b = *w.ball;
    if (b.held) {
        face_x(p, b.x);
        p.tail_rate = 14.0f;
        const float above = p.y - b.y;
        if (above >= 15.0f && above <= 210.0f && std::fabs(b.x - p.x) <= 80.0f && p.jump_cooldown <= 0.0f) {
            // At 100 DIPs above the feet the start speed is (-80 - 46.08) / 0.32 = -394 DIPs/s.
            // Near the upper limit of 210 DIPs the sum passes -700 and the cap applies, so such a
            // leap stays a little low.
            leap(p, (b.x - 18.0f * p.facing - p.x) / 0.32f, std::max((b.y + 20.0f - p.y - 46.08f) / 0.32f, -700.0f));
            p.jump_cooldown = 1.1f;
            show(p, Expression::Exclaim, 0.8f);
            return Outcome::EndFrame;
        }
        if (!reachable(p, s, b.x)) p.state = Stand;
        else run_to(p, s, b.x - 10.0f * p.facing);
        return Outcome::EndDecision;
    }
    if (b.state == BallState::Flying && !b.carried) {
        p.ball_jumps = 0;
        // When the ball comes down to 20 DIPs above the pet's feet.
        const float a = p.y - 20.0f - b.y, v = b.vy;
        // Solves a = v t + 450 t² for the later time. A ball 200 DIPs above that height with no
        // vertical speed gives sqrt(1800 * 200) / 900 = 0.67 s. A falling ball already below it
        // gives 0, so the pet runs to where the ball is now. The max keeps a negative a out of the
        // root.
        const float t = v < 0.0f || a > 0.0f ? tx::clampf((std::sqrt(std::max(a, 0.0f) * 1800.0f + v * v) - v) / 900.0f, 0.0f, 2.0f) : 0.0f;
        const float fall_x = b.x + t * b.vx;
        if (reachable(p, s, fall_x)) {
            run_to(p, s, fall_x);
        } else {
            face_x(p, b.x);
            p.state = Stand;
        }
        p.tail_rate = 14.0f;
        if (p.y - b.y > 25.0f && p.jump_cooldown <= 0.0f) {
            // Where the ball will be in 0.3 s, with 40.5 DIPs for its fall in that time. The leap
            // below takes the same 0.3 s, so pet and ball arrive together.
            const float qx = b.x + 0.3f * b.vx, qy = b.y + 0.3f * b.vy + 40.5f;
            const float above = p.y - qy;
            if (std::fabs(qx - p.x) <= 150.0f && above >= 20.0f && above <= 230.0f) {
                const float side = qx >= p.x ? 1.0f : -1.0f;
                leap(p, (qx - 18.0f * side - p.x) / 0.3f, std::max((qy + 20.0f - p.y - 40.5f) / 0.3f, -700.0f));
                p.jump_cooldown = 1.0f;
                show(p, Expression::Exclaim, 0.6f);
                return Outcome::EndFrame;
            }
        }
        return Outcome::EndDecision;
    }
    if (b.state == BallState::Resting && !b.carried && p.fetch_cooldown <= 0.0f && !festive(w)) {
        return fetch_resting_ball(w, p, s, watch);
    }
    return Outcome::Continue;
}

// Music, a party, fireworks or a race celebration: the pet walks up beside its partner, then
// dances or watches.
Outcome dance(World& w, Pet& p, const Surface& s) {
    if (const Pet* mate = find_dance_partner(w, p, s)) {
        const float spot = mate->x > p.x ? mate->x - 26.0f : mate->x + 26.0f;
        if (std::fabs(spot - p.x) > 8.0f && reachable(p, s, spot)) {
            walk_to(p, s, spot);
            return Outcome::EndDecision;
        }
        face_x(p, mate->x);
    }
    // A party comes before fireworks when both run. A chance of 0 means that fireworks alone are
    // watched and not danced to; music and a race celebration use the kind's own chance.
    const float chance = w.party_left > 0.0f ? 0.85f : w.fireworks_left > 0.0f ? 0.0f : pet_traits(p.kind).dance_chance;
    const PetActivity activity = w.common.rng.next_f32() < chance ? PetActivity::Dance : PetActivity::Watch;
    p.state = Activity;
    p.activity = activity;
    p.timer = 5.0f + 4.0f * w.common.rng.next_f32();
    return Outcome::EndDecision;
}

// Two pets standing on one spot: this one steps aside.
bool make_room(World& w, Pet& p, const Surface& s) {
    if ((p.state != Stand && p.state != Sit) || w.game) return false;
    for (const Pet& o : w.scratch.pet_others) {
        if (!o.placed || o.surface != p.surface || o.state == Fly || std::fabs(o.x - p.x) > 14.0f) continue;
        // At exactly the same x there is no side to move away to, so the pet backs off against its
        // facing.
        const float away = o.x == p.x ? -p.facing : (p.x > o.x ? 1.0f : -1.0f);
        // The far side is tried first, then the other. With this pet at 100 and the other at 105
        // the spots are 76 and 124, 29 and 19 DIPs apart from it, so both clear the 14 DIPs that
        // count as one spot.
        for (const float dir : {away, -away}) {
            const float x = p.x + 24.0f * dir;
            if (reachable(p, s, x)) {
                walk_to(p, s, x);
                p.timer = 1.0f;
                return true;
            }
        }
        return false;
    }
    return false;
}

// The zoomies: laps from one end of the span to the other. Continue when the span is too short.
Outcome zoom(Pet& p, const Surface& s) {
    // Call this only with laps left: zoomies is unsigned and is counted down below, so from 0 it
    // would wrap to a huge number.
    const auto sp = span_under(s, p.x, 1.0f);
    const float lo = std::max(sp ? sp->first : s.x, s.x + 10.0f);
    const float hi = std::min(sp ? sp->second : s.x + s.w, s.x + s.w - 10.0f);
    if (!(hi - lo >= 60.0f)) {
        p.zoomies = 0;
        return Outcome::Continue;
    }
    const float end = p.facing > 0.0f ? hi : lo;
    p.tail_rate = 18.0f;
    if (std::fabs(end - p.x) > 6.0f) {
        run_to(p, s, end);
        return Outcome::EndDecision;
    }
    // A lap is counted at each turn, and the first stretch to the end the pet faces counts as
    // well. With zoomies at 3 it reaches three ends and then sits down.
    p.zoomies -= 1;
    p.facing = -p.facing;
    if (p.zoomies == 0) {
        p.state = Sit;
        p.timer = 3.0f;
        show(p, Expression::Heart, 1.5f);
    } else {
        // Head for the other end at once, so that the walk step does not turn the pet back.
        run_to(p, s, p.facing > 0.0f ? hi : lo);
    }
    return Outcome::EndDecision;
}

Outcome rest_of_list(World& w, Pet& p, Surface& s, bool watch, float dt) {
    if (w.common.pointer.seen && std::fabs(w.common.pointer.x - p.x) <= 160.0f && std::fabs(w.common.pointer.y - p.y) <= 120.0f &&
        speed_of(w.common.pointer.velocity) > 250.0f) {
        if (reachable(p, s, w.common.pointer.x)) run_to(p, s, w.common.pointer.x);
        p.tail_rate = 14.0f;
        // A pointer rushing past ends the patient watching, so stalk_pointer starts from 0 when it
        // comes to rest.
        p.stalk_time = 0.0f;
        return Outcome::EndDecision;
    }
    if (p.energy > 0.5f) {
        if (const Critter* c = nearest_critter(w, p, s)) {
            const float cx = c->x;
            if (std::fabs(cx - p.x) <= 70.0f && p.jump_cooldown <= 0.0f) {
                leap(p, (cx - p.x) / 0.4f, std::max((s.y - p.y - 72.0f) / 0.4f, -700.0f));
                p.jump_cooldown = 1.0f;
                p.energy = std::max(p.energy - 0.15f, 0.0f);
                show(p, Expression::Exclaim, 0.8f);
                return Outcome::EndFrame;
            }
            p.goal_x = cx - s.x;
            p.state = Stalk;
            p.tail_rate = 6.0f;
            return Outcome::EndDecision;
        }
    }
    // No critter is left to creep up on, or the pet is too tired, so the state must not outlast
    // the hunt.
    if (p.state == Stalk) p.state = Stand;
    if (watch) {
        if (w.ball) face_x(p, w.ball->x);
        p.state = Sit;
        p.tail_rate = 2.0f;
        if (p.expression == Expression::None && w.common.rng.next_f32() < 0.3f * dt) show(p, Expression::Question, 2.0f);
        return Outcome::EndDecision;
    }
    if (make_room(w, p, s)) return Outcome::EndDecision;
    if (festive(w) && !p.carrying) return dance(w, p, s);
    if (w.common.inputs.mic_active) p.zoomies = 0;
    // A walk already chosen is finished before the zoomies, a friend or a new idle choice gets a
    // turn.
    switch (Pet::walk_to_target(w, p, s)) {
    case WalkResult::Jumped: return Outcome::EndFrame;
    case WalkResult::Walking: return Outcome::EndDecision;
    case WalkResult::NoTarget: break;
    }
    if (p.zoomies > 0 && zoom(p, s) != Outcome::Continue) return Outcome::EndDecision;
    if (p.energy > 0.45f) {
        if (const Pet* z = find_zooming_pet(w, p, s)) {
            // The point 26 DIPs behind the running pet, so this one chases it instead of running
            // beside it. When the other turns at an end, the point changes to its other side.
            run_to(p, s, z->x - 26.0f * z->facing);
            p.tail_rate = 18.0f;
            return Outcome::EndDecision;
        }
    }
    // greet runs earlier and restarts the same cooldown when it finds a friend within 45 DIPs, so
    // this mainly serves friends farther off, whom the pet walks up to.
    if (p.energy > 0.3f && p.greet_cooldown <= 0.0f) {
        if (const Pet* mate = find_sit_partner(w, p, s)) {
            const float spot = mate->x > p.x ? mate->x - 24.0f : mate->x + 24.0f;
            if (std::fabs(spot - p.x) <= 4.0f || !reachable(p, s, spot)) {
                face_x(p, mate->x);
                p.state = Sit;
                p.tail_rate = 16.0f;
                p.timer = 2.5f;
                p.greet_cooldown = 25.0f + 25.0f * w.common.rng.next_f32();
                show(p, Expression::Heart, 1.8f);
                if (p.energy > 0.6f && w.common.rng.next_f32() < 0.5f) p.zoomies = 3;
            } else {
                walk_to(p, s, spot);
            }
            return Outcome::EndDecision;
        }
    }
    // Of the free states this is where the idle timer runs, and the earlier rules return before
    // it. The seconds a rule sets when it sits the pet down thus pass only in frames where nothing
    // else claims it.
    p.timer -= dt;
    if (p.timer <= 0.0f) {
        p.tail_rate = 3.0f;
        if (Pet::choose_action(w, p, s)) return Outcome::EndFrame;
    }
    return Outcome::EndDecision;
}

Outcome decision_list(World& w, Pet& p, Surface& s, float dt) {
    // The order is the priority: the first rule that does not return Continue decides the frame. A
    // rule that returns Continue may still have counted a timer down, while the timers of rules
    // below the deciding one stand still. Moving a rule therefore changes both what wins and which
    // waits go on.
    Outcome o = bedtime(w, p, s);
    if (o == Outcome::Continue) o = greet(w, p, s, dt);
    // The chase needs a second pet, so with one pet alone this rule is skipped and the list goes
    // on.
    if (o == Outcome::Continue && w.game && w.game->mode == GameMode::Chase && !w.scratch.pet_others.empty()) {
        o = chase_rule(w, p, s);
    }
    if (o == Outcome::Continue && race_in_play(w)) o = race_rule(w, p, s);
    if (o == Outcome::Continue) o = welcome(w, p, s, dt);
    if (o == Outcome::Continue) o = go_for_treat(w, p, s);
    if (o == Outcome::Continue) o = chase_laser(w, p, s);
    if (o == Outcome::Continue) o = steal_ball(w, p, s, dt);
    if (o == Outcome::Continue) o = leap_at_bubble(w, p, s);
    if (o == Outcome::Continue) o = deliver_ball(w, p, s);
    if (o == Outcome::Continue) o = stalk_pointer(w, p, s, dt);
    // Carries the wish to sit and watch the ball from play_ball to rest_of_list; it starts false
    // each frame.
    bool watch = false;
    if (o == Outcome::Continue) o = play_ball(w, p, s, watch);
    if (o == Outcome::Continue) o = rest_of_list(w, p, s, watch, dt);
    return o;
}

}  // namespace

// States with a course of their own are stepped here and mostly end the frame's decision. The free
// states go on to the decision list, as do a finished or interrupted activity and a settling pet
// that is woken, all in the same frame.
Outcome Pet::decide(World& w, Pet& p, Surface& s, float dt) {
    switch (p.state) {
    case Eat:
        p.timer -= dt;
        p.leg_phase = tx::advance_phase(p.leg_phase, 10.0f * dt);
        if (p.timer <= 0.0f) {
            p.state = Sit;
            p.timer = 2.5f;
            show(p, Expression::Heart, 2.0f);
        }
        return Outcome::EndDecision;
    case Activity:
        if (!step_activity(w, p, s, dt)) return Outcome::EndDecision;
        break;
    case Settle:
        if (wake_trigger(w, p)) {
            p.state = Stand;
            break;
        } else {
            const float before = p.timer;
            p.timer -= dt;
            // The turns come with 65% and 30% of the 1.3 s left. Comparing the timer before and
            // after the step makes each happen once, even when a long frame jumps over the mark,
            // and two turns leave the pet facing as it began.
            if (before > 0.845f && p.timer <= 0.845f) p.facing = -p.facing;
            if (before > 0.39f && p.timer <= 0.39f) p.facing = -p.facing;
            if (p.timer <= 0.0f) {
                p.state = Sleep;
                p.tail_rate = 0.5f;
            }
        }
        return Outcome::EndDecision;
    case Wake:
        p.timer -= dt;
        if (p.timer <= 0.0f) {
            p.state = Stand;
            p.tail_rate = 6.0f;
            p.timer = 0.8f;
        }
        return Outcome::EndDecision;
    case Sleep:
        // From this gain alone, a pet that lay down at 0.45 reaches 0.95 after 20 s. The wide gap
        // between the two levels keeps it from going back to bed right after waking.
        p.energy = std::min(p.energy + 0.025f * dt, 1.0f);
        if (wake_trigger(w, p)) {
            p.state = Wake;
            p.timer = 0.55f;
            show(p, Expression::Exclaim, 1.0f);
        } else if (w.common.inputs.idle_secs <= 600.0f && p.energy >= 0.95f) {
            p.state = Wake;
            p.timer = 1.8f;
        }
        return Outcome::EndDecision;
    case Stand:
    case Walk:
    case Run:
    case Sit:
    case Crouch:
    case Stalk: break;
    case Fly:
    case Carried:
    case Scuffle:
    case Climb: return Outcome::EndDecision;  // never decided on: the motion handles them
    }
    return decision_list(w, p, s, dt);
}

}  // namespace verdel
