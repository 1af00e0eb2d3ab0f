#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/crash.h"
#include "support/files.h"
#include "support/log.h"
#include "test_helpers.h"

TEST(Log, LineLayout) {
    struct Case {
        std::int64_t secs;
        const char* want;
    } cases[] = {
        {0, "1970-01-01 00:00:00Z [42] hi\n"},
        {-5, "1970-01-01 00:00:00Z [42] hi\n"},  // a clock before 1970 counts as 0
        {1772874301, "2026-03-07 09:05:01Z [42] hi\n"},
        {951782400, "2000-02-29 00:00:00Z [42] hi\n"},
        {4102444799, "2099-12-31 23:59:59Z [42] hi\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(tx::format_log_line(c.secs, 42, "hi"), c.want);
    EXPECT_EQ(tx::format_log_line(0, 7, ""), "1970-01-01 00:00:00Z [7] \n");
}

TEST(Log, TextPartTurnsLineBreaksIntoSpacesAndCutsAt500Characters) {
    EXPECT_EQ(tx::log_text_part("a\r\nb"), "a  b");
    EXPECT_EQ(tx::log_text_part(std::string(600, 'x')), std::string(500, 'x'));
    // Multi-byte characters count once each and are never split.
    std::string umlauts;
    for (int i = 0; i < 600; ++i) umlauts += "\xc3\xa4";
    EXPECT_EQ(tx::log_text_part(umlauts), umlauts.substr(0, 1000));
    EXPECT_EQ(tx::log_text_part("\xf0\x9f\x8c\xb1 grass"), "\xf0\x9f\x8c\xb1 grass");

    // Bytes that are not part of a valid character count one each: stray continuation bytes
    // passed the cut uncounted, so one line could grow to any length.
    EXPECT_EQ(tx::log_text_part(std::string(5000, '\x80')), std::string(500, '\x80'));
    EXPECT_EQ(tx::log_text_part("a" + std::string(5000, '\xbf')), "a" + std::string(499, '\xbf'));
    // A cut-off lead byte, an overlong form and an encoded surrogate are one character a byte;
    // a valid character after them is kept whole or not at all.
    const std::string bad = "\xc3" "\xc0\xaf" "\xed\xa0\x80";  // 6 bytes, 6 characters
    std::string mixed;
    while (mixed.size() < 498) mixed += bad;  // 498 characters
    EXPECT_EQ(tx::log_text_part(mixed + "\xc3\xa4" "\xe2\x82\xac" "x"), mixed + "\xc3\xa4" "\xe2\x82\xac");
}

TEST(Log, RotatesOnlyAbove256KiB) {
    txtest::TempFolder temp;
    const auto current = temp.path() / "tessellux.log";
    const auto older = temp.path() / "tessellux.old.log";
    {
        std::ofstream(current, std::ios::binary) << std::string(262144, 'a');
        std::ofstream(older, std::ios::binary) << "lost";
    }
    tx::log_line_in(temp.path(), 0, 1, "kept");
    EXPECT_FALSE(std::filesystem::file_size(older) > 100);  // untouched
    EXPECT_GT(std::filesystem::file_size(current), 262144u);

    std::filesystem::resize_file(current, 262145);
    tx::log_line_in(temp.path(), 0, 1, "fresh");
    EXPECT_EQ(std::filesystem::file_size(older), 262145u);  // the earlier older log is gone
    EXPECT_EQ(tx::read_file(current), "1970-01-01 00:00:00Z [1] fresh\n");
}

TEST(Log, FolderUnderAppdataAndSilentWithout) {
    txtest::TempFolder temp;
    {
        txtest::ScopedEnv appdata("APPDATA", temp.path().string());
        tx::log_line("world verdel started");
        const auto text = tx::read_file(temp.path() / "Tessellux" / "logs" / "tessellux.log");
        ASSERT_TRUE(text.has_value());
        EXPECT_NE(text->find("Z [" + std::to_string(tx::current_process_id()) + "] world verdel started\n"),
                  std::string::npos);
    }
    txtest::ScopedEnv none("APPDATA", std::nullopt);
    EXPECT_FALSE(tx::log_folder().has_value());
    tx::log_line("nowhere");  // nothing happens, nothing fails
}

// Catches the shell's lines lost where there is no log folder (the simulator on Linux showed
// nothing of a rejected garden): the echo gets each line's text, with or without a folder,
// until it is taken away.
TEST(Log, EchoGetsEveryLineUntilStopped) {
    static std::vector<std::string> echoed;
    tx::set_log_echo([](std::string_view text) { echoed.emplace_back(text); });
    txtest::ScopedEnv none("APPDATA", std::nullopt);
    tx::log_line("garden-0.bin could not be saved\r\n(denied)");
    tx::set_log_echo(nullptr);
    tx::log_line("unheard");
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0], "garden-0.bin could not be saved  (denied)");
}

TEST(Crash, LineNamesRolePlaceAndMessage) {
    EXPECT_EQ(tx::crash_line("world verdel", "src/app:1234", "boom"), "CRASH in world verdel at src/app:1234: boom");
    EXPECT_EQ(tx::crash_line("launcher", "x.cpp:1", ""), "CRASH in launcher at x.cpp:1: ");
}

namespace {
[[noreturn]] void raise_fault(const char* message) { throw tx::Fault(message); }
[[noreturn]] void raise_error(const char* message) { throw std::runtime_error(message); }
}  // namespace

// The terminate hook logs the fault and then lets the earlier handler end the process.
TEST(CrashDeathTest, UncaughtFaultLogsItsPlace) {
    txtest::TempFolder temp;
    txtest::ScopedEnv appdata("APPDATA", temp.path().string());
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's APPDATA
    EXPECT_DEATH(
        {
            tx::install_crash_hook("world verdel");
            // Thrown through noexcept: the runtime calls std::terminate with it active.
            []() noexcept { raise_fault("the lawn is on fire"); }();
        },
        "");
    const auto text = tx::read_file(temp.path() / "Tessellux" / "logs" / "tessellux.log");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("CRASH in world verdel at "), std::string::npos);
    EXPECT_NE(text->find("test_log.cpp:"), std::string::npos);
    EXPECT_NE(text->find(": the lawn is on fire\n"), std::string::npos);
}

// An exception that carries no source place is logged at the name of the thread it escaped
// from, with its own text: "unknown:0" told nothing of where to look.
TEST(CrashDeathTest, UncaughtExceptionLogsItsThreadAndText) {
    struct Case {
        const char* name;
        void (*fault)();
        const char* want;
    } cases[] = {
        {"main", [] { []() noexcept { raise_error("no lawn"); }(); },
         "CRASH in world verdel at main thread: no lawn\n"},
        {"named worker",
         [] {
             std::thread([] {
                 tx::set_thread_role("mouse hook thread");
                 throw std::out_of_range("no such monitor");
             }).join();
         },
         "CRASH in world verdel at mouse hook thread: no such monitor\n"},
        {"unnamed worker", [] { std::thread([] { throw 7; }).join(); }, "CRASH in world verdel at unnamed thread: \n"},
    };
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const Case& c : cases) {
        txtest::TempFolder temp;
        txtest::ScopedEnv appdata("APPDATA", temp.path().string());
        EXPECT_DEATH(
            {
                tx::install_crash_hook("world verdel");
                c.fault();
            },
            "")
            << c.name;
        const auto text = tx::read_file(temp.path() / "Tessellux" / "logs" / "tessellux.log");
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_NE(text->find(c.want), std::string::npos) << c.name << ": " << *text;
    }
}
