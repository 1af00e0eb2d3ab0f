/*
 * Builds a diagnostics report as text, posts it as JSON and reduces the reply to a reference or an
 * error that can be shown. The report is put together from the version, the caller's extra lines
 * and the end of the log; private values and e-mail addresses are then replaced, and the length is
 * capped last. The reply is searched as plain text for its success mark and id. DiagnosticsGate
 * stands beside this path: it lets one send run at a time and matches a result to the send that
 * started it.
 */
#include "launcher/diagnostics.h"

#include "launcher/address.h"
#include "launcher/text.h"
#include "support/utf.h"

namespace tx::launcher {
namespace {

bool is_core_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '@';
}

bool is_email_word(std::string_view word) {
    std::size_t first = 0, last = word.size();
    while (first < last && !is_core_char(word[first])) ++first;
    while (last > first && !is_core_char(word[last - 1])) --last;
    const std::string_view core = word.substr(first, last - first);
    // A percent-encoded or full-width at sign reads as '@' to whoever reads the address.
    const bool at = core.find('@') != std::string_view::npos || core.find("%40") != std::string_view::npos ||
                    core.find("\xEF\xBC\xA0") != std::string_view::npos;
    return core.size() >= 6 && at && core.find('.') != std::string_view::npos;
}

// Folds ASCII letters only; other bytes, those of accented letters included, must match exactly.
char folded(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c == '\\' ? '/' : c;
}

// Where `value` next stands in `text` from `from`, letter case and the slash's direction
// aside.
std::size_t find_private(std::string_view text, std::string_view value, std::size_t from) {
    // An empty value would match at every position without moving the caller's search forward.
    if (value.empty() || text.size() < value.size()) return std::string_view::npos;
    for (std::size_t at = from; at + value.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < value.size() && folded(text[at + i]) == folded(value[i])) ++i;
        if (i == value.size()) return at;
    }
    return std::string_view::npos;
}

std::string with_replacements(std::string_view bytes) { return utf16_to_utf8(utf8_to_utf16(bytes)); }

}  // namespace

std::string diagnostics_extra_text(std::span<const std::string_view> running_names, std::string_view waiting_version) {
    std::string worlds;
    for (const std::string_view name : running_names) {
        if (!worlds.empty()) worlds += ", ";
        worlds += name;
    }
    return "worlds running: " + (worlds.empty() ? std::string("none") : worlds) + "\nupdate available: " +
           (waiting_version.empty() ? std::string("no") : std::string(waiting_version));
}

std::string log_tail(std::string_view log_bytes) {
    // The lines below are views into this string, so it has to outlive them.
    const std::string text = with_replacements(log_bytes);
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // A newline at the very end leaves nothing to read, so it adds no empty last line, while
        // "a\n\nb" still gives three lines.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    // Compared before subtracting, because the unsigned difference would wrap for a short log.
    const std::size_t from = lines.size() > REPORT_TAIL_LINES ? lines.size() - REPORT_TAIL_LINES : 0;
    std::string out;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (i != from) out.push_back('\n');
        out += lines[i];
    }
    return out;
}

// Each value is searched for in the result of the one before, so order matters where one contains
// another: once "cde" has turned "abcdef" into "ab~f", the longer value is no longer found. Put
// the longer one first.
std::string scrub_private_values(std::string text, std::span<const PrivateValue> values) {
    for (const PrivateValue& value : values) {
        // Values of one or two bytes would also match inside ordinary words, so they are left
        // alone.
        if (value.text.size() < 3) continue;
        std::string out;
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = find_private(text, value.text, from);
            if (at == std::string::npos) break;
            out.append(text, from, at - from);
            out.push_back('~');
            // The search resumes behind the match in the old text, so the '~' just written is not
            // searched for this value.
            from = at + value.text.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

std::string scrub_email_addresses(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t word_start = 0;
    // Runs one step past the last byte so that a final word without a separator is handled too.
    // Spaces and newlines are copied as they stand, which keeps the line layout.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != '\n') continue;
        const std::string_view word = text.substr(word_start, i - word_start);
        out += is_email_word(word) ? std::string_view("[email]") : word;
        if (i < text.size()) out.push_back(text[i]);
        word_start = i + 1;
    }
    return out;
}

std::string cap_report(std::string text) {
    if (text.size() <= REPORT_MAX_BYTES) return text;
    // Keeps the end of the report, where the newest log lines are. The loop then skips UTF-8
    // continuation bytes (10xxxxxx), so the kept text does not begin in the middle of a character.
    std::size_t start = text.size() - REPORT_MAX_BYTES;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    return "(older lines left out)\n" + text.substr(start);
}

std::string diagnostics_report_text(std::string_view version, std::string_view extra, const ReportFacts& facts) {
    std::string text = "Tessellux " + std::string(version) + " on " +
                       std::string(trim_white_space(with_replacements(facts.windows_version))) + "\n";
    text += "arch: x86_64\n";
    if (!is_blank(extra)) {
        text += trim_white_space_end(extra);
        text += "\n";
    }
    text += "--- log ---\n";
    if (facts.log) text += log_tail(*facts.log);
    // The cap comes last: cutting first could leave half a private value or address at the start,
    // which the searches would no longer recognise. Both replacements run over the whole text,
    // heading and extra lines included.
    return cap_report(scrub_email_addresses(scrub_private_values(std::move(text), facts.private_values)));
}

std::string json_quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // JSON allows no raw control characters in a string, so each becomes a space, line
            // breaks included. The cast keeps bytes from 0x80 up from counting as negative where
            // char is signed.
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string diagnostics_request_body(std::string_view version, std::string_view report) {
    return "{\"app\":\"tessellux\",\"version\":" + json_quote(version) + ",\"platform\":\"windows\",\"report\":" +
           json_quote(report) + "}";
}

// Matches these exact bytes, so a reply with a space after the colon does not count as a success.
bool response_ok(std::string_view reply) { return reply.find("\"ok\":true") != std::string_view::npos; }

std::string reply_reference(std::string_view reply) {
    constexpr std::string_view KEY = "\"id\"";
    const std::size_t at = reply.find(KEY);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + KEY.size();
    // The search for the value stops at the next "id" key. In {"ok":true,"id":"ab12"} the piece is
    // :"ab12"} with quotes at 1 and 6, which gives the four characters between them. Without a
    // closing quote the rest of the piece is taken.
    const std::size_t next = reply.find(KEY, from);
    const std::string_view piece = reply.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from);
    const std::size_t open = piece.find('"');
    if (open == std::string_view::npos) return {};
    const std::size_t close = piece.find('"', open + 1);
    return std::string(piece.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

std::string shown_reference(std::string_view reference) {
    std::string out;
    for (const char c : reference) {
        if (out.size() == REFERENCE_LIMIT) break;
        // Keeps printable ASCII only, and the limit counts the characters kept, not those read.
        if (c >= 0x20 && c < 0x7F) out.push_back(c);
    }
    return out;
}

DiagnosticsOutcome read_diagnostics_reply(const TextReply& reply) {
    switch (reply.end) {
        case FetchEnd::Transport: return DiagnosticsError::Offline;
        case FetchEnd::Refused:
        case FetchEnd::Stopped: return DiagnosticsError::Failed;
        case FetchEnd::Done: break;
    }
    if (reply.status >= 400) return DiagnosticsError::Failed;
    // A reply over the size limit is read as empty, so it lacks the success mark and ends as
    // Failed whatever its status.
    const std::string text = reply.over ? std::string() : with_replacements(reply.body);
    if (!response_ok(text)) return DiagnosticsError::Failed;
    return shown_reference(reply_reference(text));
}

DiagnosticsOutcome send_diagnostics_report(HttpsClient& client, std::string_view version, std::string_view report) {
    const auto address = parse_https_address(std::string(DIAGNOSTICS_BASE_URL) + "/diagnostics");
    if (!address) return DiagnosticsError::Failed;
    HttpsRequest request;
    request.method = HttpsMethod::Post;
    request.address = *address;
    request.content_type = "application/json";
    request.body = diagnostics_request_body(version, report);
    request.deadline = deadline_in(DIAGNOSTICS_TIME_LIMIT);
    TextReply reply = fetch_text(client, request, RedirectRule::SameHost, REPLY_LIMIT);
    return read_diagnostics_reply(reply);
}

// Hands out a new number for each send, or nothing while one is running. The caller keeps the
// number and gives it back to accept() with the result.
std::optional<std::uint32_t> DiagnosticsGate::start() {
    if (sending) return std::nullopt;
    sending = true;
    send = next_send++;
    return send;
}

bool DiagnosticsGate::accept(std::uint32_t number) {
    // A result from another send, or a second one for the same send, is turned away and leaves the
    // state as it was.
    if (!sending || number != send) return false;
    sending = false;
    return true;
}

DiagnosticsMessage diagnostics_message(const std::optional<DiagnosticsOutcome>& outcome) {
    constexpr std::string_view FAILED_CAPTION = "Could not send the report";
    if (outcome) {
        if (const auto* reference = std::get_if<std::string>(&*outcome))
            return {"The report was sent.\n\nYour reference is " + shown_reference(*reference) + ". If you write to " +
                        std::string(SUPPORT_EMAIL) + ", mention it.",
                    "Thank you", false};
        if (std::get<DiagnosticsError>(*outcome) == DiagnosticsError::Offline)
            return {"No internet connection. Try again when you are online.", FAILED_CAPTION, true};
    }
    // Reached for Failed and also when there is no outcome at all.
    return {"Something went wrong on our side. Please try again in a moment.", FAILED_CAPTION, true};
}

}  // namespace tx::launcher
