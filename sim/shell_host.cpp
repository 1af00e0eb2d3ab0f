#include "sim/shell_host.h"

#include <chrono>
#include <cmath>

namespace sim {

tx::Instant instant_at(double seconds) {
    return tx::Instant{} + std::chrono::nanoseconds(std::llround(seconds * 1e9));
}

}  // namespace sim
