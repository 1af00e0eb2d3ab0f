// The launcher window's geometry and colours, apart from the system calls that draw them:
// its scale, the client size, the child controls' table and places, the world cards and what a
// click hits, the fonts and the owner-drawn buttons' colours. Every coordinate is in DIPs
// and becomes pixels edge by edge (dip_px), so that a card's right edge is where the
// painter and the hit test both put it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/world_registry.h"
#include "platform/monitor.h"

namespace tx::launcher {

// COLORREF values (0x00BBGGRR).
inline constexpr std::uint32_t LAUNCHER_BACKGROUND = 0x161212;  // 18, 18, 22
inline constexpr std::uint32_t CARD_FILL = 0x221B1B;            // 27, 27, 34
inline constexpr std::uint32_t CARD_OUTLINE = 0x423636;         // 54, 54, 66
inline constexpr std::uint32_t TEXT_BRIGHT = 0xF4F0F0;          // 240, 240, 244
inline constexpr std::uint32_t TEXT_MUTED = 0xB0A4A4;           // 164, 164, 176
inline constexpr std::uint32_t UPDATE_SURFACE = 0x6BD67A;       // 122, 214, 107
inline constexpr std::uint32_t DIAGNOSTICS_SURFACE = 0x302C2C;  // 44, 44, 48
inline constexpr std::uint32_t STOP_SURFACE = 0x413B3B;         // 59, 59, 65
inline constexpr std::uint32_t DARK_LABEL = 0x141414;           // update and "Open" labels
inline constexpr std::uint32_t LIGHT_LABEL = 0xFFFFFF;          // diagnostics and Stop labels

// One card a world, in rows of three (card_rect).
inline constexpr std::size_t CARD_COUNT = WORLD_COUNT;
inline constexpr std::size_t CARD_ROWS = (CARD_COUNT + 2) / 3;

// The client area in DIPs; its pixel size changes only with the scale. The header above the
// cards, a row of 248 each, and the margin below them: 764 for the two rows of six worlds.
inline constexpr std::int32_t CLIENT_WIDTH = 776;
inline constexpr std::int32_t CLIENT_HEIGHT = 108 + 248 * static_cast<std::int32_t>(CARD_ROWS) + 160;

// Control ids; the world's index is added to the two bases.
inline constexpr std::uint32_t ID_UPDATE = 110;
inline constexpr std::uint32_t ID_DIAGNOSTICS = 111;
inline constexpr std::uint32_t ID_OPEN_BASE = 200;
inline constexpr std::uint32_t ID_STOP_BASE = 300;
static_assert(ID_OPEN_BASE + CARD_COUNT <= ID_STOP_BASE, "the Open ids end before the Stop ids");

// Pixels per DIP: the DPI's scale (a DPI under 96 counts as 96), made smaller when the
// window would not fit the work area's height with 60 DIPs to spare, but never below 0.6.
float launcher_scale(std::uint32_t dpi, std::int32_t work_top, std::int32_t work_bottom);

// A rectangle in DIPs.
struct DipRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};
// Its edges in pixels, each converted on its own (the right edge is (x + width) converted).
RectI pixel_edges(const DipRect& r, float scale);

// The four fonts, by index: header title, world names, subtitle and the larger buttons,
// card texts and the Stop buttons. All "Segoe UI".
struct FontSpec {
    float height = 0.0f;  // DIPs, the character height
    int weight = 400;
};
inline constexpr std::array<FontSpec, 4> FONTS = {{{30.0f, 700}, {18.0f, 700}, {15.0f, 400}, {13.0f, 400}}};

enum class ControlKind : std::uint8_t { Update, Diagnostics, Open, Stop };

struct ControlEntry {
    ControlKind kind = ControlKind::Open;
    std::uint32_t id = 0;
    int font = 2;             // index into FONTS
    std::size_t world = 0;    // the card of an Open or Stop button
    bool hidden_at_start = false;
};
inline constexpr std::size_t CONTROL_COUNT = 2 + 2 * CARD_COUNT;
// Every child control in creation order, which is also the tab order: the update button, the
// diagnostics button, then each world's Open button followed by its Stop button.
std::array<ControlEntry, CONTROL_COUNT> control_table();

// Where a control goes; an Open button is narrower while its world runs (its Stop button
// then stands beside it).
DipRect control_place(const ControlEntry& control, bool world_running);
// The text a control is made with ("" for the update button, which its offer names later).
const char* control_text(ControlKind kind);

// Card i: rows of three, 232 x 236 DIPs with corners of radius 14.
DipRect card_rect(std::size_t index);
inline constexpr float CARD_RADIUS = 14.0f;

// What a card is painted with, in client pixels at a scale: its surface and outline (corners
// of arc diameter `corner`), its picture inside the outline from the card's top to 130 DIPs
// down (all corners rounded by `picture_radius`, then its lowest 14 DIPs, `refill`, painted
// over in the card's colour: rounded top corners, a straight lower edge), and its icon.
struct CardPixels {
    RectI surface;
    std::int32_t corner = 0;
    RectI picture;
    std::int32_t picture_radius = 0;
    RectI refill;
    RectI icon;
};
CardPixels card_pixels(std::size_t index, float scale);
// The card's texts, in DIPs: its name, its state (right-aligned) and its sentence (wrapped).
DipRect card_name_rect(std::size_t index);
DipRect card_state_rect(std::size_t index);
DipRect card_description_rect(std::size_t index);

// The card under a point in client pixels: left and top edges inside, right and bottom
// edges outside, each edge converted on its own.
std::optional<std::size_t> card_at(std::int32_t x, std::int32_t y, float scale);

// The colours of an owner-drawn button, by its id, after its pressed and disabled states.
struct ButtonColours {
    std::uint32_t surround = LAUNCHER_BACKGROUND;
    std::uint32_t surface = DIAGNOSTICS_SURFACE;
    std::uint32_t label = LIGHT_LABEL;
};
// An Open button wears its world's accent; an id of no table row is drawn as the diagnostics
// button is.
ButtonColours button_colours(std::uint32_t id, bool pressed, bool disabled);

// A pressed surface: each channel a quarter darker. A disabled one: 45 % of the way from the
// surround to the surface. Rounded, halves away from zero, kept in 0..255.
std::uint32_t pressed_colour(std::uint32_t colour);
std::uint32_t disabled_colour(std::uint32_t colour, std::uint32_t surround);

}  // namespace tx::launcher
