// The matching wallpaper's two small files as every world process meets them: a world's
// switch file (read by other worlds' processes too) and the remembered path of the user's
// wallpaper, restored through the system and then deleted. Whatever the bytes, nothing may be
// undefined, the switch rule must hold, and the restore must hand the system exactly the text
// before its trailing line breaks.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/wallpaper_system.h"
#include "shell/wallpaper.h"
#include "shell/wallpaper_desktop.h"

namespace {

class RecordingSystem final : public tx::WallpaperSystem {
public:
    tx::ScreenSize screen_size() override { return {}; }
    std::optional<tx::DecodedPicture> decode_picture(const std::filesystem::path&) override { return std::nullopt; }
    bool set_desktop_wallpaper(std::string_view path) override {
        set = std::string(path);
        return true;
    }
    tx::WallpaperFit wallpaper_fit() override { return tx::WallpaperFit::Fill; }
    std::optional<std::string> desktop_wallpaper() override { return set; }
    bool world_running(std::string_view) override { return false; }
    void release_single_world() override {}
    bool wait_until(const std::function<bool()>& done, double) override { return done(); }
    std::optional<std::string> set;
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

    // The remembered path: the text before its trailing CR and LF, handed to the system as it
    // is; the file goes once the system took it.
    const std::string text = tx::remembered_path_text(bytes);
    if (bytes.compare(0, text.size(), text) != 0) std::abort();
    if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) std::abort();
    tx::is_generated_wallpaper(bytes);
    tx::needs_own_copy(bytes, true);
    if (tx::path_text(tx::text_path(bytes)) != bytes) std::abort();  // byte paths on POSIX

    const std::filesystem::path file = tx::original_wallpaper_path(root());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    RecordingSystem system;
    if (!tx::restore_original_wallpaper(root(), system)) std::abort();
    if (system.set != text) std::abort();
    if (std::filesystem::exists(file)) std::abort();
    return 0;
}
