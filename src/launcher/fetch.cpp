/*
 * Runs HTTPS requests hop by hop, deciding at each reply's head whether it is the final one or a
 * redirect to check and follow. fetch wraps the caller's callbacks in its own, so that a
 * redirect's head and body never reach them. fetch_text builds on it to gather a bounded body in
 * memory, and the last two functions sort the client's error codes for callers.
 */
#include "launcher/fetch.h"

#include <optional>

namespace tx::launcher {
namespace {

bool is_redirect(unsigned status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool rule_allows(RedirectRule rule, const HttpsAddress& first, const HttpsAddress& target) {
    switch (rule) {
        case RedirectRule::DownloadHosts: return is_allowed_download_address(target);
        case RedirectRule::SameHost: return target.host == first.host && target.port == first.port;
    }
    return false;
}

}  // namespace

std::chrono::steady_clock::time_point deadline_in(std::chrono::milliseconds limit) {
    return std::chrono::steady_clock::now() + limit;
}

FetchEnd fetch(HttpsClient& client, HttpsRequest request, RedirectRule rule,
               const std::function<bool(const HttpsHead&)>& on_head,
               const std::function<bool(std::span<const std::uint8_t>)>& on_body) {
    // Kept apart from request.address, which changes with each hop, so that SameHost holds a whole
    // chain to the starting host and port.
    const HttpsAddress first = request.address;
    for (int redirects = 0;; ++redirects) {
        // The deadline travels with the request unchanged, so all hops share one time limit
        // instead of each getting a new one.
        if (std::chrono::steady_clock::now() >= request.deadline) return FetchEnd::Transport;
        std::optional<HttpsAddress> next;
        bool refused = false;
        bool final_reply = false;
        const auto head = [&](const HttpsHead& reply) {
            const bool follows = is_redirect(reply.status) &&
                                 (request.method == HttpsMethod::Get || reply.status == 307 || reply.status == 308);
            if (!follows) {
                final_reply = true;
                return on_head(reply);
            }
            // Resolved against the address of the current hop, not the first one.
            if (reply.location) next = redirect_target(request.address, *reply.location);
            // redirects counts those already followed: the fifth redirect arrives with 4 and may
            // be followed, the sixth arrives with 5 and is refused.
            refused = !next || !rule_allows(rule, first, *next) || redirects >= REDIRECT_LIMIT;
            return false;
        };
        const auto body = [&](std::span<const std::uint8_t> bytes) { return final_reply && on_body(bytes); };
        const HttpsEnd end = client.exchange(request, head, body);
        // A redirect's head callback returns false, so a stopped exchange is expected there and
        // says nothing about failure; only a transport failure ends the loop at that point.
        if (final_reply || end == HttpsEnd::Transport) {
            switch (end) {
                case HttpsEnd::Done: return FetchEnd::Done;
                case HttpsEnd::Transport: return FetchEnd::Transport;
                case HttpsEnd::Stopped: return FetchEnd::Stopped;
            }
        }
        if (refused || !next) return FetchEnd::Refused;
        request.address = *next;
    }
}

TextReply fetch_text(HttpsClient& client, const HttpsRequest& request, RedirectRule rule, std::size_t limit) {
    TextReply reply;
    const FetchEnd end = fetch(
        client, request, rule,
        [&](const HttpsHead& head) {
            reply.status = head.status;
            return true;
        },
        [&](std::span<const std::uint8_t> bytes) {
            // The body never grows past limit, so this cannot wrap. With a limit of 10 and 8 bytes
            // held, a piece of 5 adds 2 and sets over; a piece of 2 fills the body exactly and
            // does not.
            const std::size_t room = limit - reply.body.size();
            const std::size_t take = bytes.size() < room ? bytes.size() : room;
            reply.body.append(reinterpret_cast<const char*>(bytes.data()), take);
            if (take < bytes.size()) {
                reply.over = true;
                return false;
            }
            return true;
        });
    reply.end = end == FetchEnd::Stopped && reply.over ? FetchEnd::Done : end;
    if (reply.end == FetchEnd::Transport) reply.error = client.last_error();
    return reply;
}

TransportFailure transport_failure(std::uint32_t code) {
    switch (code) {
        case 0:
        case HTTPS_TIMEOUT: return TransportFailure::TimedOut;
        case HTTPS_NAME_NOT_RESOLVED:
        case HTTPS_CANNOT_CONNECT: return TransportFailure::Offline;
        case HTTPS_CERT_DATE_INVALID:
        case HTTPS_CERT_CN_INVALID:
        case HTTPS_CLIENT_CERT_NEEDED:
        case HTTPS_INVALID_CA:
        case HTTPS_CERT_REV_FAILED:
        case HTTPS_CHANNEL_ERROR:
        case HTTPS_INVALID_CERT:
        case HTTPS_CERT_REVOKED:
        case HTTPS_SECURE_FAILURE:
        case HTTPS_CERT_WRONG_USAGE: return TransportFailure::Secure;
    }
    // HTTPS_CONNECTION_ERROR lands here as Other, although handshake_may_have_failed counts it as
    // a possible handshake failure.
    return TransportFailure::Other;
}

bool handshake_may_have_failed(std::uint32_t code) {
    return code == HTTPS_SECURE_FAILURE || code == HTTPS_CHANNEL_ERROR || code == HTTPS_CONNECTION_ERROR;
}

}  // namespace tx::launcher
