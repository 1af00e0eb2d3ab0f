// What every world keeps the same way, held once in its World as `common`: the monitor's size
// and ground line, the world's clock and generator, what the shell wrote with the last window
// scan, the pointer and what it holds, the surfaces with the window list they are exposed
// against, and the frame's two meshes. The shell, the simulator and the fixtures read and write
// these fields directly; a world's own record keeps only what is its own.
//
// Below the record: the shell's calls that are the same for every world (the inputs, the
// cursor sample, the ground line, the hold, the frame's meshes). A world that truly differs in
// one of them offers the one hook named there, which the kit calls; it never repeats the kit's
// part.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/mesh.h"
#include "base/pointer.h"
#include "base/random.h"
#include "base/surfaces.h"
#include "base/world_api.h"
#include "base/world_types.h"

namespace tx {

// Surface is the world's surface record (derived from TrackedSurface); HoldKind its enum class
// of what the pointer can hold, whose `None` holds nothing. The step's and the drawing's
// scratch lists stay in each World: their types are the world's own and nothing outside the
// world reads them.
template <class Surface, class HoldKind>
struct WorldCommon {
    float width = 0.0f, height = 0.0f;  // the monitor, DIPs; fixed at create
    float ground_y = 0.0f;              // the ground line, within [0, height]
    double clock = 0.0;                 // world time, s: the sum of the clamped frame times; only step advances it
    Rng rng;                            // every draw of the world, in program order
    // What the shell wrote with the last window scan, setting bytes included (by the world's
    // Setting slots); before the first scan what the world's record sets here.
    FrameInputs inputs;
    PointerTrack pointer;               // the free cursor as last sampled (and the drag where the world samples it)
    PointerHold<HoldKind> hold;         // what the pointer holds, by the world's own id
    std::vector<Surface> surfaces;      // the ground line first, then the window tops seen and not forgotten
    std::vector<WindowRect> windows;    // the last window list, topmost first, window ids only: the occluders
    Mesh frame;                         // the frame's triangles; kept for its storage
    Mesh lift;                          // what the pointer carries this frame, drawn above the windows

    // The record before the first scan, with the inputs the world reads until then.
    static WorldCommon with_inputs(const FrameInputs& before_first_scan) {
        WorldCommon c;
        c.inputs = before_first_scan;
        return c;
    }

    // What every world's create starts from: the monitor's size, the ground line at its foot,
    // the generator from the seed, and the ground's surface, which dress(ground) fits out
    // before it joins the list (the dress may draw from the generator: its first draws shape
    // the ground). The world lays its surfaces out itself, after anything it places first.
    template <class Dress>
    void start(float monitor_width, float monitor_height, std::uint64_t seed, Dress&& dress) {
        width = monitor_width;
        height = monitor_height;
        ground_y = monitor_height;
        rng = Rng::seeded(seed);
        Surface ground = ground_surface<Surface>(monitor_width, monitor_height);
        dress(ground);
        surfaces.push_back(std::move(ground));
    }
};

// Whether the pointer holds something now: the hold, or where more than the hold can be held
// (a thing that is not in the world's hold, a hold that stays over what it names having gone)
// the world's `holds_something()`.
template <class W>
bool holding(const W& w) {
    if constexpr (requires { { w.holds_something() } -> std::same_as<bool>; })
        return w.holds_something();
    else
        return !w.common.hold.empty();
}

// What the shell writes with each window scan. A world that reacts to a change of them (a
// season to decide, lists to empty when a setting switches their creatures off) offers
// `inputs_changed(before)`, called with the inputs it had, once the new ones are in.
template <class W>
void set_inputs(W& w, const FrameInputs& in) {
    if constexpr (requires { w.inputs_changed(in); }) {
        const FrameInputs before = w.common.inputs;
        w.common.inputs = in;
        w.inputs_changed(before);
    } else {
        w.common.inputs = in;
    }
}

// The free cursor with each window scan, off the monitor when on_monitor is false; while
// something is held only when the world's hover rule says so. The kit smooths the velocity by
// that rule against the world's clock (SampleKind::Hover); a world that samples the pointer its
// own way offers `sample_hover(x, y, on_monitor)`.
template <class W>
void sample_pointer(W& w, float x, float y, bool on_monitor) {
    if (!W::ROW.hover.while_holding && holding(w)) return;
    if constexpr (requires { w.sample_hover(x, y, on_monitor); })
        w.sample_hover(x, y, on_monitor);
    else
        w.common.pointer.sample(x, y, on_monitor, w.common.clock, W::ROW.hover, SampleKind::Hover);
}

// The ground line moves to y (clamped into the monitor; a y that is no number keeps the last
// line) with the ground's surface, and the world lays its surfaces out again. A world that
// keeps something sized by the ground's width offers `refit_ground(surface)`.
template <class W>
void set_ground(W& w, float y) {
    auto& c = w.common;
    const bool moved = move_ground(c.surfaces, c.ground_y, y, c.width, c.height, [&](auto& ground) {
        if constexpr (requires { w.refit_ground(ground); }) w.refit_ground(ground);
    });
    if (moved) w.relayout();
}

// The frame's triangles: both meshes emptied (keeping their storage), the world's build_mesh
// fills them, and the frame mesh is returned; what is carried is w.common.lift.
template <class W>
const Mesh& build_frame(W& w) {
    w.common.frame.clear();
    w.common.lift.clear();
    w.build_mesh();
    return w.common.frame;
}

}  // namespace tx
