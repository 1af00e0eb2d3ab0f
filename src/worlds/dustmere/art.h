// The town's drawing vocabulary, shared by the scene and the figures: the pen, the light of
// the hour and its one tint rule, the ribbon and the star, the sheriff's badge point, and the
// small fan and quad shapes the art is written in. Nothing here reads the World record.
//
// Every art routine appends whole triangles of premultiplied colour and keeps no state; an
// outline width above 0 makes a call the ink pass (the frame always passes 0). Colours stated
// as a base (r, g, b) are passed through `tint` before use unless a routine says otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/colour.h"
#include "base/math.h"
#include "base/mesh.h"

namespace dustmere {

using tx::clamp01;
using tx::clampf;
using tx::CLEAR;
using tx::disc_segments;
using tx::fract;
using tx::hash01;
using tx::HALF_PI;
using tx::Mesh;
using tx::PI;
using tx::Rgba;
using tx::TWO_PI;
using tx::Vec2;
using tx::Vertex;

// The mesh being filled and the outline width handed to every primitive.
struct Pen {
    Mesh& mesh;
    float outline = 0.0f;
};

// The light of the frame, computed once from the hour: night 0 (day) .. 1, and the evening
// warmth 0 .. 1 that peaks at 18:00. The figures call it their scene light (its warmth their
// glow).
struct SkyLight {
    float night = 0.0f;
    float warmth = 0.0f;
};
using SceneLight = SkyLight;

// The light and the two scalars the sky and the shadows derive from it.
struct FrameLight {
    SkyLight sky;
    float day = 1.0f;    // 1 - night
    float glare = 0.0f;  // the sun shafts' strength: evening light plus high noon
};

// From the world's hour (any value; taken modulo 24) and the seconds left of high noon.
FrameLight frame_light(float hour, float noon_timer);
// High noon's strength from the seconds left of it (26 when it starts): swells over the first
// 3 s, fades over the last 3 s, 0 when none runs.
float noon_strength(float noon_timer);

// The one colour rule of the scene and the figures: the base colour (alpha included, already
// premultiplied) multiplied lane by lane by the warm tint and the night tint.
inline Rgba tint(Rgba c, float night, float warmth) {
    return Rgba{c.r * (1.0f + 0.12f * warmth) * (1.0f - 0.42f * night),
                c.g * (1.0f - 0.03f * warmth) * (1.0f - 0.33f * night),
                c.b * (1.0f - 0.22f * warmth) * (1.0f - 0.08f * night), c.a};
}
inline Rgba tint(Rgba c, const SkyLight& l) { return tint(c, l.night, l.warmth); }

// k times the red, green and blue of c; alpha kept.
inline constexpr Rgba shade(float k, Rgba c) { return Rgba{k * c.r, k * c.g, k * c.b, c.a}; }
// Every channel of a premultiplied colour times k: the colour faded to k.
inline constexpr Rgba times(float k, Rgba c) { return Rgba{k * c.r, k * c.g, k * c.b, k * c.a}; }
// An opaque colour drawn at opacity a: (a r, a g, a b, a).
inline constexpr Rgba at_alpha(Rgba c, float a) { return Rgba{a * c.r, a * c.g, a * c.b, a}; }
inline constexpr Rgba rgb(float r, float g, float b) { return Rgba{r, g, b, 1.0f}; }
// a + (b - a) t in every channel.
inline constexpr Rgba blend(Rgba a, Rgba b, float t) {
    return Rgba{a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), a.a + t * (b.a - a.a)};
}

// The ribbon along a polyline (full widths per point, side A left of the direction of travel
// on the y-down screen, side B right of it): 6 (n - 1) vertices, nothing for fewer than two
// points. The lists hold at least n entries each (the colours only in the fill pass).
inline void stroke(Mesh& m, float outline, std::span<const Vec2> points, std::span<const float> widths,
                   std::span<const Rgba> side_a, std::span<const Rgba> side_b) {
    tx::push_ribbon(m, outline, points, widths, side_a, {}, side_b, false);
}
// The five-pointed badge star standing on two tips, notches at 0.45 of the radius.
inline void star(Mesh& m, float outline, float cx, float cy, float radius, Rgba centre, Rgba tip) {
    tx::push_star(m, outline, cx, cy, radius, 0.45f, centre, tip);
}

// Where a townsperson's figure stands and how it has fallen, as the badge point needs it.
struct BadgeFrame {
    float x = 0.0f, y = 0.0f;  // the feet, DIPs
    float facing = 1.0f;       // +1 or -1
    float scale = 1.0f;        // DIPs per figure unit
    float fall = 0.0f;         // fall progress, 0 upright
    Vec2 pivot;                // the fall's pivot, figure units
    float fall_angle = 0.0f;   // radians
};
// The centre of the sheriff's badge in DIPs: the chest point moved by the torso's sway and the
// drop of a falling body (figure units), turned with the fall.
Vec2 person_badge_point(float sway, float drop, const BadgeFrame& f);

// --- shapes the art is written in -------------------------------------------------------------

// Maps a point (u, v) of an art routine's own units to DIPs: (x + u k sx, y + v k sy). Props
// (v up) use sy = -1; vehicles mirror u with their direction.
struct Place {
    float x = 0.0f, y = 0.0f;
    float k = 1.0f;    // DIPs per unit; also multiplies widths and radii
    float sx = 1.0f;   // +1 or -1: the direction of u on the screen
    float sy = -1.0f;  // -1 when v points up
    Vec2 at(float u, float v) const { return {x + u * k * sx, y + v * k * sy}; }
    Vec2 at(Vec2 p) const { return at(p.x, p.y); }
};

// A fan from the centre over the rim points, closing on the first: one triangle (centre,
// p_i, p_i+1) a rim point.
void fan(Mesh& m, float outline, Vec2 centre, std::span<const Vec2> rim, Rgba centre_colour, Rgba rim_colour);
// The same over points given in a place's units.
void fan(Mesh& m, float outline, const Place& p, Vec2 centre, std::span<const Vec2> rim, Rgba centre_colour,
         Rgba rim_colour);
// A quad (a, b, c, d) as the triangles (a, b, c) and (a, c, d), each corner its own colour.
void quad(Mesh& m, float outline, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba ca, Rgba cb, Rgba cc, Rgba cd);
// The primitives in a place's units: points through the place, widths and radii times its k.
struct Sketch {
    Mesh& m;
    float o;  // outline width
    Place p;

    void line(float u0, float v0, float u1, float v1, float w, Rgba c) const;
    void line(Vec2 a, Vec2 b, float w, Rgba c) const { line(a.x, a.y, b.x, b.y, w, c); }
    void taper(Vec2 a, Vec2 b, float w0, float w1, Rgba c0, Rgba c1) const;
    // The closed polyline through the corners, one segment an edge.
    void frame(std::span<const Vec2> corners, float w, Rgba c) const;
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba ca, Rgba cb, Rgba cc, Rgba cd) const;
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba colour) const { quad(a, b, c, d, colour, colour, colour, colour); }
    // The box u0..u1 by v_top..v_bottom: the top colour on its upper corners.
    void box(float u0, float u1, float v_top, float v_bottom, Rgba top, Rgba bottom) const {
        quad({u0, v_top}, {u1, v_top}, {u1, v_bottom}, {u0, v_bottom}, top, top, bottom, bottom);
    }
    void fan(Vec2 centre, std::span<const Vec2> rim, Rgba cc, Rgba rc) const;
    void disc(float u, float v, float r, Rgba centre, Rgba rim, int n) const;
    // A soft glow: transparent at its rim, 24 segments.
    void glow(float u, float v, float r, Rgba centre) const { disc(u, v, r, centre, CLEAR, 24); }
    void triangle(Vec2 a, Vec2 b, Vec2 c, Rgba ca, Rgba cb, Rgba cc) const;
};

// A solid disc of the small-disc segment rule.
inline void dot(Mesh& m, float outline, float x, float y, float r, Rgba c) {
    tx::push_disc(m, outline, x, y, r, c, c, disc_segments(r));
}

}  // namespace dustmere
