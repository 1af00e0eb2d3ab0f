// The matching wallpaper's render at screen sizes: the painter's fallback at 4K (the
// painter's own benchmark has the pictures' 2752 x 1536), the grain table a new screen size
// builds once, the cross-fade of two decoded pictures resampled to the screen with the grain,
// both suns hidden as halfway between dawn and day (WIC's decoding itself only runs on
// Windows), and the BMP written from it.
#include <benchmark/benchmark.h>

#include <array>
#include <thread>
#include <vector>

#include "painter/painter.h"
#include "shell/wallpaper_image.h"
#include "shell/wallpaper_sky.h"

namespace {

struct Size {
    std::uint32_t w, h;
};

unsigned all_workers() { return tx::wallpaper_workers(std::thread::hardware_concurrency()); }

void paint_4k(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(3840ull * 2160 * 4);
    for (auto _ : state) {
        const bool ok = tx::paint_scene(tx::WorldKind::Verdel, 3840, 2160, 12.0f, 0.0f, pixels);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(3840.0 * 2160.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void grain_table(benchmark::State& state, Size s) {
    tx::GrainTable table;
    table.width = s.w;
    table.height = s.h;
    table.entries.resize(static_cast<std::size_t>(s.w) * s.h);
    for (auto _ : state) {
        tx::run_in_bands(s.h, all_workers(), [&](std::uint32_t y0, std::uint32_t y1) { tx::grain_rows(table, y0, y1); });
        benchmark::DoNotOptimize(table.entries.data());
    }
}

// Two of the painter's own landscapes stand for the decoded pictures: the embedded pictures
// are these at this size.
const tx::DecodedPicture& picture(float hour) {
    static tx::DecodedPicture dawn, day;
    tx::DecodedPicture& p = hour < 8.0f ? dawn : day;
    if (p.rgba.empty()) {
        p.width = 2752;
        p.height = 1536;
        p.rgba.resize(2752ull * 1536 * 4);
        tx::paint_scene(tx::WorldKind::Verdel, p.width, p.height, hour, 0.0f, p.rgba);
    }
    return p;
}

// Halfway from dawn to day, where the fade hides both pictures' suns.
void cross_fade(benchmark::State& state, Size s) {
    const tx::DecodedPicture& a = picture(6.4f);
    const tx::DecodedPicture& b = picture(12.0f);
    const std::shared_ptr<const tx::GrainTable> grain = tx::grain_table_for(s.w, s.h, all_workers());
    const tx::PictureSize size{a.width, a.height};
    const std::array<tx::HiddenSun, 2> suns = tx::hidden_suns(tx::pictures_wallpaper(
        tx::WorldKind::Verdel, tx::PictureName::Dawn, size, tx::PictureName::Day, size, 0.5f, s.w, s.h, tx::WallpaperFit::Fill));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(s.w) * s.h * 4);
    for (auto _ : state) {
        tx::run_in_bands(s.h, all_workers(), [&](std::uint32_t y0, std::uint32_t y1) {
            tx::resample_rows(a, &b, 0.5f, suns, *grain, out, y0, y1);
        });
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(s.w) * s.h / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void bmp(benchmark::State& state, Size s) {
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s.w) * s.h * 4, 128);
    for (auto _ : state) {
        const std::vector<std::uint8_t> file = tx::encode_bmp(rgba, s.w, s.h);
        benchmark::DoNotOptimize(file.data());
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("wallpaper/paint/verdel/3840x2160/all", paint_4k)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->MinTime(0.3);
    for (const Size s : {Size{1920, 1080}, Size{2560, 1440}, Size{3840, 2160}}) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        benchmark::RegisterBenchmark(("wallpaper/grain_table/" + size).c_str(), grain_table, s)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
        benchmark::RegisterBenchmark(("wallpaper/cross_fade/" + size).c_str(), cross_fade, s)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(0.3);
        benchmark::RegisterBenchmark(("wallpaper/bmp/" + size).c_str(), bmp, s)->Unit(benchmark::kMillisecond)->MinTime(0.3);
    }
    return true;
}();

}  // namespace
