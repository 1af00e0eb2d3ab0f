/*
 * Runs the home window: a dark page of tabs and rows built from the tray menu, with a toast drawn
 * over it. Painting lays the page out afresh and leaves the hit rectangles and scroll limit in the
 * HomeContext, where the next click or wheel turn reads them. Clicks become actions that change
 * the context, run a menu command or start a toast; the timer ages the toast and, when a start
 * toast ends, marks the world as started. Most handlers hold the context through a Borrow and let
 * it go before calling code that may send messages back. Closing hides the window, and
 * show_home_window brings the same one back.
 */
#include "win32/home_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

#include "shell/home_layout.h"
#include "shell/hotkeys.h"
#include "shell/start_gate.h"
#include "support/smooth_geometry.h"
#include "win32/processes.h"
#include "win32/smooth_draw.h"
#include "win32/tray_menu.h"
#include "win32/wide.h"
#include "win32/window_placement.h"

namespace tx {
namespace {

constexpr wchar_t HOME_CLASS[] = L"QuenraHome";

// The dark theme.
constexpr COLORREF PAGE_BG = colorref(30, 30, 32);
// The colour alone; how strongly it darkens the picture comes from the alpha range passed where
// the header is painted.
constexpr COLORREF HEADER_DIM = colorref(10, 10, 14);
constexpr COLORREF TAGLINE = colorref(232, 232, 238);
constexpr COLORREF WHITE = colorref(255, 255, 255);
constexpr COLORREF TAB_FILL = colorref(58, 58, 63);
constexpr COLORREF TAB_TEXT = colorref(214, 214, 220);
constexpr COLORREF ON_ACCENT = colorref(20, 20, 20);
constexpr COLORREF NOTE = colorref(140, 140, 146);
constexpr COLORREF PANEL_FILL = colorref(43, 43, 46);
constexpr COLORREF PANEL_LINE = colorref(62, 62, 66);
constexpr COLORREF LABEL = colorref(236, 236, 238);
constexpr COLORREF BOX_FILL = colorref(62, 62, 67);
constexpr COLORREF LAUNCH_TEXT = colorref(200, 200, 206);
constexpr COLORREF TOAST_TEXT = colorref(225, 225, 230);
constexpr COLORREF TRACK_OFF = colorref(86, 86, 92);
constexpr COLORREF KNOB_OFF = colorref(230, 230, 232);

COLORREF colour_of(Rgb c) { return colorref(c.r, c.g, c.b); }

// A steady clock, so a change of the system time cannot stretch or cut a toast. Its zero point is
// arbitrary: only differences between two calls mean anything.
double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Null until create_home_window has stored the pointer, which happens after CreateWindowExW
// returns. Messages sent during creation therefore find no context, and callers have to allow for
// that.
HomeContext* context_of(HWND window) { return reinterpret_cast<HomeContext*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// The context for one operation; empty while another operation holds it (a message that
// arrives from inside a callback or a modal loop).
class Borrow {
public:
    // An inner Borrow of a busy context stays empty, so its destructor leaves the flag alone and
    // the outer holder keeps its claim. Test the object before using -> or *, as both go straight
    // through the pointer.
    explicit Borrow(HomeContext* context) : context_(context != nullptr && !context->busy ? context : nullptr) {
        if (context_ != nullptr) context_->busy = true;
    }
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;
    ~Borrow() { release(); }
    HomeContext* operator->() const { return context_; }
    HomeContext& operator*() const { return *context_; }
    explicit operator bool() const { return context_ != nullptr; }
    // Ends the claim early, ahead of a call that may re-enter the window. Afterwards the Borrow is
    // empty, so anything still needed from the context must have been copied out first. Calling it
    // twice does no harm.
    void release() {
        if (context_ != nullptr) context_->busy = false;
        context_ = nullptr;
    }

private:
    HomeContext* context_;
};

std::string_view world_name(const HomeContext& c) { return c.row != nullptr ? c.row->intro.name : std::string_view{}; }
std::uint16_t icon_id(const HomeContext& c) {
    // Without a row, or with a row that has no world, icon resource 10 is used.
    return static_cast<std::uint16_t>(c.row != nullptr && c.row->world != nullptr ? c.row->world->icon_id : 10);
}

// Marks the window for painting and returns; WM_PAINT comes later from the message loop. That is
// why handlers may call it while they still hold the context, which on_paint needs to borrow for
// itself.
void repaint(HWND window) { InvalidateRect(window, nullptr, FALSE); }

// The page rebuilt from a fresh tray menu; with the context released meanwhile, since the
// menu's callbacks read the shell's state.
void build_home_page(HWND window) {
    HomeContext* c = context_of(window);
    if (c == nullptr || c->busy || !c->build_menu) return;
    // Runs with the context free. The result stays in a local until the Borrow below succeeds, so
    // if the context is taken by then, the old page and menu remain as a matching pair.
    Menu menu = c->build_menu();
    Borrow b(c);
    if (!b) return;
    const std::uint8_t mode = b->mode ? b->mode() : 0;
    // The qualified name picks the function in tx that takes a menu, so this is no recursion.
    // Without a row the page is empty.
    b->page_model = b->row != nullptr ? tx::build_home_page(menu, b->row->play_id_base, hotkey_table(*b->row), mode)
                                      : HomePage{};
    // Kept along with the page because a choice row refers to its submenu by position in this
    // menu; the two must come from the same build. Moved last, since the page is built from it.
    b->menu = std::move(menu);
}

void show_toast(HomeContext& c, std::string text, bool start_when_done) {
    // Replaces a toast already showing and starts its time from now. `start_when_done` tells the
    // toast that leads into the world from one that merely informs.
    c.toast = Toast{std::move(text), now_seconds(), TOAST_DURATION, start_when_done};
}

// The DIP factor for a DPI on the monitor of a rectangle (the window's, or the one the system
// suggests after a DPI change).
float scale_for(UINT dpi, HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The height of the work area in pixels, which leaves out the taskbar: 1040 on a 1080 pixel
    // screen with a 40 pixel bar. It is 0 when the monitor cannot be queried.
    const std::int32_t work = GetMonitorInfoW(monitor, &info) ? info.rcWork.bottom - info.rcWork.top : 0;
    return home_scale(dpi, work);
}

RECT win_rect(const RectI& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A switch: the pill in the accent (on) or grey (off), the knob at its end.
void draw_toggle(HDC dc, float s, const ToggleShape& t, COLORREF accent) {
    fill_round_rect(dc, s, win_rect(t.track), t.on ? accent : TRACK_OFF, std::nullopt, t.track.height());
    fill_ellipse(dc, win_rect(t.knob), t.on ? ON_ACCENT : KNOB_OFF);
}

void text_at(HDC dc, HFONT font, COLORREF colour, std::string_view text, const TextSpot& at, UINT format) {
    draw_text_block(dc, font, colour, widen(text), at.x, at.y, at.width, format);
}

struct Fonts {
    explicit Fonts(float s)
        : title(30.0f, s, FW_BOLD), body(13.0f, s, FW_NORMAL), semibold(13.0f, s, FW_SEMIBOLD),
          small(11.0f, s, FW_SEMIBOLD), toast(24.0f, s, FW_BOLD) {}
    UiFont title, body, semibold, small, toast;
};

// The rows of the panel, drawn into their own bitmap and copied into the panel's clip: the
// clip then holds for GDI and GDI+ alike.
void paint_rows(HDC page_dc, const HomeLayout& l, float s, const Fonts& f, COLORREF accent) {
    // Keeps the copied rectangle off the panel's border and its rounded corners, which are already
    // on the page: a corner of 12 gives an inset of 7 pixels on each side.
    const std::int32_t inset = l.panel_corner / 2 + 1;
    const RECT clip{l.panel.left + inset, l.content_top, l.panel.right - inset, l.content_bottom};
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    // Sized from the page's origin to the panel's far edges, so rows are drawn at their page
    // coordinates without an offset, and the copy at the end uses the same numbers for source and
    // destination.
    OffscreenDc rows(page_dc, l.panel.right, l.content_bottom);
    if (rows.dc() == nullptr) return;
    HDC dc = rows.dc();
    HBRUSH bg = CreateSolidBrush(PANEL_FILL);
    if (bg != nullptr) {
        const RECT all{0, 0, rows.width(), rows.height()};
        FillRect(dc, &all, bg);
        DeleteObject(bg);
    }
    constexpr UINT LINE = DT_SINGLELINE | DT_END_ELLIPSIS;
    for (const HomeRowShape& r : l.rows) {
        // Rows wholly outside the visible band are skipped; one that is partly inside is drawn
        // whole and trimmed by the copy. With the band starting at 200, a row from 160 to 200 is
        // skipped and one from 170 to 210 is drawn.
        if (r.row.bottom <= l.content_top || r.row.top >= l.content_bottom) continue;
        if (r.separator) draw_line(dc, r.row.left, r.row.top, r.row.right, r.row.top, PANEL_LINE, 1);
        switch (r.kind) {
            case HomeRowKind::Toggle:
                text_at(dc, f.body.get(), LABEL, r.label, r.label_at, LINE);
                draw_toggle(dc, s, r.toggle, accent);
                break;
            case HomeRowKind::Choice: {
                text_at(dc, f.body.get(), LABEL, r.label, r.label_at, LINE);
                fill_round_rect(dc, s, win_rect(r.box), BOX_FILL, std::nullopt, l.corner_box);
                text_at(dc, f.body.get(), LABEL, r.value, r.value_at, LINE);
                const std::int32_t w = dip_px(2.0f, s);
                draw_line(dc, r.chevron[0].x, r.chevron[0].y, r.chevron[1].x, r.chevron[1].y, NOTE, w);
                draw_line(dc, r.chevron[1].x, r.chevron[1].y, r.chevron[2].x, r.chevron[2].y, NOTE, w);
                break;
            }
            case HomeRowKind::Command:
                text_at(dc, f.body.get(), LABEL, r.label, r.label_at, LINE);
                fill_round_rect(dc, s, win_rect(r.box), BOX_FILL, std::nullopt, l.corner_button);
                draw_text_centered(dc, f.semibold.get(), LABEL, L"Run", win_rect(r.box));
                break;
            case HomeRowKind::Play:
                text_at(dc, f.body.get(), LABEL, r.label, r.label_at, LINE);
                if (!r.value.empty()) text_at(dc, f.small.get(), NOTE, r.value, r.value_at, LINE);
                fill_round_rect(dc, s, win_rect(r.box), accent, std::nullopt, l.corner_button);
                draw_text_centered(dc, f.semibold.get(), ON_ACCENT, L"Play", win_rect(r.box));
                break;
        }
    }
    BitBlt(page_dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, dc, clip.left, clip.top,
           SRCCOPY);
}

// Needs a context with a row, which on_paint checks before the call. The context is not const here
// because painting writes back the scroll limit, the scroll position and the hit rectangles.
void paint_page(HDC dc, HomeContext& c, std::int32_t W, std::int32_t H) {
    const float s = c.scale;
    const WorldIntro& intro = c.row->intro;
    const COLORREF accent = colour_of(intro.accent);
    const Fonts fonts(s);
    {
        HBRUSH bg = CreateSolidBrush(PAGE_BG);
        const RECT all{0, 0, W, H};
        if (bg != nullptr) {
            FillRect(dc, &all, bg);
            DeleteObject(bg);
        }
    }
    HomeView view;
    view.width = W;
    view.height = H;
    view.scale = s;
    view.page = c.page;
    view.scroll = c.scroll;
    view.started = c.started;
    view.show_at_launch = c.show_at_launch;
    view.tagline = intro.tagline;
    view.quick_hotkey = quick_menu_hotkey();
    // The layout asks for text heights through this callback. It measures with the body font and
    // word wrapping, the way the tagline is drawn below, so both break their lines alike.
    const HomeLayout l = layout_home_page(c.page_model, view, [&](std::string_view text, std::int32_t width) {
        return measure_text(dc, fonts.body.get(), widen(text), width, DT_WORDBREAK);
    });

    // Header: the picture darkened toward its bottom, or the world's gradient without GDI+.
    bool pictured = false;
    if (SmoothGraphics g = gdip_graphics(dc)) {
        pictured = draw_world_preview(g.get(), intro.name, win_rect(l.header), 0, 0);
        // The dimming runs from clear at the top to an alpha of 232 at the bottom, to keep the
        // light title and tagline readable over the picture. It is left out when no picture was
        // drawn.
        if (pictured) gdip_fill_gradient(g.get(), win_rect(l.header_dim), HEADER_DIM, 0, 232);
    }
    if (!pictured) fill_vertical_gradient(dc, s, win_rect(l.header), colour_of(intro.top), colour_of(intro.bottom));
    draw_icon(dc, icon_id(c), l.icon.x, l.icon.y, l.icon_size);
    text_at(dc, fonts.body.get(), TAGLINE, intro.tagline, l.tagline, DT_WORDBREAK);
    text_at(dc, fonts.title.get(), WHITE, intro.name, l.name, DT_SINGLELINE);

    // Tabs and the note.
    constexpr std::wstring_view TAB_LABELS[2] = {L"Plays", L"Settings"};
    for (std::size_t i = 0; i < 2; ++i) {
        const bool active = c.page == i;
        fill_round_rect(dc, s, win_rect(l.tabs[i]), active ? accent : TAB_FILL, std::nullopt, l.tabs[i].height());
        draw_text_centered(dc, fonts.semibold.get(), active ? ON_ACCENT : TAB_TEXT, TAB_LABELS[i], win_rect(l.tabs[i]));
    }
    text_at(dc, fonts.small.get(), NOTE, l.note_text, l.note, DT_SINGLELINE | DT_END_ELLIPSIS);

    // The panel and its rows.
    fill_round_rect(dc, s, win_rect(l.panel), PANEL_FILL, PANEL_LINE, l.panel_corner);
    paint_rows(dc, l, s, fonts, accent);
    c.max_scroll = l.max_scroll;
    // The limit can shrink when the page changes: a scroll of 300 with a new limit of 120 becomes
    // 120. The wheel handler uses the limit stored by the latest paint.
    c.scroll = std::min(c.scroll, c.max_scroll);

    // The bottom bar.
    draw_toggle(dc, s, l.launch_toggle, accent);
    text_at(dc, fonts.body.get(), LAUNCH_TEXT, SHOW_AT_LAUNCH_TEXT, l.launch_text, DT_SINGLELINE);
    fill_round_rect(dc, s, win_rect(l.start_button), accent, std::nullopt, l.corner_button);
    draw_text_centered(dc, fonts.semibold.get(), ON_ACCENT, widen(l.start_label), win_rect(l.start_button));

    // Clicks are tested against the rectangles of the page last painted, so what the user hits is
    // what was on screen, even if the page model has been rebuilt since.
    c.hit_rects = l.hits;
}

// The toast: the world's gradient, its icon pulsing, its name, the progress bar and the text.
void paint_toast(HDC dc, const HomeContext& c, const ToastLayout& t, std::int32_t W, std::int32_t H) {
    // Reads the row and the toast without checks; on_paint calls this only when both are present.
    // It fills the whole bitmap opaquely and leaves the fading to the caller.
    const float s = c.scale;
    const WorldIntro& intro = c.row->intro;
    const COLORREF accent = colour_of(intro.accent);
    fill_vertical_gradient(dc, s, RECT{0, 0, W, H}, colour_of(intro.top), colour_of(intro.bottom));
    draw_icon(dc, icon_id(c), t.icon.left, t.icon.top, t.icon.width());
    const UiFont title(24.0f, s, FW_BOLD), body(13.0f, s, FW_NORMAL);
    draw_text_centered(dc, title.get(), WHITE, widen(intro.name), win_rect(t.name));
    // The unfilled bar is a lighter shade of the world's accent, so it suits each world without a
    // colour of its own.
    const COLORREF track = colorref(lighten_channel(intro.accent.r, 0.25f), lighten_channel(intro.accent.g, 0.25f),
                                    lighten_channel(intro.accent.b, 0.25f));
    fill_round_rect(dc, s, win_rect(t.track), track, std::nullopt, t.bar_corner);
    fill_round_rect(dc, s, win_rect(t.fill), accent, std::nullopt, t.bar_corner);
    draw_text_centered(dc, body.get(), TOAST_TEXT, widen(c.toast->text), win_rect(t.text));
}

void on_paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(window, &client);
    const std::int32_t W = client.right, H = client.bottom;
    Borrow c(context_of(window));
    OffscreenDc page(dc, W, H);
    // With the context held elsewhere, no row or no bitmap, nothing is copied, but the paint cycle
    // is still closed below.
    if (c && c->row != nullptr && page.dc() != nullptr) {
        paint_page(page.dc(), *c, W, H);
        if (c->toast) {
            const ToastLayout t = toast_layout(*c->toast, now_seconds() - c->toast->started_at, W, H, c->scale);
            if (t.alpha > 0) {
                // The toast is drawn complete in its own bitmap and then blended over the page, so
                // background, icon and text fade together as one picture.
                OffscreenDc overlay(dc, W, H);
                if (overlay.dc() != nullptr) {
                    paint_toast(overlay.dc(), *c, t, W, H);
                    // One alpha for the whole bitmap: 255 hides the page and 128 shows about half
                    // of each. The last field is 0 because GDI leaves no usable alpha in the
                    // pixels.
                    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(t.alpha), 0};
                    AlphaBlend(page.dc(), 0, 0, W, H, overlay.dc(), 0, 0, W, H, blend);
                }
            }
        }
        BitBlt(dc, 0, 0, W, H, page.dc(), 0, 0, SRCCOPY);
    }
    EndPaint(window, &ps);
}

void on_timer(HWND window) {
    Borrow c(context_of(window));
    if (!c) return;
    // The toast's age in seconds. With no toast the tick still runs, given a null pointer and an
    // age of 0.
    const double t = c->toast ? now_seconds() - c->toast->started_at : 0.0;
    switch (toast_tick(c->toast ? &*c->toast : nullptr, t)) {
        case ToastTick::Nothing: return;
        case ToastTick::Repaint: repaint(window); return;
        case ToastTick::Ended:
            c->toast.reset();
            repaint(window);
            return;
        case ToastTick::StartWorld:
            // The context is brought up to date first and then released, because hiding the window
            // sends it messages at once and the two calls after that leave this file. After the
            // release `c` is empty and must not be used.
            c->toast.reset();
            c->started = true;
            c.release();
            ShowWindow(window, SW_HIDE);
            close_launcher();
            notify_all_trays();
            return;
    }
}

// A choice row's submenu popped up at the click; the chosen item runs as the menu's would.
void pop_up_choice(HWND window, std::uint32_t position, POINT at) {
    HomeContext* c = context_of(window);
    // The position was recorded when the page was built, so it is checked against the menu held
    // now, along with the entry still having a submenu.
    if (c == nullptr || c->busy || position >= c->menu.size() || !has_submenu(c->menu[position])) return;
    HMENU popup = make_popup_menu(c->menu[position].items);
    if (popup == nullptr) return;
    ClientToScreen(window, &at);
    // TrackPopupMenu runs a message loop of its own until the popup closes, so the modal timer is
    // switched on around it. The context is not borrowed meanwhile, which lets paints and toast
    // ticks that arrive in that loop do their work.
    if (c->modal_timer) c->modal_timer(true);
    // TPM_RETURNCMD hands back the chosen item's id instead of posting WM_COMMAND, and 0 when the
    // popup is dismissed or fails, in which case nothing runs.
    const BOOL chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, window, nullptr);
    if (c->modal_timer) c->modal_timer(false);
    DestroyMenu(popup);
    if (chosen > 0) {
        if (c->run_command) c->run_command(static_cast<std::uint32_t>(chosen));
        // The command may have changed what the rows show, so the page is built again from a fresh
        // menu.
        build_home_page(window);
    }
}

void on_click(HWND window, std::int32_t x, std::int32_t y) {
    Borrow c(context_of(window));
    if (!c) return;
    // The toast and the started flag take part in the decision, so the same spot can mean
    // different things before and after the start.
    const HomeAction action = home_click(c->hit_rects, x, y, c->toast.has_value(), c->started);
    switch (action.kind) {
        case HomeActionKind::None: return;
        case HomeActionKind::Tab:
            c->page = action.tab;
            // The other tab's rows have their own height, so its list begins at the top.
            c->scroll = 0;
            break;
        case HomeActionKind::Command: {
            // Copied out because the release below empties `c`. The command then runs with the
            // context free, so it may open a modal box or cause this window to repaint.
            const auto run = c->run_command;
            c.release();
            if (run) run(static_cast<std::uint32_t>(action.command));
            build_home_page(window);
            break;
        }
        case HomeActionKind::Choice:
            c.release();
            pop_up_choice(window, action.position, POINT{x, y});
            break;
        case HomeActionKind::ShowAtLaunch:
            c->show_at_launch = !c->show_at_launch;
            // Written at once on each flip, so the choice does not depend on how the window is
            // closed later.
            write_home_marker(world_name(*c), c->show_at_launch);
            break;
        case HomeActionKind::Start:
            // Starting only puts up the toast here; `started` is set by on_timer when that toast
            // has run out. Closing the window before then still ends the process.
            show_toast(*c, "Starting " + std::string(world_name(*c)) + "\xE2\x80\xA6", true);
            break;
        case HomeActionKind::Done:
            c.release();
            ShowWindow(window, SW_HIDE);
            notify_all_trays();
            break;
    }
    repaint(window);
}

void on_dpi_changed(HWND window, WPARAM wparam, const RECT& suggested) {
    HomeContext* c = context_of(window);
    // The monitor is taken from the suggested rectangle, because the window itself may still lie
    // mostly on the old one while it is dragged across.
    const float s = scale_for(HIWORD(wparam), MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    if (c != nullptr && !c->busy) c->scale = s;
    // Only the suggested corner is used. The size comes from the page's own scale, which also
    // depends on the height of the work area and so can differ from the suggested size.
    place_window_scaled(window, HOME_CLIENT_WIDTH, HOME_CLIENT_HEIGHT, s, POINT{suggested.left, suggested.top});
    repaint(window);
}

// Does not look at `busy`, so the call that switches the timer off gets through as surely as the
// one that switched it on, even if an operation holds the context.
void set_modal_timer(HWND window, bool on) {
    HomeContext* c = context_of(window);
    if (c != nullptr && c->modal_timer) c->modal_timer(on);
}

LRESULT CALLBACK home_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: on_paint(window); return 0;
        // The page is copied over the whole client area, so erasing first would merely flicker.
        case WM_ERASEBKGND: return 1;
        case WM_TIMER:
            if (wparam != HOME_TIMER_ID) break;
            on_timer(window);
            return 0;
        case WM_LBUTTONDOWN:
            on_click(window, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
            return 0;
        case WM_MOUSEWHEEL: {
            Borrow c(context_of(window));
            if (c) c->scroll = wheel_scroll(c->scroll, GET_WHEEL_DELTA_WPARAM(wparam), c->max_scroll);
            repaint(window);
            return 0;
        }
        case WM_ENTERMENULOOP:
        // Moving the window or opening its system menu also runs a modal loop inside
        // DefWindowProcW. These cases break instead of returning, so the default handling still
        // follows.
        case WM_ENTERSIZEMOVE: set_modal_timer(window, true); break;
        case WM_EXITMENULOOP:
        case WM_EXITSIZEMOVE: set_modal_timer(window, false); break;
        case WM_DPICHANGED:
            on_dpi_changed(window, wparam, *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_CLOSE: {
            // The window is hidden, not destroyed, so its context, timer and page stay for the
            // next show_home_window.
            ShowWindow(window, SW_HIDE);
            HomeContext* c = context_of(window);
            // Closed before Start there is no world to keep: the process ends.
            if (c == nullptr || !c->started)
                PostQuitMessage(0);
            else
                notify_all_trays();
            return 0;
        }
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// The window, made hidden at its place and scale; null when it cannot be made.
HWND create_home_window(HomeContext& c) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const int icon = icon_id(c);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = home_wnd_proc;
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_DEFAULTCOLOR));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = HOME_CLASS;
    RegisterClassExW(&wc);  // a class left from before serves as well

    constexpr DWORD STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, HOME_CLIENT_WIDTH, HOME_CLIENT_HEIGHT};
    // This size and the centring are provisional, for a window that is still hidden: its DPI can
    // be asked for only once it exists, and place_window_scaled then sets the final size.
    AdjustWindowRect(&frame, STYLE, FALSE);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    // Keeps the title bar on the screen when the frame is taller than it: a 700 pixel frame on a
    // 600 pixel screen would start at -50 and is put at 0.
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
    const std::wstring title = widen(c.row != nullptr ? c.row->intro.name : std::string_view("App"));
    HWND window = CreateWindowExW(0, HOME_CLASS, title.c_str(), STYLE, x, y, w, h, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return nullptr;
    // The window keeps the address and does not own the context, so `c` has to stay where it is
    // for as long as the window exists.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    set_dark_title_bar(window, HOME_CAPTION);
    c.scale = scale_for(GetDpiForWindow(window), MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
    place_window_scaled(window, HOME_CLIENT_WIDTH, HOME_CLIENT_HEIGHT, c.scale);
    return window;
}

}  // namespace

bool show_home_window(HomeContext& c) {
    // Called from inside an operation that holds the context, this changes nothing and reports
    // whether there is a window at all.
    if (c.busy) return c.window != nullptr;
    c.page = home_page_on_open(c.started);
    if (c.window != nullptr) {
        // The window may have been hidden for a while, so its rows are refreshed before it is seen
        // again. SW_RESTORE then brings it back if it was minimised.
        build_home_page(c.window);
        ShowWindow(c.window, SW_RESTORE);
        ShowWindow(c.window, SW_SHOW);
        SetForegroundWindow(c.window);
        repaint(c.window);
        return true;
    }
    HWND window = create_home_window(c);
    if (window == nullptr) return false;
    c.window = window;
    // Comes after the window is made, as the build finds the context through the window's user
    // data, and before it is shown, so that the first paint has rows to draw.
    build_home_page(window);
    SetTimer(window, HOME_TIMER_ID, HOME_TIMER_MS, nullptr);
    if (!c.ready_toast_shown) {
        // The flag lives in the context, so the greeting appears once per context even if this
        // path is taken again.
        c.ready_toast_shown = true;
        show_toast(c, "Getting things ready\xE2\x80\xA6", false);
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    // Sends WM_PAINT straight away instead of waiting for the message loop, so the page is visible
    // when this returns. That first paint also fills in the hit rectangles.
    UpdateWindow(window);
    return true;
}

// Walks the top-level windows of this class, each search resuming after the last one found.
// Another process may have a home window of the same class, so the process id must match too.
// Hidden windows are passed over, and null means there is none to use.
HWND visible_home_window() {
    HWND found = nullptr;
    // The bound ends the walk even if windows come and go or change order while it runs.
    for (int i = 0; i < 16; ++i) {
        found = FindWindowExW(nullptr, found, HOME_CLASS, nullptr);
        if (found == nullptr) return nullptr;
        DWORD pid = 0;
        GetWindowThreadProcessId(found, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(found)) return found;
    }
    return nullptr;
}

}  // namespace tx
