// The autumn squirrel: it runs along the leaf piles, stops to sit, dig or look around, leaps to
// a lower window at the end of its stretch, flees a fast pointer, freezes for a slow one, hangs
// from the pointer when grabbed and leaves off the side of the screen or through the bottom.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

// Where the squirrel's feet are on a pile: it sinks 30% into the leaves.
float feet_y(const Surface& s, float x) { return s.y - 0.7f * s.depth_at(x); }

// The first exposed span holding x within 1 DIP.
const Span* span_near(const Surface& s, float x) {
    for (const Span& sp : s.spans)
        if (sp.x0 - 1.0f <= x && x <= sp.x1 + 1.0f) return &sp;
    return nullptr;
}

// How the squirrel's frame ends: it stays, it leaves the world, or it lost its footing and
// moves in the air this frame.
enum class Outcome : std::uint8_t { Stays, Removed, Falls };

// Standing on a window's top where no stretch of it is exposed: the window was narrowed or
// covered under it. (On the ground line it runs on through the covered parts.)
bool in_the_air(const Surface& s, float x) { return is_window_id(s.id) && span_near(s, x) == nullptr; }

// The squirrel at a scatter of leaves: n of them thrown up from (x, y).
void scatter_leaves(World& w, int n, float x, float y, float vx, float vy, float jitter) {
    for (int i = 0; i < n; ++i) w.spawn_fall_particle(x, y, true, vx, vy, jitter);
}

// It drops as off a ledge's end, from where it stands.
void drop_from(Squirrel& q, const Surface& s, float x) {
    q.pos = {x, feet_y(s, x)};
    q.vel = {0.0f, 0.0f};
    q.state = SquirrelState::Airborne;
    q.state_time = 0.0f;
}

// A fast pointer close by sends it running off; a slow one freezes it where it runs.
void meet_pointer(World& w, Squirrel& q) {
    const bool near = w.common.pointer.seen && std::fabs(w.common.pointer.x - q.pos.x) < 80.0f && q.pos.y - 70.0f < w.common.pointer.y &&
                      w.common.pointer.y < q.pos.y + 40.0f;
    if (near && w.hand.state == HandState::Empty && !w.figure_drag && q.state != SquirrelState::Airborne &&
        q.flee_left == 0.0f) {
        if (tx::length(w.common.pointer.velocity) > 520.0f) {
            q.facing = w.common.pointer.x < q.pos.x ? 1.0f : -1.0f;
            scatter_leaves(w, 3, q.pos.x, q.pos.y - 3.0f, -50.0f * q.facing, -40.0f, 0.8f);
            q.target_x = q.pos.x + 10000.0f * q.facing;
            q.flee_left = 2.5f;
            q.run_speed = 140.0f;
            q.state_time = 0.0f;
            q.state = SquirrelState::Run;
        } else if (q.state == SquirrelState::Run || q.state == SquirrelState::Landed) {
            q.state = SquirrelState::Alert;
            q.state_time = 0.0f;
        }
    }
}

// Sitting, digging or looking around on its pile, then off on a run.
Outcome sit(World& w, Squirrel& q, float h) {
    Surface* s = w.find_live(q.surface);
    if (s == nullptr) return Outcome::Removed;
    const float x = s->x + q.x_off, y = feet_y(*s, x);
    if (in_the_air(*s, x)) {
        drop_from(q, *s, x);
        return Outcome::Falls;
    }
    q.pos = {x, y};
    if (q.state == SquirrelState::Dig) {
        q.dig_timer -= h;
        if (q.dig_timer <= 0.0f) {
            if (!s->cells.empty()) {
                const std::size_t i = s->cell_index(x);
                for (std::size_t c = i >= 2 ? i - 2 : 0; c <= std::min(i + 2, s->cells.size() - 1); ++c)
                    s->cells[c] = std::max(s->cells[c] - 0.25f, 0.0f);
            }
            for (int k = 0; k < 2; ++k) {
                const float r1 = w.common.rng.next_f32(), r2 = w.common.rng.next_f32();
                w.spawn_fall_particle(x - 4.0f * q.facing, y - 2.0f, true, -q.facing * (30.0f + 40.0f * r1),
                                    -(50.0f + 40.0f * r2), 1.0f);
            }
            q.dig_timer = 0.22f;
        }
    }
    const float duration = q.state == SquirrelState::Pause ? 3.4f : q.state == SquirrelState::Dig ? 2.6f : 1.4f;
    if (q.state_time > duration) {
        if (q.state == SquirrelState::Pause) scatter_leaves(w, 6, x - 6.0f * q.facing, y - 6.0f, -60.0f * q.facing, -50.0f, 1.0f);
        float room = 0.0f;
        if (const Span* sp = span_near(*s, x)) room = q.facing > 0.0f ? sp->x1 - x : x - sp->x0;
        if (room < 70.0f && q.state != SquirrelState::Alert) q.facing = -q.facing;
        q.target_x = x + q.facing * (60.0f + 160.0f * w.common.rng.next_f32());
        q.state_time = 0.0f;
        q.state = SquirrelState::Run;
    }
    return Outcome::Stays;
}

// Running along its stretch: a stop at the run's end, a leap or a turn at the stretch's end.
Outcome run(World& w, Squirrel& q, float h) {
    const Surface* s = w.find_live(q.surface);
    if (s == nullptr) return Outcome::Removed;
    const float from = s->x + q.x_off;
    if (in_the_air(*s, from)) {
        drop_from(q, *s, from);
        return Outcome::Falls;
    }
    // The stretch it runs on; a long step may carry it past the end.
    const Span* on = is_window_id(s->id) ? span_near(*s, from) : nullptr;
    const float goal = q.flee_left > 0.0f ? 150.0f : 108.0f;
    q.run_speed += (goal - q.run_speed) * std::min(3.0f * h, 1.0f);
    q.x_off += q.facing * q.run_speed * h;
    const float x = s->x + q.x_off, y = feet_y(*s, x);
    q.pos = {x, y};
    const Span* sp = span_near(*s, x);
    const bool before_end = sp != nullptr && (q.facing > 0.0f ? x <= sp->x1 - 8.0f : x >= sp->x0 + 8.0f);
    if (before_end) {
        if (q.flee_left == 0.0f && q.facing * (x - q.target_x) >= 0.0f) {
            const float r = w.common.rng.next_f32();
            q.state = r < 0.5f ? SquirrelState::Pause : r < 0.75f ? SquirrelState::Dig : SquirrelState::Alert;
            q.stops = static_cast<std::uint8_t>(std::min(q.stops + 1, 255));
            q.state_time = 0.0f;
            q.dig_timer = 0.0f;
        }
        return Outcome::Stays;
    }
    if (is_window_id(s->id)) {
        q.state_time = 0.0f;
        float leap = 0.0f;
        if (q.flee_left > 0.0f)
            leap = 150.0f;
        else if (World::ledge_ahead(w.common.surfaces, x, y, q.facing, s->id))
            leap = 125.0f;
        if (leap > 0.0f) {
            q.vel = {leap * q.facing, -200.0f};
            q.state = SquirrelState::Airborne;
        } else {
            // Turned back at the end, it stands on the stretch, not beyond it.
            q.pos.x = tx::clampf(x, on->x0, on->x1);
            q.x_off = q.pos.x - s->x;
            q.pos.y = feet_y(*s, q.pos.x);
            q.facing = -q.facing;
            q.flee_left = 0.0f;
            q.state = SquirrelState::Alert;
        }
        return Outcome::Stays;
    }
    return x < -30.0f || x > w.common.width + 30.0f ? Outcome::Removed : Outcome::Stays;
}

// In the air: it lands on the first pile top it comes down on, or leaves through the bottom.
Outcome fly(World& w, Squirrel& q, float h) {
    if (q.vel.y > 60.0f && w.common.rng.next_f32() < 30.0f * h) w.spawn_fall_particle(q.pos.x, q.pos.y - 6.0f, true, 0.0f, -15.0f, 0.7f);
    q.vel.y += 820.0f * h;
    const float old_y = q.pos.y;
    q.pos.x += q.vel.x * h;
    q.pos.y += q.vel.y * h;
    if (q.vel.y > 0.0f) {
        const bool early = q.state_time < 0.4f;
        for (const Surface& s : w.common.surfaces) {
            if (!s.seen || (early && s.id == q.surface)) continue;
            if (!(q.pos.x >= s.x && q.pos.x <= s.x + s.w) || !s.spans_contain(q.pos.x)) continue;
            const float top = feet_y(s, q.pos.x);
            if (!(top <= q.pos.y && old_y <= top + 1.0f)) continue;
            q.surface = s.id;
            q.x_off = q.pos.x - s.x;
            q.pos.y = top;
            for (int k = 0; k < 10; ++k) {
                const float a = 18.0f * static_cast<float>(k) * (tx::PI / 180.0f);
                w.spawn_fall_particle(q.pos.x, top - 3.0f, true, 0.2f * q.vel.x + 90.0f * std::cos(a),
                                    -(20.0f + 90.0f * std::sin(a)), 1.1f);
            }
            q.state = SquirrelState::Landed;
            q.state_time = 0.0f;
            q.target_x = q.pos.x + q.facing * (60.0f + 140.0f * w.common.rng.next_f32());
            return Outcome::Stays;
        }
    }
    return q.pos.y > w.common.height + 60.0f ? Outcome::Removed : Outcome::Stays;
}

// One frame of the squirrel, carried by the pointer or on its own.
Outcome squirrel_frame(World& w, Squirrel& q, float h) {
    q.state_time += h;
    if (w.common.hold.kind == Held::Squirrel) {
        const float e = 1.0f - std::exp(-16.0f * h);
        q.pos = q.pos + (w.poke_pos + Vec2{0.0f, 24.0f} - q.pos) * e;
        q.state = SquirrelState::Alert;
        return Outcome::Stays;
    }
    q.flee_left = std::max(q.flee_left - h, 0.0f);
    meet_pointer(w, q);
    Outcome on_foot = Outcome::Falls;
    switch (q.state) {
    case SquirrelState::Pause:
    case SquirrelState::Dig:
    case SquirrelState::Alert: on_foot = sit(w, q, h); break;
    case SquirrelState::Run:
    case SquirrelState::Landed: on_foot = run(w, q, h); break;
    case SquirrelState::Airborne: break;
    }
    return on_foot == Outcome::Falls ? fly(w, q, h) : on_foot;
}

}  // namespace

void World::step_squirrel(float h) {
    if (!squirrel) return;
    Squirrel q = *squirrel;
    squirrel.reset();
    if (squirrel_frame(*this, q, h) == Outcome::Stays)
        squirrel = q;
    else if (common.hold.kind == Held::Squirrel)
        common.hold.clear();
}

}  // namespace snowleaf
