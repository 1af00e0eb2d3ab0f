// The four mask faces as data: each face is one table of parts in paint order, read by one
// loop. Points are in face units (x right, y down, g DIPs a unit); a part marked for both
// sides is stored as its right-hand copy and drawn mirrored for the left first (x and the
// angle change sign); a run of parts of one side group is drawn whole for the left side and
// then for the right. What does not mirror (a highlight's shift, the look) is added after.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {
namespace {

// The kind decides which fields of a FacePart draw_part reads; the others are ignored. A new kind
// needs its own case there.
enum class PartKind : std::uint8_t {
    Triangle,     // p[0..2], colour
    Fan,          // centre p[0] in colour, rim points in rim_colour
    PinchedFan,   // centre p[0] in colour, a pinched circle (rx, ry, pinch) in rim_colour
    Ellipse,      // centre p[0], radii rx, ry, angle, segments
    Disc,         // centre p[0], radius rx, segments, colour to rim_colour
    Glow,         // centre p[0], radius rx, 24 segments: colour × min(gain b, 1) to clear; only when b > 0.05
    Segment,      // p[0] to p[1], width w[0]
    Stroke,       // count points p with widths w, colour left and rim_colour right
    Spikes,       // the oni's mane: count ink spikes around the face (see draw_spikes)
    Eye,          // draw_glowing_eye at p[0], radii rx, ry, angle, colour
};

// Pair and Group both give two mirrored copies and differ in paint order. Pair finishes one part
// on both sides before the next part; Group finishes the whole stack on the left before starting
// the right, which matters where the layers of one side reach over the other.
enum class Sides : std::uint8_t {
    Centre,     // drawn once as given
    Pair,       // left copy, then right
    Group,      // in a run of its group: the run for the left, then for the right
    LeftOnly,   // in a run of its group, the left pass only, as given
    RightOnly,  // in a run of its group, the right pass only, as given
};

// One flat record serves all kinds. The defaults describe a part drawn once, unmirrored, unmoved
// and at its own brightness, so a builder sets just what differs.
struct FacePart {
    PartKind kind = PartKind::Triangle;
    Sides sides = Sides::Centre;
    std::uint8_t group = 0;
    bool plain = false;  // takes no night shading
    bool lit = false;    // drawn only while the eyes glow (b > 0.05), as every Glow is
    std::array<Vec2, 4> p{};
    std::uint8_t count = 0;  // Stroke: points; Spikes: spikes
    // The count used by ellipses, whose builder does not set it; discs and glows bring their own.
    std::uint8_t segments = 14;
    float rx = 0.0f, ry = 0.0f, angle = 0.0f, pinch = 0.0f;
    // In face units like the points, and multiplied by g when drawn. A Segment reads w[0], a
    // Stroke the first `count` entries.
    std::array<float, 4> w{};
    Colour colour{}, rim_colour{};
    float gain = 0.0f;                     // Glow: brightness to strength
    // Applied to r, g and b after the night shading. The Glow and Eye cases do not use it, since
    // they take their brightness from b directly.
    float bright = 1.0f, bright_gain = 0.0f;  // colour × (bright + bright_gain b)
    float shift = 0.0f, look_gain = 0.0f;  // x moved by shift + look_gain × look, unmirrored
    std::span<const Vec2> rim{};           // Fan
    // Both ends are included, so the default 0..0 is one copy without displacement, and a range
    // whose end is below its start draws nothing.
    std::int8_t repeat_from = 0, repeat_to = 0;  // drawn for k in from..to, moved by k × step
    Vec2 step{};
};

// --- building parts -------------------------------------------------------------------------

constexpr FacePart tri(Vec2 a, Vec2 b, Vec2 c, Colour colour) {
    FacePart f;
    f.kind = PartKind::Triangle;
    f.p = {a, b, c, {}};
    f.colour = colour;
    return f;
}
constexpr FacePart ellipse(Vec2 c, float rx, float ry, float angle, Colour colour) {
    FacePart f;
    f.kind = PartKind::Ellipse;
    f.p[0] = c;
    f.rx = rx, f.ry = ry, f.angle = angle;
    f.colour = colour;
    return f;
}
constexpr FacePart disc(Vec2 c, float r, std::uint8_t segments, Colour centre, Colour rim) {
    FacePart f;
    f.kind = PartKind::Disc;
    f.p[0] = c;
    f.rx = r;
    f.segments = segments;
    f.colour = centre, f.rim_colour = rim;
    return f;
}
constexpr FacePart glow_disc(Vec2 c, float r, Colour colour, float gain) {
    FacePart f;
    f.kind = PartKind::Glow;
    f.p[0] = c;
    f.rx = r;
    f.segments = 24;
    f.colour = colour;
    f.gain = gain;
    return f;
}
constexpr FacePart segment(Vec2 a, Vec2 b, float width, Colour colour) {
    FacePart f;
    f.kind = PartKind::Segment;
    f.p = {a, b, {}, {}};
    f.w[0] = width;
    f.colour = colour;
    return f;
}
// Both arrays have four slots whatever the count, so a three-point ribbon pads its tables with an
// empty last entry that is never read. The count must not pass 4, the size of the buffers in
// draw_part.
constexpr FacePart ribbon(std::array<Vec2, 4> points, std::uint8_t count, std::array<float, 4> widths, Colour left,
                          Colour right) {
    FacePart f;
    f.kind = PartKind::Stroke;
    f.p = points;
    f.count = count;
    f.w = widths;
    f.colour = left, f.rim_colour = right;
    return f;
}
// The part keeps a view of the rim, not a copy, so the points must live as long as the table; the
// faces use constexpr arrays at namespace scope. draw_part takes at most 16 of them.
constexpr FacePart fan(Vec2 centre, Colour colour, std::span<const Vec2> rim, Colour rim_colour) {
    FacePart f;
    f.kind = PartKind::Fan;
    f.p[0] = centre;
    f.colour = colour, f.rim_colour = rim_colour;
    f.rim = rim;
    return f;
}
constexpr FacePart pinched_fan(Vec2 centre, Colour colour, float rx, float ry, float pinch, Colour rim_colour) {
    FacePart f;
    f.kind = PartKind::PinchedFan;
    f.p[0] = centre;
    f.rx = rx, f.ry = ry, f.pinch = pinch;
    f.colour = colour, f.rim_colour = rim_colour;
    return f;
}
// Shares the ellipse's fields and then changes the kind, so an eye is placed, sized and tilted in
// the same terms.
constexpr FacePart eye(Vec2 c, float rx, float ry, float angle, Colour colour) {
    FacePart f = ellipse(c, rx, ry, angle, colour);
    f.kind = PartKind::Eye;
    return f;
}

// This and the wrappers below take a part by value and return it changed, so they nest, as in
// side(4, plain(looking(0.04f, ...))). Those that set different fields can be nested in any order;
// of pair, side, left_only and right_only the outermost decides the sides.
constexpr FacePart pair(FacePart f) {
    f.sides = Sides::Pair;
    return f;
}
constexpr FacePart side(std::uint8_t group, FacePart f) {
    f.sides = Sides::Group;
    f.group = group;
    return f;
}
// The part is drawn without mirroring, so its points must already lie on the left, with negative
// x. The group number must match its neighbours', or it splits their run in two.
constexpr FacePart left_only(std::uint8_t group, FacePart f) {
    f.sides = Sides::LeftOnly;
    f.group = group;
    return f;
}
constexpr FacePart right_only(std::uint8_t group, FacePart f) {
    f.sides = Sides::RightOnly;
    f.group = group;
    return f;
}
constexpr FacePart plain(FacePart f) {
    f.plain = true;
    return f;
}
constexpr FacePart when_lit(FacePart f) {
    f.lit = true;
    return f;
}
// The gain is in face units at full look. Because the move is added after the mirror, both pupils
// go the same way instead of toward or away from each other.
constexpr FacePart looking(float gain, FacePart f) {
    f.look_gain = gain;
    return f;
}
constexpr FacePart shifted(float dx, FacePart f) {
    f.shift = dx;
    return f;
}
// The factor is base + gain × b. The oni's iris, with 0.65 and 0.35, keeps 65 % of its colour when
// b is 0 and has all of it when b is 1.
constexpr FacePart brightened(float base, float gain, FacePart f) {
    f.bright = base, f.bright_gain = gain;
    return f;
}
// The step is added before the mirror, so repeats on a grouped part run outward on both sides: the
// oni's brow tufts climb away from the nose left and right.
constexpr FacePart repeated(std::int8_t from, std::int8_t to, Vec2 step, FacePart f) {
    f.repeat_from = from, f.repeat_to = to, f.step = step;
    return f;
}

// --- the faces ------------------------------------------------------------------------------

constexpr Colour INK{0.06f, 0.04f, 0.06f};
constexpr Colour WHITE{1.0f, 1.0f, 1.0f};

namespace oni {
constexpr Colour SKIN{0.80f, 0.11f, 0.10f}, DEEP{0.28f, 0.02f, 0.05f}, BONE{0.97f, 0.93f, 0.80f},
    HORN_SHADE{0.66f, 0.50f, 0.30f}, GOLD{0.96f, 0.78f, 0.24f}, FLUSH{1.00f, 0.36f, 0.22f},
    CHEEK_SHADE{0.38f, 0.04f, 0.06f}, TONGUE{0.62f, 0.06f, 0.10f};
// The outline in order around the face, beginning at the upper left and passing over the top.
// draw_fan joins neighbours and closes the last point on the first, so the order has to follow the
// edge.
constexpr Vec2 RIM[15] = {{-0.96f, -0.42f}, {-0.84f, -0.82f}, {-0.48f, -1.04f}, {0.0f, -1.08f}, {0.48f, -1.04f},
                          {0.84f, -0.82f},  {0.96f, -0.42f},  {1.00f, 0.10f},   {0.90f, 0.60f}, {0.64f, 0.94f},
                          {0.30f, 1.10f},   {-0.30f, 1.10f},  {-0.64f, 0.94f},  {-0.90f, 0.60f}, {-1.00f, 0.10f}};
// Carries just a count and a colour, since draw_spikes works out the points. Eleven spikes at 17
// degrees apart run from -175 to -5 degrees, over the top of the head.
constexpr FacePart mane() {
    FacePart f;
    f.kind = PartKind::Spikes;
    f.count = 11;
    f.colour = INK;
    return f;
}
// Paint order is depth here, so moving a line changes what covers what. The mane, side tufts and
// horns come before the face fan, which hides their roots. In group 4 the socket, glow, iris,
// pupil, highlight and lid must stay in that order, and they stay grouped because each glow
// reaches 0.9 units from an eye only 0.44 from the middle. The mouth's dark ellipse precedes the
// tongue and teeth that lie on it.
constexpr FacePart FACE[] = {
    plain(mane()),
    side(1, plain(tri({0.92f, -0.10f}, {0.92f, 0.20f}, {1.35f, 0.08f}, INK))),
    side(1, plain(tri({0.92f, 0.32f}, {0.92f, 0.62f}, {1.45f, 0.60f}, INK))),
    side(1, plain(tri({0.92f, 0.74f}, {0.92f, 1.04f}, {1.55f, 1.12f}, INK))),
    side(1, ribbon({{{0.40f, -0.84f}, {0.60f, -1.22f}, {0.56f, -1.66f}, {0.34f, -1.94f}}}, 4,
                   {0.44f, 0.34f, 0.20f, 0.04f}, BONE, HORN_SHADE)),
    side(1, segment({0.46f, -1.00f}, {0.66f, -1.06f}, 0.035f, HORN_SHADE)),
    side(1, segment({0.50f, -1.22f}, {0.66f, -1.28f}, 0.035f, HORN_SHADE)),
    side(1, segment({0.54f, -1.44f}, {0.64f, -1.50f}, 0.035f, HORN_SHADE)),
    side(1, segment({0.58f, -1.66f}, {0.64f, -1.72f}, 0.035f, HORN_SHADE)),
    side(1, tri({0.20f, -0.86f}, {0.62f, -0.84f}, {0.44f, -1.00f}, DEEP)),
    fan({0.0f, -0.25f}, SKIN, RIM, DEEP),
    plain(tri({-0.32f, 1.02f}, {-0.08f, 1.02f}, {-0.28f, 1.46f}, INK)),
    plain(tri({-0.14f, 1.02f}, {0.14f, 1.02f}, {0.0f, 1.46f}, INK)),
    plain(tri({0.08f, 1.02f}, {0.32f, 1.02f}, {0.28f, 1.46f}, INK)),
    side(2, ellipse({1.00f, 0.22f}, 0.09f, 0.09f, 0.0f, GOLD)),
    side(2, plain(ellipse({1.00f, 0.22f}, 0.045f, 0.045f, 0.0f, INK))),
    side(3, ellipse({0.62f, 0.46f}, 0.30f, 0.20f, -0.5f, CHEEK_SHADE)),
    side(3, ellipse({0.52f, 0.10f}, 0.30f, 0.12f, 0.35f, FLUSH)),
    segment({-0.5f, -0.88f}, {0.5f, -0.88f}, 0.03f, DEEP),
    segment({-0.5f, -0.78f}, {0.5f, -0.78f}, 0.03f, DEEP),
    segment({-0.5f, -0.68f}, {0.5f, -0.68f}, 0.03f, DEEP),
    side(4, plain(ribbon({{{0.06f, -0.26f}, {0.46f, -0.44f}, {0.92f, -0.70f}, {}}}, 3, {0.26f, 0.24f, 0.10f, 0.0f},
                         INK, INK))),
    side(4, plain(repeated(0, 4, {0.2f, -0.105f}, tri({0.05f, -0.38f}, {0.15f, -0.38f}, {0.12f, -0.56f}, INK)))),
    side(4, plain(ellipse({0.44f, -0.10f}, 0.33f, 0.27f, -0.18f, INK))),
    side(4, glow_disc({0.44f, -0.10f}, 0.9f, Colour{0.96f, 0.78f, 0.24f, 0.55f}, 0.42f)),
    side(4, brightened(0.65f, 0.35f, ellipse({0.44f, -0.10f}, 0.26f, 0.21f, -0.18f, GOLD))),
    side(4, plain(looking(0.04f, ellipse({0.44f, -0.10f}, 0.10f, 0.10f, 0.0f, INK)))),
    side(4, plain(shifted(-0.06f, ellipse({0.44f, -0.16f}, 0.03f, 0.03f, 0.0f, WHITE)))),
    side(4, plain(ellipse({0.44f, -0.27f}, 0.31f, 0.10f, -0.18f, INK))),
    side(4, segment({0.68f, 0.16f}, {0.20f, 0.20f}, 0.04f, DEEP)),
    side(4, segment({0.62f, 0.24f}, {0.26f, 0.28f}, 0.03f, DEEP)),
    segment({0.0f, -0.30f}, {0.0f, 0.14f}, 0.07f, DEEP),
    ellipse({0.0f, 0.26f}, 0.22f, 0.15f, 0.0f, FLUSH),
    side(5, plain(ellipse({0.15f, 0.31f}, 0.08f, 0.055f, -0.3f, INK))),
    side(5, ribbon({{{0.20f, 0.28f}, {0.44f, 0.44f}, {0.60f, 0.66f}, {}}}, 3, {0.07f, 0.07f, 0.05f, 0.0f}, DEEP, DEEP)),
    plain(ellipse({0.0f, 0.70f}, 0.58f, 0.22f, 0.0f, INK)),
    ellipse({0.0f, 0.80f}, 0.24f, 0.07f, 0.0f, TONGUE),
    repeated(-4, 4, {0.12f, 0.0f}, tri({-0.05f, 0.54f}, {0.05f, 0.54f}, {0.0f, 0.64f}, BONE)),
    repeated(-3, 3, {0.13f, 0.0f}, tri({-0.05f, 0.86f}, {0.05f, 0.86f}, {0.0f, 0.77f}, HORN_SHADE)),
    side(6, tri({0.36f, 0.54f}, {0.22f, 0.54f}, {0.28f, 0.92f}, BONE)),
    side(6, tri({0.36f, 0.54f}, {0.30f, 0.54f}, {0.29f, 0.90f}, HORN_SHADE)),
    side(6, tri({0.54f, 0.96f}, {0.40f, 0.92f}, {0.50f, 0.46f}, BONE)),
    side(6, segment({0.62f, 0.62f}, {0.40f, 0.84f}, 0.06f, DEEP)),
};
}  // namespace oni

namespace kitsune {
constexpr Colour RED{0.80f, 0.10f, 0.16f}, WHITE_FUR{0.99f, 0.98f, 0.95f}, SHADOW{0.78f, 0.78f, 0.86f},
    EAR_DEEP{0.25f, 0.10f, 0.16f};
// Wide at the cheeks and narrowing to a single point at (0, 1.02), which forms the chin.
constexpr Vec2 RIM[10] = {{-0.92f, -0.45f}, {-0.60f, -0.86f}, {0.0f, -0.92f}, {0.60f, -0.86f}, {0.92f, -0.45f},
                          {0.82f, 0.12f},   {0.48f, 0.68f},   {0.0f, 1.02f},  {-0.48f, 0.68f}, {-0.82f, 0.12f}};
constexpr FacePart FACE[] = {
    side(1, tri({0.18f, -0.68f}, {0.96f, -0.50f}, {0.74f, -1.66f}, RED)),
    side(1, tri({0.27f, -0.68f}, {0.85f, -0.54f}, {0.72f, -1.44f}, WHITE_FUR)),
    side(1, tri({0.42f, -0.68f}, {0.76f, -0.58f}, {0.72f, -1.20f}, EAR_DEEP)),
    fan({0.0f, -0.15f}, WHITE_FUR, RIM, SHADOW),
    tri({-0.09f, -0.88f}, {0.09f, -0.88f}, {0.0f, -0.50f}, RED),
    segment({0.0f, -0.50f}, {0.0f, 0.30f}, 0.03f, SHADOW),
    side(2, segment({0.14f, -0.10f}, {0.84f, -0.46f}, 0.10f, RED)),
    side(2, segment({0.18f, -0.02f}, {0.66f, 0.06f}, 0.05f, RED)),
    side(2, plain(ellipse({0.42f, -0.06f}, 0.25f, 0.05f, -0.34f, INK))),
    side(2, plain(glow_disc({0.42f, -0.06f}, 0.7f, Colour{1.00f, 0.72f, 0.20f, 0.55f}, 0.34f))),
    side(2, plain(when_lit(looking(0.04f, ellipse({0.42f, -0.06f}, 0.12f, 0.035f, -0.34f, Colour{1.00f, 0.80f, 0.30f}))))),
    side(2, segment({0.52f, 0.24f}, {0.92f, 0.20f}, 0.04f, RED)),
    // The lower two whiskers reach farther out on the left than on the right.
    left_only(2, segment({-0.52f, 0.38f}, {-0.99f, 0.41f}, 0.04f, RED)),
    right_only(2, segment({0.52f, 0.38f}, {0.85f, 0.41f}, 0.04f, RED)),
    left_only(2, segment({-0.52f, 0.52f}, {-1.06f, 0.62f}, 0.04f, RED)),
    right_only(2, segment({0.52f, 0.52f}, {0.78f, 0.62f}, 0.04f, RED)),
    side(2, segment({0.40f, 0.66f}, {0.12f, 0.84f}, 0.035f, RED)),
    plain(ellipse({0.0f, 0.46f}, 0.10f, 0.075f, 0.0f, INK)),
    plain(segment({0.0f, 0.52f}, {0.0f, 0.66f}, 0.035f, INK)),
    plain(segment({-0.16f, 0.74f}, {0.0f, 0.66f}, 0.035f, INK)),
    plain(segment({0.16f, 0.74f}, {0.0f, 0.66f}, 0.035f, INK)),
};
}  // namespace kitsune

namespace tengu {
constexpr Colour RED{0.88f, 0.22f, 0.14f}, DEEP{0.46f, 0.06f, 0.08f}, FEATHER{0.93f, 0.93f, 0.96f},
    FEATHER_SHADE{0.85f, 0.85f, 0.90f};
// The feathers go first so the face covers their inner ends. The fan's light centre sits at
// (-0.10, -0.25) while its rim stays centred on the face, which puts the lightest spot to the
// upper left. The nose disc comes after the cheeks, brows and eyes to stand in front of them, and
// its highlight follows it.
constexpr FacePart FACE[] = {
    side(1, tri({0.80f, -0.30f}, {1.35f, -0.42f}, {1.00f, 0.30f}, FEATHER)),
    side(1, tri({0.85f, 0.20f}, {1.28f, 0.08f}, {1.00f, 0.76f}, FEATHER_SHADE)),
    pinched_fan({-0.10f, -0.25f}, RED, 0.95f, 1.0f, 0.2f, DEEP),
    plain(ellipse({0.0f, -0.98f}, 0.28f, 0.20f, 0.0f, INK)),
    segment({0.0f, -0.84f}, {0.0f, -0.68f}, 0.06f, Colour{0.95f, 0.80f, 0.30f}),
    side(2, ellipse({0.50f, 0.20f}, 0.24f, 0.15f, -0.3f, Colour{0.96f, 0.34f, 0.22f})),
    side(2, tri({0.06f, -0.36f}, {0.90f, -0.66f}, {0.78f, -0.30f}, Colour{0.96f, 0.96f, 0.98f})),
    side(2, eye({0.40f, -0.10f}, 0.22f, 0.14f, -0.18f, Colour{1.00f, 0.80f, 0.22f})),
    side(2, segment({0.30f, 0.10f}, {0.16f, 0.50f}, 0.04f, DEEP)),
    disc({0.0f, 0.26f}, 0.27f, 20, Colour{1.00f, 0.52f, 0.34f}, Colour{0.70f, 0.14f, 0.10f}),
    plain(disc({-0.08f, 0.15f}, 0.07f, 10, Colour{1.0f, 1.0f, 1.0f, 0.65f}, Colour{1.0f, 1.0f, 1.0f, 0.65f})),
    pair(plain(ellipse({0.09f, 0.40f}, 0.045f, 0.035f, 0.0f, INK))),
    plain(segment({-0.32f, 0.74f}, {0.0f, 0.70f}, 0.06f, INK)),
    plain(segment({0.32f, 0.74f}, {0.0f, 0.70f}, 0.06f, INK)),
};
}  // namespace tengu

namespace hannya {
constexpr Colour FACE_LIGHT{0.96f, 0.92f, 0.84f}, RIM_COLOUR{0.66f, 0.52f, 0.46f}, MOUTH{0.66f, 0.08f, 0.14f};
// Halfway between the face's centre colour and (0.88, 0.40, 0.38).
constexpr Colour BLUSH{0.92f, 0.66f, 0.61f};
// Hair, then horns, then the face over the inner ends of both. The cheek line, blush, brow and eye
// form one group, while the nostrils and mouth corners are small enough not to reach across the
// middle and use pair. The seven teeth, at steps of 0.1 from -0.3 to 0.3, must follow the mouth
// they lie on.
constexpr FacePart FACE[] = {
    side(1, plain(ribbon({{{0.70f, -0.80f}, {1.02f, -0.10f}, {0.92f, 0.70f}, {1.06f, 1.30f}}}, 4,
                         {0.40f, 0.34f, 0.26f, 0.14f}, INK, INK))),
    side(1, ribbon({{{0.34f, -0.78f}, {0.50f, -1.00f}, {0.46f, -1.46f}, {}}}, 3, {0.28f, 0.18f, 0.04f, 0.0f},
                   Colour{0.98f, 0.86f, 0.52f}, Colour{0.70f, 0.46f, 0.22f})),
    pinched_fan({0.0f, -0.10f}, FACE_LIGHT, 0.84f, 1.02f, 0.3f, RIM_COLOUR),
    side(2, segment({0.62f, 0.0f}, {0.40f, 0.50f}, 0.06f, RIM_COLOUR)),
    side(2, ellipse({0.52f, 0.24f}, 0.17f, 0.10f, -0.4f, BLUSH)),
    side(2, plain(segment({0.10f, -0.44f}, {0.68f, -0.68f}, 0.06f, INK))),
    side(2, eye({0.36f, -0.18f}, 0.20f, 0.12f, -0.24f, Colour{1.00f, 0.82f, 0.20f})),
    side(2, segment({0.20f, -0.06f}, {0.52f, 0.0f}, 0.04f, RIM_COLOUR)),
    segment({0.0f, -0.10f}, {0.0f, 0.32f}, 0.04f, RIM_COLOUR),
    pair(ellipse({0.07f, 0.34f}, 0.04f, 0.03f, 0.0f, RIM_COLOUR)),
    ellipse({0.0f, 0.62f}, 0.40f, 0.075f, 0.0f, MOUTH),
    plain(repeated(-3, 3, {0.1f, 0.0f}, tri({-0.04f, 0.58f}, {0.04f, 0.58f}, {0.0f, 0.66f}, Colour{0.98f, 0.96f, 0.90f}))),
    pair(segment({0.44f, 0.58f}, {0.34f, 0.66f}, 0.03f, MOUTH)),
};
}  // namespace hannya

// --- drawing --------------------------------------------------------------------------------

struct FaceFrame {
    Mesh& m;
    float outline;
    float x, y, g;
    // draw_mask clamps look before storing it here; b is kept as the caller gave it.
    float b, look, night;

    // Turns face units into DIPs. The offset is mirrored along with the point, whereas shift and
    // look are added afterwards and so act in the same screen direction on both sides. Only x
    // mirrors; y is the same for both copies.
    Vec2 at(Vec2 u, float mirror, const FacePart& f, Vec2 offset = {}) const {
        const float ux = mirror * (u.x + offset.x) + f.shift + f.look_gain * look;
        return {x + ux * g, y + (u.y + offset.y) * g};
    }
    // The night comes first and the eye brightness second, so a plain part skips the darkening but
    // can still brighten with b.
    Rgba paint(Colour c, const FacePart& f) const {
        const Colour shaded_colour = f.plain ? c : mask_shade(c, night);
        return premul(shaded(shaded_colour, f.bright + f.bright_gain * b), c.a);
    }
};

// The oni's mane: ink spikes at (-175 + 17 i) degrees around the face, their lengths varying.
void draw_spikes(const FaceFrame& F, const FacePart& f) {
    const Rgba ink = F.paint(f.colour, f);
    for (int i = 0; i < f.count; ++i) {
        // On the y-down screen the negative angles lie above the centre, so the spikes fan from
        // the left side over the top to the right.
        const float a = (-175.0f + 17.0f * static_cast<float>(i)) * (tx::PI / 180.0f);
        const float c = std::cos(a), s = std::sin(a);
        // (7 i) % 5 runs 0, 2, 4, 1, 3 and repeats, which gives lengths between 1.43 and 1.78 that
        // look uneven yet stay the same in every frame.
        const float L = 1.43f + 0.0875f * static_cast<float>((7 * i) % 5);
        // The two base corners lie 0.88 out along the spike and 0.16 to either side of it. That is
        // inside the face's rim, so the fan painted later hides them.
        const Vec2 p0 = F.at({0.88f * c + 0.16f * s, 0.88f * s - 0.16f * c}, 1.0f, f);
        const Vec2 p1 = F.at({0.88f * c - 0.16f * s, 0.88f * s + 0.16f * c}, 1.0f, f);
        const Vec2 tip = F.at({L * c, 1.05f * L * s}, 1.0f, f);
        tx::push_triangle(F.m, F.outline, tx::vertex(p0.x, p0.y, ink), tx::vertex(p1.x, p1.y, ink),
                          tx::vertex(tip.x, tip.y, ink));
    }
}

// The rim arrives already in DIPs and mirrored, while the centre is still in face units and is
// converted here. Passing a rim in face units would collapse the fan near the display's origin.
void draw_fan(const FaceFrame& F, const FacePart& f, float mirror, std::span<const Vec2> rim) {
    const Vec2 c = F.at(f.p[0], mirror, f);
    const tx::Vertex centre = tx::vertex(c.x, c.y, F.paint(f.colour, f));
    const Rgba rc = F.paint(f.rim_colour, f);
    for (std::size_t i = 0; i < rim.size(); ++i) {
        // The last rim point joins back to the first, which closes the outline.
        const Vec2 a = rim[i], b = rim[i + 1 < rim.size() ? i + 1 : 0];
        tx::push_triangle(F.m, F.outline, centre, tx::vertex(a.x, a.y, rc), tx::vertex(b.x, b.y, rc));
    }
}

// One part, mirrored (-1) or as stored (+1), moved by `offset` face units before the mirror.
void draw_part(const FaceFrame& F, const FacePart& f, float mirror, Vec2 offset) {
    // Tested before any work, for parts of any kind. Writing it as a negated comparison makes a
    // brightness that is not a number count as unlit.
    if (f.lit && !(F.b > 0.05f)) return;
    const float g = F.g;
    // Worked out once for the kinds that use it; Glow and Eye go back to f.colour because they
    // apply b in their own way.
    const Rgba colour = F.paint(f.colour, f);
    switch (f.kind) {
        case PartKind::Triangle: {
            const Vec2 a = F.at(f.p[0], mirror, f, offset), b = F.at(f.p[1], mirror, f, offset),
                       c = F.at(f.p[2], mirror, f, offset);
            tx::push_triangle(F.m, F.outline, tx::vertex(a.x, a.y, colour), tx::vertex(b.x, b.y, colour),
                              tx::vertex(c.x, c.y, colour));
            break;
        }
        case PartKind::Fan: {
            std::array<Vec2, 16> rim;
            // The buffer's 16 points are the limit for a rim, and a longer one would lose its
            // tail. The oni's has 15 and the kitsune's 10.
            const std::size_t n = std::min(f.rim.size(), rim.size());
            for (std::size_t i = 0; i < n; ++i) rim[i] = F.at(f.rim[i], mirror, f, offset);
            draw_fan(F, f, mirror, {rim.data(), n});
            break;
        }
        case PartKind::PinchedFan: {
            const Vec2 c = F.at(f.p[0], mirror, f, offset);
            // The circle is centred on the face's centre, not on the fan's.
            const CirclePath path = pinched_circle_points(F.x, F.y, g, f.rx, f.ry, f.pinch, 0, 28);
            const tx::Vertex centre = tx::vertex(c.x, c.y, colour);
            const Rgba rc = F.paint(f.rim_colour, f);
            const std::span<const Vec2> rim = path.view();
            for (std::size_t i = 0; i < rim.size(); ++i) {
                const Vec2 a = rim[i], b = rim[i + 1 < rim.size() ? i + 1 : 0];
                tx::push_triangle(F.m, F.outline, centre, tx::vertex(a.x, a.y, rc), tx::vertex(b.x, b.y, rc));
            }
            break;
        }
        case PartKind::Ellipse: {
            const Vec2 c = F.at(f.p[0], mirror, f, offset);
            // Reflecting an ellipse in x is the same as negating its tilt, so -0.18 on the right
            // becomes 0.18 on the left and the eyes slant symmetrically.
            tx::push_ellipse(F.m, F.outline, c.x, c.y, f.rx * g, f.ry * g, mirror * f.angle, colour, f.segments);
            break;
        }
        case PartKind::Disc: {
            const Vec2 c = F.at(f.p[0], mirror, f, offset);
            // A disc looks the same mirrored, so only its centre needs converting.
            tx::push_disc(F.m, F.outline, c.x, c.y, f.rx * g, colour, F.paint(f.rim_colour, f), f.segments);
            break;
        }
        case PartKind::Glow: {
            if (!(F.b > 0.05f)) break;
            const Vec2 c = F.at(f.p[0], mirror, f, offset);
            const Colour base = f.plain ? f.colour : mask_shade(f.colour, F.night);
            // The strength grows with b up to a cap of 1: the oni's gain of 0.42 at a b of 0.5
            // gives 0.21. The disc fades to clear at its edge, so no rim shows.
            tx::push_disc(F.m, F.outline, c.x, c.y, f.rx * g, glow(base, std::min(f.gain * F.b, 1.0f)), CLEAR,
                          f.segments);
            break;
        }
        case PartKind::Segment: {
            const Vec2 a = F.at(f.p[0], mirror, f, offset), b = F.at(f.p[1], mirror, f, offset);
            tx::push_segment(F.m, F.outline, a.x, a.y, b.x, b.y, f.w[0] * g, colour);
            break;
        }
        case PartKind::Stroke: {
            std::array<Vec2, 4> points;
            std::array<float, 4> widths;
            // Points and widths are scaled together, so a stroke keeps its proportions at any g.
            for (std::size_t i = 0; i < f.count; ++i) points[i] = F.at(f.p[i], mirror, f, offset), widths[i] = f.w[i] * g;
            // The colours do not swap with the mirror. A horn drawn upward has its first colour on
            // the left of the screen on both sides of the face, so the pair looks lit from one
            // direction.
            stroke(F.m, F.outline, {points.data(), f.count}, {widths.data(), f.count}, colour, F.paint(f.rim_colour, f));
            break;
        }
        case PartKind::Spikes: draw_spikes(F, f); break;
        case PartKind::Eye: {
            const Vec2 c = F.at(f.p[0], mirror, f, offset);
            // The colour is passed as stored, without the night, and b and look go along unchanged
            // because the eye applies them itself.
            draw_glowing_eye(F.m, F.outline, c.x, c.y, f.rx * g, f.ry * g, mirror * f.angle, f.colour, F.b, F.look);
            break;
        }
    }
}

void draw_repeats(const FaceFrame& F, const FacePart& f, float mirror) {
    // Goes through the range in rising order, so where copies overlap the later one lies on top.
    for (int k = f.repeat_from; k <= f.repeat_to; ++k)
        draw_part(F, f, mirror, {f.step.x * static_cast<float>(k), f.step.y * static_cast<float>(k)});
}

void draw_face(const FaceFrame& F, std::span<const FacePart> face) {
    // The loop has no step of its own: each case must move i on, by one part or past a whole run.
    for (std::size_t i = 0; i < face.size();) {
        const FacePart& f = face[i];
        switch (f.sides) {
            case Sides::Centre: draw_repeats(F, f, 1.0f), ++i; break;
            case Sides::Pair: draw_repeats(F, f, -1.0f), draw_repeats(F, f, 1.0f), ++i; break;
            case Sides::Group:
            case Sides::LeftOnly:
            case Sides::RightOnly: {
                std::size_t end = i;
                // The run ends at a different group number or at a Centre or Pair part. Part i
                // passes the test itself, so the run holds at least one part and the outer loop
                // moves on. A number used again after a break starts a new run.
                while (end < face.size() && face[end].group == f.group && face[end].sides != Sides::Centre &&
                       face[end].sides != Sides::Pair)
                    ++end;
                for (const float mirror : {-1.0f, 1.0f})
                    for (std::size_t k = i; k < end; ++k) {
                        const FacePart& part = face[k];
                        // Grouped parts take the mirror of the current pass.
                        if (part.sides == Sides::Group) draw_repeats(F, part, mirror);
                        else if ((part.sides == Sides::LeftOnly) == (mirror < 0.0f)) draw_repeats(F, part, 1.0f);
                    }
                // The whole run has been painted for both sides, so the walk resumes after it.
                i = end;
                break;
            }
        }
    }
}

}  // namespace

void draw_glowing_eye(Mesh& m, float outline, float x, float y, float rx, float ry, float angle, Colour colour,
                      float b, float look) {
    const float A = tx::clamp01(colour.a);
    // The socket is larger than the iris in both directions, which leaves a dark edge around it.
    // It goes down first, so the glow lies over it and the iris and pupil over both.
    tx::push_ellipse(m, outline, x, y, 1.18f * rx, 1.3f * ry, angle, premul(Colour{0.03f, 0.01f, 0.02f}), 12);
    if (b > 0.05f)
        tx::push_disc(m, outline, x, y, 3.6f * rx, glow(Colour{colour.r, colour.g, colour.b, 0.55f}, std::min(0.38f * b, 1.0f)),
                      CLEAR, 24);
    // Scales r, g and b but not the opacity, so a dim eye is darker rather than more transparent:
    // 55 % of its colour at b = 0, all of it at b = 1.
    const float k = (0.55f + 0.45f * b) * A;
    // At full look the centre moves by 0.25 rx, so the edge of an untilted iris reaches 0.95 rx,
    // still inside the socket's 1.18 rx.
    tx::push_ellipse(m, outline, x + 0.25f * look * rx, y, 0.7f * rx, 0.82f * ry, angle,
                     Rgba{colour.r * k, colour.g * k, colour.b * k, A}, 12);
    // The pupil moves slightly farther than the iris, 0.3 against 0.25 rx, which strengthens the
    // turn. Its angle is 0, so the slit stays upright however the eye is tilted.
    tx::push_ellipse(m, outline, x + 0.3f * look * rx, y, 0.12f * rx, 0.8f * ry, 0.0f, premul(Colour{0.02f, 0.0f, 0.0f}),
                     6);
}

void draw_mask(Mesh& m, float outline, float x, float y, float g, MaskKind kind, float b, float look, float night) {
    // Look is clamped here, once for the whole face, because the shifts of irises and pupils are
    // sized for that range; beyond it they would slide out of their sockets.
    const FaceFrame F{m, outline, x, y, g, b, tx::clampf(look, -1.0f, 1.0f), night};
    switch (kind) {
        case MaskKind::Oni: draw_face(F, oni::FACE); break;
        case MaskKind::Kitsune: draw_face(F, kitsune::FACE); break;
        case MaskKind::Tengu: draw_face(F, tengu::FACE); break;
        case MaskKind::Hannya: draw_face(F, hannya::FACE); break;
    }
}

}  // namespace petalune
