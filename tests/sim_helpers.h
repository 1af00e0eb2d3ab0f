// Shared fixtures of the simulator's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/math.h"
#include "sim/desktop.h"
#include "sim/scenario.h"
#include "sim/session.h"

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

// The options of a run that takes pictures at the given times only, into a folder of the
// build's pictures emptied first, so that only this run's pictures lie beside its sheet.
inline sim::RunOptions picture_run(const char* world_id, const char* folder, double seconds, std::vector<double> at,
                                   float hour) {
    sim::RunOptions options;
    options.world_id = world_id;
    options.seconds = seconds;
    options.out_dir = std::filesystem::path(TESSELLUX_TEST_PICTURES) / folder;
    std::error_code ec;
    std::filesystem::remove_all(options.out_dir, ec);
    options.pictures = 0;
    options.at = std::move(at);
    options.start_hour = hour;
    return options;
}

// What a recorded run must have done: run, taken a picture at each of its times, made its sheet.
inline void expect_recorded(const sim::RunResult& result, std::size_t pictures) {
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.pictures.size(), pictures);
    EXPECT_TRUE(std::filesystem::exists(result.sheet));
    std::printf("contact sheet: %s\n", result.sheet.string().c_str());
}

// The pointer as the hook hands a press on something the world would take: from `start`, the
// first frame on which `pick` finds the thing (its point) presses there; the pointer then
// carries it by (dx, dy) a frame for `hold` seconds and lets go, throwing it with that speed.
struct Carry {
    double start = 0.0, hold = 0.0;
    float dx = 5.0f, dy = -7.0f;  // up and across, over the windows
    int stage = 0;                // 0 waiting, 1 holding, 2 done
    float x = 0.0f, y = 0.0f;
    bool lifted = false;  // something was in the lift mesh while held

    template <class W, class Pick>
    void frame(W& w, double now, Pick&& pick) {
        if (stage == 0 && now >= start && !tx::holding(w)) {
            const std::optional<tx::Vec2> at = pick(w);
            if (!at) return;
            x = at->x, y = at->y;
            w.pointer_down(x, y);
            stage = 1;
        } else if (stage == 1) {
            if (now < start + hold) {
                x += dx, y += dy;
                w.pointer_move(x, y);
                lifted = lifted || !w.common.lift.empty();
            } else {
                w.pointer_up(x, y);
                stage = 2;
            }
        }
    }
};

}  // namespace simtest
