// The build's asset tool: paints the embedded wallpapers, the world previews and the icon
// groups with the project's own painter and encodes them, and writes the resource script and
// the native embedding that list them.
//   tessellux_make_assets all <folder>                          every asset into <folder>
//   tessellux_make_assets paint <scene> <hour> <level> <w> <h> <file.png>   one picture
//   tessellux_make_assets icon <world id or tessellux> <file.png>           one emblem at 256 px
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/pictures.h"
#include "emblems.h"
#include "encode.h"
#include "painter/painter.h"
#include "worlds/registry.h"

namespace fs = std::filesystem;

namespace {

// Smooth painted skies compress very well, so the quality is raised until a picture carries
// enough detail (and lowered should one grow too large).
constexpr float WEBP_QUALITY = 90.0f;
// Goals, not guarantees: the search in make_all also stops at its quality limits, whatever the
// size is then.
constexpr std::size_t WEBP_MIN_BYTES = 200 * 1024, WEBP_MAX_BYTES = 700 * 1024;
constexpr int PREVIEW_QUALITY = 88;
// Largest first, which is also the order in the icon file and down the icon sheet. encode_ico
// stores the 256 as PNG and the rest as bitmaps.
constexpr std::uint32_t ICON_SIZES[] = {256, 64, 48, 40, 32, 24, 20, 16};
constexpr std::string_view PROGRAM_ICON = "tessellux";  // the program's own icon file and emblem

// The painter fills a buffer that is allocated here at its full size. A refusal becomes an
// exception, which main reports.
assets::Picture paint(tx::WorldKind scene, float hour, float level, std::uint32_t w, std::uint32_t h) {
    assets::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    if (!tx::paint_scene(scene, w, h, hour, level, p.rgba)) throw std::runtime_error("the painter failed");
    return p;
}

// The picture table's paths may hold backslashes, which are ordinary characters in a file name
// outside Windows. Slashes work on both.
std::string file_path(std::string_view relative) {
    std::string s(relative);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Used for the resource script and for the assembler's .incbin alike. generic_string gives forward
// slashes on Windows, so few characters are left to escape.
std::string quoted(const fs::path& p) {
    std::string s = p.generic_string();
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Goes through write_bytes, so line ends stay as they are and the file appears under its name only
// when written.
void write_text(const fs::path& path, const std::string& text) {
    assets::write_bytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Paints on the calling thread and encodes on others, then writes previews, icons, contact sheet,
// build scripts and report. The later steps read the thumbnails, day pictures and sizes collected
// by the first loop, so that loop has to come first.
int make_all(const fs::path& out) {
    const fs::path wall = out / "wallpapers";
    std::vector<assets::Picture> thumbs(tx::WALLPAPER_PICTURE_COUNT);
    std::vector<assets::Picture> day_pictures(tx::WORLD_COUNT);
    // Sized in advance because the encoding tasks write to them: each task touches only its own
    // element, so no lock is needed as long as the vectors do not grow.
    std::vector<std::size_t> sizes(tx::WALLPAPER_PICTURE_COUNT);
    std::vector<float> qualities(tx::WALLPAPER_PICTURE_COUNT);
    // Declared after everything the tasks refer to. Should an exception leave this function, the
    // futures are destroyed first, and those from std::async wait for their task, so no task
    // outlives the data it uses.
    std::vector<std::future<void>> encoding;
    // Half the hardware threads, as painting goes on meanwhile. An unknown count is reported as 0
    // and gives 2.
    const unsigned max_encoders = std::max(2u, std::thread::hardware_concurrency() / 2);

    for (int i = 0; i < tx::WALLPAPER_PICTURE_COUNT; ++i) {
        const tx::WallpaperPicture& w = tx::WALLPAPER_PICTURES[i];
        // Shared with the encoding task, which keeps the pixels alive after this loop has gone on
        // to the next picture.
        auto picture = std::make_shared<assets::Picture>(
            paint(w.world, tx::PICTURE_HOURS[w.time], w.level, tx::WALLPAPER_WIDTH, tx::WALLPAPER_HEIGHT));
        thumbs[i] = assets::downscale(*picture, tx::WALLPAPER_WIDTH / 8, tx::WALLPAPER_HEIGHT / 8);
        // Each world needs a picture marked as preview, since the JPEG loop below reads every
        // slot. With several, the last one wins.
        if (w.preview)
            day_pictures[tx::world_index(w.world)] = assets::crop_to(*picture, tx::PREVIEW_WIDTH, tx::PREVIEW_HEIGHT);
        // Full-size pictures are large, so the number held at once is limited by waiting for the
        // oldest task. get also passes on an exception from it.
        if (encoding.size() >= max_encoders) {
            encoding.front().get();
            encoding.erase(encoding.begin());
        }
        // The index is copied because the loop goes on changing it.
        encoding.push_back(std::async(std::launch::async, [picture, i, &wall, &sizes, &qualities] {
            float quality = WEBP_QUALITY;
            auto bytes = assets::encode_webp(*picture, quality);
            // Tries 90, 93, 96, 99 and 100 until the file is big enough. The limit of 100 also
            // ends the loop for a picture that stays small.
            while (bytes.size() < WEBP_MIN_BYTES && quality < 100.0f) {
                quality = std::min(100.0f, quality + 3.0f);
                bytes = assets::encode_webp(*picture, quality);
            }
            // Also catches a picture that the raising loop pushed over the maximum. Quality is
            // tested before the step, so the last value can lie a little below 50: 51 still goes
            // to 46.
            while (bytes.size() > WEBP_MAX_BYTES && quality > 50.0f) {
                quality -= 5.0f;
                bytes = assets::encode_webp(*picture, quality);
            }
            sizes[i] = bytes.size();
            qualities[i] = quality;
            assets::write_bytes(wall / file_path(tx::WALLPAPER_PICTURES[i].path), bytes);
        }));
    }
    // Waits for the remaining tasks. Until then the sizes and qualities for the report may be
    // unset, and a failed task raises its error here.
    for (auto& f : encoding) f.get();

    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        assets::write_bytes(out / "previews" / (std::string(row.id) + ".jpg"),
                            assets::encode_jpeg(day_pictures[tx::world_index(row.kind)], PREVIEW_QUALITY));

    // The icon sheet: every group at 256, 48, 32 and 16 pixels on grey, to look at.
    assets::Picture icon_sheet{(tx::WORLD_COUNT + 1) * 264, 264 + 56 + 40 + 24, {}};
    // Sets all four channels to 128, then the next loop makes alpha opaque, so pasting has a solid
    // ground to blend on.
    icon_sheet.rgba.assign(static_cast<std::size_t>(icon_sheet.width) * icon_sheet.height * 4, 128);
    for (std::size_t i = 3; i < icon_sheet.rgba.size(); i += 4) icon_sheet.rgba[i] = 255;
    // Blends an emblem over the sheet by its alpha: 200 at alpha 128 over grey 128 gives 164.
    // Positions are not checked, so the caller must keep the picture inside the sheet.
    const auto paste = [&](const assets::Picture& p, std::uint32_t ox, std::uint32_t oy) {
        for (std::uint32_t y = 0; y < p.height; ++y)
            for (std::uint32_t x = 0; x < p.width; ++x) {
                const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
                std::uint8_t* d = &icon_sheet.rgba[(static_cast<std::size_t>(oy + y) * icon_sheet.width + ox + x) * 4];
                for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
            }
    };
    // The program's group in the first column, then the worlds'.
    const auto icon_group = [&](std::optional<tx::WorldKind> world, std::string_view name, std::uint32_t column) {
        std::vector<assets::Picture> images;
        // Each size is drawn afresh from the mesh instead of being reduced from the largest.
        for (const std::uint32_t size : ICON_SIZES) images.push_back(assets::draw_emblem(world, size));
        assets::write_bytes(out / "icons" / (std::string(name) + ".ico"), assets::encode_ico(images));
        std::uint32_t oy = 4;
        for (const auto& image : images) {
            // The sheet's height allows for these four sizes only. They start at y = 4, 268, 324
            // and 364, and the last ends at 380 of 384 rows.
            if (image.width != 256 && image.width != 48 && image.width != 32 && image.width != 16) continue;
            paste(image, column * 264 + 4, oy);
            oy += image.width + 8;
        }
    };
    icon_group(std::nullopt, PROGRAM_ICON, 0);
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        icon_group(row.kind, row.id, static_cast<std::uint32_t>(tx::world_index(row.kind)) + 1);
    assets::write_bytes(out / "icons" / "sheet.png", assets::encode_png(icon_sheet));

    // Contact sheet: a row per world and season, the four times of day across.
    {
        const std::uint32_t tw = thumbs[0].width, th = thumbs[0].height, gap = 4;
        // Rounded up, so an incomplete last group still gets its row.
        const std::uint32_t rows = (tx::WALLPAPER_PICTURE_COUNT + 3) / 4;
        assets::Picture sheet{4 * tw + 5 * gap, rows * th + (rows + 1) * gap, {}};
        sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
        for (int i = 0; i < tx::WALLPAPER_PICTURE_COUNT; ++i) {
            // Picture 5 goes to column 1 of row 1. The rows show one world and season only while
            // the picture table lists its times of day in groups of four.
            const std::uint32_t ox = gap + (i % 4) * (tw + gap), oy = gap + (i / 4) * (th + gap);
            for (std::uint32_t y = 0; y < th; ++y)
                std::copy_n(&thumbs[i].rgba[static_cast<std::size_t>(y) * tw * 4], tw * 4,
                            &sheet.rgba[(static_cast<std::size_t>(oy + y) * sheet.width + ox) * 4]);
        }
        assets::write_bytes(out / "contact-sheet.png", assets::encode_png(sheet));
    }

    // The resource script of the Windows build and the native embedding; the icon groups alone
    // also for the Windows test programs that draw them.
    std::string icons = std::to_string(tx::PROGRAM_ICON_ID) + " ICON " +
                        quoted(fs::absolute(out / "icons" / (std::string(PROGRAM_ICON) + ".ico"))) + "\n";
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        icons += std::to_string(row.icon_id) + " ICON " + quoted(fs::absolute(out / "icons" / (std::string(row.id) + ".ico"))) + "\n";
    std::string rc = "// Made by the asset tool; lists the painted pictures.\n" + icons;
    std::string s = "// Made by the asset tool: embeds the painted pictures in the native test build.\n";
    // The generated source is a single assembler statement in a raw string, so quotes and
    // backslashes reach the assembler unchanged.
    s += "__asm__(R\"ASM(\n\t.section .rodata\n";
    // The table holds addresses that the loader may have to adjust, so it goes into a section that
    // is writable until relocation is done. The global label is the name that linked_picture
    // refers to.
    std::string table = "\t.section .data.rel.ro\n\t.balign 8\n\t.globl tessellux_picture_table\ntessellux_picture_table:\n";
    // Lists one file in both outputs. In the table it appends a begin and an end address, which
    // linked_picture reads at 2 * index and 2 * index + 1. The index only names the label, so
    // calls must come in index order without gaps.
    auto add = [&](int id, const fs::path& file, int index) {
        const std::string label = "tessellux_picture_" + std::to_string(index);
        rc += std::to_string(id) + " RCDATA " + quoted(fs::absolute(file)) + "\n";
        s += "\t.balign 16\n" + label + ":\n\t.incbin " + quoted(fs::absolute(file)) + "\n" + label + "_end:\n";
        table += "\t.quad " + label + ", " + label + "_end\n";
    };
    for (int i = 0; i < tx::WALLPAPER_PICTURE_COUNT; ++i)
        add(tx::WALLPAPER_RESOURCE_BASE + i, wall / file_path(tx::WALLPAPER_PICTURES[i].path), i);
    // Previews follow directly after the wallpapers in the table. World k is found at the
    // wallpaper count plus k only if the rows come in the order of world_index.
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        const int k = static_cast<int>(tx::world_index(row.kind));
        add(tx::PREVIEW_RESOURCE_BASE + k, out / "previews" / (std::string(row.id) + ".jpg"), tx::WALLPAPER_PICTURE_COUNT + k);
    }
    // The table follows the data, and .text returns the assembler to the code section for whatever
    // the compiler emits next.
    s += table + "\t.text\n)ASM\");\n";
    write_text(out / "pictures.rc", rc);
    write_text(out / "icons.rc", "// Made by the asset tool; lists the painted icon groups.\n" + icons);
    write_text(out / "pictures_native.cpp", s);

    std::string report;
    for (int i = 0; i < tx::WALLPAPER_PICTURE_COUNT; ++i)
        report += std::string(tx::WALLPAPER_PICTURES[i].path) + " " + std::to_string(sizes[i]) + " bytes, quality " +
                  std::to_string(static_cast<int>(qualities[i])) + "\n";
    write_text(out / "pictures.txt", report);
    return 0;
}

constexpr const char* USAGE =
    "usage: tessellux_make_assets all <folder> | paint <scene> <hour> <level> <w> <h> <file.png>\n"
    "                             | icon <world id or tessellux> <file.png>\n";

// Returns 2, so a wrong command line differs from a failed run, which ends with 1. An empty
// message prints the usage alone.
int usage_error(const std::string& what) {
    if (!what.empty()) std::fprintf(stderr, "tessellux_make_assets: %s\n", what.c_str());
    std::fputs(USAGE, stderr);
    return 2;
}

// A whole decimal number and nothing else, or nothing.
std::optional<int> whole_number(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
    // refused, as is a number too large for int. "-3" passes here and is left to the caller.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

// The world whose landscape a number is: its kind's number.
std::optional<tx::WorldKind> scene_number(std::string_view text) {
    const std::optional<int> n = whole_number(text);
    if (!n) return std::nullopt;
    // Compares with the known rows instead of casting the number, so a value without a world
    // cannot become a WorldKind.
    for (const tx::WorldRow& row : tx::WORLD_ROWS)
        if (static_cast<int>(row.kind) == *n) return row.kind;
    return std::nullopt;
}

// "0 (verdel), 1 (cindral), ...": the scene numbers with the worlds they belong to.
std::string scene_numbers() {
    std::string text;
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        if (!text.empty()) text += ", ";
        text += std::to_string(static_cast<int>(row.kind)) + " (" + std::string(row.id) + ")";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 2 && args[0] == "all") return make_all(args[1]);
        if (args.size() == 7 && args[0] == "paint") {
            const std::optional<tx::WorldKind> scene = scene_number(args[1]);
            if (!scene) return usage_error("the scene is one of " + scene_numbers() + ", not '" + args[1] + "'");
            // stof and stoul throw on text that is not a number, and the handler below turns that
            // into exit code 1.
            const auto p = paint(*scene, std::stof(args[2]), std::stof(args[3]),
                                 static_cast<std::uint32_t>(std::stoul(args[4])),
                                 static_cast<std::uint32_t>(std::stoul(args[5])));
            assets::write_bytes(args[6], assets::encode_png(p));
            return 0;
        }
        if (args.size() == 3 && args[0] == "icon") {
            const std::optional<tx::WorldKind> world = tx::world_by_id(args[1]);
            // An empty world is right only for the program's own name, and draw_emblem then draws
            // the program's emblem. Other unknown names stop here.
            if (!world && args[1] != PROGRAM_ICON)
                return usage_error("the icon is " + std::string(PROGRAM_ICON) + " or a world id, not '" + args[1] + "'");
            assets::write_bytes(args[2], assets::encode_png(assets::draw_emblem(world, 256)));
            return 0;
        }
        return usage_error("");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessellux_make_assets: %s\n", e.what());
        return 1;
    }
}
