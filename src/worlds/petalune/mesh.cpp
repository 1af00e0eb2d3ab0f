// The frame: the whole scene of one monitor turned into triangles; what the pointer carries is
// cut into the lift mesh, which the shell shows above the windows.
#include "worlds/petalune/world.h"

namespace petalune {

const tx::Mesh& World::build_mesh() {
    frame_mesh.clear();
    lift_mesh.clear();
    return frame_mesh;
}

}  // namespace petalune
