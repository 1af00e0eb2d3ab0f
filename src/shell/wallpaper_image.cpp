#include "shell/wallpaper_image.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/math.h"
#include "painter/noise.h"

namespace tx {
namespace {

std::int16_t fixed_4096(float v) { return saturate_cast<std::int16_t>(static_cast<double>(v) * 4096.0); }

// Little-endian fields of the BMP header.
void put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A picture's column (or row) taps for one screen column (or row).
struct Tap {
    std::uint32_t i0 = 0, i1 = 0;
    float f = 0.0f;
};
Tap tap(float screen, float shift, float k, std::uint32_t size) {
    float u = (screen + 0.5f + shift) / k - 0.5f;
    u = clampf(u, 0.0f, static_cast<float>(size - 1));
    const float fl = std::floor(u);
    Tap t;
    t.i0 = static_cast<std::uint32_t>(fl);
    t.i1 = t.i0 + 1 < size ? t.i0 + 1 : size - 1;
    t.f = u - fl;
    return t;
}

Rgbf bilinear(const DecodedPicture& p, const Tap& tx_, const Tap& ty) {
    const std::uint8_t* r0 = p.rgba.data() + static_cast<std::size_t>(ty.i0) * p.width * 4;
    const std::uint8_t* r1 = p.rgba.data() + static_cast<std::size_t>(ty.i1) * p.width * 4;
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const float p00 = r0[tx_.i0 * 4 + i] / 255.0f, p10 = r0[tx_.i1 * 4 + i] / 255.0f;
        const float p01 = r1[tx_.i0 * 4 + i] / 255.0f, p11 = r1[tx_.i1 * 4 + i] / 255.0f;
        const float top = p00 + (p10 - p00) * tx_.f;
        const float bottom = p01 + (p11 - p01) * tx_.f;
        c[i] = top + (bottom - top) * ty.f;
    }
    return {c[0], c[1], c[2]};
}

std::uint64_t bmp_stride64(std::uint32_t width) { return (static_cast<std::uint64_t>(width) * 3u + 3u) / 4u * 4u; }

std::mutex g_grain_lock;
std::shared_ptr<const GrainTable> g_grain;  // guarded by g_grain_lock

}  // namespace

unsigned wallpaper_workers(unsigned reported) {
    if (reported == 0) return 2;
    return reported > 8 ? 8 : reported;
}

bool run_in_bands(std::uint32_t rows, unsigned workers, const std::function<void(std::uint32_t, std::uint32_t)>& fn) {
    if (rows == 0) return true;
    if (workers == 0) workers = 1;
    const std::uint32_t band = (rows + workers - 1) / workers;
    std::atomic<bool> failed{false};
    auto run = [&](std::uint32_t y0, std::uint32_t y1) {
        try {
            fn(y0, y1);
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(workers);
    } catch (...) {
        // Without room for the list every band runs here.
    }
    for (std::uint32_t y0 = 0; y0 < rows; y0 += band) {
        const std::uint32_t y1 = rows - y0 < band ? rows : y0 + band;
        bool started = false;
        if (threads.size() < threads.capacity()) {
            try {
                threads.emplace_back(run, y0, y1);
                started = true;
            } catch (...) {
            }
        }
        if (!started) run(y0, y1);
    }
    for (std::thread& t : threads) t.join();
    return !failed;
}

void grain_rows(GrainTable& table, std::uint32_t y0, std::uint32_t y1) {
    const std::uint32_t w = table.width;
    const float h = static_cast<float>(table.height);
    for (std::uint32_t y = y0; y < y1 && y < table.height; ++y) {
        paint::GrainMemo memo;
        const std::uint32_t row_hash = paint::lowbias32(y * 0xD8163841u ^ 0x06DF3945u);
        GrainEntry* out = table.entries.data() + static_cast<std::size_t>(y) * w;
        for (std::uint32_t x = 0; x < w; ++x) {
            const float n = paint::grain_noise(static_cast<float>(x) / h, static_cast<float>(y) / h, &memo);
            const std::uint32_t u = paint::lowbias32(row_hash ^ x * 0x8DA6B343u);
            const float r = static_cast<float>(u >> 8) / 16777216.0f;
            out[x].factor = fixed_4096(n * 0.8f + 1.0f);
            out[x].offset = fixed_4096((r - 0.5f) * 0.02f);
        }
    }
}

std::shared_ptr<const GrainTable> grain_table_for(std::uint32_t width, std::uint32_t height, unsigned workers) {
    {
        const std::lock_guard<std::mutex> lock(g_grain_lock);
        if (g_grain && g_grain->width == width && g_grain->height == height) return g_grain;
    }
    try {
        auto table = std::make_shared<GrainTable>();
        table->width = width;
        table->height = height;
        table->entries.resize(static_cast<std::size_t>(width) * height);
        if (!run_in_bands(height, workers, [&](std::uint32_t y0, std::uint32_t y1) { grain_rows(*table, y0, y1); }))
            return nullptr;
        std::shared_ptr<const GrainTable> shared = std::move(table);
        const std::lock_guard<std::mutex> lock(g_grain_lock);
        g_grain = shared;
        return shared;
    } catch (...) {
        return nullptr;
    }
}

CoverMap cover_map(std::uint32_t picture_w, std::uint32_t picture_h, std::uint32_t screen_w, std::uint32_t screen_h) {
    const float w = static_cast<float>(picture_w), h = static_cast<float>(picture_h);
    const float sw = static_cast<float>(screen_w), sh = static_cast<float>(screen_h);
    CoverMap m;
    m.k = std::fmax(sw / w, sh / h);
    m.shift_x = (w * m.k - sw) / 2.0f;
    m.shift_y = (h * m.k - sh) / 2.0f;
    return m;
}

bool usable(const DecodedPicture& p) {
    return p.width > 0 && p.height > 0 && p.rgba.size() >= static_cast<std::size_t>(p.width) * p.height * 4;
}

Rgbf sample_cover(const DecodedPicture& picture, const CoverMap& map, std::uint32_t x, std::uint32_t y) {
    if (!usable(picture)) return {};
    return bilinear(picture, tap(static_cast<float>(x), map.shift_x, map.k, picture.width),
                    tap(static_cast<float>(y), map.shift_y, map.k, picture.height));
}

void resample_rows(const DecodedPicture& a, const DecodedPicture* b, float s, const GrainTable& grain,
                   std::span<std::uint8_t> out, std::uint32_t y0, std::uint32_t y1) {
    const std::uint32_t w = grain.width, h = grain.height;
    if (!usable(a) || out.size() < static_cast<std::size_t>(w) * h * 4 || grain.entries.size() < static_cast<std::size_t>(w) * h)
        return;
    if (b != nullptr && !usable(*b)) b = nullptr;
    const CoverMap ma = cover_map(a.width, a.height, w, h);
    const CoverMap mb = b != nullptr ? cover_map(b->width, b->height, w, h) : CoverMap{};
    // The column taps are the same on every row: made once a band.
    std::vector<Tap> cols_a(w), cols_b(b != nullptr ? w : 0);
    for (std::uint32_t x = 0; x < w; ++x) {
        cols_a[x] = tap(static_cast<float>(x), ma.shift_x, ma.k, a.width);
        if (b != nullptr) cols_b[x] = tap(static_cast<float>(x), mb.shift_x, mb.k, b->width);
    }
    for (std::uint32_t y = y0; y < y1 && y < h; ++y) {
        const Tap row_a = tap(static_cast<float>(y), ma.shift_y, ma.k, a.height);
        const Tap row_b = b != nullptr ? tap(static_cast<float>(y), mb.shift_y, mb.k, b->height) : Tap{};
        const GrainEntry* g = grain.entries.data() + static_cast<std::size_t>(y) * w;
        std::uint8_t* px = out.data() + static_cast<std::size_t>(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
            Rgbf c = bilinear(a, cols_a[x], row_a);
            if (b != nullptr) {
                const Rgbf d = bilinear(*b, cols_b[x], row_b);
                c = {c.r + (d.r - c.r) * s, c.g + (d.g - c.g) * s, c.b + (d.b - c.b) * s};
            }
            const float f = static_cast<float>(g[x].factor) / 4096.0f;
            const float o = static_cast<float>(g[x].offset) / 4096.0f;
            const float channels[3] = {c.r, c.g, c.b};
            for (int i = 0; i < 3; ++i) {
                const float v = clamp01(channels[i] * f + o);
                px[x * 4 + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(clampf(v * 255.0f + 0.5f, 0.0f, 255.0f));
            }
            px[x * 4 + 3] = 255;
        }
    }
}

std::uint32_t bmp_stride(std::uint32_t width) { return static_cast<std::uint32_t>(bmp_stride64(width)); }

std::vector<std::uint8_t> encode_bmp(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    // A picture the file's 32-bit sizes cannot describe, or pixels that are not all there:
    // no file at all rather than a black or partial one.
    const std::uint64_t size = 54 + static_cast<std::uint64_t>(bmp_stride64(width)) * height;
    if (width == 0 || height == 0 || size > 0x7FFFFFFFu || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return {};
    const std::uint32_t stride = bmp_stride(width);
    const std::uint32_t pixels = stride * height;
    std::vector<std::uint8_t> out(54 + static_cast<std::size_t>(pixels), 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, 54 + pixels);
    put32(p + 10, 54);
    put32(p + 14, 40);
    put32(p + 18, width);
    put32(p + 22, height);
    put16(p + 26, 1);
    put16(p + 28, 24);
    put32(p + 34, pixels);
    put32(p + 38, 2835);
    put32(p + 42, 2835);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - row) * width * 4;
        std::uint8_t* dst = p + 54 + static_cast<std::size_t>(row) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 2];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 0];
        }
    }
    return out;
}

}  // namespace tx
