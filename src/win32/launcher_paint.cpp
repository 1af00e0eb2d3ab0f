// The launcher's painting: the client area and the owner-drawn buttons, each drawn into an
// off-screen bitmap and copied to the window in one step, so nothing flickers. Rounded
// shapes, icons and the pictures need GDI+; without it the texts and the buttons' labels
// are drawn with GDI on flat colour.
#include <windows.h>

#include <string>
#include <string_view>

#include "app/pictures.h"
#include "launcher/launcher_layout.h"
#include "launcher/world_rows.h"
#include "support/smooth_geometry.h"
#include "win32/launcher_window.h"
#include "win32/smooth_draw.h"
#include "win32/wide.h"

namespace tx {
namespace {

namespace lx = launcher;

std::int32_t px(float dips) { return dip_px(dips, launcher_ui_scale()); }

// UTF-8 text in the DIP rectangle, each edge converted on its own.
void draw_text(HDC dc, int font, std::uint32_t colour, std::string_view text, const lx::DipRect& dips, UINT format) {
    const RectI r = lx::pixel_edges(dips, launcher_ui_scale());
    draw_text_in(dc, launcher_font(font), colour, widen(text), RECT{r.left, r.top, r.right, r.bottom}, format);
}

RECT rect(const RectI& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void fill(HDC dc, const RECT& r, std::uint32_t colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush == nullptr) return;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

constexpr UINT ONE_LINE = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// One card: its surface, picture, outline and icon where GDI+ draws (`main` and `pictures`
// may be empty), then its texts.
void paint_card(HDC dc, GpGraphics* main, GpGraphics* pictures, std::size_t i, const CardState& state) {
    const lx::WorldEntry& entry = lx::WORLDS[i];
    const float scale = launcher_ui_scale();
    const lx::CardPixels card = lx::card_pixels(i, scale);
    if (main != nullptr) gdip_round_rect(main, rect(card.surface), card.corner, lx::CARD_FILL);
    if (pictures != nullptr && draw_world_preview(pictures, entry.id, rect(card.picture), card.picture_radius, 0))
        fill(dc, rect(card.refill), lx::CARD_FILL);
    if (main != nullptr) {
        gdip_round_outline(main, rect(card.surface), card.corner, lx::CARD_OUTLINE, std::max(1.0f, scale));
        draw_icon_cached(main, static_cast<std::uint16_t>(entry.icon_id), card.icon.left, card.icon.top, card.icon.width());
    }
    draw_text(dc, 1, lx::TEXT_BRIGHT, entry.name, lx::card_name_rect(i), ONE_LINE);
    draw_text(dc, 3, state.text_color, state.state_text, lx::card_state_rect(i), ONE_LINE | DT_RIGHT);
    draw_text(dc, 3, lx::TEXT_MUTED, entry.description, lx::card_description_rect(i), DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace

void launcher_graphics_start() { ensure_gdiplus(); }

void paint_launcher(HWND window) {
    CardState states[lx::CARD_COUNT]{};
    PAINTSTRUCT ps;
    if (!launcher_card_states(states)) {
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return;
    }
    HDC paint = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    {
        OffscreenDc off(paint, client.right, client.bottom);
        if (HDC dc = off.dc()) {
            fill(dc, RECT{0, 0, off.width(), off.height()}, lx::LAUNCHER_BACKGROUND);
            // The shapes and icons on one surface, the pictures (clipped to their corners) on
            // another, so that a clip never outlives its picture.
            SmoothGraphics main = gdiplus_ready() ? gdip_graphics(dc) : SmoothGraphics{};
            SmoothGraphics pictures = gdiplus_ready() ? gdip_graphics(dc) : SmoothGraphics{};

            // The header.
            {
                if (main) draw_icon_cached(main.get(), static_cast<std::uint16_t>(PROGRAM_ICON_ID), px(28.0f), px(24.0f), px(56.0f));
                draw_text(dc, 0, lx::TEXT_BRIGHT, lx::LAUNCHER_TITLE, lx::DipRect{96.0f, 18.0f, 280.0f, 42.0f}, ONE_LINE);
                draw_text(dc, 2, lx::TEXT_MUTED, lx::LAUNCHER_SUBTITLE, lx::DipRect{98.0f, 62.0f, 278.0f, 24.0f}, ONE_LINE);
            }
            // The cards.
            for (std::size_t i = 0; i < lx::CARD_COUNT; ++i) paint_card(dc, main.get(), pictures.get(), i, states[i]);

            pictures = SmoothGraphics{};
            main = SmoothGraphics{};
            BitBlt(paint, 0, 0, off.width(), off.height(), dc, 0, 0, SRCCOPY);
        }
    }
    EndPaint(window, &ps);
}

void draw_launcher_button(const DRAWITEMSTRUCT& item) {
    const lx::ButtonColours colours =
        lx::button_colours(item.CtlID, (item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_DISABLED) != 0);
    OffscreenDc off(item.hDC, item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top);
    HDC dc = off.dc();
    if (dc == nullptr) return;
    const RECT all{0, 0, off.width(), off.height()};
    fill(dc, all, colours.surround);
    if (SmoothGraphics g = gdiplus_ready() ? gdip_graphics(dc) : SmoothGraphics{}) {
        gdip_round_rect(g.get(), all, 2 * px(10.0f), colours.surface);
    } else {
        // Without rounded shapes the surface is a plain rectangle: a dark label on the
        // surround alone could not be read.
        fill(dc, all, colours.surface);
    }
    wchar_t text[64]{};
    const int length = GetWindowTextW(item.hwndItem, text, 64);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    draw_text_centered(dc, font, colours.label, std::wstring_view(text, static_cast<std::size_t>(std::max(length, 0))), all);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, off.width(), off.height(), dc, 0, 0, SRCCOPY);
}

}  // namespace tx
