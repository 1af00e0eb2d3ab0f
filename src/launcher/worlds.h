// The six worlds as the launcher lists them; the index is the world index everywhere in the
// launcher (card position, control ids, icon resource 10 + index).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/world_registry.h"

namespace tx {

struct WorldEntry {
    std::string_view id;           // command-line id and preview picture name
    std::string_view alt_id;       // a second id; equals id except for snowleaf
    std::string_view name;         // display name
    std::string_view description;  // the card's sentence
    std::string_view tray_class;   // class of the world's tray window
    std::uint32_t accent = 0;      // COLORREF: red | green << 8 | blue << 16
};

inline constexpr WorldEntry WORLDS[] = {
    {"verdel", "verdel", "Verdel", "Grass, flowers and a pet that lives on your desktop.", "VerdelTray", rgb(123, 214, 107)},
    {"cindral", "cindral", "Cindral", "Lava, embers and a volcano under your windows.", "CindralTray", rgb(255, 122, 58)},
    {"fernith", "fernith", "Fernith", "Dinosaurs, ferns and falling meteors.", "FernithTray", rgb(76, 208, 168)},
    {"snowleaf", "snow-and-leaf", "Snowleaf", "Falling leaves and snow, branches in the corners.", "SnowleafTray", rgb(124, 196, 255)},
    {"dustmere", "dustmere", "Dustmere", "A dusty Wild West town on your desktop.", "DustmereTray", rgb(242, 166, 90)},
    {"petalune", "petalune", "Petalune", "Cherry blossoms, ninjas and quiet temples.", "PetaluneTray", rgb(255, 140, 191)},
};

}  // namespace tx
