// The desktop test build's probe of where a press would take something: the world's tray
// window answers a registered message with one of the points the frame loop names (one a
// body, shell/press_targets.h), so that a test on the Wine desktop aims its real press at a
// creature instead of where a screenshot saw it. The shipped program never registers it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/monitor.h"

namespace tx {

// Which build a process runs as: the shipped one answers no probe.
enum class Probes : std::uint8_t { None, PressTargets };

// Sent to the tray window with wparam the point's index (0 first); the answer is 0 past the
// last point, else the point as pack_press_target packs it.
inline constexpr wchar_t PRESS_TARGET_MESSAGE[] = L"TesselluxPressTarget";

inline LRESULT pack_press_target(PointI p) {
    const auto x = static_cast<std::uint16_t>(static_cast<std::int16_t>(p.x));
    const auto y = static_cast<std::uint16_t>(static_cast<std::int16_t>(p.y));
    return static_cast<LRESULT>((std::uint64_t{1} << 32) | (std::uint64_t{x} << 16) | y);
}

inline std::optional<PointI> unpack_press_target(LRESULT answer) {
    const auto bits = static_cast<std::uint64_t>(answer);
    if ((bits >> 32) != 1) return std::nullopt;
    return PointI{static_cast<std::int16_t>(static_cast<std::uint16_t>(bits >> 16)),
                  static_cast<std::int16_t>(static_cast<std::uint16_t>(bits))};
}

}  // namespace tx
