// The mind of a dinosaur on its feet: what it pursues and how it goes about it (deciding,
// eating, hunting, feeding on a carcass, fighting back, walking somewhere, following a herd
// mate), the remains a dead dinosaur leaves, the small searches the behaviour uses, and the
// footstep dust.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

using enum DinoState;

// A rule returns Done once it has acted, which ends the decision, and Continue to let decide() try
// the next rule.
enum class Outcome : std::uint8_t { Continue, Done };

// Linear search by id. Null means the dinosaur is not among this call's views, and the intents
// that chase or follow another one end on it.
const DinoView* view_of(std::span<const DinoView> views, std::uint32_t id) {
    for (const DinoView& v : views)
        if (v.id == id) return &v;
    return nullptr;
}

FoodKind food_kind(Species s) { return eats_meat(s) ? FoodKind::Meat : FoodKind::Ferns; }

// A step toward p at speed v along [lo, hi] (limited: never past p); returns how far x moved.
float step_toward(Dino& d, float p, float v, float lo, float hi, float dt, bool limited) {
    // Facing is set before the move, so the dinosaur turns toward p even when the range then holds
    // it in place.
    d.facing = p < d.x ? -1.0f : 1.0f;
    // Without the limit a step may overshoot p by less than one step. That suits callers that stop
    // within a reach, but walk_to() aims at an exact spot and passes limited.
    const float reach = limited ? std::min(v * dt, std::fabs(p - d.x)) : v * dt;
    const float nx = tx::clampf(d.x + d.facing * reach, range_min(d.growth, d.species, lo, hi),
                                range_max(d.growth, d.species, lo, hi));
    const float moved = nx - d.x;
    // offset is x relative to the surface, so every change of x must be matched here or the two
    // drift apart.
    d.offset += moved;
    d.x = nx;
    // Close to zero means the end of the range blocked the step. Callers test for less than 0.001
    // to give up.
    return std::fabs(moved);
}

void stop(Dino& d, float think) {
    d.intent = Intent::None;
    d.think_secs = think;
}

// A fern with no growth still stands at 0.15 of its size and a full one at 1.0; growth 0.5 gives
// about 0.64. The max matters because bites can push growth below zero, and a negative base with a
// fractional power is NaN.
float fern_height(const Plant& p) { return (0.15f + 0.85f * std::pow(std::max(p.growth, 0.0f), 0.8f)) * p.size; }

}  // namespace

// --- searches ------------------------------------------------------------------------------

std::optional<std::uint32_t> find_carcass(const World& world, const Dino& d) {
    // The stretch of surface holding the carcass must be a little longer than the body, so an
    // adult can be refused a ledge that a youngster can use.
    const float need = 1.05f * body_length(d.growth, d.species);
    const Carcass* best = nullptr;
    float best_score = 0.0f;
    for (const Carcass& c : world.carcasses) {
        // The bar is higher than the 0.04 at which feed() stops, so a carcass just chosen is good
        // for at least one bite of 0.1: 0.13 drops to 0.03 and then feeding ends.
        if (!(c.meat > 0.12f)) continue;
        const Surface* s = world.find_surface(c.surface);
        if (s == nullptr || !s->seen) continue;
        const auto span = span_holding(*s, c.x, 1.0f);
        if (!span || span->x1 - span->x0 < need) continue;
        // Being on another surface costs 400. A carcass 300 away elsewhere scores 700 and loses to
        // one 600 away on the same surface.
        const float score = std::fabs(c.x - d.x) + (c.surface != d.surface ? 400.0f : 0.0f);
        if (best == nullptr || score < best_score) {
            best = &c;
            best_score = score;
        }
    }
    if (best == nullptr) return std::nullopt;
    return best->id;
}

std::optional<DinoView> find_follow_target(std::span<const DinoView> views, const Dino& d) {
    const DinoView* best = nullptr;
    for (const DinoView& v : views) {
        // Mates must be more than 120 away, while follow() ends at 70, so a chosen mate leaves a
        // real distance to walk instead of an intent that ends at once.
        if (v.id == d.id || v.species != d.species || v.surface != d.surface || !(std::fabs(v.x - d.x) > 120.0f))
            continue;
        if (best == nullptr || std::fabs(v.x - d.x) < std::fabs(best->x - d.x)) best = &v;
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

// The pick carries an index into the surface's plants, which holds only while that list is
// unchanged. The result is empty for an unknown or unseen surface or when no fern qualifies.
std::optional<FernPick> nearest_fern(std::span<const Surface> surfaces, std::uint64_t id, float near_x,
                                     bool tall_only) {
    const Surface* s = nullptr;
    for (const Surface& c : surfaces)
        if (c.id == id) {
            s = &c;
            break;
        }
    if (s == nullptr || !s->seen) return std::nullopt;
    std::optional<FernPick> best;
    for (std::size_t i = 0; i < s->plants.size(); ++i) {
        const Plant& p = s->plants[i];
        // Each bite takes 0.16 of growth, so a full fern goes 0.84, 0.68, 0.52, 0.36, 0.20 and
        // drops out of the search after the fifth. With tall_only, kinds below 2 are skipped too.
        if (!(p.growth > 0.3f) || (tall_only && static_cast<std::uint8_t>(p.kind) < 2)) continue;
        const float x = s->x + p.x;
        if (!s->spans_contain(x)) continue;
        // y grows downward, so the top of the fern is the surface's y minus its height.
        if (!best || std::fabs(x - near_x) < std::fabs(best->x - near_x)) best = FernPick{i, x, s->y - fern_height(p)};
    }
    return best;
}

// The prey a meat-eater would hunt among the views, by distance (500 more on another surface).
static const DinoView* find_prey(const Dino& d, std::span<const DinoView> views) {
    const DinoView* best = nullptr;
    float best_score = 0.0f;
    for (const DinoView& v : views) {
        // The dead, the carried, the hunter itself and its own species are ruled out before the
        // choices by species.
        if (v.id == d.id || !(v.health > 0.0f) || v.state == Carried || v.species == d.species) continue;
        bool takes = false;
        switch (d.species) {
        case Species::TRex:
            // A T-Rex leaves Pteranodons alone and takes a Longneck only up to growth 0.7; a
            // Raptor is fair game at any size.
            takes = v.species != Species::Pteranodon && (v.species != Species::Longneck || v.growth <= 0.7f);
            break;
        case Species::Raptor:
            takes = (v.species == Species::Longneck || v.species == Species::Triceratops) && v.growth < 0.6f;
            break;
        case Species::Longneck:
        // These species get no prey here, so rule_hunt() goes on to look for a carcass if one of
        // them eats meat.
        case Species::Triceratops:
        case Species::Pteranodon: break;
        }
        // Prey on another surface counts only within 420 units of height.
        if (!takes || (v.surface != d.surface && !(std::fabs(v.y - d.y) < 420.0f))) continue;
        const float score = std::fabs(v.x - d.x) + (v.surface != d.surface ? 500.0f : 0.0f);
        if (best == nullptr || score < best_score) {
            best = &v;
            best_score = score;
        }
    }
    return best;
}

// --- the remains and the dust --------------------------------------------------------------

void World::leave_carcass(const Dino& d, bool spray) {
    float level = d.y;
    // A dinosaur that dies in the air has its remains placed on the highest seen surface more than
    // 1 unit below it, which is the smallest y that qualifies, or at ground level if there is
    // none.
    if (d.state == Airborne || d.state == Fly) {
        level = common.ground_y;
        bool found = false;
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !(s.y > d.y + 1.0f) || !s.spans_contain(d.x)) continue;
            if (!found || s.y < level) level = s.y;
            found = true;
        }
    }
    // These stay as the dinosaur's own values unless a seen surface under d.x lies within 4 units
    // of the resting level.
    std::uint64_t surface = d.surface;
    float offset = d.offset;
    const Surface* rest = nullptr;
    for (const Surface& s : common.surfaces) {
        if (!s.seen || !(std::fabs(s.y - level) <= 4.0f) || !s.spans_contain(d.x)) continue;
        if (rest == nullptr || s.y < rest->y) rest = &s;
    }
    if (rest != nullptr) {
        surface = rest->id;
        // The offset has to be recomputed along with the surface id, because it is measured from
        // that surface's x.
        offset = d.x - rest->x;
    }
    if (spray) {
        for (int i = 0; i < 6 && particles.size() < particle_cap(); ++i) {
            const float vx = 180.0f * common.rng.next_f32() - 90.0f, vy = -(40.0f + 120.0f * common.rng.next_f32());
            push_particle(ParticleKind::Dust, d.x, level - 10.0f, vx, vy, 1.2f, 4.0f);
        }
    }
    // New carcasses go to the back, so the front one is the oldest and makes room. Erasing shifts
    // the rest, so pointers into the list must not be held across this call.
    if (carcasses.size() >= MAX_CARCASSES) carcasses.erase(carcasses.begin());
    carcasses.push_back(Carcass{surface, d.id, offset, d.x, level, d.growth, 0.4f + 0.6f * size_scale(d.growth), 0.0f,
                                d.facing, d.species});
}

// Called once per moving step; the chance of a puff is dt times rate times scale, which averages
// out to the rate per second at any frame length. A running T-Rex at scale 1 with dt 0.016 has a
// chance of 0.08.
void World::kick_dust(Dino& d, float dt, bool running) {
    const bool heavy = d.species == Species::TRex || d.species == Species::Longneck;
    const float rate = heavy ? (running ? 5.0f : 1.6f) : (running ? 2.5f : 0.8f);
    const float scale = size_scale(d.growth);
    // The random number is drawn before the cap is checked, so a full particle list does not
    // change the sequence of draws.
    if (!(dt * rate * scale > common.rng.next_f32()) || particles.size() >= particle_cap()) return;
    const float vx = -d.facing * (5.0f + 20.0f * common.rng.next_f32()), vy = -(2.0f + 8.0f * common.rng.next_f32());
    push_particle(ParticleKind::Dust, d.x - 4.0f * d.facing, d.y - 1.0f, vx, vy, 0.9f, 2.0f * scale + 2.0f);
}

// --- the intents ---------------------------------------------------------------------------

namespace {

// Lives for a single behave() call and keeps nothing itself: whatever must last is written to the
// Dino or the World. lo and hi bound the stretch it may walk, range_lo() and range_hi() adjust
// that for its body, and busy bars hunting, roaming and idle roars.
struct Mind {
    World& w;
    Dino& d;
    float lo, hi;
    std::span<const DinoView> views;
    bool busy;
    float dt;

    float walk() const { return walk_speed(d); }
    float run() const { return run_speed(d); }
    float length() const { return body_length(d.growth, d.species); }
    float range_lo() const { return range_min(d.growth, d.species, lo, hi); }
    float range_hi() const { return range_max(d.growth, d.species, lo, hi); }
    float step(float p, float v, bool limited = false) { return step_toward(d, p, v, lo, hi, dt, limited); }
    void face(float x) { d.facing = x >= d.x ? 1.0f : -1.0f; }

    // A leap toward an offset of another surface; true when it started.
    bool leap_near(std::uint64_t surface, float local_x) {
        // With no landing spot, leap_to() is not called and the dinosaur is left as it was.
        const auto spot = landing_spot(w.common.surfaces, surface, local_x);
        return spot && w.leap_to(d, surface, *spot);
    }

    // --- deciding: the rules in order, the first that acts ends the decision ---
    Outcome rule_sleep(bool sleepy) {
        // A sleepy dinosaur still has a 30 percent chance of staying up for this decision and
        // passing on to the other rules.
        if (!sleepy || !(w.common.rng.next_f32() < 0.7f)) return Outcome::Continue;
        d.state = Asleep;
        d.state_secs = 30.0f + 50.0f * w.common.rng.next_f32();
        // The floor of 0.3 lies above the 0.2 limit in decide(), so low energy alone does not
        // count it as sleepy by day when it wakes.
        d.energy = std::max(d.energy, 0.3f);
        return Outcome::Done;
    }
    // Live prey comes before a carcass. With the Wildlife setting off the whole rule is skipped,
    // and meat-eaters still reach carcasses and food through rule_hunger().
    Outcome rule_hunt() {
        if (w.common.inputs.settings[Setting::Wildlife] == 0 || !eats_meat(d.species) || busy || !(d.hunger > 0.5f)) return Outcome::Continue;
        if (const DinoView* prey = find_prey(d, views)) {
            d.intent = Intent::Hunt;
            d.target = prey->id;
            d.roar_secs = 0.0f;
            d.think_secs = 0.0f;
            return Outcome::Done;
        }
        if (const auto carcass = find_carcass(w, d)) {
            d.intent = Intent::FeedCarcass;
            d.target = *carcass;
            return Outcome::Done;
        }
        return Outcome::Continue;
    }
    Outcome rule_hunger() {
        // Above 0.4 hunger always acts; between 0.25 and 0.4 it does so on 30 percent of
        // decisions, and only then is a number drawn.
        if (!(d.hunger > 0.4f || (d.hunger > 0.25f && w.common.rng.next_f32() < 0.3f))) return Outcome::Continue;
        // Plant-eaters commit without checking that there is anything to eat; eat_food() handles
        // an empty surface.
        if (!eats_meat(d.species)) {
            d.intent = Intent::EatFood;
            return Outcome::Done;
        }
        if (const auto carcass = find_carcass(w, d)) {
            d.intent = Intent::FeedCarcass;
            d.target = *carcass;
            return Outcome::Done;
        }
        if (std::any_of(w.food.begin(), w.food.end(), [](const Food& f) { return f.kind == FoodKind::Meat; })) {
            d.intent = Intent::EatFood;
            return Outcome::Done;
        }
        return Outcome::Continue;
    }
    Outcome rule_roam() {
        if (busy) return Outcome::Continue;
        // A stretch shorter than four body lengths counts as cramped and gets a fixed chance: with
        // a length of 50, a range of 180 is under 200.
        const float chance = hi - lo < 4.0f * length() ? 0.45f : traits(d.species).roam_chance;
        return w.common.rng.next_f32() < chance && w.roam(d) ? Outcome::Done : Outcome::Continue;
    }
    Outcome rule_follow() {
        // The two herd species follow at any age, the others only while growth is under 0.35.
        if (!(d.species == Species::Longneck || d.species == Species::Triceratops || d.growth < 0.35f))
            return Outcome::Continue;
        const auto mate = find_follow_target(views, d);
        const float u = w.common.rng.next_f32();
        if (!mate || !(u < 0.4f)) return Outcome::Continue;
        d.intent = Intent::Follow;
        d.target = mate->id;
        return Outcome::Done;
    }
    // One draw shares out the fallbacks: 55 percent a stroll, 13 percent a look the other way, 7
    // percent a roar, the rest standing idle. The roar's share goes to idling for plant-eaters and
    // busy dinosaurs.
    void idle_act() {
        const float a = w.common.rng.next_f32();
        if (a < 0.55f) {
            const float distance = 60.0f + 240.0f * w.common.rng.next_f32();
            const float side = w.common.rng.side();
            // Clamping near the end of the range can put the target less than 4 units away, in
            // which case walk_to() ends at once.
            d.target_x = tx::clampf(d.x + side * distance, range_lo(), range_hi());
            d.target_surface = d.surface;
            d.intent = Intent::WalkTo;
        } else if (a < 0.68f) {
            d.state = Alert;
            d.state_secs = 1.4f + 1.6f * w.common.rng.next_f32();
            d.facing = -d.facing;
        } else if (a < 0.75f && !busy && eats_meat(d.species)) {
            d.state = Roar;
            d.state_secs = 1.6f;
            d.roar_secs = 1.6f;
            w.dino_call(d.x, d.species);
        } else {
            d.state = Idle;
            d.state_secs = 1.0f + 2.0f * w.common.rng.next_f32();
        }
    }
    void decide() {
        if (d.think_secs > 0.0f) {
            // Nothing moves a dinosaur that has no intent, so a leftover walking or grazing pose
            // must be cleared while it waits.
            if (d.state == Walk || d.state == Run || d.state == Graze) d.state = Idle;
            return;
        }
        // Set before the rules run so that every outcome has a delay; rule_hunt() overwrites it
        // with zero for prey.
        d.think_secs = 1.2f + 2.3f * w.common.rng.next_f32();
        const float night = night_factor(w.common.inputs.hour);
        // Energy 0.4 is sleepy at a night factor of 0.7 but not by day. Over 900 seconds of idle
        // input makes any dinosaur sleepy.
        const bool sleepy = d.energy < 0.2f || (night > 0.6f && d.energy < 0.55f) || w.common.inputs.idle_secs > 900.0f;
        if (rule_sleep(sleepy) == Outcome::Done) return;
        if (rule_hunt() == Outcome::Done) return;
        if (rule_hunger() == Outcome::Done) return;
        if (rule_roam() == Outcome::Done) return;
        if (rule_follow() == Outcome::Done) return;
        idle_act();
    }

    // --- eating food ---
    void stop_eating() {
        // Forgetting the fern lets the next meal choose afresh.
        d.graze_x.reset();
        stop(d, 1.5f);
    }
    // Each call looks again for landed food within the range, then for landed food to leap to,
    // then, for plant-eaters, for a fern. Only after that does it approach or bite, so food that
    // vanishes between calls is simply not found.
    void eat_food() {
        // Stopping at 0.12, well under the 0.25 that starts a meal, keeps the dinosaur from
        // flickering in and out of eating. From 0.45, bites of 0.07 reach 0.10 after five.
        if (d.hunger < 0.12f) return stop_eating();
        const FoodKind kind = food_kind(d.species);
        Food* meal = nullptr;
        for (Food& f : w.food)
            if (f.kind == kind && f.landed && f.surface_id == d.surface && lo <= f.x && f.x <= hi) {
                meal = &f;
                break;
            }
        if (meal == nullptr) {
            const Food* elsewhere = nullptr;
            for (const Food& f : w.food)
                if (f.kind == kind && f.landed &&
                    (elsewhere == nullptr || std::fabs(f.x - d.x) < std::fabs(elsewhere->x - d.x)))
                    elsewhere = &f;
            if (elsewhere != nullptr) {
                // The intent is kept while the jump cools down, so the leap is tried on a later
                // call.
                if (d.jump_cooldown > 0.0f) return;
                if (leap_near(elsewhere->surface_id, elsewhere->offset)) return;
                return stop_eating();
            }
        }
        std::optional<FernPick> fern;
        if (meal == nullptr) {
            if (eats_meat(d.species)) return stop_eating();
            // Sticking to the remembered fern stops the choice from flipping as the body moves. A
            // match more than 8 units off means that fern no longer qualifies.
            if (d.graze_x) {
                fern = nearest_fern(w.common.surfaces, d.surface, *d.graze_x, false);
                if (fern && !(std::fabs(fern->x - *d.graze_x) <= 8.0f)) fern.reset();
            }
            if (!fern) {
                // A well-grown Longneck prefers the tall kinds but settles for any fern when there
                // are none.
                const bool tall = d.species == Species::Longneck && d.growth >= 0.75f;
                fern = nearest_fern(w.common.surfaces, d.surface, d.x, tall);
                if (!fern && tall) fern = nearest_fern(w.common.surfaces, d.surface, d.x, false);
            }
            if (!fern) {
                if (!w.roam(d)) stop_eating();
                return;
            }
            d.graze_x = fern->x;
            if (fern->x < lo - 2.0f || fern->x > hi + 2.0f) return stop_eating();
        }
        // Without a meal, every path that left fern empty has already returned, so the dereference
        // holds.
        const float t = meal != nullptr ? meal->x : fern->x;
        const float scale = size_scale(d.growth);
        if (d.species != Species::Longneck) {
            const float reach = 0.45f * scale * traits(d.species).food_reach + 6.0f;
            if (std::fabs(t - d.x) > reach) {
                d.state = Walk;
                if (step(t, 1.4f * walk()) < 0.001f) stop_eating();
                return;
            }
        } else {
            // Landed food needs the neck right down at -0.72. For a fern, the height of its top
            // above the feet is mapped so that 58 gives 0 and 123 gives 1: at scale 1, a top 100
            // up gives (85 - 58) / 65, about 0.42.
            d.neck_target = meal != nullptr
                                ? -0.72f
                                : tx::clampf(((d.y - fern->top) * 0.85f / scale - 58.0f) / 65.0f, -0.72f, 1.0f);
            // The distance from body to food shrinks from 75 to 69 units, times scale, as the neck
            // rises from level to fully up.
            const float r = (69.0f + 6.0f * (1.0f - std::max(d.neck_target, 0.0f))) * scale;
            // Food almost under the body does not turn it, which would otherwise flip its facing
            // back and forth.
            if (std::fabs(t - d.x) > 3.0f) face(t);
            // p is where the body must stand for the head to meet the food. With t at 200, facing
            // right and r at 72, p is 128, so a Longneck at 180 has to back away.
            const float p = tx::clampf(t - r * d.facing, range_lo(), range_hi());
            bool moved = false;
            if (std::fabs(p - d.x) > 7.0f) {
                // Only time spent getting into place counts, and it is cleared on arrival. After
                // 12 seconds the meal is dropped.
                d.seek_secs += dt;
                if (d.seek_secs > 12.0f) {
                    d.seek_secs = 0.0f;
                    return stop_eating();
                }
                const bool ahead = (p - d.x) * d.facing > 0.0f;
                const float v = walk() * (ahead ? 1.4f : 0.5f);
                const float dir = p > d.x ? 1.0f : -1.0f;
                // step() is not used because it would turn the dinosaur toward p, and one backing
                // up must keep facing its food.
                const float nx = tx::clampf(d.x + dir * std::min(v * dt, std::fabs(p - d.x)), range_lo(), range_hi());
                moved = std::fabs(nx - d.x) >= 0.001f;
                d.offset += nx - d.x;
                d.x = nx;
                if (moved) {
                    d.state = Walk;
                    return;
                }
            }
            // When the end of the range blocks the ideal spot, it still eats from where it stands
            // if the food is within 1.8 times r.
            if (std::fabs(t - d.x) > 1.8f * r) return stop_eating();
            d.seek_secs = 0.0f;
        }
        // Eat.
        d.facing = t >= d.x ? 1.0f : -1.0f;
        d.state = Graze;
        d.bite_secs -= dt;
        if (d.bite_secs > 0.0f) return;
        d.bite_secs = 1.1f;
        d.hunger = std::max(d.hunger - 0.07f, 0.0f);
        if (meal != nullptr) {
            meal->amount -= 0.34f;
            return;
        }
        Surface* s = w.find_surface(d.surface);
        // The fern was picked by index, so the bound is checked again before the plant is changed.
        if (s == nullptr || fern->index >= s->plants.size()) return;
        Plant& plant = s->plants[fern->index];
        plant.growth -= 0.16f;
        const float leaf_y = s->y - 0.7f * fern_height(plant);
        for (int i = 0; i < 5 && w.particles.size() < w.particle_cap(); ++i) {
            const float vx = 70.0f * w.common.rng.next_f32() - 35.0f, vy = 50.0f * w.common.rng.next_f32() - 55.0f;
            const float variant = 100.0f * w.common.rng.next_f32();
            w.push_particle(ParticleKind::Leaf, fern->x, leaf_y, vx, vy, 2.5f, 1.8f, variant);
        }
    }

    // --- hunting ---
    void hunt() {
        const DinoView* prey = view_of(views, d.target);
        if (prey == nullptr || !(prey->health > 0.0f) || d.hunger < 0.15f) return stop(d, 1.0f);
        // Time counts up here, while fight_back() counts the same field down.
        d.hunt_secs += dt;
        if (d.hunt_secs > 40.0f) {
            d.hunt_secs = 0.0f;
            return stop(d, 1.0f);
        }
        // Prey is seen only through a const view, so alarms and hits are queued on the World. The
        // alarm goes out on every call of the chase, however far off the prey is.
        w.pending_alarms.push_back({prey->id, d.x});
        if (prey->surface == d.surface && lo - 2.0f <= prey->x && prey->x <= hi + 2.0f) {
            face(prey->x);
            const float scale = size_scale(d.growth);
            // Larger prey can be bitten from further off; growth under 0.2 counts as 0.2, adding
            // at least 2 units.
            const float reach = 10.0f * std::max(prey->growth, 0.2f) + std::sqrt(scale) * traits(d.species).bite_reach;
            if (std::fabs(prey->x - d.x) > reach) {
                d.state = Run;
                const float moved = step(prey->x, run());
                w.kick_dust(d, dt, true);
                // Being blocked is tolerated for the first 8 seconds of a hunt, since the prey may
                // come back within reach.
                if (moved < 0.001f && d.hunt_secs >= 8.0f) stop(d, 1.0f);
                return;
            }
            if (d.attack_cooldown <= 0.0f) {
                d.state = Bite;
                d.state_secs = 0.55f;
                d.strike_secs = 0.6f;
                d.attack_cooldown = d.species == Species::TRex ? 1.25f : 0.7f;
                w.pending_hits.push_back(
                    {prey->id, (0.6f + 0.4f * scale) * traits(d.species).hunt_damage, d.x, d.id, true});
                for (int i = 0; i < 3 && w.particles.size() < w.particle_cap(); ++i) {
                    const float vx = d.facing * (10.0f + 50.0f * w.common.rng.next_f32()), vy = -(10.0f + 40.0f * w.common.rng.next_f32());
                    w.push_particle(ParticleKind::Streak, prey->x - 6.0f * d.facing, prey->y - 20.0f * prey->growth - 8.0f,
                                    vx, vy, 0.35f, 2.0f);
                }
                if (d.species == Species::TRex) d.roar_secs = 0.7f;
            } else if (d.state == Bite && d.state_secs <= 0.0f) {
                // The bite pose is set for 0.55 seconds, shorter than either cooldown, so the
                // hunter stands idle until it may bite again.
                d.state = Idle;
            }
            return;
        }
        if (d.jump_cooldown > 0.0f) return;
        if (const Surface* s = w.find_surface(prey->surface); s != nullptr && leap_near(prey->surface, prey->x - s->x))
            return;
        d.state = Idle;
        // Prey that cannot be leapt to is watched until the hunt is 6 seconds old, then given up.
        if (d.hunt_secs >= 6.0f) stop(d, 1.0f);
    }

    // --- feeding on a carcass ---
    void feed() {
        Carcass* c = nullptr;
        for (Carcass& k : w.carcasses)
            if (k.id == d.target) c = &k;
        // Covers a carcass that has been removed, for instance to make room for a newer one, as
        // well as one eaten down or a full stomach.
        if (c == nullptr || c->meat <= 0.04f || d.hunger < 0.1f) return stop(d, 1.0f);
        if (c->surface == d.surface && lo - 2.0f <= c->x && c->x <= hi + 2.0f) {
            face(c->x);
            // It halts half a body length plus 8 short, so the head rather than the middle of the
            // body is over the carcass.
            if (std::fabs(c->x - d.x) > 0.5f * length() + 8.0f) {
                d.state = Walk;
                step(c->x, 1.8f * walk());
                return;
            }
            d.state = Feed;
            d.bite_secs -= dt;
            if (d.bite_secs > 0.0f) return;
            d.bite_secs = 0.9f;
            d.hunger = std::max(d.hunger - 0.08f, 0.0f);
            c->meat -= 0.1f;
            const float scale = size_scale(d.growth);
            for (int i = 0; i < 4 && w.particles.size() < w.particle_cap(); ++i) {
                const float vx = d.facing * (10.0f + 60.0f * w.common.rng.next_f32()), vy = -(40.0f + 90.0f * w.common.rng.next_f32());
                const float size = 1.0f + 0.9f * w.common.rng.next_f32();
                w.push_particle(ParticleKind::Scrap, d.x + d.facing * 0.42f * length(), d.y - 8.0f * scale, vx, vy, 1.1f,
                                size);
            }
            return;
        }
        if (d.jump_cooldown > 0.0f) return;
        if (leap_near(c->surface, c->offset)) return;
        stop(d, 1.0f);
    }

    // --- fighting back ---
    void fight_back() {
        // hunt_secs is the time left in this fight.
        d.hunt_secs -= dt;
        const DinoView* opp = view_of(views, d.target);
        if (opp == nullptr) {
            d.intent = Intent::None;
            return;
        }
        // Above the health limit the fight ends with a roar; below 0.3 it ends in fear, with the
        // opponent's position recorded as the threat.
        if (d.hunt_secs <= 0.0f || d.health < 0.3f || !(opp->health > 0.0f)) {
            d.intent = Intent::None;
            d.think_secs = 3.0f;
            if (d.health >= 0.3f) {
                d.state = Roar;
                d.state_secs = 1.6f;
                d.roar_secs = 1.6f;
                w.dino_call(d.x, d.species);
            } else {
                d.fear_secs = std::max(d.fear_secs, 3.0f);
                d.threat = {opp->x, d.y};
            }
            return;
        }
        // think_secs is left alone here, so a new decision can follow as soon as any earlier delay
        // has run out.
        if (opp->surface != d.surface || opp->x < lo || opp->x > hi) {
            d.intent = Intent::None;
            return;
        }
        face(opp->x);
        const bool tri = d.species == Species::Triceratops;
        const float scale = size_scale(d.growth);
        const float reach = (std::sqrt(scale) * traits(d.species).bite_reach + 8.0f) * (tri ? 0.9f : 1.0f);
        const float gap = std::fabs(opp->x - d.x);
        if (gap > reach) {
            // A Triceratops runs until the gap is under 140 and charges from there.
            d.state = tri && gap < 140.0f ? Charge : Run;
            step(opp->x, run() * (tri ? 1.05f : 0.8f));
            w.kick_dust(d, dt, true);
            return;
        }
        // The sine makes the fight ebb and flow: in each cycle of about 4.5 seconds, strikes are
        // allowed for about 2.7. Outside that window, or during the cooldown, it backs off.
        if (std::sin(1.4f * d.hunt_secs) > -0.3f && d.attack_cooldown <= 0.0f) {
            d.state = tri ? Charge : Bite;
            d.attack_cooldown = tri ? 1.5f : 1.7f;
            d.state_secs = 0.6f;
            d.strike_secs = 0.6f;
            // The last value is false in a sparring match, whereas hunt() always passes true.
            w.pending_hits.push_back(
                {opp->id, (0.6f + 0.4f * scale) * traits(d.species).counter_damage, d.x, d.id, !d.spar});
            for (int i = 0; i < 4 && w.particles.size() < w.particle_cap(); ++i) {
                const float vx = 140.0f * w.common.rng.next_f32() - 70.0f, vy = -(10.0f + 70.0f * w.common.rng.next_f32());
                w.push_particle(ParticleKind::Streak, opp->x, opp->y - 24.0f * opp->growth - 10.0f, vx, vy, 0.4f, 2.2f);
            }
            if (w.particles.size() < w.particle_cap())
                w.push_particle(ParticleKind::Dust, d.x + 10.0f * d.facing, d.y - 2.0f, 20.0f * d.facing, -10.0f, 1.0f,
                                4.0f);
            if (d.species == Species::TRex) d.roar_secs = 0.8f;
            else if (w.common.rng.next_f32() < 0.3f) d.roar_secs = 0.8f;
            return;
        }
        d.state = Idle;
        // Backs away while still facing the opponent, so step() cannot be used. Once the gap
        // exceeds the reach, a later call closes in again.
        const float nx = tx::clampf(d.x - 0.6f * walk() * d.facing * dt, range_lo(), range_hi());
        d.offset += nx - d.x;
        d.x = nx;
    }

    // --- walking to a spot ---
    void walk_to() {
        // The walk ends on arrival within 4 units, on a change of surface, or when state_secs
        // falls below -20.
        if (d.target_surface == d.surface && std::fabs(d.target_x - d.x) >= 4.0f && !(d.state_secs < -20.0f)) {
            if (step(d.target_x, walk(), true) >= 0.001f) {
                d.state = Walk;
                w.kick_dust(d, dt, false);
                return;
            }
        }
        d.intent = Intent::None;
        d.think_secs = 0.8f + 1.7f * w.common.rng.next_f32();
        // Only the walking pose is cleared, so a state set by something else survives.
        if (d.state == Walk) d.state = Idle;
    }

    // --- following a herd mate ---
    void follow() {
        const DinoView* mate = view_of(views, d.target);
        if (mate != nullptr && mate->surface == d.surface && std::fabs(mate->x - d.x) > 70.0f &&
            mate->span.x0 <= d.x && d.x <= mate->span.x1) {
            d.state = Walk;
            step(mate->x, walk());
            return;
        }
        d.intent = Intent::None;
        d.state = Idle;
        d.think_secs = 1.5f + 2.5f * w.common.rng.next_f32();
    }
};

}  // namespace

// Runs one intent per call. The switch reads the intent once, so one chosen by decide() is first
// carried out on the next call.
void World::behave(Dino& d, float lo, float hi, std::span<const DinoView> views, bool busy, float dt) {
    Mind mind{*this, d, lo, hi, views, busy, dt};
    switch (d.intent) {
    case Intent::None: mind.decide(); break;
    case Intent::EatFood: mind.eat_food(); break;
    case Intent::Hunt: mind.hunt(); break;
    case Intent::FeedCarcass: mind.feed(); break;
    case Intent::FightBack: mind.fight_back(); break;
    case Intent::WalkTo: mind.walk_to(); break;
    case Intent::Follow: mind.follow(); break;
    }
}

}  // namespace fernith
