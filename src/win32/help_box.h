// The help box ("TesselluxHelp"): a small modal, frameless, topmost popup in the home
// window's dark style that explains something in a few sentences: the world's icon, a bold
// title, a wrapped body and an accent-coloured "Got it" button. Centred on the home window
// when that is visible (which it disables meanwhile), else on the work area of the monitor
// under the pointer. Its own message loop serves the rest of the thread while it is up.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "shell/shell_row.h"

namespace tx {

// Shows the box and returns when it is closed (the button, Enter, Escape, Space or
// WM_CLOSE). A WM_QUIT that arrives meanwhile closes the box and is posted again for the
// caller's loop. Callers that want their frames to go on run their frame timer around it.
void show_help_box(std::uint16_t icon_id, std::string_view title, std::string_view body, Rgb accent);

}  // namespace tx
