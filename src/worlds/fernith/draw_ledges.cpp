// The grassy ledges on the window tops and the ground line, and the plants on them.
#include <cstring>
#include <span>

#include "base/sort.h"
#include "worlds/fernith/draw.h"

namespace fernith {

namespace {

// The strip's thickness: the ground's is thicker, the never-a-window id's thinner.
float ledge_thickness(std::uint64_t id) {
    if (id == GROUND_ID) return 9.5f;
    if (id == RESERVED_ID) return 4.0f;
    return 5.5f;
}

// Colours at three depths of the strip: grass on the top line, turf near the middle, soil at the
// bottom. draw_span blends from one to the next.
struct LedgeColours {
    Rgba grass, turf, soil;
};

// Night dimming gl is applied to the day colours before the mix, so the charred colours are the
// same by day and by night.
LedgeColours ledge_colours(float gl, float scorch) {
    const float s = clamp01(scorch);
    auto shade = [&](Colour day, Colour charred) {
        return ink(tx::mix(Colour{gl * day.r, gl * day.g, gl * day.b, 1.0f}, charred, s));
    };
    return {shade({0.36f, 0.46f, 0.18f}, {0.1f, 0.08f, 0.07f}), shade({0.22f, 0.3f, 0.12f}, {0.08f, 0.06f, 0.05f}),
            shade({0.2f, 0.13f, 0.08f}, {0.06f, 0.05f, 0.04f})};
}

// One span's strip: the taper toward ends that do not reach a monitor edge, and the noisy
// grass line.
struct Strip {
    // The span's two ends and e, the length of the rounding at an end. taper divides by e, so it
    // must be above zero.
    float x0, x1, e;
    bool taper_left, taper_right;
    float y, T, seed;

    // Gives the share of full thickness at x, from 0 at a tapered tip to 1 inside. The rise is a
    // quarter ellipse: halfway along e, k is 0.5 and the result is about 0.87. Where both ends
    // reach x, the smaller share counts.
    float taper(float x) const {
        // An end's taper is exactly 1 from e on.
        auto end = [&](float d) {
            const float k = 1.0f - clamp01(d / e);
            return std::sqrt(std::max(1.0f - k * k, 0.0f));
        };
        float r = 1.0f;
        if (taper_left && !(x - x0 >= e)) r = std::min(r, end(x - x0));
        if (taper_right && !(x1 - x >= e)) r = std::min(r, end(x1 - x));
        return r;
    }
};

// The grass line of a strip: its two noises walked left to right.
struct GrassLine {
    // Only a reference, so the Strip has to outlive the GrassLine. In draw_span both are locals
    // and the strip is declared first.
    const Strip& strip;
    NoiseWalk coarse, fine;
    explicit GrassLine(const Strip& st)
        : strip(st), coarse{12.9898f * st.seed}, fine{12.9898f * (st.seed + 4.0f)} {}
    // Calls must come with x rising, because both noises keep their place between calls.
    float operator()(float x, float r) {
        // Thickness and noise are both scaled by r, so at a tip with r = 0 the grass line lands
        // exactly on strip.y.
        return strip.y - strip.T * r + r * (1.8f * coarse(0.09f * x + strip.seed) + 0.7f * fine(0.33f * x) - 1.2f);
    }
};

// The band between the upper and the lower edge of one column, as two triangles written at v.
tx::Vertex* band(tx::Vertex* v, float xa, float xb, float ua, float ub, Rgba cu, float la, float lb, Rgba cl) {
    // Corners go upper left, upper right, lower right, then upper left, lower right, lower left.
    // The returned pointer is just past these six, so calls can be chained.
    v[0] = tx::vertex(xa, ua, cu);
    v[1] = tx::vertex(xb, ub, cu);
    v[2] = tx::vertex(xb, lb, cl);
    v[3] = v[0];
    v[4] = v[2];
    v[5] = tx::vertex(xa, la, cl);
    return v + 6;
}

// Cuts the span into columns 3 wide and stacks four bands in each: a fade in from clear, grass to
// turf, turf to soil, and a fade out below the surface line. Embers and pebbles go on top.
void draw_span(Mesh& m, const World& w, const Surface& s, Span span, const LedgeColours& c, float gl) {
    const float x0 = span.x0, x1 = span.x1;
    // Half the width, held between 1 and 22: a span 100 wide rounds over 22 at each end, one 30
    // wide over 15, so its two curves meet in the middle. The floor of 1 keeps taper's divisor
    // above zero. An end within 0.5 of the screen's side stays at full thickness.
    const Strip strip{x0, x1, tx::clampf(0.5f * (x1 - x0), 1.0f, 22.0f), x0 > 0.5f, x1 < w.common.width - 0.5f,
                      s.y, ledge_thickness(s.id), s.seed};
    const float sigma = clamp01(s.scorch);
    GrassLine top(strip);
    float ra = strip.taper(x0);
    float ta = top(x0, ra);
    for (int k = 0;; ++k) {
        // Worked out from k rather than added up, so rounding does not build up along a wide span.
        const float xa = x0 + 3.0f * static_cast<float>(k);
        if (!(xa < x1)) break;
        // The last column is cut at the span's end: a span 10 wide gives columns of 3, 3, 3 and 1.
        const float xb = std::min(xa + 3.0f, x1);
        const float rb = strip.taper(xb);
        const float tb = top(xb, rb);
        const float ma = ta + 0.45f * (s.y + 1.6f * ra - ta), mb = tb + 0.45f * (s.y + 1.6f * rb - tb);
        const float sa = s.y + 1.6f * ra, sb = s.y + 1.6f * rb;
        // Four bands of six vertices. The room is filled before the ember below adds to the same
        // mesh, since growing it may move the storage.
        tx::Vertex* v = m.grow(24);
        v = band(v, xa, xb, ta - 2.6f * ra, tb - 2.6f * rb, CLEAR, ta + 0.6f, tb + 0.6f, c.grass);
        v = band(v, xa, xb, ta + 0.6f, tb + 0.6f, c.grass, ma, mb, c.turf);
        v = band(v, xa, xb, ma, mb, c.turf, sa, sb, c.soil);
        band(v, xa, xb, sa, sb, c.soil, s.y + 3.8f * ra, s.y + 3.8f * rb, CLEAR);
        // Embers need a scorch above 0.35. The hash takes the column number and the seed but not
        // the clock, so an ember keeps its column and only its glow pulses.
        if (sigma > 0.35f && hash01(78.233f * std::floor(xa / 3.0f) + 12.9898f * s.seed) > 0.93f) {
            const float glow = clamp01((0.6f + 0.4f * wave(4.0 * w.common.clock + xa)) * sigma);
            solid_disc(m, xa, ta + 1.5f, 1.0f, times(glow, Rgba{1.0f, 0.5f, 0.1f, 1.0f}), 6);
        }
        // The right edge becomes the next column's left edge, so neighbours meet without a crack
        // and each noise is read once per edge.
        ra = rb;
        ta = tb;
    }
    // One pebble for each 46 of width: a span 92 wide asks for two, though the taper test below
    // may drop some.
    const int pebbles = tx::saturate_cast<int>((x1 - x0) / 46.0f);
    const Rgba pebble = times(0.9f, Rgba{0.42f * gl, 0.38f * gl, 0.32f * gl, 1.0f});
    for (int k = 0; k < pebbles; ++k) {
        const float fk = static_cast<float>(k);
        const float px = x0 + (x1 - x0) * hash01(78.233f * (x0 + fk) + 12.9898f * (s.seed + 2.0f));
        // Keeps pebbles off the thin ends. A taper above 0.8 means more than 0.4 of e from the
        // tip, which is 8.8 when e is 22.
        if (!(strip.taper(px) > 0.8f)) continue;
        ellipse(m, px, s.y - 0.55f * strip.T, 1.5f + 1.4f * hash01(78.233f * fk + 12.9898f * s.seed), 1.0f, 0.0f, pebble,
                6);
    }
}

// --- plants ----------------------------------------------------------------------------------

// Every shape of a plant goes out twice at once, inked and filled, the shape worked out once:
// the surface's bands are counted first (plant_bands), so the outlines and the fills that
// follow all of them are written straight into the frame, each at its place.
struct PlantDraw {
    tx::Vertex* ink;        // the next outline band
    tx::Vertex* fill;       // the next fill band
    tx::Vertex* ink_end;    // where the outlines end and the fills begin
    float gl;               // night dimming
    static constexpr float OUTLINE = 0.8f;
    Rgba c(float r, float g, float b) const { return Rgba{gl * r, gl * g, gl * b, 1.0f}; }
    // Inlined into the shapes: a frame makes thousands of these, and the call cost a fifth.
    [[gnu::always_inline]] void taper(Vec2 a, Vec2 b, float w0, float w1, Rgba c0, Rgba c1) {
        if (ink == ink_end) return;  // never past the room that was counted
        tx::write_band_twice(ink, fill, OUTLINE, a.x, a.y, b.x, b.y, w0, w1, c0, c1);
        // Both cursors move by six together, so the fill stays a fixed distance from its outline,
        // and the one test against ink_end guards both halves.
        ink += 6;
        fill += 6;
    }
    void line(Vec2 a, Vec2 b, float w, Rgba col) { taper(a, b, w, w, col, col); }
};

// Five fronds of four segments, with a pair of leaflets at each of the last three joints. That
// makes 50 tapers, the number plant_bands gives for a fern, so a change here needs the same change
// there.
void fern(PlantDraw& d, const Plant& p, Vec2 base, float s, float v) {
    static constexpr float WIDTHS[4][2] = {{1.5f, 1.2f}, {1.3f, 1.0f}, {1.1f, 0.8f}, {0.9f, 0.6f}};
    static constexpr float SHADES[4][2] = {{0.0f, 0.2f}, {0.25f, 0.45f}, {0.5f, 0.7f}, {0.75f, 0.95f}};
    static constexpr float LEAF[3] = {0.12375f, 0.0975f, 0.07125f};
    auto G = [&](float t) { return d.c(0.14f + 0.2f * t, 0.3f + 0.26f * t, 0.1f + 0.1f * t); };
    const Rgba leaf = d.c(0.4f, 0.64f, 0.24f);
    const float seed = 12.9898f * p.phase;
    for (int j = 0; j < 5; ++j) {
        const float fj = static_cast<float>(j);
        // The 7 added to fj keeps the hash inputs for length apart from those for angle in the
        // next line.
        const float L = (0.85f + 0.35f * hash01(seed + 78.233f * (fj + 7.0f))) * s;
        // Angles are measured from straight up. The fronds fan from -1.15 to 1.15 in steps of
        // 0.575, each shifted a little by its hash.
        const float a = -1.15f + 0.575f * fj + 0.2f * (hash01(seed + 78.233f * fj) - 0.5f);
        const float g = a >= 0.0f ? 1.0f : -1.0f;
        // Each segment leans 0.17 further to the frond's own side, and the sway weight grows from
        // 0.35 to 1.4, so the tip swings four times as much as the root.
        const float theta[4] = {a + 0.35f * v, a + 0.17f * g + 0.7f * v, a + 0.34f * g + 1.05f * v,
                                a + 0.51f * g + 1.4f * v};
        Vec2 pts[5] = {base};
        float sn[4], cs[4];
        // Unrolled, as the loops below: a frame draws thousands of fronds, and a short loop's
        // exit was mispredicted at every one.
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            sn[k] = std::sin(theta[k]);
            cs[k] = std::cos(theta[k]);
            // Each segment is a quarter of L. Screen y grows downward, so going up subtracts the
            // cosine.
            pts[k + 1] = {pts[k].x + 0.25f * L * sn[k], pts[k].y - 0.25f * L * cs[k]};
            d.taper(pts[k], pts[k + 1], WIDTHS[k][0], WIDTHS[k][1], G(SHADES[k][0]), G(SHADES[k][1]));
        }
#pragma GCC unroll 3
        for (int k = 1; k < 4; ++k) {
            const float lam = LEAF[k - 1] * L;
            const Vec2 p0 = pts[k + 1];
            // (ux, uy) lies across the segment and (nx, ny) half as far along it, so both leaflets
            // sweep toward the tip.
            const float ux = lam * cs[k], uy = lam * sn[k];
            const float nx = 0.5f * lam * sn[k], ny = -0.5f * lam * cs[k];
            d.line(p0, {p0.x + ux + nx, p0.y + uy + ny}, 0.9f, leaf);
            d.line(p0, {p0.x - ux + nx, p0.y - uy + ny}, 0.9f, leaf);
        }
    }
}

void horsetail(PlantDraw& d, const Plant& p, Vec2 base, float s, float v) {
    const Rgba whorl = d.c(0.38f, 0.56f, 0.26f);
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        const float bx = base.x + 3.0f * (fi - 1.5f);
        // plant_bands repeats this height formula to count the whorls. The two must stay the same,
        // or the count no longer fits the drawing.
        const float h = (0.7f + 0.3f * hash01(12.9898f * p.phase + 78.233f * fi)) * s;
        const Vec2 tip{bx + 1.2f * (fi - 1.5f) + 0.5f * v * h, base.y - h};
        d.taper({bx, base.y}, tip, 1.6f, 1.0f, d.c(0.3f, 0.48f, 0.2f), d.c(0.52f, 0.68f, 0.34f));
        const int whorls = tx::saturate_cast<int>(h / 6.0f);
        for (int k = 1; k <= whorls; ++k) {
            // Dividing by whorls + 1 keeps whorls off both ends: four of them sit at 0.2, 0.4, 0.6
            // and 0.8 of the stem.
            const float t = static_cast<float>(k) / static_cast<float>(whorls + 1);
            const Vec2 c{bx + t * (tip.x - bx), base.y - h * t + 0.6f};
            const float reach = 2.6f * (1.0f - 0.6f * t);
            d.line({c.x - reach, c.y}, {c.x + reach, c.y}, 0.9f, whorl);
        }
    }
}

void cycad(PlantDraw& d, const Plant& p, Vec2 base, float s, float v) {
    const float hT = 0.42f * s;
    const Vec2 Q{base.x + 0.4f * v * hT, base.y - hT};
    d.taper(base, Q, 6.0f, 4.6f, d.c(0.3f, 0.22f, 0.13f), d.c(0.38f, 0.28f, 0.17f));
    const int bands = tx::saturate_cast<int>(hT / 5.0f);
    const Rgba bark = d.c(0.2f, 0.14f, 0.08f);
    for (int k = 0; k < bands; ++k) {
        // Marks sit in the middle of equal parts of the trunk: four give 0.125, 0.375, 0.625 and
        // 0.875. With no bands the loop does not run, so nothing is divided by zero.
        const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(bands);
        const Vec2 c{base.x + t * (Q.x - base.x), base.y - t * hT};
        d.line({c.x - 2.2f, c.y}, {c.x + 2.2f, c.y - 1.2f}, 0.8f, bark);
    }
    const Rgba inner = d.c(0.16f, 0.34f, 0.14f), middle = d.c(0.24f, 0.44f, 0.18f), outer = d.c(0.32f, 0.54f, 0.22f);
    for (int j = 0; j < 9; ++j) {
        const float fj = static_cast<float>(j);
        const float a = -1.2f + 0.3f * fj;
        const float l = 0.62f * s * (0.85f + 0.25f * hash01(12.9898f * p.phase + 78.233f * fj));
        const Vec2 F1{Q.x + 0.55f * l * std::sin(a + 0.5f * v), Q.y - 0.55f * l * std::cos(a + 0.5f * v)};
        // The outer half bends further than the inner one and also sags with the angle. For a =
        // 1.2 it points at 1.725, just past level, and drops a further 0.27 of l.
        const Vec2 F2{F1.x + 0.5f * l * std::sin(1.4375f * a + 0.8f * v),
                      F1.y - 0.5f * l * std::cos(1.4375f * a + 0.8f * v) + 0.225f * l * std::fabs(a)};
        d.taper(Q, F1, 2.2f, 1.7f, inner, middle);
        d.taper(F1, F2, 1.7f, 0.5f, middle, outer);
    }
}

void tree(PlantDraw& d, const Plant& p, Vec2 base, float s, float v) {
    const float hT = 0.94f * s;
    // The sway grows with t squared, so the foot stays put and the bend gathers toward the top.
    // Branches and the bark mark use the same curve and so stay on the trunk.
    auto trunk = [&](float t) { return Vec2{base.x + 0.14f * v * hT * t * t, base.y - hT * t}; };
    const Vec2 Q = trunk(1.0f);
    const Rgba wood = d.c(0.33f, 0.24f, 0.15f), light = d.c(0.45f, 0.33f, 0.2f), dark = d.c(0.2f, 0.14f, 0.09f);
    d.taper(base, Q, 6.2f, 2.2f, wood, light);
    d.taper({base.x + 1.5f, base.y}, {Q.x + 0.4f, Q.y + 6.0f}, 1.8f, 0.6f, dark, dark);
    d.line({base.x - 5.0f, base.y + 0.5f}, {base.x - 1.0f, base.y - 4.0f}, 2.2f, dark);
    d.line({base.x + 5.5f, base.y + 0.5f}, {base.x + 1.0f, base.y - 3.5f}, 2.0f, wood);
    const Vec2 c = trunk(0.275f);
    d.line({c.x - 2.35f, c.y}, {c.x + 2.35f, c.y - 1.0f}, 0.7f, dark);
    for (int k = 0; k < 6; ++k) {
        const float fk = static_cast<float>(k);
        // Six branches leave the trunk from 0.5 to 0.97 of its height, on alternate sides starting
        // at the left.
        const Vec2 B = trunk(0.5f + 0.094f * fk);
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        const float b = (0.85f + 0.3f * hash01(12.9898f * p.phase + 78.233f * fk)) * (0.3f - 0.04f * fk) * s;
        const float u = 0.3f + 0.1f * fk;
        const float w0 = 2.0f - 0.2f * fk;
        const Vec2 M{B.x + 0.55f * b * side + u * v * b, B.y - 0.02f * b};
        d.taper(B, M, w0, 0.7f * w0, wood, wood);
        d.taper(M, {B.x + b * side + 2.0f * u * v * b, B.y - 0.24f * b}, 0.7f * w0, 0.7f, wood, light);
    }
}

void draw_plant(PlantDraw& d, const Surface& s, const Plant& p, double clock) {
    const float size = plant_size(p);
    // The same limit as in plant_bands: a plant below it is neither counted nor drawn.
    if (!(size >= 2.0f)) return;
    const float px = s.x + p.x;
    const Vec2 base{px, s.y + 1.0f};
    // The first wave depends on the place, so sway travels along the ledge; the second has the
    // plant's own phase, so neighbours do not move in step.
    const float v = 0.07f * wave(0.012f * px + clock) + 0.03f * wave(2.1 * clock + p.phase);
    switch (p.kind) {
        case PlantKind::Fern: fern(d, p, base, size, v); break;
        case PlantKind::Horsetail: horsetail(d, p, base, size, v); break;
        case PlantKind::Cycad: cycad(d, p, base, size, v); break;
        case PlantKind::Tree: tree(d, p, base, size, v); break;
    }
}

}  // namespace

// A plant with no growth still has 15% of its full size. Growth 0.5 gives about 0.64 of p.size.
float plant_size(const Plant& p) { return (0.15f + 0.85f * std::pow(clamp01(p.growth), 0.8f)) * p.size; }

// As the four shapes above draw them.
std::size_t plant_bands(const Plant& p, float s) {
    if (!(s >= 2.0f)) return 0;
    switch (p.kind) {
        case PlantKind::Fern: return 5 * (4 + 3 * 2);
        case PlantKind::Horsetail: {
            std::size_t n = 0;
            for (int i = 0; i < 4; ++i) {
                const float h = (0.7f + 0.3f * hash01(12.9898f * p.phase + 78.233f * static_cast<float>(i))) * s;
                n += 1 + static_cast<std::size_t>(std::max(tx::saturate_cast<int>(h / 6.0f), 0));
            }
            return n;
        }
        case PlantKind::Cycad: return 1 + static_cast<std::size_t>(std::max(tx::saturate_cast<int>(0.42f * s / 5.0f), 0)) + 9 * 2;
        case PlantKind::Tree: return 4 + 1 + 6 * 2;
    }
    return 0;
}

void draw_surface(Mesh& m, const World& w, const Surface& s, float night, std::vector<const Plant*>& order) {
    if (!s.seen || s.spans.empty()) return;
    const float gl = 1.0f - 0.32f * night;
    const LedgeColours colours = ledge_colours(gl, s.scorch);
    for (const Span& span : s.spans) draw_span(m, w, s, span, colours, gl);

    // The caller's list is reused as scratch space. It ends up holding pointers into s.plants, so
    // they last only as long as that list is unchanged.
    order.clear();
    for (const Plant& p : s.plants)
        if (p.x <= s.w && s.spans_contain(s.x + p.x)) order.push_back(&p);
    tx::sort_plants_by_size(std::span<const Plant*>(order));
    std::size_t bands = 0;
    for (const Plant* p : order) bands += plant_bands(*p, plant_size(*p));
    if (bands == 0) return;
    const std::size_t n = 6 * bands;
    const std::size_t start = m.size();
    // One block holds n outline vertices and then n fill vertices. A fern and a tree count 50 + 17
    // = 67 bands, so n is 402 and the block 804. Nothing else may grow the mesh until the plants
    // are drawn, as d points into it.
    tx::Vertex* room = m.grow(2 * n);
    PlantDraw d{room, room + n, room + n, gl};
    for (const Plant* p : order) draw_plant(d, s, *p, w.common.clock);
    // A shape that drew fewer bands than counted leaves a gap before the fills: close it.
    const std::size_t outlines = static_cast<std::size_t>(d.ink - room);
    if (outlines < n) {
        // Moves as many fills as there are outlines. memmove is needed because source and target
        // overlap when the gap is shorter than the fills.
        std::memmove(d.ink, room + n, outlines * sizeof(tx::Vertex));
        m.vertices.resize(start + 2 * outlines);
    }
}

}  // namespace fernith
