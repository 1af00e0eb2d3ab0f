// Unhandled structured exceptions (access violations and the like) get their crash line here;
// the filter then hands the fault to whatever filter was in force before.
#include <windows.h>

#include <cstdio>

#include "support/crash.h"
#include "win32/wide.h"

namespace tx {
namespace {

LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;

const char* exception_name(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION: return "access violation";
        case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "integer division by zero";
        case EXCEPTION_IN_PAGE_ERROR: return "in-page error";
        case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return "array bounds exceeded";
        case EXCEPTION_DATATYPE_MISALIGNMENT: return "misaligned data";
        default: return "structured exception";
    }
}

// The place of a structured exception is the module and offset of the faulting instruction;
// the build's map file turns that into a source line.
std::string fault_place(const void* address) {
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module) &&
        GetModuleFileNameW(module, path, MAX_PATH) > 0) {
        const wchar_t* name = path;
        for (const wchar_t* p = path; *p != 0; ++p)
            if (*p == L'\\' || *p == L'/') name = p + 1;
        char offset[32];
        std::snprintf(offset, sizeof offset, ":0x%llx",
                      static_cast<unsigned long long>(reinterpret_cast<const char*>(address) -
                                                      reinterpret_cast<const char*>(module)));
        return narrow(name) + offset;
    }
    char text[32];
    std::snprintf(text, sizeof text, "unknown:0x%llx", static_cast<unsigned long long>(
                                                          reinterpret_cast<std::uintptr_t>(address)));
    return text;
}

// A C++ throw that no handler catches reaches the top-level filter as one of these before
// the runtime calls std::terminate, whose hook writes the crash line; logging it here too
// would give two lines for one fault.
bool is_cxx_throw(DWORD code) { return code == 0x20474343 || code == 0x21474343 || code == 0x22474343; }

LONG WINAPI fault_filter(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info != nullptr ? info->ExceptionRecord : nullptr;
    if (record != nullptr && is_cxx_throw(record->ExceptionCode)) {
        // Handled by the terminate hook.
    } else if (record != nullptr) {
        char message[96];
        std::snprintf(message, sizeof message, "%s (0x%08lX)", exception_name(record->ExceptionCode),
                      static_cast<unsigned long>(record->ExceptionCode));
        crash_hook(fault_place(record->ExceptionAddress), message);
    } else {
        crash_hook("unknown:0", "");
    }
    if (g_previous_filter != nullptr) return g_previous_filter(info);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void install_fault_filter() { g_previous_filter = SetUnhandledExceptionFilter(fault_filter); }

}  // namespace tx
