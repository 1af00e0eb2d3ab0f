// The twelve plays. Each acts at once on the records and leaves the rest to the frame step and
// the creature update, which read the timers and flags it sets.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/math.h"
#include "base/sort.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

// speed is the base pace; stampede() varies it by up to 8% either way, so 285 becomes roughly 262
// to 308.
struct HerdMember {
    Species species = Species::TRex;
    float growth = 0.0f;
    float speed = 0.0f;
};

// The stampede's herd, front runner first.
constexpr HerdMember HERD[] = {
    {Species::Raptor, 0.85f, 285.0f},      {Species::Raptor, 0.7f, 275.0f},       {Species::Triceratops, 0.95f, 215.0f},
    {Species::Triceratops, 0.8f, 225.0f},  {Species::Longneck, 0.6f, 175.0f},     {Species::Triceratops, 0.55f, 235.0f},
    {Species::Triceratops, 0.25f, 250.0f}, {Species::Raptor, 0.4f, 290.0f},       {Species::Longneck, 0.3f, 200.0f},
    {Species::Triceratops, 0.35f, 245.0f}, {Species::TRex, 0.95f, 190.0f},
};
static_assert(std::size(HERD) == STAMPEDE_HERD);

bool adult_fighter(const Dino& d, Species species) {
    return d.species == species && d.health > 0.0f && d.growth >= 0.35f && d.state != DinoState::Carried;
}

// The first adult of the species, spawning a grown one when there is none.
Dino* find_or_spawn_adult(World& w, Species species) {
    // The search runs again after the spawn because spawn_dino may move the vector's elements or
    // add nothing. The pointer it returns is good only until dinos next changes in size.
    auto find = [&]() -> Dino* {
        for (Dino& d : w.dinos)
            if (adult_fighter(d, species)) return &d;
        return nullptr;
    };
    if (Dino* d = find()) return d;
    w.spawn_dino(species, 0.95f);
    return find();
}

}  // namespace

std::span<const tx::PlayInfo> World::play_table() { return tx::PLAY_INFOS<PLAYS>; }

// False means that the play could not take place now; an id that play_of does not know counts as
// done.
bool World::play(std::uint32_t id) {
    const auto which = play_of(id);
    if (!which) return true;
    switch (*which) {
    case Play::TossFerns: drop_food(FoodKind::Ferns); return true;
    case Play::DropMeat: drop_food(FoodKind::Meat); return true;
    case Play::CallMeteor:
        if (meteor_state != MeteorState::Calm) return false;
        start_meteor();
        return true;
    case Play::TRexRoars: {
        Dino* rex = find_or_spawn_adult(*this, Species::TRex);
        if (rex == nullptr) return false;
        // The states listed first give way to Roar. A dinosaur that climbs, bites, flees or falls
        // keeps its state, so its motion is not broken off, yet it still gets roar_secs and the
        // call.
        switch (rex->state) {
        case DinoState::Idle:
        case DinoState::Walk:
        case DinoState::Run:
        case DinoState::Graze:
        case DinoState::Feed:
        case DinoState::Asleep:
        case DinoState::Alert:
            rex->state = DinoState::Roar;
            rex->state_secs = 2.4f;
            break;
        case DinoState::Airborne:
        case DinoState::Climb:
        case DinoState::Roar:
        case DinoState::Bite:
        case DinoState::Charge:
        case DinoState::Recoil:
        case DinoState::Fly:
        case DinoState::Perch:
        case DinoState::Flee:
        case DinoState::Hatch:
        case DinoState::Carried: break;
        }
        rex->roar_secs = 2.4f;
        dino_call(rex->x, Species::TRex);
        return true;
    }
    case Play::Stampede: stampede(); return true;
    case Play::TRexVsTriceratops: return start_fight();
    case Play::LayClutch: return lay_clutch();
    case Play::HatchEggs:
        if (eggs.empty()) return false;
        // Staggered by phase, so the eggs need not all open at once: phase 9.3 gives 1.3 + 0.5 =
        // 1.8 s. The min leaves alone an egg that is due sooner.
        for (Egg& e : eggs) e.hatch_secs = std::min(e.hatch_secs, std::fmod(e.phase, 4.0f) + 0.5f);
        return true;
    case Play::Storm: storm_secs = 60.0f; return true;
    case Play::PteranodonFlyover: return pteranodon_flyover();
    case Play::SurpriseMe: {
        // One roll picks the play: stampede 25%, flyover 25%, fight 20%, storm 15%, clutch 15%.
        // Their own results are ignored, so this reports success even when the chosen one did
        // nothing.
        const float u = common.rng.next_f32();
        if (u < 0.25f) stampede();
        else if (u < 0.5f) pteranodon_flyover();
        else if (u < 0.7f) start_fight();
        else if (u < 0.85f) storm_secs = 45.0f;
        else lay_clutch();
        return true;
    }
    case Play::NewEra: new_era(); return true;
    }
    return true;
}

namespace {

bool eats(const Dino& d, FoodKind kind) {
    if (!(d.health > 0.0f)) return false;
    switch (kind) {
    case FoodKind::Ferns: return d.species == Species::Longneck || d.species == Species::Triceratops;
    case FoodKind::Meat: return d.species == Species::TRex || d.species == Species::Raptor;
    }
    return false;
}

}  // namespace

bool World::has_eater(FoodKind kind) const {
    return std::any_of(dinos.begin(), dinos.end(), [&](const Dino& d) { return eats(d, kind); });
}

// Calls up to three eaters and then drops three pieces, both around the hungriest eater, or around
// the middle of the screen when there is none.
void World::drop_food(FoodKind kind) {
    auto eater = [&](const Dino& d) { return eats(d, kind); };
    float c = common.width / 2.0f;
    const Dino* hungriest = nullptr;
    for (const Dino& d : dinos)
        if (eater(d) && (hungriest == nullptr || d.hunger >= hungriest->hunger)) hungriest = &d;
    if (hungriest != nullptr) c = hungriest->x;
    scratch.near_pairs.clear();
    for (const Dino& d : dinos)
        if (eater(d)) scratch.near_pairs.push_back({d.id, std::fabs(d.x - c)});
    tx::sort_nearest_first(scratch.near_pairs);
    for (std::size_t i = 0; i < scratch.near_pairs.size() && i < 3; ++i) {
        Dino* d = find_dino(scratch.near_pairs[i].id);
        if (d == nullptr) continue;
        // Hunger is raised to at least 0.75, and a spent think_secs lets the dinosaur choose anew
        // without waiting out its last decision.
        d->hunger = std::max(d->hunger, 0.75f);
        d->intent = Intent::EatFood;
        if (d->state == DinoState::Asleep) d->state = DinoState::Idle;
        d->think_secs = 0.0f;
    }
    // Below 40 the clamp limits 20 and width - 20 would cross.
    if (common.width < 40.0f) return;
    for (int i = 0; i < 3; ++i) {
        Food f;
        f.x = tx::clampf(c + 240.0f * common.rng.next_f32() - 120.0f + 30.0f * static_cast<float>(i), 20.0f, common.width - 20.0f);
        // Starting at -10, -36 and -62, the pieces come down one after another.
        f.y = -10.0f - 26.0f * static_cast<float>(i);
        f.vy = 100.0f;
        f.kind = kind;
        if (food.size() >= MAX_FOOD) food.erase(food.begin());
        food.push_back(f);
    }
}

void World::stampede() {
    stampede_dir = common.rng.side();
    // The herd starts 90 beyond the side it runs in from; each runner stands farther back by the
    // spacing summed so far, which grows by 34 to 78 for a size scale of 1.
    const float start = stampede_dir > 0.0f ? -90.0f : common.width + 90.0f;
    stampede_secs = 9.0f;
    float spacing = 0.0f;
    for (const HerdMember& m : HERD) {
        Dino d;
        d.id = next_dino_id++;
        d.species = m.species;
        d.growth = m.growth;
        d.state = DinoState::Run;
        d.state_secs = 1.0f;
        d.facing = stampede_dir;
        d.facing_smooth = 1.0f;
        d.x = start - stampede_dir * spacing;
        d.y = common.ground_y;
        d.hunger = 0.3f;
        d.energy = 0.9f;
        d.lay_cooldown = 80.0f;
        d.appear = 1.0f;
        // passing keeps the runner out of the fright loop below and out of the head count in
        // lay_clutch().
        d.passing = true;
        d.pass_speed = m.speed * (0.92f + 0.16f * common.rng.next_f32());
        d.gait = 6.0f * common.rng.next_f32();
        spacing += (0.5f + 0.5f * size_scale(m.growth)) * (34.0f + 44.0f * common.rng.next_f32());
        dinos.push_back(d);
    }
    // The threat lies beyond the side the herd came from, at each dinosaur's own height, so it
    // points purely sideways.
    const float threat_x = stampede_dir > 0.0f ? -200.0f : common.width + 200.0f;
    for (Dino& d : dinos) {
        if (d.passing || !(d.species == Species::Longneck || d.species == Species::Triceratops ||
                           d.species == Species::Pteranodon))
            continue;
        d.fear_secs = std::max(d.fear_secs, 6.0f);
        d.threat = {threat_x, d.y};
    }
}

bool World::start_fight() {
    Dino* rex = find_or_spawn_adult(*this, Species::TRex);
    // The id is noted before the second call, because spawning a Triceratops may reallocate dinos
    // and leave rex dangling; tri was found last and stays valid.
    const std::uint32_t rex_id = rex != nullptr ? rex->id : 0;
    Dino* tri = find_or_spawn_adult(*this, Species::Triceratops);
    rex = rex != nullptr ? find_dino(rex_id) : nullptr;  // the spawn may have moved it
    if (rex == nullptr || tri == nullptr) return false;
    const Surface* ground = find_surface(GROUND_ID);
    if (ground == nullptr) return false;
    std::optional<float> centre;
    // Each fighter stands 80 from the centre with at least 80 more to the span's end: with a span
    // of 0 to 1000 and the T. rex at 50, the centre is 160 and they stand at 80 and 240. The
    // nearest fitting span wins.
    for (const Span& sp : ground->spans) {
        if (sp.x1 - sp.x0 < 330.0f) continue;
        const float c = tx::clampf(rex->x, sp.x0 + 160.0f, sp.x1 - 160.0f);
        if (!centre || std::fabs(c - rex->x) < std::fabs(*centre - rex->x)) centre = c;
    }
    // Up to here neither fighter has been moved, but one spawned for the fight stays.
    if (!centre) return false;
    const float gy = ground->y, gx = ground->x;
    for (Dino* d : {rex, tri}) {
        const Dino* other = d == rex ? tri : rex;
        d->surface = GROUND_ID;
        d->x = d == rex ? *centre - 80.0f : *centre + 80.0f;
        d->offset = d->x - gx;
        d->y = gy;
        d->climb.reset();
        d->vx = 0.0f;
        d->vy = 0.0f;
        d->state = DinoState::Idle;
        d->facing = d == rex ? 1.0f : -1.0f;
        d->appear = 0.35f;
        d->fear_secs = 0.0f;
        d->spar = true;
        d->target = other->id;
        d->hunt_secs = 12.0f;
        d->hunger = std::min(d->hunger, 0.6f);
        for (int i = 0; i < 9 && particles.size() < particle_cap(); ++i) {
            const float vx = 120.0f * common.rng.next_f32() - 60.0f, vy = -(5.0f + 40.0f * common.rng.next_f32());
            push_particle(ParticleKind::Dust, d->x, gy - 4.0f, vx, vy, 1.3f, 5.0f);
        }
    }
    fights += 1;
    begin_fight(*rex, *tri);
    return true;
}

bool World::lay_clutch() {
    bool laid = false;
    // Counts are taken afresh for each egg, so one just laid makes its species less likely next
    // time.
    for (int egg = 0; egg < 3; ++egg) {
        std::optional<Species> lowest;
        float lowest_score = 0.0f;
        for (const Species s : POPULATION_ORDER) {
            std::size_t have = 0;
            for (const Dino& d : dinos) have += d.species == s && d.health > 0.0f && !d.passing ? 1 : 0;
            for (const Egg& e : eggs) have += e.species == s ? 1 : 0;
            // At least 1, since the score divides by it.
            const float plan = static_cast<float>(std::max<std::uint64_t>(population_plan(dino_count(), s), 1));
            // The lowest share of the plan wins, blurred by chance: 2 of 4 scores 0.5 to 0.875, 2
            // of 2 scores 1.0 to 1.75, so the first is chosen.
            const float score = (static_cast<float>(have) + 1.5f * common.rng.next_f32()) / plan;
            if (!lowest || score < lowest_score) {
                lowest = s;
                lowest_score = score;
            }
        }
        // place_egg stands before laid so that it is called even after an earlier success; the
        // other way round || would skip it.
        laid = place_egg(*lowest, 15.0f + 20.0f * common.rng.next_f32()) || laid;
    }
    return laid;
}

bool World::pteranodon_flyover() {
    std::size_t flyers = 0;
    for (const Dino& d : dinos) flyers += d.species == Species::Pteranodon ? 1 : 0;
    if (flyers >= 5 || population() >= MAX_DINOS_AND_EGGS) return false;
    Dino d;
    d.facing = common.rng.side();
    d.x = d.facing > 0.0f ? -60.0f : common.width + 60.0f;
    d.y = 60.0f + common.rng.next_f32() * (0.35f * common.height - 60.0f);
    d.id = next_dino_id++;
    d.species = Species::Pteranodon;
    d.growth = 1.0f;
    d.state = DinoState::Fly;
    // For these 4 s pteranodon_flight() picks no goal of its own, so the flyer heads for the
    // middle of the screen first.
    d.state_secs = 4.0f;
    d.vx = 120.0f * d.facing;
    d.flight_target = {common.width / 2.0f, d.y + 20.0f};
    d.hunger = 0.3f;
    d.energy = 0.9f;
    d.lay_cooldown = 80.0f;
    d.facing_smooth = 1.0f;
    d.appear = 1.0f;
    dinos.push_back(d);
    return true;
}

}  // namespace fernith
