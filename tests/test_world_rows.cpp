#include <gtest/gtest.h>

#include "launcher/world_rows.h"

using namespace tx::launcher;
using namespace std::chrono_literals;

namespace {

const Instant T0 = Instant{} + 1000s;

std::array<bool, CARD_COUNT> only(std::initializer_list<std::size_t> running) {
    std::array<bool, CARD_COUNT> out{};
    for (std::size_t i : running) out[i] = true;
    return out;
}

}  // namespace

// The row-state table: running x pending start x pending stop x elapsed time. Catches a
// limit that counts its own end as passed, a start that never gives up, a stop that hides a
// world still running for good, and a clock that went back ending a wait at once.
TEST(WorldRows, StateFromRunningPendingAndElapsed) {
    struct Case {
        const char* what;
        bool running;
        std::optional<Clock::duration> start_ago, stop_ago;  // how long before now the stamp is
        RowState state;
        bool start_kept, stop_kept;
    };
    const Case cases[] = {
        {"idle", false, {}, {}, RowState::Idle, false, false},
        {"starting", false, 1s, {}, RowState::Starting, true, false},
        {"starting at 30 s", false, 30s, {}, RowState::Starting, true, false},
        {"start given up past 30 s", false, 30s + 1ns, {}, RowState::Idle, false, false},
        {"start stamped in the future", false, -5s, {}, RowState::Starting, true, false},
        {"started: the tray window shows", true, 2s, {}, RowState::Running, false, false},
        {"running", true, {}, {}, RowState::Running, false, false},
        {"stopping", true, {}, 3s, RowState::Stopping, false, true},
        {"stopping at 10 s", true, {}, 10s, RowState::Stopping, false, true},
        {"stop given up past 10 s", true, {}, 10s + 1ns, RowState::Running, false, false},
        {"stop stamped in the future", true, {}, -1h, RowState::Stopping, false, true},
        {"stopped: the tray window went", false, {}, 1s, RowState::Idle, false, false},
        {"a start waits while another stop ended", false, 1s, 1s, RowState::Starting, true, false},
    };
    for (const Case& c : cases) {
        std::array<WorldRow, CARD_COUNT> rows{};
        if (c.start_ago) rows[2].pending_start = T0 - *c.start_ago;
        if (c.stop_ago) rows[2].pending_stop = T0 - *c.stop_ago;
        rows[2].running = c.running;  // no change of the flag itself
        refresh_rows(rows, only(c.running ? std::initializer_list<std::size_t>{2} : std::initializer_list<std::size_t>{}),
                     T0);
        EXPECT_EQ(row_state(rows[2]), c.state) << c.what;
        EXPECT_EQ(rows[2].pending_start.has_value(), c.start_kept) << c.what;
        EXPECT_EQ(rows[2].pending_stop.has_value(), c.stop_kept) << c.what;
        const RowLook look = row_look(c.state, WORLDS[2].accent);
        EXPECT_EQ(rows[2].state_text, look.state_text) << c.what;
        EXPECT_EQ(rows[2].text_color, look.text_color) << c.what;
    }
}

// Catches a look that differs from the table (texts, colours, buttons), three dots in place
// of the ellipsis, and a stopping world drawn in its accent.
TEST(WorldRows, LookOfEachState) {
    const std::uint32_t accent = WORLDS[1].accent;
    EXPECT_EQ(row_look(RowState::Idle, accent).state_text, "");
    EXPECT_EQ(row_look(RowState::Idle, accent).text_color, TEXT_MUTED);
    EXPECT_TRUE(row_look(RowState::Idle, accent).open_enabled);
    EXPECT_FALSE(row_look(RowState::Idle, accent).stop_shown);
    EXPECT_EQ(row_look(RowState::Starting, accent).state_text, "Starting\xE2\x80\xA6");
    EXPECT_EQ(row_look(RowState::Starting, accent).text_color, accent);
    EXPECT_FALSE(row_look(RowState::Starting, accent).open_enabled);
    EXPECT_EQ(row_look(RowState::Running, accent).state_text, "Running now");
    EXPECT_TRUE(row_look(RowState::Running, accent).stop_shown);
    EXPECT_EQ(row_look(RowState::Stopping, accent).state_text, "Stopping\xE2\x80\xA6");
    EXPECT_EQ(row_look(RowState::Stopping, accent).text_color, TEXT_MUTED);
    EXPECT_FALSE(row_look(RowState::Stopping, accent).open_enabled);
    EXPECT_FALSE(row_look(RowState::Stopping, accent).stop_shown);
}

// Starting world 2 while world 0 runs, through the refreshes a user sees. Catches a refresh
// that repaints when nothing changed (the 1.5 s timer would repaint for ever), a second
// click that starts a second process, and a row that forgets its stop before its world went.
TEST(WorldRows, StartOneWhileAnotherRuns) {
    std::array<WorldRow, CARD_COUNT> rows{};
    RowsChange change = refresh_rows(rows, only({0}), T0);
    EXPECT_TRUE(change.relayout);
    EXPECT_EQ(row_state(rows[0]), RowState::Running);
    change = refresh_rows(rows, only({0}), T0 + 1500ms);
    EXPECT_FALSE(change.relayout);
    EXPECT_FALSE(change.repaint);

    EXPECT_EQ(open_step(rows[0], true), OpenStep::ShowHome);
    EXPECT_EQ(open_step(rows[2], false), OpenStep::Start);
    note_started(rows, 2, T0 + 2s);
    EXPECT_EQ(open_step(rows[2], false), OpenStep::Wait);
    change = refresh_rows(rows, only({0}), T0 + 2s);
    EXPECT_TRUE(change.repaint);
    EXPECT_FALSE(change.relayout);
    EXPECT_EQ(row_state(rows[2]), RowState::Starting);
    EXPECT_EQ(rows[2].text_color, WORLDS[2].accent);
    EXPECT_EQ(row_state(rows[0]), RowState::Stopping);
    EXPECT_FALSE(rows[1].pending_stop);  // it did not run

    // The new world shows its tray window and closes the old one.
    change = refresh_rows(rows, only({2}), T0 + 5s);
    EXPECT_TRUE(change.relayout);
    EXPECT_EQ(row_state(rows[2]), RowState::Running);
    EXPECT_EQ(row_state(rows[0]), RowState::Idle);
    EXPECT_EQ(rows[0].state_text, "");

    note_stopped(rows, 2, T0 + 6s);
    refresh_rows(rows, only({2}), T0 + 6s);
    EXPECT_EQ(row_state(rows[2]), RowState::Stopping);
    refresh_rows(rows, only({}), T0 + 8s);
    EXPECT_EQ(row_state(rows[2]), RowState::Idle);
}

// Catches the command line without --home, a log line that names the display name, and a
// failure text that names the id.
TEST(WorldRows, ArgumentsAndTexts) {
    const auto args = world_arguments(WORLDS[3]);
    EXPECT_EQ(args[0], "--world");
    EXPECT_EQ(args[1], "snowleaf");
    EXPECT_EQ(args[2], "--home");
    EXPECT_EQ(start_line(WORLDS[2], true), "start fernith: ok");
    EXPECT_EQ(start_line(WORLDS[2], false), "start fernith: could not be started");
    EXPECT_EQ(stop_line(WORLDS[0]), "stop verdel");
    EXPECT_EQ(start_failed_text(WORLDS[2]),
              "Fernith could not be started.\n\nPlease try again, or download Tessellux again.");
}

// Paths the program may be started from. Catches a case-sensitive test, a hit on a folder
// whose name only begins with .zip, and a miss on the folder the Explorer extracts a program
// it starts from an archive to.
TEST(WorldRows, ZipFolderTest) {
    const struct {
        const char* path;
        bool hit;
    } cases[] = {
        {"C:\\Users\\x\\Downloads\\Tessellux.zip\\Tessellux.exe", true},
        {"C:\\Users\\x\\Downloads\\Tessellux.ZIP\\Tessellux.exe", true},
        {"C:\\Users\\x\\Downloads\\Tessellux.zip\\Tessellux\\tessellux.exe", true},
        {"C:\\Users\\x\\AppData\\Local\\Temp\\Temp1_Tessellux.zip\\Tessellux.exe", true},
        {"C:\\Users\\x\\Downloads\\a.zipper\\Tessellux.exe", false},
        {"C:\\Users\\x\\Downloads\\Tessellux.zip", false},
        {"C:\\Users\\x\\Downloads\\Tessellux.zip/Tessellux.exe", false},
        {"C:\\Program Files\\Tessellux\\tessellux.exe", false},
        {"C:\\Users\\\xC3\x9C\\Tessellux.Zip\\tessellux.exe", true},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(inside_zip_folder(c.path), c.hit) << c.path;
}

// The children list. Catches a Stop that ends another world's process, a start that keeps
// the handles of the worlds it closes, and a list that keeps a process that has ended (whose
// id the system may give to any other program).
TEST(WorldRows, LaunchedChildrenByHandle) {
    LaunchedChildren<int> children;
    children.add(0, 10);
    children.add(2, 20);
    children.add(0, 11);
    children.add(2, 21);
    EXPECT_EQ(children.take_world(0), (std::vector<int>{10, 11}));
    EXPECT_EQ(children.entries.size(), 2u);
    children.add(1, 30);
    EXPECT_EQ(children.keep_only(2), (std::vector<int>{30}));
    EXPECT_EQ(children.take_ended([](int h) { return h == 20; }), (std::vector<int>{20}));
    ASSERT_EQ(children.entries.size(), 1u);
    EXPECT_EQ(children.entries[0].handle, 21);
    EXPECT_TRUE(children.take_world(4).empty());
}

// The cards' table. Catches a registry reordered under the launcher (each card's control
// ids, icon and picture follow its index) and a card whose colour or class another world's.
TEST(WorldRows, WorldTableInCardOrder) {
    const struct {
        const char *id, *alt_id, *tray_class;
        std::uint32_t accent;
    } want[] = {
        {"verdel", "verdel", "VerdelTray", tx::rgb(123, 214, 107)},
        {"cindral", "cindral", "CindralTray", tx::rgb(255, 122, 58)},
        {"fernith", "fernith", "FernithTray", tx::rgb(76, 208, 168)},
        {"snowleaf", "snow-and-leaf", "SnowleafTray", tx::rgb(124, 196, 255)},
        {"dustmere", "dustmere", "DustmereTray", tx::rgb(242, 166, 90)},
        {"petalune", "petalune", "PetaluneTray", tx::rgb(255, 140, 191)},
    };
    ASSERT_EQ(std::size(want), CARD_COUNT) << "a card this table does not name";
    for (std::size_t i = 0; i < CARD_COUNT; ++i) {
        EXPECT_EQ(WORLDS[i].id, want[i].id);
        EXPECT_EQ(WORLDS[i].alt_id, want[i].alt_id);
        EXPECT_EQ(WORLDS[i].tray_class.view(), want[i].tray_class);
        EXPECT_EQ(WORLDS[i].accent, want[i].accent) << want[i].id;
        EXPECT_EQ(WORLDS[i].icon_id, 10 + static_cast<int>(i));
        EXPECT_FALSE(WORLDS[i].description.empty());
    }
    EXPECT_EQ(WORLDS[3].description, "Falling leaves and snow, branches in the corners.");
}
