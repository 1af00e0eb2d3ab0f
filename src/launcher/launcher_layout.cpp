/*
 * Computes the launcher window's scale, rectangles and button colours from constants and arguments
 * alone, keeping no state. Places start as DIP rectangles on a grid of three columns, and
 * pixel_edges or card_pixels turns them into pixels at the given scale. Colours are worked out one
 * channel at a time, with the pressed change applied before the disabled one.
 */
#include "launcher/launcher_layout.h"

#include <algorithm>
#include <cmath>

#include "base/math.h"
#include "support/smooth_geometry.h"
#include "worlds/registry.h"

namespace tx::launcher {

float launcher_scale(std::uint32_t dpi, std::int32_t work_top, std::int32_t work_bottom) {
    const double m = static_cast<double>(std::max<std::uint32_t>(dpi, 96)) / 96.0;
    // The 60 spare DIPs grow with the DPI scale. At 144 DPI, m is 1.5, and a work area 1040 pixels
    // high gives (1040 - 90) / 764, about 1.24, which is then used instead of 1.5.
    const double fit = (static_cast<double>(work_bottom) - static_cast<double>(work_top) - 60.0 * m) / 764.0;
    // The floor is applied last, so it wins even when the work area is so low that fit is
    // negative.
    return static_cast<float>(std::max(0.6, std::min(m, fit)));
}

RectI pixel_edges(const DipRect& r, float scale) {
    return RectI{dip_px(r.x, scale), dip_px(r.y, scale), dip_px(r.x + r.width, scale), dip_px(r.y + r.height, scale)};
}

std::array<ControlEntry, CONTROL_COUNT> control_table() {
    std::array<ControlEntry, CONTROL_COUNT> table{};
    table[0] = ControlEntry{ControlKind::Update, ID_UPDATE, 2, 0, true};
    table[1] = ControlEntry{ControlKind::Diagnostics, ID_DIAGNOSTICS, 2, 0, false};
    for (std::size_t i = 0; i < CARD_COUNT; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        // Two slots a world after the two header buttons: world 0 takes 2 and 3, world 5 takes 12
        // and 13.
        table[2 + 2 * i] = ControlEntry{ControlKind::Open, ID_OPEN_BASE + index, 2, i, false};
        table[3 + 2 * i] = ControlEntry{ControlKind::Stop, ID_STOP_BASE + index, 3, i, true};
    }
    return table;
}

DipRect control_place(const ControlEntry& control, bool world_running) {
    const auto column = static_cast<float>(control.world % 3);
    const auto row = static_cast<float>(control.world / 3);
    switch (control.kind) {
        case ControlKind::Update: return DipRect{386.0f, 34.0f, 196.0f, 36.0f};
        case ControlKind::Diagnostics: return DipRect{592.0f, 34.0f, 156.0f, 36.0f};
        case ControlKind::Open:
            // The offsets are card_rect's origin plus 16 across and 188 down, with the same steps
            // of 244 and 248, so the two must change together. In column 0 the narrow button ends
            // at 164 and Stop spans 174 to 244, the right edge of the wide button.
            return DipRect{44.0f + 244.0f * column, 296.0f + 248.0f * row, world_running ? 120.0f : 200.0f, 36.0f};
        case ControlKind::Stop: return DipRect{174.0f + 244.0f * column, 296.0f + 248.0f * row, 70.0f, 36.0f};
    }
    return DipRect{};
}

const char* control_text(ControlKind kind) {
    switch (kind) {
        case ControlKind::Update: return "";
        case ControlKind::Diagnostics: return "Send diagnostics";
        case ControlKind::Open: return "Open";
        case ControlKind::Stop: return "Stop";
    }
    return "";
}

DipRect card_rect(std::size_t index) {
    const auto column = static_cast<float>(index % 3);
    const auto row = static_cast<float>(index / 3);
    // The steps are the card's size plus a gap of 12. Card 4 is in column 1, row 1, at 272, 356;
    // the third column ends at 748, leaving the left margin's 28 on the right as well.
    return DipRect{28.0f + 244.0f * column, 108.0f + 248.0f * row, 232.0f, 236.0f};
}

CardPixels card_pixels(std::size_t index, float scale) {
    const DipRect c = card_rect(index);
    const auto px = [scale](float dips) { return dip_px(dips, scale); };
    CardPixels out;
    out.surface = RectI{px(c.x), px(c.y), px(c.x) + px(c.width), px(c.y) + px(c.height)};
    out.corner = 2 * px(CARD_RADIUS);
    // The inset is one pixel at every scale, not one DIP, and leaves the outline uncovered at the
    // top and sides.
    out.picture = RectI{px(c.x) + 1, px(c.y) + 1, px(c.x + c.width) - 1, px(c.y + 130.0f)};
    out.picture_radius = px(13.0f);
    out.refill = RectI{out.picture.left, px(c.y + 116.0f), out.picture.right, out.picture.bottom};
    // The size is converted apart from the position, so the icon stays square and equally large on
    // every card.
    out.icon = RectI{px(c.x + 10.0f), px(c.y + 10.0f), px(c.x + 10.0f) + px(36.0f), px(c.y + 10.0f) + px(36.0f)};
    return out;
}

DipRect card_name_rect(std::size_t index) {
    const DipRect c = card_rect(index);
    return DipRect{c.x + 14.0f, c.y + 124.0f, 108.0f, 26.0f};
}

DipRect card_state_rect(std::size_t index) {
    const DipRect c = card_rect(index);
    // Starts where the name's rectangle ends, at 122, and ends at 218 like the description, 14
    // short of the card's edge.
    return DipRect{c.x + 122.0f, c.y + 128.0f, 96.0f, 20.0f};
}

DipRect card_description_rect(std::size_t index) {
    const DipRect c = card_rect(index);
    return DipRect{c.x + 14.0f, c.y + 150.0f, 204.0f, 40.0f};
}

std::optional<std::size_t> card_at(std::int32_t x, std::int32_t y, float scale) {
    // A point in the gap between two cards matches none of them.
    for (std::size_t i = 0; i < CARD_COUNT; ++i)
        if (pixel_edges(card_rect(i), scale).contains(x, y)) return i;
    return std::nullopt;
}

namespace {

std::uint32_t channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

std::uint32_t to_channel(double v) {
    return static_cast<std::uint32_t>(clampd(std::round(v), 0.0, 255.0));
}

template <class F>
std::uint32_t per_channel(F f) {
    // The shifts 0, 8 and 16 are red, green and blue in a COLORREF; the top byte stays 0.
    return f(0) | f(8) << 8 | f(16) << 16;
}

}  // namespace

std::uint32_t pressed_colour(std::uint32_t colour) {
    return per_channel([&](int shift) {
        const double c = channel(colour, shift);
        // STOP_SURFACE's 59, 59, 65 become 44, 44, 49.
        return to_channel(c - 0.25 * c);
    });
}

std::uint32_t disabled_colour(std::uint32_t colour, std::uint32_t surround) {
    return per_channel([&](int shift) {
        const double c = channel(colour, shift);
        const double s = channel(surround, shift);
        // The difference is taken in double, so a surface darker than its surround gives a
        // negative step, not a wrapped one. Stop's 59 on the card's 27 gives 27 + 14.4, rounded to
        // 41.
        return to_channel(s + 0.45 * (c - s));
    });
}

ButtonColours button_colours(std::uint32_t id, bool pressed, bool disabled) {
    ButtonColours colours;
    if (id == ID_UPDATE) {
        colours = ButtonColours{LAUNCHER_BACKGROUND, UPDATE_SURFACE, DARK_LABEL};
    } else if (id >= ID_OPEN_BASE && id < ID_OPEN_BASE + CARD_COUNT) {
        // The range test above keeps the index within the world rows, as CARD_COUNT is
        // WORLD_COUNT.
        colours = ButtonColours{CARD_FILL, WORLD_ROWS[id - ID_OPEN_BASE].accent, DARK_LABEL};
    } else if (id >= ID_STOP_BASE && id < ID_STOP_BASE + CARD_COUNT) {
        colours = ButtonColours{CARD_FILL, STOP_SURFACE, LIGHT_LABEL};
    }
    if (pressed) colours.surface = pressed_colour(colours.surface);
    if (disabled) {
        colours.surface = disabled_colour(colours.surface, colours.surround);
        colours.label = TEXT_MUTED;
    }
    return colours;
}

}  // namespace tx::launcher
