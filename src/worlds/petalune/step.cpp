// One frame of one monitor's world, in its fixed order: time and wind, automatic play, the sky
// objects, the scenery check, the petal and firefly sources, particles and piles, the
// creatures, the masks and the parade.
#include <algorithm>
#include <cmath>

#include "base/autoplay.h"
#include "base/wind.h"
#include "worlds/petalune/world.h"

namespace petalune {

float World::wind_target() const { return tx::gusty_wind(common.clock, gust_timer, storm_timer, gust_dir); }

// gust_dir outlives the gust: step_parade reads it for the side its marchers enter from, so a gust
// during a parade can turn the later ones round.
void World::start_gust() {
    gust_timer = tx::GUST_SECS;
    gust_dir = common.rng.side();
    ++gusts;
}

// All the stages share the scaled step s: speed 1.6 and dt 0.016 give 0.0256. The clamps bound it
// to 0.4, so a long stall cannot throw things across the screen in one frame. The stages also
// share the scratch lists and the random generator, so moving one changes the draws of those after
// it.
void World::step(float dt) {
    // time
    const float s = tx::clampf(common.inputs.speed, 0.01f, 4.0f) * tx::clampf(dt, 0.0f, 0.1f);
    common.clock += s;
    gust_timer = std::max(gust_timer - s, 0.0f);
    storm_timer = std::max(storm_timer - s, 0.0f);

    // wind
    wind = tx::ease_wind(wind, wind_target(), 1.2f, s);

    // the scene fades in
    fade = std::min(fade + s / 4.0f, 1.0f);

    step_autoplay(s);
    step_flyers(s);
    // Before the petals are shed, so that a tree placed in this frame can already drop some and
    // one that is covered does not.
    check_scenery(s);
    shed_tree_petals(s);

    // the bell's glow dies away
    bell_glow *= std::exp(-3.5f * s);

    spawn_sky_petals(s);
    spawn_fireflies(s);

    // particles, piles, the surfaces forgotten, and what the piles threw off
    move_particles(s);
    update_piles(s);
    // Each fling becomes a petal with half the fling's velocity plus scatter. With scale 1 and a
    // velocity of (100, 0), it leaves at 0 to 100 sideways and 20 to 110 upward.
    for (const PetalFling& f : scratch.flings) {
        // Drawn into variables first because C++ leaves the order in which call arguments are
        // evaluated open; this way the same seed gives the same petals with any compiler.
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32();
        spawn_petal(f.x, f.y, 0.5f * f.vel.x + (100.0f * r1 - 50.0f) * f.scale,
                    0.5f * f.vel.y - (90.0f * r2 + 20.0f) * f.scale);
    }
    shed_moved_pile(scratch.spills);

    update_creatures(s);
    step_masks(s);
    step_parade(s);
}

// Automatic play while the user is away.
void World::step_autoplay(float s) {
    const bool night = night_factor(common.inputs.hour) > 0.4f;
    tx::step_autoplay<PLAYS>(
        autoplay, AUTOPLAY, common.inputs, common.rng, s, [&] { return !(fade >= 1.0f); },
        [&](const tx::PlayDef& p) {
            // NINJAS_ON is the one display condition tested here: a play with another condition
            // would pass whatever its setting. Plays that need the night are held back until the
            // night factor exceeds 0.4.
            return (p.when != NINJAS_ON || ninjas_on()) && ((p.needs & tx::NEEDS_NIGHT) == 0 || night);
        },
        [&](std::uint8_t id) { play(id); });
}

// The sky objects fly on, and the lanterns shed embers.
void World::step_flyers(float s) {
    // scratch.points is borrowed by shuriken_pass and step_parade too; each clears it before use,
    // so nothing in it may be expected to last beyond the function that filled it.
    std::vector<Vec2>& embers = scratch.points;
    embers.clear();
    for (Flyer& f : flyers) {
        f.age += s;
        // A negative age is a delay: a flyer starting at -2 waits two seconds of world time before
        // it moves, and as a lantern it sheds nothing until then.
        if (f.age < 0.0f) continue;
        f.pos = f.pos + f.vel * s;
        switch (f.kind) {
            // The sine is a speed, not an offset, so the sway is 9 / 0.6 = 15 units either side of
            // the middle line. The crane's bob is likewise about 11 up and down.
            case FlyerKind::Lantern: f.pos.x += 9.0f * std::sin(0.6f * f.age + f.phase) * s; break;
            case FlyerKind::Crane: f.pos.y += 10.0f * std::sin(0.9f * f.age + f.phase) * s; break;
        }
    }
    for (const Flyer& f : flyers)
        if (f.kind == FlyerKind::Lantern && f.age > 0.0f) embers.push_back({f.pos.x, f.pos.y + 8.0f});
    std::erase_if(flyers, [&](const Flyer& f) {
        return !(f.pos.x > -300.0f && f.pos.x < common.width + 300.0f && f.pos.y > -120.0f && f.pos.y < common.height + 200.0f &&
                 f.age < 120.0f);
    });
    for (const Vec2 e : embers) {
        // A chance of rate times step keeps the average independent of the frame rate: 1.2 embers
        // a second is 0.024 for a step of 0.02.
        if (!common.rng.chance(1.2f * s)) continue;
        Particle p;
        p.kind = ParticleKind::Spark;
        p.x = e.x;
        p.y = e.y;
        p.vx = 12.0f * common.rng.next_f32() - 6.0f;
        p.vy = 8.0f + 16.0f * common.rng.next_f32();
        p.size = 1.0f + 0.7f * common.rng.next_f32();
        p.life = 0.6f + 0.6f * common.rng.next_f32();
        p.phase = tx::TWO_PI * common.rng.next_f32();
        p.tint = 1;
        push_particle(p);
    }
}

// The scenery is placed anew when an item of it no longer stands.
void World::check_scenery(float s) {
    scenery_timer += s;
    // With nothing standing it tries again every 1.5 s; otherwise it looks every 6 s. One covered
    // item is enough to place the whole set anew, but a kind that found no room is not sought
    // while the others stand.
    if (scenery_timer > (spots.empty() ? 1.5f : 6.0f)) {
        scenery_timer = 0.0f;
        bool stands = !spots.empty();
        for (const ScenerySpot& sp : spots)
            if (spot_anchor(sp).status != AnchorStatus::Standing) stands = false;
        if (!stands) place_scenery();
    }
}

void World::shed_tree_petals(float s) {
    for (const ScenerySpot& sp : spots) {
        if (sp.kind != SceneryKind::BlossomTree) continue;
        const SpotAnchor a = spot_anchor(sp);
        if (a.status != AnchorStatus::Standing || !common.rng.chance(2.4f * s)) continue;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        spawn_petal(a.x - 38.0f + 76.0f * r1, a.y - 70.0f - 42.0f * r2, 16.0f * r3 - 8.0f, 6.0f);
    }
}

void World::spawn_sky_petals(float s) {
    const float rate = AMOUNT_RATE[std::min<std::size_t>(amount(), 2)];
    // The budget carries the fraction from frame to frame. With the fade done, no storm, and rate
    // and power at 1, a step of 0.016 adds 0.992: no petal in the first frame, one in the second.
    // A storm multiplies the flow by up to 9 and eases off over its last second.
    petal_budget += 62.0f * std::min(fade, 1.0f) * (1.0f + 8.0f * std::min(storm_timer, 1.0f)) * rate *
                    tx::clampf(common.inputs.power_factor, 0.2f, 1.0f) * s;
    while (petal_budget >= 1.0f) {
        petal_budget -= 1.0f;
        const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32();
        Particle p;
        if (r3 < 0.09f) {
            p.kind = ParticleKind::Leaf;
            p.size = 4.0f + 2.6f * r1;
            p.tint = static_cast<std::uint8_t>(6 + (common.rng.next_state() & 1));
            p.vx = 0.5f * wind;
            p.y = -14.0f;
        } else {
            p.kind = ParticleKind::Petal;
            const float r4 = common.rng.next_f32();
            const std::uint64_t st = common.rng.next_state();
            // Tints 0 to 3 go to about 84 in 100 petals and 4 or 5 to the rest; leaves use 6 and
            // 7. The tint bits come from a separate draw, so they do not depend on r4.
            p.tint = static_cast<std::uint8_t>(r4 >= 0.16f ? (st & 3) : 4 + (st & 1));
            p.size = 2.8f + 3.0f * r1;
            p.vx = 0.4f * wind;
            p.y = -10.0f;
        }
        p.angle = tx::TWO_PI * common.rng.next_f32();
        p.spin = 6.0f * common.rng.next_f32() - 3.0f;
        p.phase = tx::TWO_PI * common.rng.next_f32();
        // Starts reach from 240 left of the screen to 120 right of it, then shift against the
        // wind: at wind 40 they move 60 to the left, so the petals drift into view instead of
        // leaving one side bare.
        p.x = (common.width + 360.0f) * r2 - 240.0f - 1.5f * wind;
        p.life = 99.0f;
        // r1 sets both size and nearness, so bigger petals are also nearer: r1 = 0.5 gives a petal
        // of size 4.3 and nearness 0.6.
        p.nearness = 0.2f + 0.8f * r1;
        push_particle(p);
    }
}

// Fireflies after dark.
void World::spawn_fireflies(float s) {
    if (const float night = night_factor(common.inputs.hour); night > 0.5f) {
        // At full night and full power this gives 1.6 fireflies a second. By day the unspent
        // fraction simply waits for the next night.
        firefly_budget += 1.6f * night * tx::clampf(common.inputs.power_factor, 0.2f, 1.0f) * s;
        while (firefly_budget >= 1.0f) {
            firefly_budget -= 1.0f;
            Particle p;
            p.kind = ParticleKind::Glow;
            p.x = common.width * common.rng.next_f32();
            p.y = common.height * (0.3f + 0.7f * common.rng.next_f32());
            p.size = 1.2f + common.rng.next_f32();
            p.life = 5.0f + 4.0f * common.rng.next_f32();
            p.phase = tx::TWO_PI * common.rng.next_f32();
            p.tint = common.rng.chance(0.12f) ? 1 : 0;
            push_particle(p);
        }
    }
}

// The masks, and the bursts of the scared ones.
void World::step_masks(float s) {
    std::vector<Vec2>& scares = scratch.scares;
    scares.clear();
    // advance adds to `scares` while the masks are being filtered; the bursts follow afterwards,
    // from copied positions, so they do not depend on whether the mask is still there.
    keep_if(masks, [&](Mask& m) { return m.advance(*this, s, scares); });
    for (const Vec2 p : scares) {
        puff_smoke(p.x, p.y + 10.0f, 8, 1.0f, false);
        for (int i = 0; i < 14; ++i) {
            // Angles from PI to two PI have a sine of zero or less, and y grows downward, so the
            // petals fan out upward.
            const float a = tx::PI + tx::PI * common.rng.next_f32();
            const float v = 60.0f + 160.0f * common.rng.next_f32();
            spawn_petal(p.x, p.y + 14.0f, v * std::cos(a), v * std::sin(a));
        }
    }
}

void World::step_parade(float s) {
    if (parade_timer > 0.0f) {
        parade_timer -= s;
        marcher_countdown -= s;
        // No marcher enters in the last 5 s, which gives those on the way time to walk. A timer
        // set to 12 would leave 7 s for entries, one every 1.15 s or so.
        if (parade_timer > 5.0f && marcher_countdown <= 0.0f) {
            marcher_countdown = 1.15f;
            Marcher m;
            m.kind = static_cast<MaskKind>(common.rng.next_state() & 3);
            m.y = parade_y + 28.0f * common.rng.next_f32() - 14.0f;
            m.x = gust_dir > 0.0f ? -60.0f : common.width + 60.0f;
            m.vx = gust_dir > 0.0f ? 82.0f : -82.0f;
            m.phase = tx::TWO_PI * common.rng.next_f32();
            m.seed = 100.0f * common.rng.next_f32();
            marchers.push_back(m);
        }
    }
    std::vector<Vec2>& trails = scratch.points;
    trails.clear();
    for (Marcher& m : marchers) {
        m.x += m.vx * s;
        m.phase += 2.0f * s;
        trails.push_back({m.x - 22.0f * sign_of(m.vx), m.y + 18.0f + 4.0f * std::sin(m.phase)});
    }
    // The limit of 140 must stay beyond the 60 at which marchers enter, or they would be removed
    // in the step that made them. Their trail points are already collected, so a marcher leaving
    // now can still shed one last glow.
    std::erase_if(marchers, [&](const Marcher& m) { return m.x <= -140.0f || m.x >= common.width + 140.0f; });
    for (const Vec2 t : trails) {
        if (!common.rng.chance(9.0f * s)) continue;
        Particle p;
        p.kind = ParticleKind::Glow;
        p.x = t.x;
        p.y = t.y;
        p.size = 1.2f * common.rng.next_f32() + 1.6f;
        p.life = 1.2f * common.rng.next_f32() + 1.2f;
        p.phase = tx::TWO_PI * common.rng.next_f32();
        p.tint = 1;
        push_particle(p);
    }
}

}  // namespace petalune
