// A fully grown verdel lawn for the drawing's benchmark, tests and pictures: a 1920 x 1080
// monitor with its taskbar and ten windows, every surface grown to the step's limits (0.6
// blades a DIP, a flower every 45 DIPs, the plants the step allows), and, when asked, both pets
// at home, wildlife, fruit, particles and the ball. Built directly from the records, so it
// does not depend on how long the step takes to grow it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/world_types.h"
#include "worlds/verdel/world.h"

namespace verdel_lawn {

using verdel::World;

// The ten windows, topmost first (DIPs of the monitor).
inline std::vector<tx::WindowRect> ten_windows() {
    return {
        {101, 120, 160, 620, 420}, {102, 820, 90, 560, 380},  {103, 1440, 220, 420, 300}, {104, 60, 640, 520, 300},
        {105, 700, 560, 640, 360}, {106, 1380, 600, 480, 330}, {107, 300, 330, 380, 260}, {108, 1100, 380, 300, 200},
        {109, 520, 40, 300, 180},  {110, 1600, 40, 260, 150},
    };
}

struct Options {
    bool creatures = true;  // pets, homes, ball, wildlife, fruit and particles
    float hour = 12.0f;
    double clock = 5000.0;
};

// Replaces the surface's blades and plants with full-grown ones. All chance comes from the world's
// own generator, so adding, removing or reordering a draw changes everything grown after it, on
// later surfaces too.
inline void grow(World& w, verdel::Surface& s) {
    const bool ground = s.id == verdel::GROUND_ID;
    // A negative width counts as 0 and gives no blades, flowers or plants.
    const float width = std::max(s.w, 0.0f);
    const int blades = static_cast<int>(std::floor(0.6f * width));
    const float base = ground ? 7.0f : 4.0f, range = ground ? 15.0f : 9.0f;
    s.blades.clear();
    for (int i = 0; i < blades; ++i) {
        verdel::Blade b;
        // Keeps blades 2 DIPs from either edge. The inner max stops the upper bound falling below
        // the lower one, which std::clamp does not allow: a width of 3 gives 2 for both.
        b.x = std::clamp(w.next_f32() * width, 2.0f, std::max(width - 2.0f, 2.0f));
        const float u = w.next_f32();
        // Squaring u favours short blades: on the ground u = 0.5 gives 10.75, so half stay below
        // that while the tallest come near 22.
        b.height = base + range * u * u;
        b.growth = 1.0f;
        b.age = 4000.0f;
        b.colour = 2.0f * w.next_f32() - 1.0f;
        b.phase = 6.2831855f * w.next_f32();
        b.lean = 0.44f * w.next_f32() - 0.22f;
        s.blades.push_back(b);
    }
    const int flowers = static_cast<int>(std::floor(width / 45.0f));
    for (int k = 0; k < flowers && !s.blades.empty(); ++k) {
        // The right side is evaluated first, so the flower's kind is drawn before the blade. A
        // blade can be drawn twice, so there may be fewer flowers than the count (42 for a width
        // of 1920).
        s.blades[w.next_u64() % s.blades.size()].flower = static_cast<std::uint8_t>(1 + w.next_u64() % 3);
    }
    s.plants.clear();
    // A ground 1920 wide would fit 6 and is capped at 4; a window 620 wide gets 2, one 560 wide
    // gets 1.
    const int plants = ground ? std::min(static_cast<int>(width / 320.0f), 4)
                              : (width >= 250.0f ? std::min(static_cast<int>(width / 300.0f), 2) : 0);
    for (int k = 0; k < plants; ++k) {
        verdel::Plant p;
        // The middle of the plant's equal share of the width, moved by up to 15 either way: four
        // on 1920 stand around 240, 720, 1200 and 1680.
        p.x = (static_cast<float>(k) + 0.5f) * width / static_cast<float>(plants) + 30.0f * (w.next_f32() - 0.5f);
        p.growth = 1.0f;
        p.phase = 100.0f * w.next_f32();
        if (ground) {
            // Cast straight from the number, so four plants get the values 0, 1, 2, 0 and the
            // order of PlantKind's enumerators decides what grows. The kind is set before the
            // size, which depends on it.
            p.kind = static_cast<verdel::PlantKind>(k % 3);
            p.size = p.kind == verdel::PlantKind::Conifer ? 80.0f + 50.0f * w.next_f32() : 65.0f + 50.0f * w.next_f32();
        } else {
            p.kind = k % 2 == 0 ? verdel::PlantKind::CitrusTree : verdel::PlantKind::Bush;
            p.size = p.kind == verdel::PlantKind::Bush ? 16.0f + 10.0f * w.next_f32() : 34.0f + 18.0f * w.next_f32();
        }
        s.plants.push_back(p);
    }
}

// A pet standing on top of the surface. rel_x counts from the surface's left edge and x from the
// monitor's; the goal equals the position, so it starts with nowhere to go.
inline verdel::Pet pet_on(const verdel::Surface& s, std::uint8_t kind, float rel_x) {
    verdel::Pet p;
    p.kind = kind;
    p.surface = p.origin = s.id;
    p.rel_x = p.goal_x = rel_x;
    p.x = s.x + rel_x;
    p.y = s.y;
    return p;
}

// The seed is fixed, so the same options give the same lawn. Ground and windows are set before the
// loop, which grows whatever surfaces the world has by then.
inline World grown_lawn(const Options& o = {}) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0000u);
    w.set_ground(1040.0f);
    const auto windows = ten_windows();
    w.set_windows(windows);
    for (verdel::Surface& s : w.surfaces) grow(w, s);
    w.hour = o.hour;
    w.clock = o.clock;
    // The rest draws no random numbers, so the grass and plants are the same with creatures or
    // without.
    if (!o.creatures) return w;

    // The reference stays valid because nothing below adds or removes surfaces.
    const verdel::Surface& ground = w.surfaces[0];
    w.homes.push_back({0, 260.0f, 21.96f, verdel::DOG});
    w.homes.push_back({0, 330.0f, 18.3f, verdel::CAT});
    verdel::Pet dog = pet_on(ground, verdel::DOG, 900.0f);
    dog.state = verdel::PetState::Walk;
    dog.leg_phase = 1.1f;
    verdel::Pet cat = pet_on(ground, verdel::CAT, 1300.0f);
    cat.facing = cat.face = -1.0f;
    w.pets = {dog, cat};

    verdel::Ball ball;
    ball.state = verdel::BallState::Resting;
    ball.x = 1000.0f;
    ball.y = ground.y - 6.0f;
    ball.rel_x = 1000.0f;
    w.ball = ball;

    // Wildlife over the ground and two windows.
    const auto add = [&](verdel::CritterKind kind, float x, float y, verdel::CritterState state, std::uint8_t variant,
                         float facing) {
        verdel::Critter c;
        c.kind = kind;
        c.x = x;
        c.y = y;
        c.state = state;
        c.variant = variant;
        c.facing = c.shown_facing = facing;
        // Taken from the position, so critters at different x are out of step without a random
        // draw.
        c.phase = 0.7f * x;
        c.pose = 0.3f;
        w.critters.push_back(c);
    };
    add(verdel::CritterKind::Butterfly, 400.0f, 980.0f, verdel::CritterState::Flying, 0, 1.0f);
    add(verdel::CritterKind::Butterfly, 1500.0f, 960.0f, verdel::CritterState::Resting, 1, -1.0f);
    add(verdel::CritterKind::Bee, 650.0f, 1000.0f, verdel::CritterState::Flying, 0, 1.0f);
    add(verdel::CritterKind::Ladybird, 1150.0f, 1030.0f, verdel::CritterState::Resting, 0, 1.0f);
    add(verdel::CritterKind::Grasshopper, 1700.0f, 1040.0f, verdel::CritterState::Resting, 0, -1.0f);
    // This bird and the next sit on the top edges of windows 101 (y 160) and 102 (y 90); moving
    // those in ten_windows means moving the birds too.
    add(verdel::CritterKind::Bird, 200.0f, 160.0f, verdel::CritterState::Resting, 3, 1.0f);
    add(verdel::CritterKind::Bird, 1000.0f, 90.0f, verdel::CritterState::Resting, 5, -1.0f);
    add(verdel::CritterKind::Bird, 1200.0f, 300.0f, verdel::CritterState::Flying, 7, 1.0f);

    for (int i = 0; i < 4; ++i) {
        verdel::Fruit f;
        f.resting = 1;
        f.x = 470.0f + 40.0f * static_cast<float>(i);
        f.y = ground.y - 3.0f;
        f.colour_kind = static_cast<std::uint8_t>(i % 3);
        // Ages 0, 30, 60 and 90, so the four fruits differ in age.
        f.age = 30.0f * static_cast<float>(i);
        w.fruits.push_back(f);
    }
    for (int i = 0; i < 60; ++i) {
        verdel::Particle p;
        p.kind = i % 3 == 0 ? verdel::ParticleKind::Petal : (i % 3 == 1 ? verdel::ParticleKind::Fluff : verdel::ParticleKind::Firefly);
        // Spreads the 60 from x 30 to 1859, inside the monitor's width, with 20 of each kind in
        // turn.
        p.x = 30.0f + 31.0f * static_cast<float>(i);
        p.y = 700.0f + 40.0f * std::sin(static_cast<float>(i));
        p.age = 2.0f;
        p.life = 10.0f;
        p.size = 1.6f;
        p.angle = static_cast<float>(i);
        p.variant = static_cast<float>(i % 4);
        w.particles.push_back(p);
    }
    return w;
}

}  // namespace verdel_lawn
