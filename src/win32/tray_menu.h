// The tray menu's model (shell/menu_model.h) shown as a Win32 popup menu at the cursor, with
// the frame timer running on the tray window meanwhile, so that the world keeps moving while
// the menu's modal loop owns the thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/menu_model.h"

namespace tx {

// The 16 ms frame timer on the tray window, on or off.
void set_modal_frame_timer(HWND window, bool on);

// The model as a popup menu: each text by menu_label ("&" doubled, a quick key as "&k"),
// grey items disabled, check marks, every submenu filled before it is appended. An item that
// cannot be appended, or a submenu that cannot be made, is left out; null when the popup
// itself cannot be made. The caller destroys it.
HMENU make_popup_menu(const Menu& menu);

// Shows the popup at the cursor for the owner (brought to the foreground first, so that a
// click elsewhere closes it) and returns the chosen id, 0 when it was dismissed. The frame
// timer runs on the owner while it is open. `right_button`: the right button chooses too.
std::uint32_t track_popup_menu(HWND owner, HMENU menu, bool right_button);

}  // namespace tx
