// A detached worker thread that never lets an exception out, and tells its starter whether it
// could be started at all.
#pragma once

#include <functional>
#include <string_view>
#include <thread>
#include <utility>

#include "support/crash.h"

namespace tx {

// Runs `work` on a new detached thread named `role`; false when no thread could be made (the
// caller then restores what it set up for the work). An exception of the work ends the work,
// never the process; `work` reports through its own channel.
inline bool start_worker(std::string_view role, std::function<void()> work) {
    try {
        std::thread([role, work = std::move(work)] {
            try {
                set_thread_role(role);
                work();
            } catch (...) {
            }
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tx
