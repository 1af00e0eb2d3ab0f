// The small recurring pieces of the lawn's frame: the ball, the note, the pets' heads and
// ears, their homes, numbers and hearts, and the frame's palette.
#include <algorithm>
#include <cmath>

#include "worlds/verdel/draw.h"

namespace verdel {

// The quad is split along the diagonal from (x0, y1) to (x1, y0). Callers in this file pass the
// smaller y as y0, and since y grows downwards here, y0 is the top edge.
void box(tx::Mesh& m, float x0, float x1, float y0, float y1, tx::Rgba c) {
    tri(m, x0, y1, x1, y1, x1, y0, c);
    tri(m, x0, y1, x1, y0, x0, y0, c);
}

// DAY and NIGHT are parallel tables: entry i of one is blended with entry i of the other, so a
// colour that is added or moved must change at the same index in both. A table left one row short
// would still compile, with its last colour filled with zeros.
Palette make_palette(float n) {
    static constexpr Colour DAY[PALETTE_SIZE] = {
        {0.27f, 0.50f, 0.17f, 1.0f}, {0.68f, 0.89f, 0.42f, 1.0f}, {0.80f, 0.94f, 0.55f, 1.0f},
        {0.80f, 0.78f, 0.46f, 1.0f}, {0.98f, 0.97f, 0.93f, 1.0f}, {0.98f, 0.78f, 0.15f, 1.0f},
        {0.86f, 0.52f, 0.78f, 1.0f}, {0.92f, 0.20f, 0.13f, 1.0f}, {0.15f, 0.10f, 0.10f, 1.0f},
        {1.00f, 1.00f, 0.98f, 0.90f}, {0.85f, 1.00f, 0.45f, 1.0f}};
    static constexpr Colour NIGHT[PALETTE_SIZE] = {
        {0.08f, 0.24f, 0.20f, 1.0f}, {0.30f, 0.56f, 0.42f, 1.0f}, {0.38f, 0.62f, 0.46f, 1.0f},
        {0.40f, 0.46f, 0.34f, 1.0f}, {0.80f, 0.84f, 0.92f, 1.0f}, {0.75f, 0.66f, 0.30f, 1.0f},
        {0.62f, 0.48f, 0.72f, 1.0f}, {0.68f, 0.20f, 0.26f, 1.0f}, {0.06f, 0.05f, 0.08f, 1.0f},
        {0.75f, 0.82f, 0.90f, 0.85f}, {0.85f, 1.00f, 0.45f, 1.0f}};
    Palette p;
    p.night = n;
    for (std::size_t i = 0; i < PALETTE_SIZE; ++i) p.colours[i] = day_night(DAY[i], NIGHT[i], n);
    return p;
}

void draw_ball(tx::Mesh& m, float n, const Ball& ball) {
    const float r = ball.radius, x = ball.x, y = ball.y;
    disc(m, x, y, r, premul(day_night({0.92f, 0.22f, 0.2f}, {0.536f, 0.1876f, 0.244f}, n)));
    // The stripe passes through the centre at angle spin and reaches 0.92 r to either side. It is
    // what makes the rolling visible, as the plain disc looks the same at any angle.
    const float dx = 0.92f * r * std::cos(ball.spin), dy = 0.92f * r * std::sin(ball.spin);
    band(m, x - dx, y - dy, x + dx, y + dy, 0.5f * r,
         premul(day_night({0.98f, 0.95f, 0.85f}, {0.569f, 0.611f, 0.647f}, n)));
    // The highlight dims from 0.55 by day (n = 0) to 0.22 at night (n = 1). Its four equal
    // channels are premultiplied white, and its offset ignores spin, so the glint stays at the
    // upper left while the stripe turns beneath it.
    const float i = tx::clamp01(0.55f * (1.0f - 0.6f * n));
    disc(m, x - 0.35f * r, y - 0.4f * r, 0.28f * r, tx::Rgba{i, i, i, i});
}

void draw_note(tx::Mesh& m, float x, float y, tx::Rgba c) {
    ellipse(m, x - 1.4f, y + 2.6f, 2.0f, 1.4f, -0.4f, c, 8);
    band(m, x + 0.4f, y + 2.2f, x + 0.4f, y - 4.2f, 0.9f, c);
    band(m, x + 0.4f, y - 4.2f, x + 3.4f, y - 2.4f, 0.9f, c);
}

// d mirrors the shape: 1 faces right, -1 faces left, and each x offset is multiplied by it. The
// swing is added to the tilt unmirrored and affects the dog's ear alone.
void draw_pet_ear(tx::Mesh& m, bool is_cat, float x, float y, float d, float swing, tx::Rgba c) {
    if (is_cat) {
        tri(m, x - 2.8f * d, y - 2.0f, x - 0.4f * d, y - 2.8f, x - 2.2f * d, y - 6.5f, c);
        tri(m, x + 0.2f * d, y - 2.8f, x + 2.4f * d, y - 2.0f, x + 1.6f * d, y - 6.2f, c);
    } else {
        ellipse(m, x - 1.6f * d, y + 0.6f, 1.8f, 3.4f, 0.35f * d + swing, c, 10);
    }
}

// Later shapes cover earlier ones, so the order matters. The cat's ears come first and the skull
// hides their bases, while the dog's ear comes last and hangs over the head. The ear colour and
// phase are used for the dog only; a cat's ears take the fur colour.
void draw_pet_head(tx::Mesh& m, bool is_cat, float x, float y, float d, float phase, tx::Rgba fur, tx::Rgba ear,
                   tx::Rgba muzzle, tx::Rgba dark) {
    if (is_cat) {
        draw_pet_ear(m, true, x, y, d, 0.0f, fur);
        fan(m, x, y, 3.8f, fur, 10);
        ellipse(m, x + 2.4f * d, y + 1.3f, 1.8f, 1.3f, 0.0f, muzzle, 8);
        fan(m, x + 3.9f * d, y + 0.7f, 0.55f, premul({0.9f, 0.45f, 0.5f}), 6);
        fan(m, x + 1.6f * d, y - 0.9f, 0.9f, premul({0.45f, 0.7f, 0.2f}), 6);
        fan(m, x + 1.8f * d, y - 0.9f, 0.4f, dark, 6);
        band(m, x + 3.0f * d, y + 1.6f, x + 6.5f * d, y + 1.0f, 0.25f, muzzle);
        band(m, x + 3.0f * d, y + 1.9f, x + 6.5f * d, y + 2.5f, 0.25f, muzzle);
        return;
    }
    fan(m, x, y, 4.4f, fur, 14);
    ellipse(m, x + 3.6f * d, y + 1.2f, 2.9f, 2.1f, 0.0f, muzzle, 10);
    fan(m, x + 6.3f * d, y + 0.6f, 1.0f, dark, 6);
    fan(m, x + 1.6f * d, y - 1.3f, 0.75f, dark, 6);
    draw_pet_ear(m, false, x, y, d, 0.2f * std::sin(phase), ear);
}

// (x, y) is the middle of the base line. With front_only the cat's box leaves out its flaps and
// dark opening, so the front wall can be laid over something already drawn inside. The dog's house
// has no separate front and adds nothing in that case.
void draw_home(tx::Mesh& m, float n, PetKind kind, float x, float y, bool front_only) {
    if (kind == PetKind::Cat) {
        const tx::Rgba rim = premul(day_night({0.66f, 0.5f, 0.3f}, {0.393f, 0.35f, 0.306f}, n));
        if (!front_only) {
            tri(m, x - 15.0f, y - 13.0f, x - 22.0f, y - 19.0f, x - 12.0f, y - 17.0f, rim);
            tri(m, x + 15.0f, y - 13.0f, x + 22.0f, y - 19.0f, x + 12.0f, y - 17.0f, rim);
            ellipse(m, x, y - 13.0f, 14.0f, 3.0f, 0.0f,
                    premul(day_night({0.3f, 0.22f, 0.14f}, {0.195f, 0.1876f, 0.2068f}, n)), 14);
        }
        box(m, x - 15.0f, x + 15.0f, y - 13.0f, y, premul(day_night({0.84f, 0.67f, 0.42f}, {0.492f, 0.4486f, 0.3804f}, n)));
        band(m, x - 15.0f, y - 12.4f, x + 15.0f, y - 12.4f, 1.2f, rim);
        band(m, x, y - 13.0f, x, y - 8.0f, 3.0f, premul(day_night({0.9f, 0.8f, 0.6f}, {0.525f, 0.524f, 0.492f}, n)));
        push_heart(m, x + 7.0f, y - 5.5f, 2.0f, premul(day_night({0.85f, 0.35f, 0.4f}, {0.4975f, 0.263f, 0.368f}, n)));
        return;
    }
    if (front_only) return;
    box(m, x - 17.0f, x + 17.0f, y - 22.0f, y, premul(day_night({0.74f, 0.52f, 0.32f}, {0.437f, 0.3616f, 0.3184f}, n)));
    const tx::Rgba plank = premul(day_night({0.6f, 0.4f, 0.24f}, {0.36f, 0.292f, 0.2688f}, n));
    for (const float h : {y - 16.5f, y - 11.0f, y - 5.5f}) band(m, x - 16.0f, h, x + 16.0f, h, 0.6f, plank);
    // The roof starts at y - 21 while the walls reach y - 22, an overlap of one unit that leaves
    // no gap between them. The eaves stand out 4 units beyond the walls on both sides.
    tri(m, x - 21.0f, y - 21.0f, x + 21.0f, y - 21.0f, x, y - 36.0f,
        premul(day_night({0.78f, 0.22f, 0.18f}, {0.459f, 0.1876f, 0.2316f}, n)));
    const tx::Rgba edge = premul(day_night({0.58f, 0.14f, 0.12f}, {0.349f, 0.1412f, 0.1944f}, n));
    band(m, x - 21.0f, y - 21.0f, x, y - 36.0f, 1.6f, edge);
    band(m, x, y - 36.0f, x + 21.0f, y - 21.0f, 1.6f, edge);
    const tx::Rgba door = premul(day_night({0.16f, 0.1f, 0.07f}, {0.118f, 0.118f, 0.1634f}, n));
    box(m, x - 6.5f, x + 6.5f, y - 9.0f, y, door);
    // A full circle of the door's half width, centred on its top edge, makes the arch. Its lower
    // half falls on the door in the same colour.
    fan(m, x, y - 9.0f, 6.5f, door, 14);
    const tx::Rgba bone = premul(day_night({0.97f, 0.93f, 0.84f}, {0.5635f, 0.5994f, 0.6408f}, n));
    band(m, x - 3.0f, y - 18.5f, x + 3.0f, y - 18.5f, 1.2f, bone);
    fan(m, x - 3.4f, y - 19.0f, 0.9f, bone, 6);
    fan(m, x - 3.4f, y - 18.0f, 0.9f, bone, 6);
    fan(m, x + 3.4f, y - 19.0f, 0.9f, bone, 6);
    fan(m, x + 3.4f, y - 18.0f, 0.9f, bone, 6);
}

// The number is centred on (x, y) and is size tall. Ten digit slots are enough for the largest
// 32-bit value, 4294967295.
void push_number(tx::Mesh& m, float x, float y, float size, std::uint32_t value, tx::Rgba c) {
    // Bit k of a digit's entry switches on the stroke in row k of the ends table below, so the two
    // tables must keep the same order.
    static constexpr std::uint8_t SEGMENTS[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    std::uint8_t digits[10];
    int count = 0;
    // Digits come out lowest first. Testing at the end of the loop lets a value of 0 still yield
    // one digit.
    do {
        digits[count++] = static_cast<std::uint8_t>(value % 10u);
        value /= 10u;
    } while (value != 0u);
    const float h = size * 0.5f;
    // A digit is h wide with a gap of 0.55 h between neighbours. For 42 at size 10, h is 5, total
    // is 10 + 2.75 = 12.75, and the first digit starts at x - 6.375 with the second 7.75 further
    // on.
    const float total = static_cast<float>(count) * h + static_cast<float>(count - 1) * 0.55f * h;
    const float half = 0.08f * size;
    float left = x - total * 0.5f;
    // Runs from the highest index down because the digits were stored in reverse.
    for (int k = count - 1; k >= 0; --k, left += 1.55f * h) {
        const float L = left, R = left + h, T = y - h, M = y, B = y + h;
        const float ends[7][4] = {{L, T, R, T}, {R, T, R, M}, {R, M, R, B}, {L, B, R, B},
                                  {L, M, L, B}, {L, T, L, M}, {L, M, R, M}};
        for (int bit = 0; bit < 7; ++bit) {
            if ((SEGMENTS[digits[k]] & (1u << bit)) == 0) continue;
            const float* e = ends[bit];
            const float dx = e[2] - e[0], dy = e[3] - e[1];
            // The floor keeps a size of 0, where strokes have no length, from dividing by zero.
            const float len = std::max(std::sqrt(dx * dx + dy * dy), 0.0001f);
            const float ox = -dy / len * half, oy = dx / len * half;
            tri(m, e[0] + ox, e[1] + oy, e[0] - ox, e[1] - oy, e[2] - ox, e[3] - oy, c);
            tri(m, e[0] + ox, e[1] + oy, e[2] - ox, e[3] - oy, e[2] + ox, e[3] + oy, c);
        }
    }
}

// The lobes have radius 0.55 size and sit 0.45 size off the middle, so their outer edges meet the
// triangle's corners at x - size and x + size. At size 2 that is 0.9 + 1.1 = 2.0. The tip lies at
// y + size.
void push_heart(tx::Mesh& m, float x, float y, float size, tx::Rgba c) {
    const float r = 0.55f * size;
    const int n = disc_segments(r);
    fan(m, x - 0.45f * size, y - 0.25f * size, r, c, n);
    fan(m, x + 0.45f * size, y - 0.25f * size, r, c, n);
    tri(m, x - size, y - 0.05f * size, x + size, y - 0.05f * size, x, y + size, c);
}

}  // namespace verdel
