// The sky layers: winter stars and aurora, the autumn sun glow and golden-hour rays (which
// follow the matching wallpaper's sun while it shows the landscape), the storm veil, and what
// flies across (shooting stars, the sleigh, geese).
#include <algorithm>

#include "base/sky.h"
#include "worlds/snowleaf/draw.h"

namespace snowleaf {
namespace {

// The colours form a ring: aurora_colour blends the last one back into the first, so the hue can
// run on without a jump.
constexpr std::array<Colour, 5> AURORA_COLOURS = {{
    {0.18f, 1.0f, 0.52f},
    {0.12f, 0.86f, 0.92f},
    {0.32f, 0.52f, 1.0f},
    {0.68f, 0.38f, 1.0f},
    {1.0f, 0.42f, 0.8f},
}};

// The aurora's colour at phase v (taken modulo 5) times q, every channel: the curtain's light
// adds to what lies under it.
Rgba aurora_colour(double v, float q) {
    // v lies in [0, 10) here (the band's hue is reduced once a band): one subtraction is the
    // exact remainder.
    double a = v >= 5.0 ? v - 5.0 : v;
    // The slow path takes phases outside the expected range, negative ones included. The last test
    // catches what is not a number, and a tiny negative remainder that rounds to exactly 5 when 5
    // is added; both start the ring again at 0.
    if (!(a >= 0.0 && a < 5.0)) {
        a = std::fmod(v, 5.0);
        if (a < 0.0) a += 5.0;
        if (!(a >= 0.0 && a < 5.0)) a = 0.0;
    }
    const int i = std::min(static_cast<int>(a), 4);
    const float e = static_cast<float>(a - std::floor(a));
    // Smoothstep easing, so the hue lingers near each listed colour. For v = 7.25, a is 2.25, and
    // the result lies 16% of the way from colour 2 to colour 3.
    const float sm = clamp01((3.0f - 2.0f * e) * e * e);
    const Colour c = tx::mix(AURORA_COLOURS[i], AURORA_COLOURS[(i + 1) % 5], sm);
    return Rgba{c.r * q, c.g * q, c.b * q, 0.55f * q};
}

// No star is stored: place, size and twinkle all come from hashes of its index, so the same 80
// stars return each frame, all in the upper 42% of the screen. One hidden by a cover is skipped
// without shifting the others.
void stars(Pen p, const World& w, float P, std::span<const tx::Cover> covers) {
    for (int i = 0; i < 80; ++i) {
        const float S = 12.9898f * static_cast<float>(i);
        const float x = hash01(S + 78.233f) * w.common.width, y = hash01(S + 156.466f) * w.common.height * 0.42f;
        // 1.9 is the largest s below (1.3 + 0.6) and 2.4 the glow's factor. If either changes,
        // this box has to follow, or stars would vanish while their glow still shows.
        const float r = 2.4f * 1.9f + 2.0f;  // the largest glow, and its edge
        if (tx::box_covered(x - r, y - r, x + r, y + r, covers)) continue;
        const float tw = wave(static_cast<double>(hash01(S + 234.699f) * 1.6f + 0.8f) * w.common.clock + i) * 0.5f + 0.5f;
        const float s = hash01(S + 312.932f) * 1.3f + 0.6f;
        const float g = clamp01(0.18f * P * tw);
        tx::push_disc(p.mesh, p.outline, x, y, 2.4f * s, Rgba{0.8f * g, 0.88f * g, g, 0.55f * g}, CLEAR, 24);
        // The core keeps at least about half its brightness through the twinkle, while the glow
        // dims with it entirely.
        const float q = clamp01((tw * 0.45f + 0.55f) * P);
        const Rgba core{q, q, 0.96f * q, q};
        tx::push_disc(p.mesh, p.outline, x, y, s, core, core, tx::disc_segments(s));
    }
}

// One aurora column: four points from the curtain's top to its foot.
struct Column {
    // The first and last points are clear and the middle two carry the colour, so two neighbouring
    // columns bound three quads that fade out above and below.
    Vertex v[4];
};

void aurora(Pen p, const World& w, float P) {
    const double t = w.common.clock;
    // The two extra columns carry the curtain past the right edge: a width of 1920 gives 276, the
    // last at x = 1925.
    const int n = tx::saturate_cast<int>(w.common.width / 7.0f) + 2;
    for (int k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k);
        // The clock's share of each phase, reduced once a band.
        const float top1 = tx::clock_angle(0.2 * t + 1.9 * k), top2 = tx::clock_angle(-0.13 * t + k);
        const float tall = tx::clock_angle(0.1 * t + k), flick = tx::clock_angle(0.9 * t);
        const float glow = tx::clock_angle(0.27 * t + 2.3 * k);
        // Kept below 6.8, so that with the column's share of about 2 the phase stays within the
        // range that aurora_colour handles by a single subtraction.
        const double hue = std::fmod(0.07 * t, 5.0) + 0.9 * k;
        // Each further band is fainter: 0.38, 0.304 and 0.228 of P.
        const float strength = P * 0.38f * (1.0f - 0.2f * fk);
        auto column = [&](int j) {
            const float x = 7.0f * static_cast<float>(j), u = x / w.common.width;
            // Two waves of different length and drift move the top edge by up to 38 DIPs; each
            // band hangs 36 lower than the one before.
            const float y0 = std::sin(4.2f * u + top1) * 26.0f + std::sin(9.1f * u + top2) * 12.0f + 36.0f * fk + 34.0f;
            // The curtain's height runs from 95 to 145 DIPs.
            const float b = (std::sin(3.0f * u + tall) * 0.5f + 0.5f) * 50.0f + 95.0f;
            // A quick, fine flicker of at most 16% lies over a slow, broad change between 0.4 and
            // full strength.
            const float I = (std::sin(0.07f * x + flick) * 0.08f + 0.92f) *
                            ((std::sin(5.7f * u + glow) * 0.5f + 0.5f) * 0.6f + 0.4f) * strength;
            const double f = 1.7 * u + hue;
            return Column{{tx::vertex(x, y0, CLEAR), tx::vertex(x, y0 + 0.3f * b, aurora_colour(f + 0.3, clamp01(0.9f * I))),
                           tx::vertex(x, y0 + 0.7f * b, aurora_colour(f, clamp01(I))), tx::vertex(x, y0 + b, CLEAR)}};
        };
        // Carrying the previous column along means that each one is worked out once per band.
        Column prev = column(0);
        const bool ink = p.outline > 0.0f;
        for (int j = 1; j < n; ++j) {
            const Column cur = column(j);
            // With an outline the triangles go through the push call, which takes its width; the
            // direct writing below has no place for it.
            if (ink) {
                for (int g = 0; g < 3; ++g) {
                    tx::push_triangle(p.mesh, p.outline, prev.v[g], cur.v[g], cur.v[g + 1]);
                    tx::push_triangle(p.mesh, p.outline, prev.v[g], cur.v[g + 1], prev.v[g + 1]);
                }
            } else {  // the curtains are the night's largest shape: its triangles written at once
                // (they are not tested against the windows: the tests would cost more than the
                // vertices they save)
                Vertex* v = p.mesh.grow(18);
                // Three quads of two triangles each fill exactly the 18 vertices grown above.
                for (int g = 0; g < 3; ++g) {
                    *v++ = prev.v[g];
                    *v++ = cur.v[g];
                    *v++ = cur.v[g + 1];
                    *v++ = prev.v[g];
                    *v++ = cur.v[g + 1];
                    *v++ = prev.v[g + 1];
                }
            }
            prev = cur;
        }
    }
}

void golden_hour(Pen p, const World& w, const GoldenLight& light) {
    const float g = w.golden_left;
    // The event's own rise and fall by the time left is multiplied by how clearly this light's sun
    // shows.
    const float R = GOLDEN_HOUR.strength(g) * light.strength;
    const float c = clamp01(0.3f * R);
    tx::push_disc(p.mesh, p.outline, light.glow.x, light.glow.y, 520.0f, Rgba{c, 0.78f * c, 0.4f * c, 0.55f * c}, CLEAR, 24);
    const float L = 1.2f * std::max(w.common.width, w.common.height);
    for (int i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        // light.angle belongs to the first ray. Six rays 0.14 apart span 0.7, which is why
        // autumn_sun starts 0.35 before the direction it aims at. The wave adds a slight sway.
        const float a = light.angle + 0.14f * fi + 0.025f * wave(0.25 * w.common.clock + i);
        const float J = (std::fabs(wave(2.1 * i + 0.5 * w.common.clock)) * 0.45f + 0.55f) * R * 0.26f;
        // The rays start at -60, -36, -12, 12, 36 and 60 DIPs along the light's side vector.
        const float spread = 24.0f * fi - 60.0f;
        const Vec2 origin{light.origin.x + spread * light.side.x, light.origin.y + spread * light.side.y};
        const Vec2 dir{std::cos(a), std::sin(a)}, side{dir.y, -dir.x};
        // Nine cross-sections of three points each. With clear edges and a lit centre, the ray
        // fades softly to both sides.
        Vertex left[9], centre[9], right[9];
        for (int k = 0; k <= 8; ++k) {
            const float f = static_cast<float>(k) / 8.0f;
            const Vec2 c0 = origin + (L * f) * dir;
            // Half the ray's width: ray 0 opens from 14 to 64 DIPs over its length, ray 5 from 14
            // to 124.
            const float h = (12.0f * fi + 50.0f) * f + 14.0f;
            // f ends at exactly 1, so the power's base never goes negative and the ray's far end
            // is fully clear.
            const float q = clamp01(J * std::pow(1.0f - f, 1.1f));
            left[k] = vtx(c0 + h * side, CLEAR);
            right[k] = vtx(c0 - h * side, CLEAR);
            centre[k] = vtx(c0, Rgba{q, 0.84f * q, 0.48f * q, 0.55f * q});
        }
        for (int k = 1; k <= 8; ++k) {
            tx::push_triangle(p.mesh, p.outline, left[k - 1], left[k], centre[k]);
            tx::push_triangle(p.mesh, p.outline, left[k - 1], centre[k], centre[k - 1]);
            tx::push_triangle(p.mesh, p.outline, centre[k - 1], centre[k], right[k]);
            tx::push_triangle(p.mesh, p.outline, centre[k - 1], right[k], right[k - 1]);
        }
    }
}

void shooting_star(Pen p, const Flyer& f, float dir) {
    // One number drives the whole fade: at an age of 0.8 q is 0.5, the brightness is halved and
    // the tail reaches 80 DIPs back instead of 160.
    const float q = clamp01(1.0f - f.age / 1.6f);
    tx::push_tapered_segment(p.mesh, p.outline, f.x - 160.0f * dir * q, f.y - 46.4f * q, f.x, f.y, 0.5f, 3.0f, CLEAR,
                             Rgba{q, q, 0.95f * q, q});
    const float g = std::min(1.0f, 0.5f * q);
    tx::push_disc(p.mesh, p.outline, f.x, f.y, 11.0f, Rgba{0.85f * g, 0.92f * g, g, 0.55f * g}, CLEAR, 24);
    tx::push_disc(p.mesh, p.outline, f.x, f.y, 2.4f, Rgba{q, q, q, q}, Rgba{q, q, q, q}, 10);
}

void geese(Pen p, const Flyer& f, float dir, float night, double t) {
    const Rgba c = night > 0.3f ? Rgba{0.2f, 0.2f, 0.28f, 1.0f} : Rgba{0.28f, 0.22f, 0.2f, 1.0f};
    for (int b = 0; b < 9; ++b) {
        // Goose 0 leads, and each later pair shares a rank j on opposite arms of the V. For b = 3,
        // j is 2 and s is -1, so it flies 52 DIPs behind the leader and 28 above.
        const float j = static_cast<float>((b + 1) / 2), s = b % 2 == 1 ? -1.0f : 1.0f;
        const float gx = f.x - 26.0f * j * dir, gy = f.y + 14.0f * s * j;
        tx::push_ellipse(p.mesh, p.outline, gx, gy, 6.0f, 2.4f, 0.0f, c, 10);
        // The offset by b makes the wingbeat ripple through the flock.
        const float flap = wave(0.7 * b + 5.0 * t);
        tx::push_segment(p.mesh, p.outline, gx, gy, gx - 3.0f * dir, gy - 9.0f - 5.0f * flap, 1.8f, c);
        tx::push_segment(p.mesh, p.outline, gx, gy, gx - 3.0f * dir, gy + 4.0f + 5.0f * flap, 1.8f, c);
        tx::push_segment(p.mesh, p.outline, gx + 5.0f * dir, gy, gx + 10.0f * dir, gy - 1.5f, 1.4f, c);
    }
}

}  // namespace

FrameLook frame_look(const World& w) {
    // The covers start empty, which hides no star; they have to be filled in before draw_sky for
    // stars to be left out.
    return FrameLook{tx::night_factor(w.common.inputs.hour), clamp01(w.season_fade), w.season_now == Season::Winter, {}};
}

AutumnSun autumn_sun(const World& w, const FrameLook& f) {
    AutumnSun out;
    if (f.winter) return out;
    const bool golden = w.golden_left > 0.0f;
    if (w.common.inputs.wallpaper.shown == 0) {
        // The same expression and threshold decide here that draw_sky uses for the glow's
        // strength. Full night leaves a fifth of it.
        out.glow = (1.0f - 0.8f * f.night) * f.fade > 0.02f;
        // Without a wallpaper landscape there is a single light, with its default place and angle.
        if (golden) out.golden[out.lights++] = GoldenLight{};
        return out;
    }
    if (!golden) return out;
    // Each sun clear enough adds one light, so out.golden needs room for as many entries as there
    // are suns; lights counts the slots in use.
    for (const tx::SkyBody& sun : w.common.inputs.wallpaper.suns) {
        const float k = tx::body_clear(sun, w.common.inputs.wallpaper.horizon);
        if (!(k > 0.01f)) continue;
        // The fan opens from the sun towards the screen's middle; each ray starts on the side it
        // turns to, so that none crosses another below the sun.
        const float middle = tx::toward_middle(sun, w.common.width, w.common.height);
        // The side vector is at right angles to the middle direction. With the middle at 0 it is
        // (0, 1): the ray angled -0.35 starts 60 DIPs above the sun and the one angled 0.35 starts
        // 60 below, so they spread apart.
        out.golden[out.lights++] = {{sun.x, sun.y}, {sun.x, sun.y}, {-std::sin(middle), std::cos(middle)}, middle - 0.35f, k};
    }
    return out;
}

void draw_sky(Pen p, const World& w, const FrameLook& f) {
    if (f.winter) {
        const float P = f.night * f.fade;
        // By day or early in the season's fade the winter sky adds nothing, so both layers are
        // skipped.
        if (P <= 0.02f) return;
        stars(p, w, P, f.covers);
        aurora(p, w, P);
        return;
    }
    const AutumnSun sun = autumn_sun(w, f);
    if (sun.glow) {
        const float P = (1.0f - 0.8f * f.night) * f.fade;
        const float a = std::min(1.0f, 0.2f * P), b = std::min(1.0f, 0.18f * P);
        // Two discs about one centre above the screen's top edge: a wide orange one and a smaller,
        // yellower one that brightens the middle.
        tx::push_disc(p.mesh, p.outline, 0.05f * w.common.width, -20.0f, 420.0f, Rgba{a, 0.72f * a, 0.32f * a, 0.55f * a}, CLEAR, 40);
        tx::push_disc(p.mesh, p.outline, 0.05f * w.common.width, -20.0f, 190.0f, Rgba{b, 0.85f * b, 0.5f * b, 0.55f * b}, CLEAR, 32);
    }
    for (int i = 0; i < sun.lights; ++i) golden_hour(p, w, sun.golden[static_cast<std::size_t>(i)]);
}

void draw_storm_veil(Pen p, const World& w, const FrameLook& f) {
    const float s = w.storm_left;
    if (!f.winter || !(s > 0.0f)) return;
    const float A = STORM.strength(s);
    // Tinted once at full alpha; the colours are then multiplied by each strength below, which
    // makes them premultiplied.
    const Rgba base = tx::night_tint(Rgba{0.92f, 0.95f, 1.0f, 1.0f}, f.night);
    // The veil is twice as dense at the bottom: a strength of 1 gives 0.1 at the top and 0.2
    // below.
    const float qt = clamp01(0.1f * A), qb = clamp01(0.2f * A);
    const Rgba top{base.r * qt, base.g * qt, base.b * qt, qt}, bottom{base.r * qb, base.g * qb, base.b * qb, qb};
    quad(p, tx::vertex(0.0f, 0.0f, top), tx::vertex(w.common.width, 0.0f, top), tx::vertex(w.common.width, w.common.height, bottom),
         tx::vertex(0.0f, w.common.height, bottom));
}

void draw_flyers(Pen p, const World& w, const FrameLook& f) {
    for (const Flyer& fl : w.flyers) {
        // The sign bit always gives a direction, even for a flyer that stands still: 0 faces right
        // and -0 left.
        const float dir = std::signbit(fl.vx) ? -1.0f : 1.0f;
        switch (fl.kind) {
            case FlyerKind::ShootingStar: shooting_star(p, fl, dir); break;
            case FlyerKind::Sleigh: draw_sleigh(p, fl.x, fl.y, dir, w.common.clock, f.night); break;
            case FlyerKind::Geese: geese(p, fl, dir, f.night, w.common.clock); break;
        }
    }
}

}  // namespace snowleaf
