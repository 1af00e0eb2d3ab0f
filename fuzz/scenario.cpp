// The simulator's scenario file: parsed, and when it parses, played on the simulated desktop
// with the verdel world for a few frames at the times of its first events and one after them.
// A text that does not parse must say why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/session.h"
#include "worlds/verdel/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto scenario = sim::parse_scenario(text, "fuzz", error);
    if (!scenario) {
        if (error.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    sim::Simulation<verdel::World> run(*scenario);
    constexpr std::size_t FRAMES = 4;
    for (std::size_t i = 0; i < scenario->events.size() && i < FRAMES; ++i) {
        run.desktop.advance_to(scenario->events[i].time);
        run.runner.frame();
    }
    run.desktop.advance_to(run.desktop.now() + 0.25);
    run.runner.frame();
    return 0;
}
