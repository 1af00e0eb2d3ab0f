#include "shell/wallpaper_desktop.h"

#include <atomic>
#include <cstdint>
#include <system_error>

#include "shell/wallpaper.h"
#include "support/files.h"
#include "support/utf.h"
#include "worlds/registry.h"

namespace tx {
namespace {

bool file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// A copy through a temporary file beside the target, so that a copy cut short never takes
// the place of a good one.
bool copy_file_safely(const std::filesystem::path& from, const std::filesystem::path& to) {
    static std::atomic<std::uint32_t> serial{0};
    const std::optional<std::string> bytes = read_file(from);
    if (!bytes) return false;
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    std::filesystem::path temp = to;
    std::string suffix = ".";
    suffix += std::to_string(current_process_id());
    suffix += '-';
    suffix += std::to_string(serial++);
    suffix += ".tmp";
    temp += suffix;
    return write_file_via(to, temp, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

}  // namespace

std::filesystem::path original_wallpaper_path(const std::filesystem::path& data_root) {
    return data_root / "Tessellux" / "wallpaper-original.txt";
}

std::filesystem::path yours_copy_path(const std::filesystem::path& data_root) {
    return data_root / "Tessellux" / "wallpaper-yours.jpg";
}

std::filesystem::path old_original_wallpaper_path(const std::filesystem::path& data_root, std::string_view folder) {
    return world_data_folder(data_root, folder) / "wallpaper-original.txt";
}

bool is_generated_wallpaper(std::string_view path) {
    const std::string lower = ascii_lower(path);
    const std::size_t slash = lower.find_last_of("\\/");
    if (slash == std::string::npos) return false;
    const std::string_view name = std::string_view(lower).substr(slash + 1);
    if (name != "wallpaper-a.bmp" && name != "wallpaper-b.bmp") return false;
    const std::string_view rest = std::string_view(lower).substr(0, slash);
    const std::size_t parent = rest.find_last_of("\\/");
    const std::string_view folder = parent == std::string_view::npos ? rest : rest.substr(parent + 1);
    for (const WorldRow& row : WORLD_ROWS)
        if (folder == ascii_lower(row.folder)) return true;
    return false;
}

bool needs_own_copy(std::string_view path, bool present) {
    std::string lower = ascii_lower(path);
    for (char& c : lower)
        if (c == '/') c = '\\';
    return !present || lower.find("\\microsoft\\windows\\themes\\") != std::string::npos;
}

RememberResult remember_user_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system) {
    const std::filesystem::path remembered = original_wallpaper_path(data_root);
    if (file_exists(remembered)) return RememberResult::AlreadyRemembered;
    // A wallpaper the system cannot report cannot be given back: nothing may replace it.
    const std::optional<std::string> reported = system.desktop_wallpaper();
    if (!reported) return RememberResult::Failed;
    const std::string& current = *reported;
    if (is_generated_wallpaper(current)) return RememberResult::GeneratedShowing;
    std::string keep = current;
    const std::filesystem::path current_path = text_path(current);
    if (needs_own_copy(current, !current.empty() && file_exists(current_path))) {
        const std::filesystem::path copy = yours_copy_path(data_root);
        if (!current.empty() && copy_file_safely(current_path, copy)) keep = path_text(copy);
    }
    if (!write_file_atomic(remembered, keep)) return RememberResult::Failed;
    return RememberResult::Remembered;
}

std::string remembered_path_text(std::string_view content) {
    while (!content.empty() && (content.back() == '\r' || content.back() == '\n')) content.remove_suffix(1);
    return std::string(content);
}

bool restore_original_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system) {
    const std::filesystem::path remembered = original_wallpaper_path(data_root);
    const std::optional<std::string> content = read_file(remembered);
    if (!content) return false;
    if (!system.set_desktop_wallpaper(remembered_path_text(*content))) return false;
    std::error_code ec;
    std::filesystem::remove(remembered, ec);
    return true;
}

bool other_world_wallpaper_on(const std::filesystem::path& data_root, std::string_view own_folder,
                              WallpaperSystem& system) {
    const std::filesystem::path own = world_data_folder(data_root, own_folder);
    for (const WorldRow& row : WORLD_ROWS) {
        if (world_data_folder(data_root, row.folder) == own) continue;
        if (!system.world_running(row.tray_class.view())) continue;
        if (read_wallpaper_switch(data_root, row.folder)) return true;
    }
    return false;
}

void move_old_remembered_file(const std::filesystem::path& data_root, std::string_view folder) {
    const std::filesystem::path old = old_original_wallpaper_path(data_root, folder);
    if (!file_exists(old)) return;
    const std::filesystem::path shared = original_wallpaper_path(data_root);
    std::error_code ec;
    if (!file_exists(shared)) {
        std::filesystem::create_directories(shared.parent_path(), ec);
        std::filesystem::rename(old, shared, ec);
    }
    // The older file goes only once the shared one holds a remembered wallpaper: a move that
    // failed leaves it for the next start.
    if (file_exists(shared)) std::filesystem::remove(old, ec);
}

}  // namespace tx
