// The home window ("QuenraHome"): the world's introduction with its picture, name, tagline
// and accent colour, the Plays and Settings pages built from the tray menu (a click runs the
// same command id as the menu would), the show-at-launch switch that writes the home marker,
// and Start, which starts the world when its toast ends. The context is the world process's
// (the UI thread's): made afresh by the start-up, read by the frame loop (whether the world
// has started) and by the tray window. The page's layout is shell/home_layout.h; this file
// paints it and turns the window's messages into its actions.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/home_model.h"
#include "shell/menu_model.h"
#include "shell/shell_row.h"

namespace tx {

inline constexpr UINT_PTR HOME_TIMER_ID = 20241;  // on the home window, 16 ms, the toast's steps
inline constexpr UINT HOME_TIMER_MS = 16;
inline constexpr COLORREF HOME_CAPTION = 0x201E1E;  // the page background (30, 30, 32)

struct HomeContext {
    // Set by the start-up.
    bool started = false;         // the world runs: the start gate the frame loop waits on
    bool show_at_launch = false;  // the window opens when the world process starts
    HWND owner = nullptr;         // the tray window
    const ShellRow* row = nullptr;  // the world's intro, icon and hotkeys
    std::function<Menu()> build_menu;                // the tray menu as it stands now
    std::function<void(std::uint32_t)> run_command;  // as the tray menu runs an item's id
    std::function<void(bool)> modal_timer;           // the frame timer on or off
    std::function<std::uint8_t()> mode;              // the world's mode in force (the hotkeys' labels)

    // The window's own.
    HWND window = nullptr;  // made on first use, then only hidden and shown
    Menu menu;              // the tray menu the page was built from
    HomePage page_model;
    std::vector<HitRect> hit_rects;  // of the last paint
    std::optional<Toast> toast;
    std::int32_t scroll = 0;      // pixels, 0..max_scroll
    std::int32_t max_scroll = 0;  // recomputed by every paint
    float scale = 1.0f;           // the window's DIP factor
    bool ready_toast_shown = false;
    std::uint8_t page = 1;        // 0 Plays, 1 Settings
    bool busy = false;            // borrowed: an operation re-entered from a callback does nothing
};

// Shows the home window of the context (made the first time), in front; false when no home
// window can be made. The start-up then lets the world start at once.
bool show_home_window(HomeContext& context);

// The home window when it is visible (the help box centres on it and disables it meanwhile).
HWND visible_home_window();

}  // namespace tx
