// The lava world's drawing: the pieces World::build_mesh (mesh.cpp) assembles into one frame,
// layer by layer. Every routine appends whole triangles of premultiplied colour to a Mesh and
// keeps no state: the picture follows from the world's records and its clock. No piece reads
// the hour of day; the lava's colours follow each pool's brightness, through which the dimming
// acts.
//
// Colours written here are the vertex values, already premultiplied; a colour with alpha 0 and
// some red, green or blue adds light. Phases of the clock are taken from the double clock
// (phase, clock_shift), so that the waves and flickers stay smooth after days of running.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "base/colour.h"
#include "base/cover.h"
#include "base/math.h"
#include "base/mesh.h"
#include "worlds/cindral/world.h"

namespace cindral {

using tx::CLEAR;
using tx::Colour;
using tx::Mesh;
using tx::premul;
using tx::Rgba;

// --- the clock ------------------------------------------------------------------------------

// The angle rate × t (radians) taken into [-pi, pi]: its sine and cosine are those of the
// full angle.
inline float phase(double rate, double t) { return tx::clock_angle(rate * t); }
// rate × t as a float, for terms that only shift a noise or a position.
inline float clock_shift(double rate, double t) { return static_cast<float>(rate * t); }

// --- colours --------------------------------------------------------------------------------

// Every component times k: k × (r, g, b, a).
inline Rgba scaled(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a * k}; }
// a + (b - a) u per component.
inline Rgba mix_rgba(Rgba a, Rgba b, float u) {
    return Rgba{tx::lerp(a.r, b.r, u), tx::lerp(a.g, b.g, u), tx::lerp(a.b, b.b, u), tx::lerp(a.a, b.a, u)};
}
// The hot base of a pool's falls and lips at brightness b: (0.3, 0.07, 0.05) for a dark pool to
// (0.96, 0.46, 0.09) for a bright one, opaque.
inline Rgba lava_hot(float b) { return Rgba{0.3f + 0.66f * b, 0.07f + 0.39f * b, 0.05f + 0.04f * b, 1.0f}; }

// --- the shapes -----------------------------------------------------------------------------
// Angles are radians from +x towards +y (clockwise on screen).

// n triangles around c: rim point k at angle 2 pi k / n on the ellipse of radii rx, ry turned
// by theta; each triangle is (c in inner, rim k in rim, rim k + 1 in rim). n >= 1.
void fan(Mesh& m, Vec2 c, float rx, float ry, float theta, int n, Rgba inner, Rgba rim);
// A one-colour fan.
inline void ellipse(Mesh& m, Vec2 c, float rx, float ry, int n, Rgba colour, float theta = 0.0f) {
    fan(m, c, rx, ry, theta, n, colour, colour);
}
// A glow: the colour at the centre, transparent at the rim.
inline void halo(Mesh& m, Vec2 c, float r, int n, Rgba colour) { fan(m, c, r, r, 0.0f, n, colour, CLEAR); }
// A one-colour disc with the kit's segment rule.
inline void disc(Mesh& m, Vec2 c, float r, Rgba colour) { fan(m, c, r, r, 0.0f, tx::disc_segments(r), colour, colour); }
// A straight quad from a (width wa, colour ca) to b (wb, cb): two triangles; a zero-length band
// collapses to a point.
inline void band(Mesh& m, Vec2 a, Vec2 b, float wa, float wb, Rgba ca, Rgba cb) {
    tx::push_tapered_segment(m, 0.0f, a.x, a.y, b.x, b.y, wa, wb, ca, cb);
}
inline void band(Mesh& m, Vec2 a, Vec2 b, float w, Rgba c) { band(m, a, b, w, w, c, c); }
// One triangle in one colour.
inline void tri(Mesh& m, Vec2 a, Vec2 b, Vec2 c, Rgba colour) {
    m.tri(tx::vertex(a.x, a.y, colour), tx::vertex(b.x, b.y, colour), tx::vertex(c.x, c.y, colour));
}
// A ribbon through the points with a full width and two colours at each: the first colours on
// the left of the direction of travel (above a ribbon running towards +x), the second on the
// right. 2 (points - 1) triangles; every list holds one entry per point. Fewer than two points
// draw nothing. The normals come from the neighbours (one-sided at the ends); no outline.
void stroke(Mesh& m, std::span<const Vec2> points, std::span<const float> widths, std::span<const Rgba> first,
            std::span<const Rgba> second);

// --- the shared pieces ----------------------------------------------------------------------

// Smooth noise in [0, 1) along v; row picks an independent sequence. The lattice value at an
// integer i is hash01(78.233 i + 12.9898 row), joined by the smooth step.
// The noises are inline: the pool's columns evaluate seven of them at every column edge.
// The lattice cell a noise was last evaluated in, with its two hashes: a run of evaluations
// along x (the pool's columns) hashes each cell once and gives the same values.
struct NoiseCell {
    float cell = NAN;
    float h0 = 0.0f, h1 = 0.0f;
};
// The noise on the lattice cell `cell` (a whole number) at the fraction f.
inline float lattice_noise(float cell, float f, float row, NoiseCell& memo) {
    if (!(cell == memo.cell)) {
        // A run along x usually steps into the next cell, whose first hash is the last one's
        // second (the cells are whole numbers, exact in floats).
        memo.h0 = cell == memo.cell + 1.0f ? memo.h1 : tx::hash01(78.233f * cell + 12.9898f * row);
        memo.h1 = tx::hash01(78.233f * (cell + 1.0f) + 12.9898f * row);
        memo.cell = cell;
    }
    const float s = f * f * (3.0f - 2.0f * f);
    return memo.h0 + (memo.h1 - memo.h0) * s;
}
// The floor of u when it lies in [cell, cell + 1), which a run along x mostly stays in, else
// NAN. The memo's cells are whole numbers (or NAN), so that is u's floor exactly, without a
// floor's sequence of conversions.
inline float floor_in(float u, float cell) { return u >= cell && u < cell + 1.0f ? cell : NAN; }
inline float value_noise(float v, float row, NoiseCell& memo) {
    float i = floor_in(v, memo.cell);
    if (!(i == i)) i = std::floor(v);
    return lattice_noise(i, v - i, row, memo);
}
inline float value_noise(float v, float row) {
    NoiseCell memo;
    return value_noise(v, row, memo);
}
// value_noise(v + shift, row) for a shift that grows with the clock: the shift's whole part
// moves the lattice, so the noise keeps moving smoothly after days.
// A shift split once into the whole part that moves the lattice and the fraction added to v,
// for a run of noises under one shift.
struct NoiseShift {
    float whole = 0.0f, fraction = 0.0f;
    NoiseShift() = default;
    explicit NoiseShift(double shift) {
        const double w = std::floor(shift);
        whole = static_cast<float>(w);
        fraction = static_cast<float>(shift - w);
    }
};
inline float drifting_noise(float v, NoiseShift shift, float row, NoiseCell& memo) {
    const float u = v + shift.fraction;
    float i = floor_in(u, memo.cell - shift.whole);
    if (!(i == i)) i = std::floor(u);
    return lattice_noise(i + shift.whole, u - i, row, memo);
}
inline float drifting_noise(float v, double shift, float row, NoiseCell& memo) {
    return drifting_noise(v, NoiseShift(shift), row, memo);
}
inline float drifting_noise(float v, double shift, float row) {
    NoiseCell memo;
    return drifting_noise(v, shift, row, memo);
}

// Lava welling up around a creature sunk into its pool: nothing below a sink of 0.04, else a
// band of 32 triangles and a halo of 12.
void draw_creature_glow(Mesh& m, const World& world, const Creature& creature, double t);
// A flickering flame standing on (x, y) at scale s: a halo and two tongues, 12 triangles at
// any scale (the tips sway 1.2 and 0.8 DIPs whatever the scale).
void draw_flame(Mesh& m, Vec2 at, double t, float s);


// --- the creatures' shared frame ---------------------------------------------------------------

// DIPs to a creature's body unit.
inline constexpr float BODY_UNIT = 1.05f;

// A creature's body frame: a body point (u forward, v up, in units) lands on the screen at
// the anchor plus (p cos tilt - q sin tilt, -(q cos tilt + p sin tilt)), p = u facing 1.05,
// q = v 1.05. A facing between -1 and 1 squeezes the figure along u.
struct BodyFrame {
    float ax = 0.0f, ay = 0.0f;
    float facing = 1.0f;
    float cos_tilt = 1.0f, sin_tilt = 0.0f;

    Vec2 operator()(float u, float v) const {
        const float p = u * facing * BODY_UNIT, q = v * BODY_UNIT;
        return {ax + (p * cos_tilt - q * sin_tilt), ay - (q * cos_tilt + p * sin_tilt)};
    }
    Vec2 operator()(Vec2 unit) const { return (*this)(unit.x, unit.y); }
};

// A body stroke through unit points: the back colours stay along the back and the belly
// colours along the belly whichever way the figure faces (the lists are swapped while it faces
// left, where the spine runs right to left on the screen).
template <std::size_t N>
void body_stroke(Mesh& m, const BodyFrame& T, const std::array<Vec2, N>& units, const std::array<float, N>& widths,
                 const std::array<Rgba, N>& back, const std::array<Rgba, N>& belly) {
    std::array<Vec2, N> points;
    for (std::size_t i = 0; i < N; ++i) points[i] = T(units[i]);
    if (T.facing < 0.0f)
        stroke(m, points, widths, belly, back);
    else
        stroke(m, points, widths, back, belly);
}

// The three shapes of a figure: curled up asleep, pressed flat in fright, or standing in every
// other state.
enum class FigureShape : std::uint8_t { Standing, Sleeping, Flat };
FigureShape figure_shape(CreatureState state);

// Three Z letters rising from `from` to `to` over a 2 s cycle, a third of a cycle apart, each
// fading in over its first quarter and out again; letter k has the half size half + step k.
// 18 triangles, transparent ones included.
void draw_sleep_letters(Mesh& m, double t, Vec2 from, Vec2 to, float half, float step);

// --- the layers -----------------------------------------------------------------------------

// The dark ash clouds along the top of the screen (when ash >= 0.02).
void draw_ash_clouds(Mesh& m, const World& world);
// The shooting stars of a night surprise.
void draw_shooting_stars(Mesh& m, const World& world);
// Ash flakes and embers falling over the whole monitor (when ash >= 0.02).
void draw_falling_ash(Mesh& m, const World& world);

// The volcano at volcano_x on the ground line with its rocks, gullies, streams and crater, and
// during an eruption its ground glow, cracks, spatter and ash column; nothing until placed.
void draw_volcano(Mesh& m, const World& world, const Eruption& eruption, double t);

// The width of the pool body's columns (DIPs).
inline constexpr float BODY_COLUMN = 3.0f;

// The lava of one pool as its picture works it out: the values of one call (brightness b,
// cooling k, thickness, the waves' phases and the noises' drift) and, once a stretch [x0, x1]
// is set, the lava's height factor, surface line, crust cover and top colour at any x of it.
struct PoolLava {
    const World& world;
    const Surface& pool;
    double t = 0.0;
    float S = 0.0f;          // the pool's phase
    float b = 0.0f;          // its brightness
    float k = 0.0f;          // how far it has cooled, 0.05..1
    float thickness = 0.0f;  // DIPs the lava stands above the edge at full height
    float base = 0.0f;       // the line where its side falls begin
    float fade = 0.0f;       // the falls' width factor at base
    Rgba middle{}, deep{};   // the body's middle and bottom colours (the same at every x)
    // The stretch: its ends, whether each is open (a lip or the monitor's edge: no taper) and
    // the length of the taper at a closed end.
    float x0 = 0.0f, x1 = 0.0f, ramp = 1.0f;
    bool open_left = false, open_right = false;
    std::span<const tx::Cover> covers;  // the frame's covers (tx::window_covers): a lip they hide is left out

    PoolLava(const World& world, const Surface& pool, double t, float scale);
    void set_span(float x0, float x1, bool lip_left, bool lip_right);
    // The height factor: the column depths, times the quarter-circle taper at a closed end.
    float amplitude(float x) const;
    // The surface's three travelling waves (main, slow, slosh) at one x.
    struct Waves {
        float main = 0.0f, slow = 0.0f, slosh = 0.0f;
    };
    // The waves along a run of x (the body's column edges, left to right): the last x and
    // each wave's sine and cosine there.
    struct WaveRun {
        float x = NAN;
        int steps = 0;  // turned steps since the last fresh sine
        double sin[3]{}, cos[3]{};
    };
    Waves waves(float x) const;
    Waves waves(float x, WaveRun& run) const;
    // The surface line's y, with the waves, the slosh and the ripples.
    float top(float x, float amplitude) const { return top(x, amplitude, waves(x)); }
    float top(float x, float amplitude, Waves at) const;
    float top(float x) const { return top(x, amplitude(x)); }
    // How much of the surface is crusted, 0..1.
    float cover(float x) const;
    // The surface colour: hot lava with veins and dark patches, cold when b is low.
    Rgba top_colour(float x) const;
    // The same, remembering each noise's lattice cell for the next x.
    struct Memo {
        NoiseCell patch, fine, veins, crust, crust_fine;
    };
    // Inline, defined where the pool's picture is drawn and called only there.
    inline float cover(float x, Memo& memo) const;
    inline Rgba top_colour(float x, Memo& memo) const;

    float wave_gain = 0.0f, crack_flicker = 0.0f;
    // The waves' angles are rate x + at_zero (radians), taken in double: at a window on the
    // right of a wide desktop 0.11 x passes 200, where a float angle has lost most of the
    // bits its sine needs. A step of one body column turns a wave by step_cos, step_sin.
    struct Wave {
        double rate = 0.0, at_zero = 0.0, step_cos = 1.0, step_sin = 0.0;
    };
    std::array<Wave, 3> wave_terms{};  // main, slow, slosh
    bool sloshing = false;       // the slosh wave is drawn (the pool's slosh is not 0)
    // The noises' drift, split once a frame rather than at every column edge.
    NoiseShift veins_shift, patch_shift, fine_shift, crust_shift, crust_fine_shift;
};

// Inline: the body's run of column edges keeps the run in registers.
inline PoolLava::Waves PoolLava::waves(float x, WaveRun& run) const {
    // One column on from the last x each wave's angle turns by a fixed step, whose sine and
    // cosine are known: two products in place of a sine. The turned values stay within a few
    // units of the double's last place over a run, far below what the float keeps; a fresh
    // sine now and then bounds them whatever the run's length.
    if (static_cast<double>(x) - static_cast<double>(run.x) == static_cast<double>(BODY_COLUMN) && run.steps < 256) {
        for (int i = 0; i < 3; ++i) {
            const Wave& w = wave_terms[i];
            const double s = run.sin[i], c = run.cos[i];
            run.sin[i] = s * w.step_cos + c * w.step_sin;
            run.cos[i] = c * w.step_cos - s * w.step_sin;
        }
        ++run.steps;
    } else {
        for (int i = 0; i < 3; ++i) {
            const double angle = wave_terms[i].rate * static_cast<double>(x) + wave_terms[i].at_zero;
            run.sin[i] = std::sin(angle);
            run.cos[i] = std::cos(angle);
        }
        run.steps = 0;
    }
    run.x = x;
    return Waves{static_cast<float>(run.sin[0]), static_cast<float>(run.sin[1]),
                 sloshing ? static_cast<float>(run.sin[2]) : 0.0f};
}

// The pieces of one stretch of a pool, in the order draw_pool draws them: a lip where a fall
// pours over an end (144 triangles; none where the covers hide it), the body in columns 3 DIPs wide, the smoke and the bubbles (26 triangles each).
void draw_pool_lip(Mesh& m, const PoolLava& lava, bool right_end);
void draw_pool_body(Mesh& m, const PoolLava& lava);
void draw_pool_smoke(Mesh& m, const PoolLava& lava);
void draw_pool_bubbles(Mesh& m, const PoolLava& lava);

// One pool as the frame draws it: a window pool's drips and falls, then its body over its
// visible stretches; the floor pool over the whole width, lifted 1.5 times as high. What the
// covers (the frame's tx::window_covers) hide of a fall or a lip is left out.
void draw_lava_pool(Mesh& m, const World& world, const Surface& pool, double t, std::span<const tx::Cover> covers);
// A window pool's hanging drips and its falls down the window's sides, but for the segments
// the covers hide.
void draw_pool_edges(Mesh& m, const World& world, const Surface& pool, double t, std::span<const tx::Cover> covers);
// One pool over the given stretches of its top line (absolute x, left to right): its lips,
// body, crust and cracks, smoke and bubbles. scale lifts the lava (1.5 the floor pool).
void draw_pool(Mesh& m, const World& world, const Surface& pool, std::span<const tx::Span> spans, double t,
               float scale, std::span<const tx::Cover> covers = {});

// The play objects and the marks.
void draw_blown_bubbles(Mesh& m, const World& world, double t);
void draw_gem(Mesh& m, const Gem& gem, double t);
void draw_marshmallow(Mesh& m, const Marshmallow& marshmallow, double t);
void draw_fireball(Mesh& m, const Fireball& fireball, double t);
// The laser's dot at the pointer while laser_timer runs and the pointer is seen.
void draw_laser(Mesh& m, const World& world, double t);
// The heart of a Happy creature or the "!" of a Startled one, fading with mood_time; nothing
// for another mood or an inactive creature.
void draw_mood_mark(Mesh& m, const Creature& creature);

// One particle by its kind.
void draw_particle(Mesh& m, const Particle& p, double t);
// How far from its point a particle's picture reaches at most (DIPs).
float particle_reach(const Particle& p);

// The figures: the salamander (248 triangles standing, 72 asleep, 42 cowering, plus the
// creature glow in Bathe), the drake (195 standing, 191 reared, 70 asleep, 38 cowering, plus
// the glow in Bathe) and a fire bat (50 flying, 34 perched).
void draw_salamander(Mesh& m, const World& world, const Creature& creature, double t);
// The salamander's frame: turned by its tilt, and hung lower on a wall, by 6 DIPs at a quarter
// turn, while it tilts more than 0.05 rad or climbs.
BodyFrame salamander_frame(const Creature& creature);
void draw_drake(Mesh& m, const World& world, const Creature& creature, double t);
void draw_bat(Mesh& m, const Bat& bat);

}  // namespace cindral
