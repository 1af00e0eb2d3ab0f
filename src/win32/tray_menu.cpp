/*
 * Builds a Win32 popup from the menu model and runs it modally, handing back the id of the chosen
 * item. The ids given to AppendMenuW are the ones TrackPopupMenu returns, and 0 stands for no
 * choice, so a selectable item needs an id other than 0. Submenus are built by recursion.
 */
#include "win32/tray_menu.h"

#include "shell/tray_shell.h"
#include "win32/wide.h"

namespace tx {
namespace {

UINT item_flags(const MenuItem& item) {
    UINT flags = MF_STRING;
    if (item.grey) flags |= MF_GRAYED;
    if (item.checked) flags |= MF_CHECKED;
    return flags;
}

void append_items(HMENU menu, const Menu& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItemKind::Separator: AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); break;
            case MenuItemKind::Grey:
            case MenuItemKind::Command:
            case MenuItemKind::Toggle:
            case MenuItemKind::Option:
            case MenuItemKind::Play:
                AppendMenuW(menu, item_flags(item), item.id, widen(menu_label(item)).c_str());
                break;
            case MenuItemKind::ChoiceMenu:
            case MenuItemKind::PlayMenu: {
                HMENU sub = CreatePopupMenu();
                if (sub == nullptr) break;
                append_items(sub, item.items);
                // Once appended, the submenu belongs to its parent and goes with it in
                // DestroyMenu; only a failed append leaves it to be destroyed here.
                if (!AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), widen(menu_label(item)).c_str()))
                    DestroyMenu(sub);
                break;
            }
        }
    }
}

}  // namespace

void set_modal_frame_timer(HWND window, bool on) {
    if (on) {
        // Without a callback the ticks arrive as WM_TIMER at the window's procedure, which the
        // menu's modal loop dispatches to.
        SetTimer(window, static_cast<UINT_PTR>(FRAME_TIMER_ID), FRAME_TIMER_MS, nullptr);
    } else {
        KillTimer(window, static_cast<UINT_PTR>(FRAME_TIMER_ID));
    }
}

HMENU make_popup_menu(const Menu& menu) {
    HMENU popup = CreatePopupMenu();
    if (popup != nullptr) append_items(popup, menu);
    return popup;
}

std::uint32_t track_popup_menu(HWND owner, HMENU menu, bool right_button) {
    POINT at{};
    GetCursorPos(&at);
    SetForegroundWindow(owner);
    set_modal_frame_timer(owner, true);
    // TPM_RETURNCMD makes the call return the id instead of sending a WM_COMMAND to the owner.
    const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | (right_button ? TPM_RIGHTBUTTON : 0u);
    const BOOL chosen = TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr);
    set_modal_frame_timer(owner, false);
    // The menu closes properly only once its owner has taken a message after it.
    PostMessageW(owner, WM_NULL, 0, 0);
    return chosen > 0 ? static_cast<std::uint32_t>(chosen) : 0u;
}

}  // namespace tx
