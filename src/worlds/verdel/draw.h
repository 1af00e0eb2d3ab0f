// The lawn's drawing: the pieces World::build_mesh (mesh.cpp) assembles into one frame, layer
// by layer. Every routine appends whole triangles of premultiplied colour to a Mesh and keeps
// no state: the picture follows from the world's records, its clock and the night level.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/colour.h"
#include "base/math.h"
#include "base/mesh.h"
#include "worlds/verdel/plays.h"
#include "worlds/verdel/world.h"

namespace verdel {

using tx::CLEAR;
using tx::Colour;
using tx::day_night;
using tx::mix;
using tx::PI;
using tx::premul;
using tx::TWO_PI;

// The night remap of the figures (pets, treat, fruit, notes, the scuffle cloud, the race flag,
// the plants, the wildlife): c moves toward (0.55 r + 0.03, 0.58 g + 0.06, 0.62 b + 0.12) by
// n; the alpha stays.
inline Colour night_remap(Colour c, float n) {
    return Colour{c.r + (0.55f * c.r + 0.03f - c.r) * n, c.g + (0.58f * c.g + 0.06f - c.g) * n,
                  c.b + (0.62f * c.b + 0.12f - c.b) * n, c.a};
}

using tx::disc_segments;

// A one-colour disc with the segment rule.
inline void disc(tx::Mesh& m, float x, float y, float r, tx::Rgba c) { tx::push_disc(m, 0.0f, x, y, r, c, c, disc_segments(r)); }
// A one-colour fan of n segments (a hexagon is n = 6).
inline void fan(tx::Mesh& m, float x, float y, float r, tx::Rgba c, int n) { tx::push_disc(m, 0.0f, x, y, r, c, c, n); }
// A soft puff: the centre in c, the rim transparent.
inline void soft_fan(tx::Mesh& m, float x, float y, float r, tx::Rgba c, int n) { tx::push_disc(m, 0.0f, x, y, r, c, CLEAR, n); }
inline void band(tx::Mesh& m, float x0, float y0, float x1, float y1, float w, tx::Rgba c) {
    tx::push_segment(m, 0.0f, x0, y0, x1, y1, w, c);
}
inline void ellipse(tx::Mesh& m, float x, float y, float rx, float ry, float angle, tx::Rgba c, int n) {
    tx::push_ellipse(m, 0.0f, x, y, rx, ry, angle, c, n);
}
// The box x0..x1, y0..y1 as the two triangles (x0, y1) (x1, y1) (x1, y0) and (x0, y1) (x1, y0) (x0, y0).
void box(tx::Mesh& m, float x0, float x1, float y0, float y1, tx::Rgba c);
inline void tri(tx::Mesh& m, float ax, float ay, float bx, float by, float cx, float cy, tx::Rgba c) {
    m.push(ax, ay, c);
    m.push(bx, by, c);
    m.push(cx, cy, c);
}

// --- the frame's shared values ------------------------------------------------------------

inline constexpr std::size_t PALETTE_SIZE = 11;

// The eleven shared colours of a frame (root, tip, sprout, dry, daisy petal, daisy centre,
// puff, poppy petal, poppy centre, fluff, firefly) at its night level, straight alpha.
struct Palette {
    std::array<Colour, PALETTE_SIZE> colours{};
    float night = 0.0f;  // the night level they were made for
    const Colour& operator[](std::size_t i) const { return colours[i]; }
};
Palette make_palette(float night);

// --- mesh pieces ----------------------------------------------------------------------------

// The ball at its position, radius and roll angle, shaded by the night level n.
void draw_ball(tx::Mesh& m, float n, const Ball& ball);
// A music note whose head is near (x, y), in one colour (12 triangles).
void draw_note(tx::Mesh& m, float x, float y, tx::Rgba colour);
// facing is the side the pet looks to (+1 or -1; values between squeeze the shape).
void draw_pet_ear(tx::Mesh& m, bool is_cat, float x, float y, float facing, float swing, tx::Rgba colour);
void draw_pet_head(tx::Mesh& m, bool is_cat, float x, float y, float facing, float phase, tx::Rgba fur, tx::Rgba ear,
                   tx::Rgba muzzle, tx::Rgba dark);
// A pet's home standing on (x, y), its bottom centre: kind 1 the cat's bed, any other the dog's
// kennel. front_only draws just the bed's front part (a kennel then draws nothing).
void draw_home(tx::Mesh& m, float n, PetKind kind, float x, float y, bool front_only);

// --- numbers and hearts ---------------------------------------------------------------------

// value in decimal seven-segment digits, centred on (x, y), size DIPs high.
void push_number(tx::Mesh& m, float x, float y, float size, std::uint32_t value, tx::Rgba colour);
// A heart 2 size wide around (x, y), from y - 0.8 size to y + size.
void push_heart(tx::Mesh& m, float x, float y, float size, tx::Rgba colour);

// --- grass and plants -----------------------------------------------------------------------

// The surface's plants, then its flowerless blades, then its flowered blades. A power factor
// below 0.75 leaves out every second blade of the list among the flowerless ones.
void draw_surface_grass(tx::Mesh& m, const Palette& palette, const Surface& surface, double clock, float power_factor);
// The same with every blade worked out on its own (one_by_one true) instead of four at a time:
// the vertices are the same bit for bit.
void draw_surface_grass(tx::Mesh& m, const Palette& palette, const Surface& surface, double clock, float power_factor,
                        bool one_by_one);
// A crown puff: a 14-segment disc from centre to rim colour and five small rim-coloured discs
// placed by the seed.
void push_puff(tx::Mesh& m, float x, float y, float radius, tx::Rgba centre, tx::Rgba rim, float seed);

// --- wildlife -------------------------------------------------------------------------------

void draw_critter(tx::Mesh& m, float n, const Critter& critter);
// The marks on a bird's head at (x, y): a crest triangle in a, a cap and a mask in b.
void draw_critter_face_marks(tx::Mesh& m, float x, float y, bool crest, bool cap, bool mask, float facing, tx::Rgba a,
                             tx::Rgba b);

// --- the frame's layers (each appends one layer of World::build_mesh) -----------------------
// What hangs on a window by id and offset is drawn only at a visible point of it, as
// surface_point (plays.h) finds one.

void draw_rainbow(tx::Mesh& m, const World& w);
void draw_sky_flyers(tx::Mesh& m, const World& w, float n);
void draw_weather(tx::Mesh& m, const World& w);
void draw_particles(tx::Mesh& m, const World& w, const Palette& palette);
void draw_crumbs(tx::Mesh& m, const World& w, float n);
void draw_fruits(tx::Mesh& m, const World& w, float n);
void draw_treat(tx::Mesh& m, const Treat& treat, float n);
void draw_scuffle_cloud(tx::Mesh& m, const World& w, float n);
void draw_race_flag(tx::Mesh& m, const World& w, float n);
void draw_bubbles(tx::Mesh& m, const World& w, float n);
void draw_laser(tx::Mesh& m, const World& w);
// One pet with its overlays; a pet that is scuffling or not placed draws nothing. A cat that
// rests in its bed is raised into it and the bed's front is drawn again over it.
void draw_pet(tx::Mesh& m, const World& w, const Pet& pet, float n);

// The day colours of the pets (the scuffle cloud's limbs use the fur).
struct PetColours {
    Colour fur, dark, light, nose;
};
const PetColours& pet_colours(PetKind kind);

}  // namespace verdel
