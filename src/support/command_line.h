// Command lines for programs started by path: each argument quoted by the rules the system's
// own argument splitter (CommandLineToArgvW, the C runtime's start-up) reads, so that an
// argument with blanks, quotes or trailing backslashes arrives exactly as it was given.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tx {

// The argument as the splitter reads it back: unchanged when it is not empty and holds no
// blank, tab, line break or quote; else in quotes, each quote escaped by a backslash and the
// backslashes before a quote or the closing quote doubled.
std::string quote_command_argument(std::string_view arg);

// The program path in quotes (a Windows path holds no quote), then each argument quoted,
// separated by single blanks.
std::string command_line(std::string_view program, std::span<const std::string> args);

}  // namespace tx
