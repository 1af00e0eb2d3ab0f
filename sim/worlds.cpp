#include "sim/session.h"
#include "sim/world_cores.h"

namespace sim {
namespace {

struct Runner {
    template <class W>
    RunWorldFn operator()() const {
        return &run_world<W>;
    }
    RunWorldFn missing(tx::WorldKind) const { return nullptr; }
};

}  // namespace

RunWorldFn sim_world(tx::WorldKind kind) { return visit_world(kind, Runner{}); }

}  // namespace sim
