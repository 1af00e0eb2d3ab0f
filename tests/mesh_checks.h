// Checks the drawing tests make of a mesh: sound triangles, equal vertex runs, mirror images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "base/mesh.h"

namespace mesh_checks {

// Whole triangles, finite positions, alpha within [0, 1] and colour channels within
// [0, max_channel] (a glow may carry channels above its alpha, a lit present above 1).
inline void expect_sound(const tx::Mesh& m, const char* what, float max_channel = 1.0f) {
    ASSERT_EQ(m.size() % 3, 0u) << what;
    for (const tx::Vertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << what;
        ASSERT_TRUE(v.a >= 0.0f && v.a <= 1.0f) << what << ": alpha " << v.a;
        for (const float c : {v.r, v.g, v.b}) ASSERT_TRUE(c >= 0.0f && c <= max_channel) << what << ": " << c;
    }
}

inline bool same_vertices(std::span<const tx::Vertex> a, std::span<const tx::Vertex> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const tx::Vertex &p = a[i], &q = b[i];
        if (p.x != q.x || p.y != q.y || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
    return true;
}
inline bool same_vertices(const tx::Mesh& a, const tx::Mesh& b) { return same_vertices(a.vertices, b.vertices); }

// Whether a and b have the same corner points with their colours, b mirrored about x = cx
// (to 1e-3 DIP): points and colours, not triangles, since a mirrored band is cut along its
// other diagonal and so repeats other corners.
inline bool mirror_images(const tx::Mesh& a, const tx::Mesh& b, float cx) {
    if (a.size() != b.size()) return false;
    auto near = [](float p, float q, float eps) { return std::fabs(p - q) <= eps; };
    auto covered = [&](const tx::Mesh& from, const tx::Mesh& in) {
        for (const tx::Vertex& p : from.vertices) {
            const bool found = std::any_of(in.vertices.begin(), in.vertices.end(), [&](const tx::Vertex& q) {
                return near(2.0f * cx - p.x, q.x, 1e-3f) && near(p.y, q.y, 1e-3f) && near(p.r, q.r, 1e-6f) &&
                       near(p.g, q.g, 1e-6f) && near(p.b, q.b, 1e-6f) && near(p.a, q.a, 1e-6f);
            });
            if (!found) return false;
        }
        return true;
    };
    return covered(a, b) && covered(b, a);
}

}  // namespace mesh_checks
