// The horses: the herd kept at the horses setting, two idle horses kept apart, and each
// horse's own step (idling, grazing, wandering, the pointer, bolting, falling, leaving).
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

// True for a horse that the mad-horse scene or the fleeing rider refers to by id. Both
// horse_upkeep and space_horses pass over such a horse, so it is neither taken away nor pushed
// aside in mid-scene.
bool World::scene_horse(std::uint32_t id) const {
    return (mad_horse.active && mad_horse.horse == id) || (fleeing_rider && fleeing_rider->horse == id);
}

// Horses passing through sit in the same list as the herd. horse_upkeep subtracts this count so
// that they don't fill places of the horses setting.
std::size_t World::leaving_horses() const {
    std::size_t n = 0;
    for (const Horse& h : horses) n += h.leaving ? 1 : 0;
    return n;
}

// Starts the rear without any check of its own; spook_horse and notice() check first. The horse
// first faces what scared it: at x 400 with the source at 500, flee_direction is -1 and facing +1.
// When the 1.5 s are up, rear() turns it to flee_direction and it gallops off.
void World::bolt(Horse& h, float source_x) {
    h.state = HorseState::Rear;
    h.state_timer = 1.5f;
    h.spook_cooldown = 4.0f;
    h.flee_direction = h.x < source_x ? -1.0f : 1.0f;
    h.facing = -h.flee_direction;
    h.target_speed = 0.0f;
}

// Returns whether the horse really bolted. The cooldown set by bolt() outlasts the rear itself, so
// a run of scares can't restart it, and a ridden, shot, carried or leaving horse takes no notice.
bool World::spook_horse(Horse& h, float source_x) {
    if (h.leaving || h.spook_cooldown > 0.0f || h.shot || h.rider) return false;
    if (h.state == HorseState::Rear || h.state == HorseState::Airborne || h.state == HorseState::Mad) return false;
    bolt(h, source_x);
    return true;
}

void World::spook_horses_near(float source_x, float radius) {
    for (Horse& h : horses)
        if (std::fabs(h.x - source_x) < radius) spook_horse(h, source_x);
}

// --- the herd ----------------------------------------------------------------------------------

void World::horse_upkeep(float dt) {
    // One try every 2 s, adding or removing at most one horse. The timer is reset before the
    // checks below, so a try that finds no visible ground or no room simply waits for the next
    // one.
    horse_timer -= dt;
    if (horse_timer > 0.0f) return;
    horse_timer = 2.0f;
    const std::size_t wanted = std::min(setting(Setting::Horses), MAX_HORSE_SETTING);
    const std::size_t present = horses.size() - leaving_horses();
    if (present < wanted) {
        const Surface* ground = find_surface(GROUND_ID);
        if (ground == nullptr || !ground->seen) return;
        // Only spans wider than 160 DIPs count, less 50 at each end, and a point is drawn over
        // their joined length so that long spans get more horses. Spans of 300 and 200 give 200 +
        // 100 = 300; a draw of 250 passes the first, leaves 50, and lands 100 DIPs into the
        // second. The loop below must use the same test and the same trimming as this sum.
        float total = 0.0f;
        for (const Span& sp : ground->spans)
            if (sp.x1 - sp.x0 > 160.0f) total += sp.x1 - sp.x0 - 100.0f;
        if (!(total > 0.0f)) return;
        float p = common.rng.next_f32() * total;
        std::optional<float> at;
        for (const Span& sp : ground->spans) {
            if (!(sp.x1 - sp.x0 > 160.0f)) continue;
            const float len = sp.x1 - sp.x0 - 100.0f;
            if (len >= p) {
                at = sp.x0 + 50.0f + p;
                break;
            }
            p -= len;
        }
        // Rounding in the subtractions can leave p just past the last span; then no horse is added
        // this time.
        if (!at) return;
        Horse h;
        h.x = *at;
        h.y = stand_y_at(GROUND_ID, h.x, common.ground_y);
        // The offset from the surface's left end is the lasting position: footing() rebuilds x
        // from it each frame, so a horse on the ground moves along with its surface.
        h.offset_x = h.x - ground->x;
        const float facing = common.rng.side();
        h.id = ++next_id;
        // The count present picks a pair of coats and a random bit picks one of the two: 0 horses
        // give coat 0 or 1, one gives 2 or 3, two give 4 or 5, and three start over at 0 or 1.
        h.coat = static_cast<std::uint8_t>((2 * present + (common.rng.next_state() & 1)) % 6);
        h.saddled = common.rng.chance(0.4f);
        h.size = 1.0f + 0.12f * common.rng.next_f32();
        h.state_timer = 1.0f + 4.0f * common.rng.next_f32();
        h.gait_phase = common.rng.next_f32();
        // All the facings start equal, because turn() begins a turn as soon as facing and
        // shown_facing differ. A negative turn_progress means that no turn is under way.
        h.facing = h.shown_facing = h.old_facing = h.flee_direction = facing;
        h.turn_progress = -1.0f;
        h.blink_timer = 2.0f;
        h.target_x = h.x;
        h.state = HorseState::Stand;
        horses.push_back(h);
    } else if (present > wanted) {
        // Searches from the back, so the latest horse that may go is removed first. The erase
        // invalidates `h` and shifts the list, hence the break straight after it.
        for (std::size_t i = horses.size(); i-- > 0;) {
            const Horse& h = horses[i];
            if (h.leaving || h.shot || scene_horse(h.id)) continue;
            horses.erase(horses.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Looks at each pair of idle horses on the same surface in two steps: a walker closing in on the
// other is halted, then two slow horses that still stand too close walk apart. A ridden or bolting
// horse isn't excluded by `idle`; its state or speed keeps it out of the steps.
void World::space_horses() {
    const auto idle = [&](const Horse& h) {
        return !h.leaving && !h.shot && !scene_horse(h.id) && h.state != HorseState::Airborne;
    };
    // Whether a walker or trotter heads for the other horse, `toward` DIPs away.
    const auto heads_at = [](const Horse& h, float toward) {
        if (h.state != HorseState::Walk && h.state != HorseState::Trot) return false;
        const float go = h.target_x - h.x;
        if (toward > 0.0f) return go > 0.0f;
        if (toward < 0.0f) return go < 0.0f;
        // At exactly the same x there is no direction to the other horse, so only one bound
        // rightward or nowhere counts as heading for it. A horse walking left may go on and open
        // the gap.
        return go >= 0.0f;
    };
    const auto step_aside = [](Horse& h, float away) {
        if (h.state != HorseState::Stand && h.state != HorseState::Graze) return;
        h.target_x = h.x + 44.712f * away;
        h.state = HorseState::Walk;
        h.state_timer = 8.0f;
        h.head_lower_target = 0.2f;
    };
    for (std::size_t i = 0; i < horses.size(); ++i) {
        for (std::size_t j = i + 1; j < horses.size(); ++j) {
            Horse& a = horses[i];
            Horse& b = horses[j];
            if (!idle(a) || !idle(b) || a.surface_id != b.surface_id) continue;
            const float d = b.x - a.x;
            if (std::fabs(d) < 38.7504f) {
                // Setting the target to its own place makes walk() see it as arrived, and the
                // horse goes through the usual change to standing instead of being stopped dead
                // here.
                if (heads_at(a, d)) a.target_x = a.x;
                if (heads_at(b, -d)) b.target_x = b.x;
            }
            if (std::fabs(d) < 36.7632f && a.speed < 14.0f && b.speed < 14.0f && a.turn_progress < 0.0f &&
                b.turn_progress < 0.0f) {
                // Both use the sign of the same d, so they part in opposite directions even at d =
                // 0, where a goes left and b right. step_aside ignores a horse that is neither
                // standing nor grazing, so a walker halted above keeps its state for now.
                step_aside(a, d >= 0.0f ? -1.0f : 1.0f);
                step_aside(b, d >= 0.0f ? 1.0f : -1.0f);
            }
        }
    }
}

// --- one horse ---------------------------------------------------------------------------------

namespace {

float smooth_unit(float u) {
    const float v = tx::clamp01(u);
    return v * v * (3.0f - 2.0f * v);
}

// The span of the surface holding x with 1 DIP of slack at each end, or null.
const Span* span_holding(const Surface& s, float x) {
    for (const Span& sp : s.spans)
        if (sp.x0 - 1.0f <= x && x <= sp.x1 + 1.0f) return &sp;
    return nullptr;
}

// A shot horse sinks and lies until it is taken away; true while it stays.
bool lie_shot(World& w, Horse& h, float dt) {
    h.speed = h.target_speed = 0.0f;
    // The sinking takes 1.4 s, so collapse passes 0.9 after about 1.26 s. The vultures_called flag
    // makes that call happen once, though the condition stays true from then on.
    h.collapse = std::fmin(h.collapse + dt / 1.4f, 1.0f);
    h.head_lower = 1.0f;
    h.removal_timer -= dt;
    if (h.collapse > 0.9f && !h.vultures_called) {
        h.vultures_called = true;
        w.gather_vultures(h.x, h.y, 3);
    }
    return h.removal_timer > 0.0f;
}

void tick_clocks(World& w, Horse& h, float dt) {
    h.toss = std::fmax(h.toss - 1.5f * dt, 0.0f);
    h.spook_cooldown = std::fmax(h.spook_cooldown - dt, 0.0f);
    h.blink_timer -= dt;
    if (h.blink_timer < -0.12f) h.blink_timer = 2.0f + 4.0f * w.common.rng.next_f32();
    // The positive half of a sine raised to the sixth power gives short twitches with long rests:
    // a sine of 1 gives 3, one of 0.7 only about 0.35. The id shifts the phase so that horses
    // don't twitch together. notice() and mad() run later in the frame and may overwrite it.
    h.twitch = 3.0f * std::pow(std::fmax(std::sin(tx::clock_angle(static_cast<double>(h.id) + 1.3 * w.common.clock)), 0.0f), 6.0f);
}

// Turning, 0.7 s; the hooves scuff half way. A horse in the air faces its way at once.
void turn(World& w, Horse& h, float dt) {
    if (h.state == HorseState::Airborne) {
        if (h.turn_progress >= 0.0f) {
            h.shown_facing = h.facing;
            h.turn_progress = -1.0f;
        }
        return;
    }
    // The facing is set at once by the behaviours, while shown_facing keeps the old side until the
    // turn ends. A reversal differs by 2, well over the threshold.
    if (h.turn_progress < 0.0f && std::fabs(h.facing - h.shown_facing) > 0.5f) {
        h.old_facing = h.shown_facing;
        h.turn_progress = 0.0f;
    }
    if (h.turn_progress < 0.0f) return;
    const float before = h.turn_progress;
    h.turn_progress += dt / 0.7f;
    // Comparing the progress before and after the step fires this once per turn, in the frame that
    // crosses 0.45, whatever the frame length.
    if (before < 0.45f && h.turn_progress >= 0.45f) {
        for (int i = 0; i < 4; ++i) {
            // Each random number goes into its own variable because C++ leaves the order of
            // evaluating call arguments open; this way the draws come in a fixed order.
            const float vx = 80.0f * w.common.rng.next_f32() - 40.0f;
            const float px = h.x + 20.0f * w.common.rng.next_f32() - 10.0f;
            const float vy = -(6.0f + 18.0f * w.common.rng.next_f32());
            const float size = 2.5f + 2.0f * w.common.rng.next_f32();
            const float life = 0.4f + 0.4f * w.common.rng.next_f32();
            w.push_particle(ParticleKind::DustPuff, px, h.y - 1.0f, vx, vy, size, life, 0);
        }
    }
    if (h.turn_progress >= 1.0f) {
        h.shown_facing = h.facing;
        h.turn_progress = -1.0f;
    }
}

// Speed, head and rearing follow their targets; the gait's cycle runs by the stride; a
// galloping horse on its feet kicks up dust.
void gait(World& w, Horse& h, float dt) {
    h.speed = follow(h.speed, h.target_speed, h.speed < h.target_speed ? 2.6f : 4.5f, dt);
    h.head_lower = follow(h.head_lower, h.head_lower_target, 3.0f, dt);
    {
        const float v = h.speed;
        // The three weights blend the stride by speed. At a walk of 22, c0 is about 0.77 and the
        // others 0, so 2A/B is about 27; at a trot of 70 it is about 40, and at a gallop of 150
        // about 71.
        const float d = smooth_unit((v - 55.0f) / 45.0f), c0 = smooth_unit((v - 4.0f) / 26.0f),
                    c1 = smooth_unit((v - 130.0f) / 70.0f);
        const float A = 13.0f * c0 + (18.0f + 8.0f * c1 - 13.0f * c0) * std::fmax(d, c1);
        const float B = (0.75f - 0.15f * d) + (0.36f - (0.75f - 0.15f * d)) * c1;
        // Below a speed of 4, A is 0, so without the floor of 14 a standing horse would divide 0
        // by 0 and its gait phase would become NaN for good.
        const float stride = std::fmax(2.0f * A / B, 14.0f) * 1.15f * HORSE_UNIT * h.size;
        h.gait_phase = tx::fract(h.gait_phase + v * dt / stride);
    }
    {
        // The rear rises and sinks around the middle of its 1.5 s: 0 at a timer of 1.5, full at
        // 0.75, and 0 again at the end. It waits for a turn to finish, as does the timer itself in
        // step_horse.
        const float z = h.state == HorseState::Rear && h.turn_progress < 0.0f
                            ? std::pow(tx::clamp01(1.0f - std::fabs(h.state_timer - 0.75f) / 0.75f), 0.6f)
                            : 0.0f;
        h.rear = follow(h.rear, z, 9.0f, dt);
    }
    if (h.state != HorseState::Airborne && h.speed > 55.0f) {
        h.dust_timer -= dt;
        if (h.dust_timer <= 0.0f) {
            // One puff for about every 14 DIPs run: at a speed of 70 that is every 0.2 s. The 0.05
            // s floor limits the puffs at very high speeds.
            h.dust_timer = std::fmax(14.0f / h.speed, 0.05f);
            const float vx = 16.0f * w.common.rng.next_f32() - 8.0f - 20.0f * h.facing;
            const float vy = -(5.0f + 15.0f * w.common.rng.next_f32());
            const float size = 2.0f + 2.0f * w.common.rng.next_f32();
            const float life = 0.4f + 0.4f * w.common.rng.next_f32();
            w.push_particle(ParticleKind::DustPuff, h.x - 22.0f * h.facing, h.y - 1.0f, vx, vy, size, life, 0);
        }
    }
}

// In the air: carried by the nose, or falling onto a surface; true while it stays.
bool fly(World& w, Horse& h, float dt) {
    // While carried, the horse hangs with its feet line below the pointer, and zeroing the speeds
    // each frame keeps gravity from building up.
    if (w.holds(HoldKind::CarriedHorse, h.id) && w.pointer) {
        h.x = follow(h.x, w.pointer->x, 16.0f, dt);
        h.y = follow(h.y, w.pointer->y + 22.8528f * h.size, 16.0f, dt);
        h.air_vx = h.air_vy = 0.0f;
        return true;
    }
    h.air_vy += 900.0f * dt;
    h.x += h.air_vx * dt;
    h.y += h.air_vy * dt;
    // y grows downward, so only a falling horse can land; one still rising from a jump passes
    // through surfaces.
    if (h.air_vy > 0.0f) {
        for (const Surface& s : w.common.surfaces) {
            // A dropped horse may land on any visible surface, but one that jumped or lost its
            // footing only on the ground.
            if (!s.seen || (!h.dropped && s.id != GROUND_ID)) continue;
            if (!(s.x <= h.x && h.x <= s.x + s.w) || !s.spans_contain(h.x)) continue;
            const float line = s.y - 0.5f * sand_depth(s, h.x);
            // The line must lie between last frame's height and this one's, with 2 DIPs of slack.
            // Falling at 600 for 1/60 s moves it 10 DIPs: from 495 to 505 it lands on a line at
            // 500 that it would otherwise skip over.
            if (!(h.y >= line && h.y - h.air_vy * dt <= line + 2.0f)) continue;
            h.surface_id = s.id;
            h.offset_x = h.x - s.x;
            h.y = line;
            h.state = HorseState::Stand;
            h.state_timer = 1.0f + 2.0f * w.common.rng.next_f32();
            h.target_speed = 0.0f;
            w.dust_puffs(h.x, line, 6, 1.0f);
            break;
        }
    }
    return h.y < w.common.height + 120.0f;
}

// Where a horse on its feet may go this frame: the stretch [left, right] of its surface it
// stands on, its feet line, and the surface's left end its offset counts from. A horse passing
// through has the whole width and beyond.
struct Footing {
    float left = 0.0f, right = 0.0f, ground = 0.0f, surface_left = 0.0f;
};

// A standing horse needs a visible span of its surface under it: without one it falls (none).
std::optional<Footing> footing(World& w, Horse& h) {
    Footing f{-400.0f, w.common.width + 400.0f, 0.0f, 0.0f};
    if (!h.leaving) {
        const Surface* s = w.find_surface(h.surface_id);
        const Span* sp = nullptr;
        if (s != nullptr && s->seen) {
            h.x = h.offset_x + s->x;
            sp = span_holding(*s, h.x);
        }
        if (sp == nullptr) {
            // Clearing `dropped` makes fly() carry it down to the ground past other windows. It
            // keeps 0.6 of its speed, taken as at least 30: a gallop of 150 leaves at 90, a
            // standing horse at 18.
            h.state = HorseState::Airborne;
            h.dropped = false;
            h.air_vx = std::fmax(h.speed, 30.0f) * h.facing * 0.6f;
            h.air_vy = -80.0f;
            return std::nullopt;
        }
        f.left = sp->x0;
        f.right = sp->x1;
        f.surface_left = s->x;
        f.ground = s->y - 0.5f * sand_depth(*s, h.x);
    } else if (h.leave_y > 0.0f) {
        f.ground = h.leave_y;
    } else {
        const Surface* ground = w.find_surface(GROUND_ID);
        f.ground = ground != nullptr ? ground->y - 0.5f * sand_depth(*ground, h.x) : w.common.ground_y;
    }
    return f;
}

// Led by the nose: it walks to the pointer's side, or is lifted once the pointer rises.
void led(World& w, Horse& h, const Footing& f, float o) {
    const float px = w.pointer->x, py = w.pointer->y, dx = px - h.x;
    // On a stretch shorter than the horse, the right limit would fall left of the left one;
    // raising it to at least lo keeps the range for clampf in order.
    const float lo = f.left + o, hi = std::fmax(f.right - o, f.left + o);
    // Lifting takes a rise of more than 30 DIPs from where the pointer was pressed and more than
    // 0.1 s of holding, so a quick or level drag leads the horse instead.
    if (w.pointer_down_pos.y - py > 30.0f && w.common.clock - w.pointer_down_time > 0.1) {
        w.common.hold = {HoldKind::CarriedHorse, h.id};
        h.state = HorseState::Airborne;
        h.air_vx = h.air_vy = 0.0f;
        h.attention = 1.0f;
        return;
    }
    // The target stops 20 DIPs plus half the horse's length short of the pointer. With o = 30 and
    // the pointer 200 to the right it walks 150; at 220 it has 170 to go, which is over 160, and
    // trots.
    const float t = tx::clampf(dx >= 0.0f ? px - (20.0f + o) : px + (20.0f + o), lo, hi);
    if (std::fabs(t - h.x) > 10.0f) {
        h.target_x = t;
        h.state = std::fabs(t - h.x) > 160.0f ? HorseState::Trot : HorseState::Walk;
        h.state_timer = 5.0f;
        h.head_lower_target = 0.1f;
    } else if (h.state == HorseState::Walk || h.state == HorseState::Trot) {
        h.state = HorseState::Stand;
        h.state_timer = 2.0f;
        h.target_speed = 0.0f;
    }
    h.attention = 1.0f;
    h.nuzzle_time = 0.0f;
}

// The free pointer near the horse: swept past fast it bolts; slow, it is noticed, looked at,
// followed or nuzzled. Gives the head's height it asks for, if any.
std::optional<float> notice(World& w, Horse& h, const Footing& f, float o, float dt) {
    const float px = w.pointer->x, py = w.pointer->y, dx = px - h.x;
    const float lo = f.left + o, hi = std::fmax(f.right - o, f.left + o);
    const float vertical = std::fabs(py - (h.y - 19.872f * h.size));
    const bool near = std::fabs(dx) < 170.0f && vertical < 90.0f;
    const float p = tx::length(w.common.pointer.velocity);
    // A fast sweep scares only a horse that has already noticed the pointer. From nothing,
    // attention needs about 0.17 s near a slow pointer to pass 0.2.
    if (near && p > 650.0f && h.spook_cooldown <= 0.0f && h.attention > 0.2f && h.turn_progress < 0.0f) {
        w.bolt(h, px);
        h.attention = 0.0f;
        h.nuzzle_time = 0.0f;
        return std::nullopt;
    }
    if (!(near && p < 260.0f)) {
        h.attention = std::fmax(h.attention - 0.5f * dt, 0.0f);
        h.nuzzle_time = 0.0f;
        return std::nullopt;
    }
    h.attention = std::fmin(h.attention + 1.2f * dt, 1.0f);
    if (std::fabs(dx) < 0.8f * o && vertical < 50.0f && p < 140.0f) {
        h.nuzzle_time = std::fmin(h.nuzzle_time + dt, 10.0f);
        if (!(h.nuzzle_time > 0.5f)) return std::nullopt;
        h.twitch = 3.0f;
        if (h.state == HorseState::Walk || h.state == HorseState::Trot) {
            h.state = HorseState::Stand;
            h.state_timer = 1.0f;
        } else if (h.state == HorseState::Stand) {
            // Keeping the timer above zero stops stand() from choosing a new activity while the
            // horse is being nuzzled.
            h.state_timer = std::fmax(h.state_timer, 0.8f);
        }
        h.target_speed = 0.0f;
        return 0.55f;
    }
    h.nuzzle_time = 0.0f;
    if (!(h.attention > 0.5f && (h.state == HorseState::Stand || h.state == HorseState::Graze) && h.turn_progress < 0.0f))
        return std::nullopt;
    h.twitch = 3.0f;
    // Within 30 DIPs it keeps its facing, so a pointer moving to and fro over the horse doesn't
    // set off turn after turn.
    if (std::fabs(dx) > 30.0f) h.facing = dx >= 0.0f ? 1.0f : -1.0f;
    // More than 40 + o away, with a target 22 + o short of the pointer, leaves at least 18 DIPs to
    // walk unless the stretch cuts it short, enough not to count as arrived at once in walk().
    if (h.attention >= 1.0f && h.follow_cooldown <= 0.0f && std::fabs(dx) > 40.0f + o) {
        h.target_x = tx::clampf(dx >= 0.0f ? px - (22.0f + o) : px + (22.0f + o), lo, hi);
        h.state = HorseState::Walk;
        h.state_timer = 8.0f;
        h.follow_cooldown = 14.0f;
    }
    // Zero asks for the head fully up; an empty result would leave the head to the horse's own
    // state.
    return 0.0f;
}

// The pointer: led by the nose, lifted, noticed, nuzzled or swept past. Gives the head's height
// it asks for, if any.
std::optional<float> attend(World& w, Horse& h, const Footing& f, float o, float dt) {
    const bool attends = !h.leaving && !h.rider && h.state != HorseState::Rear && h.state != HorseState::Mad;
    if (!attends) {
        h.nuzzle_time = 0.0f;
        return std::nullopt;
    }
    // led() and notice() read the pointer unchecked, so this test has to come before both.
    if (!w.pointer) {
        h.attention = std::fmax(h.attention - 0.5f * dt, 0.0f);
        h.nuzzle_time = 0.0f;
        return std::nullopt;
    }
    if (w.holds(HoldKind::PressedHorse, h.id)) {
        led(w, h, f, o);
        return std::nullopt;
    }
    return notice(w, h, f, o, dt);
}

// The x of a haystack within `within` of the horse, if any: only one on visible ground when
// visible_only, only one inside the footing's stretch when in_stretch.
std::optional<float> haystack_near(const World& w, const Horse& h, const Footing& f, float within, bool visible_only,
                                   bool in_stretch) {
    // Gives the first match in the scenery's order, which need not be the nearest.
    for (const ScenerySpot& spot : w.scenery) {
        if (spot.kind != PropKind::Haystack) continue;
        const std::optional<Anchor> a = w.spot_anchor(spot);
        if (!a || (visible_only && !a->on_visible)) continue;
        if (!(std::fabs(a->x - h.x) < within) || (in_stretch && !(a->x >= f.left && a->x <= f.right))) continue;
        return a->x;
    }
    return std::nullopt;
}

// A standing horse, its time up, picks what comes next: a haystack, grazing, a walk, a toss of
// the head or a look about, or a trot to an end of its stretch.
void stand(World& w, Horse& h, const Footing& f, float o) {
    h.target_speed = 0.0f;
    if (h.state_timer > 0.0f) return;
    const float L = f.left, R = f.right;
    // One draw decides everything. Without a haystack in reach, grazing gets all of 0 to 0.42;
    // with one, only 0.3 to 0.42. The trot's share, 0.72 to 0.86, goes to tossing the head when
    // there are 300 DIPs of room or less.
    const float v = w.common.rng.next_f32();
    const float room = std::fmax(R - L - 2.0f * o, 0.0f);
    const std::optional<float> hay = v < 0.3f ? haystack_near(w, h, f, 380.0f, true, true) : std::nullopt;
    if (hay) {
        // Stops 34 DIPs plus half a length short of the haystack on the near side. walk() accepts
        // arrival within 6 DIPs, so the horse ends at most o + 40 away, inside the o + 48 at which
        // walk() sets it grazing.
        h.target_x = *hay > h.x ? *hay - (o + 34.0f) : *hay + (o + 34.0f);
        h.state = HorseState::Walk;
        h.state_timer = 12.0f;
    } else if (v < 0.42f) {
        h.state = HorseState::Graze;
        h.head_lower_target = 1.0f;
        h.state_timer = 4.0f + 4.0f * w.common.rng.next_f32();
    } else if (v < 0.72f) {
        h.target_x = tx::clampf(h.x + 840.0f * w.common.rng.next_f32() - 420.0f, L + o, L + o + room);
        h.state = HorseState::Walk;
        h.state_timer = 14.0f;
        h.head_lower_target = 0.2f;
    } else if (v >= 0.86f || room <= 300.0f) {
        if (v < 0.94f) {
            h.toss = 1.0f;
            h.state_timer = 1.5f + 1.5f * w.common.rng.next_f32();
            h.head_lower_target = 0.3f;
        } else {
            h.state_timer = 1.5f + 2.5f * w.common.rng.next_f32();
            h.head_lower_target = w.common.rng.chance(0.5f) ? 0.0f : 0.75f;
        }
    } else {
        // Aims 20 DIPs inside the limit, so that walk() counts it as arrived before move() would
        // turn a trotter back at the edge.
        h.target_x = w.common.rng.chance(0.5f) ? L + o + 20.0f : R - o - 20.0f;
        h.state = HorseState::Trot;
        h.state_timer = 10.0f;
        h.head_lower_target = 0.1f;
    }
}

// Walking or trotting to the target; there it stands, or grazes beside a haystack. It stops to
// turn when the target lies behind it.
void walk(World& w, Horse& h, const Footing& f, float o) {
    h.target_speed = h.state == HorseState::Walk ? 22.0f : 70.0f;
    if (std::fabs(h.target_x - h.x) < 6.0f || h.state_timer <= 0.0f) {
        h.state = HorseState::Stand;
        h.state_timer = 2.0f + 4.0f * w.common.rng.next_f32();
        h.target_speed = 0.0f;
        if (haystack_near(w, h, f, o + 48.0f, false, false)) {
            h.state = HorseState::Graze;
            h.state_timer = 6.0f + 4.0f * w.common.rng.next_f32();
        }
        return;
    }
    const float want = h.target_x >= h.x ? 1.0f : -1.0f;
    if (std::fabs(want - h.facing) > 0.5f) {
        // It brakes first and flips its facing only below a speed of 6; turn() then picks up the
        // difference next frame.
        h.target_speed = 0.0f;
        if (h.speed < 6.0f) h.facing = want;
    }
}

void gallop(Horse& h) {
    h.target_speed = h.leaving ? 170.0f : 150.0f;
    if (!h.leaving && h.state_timer <= 0.0f) {
        h.state = HorseState::Trot;
        h.state_timer = 4.0f;
        h.target_x = h.x + 120.0f * h.facing;
    }
}

void rear(World& w, Horse& h) {
    h.target_speed = 0.0f;
    h.head_lower_target = 0.0f;
    if (h.state_timer <= 0.0f) {
        // After a bolt this reverses the horse, so the first 0.7 s of the gallop go into the turn,
        // with behave() holding the target speed at 16. A horse coming from mad() already faces
        // its way and runs at once.
        h.facing = h.flee_direction;
        h.state = HorseState::Gallop;
        h.state_timer = 1.4f + w.common.rng.next_f32();
    }
}

void graze(World& w, Horse& h) {
    h.target_speed = 0.0f;
    h.head_lower_target = 1.0f;
    if (h.state_timer <= 0.0f) {
        h.state = HorseState::Stand;
        h.state_timer = 2.0f + 3.0f * w.common.rng.next_f32();
        h.head_lower_target = 0.0f;
    }
}

// A mad horse kicks twice in its 2.5 s, then rears and flees the way it faces.
void mad(Horse& h) {
    h.target_speed = 0.0f;
    h.head_lower_target = 0.3f;
    h.twitch = 1.0f;
    // Two bell curves over the elapsed time, 2.5 minus the timer: the kicks peak at 0.5 s and 1.15
    // s. Halfway between, at 0.825 s, both are down to about 0.002.
    const float q1 = (2.5f - h.state_timer - 0.5f) / 0.13f, q2 = (2.5f - h.state_timer - 1.15f) / 0.13f;
    h.kick = std::fmax(std::exp(-q1 * q1), std::exp(-q2 * q2));
    if (h.state_timer <= 0.0f) {
        h.kick = 0.0f;
        h.state = HorseState::Rear;
        h.flee_direction = h.facing;
        h.state_timer = 1.4f;
    }
}

// The state's own behaviour; a turning horse only slows (a rearing one stands).
void behave(World& w, Horse& h, const Footing& f, float o) {
    if (h.turn_progress >= 0.0f) {
        h.target_speed = h.state == HorseState::Rear ? 0.0f : 16.0f;
        return;
    }
    switch (h.state) {
        case HorseState::Stand: stand(w, h, f, o); break;
        case HorseState::Walk:
        case HorseState::Trot: walk(w, h, f, o); break;
        case HorseState::Gallop: gallop(h); break;
        case HorseState::Rear: rear(w, h); break;
        case HorseState::Graze: graze(w, h); break;
        case HorseState::Airborne: break;
        case HorseState::Mad: mad(h); break;
    }
}

// The fight a horse on its surface keeps out of, if any.
struct Fight {
    bool here = false;  // a standoff or a brawl on the horse's surface
    FightZone zone;
};

// Out of the way of a standoff or a brawl on its surface.
Fight keep_out(const World& w, Horse& h, float o) {
    const std::optional<FightZone> fight = !h.leaving ? w.fight_zone() : std::nullopt;
    const Fight out{fight.has_value() && fight->surface == h.surface_id, fight.value_or(FightZone{})};
    const FightZone& zone = out.zone;
    if (out.here && h.x > zone.left - o && h.x < zone.right + o) {
        // The target lies 12 DIPs beyond the zone widened by half a length. Arrival within 6 DIPs
        // therefore still leaves the horse clear of it.
        h.target_x = h.x > 0.5f * (zone.left + zone.right) ? zone.right + o + 12.0f : zone.left - o - 12.0f;
        if (h.state == HorseState::Stand || h.state == HorseState::Walk || h.state == HorseState::Graze) {
            h.state = HorseState::Walk;
            h.state_timer = 8.0f;
            h.head_lower_target = 0.0f;
        }
    }
    return out;
}

// Along its heading, never into the fight, and at an end of its stretch it stops, turns back
// or jumps off the window.
void move(World& w, Horse& h, const Footing& f, const Fight& fight, float o, float dt) {
    const float L = f.left, R = f.right;
    float heading = h.facing;
    // The heading swings from the old side to the new between progress 0.3 and 0.7 and passes 0 at
    // 0.5, so the horse slows, halts and moves off the other way within the turn.
    if (h.turn_progress >= 0.0f)
        heading = h.old_facing + (h.facing - h.old_facing) * tx::clamp01((h.turn_progress - 0.3f) / 0.4f);
    const float dx = heading * h.speed * dt;
    if (h.leaving) {
        h.x += dx;
        h.offset_x = h.x;
    } else {
        const float before = h.x;
        h.offset_x += dx;
        h.x = h.offset_x + f.surface_left;
        if (fight.here) {
            const float zl = fight.zone.left - o, zr = fight.zone.right + o;
            const bool inside = h.x > zl && h.x < zr, was_inside = before > zl && before < zr;
            // Only a horse coming from outside is stopped at the border. One caught inside when
            // the fight began must be able to walk out, as keep_out() sends it.
            if (inside && !was_inside) h.x = before <= zl ? zl : zr;
        }
        // The second condition skips a stretch too short for the horse, where the two limits would
        // be crossed.
        if ((h.x < L + o || h.x > R - o) && L + o <= R - o) {
            h.x = tx::clampf(h.x, L + o, R - o);
            if (h.state == HorseState::Walk) {
                h.state = HorseState::Stand;
                h.state_timer = 1.5f + 2.5f * w.common.rng.next_f32();
                h.target_speed = 0.0f;
            } else if (h.state == HorseState::Trot || h.state == HorseState::Gallop) {
                if (h.dropped || h.surface_id == GROUND_ID) {
                    h.facing = -h.facing;
                    h.target_x = h.x + 100.0f * h.facing;
                    h.state = HorseState::Walk;
                    h.state_timer = 8.0f;
                } else {
                    // On a window it leaps off instead: at -240 against the fall of 900 it rises
                    // about 32 DIPs. `dropped` is false here, so it comes down on the ground.
                    h.state = HorseState::Airborne;
                    h.air_vx = 150.0f * h.facing;
                    h.air_vy = -240.0f;
                }
            }
        }
        // Carries the stops and clamps above back into the offset; otherwise footing() would undo
        // them next frame.
        h.offset_x = h.x - f.surface_left;
    }
    // For a leaving horse air_vy is no speed but a height added to its feet line, negative being
    // up.
    h.y = follow(h.y, f.ground + (h.leaving ? h.air_vy : 0.0f), 14.0f, dt);
}

}  // namespace

std::optional<FightZone> World::fight_zone() const {
    // A standoff takes precedence when a brawl is on as well, so horses keep out of one zone at a
    // time.
    if (standoff) return FightZone{standoff->surface_id, standoff->centre_x - 104.328f, standoff->centre_x + 104.328f};
    if (brawl) return FightZone{brawl->surface_id, brawl->x - 76.5072f, brawl->x + 76.5072f};
    return std::nullopt;
}

bool World::step_horse(Horse& h, float dt) {
    const float o = horse_half_length(h);
    const bool turning = h.turn_progress >= 0.0f;
    // The timer of a rearing horse stands still while it turns, so the full rear is seen after it
    // has come round to face the scare.
    if (!(h.state == HorseState::Rear && turning)) h.state_timer = std::fmax(h.state_timer - dt, -1.0f);
    if (h.shot) return lie_shot(*this, h, dt);

    tick_clocks(*this, h, dt);
    turn(*this, h, dt);
    gait(*this, h, dt);
    if (h.state == HorseState::Airborne) return fly(*this, h, dt);
    const std::optional<Footing> f = footing(*this, h);
    if (!f) return true;
    h.follow_cooldown = std::fmax(h.follow_cooldown - dt, 0.0f);
    const std::optional<float> head_choice = attend(*this, h, *f, o, dt);
    behave(*this, h, *f, o);
    // Applied after behave(), since several states set the head target themselves and would
    // overwrite the pointer's wish.
    if (head_choice) h.head_lower_target = *head_choice;
    move(*this, h, *f, keep_out(*this, h, o), o, dt);

    if (!h.leaving) return true;
    // A horse passing through leaves past the far edge it runs to, never at the one behind it.
    if (h.facing >= 0.0f) return !(h.x > (h.leave_y > 0.0f ? h.leave_right : common.width) + 300.0f);
    return !(h.x < (h.leave_y > 0.0f ? h.leave_left : 0.0f) - 300.0f);
}

}  // namespace dustmere
