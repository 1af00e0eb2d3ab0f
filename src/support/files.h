// File writes that never leave a half-written file in place of a good one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace tx {

// Writes the bytes to `temp` (created or truncated), then renames it over `target`. On any
// failure the target keeps its old content, the temporary file is removed, and false comes
// back.
bool write_file_via(const std::filesystem::path& target, const std::filesystem::path& temp,
                    std::span<const std::uint8_t> bytes);

// The same through "<name>.tmp" beside the target, creating the target's folder first.
bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes);

// The same through "<stem>.tmp" beside the target (its extension replaced: garden-0.bin goes
// through garden-0.tmp), making the target's folder first. The error of the first step that
// failed, none on success; on failure the target keeps its old content.
std::error_code replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Where a file the program cannot take is kept: "<stem>.rejected<extension>" beside it
// (garden-0.bin: garden-0.rejected.bin; settings.txt: settings.rejected.txt).
std::filesystem::path rejected_file_path(const std::filesystem::path& path);
// Moves the file (or whatever lies at the path) to its rejected place, replacing an earlier
// rejected one there, so that nothing later written to the path costs the bytes it held. The
// error when it could not be moved (the file then stays where it is), none once it was.
std::error_code set_aside_file(const std::filesystem::path& path);

// The whole file, or none when it cannot be read (missing, a folder, denied, a read error);
// `error` then says why. Never throws for a file that cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path, std::error_code& error);
std::optional<std::string> read_file(const std::filesystem::path& path);

// Appends bytes to a file that other processes may be reading, writing, renaming or deleting
// at the same time (the shared log). Creates the file when missing.
bool append_shared(const std::filesystem::path& path, std::string_view bytes);

// The process id of this process.
std::uint32_t current_process_id();

}  // namespace tx
