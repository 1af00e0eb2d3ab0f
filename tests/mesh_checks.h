// What the drawing tests of every world ask of a mesh: whole triangles of finite, sane
// vertices; vertices compared exactly or by colour; a mesh that is another's mirror image.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "base/mesh.h"

namespace mesh_checks {

using tx::Mesh;
using tx::Rgba;
using tx::Vertex;

inline std::size_t tris(const Mesh& m) { return m.size() / 3; }

// Whole triangles, finite positions, opacities in [0, 1] and colour components in
// [0, brightest] (a glow or a lit shade may add light beyond 1).
inline void expect_sound(const Mesh& m, const char* what, float brightest = 1.0f) {
    ASSERT_EQ(m.size() % 3, 0u) << what;
    for (const Vertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        ASSERT_TRUE(v.a >= 0.0f && v.a <= 1.0f) << what << ": alpha " << v.a;
        for (const float c : {v.r, v.g, v.b}) ASSERT_TRUE(c >= 0.0f && c <= brightest) << what << ": " << c;
    }
}

inline bool near(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }
inline bool same_colour(const Vertex& v, Rgba c, float eps = 1e-5f) {
    return near(v.r, c.r, eps) && near(v.g, c.g, eps) && near(v.b, c.b, eps) && near(v.a, c.a, eps);
}
inline std::size_t count_colour(const Mesh& m, Rgba c, float eps = 1e-5f) {
    return static_cast<std::size_t>(
        std::count_if(m.vertices.begin(), m.vertices.end(), [&](const Vertex& v) { return same_colour(v, c, eps); }));
}
// Every vertex equal, bit for bit, in the same order.
inline bool same_vertices(std::span<const Vertex> a, std::span<const Vertex> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Vertex &p = a[i], &q = b[i];
        if (p.x != q.x || p.y != q.y || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
    return true;
}
inline bool same_vertices(const Mesh& a, const Mesh& b) { return same_vertices(a.vertices, b.vertices); }

// Whether a and b have the same corner points with their colours, b mirrored about x = cx
// (to 1e-3 DIP): points and colours, not triangles, since a mirrored band is cut along its
// other diagonal and so repeats other corners.
inline bool mirror_images(const Mesh& a, const Mesh& b, float cx) {
    if (a.size() != b.size()) return false;
    auto covered = [&](const Mesh& from, const Mesh& in) {
        return std::all_of(from.vertices.begin(), from.vertices.end(), [&](const Vertex& p) {
            return std::any_of(in.vertices.begin(), in.vertices.end(), [&](const Vertex& q) {
                return near(2.0f * cx - p.x, q.x, 1e-3f) && near(p.y, q.y, 1e-3f) &&
                       same_colour(q, {p.r, p.g, p.b, p.a}, 1e-6f);
            });
        });
    };
    return covered(a, b) && covered(b, a);
}

}  // namespace mesh_checks
