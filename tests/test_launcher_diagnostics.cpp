// The diagnostics report: its lines, the log's tail, the personal details taken out (in any
// letter case, the profile path with either slash and in its short form, and the computer's
// name), the cut
// to its size, the JSON it travels in and the reading of the service's reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_https.h"
#include "launcher/diagnostics.h"
#include "launcher/version.h"

namespace {

using testing_support::FakeHttps;

// The last line ends in CR LF like the others, so a log made here shows the first lines dropped,
// the line ends turned into LF and the final line end taken off.
std::string numbered_log(int lines) {
    std::string log;
    for (int i = 1; i <= lines; ++i) log += "line " + std::to_string(i) + "\r\n";
    return log;
}

TEST(DiagnosticsReport, LinesInOrderWithTheLogsTail) {
    const std::string_view running[] = {"Verdel", "Snowleaf"};
    const std::string extra = tx::launcher::diagnostics_extra_text(running, "");
    EXPECT_EQ(extra, "worlds running: Verdel, Snowleaf\nupdate available: no");
    EXPECT_EQ(tx::launcher::diagnostics_extra_text({}, "1.1.0"), "worlds running: none\nupdate available: 1.1.0");

    tx::launcher::ReportFacts facts;
    facts.windows_version = "\r\nMicrosoft Windows [Version 10.0.19045.3803]\r\n";
    facts.log = numbered_log(1000);
    const std::string report = tx::launcher::diagnostics_report_text(tx::launcher::APP_VERSION, extra + "  \n", facts);
    // The tail holds 250 lines: of 1000 lines the first one kept is 1000 - 250 + 1 = 751. The head
    // has neither the line ends around the Windows version nor the blanks after the extra text, so
    // both are trimmed.
    const std::string head = "Tessellux 1.0.2 on Microsoft Windows [Version 10.0.19045.3803]\narch: x86_64\n" + extra +
                             "\n--- log ---\nline 751\n";
    EXPECT_EQ(report.substr(0, head.size()), head);
    EXPECT_TRUE(report.ends_with("\nline 1000"));

    EXPECT_EQ(tx::launcher::log_tail(numbered_log(10)), tx::launcher::log_tail(numbered_log(10) + ""));
    EXPECT_TRUE(tx::launcher::log_tail(numbered_log(10)).starts_with("line 1\nline 2\n"));
    EXPECT_EQ(tx::launcher::log_tail("a\nb"), "a\nb");
    EXPECT_EQ(tx::launcher::log_tail(""), "");

    // A blank extra text adds no lines; a missing log an empty tail.
    tx::launcher::ReportFacts bare;
    EXPECT_EQ(tx::launcher::diagnostics_report_text("1.0.2", " \n ", bare), "Tessellux 1.0.2 on \narch: x86_64\n--- log ---\n");
}

TEST(DiagnosticsReport, OneBadByteCostsOneCharacterNotTheWholeLog) {
    // The byte 0xff can start no UTF-8 character and becomes one U+FFFD. The bytes e2 82 begin a
    // three-byte character whose last byte is missing; they become two, one for each byte, and the
    // text after them survives.
    const std::string tail = tx::launcher::log_tail("good line\nbad \xff byte\n\xe2\x82 cut\n");
    EXPECT_EQ(tail, "good line\nbad \xef\xbf\xbd byte\n\xef\xbf\xbd\xef\xbf\xbd cut");
}

TEST(DiagnosticsReport, PersonalDetailsAreScrubbed) {
    // The profile path has to go before the bare account name. With the name first,
    // C:\Users\Kimberly would turn into C:\Users\~, which no longer matches the path, and the
    // single ~ expected below would not come out.
    const std::vector<tx::launcher::PrivateValue> values = {
        {"C:\\Users\\Kimberly"}, {"C:\\Users\\KIMBER~1"}, {"Kimberly"}, {"ab"}, {"DESKTOP-7QX"},
    };
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"C:\\Users\\kimberly\\AppData\\x", "~\\AppData\\x"},
        {"c:\\users\\KIMBERLY\\AppData", "~\\AppData"},               // paths in any letter case
        {"C:\\Users\\KIMBER~1\\AppData\\Local\\Temp", "~\\AppData\\Local\\Temp"},  // the short form
        {"c:\\users\\kimber~1\\x", "~\\x"},
        {"hello kimberlys", "hello ~s"},                               // plain substring
        {"KIMBERLY and kimberly", "~ and ~"},                          // account names ignore case
        {"c:/users/kimberly/AppData", "~/AppData"},                    // the profile with either slash
        {"C:\\Users/KIMBER~1\\x", "~\\x"},
        {"ab cd", "ab cd"},                                            // too short to replace
        {"host desktop-7qx.local", "host ~.local"},                    // the computer's name
    };
    for (const Case& c : cases) EXPECT_EQ(tx::launcher::scrub_private_values(c.text, values), c.want) << c.text;

    const Case emails[] = {
        {"mail (kim@example.com), sent", "mail [email] sent"},
        {"a@b.c is short a@b.cd", "a@b.c is short [email]"},
        {"kim@example no dot", "kim@example no dot"},
        {"two  spaces\tx@y.zz\nkim@mail.org", "two  [email]\n[email]"},  // a tab does not split a word
        // An at sign percent-encoded or full-width is read as one.
        {"to kim%40corp.com now", "to [email] now"},
        {"to kim\uFF20corp.com now", "to [email] now"},
        {"50%40 off.now", "50%40 off.now"},  // no dot in the word: no address
        {"kim%41corp.com", "kim%41corp.com"},
    };
    for (const Case& c : emails) EXPECT_EQ(tx::launcher::scrub_email_addresses(c.text), c.want) << c.text;
}

TEST(DiagnosticsReport, LongReportsKeepTheirEnd) {
    std::string text(60000, 'a');
    // The last 49152 bytes begin at offset 60000 - 49152 = 10848, and the euro sign fills 10847 to
    // 10849. Its first byte falls before the cut; the two left over are no character on their own.
    text.replace(60000 - 49152 - 1, 3, "\xe2\x82\xac");  // a euro sign across the cut
    const std::string capped = tx::launcher::cap_report(text);
    ASSERT_TRUE(capped.starts_with("(older lines left out)\n"));
    // Those two bytes are dropped as well, hence the - 2. The note comes on top of the limit, so a
    // capped report can be longer than 49152 bytes.
    EXPECT_EQ(capped.size(), std::string_view("(older lines left out)\n").size() + 49152 - 2);
    EXPECT_EQ(tx::launcher::cap_report("short"), "short");
    EXPECT_EQ(tx::launcher::cap_report(std::string(49152, 'x')).size(), 49152u);
}

TEST(DiagnosticsRequest, JsonHasNoRawControlCharacters) {
    // Quotes and backslashes are escaped, while LF, tab and 0x01 turn into one space apiece, so
    // the report loses its line breaks in the JSON. 0x7f and the UTF-8 bytes of the accented
    // letter pass through, which JSON permits inside a string.
    EXPECT_EQ(tx::launcher::json_quote("a\"b\\c\nd\te\x01\x7f\u00e9"), "\"a\\\"b\\\\c d e \x7f\u00e9\"");
    EXPECT_EQ(tx::launcher::json_quote(""), "\"\"");
    EXPECT_EQ(tx::launcher::diagnostics_request_body("1.0.2", "x\ny"),
              R"({"app":"tessellux","version":"1.0.2","platform":"windows","report":"x y"})");
}

TEST(DiagnosticsReply, OkAndReferenceAsTheServiceWritesThem) {
    struct Case {
        const char* reply;
        bool ok;
        const char* reference;
    };
    // The reply is searched as text and not parsed: one space before true makes it not ok,
    // although the id is still found. An id that is a number gives no reference, one without a
    // closing quote runs to the end, and of two the first counts.
    const Case cases[] = {
        {R"({"ok":true,"id":"R-42"})", true, "R-42"},
        {R"({"ok": true,"id":"R-42"})", false, "R-42"},
        {R"({"OK":true})", false, ""},
        {R"({"ok":true,"id":42})", true, ""},
        {R"({"ok":true,"id":"open)", true, "open"},
        {R"({"ok":true})", true, ""},
        {R"({"id":"a" "id":"b","ok":true})", true, "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tx::launcher::response_ok(c.reply), c.ok) << c.reply;
        EXPECT_EQ(tx::launcher::reply_reference(c.reply), c.reference) << c.reply;
    }
    // CR, LF, ESC and the right-to-left override U+202E are removed before the length is limited.
    // What is left of the start, R-42[2J, has 7 characters, and 57 more reach the limit of 64.
    EXPECT_EQ(tx::launcher::shown_reference("R-42\r\n\x1b[2J\u202e" + std::string(100, 'x')), "R-42[2J" + std::string(57, 'x'));
}

TEST(DiagnosticsReply, OutcomesAndTheirMessages) {
    // Runs one send against a fresh fake whose script is keyed by host and path without the
    // scheme. The lambda returns a value, so ASSERT macros cannot be used in it; at(0) throws
    // instead when nothing was asked.
    const auto send = [](testing_support::ScriptedReply reply) {
        FakeHttps https;
        https.replies["api.tessellux.app/functions/v1/diagnostics"] = std::move(reply);
        const tx::launcher::DiagnosticsOutcome outcome = tx::launcher::send_diagnostics_report(https, "1.0.2", "report\ntext");
        EXPECT_EQ(https.asked.at(0).content_type, "application/json");
        EXPECT_EQ(https.asked.at(0).method, tx::HttpsMethod::Post);
        return outcome;
    };
    EXPECT_EQ(send({{200, std::nullopt, std::nullopt}, {R"({"ok":true,)", R"("id":"R-42"})"}}),
              tx::launcher::DiagnosticsOutcome(std::string("R-42")));
    EXPECT_EQ(send({{500, std::nullopt, std::nullopt}, {R"({"ok":true})"}}), tx::launcher::DiagnosticsOutcome(tx::launcher::DiagnosticsError::Failed));
    EXPECT_EQ(send({{}, {}, std::nullopt, true}), tx::launcher::DiagnosticsOutcome(tx::launcher::DiagnosticsError::Offline));
    EXPECT_EQ(send({{200, std::nullopt, std::nullopt}, {R"({"ok": true})"}}), tx::launcher::DiagnosticsOutcome(tx::launcher::DiagnosticsError::Failed));
    // A reply past 10 MiB counts as empty.
    EXPECT_EQ(send({{200, std::nullopt, std::nullopt}, {R"({"ok":true})", std::string(tx::launcher::REPLY_LIMIT, ' ')}}),
              tx::launcher::DiagnosticsOutcome(tx::launcher::DiagnosticsError::Failed));

    EXPECT_EQ(tx::launcher::diagnostics_message(tx::launcher::DiagnosticsOutcome(std::string("R-42"))).text,
              "The report was sent.\n\nYour reference is R-42. If you write to support@tessellux.app, mention it.");
    EXPECT_EQ(tx::launcher::diagnostics_message(tx::launcher::DiagnosticsOutcome(tx::launcher::DiagnosticsError::Offline)).text,
              "No internet connection. Try again when you are online.");
    EXPECT_EQ(tx::launcher::diagnostics_message(std::nullopt).text, "Something went wrong on our side. Please try again in a moment.");
    EXPECT_EQ(tx::launcher::diagnostics_message(tx::launcher::DiagnosticsOutcome(tx::launcher::DiagnosticsError::Failed)).caption, "Could not send the report");
}

// Catches a result message that another program forged, or one of an older send: shown over a
// real send, it put up the error box and enabled the button while the report was on its way.
TEST(DiagnosticsResult, OnlyTheRunningSendsMessageCounts) {
    tx::launcher::DiagnosticsGate gate;
    // The largest 32-bit number makes the counter wrap during the test; two sends in a row must
    // still get different numbers.
    gate.next_send = 0xFFFFFFFFu;
    EXPECT_FALSE(gate.accept(0)) << "no send running";
    EXPECT_FALSE(gate.accept(0xFFFFFFFFu)) << "no send running";
    const auto send = gate.start();
    ASSERT_TRUE(send);
    EXPECT_FALSE(gate.start()) << "one report at a time";
    EXPECT_FALSE(gate.accept(*send + 1));
    EXPECT_FALSE(gate.accept(0));
    EXPECT_TRUE(gate.sending) << "a forged message leaves the send running";
    EXPECT_TRUE(gate.accept(*send));
    EXPECT_FALSE(gate.accept(*send)) << "its result once";
    const auto next = gate.start();
    ASSERT_TRUE(next);
    EXPECT_NE(*next, *send);
    EXPECT_FALSE(gate.accept(*send)) << "an older send's message";
    // Ends a send that will bring no result. Without it the gate would stay taken and start()
    // would refuse the next report.
    gate.abandon();
    EXPECT_FALSE(gate.accept(*next)) << "a send whose thread never started";
    EXPECT_TRUE(gate.start());
}

}  // namespace
