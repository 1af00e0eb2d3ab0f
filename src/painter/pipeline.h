// What every scene branch of the painter shares: the working picture, the hour palettes, the
// evening light and layer tones, and the worker pool that runs a stage over row chunks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "painter/noise.h"

namespace tx::paint {

// The pixel store of a working picture. allocate() leaves the colours unset, so that the
// first shading pass, which writes every pixel, is also the first to touch the memory, on all
// workers at once; a serial zero fill of a screen-sized picture costs more than a stage.
class PixelBuffer {
public:
    void allocate(std::size_t n) {
        data_.reset(static_cast<Rgb*>(::operator new(n * sizeof(Rgb))));
        size_ = n;
    }
    void assign(std::size_t n, Rgb value) {
        allocate(n);
        std::fill(data_.get(), data_.get() + n, value);
    }
    Rgb* data() { return data_.get(); }
    const Rgb* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    Rgb& operator[](std::size_t i) { return data_[i]; }
    const Rgb& operator[](std::size_t i) const { return data_[i]; }
    Rgb* begin() { return data_.get(); }
    Rgb* end() { return data_.get() + size_; }
    const Rgb* begin() const { return data_.get(); }
    const Rgb* end() const { return data_.get() + size_; }

private:
    struct Release {
        void operator()(Rgb* p) const { ::operator delete(p); }
    };
    std::unique_ptr<Rgb[], Release> data_;
    std::size_t size_ = 0;
};

// The working picture: width x height colours, row-major, top row first.
struct FloatImage {
    PixelBuffer pixels;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// One keyframe of an hour palette. A palette whose first key is at hour 0 is cyclic (its last
// segment runs to hour 24 and ends on the first colour); one whose first key k0 is later is
// looked up with hour + 24 below k0 and carries its own last key at k0 + 24.
struct HourKey {
    float hour = 0.0f;
    Rgb color;
};

Rgb palette_at(std::span<const HourKey> keys, float hour);

struct Sky;
// How far the scene's lamps, windows and fires are lit: 1 at night, 0 by day, rising through
// the evening twilight.
float evening_glow(const Sky& sky);

// A landscape layer's colour at depth 0 (near) to 1 (far), fading into the haze colour far.
Rgb layer_tone(Rgb shade, Rgb lit, Rgb far, float depth);

// Hands out chunk indices 0, 1, ... to the workers of one stage.
class ChunkCursor {
public:
    explicit ChunkCursor(std::uint64_t count) : count_(count) {}
    bool take(std::uint64_t& chunk) {
        chunk = next_.fetch_add(1, std::memory_order_relaxed);
        return chunk < count_;
    }

private:
    std::atomic<std::uint64_t> next_{0};
    std::uint64_t count_;
};

// The thread count of a stage when the caller does not fix one: the logical processors, at
// most 16, and 4 when the system does not say.
unsigned default_thread_count();

// Runs `worker` on `threads` workers at once (the calling thread is one of them) and returns
// when all have finished. A worker thread that cannot be started leaves its share to the
// others; an exception never leaves a worker: the stage then reports false.
bool run_workers(unsigned threads, const std::function<void()>& worker);

// Row chunks of a stage: chunk k covers rows [k rows, min((k + 1) rows, height)).
inline std::uint64_t chunk_count(std::uint64_t height, std::uint64_t rows) { return (height + rows - 1) / rows; }

// The scene coordinates of one column or row: (index + 0.5) times the pixel size.
inline float sample_at(std::uint64_t index, float px_size) {
    return (static_cast<float>(index) + 0.5f) * px_size;
}

// A pass over the image on 8-row chunks: pixel(colour, column, x, y) for every pixel, with
// x and y the scene coordinates of its centre.
template <class Pixel>
bool row_pass(FloatImage& image, unsigned threads, float px_size, const Pixel& pixel) {
    const std::uint64_t w = image.width, h = image.height;
    ChunkCursor cursor(chunk_count(h, 8));
    return run_workers(threads, [&] {
        std::uint64_t k = 0;
        while (cursor.take(k)) {
            const std::uint64_t end = std::min<std::uint64_t>(h, (k + 1) * 8);
            for (std::uint64_t row = k * 8; row < end; ++row) {
                const float y = sample_at(row, px_size);
                Rgb* out = image.pixels.data() + row * w;
                for (std::uint64_t col = 0; col < w; ++col) pixel(out[col], col, sample_at(col, px_size), y);
            }
        }
    });
}

// The shading pass: every pixel of the image gets shade(column, x, y).
template <class Shade>
bool shade_pass(FloatImage& image, unsigned threads, float px_size, const Shade& shade) {
    return row_pass(image, threads, px_size,
                    [&](Rgb& c, std::uint64_t col, float x, float y) { c = shade(col, x, y); });
}

// A later pass over a painted picture: every pixel becomes shade(column, x, y, its colour).
template <class Shade>
bool rewrite_pass(FloatImage& image, unsigned threads, float px_size, const Shade& shade) {
    return row_pass(image, threads, px_size,
                    [&](Rgb& c, std::uint64_t col, float x, float y) { c = shade(col, x, y, c); });
}

// Values that depend only on the column, computed once per picture rather than per pixel.
template <class Column, class Make>
std::vector<Column> column_table(std::uint64_t width, float px_size, const Make& make) {
    std::vector<Column> table(width);
    for (std::uint64_t col = 0; col < width; ++col) table[col] = make(sample_at(col, px_size));
    return table;
}

}  // namespace tx::paint
