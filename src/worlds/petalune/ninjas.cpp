// The ninjas' frame: the order of work of update_creatures, the residents, the steps every
// ninja shares (timers, its ledge, the pointer, pose and scarf) and the movement states, with
// the three movement starters (leap, vanish, slide down).
#include <algorithm>
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

// Closes the share k of the gap to the target: 0 leaves v as it is, 1 lands on the target.
void ease(Vec2& v, Vec2 target, float k) { v = v + (target - v) * k; }

}  // namespace

// The exponentials make the motion independent of the frame rate: two half steps leave the same
// remainder as one whole step. An ease value is the share of a gap to close, a brake value the
// share of speed to keep. At 1/60 s, ease(6) gives about 0.095 and brake(12) about 0.82, so the
// two kinds can't be swapped.
Rates Rates::of(float dt) {
    auto ease = [&](float a) { return 1.0f - std::exp(-a * dt); };
    auto brake = [&](float a) { return std::exp(-a * dt); };
    Rates r;
    r.attention = ease(6.0f);
    r.walk_speed = ease(7.0f);
    r.seek_speed = ease(9.0f);
    r.facing = ease(12.0f);
    r.slow_pose = ease(14.0f);
    r.bout_lean = ease(16.0f);
    r.slide_to_wall = ease(22.0f);
    r.quick_pose = ease(36.0f);
    r.slide_speed = ease(6.0f);
    r.seek_brake = brake(8.0f);
    r.idle_brake = brake(9.0f);
    r.arrive_brake = brake(10.0f);
    r.land_brake = brake(12.0f);
    return r;
}

// The rates come first because the state frames and the duel passes read them. The duel passes
// follow the loop since they change two fighters at once and count on each state_time having
// already moved on by dt.
void World::update_creatures(float dt) {
    if (!ninjas_on()) return;
    rates = Rates::of(dt);
    top_up_residents(dt);
    // The timer runs only while the user is idle for more than 6 s and otherwise keeps its value.
    // It is drawn again before the coin toss, so a lost toss also waits 45 to 110 s.
    if (common.inputs.idle_secs > 6.0f) {
        mask_peek_timer -= dt;
        if (mask_peek_timer <= 0.0f) {
            mask_peek_timer = 45.0f + 65.0f * common.rng.next_f32();
            if (common.rng.chance(0.5f)) mask_peek();
        }
    }
    if (!masks.empty() || !marchers.empty()) throws_at_masks();
    for (std::size_t i = 0; i < ninjas.size();) {
        if (update_ninja(i, dt)) {
            ++i;
        } else {
            remove_ninja(i);  // the next ninja now stands at i
        }
    }
    duel_passes(dt);
    shuriken_pass(dt);
    age_effects(dt);
}

// Spawns at most one resident per call, up to one or two by the amount setting. The first gets
// outfit 0, one that joins another gets outfit 2.
void World::top_up_residents(float dt) {
    const std::size_t cap = amount() >= 2 ? 2 : 1;
    std::size_t residents = 0;
    for (const Ninja& n : ninjas) residents += !n.guest ? 1 : 0;
    // The timer stops at 0 instead of running down for ever while the residents are complete.
    ninja_spawn_timer = std::max(ninja_spawn_timer - dt, 0.0f);
    // Guests count toward the four ninjas the plays keep to, so residents wait for room.
    if (residents >= cap || ninja_spawn_timer > 0.0f || ninjas.size() >= MAX_NINJAS) return;
    // Set before the spot is looked for, so a screen without a free ledge is tried again after 4 s
    // and not on every frame.
    ninja_spawn_timer = 4.0f;
    const std::optional<LedgeSpot> spot = pick_spot();
    if (!spot) return;
    const std::size_t before = ninjas.size();
    spawn_ninja(spot->surface, spot->offset, residents >= 1 ? 2 : 0, false);
    // spawn_ninja returns nothing and adds nothing when the surface is missing. The size check
    // keeps the guardian mark from landing on some other ninja, or on an empty list.
    if (residents == 0 && ninjas.size() > before) ninjas.back().guardian = true;
}

// Adds a ninja that is still invisible and in Reappear; reappear_frame fades it in and hands it on
// to Idle. An unknown surface adds nothing and uses up no id.
void World::spawn_ninja(std::uint64_t surface_id, float x_offset, std::uint8_t outfit, bool guest) {
    const Surface* s = find_surface(surface_id);
    if (s == nullptr) return;
    const float x = s->x + x_offset;
    // The feet sink halfway into the drift: a top at 300 with a pile 8 deep gives 296. Landing,
    // reappearing and standing use the same formula, so the ninja doesn't jump in height between
    // states.
    const float y = s->y - 0.5f * s->pile_depth(x);
    const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
    puff_smoke(x, y - 14.0f, 12, 1.0f, true);
    Ninja n;
    n.id = next_ninja_id++;
    n.surface = surface_id;
    n.offset = x_offset;
    n.pos = {x, y};
    n.scarf.fill(Vec2{x, y - 34.0f});
    n.flutter_phase = 100.0f * r1;
    n.facing = r2 < 0.5f ? 1.0f : -1.0f;
    n.state = NinjaState::Reappear;
    n.state_time = 0.0f;
    n.state_len = 0.6f;
    n.alpha = 0.0f;
    n.blink = 2.0f;
    // Only guests count their stay down. A resident keeps 0, which vanish_frame must not take for
    // the negative value that means no return.
    n.stay_time = guest ? 75.0f : 0.0f;
    n.pose_facing = 1.0f;
    n.startle_guard = 3.0f;
    n.throw_cooldown = 1.5f;
    n.slide_side = 1.0f;
    n.slide_depth = 160.0f;
    n.guest = guest;
    n.outfit = outfit;
    ninjas.push_back(n);
}

// Lets the ninja fall from where it is, with a slight drift the way it faces. The length of 99 s
// is just a filler: landing or leaving the screen ends the flight. A staged fighter has to be
// unpaired first, or its partner would stay tied to it.
void World::drop(Ninja& n) {
    if (n.state == NinjaState::StagedDuel) leave_staged(n);
    n.state = NinjaState::Airborne;
    n.vel = {30.0f * n.facing, 0.0f};
    n.state_time = 0.0f;
    n.state_len = 99.0f;
    n.spin = 0.0f;
    n.spin_rate = 5.0f * n.facing;
    n.walk_target.reset();
}

void World::leave_staged(Ninja& n) {
    if (n.staged_partner) {
        // The partner is released only if it still points back at this ninja, so a pairing it has
        // since made with another one survives.
        if (Ninja* p = find_ninja(*n.staged_partner); p != nullptr && p->staged_partner == n.id)
            p->staged_partner.reset();
    }
    n.staged_partner.reset();
}

// Once MAX_RINGS are out, further rings are dropped and the ones on show play on.
void World::push_ring(const ImpactRing& r) {
    if (rings.size() < MAX_RINGS) rings.push_back(r);
}

void World::kick_up_dust(int n, Lin x, float y, Lin vx, Lin vy, Lin size, Lin life) {
    // Each Lin is a base plus a random part of its span: {-30, 60} spreads from -30 to 30, and a
    // negative span reaches down from the base.
    auto roll = [&](Lin v) { return v.base + v.span * common.rng.next_f32(); };
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.kind = ParticleKind::Dust;
        p.x = x.span != 0.0f ? roll(x) : x.base;
        p.y = y;
        p.vx = roll(vx);
        p.vy = roll(vy);
        p.size = roll(size);
        p.life = roll(life);
        p.phase = tx::TWO_PI * common.rng.next_f32();
        push_particle(p);
    }
}

// Returns false when the ninja is to be removed, which the caller does at once. The order is
// timers, the end of a guest's stay, the state's own frame, and last the pose, so the pose follows
// the state just entered.
bool World::update_ninja(std::size_t i, float dt) {
    {
        Ninja& n = ninjas[i];
        // timers
        n.state_time += dt;
        n.blink -= dt;
        // The count runs on to 0.12 s below zero before the next wait of 1.8 to 4.5 s is drawn.
        if (n.blink < -0.12f) n.blink = 1.8f + 2.7f * common.rng.next_f32();
        n.alert = std::max(n.alert - dt, 0.0f);
        // Being held stops the clock, so a guest isn't used up in the user's hand. The last step
        // may leave the stay a little below 0.
        if (n.guest && n.state != NinjaState::Held && n.stay_time > 0.0f) n.stay_time -= dt;

        // a guest whose stay is over leaves once it is at ease
        if (n.guest && n.stay_time <= 0.0f && !n.staged_partner && !n.foe && state_has(n.state, AT_EASE)) {
            if (n.alpha > 0.0f) puff_smoke(n.pos.x, n.pos.y - 14.0f, 12, 1.0f, true);
            return false;
        }
    }

    // the states that keep to no ledge
    switch (ninjas[i].state) {
        case NinjaState::Vanish:
            if (!vanish_frame(i)) return false;
            ease_pose(ninjas[i], dt);
            return true;
        case NinjaState::Reappear: reappear_frame(i); break;
        case NinjaState::Held: held_frame(i, dt); break;
        case NinjaState::Airborne:
            if (!airborne_frame(i, dt)) return false;
            break;
        case NinjaState::WallSlide: wall_slide_frame(i, dt); break;
        case NinjaState::Idle:
        case NinjaState::Run:
        case NinjaState::Sneak:
        case NinjaState::Crouch:
        case NinjaState::Land:
        case NinjaState::Throw:
        case NinjaState::Slash:
        case NinjaState::Rest:
        case NinjaState::Hit:
        case NinjaState::Startled:
        case NinjaState::DuelSeek:
        case NinjaState::DuelBout:
        case NinjaState::GoToSpot:
        case NinjaState::BellStrike:
        case NinjaState::StagedDuel: {
            Ninja& n = ninjas[i];
            // on the ledge, or falling off it
            const Surface* s = find_seen_surface(n.surface);
            bool on = false;
            float x = 0.0f;
            if (s != nullptr && !s->spans.empty()) {
                x = s->x + n.offset;
                on = span_holding(*s, x, 1.0f).has_value();
            }
            // The window is gone or hidden, or another one now covers this part of its top. pos
            // still holds the last frame's place, so the fall starts from there.
            if (!on) {
                drop(n);
                break;
            }
            // pos is worked out anew from the window and the offset on every frame, so the ninja
            // rides along when the window is moved. The walking states therefore change offset; a
            // change to pos alone would be lost here.
            n.pos = {x, s->y - 0.5f * s->pile_depth(x)};
            n.alpha = 1.0f;
            n.startle_guard = std::max(n.startle_guard - dt, 0.0f);
            n.throw_cooldown = std::max(n.throw_cooldown - dt, 0.0f);

            // the pointer
            const bool notices = state_has(n.state, NOTICES);
            const bool present = common.pointer.seen;
            const float dx = common.pointer.x - n.pos.x, dy = common.pointer.y - (n.pos.y - 18.0f);
            float target = 0.0f;
            if (notices && present && std::fabs(dx) < 230.0f && std::fabs(dy) < 130.0f) {
                n.head_turn = tx::clampf(dx / 70.0f, -1.0f, 1.0f);
                // Full attention within 90 px, then falling with distance: 0.5 at 160 px, and
                // never under 0.25 inside the zone. idle_frame holds the ninja in place from 0.5
                // upward.
                target = tx::clampf(1.0f - std::max(std::fabs(dx) - 90.0f, 0.0f) / 140.0f, 0.25f, 1.0f);
                // The 28 px dead zone keeps it from flipping to and fro while the pointer is right
                // above it.
                if ((n.state == NinjaState::Idle || n.state == NinjaState::Rest) && std::fabs(dx) > 28.0f)
                    n.facing = sign_of(dx);
            } else {
                n.head_turn *= 0.92f;
            }
            n.attention += (target - n.attention) * rates.attention;
            const bool close = std::fabs(dx) < 88.0f && -80.0f < dy && dy < 60.0f;
            const bool swept =
                tx::length(common.pointer.velocity) > 600.0f && std::fabs(dx) < 140.0f && std::fabs(dy) < 100.0f;
            // A slow pointer startles only from nearby, a fast one from farther off. The guard
            // time must have run out, which gives a ninja that has just arrived some peace. The
            // break skips the state's own frame but still reaches ease_pose.
            if (notices && present && n.startle_guard <= 0.0f && (close || swept)) {
                n.enter_fright(NinjaState::Startled, 0.0f, 0.62f);
                n.leap_plan.reset();
                n.alert = 0.5f;
                break;
            }

            // a foe to go for
            if (n.foe && (n.state == NinjaState::Idle || n.state == NinjaState::Rest)) {
                n.state = NinjaState::DuelSeek;
                n.state_time = 0.0f;
                n.state_len = 99.0f;
            }

            // the state's own frame
            switch (n.state) {
                case NinjaState::Idle:
                case NinjaState::Rest: idle_frame(i, dt); break;
                case NinjaState::Run:
                case NinjaState::Sneak: run_frame(i, dt); break;
                case NinjaState::Crouch: crouch_frame(i); break;
                case NinjaState::Land: {
                    n.walk_speed *= rates.land_brake;
                    if (n.state_time >= n.state_len) {
                        n.state = NinjaState::Idle;
                        n.state_time = 0.0f;
                        n.state_len = 0.3f + 0.9f * common.rng.next_f32();
                    }
                    break;
                }
                case NinjaState::Throw:
                case NinjaState::Slash:
                case NinjaState::Hit:
                case NinjaState::Startled:
                case NinjaState::GoToSpot:
                case NinjaState::BellStrike: action_frame(i, dt); break;
                case NinjaState::DuelSeek: duel_seek_frame(i, dt); break;
                // Driven by the duel passes after the loop.
                case NinjaState::DuelBout:
                case NinjaState::StagedDuel: break;
                case NinjaState::Airborne:
                case NinjaState::Vanish:
                case NinjaState::Reappear:
                case NinjaState::Held:
                case NinjaState::WallSlide: break;
            }
            break;
        }
    }

    // pose and scarf
    ease_pose(ninjas[i], dt);
    return true;
}

// Moves the drawn pose toward the one the state asks for, so a change of state blends instead of
// snapping. The scarf comes last because it hangs from the torso and hip just eased.
void World::ease_pose(Ninja& n, float dt) {
    n.pose_facing += (n.facing - n.pose_facing) * rates.facing;
    const NinjaPose target = n.pose_for_state(common.clock);
    // The first pose is taken over whole; easing would swing the limbs out of their default
    // values.
    if (!n.pose_ready) {
        n.pose = target;
        n.pose_ready = true;
    } else {
        const float k = state_has(n.state, SLOW_POSE) ? rates.slow_pose : rates.quick_pose;
        ease(n.pose.near_foot, target.near_foot, k);
        ease(n.pose.far_foot, target.far_foot, k);
        ease(n.pose.near_hand, target.near_hand, k);
        ease(n.pose.far_hand, target.far_hand, k);
        ease(n.pose.hip, target.hip, k);
        n.pose.torso_tilt += (target.torso_tilt - n.pose.torso_tilt) * k;
        n.pose.head_tilt += (target.head_tilt - n.pose.head_tilt) * k;
        n.pose.blade_angle += (target.blade_angle - n.pose.blade_angle) * k;
    }
    n.update_scarf(wind, dt, common.clock);
}

void World::idle_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    n.walk_speed *= rates.idle_brake;
    // Speed left from a run carries on as a short glide that the brake wears down.
    n.offset += n.walk_speed * n.facing * dt;
    // While it watches the pointer it stays.
    if (n.state_time >= n.state_len && n.attention < 0.5f) Ninja::think(*this, i);
}

void World::run_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    const bool run = n.state == NinjaState::Run;
    const float V = run ? 170.0f : 54.0f, stride_rate = run ? 0.075f : 0.11f;
    const Surface* s = find_surface(n.surface);
    const float x = n.pos.x;
    // Without a target, or with the window gone, the goal is the ninja's own place: nothing
    // remains, and the run ends in this frame.
    const float goal = n.walk_target && s != nullptr ? s->x + n.walk_target->offset : x;
    // Measured along the facing, so it turns negative once the goal is passed, and overshooting
    // counts as arriving.
    const float remaining = n.facing * (goal - x);
    const std::optional<Span> ledge = s != nullptr ? span_holding(*s, x, 1.0f) : std::nullopt;
    float v = V;
    // Slows over the last 0.3 s of way: a run at 170 brakes from 51 px on and aims at 85 with 25.5
    // px left. The floor of a tenth keeps it from creeping toward the goal without end.
    if (remaining < 0.3f * V) v = V * tx::clampf(remaining / (0.3f * V), 0.1f, 1.0f);
    n.walk_speed += (v - n.walk_speed) * rates.walk_speed;
    n.offset += n.facing * n.walk_speed * dt;
    n.stride = wrap_turn(n.stride + n.walk_speed * dt * stride_rate);
    // Only the edge it faces counts, so a ninja standing at an edge can still walk away from it.
    const bool at_edge =
        !ledge || (n.facing > 0.0f && x > ledge->x1 - 8.0f) || (n.facing < 0.0f && x < ledge->x0 + 8.0f);
    if (n.walk_speed > 90.0f && common.rng.chance(9.0f * dt)) kick_pile(n.surface, x, n.facing, 1, 0.8f);
    if (!at_edge && remaining > 2.0f) return;
    // The run led to the side of the window in order to slide down there. The plan is cleared
    // first so that it serves once.
    if (n.slide_plan) {
        const float side = *n.slide_plan;
        n.slide_plan.reset();
        n.slide_down(*this, side);
        return;
    }
    n.state = NinjaState::Idle;
    n.state_time = 0.0f;
    n.state_len = 0.5f + 1.1f * common.rng.next_f32();
    if (!at_edge || remaining <= 2.0f) return;
    // Stopped at the edge short of its goal: a way on, or back.
    if (const std::optional<JumpPlan> plan = pick_leap_target(n.surface, x, n.pos.y)) {
        ninjas[i].leap(*this, *plan, true);
        return;
    }
    Ninja& m = ninjas[i];
    const float old = m.facing;
    m.facing = -m.facing;
    // Steps 6 px back from the edge and stands still, now facing inward.
    m.offset -= 6.0f * old;
    m.walk_speed = 0.0f;
}

// While crouching, vel and spin_rate carry the plan and not a motion: vel.x is the flight time,
// vel.y the landing height, and a spin_rate above 0.5 asks for a flip. duel_seek_frame fills them
// this way. They are read out before leap writes real speeds over them.
void World::crouch_frame(std::size_t i) {
    Ninja& n = ninjas[i];
    n.walk_speed *= rates.land_brake;
    if (n.state_time < n.state_len) return;
    const std::optional<LedgeSpot> spot = n.leap_plan;
    n.leap_plan.reset();
    const float flight = n.vel.x, land_y = n.vel.y;
    const bool flip = n.spin_rate > 0.5f;
    n.spin_rate = 0.0f;
    // A plan whose window has gone meanwhile is no plan.
    if (!spot || find_surface(spot->surface) == nullptr) {
        n.state = NinjaState::Idle;
        n.state_time = 0.0f;
        n.state_len = 0.5f;
        return;
    }
    n.leap(*this, JumpPlan{spot->surface, spot->offset, land_y, flight}, flip);
    const float x = n.pos.x, y = n.pos.y;
    // leap leaves surface and pos alone, so the petals and dust still rise from the ledge being
    // left.
    kick_pile(n.surface, x, n.facing, 8, 1.4f);
    kick_up_dust(3, {x - 5.0f, 10.0f}, y - 1.0f, {-30.0f, 60.0f}, {-2.0f, -12.0f}, {2.5f, 1.5f}, {0.25f, 0.25f});
}

bool World::airborne_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    // The gravity of 1500 is built into leap (750 T²) and into the hop of wall_slide_frame
    // (132.3); a change here needs both changed, or the jumps miss their ledges.
    n.vel.y += 1500.0f * dt;
    const float old_y = n.pos.y;
    n.pos = n.pos + n.vel * dt;
    n.spin += n.spin_rate * dt;
    n.alpha = 1.0f;
    const float x = n.pos.x;
    // Ledges catch only a falling ninja, so a leap passes up through a window top.
    if (n.vel.y > 0.0f) {
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !(s.x <= x && x <= s.x + s.w) || !s.spans_contain(x)) continue;
            const float ly = s.y - 0.5f * s.pile_depth(x);
            // The feet must have crossed the ledge in this step, with 2 px of slack. For a ledge
            // at 300, going from 290 to 315 lands however fast the fall; starting at 310 was
            // already below and falls on.
            if (!(n.pos.y >= ly && old_y <= ly + 2.0f)) continue;
            n.surface = s.id;
            n.pos.y = ly;
            n.offset = x - s.x;
            n.state = NinjaState::Land;
            n.state_time = 0.0f;
            n.spin = 0.0f;
            n.spin_rate = 0.0f;
            n.vel.x = 0.0f;
            const float vy = n.vel.y;
            // The strength of the impact: 0 up to 500 px/s, 0.5 at 950, 1 from 1400 on. The crouch
            // after landing grows with it, 0.54 s at 950 and at most 0.74 s.
            const float k = tx::clamp01((vy - 500.0f) / 900.0f);
            n.state_len = std::min(std::max((vy - 500.0f) / 1500.0f, 0.0f), 0.5f) + 0.24f;
            const std::uint64_t id = s.id;
            const float facing = n.facing;
            kick_pile(id, x, facing, static_cast<std::uint64_t>(18.0f * k) + 7, k + 1.2f);
            const float spread = 2.5f * k + 1.0f;
            kick_up_dust(static_cast<int>(9.0f * k) + 3, {x - 6.0f, 12.0f}, ly - 1.0f, {-40.0f * spread, 80.0f * spread},
                         {-4.0f, -16.0f}, {2.5f, 2.0f}, {0.25f, 0.25f});
            if (k > 0.3f) puff_smoke(x, ly - 3.0f, 4, 0.8f, false);
            return true;
        }
    }
    // Lost off the sides or the bottom: it enters Vanish near its end and already invisible, so it
    // reappears 0.05 s later without a puff out there. There is no limit at the top, since gravity
    // brings it back.
    if (x < -100.0f || x > common.width + 100.0f || n.pos.y > common.height + 80.0f) {
        const std::optional<LedgeSpot> spot = pick_spot();
        Ninja& m = ninjas[i];
        m.leap_plan = spot;
        m.state = NinjaState::Vanish;
        m.state_time = 0.5f;
        m.state_len = 0.55f;
        m.alpha = 0.0f;
    }
    return true;
}

// Fades out within 0.18 s, stays unseen until the state ends, then moves to the planned spot and
// starts Reappear. False means the ninja is to be removed: no spot was found, or it isn't to
// return.
bool World::vanish_frame(std::size_t i) {
    Ninja& n = ninjas[i];
    n.alpha = std::max(0.0f, 1.0f - n.state_time / 0.18f);
    if (n.state_time < n.state_len) return true;
    std::optional<LedgeSpot> spot = n.leap_plan;
    n.leap_plan.reset();
    // A spot whose window has gone would put the ninja in the corner: take a fresh one.
    if (!spot || find_surface(spot->surface) == nullptr) spot = pick_spot();
    if (!spot) return false;
    Ninja& m = ninjas[i];
    m.surface = spot->surface;
    m.offset = spot->offset;
    const Surface* s = find_surface(spot->surface);
    if (s == nullptr) return false;
    const float x = s->x + spot->offset;
    m.pos = {x, s->y - 0.5f * s->pile_depth(x)};
    m.state = NinjaState::Reappear;
    m.state_time = 0.0f;
    m.state_len = 0.45f;
    m.startle_guard = 6.0f;
    m.walk_speed = 0.0f;
    m.vel = {};
    m.spin = 0.0f;
    const Vec2 at = m.pos;
    puff_smoke(at.x, at.y - 14.0f, 12, 1.0f, true);
    burst_sparks(at.x, at.y - 14.0f, 5, 0.7f);
    // The whole scarf is gathered at the new place; otherwise it would stretch back to the old one
    // for a frame.
    ninjas[i].scarf.fill(Vec2{at.x, at.y - 34.0f});
    // A negative stay marks a ninja that goes for good, such as the loser of a staged duel, which
    // gets -1. The 0 of a resident passes.
    return !(ninjas[i].stay_time < 0.0f);
}

void World::reappear_frame(std::size_t i) {
    Ninja& n = ninjas[i];
    // Fully visible after 0.25 s, while the window may still move and carry the ninja along.
    n.alpha = std::min(1.0f, 4.0f * n.state_time);
    if (const Surface* s = find_seen_surface(n.surface)) {
        const float x = s->x + n.offset;
        n.pos = {x, s->y - 0.5f * s->pile_depth(x)};
    }
    if (n.state_time < n.state_len) return;
    n.alpha = 1.0f;
    n.state_time = 0.0f;
    // A throw_count above 0 together with a partner marks a fighter on its way into the staged
    // duel. state_time was just set to 0, and the duel's script runs by it.
    if (n.staged_partner && n.throw_count > 0.0f) {
        n.state = NinjaState::StagedDuel;
        n.state_len = 3.6f;
    } else {
        n.state = NinjaState::Idle;
        n.state_len = 0.6f + 1.2f * common.rng.next_f32();
    }
}

void World::held_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    n.held_time += dt;
    // The speed grows with the distance, so the ninja trails the hand and swings: 10 px off gives
    // 140 px/s and a tilt of 0.22. Its feet hang 22 px below the grab point.
    const Vec2 v = (n.grab_target + Vec2{0.0f, 22.0f} - n.pos) * 14.0f;
    n.pos = n.pos + v * dt;
    n.vel = v;
    n.spin = tx::clampf(0.0016f * v.x, -0.5f, 0.5f);
    n.alpha = 1.0f;
}

// Slides down the side of a window until its depth is reached or the way is blocked, then climbs
// back up or leaves by a leap or a fall. slide_y is the true progress along the wall; pos and spin
// are derived from it.
void World::wall_slide_frame(std::size_t i, float dt) {
    Ninja& n = ninjas[i];
    const Surface* s = find_seen_surface(n.surface);
    if (s == nullptr) {
        drop(n);
        return;
    }
    const float left = s->x, top = s->y;
    const float wall = n.slide_side > 0.0f ? left + s->w : left;
    const float e = tx::clamp01(4.0f * n.state_time);
    const float ease_in = e * e * (3.0f - 2.0f * e);
    n.alpha = 1.0f;
    n.walk_speed += (130.0f - n.walk_speed) * rates.slide_speed;
    n.slide_y += (n.climbing ? -1.0f : 1.0f) * n.walk_speed * ease_in * dt;
    n.stride = wrap_turn(n.stride + 0.075f * n.walk_speed * dt);
    n.spin = n.slide_side * tx::HALF_PI * ease_in;
    n.pos.x += (wall + 18.4f * n.slide_side * ease_in - n.pos.x) * rates.slide_to_wall;
    // The body turns about a point 18.4 above the feet. Moving it by the same amount sideways and
    // down sets that point beside the wall at slide_y, with the feet against the wall after the
    // quarter turn.
    n.pos.y = n.slide_y + 18.4f * ease_in;
    n.offset = n.pos.x - left;
    if (common.rng.chance(11.0f * dt) && n.walk_speed > 60.0f)
        kick_up_dust(1, {wall + 2.0f * n.slide_side, 0.0f}, n.slide_y, {10.0f * n.slide_side, 40.0f * n.slide_side},
                     {0.0f, -18.0f}, {2.0f, 1.6f}, {0.25f, 0.25f});
    // Looks 22 px out from the wall and slightly ahead of slide_y's height for the screen's edge
    // or another window. Its own window is left out of the test.
    const Vec2 probe{wall + 22.0f * n.slide_side, n.slide_y - 14.0f};
    bool free = probe.x >= 0.0f && probe.x <= common.width;
    for (const tx::WindowRect& r : common.windows)
        if (free && r.id != n.surface && r.x <= probe.x && probe.x <= r.x + r.w && r.y <= probe.y &&
            probe.y <= r.y + r.h)
            free = false;
    bool leave = false;
    if (!n.climbing) {
        if (free && n.slide_y < top + n.slide_depth && n.slide_y <= top + s->h - 26.0f) return;
        // The descent is over. It climbs in 55 of 100 cases if the side is clear; a blocked side
        // means leaving without a draw.
        if (free && common.rng.chance(0.55f)) {
            n.climbing = true;
            n.facing = -n.slide_side;
            return;
        }
        leave = true;
    } else if (n.slide_y <= top + 8.0f) {
        // Over the top onto the window: a 0.42 s hop under gravity 1500.
        const float tx_ = wall - 34.0f * n.slide_side;
        const float land_y = top - 0.5f * s->pile_depth(tx_);
        const std::uint64_t id = s->id;
        // The 132.3 is what gravity adds in 0.42 s (750 * 0.42²). A landing point 20 px higher
        // needs (-20 - 132.3) / 0.42, about -363 px/s.
        n.vel = {(tx_ - n.pos.x) / 0.42f, (land_y - n.pos.y - 132.3f) / 0.42f};
        if (std::fabs(tx_ - n.pos.x) > 4.0f) n.facing = sign_of(tx_ - n.pos.x);
        n.state = NinjaState::Airborne;
        n.state_time = 0.0f;
        n.state_len = 99.0f;
        n.walk_target = LedgeSpot{id, tx_ - left};
        // Unwinds the quarter turn over the hop, so the ninja comes down upright.
        n.spin_rate = -n.spin / 0.42f;
        n.climbing = false;
        return;
    } else {
        if (free) return;
        leave = true;
    }
    if (!leave) return;
    const float slide_y = n.slide_y;
    const std::uint64_t id = n.surface;
    if (const std::optional<JumpPlan> plan = pick_leap_target(id, wall, slide_y)) {
        Ninja& m = ninjas[i];
        // leap sets spin to 0, which would snap the body upright in one frame. The angle is put
        // back and turned off over the flight: 1.57 over 0.5 s is -3.14 per second.
        const float spin = m.spin;
        m.leap(*this, *plan, false);
        m.spin = spin;
        m.spin_rate = -spin / std::max(plan->flight_time, 0.05f);
        return;
    }
    Ninja& m = ninjas[i];
    const float spin = m.spin;
    drop(m);
    // drop clears the angle too; put back, the fall starts from the sideways pose.
    m.spin = spin;
}

// --- the movement starters ------------------------------------------------------------------

void Ninja::leap(const World& w, const JumpPlan& plan, bool flip) {
    const Surface* s = w.find_surface(plan.surface);
    const float tx_ = (s != nullptr ? s->x : 0.0f) + plan.offset;
    // The floor keeps a plan with no flight time from dividing by zero.
    const float T = std::max(plan.flight_time, 0.05f);
    // Solves the fall for the starting speed: 150 px across to the same height in 0.5 s needs 300
    // across and -375 up.
    vel = {(tx_ - pos.x) / T, (plan.land_y - pos.y - 750.0f * T * T) / T};
    if (std::fabs(tx_ - pos.x) > 4.0f) facing = sign_of(tx_ - pos.x);
    state = NinjaState::Airborne;
    state_time = 0.0f;
    state_len = 99.0f;
    spin = 0.0f;
    // One whole turn spread over the flight, so a flip ends upright.
    spin_rate = flip ? facing * tx::TWO_PI / T : 0.0f;
    walk_target = LedgeSpot{plan.surface, plan.offset};
}

// Starts the disappearance; vanish_frame does the move. Without a spot given it picks one itself
// when the time is up.
void Ninja::vanish(World& w, std::optional<LedgeSpot> reappear) {
    w.puff_smoke(pos.x, pos.y - 14.0f, 18, 1.3f, true);
    w.burst_sparks(pos.x, pos.y - 16.0f, 6, 0.7f);
    state = NinjaState::Vanish;
    state_time = 0.0f;
    state_len = 0.5f;
    leap_plan = reappear;
    spin = 0.0f;
    spin_rate = 0.0f;
}

void Ninja::slide_down(World& w, float side) {
    const Surface* s = w.find_seen_surface(surface);
    if (s == nullptr) return;
    state = NinjaState::WallSlide;
    state_time = 0.0f;
    state_len = 99.0f;
    slide_side = side;
    facing = side;
    slide_y = s->y;
    // Between 110 and 270 px, but 50 px short of the window's bottom and at least 60: a window 150
    // high caps it at 100.
    slide_depth = std::min(110.0f + 160.0f * w.common.rng.next_f32(), std::max(s->h - 50.0f, 60.0f));
    climbing = 0;
    walk_speed = 40.0f;
}

void Ninja::update_scarf(float wind, float dt, double clock) {
    float a = 0.06f, ox = 0.0f, oy = -16.5f;
    // Until the first pose is set, a plain standing tilt and hip stand in for it.
    if (pose_ready != 0) {
        a = pose.torso_tilt;
        ox = pose.hip.x;
        oy = pose.hip.y;
    }
    Vec2 anchor{pos.x + (14.2f * std::sin(a) + ox) * pose_facing * 1.15f, pos.y + (oy - 14.2f * std::cos(a)) * 1.15f};
    // A turning body takes the knot along, about the same centre 18.4 above the feet that the wall
    // slide uses.
    if (spin != 0.0f) {
        const float c = std::cos(spin), sn = std::sin(spin);
        const Vec2 centre{pos.x, pos.y - 18.4f};
        const Vec2 d = anchor - centre;
        anchor = {centre.x + c * d.x - sn * d.y, centre.y + sn * d.x + c * d.y};
    }
    scarf[0] = anchor;
    // The ninja's own phase keeps several scarves from waving in step.
    const float flutter6 = tx::clock_angle(6.0 * clock) + flutter_phase;
    const float flutter4 = tx::clock_angle(4.0 * clock) + flutter_phase;
    Vec2 p = anchor;
    for (std::size_t k = 1; k < scarf.size(); ++k) {
        const float fk = static_cast<float>(k);
        const Vec2 drift{(3.0f * std::sin(0.35f * fk + flutter6) + 0.12f * wind) * dt,
                         (3.2f * std::cos(0.3f * fk + flutter4) + 31.8f) * dt};
        const Vec2 d = scarf[k] + drift - p;
        // Pulls each point to exactly 5 px from the one before, going outward because p must
        // already be in its final place. An offset of (6, 8) becomes (3, 4). The lower bound
        // avoids a division by zero when points coincide, as they may after fill.
        scarf[k] = p + d * (5.0f / std::max(tx::length(d), 0.001f));
        p = scarf[k];
    }
}

}  // namespace petalune
