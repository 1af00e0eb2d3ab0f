#include "launcher/text.h"

#include "support/utf.h"

namespace tx::launcher {
namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char32_t decode_at(std::string_view text, std::size_t at, std::size_t length) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + k])); };
    switch (length) {
        case 1: return b(0);
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t white_space_length_at(std::string_view text, std::size_t at) {
    const std::size_t length = utf8_char_length(text, at);
    if (length == 0) return 0;
    return is_white_space(decode_at(text, at, length)) ? length : 0;
}

std::string_view trim_white_space_end(std::string_view text) {
    for (;;) {
        // The last character starts at most 4 bytes before the end.
        std::size_t cut = 0;
        for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
            const std::size_t at = text.size() - back;
            if (utf8_char_length(text, at) == back) {
                cut = white_space_length_at(text, at);
                break;
            }
        }
        if (cut == 0) return text;
        text.remove_suffix(cut);
    }
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t n = 0;
    while ((n = white_space_length_at(text, 0)) != 0) text.remove_prefix(n);
    return trim_white_space_end(text);
}

bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::size_t ascii_ifind(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i)
        if (ascii_iequals(haystack.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

}  // namespace tx::launcher
