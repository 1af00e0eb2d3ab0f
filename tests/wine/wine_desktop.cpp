// tessellux.exe as the Wine desktop tests run it: every process the same, the worlds' overlays
// and lift windows shown through colour-key layered windows, which Wine draws on its desktop.
// Two named events of the process ("Local\TesselluxTest.LoseDevice.<pid>" and
// "Local\TesselluxTest.DropHook.<pid>") stand in for what Wine cannot do: a graphics device
// that a driver reset takes away, and the system removing the mouse hook without a word.
#include <windows.h>

#include <string>

#include "win32/gpu.h"
#include "win32/input_win32.h"
#include "win32/process_main.h"

namespace {

HANDLE test_event(const wchar_t* what) {
    const std::wstring name = std::wstring(L"Local\\TesselluxTest.") + what + L"." + std::to_wstring(GetCurrentProcessId());
    return CreateEventW(nullptr, FALSE, FALSE, name.c_str());
}

DWORD WINAPI run_test_seams(void*) {
    const HANDLE events[2] = {test_event(L"LoseDevice"), test_event(L"DropHook")};
    if (events[0] == nullptr || events[1] == nullptr) return 0;
    for (;;) {
        switch (WaitForMultipleObjects(2, events, FALSE, INFINITE)) {
            case WAIT_OBJECT_0: tx::request_device_loss(); break;
            case WAIT_OBJECT_0 + 1: tx::drop_mouse_hook_silently(); break;
            default: return 0;
        }
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (HANDLE thread = CreateThread(nullptr, 0, run_test_seams, nullptr, 0, nullptr)) CloseHandle(thread);
    tx::run_process(tx::Presenter::ColourKey);
}
