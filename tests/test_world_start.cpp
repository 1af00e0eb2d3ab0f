// A world process's start-up and message loop over a recording stand-in for the Windows steps
// and the simulated desktop: the order of the steps, the start gate's cases, the second copy,
// the failures with their error box, and the whole process from start to Quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/world_process.h"
#include "shell/start_gate.h"
#include "shell/world_start.h"
#include "sim/overlays.h"
#include "sim/shell_host.h"
#include "sim_helpers.h"
#include "support/files.h"
#include "test_helpers.h"
#include "worlds/shell_rows.h"
#include "worlds/verdel/world.h"

namespace {

using simtest::parse;

// The Windows steps as a list of names; `fail` names the step that fails.
struct FakeStart final : tx::StartHost {
    explicit FakeStart(sim::SimDesktop& d) : desktop(d) {}
    sim::SimDesktop& desktop;
    std::vector<std::string> steps;
    std::string fail;
    bool claim = true;
    bool started = false;  // the home context's
    std::string error_title, error_text;
    double quit_message_at = 1e9;  // the quit message arrives at this time of the run
    bool has_frame = false;
    int frame_changes = 0;

    bool step(const std::string& name, std::string& failure) {
        steps.push_back(name);
        if (fail != name) return true;
        failure = name + " failed";
        return false;
    }
    void make_dpi_aware() override { steps.push_back("dpi"); }
    bool register_classes(std::string& failure) override { return step("classes", failure); }
    bool claim_single_world() override {
        steps.push_back("claim");
        return claim;
    }
    void wallpaper_startup() override { steps.push_back("wallpaper"); }
    bool create_gpu(std::string& failure) override { return step("gpu", failure); }
    bool create_tray_window(std::string& failure) override { return step("tray", failure); }
    std::uint64_t tray_window() override { return 0x7777; }
    void add_tray_icon() override { steps.push_back("icon"); }
    void remove_tray_icon() override { steps.push_back("no icon"); }
    void reset_home_context(bool s, bool show) override {
        started = s;
        steps.push_back(std::string("home context ") + (s ? "started" : "waiting") + (show ? " show" : ""));
    }
    void open_home_window() override { steps.push_back("home window"); }
    void show_start_error(std::string_view title, std::string_view text) override {
        steps.push_back("error box");
        error_title = title;
        error_text = text;
    }
    void init_com() override { steps.push_back("com"); }
    double shut_down_at = 1e9;     // another process's quit request reaches the tray window
    bool dispatch_messages() override {
        // The tray window shuts the services down; the quit message follows it.
        if (desktop.now() >= shut_down_at && loop) {
            shut_down_at = 1e9;
            loop.shut_down();
            quit_message_at = desktop.now();
            return true;
        }
        return desktop.now() < quit_message_at;
    }
    void wait(double seconds) override { desktop.advance_to(desktop.now() + std::max(seconds, 0.001)); }
    void frame_loop_ready(tx::LoopControls controls) override {
        has_frame = static_cast<bool>(controls);
        loop = controls;
        ++frame_changes;
    }
    tx::LoopControls loop;
};

// The shell's services with the home context of the fake: started there, or by the scenario's
// `start` line (the user's click on Start).
struct FakeShell final : tx::ShellHost {
    FakeShell(const FakeStart& s, const sim::SimDesktop& d) : start(s), desktop(d) {}
    const FakeStart& start;
    const sim::SimDesktop& desktop;
    int closes = 0, wallpaper_exits = 0;
    // What else happens while the matching wallpaper works (the system's messages it lets in).
    std::function<void()> during_tick, during_exit;
    bool home_started() override { return start.started || desktop.started(); }
    void close_other_worlds(std::string_view) override { ++closes; }
    void beep() override {}
    tx::ShownWallpaper wallpaper_tick(float, float) override {
        if (during_tick) during_tick();
        return {};
    }
    void wallpaper_on_exit() override {
        ++wallpaper_exits;
        if (during_exit) during_exit();
    }
    void display_failure(std::string_view why, bool tell_user) override {
        failures.push_back(std::string(why) + (tell_user ? " (told)" : ""));
    }
    std::vector<std::string> failures;  // each change, in order
};

// A world process of verdel on the simulated desktop, with %APPDATA% in a folder of its own.
struct Process {
    explicit Process(const std::string& scenario = "")
        : appdata("APPDATA", data.path().string()), desktop(parse(scenario)), host(desktop), input(desktop, channel),
          clock(desktop), start(desktop), shell(start, desktop) {}
    txtest::TempFolder data;
    txtest::ScopedEnv appdata;
    sim::SimDesktop desktop;
    sim::SimOverlayHost host;
    tx::PointerChannel channel;
    sim::SimInput input;
    sim::SimClock clock;
    FakeStart start;
    FakeShell shell;
    tx::ShellState state;

    tx::ShellMachine machine() { return {clock, desktop, host, input, channel, shell}; }
    tx::StartedWorld<verdel::World> start_world(std::vector<std::string> args = {"tessellux.exe"}) {
        desktop.attach_shell(&state, &verdel::SHELL);
        return tx::start_world<verdel::World>(verdel::SHELL, start, machine(), state, args);
    }
};

const std::vector<std::string> BEFORE_THE_GATE = {"dpi", "classes", "claim", "wallpaper", "gpu", "tray", "icon"};

std::vector<std::string> then(std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
}

}  // namespace

// Catches a start-up out of its order, a start gate that opens the home window when it should
// not (or not when it should), a world that starts before the Start, and one that waits for
// it when it counts as started already.
TEST(WorldStart, TheStartGateCases) {
    struct Case {
        const char* what;
        bool marker;                   // the home marker says start
        std::vector<std::string> args;
        std::vector<std::string> steps;
        bool displays_at_once;         // made during the start-up
        bool runs_on_first_frame;      // the first frame makes them
    };
    const Case cases[] = {
        {"no marker, no switch: the home window, the world waits", false, {},
         then(BEFORE_THE_GATE, {"home context waiting show", "home window", "com"}), false, false},
        {"a marker that says start: at once, no home window", true, {},
         then(BEFORE_THE_GATE, {"home context started", "com"}), true, true},
        {"--home with a marker that says start: the home window and the world behind it", true, {"--home"},
         then(BEFORE_THE_GATE, {"home context started", "home window", "com"}), false, true},
        {"--login without a marker: no home window, at once", false, {"--login"},
         then(BEFORE_THE_GATE, {"home context started show", "com"}), true, true},
        {"--login and --home: no home window", false, {"--login", "--home"},
         then(BEFORE_THE_GATE, {"home context started show", "com"}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Process p;
        if (c.marker) {
            ASSERT_TRUE(tx::write_home_marker("Verdel", false));
        }
        std::vector<std::string> args = {"tessellux.exe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto loop = std::move(p.start_world(args).loop);
        ASSERT_TRUE(loop);
        EXPECT_EQ(p.start.steps, c.steps);
        EXPECT_EQ(p.input.hotkeys.size(), 21u) << "the hotkeys are registered during the start-up";
        EXPECT_EQ(loop->size() > 0, c.displays_at_once);
        EXPECT_EQ(p.shell.closes, c.displays_at_once ? 1 : 0) << "the other worlds quit with the first displays";
        p.desktop.advance_to(0.1);
        const double wait = loop->frame();
        EXPECT_EQ(loop->size() > 0, c.runs_on_first_frame);
        if (!c.runs_on_first_frame) {
            EXPECT_DOUBLE_EQ(wait, 0.05);
            EXPECT_TRUE(p.host.pictures().empty()) << "no overlay before the Start";
        }
    }
}

// Catches a second copy that touches the settings, the tray or the desktop before it hands
// over to the running one.
TEST(WorldStart, ASecondCopyHandsOverWithoutTouchingAnything) {
    Process p;
    ASSERT_TRUE(tx::write_home_marker("Verdel", false));
    p.start.claim = false;
    p.state.settings[verdel::Setting::Pet] = 7;
    const auto started = p.start_world();
    EXPECT_FALSE(started.loop);
    EXPECT_EQ(started.exit_status, 0) << "handing over is no failure";
    EXPECT_EQ(p.start.steps, (std::vector<std::string>{"dpi", "classes", "claim"}));
    EXPECT_EQ(p.state.settings[verdel::Setting::Pet], 7) << "the settings are not loaded";
    EXPECT_TRUE(p.input.hotkeys.empty());
    EXPECT_TRUE(p.host.pictures().empty());
    EXPECT_EQ(p.shell.closes, 0);
}

// Catches a failed step that goes on, or one whose error box does not say what failed; and a
// start without the home window on a machine where no overlay can be made, which must end
// with the box and without the tray icon.
TEST(WorldStart, FailuresShowTheErrorBoxAndEnd) {
    struct Case {
        const char* fail;
        std::vector<std::string> steps;
        const char* text;
    };
    const Case cases[] = {
        {"classes", {"dpi", "classes", "error box"}, "Verdel could not start:\nclasses failed"},
        {"gpu", {"dpi", "classes", "claim", "wallpaper", "gpu", "error box"}, "Verdel could not start:\ngpu failed"},
        {"tray", {"dpi", "classes", "claim", "wallpaper", "gpu", "tray", "error box"}, "Verdel could not start:\ntray failed"},
        {"", then(BEFORE_THE_GATE, {"home context started", "com", "no icon", "error box"}), "Verdel could not start:\nno displays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail);
        Process p;
        ASSERT_TRUE(tx::write_home_marker("Verdel", false));
        p.start.fail = c.fail;
        if (std::string(c.fail).empty()) p.host.failing = {0};  // the only monitor's overlay fails
        const auto started = p.start_world();
        EXPECT_FALSE(started.loop);
        EXPECT_EQ(started.exit_status, tx::START_FAILURE_EXIT) << "the failure does not read as success";
        EXPECT_EQ(p.start.steps, c.steps);
        EXPECT_EQ(p.start.error_title, "Verdel");
        EXPECT_EQ(p.start.error_text, c.text);
    }
}

// Catches a Start on the home window that cannot show anything and says nothing (only the tray
// icon is left), a box shown again at every try, tries every 2 s for good (a line and a try
// each time on a machine that can never make an overlay), and a world that stays hidden once a
// display can be made: the user is told once, as a start without the home window tells it,
// the world waits with its icon, the tries back off from 2 s to a minute, and a try that makes
// a display shows the world again.
TEST(WorldStart, AStartThatCannotShowTellsTheUserOnceAndWaits) {
    Process p("2 start\n");
    p.host.failing = {0};
    auto loop = std::move(p.start_world().loop);
    ASSERT_TRUE(loop);
    std::vector<double> tries;
    const auto run_until = [&](double t) {
        while (p.desktop.now() < t) {
            const std::uint64_t before = loop->counts().rebuilds;
            const double wait = loop->frame();
            if (loop->counts().rebuilds != before) tries.push_back(p.desktop.now());
            p.desktop.advance_to(p.desktop.now() + std::max(wait, 0.001));
        }
    };
    run_until(100.0);
    EXPECT_EQ(p.shell.failures, (std::vector<std::string>{"no displays (told)"}));
    EXPECT_EQ(std::count(p.start.steps.begin(), p.start.steps.end(), "no icon"), 0) << "the world waits with its icon";
    ASSERT_EQ(tries.size(), 6u);
    EXPECT_NEAR(tries[0], 2.0, 0.06) << "at the Start";
    const double waits[] = {2.0, 4.0, 8.0, 16.0, 32.0};
    for (std::size_t i = 1; i < tries.size(); ++i) {
        EXPECT_GT(tries[i] - tries[i - 1], waits[i - 1]) << i;
        EXPECT_LT(tries[i] - tries[i - 1], waits[i - 1] + 0.3) << i;
    }
    run_until(150.0);
    ASSERT_EQ(tries.size(), 7u);
    EXPECT_GT(tries[6] - tries[5], 60.0) << "a minute at most";
    EXPECT_LT(tries[6] - tries[5], 60.3);

    p.host.failing.clear();
    run_until(190.0);
    EXPECT_EQ(loop->size(), 1u) << "the next try shows the world";
    EXPECT_EQ(p.shell.failures, (std::vector<std::string>{"no displays (told)", ""}));
}

// Catches settings that the start-up does not load (the loop would run on the defaults).
TEST(WorldStart, TheSettingsFileIsLoaded) {
    Process p;
    ASSERT_TRUE(tx::write_file_atomic(p.data.path() / "Verdel" / "settings.txt", "pet=2\ntime=2\n"));
    ASSERT_TRUE(p.start_world().loop);
    EXPECT_EQ(p.state.settings[verdel::Setting::Pet], 2);
    EXPECT_EQ(p.state.settings[verdel::Setting::Time], 2);
}

// The whole process as the Windows entry runs it, from the start-up to the end: the Quit
// command makes the next frame the exit frame (the wallpaper's decision, the gardens) and the
// process ends; so does the quit message of another process. The tray's frame function is
// given for the loop's life and taken back.
TEST(WorldStart, TheProcessRunsUntilItQuits) {
    struct Case {
        const char* what;
        const char* scenario;
        double quit_message_at;
    };
    const Case cases[] = {
        {"the Quit command", "0 taskbar main bottom 48\n5 quit\n", 1e9},
        {"the quit message", "0 taskbar main bottom 48\n", 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Process p(c.scenario);
        ASSERT_TRUE(tx::write_home_marker("Verdel", false));
        p.start.quit_message_at = c.quit_message_at;
        p.desktop.attach_shell(&p.state, &verdel::SHELL);
        EXPECT_EQ(tx::run_world_process(tx::WorldKind::Verdel, p.start, p.machine(), p.state, {}), std::optional<int>{0});
        EXPECT_LT(p.desktop.now(), std::min(c.quit_message_at, 5.0) + 0.1);
        EXPECT_EQ(p.shell.wallpaper_exits, 1);
        EXPECT_TRUE(std::filesystem::exists(p.data.path() / "Verdel" / "garden-0.bin")) << "saved in the exit frame";
        EXPECT_EQ(p.start.steps.back(), "no icon");
        EXPECT_EQ(p.start.frame_changes, 2);
        EXPECT_FALSE(p.start.has_frame);
    }
}

// The exit frame may wait seconds on the desktop for the user's wallpaper, and a logoff ends
// the process in that wait; a session's end may come in the middle of any frame. Catches the
// worlds' files written after the wallpaper's wait (lost at a logoff that came during a quit)
// and a session's end inside a frame that writes nothing: the loop's save writes every file
// at once, from inside the frame, and nothing twice once the exit frame has.
TEST(WorldStart, EveryFileIsWrittenBeforeTheWallpaperAndAtASessionsEnd) {
    Process p("0 taskbar main bottom 48\n5 quit\n");
    ASSERT_TRUE(tx::write_home_marker("Verdel", false));
    p.desktop.attach_shell(&p.state, &verdel::SHELL);
    const auto garden = p.data.path() / "Verdel" / "garden-0.bin";
    bool written_inside = false, written_before_exit = false, extra_at_exit = true;
    p.shell.during_tick = [&] {
        if (p.desktop.now() < 2.0 || written_inside) return;
        std::filesystem::remove(garden);
        p.start.loop.save_files();  // the session's end, in the middle of this frame
        written_inside = std::filesystem::exists(garden);
        std::filesystem::remove(garden);
    };
    p.shell.during_exit = [&] {
        written_before_exit = std::filesystem::exists(garden);
        std::filesystem::remove(garden);
        p.start.loop.save_files();  // the session's end, while the wallpaper is given back
        extra_at_exit = std::filesystem::exists(garden);
    };
    EXPECT_EQ(tx::run_world_process(tx::WorldKind::Verdel, p.start, p.machine(), p.state, {}), std::optional<int>{0});
    EXPECT_TRUE(written_inside) << "written from inside the frame";
    EXPECT_TRUE(written_before_exit) << "the exit frame writes the files before the wallpaper's wait";
    EXPECT_FALSE(extra_at_exit) << "and the session's end does not write them again";
}

// Another process asks the world to quit: the tray window shuts the services down through the
// loop's controls. Catches hotkeys that stay registered, or that a later frame (the exit frame
// among them) registers again while the world is on its way out, a pointer still taken, and an
// exit frame that does not come next.
TEST(WorldStart, ShuttingDownReleasesTheHotkeysForGood) {
    Process p("0 taskbar main bottom 48\n");
    ASSERT_TRUE(tx::write_home_marker("Verdel", false));
    p.start.shut_down_at = 2.5;
    p.desktop.attach_shell(&p.state, &verdel::SHELL);
    EXPECT_EQ(tx::run_world_process(tx::WorldKind::Verdel, p.start, p.machine(), p.state, {}), std::optional<int>{0});
    EXPECT_TRUE(p.input.hotkeys.empty()) << "no hotkey stays registered";
    EXPECT_FALSE(p.channel.pointer_interactive());
    EXPECT_EQ(p.shell.wallpaper_exits, 1) << "the exit frame ran once";
    EXPECT_LT(p.desktop.now(), 2.6) << "and it was the next frame";
    EXPECT_TRUE(std::filesystem::exists(p.data.path() / "Verdel" / "garden-0.bin"));
}
