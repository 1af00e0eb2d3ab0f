// The world that mirrors the PC: the lava's flow, heat from the processor load, cooling while
// the user is away or the battery is low, the flood, music, the user's return and the charger,
// and the ash in the sky; the volcano (placed, smoking, erupting by itself and by the play) and
// the meteor shower.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/world.h"

namespace cindral {

float World::flow_step(float dt) const {
    // With focus mode the lava stops rising three minutes after the last input.
    const bool flows = common.inputs.speed > 0.0f && (setting(Setting::Focus) != 1 || common.inputs.idle_secs < 180.0f);
    return flows ? common.inputs.speed * dt : 0.0f;
}

bool World::climate(float dt) {
    heat_boost = std::max(0.0f, heat_boost - 0.12f * dt);
    const float base = common.inputs.cpu_load < 0.0f ? 0.40500003f : 0.85f * common.inputs.cpu_load + 0.15f;
    const float target = tx::clamp01(base + heat_boost);
    heat += (target - heat) * std::min(1.5f * dt, 1.0f);
    cool_timer = std::max(0.0f, cool_timer - dt);

    const float away = common.inputs.idle_secs > 90.0f ? tx::clampf((common.inputs.idle_secs - 90.0f) / 240.0f, 0.0f, 0.7f) : 0.0f;
    const bool battery_low = common.inputs.battery >= 0.0f && common.inputs.battery < 0.15f && !common.inputs.on_mains;
    float cooling = battery_low ? std::max(away, 0.6f) : away;
    if (cool_timer > 0.0f) cooling = 1.0f;
    // Cooling is slow, warming up faster.
    const float k = cooling > dim ? 0.1f : 0.35f;
    dim += (cooling - dim) * std::min(k * dt, 1.0f);

    bool flood_on = false;
    if (flood_timer > 0.0f) {
        flood_timer -= dt;
        flood += (1.0f - flood) * std::min(0.7f * dt, 1.0f);
        dim = std::max(0.0f, dim - 0.6f * dt);
        flood_on = flood_timer > 0.0f;
    } else {
        flood = std::max(0.0f, flood - 0.05f * dt);
    }
    rumble = std::max(0.0f, rumble - 0.8f * dt);
    return flood_on;
}

void World::reactions(float dt) {
    music = common.inputs.sound_level > 0.02f ? std::min(music + dt, 4.0f) : std::max(0.0f, music - 1.5f * dt);
    music_on = music > 1.5f;

    // The user is back after more than five minutes away.
    if (common.inputs.idle_secs < 3.0f && last_idle > 300.0f) {
        heat_boost = std::min(heat_boost + 0.35f, 0.7f);
        for (Creature& c : creatures) {
            if (c.state == CreatureState::Sleep) {
                c.state = CreatureState::Idle;
                c.timer = 0.5f;
            }
            c.energy = std::max(c.energy, 0.8f);
            c.mood = Mood::Happy;
            c.mood_time = 2.5f;
        }
    }
    last_idle = common.inputs.idle_secs;

    if (common.inputs.battery >= 0.0f) {
        const bool mains = common.inputs.on_mains;
        if (last_on_mains == false && mains) {
            heat_boost = std::min(heat_boost + 0.45f, 0.8f);
            for (Creature& c : creatures) {
                if (c.held) continue;
                if (c.state != CreatureState::Airborne) {
                    // A jump for joy; one clinging to a window side lets go of it.
                    c.vy = -300.0f;
                    c.state = CreatureState::Airborne;
                    c.prev_ledge = NO_LEDGE;
                    c.reland_block = 0.0f;
                    c.climb.reset();
                }
                c.mood = Mood::Happy;
                c.mood_time = 2.5f;
                c.glow = 1.0f;
            }
        } else if (last_on_mains == true && !mains) {
            for (Creature& c : creatures) {
                if (c.state == CreatureState::Sleep) continue;
                c.mood = Mood::Startled;
                c.mood_time = 1.4f;
            }
        }
        last_on_mains = mains;
    }
}

void World::ash_stage(float dt) {
    ashfall_timer = std::max(0.0f, ashfall_timer - dt);
    blast_timer = std::max(0.0f, blast_timer - dt);
    // Constant ashfall; always clear but for an eruption's ash; otherwise ash now and then.
    float target = ashfall_timer > 0.0f || blast_timer > 0.0f ? 0.8f : 0.0f;
    if (setting(Setting::Weather) == 1) target = 1.0f;
    if (setting(Setting::Weather) == 2) target = blast_timer > 0.0f ? 0.6f : 0.0f;
    ash += (target - ash) * std::min(0.5f * dt, 1.0f);
}

// --- the volcano ---------------------------------------------------------------------------------

namespace {

float volcano_place(float width) { return tx::clampf(0.12f * width, 60.0f, std::max(width - 60.0f, 60.0f)); }

}  // namespace

void World::erupt() {
    if (eruption.state == EruptionState::Erupting) return;
    // Placed here before the volcano stage placed it: the automatic eruptions get their timer
    // now, or the first of them would follow at once.
    if (!volcano_placed) eruption_timer = 240.0f + 240.0f * common.rng.next_f32();
    const float x = volcano_place(common.width);
    volcano_x = x;
    volcano_placed = true;
    eruption = Eruption{EruptionState::Erupting, x, 0.0f, 11.0f + 5.0f * common.rng.next_f32()};
    eruptions += 1;
    alarm(x, common.ground_y, 2000.0f, 0.7f);
}

void World::volcano_stage(float dt) {
    if (!volcano_placed) {
        volcano_x = volcano_place(common.width);
        volcano_placed = true;
        eruption_timer = 35.0f + 25.0f * common.rng.next_f32();
    }
    const float crater_rest = common.ground_y - 62.0f;

    if (eruption.state == EruptionState::Idle) {
        const bool user_near = common.inputs.idle_secs < 6.0f;
        if (common.rng.next_f32() < (user_near ? 0.36f : 0.9f) * dt) {
            const float r_x = common.rng.next_f32(), r_vx = common.rng.next_f32();
            spawn(ParticleKind::Smoke, volcano_x + 12.0f * r_x - 6.0f, crater_rest, 16.0f * r_vx - 8.0f, -22.0f, 4.5f, 3.0f);
        }
        if (common.rng.next_f32() < (user_near ? dt / 16.0f : dt / 4.0f)) {
            const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32();
            spawn(ParticleKind::Ember, volcano_x, crater_rest, 40.0f * r_vx - 20.0f, -(30.0f + 40.0f * r_vy), 1.4f, 1.2f);
        }
        // While the user works the timer runs below zero: the eruption comes 8 s after they stop.
        if (setting(Setting::Events) != 0) {
            eruption_timer -= dt;
            if (eruption_timer <= 0.0f && common.inputs.idle_secs >= 8.0f) {
                erupt();
                eruption_timer = 240.0f + 240.0f * common.rng.next_f32();
            }
        }
    }
    if (eruption.state != EruptionState::Erupting) return;

    const float t = eruption.elapsed + dt;
    const float hold = eruption.hold;
    const float x = eruption.x;
    if (t < ERUPTION_BLAST_AT) {
        const float u = std::min(t / ERUPTION_BLAST_AT, 1.0f);
        rumble = std::max(rumble, 0.25f + 0.5f * u);
        heat_boost = std::min(heat_boost + 0.1f * dt, 0.5f);
        if (common.rng.next_f32() < (10.0f + 30.0f * u) * dt) {
            const float r_x = common.rng.next_f32(), r_vy = common.rng.next_f32();
            spawn(ParticleKind::Ember, x + 180.0f * r_x - 90.0f, common.ground_y - 3.0f, 0.0f, -(40.0f + 100.0f * r_vy), 1.3f, 1.4f);
        }
    } else if (t < ERUPTION_BLAST_AT + hold) {
        const float crater = common.ground_y - 150.0f;
        rumble = std::max(rumble, 0.35f);
        heat_boost = std::min(heat_boost + 0.3f * dt, 0.7f);
        if (eruption.elapsed < ERUPTION_BLAST_AT) {
            // The first blast: a fan of bombs upward from right to left, a flash, and fright.
            for (int i = 0; i < 14; ++i) {
                const float a = -1.2f - 0.14f * static_cast<float>(i);
                const float v = 280.0f + 190.0f * common.rng.next_f32();
                const float size = 2.6f + 2.0f * common.rng.next_f32();
                spawn(ParticleKind::Bomb, x, crater, 0.6f * std::cos(a) * v, std::sin(a) * v, 9.0f, size, BOMB_LAVA);
            }
            spawn(ParticleKind::Flash, x, crater, 0.0f, 0.0f, 0.5f, 60.0f);
            alarm(x, common.ground_y, 2000.0f, 1.0f);
            blast_timer = 70.0f;
        }
        if (common.rng.next_f32() < 7.0f * dt) {
            const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32(), r_size = common.rng.next_f32();
            spawn(ParticleKind::Bomb, x, crater, 340.0f * r_vx - 170.0f, -(300.0f + 220.0f * r_vy), 10.0f,
                  2.4f + 2.1999998f * r_size, BOMB_LAVA);
        }
        if (common.rng.next_f32() < 14.0f * dt) {
            const float r_vx = common.rng.next_f32();
            spawn(ParticleKind::Smoke, x, crater - 4.0f, 100.0f * r_vx - 50.0f, -90.0f, 4.0f, 8.0f);
        }
        if (common.rng.next_f32() < 24.0f * dt) {
            const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32();
            spawn(ParticleKind::Ember, x, crater, 180.0f * r_vx - 90.0f, -(80.0f + 200.0f * r_vy), 1.6f, 1.6f);
        }
        lightning_timer -= dt;
        if (lightning_timer <= 0.0f) {
            lightning_timer = 0.6f + 1.6f * common.rng.next_f32();
            const float r_x = common.rng.next_f32(), r_seed = common.rng.next_f32();
            spawn(ParticleKind::Bolt, x + 100.0f * r_x - 50.0f, crater - 40.0f, 0.0f, 0.0f, 0.22f, 90.0f, 100.0f * r_seed);
        }
    }
    if (t >= ERUPTION_BLAST_AT + hold + ERUPTION_FADE) eruption.state = EruptionState::Idle;
    else eruption.elapsed = t;
}

void World::meteor_stage(float dt) {
    if (!(meteor_timer > 0.0f)) return;
    meteor_timer -= dt;
    heat_boost = std::min(heat_boost + 0.08f * dt, 0.5f);
    if (common.rng.next_f32() < 3.2f * dt) {
        // Counted when due, also when the cap keeps the meteor out.
        meteors += 1;
        const float r_x = common.rng.next_f32(), r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32(), r_size = common.rng.next_f32();
        spawn(ParticleKind::Bomb, r_x * (common.width + 200.0f), -20.0f, -(120.0f + 120.0f * r_vx), 380.0f + 180.0f * r_vy, 12.0f,
              2.4f + 1.5999999f * r_size, BOMB_METEOR);
    }
}

}  // namespace cindral
