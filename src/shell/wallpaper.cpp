/*
 * Turns an hour, a level and a few folders into what the wallpaper should show. wallpaper_key
 * builds on keyframe_blend, which builds on wrap_hour, so a changed key marks a new picture for
 * any hour passed in. find_wallpaper_sources walks the list from wallpaper_folders and fills an
 * array indexed by PictureName; pick_picture_name then covers its gaps. No state is kept between
 * calls.
 */
#include "shell/wallpaper.h"

#include <cmath>
#include <system_error>

#include "base/math.h"
#include "support/files.h"

namespace tx {
namespace {

constexpr std::string_view BLANKS = " \t\r\n\v\f";

// Text of blanks alone gives an empty view; without that early return, substr would be called with
// npos and throw.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(BLANKS);
    return text.substr(first, last - first + 1);
}

bool is_file(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined counts as no file.
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

WorldWallpaper world_wallpaper(const ShellRow& row) {
    WorldWallpaper out{row.world->id, row.world->folder, row.world->kind, false};
    // One level that differs from the first is enough; a row whose levels are all equal has no
    // seasons.
    for (const float level : row.wallpaper_level) out.seasons = out.seasons || level != row.wallpaper_level[0];
    return out;
}

std::string path_text(const std::filesystem::path& path) {
    // Going through char8_t fixes the text as UTF-8; path::string() would use the platform's
    // narrow encoding, which on Windows can lose characters.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path text_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path world_data_folder(const std::filesystem::path& data_root, std::string_view folder) {
    return data_root / text_path(folder);
}

std::filesystem::path switch_file_path(const std::filesystem::path& data_root, std::string_view folder) {
    return world_data_folder(data_root, folder) / "wallpaper.txt";
}

// An empty or unreadable text such as "off" or "00" still means on, while " 0\r\n" means off.
bool switch_says_on(const std::optional<std::string>& content) { return !content || trimmed(*content) != "0"; }

bool read_wallpaper_switch(const std::filesystem::path& data_root, std::string_view folder) {
    return switch_says_on(read_file(switch_file_path(data_root, folder)));
}

bool write_wallpaper_switch(const std::filesystem::path& data_root, std::string_view folder, bool on) {
    return write_file_atomic(switch_file_path(data_root, folder), on ? "1" : "0");
}

std::string_view picture_file_stem(PictureName name) {
    switch (name) {
        case PictureName::Dawn: return "dawn";
        case PictureName::Day: return "day";
        case PictureName::Dusk: return "dusk";
        case PictureName::Night: return "night";
    }
    return "night";
}

float wrap_hour(float hour) {
    // fmod keeps the sign of its input, so -1 stays -1 here and the next line makes it 23; 25
    // becomes 1.
    float h = std::fmod(hour, 24.0f);
    if (h < 0.0f) h += 24.0f;
    return h;
}

KeyframeBlend keyframe_blend(float hour) {
    const float h = wrap_hour(hour);
    for (std::size_t i = 0; i + 1 < WALLPAPER_KEYFRAMES.size(); ++i) {
        const WallpaperKeyframe& a = WALLPAPER_KEYFRAMES[i];
        const WallpaperKeyframe& b = WALLPAPER_KEYFRAMES[i + 1];
        // Both ends are included, so an hour on a keyframe takes the earlier segment, and 24 still
        // falls in the last one. Written as a negated test, it also skips every segment for NaN.
        if (!(a.hour <= h && h <= b.hour)) continue;
        const float t = clamp01((h - a.hour) / (b.hour - a.hour));
        // Halfway from 4.8 to 6.4, at 5.6, t is 0.5 and so is the smoothstep; at a quarter, 5.2,
        // the blend is only about 0.16.
        return {a.picture, b.picture, t * t * (3.0f - 2.0f * t), true};
    }
    return {};
}

std::int32_t wallpaper_key(float hour, bool has_pictures) {
    if (!has_pictures) return saturate_cast<std::int32_t>(std::round(static_cast<double>(wrap_hour(hour)) * 12.0));
    const KeyframeBlend blend = keyframe_blend(hour);
    const auto from = static_cast<std::int32_t>(blend.from);
    const auto to = static_cast<std::int32_t>(blend.to);
    // A segment between two of the same picture shows that picture alone all along: one key,
    // not 24 renders of the same picture.
    if (!blend.found || from == to) return 1100 * from;
    // At 17.35, halfway from Day (1) to Dusk (2), n is 12 and the key is 12 + 1000 + 200 = 1212.
    // Steps 0 and 24 never reach that sum: they become the plain picture's key, 1100 for Day or
    // 2200 for Dusk, which the neighbouring segment gives too.
    const std::int32_t n = saturate_cast<std::int32_t>(std::round(static_cast<double>(blend.s) * 24.0));
    if (n <= 0) return 1100 * from;
    if (n >= 24) return 1100 * to;
    return n + 1000 * from + 100 * to;
}

// 13.04 times 12 is 156.48, rounded to 156, so the painted hour is 13.0.
float painted_hour(float hour) { return static_cast<float>(wallpaper_key(hour, false)) / 12.0f; }

std::int32_t level_step(float level) {
    return saturate_cast<std::int32_t>(std::round(static_cast<double>(clamp01(level)) * 20.0));
}

std::array<std::optional<std::filesystem::path>, 3> wallpaper_folders(const WallpaperPlaces& places,
                                                                      const WorldWallpaper& world, float level) {
    const std::filesystem::path id = text_path(world.id);
    std::array<std::optional<std::filesystem::path>, 3> out{};
    if (places.appdata) out[0] = *places.appdata / "Tessellux" / "Wallpapers" / id;
    // Without the executable's folder nothing is looked up relative to the working folder.
    if (!places.exe_folder.empty()) {
        out[1] = places.exe_folder.parent_path() / "Wallpapers" / id;
        // Unlike the other two, this folder has no id in it, so it does not tell worlds apart.
        out[2] = places.exe_folder / "Wallpapers";
    }
    if (world.seasons) {
        const char* season = level >= 0.5f ? "winter" : "autumn";
        for (auto& folder : out)
            if (folder) *folder /= season;
    }
    return out;
}

std::optional<WallpaperSources> find_wallpaper_sources(const WallpaperPlaces& places, const WorldWallpaper& world,
                                                       float level) {
    static constexpr std::string_view EXTENSIONS[] = {".jpg", ".jpeg", ".png", ".bmp", ".webp"};
    // Folders are not mixed: one picture in an earlier folder hides all those in later ones.
    for (const auto& folder : wallpaper_folders(places, world, level)) {
        if (!folder) continue;
        WallpaperSources sources{};
        bool any = false;
        for (const PictureName name : PICTURE_NAMES) {
            for (const std::string_view ext : EXTENSIONS) {
                std::filesystem::path file = *folder / text_path(std::string(picture_file_stem(name)) + std::string(ext));
                if (!is_file(file)) continue;
                sources[static_cast<std::size_t>(name)] = std::move(file);
                any = true;
                break;
            }
        }
        if (any) return sources;
    }
    return std::nullopt;
}

std::optional<PictureName> pick_picture_name(const WallpaperSources& sources, PictureName name) {
    using P = PictureName;
    std::array<P, 4> order{};
    switch (name) {
        case P::Night: order = {P::Night, P::Dusk, P::Dawn, P::Day}; break;
        case P::Dusk: order = {P::Dusk, P::Dawn, P::Night, P::Day}; break;
        case P::Day: order = {P::Day, P::Dawn, P::Dusk, P::Night}; break;
        case P::Dawn: order = {P::Dawn, P::Dusk, P::Day, P::Night}; break;
    }
    for (const P p : order)
        if (sources[static_cast<std::size_t>(p)]) return p;
    return std::nullopt;
}

}  // namespace tx
