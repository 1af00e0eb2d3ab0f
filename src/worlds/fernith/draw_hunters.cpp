// The two predators on two legs: the T. rex with its heavy toothed head and tiny arms, and the
// feathered raptor with its hooked claw. Piece lists in drawing order, in local units.
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

bool moving(DinoState s) { return s == DinoState::Walk || s == DinoState::Run || s == DinoState::Flee; }

Vec2 plus(Vec2 a, float dx, float dy) { return {a.x + dx, a.y + dy}; }

}  // namespace

void draw_trex(Mesh& m, float o, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p, float J) {
    const Figure fig{m, o, f};
    const float b = pose.breath, h = std::max(pose.head, 0.0f), r = pose.reach, j = pose.jaw;
    // Legs, trunk, arms and head all take their height from H, so one crouch value lowers the
    // whole animal: a crouch of 1 brings it from 33 to 25.
    const float H = 33.0f + pose.bob - 8.0f * pose.crouch;
    const bool tail_wave = moving(d.state);
    // While moving, the tail swings at half the rate of the legs, and each point lags the one
    // behind it by 0.7 rad, which makes a travelling wave. Standing still, the wave is gone and
    // breath alone lifts the tail.
    auto w = [&](float i) { return tail_wave ? b + 1.4f * std::sin(0.5f * pose.phase - 0.7f * i) : b; };

    // The far leg, half a cycle (PI) from the near one, goes in before the body so that the trunk
    // covers its top.
    draw_biped_leg(m, o, f, pose,
                   {{-3.0f, H + 4.0f}, 23.0f, 21.0f, 10.0f, PI, {16.0f, 11.0f, 6.5f, 4.6f}, 10.0f,
                    tx::mix(p.back, p.mark, 0.5f), tx::mix(p.mark, p.back, 0.2f)});
    // Tail points take w in shares that shrink to 0.56 near the hip and then stop, so the wave
    // dies out before the trunk. At the other end h raises the neck progressively, by 2, 5, 9 and
    // 11 units at h = 1.
    const Vec2 spine[] = {{-70.0f, 12.0f + 0.9f * w(0)},   {-54.0f, 20.0f + 1.28f * w(1)},    {-38.0f, 28.0f + 1.1f * w(2)},
                          {-22.0f, H + 6.0f + 0.56f * w(3)}, {-6.0f, H + 11.0f},               {10.0f, H + 13.0f},
                          {24.0f, H + 12.0f + 2.0f * h},    {33.0f, H + 15.0f + 5.0f * h},    {39.0f, H + 22.0f + 9.0f * h},
                          {43.0f, H + 28.0f + 11.0f * h}};
    // Ten widths for ten spine points; the arrays have to stay the same length.
    const float widths[] = {1.0f, 6.5f, 14.0f, 22.0f, 31.0f, 33.0f, 29.0f, 21.0f, 17.0f, 15.5f};
    draw_body(m, o, f, spine, widths, p, 3, 7);
    draw_back_stripes(m, o, f, spine, widths, p, 2, 7, 0.5f);
    // The two haunch ellipses soften the join between trunk and near leg, so they are drawn
    // between them.
    fig.ellipse({-4.0f, H - 3.0f}, 15.0f, 19.0f, -0.25f, ink(tx::mix(p.flank, p.back, 0.2f)), 18);
    fig.ellipse({-2.0f, H - 7.0f}, 9.0f, 10.5f, -0.25f, ink(tx::mix(p.flank, p.belly, 0.25f), 0.55f), 14);
    draw_biped_leg(m, o, f, pose,
                   {{-7.0f, H + 4.0f}, 23.0f, 21.0f, 10.0f, 0.0f, {17.0f, 11.5f, 6.8f, 5.0f}, 11.0f,
                    tx::mix(p.flank, p.back, 0.35f), tx::mix(p.back, p.mark, 0.35f)});
    // Reaching moves the hand from (36, H - 8) to (39, H - 6) at r = 1. Arm and claws both start
    // from this point and so stay attached.
    const Vec2 hand{36.0f + 3.0f * r, H - 8.0f + 2.0f * r};
    const Vec2 arm[] = {{27.0f, H + 3.0f}, {32.0f, H - 4.0f}, hand};
    const float arm_widths[] = {5.0f, 3.6f, 2.4f};
    draw_limb(m, o, f, arm, arm_widths, tx::mix(p.flank, p.back, 0.35f), tx::mix(p.back, p.mark, 0.35f));
    const Rgba claw{0.12f, 0.09f, 0.07f, 1.0f};
    fig.segment(hand, plus(hand, 3.4f, -1.8f), 1.1f, claw);
    fig.segment(hand, plus(hand, 2.2f, -3.0f), 1.0f, claw);

    const float a = 0.55f * pose.head - 0.2f;
    // The head is a fifth larger than the growth factor alone would make it: an adult's 1.03
    // becomes 1.236.
    const float k = 1.2f * J;
    // The height repeats that of the last spine point, while reach pushes the head up to 7 units
    // further forward than the neck's end at r = 1.
    const HeadFrame hf = head_frame({43.0f + 7.0f * r, H + 28.0f + 11.0f * h}, a, k);
    fig.ellipse(hf.point(8.0f, 0.5f), 14.0f * k, 9.0f * k, a, ink(tx::mix(p.back, p.flank, 0.5f)), 20);
    fig.ellipse(hf.point(21.0f, -1.6f), 11.5f * k, 5.8f * k, a, ink(p.flank), 16);
    // The mouth lining and tongue are skipped when the jaw is nearly shut. They come before the
    // lower jaw and teeth, which must lie over them. At j = 0.5 the lining is centred at -4.9 with
    // a half height of 3.0, and the jaw hangs at -9.3.
    if (j > 0.08f) {
        fig.ellipse(hf.point(15.0f, -3.2f - 3.4f * j), 13.0f * k, (1.1f + 3.8f * j) * k, a - 0.3f * j,
                    Rgba{0.58f, 0.14f, 0.12f, 1.0f}, 14);
        fig.ellipse(hf.point(14.0f, -3.6f - 2.8f * j), 7.0f * k, 1.4f * k, a - 0.3f * j, Rgba{0.86f, 0.38f, 0.34f, 1.0f}, 8);
    }
    fig.ellipse(hf.point(15.5f, -6.0f - 6.6f * j), 12.0f * k, 3.2f * k, a - 0.55f * j,
                ink(tx::mix(p.belly, p.flank, 0.45f)), 16);
    draw_teeth(m, o, f, f.at(hf.point(11.0f, -3.6f)), f.at(hf.point(29.0f, -3.4f)), 7, 2.3f * k, 1.0f);
    // The lower teeth sink by 6.2 * j, close to the jaw's own 6.6 * j, so they ride on it as it
    // opens. The upper row does not depend on j.
    draw_teeth(m, o, f, f.at(hf.point(13.0f, -5.6f - 6.2f * j)), f.at(hf.point(27.0f, -5.4f - 6.2f * j)), 5, 1.7f * k,
               -1.0f);
    fig.ellipse(hf.point(3.0f, -3.2f), 7.0f * k, 5.4f * k, a, ink(tx::mix(p.flank, p.belly, 0.25f), 0.8f), 12);
    fig.ellipse(hf.point(7.5f, 6.8f), 5.6f * k, 2.5f * k, a, ink(tx::mix(p.mark, p.flank, 0.4f)), 10);
    for (const float u : {15.0f, 18.2f, 21.4f, 24.6f}) fig.disc(hf.point(u, 4.6f), 0.9f, ink(p.mark, 0.4f));
    draw_eye(m, o, f.at(hf.point(7.8f, 3.2f)), (0.8f + 0.4f * k) * 2.1f * f.scale, {1.0f, 0.76f, 0.14f, 1.0f}, f);
    fig.ellipse_on_screen(hf.point(30.0f, 2.4f), 1.9f, 1.2f, 0.0f, ink(p.mark), 8);
    fig.segment(hf.point(2.0f, -1.5f), hf.point(31.0f, -2.0f), 0.8f, ink(p.mark, 0.55f));
}

void draw_raptor(Mesh& m, float o, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p,
                 float J) {
    const Figure fig{m, o, f};
    const float b = pose.breath, h = std::max(pose.head, 0.0f), r = pose.reach, j = pose.jaw;
    const float H = 19.0f + pose.bob - 5.0f * pose.crouch;
    const bool fast = d.state == DinoState::Run || d.state == DinoState::Charge || d.state == DinoState::Flee;
    // At speed the chest is lifted slightly, by 0.6 and 1.2 units at the two spine points that use
    // v.
    const float v = fast ? 2.0f : 0.0f;
    const bool tail_wave = moving(d.state);
    // The same tail wave as in draw_trex with a smaller swing and a longer lag; here it reaches
    // just the two rearmost points.
    auto w = [&](float i) { return tail_wave ? b + 1.2f * std::sin(0.5f * pose.phase - 0.8f * i) : b; };

    draw_biped_leg(m, o, f, pose,
                   {{-1.0f, H + 3.0f}, 11.5f, 11.0f, 5.5f, PI, {6.4f, 4.0f, 2.6f, 1.9f}, 6.0f,
                    tx::mix(p.mark, p.back, 0.45f), p.mark});
    const Vec2 spine[] = {{-40.0f, H - 3.0f + 0.8f * w(0)}, {-28.0f, H + 0.78f * w(1)}, {-16.0f, H + 2.5f},
                          {-6.0f, H + 4.5f},                {4.0f, H + 5.0f + 0.3f * v}, {12.0f, H + 6.5f + 0.6f * v},
                          {17.0f, H + 11.5f + 3.0f * h},    {20.0f, H + 16.5f + 4.0f * h}};
    // Eight widths, matching the eight spine points.
    const float widths[] = {0.6f, 2.4f, 5.0f, 9.0f, 11.0f, 9.0f, 5.5f, 5.0f};
    draw_body(m, o, f, spine, widths, p, 2, 5);
    draw_back_stripes(m, o, f, spine, widths, p, 1, 6, 0.75f);
    fig.ellipse({-3.0f, H}, 6.0f, 8.0f, -0.2f, ink(tx::mix(p.back, p.flank, 0.5f)), 12);
    draw_biped_leg(m, o, f, pose,
                   {{-3.0f, H + 3.0f}, 11.5f, 11.0f, 5.5f, 0.0f, {7.0f, 4.2f, 2.7f, 2.0f}, 6.5f,
                    tx::mix(p.back, p.flank, 0.5f), tx::mix(p.back, p.mark, 0.4f)});
    // The hooked claw follows the near foot's walk, not its dangling.
    const float cx = -3.0f + 0.5f * pose.stride * std::cos(pose.phase);
    // The claw rises during the half of the cycle where the sine is positive and otherwise stays
    // down. At phase 0 it is half a stride ahead of x = -3 on the ground; at PI / 2 it is at x =
    // -3, raised by the full lift.
    const float cl = std::max(std::sin(pose.phase), 0.0f) * pose.lift;
    fig.triangle({cx + 1.0f, 2.0f + cl}, {cx + 3.4f, 4.6f + cl}, {cx + 5.4f, 1.2f + cl}, Rgba{0.96f, 0.93f, 0.82f, 1.0f});
    // The hand position feeds the arm and the three fingers, so a reach moves them as one.
    const Vec2 hand{19.5f + 4.0f * r, H + 2.0f + r};
    const Vec2 arm[] = {{12.0f, H + 4.0f}, {15.0f, H}, hand};
    const float arm_widths[] = {2.4f, 1.8f, 1.2f};
    draw_limb(m, o, f, arm, arm_widths, tx::mix(p.back, p.flank, 0.5f), tx::mix(p.back, p.mark, 0.4f));
    const Rgba finger{0.96f, 0.92f, 0.8f, 1.0f};
    for (const float dy : {-0.4f, -1.3f, -2.2f}) fig.segment(hand, plus(hand, 2.6f, dy), 0.7f, finger);
    const Rgba even = ink(p.accent, 0.95f), odd = ink(tx::mix(p.accent, p.mark, 0.5f), 0.95f);
    for (int i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        // The feather roots climb along the tail from x = -37 to -15. Their share of the tail wave
        // falls from 1 to 0.25, as the tail itself swings less towards the hip.
        const Vec2 Q{-37.0f + 4.4f * fi, H - 3.0f + 1.6f * fi + 0.8f * w(0) * (1.0f - 0.15f * fi)};
        fig.triangle(Q, plus(Q, -4.4f, -2.2f), plus(Q, -4.0f, 2.0f), i % 2 == 0 ? even : odd);
    }
    const Rgba feather = ink(p.accent, 0.9f);
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        // Four arm feathers start in a row between (13, H + 3) and (17.8, H + 0.3) and trail
        // backwards. They do not move with the reach.
        const Vec2 a{13.0f + 1.6f * fi, H + 3.0f - 0.9f * fi};
        fig.segment(a, plus(a, -4.5f, -2.0f), 0.9f, feather);
    }

    const float a = 0.5f * pose.head - 0.1f;
    const float k = J;
    // The anchor repeats the last spine point, h term included, to keep the head on the neck.
    const HeadFrame hf = head_frame({20.0f, H + 16.5f + 4.0f * h}, a, k);
    fig.ellipse(hf.point(3.0f, 0.0f), 7.0f * k, 4.6f * k, a, ink(tx::mix(p.back, p.flank, 0.5f)), 12);
    fig.ellipse(hf.point(10.0f, -0.8f), 6.0f * k, 2.7f * k, a, ink(p.flank), 10);
    fig.ellipse(hf.point(8.5f, -2.7f - 3.2f * j), 5.4f * k, 1.3f * k, a - 0.5f * j, ink(p.belly), 8);
    // The teeth appear when the jaw opens past 0.15, so a closed mouth shows none.
    if (j > 0.15f) draw_teeth(m, o, f, f.at(hf.point(6.0f, -1.7f)), f.at(hf.point(14.0f, -1.6f)), 5, 1.2f * k, 1.0f);
    draw_eye(m, o, f.at(hf.point(3.4f, 1.4f)), (0.8f + 0.4f * J) * 1.4f * f.scale, {1.0f, 0.82f, 0.2f, 1.0f}, f);
    const Rgba crest = ink(p.accent, 0.95f);
    for (int i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        const Vec2 Q = hf.point(-1.0f - 1.2f * fi, 4.0f + 0.3f * fi);
        // The crest tips rise by 1, 2 and 3 units, which fans the feathers out. The roots turn and
        // grow with the head, but these offsets are plain body units, so a feather's length and
        // direction do not change with J or the head's tilt.
        fig.triangle(Q, plus(Q, -4.5f, 1.0f + fi), plus(Q, -1.0f, -1.6f), crest);
    }
}

}  // namespace fernith
