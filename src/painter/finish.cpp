/*
 * Turns the float picture into RGBA bytes, with an optional glow taken from its bright parts. The
 * glow is gathered in a coarse grid of pixel blocks, blurred at two widths and read back smoothly
 * for each pixel. The grid must be complete before the last pass, which then adds glow, grain,
 * vignette, shoulder and dither in that order. Workers share out rows, and what a pixel becomes
 * depends on its position and the finished inputs, not on which worker takes it.
 */
#include "painter/finish.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace tx::paint {

std::vector<Rgb> bloom_blur(std::span<const Rgb> grid, std::uint64_t bw, std::uint64_t bh, float sigma,
                            unsigned threads) {
    // The kernel reaches three sigmas each way: sigma 2 gives r = 6 and 13 weights, sigma 9 gives
    // r = 27 and 55 weights.
    const int r = static_cast<int>(std::ceil(3.0f * sigma));
    std::vector<float> weights(static_cast<std::size_t>(2 * r + 1));
    float total = 0.0f;
    for (int i = -r; i <= r; ++i) {
        const float fi = static_cast<float>(i);
        weights[static_cast<std::size_t>(i + r)] = fexp(-fi * fi / (2.0f * sigma * sigma));
        total += weights[static_cast<std::size_t>(i + r)];
    }
    // The cut-off kernel is scaled to sum to 1, so the blur keeps the brightness of an even area.
    for (float& w : weights) w /= total;
    const auto clamp_index = [](std::int64_t v, std::uint64_t n) {
        if (v < 0) return std::uint64_t{0};
        return std::min(static_cast<std::uint64_t>(v), n - 1);
    };
    // One pass along rows (step 1) or columns (step bw) on the workers, a row of cells each;
    // every cell is one fixed sum.
    const auto pass = [&](const Rgb* src, Rgb* dst, bool vertical) {
        ChunkCursor cursor(bh);
        run_workers(threads, [&] {
            std::uint64_t y = 0;
            while (cursor.take(y))
                for (std::uint64_t x = 0; x < bw; ++x) {
                    Rgb s;
                    for (int i = -r; i <= r; ++i) {
                        const std::uint64_t at = vertical ? clamp_index(static_cast<std::int64_t>(y) + i, bh) * bw + x
                                                          : y * bw + clamp_index(static_cast<std::int64_t>(x) + i, bw);
                        s += weights[static_cast<std::size_t>(i + r)] * src[at];
                    }
                    dst[y * bw + x] = s;
                }
        });
    };
    std::vector<Rgb> across(grid.size()), out(grid.size());
    // The second pass reads what the first wrote, so the two cannot share one buffer or run at the
    // same time.
    pass(grid.data(), across.data(), false);
    pass(across.data(), out.data(), true);
    return out;
}

bool finish_image(const FloatImage& image, const FinishParams& params, std::span<std::uint8_t> out, unsigned threads) {
    const std::uint64_t w = image.width, h = image.height;
    // Blocks grow with the height so that the glow keeps about the same size relative to the
    // picture. At 1920 x 1080, b is 4 and the grid 480 x 270; rounding up gives a partial block at
    // the right or bottom edge its own cell.
    const std::uint64_t b = std::max<std::uint64_t>(1, h / 220);
    const std::uint64_t bw = (w + b - 1) / b, bh = (h + b - 1) / b;
    const bool bloom = params.bloom > 0.0f;
    std::vector<Rgb> grid;
    if (bloom) {
        grid.assign(bw * bh, Rgb{});
        // A row of blocks at a time, reading the picture in order; each block still sums its
        // pixels row by row, left to right.
        ChunkCursor cursor(bh);
        run_workers(threads, [&] {
            std::uint64_t gy = 0;
            while (cursor.take(gy)) {
                // The sums are added without a lock, which relies on each row of blocks belonging
                // to one worker.
                Rgb* sums = &grid[gy * bw];
                const std::uint64_t y1 = std::min(h, (gy + 1) * b);
                for (std::uint64_t y = gy * b; y < y1; ++y) {
                    const Rgb* row = image.pixels.data() + y * w;
                    for (std::uint64_t x = 0; x < w; ++x) {
                        const Rgb c = row[x];
                        const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
                        // A pixel starts to feed the glow at the threshold and counts fully from
                        // 0.25 above it; the ramp avoids a hard edge around bright areas.
                        const float k = sat((l - params.bloom_threshold) * 4.0f);
                        if (k > 0.0f) sums[x / b] += k * c;
                    }
                }
                for (std::uint64_t gx = 0; gx < bw; ++gx) {
                    // Edge blocks may hold fewer pixels, so the real count is used: with w = 1922
                    // and b = 4 the last block is 2 columns wide. Dark pixels count too, so a
                    // small bright spot glows in proportion to its area.
                    const std::uint64_t n = (y1 - gy * b) * (std::min(w, (gx + 1) * b) - gx * b);
                    sums[gx] = sums[gx] * (1.0f / static_cast<float>(std::max<std::uint64_t>(n, 1)));
                }
            }
        });
        const std::vector<Rgb> a = bloom_blur(grid, bw, bh, 2.0f, threads);
        const std::vector<Rgb> c = bloom_blur(grid, bw, bh, 9.0f, threads);
        // The narrow blur gives a tight halo and the wide one a broad haze; together they weigh
        // 1.3 before params.bloom scales them.
        for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = 0.55f * a[i] + 0.75f * c[i];
    }

    const float fw = static_cast<float>(w), fh = static_cast<float>(h), fb = static_cast<float>(b);
    // Needs a picture of at least one pixel: with no columns or rows the unsigned subtraction
    // would wrap.
    const float max_gx = static_cast<float>(bw - 1), max_gy = static_cast<float>(bh - 1);
    // What depends only on the column, once per picture.
    struct Column {
        float u, vig_u, fx;
        std::uint64_t i0, i1;
        std::uint32_t cx;
    };
    std::vector<Column> columns(w);
    for (std::uint64_t x = 0; x < w; ++x) {
        Column& col = columns[x];
        col.u = static_cast<float>(x) / fw;
        const float du = col.u - 0.5f;
        col.vig_u = 1.2f * du * du;
        col.cx = static_cast<std::uint32_t>(x) * HASH_X;
        col.i0 = col.i1 = 0;
        col.fx = 0.0f;
        if (bloom) {
            // Grid values belong to block centres, hence the two halves. With b = 4, pixel 5 gives
            // 5.5 / 4 - 0.5 = 0.875, so it takes 1/8 of cell 0 and 7/8 of cell 1. The clamp holds
            // the outer half block at the edge cell's value.
            const float gx = tx::clampf((static_cast<float>(x) + 0.5f) / fb - 0.5f, 0.0f, max_gx);
            col.i0 = static_cast<std::uint64_t>(std::floor(gx));
            col.i1 = std::min(col.i0 + 1, bw - 1);
            col.fx = tx::clampf(gx - static_cast<float>(col.i0), 0.0f, 1.0f);
        }
    }
    ChunkCursor cursor(chunk_count(h, 16));
    return run_workers(threads, [&] {
        std::uint64_t k = 0;
        while (cursor.take(k)) {
            const std::uint64_t end = std::min<std::uint64_t>(h, (k + 1) * 16);
            for (std::uint64_t y = k * 16; y < end; ++y) {
                const float v = static_cast<float>(y) / fh;
                const std::uint32_t cy = static_cast<std::uint32_t>(y) * HASH_Y;
                // Three separate keys per row give the dither below independent random values;
                // hashing the row first keeps rows from repeating a shifted pattern.
                const std::uint32_t k0 = lowbias32(cy ^ 0x6df3945u), k1 = lowbias32(cy ^ 0x95c8f92au);
                const std::uint32_t k2 = lowbias32(cy ^ 0x82a549fu);
                // Row values of the bloom lookup.
                std::uint64_t j0 = 0, j1 = 0;
                float fy = 0.0f;
                if (bloom) {
                    const float gy = tx::clampf((static_cast<float>(y) + 0.5f) / fb - 0.5f, 0.0f, max_gy);
                    j0 = static_cast<std::uint64_t>(std::floor(gy));
                    j1 = std::min(j0 + 1, bh - 1);
                    fy = tx::clampf(gy - static_cast<float>(j0), 0.0f, 1.0f);
                }
                const float dv = v - 0.5f;
                const float vig_v = 1.6f * dv * dv;
                std::uint8_t* row = out.data() + y * w * 4;
                // The memo is local to the row, so workers never share one. It only saves hashes
                // and does not change the grain.
                GrainMemo grain;
                for (std::uint64_t x = 0; x < w; ++x) {
                    const Column& col = columns[x];
                    Rgb c = image.pixels[y * w + x];
                    if (bloom) {
                        const Rgb top = mix(grid[j0 * bw + col.i0], grid[j0 * bw + col.i1], col.fx);
                        const Rgb bottom = mix(grid[j1 * bw + col.i0], grid[j1 * bw + col.i1], col.fx);
                        c += params.bloom * mix(top, bottom, fy);
                    }
                    const float q = col.vig_u + vig_v;
                    // In a corner q is 0.3 + 0.4 = 0.7 and the power about 0.65, so a vignette of
                    // 0.2 leaves about 0.74 of the light there; the centre keeps all of it.
                    const float vig = 1.0f - 2.0f * params.vignette * std::pow(q, 1.2f);
                    const float gr = 1.0f + grain_noise(col.u, v, &grain);
                    const std::uint32_t cx = col.cx;
                    // Two uniform values minus 1 form a triangular spread of up to params.dither
                    // either way; the third adds up to half a byte step, so smooth gradients show
                    // no bands even when that amplitude is 0.
                    const float d = (hash_unit(k0 ^ cx) + hash_unit(k1 ^ cx) - 1.0f) * params.dither +
                                    (hash_unit(k2 ^ cx) - 0.5f) / 255.0f;
                    const float channels[3] = {c.r, c.g, c.b};
                    for (int i = 0; i < 3; ++i) {
                        float t = channels[i] * gr * vig;
                        // Values from 0.8 up bend towards 1 instead of clipping. The curve meets
                        // the straight part with the same slope, and an input of 1.0 becomes about
                        // 0.926.
                        if (t >= 0.8f) t = 0.8f + 0.2f * (1.0f - fexp(-(t - 0.8f) / 0.2f));
                        if (t <= 0.0f) t = 0.0f;
                        // Adding 0.5 before the cast rounds to the nearest byte. Full white
                        // reaches 255.5, which the clamp brings back to 255; sat also turns NaN
                        // into 0, so the cast stays in range.
                        const float byte = tx::clampf(sat(t + d) * 255.0f + 0.5f, 0.0f, 255.0f);
                        row[x * 4 + static_cast<std::uint64_t>(i)] = static_cast<std::uint8_t>(byte);
                    }
                    row[x * 4 + 3] = 255;
                }
            }
        }
    });
}

}  // namespace tx::paint
