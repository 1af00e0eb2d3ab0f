// The lava in the pools, once a frame: forgetting pools whose window is long gone, the pool pass
// (fill, slosh, ripples, drips, the surface's shape and tilt, the pointer's wake, lava falls and
// tilt spills), the embers the pools throw up, and the bumps of two dragged windows' pools.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/cindral/pools.h"
#include "worlds/cindral/world.h"

namespace cindral {

void World::forget_vanished_pools(float dt) {
    tx::forget_vanished(common.surfaces, dt, SURFACE_RULES);
    // The decay depends on elapsed time and not on the number of frames; it halves a velocity in
    // about 0.12 s. A window that gets no new motion therefore soon stops tilting and sloshing its
    // lava.
    const float decay = std::exp(-6.0f * dt);
    for (Surface& s : common.surfaces) s.velocity = {s.velocity.x * decay, s.velocity.y * decay};
}

namespace {

void grow_drips(World& w, Surface& s, float visible, float glow, float dt) {
    // Collects fractions of a drip. With 300 px visible and full glow it gains 0.18 a second, so a
    // drip forms about every 5.6 s.
    s.drip_acc += (visible / 100.0f) * glow * glow * 0.06f * dt;
    while (s.drip_acc >= 1.0f) {
        s.drip_acc -= 1.0f;
        if (s.drips.size() >= MAX_DRIPS) break;  // the unit is spent
        const float usable = span_offer_total(s, 6.0f);
        // The unit was already taken off, so this goes on to the next one and the loop still ends.
        if (!(usable > 0.0f)) continue;
        // The margin of 6 must be the same as in the total above, since the random distance is a
        // share of that total.
        const std::optional<float> x = pick_in_spans(s, 6.0f, w.common.rng.next_f32() * usable);
        if (!x) continue;
        const float max_length = 8.0f + 26.0f * w.common.rng.next_f32();
        // x is stored relative to the window, so the drip travels with it when it is dragged.
        s.drips.push_back(Drip{*x - s.x, 0.5f, max_length});
    }
    w.scratch.points.clear();
    for (Drip& d : s.drips) {
        const float q = d.length / d.max_length;
        // A drip creeps at 3 px a second at first and nears 21 px a second at full length; halfway
        // it moves at 7.5.
        d.length += (18.0f * q * q + 3.0f) * dt;
        if (d.length >= d.max_length) {
            w.scratch.points.push_back(Vec2{s.x + d.x, s.y + d.length});
            // A negative length marks the drip for the erase below; its tip is already saved, so
            // the falling drop can be spawned afterwards.
            d.length = -1.0f;
        }
    }
    // Also drops the drips whose place is no longer on a span, for instance when another window
    // has come to cover it. These vanish without a falling drop.
    std::erase_if(s.drips, [&](const Drip& d) { return !(d.length >= 0.0f) || !on_spans(s, s.x + d.x); });
    for (const Vec2 p : w.scratch.points) {
        const float size = (1.8f + 1.2f * w.common.rng.next_f32()) * (0.5f + 0.5f * glow);
        w.spawn(ParticleKind::Drop, p.x, p.y, 0.0f, 10.0f, 6.0f, size);
    }
}

void shape_columns(Surface& s, float dt) {
    if (s.id == GROUND_ID) {
        // The ground pool does not tilt; its columns only settle back to the level 1, wherever the
        // wake has moved them.
        const float k = 1.0f - std::exp(-1.7f * dt);
        for (float& h : s.heights) h += (1.0f - h) * k;
        return;
    }
    // A window moving right tilts its lava toward the left end.
    const float target_tilt = tx::clampf(s.velocity.x / -620.0f, -1.1f, 1.1f);
    // A damped spring pulls the tilt to its target. The damping is below critical (5.8 against
    // 10), so the lava swings past level and back when a window stops. The velocity is updated
    // before the tilt, which keeps the swing from building up.
    s.tilt_velocity += ((s.tilt - target_tilt) * -25.0f + s.tilt_velocity * -5.7999997f) * dt;
    s.tilt = tx::clampf(s.tilt + s.tilt_velocity * dt, -1.4f, 1.4f);
    const float k = 1.0f - std::exp(-3.0f * dt);
    const float width = std::max(s.w, 1.0f);
    for (std::size_t i = 0; i < s.heights.size(); ++i) {
        const float u = std::min(COLUMN_STEP * static_cast<float>(i) / width, 1.0f);
        // u is 0 at the left end and 1 at the right. With a tilt of -1 the left column aims for
        // 1.85 and the right one for 0.15, which the floor raises to 0.25 so the pool does not run
        // dry.
        const float target = std::max(1.0f + (2.0f * u - 1.0f) * s.tilt * 0.85f, 0.25f);
        s.heights[i] += (target - s.heights[i]) * k;
    }
}

// The pointer dents the lava under it and pushes a bow wave ahead of it.
void pointer_wake(World& w, Surface& s, float glow, float dt) {
    const tx::PointerTrack& p = w.common.pointer;
    // The negated comparisons also turn away NaN. The pointer must be within 46 px of the surface,
    // over an open stretch, and the lava must glow.
    if (!p.seen || !(std::fabs(p.y - s.y) < 46.0f) || !on_spans(s, p.x) || !(glow > 0.12f)) return;
    const float speed = std::min(tx::length(p.velocity) / 520.0f, 1.0f);
    const float dent_rate = (0.5f * speed + 0.13f) * std::min(60.0f * dt, 2.0f);
    for (std::size_t i = 0; i < s.heights.size(); ++i) {
        float& h = s.heights[i];
        const float c = COLUMN_STEP * static_cast<float>(i) + s.x - p.x;
        const float d = std::fabs(c);
        if (d < 58.0f) {
            const float near = 1.0f - d / 58.0f;
            // Pulls the column toward 0.28, hardest right under the pointer and not at all at 58
            // px.
            h += (0.28f - h) * near * near * dent_rate;
        }
        // The distance in the direction of travel, positive in front of the pointer, whichever way
        // it moves.
        const float ahead = p.velocity.x < 0.0f ? -c : c;
        // The wave is strongest 14 px ahead and fades to nothing at 110 px; the heights are capped
        // at 1.9.
        if (ahead < 110.0f && speed > 0.08f && ahead > 14.0f)
            h = std::min(h + (1.0f - (ahead - 14.0f) / 96.0f) * speed * 0.9f * dt * 4.0f, 1.9f);
    }
    // The random number is drawn only when the pointer is fast and there is room, so the number of
    // draws varies from frame to frame.
    if (speed > 0.25f && s.ripples.size() <= 9 && w.common.rng.next_f32() < 9.0f * dt)
        s.ripples.push_back(Ripple{p.x, 0.0f, 0.8f + 1.6f * speed});
    s.slosh = std::min(s.slosh + speed * dt * 1.2f, 1.0f);
}

void smooth_columns(World& w, Surface& s, float dt) {
    if (s.heights.size() <= 2) return;
    std::vector<float>& c = w.scratch.heights;
    // The neighbours are read from a copy. Smoothing in place would feed each changed column into
    // the next and drag the surface to one side.
    c.assign(s.heights.begin(), s.heights.end());
    const float k = 1.0f - std::exp(-4.0f * dt);
    // The two end columns have a single neighbour and keep their heights.
    for (std::size_t i = 1; i + 1 < c.size(); ++i) s.heights[i] += ((c[i - 1] + c[i + 1]) / 2.0f - c[i]) * k;
}

// Lava falls over the ends of a window pool during a flood; a fall drains after it stops.
void pour_falls(World& w, Surface& s, float glow, float visible, bool flood_on, float dt) {
    // A fall ends at the window's lower edge or at the ground, whichever comes first; the floor of
    // 1 prevents a division by zero.
    const float fall_height = std::max(std::min(s.h, w.common.ground_y - s.y), 1.0f);
    // Head and tail are shares of the height, so 160 px a second becomes 0.4 a second for a 400 px
    // fall. Falls taller than about 457 px use the minimum of 0.35 and so move faster in pixels.
    const float rate = std::max(160.0f / fall_height, 0.35f) * dt;
    for (std::size_t end = 0; end < 2; ++end) {
        const float point = end == 0 ? s.x + 3.0f : s.x + s.w - 3.0f;
        const bool may_pour = flood_on && w.flood > 0.12f && glow > 0.12f && visible > 24.0f && on_spans(s, point);
        // A fall that has begun to drain must finish before it can pour again, even if the flood
        // returns. Otherwise its upper end would jump back to the rim.
        if (may_pour && s.fall_tail[end] == 0.0f) {
            s.fall_head[end] = std::min(s.fall_head[end] + rate, 1.0f);
            s.falling[end] = true;
        } else if (s.fall_head[end] > 0.0f) {
            s.falling[end] = false;
            // While draining, the head still runs on down and the tail follows 1.3 times as fast,
            // so a 400 px fall is gone in about 1.9 s. Both then return to exactly 0, which the
            // test above relies on.
            s.fall_head[end] = std::min(s.fall_head[end] + rate, 1.0f);
            s.fall_tail[end] += 1.3f * rate;
            if (s.fall_tail[end] >= 1.0f) {
                s.fall_head[end] = 0.0f;
                s.fall_tail[end] = 0.0f;
            }
        }
    }
}

// A hard tilt spills drops and drips over the end where the lava heaps up.
void tilt_spill(World& w, Surface& s, float glow, float visible, float dt) {
    if (!(glow > 0.25f) || !(std::fabs(s.tilt) > 0.6f) || !(visible > 30.0f)) return;
    // Starts at 0.05 at the threshold and is 0.85 at the largest tilt of 1.4, which gives about
    // 12.8 drops a second.
    const float e = std::fabs(s.tilt) - 0.55f;
    const bool right = s.tilt > 0.0f;
    const float end_x = right ? s.x + s.w : s.x;
    const float dir = right ? 1.0f : -1.0f;
    if (w.common.rng.next_f32() < 15.0f * e * dt) {
        // The draws are named first because C++ leaves the order of evaluating call arguments
        // open; inside the call the sequence could differ between compilers.
        const float r_vx = w.common.rng.next_f32(), r_vy = w.common.rng.next_f32(), r_size = w.common.rng.next_f32();
        w.spawn(ParticleKind::Drop, end_x + 2.5f * dir, s.y - 1.0f, dir * (6.0f + 24.0f * r_vx) + 0.08f * s.velocity.x,
                26.0f * r_vy, 6.0f, (0.5f + 0.5f * glow) * (1.5f + 1.3f * r_size));
    }
    if (s.drips.size() <= 7 && w.common.rng.next_f32() < 3.5f * e * dt) {
        const float max_length = 14.0f + 20.0f * w.common.rng.next_f32();
        s.drips.push_back(Drip{right ? s.w - 2.5f : 2.5f, 0.5f, max_length});
    }
}

}  // namespace

void World::pool_pass(float dt, float flow, bool flood_on) {
    const float bright = brightness();
    // dt does not enter here, so flow has to be the amount for the whole step. With heat 0.4 and a
    // flow of 0.9 a pool gains 0.01.
    const float fill_step = (0.6f + heat) * flow / 90.0f;
    for (Surface& s : common.surfaces) {
        // An unseen pool keeps its fill, drips and columns as they were until it is seen again.
        if (!s.seen) continue;
        // Taken before the fill changes, so the whole step works with the glow of the pool as it
        // was.
        const float glow = tx::clamp01(s.fill * bright);
        const float visible = visible_width(s);
        const bool window_pool = s.id != GROUND_ID;

        // Fill; a flood raises every pool.
        if (flow > 0.0f && s.fill < 1.0f) s.fill = std::min(s.fill + fill_step, 1.0f);
        // Closes a share of the gap to full; the min keeps a long frame from shooting past 1.
        if (flood_on) s.fill += (1.0f - s.fill) * std::min(1.5f * dt, 1.0f);

        // Slosh and ripples.
        s.slosh = std::min(1.0f, s.slosh * std::exp(-1.8f * dt) + std::min(tx::length(s.velocity) / 500.0f, 1.0f) * 5.0f * dt);
        for (Ripple& r : s.ripples) r.age += dt;
        std::erase_if(s.ripples, [](const Ripple& r) { return r.age >= 2.6f; });

        if (window_pool) grow_drips(*this, s, visible, glow, dt);

        // The surface's columns: their count, shape, the pointer's wake and smoothing.
        s.heights.resize(column_count(s.w), 1.0f);
        // Runs after the resize, so the heights match the width. The wake then dents the tilted
        // surface and the smoothing rounds off what both have done.
        shape_columns(s, dt);
        pointer_wake(*this, s, glow, dt);
        smooth_columns(*this, s, dt);

        if (window_pool) {
            pour_falls(*this, s, glow, visible, flood_on, dt);
            tilt_spill(*this, s, glow, visible, dt);
        }
    }
}

void World::pool_embers(float dt) {
    if (!(common.inputs.power_factor > 0.45f) || common.surfaces.empty()) return;
    // One pool is picked per step, so more pools spread the embers out and do not add to them. The
    // test above ensures the list is not empty.
    const Surface& s = common.surfaces[common.rng.index(common.surfaces.size())];
    if (!s.seen || s.spans.empty()) return;
    // The chance for this step: with heat 0.5 and a full, bright pool, 1.5 embers a second. While
    // someone is at the machine it falls to a quarter.
    float rate = (2.0f * heat + 0.5f) * dt * tx::clamp01(s.fill * brightness());
    if (common.inputs.idle_secs < 6.0f) rate *= 0.25f;
    if (!(common.rng.next_f32() < rate)) return;
    const float usable = span_offer_total(s, 2.0f);
    if (!(usable > 0.0f)) return;
    const std::optional<float> x = pick_in_spans(s, 2.0f, common.rng.next_f32() * usable);
    if (!x) return;
    const float y = s.y - 4.0f;
    const float r_vx = common.rng.next_f32(), r_vy = common.rng.next_f32(), r_life = common.rng.next_f32(), r_size = common.rng.next_f32();
    spawn(ParticleKind::Ember, *x, y, 28.0f * r_vx - 14.0f, -(25.0f + 45.0f * r_vy), 1.0f + 1.4000001f * r_life,
          0.9f + 0.70000005f * r_size);
}

void World::pool_bumps(float dt) {
    if (common.surfaces.size() < 2) return;
    for (Surface& s : common.surfaces) s.hit_cooldown = std::max(0.0f, s.hit_cooldown - dt);
    const float bright = brightness();
    const auto bumpable = [](const Surface& s) { return s.seen && is_window_id(s.id) && !(s.hit_cooldown > 0.0f); };

    // Collect every bump before any is applied.
    scratch.bumps.clear();
    // Each pair is looked at once, since j starts after i.
    for (std::size_t i = 0; i < common.surfaces.size(); ++i) {
        const Surface& a = common.surfaces[i];
        if (!bumpable(a)) continue;
        for (std::size_t j = i + 1; j < common.surfaces.size(); ++j) {
            const Surface& b = common.surfaces[j];
            if (!bumpable(b)) continue;
            const Vec2 lo{std::max(a.x, b.x), std::max(a.y, b.y)};
            const Vec2 hi{std::min(a.x + a.w, b.x + b.w), std::min(a.y + a.h, b.y + b.h)};
            // The overlap may be negative by up to 2 px, so windows that only just fail to touch
            // still count: a right edge at 100 and a left edge at 101 give -1.
            if (hi.x - lo.x < -2.0f || hi.y - lo.y < -2.0f) continue;
            const float v = std::hypot(a.velocity.x - b.velocity.x, a.velocity.y - b.velocity.y);
            if (v < 70.0f) continue;
            const Surface& up = b.y < a.y ? b : a;
            const Surface& low = b.y < a.y ? a : b;
            const float c_up = up.x + up.w / 2.0f, c_low = low.x + low.w / 2.0f;
            // If the lower pool's surface is more than 4 px below the upper one, the hit is in the
            // middle of the overlap. With tops about level it is a side hit, at the edge facing
            // the lower window.
            const float x = lo.y > up.y + 4.0f ? (lo.x + hi.x) / 2.0f : (c_low > c_up ? hi.x : lo.x);
            const float m = std::max(tx::clamp01(a.fill * bright), tx::clamp01(b.fill * bright));
            if (m < 0.12f) continue;
            // Speed and brightness both count: 200 px a second with a full, bright pool gives 0.5.
            // The strength cannot pass 1.3.
            const float strength = tx::clampf(v / 400.0f, 0.3f, 1.3f) * (0.4f + 0.6f * m);
            scratch.bumps.push_back(Bump{i, j, x, low.y, strength, c_low > c_up ? -1.0f : 1.0f});
        }
    }

    // Applying sets the cooldown, which would hide a pool from its later pairs if done while
    // collecting. This way a window that hits two others at once bumps both.
    for (const Bump& b : scratch.bumps) {
        for (const std::size_t k : {b.i, b.j}) {
            Surface& s = common.surfaces[k];
            s.hit_cooldown = 0.35f;
            s.slosh = std::min(s.slosh + 0.5f * b.strength, 1.0f);
            if (s.ripples.size() < MAX_RIPPLES) s.ripples.push_back(Ripple{b.x, 0.0f, 0.9f + 1.6f * b.strength});
            // The width may have changed since the columns were last counted, so they are matched
            // to it before they are raised.
            s.heights.resize(column_count(s.w), 1.0f);
            for (std::size_t c = 0; c < s.heights.size(); ++c) {
                const float d = std::fabs(COLUMN_STEP * static_cast<float>(c) + s.x - b.x);
                if (d < 70.0f) {
                    const float near = 1.0f - d / 70.0f;
                    s.heights[c] = std::min(s.heights[c] + near * near * b.strength, 1.9f);
                }
            }
        }
        // The two pools get opposite kicks; shape_columns turns them into a swing and lets it die
        // out.
        common.surfaces[b.i].tilt_velocity += b.sign * 1.6f * b.strength;
        common.surfaces[b.j].tilt_velocity -= b.sign * 1.6f * b.strength;
        // A strength of 0.5 throws 4 drops, the strongest bump 7.
        const int drops = tx::saturate_cast<int>(4.0f * b.strength + 2.0f);
        for (int n = 0; n < drops; ++n) {
            const float r_x = common.rng.next_f32(), r_vx = common.rng.next_f32(), r_jitter = common.rng.next_f32(), r_vy = common.rng.next_f32(), r_size = common.rng.next_f32();
            spawn(ParticleKind::Drop, b.x + 16.0f * r_x - 8.0f, b.y - 1.0f,
                  (10.0f + 60.0f * r_vx) * b.sign * b.strength + (40.0f * r_jitter - 20.0f), -(10.0f + 40.0f * r_vy) * b.strength,
                  6.0f, 1.6f + 1.4f * r_size);
        }
    }
}

}  // namespace cindral
