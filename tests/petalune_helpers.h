// Small fixtures of the petalune tests: quiet worlds with windows, ninjas put on a surface in
// a state, and steps; what must always hold in a World is the shared fixtures' (world_faults.h).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "world_faults.h"
#include "worlds/petalune/world.h"

namespace petalune_test {

using petalune::Ninja;
using petalune::NinjaState;
using petalune::Surface;
using petalune::World;

inline tx::WindowRect window(std::uint64_t id, float x, float y, float w, float h) { return {id, x, y, w, h}; }

// A world where nothing starts by itself: no residents, no auto-play, the user at the desk,
// and the ground line at 1040.
inline World quiet_world(float width = 1920.0f, float height = 1080.0f) {
    World w = World::create(width, height, 0x5EED0000);
    tx::set_ground(w, height - 40.0f);
    w.common.inputs.autoplay = false;
    w.common.inputs.idle_secs = 0.0f;
    w.ninja_spawn_timer = 1e9f;
    return w;
}

// Two windows: A (id 1) with its top at y 500 from x 100 to 700, B (id 2) at y 400 from 900
// to 1500; the ground line free below them.
inline World two_windows() {
    World w = quiet_world();
    const std::vector<tx::WindowRect> rects = {window(1, 100, 500, 600, 300), window(2, 900, 400, 600, 300)};
    w.set_windows(rects);
    return w;
}

// A ninja standing at the absolute x on the surface, in the state, with nothing to decide for
// a long while. Its id is the world's next.
inline Ninja& add_ninja(World& w, std::uint64_t surface, float x, NinjaState state = NinjaState::Idle,
                        bool guest = false) {
    const Surface* s = w.find_surface(surface);
    Ninja n;
    n.id = w.next_ninja_id++;
    n.surface = surface;
    n.offset = s != nullptr ? x - s->x : x;
    n.pos = {x, s != nullptr ? s->y - 0.5f * s->pile_depth(x) : 0.0f};
    n.scarf.fill({x, n.pos.y - 34.0f});
    n.state = state;
    n.state_len = 99.0f;
    n.alpha = 1.0f;
    n.blink = 2.0f;
    n.guest = guest;
    n.stay_time = guest ? 75.0f : 0.0f;
    n.startle_guard = 100.0f;
    n.throw_cooldown = 100.0f;
    w.ninjas.push_back(n);
    return w.ninjas.back();
}

inline void steps(World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

// Creature updates alone (no sky petals, no piles), n frames of dt.
inline void creature_frames(World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.update_creatures(dt);
}

inline float pile_sum(const Surface& s) {
    float t = 0.0f;
    for (const float c : s.pile) t += c;
    return t;
}

inline std::size_t count_kind(const World& w, petalune::ParticleKind k) {
    std::size_t n = 0;
    for (const petalune::Particle& p : w.particles) n += p.kind == k ? 1 : 0;
    return n;
}

}  // namespace petalune_test
