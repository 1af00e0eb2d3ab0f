// Small fixtures of the snowleaf tests: a world with its season decided and nothing starting by
// itself, windows, the inputs the shell writes, and steps; what must always hold in a World is
// the shared fixtures' (world_faults.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world_faults.h"
#include "worlds/snowleaf/world.h"

namespace snowleaf_test {

using snowleaf::Held;
using snowleaf::Figure;
using snowleaf::FigureKind;
using snowleaf::HandState;
using snowleaf::Particle;
using snowleaf::ParticleKind;
using snowleaf::Season;
using snowleaf::Setting;
using snowleaf::Snowball;
using snowleaf::Surface;
using snowleaf::World;
using snowleaf::YetiState;

// What the shell writes with each scan: the season setting and month, Christmas, amount and
// auto-play (off unless asked for).
inline tx::FrameInputs inputs(std::uint8_t season_setting, std::uint8_t month, std::uint8_t xmas = 0,
                              std::uint8_t autoplay = 0, std::uint8_t amount = 1) {
    tx::FrameInputs in;
    in.month = month;
    in.hour = 14.0f;
    in.settings[Setting::Speed] = 1;
    in.settings[Setting::Season] = season_setting;
    in.settings[Setting::Xmas] = xmas;
    in.settings[Setting::Intensity] = amount;
    in.settings[Setting::Events] = 1;
    in.settings[Setting::Autoplay] = autoplay;
    in.autoplay = autoplay;
    return in;
}

// A world of the season (2 winter, 1 autumn) with its first decision made, no tree and no
// visitor due for a long while.
inline World world_in(std::uint8_t season, float width = 1920.0f, float height = 1080.0f, std::uint8_t month = 12,
                      std::uint8_t xmas = 0) {
    World w = World::create(width, height, 0x5EED0000);
    tx::set_inputs(w, inputs(season, month, xmas));
    w.figures.clear();
    w.yeti_timer = 1e9f;
    w.squirrel_timer = 1e9f;
    w.tree_check_timer = -1e9f;
    return w;
}

inline tx::WindowRect window(std::uint64_t id, float x, float y, float w, float h) { return {id, x, y, w, h}; }

inline void set_windows(World& w, std::vector<tx::WindowRect> rects) { w.set_windows(rects); }

// Every cell of the surface at `depth`.
inline void fill(Surface& s, float depth) { std::fill(s.cells.begin(), s.cells.end(), depth); }

inline void steps(World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

// Steps and checks the world's invariants after each one.
inline void checked_steps(World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) {
        w.step(dt);
        ASSERT_EQ(fixtures::world_fault(w), "") << "step " << i;
    }
}

// The standing figure that World::figure_anchor supports at the absolute x of the surface.
inline Figure figure_at(const World& w, std::uint64_t surface, float x, FigureKind kind, std::uint8_t built = 1) {
    Figure f;
    f.surface_id = surface;
    f.offset = x - w.find_surface(surface)->x;
    f.born = w.common.clock - 10.0;
    f.kind = kind;
    f.built = built;
    if (kind == FigureKind::Snowman) {
        f.radii = {13.0f, 10.0f, 7.0f};
        f.topple_timer = 200.0f;
    }
    return f;
}

// A loose ball lying on the surface at the absolute x.
inline Snowball ball_on(World& w, std::uint64_t surface, float x, float radius) {
    const Surface* s = w.find_surface(surface);
    Snowball b;
    b.id = w.next_ball_id++;
    b.surface_id = surface;
    b.offset = x - s->x;
    b.x = x;
    b.y = s->y - 0.4f * s->depth_at(x) - 0.92f * radius;
    b.radius = radius;
    return b;
}

}  // namespace snowleaf_test
