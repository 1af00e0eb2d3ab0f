// What crosses and circles the town: the stagecoach and the train, the bison, tumbleweeds,
// vultures and dust devils; and the campfire, the saloon's doors and its music.
#include <algorithm>
#include <cmath>

#include "base/lists.h"
#include "base/math.h"
#include "worlds/dustmere/sim.h"
#include "worlds/dustmere/world.h"

namespace dustmere {

// --- vehicles and bison --------------------------------------------------------------------------

bool World::step_vehicle(float dt, Vehicle& v) {
    // The vehicle's x is its front end and grows along dir, while distance counts the way
    // travelled and grows in both directions. The result is false once the whole vehicle has left
    // the screen, which tells the caller to drop it.
    const float y = common.ground_y;
    v.x += v.dir * v.speed * dt;
    v.distance += v.speed * dt;
    v.age += dt;
    switch (v.kind) {
        case VehicleKind::Stagecoach:
            // A chance per step that scales with dt: at 1/60 s it is 0.4, so about 24 puffs a
            // second whatever the frame rate.
            if (24.0f * dt > common.rng.next_f32()) {
                // The random values are drawn into locals first because C++ leaves the order of
                // evaluating call arguments open; drawn inside the call, the same seed could give
                // different puffs.
                const float vy = -(5.0f + 23.0f * common.rng.next_f32());
                const float size = 4.0f + 4.0f * common.rng.next_f32();
                const float life = 0.7f + 0.6f * common.rng.next_f32();
                push_particle(ParticleKind::DustPuff, v.x - 30.0f * v.dir, y - 4.0f, -40.0f * v.dir, vy, size, life, 0);
            }
            break;
        case VehicleKind::Train:
            v.smoke_timer -= dt;
            if (v.smoke_timer <= 0.0f) {
                // The timer is set, not added to, so a long step emits one puff and drops the time
                // it overshot.
                v.smoke_timer = 0.11f;
                const float life = 2.2f + 1.2f * common.rng.next_f32();
                push_particle(ParticleKind::Smoke, v.x - 7.8f * v.dir, y - 45.6f, 0.3f * wind - 20.0f * v.dir, -40.0f, 6.0f,
                              life, 0);
                push_particle(ParticleKind::DustPuff, v.x - 12.0f * v.dir, y - 7.2f, -30.0f * v.dir, -10.0f, 4.0f, 0.6f, 2);
            }
            // The whistle blows once in a vehicle's life, guarded by the flag, and startles the
            // horses within 4000 DIPs of the middle of the screen.
            if (v.age > 0.3f && !v.whistled) {
                v.whistled = true;
                for (Horse& h : horses)
                    if (std::fabs(h.x - 0.5f * common.width) < 4000.0f) spook_horse(h, 0.5f * common.width);
                for (int k = 0; k < 6; ++k) {
                    const float vx = 40.0f * common.rng.next_f32() - 20.0f;
                    const float kk = static_cast<float>(k);
                    // The six puffs form a rising column: the first starts 39.6 above the ground
                    // at speed 90, the last 49.6 above it at speed 150.
                    push_particle(ParticleKind::DustPuff, v.x - 33.6f * v.dir, y - 39.6f - 2.0f * kk, vx, -(90.0f + 12.0f * kk),
                                  5.0f, 1.0f, 2);
                }
            }
            break;
    }
    const float length = v.length();
    // The tail, not the front, decides: running right with length 200 on a screen 1000 wide, the
    // vehicle stays until its front passes 1260.
    if (v.dir > 0.0f) return !(v.x - length > common.width + 60.0f);
    return !(v.x + length < -60.0f);
}

bool World::step_bison(float dt, Bison& b) {
    b.x += b.dir * b.speed * dt;
    // The phase follows the distance run, one full cycle for every 33.58368 DIPs, so the legs keep
    // pace with the ground at any speed. fract keeps it in 0..1.
    b.gait_phase = tx::fract(b.gait_phase + b.speed * dt / 33.58368f);
    b.dust_timer -= dt;
    if (b.dust_timer <= 0.0f) {
        b.dust_timer = 0.09f;
        // The jitter of -10..10 is shifted by 16 against the run, so the dust trails behind:
        // running right gives -26..-6.
        const float vx = 20.0f * common.rng.next_f32() - 10.0f - 16.0f * b.dir;
        const float vy = -(6.0f + 16.0f * common.rng.next_f32());
        const float size = (3.0f + 3.0f * common.rng.next_f32()) * b.scale;
        const float life = 0.6f + 0.6f * common.rng.next_f32();
        push_particle(ParticleKind::DustPuff, b.x - 26.0f * b.dir * HORSE_UNIT * b.scale, b.y - 1.0f, vx, vy, size, life, 0);
    }
    // A herd leaves past the far edge it runs to; the animals still coming in behind it stay.
    if (b.dir > 0.0f) return !(b.x > common.width + 260.0f);
    // The same 260 DIP margin on the left side. The near edge is not tested, since that would
    // remove animals still waiting to enter.
    return !(b.x < -260.0f);
}

// --- tumbleweeds -----------------------------------------------------------------------------------

bool World::spawn_tumbleweeds(float x) {
    // Enters with the wind: an x within 200 DIPs of the screen is used as given, and a value
    // outside that range means just beyond the upwind edge. Returns false when the list is full.
    const float dir = tx::sign_of(wind);
    const std::uint32_t id = ++next_id;
    const float radius = 0.6f * (19.0f + 13.0f * common.rng.next_f32());
    const Surface* ground = find_surface(GROUND_ID);
    const float top = ground != nullptr ? ground->y : common.ground_y;
    const float start = x >= -200.0f && x <= common.width + 200.0f ? x : (dir > 0.0f ? -20.0f - radius : common.width + radius + 20.0f);
    const float seed = 100.0f * common.rng.next_f32();
    // The cap is tested after the draws and the new id, so the random sequence advances by the
    // same amount whether or not the weed is added.
    if (tumbleweeds.size() >= MAX_TUMBLEWEEDS) return false;
    Tumbleweed t;
    t.surface = GROUND_ID;
    t.id = id;
    t.x = start;
    t.y = top - radius;
    t.vx = 50.0f * dir;
    t.radius = radius;
    t.seed = seed;
    t.born = common.clock;
    tumbleweeds.push_back(t);
    return true;
}

// Moves one weed through its three modes: held by the pointer, rolling on a surface, or in the
// air. An empty surface means airborne, and t.y is the centre of the weed. Returns false when it
// has left the area and should be removed.
bool World::step_tumbleweed(float dt, Tumbleweed& t) {
    const Vec2 pv = common.pointer.velocity;
    // A turn a hair below 0 comes out as a whole turn in the rounding: that is 0 again.
    const auto turn = [&](float by) {
        const float spin = tx::fract((t.spin + by) / tx::TWO_PI) * tx::TWO_PI;
        t.spin = spin < tx::TWO_PI ? spin : 0.0f;
    };
    if (t.held) {
        if (pointer) {
            // An exponential approach, independent of the frame rate: at 1/60 s it closes about
            // 26% of the gap to the pointer. Without a pointer the weed stays where it is.
            const float k = 1.0f - std::exp(-18.0f * dt);
            t.x += (pointer->x - t.x) * k;
            t.y += (pointer->y - t.y) * k;
            turn(dt * pv.x / t.radius * 0.2f);
        }
        // Letting go throws the weed at 60% of the pointer's velocity. Clearing the surface sends
        // it through the airborne branch on the next step.
        if (!holds(HoldKind::Tumbleweed, t.id)) {
            t.held = false;
            t.vx = 0.6f * pv.x;
            t.vy = 0.6f * pv.y;
            t.surface.reset();
        }
        // Leaves before the bounds test at the end, so a held weed is not removed however far it
        // is dragged.
        return true;
    }
    t.hop_cooldown = std::fmax(0.0f, t.hop_cooldown - dt);
    const Surface* on = nullptr;
    if (t.surface) {
        for (const Surface& s : common.surfaces) {
            // The surface has to be looked up again each step because it may have moved, been
            // covered or gone. The ground holds the weed even where its spans have a gap; other
            // surfaces must have a span under the centre.
            if (s.id != *t.surface || !s.seen || s.spans.empty()) continue;
            if (s.id == GROUND_ID || s.spans_contain(t.x)) on = &s;
            break;
        }
    }
    const float w = wind;
    const auto resting_y = [&](const Surface& s) { return s.y - sand_depth(s, t.x) / 2.0f - t.radius; };
    if (on != nullptr) {
        // In a wind weaker than 12 the weed keeps rolling at 14 in the direction it already has;
        // signbit also gives a side to a speed of zero. Otherwise it heads for 95% of the wind.
        const float target = std::fabs(w) < 12.0f ? (std::signbit(t.vx) ? -14.0f : 14.0f) : 0.95f * w;
        t.vx += kstep(1.4f, dt) * (target - t.vx);
        t.x += t.vx * dt;
        t.y += kstep(18.0f, dt) * (resting_y(*on) - t.y);
        // Rolling without slipping: the angle is the distance divided by the radius, so 30 DIPs on
        // a radius of 15 turn it by 2 radians.
        turn(dt * t.vx / t.radius);
        // The exact comparison with 0 works because the cooldown is clamped to 0 above. The random
        // draw comes last and is made only when the other conditions hold.
        if (t.hop_cooldown == 0.0f && std::fabs(w) > 55.0f && 0.8f * dt > common.rng.next_f32()) {
            t.vy = -(100.0f + 80.0f * common.rng.next_f32());
            t.surface.reset();
            t.hop_cooldown = 1.0f;
        }
        const float lead = t.x + t.radius * static_cast<float>((t.vx > 0.0f) - (t.vx < 0.0f));
        // The surface is tested again because the hop may just have cleared it. Off the ground
        // level, the weed tips into the air as soon as its leading edge passes the end of a span,
        // before its centre does.
        if (t.surface && on->id != GROUND_ID && !on->spans_contain(lead)) {
            t.surface.reset();
            t.vy = -20.0f;
        }
    } else {
        // Also reached when the surface it stood on could not be found, so the stale id is dropped
        // before falling.
        t.surface.reset();
        const float old_y = t.y;
        t.vy += 780.0f * dt;
        // The factor is capped at 1 so that a very long step reaches the target speed without
        // overshooting it.
        t.vx += std::fmin(0.6f * dt, 1.0f) * (0.8f * w - t.vx);
        t.x += t.vx * dt;
        t.y += t.vy * dt;
        turn(dt * t.vx / t.radius);
        if (t.vy > 0.0f) {
            for (const Surface& s : common.surfaces) {
                if (!s.seen || !(s.x <= t.x && t.x <= s.x + s.w) || !s.spans_contain(t.x)) continue;
                const float ry = resting_y(s);
                // Lands only when this step crossed the resting height from above, with 2 DIPs of
                // slack. For a height of 500, moving from 498 to 503 counts; starting at 503 does
                // not, so a weed below a surface isn't pulled up onto it.
                if (!(t.y >= ry && old_y <= ry + 2.0f)) continue;
                // A fast fall bounces with 35% of its speed: 400 down becomes 140 up. At 160 or
                // less the weed settles.
                if (t.vy > 160.0f) {
                    t.vy = -0.35f * t.vy;
                    continue;
                }
                t.surface = s.id;
                t.vy = 0.0f;
                t.y = ry;
                break;
            }
        }
    }
    // There is no upper limit, since gravity brings back a weed thrown above the screen.
    return !(t.x < -460.0f || t.x > common.width + 460.0f || t.y > common.height + 80.0f);
}

void World::step_tumbleweeds(float dt) {
    tumbleweed_timer -= dt;
    if (tumbleweed_timer <= 0.0f) {
        static constexpr float LEVEL_PACE[3] = {0.6f, 1.0f, 1.8f};
        // The wait of 40 to 90 s is divided by the pace of the wind setting: level 2 gives about
        // 22 to 50 s. The index is capped so that a larger setting stays inside the table.
        tumbleweed_timer = (40.0f + 50.0f * common.rng.next_f32()) / LEVEL_PACE[std::min<std::size_t>(setting(Setting::Wind), 2)];
        // The position lies far outside the accepted range, which makes the weed enter at the
        // upwind edge. With four already present the turn is skipped and the timer still restarts.
        if (tumbleweeds.size() < 4) spawn_tumbleweeds(-9999.0f);
    }
    tx::keep_if(tumbleweeds, [&](Tumbleweed& t) { return step_tumbleweed(dt, t); });
}

// --- vultures ----------------------------------------------------------------------------------------

void World::spawn_vultures(int n) {
    for (int i = 0; i < n; ++i) {
        Vulture v;
        v.cx = 0.2f * common.width + 0.6f * common.width * common.rng.next_f32();
        v.cy = 70.0f + (0.25f * common.height - 70.0f) * common.rng.next_f32();
        v.radius_x = 110.0f + 110.0f * common.rng.next_f32();
        v.radius_y = 26.0f + 24.0f * common.rng.next_f32();
        v.angle = tx::TWO_PI * common.rng.next_f32();
        const float rate = 0.3f + 0.2f * common.rng.next_f32();
        v.turn_rate = common.rng.chance(0.5f) ? rate : -rate;
        v.phase = tx::TWO_PI * common.rng.next_f32();
        v.life = 22.0f + 16.0f * common.rng.next_f32();
        v.born = common.clock;
        v.leave_dir = 1.0f;
        v.state = VultureState::Circling;
        // A bird over the cap is dropped after its values are drawn, so the random sequence does
        // not depend on how full the sky is.
        if (vultures.size() < MAX_VULTURES) vultures.push_back(v);
    }
}

void World::gather_vultures(float x, float y, int n) {
    for (int i = 0; i < n; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        Vulture v;
        v.cx = 0.2f * common.width + 0.6f * common.width * common.rng.next_f32();
        v.cy = 70.0f + (0.25f * common.height - 70.0f) * common.rng.next_f32();
        v.radius_x = 110.0f + 110.0f * common.rng.next_f32();
        const float k = (20.0f + 14.0f * common.rng.next_f32()) * HORSE_UNIT * 1.6f;
        v.radius_y = 26.0f + 24.0f * common.rng.next_f32();
        v.angle = tx::TWO_PI * common.rng.next_f32();
        const float rate = 0.5f + 0.3f * common.rng.next_f32();
        v.turn_rate = common.rng.chance(0.5f) ? rate : -rate;
        v.phase = tx::TWO_PI * common.rng.next_f32();
        v.life = 10.0f + 5.0f * common.rng.next_f32();
        v.born = common.clock;
        // Birds alternate sides and move outwards in pairs: the first two land k to the left and
        // right, the next two 26 DIPs further out, each with its own random k.
        v.target_x = x + (26.0f * static_cast<float>(i / 2) + k) * side;
        v.target_y = y;
        // A negative timer delays the descent, so the third bird circles for 2.4 s before it
        // starts down.
        v.timer = -1.2f * static_cast<float>(i);
        v.leave_dir = -side;
        // The starting values are kept because the descent blends from them; blending from the
        // current values would compound from step to step.
        v.start_cx = v.cx;
        v.start_cy = v.cy;
        v.start_radius_x = v.radius_x;
        v.state = VultureState::Descending;
        if (vultures.size() < MAX_VULTURES) vultures.push_back(v);
    }
}

void World::step_vultures(float dt) {
    // remainder keeps the angle within half a turn of 0, so it does not grow and lose precision.
    const auto circle = [&](Vulture& v) { v.angle = std::remainder(v.angle + v.turn_rate * dt, tx::TWO_PI); };
    for (Vulture& v : vultures) {
        switch (v.state) {
            case VultureState::Circling:
                circle(v);
                v.cx += dt * 6.0f * std::sin(tx::clock_angle(0.1 * common.clock + v.phase));
                v.life -= dt;
                break;
            case VultureState::Descending: {
                v.timer += dt;
                circle(v);
                const float p = tx::clamp01(v.timer / 7.0f);
                // Smoothstep eases both ends of the 7 s descent: a quarter of the time covers
                // about 16% of the way, half the time covers half.
                const float s = p * p * (3.0f - 2.0f * p);
                v.cx = v.start_cx + s * (v.target_x - v.start_cx);
                v.cy = v.start_cy + s * (v.target_y - 18.0f - v.start_cy);
                v.radius_x = v.start_radius_x + s * (10.0f - v.start_radius_x);
                v.radius_y = std::fmax(7.0f, v.radius_y * (1.0f - 0.35f * dt));
                if (p >= 1.0f) {
                    v.state = VultureState::Landed;
                    v.timer = 0.0f;
                }
                break;
            }
            case VultureState::Landed: {
                v.timer += dt;
                const float u = std::sin(2.2f * v.timer + v.phase);
                // The beak dips while the sine is above -0.2 and is fully down from about 0.63
                // upwards; u of 0.3 gives 0.6. In between it rests at 0.
                const float target = u > -0.2f ? std::fmin(1.0f, 1.2f * (0.2f + u)) : 0.0f;
                v.peck = follow(v.peck, target, 14.0f, dt);
                // On the ground life is a length of stay compared with the timer, not a countdown.
                // It is then set to 3.5 s, which the leaving state counts down.
                if (v.timer > v.life) {
                    v.state = VultureState::Leaving;
                    v.timer = 0.0f;
                    v.life = 3.5f;
                }
                break;
            }
            case VultureState::Leaving:
                v.timer += dt;
                v.life -= dt;
                break;
        }
    }
    tx::keep_if(vultures, [](const Vulture& v) {
        // Life runs down only while circling or leaving, so the other two states are kept by name.
        return v.life > 0.0f || v.state == VultureState::Descending || v.state == VultureState::Landed;
    });
    // A lone bird appears on average about every 250 s, and only into an empty sky outside high
    // noon.
    if (vultures.empty() && noon_timer <= 0.0f && 0.004f * dt > common.rng.next_f32()) spawn_vultures(1);
}

// --- dust devils -------------------------------------------------------------------------------------

void World::step_dust_devils(float dt) {
    std::vector<float>& noted = scratch.devil_notes;
    noted.clear();
    for (DustDevil& d : dust_devils) {
        d.age += dt;
        // Positions are noted while the devil is young and the horses startled after the loop.
        // Several steps can fall in this window, so one devil may startle them more than once.
        if (d.age > 0.8f && d.age < 0.9f) noted.push_back(d.x);
        d.x += 26.0f * d.dir * dt;
        // Strength rises over the first second and falls over the last two: with a life of 10, age
        // 0.5 gives 0.5 and so does age 9.
        const float k = tx::clamp01(std::fmin(d.age, (d.life - d.age) / 2.0f));
        for (int i = 0; i < 3; ++i) {
            if (!(k > common.rng.next_f32())) continue;
            const float a = tx::TWO_PI * common.rng.next_f32();
            Particle p;
            // The same cosine sets the offset and the sideways speed, so each grain flies outwards
            // from the side it starts on.
            p.x = d.x + 14.0f * std::cos(a);
            p.y = d.y - 2.0f;
            p.vx = 40.0f * std::cos(a);
            p.vy = -(20.0f + 70.0f * common.rng.next_f32());
            p.size = 1.2f + 1.2f * common.rng.next_f32();
            p.life = 1.5f + 1.5f * common.rng.next_f32();
            p.angle = tx::TWO_PI * common.rng.next_f32();
            p.spin = 8.0f * common.rng.next_f32() - 4.0f;
            p.depth = 1.0f;
            p.phase = tx::TWO_PI * common.rng.next_f32();
            p.kind = ParticleKind::BlownSand;
            add_particle(p);
        }
        if (16.0f * k * dt > common.rng.next_f32()) {
            const float x = d.x + 24.0f * common.rng.next_f32() - 12.0f;
            const float vx = 60.0f * common.rng.next_f32() - 30.0f;
            const float vy = -(30.0f + 40.0f * common.rng.next_f32());
            const float size = 3.0f + 3.0f * common.rng.next_f32();
            const float life = 1.0f + common.rng.next_f32();
            push_particle(ParticleKind::DustPuff, x, d.y - 3.0f, vx, vy, size, life, 0);
        }
    }
    tx::keep_if(dust_devils, [&](const DustDevil& d) { return d.life > d.age && d.x > -100.0f && d.x < common.width + 100.0f; });
    for (const float x : noted) spook_horses_near(x, 260.0f);
}

// --- the campfire and the saloon ----------------------------------------------------------------------

void World::step_campfire(float dt) {
    if (!campfire) return;
    Campfire c = *campfire;
    // The fire is taken out first and put back only at the end, so the early return puts it out
    // for good when its surface is no longer visible.
    campfire.reset();
    const Surface* s = visible_surface(c.surface_id);
    if (s == nullptr) return;
    // The fire is stored as an offset from its surface, so it moves along with it.
    const float x = s->x + c.offset;
    const float y = s->y - 0.5f * sand_depth(*s, x);
    const float a = c.age + dt;
    // Grows over 2 s and dies down over the last 3: with a duration of 30, age 28.5 gives 0.5. All
    // three kinds of particle below thin out with k.
    const float k = tx::clamp01(std::fmin(a / 2.0f, (c.duration - a) / 3.0f));
    for (int i = 0; i < 3; ++i) {
        if (!(k > common.rng.next_f32())) continue;
        const float fx = x + 14.0f * common.rng.next_f32() - 7.0f;
        const float vx = 16.0f * common.rng.next_f32() - 8.0f;
        const float vy = -(30.0f + 40.0f * common.rng.next_f32());
        const float size = 5.0f + 4.0f * common.rng.next_f32();
        const float life = 0.5f + 0.4f * common.rng.next_f32();
        push_particle(ParticleKind::Ember, fx, y - 8.0f, vx, vy, size, life, 0);
    }
    if (6.0f * k * dt > common.rng.next_f32()) {
        const float fx = x + 10.0f * common.rng.next_f32() - 5.0f;
        const float vx = 52.0f * common.rng.next_f32() - 26.0f;
        const float vy = -(50.0f + 70.0f * common.rng.next_f32());
        const float size = 0.8f + 0.7f * common.rng.next_f32();
        const float life = 0.8f + 0.8f * common.rng.next_f32();
        push_particle(ParticleKind::Spark, fx, y - 14.0f, vx, vy, size, life, 0);
    }
    if (4.0f * k * dt > common.rng.next_f32()) {
        const float fx = x + 8.0f * common.rng.next_f32() - 4.0f;
        const float vx = 12.0f * common.rng.next_f32() - 6.0f;
        const float life = 1.5f + common.rng.next_f32();
        push_particle(ParticleKind::Smoke, fx, y - 24.0f, vx, -26.0f, 3.0f, life, 0);
    }
    if (a < c.duration) {
        c.age = a;
        campfire = c;
    }
}

void World::step_saloon(float dt) {
    doors_swing = follow(doors_swing, 0.0f, 1.6f, dt);
    // Capped at 60 because only the 28 s threshold matters; past it the doors swing after about
    // 2.5 s more on average.
    doors_clock = std::fmin(doors_clock + dt, 60.0f);
    if (doors_clock > 28.0f && visible_saloon() && 0.4f * dt > common.rng.next_f32()) {
        doors_swing = 0.75f;
        doors_clock = 0.0f;
    }
    music_timer -= dt;
    if (music_timer > 0.0f) return;
    // Restarted before the checks below, so they run once every 1.2 to 2.6 s rather than on every
    // step, even when no note is played.
    music_timer = 1.2f + 1.4f * common.rng.next_f32();
    float h = std::fmod(common.inputs.hour, 24.0f);
    if (h < 0.0f) h += 24.0f;
    const float n = town_night(common.inputs.hour);
    const float e = std::fmin(std::fabs(h - 18.0f) / 1.8f, 1.0f);
    // The warmth curve of frame_light scaled by 0.6. With no night, it passes the 0.25 threshold
    // from about 16:38 to 19:22; later the night value has to carry the music.
    const float evening = (1.0f - 0.7f * n) * (1.0f - e * e) * 0.6f;
    if (!(std::fmax(n, evening) > 0.25f)) return;
    const std::optional<Anchor> at = visible_saloon();
    if (!at) return;
    const float x = at->x + 16.0f * common.rng.next_f32() - 8.0f;
    const auto style = static_cast<std::uint8_t>(common.rng.index(3));
    push_particle(ParticleKind::MusicNote, x, at->y - 48.0f, 0.0f, -14.0f, 4.5f, 3.0f, style);
}

}  // namespace dustmere
