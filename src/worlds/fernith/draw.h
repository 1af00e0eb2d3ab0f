// The dinosaur world's drawing: the pieces World::build_mesh (mesh.cpp) assembles into one
// frame, layer by layer. Every routine appends whole triangles of premultiplied colour and
// keeps no state: the picture follows from the world's records and its clock alone, with all
// variation from hash01 of fixed numbers (nothing random is drawn).
//
// Two kinds of colour meet here. The scene (sky, meteor, ledges, plants, particles, weather)
// states its colours premultiplied, often as a factor times a colour (`times`); the dinosaurs
// state theirs straight, premultiplied where they are handed on (`ink`), alpha clamped first.
// An outline width above 0 is the ink pass of a piece (see base/mesh.h): the figures and the
// plants are drawn once inked and once filled, so only the outer silhouette keeps a rim.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "base/colour.h"
#include "base/math.h"
#include "base/mesh.h"
#include "worlds/fernith/world.h"

namespace fernith {

using tx::CLEAR;
using tx::clamp01;
using tx::Colour;
using tx::disc_segments;
using tx::fract;
using tx::hash01;
using tx::Mesh;
using tx::PI;
using tx::Rgba;
using tx::TWO_PI;

// --- small shared helpers ------------------------------------------------------------------

// A straight colour as a vertex stores it, its alpha clamped to 0..1 first.
inline Rgba ink(Colour c) {
    const float a = clamp01(c.a);
    return Rgba{c.r * a, c.g * a, c.b * a, a};
}
// The colour at `k` times its alpha.
inline Rgba ink(Colour c, float k) { return ink(Colour{c.r, c.g, c.b, c.a * k}); }
// c (r, g, b, a): every component of a premultiplied colour times c.
inline Rgba times(float c, Rgba v) { return Rgba{c * v.r, c * v.g, c * v.b, c * v.a}; }

// cos of a phase of the world's double clock, as `wave` (dino.h) gives its sin.
inline float cowave(double radians) { return wave(radians + 1.5707963267948966); }

// The fan shapes of the scene, every one without an outline.
inline void soft_disc(Mesh& m, float x, float y, float r, Rgba centre, int n) {
    tx::push_disc(m, 0.0f, x, y, r, centre, CLEAR, n);
}
inline void solid_disc(Mesh& m, float x, float y, float r, Rgba c, int n) { tx::push_disc(m, 0.0f, x, y, r, c, c, n); }
inline void ellipse(Mesh& m, float x, float y, float rx, float ry, float angle, Rgba c, int n) {
    tx::push_ellipse(m, 0.0f, x, y, rx, ry, angle, c, n);
}
inline void segment(Mesh& m, float x0, float y0, float x1, float y1, float w, Rgba c) {
    tx::push_segment(m, 0.0f, x0, y0, x1, y1, w, c);
}
inline void tapered(Mesh& m, float x0, float y0, float x1, float y1, float w0, float w1, Rgba c0, Rgba c1) {
    tx::push_tapered_segment(m, 0.0f, x0, y0, x1, y1, w0, w1, c0, c1);
}
// The rectangle (0, 0) .. (w, h) as two triangles, one colour at its top corners and one at
// its bottom ones.
void screen_quad(Mesh& m, float w, float h, Rgba top, Rgba bottom);

// The ledge grass's noise: hash01 values at whole steps of u, seeded by k, eased between.
float value_noise(float u, float k);
// value_noise(u, k) along increasing u, keeping the hashes of the last whole step, which the
// next few columns share: the same values for a fraction of the sines.
struct NoiseWalk {
    float k = 0.0f;
    float i = NAN, a = 0.0f, b = 0.0f;
    float operator()(float u) {
        // Within the step of the last call u's floor is i: two comparisons, no rounding.
        if (!(u >= i && u < i + 1.0f)) {
            const float fi = std::floor(u);
            a = fi == i + 1.0f ? b : hash01(78.233f * fi + k);
            b = hash01(78.233f * (fi + 1.0f) + k);
            i = fi;
        }
        const float f = u - i;
        const float s = (3.0f - 2.0f * f) * f * f;
        return a + s * (b - a);
    }
};

// --- eggs ------------------------------------------------------------------------------------

// An egg's look by species.
struct EggLook {
    float size = 1.0f;
    Colour shell;
};
inline constexpr std::array<EggLook, SPECIES_COUNT> EGG_LOOKS = {{
    {1.4f, {0.86f, 0.8f, 0.62f}},
    {1.6f, {0.78f, 0.82f, 0.7f}},
    {1.25f, {0.88f, 0.76f, 0.56f}},
    {0.9f, {0.92f, 0.88f, 0.8f}},
    {1.0f, {0.9f, 0.86f, 0.76f}},
}};

// One egg in its nest, swelling over its first half second and wobbling with cracks as it
// is about to hatch.
void draw_egg(Mesh& m, float outline, const Egg& egg, double clock);

// --- the scene's layers --------------------------------------------------------------------

// The meteor in flight (meteor states 1 and 2): trail, flames, corona, glow, body, craters,
// cracks, hot rim and, in the dive, sparks.
void draw_meteor(Mesh& m, const World& w);
// What an impact leaves: the crater, the blast fronts, the fireball dome, the ground glow,
// the mushroom cloud and the white flash, each while it lasts.
void draw_impact(Mesh& m, const World& w);

// One surface's ledge strips along its spans, with embers and pebbles, then its plants in two
// passes (all inked, then all filled), largest first; night is the night factor. Draws nothing
// for a surface that is not live or has no spans. `order` is the caller's, kept for its storage.
void draw_surface(Mesh& m, const World& w, const Surface& s, float night, std::vector<const Plant*>& order);

// A plant's drawn height: its full size by its growth; under 2 DIPs it is not drawn.
float plant_size(const Plant& p);
// The bands a plant of that drawn height draws in each of its two passes.
std::size_t plant_bands(const Plant& p, float size);

// The particles, each by its kind, but for those wholly off the display or within one of the
// covers (those of the world's windows, tx::window_covers).
void draw_particles(Mesh& m, const World& w, std::span<const tx::Cover> covers = {});
// How far from its centre a particle's drawing reaches at most (DIPs).
float particle_reach(const Particle& p);
// Rain (clouds, drops, splashes) from `rain` 0.02; the lightning while it flashes; falling ash
// from `darkness` 0.05.
void draw_rain(Mesh& m, const World& w);
void draw_lightning(Mesh& m, const World& w);
void draw_ash(Mesh& m, const World& w);

// --- dinosaurs ---------------------------------------------------------------------------------

using tx::Pen;  // the frame's mesh and the current outline width

// The five colours of one individual, straight alpha.
struct DinoPalette {
    Colour back;    // back and upper body
    Colour flank;   // flanks, snout, limbs
    Colour belly;   // belly and jaw
    Colour mark;    // stripes, nostrils, lines, dark limb sides
    Colour accent;  // eye, frill, crest, feathers
};

// The species' colours before the individual's variation.
inline constexpr std::array<DinoPalette, SPECIES_COUNT> SPECIES_PALETTES = {{
    {{0.30f, 0.46f, 0.27f}, {0.42f, 0.60f, 0.34f}, {0.90f, 0.84f, 0.60f}, {0.14f, 0.24f, 0.13f}, {0.98f, 0.80f, 0.20f}},
    {{0.36f, 0.50f, 0.70f}, {0.50f, 0.64f, 0.82f}, {0.90f, 0.88f, 0.74f}, {0.18f, 0.26f, 0.42f}, {0.96f, 0.82f, 0.30f}},
    {{0.78f, 0.52f, 0.27f}, {0.90f, 0.67f, 0.38f}, {0.96f, 0.90f, 0.70f}, {0.46f, 0.26f, 0.12f}, {0.80f, 0.36f, 0.30f}},
    {{0.54f, 0.44f, 0.68f}, {0.68f, 0.58f, 0.80f}, {0.94f, 0.90f, 0.80f}, {0.26f, 0.20f, 0.40f}, {0.96f, 0.56f, 0.26f}},
    {{0.70f, 0.30f, 0.22f}, {0.84f, 0.46f, 0.30f}, {0.95f, 0.88f, 0.68f}, {0.30f, 0.10f, 0.10f}, {0.96f, 0.80f, 0.28f}},
}};

// One individual's colours: back, flank and belly shifted a little by its id, paler while
// young (youth 0..1).
DinoPalette dino_palette(Species species, std::uint32_t id, float youth);

// Where a figure stands and how it is turned: local units (x forward, y up, origin between
// the feet) map to the screen through it.
struct BodyFrame {
    float x = 0.0f, y = 0.0f;  // the origin on the screen, DIPs
    float facing = 1.0f;       // multiplies every local x: a turning figure squeezes through 0
    float scale = 1.0f;        // multiplies every local length
    float tilt = 0.0f;         // radians
    bool eyes_closed = false;
    float cos_tilt = 1.0f, sin_tilt = 0.0f;

    Vec2 at(float lx, float ly) const {
        const float fx = lx * facing * scale, fy = ly * scale;
        return {x + cos_tilt * fx - sin_tilt * fy, y - (sin_tilt * fx + cos_tilt * fy)};
    }
    Vec2 at(Vec2 local) const { return at(local.x, local.y); }
    // A local angle (counter-clockwise, y up) as push_ellipse takes it.
    float angle(float local) const { return -local * facing - tilt; }
};
BodyFrame body_frame(float x, float y, float facing, float scale, float tilt, bool eyes_closed);

// A head drawn in its own frame: a head point (u, v) lies at pivot + k (u cos a - v sin a,
// u sin a + v cos a) in the body's local units.
struct HeadFrame {
    Vec2 pivot;
    float angle = 0.0f;
    float k = 1.0f;
    float cos_a = 1.0f, sin_a = 0.0f;
    Vec2 point(float u, float v) const {
        return {pivot.x + k * (u * cos_a - v * sin_a), pivot.y + k * (u * sin_a + v * cos_a)};
    }
};
HeadFrame head_frame(Vec2 pivot, float angle, float k);

// The primitives in local units: points through the frame, lengths times its scale, local
// angles turned to the screen's; one outline width for every shape.
struct Figure {
    Mesh& m;
    float o;  // outline
    const BodyFrame& f;

    void ellipse(Vec2 c, float rx, float ry, float local_angle, Rgba colour, int n) const {
        const Vec2 p = f.at(c);
        tx::push_ellipse(m, o, p.x, p.y, rx * f.scale, ry * f.scale, f.angle(local_angle), colour, n);
    }
    // An ellipse whose angle is given on the screen.
    void ellipse_on_screen(Vec2 c, float rx, float ry, float screen_angle, Rgba colour, int n) const {
        const Vec2 p = f.at(c);
        tx::push_ellipse(m, o, p.x, p.y, rx * f.scale, ry * f.scale, screen_angle, colour, n);
    }
    void segment(Vec2 a, Vec2 b, float w, Rgba colour) const {
        const Vec2 p = f.at(a), q = f.at(b);
        tx::push_segment(m, o, p.x, p.y, q.x, q.y, w * f.scale, colour);
    }
    void taper(Vec2 a, Vec2 b, float w0, float w1, Rgba c0, Rgba c1) const {
        const Vec2 p = f.at(a), q = f.at(b);
        tx::push_tapered_segment(m, o, p.x, p.y, q.x, q.y, w0 * f.scale, w1 * f.scale, c0, c1);
    }
    void triangle(Vec2 a, Vec2 b, Vec2 c, Rgba colour) const {
        const Vec2 p = f.at(a), q = f.at(b), r = f.at(c);
        tx::push_triangle(m, o, tx::vertex(p.x, p.y, colour), tx::vertex(q.x, q.y, colour), tx::vertex(r.x, r.y, colour));
    }
    // A one-colour disc of the small-disc segment rule.
    void disc(Vec2 c, float r, Rgba colour) const {
        const Vec2 p = f.at(c);
        const float rs = r * f.scale;
        tx::push_disc(m, o, p.x, p.y, rs, colour, colour, disc_segments(rs));
    }
};

// The measures every figure shares, from the dinosaur's growth and pop-in.
struct DinoMeasures {
    float scale = 0.0f;    // the size factor
    float S = 0.0f;        // drawing scale: pop x scale
    float outline = 0.0f;  // the ink width, 0.8 .. 1.4 DIPs
    float J = 1.0f;        // head factor: bigger heads for the young
    float youth = 0.0f;    // 1 - growth below 0.75, else 0
};
DinoMeasures dino_measures(const Dino& d);
// 1.03 for an adult, up to 1.625 for a newborn.
float head_factor(float growth);

// Whether the eyes of the dinosaur with that id are closed at time t: about 0.14 s every 4.9 s,
// at a moment of its own.
bool blinking(std::uint32_t id, double t);

// One living dinosaur: shadow, the figure of its species or the lying figure, roar waves.
// Leaves pen.outline at 0. A dead one draws nothing.
void draw_dino(Pen& pen, const Dino& d, double t);

// --- body parts (local units through the frame; an outline above 0 is the ink pass) -----------

// The body (and tail, and the long-neck's neck) as one three-colour ribbon along the spine;
// the points lo..hi take the belly colour fully. The fill pass adds a faint sheen on the back.
void draw_body(Mesh& m, float outline, const BodyFrame& f, std::span<const Vec2> spine, std::span<const float> widths,
               const DinoPalette& p, std::size_t lo, std::size_t hi);
// Stripes across the back from segment `first` to `last` (capped at count - 2), fading toward
// the belly.
void draw_back_stripes(Mesh& m, float outline, const BodyFrame& f, std::span<const Vec2> spine,
                       std::span<const float> widths, const DinoPalette& p, std::size_t first, std::size_t last,
                       float strength);
// A two-tone limb through 2 or 3 local points: colour a on its front edge, b on its back.
void draw_limb(Mesh& m, float outline, const BodyFrame& f, std::span<const Vec2> points, std::span<const float> widths,
               Colour a, Colour b);
// A hind leg on two bones whose knee the reach finds, with three clawed toes.
struct BipedLeg {
    Vec2 hip;
    float thigh = 0.0f, shin = 0.0f, ankle_height = 0.0f;
    float phase_offset = 0.0f;
    std::array<float, 4> widths{};
    float toe = 0.0f;
    Colour leg, dark;
};
void draw_biped_leg(Mesh& m, float outline, const BodyFrame& f, const Pose& pose, const BipedLeg& leg);
// A column leg with a slight forward knee, a foot pad and three nails.
struct QuadLeg {
    Vec2 hip;
    float length = 0.0f;
    float phase_offset = 0.0f;
    float top_width = 0.0f, bottom_width = 0.0f, foot = 0.0f;
    Colour a, b;
};
void draw_quad_leg(Mesh& m, float outline, const BodyFrame& f, const Pose& pose, const QuadLeg& leg);
// A row of `count` teeth between two screen points, pointing down (direction +1) or up (-1).
void draw_teeth(Mesh& m, float outline, const BodyFrame& f, Vec2 start, Vec2 end, int count, float size,
                float direction);
// An open eye at a screen point, `size` DIPs, or a lid line while the frame's eyes are closed.
void draw_eye(Mesh& m, float outline, Vec2 centre, float size, Colour iris, const BodyFrame& f);

// --- the figures (one pass each; draw_dino calls them inked and then filled) -------------------

// The pose as the figures read it: the eased pose with this frame's phase, breath and
// dangling, and the sleep fade applied.
void draw_trex(Mesh& m, float outline, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p,
               float J);
void draw_raptor(Mesh& m, float outline, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p,
                 float J);
void draw_longneck(Mesh& m, float outline, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p,
                   float J, double t);
void draw_triceratops(Mesh& m, float outline, const BodyFrame& f, const Dino& d, const Pose& pose,
                      const DinoPalette& p, float J);
// The Pteranodon: spread flapping wings in flight (state Fly), else folded and upright.
void draw_flyer(Mesh& m, float outline, const Dino& d, float x, float y, const DinoPalette& p, double t, float S);
// The wings' beat in flight: 0.2 + A (sin 0.9 gait + 0.18 sin 1.8 gait), A from 0.62 at rest in
// the air to 1 in fast climbing flight.
float flyer_flap(const Dino& d);
// The body's pitch in flight: nose down while diving, up while climbing, up to 0.24 radians.
float flyer_pitch(const Dino& d);
void draw_flyer_head(Mesh& m, float outline, float growth, const BodyFrame& f, const DinoPalette& p, Vec2 head,
                     bool flying);
void draw_flyer_wing(Mesh& m, float outline, const BodyFrame& f, const DinoPalette& p, Colour membrane, Colour edge,
                     float flap, bool far);
// A sleeper or a carcass: a low hump with folded legs and a resting head; a carcass does not
// breathe and has a crossed eye, a sleeper shows rising Z's.
void draw_lying_dino(Mesh& m, float outline, Species species, float x, float y, float facing, std::uint32_t id,
                     const DinoPalette& p, double t, bool asleep, bool dead, float S);

}  // namespace fernith
