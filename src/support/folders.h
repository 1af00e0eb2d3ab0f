// The data folders, read from the environment each time so that tests (and the Wine tests)
// redirect them by setting APPDATA.
#pragma once

#include <filesystem>
#include <optional>

namespace tx {

// An environment variable as a path; none when unset or empty. Read as UTF-16 on Windows.
std::optional<std::filesystem::path> env_path(const char* name);

// %APPDATA%, or none when it is not set.
std::optional<std::filesystem::path> appdata_folder();

// %APPDATA%, or the system's temporary folder when APPDATA is not set (the worlds' settings
// folders live here).
std::filesystem::path appdata_or_temp();

}  // namespace tx
