// The launcher's side of the update, decided without the system: when a check runs, what a
// check's result does to the button and the waiting update, whether the user is asked, the
// texts, whether the button downloads or opens the browser, and which download messages are
// acted on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/manifest.h"

namespace tx::launcher {

// The result of one check, left in a slot for the launcher's timer.
struct UpdateState {
    enum class Kind : std::uint8_t { NotYet, NothingNewer, Found };
    Kind kind = Kind::NotYet;
    UpdateInfo found;  // when Found
};

// The timer's ticks are 1.5 s apart: a check 6 s after start and then every 6 hours. `n` is
// the tick count before this tick.
constexpr bool is_update_check_tick(std::uint32_t n) { return n == 3 || (n > 3 && n % 14400 == 3); }

// What taking a result does. `pending` is the waiting update (version, url, digest).
enum class UpdateButtonChange : std::uint8_t { None, Show, Hide };
UpdateButtonChange take_update_result(const UpdateState& result, bool download_running,
                                      std::optional<UpdateInfo>& pending);

// Whether the user is asked about `version`: not when the prompt file, read as UTF-8 text and
// trimmed, holds exactly that version.
bool should_offer_update(const std::optional<std::string>& prompt_file, std::string_view version);

std::string update_button_text(std::string_view version);  // "Update to 1.1.0"
std::string update_offer_text(std::string_view version);
inline constexpr std::string_view UPDATE_CAPTION = "Tessellux update";

// What the update button does with the waiting update: download the installer (a digest and
// an address ending in ".exe", letter case ignored), or open the address in the browser,
// only when it passes the address check.
enum class UpdateAction : std::uint8_t { Nothing, Download, OpenInBrowser };
UpdateAction update_action(const std::optional<UpdateInfo>& pending);

// "Tessellux-Setup-<version>.exe"; none unless the version is an acceptable version text, so
// the name never leaves its folder.
std::optional<std::string> installer_file_name(std::string_view version);

// Why a download failed, with the code the launcher shows for it.
enum class DownloadError : std::uint8_t { Network = 1, Incomplete = 2, Save = 3 };

struct MessageText {
    std::string text;
    std::string_view caption;
};
// The two sentences for a failure code (1 and anything unknown: the network's).
MessageText download_failure_message(unsigned code);
// The download could not even start (no thread).
MessageText download_start_failure_message();
inline constexpr std::string_view INSTALLER_START_FAILED_TEXT =
    "The update was downloaded but could not be started (Windows may have asked for permission and it was "
    "declined).\n\nPress Update to try again.";

std::string downloading_text(unsigned percent);  // "Downloading… 42%"
inline constexpr std::string_view INSTALLING_TEXT = "Installing…";
inline constexpr std::string_view INSTALLER_ARGUMENTS = "/SILENT /SUPPRESSMSGBOXES /CLOSEAPPLICATIONS /RELAUNCH";

// WM_UPDATE_DOWNLOAD's parameters: wParam the percentage or the failure code, lParam the kind
// in its low 8 bits and the job's number above them, so that only the running job's
// messages count.
enum class DownloadMessageKind : std::uint8_t { Progress = 0, Ready = 1, Failed = 2 };
struct DownloadMessage {
    std::uint32_t job = 0;
    DownloadMessageKind kind = DownloadMessageKind::Progress;
    std::uint32_t value = 0;
};
struct MessageParams {
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
};
MessageParams encode_download_message(const DownloadMessage& message);
// Kinds past the known ones read as Failed, as the launcher has always taken them.
DownloadMessage decode_download_message(std::uint64_t wparam, std::int64_t lparam);

// The UI thread's download state: at most one download, and each job's outcome taken once.
struct DownloadGate {
    bool running = false;       // from the start until a failure (after a started installer: for good)
    bool job_open = false;      // the running job's outcome has not come yet
    std::uint32_t job = 0;      // the running job's number
    std::uint32_t next_job = 1; // seeded by the caller with an unpredictable number

    enum class Action : std::uint8_t { Ignore, Progress, Install, Fail };
    // A new job's number, or none while a download runs.
    std::optional<std::uint32_t> start();
    // The thread that was to run the job could not start.
    void abandon();
    // What to do with a message: only the open job's, and its outcome once.
    Action accept(const DownloadMessage& message);
    // After a failure, or an installer that could not be started.
    void finish_failed();
};

// Percentages of a download as the thread posts them: only when the whole percentage
// changes, never above 100, none without an announced size.
struct DownloadProgress {
    unsigned last = 101;
    // The percentage to post now, or none.
    std::optional<unsigned> report(std::uint64_t received, std::uint64_t total);
};

}  // namespace tx::launcher
