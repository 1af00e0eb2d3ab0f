// The verdel world's play hotkeys: Ctrl+Alt+Shift+1..0 start plays 1 to 6, "Dog chases cat"
// (8), "Party!" (9), "Fireworks" (10) and "Surprise me!" (7); the F keys start nothing.
#pragma once

#include <cstdint>

#include "shell/hotkeys.h"

namespace verdel {

inline constexpr std::uint8_t HOTKEY_PLAYS[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 7};
inline constexpr tx::HotkeyTable HOTKEYS{HOTKEY_PLAYS};

}  // namespace verdel
