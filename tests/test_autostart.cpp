// Starting with the computer: the Run value's data, reg.exe's arguments, the reading of its
// answer, and the quoting of every argument by the rules the system's argument splitter reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/autostart.h"
#include "support/command_line.h"

namespace {

// The system's splitter for the arguments after the program (the C runtime's and
// CommandLineToArgvW's rules): blanks and tabs separate, quotes group, 2n backslashes before a
// quote are n and the quote groups, 2n+1 are n and a literal quote, other backslashes are
// literal.
std::vector<std::string> split_arguments(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) return out;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    arg += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            arg.append(backslashes, '\\');
            if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
        }
        out.push_back(arg);
    }
}

}  // namespace

// Catches an argument that the splitter reads back otherwise: the Run value's data with its
// quotes given to reg.exe, a folder with a blank, trailing backslashes before the closing
// quote, an empty argument that would vanish.
TEST(CommandLine, EveryArgumentArrivesAsGiven) {
    const std::vector<std::string> args = {
        "add",
        "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
        "\"C:\\Program Files\\Tessellux\\tessellux.exe\" --world verdel --login",
        "",
        "C:\\folder with blank\\",
        "a\\\\\"b",
        "tab\there",
        "\\\\server\\share\\",
        "quote\"inside",
        "plain",
    };
    const std::string line = tx::command_line("C:\\Windows\\system32\\reg.exe", args);
    const std::string program = "\"C:\\Windows\\system32\\reg.exe\" ";
    ASSERT_EQ(line.substr(0, program.size()), program);
    EXPECT_EQ(split_arguments(line.substr(program.size())), args);
    EXPECT_EQ(tx::quote_command_argument("plain"), "plain") << "a plain argument stays as it is";
    EXPECT_EQ(tx::quote_command_argument("C:\\a b\\"), "\"C:\\a b\\\\\"");
    EXPECT_EQ(tx::quote_command_argument("\"x\""), "\"\\\"x\\\"\"");
}

// Catches a value that would start another world, or not this executable, or without the
// quiet start at logon; and arguments for reg.exe other than the ones that touch exactly the
// one value.
TEST(Autostart, TheRunValueAndRegArguments) {
    const std::string exe = "C:\\Users\\Ana Lia\\Tessellux\\tessellux.exe";
    EXPECT_EQ(tx::autostart_command(exe, "verdel", true), "\"" + exe + "\" --world verdel");
    EXPECT_EQ(tx::autostart_command(exe, "verdel", false), "\"" + exe + "\"") << "the launcher starts with no world";
    EXPECT_EQ(tx::autostart_data(exe, "verdel", true), "\"" + exe + "\" --world verdel --login");
    EXPECT_EQ(tx::autostart_data("", "verdel", true), "\"\" --world verdel --login");
    const std::string key = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    EXPECT_EQ(tx::autostart_query_args(), (std::vector<std::string>{"query", key, "/v", "Tessellux"}));
    EXPECT_EQ(tx::autostart_add_args("DATA"),
              (std::vector<std::string>{"add", key, "/v", "Tessellux", "/t", "REG_SZ", "/d", "DATA", "/f"}));
    EXPECT_EQ(tx::autostart_delete_args(), (std::vector<std::string>{"delete", key, "/v", "Tessellux", "/f"}));
}

// reg.exe's answer: catches a check mark for another world's value, for an executable that
// was moved, or for reg.exe's error text; and a missing one when only the letter case of the
// path differs.
TEST(Autostart, ReadingTheAnswer) {
    const std::string data = tx::autostart_data("C:\\Apps\\Tessellux.exe", "verdel", true);
    const auto answer = [](std::string_view value) {
        return "\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n    Tessellux    REG_SZ    " +
               std::string(value) + "\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string output;
        bool matches;
    };
    const Case cases[] = {
        {"this world", answer("\"C:\\Apps\\Tessellux.exe\" --world verdel --login"), true},
        {"another letter case", answer("\"c:\\APPS\\tessellux.EXE\" --WORLD Verdel --login"), true},
        {"another world", answer("\"C:\\Apps\\Tessellux.exe\" --world cindral --login"), false},
        {"moved since", answer("\"D:\\Tessellux.exe\" --world verdel --login"), false},
        {"without --login", answer("\"C:\\Apps\\Tessellux.exe\" --world verdel"), false},
        {"no value", "ERROR: The system was unable to find the specified registry key or value.\r\n", false},
        {"no answer", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::autostart_output_matches(c.output, data), c.matches) << c.what;
    EXPECT_FALSE(tx::autostart_output_matches(answer(""), "")) << "nothing to look for matches nothing";
}
