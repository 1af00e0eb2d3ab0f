// Small fixtures of the verdel tests: worlds with windows and grown grass; the checks of what
// must always hold in a World are the shared fixtures' (world_faults.h).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world_faults.h"
#include "worlds/verdel/world.h"

namespace verdel_test {

using verdel::Blade;
using verdel::Setting;
using verdel::Surface;
using verdel::World;

// A world with nothing happening by itself: no chance events, wildlife, pets or autoplay, clear
// weather, and growth that does not wait for the user.
inline World quiet_world(float width = 1920.0f, float height = 1080.0f) {
    World w = World::create(width, height, 0x5EED0000);
    w.common.inputs.settings[Setting::Events] = 0;
    w.common.inputs.settings[Setting::Wildlife] = 0;
    w.common.inputs.settings[Setting::Pet] = 0;
    w.common.inputs.autoplay = false;
    w.common.inputs.settings[Setting::Weather] = 2;
    w.common.inputs.settings[Setting::Focus] = 0;
    return w;
}

inline verdel::Pet pet_at(verdel::PetKind kind, float x, float y) {
    verdel::Pet p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    return p;
}

inline tx::WindowRect window(std::uint64_t id, float x, float y, float w, float h) { return {id, x, y, w, h}; }

// n full-grown blades spread evenly over the surface (no flowers).
inline void grow_blades(Surface& s, std::size_t n, float height = 10.0f) {
    for (std::size_t i = 0; i < n; ++i) {
        Blade b;
        b.x = (static_cast<float>(i) + 0.5f) * s.w / static_cast<float>(n);
        b.height = height;
        b.growth = 1.0f;
        b.age = 4000.0f;
        s.blades.push_back(b);
    }
}

inline const Surface* surface(const World& w, std::uint64_t id) { return w.find_surface(id); }

using fixtures::world_fault;

}  // namespace verdel_test
