// The table of the six worlds' shell rows, in WorldKind order.
#pragma once

#include <array>

#include "shell/shell_row.h"
#include "worlds/cindral/shell_row.h"
#include "worlds/dustmere/shell_row.h"
#include "worlds/fernith/shell_row.h"
#include "worlds/petalune/shell_row.h"
#include "worlds/registry.h"
#include "worlds/snowleaf/shell_row.h"
#include "worlds/verdel/shell_row.h"

namespace tx {

inline constexpr std::array<ShellRow, WORLD_COUNT> SHELL_ROWS = {
    verdel::SHELL, cindral::SHELL, fernith::SHELL, snowleaf::SHELL, dustmere::SHELL, petalune::SHELL,
};

constexpr bool shell_rows_in_kind_order() {
    for (std::size_t i = 0; i < SHELL_ROWS.size(); ++i)
        if (world_index(SHELL_ROWS[i].world->kind) != i) return false;  // a row without its world does not compile
    return true;
}
static_assert(shell_rows_in_kind_order(), "SHELL_ROWS[i] is the shell row of WorldKind i");

inline constexpr const ShellRow& shell_row(WorldKind kind) { return SHELL_ROWS[world_index(kind)]; }

}  // namespace tx
