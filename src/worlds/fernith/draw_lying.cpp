// The lying figure of a sleeper and of a carcass: a low hump of body with its tail, two folded
// legs, a resting head with a lid line or a crossed eye, and a sleeper's rising Z's.
#include "worlds/fernith/draw.h"

namespace fernith {

// Draws one pass of the figure: o above zero is the outline pass, otherwise the fill pass. The
// ground shadow and the Z's belong to the fill pass alone, so they get no outline.
void draw_lying_dino(Mesh& m, float o, Species species, float x, float y, float facing, std::uint32_t id,
                     const DinoPalette& p, double t, bool asleep, bool dead, float S) {
    const SpeciesTraits& tr = traits(species);
    const float L = tr.lying_length, M = tr.lying_hump;
    const BodyFrame f = body_frame(x, y, facing, S, 0.0f, false);
    const Figure fig{m, o, f};
    const bool fill = !(o > 0.0f);
    // The id shifts the phase, so sleepers do not breathe in step; a carcass does not breathe.
    const float breath = dead ? 0.0f : 0.4f * wave(static_cast<double>(id) + 1.2 * t);

    if (fill)
        ellipse(m, x, y + 0.5f, 0.8f * L * S, std::max(S, 0.5f) * 2.2f, 0.0f, Rgba{0.0075f, 0.0075f, 0.005f, 0.25f}, 12);
    // Points run from the tail at -L to the neck. Breath lifts only the two hump points, so tail
    // and neck stay still. The widths below pair with these by index.
    const Vec2 spine[] = {{-L, 2.0f},
                          {-0.6f * L, 0.5f * M},
                          {-0.1f * L, M + breath},
                          {0.3f * L, 0.9f * M + breath},
                          {0.55f * L, 0.45f * M}};
    const float widths[] = {1.0f, 0.5f * M, 1.5f * M, 1.5f * M, 0.8f * M};
    draw_body(m, o, f, spine, widths, p, 1, 3);
    draw_back_stripes(m, o, f, spine, widths, p, 1, 3, 0.4f);
    const Rgba leg_top = ink(tx::mix(p.back, p.mark, 0.3f)), leg_tip = ink(p.mark);
    for (const float lx : {-0.2f * L, 0.25f * L})
        fig.taper({lx, 0.4f * M}, {lx + 6.0f, 1.0f}, 0.6f * M, 0.3f * M, leg_top, leg_tip);
    fig.ellipse({0.66f * L, 0.36f * M}, 0.85f * M, 0.5f * M, 0.0f, ink(p.flank), 12);
    if (species == Species::Triceratops) {
        fig.taper({0.6f * L, 0.6f * M}, {0.85f * L, 0.9f * M}, 2.6f, 0.4f, Rgba{0.82f, 0.76f, 0.6f, 1.0f},
                  Rgba{0.93f, 0.89f, 0.75f, 1.0f});
        fig.ellipse({0.5f * L, 0.9f * M}, 0.5f * M, 0.9f * M, 0.0f, ink(p.accent), 12);
    }
    // The eye. A carcass gets a cross here, any other lying animal a flat lid line, asleep or not.
    const Vec2 E{0.62f * L, 0.55f * M};
    if (dead) {
        const Rgba dark{0.1f, 0.08f, 0.06f, 1.0f};
        fig.segment({E.x - 1.4f, E.y + 1.4f}, {E.x + 1.4f, E.y - 1.4f}, 0.8f, dark);
        fig.segment({E.x - 1.4f, E.y - 1.4f}, {E.x + 1.4f, E.y + 1.4f}, 0.8f, dark);
    } else {
        fig.segment({E.x - 1.6f, E.y}, {E.x + 1.6f, E.y}, 0.9f, ink(p.mark, 0.9f));
    }
    if (!asleep || dead || !fill) return;
    for (int k = 0; k < 3; ++k) {
        // The three Z's run a third of a cycle apart, so they rise one after another.
        const float ph = tx::clock_fract(0.5 * t + k / 3.0);
        const float z = 1.6f + 0.6f * static_cast<float>(k);
        const Vec2 Z{0.7f * L + 14.0f * ph, M + 6.0f + 22.0f * ph};
        // Fades in over the first quarter and out to zero at the end, so the jump back to the
        // start is not seen. At ph = 0.25 the alpha is about 0.64.
        const Rgba c = ink(Colour{0.95f, 0.95f, 0.9f, 0.85f * std::min(4.0f * ph, 1.0f) * (1.0f - ph)});
        fig.segment({Z.x - z, Z.y + z}, {Z.x + z, Z.y + z}, 0.7f, c);
        fig.segment({Z.x + z, Z.y + z}, {Z.x - z, Z.y - z}, 0.7f, c);
        fig.segment({Z.x - z, Z.y - z}, {Z.x + z, Z.y - z}, 0.7f, c);
    }
}

}  // namespace fernith
