/*
 * Decodes the tray window's raw messages into events and commands, and applies their portable part
 * to the shell's state. An event goes through tray_action and either sets a flag, runs a frame or
 * comes back as an effect for the caller. Commands and frames share busy_, a plain bool that stops
 * re-entry on one thread and gives no protection between threads. At the session's end
 * shut_down_loop must come before end_session_frame, which then tries to run the exit frame.
 */
#include "shell/tray_shell.h"

namespace tx {

TrayInput decode_tray_message(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam,
                              std::uint32_t taskbar_created) {
    const auto event = [](TrayEventKind kind, int hotkey = 0) {
        return TrayInput{TrayInputKind::Event, TrayEvent{kind, hotkey}, 0};
    };
    // The system hands out this number at run time, so it cannot be a case label. The test for 0
    // keeps message 0 from reading as a new taskbar when no number was given.
    if (taskbar_created != 0 && message == taskbar_created) return event(TrayEventKind::IconsLost);
    switch (message) {
        case MESSAGE_CLOSE: return event(TrayEventKind::Close);
        case MESSAGE_QUERYENDSESSION: {
            TrayInput query = event(TrayEventKind::QueryEndSession);
            query.result = 1;  // the world never holds the session up: it saves as it ends
            return query;
        }
        case MESSAGE_ENDSESSION:
            // FALSE: another program refused, and the session goes on.
            return wparam != 0 ? event(TrayEventKind::EndSession) : TrayInput{};
        case MESSAGE_WTSSESSION_CHANGE: {
            TrayInput change;
            switch (wparam) {
                case SESSION_LOCK:
                case SESSION_UNLOCK:
                    change = event(TrayEventKind::Locked);
                    change.event.on = wparam == SESSION_LOCK;
                    return change;
                // A session shows on one screen at a time, the console's or a remote client's:
                // it moves from one to the other as a disconnect followed by a connect.
                case SESSION_CONSOLE_CONNECT:
                case SESSION_CONSOLE_DISCONNECT:
                case SESSION_REMOTE_CONNECT:
                case SESSION_REMOTE_DISCONNECT:
                    change = event(TrayEventKind::Disconnected);
                    // A move from the console to a remote client therefore gives `on` true for
                    // code 2, then false for code 3.
                    change.event.on = wparam == SESSION_CONSOLE_DISCONNECT || wparam == SESSION_REMOTE_DISCONNECT;
                    return change;
                default: return {};
            }
        }
        case MESSAGE_SETTINGCHANGE: return event(TrayEventKind::SettingChange);
        case MESSAGE_DISPLAYCHANGE:
        case MESSAGE_DPICHANGED: return event(TrayEventKind::DisplayChange);
        // Other timer ids stay unhandled and go to the system's default handling.
        case MESSAGE_TIMER: return wparam == FRAME_TIMER_ID ? event(TrayEventKind::FrameTimer) : TrayInput{};
        // A negative id arrives as a very large unsigned wparam, fails the bound and becomes 0,
        // which is neither a play nor the quick menu. The bound also guarantees that the cast to
        // int fits.
        case MESSAGE_HOTKEY:
            // The system's own hotkey ids are negative; only 1..21 are the world's.
            return event(TrayEventKind::Hotkey, wparam <= 0xBFFF ? static_cast<int>(wparam) : 0);
        case MESSAGE_TRAY:
            // Only the low 16 bits are compared as the mouse message, so whatever the upper bits
            // hold does not matter.
            switch (static_cast<std::uint32_t>(lparam) & 0xFFFFu) {
                case MESSAGE_LBUTTONUP: return event(TrayEventKind::LeftClick);
                case MESSAGE_RBUTTONUP: return event(TrayEventKind::RightClick);
                default: return event(TrayEventKind::OtherClick);
            }
        case MESSAGE_QUIT_WORLD: return event(TrayEventKind::QuitWorld);
        case MESSAGE_STILL_PLAYING: return event(TrayEventKind::StillPlaying);
        // The shift binds before the mask, so the test reads the high word: wparam 0x00010005
        // carries notification code 1 and is left to the system, while 0x00000005 with lparam 0 is
        // command 5.
        case MESSAGE_COMMAND:
            // A menu's command: no notification code, no control window.
            if ((wparam >> 16 & 0xFFFFu) != 0 || lparam != 0) return {};
            return TrayInput{TrayInputKind::Command, {}, static_cast<std::uint32_t>(wparam & 0xFFFFu)};
        default: return {};
    }
}

TrayInput decode_display_state(std::uint32_t state) {
    // The last 1 is the result that the window procedure returns. State 2, dimmed, leaves `on`
    // false just as state 1 does.
    TrayInput input{TrayInputKind::Event, TrayEvent{TrayEventKind::ScreenOff}, 0, 1};
    input.event.on = state == 0;
    return input;
}

TrayContext TrayShell::context(bool home_exists, bool started) const {
    // Before a state is attached there is no scan to read a mode from, so mode 0 stands in.
    return {home_exists, started, state_ != nullptr ? mode_in_force(row_, state_->status) : std::uint8_t{0}};
}

TrayEffect TrayShell::on_event(const TrayEvent& event, const TrayContext& context) {
    const TrayAction action = tray_action(row_, event, context);
    switch (action.kind) {
        case TrayActionKind::Nothing: return TrayEffect::None;
        case TrayActionKind::OpenHome: return TrayEffect::OpenHome;
        case TrayActionKind::ShowMenu: return TrayEffect::ShowMenu;
        case TrayActionKind::ShowQuickMenu: return TrayEffect::ShowQuickMenu;
        case TrayActionKind::QueuePlay:
            // There is one slot, not a queue: a second play before the next frame replaces the
            // first.
            if (state_ != nullptr) state_->requests.pending_play = action.play;
            return TrayEffect::None;
        // The answer is dropped on purpose of the timer: a tick that finds the state borrowed is
        // skipped, and a later tick tries again.
        case TrayActionKind::RunFrame: run_frame(); return TrayEffect::None;
        case TrayActionKind::DisplaysChanged:
            if (state_ != nullptr) state_->requests.displays_changed = true;
            return TrayEffect::None;
        case TrayActionKind::SettingChanged:
            // Both flags are set by the one chained assignment, so the next frame follows the work
            // area and checks the monitors too.
            if (state_ != nullptr) state_->requests.work_area_changed = state_->requests.displays_changed = true;
            return TrayEffect::None;
        case TrayActionKind::Quit: return TrayEffect::Quit;
        case TrayActionKind::EndSession: return TrayEffect::EndSession;
        case TrayActionKind::Locked:
            // Unlike the requests above, the session's flags hold a condition: each keeps its
            // value until the opposite event arrives.
            if (state_ != nullptr) state_->session.locked = action.on;
            return TrayEffect::None;
        case TrayActionKind::ScreenOff:
            if (state_ != nullptr) state_->session.screen_off = action.on;
            return TrayEffect::None;
        case TrayActionKind::Disconnected:
            if (state_ != nullptr) state_->session.disconnected = action.on;
            return TrayEffect::None;
        case TrayActionKind::StillPlaying: return TrayEffect::StillPlaying;
        case TrayActionKind::RestoreIcon: return TrayEffect::RestoreIcon;
    }
    return TrayEffect::None;
}

CommandEffect TrayShell::on_command(std::uint32_t id) {
    if (state_ == nullptr || busy_) return {};
    // The borrow must be taken only after busy_ was found false: its destructor clears the flag
    // unconditionally, so a nested one would release the outer borrow early.
    const Borrow borrow(busy_);
    const CommandOutcome outcome = run_command(row_, *state_, id);
    CommandEffect effect{outcome.kind, outcome.value, std::nullopt};
    // A copy, taken while the state is still borrowed: the caller writes the file after the borrow
    // has ended, when a frame may already have changed the settings.
    if (outcome.writes) effect.save = state_->settings;
    return effect;
}

bool TrayShell::run_frame() {
    // A frame or command can let messages through, and a timer tick among them lands here again;
    // busy_ turns that inner call away.
    if (!loop_.frame || busy_) return false;
    const Borrow borrow(busy_);
    // The function may end the loop (the exit frame): keep it alive through the call.
    const std::function<double()> frame = loop_.frame;
    frame();
    return true;
}

SessionEnd TrayShell::end_session_frame() {
    if (!loop_) return SessionEnd::Nothing;
    // The result is not needed: a skipped frame and a frame that did not end the loop both leave
    // ended() false and fall through to saving the files.
    run_frame();
    if (loop_.ended && loop_.ended()) return SessionEnd::ExitFrame;
    // Keep the function alive through the call, as a frame's.
    const std::function<void()> save = loop_.save_files;
    if (!save) return SessionEnd::Nothing;
    // Called without looking at busy_, since this path is also for a frame or command that is
    // still under way.
    save();
    return SessionEnd::FilesSaved;
}

bool TrayShell::shut_down_loop() {
    if (!loop_.shut_down) return false;
    // A copy again, so that the function outlives a set_loop made during the call. busy_ is not
    // asked, so the shut-down goes ahead even in the middle of a frame.
    const std::function<void()> shut_down = loop_.shut_down;
    shut_down();
    return true;
}

std::optional<MenuInputs> TrayShell::menu_inputs(bool wallpaper_on, bool autostart_on) const {
    // Tests busy_ without setting it, as the call only builds the inputs and returns.
    if (state_ == nullptr || busy_) return std::nullopt;
    return MenuInputs{state_->settings, state_->status, wallpaper_on, autostart_on};
}

}  // namespace tx
