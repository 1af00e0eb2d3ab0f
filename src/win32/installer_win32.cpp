#include "win32/installer_win32.h"

#include <bcrypt.h>
#include <shellapi.h>

#include <mutex>

#include "launcher/update_offer.h"
#include "win32/https_winhttp.h"
#include "win32/launcher_messages.h"
#include "win32/sha256_bcrypt.h"
#include "win32/wide.h"

namespace tx {
namespace {

std::mutex g_ready_lock;
std::optional<ReadyInstaller> g_ready;

void close_handle(HANDLE& handle) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

// A folder name nobody can guess or have made before: 128 random bits.
std::optional<std::wstring> random_folder_name() {
    std::uint8_t bytes[16];
    if (BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0) return std::nullopt;
    static constexpr wchar_t HEX[] = L"0123456789abcdef";
    std::wstring name = L"Tessellux-update-";
    for (const std::uint8_t b : bytes) {
        name.push_back(HEX[b >> 4]);
        name.push_back(HEX[b & 15]);
    }
    return name;
}

// An installer that will not run: let go, and its file and the folder made for it removed,
// so that no installer is left behind in the temporary folder.
void discard(ReadyInstaller& installer) {
    close_handle(installer.held);
    if (installer.path.empty()) return;
    const std::wstring file = widen(installer.path);
    const std::size_t slash = file.find_last_of(L'\\');
    DeleteFileW(file.c_str());
    if (slash != std::wstring::npos) RemoveDirectoryW(file.substr(0, slash).c_str());
    installer.path.clear();
}

void post(HWND window, const launcher::DownloadMessage& message) {
    if (window == nullptr) return;
    const launcher::MessageParams params = launcher::encode_download_message(message);
    PostMessageW(window, WM_UPDATE_DOWNLOAD, static_cast<WPARAM>(params.wparam), static_cast<LPARAM>(params.lparam));
}

}  // namespace

TempInstallerFile::~TempInstallerFile() { close_handles(); }

void TempInstallerFile::close_handles() {
    close_handle(writing_);
    close_handle(held_);
}

bool TempInstallerFile::create(std::string_view file_name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return false;
    std::wstring base(temp, length);
    if (!base.empty() && base.back() != L'\\') base.push_back(L'\\');
    // A folder that did not exist before, made by this call alone.
    for (int attempt = 0; attempt < 8 && folder_.empty(); ++attempt) {
        const auto name = random_folder_name();
        if (!name) return false;
        const std::wstring folder = base + *name;
        if (CreateDirectoryW(folder.c_str(), nullptr)) folder_ = folder;
        else if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    if (folder_.empty()) return false;
    const std::wstring name = widen(file_name);
    final_ = folder_ + L"\\" + name;
    part_ = folder_ + L"\\" + name.substr(0, name.size() - 4) + L".part";
    writing_ = CreateFileW(part_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                           nullptr);
    if (writing_ == INVALID_HANDLE_VALUE) {
        RemoveDirectoryW(folder_.c_str());
        folder_.clear();
        return false;
    }
    return true;
}

bool TempInstallerFile::write(std::span<const std::uint8_t> bytes) {
    if (writing_ == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
        const DWORD n = bytes.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(writing_, bytes.data(), n, &written, nullptr) || written == 0) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

bool TempInstallerFile::finish() {
    if (writing_ == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(writing_) != 0;
    close_handle(writing_);
    if (!flushed || !MoveFileExW(part_.c_str(), final_.c_str(), 0)) return false;
    // Readers may share it (the installer's own start reads it); nobody may write, rename or
    // delete it while it is held. Whatever changed it between the close and this open is
    // seen by the digest, which is taken through this handle.
    held_ = CreateFileW(final_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    return held_ != INVALID_HANDLE_VALUE;
}

std::ptrdiff_t TempInstallerFile::read(std::span<std::uint8_t> into) {
    if (held_ == INVALID_HANDLE_VALUE) return -1;
    DWORD got = 0;
    const DWORD n = into.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(into.size());
    if (!ReadFile(held_, into.data(), n, &got, nullptr)) return -1;
    return static_cast<std::ptrdiff_t>(got);
}

void TempInstallerFile::discard() {
    close_handles();
    if (folder_.empty()) return;
    DeleteFileW(part_.c_str());
    DeleteFileW(final_.c_str());
    RemoveDirectoryW(folder_.c_str());
    folder_.clear();
}

std::string TempInstallerFile::path() const { return narrow(final_); }

HANDLE TempInstallerFile::release() {
    const HANDLE handle = held_;
    held_ = INVALID_HANDLE_VALUE;
    return handle;
}

void download_thread(launcher::DownloadJob job, HWND window, std::uint32_t job_number) {
    std::optional<launcher::DownloadError> failure = launcher::DownloadError::Network;
    try {
        WinHttpClient client;
        BcryptSha256 hasher;
        TempInstallerFile file;
        launcher::DownloadProgress progress;
        failure = launcher::download_installer(job, client, file, hasher, [&](std::uint64_t received, std::uint64_t total) {
            if (const auto percent = progress.report(received, total))
                post(window, {job_number, launcher::DownloadMessageKind::Progress, *percent});
        });
        if (!failure) {
            ReadyInstaller ready{job_number, file.path(), file.release()};
            const std::lock_guard lock(g_ready_lock);
            if (g_ready) discard(*g_ready);
            g_ready = std::move(ready);
        }
    } catch (...) {
        failure = launcher::DownloadError::Network;
    }
    if (failure) post(window, {job_number, launcher::DownloadMessageKind::Failed, static_cast<std::uint32_t>(*failure)});
    else post(window, {job_number, launcher::DownloadMessageKind::Ready, 100});
}

std::optional<ReadyInstaller> take_ready_installer(std::uint32_t job_number) {
    const std::lock_guard lock(g_ready_lock);
    if (!g_ready) return std::nullopt;
    std::optional<ReadyInstaller> ready = std::move(g_ready);
    g_ready.reset();
    if (ready->job != job_number) {
        discard(*ready);
        return std::nullopt;
    }
    return ready;
}

void discard_ready_installer(std::uint32_t job_number) {
    const std::lock_guard lock(g_ready_lock);
    if (!g_ready || g_ready->job != job_number) return;
    discard(*g_ready);
    g_ready.reset();
}

bool start_installer(ReadyInstaller installer) {
    const std::wstring path = widen(installer.path);
    const std::wstring arguments = widen(launcher::INSTALLER_ARGUMENTS);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpParameters = arguments.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool started = ShellExecuteExW(&info) && reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    // The installer's process exists (or never will): the file may be let go.
    close_handle(installer.held);
    if (!started) discard(installer);
    return started;
}

}  // namespace tx
