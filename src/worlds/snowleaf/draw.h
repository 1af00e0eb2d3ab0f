// The two-season world's drawing: the art routines (strokes, leaves, heaps and snowballs,
// the snowman, the fir, the corner branches, the sleigh and the particles) and the layers
// World::build_mesh (mesh.cpp) assembles from them. Every routine appends whole triangles of
// premultiplied colour to the pen's mesh and keeps no state between frames: the picture is a
// function of its arguments and the world's clock, with its layout from hash01 of fixed seeds.
// Every routine takes the pen first and hands its outline width to every primitive it calls
// (above 0 each shape is grown by it and drawn in OUTLINE_INK); the frame always draws with 0.
// Times are the world's double clock, reduced in double before they become phases.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/colour.h"
#include "base/leaf.h"
#include "base/math.h"
#include "base/mesh.h"
#include "worlds/snowleaf/draw_state.h"
#include "worlds/snowleaf/world.h"

namespace snowleaf {

using tx::CLEAR;
using tx::clamp01;
using tx::clampf;
using tx::Colour;
using tx::hash01;
using tx::Mesh;
using tx::PI;
using tx::Rgba;
using tx::TWO_PI;
using tx::Vec2;
using tx::Vertex;

using tx::Pen;  // the mesh a routine appends to and the outline width it hands on

// What a frame can come to on a monitor of the sizes users have, for the long runs to check:
// the particles at their cap as near leaves (2200 x 252 vertices), the piles, lights and
// drifters along ten window tops of 3840 DIPs each, every visitor and the loose balls at their
// bound come to well under these. A frame past them draws something without a bound.
inline constexpr std::size_t MAX_SCENE_VERTICES = 2'000'000;
inline constexpr std::size_t MAX_LIFT_VERTICES = 20'000;

// --- small shared helpers ------------------------------------------------------------------

// sin of a clock-driven angle, reduced in double first so that it stays smooth after days.
inline float wave(double radians) { return std::sin(tx::clock_angle(radians)); }
// The straight colour (r, g, b) shaded for the night and premultiplied at opacity a.
inline Rgba lit(float r, float g, float b, float night, float a = 1.0f) {
    return tx::premul(tx::night_tint(Colour{r, g, b, 1.0f}, night), a);
}
inline Rgba lit(Colour c, float night, float a = 1.0f) { return lit(c.r, c.g, c.b, night, a); }
// Every component of a premultiplied colour times k.
inline Rgba times(float k, Rgba c) { return Rgba{k * c.r, k * c.g, k * c.b, k * c.a}; }
// Only the colour channels times k: the same opacity, brighter or darker.
inline Rgba shade(float k, Rgba c) { return Rgba{k * c.r, k * c.g, k * c.b, c.a}; }
inline Rgba opaque(float r, float g, float b) { return Rgba{r, g, b, 1.0f}; }
inline Vertex vtx(Vec2 p, Rgba c) { return tx::vertex(p.x, p.y, c); }
// The hash of index i under a seed: hash01(i * 78.233 + seed * 12.9898), all in f32.
inline float seeded(float i, float seed) { return hash01(i * 78.233f + seed * 12.9898f); }

// The Christmas bulbs' five colours, in the order the strings and the fir's lights cycle them:
// red, green, gold, blue, pink.
inline constexpr std::array<Colour, 5> LIGHT_COLOURS = {{
    {1.0f, 0.25f, 0.22f},
    {0.3f, 0.9f, 0.4f},
    {1.0f, 0.82f, 0.3f},
    {0.35f, 0.6f, 1.0f},
    {1.0f, 0.55f, 0.85f},
}};

// A fan of triangles (centre, p[i], p[i + 1]), closed back to p[0]: the centre in its colour,
// the rim points in theirs.
void fan(Pen p, Vec2 centre, std::span<const Vec2> rim, Rgba centre_colour, Rgba rim_colour);

// The quad (a, b, c, d) as the triangles (a, b, c) and (a, c, d).
void quad(Pen p, Vertex a, Vertex b, Vertex c, Vertex d);

// --- strokes and star ----------------------------------------------------------------------

// A ribbon through the points with a width and a left and a right colour per point; left is
// the side to the left of the direction of travel (the upper edge of a ribbon running in +x).
// Fewer than two points draw nothing; the ends are cut square.
void stroke(Pen p, std::span<const Vec2> points, std::span<const float> widths, std::span<const Rgba> left,
            std::span<const Rgba> right);
// The same with one left and one right colour for every point (at most 16 points).
void stroke(Pen p, std::span<const Vec2> points, std::span<const float> widths, Rgba left, Rgba right);
// A five-pointed star, point up, its inner corners at 0.42 of the radius.
void star(Pen p, float cx, float cy, float radius, const Rgba& centre, const Rgba& tip);

// --- leaves --------------------------------------------------------------------------------

// One autumn leaf of variant (taken modulo 6): its shape and its light (centre) and dark (rim)
// colours come from the variant; the rest as tx::draw_leaf_shape.
void draw_leaf(Pen p, float x, float y, float size, float angle, float turn, std::uint8_t variant, float night,
               float alpha, bool detail, float tint);

// --- snow heaps and snowballs --------------------------------------------------------------

// A soft mound of 18 triangles on the base line through (x, y), half-width d, bumps from seed.
void draw_heap(Pen p, float x, float y, float d, float seed, float night, float alpha);
// A lumpy ball of radius R centred at (x, y): the body lit from the upper left, a rim line and
// seven specks turned by spin.
void draw_snowball(Pen p, float x, float y, float radius, float seed, float night, float spin);

// --- snowman and fir -----------------------------------------------------------------------

// A snowman standing on y with its centre line at x, the three ball radii (bottom, middle,
// head) times scale; grow 0..1 adds arms, scarf, face and hat one after another.
void draw_snowman(Pen p, float x, float y, float scale, const std::array<float, 3>& radii, float night, double time,
                  float seed, float grow);
// A snowy fir of five tiers standing on y, about 165 x scale DIPs tall; decorated adds the
// skirt, garlands, lights, the star and the presents.
void draw_tree(Pen p, float x, float y, float scale, float night, double time, bool decorated);

// --- corner branches -----------------------------------------------------------------------

// What one branch collects while its limbs are drawn, drawn after them. The lists are the
// caller's reused storage.
struct BranchState {
    std::vector<BranchLeaf>& leaves;
    std::vector<BranchOrnament>& ornaments;
    double time = 0.0;
    float fade = 1.0f;
    float night = 0.0f;
    bool winter = false;
};
// One limb from (x, y) heading at angle (radians, clockwise on screen) and, for depth above 0,
// its sub-limbs; leaves and ornaments go to the state's lists.
void draw_limb(Pen p, BranchState& s, float x, float y, float angle, float length, float thickness, int depth,
               float seed);
// The two limbs of one branch reaching in from the upper left (side +1) or right (-1) corner of
// a display `width` wide, then its leaves (lowest last) and its ornaments.
void draw_branch(Pen p, BranchState& s, float width, float side);
// draw_branch, faded out downwards: full strength above y 38, 12 % below y 92.
void draw_corner_branch(Pen p, BranchState& s, float width, float side);

// --- sleigh --------------------------------------------------------------------------------

// The sleigh with three reindeer and a waving Santa at (x, y), facing dir (+1 right, -1 left).
void draw_sleigh(Pen p, float x, float y, float dir, double clock, float night);

// --- particles -----------------------------------------------------------------------------

// The smallest drawn size (DIPs) at which a near falling leaf shows its full outline and veins:
// smaller, the full and the coarse outline look alike at a pixel a DIP (see the picture
// leaf-detail-by-size), and the coarse one costs a third of the vertices.
inline constexpr float LEAF_DETAIL_SIZE = 10.0f;

// One free particle by its kind: flakes, leaves, puffs, lumps, raindrops, sparkles and motes.
void draw_particle(Pen p, const Particle& q, float night, double clock);
// How far from its place a particle's shapes can reach (DIPs): the frame leaves out the ones
// that lie wholly off the display or behind a window.
float particle_reach(const Particle& q);

// --- the frame's layers ------------------------------------------------------------------------

// The values every layer of one frame shares.
struct FrameLook {
    float night = 0.0f;   // the night factor of the hour
    float fade = 1.0f;    // the season's fade-in, 0..1
    bool winter = true;   // the season in force; anything else is autumn
    // Where the windows surely hide the scene: the sky leaves out the stars wholly within one.
    // None unless the frame sets them.
    std::span<const tx::Cover> covers;
};
FrameLook frame_look(const World& w);

// The golden hour's light from one sun: its glow at `glow`, six rays from `origin` spread
// along `side` (24 DIPs apart), the first towards `angle` (radians, y down) and each next
// 0.14 further round, at `strength` of the play's own.
struct GoldenLight {
    Vec2 glow{-40.0f, -40.0f};
    Vec2 origin{0.0f, -70.0f};
    Vec2 side{1.0f, 0.0f};
    float angle = 0.5f;
    float strength = 1.0f;
};

// The autumn sun as the frame draws it: its everyday glow above the top-left corner while
// `glow` holds, and the golden hour's light (`lights` of them while it runs). While the
// matching wallpaper shows the landscape its painted sun is the sun: the everyday glow is
// left to it, and the golden hour shines from each sun it shows, as strongly as that sun stands
// clear of the hills (none while it is down).
struct AutumnSun {
    bool glow = false;
    std::array<GoldenLight, 2> golden{};
    int lights = 0;
};
AutumnSun autumn_sun(const World& w, const FrameLook& f);

// Winter stars and aurora by night, or the autumn sun glow and golden-hour rays.
void draw_sky(Pen p, const World& w, const FrameLook& f);
// The pale veil of a winter storm over the whole scene.
void draw_storm_veil(Pen p, const World& w, const FrameLook& f);
// Shooting stars, sleighs and geese, in list order.
void draw_flyers(Pen p, const World& w, const FrameLook& f);
// A surface's pile along its exposed spans: snow with a rim line and glints, or leaves with
// single leaves lying on them.
void draw_pile(Pen p, const World& w, const Surface& s, float night);
// A window top's Christmas lights, in winter with Christmas on.
void draw_lights(Pen p, const World& w, const Surface& s, float night);
// The standing figures in list order (growing in, trembling and toppling snowmen, firs and
// maples).
void draw_figures(Pen p, const World& w, float night, std::vector<MapleLeaf>& maple_leaves);
// A maple tree standing on (x, y) at grow-in g.
void draw_maple(Pen p, float x, float y, float g, float phase, float night, double t, std::vector<MapleLeaf>& leaves);
// The carried figure, stretched and leaning, and the falling one with its squash and shadow;
// each draws nothing while absent.
void draw_carried_figure(Pen p, const World& w, float night);
void draw_falling_figure(Pen p, const World& w, float night);
// The little followers of a departing yeti, in list order.
void draw_followers(Pen p, const World& w, float night);
// The squirrel, enlarged about a point under its feet.
void draw_squirrel(Pen p, const Squirrel& s, float night, double clock);
// The yeti, turned while tumbling or walking and faded by its presence.
void draw_yeti(Pen p, const Yeti& y, float night, double clock);
// The yeti's thrown balls and the loose snowballs, each in list order; a loose ball wholly off
// the display or under one of the covers is left out.
void draw_thrown_balls(Pen p, const World& w, float night);
void draw_loose_balls(Pen p, const World& w, float night, std::span<const tx::Cover> covers);
// What the hand holds: a snowball with its shadow, or a handful of circling leaves.
void draw_hand(Pen p, const World& w, float night);

}  // namespace snowleaf
