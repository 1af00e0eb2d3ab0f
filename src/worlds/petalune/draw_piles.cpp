// The petal drifts on the window tops and the ground line, the petals lying on them, and the
// lantern posts standing in them at night.
#include <cmath>

#include "worlds/petalune/draw.h"

namespace petalune {
namespace {

constexpr Colour PILE_DARK{0.9f, 0.52f, 0.68f};   // at the ledge
constexpr Colour PILE_LIGHT{1.0f, 0.8f, 0.88f};   // at the drift's top

// The drift's depth at an absolute x, as Surface::pile_depth gives it, read from the cells
// directly: the columns ask for it three times a column. A pile has at most MAX_PILE_CELLS
// cells, so the index of a cell fits in 32 bits.
struct DepthReader {
    const float* cells;
    std::uint32_t count;
    float count_f;
    float left;
    explicit DepthReader(const Surface& s)
        : cells(s.pile.data()),
          count(static_cast<std::uint32_t>(s.pile.size())),
          count_f(static_cast<float>(s.pile.size())),
          left(s.x) {}
    float operator()(float ax) const {
        const float u = (ax - left) / PILE_CELL;
        // Left of the surface, and past its last cell (where both cells read 0), the depth is 0.
        if (!(u >= 0.0f && u < count_f)) return 0.0f;
        const std::uint32_t i = static_cast<std::uint32_t>(static_cast<std::int32_t>(u));
        const float a = cells[i], b = i + 1 < count ? cells[i + 1] : 0.0f;
        return a + (u - static_cast<float>(static_cast<std::int32_t>(i))) * (b - a);
    }
};

// The curved taper toward a span end at the window's own corner, over 12 DIPs.
float taper(float dist) {
    const float u = 1.0f - tx::clamp01(dist / 12.0f);
    return std::sqrt(std::max(0.0f, 1.0f - u * u));
}

}  // namespace

bool lanterns_lit(LanternMode mode, float night) {
    switch (mode) {
        case LanternMode::Automatic: return night > 0.45f;
        case LanternMode::Always: return true;
        case LanternMode::Off: return false;
    }
    return false;
}

void draw_pile(Mesh& m, float outline, const Surface& s, float night, std::span<const Cover> covers) {
    const float ledge = s.y + 1.5f;
    const Rgba dark = premul(night_shade(PILE_DARK, night)), light = premul(night_shade(PILE_LIGHT, night));
    const float id = static_cast<float>(s.id);
    const DepthReader depth(s);
    // Lying petals show their front in tints 0 to 3.
    const PetalPaint paints[4] = {petal_paint(0, false, night, 1.0f), petal_paint(1, false, night, 1.0f),
                                  petal_paint(2, false, night, 1.0f), petal_paint(3, false, night, 1.0f)};
    for (const tx::Span& span : s.spans) {
        const float x0 = span.x0, x1 = span.x1;
        if (x1 - x0 < 6.0f) continue;
        // An end at the window's own corner tapers to nothing; one cut by another window ends
        // square.
        const bool taper_left = std::fabs(x0 - s.x) < 2.0f, taper_right = std::fabs(x1 - (s.x + s.w)) < 2.0f;
        // The windows that reach over this span's ledge, the only ones that can hide a part
        // of its drift (all of them, should more than a few).
        std::array<Cover, 16> near_list;
        std::span<const Cover> near = covers;
        {
            std::size_t n = 0;
            for (const Cover& c : covers) {
                if (!(c.x0 < x1 && c.x1 > x0 && c.y1 >= ledge && c.y0 < ledge)) continue;
                if (n == near_list.size()) {
                    n = covers.size() + 1;
                    break;
                }
                near_list[n++] = c;
            }
            if (n <= near_list.size()) near = std::span<const Cover>(near_list.data(), n);
        }
        auto height = [&](float p) {
            float k = 1.0f;
            // 12 DIPs or more from an end its taper is 1.
            if (taper_left && p - x0 < 12.0f) k = std::min(k, taper(p - x0));
            if (taper_right && x1 - p < 12.0f) k = std::min(k, taper(x1 - p));
            return k * (0.25f * depth(p - 5.0f) + 0.5f * depth(p) + 0.25f * depth(p + 5.0f));
        };
        // A run of level columns (most of a drift that has filled up) is one quad over the
        // same ground: the columns' colours change only upward, so it draws the same pixels.
        Vec2 level{0.0f, 0.0f};  // the run's left end and its height, while `run` is open
        float level_end = 0.0f;
        bool run = false;
        auto close_run = [&] {
            if (run)
                push_quad(m, outline, {level.x, ledge}, dark, {level_end, ledge}, dark, {level_end, ledge - level.y},
                          light, {level.x, ledge - level.y}, light);
            run = false;
        };
        float hp = height(x0);
        for (float p = x0; p < x1; p += 2.0f) {
            const float q = std::min(p + 2.0f, x1);
            const float hq = height(q);
            if (hp + hq > 0.3f && !hidden(near, p, ledge - std::max(hp, hq), std::min(q + 0.5f, x1), ledge)) {
                // Half a DIP of overlap closes the seams between columns.
                const float r = std::min(q + 0.5f, x1);
                if (hp == hq && outline == 0.0f) {
                    if (run && level.y == hp) {
                        level_end = r;
                    } else {
                        close_run();
                        level = {p, hp}, level_end = r, run = true;
                    }
                } else {
                    close_run();
                    push_quad(m, outline, {p, ledge}, dark, {r, ledge}, dark, {r, ledge - hq}, light, {p, ledge - hp},
                              light);
                }
            } else {
                close_run();
            }
            hp = hq;
        }
        close_run();

        if (!(x1 - 2.0f > x0 + 2.0f)) continue;
        float k = 0.0f;
        for (float p = x0 + 2.0f; p < x1 - 2.0f; k += 1.0f) {
            const float d = depth(p);
            // A petal reaches its length from its base, at most 9.5 DIPs.
            const float base_y = ledge - 0.8f * d;
            if (d > 1.0f && !hidden(near, p - 9.5f, base_y - 9.5f, p + 9.5f, base_y + 12.5f)) {
                const float e = tx::hash01((k + 4.0f) * 78.233f + (0.11f * p + id) * 12.9898f);
                const float g = tx::hash01(k * 78.233f + (0.37f * p + id) * 12.9898f);
                draw_petal(m, outline, paints[static_cast<std::size_t>(4.0f * g) & 3u], p, ledge - 0.8f * d + 3.0f * g,
                           6.5f + 3.0f * g, 6.28f * e, 0.55f + 0.4f * g);
            }
            p += 4.0f + 3.0f * tx::hash01(12.9898f * p + 704.09705f);
        }
    }
}

void draw_lantern_posts(Mesh& m, float outline, const Surface& s, float night, float wind, double t) {
    const Rgba wood{0.3f, 0.19f, 0.13f, 1.0f};
    const Rgba wood_shade{0.21f, 0.133f, 0.091f, 1.0f};
    for (const tx::Span& span : s.spans) {
        if (span.x1 - span.x0 < 150.0f) continue;
        for (const float d : {1.0f, -1.0f}) {
            const float px = d > 0.0f ? span.x0 + 22.0f : span.x1 - 22.0f;
            const float b = s.y - 0.5f * s.pile_depth(px) + 1.0f;  // sunk into the drift
            const float T = b - 56.0f;
            tx::push_segment(m, outline, px, b, px, T, 3.2f, wood);
            tx::push_segment(m, outline, px - 0.9f, b, px - 0.9f, T, 1.0f, Rgba{0.35f, 0.238f, 0.168f, 0.7f});
            const Vec2 arm[3] = {{px, T + 2.0f}, {px + 9.0f * d, T - 3.0f}, {px + 19.0f * d, T + 3.0f}};
            const float widths[3] = {2.8f, 2.1f, 1.5f};
            stroke(m, outline, arm, widths, wood, wood_shade);
            const float flicker = 0.86f + 0.14f * std::sin(phase(2.3, t, 0.04 * px));
            const float sway = 2.2f * std::sin(phase(1.1, t, 0.03 * px)) + 0.015f * wind;
            const float k = tx::clamp01(0.22f * (0.35f + 0.65f * night) * flicker);
            tx::push_ellipse(m, outline, px + 19.0f * d, b - 1.0f, 54.0f, 6.0f, 0.0f,
                             glow(Colour{1.0f, 0.62f, 0.28f, 0.55f}, k), 18);
            draw_hanging_lantern(m, outline, px + 19.0f * d, T + 4.0f, 1.9f, night, flicker, sway);
        }
    }
}

}  // namespace petalune
