// What the update and the diagnostics need of an HTTPS client: one exchange at a time, with
// the server's certificate always verified, no plain HTTP and no redirect followed by the
// client itself (the caller decides which ones to follow). Windows implements it with
// WinHTTP; the tests with a scripted fake.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "launcher/address.h"

namespace tx {

enum class HttpsMethod : std::uint8_t { Get, Post };

struct HttpsRequest {
    HttpsMethod method = HttpsMethod::Get;
    launcher::HttpsAddress address;
    std::string content_type;  // a "content-type" header when not empty
    std::string body;          // sent with its length (POST)
    // The whole exchange, reading of the body included, ends by then.
    std::chrono::steady_clock::time_point deadline{};
};

// The reply's status line and the headers the program reads.
struct HttpsHead {
    unsigned status = 0;
    std::optional<std::string> content_length;  // the header's text, as sent
    std::optional<std::string> location;
};

enum class HttpsEnd : std::uint8_t {
    Done,       // the reply and its whole body were handed over
    Transport,  // no connection, name lookup, TLS or certificate failure, time limit, a read that failed
    Stopped,    // a callback asked to stop
};

class HttpsClient {
public:
    virtual ~HttpsClient() = default;
    // One request. `on_head` is called once with the reply's head; then `on_body` with each
    // piece of the body (at most 65536 bytes, never empty) until the body ends. Either
    // returning false stops the exchange (Stopped). Never throws.
    virtual HttpsEnd exchange(const HttpsRequest& request, const std::function<bool(const HttpsHead&)>& on_head,
                              const std::function<bool(std::span<const std::uint8_t>)>& on_body) = 0;
    // The system's code of the last exchange's transport failure (WinHTTP's ERROR_WINHTTP_*
    // values, launcher/fetch.h), 0 when there was none or the client knows none.
    virtual std::uint32_t last_error() const = 0;
};

}  // namespace tx
