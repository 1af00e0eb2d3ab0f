// What the dustmere drawing tests check of any mesh.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/mesh.h"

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

}  // namespace dustmere_draw_test
