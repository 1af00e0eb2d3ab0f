// Small fixtures of the dustmere tests: a quiet town where nothing starts by itself, windows,
// people and horses placed by hand, and steps; what must always hold in a World is the shared
// fixtures' (world_faults.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "world_faults.h"
#include "worlds/dustmere/world.h"

namespace dustmere_test {

using dustmere::Horse;
using dustmere::HorseState;
using dustmere::Particle;
using dustmere::ParticleKind;
using dustmere::Person;
using dustmere::Surface;
using dustmere::World;

// 1920 x 1080 with the ground line at 1032: no auto-play, no herd, no scenery placed, no
// tumbleweed or wind; the hour is noon.
inline World quiet_world(float width = 1920.0f, float height = 1080.0f) {
    World w = World::create(width, height, 0x5EED0000);
    tx::set_ground(w, 1032.0f);
    w.common.inputs.settings[dustmere::Setting::Autoplay] = 0;
    w.common.inputs.settings[dustmere::Setting::Horses] = 0;
    w.common.inputs.settings[dustmere::Setting::Wind] = 0;
    w.common.inputs.hour = 12.0f;
    w.tumbleweed_timer = 1e9f;
    w.music_timer = 1e9f;
    w.scenery_timer = -1e9f;
    w.horse_timer = 1e9f;
    return w;
}

inline tx::WindowRect window(std::uint64_t id, float x, float y, float w, float h) { return {id, x, y, w, h}; }

inline void set_windows(World& w, std::initializer_list<tx::WindowRect> list) {
    const std::vector<tx::WindowRect> v(list);
    w.set_windows(v);
}

inline Surface& surface(World& w, std::uint64_t id) { return *w.find_surface(id); }

// A standing horse on the surface at the absolute x, idle for a long while.
inline Horse& add_horse(World& w, float x, std::uint64_t surface_id = dustmere::GROUND_ID, float facing = 1.0f) {
    Horse h;
    h.id = ++w.next_id;
    h.surface_id = surface_id;
    const Surface* s = w.find_surface(surface_id);
    h.x = x;
    h.offset_x = x - (s != nullptr ? s->x : 0.0f);
    h.y = w.stand_y_at(surface_id, x, w.common.ground_y);
    h.facing = h.shown_facing = h.old_facing = h.flee_direction = facing;
    h.turn_progress = -1.0f;
    h.state_timer = 1000.0f;
    h.target_x = x;
    w.horses.push_back(h);
    return w.horses.back();
}

inline Person& add_person(World& w, float x, dustmere::Role role = dustmere::Role::Sheriff, std::uint64_t surface_id = dustmere::GROUND_ID) {
    const std::uint32_t id = w.spawn_person(role, surface_id, x, 1.0f, false);
    Person& p = *w.find_person(id);
    p.opacity = 1.0f;
    return p;
}

inline void steps(World& w, int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

// Steps until the condition holds, at most `limit` seconds of frames; whether it held.
template <class Cond>
bool step_until(World& w, Cond&& cond, float limit, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < limit; t += dt) {
        if (cond()) return true;
        w.step(dt);
    }
    return cond();
}

// A scene that lets a person go as it does on the street, and where that person must go.
struct LetGo {
    const char* name;
    std::uint32_t (*let_go)(World& w);  // runs the scene in a quiet town until it lets its person go
    float dir;                          // the side it must leave by
    float pace;                         // DIPs/s it must not beat
};
inline std::span<const LetGo> let_go_cases() {
    static constexpr LetGo CASES[] = {
        {"a duel's survivor on its way right from left of the middle",
         [](World& w) {
             // The street is the ground's left 1000 DIPs: the duel stands left of the middle.
             set_windows(w, {window(9, 1000, 500, 920, 540)});
             EXPECT_TRUE(w.start_standoff(true));
             const std::uint32_t right = w.standoff->participants[1];
             EXPECT_TRUE(step_until(w, [&] { return w.standoff->phase == dustmere::StandoffPhase::Draw; }, 30.0f));
             w.standoff->shot_count = 0;  // nobody fires: the right-hand man goes right
             w.standoff->outcome = dustmere::StandoffOutcome::NobodyFires;
             EXPECT_TRUE(step_until(w, [&] { return !w.standoff; }, 30.0f));
             EXPECT_LT(w.find_person(right)->x, 0.5f * w.common.width) << "still left of the middle when let go";
             return right;
         },
         1.0f, dustmere::WALK_OFF_SPEED},
        {"the brawl's loser staggering off",
         [](World& w) {
             w.scenery.push_back({dustmere::GROUND_ID, 700.0f, -10.0, 0.0f, dustmere::PropKind::Saloon, 0});
             EXPECT_TRUE(w.play(6));
             EXPECT_TRUE(step_until(w, [&] { return w.brawl->phase == dustmere::BrawlPhase::Aftermath; }, 6.0f));
             const std::uint32_t loser = w.brawlers[1];
             EXPECT_TRUE(step_until(w, [&] { return !w.brawl; }, 20.0f));
             return loser;
         },
         -1.0f, 16.56f},
        {"the mad horse's stroker on a window top, nearer its right end",
         [](World& w) {
             set_windows(w, {window(1, 300, 600, 800, 300)});
             add_horse(w, 900.0f, 1);
             EXPECT_TRUE(w.play(17));
             EXPECT_TRUE(step_until(w, [&] { return w.mad_horse.phase == dustmere::MadPhase::Stroke; }, 25.0f));
             const std::uint32_t person = w.mad_horse.person;
             w.horses.clear();  // the horse gone: the scene lets the stroker go
             w.step(1.0f / 60.0f);
             return person;
         },
         1.0f, dustmere::WALK_OFF_SPEED},
    };
    return CASES;
}

inline std::size_t count_kind(const World& w, ParticleKind kind) {
    std::size_t n = 0;
    for (const Particle& p : w.particles) n += p.kind == kind ? 1 : 0;
    return n;
}

using fixtures::world_fault;

}  // namespace dustmere_test
