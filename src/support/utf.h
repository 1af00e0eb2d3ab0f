// UTF-8 and UTF-16 conversions for the Windows seam (arguments, paths, window texts).
#pragma once

#include <string>
#include <string_view>

namespace tx {

// Ill-formed input (lone surrogates, bad bytes) becomes U+FFFD; nothing throws.
std::string utf16_to_utf8(std::u16string_view text);
std::u16string utf8_to_utf16(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace tx
