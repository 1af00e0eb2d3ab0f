// The wildlife: how many of each creature the lawn draws, their arrival, flight, crawling,
// hopping and leaving; the seed fluff by day and the petals the wind wave shakes off. The
// pets run at their fixed place in this update.
#include "worlds/verdel/wildlife.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/math.h"
#include "worlds/verdel/plays.h"

namespace verdel {

namespace {

// Covered surfaces count here as well, though the spawn helpers pick places on seen grass. A
// target can therefore stay above zero while a spawn finds no spot and simply returns.
std::size_t flower_count(const World& world) {
    std::size_t n = 0;
    for (const Surface& s : world.common.surfaces) {
        for (const Blade& b : s.blades) n += b.flower != Flower::None ? 1 : 0;
    }
    return n;
}

std::size_t blade_count(const World& world) {
    std::size_t n = 0;
    for (const Surface& s : world.common.surfaces) n += s.blades.size();
    return n;
}

// A critter on its way out no longer counts, so a replacement may arrive while the old one is
// still crossing the screen. The && binds tighter than ?:, so both tests decide the 1 or 0.
std::size_t live_count(const World& world, CritterKind kind) {
    std::size_t n = 0;
    for (const Critter& c : world.critters) n += c.kind == kind && c.state != CritterState::Leaving ? 1 : 0;
    return n;
}

// Whole number nearest to v, halves away from zero.
std::size_t round_count(float v) { return tx::saturate_cast<std::size_t>(std::round(v)); }

// A spot on the grass of a seen surface with at least min_blades blades.
std::optional<SurfacePoint> grass_spot(World& world, std::size_t min_blades) {
    return random_ledge_point(world, [&](const Surface& s) { return s.blades.size() >= min_blades; });
}

bool valid_spot(const World& world, std::uint64_t id, float offset) {
    return surface_point(world.common.surfaces, id, offset).has_value();
}

float window_speed(const Surface& s) { return tx::length(s.velocity); }

// The target starts at the critter's own position, so it has nowhere to go until an update gives
// it another one.
Critter sitting_critter(CritterKind kind, const SurfacePoint& spot, float y) {
    Critter c;
    c.kind = kind;
    c.home = spot.surface;
    c.offset = spot.offset;
    c.x = spot.x;
    c.y = y;
    c.target_x = c.x;
    c.target_y = c.y;
    return c;
}

// A ladybird appears directly in the grass instead of flying in. The surface lookup is
// dereferenced without a test because the spot was picked from this world's surfaces just before
// and nothing has changed them since.
void spawn_ladybird(World& world) {
    const std::optional<SurfacePoint> spot = grass_spot(world, 20);
    if (!spot) return;
    Critter c = sitting_critter(CritterKind::Ladybird, *spot, world.find_surface(spot->surface)->y);
    c.state = CritterState::Crawling;
    // The draws go into named variables first because the declarators of one declaration are
    // evaluated left to right. Calls inside a single larger expression may run in either order,
    // which would change a seeded run.
    const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
    c.lifespan = 120.0f + 180.0f * u1;
    c.phase = c.phase2 = 50.0f * u2;
    c.facing = u3 < 0.5f ? 1.0f : -1.0f;
    world.critters.push_back(c);
}

// Works like the ladybird's spawn but asks for 30 blades and starts at rest. The timer of 1 to 4
// is the wait before its first unprovoked hop.
void spawn_grasshopper(World& world) {
    const std::optional<SurfacePoint> spot = grass_spot(world, 30);
    if (!spot) return;
    Critter c = sitting_critter(CritterKind::Grasshopper, *spot, world.find_surface(spot->surface)->y);
    c.state = CritterState::Resting;
    const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32(), u4 = world.common.rng.next_f32();
    c.lifespan = 90.0f + 110.0f * u1;
    c.phase = c.phase2 = 50.0f * u2;
    c.timer = 1.0f + 3.0f * u3;
    c.facing = u4 < 0.5f ? 1.0f : -1.0f;
    world.critters.push_back(c);
}

// Brings in at most one critter of a kind per frame, and just while that kind is below its target.
// Surplus critters are not removed here: they go when their own update sends them off.
void census(World& world, float night, float dt) {
    const std::array<std::size_t, 5> target = wildlife_targets(world, night);
    const float day = world.rain > 0.3f ? 0.0f : 1.0f - night;
    try_treat_thief(world, day, dt);

    // Arrivals per unit of dt while a kind is short: 0.1 means a mean wait of 10, 1/14 a wait of
    // 14. With dt 0.1 the first entry gives a chance of 0.035 in that frame.
    constexpr float RATES[5] = {0.35f, 0.3f, 0.12f, 0.1f, 1.0f / 14.0f};
    for (int k = 0; k < 5; ++k) {
        // The cast ties the enum order to RATES and to the array from wildlife_targets. Reordering
        // CritterKind without both arrays would give a kind another one's rate and target.
        const auto kind = static_cast<CritterKind>(k);
        if (live_count(world, kind) >= target[k]) continue;
        // The draw is taken after the target test, so a kind that is full uses no random number.
        if (!(world.common.rng.next_f32() < RATES[k] * dt)) continue;
        switch (kind) {
            case CritterKind::Butterfly:
            case CritterKind::Bee: spawn_flying_insect(world, kind); break;
            case CritterKind::Ladybird: spawn_ladybird(world); break;
            case CritterKind::Grasshopper: spawn_grasshopper(world); break;
            case CritterKind::Bird: spawn_census_bird(world); break;
        }
    }
}

// The point a butterfly or bee hovers at over its flower.
std::optional<Vec2> perch_point(const World& world, const Critter& c) {
    // Screen y grows downwards, so taking 1.5 off lifts the insect just above the tip. The result
    // is empty whenever flower_tip finds no flower to show.
    std::optional<Vec2> tip = flower_tip(world, c.home, c.perch);
    if (tip) tip->y -= 1.5f;
    return tip;
}

// The scarer of a butterfly or bee: the pointer when close, else the first lively-near pet.
std::optional<float> scarer_x(const World& world, const Critter& c) {
    // Returning x alone is enough, since the caller needs just the side to flee to. The pointer is
    // tested before the pets and wins when both are near.
    if (world.common.pointer.seen) {
        const float dx = world.common.pointer.x - c.x, dy = world.common.pointer.y - c.y;
        const float radius = c.kind == CritterKind::Butterfly ? 55.0f : 32.0f;
        if (std::sqrt(dx * dx + dy * dy) < radius) return world.common.pointer.x;
    }
    for (const Pet& p : world.pets) {
        if (!p.placed) continue;
        // The distance is taken to a point 12 above the pet's y. A butterfly 40 away from that
        // point flees a lively pet (radius 60) but ignores a calm one (radius 27).
        const float dx = p.x - c.x, dy = p.y - 12.0f - c.y;
        const float radius = pet_is_lively(p) ? 60.0f : 27.0f;
        if (std::sqrt(dx * dx + dy * dy) < radius) return p.x;
    }
    return std::nullopt;
}

// A flowered blade on a walkable stretch of a seen surface, picked at random.
bool pick_flower(World& world, Critter& c) {
    // Counts the eligible flowers, draws one index, then walks the same order again to find it,
    // which needs no list. Both loops must keep the same filter, or the index would point at
    // another flower or run past the end.
    std::size_t n = 0;
    for (const Surface& s : world.common.surfaces) {
        if (!s.seen) continue;
        for (const Blade& b : s.blades) n += b.flower != Flower::None && s.spans_contain(s.x + b.x) ? 1 : 0;
    }
    // Leaving here avoids a modulo by zero, takes no draw and keeps the critter unchanged, so the
    // caller can fall back to a hover point.
    if (n == 0) return false;
    std::size_t pick = world.common.rng.next_u64() % n;
    for (const Surface& s : world.common.surfaces) {
        if (!s.seen) continue;
        for (std::size_t i = 0; i < s.blades.size(); ++i) {
            const Blade& b = s.blades[i];
            if (b.flower == Flower::None || !s.spans_contain(s.x + b.x)) continue;
            // With pick 2 the first two eligible flowers lower it to 1 and then 0, and the third
            // is taken. The unsigned value wraps on that last decrement, but the function returns
            // before it is read again.
            if (pick-- == 0) {
                c.home = s.id;
                c.perch = i;
                c.timer = 12.0f;
                return true;
            }
        }
    }
    return false;
}

// The insect alternates between Flying and Resting until it leaves. A perch of RESERVED_ID means
// it has no flower, so its target is a hover point, a flight from a scare or the exit.
void update_flying_insect(World& world, Critter& c, float night, float dt) {
    const bool butterfly = c.kind == CritterKind::Butterfly;
    // The state test lets leave run once. Without it every later frame would draw a new exit
    // height and the insect would keep changing its course.
    if ((night > 0.6f || world.rain > 0.5f || c.age > c.lifespan) && c.state != CritterState::Leaving) {
        c.perch = RESERVED_ID;
        leave(world, c);
    }
    c.scare = std::max(c.scare - dt, 0.0f);
    // While scare is above zero no new scare is accepted, so the flight keeps one direction for
    // 1.3. An insect at x 200 scared from x 230 heads left, to a target x between 30 and 110.
    if (const std::optional<float> sx = scarer_x(world, c); sx && c.scare <= 0.0f && c.state != CritterState::Leaving) {
        c.state = CritterState::Flying;
        c.perch = RESERVED_ID;
        c.scare = 1.3f;
        c.timer = 1.3f;
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
        const float side = c.x < *sx ? -1.0f : 1.0f;
        c.target_x = c.x + side * (90.0f + 80.0f * u1);
        c.target_y = c.y - (60.0f + 80.0f * u2);
    }
    if (c.state == CritterState::Resting) {
        c.phase += dt * (butterfly ? 2.5f : 30.0f);
        // The tip is computed again in every frame because the blade sways and its surface may
        // move. It becomes empty when the blade, its flower or its walkable stretch is gone.
        const std::optional<Vec2> at = perch_point(world, c);
        const Surface* home = world.find_surface(c.home);
        // A window moving at 150 or more shakes the insect off. The timer is left at or below
        // zero, so the next update may choose a new flower without waiting.
        if (!at || (home && window_speed(*home) >= 150.0f)) {
            c.state = CritterState::Flying;
            c.perch = RESERVED_ID;
            c.timer = -dt;
        } else {
            c.x = at->x;
            c.y = at->y;
            c.vx = c.vy = 0.0f;
            c.timer -= dt;
            if (c.timer <= 0.0f) {
                c.state = CritterState::Flying;
                c.perch = RESERVED_ID;
                c.timer = 0.0f;
            }
        }
        return;
    }
    c.phase += dt * (butterfly ? 13.0f : 40.0f);
    if (c.state == CritterState::Flying) {
        c.timer -= dt;
        // The target follows the swaying tip during the approach. If the flower vanishes, clearing
        // the perch and the timer lets the test below choose another goal in this same frame.
        if (c.perch != RESERVED_ID) {
            if (const std::optional<Vec2> at = perch_point(world, c)) {
                c.target_x = at->x;
                c.target_y = at->y;
            } else {
                c.perch = RESERVED_ID;
                c.timer = 0.0f;
            }
        }
        // pick_flower stands last in the chain because it draws a number and changes the critter.
        // Moved forward, it would replace the goal of an insect still fleeing or still hovering.
        if (c.perch == RESERVED_ID && c.scare <= 0.0f && c.timer <= 0.0f && !pick_flower(world, c)) {
            if (const std::optional<SurfacePoint> spot = grass_spot(world, 1)) {
                // One draw sets both the hover height and how long it stays there.
                const float u = world.common.rng.next_f32();
                c.target_x = spot->x;
                // With u at 0.5 the insect hovers 45 above the grass and its timer is set to 3; a
                // higher hover goes with a longer wait.
                c.target_y = world.find_surface(spot->surface)->y - (20.0f + 50.0f * u);
                c.timer = 2.0f + 2.0f * u;
            } else {
                const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
                c.target_x = u1 * world.common.width;
                // With no grass to hover over, the point lies anywhere across the width, between
                // 0.3 and 0.8 of the height.
                c.target_y = 0.3f * world.common.height + (0.8f * world.common.height - 0.3f * world.common.height) * u2;
                c.timer = 3.0f;
            }
        }
    }
    // phase2 is set at spawn and not advanced here, so it shifts the clock's waves per insect and
    // keeps a swarm from wobbling in step. The running phase would not do, as its rate changes
    // between rest and flight.
    const float p = c.phase2;
    const double t = world.common.clock;
    const Vec2 wobble =
        butterfly ? Vec2{25.0f * static_cast<float>(std::sin(p + 2.1 * t)), 45.0f * static_cast<float>(std::sin(p + 5.3 * t))}
                  : Vec2{35.0f * static_cast<float>(std::sin(p + 9.0 * t)), 25.0f * static_cast<float>(std::cos(p + 7.3 * t))};
    const bool hurried = c.state == CritterState::Leaving || c.scare > 0.0f;
    const float dist = steer(c, hurried ? 170.0f : (butterfly ? 65.0f : 105.0f), wobble, dt);
    if (c.state == CritterState::Flying && c.perch != RESERVED_ID && dist < 4.0f) {
        c.state = CritterState::Resting;
        const float u = world.common.rng.next_f32();
        // A butterfly rests for 3 to 9, a bee for 0.8 to 2.2.
        c.timer = butterfly ? 3.0f + 6.0f * u : 0.8f + 1.4f * u;
    }
    // The side exits aim 120 beyond the edge, so the insect still flies at full speed when it
    // passes the 60 mark.
    if (c.state == CritterState::Leaving && (c.x < -60.0f || c.x > world.common.width + 60.0f || c.y < -60.0f)) c.dead = true;
}

// The highest seen top with a span at the new x that the fall crossed this frame.
const Surface* landing_surface(const World& world, float old_y, float new_y, float x) {
    return tx::crossed_surface(std::span<const Surface>(world.common.surfaces), x, old_y, new_y, 0.5f, tx::CrossRule::Topmost);
}

// A ladybird disturbed on its grass flies to a new spot, or leaves when there is none.
void relocate_ladybird(World& world, Critter& c) {
    // Home and offset are enough here, without a target: the Flying case works out the target from
    // them in every frame.
    if (const std::optional<SurfacePoint> spot = grass_spot(world, 10)) {
        c.state = CritterState::Flying;
        c.home = spot->surface;
        c.offset = spot->offset;
    } else {
        leave(world, c);
    }
}

// A ladybird crawls or pauses on a surface, flies to a new spot, falls when it loses its footing,
// or leaves. While it sits, home and offset are the real position, and x and y are derived from
// them.
void update_ladybird(World& world, Critter& c, float night, float dt) {
    // A falling ladybird is not sent away. It lands first, and the next update then sees the same
    // night, rain or age and makes it leave.
    if ((night > 0.7f || c.age > c.lifespan || world.rain > 0.5f) && c.state != CritterState::Airborne && c.state != CritterState::Leaving)
        leave(world, c);
    switch (c.state) {
        case CritterState::Flying: {
            c.phase += 30.0f * dt;
            // The landing spot is looked up in every frame so that the flight follows a moving
            // window. If the spot stops being valid on the way, the ladybird leaves instead of
            // landing on nothing.
            const std::optional<Vec2> spot = surface_point(world.common.surfaces, c.home, c.offset);
            if (!spot) {
                leave(world, c);
                break;
            }
            c.target_x = spot->x;
            c.target_y = spot->y;
            if (steer(c, 60.0f, {}, dt) < 2.5f) {
                c.state = CritterState::Crawling;
                c.timer = 0.5f;
            }
            break;
        }
        case CritterState::Resting:
        case CritterState::Crawling: {
            const Surface* home = world.find_surface(c.home);
            // Without a visible surface beneath it, the ladybird drops straight down from rest.
            if (!home || !home->seen) {
                c.state = CritterState::Airborne;
                c.vx = c.vy = 0.0f;
                break;
            }
            if (window_speed(*home) > 500.0f) {
                c.state = CritterState::Airborne;
                const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
                // The fling takes over part of the window's speed. At 1000 to the right vx lies
                // between 560 and 640; without vertical window motion vy is between -80 and -160,
                // which is upwards.
                c.vx = 0.6f * home->velocity.x + 80.0f * u1 - 40.0f;
                c.vy = 0.3f * home->velocity.y - 80.0f - 80.0f * u2;
                break;
            }
            if (world.common.pointer.seen) {
                const float dx = world.common.pointer.x - c.x, dy = world.common.pointer.y - (c.y - 2.0f);
                if (std::sqrt(dx * dx + dy * dy) < 16.0f) {
                    relocate_ladybird(world, c);
                    break;
                }
            }
            // A positive timer is a pause: the ladybird stays on its offset and draws nothing
            // until it runs out.
            if (c.timer > 0.0f) {
                c.timer -= dt;
            } else {
                const float next = c.offset + 7.0f * c.facing * dt;
                // The step is tested before it is taken, so at the end of a walkable stretch the
                // offset stays valid and just the direction turns. Facing right at offset 100 with
                // dt 0.1, it tries 100.7.
                if (valid_spot(world, c.home, next)) {
                    c.offset = next;
                    c.phase += 10.0f * dt;
                } else {
                    c.facing = -c.facing;
                }
                // The second draw, for a pause of 0.8 to 2.5, happens only if the first succeeds.
                if (world.common.rng.next_f32() < 0.15f * dt) c.timer = 0.8f + 1.7f * world.common.rng.next_f32();
                if (world.common.rng.next_f32() < 0.05f * dt) c.facing = -c.facing;
            }
            // This carries the ladybird along with its window. The spot may have been covered
            // since the last frame, and then it must find new grass or leave.
            if (const std::optional<Vec2> at = surface_point(world.common.surfaces, c.home, c.offset)) {
                c.x = at->x;
                c.y = at->y;
            } else {
                relocate_ladybird(world, c);
            }
            break;
        }
        case CritterState::Airborne: {
            c.pose += 9.0f * dt;
            // The height before the move is kept so that the landing test can see a surface top
            // passed between two frames. Comparing the new height alone would let a fast fall go
            // straight through.
            const float old_y = c.y;
            c.vy += 900.0f * dt;
            c.x += c.vx * dt;
            c.y += c.vy * dt;
            if (c.vy > 0.0f) {
                if (const Surface* s = landing_surface(world, old_y, c.y, c.x)) {
                    c.state = CritterState::Crawling;
                    c.home = s->id;
                    // The offset is relative to the surface's left edge, so the landing spot stays
                    // put on the window when that moves.
                    c.offset = c.x - s->x;
                    c.pose = 0.0f;
                    c.timer = 1.0f;
                }
            }
            break;
        }
        case CritterState::Leaving:
        case CritterState::Swooping: {
            c.phase += 30.0f * dt;
            steer(c, 70.0f, {}, dt);
            if (c.x < -60.0f || c.x > world.common.width + 60.0f || c.y < -60.0f) c.dead = true;
            break;
        }
    }
}

// In the air the grasshopper follows a plain ballistic arc; on a surface it waits until something
// makes it hop. A leaving one takes the same arc but skips the landing test, so it falls past the
// bottom and is marked dead.
void update_grasshopper(World& world, Critter& c, float night, float dt) {
    if (c.state == CritterState::Airborne || c.state == CritterState::Leaving) {
        const float old_y = c.y;
        c.vy += 900.0f * dt;
        c.x += c.vx * dt;
        c.y += c.vy * dt;
        if (c.vy > 0.0f && c.state == CritterState::Airborne) {
            if (const Surface* s = landing_surface(world, old_y, c.y, c.x)) {
                c.state = CritterState::Resting;
                c.home = s->id;
                c.offset = c.x - s->x;
                c.timer = 1.5f + 3.5f * world.common.rng.next_f32();
            }
        }
        if (c.y > world.common.height + 20.0f) c.dead = true;
        return;
    }
    const Surface* home = world.find_surface(c.home);
    const bool leaving = night > 0.6f || c.age > c.lifespan || world.rain > 0.5f;
    bool pointer_near = false;
    if (world.common.pointer.seen) {
        const float dx = world.common.pointer.x - c.x, dy = world.common.pointer.y - c.y;
        pointer_near = std::sqrt(dx * dx + dy * dy) < 50.0f;
    }
    c.timer -= dt;
    // The order matters: a missing home is caught before home is dereferenced. When hop is false,
    // home is therefore known to exist, which the sitting branch below relies on.
    const bool hop = !home || !home->seen || window_speed(*home) > 400.0f || !valid_spot(world, c.home, c.offset) ||
                     pointer_near || c.timer <= 0.0f || leaving;
    if (!hop) {
        c.x = home->x + c.offset;
        c.y = home->y;
        return;
    }
    if (pointer_near || leaving) {
        // A frightened grasshopper jumps away from the pointer, while a leaving one jumps away
        // from the middle, towards the nearer side.
        const float from = pointer_near ? world.common.pointer.x : world.common.width / 2.0f;
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
        const float speed = 160.0f + 100.0f * u1;
        c.vx = c.x >= from ? speed : -speed;
        // Against the gravity of 900, a launch at 300 to 420 rises about 50 to 98. The ordinary
        // hop below, at 200 to 320, reaches about 22 to 57.
        c.vy = -(300.0f + 120.0f * u2);
    } else {
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
        const float speed = 50.0f + 80.0f * u2;
        c.vx = u1 < 0.5f ? speed : -speed;
        c.vy = -(200.0f + 120.0f * u3);
    }
    // Home may be missing here, since losing it is one of the reasons to hop. The window's motion
    // is added after the jump was chosen and can even turn its direction, so facing is set last.
    if (home) {
        c.vx += 0.5f * home->velocity.x;
        c.vy += 0.3f * home->velocity.y;
    }
    c.facing = c.vx >= 0.0f ? 1.0f : -1.0f;
    c.state = leaving ? CritterState::Leaving : CritterState::Airborne;
}

// By day this sends off one piece of fluff per 7 units of dt on average, from a surface with at
// least 41 blades. The cheap tests come first, so no draw is taken at night or with 600 particles
// about.
void blow_seed_fluff(World& world, float night, float dt) {
    if (!(1.0f - night > 0.3f) || world.particles.size() >= 600) return;
    if (!(world.common.rng.next_f32() < dt / 7.0f)) return;
    const std::optional<SurfacePoint> spot = grass_spot(world, 41);
    if (!spot) return;
    const float y = world.find_surface(spot->surface)->y;
    const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
    world.push_particle(ParticleKind::Fluff, spot->x, y - 14.0f, 10.0f + 25.0f * u1, -30.0f, 14.0f, 1.3f + 0.6f * u2,
                        0.0f);
}

// The slow wind wave of the grass at absolute x: 0 calm .. 1 the gust's crest.
float gust(float x, double t) {
    // The crest moves towards larger x at 0.33 / 0.0016, about 206 per unit of clock. Cubing
    // narrows it: a sine of 0.5 gives just 0.125.
    const float s = static_cast<float>(std::sin(-0.0016 * x + 0.33 * t));
    const float g = std::max(s, 0.0f);
    return g * g * g;
}


void shake_petals(World& world, float dt) {
    // The scratch vector keeps its capacity between frames, so clearing it avoids a new
    // allocation. The entries are copies of the tip and flower, valid for this frame's sway.
    std::vector<PetalTip>& tips = world.scratch.petal_tips;
    tips.clear();
    for (const Surface& s : world.common.surfaces) {
        if (!s.seen) continue;
        for (std::size_t i = 0; i < s.blades.size(); ++i) {
            const Blade& b = s.blades[i];
            if (b.flower == Flower::None) continue;
            const float base = s.x + b.x;
            // The gust must pass 0.55, which takes a sine above about 0.82, so petals come loose
            // just near the crest. The cheap tests run before flower_tip, which does the costly
            // bending.
            if (!s.spans_contain(base) || !(gust(base, world.common.clock) > 0.55f)) continue;
            if (const std::optional<Vec2> tip = flower_tip(world, s.id, i)) tips.push_back({*tip, b.flower});
        }
    }
    for (const PetalTip& tip : tips) {
        // A tip in the gust sheds 0.2 petals per unit of dt on average, whatever the frame rate.
        if (!(world.common.rng.next_f32() < 0.2f * dt)) continue;
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
        world.push_particle(ParticleKind::Petal, tip.at.x, tip.at.y, 30.0f + 40.0f * u1, -25.0f + 30.0f * u2,
                            4.0f + 3.0f * u3, 1.0f, static_cast<float>(tip.flower));
    }
}

}  // namespace

// Twelve flowers and 500 blades on a dry day at power factor 1 give 3, 2, 2, 1 and 2. At factor
// 0.5 they give 2, 1, 1, 1 and 1: the butterflies' 1.5 rounds up to 2, and the birds are not
// scaled but switch between 1 and 2.
std::array<std::size_t, 5> wildlife_targets(const World& world, float night) {
    const std::size_t flowers = flower_count(world);
    const std::size_t blades = blade_count(world);
    // Rain above 0.3 makes day zero, which fails every daylight test below and leaves the targets
    // at zero. census uses the same rule for the treat thief.
    const float day = world.rain > 0.3f ? 0.0f : 1.0f - night;
    const float pf = world.common.inputs.power_factor;
    auto scaled = [&](std::size_t c) { return round_count(pf * static_cast<float>(c)); };
    std::array<std::size_t, 5> target{};
    if (day > 0.5f && flowers >= 1) target[0] = scaled(std::min<std::size_t>(flowers / 5, 4) + 1);
    if (day > 0.5f && flowers >= 3) target[1] = scaled(flowers >= 6 ? std::min<std::size_t>(flowers / 6, 3) : 1);
    if (day > 0.3f && blades >= 60) target[2] = scaled(blades >= 250 ? std::min<std::size_t>(blades / 250, 3) : 1);
    if (day > 0.5f && blades >= 100) target[3] = scaled(blades >= 400 ? std::min<std::size_t>(blades / 400, 2) : 1);
    if (day > 0.5f && blades >= 30) target[4] = pf >= 1.0f ? 2 : 1;
    return target;
}

// The switch names the states without a default, so compilers that check enum switches can point
// out a newly added one. The return after it covers a value outside the enum.
bool pet_is_lively(const Pet& p) {
    switch (p.state) {
        case PetState::Run:
        case PetState::Fly:
        case PetState::Crouch:
        case PetState::Stalk:
        case PetState::Carried: return true;
        case PetState::Activity:
            return p.activity == PetActivity::Spin || p.activity == PetActivity::Dance || p.activity == PetActivity::Bark;
        case PetState::Stand:
        case PetState::Walk:
        case PetState::Sit:
        case PetState::Sleep:
        case PetState::Eat:
        case PetState::Scuffle:
        case PetState::Climb:
        case PetState::Settle:
        case PetState::Wake: return false;
    }
    return false;
}

float steer(Critter& c, float max_speed, Vec2 wobble, float dt) {
    const float dx = c.target_x - c.x, dy = c.target_y - c.y;
    // The floor of 0.001 avoids a division by zero when the critter sits exactly on its target.
    const float dist = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
    // The wanted speed falls near the target: at distance 10 it is 60, so a limit of 65 takes hold
    // from 11.25 on. The wobble also fades within 40, or the insect would circle its flower
    // without settling.
    const float speed = std::min(max_speed, 4.0f * dist + 20.0f);
    const float calm = std::min(dist / 40.0f, 1.0f);
    const float want_x = dx / dist * speed + wobble.x * calm;
    const float want_y = dy / dist * speed + wobble.y * calm;
    // With dt 0.1 the velocity closes 0.35 of the gap to the wanted one. The cap at 1 keeps a long
    // frame from overshooting it and starting a swing.
    const float k = std::min(3.5f * dt, 1.0f);
    c.vx += (want_x - c.vx) * k;
    c.vy += (want_y - c.vy) * k;
    c.x += c.vx * dt;
    c.y += c.vy * dt;
    // Facing changes just above a horizontal speed of 8, so small wobbles do not flip the drawing
    // back and forth.
    if (std::fabs(c.vx) > 8.0f) c.facing = c.vx >= 0.0f ? 1.0f : -1.0f;
    return dist;
}

void leave(World& world, Critter& c) {
    c.state = CritterState::Leaving;
    c.target_x = c.x < world.common.width / 2.0f ? -120.0f : world.common.width + 120.0f;
    // The exit height runs from -80 to 0.3 of the screen height: at height 1000 a draw of 0.5
    // gives 110. Callers test the state first, because a repeated call would draw again and move
    // the exit.
    c.target_y = (0.3f * world.common.height + 80.0f) * world.common.rng.next_f32() - 80.0f;
}

void spawn_flying_insect(World& world, CritterKind kind) {
    // The third draw's value is dropped, but the draw must stay: it advances the state from which
    // the wing colour is read, and the later draws follow from it.
    const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
    (void)u3;
    // The colour comes from the generator's state itself (not its output) after the third draw.
    const auto wings = static_cast<WingColour>(world.common.rng.state & 3);
    const float u4 = world.common.rng.next_f32(), u5 = world.common.rng.next_f32();
    const float g = world.common.ground_y;
    Critter c;
    c.kind = kind;
    c.wings = wings;
    if (u1 < 0.5f) {
        c.x = -20.0f;
        c.facing = 1.0f;
    } else {
        c.x = world.common.width + 20.0f;
        c.facing = -1.0f;
    }
    // With the ground at 1000 the insect enters between y 350 and y 940, so at least 60 above the
    // ground.
    c.y = 0.35f * g + (g - 60.0f - 0.35f * g) * u2;
    c.lifespan = kind == CritterKind::Butterfly ? 60.0f + 90.0f * u4 : 40.0f + 50.0f * u4;
    c.phase = c.phase2 = 50.0f * u5;
    c.target_x = c.x;
    c.target_y = c.y;
    world.critters.push_back(c);
}

std::optional<Vec2> flower_tip(const World& world, std::uint64_t surface_id, std::uint64_t blade_index) {
    const Surface* s = world.find_surface(surface_id);
    // The pointer is tested first, then the index, which can outlive its blade because mowing
    // empties the list. An insect that gets an empty result gives up its perch.
    if (!s || blade_index >= s->blades.size() || !s->seen) return std::nullopt;
    const Blade& b = s->blades[blade_index];
    const float x = s->x + b.x;
    if (b.flower == Flower::None || !s->spans_contain(x)) return std::nullopt;
    const double t = world.common.clock;
    // The power makes young blades look longer than their growth: at growth 0.5 the length is
    // about 0.59 of the full height.
    const float len = std::pow(b.growth, 0.75f) * b.height;
    const float sway = 0.09f * static_cast<float>(std::sin(0.013 * x + 1.1 * t)) +
                       0.045f * static_cast<float>(std::sin(2.3 * t + b.phase)) + 0.22f * gust(x, t);
    // Short blades sway less: a length of 12 takes half the sway, and from 28.8 on the factor
    // stays at 1.2.
    const float e = b.lean + b.bend + sway * std::min(len / 24.0f, 1.2f);
    float sx = 0.0f, sy = 0.0f;
    // The blade is followed as three straight pieces of a third of its length, leaning 0.225,
    // 0.675 and 1.125 times e. With e at 0 the sums are 0 and 3, so the tip stands exactly one
    // length above the base.
    for (float k : {0.5f, 1.5f, 2.5f}) {
        const float a = e * k / 3.0f * 1.35f;
        sx += std::sin(a);
        sy += std::cos(a);
    }
    return Vec2{x + len / 3.0f * sx, s->y - len / 3.0f * sy};
}

// Newcomers get their first update in the frame they arrive, since the census runs before the
// loop. The steps share one random generator, so a changed order would alter a seeded run.
void World::update_wildlife(float dt) {
    const float night = night_level(common.inputs.hour);
    if (setting(Setting::Wildlife) != 0) {
        census(*this, night, dt);
    } else {
        // With wildlife switched off the critters do not vanish at once. Their age is raised to
        // the lifespan, the loop below adds dt, and the insects' age tests then send them away.
        for (Critter& c : critters) c.age = std::max(c.age, c.lifespan);
    }
    for (std::size_t i = 0; i < critters.size(); ++i) {
        Critter& c = critters[i];
        c.age += dt;
        switch (c.kind) {
            case CritterKind::Butterfly:
            case CritterKind::Bee: update_flying_insect(*this, c, night, dt); break;
            case CritterKind::Ladybird: update_ladybird(*this, c, night, dt); break;
            case CritterKind::Grasshopper: update_grasshopper(*this, c, night, dt); break;
            case CritterKind::Bird: update_bird(*this, c, dt); break;
        }
    }
    // Removal waits until the loop is over, so no critter is skipped or moved during its update.
    // The margin of 150 lies beyond the exit targets at 120, and the bottom limit also collects
    // ladybirds that fell past every surface.
    std::erase_if(critters, [&](const Critter& c) {
        return c.dead || c.x <= -150.0f || c.x >= common.width + 150.0f || c.y <= -150.0f || c.y >= common.height + 60.0f;
    });
    update_pets(dt);
    blow_seed_fluff(*this, night, dt);
    shake_petals(*this, dt);
}

}  // namespace verdel
