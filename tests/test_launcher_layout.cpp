#include <gtest/gtest.h>

#include "base/world_registry.h"
#include "launcher/launcher_layout.h"

using namespace tx::launcher;

// Catches a scale that ignores the work area, lets a DPI under 96 shrink the window, or lets
// a small screen shrink it past its floor.
TEST(LauncherLayout, ScaleFromDpiAndWorkArea) {
    struct Case {
        std::uint32_t dpi;
        std::int32_t work_top, work_bottom;
        float scale;
    };
    const Case cases[] = {
        {96, 0, 1040, 1.0f},                    // fit 1.283 is capped by the DPI's 1
        {96, 0, 500, 0.6f},                     // fit 0.576 is raised to the floor
        {120, 0, 1040, 1.25f},                  // fit 1.263
        {72, 0, 1040, 1.0f},                    // under 96 counts as 96
        {96, 0, 800, (800.0f - 60.0f) / 764.0f},// the Wine test's screen: fit wins
        {192, 40, 1480, (1440.0f - 120.0f) / 764.0f},
        {144, 0, 2160, 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(launcher_scale(c.dpi, c.work_top, c.work_bottom), c.scale, 1e-6f) << c.dpi << " " << c.work_bottom;
}

// Catches an edge converted from the width instead of from (x + width), truncation in place
// of rounding, and a right or bottom edge pixel that counts as inside.
TEST(LauncherLayout, CardHitEdgesAtEachScale) {
    struct Case {
        float scale;
        std::size_t card;
        std::int32_t left, top, right, bottom;  // pixels: left/top inside, right/bottom outside
    };
    const Case cases[] = {
        {1.0f, 0, 28, 108, 260, 344},
        {1.0f, 5, 516, 356, 748, 592},
        {1.25f, 1, 340, 135, 630, 430},
        {1.25f, 3, 35, 445, 325, 740},          // round(356 * 1.25) = 445
        {1.5f, 2, 774, 162, 1122, 516},
        {1.5f, 4, 408, 534, 756, 888},
        {2.0f, 0, 56, 216, 520, 688},
        {2.0f, 5, 1032, 712, 1496, 1184},
    };
    for (const Case& c : cases) {
        const tx::RectI px = pixel_edges(card_rect(c.card), c.scale);
        EXPECT_EQ(px.left, c.left);
        EXPECT_EQ(px.top, c.top);
        EXPECT_EQ(px.right, c.right);
        EXPECT_EQ(px.bottom, c.bottom);
        EXPECT_EQ(card_at(c.left, c.top, c.scale), c.card) << c.scale;
        EXPECT_EQ(card_at(c.right - 1, c.bottom - 1, c.scale), c.card) << c.scale;
        EXPECT_NE(card_at(c.right, c.top, c.scale), c.card) << c.scale;
        EXPECT_NE(card_at(c.left, c.bottom, c.scale), c.card) << c.scale;
        EXPECT_NE(card_at(c.left - 1, c.top, c.scale), c.card) << c.scale;
    }
    // Between the cards and above them nothing is hit.
    EXPECT_FALSE(card_at(265, 200, 1.0f));
    EXPECT_FALSE(card_at(100, 350, 1.0f));
    EXPECT_FALSE(card_at(100, 60, 1.0f));
    EXPECT_FALSE(card_at(-1, -1, 1.0f));
}

// Catches controls made in another order (the tab order), a Stop button made visible, and an
// Open button that keeps its width while its world runs.
TEST(LauncherLayout, ControlTableAndPlaces) {
    const auto table = control_table();
    EXPECT_EQ(table[0].id, ID_UPDATE);
    EXPECT_TRUE(table[0].hidden_at_start);
    EXPECT_EQ(table[1].id, ID_DIAGNOSTICS);
    EXPECT_FALSE(table[1].hidden_at_start);
    for (std::size_t i = 0; i < CARD_COUNT; ++i) {
        const ControlEntry& open = table[2 + 2 * i];
        const ControlEntry& stop = table[3 + 2 * i];
        EXPECT_EQ(open.id, ID_OPEN_BASE + i);
        EXPECT_EQ(open.font, 2);
        EXPECT_FALSE(open.hidden_at_start);
        EXPECT_EQ(stop.id, ID_STOP_BASE + i);
        EXPECT_EQ(stop.font, 3);
        EXPECT_TRUE(stop.hidden_at_start);
        // Both sit on their card's lower part, inside it; the narrow Open button ends where
        // the Stop button begins, less a gap.
        const DipRect card = card_rect(i);
        const DipRect wide = control_place(open, false), narrow = control_place(open, true), s = control_place(stop, true);
        EXPECT_EQ(wide.width, 200.0f);
        EXPECT_EQ(narrow.width, 120.0f);
        EXPECT_EQ(wide.y, card.y + 188.0f);
        EXPECT_EQ(s.y, wide.y);
        EXPECT_LT(narrow.x + narrow.width, s.x);
        EXPECT_LE(s.x + s.width, card.x + card.width);
        EXPECT_LE(wide.x + wide.width, card.x + card.width);
    }
    EXPECT_STREQ(control_text(ControlKind::Diagnostics), "Send diagnostics");
}

// Catches truncation in place of rounding, a disabled colour mixed toward black instead of
// the surround, and an id outside the table drawn in some world's accent.
TEST(LauncherLayout, ButtonColours) {
    const ButtonColours open = button_colours(ID_OPEN_BASE, false, false);
    EXPECT_EQ(open.surface, 0x6BD67Bu);  // verdel's accent 123, 214, 107
    EXPECT_EQ(open.surround, CARD_FILL);
    EXPECT_EQ(open.label, DARK_LABEL);
    EXPECT_EQ(button_colours(ID_OPEN_BASE, false, true).surface, tx::rgb(70, 111, 67));
    EXPECT_EQ(button_colours(ID_OPEN_BASE, false, true).label, TEXT_MUTED);
    EXPECT_EQ(button_colours(ID_OPEN_BASE, true, false).surface, tx::rgb(92, 161, 80));  // 160.5 rounds up
    // Pressed and disabled: the pressed colour is mixed from the surround.
    EXPECT_EQ(button_colours(ID_OPEN_BASE, true, true).surface, disabled_colour(tx::rgb(92, 161, 80), CARD_FILL));
    EXPECT_EQ(button_colours(ID_UPDATE, false, false).surface, UPDATE_SURFACE);
    EXPECT_EQ(button_colours(ID_UPDATE, false, false).surround, LAUNCHER_BACKGROUND);
    EXPECT_EQ(button_colours(ID_STOP_BASE + 5, false, false).surface, STOP_SURFACE);
    EXPECT_EQ(button_colours(ID_STOP_BASE + 5, false, false).label, LIGHT_LABEL);
    for (std::uint32_t other : {112u, static_cast<std::uint32_t>(ID_OPEN_BASE + CARD_COUNT),
                                static_cast<std::uint32_t>(ID_STOP_BASE + CARD_COUNT), 0u})
        EXPECT_EQ(button_colours(other, false, false).surface, DIAGNOSTICS_SURFACE) << other;
    EXPECT_EQ(pressed_colour(0xFFFFFF), tx::rgb(191, 191, 191));  // 191.25
    EXPECT_EQ(disabled_colour(0x000000, 0xFFFFFF), tx::rgb(140, 140, 140));  // 255 - 114.75
}

// Where a card's parts are painted. Catches a picture that covers the outline, a refill that
// is not the picture's lowest 14 DIPs, a radius passed as a diameter, and a text box
// converted from its width instead of its edges.
TEST(LauncherLayout, CardPartsInPixels) {
    const CardPixels one = card_pixels(0, 1.0f);
    EXPECT_EQ(one.surface.left, 28);
    EXPECT_EQ(one.surface.right, 260);  // x 28 to 259
    EXPECT_EQ(one.surface.bottom, 344);
    EXPECT_EQ(one.corner, 28);
    EXPECT_EQ(one.picture.left, 29);    // x 29 to 258
    EXPECT_EQ(one.picture.right, 259);
    EXPECT_EQ(one.picture.top, 109);    // y 109 to 237
    EXPECT_EQ(one.picture.bottom, 238);
    EXPECT_EQ(one.picture_radius, 13);
    EXPECT_EQ(one.refill.top, 224);
    EXPECT_EQ(one.refill.bottom, one.picture.bottom);
    EXPECT_EQ(one.icon.left, 38);
    EXPECT_EQ(one.icon.width(), 36);
    const tx::RectI name = pixel_edges(card_name_rect(0), 1.0f);
    EXPECT_EQ(name.left, 42);
    EXPECT_EQ(name.top, 232);
    const tx::RectI state = pixel_edges(card_state_rect(0), 1.0f);
    EXPECT_EQ(state.left, 150);
    EXPECT_EQ(state.right, 246);  // x 150 to 245
    const tx::RectI text = pixel_edges(card_description_rect(0), 1.0f);
    EXPECT_EQ(text.right - text.left, 204);
    EXPECT_EQ(text.bottom, 298);

    // At 125 %: 28 + 244 = 272 DIPs is 340 pixels, its picture ends at round(504 x 1.25) - 1.
    const CardPixels card1 = card_pixels(1, 1.25f);
    EXPECT_EQ(card1.surface.left, 340);
    EXPECT_EQ(card1.surface.right, 340 + 290);
    EXPECT_EQ(card1.picture.right, 629);
    EXPECT_EQ(card1.refill.top, 280);   // round(224 x 1.25)
    EXPECT_EQ(card1.picture_radius, 16);  // 16.25
    EXPECT_EQ(card_pixels(2, 1.25f).surface.left, 645);
    EXPECT_EQ(card_pixels(3, 1.25f).surface.top, 445);

    const CardPixels two = card_pixels(5, 2.0f);
    EXPECT_EQ(two.picture.left, 1033);
    EXPECT_EQ(two.picture.bottom, 972);  // (356 + 130) x 2
    EXPECT_EQ(two.corner, 56);
}
