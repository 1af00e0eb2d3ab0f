// Placeholder until the drawing lands from the drawing engineer's branch: an empty frame.
#include "worlds/verdel/world.h"

namespace verdel {

const tx::Mesh& World::build_mesh() {
    frame_mesh.clear();
    lift_mesh.clear();
    return frame_mesh;
}

}  // namespace verdel
