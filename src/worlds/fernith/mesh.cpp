// The frame: the whole scene of one monitor turned into triangles. What the pointer carries
// goes to the lift mesh, which the shell shows above the windows.
#include "worlds/fernith/world.h"

namespace fernith {

const tx::Mesh& World::build_mesh() {
    mesh.clear();
    lift_mesh.clear();
    return mesh;
}

}  // namespace fernith
