// The update: version texts, the manifest's text search, the address check with the texts
// that different readers take apart differently, the redirect rule, the schedule and the
// question once per version, the installer's file name, progress, the download's failures
// and the messages that only the running job may send.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "fake_https.h"
#include "launcher/address.h"
#include "launcher/download.h"
#include "launcher/fetch.h"
#include "launcher/manifest.h"
#include "launcher/update_offer.h"
#include "launcher/version.h"
#include "sha256_reference.h"

namespace {

using testing_support::FakeHttps;
using testing_support::FakeInstallerFile;
using testing_support::ReferenceSha256;
using testing_support::ScriptedReply;

// Digests for the scripted bodies come from the same reference implementation that the downloads
// below hash with, in lower-case hex. The standard vectors at the end check it, so look there
// first when many download tests fail at once.
std::string sha256_hex(std::string_view bytes) {
    ReferenceSha256 hasher;
    hasher.start();
    hasher.add({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return tx::launcher::hex_digest(*hasher.finish());
}

TEST(Versions, TextsReadAsTheirNumbersOrNotAtAll) {
    struct Case {
        const char* text;
        std::optional<tx::launcher::Version> want;
    };
    // Blanks at both ends, Unicode ones included, and leading v's are skipped, then up to three
    // numbers are read. Missing ones count as 0, and whatever follows the third is ignored. A dot
    // before the third must be followed by a digit, so 1.2. is refused while 1.2.3.x is read. A
    // number has to fit 32 bits: 4294967295 does, 4294967296 does not.
    const Case cases[] = {
        {"  v1.4 ", tx::launcher::Version{1, 4, 0}},   {"V2", tx::launcher::Version{2, 0, 0}},
        {"vV1.4", tx::launcher::Version{1, 4, 0}},     {"\u00a0\u30001.2.3\u2029", tx::launcher::Version{1, 2, 3}},
        {"1.2.3-beta.1", tx::launcher::Version{1, 2, 3}}, {"1.2.3+5", tx::launcher::Version{1, 2, 3}},
        {"1.2.3 remark", tx::launcher::Version{1, 2, 3}}, {"1.2.3.4", tx::launcher::Version{1, 2, 3}},
        {"1.2.3.x", tx::launcher::Version{1, 2, 3}},   {"01.002", tx::launcher::Version{1, 2, 0}},
        {"4294967295.0.0", tx::launcher::Version{4294967295u, 0, 0}},
        {"", std::nullopt},   {"v", std::nullopt},    {"-1.2", std::nullopt}, {"+1", std::nullopt},
        {"1.x", std::nullopt}, {".5", std::nullopt},  {"1..3", std::nullopt}, {"1.2.", std::nullopt},
        {"4294967296", std::nullopt}, {"\uff11.2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::launcher::parse_version(c.text), c.want) << '"' << c.text << '"';
}

TEST(Versions, NewerMeansNumericallyGreater) {
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    // The numbers are compared, not the texts: as text 1.0.10 would sort before 1.0.9. A suffix is
    // dropped in reading, so 1.0.2-rc1 equals 1.0.2 and is not newer. When either side cannot be
    // read, the answer is no.
    const Case cases[] = {
        {"1.0.10", "1.0.9", true}, {"2.0.0", "1.9.9", true},  {"1.1", "1.0.9", true},
        {"1.0.2", "1.0.2", false}, {"1.0.2-rc1", "1.0.2", false}, {"1.0.1", "1.0.2", false},
        {"x", "1.0.0", false},     {"2.0.0", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::launcher::is_newer_version(c.candidate, c.current), c.newer) << c.candidate;
    EXPECT_FALSE(tx::launcher::is_newer_version("1.0.2-rc1", tx::launcher::APP_VERSION));
}

TEST(Manifest, StringFieldIsTheFirstOccurrenceOnly) {
    struct Case {
        const char* text;
        std::optional<std::string_view> want;
    };
    // The search takes the first quoted version in the text and wants a colon and a quoted value
    // after it. In the fourth row that first hit is the value of notes, followed by a comma, so
    // the result is empty though a real field comes later. In the sixth the value ends at the
    // quote after the backslash.
    const Case cases[] = {
        {R"({"version":"1.1.0"})", "1.1.0"},
        {"{\"version\" \t:\n \"1.1.0\"}", "1.1.0"},
        {R"({"version":1.1})", std::nullopt},                                // a number is not found
        {R"({"notes":"version","version":"9.0.0"})", std::nullopt},  // the first occurrence only
        {R"({"version":"1.1)", std::nullopt},                                // no closing quote
        {R"({"version":"a\"b"})", "a\\"},                                    // escapes are not read
        {R"({"other":"x"})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::launcher::json_string_field(c.text, "version"), c.want) << c.text;
}

// Puts the three texts in as they are, without escaping. json_string_field reads no escapes
// either, so a backslash in a version reaches the check unchanged; a quote in an argument would
// end its field early.
std::string manifest(std::string_view version, std::string_view url, std::string_view digest) {
    return "{\"version\":\"" + std::string(version) + "\",\"windows_url\":\"" + std::string(url) +
           "\",\"windows_sha256\":\"" + std::string(digest) + "\",\"notes\":\"x\"}";
}

TEST(Manifest, OffersOnlyANewerVersionWithAnAllowedAddress) {
    const std::string hex(64, 'a');
    const std::string url = "https://download.tessellux.app/Tessellux-Setup-1.1.0.exe";
    const auto info = tx::launcher::parse_update_manifest(manifest(" 1.1.0 ", url, "  " + std::string(64, 'A')), "1.0.2",
                                                tx::launcher::UpdatePlatform::Windows);
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, (tx::launcher::UpdateInfo{"1.1.0", url, hex}));

    EXPECT_FALSE(tx::launcher::parse_update_manifest(manifest("1.0.2", url, hex), "1.0.2", tx::launcher::UpdatePlatform::Windows));
    EXPECT_FALSE(tx::launcher::parse_update_manifest(manifest("1.1.0", "http://download.tessellux.app/a.exe", hex), "1.0.2",
                                           tx::launcher::UpdatePlatform::Windows));
    // A digest that is not 64 hexadecimal digits leaves the update without one.
    for (const std::string& bad : {std::string(63, 'a'), std::string(65, 'a'), std::string(63, 'a') + "g"})
        EXPECT_EQ(tx::launcher::parse_update_manifest(manifest("1.1.0", url, bad), "1.0.2", tx::launcher::UpdatePlatform::Windows)->digest, "");
    // The other platform's keys.
    const std::string mac = R"({"version":"2.0","mac_url":"https://tessellux.app/a.dmg","mac_sha256":""})";
    EXPECT_TRUE(tx::launcher::parse_update_manifest(mac, "1.0.2", tx::launcher::UpdatePlatform::Mac));
    // The version is newer here too, but the Windows keys are absent, so nothing can be offered:
    // the address is looked up under the keys of the platform asked for.
    EXPECT_FALSE(tx::launcher::parse_update_manifest(mac, "1.0.2", tx::launcher::UpdatePlatform::Windows));
}

TEST(Manifest, VersionTextsThatCouldNameAnotherFileAreRefused) {
    const std::string url = "https://download.tessellux.app/a.exe";
    const std::string hex(64, 'a');
    // A reader that stops after the third number, as parse_version does, takes 2.0.0 from the
    // first five texts and finds it newer. The check of the characters has to stop them, because
    // the version becomes part of a file name. The last text has 2 + 70 = 72 characters, past the
    // longest that is accepted.
    for (const std::string& hostile : {std::string("2.0.0\\..\\..\\evil"), std::string("2.0.0/x"), std::string("2.0.0:x"),
                                      std::string("2.0.0 beta"), std::string("2.0.0\u00e9"), "2." + std::string(70, '1')}) {
        EXPECT_FALSE(tx::launcher::parse_update_manifest(manifest(hostile, url, hex), "1.0.2", tx::launcher::UpdatePlatform::Windows)) << hostile;
        EXPECT_FALSE(tx::launcher::installer_file_name(hostile)) << hostile;
    }
    EXPECT_EQ(tx::launcher::installer_file_name("2.0.0-rc.1+b7"), "Tessellux-Setup-2.0.0-rc.1+b7.exe");
    // Length and characters are what count here: 64 nines pass, although parse_version would
    // refuse a number that large. The name and the comparison are two separate checks.
    EXPECT_TRUE(tx::launcher::installer_file_name(std::string(64, '9')));
    EXPECT_FALSE(tx::launcher::installer_file_name(""));
}

TEST(Addresses, OnlyTheMakersHostsOnOneReadingOfTheAddress) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://download.tessellux.app/Tessellux-Setup-1.1.0.exe", true},
        {"https://tessellux.app/get?x=1&y=2", true},
        {"https://DOWNLOAD.Tessellux.APP/a.exe", true},
        {"https://tessellux.app", true},
        {"https://tessellux.app?x", true},
        {"https://tessellux.app/a%20b.exe", true},
        {"http://tessellux.app/a.exe", false},
        {"HTTPS://tessellux.app/a.exe", false},
        {"https://", false},
        {"https:///a.exe", false},
        {"https://tessellux.app:443/a.exe", false},
        {"https://tessellux.app:8443/a.exe", false},
        {"https://user@tessellux.app/a.exe", false},
        {"https://tessellux.app@evil.example/a.exe", false},
        {"https://tessellux.app#@evil.example/", false},
        {"https://tessellux.app?@evil.example", false},
        {"https://evil.example/?tessellux.app", false},
        {"https://evil.example\\@tessellux.app/", false},
        {"https://tessellux.app\\.evil.example/", false},
        {"https://tessellux.app./a.exe", false},
        {"https://tessellux%2eapp/a.exe", false},
        {"https://%74essellux.app/a.exe", false},
        {"https://www.tessellux.app/a.exe", false},
        {"https://evil.download.tessellux.app/a.exe", false},
        {"https://tessellux.app.evil.example/a.exe", false},
        {"https://tessellux.app/a b.exe", false},
        {"https://tessellux.app/a\tb.exe", false},
        {"https://tessellux.app/a\r\nHost: evil", false},
        {"https://tessellux.app/a.exe#frag", false},
        {"https://tessellux.app/%zz", false},
        {"https://tessellux.app/a%2", false},
        {"https://[::1]/a.exe", false},
        // IP literals in every form a reader takes for one: dotted, one number, hex, octal.
        {"https://127.0.0.1/a.exe", false},
        {"https://2130706433/a.exe", false},
        {"https://0x7f.1/a.exe", false},
        {"https://0x7F000001/a.exe", false},
        {"https://0177.0.0.1/a.exe", false},
        {"https://tessellux.app.0x1/a.exe", false},
        {"https://tessellux.app/\u00e9.exe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tx::launcher::is_allowed_download_url(c.url), c.allowed) << c.url;

    // What the client is handed is what was checked: host, port 443 and path apart.
    const auto address = tx::launcher::parse_https_address("https://Tessellux.App?x=1");
    ASSERT_TRUE(address);
    // The host comes back in lower case, and a slash is put before the query because a request
    // path has to begin with one.
    EXPECT_EQ(*address, (tx::launcher::HttpsAddress{"tessellux.app", 443, "/?x=1"}));
    // Digits and "0x" elsewhere in a name are no IP literal.
    for (const char* host : {"https://0x7f.example/", "https://1.2.3.example/", "https://a1.b2/", "https://0xg/"})
        EXPECT_TRUE(tx::launcher::parse_https_address(host)) << host;
    // The last label decides. Digits alone, or 0x with nothing but hexadecimal digits after it,
    // make the host an IP address: a.0xff is one and so is a bare 0x, but 0xg is a name and so is
    // 1.2.3.example, whose last label is a word.
    for (const char* host : {"https://1.2.3.4/", "https://0x/", "https://a.0xff/"})
        EXPECT_FALSE(tx::launcher::parse_https_address(host)) << host;
}

TEST(Addresses, RedirectTargetsAreReadAgainstTheAnsweringAddress) {
    // A target beginning with one slash keeps the host, one with two slashes names a new host, and
    // a full https address replaces everything. The path of the answering address plays no part:
    // c.exe, which would have to be joined to /a/, is refused.
    const tx::launcher::HttpsAddress from{"download.tessellux.app", 443, "/a/b.exe"};
    EXPECT_EQ(tx::launcher::redirect_target(from, "/c.exe"), (tx::launcher::HttpsAddress{"download.tessellux.app", 443, "/c.exe"}));
    EXPECT_EQ(tx::launcher::redirect_target(from, "//tessellux.app/d"), (tx::launcher::HttpsAddress{"tessellux.app", 443, "/d"}));
    // A foreign host still comes back as an address. Whether it may be asked is decided in
    // fetch_text by the RedirectRule.
    EXPECT_EQ(tx::launcher::redirect_target(from, "https://cdn.example/e"), (tx::launcher::HttpsAddress{"cdn.example", 443, "/e"}));
    EXPECT_FALSE(tx::launcher::redirect_target(from, "http://tessellux.app/x"));
    EXPECT_FALSE(tx::launcher::redirect_target(from, "c.exe"));
    EXPECT_FALSE(tx::launcher::redirect_target(from, "/c@evil"));
}

TEST(Fetch, RedirectsAreFollowedOnlyWhenTheirTargetPassesTheSameCheck) {
    FakeHttps https;
    // The head holds the status, the announced size and the redirect's target. The first hop stays
    // among the allowed hosts and the second leaves them. The third host has a good answer ready,
    // so a fetch that went there would end well and the test would notice.
    https.replies["download.tessellux.app/latest.json"] = {{302, std::nullopt, "https://tessellux.app/latest.json"}, {}};
    https.replies["tessellux.app/latest.json"] = {{301, std::nullopt, "https://cdn.example/latest.json"}, {}};
    https.replies["cdn.example/latest.json"] = {{200, std::nullopt, std::nullopt}, {"{}"}};
    tx::HttpsRequest request;
    request.address = *tx::launcher::parse_https_address("https://download.tessellux.app/latest.json");
    request.deadline = tx::launcher::deadline_in(std::chrono::seconds(8));
    const tx::launcher::TextReply reply = tx::launcher::fetch_text(https, request, tx::launcher::RedirectRule::DownloadHosts, 100);
    EXPECT_EQ(reply.end, tx::launcher::FetchEnd::Refused);
    ASSERT_EQ(https.asked.size(), 2u);  // the other host is never asked

    // A loop ends after the limit.
    FakeHttps loop;
    loop.replies["tessellux.app/a"] = {{307, std::nullopt, "/a"}, {}};
    request.address = {"tessellux.app", 443, "/a"};
    EXPECT_EQ(tx::launcher::fetch_text(loop, request, tx::launcher::RedirectRule::DownloadHosts, 100).end, tx::launcher::FetchEnd::Refused);
    // The first request and REDIRECT_LIMIT followed redirects are asked; the redirect after those
    // is refused without another request.
    EXPECT_EQ(loop.asked.size(), static_cast<std::size_t>(tx::launcher::REDIRECT_LIMIT + 1));

    // The diagnostics POST: its own host only, and only redirects that keep the method.
    FakeHttps post;
    post.replies["api.tessellux.app/x"] = {{308, std::nullopt, "/y"}, {}};
    post.replies["api.tessellux.app/y"] = {{200, std::nullopt, std::nullopt}, {"ok"}};
    post.replies["api.tessellux.app/z"] = {{307, std::nullopt, "https://tessellux.app/y"}, {}};
    post.replies["api.tessellux.app/w"] = {{302, std::nullopt, "/y"}, {"moved"}};
    request.method = tx::HttpsMethod::Post;
    request.body = "{}";
    request.address = {"api.tessellux.app", 443, "/x"};
    const tx::launcher::TextReply followed = tx::launcher::fetch_text(post, request, tx::launcher::RedirectRule::SameHost, 100);
    EXPECT_EQ(followed.body, "ok");
    EXPECT_EQ(post.asked.back().body, "{}");
    request.address.path = "/z";
    // tessellux.app would pass under DownloadHosts; SameHost refuses it, so the body of the POST
    // does not travel to a second host.
    EXPECT_EQ(tx::launcher::fetch_text(post, request, tx::launcher::RedirectRule::SameHost, 100).end, tx::launcher::FetchEnd::Refused);
    request.address.path = "/w";
    // On a 302 many clients turn a POST into a GET and lose the body. Here it is not followed: the
    // answer is handed back as it came, and the caller sees a status that is not 200.
    const tx::launcher::TextReply kept = tx::launcher::fetch_text(post, request, tx::launcher::RedirectRule::SameHost, 100);
    EXPECT_EQ(kept.status, 302u);
    EXPECT_EQ(kept.body, "moved");
}

// Catches a failed check logged as "nothing newer" (offline, a TLS or HTTP failure and a
// manifest that does not parse read alike in a diagnostics report), a failure that offers an
// update, and a reason without its code: each way a check ends, with its log line. Only a
// newer version offers anything.
TEST(UpdateCheck, EachFailureLogsItsReason) {
    namespace lx = tx::launcher;
    const std::string url = "https://download.tessellux.app/Tessellux-Setup-1.1.0.exe";
    const std::string good = manifest("1.1.0", url, std::string(64, 'b'));
    const tx::HttpsHead ok{200, std::nullopt, std::nullopt};
    struct Case {
        const char* what;
        std::map<std::string, ScriptedReply> replies;  // by path on the download host
        lx::UpdateCheckEnd end;
        const char* line;
    };
    // The t value is the time handed to check_for_update further down. The script is keyed by the
    // whole path with its query, so the two numbers must change together.
    const std::string path = "/latest.json?t=1700000000";
    const auto only = [&](ScriptedReply reply) { return std::map<std::string, ScriptedReply>{{path, std::move(reply)}}; };
    // In a ScriptedReply the third field breaks the body off at that piece, the fourth makes the
    // request fail and the fifth is the code it fails with. The manifest is read up to 65536 bytes
    // and the rest ignored. In the multi-byte row the text before the accented letter fills 65535
    // bytes, so the limit keeps one of its two bytes and the text is no longer valid UTF-8.
    const Case cases[] = {
        {"a newer version, in two pieces", only({ok, {good.substr(0, 10), good.substr(10)}}), lx::UpdateCheckEnd::Newer,
         "update check: 1.1.0 is available"},
        {"keys past 65536 bytes are not read", only({ok, {good, std::string(70000, ' ')}}), lx::UpdateCheckEnd::Newer,
         "update check: 1.1.0 is available"},
        {"the version of now", only({ok, {manifest("1.0.2", url, "")}}), lx::UpdateCheckEnd::NothingNewer,
         "update check: nothing newer"},
        {"no name lookup", only({ok, {}, std::nullopt, true, lx::HTTPS_NAME_NOT_RESOLVED}), lx::UpdateCheckEnd::Offline,
         "update check failed: offline, the server could not be reached (error 12007)"},
        {"no connection", only({ok, {}, std::nullopt, true, lx::HTTPS_CANNOT_CONNECT}), lx::UpdateCheckEnd::Offline,
         "update check failed: offline, the server could not be reached (error 12029)"},
        {"the client's time-out", only({ok, {}, std::nullopt, true, lx::HTTPS_TIMEOUT}), lx::UpdateCheckEnd::TimedOut,
         "update check failed: no answer in time (error 12002)"},
        {"the certificate refused", only({ok, {}, std::nullopt, true, lx::HTTPS_SECURE_FAILURE}), lx::UpdateCheckEnd::Secure,
         "update check failed: the secure connection failed (error 12175)"},
        {"a revoked certificate", only({ok, {}, std::nullopt, true, lx::HTTPS_CERT_REVOKED}), lx::UpdateCheckEnd::Secure,
         "update check failed: the secure connection failed (error 12170)"},
        {"the body cut off", only({ok, {good}, 0, false, lx::HTTPS_CONNECTION_ERROR}), lx::UpdateCheckEnd::Connection,
         "update check failed: the connection failed (error 12030)"},
        {"a server error", only({{500, std::nullopt, std::nullopt}, {good}}), lx::UpdateCheckEnd::Http,
         "update check failed: the server answered 500"},
        {"not found", only({{404, std::nullopt, std::nullopt}, {"nope"}}), lx::UpdateCheckEnd::Http,
         "update check failed: the server answered 404"},
        {"no manifest", only({ok, {"<html>maintenance</html>"}}), lx::UpdateCheckEnd::Unreadable,
         "update check failed: the manifest could not be read"},
        {"keys past 65536 bytes", only({ok, {std::string(65536, ' '), good}}), lx::UpdateCheckEnd::Unreadable,
         "update check failed: the manifest could not be read"},
        {"a cut through a multi-byte character", only({ok, {good + std::string(65536 - good.size() - 1, ' ') + "\u00e9"}}),
         lx::UpdateCheckEnd::Unreadable, "update check failed: the manifest could not be read"},
        {"a newer version without an installer", only({ok, {"{\"version\":\"1.1.0\"}"}}), lx::UpdateCheckEnd::Unreadable,
         "update check failed: the manifest could not be read"},
        {"an installer on another host", only({ok, {manifest("1.1.0", "https://evil.example/a.exe", "")}}),
         lx::UpdateCheckEnd::RefusedAddress, "update check failed: 1.1.0 is offered from an address that is not allowed"},
        {"a redirect to another host", only({{302, std::nullopt, "https://evil.example/latest.json"}, {}}),
         lx::UpdateCheckEnd::RefusedRedirect, "update check failed: a redirect to a host that is not allowed was refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHttps https;
        for (const auto& [at, reply] : c.replies) https.replies["download.tessellux.app" + at] = reply;
        const lx::UpdateCheck check = lx::check_for_update(https, "1.0.2", 1700000000);
        EXPECT_EQ(check.end, c.end);
        // For a refused address the log line still names 1.1.0, but info stays empty, so a caller
        // that looks at info alone cannot offer it.
        EXPECT_EQ(check.info.has_value(), c.end == lx::UpdateCheckEnd::Newer) << "only a newer version offers an update";
        EXPECT_EQ(lx::update_check_line(check), c.line);
    }
    // The check's own time limit, before the client was asked: no code to give.
    lx::TextReply late;
    late.end = lx::FetchEnd::Transport;
    EXPECT_EQ(lx::update_check_line(lx::read_manifest_reply(late, "1.0.2")), "update check failed: no answer in time");
    // A clock before 1970 gives t=0 and no minus sign in the address.
    EXPECT_EQ(lx::manifest_request_url(-5), "https://download.tessellux.app/latest.json?t=0");
}

// Catches a retry with TLS 1.2 alone after a failure it cannot mend (a certificate the system
// named as refused), or none after a handshake that may have failed for the offered TLS 1.3.
TEST(UpdateCheck, WhichFailuresMayBeTheHandshake) {
    namespace lx = tx::launcher;
    // These three codes do not say what went wrong, so the handshake may be the cause and a second
    // try may help. The codes in the next loop name a certificate fault or a failure of another
    // kind, and 0 stands for no code.
    for (const std::uint32_t code : {lx::HTTPS_SECURE_FAILURE, lx::HTTPS_CHANNEL_ERROR, lx::HTTPS_CONNECTION_ERROR})
        EXPECT_TRUE(lx::handshake_may_have_failed(code)) << code;
    for (const std::uint32_t code : {0u, lx::HTTPS_TIMEOUT, lx::HTTPS_NAME_NOT_RESOLVED, lx::HTTPS_CANNOT_CONNECT,
                                     lx::HTTPS_INVALID_CA, lx::HTTPS_CERT_CN_INVALID, lx::HTTPS_CERT_REVOKED})
        EXPECT_FALSE(lx::handshake_may_have_failed(code)) << code;
}

TEST(UpdateOffer, ScheduleButtonAndOneQuestionPerVersion) {
    // The first check comes at tick 3 and the next ones 14400 ticks apart: 3 + 14400 = 14403, then
    // 28803. Tick 0 and tick 14400 itself bring no check.
    for (std::uint32_t n : {3u, 14403u, 28803u}) EXPECT_TRUE(tx::launcher::is_update_check_tick(n)) << n;
    for (std::uint32_t n : {0u, 2u, 4u, 14400u, 14402u}) EXPECT_FALSE(tx::launcher::is_update_check_tick(n)) << n;

    std::optional<tx::launcher::UpdateInfo> pending;
    const tx::launcher::UpdateState found{tx::launcher::UpdateState::Kind::Found, {"1.1.0", "https://tessellux.app/a.exe", ""}};
    const tx::launcher::UpdateState nothing{tx::launcher::UpdateState::Kind::NothingNewer, {}};
    // With true as the second argument a result changes neither the button nor pending, whether it
    // found an update or not. The same result with false is taken: Found fills pending and shows
    // the button, NothingNewer empties it and hides the button.
    EXPECT_EQ(tx::launcher::take_update_result(found, true, pending), tx::launcher::UpdateButtonChange::None);
    EXPECT_FALSE(pending);
    EXPECT_EQ(tx::launcher::take_update_result(found, false, pending), tx::launcher::UpdateButtonChange::Show);
    EXPECT_EQ(pending->version, "1.1.0");
    EXPECT_EQ(tx::launcher::take_update_result(nothing, true, pending), tx::launcher::UpdateButtonChange::None);
    EXPECT_TRUE(pending);
    EXPECT_EQ(tx::launcher::take_update_result(nothing, false, pending), tx::launcher::UpdateButtonChange::Hide);
    EXPECT_FALSE(pending);
    EXPECT_EQ(tx::launcher::take_update_result({}, false, pending), tx::launcher::UpdateButtonChange::None);

    EXPECT_TRUE(tx::launcher::should_offer_update(std::nullopt, "1.1.0"));
    EXPECT_FALSE(tx::launcher::should_offer_update(std::string(" 1.1.0\r\n"), "1.1.0"));
    // The remembered version is compared as text after trimming. 1.1.0 and 1.1 are the same
    // version by number, yet the question is asked again; a stray byte has the same effect. A
    // damaged note thus costs one question too many and not a missed update.
    EXPECT_TRUE(tx::launcher::should_offer_update(std::string("1.1.0"), "1.1"));
    EXPECT_TRUE(tx::launcher::should_offer_update(std::string("1.1.0\xff"), "1.1.0"));
    EXPECT_EQ(tx::launcher::update_button_text("1.1.0"), "Update to 1.1.0");
}

TEST(UpdateOffer, DownloadOrBrowserOnlyForAllowedAddresses) {
    const auto action = [](std::string url, std::string digest) {
        return tx::launcher::update_action(tx::launcher::UpdateInfo{"1.1.0", std::move(url), std::move(digest)});
    };
    const std::string hex(64, 'c');
    // Download needs an address that ends in .exe, in any letter case, and a digest to check the
    // file against. With either missing, an allowed address goes to the browser, and an address
    // that is not allowed leads to nothing at all.
    EXPECT_EQ(action("https://tessellux.app/Setup.EXE", hex), tx::launcher::UpdateAction::Download);
    EXPECT_EQ(action("https://tessellux.app/Setup.exe?x=1", hex), tx::launcher::UpdateAction::OpenInBrowser);
    EXPECT_EQ(action("https://tessellux.app/Setup.msi", hex), tx::launcher::UpdateAction::OpenInBrowser);
    EXPECT_EQ(action("https://tessellux.app/Setup.exe", ""), tx::launcher::UpdateAction::OpenInBrowser);
    EXPECT_EQ(action("https://evil.example/page", ""), tx::launcher::UpdateAction::Nothing);
    EXPECT_EQ(tx::launcher::update_action(std::nullopt), tx::launcher::UpdateAction::Nothing);
}

TEST(DownloadProgress, WholePercentagesOnceEachAndNeverAbove100) {
    tx::launcher::DownloadProgress progress;
    std::vector<unsigned> posted;
    for (std::uint64_t received : {100u, 200u, 300u})
        if (auto p = progress.report(received, 300)) posted.push_back(*p);
    EXPECT_EQ(posted, (std::vector<unsigned>{33, 66, 100}));

    tx::launcher::DownloadProgress again;
    EXPECT_EQ(again.report(0, 10), 0u);
    EXPECT_EQ(again.report(0, 10), std::nullopt);
    EXPECT_EQ(again.report(5, 0), std::nullopt);  // no size announced: no progress
    EXPECT_EQ(again.report(25, 10), 100u);        // more than announced still shows 100
    EXPECT_EQ(again.report(UINT64_MAX, UINT64_MAX), std::nullopt);
    tx::launcher::DownloadProgress huge;
    // UINT64_MAX is odd, so its half rounded down lies just under 50 percent and gives 49.
    // Multiplying by 100 in 64 bits would overflow here and give some other number.
    EXPECT_EQ(huge.report(UINT64_MAX / 2, UINT64_MAX), 49u);
}

// Holds one download with fakes of its own, so a case starts with an empty file, a new hasher and
// no requests asked. The job's version and address are fixed, and the script has to answer under
// that address.
struct DownloadRun {
    FakeHttps https;
    FakeInstallerFile file;
    ReferenceSha256 hasher;
    std::vector<std::uint64_t> progress;
    std::optional<tx::launcher::DownloadError> run(std::string digest) {
        const tx::launcher::DownloadJob job{"1.1.0", "https://download.tessellux.app/Tessellux-Setup-1.1.0.exe", std::move(digest)};
        return tx::launcher::download_installer(job, https, file, hasher,
                                      [&](std::uint64_t received, std::uint64_t) { progress.push_back(received); });
    }
};

TEST(Download, TheFileAsItLiesOnDiskIsChecked) {
    const std::string body = std::string(70000, 'x') + "installer" + std::string(65536, 'y');
    DownloadRun ok;
    ok.https.replies["download.tessellux.app/Tessellux-Setup-1.1.0.exe"] = {
        {200, std::to_string(body.size()), std::nullopt}, {body.substr(0, 1), body.substr(1, 65535), body.substr(65536)}};
    EXPECT_EQ(ok.run(sha256_hex(body)), std::nullopt);
    EXPECT_TRUE(ok.file.held);
    EXPECT_EQ(ok.file.name, "Tessellux-Setup-1.1.0.exe");
    // One call per piece with the running total: 1, then 1 + 65535 = 65536, then the whole body of
    // 70000 + 9 + 65536 = 135545 bytes.
    EXPECT_EQ(ok.progress, (std::vector<std::uint64_t>{1, 65536, body.size()}));

    // Upper-case digits in the expected digest still match.
    DownloadRun upper;
    upper.https.replies = ok.https.replies;
    std::string hex = sha256_hex(body);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(upper.run(hex), std::nullopt);

    // Bytes changed on disk after they arrived do not pass, though the bytes sent would have.
    DownloadRun swapped;
    swapped.https.replies = ok.https.replies;
    // The replacement has the same length, so the size cannot give it away and the digest of the
    // file read back must. A hash of the bytes as they arrive would pass here.
    swapped.file.replaced_before_check = std::string(body.size(), 'z');
    EXPECT_EQ(swapped.run(sha256_hex(body)), tx::launcher::DownloadError::Incomplete);
    EXPECT_TRUE(swapped.file.discarded);
}

TEST(Download, EveryFailureHasItsCodeAndLeavesNoFile) {
    const std::string body = "MZ installer bytes";
    const std::string path = "download.tessellux.app/Tessellux-Setup-1.1.0.exe";
    struct Case {
        const char* what;
        ScriptedReply reply;
        tx::launcher::DownloadError want;
        bool file_fails_write = false;
        bool file_fails_create = false;
    };
    const std::string size = std::to_string(body.size());
    // The digest expected is that of body in each row. Too few bytes look like a lost connection
    // and are Network; too many are Incomplete. 1073741825 is one byte over 1 GiB. In the digest
    // row the announced size counts the added character, so the size agrees and the digest alone
    // is wrong.
    const Case cases[] = {
        {"status 404", {{404, size, std::nullopt}, {body}}, tx::launcher::DownloadError::Network},
        {"no connection", {{}, {}, std::nullopt, true}, tx::launcher::DownloadError::Network},
        {"connection lost mid-way", {{200, size, std::nullopt}, {"MZ", " installer bytes"}, 1}, tx::launcher::DownloadError::Network},
        {"body shorter than announced", {{200, "100", std::nullopt}, {body}}, tx::launcher::DownloadError::Network},
        {"body longer than announced", {{200, "5", std::nullopt}, {body}}, tx::launcher::DownloadError::Incomplete},
        {"announced above the limit", {{200, "1073741825", std::nullopt}, {body}}, tx::launcher::DownloadError::Incomplete},
        {"digest differs", {{200, std::to_string(body.size() + 1), std::nullopt}, {body + "!"}}, tx::launcher::DownloadError::Incomplete},
        {"redirect to another host", {{302, std::nullopt, "https://cdn.example/a.exe"}, {}}, tx::launcher::DownloadError::Network},
        {"disk full", {{200, size, std::nullopt}, {body}}, tx::launcher::DownloadError::Save, true},
        {"folder not writable", {{200, size, std::nullopt}, {body}}, tx::launcher::DownloadError::Save, false, true},
    };
    for (const Case& c : cases) {
        DownloadRun run;
        run.https.replies[path] = c.reply;
        run.file.fail_write = c.file_fails_write;
        run.file.fail_create = c.file_fails_create;
        EXPECT_EQ(run.run(sha256_hex(body)), c.want) << c.what;
        EXPECT_FALSE(run.file.held) << c.what;
        EXPECT_TRUE(run.file.bytes.empty()) << c.what;
    }
    // Without an announced size the digest still decides.
    DownloadRun digest_only;
    digest_only.https.replies[path] = {{200, std::nullopt, std::nullopt}, {body}};
    EXPECT_EQ(digest_only.run(std::string(64, '0')), tx::launcher::DownloadError::Incomplete);
    EXPECT_TRUE(digest_only.progress.size() == 1);

    DownloadRun refused;
    EXPECT_EQ(tx::launcher::download_installer({"1.1.0", "https://evil.example/a.exe", std::string(64, '0')}, refused.https,
                                     refused.file, refused.hasher, [](std::uint64_t, std::uint64_t) {}),
              tx::launcher::DownloadError::Network);
    // The address is checked before the first request, so the fake has been asked nothing.
    EXPECT_TRUE(refused.https.asked.empty());
    // A leading plus is accepted, but a text that is not a plain whole number or does not fit 64
    // bits gives 0 and is not wrapped. 18446744073709551616 is 2 to the power of 64, one more than
    // the largest that fits.
    EXPECT_EQ(tx::launcher::read_content_length(std::string("+12")), 12u);
    for (const char* bad : {"", "+", "1x", "-1", "18446744073709551616"})
        EXPECT_EQ(tx::launcher::read_content_length(std::string(bad)), 0u) << bad;
    EXPECT_EQ(tx::launcher::read_content_length(std::string("18446744073709551615")), UINT64_MAX);
}

TEST(DownloadMessages, OnlyTheRunningJobsMessagesCountAndItsOutcomeOnce) {
    tx::launcher::DownloadGate gate;
    gate.next_job = 0x7FFFFFF0u;
    // Before any download, a forged "ready" starts nothing.
    EXPECT_EQ(gate.accept({0, tx::launcher::DownloadMessageKind::Ready, 100}), tx::launcher::DownloadGate::Action::Ignore);
    const auto job = gate.start();
    ASSERT_TRUE(job);
    EXPECT_FALSE(gate.start());  // a second download while one runs
    EXPECT_EQ(gate.accept({*job + 1, tx::launcher::DownloadMessageKind::Ready, 100}), tx::launcher::DownloadGate::Action::Ignore);
    EXPECT_EQ(gate.accept({*job, tx::launcher::DownloadMessageKind::Progress, 40}), tx::launcher::DownloadGate::Action::Progress);
    // Ready is taken once and settles the job, which is why repeats are ignored. The gate still
    // refuses a new start() until finish_failed() opens it again, so no second download begins
    // while the installer runs.
    EXPECT_EQ(gate.accept({*job, tx::launcher::DownloadMessageKind::Ready, 100}), tx::launcher::DownloadGate::Action::Install);
    // The same message again, or a failure after it, does nothing more.
    EXPECT_EQ(gate.accept({*job, tx::launcher::DownloadMessageKind::Ready, 100}), tx::launcher::DownloadGate::Action::Ignore);
    EXPECT_EQ(gate.accept({*job, tx::launcher::DownloadMessageKind::Failed, 1}), tx::launcher::DownloadGate::Action::Ignore);
    EXPECT_FALSE(gate.start());  // the installer runs: no second download
    gate.finish_failed();
    const auto next = gate.start();
    ASSERT_TRUE(next);
    // A new number is what keeps a late message of the first job from ending the second.
    EXPECT_NE(*next, *job);
    EXPECT_EQ(gate.accept({*job, tx::launcher::DownloadMessageKind::Failed, 1}), tx::launcher::DownloadGate::Action::Ignore);
    gate.abandon();
    EXPECT_FALSE(gate.running);

    // The extremes have to survive the trip through the two message parameters: a job with all 32
    // bits set must not be cut or change its sign on the way.
    for (const tx::launcher::DownloadMessage m : {tx::launcher::DownloadMessage{0xFFFFFFFFu, tx::launcher::DownloadMessageKind::Failed, 3},
                                        tx::launcher::DownloadMessage{7, tx::launcher::DownloadMessageKind::Progress, 100}}) {
        const tx::launcher::MessageParams p = tx::launcher::encode_download_message(m);
        const tx::launcher::DownloadMessage back = tx::launcher::decode_download_message(p.wparam, p.lparam);
        EXPECT_EQ(back.job, m.job);
        EXPECT_EQ(back.kind, m.kind);
        EXPECT_EQ(back.value, m.value);
    }
    // The pair (1, 9) decodes to Failed and not to Ready, so a message of an unknown kind like
    // this one cannot start an installer.
    EXPECT_EQ(tx::launcher::decode_download_message(1, 9).kind, tx::launcher::DownloadMessageKind::Failed);
}

TEST(DownloadMessages, FailureCodesMapToTheirSentences) {
    EXPECT_EQ(tx::launcher::download_failure_message(3).text,
              "Could not save the update.\n\nThere is no room, or the temporary folder cannot be written to.");
    EXPECT_EQ(tx::launcher::download_failure_message(2).text,
              "The download was not complete.\n\nIt was thrown away. Please try again in a moment.");
    // Codes without a sentence of their own, 0 and 99 here, fall back to the network message, so a
    // number that means nothing still gives the user a text.
    for (unsigned code : {1u, 0u, 99u})
        EXPECT_EQ(tx::launcher::download_failure_message(code).text,
                  "Could not download the update.\n\nCheck your internet connection and try again.");
    EXPECT_EQ(tx::launcher::downloading_text(42), "Downloading\u2026 42%");
}

// The texts take different paths through the padding: nothing at all, a message that fits one
// 64-byte block, and one of 56 bytes, where the end mark and the 8-byte length no longer fit and a
// second block is needed.
TEST(Sha256Reference, StandardVectors) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

}  // namespace
