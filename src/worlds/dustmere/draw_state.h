// What the town's drawing keeps between frames only for its storage: build_mesh's scratch
// lists, reused so that a steady frame allocates nothing. Nothing in it is state of the town.
#pragma once

namespace dustmere {

struct DrawState {};

}  // namespace dustmere
