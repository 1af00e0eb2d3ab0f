// The shared primitives run tens of thousands of times a frame in the four worlds that use them.
#include <benchmark/benchmark.h>

#include "base/mesh.h"

namespace {

void BM_push_disc_ink_and_fill(benchmark::State& state) {
    tx::Mesh mesh;
    mesh.vertices.reserve(1 << 16);
    for (auto _ : state) {
        mesh.clear();
        for (int i = 0; i < 1000; ++i) {
            const float x = static_cast<float>(i);
            // The two calls differ only in the argument after the mesh, 1.2 then 0, so each pass
            // times 1000 discs of either case.
            tx::push_disc(mesh, 1.2f, x, 10.0f, 6.0f, {1, 0, 0, 1}, {0.5f, 0, 0, 1}, 14);
            tx::push_disc(mesh, 0.0f, x, 10.0f, 6.0f, {1, 0, 0, 1}, {0.5f, 0, 0, 1}, 14);
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    // The mesh is cleared at the start of each pass, so this counts one pass's vertices, not the
    // run's total.
    state.counters["vertices"] = static_cast<double>(mesh.size());
}
BENCHMARK(BM_push_disc_ink_and_fill);

void BM_push_segment(benchmark::State& state) {
    tx::Mesh mesh;
    mesh.vertices.reserve(1 << 16);
    for (auto _ : state) {
        mesh.clear();
        for (int i = 0; i < 4000; ++i) {
            const float x = static_cast<float>(i);
            // Every stroke has the same slant, 3 across and 12 down, so x shifts its position but
            // not its length.
            tx::push_segment(mesh, 0.0f, x, 0.0f, x + 3.0f, 12.0f, 1.5f, {0, 1, 0, 1});
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}
BENCHMARK(BM_push_segment);

}  // namespace
