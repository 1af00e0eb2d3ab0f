// A ninja's pose by its state: where its feet, hands and hip go, how it leans, where its sword
// points and how it looks, from its state, timers and the world clock. The whole animation of
// the figure, as small formulas per group of states.
#include <cmath>

#include "worlds/petalune/world.h"

namespace petalune {

namespace {

using tx::clamp01;
using tx::smooth;

// States that move alike share a group, and with it one function below.
enum class PoseGroup : std::uint8_t {
    Stance,
    RunCycle,
    Sneak,
    Crouch,
    Flight,
    Landing,
    Throw,
    Slash,
    Dangling,
    Seated,
    Recoil,
    Fright,
    Bout,
    BellStrikes,
    StagedDuel,
};

// By NinjaState.
inline constexpr PoseGroup POSE_OF_STATE[] = {
    PoseGroup::Stance,      // Idle
    PoseGroup::RunCycle,    // Run
    PoseGroup::Sneak,       // Sneak
    PoseGroup::Crouch,      // Crouch
    PoseGroup::Flight,      // Airborne
    PoseGroup::Landing,     // Land
    PoseGroup::Throw,       // Throw
    PoseGroup::Slash,       // Slash
    PoseGroup::Stance,      // Vanish
    PoseGroup::Stance,      // Reappear
    PoseGroup::Dangling,    // Held
    PoseGroup::Seated,      // Rest
    PoseGroup::Recoil,      // Hit
    PoseGroup::Fright,      // Startled
    PoseGroup::RunCycle,    // DuelSeek
    PoseGroup::Bout,        // DuelBout
    PoseGroup::RunCycle,    // GoToSpot
    PoseGroup::BellStrikes, // BellStrike
    PoseGroup::RunCycle,    // WallSlide
    PoseGroup::StagedDuel,  // StagedDuel
};
// The table is indexed by the state's number, so its rows must keep the enum's order. This catches
// a missing or surplus row, but not two swapped ones, and it relies on StagedDuel being the last
// state.
static_assert(std::size(POSE_OF_STATE) == static_cast<std::size_t>(NinjaState::StagedDuel) + 1);

// A held pose: feet, hands, hip and the two tilts.
struct Key {
    // Positions are relative to the ninja's own point at ground level, with y negative upwards: a
    // standing hip is near -16.5. No formula here reads the facing, so the poses are written for
    // one side.
    Vec2 near_foot, far_foot, near_hand, far_hand, hip;
    float torso_tilt = 0.0f, head_tilt = 0.0f;
};
// Feet and hands are drawn in around the hip, for a somersault.
inline constexpr Key TUCKED{{6.0f, -11.0f}, {2.2f, -12.5f}, {8.5f, -15.0f}, {5.5f, -17.0f}, {0.0f, -15.5f}, 0.4f, 0.0f};
inline constexpr Key FALLING{{3.0f, -3.0f}, {-3.0f, -2.0f}, {6.0f, -38.0f}, {-5.0f, -37.0f}, {0.0f, -16.8f}, 0.02f, 0.0f};
inline constexpr Key SPREAD{{13.0f, -9.0f}, {-10.0f, -7.0f}, {16.0f, -31.0f}, {-11.0f, -25.0f}, {0.0f, -16.0f}, 0.1f, 0.0f};
inline constexpr Key RECOIL{{6.0f, -1.0f}, {-6.0f, -1.0f}, {8.0f, -41.0f}, {-7.0f, -40.0f}, {0.0f, -17.0f}, -0.2f, 0.0f};

// Sets limbs and tilts but leaves eyes and sword alone, so a caller adds those itself.
void apply(NinjaPose& p, const Key& k) {
    p.near_foot = k.near_foot;
    p.far_foot = k.far_foot;
    p.near_hand = k.near_hand;
    p.far_hand = k.far_hand;
    p.hip = k.hip;
    p.torso_tilt = k.torso_tilt;
    p.head_tilt = k.head_tilt;
}

// The two flags are separate: drawn and not sheathed here, while the loser of the staged duel ends
// with both false.
void sword_out(NinjaPose& p, Eyes eyes) {
    p.eyes = eyes;
    p.blade_drawn = true;
    p.blade_sheathed = false;
}

// The slash at progress c (0..1): raise the blade, cut down, let it sink; also the bell's strikes.
void slash_pose(NinjaPose& p, float c) {
    // The cut itself, running from 0 to 1 while c goes from 0.3 to 0.52; it also carries both
    // hands forward and down.
    const float l = smooth(clamp01((c - 0.3f) / 0.22f));
    float o = 0.0f;
    if (c < 0.3f) {
        o = smooth(clamp01(c / 0.3f));
        p.blade_angle = -1.1f - 0.6f * o;
        p.torso_tilt = -0.1f;
    } else {
        // The pieces meet: the raise ends at -1.7, the cut goes from there to 0.45, and the blade
        // then sinks to -0.55 by c = 1. Changing one constant without its neighbour makes the
        // blade jump.
        p.blade_angle = c < 0.52f ? -1.7f + 2.15f * l : 0.45f - smooth(clamp01((c - 0.52f) / 0.48f));
        o = 1.0f - smooth(clamp01((c - 0.3f) / 0.3f));
        p.torso_tilt = 0.35f;
    }
    // The hip dips by 3.5 during the raise, is lowest as the cut starts, and is back up at c =
    // 0.6.
    p.hip = {0.0f, -16.5f + 3.5f * o};
    p.near_foot = {10.5f, 0.0f};
    p.far_foot = {-8.5f, 0.0f};
    p.near_hand = {8.0f + 4.0f * l, -28.0f + 4.5f * l};
    p.far_hand = {5.0f + 4.0f * l, -26.0f + 4.5f * l};
    sword_out(p, Eyes::Narrowed);
}

// What the poses read of the ninja's motion and the world clock, taken once per pose.
struct PoseClock {
    float U = 0.0f;          // the run's share of full speed, 0..1
    float A = 0.0f;          // the attention to the pointer
    float b = 0.0f, w5 = 0.0f;  // the breath (2.2 rad/s) and the hands' sway (5 rad/s)
    float sp = 0.0f, cp = 1.0f;  // sine and cosine of the stride
    float t = 0.0f, len = 0.0f;  // s in the state and its planned length
};

// Blends a relaxed stance into a watchful one by A: the hip sinks by 2.8, the feet spread and the
// hands come forward. At A = 1 the sway of the hands is gone, while the breath still moves the
// hip.
void stance_pose(NinjaPose& p, const PoseClock& c) {
    const float A = c.A, b = c.b, w5 = c.w5;
    p.hip = {-A, -16.5f + 0.35f * b + 2.8f * A};
    p.torso_tilt = 0.06f + 0.18f * A;
    p.near_foot = {5.2f + 3.0f * A, 0.0f};
    p.far_foot = {-4.8f - 3.5f * A, 0.0f};
    const Vec2 rest{8.0f + 0.5f * w5, -27.0f + 0.3f * b};
    const float xf = 10.2f - 0.5f * w5;
    p.near_hand = rest + (Vec2{10.5f, -29.0f} - rest) * A;
    p.far_hand = {xf + A * (8.0f - xf), -28.5f + 3.0f * A};
    if (A > 0.55f) p.eyes = Eyes::Narrowed;
}

void run_pose(NinjaPose& p, const Ninja& n, const PoseClock& c) {
    const float U = c.U, phi = n.stride, sp = c.sp, cp = c.cp;
    // The hip bobs with the stride, more so with speed: between -15.6 and -16.2 at U = 0, between
    // -14.8 and -16.7 at U = 1.
    p.hip = {0.0f, -15.6f + 0.8f * U - (0.6f + 1.3f * U) * std::fabs(std::cos(2.0f * phi))};
    p.torso_tilt = 0.14f + 0.46f * U;
    p.head_tilt = -0.2f * U;
    const float reach = 5.0f + 8.0f * U, lift = 3.0f + 5.5f * U;
    // The feet swing in opposition, and each lifts in its own half of the cycle, where its cosine
    // term is positive. The other is on the ground meanwhile, so the two are never in the air
    // together.
    p.near_foot = {reach * sp, -lift * std::max(cp, 0.0f)};
    p.far_foot = {-reach * sp, -lift * std::max(-cp, 0.0f)};
    // At low speed the hands swing with the steps; at full speed they trail behind the body. U
    // mixes the two.
    p.near_hand = Vec2{6.0f + 4.0f * sp, -19.0f} * (1.0f - U) + Vec2{-17.0f, -23.0f + 1.4f * sp} * U;
    p.far_hand = Vec2{-6.0f - 4.0f * sp, -19.0f} * (1.0f - U) + Vec2{-16.0f, -26.0f - 1.4f * sp} * U;
    // Seeking a foe is the same run with the sword out, the blade pointing almost straight back
    // (2.95 rad, about 169 degrees) and a little more lean.
    if (n.state == NinjaState::DuelSeek) {
        p.blade_angle = 2.95f;
        sword_out(p, Eyes::Narrowed);
        p.torso_tilt += 0.1f;
    }
}

// The step length is fixed here; speed adds just a little lean, from 0.5 to 0.64.
void sneak_pose(NinjaPose& p, const PoseClock& c) {
    const float sp = c.sp, cp = c.cp;
    p.near_foot = {3.5f + 7.0f * sp, -3.5f * std::max(cp, 0.0f)};
    p.far_foot = {-2.5f - 7.0f * sp, -3.5f * std::max(-cp, 0.0f)};
    p.near_hand = {10.5f, -17.0f + sp};
    p.far_hand = {-4.0f, -21.0f};
    p.hip = {1.0f, -12.5f};
    p.torso_tilt = 0.5f + 0.14f * c.U;
    p.head_tilt = -0.25f;
    if (c.A > 0.5f) p.eyes = Eyes::Narrowed;
}

void crouch_pose(NinjaPose& p, const PoseClock& pc) {
    // Progress through the planned length, so the crouch is deepest exactly when the state is due
    // to end. The floor of 0.01 guards against a zero length.
    const float c = smooth(clamp01(pc.t / std::max(pc.len, 0.01f)));
    p.near_foot = {6.5f, 0.0f};
    p.far_foot = {-5.5f, 0.0f};
    p.hip = {-1.5f, -16.5f + 10.0f * c};
    p.torso_tilt = 0.1f + 0.6f * c;
    p.near_hand = {8.0f - 17.0f * c, -22.0f + 5.0f * c};
    p.far_hand = {-6.0f - 7.0f * c, -21.0f + 2.0f * c};
}

void flight_pose(NinjaPose& p, const Ninja& n) {
    // Spin comes first: a somersault stays tucked however fast it falls. The sign of the rate is
    // the direction of turning, hence the absolute value. A ninja that drops in or is thrown by
    // the pointer spins well above 0.5.
    if (std::fabs(n.spin_rate) > 0.5f) {
        apply(p, TUCKED);
    } else if (n.vel.y > 650.0f) {
        apply(p, FALLING);
        p.eyes = Eyes::Narrowed;
    } else {
        apply(p, SPREAD);
        // Replaces the key's own tilt: leaning well forward on the way up, nearly upright on the
        // way down.
        p.torso_tilt = n.vel.y < 0.0f ? 0.42f : 0.1f;
    }
}

void landing_pose(NinjaPose& p, const PoseClock& c) {
    const float t = c.t, len = c.len;
    // Landings planned longer than 0.24 s are heavier: a length of 0.5 gives d = 0.52, with wider
    // feet and a hip that starts at about -3.9 instead of -6.
    const float d = 2.0f * std::max(len - 0.24f, 0.0f);
    const float u = 1.0f - clamp01(t / std::max(len, 0.01f));
    // Squared, so the ninja rises quickly at first and settles slowly.
    const float f = u * u;
    p.near_foot = {8.0f + 2.0f * d, 0.0f};
    p.far_foot = {-6.0f - 2.0f * d, 0.0f};
    p.hip = {1.0f, -16.5f + (10.5f + 4.0f * d) * f};
    p.torso_tilt = 0.2f + (0.55f + 0.25f * d) * f;
    p.near_hand = {8.0f + 3.0f * f, -21.0f + 19.0f * f};
    p.far_hand = {-5.0f - 2.0f * f, -17.0f + 2.0f * f};
}

void throw_pose(NinjaPose& p, const PoseClock& c) {
    // A throw may start at a negative time, as the volley's does; until zero it holds the first
    // frame.
    const float h = std::max(c.t, 0.0f);
    float S = 0.0f, R = 0.0f;
    if (h < 0.3f) {
        S = smooth(h / 0.3f);
    } else {
        float Y = std::fmod(h - 0.3f, 0.2f) / 0.2f;
        if (Y < 0.0f) Y += 1.0f;
        // After the first wind-up of 0.3 s the throws repeat every 0.2 s: the arm stays out for
        // the first 55 %, then winds up again and is ready at 95 %. At h = 0.36, Y is 0.3 and the
        // hand is fully out at x = 21.
        S = Y < 0.55f ? 0.0f : smooth(clamp01((Y - 0.55f) / 0.4f));
        R = 1.0f - S;
    }
    // The weights of wind-up, release and neutral add up to 1. Neutral counts during the first
    // wind-up alone, since afterwards R is 1 - S.
    const float g = std::max(1.0f - S - R, 0.0f);
    p.near_hand = {21.0f * R - 10.0f * S + 8.0f * g, -44.0f * S - 30.0f * R - 22.0f * g};
    p.far_hand = {4.0f * R - 5.0f, -20.0f};
    p.near_foot = {10.0f, 0.0f};
    p.far_foot = {-9.0f, 0.0f};
    p.hip = {-1.0f, -15.4f};
    p.torso_tilt = 0.1f + 0.24f * R - 0.28f * S;
    p.eyes = Eyes::Narrowed;
}

void dangling_pose(NinjaPose& p, const Ninja& n) {
    // Kicks at 13 rad/s, about twice a second, timed from the grab. The feet hang slightly below
    // the ground point, as nothing supports them.
    const float u = std::sin(13.0f * n.held_time);
    p.near_foot = {2.0f + 4.0f * u, 2.0f};
    p.far_foot = {-2.0f - 4.0f * u, 1.0f};
    p.near_hand = {5.0f + u, -11.0f};
    p.far_hand = {-5.0f - u, -11.5f};
    p.hip = {0.0f, -14.0f};
    p.torso_tilt = 0.0f;
    p.eyes = Eyes::Wide;
    p.held_limbs = true;
}

void seated_pose(NinjaPose& p, const PoseClock& c) {
    p.hip = {0.0f, -6.5f + 0.3f * c.b};
    p.torso_tilt = 0.0f;
    p.head_tilt = 0.12f;
    p.near_foot = {7.5f, -2.0f};
    p.far_foot = {-7.5f, -2.0f};
    p.near_hand = {5.5f, -10.5f};
    p.far_hand = {4.5f, -11.5f};
    p.eyes = Eyes::Closed;
}

void fright_pose(NinjaPose& p, const PoseClock& c) {
    // A late start in a smoke bomb has a negative time and stays upright until its turn.
    const float v = 1.0f - clamp01(std::max(c.t, 0.0f) / std::max(c.len, 0.01f));
    // Ducks fast, then eases: a third of the way through, O is already about 0.7.
    const float O = 1.0f - v * v * v;
    p.hip = {2.0f, -16.5f + 8.5f * O};
    p.torso_tilt = 0.1f + 0.4f * O;
    p.near_foot = {7.0f, 0.0f};
    p.far_foot = {-6.0f, 0.0f};
    p.near_hand = {9.0f + 2.0f * O, -29.0f + 26.5f * O};
    p.far_hand = {-6.0f, -20.0f};
    p.eyes = Eyes::Narrowed;
}

// The sword bout: strikes and parries on alternate beats of 0.45 s, the last 0.8 s locked
// blade to blade.
void bout_pose(NinjaPose& p, const Ninja& n, const PoseClock& c) {
    const float t = c.t, len = c.len;
    p.near_foot = {12.5f, 0.0f};
    p.far_foot = {-8.5f, 0.0f};
    sword_out(p, Eyes::Narrowed);
    // Checked before the beats, so the lock cuts off a beat in progress; a bout shorter than 0.8 s
    // is locked throughout.
    if (t > len - 0.8f) {
        // Two sines of unrelated speeds, so that the trembling doesn't look like a regular swing.
        const float w = 0.9f * std::sin(38.0f * t) + 0.6f * std::sin(23.0f * t);
        p.hip = {3.0f + 0.35f * w, -13.0f};
        p.torso_tilt = 0.32f;
        p.near_hand = {14.0f + 0.5f * w, -27.5f};
        p.far_hand = {11.5f + 0.5f * w, -25.0f};
        p.blade_angle = -0.78f + 0.012f * w;
        return;
    }
    const float beats = t / 0.45f;
    const float k = std::floor(beats), f = beats - std::trunc(beats);
    // The beat number plus the id decides the role, so fighters with one odd and one even id take
    // opposite parts. At t = 1.0 the beat is 2: id 7 parries while id 8 strikes, and the next beat
    // swaps them.
    if (((static_cast<std::int64_t>(k) + n.id) & 1) != 0) {
        const float e = (f - 0.55f) / 0.14f;
        // A short bump that peaks at 0.55 of the beat, the moment the opposing strike below
        // completes its cut. The parry gives way just as the blow arrives.
        const float Y = std::exp(-e * e);
        p.hip = {1.0f - 3.5f * Y, -13.0f + Y};
        p.torso_tilt = 0.2f - 0.3f * Y;
        p.near_hand = {13.0f - 3.0f * Y, -29.0f + 2.0f * Y};
        p.far_hand = {10.5f - 3.0f * Y, -27.0f + 2.0f * Y};
        p.blade_angle = -0.82f - 0.4f * Y;
    } else {
        const float sK = smooth(clamp01(f / 0.4f));
        const float sA = smooth(clamp01((f - 0.38f) / 0.17f));
        const float sR = smooth(clamp01((f - 0.62f) / 0.38f));
        // The lunge: full between 0.55 and 0.62 of the beat, after the cut and before the
        // recovery. The blade goes from -1.75 through 0.15 to -0.75.
        const float q = sA * (1.0f - sR);
        p.hip = {2.0f + 3.0f * q, -13.5f - 1.5f * sA};
        p.torso_tilt = 0.12f + 0.4f * q - 0.2f * sK * (1.0f - sA);
        p.near_hand = {8.0f + 8.0f * q, -34.0f + 9.0f * q + 4.0f * sR};
        p.far_hand = {6.0f + 7.0f * q, -32.0f + 9.0f * q + 4.0f * sR};
        p.blade_angle = -1.75f * (1.0f - sA) + 0.15f * q - 0.75f * sR;
    }
}

void bell_strikes_pose(NinjaPose& p, const PoseClock& c) {
    const float t = c.t;
    if (t >= 1.0f && t < 3.25f) {
        // Three slashes of 0.75 s fill the 2.25 s from 1.0 to 3.25. At t = 1.3 the progress is
        // 0.4, in the middle of the first cut. Outside that window it stands ready.
        slash_pose(p, std::fmod(t - 1.0f, 0.75f) / 0.75f);
        return;
    }
    p.near_foot = {10.5f, 0.0f};
    p.far_foot = {-8.5f, 0.0f};
    sword_out(p, Eyes::Narrowed);
    p.hip = {1.0f, -15.0f - 0.3f * c.b};
    p.torso_tilt = 0.1f;
    p.near_hand = {10.0f, -24.0f};
    p.far_hand = {8.0f, -22.0f};
    p.blade_angle = -0.45f;
}

// The staged duel's script, by the time in it: the approach, the stare with the hand at the
// hilt, the draw and the crossing, the turn, then the loser's fall and the winner's sheathing.
void staged_approach_pose(NinjaPose& p, const PoseClock& c) {
    const float sp = c.sp, cp = c.cp;
    // Steps lengthen from 3 to 7.5 with speed, well short of the run's, and the feet lift by turns
    // as they do there.
    const float reach = 3.0f + 4.5f * c.U;
    p.near_foot = {3.0f + reach * sp, -3.0f * std::max(cp, 0.0f)};
    p.far_foot = {-2.5f - reach * sp, -3.0f * std::max(-cp, 0.0f)};
    p.hip = {0.0f, -15.0f};
    p.torso_tilt = 0.2f;
    p.near_hand = {5.0f, -19.0f};
    p.far_hand = {2.0f, -19.5f};
    p.eyes = Eyes::Narrowed;
}

void staged_stare_pose(NinjaPose& p, const PoseClock& c) {
    const float t = c.t;
    // Still until 2.2 s, then the draw takes 0.7 s. The hands rise with it and the blade turns
    // from -2.4 to -0.15; its tremble grows by the same factor, so there is none before the draw.
    const float Y = smooth(clamp01((t - 2.2f) / 0.7f));
    p.hip = {1.0f, -14.0f - 0.25f * c.b};
    p.torso_tilt = 0.14f;
    p.near_foot = {11.0f, 0.0f};
    p.far_foot = {-9.0f, 0.0f};
    p.near_hand = {5.0f + 7.0f * Y, -19.0f - 5.0f * Y};
    p.far_hand = {2.0f + 7.5f * Y, -19.5f - 3.0f * Y};
    p.blade_angle = -2.4f + 2.25f * Y + 0.04f * Y * std::sin(7.0f * t);
    p.blade_drawn = t > 2.2f;
    p.blade_sheathed = t < 2.2f;
    p.eyes = Eyes::Narrowed;
}

void staged_cross_pose(NinjaPose& p, const PoseClock& c) {
    // The blade follows through from 3.55 to 3.85 s, while the body holds its deep lunge for the
    // whole crossing.
    const float Y = smooth(clamp01((c.t - 3.55f) / 0.3f));
    p.near_foot = {15.0f, -1.5f};
    p.far_foot = {-12.0f, 0.0f};
    p.hip = {4.0f, -12.5f};
    p.torso_tilt = 0.95f;
    p.near_hand = {17.0f, -22.0f + 3.0f * Y};
    p.far_hand = {14.5f, -20.5f + 3.0f * Y};
    p.blade_angle = -0.06f + 0.7f * Y;
    sword_out(p, Eyes::Narrowed);
}

// From here on the two fighters differ: the loser slowly straightens, then sags with wide eyes,
// while the winner rises out of the lunge.
void staged_turn_pose(NinjaPose& p, bool loser, const PoseClock& c) {
    const float Y = smooth(clamp01((c.t - 4.0f) / 1.1f));
    if (loser) {
        p.near_foot = {12.0f, 0.0f};
        p.far_foot = {-10.0f, 0.0f};
        p.near_hand = {7.0f, -17.0f};
        p.far_hand = {5.0f, -18.0f};
        p.hip = {Y - 1.0f, -14.0f + 2.0f * Y};
        p.torso_tilt = -0.15f + 0.3f * Y;
        p.head_tilt = 0.25f * Y;
        p.blade_angle = 0.7f;
        sword_out(p, Eyes::Wide);
    } else {
        p.near_foot = {13.0f, 0.0f};
        p.far_foot = {-9.0f, 0.0f};
        p.hip = {3.0f, -13.0f};
        p.torso_tilt = 0.55f - 0.35f * Y;
        p.near_hand = {15.0f, -15.0f};
        p.far_hand = {13.0f, -16.0f};
        p.blade_angle = 0.72f - 0.22f * Y;
        sword_out(p, Eyes::Narrowed);
    }
}

void staged_fall_pose(NinjaPose& p, const PoseClock& c) {
    // The hands and both tilts start where the loser's turn left them, so the fall continues that
    // movement.
    const float S = smooth(clamp01((c.t - 5.1f) / 0.7f));
    p.hip = {0.0f, -14.0f + 7.5f * S};
    p.torso_tilt = 0.15f + 0.35f * S;
    p.head_tilt = 0.25f + 0.2f * S;
    p.near_foot = {11.0f - 3.0f * S, 0.0f};
    p.far_foot = {-9.0f + 2.0f * S, -1.5f * S};
    p.near_hand = {7.0f, -17.0f + 6.0f * S};
    p.far_hand = {5.0f, -18.0f + 6.0f * S};
    p.eyes = S > 0.6f ? Eyes::Closed : Eyes::Wide;
    // The sword is neither in the hand nor in the sheath.
    p.blade_drawn = false;
    p.blade_sheathed = false;
}

void staged_sheathe_pose(NinjaPose& p, const PoseClock& c) {
    const float t = c.t;
    const float sc = smooth(clamp01((t - 5.3f) / 0.2f));
    const float sb = smooth(clamp01((t - 5.6f) / 0.2f));
    const float sa = smooth(clamp01((t - 6.1f) / 0.6f));
    p.hip = {0.0f, -15.8f};
    p.torso_tilt = 0.12f;
    p.near_foot = {9.0f, 0.0f};
    p.far_foot = {-8.0f, 0.0f};
    p.near_hand = {13.0f - 7.0f * sa, -24.0f - 4.0f * sa};
    p.far_hand = {10.0f - 7.0f * sa, -22.0f - 5.0f * sa};
    // Three moves in turn: a flick to -0.9 by 5.5 s, back to 0.5 by 5.8 s, then from 6.1 s the
    // blade swings to -1.1 as the hands draw in. It starts at 0.5, where the winner's turn ended.
    p.blade_angle = 0.5f - 1.4f * sc * (1.0f - sb) - 1.6f * sa;
    // The sword changes place at 6.6 s, just before the movement ends at 6.7 s.
    p.blade_drawn = t < 6.6f;
    p.blade_sheathed = t >= 6.6f;
    p.eyes = Eyes::Narrowed;
}

// The limits here and the times inside the stage functions belong together: moving one means
// moving the other. The last stage has no end and holds its final pose.
void staged_duel_pose(NinjaPose& p, const Ninja& n, const PoseClock& c) {
    const bool loser = n.duel_loser;
    const float t = c.t;
    if (t < 1.9f)
        staged_approach_pose(p, c);
    else if (t < 3.5f)
        staged_stare_pose(p, c);
    else if (t < 4.0f)
        staged_cross_pose(p, c);
    else if (t < 5.1f)
        staged_turn_pose(p, loser, c);
    else if (loser)
        staged_fall_pose(p, c);
    else
        staged_sheathe_pose(p, c);
}

}  // namespace

// Works the pose out afresh from the ninja's fields and the clock and changes nothing, so it can
// be called at any moment, even for a ninja not yet in the list. The first values below stand for
// groups that don't set them.
NinjaPose Ninja::pose_for_state(double clock) const {
    NinjaPose p;
    p.near_hand = {8.0f, -20.0f};
    p.far_hand = {-6.0f, -20.0f};
    p.blade_angle = -0.2f;
    PoseClock c;
    // Full speed is 170: a walk at 85 gives U = 0.5, and anything faster stays at 1.
    c.U = clamp01(walk_speed / 170.0f);
    c.A = attention;
    // The ninja's own phase is added, so that a group doesn't breathe in step. The product is
    // formed in double, which keeps the motion smooth when the clock has run for long.
    c.b = std::sin(tx::clock_angle(2.2 * clock) + flutter_phase);
    c.w5 = std::sin(tx::clock_angle(5.0 * clock) + flutter_phase);
    c.sp = std::sin(stride);
    c.cp = std::cos(stride);
    c.t = state_time;
    c.len = state_len;
    switch (POSE_OF_STATE[static_cast<std::size_t>(state)]) {
        case PoseGroup::Stance: stance_pose(p, c); break;
        case PoseGroup::RunCycle: run_pose(p, *this, c); break;
        case PoseGroup::Sneak: sneak_pose(p, c); break;
        case PoseGroup::Crouch: crouch_pose(p, c); break;
        case PoseGroup::Flight: flight_pose(p, *this); break;
        case PoseGroup::Landing: landing_pose(p, c); break;
        case PoseGroup::Throw: throw_pose(p, c); break;
        // The slash takes its progress from throw_clock, not from the time in the state.
        case PoseGroup::Slash: slash_pose(p, throw_clock); break;
        case PoseGroup::Dangling: dangling_pose(p, *this); break;
        case PoseGroup::Seated: seated_pose(p, c); break;
        case PoseGroup::Recoil:
            apply(p, RECOIL);
            p.eyes = Eyes::Wide;
            break;
        case PoseGroup::Fright: fright_pose(p, c); break;
        case PoseGroup::Bout: bout_pose(p, *this, c); break;
        case PoseGroup::BellStrikes: bell_strikes_pose(p, c); break;
        case PoseGroup::StagedDuel: staged_duel_pose(p, *this, c); break;
    }
    return p;
}

}  // namespace petalune
