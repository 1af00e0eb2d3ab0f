// Requests over the HTTPS seam with the program's own redirect rule: a redirect is followed
// only when its target passes the same check as the first address.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/https.h"

namespace tx::launcher {

enum class RedirectRule : std::uint8_t {
    DownloadHosts,  // the target must pass is_allowed_download_url (the manifest, the installer)
    SameHost,       // the target must be on the first address's host and port (the diagnostics POST)
};

inline constexpr int REDIRECT_LIMIT = 5;

enum class FetchEnd : std::uint8_t {
    Done,       // a reply that is not a redirect, and its whole body
    Transport,  // the client's transport failure, or the time limit
    Refused,    // a redirect the rule refuses, one without a usable Location, or too many
    Stopped,    // a callback asked to stop
};

// The request, following redirects (301, 302, 303, 307, 308) by the rule, at most
// REDIRECT_LIMIT of them. A POST follows only 307 and 308 (which keep the method and body);
// another redirect of a POST is its reply. `on_head` and `on_body` see only the final reply.
FetchEnd fetch(HttpsClient& client, HttpsRequest request, RedirectRule rule,
               const std::function<bool(const HttpsHead&)>& on_head,
               const std::function<bool(std::span<const std::uint8_t>)>& on_body);

struct TextReply {
    FetchEnd end = FetchEnd::Transport;
    unsigned status = 0;
    std::string body;         // the bytes received, at most the limit
    bool over = false;        // the body was longer than the limit (and was cut there)
    std::uint32_t error = 0;  // Transport: the client's code (0: none, or the time limit passed)
};

// The transport failures' codes the program tells apart (WinHTTP's own values).
inline constexpr std::uint32_t HTTPS_TIMEOUT = 12002;             // ERROR_WINHTTP_TIMEOUT
inline constexpr std::uint32_t HTTPS_NAME_NOT_RESOLVED = 12007;   // ERROR_WINHTTP_NAME_NOT_RESOLVED
inline constexpr std::uint32_t HTTPS_CANNOT_CONNECT = 12029;      // ERROR_WINHTTP_CANNOT_CONNECT
inline constexpr std::uint32_t HTTPS_CONNECTION_ERROR = 12030;    // ERROR_WINHTTP_CONNECTION_ERROR
inline constexpr std::uint32_t HTTPS_CERT_DATE_INVALID = 12037;   // ERROR_WINHTTP_SECURE_CERT_DATE_INVALID
inline constexpr std::uint32_t HTTPS_CERT_CN_INVALID = 12038;     // ERROR_WINHTTP_SECURE_CERT_CN_INVALID
inline constexpr std::uint32_t HTTPS_CLIENT_CERT_NEEDED = 12044;  // ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED
inline constexpr std::uint32_t HTTPS_INVALID_CA = 12045;          // ERROR_WINHTTP_SECURE_INVALID_CA
inline constexpr std::uint32_t HTTPS_CERT_REV_FAILED = 12057;     // ERROR_WINHTTP_SECURE_CERT_REV_FAILED
inline constexpr std::uint32_t HTTPS_CHANNEL_ERROR = 12157;       // ERROR_WINHTTP_SECURE_CHANNEL_ERROR
inline constexpr std::uint32_t HTTPS_INVALID_CERT = 12169;        // ERROR_WINHTTP_SECURE_INVALID_CERT
inline constexpr std::uint32_t HTTPS_CERT_REVOKED = 12170;        // ERROR_WINHTTP_SECURE_CERT_REVOKED
inline constexpr std::uint32_t HTTPS_SECURE_FAILURE = 12175;      // ERROR_WINHTTP_SECURE_FAILURE
inline constexpr std::uint32_t HTTPS_CERT_WRONG_USAGE = 12179;    // ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE

enum class TransportFailure : std::uint8_t {
    Offline,   // the server's name did not resolve, or it could not be reached
    TimedOut,  // no answer in time (code 0: the request's own time limit)
    Secure,    // the TLS handshake or the server's certificate failed
    Other,     // the connection failed otherwise
};
TransportFailure transport_failure(std::uint32_t code);
// Whether a failure may be the TLS handshake itself, which a system that refuses a newer
// protocol it was offered ends so (a Windows 10 offered TLS 1.3): worth one more try with
// TLS 1.2 alone. The failures that name the certificate are not.
bool handshake_may_have_failed(std::uint32_t code);

// A reply read into memory, at most `limit` bytes; reading stops at the limit (end Done,
// `over` set).
TextReply fetch_text(HttpsClient& client, const HttpsRequest& request, RedirectRule rule, std::size_t limit);

// The request's deadline `limit` from now.
std::chrono::steady_clock::time_point deadline_in(std::chrono::milliseconds limit);

}  // namespace tx::launcher
