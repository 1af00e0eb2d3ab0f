// The particles: adding them below the cap, the splash of whatever lands in the lava, the
// embers the creatures throw, the alarm that frightens creatures and bats, the bats' arrival,
// and the particle stage of the step (motion by kind, landings, leaving the screen, rocket
// bursts, removal and the splashes of the landings).
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/world.h"

namespace cindral {

void World::add_particle(const Particle& p) {
    if (particles.size() < particle_cap()) particles.push_back(p);
}

void World::spawn(ParticleKind kind, float x, float y, float vx, float vy, float life, float size, float extra) {
    // At the cap the particle is dropped without a word, and before any random draw, so a full
    // list also changes the random sequence that follows. Callers cannot tell whether it was
    // added.
    if (particles.size() >= particle_cap()) return;
    const float r_spin = common.rng.next_f32(), r_phase = common.rng.next_f32();
    Particle p;
    p.start(x, y, vx, vy, size, life);
    p.phase = 6.0f * r_phase;
    p.spin = 8.0f * r_spin - 4.0f;
    p.extra = extra;
    p.kind = kind;
    particles.push_back(p);
}

// Feeds the pool at the point, if there is one, then throws sparks in any case. It appends to
// particles, so it must not be called while that list is being looped over.
void World::splash(float x, float y, float strength, bool big) {
    for (Surface& s : common.surfaces) {
        // The landing must lie within 6 px of the surface and on an open stretch. Only the first
        // pool that fits is fed, because of the break below.
        if (!s.seen || !(std::fabs(s.y - y) < 6.0f) || !on_spans(s, x)) continue;
        s.fill = std::min(s.fill + 0.05f * strength, 1.0f);
        s.slosh = std::min(s.slosh + 0.1f * strength, 1.0f);
        if (s.ripples.size() < MAX_RIPPLES) s.ripples.push_back(Ripple{x, 0.0f, tx::clampf(strength, 0.4f, 3.5f)});
        break;
    }
    // A small splash of strength 1 throws 4 sparks; the max keeps a negative strength from
    // lowering the count below 2.
    const int sparks = big ? 10 : 2 + tx::saturate_cast<int>(std::max(2.0f * strength, 0.0f));
    const float v = big ? 230.0f : 90.0f, k = big ? 1.4f : 0.7f;
    for (int i = 0; i < sparks; ++i) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        spawn(ParticleKind::Ember, x, y - 2.0f, (220.0f * r1 - 110.0f) * k, -(70.0f + v * r2), 0.5f + 0.70000005f * r3,
              0.9f + 0.8000001f * r4);
    }
    spawn(ParticleKind::Flash, x, y - 2.0f, 0.0f, 0.0f, 0.25f, 6.0f * strength + 7.0f);
    if (!big) return;
    for (int i = 0; i < 3; ++i) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        spawn(ParticleKind::Drop, x, y - 3.0f, 160.0f * r1 - 80.0f, -(120.0f + 140.0f * r2), 4.0f, 1.2f + 0.79999995f * r3);
    }
    spawn(ParticleKind::Smoke, x, y - 5.0f, 0.0f, -30.0f, 2.0f, 4.0f);
    // Big splashes also warm the world a little, 0.05 each, with the boost capped at 0.6.
    heat_boost = std::min(heat_boost + 0.05f, 0.6f);
}

void World::spawn_ember(float x, float y, float vx, float vy, float life) {
    spawn(ParticleKind::Ember, x, y, vx, vy, life, 1.3f);
}

void World::spawn_ember_maybe(float x, float y) {
    // Half the calls do nothing, so a caller can use it every time and still get an irregular
    // trail.
    if (common.rng.next_f32() >= 0.5f) return;
    const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
    spawn(ParticleKind::Ember, x, y - 2.0f, 60.0f * r1 - 30.0f, -(50.0f * r2 + 30.0f), 0.7f, 1.2f);
}

void World::alarm(float x, float y, float radius, float strength) {
    for (Creature& c : creatures) {
        // A creature that is held by the pointer takes no notice of the alarm.
        if (!c.active || c.held) continue;
        const float d = std::hypot(c.x - x, c.y - y);
        // With a radius of 0 no distance passes, so the division below never sees a zero.
        if (!(d < radius)) continue;
        // Falls off with distance: with strength 1, half the radius gives 1.5, and the outer
        // quarter keeps the minimum of 0.75.
        const float a = tx::clampf(1.0f - d / radius, 0.25f, 1.0f) * strength * 3.0f;
        if (!(c.alert < a)) continue;
        // The extra 1 sets alert above the level just tested, so a second alarm must be clearly
        // stronger to startle the creature again while it is still alert.
        c.alert = a + 1.0f;
        c.alarm_x = x;
        c.alarm_y = y;
        if (c.state == CreatureState::Sleep) c.state = CreatureState::Idle;
        c.mood = Mood::Startled;
        c.arrival = Arrival::None;
        c.mood_time = 1.4f;
    }
    for (Bat& b : bats) {
        // Bats hear 1.3 times as far, 195 px for a radius of 150, and perched ones take off too.
        // They flee sideways from the source and up past the top edge.
        if (!(std::hypot(b.x - x, b.y - y) < 1.3f * radius)) continue;
        b.state = BatState::Flee;
        b.timer = 6.0f * strength + 2.0f;
        b.target_x = b.x < x ? b.x - 700.0f : b.x + 700.0f;
        b.target_y = -80.0f;
    }
}

void World::spawn_bats(std::size_t n) {
    // Stops at MAX_BATS, so fewer than n may arrive.
    for (std::size_t i = 0; i < n && bats.size() < MAX_BATS; ++i) {
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
        const bool from_left = r1 < 0.5f;
        // Between 40 px from the top and half the screen's height. The bat starts 30 px outside
        // one side and heads for the middle at the same height.
        const float y0 = 40.0f + r2 * (common.height / 2.0f - 40.0f);
        Bat b;
        b.target_x = common.width / 2.0f;
        b.target_y = y0;
        b.x = from_left ? -30.0f : common.width + 30.0f;
        b.y = y0;
        b.vx = from_left ? 60.0f : -60.0f;
        b.brightness = 0.4f;
        b.timer = 6.0f + 14.0f * r4;
        b.swerve = 6.0f * r3;
        b.state = BatState::Wander;
        bats.push_back(b);
    }
}

void World::particle_stage(float dt) {
    scratch.landings.clear();
    scratch.bursts.clear();
    // The sways are worked out once from the double clock and reduced to an angle, so they stay
    // smooth after a long run; each particle adds its own phase.
    const float sway_ember = tx::clock_angle(4.0 * common.clock);
    const float sway_smoke = tx::clock_angle(1.3 * common.clock);
    const float sway_cinder = tx::clock_angle(1.1 * common.clock);
    const float bottom = std::max(common.ground_y, common.height) + 30.0f;

    // Move, land, leave the screen.
    for (Particle& p : particles) {
        p.age += dt;
        // The height before the move is kept so that the landing test covers the whole path of
        // this step.
        const float y0 = p.y;
        switch (p.kind) {
            case ParticleKind::Drop:
                p.vy += 900.0f * dt;
                p.vx *= std::exp(-1.5f * dt);
                break;
            case ParticleKind::Ember:
                // Lift and drag balance at 20 / 0.4 = 50 px a second, so an ember thrown up fast
                // slows to that rise.
                p.vy -= 20.0f * dt;
                p.vx += std::sin(3.0f * p.phase + sway_ember) * 60.0f * dt;
                p.vy *= std::exp(-0.4f * dt);
                break;
            case ParticleKind::Smoke:
                p.vx = p.vx * std::exp(-0.8f * dt) + std::sin(p.phase + sway_smoke) * 14.0f * dt;
                p.vy *= std::exp(-0.5f * dt);
                break;
            case ParticleKind::Bomb:
                p.vy += 620.0f * dt;
                p.phase += p.spin * dt;
                break;
            case ParticleKind::Flash:
            case ParticleKind::Bolt: break;
            case ParticleKind::Cinder:
                p.vy = std::min(p.vy + 30.0f * dt, 60.0f);
                p.vx = p.vx * std::exp(-0.5f * dt) + std::sin(sway_cinder + p.phase) * 18.0f * dt;
                p.phase += p.spin * dt;
                break;
        }
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        bool lands = false;
        switch (p.kind) {
            case ParticleKind::Drop:
            case ParticleKind::Bomb:
            // Only falling particles land, so drops thrown up from a pool do not land in it at
            // once.
            case ParticleKind::Cinder: lands = p.vy > 0.0f; break;
            case ParticleKind::Ember:
            case ParticleKind::Smoke:
            case ParticleKind::Flash:
            case ParticleKind::Bolt: break;
        }
        if (lands) {
            // Looks for a surface between the old and the new y. At 600 px a second a particle
            // moves 10 px in a 60th of a second and could otherwise skip over the line.
            if (const Surface* s = tx::crossed_surface(std::span<const Surface>(common.surfaces), p.x, y0, p.y, 0.0f,
                                                       tx::CrossRule::Topmost)) {
                // The landing is only noted here: splash appends to particles, which could move
                // the list in memory and break this loop's references.
                scratch.landings.push_back(Landing{p.x, s->y, p.size, p.kind});
                p.age = p.life;
            }
        }
        // Setting the age to the lifetime marks a particle for the erase below. There is no test
        // for the top, so what flies up out of view can still come down.
        if (p.y > bottom || p.x < -80.0f || p.x > common.width + 80.0f) p.age = p.life;
    }

    // Rockets slowing at the top of their climb burst.
    for (Particle& p : particles) {
        // Upward speed is negative, so a rocket bursts once it climbs slower than 30 px a second,
        // just before it would turn over.
        if (p.kind == ParticleKind::Bomb && p.extra == BOMB_ROCKET && p.vy > -30.0f) {
            scratch.bursts.push_back(Vec2{p.x, p.y});
            p.age = p.life;
        }
    }
    // Bursts wait until the loop is done for the same reason as the landings: spawning may move
    // the list.
    for (const Vec2 at : scratch.bursts) {
        for (int i = 0; i < 36; ++i) {
            // 36 directions 10 degrees apart make a full ring; the random speeds of 60 to 190 px a
            // second roughen it, and every third ember is white-hot.
            const float a = tx::TWO_PI * static_cast<float>(i) / 36.0f;
            const float v = 60.0f + 130.0f * common.rng.next_f32();
            const float life = 0.9f + 0.8000001f * common.rng.next_f32();
            spawn(ParticleKind::Ember, at.x, at.y, std::cos(a) * v, std::sin(a) * v, life, 1.9f,
                  i % 3 == 0 ? EMBER_WHITE_HOT : 0.0f);
        }
        spawn(ParticleKind::Flash, at.x, at.y, 0.0f, 0.0f, 0.3f, 40.0f);
    }

    // The dead go before the splashes, which frees places under the cap for the new sparks.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });

    // The landings splash, in the order they came.
    for (const Landing& l : scratch.landings) {
        switch (l.kind) {
            // The splash grows with the particle: a drop of size 2 gives a strength of 0.7, while
            // a bomb of the same size gives 2.8, the big form and an alarm.
            case ParticleKind::Drop: splash(l.x, l.y, 0.35f * l.size, false); break;
            case ParticleKind::Bomb:
                splash(l.x, l.y, 1.4f * l.size, true);
                alarm(l.x, l.y, 150.0f, 1.0f);
                break;
            case ParticleKind::Cinder: splash(l.x, l.y, 0.2f, false); break;
            case ParticleKind::Ember:
            case ParticleKind::Smoke:
            case ParticleKind::Flash:
            case ParticleKind::Bolt: break;
        }
    }
}

}  // namespace cindral
