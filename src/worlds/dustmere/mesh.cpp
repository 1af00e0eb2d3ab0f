// The frame: the town of one monitor turned into triangles.
#include "worlds/dustmere/world.h"

namespace dustmere {

const tx::Mesh& World::build_mesh() {
    mesh.clear();
    lift_mesh.clear();
    return mesh;
}

}  // namespace dustmere
