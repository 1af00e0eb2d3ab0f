// The creature update: the population follows the plan, eggs are laid and hatch, every
// dinosaur moves by its state (riding its window, falling, climbing, flying, passing through)
// and its behaviour or flight response acts, dinosaurs keep apart, poses ease, and eggs,
// carcasses and dropped food stay on the window tops.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

using enum DinoState;

// Living dinosaurs of the species that are not passing, and its eggs.
std::uint64_t present(const World& w, Species s) {
    // Both follow_count_change and check_population compare this number with the plan. Eggs count
    // as filled places, so one laid egg already stops more from being called for.
    std::uint64_t n = 0;
    for (const Dino& d : w.dinos) n += d.species == s && d.health > 0.0f && !d.passing ? 1 : 0;
    for (const Egg& e : w.eggs) n += e.species == s ? 1 : 0;
    return n;
}

// Stops early when the particle list is full. Speeds are up to 40 sideways and 5 to 40 upward, as
// y grows downward.
void puff_at_feet(World& w, float x, float y) {
    for (int i = 0; i < 5 && w.particles.size() < w.particle_cap(); ++i) {
        const float vx = -40.0f + 80.0f * w.common.rng.next_f32(), vy = -(5.0f + 35.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Dust, x, y - 6.0f, vx, vy, 0.9f, 4.0f);
    }
}

// Removes dinos[index] keeping the others' order; a held one is let go.
void erase_dino(World& w, std::size_t index) {
    // Clearing the hold first keeps it from naming an id that no longer exists. The erase moves
    // later dinosaurs down one index, so indices and references past this point are stale
    // afterwards.
    if (w.common.hold.holds(Held::Dino, w.dinos[index].id)) w.common.hold.clear();
    w.dinos.erase(w.dinos.begin() + static_cast<std::ptrdiff_t>(index));
}

float ease(float from, float to, float k) { return from + (to - from) * k; }

// Moves the dinosaur along its surface to x, kept within [lo, hi]; its offset follows.
void move_within(Dino& d, float x, float lo, float hi) {
    // x and offset change by the same clamped amount, so x stays equal to the surface's x plus the
    // offset. Setting one alone would make the dinosaur jump back when ground_rules next derives x
    // from the offset.
    const float nx = tx::clampf(x, lo, hi);
    d.offset += nx - d.x;
    d.x = nx;
}

}  // namespace

// --- population ----------------------------------------------------------------------------

static void first_population(World& w) {
    // Waits for a surface that has been seen, since the dinosaurs need somewhere to stand.
    // Recording the count here makes follow_count_change, which runs right after, see no change
    // and leave the new population alone.
    const bool any_live = std::any_of(w.common.surfaces.begin(), w.common.surfaces.end(), [](const Surface& s) { return s.seen; });
    if (w.populated || w.dino_count() == 0 || !(w.common.clock > 0.3) || !any_live) return;
    w.populated = true;
    w.last_dino_count = w.dino_count();
    for (const Species s : POPULATION_ORDER) {
        const std::uint64_t n = population_plan(w.dino_count(), s);
        for (std::uint64_t k = 0; k < n; ++k) {
            // The first of a species starts at 0.85 to 1.0, above the 0.75 that check_population
            // asks of a layer, so it can have young later. The others start between 0.05 and 0.60.
            const float growth = k == 0 ? 0.85f + 0.15f * w.common.rng.next_f32() : 0.05f + 0.55f * w.common.rng.next_f32();
            w.spawn_dino(s, growth);
        }
    }
}

// Applies a changed count at once, by removing or spawning, while check_population fills gaps
// slowly through eggs. The count is recorded before the work, so a change is handled a single time
// even if it can't be met in full.
static void follow_count_change(World& w) {
    if (!w.populated || w.dino_count() == w.last_dino_count) return;
    w.last_dino_count = w.dino_count();
    for (const Species s : POPULATION_ORDER) {
        const std::uint64_t n = population_plan(w.dino_count(), s);
        std::uint64_t p = present(w, s);
        while (p > n) {
            // The newest egg goes first, then the youngest dinosaur that is free to go.
            auto egg = std::find_if(w.eggs.rbegin(), w.eggs.rend(), [&](const Egg& e) { return e.species == s; });
            if (egg != w.eggs.rend()) {
                // The base of a reverse iterator points one place past its element, hence the step
                // with next before the erase.
                w.eggs.erase(std::next(egg).base());
                --p;
                continue;
            }
            std::optional<std::size_t> pick;
            for (std::size_t i = 0; i < w.dinos.size(); ++i) {
                const Dino& d = w.dinos[i];
                if (d.species != s || d.passing || d.in_fight || d.state == Carried || !(d.health > 0.0f)) continue;
                // Age is judged by id and not by growth: ids rise as dinosaurs hatch, so the
                // highest id is the latest arrival.
                if (!pick || d.id > w.dinos[*pick].id) pick = i;
            }
            // Those left are passing, fighting, carried or dead. Stopping here keeps the loop from
            // running forever when the surplus can't be removed.
            if (!pick) break;
            // The position is copied out first, because erase_dino destroys the element and the
            // puff comes after it.
            const float x = w.dinos[*pick].x, y = w.dinos[*pick].y;
            erase_dino(w, *pick);
            puff_at_feet(w, x, y);
            --p;
        }
        // Adds at most 30 of a species for one change and gives up at the first failed spawn. The
        // puff reads dinos.back(), so it relies on a spawned dinosaur being appended at the end.
        for (int added = 0; p < n && added < 30; ++added, ++p) {
            if (!w.spawn_dino(s, 0.1f + 0.8f * w.common.rng.next_f32())) break;
            puff_at_feet(w, w.dinos.back().x, w.dinos.back().y);
        }
    }
}

// Lays the egg 0.6 body lengths behind the parent, or where landing_spot moves it. Both random
// draws come before the checks, so the same amount of the random sequence is used whether or not
// an egg results. Hatching takes 40 to 75 s.
static void lay_from_parent(World& w, const Dino& parent) {
    const Surface* s = w.find_surface(parent.surface);
    float offset = parent.offset - parent.facing * 0.6f * body_length(parent.growth, parent.species);
    if (const auto spot = landing_spot(w.common.surfaces, parent.surface, offset)) offset = *spot;
    const float hatch = 40.0f + 35.0f * w.common.rng.next_f32();
    const float phase = 100.0f * w.common.rng.next_f32();
    // The spot must lie on an uncovered stretch of a seen surface. Otherwise keep_eggs would drop
    // the egg as lost in the same update.
    if (s == nullptr || !s->seen || !s->spans_contain(s->x + offset)) return;
    if (w.population() >= MAX_DINOS_AND_EGGS) return;
    Egg egg;
    egg.surface = parent.surface;
    egg.offset = offset;
    egg.x = s->x + offset;
    egg.y = s->y;
    egg.hatch_secs = hatch;
    egg.phase = phase;
    egg.species = parent.species;
    w.eggs.push_back(egg);
}

// Works in steps of 4 s, and nest_deficit_secs grows by the same 4 so that it measures real time.
// Changing the interval means changing both numbers.
static void check_population(World& w, float dt) {
    w.population_check_secs -= dt;
    if (w.population_check_secs > 0.0f || w.dino_count() == 0) return;
    w.population_check_secs = 4.0f;
    for (std::size_t slot = 0; slot < SPECIES_COUNT; ++slot) {
        const Species s = POPULATION_ORDER[slot];
        const std::uint64_t n = population_plan(w.dino_count(), s);
        // Reaching the plan wipes the deficit, so a later gap starts its wait from zero.
        if (present(w, s) >= n) {
            w.nest_deficit_secs[slot] = 0.0f;
            continue;
        }
        w.nest_deficit_secs[slot] += 4.0f;
        bool laid = false;
        for (Dino& d : w.dinos) {
            if (d.species != s || d.growth < 0.75f || d.lay_cooldown > 0.0f || d.state == Carried || !(d.health > 0.0f))
                continue;
            // The cooldown starts even if this one turns out too hungry to lay. The loop then
            // ends, so one candidate per species is tried at a check, and the next check passes on
            // to another.
            d.lay_cooldown = 150.0f;
            if (d.hunger < 0.8f) {
                const Dino parent = d;
                lay_from_parent(w, parent);
                w.nest_deficit_secs[slot] = 0.0f;
                laid = true;
            }
            break;
        }
        // The fallback when no parent has laid: the deficit passes 70 at the 18th check in a row,
        // at 72 s. It lets a species return even when none of it is left.
        if (!laid && w.nest_deficit_secs[slot] > 70.0f) {
            w.nest_deficit_secs[slot] = 0.0f;
            w.place_egg(s, 25.0f + 20.0f * w.common.rng.next_f32());
        }
    }
}

// --- the dinosaur pass ---------------------------------------------------------------------

static void run_passer(World& w, Dino& d, float dt) {
    // A passer crosses at its own speed and is held to the ground line, without regard to window
    // tops or the ranges other dinosaurs keep to.
    d.x += dt * d.facing * d.pass_speed;
    if (std::fabs(w.common.ground_y - d.y) > 1.0f) {
        // Closes a share of the gap each frame, at most the whole of it. One that is below the
        // ground line also climbs 60 a second, and within 1 of the line it snaps to it.
        d.y += (w.common.ground_y - d.y) * std::min(9.0f * dt, 1.0f);
        if (w.common.ground_y < d.y) d.y -= 60.0f * dt;
    } else {
        d.y = w.common.ground_y;
    }
    d.gait += 13.0 * dt;
    d.state = Run;
    d.fear_secs = 0.0f;
    w.screen_shake = std::max(w.screen_shake, 0.14f);
    const float scale = size_scale(d.growth);
    // The chance scales with dt, so the amount of dust doesn't depend on the frame rate: a grown
    // passer raises about 19 puffs a second.
    if (w.common.rng.next_f32() < std::sqrt(scale) * 24.0f * dt && w.particles.size() < w.particle_cap()) {
        const float vx = -d.facing * (20.0f + 70.0f * w.common.rng.next_f32()), vy = -(5.0f + 25.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Dust, d.x - 0.3f * d.facing * body_length(d.growth, d.species), d.y - 1.0f, vx,
                        vy, 1.4f, 3.0f + 3.0f * scale);
    }
    if (d.species == Species::TRex && d.roar_secs <= 0.0f && w.common.rng.next_f32() < 0.9f * dt) d.roar_secs = 1.0f;
    // Leaving is marked by zero health instead of an erase, because the pass is still walking
    // through the list. update_creatures removes it afterwards.
    if ((d.facing > 0.0f && d.x > w.common.width + 220.0f) || (d.facing < 0.0f && d.x < -220.0f)) d.health = 0.0f;
}

// Cramped on its stretch [lo, hi] of s (a grown Longneck on any window top): it hops over to
// another window top with room. True when it hopped.
static bool hop_when_cramped(World& w, Dino& d, const Surface& s, float lo, float hi, float length) {
    const bool grown_longneck = d.species == Species::Longneck && d.growth > 0.5f;
    // Used for the present stretch and again for the target, so that a dinosaur doesn't hop to a
    // place it would want to leave at once. A body of length 100 needs a stretch of at least 105.
    auto cramped_on = [&](const Surface& on, float width) {
        if (d.species == Species::Pteranodon) return false;
        if (grown_longneck && on.id != GROUND_ID) return true;
        return width < 1.05f * length;
    };
    if (!cramped_on(s, hi - lo) || !(d.jump_cooldown <= 0.0f)) return false;
    const std::uint64_t own = d.surface;
    const float x = d.x;
    const auto place = tx::random_ledge_point(std::span<const Surface>(w.common.surfaces), w.common.rng, 6.0f, 0.0f,
                                              [&](const Surface& c) {
                                                  return is_window_id(c.id) && c.id != own &&
                                                         std::fabs(c.x + c.w / 2.0f - x) <= 900.0f;
                                              });
    if (place) {
        const Surface* to = w.find_surface(place->surface);
        const auto to_span = to != nullptr ? span_holding(*to, place->x, 0.0f) : std::nullopt;
        if (to_span && !cramped_on(*to, to_span->x1 - to_span->x0)) {
            // The chosen point settles whether to hop and to which side, but isn't stored as a
            // goal. The hop itself is an ordinary fall with a small push up.
            d.vx = place->x >= d.x ? 60.0f : -60.0f;
            d.vy = -80.0f;
            d.left_surface = d.surface;
            d.state = Airborne;
            d.jump_cooldown = 1.0f;
            d.no_catch_secs = 0.15f;
            return true;
        }
    }
    return false;
}

// While the meteor comes, everyone not fighting back stands and watches it, and the big
// hunters roar at it once. True while it watches.
static bool watch_meteor(World& w, Dino& d) {
    if (w.meteor_state == MeteorState::Incoming || w.meteor_state == MeteorState::Dive) {
        if (d.intent != Intent::FightBack) {
            float b = 0.0f;
            if (w.meteor_state == MeteorState::Incoming) {
                // b is the share of the approach covered: 0.03 to 0.23 while incoming, then 0.23
                // to 1 in the dive, speeding up with the square. The two parts meet at 0.23, so
                // the gaze doesn't jump when the phase changes.
                b = 0.03f + 0.2f * w.phase_secs / INCOMING_SECS;
            } else {
                const float c = tx::clamp01(w.phase_secs / DIVE_SECS);
                b = 0.23f + 0.77f * c * c;
            }
            // The path watched starts 520 to the side, towards the middle of the screen. With a
            // width of 1920 and meteor_x 1400 it starts at 880; halfway through the dive b is
            // 0.4225 and the dinosaurs look at about 1100.
            const float a = w.meteor_x > w.common.width / 2.0f ? w.meteor_x - 520.0f : w.meteor_x + 520.0f;
            const float at = a + b * (w.meteor_x - a);
            // Within 8 of the point the facing is left alone, so a dinosaur right beneath doesn't
            // keep flipping.
            if (std::fabs(at - d.x) > 8.0f) d.facing = at < d.x ? -1.0f : 1.0f;
            // Renewed on each frame of the approach, so the watching lasts 0.6 s beyond it.
            // Clearing the fear keeps flight from starting meanwhile, and sleepers are roused as
            // well.
            d.state = Alert;
            d.state_secs = 0.6f;
            d.fear_secs = 0.0f;
            d.intent = Intent::None;
            d.think_secs = std::max(d.think_secs, 0.5f);
            if ((d.species == Species::TRex || d.species == Species::Raptor) && !d.meteor_roared && w.meteor_secs > 14.0f) {
                d.roar_secs = 1.4f;
                d.meteor_roared = true;
            }
            return true;
        }
    } else {
        d.meteor_roared = false;
    }
    return false;

}

// The ground rules for one dinosaur standing on a surface.
static void ground_rules(World& w, Dino& d, std::span<const DinoView> views, bool busy, float dt) {
    if (d.state == Hatch && d.state_secs <= 0.0f) {
        d.state = Idle;
        d.state_secs = 0.8f;
    }
    Surface* s = w.find_surface(d.surface);
    // The offset, not x, is looked up, so a dinosaur rides along when its window moves. Without an
    // uncovered stretch under it, it starts to fall from rest and may be caught at once.
    const std::optional<Span> span =
        s != nullptr && s->seen ? span_holding(*s, s->x + d.offset, 1.0f) : std::nullopt;
    if (!span) {
        d.state = Airborne;
        d.vx = 0.0f;
        d.vy = 0.0f;
        d.no_catch_secs = 0.0f;
        return;
    }
    d.x = s->x + d.offset;
    d.y = s->y;
    const float lo = span->x0, hi = span->x1;
    const float rmin = range_min(d.growth, d.species, lo, hi), rmax = range_max(d.growth, d.species, lo, hi);
    const float length = body_length(d.growth, d.species);

    // Shove.
    if (std::fabs(d.shove) > 3.0f) {
        move_within(d, d.x + d.shove * dt, rmin, rmax);
        // The push fades exponentially, so a shove of 300 carries the dinosaur about 60 in total.
        // Below 3 it is dropped to zero.
        d.shove *= std::exp(-5.0f * dt);
        if (w.common.rng.next_f32() < 18.0f * dt && w.particles.size() < w.particle_cap()) {
            const float from = d.shove > 0.0f ? -8.0f : 8.0f;
            w.push_particle(ParticleKind::Dust, d.x + from, d.y - 1.0f, -0.2f * d.shove, -10.0f, 0.7f, 2.6f);
        }
    } else {
        d.shove = 0.0f;
    }

    // Back into the walkable range.
    if (d.state != Asleep && (d.x < rmin - 0.5f || d.x > rmax + 0.5f)) {
        const float goal = tx::clampf(d.x, rmin, rmax);
        const float step = std::min(80.0f * dt, std::fabs(goal - d.x));
        const float nx = d.x + (goal > d.x ? step : -step);
        d.offset += nx - d.x;
        d.x = nx;
    }

    if (hop_when_cramped(w, d, *s, lo, hi, length)) return;

    // A fast window throws off everyone awake.
    if (tx::length(s->velocity) > 900.0f && d.state != Asleep) {
        d.state = Airborne;
        d.vx = 0.4f * s->velocity.x;
        d.vy = -120.0f;
        d.no_catch_secs = 0.0f;
        return;
    }

    // Personal space.
    if ((d.intent != Intent::Hunt && d.intent != Intent::FeedCarcass && d.intent != Intent::FightBack) &&
        is_one_of(d.state, {Idle, Graze, Roar, Recoil, Hatch, Alert})) {
        // The views were taken before the pass, so neighbours are judged by where they stood then,
        // whatever the order of update. Lengths 100 and 60 call for a gap of 64. Movers and the
        // carried are ignored.
        for (const DinoView& v : views) {
            if (v.id == d.id || v.surface != d.surface || is_one_of(v.state, {Walk, Run, Airborne, DinoState::Climb, Fly, Perch, Carried}))
                continue;
            const float gap = d.x - v.x;
            if (!(std::fabs(gap) < 0.4f * (length + v.length))) continue;
            // Nearly on the same spot the side can't be told from the gap, so the dinosaur moves
            // the way it faces.
            const float away = std::fabs(gap) < 1.0f ? d.facing : (gap > 0.0f ? 1.0f : -1.0f);
            move_within(d, d.x + away * 26.0f * dt, rmin, rmax);
        }
    }

    // Comes after the rules for riding, shoves and falling, so those still act on a watcher, and
    // before fear and behaviour, which are skipped.
    if (watch_meteor(w, d)) return;

    if (d.fear_secs <= 0.0f) d.fright_secs = 0.0f;

    // Fighting back overrides fear. Any other frightened dinosaur skips the timeouts and the
    // behaviour and goes to flee below.
    if (d.fear_secs <= 0.0f || d.intent == Intent::FightBack) {
        // State timeouts.
        switch (d.state) {
        case Asleep: {
            // At night sleep lasts until its time is up. By day it also ends early once the user
            // has been active within 600 s and energy is above 0.8.
            const bool sleeps_on = night_factor(w.common.inputs.hour) > 0.5f ? d.state_secs > 0.0f
                                                     : d.state_secs > 0.0f && (w.common.inputs.idle_secs > 600.0f || d.energy <= 0.8f);
            if (!sleeps_on) {
                d.state = Idle;
                d.state_secs = 0.8f;
            }
            return;
        }
        case Roar:
        case Bite:
        case Recoil:
        case Alert:
            if (d.state_secs <= 0.0f) {
                d.state = Idle;
                d.state_secs = 0.3f;
                return;
            }
            // Roar, Recoil and Alert stand still until their time is up, while a bite goes on to
            // behave.
            if (d.state != Bite) return;
            break;
        case Charge:
            if (d.state_secs <= 0.0f) {
                d.state = Idle;
                d.state_secs = 0.3f;
            }
            break;
        // The fear is gone, or the dinosaur has turned to fight, so it stops running and drops its
        // intent before behaviour resumes.
        case Flee:
            d.state = Idle;
            d.state_secs = 1.0f;
            d.intent = Intent::None;
            break;
        case Idle:
        case Walk:
        case Run:
        case Graze:
        case Feed:
        case Airborne:
        case DinoState::Climb:
        case Fly:
        case Perch:
        case Hatch:
        case Carried: break;
        }
        // Placed after the timeouts, so sleepers and those standing in a roar, recoil or alert
        // aren't swept along. The rest of these two species run instead of behaving.
        if (w.stampede_secs > 0.0f && (d.species == Species::Longneck || d.species == Species::Triceratops)) {
            d.facing = w.stampede_dir;
            move_within(d, d.x + w.stampede_dir * run_speed(d) * dt, rmin, rmax);
            d.state = Run;
            if (w.common.rng.next_f32() < 5.0f * dt && w.particles.size() < w.particle_cap())
                w.push_particle(ParticleKind::Dust, d.x - 14.0f * w.stampede_dir, d.y - 2.0f, -20.0f * w.stampede_dir,
                                -8.0f, 0.9f, 2.6f);
            return;
        }
        w.behave(d, lo, hi, views, busy, dt);
        return;
    }
    w.flee(d, d.surface, lo, hi, views, dt);
}

// Runs one dinosaur for one frame. The starting surface and offset are kept so that the end of the
// function can measure how far it moved along the surface.
static void dino_pass(World& w, Dino& d, bool busy, float dt) {
    const std::uint64_t start_surface = d.surface;
    const float start_offset = d.offset;
    for (const Alarm& a : w.scratch.alarms_in_use) {
        // An alarm refreshes fear that has dropped below 1.5 s. Above that it is ignored, so the
        // threat doesn't jump between several hunters on each frame.
        if (a.prey != d.id || !(d.fear_secs < 1.5f)) continue;
        d.fear_secs = 2.5f;
        d.threat = {a.from_x, d.y};
    }
    d.gait += 8.0 * dt;
    // These two timers run below zero and are tested with <= 0, while the ones that follow stop at
    // zero.
    d.state_secs -= dt;
    d.think_secs -= dt;
    d.attack_cooldown = std::max(d.attack_cooldown - dt, 0.0f);
    d.fear_secs = std::max(d.fear_secs - dt, 0.0f);
    d.jump_cooldown = std::max(d.jump_cooldown - dt, 0.0f);
    d.strike_secs = std::max(d.strike_secs - dt, 0.0f);
    d.alert = ease(d.alert, d.state == Roar || d.state == Alert ? 1.0f : 0.0f, std::min(4.0f * dt, 1.0f));
    d.neck = ease(d.neck, d.state == Graze ? d.neck_target : 1.0f, std::min(2.0f * dt, 1.0f));
    if (d.health > 0.0f) {
        // The order of the cases decides who moves the dinosaur: the hand first, then passing,
        // then a fight, then the species' or state's own motion. A released one becomes airborne
        // and falls from where it was let go.
        if (w.common.hold.holds(Held::Dino, d.id)) {
            d.state = Carried;
            d.gait += 6.0 * dt;
        } else {
            if (d.state == Carried) d.state = Airborne;
            if (d.passing) {
                run_passer(w, d, dt);
            } else {
                d.limp_secs = std::max(d.limp_secs - dt, 0.0f);
                if (d.in_fight) d.gait += 6.0 * dt;
                else if (d.species == Species::Pteranodon) w.pteranodon_flight(d, dt);
                else if (d.state == Airborne) w.airborne_motion(d, dt);
                else if (d.state == DinoState::Climb) w.climb_motion(d, dt);
                else ground_rules(w, d, w.scratch.views, busy, dt);
            }
        }
    }
    // Glide: the motion along the surface eased, so that steps and pushes do not jitter.
    if (!d.passing && !d.in_fight && dt > 0.0f && d.surface == start_surface &&
        !is_one_of(d.state, {Airborne, DinoState::Climb, Carried})) {
        // Measured on the offset, so the window's own movement doesn't count. From rest at 60
        // frames a second, a walk of 120 a second gives a glide of about 18 in the first frame.
        const float v = (d.offset - start_offset) / dt;
        if (std::fabs(v) < 800.0f) {
            d.glide += (v - d.glide) * (1.0f - std::exp(-10.0f * dt));
            const float placed = start_offset + dt * d.glide;
            d.x += placed - d.offset;
            d.offset = placed;
        } else {
            // So large a step is taken as a jump: the position stands as it is and the easing
            // starts afresh.
            d.glide = 0.0f;
        }
    }
}

// --- separation, poses, eggs, carcasses and food -------------------------------------------

static void separate(World& w, float dt) {
    // Pushes are summed over the pairs first and applied afterwards, so each pair is judged from
    // the same positions. They are kept by index, so dinos mustn't change size in between.
    const std::size_t n = w.dinos.size();
    w.scratch.pushes.assign(n, 0.0f);
    w.scratch.lengths.clear();
    for (const Dino& d : w.dinos) w.scratch.lengths.push_back(body_length(d.growth, d.species));
    auto takes_part = [](const Dino& d) {
        return d.health > 0.0f && !d.passing && d.species != Species::Pteranodon &&
               !is_one_of(d.state, {Walk, Run, Airborne, DinoState::Climb, Hatch, Carried});
    };
    auto aims_at = [](const Dino& d, const Dino& o) {
        return (d.intent == Intent::Hunt || d.intent == Intent::FightBack) && d.target == o.id;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Dino& a = w.dinos[i];
        if (!takes_part(a)) continue;
        const float la = w.scratch.lengths[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const Dino& b = w.dinos[j];
            if (b.surface != a.surface || !takes_part(b)) continue;
            // A hunter and its target may come much closer than others, or it could be pushed out
            // of reach of its prey.
            const float f = aims_at(a, b) || aims_at(b, a) ? 0.2f : 0.45f;
            const float allowed = f * (la + w.scratch.lengths[j]);
            const float gap = b.x - a.x;
            if (!(std::fabs(gap) < allowed)) continue;
            // With lengths 100 and 60 the pair wants 72 apart. At a gap of 60 and 60 frames a
            // second, 7 * dt of the missing 12 is 1.4, which the cap cuts to about 0.67.
            const float push = std::min(std::min(7.0f * dt, 1.0f) * (allowed - std::fabs(gap)), 40.0f * dt);
            // When two stand on one spot the ids settle the direction, so they part steadily
            // instead of swapping sides.
            const float dir = std::fabs(gap) < 0.5f ? (a.id < b.id ? 1.0f : -1.0f) : (gap > 0.0f ? 1.0f : -1.0f);
            const bool still_a = a.state == Feed || a.state == Asleep, still_b = b.state == Feed || b.state == Asleep;
            float share_a = 0.5f, share_b = 0.5f;
            // One that feeds or sleeps stays put and the other gives way in full. If both are
            // still, they share the push.
            if (still_a && !still_b) share_a = 0.0f, share_b = 1.0f;
            if (still_b && !still_a) share_a = 1.0f, share_b = 0.0f;
            w.scratch.pushes[i] -= share_a * push * dir;
            w.scratch.pushes[j] += share_b * push * dir;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!(std::fabs(w.scratch.pushes[i]) >= 0.001f)) continue;
        Dino& d = w.dinos[i];
        const Surface* s = w.find_surface(d.surface);
        const auto span = s != nullptr ? span_holding(*s, d.x, 1.0f) : std::nullopt;
        if (!span) continue;
        move_within(d, d.x + w.scratch.pushes[i], range_min(d.growth, d.species, span->x0, span->x1),
                    range_max(d.growth, d.species, span->x0, span->x1));
    }
}

// The factors 1 - exp(-rate * dt) make the easing take the same time at any frame rate.
static void ease_poses(World& w, float dt) {
    const float turn = 1.0f - std::exp(-13.0f * dt), lean = 1.0f - std::exp(-9.0f * dt);
    const float k = 1.0f - std::exp(-14.0f * dt);
    for (Dino& d : w.dinos) {
        const Pose target = pose_for_state(d, w.common.clock);
        d.facing_smooth += (d.facing - d.facing_smooth) * turn;
        const float tilt = d.climb || d.state == DinoState::Climb ? d.facing * tx::HALF_PI : 0.0f;
        d.tilt += (tilt - d.tilt) * lean;
        if (d.posed) {
            Pose& p = d.pose;
            p.stride = ease(p.stride, target.stride, k);
            p.lift = ease(p.lift, target.lift, k);
            // Phase is copied because it wraps from 4 pi back to 0; easing across that jump would
            // run the legs backwards.
            p.phase = target.phase;
            p.bob = ease(p.bob, target.bob, k);
            p.breath = ease(p.breath, target.breath, k);
            p.head = ease(p.head, target.head, k);
            p.jaw = ease(p.jaw, target.jaw, k);
            p.crouch = ease(p.crouch, target.crouch, k);
            p.reach = ease(p.reach, target.reach, k);
            p.lunge = ease(p.lunge, target.lunge, k);
            p.sleep = ease(p.sleep, target.sleep, k);
            p.asleep = target.asleep;
            p.dangling = target.dangling;
        } else {
            // A dinosaur not posed before takes its pose directly, so it doesn't unfold from the
            // default one.
            d.pose = target;
            d.posed = true;
        }
        d.appear = std::min(d.appear + dt / 0.45f, 1.0f);
        d.squash = std::max(d.squash - dt, 0.0f);
    }
}

// Appends to dinos, which may move the whole list, so no reference to a dinosaur may be held
// across the call. The egg must likewise be a copy that outlives its place in the list.
static void hatch_egg(World& w, const Egg& e) {
    Dino d;
    d.id = w.next_dino_id++;
    d.species = e.species;
    d.growth = 0.0f;
    d.surface = e.surface;
    d.offset = e.offset;
    d.x = e.x;
    d.y = e.y;
    d.state_secs = 1.2f;
    // A Pteranodon starts on a perch where the egg lay, as its motion goes through
    // pteranodon_flight and not through the ground rules that end the Hatch state.
    if (e.species == Species::Pteranodon) {
        d.state = Perch;
        d.perch = Spot{e.surface, e.offset};
    } else {
        d.state = Hatch;
    }
    d.facing = w.common.rng.side();
    d.facing_smooth = d.facing;
    d.hunger = 0.5f;
    d.energy = 0.9f;
    d.lay_cooldown = 80.0f;
    d.appear = 0.3f;
    w.dinos.push_back(d);
    w.hatched += 1;
    for (int i = 0; i < 6 && w.particles.size() < w.particle_cap(); ++i) {
        const float vx = -50.0f + 100.0f * w.common.rng.next_f32(), vy = -(30.0f + 60.0f * w.common.rng.next_f32());
        const float variant = 100.0f * w.common.rng.next_f32();
        w.push_particle(ParticleKind::Shell, e.x, e.y - 6.0f, vx, vy, 1.2f, 1.4f, variant);
    }
    w.push_particle(ParticleKind::Glow, e.x, e.y - 6.0f, 0.0f, 0.0f, 0.25f, 14.0f);
}

static void keep_eggs(World& w, float dt) {
    for (Egg& e : w.eggs) {
        e.age += dt;
        e.hatch_secs -= dt;
        // The wobble builds over the last 9 s: with 4.5 s left it is 0.5.
        e.wobble = e.hatch_secs < 9.0f ? tx::clamp01((9.0f - e.hatch_secs) / 9.0f) : 0.0f;
    }
    auto lies = [&](const Egg& e) -> const Surface* {
        const Surface* s = w.find_surface(e.surface);
        return s != nullptr && s->seen && s->spans_contain(s->x + e.offset) ? s : nullptr;
    };
    for (Egg& e : w.eggs) {
        if (const Surface* s = lies(e)) {
            e.x = s->x + e.offset;
            e.y = s->y;
        }
    }
    // Goes backwards so that an erase doesn't shift eggs still to be looked at. Hatching comes
    // before the loss check, so an egg that is due hatches even if its place has just been
    // covered.
    for (std::size_t i = w.eggs.size(); i-- > 0;) {
        if (w.eggs[i].hatch_secs > 0.0f) continue;
        const Egg e = w.eggs[i];
        w.eggs.erase(w.eggs.begin() + static_cast<std::ptrdiff_t>(i));
        hatch_egg(w, e);
    }
    // Lost: nowhere to lie (a covered or vanished window top) before it was due.
    std::erase_if(w.eggs, [&](const Egg& e) { return lies(e) == nullptr; });
}

static void keep_carcasses(World& w, float dt) {
    std::erase_if(w.carcasses, [&](Carcass& c) {
        c.age += dt;
        const Surface* s = w.find_surface(c.surface);
        const bool lies = s != nullptr && s->seen && s->spans_contain(s->x + c.offset);
        if (lies) {
            c.x = s->x + c.offset;
            c.y = s->y;
        }
        // Meat spoils by 0.6 over the full 150 s. Running out of meat doesn't remove the carcass;
        // age or a lost resting place does.
        c.meat = std::max(c.meat - 0.004f * dt, 0.0f);
        return !(c.age < 150.0f) || !lies;
    });
}

static void keep_food(World& w, float dt) {
    for (Food& f : w.food) {
        // Landed food rides its window. When the place goes, it falls again from its last
        // position, from rest because landing cleared its speed.
        if (f.landed) {
            const Surface* s = w.find_surface(f.surface_id);
            if (s != nullptr && s->seen && s->spans_contain(s->x + f.offset)) {
                f.x = s->x + f.offset;
                f.y = s->y;
                continue;
            }
            f.landed = false;
        }
        // The fall speed tops out at 500 after about 0.83 s.
        f.vy = std::min(f.vy + 600.0f * dt, 500.0f);
        const float old_y = f.y;
        f.y += f.vy * dt;
        // Checks the path from the old height to the new one, so a fast fall can't skip over a
        // window top between two frames.
        if (const Surface* s = tx::crossed_surface(std::span<const Surface>(w.common.surfaces), f.x, old_y, f.y, 0.0f,
                                                   tx::CrossRule::Topmost)) {
            f.landed = true;
            f.surface_id = s->id;
            f.offset = f.x - s->x;
            f.y = s->y;
            f.vy = 0.0f;
        }
    }
    std::erase_if(w.food, [&](const Food& f) { return !(f.amount > 0.0f) || !(f.y < w.common.height + 20.0f); });
}

// Order matters here: blows land before the views are taken, the views before the pass, and the
// poses come once states and positions are settled. Growth runs on its own grow_dt, apart from the
// dt of motion.
void World::update_creatures(float dt, float grow_dt) {
    first_population(*this);
    follow_count_change(*this);
    if (dino_count() == 0) {
        if (!dinos.empty()) common.hold.clear();
        dinos.clear();
        eggs.clear();
        // Lets first_population fill the world anew once the count is raised above zero again.
        populated = false;
    }
    stampede_secs = std::max(stampede_secs - dt, 0.0f);

    // Upkeep.
    for (Dino& d : dinos) {
        const SpeciesTraits& t = traits(d.species);
        d.growth = std::min(d.growth + grow_dt / t.growth_secs, 1.0f);
        d.hunger = std::min(d.hunger + dt * t.hunger_rate, 1.0f);
        // Sleep restores 0.16 a second and waking costs 0.008, so full energy lasts 125 s and an
        // empty store refills in about 6 s.
        d.energy = tx::clamp01(d.energy + dt * 4.0f * (d.state == Asleep ? 0.04f : -0.002f));
        d.since_hurt = tx::count_up(d.since_hurt, dt);
        d.roar_secs = std::max(d.roar_secs - dt, 0.0f);
        d.lay_cooldown -= dt;
        // Healing leaves out zero health, so the dead stay dead.
        if (d.health > 0.0f && d.health < 1.0f) d.health = std::min(d.health + 0.01f * dt, 1.0f);
    }

    check_population(*this, dt);
    if (fight.phase != FightPhase::None) advance_fight(dt);

    // Blows.
    scratch.hits_in_use.clear();
    // The swap empties the pending list before the blows are applied, so one queued meanwhile
    // waits for the next update and the list being walked doesn't change. The alarms below work
    // the same way.
    std::swap(scratch.hits_in_use, pending_hits);
    for (const Hit& h : scratch.hits_in_use) apply_hit(h);
    scratch.hits_in_use.clear();

    // Views.
    scratch.views.clear();
    for (const Dino& d : dinos) {
        if (d.passing) continue;
        DinoView v;
        v.surface = d.surface;
        v.span = {d.x - 1.0f, d.x + 1.0f};
        if (const Surface* s = find_surface(d.surface); s != nullptr && s->seen)
            if (const auto sp = span_holding(*s, d.x, 1.0f)) v.span = *sp;
        v.id = d.id;
        v.growth = d.growth;
        v.x = d.x;
        v.y = d.y;
        v.health = d.health;
        v.length = body_length(d.growth, d.species);
        v.state = d.state;
        v.species = d.species;
        scratch.views.push_back(v);
    }

    // The pass: each dinosaur acts on itself and queues what it does to others.
    scratch.alarms_in_use.clear();
    std::swap(scratch.alarms_in_use, pending_alarms);
    const bool busy = user_busy();
    // dino_pass holds a reference into dinos, so nothing it calls may add or remove a dinosaur.
    for (std::size_t i = 0; i < dinos.size(); ++i) dino_pass(*this, dinos[i], busy, dt);
    scratch.alarms_in_use.clear();

    // Only passers are cleared here. It must precede separate, whose pushes go by index.
    for (std::size_t i = dinos.size(); i-- > 0;)
        if (dinos[i].passing && !(dinos[i].health > 0.0f)) erase_dino(*this, i);
    if (dinos.size() >= 2) separate(*this, dt);
    // Counted down before handle_encounter, so a pair whose time has just run out is already off
    // the list when it looks.
    for (MetPair& m : pair_cooldowns) m.secs -= dt;
    std::erase_if(pair_cooldowns, [](const MetPair& m) { return !(m.secs > 0.0f); });
    if (dinos.size() >= 2) handle_encounter();
    ease_poses(*this, dt);
    // Follows the posing, so a new hatchling gets its first pose in the next update.
    keep_eggs(*this, dt);
    keep_carcasses(*this, dt);
    keep_food(*this, dt);
}

}  // namespace fernith
