// The town's figures: townspeople in profile and face-on, their hats, horses and bison. The
// frame (mesh.cpp) and the stagecoach call them once a figure a frame with outline 0; each is a
// pure function of its arguments that appends filled triangles, lit by the frame's light with
// `tint` (art.h). Figure units: x forward (toward the face or head), y down, origin on the
// ground between the feet; a figure point (px, py) is drawn at (x + px facing scale,
// y + py scale).
//
// Animation clocks are doubles: a week-old world clock in a float moves in sixteenths of a
// second, which would make every sway and flicker of a figure stutter. A figure reduces
// rate x clock in double (tx::clock_angle) before its sines.
#pragma once

#include <array>
#include <cstdint>

#include "base/colour.h"
#include "worlds/dustmere/art.h"

namespace dustmere {

// --- townspeople --------------------------------------------------------------------------------

// Who a townsperson is, by the clothes: the role picks the palette, the outfit, the hat and the
// marks of the face. A role byte past the town's nine (a test's, a stored byte out of range)
// is the stranger, drawn in the barkeep's colours with no marks of its own.
enum class Role : std::uint8_t { Sheriff, Outlaw, Vaquero, Rancher, Barkeep, Gambler, OneEye, Kid, Prospector, Stranger };
inline constexpr Role role_of(std::uint8_t byte) { return byte < 9 ? static_cast<Role>(byte) : Role::Stranger; }
inline constexpr std::size_t role_index(Role r) { return static_cast<std::size_t>(r); }
// The byte a flying hat keeps of the role that lost it.
inline constexpr std::uint8_t role_byte(Role r) { return static_cast<std::uint8_t>(r); }

// What a role wears on the body: the stranger's plain outfit has the waistcoat's front in
// profile and the suspenders' face-on.
enum class Outfit : std::uint8_t { LongCoat, Vest, Poncho, Suspenders, Waistcoat, Plain };
inline constexpr Outfit outfit_of(Role r) {
    switch (r) {
    case Role::Sheriff:
    case Role::OneEye: return Outfit::LongCoat;
    case Role::Outlaw: return Outfit::Vest;
    case Role::Vaquero: return Outfit::Poncho;
    case Role::Rancher:
    case Role::Kid:
    case Role::Prospector: return Outfit::Suspenders;
    case Role::Barkeep:
    case Role::Gambler: return Outfit::Waistcoat;
    case Role::Stranger: return Outfit::Plain;
    }
    return Outfit::Plain;
}

enum class Hat : std::uint8_t { Cowboy, Sombrero, Bowler, TopHat, FlatCrown };
inline constexpr Hat hat_of(Role r) {
    switch (r) {
    case Role::Vaquero: return Hat::Sombrero;
    case Role::Barkeep: return Hat::Bowler;
    case Role::Gambler: return Hat::TopHat;
    case Role::OneEye: return Hat::FlatCrown;
    case Role::Sheriff:
    case Role::Outlaw:
    case Role::Rancher:
    case Role::Kid:
    case Role::Prospector:
    case Role::Stranger: return Hat::Cowboy;
    }
    return Hat::Cowboy;
}

// The pose of one townsperson this frame, filled by the frame from its Person record.
struct PersonPose {
    float walk_phase = 0.0f;  // gait cycle; only its fraction counts
    float walk_speed = 0.0f;  // DIPs/s; the gait shows above 4
    float ready = 0.0f;       // 0..1 draw-ready stance
    float aim = 0.0f;         // 0..1 the front arm raised along aim_angle
    float aim_angle = 0.0f;   // radians, positive downward
    float flash = 0.0f;       // muzzle flash strength
    float recoil = 0.0f;      // 0..1
    float fall = 0.0f;        // 0..1 fall progress
    float gaze = 0.0f;        // pupil offset along the facing, -1..1
    float tremble = 0.0f;     // shiver amplitude
    float tip_hat = 0.0f;     // 0..1
    float bob = 0.0f;         // 0..1
    float hands_up = 0.0f;    // 0..1
    float sweat = 0.0f;       // sweat-drop strength
    double anim_time = 0.0;   // seconds: the person's id plus the world clock
    float scowl = 0.0f;       // 0..1
    float sit = 0.0f;         // 0..1 seated
    float reins = 0.0f;       // 0..1 both hands forward on the reins
    float astride = 0.0f;     // above 0.5 the riding seat, else the bench
    bool blink = false;       // eyes shut
    bool hat_on = false;      // the hat is worn
};

// A person kind's six colours, straight, alpha 1: the hat's own colour is `hat`.
struct PersonPalette {
    tx::Colour skin, shirt, outer, trousers, hat, boots;
};
// By role from the sheriff to the prospector; the stranger wears the barkeep's.
inline constexpr std::array<PersonPalette, 9> PERSON_PALETTES = {{
    {{0.88f, 0.66f, 0.52f}, {0.62f, 0.7f, 0.8f}, {0.42f, 0.3f, 0.2f}, {0.3f, 0.28f, 0.3f}, {0.74f, 0.58f, 0.34f}, {0.3f, 0.18f, 0.1f}},
    {{0.8f, 0.58f, 0.44f}, {0.6f, 0.16f, 0.14f}, {0.14f, 0.12f, 0.13f}, {0.16f, 0.15f, 0.17f}, {0.11f, 0.1f, 0.1f}, {0.1f, 0.08f, 0.08f}},
    {{0.68f, 0.46f, 0.32f}, {0.9f, 0.86f, 0.76f}, {0.74f, 0.3f, 0.18f}, {0.44f, 0.34f, 0.24f}, {0.86f, 0.72f, 0.44f}, {0.28f, 0.16f, 0.09f}},
    {{0.86f, 0.64f, 0.5f}, {0.3f, 0.46f, 0.66f}, {0.5f, 0.34f, 0.2f}, {0.28f, 0.34f, 0.46f}, {0.48f, 0.32f, 0.18f}, {0.36f, 0.2f, 0.1f}},
    {{0.9f, 0.7f, 0.56f}, {0.94f, 0.92f, 0.86f}, {0.56f, 0.2f, 0.22f}, {0.24f, 0.22f, 0.26f}, {0.22f, 0.17f, 0.14f}, {0.2f, 0.13f, 0.1f}},
    {{0.92f, 0.76f, 0.64f}, {0.96f, 0.95f, 0.92f}, {0.1f, 0.34f, 0.26f}, {0.2f, 0.2f, 0.24f}, {0.1f, 0.09f, 0.1f}, {0.08f, 0.07f, 0.07f}},
    {{0.76f, 0.56f, 0.42f}, {0.24f, 0.22f, 0.22f}, {0.4f, 0.42f, 0.34f}, {0.26f, 0.24f, 0.22f}, {0.14f, 0.12f, 0.12f}, {0.2f, 0.13f, 0.09f}},
    {{0.94f, 0.74f, 0.6f}, {0.8f, 0.3f, 0.22f}, {0.4f, 0.28f, 0.18f}, {0.3f, 0.4f, 0.58f}, {0.78f, 0.66f, 0.46f}, {0.34f, 0.2f, 0.11f}},
    {{0.82f, 0.6f, 0.46f}, {0.7f, 0.3f, 0.26f}, {0.34f, 0.26f, 0.18f}, {0.46f, 0.38f, 0.28f}, {0.64f, 0.56f, 0.42f}, {0.3f, 0.2f, 0.12f}},
}};
inline const PersonPalette& person_palette(Role r) { return PERSON_PALETTES[r == Role::Stranger ? role_index(Role::Barkeep) : role_index(r)]; }

// Where a side-on townsperson's limbs are for a pose, in figure units before the figure's lean,
// slump and fall turn: index 0 the far (back) limb, 1 the near (front) one. The arms' points
// already hang lower by the slump, as the arms sink further than the chest.
struct PersonJoints {
    std::array<Vec2, 2> hips, knees, soles;     // a sole is the ground point under the boot
    std::array<Vec2, 2> shoulders, elbows, hands;
    float head_y = -62.0f;                      // the head line, bobbing
    float lean = 0.0f;                          // the upper body's shear
    float slump = 0.0f;                         // how far the upper body has sunk
    float fall_angle = 0.0f;                    // radians, the whole figure's turn in a fall
};
PersonJoints person_joints(const PersonPose& pose);

// One townsperson seen from the side, facing +1 (right) or -1, its whole figure faded by the
// opacity (0..1). Appends to pen.mesh with pen.outline.
void draw_person(Pen& pen, float x, float y, float facing, float scale, const PersonPose& pose, Role role,
                 const SceneLight& light, float opacity);
// The same townsperson face-on, in the middle of a turn: only the pose's blink and hat_on
// change it.
void draw_person_front(Mesh& mesh, float outline, float x, float y, float scale, const PersonPose& pose,
                       Role role, float night, float glow, float opacity);

// Maps a point of the hat's own frame (figure units, x toward the wearer's facing, y down,
// origin at the base of the crown) to DIPs. A small value: a plain function and a pointer to
// the values it reads (a figure's head frame, a flying hat), which outlive the call it is
// passed to. Never a heap-held function object.
struct PointMap {
    Vec2 (*map)(const void* values, float u, float v) = nullptr;
    const void* values = nullptr;
    Vec2 operator()(float u, float v) const { return map(values, u, v); }
    // Binds any callable (u, v) -> Vec2 by reference.
    template <class F>
    static PointMap of(const F& f) {
        return {[](const void* p, float u, float v) { return (*static_cast<const F*>(p))(u, v); }, &f};
    }
};
// The frame of a hat that flies as a particle: turned by `angle`, scaled and placed at (x, y),
// never mirrored.
struct FlyingHatPoint {
    float x = 0.0f, y = 0.0f, angle = 0.0f, scale = 0.69552f;
    float c = 1.0f, s = 0.0f;  // cos and sin of the angle, set by `at`
    static FlyingHatPoint at(float x, float y, float angle, float scale);
    Vec2 operator()(float u, float v) const { return {x + scale * (u * c - v * s), y + scale * (u * s + v * c)}; }
};
// The role's hat, in its palette's hat colour, every point through `point`; scale (DIPs per
// figure unit) multiplies line widths and stud radii only.
void draw_hat(Mesh& mesh, float outline, Role role, PointMap point, const PersonPalette& palette, float night,
              float glow, float scale);

// --- horses and bison -------------------------------------------------------------------------

// The pose of one horse this frame.
struct HorsePose {
    float phase = 0.0f;      // gait cycle; only its fraction counts
    float speed = 0.0f;      // DIPs/s
    float head_low = 0.0f;   // 0 head up, 1 grazing
    float rear = 0.0f;       // radians
    double time = 0.0;       // animation clock, s: the horse's id plus the world clock
    float ear = 0.0f;        // ear flick
    float eyes_shut = 0.0f;  // 0.5 or more: shut
    float wind = 0.0f;       // the world's wind, DIPs/s
    float buck = 0.0f;       // 0..1
    float paw = 0.0f;        // 0..1
    float lie = 0.0f;        // 0..1: kneels to 0.5, lies down to 1
};

// Coat colours, straight, alpha 1; `mane` also colours the tail, forelock and dark legs, `pale`
// the belly. patches: pinto patches; socks: pale lower legs.
struct HorseCoat {
    tx::Colour body, mane, pale;
    std::uint8_t patches = 0;
    std::uint8_t socks = 0;
};
// The six coats, picked by a horse's coat index modulo 6.
inline constexpr std::array<HorseCoat, 6> HORSE_COATS = {{
    {{0.5f, 0.27f, 0.14f}, {0.1f, 0.07f, 0.06f}, {0.62f, 0.4f, 0.24f}, 0, 0},
    {{0.64f, 0.34f, 0.15f}, {0.36f, 0.18f, 0.09f}, {0.76f, 0.5f, 0.3f}, 0, 1},
    {{0.14f, 0.13f, 0.14f}, {0.06f, 0.05f, 0.06f}, {0.24f, 0.22f, 0.22f}, 0, 0},
    {{0.9f, 0.72f, 0.42f}, {0.97f, 0.93f, 0.82f}, {0.97f, 0.86f, 0.66f}, 0, 1},
    {{0.72f, 0.73f, 0.75f}, {0.36f, 0.36f, 0.39f}, {0.86f, 0.86f, 0.88f}, 0, 0},
    {{0.95f, 0.93f, 0.88f}, {0.22f, 0.13f, 0.09f}, {0.98f, 0.96f, 0.92f}, 1, 0},
}};
inline const HorseCoat& horse_coat(std::uint32_t coat) { return HORSE_COATS[coat % 6]; }

// Horse tack.
enum class Tack : std::uint8_t { Bare = 0, Saddle = 1, Harness = 2 };

// The four hooves of a horse's pose (near hind, far hind, near fore, far fore) in its figure
// frame, x toward the head, y down, before a rear turns the figure about the hind hooves: a
// standing hoof rests at y = -1.
std::array<Vec2, 4> horse_hooves(const HorsePose& pose);

// One horse seen from the side at its hoof point (x, y); facing +1 head right, -1 left, a
// magnitude down to 0.7 draws it narrower while it turns. Returns the saddle point in DIPs.
Vec2 draw_horse(Mesh& mesh, float outline, float x, float y, float facing, float scale, const HorsePose& pose,
                const HorseCoat& coat, Tack tack, float night, float glow);

// One bison at its feet point, with its own soft ground shadow; phase is the gait cycle, speed
// DIPs/s (full stride at 90), time its animation clock and nod 0..1 a slow head bob.
void draw_bison(Mesh& mesh, float outline, float x, float y, float facing, float scale, float phase, float speed,
                double time, float nod, float night, float glow);

}  // namespace dustmere
