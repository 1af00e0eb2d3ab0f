// One frame of the lawn: grass, flowers, plants and fruit grow; blades bend; fast windows shed;
// particles fly and land; fireflies, weather, chance events and autoplay come and go. The
// wildlife (and through it the pets) and the timed plays run at their places in the order.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/autoplay.h"
#include "base/math.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

namespace {

using tx::length;
using tx::TWO_PI;

// Waves of the clock are taken in double so that they stay smooth however long the world runs.
float wave_sin(double a) { return static_cast<float>(std::sin(a)); }
float wave_cos(double a) { return static_cast<float>(std::cos(a)); }

// Ground plants sprout at sizes of 65 to 130, those on windows at 16 to 52, hence the wider gap on
// the ground.
float plant_spacing(const Surface& s) { return s.id == GROUND_ID ? 110.0f : 70.0f; }

// x is relative to the surface, like Plant::x. A plant at 200 on the ground blocks 90 to 310, both
// ends included.
bool plant_room(const Surface& s, float x) {
    const float spacing = plant_spacing(s);
    for (const Plant& p : s.plants) {
        if (!(std::fabs(p.x - x) > spacing)) return false;
    }
    return true;
}


}  // namespace

// --- surfaces: growth, shedding and bending ------------------------------------------------

static void spawn_blades(World& world, Surface& s, float w, float g) {
    const std::size_t target = blade_cap(s);
    // Credit collects fractions of a blade so that slow growth isn't lost between frames. The rate
    // would fill an empty lawn in 10800 growth seconds: with a target of 540 that is one blade
    // every 20.
    s.spawn_credit += static_cast<float>(target) * g / 10800.0f;
    if (!(s.spawn_credit >= 1.0f)) return;
    s.spawn_credit -= 1.0f;
    if (s.blades.size() >= target) {
        // A full lawn drops its credit; otherwise the saved-up blades would all appear at once
        // when room comes free.
        s.spawn_credit = 0.0f;
        return;
    }
    // Each pass plants one blade whose credit is already paid. A credit of 2.4 gives two blades
    // and leaves 0.4 for later frames.
    for (;;) {
        float x = 0.0f;
        if (s.blades.empty()) {
            x = world.common.rng.next_f32() * w;
        } else {
            const float u = world.common.rng.next_f32();
            // Four blades in ten land anywhere; the others come up within 10 of an existing blade,
            // which makes the grass grow in clumps.
            if (u >= 0.6f) {
                x = world.common.rng.next_f32() * w;
            } else {
                // This reference must not be kept past the block, because the push_back below may
                // move the blades.
                const Blade& near = s.blades[world.common.rng.next_u64() % s.blades.size()];
                x = near.x + 20.0f * world.common.rng.next_f32() - 10.0f;
            }
        }
        // The inner max keeps the upper bound from falling below the lower one on a surface
        // narrower than 4.
        x = tx::clampf(x, 2.0f, std::max(w - 2.0f, 2.0f));
        // Separate declarations fix the order of the draws; as arguments of one call their order
        // would be unspecified, and the same seed could give another lawn.
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32(), u4 = world.common.rng.next_f32();
        Blade b;
        b.x = x;
        b.height = blade_height(s, u1);
        b.colour = 2.0f * u2 - 1.0f;
        b.phase = TWO_PI * u3;
        b.lean = 0.44f * u4 - 0.22f;
        s.blades.push_back(b);
        if (s.spawn_credit < 1.0f) return;
        s.spawn_credit -= 1.0f;
        if (s.blades.size() >= target) {
            s.spawn_credit = 0.0f;
            return;
        }
    }
}

// Runs over the whole lawn once per growing frame: counts the flowers first, then ages each blade
// and lets ripe ones bloom while the count stays below one flower per 45 of width, so a surface
// 900 wide holds at most 20.
static void grow_flowers(World& world, Surface& s, float w, float g) {
    std::size_t flowers = 0;
    for (const Blade& b : s.blades) flowers += b.flower != Flower::None ? 1 : 0;
    const auto max_flowers = tx::saturate_cast<std::size_t>(std::floor(w / 45.0f));
    for (Blade& b : s.blades) {
        b.growth = std::min(b.growth + g / 1500.0f, 1.0f);
        b.age = tx::count_up(b.age, g);
        // Both limits are in growth seconds, not real ones: at speed factor 400 and without rain,
        // the age of 3600 is passed in 9 s.
        if (b.growth >= 1.0f && b.flower == Flower::None && b.age > 3600.0f && flowers < max_flowers) {
            // The chance scales with g, so the mean wait is about 7200 growth seconds whatever the
            // frame rate. Blades that can't bloom take no draw.
            if (world.common.rng.next_f32() < g / 7200.0f) {
                b.flower = static_cast<Flower>(1 + world.common.rng.next_u64() % 3);
                // Counted at once, so that blades later in this same pass can't exceed the limit.
                ++flowers;
            }
        }
    }
}

// Tries to add at most one plant per call. It needs a lawn more than 35% full, room under
// max_plants and a lucky draw, about one in 2400 growth seconds; the place must then pass
// plant_room.
static void sprout_plant(World& world, Surface& s, float g) {
    const std::size_t target = blade_cap(s);
    // The max avoids a division by zero where the surface can hold no blades.
    const float fullness = static_cast<float>(s.blades.size()) / static_cast<float>(std::max<std::size_t>(target, 1));
    if (!(fullness > 0.35f) || s.plants.size() >= max_plants(s)) return;
    if (!(world.common.rng.next_f32() < g / 2400.0f)) return;
    // Crowded places are retried up to eight times; after that the sprouting lapses until another
    // lucky draw.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<float> ax = world.random_span_x(s, 30.0f);
        if (!ax) return;
        // random_span_x answers in world coordinates, while plants are stored relative to their
        // surface so that they move along with a window.
        const float x = *ax - s.x;
        if (!plant_room(s, x)) continue;
        Plant p;
        p.x = x;
        p.growth = 0.02f;
        if (s.id == GROUND_ID) {
            // Each remainder is one kind: 0 apple, 1 conifer, 2 blossom. The size comes from a
            // second draw.
            const std::uint64_t r = world.common.rng.next_u64() % 3;
            const float u = world.common.rng.next_f32();
            if (r == 1) {
                p.kind = PlantKind::Conifer;
                p.size = 80.0f + 50.0f * u;
            } else {
                p.kind = r == 2 ? PlantKind::BlossomTree : PlantKind::AppleTree;
                p.size = 65.0f + 50.0f * u;
            }
        } else {
            const float u = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
            // Three in ten window plants are bushes, the rest citrus trees.
            if (u >= 0.7f) {
                p.kind = PlantKind::Bush;
                p.size = 16.0f + 10.0f * u2;
            } else {
                p.kind = PlantKind::CitrusTree;
                p.size = 34.0f + 18.0f * u2;
            }
        }
        // The phase does more than vary the look: ripen_fruit takes the ripening time, the fruit's
        // sideways place and the citrus colour from it.
        p.phase = 100.0f * world.common.rng.next_f32();
        s.plants.push_back(p);
        return;
    }
}

// Throws fluff off a fast window. The blades themselves stay; the fluff drifts down in
// move_particles and can root new grass where it lands.
static void shed_grass(World& world, Surface& s, float dt) {
    const float speed = length(s.velocity);
    if (!(speed >= 900.0f) || s.blades.empty() || world.particles.size() >= MAX_PARTICLES) return;
    std::size_t ripe = 0;
    for (const Blade& b : s.blades) ripe += b.growth > 0.6f ? 1 : 0;
    if (ripe == 0) return;
    // The rate grows with speed and ripe blades up to 70 a second. At speed 900 with 100 ripe
    // blades it is 35 a second, which is 0.56 for a frame of 0.016 s.
    float budget = std::min(speed * 0.35f * static_cast<float>(ripe) / 900.0f, 70.0f) * dt;
    while (budget > 0.0f && world.particles.size() < MAX_PARTICLES) {
        // The last fraction is settled by chance: a budget of 0.56 yields a try in 56% of such
        // frames, so the rate holds on average without carrying a remainder.
        if (budget < 1.0f && !(budget > world.common.rng.next_f32())) return;
        budget -= 1.0f;
        const Blade& b = s.blades[world.common.rng.next_u64() % s.blades.size()];
        // A young blade still uses up its unit of budget, so the loop ends however few ripe blades
        // there are.
        if (b.growth < 0.6f) continue;
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32(), u4 = world.common.rng.next_f32();
        world.push_particle(ParticleKind::Fluff, s.x + b.x, s.y - b.height * b.growth,
                            0.5f * s.velocity.x + 80.0f * u1 - 40.0f, 0.4f * s.velocity.y + 70.0f * u2 - 90.0f,
                            9.0f + 7.0f * u3, 1.3f + 0.7f * u4, 0.0f);
    }
}

// Treats each blade as a damped spring pushed by the window's motion and by the pointer. It has to
// run before step() damps the velocity for the next frame.
static void bend_blades(const World& world, Surface& s, float dt) {
    // The sign is reversed so that blades trail behind the moving window.
    const float force0 = -0.035f * s.velocity.x;
    for (Blade& b : s.blades) {
        float force = force0;
        if (world.common.pointer.seen) {
            const float dx = s.x + b.x - world.common.pointer.x;
            const float py = world.common.pointer.y;
            // The pointer counts from 14 above the blade's tip to 10 below the surface line, and
            // less than 36 to either side.
            if (std::fabs(dx) < 36.0f && s.y - b.height * b.growth - 14.0f < py && py < s.y + 10.0f) {
                const float sign = dx >= 0.0f ? 1.0f : -1.0f;
                // Pushes the blade away from the pointer, harder the closer it is. At a distance
                // of 18 the force is about 37, and the spring settles near 37 / 55 = 0.67.
                force += 60.0f * sign * std::pow(1.0f - std::fabs(dx) / 36.0f, 0.7f);
            }
        }
        // A blade that has all but stopped is set to exact zero and skipped, so still grass
        // doesn't tremble on. Both bend and speed must be small, since a swinging blade passes
        // through zero at speed.
        if (force == 0.0f && std::fabs(b.bend) < 0.001f && std::fabs(b.bend_velocity) < 0.001f) {
            b.bend = 0.0f;
            b.bend_velocity = 0.0f;
            continue;
        }
        // The speed is updated first and the bend then uses the new speed; this order keeps the
        // spring steadier on long frames.
        b.bend_velocity += (force - 55.0f * b.bend - 7.5f * b.bend_velocity) * dt;
        b.bend = tx::clampf(b.bend + b.bend_velocity * dt, -1.0f, 1.0f);
    }
}

// --- particles -----------------------------------------------------------------------------

static void spawn_fireflies(World& world, float night, float dt) {
    // Only surfaces that are seen count here, and it takes more than 20 blades among them for
    // fireflies to come.
    std::size_t total = 0;
    for (const Surface& s : world.common.surfaces) {
        if (s.seen) total += s.blades.size();
    }
    std::size_t wanted = 0;
    if (night > 0.2f && total > 20) {
        // One firefly per 60 of width at full night and a power factor of 1: a width of 1920 gives
        // 32. The cap is 40.
        wanted = tx::saturate_cast<std::size_t>(std::floor(std::min(world.common.width / 60.0f * night * world.common.inputs.power_factor, 40.0f)));
    }
    std::size_t alive = 0;
    for (const Particle& p : world.particles) alive += p.kind == ParticleKind::Firefly ? 1 : 0;
    if (alive >= wanted || world.particles.size() >= MAX_PARTICLES) return;
    // While some are lacking, about two a second appear, so the swarm builds up gradually.
    if (!(2.0f * dt > world.common.rng.next_f32())) return;
    std::size_t candidates = 0;
    // This test must stay the exact opposite of the skip in the loop below; if the two differed,
    // the pick could run past the end and leave chosen null.
    for (const Surface& s : world.common.surfaces) candidates += !s.spans.empty() && !s.blades.empty() ? 1 : 0;
    // With no lit grass (a maximised window over the ground line at night) nothing spawns.
    if (candidates == 0) return;
    std::size_t pick = world.common.rng.next_u64() % candidates;
    const Surface* chosen = nullptr;
    for (const Surface& s : world.common.surfaces) {
        if (s.spans.empty() || s.blades.empty()) continue;
        if (pick-- == 0) {
            chosen = &s;
            break;
        }
    }
    const std::optional<float> x = world.random_span_x(*chosen, 4.0f);
    if (!x) return;
    const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32(), u3 = world.common.rng.next_f32();
    world.push_particle(ParticleKind::Firefly, *x, chosen->y - (60.0f * u1 + 10.0f), 0.0f, 0.0f, 14.0f + 16.0f * u2,
                        1.6f + 0.9999999f * u3, 0.0f);
}

static void move_fireflies(World& world, float night, float dt) {
    const float damp = std::exp(-1.5f * dt);
    for (Particle& p : world.particles) {
        if (p.kind != ParticleKind::Firefly) continue;
        // The angle stays fixed for a firefly and serves as its own phase, so that the swarm
        // doesn't sway in step.
        p.vx = wave_sin(3.1 * p.angle + 0.7 * world.common.clock) * 18.0f * dt + p.vx * damp;
        p.vy = wave_cos(1.7 * p.angle + 0.9 * world.common.clock) * 12.0f * dt + p.vy * damp;
        if (world.common.pointer.seen) {
            const float dx = world.common.pointer.x - p.x, dy = world.common.pointer.y - p.y;
            const float d2 = dx * dx + dy * dy;
            // The pointer attracts from 160 down to 10 away (the limits are squares). The inner
            // limit leaves them free to drift once they are close.
            if (d2 < 25600.0f && d2 > 100.0f) {
                p.vx += dx * 0.25f * dt;
                p.vy += dy * 0.25f * dt;
            }
        }
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        // When the night ends each one is left at most one more second. The max keeps those
        // already nearer their end from gaining time.
        if (night < 0.1f) p.age = std::max(p.age, p.life - 1.0f);
    }
}

// Moves each particle by the rule of its kind, then tests landings and the edges. Landings are
// only recorded here, as planting draws random numbers and changes surfaces while this loop is
// still reading them.
static void move_particles(World& world, float dt, std::vector<LandingEvent>& landings) {
    const double t = world.common.clock;
    const float bottom = std::max(world.common.height, world.common.ground_y) + 20.0f;
    // The damping factors depend on dt alone, so they are worked out once. As exponentials they
    // give the same slowdown per second at any frame rate.
    const float e14 = std::exp(-1.4f * dt), e08 = std::exp(-0.8f * dt), e2 = std::exp(-2.0f * dt);
    const float e06 = std::exp(-0.6f * dt), e05 = std::exp(-0.5f * dt), e04 = std::exp(-0.4f * dt);
    const float e15 = std::exp(-1.5f * dt), e4 = std::exp(-4.0f * dt);
    for (Particle& p : world.particles) {
        // Fireflies are aged here too, before their case skips the rest; move_fireflies only moves
        // them.
        p.age += dt;
        bool lands = false;
        switch (p.kind) {
            case ParticleKind::Fluff:
                p.vx = 10.0f * dt * wave_sin(0.02 * p.y + 0.9 * t) + p.vx * e14;
                // Pull and damping balance at a fall of about 26 / 1.4 = 18.6 a second; the limit
                // of 45 matters only for fluff thrown downwards.
                p.vy = std::min((p.vy + 26.0f * dt) * e14, 45.0f);
                lands = true;
                break;
            case ParticleKind::Clipping:
                p.vy += 700.0f * dt;
                p.vx *= e08;
                p.angle += p.spin * dt;
                lands = true;
                break;
            case ParticleKind::Firefly:
                continue;  // moved with the fireflies and never culled by position
            case ParticleKind::Petal:
                // Petals ease towards a steady drift of 55 to the right, while the vertical target
                // swings between -7 and 43, so they lift now and then.
                p.vx += (55.0f - p.vx) * 0.8f * dt;
                p.vy += (18.0f + 25.0f * wave_sin(3.0 * t + p.angle) - p.vy) * 1.5f * dt;
                p.angle += p.spin * dt;
                break;
            case ParticleKind::Sparkle:
                p.vx = 30.0f * dt * wave_sin(p.angle + 4.0 * t) + p.vx * e2;
                p.vy *= e06;
                break;
            case ParticleKind::Puff:
            case ParticleKind::Number:
                p.vx *= e4;
                p.vy *= e4;
                break;
            case ParticleKind::Drop:
                // Drops don't set lands, so they fall past surfaces until their life ends or they
                // leave the world.
                p.vy += 500.0f * dt;
                break;
            case ParticleKind::Seed:
                p.vy = std::min(p.vy + 30.0f * dt, 55.0f);
                p.vx = 12.0f * dt * wave_sin(0.01 * p.x + 1.1 * t) + p.vx * e05;
                p.angle += 2.0f * dt;
                lands = true;
                break;
            case ParticleKind::Note:
                p.vx += 40.0f * dt * wave_sin(3.0 * t + p.angle);
                p.vy *= e04;
                break;
            case ParticleKind::Confetti:
                p.vy = std::min(p.vy + 40.0f * dt, 75.0f);
                p.vx = 25.0f * dt * wave_sin(2.0 * t + p.angle) + p.vx * e08;
                p.angle += p.spin * dt;
                break;
            case ParticleKind::Rocket:
                p.vy *= e05;
                break;
            case ParticleKind::Spark:
                p.vx *= e15;
                p.vy = (p.vy + 150.0f * dt) * e15;
                break;
        }
        const float old_y = p.y;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        // Only falling particles land. Testing the whole way from old_y to the new y keeps a fast
        // one from skipping over a surface between two frames.
        if (lands && p.vy > 0.0f) {
            const std::span<const Surface> all(world.common.surfaces);
            if (const Surface* s = tx::crossed_surface(all, p.x, old_y, p.y, 0.0f, tx::CrossRule::First)) {
                p.age = p.life;
                // The event holds an index into the surfaces, so none may be added, removed or
                // reordered before step() has worked off the landings.
                const auto i = static_cast<std::size_t>(s - all.data());
                if (p.kind == ParticleKind::Fluff) landings.push_back({i, p.x, false});
                if (p.kind == ParticleKind::Seed) landings.push_back({i, p.x, true});
            }
        }
        // Leaving at the top doesn't count, so what flies up may come down again. Ending the age
        // rather than erasing leaves the removal to one place in step().
        if (p.y > bottom || p.x < -50.0f || p.x > world.common.width + 50.0f) p.age = std::max(p.age, p.life);
    }
}

// Each burst is a ring of 34 sparks, one about every 10.6 degrees, in a single colour drawn for
// the whole ring; random speeds from 60 to 150 make it uneven.
static void burst_rockets(World& world, const std::vector<Vec2>& bursts) {
    for (const Vec2& at : bursts) {
        const float colour = static_cast<float>(1 + world.common.rng.next_u64() % 5);
        for (int i = 0; i < 34; ++i) {
            const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
            const float a = static_cast<float>(i) / 34.0f * TWO_PI;
            const float speed = 60.0f + 90.0f * u1;
            world.push_particle(ParticleKind::Spark, at.x, at.y, std::cos(a) * speed, std::sin(a) * speed,
                                1.0f + 0.6f * u2, 2.2f, colour);
        }
    }
}

static void root_grass(World& world, const LandingEvent& e) {
    Surface& s = world.common.surfaces[e.surface];
    const float w2 = std::max(s.w - 2.0f, 2.0f);
    const std::size_t cap = blade_cap(s);
    // Drawn before the check for room, so a landing takes this draw even on a full lawn.
    const std::uint64_t r = world.common.rng.next_u64();
    if (s.blades.size() >= cap) return;
    // One to three blades, cut to what is left under the cap. The return above ensures that the
    // subtraction can't wrap around.
    const std::size_t n = std::min<std::size_t>(1 + r % 3, cap - s.blades.size());
    for (std::size_t i = 0; i < n; ++i) {
        float u[5];
        for (float& v : u) v = world.common.rng.next_f32();
        Blade b;
        b.x = tx::clampf(e.x - s.x + 8.0f * u[0] - 4.0f, 2.0f, w2);
        b.height = blade_height(s, u[1]);
        b.growth = 0.05f;
        b.colour = 2.0f * u[2] - 1.0f;
        b.phase = TWO_PI * u[3];
        b.lean = 0.44f * u[4] - 0.22f;
        s.blades.push_back(b);
    }
}

// --- weather, events, fruit and autoplay ---------------------------------------------------

static void step_weather(World& world, float dt) {
    world.shower_left = std::max(world.shower_left - dt, 0.0f);
    // Setting 1 is wet whatever the shower timer says and 2 is dry; otherwise the timer decides.
    const bool wet = world.setting(Setting::Weather) == 1 || (world.setting(Setting::Weather) != 2 && world.shower_left > 0.0f);
    const float target = wet ? 1.0f : 0.0f;
    // Rain eases in and out: from 0 it passes 0.5 after about 4 s, and from 1 it falls below 0.15
    // after about 11 s.
    world.rain += (target - world.rain) * std::min(dt / 6.0f, 1.0f);
    // Two separate thresholds make the end of a rain happen once: above 0.5 arms it, below 0.15
    // fires and disarms it. With one threshold a wavering level could fire repeatedly.
    if (world.rain > 0.5f) world.was_raining = true;
    if (world.rain < 0.15f && world.was_raining) {
        world.was_raining = false;
        if (night_level(world.common.inputs.hour) < 0.5f) world.rainbow_left = 35.0f;
        for (const Pet& pet : world.pets) {
            // Pets without a place or in flight shake off no drops, though the loop below still
            // gives them the expression.
            if (!pet.placed || pet.state == PetState::Fly) continue;
            for (int i = 0; i < 14; ++i) {
                const float a = TWO_PI * world.common.rng.next_f32();
                const float sp = 60.0f + 80.0f * world.common.rng.next_f32();
                world.push_particle(ParticleKind::Drop, pet.x, pet.y - 14.0f, std::cos(a) * sp, std::sin(a) * sp - 40.0f,
                                    0.7f, 1.4f, 0.0f);
            }
        }
        for (Pet& pet : world.pets) {
            pet.expression = Expression::Exclaim;
            pet.expression_timer = 1.0f;
        }
    }
}

static void step_events(World& world, float dt) {
    // Done once, before the setting is looked at, so the first wait of 30 to 90 s is drawn even
    // with events off. The countdown itself stands still while they are off.
    if (!world.events_armed) {
        world.events_armed = true;
        world.events_left = 30.0f + 60.0f * world.common.rng.next_f32();
    }
    if (world.setting(Setting::Events) == 0) return;
    world.events_left -= dt;
    if (world.events_left > 0.0f) return;
    // Nights bring only flyers, every 25 to 70 s. By day the gap is 90 to 240 s, with a flyer six
    // times in ten and otherwise a shower.
    if (night_level(world.common.inputs.hour) > 0.5f) {
        world.spawn_flyer(false);
        world.events_left = 25.0f + 45.0f * world.common.rng.next_f32();
        return;
    }
    const float u = world.common.rng.next_f32();
    if (u >= 0.6f) {
        // Under a fixed weather setting this choice does nothing, but the wait for the next event
        // still starts anew.
        if (world.setting(Setting::Weather) == 0) world.shower_left = 45.0f + 45.0f * world.common.rng.next_f32();
    } else {
        world.spawn_flyer(true);
    }
    world.events_left = 90.0f + 150.0f * world.common.rng.next_f32();
}

// Ripe plants drop their fruit: the requests of all surfaces, in surface order.
static void ripen_fruit(World& world, float dt, std::vector<Fruit>& requests) {
    for (Surface& s : world.common.surfaces) {
        if (!s.seen || s.plants.empty()) continue;
        for (Plant& p : s.plants) {
            if (!bears_fruit(p.kind) || !(p.growth >= 0.85f)) continue;
            const float ax = s.x + p.x;
            // The timer rests while the plant's place is outside the surface's spans, so no fruit
            // ripens there.
            if (!s.spans_contain(ax)) continue;
            p.fruit_timer += dt;
            // Between 30 and 70 s, different for each phase and shifting slowly with the clock. It
            // counts real time; the growth speed has no part in it.
            const float ripe_after = 30.0f + 40.0f * (0.5f + 0.5f * wave_sin(7.3 * p.phase + 0.001 * world.common.clock));
            if (!(p.fruit_timer > ripe_after)) continue;
            p.fruit_timer = 0.0f;
            // Growth isn't used in proportion: a plant at 0.85 already has about 0.89 of its full
            // size.
            const float size = (0.88f * std::pow(p.growth, 0.8f) + 0.12f) * p.size;
            Fruit f;
            f.x = ax + 0.7f * 0.3f * size * std::sin(3.7f * p.phase);
            f.y = s.y - size * (p.kind == PlantKind::CitrusTree ? 0.62f : 0.55f);
            // The whole part of the phase fixes the citrus colour, so a plant keeps to one: phase
            // 12.7 gives 12, even, hence orange.
            const std::int64_t whole = tx::saturate_cast<std::int64_t>(std::floor(p.phase));
            f.colour = p.kind == PlantKind::AppleTree ? FruitColour::Red : whole % 2 == 0 ? FruitColour::Orange : FruitColour::Yellow;
            requests.push_back(f);
        }
    }
}

// The requested fruits fall with a sideways push (one draw each) while there is room.
static void drop_fruit(World& world, std::vector<Fruit>& requests) {
    for (Fruit& f : requests) {
        // Requests left over here are dropped with the list in the next frame; their plants'
        // timers have already restarted.
        if (world.fruits.size() >= MAX_FRUITS) break;
        f.vx = 50.0f * world.common.rng.next_f32() - 25.0f;
        world.fruits.push_back(f);
    }
}

// A fast pointer that touches the fruit knocks it up.
static void kick_fruit(const World& world, Fruit& f, float pointer_speed) {
    if (!world.common.pointer.seen || !(pointer_speed > 80.0f) || !(f.kick_cooldown <= 0.0f)) return;
    const float dx = world.common.pointer.x - f.x, dy = world.common.pointer.y - f.y;
    if (std::sqrt(dx * dx + dy * dy) < f.radius + 8.0f) {
        f.vx += 0.4f * world.common.pointer.velocity.x;
        f.vy += 0.4f * world.common.pointer.velocity.y - 120.0f;
        f.resting = false;
        // The pause makes one sweep of the pointer count as one kick instead of one per frame.
        f.kick_cooldown = 0.25f;
    }
}

// A lying fruit rolls with its surface, or comes free where the surface no longer holds it.
// True when a fast window threw it off: it flies from the next frame on.
static bool roll_fruit(const World& world, Fruit& f, float dt) {
    const Surface* s = world.find_surface(f.surface_id);
    // Checked before rolling, as a fruit thrown off needs no place on the surface. Returning true
    // makes the caller skip its fall and its rotting for this frame.
    if (s && length(s->velocity) > 400.0f) {
        f.vx = 0.7f * s->velocity.x;
        f.vy = -120.0f;
        f.resting = false;
        return true;
    }
    f.offset += f.vx * dt;
    f.vx *= std::exp(-2.0f * dt);
    f.angle += f.vx / f.radius * dt;
    // Free when the surface is gone or unseen, or the offset lies beyond its edges or outside its
    // spans. The caller then lets the fruit fall in this same frame, starting from its last
    // position.
    if (!s || !(f.offset >= 0.0f && f.offset <= s->w) || !s->seen || s->spans.empty() ||
        !s->spans_contain(s->x + f.offset)) {
        f.resting = false;
    } else {
        f.x = s->x + f.offset;
        f.y = s->y - f.radius;
    }
    return false;
}

// Fruit that rotted where it lay: a new plant where there is room for one (two draws each).
static void plant_rotten_fruit(World& world, const std::vector<SeedSpot>& seeds) {
    for (const SeedSpot& seed : seeds) {
        // Both draws come before the checks, so each seed uses two whether or not a plant follows.
        const float u1 = world.common.rng.next_f32(), u2 = world.common.rng.next_f32();
        // The one draw gives both phase and size: phase 50 makes an apple tree of size 65 + 20 =
        // 85.
        const float phase = 100.0f * u1;
        auto it = std::find_if(world.common.surfaces.begin(), world.common.surfaces.end(),
                               [&](const Surface& s) { return s.id == seed.surface; });
        if (it == world.common.surfaces.end()) continue;
        Surface& s = *it;
        if (s.plants.size() >= max_plants(s) || !plant_room(s, seed.offset)) continue;
        Plant p;
        p.x = seed.offset;
        p.phase = phase;
        p.growth = 0.03f;
        if (s.id == GROUND_ID) {
            p.kind = PlantKind::AppleTree;
            p.size = 65.0f + 0.4f * phase;
        } else if (u2 < 0.6f) {
            p.kind = PlantKind::CitrusTree;
            p.size = 34.0f + 0.18f * phase;
        } else {
            p.kind = PlantKind::Bush;
            p.size = 18.0f + 0.08f * phase;
        }
        s.plants.push_back(p);
    }
}

static void step_fruits(World& world, float dt) {
    StepScratch& tmp = world.scratch;
    // The lists live in the world's scratch and are cleared, not rebuilt, so their memory is
    // reused from frame to frame.
    tmp.fruit_requests.clear();
    tmp.seeds.clear();
    ripen_fruit(world, dt, tmp.fruit_requests);
    drop_fruit(world, tmp.fruit_requests);
    const float pointer_speed = length(world.common.pointer.velocity);
    for (Fruit& f : world.fruits) {
        f.age += dt;
        f.kick_cooldown -= dt;
        // The fruit's one draw of this frame is taken only when a bounce or rotting needs it.
        kick_fruit(world, f, pointer_speed);
        if (f.resting && roll_fruit(world, f, dt)) continue;
        // Not an else: a fruit that kick_fruit or roll_fruit has just set free must start to fall
        // now.
        if (!f.resting) {
            const float old_y = f.y;
            f.vy += 900.0f * dt;
            f.x += f.vx * dt;
            f.y += f.vy * dt;
            f.angle += f.vx / f.radius * dt;
            if (f.vy > 0.0f) {
                // The test follows the fruit's lower edge, not its centre, and takes the topmost
                // surface if several were crossed.
                const Surface* best = tx::crossed_surface(std::span<const Surface>(world.common.surfaces), f.x, old_y + f.radius,
                                                          f.y + f.radius, 0.5f, tx::CrossRule::Topmost);
                if (best) {
                    f.y = best->y - f.radius;
                    // A hard landing returns 35% of the speed: 400 comes back up as 140. A landing
                    // at 160 or less settles the fruit; it keeps its sideways speed and rolls on.
                    if (f.vy > 160.0f) {
                        f.vy = -0.35f * f.vy;
                        f.vx = 0.8f * f.vx + 60.0f * world.common.rng.next_f32() - 30.0f;
                    } else {
                        f.vy = 0.0f;
                        f.resting = true;
                        f.surface_id = best->id;
                        f.offset = f.x - best->x;
                    }
                }
            }
        }
        // Fruit past 90 s is erased just below, so it gets this 35% chance once. The spot is saved
        // first because the fruit itself will be gone when the plant is made.
        if (f.age > 90.0f && f.resting && world.common.rng.next_f32() < 0.35f) tmp.seeds.push_back({f.surface_id, f.offset});
    }
    std::erase_if(world.fruits, [&](const Fruit& f) {
        return f.age > 90.0f || f.y >= world.common.height + 30.0f || f.x <= -30.0f || f.x >= world.common.width + 30.0f;
    });
    plant_rotten_fruit(world, tmp.seeds);
}

// Whether the world offers what a play needs for auto-play to pick it: a pet, exactly the two
// pets, or the night.
static bool autoplay_needs_met(const World& world, std::uint8_t needs, bool night) {
    if ((needs & tx::NEEDS_CREATURE) != 0 && world.pets.empty()) return false;
    if ((needs & tx::NEEDS_TWO_CREATURES) != 0 && world.pets.size() != 2) return false;
    return (needs & tx::NEEDS_NIGHT) == 0 || night;
}

// Auto-play is told the world is busy while a play, game or race runs, something is loud, the
// microphone is active or the user is holding something.
static bool busy(const World& world) {
    return world.treat || world.laser_left > 0.0f || world.bubbles_left > 0.0f || world.party_left > 0.0f ||
           world.fireworks_left > 0.0f || world.race || world.game || world.loud || world.common.inputs.mic_active ||
           world.common.hold.kind != Hold::None;
}

static void step_autoplay(World& world, float dt) {
    const bool night = night_level(world.common.inputs.hour) > 0.5f;
    // The lambdas capture by reference, which is enough as long as they are used only during this
    // call.
    tx::step_autoplay<PLAYS>(
        world.autoplay, AUTOPLAY, world.common.inputs, world.common.rng, dt, [&] { return busy(world); },
        [&](const tx::PlayDef& p) { return autoplay_needs_met(world, p.needs, night); },
        [&](std::uint8_t id) { world.play(id); });
}

static void ease_facings(World& world, float dt) {
    // The share of the gap closed depends on dt, which keeps the turning speed equal at any frame
    // rate: at 60 frames a second it is about 19%.
    const float a = 1.0f - std::exp(-13.0f * dt);
    const float b = 1.0f - std::exp(-9.0f * dt);
    for (Critter& c : world.critters) c.shown_facing += (c.facing - c.shown_facing) * a;
    for (Pet& p : world.pets) {
        p.face += (p.facing - p.face) * a;
        // A climbing pet is turned a quarter circle towards the side it faces; in other states the
        // target is level.
        const float tilt = p.state == PetState::Climb ? p.facing * (tx::HALF_PI) : 0.0f;
        p.tilt += (tilt - p.tilt) * b;
    }
}

void World::step(float dt) {
    // After a stall of 3 s the world moves on by only 0.1 s, which keeps springs and falls from
    // leaping; a negative dt counts as zero.
    dt = tx::clampf(dt, 0.0f, 0.1f);
    common.clock += dt;
    // With Focus on, growth stops once the user has been idle for 120 s. The rest of the frame
    // still runs.
    const bool growing = common.inputs.speed > 0.0f && (setting(Setting::Focus) != 1 || common.inputs.idle_secs < 120.0f);
    // Growth seconds for this frame; full rain triples them. Speed 20, rain 1 and a dt of 0.016
    // give 0.96. The rain is last frame's, as step_weather runs further down.
    const float g = growing ? (2.0f * rain + 1.0f) * common.inputs.speed * dt : 0.0f;

    // Surfaces whose windows are gone from this monitor wait 12 hours, then go with their grass.
    tx::forget_vanished(common.surfaces, dt, SURFACE_RULES);

    // Grass, flowers and plants grow; fast windows shed; blades bend.
    for (Surface& s : common.surfaces) {
        if (!s.seen) continue;
        const float w = std::max(s.w, 0.0f);
        if (g > 0.0f) {
            spawn_blades(*this, s, w, g);
            if (!s.blades.empty()) grow_flowers(*this, s, w, g);
            sprout_plant(*this, s, g);
            for (Plant& p : s.plants) p.growth = std::min(p.growth + g / (p.kind == PlantKind::Bush ? 5400.0f : 10800.0f), 1.0f);
        }
        shed_grass(*this, s, dt);
        if (!s.blades.empty()) bend_blades(*this, s, dt);
        // Damped after shedding and bending have used it: a speed of 1800 would fall to 900 in
        // about 0.12 s if nothing renewed it. Fruits see the damped value.
        const float damp = std::exp(-6.0f * dt);
        s.velocity.x *= damp;
        s.velocity.y *= damp;
    }

    // Particles: fireflies come and drift, everything else flies, lands and takes root.
    {
        StepScratch& tmp = scratch;
        tmp.landings.clear();
        tmp.bursts.clear();
        const float night = night_level(common.inputs.hour);
        spawn_fireflies(*this, night, dt);
        move_fireflies(*this, night, dt);
        move_particles(*this, dt, tmp.landings);
        // Must come before the erase, which removes the spent rockets, while the sparks are added
        // after it so that no loop over the particles is running.
        for (const Particle& p : particles) {
            if (p.kind == ParticleKind::Rocket && p.age >= p.life) tmp.bursts.push_back({p.x, p.y});
        }
        std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
        burst_rockets(*this, tmp.bursts);
        for (const LandingEvent& e : tmp.landings) {
            if (e.seed) root_seed(e.surface, e.x);
            else root_grass(*this, e);
        }
    }

    update_wildlife(dt);
    step_weather(*this, dt);
    rainbow_left = std::max(rainbow_left - dt, 0.0f);
    step_events(*this, dt);

    for (SkyFlyer& f : sky_flyers) {
        f.age += dt;
        f.x += f.vx * dt;
        f.y += f.vy * dt;
    }
    std::erase_if(sky_flyers, [](const SkyFlyer& f) { return f.age >= f.life; });

    step_fruits(*this, dt);
    step_timed_plays(*this, dt);
    step_autoplay(*this, dt);
    laser_left = std::max(laser_left - dt, 0.0f);
    // Crumbs go when eaten up or when their surface no longer exists.
    std::erase_if(crumbs, [&](const Crumb& c) { return c.bites == 0 || find_surface(c.surface) == nullptr; });
    // Last, so that the easing works from the facings and states this frame has settled on.
    ease_facings(*this, dt);
}

}  // namespace verdel
