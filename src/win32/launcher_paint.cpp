// The launcher's painting: the client area and the owner-drawn buttons, each drawn into an
// off-screen bitmap and copied to the window in one step, so nothing flickers.
#include <windows.h>

#include <string>
#include <string_view>

#include "launcher/launcher_layout.h"
#include "launcher/world_rows.h"
#include "shell/placement.h"
#include "win32/launcher_window.h"
#include "win32/wide.h"

namespace tx {
namespace {

namespace lx = launcher;

// UTF-8 text in the DIP rectangle, each edge converted on its own.
void draw_text(HDC dc, int font, std::uint32_t colour, std::string_view text, float x, float y, float width, float height,
               UINT format) {
    const RectI r = lx::pixel_edges(lx::DipRect{x, y, width, height}, launcher_ui_scale());
    RECT box{r.left, r.top, r.right, r.bottom};
    const std::wstring wide = widen(text);
    HGDIOBJ old = SelectObject(dc, launcher_font(font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &box, format);
    if (old != nullptr) SelectObject(dc, old);
}

void fill(HDC dc, const RECT& r, std::uint32_t colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (brush == nullptr) return;
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

constexpr UINT ONE_LINE = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

void paint_card(HDC dc, std::size_t i, const CardState& state) {
    const lx::DipRect card = lx::card_rect(i);
    const float x = card.x, y = card.y;
    const lx::WorldEntry& entry = lx::WORLDS[i];
    draw_text(dc, 1, lx::TEXT_BRIGHT, entry.name, x + 14.0f, y + 124.0f, 108.0f, 26.0f, ONE_LINE);
    draw_text(dc, 3, state.text_color, state.state_text, x + 122.0f, y + 128.0f, 96.0f, 20.0f, ONE_LINE | DT_RIGHT);
    draw_text(dc, 3, lx::TEXT_MUTED, entry.description, x + 14.0f, y + 150.0f, 204.0f, 40.0f, DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace

void launcher_graphics_start() {}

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
    const int width = std::max<LONG>(client.right, 1), height = std::max<LONG>(client.bottom, 1);
    HDC dc = CreateCompatibleDC(paint);
    HBITMAP bitmap = dc != nullptr ? CreateCompatibleBitmap(paint, width, height) : nullptr;
    if (dc == nullptr || bitmap == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        EndPaint(window, &ps);
        return;
    }
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    fill(dc, client, lx::LAUNCHER_BACKGROUND);

    // The header.
    {
        draw_text(dc, 0, lx::TEXT_BRIGHT, lx::LAUNCHER_TITLE, 96.0f, 18.0f, 280.0f, 42.0f, ONE_LINE);
        draw_text(dc, 2, lx::TEXT_MUTED, lx::LAUNCHER_SUBTITLE, 98.0f, 62.0f, 278.0f, 24.0f, ONE_LINE);
    }
    // The cards.
    for (std::size_t i = 0; i < lx::CARD_COUNT; ++i) paint_card(dc, i, states[i]);

    BitBlt(paint, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(window, &ps);
}

void draw_launcher_button(const DRAWITEMSTRUCT& item) {
    const lx::ButtonColours colours =
        lx::button_colours(item.CtlID, (item.itemState & ODS_SELECTED) != 0, (item.itemState & ODS_DISABLED) != 0);
    const int w = std::max<LONG>(item.rcItem.right - item.rcItem.left, 1);
    const int h = std::max<LONG>(item.rcItem.bottom - item.rcItem.top, 1);
    HDC dc = CreateCompatibleDC(item.hDC);
    HBITMAP bitmap = dc != nullptr ? CreateCompatibleBitmap(item.hDC, w, h) : nullptr;
    if (dc == nullptr || bitmap == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        return;
    }
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    const RECT all{0, 0, w, h};
    fill(dc, all, colours.surround);
    // Without rounded shapes the surface is a plain rectangle: a dark label on the surround
    // alone could not be read.
    fill(dc, all, colours.surface);

    wchar_t text[64]{};
    const int length = GetWindowTextW(item.hwndItem, text, 64);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours.label);
    RECT box = all;
    DrawTextW(dc, text, length, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old_font != nullptr) SelectObject(dc, old_font);

    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, w, h, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace tx
