// UTF-8 text and the wide (UTF-16) strings that the W functions of Windows take and give.
#pragma once

#include <string>
#include <string_view>

#include "support/utf.h"

namespace tx {

inline std::wstring widen(std::string_view utf8) {
    const std::u16string wide = utf8_to_utf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

inline std::string narrow(std::wstring_view wide) { return utf16_to_utf8(std::u16string(wide.begin(), wide.end())); }

}  // namespace tx
