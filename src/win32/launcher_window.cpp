/*
 * Runs the launcher's window from class registration to the end of its message loop, and handles
 * its clicks, timer, scaling and world processes. run_launcher builds the window and its buttons,
 * moves the finished state into g_ui and pumps messages; launcher_wnd_proc turns clicks into
 * open_world or stop_world. Each timer tick calls refresh_world_rows, which looks for the worlds'
 * tray windows and brings rows and buttons into line with them. Scale, fonts, icons and g_ui
 * belong to the UI thread, while the grace period of a stopped world is waited out on a separate
 * thread. The scale must be set before fonts, and fonts before controls, because each step uses
 * the one before.
 */
#include "win32/launcher_window.h"

#include <windows.h>
#include <windowsx.h>

#include <array>
#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launcher/app_version.h"
#include "launcher/launcher_layout.h"
#include "launcher/world_rows.h"
#include "shell/placement.h"
#include "support/smooth_geometry.h"
#include "shell/single_world.h"
#include "support/command_line.h"
#include "support/crash.h"
#include "support/log.h"
#include "win32/launcher_hooks.h"
#include "win32/launcher_messages.h"
#include "win32/processes.h"
#include "win32/system_programs.h"
#include "win32/wide.h"
#include "win32/window_placement.h"

namespace tx {
namespace {

namespace lx = launcher;

// There is no sizing border and no maximize box, so the user cannot resize the window and the
// layout changes with the scale or a row's state. WS_CLIPCHILDREN keeps the parent's painting off
// the buttons, which draw themselves.
constexpr DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// A stopped world is given this long to quit by itself (saving its gardens, giving the user's
// wallpaper back) before a process of it that still runs is ended: past its own exit
// watchdog and past the watch of close_class_windows, which ends a hung world that has a
// tray window; this catches one that never made one.
constexpr DWORD STOP_GRACE_MS = STRAGGLER_CHECKS * STRAGGLER_PAUSE_MS + 500;
// Changing the straggler or watchdog constants so that the grace period no longer outlasts the
// watchdog by more than a second breaks the build, instead of ending worlds that are still saving.
static_assert(STOP_GRACE_MS > EXIT_WATCHDOG_MS + 1000);

// The launcher's state, on its one UI thread.
struct LauncherUi {
    std::array<lx::WorldRow, lx::CARD_COUNT> rows{};
    // Both button arrays use the same index as rows and lx::WORLDS. An entry is null if its button
    // could not be made, which is why the refresh tests each one.
    std::array<HWND, lx::CARD_COUNT> open_buttons{};
    std::array<HWND, lx::CARD_COUNT> stop_buttons{};
    std::vector<std::pair<HWND, int>> controls;  // every child control and its font, in creation order
    HWND window = nullptr;
    // Holds open process handles of worlds started from this window. Whatever is taken out of it
    // must be closed by the taker; a world started some other way has no handle here.
    lx::LaunchedChildren<HANDLE> children;
};

// These are per thread: on any thread but the UI thread, g_scale reads 1.0 and the fonts read
// null, whatever the launcher has set.
thread_local float g_scale = 1.0f;
thread_local std::array<HFONT, lx::FONTS.size()> g_fonts{};
// Empty until every control exists and again after the message loop, so code that a window message
// can reach tests it first.
thread_local std::optional<LauncherUi> g_ui;
thread_local HICON g_big_icon = nullptr;
thread_local HICON g_small_icon = nullptr;

// Atomic rather than thread_local, so that the accessors below return the real buttons on
// whichever thread they are called.
std::atomic<HWND> g_update_button{nullptr};
std::atomic<HWND> g_diagnostics_button{nullptr};

std::int32_t px(float dips) { return dip_px(dips, g_scale); }

// Asks for the primary monitor's area without the taskbar. The rectangle starts as the full
// primary screen, which is what remains if the query fails.
RECT work_area() {
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The scale depends on the work area's top and bottom as well as on the DPI, so it need not equal
// dpi / 96. Sizes must therefore go through px or g_scale and not be worked out from the DPI
// alone.
void set_scale(UINT dpi) {
    const RECT work = work_area();
    g_scale = lx::launcher_scale(dpi, work.top, work.bottom);
}

// New fonts first, then the old ones go: a control never holds a deleted font.
void create_fonts() {
    std::array<HFONT, lx::FONTS.size()> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
        const lx::FontSpec& f = lx::FONTS[i];
        // A negative height asks for the height of the characters themselves; a positive one would
        // include the internal leading and give smaller text.
        made[i] = CreateFontW(-px(f.height), 0, 0, 0, f.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
    }
    std::swap(made, g_fonts);
    for (HFONT old : made)
        if (old != nullptr) DeleteObject(old);
}

void delete_fonts() {
    for (HFONT& font : g_fonts) {
        if (font != nullptr) DeleteObject(font);
        font = nullptr;
    }
}

// Gives the outer size for the current g_scale, so set_scale must have run for the same dpi. The
// client part follows g_scale, the caption and borders follow dpi. The grown rectangle starts at
// negative coordinates, hence the subtraction: {-8, -31, 808, 608} around an 800 x 600 client
// gives 816 x 639. If the adjustment fails, the client size is returned.
SIZE window_size(UINT dpi) {
    const SizeI client = scaled_client_size(lx::CLIENT_WIDTH, lx::CLIENT_HEIGHT, g_scale);
    RECT frame{0, 0, client.width, client.height};
    RECT grown = frame;
    if (AdjustWindowRectExForDpi(&grown, WINDOW_STYLE, FALSE, 0, dpi)) frame = grown;
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// For each of the two sizes the new icon is handed to the window before the old one is destroyed,
// so the window does not refer to a destroyed icon. If loading fails, the icon in use stays.
void set_window_icons(HWND window, HINSTANCE module, UINT dpi) {
    const auto load = [module](int size) {
        return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    };
    // The system's icon size for this DPI is used, but not less than 32 pixels for the big icon
    // and 16 for the small one.
    if (HICON big = load(std::max(32, GetSystemMetricsForDpi(SM_CXICON, dpi)))) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        if (g_big_icon != nullptr) DestroyIcon(g_big_icon);
        g_big_icon = big;
    }
    if (HICON small = load(std::max(16, GetSystemMetricsForDpi(SM_CXSMICON, dpi)))) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        if (g_small_icon != nullptr) DestroyIcon(g_small_icon);
        g_small_icon = small;
    }
}

// Pairs entry k of the control table with the k-th control created, so run_launcher must create
// the controls in table order and leave none out. Ends by invalidating the whole window, so a
// caller needs no repaint of its own.
void layout_controls() {
    if (!g_ui) return;
    const std::array<lx::ControlEntry, lx::CONTROL_COUNT> table = lx::control_table();
    for (std::size_t k = 0; k < table.size() && k < g_ui->controls.size(); ++k) {
        const lx::ControlEntry& control = table[k];
        // Only an Open button's place depends on whether its world runs; for the other kinds this
        // is false.
        const bool running = control.kind == lx::ControlKind::Open && g_ui->rows[control.world].running;
        const lx::DipRect r = lx::control_place(control, running);
        MoveWindow(g_ui->controls[k].first, px(r.x), px(r.y), px(r.width), px(r.height), TRUE);
    }
    InvalidateRect(g_ui->window, nullptr, TRUE);
}

// Moves the launcher to another DPI. The order matters: the scale feeds the fonts, the window size
// and the layout, and the controls must be given the new fonts because create_fonts has deleted
// the previous set. Without a position the window is resized where it stands.
void on_dpi_changed(HWND window, UINT dpi, std::optional<POINT> position) {
    set_scale(dpi);
    create_fonts();
    if (g_ui)
        for (const auto& [control, font] : g_ui->controls)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_fonts[static_cast<std::size_t>(font)]), TRUE);
    const SIZE size = window_size(dpi);
    const POINT at = position.value_or(POINT{0, 0});
    // With no position, SWP_NOMOVE makes Windows ignore the 0, 0 passed as coordinates.
    SetWindowPos(window, nullptr, at.x, at.y, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (position ? 0u : static_cast<UINT>(SWP_NOMOVE)));
    set_window_icons(window, GetModuleHandleW(nullptr), dpi);
    layout_controls();
}

// ---- The rows and the world processes ----

bool process_ended(HANDLE process) { return WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

void close_handles(const std::vector<HANDLE>& handles) {
    for (HANDLE h : handles) CloseHandle(h);
}

// Brings rows and buttons into line with the worlds that run now. It is called on each timer tick
// and after an open or a stop, so it touches a control only where its state differs; otherwise the
// buttons would be redrawn at every tick.
void refresh_world_rows() {
    if (!g_ui) return;
    LauncherUi& ui = *g_ui;
    // A process that has ended is let go at once: its id may be given to any program now.
    close_handles(ui.children.take_ended(&process_ended));

    // A world counts as running when a window of its tray class exists, not when a process handle
    // is held. Worlds that this launcher did not start are found that way too.
    std::array<bool, lx::CARD_COUNT> running{};
    for (std::size_t i = 0; i < lx::CARD_COUNT; ++i)
        running[i] = FindWindowW(widen(lx::WORLDS[i].tray_class.view()).c_str(), nullptr) != nullptr;
    const lx::RowsChange change = lx::refresh_rows(ui.rows, running, lx::Clock::now());

    for (std::size_t i = 0; i < lx::CARD_COUNT; ++i) {
        const lx::RowLook look = lx::row_look(lx::row_state(ui.rows[i]), lx::WORLDS[i].accent);
        if (HWND stop = ui.stop_buttons[i]; stop != nullptr && (IsWindowVisible(stop) != FALSE) != look.stop_shown)
            ShowWindow(stop, look.stop_shown ? SW_SHOW : SW_HIDE);
        if (HWND open = ui.open_buttons[i]; open != nullptr) {
            if ((IsWindowEnabled(open) != FALSE) != look.open_enabled) EnableWindow(open, look.open_enabled ? TRUE : FALSE);
            // Compared first, because setting the text redraws the button even when nothing
            // changes. A longer text is cut to 31 characters and still differs from "Open".
            wchar_t text[32]{};
            GetWindowTextW(open, text, 32);
            if (std::wstring_view(text) != L"Open") SetWindowTextW(open, L"Open");
        }
    }
    // A relayout already invalidates the whole window, so the plain repaint is needed only when
    // the controls stay where they are.
    if (change.relayout) {
        layout_controls();
    } else if (change.repaint) {
        InvalidateRect(ui.window, nullptr, FALSE);
    }
}

// Starts the world's process; its handle, or null when it could not be started.
HANDLE start_world_process(const lx::WorldEntry& entry) {
    const std::string exe = current_exe_text();
    if (exe.empty()) return nullptr;
    const std::array<std::string, 3> args = lx::world_arguments(entry);
    const std::wstring program = widen(exe);
    // CreateProcessW may write into the command line it is given, so it gets a mutable string of
    // its own. The program path is passed separately, so Windows does not have to find the
    // program's name by splitting the line at spaces.
    std::wstring line = widen(command_line(exe, args));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    // The thread handle is not needed; the process handle goes to the caller, who must close it.
    // Closing either has no effect on the running world.
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Handles both the Open button and a click on the card. The row and the presence of the tray
// window decide between bringing the running world's home up, doing nothing, and starting a
// process. An index past the last card is ignored.
void open_world(std::size_t i) {
    if (i >= lx::CARD_COUNT || !g_ui) return;
    const lx::WorldEntry& entry = lx::WORLDS[i];
    HWND tray = FindWindowW(widen(entry.tray_class.view()).c_str(), nullptr);
    switch (lx::open_step(g_ui->rows[i], tray != nullptr)) {
        case lx::OpenStep::ShowHome: post_show_home(tray); return;
        case lx::OpenStep::Wait: return;
        case lx::OpenStep::Start: break;
    }
    HANDLE process = start_world_process(entry);
    log_line(lx::start_line(entry, process != nullptr));
    if (process == nullptr) {
        MessageBoxW(nullptr, widen(lx::start_failed_text(entry)).c_str(), widen(lx::START_FAILED_CAPTION).c_str(),
                    MB_OK | MB_ICONWARNING);
        return;
    }
    // The message box above may have run the timer; nothing is held across it.
    if (!g_ui) {
        CloseHandle(process);
        return;
    }
    // From here the collection owns the handle. The start is noted in the rows before the refresh
    // below, so that refresh already works with it.
    g_ui->children.add(i, process);
    lx::note_started(g_ui->rows, i, lx::Clock::now());
    // The other worlds are closed by the new world process itself; the launcher lets them go.
    close_handles(g_ui->children.keep_only(i));
    refresh_world_rows();
}

// On a thread of its own: waits for the stopped world's processes to quit, then ends, by the
// handle its start returned, each one that still runs.
void end_stopped_later(std::vector<HANDLE> handles, std::string id) {
    if (handles.empty()) return;
    // The job carries handles and id to the thread, which then owns them. If the allocation fails,
    // no pair is constructed and nothing has been moved out, so the handles are still here to be
    // closed.
    auto* job = new (std::nothrow) std::pair<std::vector<HANDLE>, std::string>(std::move(handles), std::move(id));
    if (job == nullptr) {
        // Without the thread a world that hangs is left to the watch of close_class_windows
        // and to its own exit watchdog.
        close_handles(handles);
        return;
    }
    const auto body = [](void* param) -> DWORD {
        auto* work = static_cast<std::pair<std::vector<HANDLE>, std::string>*>(param);
        // An exception that left a thread procedure would end the whole launcher. It stops here,
        // so the handles are still closed and the job is still freed.
        try {
            set_thread_role("stop thread");
            const std::vector<HANDLE>& hs = work->first;
            // Returns as soon as all have quit, or after the grace period. Windows accepts at most
            // MAXIMUM_WAIT_OBJECTS handles in one call, so the count is capped; the loop below
            // still looks at every handle.
            WaitForMultipleObjects(static_cast<DWORD>(std::min<std::size_t>(hs.size(), MAXIMUM_WAIT_OBJECTS)), hs.data(), TRUE,
                                   STOP_GRACE_MS);
            for (HANDLE h : hs) {
                // A wait of zero only asks whether the process still runs. The open handle keeps
                // naming the same process even after it has quit, so a reused process id cannot
                // cause another program to be ended.
                if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT && TerminateProcess(h, 0))
                    log_line("stop " + work->second + ": the world did not quit and was ended");
            }
        } catch (...) {
        }
        close_handles(work->first);
        delete work;
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, body, job, 0, nullptr);
    // Without a thread nobody has taken the job over, so it is cleaned up here and no process is
    // ended by force.
    if (thread == nullptr) {
        close_handles(job->first);
        delete job;
        return;
    }
    CloseHandle(thread);
}

// Asks the world to close through its tray windows, then hands its process handles to the waiting
// thread, so the UI thread does not sit through the grace period. For a world this launcher did
// not start there are no handles, and end_stopped_later returns at once.
void stop_world(std::size_t i) {
    if (i >= lx::CARD_COUNT) return;
    const lx::WorldEntry& entry = lx::WORLDS[i];
    log_line(lx::stop_line(entry));
    if (g_ui) lx::note_stopped(g_ui->rows, i, lx::Clock::now());
    close_class_windows(widen(entry.tray_class.view()));
    if (g_ui) end_stopped_later(g_ui->children.take_world(i), std::string(entry.id));
    refresh_world_rows();
}

// ---- The window ----

LRESULT CALLBACK launcher_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // A case that breaks falls through to DefWindowProcW; one that returns has dealt with the
    // message completely.
    switch (message) {
        case WM_DESTROY: PostQuitMessage(0); return 0;
        case WM_PAINT: paint_launcher(window); return 0;
        case WM_CLOSE:
            // The user's close: the worlds keep running and say so in their balloons.
            notify_all_trays();
            DestroyWindow(window);
            return 0;
        // Reports the background as erased, leaving the client area to paint_launcher and avoiding
        // a flash of plain background before it.
        case WM_ERASEBKGND: return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            if (item == nullptr || item->CtlType != ODT_BUTTON) break;
            draw_launcher_button(*item);
            return TRUE;
        }
        case WM_COMMAND: {
            // The low word is the id given to the button in add_control. The worlds' ids run
            // upward from a base: ID_OPEN_BASE + 2 opens the world at index 2, and ID_STOP_BASE +
            // 2 stops it.
            const UINT id = LOWORD(wparam);
            if (id == lx::ID_UPDATE) {
                launcher_update_pressed(window);
            } else if (id == lx::ID_DIAGNOSTICS) {
                launcher_diagnostics_pressed(window);
            } else if (id >= lx::ID_OPEN_BASE && id < lx::ID_OPEN_BASE + lx::CARD_COUNT) {
                open_world(id - lx::ID_OPEN_BASE);
            } else if (id >= lx::ID_STOP_BASE && id < lx::ID_STOP_BASE + lx::CARD_COUNT) {
                stop_world(id - lx::ID_STOP_BASE);
            }
            return 0;
        }
        case WM_TIMER:
            if (wparam != LAUNCHER_TIMER_ID) break;
            launcher_update_tick(window);
            refresh_world_rows();
            return 0;
        case WM_LBUTTONUP:
            // Clicks on the buttons go to the child windows and come back as WM_COMMAND; what
            // arrives here hit the launcher's own surface. card_at gets pixels together with the
            // scale, and yields nothing outside a card.
            if (const std::optional<std::size_t> card = lx::card_at(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), g_scale))
                open_world(*card);
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            // Only the top left corner of the suggested rectangle is taken. The size comes from
            // window_size, because the launcher's scale also depends on the work area.
            on_dpi_changed(window, LOWORD(wparam),
                           suggested != nullptr ? std::optional<POINT>(POINT{suggested->left, suggested->top}) : std::nullopt);
            return 0;
        }
        case WM_UPDATE_DOWNLOAD: launcher_download_message(window, wparam, lparam); return 0;
        case WM_DIAGNOSTICS_RESULT: launcher_diagnostics_message(window, wparam, lparam); return 0;
        case WM_CLOSE_LAUNCHER:
            // A world the user started from its home window: no "still playing" notice. A
            // running download keeps the launcher open.
            if (!launcher_download_running()) DestroyWindow(window);
            return 0;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Creates one button with a placeholder size; layout_controls gives it its real place. The id
// travels in the menu parameter, as Windows expects for a child window.
HWND add_control(HWND parent, HINSTANCE module, const lx::ControlEntry& entry, std::vector<std::pair<HWND, int>>& controls) {
    HWND control = CreateWindowExW(0, L"BUTTON", widen(lx::control_text(entry.kind)).c_str(),
                                   WS_TABSTOP | BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(entry.id)), module, nullptr);
    if (control != nullptr) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_fonts[static_cast<std::size_t>(entry.font)]), TRUE);
        if (entry.hidden_at_start) ShowWindow(control, SW_HIDE);
    }
    // A failed control is recorded too, as null. Leaving it out would shift the later ones against
    // the control table, and layout_controls would move the wrong buttons.
    controls.emplace_back(control, entry.font);
    return control;
}

}  // namespace

HWND launcher_update_button() { return g_update_button.load(); }
HWND launcher_diagnostics_button() { return g_diagnostics_button.load(); }

// An index outside the table gives null, as does a call from another thread, where g_fonts is a
// separate empty array.
HFONT launcher_font(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < g_fonts.size() ? g_fonts[static_cast<std::size_t>(index)] : nullptr;
}
float launcher_ui_scale() { return g_scale; }

// When it returns false, the array is left as it was. The reference to an array of CARD_COUNT
// makes the compiler reject one of another length.
bool launcher_card_states(CardState (&out)[lx::CARD_COUNT]) {
    if (!g_ui) return false;
    for (std::size_t i = 0; i < lx::CARD_COUNT; ++i) out[i] = CardState{g_ui->rows[i].state_text, g_ui->rows[i].text_color};
    return true;
}

int run_launcher() {
    install_crash_hook("launcher");
    log_line("launcher " + std::string(lx::APP_VERSION) + " started");
    // Has to come before the first window or message box and before any screen size is read, or
    // Windows would scale the window itself and report scaled sizes.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

    // Run from inside an archive the program cannot start its worlds from where it lies.
    if (lx::inside_zip_folder(current_exe_text())) {
        MessageBoxW(nullptr, widen(lx::ZIP_TEXT).c_str(), widen(lx::LAUNCHER_TITLE).c_str(), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    launcher_graphics_start();

    HINSTANCE module = GetModuleHandleW(nullptr);
    if (module == nullptr) return 0;
    HBRUSH background = CreateSolidBrush(lx::LAUNCHER_BACKGROUND);

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = launcher_wnd_proc;
    wc.hInstance = module;
    wc.hIcon = LoadIconW(module, MAKEINTRESOURCEW(1));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = LAUNCHER_CLASS;
    RegisterClassExW(&wc);

    // The window's monitor is not known before it exists, so the system DPI serves first. With a
    // system DPI of 96 and a window that opens on a monitor at 144, on_dpi_changed is called with
    // 144 further down.
    const UINT system_dpi = GetDpiForSystem();
    set_scale(system_dpi);
    // Must precede the controls, since add_control sends each one its font straight away.
    create_fonts();

    const SIZE size = window_size(system_dpi);
    const PointI at = centred_on_work_area(RectI{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                           SizeI{size.cx, size.cy});
    HWND window = CreateWindowExW(0, LAUNCHER_CLASS, widen(lx::LAUNCHER_TITLE).c_str(), WINDOW_STYLE, at.x, at.y, size.cx,
                                  size.cy, nullptr, nullptr, module, nullptr);
    if (window == nullptr) {
        delete_fonts();
        if (background != nullptr) DeleteObject(background);
        return 0;
    }
    set_dark_title_bar(window, lx::LAUNCHER_BACKGROUND);
    set_window_icons(window, module, system_dpi);

    {
        // Filled as a local and moved into g_ui once complete. Messages that arrive while the
        // buttons are being created find g_ui empty rather than half filled.
        LauncherUi ui;
        ui.window = window;
        for (const lx::ControlEntry& entry : lx::control_table()) {
            HWND control = add_control(window, module, entry, ui.controls);
            switch (entry.kind) {
                case lx::ControlKind::Update: g_update_button = control; break;
                case lx::ControlKind::Diagnostics: g_diagnostics_button = control; break;
                case lx::ControlKind::Open: ui.open_buttons[entry.world] = control; break;
                case lx::ControlKind::Stop: ui.stop_buttons[entry.world] = control; break;
            }
        }
        g_ui = std::move(ui);
    }

    // Started on a monitor whose scale is not the system's: resized in place.
    if (const UINT dpi = GetDpiForWindow(window); dpi != 0 && dpi != system_dpi) on_dpi_changed(window, dpi, std::nullopt);
    // Gives the buttons their first real places. The refresh after it runs while the window is
    // still hidden, so the window appears with the worlds' current states.
    layout_controls();
    refresh_world_rows();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetTimer(window, LAUNCHER_TIMER_ID, LAUNCHER_TIMER_MS, nullptr);

    MSG msg;
    // GetMessageW gives 0 for the quit message and -1 on an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Provides keyboard movement between the buttons, such as Tab. A message it has handled
        // must not be dispatched again.
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    // The predicate accepts every handle, so all are taken out and closed. This does not end the
    // worlds, which keep running without the launcher.
    if (g_ui) close_handles(g_ui->children.take_ended([](HANDLE) { return true; }));
    g_ui.reset();
    g_update_button = nullptr;
    g_diagnostics_button = nullptr;
    delete_fonts();
    if (background != nullptr) DeleteObject(background);
    return 0;
}

}  // namespace tx
