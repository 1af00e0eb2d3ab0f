// The frame: the whole scene of one monitor turned into triangles, and what the pointer
// carries cut into the lift mesh.
#include "worlds/snowleaf/world.h"

namespace snowleaf {

const tx::Mesh& World::build_mesh() {
    scene_mesh.clear();
    lift_mesh.clear();
    return scene_mesh;
}

}  // namespace snowleaf
