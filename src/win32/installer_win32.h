// The installer on disk: written into a fresh folder of its own under the user's temporary
// folder, held against writes and deletion from before its digest is computed until its
// process exists; the download thread; starting the installer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "launcher/download.h"
#include "platform/installer_file.h"

namespace tx {

class TempInstallerFile final : public InstallerFile {
public:
    TempInstallerFile() = default;
    TempInstallerFile(const TempInstallerFile&) = delete;
    TempInstallerFile& operator=(const TempInstallerFile&) = delete;
    ~TempInstallerFile() override;

    bool create(std::string_view file_name) override;
    bool write(std::span<const std::uint8_t> bytes) override;
    bool finish() override;
    std::ptrdiff_t read(std::span<std::uint8_t> into) override;
    void discard() override;
    std::string path() const override;

    // The held file's handle, given to the caller (who closes it once the installer runs).
    HANDLE release();

private:
    void close_handles();
    std::wstring folder_, part_, final_;
    HANDLE writing_ = INVALID_HANDLE_VALUE;
    HANDLE held_ = INVALID_HANDLE_VALUE;
};

// An installer downloaded and checked: its path and the handle that holds it.
struct ReadyInstaller {
    std::uint32_t job = 0;
    std::string path;
    HANDLE held = INVALID_HANDLE_VALUE;
};

// The download thread's body: posts WM_UPDATE_DOWNLOAD with the job's number (progress, then
// one outcome) to the window; a ready installer is left for take_ready_installer.
void download_thread(launcher::DownloadJob job, HWND window, std::uint32_t job_number);
// The ready installer of the job, taken (none when there is none for it; another job's is
// discarded).
std::optional<ReadyInstaller> take_ready_installer(std::uint32_t job_number);
// The ready installer of a stale job, if it is the one waiting, discarded.
void discard_ready_installer(std::uint32_t job_number);

// Starts the installer with the silent switches; true once its process exists. The held
// handle is closed in any case; an installer that did not start (the user declined it, say)
// has its folder removed.
bool start_installer(ReadyInstaller installer);

}  // namespace tx
