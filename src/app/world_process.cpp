/*
 * Runs one world in this process: run_world_process packs its arguments into a visitor, and
 * visit_world picks the World type whose loop the visitor runs.
 */
#include "app/world_process.h"

#include "app/world_dispatch.h"
#include "shell/world_start.h"
#include "worlds/shell_rows.h"

namespace tx {
namespace {

// Holds references and a span only, so it must not outlive the call that made it.
struct RunProcess {
    WorldKind kind;
    StartHost& start;
    const ShellMachine& machine;
    ShellState& state;
    std::span<const std::string> args;

    template <WorldCore W>
    std::optional<int> operator()() const {
        return run_world<W>(shell_row(kind), start, machine, state, args);
    }
    std::optional<int> missing(WorldKind) const { return std::nullopt; }
};

}  // namespace

std::optional<int> run_world_process(WorldKind kind, StartHost& start, const ShellMachine& machine,
                                     ShellState& state, std::span<const std::string> args) {
    return visit_world(kind, RunProcess{kind, start, machine, state, args});
}

}  // namespace tx
