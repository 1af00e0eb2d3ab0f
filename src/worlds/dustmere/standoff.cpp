// The standoff and the duel: the gunmen walk to their marks, stare each other down, draw in
// slow motion, fire the planned shots and walk off; and the shots and fallen hats every
// scene shares.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

namespace {

std::uint8_t opponent(const Standoff& so, std::uint8_t k) {
    if (so.participant_count == 2) return k == 0 ? 1 : 0;
    return static_cast<std::uint8_t>((k + 1) % 3);
}

void face(Person& p, const Person& other) { p.facing = other.x - p.x >= 0.0f ? 1.0f : -1.0f; }

// From the gun at shoulder height to the other's chest; y grows downward, so a positive angle
// aims down.
float aim_at_chest(const Person& from, const Person& at) {
    return std::atan2((at.y - CHEST_HEIGHT) - (from.y - SHOULDER_HEIGHT), std::fabs(at.x - from.x));
}

void add_shot(Standoff& so, std::uint8_t shooter, std::uint8_t target, float t, bool hit) {
    so.shots[so.shot_count++] = StandoffShot{shooter, target, t, hit, false};
}

}  // namespace

// --- shots and hats -------------------------------------------------------------------------

Vec2 World::fire_from(Person& shooter, float f, float a, int smoke, int sparks) {
    shooter.facing = f;
    shooter.aim_angle_target = shooter.aim_angle = a;
    shooter.gun_kick = 1.0f;
    shooter.muzzle_flash = 1.0f;
    shooter.aim_target = 1.0f;
    const float px = shooter.x, py = shooter.y;
    const Vec2 m{px + MUZZLE_REACH * f, py - SHOULDER_HEIGHT + MUZZLE_REACH * std::sin(a)};
    for (int i = 0; i < smoke; ++i) {
        const float vx = (10.0f + 40.0f * common.rng.next_f32()) * f;
        const float vy = -(4.0f + 18.0f * common.rng.next_f32());
        const float size = 3.0f + 3.0f * common.rng.next_f32();
        const float life = 0.7f + 0.7f * common.rng.next_f32();
        push_particle(ParticleKind::DustPuff, m.x, m.y, vx, vy, size, life, 1);
    }
    for (int i = 0; i < sparks; ++i) {
        const float ang = a + (common.rng.next_f32() - 0.5f);
        const float s = 120.0f + 240.0f * common.rng.next_f32();
        const float size = 0.8f + 0.8f * common.rng.next_f32();
        const float life = 0.2f + 0.3f * common.rng.next_f32();
        push_particle(ParticleKind::Spark, m.x, m.y, std::cos(ang) * f * s, std::sin(ang) * s, size, life, 0);
    }
    const float cvx = -(20.0f + 40.0f * common.rng.next_f32()) * f;
    const float cvy = -(60.0f + 80.0f * common.rng.next_f32());
    push_particle(ParticleKind::Casing, px + 5.0f * PERSON_SCALE * f, py - CASING_HEIGHT, cvx, cvy, 1.3f, 1.6f, 0);
    return m;
}

void World::add_tracer(Vec2 from, Vec2 to) {
    const float d = std::fmax(std::hypot(to.x - from.x, to.y - from.y), 1.0f);
    Particle p;
    p.x = from.x;
    p.y = from.y;
    p.vx = 2600.0f * (to.x - from.x) / d;
    p.vy = 2600.0f * (to.y - from.y) / d;
    p.size = 1.0f;
    p.life = std::fmax(d / 2600.0f, 0.04f);
    p.phase = 0.0f;
    p.kind = ParticleKind::Tracer;
    add_particle(p);
}

void World::fire_shot(std::size_t shooter, float tx, float ty) {
    Person& p = people[shooter];
    const float f = tx < p.x ? -1.0f : 1.0f;
    const float a = std::atan2(ty - (p.y - SHOULDER_HEIGHT), std::fabs(tx - p.x));
    const Vec2 m = fire_from(p, f, a, 3, 4);
    add_tracer(m, {tx, ty});
    const float ox = 60.0f * common.rng.next_f32() - 30.0f;
    dust_puffs(tx + ox, ty + 20.0f, 3, 0.9f);
}

void World::knock_hat_off(std::size_t person, float dir) {
    Person& p = people[person];
    p.alive = false;
    p.fall_clock = 0.0001f;
    p.gun_target = p.aim_target = p.duel_glare_target = 0.0f;
    p.target_x = p.x;
    p.hat_on = false;
    const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
    Particle hat;
    hat.x = p.x;
    hat.y = p.y - HAT_HEIGHT;
    hat.vx = dir * (40.0f + 70.0f * r1);
    hat.vy = -(150.0f + 110.0f * r2);
    hat.size = 1.0f;
    hat.life = 6.0f;
    hat.spin = 16.0f * r3 - 8.0f;
    hat.phase = 0.0f;
    hat.style = role_byte(p.role);
    hat.kind = ParticleKind::FlyingHat;
    add_particle(hat);
}

// --- the standoff ---------------------------------------------------------------------------

bool World::start_standoff(bool duel) {
    if (standoff || brawl) return false;
    const std::size_t n = duel ? 2 : 3;
    if (people.size() + n > MAX_PEOPLE) return false;
    const Surface* ground = find_surface(GROUND_ID);
    const Span* stage = nullptr;
    if (ground != nullptr && ground->seen)
        for (const Span& sp : ground->spans)
            if (sp.x1 - sp.x0 > 260.0f && (stage == nullptr || sp.x1 - sp.x0 > stage->x1 - stage->x0)) stage = &sp;
    if (stage == nullptr) return false;
    const float s0 = stage->x0, s1 = stage->x1;
    float m = 0.5f * (s0 + s1);
    const std::optional<Anchor> saloon_at = visible_saloon();
    if (saloon_at && saloon_at->x > s0 && saloon_at->x < s1) {
        const float ax = saloon_at->x;
        m = s1 - ax > ax - s0 ? std::fmin(ax + 190.0f, s1 - 100.0f) : std::fmax(ax - 190.0f, s0 + 100.0f);
    }
    const float cx = tx::clampf(m, s0 + 90.0f, s1 - 90.0f);
    std::array<Role, 7> roles{Role::Sheriff, Role::Outlaw, Role::Vaquero, Role::Gambler, Role::OneEye, Role::Kid, Role::Prospector};
    for (std::size_t i = 6; i >= 1; --i) std::swap(roles[i], roles[common.rng.index(i + 1)]);
    const float left = std::fmax(s0 + 12.0f, cx - 300.0f);
    const float right = std::fmin(s1 - 12.0f, cx + 300.0f);
    const float third = saloon_at && std::fabs(saloon_at->x - cx) < 360.0f ? saloon_at->x : cx + 120.0f;

    Standoff so;
    so.participants[0] = spawn_person(roles[0], GROUND_ID, left, 1.0f, false);
    so.participants[1] = spawn_person(roles[1], GROUND_ID, right, -1.0f, false);
    if (!duel) so.participants[2] = spawn_person(roles[2], GROUND_ID, third, -1.0f, true);
    so.participant_count = static_cast<std::uint8_t>(n);
    const float G = duel ? 96.0f : 86.0f;
    for (std::size_t i = 0; i < n; ++i) {
        Person* p = find_person(so.participants[i]);
        p->target_x = i == 0 ? cx - G : (i == 1 ? cx + G : cx);
        p->walk_speed = (34.0f + 6.0f * static_cast<float>(i)) * 0.828f;
    }
    so.surface_id = GROUND_ID;
    so.centre_x = cx;
    so.stare_time = 7.0f + 3.5f * common.rng.next_f32();
    so.two_way = duel;
    standoff = so;
    ++standoffs;
    doors_swing = 0.7f;
    doors_clock = 0.0f;
    return true;
}

void World::plan_shots(Standoff& so) {
    const std::uint8_t n = so.participant_count;
    so.shot_count = 0;
    const float r = common.rng.next_f32();
    if (r < 0.62f || (so.two_way && r < 0.8f)) {
        const auto s = static_cast<std::uint8_t>(common.rng.index(n));
        const std::uint8_t t = opponent(so, s);
        const float d = 0.08f * common.rng.next_f32();
        add_shot(so, s, t, 0.14f + d, true);
        if (n == 3) {
            std::uint8_t w = 0;
            while (w == s || w == t) ++w;
            add_shot(so, s, w, 0.44f + d, true);
            add_shot(so, w, opponent(so, w), 0.30f, false);
        }
        add_shot(so, t, opponent(so, t), 0.24f, false);
        so.outcome = StandoffOutcome::OneWins;
    } else if (n != 3 || r >= 0.78f) {
        if (r >= 0.92f) {
            add_shot(so, 0, 1, 0.10f, true);
            if (n == 3) add_shot(so, 0, 2, 0.30f, true);
            so.outcome = StandoffOutcome::OneWins;
        } else {
            so.outcome = StandoffOutcome::NobodyFires;
        }
    } else {
        add_shot(so, 0, 1, 0.20f, true);
        add_shot(so, 1, 2, 0.26f, true);
        add_shot(so, 2, 0, 0.32f, true);
        so.outcome = StandoffOutcome::AllFall;
    }
}

void World::fire_planned(const Standoff& so, const StandoffShot& shot) {
    Person* shooter = find_person(so.participants[shot.shooter]);
    Person* target = find_person(so.participants[shot.target]);
    if (shooter == nullptr || target == nullptr) return;
    if (!(shooter->alive || shooter->fall_clock < 0.35f)) return;
    const float xs = shooter->x, xt = target->x, yt = target->y;
    const float f = xt - xs >= 0.0f ? 1.0f : -1.0f;
    const float a = aim_at_chest(*shooter, *target);
    const std::uint64_t lane = shooter->surface_id;
    const Vec2 m = fire_from(*shooter, f, a, 4, 5);
    Vec2 e{xt, yt - CHEST_HEIGHT};
    Horse* struck = nullptr;
    if (!shot.hit) {
        if (common.rng.chance(0.6f)) {
            for (Horse& h : horses) {
                const float beyond = (h.x - xt) * f;
                if (!h.leaving && !h.shot && h.state != HorseState::Airborne && h.surface_id == lane &&
                    beyond > 15.0f && beyond < 430.0f) {
                    struck = &h;
                    break;
                }
            }
        }
        e = struck != nullptr ? Vec2{struck->x, struck->y - 26.0f} : Vec2{xt + f * (40.0f + 100.0f * common.rng.next_f32()), yt - 2.0f};
    }
    add_tracer(m, e);
    if (struck != nullptr) {
        Horse& h = *struck;
        h.shot = true;
        h.removal_timer = 28.0f;
        h.target_speed = 0.0f;
        h.shown_facing = h.facing;
        h.turn_progress = -1.0f;
        h.rider.reset();
        h.state = HorseState::Stand;
        const float hx = h.x, hy = h.y;
        dust_puffs(hx, hy - 12.0f, 8, 1.2f);
        push_particle(ParticleKind::DustPuff, hx, hy - 20.0f, 40.0f * f, -20.0f, 6.0f, 0.9f, 2);
        spook_horses_near(hx, 600.0f);
    } else if (shot.hit) {
        dust_puffs(xt, yt - 22.25664f, 4, 0.8f);
        knock_hat_off(static_cast<std::size_t>(target - people.data()), f);
    } else {
        dust_puffs(e.x, e.y, 5, 1.0f);
    }
    spook_horses_near(xs, 520.0f);
}

void World::end_standoff(const Standoff& so) {
    for (std::size_t k = 0; k < so.participant_count; ++k) release_person(so.participants[k]);
}

// --- the phases ----------------------------------------------------------------------------

namespace {

// The gunmen of a standoff, found once a frame; none is missing.
using Gunmen = std::array<Person*, 3>;

// They walk to their marks; there they square up and a gust blows. False when they have not
// got there in 14 s.
bool to_marks(World& w, Standoff& so, const Gunmen& who) {
    const std::size_t n = so.participant_count;
    bool ready = so.clock > 1.5f;
    for (std::size_t k = 0; k < n && ready; ++k) ready = std::fabs(who[k]->x - who[k]->target_x) < 3.0f;
    if (!ready) return !(so.clock > 14.0f);
    for (std::uint8_t k = 0; k < n; ++k) {
        Person& p = *who[k];
        const Person& other = *who[opponent(so, k)];
        if (p.x != other.x) face(p, other);
        p.gun_target = 1.0f;
        p.duel_stance_target = 1.0f;
        p.duel_glare_target = 1.0f;
        p.draw_hover_target = 0.5f;
    }
    w.gust_timer = 4.0f;
    w.wind_dir = w.common.rng.side();
    so.clock = 0.0f;
    so.phase = StandoffPhase::StareDown;
    return true;
}

// They twitch and glare (a small one glances between the others) while a tumbleweed rolls
// through; at the stare's end, or at the user's click, they aim and the shots are planned.
void stare_down(World& w, Standoff& so, const Gunmen& who) {
    const std::size_t n = so.participant_count;
    const int glance = static_cast<int>(so.clock / 1.7f) % 2;
    for (std::uint8_t k = 0; k < n; ++k) {
        Person& p = *who[k];
        const float s = std::sin(tx::clock_angle(0.9 * w.common.clock + 2.1 * k));
        p.twitch = std::signbit(s) ? -0.8f : 0.8f;
        face(p, p.small ? *who[static_cast<std::size_t>(glance)] : *who[opponent(so, k)]);
    }
    if (!so.tumbleweed_sent && so.clock > 0.45f * so.stare_time) {
        w.spawn_tumbleweeds(so.centre_x - 300.0f);
        w.spawn_vultures(2);
        w.doors_swing = 0.45f;
        w.doors_clock = 0.0f;
        so.tumbleweed_sent = true;
    }
    if (so.clock >= so.stare_time || so.draw_requested) {
        for (std::uint8_t k = 0; k < n; ++k) {
            Person& p = *who[k];
            const Person& other = *who[opponent(so, k)];
            face(p, other);
            p.aim_target = 1.0f;
            p.draw_hover_target = 0.0f;
            p.aim_angle_target = aim_at_chest(p, other);
        }
        w.plan_shots(so);
        so.clock = 0.0f;
        so.phase = StandoffPhase::Draw;
    }
}

void draw_guns(Standoff& so) {
    if (so.clock > 0.62f) {
        so.clock = 0.0f;
        so.phase = StandoffPhase::Shots;
    }
}

// The planned shots fire at their times; 0.9 s after the last, the living lower their guns,
// the fallen lie for 26 s and vultures gather over each.
void fire_shots(World& w, Standoff& so) {
    const std::size_t n = so.participant_count;
    std::array<bool, 4> due{};
    float last = 0.0f;
    for (std::size_t i = 0; i < so.shot_count; ++i) {
        StandoffShot& shot = so.shots[i];
        last = std::fmax(last, shot.time);
        if (!shot.fired && shot.time <= so.clock) {
            shot.fired = true;
            due[i] = true;
        }
    }
    for (std::size_t i = 0; i < so.shot_count; ++i)
        if (due[i]) w.fire_planned(so, so.shots[i]);
    if (!(so.clock > last + 0.9f)) return;
    for (std::size_t k = 0; k < n; ++k) {
        Person* p = w.find_person(so.participants[k]);
        if (p == nullptr) continue;
        if (p->alive) {
            p->gun_target = p->aim_target = 0.0f;
            p->duel_stance_target = p->duel_glare_target = 0.0f;
            if (so.outcome == StandoffOutcome::NobodyFires) p->reach_target = 1.0f;
        } else {
            p->removal_timer = 26.0f;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Person* p = w.find_person(so.participants[k]);
        if (p == nullptr || p->alive) continue;
        const float x = p->x, y = p->y;
        w.gather_vultures(x, y, (w.common.rng.next_state() & 1) != 0 ? 3 : 2);
    }
    so.clock = 0.0f;
    so.phase = StandoffPhase::Aftermath;
}

// The living wave, blow the smoke off and walk off the screen; the bodies lie on, raising a
// little dust. The standoff is finished once nobody of it is left to see; false at 12 s.
bool aftermath(World& w, Standoff& so, float dt) {
    const std::size_t n = so.participant_count;
    const bool wave = so.clock > 0.8f && so.clock < 2.2f;
    const bool smoke = so.outcome != StandoffOutcome::NobodyFires && so.clock < 1.2f &&
                       static_cast<int>(6.0f * so.clock) % 5 == 0 && static_cast<int>(60.0f * so.clock) % 4 == 0;
    for (std::size_t k = 0; k < n; ++k) {
        Person* p = w.find_person(so.participants[k]);
        if (p == nullptr) continue;
        if (p->alive) {
            if (wave) {
                p->arm_raise_target = 1.0f;
                p->reach_target = so.outcome == StandoffOutcome::NobodyFires ? 1.0f : 0.0f;
            } else {
                p->arm_raise_target = 0.0f;
            }
            if (smoke)
                w.push_particle(ParticleKind::DustPuff, p->x + 26.0f * p->facing, p->y - 36.0f, 6.0f * p->facing,
                                -14.0f, 3.0f, 1.2f, 1);
            if (so.clock > 3.0f) {
                const bool go_left = so.outcome == StandoffOutcome::NobodyFires ? k % 2 == 0 : p->x < 0.5f * w.common.width;
                p->target_x = go_left ? -80.0f : w.common.width + 80.0f;
                p->walk_speed = WALK_OFF_SPEED;
            }
        } else {
            const float r = w.common.rng.next_f32();
            if (r < 18.0f * dt) {
                const float ox = 52.0f * w.common.rng.next_f32() - 26.0f;
                w.dust_puffs(p->x + ox, p->y - 4.0f, 1, 0.8f);
            }
        }
    }
    if (so.clock > 12.0f) return false;
    so.age += dt;
    if (so.clock > 5.0f) {
        bool stays = false;
        for (std::size_t k = 0; k < n && !stays; ++k) {
            const Person* p = w.find_person(so.participants[k]);
            if (p == nullptr) continue;
            stays = p->alive ? w.on_screen(p->x) : (p->removal_timer <= 0.0f && p->opacity >= 0.02f);
        }
        if (!stays) so.phase = StandoffPhase::Finished;
    }
    return true;
}

}  // namespace

void World::step_standoff(float dt) {
    if (!standoff) return;
    Standoff so = *standoff;
    standoff.reset();
    Gunmen who{};
    for (std::size_t k = 0; k < so.participant_count; ++k) {
        who[k] = find_person(so.participants[k]);
        if (who[k] == nullptr) {
            // A gunman gone: the rest leave the street.
            end_standoff(so);
            return;
        }
    }
    // From their marks to the last shot they face each other along one stretch: gunmen parted
    // (a window let down across the street between them) would glare, aim and fire through it,
    // so they leave the street instead.
    if (so.phase == StandoffPhase::StareDown || so.phase == StandoffPhase::Draw || so.phase == StandoffPhase::Shots) {
        for (std::size_t k = 1; k < so.participant_count; ++k) {
            if (one_stretch(who[0]->surface_id, who[0]->x, who[k]->surface_id, who[k]->x)) continue;
            end_standoff(so);
            return;
        }
    }
    so.clock += dt;
    bool goes_on = true;
    switch (so.phase) {
        case StandoffPhase::ToMarks: goes_on = to_marks(*this, so, who); break;
        case StandoffPhase::StareDown: stare_down(*this, so, who); break;
        case StandoffPhase::Draw: draw_guns(so); break;
        case StandoffPhase::Shots: fire_shots(*this, so); break;
        case StandoffPhase::Aftermath: goes_on = aftermath(*this, so, dt); break;
        case StandoffPhase::Finished: goes_on = false; break;
    }
    if (goes_on) standoff = so;
    else end_standoff(so);
}

}  // namespace dustmere
