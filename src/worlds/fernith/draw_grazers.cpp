// The two plant eaters on four column legs: the long-neck, whose swaying neck is part of its
// body ribbon, and the Triceratops with its frill, three horns and beak. The far pair of legs
// is drawn darker before the body, the near pair after it.
#include "worlds/fernith/draw.h"

namespace fernith {

void draw_longneck(Mesh& m, float o, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p,
                   float J, double t) {
    const Figure fig{m, o, f};
    const float b = pose.breath;
    // The body height that the legs, trunk and neck are all built on: a crouch of 1 takes it from
    // 46 to 41. Anything attached to the body must use H, or it will come loose when the pose
    // changes.
    const float H = 46.0f + 0.6f * pose.bob - 5.0f * pose.crouch;
    // The head pose nudges the neck by -0.03 to +0.06 at most; d.neck does the main raising and
    // lowering. dn tells how far the neck is below full height and stays at 0 when N exceeds 1.
    const float N = d.neck + 0.06f * tx::clampf(pose.head, -0.5f, 1.0f);
    const float dn = std::max(1.0f - N, 0.0f);
    // Sway grows along the neck, from an amplitude factor of 1.04 at point 1 to 1.76 at point 4.
    // The step of 0.21 in phase makes it ripple, and the id keeps a herd from swaying in unison.
    auto sway = [&](int i) {
        return wave(0.8 * t + 0.21 * i + static_cast<double>(d.id)) * (0.8f + 0.24f * static_cast<float>(i));
    };
    float gx = 0.0f, gy = 0.0f;
    if (d.state == DinoState::Graze) {
        // Cutting off the negative half of the wave makes the head tug back and up, then rest for
        // half a cycle. In other states gx and gy remain 0.
        const float nod = std::max(wave(0.55 * d.gait), 0.0f);
        gx = -2.5f * nod;
        gy = 2.2f * nod + 1.6f * wave(0.7 * d.gait);
    }

    const Colour far_a = tx::mix(p.back, p.mark, 0.5f), far_b = tx::mix(p.mark, p.back, 0.2f);
    // Within each pair the two legs are PI apart, so they swing in opposition. The far pair is
    // also offset by 1 rad from the near one, so the legs do not hide each other in step.
    draw_quad_leg(m, o, f, pose, {{-12.0f, H - 3.0f}, 44.0f, 1.0f, 14.0f, 11.0f, 8.0f, far_a, far_b});
    draw_quad_leg(m, o, f, pose, {{22.0f, H - 3.0f}, 44.0f, 1.0f + PI, 14.0f, 11.0f, 8.0f, far_a, far_b});
    // The points run from tail tip to head. The last four rise with N and move forward with dn: at
    // H = 46 and no nod the head is at height 123 for N = 1 and 58 for N = 0. The nod enters in
    // growing shares (0.5, 0.8, 1 across), so the neck bends instead of breaking.
    const Vec2 spine[] = {{-84.0f, 20.0f + 2.0f * b},
                          {-68.0f, 29.0f + 1.4f * b},
                          {-48.0f, 38.0f + 0.6f * b},
                          {-26.0f, H + 3.0f},
                          {0.0f, H + 6.0f},
                          {24.0f, H + 5.0f},
                          {36.0f, H + 12.0f},
                          {46.0f + 1.8f * dn + sway(1), H + 12.0f + 17.0f * N},
                          {55.0f + 3.6f * dn + sway(2) + 0.5f * gx, H + 12.0f + 41.0f * N + 0.4f * gy},
                          {62.0f + 5.1f * dn + sway(3) + 0.8f * gx, H + 12.0f + 59.0f * N + 0.8f * gy},
                          {69.0f + 6.0f * dn + sway(4) + gx, H + 12.0f + 65.0f * N + gy}};
    // One width for each spine point, eleven in both arrays; add or remove them together.
    const float widths[] = {1.5f, 8.0f, 15.0f, 27.0f, 35.0f, 36.0f, 32.0f, 21.0f, 15.0f, 11.0f, 8.5f};
    draw_body(m, o, f, spine, widths, p, 3, 6);
    draw_back_stripes(m, o, f, spine, widths, p, 2, 6, 0.3f);
    const Rgba fold = ink(p.mark, 0.28f);
    for (const float x : {-14.0f, -2.0f, 10.0f, 22.0f}) fig.segment({x, H + 12.0f}, {x + 3.0f, H - 2.0f}, 0.7f, fold);
    const Colour near_a = tx::mix(p.flank, p.back, 0.35f), near_b = tx::mix(p.back, p.mark, 0.35f);
    draw_quad_leg(m, o, f, pose, {{-26.0f, H - 3.0f}, 44.0f, PI, 15.0f, 12.0f, 8.5f, near_a, near_b});
    draw_quad_leg(m, o, f, pose, {{12.0f, H - 3.0f}, 44.0f, 0.0f, 15.0f, 12.0f, 8.5f, near_a, near_b});

    const float a = 0.25f * pose.head - 0.35f;
    const float k = J;
    // The head hangs on the last spine point, so this index has to follow any change in the
    // spine's length. The frame scales positions by k, while the sizes below must be multiplied by
    // k themselves.
    const HeadFrame hf = head_frame(spine[10], a, k);
    const float j = pose.jaw;
    fig.ellipse(hf.point(3.5f, 0.0f), 8.0f * k, 4.8f * k, a, ink(tx::mix(p.back, p.flank, 0.5f)), 14);
    fig.ellipse(hf.point(10.5f, -0.8f), 6.0f * k, 3.4f * k, a, ink(p.flank), 12);
    fig.ellipse(hf.point(5.5f, 3.6f), 4.0f * k, 2.4f * k, a, ink(tx::mix(p.flank, p.belly, 0.2f)), 10);
    // The lower jaw drops by 3 units per unit of jaw: at 0.5 its centre goes from -3.2 to -4.7.
    fig.ellipse(hf.point(8.0f, -3.2f - 3.0f * j), 5.2f * k, 1.6f * k, a, ink(tx::mix(p.belly, p.flank, 0.4f)), 10);
    for (const float u : {11.0f, 12.2f, 13.4f, 14.6f})
        fig.segment(hf.point(u, -2.2f), hf.point(u, -3.7f), 0.6f, Rgba{0.828f, 0.792f, 0.684f, 0.9f});
    draw_eye(m, o, f.at(hf.point(3.0f, 1.6f)), (0.8f + 0.4f * J) * 1.6f * f.scale, p.accent, f);
    fig.ellipse_on_screen(hf.point(14.5f, 0.5f), 0.9f, 0.6f, 0.0f, ink(p.mark), 6);
}

void draw_triceratops(Mesh& m, float o, const BodyFrame& f, const Dino&, const Pose& pose, const DinoPalette& p,
                      float J) {
    const Figure fig{m, o, f};
    const float b = pose.breath;
    const float H = 21.0f + pose.bob - 5.0f * pose.crouch;
    // Just a lowered head bends the front of the spine. At head -0.7 the last point drops by 4.2,
    // from 26 to 21.8 when H is 21; a raised head changes the tilt alone.
    const float e = std::max(-pose.head, 0.0f);

    const Colour far_a = tx::mix(p.back, p.mark, 0.5f), far_b = tx::mix(p.mark, p.back, 0.2f);
    draw_quad_leg(m, o, f, pose, {{-14.0f, H - 3.0f}, 20.0f, 1.0f, 11.0f, 8.5f, 6.0f, far_a, far_b});
    draw_quad_leg(m, o, f, pose, {{20.0f, H - 3.0f}, 20.0f, 1.0f + PI, 11.0f, 8.5f, 6.0f, far_a, far_b});
    // The last point is repeated as the head's anchor further down. Change both together, or the
    // head parts from the neck.
    const Vec2 spine[] = {{-48.0f, 10.0f + 1.2f * b}, {-36.0f, 15.0f + 0.8f * b}, {-22.0f, H + 3.0f},
                          {-6.0f, H + 8.0f},          {10.0f, H + 9.0f},          {24.0f, H + 8.0f - 2.0f * e},
                          {33.0f, H + 5.0f - 6.0f * e}};
    const float widths[] = {1.0f, 5.0f, 14.0f, 22.0f, 25.0f, 24.0f, 19.0f};
    draw_body(m, o, f, spine, widths, p, 2, 5);
    draw_back_stripes(m, o, f, spine, widths, p, 1, 5, 0.35f);
    const Rgba dot = ink(p.mark, 0.35f);
    for (int i = 0; i < 9; ++i) {
        const float fi = static_cast<float>(i);
        const float x = -26.0f + 6.2f * fi;
        // From the seventh dot on (x = 11.2) the row sits 1 unit lower, following the back as it
        // slopes down to the neck.
        const float y = H + 9.5f + 0.6f * std::sin(0.5f * fi) - (x > 10.0f ? 1.0f : 0.0f);
        fig.disc({x, y}, 1.1f, dot);
    }
    const Colour near_a = tx::mix(p.flank, p.back, 0.35f), near_b = tx::mix(p.back, p.mark, 0.35f);
    draw_quad_leg(m, o, f, pose, {{-22.0f, H - 3.0f}, 20.0f, PI, 12.0f, 9.0f, 6.5f, near_a, near_b});
    draw_quad_leg(m, o, f, pose, {{12.0f, H - 3.0f}, 20.0f, 0.0f, 12.0f, 9.0f, 6.5f, near_a, near_b});

    const float a = 0.4f * pose.head - 0.25f;
    const float k = J;
    const HeadFrame hf = head_frame({33.0f, H + 5.0f - 6.0f * e}, a, k);
    // The frill follows 60% of the head's tilt, so it swings less than the face when the head
    // moves.
    const float frill = 0.6f * a - 0.12f;
    const Vec2 fc = hf.point(-1.0f, 7.0f);
    fig.ellipse(fc, 14.5f * k, 18.5f * k, frill, ink(tx::mix(p.accent, p.mark, 0.2f)), 20);
    // The smaller ellipse on top leaves the outer one showing as a band around the frill.
    fig.ellipse({fc.x + 0.8f, fc.y - 0.5f}, 11.6f * k, 15.2f * k, frill, ink(tx::mix(p.flank, p.accent, 0.4f)), 18);
    // Gives a point on an ellipse around the same centre as fc, in head coordinates, so the spikes
    // and ribs move with the head.
    auto rim = [&](float phi, float rx, float ry) { return hf.point(-1.0f + rx * std::cos(phi), 7.0f + ry * std::sin(phi)); };
    // Thirteen spikes spread evenly from -1.35 to 1.35 rad. Their bases lie at radii 13.6 and
    // 17.2, slightly under the frill's 14.5 and 18.5, so they overlap its edge and leave no gap.
    for (int i = 0; i < 13; ++i) {
        const float phi = -1.35f + 0.225f * static_cast<float>(i);
        fig.triangle(rim(phi, 13.6f, 17.2f), rim(phi, 16.4f, 20.6f), rim(phi + 0.1f, 13.6f, 17.2f),
                     Rgba{0.94f, 0.84f, 0.62f, 1.0f});
    }
    const Rgba rib = ink(p.mark, 0.35f);
    for (int i = 0; i < 7; ++i) fig.segment(fc, rim(-1.0f + 0.33f * static_cast<float>(i), 10.0f, 13.0f), 0.6f, rib);
    // The face comes after the frill so that it covers the frill's middle, and the beak, horns and
    // eye then go on top of it.
    fig.ellipse(hf.point(6.5f, 0.0f), 11.0f * k, 7.2f * k, a, ink(tx::mix(p.back, p.flank, 0.6f)), 16);
    fig.ellipse(hf.point(15.0f, -2.0f), 7.0f * k, 4.6f * k, a, ink(p.flank), 12);
    const Vec2 tip = hf.point(21.0f, -2.0f);
    fig.triangle(hf.point(17.0f, 1.0f), hf.point(17.0f, -5.2f), {tip.x + 1.2f, tip.y - 0.6f}, Rgba{0.84f, 0.7f, 0.42f, 1.0f});
    const Rgba horn0{0.66f, 0.58f, 0.44f, 1.0f}, horn1{0.8f, 0.735f, 0.6f, 1.0f}, horn2{0.94f, 0.89f, 0.76f, 1.0f};
    // Each brow horn is bent from two tapers that meet at the same point with the same width and
    // colour. The shared width is 0.55 of the base, 1.98 for 3.6 and 1.76 for 3.2; the nose horn
    // is a single taper.
    fig.taper(hf.point(8.0f, 5.5f), hf.point(17.0f, 11.0f), 3.6f * k, 1.98f * k, horn0, horn1);
    fig.taper(hf.point(17.0f, 11.0f), hf.point(27.0f, 11.5f), 1.98f * k, 0.4f, horn1, horn2);
    fig.taper(hf.point(4.5f, 5.0f), hf.point(13.0f, 10.5f), 3.2f * k, 1.76f * k, horn0, horn1);
    fig.taper(hf.point(13.0f, 10.5f), hf.point(23.0f, 10.0f), 1.76f * k, 0.4f, horn1, horn2);
    fig.taper(hf.point(16.0f, 3.0f), hf.point(22.0f, 7.4f), 3.0f * k, 0.4f, horn0, horn2);
    // The brow is drawn after the horns so that it covers their roots, and before the eye so that
    // the eye stays visible.
    fig.ellipse(hf.point(9.0f, 4.2f), 4.2f * k, 1.9f * k, a, ink(tx::mix(p.mark, p.flank, 0.4f)), 8);
    draw_eye(m, o, f.at(hf.point(8.8f, 2.6f)), (0.8f + 0.4f * J) * 1.6f * f.scale, {0.96f, 0.76f, 0.28f, 1.0f}, f);
    fig.ellipse_on_screen(hf.point(19.0f, 0.4f), 1.0f, 0.7f, 0.0f, ink(p.mark), 6);
}

}  // namespace fernith
