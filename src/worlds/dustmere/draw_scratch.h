// What the town's drawing keeps between frames only for its storage: build_mesh's scratch
// lists, reused so that a steady frame allocates nothing. Nothing in it is state of the town:
// every list is refilled from the record at the start of the frame that uses it.
#pragma once

#include <vector>

#include "base/cover.h"
#include "base/drift.h"

namespace dustmere {

struct Surface;
struct Horse;
struct Person;
struct Bison;

struct DrawScratch {
    std::vector<const Surface*> surfaces;  // present surfaces, highest top edge first
    std::vector<tx::LedgeSpan> spans;      // the window tops' visible stretches for the drifters
    std::vector<const Horse*> horses;      // by hoof line
    std::vector<const Person*> people;     // small ones first, then by feet line
    std::vector<const Bison*> bison;       // by feet line
    std::vector<tx::Cover> covers;         // what this frame's windows surely hide
};

}  // namespace dustmere
