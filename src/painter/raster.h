// Decorations drawn as triangles over the shaded picture: the painter's fan primitives and
// the rasteriser that composites a mesh with four samples per pixel, in mesh order, on bands
// of 32 rows. Mesh positions are in scene units (multiples of the picture height).
#pragma once

#include <cstdint>
#include <span>

#include "base/mesh.h"
#include "painter/pipeline.h"

namespace tx::paint {

// A fan of `segments` triangles from the centre (centre colour) to the rim (rim colour);
// colours premultiplied. Zero or fewer segments append nothing.
void push_radial_disc(Mesh& mesh, float x, float y, float radius, Rgba centre, Rgba rim, int segments);

// A soft glow: a bright core out to 0.42 radius at 0.38 of the colour, then a ring fading to
// transparent at the radius.
void push_glow_disc(Mesh& mesh, float x, float y, float radius, Rgba colour);

// Like push_radial_disc with the rim on an ellipse of radii rx, ry turned by angle.
void push_radial_ellipse(Mesh& mesh, float x, float y, float rx, float ry, float angle, Rgba centre, Rgba rim,
                         int segments);

// Composites the whole triangles of `vertices` into the image (over, premultiplied), four
// samples per pixel. Returns false when a band worker failed (the picture is then partial).
bool rasterize(FloatImage& image, std::span<const Vertex> vertices, unsigned threads);

}  // namespace tx::paint
