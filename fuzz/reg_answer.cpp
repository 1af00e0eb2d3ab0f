// reg.exe's answer to the autostart query: whatever bytes it prints, the text the shell reads
// is well-formed UTF-8 (the same bytes when they were), a value that holds this world's data
// is found in it whatever the letter case of its ASCII, and one that does not is not.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = tx::reg_answer_text(bytes);
    if (!tx::is_valid_utf8(text)) std::abort();
    if (tx::is_valid_utf8(bytes) && text != bytes) std::abort();

    const std::string wanted = tx::autostart_data("C:\\Program Files\\Tessellux\\tessellux.exe", "verdel", true);
    const bool found = tx::autostart_output_matches(text, wanted);
    if (found != tx::autostart_output_matches(ascii_upper(text), wanted)) std::abort();
    if (text.find(wanted) != std::string::npos && !found) std::abort();

    // The input's text as the executable's path: the value reg.exe would print for it matches,
    // and the same value for another world does not.
    const std::string path = text.substr(0, text.find_first_of("\r\n\""));
    const std::string mine = tx::autostart_data(path, "verdel", true);
    const std::string answer = "\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\r\n    Tessellux    "
                               "REG_SZ    " + mine + "\r\n\r\n";
    if (!tx::autostart_output_matches(tx::reg_answer_text(answer), mine)) std::abort();
    if (tx::autostart_output_matches(tx::reg_answer_text(answer), tx::autostart_data(path, "cindral", true))) std::abort();
    return 0;
}
