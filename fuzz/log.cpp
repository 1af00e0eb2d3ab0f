// The log's text part: whatever the bytes (a message may carry a window title, a path or
// another program's output), the line holds no line break and at most 500 characters, where
// each byte that is not part of a valid UTF-8 character counts as one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/log.h"
#include "support/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string part = tx::log_text_part(text);
    if (part.size() > text.size() || part.size() > 4 * tx::LOG_TEXT_LIMIT) std::abort();
    std::size_t chars = 0;
    for (std::size_t i = 0; i < part.size(); ++chars) {
        if (part[i] == '\r' || part[i] == '\n') std::abort();
        if (part[i] != text[i] && !(part[i] == ' ' && (text[i] == '\r' || text[i] == '\n'))) std::abort();
        const std::size_t n = tx::utf8_char_length(part, i);
        i += n == 0 ? 1 : n;
    }
    if (chars > tx::LOG_TEXT_LIMIT) std::abort();
    // Nothing is cut that the limit did not demand.
    if (part.size() < text.size() && chars != tx::LOG_TEXT_LIMIT) std::abort();
    tx::format_log_line(0, 1, text);
    return 0;
}
