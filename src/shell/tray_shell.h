// The tray window's portable half. The Win32 window procedure hands each message to
// decode_tray_message and the result to TrayShell, and carries out only what comes back for
// the machine (a menu to show, the home window, the balloon, quitting, the settings file);
// what the shell itself decides (the requests for the next frame, a command's change of the
// settings, a frame run from the modal timer) happens here.
//
// The shell's state is reached through the one pointer attached at start, borrowed by one
// caller at a time: a command is turned into its effect under a short borrow and the effect
// is carried out after it (a modal box or menu may run frames meanwhile), and a frame that
// finds the state borrowed is skipped, never run inside a command. The requests of the
// system's messages are single flags that the next frame takes; they are written even while
// a frame runs (a message the system sends in the middle of one), as the frame copied what it
// uses at its start.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/start_host.h"
#include "shell/commands.h"
#include "shell/menu_model.h"
#include "shell/shell_row.h"
#include "shell/shell_state.h"
#include "shell/tray_events.h"

namespace tx {

// The messages the tray window reads, by the system's own numbers, so that the decoding is
// decided off Windows too.
inline constexpr std::uint32_t MESSAGE_CLOSE = 0x0010;
inline constexpr std::uint32_t MESSAGE_QUERYENDSESSION = 0x0011;
inline constexpr std::uint32_t MESSAGE_ENDSESSION = 0x0016;
inline constexpr std::uint32_t MESSAGE_SETTINGCHANGE = 0x001A;
inline constexpr std::uint32_t MESSAGE_DISPLAYCHANGE = 0x007E;
inline constexpr std::uint32_t MESSAGE_COMMAND = 0x0111;
inline constexpr std::uint32_t MESSAGE_TIMER = 0x0113;
inline constexpr std::uint32_t MESSAGE_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t MESSAGE_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t MESSAGE_DPICHANGED = 0x02E0;
inline constexpr std::uint32_t MESSAGE_HOTKEY = 0x0312;
inline constexpr std::uint32_t MESSAGE_WTSSESSION_CHANGE = 0x02B1;
// Its wParam: the session connected to the console or lost it, connected to a remote client or
// lost it, was locked and unlocked.
inline constexpr std::uint32_t SESSION_CONSOLE_CONNECT = 0x1;
inline constexpr std::uint32_t SESSION_CONSOLE_DISCONNECT = 0x2;
inline constexpr std::uint32_t SESSION_REMOTE_CONNECT = 0x3;
inline constexpr std::uint32_t SESSION_REMOTE_DISCONNECT = 0x4;
inline constexpr std::uint32_t SESSION_LOCK = 0x7;
inline constexpr std::uint32_t SESSION_UNLOCK = 0x8;
// The program's own, posted between its processes without payload (lParam of MESSAGE_TRAY:
// the icon's mouse message).
inline constexpr std::uint32_t MESSAGE_TRAY = 0x8000 + 1;
inline constexpr std::uint32_t MESSAGE_QUIT_WORLD = 0x8000 + 77;
inline constexpr std::uint32_t MESSAGE_STILL_PLAYING = 0x8000 + 78;
inline constexpr std::uint32_t MESSAGE_CLOSE_LAUNCHER = 0x8000 + 79;

// The 16 ms timer on the tray window that runs frames while a modal loop blocks the message
// loop.
inline constexpr std::uint64_t FRAME_TIMER_ID = 31249;
inline constexpr std::uint32_t FRAME_TIMER_MS = 16;

enum class TrayInputKind : std::uint8_t {
    Unhandled,  // the system's default handling
    Event,      // `event`
    Command,    // a menu command `command` (WM_COMMAND from a menu: the high word 0, no control)
};
struct TrayInput {
    TrayInputKind kind = TrayInputKind::Unhandled;
    TrayEvent event{};
    std::uint32_t command = 0;
    std::int64_t result = 0;  // what the procedure returns for a handled message
};

// One message of the tray window. `taskbar_created` is the number the system gave the
// "TaskbarCreated" message (0: none).
TrayInput decode_tray_message(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam,
                              std::uint32_t taskbar_created);

// The session's display state as a power-setting notification gives it (0 off, 1 on, 2
// dimmed, which still shows).
TrayInput decode_display_state(std::uint32_t state);

// What the machine carries out after an event.
enum class TrayEffect : std::uint8_t {
    None,
    OpenHome,
    ShowMenu,
    ShowQuickMenu,
    Quit,          // the services shut down (shut_down_loop among them), then the quit message
    EndSession,    // the same, and the exit frame run (end_session_frame) before the message
                   // returns
    StillPlaying,  // the balloon
    RestoreIcon,   // the tray icon added again
};

// What the session's end could do before its message returns.
enum class SessionEnd : std::uint8_t {
    ExitFrame,   // the exit frame has run
    FilesSaved,  // something was under way: every world's file was written, nothing else
    Nothing,     // no frame loop (the start-up has not made it) or none that saves: nothing written
};

// What the machine carries out after a command, once the borrow has ended: the kind's work
// (the home window, autostart switched, the matching wallpaper switched, the help box
// `value`, quitting), then the settings file rewritten with `save` when there is one.
struct CommandEffect {
    CommandKind kind = CommandKind::None;
    std::uint8_t value = 0;
    std::optional<SettingValues> save;
};

class TrayShell {
public:
    explicit TrayShell(const ShellRow& row) : row_(row) {}
    TrayShell(const TrayShell&) = delete;
    TrayShell& operator=(const TrayShell&) = delete;

    const ShellRow& row() const { return row_; }
    // The state, once the start-up has made it (null: none yet, every event and command does
    // nothing of the shell's).
    void attach(ShellState* state) { state_ = state; }
    // The frame loop's controls while it exists (empty: gone).
    void set_loop(LoopControls controls) { loop_ = std::move(controls); }
    bool has_loop() const { return static_cast<bool>(loop_); }
    // Where presses would take something now (the probe of the desktop test build); none
    // without a loop.
    void press_targets(std::vector<PointI>& out) const {
        out.clear();
        if (loop_.press_targets) loop_.press_targets(out);
    }
    bool busy() const { return busy_; }

    // The context of an event: the home window's, and the mode in force by the last scan.
    TrayContext context(bool home_exists, bool started) const;

    // An event: its requests written, a frame run for the frame timer; the machine's part back.
    TrayEffect on_event(const TrayEvent& event, const TrayContext& context);

    // A command, under a short borrow; nothing while the state is borrowed or not attached.
    CommandEffect on_command(std::uint32_t id);

    // One frame unless the state is borrowed or there is no loop; whether it ran.
    bool run_frame();

    // The loop's part of the shut-down (its hotkeys, the pointer, the hook, the exit frame);
    // false when there is no loop to do it.
    bool shut_down_loop();

    // After shut_down_loop, at the session's end: the exit frame (the world's files, the
    // matching wallpaper's decision) now, as the process may be ended once the system's
    // message returns. While a frame, the exit frame or a command is under way (the system's
    // message came in the middle of one) every world's file is written as the worlds stand.
    SessionEnd end_session_frame();

    // What the menu shows, read under a borrow; none while the state is borrowed or not
    // attached.
    std::optional<MenuInputs> menu_inputs(bool wallpaper_on, bool autostart_on) const;

private:
    struct Borrow {
        bool& busy;
        explicit Borrow(bool& b) : busy(b) { busy = true; }
        ~Borrow() { busy = false; }
    };

    const ShellRow& row_;
    ShellState* state_ = nullptr;
    LoopControls loop_;
    bool busy_ = false;
};

}  // namespace tx
