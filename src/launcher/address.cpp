/*
 * Reads text as an https address once, into host, port and path, and bases later decisions on
 * those fields rather than on the text. The download check compares the parsed host and port. A
 * redirect is first completed to a full address and then goes through the same parse. A nullopt
 * means the address was refused, so the result is tested before its fields are read.
 */
#include "launcher/address.h"

#include <initializer_list>

#include "launcher/text.h"

namespace tx::launcher {
namespace {

constexpr std::string_view SCHEME = "https://";

// Pieces joined by appending (GCC 12 misreads `"literal" + std::string` as an overlapping copy).
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view piece : pieces) out.append(piece);
    return out;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// RFC 3986's unreserved and reserved characters and '%', less the three that make one
// address read differently by different readers: '@' (user information), '#' (fragment) and
// '\' (which some readers take for '/').
bool is_address_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '[': case ']':
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
        case ';': case '=': case '%':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<HttpsAddress> parse_https_address(std::string_view text) {
    if (!text.starts_with(SCHEME)) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_address_char(text[i])) return std::nullopt;
        // Both hex digits must lie inside the text: when "%4" ends it, i + 2 equals the size and
        // the address is refused.
        if (text[i] == '%' && (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2]))) return std::nullopt;
    }
    const std::string_view rest = text.substr(SCHEME.size());
    const std::size_t end = rest.find_first_of("/?");
    HttpsAddress address;
    address.host = ascii_lower(rest.substr(0, end));
    // A ':' or '[' passes the character test but is still part of the host here, so ":8443" after
    // a name fails and the port keeps its default of 443.
    if (!is_plain_host_name(address.host)) return std::nullopt;
    if (end != std::string_view::npos) {
        const std::string_view tail = rest.substr(end);
        // A query straight after the host gets the missing slash: "?x=1" becomes "/?x=1".
        address.path = tail.front() == '/' ? std::string(tail) : joined({"/", tail});
    }
    return address;
}

bool is_allowed_download_address(const HttpsAddress& address) {
    return address.port == 443 && (address.host == WEB_HOST || address.host == DOWNLOAD_HOST);
}

bool is_allowed_download_url(std::string_view text) {
    const auto address = parse_https_address(text);
    return address && is_allowed_download_address(*address);
}

std::optional<HttpsAddress> redirect_target(const HttpsAddress& from, std::string_view location) {
    if (location.starts_with(SCHEME)) return parse_https_address(location);
    // Tested before the single slash, which "//" also starts with; otherwise another host would be
    // read as a path on the old one.
    if (location.starts_with("//")) return parse_https_address(joined({"https:", location}));
    if (location.starts_with("/")) {
        auto address = parse_https_address(joined({SCHEME, from.host, location}));
        // The parse accepts no port in the text, so the answering port is carried over afterwards.
        if (address) address->port = from.port;
        return address;
    }
    return std::nullopt;
}

std::string address_text(const HttpsAddress& address) {
    std::string text = joined({SCHEME, address.host});
    if (address.port != 443) text.append(":").append(std::to_string(address.port));
    return text.append(address.path);
}

}  // namespace tx::launcher
