// The finish stage: bloom, vignette, film grain, a soft highlight shoulder and a dither that
// turn the working picture into RGBA bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "painter/pipeline.h"

namespace tx::paint {

struct FinishParams {
    float bloom = 0.0f;            // strength; 0 or less turns the bloom off
    float bloom_threshold = 0.0f;  // luminance above which a pixel feeds the bloom
    float vignette = 0.0f;         // darkening towards the corners
    float dither = 0.0f;           // amplitude of the triangular dither
};

// Separable Gaussian blur of a bw x bh grid, edges clamped.
std::vector<Rgb> bloom_blur(std::span<const Rgb> grid, std::uint64_t bw, std::uint64_t bh, float sigma,
                            unsigned threads = 1);

// Writes every pixel of out (width x height x 4 bytes, alpha 255). False when a worker failed.
bool finish_image(const FloatImage& image, const FinishParams& params, std::span<std::uint8_t> out, unsigned threads);

}  // namespace tx::paint
