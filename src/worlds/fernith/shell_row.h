// The Fernith world's shell data (so far its play hotkeys).
#pragma once

#include "shell/shell_row.h"
#include "worlds/fernith/row.h"

namespace fernith {

// Ctrl+Alt+Shift+1..0, F1 and F2 start the twelve plays in the order of the "Play" submenu.
inline constexpr tx::HotkeyRow HOTKEYS[] = {{1, 1}, {2, 2}, {3, 4}, {4, 6},  {5, 5},   {6, 10},
                                            {7, 7}, {8, 8}, {9, 9}, {10, 3}, {11, 12}, {12, 11}};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.hotkeys = HOTKEYS;
    return row;
}();

}  // namespace fernith
