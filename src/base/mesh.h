// The mesh is the contract between a world and the renderer: a flat triangle list of
// premultiplied vertices, rebuilt every frame into storage that keeps its capacity.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/math.h"

namespace tx {

// 24 bytes, read by the overlay shader as POSITION (two floats at offset 0) and COLOR
// (four floats at offset 8).
// No default member initialisers: a mesh grows by many thousands of vertices a frame and
// writes each one at once, so zero-filling the room first would be wasted work. Vertex{}
// still gives all zeros.
struct Vertex {
    float x;  // DIPs from the monitor's left edge
    float y;  // DIPs from the monitor's top edge, growing downwards
    float r;  // red, premultiplied by a
    float g;  // green, premultiplied by a
    float b;  // blue, premultiplied by a
    float a;  // opacity; a vertex with a == 0 and a colour adds light
};
static_assert(sizeof(Vertex) == 24, "the vertex layout is fixed by the overlay shader");

// A colour as the primitives take it: premultiplied r, g, b and alpha.
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

inline constexpr Rgba OUTLINE_INK{0.18f, 0.11f, 0.08f, 1.0f};

inline Vertex vertex(float x, float y, Rgba c) { return Vertex{x, y, c.r, c.g, c.b, c.a}; }

// Leaves new elements default-initialised (for Vertex: unwritten) when a vector grows by
// resize; everything else behaves as std::allocator.
template <class T>
struct GrowAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = GrowAllocator<U>;
    };
    GrowAllocator() = default;
    template <class U>
    GrowAllocator(const GrowAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Three vertices a triangle, no index list; winding does not matter. Every routine appends
// whole triangles, so the length stays a multiple of three.
struct Mesh {
    std::vector<Vertex, GrowAllocator<Vertex>> vertices;

    void clear() { vertices.clear(); }  // keeps the capacity for the next frame
    std::size_t size() const { return vertices.size(); }
    bool empty() const { return vertices.empty(); }
    const Vertex* data() const { return vertices.data(); }

    void push(float x, float y, Rgba c) { vertices.push_back(Vertex{x, y, c.r, c.g, c.b, c.a}); }
    // Room for n more vertices at the end, for the caller to fill; returns the first of them.
    // One size change for a whole shape instead of one per vertex, in the hot drawing loops.
    Vertex* grow(std::size_t n) {
        const std::size_t old = vertices.size();
        vertices.resize(old + n);
        return vertices.data() + old;
    }
    void tri(const Vertex& a, const Vertex& b, const Vertex& c) {
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
    }
};

// What a drawing routine draws with: the mesh it appends to and the outline width it hands to
// every primitive (above 0 the ink pass, see below).
struct Pen {
    Mesh& mesh;
    float outline = 0.0f;
};

// Moves every vertex from index `start` on out of `from` into the end of `to`, in order: what
// the pointer carries is drawn in its place in the frame and then cut into the lift mesh.
inline void move_tail(Mesh& from, Mesh& to, std::size_t start) {
    if (start >= from.vertices.size()) return;
    to.vertices.insert(to.vertices.end(), from.vertices.begin() + static_cast<std::ptrdiff_t>(start), from.vertices.end());
    from.vertices.resize(start);
}

// Changes every vertex from index `start` on in place by f(Vertex&): a layer drawn at its rest
// pose is then turned, stretched or faded as one piece. The named forms below are the common
// ones; a start at or past the end changes nothing.
template <class F>
void transform_tail(Mesh& mesh, std::size_t start, F f) {
    for (std::size_t i = start; i < mesh.vertices.size(); ++i) f(mesh.vertices[i]);
}
// Turns the tail by `angle` radians about the pivot (positive turns clockwise on the y-down
// screen): x' = px + cos (x - px) - sin (y - py), y' = py + sin (x - px) + cos (y - py).
void turn_tail(Mesh& mesh, std::size_t start, float angle, Vec2 pivot);
// Scales the tail about the pivot: x' = px + (x - px) sx, y' = py + (y - py) sy.
void scale_tail(Mesh& mesh, std::size_t start, Vec2 pivot, float sx, float sy);
// Multiplies all four colour channels of the tail by f, which keeps premultiplied colours
// premultiplied: the layer fades as a whole.
void fade_tail(Mesh& mesh, std::size_t start, float f);

// The five shared shape routines. An outline width above 0 is the ink pass: the shape grows
// by that width and is drawn in OUTLINE_INK (the colour arguments are not read). A width of
// 0 or less, or NaN, is the fill pass at the nominal size in the given colours. Drawing the
// ink pass and then the fill over it leaves an ink border of about that width.
// Angles are radians from +x towards +y (clockwise on screen). Segment counts must be >= 1.
// The rim points of an n-segment fan, cos and sin of i * (2 pi / n) for i = 0..n, computed
// once for every n up to MAX_TABLED_SEGMENTS so that the many small fans of a frame cost no
// trigonometry. Any other n gives an empty table (every entry 0): callers check n first.
inline constexpr int MAX_TABLED_SEGMENTS = 64;
struct CirclePoints {
    float cos[MAX_TABLED_SEGMENTS + 1];
    float sin[MAX_TABLED_SEGMENTS + 1];
};
const CirclePoints& circle_points(int segments);

// The segments of a small disc drawn by its radius alone: 6 under 1.5 DIPs, 10 under 4, else
// 14 (a NaN radius gets 14).
inline int disc_segments(float radius) { return radius < 1.5f ? 6 : (radius < 4.0f ? 10 : 14); }

void push_triangle(Mesh& mesh, float outline, Vertex a, Vertex b, Vertex c);
void push_disc(Mesh& mesh, float outline, float cx, float cy, float radius, Rgba centre, Rgba rim,
               int segments);
void push_segment(Mesh& mesh, float outline, float x0, float y0, float x1, float y1, float width,
                  Rgba colour);
void push_tapered_segment(Mesh& mesh, float outline, float x0, float y0, float x1, float y1,
                          float width0, float width1, Rgba colour0, Rgba colour1);
void push_ellipse(Mesh& mesh, float outline, float cx, float cy, float rx, float ry, float angle,
                  Rgba colour, int segments);

// A five-pointed star as a fan of ten triangles, each through push_triangle with the outline
// width: rim point k (k = 0..9) at -90 + 36 k degrees (point 0 straight up), at the full radius
// for even k and at inner x radius for odd k; the centre vertex in the centre colour, the rim
// vertices in the tip colour.
void push_star(Mesh& mesh, float outline, float cx, float cy, float radius, float inner, Rgba centre, Rgba tip);

// A ribbon along a polyline of at least two points, with a full width at each point and two
// or three columns of colour across it: side A, the centre line when `centre` is given, and
// side B, each one colour a point. At point i the direction d runs from point i-1 to point
// i+1 (the point itself stands in for a missing neighbour), its length raised to at least
// 0.0001; side A lies along the normal (d.y, -d.x) / |d| (above a ribbon drawn left to right),
// or along (-d.y, d.x) / |d| with `flip`. Each stretch between two points is two triangles per
// pair of neighbouring columns: (a[i-1], a[i], b[i]) and (a[i-1], b[i], b[i-1]) for columns a
// and b in that order. An outline above 0 is the ink pass: every half width grows by it and
// every vertex is OUTLINE_INK (the colours are not read and may be empty). Fewer points than
// two, or fewer widths or colours than points in the fill pass, draw nothing.
void push_ribbon(Mesh& mesh, float outline, std::span<const Vec2> points, std::span<const float> widths,
                 std::span<const Rgba> side_a, std::span<const Rgba> centre, std::span<const Rgba> side_b,
                 bool flip);

}  // namespace tx
