#include "base/mesh.h"

#include <algorithm>
#include <cmath>

namespace tx {
namespace {

// The single-precision value of 2 pi that every fan steps by.
constexpr float TWO_PI = 6.2831855f;

bool is_ink_pass(float outline) { return outline > 0.0f; }  // false for NaN too

Vertex at(float x, float y, Rgba c) { return Vertex{x, y, c.r, c.g, c.b, c.a}; }

}  // namespace

void push_triangle(Mesh& mesh, float outline, Vertex a, Vertex b, Vertex c) {
    if (!is_ink_pass(outline)) {
        mesh.vertices.push_back(a);
        mesh.vertices.push_back(b);
        mesh.vertices.push_back(c);
        return;
    }
    const float gx = (a.x + b.x + c.x) / 3.0f;
    const float gy = (a.y + b.y + c.y) / 3.0f;
    // Corners move radially from the centroid, so the ink is thinner along sharp edges.
    for (const Vertex* p : {&a, &b, &c}) {
        const float dx = p->x - gx, dy = p->y - gy;
        const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.001f);
        mesh.push(p->x + outline * dx / len, p->y + outline * dy / len, OUTLINE_INK);
    }
}

void push_disc(Mesh& mesh, float outline, float cx, float cy, float radius, Rgba centre, Rgba rim,
               int segments) {
    const bool ink = is_ink_pass(outline);
    const float r = ink ? radius + outline : radius;
    const Rgba c0 = ink ? OUTLINE_INK : centre;
    const Rgba c1 = ink ? OUTLINE_INK : rim;
    const float step = TWO_PI / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        // Each angle from its index, so the last rim point falls exactly on n * step.
        const float t0 = static_cast<float>(i) * step;
        const float t1 = static_cast<float>(i + 1) * step;
        mesh.push(cx, cy, c0);
        mesh.push(cx + std::cos(t0) * r, cy + std::sin(t0) * r, c1);
        mesh.push(cx + std::cos(t1) * r, cy + std::sin(t1) * r, c1);
    }
}

void push_segment(Mesh& mesh, float outline, float x0, float y0, float x1, float y1, float width,
                  Rgba colour) {
    const bool ink = is_ink_pass(outline);
    const float w = ink ? width + 2.0f * outline : width;
    const Rgba c = ink ? OUTLINE_INK : colour;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
    const float ox = -dy / len * w * 0.5f, oy = dx / len * w * 0.5f;
    mesh.push(x0 + ox, y0 + oy, c);
    mesh.push(x0 - ox, y0 - oy, c);
    mesh.push(x1 - ox, y1 - oy, c);
    mesh.push(x0 + ox, y0 + oy, c);
    mesh.push(x1 - ox, y1 - oy, c);
    mesh.push(x1 + ox, y1 + oy, c);
}

void push_tapered_segment(Mesh& mesh, float outline, float x0, float y0, float x1, float y1,
                          float width0, float width1, Rgba colour0, Rgba colour1) {
    const bool ink = is_ink_pass(outline);
    const float w0 = ink ? width0 + 2.0f * outline : width0;
    const float w1 = ink ? width1 + 2.0f * outline : width1;
    const Rgba c0 = ink ? OUTLINE_INK : colour0;
    const Rgba c1 = ink ? OUTLINE_INK : colour1;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
    const float nx = -dy / len, ny = dx / len;
    const float o0x = nx * w0 * 0.5f, o0y = ny * w0 * 0.5f;
    const float o1x = nx * w1 * 0.5f, o1y = ny * w1 * 0.5f;
    mesh.vertices.push_back(at(x0 + o0x, y0 + o0y, c0));
    mesh.vertices.push_back(at(x0 - o0x, y0 - o0y, c0));
    mesh.vertices.push_back(at(x1 - o1x, y1 - o1y, c1));
    mesh.vertices.push_back(at(x0 + o0x, y0 + o0y, c0));
    mesh.vertices.push_back(at(x1 - o1x, y1 - o1y, c1));
    mesh.vertices.push_back(at(x1 + o1x, y1 + o1y, c1));
}

void push_ellipse(Mesh& mesh, float outline, float cx, float cy, float rx, float ry, float angle,
                  Rgba colour, int segments) {
    const bool ink = is_ink_pass(outline);
    const float ax = ink ? rx + outline : rx;
    const float ay = ink ? ry + outline : ry;
    const Rgba c = ink ? OUTLINE_INK : colour;
    const float s = std::sin(angle), co = std::cos(angle);
    const float step = TWO_PI / static_cast<float>(segments);
    auto point = [&](float theta, float& px, float& py) {
        const float ex = std::cos(theta) * ax, ey = std::sin(theta) * ay;
        px = cx + ex * co - ey * s;
        py = cy + ex * s + ey * co;
    };
    for (int i = 0; i < segments; ++i) {
        float x0, y0, x1, y1;
        point(static_cast<float>(i) * step, x0, y0);
        point(static_cast<float>(i + 1) * step, x1, y1);
        mesh.push(cx, cy, c);
        mesh.push(x0, y0, c);
        mesh.push(x1, y1, c);
    }
}

}  // namespace tx
