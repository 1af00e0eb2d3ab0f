// The six worlds: one kind each and one row that holds everything that names the world
// outside its own core (ids, names, window classes, shader name, icon, colour,
// data folder, world file, the signals it reads, how it samples the free pointer). Every
// place that used to spell a world out reads its row; the rows themselves are data files,
// one per world (src/worlds/<id>/row.h), gathered in src/worlds/registry.h.
//
// Adding a world: an enumerator here and WORLD_COUNT one more, its row, and the places DESIGN.md's
// "Adding a world" lists, each of which the compiler, a check when it compiles or one test names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/settings_schema.h"

namespace tx {

// In launcher order: the index is the card position, the icon offset, the preview resource
// and the number of the painter's landscape (the painter paints a world's own by its kind).
enum class WorldKind : std::uint8_t { Verdel = 0, Cindral = 1, Fernith = 2, Snowleaf = 3, Dustmere = 4, Petalune = 5 };
inline constexpr std::size_t WORLD_COUNT = 6;

inline constexpr std::size_t world_index(WorldKind kind) { return static_cast<std::size_t>(kind); }

// Where a world keeps its per-monitor file: <data root>/<folder>/<pattern with the monitor's
// index in place of "{}">. An empty pattern: the world keeps no file.
struct WorldFileRule {
    std::string_view folder;   // "Verdel"
    std::string_view pattern;  // "garden-{}.bin"
    constexpr bool keeps_file() const { return !pattern.empty(); }
};

// How the frame loop's hover sample of the free cursor is smoothed into a pointer velocity:
// velocity = gain * (moved / max(dt, floor)) + keep * velocity.
struct HoverRule {
    float gain = 0.6f;                 // weight of the new measurement
    float keep = 0.4f;                 // weight of the old velocity
    double floor = 1.0 / 120.0;        // s; the shortest interval a measurement divides by
    bool while_holding = false;        // sampled also while the pointer holds something
};

// A window class name: the world's prefix and a role ("Verdel" + "Tray"), made at compile time.
struct ClassName {
    char text[32]{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {text, size}; }
};
constexpr ClassName class_name(std::string_view prefix, std::string_view role) {
    ClassName name;
    for (char c : prefix)
        if (name.size + 1 < sizeof name.text) name.text[name.size++] = c;
    for (char c : role)
        if (name.size + 1 < sizeof name.text) name.text[name.size++] = c;
    return name;
}

// COLORREF: red | green << 8 | blue << 16.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }

struct WorldRow {
    WorldKind kind = WorldKind::Verdel;
    std::string_view id;            // command-line id, wallpaper folder and preview picture name
    std::string_view alt_id;        // a second id the launcher accepts; equals id but for snowleaf
    std::string_view name;          // display name: titles, tray tip, captions
    std::string_view description;   // the launcher card's sentence
    std::string_view class_prefix;  // "Verdel": the tray and overlay classes below
    ClassName tray_class;           // "VerdelTray"; also names the single-world mutex
    ClassName overlay_class;        // "VerdelOverlay": overlay and lift windows
    std::string_view shader_name;   // the name the overlay shader is compiled under
    int icon_id = 10;               // tray and window icon resource
    std::uint32_t accent = 0;       // COLORREF of the launcher card
    std::string_view folder;        // %APPDATA%\<folder>: settings.txt, wallpaper.txt
    WorldFileRule world_file;       // the per-monitor file, or none
    bool reads_cpu = true;          // the frame loop samples the processor load for it
    HoverRule hover;
    std::span<const SettingKey> settings;  // settings.txt's keys in write order
};

// A row with the class names derived from the prefix.
constexpr WorldRow world_row(WorldKind kind, std::string_view id, std::string_view alt_id, std::string_view name,
                             std::string_view description, std::string_view class_prefix,
                             std::string_view shader_name, std::uint32_t accent, WorldFileRule world_file,
                             bool reads_cpu, HoverRule hover) {
    WorldRow row;
    row.kind = kind;
    row.id = id;
    row.alt_id = alt_id;
    row.name = name;
    row.description = description;
    row.class_prefix = class_prefix;
    row.tray_class = class_name(class_prefix, "Tray");
    row.overlay_class = class_name(class_prefix, "Overlay");
    row.shader_name = shader_name;
    row.icon_id = 10 + static_cast<int>(kind);
    row.accent = accent;
    row.folder = name;
    row.world_file = world_file;
    row.reads_cpu = reads_cpu;
    row.hover = hover;
    return row;
}

}  // namespace tx
