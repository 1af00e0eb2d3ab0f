/*
 * Converts between UTF-8 and UTF-16 and checks UTF-8, with one strict decoder behind every
 * function that reads UTF-8. The decoder returns a scalar value, moves the caller's index and sets
 * a flag. Conversion uses the returned value, replacement included, while the length and validity
 * checks go by the flag.
 */
#include "support/utf.h"

#include <cstdint>

namespace tx {
namespace {

// Well-formed input may contain this character too, so only the decoder's ok flag tells an error
// from real text.
constexpr char32_t REPLACEMENT = 0xFFFD;

// Does not check its argument: the caller must have replaced lone surrogates already. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Decodes one scalar value at i and advances i; ill-formed sequences give U+FFFD and
// consume one byte, so decoding always makes progress.
char32_t decode_utf8(std::string_view s, std::size_t& i, bool& ok) {
    // The caller must ensure i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    // min is the smallest value that needs the chosen length. C0 80 decodes to 0, below 0x80, and
    // is refused as overlong.
    char32_t c = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        ok = false;
        ++i;
        return REPLACEMENT;
    }
    // Only the lead byte of a cut sequence is consumed, so E2 82 at the end of the text gives two
    // replacements.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ok = false;
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ok = false;
            // The byte that broke the sequence is decoded afresh: C3 41 gives U+FFFD and then "A".
            ++i;
            return REPLACEMENT;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ok = false;
        ++i;
        return REPLACEMENT;
    }
    i += static_cast<std::size_t>(len);
    return c;
}

}  // namespace

std::string utf16_to_utf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra step of i then skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = REPLACEMENT;
        }
        append_utf8(out, c);
    }
    return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool ok = true;
        const char32_t c = decode_utf8(text, i, ok);
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            // Never half of a pair, because the decoder refuses encoded surrogates.
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::size_t utf8_char_length(std::string_view bytes, std::size_t at) {
    if (at >= bytes.size()) return 0;
    std::size_t next = at;
    bool ok = true;
    decode_utf8(bytes, next, ok);
    return ok ? next - at : 0;
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        bool ok = true;
        decode_utf8(bytes, i, ok);
        if (!ok) return false;
    }
    return true;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    // Explicit ranges keep the locale out of it and leave bytes from 0x80 up alone, so UTF-8 text
    // stays well-formed.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace tx
