// The launcher's update and diagnostics half on its UI thread: the timer's check schedule and
// offer, the update button, the download's messages and the installer's start, and the
// diagnostics question and result. The work itself runs on worker threads
// (installer_win32.cpp, diagnostics_win32.cpp) that report through slots and posted messages.
#include "win32/launcher_hooks.h"

#include <shellapi.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <vector>

#include "launcher/app_version.h"
#include "launcher/diagnostics.h"
#include "launcher/manifest.h"
#include "launcher/update_offer.h"
#include "launcher/world_rows.h"
#include "support/files.h"
#include "support/folders.h"
#include "support/log.h"
#include "win32/diagnostics_win32.h"
#include "win32/https_winhttp.h"
#include "win32/installer_win32.h"
#include "win32/processes.h"
#include "win32/wide.h"
#include "win32/worker_thread.h"

namespace tx {
namespace {

namespace lx = launcher;

// Shared with the check's worker.
std::mutex g_slot_lock;
lx::UpdateState g_update_slot;
std::atomic<bool> g_check_busy{false};
std::atomic<std::uint32_t> g_timer_ticks{0};

// The UI thread's own.
std::mutex g_pending_lock;
std::optional<lx::UpdateInfo> g_pending;
bool g_prompt_open = false;
lx::DownloadGate g_download;
std::atomic<bool> g_download_running{false};
lx::DiagnosticsGate g_diagnostics;

// First numbers of the download jobs and the diagnostics sends that another program cannot
// guess, so that it cannot post a message that passes for a running one's. Once, before the
// first of either.
void seed_numbers() {
    static bool seeded = false;
    if (seeded) return;
    seeded = true;
    try {
        std::random_device random;
        g_download.next_job = random();
        g_diagnostics.next_send = random();
    } catch (...) {
        g_download.next_job = GetTickCount();
        g_diagnostics.next_send = GetTickCount() ^ 0x9E3779B9u;
    }
}

std::int64_t unix_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : seconds;
}

void set_text(HWND control, std::string_view text) {
    if (control != nullptr) SetWindowTextW(control, widen(text).c_str());
}

void show_message(HWND owner, std::string_view text, std::string_view caption, UINT icon) {
    MessageBoxW(owner, widen(text).c_str(), widen(caption).c_str(), MB_OK | icon);
}

std::optional<lx::UpdateInfo> pending_copy() {
    const std::lock_guard lock(g_pending_lock);
    return g_pending;
}

std::string pending_version() {
    const auto pending = pending_copy();
    return pending ? pending->version : std::string();
}

void sync_running() { g_download_running.store(g_download.running); }

// The button back to its offer after a download that did not lead to an install.
void restore_update_button() {
    HWND button = launcher_update_button();
    if (button == nullptr) return;
    EnableWindow(button, TRUE);
    set_text(button, lx::update_button_text(pending_version()));
}

void update_check_thread() {
    lx::UpdateCheck check;
    try {
        WinHttpClient client;
        check = lx::check_for_update(client, lx::APP_VERSION, unix_now());
    } catch (...) {
        check = lx::UpdateCheck{};
    }
    log_line(lx::update_check_line(check));
    // The user sees an update or none; why there was none is the log's.
    {
        const std::lock_guard lock(g_slot_lock);
        g_update_slot = check.info ? lx::UpdateState{lx::UpdateState::Kind::Found, *check.info}
                                   : lx::UpdateState{lx::UpdateState::Kind::NothingNewer, {}};
    }
    g_check_busy.store(false);
}

void update_now(HWND window) {
    const std::optional<lx::UpdateInfo> pending = pending_copy();
    switch (lx::update_action(pending)) {
        case lx::UpdateAction::Nothing: return;
        case lx::UpdateAction::OpenInBrowser:
            ShellExecuteW(nullptr, L"open", widen(pending->url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return;
        case lx::UpdateAction::Download: break;
    }
    seed_numbers();
    const std::optional<std::uint32_t> job = g_download.start();
    if (!job) return;
    sync_running();
    HWND button = launcher_update_button();
    if (button != nullptr) EnableWindow(button, FALSE);
    set_text(button, lx::downloading_text(0));
    log_line("update to " + pending->version + ": started");
    lx::DownloadJob work{pending->version, pending->url, pending->digest};
    if (!start_worker("download thread", [work, window, number = *job] { download_thread(work, window, number); })) {
        g_download.abandon();
        sync_running();
        restore_update_button();
        log_line("update to " + pending->version + ": the download could not be started");
        const lx::MessageText message = lx::download_start_failure_message();
        show_message(window, message.text, message.caption, MB_ICONWARNING);
    }
}

// Once per version text and user profile, across restarts: the file is written before the
// question shows, so closing the launcher with it open still counts as asked.
void offer_once(HWND window, const std::string& version) {
    const std::optional<std::filesystem::path> appdata = appdata_folder();
    if (!appdata) return;
    const std::filesystem::path file = *appdata / "Tessellux" / "last_update_prompt.txt";
    if (!lx::should_offer_update(read_file(file), version) || g_prompt_open) return;
    g_prompt_open = true;
    write_file_atomic(file, version);
    // The box runs its own message loop, in which the timer keeps ticking.
    const int answer = MessageBoxW(window, widen(lx::update_offer_text(version)).c_str(), widen(lx::UPDATE_CAPTION).c_str(),
                                   MB_YESNO | MB_ICONINFORMATION);
    g_prompt_open = false;
    if (answer == IDYES) update_now(window);
}

}  // namespace

void launcher_update_tick(HWND window) {
    // Stage 1: the schedule.
    const std::uint32_t n = g_timer_ticks.fetch_add(1);
    if (lx::is_update_check_tick(n) && !g_check_busy.exchange(true)) {
        if (!start_worker("update check thread", update_check_thread)) {
            g_check_busy.store(false);
            log_line("update check: could not be started");
        }
    }
    // Stage 2: a result, when one has come.
    lx::UpdateState taken;
    {
        const std::lock_guard lock(g_slot_lock);
        taken = std::exchange(g_update_slot, lx::UpdateState{});
    }
    lx::UpdateButtonChange change;
    {
        const std::lock_guard lock(g_pending_lock);
        change = lx::take_update_result(taken, g_download.running, g_pending);
    }
    HWND button = launcher_update_button();
    switch (change) {
        case lx::UpdateButtonChange::None: return;
        case lx::UpdateButtonChange::Hide:
            if (button != nullptr) ShowWindow(button, SW_HIDE);
            return;
        case lx::UpdateButtonChange::Show:
            set_text(button, lx::update_button_text(taken.found.version));
            if (button != nullptr) ShowWindow(button, SW_SHOW);
            offer_once(window, taken.found.version);
            return;
    }
}

void launcher_update_pressed(HWND window) { update_now(window); }

void launcher_download_message(HWND window, WPARAM wparam, LPARAM lparam) {
    const lx::DownloadMessage message = lx::decode_download_message(wparam, static_cast<std::int64_t>(lparam));
    HWND button = launcher_update_button();
    switch (g_download.accept(message)) {
        case lx::DownloadGate::Action::Ignore:
            // A stale job's installer is never started: its folder goes.
            if (message.kind == lx::DownloadMessageKind::Ready) discard_ready_installer(message.job);
            return;
        case lx::DownloadGate::Action::Progress:
            set_text(button, lx::downloading_text(message.value > 100 ? 100 : message.value));
            return;
        case lx::DownloadGate::Action::Install: {
            set_text(button, lx::INSTALLING_TEXT);
            std::optional<ReadyInstaller> ready = take_ready_installer(message.job);
            bool started = false;
            if (ready) {
                for (const lx::WorldEntry& world : lx::WORLDS) close_class_windows(widen(world.tray_class.view()));
                started = start_installer(std::move(*ready));
            }
            if (started) {
                log_line("update: installer started, leaving");
                // Not WM_CLOSE: that is the user's close, which tells the worlds that were
                // just asked to quit to show their "still playing" balloon.
                DestroyWindow(window);
                return;
            }
            log_line("update: the installer could not be started");
            g_download.finish_failed();
            sync_running();
            restore_update_button();
            show_message(window, lx::INSTALLER_START_FAILED_TEXT, lx::UPDATE_CAPTION, MB_ICONWARNING);
            return;
        }
        case lx::DownloadGate::Action::Fail: {
            g_download.finish_failed();
            sync_running();
            restore_update_button();
            log_line("update failed: code " + std::to_string(message.value));
            const lx::MessageText text = lx::download_failure_message(message.value);
            show_message(window, text.text, text.caption, MB_ICONWARNING);
            return;
        }
    }
}

bool launcher_download_running() { return g_download_running.load(); }

void launcher_diagnostics_pressed(HWND window) {
    if (MessageBoxW(window, widen(lx::DIAGNOSTICS_QUESTION).c_str(), widen(lx::DIAGNOSTICS_CAPTION).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Collected here, so the worker reads no launcher state.
    std::vector<std::string_view> running;
    for (const lx::WorldEntry& world : lx::WORLDS)
        if (FindWindowW(widen(world.tray_class.view()).c_str(), nullptr) != nullptr) running.push_back(world.name);
    std::string extra = lx::diagnostics_extra_text(running, pending_version());
    seed_numbers();
    const std::optional<std::uint32_t> send = g_diagnostics.start();
    if (!send) return;
    HWND button = launcher_diagnostics_button();
    if (button != nullptr) EnableWindow(button, FALSE);
    set_text(button, lx::DIAGNOSTICS_SENDING_TEXT);
    if (!start_worker("diagnostics thread",
                      [extra = std::move(extra), window, number = *send] { diagnostics_thread(extra, window, number); })) {
        g_diagnostics.abandon();
        if (button != nullptr) EnableWindow(button, TRUE);
        set_text(button, lx::DIAGNOSTICS_BUTTON_TEXT);
        const lx::DiagnosticsMessage message = lx::diagnostics_message(lx::DiagnosticsError::Failed);
        show_message(window, message.text, message.caption, MB_ICONWARNING);
    }
}

void launcher_diagnostics_message(HWND window, WPARAM wparam, LPARAM) {
    if (wparam > 0xFFFFFFFFu || !g_diagnostics.accept(static_cast<std::uint32_t>(wparam))) return;
    HWND button = launcher_diagnostics_button();
    if (button != nullptr) EnableWindow(button, TRUE);
    set_text(button, lx::DIAGNOSTICS_BUTTON_TEXT);
    const lx::DiagnosticsMessage message = lx::diagnostics_message(take_diagnostics_result());
    show_message(window, message.text, message.caption, message.warning ? MB_ICONWARNING : MB_ICONINFORMATION);
}

}  // namespace tx
