// The dog and the cat: a small rig laid out in pet units around the feet point, posed by the
// pet's state, activity and phases, then scaled to DIPs and tilted as a whole; the speech
// bubble, the dizzy stars and the winner's crown are drawn over it in DIPs.
#include <algorithm>
#include <cmath>

#include "worlds/verdel/draw.h"

namespace verdel {

// Returns a reference to a static table, which stays valid for the whole run. The colours are the
// plain daytime ones; draw_pet applies the night remap and premultiplies them.
const PetColours& pet_colours(PetKind kind) {
    static constexpr PetColours DOG_COLOURS{
        {0.80f, 0.58f, 0.32f}, {0.55f, 0.36f, 0.18f}, {0.95f, 0.85f, 0.66f}, {0.10f, 0.07f, 0.06f}};
    // The cat's "nose" entry is its pupil; its pink nose and green eye are part of its head.
    static constexpr PetColours CAT_COLOURS{
        {0.62f, 0.62f, 0.66f}, {0.38f, 0.38f, 0.42f}, {0.96f, 0.95f, 0.93f}, {0.10f, 0.07f, 0.06f}};
    switch (kind) {
        case PetKind::Dog: return DOG_COLOURS;
        case PetKind::Cat: return CAT_COLOURS;
    }
    // Reached when kind holds neither of the two values above; such a pet gets the dog's colours.
    return DOG_COLOURS;
}

namespace {

// Applied once, in the last pass of draw_pet. Everything drawn through the rig must therefore stay
// in units: a body half-length of 9 becomes 16.65 DIPs.
inline constexpr float DIPS_PER_UNIT = 1.85f;
// Kept in units because it goes into Rig::sy, which is scaled later. It has to be recomputed if
// DIPS_PER_UNIT changes, or the cat no longer matches its bed.
inline constexpr float BED_RAISE = 3.957f;  // units: 7.32 DIPs

struct Pt {
    float x = 0.0f, y = 0.0f;
};
Pt mix(Pt a, Pt b, float t) { return Pt{tx::lerp(a.x, b.x, t), tx::lerp(a.y, b.y, t)}; }

// The rig in units around the feet point at the origin: x offsets are given facing right and
// multiplied by the mirror factor f; (sx, sy) shifts the whole rig (the dance hop, the shake
// after waking, the bed).
struct Rig {
    tx::Mesh& m;
    float f;
    float sx = 0.0f, sy = 0.0f;
    // The shift is added after mirroring, so a positive sx moves the rig right whichever way the
    // pet faces. With f = -1 and no shift, (9, -15) becomes (-9, -15).
    Pt at(float ax, float ay) const { return Pt{f * ax + sx, ay + sy}; }
    // Like taper and oval, this takes points that have already been through at(); raw offsets
    // would miss both the mirroring and the shift.
    void stroke(Pt a, Pt b, float w, tx::Rgba c) const { band(m, a.x, a.y, b.x, b.y, w, c); }
    void taper(Pt a, Pt b, float w0, float w1, tx::Rgba c0, tx::Rgba c1) const {
        tx::push_tapered_segment(m, 0.0f, a.x, a.y, b.x, b.y, w0, w1, c0, c1);
    }
    // The angle is used as given, so a caller that tilts an oval must multiply it by f itself.
    void oval(Pt c, float rx, float ry, float angle, tx::Rgba col, int n) const {
        ellipse(m, c.x, c.y, rx, ry, angle, col, n);
    }
};

// Night-remapped and premultiplied once per pet in draw_pet, ready to push as vertex colours.
struct Shades {
    tx::Rgba fur, dark, light, nose;
};

// The defaults describe a standing pet. Y is negative upwards from the feet at 0, so a larger c
// means a lower body.
struct Pose {
    float c = -9.5f;  // body centre y
    float L = 7.0f;   // leg length
    float A = 0.0f;   // leg swing amplitude
    Pt head;
};

// The activity field counts only while the state is Activity; testing it alone could pose a pet by
// a value its state does not use.
bool in_activity(const Pet& p, PetActivity activity) { return p.state == PetState::Activity && p.activity == activity; }

Pose pose_of(const Pet& p, double clock) {
    float d = 0.0f;
    if (p.state == PetState::Crouch) d = 3.2f + 0.4f * std::sin(tx::clock_angle(18.0 * clock));
    else if (p.state == PetState::Stalk) d = 2.6f;
    else if (p.state == PetState::Settle) d = 2.2f;
    // |sin| of twice the leg phase gives four bounces per leg cycle, each lifting the body by up
    // to 1.5 units.
    const float b = p.state == PetState::Run ? 1.5f * std::fabs(std::sin(2.0f * p.leg_phase)) : 0.0f;
    Pose pose;
    // d lowers the body and b raises it, while the legs shorten by 0.8 of d to keep the feet near
    // the ground. Stalking, with d = 2.6, gives c = -6.9 and L = 4.92.
    pose.c = -9.5f - b + d;
    pose.L = 7.0f - 0.8f * d;
    if (p.state == PetState::Run) pose.A = 0.75f;
    else if (p.state == PetState::Walk || p.state == PetState::Stalk || p.state == PetState::Climb ||
             in_activity(p, PetActivity::Dig) || in_activity(p, PetActivity::Spin) ||
             in_activity(p, PetActivity::Dance))
        pose.A = 0.45f;
    // The head bobs only while the legs swing, so a pet at rest holds it still.
    const float w = pose.A != 0.0f ? 0.8f * std::sin(2.0f * p.leg_phase) : 0.0f;
    // c already contains d, so the head drops by 1.6 d in total and sinks further than the body.
    pose.head = {9.0f, pose.c - 5.5f + 0.6f * d + w};
    // Replaces the head position computed above, so it must come after it. The height no longer
    // depends on c: the head stays near the ground and nods between -4.5 and -3.3.
    if (p.state == PetState::Eat || in_activity(p, PetActivity::Sniff))
        pose.head = {10.5f, -4.5f + 1.2f * std::fabs(std::sin(p.leg_phase))};
    return pose;
}

// One leg from its hip; offset is its phase offset, first marks the offset-0 leg.
void leg(const Rig& r, const Pet& p, const Pose& pose, float hip_x, float offset, bool first, tx::Rgba c) {
    float g = pose.A * std::sin(p.leg_phase + offset);
    // A carried pet has no swing amplitude in its pose, so its dangling legs get one here.
    if (p.state == PetState::Carried) g = 0.5f * std::sin(p.leg_phase + offset);
    // A fixed splay: the first leg goes one way and the other three the opposite way. The foot is
    // built from an already mirrored hip, so the factor r.f is needed to turn the splay with the
    // pet.
    if (p.state == PetState::Fly) g = (first ? 0.9f : -0.9f) * r.f;
    const Pt hip = r.at(hip_x, pose.c + 2.0f);
    // The x comes from hip and already includes the shift, but y is built afresh and must add r.sy
    // itself. Standing gives -9.5 + 2.5 + 7 = 0, exactly the ground.
    const Pt foot{hip.x + pose.L * std::sin(g), r.sy + pose.c + 2.5f + pose.L * std::cos(g)};
    r.stroke(hip, foot, p.kind == PetKind::Cat ? 1.6f : 2.0f, c);
}

// The play bow at strength e (0 the standing pose, 1 the full bow), also the first stretch
// after waking.
void play_bow(const Rig& r, const Pet& p, const Pose& pose, const Shades& s, float e) {
    const bool cat = p.kind == PetKind::Cat;
    const float c = pose.c;
    const float leg_w = cat ? 1.6f : 2.0f;
    // Hind legs rise from the standing hips to the raised rump; the front legs fold forward.
    const Pt far_hind = mix({-5.0f, c + 2.0f}, {-6.5f, -10.0f}, e), near_hind = mix({-6.5f, c + 2.0f}, {-4.5f, -10.0f}, e);
    const Pt far_front = mix({5.0f, c + 2.0f}, {5.0f, -3.0f}, e), near_front = mix({6.5f, c + 2.0f}, {6.0f, -2.5f}, e);
    // The paws slide forward from below the shoulders; at e = 0.5 the far one is at x = 9.
    const Pt far_paw = mix({5.0f, 0.0f}, {13.0f, -0.6f}, e), near_paw = mix({6.5f, 0.0f}, {14.5f, 0.0f}, e);
    const float front_w = tx::lerp(leg_w, 1.9f, e);
    // Far legs are dark and pushed before the body, near ones in fur colour after it, which gives
    // the depth. The hind feet stay straight below their hips at ground level.
    r.stroke(r.at(far_hind.x, far_hind.y), r.at(far_hind.x, 0.0f), leg_w, s.dark);
    r.stroke(r.at(far_front.x, far_front.y), r.at(far_paw.x, far_paw.y), front_w, s.dark);
    {  // the tail, raised with the rump
        const float a = -(0.8f + 0.45f * std::sin(p.tail_phase));
        const Pt root = mix({-8.5f, c - 2.0f}, {-8.0f, -13.0f}, e);
        // The wag enters only the standing end of the blend, so it dies away as e grows and the
        // tail is still in the full bow.
        const Pt tip = mix({-8.5f + 6.5f * std::sin(a), c - 2.0f - 6.5f * std::cos(a)}, {-10.53f, -18.99f}, e);
        r.taper(r.at(root.x, root.y), r.at(tip.x, tip.y), cat ? 2.0f : 2.2f, cat ? 0.8f : 0.88f, s.fur, s.dark);
    }
    const Pt centre = mix({0.0f, c}, {-0.25f, -8.75f}, e);
    const float tip_angle = 0.45f * e;  // forward and down
    const float ca = std::cos(tip_angle), sa = std::sin(tip_angle);
    // Turns a body offset by the bow before at() mirrors it, whereas the ovals get the same angle
    // times r.f. The two must agree, or belly and stripes slide off the body. At e = 1 the dog's
    // body, centred at -8.75, has its front end near -4.8 and its rear near -12.7.
    auto body_point = [&](float bx, float by) { return r.at(centre.x + bx * ca - by * sa, centre.y + bx * sa + by * ca); };
    r.oval(r.at(centre.x, centre.y), cat ? 8.5f : 9.0f, cat ? 4.0f : 5.0f, tip_angle * r.f, s.fur, 16);
    r.oval(body_point(0.5f, 2.2f), 6.0f, 2.0f, tip_angle * r.f, s.light, 12);
    if (cat) {
        for (int k = 0; k < 3; ++k) {
            const float o = 3.0f * static_cast<float>(k);
            r.stroke(body_point(-3.8f + o, -3.6f), body_point(-2.4f + o, -1.0f), 0.9f, s.dark);
        }
    }
    r.stroke(r.at(near_hind.x, near_hind.y), r.at(near_hind.x, 0.0f), leg_w, s.fur);
    r.stroke(r.at(near_front.x, near_front.y), r.at(near_paw.x, near_paw.y), front_w, s.fur);
    // Starts from the pose's own head position, so e = 0 joins the standing drawing without a
    // jump.
    const Pt head = mix(pose.head, {11.5f, -6.5f}, e);
    const Pt h = r.at(head.x, head.y);
    draw_pet_head(r.m, cat, h.x, h.y, r.f, p.leg_phase, s.fur, s.dark, s.light, s.nose);
}

// Serves every state without a drawing of its own. Parts are pushed from back to front: far legs,
// tail, body, near legs, head, so reordering them changes what covers what.
void standing(const Rig& r, const Pet& p, const Pose& pose, const Shades& s) {
    const bool cat = p.kind == PetKind::Cat;
    const float c = pose.c;
    // The four offsets are pi, pi/2, 0 and 3 pi/2, so the legs move a quarter cycle apart.
    leg(r, p, pose, -5.0f, PI, false, s.dark);
    leg(r, p, pose, 5.0f, 0.5f * PI, false, s.dark);
    const float wag = std::sin(p.tail_phase);
    if (cat) {
        // Angles are measured from straight up, and the minus sign leans the tail backwards. The
        // later points are built from the mirrored root without at(), so r.f has to be in the
        // angle.
        const float a1 = -r.f * (0.5f + 0.3f * wag);
        const Pt root = r.at(-8.0f, c - 1.5f);
        const Pt mid{root.x + 7.0f * std::sin(a1), root.y - 7.0f * std::cos(a1)};
        // The second segment bends back towards the front: facing right, a first angle of -0.5
        // leads to 0.4, which gives the tail its hook.
        const float a2 = a1 + 0.9f * r.f;
        const Pt tip{mid.x + 4.5f * std::sin(a2), mid.y - 4.5f * std::cos(a2)};
        r.taper(root, mid, 2.0f, 0.8f, s.fur, s.fur);
        r.taper(mid, tip, 1.6f, 0.64f, s.fur, s.dark);
    } else {
        const float a = -r.f * (0.8f + 0.45f * wag);
        const Pt root = r.at(-8.5f, c - 2.0f);
        r.taper(root, {root.x + 6.5f * std::sin(a), root.y - 6.5f * std::cos(a)}, 2.2f, 0.88f, s.fur, s.dark);
    }
    r.oval(r.at(0.0f, c), cat ? 8.5f : 9.0f, cat ? 4.0f : 5.0f, 0.0f, s.fur, 16);
    r.oval(r.at(0.5f, c + 2.2f), 6.0f, 2.0f, 0.0f, s.light, 12);
    if (cat) {
        for (int k = 0; k < 3; ++k) {
            const float o = 3.0f * static_cast<float>(k);
            r.stroke(r.at(-3.8f + o, c - 3.6f), r.at(-2.4f + o, c - 1.0f), 0.9f, s.dark);
        }
    }
    leg(r, p, pose, -6.5f, 0.0f, true, s.fur);
    leg(r, p, pose, 6.5f, 1.5f * PI, false, s.fur);
    const Pt h = r.at(pose.head.x, pose.head.y);
    draw_pet_head(r.m, cat, h.x, h.y, r.f, p.leg_phase, s.fur, s.dark, s.light, s.nose);
    // Pricked ears are added over the finished head, so this must follow draw_pet_head. They
    // appear at full size once listening passes 0.3.
    if (p.listening > 0.3f) {
        // Offsets are relative to the pose's head, so the ears follow its bob and are mirrored
        // with it.
        auto ear = [&](float ax, float ay, float bx, float by, float cx, float cy, tx::Rgba col) {
            const Pt a = r.at(pose.head.x + ax, pose.head.y + ay), b = r.at(pose.head.x + bx, pose.head.y + by),
                     d = r.at(pose.head.x + cx, pose.head.y + cy);
            tri(r.m, a.x, a.y, b.x, b.y, d.x, d.y, col);
        };
        if (cat) {
            ear(-3.0f, -2.0f, -0.4f, -3.0f, -2.2f, -8.5f, s.fur);
            ear(0.3f, -3.0f, 2.6f, -2.0f, 1.8f, -8.2f, s.fur);
        } else {
            ear(-2.8f, -2.0f, -0.2f, -3.0f, -2.4f, -9.0f, s.dark);
            ear(0.6f, -3.0f, 2.8f, -2.0f, 1.8f, -8.0f, s.dark);
        }
    }
}

void sleeping(const Rig& r, const Pet& p, const Shades& s, double clock) {
    const bool cat = p.kind == PetKind::Cat;
    const float breath = std::sin(tx::clock_angle(1.6 * clock));
    r.stroke(r.at(-7.0f, -3.0f), r.at(4.0f, -1.2f), 2.4f, s.dark);
    // The centre rises by 0.2 while the radius grows by 0.4, so breathing moves the back by 0.6
    // but the underside by just 0.2, and the body seems to rest on the ground.
    r.oval(r.at(0.0f, -4.4f - 0.2f * breath), 9.0f, 4.4f + 0.4f * breath, 0.0f, s.fur, 16);
    r.oval(r.at(1.0f, -2.6f), 6.0f, 2.0f, 0.0f, s.light, 12);
    const Pt h = r.at(7.0f, -4.6f);
    fan(r.m, h.x, h.y, cat ? 3.6f : 4.0f, s.fur, cat ? 10 : 14);
    draw_pet_ear(r.m, cat, h.x, h.y, r.f, 0.0f, s.dark);
    r.stroke(r.at(7.8f, -5.2f), r.at(9.4f, -5.0f), 0.6f, s.dark);
    // Three letters Z rising and drifting forward, each over its own third of the cycle.
    for (int k = 0; k < 3; ++k) {
        const float ph = tx::clock_fract(static_cast<double>(k) / 3.0 + 0.6 * clock);
        // Fades in over the first quarter of the cycle and out over the rest, peaking at 0.81 *
        // 0.75, about 0.61. It reaches 0 at both ends, which hides the jump back to the start.
        const float a = std::min(4.0f * ph, 1.0f) * (1.0f - ph) * 0.81f;
        const float half = 2.0f + 0.8f * static_cast<float>(k);
        const Pt o = r.at(11.0f + 8.0f * ph, -12.6f - 16.0f * ph);
        // White with premultiplied alpha: the colour channels equal a.
        const tx::Rgba white{a, a, a, a};
        // Only the centre o is mirrored; the strokes use plain x offsets, so the Z is not reversed
        // when the pet faces left.
        band(r.m, o.x - half, o.y - half, o.x + half, o.y - half, 0.7f, white);
        band(r.m, o.x + half, o.y - half, o.x - half, o.y + half, 0.7f, white);
        band(r.m, o.x - half, o.y + half, o.x + half, o.y + half, 0.7f, white);
    }
}

void rolling_over(const Rig& r, const Pet& p, const Shades& s, double clock) {
    r.taper(r.at(-9.0f, -4.0f), r.at(-14.59f, -6.17f), 2.0f, 0.8f, s.fur, s.dark);
    // The pet lies on its back, so the dark side is drawn lower and the light belly above it.
    r.oval(r.at(0.0f, -4.5f), 9.0f, 4.2f, 0.0f, s.dark, 16);
    r.oval(r.at(0.0f, -5.6f), 7.5f, 2.6f, 0.0f, s.light, 12);
    const float paddle = tx::clock_angle(9.0 * clock);
    const float lift = std::sin(paddle);
    // Each row holds a hip x and a phase for the sideways sway. The lift is shared, so the paws
    // rise together but sway one after another.
    static constexpr float LEGS[4][2] = {{-4.5f, 0.0f}, {-1.5f, 1.3f}, {2.5f, 2.4f}, {5.5f, 3.2f}};
    for (const auto& l : LEGS) {
        r.stroke(r.at(l[0], -7.0f), r.at(l[0] + 1.5f + 2.2f * std::sin(l[1] + paddle), -14.0f - lift), 1.8f, s.fur);
    }
    const Pt h = r.at(10.0f, -4.0f);
    draw_pet_head(r.m, p.kind == PetKind::Cat, h.x, h.y, r.f, p.leg_phase, s.fur, s.dark, s.light, s.nose);
}

// The bed (a visible cat home on the cat's surface) a resting cat lies in, if any.
std::optional<Vec2> bed_of(const World& w, const Pet& p) {
    if (p.kind != PetKind::Cat) return std::nullopt;
    if (p.state != PetState::Stand && p.state != PetState::Sit && p.state != PetState::Sleep &&
        p.state != PetState::Settle)
        return std::nullopt;
    for (const PetHome& h : w.homes) {
        if (h.kind != PetKind::Cat || h.surface != p.surface) continue;
        // The lookup may yield nothing, so spot is tested before use and such a home is skipped.
        // The first home whose half width reaches the cat wins, the edge included.
        const auto spot = surface_point(w.common.surfaces, h.surface, h.x);
        if (spot && std::fabs(p.x - spot->x) <= h.half_width) return spot;
    }
    return std::nullopt;
}

void expression(tx::Mesh& m, const Pet& p, double clock) {
    // Full strength while the timer is at least 0.25, then proportional to it: 0.1 gives 0.4. The
    // clamp turns a negative timer into 0.
    const float a = tx::clamp01(std::min(p.expression_timer / 0.25f, 1.0f));
    if (p.expression == Expression::Dizzy) {
        const tx::Rgba gold = premul({1.0f, 0.85f, 0.2f}, a);
        const float spin = tx::clock_angle(6.0 * clock);
        for (int k = 0; k < 3; ++k) {
            const float phi = spin + TWO_PI * static_cast<float>(k) / 3.0f;
            // The stars circle on a flat ellipse, 11 wide and 3.5 high from its centre, so the
            // ring looks tipped around the head.
            fan(m, p.x + 8.0f * p.facing + 11.0f * std::cos(phi), p.y - 36.0f + 3.5f * std::sin(phi), 2.85f, gold, 10);
        }
        return;
    }
    const Expression e = p.expression;
    if (e == Expression::None) return;
    // As a falls to 0 the bubble drifts 6 DIPs further up while it fades.
    const float bx = p.x + 4.0f * p.facing, by = p.y - 44.0f - 6.0f * (1.0f - a);
    const tx::Rgba bubble = premul({0.95f, 0.95f, 0.95f}, 0.95f * a);
    fan(m, bx, by, 8.0f, bubble, 14);
    // The tip lies at bx - 4 * facing, which is p.x, so the bubble points back at the pet on
    // either side.
    tri(m, bx - 3.0f, by + 6.0f, bx + 1.0f, by + 6.5f, bx - 4.0f * p.facing, by + 11.0f, bubble);
    // Offsets from the bubble's centre, not mirrored by facing, so the question mark reads
    // correctly both ways.
    auto line = [&](float x0, float y0, float x1, float y1, float w, tx::Rgba c) {
        band(m, bx + x0, by + y0, bx + x1, by + y1, w, c);
    };
    auto battery = [&](tx::Rgba c) {
        line(-4.0f, -2.6f, 3.0f, -2.6f, 1.0f, c);
        line(3.0f, -2.6f, 3.0f, 2.6f, 1.0f, c);
        line(3.0f, 2.6f, -4.0f, 2.6f, 1.0f, c);
        line(-4.0f, 2.6f, -4.0f, -2.6f, 1.0f, c);
        line(3.8f, -1.0f, 3.8f, 1.0f, 1.0f, c);
    };
    switch (e) {
        case Expression::Heart: push_heart(m, bx, by + 0.5f, 3.4f, premul({0.92f, 0.22f, 0.32f}, a)); break;
        case Expression::Exclaim: {
            const tx::Rgba c = premul({0.95f, 0.45f, 0.10f}, a);
            line(0.0f, -4.5f, 0.0f, 1.0f, 1.8f, c);
            fan(m, bx, by + 3.6f, 1.1f, c, 6);
            break;
        }
        case Expression::Question: {
            const tx::Rgba c = premul({0.25f, 0.45f, 0.85f}, a);
            static constexpr float HOOK[6][2] = {{-2.4f, -2.6f}, {-1.2f, -4.6f}, {1.4f, -4.6f},
                                                 {2.4f, -2.6f},  {0.0f, -0.6f},  {0.0f, 1.2f}};
            // Six points make five strokes; the bound must stay one below the number of rows
            // because each step reads i + 1.
            for (int i = 0; i < 5; ++i) line(HOOK[i][0], HOOK[i][1], HOOK[i + 1][0], HOOK[i + 1][1], 1.3f, c);
            fan(m, bx, by + 3.6f, 0.9f, c, 6);
            break;
        }
        case Expression::Note: draw_note(m, bx, by, premul({0.25f, 0.45f, 0.85f}, a)); break;
        case Expression::BatteryEmpty: {
            const tx::Rgba c = premul({0.85f, 0.20f, 0.20f}, a);
            battery(c);
            line(-3.0f, 0.0f, -2.0f, 0.0f, 1.4f, c);
            break;
        }
        case Expression::Charging: {
            battery(premul({0.25f, 0.70f, 0.30f}, a));
            const tx::Rgba bolt = premul({1.0f, 0.85f, 0.10f}, a);
            // The bolt is two triangles, the second being the first turned half a circle about the
            // centre. They come after the outline so that they lie over it.
            tri(m, bx + 0.5f, by - 2.4f, bx - 2.2f, by + 0.3f, bx + 0.2f, by + 0.3f, bolt);
            tri(m, bx - 0.5f, by + 2.4f, bx + 2.2f, by - 0.3f, bx - 0.2f, by - 0.3f, bolt);
            break;
        }
        case Expression::None:
        case Expression::Dizzy: break;  // no bubble
    }
}

void crown(tx::Mesh& m, const Pet& p, double clock) {
    const float cx = p.x + 7.0f * p.facing;
    // The crown's base hops between 31 and 32.5 DIPs above the feet. It is pushed after the tilt
    // pass, so it stays upright on a tilted pet.
    const float yb = p.y - 31.0f - 1.5f * std::fabs(std::sin(tx::clock_angle(5.0 * clock)));
    const tx::Rgba gold = premul({1.0f, 0.82f, 0.15f});
    box(m, cx - 5.0f, cx + 5.0f, yb - 4.0f, yb, gold);
    for (const float px : {cx - 5.0f, cx, cx + 5.0f}) tri(m, px - 1.8f, yb - 4.0f, px + 1.8f, yb - 4.0f, px, yb - 8.0f, gold);
    fan(m, cx, yb - 2.0f, 0.9f, premul({0.9f, 0.2f, 0.3f}), 6);
}

}  // namespace

void draw_pet(tx::Mesh& m, const World& w, const Pet& p, float n) {
    if (!p.placed || p.state == PetState::Scuffle) return;
    const double clock = w.common.clock;
    const PetColours& pc = pet_colours(p.kind);
    const Shades shades{premul(night_remap(pc.fur, n)), premul(night_remap(pc.dark, n)),
                        premul(night_remap(pc.light, n)), premul(night_remap(pc.nose, n))};
    const auto bed = bed_of(w, p);
    // The mesh already holds other shapes, so this marks where the pet's vertices begin; the pass
    // below must not touch earlier ones.
    const std::size_t start = m.size();
    Rig rig{m, p.face};
    if (bed) rig.sy = -BED_RAISE;
    const Pose pose = pose_of(p, clock);
    if (p.state == PetState::Sleep) {
        sleeping(rig, p, shades, clock);
    } else if (in_activity(p, PetActivity::RollOver)) {
        rolling_over(rig, p, shades, clock);
    } else if (in_activity(p, PetActivity::PlayBow)) {
        play_bow(rig, p, pose, shades, 1.0f);
    } else if (p.state == PetState::Wake && 1.8f - p.timer < 0.7f) {
        // 1.8 - timer is the time since waking. The stretch reaches full strength at 0.35, so a
        // timer of 1.625 gives 0.5, and a timer above 1.8 is clamped to 0.
        play_bow(rig, p, pose, shades, std::min(tx::clamp01(1.8f - p.timer) / 0.35f, 1.0f));
    } else {
        // From 1.3 after waking, the whole rig shakes sideways by up to 1.3 units.
        if (p.state == PetState::Wake && 1.8f - p.timer >= 1.3f) rig.sx = 1.3f * std::sin(tx::clock_angle(45.0 * clock));
        if (in_activity(p, PetActivity::Dance)) rig.sy -= 3.5f * std::fabs(std::sin(tx::clock_angle(9.0 * clock)));
        standing(rig, p, pose, shades);
    }
    {  // units to DIPs about the feet point, turned by the tilt
        const float c = std::cos(p.tilt), s = std::sin(p.tilt);
        for (std::size_t i = start; i < m.size(); ++i) {
            tx::Vertex& v = m.vertices[i];
            // Both coordinates are copied first because each result needs both old values. With no
            // tilt, (9, -15) lands 16.65 right of and 27.75 above the feet. A positive tilt lifts
            // the right-hand side.
            const float dx = v.x, dy = v.y;
            v.x = p.x + DIPS_PER_UNIT * (dx * c + dy * s);
            v.y = p.y + DIPS_PER_UNIT * (dy * c - dx * s);
        }
    }
    // Pushed after the conversion because it is already placed in DIPs; before the loop it would
    // be scaled and moved with the cat. Coming after the cat, it also lies over it.
    if (bed) draw_home(m, n, PetKind::Cat, bed->x, bed->y, true);
    expression(m, p, clock);
    if (p.winner_timer > 0.0f) crown(m, p, clock);
}

}  // namespace verdel
