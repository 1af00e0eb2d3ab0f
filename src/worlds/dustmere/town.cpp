// The town's own step in its fixed order, the scenery's upkeep, and the townsfolk: how a
// person is made, moves, turns, falls, walks off the screen and is removed.
#include <algorithm>
#include <cmath>

#include "base/lists.h"
#include "base/math.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

void World::simulate(float dt) {
    // Scenery: a fresh town once there is none, and again once the saloon is hidden.
    scenery_timer += dt;
    if (scenery.empty()) {
        if (scenery_timer > 1.0f) place_scenery();
    } else if (scenery_timer > 6.0f) {
        scenery_timer = 0.0f;
        for (const ScenerySpot& spot : scenery) {
            if (spot.kind != PropKind::Saloon) continue;
            const std::optional<Anchor> a = spot_anchor(spot);
            if (!a || !a->on_visible) {
                place_scenery();
                break;
            }
        }
    }

    horse_upkeep(dt);
    tx::keep_if(horses, [&](Horse& h) { return step_horse(h, dt); });
    space_horses();
    for (Person& p : people) step_person(p, dt);
    tx::keep_if(people, [&](const Person& p) { return !person_gone(p); });
    step_standoff(dt);
    step_brawl(dt);
    step_tumbleweeds(dt);
    step_vultures(dt);
    step_dust_devils(dt);
    tx::keep_if(vehicles, [&](Vehicle& v) { return step_vehicle(dt, v); });
    tx::keep_if(bison, [&](Bison& b) { return step_bison(dt, b); });
    step_mad_horse(dt);
    step_fleeing_rider(dt);
    step_campfire(dt);
    step_saloon(dt);
    step_autoplay(dt);
}

std::uint32_t World::spawn_person(Role role, std::uint64_t surface_id, float x, float facing, bool small) {
    if (people.size() >= MAX_PEOPLE) return 0;
    Person p;
    p.y = stand_y_at(surface_id, x, common.ground_y);
    p.id = ++next_id;
    p.surface_id = surface_id;
    p.x = x;
    p.facing = p.shown_facing = p.old_facing = facing;
    p.turn_timer = -1.0f;
    p.opacity = 0.0f;
    p.scale = (small ? 0.92f : 1.0f) * (role == Role::Kid ? 0.86f : 1.0f);
    p.blink_timer = 2.0f;
    p.target_x = x;
    p.walk_speed = 29.808f;
    p.role = role;
    p.alive = true;
    p.small = small;
    p.hat_on = true;
    people.push_back(p);
    return p.id;
}

void World::remove_person(std::uint32_t id) {
    tx::keep_if(people, [&](const Person& p) { return p.id != id; });
}

bool World::on_screen(float x) const { return x >= -60.0f && x <= common.width + 60.0f; }

const Surface* World::window_top_under(const Person& p) const {
    if (!tx::is_window_id(p.surface_id)) return nullptr;
    const Surface* s = find_surface(p.surface_id);
    return s != nullptr && s->seen ? s : nullptr;
}

void World::send_off(Person& p) {
    // One already on its way off keeps its way and its pace; one that stood goes at the town's
    // pace to the nearer side, or from a window top over its nearer end (the step takes it
    // down there).
    const float dx = p.target_x - p.x;
    const bool walking = std::fabs(dx) > 2.0f && p.walk_speed > 0.0f;
    float dir = p.x < 0.5f * common.width ? -1.0f : 1.0f;
    if (walking && !(p.target_x >= 0.0f && p.target_x <= common.width)) {
        dir = dx > 0.0f ? 1.0f : -1.0f;
    } else if (const Surface* s = window_top_under(p)) {
        dir = p.x - s->x < s->x + s->w - p.x ? -1.0f : 1.0f;
    }
    p.walking_off = true;
    p.walk_off_clock = 0.0f;
    p.target_x = dir < 0.0f ? -80.0f : common.width + 80.0f;
    if (!walking) p.walk_speed = WALK_OFF_SPEED;
    p.fall_target = 0.0f;
    p.gun_target = p.aim_target = 0.0f;
    p.arm_raise_target = p.reach_target = p.recoil_target = 0.0f;
    p.duel_stance_target = p.duel_glare_target = p.draw_hover_target = 0.0f;
}

void World::release_person(std::uint32_t id) {
    Person* p = find_person(id);
    if (p == nullptr) return;
    if (!p->alive) {
        if (p->removal_timer == 0.0f) p->removal_timer = 26.0f;
        return;
    }
    if (on_screen(p->x)) send_off(*p);
    else remove_person(id);
}

bool World::person_gone(const Person& p) const {
    if (!p.alive && p.removal_timer < 0.0f) return true;
    if (!p.walking_off || !p.alive) return false;
    return !on_screen(p.x) || p.walk_off_clock >= 91.0f;
}

void World::step_person(Person& p, float dt) {
    p.blink_timer -= dt;
    if (p.blink_timer < -0.12f) p.blink_timer = 2.0f + 3.0f * common.rng.next_f32();
    p.opacity = follow(p.opacity, 1.0f, 3.0f, dt);
    if (!p.alive && p.removal_timer > 0.0f) {
        p.removal_timer -= dt;
        if (p.removal_timer <= 0.0f) p.removal_timer = -1.0f;
        p.opacity = std::fmin(p.opacity, tx::clampf(0.5f * p.removal_timer, 0.0f, 1.0f));
    }
    if (p.walking_off && p.alive) {
        // A walker that cannot get off the screen fades out after 90 s instead.
        p.walk_off_clock = std::fmin(p.walk_off_clock + dt, 91.0f);
        if (p.walk_off_clock > 90.0f) p.opacity = std::fmin(p.opacity, tx::clampf(91.0f - p.walk_off_clock, 0.0f, 1.0f));
    }

    // Slides and hops.
    if (p.slide_velocity != 0.0f || p.hop_height > 0.0f || p.hop_velocity != 0.0f) {
        p.x += p.slide_velocity * dt;
        p.hop_height += p.hop_velocity * dt;
        p.hop_velocity -= 900.0f * dt;
        if (p.hop_height <= 0.0f) {
            p.hop_velocity = 0.0f;
            p.hop_height = 0.0f;
            p.slide_velocity *= std::fmax(1.0f - 7.0f * dt, 0.0f);
            if (std::fabs(p.slide_velocity) < 2.0f) p.slide_velocity = 0.0f;
        }
    }

    // Turning, 0.34 s; at once while down or falling.
    if (p.alive && p.fall <= 0.05f) {
        if (p.turn_timer < 0.0f && std::fabs(p.facing - p.shown_facing) > 0.5f) {
            p.old_facing = p.shown_facing;
            p.turn_timer = 0.0f;
        }
        if (p.turn_timer >= 0.0f) {
            p.turn_timer += dt / 0.34f;
            if (p.turn_timer >= 1.0f) {
                p.turn_timer = -1.0f;
                p.shown_facing = p.facing;
            }
        }
    } else {
        p.turn_timer = -1.0f;
        p.shown_facing = p.facing;
    }

    // The pose.
    const float wrapped = std::fmod(p.aim_angle_target - p.aim_angle + tx::PI, tx::TWO_PI);
    const float w = (wrapped < 0.0f ? wrapped + tx::TWO_PI : wrapped) - tx::PI;
    p.aim_angle += w * (1.0f - std::exp(-16.0f * dt));
    p.gun = follow(p.gun, p.gun_target, 7.0f, dt);
    p.aim = follow(p.aim, p.aim_target, 14.0f, dt);
    p.draw_hover = follow(p.draw_hover, p.draw_hover_target, 4.0f, dt);
    p.arm_raise = follow(p.arm_raise, p.arm_raise_target, 6.0f, dt);
    p.reach = follow(p.reach, p.reach_target, 5.0f, dt);
    p.recoil = follow(p.recoil, p.recoil_target, 6.0f, dt);
    p.duel_glare = follow(p.duel_glare, p.duel_glare_target, 2.0f, dt);
    p.duel_stance = follow(p.duel_stance, p.duel_stance_target, 3.0f, dt);
    p.gun_kick = std::fmax(p.gun_kick - 9.0f * dt, 0.0f);
    p.muzzle_flash = std::fmax(p.muzzle_flash - 6.0f * dt, 0.0f);

    // Falling: the gun drops after 0.35 s, the fall takes 0.95 s.
    if (p.fall_clock > 0.35f) p.gun_target = p.aim_target = 0.0f;
    if (p.fall_clock > 0.0f) {
        p.fall_clock = std::fmin(p.fall_clock + dt, 3600.0f);
        p.fall = std::fmin(p.fall_clock / 0.95f, 1.0f);
    } else {
        p.fall = follow(p.fall, p.fall_target, 3.0f, dt);
    }

    // Walking to the target.
    const float dx = p.target_x - p.x;
    const float d = dx >= 0.0f ? 1.0f : -1.0f;
    if (std::fabs(dx) > 2.0f && p.alive && p.turn_timer < 0.0f && p.fall < 0.3f) {
        if (std::fabs(d - p.shown_facing) > 0.5f) {
            p.facing = d;  // the turn starts in the next step
        } else {
            p.speed = follow(p.speed, p.walk_speed, 6.0f, dt);
            p.facing = d;
            p.x += d * p.speed * dt;
        }
    } else {
        p.speed = follow(p.speed, 0.0f, 6.0f, dt);
    }
    p.walk_phase = tx::fract(p.walk_phase + p.speed * dt / 27.8208f);

    // Past the end of its window top a person comes down to the ground, from the height it was
    // drawn at: a living one jumps off as a horse does, a body just drops.
    if (const Surface* s = window_top_under(p); s != nullptr && !(p.x >= s->x && p.x <= s->x + s->w)) {
        const float from = p.y - p.hop_height;
        p.surface_id = GROUND_ID;
        p.hop_height = std::fmax(stand_y_at(GROUND_ID, p.x, common.ground_y) - from, 0.0f);
        if (p.alive && p.hop_height > 0.0f) p.hop_velocity = std::fmax(p.hop_velocity, STEP_OFF_HOP);
    }
    p.y = stand_y_at(p.surface_id, p.x, common.ground_y);
}

}  // namespace dustmere
