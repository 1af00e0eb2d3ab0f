// Hunting and fights: what a blow does, how a frightened dinosaur flees or stands its ground,
// what two dinosaurs do when they meet, and the big fight of roars, charges, locked horns and
// shoves that ends with a winner's roar and a limping loser, or a draw.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

using enum DinoState;

// Drops the fight's marks but leaves the state alone, so each caller sets the state it wants
// afterwards.
void clear_fighter(Dino& d) {
    d.in_fight = false;
    d.locked = false;
    d.intent = Intent::None;
    d.think_secs = 3.0f;
    d.strike_secs = 0.0f;
}

// Moves a fighter along the fight's span to x, kept within its walkable range there.
void fighter_to(Dino& d, float x, Span span) {
    const float nx = tx::clampf(x, range_min(d.growth, d.species, span.x0, span.x1),
                                range_max(d.growth, d.species, span.x0, span.x1));
    // The offset takes the same change as x, and has to be updated first, while d.x is still the
    // old place. Together they keep x equal to the window's x plus the offset.
    d.offset += nx - d.x;
    d.x = nx;
}

bool pinned(const Dino& d, Span span) {
    // One DIP of slack, so a fighter held by the clamp in fighter_to counts as pinned in spite of
    // rounding.
    return std::fabs(d.x - range_min(d.growth, d.species, span.x0, span.x1)) <= 1.0f ||
           std::fabs(d.x - range_max(d.growth, d.species, span.x0, span.x1)) <= 1.0f;
}

}  // namespace

// --- blows ---------------------------------------------------------------------------------

void World::apply_hit(const Hit& hit) {
    // The target is looked up by id, as its place in dinos may have changed since the hit was
    // made. A target that is gone or already dead is left alone.
    std::size_t index = dinos.size();
    for (std::size_t i = 0; i < dinos.size(); ++i)
        if (dinos[i].id == hit.target) index = i;
    if (index == dinos.size() || !(dinos[index].health > 0.0f)) return;
    Dino& d = dinos[index];
    d.health -= hit.amount;
    d.since_hurt = 0.0f;
    d.facing = hit.from_x > d.x ? 1.0f : -1.0f;
    // The shove points away from the blow: a hit of 0.3 from the right turns the dinosaur right
    // and pushes it left at 90 + 99 = 189.
    d.shove = -d.facing * (90.0f + 330.0f * hit.amount);
    // Only these ordinary states give way to the recoil, so a blow does not break off a charge or
    // a roar.
    if (d.health > 0.0f && is_one_of(d.state, {Idle, Walk, Run, Graze, Feed, Flee, Alert})) {
        d.state = Recoil;
        d.state_secs = 0.35f;
    }
    // A blow that is not lethal leaves at least 0.18: health 0.3 less 0.2 ends at 0.18 and not at
    // 0.1.
    if (!hit.lethal && d.health < 0.18f) d.health = 0.18f;
    if (!(d.health > 0.0f)) {
        // A copy, because the removal puts another dinosaur into this slot or drops it, and d must
        // not be read after that.
        const Dino dead = d;
        remove_dino_swap(index);
        leave_carcass(dead, false);
        hunts += 1;
        deaths += 1;
        // Those who hunted or fought the dead one lose their target and think again after 0.2
        // seconds.
        for (Dino& o : dinos) {
            if ((o.intent == Intent::Hunt || o.intent == Intent::FightBack) && o.target == dead.id) {
                o.intent = Intent::None;
                o.think_secs = 0.2f;
            }
        }
        return;
    }
    d.fear_secs = std::max(d.fear_secs, 2.0f);
    d.threat = {hit.from_x, d.y};
    // The random draw comes last, so it is made only when the other conditions hold. Health of
    // 0.25 or less rules out fighting back, which includes one just held at 0.18.
    if (d.species == Species::Triceratops && d.state != Charge && d.health > 0.25f && d.growth >= 0.35f &&
        common.rng.next_f32() < 0.65f) {
        d.intent = Intent::FightBack;
        d.target = hit.attacker;
        // The answer is of the same kind as the blow: sparring is met with sparring.
        d.spar = !hit.lethal;
        d.hunt_secs = 7.0f;
    }
    // The shake grows with the blow up to 0.35, reached at an amount of about 0.29, and never
    // lowers a stronger shake that is already running.
    screen_shake = std::max(screen_shake, std::min(1.2f * hit.amount, 0.35f));
    if (Surface* g = find_surface(GROUND_ID)) g->shake = std::max(g->shake, 0.5f);
}

// --- the flight response -------------------------------------------------------------------

void World::flee(Dino& d, std::uint64_t surface, float lo, float hi, std::span<const DinoView> views, float dt) {
    // For the first 0.3 seconds of fright it freezes and looks at the threat; only then does it
    // turn its back and run.
    if (d.fright_secs < 0.3f) {
        d.fright_secs += dt;
        d.state = Alert;
        d.facing = d.threat.x >= d.x ? 1.0f : -1.0f;
        return;
    }
    d.state = Flee;
    d.intent = Intent::None;
    d.facing = d.threat.x > d.x ? -1.0f : 1.0f;
    // Free way in the direction of flight, up to the end of the walkable range. Below 26 it counts
    // as cornered, and the attempts further down follow in turn: fight back, leap, recoil.
    const float room = d.facing > 0.0f ? hi - d.x : d.x - lo;
    if (room >= 26.0f) {
        const float step = d.facing * run_speed(d) * 1.05f * dt;
        d.x += step;
        d.offset += step;
        d.gait += 10.0 * dt;
        kick_dust(d, dt, true);
        return;
    }
    // Cornered: a grown Triceratops turns on the nearest meat-eater close by.
    if (d.species == Species::Triceratops && d.growth >= 0.35f && d.fear_secs < 5.0f) {
        const DinoView* nearest = nullptr;
        for (const DinoView& v : views) {
            // The distance test is negated so that a NaN distance drops the candidate too.
            if (v.id == d.id || v.surface != surface || !eats_meat(v.species) || !(std::fabs(v.x - d.x) <= 120.0f))
                continue;
            if (nearest == nullptr || std::fabs(v.x - d.x) < std::fabs(nearest->x - d.x)) nearest = &v;
        }
        if (nearest != nullptr) {
            d.intent = Intent::FightBack;
            // In a corner it fights in earnest, and its fear is cleared together with the change
            // of intent.
            d.spar = false;
            d.target = nearest->id;
            d.hunt_secs = 6.0f;
            d.fear_secs = 0.0f;
            return;
        }
    }
    if (d.jump_cooldown <= 0.0f) {
        // One draw picks a surface by its visible length, a second a point on its spans.
        LedgesAwayFrom search{common.surfaces, 0, surface, d.x, d.y, d.threat.x};
        float total = 0.0f;
        while (const auto c = next_ledge_away_from(search)) total += c->visible_length;
        if (total > 0.0f) {
            // Picks in proportion to visible length. With lengths 100 and 300 and r at 150, the
            // first ledge takes 100 off, and the 50 left falls in the second.
            float r = common.rng.next_f32() * total;
            // Rewinds the search, so the second pass meets the same ledges in the same order as
            // the sum did.
            search.next = 0;
            std::optional<LedgeChoice> chosen;
            while (const auto c = next_ledge_away_from(search)) {
                // Stored before the test, so that if rounding leaves a little of r at the end, the
                // last ledge is still chosen.
                chosen = c;
                if (r <= c->visible_length) break;
                r -= c->visible_length;
            }
            if (chosen) {
                const Surface* to = find_surface(chosen->id);
                const auto at = to != nullptr ? tx::random_span_x(*to, 6.0f, common.rng) : std::nullopt;
                // The leap takes an offset from the window's left edge, so the window's x is
                // subtracted. If the leap is refused, the dinosaur recoils below.
                if (at && leap_to(d, chosen->id, *at - to->x)) return;
            }
        }
    }
    // No room, no fight and no leap: it flinches on the spot for 0.4 seconds.
    d.state = Recoil;
    d.state_secs = 0.4f;
}

// Returns one fitting ledge per call and keeps its place in search.next, which moves on before the
// tests, so a rejected ledge is not looked at again. nullopt means the list is used up.
std::optional<LedgeChoice> next_ledge_away_from(LedgesAwayFrom& search) {
    while (search.next < search.surfaces.size()) {
        const Surface& s = search.surfaces[search.next++];
        if (!s.seen || s.spans.empty() || s.id == search.skip) continue;
        const float c = s.x + s.w * 0.5f;
        // The ledge's centre must be within 500 to the side and its top less than 200 below.
        // Height above has no limit here, as y grows downward.
        if (!(std::fabs(c - search.x) < 500.0f) || !(s.y < search.y + 200.0f)) continue;
        // The ledge has to lie farther from the threat than the dinosaur does, measured sideways.
        // With the threat at 100 and the dinosaur at 300, a centre at 350 passes and one at 250
        // does not.
        if (!(std::fabs(c - search.away_x) > std::fabs(search.x - search.away_x))) continue;
        LedgeChoice choice{s.x, s.y, s.w, s.h, s.id, -0.0f, s.spans};
        for (const Span& sp : s.spans) choice.visible_length += sp.x1 - sp.x0;
        return choice;
    }
    return std::nullopt;
}

// --- encounters ----------------------------------------------------------------------------

void World::handle_encounter() {
    // Whoever is airborne by species, passing, fighting, hunting, feeding on a carcass or in the
    // middle of another action is left out, so a meeting does not overwrite that behaviour.
    auto free_to_meet = [](const Dino& d) {
        return d.species != Species::Pteranodon && !d.passing && !d.in_fight && d.health > 0.0f &&
               is_one_of(d.state, {Idle, Walk, Run, Graze, Alert}) &&
               !(d.intent == Intent::Hunt || d.intent == Intent::FeedCarcass || d.intent == Intent::FightBack);
    };
    // Both orders are compared, because remove_dino_swap can reverse the places of two dinosaurs
    // after their pair was noted.
    auto met = [&](std::uint32_t a, std::uint32_t b) {
        return std::any_of(pair_cooldowns.begin(), pair_cooldowns.end(),
                           [&](const MetPair& m) { return (m.a == a && m.b == b) || (m.a == b && m.b == a); });
    };
    const std::size_t n = dinos.size();
    // Lengths are worked out once per dinosaur rather than once per pair. The loops below neither
    // add nor remove dinosaurs, so the indices keep matching.
    scratch.lengths.clear();
    for (const Dino& d : dinos) scratch.lengths.push_back(body_length(d.growth, d.species));
    for (std::size_t i = 0; i < n; ++i) {
        if (!free_to_meet(dinos[i])) continue;
        // Starting at i + 1 looks at each pair once. The first pair that really meets ends the
        // whole call, whatever comes of it, so there is at most one encounter per call.
        for (std::size_t j = i + 1; j < n; ++j) {
            Dino& di = dinos[i];
            Dino& dj = dinos[j];
            if (dj.surface != di.surface || !free_to_meet(dj)) continue;
            const float li = scratch.lengths[i], lj = scratch.lengths[j];
            // They meet when their centres are within 0.55 of both lengths together: bodies of 60
            // and 40 meet at 55.
            if (!(std::fabs(di.x - dj.x) <= 0.55f * (li + lj)) || met(di.id, dj.id)) continue;
            // Noted before the outcome is known, so a pair that ignores each other also waits out
            // its 24 seconds.
            pair_cooldowns.push_back({di.id, dj.id, 24.0f});
            const bool mi = eats_meat(di.species), mj = eats_meat(dj.species);
            // The meat-eater comes first if there is just one, otherwise the longer body, with a
            // tie going to the earlier index. The first one roars and the second gives way.
            const bool i_first = mi != mj ? mi : li >= lj;
            Dino& first = i_first ? di : dj;
            Dino& second = i_first ? dj : di;
            // Two of the same species are not rivals, and neither are two plant-eaters unless the
            // first is a Triceratops.
            const bool rivals =
                first.species != second.species && (eats_meat(first.species) || first.species == Species::Triceratops);
            const bool adults = first.growth >= 0.35f && second.growth >= 0.35f;
            const bool busy = user_busy();
            if (rivals) {
                // Both must be at least 0.35 grown, and only one big fight runs at a time. The 55%
                // draw stands last, so it is used up only when a fight is possible.
                if (adults && !busy && common.inputs.settings[Setting::Wildlife] != 0 && fight.phase == FightPhase::None && common.rng.next_f32() < 0.55f) {
                    begin_fight(first, second);
                    return;
                }
                if (!busy) {
                    first.state = Roar;
                    first.state_secs = 1.1f;
                    first.roar_secs = 1.1f;
                    first.facing = second.x >= first.x ? 1.0f : -1.0f;
                    dino_call(first.x, first.species);
                }
                // The second walks off to a point 120 farther from the first, even when the user
                // is busy and the roar is left out: with the first at 260 and the second at 300 it
                // heads for 420.
                const float away = second.x >= first.x ? 1.0f : -1.0f;
                second.intent = Intent::WalkTo;
                second.target_x = second.x + 120.0f * away;
                second.target_surface = second.surface;
                second.facing = away;
                second.think_secs = 0.0f;
                second.state = Walk;
                second.state_secs = 6.0f;
                return;
            }
            // Those who are not rivals stop and look at each other for a second in 30% of
            // meetings, and otherwise pass by.
            if (common.rng.next_f32() < 0.3f) {
                for (Dino* d : {&first, &second}) {
                    const Dino& other = d == &first ? second : first;
                    // free_to_meet has already ruled out the last three intents, so in practice
                    // this spares a dinosaur on its way to food.
                    if (d->intent == Intent::EatFood || d->intent == Intent::Hunt || d->intent == Intent::FeedCarcass ||
                        d->intent == Intent::FightBack)
                        continue;
                    d->facing = other.x >= d->x ? 1.0f : -1.0f;
                    d->state = Alert;
                    d->state_secs = 1.0f;
                }
            }
            return;
        }
    }
}

// --- the big fight -------------------------------------------------------------------------

void World::begin_fight(Dino& a, Dino& b) {
    // The fight that runs (an encounter's, when the T. rex vs Triceratops play starts the big one) ends first, or its
    // fighters would keep in_fight for good: no behaviour, no ground rules, walking in place.
    if (fight.phase != FightPhase::None) abandon_fight();
    // Wipes the ids of the last fight, so it must come after abandon_fight, which uses them to
    // release the old fighters.
    fight = Fight{};
    fight.a = a.id;
    fight.b = b.id;
    // The outcome is settled here: below 0.4 a wins, below 0.8 b wins, and the rest is a draw.
    // charge leans the stamina losses toward it and end_fight reads it again, so it must not
    // change in between.
    fight.roll = common.rng.next_f32();
    // The bouts come from the lowest bit of the next state word itself.
    fight.bouts = static_cast<std::uint8_t>(2 + (common.rng.next_state() & 1));
    fight.phase = FightPhase::Advance;
    for (Dino* d : {&a, &b}) {
        d->in_fight = true;
        d->locked = false;
        d->intent = Intent::None;
        d->fear_secs = 0.0f;
    }
}

namespace {

// One frame of a bout of the big fight, a phase each: the fighters a (on the left when dir is
// +1) and b on the one span of their window, the distance at which they meet, the frame's dt.
struct Bout {
    World& w;
    Dino* a;
    Dino* b;
    // advance_fight fills this in before it calls a phase, and the phases use it without testing
    // it again.
    std::optional<Span> span;
    float dir = 1.0f;
    float contact = 0.0f;
    float dt = 0.0f;

    void face() {
        a->facing = dir;
        b->facing = -dir;
    }
    // They close in, roar, and go to the charge.
    void advance();
    // The charge until they clash; the clash costs each stamina by the fight's roll.
    void charge();
    // Locked, one shoves the other back, then they part.
    void shove();
    // Both slide apart; then the next bout, or the fight's end.
    void recover();
};

void Bout::advance() {
    // A negative roar_at means they have not roared in this bout. Once they have, the distance is
    // no longer looked at, and only the roar's time leads on to the charge.
    if (std::fabs(b->x - a->x) > 200.0f && w.fight.roar_at < 0.0f) {
        fighter_to(*a, a->x + dir * 1.8f * walk_speed(*a) * dt, *span);
        fighter_to(*b, b->x - dir * 1.8f * walk_speed(*b) * dt, *span);
        a->state = Walk;
        b->state = Walk;
        face();
        return;
    }
    if (w.fight.roar_at < 0.0f) {
        for (Dino* d : {a, b}) {
            d->state = Roar;
            d->state_secs = 1.7f;
            d->roar_secs = 1.7f;
        }
        face();
        w.dino_call(a->x, a->species);
        // The clock has no reset during this phase, so its difference from roar_at gives the
        // length of the roar.
        w.fight.roar_at = w.fight.clock;
    }
    // A chance of 6 * dt per frame gives about six puffs a second for each fighter at usual frame
    // rates: 0.1 at a dt of 1/60.
    if (w.common.rng.next_f32() < 6.0f * dt) {
        for (Dino* d : {a, b})
            if (d->state == Roar && w.particles.size() < w.particle_cap())
                w.push_particle(ParticleKind::Dust, d->x + 10.0f * d->facing, d->y - 1.0f, 20.0f * d->facing, -8.0f,
                              0.9f, 3.0f);
    }
    w.screen_shake = std::max(w.screen_shake, 0.1f);
    // 1.7 is also the state_secs given with the roar, so the two numbers belong together.
    if (w.fight.clock - w.fight.roar_at > 1.7f) {
        w.fight.phase = FightPhase::Charge;
        w.fight.clock = 0.0f;
    }
}

void Bout::charge() {
    fighter_to(*a, a->x + dir * 1.25f * run_speed(*a) * dt, *span);
    fighter_to(*b, b->x - dir * 1.25f * run_speed(*b) * dt, *span);
    face();
    for (Dino* d : {a, b}) {
        d->state = Charge;
        d->strike_secs = 0.0f;
        d->gait += 6.0 * dt;
        if (w.common.rng.next_f32() < 22.0f * dt && w.particles.size() < w.particle_cap())
            w.push_particle(ParticleKind::Dust, d->x - 14.0f * d->facing, d->y - 1.0f, -40.0f * d->facing, -10.0f,
                          1.0f, 3.5f);
    }
    const float gap = std::fabs(b->x - a->x);
    // The clash comes on contact, after 3.4 seconds at the latest, or when one is stuck at the end
    // of its range and the other is fairly near. The last two keep a charge from running on when
    // the fighters cannot reach each other.
    if (!(gap <= contact || w.fight.clock > 3.4f || (gap < 3.0f * contact && (pinned(*a, *span) || pinned(*b, *span)))))
        return;
    // The meeting point keeps half the contact distance plus 10 from both ends of the span, to
    // leave room for a fighter on each side.
    w.fight.clash_x = tx::clampf((a->x + b->x) / 2.0f, span->x0 + contact / 2.0f + 10.0f,
                               span->x1 - contact / 2.0f - 10.0f);
    for (Dino* d : {a, b}) {
        d->locked = true;
        d->state = Charge;
        d->strike_secs = 0.0f;
    }
    face();
    // The factors lean the losses toward the settled outcome. The winner to be loses 0.096 to
    // 0.384 and the other 0.162 to 0.648; in a draw both lose 0.12 to 0.48.
    float k1 = 1.0f, k2 = 1.0f;
    if (w.fight.roll < 0.4f) k1 = 0.8f, k2 = 1.35f;
    else if (w.fight.roll < 0.8f) k1 = 1.35f, k2 = 0.8f;
    const float lost_a = (0.4f + 1.2f * w.common.rng.next_f32()) * 0.3f * k1;
    const float lost_b = (0.4f + 1.2f * w.common.rng.next_f32()) * 0.3f * k2;
    w.fight.stamina_a -= lost_a;
    w.fight.stamina_b -= lost_b;
    // The one who lost more in this clash is pushed back, b on a tie. The ranges overlap, so the
    // later winner can still lose a single bout.
    w.fight.drift_dir = lost_b >= lost_a ? 1.0f : -1.0f;
    w.push_particle(ParticleKind::Glow, w.fight.clash_x, a->y - 24.0f, 0.0f, 0.0f, 0.45f, 90.0f);
    for (int k = 0; k < 14 && w.particles.size() < w.particle_cap(); ++k) {
        // The 14 puffs fan out from straight right over the top to straight left: the angles run
        // from 0 to minus pi, and a negative vy rises.
        const float ang = -tx::PI * static_cast<float>(k) / 13.0f;
        const float vx = std::cos(ang) * (80.0f + 180.0f * w.common.rng.next_f32());
        const float vy = std::sin(ang) * (40.0f + 120.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Dust, w.fight.clash_x, a->y - 2.0f, vx, vy, 1.4f, 5.0f);
    }
    for (int k = 0; k < 12 && w.particles.size() < w.particle_cap(); ++k) {
        const float vx = 440.0f * w.common.rng.next_f32() - 220.0f, vy = -(20.0f + 220.0f * w.common.rng.next_f32());
        w.push_particle(ParticleKind::Streak, w.fight.clash_x, a->y - 22.0f, vx, vy, 0.5f, 2.4f);
    }
    w.screen_shake = std::max(w.screen_shake, 0.6f);
    // The window they stand on takes the full shake.
    for (Surface& on : w.common.surfaces)
        if (on.id == a->surface) on.shake = 1.0f;
    a->roar_secs = 0.8f;
    b->roar_secs = 0.8f;
    w.fight.phase = FightPhase::Shove;
    w.fight.drift = 0.0f;
    w.fight.clock = 0.0f;
}

void Bout::shove() {
    // The meeting point moves 22 a second toward the weaker side, about 37 over the 1.7 seconds of
    // the phase. Multiplying by dir turns the sign from a and b into left and right.
    w.fight.drift += dt * 22.0f * w.fight.drift_dir * dir;
    const float at = w.fight.clash_x + w.fight.drift;
    // The share of the remaining distance covered in this frame, about 0.21 at a dt of 1/60. The
    // exponential makes the pull the same at any frame rate.
    const float k = 1.0f - std::exp(-14.0f * dt);
    auto toward = [&](Dino& d, float target) {
        // The goal is limited before the easing, so a fighter at the end of its range settles
        // there instead of chasing a place it cannot reach.
        const float goal = tx::clampf(target, range_min(d.growth, d.species, span->x0, span->x1),
                                      range_max(d.growth, d.species, span->x0, span->x1));
        fighter_to(d, d.x + (goal - d.x) * k, *span);
    };
    toward(*a, at - dir * contact / 2.0f);
    toward(*b, at + dir * contact / 2.0f);
    face();
    for (Dino* d : {a, b}) {
        d->locked = true;
        d->state = Charge;
        d->gait += 9.0 * dt;
    }
    w.fight.dust_secs -= dt;
    if (w.fight.dust_secs <= 0.0f) {
        // The timer is set anew and not added to, so a long frame gives one burst and no backlog.
        w.fight.dust_secs = 0.11f;
        for (int k2 = 0; k2 < 3 && w.particles.size() < w.particle_cap(); ++k2) {
            const float vx = 260.0f * w.common.rng.next_f32() - 130.0f, vy = -(30.0f + 140.0f * w.common.rng.next_f32());
            w.push_particle(ParticleKind::Streak, (a->x + b->x) / 2.0f, a->y - 20.0f, vx, vy, 0.4f, 2.2f);
        }
        for (Dino* d : {a, b})
            if (w.particles.size() < w.particle_cap())
                w.push_particle(ParticleKind::Dust, d->x - 8.0f * d->facing, d->y - 1.0f, -50.0f * d->facing, -12.0f,
                              0.8f, 3.2f);
    }
    w.screen_shake = std::max(w.screen_shake, 0.32f);
    if (w.fight.clock > 1.7f) {
        // A negative drift_dir means a lost more stamina, so a is the one thrown back.
        Dino& pushed = w.fight.drift_dir < 0.0f ? *a : *b;
        Dino& pusher = w.fight.drift_dir < 0.0f ? *b : *a;
        for (Dino* d : {a, b}) {
            d->locked = false;
            d->state_secs = 0.7f;
            d->since_hurt = 0.0f;
        }
        auto away = [&](const Dino& d) { return &d == a ? -dir : dir; };
        // The beaten one is thrown back harder, 420 against 260. recover turns these speeds into
        // movement.
        pushed.shove = 420.0f * away(pushed);
        pushed.state = Recoil;
        pusher.shove = 260.0f * away(pusher);
        pusher.state = Idle;
        w.fight.phase = FightPhase::Recover;
        w.fight.clock = 0.0f;
    }
}

void Bout::recover() {
    for (Dino* d : {a, b}) {
        fighter_to(*d, d->x + d->shove * dt, *span);
        // The slide dies away exponentially: a shove of 420 carries about 420 / 4.5 = 93 in all,
        // nearly all of it within the one second of this phase.
        d->shove *= std::exp(-4.5f * dt);
        d->gait += 4.0 * dt;
        if (std::fabs(d->shove) > 30.0f && w.common.rng.next_f32() < 20.0f * dt && w.particles.size() < w.particle_cap())
            w.push_particle(ParticleKind::Dust, d->x, d->y - 1.0f, -0.25f * d->shove, -10.0f, 0.8f, 3.4f);
    }
    if (w.fight.clock > 1.0f) {
        w.fight.bouts_done += 1;
        // The fight ends when its 2 or 3 bouts are done, or earlier when either stamina falls
        // below 0.15.
        if (w.fight.bouts_done >= w.fight.bouts || w.fight.stamina_a < 0.15f || w.fight.stamina_b < 0.15f) {
            w.end_fight();
            // Needed because end_fight has set the states and the phase; the lines below would
            // overwrite them and start another bout.
            return;
        }
        a->state = Idle;
        b->state = Idle;
        w.fight.phase = FightPhase::Advance;
        w.fight.clock = 0.0f;
        // Back to a negative value, so that advance lets them close in and roar again.
        w.fight.roar_at = -1.0f;
    }
}

}  // namespace

void World::advance_fight(float dt) {
    // The fighters are found by id on each call, since removals move dinosaurs within the vector.
    // The pointers hold for this frame only.
    Dino* a = find_dino(fight.a);
    Dino* b = find_dino(fight.b);
    const Surface* s = a != nullptr ? find_surface(a->surface) : nullptr;
    std::optional<Span> span;
    // The fight needs both fighters present, on the same visible window, neither of them carried,
    // and a above one of its spans. If any of that fails, it is broken off without a winner.
    if (a != nullptr && b != nullptr && s != nullptr && a->surface == b->surface && a->state != Carried &&
        b->state != Carried && s->seen)
        span = span_holding(*s, s->x + a->offset, 1.0f);
    if (!span) {
        abandon_fight();
        return;
    }
    // The fighters ride their window.
    for (Dino* d : {a, b}) {
        d->x = s->x + d->offset;
        d->y = s->y;
    }
    // Worked out from the places in this frame, so each phase knows who stands on the left.
    const float dir = a->x <= b->x ? 1.0f : -1.0f;
    // They touch at 0.3 of both lengths together: bodies of 100 and 80 meet at 54.
    const float contact = 0.3f * (body_length(a->growth, a->species) + body_length(b->growth, b->species));
    // Time is added before the phase runs. A phase that hands over sets the clock back to 0, so
    // the clock measures time within the phase.
    fight.clock += dt;
    Bout bout{*this, a, b, *span, dir, contact, dt};
    switch (fight.phase) {
    case FightPhase::Advance: bout.advance(); return;
    case FightPhase::Charge: bout.charge(); return;
    case FightPhase::Shove: bout.shove(); return;
    case FightPhase::Recover: bout.recover(); return;
    case FightPhase::None: return;
    }
}

// Ends the fight without a result: last_winner and fights_ended stay as they are. A fighter that
// no longer exists is passed over, and the other is freed.
void World::abandon_fight() {
    fight.phase = FightPhase::None;
    for (Dino* d : {find_dino(fight.a), find_dino(fight.b)}) {
        if (d == nullptr) continue;
        clear_fighter(*d);
        d->state = Idle;
    }
}

void World::end_fight() {
    fight.phase = FightPhase::None;
    fights_ended += 1;
    Dino* a = find_dino(fight.a);
    Dino* b = find_dino(fight.b);
    Dino* winner = fight.roll < 0.4f ? a : (fight.roll < 0.8f ? b : nullptr);
    if (fight.roll < 0.8f) {
        // If the settled winner cannot be found, no species is recorded.
        last_winner = winner != nullptr ? std::optional<Species>(winner->species) : std::nullopt;
    } else {
        last_winner.reset();
    }
    if (winner != nullptr) {
        Dino* loser = winner == a ? b : a;
        // Clearing comes before the new states and wounds are given, and it releases the loser as
        // well as the winner.
        for (Dino* d : {a, b})
            if (d != nullptr) clear_fighter(*d);
        winner->state = Roar;
        winner->state_secs = 2.4f;
        winner->roar_secs = 2.4f;
        if (loser != nullptr) {
            loser->limp_secs = 9.0f;
            loser->fear_secs = std::max(loser->fear_secs, 3.5f);
            loser->threat = {winner->x, loser->y};
            // Costs 0.15 but never leaves less than 0.35, so the big fight does not kill; a loser
            // already below 0.35 is raised to it.
            loser->health = std::max(loser->health - 0.15f, 0.35f);
            loser->state = Idle;
        }
        dino_call(winner->x, winner->species);
        return;
    }
    // Reached on a draw, and also when the settled winner is gone. Whoever is left limps for 5
    // seconds rather than the loser's 9, with the same loss of health.
    for (Dino* d : {a, b}) {
        if (d == nullptr) continue;
        clear_fighter(*d);
        d->limp_secs = 5.0f;
        d->fear_secs = std::max(d->fear_secs, 3.5f);
        d->threat = {d->x - 80.0f * d->facing, d->y};
        d->health = std::max(d->health - 0.15f, 0.35f);
        d->state = Idle;
    }
}

}  // namespace fernith
