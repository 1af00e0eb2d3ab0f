// The pointer as a world keeps it: the smoothed velocity of the free cursor (the shell's hover
// sample), and the samples of a drag, from which a release throws what it held.
#pragma once

#include <cstddef>
#include <vector>

#include "base/math.h"
#include "base/world_registry.h"

namespace tx {

// The free cursor over this world's monitor, sampled with each window scan.
struct PointerTrack {
    Vec2 velocity;        // smoothed, DIPs/s
    double time = 0.0;    // world clock at the last sample
    float x = 0.0f, y = 0.0f;  // the last sample, DIPs (kept also when it was off the monitor)
    std::uint32_t seen = 0;    // 1 while the last sample was on this monitor

    // One sample at the world's clock: on the monitor the velocity follows the rule (0 for the
    // first sample after an absence, and 0 when the clock has not advanced since the last
    // sample); off it the velocity is 0 and the cursor is not seen. The position, time and
    // seen flag are updated in every case.
    void sample(float px, float py, bool on_monitor, double clock, const HoverRule& rule);
};

struct PointerSample {
    double time = 0.0;  // world clock
    float x = 0.0f, y = 0.0f;
};

// The samples of one drag, oldest first, at most `capacity`.
struct PointerHistory {
    static constexpr std::size_t CAPACITY = 16;
    std::vector<PointerSample> samples;

    void start(double time, float x, float y) { samples.assign(1, PointerSample{time, x, y}); }
    void add(double time, float x, float y) {
        samples.push_back(PointerSample{time, x, y});
        if (samples.size() > CAPACITY) samples.erase(samples.begin());
    }
    void clear() { samples.clear(); }

    // The throw of a release: the motion from the oldest sample at most `window` s before the
    // last one (else the newest earlier one) to the last, over at least `floor` s, limited to
    // max_speed. Zero without an earlier sample.
    Vec2 throw_velocity(double window = 0.12, double floor = 1.0 / 120.0, float max_speed = 1500.0f) const;
};

}  // namespace tx
