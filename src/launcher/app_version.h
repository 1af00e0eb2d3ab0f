// The program's own version, as text wherever the program names it (the launcher's log
// line, the update check, the diagnostics report). The resource script's version block
// (assets/tessellux.rc) and the project's version in CMakeLists.txt say the same.
#pragma once

#include <string_view>

namespace tx::launcher {

inline constexpr std::string_view APP_VERSION = "1.0.2";

}  // namespace tx::launcher
