// Starting with the computer: the Run value's data and its reading back, and the quoting of
// every argument by the rules the system's argument splitter reads.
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
// quiet start at logon.
TEST(Autostart, TheRunValue) {
    const std::string exe = "C:\\Users\\Ana Lia\\Tessellux\\tessellux.exe";
    EXPECT_EQ(tx::autostart_command(exe, "verdel", true), "\"" + exe + "\" --world verdel");
    EXPECT_EQ(tx::autostart_command(exe, "verdel", false), "\"" + exe + "\"") << "the launcher starts with no world";
    EXPECT_EQ(tx::autostart_data(exe, "verdel", true), "\"" + exe + "\" --world verdel --login");
    EXPECT_EQ(tx::autostart_data("", "verdel", true), "\"\" --world verdel --login");
    EXPECT_EQ(tx::RUN_SUBKEY, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    EXPECT_EQ(tx::RUN_VALUE, "Tessellux");
}

// Catches a Run value written longer than Windows reads it (the world would not start with
// Windows while the menu said it does), and a length counted in UTF-8 bytes rather than the
// UTF-16 units the registry holds: 259 units and the zero fit, one more does not.
TEST(Autostart, TheCommandsDocumentedLength) {
    struct Case {
        const char* what;
        std::string folder;  // the path is this folder, then "\\t.exe"
        std::size_t units;
        bool fits;
    };
    // "\"" folder "\\t.exe\" --world verdel --login": the folder and 31 units.
    const Case cases[] = {
        {"a short path", "C:\\Apps", 38, true},
        {"the longest that fits", "C:\\" + std::string(225, 'a'), 259, true},
        {"one unit more", "C:\\" + std::string(226, 'a'), 260, false},
        {"two-byte characters count once", "C:\\" + std::string(221, 'a') + "\u00e9\u00e9\u00e9\u00e9", 259, true},
        {"a character outside the BMP counts twice", "C:\\" + std::string(224, 'a') + "\U0001D11E", 260, false},
    };
    for (const Case& c : cases) {
        const std::string data = tx::autostart_data(c.folder + "\\t.exe", "verdel", true);
        EXPECT_EQ(tx::run_command_length(data), c.units) << c.what;
        EXPECT_EQ(tx::autostart_data_fits(data), c.fits) << c.what;
    }
}

// The value as the registry gives it back: catches a check mark for another world's value, for
// an executable that was moved, for a value that only contains this world's; a missing one when
// only the letter case of the path differs; and a value read past its end or its first zero.
TEST(Autostart, ReadingTheValue) {
    const std::string data = tx::autostart_data("C:\\Apps\\Tessellux.exe", "verdel", true);
    const auto bytes_of = [](std::u16string_view units, bool terminated) {
        std::vector<std::uint8_t> out;
        for (const char16_t u : units) out.insert(out.end(), {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)});
        if (terminated) out.insert(out.end(), {0, 0});
        return out;
    };
    const std::vector<std::uint8_t> mine = bytes_of(u"\"C:\\Apps\\Tessellux.exe\" --world verdel --login", true);
    EXPECT_EQ(tx::run_value_text(mine), data);
    EXPECT_EQ(tx::run_value_text(bytes_of(u"\"C:\\Apps\\Tessellux.exe\" --world verdel --login", false)), data)
        << "a value stored without its zero";
    std::vector<std::uint8_t> odd = mine;
    odd.pop_back();
    odd.pop_back();
    odd.push_back('x');
    EXPECT_EQ(tx::run_value_text(odd), data) << "an odd byte at the end is dropped";
    EXPECT_EQ(tx::run_value_text(bytes_of(u"a\0b", true)), "a") << "up to the first zero";
    EXPECT_EQ(tx::run_value_text(bytes_of(u"\xD800x", true)), "\xEF\xBF\xBDx") << "a lone surrogate";
    EXPECT_EQ(tx::run_value_text(bytes_of(u"Z\u00FCrich", true)), "Z\xC3\xBCrich");

    struct Case {
        const char* what;
        std::string value;
        bool matches;
    };
    const Case cases[] = {
        {"this world", "\"C:\\Apps\\Tessellux.exe\" --world verdel --login", true},
        {"another letter case", "\"c:\\APPS\\tessellux.EXE\" --WORLD Verdel --login", true},
        {"another world", "\"C:\\Apps\\Tessellux.exe\" --world cindral --login", false},
        {"moved since", "\"D:\\Tessellux.exe\" --world verdel --login", false},
        {"without --login", "\"C:\\Apps\\Tessellux.exe\" --world verdel", false},
        {"this world's within more", "cmd /c \"C:\\Apps\\Tessellux.exe\" --world verdel --login", false},
        {"no value", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::autostart_value_matches(c.value, data), c.matches) << c.what;
    EXPECT_FALSE(tx::autostart_value_matches("", "")) << "nothing to look for matches nothing";
}
