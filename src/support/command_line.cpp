/*
 * Joins a program path and its arguments into one string, holding backslashes back as a count
 * until the next character shows whether they must be doubled.
 */
#include "support/command_line.h"

namespace tx {

std::string quote_command_argument(std::string_view arg) {
    // An empty argument needs its quotes, or it would vanish between two blanks.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(arg);
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        // For a\"b one backslash is pending at the quote: 1 x 2 + 1 = 3 are written, then the
        // quote.
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');  // the closing quote must stay a quote
    out += '"';
    return out;
}

std::string command_line(std::string_view program, std::span<const std::string> args) {
    std::string out = "\"";
    out += program;
    out += '"';
    for (const std::string& a : args) {
        out += ' ';
        out += quote_command_argument(a);
    }
    return out;
}

}  // namespace tx
