// Small text rules the update and diagnostics code share: Unicode white space at the ends of
// a text, ASCII letter case.
#pragma once

#include <string>
#include <string_view>

namespace tx::launcher {

// The length in bytes of the Unicode White_Space character that starts at `at` (UTF-8), or 0.
std::size_t white_space_length_at(std::string_view text, std::size_t at);

// The text without Unicode White_Space characters at both ends (or at its end only).
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// Whether nothing but Unicode white space is in the text.
bool is_blank(std::string_view text);

std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);
// The first place at or after `from` where `needle` stands, ASCII letter case ignored.
std::size_t ascii_ifind(std::string_view haystack, std::string_view needle, std::size_t from = 0);

}  // namespace tx::launcher
