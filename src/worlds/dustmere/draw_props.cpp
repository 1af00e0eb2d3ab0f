// The small props of the ground line: cacti, the water trough, the haystack with its
// pitchfork, the cow skull, the boulder and the parked freight wagon. Points (u, v) from the
// prop's foot, v up, in units of its scale c unless a table says otherwise.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

// The prickly pear's pads: centre (u, v) and size in units of c, and the pad's turn.
struct Pad {
    // The angle is in radians; with y down a positive one tips the pad's top to the right, so the
    // left pad has a negative turn and the right one a positive.
    float u, v, size, angle;
};
// Drawn in this order, so the upper pads overlap the lowest. The flower in draw_prickly_pear is
// placed by hand for the last pad's top, near v = 45, and must move if that pad does.
constexpr std::array<Pad, 4> PADS = {{{0, 12, 11, 0}, {-9, 26, 9, -0.5f}, {8, 27, 9.5f, 0.45f}, {1, 38, 7, 0.1f}}};

// Draws trunk, ribs, arms and spines around one lean w, the sideways shift of the trunk's top in
// DIPs. Parts take their share of it by height, which keeps them together as the plant sways.
void draw_saguaro(Mesh& m, float o, float x, float y, float c, float w, float seed, bool big, Rgba G, Rgba spine,
                  const SkyLight& l) {
    const float H = big ? 56.0f : 44.0f;  // the trunk grows in width only
    // Takes DIPs, not units of c, so the callers below multiply by c themselves where a length
    // should scale.
    auto at = [&](float u, float h) { return Vec2{x + u, y - h}; };
    const Rgba light = shade(1.3f, G), dark = shade(0.68f, G), crown = shade(0.95f, light);
    const std::array<Rgba, 4> A = {light, light, light, light}, B = {dark, dark, dark, dark};
    {
        // The middle takes a fifth of the lean and the top the whole, so the trunk bends instead
        // of tilting; the foot stays put.
        const std::array<Vec2, 3> trunk = {at(0, 0), at(0.2f * w, 0.5f * H), at(w, H)};
        const std::array<float, 3> widths = {12.0f * c, 12.5f * c, 9.5f * c};
        stroke(m, o, trunk, widths, A, B);
        const Vec2 top = at(w, H);
        // The radius just exceeds half the trunk's top width, 4.75 c, and so rounds off the flat
        // end.
        tx::push_disc(m, o, top.x, top.y, 4.8f * c, crown, G, 12);
    }
    const Rgba rib = at_alpha(shade(0.8f, dark), 0.7f);
    for (const float u : {-3.4f * c, 0.0f, 3.4f * c}) {
        // The ribs draw together to 0.8 of their spacing at the top, following the narrower trunk.
        const Vec2 a = at(u, 3.0f * c), b = at(0.8f * u + w, H - 2.0f * c);
        tx::push_segment(m, o, a.x, a.y, b.x, b.y, 0.8f * c, rib);
    }
    // The arms: the left at 0.42 of the height, the big one's right at a fixed 16.8 DIPs.
    auto arm = [&](float side, float base, float rise) {
        // base is in DIPs while rise and the sideways reach are in units of c. The tip alone takes
        // a share of the lean, 0.4 of it.
        const std::array<Vec2, 4> pts = {at(0, base), at(side * 12.0f * c, base + 2.0f * c),
                                         at(side * 15.0f * c, base + 8.0f * c),
                                         at(side * 15.0f * c + 0.4f * w, base + rise * c)};
        const std::array<float, 4> widths = {6.5f * c, 6.5f * c, 6.5f * c, 5.8f * c};
        stroke(m, o, pts, widths, A, B);
        tx::push_disc(m, o, pts[3].x, pts[3].y, 3.0f * c, crown, G, 10);
    };
    arm(-1.0f, 0.42f * H, 22.0f);
    if (big) arm(1.0f, 16.8f, 16.0f);
    for (int i = 0; i < 9; ++i) {
        // Spreads the nine spines from the top down to a ninth of the height; the factor 1 - q
        // gives each the lean at its own height.
        const float q = static_cast<float>(i) / 9.0f;
        // The seed fixes the offset, so a spine stays in its place from frame to frame instead of
        // flickering.
        const float r = hash01(12.9898f * seed + 78.233f * static_cast<float>(i));
        const Vec2 a = at((r - 0.5f) * 9.0f * c + (1.0f - q) * w, H - H * q);
        tx::push_segment(m, o, a.x, a.y, a.x + 1.5f * c, a.y - 2.0f * c, 0.4f * c, at_alpha(spine, 0.8f));
    }
    if (big) {
        const Vec2 f = at(w, H + 4.0f * c);
        tx::push_disc(m, o, f.x, f.y, 2.8f * c, tint(rgb(1.0f, 0.55f, 0.66f), l), tint(rgb(0.9f, 0.3f, 0.45f), l), 8);
    }
}

// Draws the pads from PADS with seeded outlines and spines. It takes no lean, so unlike the
// saguaros this cactus stands still.
void draw_prickly_pear(Mesh& m, float o, float x, float y, float c, float seed, Rgba G, Rgba spine, const SkyLight& l) {
    for (std::size_t pm = 0; pm < PADS.size(); ++pm) {
        const Pad& pad = PADS[pm];
        const float fm = static_cast<float>(pm);
        const Vec2 centre{x + pad.u * c, y - pad.v * c};
        const float ca = std::cos(pad.angle), sa = std::sin(pad.angle);
        std::array<Vec2, 14> rim;
        for (int j = 0; j < 14; ++j) {
            const float th = TWO_PI * static_cast<float>(j) / 14.0f;
            // Roughens the outline a little around the pad's size. Adding the pad's index to the
            // seed gives the four pads different edges.
            const float R = (0.9f + 0.12f * hash01(78.233f * static_cast<float>(j) + 12.9898f * (seed + fm))) * pad.size * c;
            // The oval is made 0.78 as wide as it is tall before the turn, so the long axis
            // follows the pad's angle.
            const float lx = 0.78f * R * std::cos(th), ly = R * std::sin(th);
            rim[static_cast<std::size_t>(j)] = {centre.x + lx * ca - ly * sa, centre.y + lx * sa + ly * ca};
        }
        fan(m, o, centre, rim, shade(1.3f, G), shade(0.68f, G));
        for (int k = 0; k < 5; ++k) {
            // The multipliers 7 and 5 and the offset of 3 pick different hash inputs for the two
            // axes, so the spines do not line up on a diagonal.
            const float rx = hash01((7.0f * fm + static_cast<float>(k)) * 78.233f + 12.9898f * seed);
            const float ry = hash01((5.0f * fm + static_cast<float>(k) + 3.0f) * 78.233f + 12.9898f * seed);
            const float px = centre.x + (rx - 0.5f) * pad.size * c * 1.1f;
            const float py = centre.y + (ry - 0.5f) * pad.size * c * 1.3f;
            tx::push_segment(m, o, px, py, px + 1.2f * c, py - 1.8f * c, 0.4f * c, at_alpha(spine, 0.85f));
        }
    }
    tx::push_disc(m, o, x + c, y - 46.0f * c, 2.4f * c, tint(rgb(0.95f, 0.35f, 0.4f), l), tint(rgb(0.7f, 0.18f, 0.28f), l),
                  8);
}

}  // namespace

void draw_cactus(Mesh& m, float outline, float x, float y, float c, std::uint8_t variant, float seed, double time,
                 const SkyLight& light) {
    // Sways by at most 0.6 c. The seed is the phase, so neighbours with different seeds do not
    // move in step.
    const float w = std::sin(tx::clock_angle(0.5 * time) + seed) * 0.6f * c;
    const Rgba G = tint(rgb(0.3f, 0.5f, 0.3f), light), spine = tint(rgb(0.95f, 0.92f, 0.78f), light);
    switch (cactus_kind(variant)) {
        case Cactus::TallSaguaro: draw_saguaro(m, outline, x, y, c, w, seed, true, G, spine, light); break;
        case Cactus::SmallSaguaro: draw_saguaro(m, outline, x, y, c, w, seed, false, G, spine, light); break;
        case Cactus::PricklyPear: draw_prickly_pear(m, outline, x, y, c, seed, G, spine, light); break;
    }
}

void draw_trough(Mesh& m, float outline, float x, float y, float c, const SkyLight& light) {
    // Through this Sketch the points below are in units of c from the foot with v up; Place does
    // the scaling and the flip.
    const Sketch s{m, outline, Place{x, y, c, 1.0f, -1.0f}};
    const Rgba wood = tint(rgb(0.46f, 0.3f, 0.18f), light);
    static constexpr Vec2 BOX[] = {{-26, 14}, {26, 14}, {23, 2}, {-23, 2}};
    s.fan({0, 8}, BOX, shade(1.15f, wood), shade(0.7f, wood));
    const Rgba far_left = tint(rgb(0.42f, 0.62f, 0.78f), light), far_right = tint(rgb(0.48f, 0.68f, 0.82f), light);
    const Rgba near = tint(rgb(0.3f, 0.48f, 0.62f), light);
    // The water is a strip split into two triangles. They agree on the colours at both ends of
    // their shared diagonal, so the shading runs across without a seam.
    s.triangle({-24, 14}, {24, 14}, {23, 12}, far_left, far_right, near);
    s.triangle({-24, 14}, {23, 12}, {-23, 12}, far_left, near, near);
    s.box(-22.0f, -18.0f, 2.0f, 0.0f, shade(0.6f, wood), shade(0.5f, wood));
    s.box(18.0f, 22.0f, 2.0f, 0.0f, shade(0.6f, wood), shade(0.5f, wood));
}

// A jittered mound comes first, then 46 straws scattered over it, and last the pitchfork. The seed
// settles the scatter, so a given stack looks the same in each frame.
void draw_haystack(Mesh& m, float outline, float x, float y, float c, float seed, const SkyLight& light) {
    const Sketch s{m, outline, Place{x, y, c, 1.0f, -1.0f}};
    const Rgba hay = tint(rgb(0.88f, 0.72f, 0.3f), light);
    static constexpr Vec2 MOUND[] = {{-30, 1}, {-27, 9}, {-20, 17}, {-11, 24}, {-2, 27},
                                     {8, 25},  {17, 19}, {25, 11},  {31, 2}};
    std::array<Vec2, 9> rim;
    // rim sets the count, so MOUND must hold at least nine points.
    for (std::size_t i = 0; i < rim.size(); ++i) {
        // Moves a rim point up to one unit sideways and leaves its height, so the silhouette
        // varies but the mound keeps its top.
        const float j = (hash01(12.9898f * seed + 78.233f * static_cast<float>(i)) - 0.5f) * 2.0f;
        rim[i] = {MOUND[i].x + j, MOUND[i].y};
    }
    s.fan({0, 11}, rim, shade(1.15f, hay), shade(0.65f, hay));
    for (int mm = 0; mm < 46; ++mm) {
        // The offsets 20 and 70 keep the two number series apart: r1 uses indices 20 to 65 and r2
        // uses 70 to 115. Above 50 straws they would overlap, and some straws would share numbers.
        const float r1 = hash01((static_cast<float>(mm) + 20.0f) * 78.233f + 12.9898f * seed);
        const float r2 = hash01((static_cast<float>(mm) + 70.0f) * 78.233f + 12.9898f * seed);
        // A half circle over the width: 0 at either edge, 1 in the middle, and 0.87 at r1 = 0.75.
        // The inner max stops a rounding error from reaching the root as a negative.
        const float dome = std::min(1.0f, std::sqrt(std::max(0.0f, 1.0f - (2.0f * r1 - 1.0f) * (2.0f * r1 - 1.0f))));
        const float bx = x + (56.0f * r1 - 28.0f) * c;
        // Places the straw's foot between a quarter and the whole of the mound's height at that
        // spot, so none starts outside the dome.
        const float by = y - 1.0f - 27.0f * c * (0.25f + 0.75f * r2) * dome;
        // Straws on the left lean left and those on the right lean right, with some scatter from
        // r2.
        const float phi = (r1 - 0.5f) * 1.6f + (r2 - 0.5f) * 1.2f - 0.2f;
        const float L = (8.0f * r2 + 7.0f) * c;
        const Rgba straw = times(0.95f, shade(mm % 3 == 0 ? 1.28f : 0.8f, hay));
        tx::push_segment(m, outline, bx, by, bx + L * std::sin(phi), by - 0.8f * L * std::cos(phi), 0.7f * c, straw);
    }
    const Rgba steel = tint(rgb(0.66f, 0.68f, 0.72f), light);
    s.line(22, 4, 14, 46, 1.6f, tint(rgb(0.5f, 0.34f, 0.18f), light));
    // The tines open from 2.4 units apart at the crossbar to 3 at the tips; the bar below spans
    // the same 14 plus and minus 2.4.
    for (const float du : {-2.4f, 0.0f, 2.4f}) s.line(14.0f + du, 46.0f, 13.6f + 1.25f * du, 56.0f, 0.8f, steel);
    s.line(11.6f, 46, 16.4f, 46, 0.9f, steel);
}

void draw_skull(Mesh& m, float outline, float x, float y, float c, const SkyLight& light) {
    const Sketch s{m, outline, Place{x, y, c, 1.0f, -1.0f}};
    const Rgba bone = tint(rgb(0.93f, 0.9f, 0.8f), light), dark = shade(0.62f, bone);
    static constexpr Vec2 SKULL[] = {{-9, 6}, {-7, 12}, {0, 14}, {7, 12}, {9, 6},
                                     {6, 3},  {4, 0},   {-4, 0}, {-6, 3}};
    s.fan({0, 7}, SKULL, shade(1.1f, bone), dark);
    // Not tinted, so the sockets stay equally dark by day and night.
    const Rgba socket = rgb(0.08f, 0.06f, 0.05f);
    for (const float side : {-1.0f, 1.0f}) {
        s.disc(3.2f * side, 8.0f, 1.7f, socket, socket, 8);
        // stroke is handed mesh coordinates, so the horn's points go through s.p.at and its widths
        // are multiplied by c by hand; the Sketch calls around it take plain units.
        const std::array<Vec2, 4> horn = {s.p.at(7.0f * side, 11), s.p.at(14.0f * side, 11), s.p.at(18.0f * side, 15),
                                          s.p.at(19.0f * side, 20)};
        const std::array<float, 4> widths = {3.2f * c, 2.6f * c, 1.8f * c, 0.6f * c};
        const std::array<Rgba, 4> A = {bone, bone, bone, bone}, B = {dark, dark, dark, dark};
        stroke(m, outline, horn, widths, A, B);
    }
    const Rgba nose = at_alpha(dark, 0.8f);
    // The nose is translucent, so its two triangles share an edge without overlapping; an overlap
    // would show as a darker patch.
    s.triangle({-2, 3}, {2, 3}, {1.5f, 0.5f}, nose, nose, nose);
    s.triangle({-2, 3}, {1.5f, 0.5f}, {-1.5f, 0.5f}, nose, nose, nose);
}

void draw_boulder(Mesh& m, float outline, float x, float y, float c, float seed, const SkyLight& light) {
    const Sketch s{m, outline, Place{x, y, c, 1.0f, -1.0f}};
    const Rgba rock = tint(rgb(0.62f, 0.46f, 0.34f), light);
    const float r = hash01(12.9898f * seed + 78.233f);
    // The seed moves the peak alone, between 14 and 18 units up.
    const std::array<Vec2, 6> p = {Vec2{-14, 0}, {-12, 8}, {-5, 14.0f + 4.0f * r}, {4, 12}, {12, 6}, {15, 0}};
    s.fan({0, 6}, p, shade(1.18f, rock), shade(0.7f, rock));
    const Rgba top = times(0.9f, shade(1.35f, rock));
    // The two lit facets start from p[2], so they follow the seeded peak, and they use equal
    // colours at the ends of their common edge.
    s.triangle(p[2], p[3], {4, 4}, top, times(0.9f, shade(1.2f, rock)), times(0.9f, rock));
    s.triangle(p[2], {4, 4}, {-5, 5}, top, times(0.9f, rock), times(0.9f, shade(1.1f, rock)));
}

// Built from the ground up: shadow, pole, bed, seat, load, and the wheels last so that they cover
// the bed's side. The seed picks the sacks' heights and the kind of load.
void draw_wagon(Mesh& m, float outline, float x, float y, float s_pop, float seed, const SkyLight& light) {
    const float k = 0.64584f * s_pop;
    const Sketch s{m, outline, Place{x, y, k, 1.0f, -1.0f}};
    const Rgba D = tint(rgb(0.3f, 0.19f, 0.11f), light), W = tint(rgb(0.58f, 0.4f, 0.24f), light);
    const Rgba sack = tint(rgb(0.78f, 0.66f, 0.44f), light);
    // This call takes mesh coordinates and not wagon units, hence the factor k on both radii.
    tx::push_ellipse(m, outline, x, y - 0.5f, 50.0f * k, 3.5f * k, 0.0f, Rgba{0.013f, 0.0078f, 0.0052f, 0.26f}, 18);
    s.taper({30, 11}, {66, 2}, 4.0f, 3.0f, shade(1.5f, D), D);
    s.line(60, 3, 62, 0, 2.4f, D);
    static constexpr Vec2 BED[] = {{-36, 30}, {34, 30}, {34, 18}, {-36, 18}};
    s.fan({0, 24}, BED, shade(1.2f, W), shade(0.75f, W));
    for (const float v : {28.0f, 24.8f, 21.6f, 18.4f}) s.line(-36, v, 34, v, 0.7f, at_alpha(D, 0.6f));
    s.line(-37, 30, 35, 30, 2.0f, shade(1.4f, D));
    s.quad({14, 40}, {32, 40}, {32, 37}, {14, 37}, shade(1.1f, W), shade(1.1f, W), D, D);
    s.line(16, 37, 16, 30, 1.6f, D);
    s.line(30, 37, 30, 30, 1.6f, D);
    s.quad({14, 50}, {17, 50}, {17, 40}, {14, 40}, W, W, D, D);
    for (int i = 0; i < 3; ++i) {
        // Sacks stand at -28, -17 and -6 and reach 6 units to either side, so they end at 0 and
        // leave the bed from 10 to 28 free for the barrel or crate.
        const float u = 11.0f * static_cast<float>(i) - 28.0f;
        const float h = 9.0f + 3.0f * hash01(12.9898f * seed + 78.233f * static_cast<float>(i));
        const std::array<Vec2, 6> rim = {Vec2{u - 5.0f, 30}, {u + 5.0f, 30}, {u + 6.0f, 30.0f + 0.6f * h},
                                         {u + 2.0f, 30.0f + h}, {u - 2.0f, 30.0f + h}, {u - 6.0f, 30.0f + 0.6f * h}};
        s.fan({u, 30.0f + 0.5f * h}, rim, shade(1.15f, sack), shade(0.75f, sack));
        s.line(u - 1.0f, 30.0f + h, u + 1.0f, 31.5f + h, 0.7f, shade(1.5f, D));
    }
    // 704.097 is 9 times 78.233, a hash index the sacks' 0 to 2 do not use, so the choice of load
    // is independent of their heights. Above 0.4 it is a barrel, otherwise a crate.
    if (hash01(12.9898f * seed + 704.097f) > 0.4f) {
        const Vec2 b = s.p.at(20, 30);
        draw_barrel(m, outline, b.x, b.y, 0.7f * k, light.night, light.warmth);
    } else {
        s.quad({10, 30}, {28, 30}, {28, 42}, {10, 42}, shade(1.2f, W), shade(1.2f, W), W, W);
        s.line(10, 36, 28, 36, 0.8f, at_alpha(D, 0.8f));
    }
    s.line(-24, 15, 24, 11, 2.0f, D);
    const Rgba wheel = tint(rgb(0.62f, 0.42f, 0.22f), light);
    // A hub's height equals its wheel's radius, 15 at the rear and 11 in front, so both wheels
    // touch the ground line. Change a radius and its hub height together.
    const Vec2 rear = s.p.at(-24, 15), front = s.p.at(20, 11);
    draw_wheel(m, outline, rear.x, rear.y, 15.0f * k, 0.4f, wheel, light.night, light.warmth, 12);
    draw_wheel(m, outline, front.x, front.y, 11.0f * k, 1.1f, wheel, light.night, light.warmth, 10);
}

}  // namespace dustmere
