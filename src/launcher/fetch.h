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
    std::string body;   // the bytes received, at most the limit
    bool over = false;  // the body was longer than the limit (and was cut there)
};

// A reply read into memory, at most `limit` bytes; reading stops at the limit (end Done,
// `over` set).
TextReply fetch_text(HttpsClient& client, const HttpsRequest& request, RedirectRule rule, std::size_t limit);

// The request's deadline `limit` from now.
std::chrono::steady_clock::time_point deadline_in(std::chrono::milliseconds limit);

}  // namespace tx::launcher
