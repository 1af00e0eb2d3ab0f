// The mesh is the contract between a world and the renderer: a flat triangle list of
// premultiplied vertices, rebuilt every frame into storage that keeps its capacity.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/math.h"
#include "base/wide.h"

namespace tx {

// 24 bytes, read by the overlay shader as POSITION (two floats at offset 0) and COLOR
// (four floats at offset 8).
// No default member initialisers: a mesh grows by many thousands of vertices a frame and
// writes each one at once (VertexList::grow), so zero-filling the room first would be wasted
// work. Vertex{} still gives all zeros.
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

// The colour goes in as one block: the drawing makes most of a frame's vertices here.
inline Vertex vertex(float x, float y, Rgba c) {
    Vertex v;
    v.x = x;
    v.y = y;
    static_assert(sizeof(Rgba) == 4 * sizeof(float) && offsetof(Vertex, a) == offsetof(Vertex, r) + 3 * sizeof(float));
    std::memcpy(&v.r, &c, sizeof c);
    return v;
}

// The vertices of a mesh, with the few operations the drawing and the mesh's readers use.
// `grow` is the drawing's way to append: room for n more at the end, left unwritten for the
// caller to fill, a comparison and an addition while the room lasts. A mesh grows by many
// thousands of vertices a frame and writes each one at once, so neither zero-filling the room
// nor a vector's per-element construction may run there: a std::vector whose allocator leaves
// new vertices unwritten, grown by its resize, costs 4.5 % (cindral) to 10 % (dustmere) more
// instructions a week-old frame. New vertices of `resize` are unwritten too. Storage comes
// from operator new and is kept by clear and by a resize that shrinks.
class VertexList {
public:
    using value_type = Vertex;
    using size_type = std::size_t;
    using iterator = Vertex*;
    using const_iterator = const Vertex*;

    VertexList() = default;
    VertexList(const VertexList& o) { append(o); }
    VertexList(VertexList&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), capacity_(std::exchange(o.capacity_, 0)) {}
    VertexList& operator=(const VertexList& o) {
        if (this != &o) {
            clear();
            append(o);
        }
        return *this;
    }
    VertexList& operator=(VertexList&& o) noexcept {
        if (this != &o) {
            release(data_, capacity_);
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
            capacity_ = std::exchange(o.capacity_, 0);
        }
        return *this;
    }
    ~VertexList() { release(data_, capacity_); }

    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    size_type size() const { return size_; }
    size_type capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    Vertex* data() { return data_; }
    const Vertex* data() const { return data_; }
    Vertex& operator[](size_type i) { return data_[i]; }
    const Vertex& operator[](size_type i) const { return data_[i]; }
    Vertex& back() { return data_[size_ - 1]; }
    const Vertex& back() const { return data_[size_ - 1]; }

    // Room for n more vertices at the end, unwritten; the first of them.
    Vertex* grow(size_type n) {
        if (n > capacity_ - size_) reallocate(std::max(size_ + n, 2 * capacity_));
        Vertex* first = data_ + size_;
        size_ += n;
        return first;
    }
    // The vertices copied to the end; they may be this list's own.
    void append(std::span<const Vertex> more) {
        const size_type n = more.size();
        if (n == 0) return;
        if (n > capacity_ - size_) {
            // Copied into the new storage before the old one, where they may lie, goes.
            const size_type capacity = std::max(size_ + n, 2 * capacity_);
            Vertex* p = std::allocator<Vertex>().allocate(capacity);
            if (size_ > 0) std::memcpy(p, data_, size_ * sizeof(Vertex));
            std::memcpy(p + size_, more.data(), n * sizeof(Vertex));
            release(data_, capacity_);
            data_ = p;
            capacity_ = capacity;
        } else {
            std::memcpy(data_ + size_, more.data(), n * sizeof(Vertex));
        }
        size_ += n;
    }
    void clear() { size_ = 0; }
    void reserve(size_type n) {
        if (n > capacity_) reallocate(n);
    }
    void resize(size_type n) {
        if (n > size_) grow(n - size_);
        else size_ = n;
    }

private:
    Vertex* data_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;

    static void release(Vertex* p, size_type capacity) {
        if (p != nullptr) std::allocator<Vertex>().deallocate(p, capacity);
    }
    void reallocate(size_type capacity) {
        Vertex* p = std::allocator<Vertex>().allocate(capacity);
        if (size_ > 0) std::memcpy(p, data_, size_ * sizeof(Vertex));
        release(data_, capacity_);
        data_ = p;
        capacity_ = capacity;
    }
};

// Three vertices a triangle, no index list; winding does not matter. Every routine appends
// whole triangles, so the length stays a multiple of three.
struct Mesh {
    VertexList vertices;

    void clear() { vertices.clear(); }  // keeps the capacity for the next frame
    std::size_t size() const { return vertices.size(); }
    bool empty() const { return vertices.empty(); }
    const Vertex* data() const { return vertices.data(); }

    void push(float x, float y, Rgba c) { *vertices.grow(1) = Vertex{x, y, c.r, c.g, c.b, c.a}; }
    // Room for n more vertices at the end, for the caller to fill; returns the first of them.
    // One size change for a whole shape instead of one per vertex, in the hot drawing loops.
    Vertex* grow(std::size_t n) { return vertices.grow(n); }
    void tri(const Vertex& a, const Vertex& b, const Vertex& c) {
        Vertex* v = vertices.grow(3);
        v[0] = a;
        v[1] = b;
        v[2] = c;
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
    to.vertices.append(std::span<const Vertex>(from.vertices).subspan(start));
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
// push_disc's fill pass written at v (3 x segments vertices, room made by the caller), for a
// shape of several fans that grows the mesh once; returns the vertex after the fan.
Vertex* write_fan(Vertex* v, float cx, float cy, float radius, Rgba centre, Rgba rim, int segments);
// The fan (centre, rim[i], rim[i + 1]) for every i, closed back to rim[0], written at v (3 x
// rim.size() vertices, room made by the caller): a leaf's or a lump's blade, its rim points
// already placed. Returns the vertex after the fan.
Vertex* write_ring_fan(Vertex* v, Vertex centre, std::span<const Vec2> rim, Rgba rim_colour);

// Vertices written four floats at a time, for the kit's hot shape loops: a vertex is its
// position (two floats) and its premultiplied colour (four), so two stores.
// One vertex from lanes 0 and 1 of xy, or from lanes 2 and 3, and the four lanes of colour.
inline void put_vertex(Vertex* at, wide::F4 xy, wide::F4 colour) {
    wide::store_pair(&at->x, xy);
    wide::store(&at->r, colour);
}
inline void put_high_vertex(Vertex* at, wide::F4 xy, wide::F4 colour) {
    wide::store_high_pair(&at->x, xy);
    wide::store(&at->r, colour);
}
// The triangle (middle, from, to): a fan's centre in its colour, two rim points (each in lanes 0
// and 1) in theirs.
inline void put_fan_triangle(Vertex* at, wide::F4 middle, wide::F4 centre, wide::F4 from, wide::F4 to, wide::F4 rim) {
    put_vertex(at, middle, centre);
    put_vertex(at + 1, from, rim);
    put_vertex(at + 2, to, rim);
}
// A fan's next four triangles at v (12 vertices): from the rim point `last` through the four
// points whose x and y are the lanes of x and y, in order. Returns the fourth point, for the
// next four.
inline wide::F4 put_fan_four(Vertex* v, wide::F4 middle, wide::F4 centre, wide::F4 last, wide::F4 x, wide::F4 y,
                             wide::F4 rim) {
    const wide::F4 p1 = wide::interleave_low(x, y), p3 = wide::interleave_high(x, y);
    const wide::F4 p2 = wide::high_pair(p1), p4 = wide::high_pair(p3);
    put_fan_triangle(v, middle, centre, last, p1, rim);
    put_fan_triangle(v + 3, middle, centre, p1, p2, rim);
    put_fan_triangle(v + 6, middle, centre, p2, p3, rim);
    put_fan_triangle(v + 9, middle, centre, p3, p4, rim);
    return p4;
}

// The band's triangles at v (six vertices) from its direction d = (dx, dy) and |d|: the normal
// n = (-dy, dx) / |d|, each end's offset n w / 2, and the corners end + offset and end - offset.
// Both ends are worked out at once, end 0 in lanes 0 and 1, end 1 in lanes 2 and 3. Measured
// against the same band a float at a time: 1.5 % fewer instructions in fernith's week-old frame
// by day, 0.9 % in snowleaf's, within 0.2 % either way in the other worlds'.
inline void write_band(Vertex* v, float x0, float y0, float x1, float y1, float dx, float dy, float len, float w0,
                       float w1, Rgba c0, Rgba c1) {
    using wide::F4;
    const F4 n = wide::set(-dy, dx, -dy, dx) / F4(len);
    const F4 o = (n * wide::set(w0, w0, w1, w1)) * F4(0.5f);
    const F4 p = wide::set(x0, y0, x1, y1);
    const F4 plus = p + o, minus = p - o;
    const F4 a = wide::load(&c0.r), b = wide::load(&c1.r);
    put_vertex(v, plus, a);
    put_vertex(v + 1, minus, a);
    put_high_vertex(v + 2, minus, b);
    put_vertex(v + 3, plus, a);
    put_high_vertex(v + 4, minus, b);
    put_high_vertex(v + 5, plus, b);
}

// Inline, always: the drawing calls the band more than any other shape (thousands of times a
// frame), most often with a constant outline, whose pass the compiler then settles at the call;
// an out-of-line call would cost about as much again as the band in handing over its ten
// arguments.
[[gnu::always_inline]] inline void push_tapered_segment(Mesh& mesh, float outline, float x0, float y0, float x1, float y1, float width0,
                                 float width1, Rgba colour0, Rgba colour1) {
    const bool ink = outline > 0.0f;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
    write_band(mesh.grow(6), x0, y0, x1, y1, dx, dy, len, ink ? width0 + 2.0f * outline : width0,
               ink ? width1 + 2.0f * outline : width1, ink ? OUTLINE_INK : colour0, ink ? OUTLINE_INK : colour1);
}

// A band of constant width is the tapered band with equal ends.
[[gnu::always_inline]] inline void push_segment(Mesh& mesh, float outline, float x0, float y0, float x1, float y1, float width,
                                               Rgba colour) {
    push_tapered_segment(mesh, outline, x0, y0, x1, y1, width, width, colour, colour);
}

// A band drawn twice at once, for shapes inked and filled in two meshes: the same triangles as
// push_tapered_segment(ink, outline, ...) and then push_tapered_segment(fill, 0, ...), its
// direction worked out once.
// The same, written at two places the caller has made room at (six vertices each).
inline void write_band_twice(Vertex* ink, Vertex* fill, float outline, float x0, float y0, float x1, float y1,
                             float width0, float width1, Rgba colour0, Rgba colour1) {
    const bool inked = outline > 0.0f;
    const float dx = x1 - x0, dy = y1 - y0;
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
    write_band(ink, x0, y0, x1, y1, dx, dy, len, inked ? width0 + 2.0f * outline : width0,
               inked ? width1 + 2.0f * outline : width1, inked ? OUTLINE_INK : colour0, inked ? OUTLINE_INK : colour1);
    write_band(fill, x0, y0, x1, y1, dx, dy, len, width0, width1, colour0, colour1);
}
inline void push_tapered_segment_twice(Mesh& ink, Mesh& fill, float outline, float x0, float y0, float x1, float y1,
                                       float width0, float width1, Rgba colour0, Rgba colour1) {
    Vertex* a = ink.grow(6);
    write_band_twice(a, fill.grow(6), outline, x0, y0, x1, y1, width0, width1, colour0, colour1);
}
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
