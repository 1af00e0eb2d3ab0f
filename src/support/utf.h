// UTF-8 and UTF-16 conversions for the Windows seam (arguments, paths, window texts).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tx {

// Ill-formed input (lone surrogates, bad bytes) becomes U+FFFD; nothing throws.
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);

// The text with A-Z turned into a-z and every other byte as it is (paths and names compared
// without letter case the way Windows compares ASCII).
std::string ascii_lower(std::string_view text);

// The byte order mark some editors put before UTF-8 text.
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The length in bytes (1 to 4) of the well-formed character that starts at `at`, or 0 when
// the bytes there do not start one (or `at` is past the end).
std::size_t utf8_char_length(std::string_view bytes, std::size_t at);

}  // namespace tx
