// The lawn's wildlife: butterflies, bees, ladybirds, grasshoppers and birds, one record each.
#include <algorithm>
#include <cmath>

#include "worlds/verdel/draw.h"

namespace verdel {
namespace {

// Offsets relative to the critter's point, x mirrored by the facing unless asked not to.
struct Frame {
    // Borrowed, not owned: the second, lifted frame that bird builds appends to this same mesh.
    tx::Mesh& m;
    float x, y, d;
    // With x = 100 an offset of 3.2 lands at 103.2 for d = 1 and at 96.8 for d = -1; a d in
    // between narrows the figure.
    float px(float dx) const { return x + d * dx; }
    float py(float dy) const { return y + dy; }
    // Only the centre is mirrored. The angle goes through unchanged, so a caller whose tilt must
    // follow the facing multiplies it by d first, as the bee and the bird do.
    void ellipse(float dx, float dy, float rx, float ry, float angle, tx::Rgba c, int n) const {
        verdel::ellipse(m, px(dx), py(dy), rx, ry, angle, c, n);
    }
    void fan(float dx, float dy, float r, tx::Rgba c, int n) const { verdel::fan(m, px(dx), py(dy), r, c, n); }
    void bar(float ax, float ay, float bx, float by, float w, tx::Rgba c) const {
        band(m, px(ax), py(ay), px(bx), py(by), w, c);
    }
    // A negative d also reverses the winding order of the three corners.
    void tri(float ax, float ay, float bx, float by, float cx, float cy, tx::Rgba c) const {
        verdel::tri(m, px(ax), py(ay), px(bx), py(by), px(cx), py(cy), c);
    }
};

// An insect's colour at night: the day value plus n times its own offset.
tx::Rgba offset_night(Colour day, Colour offset, float n) {
    // At n = 0 this is the day colour, at n = 1 the full offset is in: a red of 0.98 with an
    // offset of -0.411 ends at 0.569. The channels are not clamped here, and the offset's own
    // alpha is ignored.
    return premul(Colour{day.r + n * offset.r, day.g + n * offset.g, day.b + n * offset.b, day.a});
}

constexpr Colour DARK{0.12f, 0.1f, 0.1f};

// A ladybird or a bird in these states is drawn sitting, its wings folded (a falling ladybird too).
bool wings_folded(CritterState s) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a state is added. A value outside the enum reaches the last return and counts as
    // wings spread.
    switch (s) {
        case CritterState::Resting:
        case CritterState::Crawling:
        case CritterState::Airborne: return true;
        case CritterState::Flying:
        case CritterState::Leaving:
        case CritterState::Swooping: return false;
    }
    return false;
}

void butterfly(const Frame& f, const Critter& c, float n) {
    struct Look {
        Colour wing, spot, night;
    };
    // The third colour of a row is an offset for offset_night, hence its negative channels. It
    // applies to the wings alone; the spots go through night_remap.
    static constexpr Look LOOKS[4] = {
        {{0.98f, 0.55f, 0.12f}, {0.25f, 0.12f, 0.05f}, {-0.411f, -0.171f, 0.0744f}},
        {{0.35f, 0.58f, 0.98f}, {0.15f, 0.25f, 0.55f}, {-0.1275f, -0.1836f, -0.2524f}},
        {{0.98f, 0.88f, 0.3f}, {0.85f, 0.55f, 0.1f}, {-0.411f, -0.3096f, 0.006f}},
        {{0.97f, 0.97f, 0.95f}, {0.55f, 0.55f, 0.6f}, {-0.4065f, -0.3474f, -0.241f}}};
    // An index past the table takes the last row instead of reading beyond it.
    const Look& look = LOOKS[std::min<std::size_t>(static_cast<std::size_t>(c.wings), 3)];
    const tx::Rgba wing = offset_night(look.wing, look.night, n);
    const tx::Rgba spot = premul(night_remap(look.spot, n));
    // A resting butterfly opens and closes slowly between 0.35 and 1. Otherwise the absolute sine
    // runs between 0.15 and 1 and closes the wings twice in each turn of the phase; neither form
    // reaches 0, so the wings keep some width.
    const float open = c.state == CritterState::Resting ? (0.5f * std::sin(c.phase) + 0.5f) * 0.65f + 0.35f
                                    : std::fabs(std::sin(c.phase)) * 0.85f + 0.15f;
    for (const float s : {-1.0f, 1.0f}) {
        // The centre moves out as the radius grows, so the wing stays attached: before the tilt
        // its inner edge is at (3.6 open + 1.0) - (3.6 open + 0.6) = 0.4 from the body's axis at
        // any opening.
        f.ellipse(s * (3.6f * open + 1.0f), -2.2f, 3.6f * open + 0.6f, 3.4f, 0.25f * s, wing, 10);
        f.ellipse(s * (2.6f * open + 0.8f), 2.0f, 2.6f * open + 0.5f, 2.4f, -0.3f * s, wing, 8);
        f.fan(s * (3.6f * open + 1.0f), -2.6f, 0.9f * open + 0.2f, spot, 6);
    }
    const tx::Rgba dark = premul(night_remap(DARK, n));
    f.bar(0.0f, -3.6f, 0.0f, 3.2f, 1.2f, dark);
    f.bar(0.0f, -3.4f, -1.8f, -6.4f, 0.5f, dark);
    f.bar(0.0f, -3.4f, 1.8f, -6.4f, 0.5f, dark);
}

void bee(const Frame& f, const Critter& c, float n) {
    const float d = f.d;
    // Night only thins the wings: their alpha goes from 0.55 at n = 0 to 0.275 at n = 1, with no
    // change of hue.
    const tx::Rgba wing = premul({0.92f, 0.96f, 1.0f}, tx::clamp01((1.0f - 0.5f * n) * 0.55f));
    const float beat = std::sin(3.0f * c.phase);
    // The two wings take the beat with opposite signs, so one rises while the other falls.
    f.ellipse(-0.8f, -2.4f - beat, 1.4f, 2.6f, -0.4f * d, wing, 8);
    f.ellipse(0.6f, -2.6f + beat, 1.2f, 2.4f, 0.3f * d, wing, 8);
    f.ellipse(0.0f, 0.0f, 3.3f, 2.3f, 0.12f * d, offset_night({0.98f, 0.78f, 0.15f}, {-0.411f, -0.2676f, 0.063f}, n),
              12);
    const tx::Rgba dark = premul(night_remap(DARK, n));
    // The stripes keep their offsets whichever way the bee faces.
    band(f.m, f.x - 1.1f, f.y - 2.2f, f.x - 0.6f, f.y + 2.2f, 1.0f, dark);
    band(f.m, f.x + 0.8f, f.y - 2.2f, f.x + 1.3f, f.y + 2.2f, 1.0f, dark);
    f.fan(3.2f, -0.2f, 1.5f, dark, 10);
    f.tri(-3.2f, -0.5f, -3.2f, 0.5f, -4.6f, 0.0f, dark);
}

void ladybird(const Frame& f, const Critter& c, float n) {
    const float d = f.d;
    const tx::Rgba dark = premul(night_remap(DARK, n));
    // With y growing downward and a vertical radius of 2.2, the shell ends at -2.4 + 2.2 = -0.2,
    // just above the critter's point.
    const float cx = 0.0f, cy = -2.4f;  // the shell's centre
    if (wings_folded(c.state)) {
        for (int k = 0; k < 3; ++k) {
            const float lx = -1.2f + 1.2f * static_cast<float>(k);
            // The foot swings by up to 0.8 while the top stays put. The tops at -1.2 lie inside
            // the shell, which is drawn later and hides them.
            band(f.m, f.x + lx, f.y - 1.2f, f.x + lx + 0.8f * std::sin(c.phase), f.y + 0.2f, 0.4f, dark);
        }
    } else {
        const tx::Rgba wing = premul({0.9f, 0.95f, 1.0f}, 0.5f);
        const float beat = 1.5f * std::sin(2.0f * c.phase);
        f.ellipse(cx - 2.0f, cy - 2.5f - beat, 1.4f, 2.8f, -0.6f * d, wing, 8);
        f.ellipse(cx - 0.5f, cy - 3.0f + beat, 1.4f, 2.8f, -0.3f * d, wing, 8);
    }
    f.ellipse(cx, cy, 2.7f, 2.2f, 0.0f, offset_night({0.86f, 0.12f, 0.08f}, {-0.357f, 0.0096f, 0.0896f}, n), 12);
    f.fan(cx + 2.5f, cy + 0.4f, 1.25f, dark, 6);
    f.bar(cx, cy - 2.1f, cx, cy + 1.6f, 0.35f, dark);
    // The spots keep their offsets whichever way it faces.
    const float spots[4][2] = {{-1.3f, -0.8f}, {1.2f, -0.7f}, {-1.0f, 0.9f}, {1.0f, 0.9f}};
    for (const auto& s : spots) fan(f.m, f.x + s[0], f.y + cy + s[1], 0.5f, dark, 6);
    // The highlight is premultiplied white, so all four channels are equal: 0.5 by day, 0.2 at n =
    // 1. The lower bound keeps a larger n from making it negative.
    const float white = std::max(0.5f - 0.3f * n, 0.0f);
    f.fan(cx - 0.9f, cy - 1.2f, 0.55f, tx::Rgba{white, white, white, white}, 6);
}

void grasshopper(const Frame& f, const Critter& c, float n) {
    const tx::Rgba body = offset_night({0.45f, 0.7f, 0.2f}, {-0.1725f, -0.234f, 0.044f}, n);
    const tx::Rgba legs = offset_night({0.3f, 0.52f, 0.14f}, {-0.105f, -0.1584f, 0.0668f}, n);
    const bool jumping = c.state == CritterState::Airborne || c.state == CritterState::Leaving;
    // The hind leg is two bars, hip to knee (jx, jy) and knee to foot (kx, ky). Sitting, the knee
    // stands above the body with the foot at the critter's height; in a jump the leg stretches out
    // behind.
    const float jx = jumping ? -6.5f : -1.5f, jy = jumping ? -0.7f : -5.8f;
    const float kx = jumping ? -10.0f : -5.5f, ky = jumping ? 0.8f : 0.0f;
    f.bar(-0.5f, -2.2f, jx, jy, 1.4f, legs);
    f.bar(jx, jy, kx, ky, 0.7f, legs);
    // The body tilts with the vertical speed: vy = 200 gives 0.5 rad, and from 240 on the limit of
    // 0.6 holds. The facing is multiplied in because Frame::ellipse does not mirror angles. Head
    // and legs do not turn along.
    const float turn = jumping ? tx::clampf(c.vy / 400.0f, -0.6f, 0.6f) * f.d : 0.0f;
    f.ellipse(0.0f, -2.2f, 4.6f, 1.6f, turn, body, 10);
    f.fan(4.4f, -3.1f, 1.6f, body, 10);
    f.fan(5.0f, -3.4f, 0.45f, premul(night_remap(DARK, n)), 6);
    f.bar(5.3f, -4.0f, 9.0f, -7.2f, 0.35f, legs);
    f.bar(2.0f, -1.2f, 2.8f, 0.2f, 0.5f, legs);
}

void bird(const Frame& base, const Critter& c, float n) {
    struct Feathers {
        Colour body, breast, head, wing, beak;
    };
    // By Plumage.
    static constexpr Feathers FEATHERS[PLUMAGE_COUNT] = {
        {{0.55f, 0.4f, 0.28f}, {0.86f, 0.78f, 0.65f}, {0.45f, 0.33f, 0.24f}, {0.4f, 0.28f, 0.18f}, {0.95f, 0.7f, 0.25f}},
        {{0.45f, 0.4f, 0.35f}, {0.95f, 0.45f, 0.16f}, {0.45f, 0.4f, 0.35f}, {0.36f, 0.32f, 0.28f}, {0.95f, 0.7f, 0.25f}},
        {{0.4f, 0.62f, 0.42f}, {0.98f, 0.88f, 0.3f}, {0.2f, 0.45f, 0.92f}, {0.25f, 0.45f, 0.85f}, {0.25f, 0.22f, 0.2f}},
        {{0.86f, 0.12f, 0.12f}, {0.92f, 0.22f, 0.18f}, {0.9f, 0.12f, 0.12f}, {0.7f, 0.08f, 0.1f}, {0.98f, 0.55f, 0.2f}},
        {{0.25f, 0.48f, 0.9f}, {0.94f, 0.95f, 0.97f}, {0.3f, 0.52f, 0.92f}, {0.15f, 0.32f, 0.75f}, {0.25f, 0.22f, 0.2f}},
        {{0.99f, 0.85f, 0.12f}, {1.0f, 0.93f, 0.4f}, {0.99f, 0.85f, 0.12f}, {0.12f, 0.12f, 0.12f}, {0.95f, 0.65f, 0.4f}},
        {{0.35f, 0.8f, 0.3f}, {0.55f, 0.9f, 0.35f}, {0.99f, 0.9f, 0.3f}, {0.22f, 0.55f, 0.2f}, {0.85f, 0.75f, 0.55f}},
        {{0.08f, 0.62f, 0.78f}, {0.98f, 0.55f, 0.18f}, {0.08f, 0.55f, 0.78f}, {0.05f, 0.45f, 0.7f}, {0.25f, 0.22f, 0.2f}},
        {{0.3f, 0.5f, 0.96f}, {0.95f, 0.55f, 0.3f}, {0.3f, 0.5f, 0.96f}, {0.2f, 0.38f, 0.85f}, {0.25f, 0.22f, 0.2f}}};
    // A plumage past the table (a byte from a stray write) wraps around it.
    const std::size_t row = static_cast<std::size_t>(c.plumage) % PLUMAGE_COUNT;
    const Feathers& p = FEATHERS[row];
    // Taken from the wrapped row, not from c.plumage, so that crest, cap and mask always belong to
    // the feathers chosen above.
    const auto plumage = static_cast<Plumage>(row);
    auto shade = [n](Colour col) { return premul(night_remap(col, n)); };
    const tx::Rgba body = shade(p.body), breast = shade(p.breast), head = shade(p.head), wing = shade(p.wing),
                   beak = shade(p.beak), eye = shade({0.08f, 0.07f, 0.07f});
    const float d = base.d;
    float lift = 0.0f;
    // A hop: the lift is 0 at pose2 = 0.22, 3 at 0.11 and back near 0 as pose2 nears 0, so the arc
    // starts and ends without a jump.
    if (c.pose2 > 0.0f) lift = 3.0f * std::sin((1.0f - c.pose2 / 0.22f) * PI);
    const Frame f{base.m, base.x, base.y - lift, d};
    // Drawn before the pose is chosen, so a sitting and a flying bird both carry it. Its offsets
    // are fixed: it rises with the hop but does not follow a dipping head.
    if (c.carries_treat) {
        const tx::Rgba bone = shade({0.97f, 0.93f, 0.84f});
        f.bar(9.0f, -8.0f, 14.0f, -7.0f, 1.6f, bone);
        f.fan(14.5f, -7.6f, 1.4f, bone, 6);
        f.fan(14.5f, -6.4f, 1.4f, bone, 6);
    }
    const bool crest = plumage == Plumage::Cardinal || plumage == Plumage::Jay, mask = plumage == Plumage::Cardinal,
               cap = plumage == Plumage::Goldfinch;
    if (wings_folded(c.state)) {
        // The head's dip: 0 at pose 0, 1 at 0.5 and 0 again at 1. Where the sine is negative the
        // head simply stays up.
        const float s = std::max(std::sin(PI * c.pose), 0.0f);
        // At full dip the head's centre moves from (4.2, -11) to (6.7, -5); marks, beak and eye
        // are placed from it and follow.
        const float hx = 4.2f + 2.5f * s, hy = -11.0f + 6.0f * s;
        f.bar(-1.0f, -3.0f, -1.2f, 0.0f, 0.6f, eye);
        f.bar(1.2f, -3.0f, 1.0f, 0.0f, 0.6f, eye);
        f.tri(-4.0f, -7.5f, -10.5f, -10.0f + 3.0f * s, -9.5f, -6.0f + 2.0f * s, wing);
        f.ellipse(0.0f, -7.0f, 5.8f, 4.3f, -0.25f * d, body, 12);
        f.ellipse(-1.2f, -7.4f, 3.8f, 2.4f, -0.35f * d, wing, 10);
        f.ellipse(1.6f, -5.6f, 3.6f, 2.6f, -0.2f * d, breast, 10);
        f.fan(hx, hy, 3.1f, head, 10);
        // The marks take mesh coordinates, so the head's centre is mirrored here and d is passed
        // separately. They come after the head and before the eye, which would otherwise vanish
        // under the mask.
        draw_critter_face_marks(f.m, f.px(hx), f.py(hy), crest, cap, mask, d, head, eye);
        f.tri(hx + 2.4f, hy - 0.6f, hx + 5.4f, hy + 0.3f + 1.5f * s, hx + 2.4f, hy + 1.2f, beak);
        f.fan(hx + 1.2f, hy - 0.8f, 0.65f, eye, 6);
        f.fan(hx + 1.0f, hy - 1.0f, 0.22f, premul({1.0f, 1.0f, 1.0f}, 0.9f), 6);
        return;
    }
    const float flap = 9.0f * std::sin(c.phase);
    // This wing precedes the body and the one at the end follows it, so one beats behind the bird
    // and one in front. At flap = 9 the tip is at -16, at -9 it is at 2.
    f.tri(-2.0f, -7.0f, 2.5f, -7.0f, -4.0f, -7.0f - flap, wing);
    f.tri(-6.0f, -7.0f, -10.0f, -9.0f, -9.0f, -5.5f, body);
    f.ellipse(0.0f, -6.0f, 6.0f, 3.6f, -0.15f * d, body, 12);
    f.ellipse(1.0f, -4.8f, 4.0f, 2.0f, -0.1f * d, breast, 10);
    f.fan(5.0f, -8.2f, 2.8f, head, 10);
    draw_critter_face_marks(f.m, f.px(5.0f), f.py(-8.2f), crest, cap, mask, d, head, eye);
    f.tri(7.4f, -8.8f, 10.2f, -8.0f, 7.4f, -7.4f, beak);
    f.fan(6.0f, -9.0f, 0.6f, eye, 6);
    f.tri(-1.0f, -7.0f, 2.0f, -7.0f, -2.0f, -6.0f - flap, wing);
}

}  // namespace

void draw_critter_face_marks(tx::Mesh& m, float x, float y, bool crest, bool cap, bool mask, float d, tx::Rgba a,
                             tx::Rgba b) {
    // The crest takes colour a and the cap and mask take b; the bird passes its head and eye
    // colours. The flags are independent, and a cardinal has both crest and mask.
    if (crest) tri(m, x - 2.6f * d, y - 1.6f, x + 0.2f * d, y - 2.6f, x - 3.6f * d, y - 6.2f, a);
    if (cap) ellipse(m, x - 0.2f * d, y - 1.6f, 2.6f, 1.4f, 0.0f, b, 10);
    if (mask) ellipse(m, x + 2.0f * d, y + 0.4f, 1.7f, 1.5f, 0.0f, b, 8);
}

void draw_critter(tx::Mesh& m, float n, const Critter& c) {
    const Frame f{m, c.x, c.y, c.shown_facing};
    // A kind outside the enum matches no case and draws nothing.
    switch (c.kind) {
        case CritterKind::Butterfly: butterfly(f, c, n); return;
        case CritterKind::Bee: bee(f, c, n); return;
        case CritterKind::Ladybird: ladybird(f, c, n); return;
        case CritterKind::Grasshopper: grasshopper(f, c, n); return;
        case CritterKind::Bird: bird(f, c, n); return;
    }
}

}  // namespace verdel
