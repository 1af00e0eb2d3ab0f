// The stroke capitals of the saloon's sign and the stagecoach's side.
#include <array>
#include <cstdint>
#include <span>

#include "worlds/dustmere/draw.h"

namespace dustmere {
namespace {

// A glyph's points in its unit box (x right, y down); BREAK ends one stroke and starts the next.
constexpr Vec2 BREAK{-1.0f, -1.0f};

struct Glyph {
    char letter;
    std::span<const Vec2> points;
};

constexpr Vec2 A[] = {{0, 1}, {0.5f, 0}, {1, 1}, BREAK, {0.2f, 0.64f}, {0.8f, 0.64f}};
constexpr Vec2 B[] = {{0, 0},     {0, 1},    {0.75f, 1},     {1, 0.8f},      {1, 0.6f},    {0.75f, 0.5f},
                      {0, 0.5f},  BREAK,     {0, 0},         {0.7f, 0},      {0.95f, 0.15f}, {0.95f, 0.35f},
                      {0.7f, 0.5f}};
constexpr Vec2 D[] = {{0, 0}, {0, 1}, {0.55f, 1}, {0.95f, 0.75f}, {0.95f, 0.25f}, {0.55f, 0}, {0, 0}};
constexpr Vec2 E[] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}, BREAK, {0, 0.5f}, {0.7f, 0.5f}};
constexpr Vec2 G[] = {{1, 0.2f}, {0.7f, 0}, {0.3f, 0},  {0, 0.25f},   {0, 0.75f},
                      {0.3f, 1}, {0.7f, 1}, {1, 0.8f}, {1, 0.55f}, {0.55f, 0.55f}};
constexpr Vec2 H[] = {{0, 0}, {0, 1}, BREAK, {1, 0}, {1, 1}, BREAK, {0, 0.5f}, {1, 0.5f}};
constexpr Vec2 I[] = {{0.5f, 0}, {0.5f, 1}, BREAK, {0.2f, 0}, {0.8f, 0}, BREAK, {0.2f, 1}, {0.8f, 1}};
constexpr Vec2 L[] = {{0, 0}, {0, 1}, {0.9f, 1}};
constexpr Vec2 M[] = {{0, 1}, {0, 0}, {0.5f, 0.6f}, {1, 0}, {1, 1}};
constexpr Vec2 N[] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
constexpr Vec2 O[] = {{0.3f, 0}, {0.7f, 0}, {1, 0.25f}, {1, 0.75f}, {0.7f, 1},
                      {0.3f, 1}, {0, 0.75f}, {0, 0.25f}, {0.3f, 0}};
constexpr Vec2 R[] = {{0, 1},      {0, 0}, {0.8f, 0}, {1, 0.2f},    {1, 0.4f},
                      {0.8f, 0.55f}, {0, 0.55f}, BREAK, {0.5f, 0.55f}, {1, 1}};
constexpr Vec2 S[] = {{1, 0.15f},    {0.7f, 0}, {0.3f, 0},  {0, 0.2f},  {0.1f, 0.42f},
                      {0.9f, 0.58f}, {1, 0.8f}, {0.7f, 1}, {0.3f, 1}, {0, 0.85f}};
constexpr Vec2 T[] = {{0, 0}, {1, 0}, BREAK, {0.5f, 0}, {0.5f, 1}};
constexpr Vec2 U[] = {{0, 0}, {0, 0.75f}, {0.3f, 1}, {0.7f, 1}, {1, 0.75f}, {1, 0}};
constexpr Vec2 V[] = {{0, 0}, {0.5f, 1}, {1, 0}};
constexpr Vec2 W[] = {{0, 0}, {0.25f, 1}, {0.5f, 0.3f}, {0.75f, 1}, {1, 0}};

constexpr std::array<Glyph, 17> GLYPHS = {{{'A', A}, {'B', B}, {'D', D}, {'E', E}, {'G', G}, {'H', H},
                                           {'I', I}, {'L', L}, {'M', M}, {'N', N}, {'O', O}, {'R', R},
                                           {'S', S}, {'T', T}, {'U', U}, {'V', V}, {'W', W}}};

std::span<const Vec2> glyph_of(char32_t c) {
    for (const Glyph& g : GLYPHS)
        if (static_cast<char32_t>(g.letter) == c) return g.points;
    return {};
}

// The next code point of a UTF-8 text from byte i on, and how many bytes it took. A byte that
// does not begin a well-formed sequence (a stray continuation byte, a truncated, overlong or
// surrogate sequence, a value past U+10FFFF) counts as one code point of its own, U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t i, std::size_t& used) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    used = 1;
    if (b0 < 0x80) return b0;
    std::size_t n = 0;
    char32_t c = 0, least = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 1;
        c = b0 & 0x1Fu;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 2;
        c = b0 & 0x0Fu;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 3;
        c = b0 & 0x07u;
        least = 0x10000;
    } else {
        return 0xFFFD;
    }
    if (i + n >= s.size()) return 0xFFFD;
    for (std::size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    used = n + 1;
    return c;
}

}  // namespace

void draw_stroke_text(Mesh& m, float outline, std::string_view text, float left, float top, float h, float d,
                      Rgba colour) {
    const Rgba c = outline > 0.0f ? tx::OUTLINE_INK : colour;
    const float r = d * 0.5f;
    const int dots = disc_segments(r);
    float x0 = left;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t used = 1;
        const std::span<const Vec2> g = glyph_of(next_code_point(text, i, used));
        i += used;
        auto at = [&](Vec2 p) { return Vec2{x0 + p.x * 0.62f * h, top + p.y * h}; };
        std::size_t start = 0;
        while (start < g.size()) {
            std::size_t end = start;
            while (end < g.size() && g[end].x >= 0.0f) ++end;
            for (std::size_t k = start + 1; k < end; ++k) {
                const Vec2 a = at(g[k - 1]), b = at(g[k]);
                tx::push_segment(m, outline, a.x, a.y, b.x, b.y, d, colour);
            }
            // Round dots cap the ends and fill the bends; push_disc grows them by the outline.
            for (std::size_t k = start; k < end; ++k) {
                const Vec2 p = at(g[k]);
                tx::push_disc(m, outline, p.x, p.y, r, c, c, dots);
            }
            start = end + 1;
        }
        x0 += 0.88f * h;
    }
}

}  // namespace dustmere
