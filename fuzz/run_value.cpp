// The Run value as the registry gives it back (any program of the user may have written it):
// whatever its bytes, the text the shell reads is well-formed UTF-8 and stops at the first
// zero unit; the value that holds this world's data matches it whatever the letter case of
// its ASCII, and matches no other world's.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "shell/autostart.h"
#include "support/utf.h"

namespace {

std::string ascii_upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string text = tx::run_value_text(bytes);
    if (!tx::is_valid_utf8(text)) std::abort();
    if (text.find('\0') != std::string::npos) std::abort();

    const std::string wanted = tx::autostart_data("C:\\Program Files\\Tessellux\\tessellux.exe", "verdel", true);
    if (tx::autostart_value_matches(text, wanted) != tx::autostart_value_matches(ascii_upper(text), wanted)) std::abort();

    // The input's text as the executable's path: the value written for it reads back as its
    // own, and not as another world's.
    const std::string path = text.substr(0, text.find('"'));
    const std::string mine = tx::autostart_data(path, "verdel", true);
    const std::u16string units = tx::utf8_to_utf16(mine);
    std::string stored;
    for (const char16_t u : units) stored += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    stored += {'\0', '\0'};
    const std::string back = tx::run_value_text(std::span(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()));
    if (!tx::autostart_value_matches(back, mine)) std::abort();
    if (tx::autostart_value_matches(back, tx::autostart_data(path, "cindral", true))) std::abort();
    return 0;
}
