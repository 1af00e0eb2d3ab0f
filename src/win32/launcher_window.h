// The launcher: the window that tessellux.exe shows when it is started without switches. It
// lists the six worlds on cards, starts a world as a process of this executable
// ("--world <id> --home"), brings a running world's home window up and stops it. Its update
// and diagnostics half meets it through win32/launcher_hooks.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "launcher/launcher_layout.h"

namespace tx {

// Runs the launcher window on this thread until it is closed; the exit status of the process
// (0). Started from inside a zip archive, it only says to extract the program first.
int run_launcher();

// The launcher's painting (launcher_paint.cpp), on the UI thread.
// Starts what the painter draws with beyond GDI (rounded shapes, icons, pictures); without
// it the window is painted with GDI alone.
void launcher_graphics_start();
// The font of an index (launcher/launcher_layout.h FONTS), null before the fonts exist.
HFONT launcher_font(int index);
// Pixels per DIP.
float launcher_ui_scale();
// The client area of the window painted into the paint context.
void paint_launcher(HWND window);
// An owner-drawn button.
void draw_launcher_button(const DRAWITEMSTRUCT& item);

// One card's texts and colour as the painter needs them, copied out of the rows.
struct CardState {
    std::string_view state_text;  // static text
    std::uint32_t text_color = 0;
};
// The cards' states now; false while the window has no rows.
bool launcher_card_states(CardState (&out)[launcher::CARD_COUNT]);

}  // namespace tx
