/*
 * Decides the process's role from its arguments, writes the embedded pictures out as plain files
 * and words a world's log lines. extract_wallpapers finds the base folder and hands over to
 * extract_wallpapers_to, which turns each table path into a real one through join_relative.
 * decide_dispatch only reads the arguments and looks ids up.
 */
#include "app/entry.h"

#include <system_error>
#include <utility>

#include "support/files.h"
#include "support/folders.h"
#include "worlds/registry.h"

namespace tx {
namespace {

std::filesystem::path join_relative(const std::filesystem::path& base, std::string_view relative) {
    auto out = base;
    std::size_t start = 0;
    // With "a\b" start goes 0, 2, 4 and the loop ends past the length 3; the empty pieces of
    // doubled or trailing backslashes are skipped.
    while (start <= relative.size()) {
        std::size_t end = relative.find('\\', start);
        if (end == std::string_view::npos) end = relative.size();
        const auto part = relative.substr(start, end - start);
        // Going through u8string makes the path read the bytes as UTF-8, not in the system's
        // narrow encoding.
        if (!part.empty()) out /= std::filesystem::path(std::u8string(part.begin(), part.end()));
        start = end + 1;
    }
    return out;
}

}  // namespace

void extract_wallpapers_to(const std::filesystem::path& base, std::span<const EmbeddedPicture> table) {
    for (const auto& entry : table) {
        try {
            const auto target = join_relative(base, entry.path);
            std::error_code ec;
            const auto size = std::filesystem::file_size(target, ec);
            if (!ec && size == entry.bytes.size()) continue;
            std::filesystem::create_directories(target.parent_path(), ec);
            auto temp = target;
            temp.replace_extension("part");
            write_file_via(target, temp, entry.bytes);
        } catch (...) {
            // One file's trouble must not keep the others or the process from starting.
        }
    }
}

void extract_wallpapers(std::span<const EmbeddedPicture> table) {
    const auto appdata = appdata_folder();
    if (!appdata) return;
    extract_wallpapers_to(*appdata / "Tessellux" / "Wallpapers", table);
}

Dispatch decide_dispatch(std::span<const std::string> args) {
    // A full pass of its own, so that even "--world --stop-all" stops all instead of naming a
    // world.
    for (const auto& a : args)
        if (a == "--stop-all") return {DispatchKind::StopAll, {}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--world") continue;
        // A "--world" at the very end gives an empty id, which is looked up like any other.
        std::string id = i + 1 < args.size() ? args[i + 1] : std::string();
        const DispatchKind kind = world_by_id(id) ? DispatchKind::World : DispatchKind::NoWorld;
        return {kind, std::move(id)};
    }
    return {DispatchKind::Launcher, {}};
}

std::string world_role(std::string_view id) { return "world " + std::string(id); }
std::string world_started_line(std::string_view id) { return "world " + std::string(id) + " started"; }
std::string world_ended_line(std::string_view id) { return "world " + std::string(id) + " ended"; }
std::string no_world_line(std::string_view id) { return "there is no world '" + std::string(id) + "'"; }

}  // namespace tx
