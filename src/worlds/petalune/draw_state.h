// What the drawing keeps between frames for its storage only: scratch lists reused so that a
// steady frame allocates nothing. Nothing here is state of the world.
#pragma once

namespace petalune {

struct DrawState {};

}  // namespace petalune
