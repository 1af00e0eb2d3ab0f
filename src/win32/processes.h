// One world at a time between processes: the single-world mutex, the worlds' hidden tray
// windows found by class and asked to quit, the watch that ends a stopped world that hangs,
// the messages to every tray and to the launcher, and a quitting world's exit watchdog.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "shell/tray_shell.h"

namespace tx {

inline constexpr UINT WM_TRAY = MESSAGE_TRAY;
inline constexpr UINT WM_QUIT_WORLD = MESSAGE_QUIT_WORLD;
inline constexpr UINT WM_STILL_PLAYING = MESSAGE_STILL_PLAYING;
inline constexpr UINT WM_CLOSE_LAUNCHER = MESSAGE_CLOSE_LAUNCHER;
static_assert(WM_TRAY == WM_APP + 1 && WM_QUIT_WORLD == WM_APP + 77 && WM_STILL_PLAYING == WM_APP + 78 &&
              WM_CLOSE_LAUNCHER == WM_APP + 79);

// At most 64 top-level windows of the class, in the order the system enumerates them.
std::vector<HWND> find_class_windows(std::wstring_view class_name);

// Asks a world's tray window to show its home window: its process is allowed to take the
// foreground first (the system gives it only to a process the foreground one allows), then the
// click on the icon is posted.
void post_show_home(HWND tray);

// Makes this process the one running copy of the world of the tray class: true when it may
// run (it holds the world's mutex, or no mutex could be made at all) after asking every other
// world to quit; false when a copy runs already, which has been asked to show its home window
// (looked for about 4 s while it may still be making its tray window).
bool claim_single_world(std::wstring_view tray_class);
// The mutex closed: the world no longer counts as running for a process that starts it.
void release_single_world();
// Whether the world of the tray class runs (its mutex exists).
bool is_world_running(std::wstring_view tray_class);

// Asks the first window of every other world's tray class to quit (the order the worlds agree
// on); returns at once.
void close_other_worlds(std::wstring_view own_tray_class);

// Posts WM_QUIT_WORLD to every window of the class, then, on a thread of its own, ends the
// processes that still own such a window after checks 100 ms apart for about 7 s, past the
// world's own exit watchdog, so that a world that is still saving and restoring on its way
// out is never cut off. Only processes that owned a window of the class when the quit was
// posted are ended (held open by handle since then, so a reused process id can never be
// hit), and never this process.
void close_class_windows(std::wstring_view class_name);
// Waits at least `at_least_ms`, and then until every watch that close_class_windows started
// has ended, for at most `at_most_ms` in all.
void wait_for_class_watches(DWORD at_least_ms, DWORD at_most_ms);

// WM_STILL_PLAYING to every window of every world's tray class.
void notify_all_trays();
// WM_CLOSE_LAUNCHER to every launcher window.
void close_launcher();

// Ends this process 6 s from now, whatever it is doing then: a world whose orderly exit
// hangs still ends. Nothing happens when the thread cannot be made.
void start_exit_watchdog();

}  // namespace tx
