// Stand-ins for the town's figures until their drawings land: a marked box (magenta, crossed)
// of each figure's size at its place, so the frame can be built and looked at. The real
// drawings replace this file.
#include <algorithm>
#include <cmath>

#include "worlds/dustmere/figures.h"

namespace dustmere {
namespace {

constexpr Rgba MARK{0.85f, 0.2f, 0.75f, 1.0f};
constexpr Rgba CROSS{0.2f, 0.05f, 0.2f, 1.0f};

// The box (u0, v0) .. (u1, v1) of figure units (y down), x mirrored by the facing, and its
// two diagonals, faded to the opacity.
void marked_box(Mesh& m, float outline, float x, float y, float facing, float scale, float u0, float v0, float u1,
                float v1, float opacity) {
    auto at = [&](float u, float v) { return Vec2{x + u * facing * scale, y + v * scale}; };
    const Rgba fill = times(clamp01(opacity) * 0.7f, MARK), line = times(clamp01(opacity), CROSS);
    const Vec2 a = at(u0, v0), b = at(u1, v0), c = at(u1, v1), d = at(u0, v1);
    quad(m, outline, a, b, c, d, fill, fill, fill, fill);
    const float w = std::max(1.0f, 1.5f * scale);
    tx::push_segment(m, outline, a.x, a.y, c.x, c.y, w, line);
    tx::push_segment(m, outline, b.x, b.y, d.x, d.y, w, line);
    // The facing: a notch at the front edge near the top.
    const Vec2 f = at(u1 + 4.0f, v0 + 0.2f * (v1 - v0));
    tx::push_disc(m, outline, f.x, f.y, 2.5f * scale, line, line, 6);
}

}  // namespace

FlyingHatPoint FlyingHatPoint::at(float x, float y, float angle, float scale) {
    FlyingHatPoint p;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.scale = scale;
    p.c = std::cos(angle);
    p.s = std::sin(angle);
    return p;
}

void draw_person(Pen& pen, float x, float y, float facing, float scale, const PersonPose& pose, std::uint8_t,
                 const SceneLight&, float opacity) {
    const float top = pose.sit > 0.5f ? -58.0f : -69.0f;
    marked_box(pen.mesh, pen.outline, x, y, facing, scale, -7.0f, top, 7.0f, pose.sit > 0.5f ? -20.0f : 0.0f, opacity);
}

void draw_person_front(Mesh& mesh, float outline, float x, float y, float scale, const PersonPose&, std::uint8_t,
                       float, float, float opacity) {
    marked_box(mesh, outline, x, y, 1.0f, scale, -9.0f, -69.0f, 9.0f, 0.0f, opacity);
}

void draw_hat(Mesh& mesh, float outline, std::uint8_t, PointMap point, const PersonPalette&, float, float, float) {
    const Vec2 a = point(-9.0f, -8.0f), b = point(9.0f, -8.0f), c = point(9.0f, 2.0f), d = point(-9.0f, 2.0f);
    quad(mesh, outline, a, b, c, d, MARK, MARK, MARK, MARK);
}

Vec2 draw_horse(Mesh& mesh, float outline, float x, float y, float facing, float scale, const HorsePose&,
                const HorseCoat&, Tack, float, float) {
    marked_box(mesh, outline, x, y, facing, scale, -40.0f, -80.0f, 36.0f, 0.0f, 1.0f);
    return {x - facing * scale, y - 60.0f * scale};
}

void draw_bison(Mesh& mesh, float outline, float x, float y, float facing, float scale, float, float, double, float,
                float, float) {
    marked_box(mesh, outline, x, y, facing, scale, -41.0f, -67.0f, 57.0f, 0.0f, 1.0f);
}

}  // namespace dustmere
