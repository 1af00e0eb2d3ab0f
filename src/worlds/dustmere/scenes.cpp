// The scenes before the saloon: the brawl's fight cloud and its two brawlers, the rider who
// flees on a horse with the chasers' volley, and the horse that goes mad.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

// --- the saloon brawl --------------------------------------------------------------------------

void World::end_brawl() {
    for (const std::uint32_t id : brawlers) release_person(id);
    brawlers.clear();
}

void World::step_brawl(float dt) {
    if (!brawl) return;
    Brawl b = *brawl;
    brawl.reset();
    const Surface* s = visible_surface(b.surface_id);
    if (s == nullptr) {
        // The saloon's window went: whoever came out of the fight leaves the street.
        if (b.phase == BrawlPhase::Aftermath) end_brawl();
        return;
    }
    b.age += dt;
    const Span* span = nullptr;
    for (const Span& sp : s->spans)
        if (sp.x0 <= b.x && b.x <= sp.x1) {
            span = &sp;
            break;
        }
    if (b.phase == BrawlPhase::Cloud && b.age < 5.6f) {
        if (b.age > 0.7f) {
            if (span != nullptr) {
                const float nx = b.x + dt * b.dir * 34.0f;
                if (span->x0 + 30.0f < nx && nx < span->x1 - 30.0f) b.x = nx;
                else b.dir = -b.dir;
            } else {
                b.dir = -b.dir;
            }
        }
        b.y = stand_y_at(b.surface_id, b.x, common.ground_y);
        const float k = std::fmin(b.age / 0.8f, 1.0f);
        const float sf = std::fmax(k, 0.3f);
        for (int i = 0; i < 4; ++i) {
            const float a = tx::TWO_PI * common.rng.next_f32();
            const float d = k * 22.8f * common.rng.next_f32();
            const float size = sf * (13.0f * common.rng.next_f32() + 11.0f) * 0.6f;
            const float life = 0.4f + 0.4f * common.rng.next_f32();
            push_particle(ParticleKind::DustPuff, b.x + d * std::cos(a), b.y - 19.2f + 0.8f * d * std::sin(a),
                          34.0f * std::cos(a), 28.0f * std::sin(a) - 6.0f, size, life, 0);
        }
        if (12.0f * dt > common.rng.next_f32()) {
            const float x = b.x + 72.0f * common.rng.next_f32() - 36.0f;
            const float y = b.y - 56.0f - 22.0f * common.rng.next_f32();
            const float vx = 60.0f * common.rng.next_f32() - 30.0f;
            const float vy = -(20.0f + 30.0f * common.rng.next_f32());
            const float size = 3.0f + 2.0f * common.rng.next_f32();
            push_particle(ParticleKind::Star, x, y, vx, vy, size, 0.9f, 0);
        }
        if (4.0f * dt > common.rng.next_f32()) {
            const float t = tx::PI + 0.3f + (tx::PI - 0.6f) * common.rng.next_f32();
            Particle p;
            p.x = b.x;
            p.y = b.y - 24.0f;
            p.vx = 200.0f * std::cos(t);
            p.vy = 240.0f * std::sin(t);
            p.size = 1.0f;
            p.life = 1.6f;
            p.spin = 20.0f * common.rng.next_f32() - 10.0f;
            p.phase = 0.0f;
            p.style = static_cast<std::uint8_t>(common.rng.state & 1);
            p.kind = ParticleKind::Debris;
            add_particle(p);
        }
        if (0.55f * dt > common.rng.next_f32()) {
            const float vx = 220.0f * common.rng.next_f32() - 110.0f;
            const float vy = -(180.0f + 100.0f * common.rng.next_f32());
            const Role lost = common.rng.next_f32() >= 0.5f ? Role::Rancher : Role::Barkeep;
            push_particle(ParticleKind::FlyingHat, b.x, b.y - 34.0f, vx, vy, 1.0f, 5.0f, role_byte(lost));
        }
        if (tx::clock_fract(4.0 * common.clock) < 4.0f * dt)
            push_particle(ParticleKind::MusicNote, b.x, b.y - 60.0f, 0.0f, -10.0f, 4.0f, 1.5f, 0);
    } else if (b.phase == BrawlPhase::Cloud) {
        // The cloud clears: one standing with a raised arm, one flat without his hat.
        const std::uint32_t winner = spawn_person(Role::Rancher, b.surface_id, b.x + 18.0f, -b.dir, false);
        const std::uint32_t loser = spawn_person(Role::Barkeep, b.surface_id, b.x - 18.0f, b.dir, false);
        if (Person* l = find_person(loser)) {
            l->opacity = 1.0f;
            l->fall_target = 1.0f;
            l->fall = 0.9f;
            l->hat_on = false;
        }
        if (Person* w = find_person(winner)) {
            w->opacity = 1.0f;
            w->arm_raise_target = 1.0f;
            w->hat_on = true;
        }
        dust_puffs(b.x, b.y, 14, 1.4f);
        brawlers.clear();
        if (winner != 0) brawlers.push_back(winner);
        if (loser != 0) brawlers.push_back(loser);
        b.age = 5.7f;
        b.phase = BrawlPhase::Aftermath;
    } else {
        const auto exit_of = [&](const Person& p) { return p.x < 0.5f * common.width ? -80.0f : common.width + 80.0f; };
        if (b.age > 7.8f && !brawlers.empty()) {
            if (Person* w = find_person(brawlers[0])) {
                w->arm_raise_target = 0.0f;
                w->target_x = exit_of(*w);
            }
        }
        if (brawlers.size() > 1 && b.age > 8.8f) {
            if (Person* l = find_person(brawlers[1])) {
                l->fall_target = 0.0f;
                l->hat_on = true;
                if (b.age > 10.0f) {
                    l->target_x = exit_of(*l);
                    l->walk_speed = 16.56f;
                }
            }
        }
        bool inside = false;
        for (const std::uint32_t id : brawlers) {
            const Person* p = find_person(id);
            inside = inside || (p != nullptr && p->x >= -50.0f && p->x <= common.width + 50.0f);
        }
        if (b.age > (inside ? 16.0f : 11.0f)) {
            end_brawl();
            return;
        }
    }
    brawl = b;
}

// --- the fleeing rider --------------------------------------------------------------------------

void World::end_rider_chase(const FleeingRider& fr) {
    release_person(fr.rider);
    release_person(fr.chasers[0]);
    release_person(fr.chasers[1]);
    if (Horse* h = find_horse(fr.horse)) h->state_timer = 0.0f;
}

namespace {

// Every chaser still about.
template <class Each>
void each_chaser(World& w, const FleeingRider& fr, Each&& each) {
    for (std::size_t i = 0; i < fr.chaser_count; ++i)
        if (Person* c = w.find_person(fr.chasers[i])) each(*c);
}

// The rider runs to the horse, which stands facing away from the saloon; once both face the
// same way at the horse, the mount starts. False when the scene is over.
bool run_to_horse(World& w, FleeingRider& fr, Horse& horse, float away) {
    horse.state_timer = 80.0f;
    horse.facing = away;
    horse.state = HorseState::Stand;
    horse.target_speed = 0.0f;
    Person* rider = w.find_person(fr.rider);
    if (rider == nullptr) {
        w.end_rider_chase(fr);
        return false;
    }
    if (std::fabs(rider->x - rider->target_x) < 3.0f && rider->turn_timer < 0.0f && horse.turn_progress < 0.0f &&
        std::fabs(horse.shown_facing - horse.facing) < 0.1f) {
        rider->facing = horse.shown_facing;
        fr.phase = RiderPhase::Mount;
        fr.timer = 0.0f;
        fr.leapt = false;
    } else if (fr.timer > 25.0f) {
        w.end_rider_chase(fr);
        return false;
    }
    return true;
}

// In the saddle: the horse rears and one or two chasers burst out of the saloon.
void burst_out(World& w, FleeingRider& fr, float away) {
    w.remove_person(fr.rider);
    Horse* horse = w.find_horse(fr.horse);
    horse->rider = fr.rider_role;
    horse->saddled = true;
    horse->state = HorseState::Rear;
    horse->state_timer = 1.3f;
    horse->facing = horse->flee_direction = away;
    fr.phase = RiderPhase::Rear;
    fr.timer = 0.0f;
    static constexpr Role CHASER_ROLES[] = {Role::Sheriff, Role::Outlaw, Role::Vaquero, Role::OneEye, Role::Barkeep};
    fr.chaser_count = static_cast<std::uint8_t>(1 + (w.common.rng.next_u64() & 1));
    for (std::size_t i = 0; i < fr.chaser_count; ++i) {
        const Role role = CHASER_ROLES[w.common.rng.index(5)];
        const float x = fr.saloon_x + 8.0f * static_cast<float>(i);
        const std::uint32_t id = w.spawn_person(role, fr.surface_id, x, away, false);
        fr.chasers[i] = id;
        if (Person* c = w.find_person(id)) {
            c->target_x = fr.saloon_x + away * (34.0f + 34.0f * static_cast<float>(i));
            c->walk_speed = 51.336f;
            c->gun_target = 1.0f;
        }
    }
    w.doors_swing = 1.0f;
    w.doors_clock = 0.0f;
}

// The rider hops up and climbs into the saddle. False when the scene is over.
bool mount(World& w, FleeingRider& fr, Horse& horse, float away) {
    horse.state_timer = 80.0f;
    horse.facing = away;
    horse.state = HorseState::Stand;
    Person* rider = w.find_person(fr.rider);
    if (rider == nullptr) {
        w.end_rider_chase(fr);
        return false;
    }
    if (fr.timer > 0.35f && !fr.leapt) {
        fr.leapt = true;
        rider->target_x = rider->x;
        rider->walk_speed = 0.0f;
        rider->slide_velocity = 2.0f * (horse.x - 0.5f * horse.shown_facing - rider->x);
        rider->hop_velocity = 264.744f;
    }
    if (fr.leapt) {
        rider->mount_progress = tx::clamp01(2.0f * (fr.timer - 0.35f));
        rider->target_x = rider->x;
    }
    if (fr.timer > 0.88f) burst_out(w, fr, away);
    return true;
}

// After the rearing the horse gallops off along the lane of its stretch, leaving the town.
void gallop_off(World& w, FleeingRider& fr, Horse& horse) {
    if (!(fr.timer > 1.35f)) return;
    float lo = 0.0f, hi = w.common.width;
    if (const Surface* s = w.visible_surface(fr.surface_id)) {
        for (const Span& sp : s->spans)
            if (sp.x0 - 1.0f <= horse.x && horse.x <= sp.x1 + 1.0f) {
                lo = sp.x0;
                hi = sp.x1;
                break;
            }
    }
    horse.leave_y = w.stand_y_at(fr.surface_id, horse.x, w.common.ground_y);
    // A leaving horse's air_vy is its lane offset: one that had fallen off its window meanwhile
    // runs on the lane itself.
    horse.air_vx = horse.air_vy = 0.0f;
    horse.leaving = true;
    horse.surface_id = GROUND_ID;
    horse.leave_left = lo;
    horse.leave_right = hi;
    horse.state = HorseState::Gallop;
    horse.facing = horse.shown_facing;
    horse.target_speed = 175.0f;
    horse.state_timer = 99.0f;
    horse.speed = 40.0f;
    fr.phase = RiderPhase::Chase;
    fr.timer = 0.0f;
    fr.shots = 0;
}

// The shot that hits: the rider is thrown off onto what the horse runs along, and lies.
void throw_rider(World& w, FleeingRider& fr, Horse& horse) {
    const float hx = horse.x, hy = horse.y;
    const Role role = *horse.rider;
    horse.rider.reset();
    std::uint64_t lands_on = GROUND_ID;
    if (horse.leave_y > 0.0f) {
        for (const Surface& s : w.common.surfaces) {
            if (!s.seen || s.spans.empty() || !(std::fabs(s.y - horse.leave_y) <= 2.0f)) continue;
            if (!s.spans_contain(horse.x)) continue;
            lands_on = s.id;
            break;
        }
    }
    const float f = horse.facing;
    const std::uint32_t id = w.spawn_person(role, lands_on, hx, f, false);
    if (Person* p = w.find_person(id)) {
        w.knock_hat_off(static_cast<std::size_t>(p - w.people.data()), f);
        p->opacity = 1.0f;
        p->slide_velocity = 150.0f * f;
        p->hop_velocity = 200.0f;
        p->hop_height = 14.0f;
        p->removal_timer = 28.0f;
    }
    w.dust_puffs(hx, hy - 20.0f, 8, 1.3f);
    fr.rider = id;
    fr.rider_down = true;
    fr.rider_hit = false;
    fr.hit_time = -1.0f;
}

// The chasers aim after the horse and fire nine shots in turn; one may throw the rider off.
// After 2.7 s they walk back.
void chase(World& w, FleeingRider& fr, Horse& horse) {
    const float hx = horse.x, hy = horse.y;
    std::size_t existing = 0;
    each_chaser(w, fr, [&](Person& c) {
        c.facing = hx - c.x >= 0.0f ? 1.0f : -1.0f;
        c.gun_target = c.aim_target = 1.0f;
        ++existing;
    });
    if (existing > 0 && !fr.rider_down && fr.shots < 9 && fr.timer > 0.25f + 0.3f * static_cast<float>(fr.shots)) {
        std::size_t pick = fr.shots % existing, seen = 0;
        for (std::size_t i = 0; i < fr.chaser_count; ++i) {
            Person* c = w.find_person(fr.chasers[i]);
            if (c == nullptr || seen++ != pick) continue;
            ++fr.shots;
            const float aim_y = hy - 24.0f + 20.0f * w.common.rng.next_f32() - 10.0f;
            w.fire_shot(static_cast<std::size_t>(c - w.people.data()), hx, aim_y);
            break;
        }
    }
    if (fr.rider_hit && fr.timer > fr.hit_time && horse.rider) throw_rider(w, fr, horse);
    if (fr.timer > 2.7f) {
        fr.phase = RiderPhase::Return;
        fr.timer = 0.0f;
        each_chaser(w, fr, [&](Person& c) {
            c.gun_target = c.aim_target = 0.0f;
            c.target_x = fr.saloon_x;
            c.walk_speed = 36.432f;
            c.reach_target = 0.0f;
        });
    }
}

// The chasers go back inside; vultures come to a fallen rider. False when the scene is over.
bool go_back(World& w, FleeingRider& fr) {
    for (std::size_t i = 0; i < fr.chaser_count; ++i) {
        const Person* c = w.find_person(fr.chasers[i]);
        if (c != nullptr && std::fabs(c->x - fr.saloon_x) < 8.0f) w.remove_person(fr.chasers[i]);
    }
    bool all_back = true;
    for (std::size_t i = 0; i < fr.chaser_count; ++i) all_back = all_back && w.find_person(fr.chasers[i]) == nullptr;
    if (fr.hit_time < 0.0f && fr.timer > 1.0f && fr.rider_down && !fr.vultures_called) {
        fr.vultures_called = true;
        if (const Person* fallen = w.find_person(fr.rider)) w.gather_vultures(fallen->x, fallen->y, 3);
    }
    const bool fell = fr.hit_time < 0.0f;
    const bool done = fell ? (fr.timer > 10.0f || (all_back && fr.vultures_called)) : (all_back || fr.timer > 10.0f);
    if (!done) return true;
    // A chaser still outside when it ends walks off instead of vanishing.
    w.release_person(fr.chasers[0]);
    w.release_person(fr.chasers[1]);
    return false;
}

}  // namespace

void World::step_fleeing_rider(float dt) {
    if (!fleeing_rider) return;
    FleeingRider fr = *fleeing_rider;
    fleeing_rider.reset();
    fr.timer += dt;
    Horse* horse = find_horse(fr.horse);
    // A horse lifted away by the pointer is as good as gone for the scene.
    if (horse == nullptr || horse->shot || holds(HoldKind::CarriedHorse, fr.horse)) {
        end_rider_chase(fr);
        return;
    }
    const float away = horse->x >= fr.saloon_x ? 1.0f : -1.0f;
    bool goes_on = true;
    switch (fr.phase) {
        case RiderPhase::RunToHorse: goes_on = run_to_horse(*this, fr, *horse, away); break;
        case RiderPhase::Mount: goes_on = mount(*this, fr, *horse, away); break;
        case RiderPhase::Rear: gallop_off(*this, fr, *horse); break;
        case RiderPhase::Chase: chase(*this, fr, *horse); break;
        case RiderPhase::Return: goes_on = go_back(*this, fr); break;
    }
    if (goes_on) fleeing_rider = fr;
}

// --- the mad horse ------------------------------------------------------------------------------

namespace {

// The farthest from the horse's middle its stroker stands, DIPs: it strokes from 32 DIPs behind.
constexpr float MAD_HORSE_REACH = 60.0f;

}  // namespace

void World::step_mad_horse(float dt) {
    if (!mad_horse.active) return;
    MadHorse mh = mad_horse;
    mad_horse.active = false;
    mh.timer += dt;
    Horse* horse = find_horse(mh.horse);
    Person* person = find_person(mh.person);
    if (horse == nullptr || person == nullptr || holds(HoldKind::CarriedHorse, mh.horse)) {
        release_person(mh.person);
        return;
    }
    // Until the kick the two must stand on one stretch, and from the stroke on within reach:
    // a horse that rode off on a window or fell from it, or a stroker left behind, parts
    // them, and the one on foot goes its way.
    const bool parted = horse->state == HorseState::Airborne ||
                        !one_stretch(person->surface_id, person->x, horse->surface_id, horse->x) ||
                        (mh.phase != MadPhase::WalkUp && std::fabs(person->x - horse->x) > MAD_HORSE_REACH);
    if (parted && mh.phase != MadPhase::Kicked) {
        if (mh.phase != MadPhase::GoesMad) horse->state_timer = 0.0f;
        person->reach_target = person->recoil_target = 0.0f;
        release_person(mh.person);
        return;
    }
    switch (mh.phase) {
        case MadPhase::WalkUp:
            horse->state_timer = 60.0f;
            if (std::fabs(person->x - person->target_x) < 3.0f && person->turn_timer < 0.0f) {
                person->reach_target = 1.0f;
                mh.phase = MadPhase::Stroke;
                mh.timer = 0.0f;
            } else if (mh.timer > 25.0f) {
                release_person(mh.person);
                return;
            }
            break;
        case MadPhase::Stroke:
            horse->state_timer = 60.0f;
            horse->toss = 1.0f;
            horse->twitch = 1.0f;
            horse->head_lower_target = std::sin(6.0f * mh.timer) > 0.0f ? 0.0f : 0.55f;
            if (mh.timer > 1.9f) {
                horse->state = HorseState::Mad;
                horse->toss = 0.0f;
                horse->state_timer = 2.5f;
                person->reach_target = 0.0f;
                person->recoil_target = 0.6f;
                mh.phase = MadPhase::GoesMad;
                mh.timer = 0.0f;
            }
            break;
        case MadPhase::GoesMad:
            if (mh.timer > 0.5f) {
                const float f = horse->facing;
                knock_hat_off(static_cast<std::size_t>(person - people.data()), -f);
                person->slide_velocity = -170.0f * f;
                person->hop_velocity = 210.0f;
                person->removal_timer = 28.0f;
                person->facing = f;
                const float px = person->x, py = person->y;
                dust_puffs(px, py, 10, 1.4f);
                push_particle(ParticleKind::DustPuff, px + 4.0f * f, py - 22.0f, -60.0f * f, -20.0f, 7.0f, 0.8f, 2);
                gust_timer = 1.0f;
                mh.phase = MadPhase::Kicked;
                mh.timer = 0.0f;
            }
            break;
        case MadPhase::Kicked:
            if (mh.timer > 3.0f) {
                gather_vultures(person->x, person->y, 3);
                return;
            }
            break;
    }
    mh.active = true;
    mad_horse = mh;
}

}  // namespace dustmere
