// The home window's context, one per world process (the UI thread's): made afresh by the
// start-up, read by the frame loop (whether the world has started) and by the tray window,
// and holding what the window needs of the shell: the tray menu its page is built from, the
// command of a clicked item, the frame timer for its modal loops and the plays' hotkeys.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "shell/menu_model.h"
#include "shell/shell_row.h"

namespace tx {

struct HomeContext {
    bool started = false;         // the world runs: the start gate the frame loop waits on
    bool show_at_launch = false;  // the window opens when the world process starts
    HWND owner = nullptr;         // the tray window
    std::uint32_t play_id_base = 100;
    const WorldIntro* intro = nullptr;
    float scale = 1.0f;
    std::function<Menu()> build_menu;                          // the tray menu as it stands now
    std::function<void(std::uint32_t)> run_command;            // as the tray menu runs an item's id
    std::function<void(bool)> modal_timer;                     // the frame timer on or off
    std::function<std::string(std::uint8_t)> hotkey_label;     // a play's hotkey, empty when none
};

// Shows the home window of the context (made the first time), in front; false when no home
// window can be shown. The start-up then lets the world start at once.
bool show_home_window(HomeContext& context);

}  // namespace tx
