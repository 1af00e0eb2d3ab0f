// The diagnostics report: the question, the facts it carries, the scrubbing of personal
// details, the request's JSON and the reading of the service's reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "launcher/fetch.h"
#include "launcher/update_offer.h"

namespace tx::launcher {

inline constexpr std::size_t REPORT_TAIL_LINES = 250;
inline constexpr std::size_t REPORT_MAX_BYTES = 49152;
inline constexpr std::size_t REPLY_LIMIT = 10485760;
inline constexpr std::size_t REFERENCE_LIMIT = 64;
inline constexpr std::chrono::milliseconds DIAGNOSTICS_TIME_LIMIT{20000};

inline constexpr std::string_view DIAGNOSTICS_CAPTION = "Send diagnostic info";
// Says what the scrubbing removes, and no more than that.
inline constexpr std::string_view DIAGNOSTICS_QUESTION =
    "This sends a short report to Tessellux support: the versions of Tessellux and Windows, which worlds are "
    "running, and the app's recent log. User and computer names and e-mail addresses are removed from it; no "
    "files or screenshots are sent.\n\nSend it?";
inline constexpr std::string_view DIAGNOSTICS_BUTTON_TEXT = "Send diagnostics";
inline constexpr std::string_view DIAGNOSTICS_SENDING_TEXT = "Sending\u2026";

enum class DiagnosticsError : std::uint8_t { Offline, Failed };
// The reference the service gave, or why sending failed.
using DiagnosticsOutcome = std::variant<std::string, DiagnosticsError>;

// "worlds running: <names joined by ", " or none>\nupdate available: <version or no>".
std::string diagnostics_extra_text(std::span<const std::string_view> running_names, std::string_view waiting_version);

// A personal detail to take out of the report: replaced by "~" wherever it stands, ASCII
// letter case ignored (Windows ignores it in account names, paths and the computer's name)
// and '/' and '\' taken for each other (a path is written either way).
struct PrivateValue {
    std::string text;
};

// What the report is made of, gathered on Windows.
struct ReportFacts {
    std::string windows_version;     // as "ver" prints it; trimmed here
    std::optional<std::string> log;  // the log file's bytes, none when there is none
    std::vector<PrivateValue> private_values;  // in the order they are replaced
};

// The last REPORT_TAIL_LINES lines of the log, joined by "\n" (a "\r" before a line end
// removed), with invalid UTF-8 replaced rather than the log dropped.
std::string log_tail(std::string_view log_bytes);

// Every value of at least 3 bytes replaced by "~", in order.
std::string scrub_private_values(std::string text, std::span<const PrivateValue> values);
// Every space-separated word whose core (the word less leading and trailing characters other
// than ASCII letters, digits, '-', '.' and '@') has 6 bytes or more and holds '@' and '.'
// becomes "[email]". "%40" and the full-width U+FF20 count as '@': they are read as one.
std::string scrub_email_addresses(std::string_view text);
// The end of a report longer than REPORT_MAX_BYTES, after "(older lines left out)\n".
std::string cap_report(std::string text);

// The report text, scrubbed and capped.
std::string diagnostics_report_text(std::string_view version, std::string_view extra, const ReportFacts& facts);

// The text as a JSON string literal: quotes and backslashes escaped, control characters
// turned into spaces.
std::string json_quote(std::string_view text);
// {"app":"tessellux","version":…,"platform":"windows","report":…}
std::string diagnostics_request_body(std::string_view version, std::string_view report);

// Whether the reply holds "ok":true exactly.
bool response_ok(std::string_view reply);
// The "id" string of the reply as the service writes it (empty when none).
std::string reply_reference(std::string_view reply);
// The reference as shown: printable ASCII only, at most REFERENCE_LIMIT characters.
std::string shown_reference(std::string_view reference);

// The reply as the send reads it.
DiagnosticsOutcome read_diagnostics_reply(const TextReply& reply);

// The POST over the client; the report already built.
DiagnosticsOutcome send_diagnostics_report(HttpsClient& client, std::string_view version, std::string_view report);

// The one report under way, by number: WM_DIAGNOSTICS_RESULT carries its send's number, and a
// message with no send running, or with another number (another program can post one), is
// ignored rather than shown over a real send.
struct DiagnosticsGate {
    bool sending = false;
    std::uint32_t send = 0;       // the running send's number
    std::uint32_t next_send = 1;  // seeded by the caller with an unpredictable number
    // A new send's number, or none while one runs.
    std::optional<std::uint32_t> start();
    // The thread that was to send could not start.
    void abandon() { sending = false; }
    // Whether the result message is the running send's; it ends the send.
    bool accept(std::uint32_t number);
};

// The message box for an outcome (none: the slot was empty).
struct DiagnosticsMessage {
    std::string text;
    std::string_view caption;
    bool warning = false;
};
DiagnosticsMessage diagnostics_message(const std::optional<DiagnosticsOutcome>& outcome);

}  // namespace tx::launcher
