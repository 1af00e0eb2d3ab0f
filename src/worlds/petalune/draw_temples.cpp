// The scenery on the ground line besides the tree: the pagoda, the torii gate, the stone
// lantern and the temple bell, and the curved roof the pagoda and the lantern share. Sizes are
// multiples of the grow-in scale s unless a comment says otherwise.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {
namespace {

// Daytime colours, not premultiplied. The functions below pass each one through Palette, so night
// shading and opacity are applied at the point of use and not here.
constexpr Colour VERMILION{0.93f, 0.28f, 0.14f};
constexpr Colour RED{0.8f, 0.16f, 0.1f};
constexpr Colour DARK_RED{0.5f, 0.08f, 0.07f};
constexpr Colour NEAR_BLACK{0.1f, 0.08f, 0.09f};
constexpr Colour STONE{0.66f, 0.64f, 0.62f};
constexpr Colour ROOF_TILE{0.24f, 0.3f, 0.34f};
constexpr Colour ROOF_EDGE{0.52f, 0.62f, 0.66f};
constexpr Colour CREAM_LOW{0.97f, 0.93f, 0.84f};
constexpr Colour CREAM_HIGH{1.0f, 0.97f, 0.9f};
constexpr Colour GOLD{0.98f, 0.78f, 0.28f};
constexpr Colour LANTERN_DARK{0.44f, 0.44f, 0.46f};
constexpr Colour LANTERN_LIGHT{0.7f, 0.69f, 0.66f};
constexpr Colour MOSS{0.36f, 0.55f, 0.28f};
constexpr Colour WOOD_DARK{0.3f, 0.19f, 0.12f};
constexpr Colour WOOD_LIGHT{0.58f, 0.4f, 0.26f};
constexpr Colour BRASS{0.88f, 0.74f, 0.42f};
constexpr Colour GONG_CREAM{0.97f, 0.94f, 0.86f};
constexpr Colour GONG_RED{0.84f, 0.14f, 0.12f};

// Both shadows are already premultiplied: divided by their opacities, 0.18 and 0.16, they give the
// same colour (0.08, 0.04, 0.06). A new opacity therefore needs all four numbers scaled together.
// They bypass Palette, so night does not change them.
constexpr Rgba PAGODA_SHADOW{0.0144f, 0.0072f, 0.0108f, 0.18f};
constexpr Rgba SMALL_SHADOW{0.0128f, 0.0064f, 0.0096f, 0.16f};

// The palette's colours, night-shaded, at an opacity.
struct Palette {
    float night;
    // Gives the colour still unmultiplied, as draw_curved_roof needs it: the roof shades and
    // premultiplies its colours itself. Shapes that take an Rgba get theirs from at().
    Colour operator()(Colour c) const { return night_shade(c, night); }
    Rgba at(Colour c, float a = 1.0f) const { return premul(night_shade(c, night), a); }
};

// A quad standing on the line y0 up to y1, its lower edge x0 ± half0 and its upper x1 ± half1.
void upright_quad(Mesh& m, float outline, float cx, float y0, float half0, float y1, float half1, Rgba bl, Rgba br,
                  Rgba tr, Rgba tl) {
    // Corners run lower left, lower right, upper right, upper left, and the four colours follow
    // that order. Screen y grows downward, so a standing shape has y1 smaller than y0.
    push_quad(m, outline, {cx - half0, y0}, bl, {cx + half0, y0}, br, {cx + half1, y1}, tr, {cx - half1, y1}, tl);
}
// One colour for each horizontal edge, which gives a purely vertical gradient. The longer form is
// for shading that also runs from side to side.
void upright_quad(Mesh& m, float outline, float cx, float y0, float half0, float y1, float half1, Rgba low, Rgba high) {
    upright_quad(m, outline, cx, y0, half0, y1, half1, low, low, high, high);
}

void small_disc(Mesh& m, float outline, float x, float y, float r, Rgba c) {
    tx::push_disc(m, outline, x, y, r, c, c, tx::disc_segments(r));
}

}  // namespace

// y is the eave line and the ridge lies at y - rise. The lift of the tips, the sag of the eave and
// the line widths are fixed lengths, so only half_span and rise carry the caller's scale.
void draw_curved_roof(Mesh& m, float outline, float cx, float y, float half_span, float rise, Colour fill, Colour edge,
                      Colour band) {
    // The outline, tip to tip: the left half up to the ridge, then its mirror image.
    std::array<Vec2, 19> points;
    // The tip is lifted 3 above the eave line, while the next point, at 0.86 of the span, dips 1.2
    // below it. That makes the upturned corner.
    points[0] = {cx - half_span, y - 3.0f};
    for (int k = 0; k <= 8; ++k) {
        const float f = static_cast<float>(k) / 8.0f;
        // The power 1.35 keeps the slope shallow at the eave and steeper near the ridge. With rise
        // 11, halfway up (f = 0.5) gives about 3.6 above y, where a straight slope would give 4.9.
        // At f = 1 the terms cancel to y - rise exactly.
        points[1 + k] = {cx - 0.86f * half_span + f * (0.86f * half_span), y + 1.2f - std::pow(f, 1.35f) * (rise + 1.2f)};
    }
    // Points 8 down to 0 are reflected about cx into 10 to 18. Point 9, the ridge, lies on the
    // axis and is not repeated.
    for (int k = 0; k < 9; ++k) points[10 + k] = {2.0f * cx - points[8 - k].x, points[8 - k].y};

    const float fa = tx::clamp01(fill.a);
    const tx::Vertex centre = tx::vertex(cx, y - 0.35f * rise, premul(shaded(fill, 1.18f), fa));
    const Rgba rim = premul(fill, fa);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The index wraps to 0 after point 18, so the last triangle closes the fan from the right
        // tip back to the left one.
        const Vec2 a = points[i], b = points[i + 1 < points.size() ? i + 1 : 0];
        tx::push_triangle(m, outline, centre, tx::vertex(a.x, a.y, rim), tx::vertex(b.x, b.y, rim));
    }

    // The eave band along the lower edge, then its return from the right tip: the band's form
    // has always been this one-sided.
    const float ba = tx::clamp01(band.a);
    const Rgba low = premul(band, ba), high = premul(shaded(band, 0.8f), ba);
    auto band_along = [&](std::span<const Vec2> line) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Vec2 a = line[i - 1], b = line[i];
            // Each piece stands 2.2 upward from the line given, so the line itself is the band's
            // lower edge.
            push_quad(m, outline, a, low, b, low, {b.x, b.y - 2.2f}, high, {a.x, a.y - 2.2f}, high);
        }
    };
    // The outer two points on each side repeat the fill's tip and dip, so the band stays joined to
    // the roof's corners. Change them together with the outline above.
    const Vec2 eave[5] = {{cx - half_span, y - 3.0f}, {cx - 0.86f * half_span, y + 1.2f}, {cx, y + 2.4f},
                          {cx + 0.86f * half_span, y + 1.2f}, {cx + half_span, y - 3.0f}};
    band_along(eave);
    const Vec2 back[3] = {{cx + half_span, y - 3.0f}, {cx + 0.9f * half_span, y + 0.2f}, {cx, y + 0.6f}};
    band_along(back);

    const float lit = tx::clamp01(0.9f * edge.a);
    const Rgba slope = premul(edge, lit);
    // Nine segments join points 0 to 9, so only the left slope gets the light edge, at 0.9 of its
    // opacity. The short ridge cap afterwards has the full opacity.
    for (int i = 0; i < 9; ++i)
        tx::push_segment(m, outline, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, 1.1f, slope);
    tx::push_segment(m, outline, cx - 0.1f * half_span, y - rise, cx + 0.1f * half_span, y - rise, 1.8f,
                     premul(edge, tx::clamp01(edge.a)));
}

void draw_pagoda(Mesh& m, float outline, float x, float y, float s, float night, double t) {
    const Palette P{night};
    // How far the windows are lit: 0 up to night 0.2, rising to 1 at night 0.7.
    const float v = tx::clamp01(2.0f * (night - 0.2f));
    tx::push_ellipse(m, outline, x + 3.0f, y - 1.0f, 40.0f * s, 4.0f * s, 0.0f, PAGODA_SHADOW, 18);
    upright_quad(m, outline, x, y, 36.0f * s, y - 6.0f * s, 32.0f * s, P.at(STONE), P.at(shaded(STONE, 1.1f)));

    // The floor line of the storey being drawn. Each pass moves it up, and after the loop it is
    // where the spire stands.
    float u = y - 6.0f * s;
    const float w = 1.0f - v;
    // Blends from a dark pane (0.18, 0.1, 0.1) when v is 0 to a warm one (1, 0.78, 0.38) when v is
    // 1. It is used as it is, because night shading would dim the lit window.
    const Rgba window{1.0f - 0.82f * w, 0.78f - 0.68f * w, 0.38f - 0.28f * w, 1.0f};
    const float g = std::min(1.0f, 0.32f * v);
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        const float H = fi / 4.0f;
        // Half the roof's inner span, half the wall's width and the wall's height. From the bottom
        // storey to the top one the span goes from 27 to 13.5 and the height from 13 to 10.5,
        // times s.
        const float I = (27.0f - 13.5f * H) * s, B = 0.74f * I, h = (13.0f - 2.5f * H) * s;
        const float e = u - h;
        upright_quad(m, outline, x, u, B, e, B, P.at(DARK_RED), P.at(RED));
        upright_quad(m, outline, x, u, 0.55f * B, u - 0.9f * h, 0.55f * B, P.at(CREAM_LOW), P.at(CREAM_HIGH));
        tx::push_segment(m, outline, x - B, u, x - B, e, 2.0f * s, P.at(VERMILION));
        tx::push_segment(m, outline, x + B, u, x + B, e, 2.0f * s, P.at(VERMILION));
        tx::push_segment(m, outline, x, u, x, u - 0.9f * h, s, P.at(DARK_RED, 0.9f));
        // Drawn after the middle post, so the pane covers the post's centre and leaves its ends
        // showing.
        upright_quad(m, outline, x, u - 0.25f * h, 0.28f * B, u - 0.75f * h, 0.28f * B, window, window);
        if (v > 0.05f)
            tx::push_disc(m, outline, x, u - 0.5f * h, 12.0f * s, Rgba{g, 0.72f * g, 0.3f * g, 0.55f * g}, CLEAR, 24);
        const float rise = (11.0f - 0.5f * fi) * s;
        // The roof's eave line is 2.5 s below the wall's top, so the overlap hides the join.
        draw_curved_roof(m, outline, x, e + 2.5f * s, I + 7.0f * s, rise, P(ROOF_TILE), P(ROOF_EDGE), P(DARK_RED));
        // A wind bell at each roof tip, its string swinging (0.7 wide whatever the scale).
        const Rgba gold = P.at(GOLD);
        for (const float side : {-1.0f, 1.0f}) {
            const float bx = x + side * (I + 6.0f * s);
            // The phase offset fi + side keeps the two bells of a storey from swinging in step.
            const float end = bx + 0.8f * std::sin(phase(2.0, t, fi + side));
            tx::push_segment(m, outline, bx, e - 0.5f * s, end, e + 4.0f * s, 0.7f, gold);
            small_disc(m, outline, end, e + 4.6f * s, 1.1f * s, gold);
        }
        // The next floor starts 0.22 of the rise below this ridge, and its wall, drawn later,
        // covers the ridge. For the first storey at s = 1: floor y - 6, wall top y - 19, eave y -
        // 16.5, rise 11, next floor y - 25.08.
        u = e + 2.5f * s - 0.78f * rise;
    }

    // The mast's foot is sunk a further s into the top roof, so no gap shows beneath it.
    const float foot = u + s, top = foot - 22.0f * s;
    const Rgba gold = P.at(GOLD), ring = P.at(shaded(GOLD, 1.05f));
    tx::push_segment(m, outline, x, foot, x, top, 1.8f * s, gold);
    static constexpr float RING_UP[5] = {5.0f, 8.4f, 11.8f, 15.2f, 18.6f};
    static constexpr float RING_RX[5] = {5.0f, 4.4f, 3.8f, 3.2f, 2.6f};
    for (int k = 0; k < 5; ++k)
        tx::push_ellipse(m, outline, x, foot - RING_UP[k] * s, RING_RX[k] * s, 1.3f * s, 0.0f, ring, 10);
    tx::push_triangle(m, outline, tx::vertex(x - 1.8f * s, top, gold), tx::vertex(x + 1.8f * s, top, gold),
                      tx::vertex(x, top - 6.0f * s, gold));
}

void draw_torii_gate(Mesh& m, float outline, float x, float y, float s, float night) {
    const Palette P{night};
    tx::push_ellipse(m, outline, x + 3.0f, y - 1.0f, 38.0f * s, 3.4f * s, 0.0f, SMALL_SHADOW, 16);
    const Rgba red = P.at(RED), dark = P.at(DARK_RED), black = P.at(NEAR_BLACK);
    // k = 1 is the left pillar and k = -1 the right one. Multiplying the highlight's offset by k
    // turns it toward the gate's middle on both.
    for (const float k : {1.0f, -1.0f}) {
        const float p = x - k * 22.0f * s;
        // Red on the left corners and dark on the right ones: both pillars are lit from the same
        // side, not mirrored.
        upright_quad(m, outline, p, y, 3.8f * s, y - 60.0f * s, 3.0f * s, red, dark, dark, red);
        // The highlight runs up the pillar's inner side.
        tx::push_segment(m, outline, p + 1.6f * s * k, y - 4.0f * s, p + 1.2f * s * k, y - 58.0f * s, 1.3f * s,
                         P.at(VERMILION, 0.9f));
        // The black footing reaches y - 6 s and comes after the highlight, which starts at y - 4
        // s, so it covers the highlight's lower end.
        upright_quad(m, outline, p, y, 4.4f * s, y - 6.0f * s, 4.1f * s, black, black);
    }
    tx::push_segment(m, outline, x - 29.0f * s, y - 44.0f * s, x + 29.0f * s, y - 44.0f * s, 4.6f * s, red);
    tx::push_segment(m, outline, x - 29.0f * s, y - 45.5f * s, x + 29.0f * s, y - 45.5f * s, 1.2f * s,
                     P.at(VERMILION, 0.8f));
    upright_quad(m, outline, x, y - 45.0f * s, 3.0f * s, y - 57.0f * s, 3.0f * s, black, black);
    upright_quad(m, outline, x, y - 47.0f * s, 2.0f * s, y - 55.0f * s, 2.0f * s, P.at(VERMILION), P.at(VERMILION));

    // One width for each of the 15 points arch_points returns; the array is refilled for each of
    // the three strokes.
    std::array<float, 15> widths;
    widths.fill(3.4f * s);
    stroke(m, outline, arch_points(x, 33.0f, s, y, 57.5f), widths, red, dark);
    std::array<Vec2, 15> top = arch_points(x, 38.0f, s, y, 62.0f);
    widths.fill(5.0f * s);
    stroke(m, outline, top, widths, P.at(VERMILION), red);
    // Moves the upper beam's own curve up by 2.4 s, so the black cap follows it exactly. The cap
    // is stroked last and lies over the beam's upper edge.
    for (Vec2& p : top) p.y -= 2.4f * s;
    widths.fill(2.6f * s);
    stroke(m, outline, top, widths, black, black);
}

void draw_stone_lantern(Mesh& m, float outline, float x, float y, float s, float night, double t) {
    const Palette P{night};
    // The lantern begins to light at night 0.15 and is full at 0.65, a little before the pagoda's
    // windows.
    const float v = tx::clamp01(2.0f * (night - 0.15f));
    tx::push_ellipse(m, outline, x + 2.0f, y - 0.5f, 14.0f * s, 2.0f * s, 0.0f, SMALL_SHADOW, 12);
    const Rgba dark = P.at(LANTERN_DARK), light = P.at(LANTERN_LIGHT);
    // Base, post, shelf and light box are stacked: each begins at the height where the one before
    // ends (4.5, 15, 18.5), so a changed height must be carried into the next piece.
    upright_quad(m, outline, x, y, 8.0f * s, y - 4.5f * s, 7.0f * s, dark, light);
    upright_quad(m, outline, x, y - 4.5f * s, 2.6f * s, y - 15.0f * s, 2.2f * s, dark, light);
    upright_quad(m, outline, x, y - 15.0f * s, 8.5f * s, y - 18.5f * s, 7.5f * s, dark, light);
    upright_quad(m, outline, x, y - 18.5f * s, 6.0f * s, y - 28.0f * s, 6.0f * s, dark, light);

    // The flicker moves between 0.7 and 1. It scales both the pane's colour and the glow, so the
    // two waver together.
    const float f = 0.85f + 0.15f * std::sin(phase(9.0, t));
    const float z = tx::clamp01(f * v);
    const Rgba window{0.3f + 0.7f * z, 0.28f + 0.5f * z, 0.28f + 0.08f * z, 1.0f};
    upright_quad(m, outline, x, y - 20.5f * s, 3.0f * s, y - 26.0f * s, 3.0f * s, window, window);
    if (v > 0.02f)
        tx::push_disc(m, outline, x, y - 23.0f * s, 24.0f * s, glow(Colour{1.0f, 0.7f, 0.28f, 0.55f}, tx::clamp01(0.4f * v * f)),
                      CLEAR, 24);

    // The eave line is the light box's top, y - 28 s. The roof comes after the glow and so covers
    // the part behind it; its ridge at y - 36.5 s carries the finial.
    draw_curved_roof(m, outline, x, y - 28.0f * s, 11.0f * s, 8.5f * s, P(shaded(LANTERN_DARK, 1.05f)), P(LANTERN_LIGHT),
                     P(shaded(LANTERN_DARK, 0.8f)));
    small_disc(m, outline, x, y - 38.5f * s, 1.9f * s, light);
    tx::push_triangle(m, outline, tx::vertex(x - 1.4f * s, y - 38.5f * s, light), tx::vertex(x + 1.4f * s, y - 38.5f * s, light),
                      tx::vertex(x, y - 42.0f * s, light));
    small_disc(m, outline, x - 5.0f * s, y - 1.2f * s, 1.8f * s, P.at(MOSS, 0.9f));
    small_disc(m, outline, x + 4.0f * s, y - 15.5f * s, 1.5f * s, P.at(MOSS, 0.85f));
}

void draw_temple_bell(Mesh& m, float outline, float x, float y, float s, float night, double t, float bell_glow) {
    const Palette P{night};
    tx::push_ellipse(m, outline, x + 3.0f, y - 0.5f, 14.0f * s, 2.4f * s, 0.0f, SMALL_SHADOW, 12);
    // Taken after the shadow is pushed, so the rocking at the end turns the post and everything on
    // it while the shadow stays on the ground.
    const std::size_t start = m.size();

    const Rgba dark = P.at(WOOD_DARK);
    upright_quad(m, outline, x, y, 5.2f * s, y - 54.0f * s, 4.3f * s, dark, dark, P.at(WOOD_LIGHT),
                 P.at(shaded(WOOD_LIGHT, 1.1f)));
    tx::push_segment(m, outline, x - 2.2f * s, y - 2.0f * s, x - 1.8f * s, y - 52.0f * s, 1.2f * s,
                     P.at(shaded(WOOD_LIGHT, 1.2f), 0.8f));
    tx::push_triangle(m, outline, tx::vertex(x - 4.3f * s, y - 54.0f * s, dark), tx::vertex(x + 4.3f * s, y - 54.0f * s, dark),
                      tx::vertex(x, y - 58.5f * s, dark));
    struct Carving {
        float w, up;
    };
    static constexpr Carving CARVINGS[4] = {{3.4f, 18.0f}, {2.6f, 26.0f}, {3.0f, 40.0f}, {2.2f, 46.0f}};
    const Rgba carved = P.at(WOOD_DARK, 0.7f);
    // The strokes slant by a fixed 2.2 and stop short on the right, at 0.6 of their half-width.
    // The brass bands and the gong are drawn later and cover strokes at their heights, such as the
    // one at 40.
    for (const Carving& c : CARVINGS) {
        const float w = c.w * s, Y = y - c.up * s;
        tx::push_segment(m, outline, x - w, Y - 1.0f, x + 0.6f * w, Y + 1.2f, 0.8f * s, carved);
    }
    const Rgba brass = P.at(BRASS), brass_dim = P.at(shaded(BRASS, 0.8f)), brass_mid = P.at(shaded(BRASS, 0.85f));
    for (const float up : {9.0f, 27.0f, 41.0f}) {
        const float Yb = y - up * s;
        upright_quad(m, outline, x, Yb, 5.0f * s, Yb - 6.0f * s, 4.6f * s, brass, brass_dim, brass, brass_mid);
        tx::push_segment(m, outline, x - 5.0f * s, Yb - 3.0f * s, x + 5.0f * s, Yb - 3.0f * s + 1.0f, 0.6f * s,
                         P.at(WOOD_DARK, 0.5f));
    }
    const float gy = y - 36.0f * s;
    // Four discs, largest first, each covering the middle of the last. What remains visible is
    // rings of cream, red and cream around a red centre; another order would hide the smaller
    // ones.
    tx::push_disc(m, outline, x, gy, 9.0f * s, P.at(GONG_CREAM), P.at(GONG_CREAM), 18);
    tx::push_disc(m, outline, x, gy, 6.6f * s, P.at(GONG_RED), P.at(GONG_RED), 16);
    tx::push_disc(m, outline, x, gy, 4.6f * s, P.at(GONG_CREAM), P.at(GONG_CREAM), 14);
    tx::push_disc(m, outline, x, gy, 2.4f * s, P.at(GONG_RED), P.at(GONG_RED), 10);

    // A struck bell rocks on its foot, fast at first and dying away with the glow.
    const float swing = 0.14f * bell_glow * std::sin(phase(26.0, t));
    // At full glow the swing peaks at 0.14 radians, about 8 degrees. A swing of 0.002 or less is
    // skipped, so a bell at rest, with glow 0, costs no pass over its vertices. The pivot is the
    // foot (x, y).
    if (std::fabs(swing) > 0.002f) tx::turn_tail(m, start, swing, {x, y});
}

}  // namespace petalune
