// The ninja figure: a jointed figure in figure units (x forward, y down, origin at the feet)
// posed by its NinjaPose and drawn 1.15 DIPs a unit, mirrored by the eased facing, so that a
// turning ninja flattens through zero width and unfolds the other way. Radii and widths keep
// their size through the turn; the sword in the hand is built in screen directions.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {
namespace {

// Applied inside Figure::at. Offsets added after that call are already in DIPs, so they and all
// widths must be multiplied by hand where they should grow with the figure.
constexpr float FIGURE_SCALE = 1.15f;
// Given only to the ink pass in draw_ninja; the colour pass keeps the outline its caller passed.
constexpr float NINJA_OUTLINE = 0.85f;
constexpr Colour SKIN{0.96f, 0.80f, 0.64f};

// Filled by position both in the table below and in outfit_of, so a change in member order must be
// made in all three places.
struct Outfit {
    Colour suit, suit_light, suit_dark, headband, sash;
    Colour skin = SKIN;
};
// The row count is tied to the `% 3u` in outfit_of; a new row stays unreachable until that changes
// too.
constexpr Outfit OUTFITS[3] = {
    {{0.17f, 0.18f, 0.31f}, {0.46f, 0.50f, 0.78f}, {0.07f, 0.07f, 0.14f}, {0.90f, 0.14f, 0.20f}, {0.80f, 0.12f, 0.16f}, SKIN},
    {{0.56f, 0.09f, 0.15f}, {0.93f, 0.38f, 0.36f}, {0.26f, 0.03f, 0.07f}, {1.00f, 0.80f, 0.26f}, {0.15f, 0.10f, 0.10f}, SKIN},
    {{0.88f, 0.90f, 0.96f}, {1.00f, 1.00f, 1.00f}, {0.56f, 0.60f, 0.80f}, {1.00f, 0.50f, 0.68f}, {0.20f, 0.20f, 0.34f}, SKIN},
};

// Leaves the sum unclamped and keeps the opacity of `a`. Together with sub it blends: add(x,
// sub(y, x), k) moves x toward y by k, so a red of 0.17 going 0.4 of the way to 0.46 gives 0.286.
Colour add(Colour a, Colour b, float k) { return Colour{a.r + k * b.r, a.g + k * b.g, a.b + k * b.b, a.a}; }
// Channels may come out negative, so the result is a difference to hand to add, not a colour to
// draw.
Colour sub(Colour a, Colour b) { return Colour{a.r - b.r, a.g - b.g, a.b - b.b, a.a}; }

// The states in which the hood flap and the headband knot stream out.
bool streaming(NinjaState s) {
    // With no default label, a compiler that checks enum switches can report a state added later;
    // the return after the switch covers a value outside the list.
    switch (s) {
        case NinjaState::Run:
        case NinjaState::Airborne:
        case NinjaState::DuelSeek:
        case NinjaState::GoToSpot:
        case NinjaState::WallSlide:
        case NinjaState::StagedDuel: return true;
        case NinjaState::Idle:
        case NinjaState::Sneak:
        case NinjaState::Crouch:
        case NinjaState::Land:
        case NinjaState::Throw:
        case NinjaState::Slash:
        case NinjaState::Vanish:
        case NinjaState::Reappear:
        case NinjaState::Held:
        case NinjaState::Rest:
        case NinjaState::Hit:
        case NinjaState::Startled:
        case NinjaState::DuelBout:
        case NinjaState::BellStrike: return false;
    }
    return false;
}

// The shadow is laid at the ninja's own position, right under the feet, so in these states it
// would hang in the air with the figure.
bool casts_shadow(NinjaState s) {
    return s != NinjaState::Airborne && s != NinjaState::Held && s != NinjaState::WallSlide;
}

// One pass of the figure being drawn: its frame, pose, colours and anchors.
struct Figure {
    // Being a reference, it lets const methods append to the mesh, and a copied Figure writes to
    // the same one.
    Mesh& m;
    float outline;
    const Ninja& n;
    // Refers to the caller's pose, which must outlive the figure; draw_ninja keeps it in a local
    // for this reason.
    const NinjaPose& pose;
    Outfit colours;  // night-shaded, straight
    double t;
    // The fade asked for in this call, which need not equal n.alpha.
    float alpha;
    // Each anchor but the hip is placed from one before it, so they are filled in this order, and
    // before draw is called.
    Vec2 P, N, C, F, E;  // hip, neck, head centre, face centre, eye centre (figure units)

    // A figure point on the screen.
    Vec2 at(Vec2 p) const {
        // With the ninja at (100, 200), the point (2, -10) lands at (102.3, 188.5) when facing is
        // 1, at x 97.7 when it is -1 and at x 100 midway through a turn.
        return {n.pos.x + p.x * n.pose_facing * FIGURE_SCALE, n.pos.y + p.y * FIGURE_SCALE};
    }
    // A colour with its own opacity made premultiplied with the ninja's fade.
    Rgba paint(Colour c) const { return premul(c, tx::clamp01(c.a * alpha)); }
    // Here `a` takes the place of the colour's own opacity instead of multiplying it.
    Rgba paint(Colour c, float a) const { return premul(c, tx::clamp01(a * alpha)); }

    void segment(Vec2 a, Vec2 b, float width, Rgba c) const {
        const Vec2 p = at(a), q = at(b);
        tx::push_segment(m, outline, p.x, p.y, q.x, q.y, width * FIGURE_SCALE, c);
    }
    // Zero segments leaves the count to tx::disc_segments, which gets the radius already scaled to
    // DIPs.
    void disc(Vec2 c, float radius, Rgba centre, Rgba rim, int segments = 0) const {
        const Vec2 p = at(c);
        const float r = radius * FIGURE_SCALE;
        tx::push_disc(m, outline, p.x, p.y, r, centre, rim, segments > 0 ? segments : tx::disc_segments(r));
    }
    void ellipse(Vec2 c, float rx, float ry, Rgba colour, int segments) const {
        const Vec2 p = at(c);
        tx::push_ellipse(m, outline, p.x, p.y, rx * FIGURE_SCALE, ry * FIGURE_SCALE, 0.0f, colour, segments);
    }
    void ribbon(std::span<const Vec2> points, std::span<const float> widths, Rgba left, Rgba right) const {
        std::array<Vec2, 5> p;
        std::array<float, 5> w;
        const std::size_t count = std::min(points.size(), p.size());
        for (std::size_t i = 0; i < count; ++i) p[i] = at(points[i]), w[i] = widths[i] * FIGURE_SCALE;
        stroke(m, outline, {p.data(), count}, {w.data(), count}, left, right);
    }

    // Side 0 takes the near foot or hand of the pose and any other value the far one; a shade
    // below 1 darkens the limb.
    void leg(int side, float shade) const;
    Vec2 arm(int side, float shade) const;
    // Both points are taken before draw_ninja applies the spin, so whatever is placed by them must
    // be pushed before that turn.
    struct Marks {
        Vec2 hand, head;  // DIPs
    };
    Marks draw() const;
};

// Two bones from `root` toward `target` (a target beyond reach stretches the limb straight
// toward it); `bend` picks the side the joint goes to.
struct Reach {
    // The end is the point actually reached, which falls short of the target when the limb is too
    // short.
    Vec2 joint, end;
};
// The joint lies `a` along the line to the end and `h` off it, by the law of cosines. With two
// bones of 8.6 and a target 12 away, a = 144 / 24 = 6 and h = sqrt(73.96 - 36), about 6.16. Beyond
// 17.2 the distance is clamped, h becomes 0 and the limb is straight. A target exactly on the root
// makes u zero, so joint and end both stay at the root with no division by zero.
Reach two_bones(Vec2 root, Vec2 target, float upper, float lower, float bend) {
    const Vec2 v = target - root;
    const float L = std::max(tx::length(v), 0.0001f);
    const Vec2 u = v * (1.0f / L);
    const float r = tx::clampf(L, 0.001f, upper + lower);
    const float a = (r * r + upper * upper - lower * lower) / (2.0f * r);
    // The max keeps rounding at full stretch from handing the square root a negative number.
    const float h = std::sqrt(std::max(upper * upper - a * a, 0.0f));
    // For a limb pointing straight down, u is (0, 1) and the offset direction is (1, 0), so a
    // positive bend goes forward. For one pointing forward it is (0, -1), so a positive bend goes
    // up and a negative one down.
    return {root + a * u + bend * h * Vec2{u.y, -u.x}, root + r * u};
}

void Figure::leg(int side, float shade) const {
    // The hip joints are set apart, the near one forward and the far one back, so the legs don't
    // coincide when the feet meet.
    const Vec2 J = P + (side == 0 ? Vec2{1.2f, 0.6f} : Vec2{-0.8f, 0.6f});
    // The knee bends forward.
    const Reach r = two_bones(J, side == 0 ? pose.near_foot : pose.far_foot, 8.6f, 8.6f, 1.0f);
    const Colour& suit = colours.suit;
    // The lit edge is the slightly brightened suit moved 45% of the way to its light colour.
    const Colour right = add(shaded(suit, 1.02f), sub(colours.suit_light, shaded(suit, 1.02f)), 0.45f);
    // The joint is solved in figure units and mirrored only here by at, so the knee points forward
    // for either facing.
    draw_ninja_limb(m, outline, at(J), at(r.joint), at(r.end), 5.6f * FIGURE_SCALE, 4.2f * FIGURE_SCALE,
                    3.1f * FIGURE_SCALE, paint(shaded(suit, 0.7f * shade)), paint(shaded(right, shade)),
                    paint(shaded(colours.suit_light, 0.55f), 0.9f));
    // The shoe hangs on the reached end, not on the pose's target, so it stays on the leg when the
    // target is out of reach.
    const Vec2 foot = r.end;
    const Rgba dark = paint(colours.suit_dark);
    ellipse(foot + Vec2{1.2f, -0.9f}, 4.2f, 1.9f, dark, 10);
    const Vec2 a = at(foot + Vec2{3.6f, -1.5f}), b = at(foot + Vec2{5.2f, -0.1f}), c = at(foot + Vec2{2.6f, 0.3f});
    tx::push_triangle(m, outline, tx::vertex(a.x, a.y, dark), tx::vertex(b.x, b.y, dark), tx::vertex(c.x, c.y, dark));
    segment(foot + Vec2{-2.6f, 0.2f}, foot + Vec2{3.4f, 0.2f}, 0.6f, paint(Colour{0.40f, 0.39f, 0.37f}, 0.5f));
}

Vec2 Figure::arm(int side, float shade) const {
    const Vec2 J = N + (side == 0 ? Vec2{0.0f, 0.9f} : Vec2{-0.6f, 0.9f});
    // The elbow hangs below the line to a hand held out in front, above it while carried.
    const Reach r = two_bones(J, side == 0 ? pose.near_hand : pose.far_hand, 6.8f, 6.6f,
                              pose.held_limbs ? 1.0f : -1.0f);
    const Colour& suit = colours.suit;
    const Colour right = add(suit, sub(colours.suit_light, suit), 0.4f);
    draw_ninja_limb(m, outline, at(J), at(r.joint), at(r.end), 4.6f * FIGURE_SCALE, 3.6f * FIGURE_SCALE,
                    2.8f * FIGURE_SCALE, paint(shaded(suit, 0.7f * shade)), paint(shaded(right, shade)),
                    paint(shaded(colours.suit_light, 0.55f), 0.9f));
    const Rgba cuff = paint(colours.suit_dark), fist = paint(shaded(colours.skin, shade));
    // The cuff sits 62% of the way from elbow to hand, and is pushed before the fist so that the
    // fist overlaps it.
    disc(r.joint + 0.62f * (r.end - r.joint), 1.9f, cuff, cuff, 10);
    disc(r.end, 1.9f, fist, fist, 10);
    // The reached hand, not the target, so that a held item stays in the fist.
    return at(r.end);
}

// Parts are pushed from back to front: far limbs, sheathed sword, torso and sash, near leg, head,
// near arm, drawn sword. Reordering the calls changes what covers what, and the near arm must
// precede the drawn sword because its hand anchors the blade.
Figure::Marks Figure::draw() const {
    // Scales both the length and the wave of the hood flap: its tip reaches 3 + 9 = 12 units back
    // when streaming, and 3 + 3.15 = 6.15 otherwise.
    const float k_flap = streaming(n.state) ? 1.0f : 0.35f;
    // Does the same for the headband knot, whose tip reaches 13 units back when streaming and 6
    // otherwise.
    const float k_knot = streaming(n.state) ? 1.0f : 0.3f;
    // One sine drives flap and knot, so they wave in step. The flutter phase keeps ninjas with
    // different phases from waving together.
    const float q = std::sin(phase(9.0, t, n.flutter_phase));
    // Walking speed as a fraction that is full from 170 up; 85 gives 0.5.
    const float U = tx::clamp01(n.walk_speed / 170.0f);

    leg(1, 0.74f);
    arm(1, 0.78f);

    if (pose.blade_sheathed) {
        const Vec2 lower = at(P + Vec2{5.0f, 1.5f}), T = N + Vec2{-7.0f, -10.0f}, upper = at(T);
        tx::push_tapered_segment(m, outline, lower.x, lower.y, upper.x, upper.y, 1.9f * FIGURE_SCALE, 2.2f * FIGURE_SCALE,
                                 paint(Colour{0.20f, 0.15f, 0.17f}), paint(Colour{0.26f, 0.18f, 0.18f}));
        segment(N + Vec2{-5.6f, -8.2f}, T, 2.4f, paint(colours.headband));
        // The cap lies across the grip's end the same way whichever way the ninja faces.
        tx::push_segment(m, outline, upper.x - 2.0f * FIGURE_SCALE, upper.y + 0.3f * FIGURE_SCALE,
                         upper.x + 2.0f * FIGURE_SCALE, upper.y - 0.5f * FIGURE_SCALE, 1.1f * FIGURE_SCALE,
                         paint(Colour{0.95f, 0.80f, 0.30f}));
    }

    {
        // Points up the spine: a tilt of 0 gives (0, -1). It must match the direction draw_ninja
        // uses to place N, 12.5 units along it from P, or the torso bends away from the neck.
        const Vec2 u{std::sin(pose.torso_tilt), -std::cos(pose.torso_tilt)};
        const Vec2 spine[4] = {at(P + Vec2{0.0f, 1.0f}), at(P + 4.5f * u), at(P + 9.0f * u), at(N + Vec2{0.0f, 0.6f})};
        const float widths[4] = {7.0f * FIGURE_SCALE, 6.2f * FIGURE_SCALE, 8.0f * FIGURE_SCALE, 8.6f * FIGURE_SCALE};
        // Each array holds one colour for each of the four spine points, so their size follows the
        // spine's.
        std::array<Rgba, 4> back, middle, front;
        back.fill(paint(shaded(colours.suit_light, 0.9f)));
        middle.fill(paint(colours.suit));
        front.fill(paint(colours.suit_dark));
        tx::push_ribbon(m, outline, spine, widths, back, middle, front, false);
    }
    // The two folds run from opposite sides of the neck to opposite sides of the hip, so they
    // cross on the chest.
    segment(N + Vec2{-3.2f, -0.4f}, P + Vec2{3.4f, -2.0f}, 1.0f, paint(colours.suit_dark, 0.65f));
    segment(N + Vec2{3.4f, -0.6f}, P + Vec2{-3.2f, -3.0f}, 0.8f, paint(colours.suit_dark, 0.45f));

    {
        const Vec2 a = P + Vec2{-4.2f, -1.4f}, b = P + Vec2{4.4f, -1.4f};
        segment(a, b, 3.0f, paint(colours.sash));
        segment(a, b, 0.7f, paint(shaded(colours.sash, 1.3f), 0.7f));
        const Vec2 knot = P + Vec2{-3.8f, -1.2f};
        const Rgba knot_colour = paint(shaded(colours.sash, 0.85f));
        disc(knot, 1.8f, knot_colour, knot_colour, 10);
        // The sash's tails stream back further the faster the ninja walks.
        const float w = 0.8f * std::sin(phase(7.0, t, n.flutter_phase)) + 3.5f * U;
        // At rest w sways within 0.8 of zero and the tip hangs about 4.2 units back; at full speed
        // w centres on 3.5 and the tip is about 4.2 + 5.95 = 10.15 back. The last term is added
        // after at, so it lowers the tip in DIPs.
        const Vec2 tails[3] = {at(knot), at(knot + Vec2{-(2.6f + w), 2.8f}),
                               at(knot + Vec2{-(4.2f + 1.7f * w), 6.2f}) + Vec2{0.0f, 0.3f * w}};
        const float widths[3] = {1.9f * FIGURE_SCALE, 1.6f * FIGURE_SCALE, 0.8f * FIGURE_SCALE};
        stroke(m, outline, tails, widths, paint(colours.sash), paint(shaded(colours.sash, 0.75f)));
    }

    leg(0, 1.0f);

    {
        const Vec2 R = C + Vec2{-5.2f, 0.8f};
        // The backward offsets go through at and so mirror with the facing, while the wave is
        // added afterwards as a purely vertical shift in DIPs. The root has no wave and stays
        // fixed to the head.
        const Vec2 flap[3] = {at(R), at(R + Vec2{-(2.0f + 4.5f * k_flap), 1.6f}) + Vec2{0.0f, q},
                              at(R + Vec2{-(3.0f + 9.0f * k_flap), 4.2f}) + Vec2{0.0f, 1.8f * k_flap * q}};
        const float widths[3] = {2.6f * FIGURE_SCALE, 2.2f * FIGURE_SCALE, 0.8f * FIGURE_SCALE};
        stroke(m, outline, flap, widths, paint(shaded(colours.suit, 1.05f)), paint(shaded(colours.suit, 0.7f)));
    }

    // Comes after the flap so that the hood covers the flap's root.
    disc(C, 5.3f, paint(shaded(colours.suit, 1.08f)), paint(shaded(colours.suit, 0.8f)), 18);
    {
        const Rgba sheen = paint(shaded(colours.suit_light, 0.5f), 0.55f);
        disc(C + Vec2{-1.8f, -2.4f}, 2.9f, sheen, sheen, 10);
    }
    ellipse(F, 3.5f, 2.0f, paint(colours.skin), 14);

    if (pose.eyes == Eyes::Closed) {
        segment(F + Vec2{0.7f, 0.2f}, F + Vec2{3.5f, 0.2f}, 0.8f, paint(Colour{0.15f, 0.08f, 0.08f}));
    } else {
        const Rgba white = paint(Colour{1.0f, 1.0f, 1.0f});
        // During a blink the white shrinks to a sliver and the pupil is left out; the lid line and
        // brow below are still drawn.
        if (n.blink < 0.0f) {
            ellipse(E, 1.5f, 0.2f, white, 10);
        } else {
            const float height = pose.eyes == Eyes::Narrowed ? 0.75f : pose.eyes == Eyes::Wide ? 1.9f : 1.15f;
            ellipse(E, 1.5f, height, white, 10);
            // A little forward, and toward the side head_turn points to on the screen.
            const Vec2 e = at(E) + Vec2{FIGURE_SCALE * (0.4f * n.pose_facing + 0.48f * n.head_turn), 0.0f};
            // The pupil is pushed directly in DIPs because head_turn is a screen direction and
            // must not be mirrored. With facing -1 and head_turn 1 the shift is (-0.4 + 0.48) *
            // 1.15 = 0.092 to the right. Wide eyes get a smaller pupil.
            const float r = (pose.eyes == Eyes::Wide ? 0.55f : 0.85f) * FIGURE_SCALE;
            const Rgba pupil = paint(Colour{0.07f, 0.04f, 0.07f});
            tx::push_disc(m, outline, e.x, e.y, r, pupil, pupil, 6);
        }
        segment(E + Vec2{-1.5f, -0.8f}, E + Vec2{1.6f, -0.6f}, 0.6f, paint(Colour{0.20f, 0.12f, 0.12f}, 0.8f));
        const Rgba brow = paint(Colour{0.10f, 0.07f, 0.09f});
        if (pose.eyes == Eyes::Narrowed) {
            // The added DIPs steepen the brow: its front end stands 0.9 * 1.15 + 1.1 = 2.135 above
            // its rear end, against 0.4 * 1.15 = 0.46 for the ordinary brow.
            const Vec2 a = at(F + Vec2{0.0f, -2.3f}) + Vec2{0.0f, 0.2f}, b = at(F + Vec2{4.1f, -3.2f}) + Vec2{0.0f, -0.9f};
            tx::push_segment(m, outline, a.x, a.y, b.x, b.y, 0.9f * FIGURE_SCALE, brow);
        } else {
            const bool wide = pose.eyes == Eyes::Wide;
            segment(F + Vec2{0.0f, wide ? -2.8f : -2.6f}, F + Vec2{4.1f, wide ? -3.3f : -3.0f}, 0.9f, brow);
        }
    }

    // Comes after the brows, so the band lies on top where they overlap.
    segment(C + Vec2{-5.5f, -3.0f}, C + Vec2{5.1f, -3.4f}, 1.9f, paint(colours.headband));
    {
        // The plate's lower colour is 0.8 of the upper one, which makes a vertical gradient
        // between the corner pairs.
        const Rgba top = paint(Colour{0.86f, 0.90f, 0.96f}), bottom = paint(Colour{0.688f, 0.72f, 0.768f});
        push_quad(m, outline, at(C + Vec2{3.6f, -2.3f}), bottom, at(C + Vec2{6.8f, -2.3f}), bottom,
                  at(C + Vec2{6.8f, -4.5f}), top, at(C + Vec2{3.6f, -4.5f}), top);
        // The same point as the band's rear end above; the two must move together or the knot
        // comes loose from the band.
        const Vec2 B = C + Vec2{-5.5f, -3.0f};
        const Vec2 knot[3] = {at(B), at(B + Vec2{-(2.0f + 5.0f * k_knot), 1.0f}) + Vec2{0.0f, 1.2f * q},
                              at(B + Vec2{-(3.0f + 10.0f * k_knot), 3.6f}) + Vec2{0.0f, 2.0f * k_knot * q}};
        const float widths[3] = {1.7f * FIGURE_SCALE, 1.5f * FIGURE_SCALE, 0.5f * FIGURE_SCALE};
        stroke(m, outline, knot, widths, paint(colours.headband), paint(shaded(colours.headband, 0.8f)));
    }

    const Vec2 H = arm(0, 1.0f);

    if (pose.blade_drawn) {
        // Taking PI minus the angle reverses the cosine and keeps the sine, which mirrors the
        // sword left to right. Only the sign of the facing counts, so the blade keeps its full
        // length during a turn and switches sides at once when the facing crosses zero.
        const float a = n.pose_facing >= 0.0f ? pose.blade_angle : tx::PI - pose.blade_angle;
        const Vec2 d{std::cos(a), std::sin(a)};
        const Vec2 across{-std::sin(a), std::cos(a)};
        // `across` turns over with the mirrored angle, and the sign undoes that. At blade angle 0
        // both facings give (0, 1), so the blade's curve bulges the same way up.
        const Vec2 side = across * sign_of(n.pose_facing);
        // Distances are in figure units from the hand, negative ones behind it; the tip at 27 lies
        // 31.05 DIPs away.
        auto along = [&](float k) { return H + (k * FIGURE_SCALE) * d; };
        const Vec2 base = along(3.0f), tip = along(27.0f);
        const Vec2 blade[3] = {base, 0.5f * (base + tip) + (0.8f * FIGURE_SCALE) * side, tip};
        const float widths[3] = {1.9f * FIGURE_SCALE, 1.7f * FIGURE_SCALE, 0.6f * FIGURE_SCALE};
        stroke(m, outline, blade, widths, paint(Colour{0.86f, 0.90f, 0.96f}), paint(Colour{0.645f, 0.675f, 0.72f}));
        tx::push_segment(m, outline, base.x, base.y, tip.x, tip.y, 0.5f * FIGURE_SCALE,
                         premul(Colour{1.0f, 1.0f, 1.0f}, std::min(1.0f, tx::clamp01(0.9f * alpha))));
        const Vec2 G = along(2.6f), g0 = G - (2.2f * FIGURE_SCALE) * across, g1 = G + (2.2f * FIGURE_SCALE) * across;
        tx::push_segment(m, outline, g0.x, g0.y, g1.x, g1.y, 1.2f * FIGURE_SCALE, paint(Colour{0.96f, 0.78f, 0.30f}));
        // The grip runs from behind the hand to just short of the guard, passing through the fist.
        const Vec2 grip0 = along(-3.4f), grip1 = along(2.0f);
        tx::push_segment(m, outline, grip0.x, grip0.y, grip1.x, grip1.y, 2.2f * FIGURE_SCALE,
                         paint(shaded(colours.headband, 0.8f)));
    }
    return {H, at(C)};
}

// Night shading is applied once here, so the drawing code must not apply it again. The unsigned
// modulus keeps the index within 0 to 2 for whatever outfit number a ninja carries.
Outfit outfit_of(const Ninja& n, float night) {
    const Outfit& o = OUTFITS[n.outfit % 3u];
    return {outfit_shade(o.suit, night),     outfit_shade(o.suit_light, night), outfit_shade(o.suit_dark, night),
            outfit_shade(o.headband, night), outfit_shade(o.sash, night),       outfit_shade(o.skin, night)};
}

}  // namespace

// Works wholly in DIPs, so callers pass points through at and scale the widths first. Midpoints
// with averaged widths are added between the given points, so the ribbon tapers evenly along both
// bones.
void draw_ninja_limb(Mesh& m, float outline, Vec2 root, Vec2 joint, Vec2 end, float w0, float w1, float w2, Rgba left,
                     Rgba right, Rgba band) {
    const Vec2 points[5] = {root, 0.5f * (root + joint), joint, 0.5f * (joint + end), end};
    const float widths[5] = {w0, 0.5f * (w0 + w1), w1, 0.5f * (w1 + w2), w2};
    stroke(m, outline, points, widths, left, right);
    const Vec2 along = end - joint;
    // The lower bound avoids a division by zero when end and joint coincide; the normal is then
    // simply zero.
    const Vec2 normal = Vec2{-along.y, along.x} * (1.0f / std::max(tx::length(along), 0.001f));
    for (const float f : {0.35f, 0.60f, 0.85f}) {
        const Vec2 M = joint + f * along;
        // Half the limb's width at this wrap. For widths 4.2 and 3.1 at f = 0.60 the limb is 3.54
        // wide, so half is 1.77.
        const float half = 0.5f * (w1 + (w2 - w1) * f);
        // The two ends move half a DIP in opposite vertical directions, so the wraps slant across
        // the limb.
        const Vec2 a = M - half * normal + Vec2{0.0f, 0.5f}, b = M + half * normal - Vec2{0.0f, 0.5f};
        tx::push_segment(m, outline, a.x, a.y, b.x, b.y, 0.7f, band);
    }
    const float r = 0.5f * w1;
    // A disc as wide as the limb at the joint rounds off the ribbon's bend.
    tx::push_disc(m, outline, joint.x, joint.y, r, left, left, tx::disc_segments(r));
}

// Pushes the shadow, the optional ink pass, the colour pass, the item for the state and the alert
// mark, then spins all of these together and adds the scarf last. The order matters, since the
// spin takes in whatever was pushed after `start`.
void draw_ninja(Mesh& m, float outline, const Ninja& n, float alpha, float night, double t) {
    // Written as a negated comparison so that a NaN alpha is turned away as well.
    if (!(alpha > 0.01f)) return;
    const NinjaPose pose = n.shown_pose(t);
    // Taken before the shadow is pushed, so the shadow is part of what the spin turns.
    const std::size_t start = m.size();

    if (casts_shadow(n.state)) {
        // `k` is the shadow's opacity, and the colour is multiplied by it because the mesh takes
        // premultiplied colours.
        const float k = std::min(1.0f, 0.22f * alpha);
        tx::push_ellipse(m, outline, n.pos.x, n.pos.y + 0.4f, 13.8f, 2.645f, 0.0f, Rgba{0.06f * k, 0.04f * k, 0.10f * k, k},
                         14);
    }

    // The five empty braces zero the anchors, which the block below fills before anything is
    // drawn.
    Figure figure{m, outline, n, pose, outfit_of(n, night), t, alpha, {}, {}, {}, {}, {}};
    {
        figure.P = pose.hip;
        const Vec2 u{std::sin(pose.torso_tilt), -std::cos(pose.torso_tilt)};
        figure.N = figure.P + 12.5f * u;
        // The head's tilt adds to the torso's, so the head leans along with the body. With both at
        // 0 the neck is 12.5 units above the hip and the head centre 20.3.
        const float h = pose.torso_tilt + pose.head_tilt;
        figure.C = figure.N + 7.8f * Vec2{std::sin(h), -std::cos(h)};
        // The face parts are placed by offset only: they never turn with the head.
        figure.F = figure.C + Vec2{2.5f, -0.5f};
        figure.E = figure.F + Vec2{1.9f, -0.1f};
    }
    // A fading ninja (vanishing, reappearing, an afterimage) has no dark outline.
    if (alpha > 0.98f) {
        // The copy shares mesh, pose and anchors and differs only in outline. It is drawn first so
        // that the colour pass covers it and leaves just a rim; its marks would be the same, so
        // they are dropped.
        Figure ink = figure;
        ink.outline = NINJA_OUTLINE;
        ink.draw();
    }
    const Figure::Marks marks = figure.draw();
    const Vec2 H = marks.hand, C = marks.head;

    const float K = tx::clampf(n.pose_facing, -1.0f, 1.0f);
    switch (n.state) {
        case NinjaState::Throw:
            // The shuriken is in the hand only for the first 0.3 of the state's time.
            if (n.state_time < 0.3f) draw_shuriken(m, outline, H.x, H.y - 1.0f, 5.29f, phase(20.0, t), alpha);
            break;
        case NinjaState::Startled:
            if (n.state_time >= 0.0f) {
                const Rgba bomb{0.12f, 0.10f, 0.14f, 1.0f};
                tx::push_disc(m, outline, H.x, H.y + 1.5f, 3.22f, bomb, bomb, 10);
                // The spark dims from 1 to 0.5 over the state, passing 0.75 halfway. The lower
                // bound on the length prevents a division by zero.
                const float f = 1.0f - 0.5f * tx::clamp01(n.state_time / std::max(n.state_len, 0.01f));
                const Rgba spark{f, 0.8f * f, 0.3f * f, f};
                tx::push_disc(m, outline, H.x + 0.8f, H.y - 1.4f, 0.92f, spark, spark, 6);
            }
            break;
        case NinjaState::Idle:
            // The sine is above 0.93 for about 12% of its cycle, so the glow comes in brief
            // spells, and only while attention is low.
            if (std::sin(phase(0.7, t, n.flutter_phase)) > 0.93f && n.attention < 0.3f)
                tx::push_disc(m, outline, H.x + 2.0f * K, H.y, 9.2f, Rgba{0.28f, 0.32f, 0.40f, 0.22f}, CLEAR, 24);
            break;
        case NinjaState::Run:
        case NinjaState::Sneak:
        case NinjaState::Crouch:
        case NinjaState::Airborne:
        case NinjaState::Land:
        case NinjaState::Slash:
        case NinjaState::Vanish:
        case NinjaState::Reappear:
        case NinjaState::Held:
        case NinjaState::Rest:
        case NinjaState::Hit:
        case NinjaState::DuelSeek:
        case NinjaState::DuelBout:
        case NinjaState::GoToSpot:
        case NinjaState::BellStrike:
        case NinjaState::WallSlide:
        case NinjaState::StagedDuel: break;
    }
    if (n.alert > 0.0f) {
        // The mark stands over the head while the alert is high and rises as it fades.
        const float k = std::min(2.0f * n.alert, 1.0f);
        // At an alert of 0.5 or more k is 1 and the base stands 13.8 above the head centre; at
        // 0.25 k is 0.5 and it stands 15.8 above.
        const float base = C.y - 13.8f - 4.0f * (1.0f - k);
        const Rgba mark{0.95f * k, 0.18f * k, 0.20f * k, k};
        tx::push_segment(m, outline, C.x + K, base - 4.0f, C.x + K, base + 2.0f, 2.2f, mark);
        tx::push_disc(m, outline, C.x + K, base + 5.0f, 1.3f, mark, mark, 6);
    }

    // The pivot is 16 figure units (18.4 DIPs) above the feet, so the ninja turns about its
    // middle. This must stay ahead of the scarf, whose points are world positions.
    if (n.spin != 0.0f) tx::turn_tail(m, start, n.spin, {n.pos.x, n.pos.y - 18.4f});

    // The headband's tails trail in the world, never turned with the body.
    {
        // From 0.112 at rest to 0.392 at full speed. Multiplied by the point's index it leaves
        // point 0 fixed and moves point 8 by up to about 3.1 DIPs.
        const float swing = 0.28f * (tx::clamp01(n.walk_speed / 170.0f) + 0.4f);
        std::array<Vec2, 9> points;
        for (std::size_t k = 0; k < 9; ++k) {
            const float fk = static_cast<float>(k);
            // Each point lags the one before by 0.9 in phase, so the wave travels toward the tip.
            points[k] = n.scarf[k] + Vec2{0.0f, std::sin(phase(9.0, t, n.flutter_phase - 0.9 * k)) * fk * swing};
        }
        static constexpr float WIDTHS[9] = {3.6f * FIGURE_SCALE, 3.7f * FIGURE_SCALE, 3.6f * FIGURE_SCALE,
                                            3.3f * FIGURE_SCALE, 3.0f * FIGURE_SCALE, 2.6f * FIGURE_SCALE,
                                            2.1f * FIGURE_SCALE, 1.5f * FIGURE_SCALE, 0.8f * FIGURE_SCALE};
        const Colour& band = figure.colours.headband;
        // Takes the night-shaded band from the figure, so the tails match the headband and fade
        // with it.
        const float a = tx::clamp01(band.a * alpha);
        stroke(m, outline, points, WIDTHS, premul(shaded(band, 1.12f), a), premul(shaded(band, 0.72f), a));
    }
}

// Draws the ninja at its own current fade; the longer form lets a caller choose another.
void draw_ninja(Mesh& m, float outline, const Ninja& n, float night, double t) {
    draw_ninja(m, outline, n, n.alpha, night, t);
}

}  // namespace petalune
