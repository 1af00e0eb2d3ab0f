// The native build runs only tests and tools, where a fault is the debugger's business; the
// terminate hook is all it installs.
#include "support/crash.h"

namespace tx {

void install_fault_filter() {}

}  // namespace tx
