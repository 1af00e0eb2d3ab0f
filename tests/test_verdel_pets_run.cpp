// Several minutes of a lawn with both pets while windows open, move, close and the user plays
// with the ball and the pets: what must hold at every frame, and that the play happens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "verdel_helpers.h"
#include "worlds/verdel/pets.h"
#include "worlds/verdel/world.h"

namespace {

using namespace verdel;

// Empty when the pets are where they may be: inside the world, and either on a walkable
// stretch, in the air, carried, climbing, or just put back after a fall.
std::string pet_fault(const World& w) {
    for (const Pet& p : w.pets) {
        if (!(p.energy >= 0.0f && p.energy <= 1.0f)) return "energy out of range";
        if (p.state == PetState::Carried) continue;  // it follows the pointer
        if (!(p.x >= 0.0f && p.x <= w.common.width)) return "pet beside the world";
        if (p.state == PetState::Fly || p.state == PetState::Climb || p.state == PetState::Scuffle) {
            continue;
        }
        if (p.y > w.common.height) continue;  // put back on the floor after a fall; placed next frame
        const Surface* s = w.find_surface(p.surface);
        if (s == nullptr) return "standing on a missing surface";
        if (p.placed && s->seen && std::fabs(p.y - s->y) > 0.01f) return "standing off its surface";
    }
    if (w.common.hold.kind == Hold::PetCarried && w.common.hold.id >= w.pets.size()) return "carrying a pet that does not exist";
    return {};
}

TEST(VerdelPetsRun, PlayingForFiveMinutesKeepsThePetsSound) {
    World w = World::create(1920.0f, 1080.0f, 0x5EED0002);
    w.common.inputs.settings[Setting::Pet] = 3;
    w.common.inputs.speed = 20.0f;
    w.common.inputs.settings[Setting::Focus] = 0;
    std::vector<tx::WindowRect> windows = {{31, 150.0f, 600.0f, 500.0f, 300.0f},
                                           {32, 800.0f, 400.0f, 450.0f, 500.0f},
                                           {33, 1400.0f, 750.0f, 400.0f, 200.0f}};
    constexpr float DT = 1.0f / 60.0f;
    constexpr int FRAMES = 5 * 60 * 60;
    bool visited_window = false;
    int drag_frames = 0;
    for (int i = 0; i < FRAMES; ++i) {
        const float t = static_cast<float>(i) * DT;
        const int second = i / 60;
        // Window 31 drifts, 32 is dragged away fast every 40 s, 33 closes for 20 s every minute.
        windows[0].x = 150.0f + 100.0f * std::sin(0.2f * t);
        windows[1].y = second % 40 == 39 ? 400.0f + 30.0f * static_cast<float>(i % 60) : 400.0f;
        std::vector<tx::WindowRect> list = windows;
        const bool third = second % 60 < 40;
        if (!third) list.pop_back();
        w.set_windows(list);
        if (!third) w.window_closed(33);

        // Every 6 s the user picks up the ball and throws it toward the dog; every 25 s they
        // carry the cat a little way and drop it; every 9 s they click the dog.
        if (drag_frames > 0) {
            --drag_frames;
            if (w.common.hold.kind == Hold::BallHeld && w.ball) {
                w.pointer_move(w.ball->x + 4.0f, w.ball->y - 6.0f);
                if (drag_frames == 0) w.pointer_up(w.ball->x + 6.0f, w.ball->y - 9.0f);
            } else if (w.common.hold.kind == Hold::PetCarried) {
                // Toward the middle of the screen, then let go with a small toss.
                const float k = static_cast<float>(20 - drag_frames) / 20.0f;
                w.pointer_move(w.common.pointer.x + (960.0f - w.common.pointer.x) * k * 0.2f, w.common.pointer.y + (400.0f - w.common.pointer.y) * k * 0.2f);
                if (drag_frames == 0) w.pointer_up(w.common.pointer.x + 5.0f, w.common.pointer.y - 5.0f);
            } else if (w.common.hold.kind != Hold::None) {
                w.pointer_up(w.common.pointer.x, w.common.pointer.y);
                drag_frames = 0;
            }
        } else if (i % 360 == 200 && w.ball && !w.ball->carried) {
            w.pointer_down(w.ball->x, w.ball->y);
            drag_frames = 8;
        } else if (i % 1500 == 700 && w.pets.size() == 2 && w.pets[1].placed) {
            const Pet& cat = w.pets[1];
            w.pointer_down(cat.x + 3.7f * cat.facing, cat.y - 18.5f);
            w.pointer_move(cat.x + 12.0f, cat.y - 30.0f);
            drag_frames = 20;
        } else if (i % 540 == 300 && !w.pets.empty()) {
            const Pet& dog = w.pets[0];
            w.pointer_down(dog.x + 3.7f * dog.facing, dog.y - 18.5f);
            w.pointer_up(dog.x + 3.7f * dog.facing, dog.y - 18.5f);
        } else if (w.common.hold.kind == Hold::None) {
            tx::sample_pointer(w, 960.0f + 700.0f * std::sin(0.13f * t), 300.0f, true);
        }
        if (i % (45 * 60) == 30 * 60) w.play(static_cast<std::uint32_t>(1 + (i / (45 * 60)) % 11));

        w.step(DT);
        const std::string fault = verdel_test::world_fault(w) + pet_fault(w);
        ASSERT_EQ(fault, "") << "at " << t << " s";
        for (const Pet& p : w.pets) visited_window = visited_window || is_window_id(p.surface);
    }
    EXPECT_GT(w.pats, 0u);
    EXPECT_GT(w.catches + w.fetches, 0u) << "the ball was played with";
    EXPECT_TRUE(visited_window) << "the pets got onto a window";
}

}  // namespace
