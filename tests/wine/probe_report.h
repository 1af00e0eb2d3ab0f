// How the Windows test programs report: one "ok <what>" or "FAIL <what>: <detail>" line per
// check on standard output, which tests/wine/cases/overlay.sh turns into results, and the
// number of failures as the exit status.
#pragma once

#include <cstdio>
#include <string>

namespace {

int g_probe_failures = 0;

void check(bool good, const std::string& what, const std::string& detail = "") {
    if (good) {
        std::printf("ok %s\n", what.c_str());
    } else {
        std::printf("FAIL %s: %s\n", what.c_str(), detail.c_str());
        ++g_probe_failures;
    }
    std::fflush(stdout);
}

int probe_failures() { return g_probe_failures; }

}  // namespace
