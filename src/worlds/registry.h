// The table of the six worlds' rows, in WorldKind order, and the lookups every part of the
// program uses to go from an id to a world.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/world_registry.h"
#include "worlds/cindral/row.h"
#include "worlds/dustmere/row.h"
#include "worlds/fernith/row.h"
#include "worlds/petalune/row.h"
#include "worlds/snowleaf/row.h"
#include "worlds/verdel/row.h"

namespace tx {

inline constexpr std::array<WorldRow, WORLD_COUNT> WORLD_ROWS = {
    verdel::ROW, cindral::ROW, fernith::ROW, snowleaf::ROW, dustmere::ROW, petalune::ROW,
};

constexpr bool rows_in_kind_order() {
    for (std::size_t i = 0; i < WORLD_ROWS.size(); ++i)
        if (world_index(WORLD_ROWS[i].kind) != i) return false;
    return true;
}
static_assert(rows_in_kind_order(), "WORLD_ROWS[i] is the row of WorldKind i");

inline constexpr const WorldRow& world_row(WorldKind kind) { return WORLD_ROWS[world_index(kind)]; }

// The order in which a world that starts asks the others to quit (dustmere before snowleaf,
// unlike the launcher's).
inline constexpr std::array<WorldKind, WORLD_COUNT> QUIT_ORDER = {
    WorldKind::Verdel, WorldKind::Cindral, WorldKind::Fernith, WorldKind::Dustmere, WorldKind::Snowleaf, WorldKind::Petalune,
};

// Every world exactly once: an entry left out would be value-initialised to verdel's kind and
// the world it stands for would never be asked to quit.
constexpr bool quit_order_names_every_world() {
    std::array<int, WORLD_COUNT> seen{};
    for (const WorldKind kind : QUIT_ORDER) {
        if (world_index(kind) >= WORLD_COUNT || seen[world_index(kind)]++ != 0) return false;
    }
    return true;
}
static_assert(quit_order_names_every_world(), "QUIT_ORDER names every world exactly once");

// The world whose id is exactly `id` (the command line's rule: no second id, no other case).
constexpr std::optional<WorldKind> world_by_id(std::string_view id) {
    for (const WorldRow& row : WORLD_ROWS)
        if (row.id == id) return row.kind;
    return std::nullopt;
}

// The world whose id or second id is `id` (the launcher's and the simulator's rule).
constexpr std::optional<WorldKind> world_by_any_id(std::string_view id) {
    for (const WorldRow& row : WORLD_ROWS)
        if (row.id == id || row.alt_id == id) return row.kind;
    return std::nullopt;
}

}  // namespace tx
