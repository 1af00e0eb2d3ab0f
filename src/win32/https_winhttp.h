// The HTTPS client over WinHTTP: TLS 1.2 or later with the server's certificate verified by
// the system (never switched off), no plain HTTP, no redirect followed by WinHTTP itself, and
// every blocking step given no more than the time left before the request's deadline.
#pragma once

#include <windows.h>

#include "platform/https.h"

namespace tx {

class WinHttpClient final : public HttpsClient {
public:
    HttpsEnd exchange(const HttpsRequest& request, const std::function<bool(const HttpsHead&)>& on_head,
                      const std::function<bool(std::span<const std::uint8_t>)>& on_body) override;
    // The system's error code of the last transport failure (0 when there was none).
    DWORD last_error() const { return last_error_; }

private:
    DWORD last_error_ = 0;
};

}  // namespace tx
