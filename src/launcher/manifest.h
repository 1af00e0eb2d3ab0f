// The update manifest (latest.json on the download server), read by text search: what it
// names, and whether that is an update this program may take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/fetch.h"

namespace tx::launcher {

enum class UpdatePlatform : std::uint8_t { Windows, Mac };

struct UpdateInfo {
    std::string version;  // the "version" value, trimmed; an acceptable version text
    std::string url;      // the installer's address, unchanged; passes is_allowed_download_url
    std::string digest;   // 64 lower-case hexadecimal digits, or empty when none was usable
    friend bool operator==(const UpdateInfo&, const UpdateInfo&) = default;
};

// The string value of the first occurrence of "key" in quotes, when a colon and a string
// follow it (white space allowed between); escapes are not read, so an escaped quote ends the
// value. A view into the text.
std::optional<std::string_view> json_string_field(std::string_view text, std::string_view key);

// What a manifest's text holds.
enum class ManifestKind : std::uint8_t {
    Newer,           // a newer version than the current one, with an allowed installer address
    NotNewer,        // a usable version, not newer
    Unreadable,      // no usable version, or a newer one without an installer address
    RefusedAddress,  // a newer version whose installer address is not allowed
};
struct ManifestRead {
    ManifestKind kind = ManifestKind::Unreadable;
    UpdateInfo info;  // the version whenever it was usable; the address and digest when Newer
};
ManifestRead read_update_manifest(std::string_view text, std::string_view current, UpdatePlatform platform);

// What the manifest offers: a newer version than `current` with an allowed installer address,
// or nothing.
std::optional<UpdateInfo> parse_update_manifest(std::string_view text, std::string_view current,
                                                UpdatePlatform platform);

inline constexpr std::size_t MANIFEST_LIMIT = 65536;  // bytes of the reply that are read
inline constexpr std::chrono::milliseconds MANIFEST_TIME_LIMIT{8000};

// UPDATE_MANIFEST_URL with "?t=" and the Unix time in seconds (0 before 1970).
std::string manifest_request_url(std::int64_t unix_seconds);

// How an update check ended; only Newer offers an update, the others differ in the log alone.
enum class UpdateCheckEnd : std::uint8_t {
    Newer,            // `info`
    NothingNewer,     // a manifest was read and holds no newer version
    Offline,          // no connection to the server (`error`)
    TimedOut,         // no answer within the time limit (`error`, 0 for the check's own limit)
    Secure,           // the TLS handshake or the server's certificate failed (`error`)
    Connection,       // the connection failed otherwise (`error`)
    Http,             // the server answered with an error (`status`)
    Unreadable,       // the reply is no manifest the check can read
    RefusedRedirect,  // the server sent the check to a host that is not allowed
    RefusedAddress,   // a newer version (`version`) whose installer address is not allowed
};
struct UpdateCheck {
    UpdateCheckEnd end = UpdateCheckEnd::Connection;
    std::optional<UpdateInfo> info;  // Newer
    unsigned status = 0;             // Http
    std::uint32_t error = 0;         // Offline, TimedOut, Secure, Connection
    std::string version;             // RefusedAddress
};

// The manifest's reply as the check reads it: transport failures and statuses of 400 and
// above offer nothing; of a longer body only the first MANIFEST_LIMIT bytes count; they must be
// valid UTF-8.
UpdateCheck read_manifest_reply(const TextReply& reply, std::string_view current);

// The whole check over the client.
UpdateCheck check_for_update(HttpsClient& client, std::string_view current, std::int64_t unix_seconds);

// The log line of a check: what it found, or why it found nothing ("nothing newer" only when a
// manifest was read and holds no newer version).
std::string update_check_line(const UpdateCheck& check);

}  // namespace tx::launcher
