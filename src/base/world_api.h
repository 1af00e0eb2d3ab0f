// The world contract: how the shell (and the desktop simulator, which stands in for it) meets
// a world core. Every world's World offers the same members; the shell is written once
// against the WorldCore concept and instantiated per world, so no world core inherits from
// anything. Positions are DIPs of the monitor, y down; window lists are topmost first; times
// are seconds.
//
// What every world keeps alike is its `common` record (base/world_common.h): the size, the
// ground line, the clock, the generator, the inputs, the pointer and its hold, the surfaces
// and the window list, the frame and lift meshes. The shell and the fixtures read and write
// it directly, and the kit's calls beside it take the inputs (tx::set_inputs), the cursor
// sample (tx::sample_pointer), the ground line (tx::set_ground), say whether something is
// held (tx::holding) and empty the meshes for a frame (tx::build_frame), each with the hook
// by which a world that truly differs takes part.
//
// A world provides, as members of its World, only what differs between worlds:
// - `ROW`: its registry row (base/world_registry.h), a static constant.
// - `create(width, height, seed)`: the world of one monitor; cannot fail.
// - `set_windows(list)`, `window_closed(id)`, `relayout()`: the desktop's geometry, in that
//   order each scan (the ground line, when it moved, by tx::set_ground).
// - `pointer_down`, `pointer_move`, `pointer_up`: the pressed pointer from the hook, several
//   moves a frame at one world time; a world that measures the drag's velocity samples each
//   move as tx::SampleKind::Move.
// - `hit_test(x, y)`: whether a press there would take something (the overlay then takes the
//   click).
// - `play(id)`: starts a play of its table; false when it refuses (the shell beeps). An id
//   outside the table does nothing and is not refused.
// - `play_table()`: its plays (static).
// - `world_action()`: the world's own menu command (verdel mows, fernith starts a new era).
// - `status()`: the numbers of its tray status line, for the shell to combine over monitors.
// - `save_world_file()`, `load_world_file(bytes)`: its per-monitor file when its row keeps
//   one (an empty record and false otherwise); load leaves the world unchanged on false.
// - `step(dt)`: one frame; the world clamps dt to [0, 0.1].
// - `build_mesh()`: the frame's triangles into common.frame and what is carried this frame,
//   drawn above the windows, into common.lift, both emptied by tx::build_frame before.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "base/mesh.h"
#include "base/plays.h"
#include "base/settings_schema.h"
#include "base/world_registry.h"
#include "base/world_types.h"

namespace tx {

// What the shell writes into a world with each window scan. Each world takes the fields it
// uses and ignores the rest.
struct FrameInputs {
    float hour = 12.0f;         // hour of day with fraction, 0..24
    std::uint8_t month = 1;     // of the local date, 1..12
    float idle_secs = 0.0f;     // seconds since the user's last input
    float speed = 1.0f;         // pace factor of the speed setting
    float power_factor = 1.0f;  // 0.5 while the PC saves power, else 1
    SettingValues settings;     // the world's setting bytes, in its own slots
    float battery = -1.0f;      // 0..1; -1 when there is no battery or it is not known
    bool on_mains = true;
    float sound_level = 0.0f;   // peak level of the default output, 0..1
    bool mic_active = false;
    bool autoplay = true;
    float cpu_load = -1.0f;     // processor load 0..1; -1 when not known
    WallpaperSky wallpaper;     // the matching wallpaper's sky on this world's monitor
};

// What a world reads before the shell's first window scan: the inputs' own values with
// auto-play off, every setting byte 0 but the given ones.
template <class Key>
constexpr FrameInputs inputs_before_first_scan(std::initializer_list<std::pair<Key, std::uint8_t>> settings) {
    FrameInputs in;
    for (const auto& [key, value] : settings) in.settings[key] = value;
    in.autoplay = false;
    return in;
}

// The numbers a world reports for its tray status line; their meaning and how the shell
// combines them over monitors (sum or largest) are the world's shell data.
inline constexpr std::size_t MAX_STATUS_NUMBERS = 8;
using StatusNumbers = std::array<std::uint64_t, MAX_STATUS_NUMBERS>;

template <class W>
concept WorldCore = requires(W w, const W cw, std::span<const WindowRect> windows, std::span<const std::uint8_t> bytes) {
    { W::ROW } -> std::convertible_to<const WorldRow&>;
    { W::create(1.0f, 1.0f, std::uint64_t{0}) } -> std::same_as<W>;
    { w.common.clock } -> std::same_as<double&>;
    { w.common.inputs } -> std::same_as<FrameInputs&>;
    { w.common.frame } -> std::same_as<Mesh&>;
    { w.common.lift } -> std::same_as<Mesh&>;
    w.set_windows(windows);
    w.window_closed(std::uint64_t{0});
    w.relayout();
    w.pointer_down(1.0f, 1.0f);
    w.pointer_move(1.0f, 1.0f);
    w.pointer_up(1.0f, 1.0f);
    { cw.hit_test(1.0f, 1.0f) } -> std::same_as<bool>;
    { w.play(1u) } -> std::same_as<bool>;
    { W::play_table() } -> std::same_as<std::span<const PlayInfo>>;
    w.world_action();
    { cw.status() } -> std::same_as<StatusNumbers>;
    { cw.save_world_file() } -> std::same_as<std::vector<std::uint8_t>>;
    { w.load_world_file(bytes) } -> std::same_as<bool>;
    w.step(0.016f);
    w.build_mesh();
};

}  // namespace tx
