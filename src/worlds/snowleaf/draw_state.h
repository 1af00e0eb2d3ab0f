// What the drawing keeps between frames for its storage alone: scratch lists that build_mesh
// refills every frame, so that a steady frame allocates nothing. No state of the scene lives
// here; the picture is a function of the World and its clock.
#pragma once

namespace snowleaf {

struct DrawState {};

}  // namespace snowleaf
