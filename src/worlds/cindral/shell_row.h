// The Cindral world's shell data (so far its play hotkeys).
#pragma once

#include "shell/shell_row.h"
#include "worlds/cindral/row.h"

namespace cindral {

// Fifteen play keys over the digits and F1..F5; play 11 has none.
inline constexpr tx::HotkeyRow HOTKEYS[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},
                                            {6, 6},   {7, 16},  {8, 12},  {9, 13},  {10, 15},
                                            {11, 14}, {12, 8},  {13, 9},  {14, 10}, {15, 7}};

inline constexpr tx::ShellRow SHELL = [] {
    tx::ShellRow row;
    row.world = &ROW;
    row.hotkeys = HOTKEYS;
    return row;
}();

}  // namespace cindral
