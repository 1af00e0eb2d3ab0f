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

ManifestRead read_update_manifest(std::string_view text, std::string_view current, UpdatePlatform platform) {
    ManifestRead read;
    const auto version = json_string_field(text, "version");
    if (!version) return read;
    read.info.version = std::string(trim_white_space(*version));
    // The version names the installer's file and shows in the button and the question.
    if (!is_acceptable_version_text(read.info.version)) {
        read.info.version.clear();
        return read;
    }
    if (!is_newer_version(read.info.version, current)) {
        read.kind = ManifestKind::NotNewer;
        return read;
    }

    const bool windows = platform == UpdatePlatform::Windows;
    const auto url = json_string_field(text, windows ? "windows_url" : "mac_url");
    if (!url) return read;
    if (!is_allowed_download_url(*url)) {
        read.kind = ManifestKind::RefusedAddress;
        return read;
    }
    read.info.url = std::string(*url);

    const auto digest = json_string_field(text, windows ? "windows_sha256" : "mac_sha256");
    std::string hex = ascii_lower(trim_white_space(digest.value_or(std::string_view())));
    if (hex.size() == 64 && is_lower_hex(hex)) read.info.digest = std::move(hex);
    read.kind = ManifestKind::Newer;
    return read;
}

std::optional<UpdateInfo> parse_update_manifest(std::string_view text, std::string_view current,
                                                UpdatePlatform platform) {
    ManifestRead read = read_update_manifest(text, current, platform);
    if (read.kind != ManifestKind::Newer) return std::nullopt;
    return std::move(read.info);
}

std::string manifest_request_url(std::int64_t unix_seconds) {
    return std::string(UPDATE_MANIFEST_URL) + "?t=" + std::to_string(unix_seconds < 0 ? 0 : unix_seconds);
}

UpdateCheck read_manifest_reply(const TextReply& reply, std::string_view current) {
    UpdateCheck check;
    switch (reply.end) {
        case FetchEnd::Done: break;
        case FetchEnd::Transport:
            check.error = reply.error;
            switch (transport_failure(reply.error)) {
                case TransportFailure::Offline: check.end = UpdateCheckEnd::Offline; break;
                case TransportFailure::TimedOut: check.end = UpdateCheckEnd::TimedOut; break;
                case TransportFailure::Secure: check.end = UpdateCheckEnd::Secure; break;
                case TransportFailure::Other: check.end = UpdateCheckEnd::Connection; break;
            }
            return check;
        case FetchEnd::Refused: check.end = UpdateCheckEnd::RefusedRedirect; return check;
        case FetchEnd::Stopped: check.end = UpdateCheckEnd::Connection; return check;
    }
    if (reply.status >= 400) {
        check.end = UpdateCheckEnd::Http;
        check.status = reply.status;
        return check;
    }
    check.end = UpdateCheckEnd::Unreadable;
    if (!is_valid_utf8(reply.body)) return check;
    ManifestRead read = read_update_manifest(reply.body, current, UpdatePlatform::Windows);
    switch (read.kind) {
        case ManifestKind::Newer:
            check.end = UpdateCheckEnd::Newer;
            check.info = std::move(read.info);
            break;
        case ManifestKind::NotNewer: check.end = UpdateCheckEnd::NothingNewer; break;
        case ManifestKind::Unreadable: break;
        case ManifestKind::RefusedAddress:
            check.end = UpdateCheckEnd::RefusedAddress;
            check.version = std::move(read.info.version);
            break;
    }
    return check;
}

UpdateCheck check_for_update(HttpsClient& client, std::string_view current, std::int64_t unix_seconds) {
    const auto address = parse_https_address(manifest_request_url(unix_seconds));
    if (!address) return {};
    HttpsRequest request;
    request.address = *address;
    request.deadline = deadline_in(MANIFEST_TIME_LIMIT);
    return read_manifest_reply(fetch_text(client, request, RedirectRule::DownloadHosts, MANIFEST_LIMIT), current);
}

std::string update_check_line(const UpdateCheck& check) {
    const auto code = [&] { return " (error " + std::to_string(check.error) + ")"; };
    const std::string failed = "update check failed: ";
    switch (check.end) {
        case UpdateCheckEnd::Newer: return "update check: " + (check.info ? check.info->version : std::string()) + " is available";
        case UpdateCheckEnd::NothingNewer: return "update check: nothing newer";
        case UpdateCheckEnd::Offline: return failed + "offline, the server could not be reached" + code();
        case UpdateCheckEnd::TimedOut:
            return failed + "no answer in time" + (check.error != 0 ? code() : std::string());
        case UpdateCheckEnd::Secure: return failed + "the secure connection failed" + code();
        case UpdateCheckEnd::Connection: return failed + "the connection failed" + (check.error != 0 ? code() : std::string());
        case UpdateCheckEnd::Http: return failed + "the server answered " + std::to_string(check.status);
        case UpdateCheckEnd::Unreadable: return failed + "the manifest could not be read";
        case UpdateCheckEnd::RefusedRedirect: return failed + "a redirect to a host that is not allowed was refused";
        case UpdateCheckEnd::RefusedAddress:
            return failed + check.version + " is offered from an address that is not allowed";
    }
    return failed + "the connection failed";
}

}  // namespace tx::launcher
