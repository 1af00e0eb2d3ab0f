// One living dinosaur: its palette, measures and frame, the ground shadow, the pose with its
// sleep fade, the outline and fill passes of its species' figure, and the roar waves.
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

constexpr Colour CREAM{0.92f, 0.82f, 0.55f};

// An ease-out with overshoot: 0 at 0, about 1.1 on the way, 1 at 1.
float pop_in(float p) {
    // With q = p - 1 the cubic gives 1 - 2.70158 + 1.70158 = 0 at p = 0 and 1 at p = 1. It peaks
    // at 1.1 near p = 0.58. Past 1 it climbs fast (5.4 at p = 2), so callers must clamp p first.
    const float q = p - 1.0f;
    return 1.0f + 2.70158f * q * q * q + 1.70158f * q * q;
}

void roar_waves(Mesh& m, const Dino& d, float S, double t) {
    const SpeciesTraits& tr = traits(d.species);
    const Vec2 c{d.x + 0.55f * tr.body_length * d.facing * S, d.y - 0.85f * tr.body_height * S};
    for (int k = 0; k < 3; ++k) {
        // The rings are a third of a cycle apart, so as one fades out the next is already under
        // way. The clamp pins the phase to 0 should a negative clock make fmod negative.
        const float p = tx::clampf(static_cast<float>(std::fmod(2.2 * t + k / 3.0, 1.0)), 0.0f, 1.0f);
        // The radius runs from 6 to 28 at S = 1 while the alpha falls from 0.45 to 0, so a ring
        // has vanished when it wraps back to the start. Half the radius does not depend on S,
        // which keeps a hatchling's waves visible.
        const float R = (6.0f + 22.0f * p) * (0.5f + 0.5f * S);
        const Rgba colour = ink(Colour{0.9f, 0.85f, 0.7f, 0.45f * (1.0f - p)});
        for (int i = 0; i < 6; ++i) {
            // Six chords of 0.3 rad at steps of 0.32 leave small gaps and cover -0.8 to 1.1 rad.
            // Multiplying the cosine by facing opens the arc towards the side the animal looks at.
            const float th = -0.8f + 0.32f * static_cast<float>(i);
            segment(m, c.x + d.facing * R * std::cos(th), c.y + R * std::sin(th), c.x + d.facing * R * std::cos(th + 0.3f),
                    c.y + R * std::sin(th + 0.3f), 0.9f, colour);
        }
    }
}

// Bite and Charge count as roaring just while roar_secs is still running. The states are listed
// without a default, so a compiler can warn when a new one is added.
bool roaring(const Dino& d) {
    switch (d.state) {
        case DinoState::Roar: return true;
        case DinoState::Bite:
        case DinoState::Charge: return d.roar_secs > 0.0f;
        case DinoState::Idle:
        case DinoState::Walk:
        case DinoState::Run:
        case DinoState::Graze:
        case DinoState::Feed:
        case DinoState::Asleep:
        case DinoState::Airborne:
        case DinoState::Climb:
        case DinoState::Recoil:
        case DinoState::Fly:
        case DinoState::Perch:
        case DinoState::Flee:
        case DinoState::Hatch:
        case DinoState::Alert:
        case DinoState::Carried: return false;
    }
    return false;
}

bool casts_shadow(DinoState s) {
    return s != DinoState::Airborne && s != DinoState::Climb && s != DinoState::Carried;
}

void draw_figure(Mesh& m, float outline, const BodyFrame& f, const Dino& d, const Pose& pose, const DinoPalette& p,
                 float J, double t) {
    switch (d.species) {
        case Species::TRex: draw_trex(m, outline, f, d, pose, p, J); break;
        case Species::Longneck: draw_longneck(m, outline, f, d, pose, p, J, t); break;
        case Species::Triceratops: draw_triceratops(m, outline, f, d, pose, p, J); break;
        case Species::Pteranodon: break;  // drawn by draw_flyer
        case Species::Raptor: draw_raptor(m, outline, f, d, pose, p, J); break;
    }
}

}  // namespace

DinoPalette dino_palette(Species species, std::uint32_t id, float youth) {
    DinoPalette p = SPECIES_PALETTES[species_index(species)];
    // The seed uses the id alone, so the tint does not depend on time. A hash of 1 gives v = 0.04:
    // red rises by 0.04, green by 0.024, and blue drops by 0.016.
    const float v = (hash01(12.9898f * static_cast<float>(id) + 234.699f) - 0.5f) * 0.08f;
    for (Colour* c : {&p.back, &p.flank, &p.belly})
        *c = Colour{clamp01(c->r + v), clamp01(c->g + 0.6f * v), clamp01(c->b - 0.4f * v), 1.0f};
    // At youth 0.5 the back takes 12.5% cream and the flank 15%; the belly keeps its colour.
    if (youth > 0.0f) {
        p.back = tx::mix(p.back, CREAM, std::min(0.25f * youth, 1.0f));
        p.flank = tx::mix(p.flank, CREAM, std::min(0.3f * youth, 1.0f));
    }
    return p;
}

BodyFrame body_frame(float x, float y, float facing, float scale, float tilt, bool eyes_closed) {
    BodyFrame f;
    f.x = x;
    f.y = y;
    f.facing = facing;
    f.scale = scale;
    f.tilt = tilt;
    f.eyes_closed = eyes_closed;
    // Without tilt the cosine and sine keep BodyFrame's own defaults, so those must stand for no
    // rotation.
    if (tilt != 0.0f) {
        f.cos_tilt = std::cos(tilt);
        f.sin_tilt = std::sin(tilt);
    }
    return f;
}

// The eyes are shut for 0.13 of every 4.4 phase units, about 0.14 in each 4.9 units of t. The id
// term shifts the phase, so neighbours do not blink together.
bool blinking(std::uint32_t id, double t) { return std::fmod(1.73 * static_cast<double>(id) + 0.9 * t, 4.4) < 0.13; }

// Small animals get larger heads: size 0.31 gives 1.03 + 0.425 = 1.455, and from size 0.62 up the
// factor stays at 1.03.
float head_factor(float growth) { return 1.03f + 0.85f * (1.0f - clamp01(size_scale(growth) / 0.62f)); }

DinoMeasures dino_measures(const Dino& d) {
    DinoMeasures dm;
    dm.scale = size_scale(d.growth);
    // The floor of 0.02 keeps the size above zero when appear is 0.
    dm.S = std::max(pop_in(clamp01(d.appear)), 0.02f) * dm.scale;
    dm.outline = std::min(0.8f + 0.7f * dm.S, 1.4f);
    dm.J = head_factor(d.growth);
    const float g = clamp01(d.growth);
    dm.youth = g < 0.75f ? 1.0f - g : 0.0f;
    return dm;
}

void draw_dino(Pen& pen, const Dino& d, double t) {
    // Written as a negation so that a NaN health also skips the drawing.
    if (!(d.health > 0.0f)) return;
    Mesh& m = pen.mesh;
    const DinoMeasures dm = dino_measures(d);
    const float S = dm.S;
    const DinoPalette palette = dino_palette(d.species, d.id, dm.youth);

    if (d.species == Species::Pteranodon) {
        draw_flyer(m, dm.outline, d, d.x, d.y, palette, t, S);
        // Each path that draws ends with pen.outline at 0, and the ground shadow below reads it
        // before the figure sets it.
        pen.outline = 0.0f;
        draw_flyer(m, 0.0f, d, d.x, d.y, palette, t, S);
        return;
    }
    if (casts_shadow(d.state))
        tx::push_ellipse(m, pen.outline, d.x, d.y + 0.5f, traits(d.species).body_length * S * 0.42f,
                         std::max(S, 0.3f) * 2.2f, 0.0f, Rgba{0.0084f, 0.0084f, 0.0056f, 0.28f}, 14);

    // The eased pose, with what must not lag taken fresh.
    Pose pose = d.pose;
    const Pose fresh = pose_for_state(d, t);
    pose.phase = fresh.phase;
    pose.breath = fresh.breath;
    pose.dangling = fresh.dangling;

    const float s = pose.sleep;
    if (s > 0.92f) {
        draw_lying_dino(m, dm.outline, d.species, d.x, d.y, d.facing_smooth, d.id, palette, t, true, false, S);
        pen.outline = 0.0f;
        draw_lying_dino(m, 0.0f, d.species, d.x, d.y, d.facing_smooth, d.id, palette, t, true, false, S);
        return;
    }
    // Falling asleep is blended up to 0.92, where the lying figure takes over. At s = 0.5 the
    // crouch is at least 0.55, the head at most -0.35 and the stride halved; max and min keep a
    // pose that is already lower.
    if (s > 0.02f) {
        pose.crouch = std::max(pose.crouch, 1.1f * s);
        pose.head = std::min(pose.head, -0.7f * s);
        pose.stride = pose.stride * (1.0f - s);
    }

    const bool blink = blinking(d.id, t);
    // A tilted body sinks by up to 6 * S at a quarter turn (3 * S at 45 degrees) and drops the
    // lunge, which applies to the near-upright frame alone.
    const float at = std::fabs(d.tilt);
    const BodyFrame f = at > 0.05f
                            ? body_frame(d.x, d.y + 6.0f * S * std::min(at / tx::HALF_PI, 1.0f), d.facing_smooth, S,
                                         d.tilt, blink)
                            : body_frame(d.x + pose.lunge * S * d.facing_smooth, d.y, d.facing_smooth, S, d.tilt, blink);
    pen.outline = dm.outline;
    // The widened pass comes first and the fill covers its inside, leaving a rim around the whole
    // figure. Both passes need the same frame, pose and time, or the rim would not fit.
    draw_figure(m, pen.outline, f, d, pose, palette, dm.J, t);
    pen.outline = 0.0f;
    draw_figure(m, pen.outline, f, d, pose, palette, dm.J, t);
    if (roaring(d)) roar_waves(m, d, S, t);
}

}  // namespace fernith
