// Small fixtures of the fernith tests: quiet worlds with windows, dinosaurs placed on a
// surface, and steps; what must always hold in a World is the shared fixtures' (world_faults.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world_faults.h"
#include "worlds/fernith/world.h"

namespace fernith_test {

using fernith::Dino;
using fernith::DinoState;
using fernith::Held;
using fernith::Setting;
using fernith::Species;
using fernith::Surface;
using fernith::World;

// A world where nothing starts by itself: the population counts as placed and is never
// checked (the dinosaurs are the test's), no surprise events, hunting, weather or auto-play,
// and growth that does not wait for the user.
inline World quiet_world(float width = 1920.0f, float height = 1080.0f) {
    World w = World::create(width, height, 0x5EED0000);
    w.populated = true;
    w.last_dino_count = w.dino_count();
    w.population_check_secs = 1e9f;
    w.common.inputs.settings[Setting::Events] = 0;
    w.common.inputs.settings[Setting::Wildlife] = 0;
    w.common.inputs.settings[Setting::Weather] = 2;
    w.common.inputs.autoplay = false;
    w.common.inputs.settings[Setting::Focus] = 0;
    w.common.inputs.idle_secs = 0.0f;
    return w;
}

inline tx::WindowRect window(std::uint64_t id, float x, float y, float w, float h) { return {id, x, y, w, h}; }

// A grown dinosaur standing on the surface at the absolute x (the surface's spans decide
// whether it stays there). Its id is the world's next.
inline Dino& add_dino(World& w, Species species, std::uint64_t surface, float x, float growth = 1.0f) {
    Dino d;
    d.id = w.next_dino_id++;
    d.species = species;
    d.growth = growth;
    d.surface = surface;
    const Surface* s = w.find_surface(surface);
    d.x = x;
    d.offset = s != nullptr ? x - s->x : 0.0f;
    d.y = s != nullptr ? s->y : w.common.ground_y;
    d.energy = 0.9f;
    d.hunger = 0.1f;
    d.think_secs = 100.0f;  // it does not decide anything until a test lets it
    w.dinos.push_back(d);
    return w.dinos.back();
}

inline void steps(World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

using fixtures::world_fault;

}  // namespace fernith_test
