// The tray window's portable half: each message the window procedure receives, decoded and
// handed to the shell, with the requests it leaves for the next frame and what comes back for
// the machine; the commands' effects with the settings they rewrite; the borrow that keeps a
// frame out of a command and a command out of a frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/tray_shell.h"
#include "support/settings_file.h"
#include "worlds/shell_rows.h"
#include "worlds/verdel/shell_row.h"

namespace {

constexpr std::uint32_t TASKBAR_CREATED = 0xC123;

tx::ShellState fresh_state() {
    return tx::initial_shell_state(verdel::SHELL, tx::default_settings(verdel::ROW.settings), 6);
}

}  // namespace

// Message -> event -> effect: catches a message decoded to the wrong event (a DPI change that
// only moves the ground, a click's button mixed up, a timer of the system's taken for the
// frame timer, a control's notification run as a menu command), and an event whose request
// does not reach the state.
TEST(TrayShell, MessagesToEventsToEffects) {
    using E = tx::TrayEffect;
    struct Case {
        const char* what;
        std::uint32_t message;
        std::uint64_t wparam;
        std::int64_t lparam;
        tx::TrayInputKind input;
        E effect;
        bool displays = false, work_area = false;
        int play = 0;  // the pending play, 0 none
    };
    const Case cases[] = {
        {"setting change: the work areas, and a scale changed on any monitor", tx::MESSAGE_SETTINGCHANGE, 0x2F, 0,
         tx::TrayInputKind::Event, E::None, true, true},
        {"display change", tx::MESSAGE_DISPLAYCHANGE, 32, 0x03200500, tx::TrayInputKind::Event, E::None, true},
        {"DPI change", tx::MESSAGE_DPICHANGED, 0x00780078, 0, tx::TrayInputKind::Event, E::None, true},
        {"another timer", tx::MESSAGE_TIMER, 7, 0, tx::TrayInputKind::Unhandled, E::None},
        {"left click", tx::MESSAGE_TRAY, 0, tx::MESSAGE_LBUTTONUP, tx::TrayInputKind::Event, E::OpenHome},
        {"right click", tx::MESSAGE_TRAY, 0, tx::MESSAGE_RBUTTONUP, tx::TrayInputKind::Event, E::ShowMenu},
        {"right click, high word set", tx::MESSAGE_TRAY, 0, 0x00010000 | tx::MESSAGE_RBUTTONUP, tx::TrayInputKind::Event,
         E::ShowMenu},
        {"mouse move over the icon", tx::MESSAGE_TRAY, 0, 0x0200, tx::TrayInputKind::Event, E::None},
        {"hotkey 7: dog chases cat", tx::MESSAGE_HOTKEY, 7, 0, tx::TrayInputKind::Event, E::None, false, false, 8},
        {"hotkey 10: surprise me", tx::MESSAGE_HOTKEY, 10, 0x300007, tx::TrayInputKind::Event, E::None, false, false, 7},
        {"hotkey 11: nothing in this world", tx::MESSAGE_HOTKEY, 11, 0, tx::TrayInputKind::Event, E::None},
        {"the system's own hotkey id", tx::MESSAGE_HOTKEY, static_cast<std::uint64_t>(-2), 0, tx::TrayInputKind::Event,
         E::None},
        {"the quick menu", tx::MESSAGE_HOTKEY, 21, 0, tx::TrayInputKind::Event, E::ShowQuickMenu},
        {"quit world", tx::MESSAGE_QUIT_WORLD, 0, 0, tx::TrayInputKind::Event, E::Quit},
        {"close (taskkill, a tool that closes programs)", tx::MESSAGE_CLOSE, 0, 0, tx::TrayInputKind::Event, E::Quit},
        {"may the session end", tx::MESSAGE_QUERYENDSESSION, 0, 0x1, tx::TrayInputKind::Event, E::None},
        {"the session ends", tx::MESSAGE_ENDSESSION, 1, 0x80000000, tx::TrayInputKind::Event, E::EndSession},
        {"the session goes on after all", tx::MESSAGE_ENDSESSION, 0, 0, tx::TrayInputKind::Unhandled, E::None},
        {"another session change", tx::MESSAGE_WTSSESSION_CHANGE, 5, 1, tx::TrayInputKind::Unhandled, E::None},
        {"still playing", tx::MESSAGE_STILL_PLAYING, 0, 0, tx::TrayInputKind::Event, E::StillPlaying},
        {"the taskbar made anew", TASKBAR_CREATED, 0, 0, tx::TrayInputKind::Event, E::RestoreIcon},
        {"a menu command", tx::MESSAGE_COMMAND, 51, 0, tx::TrayInputKind::Command, E::None},
        {"an accelerator", tx::MESSAGE_COMMAND, 0x10033, 0, tx::TrayInputKind::Unhandled, E::None},
        {"a control's notification", tx::MESSAGE_COMMAND, 51, 0x1234, tx::TrayInputKind::Unhandled, E::None},
        {"the launcher's message", tx::MESSAGE_CLOSE_LAUNCHER, 0, 0, tx::TrayInputKind::Unhandled, E::None},
        {"paint", 0x000F, 0, 0, tx::TrayInputKind::Unhandled, E::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tx::ShellState state = fresh_state();
        tx::TrayShell tray(verdel::SHELL);
        tray.attach(&state);
        const tx::TrayInput input = tx::decode_tray_message(c.message, c.wparam, c.lparam, TASKBAR_CREATED);
        ASSERT_EQ(input.kind, c.input);
        E effect = E::None;
        if (input.kind == tx::TrayInputKind::Event) effect = tray.on_event(input.event, tray.context(true, true));
        if (input.kind == tx::TrayInputKind::Command) {
            EXPECT_EQ(input.command, 51u);
        }
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(state.requests.displays_changed, c.displays);
        EXPECT_EQ(state.requests.work_area_changed, c.work_area);
        EXPECT_EQ(state.requests.pending_play.value_or(0), c.play);
    }
    EXPECT_EQ(tx::decode_tray_message(0, 0, 0, 0).kind, tx::TrayInputKind::Unhandled)
        << "no TaskbarCreated number: message 0 is not it";
}

// The session as the system tells it: catches a query to end the session answered FALSE (the
// world would hold up the user's logoff), a lock, a display gone dark or a session that lost
// its screen (its remote client gone, the console switched to another user) forgotten before
// the system says otherwise (every frame would be drawn for nobody) or taken for another, and
// a session moved between the console and a remote client left waiting.
TEST(TrayShell, TheSessionsEndLockDisplayAndConnection) {
    EXPECT_EQ(tx::decode_tray_message(tx::MESSAGE_QUERYENDSESSION, 0, 0, TASKBAR_CREATED).result, 1);
    EXPECT_EQ(tx::decode_tray_message(tx::MESSAGE_CLOSE, 0, 0, TASKBAR_CREATED).result, 0);

    tx::ShellState state = fresh_state();
    tx::TrayShell tray(verdel::SHELL);
    tray.attach(&state);
    const auto change = [](std::uint32_t what) {
        return tx::decode_tray_message(tx::MESSAGE_WTSSESSION_CHANGE, what, 1, 0);
    };
    struct Step {
        const char* what;
        tx::TrayInput input;
        bool locked, screen_off, disconnected;
    };
    const Step steps[] = {
        {"locked", change(tx::SESSION_LOCK), true, false, false},
        {"the display off", tx::decode_display_state(0), true, true, false},
        {"the display dimmed still shows", tx::decode_display_state(2), true, false, false},
        {"off again", tx::decode_display_state(0), true, true, false},
        {"unlocked", change(tx::SESSION_UNLOCK), false, true, false},
        {"the display on", tx::decode_display_state(1), false, false, false},
        // The session taken to a remote client: it leaves the console and shows on the client.
        {"off the console", change(tx::SESSION_CONSOLE_DISCONNECT), false, false, true},
        {"on the remote client", change(tx::SESSION_REMOTE_CONNECT), false, false, false},
        {"the client gone", change(tx::SESSION_REMOTE_DISCONNECT), false, false, true},
        {"locked while nobody is connected", change(tx::SESSION_LOCK), true, false, true},
        {"back on the console", change(tx::SESSION_CONSOLE_CONNECT), true, false, false},
        {"and unlocked there", change(tx::SESSION_UNLOCK), false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(s.input.kind, tx::TrayInputKind::Event);
        EXPECT_EQ(tray.on_event(s.input.event, tray.context(true, true)), tx::TrayEffect::None);
        EXPECT_EQ(state.session.locked, s.locked);
        EXPECT_EQ(state.session.screen_off, s.screen_off);
        EXPECT_EQ(state.session.disconnected, s.disconnected);
        EXPECT_EQ(state.session.hidden(), s.locked || s.screen_off || s.disconnected);
    }
    // The other session changes (a logon, a logoff, remote control) say nothing of who sees it.
    for (const std::uint32_t other : {0x5u, 0x6u, 0x9u, 0xAu, 0xBu, 0xCu})
        EXPECT_EQ(change(other).kind, tx::TrayInputKind::Unhandled) << other;
}

// The session's end runs the exit frame before the system's message returns: catches an end
// that only asks for it (the process is ended before the next frame), and one that leaves the
// worlds' files unwritten when a frame, the exit frame or a command was under way (the
// system's message came in the middle of one): then every file is written as it stands.
TEST(TrayShell, TheSessionsEndRunsTheExitFrameOrWritesTheFilesAtOnce) {
    tx::ShellState state = fresh_state();
    tx::TrayShell tray(verdel::SHELL);
    tray.attach(&state);
    EXPECT_EQ(tray.end_session_frame(), tx::SessionEnd::Nothing) << "no loop";
    bool quit = false, ended = false, inside = false;
    int saves = 0;
    std::optional<tx::SessionEnd> inside_end;
    tray.set_loop({[&] {
                       if (inside) {
                           inside = false;
                           inside_end = tray.end_session_frame();
                       }
                       ended = ended || quit;
                       return 0.0;
                   },
                   [&] { quit = true; }, [&] { return ended; }, {}, [&] { ++saves; }});
    inside = true;
    tray.run_frame();
    EXPECT_EQ(inside_end, tx::SessionEnd::FilesSaved) << "inside a frame";
    EXPECT_EQ(saves, 1);
    // The message loop's own frame is under way (the exit frame waiting on the desktop for
    // the user's wallpaper): the loop runs no frame inside it.
    tray.set_loop({[] { return 0.0; }, [&] { quit = true; }, [&] { return ended; }, {}, [&] { ++saves; }});
    EXPECT_EQ(tray.end_session_frame(), tx::SessionEnd::FilesSaved);
    EXPECT_EQ(saves, 2);

    tray.set_loop({[&] {
                       ended = ended || quit;
                       return 0.0;
                   },
                   [&] { quit = true; }, [&] { return ended; }, {}, [&] { ++saves; }});
    EXPECT_TRUE(tray.shut_down_loop());
    EXPECT_FALSE(ended) << "the shut-down alone only asks for the exit frame";
    EXPECT_EQ(tray.end_session_frame(), tx::SessionEnd::ExitFrame);
    EXPECT_TRUE(ended);
    EXPECT_EQ(saves, 2) << "the exit frame wrote them";
}

// The frame timer runs one frame through the loop's function, none without a loop and none
// inside a command or another frame; catches a frame run inside a frame (a modal loop in a
// frame) or a command applied to a state a frame is using.
TEST(TrayShell, TheBorrowKeepsFramesAndCommandsApart) {
    tx::ShellState state = fresh_state();
    tx::TrayShell tray(verdel::SHELL);
    tray.attach(&state);
    const tx::TrayEvent timer{tx::TrayEventKind::FrameTimer};
    EXPECT_FALSE(tray.run_frame()) << "no loop yet";
    EXPECT_EQ(tray.on_event(timer, tray.context(true, false)), tx::TrayEffect::None);

    int frames = 0, nested_frames = 0;
    tx::CommandEffect inside;
    bool inputs_inside = true;
    tray.set_loop({[&] {
                       ++frames;
                       nested_frames += tray.run_frame() ? 1 : 0;
                       inside = tray.on_command(51);
                       inputs_inside = tray.menu_inputs(false, false).has_value();
                       return 0.016;
                   },
                   [] {}, {}, {}, {}});
    EXPECT_EQ(tray.on_event(timer, tray.context(true, false)), tx::TrayEffect::None);
    EXPECT_EQ(frames, 1) << "the frame timer runs a frame, also while the world waits for Start";
    EXPECT_EQ(nested_frames, 0) << "a frame that finds the state borrowed is skipped";
    EXPECT_EQ(inside.kind, tx::CommandKind::None) << "no command inside a frame";
    EXPECT_FALSE(inside.save);
    EXPECT_FALSE(inputs_inside);
    EXPECT_EQ(state.settings[verdel::Setting::Weather], 0);
    EXPECT_FALSE(tray.busy());

    const tx::CommandEffect after = tray.on_command(51);
    EXPECT_EQ(after.kind, tx::CommandKind::Set);
    EXPECT_EQ(state.settings[verdel::Setting::Weather], 1);
    EXPECT_TRUE(tray.menu_inputs(false, false).has_value());

    tray.set_loop({});
    EXPECT_FALSE(tray.run_frame()) << "the loop is gone";
    EXPECT_FALSE(tray.shut_down_loop());
}

// A command's effect: the machine's part and the settings the file is rewritten with, taken
// under the borrow. Catches a file written with the values from before the change, a play or
// a service switch that rewrites the file, and Mow or Quit that do not.
TEST(TrayShell, CommandsAndTheSettingsTheyWrite) {
    struct Case {
        std::uint32_t id;
        tx::CommandKind kind;
        bool save;
        const char* file;  // the text written, when saved
    };
    const char* DEFAULTS = "speed=natural\nfocus=1\npaused=0\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n";
    const Case cases[] = {
        {51, tx::CommandKind::Set, true,
         "speed=natural\nfocus=1\npaused=0\npet=3\nwildlife=1\nweather=1\nevents=1\ntime=0\nreact=1\nautoplay=1\n"},
        {22, tx::CommandKind::Set, true,
         "speed=demo\nfocus=1\npaused=0\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n"},
        {20, tx::CommandKind::Set, true, DEFAULTS},
        {10, tx::CommandKind::Flip, true,
         "speed=natural\nfocus=0\npaused=0\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n"},
        {11, tx::CommandKind::Flip, true,
         "speed=natural\nfocus=1\npaused=1\npet=3\nwildlife=1\nweather=0\nevents=1\ntime=0\nreact=1\nautoplay=1\n"},
        {12, tx::CommandKind::WorldAction, true, DEFAULTS},
        {13, tx::CommandKind::Quit, true, DEFAULTS},
        {110, tx::CommandKind::Play, false, ""},
        {900, tx::CommandKind::OpenHome, false, ""},
        {901, tx::CommandKind::Autostart, false, ""},
        {903, tx::CommandKind::Wallpaper, false, ""},
        {0, tx::CommandKind::None, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tx::ShellState state = fresh_state();
        tx::TrayShell tray(verdel::SHELL);
        EXPECT_EQ(tray.on_command(c.id).kind, tx::CommandKind::None) << "nothing before the state is attached";
        tray.attach(&state);
        const tx::CommandEffect effect = tray.on_command(c.id);
        EXPECT_EQ(effect.kind, c.kind);
        ASSERT_EQ(effect.save.has_value(), c.save);
        if (c.save) {
            EXPECT_EQ(tx::compose_settings_text(*effect.save, verdel::ROW.settings), c.file);
        }
    }
}
