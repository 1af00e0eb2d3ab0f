// Where a downloaded installer is written, checked and kept until it runs. On Windows: a fresh
// folder of its own under the user's temporary folder, the file written with no sharing, then
// held open against writes (and deletion) from before its digest is computed until the
// installer's process exists, so the bytes that were checked are the bytes that run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tx {

class InstallerFile {
public:
    virtual ~InstallerFile() = default;
    // Makes the fresh folder and creates "<file_name without .exe>.part" in it for writing.
    virtual bool create(std::string_view file_name) = 0;
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Closes the writing, renames the part file to the file name and holds the file open for
    // reading only, denying writes; reading starts at its beginning.
    virtual bool finish() = 0;
    // Reads the held file from where the last read ended; 0 at its end, -1 on failure.
    virtual std::ptrdiff_t read(std::span<std::uint8_t> into) = 0;
    // Gives up: closes what is open and deletes the file and the folder (errors ignored).
    virtual void discard() = 0;
    // The held file's full path, as text.
    virtual std::string path() const = 0;
};

}  // namespace tx
