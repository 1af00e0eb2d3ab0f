// The blossom world's drawing: the art World::build_mesh (mesh.cpp) assembles into one frame.
// Every routine appends whole triangles of premultiplied colour to a Mesh, takes the outline
// width first and hands it unchanged to every primitive it calls (the frame passes 0), and
// keeps no state: the picture follows from its arguments and the world clock. Shapes that
// hold still from frame to frame vary by hash01 of fixed keys, never by the world's generator.
//
// Three night shadings stay apart: petals, leaves and scenery darken by night / 2, the
// ninjas' outfits by night / 4 and the masks by 0.3 night (tx::night_tint at twice those).
// Phases of the clock are taken from the double clock (phase()), so the sway and the flicker
// stay smooth after days of running.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/colour.h"
#include "base/math.h"
#include "base/mesh.h"
#include "worlds/petalune/world.h"

namespace petalune {

using tx::CLEAR;
using tx::Colour;
using tx::Mesh;
using tx::premul;
using tx::Rgba;
using tx::Vec2;

// --- the clock and the colours --------------------------------------------------------------

// The angle rate × t + offset (radians) taken into [-pi, pi]: its sine and cosine are those of
// the full angle.
inline float phase(double rate, double t, double offset = 0.0) { return tx::clock_angle(rate * t + offset); }

// The night shading of petals, leaves, piles and scenery (m = clamp(night / 2, 0, 1)).
inline Colour night_shade(Colour c, float night) { return tx::night_tint(c, night); }
// Of the ninjas' outfits and skin: a quarter of the night.
inline Colour outfit_shade(Colour c, float night) { return tx::night_tint(c, 0.5f * night); }
// Of the mask faces: 0.3 of the night.
inline Colour mask_shade(Colour c, float night) { return tx::night_tint(c, 0.6f * night); }

// A glow's centre, stored as k × (r, g, b, a): light added more than covering.
inline Rgba glow(Colour c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a * k}; }
// r, g and b times k, the opacity kept.
inline Colour shaded(Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k, c.a}; }

// A stroke ribbon: the kit's ribbon with a left and a right colour column. The left side is at
// the left hand of someone walking from the first point to the last on the y-down screen (the
// upper edge of a stroke drawn left to right); 6 (n - 1) vertices, none for fewer than two
// points; the ink pass reads no colours.
inline void stroke(Mesh& m, float outline, std::span<const Vec2> points, std::span<const float> widths,
                   std::span<const Rgba> left, std::span<const Rgba> right) {
    tx::push_ribbon(m, outline, points, widths, left, {}, right, false);
}
// A stroke whose every point takes the same two colours.
void stroke(Mesh& m, float outline, std::span<const Vec2> points, std::span<const float> widths, Rgba left,
            Rgba right);

// A closed fan: one triangle (centre, rim i, rim i + 1) for each rim point, the last closing on
// the first. The fill pass writes the whole fan at once.
void push_fan(Mesh& m, float outline, const tx::Vertex& centre, std::span<const tx::Vertex> rim);
// The fill of such a fan of N rim points written at v, where room for 3 N vertices was made:
// rim(i) gives rim point i (0..N-1), asked once each, though two triangles meet there.
// Returns the end. The loop is unrolled: the world's fans are short and written by the
// hundred thousand a frame.
template <int N, class Rim>
tx::Vertex* write_fan(tx::Vertex* v, const tx::Vertex& centre, Rim&& rim) {
    const tx::Vertex first = rim(0);
    tx::Vertex last = first;
#pragma GCC unroll 16
    for (int i = 1; i < N; ++i) {
        const tx::Vertex next = rim(i);
        v[0] = centre, v[1] = last, v[2] = next;
        v += 3;
        last = next;
    }
    v[0] = centre, v[1] = last, v[2] = first;
    return v + 3;
}

// A quad of two triangles (bottom left, bottom right, top right) and (bottom left, top right,
// top left), each corner its own colour.
void push_quad(Mesh& m, float outline, Vec2 bl, Rgba cbl, Vec2 br, Rgba cbr, Vec2 tr, Rgba ctr, Vec2 tl, Rgba ctl);

// --- petals, leaves and point lists -----------------------------------------------------------

struct TintPair {
    Colour light, dark;
};
// The six cherry tints (light at the petal's centre, dark at its rim); an index wraps modulo 6.
inline constexpr TintPair PETAL_TINTS[6] = {
    {{1.0f, 0.84f, 0.90f}, {0.97f, 0.62f, 0.76f}}, {{1.0f, 0.96f, 0.97f}, {1.0f, 0.78f, 0.86f}},
    {{1.0f, 0.72f, 0.82f}, {0.88f, 0.40f, 0.58f}}, {{1.0f, 0.89f, 0.92f}, {0.97f, 0.70f, 0.80f}},
    {{0.90f, 0.45f, 0.62f}, {0.62f, 0.17f, 0.38f}}, {{0.78f, 0.34f, 0.52f}, {0.50f, 0.12f, 0.30f}},
};
inline const TintPair& petal_tint(std::uint8_t tint) { return PETAL_TINTS[tint % 6u]; }
// The leaf palettes 6 (green) and 7 (russet), picked by the palette's low bit.
inline constexpr TintPair LEAF_PALETTES[2] = {
    {{0.34f, 0.56f, 0.24f}, {0.12f, 0.30f, 0.12f}},
    {{0.66f, 0.36f, 0.22f}, {0.34f, 0.15f, 0.10f}},
};

// One cherry petal with its base at (x, y), `size` long, its tip up at angle 0, turned by
// `flip` about its own axis (-1..1: the width seen is 0.25 + 0.75 |flip|, a negative flip shows
// the 8 % darker back). 6 triangles below size 6, 10 from 6 on.
void draw_petal(Mesh& m, float outline, float x, float y, float size, float angle, float flip, std::uint8_t tint,
                float night, float alpha);
// A petal's two colours, shaded and premultiplied: what draw_petal works out for its tint, face
// (the back is 8 % darker), night and alpha. A caller drawing many petals of few tints (a drift)
// works them out once.
struct PetalPaint {
    Rgba light, dark;
};
PetalPaint petal_paint(std::uint8_t tint, bool back, float night, float alpha);
// draw_petal with its colours given.
void draw_petal(Mesh& m, float outline, const PetalPaint& paint, float x, float y, float size, float angle, float flip);
// One slender leaf of palette 6 or 7 on the kit's serrated outline: the full 42-point blade and
// its veins when `detailed`, else the 21-point one; dryness fades it toward brown and straw.
void draw_leaf(Mesh& m, float outline, float x, float y, float size, float angle, float flip, std::uint8_t palette,
               float night, float alpha, bool detailed, float dryness);

// The 15 points of a curved beam centred on cx, lowest in the middle (base_y - lift × scale)
// and rising by 5 × scale toward both ends, half_span × scale to either side.
std::array<Vec2, 15> arch_points(float cx, float half_span, float scale, float base_y, float lift);

// Points on a circle of 28 steps, step k at angle 2 pi k / 28, from `first` up to (not
// including) `end`, the lower half narrowed by the pinch. A range longer than one turn gives
// its first 28 steps (the rest would repeat the circle).
struct CirclePath {
    std::array<Vec2, 28> points{};
    std::size_t size = 0;
    std::span<const Vec2> view() const { return {points.data(), size}; }
};
CirclePath pinched_circle_points(float cx, float cy, float scale, float rx, float ry, float pinch, std::int32_t first,
                                 std::int32_t end);

// --- masks ----------------------------------------------------------------------------------

// A slit-pupil eye at (x, y) of radii rx, ry (DIPs) turned by angle: socket, a glow when
// b > 0.05, the iris brightened by b and the pupil, both moved toward `look`. Its colours take
// no night shading.
void draw_glowing_eye(Mesh& m, float outline, float x, float y, float rx, float ry, float angle, Colour colour,
                      float b, float look);
// One mask face of the kind centred on (x, y), g DIPs to a face unit; b the eyes' brightness
// (no glow at 0.05 or less), look (clamped to [-1, 1]) the face's turn, negative to the left.
// The faces are data (one table each) drawn in paint order.
void draw_mask(Mesh& m, float outline, float x, float y, float g, MaskKind kind, float b, float look, float night);

// --- blossoms, the tree and the corner branches -----------------------------------------------

// The bark colours of the tree and the branches (night-shaded): ribbons take the lit colour on
// their left and the shade on their right, so a trunk drawn upward is lit on its left.
inline constexpr Colour BARK{0.4f, 0.29f, 0.24f};
inline constexpr Colour BARK_SHADE{0.14f, 0.09f, 0.09f};

// A five-petal flower of radius `size` turned by `rotation`, in the cherry tint (modulo 6):
// 16 triangles.
void draw_blossom(Mesh& m, float outline, float x, float y, float size, float rotation, std::uint8_t tint, float night,
                  float alpha);
// A cluster of six pink discs and floor(1.15 size) + 6 blossoms (each 3.2 to 5.6 whatever the
// size) lit from the upper left; squash scales its height, seed its shape, t sways it.
void draw_blossom_cluster(Mesh& m, float outline, float x, float y, float size, float squash, float seed, double t,
                          float night, float alpha);
// The blossom tree standing on (x, y) at grow-in scale s: trunk, five branches with twigs,
// the clusters over all the wood and the hanging sprays last; seed is its spot's. Blossoms
// wholly inside one of the covers (what the windows hide) are left out.
void draw_blossom_tree(Mesh& m, float outline, float x, float y, float s, double t, float night, float seed,
                       std::span<const Cover> covers = {});
// The blossom branch reaching in from the upper left (side +1) or right (side -1) corner of a
// display `width` wide, faded from y 38 down to 12 % at y 92; alpha the scene's fade. Its
// blossoms past the display's top and sides, or wholly inside one of the covers, are left out.
void draw_corner_branch(Mesh& m, float outline, float width, float side, double t, float alpha, float night,
                        std::span<const Cover> covers = {});

// --- temples and small scenery --------------------------------------------------------------

// The roof the pagoda and the stone lantern share, its eave line at y, tips turned up: fill
// fan, eave band (with a return along the right half), lit left slope and ridge cap. The
// colours are straight, already shaded by the caller, each with its opacity.
void draw_curved_roof(Mesh& m, float outline, float cx, float y, float half_span, float rise, Colour fill,
                      Colour edge, Colour band);
// The scenery standing on the anchor (x, y) at grow-in scale s.
void draw_pagoda(Mesh& m, float outline, float x, float y, float s, float night, double t);
void draw_torii_gate(Mesh& m, float outline, float x, float y, float s, float night);
void draw_stone_lantern(Mesh& m, float outline, float x, float y, float s, float night, double t);
// The bell post with its gong, rocking on its foot while bell_glow (how hard it was last
// struck, 0..1) lasts.
void draw_temple_bell(Mesh& m, float outline, float x, float y, float s, float night, double t, float bell_glow);

// --- the sky and the lanterns -------------------------------------------------------------------

// 70 twinkling stars over the top 40 % of the display; nothing at alpha 0.02 or less.
void draw_stars(Mesh& m, float width, float height, float alpha, double t);
// The moon at (x, 96) with its halo and three craters.
void draw_moon(Mesh& m, float outline, float x, float alpha);
// A paper lantern hanging from (x, y) at scale S: glow, cord, body, lit paper, ribs, caps and
// tassel; glow 0 (day) to 1 (night) and the flicker brighten it, sway moves the body sideways.
void draw_hanging_lantern(Mesh& m, float outline, float x, float y, float scale, float glow, float flicker, float sway);
// A sky lantern rising at (x, y), `age` seconds after its release (it fades in over 2/3 s).
void draw_sky_lantern(Mesh& m, float outline, float x, float y, float age, float flyer_phase, double t);
// A paper crane flying at (x, y), facing the way vx points (right when vx is 0), its paper
// colour from its phase.
void draw_paper_crane(Mesh& m, float outline, float x, float y, float vx, float flyer_phase, double t, float night);

// --- particles ------------------------------------------------------------------------------

// One particle by its kind: petals and leaves fade in over their first third of a second and
// out over their last 1.2 s, the far ones fainter; cut halves, smoke, sparks and embers,
// fireflies and motes (brighter at night), dust.
void draw_particle(Mesh& m, float outline, const Particle& p, float night, double t);
// How far from its centre a particle's drawing reaches (DIPs, at outline width 0), and whether
// any of it can show: on a display of that size, and not wholly within one of the covers (the
// windows in front of the overlay). The frame draws only the particles that show.
float particle_reach(const Particle& p);
bool particle_shows(const Particle& p, float width, float height, std::span<const Cover> covers);

// --- ninja things ---------------------------------------------------------------------------

// A throwing star of blade length `size` DIPs turned by angle, faded by alpha.
void draw_shuriken(Mesh& m, float outline, float x, float y, float size, float angle, float alpha);
// One ninja in its shown pose and outfit (outfit mod 3, shaded by a quarter of the night): the
// ground shadow, an ink outline pass while it is fully opaque (alpha above 0.98), the figure,
// its state's extras, the alert mark, the somersault about the point 18.4 DIPs above its feet
// and the headband's tails, which never turn. Nothing at alpha 0.01 or less.
void draw_ninja(Mesh& m, float outline, const Ninja& n, float night, double t);
// The same at another opacity than the ninja's own (an afterimage).
void draw_ninja(Mesh& m, float outline, const Ninja& n, float alpha, float night, double t);
// A jointed limb of the figure, points and widths in DIPs: a five-point stroke from the root
// through the joint to the end, three wrap bands across the lower bone and the joint's disc.
void draw_ninja_limb(Mesh& m, float outline, Vec2 root, Vec2 joint, Vec2 end, float w0, float w1, float w2, Rgba left,
                     Rgba right, Rgba band);

// --- the frame's layers (mesh.cpp draws them in order) ----------------------------------------

// Whether the paper lanterns burn: always, never, or automatically once the night passes 0.45.
bool lanterns_lit(LanternMode mode, float night);
// One surface's drift, span by span: columns every 2 DIPs (a span end at the window's own
// corner tapers over 12 DIPs, one cut by another window ends square) and the petals lying on
// it every 4 to 7 DIPs. Spans narrower than 6 draw nothing. Columns and petals wholly inside
// one of the covers are left out.
void draw_pile(Mesh& m, float outline, const Surface& s, float night, std::span<const Cover> covers = {});
// Two lantern posts on every free span at least 150 wide, 22 in from its ends, their arms
// pointing inward, each with its pool of light and its hanging lantern.
void draw_lantern_posts(Mesh& m, float outline, const Surface& s, float night, float wind, double t);
// A shuriken in flight (with its trail until it first sticks), stuck (fading over its last
// 1.5 of 8 s) or falling.
void draw_flying_shuriken(Mesh& m, float outline, const Shuriken& s);
// A mask of the parade with its glow, pole and lantern.
void draw_marcher(Mesh& m, float outline, const Marcher& marcher, float night, double t);
// The spiked flash of a blow, 0.26 s from its start.
void draw_impact_ring(Mesh& m, float outline, const ImpactRing& ring);
// The sword's crescent streak, 0.35 s from its start.
void draw_slash_mark(Mesh& m, float outline, const SlashMark& slash);
// The pink wash of a petal storm over the whole display, rising over its first 2 s and
// falling over its last 2 of 14.
void draw_storm_tint(Mesh& m, float outline, float width, float height, float storm_timer);

}  // namespace petalune
