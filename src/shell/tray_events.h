// What the tray window does with what reaches it: the icon's clicks, the hotkeys, the frame
// timer, the other processes' messages and the system's display and setting changes. The
// Win32 window procedure turns its messages into TrayEvents and carries out the action.
#pragma once

#include <cstdint>

#include "shell/shell_row.h"

namespace tx {

enum class TrayEventKind : std::uint8_t {
    LeftClick,      // the icon, button released
    RightClick,
    OtherClick,     // any other notification of the icon
    Hotkey,         // `hotkey`: 1..20 the plays, 21 the quick menu
    FrameTimer,     // the 16 ms timer that keeps frames running in modal loops
    DisplayChange,  // the displays or their scaling changed
    SettingChange,  // a system setting changed (the work area among them)
    QuitWorld,      // another process asks the world to quit
    StillPlaying,   // another process asks for the "still playing" balloon
    IconsLost,      // the taskbar was made anew (its process restarted): every icon is gone
    Close,          // the window is asked to close (a program that closes the app)
    QueryEndSession,  // the session may end: the system asks whether it may
    EndSession,     // the session ends now (logoff, shutdown, an update's restart)
    Locked,         // `on`: the session was locked; off: unlocked
    ScreenOff,      // `on`: the session's display went off; off: it is on again
    Disconnected,   // `on`: the session lost its screen (remote or console); off: connected again
};
struct TrayEvent {
    TrayEventKind kind = TrayEventKind::OtherClick;
    int hotkey = 0;
    bool on = false;  // Locked, ScreenOff and Disconnected
};

// What the shell knows when the event arrives.
struct TrayContext {
    bool home_exists = false;  // the home window's context exists
    bool started = false;      // the world runs
    std::uint8_t mode = 0;     // the mode in force
};

enum class TrayActionKind : std::uint8_t {
    Nothing,
    OpenHome,
    ShowMenu,         // the tray menu at the cursor
    ShowQuickMenu,    // the quick Play menu at the cursor
    QueuePlay,        // `play` becomes the pending play, replacing one not yet taken
    RunFrame,         // one frame, when the frame is not already running
    DisplaysChanged,  // the request of that name
    SettingChanged,   // the work areas followed, and the monitors checked: a scale may have
                      // changed on a monitor whose windows are not the shell's
    Quit,             // the services shut down, then the quit message
    EndSession,       // the Quit path carried out before the system's message returns: after
                      // it the process may be ended at any moment
    StillPlaying,     // the balloon
    RestoreIcon,      // the tray icon added again
    Locked,           // the session's lock is `on` or off
    ScreenOff,        // the display is off (`on`) or on
    Disconnected,     // the session is disconnected (`on`) or connected
};
struct TrayAction {
    TrayActionKind kind = TrayActionKind::Nothing;
    std::uint8_t play = 0;
    bool on = false;
};

TrayAction tray_action(const ShellRow& row, const TrayEvent& event, const TrayContext& context);

}  // namespace tx
