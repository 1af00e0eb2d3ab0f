// What the world shell needs to know about the desktop it runs on: its top-level windows with
// the attributes the window tracker filters on, the pointer, and the PC's signals (power,
// processor times, last input, audio peaks). Windows implements it with the real calls; the
// desktop simulator with windows and signals held in memory. Every query may fail; a failure
// is part of the answer, never an exception.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/monitor.h"

namespace tx {

// Extended-style bits of a top-level window that the tracker reads (the values are the
// system's own, so a fake desktop can describe any window the system can make).
inline constexpr std::uint32_t WINDOW_EX_TOOL = 0x00000080u;         // floating palettes and the like
inline constexpr std::uint32_t WINDOW_EX_NO_ACTIVATE = 0x08000000u;  // never takes the focus

// The system's power status, field by field as the system reports it.
struct PowerStatus {
    std::uint8_t ac_line = 255;        // 0 offline (on battery), 1 online, 255 unknown
    std::uint8_t battery_flag = 128;   // bit 128: no system battery; bit 8: charging
    std::uint8_t life_percent = 255;   // 0..100; 255 unknown
    std::uint8_t status_flag = 0;      // bit 1: battery saver is on
};
inline constexpr std::uint8_t POWER_FLAG_NO_BATTERY = 128;
inline constexpr std::uint8_t POWER_SAVER_ON = 1;

// Processor times since boot, summed over all processors, in units of 100 ns. The kernel time
// includes the idle time.
struct SystemTimes {
    std::uint64_t idle = 0, kernel = 0, user = 0;
};

enum class AudioFlow : std::uint8_t { Output = 0, Capture = 1 };

// How far the desktop's items (its icons) are known.
enum class DesktopItemsState : std::uint8_t {
    Reading,     // not read yet since they were asked for after a pause (a moment)
    Known,       // the list is the desktop's as of about a second ago
    Unreadable,  // the desktop gives no list (no shell, or its view cannot be asked), or its
                 // reading is held up (the desktop's process does not answer)
};

// A peak meter of one audio endpoint, open until dropped. It belongs to the thread that
// opened it (the UI thread).
class AudioMeter {
public:
    virtual ~AudioMeter() = default;
    // The endpoint's current peak, 0..1; nothing when the read fails.
    virtual std::optional<float> peak() = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Top-level windows. The handle is the window's id everywhere after (never 0).
    // Every top-level window, in stacking order from the topmost down; `out` is replaced.
    virtual void top_windows(std::vector<std::uint64_t>& out) = 0;
    virtual bool window_visible(std::uint64_t window) = 0;
    virtual bool window_minimised(std::uint64_t window) = 0;
    virtual std::uint32_t window_ex_style(std::uint64_t window) = 0;  // WINDOW_EX_* bits
    // Whether the window manager hides the window (another virtual desktop, a suspended
    // app); nothing when the attribute cannot be read.
    virtual std::optional<bool> window_cloaked(std::uint64_t window) = 0;
    // The visible frame: what the user sees, without the invisible resize borders; nothing
    // when it cannot be read.
    virtual std::optional<RectI> window_frame(std::uint64_t window) = 0;
    // The window class as UTF-8, at most 127 UTF-16 units of it; empty when it cannot be read.
    virtual std::string window_class(std::uint64_t window) = 0;
    // Whether what lies behind the window shows through it: a layered window drawn with less
    // than full opacity or with a colour key, or one whose opacity cannot be read.
    virtual bool window_see_through(std::uint64_t window) = 0;

    // The taskbars, which decide the ground line: the primary one (class "Shell_TrayWnd")
    // first, then every secondary one ("Shell_SecondaryTrayWnd"); `out` is replaced.
    virtual void taskbars(std::vector<TaskbarInfo>& out) = 0;

    // The pointer, in screen pixels; nothing when the query fails.
    virtual std::optional<PointI> cursor() = 0;
    // The window the system would give a click at the point (a child window where there is
    // one, as for the desktop's icon view); 0 for none.
    virtual std::uint64_t window_at(PointI point) = 0;
    // The rectangles (screen pixels) of the desktop's items where they show, read off the UI
    // thread about once a second while they are asked for; `out` is replaced. Never waits.
    virtual DesktopItemsState desktop_items(std::vector<RectI>& out) = 0;

    // PC signals.
    virtual std::optional<PowerStatus> power_status() = 0;
    virtual std::optional<SystemTimes> system_times() = 0;
    // The system's millisecond tick (wraps after 49.7 days) and the tick of the last user
    // input on the same counter; nothing when that cannot be read.
    virtual std::uint32_t tick_count() = 0;
    virtual std::optional<std::uint32_t> last_input_tick() = 0;
    // The peak meter of the default endpoint of the flow (console role); nothing when there
    // is no such device or any step fails.
    virtual std::unique_ptr<AudioMeter> open_audio_meter(AudioFlow flow) = 0;
};

}  // namespace tx
