// The painter's small reference pictures (tests/data/painter/*.ppm), shared by the native test
// and the Windows probe: which pictures, how they are read and how close is close enough. The
// C libraries of the two builds round exp, pow and sin differently in the last bits, so a
// picture is compared with a tolerance that a change of a scene's shapes or colours exceeds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "worlds/registry.h"

namespace painter_refs {

struct Reference {
    const char* name;
    tx::WorldKind scene;
    float hour, level;
};

inline constexpr Reference REFERENCES[] = {
    {"verdel-noon", tx::WorldKind::Verdel, 12.0f, 0.0f},
    {"cindral-night", tx::WorldKind::Cindral, 23.0f, 0.0f},
    {"fernith-dusk", tx::WorldKind::Fernith, 18.4f, 0.0f},
    {"snowleaf-winter", tx::WorldKind::Snowleaf, 12.0f, 1.0f},
    {"snowleaf-autumn", tx::WorldKind::Snowleaf, 6.6f, 0.0f},
    {"dustmere-noon", tx::WorldKind::Dustmere, 12.0f, 0.0f},
    {"petalune-night", tx::WorldKind::Petalune, 23.0f, 0.0f},
};

// A world without a reference would have its landscape's shapes and colours checked by nothing.
constexpr bool every_world_has_a_reference() {
    for (const tx::WorldRow& row : tx::WORLD_ROWS) {
        bool found = false;
        for (const Reference& r : REFERENCES) found = found || r.scene == row.kind;
        if (!found) return false;
    }
    return true;
}
static_assert(every_world_has_a_reference(), "every world's landscape has a reference picture");

inline constexpr std::uint64_t WIDTH = 96, HEIGHT = 54;

// The RGB bytes of a binary PPM of the reference size; false when it is not one.
inline bool read_ppm(const std::filesystem::path& file, std::vector<std::uint8_t>& rgb) {
    std::ifstream f(file, std::ios::binary);
    std::string magic;
    std::uint64_t w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    f.get();
    rgb.assign(WIDTH * HEIGHT * 3, 0);
    f.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(f) && magic == "P6" && w == WIDTH && h == HEIGHT && max == 255;
}

inline void write_ppm(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba) {
    std::ofstream f(file, std::ios::binary);
    f << "P6\n" << WIDTH << " " << HEIGHT << "\n255\n";
    for (std::size_t i = 0; i < rgba.size(); i += 4) f.write(reinterpret_cast<const char*>(&rgba[i]), 3);
}

struct Difference {
    double mean = 0.0;         // per channel, in byte steps
    std::size_t far_off = 0;   // channels more than 24 steps away
    bool close() const { return mean < 1.5 && far_off < WIDTH * HEIGHT * 3 / 100; }
};

inline Difference compare(const std::vector<std::uint8_t>& rgba, const std::vector<std::uint8_t>& rgb) {
    Difference d;
    double total = 0.0;
    for (std::size_t i = 0, j = 0; i < rgba.size() && j < rgb.size(); i += 4)
        for (int c = 0; c < 3; ++c, ++j) {
            const int step = std::abs(int(rgba[i + c]) - int(rgb[j]));
            total += step;
            if (step > 24) ++d.far_off;
        }
    d.mean = total / static_cast<double>(rgb.size());
    return d;
}

}  // namespace painter_refs
