/*
 * Logs a terminating fault, then passes control to the terminate handler that was in force before,
 * or aborts if there was none. The role belongs to the whole process and the name to each thread,
 * so the hook, running on the failing thread, finds that thread's own name.
 */
#include "support/crash.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "support/log.h"

namespace tx {
namespace {

// Leaked on purpose: the hook may run while static destructors do.
std::string* g_role = nullptr;
std::terminate_handler g_previous_terminate = nullptr;
// Plain bytes, so that reading it in a failing thread needs no construction or destruction.
thread_local char t_thread_role[48] = {};

[[noreturn]] void terminate_hook() {
    std::string place(thread_role());
    std::string message;
    if (const std::exception_ptr current = std::current_exception()) {
        // Rethrowing is how the exception's type is found. Fault is caught ahead of
        // std::exception, its base, or its source place would be lost.
        try {
            std::rethrow_exception(current);
        } catch (const Fault& fault) {
            place = source_place(fault.where());
            message = fault.what();
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
            // Not a text message: the line carries an empty one.
        }
    } else {
        message = "terminate called without an active exception";
    }
    crash_hook(place, message);
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
}

}  // namespace

std::string crash_line(std::string_view role, std::string_view place, std::string_view message) {
    std::string line = "CRASH in ";
    line += role;
    line += " at ";
    line += place;
    line += ": ";
    line += message;
    return line;
}

std::string source_place(const std::source_location& where) {
    return std::string(where.file_name()) + ":" + std::to_string(where.line());
}

// Exceptions from building or logging the line stop here, so that terminate_hook still reaches the
// previous handler.
void crash_hook(std::string_view place, std::string_view message) {
    try {
        log_line(crash_line(g_role != nullptr ? std::string_view(*g_role) : std::string_view(), place, message));
    } catch (...) {
    }
}

void set_thread_role(std::string_view role) {
    // Leaves one byte for the terminator; an empty role makes the thread unnamed again.
    const std::size_t n = std::min(role.size(), sizeof t_thread_role - 1);
    std::memcpy(t_thread_role, role.data(), n);
    t_thread_role[n] = '\0';
}

std::string_view thread_role() { return t_thread_role[0] != '\0' ? std::string_view(t_thread_role) : "unnamed thread"; }

void install_crash_hook(std::string_view role) {
    if (t_thread_role[0] == '\0') set_thread_role("main thread");
    // A later call only changes the role: installing again would save terminate_hook as its own
    // predecessor, and it would call itself without end.
    if (g_role == nullptr) {
        g_role = new std::string(role);
        g_previous_terminate = std::set_terminate(terminate_hook);
        install_fault_filter();
    } else {
        *g_role = role;
    }
}

}  // namespace tx
