// Small fixtures of the verdel tests: worlds with windows and grown grass, and the checks of
// what must always hold in a World.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "worlds/verdel/world.h"

namespace verdel_test {

using verdel::Blade;
using verdel::Surface;
using verdel::World;

// A world with nothing happening by itself: no chance events, wildlife, pets or autoplay, clear
// weather, and growth that does not wait for the user.
inline World quiet_world(float width = 1920.0f, float height = 1080.0f) {
    World w = World::create(width, height, 0x5EED0000);
    w.events = 0;
    w.wildlife = 0;
    w.pet = 0;
    w.autoplay = 0;
    w.weather = 2;
    w.focus = 0;
    return w;
}

inline verdel::Pet pet_at(std::uint8_t kind, float x, float y) {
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

inline bool finite(float v) { return std::isfinite(v); }

// Every float of the world is finite, the caps hold and the ground surface leads the list.
// Returns the first fault found, empty when there is none.
inline std::string world_fault(const World& w) {
    if (w.surfaces.empty() || w.surfaces.front().id != verdel::GROUND_ID) return "ground surface not first";
    std::size_t grounds = 0;
    for (const Surface& s : w.surfaces) {
        grounds += s.id == verdel::GROUND_ID ? 1 : 0;
        if (!finite(s.x) || !finite(s.y) || !finite(s.w) || !finite(s.h) || !finite(s.velocity.x) ||
            !finite(s.velocity.y) || !finite(s.vanish_age) || !finite(s.spawn_credit))
            return "surface field not finite";
        for (const verdel::Span& sp : s.spans) {
            if (!(sp.x0 < sp.x1)) return "empty span";
        }
        for (const Blade& b : s.blades) {
            if (!finite(b.x) || !finite(b.height) || !finite(b.growth) || !finite(b.age) || !finite(b.bend) ||
                !finite(b.bend_velocity) || b.flower > 3)
                return "blade field not finite";
        }
        for (const verdel::Plant& p : s.plants) {
            if (!finite(p.x) || !finite(p.growth) || !finite(p.size) || !finite(p.fruit_timer) || p.kind > verdel::PlantKind::CitrusTree)
                return "plant field not finite";
        }
    }
    if (grounds != 1) return "more than one ground surface";
    if (w.particles.size() > verdel::MAX_PARTICLES) return "particle cap";
    if (w.fruits.size() > verdel::MAX_FRUITS) return "fruit cap";
    if (w.bubbles.size() > verdel::MAX_BUBBLES) return "bubble cap";
    for (const verdel::Particle& p : w.particles) {
        if (!finite(p.x) || !finite(p.y) || !finite(p.vx) || !finite(p.vy) || !finite(p.age) || !finite(p.angle))
            return "particle field not finite";
    }
    for (const verdel::Critter& c : w.critters) {
        if (!finite(c.x) || !finite(c.y) || !finite(c.vx) || !finite(c.vy) || !finite(c.target_x) ||
            !finite(c.target_y) || !finite(c.shown_facing))
            return "critter field not finite";
    }
    for (const verdel::Fruit& f : w.fruits) {
        if (!finite(f.x) || !finite(f.y) || !finite(f.vx) || !finite(f.vy)) return "fruit field not finite";
    }
    for (const verdel::Bubble& b : w.bubbles) {
        if (!finite(b.x) || !finite(b.y)) return "bubble field not finite";
    }
    for (const verdel::Pet& p : w.pets) {
        if (!finite(p.x) || !finite(p.y) || !finite(p.vx) || !finite(p.vy) || !finite(p.energy) || !finite(p.face) ||
            !finite(p.tilt))
            return "pet field not finite";
        // A pet stays inside the world or falls back into it from below.
        if (p.x < -60.0f || p.x > w.width + 60.0f || p.y > w.height + 200.0f) return "pet outside the world";
    }
    if (w.ball && (!finite(w.ball->x) || !finite(w.ball->y) || !finite(w.ball->vx) || !finite(w.ball->vy)))
        return "ball field not finite";
    if (!finite(w.rain) || !std::isfinite(w.clock) || !(w.ground_y >= 0.0f && w.ground_y <= w.height))
        return "world field out of range";
    return {};
}

}  // namespace verdel_test
