/*
 * Finds the data folder by stages: APPDATA, then the system's temporary folder, then the current
 * directory.
 */
#include "support/folders.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tx {

std::optional<std::filesystem::path> env_path(const char* name) {
#ifdef _WIN32
    // Widens char by char, which suits ASCII names such as APPDATA.
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide.c_str());
#else
    const char* value = std::getenv(name);
#endif
    if (value == nullptr || value[0] == 0) return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> appdata_folder() { return env_path("APPDATA"); }

std::filesystem::path appdata_or_temp() {
    if (auto appdata = appdata_folder()) return *appdata;
    // With an error code a failed lookup leads to the last fallback instead of throwing.
    std::error_code ec;
    auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) return std::filesystem::path(".");
    return temp;
}

}  // namespace tx
