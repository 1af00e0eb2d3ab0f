#include "win32/desktop_items.h"

#include <windows.h>
#include <exdisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <mutex>
#include <thread>

#include "support/crash.h"
#include "win32/com.h"

namespace tx {
namespace {

// The list counts as current this long after its reading; the reading goes to sleep this long
// after the last ask, and a list older than that is read again before it counts.
constexpr ULONGLONG READ_PERIOD_MS = 1000;
constexpr ULONGLONG ASK_PAUSE_MS = 2000;
// A reading held up this long (Explorer hung, or it has no folder view to ask): the items do
// not keep the world from its presses, as they did not before they could be read.
constexpr ULONGLONG HELD_UP_MS = 3000;
constexpr std::size_t MOST_ITEMS = 4096;

struct Shared {
    std::mutex mutex;  // each side holds it only to copy a list, never across a call to Explorer
    std::vector<RectI> rects;
    DesktopItemsState state = DesktopItemsState::Unreadable;  // of the last reading
    ULONGLONG read_at = 0;    // the last reading's end
    ULONGLONG asked_at = 0;   // the UI thread's last ask
    ULONGLONG wanted_at = 0;  // the ask that woke the reading after a pause
    HANDLE wake = nullptr;    // auto-reset
    bool started = false;
};

Shared& shared() {
    static Shared s;
    return s;
}

// The desktop's list view, where its items show: under the icon view, which lives in Progman
// or in a top-level WorkerW.
BOOL CALLBACK find_icon_view(HWND window, LPARAM slot) {
    if (HWND view = FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr)) {
        *reinterpret_cast<HWND*>(slot) = view;
        return FALSE;
    }
    return TRUE;
}

HWND desktop_list_view() {
    HWND view = nullptr;
    if (HWND progman = FindWindowW(L"Progman", nullptr)) view = FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr);
    if (view == nullptr) EnumWindows(find_icon_view, reinterpret_cast<LPARAM>(&view));
    return view == nullptr ? nullptr : FindWindowExW(view, nullptr, L"SysListView32", nullptr);
}

// The desktop's folder view, through the shell's windows; empty when it cannot be had.
Com<IFolderView> desktop_folder_view() {
    Com<IFolderView> out;
    Com<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_IShellWindows, windows.put_void())) ||
        !windows)
        return out;
    VARIANT location{};
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT root{};
    root.vt = VT_EMPTY;
    LONG handle = 0;
    Com<IDispatch> dispatch;
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &handle, SWFO_NEEDDISPATCH, dispatch.put()) != S_OK ||
        !dispatch)
        return out;
    Com<IServiceProvider> services;
    Com<IShellBrowser> browser;
    Com<IShellView> view;
    if (FAILED(dispatch.query(services)) || !services ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.put_void())) || !browser ||
        FAILED(browser->QueryActiveShellView(view.put())) || !view)
        return out;
    view.query(out);
    return out;
}

// One reading; `view` is kept between readings and dropped when it fails (Explorer restarted).
DesktopItemsState read_items(Com<IFolderView>& view, std::vector<RectI>& out) {
    out.clear();
    HWND list = desktop_list_view();
    if (list == nullptr) return DesktopItemsState::Unreadable;
    // Icons hidden (the desktop's "Show desktop icons" off): nothing to click.
    if (IsWindowVisible(list) == FALSE) return DesktopItemsState::Known;
    if (!view) view = desktop_folder_view();
    if (!view) return DesktopItemsState::Unreadable;
    POINT spacing{};
    Com<IEnumIDList> items;
    if (FAILED(view->GetSpacing(&spacing)) || FAILED(view->Items(SVGIO_ALLVIEW, IID_IEnumIDList, items.put_void())) ||
        !items) {
        view.reset();
        return DesktopItemsState::Unreadable;
    }
    PITEMID_CHILD item = nullptr;
    while (out.size() < MOST_ITEMS && items->Next(1, &item, nullptr) == S_OK) {
        POINT at{};
        // Positions are the list view's client coordinates: its items' cells from their top-left.
        if (SUCCEEDED(view->GetItemPosition(item, &at)) && ClientToScreen(list, &at))
            out.push_back(RectI{at.x, at.y, at.x + spacing.x, at.y + spacing.y});
        CoTaskMemFree(item);
        item = nullptr;
    }
    return DesktopItemsState::Known;
}

void run_reading() {
    set_thread_role("desktop items thread");
    // The folder view's calls go to Explorer; a free-threaded apartment needs no message loop.
    // The thread lives as long as the process.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Shared& s = shared();
    Com<IFolderView> view;
    std::vector<RectI> rects;
    for (;;) {
        ULONGLONG asked_at = 0;
        {
            std::lock_guard lock(s.mutex);
            asked_at = s.asked_at;
        }
        if (GetTickCount64() - asked_at > ASK_PAUSE_MS) {
            WaitForSingleObject(s.wake, INFINITE);
            continue;
        }
        const DesktopItemsState state = read_items(view, rects);
        {
            std::lock_guard lock(s.mutex);
            s.rects.swap(rects);
            s.state = state;
            s.read_at = GetTickCount64();
        }
        WaitForSingleObject(s.wake, static_cast<DWORD>(READ_PERIOD_MS));
    }
}

}  // namespace

DesktopItemsState latest_desktop_items(std::vector<RectI>& out) {
    Shared& s = shared();
    const ULONGLONG now = GetTickCount64();
    std::lock_guard lock(s.mutex);
    if (!s.started) {
        s.started = true;
        s.wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        try {
            if (s.wake != nullptr) std::thread([] {
                try {
                    run_reading();
                } catch (...) {
                    // Without its thread the items stay unknown, and the presses are the world's.
                }
            }).detach();
        } catch (...) {
        }
    }
    if (s.wake == nullptr) return DesktopItemsState::Unreadable;
    // After a pause the list may be stale (icons moved, added): it is read again before it counts.
    if (now - s.asked_at > ASK_PAUSE_MS) {
        s.wanted_at = now;
        SetEvent(s.wake);
    }
    s.asked_at = now;
    out = s.rects;
    if (s.read_at < s.wanted_at) return now - s.wanted_at > HELD_UP_MS ? DesktopItemsState::Unreadable : DesktopItemsState::Reading;
    // A reading that stopped answering no longer keeps the world from its presses.
    return now - s.read_at > HELD_UP_MS ? DesktopItemsState::Unreadable : s.state;
}

}  // namespace tx
