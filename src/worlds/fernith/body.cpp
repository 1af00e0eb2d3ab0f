// The body measures every part of the world shares (size, length, walkable range, speeds, the
// box a press hits) and the pose each state calls for.
#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "worlds/fernith/dino.h"

namespace fernith {

namespace {

}  // namespace

// Negative angles work as well, because floor rounds down: -1 becomes about 5.28 before the sine
// is taken.
float wave(double a) {
    // Reduced in double by whole turns (cheaper than a library reduction of a huge argument),
    // so that waves of the clock and the gait stay smooth after days of running.
    constexpr double TURN = 6.283185307179586;
    return std::sin(static_cast<float>(a - TURN * std::floor(a * (1.0 / TURN))));
}

namespace {

// Pace grows with the square root of size, and the young get a bonus of up to 15%. A hatchling
// (growth 0) gets 1.15 * sqrt(0.186), about 0.50, and a grown one 1.0 * sqrt(0.62), about 0.79.
float speed_factor(const Dino& d) { return (1.15f - 0.15f * d.growth) * std::sqrt(size_scale(d.growth)); }

}  // namespace

// Runs from 0.186 at growth 0 to 0.62 at growth 1, so a hatchling is 30% of its grown size. The
// clamp also keeps a negative growth out of pow, which would return NaN for the fractional
// exponent.
float size_scale(float growth) {
    const float s = std::pow(tx::clamp01(growth), 0.8f);
    return (0.7f * s + 0.3f) * 0.62f;
}

float body_length(float growth, Species species) { return size_scale(growth) * traits(species).body_length; }

// The inset is capped at half the stretch, so range_min never passes range_max and the pair can be
// handed to a clamp. On a stretch 100 to 160, a body 80 long gets 130 from both and stands in the
// middle.
float range_min(float growth, Species species, float lo, float hi) {
    return lo + std::min(body_length(growth, species) / 2.0f, (hi - lo) / 2.0f);
}

float range_max(float growth, Species species, float lo, float hi) {
    return hi - std::min(body_length(growth, species) / 2.0f, (hi - lo) / 2.0f);
}

float walk_speed(const Dino& d) {
    const float v = speed_factor(d) * traits(d.species).walk_speed;
    return d.limp_secs > 0.0f ? v * 0.6f : v;
}

float run_speed(const Dino& d) {
    const float v = speed_factor(d) * traits(d.species).run_speed;
    return d.limp_secs > 0.0f ? v * 0.5f : v;
}

// The negated test turns away a NaN health along with the dead. The height has a floor of 14 so
// that small ones can still be hit; with d.y at 500 that box spans 480 to 508.
std::optional<BodyBox> body_box(const Dino& d) {
    if (!(d.health > 0.0f)) return std::nullopt;
    float h = std::max(size_scale(d.growth) * traits(d.species).body_height, 14.0f);
    if (d.species == Species::Pteranodon && d.state == DinoState::Fly) h = 22.0f;
    return BodyBox{d.x, body_length(d.growth, d.species) / 2.0f, d.y - h - 6.0f, d.y + 8.0f};
}

namespace {

// The bite's three beats over its 0.6 s: the wind-up, the snap and the pull back.
void bite_pose(Pose& pose, const Dino& d) {
    // strike_secs counts down from 0.6, so q runs from 0 to 1. With no strike left q is 1, and the
    // pose rests at the end of the pull back.
    const float q = tx::clamp01(1.0f - d.strike_secs / 0.6f);
    if (q < 0.3f) {
        const float v = q / 0.3f;
        pose.lunge = -5.0f * v;
        pose.jaw = v;
        pose.head = 0.3f * v;
        pose.crouch = 0.2f * v;
    } else if (q < 0.55f) {
        // m goes from 0 to 1 while q goes from 0.3 to 0.55. The lunge starts at the wind-up's -5
        // and ends at 15, where the pull back takes over; change one beat's end and the next
        // beat's start must follow.
        const float m = 4.0f * (q - 0.3f);
        pose.lunge = 20.0f * m - 5.0f;
        pose.jaw = 1.0f - 0.3f * m;
        pose.head = 0.3f - 0.9f * m;
        pose.reach = m;
    } else {
        const float m = std::min((q - 0.55f) / 0.45f, 1.0f);
        pose.jaw = 0.7f * (1.0f - std::min(4.0f * m, 1.0f));
        pose.head = 0.5f * m - 0.6f;
        pose.reach = 1.0f - m;
        pose.lunge = 15.0f - 12.0f * m;
    }
}

// Standing about: a slow sway, now and then a look down or a yawn, each dino in its own time
// (k from its id); c is the breath wave.
void idle_pose(Pose& pose, const Dino& d, double t, double k, float c) {
    pose.bob = 0.35f * wave(1.6 * t + k);
    pose.head = 0.16f * wave(0.7 * t + k);
    // The look down fills the top of a slow wave: nothing below 0.7, full at 1. At m = 0.85, g is
    // 0.5, which lowers the head by 0.375 and crouches by 0.06.
    const float m = wave(0.5 * k + 0.23 * t);
    if (m > 0.7f) {
        const float g = std::min((m - 0.7f) / 0.3f, 1.0f);
        pose.head -= 0.75f * g;
        pose.crouch = 0.12f * g;
        pose.jaw = 0.12f * g * std::fabs(wave(9.0 * t));
    }
    const float o = wave(2.1 * k + 0.11 * t);
    if (o > 0.93f) {
        const float e = std::min((o - 0.93f) / 0.07f, 1.0f);
        // The larger jaw wins, so a yawn that overlaps the look down isn't closed by the small
        // chewing motion.
        pose.jaw = std::max(pose.jaw, 0.85f * e);
        pose.head += 0.35f * e;
    }
    pose.breath = 0.25f * wave(3.1 * t + k) + 1.25f * c;
    if (d.state == DinoState::Idle) pose.lunge = 0.8f * wave(0.5 * t + k);
}

}  // namespace

Pose pose_for_state(const Dino& d, double t) {
    using enum DinoState;
    const double a = d.gait;
    const double p = 0.9 * d.gait;
    const double k = 1.73 * static_cast<double>(d.id);
    const float c = wave(1.4 * t + static_cast<double>(d.id));
    Pose pose;
    // Kept within one period of half the angle, so that the drawing's waves of it and of half
    // of it stay smooth however long the gait has grown.
    pose.phase = static_cast<float>(std::fmod(p, 4.0 * 3.141592653589793));
    pose.breath = c;
    const float s2p = std::fabs(wave(2.0 * p));
    bool idle = false;
    switch (d.state) {
    case Walk:
        pose.stride = 7.0f;
        pose.lift = 3.0f;
        pose.bob = 0.8f * s2p;
        break;
    case Run:
    case Flee:
        pose.stride = 13.0f;
        pose.lift = 6.0f;
        pose.bob = 2.2f * s2p;
        pose.breath = 0.3f * c;
        pose.head = -0.2f;
        break;
    case Graze: {
        // The negative half of the wave is cut to 0, so the head stays down for half of the cycle
        // and lifts in the other half. The jaw chews while l is near 0 and holds still once the
        // head is up.
        const float l = std::max(wave(0.55 * a), 0.0f);
        pose.head = 0.55f * l - 1.0f;
        pose.jaw = l > 0.1f ? 0.15f : 0.55f * std::fabs(wave(3.4 * a));
        pose.lunge = -1.6f * l;
        pose.crouch = 0.1f + 0.12f * (1.0f - l);
        break;
    }
    case Feed: {
        const float l = std::max(wave(0.62 * a), 0.0f);
        pose.head = 0.95f * l - 0.95f;
        pose.jaw = l > 0.25f ? 0.25f : 0.9f * std::fabs(wave(2.4 * a));
        pose.lunge = 2.0f * (1.0f - l) - 4.0f * l;
        pose.crouch = 0.25f * (1.0f - l);
        pose.reach = 0.2f * (1.0f - l);
        break;
    }
    case Asleep:
        pose.sleep = 1.0f;
        pose.asleep = true;
        break;
    case Airborne:
    case Carried:
        pose.dangling = true;
        pose.stride = 10.0f;
        pose.head = -0.1f;
        break;
    case Climb:
        pose.stride = 8.0f;
        pose.lift = 4.0f;
        break;
    case Roar:
        pose.head = 0.85f;
        pose.jaw = 1.0f;
        pose.bob = 0.25f * wave(30.0 * t);
        break;
    case Bite: bite_pose(pose, d); break;
    case Charge:
        pose.stride = 11.0f;
        pose.lift = 5.0f;
        pose.bob = 1.8f * s2p;
        pose.head = -0.9f;
        pose.crouch = 0.15f;
        if (d.strike_secs > 0.0f) {
            const float q = tx::clamp01(1.0f - d.strike_secs / 0.6f);
            pose.stride = 5.0f;
            // The strike's three stages share their end points: the lunge goes 0 to -7, then -7 to
            // 19, then 19 to 3. These values replace the plain charging pose set above.
            if (q < 0.3f) {
                pose.lunge = -7.0f * q / 0.3f;
                pose.head = -0.4f;
                pose.crouch = 0.3f;
            } else if (q < 0.6f) {
                pose.lunge = 26.0f * (q - 0.3f) / 0.3f - 7.0f;
                pose.head = -1.0f;
                pose.stride = 12.0f;
            } else {
                pose.lunge = 19.0f - 16.0f * (q - 0.6f) / 0.4f;
                pose.head = -0.8f;
            }
        }
        break;
    case Recoil:
        pose.crouch = 0.5f;
        pose.head = -0.6f;
        break;
    case Hatch:
        pose.crouch = 0.4f;
        pose.bob = 0.6f * wave(12.0 * t);
        break;
    case Alert: pose.head = 0.8f + 0.08f * wave(2.0 * t); break;
    case Idle:
    case Fly:
    case Perch: idle = true; break;
    }
    if (idle) idle_pose(pose, d, t, k, c);
    // Runs after the state's own pose and overwrites it, so a locked dinosaur looks the same
    // whatever its state. The limp is an else branch and therefore can't lower the head of a
    // locked one.
    if (d.locked) {
        pose.stride = 0.0f;
        pose.lift = 0.0f;
        pose.lunge = 8.0f + 1.5f * wave(38.0 * t);
        pose.bob = 0.5f * wave(38.0 * t);
        pose.head = d.species == Species::Triceratops ? -1.0f : -0.45f;
        pose.crouch = 0.32f;
        pose.reach = 0.6f;
        pose.jaw = d.species == Species::TRex ? 0.85f : 0.0f;
    } else if (d.limp_secs > 0.0f) {
        pose.crouch = std::max(pose.crouch, 0.25f);
        pose.head = std::min(pose.head, -0.5f);
    }
    // The flinch fades in a straight line over half a second: 0.35 at the blow, 0.175 after 0.25
    // s. Taking the larger value keeps a deeper crouch that another rule has set.
    if (d.since_hurt < 0.5f) pose.crouch = std::max(pose.crouch, 0.35f * (1.0f - 2.0f * d.since_hurt));
    // The Roar case has already opened the jaw fully, so this counts for a locked dinosaur, whose
    // jaw was overwritten above.
    if (d.state == Roar) pose.jaw = std::max(pose.jaw, tx::clamp01(d.roar_secs));
    // Holds the full 0.55 until 0.3 s of squash are left, then eases off; at 0.15 s the crouch is
    // at least 0.275.
    if (d.squash > 0.0f) pose.crouch = std::max(pose.crouch, 0.55f * std::min(d.squash / 0.3f, 1.0f));
    pose.sleep = d.state == Asleep ? 1.0f : 0.0f;
    return pose;
}

}  // namespace fernith
