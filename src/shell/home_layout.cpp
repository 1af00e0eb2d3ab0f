/*
 * Turns a page model and the window's size, scale and scroll into pixel rectangles, texts and
 * clickable areas, and turns clicks, wheel turns and timer ticks into decisions; it paints nothing
 * and keeps no state between calls. layout_home_page places the header, tabs, panel and bottom
 * bar, and gathers the hits and max_scroll that home_click and wheel_scroll take, so both should
 * come from the layout on screen. The toast functions take t in seconds since the toast began and
 * rest on the home model's timing. The help box is laid out from text heights measured beforehand,
 * then positioned by its finished size.
 */
#include "shell/home_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/math.h"
#include "support/smooth_geometry.h"

namespace tx {
namespace {

constexpr float HEADER = 250.0f, MARGIN = 28.0f, ICON = 64.0f;
constexpr float SETTINGS_ROW = 44.0f, TILE_WITH_KEY = 48.0f, TILE = 36.0f;

RectI rect_of(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { return {x, y, x + w, y + h}; }

// A row's clickable part: only what the panel shows of it (a row scrolled out keeps an empty
// rectangle that nothing hits).
HitRect cut_to_panel(HitRect h, std::int32_t top, std::int32_t bottom) {
    // A row wholly above the panel ends up with its bottom above its top: 40..84 in a panel of
    // 100..500 becomes 100..84. hit_at needs top <= y < bottom, so such a rectangle can stay in
    // the list without being hit.
    h.top = std::max(h.top, top);
    h.bottom = std::min(h.bottom, bottom);
    return h;
}

// The tab, position and command start at 0; the caller fills in the one that belongs to the kind.
HitRect hit(const RectI& r, HitKind kind) { return {r.left, r.top, r.right, r.bottom, kind, 0, 0, 0}; }

}  // namespace

ToggleShape toggle_shape(std::int32_t x, std::int32_t y, bool on, float s) {
    ToggleShape t;
    t.on = on;
    t.track = rect_of(x, y, dip_px(38.0f, s), dip_px(22.0f, s));
    // The knob is the track's height less 3 DIPs above and below. At scale 1 it is 16 pixels wide,
    // and its left edge lies at x + 3 when off and at x + 38 - 3 - 16 = x + 19 when on.
    const std::int32_t d = dip_px(22.0f, s) - dip_px(6.0f, s);
    const std::int32_t inset = dip_px(3.0f, s);
    const std::int32_t kx = on ? t.track.right - inset - d : x + inset;
    t.knob = rect_of(kx, y + inset, d, d);
    return t;
}

std::string spaced_hotkey(std::string_view label) {
    std::string out;
    for (const char c : label) {
        if (c == '+')
            out += " + ";
        else
            out += c;
    }
    return out;
}

// The label passed in is the combination that was really registered, or empty when none was, so
// the note does not promise a hotkey that fails.
std::string plays_note(std::string_view quick_hotkey) {
    if (quick_hotkey.empty()) return "Or hold Ctrl+Alt+Shift and press the key.";
    return "Quick menu from anywhere: " + spaced_hotkey(quick_hotkey);
}

HomeLayout layout_home_page(const HomePage& page, const HomeView& v, const MeasureText& measure) {
    const float s = v.scale;
    const auto px = [s](float dips) { return dip_px(dips, s); };
    const std::int32_t W = v.width, H = v.height;
    HomeLayout out;

    // Header: picture, icon, name and tagline along its bottom.
    const std::int32_t header = px(HEADER), L = px(MARGIN);
    out.header = {0, 0, W, header};
    out.header_dim = {0, header - px(170.0f), W, header};
    const std::int32_t tx = L + px(ICON) + px(16.0f);
    // Leaves the same margin on the right as on the left: 520 pixels wide at scale 1 gives tx =
    // 108 and a text width of 520 - 28 - 108 = 384.
    const std::int32_t tw = W - L - tx;
    // Without a measuring function the tagline counts as 0 high, and the rest of the page is still
    // laid out.
    const std::int32_t th = measure ? measure(v.tagline, tw) : 0;
    out.icon = {L, header - px(22.0f) - px(ICON)};
    out.icon_size = px(ICON);
    // The tagline's bottom is level with the icon's, so a tagline that wraps to more lines grows
    // upwards and pushes the name up with it. At scale 1 a 20 pixel tagline starts at 250 - 22 -
    // 20 = 208 and the name at 164.
    const std::int32_t y0 = header - px(22.0f) - th;
    out.tagline = {tx, y0, tw};
    out.name = {tx, y0 - px(44.0f), tw};

    // Tabs and the note beside them.
    const std::int32_t tab_top = header + px(20.0f), tab_h = px(28.0f);
    out.tabs[0] = rect_of(L, tab_top, px(88.0f), tab_h);
    out.tabs[1] = rect_of(L + px(96.0f), tab_top, px(88.0f), tab_h);
    for (std::uint8_t i = 0; i < 2; ++i) {
        HitRect h = hit(out.tabs[i], HitKind::Tab);
        h.tab = i;
        out.hits.push_back(h);
    }
    const std::int32_t note_x = L + 2 * px(96.0f) + px(10.0f);
    out.note = {note_x, tab_top + px(6.0f), W - L - note_x};
    out.note_text = v.page == 0 ? plays_note(v.quick_hotkey) : std::string(SETTINGS_NOTE);

    // The panel and its rows, scrolled.
    out.panel = {L, out.tabs[0].bottom + px(12.0f), W - L, H - px(70.0f)};
    out.panel_corner = px(14.0f);
    out.corner_button = px(9.0f);
    out.corner_box = px(8.0f);
    // Rows are clipped 4 DIPs inside the panel's top and bottom; these same limits cut the
    // clickable rectangles and set the scroll limit, so the three must change together.
    const std::int32_t ct = out.panel.top + px(4.0f), cb = out.panel.bottom - px(4.0f);
    out.content_top = ct;
    out.content_bottom = cb;
    const std::int32_t cx = L + px(16.0f), cw = W - 2 * L - px(32.0f), cr = cx + cw;
    // The scroll enters here once, and everything in a row is placed from y. It is taken as given,
    // not limited to max_scroll, which is known only after the rows are laid out.
    std::int32_t y = ct - v.scroll;
    // Marks where the tabs' hits end. Only hits from here on are cut to the panel; the tabs lie
    // above it and would be emptied.
    const std::size_t first_row_hit = out.hits.size();
    if (v.page == 1) {
        const std::int32_t row_h = px(SETTINGS_ROW);
        // Captures y by reference, so it must be called before y moves on to the next row. The
        // separator test looks at the rows already stored: the first row of the page has no line,
        // whichever of the three lists it comes from.
        const auto start_row = [&](HomeRowKind kind, std::string_view label, std::int32_t label_width) {
            HomeRowShape r;
            r.kind = kind;
            r.row = {cx, y, cr, y + row_h};
            r.separator = !out.rows.empty();
            r.label = std::string(label);
            r.label_at = {cx, y + px((SETTINGS_ROW - 18.0f) / 2.0f), label_width};
            return r;
        };
        for (const ToggleRow& t : page.toggles) {
            HomeRowShape r = start_row(HomeRowKind::Toggle, t.label, cw - px(54.0f));
            r.toggle = toggle_shape(cr - px(38.0f), y + px((SETTINGS_ROW - 22.0f) / 2.0f), t.checked, s);
            // The whole row across the panel flips a toggle, while choice, command and play rows
            // react only on their box.
            HitRect h = hit({L, y, W - L, y + row_h}, HitKind::Command);
            h.command = t.command;
            out.hits.push_back(h);
            out.rows.push_back(std::move(r));
            y += row_h;
        }
        for (const ChoiceRow& c : page.choices) {
            HomeRowShape r = start_row(HomeRowKind::Choice, c.label, cw - px(200.0f) - px(12.0f));
            r.box = {cr - px(200.0f), y + px(8.0f), cr, y + row_h - px(8.0f)};
            r.value = c.value;
            // The text starts 12 DIPs into the 200 DIP box and may take 164, so it ends at 176,
            // short of the chevron that begins at 182.
            r.value_at = {r.box.left + px(12.0f), r.box.top + px(4.0f), px(200.0f - 36.0f)};
            // The chevron is 4 DIPs deep, so starting 2 above the box's middle centres it. Its
            // three points run left, bottom, right.
            const std::int32_t chx = cr - px(18.0f), chy = r.box.top + r.box.height() / 2 - px(2.0f);
            r.chevron = {PointI{chx, chy}, PointI{chx + px(4.0f), chy + px(4.0f)}, PointI{chx + px(8.0f), chy}};
            HitRect h = hit(r.box, HitKind::Choice);
            h.position = c.position;
            out.hits.push_back(h);
            out.rows.push_back(std::move(r));
            y += row_h;
        }
        for (const CommandRow& c : page.commands) {
            HomeRowShape r = start_row(HomeRowKind::Command, command_row_label(c.label), cw - px(90.0f));
            r.box = {cr - px(70.0f), y + px(8.0f), cr, y + row_h - px(8.0f)};
            HitRect h = hit(r.box, HitKind::Command);
            h.command = c.command;
            out.hits.push_back(h);
            out.rows.push_back(std::move(r));
            y += row_h;
        }
    } else {
        y += px(6.0f);
        for (const PlayTile& t : page.tiles) {
            const bool keyed = !t.hotkey.empty();
            // A tile with a hotkey is taller to hold a second line, so the label starts higher in
            // it and the button is centred by the row's own height.
            const std::int32_t row_h = px(keyed ? TILE_WITH_KEY : TILE);
            HomeRowShape r;
            r.kind = HomeRowKind::Play;
            r.row = {cx, y, cr, y + row_h};
            r.label = t.text;
            const std::int32_t text_w = cw - px(64.0f) - px(16.0f);
            r.label_at = {cx, y + px(keyed ? 5.0f : 8.0f), text_w};
            if (keyed) {
                r.value = "press " + spaced_hotkey(t.hotkey);
                r.value_at = {cx, y + px(26.0f), text_w};
            }
            const std::int32_t bh = px(26.0f);
            r.box = rect_of(cr - px(64.0f), y + (row_h - bh) / 2, px(64.0f), bh);
            HitRect h = hit(r.box, HitKind::Command);
            h.command = t.command;
            out.hits.push_back(h);
            out.rows.push_back(std::move(r));
            y += row_h;
        }
    }
    // In 64 bits: a scroll from outside (a wheel turned far) must not wrap the sum.
    const std::int64_t overflow = std::int64_t{y} + v.scroll + px(12.0f) - cb;
    out.max_scroll = static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(overflow, 0), INT32_MAX));
    // Must run before the bottom bar adds its hits, since that bar lies below the panel and would
    // be cut away.
    for (std::size_t i = first_row_hit; i < out.hits.size(); ++i) out.hits[i] = cut_to_panel(out.hits[i], ct, cb);

    // The bottom bar: the show-at-launch switch with its text, and Start or Done.
    const std::int32_t bar = H - px(52.0f);
    out.launch_toggle = toggle_shape(L, bar + px(5.0f), v.show_at_launch, s);
    out.launch_text = {L + px(48.0f), bar + px(7.0f), px(300.0f)};
    out.hits.push_back(hit({L, bar, L + px(340.0f), bar + px(32.0f)}, HitKind::ShowAtLaunch));
    out.start_button = {W - L - px(110.0f), bar - px(2.0f), W - L, bar + px(34.0f)};
    out.start_label = v.started ? "Done" : "Start";
    out.hits.push_back(hit(out.start_button, HitKind::StartDone));
    return out;
}

std::int32_t wheel_scroll(std::int32_t scroll, std::int32_t delta, std::int32_t max_scroll) {
    // A positive delta moves towards the top: scroll 30 with delta 120 gives -10, which becomes 0.
    // The 64-bit sum cannot overflow, and a negative limit counts as 0. A scroll left beyond a
    // limit that has shrunk is pulled back by the next turn.
    const std::int64_t next = std::int64_t{scroll} - delta / 3;
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(next, 0), std::max(max_scroll, 0)));
}

HomeAction home_click(std::span<const HitRect> hits, std::int32_t x, std::int32_t y, bool toast_shown, bool started) {
    // While a toast covers the page every click is swallowed, so a second click on Start cannot
    // ask for another start.
    if (toast_shown) return {};
    const std::optional<HitRect> h = hit_at(hits, x, y);
    if (!h) return {};
    HomeAction a;
    switch (h->kind) {
        case HitKind::Tab: a.kind = HomeActionKind::Tab; a.tab = h->tab; break;
        case HitKind::Command: a.kind = HomeActionKind::Command; a.command = h->command; break;
        case HitKind::Choice: a.kind = HomeActionKind::Choice; a.position = h->position; break;
        case HitKind::ShowAtLaunch: a.kind = HomeActionKind::ShowAtLaunch; break;
        case HitKind::StartDone: a.kind = started ? HomeActionKind::Done : HomeActionKind::Start; break;
    }
    return a;
}

ToastLayout toast_layout(const Toast& toast, double t, std::int32_t W, std::int32_t H, float s) {
    const auto px = [s](float dips) { return dip_px(dips, s); };
    ToastLayout out;
    const std::int32_t yc = H / 2 - px(60.0f);
    // The icon's size swings by 4 % either way about every 0.7 s (2 pi / 9). Its rectangle is
    // built around a fixed centre, so it grows evenly on all sides.
    const double pulse = 1.0 + 0.04 * std::sin(9.0 * t);
    const std::int32_t icon = saturate_cast<std::int32_t>(112.0 * static_cast<double>(s) * pulse);
    out.icon = rect_of(W / 2 - icon / 2, yc - icon / 2, icon, icon);
    out.name = {0, yc + px(70.0f), W, yc + px(106.0f)};
    const std::int32_t bar_w = px(180.0f);
    out.track = rect_of((W - bar_w) / 2, yc + px(124.0f), bar_w, px(5.0f));
    const float e = toast_progress(toast, t);
    // The fill is never narrower than the bar is high, so its round ends still fit at progress 0,
    // and never wider than the track. At scale 1, progress 0.5 gives 90 of 180 pixels.
    const std::int32_t fill = std::max(px(5.0f), saturate_cast<std::int32_t>(static_cast<double>(e) * 180.0 * s));
    out.fill = rect_of(out.track.left, out.track.top, std::min(fill, bar_w), out.track.height());
    out.bar_corner = px(5.0f);
    out.text = {0, out.track.top + px(14.0f), W, out.track.top + px(38.0f)};
    out.alpha = toast_alpha(toast, t);
    return out;
}

// Only decides: the toast is passed as const, so removing it and starting the world are left to
// the caller. A starting toast also reports Repaint until its full time is over.
ToastTick toast_tick(const Toast* toast, double t) {
    if (toast == nullptr) return ToastTick::Nothing;
    if (!toast_finished(*toast, t)) return ToastTick::Repaint;
    return toast->start_when_done ? ToastTick::StartWorld : ToastTick::Ended;
}

// Each part is stacked under the one before, so the measured heights decide the box's height. The
// text is 360 - 2 * 26 = 308 DIPs wide, which is HELP_TEXT_WIDTH; heights measured at another
// width would not fit. At scale 1, a title of 24 and a body of 100 put the button at 260..296 and
// make the box 318 high.
HelpBoxLayout help_box_layout(float s, std::int32_t title_height, std::int32_t body_height) {
    const auto px = [s](float dips) { return dip_px(dips, s); };
    HelpBoxLayout out;
    out.width = px(HELP_WIDTH);
    const std::int32_t margin = px(26.0f), icon = px(64.0f);
    out.icon = rect_of((out.width - icon) / 2, margin, icon, icon);
    out.title = {margin, margin + icon + px(14.0f), out.width - margin, margin + icon + px(14.0f) + title_height};
    out.body = {margin, out.title.bottom + px(10.0f), out.width - margin, out.title.bottom + px(10.0f) + body_height};
    const std::int32_t button_top = out.body.bottom + px(22.0f);
    out.button = {margin, button_top, out.width - margin, button_top + px(36.0f)};
    out.button_corner = px(16.0f);
    out.height = out.button.bottom + px(22.0f);
    return out;
}

PointI help_box_position(const RectI& anchor, std::int32_t width, std::int32_t height) {
    const std::int32_t cx = anchor.left + anchor.width() / 2, cy = anchor.top + anchor.height() / 2;
    // A box larger than its anchor keeps its top-left corner in place and runs over on the right
    // and below: 360 wide on an anchor at 0..200 would start at -80 and is moved to 0.
    return {std::max(cx - width / 2, anchor.left), std::max(cy - height / 2, anchor.top)};
}

}  // namespace tx
