// Fixtures of the verdel pet tests: a quiet lawn with pets, and a pet put at a spot.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "worlds/verdel/world.h"

namespace verdel_pet_test {

using namespace verdel;

inline constexpr float W = 1920.0f, H = 1080.0f;
inline constexpr float DT = 1.0f / 60.0f;

// No wildlife or chance events to cross the pets' way; the pets of the setting spawn at the
// first update. With a window, it is listed before.
inline World lawn(std::uint8_t pets, std::span<const tx::WindowRect> windows = {}) {
    World w = World::create(W, H, 0x5EED0000);
    w.common.inputs.settings[Setting::Pet] = pets;
    w.common.inputs.settings[Setting::Wildlife] = 0;
    w.common.inputs.settings[Setting::Events] = 0;
    if (!windows.empty()) w.set_windows(windows);
    return w;
}

// Puts the pet standing still on the surface at rel_x, with nothing to do for a long while.
inline void stand(World& w, Pet& p, std::uint64_t surface, float rel_x) {
    const Surface* s = w.find_surface(surface);
    ASSERT_NE(s, nullptr);
    p.surface = surface;
    p.rel_x = p.goal_x = rel_x;
    p.x = s->x + rel_x;
    p.y = s->y;
    p.vx = p.vy = 0.0f;
    p.state = PetState::Stand;
    p.timer = 100.0f;
    p.placed = true;
    p.target.reset();
}

}  // namespace verdel_pet_test
