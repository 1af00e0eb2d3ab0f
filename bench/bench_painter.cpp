// The painter at screen sizes: every scene at noon and at night, snowleaf between its seasons
// (both computed), on one thread and on all of them. The ratio of the two shows what the pool,
// the cursor and the serial stages cost.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "painter/painter.h"
#include "worlds/registry.h"

namespace {

void paint(benchmark::State& state, tx::WorldKind scene, std::uint64_t w, std::uint64_t h, float hour, unsigned threads) {
    std::vector<std::uint8_t> pixels(w * h * 4);
    for (auto _ : state) {
        const bool ok = tx::paint_scene(scene, w, h, hour, 0.5f, pixels, threads);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(w * h) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

const bool registered = [] {
    const unsigned all = std::thread::hardware_concurrency() == 0 ? 4 : std::min(16u, std::thread::hardware_concurrency());
    struct Size {
        std::uint64_t w, h;
    };
    for (const Size size : {Size{2752, 1536}, Size{1920, 1080}})
        for (const unsigned threads : {all, 1u})
            for (const tx::WorldRow& row : tx::WORLD_ROWS)
                for (const float hour : {12.0f, 23.0f}) {
                    const std::string name = std::string("paint/") + std::string(row.id) + "/" + std::to_string(size.w) + "x" +
                                             std::to_string(size.h) + "/h" + std::to_string(static_cast<int>(hour)) +
                                             "/threads:" + std::to_string(threads);
                    benchmark::RegisterBenchmark(name.c_str(), paint, row.kind, size.w, size.h, hour, threads)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->MeasureProcessCPUTime()
                        ->MinTime(0.3);
                }
    return true;
}();

}  // namespace
