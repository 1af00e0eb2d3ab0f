// Shared fixtures of the simulator's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/desktop.h"
#include "sim/scenario.h"

namespace simtest {

// The scenario of the text; a text that does not read fails the test.
inline sim::Scenario parse(const std::string& text) {
    std::string error;
    auto s = sim::parse_scenario(text, "test", error);
    EXPECT_TRUE(s) << error;
    return s ? *s : sim::Scenario{};
}

inline const sim::SimWindow* window_named(const sim::SimDesktop& d, const std::string& name) {
    for (const auto& w : d.windows())
        if (w.name == name) return &w;
    return nullptr;
}

}  // namespace simtest
