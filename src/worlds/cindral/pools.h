// Small operations on a pool's spans that the stages share.
#pragma once

#include <optional>

#include "worlds/cindral/world.h"

namespace cindral {

// The summed width of the spans each shrunk by `inset` at both ends (none below 0).
float span_offer_total(const Surface& s, float inset);

// The point p DIPs into those shrunk spans, walked left to right: x0 + inset + the rest of p in
// the first span whose offer reaches it; none when p runs past the last (float rounding).
std::optional<float> pick_in_spans(const Surface& s, float inset, float p);

// v limited to [lo, hi]; the middle of the two when the range is empty (a span too narrow for
// the margins a walk keeps from its ends).
float clamp_or_middle(float v, float lo, float hi);

}  // namespace cindral
