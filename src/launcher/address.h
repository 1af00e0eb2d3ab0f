// The maker's addresses and the one reading of an https address that every request and every
// check goes through: what is checked is what is fetched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tx::launcher {

// The download server (manifest and installers) and the web site (installers too).
inline constexpr std::string_view DOWNLOAD_HOST = "download.tessellux.app";
inline constexpr std::string_view WEB_HOST = "tessellux.app";
inline constexpr std::string_view UPDATE_MANIFEST_URL = "https://download.tessellux.app/latest.json";
// The diagnostics service; the report goes to this address followed by "/diagnostics".
inline constexpr std::string_view DIAGNOSTICS_BASE_URL = "https://api.tessellux.app/functions/v1";
inline constexpr std::string_view SUPPORT_EMAIL = "support@tessellux.app";

// Whether a host's last label reads as a number, which URL readers take for an IP address
// ("127.0.0.1", "2130706433", "0x7f.1", "0x7F000001"): all digits, or "0x" and hex digits.
constexpr bool ends_in_a_number(std::string_view host) {
    const std::size_t dot = host.rfind('.');
    std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (last.empty()) return false;
    bool digits = true;
    for (const char c : last) digits = digits && c >= '0' && c <= '9';
    if (digits) return true;
    if (!last.starts_with("0x") && !last.starts_with("0X")) return false;
    for (const char c : last.substr(2))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// A host name as the address check compares it: lower-case letters, digits, '-' and '.',
// labels of 1 to 63 characters that neither start nor end with '-', no trailing dot, and no
// IP literal (a last label that reads as a number).
constexpr bool is_plain_host_name(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    std::size_t label = 0;
    char previous = '.';
    for (const char c : host) {
        if (c == '.') {
            if (label == 0 || previous == '-') return false;
            label = 0;
        } else {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            if (!ok || (label == 0 && c == '-') || ++label > 63) return false;
        }
        previous = c;
    }
    return label != 0 && previous != '-' && !ends_in_a_number(host);
}
static_assert(is_plain_host_name(DOWNLOAD_HOST) && is_plain_host_name(WEB_HOST),
              "the allowed hosts are compared with a lower-cased host: write them in lower case");

// An https address taken apart: the client connects to `host` on `port` and asks for `path`
// (which carries the query); nothing of the text is read again.
struct HttpsAddress {
    std::string host;
    std::uint16_t port = 443;
    std::string path = "/";
    friend bool operator==(const HttpsAddress&, const HttpsAddress&) = default;
};

// "https://" (lower case), a host that is a plain host name once its ASCII letters are
// lower-cased, then nothing or a path or query. Refused: an address with '@', '\', '#', white
// space, control characters or any character outside the URL set anywhere, a '%' that is not
// followed by two hexadecimal digits, a port, user information, an IP literal, a trailing dot.
std::optional<HttpsAddress> parse_https_address(std::string_view text);

// Whether an installer may be fetched or opened from the address: it parses, and its host is
// WEB_HOST or DOWNLOAD_HOST exactly (no sub-domain).
bool is_allowed_download_url(std::string_view text);
// The same test on an address already taken apart.
bool is_allowed_download_address(const HttpsAddress& address);

// The address a redirect's Location names, read against the address that answered: an
// absolute https address, one that starts with "//" (the same scheme), or a path starting
// with '/' on the same host. None for anything else, or when the result does not parse.
std::optional<HttpsAddress> redirect_target(const HttpsAddress& from, std::string_view location);

// The address again as text (for the log and the browser).
std::string address_text(const HttpsAddress& address);

}  // namespace tx::launcher
