// Small fixtures of the cindral tests: quiet worlds with windows, creatures put on a pool, and
// a count of particles by kind; what must always hold in a World is the shared fixtures'
// (world_faults.h).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "world_faults.h"
#include "worlds/cindral/world.h"

namespace cindral_test {

using cindral::Creature;
using cindral::CreatureKind;
using cindral::CreatureState;
using cindral::Particle;
using cindral::ParticleKind;
using cindral::Surface;
using cindral::World;

// A world with nothing happening by itself: no creatures, bats, events or auto-play, a clear
// sky and lava that flows whether or not the user works.
inline World quiet_world(float width = 1920.0f, float height = 1080.0f, std::uint64_t seed = 0x5EED0000) {
    World w = World::create(width, height, seed);
    w.common.inputs.settings[cindral::Setting::Pet] = 0;
    w.common.inputs.settings[cindral::Setting::Wildlife] = 0;
    w.common.inputs.settings[cindral::Setting::Events] = 0;
    w.common.inputs.autoplay = false;
    w.common.inputs.settings[cindral::Setting::Weather] = 2;
    w.common.inputs.settings[cindral::Setting::Focus] = 0;
    return w;
}

// Inputs of a quiet world for tx::set_inputs (the setting bytes decide the creatures and events).
inline tx::FrameInputs quiet_inputs(std::uint8_t companion = 0) {
    tx::FrameInputs in;
    in.settings[cindral::Setting::Pet] = companion;
    in.settings[cindral::Setting::Weather] = 2;
    in.autoplay = false;
    return in;
}

inline tx::WindowRect window(std::uint64_t id, float x, float y, float w, float h) { return {id, x, y, w, h}; }

inline Surface& pool(World& w, std::uint64_t id) { return *w.find_surface(id); }

// A creature standing on the pool `ledge` at local_x, idle for long; the companion setting
// wants it from now on.
inline Creature& put(World& w, CreatureKind kind, std::uint64_t ledge, float local_x) {
    w.common.inputs.settings[cindral::Setting::Pet] = static_cast<std::uint8_t>(w.common.inputs.settings[cindral::Setting::Pet] | (kind == CreatureKind::Drake ? 1 : 2));
    const Surface& s = pool(w, ledge);
    Creature c;
    c.kind = kind;
    c.ledge = ledge;
    c.local_x = local_x;
    c.walk_target = local_x;
    c.x = s.x + local_x;
    c.y = s.y;
    c.timer = 100.0f;
    c.energy = 0.9f;
    w.creatures.push_back(c);
    return w.creatures.back();
}

inline std::size_t count(const World& w, ParticleKind kind) {
    return static_cast<std::size_t>(
        std::count_if(w.particles.begin(), w.particles.end(), [&](const Particle& p) { return p.kind == kind; }));
}

// Fills the particle list to the cap with inert flashes.
inline void fill_to_cap(World& w) {
    Particle p;
    p.kind = ParticleKind::Flash;
    p.life = 1000.0f;
    while (w.particles.size() < w.particle_cap()) w.particles.push_back(p);
}

using fixtures::world_fault;

}  // namespace cindral_test
