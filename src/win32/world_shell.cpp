#include "win32/world_shell.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shellscalingapi.h>
#include <wtsapi32.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "app/world_process.h"
#include "shell/hotkeys.h"
#include "shell/pointer_input.h"
#include "shell/single_world.h"
#include "shell/start_gate.h"
#include "shell/tray_shell.h"
#include "shell/wallpaper_service.h"
#include "support/log.h"
#include "support/settings_file.h"
#include "win32/desktop_win32.h"
#include "win32/gpu.h"
#include "win32/help_box.h"
#include "win32/home_window.h"
#include "win32/input_win32.h"
#include "win32/overlay.h"
#include "win32/processes.h"
#include "win32/system_programs.h"
#include "win32/tray_menu.h"
#include "win32/wallpaper_win32.h"
#include "win32/wide.h"
#include "worlds/shell_rows.h"

namespace tx {
namespace {

static_assert(MESSAGE_SETTINGCHANGE == WM_SETTINGCHANGE && MESSAGE_DISPLAYCHANGE == WM_DISPLAYCHANGE &&
              MESSAGE_COMMAND == WM_COMMAND && MESSAGE_TIMER == WM_TIMER && MESSAGE_LBUTTONUP == WM_LBUTTONUP &&
              MESSAGE_RBUTTONUP == WM_RBUTTONUP && MESSAGE_DPICHANGED == WM_DPICHANGED && MESSAGE_HOTKEY == WM_HOTKEY &&
              MESSAGE_CLOSE == WM_CLOSE && MESSAGE_QUERYENDSESSION == WM_QUERYENDSESSION &&
              MESSAGE_ENDSESSION == WM_ENDSESSION && MESSAGE_WTSSESSION_CHANGE == WM_WTSSESSION_CHANGE &&
              SESSION_LOCK == WTS_SESSION_LOCK && SESSION_UNLOCK == WTS_SESSION_UNLOCK &&
              SESSION_CONSOLE_CONNECT == WTS_CONSOLE_CONNECT && SESSION_CONSOLE_DISCONNECT == WTS_CONSOLE_DISCONNECT &&
              SESSION_REMOTE_CONNECT == WTS_REMOTE_CONNECT && SESSION_REMOTE_DISCONNECT == WTS_REMOTE_DISCONNECT);

constexpr UINT TRAY_ICON_ID = 1;
// Posted to the tray window by its own frame: the box of a world that cannot show, shown once
// the frame has returned. Only a box the shell has waiting is shown.
constexpr UINT WM_SHOW_FAILURE = WM_APP + 80;
static_assert(WM_SHOW_FAILURE > WM_CLOSE_LAUNCHER);

using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

// The notification area's icon at the scale of the monitor it shows on (the taskbar's): the
// system's small-icon size at that monitor's DPI, scaled down from the resource's larger
// pictures as the common controls do it. GetSystemMetrics and LoadIconMetric size it at the
// system DPI, which stays that of the session's start however the user rescales the monitor.
// The common controls are looked up rather than linked, so that a process without their
// version 6 still starts.
HICON load_tray_icon(HINSTANCE instance, WORD id) {
    HMONITOR monitor = MonitorFromWindow(FindWindowW(L"Shell_TrayWnd", nullptr), MONITOR_DEFAULTTOPRIMARY);
    UINT dpi = 0, dpi_y = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi, &dpi_y)) || dpi == 0) dpi = GetDpiForSystem();
    const int size = GetSystemMetricsForDpi(SM_CXSMICON, dpi);
    static const LoadIconWithScaleDownFn scale_down = [] {
        HMODULE controls = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return controls == nullptr ? nullptr
                                   : reinterpret_cast<LoadIconWithScaleDownFn>(
                                         reinterpret_cast<void*>(GetProcAddress(controls, "LoadIconWithScaleDown")));
    }();
    HICON icon = nullptr;
    if (scale_down == nullptr || FAILED(scale_down(instance, MAKEINTRESOURCEW(id), size, size, &icon))) icon = nullptr;
    if (icon == nullptr)
        icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    return icon;
}

// The system's text for an error code (a Win32 error or an HRESULT), one line.
std::string system_message(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    char hex[32];
    std::snprintf(hex, sizeof hex, "error 0x%08lX", static_cast<unsigned long>(code));
    return message.empty() ? std::string(hex) : narrow(message) + " (" + hex + ")";
}

BOOL CALLBACK hide_thread_window(HWND window, LPARAM) {
    ShowWindow(window, SW_HIDE);
    return TRUE;
}

LRESULT CALLBACK tray_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The process's one world shell: what the tray window, the start-up steps and the shell's
// services share. The UI thread's alone.
class WorldShell {
public:
    WorldShell(const ShellRow& row, Probes probes)
        : row_(row), world_(*row.world), probes_(probes), tray_class_(widen(world_.tray_class.view())), name_(widen(world_.name)),
          tray_(row), wallpaper_(world_wallpaper(row), win32_wallpaper_system(), win32_wallpaper_places()),
          tip_(world_.name) {}

    const ShellRow& row() const { return row_; }
    WallpaperService& wallpaper() { return wallpaper_; }
    const WorldRow& world() const { return world_; }
    const std::wstring& tray_class() const { return tray_class_; }
    const std::wstring& name() const { return name_; }
    TrayShell& tray() { return tray_; }
    HWND tray_window() const { return tray_window_; }
    UINT taskbar_created() const { return taskbar_created_; }
    UINT press_target_message() const { return press_target_message_; }

    bool home_started() const { return !home_made_ || home_.started; }

    bool create_tray_window(std::string& failure) {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = tray_wnd_proc;
        wc.hInstance = instance;
        wc.lpszClassName = tray_class_.c_str();
        RegisterClassExW(&wc);  // a class left from before serves as well
        taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
        switch (probes_) {
            case Probes::None: break;
            case Probes::PressTargets: press_target_message_ = RegisterWindowMessageW(PRESS_TARGET_MESSAGE); break;
        }
        tray_window_ = CreateWindowExW(WS_EX_TOOLWINDOW, tray_class_.c_str(), name_.c_str(), WS_POPUP, 0, 0, 0, 0,
                                       nullptr, nullptr, instance, nullptr);
        if (tray_window_ == nullptr) {
            failure = system_message(GetLastError());
            return false;
        }
        if (!load_icon()) {
            failure = system_message(GetLastError());
            return false;
        }
        // The lock, the session's connection and its own display (the remote client's screen
        // for a remote session, not the console's): nothing is drawn while nobody can see it.
        // The display's notification says its state at once.
        sessions_ = WTSRegisterSessionNotification(tray_window_, NOTIFY_FOR_THIS_SESSION) != FALSE;
        display_ = RegisterPowerSettingNotification(tray_window_, &GUID_SESSION_DISPLAY_STATUS,
                                                     DEVICE_NOTIFY_WINDOW_HANDLE);
        return true;
    }

    void add_tray_icon() {
        NOTIFYICONDATAW data = icon_data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
        data.uCallbackMessage = WM_TRAY;
        data.hIcon = icon_;
        copy_tip(data);
        icon_wanted_ = true;
        if (!Shell_NotifyIconW(NIM_ADD, &data)) log_line("the tray icon could not be added; it is added when the taskbar is made");
    }

    // The world shows nothing (`why`) or shows again (empty): the icon's tip says so, and the
    // first failure of a world that never showed is logged and shown in the start's box.
    void display_failure(std::string_view why, bool tell_user) {
        tip_ = why.empty() ? std::string(world_.name) : std::string(world_.name) + ": " + std::string(why);
        if (icon_wanted_) {
            NOTIFYICONDATAW data = icon_data(NIF_TIP);
            copy_tip(data);
            Shell_NotifyIconW(NIM_MODIFY, &data);
        }
        if (why.empty()) return;
        if (!tell_user) {
            log_line(tip_ + "; it shows again once a display can be made");
            return;
        }
        failure_box_ = start_error_text(world_.name, why);
        log_line(failure_box_);
        if (!PostMessageW(tray_window_, WM_SHOW_FAILURE, 0, 0)) show_failure_box();
    }

    // The box of a world that cannot show, once; the frames go on (and try again) while it is up.
    void show_failure_box() {
        if (failure_box_.empty()) return;
        const std::wstring text = widen(failure_box_);
        failure_box_.clear();
        set_modal_frame_timer(tray_window_, true);
        MessageBoxW(nullptr, text.c_str(), name_.c_str(), MB_OK | MB_ICONERROR);
        set_modal_frame_timer(tray_window_, false);
    }

    void remove_tray_icon() {
        icon_wanted_ = false;
        NOTIFYICONDATAW data = icon_data(0);
        Shell_NotifyIconW(NIM_DELETE, &data);
    }

    void show_still_playing_balloon() {
        NOTIFYICONDATAW data = icon_data(NIF_INFO);
        data.dwInfoFlags = NIIF_INFO;
        const std::u16string title = still_playing_title(world_.name);
        const std::u16string text = still_playing_text();
        std::copy(title.begin(), title.end(), data.szInfoTitle);
        std::copy(text.begin(), text.end(), data.szInfo);
        Shell_NotifyIconW(NIM_MODIFY, &data);
    }

    void reset_home_context(bool started, bool show_at_launch) {
        home_ = HomeContext{};
        home_.started = started;
        home_.show_at_launch = show_at_launch;
        home_.owner = tray_window_;
        home_.row = &row_;
        home_.build_menu = [this] { return menu_model().value_or(Menu{}); };
        home_.run_command = [this](std::uint32_t id) { run_command(id); };
        home_.modal_timer = [this](bool on) { set_modal_frame_timer(tray_window_, on); };
        home_.mode = [this] { return tray_.context(true, true).mode; };
        home_made_ = true;
    }

    // A home window that cannot show leaves no Start to press: the world starts at once.
    bool open_home_window() {
        if (show_home_window(home_)) return true;
        home_.started = true;
        return false;
    }

    // What the tray window carries out after the shell decided.
    void carry_out(TrayEffect effect) {
        switch (effect) {
            case TrayEffect::None: break;
            case TrayEffect::OpenHome: open_home_window(); break;
            case TrayEffect::ShowMenu: show_menu(false); break;
            case TrayEffect::ShowQuickMenu: show_menu(true); break;
            case TrayEffect::Quit: quit(); break;
            case TrayEffect::EndSession: end_session(); break;
            case TrayEffect::StillPlaying: show_still_playing_balloon(); break;
            case TrayEffect::RestoreIcon:
                // The taskbar is made anew after a scale change too: the icon at the scale of now.
                load_icon();
                if (icon_wanted_) add_tray_icon();
                break;
        }
    }

    void on_event(const TrayEvent& event) { carry_out(tray_.on_event(event, tray_.context(home_made_, home_.started))); }

    // The probe's point of that index, packed; 0 past the last or while a frame or a command runs.
    LRESULT press_target(WPARAM index) {
        if (tray_.busy()) return 0;
        tray_.press_targets(targets_);
        return index < targets_.size() ? pack_press_target(targets_[index]) : 0;
    }

    // A menu command: its change under the borrow, then the machine's part and the file.
    void run_command(std::uint32_t id) {
        const CommandEffect effect = tray_.on_command(id);
        switch (effect.kind) {
            case CommandKind::None:
            case CommandKind::WorldAction:
            case CommandKind::Flip:
            case CommandKind::Set:
            case CommandKind::Play: break;
            case CommandKind::OpenHome: open_home_window(); break;
            case CommandKind::Autostart: set_autostart(world_.id, !autostart_enabled(world_.id)); break;
            case CommandKind::Wallpaper: wallpaper_.toggle(); break;
            case CommandKind::Help: show_help(effect.value); break;
            case CommandKind::Quit: quit(); break;
        }
        if (effect.save) save_settings(*effect.save, world_.settings, world_.folder);
    }

private:
    // The world's help box of the mode in force; the frames go on while it is up.
    void show_help(std::uint8_t help_row) {
        if (help_row >= row_.help.size()) return;
        const HelpRow& help = row_.help[help_row];
        set_modal_frame_timer(tray_window_, true);
        show_help_box(static_cast<std::uint16_t>(world_.icon_id), help.title, help.body, row_.intro.accent);
        set_modal_frame_timer(tray_window_, false);
    }

    // The icon at the taskbar's scale of now, or the system's own; false when neither loads.
    bool load_icon() {
        HICON icon = load_tray_icon(GetModuleHandleW(nullptr), static_cast<WORD>(world_.icon_id));
        if (icon == nullptr && icon_ == nullptr) icon = LoadIconW(nullptr, IDI_APPLICATION);
        if (icon == nullptr) return icon_ != nullptr;
        if (icon_ != nullptr && own_icon_) DestroyIcon(icon_);
        own_icon_ = icon != LoadIconW(nullptr, IDI_APPLICATION);
        icon_ = icon;
        return true;
    }

    void copy_tip(NOTIFYICONDATAW& data) const {
        const std::u16string tip = utf16_cut(tip_, std::size(data.szTip) - 1);
        std::copy(tip.begin(), tip.end(), data.szTip);
    }

    NOTIFYICONDATAW icon_data(UINT flags) const {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof data;
        data.hWnd = tray_window_;
        data.uID = TRAY_ICON_ID;
        data.uFlags = flags;
        return data;
    }

    // The menu as it stands: a fresh autostart query and the settings and status of now.
    std::optional<Menu> menu_model() {
        const bool autostart = autostart_enabled(world_.id);
        const std::optional<MenuInputs> inputs = tray_.menu_inputs(wallpaper_.enabled(), autostart);
        if (!inputs) return std::nullopt;
        return build_tray_menu(row_, *inputs);
    }

    // The tray menu (the right button chooses too), or its Play submenu alone with the keys.
    void show_menu(bool quick) {
        std::optional<Menu> model = menu_model();
        if (model && quick) model = quick_play_menu(*model);
        if (!model) return;
        HMENU menu = make_popup_menu(*model);
        if (menu == nullptr) return;
        const std::uint32_t id = track_popup_menu(tray_window_, menu, !quick);
        DestroyMenu(menu);
        if (id != 0) run_command(id);
    }

    void quit() {
        shut_down_shell_services();
        PostQuitMessage(0);
    }

    // Logoff, shutdown or an update's restart: the process may be ended as soon as the
    // system's message returns, so the exit frame (the worlds' files, the user's wallpaper)
    // runs before it does; the quit message ends the loop if the process lives on.
    void end_session() {
        shut_down_shell_services();
        switch (tray_.end_session_frame()) {
            case SessionEnd::ExitFrame:
            case SessionEnd::Nothing: break;
            case SessionEnd::FilesSaved:
                log_line("the session ended while a frame or the world's quit was under way: every world's file was "
                         "written as the worlds stood");
                break;
        }
        PostQuitMessage(0);
    }

    // What the shell holds outside the process goes before the world quits: the hotkeys, the
    // pointer and the mouse hook, the tray icon, every window of the thread from view; and
    // the watchdog that ends the process if its orderly exit hangs.
    void shut_down_shell_services() {
        if (shut_down_) return;
        shut_down_ = true;
        failure_box_.clear();  // a world on its way out tells nothing more
        if (!tray_.shut_down_loop()) {
            for (int id = 1; id <= HOTKEY_QUICK_MENU; ++id) UnregisterHotKey(tray_window_, id);
            pointer_channel().set_pointer_interactive(false);
            stop_mouse_hook();
        }
        remove_tray_icon();
        if (sessions_) WTSUnRegisterSessionNotification(tray_window_);
        if (display_ != nullptr) UnregisterPowerSettingNotification(display_);
        sessions_ = false;
        display_ = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), hide_thread_window, 0);
        start_exit_watchdog();
    }

    const ShellRow& row_;
    const WorldRow& world_;
    Probes probes_;
    UINT press_target_message_ = 0;  // registered only when the probe is asked for
    std::vector<PointI> targets_;
    std::wstring tray_class_, name_;
    TrayShell tray_;
    WallpaperService wallpaper_;
    HomeContext home_;
    bool home_made_ = false;
    HWND tray_window_ = nullptr;
    HICON icon_ = nullptr;
    bool own_icon_ = false;     // loaded from the resource (the system's own is never destroyed)
    bool icon_wanted_ = false;  // added and not removed: the taskbar's restart adds it again
    std::string tip_;           // the icon's tip: the world's name, or why it shows nothing
    std::string failure_box_;   // the box's text waiting to be shown; empty: none
    UINT taskbar_created_ = 0;
    bool shut_down_ = false;
    bool sessions_ = false;         // registered for the session's lock and connection
    HPOWERNOTIFY display_ = nullptr;  // registered for the session display's state
};

// The tray window's procedure reaches the shell through this one pointer, set for the world's
// run.
WorldShell* g_shell = nullptr;

LRESULT CALLBACK tray_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    WorldShell* shell = g_shell;
    if (shell == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (message != 0 && message == shell->press_target_message()) return shell->press_target(wparam);
    if (message == WM_SHOW_FAILURE) {
        shell->show_failure_box();
        return 0;
    }
    TrayInput input = decode_tray_message(message, wparam, static_cast<std::int64_t>(lparam), shell->taskbar_created());
    if (message == WM_POWERBROADCAST && wparam == PBT_POWERSETTINGCHANGE && lparam != 0) {
        const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lparam);
        if (IsEqualGUID(setting->PowerSetting, GUID_SESSION_DISPLAY_STATUS) && setting->DataLength >= sizeof(DWORD)) {
            DWORD state = 0;
            std::memcpy(&state, setting->Data, sizeof state);
            input = decode_display_state(state);
        }
    }
    switch (input.kind) {
        case TrayInputKind::Unhandled: return DefWindowProcW(window, message, wparam, lparam);
        case TrayInputKind::Event: shell->on_event(input.event); return static_cast<LRESULT>(input.result);
        case TrayInputKind::Command: shell->run_command(input.command); return static_cast<LRESULT>(input.result);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class Win32Clock final : public Clock {
public:
    Instant now() override { return std::chrono::steady_clock::now(); }
    LocalTime local_time() override {
        SYSTEMTIME t{};
        GetLocalTime(&t);
        LocalTime out;
        out.hour = static_cast<float>(t.wHour) + static_cast<float>(t.wMinute) / 60.0f +
                   static_cast<float>(t.wSecond) / 3600.0f;
        out.month = static_cast<std::uint8_t>(t.wMonth >= 1 && t.wMonth <= 12 ? t.wMonth : 1);
        return out;
    }
};

class Win32ShellHost final : public ShellHost {
public:
    explicit Win32ShellHost(WorldShell& shell) : shell_(shell) {}
    bool home_started() override { return shell_.home_started(); }
    void close_other_worlds(std::string_view own_tray_class) override { tx::close_other_worlds(widen(own_tray_class)); }
    void beep() override { MessageBeep(MB_OK); }
    ShownWallpaper wallpaper_tick(float hour, float level) override {
        shell_.wallpaper().tick(hour, level);
        return shell_.wallpaper().shown();
    }
    void wallpaper_on_exit() override { shell_.wallpaper().on_exit(); }
    void display_failure(std::string_view why, bool tell_user) override { shell_.display_failure(why, tell_user); }

private:
    WorldShell& shell_;
};

class Win32StartHost final : public StartHost {
public:
    Win32StartHost(WorldShell& shell, Win32OverlayHost& overlays) : shell_(shell), overlays_(overlays) {}

    // The manifest makes the process per-monitor aware (version 2) before its first window; the
    // call is for a manifest a packager replaced, and refuses once the awareness is set. What
    // the process got is what its pixels follow, so the log says it.
    void make_dpi_aware() override {
        SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        const DPI_AWARENESS_CONTEXT context = GetThreadDpiAwarenessContext();
        const char* awareness = "unaware";
        if (AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
            awareness = "per-monitor v2";
        } else {
            switch (GetAwarenessFromDpiAwarenessContext(context)) {
                case DPI_AWARENESS_PER_MONITOR_AWARE: awareness = "per-monitor (v1)"; break;
                case DPI_AWARENESS_SYSTEM_AWARE: awareness = "system"; break;
                case DPI_AWARENESS_UNAWARE:
                case DPI_AWARENESS_INVALID: break;
            }
        }
        log_line(std::string("DPI awareness: ") + awareness);
    }

    bool register_classes(std::string& failure) override {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        if (instance == nullptr || LoadCursorW(nullptr, IDC_ARROW) == nullptr ||
            !register_overlay_class(instance, widen(shell_.world().overlay_class.view()))) {
            failure = system_message(GetLastError());
            return false;
        }
        return true;
    }

    bool claim_single_world() override { return tx::claim_single_world(shell_.tray_class()); }

    void wallpaper_startup() override { shell_.wallpaper().startup(); }

    bool create_gpu(std::string& failure) override {
        const HRESULT hr = Gpu::create(shader_names_for(shell_.world()), *overlays_.gpu());
        if (FAILED(hr)) failure = system_message(static_cast<DWORD>(hr));
        return SUCCEEDED(hr);
    }

    bool create_tray_window(std::string& failure) override { return shell_.create_tray_window(failure); }
    std::uint64_t tray_window() override { return window_id(shell_.tray_window()); }
    void add_tray_icon() override { shell_.add_tray_icon(); }
    void remove_tray_icon() override { shell_.remove_tray_icon(); }
    void reset_home_context(bool started, bool show_at_launch) override { shell_.reset_home_context(started, show_at_launch); }
    void open_home_window() override { shell_.open_home_window(); }

    void show_start_error(std::string_view title, std::string_view text) override {
        log_line(std::string(text));
        MessageBoxW(nullptr, widen(text).c_str(), widen(title).c_str(), MB_OK | MB_ICONERROR);
    }

    void init_com() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

    bool dispatch_messages() override {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return false;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return true;
    }

    void wait(double seconds) override {
        const double ms = std::ceil(seconds * 1000.0);
        const DWORD timeout = ms <= 0.0 ? 0 : ms >= 60000.0 ? 60000 : static_cast<DWORD>(ms);
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }

    void frame_loop_ready(LoopControls controls) override { shell_.tray().set_loop(std::move(controls)); }

private:
    WorldShell& shell_;
    Win32OverlayHost& overlays_;
};

}  // namespace

std::optional<int> run_windows_world(WorldKind kind, std::span<const std::string> args, Presenter presenter,
                                     Probes probes) {
    const ShellRow& row = shell_row(kind);
    const WorldRow& world = *row.world;
    WorldShell shell(row, probes);
    ShellState state;
    shell.tray().attach(&state);
    g_shell = &shell;

    Win32Clock clock;
    Win32Desktop desktop;
    Win32OverlayHost overlays(std::make_shared<Gpu>(), shader_names_for(world), overlay_names_for(world), presenter);
    Win32Input input;
    Win32ShellHost host(shell);
    Win32StartHost start(shell, overlays);
    const ShellMachine machine{clock, desktop, overlays, input, pointer_channel(), host};
    const std::optional<int> status = run_world_process(kind, start, machine, state, args);

    // The tray window may still get a message before the process ends; nothing of the
    // shell is there to take it.
    g_shell = nullptr;
    return status;
}

}  // namespace tx
