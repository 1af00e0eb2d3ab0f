// Birds: they fly in to a spot on the grass, hop, peck at crumbs, sing, plant flowers, ride on
// a resting pet, swoop at pets when bold, steal a lying treat, and fly off when disturbed.
#include <algorithm>
#include <cmath>

#include "worlds/verdel/plays.h"
#include "worlds/verdel/wildlife.h"

namespace verdel {

namespace {

float distance(float ax, float ay, float bx, float by) {
    const float dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

// How high above a pet's feet a bird sits on it; none when the pet cannot be ridden now.
std::optional<float> ride_height(const Pet& p) {
    switch (p.state) {
        case PetState::Stand:
        case PetState::Sit: return 24.0f;
        case PetState::Activity: {
            using enum PetActivity;
            const PetActivity a = p.activity;
            // The remaining activities give no seat, so a pet that starts to bark, for instance,
            // throws off its rider at the bird's next update.
            if (a == Linger || a == Watch || a == LookAtFriend || a == Nuzzle || a == WatchBird) return 24.0f;
            return std::nullopt;
        }
        case PetState::Sleep:
        case PetState::Settle: return 13.0f;
        case PetState::Walk:
        case PetState::Run:
        case PetState::Fly:
        case PetState::Crouch:
        case PetState::Stalk:
        case PetState::Eat:
        case PetState::Carried:
        case PetState::Scuffle:
        case PetState::Climb:
        case PetState::Wake: return std::nullopt;
    }
    return std::nullopt;
}

// Screen y grows downward, so the seat is the feet's y less the height, and 3 DIPs behind the
// middle. A standing pet at (200, 500) with facing 1 gives (197, 476). Whether the pet is placed
// is not tested here; ridden_pet does that.
std::optional<Vec2> ride_point(const Pet& p) {
    const std::optional<float> h = ride_height(p);
    if (!h) return std::nullopt;
    return Vec2{p.x - 3.0f * p.facing, p.y - *h};
}

// The pet a bird rides or flies to: the first placed pet of that kind.
const Pet* ridden_pet(const World& world, PetKind kind) {
    for (const Pet& p : world.pets) {
        if (p.kind == kind && p.placed) return &p;
    }
    return nullptr;
}

// An id that is not in the list gives the list's size, one past the last valid index.
std::size_t surface_index(const World& world, std::uint64_t id) {
    for (std::size_t i = 0; i < world.common.surfaces.size(); ++i) {
        if (world.common.surfaces[i].id == id) return i;
    }
    return world.common.surfaces.size();
}

// The target lies 500 DIPs ahead and 150 above the top edge, so the bird crosses one of the limits
// at which update_bird marks a leaving bird dead before it can arrive. Dropping rider_of frees the
// pet for another bird.
void flee(Critter& b) {
    b.state = CritterState::Leaving;
    b.rider_of = std::nullopt;
    b.target_x = b.x + 500.0f * b.facing;
    b.target_y = -150.0f;
    b.vy = -120.0f;
}

// The small action of a perched bird chosen by the low bits of the generator's state.
void small_action(World& world, Critter& b) {
    // This call only advances the generator; the choice is then read from its state, so two of the
    // four values peck, one hops and one turns round.
    world.common.rng.next_u64();
    switch (world.common.rng.state & 3) {
        case 0:
        case 1:  // a peck, at a crumb when one lies here
            b.pose = 1.0f;
            // One peck takes at most one bite, from the first crumb in reach that has any left.
            // With no crumb there the bird still makes the movement.
            for (Crumb& crumb : world.crumbs) {
                if (crumb.surface == b.home && std::fabs(crumb.offset - b.offset) <= 10.0f && crumb.bites > 0) {
                    crumb.bites -= 1;
                    break;
                }
            }
            break;
        case 2: {  // a hop forward
            // A hop covers 4 to 10 DIPs and is dropped when it would end off the surface's visible
            // part. At offset 50, facing -1 and a draw of 0.5, next is 43. Only the offset changes
            // here; update_perched turns it into x at the next step.
            const float next = b.offset + b.facing * (4.0f + 6.0f * world.common.rng.next_f32());
            if (surface_point(world.common.surfaces, b.home, next)) {
                b.offset = next;
                b.pose2 = 0.22f;
            }
            break;
        }
        case 3: b.facing = -b.facing; break;
    }
    b.phase2 = 0.6f + 1.6f * world.common.rng.next_f32();
}

void update_perched(World& world, Critter& b, float dt) {
    // A peck's pose of 1 fades in 0.4 s, and a hop's 0.22 runs out in 0.22 s.
    b.pose = std::max(b.pose - 2.5f * dt, 0.0f);
    b.pose2 = std::max(b.pose2 - dt, 0.0f);
    bool pointer_near = false;
    if (world.common.pointer.seen) pointer_near = distance(world.common.pointer.x, world.common.pointer.y, b.x, b.y - 6.0f) < 75.0f;
    bool riding = false;
    // A rider takes its place from the pet at each step. When the seat is lost it counts as
    // perched within this same step, so the pet it sat on can now scare it: 24 DIPs above the feet
    // puts it about 18 from that pet's test point, inside even the smaller radius below.
    if (b.rider_of) {
        const Pet* pet = ridden_pet(world, *b.rider_of);
        const std::optional<Vec2> at = pet ? ride_point(*pet) : std::nullopt;
        if (at) {
            b.x = at->x;
            b.y = at->y;
            riding = true;
        } else {
            b.rider_of = std::nullopt;
        }
    }
    bool pet_near = false;
    bool perch_valid = true;
    // A rider is neither scared by pets nor bound to its surface, which may even have vanished;
    // hence home may be null while riding.
    if (!riding) {
        for (const Pet& p : world.pets) {
            if (!p.placed) continue;
            const float radius = pet_is_lively(p) ? 95.0f : 42.75f;
            if (distance(p.x, p.y - 12.0f, b.x, b.y - 6.0f) < radius) {
                pet_near = true;
                break;
            }
        }
        perch_valid = surface_point(world.common.surfaces, b.home, b.offset).has_value();
    }
    const Surface* home = world.find_surface(b.home);
    const bool home_moving =
        home && tx::length(home->velocity) > 120.0f;
    const bool must_leave =
        night_level(world.common.inputs.hour) > 0.6f || b.age > b.lifespan || world.rain > 0.5f || home_moving;

    // Tested before the flight below, since pet_near would otherwise send a bold bird away too.
    // The pointer, night, age, rain or a fast window still win over boldness.
    if (!riding && pet_near && b.bold && b.swoop_cooldown <= 0.0f && !pointer_near && !must_leave) {
        b.state = CritterState::Swooping;
        b.timer = 0.0f;
        b.rider_of = std::nullopt;
        b.vy = -140.0f;
        return;
    }
    if (pointer_near || must_leave || pet_near || (!riding && !perch_valid)) {
        flee(b);
        return;
    }
    // A bird that is not riding gets here only with a valid perch, which is why home is used
    // without a null test.
    if (!riding) {
        b.x = home->x + b.offset;
        b.y = home->y;
    }
    b.song_timer -= dt;
    if (b.song_timer <= 0.0f) {
        b.song_timer = 5.0f + 6.0f * world.common.rng.next_f32();
        // Each 5 to 11 s one draw picks what comes: 35% a note, 20% a seed where the surface has
        // at least 11 blades, and 45% a try at riding, which goes ahead in 60% of cases, so 27%
        // overall.
        const float u2 = world.common.rng.next_f32();
        if (u2 < 0.35f) {
            const float u3 = world.common.rng.next_f32();
            world.push_particle(ParticleKind::Note, b.x, b.y - 14.0f, 16.0f * u3 - 8.0f, -30.0f, 1.8f, 1.0f, 1.0f);
            b.pose = 0.0f;
        } else if (u2 < 0.55f) {
            if (!riding && home->blades.size() >= 11) world.root_seed(surface_index(world, b.home), b.x);
        } else if (!riding) {
            if (world.common.rng.next_f32() < 0.6f) {
                for (const Pet& p : world.pets) {
                    if (distance(p.x, p.y, b.x, b.y) > 260.0f || !ride_point(p)) continue;
                    // One bird per pet kind. rider_of is set at take-off, so a bird still on its
                    // way already holds the seat.
                    const bool taken = std::any_of(world.critters.begin(), world.critters.end(), [&](const Critter& o) {
                        return &o != &b && o.kind == CritterKind::Bird && o.rider_of == p.kind;
                    });
                    if (taken) continue;
                    b.rider_of = p.kind;
                    b.state = CritterState::Flying;
                    return;
                }
            }
        }
    }
    b.phase2 -= dt;
    if (b.phase2 > 0.0f) return;
    // A rider only pecks: a hop or an offset would mean nothing while the pet sets its position.
    if (riding) {
        b.pose = 1.0f;
        b.phase2 = 1.0f + 1.5f * world.common.rng.next_f32();
    } else {
        small_action(world, b);
    }
}

// The nearest placed pet is chosen anew at each step, so the target can change in mid-swoop. After
// 3 s without a hit the bird gives up, with a shorter cooldown (10 s) than after a hit (25 s).
void update_swoop(World& world, Critter& b, float dt) {
    b.phase += 20.0f * dt;
    b.timer += dt;
    const Pet* aim = nullptr;
    float best = 0.0f;
    for (const Pet& p : world.pets) {
        if (!p.placed) continue;
        const float d = distance(p.x, p.y - 24.0f, b.x, b.y);
        if (!aim || d < best) {
            aim = &p;
            best = d;
        }
    }
    if (!aim || b.timer >= 3.0f) {
        leave(world, b);
        b.swoop_cooldown = 10.0f;
        return;
    }
    b.target_x = aim->x;
    b.target_y = aim->y - 24.0f;
    if (!(steer(b, 330.0f, {}, dt) < 13.0f)) return;
    const PetKind kind = aim->kind;
    // The knock goes by kind. A pet that is carried, scuffling or climbing keeps its state, but
    // the puffs, the event count and the bird's departure follow all the same.
    for (Pet& p : world.pets) {
        if (p.kind != kind || p.state == PetState::Carried || p.state == PetState::Scuffle || p.state == PetState::Climb)
            continue;
        p.state = PetState::Fly;
        p.vx = b.vx >= 0.0f ? 70.0f : -70.0f;
        p.vy = -230.0f;
        p.expression = Expression::Exclaim;
        p.activity = PetActivity::None;
        p.origin_ignore = 0.0f;
        p.expression_timer = 1.4f;
    }
    for (int i = 0; i < 6; ++i) {
        const float a = tx::TWO_PI * static_cast<float>(i) / 6.0f;
        world.push_particle(ParticleKind::Puff, b.x, b.y, 70.0f * std::cos(a), 70.0f * std::sin(a), 0.5f, 2.5f, 0.0f);
    }
    world.critter_events += 1;
    leave(world, b);
    // Set after leave(), so these values hold whatever it assigns.
    b.swoop_cooldown = 25.0f;
    b.vy = -200.0f;
}

}  // namespace

bool spawn_bird(World& world, std::uint64_t surface_id, float offset, float lifespan_factor) {
    const std::optional<Vec2> spot = surface_point(world.common.surfaces, surface_id, offset);
    if (!spot) return false;
    bool from_right = false;
    // Birds mostly come from the far side: a spot in the left half gives a 70% chance of the right
    // edge, one in the right half only 0.3 x 0.7 = 21%. The second case takes one or two draws,
    // which shifts all later ones.
    if (spot->x <= world.common.width / 2.0f) {
        from_right = world.common.rng.next_f32() >= 0.3f;
    } else if (!(world.common.rng.next_f32() < 0.7f)) {
        from_right = world.common.rng.next_f32() >= 0.3f;
    }
    Critter b;
    b.kind = CritterKind::Bird;
    b.home = surface_id;
    b.offset = offset;
    b.x = from_right ? world.common.width + 25.0f : -25.0f;
    b.facing = from_right ? -1.0f : 1.0f;
    const float u3 = world.common.rng.next_f32();
    // The start height lies between 20 and 60 DIPs above the spot, the lower limit being at least
    // 40. For a spot at y 500 and a draw of 0.5 it is 230.
    b.y = 20.0f + (std::max(spot->y - 60.0f, 40.0f) - 20.0f) * u3;
    const auto plumage = static_cast<Plumage>(world.common.rng.next_u64() % PLUMAGE_COUNT);
    b.lifespan = lifespan_factor * (15.0f + 35.0f * world.common.rng.next_f32());
    b.phase = b.phase2 = 50.0f * world.common.rng.next_f32();
    b.target_x = b.x;
    b.target_y = b.y;
    b.plumage = plumage;
    b.state = CritterState::Flying;
    b.bold = bold_by_nature(plumage);
    // The new bird goes to the end of the list; try_treat_thief relies on finding it at back().
    world.critters.push_back(b);
    return true;
}

// Three times in four a window's ledge is tried first. If that finds none, or in the fourth case,
// any surface with at least 10 blades will do, the ground included; with none, no bird comes.
void spawn_census_bird(World& world) {
    const float u = world.common.rng.next_f32();
    std::optional<SurfacePoint> spot;
    if (u < 0.75f) {
        spot = random_ledge_point(world, [](const Surface& s) { return s.id != GROUND_ID && s.blades.size() >= 10; });
    }
    if (!spot) spot = random_ledge_point(world, [](const Surface& s) { return s.blades.size() >= 10; });
    if (spot) spawn_bird(world, spot->surface, spot->offset, 1.0f);
}

void try_treat_thief(World& world, float day, float dt) {
    if (!world.treat || world.treat->state != TreatState::Lying || !(world.treat->age > 0.8f) || !(day > 0.3f)) return;
    for (const Critter& c : world.critters) {
        if (c.after_treat) return;
    }
    // A rate of 0.6 per second whatever the frame time: at dt = 1/60 the chance is 1% a step, a
    // wait of about 1.7 s on average.
    if (!(world.common.rng.next_f32() < 0.6f * dt)) return;
    if (spawn_bird(world, world.treat->surface, world.treat->rel_x, 1.0f)) {
        world.critters.back().bold = true;
        world.critters.back().after_treat = true;
    }
}

// Runs once, on landing. The treat may have been eaten, moved or replaced during the flight, so it
// is checked again, and the bird leaves with nothing if it is not within 24 DIPs on the same
// surface.
void steal_treat(World& world, Critter& bird) {
    bird.after_treat = false;
    if (!world.treat || world.treat->state != TreatState::Lying || world.treat->surface != bird.home ||
        !(std::fabs(world.treat->x - bird.x) < 24.0f)) {
        leave(world, bird);
        return;
    }
    world.treat.reset();
    bird.carries_treat = true;
    leave(world, bird);
    bird.vy = -150.0f;
    for (Pet& p : world.pets) {
        const bool about = p.state == PetState::Stand || p.state == PetState::Walk || p.state == PetState::Run ||
                           p.state == PetState::Sit;
        if (!p.placed || !about) continue;
        p.facing = bird.x >= p.x ? 1.0f : -1.0f;
        p.state = PetState::Activity;
        p.timer = 2.4f;
        p.expression = Expression::Exclaim;
        p.activity = PetActivity::Bark;
        p.expression_timer = 1.2f;
    }
    world.treats_stolen += 1;
}

void update_bird(World& world, Critter& b, float dt) {
    b.swoop_cooldown -= dt;
    switch (b.state) {
        // With rider_of set the bird heads for the pet, otherwise for its home spot. The target is
        // worked out at each step, so it follows a moving pet or window, and the bird leaves if
        // the target is lost.
        case CritterState::Flying: {
            b.phase += 16.0f * dt;
            if (b.rider_of) {
                const Pet* pet = ridden_pet(world, *b.rider_of);
                const std::optional<Vec2> at = pet ? ride_point(*pet) : std::nullopt;
                if (!at) {
                    b.rider_of = std::nullopt;
                    leave(world, b);
                    break;
                }
                b.target_x = at->x;
                b.target_y = at->y;
                if (steer(b, 230.0f, {}, dt) < 4.0f) {
                    b.state = CritterState::Resting;
                    b.phase2 = 2.0f + 2.0f * world.common.rng.next_f32();
                    b.vx = b.vy = 0.0f;
                }
                break;
            }
            const std::optional<Vec2> spot = surface_point(world.common.surfaces, b.home, b.offset);
            if (!spot) {
                leave(world, b);
                break;
            }
            b.target_x = spot->x;
            b.target_y = spot->y;
            if (steer(b, 230.0f, {}, dt) < 3.0f) {
                b.state = CritterState::Resting;
                b.phase2 = 0.8f + 1.2f * world.common.rng.next_f32();
                b.vx = b.vy = 0.0f;
                // Comes last because steal_treat sends the bird off with its own vy, which the
                // zeroing above would wipe out.
                if (b.after_treat) steal_treat(world, b);
            }
            break;
        }
        case CritterState::Leaving:
            b.phase += 18.0f * dt;
            steer(b, 280.0f, {}, dt);
            // Leaving by the bottom is not tested. The bird is only marked here, not erased from
            // the list, so b stays valid.
            if (b.x < -60.0f || b.x > world.common.width + 60.0f || b.y < -60.0f) b.dead = true;
            break;
        case CritterState::Swooping: update_swoop(world, b, dt); break;
        case CritterState::Resting:
        case CritterState::Crawling:  // a bird never crawls or falls: both count as perched
        case CritterState::Airborne: update_perched(world, b, dt); break;
    }
}

}  // namespace verdel
