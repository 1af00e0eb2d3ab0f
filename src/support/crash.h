// The crash hook: one "CRASH in <role> at <place>: <message>" log line for every fault that
// ends the process, written before the fault takes its normal course.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tx {

// Remembers the role ("launcher", "world verdel", ...) and installs the hook in front of the
// handlers already in force (the terminate handler, and the unhandled structured exception
// filter on Windows). Called once, first thing in the process; names its own thread "main
// thread" unless it has a name.
void install_crash_hook(std::string_view role);

// Names the calling thread ("mouse hook thread"; at most 47 bytes are kept). A fault without
// a source place (an exception that is not a Fault) is logged at its thread's name; a thread
// that never named itself is an "unnamed thread".
void set_thread_role(std::string_view role);
std::string_view thread_role();

// The text of the crash line, before log_line's own cut and line-break rules.
std::string crash_line(std::string_view role, std::string_view place, std::string_view message);

// Logs the crash line for the installed role. Runs on the faulting thread.
void crash_hook(std::string_view place, std::string_view message);

// An unrecoverable fault raised by the program itself: it carries its source place, so the
// crash line names where it was raised.
class Fault : public std::runtime_error {
public:
    explicit Fault(const std::string& message, std::source_location where = std::source_location::current())
        : std::runtime_error(message), where_(where) {}
    const std::source_location& where() const { return where_; }

private:
    std::source_location where_;
};

// "file:line" of a source location, with the file as the build recorded it.
std::string source_place(const std::source_location& where);

// The operating system's own fault filter (structured exceptions on Windows); installed by
// install_crash_hook. It calls crash_hook and then the filter that was in force before.
void install_fault_filter();

}  // namespace tx
