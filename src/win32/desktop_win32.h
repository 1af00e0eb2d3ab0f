// The desktop as Windows reports it: top-level windows with their DWM frames and cloaking, the
// cursor, the window under a point, the power status, processor times, last input and the
// Core Audio peak meters. Audio meters need COM initialised on the calling thread.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/desktop.h"

namespace tx {

inline std::uint64_t window_id(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }
inline HWND window_from_id(std::uint64_t id) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)); }

class Win32Desktop final : public Desktop {
public:
    void top_windows(std::vector<std::uint64_t>& out) override;
    bool window_visible(std::uint64_t window) override;
    bool window_minimised(std::uint64_t window) override;
    std::uint32_t window_ex_style(std::uint64_t window) override;
    bool window_see_through(std::uint64_t window) override;
    std::optional<bool> window_cloaked(std::uint64_t window) override;
    std::optional<RectI> window_frame(std::uint64_t window) override;
    std::string window_class(std::uint64_t window) override;
    void taskbars(std::vector<TaskbarInfo>& out) override;

    std::optional<PointI> cursor() override;
    std::uint64_t window_at(PointI point) override;
    DesktopItemsState desktop_items(std::vector<RectI>& out) override;

    std::optional<PowerStatus> power_status() override;
    std::optional<SystemTimes> system_times() override;
    std::uint32_t tick_count() override;
    std::optional<std::uint32_t> last_input_tick() override;
    std::unique_ptr<AudioMeter> open_audio_meter(AudioFlow flow) override;
};

}  // namespace tx
