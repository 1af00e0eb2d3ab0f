// What every world keeps the same way, held once in its World as `common`: the monitor's size
// and ground line, the world's clock and generator, what the shell wrote with the last window
// scan, the pointer and what it holds, the surfaces with the window list they are exposed
// against, and the frame's two meshes. The shell, the simulator and the fixtures read and write
// these fields directly; a world's own record keeps only what is its own.
#pragma once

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

}  // namespace tx
