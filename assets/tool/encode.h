// Picture encoders of the asset tool: RGBA pixels (rows top-down, 4 bytes a pixel) to files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace assets {

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

std::vector<std::uint8_t> encode_png(const Picture& p);
// Baseline JFIF at the given quality (1 to 100).
std::vector<std::uint8_t> encode_jpeg(const Picture& p, int quality);
// Lossy WebP: a RIFF container with one VP8 frame.
std::vector<std::uint8_t> encode_webp(const Picture& p, float quality);

// An icon group file: one image per picture, the largest as PNG and the others as 32-bit
// bitmaps with their mask, as Windows reads them.
std::vector<std::uint8_t> encode_ico(std::span<const Picture> sizes);

// Box-filtered reduction to the given size (the source larger in both directions).
Picture downscale(const Picture& p, std::uint32_t width, std::uint32_t height);
// The centred crop of the given proportions, then scaled to width x height.
Picture crop_to(const Picture& p, std::uint32_t width, std::uint32_t height);

// Writes through "<name>.tmp" and a rename; throws on failure.
void write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace assets
