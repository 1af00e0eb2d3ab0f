/*
 * Answers questions about the desktop by asking Windows at the moment of each call, apart from the
 * desktop items, which come from the list another thread last read. Windows travel as 64-bit ids:
 * window_id makes them from handles and window_from_id turns them back just before a call. An id
 * can outlive its window, so the queries turn a failure into an empty optional, an empty string,
 * false or zero. The lists that callers pass in are cleared and refilled. Audio is the one part
 * that keeps something open: open_audio_meter walks from the device enumerator to a meter object,
 * which holds its interface until it is destroyed.
 */
#include "win32/desktop_win32.h"

#include <dwmapi.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <new>

#include "support/utf.h"
#include "win32/desktop_items.h"
#include "win32/dwm_attributes.h"

// The headers name the peak meter's interface without defining it.
#ifndef __IAudioMeterInformation_INTERFACE_DEFINED__
#define __IAudioMeterInformation_INTERFACE_DEFINED__
// Calls go through the vtable, so the four methods must keep this order and these signatures after
// the three of IUnknown. GetPeakValue is used here, and the others hold their slots.
MIDL_INTERFACE("C02216F6-8C67-4B5B-9D00-D008E73E0064")
IAudioMeterInformation : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetPeakValue(float* peak) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMeteringChannelCount(UINT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChannelsPeakValues(UINT32 count, float* peaks) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD* mask) = 0;
};
// Ties the interface id to the type for __uuidof in open_audio_meter; the numbers must stay equal
// to the id above.
__CRT_UUID_DECL(IAudioMeterInformation, 0xc02216f6, 0x8c67, 0x4b5b, 0x9d, 0x00, 0xd0, 0x08, 0xe7, 0x3e, 0x00, 0x64)
#endif

namespace tx {
namespace {

// window_ex_style hands the system's bits on untranslated, so the platform constants have to be
// the same bits.
static_assert(WINDOW_EX_TOOL == WS_EX_TOOLWINDOW && WINDOW_EX_NO_ACTIVATE == WS_EX_NOACTIVATE);

// Releases the interface when the scope ends.
template <class T>
struct ComRef {
    // Its address goes to the creating calls as their out parameter, so it must be null then, or
    // the reference it held would be lost.
    T* p = nullptr;
    ComRef() = default;
    // A copy would release the same reference a second time.
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p != nullptr) p->Release();
    }
    T* operator->() const { return p; }
    // Gives the reference up without releasing it; from then on the receiver has to release it.
    T* take() {
        T* out = p;
        p = nullptr;
        return out;
    }
};

// Takes over one reference from its creator without an AddRef and gives it back in the destructor.
class CoreAudioMeter final : public AudioMeter {
public:
    explicit CoreAudioMeter(IAudioMeterInformation* meter) : meter_(meter) {}
    ~CoreAudioMeter() override { meter_->Release(); }
    CoreAudioMeter(const CoreAudioMeter&) = delete;
    CoreAudioMeter& operator=(const CoreAudioMeter&) = delete;

    // A failed read gives nullopt, which keeps it apart from a real peak of 0.0.
    std::optional<float> peak() override {
        float value = 0.0f;
        if (FAILED(meter_->GetPeakValue(&value))) return std::nullopt;
        return value;
    }

private:
    IAudioMeterInformation* meter_;
};

std::uint64_t file_time(const FILETIME& t) {
    // Joins the two halves of a count of 100 ns units: high 1 and low 5 give 4294967301. The
    // widening comes before the shift, which would otherwise push the high half out of 32 bits.
    return std::uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime;
}

BOOL CALLBACK collect_window(HWND window, LPARAM list) {
    // No exception may leave a callback that the system calls; returning FALSE ends the
    // enumeration instead.
    try {
        reinterpret_cast<std::vector<std::uint64_t>*>(list)->push_back(window_id(window));
    } catch (...) {
        return FALSE;  // out of memory: the windows listed so far
    }
    return TRUE;
}

}  // namespace

void Win32Desktop::top_windows(std::vector<std::uint64_t>& out) {
    out.clear();
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&out));
}

bool Win32Desktop::window_visible(std::uint64_t window) { return IsWindowVisible(window_from_id(window)) != FALSE; }

bool Win32Desktop::window_minimised(std::uint64_t window) { return IsIconic(window_from_id(window)) != FALSE; }

std::uint32_t Win32Desktop::window_ex_style(std::uint64_t window) {
    // A failed call returns 0, so a window that has gone reads as one without extended styles.
    return static_cast<std::uint32_t>(GetWindowLongPtrW(window_from_id(window), GWL_EXSTYLE));
}

bool Win32Desktop::window_see_through(std::uint64_t window) {
    const HWND handle = window_from_id(window);
    if ((GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0) {
        // A window drawn by UpdateLayeredWindow has no attributes to read: its pixels carry
        // their own alpha, so it counts as one to see through.
        COLORREF key = 0;
        BYTE alpha = 255;
        DWORD flags = 0;
        if (!GetLayeredWindowAttributes(handle, &key, &alpha, &flags)) return true;
        // The alpha value counts only with its flag set: 254 with LWA_ALPHA is see-through, 255 is
        // not.
        if ((flags & LWA_COLORKEY) != 0 || ((flags & LWA_ALPHA) != 0 && alpha < 255)) return true;
    }
    DWORD backdrop = 0;
    // A system that does not know this attribute fails the call, and the window then counts as
    // opaque.
    return SUCCEEDED(DwmGetWindowAttribute(handle, DWMWA_SYSTEMBACKDROP_TYPE, &backdrop, sizeof backdrop)) &&
           backdrop == DWMSBT_TRANSIENTWINDOW;
}

std::optional<bool> Win32Desktop::window_cloaked(std::uint64_t window) {
    DWORD cloaked = 0;
    if (FAILED(DwmGetWindowAttribute(window_from_id(window), DWMWA_CLOAKED, &cloaked, sizeof cloaked)))
        return std::nullopt;
    // The value is a set of bits naming who cloaked the window; whichever is set, the user does
    // not see it.
    return cloaked != 0;
}

std::optional<RectI> Win32Desktop::window_frame(std::uint64_t window) {
    const HWND handle = window_from_id(window);
    RECT r{};
    if (FAILED(DwmGetWindowAttribute(handle, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r))) {
        // Without desktop composition nothing draws invisible borders: the window rectangle
        // is what the user sees. With composition a failed query means no frame to stand on.
        BOOL composed = TRUE;
        if (FAILED(DwmIsCompositionEnabled(&composed)) || composed || !GetWindowRect(handle, &r)) return std::nullopt;
    }
    return RectI{r.left, r.top, r.right, r.bottom};
}

std::string Win32Desktop::window_class(std::uint64_t window) {
    wchar_t name[128];
    // The length excludes the terminator, and a name too long for the buffer comes back cut to 127
    // units.
    const int length = GetClassNameW(window_from_id(window), name, 128);
    if (length <= 0) return {};
    return utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(name), static_cast<std::size_t>(length)));
}

void Win32Desktop::taskbars(std::vector<TaskbarInfo>& out) {
    out.clear();
    auto add = [&out](HWND bar) {
        TaskbarInfo t;
        t.visible = IsWindowVisible(bar) != FALSE;
        // Without a default: a taskbar the system places on no monitor belongs to none.
        t.monitor = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(MonitorFromWindow(bar, MONITOR_DEFAULTTONULL)));
        RECT r{};
        // When the query fails, rect keeps its default and rect_known tells the caller not to use
        // it.
        t.rect_known = GetWindowRect(bar, &r) != FALSE;
        if (t.rect_known) t.rect = RectI{r.left, r.top, r.right, r.bottom};
        try {
            out.push_back(t);
        } catch (...) {
            // out of memory: the taskbars listed so far
        }
    };
    if (const HWND primary = FindWindowW(L"Shell_TrayWnd", nullptr)) add(primary);
    // Each search resumes behind the taskbar found last; the null start begins at the first
    // top-level window.
    HWND secondary = nullptr;
    while ((secondary = FindWindowExW(nullptr, secondary, L"Shell_SecondaryTrayWnd", nullptr)) != nullptr) add(secondary);
}

std::optional<PointI> Win32Desktop::cursor() {
    POINT p{};
    if (!GetCursorPos(&p)) return std::nullopt;
    return PointI{p.x, p.y};
}

// The result can be a child window, which top_windows does not list, and is 0 where there is no
// window.
std::uint64_t Win32Desktop::window_at(PointI point) { return window_id(WindowFromPoint(POINT{point.x, point.y})); }

DesktopItemsState Win32Desktop::desktop_items(std::vector<RectI>& out) { return latest_desktop_items(out); }

std::optional<PowerStatus> Win32Desktop::power_status() {
    SYSTEM_POWER_STATUS s{};
    if (!GetSystemPowerStatus(&s)) return std::nullopt;
    // The headers still call the system status flag (battery saver) Reserved1.
    return PowerStatus{s.ACLineStatus, s.BatteryFlag, s.BatteryLifePercent, s.Reserved1};
}

std::optional<SystemTimes> Win32Desktop::system_times() {
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user)) return std::nullopt;
    // The kernel time that Windows reports includes the idle time, so busy time is kernel plus
    // user minus idle.
    return SystemTimes{file_time(idle), file_time(kernel), file_time(user)};
}

// Shares its millisecond clock with last_input_tick. It wraps after about 49.7 days, but unsigned
// subtraction stays right: now 5 and last input 4294967291 give 10 ms.
std::uint32_t Win32Desktop::tick_count() { return GetTickCount(); }

std::optional<std::uint32_t> Win32Desktop::last_input_tick() {
    LASTINPUTINFO info{};
    // The call fails unless the size is filled in first.
    info.cbSize = sizeof info;
    if (!GetLastInputInfo(&info)) return std::nullopt;
    return info.dwTime;
}

// Gives null when a step fails, with the ComRefs releasing what was already opened. The meter
// belongs to the device that is the default now and does not follow a later change of default.
std::unique_ptr<AudioMeter> Win32Desktop::open_audio_meter(AudioFlow flow) {
    ComRef<IMMDeviceEnumerator> devices;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                reinterpret_cast<void**>(&devices.p))))
        return nullptr;
    ComRef<IMMDevice> device;
    const EDataFlow data_flow = flow == AudioFlow::Output ? eRender : eCapture;
    if (FAILED(devices->GetDefaultAudioEndpoint(data_flow, eConsole, &device.p))) return nullptr;
    ComRef<IAudioMeterInformation> meter;
    if (FAILED(device->Activate(__uuidof(IAudioMeterInformation), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&meter.p))))
        return nullptr;
    std::unique_ptr<AudioMeter> out(new (std::nothrow) CoreAudioMeter(meter.p));
    // Taken only once the object exists: if its allocation failed, the ComRef still holds the
    // reference and releases it.
    if (out) meter.take();  // the meter record owns it now
    return out;
}

}  // namespace tx
