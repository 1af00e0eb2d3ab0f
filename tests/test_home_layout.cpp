#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shell/home_layout.h"
#include "shell/hotkeys.h"
#include "shell/menu_model.h"
#include "shell/shell_state.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"

namespace {

tx::HomePage verdel_page() {
    tx::MenuInputs in;
    in.settings = tx::default_settings(verdel::SHELL.world->settings);
    return tx::build_home_page(tx::build_tray_menu(verdel::SHELL, in), verdel::SHELL.play_id_base,
                               tx::hotkey_table(verdel::SHELL), 0);
}

// A tagline of two lines of 18 pixels per DIP-scaled line, as the body font would measure it.
tx::MeasureText two_lines(float scale) {
    return [scale](std::string_view, std::int32_t) { return static_cast<std::int32_t>(std::lround(36.0 * scale)); };
}

tx::HomeView view_at(float scale, std::uint8_t page, std::int32_t scroll = 0) {
    tx::HomeView v;
    v.scale = scale;
    v.width = static_cast<std::int32_t>(std::lround(520.0 * scale));
    v.height = static_cast<std::int32_t>(std::lround(740.0 * scale));
    v.page = page;
    v.scroll = scroll;
    v.tagline = verdel::SHELL.intro.tagline;
    v.quick_hotkey = "Ctrl+Alt+Shift+P";
    return v;
}

// Within the rounding of each DIP value on its own (a few values add up).
void expect_scaled(std::int32_t got, double dips, float scale, const std::string& what) {
    EXPECT_NEAR(got, dips * scale, 2.0) << what << " at scale " << scale;
}

struct ScaleCase {
    std::uint32_t dpi;
    float scale;
};
constexpr ScaleCase SCALES[] = {{96, 1.0f}, {120, 1.25f}, {144, 1.5f}, {192, 2.0f}};

}  // namespace

// The Settings page of verdel at the four common scales: the window's parts lie where their
// DIP measures say, scaled (a measure not scaled, or scaled twice, shows at 150 % and 200 %);
// the rows follow one another 44 DIPs apart in the menu's order of kinds; every hit of a row
// lies within the panel's clip; the list is longer than the panel, so it scrolls.
TEST(HomeLayout, SettingsPageAtEveryScale) {
    const tx::HomePage page = verdel_page();
    for (const ScaleCase& sc : SCALES) {
        const float s = sc.scale;
        EXPECT_FLOAT_EQ(tx::home_scale(sc.dpi, 2000), s);
        const tx::HomeView v = view_at(s, 1);
        const tx::HomeLayout l = tx::layout_home_page(page, v, two_lines(s));
        expect_scaled(l.header.bottom, 250, s, "header");
        expect_scaled(l.icon.x, 28, s, "icon x");
        expect_scaled(l.icon.y, 164, s, "icon y");
        expect_scaled(l.tagline.x, 108, s, "tagline x");
        expect_scaled(l.tagline.y, 192, s, "tagline y (two lines above the header's bottom)");
        expect_scaled(l.name.y, 148, s, "name y");
        expect_scaled(l.tabs[1].left, 124, s, "Settings tab");
        expect_scaled(l.tabs[1].bottom, 298, s, "tab bottom");
        expect_scaled(l.panel.top, 310, s, "panel top");
        expect_scaled(l.panel.bottom, 670, s, "panel bottom");
        expect_scaled(l.content_top, 314, s, "content top");
        expect_scaled(l.start_button.left, 382, s, "Start left");
        expect_scaled(l.start_button.top, 686, s, "Start top");
        EXPECT_EQ(l.start_label, "Start");
        EXPECT_EQ(l.note_text, "Also in the app's icon near the clock.");

        ASSERT_EQ(l.rows.size(), 13u);  // 8 toggles, 4 choices, Mow
        for (std::size_t i = 0; i < l.rows.size(); ++i) {
            const tx::HomeRowShape& r = l.rows[i];
            const tx::HomeRowKind want = i < 8 ? tx::HomeRowKind::Toggle : i < 12 ? tx::HomeRowKind::Choice
                                                                                  : tx::HomeRowKind::Command;
            EXPECT_EQ(r.kind, want) << i;
            EXPECT_EQ(r.separator, i > 0) << i;
            expect_scaled(r.row.top, 314 + 44.0 * static_cast<double>(i), s, "row " + std::to_string(i));
            if (i > 0) {
                EXPECT_EQ(r.row.top, l.rows[i - 1].row.bottom) << "rows touch";
            }
        }
        expect_scaled(l.rows[0].toggle.track.left, 438, s, "a row's switch");
        expect_scaled(l.rows[8].box.left, 276, s, "a value box");
        expect_scaled(l.rows[12].box.left, 406, s, "Run");
        EXPECT_EQ(l.rows[12].label, "Mow");

        // Tabs, 13 rows, the switch and Start.
        ASSERT_EQ(l.hits.size(), 2u + 13u + 2u);
        for (std::size_t i = 2; i < 15; ++i) {
            EXPECT_GE(l.hits[i].top, l.content_top) << i;
            EXPECT_LE(l.hits[i].bottom, l.content_bottom) << i;
        }
        for (const tx::HitRect& h : l.hits) {
            EXPECT_GE(h.left, 0);
            EXPECT_LE(h.right, v.width);
            EXPECT_LE(h.bottom, v.height);
        }
        expect_scaled(l.max_scroll, 314 + 13 * 44 + 12 - 666, s, "the scroll limit");
    }
}

// The exact pixels at 100 % and 150 %: the client area of 780 x 1110 pixels at DPI 144 has
// every measure 1.5 times its DIP value.
TEST(HomeLayout, ExactPixels) {
    const tx::HomePage page = verdel_page();
    const tx::HomeLayout a = tx::layout_home_page(page, view_at(1.0f, 1), two_lines(1.0f));
    EXPECT_EQ(a.hits[2].left, 28);  // the first toggle row, the whole width
    EXPECT_EQ(a.hits[2].top, 314);
    EXPECT_EQ(a.hits[2].right, 492);
    EXPECT_EQ(a.hits[2].bottom, 358);
    EXPECT_EQ(a.hits[2].command, 903u);  // "Matching wallpaper"
    EXPECT_EQ(a.rows[8].chevron[0].x, 458);
    EXPECT_EQ(a.rows[8].chevron[1].y, a.rows[8].chevron[0].y + 4);
    EXPECT_EQ(a.max_scroll, 232);

    const tx::HomeView v = view_at(1.5f, 1);
    EXPECT_EQ(v.width, 780);
    EXPECT_EQ(v.height, 1110);
    const tx::HomeLayout b = tx::layout_home_page(page, v, two_lines(1.5f));
    EXPECT_EQ(b.hits[2].left, 42);
    EXPECT_EQ(b.hits[2].top, 471);
    EXPECT_EQ(b.hits[2].right, 738);
    EXPECT_EQ(b.hits[2].bottom, 537);
    EXPECT_EQ(b.max_scroll, 348);
    EXPECT_EQ(b.start_button.left, 780 - 42 - 165);
}

// The Plays page: a tile with a hotkey is 48 DIPs with its "press" line, one without 36
// DIPs and none; the note names the quick menu's key, or how to press a play's.
TEST(HomeLayout, PlaysPage) {
    tx::HomePage page = verdel_page();
    page.tiles[1].hotkey.clear();
    tx::HomeView v = view_at(1.0f, 0);
    tx::HomeLayout l = tx::layout_home_page(page, v, two_lines(1.0f));
    ASSERT_EQ(l.rows.size(), 10u);
    EXPECT_EQ(l.rows[0].row.top, 320);  // 6 DIPs below the content top
    EXPECT_EQ(l.rows[0].row.height(), 48);
    EXPECT_EQ(l.rows[0].value, "press Ctrl + Alt + Shift + 1");
    EXPECT_EQ(l.rows[0].label_at.y, 325);
    EXPECT_EQ(l.rows[1].row.height(), 36);
    EXPECT_EQ(l.rows[1].value, "");
    EXPECT_EQ(l.rows[1].label_at.y, l.rows[1].row.top + 8);
    EXPECT_EQ(l.rows[1].box.top, l.rows[1].row.top + 5);  // "Play" centred: (36 - 26) / 2
    EXPECT_EQ(l.rows[0].box.width(), 64);
    EXPECT_EQ(l.hits[2].command, page.tiles[0].command);
    EXPECT_EQ(l.max_scroll, 320 + 9 * 48 + 36 + 12 - 666);
    EXPECT_EQ(l.note_text, "Quick menu from anywhere: Ctrl + Alt + Shift + P");
    v.quick_hotkey.clear();
    v.started = true;
    l = tx::layout_home_page(page, v, two_lines(1.0f));
    EXPECT_EQ(l.note_text, "Or hold Ctrl+Alt+Shift and press the key.");
    EXPECT_EQ(l.start_label, "Done");

    // A page that fits does not scroll; an empty page neither.
    page.tiles.resize(2);
    EXPECT_EQ(tx::layout_home_page(page, v, two_lines(1.0f)).max_scroll, 0);
    EXPECT_EQ(tx::layout_home_page(tx::HomePage{}, v, two_lines(1.0f)).max_scroll, 0);
    EXPECT_EQ(tx::layout_home_page(tx::HomePage{}, v, two_lines(1.0f)).hits.size(), 4u);
}

// Scrolled to its end the last row ends 12 DIPs above the panel's clip; a row partly under
// the clip is clicked only in its visible part, one wholly out of view not at all; the wheel
// never passes the ends.
TEST(HomeLayout, ScrollAndClipping) {
    const tx::HomePage page = verdel_page();
    const tx::HomeLayout top = tx::layout_home_page(page, view_at(1.0f, 1), two_lines(1.0f));
    const tx::HomeLayout end = tx::layout_home_page(page, view_at(1.0f, 1, top.max_scroll), two_lines(1.0f));
    EXPECT_EQ(end.max_scroll, top.max_scroll);  // the limit does not move with the scroll
    EXPECT_EQ(end.rows.back().row.bottom + 12, end.content_bottom);

    const tx::HomeLayout half = tx::layout_home_page(page, view_at(1.0f, 1, 20), two_lines(1.0f));
    EXPECT_EQ(half.hits[2].top, half.content_top);  // the first row, 20 px under the edge
    EXPECT_EQ(half.hits[2].bottom, 314 + 44 - 20);
    EXPECT_EQ(tx::home_click(half.hits, 100, 280, false, false).kind, tx::HomeActionKind::Tab)
        << "the tabs lie above the clipped row";
    EXPECT_EQ(tx::home_click(half.hits, 100, 312, false, false).kind, tx::HomeActionKind::None);
    EXPECT_GE(end.hits[2].top, end.hits[2].bottom) << "a row out of view keeps an empty rectangle";
    EXPECT_EQ(tx::home_click(end.hits, 100, 100, false, false).kind, tx::HomeActionKind::None)
        << "where that row would be, in the header";

    EXPECT_EQ(tx::wheel_scroll(0, 120, 232), 0);     // a notch up at the top
    EXPECT_EQ(tx::wheel_scroll(0, -120, 232), 40);   // a notch down
    EXPECT_EQ(tx::wheel_scroll(220, -120, 232), 232);
    EXPECT_EQ(tx::wheel_scroll(100, -1, 232), 100);  // -1 / 3 truncates to 0
    EXPECT_EQ(tx::wheel_scroll(100, 10, 232), 97);
    EXPECT_EQ(tx::wheel_scroll(50, -120, 0), 0);     // a page that fits
    EXPECT_EQ(tx::wheel_scroll(0, -32768, INT32_MAX), 10922);
}

// Every kind of rectangle does what it is for, and nothing is clicked while a toast covers
// the page.
TEST(HomeLayout, ClickActions) {
    const tx::HomePage page = verdel_page();
    const tx::HomeLayout settings = tx::layout_home_page(page, view_at(1.0f, 1), two_lines(1.0f));
    // Scrolled to its end, so that the choice rows and Mow are in view.
    const tx::HomeLayout lower = tx::layout_home_page(page, view_at(1.0f, 1, settings.max_scroll), two_lines(1.0f));
    const auto centre = [](const tx::RectI& r) { return tx::PointI{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    struct Case {
        tx::PointI at;
        bool toast, started;
        tx::HomeActionKind kind;
        std::uint64_t command;
        std::uint32_t position;
        std::uint8_t tab;
        const char* what;
    };
    const Case cases[] = {
        {centre(settings.tabs[0]), false, false, tx::HomeActionKind::Tab, 0, 0, 0, "the Plays tab"},
        {centre(settings.tabs[1]), false, false, tx::HomeActionKind::Tab, 0, 0, 1, "the Settings tab"},
        {{60, centre(settings.rows[4].row).y}, false, false, tx::HomeActionKind::Command, 10, 0, 0,
         "a toggle row, on its label"},
        {centre(settings.launch_toggle.track), false, false, tx::HomeActionKind::ShowAtLaunch, 0, 0, 0, "the switch"},
        {{settings.launch_text.x + 200, settings.launch_text.y + 5}, false, false, tx::HomeActionKind::ShowAtLaunch, 0, 0,
         0, "its text"},
        {centre(settings.start_button), false, false, tx::HomeActionKind::Start, 0, 0, 0, "Start"},
        {centre(settings.start_button), false, true, tx::HomeActionKind::Done, 0, 0, 0, "Done"},
        {centre(settings.start_button), true, false, tx::HomeActionKind::None, 0, 0, 0, "Start during a toast"},
        {centre(settings.tabs[0]), true, true, tx::HomeActionKind::None, 0, 0, 0, "a tab during a toast"},
        {{5, 5}, false, false, tx::HomeActionKind::None, 0, 0, 0, "the header"},
    };
    const Case scrolled[] = {
        {centre(lower.rows[8].box), false, false, tx::HomeActionKind::Choice, 0, 8, 0, "a value box"},
        {{60, centre(lower.rows[8].row).y}, false, false, tx::HomeActionKind::None, 0, 0, 0, "a choice row's label"},
        {centre(lower.rows[12].box), false, false, tx::HomeActionKind::Command, 12, 0, 0, "Run of Mow"},
        {centre(settings.rows[8].box), false, false, tx::HomeActionKind::None, 0, 0, 0, "a value box out of view"},
    };
    for (const Case& c : cases) {
        const tx::HomeAction a = tx::home_click(settings.hits, c.at.x, c.at.y, c.toast, c.started);
        EXPECT_EQ(a.kind, c.kind) << c.what;
        EXPECT_EQ(a.command, c.command) << c.what;
        EXPECT_EQ(a.position, c.position) << c.what;
        EXPECT_EQ(a.tab, c.tab) << c.what;
    }
    for (std::size_t i = 0; i < std::size(scrolled); ++i) {
        const Case& c = scrolled[i];
        const tx::HomeAction a = tx::home_click(i < 3 ? lower.hits : settings.hits, c.at.x, c.at.y, c.toast, c.started);
        EXPECT_EQ(a.kind, c.kind) << c.what;
        EXPECT_EQ(a.command, c.command) << c.what;
        EXPECT_EQ(a.position, c.position) << c.what;
    }
    const tx::HomeLayout plays = tx::layout_home_page(page, view_at(1.0f, 0), two_lines(1.0f));
    const tx::HomeAction play = tx::home_click(plays.hits, centre(plays.rows[2].box).x, centre(plays.rows[2].box).y,
                                               false, false);
    EXPECT_EQ(play.kind, tx::HomeActionKind::Command);
    EXPECT_EQ(play.command, page.tiles[2].command) << "a Play button runs its play's id";
}

// The toast: the bar fills in 0.7 s; a plain toast holds to 0.85 s and fades out by 1.15 s;
// a starting toast stays opaque and starts the world on the tick at 1.15 s.
TEST(HomeLayout, ToastTiming) {
    tx::Toast plain{"Getting things ready…", 0.0, tx::TOAST_DURATION, false};
    tx::Toast start{"Starting Verdel…", 0.0, tx::TOAST_DURATION, true};
    const tx::ToastLayout at0 = tx::toast_layout(plain, 0.0, 520, 740, 1.0f);
    EXPECT_EQ(at0.icon.width(), 112);
    EXPECT_EQ(at0.icon.left, 204);
    EXPECT_EQ(at0.icon.top, 254);  // centred on H / 2 - 60
    EXPECT_EQ(at0.name.top, 380);
    EXPECT_EQ(at0.track.left, 170);
    EXPECT_EQ(at0.track.top, 434);
    EXPECT_EQ(at0.fill.width(), 5);  // never thinner than its round ends
    EXPECT_EQ(at0.text.top, 448);
    EXPECT_EQ(tx::toast_layout(plain, 0.35, 520, 740, 1.0f).fill.width(), 90);
    EXPECT_EQ(tx::toast_layout(plain, 0.7, 520, 740, 1.0f).fill.width(), 180);
    EXPECT_EQ(tx::toast_layout(plain, 2.0, 1040, 1480, 2.0f).fill.width(), 360);

    EXPECT_EQ(tx::toast_layout(plain, 0.84, 520, 740, 1.0f).alpha, 255);
    EXPECT_EQ(tx::toast_layout(plain, 1.0, 520, 740, 1.0f).alpha, 127);
    EXPECT_EQ(tx::toast_layout(plain, 1.149, 520, 740, 1.0f).alpha, 0);
    EXPECT_EQ(tx::toast_layout(start, 1.149, 520, 740, 1.0f).alpha, 255);

    EXPECT_EQ(tx::toast_tick(nullptr, 5.0), tx::ToastTick::Nothing);
    EXPECT_EQ(tx::toast_tick(&plain, 1.14), tx::ToastTick::Repaint);
    EXPECT_EQ(tx::toast_tick(&plain, 1.1501), tx::ToastTick::Ended);
    EXPECT_EQ(tx::toast_tick(&start, 1.14), tx::ToastTick::Repaint);
    EXPECT_EQ(tx::toast_tick(&start, 1.1501), tx::ToastTick::StartWorld);
}

// The help box: its height is the sum of its parts at the scale; it is centred on its anchor
// but never above or left of it, so a box taller than the home window starts at its top.
TEST(HomeLayout, HelpBox) {
    const tx::HelpBoxLayout a = tx::help_box_layout(1.0f, 24, 54);
    EXPECT_EQ(a.width, 360);
    EXPECT_EQ(a.icon.left, 148);
    EXPECT_EQ(a.icon.top, 26);
    EXPECT_EQ(a.title.top, 104);
    EXPECT_EQ(a.body.top, 138);
    EXPECT_EQ(a.body.bottom, 192);
    EXPECT_EQ(a.button.top, 214);
    EXPECT_EQ(a.button.left, 26);
    EXPECT_EQ(a.button.right, 334);
    EXPECT_EQ(a.height, 26 + 64 + 14 + 24 + 10 + 54 + 22 + 36 + 22);
    const tx::HelpBoxLayout b = tx::help_box_layout(2.0f, 48, 108);
    EXPECT_EQ(b.width, 720);
    EXPECT_EQ(b.height, 2 * a.height);

    const tx::PointI centred = tx::help_box_position({0, 0, 1280, 800}, 360, 272);
    EXPECT_EQ(centred.x, 460);
    EXPECT_EQ(centred.y, 264);
    const tx::PointI tall = tx::help_box_position({100, 100, 500, 300}, 360, 400);
    EXPECT_EQ(tall.y, 100);
    EXPECT_EQ(tall.x, 120);
    const tx::PointI wide = tx::help_box_position({100, 100, 300, 900}, 720, 272);
    EXPECT_EQ(wide.x, 100);
}
