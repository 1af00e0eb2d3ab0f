/*
 * Replaces files by way of a temporary one and reads them whole. Both atomic writers choose a
 * temporary name beside the target, which keeps the rename within one folder, and leave the work
 * to write_file_via.
 */
#include "support/files.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace tx {

bool write_file_via(const std::filesystem::path& target, const std::filesystem::path& temp,
                    std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    {
        // The inner block closes the stream before the rename, since Windows does not normally
        // rename a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the check below and not
        // after it.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool write_file_atomic(const std::filesystem::path& target, std::string_view bytes) {
    std::error_code ec;
    // A failure here is not reported by itself; without the folder, opening the temporary file
    // fails and gives false.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    auto temp = target;
    temp += ".tmp";
    return write_file_via(target, temp,
                          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::error_code replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return ec;
    }
    std::filesystem::path temp = target;
    temp.replace_extension("tmp");
    // write_file_via returns no cause, so each of its failures becomes io_error.
    if (!write_file_via(target, temp, bytes)) return std::make_error_code(std::errc::io_error);
    return {};
}

std::filesystem::path rejected_file_path(const std::filesystem::path& path) {
    // Only the last extension is split off: a.b.txt becomes a.b.rejected.txt.
    std::filesystem::path name = path.stem();
    name += ".rejected";
    name += path.extension();
    return path.parent_path() / name;
}

std::error_code set_aside_file(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::rename(path, rejected_file_path(path), ec);
    return ec;
}

std::optional<std::string> read_file(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    // A folder opens for reading on some systems and then fails at the first read.
    if (std::filesystem::is_directory(path, error)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    // Cleared so that an older error is not taken for this one; EIO stands in when the library
    // sets none.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        return std::nullopt;
    }
    // istream::read turns the stream buffer's read failures into badbit; reading through
    // stream buffer iterators would let them escape as exceptions.
    std::string out;
    char chunk[65536];
    // The last read usually comes up short and ends the loop, but gcount still tells its bytes:
    // 70000 bytes arrive as 65536 and 4464. An empty file gives an empty string, not none.
    while (in) {
        errno = 0;
        in.read(chunk, sizeof chunk);
        out.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
        return std::nullopt;
    }
    error.clear();
    return out;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::error_code error;
    return read_file(path, error);
}

}  // namespace tx
