// The fire bats: wild ones come in from the screen sides while wildlife is on (at most 5 by day,
// 7 at night), wander in the upper part of the screen, hang from window edges, dive at cinders
// and scatter at an alarm.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/world.h"

namespace cindral {

namespace {

// Eases the velocity toward the target and leaves the position to update_bats. The blend is capped
// at 1 so a long frame cannot overshoot the wanted velocity. The length floor of 1 prevents a
// division by zero at the target, and the sine makes the aim bob by up to 14 DIPs.
void steer(Bat& b, float speed, float dt) {
    const float dx = b.target_x - b.x;
    const float dy = b.target_y - b.y + 14.0f * std::sin(0.4f * b.flap + b.swerve);
    const float len = std::max(std::hypot(dx, dy), 1.0f);
    const float k = std::min(3.0f * dt, 1.0f);
    b.vx += (speed * dx / len - b.vx) * k;
    b.vy += (speed * dy / len - b.vy) * k;
}

// The perch point on screen when its pool still shows it.
std::optional<Vec2> perch_point(const World& w, const Bat& b) {
    const Surface* s = w.find_surface(b.perch_window);
    if (s == nullptr || !s->seen || s->spans.empty() || !on_spans(*s, s->x + b.perch_x)) return std::nullopt;
    return Vec2{s->x + b.perch_x, s->y};
}

// Takes the first match in list order, not the nearest, inside a square of half-width reach. The
// pointer refers into w.particles, so use it before that list changes.
Particle* cinder_near(World& w, float x, float y, float reach) {
    for (Particle& p : w.particles)
        if (p.kind == ParticleKind::Cinder && std::fabs(p.x - x) < reach && std::fabs(p.y - y) < reach) return &p;
    return nullptr;
}

// A new target is picked every 3 to 7 s: on a 1920 by 1080 screen, x from 40 to 1880 and y from 50
// to 648. All four random numbers are drawn first, in a fixed order.
void wander(World& w, Bat& b, float dt) {
    if (b.timer <= 0.0f) {
        const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32(), r3 = w.common.rng.next_f32(), r4 = w.common.rng.next_f32();
        b.timer = 3.0f + 4.0f * r1;
        b.target_x = 40.0f + r2 * (w.common.width - 80.0f);
        b.target_y = 50.0f + r3 * (0.6f * w.common.height - 50.0f);
        if (r4 < 0.25f) {
            if (const auto p = random_ledge_point(w, [](const Surface& s) { return is_window_id(s.id); })) {
                const Surface* s = w.find_surface(p->window_id);
                if (s != nullptr && on_spans(*s, s->x + p->local_x)) {
                    b.perch_window = s->id;
                    b.perch_x = p->local_x;
                    b.target_x = s->x + p->local_x;
                    b.target_y = s->y + 8.0f;
                    b.state = BatState::Homing;
                    // While Homing, swerve also tells home() the purpose: 1 for a perch, 0 for a
                    // cinder.
                    b.swerve = 1.0f;
                }
            }
        }
    }
    steer(b, 140.0f, dt);
    // Checked each frame, so a cinder within reach also overrides a perch chosen just above. The
    // timer is left running, and home() uses it to give up.
    if (const Particle* food = cinder_near(w, b.x, b.y, 260.0f)) {
        b.target_x = food->x;
        b.target_y = food->y;
        b.state = BatState::Homing;
        b.swerve = 0.0f;
    }
}

void home(World& w, Bat& b, float dt) {
    steer(b, 230.0f, dt);
    const float d = std::hypot(b.target_x - b.x, b.target_y - b.y);
    if (b.swerve >= 1.0f) {
        if (d < 8.0f) {
            // The target was fixed when the perch was chosen, and the window may have moved or
            // closed since, so the perch is looked up again on arrival.
            if (perch_point(w, b)) {
                b.state = BatState::Perched;
                b.timer = 12.0f + 28.0f * w.common.rng.next_f32();
            } else {
                b.state = BatState::Wander;
            }
        }
        return;
    }
    if (d < 14.0f) {
        // A catch counts also when another bat ate the cinder first.
        if (Particle* food = cinder_near(w, b.x, b.y, 20.0f)) food->age = food->life;
        b.state = BatState::Wander;
        b.brightness = 1.0f;
        b.timer = 1.0f;
        // The timer carries over from wandering: a dive begun with 2 s left is dropped after about
        // 8 s. Being below zero, it then makes wander() pick a new target at once.
        w.bat_catches += 1;
    } else if (b.timer < -6.0f) {
        b.state = BatState::Wander;
    }
}

}  // namespace

void World::update_bats(float dt) {
    if (setting(Setting::Wildlife) == 1) {
        bat_timer -= dt;
        const std::size_t limit = night_factor(common.inputs.hour) > 0.5f ? 7 : 5;
        // The timer keeps falling while the screen is full or the volcano is active, so a new bat
        // can come on the first frame that allows it.
        if (bat_timer <= 0.0f && bats.size() < limit && eruption.state == EruptionState::Idle) {
            bat_timer = 3.0f + 6.0f * common.rng.next_f32();
            spawn_bats(1);
        }
    } else {
        bats.clear();
        return;
    }
    for (Bat& b : bats) {
        b.flap = tx::advance_phase(b.flap, (b.state == BatState::Perched ? 0.5f : 14.0f) * dt, FLAP_PERIOD);
        b.timer -= dt;
        b.brightness += (0.35f + 0.3f * heat - b.brightness) * std::min(2.0f * dt, 1.0f);
        switch (b.state) {
            case BatState::Wander: wander(*this, b, dt); break;
            case BatState::Homing: home(*this, b, dt); break;
            case BatState::Perched:
                // The position is taken from the window each frame, so the bat moves along with
                // it, and zero velocity lets it leave from rest.
                if (const auto p = perch_point(*this, b)) {
                    b.x = p->x;
                    b.y = p->y + 7.0f;
                    b.vx = 0.0f;
                    b.vy = 0.0f;
                    if (b.timer <= 0.0f) {
                        b.state = BatState::Wander;
                        b.timer = 0.5f;
                    }
                } else {
                    b.state = BatState::Wander;  // its perch went: off at once
                    b.timer = 1.0f;
                }
                break;
            case BatState::Flee:
                steer(b, 330.0f, dt);
                if (b.timer <= 0.0f) {
                    b.state = BatState::Wander;
                    b.timer = 1.0f;
                }
                break;
        }
        if (b.state != BatState::Perched) {
            b.x += b.vx * dt;
            b.y = tx::clampf(b.y + b.vy * dt, -60.0f, common.height + 20.0f);
        }
    }
    // Erased after the loop, since removing elements inside it would invalidate its iterators.
    // Only x can remove a bat, because y is clamped above.
    std::erase_if(bats, [&](const Bat& b) { return b.x <= -400.0f || b.x >= common.width + 400.0f; });
}

}  // namespace cindral
