// Flight, falls and climbs: the Pteranodon's life on its perch and in the air, a dinosaur in
// the air (a jump, a fall, a throw, a hop), and a climb up the side of a window.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

using enum DinoState;

// DIPs/s: a window moving faster than this shakes off the dinosaur that climbs or perches on it.
constexpr float SHAKE_OFF_SPEED = 700.0f;

// Decides which half of pteranodon_flight runs: these states sit on a surface, the others fly.
bool perched_state(DinoState s) {
    switch (s) {
    case Idle:
    case Feed:
    case Asleep:
    case Roar:
    case Recoil:
    case Perch:
    case Hatch:
    case Alert: return true;
    case Walk:
    case Run:
    case Graze:
    case Airborne:
    case DinoState::Climb:
    case Bite:
    case Charge:
    case Fly:
    case Flee:
    case Carried: return false;
    }
    return false;
}

// A random point in the sky: x in [60, width - 60], y in [40, top x height].
Vec2 sky_point(World& w, float top) {
    const float x = 60.0f + w.common.rng.next_f32() * (w.common.width - 120.0f);
    const float y = 40.0f + w.common.rng.next_f32() * (top * w.common.height - 40.0f);
    return {x, y};
}

// The place of a perch when it lies on a visible span of its live surface.
std::optional<Vec2> perch_place(const World& w, const std::optional<Spot>& perch) {
    if (!perch) return std::nullopt;
    return surface_point(w.common.surfaces, perch->surface, perch->offset);
}

// Clearing the perch keeps the air branch from steering straight back to it. Speed, target and
// timer are left to the caller.
void take_off(Dino& d) {
    d.state = Fly;
    d.perch.reset();
}

}  // namespace

// Seated, the dinosaur takes its place from the surface; in the air, its velocity is eased towards
// a goal. state_secs and think_secs are read and set here but not counted down.
void World::pteranodon_flight(Dino& d, float dt) {
    if (perched_state(d.state)) {
        const Spot spot = d.perch.value_or(Spot{d.surface, d.offset});
        const Surface* s = find_surface(spot.surface);
        // The support is lost when the surface is gone, unseen, or covered at this very point. The
        // perch stays set; the next pass in the air drops it if it is still hidden.
        if (s == nullptr || !s->seen || !s->spans_contain(s->x + spot.offset)) {
            d.state = Fly;
            d.flight_target = {d.x, d.y - 100.0f};
            d.vy = -80.0f;
            return;
        }
        d.surface = spot.surface;
        d.offset = spot.offset;
        // Taking the position from the surface on each pass makes the dinosaur ride along when its
        // window moves.
        d.x = s->x + spot.offset;
        d.y = s->y;
        d.perch = spot;
        if (d.state == Hatch && d.state_secs <= 0.0f) {
            d.state = Perch;
            // Without a fresh timer the check for a spent state_secs further down would send the
            // hatchling into the air in this same pass.
            d.state_secs = 3.0f;
        }
        const bool meteor = meteor_state == MeteorState::Incoming || meteor_state == MeteorState::Dive;
        if (d.fear_secs > 0.0f || meteor || tx::length(s->velocity) > SHAKE_OFF_SPEED) {
            take_off(d);
            d.vy = -160.0f;
            d.vx = 70.0f * d.facing;
            d.flight_target = {d.x + 300.0f * d.facing, 60.0f};
            // A meteor drives it off the nearer side: on a width of 1920, x = 500 heads for -200.
            // That lies inside the 240 margin at the end of this method, so it is not turned back
            // there.
            if (meteor) d.flight_target = {d.x < common.width / 2.0f ? -200.0f : common.width + 200.0f, 60.0f};
            d.state_secs = 5.0f;
            return;
        }
        if (d.state == Feed) {
            Carcass* c = nullptr;
            if (d.intent == Intent::FeedCarcass)
                for (Carcass& k : carcasses)
                    if (k.id == d.target) c = &k;
            if (c == nullptr) {
                d.state = Perch;
                d.intent = Intent::None;
                return;
            }
            // One bite each time the second runs out: hunger 0.55 falls below 0.1 on the sixth
            // bite, while meat 0.2 is finished on the fourth. The return below keeps state_secs
            // from ending a meal.
            d.bite_secs -= dt;
            if (d.bite_secs <= 0.0f) {
                d.bite_secs = 1.0f;
                d.hunger = std::max(d.hunger - 0.08f, 0.0f);
                c->meat -= 0.05f;
            }
            if (c->meat <= 0.04f || d.hunger < 0.1f) {
                d.state = Perch;
                d.intent = Intent::None;
                d.state_secs = 3.0f;
            }
            return;
        }
        if (d.state_secs <= 0.0f) {
            take_off(d);
            d.vy = -150.0f;
            d.facing = common.rng.side();
            d.vx = 80.0f * d.facing;
            d.flight_target = sky_point(*this, 0.4f);
            d.state_secs = 8.0f + 12.0f * common.rng.next_f32();
        }
        return;
    }

    // In the air.
    d.gait += 7.0 * dt;
    // A new goal waits for both timers. Setting think_secs first spaces out the tries when none of
    // the branches below finds a goal.
    if (d.state_secs <= 0.0f && d.think_secs <= 0.0f) {
        d.think_secs = 1.0f;
        const Carcass* meal = nullptr;
        if (d.hunger > 0.45f) {
            for (const Carcass& c : carcasses)
                if (c.meat > 0.12f && (meal == nullptr || std::fabs(c.x - d.x) < std::fabs(meal->x - d.x))) meal = &c;
        }
        if (meal != nullptr) {
            d.perch = Spot{meal->surface, meal->offset};
            d.intent = Intent::FeedCarcass;
            d.target = meal->id;
            if (const auto at = surface_point(common.surfaces, meal->surface, meal->offset)) d.flight_target = {at->x, at->y - 4.0f};
            d.state_secs = 12.0f;
        } else if (common.rng.next_f32() < 0.6f) {
            const bool busy = user_busy();
            d.flight_target = sky_point(*this, busy ? 0.3f : 0.5f);
            d.state_secs = 4.0f + 5.0f * common.rng.next_f32();
        } else if (const auto p = pick_ledge_point([](const Surface&) { return true; })) {
            d.perch = Spot{p->surface, p->offset};
            d.flight_target = {p->x, p->y - 6.0f};
            d.state_secs = 10.0f;
        }
    }
    // Found anew on each pass, so the goal follows a moving window. Once the place is hidden,
    // flight_target takes over.
    const auto place = perch_place(*this, d.perch);
    if (d.perch && !place) d.perch.reset();
    Vec2 goal = d.flight_target;
    // The approach has two legs: from more than 50 away sideways it aims 110 above the ledge, then
    // it drops almost straight down onto it.
    bool descending = false;
    if (place) {
        if (std::fabs(place->x - d.x) > 50.0f) {
            goal = {place->x, place->y - 110.0f};
        } else {
            goal = {place->x, place->y - 4.0f};
            descending = true;
        }
    }
    // The lowest flight allowed in cruise, 115 above the highest surface under it or up to 160
    // ahead (y grows downwards): a top at y = 600 gives 485, one at y = 100 gives -15, raised to
    // 30. The descent skips this, or the push upwards would fight the landing.
    std::optional<float> floor;
    if (!descending) {
        const float ahead = d.vx >= 0.0f ? 1.0f : -1.0f;
        for (const float fx : {d.x, d.x + 80.0f * ahead, d.x + 160.0f * ahead}) {
            for (const Surface& s : common.surfaces) {
                if (!s.seen || !s.spans_contain(fx)) continue;
                const float limit = s.y - 115.0f;
                if (!floor || limit < *floor) floor = limit;
            }
        }
        if (floor) floor = std::max(*floor, 30.0f);
    }
    const float dx = goal.x - d.x;
    const float dy = goal.y - d.y + 18.0f * wave(0.35 * d.gait);
    const float dist = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
    const float top = (0.5f * size_scale(d.growth) + 0.5f) * (d.perch ? 105.0f : 80.0f);
    float want_vx = top * dx / dist, want_vy = top * dy / dist;
    const bool below_floor = floor && d.y > *floor;
    // The push upwards grows with the depth below the floor: 40 below asks for -60, and from about
    // 87 on it stays at -130. A faster climb already wanted is kept.
    if (below_floor) want_vy = std::min(want_vy, -std::min(1.5f * (d.y - *floor), 130.0f));
    d.vx += (want_vx - d.vx) * std::min(1.6f * dt, 1.0f);
    d.vy += (want_vy - d.vy) * std::min((below_floor ? 4.5f : 1.6f) * dt, 1.0f);
    d.x += d.vx * dt;
    d.y += d.vy * dt;
    if (std::fabs(d.vx) > 20.0f) d.facing = tx::sign_of(d.vx);
    if (place) {
        const float px = place->x - d.x, py = place->y - d.y;
        const float near = std::sqrt(px * px + py * py);
        // Close in, the wanted speed is five times the gap, 150 at 30 away and 10 at 2, so it
        // brakes into the perch.
        if (near < 45.0f) {
            const float k = std::min(8.0f * dt, 1.0f);
            d.vx += (5.0f * px - d.vx) * k;
            d.vy += (5.0f * py - d.vy) * k;
        }
        // place is set only while d.perch is, so the perch can be read here.
        if (near < 1.5f) {
            d.surface = d.perch->surface;
            d.offset = d.perch->offset;
            d.x = place->x;
            d.y = place->y;
            d.state = d.intent == Intent::FeedCarcass ? Feed : Perch;
            d.state_secs = 8.0f + 14.0f * common.rng.next_f32();
            d.vx = 0.0f;
            d.vy = 0.0f;
        }
    }
    if (d.x < -240.0f || d.x > common.width + 240.0f) d.flight_target = {common.width / 2.0f, 100.0f};
}

void World::airborne_motion(Dino& d, float dt) {
    const SpeciesTraits& t = traits(d.species);
    d.gait += 6.0 * dt;
    d.no_catch_secs -= dt;
    d.vy += dt * t.gravity;
    if (d.climb && d.climb->leaping) {
        // The pass has counted state_secs down already: the leap lasts its flight time.
        if (tx::leap_at_side(*d.climb, d, d.state_secs, dt)) d.state = DinoState::Climb;
        return;
    }
    // The height before the move, so that the test below covers the whole step and a fast fall
    // cannot skip a ledge between two frames.
    const float old_y = d.y;
    tx::fly_between_sides(d, dt, common.width);
    if (std::fabs(d.vx) > 8.0f) d.facing = tx::sign_of(d.vx);
    if (d.vy > 0.0f) {
        // Just after a jump the surface it left is ignored, or the jumper could land on it again
        // at once; NO_SURFACE stands for ignoring none.
        const std::uint64_t skip = d.no_catch_secs > 0.0f ? d.left_surface : NO_SURFACE;
        const Surface* s = tx::crossed_surface(std::span<const Surface>(common.surfaces), d.x, old_y, d.y, 0.0f,
                                               tx::CrossRule::Topmost, [&](const Surface& c) { return c.id != skip; });
        if (s != nullptr) {
            const float scale = size_scale(d.growth);
            const float fall = d.vy;
            d.squash = fall > 150.0f ? 0.3f : 0.0f;
            d.surface = s->id;
            // x is fitted to the span before the offset is taken from it; otherwise x and offset
            // would name different places.
            if (const auto span = span_holding(*s, d.x, 1.0f))
                d.x = tx::clampf(d.x, range_min(d.growth, d.species, span->x0, span->x1),
                                 range_max(d.growth, d.species, span->x0, span->x1));
            d.offset = d.x - s->x;
            d.y = s->y;
            d.state = Idle;
            d.state_secs = 0.4f;
            d.vx = 0.0f;
            d.vy = 0.0f;
            d.intent = Intent::None;
            // fall was saved above because vy is already zero here.
            if (fall > 250.0f) {
                Surface* hit = find_surface(s->id);
                hit->shake = std::min(hit->shake + 0.4f * scale, 1.0f);
                for (int i = 0; i < 3 && particles.size() < particle_cap(); ++i) {
                    const float vx = -50.0f + 100.0f * common.rng.next_f32(), vy = -(5.0f + 20.0f * common.rng.next_f32());
                    push_particle(ParticleKind::Dust, d.x, d.y - 1.0f, vx, vy, 0.9f, 2.0f + 3.0f * scale);
                }
            }
            return;
        }
    }
    const float below = common.height + 40.0f;
    if (d.y > below) {
        if (const auto spot = find_spawn_spot(d.species, d.growth)) {
            d.surface = spot->surface;
            d.offset = spot->offset;
            if (const auto at = surface_point(common.surfaces, spot->surface, spot->offset)) {
                d.x = at->x;
                d.y = at->y;
            }
            d.state = Idle;
            d.vx = 0.0f;
            d.vy = 0.0f;
            return;
        }
        // No spot yet: it waits just below the screen and tries again next frame.
        d.y = below;
        // While it waits, gravity goes on adding to vy, so the speed is capped.
        d.vy = std::min(d.vy, TERMINAL_SPEED);
    }
}

// Counts the climb's depth down to zero, holding the dinosaur at the cling point, then sets it on
// top of the window.
void World::climb_motion(Dino& d, float dt) {
    if (!d.climb) {
        d.state = Airborne;
        return;
    }
    const Surface* s = find_surface(d.climb->window);
    if (!tx::holds_climber(s, SHAKE_OFF_SPEED)) {
        d.climb.reset();
        d.state = Airborne;
        d.vx = 0.0f;
        d.vy = -60.0f;
        d.no_catch_secs = 0.0f;
        return;
    }
    auto& c = *d.climb;
    d.gait += 12.0 * dt;
    d.facing = -c.side;
    // The young climb faster: growth 0 gets 1.15 times the species speed, growth 1 gets 1.0 times.
    c.depth -= dt * (1.15f - 0.15f * d.growth) * traits(d.species).climb_speed;
    const Vec2 cling = tx::cling_point(*s, c, 3.0f);
    d.x = cling.x;
    d.y = cling.y;
    if (common.rng.next_f32() < 6.0f * dt && particles.size() < particle_cap()) {
        const float vy = 5.0f + 15.0f * common.rng.next_f32();
        push_particle(ParticleKind::Dust, d.x, d.y, 10.0f * c.side, vy, 0.6f, 1.8f);
    }
    if (c.depth > 0.0f) return;
    const float inward = 16.0f + 90.0f * common.rng.next_f32();
    const float jitter = -8.0f + 16.0f * common.rng.next_f32();
    // c refers into d.climb, so side is copied before the reset ends its life.
    const float side = c.side;
    d.climb.reset();
    d.surface = s->id;
    // Between 8 and 114 in from the edge it climbed: on a window 800 wide, 686 to 792 when it came
    // up the right side.
    d.offset = (side < 0.0f ? inward : s->w - inward) + jitter;
    d.state = Idle;
    d.state_secs = 0.8f;
    if (const auto at = surface_point(common.surfaces, s->id, d.offset)) {
        d.x = at->x;
        d.y = at->y;
    } else {
        d.state = Airborne;
    }
}

}  // namespace fernith
