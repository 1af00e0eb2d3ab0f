// The installer download over the seams: the GET by the address check, the body into the
// installer file within its size limits, then the digest of the file as it lies on disk,
// held against writes, compared with the manifest's.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/update_offer.h"
#include "platform/digest.h"
#include "platform/https.h"
#include "platform/installer_file.h"

namespace tx::launcher {

inline constexpr std::uint64_t INSTALLER_SIZE_LIMIT = 1ull << 30;  // 1 GiB
inline constexpr std::chrono::milliseconds DOWNLOAD_TIME_LIMIT{900000};
inline constexpr std::size_t DIGEST_READ_PIECE = 65536;

// The content-length header as an unsigned decimal (one leading '+' allowed); 0 (no size
// announced) when missing, empty, not a number or past 64 bits.
std::uint64_t read_content_length(const std::optional<std::string>& header);

struct DownloadJob {
    std::string version;
    std::string url;
    std::string digest;  // 64 lower-case hexadecimal digits
};

// The download. On success the file is held (InstallerFile::finish) for the installer to be
// started from it; on failure it has been discarded. `progress` is called with (bytes
// received, total announced or 0) after each piece.
std::optional<DownloadError> download_installer(const DownloadJob& job, HttpsClient& client, InstallerFile& file,
                                                Sha256& hasher,
                                                const std::function<void(std::uint64_t, std::uint64_t)>& progress);

// The digest as 64 lower-case hexadecimal digits.
std::string hex_digest(const Sha256Digest& digest);

}  // namespace tx::launcher
