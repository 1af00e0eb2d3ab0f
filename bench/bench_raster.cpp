// The simulator draws every picture with the software rasteriser; a full-HD frame of a busy
// world (about 200 000 vertices) has to stay well under a second.
#include <benchmark/benchmark.h>

#include "base/mesh.h"
#include "base/random.h"
#include "sim/raster.h"

namespace {

// Grass-like blades along a few ledges, discs and a sky band: mostly small triangles, some
// large and translucent ones, as the worlds draw them.
tx::Mesh busy_mesh(std::size_t vertex_goal) {
    tx::Mesh m;
    std::uint64_t rng = tx::rng_seed(5);
    m.push(0, 0, {0.05f, 0.08f, 0.2f, 0.3f}), m.push(1920, 0, {0.05f, 0.08f, 0.2f, 0.3f}), m.push(1920, 300, {0, 0, 0, 0});
    while (m.size() < vertex_goal) {
        const float x = tx::rng_next_f32(rng) * 1920.0f;
        const float y = 100.0f + tx::rng_next_f32(rng) * 950.0f;
        if (tx::rng_next_f32(rng) < 0.03f) {
            tx::push_disc(m, 1.2f, x, y, 10.0f, {}, {}, 16);
            tx::push_disc(m, 0.0f, x, y, 10.0f, {0.9f, 0.6f, 0.2f, 1}, {0.5f, 0.3f, 0.1f, 1}, 16);
        } else {
            const float h = 6.0f + tx::rng_next_f32(rng) * 14.0f;
            tx::push_tapered_segment(m, 0.0f, x, y, x + 2.0f, y - h, 2.2f, 0.0f, {0.2f, 0.6f, 0.2f, 1}, {0.4f, 0.8f, 0.3f, 1});
        }
    }
    return m;
}

void BM_rasterise_full_hd(benchmark::State& state) {
    const tx::Mesh mesh = busy_mesh(static_cast<std::size_t>(state.range(0)));
    sim::SampleTarget target;
    target.reset(1920, 1080);
    std::vector<std::uint8_t> picture;
    for (auto _ : state) {
        target.clear();
        sim::draw_mesh(target, mesh.vertices, 1.0f);
        sim::resolve_rgba8(target, picture);
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.size());
}
BENCHMARK(BM_rasterise_full_hd)->Arg(200000)->Unit(benchmark::kMillisecond);

// Long thin strokes across the screen (light beams, long rain): their bounding boxes are
// nearly the whole target, so only the per-row spans keep them cheap.
void BM_rasterise_long_strokes(benchmark::State& state) {
    tx::Mesh mesh;
    std::uint64_t rng = tx::rng_seed(9);
    for (int i = 0; i < 2000; ++i) {
        const float x = tx::rng_next_f32(rng) * 1920.0f;
        tx::push_segment(mesh, 0.0f, x, 0.0f, 1920.0f - x, 1080.0f, 1.5f, {0.3f, 0.4f, 0.6f, 0.5f});
    }
    sim::SampleTarget target;
    target.reset(1920, 1080);
    for (auto _ : state) {
        target.clear();
        sim::draw_mesh(target, mesh.vertices, 1.0f);
        benchmark::DoNotOptimize(target.samples.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.size());
}
BENCHMARK(BM_rasterise_long_strokes)->Unit(benchmark::kMillisecond);

}  // namespace
