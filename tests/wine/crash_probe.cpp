// Installs the crash hook and then faults the way the argument says, so that the Wine test
// can look for the crash line: "access" dereferences null, "throw" lets an exception escape,
// "thread" lets one escape from a thread that named itself.
#include <windows.h>

#include <cwchar>
#include <stdexcept>
#include <thread>

#include "support/crash.h"

int wmain(int argc, wchar_t** argv) {
    // No error dialog from the system: the test only reads the log.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    tx::install_crash_hook("world probe");
    if (argc > 1 && std::wcscmp(argv[1], L"throw") == 0) throw std::runtime_error("probe threw");
    if (argc > 1 && std::wcscmp(argv[1], L"thread") == 0) {
        std::thread([] {
            tx::set_thread_role("probe worker thread");
            throw std::runtime_error("probe worker threw");
        }).join();
    }
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
