// What the dustmere drawing tests check of any mesh.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/mesh.h"
#include "sim/picture.h"
#include "sim/raster.h"

namespace dustmere_draw_test {

// Whole triangles, finite positions, premultiplied colours with an opacity in 0..1 (colour
// channels may pass their opacity: such a vertex adds light).
inline void expect_sound(const tx::Mesh& m, const std::string& what) {
    ASSERT_EQ(m.size() % 3, 0u) << what;
    for (const tx::Vertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        ASSERT_TRUE(v.a >= 0.0f && v.a <= 1.0f) << what << " alpha " << v.a;
        ASSERT_TRUE(v.r >= 0.0f && v.g >= 0.0f && v.b >= 0.0f && std::isfinite(v.r + v.g + v.b)) << what;
    }
}

// The mesh over a backdrop: the DIPs from (x0, y0) on, `zoom` pixels to a DIP, w x h pixels.
inline sim::Image picture(const tx::Mesh& m, float x0, float y0, int w, int h, float zoom, sim::Colour backdrop) {
    tx::Mesh moved = m;
    if (x0 != 0.0f || y0 != 0.0f)
        for (tx::Vertex& v : moved.vertices) {
            v.x -= x0;
            v.y -= y0;
        }
    sim::Image image;
    image.reset(w, h, backdrop);
    sim::composite_premultiplied(image, 0, 0, w, h, sim::rasterize_rgba8(moved.vertices, w, h, zoom));
    return image;
}

}  // namespace dustmere_draw_test
