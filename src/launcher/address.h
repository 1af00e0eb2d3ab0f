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

// A host name as the address check compares it: lower-case letters, digits, '-' and '.',
// labels of 1 to 63 characters that neither start nor end with '-', no trailing dot.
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
    return label != 0 && previous != '-';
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
