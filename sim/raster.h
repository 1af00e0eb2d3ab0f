// The software rasteriser: draws a mesh the way the overlay's Direct3D 11 pipeline does, so
// that a world's picture can be looked at, tested and compared without a GPU.
//
// What it reproduces of that pipeline:
// - the vertex shader's mapping of DIPs through a viewport of (width / scale, height / scale)
//   DIPs onto the target's pixels, and positions snapped to 1/256 pixel;
// - triangles of either winding, no culling; a trailing vertex or two that make no whole
//   triangle are not drawn;
// - the standard 4-sample pattern, (0.375, 0.125), (0.875, 0.375), (0.125, 0.625),
//   (0.625, 0.875) inside each pixel, with the top-left fill rule, so that two triangles
//   sharing an edge cover each sample once;
// - colour interpolated linearly and evaluated once per pixel at its centre (extrapolated
//   when the centre lies outside the triangle, as a GPU does), clamped to [0, 1];
// - blending source * 1 + destination * (1 - source alpha) per sample into 8-bit unsigned
//   normalised channels, rounded after every triangle, as the B8G8R8A8_UNORM target does;
//   a source with alpha 0 and a colour therefore adds light, saturating at 1;
// - the resolve as the average of the four samples.
// Triangles with a non-finite position are dropped. Triangles that reach far outside the
// target are clipped to a guard band first, which changes nothing inside the target.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/mesh.h"

namespace sim {

inline constexpr int SAMPLES = 4;

// The multisampled drawing target: premultiplied R, G, B, A of 8 bits per sample, transparent
// (all zero) after reset or clear. Channel order is RGBA, unlike the GPU's BGRA.
struct SampleTarget {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> samples;  // [y][x][sample][channel], width * height * 16 bytes
    // Pixels written since the last clear (an empty box when left > right), so that a clear
    // of a mostly empty frame touches only what was drawn.
    int dirty_left = 0, dirty_top = 0, dirty_right = -1, dirty_bottom = -1;

    // Sizes the target (negative sizes count as 0) and makes it transparent.
    void reset(int w, int h);
    void clear();
};

// Draws the triangle list into the target; the target is width x height pixels and the mesh
// is in DIPs of a monitor of that many pixels at the given scale (a scale that is not a
// positive finite number counts as 1).
void draw_mesh(SampleTarget& target, std::span<const tx::Vertex> vertices, float scale);

// The resolved picture, premultiplied RGBA, row-major, width * height * 4 values: bytes
// rounded as the GPU's resolve does, or floats in [0, 1] holding the exact average of the
// four 8-bit samples (for tests that compare with analytic areas).
void resolve_rgba8(const SampleTarget& target, std::vector<std::uint8_t>& out);
void resolve_float(const SampleTarget& target, std::vector<float>& out);
// The resolve of the pixels from (left, top) to (right, bottom) inclusive, which must lie in
// the target, row-major: the part of a mostly empty frame that holds anything is its dirty box.
void resolve_rgba8_box(const SampleTarget& target, int left, int top, int right, int bottom, std::vector<std::uint8_t>& out);

// One call from mesh to picture: a fresh transparent target, the mesh drawn, resolved.
std::vector<std::uint8_t> rasterize_rgba8(std::span<const tx::Vertex> vertices, int width, int height, float scale);
std::vector<float> rasterize_float(std::span<const tx::Vertex> vertices, int width, int height, float scale);

}  // namespace sim
