#include "launcher/update_offer.h"

#include "launcher/address.h"
#include "launcher/text.h"
#include "launcher/version.h"
#include "support/utf.h"

namespace tx::launcher {

UpdateButtonChange take_update_result(const UpdateState& result, bool download_running,
                                      std::optional<UpdateInfo>& pending) {
    switch (result.kind) {
        case UpdateState::Kind::NotYet: return UpdateButtonChange::None;
        case UpdateState::Kind::Found:
            // During a download the button and the waiting update belong to the download.
            if (download_running) return UpdateButtonChange::None;
            pending = result.found;
            return UpdateButtonChange::Show;
        case UpdateState::Kind::NothingNewer:
            if (download_running) return UpdateButtonChange::None;
            pending.reset();
            return UpdateButtonChange::Hide;
    }
    return UpdateButtonChange::None;
}

bool should_offer_update(const std::optional<std::string>& prompt_file, std::string_view version) {
    if (!prompt_file || !is_valid_utf8(*prompt_file)) return true;
    return trim_white_space(*prompt_file) != version;
}

std::string update_button_text(std::string_view version) { return "Update to " + std::string(version); }

std::string update_offer_text(std::string_view version) {
    return "Tessellux " + std::string(version) + " is available.\n\nYou have " + std::string(APP_VERSION) +
           ". Update now? Tessellux downloads it, installs it and opens again. Worlds that are running stop "
           "for the update; you can start them again afterwards.";
}

UpdateAction update_action(const std::optional<UpdateInfo>& pending) {
    if (!pending) return UpdateAction::Nothing;
    const std::string lower = ascii_lower(pending->url);
    if (!pending->digest.empty() && lower.size() > 3 && lower.ends_with(".exe")) return UpdateAction::Download;
    // The browser opens only what passes the same check as a download.
    return is_allowed_download_url(pending->url) ? UpdateAction::OpenInBrowser : UpdateAction::Nothing;
}

std::optional<std::string> installer_file_name(std::string_view version) {
    if (!is_acceptable_version_text(version)) return std::nullopt;
    return "Tessellux-Setup-" + std::string(version) + ".exe";
}

MessageText download_failure_message(unsigned code) {
    switch (code) {
        case static_cast<unsigned>(DownloadError::Save):
            return {"Could not save the update.\n\nThere is no room, or the temporary folder cannot be written to.",
                    UPDATE_CAPTION};
        case static_cast<unsigned>(DownloadError::Incomplete):
            return {"The download was not complete.\n\nIt was thrown away. Please try again in a moment.", UPDATE_CAPTION};
        default:
            return {"Could not download the update.\n\nCheck your internet connection and try again.", UPDATE_CAPTION};
    }
}

MessageText download_start_failure_message() {
    return {"Could not start the download.\n\nPlease try again in a moment.", UPDATE_CAPTION};
}

std::string downloading_text(unsigned percent) { return "Downloading\u2026 " + std::to_string(percent) + "%"; }

MessageParams encode_download_message(const DownloadMessage& message) {
    return {message.value, static_cast<std::int64_t>((static_cast<std::uint64_t>(message.job) << 8) |
                                                     static_cast<std::uint64_t>(message.kind))};
}

DownloadMessage decode_download_message(std::uint64_t wparam, std::int64_t lparam) {
    const auto bits = static_cast<std::uint64_t>(lparam);
    DownloadMessage message;
    message.job = static_cast<std::uint32_t>(bits >> 8);
    const auto kind = static_cast<unsigned>(bits & 0xFF);
    message.kind = kind <= 2 ? static_cast<DownloadMessageKind>(kind) : DownloadMessageKind::Failed;
    message.value = wparam > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(wparam);
    return message;
}

std::optional<std::uint32_t> DownloadGate::start() {
    if (running) return std::nullopt;
    running = true;
    job_open = true;
    job = next_job++;
    return job;
}

void DownloadGate::abandon() {
    running = false;
    job_open = false;
}

DownloadGate::Action DownloadGate::accept(const DownloadMessage& message) {
    if (!running || !job_open || message.job != job) return Action::Ignore;
    switch (message.kind) {
        case DownloadMessageKind::Progress: return Action::Progress;
        case DownloadMessageKind::Ready: job_open = false; return Action::Install;
        case DownloadMessageKind::Failed: job_open = false; return Action::Fail;
    }
    return Action::Ignore;
}

void DownloadGate::finish_failed() {
    running = false;
    job_open = false;
}

std::optional<unsigned> DownloadProgress::report(std::uint64_t received, std::uint64_t total) {
    if (total == 0) return std::nullopt;
    const auto percent = received >= total ? 100u
                                           : static_cast<unsigned>(static_cast<unsigned __int128>(received) * 100 / total);
    if (percent == last) return std::nullopt;
    last = percent;
    return percent;
}

}  // namespace tx::launcher
