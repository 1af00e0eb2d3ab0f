/*
 * Picks the scene branches' colours for an hour and runs their stages on several threads. The
 * palette and tone functions depend on their arguments alone, so workers may call them freely;
 * run_workers gives one shared callable to the calling thread and its helpers.
 */
#include "painter/pipeline.h"

#include <cmath>
#include <thread>

#include "painter/sky.h"

namespace tx::paint {

Rgb palette_at(std::span<const HourKey> keys, float hour) {
    if (keys.empty()) return {};
    float h = wrap_hour(hour);
    const bool cyclic = keys.front().hour == 0.0f;
    // With a first key at 6 and a last at 30, hour 3 is looked up as 27 and so falls into the
    // segment that crosses midnight.
    if (!cyclic && h < keys.front().hour) h += 24.0f;
    const auto blend = [h](const HourKey& a, float b_hour, Rgb b) {
        const float t = (h - a.hour) / maxf(b_hour - a.hour, 0.001f);
        const float s = sat(t * t * (3.0f - 2.0f * t));
        return a.color + (b - a.color) * s;
    };
    for (std::size_t i = 0; i + 1 < keys.size(); ++i)
        if (keys[i].hour <= h && h <= keys[i + 1].hour) return blend(keys[i], keys[i + 1].hour, keys[i + 1].color);
    if (cyclic && keys.back().hour <= h && h <= 24.0f) return blend(keys.back(), 24.0f, keys.front().color);
    return keys.back().color;
}

float evening_glow(const Sky& sky) {
    const float e = sky.hour > 12.0f ? 0.7f * sky.twilight : 0.0f;
    return sstep((maxf(sky.night, e) - 0.1f) / 0.45f);
}

Rgb layer_tone(Rgb shade, Rgb lit, Rgb far, float depth) {
    return mix(mix(shade, lit, sstep(depth / 0.6f)), far, sat(0.1f * depth + 0.9f * depth * depth));
}

unsigned default_thread_count() {
    const unsigned n = std::thread::hardware_concurrency();
    if (n == 0) return 4;
    return n < 16 ? n : 16;
}

bool run_workers(unsigned threads, const std::function<void()>& worker) {
    std::atomic<bool> failed{false};
    const auto guarded = [&] {
        try {
            worker();
        } catch (...) {
            failed.store(true);
        }
    };
    std::vector<std::thread> pool;
    try {
        pool.reserve(threads > 1 ? threads - 1 : 0);
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back(guarded);
    } catch (...) {
        // A worker that cannot be started leaves its chunks to the others.
    }
    guarded();
    // The join must come before the return: each thread's copy of guarded refers to failed, which
    // lives on this call's stack.
    for (std::thread& t : pool) t.join();
    return !failed.load();
}

}  // namespace tx::paint
