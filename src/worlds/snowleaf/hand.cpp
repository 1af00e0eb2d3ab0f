// The scooped snowball or handful of leaves follows the pointer on a spring; a snowball
// pressed onto a snow pile rests on it and rolls along, growing by what it picks up.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

// The held ball eases towards the pointer or a resting place on a pile, and its actual sideways
// movement then drives the snow pickup, the puffs and the roll.
void World::step_hand(float h) {
    Hand& hd = hand;
    if (hd.state == HandState::Empty) return;
    // Pickup changes only the target radius, so the ball swells smoothly instead of jumping.
    hd.radius += (hd.target_radius - hd.radius) * (1.0f - std::exp(-8.0f * h));

    Surface* ground = nullptr;
    float top = 0.0f;
    if (hd.snow) {
        for (Surface& s : common.surfaces) {
            if (!s.seen || s.season != season_now || !(hd.ball_x >= s.x && hd.ball_x <= s.x + s.w) ||
                !s.spans_contain(hd.ball_x))
                continue;
            const float t = s.y - s.depth_at(hd.ball_x);
            if (!(std::fabs(hd.y - t) < hd.radius + 36.0f)) continue;
            // Among the piles in reach, the one whose top is nearest to the pointer's height wins.
            if (ground == nullptr || std::fabs(hd.y - t) < std::fabs(hd.y - top)) {
                ground = &s;
                top = t;
            }
        }
    }
    // With radius 20 and a top at 500, the ball rests once the pointer is below 478.
    const bool rests = ground != nullptr && hd.y + 0.6f * hd.radius > top - 10.0f;
    const Vec2 goal = rests ? Vec2{hd.x, top - 0.92f * hd.radius} : Vec2{hd.x, hd.y};

    // A larger ball follows more slowly: the rate is 24 at radius 0 and 12 at radius 20.
    const float k = 24.0f / (1.0f + 0.05f * hd.radius);
    const float old_x = hd.ball_x;
    hd.ball_x += (goal.x - hd.ball_x) * (1.0f - std::exp(-k * h));
    hd.ball_y += (goal.y - hd.ball_y) * (1.0f - std::exp(-1.3f * k * h));
    const float dx = hd.ball_x - old_x;

    // A ball that has not moved sideways takes nothing, and growth ends at a target radius of 30.
    if (dx != 0.0f && rests && hd.snow && hd.target_radius < 30.0f && !ground->cells.empty()) {
        std::vector<float>& c = ground->cells;
        const std::size_t i = ground->cell_index(hd.ball_x);
        // Radius 20 reaches 7 cells to each side.
        const std::size_t reach = tx::saturate_cast<std::size_t>(std::floor(hd.radius / 4.0f)) + 2;
        const float fraction = std::min(0.12f * std::fabs(dx), 0.6f);
        float taken = 0.0f;
        // The lower bound is tested before subtracting because an unsigned index would wrap
        // around; the upper one stops at the last cell.
        for (std::size_t j = i >= reach ? i - reach : 0; j <= std::min(i + reach, c.size() - 1); ++j) {
            const float m = std::min(c[j], c[j] * fraction);
            c[j] -= m;
            taken += m;
        }
        if (taken > 0.0f) {
            // The ball's area grows by the snow taken, packed 2.6 times.
            const float area = tx::PI * hd.target_radius * hd.target_radius + 4.0f * 2.6f * taken;
            // Radius 10 with 5 taken grows to about 10.8.
            hd.target_radius = std::min(std::sqrt(area / tx::PI), 30.0f);
        }
        // The chance of a puff rises with the distance rolled, from 25% at 1 to 60% from 2.4 on,
        // and it appears on the trailing side.
        if (common.rng.next_f32() < std::min(0.25f * std::fabs(dx), 0.6f)) {
            const float s = dx < 0.0f ? 1.0f : -1.0f;
            const float r1 = common.rng.next_f32(), r2 = common.rng.next_f32(), r3 = common.rng.next_f32(), r4 = common.rng.next_f32();
            push_particle(make_particle(ParticleKind::Puff, hd.ball_x + 0.8f * s * hd.radius, hd.ball_y + 0.8f * hd.radius,
                                        s * (8.0f + 32.0f * r1), -(8.0f + 27.0f * r2), 1.2f + 1.2f * r3,
                                        0.35f + 0.35f * r4));
        }
    }
    // Distance over radius is the angle of rolling without slipping; the floor of 4 keeps a tiny
    // ball from spinning wildly.
    hd.roll = tx::angle_remainder(hd.roll + dx / std::max(hd.radius, 4.0f));
    hd.state = rests ? HandState::Resting : HandState::Hanging;
}

}  // namespace snowleaf
