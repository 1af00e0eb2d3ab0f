// The yeti's departure after it has toppled a snowman: it walks off towards the farther edge,
// hopping onto ledges in its way, three small followers trot along its exact path, and once
// they are gone it walks back in from the other side and climbs onto a ledge.
#include <algorithm>
#include <cmath>

#include "worlds/snowleaf/world.h"

namespace snowleaf {

namespace {

// Eases v towards the target by the factor 1 - exp(-rate h).
void ease_to(float& v, float target, float rate, float h) { v += (target - v) * (1.0f - std::exp(-rate * h)); }

}  // namespace

// Advances the yeti by one frame through WalkOff, then Away. Away has two phases told apart by
// target_x: negative while it waits off screen, otherwise the x it walks in to. The facing stays
// the same throughout, so it leaves by one edge and returns from the opposite one.
bool World::yeti_away(Yeti& y, float h) {
    const float f = y.facing;
    const auto walk = [&](float v) {
        const float nx = y.x + v * f * h;
        // A vertical speed of exactly zero means standing. Gravity is added each frame and landing
        // resets it to zero, so a new hop can only start from the ground.
        if (y.vy == 0.0f) {
            const float ahead = floor_at(nx + 16.0f * f, y.y);
            // The take-off speed is sqrt(2 g rise) with g = 900 and 14 units to spare. A ledge 36
            // units up gives sqrt(50 * 1800) = 300, which peaks about 50 units up, enough to come
            // down on top.
            if (ahead < y.y - 4.0f) y.vy = -std::sqrt((y.y - ahead + 14.0f) * 1800.0f);
        }
        y.vy += 900.0f * h;
        const float ny = y.y + h * y.vy;
        // The floor is looked up from the higher of the old and new positions, so one passed
        // during a fast fall still counts. Landing also needs downward motion, or the hop would be
        // cancelled as it starts.
        const float g = floor_at(nx, std::min(ny, y.y));
        if (g <= ny && y.vy >= 0.0f) {
            y.y = g;
            y.vy = 0.0f;
        } else {
            y.y = ny;
        }
        y.x = nx;
    };

    y.timer += h;
    if (y.state == YetiState::WalkOff) {
        walk(150.0f);
        // Only a trail that already has a starting point is extended. Each point stores the length
        // walked so far, hops included, which is what the followers are placed by.
        if (!yeti_trail.empty()) {
            const TrailPoint& last = yeti_trail.back();
            const float step = std::sqrt((y.x - last.x) * (y.x - last.x) + (y.y - last.y) * (y.y - last.y));
            // Points closer than a DIP add nothing the followers could see; skipping them keeps
            // the trail as long as the path, however short the frames.
            if (step >= 1.0f) yeti_trail.push_back(TrailPoint{last.distance + step, y.x, y.y});
        }
        y.walk_phase = tx::fract(y.walk_phase + 3.4f * h);
        y.presence = 1.0f;
        const float t = y.timer;
        ease_to(y.hands[LEFT_X], -13.0f, 8.0f, h);
        ease_to(y.hands[RIGHT_X], 13.0f, 8.0f, h);
        y.hands[LEFT_Y] = 4.0f * std::sin(17.0f * t) - 27.0f;
        y.hands[RIGHT_Y] = -27.0f - 4.0f * std::sin(17.0f * t);
        ease_to(y.crouch, 0.05f, 6.0f, h);
        ease_to(y.lean, f, 6.0f, h);
        ease_to(y.mouth, 1.0f, 8.0f, h);
        ease_to(y.look, -f, 6.0f, h);
        ease_to(y.bounce, 0.7f, 6.0f, h);
        // The chance scales with the frame time, giving about 14 particles a second at usual frame
        // rates; at h = 1/60 it is about 0.23 per frame.
        if (y.vy == 0.0f && common.rng.next_f32() < 14.0f * h)
            spawn_fall_particle(y.x - 8.0f * f, y.y - 2.0f, false, -40.0f * f, -60.0f, 1.0f);
        if (y.x < -50.0f || y.x > common.width + 50.0f) {
            y.state = YetiState::Away;
            y.timer = 0.0f;
            y.tick = 4.5f + 2.5f * common.rng.next_f32();
            // Marks the waiting phase. The entry targets chosen later are positive, so they can't
            // be mistaken for it.
            y.target_x = -1.0f;
            y.presence = 0.0f;
        }
        return true;
    }

    // Away: waiting off screen, then walking back in.
    if (y.target_x < 0.0f) {
        // Both the random wait of 4.5 to 7 seconds and the followers' exit must be over before the
        // yeti reappears.
        if (y.timer >= y.tick && followers.empty()) {
            y.x = f > 0.0f ? -45.0f : common.width + 45.0f;
            y.y = floor_at(y.x, common.height);
            y.vy = 0.0f;
            const float r = common.rng.next_f32();
            // The target lies in the outer part of the side it enters from. With a width of 1000
            // that is 120 to 300 when facing right and 700 to 880 when facing left.
            y.target_x = f > 0.0f ? common.width * (0.18f * r + 0.12f) : common.width * (0.18f * r + 0.7f);
            y.presence = 1.0f;
            y.timer = 0.0f;
        }
        return true;
    }
    walk(52.0f);
    y.walk_phase = tx::fract(y.walk_phase + 1.4f * h);
    ease_to(y.bounce, 0.1f, 4.0f, h);
    ease_to(y.crouch, 0.2f, 5.0f, h);
    ease_to(y.lean, 0.3f * f, 4.0f, h);
    ease_to(y.mouth, 0.3f, 5.0f, h);
    ease_to(y.look, std::sin(3.0f * y.timer), 6.0f, h);
    ease_to(y.hands[LEFT_Y], -12.0f, 6.0f, h);
    ease_to(y.hands[RIGHT_Y], -12.0f, 6.0f, h);
    const bool reached = f > 0.0f ? y.x >= y.target_x : y.x <= y.target_x;
    if (reached && y.vy == 0.0f) {
        bool stepped = false;
        for (const Surface& s : common.surfaces) {
            if (!s.seen || !(y.x >= s.x && y.x <= s.x + s.w)) continue;
            const bool on_span = std::any_of(s.spans.begin(), s.spans.end(), [&](const Span& sp) {
                return sp.x0 - 1.0f <= y.x && y.x <= sp.x1 + 1.0f;
            });
            // The standing line is 0.4 of the depth above the surface's y. With y = 300 and depth
            // 10 it is 296, so feet from 290 to 302 are accepted.
            if (!on_span || !(std::fabs(s.y - 0.4f * s.depth_at(y.x) - y.y) <= 6.0f)) continue;
            y.surface_id = s.id;
            y.offset = y.x - s.x;
            y.state = YetiState::Dance;
            y.timer = 0.0f;
            y.acts = 0;
            stepped = true;
            break;
        }
        // Moving the goal 40 units on lets the yeti keep walking before the next search.
        if (!stepped) y.target_x += 40.0f * f;
    }
    if ((f > 0.0f && y.x > common.width + 80.0f) || (f < 0.0f && y.x < -80.0f)) {
        // No ledge on the way: it fades and comes back at an entry point.
        y.state = YetiState::FadeOut;
        y.relocate = true;
        y.timer = 1.0f;
        y.presence = 0.0f;
    }
    return true;
}

// Places each follower by its distance along yeti_trail, so it repeats the yeti's hops without any
// physics of its own.
void World::step_followers(float h) {
    if (followers.empty()) return;
    const bool leaving = yeti && yeti->state == YetiState::WalkOff;
    const float end = (yeti_trail.empty() ? 0.0f : yeti_trail.back().distance) - 48.0f;
    for (std::size_t j = 0; j < followers.size(); ++j) {
        Follower& fo = followers[j];
        const float d0 = fo.distance;
        float d = d0 + fo.speed * h;
        // While the yeti is still walking, the followers queue 48, 88 and 128 units behind it, and
        // so on. For a trail of 200 the first stops at 152. The outer max keeps a follower from
        // sliding backwards when the limit is behind it.
        if (leaving) d = std::max(d0, std::min(d, end - 40.0f * static_cast<float>(j)));
        fo.step_phase = tx::fract(fo.step_phase + 3.8f * h);
        fo.distance = d;
        if (yeti_trail.empty()) continue;
        const TrailPoint& first = yeti_trail.front();
        // A negative distance puts the follower on a level line before the trail's first point;
        // the sign of scale gives the direction.
        if (d < 0.0f) {
            fo.x = first.x + d * fo.scale;
            fo.y = first.y;
            continue;
        }
        // The binary search relies on distances growing along the trail, which holds because only
        // positive steps are appended.
        const auto after = std::lower_bound(yeti_trail.begin(), yeti_trail.end(), d,
                                            [](const TrailPoint& p, float v) { return p.distance < v; });
        const std::size_t i = static_cast<std::size_t>(after - yeti_trail.begin());
        if (i == 0) {
            fo.x = first.x;
            fo.y = first.y;
        } else if (i < yeti_trail.size()) {
            const TrailPoint& a = yeti_trail[i - 1];
            const TrailPoint& b = yeti_trail[i];
            const float u = (d - a.distance) / std::max(b.distance - a.distance, 0.001f);
            fo.x = a.x + (b.x - a.x) * u;
            fo.y = a.y + (b.y - a.y) * u;
        } else {
            // Past the last point the follower runs straight on at the same height, which carries
            // it off screen after the yeti has stopped adding points.
            const TrailPoint& last = yeti_trail.back();
            fo.x = last.x + (d - last.distance) * fo.scale;
            fo.y = last.y;
        }
        // Negative distances have already left the loop body, so this burst happens just on the
        // frame that crosses zero. The angles from PI to 2 PI send it upwards.
        if (d0 < 0.0f) {
            for (int k = 0; k < 8; ++k) {
                const float a = tx::PI + tx::PI * common.rng.next_f32();
                spawn_fall_particle(fo.x, fo.y - 4.0f, false, 60.0f * std::cos(a), 80.0f * std::sin(a), 1.0f);
            }
        }
    }
    std::erase_if(followers, [&](const Follower& fo) {
        return (fo.scale > 0.0f && fo.x >= common.width + 60.0f) || (fo.scale < 0.0f && fo.x <= -60.0f);
    });
    if (followers.empty()) yeti_trail.clear();
}

}  // namespace snowleaf
