// The update manifest as the check reads it: whatever bytes the server sends, an update is
// offered only with a newer, acceptable version text, an address that passes the check on its
// one reading (and reads back the same), and a digest of 64 lower-case hexadecimal digits or
// none; the installer's file name stays a plain name.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launcher/address.h"
#include "launcher/manifest.h"
#include "launcher/update_offer.h"
#include "launcher/version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tx::launcher::TextReply reply;
    reply.end = tx::launcher::FetchEnd::Done;
    reply.status = 200;
    reply.body = std::string(bytes.substr(0, tx::launcher::MANIFEST_LIMIT));
    const tx::launcher::UpdateCheck check = tx::launcher::read_manifest_reply(reply, tx::launcher::APP_VERSION);
    const auto& info = check.info;
    // A whole reply of the server is a manifest read or refused, never a failure of the
    // connection; only a newer version offers anything.
    switch (check.end) {
        case tx::launcher::UpdateCheckEnd::Newer:
        case tx::launcher::UpdateCheckEnd::NothingNewer:
        case tx::launcher::UpdateCheckEnd::Unreadable:
        case tx::launcher::UpdateCheckEnd::RefusedAddress: break;
        case tx::launcher::UpdateCheckEnd::Offline:
        case tx::launcher::UpdateCheckEnd::TimedOut:
        case tx::launcher::UpdateCheckEnd::Secure:
        case tx::launcher::UpdateCheckEnd::Connection:
        case tx::launcher::UpdateCheckEnd::Http:
        case tx::launcher::UpdateCheckEnd::RefusedRedirect: std::abort();
    }
    if (info.has_value() != (check.end == tx::launcher::UpdateCheckEnd::Newer)) std::abort();
    if (check.end == tx::launcher::UpdateCheckEnd::RefusedAddress &&
        (!tx::launcher::is_acceptable_version_text(check.version) ||
         !tx::launcher::is_newer_version(check.version, tx::launcher::APP_VERSION)))
        std::abort();
    if (tx::launcher::update_check_line(check).find('\n') != std::string::npos) std::abort();
    // The whole text as an address too: what passes reads as a host the check allows.
    if (const auto address = tx::launcher::parse_https_address(bytes)) {
        if (!tx::launcher::is_plain_host_name(address->host) || address->port != 443 || address->path.empty() ||
            address->path.front() != '/')
            std::abort();
        if (tx::launcher::parse_https_address(tx::launcher::address_text(*address)) != address) std::abort();
    }
    if (!info) return 0;
    if (!tx::launcher::is_acceptable_version_text(info->version) || !tx::launcher::is_newer_version(info->version, tx::launcher::APP_VERSION)) std::abort();
    if (!tx::launcher::is_allowed_download_url(info->url)) std::abort();
    if (!info->digest.empty() && info->digest.size() != 64) std::abort();
    for (const char c : info->digest)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) std::abort();
    const auto name = tx::launcher::installer_file_name(info->version);
    if (!name || name->find_first_of("\\/:*?\"<>|") != std::string::npos) std::abort();
    return 0;
}
