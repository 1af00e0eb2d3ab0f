#include "app/world_process.h"

#include "app/world_dispatch.h"
#include "shell/world_start.h"
#include "worlds/shell_rows.h"

namespace tx {
namespace {

struct RunProcess {
    WorldKind kind;
    StartHost& start;
    const ShellMachine& machine;
    ShellState& state;
    std::span<const std::string> args;

    template <WorldCore W>
    bool operator()() const {
        run_world<W>(shell_row(kind), start, machine, state, args);
        return true;
    }
    bool missing(WorldKind) const { return false; }
};

}  // namespace

bool run_world_process(WorldKind kind, StartHost& start, const ShellMachine& machine, ShellState& state,
                       std::span<const std::string> args) {
    return visit_world(kind, RunProcess{kind, start, machine, state, args});
}

}  // namespace tx
