// The Windows side of the shared append: the log is opened per line with read, write and
// delete sharing, so that several processes write it and any of them can rotate it.
#include <windows.h>

#include "support/files.h"

namespace tx {

bool append_shared(const std::filesystem::path& path, std::string_view bytes) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

std::uint32_t current_process_id() { return GetCurrentProcessId(); }

}  // namespace tx
