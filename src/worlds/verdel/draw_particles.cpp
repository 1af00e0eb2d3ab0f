// Every particle as one small shape chosen by its kind.
#include <algorithm>
#include <cmath>

#include "worlds/verdel/draw.h"

namespace verdel {
namespace {

// trunc(variant), negative values counting as 0, modulo the rows of a table.
std::size_t row(float variant, std::size_t rows) {
    // The cast saturates because converting an out-of-range float straight to an unsigned integer
    // is undefined. With 6 rows, a variant of 7.9 gives 7 % 6 = 1. Callers must pass the exact,
    // nonzero length of the table they index.
    return tx::saturate_cast<std::uint32_t>(variant) % rows;
}

// Pushes two triangles, a-b-c and a-c-d, which share the diagonal a-c. The corners must follow the
// outline in order, otherwise the halves overlap instead of filling the shape. Each corner has its
// own colour, so a shape can shade from one end to the other.
void quad(tx::Mesh& m, float ax, float ay, tx::Rgba ca, float bx, float by, tx::Rgba cb, float cx, float cy,
          tx::Rgba cc, float dx, float dy, tx::Rgba cd) {
    m.push(ax, ay, ca);
    m.push(bx, by, cb);
    m.push(cx, cy, cc);
    m.push(ax, ay, ca);
    m.push(cx, cy, cc);
    m.push(dx, dy, cd);
}

}  // namespace

void draw_particles(tx::Mesh& m, const World& w, const Palette& pal) {
    static constexpr Colour CONFETTI[6] = {{0.95f, 0.30f, 0.30f}, {0.98f, 0.78f, 0.20f}, {0.30f, 0.75f, 0.40f},
                                           {0.30f, 0.55f, 0.95f}, {0.80f, 0.40f, 0.90f}, {0.98f, 0.55f, 0.20f}};
    static constexpr Colour SPARKS[6] = {{1.00f, 0.86f, 0.30f}, {1.00f, 0.35f, 0.35f}, {0.40f, 0.80f, 1.00f},
                                         {0.50f, 1.00f, 0.50f}, {0.95f, 0.50f, 1.00f}, {1.00f, 0.65f, 0.25f}};
    static constexpr Colour NOTES[4] = {
        {0.25f, 0.45f, 0.85f}, {0.85f, 0.30f, 0.50f}, {0.30f, 0.70f, 0.40f}, {0.90f, 0.60f, 0.15f}};
    const float n = pal.night;
    // Shared by the whole loop; each firefly shifts it by its own angle, so they do not pulse
    // together.
    const float glow_time = tx::clock_angle(2.2 * w.common.clock);
    for (const Particle& p : w.particles) {
        // Fade factor: up over the first 0.4 of age, down over the last 1.2 of life, and 0 once
        // age reaches life. A life below 1.6 never reaches full strength: with life 0.8 the two
        // ramps meet at age 0.2, where f peaks at 0.5.
        const float f = std::min(std::min(p.age / 0.4f, 1.0f), tx::clamp01((p.life - p.age) / 1.2f));
        const float x = p.x, y = p.y;
        switch (p.kind) {
            case ParticleKind::Fluff: {
                const Colour c = pal[9];
                soft_fan(m, x, y, 2.6f * p.size, premul(c, tx::clamp01(0.22f * f * c.a)), 8);
                tx::push_disc(m, 0.0f, x, y, p.size, premul(c, tx::clamp01(f * c.a)),
                              premul(c, tx::clamp01(0.6f * f * c.a)), 6);
                break;
            }
            case ParticleKind::Clipping: {
                const Colour base = mix(pal[0], pal[1], 0.4f), tip = pal[1];
                // The variant brightens the blade by a tenth per step, so 2 gives 1.2. Alpha stays
                // out of this scaling and goes in through the second argument of premul.
                const float k = 1.0f + 0.1f * p.variant;
                const tx::Rgba cb = premul({base.r * k, base.g * k, base.b * k}, tx::clamp01(f * base.a));
                const tx::Rgba ct = premul({tip.r * k, tip.g * k, tip.b * k}, tx::clamp01(f * tip.a));
                const float c = std::cos(p.angle), s = std::sin(p.angle);
                // The blade's axis is (s, -c), so angle 0 points straight up, y growing downwards.
                // (c, s) is the direction across it, which makes the blade 1.6 wide at the base
                // and 0.64 at the tip.
                const float tx_ = x + p.size * s, ty = y - p.size * c;
                quad(m, x - 0.8f * c, y - 0.8f * s, cb, x + 0.8f * c, y + 0.8f * s, cb, tx_ + 0.32f * c, ty + 0.32f * s,
                     ct, tx_ - 0.32f * c, ty - 0.32f * s, ct);
                break;
            }
            case ParticleKind::Firefly: {
                const Colour c = pal[10];
                // The sine is cut off at -0.6, so the glow runs from 0.28 to 1 and never goes
                // fully dark between pulses. The factor n then makes it vanish when night is 0.
                const float g =
                    f * (0.45f * std::max(std::sin(5.0f * p.angle + glow_time), -0.6f) + 0.55f) * n;
                soft_fan(m, x, y, 6.0f * p.size, premul(c, tx::clamp01(0.28f * g * c.a)), 10);
                tx::push_disc(m, 0.0f, x, y, p.size, premul(c, tx::clamp01(g * c.a)),
                              premul(c, tx::clamp01(0.7f * g * c.a)), 6);
                break;
            }
            case ParticleKind::Petal: {
                const int v = static_cast<int>(p.variant);
                // Variants other than 2 and 3 fall back to pal[4], so no value is rejected here.
                const Colour c = v == 2 ? pal[6] : (v == 3 ? pal[7] : pal[4]);
                // The second radius swings between 1.1 and 1.6 as the angle turns, which makes a
                // flat ellipse seem to tumble.
                ellipse(m, x, y, 2.2f, 0.5f * std::fabs(std::sin(2.0f * p.angle)) + 1.1f, p.angle,
                        premul(c, tx::clamp01(f * c.a)), 8);
                break;
            }
            case ParticleKind::Sparkle:  // the hearts of fountain bursts and pats
                push_heart(m, x, y, p.size, premul({0.95f, 0.30f, 0.42f}, tx::clamp01(f)));
                break;
            case ParticleKind::Puff: {  // a sparkling cross
                // The arms grow from 0.4 to 1 times the size along with the fade, and shrink again
                // at the end.
                const float half = (0.6f * f + 0.4f) * p.size;
                const tx::Rgba c = premul({1.0f, 0.86f, 0.30f}, tx::clamp01(f));
                band(m, x - half, y, x + half, y, 1.1f, c);
                band(m, x, y - half, x, y + half, 1.1f, c);
                break;
            }
            case ParticleKind::Number: {
                // Numbers use their own faster envelope instead of f: full after 0.08 and fading
                // over the last 0.3, so they can be read almost at once.
                const float h = std::min(tx::clamp01((p.life - p.age) / 0.3f), std::min(p.age / 0.08f, 1.0f));
                const std::uint32_t value = tx::saturate_cast<std::uint32_t>(p.variant);
                // Starts 1.6 times too large and settles by age 0.25. Size 1 at age 0.125 gives 14
                // * 1.3 = 18.2.
                const float size = std::max(p.size, 1.0f) * 14.0f * (1.0f + 0.6f * (1.0f - std::min(4.0f * p.age, 1.0f)));
                // The dark copy, offset by 0.8 right and down, is the shadow and has to be pushed
                // before the gold digits.
                push_number(m, x + 0.8f, y + 0.8f, size, value, premul({0.35f, 0.20f, 0.0f}, tx::clamp01(0.6f * h)));
                push_number(m, x, y, size, value, premul({1.0f, 0.82f, 0.20f}, tx::clamp01(h)));
                break;
            }
            case ParticleKind::Drop: {
                const Colour c = p.variant > 0.5f ? Colour{0.85f, 0.95f, 1.0f} : Colour{0.60f, 0.75f, 0.95f};
                disc(m, x, y, p.size, premul(c, tx::clamp01(0.8f * f)));
                break;
            }
            case ParticleKind::Seed: {
                const Colour c = mix(pal[1], {0.9f, 0.8f, 0.5f, 1.0f}, 0.5f);
                ellipse(m, x, y, 1.8f, 1.0f, p.angle, premul(c, tx::clamp01(f * c.a)), 6);
                // The tuft sits 2 above the seed whatever its angle, since this offset is not
                // rotated.
                soft_fan(m, x, y - 2.0f, 2.8f, premul(pal[9], tx::clamp01(0.5f * f * pal[9].a)), 6);
                break;
            }
            case ParticleKind::Note: {
                // Notes pass their table colour through night_remap; confetti and sparks use
                // theirs unchanged.
                const Colour c = night_remap(NOTES[row(p.variant, 4)], n);
                draw_note(m, x, y, premul(c, tx::clamp01(f * c.a)));
                break;
            }
            case ParticleKind::Confetti: {
                const Colour c = CONFETTI[row(p.variant, 6)];
                const tx::Rgba k = premul(c, tx::clamp01(f * c.a));
                const float co = std::cos(p.angle), s = std::sin(p.angle);
                // The width varies between 1 and 2.6 as the strip turns, imitating paper that
                // flips over. The far end is 0.4 times as wide as the near one.
                const float wd = 1.6f * std::fabs(2.0f * s * co) + 1.0f;  // |sin 2 angle|
                const float ex = x + 3.4f * s, ey = y - 3.4f * co;
                const float h0 = 0.5f * wd, h1 = 0.2f * wd;
                quad(m, x - h0 * co, y - h0 * s, k, x + h0 * co, y + h0 * s, k, ex + h1 * co, ey + h1 * s, k,
                     ex - h1 * co, ey - h1 * s, k);
                break;
            }
            case ParticleKind::Rocket:  // an ember with its trail
                fan(m, x, y, 1.6f, premul({1.0f, 0.9f, 0.6f}, tx::clamp01(f)), 10);
                // The trail runs back against the velocity and lengthens with speed: vy = -300
                // puts its end 12 below the ember.
                band(m, x, y, x - 0.04f * p.vx, y - 0.04f * p.vy, 1.0f, premul({1.0f, 0.7f, 0.3f}, tx::clamp01(0.6f * f)));
                break;
            case ParticleKind::Spark: {
                const Colour c = SPARKS[row(p.variant, 6)];
                soft_fan(m, x, y, 3.0f * p.size, premul(c, tx::clamp01(0.25f * f * c.a)), 8);
                disc(m, x, y, p.size, premul(c, tx::clamp01(f * c.a)));
                break;
            }
        }
    }
}

}  // namespace verdel
