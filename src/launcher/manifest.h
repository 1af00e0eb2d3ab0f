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

// What the manifest offers: a newer version than `current` with an allowed installer address,
// or nothing.
std::optional<UpdateInfo> parse_update_manifest(std::string_view text, std::string_view current,
                                                UpdatePlatform platform);

inline constexpr std::size_t MANIFEST_LIMIT = 65536;  // bytes of the reply that are read
inline constexpr std::chrono::milliseconds MANIFEST_TIME_LIMIT{8000};

// UPDATE_MANIFEST_URL with "?t=" and the Unix time in seconds (0 before 1970).
std::string manifest_request_url(std::int64_t unix_seconds);

// The manifest's reply as the check reads it: transport failures and statuses of 400 and
// above give nothing; of a longer body only the first MANIFEST_LIMIT bytes count; they must be
// valid UTF-8.
std::optional<UpdateInfo> read_manifest_reply(const TextReply& reply, std::string_view current);

// The whole check over the client: nothing for every failure.
std::optional<UpdateInfo> check_for_update(HttpsClient& client, std::string_view current, std::int64_t unix_seconds);

// The log line of a check.
std::string update_check_line(const std::optional<UpdateInfo>& info);

}  // namespace tx::launcher
