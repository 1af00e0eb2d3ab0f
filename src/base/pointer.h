// The pointer as a world keeps it: the smoothed velocity of the free cursor (the shell's hover
// sample), and the samples of a drag, from which a release throws what it held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/math.h"
#include "base/world_registry.h"

namespace tx {

// What a pointer sample is, as its caller knows it.
enum class SampleKind : std::uint8_t {
    // The free cursor at a window scan. The shell scans a paused or covered display without
    // stepping its world, so a hover sample on a clock that has not moved since the last
    // sample measures no motion: the cursor's whole wander would read as one flick.
    Hover,
    // A move of a drag, or any other sample timed by the world's clock. A mouse reports
    // several moves per frame and they all carry the frame's one world time, so these always
    // measure, over the rule's shortest interval when no time has passed.
    Move,
};

// The free cursor over this world's monitor, sampled with each window scan, and the moves of
// a drag where the world samples those too.
struct PointerTrack {
    Vec2 velocity;        // smoothed, DIPs/s
    double time = 0.0;    // world clock at the last sample
    float x = 0.0f, y = 0.0f;  // the last sample, DIPs (kept also when it was off the monitor)
    bool seen = false;         // the last sample was on this monitor

    // One sample at the world's clock. On the monitor the velocity follows the rule over
    // dt = max(clock - time, rule.floor): 0 for the first sample after an absence, and 0 for a
    // Hover sample on a clock that has not advanced since the last sample. Off the monitor the
    // velocity is 0 and the cursor is not seen. The position, time and seen flag are updated
    // in every case.
    void sample(float px, float py, bool on_monitor, double clock, const HoverRule& rule, SampleKind kind);
};

struct PointerSample {
    double time = 0.0;  // world clock
    float x = 0.0f, y = 0.0f;
};

// The samples of one drag, oldest first, at most CAPACITY, one per world time: a mouse reports
// several moves per frame, all at the frame's time, and the last of them is where the pointer
// stood then, so it takes the place of the others (a fast mouse's frame would otherwise fill
// the history and leave a throw nothing earlier to measure from).
struct PointerHistory {
    static constexpr std::size_t CAPACITY = 16;
    std::vector<PointerSample> samples;

    void start(double time, float x, float y) { samples.assign(1, PointerSample{time, x, y}); }
    void add(double time, float x, float y) {
        if (!samples.empty() && samples.back().time == time) {
            samples.back() = PointerSample{time, x, y};
            return;
        }
        samples.push_back(PointerSample{time, x, y});
        if (samples.size() > CAPACITY) samples.erase(samples.begin());
    }
    void clear() { samples.clear(); }

    // The throw of a release: the motion from the oldest sample at most `window` s before the
    // last one (else the newest earlier one) to the last, over at least `floor` s, limited to
    // max_speed. Zero without an earlier sample.
    Vec2 throw_velocity(double window = 0.12, double floor = 1.0 / 120.0, float max_speed = 1500.0f) const;
};

// What the pointer holds between the press that took something and the release: a kind of the
// world's own, an enum class whose `None` holds nothing, and the id of what is held, by which
// the world finds it (an index where the list keeps its order while something is held). One
// record, so that at most one thing is held by construction.
template <class Kind>
struct PointerHold {
    Kind kind = Kind::None;
    std::uint64_t id = 0;  // meaningless while kind is None

    bool empty() const { return kind == Kind::None; }
    bool holds(Kind k, std::uint64_t which) const { return kind == k && id == which; }
    void clear() { *this = PointerHold{}; }
};

}  // namespace tx
