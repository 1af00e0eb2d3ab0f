#include "support/files.h"

#include <fstream>
#include <system_error>

namespace tx {

bool write_file_via(const std::filesystem::path& target, const std::filesystem::path& temp,
                    std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
    if (!write_file_via(target, temp, bytes)) return std::make_error_code(std::errc::io_error);
    return {};
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return out;
}

}  // namespace tx
