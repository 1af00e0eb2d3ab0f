// The pointer's press, carry and release of the ball and the pets, the pat, the ball's flight,
// bounce and roll, the catch, and the treat's fall.
#include "worlds/verdel/ball.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

using tx::TWO_PI;
constexpr float BALL_GRAVITY = 900.0f;

// The index comes from the stored hold and may be out of range, so callers must handle null.
Pet* pet_at(World& w, std::uint64_t index) { return index < w.pets.size() ? &w.pets[index] : nullptr; }

// A click on a pet that did not move it.
void pat(World& w, Pet& p) {
    if (p.state == PetState::Sleep || p.state == PetState::Settle) {
        p.state = PetState::Wake;
        p.timer = 1.8f;
        p.energy = std::max(p.energy, 0.6f);
    } else if (p.state != PetState::Fly && p.state != PetState::Climb) {
        // A climbing pet keeps climbing like a flying one keeps flying: sitting would put it
        // back on the ledge it jumped from.
        p.state = PetState::Sit;
        p.timer = 2.5f;
    }
    p.tail_rate = 16.0f;
    // Added after the wake-up minimum: a sleeper with energy 0.3 is lifted to 0.6 and ends at 0.7.
    // A flying or climbing pet gets this and the heart as well, without a change of state.
    p.energy = std::min(p.energy + 0.1f, 1.0f);
    show(p, Expression::Heart, 2.5f);
    w.pats += 1;
    w.puff(p.x + 6.0f * p.facing, p.y - 30.0f, 5);
}

// The topmost seen surface whose top the falling thing crossed this frame at x.
const Surface* crossed_surface(const World& w, float x, float from_y, float to_y) {
    return tx::crossed_surface(std::span<const Surface>(w.common.surfaces), x, from_y, to_y, 0.5f, tx::CrossRule::Topmost);
}

// Moves an airborne ball one frame: side walls, gravity, ceiling, then landing. Surfaces stop it
// only on the way down, so a ball thrown upwards passes through them.
void fly_ball(World& w, Ball& b, float dt) {
    b.x += b.vx * dt;
    if (b.x < b.radius) {
        b.x = b.radius;
        // Taking the absolute value makes the rebound point inwards whatever the sign was, so the
        // ball can't stick to the wall by flipping every frame.
        b.vx = 0.6f * std::fabs(b.vx);
    } else if (b.x > w.common.width - b.radius) {
        b.x = w.common.width - b.radius;
        b.vx = -0.6f * std::fabs(b.vx);
    }
    b.vy += BALL_GRAVITY * dt;
    // The bottom before the move is kept so that the landing test covers the whole path of the
    // frame and a fast ball doesn't skip a thin ledge.
    const float old_bottom = b.y + b.radius;
    b.y += b.vy * dt;
    if (b.vy < 0.0f && b.y < b.radius) b.vy = -0.5f * b.vy;
    if (b.vy > 0.0f) {
        if (const Surface* s = crossed_surface(w, b.x, old_bottom, b.y + b.radius)) {
            // A thrown ball that touches a surface before a pet catches it ends the current run of
            // catches.
            if (b.thrown) w.streak_run = 0;
            b.y = s->y - b.radius;
            // Faster impacts bounce with 55% of their speed, slower ones come to rest. An impact
            // at 300 rebounds at 165, the next at about 91, and the third landing is below 140 and
            // settles.
            if (b.vy > 140.0f) {
                b.thrown = false;
                b.vx *= 0.9f;
                b.vy *= -0.55f;
            } else {
                b.state = BallState::Resting;
                b.surface = s->id;
                // The position is kept relative to the surface so that roll_ball can carry the
                // ball along when the surface moves. The sideways speed is kept too and becomes
                // the roll.
                b.rel_x = b.x - s->x;
                b.vy = 0.0f;
                b.thrown = false;
            }
        }
    }
    b.spin = tx::advance_phase(b.spin, b.vx / b.radius * dt);
    // A ball that drops out at the bottom comes back just above the top at a random x, at least 40
    // units from either side.
    if (b.y > w.common.height + 40.0f) {
        b.x = 40.0f + (w.common.width - 80.0f) * w.common.rng.next_f32();
        b.y = -10.0f;
        b.vx = 0.0f;
        b.vy = 0.0f;
        b.thrown = false;
    }
    b.still_time = 0.0f;
}

// Keeps the velocity, so a ball rolling off an edge continues in an arc. The nudge must be cleared
// or it would resume rolling by itself after landing.
void fall_free(Ball& b) {
    b.state = BallState::Flying;
    b.nudge = 0.0f;
}

// Moves a resting ball along its surface, and returns it to flight when the surface is gone,
// hidden, jerked away or no longer under it.
void roll_ball(World& w, Ball& b, float dt) {
    const Surface* s = w.find_surface(b.surface);
    if (s == nullptr || !s->seen) {
        fall_free(b);
        return;
    }
    // A surface moving faster than 400 throws the ball off. At 500 sideways the ball leaves with
    // 400 sideways and 150 upwards.
    if (std::hypot(s->velocity.x, s->velocity.y) > 400.0f) {
        b.vx = 0.8f * s->velocity.x;
        b.vy = 0.5f * s->velocity.y - 150.0f;
        fall_free(b);
        return;
    }
    // A nudge replaces the ball's own speed with a steady 55, so friction doesn't slow a nudged
    // ball.
    const float speed = b.nudge != 0.0f ? 55.0f * b.nudge : b.vx;
    b.vx = speed * std::exp(-0.9f * dt);
    // Exponential decay never reaches zero, and still_time grows only at exactly zero. A roll at
    // 55 stops here after about 3.2 seconds.
    if (std::fabs(b.vx) < 3.0f) b.vx = 0.0f;
    b.spin = tx::advance_phase(b.spin, b.vx / b.radius * dt);
    b.still_time = b.vx == 0.0f ? b.still_time + dt : 0.0f;
    b.rel_x += speed * dt;
    // Left alone for long with every pet far away, it rolls toward the first pet.
    const bool pet_near = std::any_of(w.pets.begin(), w.pets.end(), [&](const Pet& p) {
        // A climbing pet counts as near wherever it is. Others must be within 420 units sideways
        // and less than 260 below the ball's bottom; height above the ball doesn't matter.
        return p.state == PetState::Climb || (std::fabs(p.x - b.x) < 420.0f && p.y - (b.y + b.radius) < 260.0f);
    });
    if (!pet_near && b.still_time > 30.0f && !w.pets.empty() && w.pets.front().state != PetState::Climb) {
        // The nudge stays set until the ball leaves the surface, is kicked or is picked up, so the
        // ball rolls on to an edge instead of stopping again.
        b.nudge = w.pets.front().x >= b.x ? 1.0f : -1.0f;
    }
    if (s->spans_contain(s->x + b.rel_x)) {
        b.x = s->x + b.rel_x;
        b.y = s->y - b.radius;
        b.vy = 0.0f;
    } else {
        fall_free(b);
    }
}

}  // namespace

void World::puff(float x, float y, std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) {
        // The random values are drawn into locals because the order in which call arguments are
        // evaluated isn't fixed, and the sequence of draws would then vary.
        const float vx = 60.0f * common.rng.next_f32() - 30.0f;
        const float vy = 35.0f * common.rng.next_f32() - 70.0f;
        const float life = 1.0f + 0.6f * common.rng.next_f32();
        const float size = 2.2f + 1.2f * common.rng.next_f32();
        push_particle(ParticleKind::Sparkle, x, y, vx, vy, life, size, 0.0f);
    }
}

// Starts a hold. The ball is tested before the pets, so it wins where they overlap, and among pets
// the first match in the list is taken.
void World::pointer_down(float x, float y) {
    common.pointer.sample(x, y, true, common.clock, ROW.hover, tx::SampleKind::Move);
    pointer_history.start(common.clock, x, y);
    if (ball && in_ball_reach(*ball, x, y)) {
        Ball& b = *ball;
        b.state = BallState::Flying;
        b.nudge = 0.0f;
        b.vx = 0.0f;
        b.vy = 0.0f;
        b.held = true;
        b.carried = false;
        b.thrown = false;
        b.carrier = std::nullopt;
        // The ball may be taken out of a pet's mouth, so a carrying pet has to let go here,
        // together with the ball's carrier being cleared.
        for (Pet& p : pets) {
            if (!p.carrying) continue;
            p.carrying = false;
            show(p, Expression::Exclaim, 1.0f);
        }
        common.hold.kind = Hold::BallHeld;
        return;
    }
    for (std::size_t i = 0; i < pets.size(); ++i) {
        if (!pets[i].placed || !in_pet_box(pets[i], x, y)) continue;
        common.hold.kind = Hold::PetPressed;
        press_x = x;
        press_y = y;
        common.hold.id = i;
        return;
    }
}

void World::pointer_move(float x, float y) {
    common.pointer.sample(x, y, true, common.clock, ROW.hover, tx::SampleKind::Move);
    pointer_history.add(common.clock, x, y);
    switch (common.hold.kind) {
    case Hold::BallHeld:
        if (ball) {
            // The turn comes from the sideways distance to the old position, so it must be
            // computed before x is overwritten.
            ball->spin = tx::advance_phase(ball->spin, (x - ball->x) / ball->radius);
            ball->x = x;
            ball->y = y;
        }
        break;
    case Hold::PetPressed:
        // Up to 5 units of movement still counts as a click; beyond that the press becomes a
        // carry.
        if (Pet* p = pet_at(*this, common.hold.id); p != nullptr && std::hypot(x - press_x, y - press_y) > 5.0f) {
            p->state = PetState::Carried;
            p->carrying = false;
            p->held = true;
            p->climb_mode = ClimbMode::None;
            p->target.reset();
            p->zoomies = 0;
            if (ball && ball->carrier == p->kind) {
                ball->carried = false;
                ball->carrier = std::nullopt;
            }
            show(*p, Expression::Exclaim, 1.2f);
            // From here press_x and press_y hold the grip offset instead of the press point.
            // Pressed at 100 on a pet at 90, the offset is 10, so a pointer at 106 puts the pet at
            // 96 and it doesn't jump to the pointer.
            press_x -= p->x;
            press_y -= p->y;
            p->x = x - press_x;
            p->y = y - press_y;
            common.hold.kind = Hold::PetCarried;
        }
        break;
    case Hold::PetCarried:
        if (Pet* p = pet_at(*this, common.hold.id)) {
            p->x = x - press_x;
            p->y = y - press_y;
        }
        break;
    case Hold::None: break;
    }
}

void World::pointer_up(float x, float y) {
    // The final position goes through the move logic first. It enters the throw velocity, and a
    // release more than 5 units from the press becomes a carry instead of a pat.
    pointer_move(x, y);
    const Vec2 v = pointer_history.throw_velocity();
    switch (common.hold.kind) {
    case Hold::BallHeld:
        // Only a ball the pointer held is thrown; a press that held nothing throws nothing.
        if (ball) {
            ball->held = false;
            ball->vx = v.x;
            ball->vy = v.y;
            // Only a release faster than 150 counts as a throw, which decides whether a catch
            // scores and whether a landing breaks the run.
            ball->thrown = std::hypot(v.x, v.y) > 150.0f;
            ball->still_time = 0.0f;
        }
        break;
    case Hold::PetPressed:
        if (Pet* p = pet_at(*this, common.hold.id)) pat(*this, *p);
        break;
    case Hold::PetCarried:
        if (Pet* p = pet_at(*this, common.hold.id)) {
            p->held = false;
            p->state = PetState::Fly;
            p->vx = 0.8f * v.x;
            p->vy = 0.8f * v.y;
            p->origin_ignore = 0.0f;
        }
        break;
    case Hold::None: break;
    }
    // Cleared last, since the cases above still need the hold's kind and pet index.
    common.hold.clear();
    pointer_history.clear();
}

// Drops a new ball 120 units above and 40 in front of the first pet, replacing any existing one.
// Without pets nothing happens.
void make_ball(World& w) {
    if (w.pets.empty()) return;
    const Pet& p = w.pets.front();
    Ball b;
    b.state = BallState::Flying;
    b.x = tx::clampf(p.x + 40.0f * p.facing, 10.0f, w.common.width - 10.0f);
    b.y = p.y - 120.0f;
    w.ball = b;
}

void update_ball(World& w, float dt) {
    if (!w.ball) return;
    Ball& b = *w.ball;
    b.kick_cooldown -= dt;
    // A carried or held ball is positioned by the pet or the pointer, so physics is skipped and
    // only the timers run.
    if (b.carried || b.held) {
        b.still_time = 0.0f;
        b.claim_cooldown -= dt;
        return;
    }
    // A free pointer sweeping over the ball at more than 80 kicks it. The cooldown set below stops
    // one sweep from kicking again on the following frames.
    if (w.common.pointer.seen && w.common.hold.kind == Hold::None && std::hypot(w.common.pointer.velocity.x, w.common.pointer.velocity.y) > 80.0f &&
        std::hypot(w.common.pointer.x - b.x, w.common.pointer.y - b.y) < b.radius + 9.0f && b.kick_cooldown <= 0.0f) {
        b.vx += 0.5f * w.common.pointer.velocity.x;
        b.vy += 0.5f * w.common.pointer.velocity.y - 140.0f;
        b.thrown = true;
        b.nudge = 0.0f;
        b.kick_cooldown = 0.2f;
        const float speed = std::hypot(b.vx, b.vy);
        // Scaling both parts caps the speed but keeps the direction: (2100, 2800) has length 3500
        // and becomes (840, 1120).
        if (speed > 1400.0f) {
            b.vx *= 1400.0f / speed;
            b.vy *= 1400.0f / speed;
        }
        // Set before the switch, so a resting ball leaves its surface in this same frame.
        b.state = BallState::Flying;
    }
    switch (b.state) {
    case BallState::Flying: fly_ball(w, b, dt); break;
    case BallState::Resting: roll_ball(w, b, dt); break;
    }
    b.claim_cooldown -= dt;
    b.held = false;
    b.carried = false;
}

void update_treat(World& w, float dt) {
    if (!w.treat) return;
    Treat& t = *w.treat;
    t.age += dt;
    // The age keeps counting through falls and re-entries, so a treat lasts at most about 120
    // seconds in all.
    if (t.age > 120.0f) {
        w.treat.reset();
        return;
    }
    if (t.state == TreatState::Lying) {
        const Surface* s = w.find_surface(t.surface);
        // A lying treat rides along with its surface. If that is gone, hidden or has a gap at this
        // spot, the treat starts falling in the same frame.
        if (s != nullptr && s->seen && s->spans_contain(s->x + t.rel_x)) {
            t.x = s->x + t.rel_x;
            t.y = s->y;
            return;
        }
        t.state = TreatState::Falling;
    }
    t.vy += 540.0f * dt;
    const float ny = t.y + t.vy * dt;
    if (const Surface* s = crossed_surface(w, t.x, t.y, ny)) {
        t.state = TreatState::Lying;
        t.surface = s->id;
        t.rel_x = t.x - s->x;
        t.y = s->y;
        t.vy = 0.0f;
        return;
    }
    t.y = ny;
    if (ny > w.common.height + 30.0f) {
        t.x = 40.0f + (w.common.width - 80.0f) * w.common.rng.next_f32();
        t.y = -10.0f;
        t.vy = 0.0f;
    }
}

// Lets a pet take a flying ball within 18 units of its mouth. A ball held by the pointer is also
// in the Flying state, so it can be snatched from there.
void catch_ball(World& w, Pet& p) {
    if (!w.ball || w.ball->state != BallState::Flying || w.ball->carried) return;
    Ball& b = *w.ball;
    const float mx = p.x + 18.0f * p.facing, my = p.y - 20.0f;
    if (!(std::hypot(mx - b.x, my - b.y) <= 18.0f)) return;
    // Both flags are read before they are reset because the hold and the score depend on how the
    // ball got here.
    const bool was_held = b.held, was_thrown = b.thrown;
    b.held = false;
    b.carried = true;
    b.carrier = p.kind;
    b.thrown = false;
    b.nudge = 0.0f;
    b.claim_cooldown = 1.5f;
    // Ends the pointer's hold, or further pointer moves would keep dragging the ball away from the
    // pet.
    if (was_held) w.common.hold.clear();
    p.carrying = true;
    p.deliver_x = w.common.pointer.seen ? w.common.pointer.x : p.x;
    show(p, Expression::Heart, 1.5f);
    p.tail_rate = 16.0f;
    // A ball that was neither held nor thrown is still picked up, but doesn't add to the catches
    // or the run.
    if (was_held || was_thrown) {
        w.catches += 1;
        w.streak_run += 1;
        w.streak = std::max(w.streak, w.streak_run);
        w.push_particle(ParticleKind::Number, mx, p.y - 42.0f, 0.0f, -45.0f, 1.5f, 1.0f, static_cast<float>(w.streak_run));
    }
    for (int i = 0; i < 8; ++i) {
        // The eight puffs are 45 degrees apart, and the jitter of up to 0.5 radians is less than
        // that gap, so they stay spread around the circle.
        const float a = 0.5f * w.common.rng.next_f32() + static_cast<float>(i) * TWO_PI / 8.0f;
        const float speed = 60.0f + 70.0f * w.common.rng.next_f32();
        const float life = 0.5f + 0.3f * w.common.rng.next_f32();
        w.push_particle(ParticleKind::Puff, mx, my, std::cos(a) * speed, std::sin(a) * speed, life, 3.0f, 0.0f);
    }
}

// Keeps the ball at the same mouth point that catch_ball tests. If the ball is gone or has another
// carrier, the pet gives up its carrying flag and shows a question mark.
void hold_ball_in_mouth(World& w, Pet& p) {
    if (w.ball && w.ball->carrier == p.kind) {
        Ball& b = *w.ball;
        b.carried = true;
        // The ball stays in the flying state while carried, so it simply falls once the carrier
        // lets go.
        b.state = BallState::Flying;
        b.x = p.x + 18.0f * p.facing;
        b.y = p.y - 20.0f;
        b.vx = 0.0f;
        b.vy = 0.0f;
        return;
    }
    p.carrying = false;
    show(p, Expression::Question, 1.2f);
}

}  // namespace verdel
