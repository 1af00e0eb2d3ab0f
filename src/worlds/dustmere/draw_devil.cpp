// The dust devil: a swaying funnel of sand 198 DIPs tall with climbing bands, spiral streaks, a
// dark mouth with its lip, a crown of dust clouds, flying twigs and puffs at its foot.
#include <algorithm>
#include <array>
#include <cmath>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

// Builds one translucent whirl by appending layers to a mesh, from the funnel's body to the puffs
// at its foot. A strength k, worked out from age and life, comes first: it ends the call when too
// weak and otherwise scales both widths and alphas. Small closures give the centre line and half
// width at a height v, 0 at the foot and 1 at the mouth, and the layers use them directly or
// through two arrays sampled once. Nothing is kept between calls; the turning and climbing are
// worked out from time, and x shifts the phases so that two devils apart sway out of step.
constexpr float SC = 198.0f / 280.0f;  // drawn at 198/280 of a 280-DIP design
constexpr int FUNNEL = 31;             // points along the funnel

// A soft disc whose segment count is given (the crown and the puffs).
void soft(Mesh& m, float x, float y, float r, Rgba centre, int n) { tx::push_disc(m, 0.0f, x, y, r, centre, CLEAR, n); }

}  // namespace

// The smaller of two ramps wins: a rise over the first 1.5 and a fall over the last 2.5 of the
// life. With life 10, age 0.75 gives 0.5 and age 9 gives 0.4. A life under 4 does not reach full
// strength: life 2 peaks at 0.5, at age 0.75.
float devil_strength(float age, float life) {
    float k = std::min(age / 1.5f, (life - age) / 2.5f);
    // The fall is NaN when age and life are both infinite, or when life is NaN. Then the rise
    // alone decides, so an endless devil stays at full strength.
    if (std::isnan((life - age) / 2.5f)) k = age / 1.5f;
    return clamp01(k);
}

void draw_dust_devil(Mesh& m, float x, float y, float age, float life, double time, const SkyLight& light) {
    const float k = devil_strength(age, life);
    // Written as a negated comparison so that a NaN strength also leaves here, before it can reach
    // the vertices.
    if (!(k > 0.01f)) return;
    const Rgba D = tint(rgb(0.9f, 0.75f, 0.52f), light), E = tint(rgb(0.52f, 0.38f, 0.24f), light);
    const Rgba G = tint(rgb(0.3f, 0.2f, 0.12f), light);
    const float ph = 0.013f * x;
    // The mouth swings up to 6 DIPs either way; cx weights this by v squared, so the lower funnel
    // hardly follows.
    const float sway = 6.0f * std::sin(tx::clock_angle(0.5 * time) + ph);
    const float t11 = tx::clock_angle(1.1 * time);
    // Both offsets vanish at v = 0, which pins the foot to x while the upper part coils and sways.
    auto cx = [&](float v) { return x + 16.0f * SC * v * std::sin(3.4f * v + t11 + ph) + sway * v * v; };
    auto cy = [&](float v) { return y - 1.0f - 198.0f * v; };
    // Half width at height v: with k = 1 about 2.5 DIPs at the foot, 15 halfway and 46 at the
    // mouth. v must not be negative, since pow with a fractional exponent would give NaN.
    auto R = [&](float v) { return k * SC * (3.5f + 62.0f * std::pow(v, 1.8f)); };
    // Equal to R(1), as 3.5 + 62 = 65.5; change the two together or the mouth comes loose from the
    // funnel.
    const float R_top = k * SC * 65.5f;
    // Line widths stop shrinking at 40 percent, so a weak devil goes on fading by alpha and not by
    // lines getting ever thinner.
    const float m4 = std::max(k, 0.4f);

    // The funnel's centre line and half width at the 31 heights i / 30, computed once: the
    // funnel, its core and the spiral streaks all stand on them.
    std::array<Vec2, FUNNEL> pts;
    std::array<float, FUNNEL> half;
    for (int i = 0; i < FUNNEL; ++i) {
        const float v = static_cast<float>(i) / 30.0f;
        pts[static_cast<std::size_t>(i)] = {cx(v), cy(v)};
        half[static_cast<std::size_t>(i)] = R(v);
    }
    // the funnel and its core
    {
        std::array<float, FUNNEL> outer_w, core_w;
        std::array<Rgba, FUNNEL> dark_side, light_side, core;
        const Rgba core_c = at_alpha(shade(1.15f, D), std::min(1.0f, 0.16f * k));
        for (int i = 0; i < FUNNEL; ++i) {
            const float v = static_cast<float>(i) / 30.0f;
            const auto j = static_cast<std::size_t>(i);
            // stroke is given full widths, hence the doubled half width; the core takes 45 percent
            // of it.
            outer_w[j] = 2.0f * half[j];
            core_w[j] = 0.45f * 2.0f * half[j];
            // The two sides drift apart with height: at k = 1 the dark one goes from alpha 0.3 to
            // 0.42 while the light one falls from 0.26 to 0.18.
            dark_side[j] = at_alpha(E, std::min(1.0f, k * (0.3f + 0.004f * static_cast<float>(i))));
            light_side[j] = at_alpha(D, std::min(1.0f, k * (0.26f - 0.08f * v)));
            core[j] = core_c;
        }
        stroke(m, 0.0f, pts, outer_w, dark_side, light_side);
        stroke(m, 0.0f, pts, core_w, core, core);
    }
    // swirl bands climbing the funnel, the near half darker
    {
        const float climb = tx::clock_fract(0.8 * time);
        const Rgba front = at_alpha(shade(0.8f, E), std::min(1.0f, 0.34f * k)), back = at_alpha(D, std::min(1.0f, 0.1f * k));
        for (int j = 0; j < 16; ++j) {
            // Sixteen bands stand one sixteenth of the height apart. When climb wraps from 1 to 0,
            // band j drops to the height band j - 1 has just reached, so the row of heights closes
            // up and the climb has no visible end.
            const float v = clamp01((climb + static_cast<float>(j)) / 16.0f);
            const float r = R(v), bx = cx(v), by = cy(v);
            const float phi = tx::clock_angle(4.0 * time * (1.0 - 0.4 * v)) + 0.7f * static_cast<float>(j);
            const float w = (1.6f * v + 1.2f) * m4;
            float prev_s = std::sin(phi);
            Vec2 prev{bx + r * std::cos(phi), by + 0.22f * r * prev_s};
            for (int mm = 1; mm <= 14; ++mm) {
                // The last step, mm = 14, is a whole turn past phi and closes the ring on its
                // first point.
                const float th = TWO_PI * static_cast<float>(mm) / 14.0f + phi;
                const float s = std::sin(th);
                const Vec2 q{bx + r * std::cos(th), by + 0.22f * r * s};
                // The sign of the two sines' sum tells which half the segment's middle lies on.
                // With y down, a positive sine is the lower, nearer side of the flattened ring.
                tx::push_segment(m, 0.0f, prev.x, prev.y, q.x, q.y, w, prev_s + s > 0.0f ? front : back);
                prev = q;
                prev_s = s;
            }
        }
    }
    // bright streaks spiralling up the front
    {
        const float t36 = tx::clock_angle(3.6 * time);
        const Rgba c = at_alpha(shade(1.1f, D), std::min(1.0f, 0.4f * k));
        for (int s = 0; s < 8; ++s) {
            Vec2 prev{};
            float prev_s = 0.0f;
            for (int r = 0; r <= 30; ++r) {
                const float u = static_cast<float>(r) / 30.0f;
                // A streak twists 6.5 radians from foot to mouth, a little more than one turn, and
                // the eight start an eighth of a turn apart.
                const float th = 6.5f * u + t36 + TWO_PI * static_cast<float>(s) / 8.0f;
                const auto j = static_cast<std::size_t>(r);
                const Vec2 p{pts[j].x + 0.96f * half[j] * std::cos(th), pts[j].y};
                const float sn = std::sin(th);
                // Segments on the far half are skipped, which leaves the streak broken where it
                // passes behind. At r = 0 there is no previous point yet.
                if (r > 0 && prev_s + sn > 0.0f) tx::push_segment(m, 0.0f, prev.x, prev.y, p.x, p.y, 1.8f * m4, c);
                prev = p;
                prev_s = sn;
            }
        }
    }
    // the open mouth and its lip
    {
        const float xt = cx(1.0f), yt = cy(1.0f);
        std::array<Vec2, 24> mouth;
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * (PI / 12.0f);
            mouth[static_cast<std::size_t>(i)] = {xt + R_top * std::cos(a), yt + 0.24f * R_top * std::sin(a)};
        }
        fan(m, 0.0f, {xt, yt}, mouth, at_alpha(shade(0.55f, E), std::min(1.0f, 0.4f * k)), at_alpha(E, std::min(1.0f, 0.3f * k)));
        const Rgba near = at_alpha(shade(0.7f, E), std::min(1.0f, 0.5f * k)), far = at_alpha(D, std::min(1.0f, 0.16f * k));
        // Stops at 22 because the body reads point i + 1; the segment from 23 back to 0 follows
        // the loop.
        for (int i = 0; i < 23; ++i) {
            const Vec2 a = mouth[static_cast<std::size_t>(i)], b = mouth[static_cast<std::size_t>(i + 1)];
            const bool front = std::sin(TWO_PI * static_cast<float>(i) / 24.0f) > 0.0f;
            // Widths cycle through 2.0, 2.8 and 3.6 to make the lip look ragged.
            tx::push_segment(m, 0.0f, a.x, a.y, b.x, b.y, (2.0f + 0.8f * static_cast<float>(i % 3)) * m4, front ? near : far);
        }
        // Closes the lip with the values the loop would give for i = 23: 23 % 3 = 2 makes the
        // width 3.6, and the sine there is negative, so the far colour applies.
        tx::push_segment(m, 0.0f, mouth[23].x, mouth[23].y, mouth[0].x, mouth[0].y, 3.6f * m4, far);
        // the crown of clouds
        const float t13 = tx::clock_angle(1.3 * time);
        const Rgba cloud = at_alpha(E, std::min(1.0f, 0.24f * k));
        for (int n = 0; n < 7; ++n) {
            const float fn = static_cast<float>(n);
            // Cloud radii run from 0.9 to 1.6 times the mouth's. The sines of n stand in for
            // random numbers, so a cloud keeps its proportions from frame to frame.
            const float rho = (0.9f + 0.7f * std::fabs(std::sin(2.3f * fn))) * R_top;
            const float th = 0.9f * fn + t13 + ph;
            const float hw = 0.9f + 0.1f * std::sin(1.7f * fn);
            soft(m, xt + 0.9f * rho * std::cos(th), y - 1.0f - 198.0f * hw - 10.0f + 0.2f * rho * std::sin(th), rho, cloud, 18);
        }
    }
    // twigs flying around it
    {
        const float seed = 12.9898f * ph;
        for (int n = 0; n < 14; ++n) {
            const float fn = static_cast<float>(n);
            const float a = hash01(fn * 3.1f * 78.233f + seed), b = hash01(fn * 78.233f + seed);
            // The second fract brings the sum back below 1, so v stays in 0 to 0.95: a twig that
            // nears the mouth starts again at the foot, and R gets a valid height.
            const float v = 0.95f * fract(tx::clock_fract((0.1 + 0.08 * b) * time) + a);
            const float th = tx::clock_angle((2.0 * a + 3.0) * time) + 1.3f * fn;
            const float s = std::sin(th);
            const Vec2 P{cx(v) + 1.05f * R(v) * std::cos(th), cy(v) + 0.12f * R(v) * s};
            // The twig leans with its place on the orbit, and at less than half the alpha when it
            // is behind the funnel.
            tx::push_segment(m, 0.0f, P.x, P.y, P.x + 4.0f * s, P.y - 2.0f, 1.2f * std::max(k, 0.5f),
                             at_alpha(G, std::min(1.0f, (s > 0.0f ? 0.9f : 0.4f) * k)));
        }
    }
    // puffs of dust at the foot
    {
        const float t24 = tx::clock_angle(2.4 * time);
        const Rgba puff = at_alpha(D, std::min(1.0f, 0.34f * k));
        for (int n = 0; n < 9; ++n) {
            const float fn = static_cast<float>(n);
            const float th = 0.7f * fn + t24;
            // q runs from 20 to 32 design units, about 14 to 23 DIPs at k = 1, and sets both the
            // orbit and the size of a puff, so neighbours overlap.
            const float q = (12.0f * std::fabs(std::sin(1.9f * fn)) + 20.0f) * k * SC;
            soft(m, x + 1.5f * q * std::cos(th), y - 4.0f + 0.18f * q * std::sin(th), 0.8f * q, puff, 14);
        }
    }
}

}  // namespace dustmere
