// The era: the planned mix of species for the dinosaur count, the eggs of a new era, the reset
// of "New era (start over)", and the placement of new dinosaurs and eggs on the ledges.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

// How many of one species belong in a population of `count`. It is worked out afresh for each
// call, and the shares of the five species add up to `count`.
std::uint64_t population_plan(std::uint8_t count, Species species) {
    if (count == 0) return 0;
    if (count <= 5) {
        // One each of the first `count` of Triceratops, T. rex, Raptor, Longneck, Pteranodon.
        static constexpr Species FIRST[] = {Species::Triceratops, Species::TRex, Species::Raptor, Species::Longneck,
                                            Species::Pteranodon};
        // With a count of 2, Triceratops and T. rex get one each and the others 0.
        for (std::uint8_t i = 0; i < count; ++i)
            if (FIRST[i] == species) return 1;
        return 0;
    }
    // Every species starts with one; the rest by largest remainder of the ninths 1, 1, 2, 2, 3
    // (species 0 to 4), ties in population order.
    const int extra = count - 5;
    // For a count of 8, extra is 3 and the quotas are 1/3, 1/3, 2/3, 2/3 and 1. The whole parts
    // give one to species 4, and the two left over go to species 2 and 3.
    static constexpr float NINTHS[SPECIES_COUNT] = {1.0f, 1.0f, 2.0f, 2.0f, 3.0f};
    std::array<std::uint64_t, SPECIES_COUNT> whole{};
    std::array<float, SPECIES_COUNT> rest{};
    std::uint64_t given = 0;
    for (std::size_t s = 0; s < SPECIES_COUNT; ++s) {
        const float quota = static_cast<float>(extra) * NINTHS[s] / 9.0f;
        const float f = std::floor(quota);
        whole[s] = tx::saturate_cast<std::uint64_t>(f);
        rest[s] = quota - f;
        given += whole[s];
    }
    std::array<bool, SPECIES_COUNT> bonus{};
    // The subtraction is unsigned, so given is capped at extra to keep it from wrapping round to a
    // huge count.
    for (std::uint64_t left = static_cast<std::uint64_t>(extra) - std::min<std::uint64_t>(given, extra); left > 0;
         --left) {
        std::optional<Species> best;
        for (const Species s : POPULATION_ORDER) {
            const std::size_t i = species_index(s);
            if (bonus[i]) continue;
            // A strict comparison leaves a tie with the species that comes earlier in
            // POPULATION_ORDER.
            if (!best || rest[i] > rest[species_index(*best)]) best = s;
        }
        if (!best) break;
        bonus[species_index(*best)] = true;
    }
    const std::size_t i = species_index(species);
    return 1 + whole[i] + (bonus[i] ? 1 : 0);
}

void World::queue_new_era() {
    era_queue.clear();
    for (const Species s : POPULATION_ORDER) {
        // A species whose plan is 0 still gets one entry, so a small dinosaur count can queue more
        // than it asks for.
        const std::uint64_t n = std::max<std::uint64_t>(population_plan(dino_count(), s), 1);
        for (std::uint64_t k = 0; k < n; ++k) era_queue.push_back(s);
    }
    if (dino_count() >= 6) {
        era_queue.push_back(Species::Raptor);
        era_queue.push_back(Species::Triceratops);
    }
    // A Fisher-Yates shuffle from the back: slot i - 1 swaps with a drawn slot, possibly itself.
    // It stops at 2, so a queue of one or none is left alone.
    for (std::size_t i = era_queue.size(); i >= 2; --i) {
        const std::size_t j = common.rng.index(i);
        std::swap(era_queue[i - 1], era_queue[j]);
    }
    arrival_secs = 0.5f;
}

// Empties the world and queues the next population. The fight is not reset here: the old ids find
// no dinosaur any more, so advance_fight abandons it.
void World::new_era() {
    // This must run while the dinosaurs still exist. carcasses is cleared further down, so nothing
    // this adds to it lasts into the new era.
    for (const Dino& d : dinos) leave_carcass(d, true);
    dinos.clear();
    eggs.clear();
    food.clear();
    carcasses.clear();
    // What was held may have been removed just above, so the hold must not keep its id.
    common.hold.clear();
    stampede_secs = 0.0f;
    for (Surface& s : common.surfaces) {
        s.plants.clear();
        s.scorch = 0.0f;
    }
    meteor_state = MeteorState::Repopulate;
    phase_secs = 0.0f;
    since_impact = -1.0f;
    darkness = 0.0f;
    blast_radius = 0.0f;
    queue_new_era();
}

// Eggs count as dinosaurs, while the dead and those passing do not. spawn_dino and place_egg
// compare this sum with the limit.
std::size_t World::population() const {
    std::size_t n = eggs.size();
    for (const Dino& d : dinos) n += d.health > 0.0f && !d.passing ? 1 : 0;
    return n;
}

// Fills the gap with the last dinosaur, so the order changes, and any index, pointer or reference
// to either of the two is stale afterwards.
void World::remove_dino_swap(std::size_t index) {
    if (index >= dinos.size()) return;
    // Tested before the move, while the slot still has the id of the one to be removed.
    if (common.hold.holds(Held::Dino, dinos[index].id)) common.hold.clear();
    if (index + 1 != dinos.size()) dinos[index] = std::move(dinos.back());
    dinos.pop_back();
}

// Tries up to 12 random points and returns the first that fits, so nullopt can also mean bad luck
// and not a full world.
std::optional<Spot> World::find_spawn_spot(Species species, float growth) {
    const bool big_walker = species == Species::Longneck ||
                            ((species == Species::TRex || species == Species::Triceratops) && growth > 0.6f);
    const bool grown_longneck = species == Species::Longneck && growth > 0.5f;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // The draw is made only for big walkers, who look at the ground alone in about 80% of
        // their attempts; for others the random sequence does not move here.
        const bool ground_only = big_walker && common.rng.next_f32() < 0.8f;
        const auto p = pick_ledge_point([&](const Surface& s) { return !ground_only || s.id == GROUND_ID; });
        if (!p) continue;
        const Surface* s = find_surface(p->surface);
        if (s == nullptr) continue;
        const auto span = span_holding(*s, p->x, 1.0f);
        if (!span) continue;
        // A Pteranodon needs no room to walk, so it skips the width test. For the others the span
        // must be 5% longer than the body.
        if (species != Species::Pteranodon) {
            if (grown_longneck && s->id != GROUND_ID) continue;
            if (span->x1 - span->x0 < 1.05f * body_length(growth, species)) continue;
        }
        // Only dinosaurs are checked here, at 50 DIP along the same surface. place_egg keeps eggs
        // apart itself.
        const bool crowded = std::any_of(dinos.begin(), dinos.end(), [&](const Dino& d) {
            return !d.passing && d.surface == p->surface && std::fabs(d.offset - p->offset) < 50.0f;
        });
        if (crowded) continue;
        return Spot{p->surface, p->offset};
    }
    return std::nullopt;
}

bool World::spawn_dino(Species species, float growth) {
    if (population() >= MAX_DINOS_AND_EGGS) return false;
    const auto spot = find_spawn_spot(species, growth);
    if (!spot) return false;
    const auto at = surface_point(common.surfaces, spot->surface, spot->offset);
    if (!at) return false;
    Dino d;
    // The id is taken after the last check that can fail, so a failed spawn uses none.
    d.id = next_dino_id++;
    d.species = species;
    d.growth = growth;
    d.surface = spot->surface;
    d.offset = spot->offset;
    d.x = at->x;
    d.y = at->y;
    d.state = DinoState::Idle;
    d.state_secs = 1.0f;
    d.facing = common.rng.side();
    d.facing_smooth = d.facing;
    // Random starts, hunger 0.1 to 0.4, energy 0.6 to 1.0 and 80 to 200 seconds before laying,
    // keep dinosaurs that arrive together from acting in step.
    d.hunger = 0.1f + 0.3f * common.rng.next_f32();
    d.energy = 0.6f + 0.4f * common.rng.next_f32();
    d.lay_cooldown = 80.0f + 120.0f * common.rng.next_f32();
    if (species == Species::Pteranodon) {
        d.state = DinoState::Perch;
        d.state_secs = 3.0f + 9.0f * common.rng.next_f32();
        d.perch = *spot;
    }
    dinos.push_back(d);
    return true;
}

bool World::place_egg(Species species, float hatch_secs) {
    if (population() >= MAX_DINOS_AND_EGGS) return false;
    // Growth 0 asks only for the room of a hatchling, so even a Longneck egg may lie on a ledge.
    const auto spot = find_spawn_spot(species, 0.0f);
    if (!spot) return false;
    const float phase = 100.0f * common.rng.next_f32();
    const auto at = surface_point(common.surfaces, spot->surface, spot->offset);
    if (!at) return false;
    // An egg within 36 DIP fails the whole call without a second spot being tried; the caller has
    // to ask again.
    for (const Egg& e : eggs)
        if (e.surface == spot->surface && std::fabs(e.offset - spot->offset) < 36.0f) return false;
    Egg egg;
    egg.surface = spot->surface;
    egg.offset = spot->offset;
    egg.x = at->x;
    egg.y = at->y;
    egg.hatch_secs = hatch_secs;
    egg.phase = phase;
    egg.species = species;
    eggs.push_back(egg);
    for (int i = 0; i < 4 && particles.size() < particle_cap(); ++i) {
        const float vx = 40.0f * common.rng.next_f32() - 20.0f;
        const float vy = -(10.0f + 30.0f * common.rng.next_f32());
        push_particle(ParticleKind::Dust, egg.x, egg.y - 3.0f, vx, vy, 1.0f, 3.0f);
    }
    return true;
}

}  // namespace fernith
