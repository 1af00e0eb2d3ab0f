// The frame: the lava world of one monitor turned into triangles. What the pointer carries goes
// into the lift mesh, which the shell shows above the windows.
#include "worlds/cindral/world.h"

namespace cindral {

const tx::Mesh& World::build_mesh() {
    mesh.clear();
    lift_mesh.clear();
    return mesh;
}

}  // namespace cindral
