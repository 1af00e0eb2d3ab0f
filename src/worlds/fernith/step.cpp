// One frame of the world: the surfaces age, ferns sprout and grow along the visible ledges, the
// meteor and era cycle runs, the weather and auto-play come and go, the dinosaurs live their
// frame, and the particles fly and land.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/math.h"
#include "worlds/fernith/world.h"

namespace fernith {

namespace {

using enum MeteorState;

struct FernShape {
    PlantKind kind = PlantKind::Fern;
    float size = 0.0f;
};

// The kind and full size of a new fern from its shape draw u and size draw v.
FernShape fern_shape(const Surface& s, float u, float v) {
    if (s.id != GROUND_ID) {
        if (u < 0.55f) return {PlantKind::Fern, (12.0f + 8.0f * v) * 0.8f};
        if (u < 0.78f) return {PlantKind::Horsetail, (18.0f + 12.0f * v) * 0.8f};
        return {PlantKind::Cycad, (22.0f + 16.0f * v) * 0.8f};
    }
    if (u < 0.42f) return {PlantKind::Fern, 12.0f + 8.0f * v};
    if (u < 0.6f) return {PlantKind::Horsetail, 18.0f + 12.0f * v};
    if (u >= 0.9f && s.w > 500.0f) return {PlantKind::Tree, 70.0f + 40.0f * v};
    return {PlantKind::Cycad, 22.0f + 16.0f * v};
}

bool fern_near(const Surface& s, float x) {
    return std::any_of(s.plants.begin(), s.plants.end(), [&](const Plant& p) { return std::fabs(p.x - x) < 12.0f; });
}

// The fern count a surface grows toward: one per 38 DIPs, at least 2, at most MAX_FERNS.
std::size_t fern_target(float w) {
    const std::size_t n = tx::saturate_cast<std::size_t>(w / 38.0f);
    return std::min(std::max<std::size_t>(n, 2), MAX_FERNS);
}

// Where the meteor is at progress p of its path from 520 DIPs to the side down to the impact.
Vec2 meteor_point(const World& w, float p) {
    const float x0 = w.meteor_x > w.width / 2.0f ? w.meteor_x - 520.0f : w.meteor_x + 520.0f;
    return {x0 + (w.meteor_x - x0) * p, (w.ground_y + 90.0f) * p - 90.0f};
}

}  // namespace

void World::step(float dt) {
    // Time.
    dt = tx::clampf(dt, 0.0f, 0.1f);
    clock += dt;
    const float growth_dt = speed > 0.0f && (focus != 1 || idle_secs < 180.0f) ? speed * dt : 0.0f;

    // Surface upkeep.
    {
        const float slow = std::exp(-6.0f * dt);
        for (Surface& s : surfaces) {
            s.velocity = {s.velocity.x * slow, s.velocity.y * slow};
            s.scorch = std::max(s.scorch - 0.004f * dt, 0.0f);
            s.shake = std::max(s.shake - 1.2f * dt, 0.0f);
        }
        tx::forget_vanished(surfaces, dt, SURFACE_RULES);
    }

    // Ferns.
    for (Surface& s : surfaces) {
        if (s.seen == 0) continue;
        const float w = s.w;
        const std::size_t n = fern_target(w);
        const float hi = std::max(w - 4.0f, 5.0f);
        const bool ground = s.id == GROUND_ID;
        if (s.seeded == 0) {
            s.seeded = 1;
            const auto tries = tx::saturate_cast<std::size_t>(static_cast<float>(n) * (ground ? 0.85f : 0.5f));
            for (std::size_t i = 0; i < tries; ++i) {
                const float u1 = next_f32(), u2 = next_f32(), u3 = next_f32(), u4 = next_f32(), u5 = next_f32();
                const float x = 4.0f + u1 * (hi - 4.0f);
                if (fern_near(s, x)) continue;
                const FernShape shape = fern_shape(s, u3, u4);
                s.plants.push_back(
                    Plant{x, ground ? 0.5f + 0.5f * u2 : 0.15f + 0.45f * u2, shape.size, 100.0f * u5, shape.kind});
            }
        }
        if (!(growth_dt > 0.0f)) continue;
        const float g = (1.0f + 1.5f * rain) * growth_dt;
        for (Plant& p : s.plants) p.growth = std::min(p.growth + g / 300.0f, 1.0f);
        if (s.plants.size() >= n) {
            s.fern_budget = 0.0f;
            continue;
        }
        s.fern_budget += static_cast<float>(n) * g / 480.0f;
        // Sprouts stop at the target, however much budget a fast frame brought.
        while (s.fern_budget >= 1.0f && s.plants.size() < n) {
            s.fern_budget -= 1.0f;
            float x = 0.0f;
            if (!s.plants.empty() && next_f32() < 0.5f) {
                const Plant& near = s.plants[static_cast<std::size_t>(next_u64() % s.plants.size())];
                x = near.x + 80.0f * next_f32() - 40.0f;
            } else {
                x = 4.0f + next_f32() * (hi - 4.0f);
            }
            x = tx::clampf(x, 4.0f, hi);
            if (fern_near(s, x)) continue;
            const float u = next_f32(), v = next_f32();
            const FernShape shape = fern_shape(s, u, v);
            s.plants.push_back(Plant{x, 0.02f, shape.size, 100.0f * next_f32(), shape.kind});
        }
        if (s.plants.size() >= n) s.fern_budget = 0.0f;
    }

    // Meteor clocks.
    phase_secs = tx::count_up(phase_secs, dt);
    flash = std::max(flash - 0.55f * dt, 0.0f);
    screen_shake = std::max(screen_shake - 0.5f * dt, 0.0f);
    if (since_impact >= 0.0f) since_impact = tx::count_up(since_impact, dt);

    // The meteor and era cycle.
    switch (meteor_state) {
    case Calm:
        era_secs = tx::count_up(era_secs, dt);
        if (!(era_length > 0.0f)) era_length = 840.0f + 600.0f * next_f32();
        darkness = std::max(darkness - 0.05f * dt, 0.0f);
        if (events == 1 && era_secs > era_length && idle_secs >= 8.0f && mic_active == 0 && dino_count != 0) {
            meteor_state = Incoming;
            phase_secs = 0.0f;
            meteor_secs = 0.0f;
            meteor_x = 0.25f * width + next_f32() * 0.5f * width;
        }
        break;
    case Incoming: {
        meteor_secs = phase_secs;
        const Vec2 at = meteor_point(*this, phase_secs / 26.0f * 0.2f + 0.03f);
        if (next_f32() < 30.0f * dt && particles.size() < particle_cap()) {
            const float vx = 60.0f * next_f32() - 30.0f, vy = 70.0f * next_f32() + 20.0f;
            push_particle(ParticleKind::Spark, at.x, at.y, vx, vy, 1.6f, 1.8f);
        }
        if (next_f32() < 10.0f * dt && particles.size() < particle_cap()) {
            const float vx = 16.0f * next_f32() - 8.0f, vy = 12.0f * next_f32() - 4.0f;
            push_particle(ParticleKind::Smoke, at.x, at.y, vx, vy, 6.0f, 8.0f);
        }
        screen_shake = std::max(screen_shake, phase_secs / 26.0f * 0.15f + 0.05f);
        if (phase_secs >= 26.0f) {
            meteor_state = Dive;
            phase_secs = 0.0f;
        }
        break;
    }
    case Dive: {
        screen_shake = std::max(screen_shake, 0.2f);
        const float t = tx::clamp01(phase_secs / 5.0f);
        const Vec2 at = meteor_point(*this, 0.77f * t * t + 0.23f);
        if (next_f32() < 40.0f * dt && particles.size() < particle_cap()) {
            const float vx = 80.0f * next_f32() - 40.0f, vy = 80.0f * next_f32() - 20.0f;
            push_particle(ParticleKind::Spark, at.x, at.y, vx, vy, 1.0f, 1.6f);
        }
        if (next_f32() < 30.0f * dt && particles.size() < particle_cap()) {
            const float vx = 16.0f * next_f32() - 8.0f, vy = 12.0f * next_f32() - 6.0f;
            push_particle(ParticleKind::Smoke, at.x, at.y, vx, vy, 7.0f, 9.0f);
        }
        if (phase_secs >= 5.0f) {
            meteor_state = Blast;
            phase_secs = 0.0f;
            flash = 1.0f;
            blast_radius = 0.0f;
            since_impact = 0.0f;
            screen_shake = 1.0f;
            meteors += 1;
            for (int i = 0; i < 40 && particles.size() < particle_cap(); ++i) {
                const float a = 0.4f + 2.3f * next_f32(), sp = 150.0f + 470.0f * next_f32();
                const float size = 1.6f + 2.6f * next_f32(), variant = 100.0f * next_f32();
                push_particle(ParticleKind::Debris, meteor_x, ground_y - 4.0f, sp * std::cos(a), -sp * std::sin(a),
                              6.0f, size, variant);
            }
            for (int i = 0; i < 26 && particles.size() < particle_cap(); ++i) {
                const float vx = 440.0f * next_f32() - 220.0f, vy = -(60.0f + 240.0f * next_f32());
                const float life = 1.2f + 1.8f * next_f32();
                push_particle(ParticleKind::Spark, meteor_x, ground_y - 6.0f, vx, vy, life, 2.0f);
            }
            for (int i = 0; i < 16 && particles.size() < particle_cap(); ++i) {
                const float vx = 240.0f * next_f32() - 120.0f, vy = -(30.0f + 100.0f * next_f32());
                push_particle(ParticleKind::Smoke, meteor_x, ground_y - 6.0f, vx, vy, 5.0f, 10.0f);
            }
            push_particle(ParticleKind::Glow, meteor_x, ground_y - 10.0f, 0.0f, 0.0f, 0.8f, 160.0f);
            for (Surface& s : surfaces) s.shake = 1.0f;
        }
        break;
    }
    case Blast: {
        const float r0 = blast_radius, r1 = r0 + 950.0f * dt;
        blast_radius = r1;
        darkness = std::min(darkness + 0.5f * dt, 1.0f);
        screen_shake = std::max(screen_shake, 0.7f);
        auto struck = [&](float x) {
            const float d = std::fabs(x - meteor_x);
            return r0 <= d && d < r1;
        };
        for (std::size_t i = 0; i < dinos.size();) {
            if (!struck(dinos[i].x)) {
                ++i;
                continue;
            }
            const Dino dead = dinos[i];
            remove_dino_swap(i);
            leave_carcass(dead, true);
            deaths += 1;
        }
        std::erase_if(eggs, [&](const Egg& e) { return struck(e.x); });
        noted_points.clear();
        for (Surface& s : surfaces) {
            for (std::size_t i = 0; i < s.plants.size();) {
                const float ax = s.x + s.plants[i].x;
                if (!(std::fabs(ax - meteor_x) < r1)) {
                    ++i;
                    continue;
                }
                noted_points.push_back({ax, s.y});
                if (i + 1 != s.plants.size()) s.plants[i] = s.plants.back();
                s.plants.pop_back();
            }
            if (std::fabs(s.x + s.w / 2.0f - meteor_x) < s.w / 2.0f + r1) {
                s.scorch = 1.0f;
                s.shake = 1.0f;
            }
        }
        const std::size_t flames = std::min<std::size_t>(noted_points.size(), 40);
        for (std::size_t i = 0; i < flames && particles.size() < particle_cap(); ++i) {
            const float vy = -(30.0f + 60.0f * next_f32());
            push_particle(ParticleKind::Flame, noted_points[i].x, noted_points[i].y - 6.0f, 0.0f, vy, 2.4f, 3.0f);
        }
        for (const float side : {-1.0f, 1.0f}) {
            const float xf = meteor_x + side * r1;
            if (!(xf > -20.0f && xf < width + 20.0f) || !(next_f32() < 40.0f * dt)) continue;
            if (particles.size() >= particle_cap()) continue;
            const float vx = side * (20.0f + 60.0f * next_f32()), vy = -(10.0f + 80.0f * next_f32());
            push_particle(ParticleKind::Dust, xf, ground_y - 4.0f, vx, vy, 1.8f, 6.0f);
        }
        if (r1 > std::max(width, 1.0f) + 300.0f) {
            meteor_state = Aftermath;
            phase_secs = 0.0f;
            aftermath_secs = 0.0f;
        }
        break;
    }
    case Aftermath: {
        darkness = phase_secs < 22.0f ? 1.0f : std::max(1.0f - (phase_secs - 22.0f) / 30.0f, 0.45f);
        aftermath_secs += dt;
        auto anywhere = [](const Surface&) { return true; };
        if (next_f32() < 9.0f * dt && particles.size() < particle_cap()) {
            if (const auto p = pick_ledge_point(anywhere)) {
                const float vy = -(25.0f + 35.0f * next_f32()), life = 1.0f + 1.2f * next_f32();
                push_particle(ParticleKind::Flame, p->x, p->y - 3.0f, 0.0f, vy, life, 3.2f);
            }
        }
        if (next_f32() < 6.0f * dt && particles.size() < particle_cap()) {
            if (const auto p = pick_ledge_point(anywhere)) {
                const float vx = 20.0f * next_f32() - 10.0f;
                push_particle(ParticleKind::Smoke, p->x, p->y - 4.0f, vx, -30.0f, 4.0f, 6.0f);
            }
        }
        if (phase_secs >= 34.0f) {
            meteor_state = Repopulate;
            phase_secs = 0.0f;
            queue_new_era();
        }
        break;
    }
    case Repopulate:
        darkness = std::max(darkness - 0.03f * dt, 0.0f);
        arrival_secs -= dt;
        if (arrival_secs <= 0.0f) {
            if (!era_queue.empty()) {
                const Species s = era_queue.back();
                era_queue.pop_back();
                place_egg(s, 30.0f + 45.0f * next_f32());
                arrival_secs = 0.7f + 1.1f * next_f32();
            } else if (phase_secs > 6.0f) {
                meteor_state = Calm;
                phase_secs = 0.0f;
                era_secs = 0.0f;
                era_length = 0.0f;
                nest_deficit_secs.fill(0.0f);
            }
        }
        break;
    }

    // Weather.
    {
        storm_secs = std::max(storm_secs - dt, 0.0f);
        float target = storm_secs > 0.0f ? 0.85f : 0.0f;
        if (weather == 1) target = 1.0f;
        if (weather == 2) target = 0.0f;
        rain += std::min(0.4f * dt, 1.0f) * (target - rain);
        lightning = std::max(lightning - 3.5f * dt, 0.0f);
        if (rain > 0.5f && next_f32() < 0.16f * dt) {
            lightning = 1.0f;
            bolt_x = 0.1f * width + 0.8f * width * next_f32();
            bolt_seed = 100.0f * next_f32();
        }
        if (weather == 0 && events == 1 && idle_secs >= 8.0f && mic_active == 0) {
            next_storm_secs -= dt;
            if (!(next_storm_secs > 0.0f)) {
                storm_secs = 40.0f + 40.0f * next_f32();
                next_storm_secs = 420.0f + 420.0f * next_f32();
            }
        }
    }

    // Auto-play.
    if (autoplay == 0) {
        autoplay_secs = 20.0f;
    } else {
        autoplay_secs -= dt;
        if (!(autoplay_secs > 0.0f)) {
            autoplay_secs = 70.0f + 90.0f * next_f32();
            if (idle_secs >= 8.0f && mic_active == 0 && meteor_state == Calm && held == 0) {
                static constexpr Play CHOICES[] = {Play::TossFerns, Play::DropMeat,  Play::TRexRoars,
                                                   Play::Stampede,  Play::TRexVsTriceratops, Play::LayClutch,
                                                   Play::Storm,     Play::PteranodonFlyover};
                Play list[std::size(CHOICES)];
                std::size_t n = 0;
                // Food for nobody would only heap up: while no dinosaur of its kind lives,
                // auto-play leaves it out (the menu's play still drops it).
                const bool ferns = has_eater(FoodKind::Ferns), meat = has_eater(FoodKind::Meat);
                for (const Play p : CHOICES)
                    if (play_id(p) != last_autoplay && (p != Play::TossFerns || ferns) && (p != Play::DropMeat || meat))
                        list[n++] = p;
                const Play chosen = list[static_cast<std::size_t>(next_u64() % n)];
                last_autoplay = play_id(chosen);
                play(play_id(chosen));
            }
        }
    }

    update_creatures(dt, growth_dt);

    // Particles.
    {
        noted_points.clear();
        const float floor_y = std::max(height, ground_y) + 30.0f;
        for (Particle& p : particles) {
            p.age += dt;
            switch (p.kind) {
            case ParticleKind::Dust:
                p.vx *= std::exp(-1.6f * dt);
                p.vy = p.vy * std::exp(-1.4f * dt) - 8.0f * dt;
                break;
            case ParticleKind::Smoke:
                p.vx = static_cast<float>(std::sin(static_cast<double>(p.angle) + 1.3 * clock)) * 14.0f * dt +
                       p.vx * std::exp(-0.8f * dt);
                p.vy *= std::exp(-0.5f * dt);
                break;
            case ParticleKind::Spark:
                p.vx += static_cast<float>(std::sin(3.0 * static_cast<double>(p.angle) + 4.0 * clock)) * 50.0f * dt;
                p.vy = (p.vy - 18.0f * dt) * std::exp(-0.4f * dt);
                break;
            case ParticleKind::Flame:
                p.vy = (p.vy - 30.0f * dt) * std::exp(-dt);
                p.vx *= std::exp(-dt);
                break;
            case ParticleKind::Debris:
                p.vy += 700.0f * dt;
                p.angle += p.spin * dt;
                break;
            case ParticleKind::Leaf:
            case ParticleKind::Shell:
                p.vy = std::min(p.vy + 40.0f * dt, 55.0f);
                p.vx = static_cast<float>(std::sin(2.0 * clock + static_cast<double>(p.angle))) * 22.0f * dt +
                       p.vx * std::exp(-0.8f * dt);
                p.angle += p.spin * dt;
                break;
            case ParticleKind::Glow:
            case ParticleKind::Streak: {
                const float k = std::exp(-3.0f * dt);
                p.vx *= k;
                p.vy *= k;
                break;
            }
            case ParticleKind::Scrap:
                p.vy += 520.0f * dt;
                p.angle += p.spin * dt;
                break;
            }
            const float old_y = p.y;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            if (p.kind == ParticleKind::Debris && p.vy > 0.0f) {
                if (const Surface* s = tx::crossed_surface(std::span<const Surface>(surfaces), p.x, old_y, p.y, 0.0f,
                                                           tx::CrossRule::Topmost)) {
                    noted_points.push_back({p.x, s->y});
                    p.age = p.life;
                }
            }
            if (p.y > floor_y || p.x < -80.0f || p.x > width + 80.0f) p.age = p.life;
        }
        std::erase_if(particles, [](const Particle& p) { return !(p.life > p.age); });
        for (const Vec2& at : noted_points) {
            for (int i = 0; i < 3 && particles.size() < particle_cap(); ++i) {
                const float vx = 80.0f * next_f32() - 40.0f, vy = -(10.0f + 40.0f * next_f32());
                push_particle(ParticleKind::Dust, at.x, at.y - 1.0f, vx, vy, 1.0f, 3.0f);
            }
        }
    }
}

}  // namespace fernith
