/*
 * Remembers the user's own desktop wallpaper in a text file before generated pictures replace it,
 * and gives it back later. remember_user_wallpaper and restore_original_wallpaper do the file and
 * system work, while plan_remember and plan_restore decide from values alone. Both plans rest on
 * desktop_shows, which tells generated pictures from the user's by their paths. The file lies in
 * one folder shared by the worlds and is removed once its content was applied or found useless, so
 * its presence means something is still to be given back.
 */
#include "shell/wallpaper_desktop.h"

#include <array>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <system_error>
#include <vector>

#include "shell/wallpaper.h"
#include "support/files.h"
#include "support/log.h"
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
    // The process id keeps the temporary names of several processes apart, and this counter those
    // of several copies within one process, also across threads.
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
    // Appending with += adds no separator, so the temporary file lies in the target's own folder,
    // as in wallpaper-yours.jpg.1234-0.tmp.
    temp += suffix;
    return write_file_via(to, temp, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

// A name's position is the number of its WallpaperFit value, both when writing and when reading.
// Keep the order in step with the enum, or files already written change their meaning.
constexpr std::array<std::string_view, 6> FIT_NAMES = {"fill", "fit", "stretch", "centre", "tile", "span"};

// A field of the remembered file: a control character (C0, DEL or C1) never lies in a path the
// user picked, and a tab or a line break would change what the file says.
bool plain(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) return false;
        // In UTF-8 the C1 controls U+0080 to U+009F are the byte C2 followed by 80 to 9F; C2 A0
        // and above are ordinary characters and pass.
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return false;
    }
    return true;
}

// Returns at least one field and keeps empty ones: "a\t" gives "a" and "". Callers may therefore
// read the first field unchecked. The views point into the given text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t next = text.find(at);
        out.push_back(text.substr(0, next));
        if (next == std::string_view::npos) return out;
        text.remove_prefix(next + 1);
    }
}

std::optional<std::uint32_t> parse_ms(std::string_view text) {
    // Ten digits fit easily in 64 bits, so the sum below cannot overflow; 4294967295 passes and
    // 4294967296 is refused after the loop.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

// Null means the monitor has no entry, which differs from an entry with an empty path. The pointer
// reaches into w and lasts only as long as its monitor list is unchanged; of duplicate names the
// first wins.
const std::string* monitor_picture(const DesktopWallpaper& w, std::string_view monitor) {
    for (const MonitorWallpaper& m : w.monitors)
        if (m.monitor == monitor) return &m.path;
    return nullptr;
}

PathKind path_kind(std::string_view path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(text_path(path), ec);
    // Anything that cannot be examined, or is neither a regular file nor a folder, counts as
    // Missing.
    if (ec) return PathKind::Missing;
    if (std::filesystem::is_regular_file(status)) return PathKind::File;
    if (std::filesystem::is_directory(status)) return PathKind::Folder;
    return PathKind::Missing;
}

// The pictures of the record that the system keeps only as its own rewritten copy (or that
// are gone) copied to the Tessellux folder, each distinct one to a copy name no other part of
// the record uses; a copy that fails leaves the path as read.
void keep_own_copies(const std::filesystem::path& data_root, DesktopWallpaper& record) {
    // These pointers reach into the record itself, so the monitor list must not grow or shrink
    // while they are in use.
    std::vector<std::string*> paths{&record.path};
    for (MonitorWallpaper& m : record.monitors) paths.push_back(&m.path);
    std::vector<std::string> in_use;
    // Holds the paths as read, then each copy made, so that a copy never overwrites a file the
    // record still names. If one entry already names wallpaper-yours.jpg, the first new copy
    // becomes wallpaper-yours-2.jpg.
    for (const std::string* p : paths) in_use.push_back(*p);
    std::map<std::string, std::string> copied;
    std::size_t next = 0;
    for (std::string* p : paths) {
        if (p->empty() || !needs_own_copy(*p, file_exists(text_path(*p)))) continue;
        // Two monitors with the same picture share one copy.
        if (const auto it = copied.find(*p); it != copied.end()) {
            *p = it->second;
            continue;
        }
        std::string copy;
        do copy = path_text(yours_copy_path(data_root, next++));
        while (std::find(in_use.begin(), in_use.end(), copy) != in_use.end());
        // A failed copy still uses up its number, and the same path on a later monitor is tried
        // again under the next name.
        if (!copy_file_safely(text_path(*p), text_path(copy))) continue;
        in_use.push_back(copy);
        // Must come before the path is overwritten, since the old path is the key.
        copied[*p] = copy;
        *p = copy;
    }
}

}  // namespace

std::filesystem::path original_wallpaper_path(const std::filesystem::path& data_root) {
    return data_root / "Tessellux" / "wallpaper-original.txt";
}

std::filesystem::path yours_copy_path(const std::filesystem::path& data_root, std::size_t n) {
    if (n == 0) return data_root / "Tessellux" / "wallpaper-yours.jpg";
    // Counting starts without a number: n = 1 gives wallpaper-yours-2.jpg. The extension is .jpg
    // whatever the source was.
    return data_root / "Tessellux" / ("wallpaper-yours-" + std::to_string(n + 1) + ".jpg");
}

std::filesystem::path old_original_wallpaper_path(const std::filesystem::path& data_root, std::string_view folder) {
    return world_data_folder(data_root, folder) / "wallpaper-original.txt";
}

// Judges by the file name and the folder directly above it, ignoring ASCII case and the kind of
// slash. For a world whose folder is Verdel, D:/x/verdel/Wallpaper-A.bmp counts as generated,
// wherever that folder lies; a bare file name does not.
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

// Slashes are unified first, so either spelling of the Windows themes folder is found. A file that
// is gone also gives true.
bool needs_own_copy(std::string_view path, bool present) {
    std::string lower = ascii_lower(path);
    for (char& c : lower)
        if (c == '/') c = '\\';
    return !present || lower.find("\\microsoft\\windows\\themes\\") != std::string::npos;
}

// The first line is the one path, even when empty; each further line is a kind and its fields,
// parted by tabs, such as "fit\tfill" or "slideshow\t1\t60000". The slideshow line must precede
// its items, because parse_remembered refuses an item without one. Nothing is escaped here, which
// is why the caller reads the text back before saving it.
std::string compose_remembered(const DesktopWallpaper& w) {
    std::string out = w.path;
    const auto line = [&out](std::initializer_list<std::string_view> fields) {
        char at = '\n';
        for (const std::string_view field : fields) {
            out += at;
            out += field;
            at = '\t';
        }
    };
    for (const MonitorWallpaper& m : w.monitors) line({"monitor", m.monitor, m.path});
    if (w.fit) line({"fit", FIT_NAMES[static_cast<std::size_t>(*w.fit)]});
    if (w.slideshow) {
        line({"slideshow", w.slideshow->shuffle ? "1" : "0", std::to_string(w.slideshow->interval_ms)});
        for (const std::string& item : w.slideshow->items) line({"item", item});
    }
    return out;
}

// Reads strictly: one unknown, repeated or malformed line refuses the whole file, so that half a
// record is never applied. A file with a path alone is a full record, and empty content gives an
// empty path.
std::optional<DesktopWallpaper> parse_remembered(std::string_view content) {
    if (!is_valid_utf8(content)) return std::nullopt;
    while (!content.empty() && (content.back() == '\r' || content.back() == '\n')) content.remove_suffix(1);
    const std::vector<std::string_view> lines = split(content, '\n');
    DesktopWallpaper out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (i == 0) {
            // This line is not split, so a tab in it is refused as a control character.
            if (!plain(line)) return std::nullopt;
            out.path = std::string(line);
            continue;
        }
        const std::vector<std::string_view> f = split(line, '\t');
        for (const std::string_view field : f)
            if (!plain(field)) return std::nullopt;
        // A monitor's path may be empty, but its name may not.
        if (f[0] == "monitor" && f.size() == 3 && !f[1].empty()) {
            out.monitors.push_back({std::string(f[1]), std::string(f[2])});
        } else if (f[0] == "fit" && f.size() == 2 && !out.fit) {
            const auto it = std::find(FIT_NAMES.begin(), FIT_NAMES.end(), f[1]);
            if (it == FIT_NAMES.end()) return std::nullopt;
            out.fit = static_cast<WallpaperFit>(it - FIT_NAMES.begin());
        } else if (f[0] == "slideshow" && f.size() == 3 && !out.slideshow && (f[1] == "0" || f[1] == "1")) {
            const std::optional<std::uint32_t> ms = parse_ms(f[2]);
            if (!ms) return std::nullopt;
            out.slideshow = WallpaperSlideshow{{}, f[1] == "1", *ms};
        } else if (f[0] == "item" && f.size() == 2 && !f[1].empty() && out.slideshow) {
            out.slideshow->items.emplace_back(f[1]);
        } else {
            return std::nullopt;
        }
    }
    // A slideshow must have at least one item, so a record with an empty one does not survive the
    // read-back in remember_user_wallpaper.
    if (out.slideshow && out.slideshow->items.empty()) return std::nullopt;
    return out;
}

DesktopShows desktop_shows(const DesktopWallpaper& current) {
    if (current.monitors.empty()) {
        if (is_generated_wallpaper(current.path)) return DesktopShows::Generated;
        // A path in the system's themes folder does not tell whose picture was copied there, hence
        // Unclear. Passing true leaves the folder as the only test.
        return needs_own_copy(current.path, true) ? DesktopShows::Unclear : DesktopShows::Users;
    }
    std::size_t generated = 0;
    // With three monitors, one generated picture gives Partly, three give Generated and none gives
    // Users. The one path plays no part once monitors are listed.
    for (const MonitorWallpaper& m : current.monitors) generated += is_generated_wallpaper(m.path) ? 1 : 0;
    if (generated == current.monitors.size()) return DesktopShows::Generated;
    return generated == 0 ? DesktopShows::Users : DesktopShows::Partly;
}

RememberPlan plan_remember(const DesktopWallpaper& current, const std::optional<DesktopWallpaper>& remembered) {
    const DesktopShows shows = desktop_shows(current);
    if (shows == DesktopShows::Generated)
        return {remembered ? RememberResult::AlreadyRemembered : RememberResult::GeneratedShowing, {}};
    // With nothing remembered yet, an unclear picture is taken as the user's, and keep_own_copies
    // later tries to save it from the themes folder.
    if (shows == DesktopShows::Unclear && remembered) return {RememberResult::AlreadyRemembered, {}};
    // Something of the user's shows: a remembered file is stale where the user's wallpaper
    // shows, and still the user's where a generated picture does.
    DesktopWallpaper record;
    record.fit = current.fit;
    record.slideshow = current.slideshow;
    for (const MonitorWallpaper& m : current.monitors) {
        if (!is_generated_wallpaper(m.path)) {
            record.monitors.push_back(m);
        } else if (remembered) {
            // A monitor the file does not name, perhaps one attached since, gets the file's one
            // path. With no remembered record, a monitor showing a generated picture is left out
            // altogether.
            const std::string* kept = monitor_picture(*remembered, m.monitor);
            record.monitors.push_back({m.monitor, kept != nullptr ? *kept : remembered->path});
        }
    }
    // The one path stays the file's while some monitor shows a generated picture: the system
    // may name that picture's copy there.
    if (remembered && shows == DesktopShows::Partly) {
        record.path = remembered->path;
    } else if (!is_generated_wallpaper(current.path)) {
        record.path = current.path;
    } else if (remembered) {
        record.path = remembered->path;
    } else {
        // This loop finds a picture: had every monitor shown a generated one, the function would
        // have returned at the top.
        for (const MonitorWallpaper& m : current.monitors)
            if (!is_generated_wallpaper(m.path)) {
                record.path = m.path;
                break;
            }
    }
    return {RememberResult::Remembered, std::move(record)};
}

RememberResult remember_user_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system) {
    // A wallpaper the system cannot report cannot be given back: nothing may replace it.
    const std::optional<DesktopWallpaper> current = system.desktop_wallpaper();
    if (!current) return RememberResult::Failed;
    const std::filesystem::path file = original_wallpaper_path(data_root);
    const std::optional<std::string> content = read_file(file);
    // A file that does not parse counts as none, so a new record may replace it.
    RememberPlan plan = plan_remember(*current, content ? parse_remembered(*content) : std::nullopt);
    if (plan.result != RememberResult::Remembered) return plan.result;
    // Has to run before composing, so that the text names the copies and not the files the system
    // rewrites.
    keep_own_copies(data_root, plan.record);
    const std::string text = compose_remembered(plan.record);
    // What would not read back (a control character in a path) could not be given back.
    if (parse_remembered(text) != plan.record) return RememberResult::Failed;
    if (!write_file_atomic(file, text)) return RememberResult::Failed;
    return RememberResult::Remembered;
}

// The order of the checks matters. An unreadable record is dropped whatever the desktop shows; an
// unknown desktop keeps the record for another try; a desktop that is wholly the user's makes it
// stale.
RestorePlan plan_restore(const std::optional<DesktopWallpaper>& remembered, const std::optional<DesktopWallpaper>& current,
                         const PathCheck& check) {
    if (!remembered) return {RestoreStep::DropUnread, {}};
    if (!current) return {RestoreStep::Wait, {}};
    const DesktopShows shows = desktop_shows(*current);
    if (shows == DesktopShows::Users) return {RestoreStep::DropStale, {}};
    // An empty path needs no check and is applied as it is. A folder is not usable as a picture,
    // though it may be a slideshow item.
    const auto usable = [&](const std::string& path) { return path.empty() || check(path) == PathKind::File; };
    // A monitor's own remembered picture, else the one path, else nothing that exists.
    const auto picture_for = [&](std::string_view monitor) -> const std::string* {
        const std::string* own = monitor_picture(*remembered, monitor);
        if (own != nullptr && usable(*own)) return own;
        if (usable(remembered->path)) return &remembered->path;
        return nullptr;
    };
    RestorePlan plan{RestoreStep::Apply, {}};
    if (current->monitors.empty()) {
        // The one path serves every monitor: the file's own, else the first monitor's it holds.
        const std::string* one = usable(remembered->path) ? &remembered->path : nullptr;
        for (const MonitorWallpaper& m : remembered->monitors)
            if (one == nullptr && usable(m.path)) one = &m.path;
        if (one == nullptr) return {RestoreStep::Wait, {}};
        plan.set.path = *one;
    } else {
        for (const MonitorWallpaper& m : current->monitors) {
            // Monitors that show a picture of the user's are left out of the plan.
            if (!is_generated_wallpaper(m.path)) continue;
            if (const std::string* picture = picture_for(m.monitor)) plan.set.monitors.push_back({m.monitor, *picture});
        }
        // Waits only if no monitor got a picture; when one of two has a usable picture, that one
        // is applied and the other is left out.
        if (plan.set.monitors.empty()) return {RestoreStep::Wait, {}};
    }
    // Users has already returned, so this leaves out only Partly, for which the plan carries
    // neither fit nor slideshow.
    if (shows == DesktopShows::Generated || shows == DesktopShows::Unclear) {
        plan.set.fit = remembered->fit;
        if (remembered->slideshow) {
            WallpaperSlideshow show = *remembered->slideshow;
            // Works on a copy, as the remembered record is const. Folders stay, only missing items
            // go, and if none remains the picture is still applied without a slideshow.
            std::erase_if(show.items, [&](const std::string& item) { return check(item) == PathKind::Missing; });
            if (!show.items.empty()) plan.set.slideshow = std::move(show);
        }
    }
    return plan;
}

bool restore_original_wallpaper(const std::filesystem::path& data_root, WallpaperSystem& system) {
    const std::filesystem::path file = original_wallpaper_path(data_root);
    const std::optional<std::string> content = read_file(file);
    if (!content) return false;
    const std::optional<DesktopWallpaper> remembered = parse_remembered(*content);
    // The system is not asked when the file did not parse, since plan_restore then answers
    // DropUnread without looking at the desktop.
    const RestorePlan plan =
        plan_restore(remembered, remembered ? system.desktop_wallpaper() : std::nullopt, path_kind);
    std::error_code ec;
    switch (plan.step) {
        case RestoreStep::Wait: return false;
        case RestoreStep::DropStale:
            std::filesystem::remove(file, ec);
            log_line("the remembered wallpaper was stale (the desktop shows the user's own now): it was dropped, not applied");
            return false;
        case RestoreStep::DropUnread:
            std::filesystem::remove(file, ec);
            log_line("the remembered wallpaper's file is not one this program writes: it was dropped, not applied");
            return false;
        case RestoreStep::Apply: break;
    }
    // The file is removed only after the system accepted the wallpaper; a refusal keeps it for a
    // later call. True means applied, so a dropped record also returns false.
    if (!system.restore_desktop_wallpaper(plan.set)) return false;
    std::filesystem::remove(file, ec);
    return true;
}

bool other_world_wallpaper_on(const std::filesystem::path& data_root, std::string_view own_folder,
                              WallpaperSystem& system) {
    const std::filesystem::path own = world_data_folder(data_root, own_folder);
    for (const WorldRow& row : WORLD_ROWS) {
        if (world_data_folder(data_root, row.folder) == own) continue;
        if (!system.world_running(row.tray_class.view())) continue;
        // A running world without a switch file counts as on, by the rule in switch_says_on.
        if (read_wallpaper_switch(data_root, row.folder)) return true;
    }
    return false;
}

void move_old_remembered_file(const std::filesystem::path& data_root, std::string_view folder) {
    const std::filesystem::path old = old_original_wallpaper_path(data_root, folder);
    if (!file_exists(old)) return;
    const std::filesystem::path shared = original_wallpaper_path(data_root);
    std::error_code ec;
    // A shared file that already exists wins: the older one is then deleted without being read.
    // After a successful rename, the removal below finds nothing to do.
    if (!file_exists(shared)) {
        std::filesystem::create_directories(shared.parent_path(), ec);
        std::filesystem::rename(old, shared, ec);
    }
    // The older file goes only once the shared one holds a remembered wallpaper: a move that
    // failed leaves it for the next start.
    if (file_exists(shared)) std::filesystem::remove(old, ec);
}

}  // namespace tx
