// The matching wallpaper's two small files as every world process meets them: a world's
// switch file (read by other worlds' processes too) and the remembered wallpaper of the user,
// restored through the system and then deleted. Whatever the bytes, nothing may be undefined,
// the switch rule must hold, a remembered file that reads must compose back to itself, and the
// restore may hand the system only a path that reads as one (UTF-8, no control character) and
// names a picture that exists or none; a file that does not read, or one found while the
// desktop shows the user's own picture, goes without anything set.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/wallpaper_system.h"
#include "shell/wallpaper.h"
#include "shell/wallpaper_desktop.h"
#include "support/utf.h"

namespace {

class RecordingSystem final : public tx::WallpaperSystem {
public:
    explicit RecordingSystem(std::string shown) : shown(std::move(shown)) {}
    tx::ScreenSize screen_size() override { return {}; }
    std::optional<tx::DecodedPicture> decode_picture(const std::filesystem::path&) override { return std::nullopt; }
    bool set_desktop_wallpaper(std::string_view path) override {
        set.emplace_back(path);
        return true;
    }
    bool restore_desktop_wallpaper(const tx::DesktopWallpaper& w) override {
        if (w.monitors.empty()) set.push_back(w.path);
        for (const tx::MonitorWallpaper& m : w.monitors) set.push_back(m.path);
        return true;
    }
    tx::WallpaperFit wallpaper_fit() override { return tx::WallpaperFit::Fill; }
    std::optional<tx::DesktopWallpaper> desktop_wallpaper() override { return tx::DesktopWallpaper{shown, {}, {}, {}}; }
    bool world_running(std::string_view) override { return false; }
    void release_single_world() override {}
    bool wait_until(const std::function<bool()>& done, double) override { return done(); }
    std::string shown;
    std::vector<std::string> set;
};

// A folder of the run's own, gone when the run ends.
struct RunFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tessellux-fuzz-wallpaper-" + std::to_string(getpid()));
    ~RunFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
const std::filesystem::path& root() {
    static const RunFolder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The switch: blanks around the text never change it, and only "0" is off.
    const bool on = tx::switch_says_on(bytes);
    if (on != tx::switch_says_on(" \t" + bytes + "\r\n")) std::abort();
    if (!on && bytes.find('0') == std::string::npos) std::abort();

    // The remembered wallpaper: what reads composes to a text that reads back the same.
    const std::optional<tx::DesktopWallpaper> parsed = tx::parse_remembered(bytes);
    if (parsed) {
        const std::string composed = tx::compose_remembered(*parsed);
        if (tx::parse_remembered(composed) != parsed) std::abort();
        if (!tx::is_valid_utf8(composed)) std::abort();
    }
    tx::is_generated_wallpaper(bytes);
    tx::needs_own_copy(bytes, true);
    if (tx::path_text(tx::text_path(bytes)) != bytes) std::abort();  // byte paths on POSIX

    // Restored while a world's picture shows: only a picture that exists, or none, is set.
    const std::filesystem::path file = tx::original_wallpaper_path(root());
    std::filesystem::create_directories(file.parent_path());
    const auto write = [&] { std::ofstream(file, std::ios::binary) << bytes; };
    write();
    RecordingSystem generated("C:\\Users\\A\\AppData\\Roaming\\Verdel\\wallpaper-a.bmp");
    const bool restored = tx::restore_original_wallpaper(root(), generated);
    for (const std::string& path : generated.set) {
        if (!tx::is_valid_utf8(path) || tx::parse_remembered(path) != tx::DesktopWallpaper{path, {}, {}, {}}) std::abort();
        if (!path.empty() && !std::filesystem::is_regular_file(tx::text_path(path))) std::abort();
    }
    if (restored != !generated.set.empty()) std::abort();
    if (!parsed && (!generated.set.empty() || std::filesystem::exists(file))) std::abort();
    if (restored && std::filesystem::exists(file)) std::abort();

    // Found while the user's own picture shows: stale, dropped, nothing set.
    write();
    RecordingSystem users("C:\\Pictures\\lake.jpg");
    if (tx::restore_original_wallpaper(root(), users) || !users.set.empty() || std::filesystem::exists(file)) std::abort();
    return 0;
}
