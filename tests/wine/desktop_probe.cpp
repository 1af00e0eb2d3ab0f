// Runs the window tracker and the PC signals against the real desktop: opens windows of its
// own, checks which of them the tracker lists and with which frame, hides and minimises one
// and checks again, then reads the pointer and the signals once.
#include <windows.h>

#include <dwmapi.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "probe_checks.h"
#include "shell/pc_signals.h"
#include "shell/pointer_input.h"
#include "shell/tracker.h"
#include "win32/desktop_win32.h"

namespace {

// The tracker receives these names on each scan. The probe registers "VerdelOverlay" itself
// further down, so a window of its own passes for the world's overlay.
const tx::OwnClasses VERDEL{"VerdelTray", "VerdelOverlay"};

// The position and size are those of the whole window, borders included. Showing it without
// activation leaves the keyboard focus where it was. A failed creation returns null, which wmain
// checks once for all six windows.
HWND make_window(const wchar_t* cls, DWORD ex_style, int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW) {
    HWND window = CreateWindowExW(ex_style, cls, L"probe", style, x, y, w, h, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr) ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

// The result is not looked at here: a class that could not be registered shows up later as a null
// window. A class registered this way is local to the process, so even the taskbar's class name
// can be used beside the shell's own.
void register_class(const wchar_t* name) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

// The result points into the list and holds only as long as that list does. Calls on a fresh scan
// therefore just compare it with null, within the expression that keeps the temporary list alive.
const tx::TrackedWindow* find(const std::vector<tx::TrackedWindow>& list, HWND window) {
    auto it = std::find_if(list.begin(), list.end(), [&](const tx::TrackedWindow& t) { return t.handle == tx::window_id(window); });
    return it == list.end() ? nullptr : &*it;
}

// Starts from empty lists each time, so a window found by an earlier scan cannot linger in the
// result.
std::vector<tx::TrackedWindow> scan(tx::Desktop& desktop) {
    std::vector<tx::TrackedWindow> list;
    std::vector<std::uint64_t> scratch;
    tx::track_windows(desktop, VERDEL, list, scratch);
    return list;
}

}  // namespace

int wmain() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    register_class(L"TesselluxProbe");
    register_class(L"VerdelOverlay");
    register_class(L"Shell_TrayWnd");

    HWND main_window = make_window(L"TesselluxProbe", 0, 120, 140, 420, 300);
    HWND tool = make_window(L"TesselluxProbe", WS_EX_TOOLWINDOW, 600, 140, 300, 200);
    // Pop-ups, so that the system keeps their exact sizes.
    HWND narrow = make_window(L"TesselluxProbe", 0, 950, 140, 79, 200, WS_POPUP);
    // With the window before it, this brackets the size limit: 79 x 200 is tall enough and can
    // fail only by its width, while 80 x 50 must still pass in both directions.
    HWND smallest = make_window(L"TesselluxProbe", 0, 1100, 140, 80, 50, WS_POPUP);
    // Lies clear of the probe's other windows, spanning about (600, 400) to (900, 600), so that
    // its middle can be used for the point lookup below.
    HWND own = make_window(L"VerdelOverlay", 0, 600, 400, 300, 200);
    HWND taskbar = make_window(L"Shell_TrayWnd", 0, 0, 700, 1280, 100);
    // Every later check needs these handles, so a missing window ends the run here with the
    // failure counted.
    if (!probe::check(main_window && tool && narrow && smallest && own && taskbar, "the probe's windows were made")) return probe::failures;
    probe::pump(300);

    tx::Win32Desktop desktop;
    std::vector<tx::TrackedWindow> list = scan(desktop);
    for (const auto& t : list) {
        probe::info("tracked %#llx %s (%d, %d)-(%d, %d)", static_cast<unsigned long long>(t.handle),
             desktop.window_class(t.handle).c_str(), t.left, t.top, t.right, t.bottom);
    }
    // This rectangle includes the invisible resize borders, so it serves as the outer bound for
    // the tracked frame and not as its exact value.
    RECT outer{};
    GetWindowRect(main_window, &outer);
    if (const tx::TrackedWindow* t = find(list, main_window)) {
        probe::info("window rectangle (%ld, %ld)-(%ld, %ld)", outer.left, outer.top, outer.right, outer.bottom);
        // The visible frame lies inside the window rectangle (the invisible borders are gone
        // where the system has them) and keeps almost all of its size.
        const bool inside = t->left >= outer.left && t->top >= outer.top && t->right <= outer.right && t->bottom <= outer.bottom;
        // The borders may take up to 32 pixels in each direction: a frame of at least 388 x 268
        // passes for the window of 420 x 300.
        probe::check(inside && t->right - t->left >= 420 - 32 && t->bottom - t->top >= 300 - 32,
                     "the tracker lists the probe's window with its frame (%d, %d)-(%d, %d)", t->left, t->top, t->right, t->bottom);
    } else {
        probe::check(false, "the tracker lists the probe's window");
    }
    // At 300 x 200 this window is well over the size limit, so its tool-window style is what keeps
    // it out.
    probe::check(find(list, tool) == nullptr, "a tool window is not listed");
    probe::check(find(list, narrow) == nullptr, "a window 79 pixels wide is not listed");
    probe::check(find(list, smallest) != nullptr, "a window of 80 x 50 pixels is listed");
    probe::check(find(list, own) == nullptr, "the world's own overlay class is not listed");
    probe::check(find(list, taskbar) == nullptr, "a window of the taskbar's class is not listed");

    ShowWindow(main_window, SW_HIDE);
    probe::pump(200);
    probe::check(find(scan(desktop), main_window) == nullptr, "a hidden window is dropped");
    ShowWindow(main_window, SW_SHOWNOACTIVATE);
    probe::pump(200);
    probe::check(find(scan(desktop), main_window) != nullptr, "shown again, it is listed again");
    // Windows still reports a minimised window as visible, so this is a different case from the
    // hidden one above.
    ShowWindow(main_window, SW_MINIMIZE);
    probe::pump(300);
    probe::check(find(scan(desktop), main_window) == nullptr, "a minimised window is dropped");
    ShowWindow(main_window, SW_RESTORE);
    probe::pump(300);
    probe::check(find(scan(desktop), main_window) != nullptr, "restored, it is listed again with the same handle");

    BOOL cloak = TRUE;
    DWORD cloaked = 0;
    // A successful call is not enough: the state is read back, and a system that accepts the
    // request without cloaking takes the branch that skips the check.
    if (SUCCEEDED(DwmSetWindowAttribute(main_window, DWMWA_CLOAK, &cloak, sizeof cloak)) &&
        SUCCEEDED(DwmGetWindowAttribute(main_window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0) {
        probe::pump(100);
        probe::check(find(scan(desktop), main_window) == nullptr, "a cloaked window is dropped");
        // Uncloaked again because the point check below needs this window on the screen.
        cloak = FALSE;
        DwmSetWindowAttribute(main_window, DWMWA_CLOAK, &cloak, sizeof cloak);
    } else {
        probe::info("this system cannot cloak a window; cloaking not exercised");
    }

    // The taskbar lookup for the ground line finds the window of the taskbar's class with its
    // rectangle and its monitor (Wine may show a taskbar of its own beside it).
    std::vector<tx::TaskbarInfo> bars;
    desktop.taskbars(bars);
    RECT bar_rect{};
    GetWindowRect(taskbar, &bar_rect);
    // Gives null when the window touches no monitor, as with a single screen 600 pixels high and
    // the bar starting at 700. The check below then fails through its test for 0.
    const std::uint64_t bar_monitor = reinterpret_cast<std::uintptr_t>(MonitorFromWindow(taskbar, MONITOR_DEFAULTTONULL));
    for (const auto& b : bars)
        probe::info("taskbar (%d, %d)-(%d, %d) visible %d monitor %#llx", b.rect.left, b.rect.top, b.rect.right, b.rect.bottom,
                    b.visible ? 1 : 0, static_cast<unsigned long long>(b.monitor));
    probe::check(std::any_of(bars.begin(), bars.end(), [&](const tx::TaskbarInfo& b) {
                     return b.visible && b.rect_known && b.rect.left == bar_rect.left && b.rect.top == bar_rect.top &&
                            b.rect.right == bar_rect.right && b.rect.bottom == bar_rect.bottom && b.monitor == bar_monitor &&
                            bar_monitor != 0;
                 }),
                 "the taskbar lookup finds the taskbar with its rectangle and monitor");

    // The window under a point, and what counts as the desktop for a click.
    RECT r{};
    GetWindowRect(own, &r);
    // For the rectangle (600, 400)-(900, 600) this is (750, 500).
    const tx::PointI over_own{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    probe::check(desktop.window_at(over_own) == tx::window_id(own), "the window at a point is the one there");
    probe::check(tx::point_over_desktop(desktop, over_own), "a world overlay counts as desktop for a click");
    GetWindowRect(main_window, &r);
    probe::check(!tx::point_over_desktop(desktop, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}),
                 "another program's window does not");
    const auto cursor = desktop.cursor();
    // Only that a position comes back is checked, as the pointer may be anywhere.
    probe::check(cursor.has_value(), "the cursor position can be read");

    // The signals: whatever the machine has, each reads as a value or as absent.
    const auto power = desktop.power_status();
    if (power) {
        probe::info("power: line %u, battery flag %u, %u %%, system flag %u", power->ac_line, power->battery_flag,
                    power->life_percent, power->status_flag);
    }
    probe::check(power.has_value(), "the power status can be read");
    const auto before = desktop.system_times();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto after = desktop.system_times();
    // Kernel time contains the idle time, so kernel plus user is the whole processor time and
    // grows over the 300 ms even on an idle machine.
    probe::check(before && after && after->kernel >= after->idle && after->kernel + after->user > before->kernel + before->user,
                 "the processor times can be read and advance");
    const auto last_input = desktop.last_input_tick();
    probe::check(last_input.has_value(), "the last-input tick can be read");
    probe::info("idle %.1f s", tx::idle_seconds(desktop.tick_count(), last_input));

    tx::PcSignals signals;
    const auto now = std::chrono::steady_clock::now();
    tx::start_pc_signals(signals, desktop, now, true);
    // A machine without sound devices is a valid place to run, so absent meters are reported and
    // not counted as failures.
    probe::info("audio meters: output %s, capture %s", signals.output_meter ? "open" : "absent",
                signals.capture_meter ? "open" : "absent");
    tx::poll_power(signals, desktop, now);
    tx::poll_scan_signals(signals, desktop, now, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Processor times are running totals, and a load needs two readings some time apart. This
    // second poll comes half a second after the first and takes a fresh time, not the earlier one.
    tx::poll_scan_signals(signals, desktop, std::chrono::steady_clock::now(), true);
    tx::FrameInputs inputs;
    tx::write_signal_inputs(signals, inputs);
    probe::info("inputs: power factor %.1f, battery %.2f, on mains %u, sound %.2f, mic %u, idle %.1f s, load %.2f",
                inputs.power_factor, inputs.battery, inputs.on_mains, inputs.sound_level, inputs.mic_active,
                inputs.idle_secs, inputs.cpu_load);
    // The value depends on the machine, so only its range is checked. A NaN would fail too, since
    // both comparisons are then false.
    probe::check(inputs.cpu_load >= 0.0f && inputs.cpu_load <= 1.0f, "the processor load is a share");
    probe::check(inputs.sound_level >= 0.0f && inputs.sound_level <= 1.0f, "the sound level is a level (silence without a device)");

    DestroyWindow(main_window);
    DestroyWindow(tool);
    DestroyWindow(narrow);
    DestroyWindow(smallest);
    DestroyWindow(own);
    DestroyWindow(taskbar);
    // Drops whatever the signals hold, open meters included, while COM is still initialised on
    // this thread. Left to the end of the scope, that would happen after CoUninitialize.
    signals = tx::PcSignals{};
    CoUninitialize();
    return probe::failures;
}
