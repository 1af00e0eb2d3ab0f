/*
 * Maps a world's kind to its simulator run function, a null pointer when visit_world finds no core
 * for it.
 */
#include "app/world_dispatch.h"
#include "sim/session.h"

namespace sim {
namespace {

struct SimRunner {
    template <tx::WorldCore W>
    RunWorldFn operator()() const {
        return &run_world<W>;
    }
    RunWorldFn missing(tx::WorldKind) const { return nullptr; }
};

}  // namespace

RunWorldFn sim_world(tx::WorldKind kind) { return tx::visit_world(kind, SimRunner{}); }

}  // namespace sim
