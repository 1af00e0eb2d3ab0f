// A townsperson seen from the side, and the hat it wears. The figure is drawn back to front:
// the far leg and arm, the near leg, the body and its outfit, the head and face, the hat, the
// near arm with the revolver in front of everything.
#include <array>
#include <cmath>

#include "worlds/dustmere/figure_kit.h"
#include "worlds/dustmere/figures.h"

namespace dustmere {

using namespace figure;

namespace {

// The figure's units to DIPs: the upper body leans (sheared) and slumps, the whole figure
// turns backwards about a point on the ground as it falls, then it is mirrored by the facing,
// scaled and placed.
struct PersonFrame {
    // Figure units have the ground at y = 0 and up as negative y, so the belt sits near -33 and
    // the head near -62. The order in operator() matters: lean and slump choose points by their
    // upright height, so they must run before the fall turns the body, and the mirroring comes
    // last so that one backward fall serves both facings.
    float x, y, facing, scale;
    float lean, slump, fall;
    float fall_c = 1.0f, fall_s = 0.0f;  // cos and sin of the fall angle

    Vec2 operator()(Vec2 p) const {
        float px = p.x, py = p.y;
        // The shear starts from zero at y = -33, so the body does not tear at the belt, and it
        // grows with height: a point at y = -53 moves by exactly lean, one at y = -62 by 1.45
        // times lean.
        if (py < -33.0f) px += (-33.0f - py) * lean / 20.0f;
        // Unlike the shear this is a step: a point above -30 drops by the whole slump, one at or
        // below it stays. A shape whose points lie on both sides of that height is therefore
        // squeezed as the figure collapses.
        if (py < -30.0f) py += slump;
        if (fall > 0.001f) {
            // The turn pivots on (-4, 0), slightly behind the feet. At the full angle of -1.52
            // with a slump of 15, a head point at (0, -62) first sinks to -47 and then lands near
            // (-50.7, -6.4), lying behind the feet. draw_person gives the same pivot to its
            // BadgeFrame, so the two have to change together.
            const float ax = px + 4.0f;
            px = ax * fall_c - py * fall_s - 4.0f;
            py = py * fall_c + ax * fall_s;
        }
        // Only x is multiplied by facing, so the ground stays at y whichever way the figure looks.
        return {px * facing * scale + x, py * scale + y};
    }
    // A screen offset from a placed anchor: figure units times the scale, x along the facing.
    Vec2 off(Vec2 anchor, float dx, float dy) const { return {anchor.x + dx * scale * facing, anchor.y + dy * scale}; }
};

// The head frame, where the hat sits: tipping the hat lifts it forward and turns it back.
struct HeadFrame {
    // Held by pointer, so the PersonFrame must outlive the HeadFrame. Hat points pass through it
    // after the tipping turn, which is how lean, slump and fall carry the hat along with the head.
    const PersonFrame* frame;
    float ox, oy, c, s;
    Vec2 operator()(float u, float v) const { return (*frame)({ox + u * c - v * s, oy + v * c + u * s}); }
};

// The stubble shadow's opacity by role, side on.
constexpr std::array<float, 10> STUBBLE = {0.12f, 0.38f, 0.38f, 0.38f, 0.12f, 0.12f, 0.38f, 0.0f, 0.12f, 0.12f};

// These five go into the mesh without the scene's light, so the eyes, the patch and the hat's
// shadow keep the same colours by day and by night.
constexpr Rgba EYE_WHITE{0.96f, 0.94f, 0.88f, 1.0f};
constexpr Rgba PUPIL{0.08f, 0.05f, 0.03f, 1.0f};
constexpr Rgba LID{0.1f, 0.06f, 0.05f, 1.0f};
constexpr Rgba PATCH{0.05f, 0.04f, 0.04f, 1.0f};
constexpr Rgba HAT_SHADE{0.026f, 0.0156f, 0.0104f, 0.26f};  // (0.1, 0.06, 0.04) at 0.26

// Colours the figure states as plain (r, g, b), lit by the scene.
struct Lit {
    // These must match the night and glow that the palette colours are lit with, or the
    // fixed-colour parts would drift apart from the clothes and skin.
    float night, glow;
    Rgba operator()(float r, float g, float b) const { return lit(r, g, b, night, glow); }
};

// The mesh, outline, frame and light that the drawing helpers share. It owns none of them: the
// mesh and the frame are references, so a Person must not outlive the draw call that builds it.
struct Person {
    Mesh& m;
    float o;
    const PersonFrame& f;
    Lit L;

    void leg(Vec2 hip, Vec2 knee, Vec2 sole, Rgba T, Rgba B) const {
        // The sole is the joint that the pose moves, but the shin ribbon ends 4 units above it and
        // the boot fan fills the rest. The boot's points are all offsets from the sole, so the
        // boot moves with the foot and does not tilt with the shin.
        const Vec2 ankle = sole + Vec2{0.0f, -4.0f};
        const float k = f.scale;
        // Both bones use 5.6 at the knee, so the outline has no step there. Widths are in DIPs and
        // do not pass through the frame, which is why each one is multiplied by the scale here.
        ribbon(m, o, f, hip, knee, 7.5f * k, 5.6f * k, shade(1.1f, T), T, shade(0.75f, T), shade(0.75f, T));
        ribbon(m, o, f, knee, ankle, 5.6f * k, 4.4f * k, T, T, shade(0.75f, T), shade(0.75f, T));
        fan(m, o, f, sole + Vec2{1.0f, -4.0f},
            {sole + Vec2{-2.6f, -8.0f}, sole + Vec2{2.8f, -8.0f}, sole + Vec2{3.2f, -3.6f}, sole + Vec2{8.0f, -2.4f},
             sole + Vec2{8.6f, 0.0f}, sole + Vec2{-3.4f, 0.0f}, sole + Vec2{-3.6f, -2.4f}},
            shade(1.25f, B), shade(0.75f, B));
        const Rgba spur = L(0.84f, 0.8f, 0.7f);
        disc(m, o, f, sole + Vec2{-4.0f, -2.4f}, k, spur, spur);
    }

    // The arm from the shoulder through the elbow to the hand; the hand's centre in DIPs.
    Vec2 arm(Vec2 P, Vec2 E, Vec2 H, Rgba C, Rgba K) const {
        const float k = f.scale;
        ribbon(m, o, f, P, E, 5.6f * k, 4.6f * k, shade(1.1f, C), C, shade(0.75f, C), shade(0.75f, C));
        ribbon(m, o, f, E, H, 4.6f * k, 3.6f * k, C, C, shade(0.75f, C), shade(0.75f, C));
        disc(m, o, f, H, 2.4f * k, K, K);
        // The hand is returned already placed, because the revolver is built in screen space
        // around this point and not in figure units.
        return f(H);
    }
};

// Four studs evenly from a to b, both ends included.
void studs(const Person& p, Vec2 a, Vec2 b, float r, Rgba c) {
    for (int i = 0; i < 4; ++i) {
        // Dividing by 3 puts the four studs at 0, 1/3, 2/3 and 1 of the way. The radius r is in
        // figure units and gets its scale in the disc call below.
        const float t = static_cast<float>(i) / 3.0f;
        disc(p.m, p.o, p.f, Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, r * p.f.scale, c, c);
    }
}

// The revolver in the hand at G along the angle gamma, the grip on the facing's lower side, and
// its muzzle flash.
void revolver(const Person& p, Vec2 G, float gamma, float flash) {
    const float k = p.f.scale, facing = p.f.facing;
    const float c = std::cos(gamma), s = std::sin(gamma);
    // u runs along the barrel and v towards the grip. Facing right with gamma 0, v is (0, 1);
    // facing left with gamma PI, the factor facing makes it (0, 1) again, so the grip hangs down
    // on both sides.
    const Vec2 u{c, s}, v{-s * facing, c * facing};
    // This mapping starts from a placed point and bypasses PersonFrame, so the gun is neither
    // sheared nor turned by the fall. The caller has to put any fall rotation into gamma
    // beforehand.
    const auto at = [&](Vec2 q) { return G + (q.x * k) * u + (q.y * k) * v; };
    Mesh& m = p.m;
    const float o = p.o;
    const Rgba steel = p.L(0.5f, 0.52f, 0.58f), dark = p.L(0.2f, 0.21f, 0.25f), brass = p.L(0.85f, 0.66f, 0.28f),
               wood = p.L(0.44f, 0.26f, 0.13f);
    quad(m, o, at, {1.0f, -1.2f}, {12.5f, -1.0f}, {12.5f, 1.0f}, {1.0f, 1.4f}, shade(1.2f, steel), shade(1.2f, steel));
    disc(m, o, at, {12.6f, -1.4f}, 0.5f * k, shade(1.4f, steel), shade(1.4f, steel));
    fan(m, o, at, {2.5f, 0.0f}, {Vec2{-2.0f, -2.0f}, {5.5f, -2.4f}, {6.0f, 2.4f}, {-2.0f, 2.6f}}, steel, dark);
    disc(m, o, at, {3.0f, 0.0f}, 2.5f * k, shade(1.15f, brass), shade(0.65f, brass), 10);
    const Vec2 h0 = at({-2.0f, -2.0f}), h1 = at({-3.8f, -3.6f}), h2 = at({-0.6f, -2.6f});
    tx::push_triangle(m, o, tx::vertex(h0.x, h0.y, dark), tx::vertex(h1.x, h1.y, dark), tx::vertex(h2.x, h2.y, dark));
    fan(m, o, at, {-1.5f, 4.0f}, {Vec2{-2.5f, 1.5f}, {1.0f, 1.5f}, {0.5f, 7.0f}, {-3.5f, 6.0f}}, shade(1.2f, wood),
        shade(0.7f, wood));
    line(m, o, at, {1.0f, 2.4f}, {2.5f, 4.6f}, 0.5f * k, dark);
    // Written as a negated comparison, so a NaN flash also ends here and no flash geometry is
    // built from it.
    if (!(flash > 0.02f)) return;
    const float L = 14.0f * flash * k;
    const Vec2 muzzle = at({13.0f, 0.0f});
    tx::push_disc(m, o, muzzle.x, muzzle.y, 2.2f * L, times(std::min(1.0f, 0.7f * flash), Rgba{1.0f, 0.7f, 0.25f, 0.55f}),
                  CLEAR, 24);
    // Twelve spikes, the longest along the barrel.
    std::array<Vec2, 12> burst;
    for (int i = 0; i < 12; ++i) {
        // Angles are measured from the barrel. Odd spikes are short (0.38) and even ones take 1.0,
        // 1.2 or 1.4; the cosine term then stretches those in the forward half by up to 1.9. That
        // gives 1.9 L straight ahead (i = 0), about 2.03 L at 60 degrees (i = 2) and 1.0 L
        // straight back (i = 6).
        const float a = TWO_PI * static_cast<float>(i) / 12.0f;
        const float sk = i % 2 != 0 ? 0.38f : 1.0f + 0.2f * static_cast<float>((7 * i) % 3);
        const float d = L * sk * (1.0f + 0.9f * std::max(0.0f, std::cos(a)));
        burst[static_cast<std::size_t>(i)] = {muzzle.x + d * std::cos(gamma + a), muzzle.y + d * std::sin(gamma + a)};
    }
    // Only the opacity is capped at 1. A flash above 1 still lengthens the burst and widens the
    // glow through L.
    const float strength = std::min(1.0f, flash);
    dustmere::fan(m, o, muzzle, burst, at_alpha(rgb(1.0f, 0.97f, 0.7f), strength), CLEAR);
}

// Long coats and vests cover the arms; every other outfit shows the shirt's sleeves.
Rgba outfit_sleeve(Outfit outfit, Rgba outer, Rgba shirt) {
    switch (outfit) {
    case Outfit::LongCoat:
    case Outfit::Vest: return outer;
    case Outfit::Poncho:
    case Outfit::Suspenders:
    case Outfit::Waistcoat:
    case Outfit::Plain: return shirt;
    }
    // Reached only by a value that none of the cases names; without it such a value would run off
    // the end of a function that must return a colour.
    return shirt;
}

// The body in its outfit, in profile: the coat or poncho over it, or the shirt with what is
// worn on it. The sheriff's coat carries the badge at `badge`.
void draw_outfit(const Person& P, Outfit outfit, Role role, Rgba outer, Rgba shirt, const BadgeFrame& badge) {
    // The legs and the far arm are already in the mesh when this runs and the belt and near arm
    // come later, so a coat or poncho covers the thighs and is itself covered by the belt. Within
    // each outfit the order of calls is the order of layers.
    Mesh& m = P.m;
    const float o = P.o;
    const PersonFrame& f = P.f;
    const Lit& L = P.L;
    const float k = f.scale;
    const Vec2 c40{0.0f, -40.0f};
    const auto long_coat = [&] {
        fan(m, o, f, c40,
            {Vec2{-5.5f, -53.0f}, {5.5f, -52.5f}, {6.5f, -44.0f}, {7.0f, -26.0f}, {7.5f, -18.0f}, {-7.5f, -18.5f},
             {-6.5f, -26.0f}, {-6.5f, -44.0f}},
            shade(1.12f, outer), shade(0.72f, outer));
    };
    const auto poncho = [&] {
        fan(m, o, f, c40,
            {Vec2{-5.0f, -53.0f}, {5.0f, -52.5f}, {11.0f, -40.0f}, {13.5f, -22.0f}, {0.0f, -20.0f}, {-13.5f, -22.0f},
             {-11.0f, -40.0f}},
            shade(1.12f, outer), shade(0.72f, outer));
    };
    const auto shirt_front = [&] {
        fan(m, o, f, c40,
            {Vec2{-5.0f, -53.0f}, {5.0f, -52.5f}, {6.0f, -45.0f}, {5.5f, -34.0f}, {4.5f, -29.0f}, {-4.5f, -29.0f},
             {-5.5f, -36.0f}, {-6.0f, -45.0f}},
            shade(1.06f, shirt), shade(0.78f, shirt));
    };
    const auto waistcoat = [&] {
        fan(m, o, f, {0.0f, -43.0f},
            {Vec2{-4.8f, -52.5f}, {4.8f, -52.0f}, {5.4f, -44.0f}, {4.6f, -33.5f}, {-4.6f, -33.5f}, {-5.2f, -44.0f}},
            shade(1.1f, outer), shade(0.7f, outer));
        line(m, o, f, {2.0f, -41.0f}, {4.8f, -40.0f}, 0.6f * k, L(0.95f, 0.8f, 0.35f));
    };
    const Rgba stud = L(0.96f, 0.8f, 0.35f);
    switch (outfit) {
    case Outfit::LongCoat:
        long_coat();
        fan(m, o, f, {3.5f, -43.0f}, {Vec2{1.0f, -52.0f}, {5.5f, -51.5f}, {6.2f, -40.0f}, {5.5f, -33.5f}, {1.5f, -33.5f}},
            shirt, shade(0.8f, shirt));
        if (role == Role::Sheriff) {
            // The badge point comes from person_badge_point with this pose's lean and slump and is
            // already in DIPs, so star takes it directly and it must not go through f a second
            // time.
            const Vec2 b = person_badge_point(f.lean, f.slump, badge);
            star(m, o, b.x, b.y, 3.4f * k, L(1.0f, 0.92f, 0.55f), L(0.86f, 0.66f, 0.2f));
        } else {
            line(m, o, f, {-4.5f, -52.0f}, {6.0f, -33.0f}, 1.8f * k, L(0.24f, 0.15f, 0.09f));
            // The studs run from (-3, -50) to (4.5, -36), just inside the ends of the strap drawn
            // above, and have to follow it so that they lie on top.
            studs(P, {-3.0f, -50.0f}, {4.5f, -36.0f}, 0.8f, stud);
        }
        line(m, o, f, {0.0f, -50.0f}, {0.5f, -19.0f}, 0.9f * k, at_alpha(shade(0.55f, outer), 0.8f));
        break;
    case Outfit::Vest: {
        shirt_front();
        fan(m, o, f, {0.0f, -43.0f},
            {Vec2{-4.8f, -52.5f}, {4.8f, -52.0f}, {5.4f, -44.0f}, {4.8f, -33.5f}, {-4.6f, -33.5f}, {-5.2f, -44.0f}},
            shade(1.2f, outer), shade(0.7f, outer));
        const Rgba button = L(0.75f, 0.72f, 0.6f);
        // The buttons sit at y = -48, -44.4, -40.8 and -37.2, down the front edge of the vest.
        for (int i = 0; i < 4; ++i) disc(m, o, f, {3.2f, -48.0f + 3.6f * static_cast<float>(i)}, 0.55f * k, button, button);
        break;
    }
    case Outfit::Poncho: {
        poncho();
        const Rgba stripes[3] = {L(0.92f, 0.8f, 0.3f), L(0.2f, 0.44f, 0.34f), L(0.88f, 0.88f, 0.8f)};
        for (int i = 0; i < 3; ++i) {
            // Each stripe is 7.5 lower and 0.9 wider to each side than the one before, following
            // the flare of the cloth: half widths 10, 10.9 and 11.8 at y = -44, -36.5 and -29.
            const float fi = static_cast<float>(i), half = 10.0f + 0.9f * fi, row = -44.0f + 7.5f * fi;
            line(m, o, f, {-half, row}, {half, row}, 1.8f * k, at_alpha(stripes[i], 0.95f));
        }
        for (int i = 0; i < 9; ++i) {
            // Nine threads 3.1 apart start from x = -12.5 to 12.3 along the hem, each slanting 0.4
            // backwards over its 4 units of length.
            const float fx = 3.1f * static_cast<float>(i);
            line(m, o, f, {-12.5f + fx, -21.5f}, {-12.9f + fx, -17.5f}, 0.8f * k, at_alpha(stripes[0], 0.9f));
        }
        const Rgba strap = L(0.3f, 0.18f, 0.1f);
        line(m, o, f, {-4.0f, -52.0f}, {6.0f, -33.0f}, 1.8f * k, strap);
        line(m, o, f, {4.0f, -52.0f}, {-6.0f, -33.0f}, 1.8f * k, strap);
        // The studs follow the first strap only; the second crosses over it plain.
        studs(P, {-3.0f, -50.0f}, {5.0f, -35.0f}, 0.8f, stud);
        break;
    }
    case Outfit::Suspenders:
        shirt_front();
        line(m, o, f, {-3.2f, -52.0f}, {-3.0f, -34.0f}, 1.2f * k, at_alpha(outer, 0.9f));
        line(m, o, f, {3.2f, -52.0f}, {3.0f, -34.0f}, 1.2f * k, at_alpha(outer, 0.9f));
        break;
    // Both outfits draw the same body, the waistcoat over the shirt; they differ in the moustache
    // that moustache_in_profile allows.
    case Outfit::Waistcoat:
    case Outfit::Plain:
        shirt_front();
        waistcoat();
        break;
    }
}

// Who shows a moustache in profile: not the suspenders' wearers, nor the stranger.
bool moustache_in_profile(Outfit outfit) {
    switch (outfit) {
    case Outfit::LongCoat:
    case Outfit::Vest:
    case Outfit::Poncho:
    case Outfit::Waistcoat: return true;
    case Outfit::Suspenders:
    case Outfit::Plain: return false;
    }
    return false;
}

// The moustache, then the mouth, or the vest's bandana over it.
void draw_mouth(const Person& P, Outfit outfit, float hy, Vec2 mouth, Rgba hair, float bob) {
    Mesh& m = P.m;
    const float o = P.o;
    const PersonFrame& f = P.f;
    const float k = f.scale;
    // Everything here is given relative to hy, so it rides on the head's bob. The moustache goes
    // in first because a bandana has to cover its lower part.
    if (moustache_in_profile(outfit))
        fan(m, o, f, {4.6f, hy + 3.4f},
            {Vec2{2.2f, hy + 3.2f}, {4.8f, hy + 2.4f}, {7.4f, hy + 3.4f}, {6.4f, hy + 4.8f}, {4.6f, hy + 4.0f}, {2.6f, hy + 4.8f}},
            shade(1.2f, hair), shade(0.84f, hair));
    if (outfit == Outfit::Vest) {
        const Rgba bandana = P.L(0.68f, 0.14f, 0.12f);
        fan(m, o, f, {3.4f, hy + 4.4f},
            {Vec2{-1.0f, hy + 2.6f}, {6.2f, hy + 1.6f}, {7.4f, hy + 3.4f}, {6.4f, hy + 5.6f}, {3.4f, hy + 7.6f},
             {-0.6f, hy + 7.2f}},
            shade(1.15f, bandana), shade(0.7f, bandana));
        line(m, o, f, {-1.0f, hy + 3.0f}, {-5.5f, hy + 5.5f}, 1.6f * k, bandana);
        line(m, o, f, {-5.0f, hy + 5.0f}, {-7.5f, hy + 9.5f}, 1.8f * k, shade(0.85f, bandana));
    } else {
        // These offsets are taken on the screen from the placed mouth, so the mouth does not turn
        // with a fall. Bob lowers the rear end only, from 0.8 to 1.4 units below the anchor at bob
        // 1, which tilts the line as the figure moves.
        const Vec2 a = f.off(mouth, -1.2f, 0.8f + 0.6f * bob), b = f.off(mouth, 1.6f, 0.6f);
        tx::push_segment(m, o, a.x, a.y, b.x, b.y, 0.6f * k, at_alpha(rgb(0.35f, 0.16f, 0.12f), 0.9f));
    }
}

// The gambler's cigar and bow, the one-eyed man's patch, scar and neckerchief, the kid's
// freckles, the prospector's beard.
void draw_marks(const Person& P, Role role, float hy, Vec2 eye, Vec2 mouth, Rgba hair) {
    Mesh& m = P.m;
    const float o = P.o;
    const PersonFrame& f = P.f;
    const Lit& L = P.L;
    const float k = f.scale;
    switch (role) {
    case Role::Gambler: {
        const Vec2 a = f.off(mouth, 1.0f, 0.0f), tip = f.off(mouth, 6.0f, -0.8f);
        tx::push_segment(m, o, a.x, a.y, tip.x, tip.y, 1.5f * k, L(0.7f, 0.52f, 0.3f));
        // The ember and its halo skip the scene's light while the cigar goes through L, so the tip
        // keeps its glow at night.
        dot(m, o, tip.x, tip.y, k, at_alpha(rgb(1.0f, 0.5f, 0.15f), 0.95f));
        tx::push_disc(m, o, tip.x, tip.y, 3.5f * k, at_alpha(rgb(1.0f, 0.45f, 0.12f), 0.35f), CLEAR, 24);
        const Rgba bow = L(0.75f, 0.1f, 0.12f);
        disc(m, o, f, {2.0f, -52.5f}, 2.0f * k, bow, bow);
        break;
    }
    case Role::OneEye: {
        // The patch is larger than the eye (2.5 by 2.2 against 2.0 by 1.5) and hides it only
        // because draw_marks runs after the eye is drawn.
        tx::push_ellipse(m, o, eye.x, eye.y, 2.5f * k, 2.2f * k, 0.0f, PATCH, 10);
        line(m, o, f, {-4.0f, hy - 5.0f}, {7.0f, hy - 3.0f}, 0.7f * k, PATCH);
        line(m, o, f, {5.2f, hy + 0.5f}, {6.8f, hy + 5.5f}, 0.6f * k, at_alpha(rgb(0.92f, 0.8f, 0.72f), 0.8f));
        const Rgba a = L(0.7f, 0.14f, 0.12f), b = L(0.45f, 0.08f, 0.08f);
        ribbon(m, o, f, {-1.0f, -53.0f}, {3.0f, -52.0f}, 4.6f * k, 4.0f * k, a, a, b, b);
        break;
    }
    case Role::Kid: {
        const Rgba freckle = at_alpha(L(0.62f, 0.34f, 0.22f), 0.8f);
        for (const Vec2 p : {Vec2{3.0f, hy + 1.4f}, Vec2{4.6f, hy + 2.4f}, Vec2{5.6f, hy + 0.6f}})
            disc(m, o, f, p, 0.45f * k, freckle, freckle);
        break;
    }
    case Role::Prospector:
        // The beard reaches from hy + 2.5 to hy + 18, so it covers the mouth line and hangs over
        // the collar. It depends on being drawn after both.
        fan(m, o, f, {3.0f, hy + 9.0f},
            {Vec2{0.0f, hy + 2.5f}, {7.0f, hy + 3.0f}, {7.4f, hy + 9.0f}, {4.5f, hy + 18.0f}, {-0.5f, hy + 15.0f},
             {-4.2f, hy + 7.0f}},
            shade(1.3f, hair), shade(0.75f, hair));
        break;
    case Role::Sheriff:
    case Role::Outlaw:
    case Role::Vaquero:
    case Role::Rancher:
    case Role::Barkeep:
    case Role::Stranger: break;
    }
}

}  // namespace

// Works out the whole skeleton from the pose alone, in figure units before lean, slump, fall,
// facing and scale; PersonFrame applies those when the points are drawn. It keeps no state, so
// equal poses give equal joints.
PersonJoints person_joints(const PersonPose& pose) {
    PersonJoints j;
    const double t = pose.anim_time;
    const auto wave = [t](double rate) { return std::sin(tx::clock_angle(rate * t)); };
    j.head_y = -62.0f + 0.7f * pose.bob * wave(18.0);
    // Recoil throws the upper body back, tremble shakes it, and a slow idle sway is added that
    // fades out with aim and with fall, so a steady aim or a body on the ground does not sway.
    j.lean = 0.35f * pose.tremble * wave(31.0) - 1.8f * pose.recoil + (1.0f - pose.fall) * 0.3f * wave(1.15) * (1.0f - pose.aim);
    // The slump is complete at a fall of about 0.45 while the turn below only starts at 0.25, so
    // the figure buckles first and then topples. At fall 0.5 the slump is the full 15 but the
    // angle is only about -0.39 of its -1.52.
    j.slump = 15.0f * ss(2.2f * pose.fall);
    j.fall_angle = -1.52f * ss((pose.fall - 0.25f) / 0.75f);

    // Legs: the stance, the gait, the seat and the fall move the soles; the knees bend forward.
    const float hip_y = -31.0f + 11.0f * pose.sit + 0.55f * j.slump;
    j.hips = {Vec2{-1.5f, hip_y}, Vec2{1.5f, hip_y}};
    // Ready and aim widen the stance: the soles rest at -3 and 3.5, and at -4.7 and 5.2 when both
    // are 1.
    const float d = 2.0f + 0.8f * pose.ready + 0.9f * pose.aim;
    j.soles = {Vec2{-(d + 1.0f), 0.0f}, Vec2{d + 1.5f, 0.0f}};
    const float stride = std::min(pose.walk_speed / 60.0f, 1.0f);
    if (pose.walk_speed > 4.0f) {
        for (std::size_t i = 0; i < 2; ++i) {
            // The legs are half a cycle apart and each stays on the ground for 0.6 of it, so at
            // least one foot is always down. The planted sole slides from +12 to -12 strides and
            // the lifted one returns from -12 to +12, so the two branches meet without a jump at q
            // = 0.6 and at the wrap.
            const float q = fract(pose.walk_phase + 0.5f * static_cast<float>(i));
            if (q < 0.6f) {
                j.soles[i].x += 12.0f * stride * (1.0f - 2.0f * q / 0.6f);
            } else {
                const float u = (q - 0.6f) / 0.4f;
                j.soles[i].x += 12.0f * stride * (2.0f * u - 1.0f);
                j.soles[i].y = -5.5f * stride * std::sin(PI * u);
            }
        }
    }
    if (pose.sit > 0.0f) {
        const bool astride = pose.astride > 0.5f;
        const Vec2 seat[2] = {astride ? Vec2{6.0f, -2.0f} : Vec2{17.0f, -13.0f}, astride ? Vec2{8.5f, -3.5f} : Vec2{19.0f, -14.5f}};
        // This blends from wherever the gait has put the sole, so it has to come after the walk;
        // at sit 1 the seat position replaces the step entirely.
        for (std::size_t i = 0; i < 2; ++i) j.soles[i] = toward(j.soles[i], seat[i], pose.sit);
    }
    if (pose.fall > 0.3f) {
        const float part = 6.0f * ss(std::min(pose.fall, 1.0f));
        j.soles[0].x -= part;
        j.soles[1].x += part;
    }
    // The reach limits stay just inside 0 and 32, which keeps the division in limb_joint away from
    // zero. Bend -1 sends the knee forward: with the near hip at (1.5, -31) and the sole at (3.5,
    // 0), the distance is about 31.06 and the knee comes out near (6.3, -15.7).
    const Limb leg{16.0f, 16.0f, 0.01f, 31.99f, -1.0f};
    for (std::size_t i = 0; i < 2; ++i) j.knees[i] = limb_joint(j.hips[i], j.soles[i], leg);

    // Hands: the swing of the walk, then each pose pulls them toward its place.
    const float swing = 3.5f * stride * std::sin(TWO_PI * fract(pose.walk_phase));
    // The far hand swings with the opposite sign to the near one. The pulls below are applied in
    // turn, each starting from the last result, so a later one at full weight overrides those
    // before it; reordering them changes which pose wins.
    Vec2 back{-3.0f + swing, -29.0f - 8.0f * pose.bob};
    if (pose.hands_up > 0.01f) back = toward(back, {-4.0f, -78.0f}, pose.hands_up);
    back = toward(back, {13.0f, -36.0f}, pose.reins);
    if (pose.ready > 0.01f) back = toward(back, {-1.0f, -31.0f}, 0.6f * pose.ready);
    Vec2 front{3.0f - swing, -30.0f - 9.0f * pose.bob * std::fabs(wave(14.0))};
    front = toward(front, {6.5f + 0.8f * pose.tremble * wave(40.0), -30.0f + 0.6f * pose.tremble * std::cos(tx::clock_angle(33.0 * t))},
                   pose.ready);
    // Aiming puts the hand on a circle round the near shoulder at (1.5, -51). At angle 0 it is at
    // (22.5, -51); a recoil of 1 shortens the reach to 19 and pushes the hand back and up to
    // (17.5, -52). A positive angle aims lower, because y grows downwards.
    const float reach = 21.0f - 2.0f * pose.recoil;
    front = toward(front,
                   {1.5f + reach * std::cos(pose.aim_angle) - 3.0f * pose.recoil, -51.0f + reach * std::sin(pose.aim_angle) - pose.recoil},
                   pose.aim);
    front = toward(front, {14.0f, -35.0f + 0.8f * wave(9.0)}, pose.reins);
    // The target is tied to head_y so that the hand keeps to the brim while the head bobs.
    if (pose.tip_hat > 0.01f) front = toward(front, {7.5f, j.head_y - 6.0f}, pose.tip_hat);
    if (pose.hands_up > 0.01f) front = toward(front, {8.0f, -78.0f}, pose.hands_up);

    // Arms: the shoulders and hands sink once more with the slump; the elbows bend back.
    const float drop = 0.9f * j.slump;
    j.shoulders = {Vec2{-1.5f, -51.0f + drop}, Vec2{1.5f, -51.0f + drop}};
    j.hands = {Vec2{back.x, back.y + drop}, Vec2{front.x, front.y + drop}};
    // Bend +1 turns the elbow backwards. A fully raised near hand at (8, -78) is about 27.8 from
    // its shoulder, beyond the 25 of both bones, so the arm comes out almost straight and the
    // forearm ribbon stretches over the remainder.
    const Limb arm{12.5f, 12.5f, 0.01f, 24.99f, 1.0f};
    for (std::size_t i = 0; i < 2; ++i) j.elbows[i] = limb_joint(j.shoulders[i], j.hands[i], arm);
    return j;
}

void draw_person(Pen& pen, float x, float y, float facing, float scale, const PersonPose& pose, Role role,
                 const SceneLight& light, float opacity) {
    Mesh& m = pen.mesh;
    const float o = pen.outline;
    // Remembers where this figure begins in the shared mesh, so that the fade at the end reaches
    // its own vertices and leaves earlier ones alone.
    const std::size_t start = m.size();
    const PersonPalette& pal = person_palette(role);
    const Outfit outfit = outfit_of(role);
    const float night = light.night, glow = light.warmth;
    const Lit L{night, glow};
    const Rgba skin = lit(pal.skin, night, glow), shirt = lit(pal.shirt, night, glow), outer = lit(pal.outer, night, glow),
               trousers = lit(pal.trousers, night, glow), boots = lit(pal.boots, night, glow),
               hair = lit(PERSON_HAIR[role_index(role)], night, glow);

    const PersonJoints j = person_joints(pose);
    const double t = pose.anim_time;
    const float head_y = j.head_y, lean = j.lean, slump = j.slump, fall_angle = j.fall_angle;
    PersonFrame f{x, y, facing, scale, lean, slump, pose.fall};
    // The same threshold as in PersonFrame: below it the frame keeps the cosine 1 and sine 0 it
    // starts with, and the turn is skipped there too.
    if (pose.fall > 0.001f) {
        f.fall_c = std::cos(fall_angle);
        f.fall_s = std::sin(fall_angle);
    }
    const Person P{m, o, f, L};
    const float k = scale;
    const Rgba sleeve = outfit_sleeve(outfit, outer, shirt);

    // The far leg and arm, darker, then the near leg.
    P.leg(j.hips[0], j.knees[0], j.soles[0], shade(0.72f, trousers), shade(0.75f, boots));
    P.arm(j.shoulders[0], j.elbows[0], j.hands[0], shade(0.74f, sleeve), shade(0.8f, skin));
    P.leg(j.hips[1], j.knees[1], j.soles[1], trousers, boots);

    // The body and its outfit.
    draw_outfit(P, outfit, role, outer, shirt, BadgeFrame{x, y, facing, scale, pose.fall, {-4.0f, 0.0f}, fall_angle});

    // The belt with its studs and buckle, the holster with the grip while the gun is in it.
    const Rgba gold = L(0.95f, 0.8f, 0.35f);
    // The belt lies at y = -33, where the lean is still zero, so it stays put while the chest
    // sways above it and hides the join between shirt and trousers.
    line(m, o, f, {-5.6f, -33.0f}, {5.8f, -33.0f}, 2.4f * k, L(0.26f, 0.15f, 0.08f));
    const Rgba belt_stud = L(0.9f, 0.7f, 0.3f);
    for (int i = 0; i < 6; ++i) disc(m, o, f, {-4.5f + 1.9f * static_cast<float>(i), -32.9f}, 0.5f * k, belt_stud, belt_stud);
    quad(m, o, f, {-1.4f, -34.5f}, {1.8f, -34.5f}, {1.8f, -31.5f}, {-1.4f, -31.5f}, gold, L(0.8f, 0.62f, 0.22f));
    fan(m, o, f, {3.8f, -28.0f}, {Vec2{1.0f, -34.0f}, {6.5f, -34.0f}, {6.0f, -22.0f}, {2.0f, -21.5f}}, L(0.44f, 0.26f, 0.13f),
        L(0.28f, 0.15f, 0.07f));
    if (pose.aim < 0.5f)
        fan(m, o, f, {3.4f, -34.0f}, {Vec2{1.8f, -34.0f}, {4.8f, -35.0f}, {6.4f, -39.0f}, {3.0f, -39.5f}},
            L(0.5f, 0.3f, 0.14f), L(0.3f, 0.17f, 0.08f));

    // Neck, head, hair, ear, nose, stubble.
    const float hy = head_y;
    // The neck ends at a fixed -56.5 and does not follow the bob. The head is drawn over it and
    // its chin rests near -54.8, so the 0.7 that a bob of 1 adds does not open a gap.
    ribbon(m, o, f, {0.5f, -52.0f}, {1.5f, -56.5f}, 5.0f * k, 4.4f * k, shade(0.9f, skin), shade(0.9f, skin),
           shade(0.7f, skin), shade(0.7f, skin));
    fan(m, o, f, {1.5f, hy + 0.5f},
        {Vec2{-4.2f, hy - 5.0f}, {0.5f, hy - 7.0f}, {5.0f, hy - 5.4f}, {6.6f, hy - 1.6f}, {7.8f, hy + 1.8f}, {6.6f, hy + 3.0f},
         {6.4f, hy + 5.0f}, {3.4f, hy + 7.4f}, {-0.6f, hy + 7.0f}, {-3.4f, hy + 4.0f}, {-5.0f, hy}, {-5.0f, hy - 3.0f}},
        shade(1.1f, skin), shade(0.72f, skin));
    fan(m, o, f, {-3.5f, hy - 1.0f}, {Vec2{-4.4f, hy - 5.0f}, {-1.0f, hy - 5.2f}, {-2.4f, hy + 3.0f}, {-4.8f, hy + 2.0f}}, hair,
        shade(0.7f, hair));
    disc(m, o, f, {-0.8f, hy + 1.2f}, 1.5f * k, shade(0.85f, skin), shade(0.85f, skin));
    fan(m, o, f, {7.4f, hy + 0.5f}, {Vec2{6.2f, hy - 1.0f}, {8.9f, hy + 1.6f}, {7.0f, hy + 3.2f}}, shade(1.05f, skin),
        shade(0.75f, skin));
    fan(m, o, f, {3.0f, hy + 5.0f},
        {Vec2{0.0f, hy + 3.0f}, {6.0f, hy + 3.4f}, {6.2f, hy + 5.4f}, {3.4f, hy + 7.4f}, {-0.4f, hy + 7.0f}},
        at_alpha(rgb(0.08f, 0.06f, 0.05f), STUBBLE[role_index(role)]), CLEAR);

    // The eye and brow keep their screen orientation; only their anchor follows the head.
    const Vec2 eye = f({3.4f, hy - 0.8f});
    // Past a fall of 0.4 the eye is drawn shut whatever blink says. While open, a scowl of 1
    // narrows its half height from 1.5 to 1.05, and the clamp keeps stronger scowls from closing
    // or inverting it.
    if (!pose.blink && pose.fall <= 0.4f) {
        tx::push_ellipse(m, o, eye.x, eye.y, 2.0f * k, 1.5f * clampf(1.0f - 0.3f * pose.scowl, 0.2f, 1.0f) * k, 0.0f,
                         EYE_WHITE, 10);
        // A gaze of 1 moves the pupil 0.9 units; with its radius of 0.85 it still stays inside the
        // eye's half width of 2.
        const Vec2 pupil = f.off(eye, 0.9f * pose.gaze, 0.0f);
        dot(m, o, pupil.x, pupil.y + 0.1f, 0.85f * k, PUPIL);
    } else {
        const Vec2 a = f.off(eye, -1.6f, 0.0f), b = f.off(eye, 1.8f, 0.0f);
        tx::push_segment(m, o, a.x, a.y, b.x, b.y, 0.7f * k, LID);
    }
    {
        // The front end of the brow comes down faster than the rear: at scowl 1 they move from
        // -2.6 to -1.5 and from -1.9 to -1.3, giving the frown.
        const Vec2 a = f.off(eye, -2.2f, -1.9f + 0.6f * pose.scowl), b = f.off(eye, 2.8f, -2.6f + 1.1f * pose.scowl);
        tx::push_segment(m, o, a.x, a.y, b.x, b.y, k, shade(0.9f, hair));
    }

    // Moustache, then the mouth or the bandana over it.
    const Vec2 mouth = f({4.8f, hy + 4.6f});
    draw_mouth(P, outfit, hy, mouth, hair, pose.bob);

    // A drop runs down the temple and fades, once every 1 / 1.4 s.
    if (pose.sweat > 0.02f) {
        const float fr = tx::clock_fract(1.4 * t);
        // The drop starts at the full sweat value and is at 0.4 of it after running 8 units down,
        // when the next one starts at the top.
        const float a = clamp01(pose.sweat * (1.0f - 0.6f * fr));
        disc(m, o, f, {-2.2f, hy - 1.0f + 8.0f * fr}, 0.9f * k, at_alpha(rgb(0.85f, 0.95f, 1.0f), a),
             at_alpha(rgb(0.6f, 0.8f, 1.0f), a), 8);
    }

    // What sets a role apart.
    draw_marks(P, role, hy, eye, mouth, hair);

    // The hat in the head frame, and its shadow on the face.
    if (pose.hat_on) {
        // The negative angle raises the front of the brim. At tip_hat 1 the hat has turned by 0.35
        // rad and its origin has moved from (1, -5.2) to (4, -7.2) relative to the head's centre
        // line.
        const float theta = -0.35f * pose.tip_hat;
        const HeadFrame head{&f, 1.0f + 3.0f * pose.tip_hat, head_y - 5.2f - 2.0f * pose.tip_hat, std::cos(theta),
                             std::sin(theta)};
        draw_hat(m, o, role, PointMap::of(head), pal, night, glow, scale);
        disc(m, o, f, {3.0f, hy - 2.4f}, 5.0f * k, HAT_SHADE, CLEAR, 24);
    }

    // The near arm, and the revolver in its hand once it is drawn.
    const Vec2 hand = P.arm(j.shoulders[1], j.elbows[1], j.hands[1], sleeve, skin);
    if (pose.aim > 0.35f) {
        // The revolver needs a screen angle, and mirroring turns an angle into PI minus itself, so
        // a level aim to the left is PI.
        float gamma = facing > 0.0f ? pose.aim_angle : PI - pose.aim_angle;
        // The fall angle changes sign with the facing for the same reason: mirrored, PI - (aim +
        // fall) equals PI - aim - fall, which is gamma plus the fall angle times -1.
        if (pose.fall > 0.001f) gamma += fall_angle * facing;
        revolver(P, hand, gamma, pose.flash);
    }

    // The whole figure faded.
    if (opacity < 0.999f) tx::fade_tail(m, start, clamp01(opacity));
}

// --- hats -----------------------------------------------------------------------------------------

FlyingHatPoint FlyingHatPoint::at(float x, float y, float angle, float scale) {
    // The cosine and sine are stored alongside the angle, so a point whose angle is to change
    // should be made anew here; setting angle alone would leave c and s at the old direction.
    FlyingHatPoint p;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.scale = scale;
    p.c = std::cos(angle);
    p.s = std::sin(angle);
    return p;
}

// Hats are drawn in their own units, with the brim near y = 0 and the crown at negative y, and
// reach the screen only through point, so the caller decides how the hat is tilted and placed. The
// scale argument affects line widths and disc radii alone and should match the scale inside the
// mapping.
void draw_hat(Mesh& m, float o, Role role, PointMap point, const PersonPalette& palette, float night,
              float glow, float scale) {
    const auto at = [&point](Vec2 p) { return point(p.x, p.y); };
    const Rgba H = lit(palette.hat, night, glow);
    // Alpha multiplies the colour channels too, since the mesh colours are premultiplied.
    const auto hat = [&H](float k, float alpha = 1.0f) { return times(alpha, shade(k, H)); };
    const Lit L{night, glow};
    const float k = scale;
    switch (hat_of(role)) {
        case Hat::Sombrero: {
            fan(m, o, at, {0.0f, 0.8f},
                {Vec2{-21.0f, 2.0f}, {-12.0f, -0.5f}, {0.0f, -1.4f}, {12.0f, -0.5f}, {21.0f, 2.0f}, {12.0f, 2.6f},
                 {0.0f, 3.2f}, {-12.0f, 2.6f}},
                hat(1.12f), hat(0.78f));
            const Rgba trim = L(0.8f, 0.18f, 0.14f);
            line(m, o, at, {-20.0f, 2.0f}, {-12.0f, 2.7f}, 1.1f * k, trim);
            line(m, o, at, {12.0f, 2.7f}, {20.0f, 2.0f}, 1.1f * k, trim);
            fan(m, o, at, {0.0f, -6.0f},
                {Vec2{-6.5f, -0.5f}, {6.5f, -0.5f}, {4.0f, -9.0f}, {1.0f, -13.0f}, {-1.0f, -13.0f}, {-4.0f, -9.0f}},
                hat(1.15f), hat(0.8f));
            const Rgba band = L(0.78f, 0.16f, 0.14f);
            quad(m, o, at, {-6.3f, -1.2f}, {6.3f, -1.2f}, {5.6f, -3.6f}, {-5.6f, -3.6f}, band, shade(1.2f, band));
            const Rgba stud = L(0.96f, 0.82f, 0.38f);
            for (int i = 0; i < 5; ++i) disc(m, o, at, {-4.6f + 2.3f * static_cast<float>(i), -2.4f}, 0.6f * k, stud, stud, 6);
            break;
        }
        case Hat::Bowler:
            fan(m, o, at, {0.0f, -3.0f},
                {Vec2{-6.5f, 0.0f}, {-6.0f, -5.0f}, {-3.0f, -8.5f}, {3.0f, -8.5f}, {6.0f, -5.0f}, {6.5f, 0.0f}}, hat(1.3f),
                hat(0.7f));
            // The brim follows the dome so that it covers the dome's lower edge; the sombrero and
            // the cowboy hat go the other way and cover their crown's edge with a band.
            fan(m, o, at, {0.0f, 0.5f},
                {Vec2{-9.5f, 0.6f}, {-4.0f, -0.8f}, {4.0f, -0.8f}, {9.5f, 0.6f}, {4.0f, 1.8f}, {-4.0f, 1.8f}}, hat(1.1f),
                hat(0.7f));
            break;
        case Hat::TopHat:
            fan(m, o, at, {0.0f, -6.0f}, {Vec2{-5.6f, 0.4f}, {5.6f, 0.4f}, {5.0f, -14.0f}, {-5.0f, -14.0f}}, hat(1.5f),
                hat(0.8f));
            fan(m, o, at, {0.0f, 0.6f}, {Vec2{-9.5f, 0.6f}, {0.0f, -0.6f}, {9.5f, 0.6f}, {0.0f, 2.0f}}, hat(1.2f), hat(0.7f));
            line(m, o, at, {-5.4f, -2.4f}, {5.4f, -2.4f}, 2.2f * k, L(0.7f, 0.14f, 0.14f));
            // A sheen of white premultiplied at 0.25, which bypasses the scene's light.
            line(m, o, at, {-3.5f, -12.5f}, {-3.5f, -2.0f}, 0.8f * k, Rgba{0.25f, 0.25f, 0.25f, 0.25f});
            break;
        case Hat::FlatCrown:
            fan(m, o, at, {0.0f, 0.6f},
                {Vec2{-15.5f, 0.8f}, {-8.0f, -0.8f}, {8.0f, -0.8f}, {15.5f, 0.8f}, {8.0f, 2.0f}, {-8.0f, 2.0f}}, hat(1.2f),
                hat(0.7f));
            fan(m, o, at, {0.0f, -3.6f}, {Vec2{-6.4f, 0.0f}, {6.4f, 0.0f}, {6.0f, -7.4f}, {-6.0f, -7.4f}}, hat(1.4f),
                hat(0.8f));
            line(m, o, at, {-6.2f, -1.2f}, {6.2f, -1.2f}, 1.5f * k, L(0.62f, 0.58f, 0.5f));
            break;
        case Hat::Cowboy: {
            // Its brim longer and turned up in front.
            fan(m, o, at, {0.0f, 0.8f},
                {Vec2{-14.0f, -1.0f}, {-8.0f, 1.6f}, {0.0f, 2.4f}, {9.0f, 1.8f}, {15.0f, -1.8f}, {16.0f, -3.4f},
                 {9.0f, -0.2f}, {0.0f, 0.2f}, {-8.0f, -0.2f}},
                hat(1.12f), hat(0.72f));
            fan(m, o, at, {0.0f, -4.0f},
                {Vec2{-6.5f, 0.4f}, {6.5f, 0.4f}, {6.0f, -7.0f}, {3.0f, -9.5f}, {0.0f, -8.4f}, {-3.0f, -9.5f}, {-6.0f, -7.0f}},
                hat(1.18f), hat(0.8f));
            const Rgba band = role == Role::Sheriff ? L(0.3f, 0.2f, 0.12f) : L(0.24f, 0.2f, 0.18f);
            quad(m, o, at, {-6.4f, -0.4f}, {6.4f, -0.4f}, {6.3f, -2.4f}, {-6.3f, -2.4f}, band, shade(1.25f, band));
            line(m, o, at, {-2.5f, -8.6f}, {2.5f, -8.6f}, k, hat(0.7f, 0.8f));
            // The highlight is (1, 0.9, 0.7) premultiplied at 0.35, also unlit, so changing its
            // strength means scaling all four numbers.
            line(m, o, at, {-5.0f, -6.0f}, {-2.0f, -8.4f}, 0.8f * k, Rgba{0.35f, 0.315f, 0.245f, 0.35f});
            break;
        }
    }
}

}  // namespace dustmere
