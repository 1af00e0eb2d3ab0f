#include "launcher/manifest.h"

#include "launcher/text.h"
#include "launcher/version.h"
#include "support/utf.h"

namespace tx::launcher {
namespace {

std::string_view skip_white_space(std::string_view text) {
    std::size_t n = 0;
    while ((n = white_space_length_at(text, 0)) != 0) text.remove_prefix(n);
    return text;
}

bool is_lower_hex(std::string_view text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::optional<std::string_view> json_string_field(std::string_view text, std::string_view key) {
    std::string quoted(1, '"');
    quoted.append(key).push_back('"');
    const std::size_t at = text.find(quoted);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = skip_white_space(text.substr(at + quoted.size()));
    if (rest.empty() || rest.front() != ':') return std::nullopt;
    rest = skip_white_space(rest.substr(1));
    if (rest.empty() || rest.front() != '"') return std::nullopt;
    rest.remove_prefix(1);
    const std::size_t end = rest.find('"');
    if (end == std::string_view::npos) return std::nullopt;
    return rest.substr(0, end);
}

std::optional<UpdateInfo> parse_update_manifest(std::string_view text, std::string_view current,
                                                UpdatePlatform platform) {
    const auto version = json_string_field(text, "version");
    if (!version) return std::nullopt;
    UpdateInfo info;
    info.version = std::string(trim_white_space(*version));
    // The version names the installer's file and shows in the button and the question.
    if (!is_acceptable_version_text(info.version)) return std::nullopt;
    if (!is_newer_version(info.version, current)) return std::nullopt;

    const bool windows = platform == UpdatePlatform::Windows;
    const auto url = json_string_field(text, windows ? "windows_url" : "mac_url");
    if (!url || !is_allowed_download_url(*url)) return std::nullopt;
    info.url = std::string(*url);

    const auto digest = json_string_field(text, windows ? "windows_sha256" : "mac_sha256");
    std::string hex = ascii_lower(trim_white_space(digest.value_or(std::string_view())));
    if (hex.size() == 64 && is_lower_hex(hex)) info.digest = std::move(hex);
    return info;
}

std::string manifest_request_url(std::int64_t unix_seconds) {
    return std::string(UPDATE_MANIFEST_URL) + "?t=" + std::to_string(unix_seconds < 0 ? 0 : unix_seconds);
}

std::optional<UpdateInfo> read_manifest_reply(const TextReply& reply, std::string_view current) {
    if (reply.end != FetchEnd::Done || reply.status >= 400) return std::nullopt;
    if (!is_valid_utf8(reply.body)) return std::nullopt;
    return parse_update_manifest(reply.body, current, UpdatePlatform::Windows);
}

std::optional<UpdateInfo> check_for_update(HttpsClient& client, std::string_view current, std::int64_t unix_seconds) {
    const auto address = parse_https_address(manifest_request_url(unix_seconds));
    if (!address) return std::nullopt;
    HttpsRequest request;
    request.address = *address;
    request.deadline = deadline_in(MANIFEST_TIME_LIMIT);
    return read_manifest_reply(fetch_text(client, request, RedirectRule::DownloadHosts, MANIFEST_LIMIT), current);
}

std::string update_check_line(const std::optional<UpdateInfo>& info) {
    return "update check: " + (info ? info->version + " is available" : std::string("nothing newer"));
}

}  // namespace tx::launcher
