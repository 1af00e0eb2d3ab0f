#include "win32/https_winhttp.h"

#include <winhttp.h>

#include <chrono>
#include <string>
#include <vector>

#include "launcher/app_version.h"
#include "launcher/fetch.h"
#include "win32/wide.h"

namespace tx {
namespace {

#ifndef WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3
#define WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3 0x00002000
#endif
#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

constexpr DWORD PIECE = 65536;

struct Handle {
    HINTERNET h = nullptr;
    explicit Handle(HINTERNET handle) : h(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (h != nullptr) WinHttpCloseHandle(h);
    }
};

// What is left of the time before the deadline, in milliseconds (at least 1 while some is
// left, 0 once it has passed).
int remaining_ms(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

bool limit_to_deadline(HINTERNET request, std::chrono::steady_clock::time_point deadline) {
    const int left = remaining_ms(deadline);
    return left > 0 && WinHttpSetTimeouts(request, left, left, left, left);
}

std::optional<std::string> header_text(HINTERNET request, DWORD which) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &size, WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    return narrow(std::wstring_view(buffer.data(), size / sizeof(wchar_t)));
}

// A session offering TLS 1.3 beside 1.2, or 1.2 alone (a system that refuses the 1.3 flag
// gets that too).
HINTERNET open_session(bool offer_tls13) {
    const std::wstring agent = L"Tessellux/" + widen(launcher::APP_VERSION);
    HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    // Systems before Windows 8.1 know only the default proxy setting.
    if (session == nullptr)
        session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (session == nullptr) return nullptr;
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | (offer_tls13 ? WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3 : 0);
    if (!WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
        protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
    return session;
}

static_assert(launcher::HTTPS_TIMEOUT == ERROR_WINHTTP_TIMEOUT &&
              launcher::HTTPS_NAME_NOT_RESOLVED == ERROR_WINHTTP_NAME_NOT_RESOLVED &&
              launcher::HTTPS_CANNOT_CONNECT == ERROR_WINHTTP_CANNOT_CONNECT &&
              launcher::HTTPS_CONNECTION_ERROR == ERROR_WINHTTP_CONNECTION_ERROR &&
              launcher::HTTPS_CERT_DATE_INVALID == ERROR_WINHTTP_SECURE_CERT_DATE_INVALID &&
              launcher::HTTPS_CERT_CN_INVALID == ERROR_WINHTTP_SECURE_CERT_CN_INVALID &&
              launcher::HTTPS_CLIENT_CERT_NEEDED == ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED &&
              launcher::HTTPS_INVALID_CA == ERROR_WINHTTP_SECURE_INVALID_CA &&
              launcher::HTTPS_CERT_REV_FAILED == ERROR_WINHTTP_SECURE_CERT_REV_FAILED &&
              launcher::HTTPS_CHANNEL_ERROR == ERROR_WINHTTP_SECURE_CHANNEL_ERROR &&
              launcher::HTTPS_INVALID_CERT == ERROR_WINHTTP_SECURE_INVALID_CERT &&
              launcher::HTTPS_CERT_REVOKED == ERROR_WINHTTP_SECURE_CERT_REVOKED &&
              launcher::HTTPS_SECURE_FAILURE == ERROR_WINHTTP_SECURE_FAILURE &&
              launcher::HTTPS_CERT_WRONG_USAGE == ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE);

}  // namespace

HttpsEnd WinHttpClient::exchange(const HttpsRequest& request, const std::function<bool(const HttpsHead&)>& on_head,
                                 const std::function<bool(std::span<const std::uint8_t>)>& on_body) {
    const bool offer_tls13 = !tls13_failed_;
    bool headed = false;
    HttpsEnd end = attempt(request, on_head, on_body, offer_tls13, headed);
    const auto handshake_failed = [&] { return end == HttpsEnd::Transport && !headed && launcher::handshake_may_have_failed(last_error_); };
    // A Windows 10 may take the TLS 1.3 flag and then fail the handshake it offers: once more
    // with TLS 1.2 alone, within the same deadline, and 1.2 alone from then on when that gets
    // past the handshake.
    if (offer_tls13 && handshake_failed()) {
        end = attempt(request, on_head, on_body, false, headed);
        tls13_failed_ = !handshake_failed();
    }
    return end;
}

HttpsEnd WinHttpClient::attempt(const HttpsRequest& request, const std::function<bool(const HttpsHead&)>& on_head,
                                const std::function<bool(std::span<const std::uint8_t>)>& on_body, bool offer_tls13,
                                bool& headed) {
    last_error_ = 0;
    headed = false;
    const auto transport = [this] {
        last_error_ = GetLastError();
        if (last_error_ == 0) last_error_ = ERROR_WINHTTP_INTERNAL_ERROR;
        return HttpsEnd::Transport;
    };
    if (remaining_ms(request.deadline) == 0) {
        last_error_ = ERROR_WINHTTP_TIMEOUT;
        return HttpsEnd::Transport;
    }

    // Stage 1: session, connection and request, on the address's host, port and path apart.
    Handle session(open_session(offer_tls13));
    if (session.h == nullptr) return transport();
    const std::wstring host = widen(request.address.host);
    Handle connection(WinHttpConnect(session.h, host.c_str(), request.address.port, 0));
    if (connection.h == nullptr) return transport();
    const std::wstring path = widen(request.address.path);
    const wchar_t* method = request.method == HttpsMethod::Post ? L"POST" : L"GET";
    Handle exchange(WinHttpOpenRequest(connection.h, method, path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                       WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
    if (exchange.h == nullptr) return transport();
    // The caller checks every redirect's target; WinHTTP must not follow one on its own.
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    if (!WinHttpSetOption(exchange.h, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects)) return transport();
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(exchange.h, WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    // The server's certificate is checked against its issuer's revocation lists too.
    DWORD revocation = WINHTTP_ENABLE_SSL_REVOCATION;
    if (!WinHttpSetOption(exchange.h, WINHTTP_OPTION_ENABLE_FEATURE, &revocation, sizeof revocation)) return transport();

    // Stage 2: send and take the reply's head.
    std::wstring headers;
    if (!request.content_type.empty()) headers = L"content-type: " + widen(request.content_type) + L"\r\n";
    if (!limit_to_deadline(exchange.h, request.deadline)) return transport();
    void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    const auto body_size = static_cast<DWORD>(request.body.size());
    if (!WinHttpSendRequest(exchange.h, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            headers.empty() ? 0 : static_cast<DWORD>(-1L), body, body_size, body_size, 0))
        return transport();
    if (!limit_to_deadline(exchange.h, request.deadline) || !WinHttpReceiveResponse(exchange.h, nullptr)) return transport();
    HttpsHead head;
    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(exchange.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &status, &size, WINHTTP_NO_HEADER_INDEX))
        return transport();
    head.status = status;
    head.content_length = header_text(exchange.h, WINHTTP_QUERY_CONTENT_LENGTH);
    head.location = header_text(exchange.h, WINHTTP_QUERY_LOCATION);
    headed = true;
    if (!on_head(head)) return HttpsEnd::Stopped;

    // Stage 3: the body, piece by piece, within the deadline.
    std::vector<std::uint8_t> buffer(PIECE);
    for (;;) {
        if (!limit_to_deadline(exchange.h, request.deadline)) {
            last_error_ = ERROR_WINHTTP_TIMEOUT;
            return HttpsEnd::Transport;
        }
        DWORD got = 0;
        if (!WinHttpReadData(exchange.h, buffer.data(), PIECE, &got)) return transport();
        if (got == 0) return HttpsEnd::Done;
        if (!on_body(std::span<const std::uint8_t>(buffer.data(), got))) return HttpsEnd::Stopped;
    }
}

}  // namespace tx
