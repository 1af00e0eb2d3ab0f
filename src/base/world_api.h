// How the shell (and the desktop simulator, which stands in for it) meets a world core. Every
// world's World offers the same operations; the shell is written once against this concept
// and instantiated per world, so no world core inherits from anything.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "base/mesh.h"
#include "base/world_types.h"

namespace tx {

// The PC signals and shell values written into a world with each window scan. Each world
// takes the fields it uses and ignores the rest; the world's own setting bytes are applied by
// its shell table, not through this record.
struct FrameInputs {
    float hour = 12.0f;         // hour of day with fraction, 0..24
    float idle_secs = 0.0f;     // seconds since the user's last input
    float speed = 1.0f;         // pace factor of the speed setting
    float power_factor = 1.0f;  // 0.5 while the PC saves power, else 1
    float battery = -1.0f;      // 0..1; -1 when there is no battery or it is not known
    std::uint8_t on_mains = 1;
    float sound_level = 0.0f;   // peak level of the default output, 0..1
    std::uint8_t mic_active = 0;
    std::uint8_t autoplay = 1;
    float cpu_load = -1.0f;     // processor load 0..1; -1 when not known
};

// The operations every World offers (World::new is spelt `create`, `new` being taken).
// Positions are DIPs of the monitor; window lists are topmost first.
template <class W>
concept WorldCore = requires(W w, const W cw, std::span<const WindowRect> windows, const FrameInputs& in) {
    { W::create(1.0f, 1.0f, std::uint64_t{0}) } -> std::same_as<W>;
    w.set_windows(windows);
    w.window_closed(std::uint64_t{0});
    w.set_ground(1.0f);  // clamps, moves the ground surface and relays out
    w.relayout();
    w.set_inputs(in);
    w.pointer_down(1.0f, 1.0f);
    w.pointer_move(1.0f, 1.0f);
    w.pointer_up(1.0f, 1.0f);
    { cw.hit_test(1.0f, 1.0f) } -> std::same_as<bool>;
    { w.play(1u) } -> std::same_as<bool>;
    w.step(0.016f);  // frame seconds; the world clamps them to [0, 0.1]
    { w.build_mesh() } -> std::same_as<const Mesh&>;  // the world's own storage, reused each frame
    { cw.lift_mesh_view() } -> std::same_as<const Mesh&>;  // what is carried this frame
    { cw.holding() } -> std::same_as<bool>;                // something is held by the pointer
};

// The cursor's sample at each window scan while nothing is held, so that a world sees the
// pointer whether or not a button is down. The world keeps the sample and smooths its
// velocity by its own rule against its own clock; on_monitor false means the cursor is on
// another monitor (the point is then outside the world and the sample is to be dropped).
// A world without this operation simply does not see the unpressed cursor.
template <class W>
concept TakesPointerSample = requires(W w) { w.set_pointer_sample(1.0f, 1.0f, true); };

}  // namespace tx
