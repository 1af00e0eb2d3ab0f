/*
 * Works out the light of the frame from the hour and the noon timer, and turns shapes into
 * vertices appended to a mesh. The Sketch methods first map their points from art units to DIPs
 * through the Place, then pass them to the tx primitives or to the free fan and quad. Those two
 * have two paths: without an outline they grow the mesh once and fill the slots in place, with one
 * each triangle goes through push_triangle. Both paths must keep the same vertex order.
 */
#include "worlds/dustmere/art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/world.h"

namespace dustmere {

float noon_strength(float x) {
    // Written as a negated test so that NaN ends here too, along with 0 and negative times.
    if (!(x > 0.0f)) return 0.0f;
    // The smaller ramp wins: 25 s left gives 1/3 while swelling, 1.5 s left gives 0.5 while
    // fading. More than 26 s left turns the first ramp negative, which clamps to 0.
    float m = std::min((26.0f - x) / 3.0f, x / 3.0f);
    if (std::isnan(m)) m = x / 3.0f;
    return clamp01(m);
}

FrameLight frame_light(float hour, float noon_timer) {
    float h = std::fmod(hour, 24.0f);
    // fmod keeps the sign of its input, so an hour of -1 stays -1 and becomes 23 here.
    if (h < 0.0f) h += 24.0f;
    const float night = town_night(hour);
    // Distance from 18:00 in units of 1.8 hours, capped at 1, so warmth is 0 before 16:12 and
    // after 19:48. At 17:06 g is 0.5 and the bracket below gives 0.75.
    const float g = std::min(1.0f, std::fabs(h - 18.0f) / 1.8f);
    FrameLight l;
    l.sky.night = night;
    // A NaN hour leaves g at 1 (the minimum keeps its first value): no warmth, full night.
    l.sky.warmth = (1.0f - 0.7f * night) * (1.0f - g * g);
    l.day = 1.0f - night;
    l.glare = l.day * l.sky.warmth * 0.7f + noon_strength(noon_timer);
    return l;
}

Vec2 person_badge_point(float sway, float drop, const BadgeFrame& f) {
    float x = sway * 13.0f / 20.0f + 4.0f;
    float y = drop - 46.0f;
    // The turn about the pivot happens in figure units, before facing mirrors x, so one angle
    // serves both directions.
    if (f.fall > 0.001f) {
        const float c = std::cos(f.fall_angle), s = std::sin(f.fall_angle);
        const float dx = x - f.pivot.x, dy = y - f.pivot.y;
        x = dx * c - dy * s + f.pivot.x;
        y = dy * c + dx * s + f.pivot.y;
    }
    return {x * f.facing * f.scale + f.x, y * f.scale + f.y};
}

void fan(Mesh& m, float outline, Vec2 centre, std::span<const Vec2> rim, Rgba centre_colour, Rgba rim_colour) {
    const std::size_t n = rim.size();
    const Vertex c = tx::vertex(centre.x, centre.y, centre_colour);
    if (!(outline > 0.0f)) {
        // The fill pass, the frame's every fan: the triangles push_triangle would push, written
        // in one go.
        tx::write_ring_fan(m.grow(3 * n), c, rim, rim_colour);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = rim[i], b = rim[i + 1 < n ? i + 1 : 0];
        tx::push_triangle(m, outline, c, tx::vertex(a.x, a.y, rim_colour), tx::vertex(b.x, b.y, rim_colour));
    }
}

void fan(Mesh& m, float outline, const Place& p, Vec2 centre, std::span<const Vec2> rim, Rgba centre_colour,
         Rgba rim_colour) {
    // Every outline of the art is a short fixed list (at most 32 points), placed on the stack.
    std::array<Vec2, 32> placed;
    // Points past the array's size are dropped, and the fan then closes from the 32nd point to the
    // first.
    const std::size_t n = std::min(rim.size(), placed.size());
    for (std::size_t i = 0; i < n; ++i) placed[i] = p.at(rim[i]);
    fan(m, outline, p.at(centre), std::span<const Vec2>(placed.data(), n), centre_colour, rim_colour);
}

void quad(Mesh& m, float outline, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba ca, Rgba cb, Rgba cc, Rgba cd) {
    const Vertex va = tx::vertex(a.x, a.y, ca), vc = tx::vertex(c.x, c.y, cc);
    if (!(outline > 0.0f)) {
        // The fill pass: push_triangle's two triangles written in one go.
        Vertex* v = m.grow(6);
        v[0] = va;
        v[1] = tx::vertex(b.x, b.y, cb);
        v[2] = vc;
        v[3] = va;
        v[4] = vc;
        v[5] = tx::vertex(d.x, d.y, cd);
        return;
    }
    tx::push_triangle(m, outline, va, tx::vertex(b.x, b.y, cb), vc);
    tx::push_triangle(m, outline, va, vc, tx::vertex(d.x, d.y, cd));
}

void Sketch::line(float u0, float v0, float u1, float v1, float w, Rgba c) const {
    const Vec2 a = p.at(u0, v0), b = p.at(u1, v1);
    tx::push_segment(m, o, a.x, a.y, b.x, b.y, w * p.k, c);
}

void Sketch::taper(Vec2 a, Vec2 b, float w0, float w1, Rgba c0, Rgba c1) const {
    const Vec2 s0 = p.at(a), s1 = p.at(b);
    tx::push_tapered_segment(m, o, s0.x, s0.y, s1.x, s1.y, w0 * p.k, w1 * p.k, c0, c1);
}

void Sketch::frame(std::span<const Vec2> corners, float w, Rgba c) const {
    // The modulo joins the last corner to the first; with no corners the loop never reaches it.
    for (std::size_t i = 0; i < corners.size(); ++i) line(corners[i], corners[(i + 1) % corners.size()], w, c);
}

void Sketch::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba ca, Rgba cb, Rgba cc, Rgba cd) const {
    // The namespace must be named, because the member quad hides the free one.
    dustmere::quad(m, o, p.at(a), p.at(b), p.at(c), p.at(d), ca, cb, cc, cd);
}

void Sketch::fan(Vec2 centre, std::span<const Vec2> rim, Rgba cc, Rgba rc) const {
    dustmere::fan(m, o, p, centre, rim, cc, rc);
}

void Sketch::disc(float u, float v, float r, Rgba centre, Rgba rim, int n) const {
    const Vec2 c = p.at(u, v);
    tx::push_disc(m, o, c.x, c.y, r * p.k, centre, rim, n);
}

void Sketch::triangle(Vec2 a, Vec2 b, Vec2 c, Rgba ca, Rgba cb, Rgba cc) const {
    const Vec2 pa = p.at(a), pb = p.at(b), pc = p.at(c);
    tx::push_triangle(m, o, tx::vertex(pa.x, pa.y, ca), tx::vertex(pb.x, pb.y, cb), tx::vertex(pc.x, pc.y, cc));
}

}  // namespace dustmere
