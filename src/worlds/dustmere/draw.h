// The town's own art: props, vehicles, wheels, animals of the sky and the ground, particles
// and lettering. Each routine is a pure function of its arguments (placement, facing, pose
// values, distance travelled, the world clock and the frame's light): it appends whole
// triangles and keeps nothing. Clocks are doubles and phases are taken from them with `wave`,
// so that a week-old town animates as smoothly as a fresh one.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/cover.h"
#include "base/world_types.h"
#include "worlds/dustmere/art.h"
#include "worlds/dustmere/figures.h"

namespace dustmere {

enum class StandoffPhase : std::uint8_t;  // world.h

struct Particle;

// sin of a phase of the world's double clock, reduced in double first.
inline float wave(double radians) { return std::sin(tx::clock_angle(radians)); }

// --- lettering -----------------------------------------------------------------------------------

// A word in the town's stroke capitals (A B D E G H I L M N O R S T U V W): letters h high and
// 0.62 h wide, boxes 0.88 h apart from the left x, strokes d thick with round dots at every
// point. The text is UTF-8; every code point advances a box, one without a glyph (or a byte
// that is not valid UTF-8) leaves it blank.
void draw_stroke_text(Mesh& m, float outline, std::string_view text, float left, float top, float h, float d,
                      Rgba colour);

// --- wheels -------------------------------------------------------------------------------------

// A wooden wheel with an iron tyre at (cx, cy), radius r, turned by `angle` (radians, clockwise
// on screen); wood is a straight colour (already tinted) whose alpha, clamped to 0..1, fades the
// wooden parts only. n spokes, at least 1.
void draw_wheel(Mesh& m, float outline, float cx, float cy, float r, float angle, Rgba wood, float night,
                float warmth, unsigned n);
// An iron train wheel with red spokes.
void draw_train_wheel(Mesh& m, float outline, float cx, float cy, float r, float angle, float night, float warmth,
                      unsigned n);

// --- props on the ground line ------------------------------------------------------------------

// The saloon's moving parts this frame.
struct SaloonPose {
    float doors = 0.0f;    // swing of the swinging doors, 0 shut .. 1 wide open
    float wind = 0.0f;     // sideways push on the hanging lamp: 1 moves it 20 units
    float lamp = 0.0f;     // how strongly the interior is lit, 0..1
    float flicker = 0.0f;  // lamp flicker, 0..1
};
// The two-storey saloon standing on (x, y) at scale k; seed places its weather streaks and
// sways its lamp.
void draw_saloon(Mesh& m, float outline, float x, float y, float k, const SaloonPose& pose, float night, float warmth,
                 double time, float seed);
void draw_barrel(Mesh& m, float outline, float x, float y, float k, float night, float warmth);
// A cactus's kind by its prop's variant byte, taken modulo 3: the tall saguaro with two arms and
// a flower, the small one with one arm, the prickly pear.
enum class Cactus : std::uint8_t { TallSaguaro, SmallSaguaro, PricklyPear };
inline Cactus cactus_kind(std::uint8_t variant) { return static_cast<Cactus>(variant % 3); }
// A cactus at scale c, of the variant's kind; it sways slowly in time.
void draw_cactus(Mesh& m, float outline, float x, float y, float c, std::uint8_t variant, float seed, double time,
                 const SkyLight& light);
void draw_trough(Mesh& m, float outline, float x, float y, float c, const SkyLight& light);
// The haystack's jitter and its 46 straws follow from the seed.
void draw_haystack(Mesh& m, float outline, float x, float y, float c, float seed, const SkyLight& light);
void draw_skull(Mesh& m, float outline, float x, float y, float c, const SkyLight& light);
// The seed raises the boulder's peak between 14 and 18 units.
void draw_boulder(Mesh& m, float outline, float x, float y, float c, float seed, const SkyLight& light);
// The parked freight wagon at pop-in scale s_pop (its own scale is 0.64584 of it); the seed
// picks its sacks' heights and its load, a barrel or a box.
void draw_wagon(Mesh& m, float outline, float x, float y, float s_pop, float seed, const SkyLight& light);

// --- animals, weeds and the devil ------------------------------------------------------------------

// A vulture in flight at (x, y): heading and bank in radians, flap about -0.6..0.6 (the outer
// wings rise with it). Its two wings and body are drawn far to near.
void draw_vulture(Pen& pen, float x, float y, float heading, float bank, float flap, const SkyLight& light);
// How far from its point a vulture in flight reaches at most (DIPs, any heading and bank, a flap
// up to 1 either way): its wing tip 26 model units out and its tail 16 back, seen at 0.84.
inline constexpr float VULTURE_REACH = 28.0f;
// A vulture standing on (x, y) in profile, facing +1 or -1, its head down to the ground as peck
// goes to 1; clock drives its bobbing.
void draw_landed_vulture(Mesh& m, float x, float y, float facing, double clock, float peck, const SkyLight& light);
// A ball of sixteen twigs of radius r that turn with the spin (radians); the seed shapes them.
void draw_tumbleweed(Mesh& m, float outline, float x, float y, float r, float spin, float seed, float night,
                     float warmth);
// A dust devil's strength 0..1: in over 1.5 s, out over the last 2.5 s of its life.
float devil_strength(float age, float life);
// A dust devil standing on (x, y); nothing while its strength is 0.01 or less.
void draw_dust_devil(Mesh& m, float x, float y, float age, float life, double time, const SkyLight& light);
// The rider a horse carries through its turn: its role and its seated pose.
struct Rider {
    Role role = Role::Sheriff;
    PersonPose pose;
};
// Where a rider's figure stands below the saddle point: its seated hips lie 20 figure units
// (13.9104 DIPs) above the origin, and rest just above the saddle.
inline constexpr float RIDER_DROP = 13.9104f - 5.0f;
// A horse seen head-on at (X, Y), drawing size s, in the middle of a turn toward turn_to (+1 or
// -1) at progress 0.3..0.66: the only front view of a horse, drawn from the shared primitives.
// A rider, when given, sits on its back face-on, behind its chest, neck and head.
void draw_horse_front(Mesh& m, float X, float Y, float s, float turn_to, float progress, const HorsePose& pose,
                      const HorseCoat& coat, const SkyLight& light, const Rider* rider = nullptr);

// --- on the ground -------------------------------------------------------------------------------

// A soft shadow ellipse of a figure at (x, y): half width A, stretched B to the left, strength C
// (times the colour's alpha, capped at 1); its rim is transparent.
void draw_ground_shadow(Rgba colour, Mesh& m, float outline, float x, float y, float A, float B, float C);
// A campfire's strength 0..1: it grows over 2 s and dies over its last 3 s.
float campfire_strength(float age, float duration);
// The campfire at x on a ground whose sand-lowered line is b: glow, stones, logs with glowing
// ends and a pot (its flames and smoke are particles).
void draw_campfire(Mesh& m, float x, float b, float age, float duration, double time, const SkyLight& light);
// The brawl's dust cloud over (x, y) with heads, boots and fists circling in it, until age 5.7.
void draw_brawl_cloud(Mesh& m, float x, float y, float age, double time, const SkyLight& light);

// --- particles -------------------------------------------------------------------------------------

// One particle by its kind and style, as it looks at its age.
void draw_particle(Mesh& m, float outline, const Particle& p, float night, float warmth);
// How far from its point a particle's picture reaches at most (DIPs, along either axis), for
// leaving out the particles that lie wholly off the display or behind a window.
float particle_reach(const Particle& p);

// --- the sky and the tints over everything -------------------------------------------------------

// A fan of six shafts of light: from its origin (DIPs) towards `angle` (radians, y down), the
// rays 28 DIPs apart along `side`, at the strength of the glare that lights them.
struct SunShafts {
    Vec2 origin;
    float angle = 1.35f;
    Vec2 side{1.0f, 0.0f};
    float glare = 0.0f;
};

// The sun of the frame: its disc and glows at (x, y) while `disc` holds, and up to two fans of
// shafts (`fans` of them). While the matching wallpaper shows the town's landscape its painted
// sun is the sun: the disc and the glows are left to it, and the shafts fall from each sun it
// shows (two in a cross-fade of two pictures), as strong as that sun stands clear of the land.
struct TownSun {
    bool disc = false;
    Vec2 centre;
    std::array<SunShafts, 2> shafts{};
    int fans = 0;
};
TownSun town_sun(float width, float height, const FrameLight& light, const tx::WallpaperSky& wallpaper);

// Stars by night, the sun and its glows by day, shafts of light in the evening glow and at
// high noon.
// Stars wholly within one of the covers (what the windows hide) are left out.
void draw_sky(Mesh& m, float width, float height, double time, const FrameLight& light,
              std::span<const tx::Cover> covers = {}, const tx::WallpaperSky& wallpaper = {});
// How dark a standoff makes the screen's edges, 0..1, by its phase and the seconds in it.
float standoff_darkness(StandoffPhase phase, float clock, float stare_time);
// The evening glow, the sandstorm haze, the high-noon glare and, when standoff >= 0 (its
// darkness), the standoff's bands, each over the whole W x H screen while it shows.
void draw_tints(Mesh& m, float W, float H, const SkyLight& light, float storm_timer, float noon_timer, float standoff);

// --- vehicles ------------------------------------------------------------------------------------

// The stagecoach with its team of four, the driver and the guard, its origin (x, y) where the
// wheels meet the road, running dir (+1 right, -1 left) after `distance` DIPs travelled.
void draw_stagecoach(Pen& pen, float x, float y, float dir, float distance, const SkyLight& light, double clock);
// The steam train with `cars` cars behind the tender, its origin on the rail line under the
// locomotive's front.
void draw_train(Mesh& m, float outline, float x, float y, float dir, float distance, std::uint8_t cars, float night,
                float warmth);
// Where the driving rods meet the first driving wheel, half its radius from its hub.
Vec2 train_crank_pin(float x, float y, float dir, float distance);

}  // namespace dustmere
