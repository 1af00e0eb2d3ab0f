// Snowballs outside the piles (the yeti's thrown ones, the loose ones on the ledges) and what
// the pointer's hand holds.
#include <algorithm>

#include "worlds/snowleaf/draw.h"

namespace snowleaf {

void draw_thrown_balls(Pen p, const World& w, float night) {
    // The seed moves with the flight, so the lumpy outline shimmers.
    for (const ThrownBall& b : w.thrown_balls) draw_snowball(p, b.x, b.y, b.radius, 3.0f * b.age, night, b.spin);
}

void draw_loose_balls(Pen p, const World& w, float night, std::span<const tx::Cover> covers) {
    for (const Snowball& b : w.snowballs)
        // Its lumps reach 1.064 radii out, the rim line half a DIP past them.
        if (tx::can_show(b.x, b.y, 1.07f * b.radius + 2.0f, w.common.width, w.common.height, covers))
            draw_snowball(p, b.x, b.y, b.radius, 1.7f * static_cast<float>(b.id), night, b.spin);
}

void draw_hand(Pen p, const World& w, float night) {
    const Hand& hand = w.hand;
    if (hand.state == HandState::Empty) return;
    if (hand.snow) {
        const float R = std::max(hand.radius, 1.5f);
        const bool resting = hand.state == HandState::Resting;
        const Rgba shadow = resting ? Rgba{0.044f, 0.055f, 0.088f, 0.22f} : Rgba{0.024f, 0.03f, 0.048f, 0.12f};
        tx::push_ellipse(p.mesh, p.outline, hand.ball_x + 2.0f, hand.ball_y + 0.95f * R + 2.0f, (resting ? 0.95f : 0.85f) * R,
                         0.22f * R, 0.0f, shadow, 14);
        draw_snowball(p, hand.ball_x, hand.ball_y, R, hand.seed, night, hand.roll);
        return;
    }
    // A handful of leaves circling the hand point on an ellipse flattened to 0.8.
    const float s = 12.9898f * hand.seed;
    for (std::uint32_t i = 0; i < hand.leaf_count; ++i) {
        const float fi = static_cast<float>(i);
        auto h = [&](float k) { return hash01(s + (fi + k) * 78.233f); };
        const float a = tx::clock_angle(2.4 * i + 0.6 * w.common.clock);
        const float r = 9.0f * h(0) + 4.0f;
        draw_leaf(p, hand.ball_x + r * std::cos(a), hand.ball_y + 0.8f * r * std::sin(a) + 2.0f, 3.0f * h(40) + 11.0f, a + 1.0f,
                  0.5f + 0.4f * wave(i + w.common.clock), tx::saturate_cast<std::uint8_t>(clampf(6.0f * h(9), 0.0f, 255.0f)), night,
                  1.0f, false, h(3));
    }
}

}  // namespace snowleaf
