// A townsperson face-on, the middle frame of a turn: standing straight, arms hanging, both eyes
// open, in the outfit and hat of its kind. It is symmetric but for the holster at the viewer's
// left hip and the kind's extras.
#include <array>

#include "worlds/dustmere/figure_kit.h"
#include "worlds/dustmere/figures.h"

namespace dustmere {

using namespace figure;

namespace {

// Figure units to DIPs: no facing, no lean; the front view only stands.
struct FrontFrame {
    // The point (x, y) is where figure (0, 0) lands, midway between the feet at ground level.
    // Heights are negative because y grows downward: at scale 2 the torso centre (0, -38) lands 76
    // above y.
    float x, y, scale;
    Vec2 operator()(Vec2 p) const { return {x + p.x * scale, y + p.y * scale}; }
};

// Face-on the stubble reads a little lighter than in profile; by role.
constexpr std::array<float, 10> STUBBLE = {0.1f, 0.35f, 0.35f, 0.35f, 0.1f, 0.1f, 0.35f, 0.0f, 0.1f, 0.1f};

// The patch colour is used as it stands, without lit(), so night and glow do not change it.
constexpr Rgba PATCH{0.05f, 0.04f, 0.04f, 1.0f};

// This bundles the arguments the helpers below share. Both m and f are references, so the mesh and
// the frame must outlive it, and since it is filled by position, the field order must match the
// initialiser in draw_person_front.
struct Front {
    Mesh& m;
    float o;
    const FrontFrame& f;
    float night, glow;
    Rgba L(float r, float g, float b) const { return lit(r, g, b, night, glow); }
};

// Face-on the poncho, the suspenders and the waistcoat show the shirt's sleeves.
Rgba front_sleeve(Outfit outfit, Rgba outer, Rgba shirt) {
    switch (outfit) {
    case Outfit::Poncho:
    case Outfit::Suspenders:
    case Outfit::Waistcoat: return shirt;
    case Outfit::LongCoat:
    case Outfit::Vest:
    case Outfit::Plain: return outer;
    }
    // Reached only by a value outside the listed outfits, since each case above returns. It keeps
    // the function from running off its end.
    return outer;
}

// The body and its outfit; the sheriff's coat carries the badge.
void draw_front_outfit(const Front& F, Outfit outfit, Role role, Rgba outer, Rgba shirt) {
    Mesh& m = F.m;
    const float o = F.o;
    const FrontFrame& f = F.f;
    // Positions are scaled by the frame f, but line widths and disc radii bypass it, so they are
    // multiplied by k where they are passed.
    const float k = f.scale;
    const Vec2 c38{0.0f, -38.0f};
    // Gives a centre and a rim colour from one base, lighter in the middle and darker at the
    // outline, which rounds the flat shape.
    const auto torso = [&](Rgba c) { return std::array<Rgba, 2>{shade(1.15f, c), shade(0.72f, c)}; };
    const auto shirt_front = [&] {
        const auto [tc, tr] = torso(shirt);
        fan(m, o, f, c38, {Vec2{-9.0f, -53.0f}, {9.0f, -53.0f}, {7.5f, -40.0f}, {6.5f, -30.0f}, {-6.5f, -30.0f}, {-7.5f, -40.0f}},
            tc, tr);
    };
    const auto suspenders = [&] {
        line(m, o, f, {-3.2f, -52.0f}, {-3.0f, -33.0f}, 1.2f * k, at_alpha(outer, 0.9f));
        line(m, o, f, {3.2f, -52.0f}, {3.0f, -33.0f}, 1.2f * k, at_alpha(outer, 0.9f));
    };
    switch (outfit) {
    case Outfit::LongCoat: {
        const auto [tc, tr] = torso(outer);
        // The coat hangs to -18, well below the belt line at -33. The belt is drawn later by the
        // caller and so lies across it.
        fan(m, o, f, c38, {Vec2{-9.0f, -53.0f}, {9.0f, -53.0f}, {9.5f, -40.0f}, {9.5f, -18.0f}, {-9.5f, -18.0f}, {-9.5f, -40.0f}},
            tc, tr);
        line(m, o, f, {0.0f, -52.0f}, {0.0f, -18.0f}, k, at_alpha(shade(0.5f, outer), 0.9f));
        if (role == Role::Sheriff) {
            // The badge: ten rim points clockwise from straight up, tips at 3.3, notches at 1.5.
            std::array<Vec2, 10> rim;
            for (int i = 0; i < 10; ++i) {
                // Steps are 36 degrees from -90, which is up because y grows downward. Point 0 is
                // the tip (4.5, -49.3); point 1, at -54 degrees with radius 1.5, is the notch near
                // (5.4, -47.2).
                const float a = -HALF_PI + TWO_PI * static_cast<float>(i) / 10.0f, r = i % 2 == 0 ? 3.3f : 1.5f;
                rim[static_cast<std::size_t>(i)] = {4.5f + r * std::cos(a), -46.0f + r * std::sin(a)};
            }
            fan(m, o, f, {4.5f, -46.0f}, rim, F.L(1.0f, 0.92f, 0.55f), F.L(0.86f, 0.66f, 0.2f));
        } else {
            line(m, o, f, {-6.0f, -52.0f}, {7.0f, -33.0f}, 1.8f * k, F.L(0.24f, 0.15f, 0.09f));
        }
        break;
    }
    case Outfit::Vest: {
        shirt_front();
        // The waist panel is narrower than the shirt at the shoulders, 8 against 9, so it must
        // come after the shirt and leaves a strip of it showing at the sides.
        fan(m, o, f, {0.0f, -43.0f}, {Vec2{-8.0f, -52.0f}, {8.0f, -52.0f}, {6.8f, -34.0f}, {-6.8f, -34.0f}}, shade(1.2f, outer),
            shade(0.7f, outer));
        const Rgba button = F.L(0.75f, 0.72f, 0.6f);
        // Four buttons run down the middle 3.6 apart, at -48, -44.4, -40.8 and -37.2.
        for (int i = 0; i < 4; ++i) disc(m, o, f, {0.0f, -48.0f + 3.6f * static_cast<float>(i)}, 0.6f * k, button, button);
        break;
    }
    case Outfit::Poncho: {
        const auto [tc, tr] = torso(outer);
        // The arms are already in the mesh when this is added. At hand height, -29, the cloth is
        // about 13.9 wide to each side and the hands reach 11.5 + 2.3 = 13.8, so it hangs over
        // them and the sleeve shows mainly at the shoulder.
        fan(m, o, f, c38,
            {Vec2{-8.0f, -53.0f}, {8.0f, -53.0f}, {13.0f, -40.0f}, {14.5f, -22.0f}, {-14.5f, -22.0f}, {-13.0f, -40.0f}}, tc, tr);
        // The three stripes lengthen downward, 12, 13 and 14 to each side, to follow the widening
        // cloth. The crossed straps come after them and lie on top.
        line(m, o, f, {-12.0f, -44.0f}, {12.0f, -44.0f}, 1.8f * k, at_alpha(F.L(0.92f, 0.8f, 0.3f), 0.95f));
        line(m, o, f, {-13.0f, -36.5f}, {13.0f, -36.5f}, 1.8f * k, at_alpha(F.L(0.2f, 0.44f, 0.34f), 0.95f));
        line(m, o, f, {-14.0f, -29.0f}, {14.0f, -29.0f}, 1.8f * k, at_alpha(F.L(0.88f, 0.88f, 0.8f), 0.95f));
        const Rgba strap = F.L(0.3f, 0.18f, 0.1f);
        line(m, o, f, {-6.0f, -52.0f}, {7.0f, -33.0f}, 1.8f * k, strap);
        line(m, o, f, {6.0f, -52.0f}, {-7.0f, -33.0f}, 1.8f * k, strap);
        break;
    }
    // These three share one body. They differ elsewhere: Plain takes its sleeves from the outer
    // colour in front_sleeve, and Suspenders goes without a moustache in draw_front_mouth.
    case Outfit::Suspenders:
    case Outfit::Waistcoat:
    case Outfit::Plain:
        shirt_front();
        suspenders();
        break;
    }
}

// The nose, then the vest's bandana, or the moustache (not under suspenders) and the mouth.
void draw_front_mouth(const Front& F, Outfit outfit, Rgba skin, Rgba hair) {
    Mesh& m = F.m;
    const float o = F.o;
    const FrontFrame& f = F.f;
    const float k = f.scale;
    line(m, o, f, {0.0f, -62.0f}, {0.3f, -58.6f}, 0.8f * k, at_alpha(shade(0.6f, skin), 0.8f));
    if (outfit == Outfit::Vest) {
        const Rgba bandana = F.L(0.68f, 0.14f, 0.12f);
        fan(m, o, f, {0.0f, -57.4f}, {Vec2{-5.2f, -60.2f}, {5.2f, -60.2f}, {3.2f, -55.0f}, {0.0f, -53.4f}, {-3.2f, -55.0f}},
            shade(1.15f, bandana), shade(0.7f, bandana));
        // The bandana covers the lower face from -60.2 down to -53.4, so the moustache and mouth
        // are skipped. The marks of the role are a separate call and still follow.
        return;
    }
    if (outfit != Outfit::Suspenders) {
        // Under a long coat the moustache takes the factor 1.2 on the hair colour instead of 0.9,
        // so it stands out lighter.
        const Rgba h = shade(outfit == Outfit::LongCoat ? 1.2f : 0.9f, hair);
        fan(m, o, f, {0.0f, -58.4f},
            {Vec2{-4.2f, -58.8f}, {0.0f, -59.4f}, {4.2f, -58.8f}, {3.4f, -57.2f}, {0.0f, -58.0f}, {-3.4f, -57.2f}}, h,
            shade(0.7f, h));
    }
    // The mouth at -56.2 sits just below the moustache, whose lowest points are at -57.2. Its
    // colour takes neither night nor glow.
    line(m, o, f, {-1.6f, -56.2f}, {1.6f, -56.2f}, 0.6f * k, at_alpha(rgb(0.35f, 0.16f, 0.12f), 0.9f));
}

// What sets a role apart, face-on.
void draw_front_marks(const Front& F, Role role, Rgba hair) {
    Mesh& m = F.m;
    const float o = F.o;
    const FrontFrame& f = F.f;
    const float k = f.scale;
    switch (role) {
    case Role::Gambler: {
        line(m, o, f, {0.6f, -56.2f}, {2.4f, -56.4f}, 1.4f * k, F.L(0.7f, 0.52f, 0.3f));
        // The ember skips F.L, so it stays equally bright by night, while the stub it sits on is
        // lit like the rest of the figure.
        const Rgba ember = at_alpha(rgb(1.0f, 0.5f, 0.15f), 0.95f);
        disc(m, o, f, {2.4f, -56.4f}, 0.9f * k, ember, ember);
        const Rgba bow = F.L(0.75f, 0.1f, 0.12f);
        disc(m, o, f, {0.0f, -52.5f}, 2.0f * k, bow, bow);
        break;
    }
    case Role::OneEye: {
        // push_ellipse takes placed coordinates, hence the explicit call of f. The centre is that
        // of the eye on the viewer's left, and radii of 2.3 by 2.0 cover its 1.7 by 1.2, provided
        // the eyes have been drawn before.
        const Vec2 e = f({-2.6f, -62.5f});
        tx::push_ellipse(m, o, e.x, e.y, 2.3f * k, 2.0f * k, 0.0f, PATCH, 10);
        line(m, o, f, {-5.4f, -65.5f}, {5.4f, -66.5f}, 0.7f * k, PATCH);
        ribbon(m, o, f, {-3.0f, -53.0f}, {3.0f, -53.0f}, 4.6f * k, 4.6f * k, F.L(0.7f, 0.14f, 0.12f), F.L(0.7f, 0.14f, 0.12f),
               F.L(0.45f, 0.08f, 0.08f), F.L(0.45f, 0.08f, 0.08f));
        break;
    }
    case Role::Kid: {
        const Rgba freckle = at_alpha(F.L(0.62f, 0.34f, 0.22f), 0.8f);
        // The freckles are two to a cheek and deliberately uneven: -3.4 and -2.2 on one side, 3.2
        // and 2.0 on the other.
        for (const Vec2 p : {Vec2{-3.4f, -60.4f}, Vec2{-2.2f, -59.4f}, Vec2{3.2f, -60.2f}, Vec2{2.0f, -59.2f}})
            disc(m, o, f, p, 0.45f * k, freckle, freckle);
        ribbon(m, o, f, {-3.0f, -53.0f}, {3.0f, -53.0f}, 4.4f * k, 4.4f * k, F.L(0.2f, 0.42f, 0.66f), F.L(0.2f, 0.42f, 0.66f),
               F.L(0.12f, 0.28f, 0.5f), F.L(0.12f, 0.28f, 0.5f));
        break;
    }
    case Role::Prospector:
        // The beard reaches from -59.5 to -45 in the hair colour. It covers the mouth at -56.2
        // because the marks are drawn after draw_front_mouth.
        fan(m, o, f, {0.0f, -53.0f},
            {Vec2{-5.0f, -59.5f}, {5.0f, -59.5f}, {5.6f, -53.0f}, {2.5f, -45.0f}, {-2.5f, -45.0f}, {-5.6f, -53.0f}},
            shade(1.3f, hair), shade(0.75f, hair));
        break;
    // These roles add nothing here. They are listed instead of caught by a default, so a compiler
    // that checks switches can point out a newly added role.
    case Role::Sheriff:
    case Role::Outlaw:
    case Role::Vaquero:
    case Role::Rancher:
    case Role::Barkeep:
    case Role::Stranger: break;
    }
}

// The hat seen from the front, in its colour H.
void draw_front_hat(const Front& F, Role role, Rgba H) {
    Mesh& m = F.m;
    const float o = F.o;
    const FrontFrame& f = F.f;
    const float k = f.scale;
    switch (hat_of(role)) {
    case Hat::Sombrero:
        // The sombrero, flat crown and cowboy hats are built brim first, then crown, then band,
        // each part overlapping the foot of the one before. This brim is the widest, 21 to each
        // side against 15.5 and 15.
        fan(m, o, f, {0.0f, -66.7f},
            {Vec2{-21.0f, -65.7f}, {-10.0f, -68.7f}, {10.0f, -68.7f}, {21.0f, -65.7f}, {10.0f, -64.6f}, {-10.0f, -64.6f}},
            shade(1.12f, H), shade(0.75f, H));
        fan(m, o, f, {0.0f, -73.2f}, {Vec2{-6.0f, -67.2f}, {6.0f, -67.2f}, {3.5f, -76.2f}, {0.0f, -80.2f}, {-3.5f, -76.2f}},
            shade(1.15f, H), shade(0.8f, H));
        line(m, o, f, {-5.6f, -68.4f}, {5.6f, -68.4f}, 2.0f * k, F.L(0.78f, 0.16f, 0.14f));
        break;
    case Hat::Bowler:
        fan(m, o, f, {0.0f, -70.2f},
            {Vec2{-6.0f, -66.7f}, {-5.6f, -71.7f}, {-2.8f, -75.2f}, {2.8f, -75.2f}, {5.6f, -71.7f}, {6.0f, -66.7f}},
            shade(1.3f, H), shade(0.7f, H));
        // The brim is one thick line laid over the crown's foot. Spanning -67.5 to -65.3, it hides
        // the crown's lower edge at -66.7; the top hat does the same.
        line(m, o, f, {-9.0f, -66.4f}, {9.0f, -66.4f}, 2.2f * k, shade(0.9f, H));
        break;
    case Hat::TopHat:
        fan(m, o, f, {0.0f, -73.2f}, {Vec2{-5.4f, -66.8f}, {5.4f, -66.8f}, {4.9f, -81.2f}, {-4.9f, -81.2f}}, shade(1.5f, H),
            shade(0.8f, H));
        line(m, o, f, {-9.5f, -66.4f}, {9.5f, -66.4f}, 2.0f * k, shade(1.2f, H));
        line(m, o, f, {-5.2f, -69.6f}, {5.2f, -69.6f}, 2.2f * k, F.L(0.7f, 0.14f, 0.14f));
        break;
    case Hat::FlatCrown:
        fan(m, o, f, {0.0f, -66.4f},
            {Vec2{-15.5f, -66.0f}, {-8.0f, -67.8f}, {8.0f, -67.8f}, {15.5f, -66.0f}, {8.0f, -65.0f}, {-8.0f, -65.0f}},
            shade(1.2f, H), shade(0.7f, H));
        fan(m, o, f, {0.0f, -70.8f}, {Vec2{-6.2f, -67.2f}, {6.2f, -67.2f}, {5.8f, -74.6f}, {-5.8f, -74.6f}}, shade(1.4f, H),
            shade(0.8f, H));
        line(m, o, f, {-6.0f, -68.4f}, {6.0f, -68.4f}, 1.5f * k, F.L(0.62f, 0.58f, 0.5f));
        break;
    case Hat::Cowboy: {
        fan(m, o, f, {0.0f, -66.4f},
            {Vec2{-15.0f, -66.2f}, {-8.0f, -67.6f}, {8.0f, -67.6f}, {15.0f, -66.2f}, {8.0f, -65.0f}, {-8.0f, -65.0f}},
            shade(1.12f, H), shade(0.72f, H));
        // The two peaks at -76.6 with the dip to -75.4 between them make the crease. A fan can
        // draw this notch because its centre at -71.2 has a straight view to each outline point.
        fan(m, o, f, {0.0f, -71.2f},
            {Vec2{-6.2f, -67.2f}, {6.2f, -67.2f}, {5.8f, -74.2f}, {2.8f, -76.6f}, {0.0f, -75.4f}, {-2.8f, -76.6f},
             {-5.8f, -74.2f}},
            shade(1.18f, H), shade(0.8f, H));
        const Rgba band = role == Role::Sheriff ? F.L(0.3f, 0.2f, 0.12f) : F.L(0.24f, 0.2f, 0.18f);
        line(m, o, f, {-6.0f, -68.2f}, {6.0f, -68.2f}, 2.0f * k, shade(1.2f, band));
        break;
    }
    }
}

}  // namespace

// Parts are appended from back to front, so the order of the calls decides what covers what. Of
// the pose only blink and hat_on are read here; the outfit, hat and colours come from the role.
void draw_person_front(Mesh& m, float o, float x, float y, float scale, const PersonPose& pose, Role role,
                       float night, float glow, float opacity) {
    // Must be taken before the first part is added: it marks where this figure begins, so the fade
    // at the end leaves earlier contents of the mesh alone.
    const std::size_t start = m.size();
    const PersonPalette& pal = person_palette(role);
    const Outfit outfit = outfit_of(role);
    const auto L = [night, glow](float r, float g, float b) { return lit(r, g, b, night, glow); };
    const Rgba skin = lit(pal.skin, night, glow), shirt = lit(pal.shirt, night, glow), outer = lit(pal.outer, night, glow),
               trousers = lit(pal.trousers, night, glow), boots = lit(pal.boots, night, glow),
               hair = lit(PERSON_HAIR[role_index(role)], night, glow);
    const Rgba sleeve = front_sleeve(outfit, outer, shirt);
    const FrontFrame f{x, y, scale};
    const Front F{m, o, f, night, glow};
    const float k = scale;

    // Legs with their boots, arms with their hands, the viewer's left first.
    for (const float s : {-1.0f, 1.0f}) {
        const Rgba a = shade(1.1f, trousers), b = shade(0.7f, trousers);
        ribbon<FrontFrame, 3>(m, o, f, {Vec2{3.0f * s, -31.0f}, {3.8f * s, -16.0f}, {4.4f * s, -5.0f}},
                              {7.8f * k, 6.2f * k, 5.2f * k}, {a, a, a}, {b, b, b});
        const Vec2 c{4.4f * s, -4.0f};
        // The sole is 4 below the centre, at -4 + 4 = 0, which puts the figure's feet on the y
        // passed in.
        fan(m, o, f, c,
            {c + Vec2{-3.0f, -5.0f}, c + Vec2{3.0f, -5.0f}, c + Vec2{3.6f, 3.0f}, c + Vec2{4.4f * s, 4.0f},
             c + Vec2{-4.0f * s, 4.0f}, c + Vec2{-3.6f, 3.0f}},
            shade(1.3f, boots), shade(0.7f, boots));
    }
    for (const float s : {-1.0f, 1.0f}) {
        const Rgba a = shade(1.1f, sleeve), b = shade(0.7f, sleeve);
        ribbon<FrontFrame, 3>(m, o, f, {Vec2{8.5f * s, -50.0f}, {11.0f * s, -40.0f}, {11.5f * s, -29.0f}},
                              {5.6f * k, 4.8f * k, 4.0f * k}, {a, a, a}, {b, b, b});
        // The hand shares its centre with the sleeve's end, and its radius of 2.3 is a little more
        // than half the cuff's width of 4, so it closes the cuff.
        disc(m, o, f, {11.5f * s, -29.0f}, 2.3f * k, skin, skin);
    }

    // The body and its outfit.
    draw_front_outfit(F, outfit, role, outer, shirt);

    // Belt, buckle, the holster at the viewer's left hip with the grip above it.
    line(m, o, f, {-7.0f, -33.0f}, {7.0f, -33.0f}, 2.4f * k, L(0.26f, 0.15f, 0.08f));
    quad(m, o, f, {-1.8f, -34.5f}, {1.8f, -34.5f}, {1.8f, -31.5f}, {-1.8f, -31.5f}, L(0.95f, 0.8f, 0.35f), L(0.8f, 0.62f, 0.22f));
    fan(m, o, f, {-6.5f, -28.0f}, {Vec2{-8.5f, -33.0f}, {-4.5f, -33.0f}, {-5.0f, -22.0f}, {-8.0f, -22.0f}}, L(0.44f, 0.26f, 0.13f),
        L(0.28f, 0.15f, 0.07f));
    quad(m, o, f, {-7.8f, -34.0f}, {-5.2f, -34.0f}, {-5.0f, -38.0f}, {-7.6f, -38.0f}, L(0.5f, 0.3f, 0.14f), L(0.3f, 0.17f, 0.08f));

    // Neck, ears, head, hair at the temples, stubble.
    ribbon(m, o, f, {0.0f, -52.0f}, {0.0f, -57.0f}, 6.0f * k, 5.4f * k, shade(0.85f, skin), shade(0.85f, skin),
           shade(0.7f, skin), shade(0.7f, skin));
    // The ears come before the head, whose side at 5.6 then covers their inner half and leaves
    // them showing out to 7.5.
    disc(m, o, f, {-5.8f, -61.0f}, 1.7f * k, shade(0.85f, skin), shade(0.85f, skin));
    disc(m, o, f, {5.8f, -61.0f}, 1.7f * k, shade(0.85f, skin), shade(0.85f, skin));
    fan(m, o, f, {0.0f, -61.5f},
        {Vec2{-5.0f, -67.0f}, {0.0f, -69.0f}, {5.0f, -67.0f}, {5.6f, -62.0f}, {5.0f, -58.0f}, {3.0f, -55.0f}, {0.0f, -54.2f},
         {-3.0f, -55.0f}, {-5.0f, -58.0f}, {-5.6f, -62.0f}},
        shade(1.12f, skin), shade(0.75f, skin));
    line(m, o, f, {-5.2f, -66.0f}, {-5.0f, -60.0f}, 1.6f * k, hair);
    line(m, o, f, {5.2f, -66.0f}, {5.0f, -60.0f}, 1.6f * k, hair);
    // The stubble fades from the mouth outward to nothing. STUBBLE is indexed by role_index, so
    // its ten entries must keep the order of the roles and grow with them; an entry of 0 gives a
    // bare chin.
    fan(m, o, f, {0.0f, -57.0f}, {Vec2{-4.5f, -59.5f}, {4.5f, -59.5f}, {3.0f, -55.0f}, {0.0f, -54.2f}, {-3.0f, -55.0f}},
        at_alpha(rgb(0.08f, 0.06f, 0.05f), STUBBLE[role_index(role)]), CLEAR);

    // The eyes, each with its brow; both brows rise toward the viewer's right.
    for (const float s : {-1.0f, 1.0f}) {
        if (!pose.blink) {
            const Vec2 e = f({2.6f * s, -62.5f});
            tx::push_ellipse(m, o, e.x, e.y, 1.7f * k, 1.2f * k, 0.0f, Rgba{0.96f, 0.94f, 0.88f, 1.0f}, 10);
            dot(m, o, e.x, e.y, 0.75f * k, Rgba{0.08f, 0.05f, 0.03f, 1.0f});
        } else {
            line(m, o, f, {s < 0.0f ? -4.0f : 1.2f, -62.5f}, {s < 0.0f ? -1.2f : 4.0f, -62.5f}, 0.7f * k,
                 Rgba{0.1f, 0.06f, 0.05f, 1.0f});
        }
        // The ends are written out for both sides instead of multiplied by s, because mirroring
        // would make one brow fall where the other rises.
        line(m, o, f, {s < 0.0f ? -4.6f : 0.6f, -63.6f}, {s < 0.0f ? -0.6f : 4.6f, -64.7f}, 0.9f * k, shade(0.9f, hair));
    }

    // The nose and mouth, the marks of the role.
    draw_front_mouth(F, outfit, skin, hair);
    // This has to follow the eyes and the mouth, as the patch and the beard are meant to cover
    // them, and precede the hat, whose brim lies over the patch's strap.
    draw_front_marks(F, role, hair);

    // The hat and its shadow on the face.
    if (pose.hat_on) {
        draw_front_hat(F, role, lit(pal.hat, night, glow));
        // Added after the hat, the shadow also darkens the brim a little. It fades out 5.5 units
        // from its centre, at about -58.9, just below the eyes.
        disc(m, o, f, {0.0f, -64.4f}, 5.5f * k, Rgba{0.026f, 0.0156f, 0.0104f, 0.26f}, CLEAR, 24);
    }

    // The whole figure faded.
    if (opacity < 0.999f) tx::fade_tail(m, start, clamp01(opacity));
}

}  // namespace dustmere
