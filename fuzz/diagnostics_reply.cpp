// The diagnostics service's reply: whatever it sends, the outcome is a reference of at most 64
// printable characters or a failure, and the message shown for it is well-formed text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "launcher/diagnostics.h"
#include "support/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tx::launcher::TextReply reply;
    reply.end = tx::launcher::FetchEnd::Done;
    reply.status = size > 0 && data[0] == 'X' ? 500 : 200;
    reply.body.assign(reinterpret_cast<const char*>(data), size);
    const tx::launcher::DiagnosticsOutcome outcome = tx::launcher::read_diagnostics_reply(reply);
    if (const auto* reference = std::get_if<std::string>(&outcome)) {
        if (reference->size() > tx::launcher::REFERENCE_LIMIT) std::abort();
        for (const char c : *reference)
            if (c < 0x20 || c > 0x7E) std::abort();
        if (!tx::launcher::response_ok(reply.body)) std::abort();
    }
    if (!tx::is_valid_utf8(tx::launcher::diagnostics_message(outcome).text)) std::abort();
    // The report built from the same bytes as a log: valid UTF-8 JSON without raw control characters.
    tx::launcher::ReportFacts facts;
    facts.log = reply.body;
    facts.private_values = {{"kimberly"}, {"C:\\Users\\kimberly"}};
    const std::string report = tx::launcher::diagnostics_report_text("1.0.2", "worlds running: none", facts);
    if (!tx::is_valid_utf8(report)) std::abort();
    if (report.size() > tx::launcher::REPORT_MAX_BYTES + 32) std::abort();
    const std::string body = tx::launcher::diagnostics_request_body("1.0.2", report);
    for (const char c : body)
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    return 0;
}
