#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/start_gate.h"
#include "support/files.h"
#include "test_helpers.h"

// The marker says start only with a line that is "launch 0" once white space around it is
// gone.
TEST(StartGate, MarkerText) {
    struct Case { const char* text; bool start; };
    const Case cases[] = {{"launch 0", true},          {"launch 0\n", true},      {"  launch 0  \r\n", true},
                          {"\tlaunch 0\t", true},      {"x\nlaunch 0\ny", true},  {"launch 1\nlaunch 0", true},
                          {"launch 00", false},        {"launch 1", false},       {"", false},
                          {"launch  0", false},        {"Launch 0", false},       {"launch 0 x", false},
                          {"xlaunch 0", false},        {"\n\n", false}};
    for (const Case& c : cases) EXPECT_EQ(tx::marker_says_start(c.text), c.start) << '"' << c.text << '"';
    EXPECT_TRUE(tx::marker_says_start(tx::home_marker_text(false)));
    EXPECT_FALSE(tx::marker_says_start(tx::home_marker_text(true)));
    EXPECT_EQ(tx::home_marker_text(true), "launch 1\n");
}

// The gate from the marker and the switches. "--home" only opens the window (in front of a
// world that already runs when the marker says start); "--login" never opens it, and a world
// that starts without the window has started (its quick menu works, closing the window later
// does not end it).
TEST(StartGate, Gate) {
    struct Case { bool marker, home, login; bool open, started, show; };
    const Case cases[] = {
        {false, false, false, true, false, true},  {true, false, false, false, true, false},
        {true, true, false, true, true, false},    {false, true, false, true, false, true},
        {false, false, true, false, true, true},   {false, true, true, false, true, true},
        {true, false, true, false, true, false},   {true, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        const tx::StartGate g = tx::start_gate(c.marker, c.home, c.login);
        const std::string what = std::to_string(c.marker) + std::to_string(c.home) + std::to_string(c.login);
        EXPECT_EQ(g.open_home, c.open) << what;
        EXPECT_EQ(g.started, c.started) << what;
        EXPECT_EQ(g.show_at_launch, c.show) << what;
    }
    const std::vector<std::string> args = {"tessellux.exe", "--world", "verdel", "--home"};
    EXPECT_TRUE(tx::has_switch(args, "--home"));
    EXPECT_FALSE(tx::has_switch(args, "--login"));
    EXPECT_FALSE(tx::has_switch(args, "--hom"));
}

// The marker file: %APPDATA%\Quenra\<name>.home, written whole and read back; no APPDATA, no
// marker; bytes that are not UTF-8 do not say start.
TEST(StartGate, MarkerFile) {
    txtest::TempFolder temp;
    {
        txtest::ScopedEnv appdata("APPDATA", temp.path().string());
        EXPECT_EQ(tx::home_marker_path("Verdel"), temp.path() / "Quenra" / "Verdel.home");
        EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "Quenra"));
        EXPECT_FALSE(tx::read_marker_says_start("Verdel"));
        ASSERT_TRUE(tx::write_home_marker("Verdel", false));
        EXPECT_EQ(tx::read_file(temp.path() / "Quenra" / "Verdel.home"), "launch 0\n");
        EXPECT_TRUE(tx::read_marker_says_start("Verdel"));
        EXPECT_FALSE(tx::read_marker_says_start("Snowleaf"));
        ASSERT_TRUE(tx::write_home_marker("Verdel", true));
        EXPECT_FALSE(tx::read_marker_says_start("Verdel"));
        ASSERT_TRUE(tx::write_file_atomic(temp.path() / "Quenra" / "Verdel.home", "launch 0\n\xff"));
        EXPECT_FALSE(tx::read_marker_says_start("Verdel"));
    }
    txtest::ScopedEnv appdata("APPDATA", std::nullopt);
    EXPECT_FALSE(tx::home_marker_path("Verdel"));
    EXPECT_FALSE(tx::write_home_marker("Verdel", false));
    EXPECT_FALSE(tx::read_marker_says_start("Verdel"));
}

// A start failure names the world and the failure, and ends the process with a status that
// does not read as success.
TEST(StartGate, StartFailure) {
    EXPECT_EQ(tx::start_error_text("Verdel", "no displays"), "Verdel could not start:\nno displays");
    EXPECT_NE(tx::START_FAILURE_EXIT, 0);
}
