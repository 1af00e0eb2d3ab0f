// The HTTPS client over WinHTTP: TLS 1.2 or later with the server's certificate verified by
// the system (never switched off) and its revocation checked, no plain HTTP, no redirect
// followed by WinHTTP itself, and every blocking step given no more than the time left before
// the request's deadline. TLS 1.3 is offered beside 1.2; a handshake that fails with it is
// tried once more with 1.2 alone.
#pragma once

#include <windows.h>

#include "platform/https.h"

namespace tx {

class WinHttpClient final : public HttpsClient {
public:
    HttpsEnd exchange(const HttpsRequest& request, const std::function<bool(const HttpsHead&)>& on_head,
                      const std::function<bool(std::span<const std::uint8_t>)>& on_body) override;
    // The system's error code of the last transport failure (0 when there was none).
    std::uint32_t last_error() const override { return last_error_; }

private:
    // One try of the exchange, offering TLS 1.3 beside 1.2 or 1.2 alone; `headed` tells
    // whether the reply's head reached the caller.
    HttpsEnd attempt(const HttpsRequest& request, const std::function<bool(const HttpsHead&)>& on_head,
                     const std::function<bool(std::span<const std::uint8_t>)>& on_body, bool offer_tls13, bool& headed);

    DWORD last_error_ = 0;
    bool tls13_failed_ = false;  // a handshake offered TLS 1.3 failed: this client offers 1.2 alone
};

}  // namespace tx
