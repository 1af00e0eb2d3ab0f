/*
 * Downloads an installer and keeps it only if its digest matches the job's. The announced size
 * becomes a byte bound, fetch hands the reply's head and body to two callbacks that create and
 * fill the file, and the file is then read back through the hasher. The callbacks share one
 * failure slot with the code after them; the first reason put there is the one returned.
 */
#include "launcher/download.h"

#include <vector>

#include "launcher/text.h"

namespace tx::launcher {

std::uint64_t read_content_length(const std::optional<std::string>& header) {
    if (!header) return 0;
    std::string_view text = *header;
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the value cannot wrap: after 1844674407370955161 a digit 5
        // still fits 64 bits, while a 6 makes the quotient one smaller and the result 0.
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

std::string hex_digest(const Sha256Digest& digest) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (const std::uint8_t b : digest) {
        // The high half goes first, so the byte 0xA7 becomes "a7".
        out.push_back(HEX[b >> 4]);
        out.push_back(HEX[b & 15]);
    }
    return out;
}

std::optional<DownloadError> download_installer(const DownloadJob& job, HttpsClient& client, InstallerFile& file,
                                                Sha256& hasher,
                                                const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
    const auto address = parse_https_address(job.url);
    const auto name = installer_file_name(job.version);
    // fetch applies its rule to redirect targets only, so the first address has to be checked
    // here, before any request goes out.
    if (!address || !is_allowed_download_address(*address) || !name) return DownloadError::Network;

    HttpsRequest request;
    request.address = *address;
    request.deadline = deadline_in(DOWNLOAD_TIME_LIMIT);

    // Stage 1: the body into the part file, never more than announced or than the limit.
    std::optional<DownloadError> failure;
    bool created = false;
    std::uint64_t total = 0, received = 0;
    const FetchEnd end = fetch(
        client, request, RedirectRule::DownloadHosts,
        [&](const HttpsHead& head) {
            if (head.status >= 400) {
                failure = DownloadError::Network;
                return false;
            }
            total = read_content_length(head.content_length);
            if (total > INSTALLER_SIZE_LIMIT) {
                failure = DownloadError::Incomplete;
                return false;
            }
            created = file.create(*name);
            if (!created) failure = DownloadError::Save;
            return created;
        },
        [&](std::span<const std::uint8_t> bytes) {
            const std::uint64_t limit = total != 0 ? total : INSTALLER_SIZE_LIMIT;
            // received never exceeds limit, so the subtraction cannot wrap: with 10 bytes
            // announced and 8 received, a piece of 3 is refused before any of it is written.
            if (bytes.size() > limit - received) {
                failure = DownloadError::Incomplete;
                return false;
            }
            if (!file.write(bytes)) {
                failure = DownloadError::Save;
                return false;
            }
            received += bytes.size();
            progress(received, total);
            return true;
        });
    // A callback that stopped the transfer has already set its reason, which must not be
    // overwritten; this covers refused redirects and transport failures.
    if (!failure && end != FetchEnd::Done) failure = DownloadError::Network;
    // A body that ends before its announced size is a connection that was lost.
    if (!failure && total != 0 && received != total) failure = DownloadError::Network;
    if (failure) {
        if (created) file.discard();
        return failure;
    }

    // Stage 2: the digest of the file as it will run, read back while it is held.
    if (!file.finish()) {
        file.discard();
        return DownloadError::Save;
    }
    std::optional<Sha256Digest> digest;
    if (hasher.start()) {
        std::vector<std::uint8_t> piece(DIGEST_READ_PIECE);
        std::uint64_t read_back = 0;
        for (;;) {
            const std::ptrdiff_t n = file.read(piece);
            if (n < 0) break;
            if (n == 0) {
                // The digest counts only when as many bytes come back as were received; a
                // different length, a read error or a hasher failure leaves it empty, which ends
                // as Save.
                if (read_back == received) digest = hasher.finish();
                break;
            }
            read_back += static_cast<std::uint64_t>(n);
            if (!hasher.add(std::span<const std::uint8_t>(piece.data(), static_cast<std::size_t>(n)))) break;
        }
    }
    if (!digest) {
        file.discard();
        return DownloadError::Save;
    }
    const std::string got = hex_digest(*digest);
    if (got.size() != job.digest.size() || !ascii_iequals(got, job.digest)) {
        file.discard();
        return DownloadError::Incomplete;
    }
    return std::nullopt;
}

}  // namespace tx::launcher
